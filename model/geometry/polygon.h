#pragma once
// Planar polygons: triangulation into facets, point-in-triangle and point-in-polygon tests, the
// signed area and centre of gravity, the orientation of a point list and the merging of a hole
// into its outer boundary.
//
// Polygons are corner points in order with a count. The area is signed: negative when the
// points run counter-clockwise about the normal, positive when clockwise. Work copies are as
// large as the polygon; no point count is refused for want of buffer room.

#include "foundation/geometry/facet.h"
#include "foundation/geometry/pt3d.h"

// Triangulates the polygon in the principal plane of normal (the plane that drops the normal's
// largest coordinate). The polygon is closed from its last point back to its first (a repeated
// first point at the end is allowed) and may run either way round. 1 with a new facet array
// (SafeMalloc, owned by the caller) and its count; 0 with *facets null and *count 0 when the array
// cannot be allocated. Facets are (a, b, c, -1) with normal indices (0, 0, 0, -1), face id 0
// and no ray record.
short GEOMU_PolygonToFacets(Pt3D* pts, long n, Pt3D const& normal, FacetStruct** facets,
                            long* count);

// 0 outside or for a degenerate triangle (area below 1e-4), 1 inside, 2 on an edge (not at a
// corner).
short GEOMU_PtInTriangle(Pt3D const& p, Pt3D* tri);
// The same in the XY plane, with a tolerance of 1e-6.
short GEOMU_PtInTriangle2D(Pt3D const& p, Pt3D* tri);
// The area of the triangle, never negative.
double GEOMU_TriArea(Pt3D* tri);
// The signed area in the XY plane, negative for counter-clockwise corners.
double GEOMU_TriArea2D(Pt3D* tri);

// 1 when p lies inside the closed polygon seen along normal (null: along the current view).
short GEOMU_PtInPolygon(Pt3D p, Pt3D* normal, Pt3D* pts, long n);
// The signed area and, in *cg, the centre of gravity. With a null normal the normal comes from
// the points; when none can be found the result is 0 and *cg is not written. For an area of
// 0.001 or less *cg is the first point.
double GEOMU_CalcAreaCG(Pt3D* pts, Pt3D* normal, long n, Pt3D* cg);
// Reverses the list in place unless its signed area already has the wanted sign (positive when
// positive is non-zero). The sign is taken about the list's normal turned toward the positive
// side of its largest coordinate, so a list and its reverse always get opposite signs.
void GEOMU_OrderPoints(long n, Pt3D* pts, short positive);
// Merges the hole into the outer boundary through a bridge at the hole point nearest to an
// outer edge. Both lists are closed (last point = first point) and are reordered in place (the
// outer one positive, the hole negative). 1 with a new contour (SafeMalloc, owned by the
// caller) of *nOut points; 0 for lists of fewer than three points or when it cannot be
// allocated.
short GEOMU_PolyAddHole(long nOuter, Pt3D* outer, long nHole, Pt3D* hole, long* nOut, Pt3D** out);
