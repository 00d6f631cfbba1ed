#pragma once
// Geometric utilities on plain points: the corners of an extents box and back, plane
// equations and the meeting point of three planes, two axes perpendicular to a normal, the
// normal of a point list, tangent points from a point to a circle or an ellipse, the angle of a
// direction in the XY plane and barycentric weights. Results go through the caller's pointers;
// the boolean results are 1 (success) or 0.
//
// The utilities that need the entity model or the current view are in
// "model/geometry/geomu_entity.h", the polygon functions in "model/geometry/polygon.h".

#include "foundation/geometry/pt3d.h"

// Box corner order: 0 (min.x, min.y, min.z), 1 (max.x, min.y, min.z), 2 (max.x, min.y, max.z),
// 3 (min.x, min.y, max.z), 4 (min.x, max.y, min.z), 5 (max.x, max.y, min.z),
// 6 (max.x, max.y, max.z), 7 (min.x, max.y, max.z).
short GEOMU_BoxToExtents(Pt3D* box, Pt3D* min, Pt3D* max);             // 0 for a null pointer
short GEOMU_ExtentsToBox(Pt3D const& min, Pt3D const& max, Pt3D* box); // 0 for a null box

// The point where the planes (a, b, c, d: a x + b y + c z + d = 0) meet; 0 when they do not
// meet in one point. The caller's coefficients are not changed.
short GEOMU_3PlaneIntersect(double* plane1, double* plane2, double* plane3, Pt3D* p);
// eq := (n.x, n.y, n.z, -(n . p)); 1.
short GEOMU_PtNormToEquation(Pt3D const& p, Pt3D const& n, double* eq);

// Two unit axes perpendicular to n (the work-plane axes of a plane with that normal): a fixed
// axis when n lies along a coordinate axis, else (0, 0, 1) x n; y = n x x. 1.
short GEOMU_AxisFromNormal(Pt3D n, Pt3D* x, Pt3D* y);
// The unit normal of the point list from its first edge and the first later edge not parallel
// to it; 0 for fewer than three points or when no such edges exist.
short GEOMU_NormFromPts(Pt3D* pts, long n, Pt3D* normal);

// The two points where lines through p touch the circle, written to out[0] and out[1]; 0 when p
// is within 0.01 of the centre in the circle's plane or inside the circle.
short GEOMU_CirTangentFromPt(Pt3D const& normal, Pt3D const& centre, double r, Pt3D p, Pt3D* out);
// The same for the ellipse with semi-axes a along xAxis and b; 0 when |a p.y| in the ellipse's
// frame is below 1e-4, and when p lies inside the ellipse (no tangent).
short GEOMU_EllipseTangentFromPt(Pt3D const& normal, Pt3D const& centre, Pt3D const& xAxis,
                                 double a, double b, Pt3D p, Pt3D* out);

// The angle of b - a in the XY plane in degrees, 0 <= angle < 360.
double GEOMU_GetXYAngle(Pt3D a, Pt3D b);
// The weights of a, b and c for p (the areas of the opposite sub-triangles over their sum); 1,
// or 0 with all weights 1/3 when the sum is below 1e-6.
short GEOMU_BarycentricCoords(Pt3D& p, Pt3D& a, Pt3D& b, Pt3D& c, double* wa, double* wb,
                              double* wc);
