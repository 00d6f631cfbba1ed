#pragma once
// Intersections of facet lists with a ray, a segment, another facet list or a plane. A facet
// with a fourth corner is tested as the triangle of its corners 0, 1, 2 and, when that misses,
// as the triangle of its corners 2, 3, 0. New segment lists come from SafeMalloc, belong to the
// caller and hold two points per segment.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/facet.h"
#include "foundation/geometry/pt3d.h"

// Ray modes: exactly ISECT_RAY_USE_RECORDS tests only the facets whose ray record holds the
// current ray's window position; ISECT_RAY_FIRST_HIT stops at the first hit.
inline constexpr short ISECT_RAY_USE_RECORDS = 1;
inline constexpr short ISECT_RAY_FIRST_HIT = static_cast<short>(0x8000);

// The nearest hit (t > 0) of origin + t dir on the facets, with the normal interpolated from
// the facet's corner normals: 1, or 0 when the ray hits nothing.
short ISECT_RAY_Facet(Pt3D const& origin, Pt3D const& dir, short mode, FacetStruct* facets,
                      DPt3D* verts, DPt3D* normals, short count, Pt3D* hit, Pt3D* normal);
short ISECT_RAY_DFacet(Pt3D const& origin, Pt3D const& dir, short mode, FacetStruct* facets,
                       Pt3D* verts, Pt3D* normals, short count, Pt3D* hit, Pt3D* normal);

// The points where the segment seg[0]-seg[1] pierces the facets, written to out. *hits is -1
// on entry to ask for the first hit only (then out[0] holds it and *hits stays 0), else it
// counts the points written. 1 when there is at least one.
short ISECT_Line_FacetPtr(Pt3D* seg, FacetStruct* facets, DPt3D* verts, long nVerts, long count,
                          short* hits, Pt3D* out);
// The segments where the facets of list A cross list B (at most one per facet of A), drawn as
// feedback. *count gets the number of points; when the list cannot be allocated *count is 0
// and *out is left as it was.
void ISECT_Facet_FacetPtr(FacetStruct* facetsA, DPt3D* vertsA, long nVertsA, long countA,
                          FacetStruct* facetsB, DPt3D* vertsB, long nVertsB, long countB,
                          Pt3D** out, long* count);
// The segments where the plane cuts the facets. *nOut gets the number of points; when the list
// cannot be allocated *out is null and *nOut 0.
void ISECT_Pln_FacetPtr(FacetStruct* facets, DPt3D* verts, long count, Pt3D const& planePoint,
                        Pt3D const& planeNormal, Pt3D** out, long* nOut);
