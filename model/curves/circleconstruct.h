#pragma once
// Circle constructions: circles and arcs built from points, picked curves and a radius, and the
// circle-specific questions the rest of the system asks (where a circle meets another circle or
// a line, points around a circle, an arc's ends and angles). Unless said otherwise a result
// belongs to no list: the caller inserts or destroys it. CIRCLE_Create3Pt, CIRCLE_Create2PtAngle
// and CIRCLE_GetStartEndPoints are declared with the circle entity (circle.h).

#include "foundation/geometry/pt3d.h"
#include "model/curves/circle.h"

class CurveClass;
class EntData;

// The circle about two[0] through two[1] in the work plane (subtype 2).
CircleClass* CIRCLE_CreateCenterPtOn(Pt3D* two);
// The arc (subtype 5) about three[0] from three[1] turning the short way towards three[2]; not
// regenerated.
CircleClass* CIRCLE_Create2Pt(Pt3D* three);

// Tangent constructions (arc nonzero: an arc, else a full circle); null when they fail.
// Through three[1] and three[2], touching the curve.
CircleClass* CIRCLE_1Tangent(EntData* curve, Pt3D* three, short arc);
// Of the radius touching both curves, on the side of the pick.
CircleClass* CIRCLE_2Tangents(double radius, EntData** two, Pt3D pick, short arc);
// Every circle of the radius touching both curves (subtype 2), in out. On entry *count is the
// room of out (0 or less: 8); candidates beyond it are not made. count is left alone when the
// curves are not coplanar.
void CIRCLE_2Tangents_variants(double radius, EntData** two, Pt3D side, short unused,
                               CircleClass** out, long* count);
// Touching first near three[0] and second near three[2], through three[1].
CircleClass* CIRCLE_2TanPtOn(CurveClass* first, CurveClass* second, Pt3D* three, short arc);
// The foot of centre on the curve (a circle's opposite point when that is nearer to near):
// 0 when the projection had to move to an end.
short GetProjPt(CurveClass* curve, Pt3D centre, Pt3D near, Pt3D& foot);
// Touching three curves near the picks.
CircleClass* CIRCLE_3Tangents(EntData** three, Pt3D* picks, short arc);

// Fitting.
// The circle or arc a polyline of more than three points runs along, appended to the current
// entity list; null when the points do not lie on one circle.
CircleClass* CIRCLE_FromPolyline(Pt3D* points, long n);
// The circle or arc the curve lies on within tolerance, or null.
CircleClass* CIRCLE_SplineToCircle(CurveClass* curve, double tolerance);

// Intersections.
// -1 for circles in planes that are not parallel, 0 for concentric or separate circles (or the
// second inside the first), else 1 with count points (0 to 2) in two.
short CIRCLE_Intersect(CircleClass* first, CircleClass* second, long* count, Pt3D* two);
// line holds the two ends of a segment: 1 with count points of the segment (extend: of the
// unbounded line, with the full circle, always two) on the circle, 0 for none.
short CIRCLE_LineIntersect(CircleClass* circle, Pt3D* line, short extend, long* count, Pt3D* two);

// n >= 2 points around the circle, the last returning to the first.
void CIRCLE_CalcPts(Pt3D const& centre, double radius, Pt3D const& normal, long n, Pt3D* out);
// n >= 2 points from start turning by angle degrees in all about normal through centre.
void CIRCLE_CalcPtsAngles(Pt3D const& centre, Pt3D const& start, short n, double angle,
                          Pt3D const& normal, Pt3D* out);
// The arc's start and end angles, for the DXF writer: 1.
short CIRCLE_GetDXFAngles(CircleClass* circle, double* start, double* end);
