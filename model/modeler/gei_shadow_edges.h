#pragma once
// Shadow edges and wire bodies of curve entities. A curve entity that is not itself a modeler
// object gets a shadow edge, a free modeler edge built from its defining data, on first need;
// circles, conics, ellipses, splines, B-splines and modeler curves rebuild it when they
// regenerate, lines drop it. The same converters turn curves, groups, polygons and surface
// outlines into wire bodies for the operations that take a profile.
//
// Converter contract (KVO...ToWire): both outputs are cleared, the edge is built and stored, and
// only with `wire` non-zero it is wrapped into a one-edge wire body (api_make_ewire uses the
// edge up: the output then holds the body's edge; lines, circles, conics and ellipses make that
// body at once). 1 on success, 0 on failure; on a failure after the edge was made the edge output
// stays set and is the caller's. Edges and bodies handed back are the caller's.
//
// A curve parameter t from 0 to 1 maps onto an edge as u = s + (e - s) t, s and e being the
// edge's start and end parameters (-e and -s for a reversed edge); positions and derivatives are
// mapped by the transform of the body that owns the edge.

#include <vector>

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class CurveClass;
class EDGE;
class ENTITY;
class EntData;

// The entity's modeler object; a curve without one gets its new shadow edge, bound on the spot.
// Null when none can be made (a point never has one).
ENTITY* GEI_GetCurveEntity(EntData* entity);
// The entity's modeler edge: its bound edge, or the first edge of its bound body.
EDGE* GEI_GetEdge(EntData* entity);
// As GEI_GetEdge; when nothing can be bound, the first edge of a new wire body of the entity
// (which nobody owns).
EDGE* GEI_GetEdge_WithWire(EntData* entity);
// Rebuilds the shadow edge after the curve's data changed, keeping its persistent ids. 1 when
// rebuilt or not needed; 0 when the conversion failed (the old edge then stays).
short GEI_CurveRegen(EntData* entity);

// 1 when an edge was made (also for a point, which yields none).
short GEI_KVOToEdge(EntData* entity, EDGE*& edge);
// 1 when a wire body was made.
short GEI_KVOToWire(EntData* entity, BODY*& body);
// The polyline through the points; consecutive points within 1e-5 of each other are dropped,
// and with `closed` the last kept point is replaced by the first. A modeler failure is reported.
short GEI_PtsToWire(const Pt3D* pts, long count, short closed, short unused, BODY*& body);
// The points GEI_KVOToWire makes the entity's polyline wire of (through GEI_PtsToWire), for
// callers that go straight from them to a shape; false (and `kept` untouched) when its wire is
// made some other way or not at all.
bool GEI_PolylinePoints(EntData* entity, std::vector<SPAposition>& kept);
// A wire body of one lone vertex.
short GEI_PointToWire(Pt3D point, BODY*& body);

// Position and first derivative (not normalised) of the edge at t, in model space; either output
// may be null. 0, with the outputs zeroed, for a missing edge or one without geometry; 0 with the
// outputs as they were when the modeler failed.
short EdgeEvalPoint(EDGE* edge, double t, Pt3D* pos, Pt3D* deriv);

// EdgeEvalPoint of the shadow edge a plain arc or circle would get, for one that has none yet,
// without making it: the same bits. -1 when the edge must answer (another kind of curve, a
// three-point arc, an edge already made, or one the modeler would not make).
short GEI_ArcEvalPoint(CurveClass* curve, double t, Pt3D* pos, Pt3D* deriv);

// Converters of lines (two points: an edge; more: a polyline wire, or for subtype 2 one wire of
// its separate segments), circles and arcs, conics and groups (at most 199 member edges).
short KVOLineToWire(CurveClass* line, short wire, EDGE*& edge, BODY*& body);
short KVOCircleToWire(CurveClass* circle, short wire, EDGE*& edge, BODY*& body);
short KVOConicToWire(CurveClass* conic, short wire, EDGE*& edge, BODY*& body);
short KVOGroupToWire(EntData* group, short wire, EDGE*& edge, BODY*& body);

// The most member edges a group, sketch or polygon wire is made of.
inline constexpr int kGEIMaxWireEdges = 199;
