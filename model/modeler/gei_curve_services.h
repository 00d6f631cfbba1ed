#pragma once
// Geometry of curve entities through their modeler edges: point and tangent at a parameter,
// derivatives, curvature, arc length, the point at an arc length, the closest point, and the
// display points a curve is drawn, picked and snapped from. Parameters t run from 0 to 1 over
// the edge (see gei_shadow_edges.h).

#include "foundation/geometry/pt3d.h"

#include <vector>

class CurveClass;
class EDGE;
class EntData;

// The display tolerance (model units) of a display resolution 1 to 5; 0 for any other.
double GEI_DisplayTolerance(unsigned char resolution);

// Position and first derivative at t in model space, without the Escape check (which is then
// allowed again); the result of EdgeEvalPoint.
short GEI_CurveEvalPoint(CurveClass* curve, double t, Pt3D* pos, Pt3D* tangent);
// Position, first and second derivative at t, in model space. 0, with the outputs zeroed, when
// the curve has no edge.
short GEI_EvalDerivatives(EntData* curve, double t, Pt3D* pos, Pt3D* first, Pt3D* second);
// Position and curvature vector at t, in the edge's own space.
short GEI_CurveCurvature(EntData* curve, double t, Pt3D* pos, Pt3D* curvature);
// Arc length between t0 and t1 (the length is 0 on failure).
short GEI_GetCurveLength(CurveClass* curve, double* length, double t0, double t1);
// The point, tangent and parameter at an arc length from the start; a length at or beyond the
// curve's gives its end.
short GEI_GetPtAtLength(CurveClass* curve, double arcLength, double* t, Pt3D* pos, Pt3D* tangent);
// The closest point of the curve, its tangent and its parameter. An entry value of -10 in *t
// asks for the modeler's own parameter; otherwise t is normalised, and a foot beyond the ends
// is taken from the curve's display points when it has them.
short GEI_CurveProjectPoint(CurveClass* curve, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t);
// Recomputes the curve's display points for its display resolution. 0 when the curve has no
// edge or no points could be made (the old ones are kept).
short GEI_CurveCalcDisplay(CurveClass* curve);
// The points of a polyline that stays within tolerance (model units) of the curve, from its
// start to its end, in model space, for drawing it finer than its display points: fewer than
// most of them, the tolerance doubled until they fit. 0 when the curve has no edge or the
// modeler cannot cut it (out is then unchanged).
short GEI_CurveScreenPts(CurveClass* curve, double tolerance, long most, std::vector<Pt3D>& out);

// Display points of an edge within the tolerance, in model space: by modeler faceting, or by
// the count rules of oldGEI_GetEdgePts when evenLength is set or faceting fails. The count is
// in/out; pts must hold the application's display-point maximum (4000).
short GEI_GetEdgePts(EDGE* edge, Pt3D* pts, long* count, double tolerance, short approximate,
                     short evenLength);
// Display points by count rules: a negative entry count -n gives exactly n points; short
// curves get a count by their length; others by the sagitta of the entry count's spacing.
short oldGEI_GetEdgePts(EDGE* edge, Pt3D* pts, long* count, double tolerance, short approximate,
                        short evenLength);
