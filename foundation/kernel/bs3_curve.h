#pragma once
// B-spline curves in 3D, handled by value through an opaque handle. Every bs3_curve a function
// here answers is new and belongs to the caller (bs3_curve_delete), except the one an intcurve
// lends (intcurve::cur()). Functions answer null (or false) when they cannot do what is asked;
// they raise nothing.
//
// Knots are given in full: one value per knot, repeated by its multiplicity, control points +
// degree + 1 of them (a clamped cubic of n points: 0, 0, 0, 0, ..., 1, 1, 1, 1).

#include <vector>

#include "foundation/kernel/spa_values.h"

class bs3_curve_def;
using bs3_curve = bs3_curve_def*;

bs3_curve bs3_curve_copy(bs3_curve bs);
void bs3_curve_delete(bs3_curve& bs); // sets bs to null

int bs3_curve_degree(bs3_curve bs);
bool bs3_curve_rational(bs3_curve bs);
bool bs3_curve_periodic(bs3_curve bs);
SPAinterval bs3_curve_range(bs3_curve bs);
SPAposition bs3_curve_position(double t, bs3_curve bs);
int bs3_curve_num_ctlpts(bs3_curve bs);

// The array form. weights is empty for a curve that is not rational. A periodic curve is given
// in its open form (its wrapped-round control points written out).
void bs3_curve_to_array(bs3_curve bs, int& degree, bool& rational,
                        std::vector<SPAposition>& ctrlpts, std::vector<double>& weights,
                        std::vector<double>& knots);

// A curve from the array form: `num_knots` is num_ctrlpts + degree + 1, or num_ctrlpts + degree - 1
// (the form that leaves out the first and the last knot). Knots closer than knot_tol are the
// same knot; weights may be null (all 1). `closed` asks that the first and the last control point
// coincide (within point_tol). Periodic curves are not made here. Null when the data do not
// make a B-spline.
bs3_curve bs3_curve_from_ctrlpts(int degree, bool rational, bool closed, int num_ctrlpts,
                                 const SPAposition* ctrlpts, const double* weights,
                                 double point_tol, int num_knots, const double* knots,
                                 double knot_tol);

// Splits `bs` at `t`: answers the part before t, and `bs` keeps the part after it. Null (and bs
// unchanged) when t is not inside the curve's range.
bs3_curve bs3_curve_split(bs3_curve& bs, double t);

// A new curve: `first` followed by `second`, whose start must lie within `tol` of the end of
// `first` (the senses are taken as given). The second curve's parameter continues from the end
// of the first. Null when they do not meet.
bs3_curve bs3_curve_connect(bs3_curve first, bs3_curve second, double tol = 1e-6);

// Removes the knots that can go without moving the curve by more than tol.
void bs3_curve_rem_extra_knots(bs3_curve bs, double tol);

// The points of the curve whose tangent line passes through `from`, the curve taken in the plane
// through `from` with the given normal (the curve is projected onto it). At most max_points
// points are written to `points`, in the order of the curve's parameter; false when the curve
// does not lie across that plane's view (its projection degenerates).
bool bs3_curve_line_tan_pt_crv(const SPAposition& from, bs3_curve bs, const SPAunit_vector& normal,
                               int max_points, int& count, SPAposition* points);
