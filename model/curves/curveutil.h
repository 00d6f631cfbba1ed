#pragma once
// Curve chains, planes and comparisons: free functions that order loose curves into chains,
// find and compare the planes of curves, tell where two curves meet and how far apart they are,
// and recognise duplicate curves. They work on curves through the curve interface only; the
// only lasting changes they make are reversals of direction and, for CURVE_JoinTangentCurves,
// the deletion of joined curves. The comparisons of duplicate curves are in curvematch.h.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/pt3d.h"
#include "model/curves/curve.h"

// Ordering and chaining.
// Copies the curves of in to out as one connected chain: from an open end of the chain (a curve
// connected within 1e-4 to exactly one other), else the first curve, appending the first curve
// that meets the chain's ends within tol, until none does; with onlyChained 0 the curves left
// over follow in input order. A list holding anything but curves is copied unsorted. 0 for an
// empty list.
short CURVE_SortList(kvoList* in, kvoList* out, double tol, short onlyChained);
// Turns the curves of an ordered list so that each starts where the previous ends. 0 for fewer
// than two entries.
short CURVE_SortDirections(kvoList* list, double tol);
// Grows a chain from the end of the first entry, turning curves as needed; curves never
// reached are not copied.
short CURVE_SortDirectionList(kvoList* in, kvoList* out, double tol);
// The shown curves of the current drawing (and active drawing view) joined end to end with
// start, within 1e-6, in chain order from start.
short CURVE_ChainList(CurveClass* start, kvoList* out);
// out: in with neighbouring curves that meet tangentially joined into one (the joined curves
// are deleted: they must not be used through in afterwards).
short CURVE_JoinTangentCurves(kvoList& in, kvoList& out);
// 1 at the first pair of curves of the list that overlap (drawing the second with a doubled
// pen when show is set), else 0.
short CURVE_CheckForOverlaps(kvoList* list, short show);

// Shape and plane tests.
short CURVE_IsLinear(CurveClass* c);
// A line entity, or a curve straight by the test above, with its direction (unit, start to end)
// and its middle point; either may be null.
short CURVE_IsLinear(CurveClass& c, Pt3D* direction, Pt3D* middle);
short CURVE_IsPlanar(CurveClass* c);
// 1 when every curve of the list is planar and all lie in one plane (the failing ones drawn
// with a doubled pen when show is set).
short CURVE_CheckForSamePlane(kvoList* list, short show);
// The unit normal and a point of the curve's plane: 1 from the curve, 2 when the work plane's
// normal stands in. Either output may be null.
short CURVE_GetPlane(CurveClass* c, Pt3D* normal, Pt3D* point);
short CURVE_AreCoplanar(CurveClass& a, CurveClass& b);
// A plane for two curves from their first defining points (a circle's own normal when one is a
// circle); 0 when either has fewer than two defining points or is a point.
short CURVE_Get2CrvPlane(CurveClass* a, CurveClass* b, Pt3D* normal, Pt3D* point);

// Distance.
// Where the two curves share a position within tol (t a parameter of a); 0 when they do not.
short CURVE_FindSharedPosition(CurveClass* a, CurveClass* b, Pt3D* near, double& t, Pt3D& point,
                               double tol);
// The least distance between two curves (or points) and the closest points; dist -11 with both
// points at the origin when it cannot be found.
void CURVE_MinDistance(CurveClass* a, CurveClass* b, Pt3D* pa, Pt3D* pb, double* dist);
// A line's defining points, any other curve's display points, in a new array of the checked
// allocator that the caller frees (SafeFree); the count, 0 when it cannot be allocated.
long CURVE_GetPoints(CurveClass* c, long* count, Pt3D** points);

// The curve projected onto the current view's plane (through its reference point, normal its
// viewing direction) and fitted with a Bezier spline, for the vector writers; null without a
// current view or when the projection or the fit fails.
CurveClass* CURVE_ProjectIntoBezier(CurveClass* c, short unused);
