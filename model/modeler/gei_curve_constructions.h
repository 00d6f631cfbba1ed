#pragma once
// Curve constructions that the modeler computes: intersections of two curves, tangent points
// and lines, the circle tangent to three curves, fillet arcs, offsets of a curve and of a chain,
// a curve broken at a point, rebuilt by arc length, two curves joined smoothly, a curve
// projected onto a plane, and silhouettes. The curves made are new entities (B-spline entities
// for non-rational splines, modeler curves for rational ones) that belong to no list.

#include "foundation/geometry/pt3d.h"

class BODY;
class CurveClass;
class EDGE;
class EntData;
class kvoList;

// The intersection points of two curves within both. On entry the count is the room in points
// (its absolute value; 0 means 50); on return the number written (0 on failure).
void GEI_CurveCurveIntersect(CurveClass* a, CurveClass* b, Pt3D* notUsed, Pt3D* points,
                             long* count);
// The points of the curve whose tangent line passes through fromPoint, in the plane with the
// normal; at most 10.
short GEI_TangentPoints(CurveClass* curve, Pt3D fromPoint, Pt3D normal, Pt3D* points, short* count);
// The line through throughPoint tangent to the curve near the pick: its ends in ends[0], ends[1].
short GEI_LineTangent(CurveClass* curve, Pt3D pickPoint, Pt3D pickDirection, Pt3D throughPoint,
                      Pt3D* ends);
// The full circle tangent to three curves near the three picks.
short GEI_CircleFrom3Curves(CurveClass** curves, Pt3D* picks, CurveClass** out);
// The fillet arc of the radius between two curves near the picks.
short GEI_FilletCurve(CurveClass* a, CurveClass* b, double radius, Pt3D& pickA, Pt3D& pickB,
                      CurveClass** out);
// The offset of a planar curve in the plane with the normal (the sign of the distance picks the
// side: positive to the right of the curve seen from the normal's tip).
short GEI_OffsetCurve(CurveClass* curve, Pt3D normal, double distance, double notUsed,
                      CurveClass** out);
// Gap modes of GEI_OffsetCollection: arcs fill the outside corners, or the pieces run on until
// they meet; any other value is the modeler's default offset (arcs).
inline constexpr short kGEIGapArc = 1;
inline constexpr short kGEIGapNatural = 2;
// The offset of a set of planar curves taken as one wire; the new curves are appended to out.
short GEI_OffsetCollection(kvoList* curves, double distance, short gapMode, kvoList* out);
// The pieces of the curve split at the point, appended to the list (all of them, or none).
short GEI_BreakCurve(CurveClass* curve, Pt3D const& point, kvoList* pieces);
// The same at several points at once, so that a closed curve cut at two points gives two pieces.
short GEI_BreakCurve(CurveClass* curve, Pt3D const* points, long count, kvoList* pieces);
// A modeler curve along the same path parameterised by arc length within the tolerance.
short GEI_RebuildCurve(CurveClass* curve, double tolerance, CurveClass** out);
// Two curves (exactly) joined end to start into the target's modeler object; with checkSmooth
// a kink refuses the join.
short GEI_JoinSmoothCurves(kvoList* curves, CurveClass* target, short checkSmooth);
// The planar curve projected along the direction onto the plane through planePoint normal to
// it. A modeler failure is reported when reportErrors is set.
short GEI_ProjectCurve(CurveClass* curve, Pt3D planePoint, Pt3D direction, short reportErrors,
                       CurveClass** out);
// The silhouettes of every face of the entity's object seen from `from` towards `to`, appended.
short GEI_GetSilhouette(EntData* entity, Pt3D& from, Pt3D& to, kvoList& out);
// A B-spline entity along a law expression (foundation/kernel/law_expr.h) from x = t0 to t1,
// in no list; 0, reported, when the modeler refuses the law (gei_entity_relations.cpp).
short GEI_EdgeFromLaw(const char* law, double t0, double t1, CurveClass** out);

// The first edge of the projection sheet shorter than 4000: the projected curve, not a border.
EDGE* FindProjectedEdge(BODY* sheet);
// Moves a body of at least two edges so that the middle of its first edge's start and its
// second edge's end lies at the point.
void CenterBody(BODY* body, Pt3D point);
