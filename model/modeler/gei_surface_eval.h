#pragma once
// Curvature, iso lines and trimming of the faces of an entity's modeler body, without changing
// it. Points given are in model space, curvatures and their normals in the body's own
// coordinates (its transform taken off); parameters given as fractions map onto the face's own
// parameter box.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

class ASurfClass;
class EntData;
class FACE;
class kvoList;

// What a curvature pair holds before it is computed.
inline constexpr double kGEICurvatureNotComputed = 0.1234;

// Two principal curvatures (the larger first) for each of n points, taken from points, or from
// floatPoints when points is null; nothing is written when both are null. Points that are a run
// of the entity's own facet vertices, in its facet list's order, each take the curvatures of the
// face whose facets they belong to; other points are taken to the first face's unbounded
// surface, and later faces fill only points the first left. normals, when
// given, receives the cross product of the principal directions. Magnitudes above 1e12 are 0.
// A body scaled by s answers s times the curvature seen in model space.
void GEI_SurfaceCurvature(EntData* entity, long n, double* curvatures, Pt3D* points,
                          DPt3D* floatPoints, Pt3D* normals);
// The principal curvatures of the face with that id at the fractions (u, v); signs follow the
// surface's own normal. 1 when answered.
short GEI_CurvatureAtUV(EntData* entity, long faceId, double u, double v, double* k1, double* k2);
// The iso line of the face (-1: the first face) at fraction t, as curve entities appended to
// curves (owned by the caller): direction 1 or -1 runs along u at a constant v, 2 or -2 along v
// at a constant u. 0 for another direction, no face or a refusal.
short GEI_CalcIsoline(EntData* entity, long faceId, short direction, double t, kvoList* curves);
// 1 when the surface's face does not fill its whole parameter box (a hole, or a corner of the
// box off its boundary); loopCount receives the number of loops.
short GEI_IsTrimmed(ASurfClass* surface, long* loopCount);
// 1 when the surface point at the parameters (u, v) lies within 0.001 of one of the face's edge
// curves.
short IsPointOn(FACE* face, double u, double v);
