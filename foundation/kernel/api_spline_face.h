#pragma once
// Spline faces made from control points or through a grid of points, a face's B-spline surface
// unpacked into plain arrays, and a coedge's parameter curve as an edge of the (u, v, 0) plane.

#include <vector>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class COEDGE;
class EDGE;
class FACE;

// The face's surface unpacked. Knot vectors are full: count + degree + 1 values. Form: 0 open,
// 1 closed, 2 periodic; pole: always 0 (no degenerate boundary is reported).
struct bs3_surface_array {
    int dim = 3;
    bool rational_u = false, rational_v = false;
    int form_u = 0, form_v = 0;
    int pole_u = 0, pole_v = 0;
    int num_u = 0, num_v = 0;
    std::vector<SPAposition> ctrlpts; // v runs fastest: (i, j) at i * num_v + j
    std::vector<double> weights;      // empty when the surface is not rational
    int degree_u = 0, degree_v = 0;
    std::vector<double> knots_u, knots_v;
    SPAinterval range_u, range_v; // the B-spline surface's parameter ranges
};

// A free face on the B-spline surface of num_u x num_v control points (v fastest), bounded by
// its parameter range. `weights` may be null (all 1); knot vectors are full (count + degree + 1,
// non-decreasing). Form and pole are accepted as the caller's description; a closed or periodic
// form is built open from the given knots. Fails with BAD_ARGUMENT on data that do not make a
// surface; api_mk_by_faces puts the face into a sheet.
outcome api_mk_fa_spl_ctrlpts(int degree_u, bool rational_u, int form_u, int pole_u, int num_u,
                              int degree_v, bool rational_v, int form_v, int pole_v, int num_v,
                              const SPAposition* ctrlpts, const double* weights, double point_tol,
                              int knot_count_u, const double* knots_u, int knot_count_v,
                              const double* knots_v, double knot_tol, FACE*& face);

// A free face approximating the num_u x num_v grid (v fastest) within `tol`. The end tangents
// are not taken (pass null).
outcome api_mk_fa_spl_fit(double tol, int num_u, int num_v, const SPAposition* grid,
                          const SPAvector* start_tangents, const SPAvector* end_tangents,
                          FACE*& face);
// The same from packed coordinates: x, y, z of each point in turn (3 num_u num_v values).
outcome api_mk_fa_spl_fit(double tol, int num_u, int num_v, const double* xyz, FACE*& face);
// A free face interpolating the grid points.
outcome api_mk_fa_spl_intp(int num_u, int num_v, const SPAposition* grid, FACE*& face);

// The face's whole B-spline surface (not trimmed to the face) in its body's
// space (its body's transform maps it to model space). Fails with
// BAD_ARGUMENT when the face does not lie on a B-spline surface.
outcome bs3_surface_to_array(FACE* face, bs3_surface_array& out);

// A new free edge whose curve is the coedge's parameter curve lifted to (u, v, 0), over the
// edge's range and in the coedge's sense; fails when the coedge has no parameter curve. With
// `map` (scale u, shift u, scale v, shift v) the curve runs through (su u + tu, sv v + tv, 0).
outcome api_coedge_pcurve_edge(COEDGE* coedge, EDGE*& edge, const double* map = nullptr);

// The face's parameter box: the ranges of u and v its boundary spans.
outcome api_face_param_box(FACE* face, SPAinterval& u, SPAinterval& v);
