#pragma once
// Curve equations: the geometry an edge runs along (EDGE::geometry()), and the values the curve
// constructions take. A curve is evaluated at its own parameter; an edge uses the part of it
// between its start and end parameters. Equations read from an edge are in the space of the body
// that owns the edge: map them by BODY::transform() for model space (a free edge has none).
//
// Types (type()): a straight line, an ellipse (circles included: radius ratio 1) and an intcurve
// for every other curve, which is held as a B-spline (intcurve::cur()).
//
// An evaluation Open CASCADE cannot carry out raises an error, which an error bracket
// (API_BEGIN ... API_END) turns into a failed outcome: evaluate inside one.

#include <memory>

#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/spa_values.h"

class bs3_curve_def;
using bs3_curve = bs3_curve_def*;

namespace kernel {
struct CurveRep;
}

inline constexpr int straight_type = 1;
inline constexpr int ellipse_type = 2;
inline constexpr int intcurve_type = 11;

class curve {
public:
    virtual ~curve();
    curve(const curve&) = delete;
    curve& operator=(const curve&) = delete;

    int type() const;
    // A new curve equal to this one; the caller deletes it.
    curve* make_copy() const;
    // A new curve: this one mapped by `t`. Lines and ellipses stay what they are under rotations,
    // translations, uniform scales and reflections; a non-uniform scale or shear turns them into
    // intcurves. The caller deletes it.
    curve* transformed_copy(const SPAtransf& t) const;

    // The curve's own parameter range: one period of a periodic curve (an ellipse runs from 0 to
    // 2 pi), the whole line for a straight (infinite ends).
    SPAinterval param_range() const;
    bool periodic() const;
    double param_period() const; // 0 when not periodic
    bool closed() const;

    SPAposition eval_position(double t) const;
    SPAvector eval_deriv(double t) const; // first derivative with respect to t
    void eval(double t, SPAposition& pos, SPAvector& first, SPAvector& second) const;
    SPAunit_vector eval_direction(double t) const;
    // The curvature vector: it points to the centre of curvature and its length is 1 / radius
    // (zero on a straight or where the curve has no tangent).
    SPAvector eval_curvature(double t) const;

    // The foot of the perpendicular from `point` to the curve (the nearest point of the curve),
    // with the unit tangent there and its parameter. A periodic curve answers the parameter in
    // the period nearest `guess`, or in (-pi, pi] of an ellipse's angle without one. The
    // parameter is exact to about 1e-12 of the curve's size.
    void point_perp(const SPAposition& point, SPAposition& foot, SPAunit_vector& tangent,
                    double& param, const double* guess = nullptr) const;
    double param(const SPAposition& point, const double* guess = nullptr) const;

    // Arc length from t0 to t1 (negative when t1 < t0).
    double length(double t0, double t1, bool approx_ok = true) const;
    // The parameter at arc length `len` from `base` (backwards for a negative length).
    double length_param(double base, double len) const;

    const kernel::CurveRep& rep() const { return *rep_; }

protected:
    explicit curve(std::unique_ptr<kernel::CurveRep> rep);

private:
    std::unique_ptr<kernel::CurveRep> rep_;
};

// A straight line through root_point() along direction(); its parameter is the distance from the
// root point.
class straight : public curve {
public:
    SPAposition root_point() const;
    SPAunit_vector direction() const;

private:
    friend struct kernel::CurveRep;
    using curve::curve;
};

// An ellipse: centre, normal, the major axis (a vector as long as the major radius) and the
// radius ratio (minor over major, up to 1). Its parameter is the angle in radians from the major
// axis, counter-clockwise about the normal.
class ellipse : public curve {
public:
    SPAposition centre() const;
    SPAunit_vector normal() const;
    SPAvector major_axis() const;
    double radius_ratio() const;

private:
    friend struct kernel::CurveRep;
    using curve::curve;
};

// Any other curve, with its B-spline form.
class intcurve : public curve {
public:
    // The curve as a B-spline, owned by the intcurve (do not delete it); it follows the curve's
    // parameter exactly where the curve is a B-spline, Bezier or conic, and approximates other
    // curves (offsets) within 1e-6.
    bs3_curve cur() const;

private:
    friend struct kernel::CurveRep;
    using curve::curve;
};
