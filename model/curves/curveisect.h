#pragma once
// Curve intersection, projection and fairing: where two curve entities meet (with their
// extensions when asked), where a curve meets a plane, aligning two curves' directions,
// projecting curves onto a plane, fairing a control-point curve, and B-splines from point
// arrays. The only entities made are the curves returned and temporary ones deleted again.

#include "foundation/geometry/pt3d.h"

class CurveClass;
class EntData;
class kvoList;

// The room of an intersection result: the segment-by-segment intersection of lines and
// polygons stores at most kCurveIsectMax - 1 points.
inline constexpr long kCurveIsectMax = 50;

// The points where a and b meet into points (room for kCurveIsectMax), their number in count;
// with extend, those of the curves' extensions (lines unbounded, arcs as full circles) when the
// curves themselves do not meet.
void CURVE_IntersectObjects(EntData* a, EntData* b, short extend, Pt3D* points, long* count);
// The points where the curve meets the plane; 1 when there is any. On entry a negative count
// -n gives room for n points (10 otherwise).
short CURVE_PlnIntersection(CurveClass* c, Pt3D const& planePoint, Pt3D const& normal, Pt3D* points,
                            short* count);
// Reverses b (unless keepDirection) when it crosses the plane at a's start normal to a's
// tangent in its first half: 1 when it does cross there.
short CURVE_AlignCurves(CurveClass* a, CurveClass* b, short keepDirection);
// The curves and points of in projected onto the plane, appended to out in the sources' kinds.
short CURVE_ProjectToPlane(kvoList* in, kvoList* out, Pt3D planePoint, Pt3D normal, short flag);
// Smooths a control-point curve (a B-spline of subtype 3 or a modeler curve of subtype 20):
// each control point but the ends moves towards the fair position of its neighbours, in all at
// most maxMove, until the curve no longer crosses its control polygon (at most 11 passes). 0
// for other curves, for fewer than three control points, or when memory runs short.
short CURVE_Fair(CurveClass* c, double maxMove);
// A B-spline through points: kind 1 through-points (pts holds n points and room for the two
// slope points), 3 control points, 4 a Bezier spline with automatic handles (answers 0 though
// *curve holds it); into *curve when it holds one. 1 with the curve, 0 when it failed.
short CURVE_MakeSplineCurve(Pt3D* pts, long n, unsigned char kind, CurveClass** curve);
