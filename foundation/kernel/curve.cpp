// Curve equations on Open CASCADE curves.

#include "foundation/kernel/curve.h"

#include <cmath>
#include <limits>

#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"

namespace kernel {

namespace {

// Puts one curve interface over an Open CASCADE Geom_Curve held in a CurveRep. CurveRep::make
// picks the class from the kind of geometry, and curve::type() repeats the same tests, so the
// downcasts in straight and ellipse rely on the two agreeing. Copies and mapped copies go back
// through make, so a mapped ellipse may return as an intcurve. Evaluation passes straight to the
// geometry, while the nearest-point and arc-length methods use closed forms for the simple curves
// and numerical solvers for the rest. Only the B-spline form of an intcurve is built late and
// kept.
constexpr double kPi = 3.14159265358979323846;

// Open CASCADE marks an unbounded end with a huge finite number (2e100) rather than an IEEE
// infinity, so a straight's range would otherwise look finite to callers of param_range().
double finite_or_inf(double v) {
    if (Precision::IsPositiveInfinite(v)) return std::numeric_limits<double>::infinity();
    if (Precision::IsNegativeInfinite(v)) return -std::numeric_limits<double>::infinity();
    return v;
}

// An affine image of a curve whose parameter the map keeps: the B-spline form with its poles
// mapped (an affine map keeps weights).
Handle(Geom_Curve) general_image(const Handle(Geom_Curve) & g, const SPAtransf& t) {
    // A line is handled apart because its parameter range is unbounded and has no B-spline form to
    // take between its ends. Its origin maps as a position and its direction as a vector, and
    // gp_Dir brings the result back to unit length.
    if (g->IsKind(STANDARD_TYPE(Geom_Line))) {
        const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(g);
        const gp_Pnt o = line->Lin().Location();
        const gp_Vec d(line->Lin().Direction());
        const SPAposition o2 = to_spa(o) * t;
        const SPAvector d2 = to_spa(d) * t;
        return new Geom_Line(to_gp(o2), gp_Dir(to_gp(d2)));
    }
    // Mapping the poles maps every point of the curve, because a point is a weighted mean of poles
    // and affine maps keep such means. A circle under a non-uniform scale therefore comes back as
    // a B-spline.
    Handle(Geom_BSplineCurve) bs = to_bspline(g, g->FirstParameter(), g->LastParameter());
    for (int i = 1; i <= bs->NbPoles(); ++i)
        bs->SetPole(i, to_gp(to_spa(bs->Pole(i)) * t));
    return bs;
}

} // namespace

// The B-spline cached by intcurve::cur() belongs to the rep and dies with it; bs is null when
// cur() never built one.
CurveRep::~CurveRep() {
    delete bs;
}

// Strips trims in a loop, since the basis of a trimmed curve may be tested as trimmed again. The
// result covers the whole underlying curve and not just the trimmed piece.
Handle(Geom_Curve) basis_of(const Handle(Geom_Curve) & g) {
    Handle(Geom_Curve) c = g;
    while (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    return c;
}

// Removes the trims before testing the kind, so a trimmed circle becomes an ellipse and not an
// intcurve. The kinds tested here must stay in step with curve::type(). The caller owns the
// returned curve.
curve* CurveRep::make(const Handle(Geom_Curve) & g) {
    auto rep = std::make_unique<CurveRep>();
    rep->geom = basis_of(g);
    if (rep->geom->IsKind(STANDARD_TYPE(Geom_Line))) return new straight(std::move(rep));
    if (rep->geom->IsKind(STANDARD_TYPE(Geom_Circle)) ||
        rep->geom->IsKind(STANDARD_TYPE(Geom_Ellipse))) {
        return new ellipse(std::move(rep));
    }
    return new intcurve(std::move(rep));
}

} // namespace kernel

using kernel::to_gp;
using kernel::to_spa;

curve::curve(std::unique_ptr<kernel::CurveRep> rep) : rep_(std::move(rep)) {}
curve::~curve() = default;

int curve::type() const {
    const Handle(Geom_Curve)& g = rep_->geom;
    if (g->IsKind(STANDARD_TYPE(Geom_Line))) return straight_type;
    if (g->IsKind(STANDARD_TYPE(Geom_Circle)) || g->IsKind(STANDARD_TYPE(Geom_Ellipse))) {
        return ellipse_type;
    }
    return intcurve_type;
}

// Copies the geometry itself and not only the handle, so the new curve shares no Geom_Curve with
// this one. A cached B-spline is not carried over.
curve* curve::make_copy() const {
    return kernel::CurveRep::make(Handle(Geom_Curve)::DownCast(rep_->geom->Copy()));
}

// Similarity maps go through Transformed(), which keeps the kind of geometry; other affine maps go
// through general_image(). A transform that classify() puts in none of these kinds gives nullptr,
// which the caller must check.
curve* curve::transformed_copy(const SPAtransf& t) const {
    switch (kernel::classify(t)) {
    case kernel::TransfKind::rigid:
    case kernel::TransfKind::conformal:
        return kernel::CurveRep::make(
            Handle(Geom_Curve)::DownCast(rep_->geom->Transformed(kernel::to_gp_trsf(t))));
    case kernel::TransfKind::general:
        return kernel::CurveRep::make(kernel::general_image(rep_->geom, t));
    default:
        return nullptr;
    }
}

SPAinterval curve::param_range() const {
    return SPAinterval(kernel::finite_or_inf(rep_->geom->FirstParameter()),
                       kernel::finite_or_inf(rep_->geom->LastParameter()));
}

bool curve::periodic() const {
    return rep_->geom->IsPeriodic();
}

double curve::param_period() const {
    // Period() is defined only for periodic curves, hence the test first.
    return rep_->geom->IsPeriodic() ? rep_->geom->Period() : 0.0;
}

bool curve::closed() const {
    return rep_->geom->IsClosed();
}

SPAposition curve::eval_position(double t) const {
    return to_spa(rep_->geom->Value(t));
}

SPAvector curve::eval_deriv(double t) const {
    return to_spa(rep_->geom->DN(t, 1));
}

void curve::eval(double t, SPAposition& pos, SPAvector& first, SPAvector& second) const {
    gp_Pnt p;
    gp_Vec d1, d2;
    rep_->geom->D2(t, p, d1, d2);
    pos = to_spa(p);
    first = to_spa(d1);
    second = to_spa(d2);
}

SPAunit_vector curve::eval_direction(double t) const {
    return normalise(eval_deriv(t));
}

// For a circle of radius 2 at its angle, both derivatives have length 2 and are perpendicular, so
// s2 is 4 and the result has length 2 / 4 = 0.5, which is 1 / radius. Dividing by the squared
// speed makes the result independent of how fast the parameter runs.
SPAvector curve::eval_curvature(double t) const {
    SPAposition p;
    SPAvector d1, d2;
    eval(t, p, d1, d2);
    const double s2 = d1.len_sq();
    // With almost no speed there is no tangent to measure against, and the division would blow up,
    // so the answer is the zero vector.
    if (s2 <= 1e-300) return SPAvector();
    // The part of the second derivative across the tangent, over the squared speed.
    return (d2 - (d2 % d1) / s2 * d1) / s2;
}

// Works in stages: a line is solved by projection; other curves take the closest minimum from the
// extrema search, compare it with the ends if not periodic, polish it by Newton steps and then, if
// periodic, shift it to the wanted period. The foot and tangent are evaluated last, from the final
// parameter.
void curve::point_perp(const SPAposition& point, SPAposition& foot, SPAunit_vector& tangent,
                       double& param, const double* guess) const {
    const Handle(Geom_Curve)& g = rep_->geom;
    const gp_Pnt p = to_gp(point);
    double t = 0.0;
    if (g->IsKind(STANDARD_TYPE(Geom_Line))) {
        const gp_Lin lin = Handle(Geom_Line)::DownCast(g)->Lin();
        // The direction has unit length, so the dot product is directly the distance along the
        // line from its origin.
        t = gp_Vec(lin.Location(), p).Dot(gp_Vec(lin.Direction()));
    } else {
        const bool per = g->IsPeriodic();
        const double period = per ? g->Period() : 0.0;
        double lo = g->FirstParameter(), hi = g->LastParameter();
        if (per) {
            // The search window is one full period, centred on the guess when there is one, so the
            // whole curve is covered either way.
            lo = guess ? *guess - 0.5 * period : lo;
            hi = lo + period;
        }
        GeomAdaptor_Curve ad(g, lo, hi);
        Extrema_ExtPC ext(p, ad, lo, hi, 1e-12);
        double best = std::numeric_limits<double>::infinity();
        if (ext.IsDone()) {
            for (int i = 1; i <= ext.NbExt(); ++i) {
                if (ext.IsMin(i) && ext.SquareDistance(i) < best) {
                    best = ext.SquareDistance(i);
                    t = ext.Point(i).Parameter();
                }
            }
        }
        if (!per) {
            // The nearest point may be an end, which is no extremum.
            for (double e : {lo, hi}) {
                const double d = p.SquareDistance(g->Value(e));
                if (d < best) {
                    best = d;
                    t = e;
                }
            }
        } else if (!(best < std::numeric_limits<double>::infinity())) {
            t = lo; // no extremum found: start from the guess's period
        }
        // Newton on (C - p) . C' = 0 to the last bits.
        for (int it = 0; it < 8; ++it) {
            gp_Pnt c;
            gp_Vec d1, d2;
            g->D2(t, c, d1, d2);
            const gp_Vec r(p, c);
            const double f = r.Dot(d1);
            // This is the derivative of f, the squared speed plus (C - p) . C''. It is positive
            // near a minimum of the distance. For a point at the centre of a circle the two terms
            // cancel, as every point is equally near, and the iteration stops.
            const double df = d1.SquareMagnitude() + r.Dot(d2);
            if (df <= 0.0) break;
            double next = t - f / df;
            if (!per) next = std::fmin(std::fmax(next, lo), hi);
            // A step that would move the foot further from the point is refused, so polishing
            // cannot worsen the start value.
            if (p.SquareDistance(g->Value(next)) > p.SquareDistance(c)) break;
            const double step = std::fabs(next - t);
            t = next;
            if (step <= 1e-15 * (1.0 + std::fabs(t))) break;
        }
        if (per) {
            const double centre =
                guess ? *guess : (type() == ellipse_type ? 0.0 : lo + 0.5 * period);
            // Takes off whole periods to land nearest the centre. For an ellipse without a guess,
            // t = 3 pi / 2 gives round(0.75) = 1 and becomes -pi / 2.
            const double k = std::round((t - centre) / period);
            t -= k * period;
            // Rounding sends t = pi to -pi, the excluded end of (-pi, pi]; this brings it back to
            // pi.
            if (!guess && type() == ellipse_type && t <= -kernel::kPi) t += period;
        }
    }
    gp_Pnt c;
    gp_Vec d1;
    g->D1(t, c, d1);
    foot = to_spa(c);
    tangent = normalise(to_spa(d1));
    param = t;
}

double curve::param(const SPAposition& point, const double* guess) const {
    SPAposition foot;
    SPAunit_vector tangent;
    double t = 0.0;
    point_perp(point, foot, tangent, t, guess);
    return t;
}

// The line and circle forms get their sign from t1 - t0, whereas the integration runs from the
// lower to the higher parameter and has the sign put back. approx_ok only loosens the tolerance of
// that integration.
double curve::length(double t0, double t1, bool approx_ok) const {
    if (t0 == t1) return 0.0;
    const Handle(Geom_Curve)& g = rep_->geom;
    if (g->IsKind(STANDARD_TYPE(Geom_Line))) return t1 - t0;
    if (g->IsKind(STANDARD_TYPE(Geom_Circle))) {
        return Handle(Geom_Circle)::DownCast(g)->Radius() * (t1 - t0);
    }
    const double sign = t1 < t0 ? -1.0 : 1.0;
    const double a = std::fmin(t0, t1), b = std::fmax(t0, t1);
    GeomAdaptor_Curve ad(g);
    return sign * GCPnts_AbscissaPoint::Length(ad, a, b, approx_ok ? 1e-9 : 1e-12);
}

// Inverse of length(): on a circle of radius 2, a length of pi advances the angle by pi / 2. On a
// non-periodic curve a length beyond the end stops at the end, while a periodic curve may run on
// past its period.
double curve::length_param(double base, double len) const {
    if (len == 0.0) return base;
    const Handle(Geom_Curve)& g = rep_->geom;
    if (g->IsKind(STANDARD_TYPE(Geom_Line))) return base + len;
    if (g->IsKind(STANDARD_TYPE(Geom_Circle))) {
        return base + len / Handle(Geom_Circle)::DownCast(g)->Radius();
    }
    if (!g->IsPeriodic()) {
        // Not past the ends of the curve.
        const double end = len > 0.0 ? g->LastParameter() : g->FirstParameter();
        const double room = length(base, end);
        if (std::fabs(len) >= std::fabs(room)) return end;
    }
    GeomAdaptor_Curve ad(g);
    GCPnts_AbscissaPoint ap(1e-12, ad, len, base);
    // Failure is raised and not returned, so callers need an error bracket around this call.
    if (!ap.IsDone()) throw Standard_Failure("arc length");
    return ap.Parameter();
}

SPAposition straight::root_point() const {
    return to_spa(Handle(Geom_Line)::DownCast(rep().geom)->Lin().Location());
}

SPAunit_vector straight::direction() const {
    const gp_Dir d = Handle(Geom_Line)::DownCast(rep().geom)->Lin().Direction();
    return SPAunit_vector(d.X(), d.Y(), d.Z());
}

namespace {

// Lets the ellipse methods treat a circle as an ellipse with equal radii. It returns the local
// axes, whose X direction is the major axis and whose main direction is the normal.
gp_Ax2 conic_axes(const Handle(Geom_Curve) & g, double& major, double& minor) {
    if (g->IsKind(STANDARD_TYPE(Geom_Circle))) {
        const gp_Circ c = Handle(Geom_Circle)::DownCast(g)->Circ();
        major = minor = c.Radius();
        return c.Position();
    }
    const gp_Elips e = Handle(Geom_Ellipse)::DownCast(g)->Elips();
    major = e.MajorRadius();
    minor = e.MinorRadius();
    return e.Position();
}

} // namespace

SPAposition ellipse::centre() const {
    double a = 0, b = 0;
    return to_spa(conic_axes(rep().geom, a, b).Location());
}

SPAunit_vector ellipse::normal() const {
    double a = 0, b = 0;
    const gp_Dir d = conic_axes(rep().geom, a, b).Direction();
    return SPAunit_vector(d.X(), d.Y(), d.Z());
}

SPAvector ellipse::major_axis() const {
    double a = 0, b = 0;
    const gp_Ax2 ax = conic_axes(rep().geom, a, b);
    return to_spa(gp_Vec(ax.XDirection()) * a);
}

double ellipse::radius_ratio() const {
    double a = 0, b = 0;
    conic_axes(rep().geom, a, b);
    // The test avoids dividing by zero for a circle of radius zero, which counts as round.
    return a > 0.0 ? b / a : 1.0;
}

// Builds the B-spline on first call and returns the same pointer afterwards, so it is valid only
// as long as this intcurve. A failed conversion gives nullptr and leaves the cache empty, so the
// next call tries again.
bs3_curve intcurve::cur() const {
    const kernel::CurveRep& r = rep();
    if (!r.bs) {
        try {
            const Handle(Geom_Curve)& g = r.geom;
            r.bs =
                new bs3_curve_def(kernel::to_bspline(g, g->FirstParameter(), g->LastParameter()));
        } catch (const Standard_Failure&) {
            return nullptr;
        }
    }
    return r.bs;
}
