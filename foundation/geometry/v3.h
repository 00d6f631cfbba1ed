#pragma once
// Everyday vector geometry on Pt3D and DPt3D: combinations and distances, triangle and quad
// normals, the dominant axis of a normal, angles, projections onto lines, axes and planes, and
// line-plane intersection. Lengths come from MATHU_sqrt (a squared length below 1e-14 is zero),
// angles are in degrees. The helpers that read the current view or the current construction
// plane are in "model/geometry/v3view.h".

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

// Combinations. These scale components (unlike Pt3D's *, which sets the length).
void V3AffComb(double t, Pt3D const& a, Pt3D const& b, Pt3D* out); // a + (b - a) t
Pt3D V3AffComb(double t, Pt3D const& a, Pt3D const& b);
void V3LinComb(double s, Pt3D const& a, double t, Pt3D const& b, Pt3D* out); // s a + t b
void V3ElemMult(double s, Pt3D const& a, Pt3D const& b, Pt3D* out);          // s (a.x b.x, ...)
void V3AddScalMult(double s, Pt3D const& a, Pt3D const& b, Pt3D* out);       // s a + b
void V3ScalMult(double s, Pt3D const& a, Pt3D* out);                         // s a

// Lengths and distances.
void V3SquaredLength(Pt3D const& a, double* out);
void V3SquaredLength(DPt3D const& a, float* out);
void V3DistSquared(Pt3D const& a, Pt3D const& b, double* out);
double V3Dist2Pts(Pt3D const& a, Pt3D const& b); // distances below 1e-7 are 0
void V3Dist2Pts(Pt3D const& a, Pt3D const& b, double* out);
Pt3D V3VectorProductOfVectors(Pt3D a, Pt3D b);
// The element of pts (n >= 1) nearest to p; the first of equally near points wins.
void V3GetClosestPt(Pt3D const& p, Pt3D* pts, long n, Pt3D* out);

// Normals: (0, 0, 0) for degenerate input.
Pt3D V3TriNormal(Pt3D const& a, Pt3D const& b, Pt3D const& c);
DPt3D V3TriNormal(DPt3D const& a, DPt3D const& b, DPt3D const& c);
Pt3D V3QuadNormal(Pt3D const& p0, Pt3D const& p1, Pt3D const& p2, Pt3D const& p3);
// The axis (1 x, 2 y, 3 z) to drop when projecting a planar figure with normal v to 2D.
short V3CalcDrop(Pt3D v);
// A vector perpendicular to v, not normalised.
Pt3D V3GetPerpVec(Pt3D v);

// Angles in degrees.
double V3_2VecAngle(Pt3D a, Pt3D b); // 0..180; a zero vector gives 90
// The angle (0 <= angle < 360) through which vertex->p1 turns counterclockwise about n to reach
// vertex->p2.
double V3_3PtAngle(Pt3D const& p1, Pt3D const& vertex, Pt3D const& p2, Pt3D const& n);
// The angle of v in the coordinate plane of its two largest components, in (-180, 180].
double V3VecAngle(Pt3D v);
// Azimuth in [0, 360) and elevation of the direction v; nothing when a pointer is null.
void V3VecToAZEL(Pt3D v, double* az, double* el);
Pt3D V3AzElToVec(double az, double el);

// Planes, projections and intersections.
double V3DistPtPlaneNormal(Pt3D const& p, Pt3D const& n, Pt3D const& q);
Pt3D V3ProjPtPlane(Pt3D const& p, Pt3D const& n, Pt3D const& q);
double V3DistPtPlane(Pt3D const& p, Pt3D const& a, Pt3D const& b, Pt3D const& c);
// Where the line through p with direction d meets the plane through s with normal n; p itself
// when the direction does not cross the plane.
Pt3D V3ProjPoint(Pt3D const& p, Pt3D const& d, Pt3D const& n, Pt3D const& s);
double V3ProjPtToAxis(Pt3D const& p, Pt3D const& axis, Pt3D* out);
// Projects p onto the line a-b; returns the parameter (0 at a, 1 at b, not clamped).
double V3ProjPtToLine(Pt3D const& p, Pt3D const& a, Pt3D const& b, Pt3D* out);
float V3ProjPtToLine(DPt3D const& p, DPt3D const& a, DPt3D const& b, DPt3D* out);
// Intersection of the segment a-b with the plane through q with normal n: 1 with out, or 0.
short V3LinePlnIntersect(Pt3D const& a, Pt3D const& b, Pt3D const& q, Pt3D const& n, Pt3D* out);
// The side of a relative to b and c in a 2D projection (mode 0 chooses, 1 yz, 2 xz, 3 xy):
// 1, -1 or 0.
short V3LineHalfPlane(Pt3D const& a, Pt3D const& b, Pt3D const& c, short mode);
short V3Colinear(Pt3D const& a, Pt3D const& b, Pt3D const& c);
short V3Colinear(DPt3D const& a, DPt3D const& b, DPt3D const& c);
