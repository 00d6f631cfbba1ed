// Edges from curve data, copies of edges, and whole-edge questions.

#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/edge_shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <Approx_CurvilinearParameter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <gce_MakeCirc.hxx>
#include <gp.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// Turns points, directions, angles, poles and ready-made curves into free edges, and copies,
// converts and measures edges that exist. The shape builders in kernel check their arguments,
// choose a Geom curve and an interval on it, and end in edge_on; the api calls run them, or code
// of their own, through made_edge. ellipse_point and bspline_ctrlpts_curve evaluate or build the
// same geometry without an entity, answering false or null on failure. Questions about an edge
// collect their answers in locals and copy them out only when the outcome is ok.
constexpr double kTwoPi = 6.28318530717958647692;

bool finite(const SPAposition& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}
bool finite(const SPAvector& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

void require_point(const SPAposition& p) {
    if (!finite(p)) fail(BAD_ARGUMENT, "a position is not a number");
}

// A gp_Vec and not a gp_Dir, because gp_Dir raises on zero length, while the callers want to see a
// zero direction and treat it as an error or as "not given".
gp_Vec vec_of(const SPAunit_vector& u) {
    return gp_Vec(u.x(), u.y(), u.z());
}

// A new edge from a make-edge result, answered only on success.
outcome made_edge(const char* name, EDGE*& edge, const std::function<EDGE*()>& make) {
    EDGE* made = nullptr;
    const outcome r = run_api(name, [&] { made = make(); });
    if (r.ok()) edge = made;
    return r;
}

// The whole of a closed, non-periodic B-spline from t round to t.
Handle(Geom_BSplineCurve) round_from(const Handle(Geom_Curve) & g, double t0, double t1) {
    // The piece from t0 to the end of the curve is joined at the seam to the piece from its
    // beginning to t1. On a domain of [0, 10] with t0 = 7 and t1 = 3 these are [7, 10] and [0, 3].
    // The caller must rule out t0 at the end and t1 at the beginning, where one piece would have
    // no length.
    const double a = g->FirstParameter(), b = g->LastParameter();
    Handle(Geom_BSplineCurve) head = to_bspline(g, t0, b);
    Handle(Geom_BSplineCurve) tail = to_bspline(g, a, t1);
    bs3_curve_def h(head), t(tail);
    bs3_curve joined = bs3_curve_connect(&h, &t, 10.0 * SPAresabs);
    if (!joined) fail(ALGORITHM_FAILED, "the curve does not close");
    // The handle shares ownership of the geometry, so the curve outlives the deleted wrapper.
    Handle(Geom_BSplineCurve) out = joined->geom;
    delete joined;
    return out;
}

} // namespace

namespace kernel {

// The last step of the shape builders here. On a periodic curve the edge maker may shift the
// interval by whole periods, so the edge's parameters can differ from first and last by a turn.
TopoDS_Edge edge_on(const Handle(Geom_Curve) & g, double first, double last) {
    if (g.IsNull()) fail(ALGORITHM_FAILED, "no curve");
    BRepBuilderAPI_MakeEdge mk(g, first, last);
    if (!mk.IsDone()) fail(ALGORITHM_FAILED, "the curve gives no edge");
    return mk.Edge();
}

TopoDS_Edge line_edge(const SPAposition& start, const SPAposition& end) {
    require_point(start);
    require_point(end);
    // The length is tested before the direction is made, since gp_Dir raises on a zero vector. It
    // also serves as the end parameter, because a Geom_Line is parametrised by distance: from
    // (0,0,0) to (3,4,0) the edge runs from 0 to 5.
    const double len = distance_to_point(start, end);
    if (len <= SPAresabs) fail(BAD_ARGUMENT, "the ends of the line coincide");
    return edge_on(new Geom_Line(to_gp(start), gp_Dir(to_gp(end - start))), 0.0, len);
}

namespace {

// What ellipse_edge checks and makes of its arguments before it makes the edge.
struct EllipseSetup {
    gp_Ax2 ax;
    double major = 0.0;
    double minor = 0.0;
    bool circle = false;
    double start = 0.0;
    double end = 0.0;
};

// Shared by ellipse_edge and ellipse_point, so that both accept the same input and use the same
// axes and interval. The length of major_axis is the major radius, and its direction is where
// angle zero lies.
EllipseSetup ellipse_setup(const SPAposition& centre, const SPAunit_vector& normal,
                           const SPAvector& major_axis, double radius_ratio, double start,
                           double end) {
    require_point(centre);
    const gp_Vec n = vec_of(normal);
    gp_Vec a = to_gp(major_axis);
    if (!finite(major_axis) || !std::isfinite(radius_ratio) || !std::isfinite(start) ||
        !std::isfinite(end)) {
        fail(BAD_ARGUMENT, "not a number");
    }
    // A unit vector has length one or, when never set, zero; half way separates the two without
    // being upset by rounding.
    if (n.Magnitude() < 0.5) fail(BAD_ARGUMENT, "no normal");
    const double r = a.Magnitude();
    if (r <= SPAresabs) fail(BAD_ARGUMENT, "the major radius is zero");
    if (std::fabs(a.Dot(n)) > 1e-6 * r) {
        fail(BAD_ARGUMENT, "the major axis is not perpendicular to the normal");
    }
    // Takes off the small tilt the test above lets through. The radius r was measured before this,
    // so it stays the length the caller gave.
    a -= a.Dot(n) * n;
    // The small allowance above 1 takes in ratios that rounding has pushed over. Those count as
    // circles below, so Geom_Ellipse never gets a minor radius larger than the major one, which it
    // would refuse.
    if (!(radius_ratio > 0.0) || radius_ratio > 1.0 + 1e-12) {
        fail(BAD_ARGUMENT, "the radius ratio must lie in (0, 1]");
    }
    if (radius_ratio * r <= SPAresabs) fail(BAD_ARGUMENT, "the minor radius is zero");
    EllipseSetup s;
    s.ax = gp_Ax2(to_gp(centre), gp_Dir(n), gp_Dir(a));
    s.major = r;
    s.minor = radius_ratio * r;
    s.circle = radius_ratio >= 1.0 - 1e-12;
    // Moves the end past the start by whole turns. From 3pi/2 to pi/2 the quotient is 0.5, rounded
    // up to 1, and the end becomes 5pi/2. With equal angles the tiny addend lifts the quotient
    // above zero, so the result is a full turn and not an empty arc. The next line catches an end
    // that rounding still leaves at or before the start.
    if (end <= start) end += kTwoPi * std::ceil((start - end) / kTwoPi + 1e-15);
    if (end <= start) end += kTwoPi;
    // More than one turn is cut to exactly one: 0 to 7 becomes 0 to 2pi.
    if (end - start > kTwoPi) end = start + kTwoPi;
    s.start = start;
    s.end = end;
    return s;
}

// The point and first derivative at fraction t of the interval the edge maker gives c.
void point_on(const Geom_Curve& c, double first, double last, double t, SPAposition& pos,
              SPAvector& deriv) {
    // The edge maker moves a periodic curve's interval into its period the same way.
    ElCLib::AdjustPeriodic(c.FirstParameter(), c.LastParameter(), Precision::PConfusion(), first,
                           last);
    // first and last are the function's own copies, so the shift into the period stays local. The
    // derivative is taken with respect to the angle u; for the rate of change in t it has to be
    // multiplied by last - first.
    const double u = first + (last - first) * t;
    pos = to_spa(c.Value(u));
    deriv = to_spa(c.DN(u, 1));
}

} // namespace

TopoDS_Edge ellipse_edge(const SPAposition& centre, const SPAunit_vector& normal,
                         const SPAvector& major_axis, double radius_ratio, double start,
                         double end) {
    const EllipseSetup s = ellipse_setup(centre, normal, major_axis, radius_ratio, start, end);
    Handle(Geom_Curve) g;
    if (s.circle) {
        g = new Geom_Circle(s.ax, s.major);
    } else {
        g = new Geom_Ellipse(s.ax, s.major, s.minor);
    }
    return edge_on(g, s.start, s.end);
}

TopoDS_Edge arc_3pt_edge(const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                         bool full) {
    require_point(p1);
    require_point(p2);
    require_point(p3);
    const gp_Pnt a = to_gp(p1), b = to_gp(p2), c = to_gp(p3);
    const double tol = SPAresabs;
    if (a.Distance(b) <= tol || b.Distance(c) <= tol || a.Distance(c) <= tol) {
        fail(BAD_ARGUMENT, "two of the points coincide");
    }
    // The normal follows the turn from p1 over p2 to p3, so the parameter grows in that order and
    // the arc from p1 to p3 passes through p2. For (1,0), (0,1), (-1,0) it points along +z; with
    // (0,-1) in the middle it points along -z and the arc takes the lower half.
    const gp_Vec n = gp_Vec(a, b).Crossed(gp_Vec(a, c));
    // The cross product divided by the longer side is the distance of the nearer point from the
    // line through p1 and the farther one, so this compares a length with a length.
    if (n.Magnitude() <= tol * std::fmax(a.Distance(b), a.Distance(c))) {
        fail(BAD_ARGUMENT, "the points are collinear");
    }
    gce_MakeCirc mk(a, b, c);
    if (!mk.IsDone()) fail(ALGORITHM_FAILED, "no circle through the points");
    const gp_Pnt centre = mk.Value().Location();
    const double r = mk.Value().Radius();
    // The circle gets a frame of its own with the x axis through p1, which puts p1 at parameter
    // zero. Only the centre and radius are taken from the circle maker.
    const gp_Ax2 ax(centre, gp_Dir(n), gp_Dir(gp_Vec(centre, a)));
    Handle(Geom_Circle) circle = new Geom_Circle(ax, r);
    if (full) return edge_on(circle, 0.0, kTwoPi);
    // The parameter comes back within one turn from zero. Should p3 round to zero itself, the arc
    // is nearly the whole circle, so its end is 2pi.
    const double end = ElCLib::Parameter(circle->Circ(), c);
    return edge_on(circle, 0.0, end > 0.0 ? end : kTwoPi);
}

// Makes a rational quadratic with its middle pole where the two end tangents meet. Both tangents
// must point towards that apex, so end_tangent runs against the direction of travel: from (0,0)
// with tangent (1,0) to (1,1) the end tangent is (0,-1), the apex is (1,0), and a and b below are
// both 1.
TopoDS_Edge conic_edge(const SPAposition& start, const SPAunit_vector& start_tangent,
                       const SPAposition& end, const SPAunit_vector& end_tangent, double rho) {
    require_point(start);
    require_point(end);
    // Written as a negation so that a rho that is not a number fails too.
    if (!(rho > 0.0 && rho < 1.0)) fail(BAD_ARGUMENT, "rho must lie in (0, 1)");
    const gp_Pnt p0 = to_gp(start), p1 = to_gp(end);
    const gp_Vec t0 = vec_of(start_tangent), t1 = vec_of(end_tangent);
    if (t0.Magnitude() < 0.5 || t1.Magnitude() < 0.5) fail(BAD_ARGUMENT, "no tangent");
    const double chord = p0.Distance(p1);
    if (chord <= SPAresabs) fail(BAD_ARGUMENT, "the ends coincide");
    // The apex: where p0 + a t0 meets p1 + b t1.
    const gp_Vec w(p1, p0);
    const double tt = t0.Dot(t1);
    // The squared sine of the angle between the unit tangents. It is the divisor for a and b, so
    // parallel tangents must be refused before the division.
    const double den = 1.0 - tt * tt;
    if (den <= 1e-12) fail(BAD_ARGUMENT, "the end tangents are parallel");
    const double a = (tt * t1.Dot(w) - t0.Dot(w)) / den;
    const double b = (t1.Dot(w) - tt * t0.Dot(w)) / den;
    // In space the two tangent lines may pass without meeting, so a and b give their closest
    // points. The gap between these decides whether there is an apex at all, with a tolerance that
    // grows with the chord; the pole is then set midway between them.
    const gp_Pnt s0 = p0.Translated(a * t0), s1 = p1.Translated(b * t1);
    if (s0.Distance(s1) > SPAresabs * std::fmax(1.0, chord)) {
        fail(BAD_ARGUMENT, "the end tangents do not meet");
    }
    if (a <= SPAresabs || b <= SPAresabs) {
        fail(BAD_ARGUMENT, "the end tangents do not point towards their meeting point");
    }
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = p0;
    poles(2) = gp_Pnt(0.5 * (s0.XYZ() + s1.XYZ()));
    poles(3) = p1;
    TColStd_Array1OfReal weights(1, 3);
    weights(1) = weights(3) = 1.0;
    // With end weights of 1 this puts the curve's middle point at the fraction rho of the way from
    // the chord's midpoint to the apex. A rho of 0.5 gives weight 1, a parabola; a smaller rho
    // gives an ellipse arc and a larger one a hyperbola.
    weights(2) = rho / (1.0 - rho);
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots(1) = 0.0;
    knots(2) = 1.0;
    mults(1) = mults(2) = 3;
    return edge_on(new Geom_BSplineCurve(poles, weights, knots, mults, 2), 0.0, 1.0);
}

} // namespace kernel

outcome api_mk_ed_line(const SPAposition& start, const SPAposition& end, EDGE*& edge) {
    return made_edge("api_mk_ed_line", edge, [&] { return make_free_edge(line_edge(start, end)); });
}

outcome api_mk_ed_ellipse(const SPAposition& centre, const SPAunit_vector& normal,
                          const SPAvector& major_axis, double radius_ratio, double start,
                          double end, EDGE*& edge) {
    return made_edge("api_mk_ed_ellipse", edge, [&] {
        return make_free_edge(ellipse_edge(centre, normal, major_axis, radius_ratio, start, end));
    });
}

// A quick way to a point of the arc that ellipse_edge would make. t is a fraction of the arc, not
// an angle: on an arc from 0 to pi, t = 0.5 is the point at pi/2. Use pos and deriv only when the
// answer is true.
bool ellipse_point(const SPAposition& centre, const SPAunit_vector& normal,
                   const SPAvector& major_axis, double radius_ratio, double start, double end,
                   double t, SPAposition& pos, SPAvector& deriv) {
    if (!modeller_started() || !std::isfinite(t)) return false;
    // No entity is made, so no error bracket: a failure only sends the caller to the edge.
    try {
        const EllipseSetup s =
            kernel::ellipse_setup(centre, normal, major_axis, radius_ratio, start, end);
        if (s.circle) {
            const Geom_Circle c(s.ax, s.major);
            kernel::point_on(c, s.start, s.end, t, pos, deriv);
        } else {
            const Geom_Ellipse c(s.ax, s.major, s.minor);
            kernel::point_on(c, s.start, s.end, t, pos, deriv);
        }
        return true;
    } catch (...) {
        return false;
    }
}

outcome api_curve_arc_3pt(const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                          bool full, EDGE*& arc) {
    return made_edge("api_curve_arc_3pt", arc,
                     [&] { return make_free_edge(arc_3pt_edge(p1, p2, p3, full)); });
}

outcome api_mk_ed_conic(const SPAposition& start, const SPAunit_vector& start_tangent,
                        const SPAposition& end, const SPAunit_vector& end_tangent, double rho,
                        EDGE*& edge) {
    return made_edge("api_mk_ed_conic", edge, [&] {
        return make_free_edge(conic_edge(start, start_tangent, end, end_tangent, rho));
    });
}

outcome api_mk_ed_cubic(int count, const SPAposition* points, const SPAunit_vector& start_dir,
                        const SPAunit_vector& end_dir, double /*fit_tol*/, EDGE*& edge) {
    return made_edge("api_mk_ed_cubic", edge, [&] {
        if (!points) fail(NULL_ARGUMENT, "no points");
        if (count < 2) fail(BAD_ARGUMENT, "a cubic needs two points");
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, count);
        for (int i = 0; i < count; ++i) {
            require_point(points[i]);
            // Neighbours at the same place would get the same interpolation parameter. Points that
            // are not neighbours may coincide, so the first can be repeated as the last to close
            // the curve.
            if (i > 0 && distance_to_point(points[i - 1], points[i]) <= SPAresabs) {
                fail(BAD_ARGUMENT, "two consecutive points coincide");
            }
            pts->SetValue(i + 1, to_gp(points[i]));
        }
        GeomAPI_Interpolate interp(pts, Standard_False, SPAresabs);
        const gp_Vec d0 = vec_of(start_dir), d1 = vec_of(end_dir);
        // A zero direction leaves that end free. The flag array tells the interpolator which
        // tangents count; the zero vectors at the other points are only fillers.
        const bool has0 = d0.Magnitude() > 0.5, has1 = d1.Magnitude() > 0.5;
        if (has0 || has1) {
            TColgp_Array1OfVec tangents(1, count);
            Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, count);
            for (int i = 1; i <= count; ++i) {
                tangents(i) = gp_Vec(0, 0, 0);
                flags->SetValue(i, Standard_False);
            }
            if (has0) {
                tangents(1) = d0;
                flags->SetValue(1, Standard_True);
            }
            if (has1) {
                tangents(count) = d1;
                flags->SetValue(count, Standard_True);
            }
            // Unit tangents taken as they are: with chord-length parameters that is the
            // curve's own speed. Rescaled by the interpolator, an end beside a long last span
            // came out several times faster than the rest and the curve looped back before it.
            interp.Load(tangents, flags, Standard_False);
        }
        interp.Perform();
        require_done(interp, "interpolating cubic");
        const Handle(Geom_BSplineCurve) bs = interp.Curve();
        return make_free_edge(bs, bs->FirstParameter(), bs->LastParameter());
    });
}

outcome api_curve_bezier(const SPAposition& p0, const SPAposition& p1, const SPAposition& p2,
                         const SPAposition& p3, EDGE*& edge) {
    return made_edge("api_curve_bezier", edge, [&] {
        const SPAposition* ps[4] = {&p0, &p1, &p2, &p3};
        TColgp_Array1OfPnt poles(1, 4);
        for (int i = 0; i < 4; ++i) {
            require_point(*ps[i]);
            poles(i + 1) = to_gp(*ps[i]);
        }
        // Only four points in one place are refused. Equal ends are allowed as long as an inner
        // control point lies elsewhere, which gives a closed loop.
        if (distance_to_point(p0, p3) <= SPAresabs && distance_to_point(p0, p1) <= SPAresabs &&
            distance_to_point(p0, p2) <= SPAresabs) {
            fail(BAD_ARGUMENT, "the control points coincide");
        }
        const Handle(Geom_BSplineCurve) bs =
            GeomConvert::CurveToBSplineCurve(new Geom_BezierCurve(poles));
        return make_free_edge(bs, 0.0, 1.0);
    });
}

// Builds the same B-spline as api_mk_ed_int_ctrlpts but returns a bare curve, which the caller
// owns, with the parameter interval an edge of it would have. On null, range is left as it was.
curve* bspline_ctrlpts_curve(int degree, bool rational, bool closed, bool periodic, int num_ctrlpts,
                             const SPAposition* ctrlpts, const double* weights, double point_tol,
                             int num_knots, const double* knots, double knot_tol,
                             SPAinterval& range) {
    if (periodic || !modeller_started()) return nullptr;
    // No entity is made, so no error bracket: a failure only sends the caller to the edge.
    try {
        const Handle(Geom_BSplineCurve) bs =
            make_bspline(degree, rational, closed, num_ctrlpts, ctrlpts, weights, point_tol,
                         num_knots, knots, knot_tol);
        double first = bs->FirstParameter(), last = bs->LastParameter();
        // The interval the edge maker gives the edge of the whole curve, and what it refuses.
        if (bs->IsPeriodic()) {
            ElCLib::AdjustPeriodic(first, last, Precision::PConfusion(), first, last);
        } else if (last - first <= gp::Resolution()) {
            return nullptr;
        }
        // Held by the smart pointer until nothing more can throw, then released to the caller.
        std::unique_ptr<curve> made(CurveRep::make(bs));
        range = SPAinterval(first, last);
        return made.release();
    } catch (...) {
        return nullptr;
    }
}

outcome api_mk_ed_int_ctrlpts(int degree, bool rational, bool closed, bool periodic,
                              int num_ctrlpts, const SPAposition* ctrlpts, const double* weights,
                              double point_tol, int num_knots, const double* knots, double knot_tol,
                              EDGE*& edge) {
    return made_edge("api_mk_ed_int_ctrlpts", edge, [&] {
        if (periodic) fail(NOT_SUPPORTED, "periodic B-splines");
        const Handle(Geom_BSplineCurve) bs =
            make_bspline(degree, rational, closed, num_ctrlpts, ctrlpts, weights, point_tol,
                         num_knots, knots, knot_tol);
        return make_free_edge(bs, bs->FirstParameter(), bs->LastParameter());
    });
}

outcome api_mk_ed_bs3_curve(bs3_curve bs, EDGE*& edge) {
    return made_edge("api_mk_ed_bs3_curve", edge, [&] {
        if (!bs || bs->geom.IsNull()) fail(NULL_ARGUMENT, "no B-spline");
        // A deep copy, so that the edge does not share geometry with the caller's spline and later
        // changes to one do not reach the other.
        const Handle(Geom_BSplineCurve) g = Handle(Geom_BSplineCurve)::DownCast(bs->geom->Copy());
        return make_free_edge(g, g->FirstParameter(), g->LastParameter());
    });
}

// The two positions only serve to find parameters: the edge runs in the curve's own direction from
// the first to the second. Equal positions mean once round a periodic or closed curve and are an
// error on an open one.
outcome api_make_edge_from_curve(const curve& geometry, const SPAposition& start,
                                 const SPAposition& end, EDGE*& edge) {
    return made_edge("api_make_edge_from_curve", edge, [&] {
        require_point(start);
        require_point(end);
        const Handle(Geom_Curve) g = geom_of(geometry);
        double t0 = geometry.param(start);
        const bool same = distance_to_point(start, end) <= SPAresabs;
        if (g->IsPeriodic()) {
            const double period = g->Period();
            if (same) return make_free_edge(g, t0, t0 + period);
            double t1 = geometry.param(end, &t0);
            // Whole periods bring t1 into the turn that follows t0. On a circle with t0 = 3pi/2
            // and an end at pi/2, t1 becomes 5pi/2, so the edge crosses parameter zero without
            // being split.
            while (t1 <= t0 + Precision::PConfusion())
                t1 += period;
            while (t1 > t0 + period)
                t1 -= period;
            return make_free_edge(g, t0, t1);
        }
        if (g->IsClosed()) {
            const double a = g->FirstParameter(), b = g->LastParameter();
            // Scaled with the domain, so that the seam is recognised on curves with long parameter
            // ranges as well; never less than PConfusion.
            const double eps = Precision::PConfusion() * std::fmax(1.0, b - a);
            if (same) {
                if (t0 <= a + eps || t0 >= b - eps) return make_free_edge(g, a, b);
                const Handle(Geom_BSplineCurve) whole = round_from(g, t0, t0);
                return make_free_edge(whole, whole->FirstParameter(), whole->LastParameter());
            }
            double t1 = geometry.param(end);
            // The seam point has two parameters, and the one found may be the wrong one for its
            // role. A start there belongs at the beginning and an end there at the end: on [0,
            // 10], 10 to 4 becomes 0 to 4, and 6 to 0 becomes 6 to 10. Only then does t1 < t0 mean
            // that the edge really crosses the seam and must be joined from two pieces.
            if (t0 >= b - eps) t0 = a;
            if (t1 <= a + eps) t1 = b;
            if (t1 < t0) {
                const Handle(Geom_BSplineCurve) across = round_from(g, t0, t1);
                return make_free_edge(across, across->FirstParameter(), across->LastParameter());
            }
            if (t1 - t0 <= eps) fail(BAD_ARGUMENT, "the ends coincide");
            return make_free_edge(g, t0, t1);
        }
        const double t1 = geometry.param(end);
        // An open curve is not turned round: when the end comes before the start, the call fails.
        if (t1 - t0 <= Precision::PConfusion() * std::fmax(1.0, std::fabs(t1) + std::fabs(t0))) {
            fail(BAD_ARGUMENT, "the end does not lie after the start");
        }
        return make_free_edge(g, t0, t1);
    });
}

outcome api_edge(EDGE* edge, EDGE*& copy) {
    return made_edge("api_edge", copy, [&] {
        require_edge(edge);
        const TopoDS_Edge from = model_edge(edge);
        ShapeHistory history;
        // The copy fills the history that make_free_edge is then given together with the source
        // edge, so it has to come first.
        const TopoDS_Shape made = body_space_copy(from, EntityAccess::rep(edge), &history);
        return make_free_edge(TopoDS::Edge(made), &history,
                              {Source{EntityAccess::rep(edge), Role::kept}});
    });
}

outcome api_edge_to_spline(EDGE* edge, EDGE*& copy) {
    return made_edge("api_edge_to_spline", copy, [&] {
        require_edge(edge);
        double f = 0, l = 0;
        const Handle(Geom_Curve) g = edge_curve(body_edge(edge), f, l);
        if (g.IsNull()) fail(WRONG_ENTITY_TYPE, "the edge has no curve", edge);
        const Handle(Geom_BSplineCurve) bs = to_bspline(g, f, l);
        // The interval is read from the spline and not taken from f and l, so nothing depends on
        // the conversion keeping the parameters.
        BRepBuilderAPI_MakeEdge mk(bs, bs->FirstParameter(), bs->LastParameter());
        if (!mk.IsDone()) fail(ALGORITHM_FAILED, "spline edge");
        return free_edge_from(edge, mk.Edge());
    });
}

outcome api_get_ellipse_parameters(EDGE* edge, SPAposition& centre, SPAunit_vector& normal,
                                   SPAvector& major_axis, double& radius_ratio, double& start_angle,
                                   double& end_angle) {
    SPAposition c;
    SPAunit_vector n;
    SPAvector a;
    double ratio = 1, s = 0, e = 0;
    const outcome r = run_api("api_get_ellipse_parameters", [&] {
        require_edge(edge);
        const curve* g = edge->geometry();
        // The type is checked before the cast below, which does no check of its own.
        if (!g || g->type() != ellipse_type) fail(WRONG_ENTITY_TYPE, "not an ellipse", edge);
        const auto& el = static_cast<const ellipse&>(*g);
        c = el.centre();
        n = el.normal();
        a = el.major_axis();
        ratio = el.radius_ratio();
        s = edge->start_param();
        e = edge->end_param();
    });
    if (r.ok()) {
        centre = c;
        normal = n;
        major_axis = a;
        radius_ratio = ratio;
        start_angle = s;
        end_angle = e;
    }
    return r;
}

// Gives an edge whose parameter is the distance travelled from its start, running from 0 to its
// length. Straights are exact; other curves are approximated within tol.
outcome api_edge_arclength_param(EDGE* edge, bool /*approx_ok*/, double tol, EDGE*& new_edge) {
    return made_edge("api_edge_arclength_param", new_edge, [&] {
        require_edge(edge);
        if (!(tol > 0.0)) fail(BAD_ARGUMENT, "the tolerance must be positive");
        double f = 0, l = 0;
        const Handle(Geom_Curve) g = edge_curve(body_edge(edge), f, l);
        if (g.IsNull()) fail(WRONG_ENTITY_TYPE, "the edge has no curve", edge);
        Handle(Geom_Curve) out;
        double last = 0.0;
        if (g->IsKind(STANDARD_TYPE(Geom_Line))) {
            const gp_Pnt p0 = g->Value(f), p1 = g->Value(l);
            // A line already has unit speed, so only its origin moves to the edge's start: an edge
            // from 5 to 8 becomes one from 0 to 3.
            out = new Geom_Line(p0, gp_Dir(gp_Vec(p0, p1)));
            last = p0.Distance(p1);
        } else {
            Handle(GeomAdaptor_Curve) ad = new GeomAdaptor_Curve(g, f, l);
            Approx_CurvilinearParameter approx(ad, tol, GeomAbs_C2, 14, 1000);
            if (!approx.IsDone() || !approx.HasResult()) {
                fail(ALGORITHM_FAILED, "no arc-length form within the tolerance");
            }
            const Handle(Geom_BSplineCurve) bs = approx.Curve3d();
            // Both handles refer to one object, so the changes made to bs below also reach out.
            out = bs;
            // The approximation runs over [0, 1]: stretch it to [0, length], ends exact.
            bs->SetPole(1, g->Value(f));
            bs->SetPole(bs->NbPoles(), g->Value(l));
            // Measured on the original curve, not on the approximation.
            last = GCPnts_AbscissaPoint::Length(*ad, f, l, 1e-9);
            const double a = bs->FirstParameter(), scale = last / (bs->LastParameter() - a);
            TColStd_Array1OfReal knots(1, bs->NbKnots());
            bs->Knots(knots);
            // A linear change of the knots alters the speed but not the shape, so the poles can
            // stay. With a length of 50, knots 0, 0.5 and 1 become 0, 25 and 50.
            for (int i = knots.Lower(); i <= knots.Upper(); ++i)
                knots(i) = (knots(i) - a) * scale;
            bs->SetKnots(knots);
        }
        BRepBuilderAPI_MakeEdge mk(out, 0.0, last);
        if (!mk.IsDone()) fail(ALGORITHM_FAILED, "arc-length edge");
        return free_edge_from(edge, mk.Edge());
    });
}

// Tells how far the edge's parameter is from arc length: the greatest speed over the least, minus
// one. Constant speed gives 0, whatever that speed is, and speeds between 2 and 3 give 0.5. It
// rests on 129 evenly spaced samples, so a narrow peak between two of them is not seen.
outcome api_edge_arclength_metric(EDGE* edge, double& metric) {
    double out = 0.0;
    const outcome r = run_api("api_edge_arclength_metric", [&] {
        require_edge(edge);
        const curve* g = edge->geometry();
        if (!g) fail(WRONG_ENTITY_TYPE, "the edge has no curve", edge);
        const double s = edge->start_param(), e = edge->end_param();
        double lo = 0.0, hi = 0.0;
        constexpr int kSamples = 128;
        for (int i = 0; i <= kSamples; ++i) {
            const double speed = g->eval_deriv(s + (e - s) * i / kSamples).len();
            lo = i == 0 ? speed : std::fmin(lo, speed);
            hi = std::fmax(hi, speed);
        }
        // A sample with zero speed would divide by zero; the huge value stands for a parameter
        // with no bound on its unevenness.
        out = lo > 0.0 ? hi / lo - 1.0 : 1e30;
    });
    if (r.ok()) metric = out;
    return r;
}

// Lists the knots strictly inside the edge where its B-spline is not smooth, at most one record
// for each knot. Kind 0 is a break in tangent direction or a vanishing derivative, 1 a jump in
// speed, 2 a jump in curvature; the first that applies is reported. A curve with nothing to report
// gives ok and an empty list.
outcome api_check_cur_smoothness(EDGE* edge, std::vector<curve_irregularity>& irregularities) {
    std::vector<curve_irregularity> out;
    const outcome r = run_api("api_check_cur_smoothness", [&] {
        require_edge(edge);
        const curve* g = edge->geometry();
        if (!g) fail(WRONG_ENTITY_TYPE, "the edge has no curve", edge);
        if (g->type() != intcurve_type) return; // lines and ellipses are smooth
        const Handle(Geom_Curve)& gc = geom_of(*g);
        if (!gc->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) return;
        const Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(gc);
        const double s = edge->start_param(), e = edge->end_param();
        const int p = bs->Degree();
        for (int i = 2; i < bs->NbKnots(); ++i) {
            const double u = bs->Knot(i);
            // A knot of multiplicity m leaves degree p with p - m continuous derivatives, so below
            // p - 1 the second derivative is continuous and there is nothing to test. In a cubic,
            // simple knots are skipped and double ones examined.
            if (u <= s || u >= e || bs->Multiplicity(i) < p - 1) continue;
            gp_Pnt pl, pr;
            gp_Vec l1, l2, r1, r2;
            // The same parameter is evaluated twice, first as part of the span before the knot and
            // then of the span after it. An ordinary evaluation would see one side only and hide
            // the break.
            bs->LocalD2(u, i - 1, i, pl, l1, l2);
            bs->LocalD2(u, i, i + 1, pr, r1, r2);
            const double nl = l1.Magnitude(), nr = r1.Magnitude();
            int kind = -1;
            // The zero lengths are tested first because Angle raises on a null vector.
            if (nl <= 1e-300 || nr <= 1e-300 || l1.Angle(r1) > 1e-6) {
                kind = 0;
            } else if (std::fabs(nl - nr) > 1e-6 * std::fmax(nl, nr)) {
                kind = 1;
            } else {
                auto curvature = [](const gp_Vec& d1, const gp_Vec& d2) {
                    // The part of the second derivative across the tangent, over the speed
                    // squared, is the curvature vector, which does not depend on the
                    // parametrisation. On a circle of radius 2 with d1 = (0,2) and d2 = (-2,0) it
                    // is (-0.5, 0), of length 1/2.
                    const double s2 = d1.SquareMagnitude();
                    return (d2 - d1 * (d2.Dot(d1) / s2)) / s2;
                };
                const gp_Vec kl = curvature(l1, l2), kr = curvature(r1, r2);
                // The 1 keeps an absolute floor under the relative tolerance, so that rounding on
                // nearly straight pieces is not reported as a jump.
                if ((kl - kr).Magnitude() >
                    1e-6 * (1.0 + std::fmax(kl.Magnitude(), kr.Magnitude())))
                    kind = 2;
            }
            if (kind >= 0) out.push_back(curve_irregularity{kind, u, to_spa(pl)});
        }
    });
    if (r.ok()) irregularities = std::move(out);
    return r;
}
