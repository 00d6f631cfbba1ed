#pragma once
// Measuring and checking the modeler objects of drawing entities: volume and mass properties,
// areas and planar properties, closedness, the validity check with its report and the check
// of one curve or surface. Answers are in model units; results are 1 (answered) or 0.

#include <cstdio>

#include "foundation/geometry/pt3d.h"

class BODY;
class CurveClass;
class ENTITY;
class EntData;
class FACE;
class SolidClass;

// Relative accuracy every area and mass-property request asks for.
inline constexpr double kGEIMeasureAccuracy = 0.001;

// All mass properties of the solid's body: 0 volume, 1-3 centre of gravity, 4-9 inertia tensor
// about it (xx, yy, zz, yz, zx, xy), 10-12 principal moments, 13-21 the three principal axes,
// 22 the relative accuracy reached. A refused request is reported.
short GEI_MassProperties(const SolidClass* solid, double out[23]);
// Whether the entity's body is closed; with `volume`, its volume as ACISCalcVolume gives it
// (asked for also for an open body).
short GEI_ClosedVolume(const EntData* entity, double* volume);
// The body's volume alone; on failure, or when the modeler answers exactly -1, the volume is
// -1 and the result 0.
short ACISCalcVolume(BODY* body, double* volume);
// Whether the body is closed: it has faces, and every edge with a curve has at least two
// coedges (one face without edges, a full sphere or torus, is closed). This layer keeps no
// tolerant edges, so `showTolerant` has nothing to show.
short GEI_ClosedBody(BODY* body, short showTolerant);

// The area of the entity's object or of a modeler entity (0 first, kept when refused).
short GEI_SurfaceArea(EntData* entity, double* area);
short GEI_GetSurfaceArea(ENTITY* entity, double* area);
// Properties of the first face of the object: 0 area, 1-3 centroid, 4-5 principal moments of
// the region, 6-8 and 9-11 its principal axes, 12 perimeter. A face that is not planar gives
// only the area and the perimeter (1-11 zero).
short GEI_PlanarProperties(EntData* entity, Pt3D* normal, double out[13]);
// The sum of the lengths of the face's edges.
double GetFacePerimeter(FACE* face);
// One hundredth of the diagonal of the body's box in model space; 1 for no body.
double GEI_GetSurfaceDeviation(BODY* body);

// The validity check, on a copy of a body: 1 valid, 0 invalid (or nothing to check). With a
// file the check's report goes there; without one into "checkEntity.log" in the temporary
// folder, which is read back: a line with "Error"/"error" makes the entity invalid, one with
// "Warning"/"warning" sets `warnings`. When the log cannot be opened the entity is still
// checked, without a report.
short GEI_CheckEntityFile(ENTITY* entity, short& warnings, std::FILE* file);
short GEI_CheckEntity(ENTITY* entity);
short GEI_CheckValidEntity(EntData* entity);
// As GEI_CheckEntityFile with the caller's file; 0 for an entity without an object.
short GEI_CheckValidEntityFile(EntData* entity, short& warnings, std::FILE* file);

// The check of the curve's modeler edge (0 without one) or of the first face of the entity's
// object (0 without one), as a result code: 1 nothing found, 2-10 by the last finding (see
// gei_measure.cpp). When something was found and `text` is given, it receives "<string 25>:
// <the finding's text>\n" (at most kGEIPropertyTextSize bytes with the end); otherwise it is
// emptied.
inline constexpr int kGEIPropertyTextSize = 256;
short GEI_CurveProperties(CurveClass* curve, char* text);
short GEI_SurfaceProperties(EntData* entity, char* text);
