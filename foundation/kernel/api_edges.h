#pragma once
// Edges: making them from curve data, copying them, and what can be asked of them as a whole.
//
// Every edge made here is a free edge: it belongs to no body, has its two vertices (one, shared,
// when it is closed) and its curve, and is in model space (it has no transform). It is the
// caller's: api_del_entity deletes it, api_make_ewire (api_wires.h) puts it into a wire body.
// api_get_owner answers a free edge itself. Its parameter runs forward from start to end.

#include <vector>

#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class curve;
class EDGE;

// A straight edge; its parameter is the distance from `start` (0 to the length).
outcome api_mk_ed_line(const SPAposition& start, const SPAposition& end, EDGE*& edge);

// An elliptical edge (a circular one for ratio 1) from angle `start` to angle `end` in radians,
// counter-clockwise about the normal from the major axis. The major axis must be perpendicular
// to the normal; the ratio (minor over major radius) lies in (0, 1]. An end at or below the start
// is taken one turn further; a sweep of 2 pi or more gives the closed ellipse from `start` round.
outcome api_mk_ed_ellipse(const SPAposition& centre, const SPAunit_vector& normal,
                          const SPAvector& major_axis, double radius_ratio, double start,
                          double end, EDGE*& edge);

// The point and first derivative at fraction t (0 start, 1 end) of the edge api_mk_ed_ellipse
// makes of the same arguments, without making it: the same bits as evaluating that edge's
// curve over its interval. False wherever api_mk_ed_ellipse would fail.
bool ellipse_point(const SPAposition& centre, const SPAunit_vector& normal,
                   const SPAvector& major_axis, double radius_ratio, double start, double end,
                   double t, SPAposition& pos, SPAvector& deriv);

// The circular arc from p1 through p2 to p3, or with `full` the whole circle through them,
// starting and ending at p1. Its parameter is the angle from p1 (0 at p1); its normal makes the
// way from p1 through p2 counter-clockwise. Fails for collinear or coincident points.
outcome api_curve_arc_3pt(const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                          bool full, EDGE*& arc);

// The exact conic from `start` to `end` whose tangents there meet in the apex S (start_tangent
// points from the start towards S, end_tangent from the end towards S), as a rational quadratic
// with weights 1, w, 1 over the parameter 0..1. rho, in (0, 1), places the shoulder (the point at
// parameter 0.5): shoulder = M + rho (S - M), M the midpoint of start and end; w = rho / (1 - rho).
// rho below 0.5 gives an ellipse, 0.5 a parabola, above a hyperbola (sqrt 2 - 1 a circular quarter
// when the tangents are perpendicular and of equal reach).
outcome api_mk_ed_conic(const SPAposition& start, const SPAunit_vector& start_tangent,
                        const SPAposition& end, const SPAunit_vector& end_tangent, double rho,
                        EDGE*& edge);

// The cubic B-spline through the points (at least 2) with chord-length parameters from 0. A
// non-zero end direction fixes the tangent there, at unit speed; a zero one
// (SPAunit_vector(0, 0, 0): the default unit vector is +z) leaves that end free. The curve runs
// through the points exactly, so fit_tol is not needed. Consecutive points closer than
// SPAresabs make no curve (callers drop duplicates first).
outcome api_mk_ed_cubic(int count, const SPAposition* points, const SPAunit_vector& start_dir,
                        const SPAunit_vector& end_dir, double fit_tol, EDGE*& edge);

// The cubic Bezier curve with these four control points (parameter 0..1).
outcome api_curve_bezier(const SPAposition& p0, const SPAposition& p1, const SPAposition& p2,
                         const SPAposition& p3, EDGE*& edge);

// The curve api_mk_ed_int_ctrlpts makes its edge along, with the edge's parameter interval, made
// without the edge: the caller deletes it. Null wherever api_mk_ed_int_ctrlpts would fail.
curve* bspline_ctrlpts_curve(int degree, bool rational, bool closed, bool periodic, int num_ctrlpts,
                             const SPAposition* ctrlpts, const double* weights, double point_tol,
                             int num_knots, const double* knots, double knot_tol,
                             SPAinterval& range);

// A B-spline edge from its array form (see bs3_curve_from_ctrlpts: knots in full, or without the
// first and the last). `weights` is read only when `rational` is set. Periodic curves are
// NOT_SUPPORTED.
outcome api_mk_ed_int_ctrlpts(int degree, bool rational, bool closed, bool periodic,
                              int num_ctrlpts, const SPAposition* ctrlpts, const double* weights,
                              double point_tol, int num_knots, const double* knots, double knot_tol,
                              EDGE*& edge);

// An edge along a copy of the B-spline over its whole range; the caller keeps `bs`.
outcome api_mk_ed_bs3_curve(bs3_curve bs, EDGE*& edge);

// An edge along `geometry` from the point of the curve nearest `start` to the one nearest `end`,
// forward. On a closed curve, ends that coincide (within SPAresabs) give the whole curve from
// there round; otherwise the edge runs forward from start to end, across the curve's closing
// point if need be.
outcome api_make_edge_from_curve(const curve& geometry, const SPAposition& start,
                                 const SPAposition& end, EDGE*& edge);

// A free copy of an edge, in the space of the body it belongs to (the body's transform is not
// applied), with copies of its attributes.
outcome api_edge(EDGE* edge, EDGE*& copy);

// A free copy of an edge whose curve is an intcurve (lines and ellipses become exact B-splines,
// circles rational ones), over the same span, in the edge's body space.
outcome api_edge_to_spline(EDGE* edge, EDGE*& copy);

// The ellipse an elliptical edge runs along and its start and end angles (the edge's parameters,
// radians), in the edge's body space. WRONG_ENTITY_TYPE for other edges.
outcome api_get_ellipse_parameters(EDGE* edge, SPAposition& centre, SPAunit_vector& normal,
                                   SPAvector& major_axis, double& radius_ratio, double& start_angle,
                                   double& end_angle);

// A free copy of the edge parameterised by arc length, from 0 to its length; a curve that is not
// straight is approximated within tol. approx_ok is accepted for the callers' sake: the result is
// always within tol.
outcome api_edge_arclength_param(EDGE* edge, bool approx_ok, double tol, EDGE*& new_edge);

// How far the edge's parameterisation is from arc length: the largest speed (length of the first
// derivative) over the smallest, less 1; 0 for an edge parameterised by arc length.
outcome api_edge_arclength_metric(EDGE* edge, double& metric);

// Where the edge's curve is less smooth than it looks: kind 0 a kink (the tangent direction
// jumps), 1 a jump in speed with a continuous tangent, 2 a jump in curvature.
struct curve_irregularity {
    int kind = 0;
    double param = 0.0;
    SPAposition position;
};
outcome api_check_cur_smoothness(EDGE* edge, std::vector<curve_irregularity>& irregularities);
