#pragma once
// Modeler edges back into curve entities: the one converter (GEI_ConvertEdge), the readers of a
// curve's B-spline data, whole bodies converted edge by edge (with silhouettes), queries of a
// body edge found by its persistent id, derivatives, and a curve's control points transformed.

#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"

class CurveClass;
class EDGE;
class ENTITY;
class EntData;
class NURBCurveClass;
class SPAtransf;
class kvoList;

// Conversion modes: a spline edge becomes a B-spline entity (or a modeler curve when rational)
// in kGEIConvertBSpline, a modeler curve in kGEIConvertACurve (or 3), and a fitted curve in any
// other mode. Lines, circles, arcs and ellipses come out the same in every mode.
inline constexpr short kGEIConvertBSpline = 6;
inline constexpr short kGEIConvertACurve = 4;

// A new curve entity for the edge (lines, circles and arcs, ellipses, B-splines, modeler curves,
// fitted curves); xf maps the positions of lines, circles and ellipses (null: identity). 1 with
// the entity in *out (set to null first), 0 when nothing was made (other curve types).
short GEI_ConvertEdge(EDGE* edge, SPAtransf* xf, short mode, unsigned char resolution,
                      EntData** out);

// The B-spline of the curve's edge (a spline form of any other edge) in model space, into an
// empty NURBS holder; with `truncate` cut to the edge's range, the range then being the first
// and last knot. 0 when there is no edge or the modeler could not give the data.
short GEI_GetBSplineInfo(EntData* curve, NURBCurveClass* nurbs, short truncate);
// The same as new lists (control points as Pt3D records, knots and, only for a rational spline,
// weights as doubles) that the caller deletes; always cut to the edge's range. 0, allocating
// nothing, for a null output pointer.
short GEI_GetBSplineInfo(EntData* curve, short* degree, short* rational, kvoList** points,
                         kvoList** weights, kvoList** knots);
// The number of control points of the B-spline of a spline edge's own curve (untransformed),
// each drawn as a point in the current view; 0 (count 0) for any other edge.
short GEI_GetBSplineInfo(EntData* curve, long* count);
// The degree of a spline edge's B-spline; 0 (degree 0) for other edges.
short GEI_CurveGetDegree(EntData* curve, short* degree);

// Appends a curve entity for every edge of the body (asBSplines: splines as B-spline entities,
// else as modeler curves), carrying the edge's and its faces' persistent ids, and with
// silhouetteMode 1 (cones, spheres, tori) or 2 (every face) the silhouettes seen from `from`
// towards `to`. Either list may be null. 0 for a null body.
short GEI_BodyToCurves(ENTITY* body, short asBSplines, unsigned char resolution,
                       unsigned char silhouetteMode, Pt3D* from, Pt3D* to, kvoList* edgeCurves,
                       kvoList* silhouetteCurves);
// GEI_BodyToCurves of the entity's object at its display resolution; every curve of the lists
// then takes the entity's layer and pen. 0 when the entity has no modeler object.
short GEI_KVOToCurves(EntData* entity, short asBSplines, unsigned char silhouetteMode, Pt3D* from,
                      Pt3D* to, kvoList* edgeCurves, kvoList* silhouetteCurves);
// The curves of the entity's body for an exchange (at the display resolution, each with the
// entity's layer and pen): its edges, and with silhouettes nonzero (1 cones, spheres and tori,
// 2 every face) its silhouettes seen from eye towards reference. 0 without a body.
short GEI_CSIToCurves(EntData* entity, short asBSplines, unsigned char silhouettes, Pt3D* eye,
                      Pt3D* reference, kvoList* edges, kvoList* silhouetteCurves);
// The curve of the body edge with the persistent id, in model space.
short GEI_ExplodeEdge(EntData* entity, long edgeId, CurveClass** out);

// Centre, radius, normal and swept angle (the modeler's, or 360 when closed) of a circular
// edge; 0 for any other edge.
short GEI_GetCenterRadius(EDGE* edge, SPAtransf* xf, Pt3D* centre, double* radius, double* angle,
                          Pt3D* normal);
// The position at t of the body edge with the persistent id, in model space.
short GEI_EdgeParamToPoint(EntData* entity, long edgeId, double t, Pt3D* out);
// First and second derivatives (with respect to the edge's own parameter, untransformed) at the
// n parameters t.
short GEI_GetDerivatives(EntData* curve, long n, const double* ts, Pt3D* firstDerivs,
                         Pt3D* secondDerivs);
// Rebuilds the curve's edge with its control points transformed by m (the old edge is
// deleted). 0, the curve left as it was, when the curve has no spline form, its spline form
// gives no B-spline or the modeler refused the new edge: the caller then knows it did not move.
short GEI_ScaleCurve(EntData* curve, Matrix4* m);
