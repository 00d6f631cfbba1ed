#pragma once
// Vector helpers that read the current construction plane (cp) or the current view
// (curview): angles and points on the work plane, line intersection in view coordinates, and
// the extents of point arrays and display lists, optionally in view coordinates. With no
// plane the world XY plane is used; with no view, model coordinates.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

// Bit of the extents flags: measure in the coordinates of the current view.
inline constexpr short V3_EXTENTS_IN_VIEW = 4;

// The angle of the direction a->b on the current construction plane: the clockwise angle
// from the plane's X axis, 0 <= angle < 360 (negated in the standard right, front and top
// views for a direction pointing down).
double V3_2PtAngle(Pt3D const& a, Pt3D const& b);
// Moves *pt to the point at length (0: its current distance) from *base at angle degrees,
// counterclockwise about the plane's normal from its X axis.
void V3SetAngle(Pt3D* base, Pt3D* pt, double length, double angle);

// Intersection of the lines or segments pts[0]-pts[1] and pts[2]-pts[3] in a 2D projection
// (mode 0 chooses, 1 yz, 2 xz, 3 xy, 4 the current view's xy). 1 with out (and params s, t
// when not null), else 0 with out = pts[0]. The tolerance is not used.
short V3Intersect(Pt3D* pts, Pt3D* out, double* params, short mode, short unbounded,
                  double tolerance);

// Grow (min, max) to contain the points; init non-zero starts from an empty box. A null
// array or no points leaves the box as it is.
void V3GetDExtents(Pt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max);
void V3GetSExtents(DPt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max);
// Grows (min, max) by every polyline of a display list: element 0's x is the polyline count;
// each polyline is a count element followed by its points.
void V3MultiListExtents(DPt3D* list, short flags, Pt3D* min, Pt3D* max);
