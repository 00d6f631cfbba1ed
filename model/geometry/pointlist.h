#pragma once
// Point lists and the projection of points onto displayed entities: reversing a list, dropping
// repeated points, thinning a polyline, chaining and ordering loose segments, and the point of
// a polyline or of an entity seen in the current view nearest to a given point.
//
// Point lists are arrays of Pt3D with a count, owned by the caller; functions that shorten a
// list work in place and report the new count. In a segment list points 2k and 2k + 1 are the
// start and end of segment k. Points coincide when every coordinate differs by less than 1e-6.
// New lists come from SafeMalloc and belong to the caller.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

class EntData;

void GEOMU_ReversePts(Pt3D* pts, long n);
// Removes every point that coincides with the last point kept before it; *count gets the new
// length. 1, or 0 for n <= 0.
short GEOMU_RemoveDuplicates(Pt3D* pts, long n, long* count);
// Thins the polyline: an interior point goes when the middle of its neighbours lies within tol
// of a segment of the original list. Repeats until nothing goes. 1, or 0 when the copy of the
// list cannot be allocated.
short GEOMU_ReducePts(double tol, Pt3D* pts, long n, long* count);
// Chains the segments of the list of n points into one polyline (a new list of *count points),
// joining ends closer than 0.005, at both ends of the first segment; the joins are drawn as
// feedback. 1, or 0 without a segment or when the lists cannot be allocated.
short GEOMU_ReducePairedPoints(Pt3D* segs, long n, Pt3D** out, long* count);
// Reorders the segments of the list of n points in place so that each starts at the free end
// nearest to the end of the one before, turning segments round where needed; each segment
// placed is drawn as feedback. 1.
short GEOMU_SortSegments(Pt3D* segs, long n);
// The point of the single-precision polyline nearest to p, the unit direction there and the
// parameter: the arc-length fraction along the polyline, or, when the nearest point is an end,
// the parameter on the unbounded first or last segment (below 0 before the start, above 1
// beyond the end); dir and param may be null. 1, or 0 for an empty polyline.
short GEOMU_ProjectPoint(DPt3D* pts, long n, Pt3D p, Pt3D* out, Pt3D* dir, double* param);
// The point of the entity nearest to p as seen in the current view (depth ignored), from its
// display points (solids and modeler surfaces: their block of polylines), its defining point
// (points), its segments (lines) or its display points moved radially onto the circle
// (circles). 1 when one was found; solids and surfaces answer 1 whenever they have display
// points.
short GEOMU_ViewProjectPoint(EntData* ent, Pt3D p, Pt3D* out);
