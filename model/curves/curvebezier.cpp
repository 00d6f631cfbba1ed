// Curves as cubic Bezier pieces: exact arcs and ellipses, B-splines through their segments.

#include "model/curves/curvebezier.h"

#include "foundation/base/kvolist.h"
#include "foundation/surfaces/nurbkit.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/ellipse.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_edges_to_curves.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The circle and ellipse classes give their angles in degrees, while AffineArc turns in radians.
constexpr double kRadians = 3.141592653589793 / 180.0;

Pt3D Add(Pt3D const& a, Pt3D const& b, double s) {
    return Pt3D(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s);
}

double Distance(Pt3D const& a, Pt3D const& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The pieces of an ellipse-like arc p(t) = centre + cos t u + sin t v from t0 turning by sweep
// (radians): each piece's controls lie along p'(t) at 4/3 tan(a / 4) of it.
void AffineArc(Pt3D const& centre, Pt3D const& u, Pt3D const& v, double t0, double sweep,
               std::vector<Pt3D>& out) {
    // The 1e-9 keeps rounding from adding a piece: a quarter turn that comes out a hair over 1
    // still gives one piece, a full turn gives four and 100 degrees two of 50. A zero sweep still
    // gives one piece, of no length.
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    // A negative sweep makes step and k negative together, so the controls lie backwards along the
    // slope and the arc runs the other way. For a quarter turn k is 4/3 tan(22.5 degrees), about
    // 0.5523.
    const double step = sweep / n, k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double t) { return Add(Add(centre, u, std::cos(t)), v, std::sin(t)); };
    auto slope = [&](double t) { return Add(Add(Pt3D(0, 0, 0), u, -std::sin(t)), v, std::cos(t)); };
    out.push_back(at(t0));
    for (int i = 0; i < n; ++i) {
        // Both ends are computed from t0 by index, so rounding does not build up and a piece
        // starts exactly where the one before it ended.
        const double a = t0 + step * i, b = t0 + step * (i + 1);
        const Pt3D pa = at(a), pb = at(b);
        out.push_back(Add(pa, slope(a), k));
        out.push_back(Add(pb, slope(b), -k));
        out.push_back(pb);
    }
}

// A homogeneous Bezier segment (degree + 1 points, x, y, z weighted) evaluated at t by de
// Casteljau: the point and the derivative by t.
void Evaluate(const PT4D* q, int degree, double t, Pt3D& point, Pt3D& slope) {
    // SplinePieces turns away degrees above 30, so at most 31 points arrive here.
    PT4D r[32];
    for (int i = 0; i <= degree; ++i)
        r[i] = q[i];
    // Stops one level early, with two points left: their blend gives the point, and their
    // difference times the degree gives the derivative.
    for (int level = degree; level > 1; --level)
        for (int i = 0; i < level; ++i)
            r[i] = {r[i].x + (r[i + 1].x - r[i].x) * t, r[i].y + (r[i + 1].y - r[i].y) * t,
                    r[i].z + (r[i + 1].z - r[i].z) * t, r[i].w + (r[i + 1].w - r[i].w) * t};
    const PT4D a = {r[0].x + (r[1].x - r[0].x) * t, r[0].y + (r[1].y - r[0].y) * t,
                    r[0].z + (r[1].z - r[0].z) * t, r[0].w + (r[1].w - r[0].w) * t};
    const PT4D d = {degree * (r[1].x - r[0].x), degree * (r[1].y - r[0].y),
                    degree * (r[1].z - r[0].z), degree * (r[1].w - r[0].w)};
    point = Pt3D(a.x / a.w, a.y / a.w, a.z / a.w);
    // The quotient rule: the derivative of x / w is (x' - w' times the point) / w. With equal
    // weights w' is zero and x' / w remains.
    slope =
        Pt3D((d.x - d.w * point.x) / a.w, (d.y - d.w * point.y) / a.w, (d.z - d.w * point.z) / a.w);
}

// One cubic from t0 to t1 with the segment's ends and end slopes; split in halves while it
// strays more than tol from the segment at the samples.
void Approximate(const PT4D* q, int degree, double t0, double t1, double tol, int depth,
                 std::vector<Pt3D>& out) {
    Pt3D p0, d0, p3, d3;
    Evaluate(q, degree, t0, p0, d0);
    Evaluate(q, degree, t1, p3, d3);
    // A cubic leaves its start at three times the step to its first control, so a third of the
    // slope over this span reproduces the segment's end slopes. Neighbouring pieces evaluate the
    // same slope where they meet, which keeps the joint smooth.
    const double h = (t1 - t0) / 3;
    const Pt3D c1 = Add(p0, d0, h), c2 = Add(p3, d3, -h);
    double worst = 0;
    // Both curves are compared at the same parameter, so the measured distance is never less than
    // the true distance from the sampled cubic point to the segment.
    for (int k = 1; k < 8 && worst <= tol; ++k) {
        const double s = k / 8.0, r = 1 - s;
        const Pt3D cubic(
            r * r * r * p0.x + 3 * r * r * s * c1.x + 3 * r * s * s * c2.x + s * s * s * p3.x,
            r * r * r * p0.y + 3 * r * r * s * c1.y + 3 * r * s * s * c2.y + s * s * s * p3.y,
            r * r * r * p0.z + 3 * r * r * s * c1.z + 3 * r * s * s * c2.z + s * s * s * p3.z);
        Pt3D on, unused;
        Evaluate(q, degree, t0 + (t1 - t0) * s, on, unused);
        worst = std::max(worst, Distance(cubic, on));
    }
    // The depth limit ends the recursion for a segment that does not settle: a piece spanning
    // 1/65536 of the segment's parameter range is taken as it is.
    if (worst > tol && depth < 16) {
        const double middle = (t0 + t1) / 2;
        // The first half must go first, because out is one running chain in which a piece starts
        // at the last point written.
        Approximate(q, degree, t0, middle, tol, depth + 1, out);
        Approximate(q, degree, middle, t1, tol, depth + 1, out);
        return;
    }
    out.push_back(c1);
    out.push_back(c2);
    out.push_back(p3);
}

// The cubic pieces of one homogeneous Bezier segment; the start point is already out.
void Segment(const PT4D* q, int degree, double tol, std::vector<Pt3D>& out) {
    // Equal weights cancel in the division, so weights that are all 2 count as polynomial just as
    // weights that are all 1 do.
    bool polynomial = true;
    for (int i = 1; i <= degree; ++i)
        polynomial = polynomial && std::fabs(q[i].w - q[0].w) <= 1e-12 * std::fabs(q[0].w);
    if (polynomial && degree <= 3) {
        Pt3D p[4];
        for (int i = 0; i <= degree; ++i)
            p[i] = Pt3D(q[i].x / q[i].w, q[i].y / q[i].w, q[i].z / q[i].w);
        // Raised to degree 3, which draws the same curve.
        if (degree == 1) {
            out.push_back(Add(p[0], p[1] - p[0], 1.0 / 3));
            out.push_back(Add(p[0], p[1] - p[0], 2.0 / 3));
            out.push_back(p[1]);
        } else if (degree == 2) {
            // Each control lies two thirds of the way from its end to the middle point: (0, 0),
            // (3, 3), (6, 0) gives (2, 2) and (4, 2).
            out.push_back(Add(p[0], p[1] - p[0], 2.0 / 3));
            out.push_back(Add(p[2], p[1] - p[2], 2.0 / 3));
            out.push_back(p[2]);
        } else {
            out.push_back(p[1]);
            out.push_back(p[2]);
            out.push_back(p[3]);
        }
        return;
    }
    Approximate(q, degree, 0, 1, tol, 0, out);
}

// Nothing is written to out until the last check has passed, which is how a false return leaves it
// unchanged.
bool SplinePieces(CurveClass* curve, double tol, std::vector<Pt3D>& out) {
    short degree = 0, rational = 0;
    kvoList *points = nullptr, *weights = nullptr, *knots = nullptr;
    if (!GEI_GetBSplineInfo(curve, &degree, &rational, &points, &weights, &knots)) return false;
    // The lists are owned from here on, so the early returns below release them.
    const std::unique_ptr<kvoList> ownPoints(points), ownWeights(weights), ownKnots(knots);
    const long n = points ? points->Qty() : 0;
    // A B-spline of n points has n + degree + 1 knots: a cubic with 4 points has 8. Fewer than
    // degree + 1 points make no segment.
    if (degree < 1 || degree > 30 || n <= degree || !knots || knots->Qty() != n + degree + 1)
        return false;
    std::vector<PT4D> homogeneous(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const Pt3D p = *static_cast<Pt3D*>(points->Data(i));
        const double w =
            rational && weights && i < weights->Qty() ? *static_cast<double*>(weights->Data(i)) : 1;
        // Knot insertion needs weighted coordinates: (2, 0, 0) with weight 0.5 is stored as (1, 0,
        // 0, 0.5).
        homogeneous[size_t(i)] = {p.x * w, p.y * w, p.z * w, w};
    }
    std::vector<double> k(static_cast<size_t>(knots->Qty()));
    for (long i = 0; i < knots->Qty(); ++i)
        k[size_t(i)] = *static_cast<double*>(knots->Data(i));
    std::vector<PT4D> segments;
    if (nurbBezierSegments(degree, int(n), homogeneous.data(), k.data(), segments) != 0)
        return false;
    // Segments lie one after another, degree + 1 points each: a cubic in three segments is 12
    // points here and 1 + 9 points in out.
    const size_t each = size_t(degree) + 1;
    const PT4D& first = segments.front();
    out.push_back(Pt3D(first.x / first.w, first.y / first.w, first.z / first.w));
    for (size_t s = 0; s + each <= segments.size(); s += each)
        Segment(&segments[s], degree, tol, out);
    return true;
}

} // namespace

void CURVE_ArcPieces(Pt3D const& centre, Pt3D const& start, Pt3D const& normal, double sweep,
                     std::vector<Pt3D>& out) {
    const Pt3D u = start - centre;
    // This is u turned a quarter about the unit normal: u = (2, 0, 0) with normal (0, 0, 5) gives
    // (0, 2, 0), so the length of the normal does not matter.
    const Pt3D v = normal.normal() ^ u;
    AffineArc(centre, u, v, 0.0, sweep * kRadians, out);
}

bool CURVE_BezierPieces(CurveClass* curve, double tolerance, std::vector<Pt3D>& out) {
    if (!curve) return false;
    // Only SplinePieces uses the tolerance; circles and ellipses are built from their own formula.
    const double tol = tolerance > 0 ? tolerance : 1e-3;
    if (curve->m_flags.type == ENT_CIRCLE) {
        auto* circle = static_cast<CircleClass*>(curve);
        // The negated comparison also refuses a radius that is not a number.
        if (!(circle->Radius() > 0) || circle->Angle() == 0) return false;
        // A nearly full circle is closed exactly, so that the last point returns to the start
        // instead of leaving a sliver.
        const double sweep = std::fabs(circle->Angle()) > 359.9999 ? 360.0 : circle->Angle();
        CURVE_ArcPieces(circle->Center(), circle->StartPt(), circle->Normal(), sweep, out);
        return true;
    }
    if (curve->m_flags.type == ENT_ELLIPSE) {
        auto* ellipse = static_cast<EllipseClass*>(curve);
        // As PointAtAngle: the axes times the radii.
        const Pt3D u = Add(Pt3D(0, 0, 0), ellipse->XAxis(), ellipse->MajorRadius());
        const Pt3D v = Add(Pt3D(0, 0, 0), ellipse->YAxis(), ellipse->MinorRadius());
        if (!(u.length() > 0) || !(v.length() > 0)) return false;
        AffineArc(ellipse->Center(), u, v, ellipse->StartAngle() * kRadians,
                  ellipse->Sweep() * kRadians, out);
        return true;
    }
    return SplinePieces(curve, tol, out);
}
