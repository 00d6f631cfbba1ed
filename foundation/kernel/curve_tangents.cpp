// Constructions tangent to curves in their plane: fillet arcs, circles tangent to three curves,
// tangent lines. Worked in 2D in the curves' plane, on the curves taken whole.

#include <cmath>
#include <limits>
#include <vector>

#include <ElCLib.hxx>
#include <ElSLib.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc.hxx>
#include <Geom2dGcc_Circ2d3Tan.hxx>
#include <Geom2dGcc_Lin2d2Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>

#include "foundation/kernel/api_curve_ops.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// Builds free edges that touch given curves: fillet arcs, circles through three tangencies and
// tangent lines. Each entry point runs its work inside made(), so a failure becomes an outcome.
// planar() first finds the common plane and brings the curves and picks into its 2D coordinates.
// Candidates are then computed in 2D, and the one whose touch points lie closest to the picks
// wins, which is how a pick chooses among several solutions. The winner is lifted back to 3D
// through the same plane. Touch points may lie beyond an edge's own ends.
constexpr double kTwoPi = 6.28318530717958647692;

// The curves of a construction in their common plane, with the picks taken onto it.
struct Planar {
    gp_Pln plane;
    double size = 1.0;
    std::vector<Handle(Geom2d_Curve)> curves;
    std::vector<gp_Pnt2d> picks;

    // Gives the plane's (u, v) of a point and thereby drops its distance from the plane; to3d()
    // undoes it only for points that lie in the plane.
    gp_Pnt2d to2d(const gp_Pnt& p) const {
        double u = 0, v = 0;
        ElSLib::Parameters(plane, p, u, v);
        return gp_Pnt2d(u, v);
    }
    gp_Pnt to3d(const gp_Pnt2d& p) const { return ElSLib::Value(p.X(), p.Y(), plane); }
};

// The null test comes first so that a missing curve is reported as a null argument and not as a
// wrong type.
EDGE* edge_of(const entity_with_ray& c) {
    if (!c.entity()) fail(NULL_ARGUMENT, "no curve");
    return require_edge(c.entity());
}

// Collects the extra points and samples of each edge, fits one plane through them all, then
// converts curves and picks to 2D. Because the extra points take part in the fit, a point off the
// curves' plane is refused as well.
Planar planar(const std::vector<const entity_with_ray*>& rays, const std::vector<gp_Pnt>& points) {
    std::vector<gp_Pnt> pts = points;
    std::vector<TopoDS_Edge> edges;
    for (const entity_with_ray* r : rays) {
        edges.push_back(model_edge(edge_of(*r)));
        sample_edge(edges.back(), 12, pts);
    }
    Planar out;
    double size = 0.0;
    for (const gp_Pnt& p : pts)
        size = std::fmax(size, p.Distance(pts.front()));
    // The floor keeps the reach computed from it above zero when the samples nearly coincide.
    out.size = std::fmax(size, 1e-3);
    // The tolerance grows with the model but not below 1e-6: samples spanning 50 units may stray
    // by 5e-5.
    if (!plane_of(pts, 1e-6 * std::fmax(1.0, size), out.plane)) {
        fail(BAD_ARGUMENT, "the curves do not lie in one plane");
    }
    const gp_Vec n(out.plane.Axis().Direction());
    for (size_t i = 0; i < rays.size(); ++i) {
        double f = 0, l = 0;
        // The edge's limits f and l are not used afterwards, which is what makes the constructions
        // work on the whole curve.
        const Handle(Geom_Curve) c = edge_curve(edges[i], f, l);
        if (c.IsNull()) fail(WRONG_ENTITY_TYPE, "an edge has no curve", rays[i]->entity());
        out.curves.push_back(GeomAPI::To2d(c, out.plane));
        // The pick where its ray meets the plane, or its point moved onto the plane.
        const pick_ray& ray = rays[i]->ray();
        gp_Pnt p = to_gp(ray.root_point());
        const gp_Vec d = to_gp(ray.direction());
        const double along = d.Dot(n);
        // A ray with no direction, or one almost parallel to the plane, has no usable meeting
        // point. Its root point is then left alone, and to2d() drops it perpendicularly onto the
        // plane.
        if (d.Magnitude() > 0.0 && std::fabs(along) > 1e-9 * d.Magnitude()) {
            // Height to cover over height gained per unit of d. From 5 above the plane with d
            // pointing down by 2, this is -5 / -2 = 2.5 times d, and the point lands on the plane.
            p.Translate(d * (gp_Vec(p, out.plane.Location()).Dot(n) / along));
        }
        out.picks.push_back(out.to2d(p));
    }
    return out;
}

// A curve's parameter nearest a point, and the distance.
double nearest_param(const Handle(Geom2d_Curve) & c, const gp_Pnt2d& p, double* dist = nullptr) {
    Geom2dAPI_ProjectPointOnCurve proj(p, c);
    if (proj.NbPoints() == 0) {
        if (dist) *dist = std::numeric_limits<double>::infinity();
        return c->IsPeriodic() ? 0.0 : 0.5 * (c->FirstParameter() + c->LastParameter());
    }
    if (dist) *dist = proj.LowerDistance();
    return proj.LowerDistanceParameter();
}

// Curves bounded for the intersection code: straights far beyond the picks.
Handle(Geom2d_Curve) bounded(const Handle(Geom2d_Curve) & c, const gp_Pnt2d& near, double reach) {
    if (!c->IsKind(STANDARD_TYPE(Geom2d_Line))) return c;
    const double t = nearest_param(c, near);
    return new Geom2d_TrimmedCurve(c, t - reach, t + reach);
}

// Gives the curve at distance d to one side, the other side for a negative d. Lines and circles
// stay lines and circles, which keeps the later intersections simple. The result is null when a
// circle would shrink to nothing, so callers must test it.
Handle(Geom2d_Curve) offset_by(const Handle(Geom2d_Curve) & c, double d) {
    if (c->IsKind(STANDARD_TYPE(Geom2d_Line))) {
        gp_Lin2d lin = Handle(Geom2d_Line)::DownCast(c)->Lin2d();
        const gp_Dir2d dir = lin.Direction();
        // Turns the direction a quarter turn clockwise, so a positive d moves the line to its
        // right: a line along +x with d = 2 goes to y = -2.
        lin.Translate(gp_Vec2d(dir.Y(), -dir.X()) * d);
        return new Geom2d_Line(lin);
    }
    if (c->IsKind(STANDARD_TYPE(Geom2d_Circle))) {
        gp_Circ2d circ = Handle(Geom2d_Circle)::DownCast(c)->Circ2d();
        // A circle of radius 3 offset by -5 would have radius -2, so it gives no curve.
        const double r = circ.Radius() + d;
        if (r <= 0.0) return nullptr;
        circ.SetRadius(r);
        return new Geom2d_Circle(circ);
    }
    return new Geom2d_OffsetCurve(c, d);
}

// A free circular edge in the plane: about `centre` through `from`, turning the way `ccw` says
// through `sweep` radians (a whole turn for 2 pi).
EDGE* arc_edge(const Planar& pl, const gp_Pnt2d& centre, const gp_Pnt2d& from, bool ccw,
               double sweep) {
    const gp_Pnt c = pl.to3d(centre), p = pl.to3d(from);
    // Must be tested before the axes are built, as a zero vector from centre to start has no
    // direction.
    const double r = c.Distance(p);
    if (r <= SPAresabs) fail(ALGORITHM_FAILED, "the circle has no radius");
    // Counter-clockwise in the plane's (u, v) is about x * y, whichever way the plane faces.
    gp_Dir n = pl.plane.Position().XDirection().Crossed(pl.plane.Position().YDirection());
    if (!ccw) n.Reverse();
    // The circle's X axis points at the start point, so parameter 0 is that point and the edge
    // simply runs from 0 to sweep. Reversing the normal makes growing parameters turn clockwise.
    Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(c, n, gp_Dir(gp_Vec(c, p))), r);
    return make_free_edge(circle, 0.0, sweep);
}

// The angle swept about c from a to b in the chosen sense, brought into the range from 0 to 2 pi.
// With b a quarter turn counter-clockwise from a, it is pi / 2 when ccw is true; otherwise -pi / 2
// becomes 3 pi / 2.
double angle_from(const gp_Pnt2d& c, const gp_Pnt2d& a, const gp_Pnt2d& b, bool ccw) {
    const gp_Vec2d va(c, a), vb(c, b);
    double t = va.Angle(vb); // (-pi, pi], counter-clockwise positive
    if (!ccw) t = -t;
    if (t < 0.0) t += kTwoPi;
    return t;
}

// Runs make under run_api and hands over the edge only on success, so the caller's pointer keeps
// its old value after a failure.
outcome made(const char* name, EDGE*& out, const std::function<EDGE*()>& make) {
    EDGE* e = nullptr;
    const outcome r = run_api(name, [&] { e = make(); });
    if (r.ok()) out = e;
    return r;
}

} // namespace

// A fillet's centre lies at the radius from both curves, so it is where their offsets cross. All
// four pairings of sides are tried, the crossings are checked against the real curves, and the one
// with feet nearest the picks is kept.
outcome api_curve_fillet(const entity_with_ray& c1, const entity_with_ray& c2, double radius,
                         bool trim1, bool trim2, EDGE*& arc) {
    return made("api_curve_fillet", arc, [&] {
        if (trim1 || trim2) fail(NOT_SUPPORTED, "trimming the curves to the fillet");
        // The finite test is needed beside the comparison because a NaN compares false with
        // everything and would pass it.
        if (!std::isfinite(radius) || radius <= SPAresabs) {
            fail(BAD_ARGUMENT, "the radius must be positive");
        }
        const Planar pl = planar({&c1, &c2}, {});
        // For curves of size 10 and radius 2 the lines extend 1200 each way, far enough for nearly
        // parallel offsets to meet.
        const double reach = 100.0 * (pl.size + radius);
        const double tol = 1e-7 * std::fmax(1.0, pl.size);
        double best = std::numeric_limits<double>::infinity();
        gp_Pnt2d centre, foot1, foot2;
        for (double s1 : {radius, -radius}) {
            const Handle(Geom2d_Curve) o1 = offset_by(pl.curves[0], s1);
            if (o1.IsNull()) continue;
            for (double s2 : {radius, -radius}) {
                const Handle(Geom2d_Curve) o2 = offset_by(pl.curves[1], s2);
                if (o2.IsNull()) continue;
                Geom2dAPI_InterCurveCurve inter(bounded(o1, pl.picks[0], reach),
                                                bounded(o2, pl.picks[1], reach), tol);
                for (int i = 1; i <= inter.NbPoints(); ++i) {
                    const gp_Pnt2d x = inter.Point(i);
                    double d1 = 0, d2 = 0;
                    const double t1 = nearest_param(pl.curves[0], x, &d1);
                    const double t2 = nearest_param(pl.curves[1], x, &d2);
                    // A crossing of the offsets can lie closer to another part of a curve than the
                    // radius, and an arc there would cut into it. Only centres whose nearest foot
                    // on both curves is at the radius remain.
                    if (std::fabs(d1 - radius) > 1e-6 * std::fmax(1.0, radius) ||
                        std::fabs(d2 - radius) > 1e-6 * std::fmax(1.0, radius)) {
                        continue;
                    }
                    const gp_Pnt2d f1 = pl.curves[0]->Value(t1), f2 = pl.curves[1]->Value(t2);
                    const double score = f1.Distance(pl.picks[0]) + f2.Distance(pl.picks[1]);
                    if (score < best) {
                        best = score;
                        centre = x;
                        foot1 = f1;
                        foot2 = f2;
                    }
                }
            }
        }
        // best is still infinite only if no candidate was accepted, in which case centre and feet
        // were never set.
        if (!(best < std::numeric_limits<double>::infinity())) {
            fail(ALGORITHM_FAILED, "no arc of that radius touches both curves");
        }
        // The sign of the cross product picks the shorter way round. Feet at 0 and 270 degrees
        // give a negative value, so the arc runs clockwise through a quarter turn and not
        // counter-clockwise through three.
        const bool ccw = gp_Vec2d(centre, foot1).Crossed(gp_Vec2d(centre, foot2)) >= 0.0;
        const double sweep = angle_from(centre, foot1, foot2, ccw);
        // Both feet in the same direction from the centre, as where the curves themselves touch,
        // leave no arc to make.
        if (sweep <= 1e-12) fail(ALGORITHM_FAILED, "the fillet has no length");
        return arc_edge(pl, centre, foot1, ccw, sweep);
    });
}

// Solves for circles touching the three curves, keeps the one nearest the picks, and returns
// either the whole circle or the arc from the first touch through the second to the third.
outcome api_curve_arc_3curve(const entity_with_ray& c1, const entity_with_ray& c2,
                             const entity_with_ray& c3, bool full, EDGE*& arc) {
    return made("api_curve_arc_3curve", arc, [&] {
        const Planar pl = planar({&c1, &c2, &c3}, {});
        double params[3];
        Geom2dAdaptor_Curve ad[3];
        for (int i = 0; i < 3; ++i) {
            // The foot of each pick is the solver's starting value on that curve, so for general
            // curves the picks steer which circle is found and not only which is kept.
            params[i] = nearest_param(pl.curves[i], pl.picks[i]);
            ad[i].Load(pl.curves[i]);
        }
        const double tol = 1e-7 * std::fmax(1.0, pl.size);
        // Unqualified means the circle may touch a curve from either side.
        Geom2dGcc_Circ2d3Tan solver(Geom2dGcc::Unqualified(ad[0]), Geom2dGcc::Unqualified(ad[1]),
                                    Geom2dGcc::Unqualified(ad[2]), tol, params[0], params[1],
                                    params[2]);
        if (!solver.IsDone() || solver.NbSolutions() == 0) {
            fail(ALGORITHM_FAILED, "no circle touches the three curves");
        }
        double best = std::numeric_limits<double>::infinity();
        // Solutions are numbered from 1, so 0 stands for none chosen yet.
        int pick = 0;
        gp_Pnt2d touch[3];
        for (int s = 1; s <= solver.NbSolutions(); ++s) {
            gp_Pnt2d t[3];
            double p1, p2;
            // p1 and p2 receive the parameters on the solution and on the curve; only the touch
            // point is used here.
            solver.Tangency1(s, p1, p2, t[0]);
            solver.Tangency2(s, p1, p2, t[1]);
            solver.Tangency3(s, p1, p2, t[2]);
            double score = 0.0;
            for (int i = 0; i < 3; ++i)
                score += t[i].Distance(pl.picks[i]);
            if (score < best) {
                best = score;
                pick = s;
                for (int i = 0; i < 3; ++i)
                    touch[i] = t[i];
            }
        }
        const gp_Circ2d circ = solver.ThisSolution(pick);
        const gp_Pnt2d centre = circ.Location();
        // Round from the first touch through the second to the third.
        const double turn = gp_Vec2d(touch[0], touch[1]).Crossed(gp_Vec2d(touch[0], touch[2]));
        const bool ccw = turn >= 0.0;
        if (full) return arc_edge(pl, centre, touch[0], ccw, kTwoPi);
        const double sweep = angle_from(centre, touch[0], touch[2], ccw);
        // If the first and third touches coincide, the angle between them is zero and the whole
        // circle is returned in place of an empty arc.
        return arc_edge(pl, centre, touch[0], ccw, sweep > 1e-12 ? sweep : kTwoPi);
    });
}

// The line starts at its touch on crv1 and ends at pt2, or at its touch on crv2. When both are
// given, pt2 wins and crv2 is ignored.
outcome api_curve_line_tangent(const SPAposition* pt1, const entity_with_ray& crv1,
                               const SPAposition* pt2, const entity_with_ray* crv2, EDGE*& line) {
    return made("api_curve_line_tangent", line, [&] {
        if (pt1) fail(NOT_SUPPORTED, "a line from a given first point");
        if (!pt2 && !crv2) fail(NULL_ARGUMENT, "no second point or curve");
        std::vector<const entity_with_ray*> rays{&crv1};
        if (!pt2) rays.push_back(crv2);
        std::vector<gp_Pnt> points;
        // Joining the point to the plane fit makes the plane pass through it, or makes the call
        // fail if it cannot.
        if (pt2) points.push_back(to_gp(*pt2));
        const Planar pl = planar(rays, points);
        const double tol = 1e-9;
        Geom2dAdaptor_Curve a1(pl.curves[0]);
        const double p1 = nearest_param(pl.curves[0], pl.picks[0]);
        // A circle has a closed-form solution that needs no starting parameter and yields the
        // tangents on both sides; other curves are solved by iteration from the foot of the pick.
        const bool analytic1 = a1.GetType() == GeomAbs_Circle;
        gp_Pnt2d start, end;
        double best = std::numeric_limits<double>::infinity();
        auto consider = [&](const gp_Pnt2d& t1, const gp_Pnt2d& t2) {
            double score = t1.Distance(pl.picks[0]);
            // With a fixed end point there is just one pick, so picks[1] exists only when pt2 is
            // null.
            if (!pt2) score += t2.Distance(pl.picks[1]);
            if (score < best) {
                best = score;
                start = t1;
                end = t2;
            }
        };
        if (pt2) {
            // A straight line can only be tangent to itself, so a separate point gives nothing to
            // construct.
            if (a1.GetType() == GeomAbs_Line) fail(BAD_ARGUMENT, "a line has no tangent line");
            const gp_Pnt2d through = pl.to2d(to_gp(*pt2));
            auto take = [&](Geom2dGcc_Lin2d2Tan& s) {
                if (!s.IsDone()) return;
                for (int i = 1; i <= s.NbSolutions(); ++i) {
                    double q1, q2;
                    gp_Pnt2d t1;
                    s.Tangency1(i, q1, q2, t1);
                    consider(t1, through);
                }
            };
            if (analytic1) {
                Geom2dGcc_Lin2d2Tan s(Geom2dGcc::Unqualified(a1), through, tol);
                take(s);
            } else {
                Geom2dGcc_Lin2d2Tan s(Geom2dGcc::Unqualified(a1), through, tol, p1);
                take(s);
            }
        } else {
            Geom2dAdaptor_Curve a2(pl.curves[1]);
            const double p2 = nearest_param(pl.curves[1], pl.picks[1]);
            auto take = [&](Geom2dGcc_Lin2d2Tan& s) {
                if (!s.IsDone()) return;
                for (int i = 1; i <= s.NbSolutions(); ++i) {
                    double q1, q2;
                    gp_Pnt2d t1, t2;
                    s.Tangency1(i, q1, q2, t1);
                    s.Tangency2(i, q1, q2, t2);
                    consider(t1, t2);
                }
            };
            // The form without starting parameters applies only when both curves are circles; one
            // general curve is enough to need both starting values.
            if (analytic1 && a2.GetType() == GeomAbs_Circle) {
                Geom2dGcc_Lin2d2Tan s(Geom2dGcc::Unqualified(a1), Geom2dGcc::Unqualified(a2), tol);
                take(s);
            } else {
                Geom2dGcc_Lin2d2Tan s(Geom2dGcc::Unqualified(a1), Geom2dGcc::Unqualified(a2), tol,
                                      p1, p2);
                take(s);
            }
        }
        if (!(best < std::numeric_limits<double>::infinity())) {
            fail(ALGORITHM_FAILED, "no tangent line");
        }
        const gp_Pnt a = pl.to3d(start);
        // Uses the caller's point itself and not its image in the plane, so the edge ends exactly
        // there even if the point is off the fitted plane within tolerance.
        const gp_Pnt b = pt2 ? to_gp(*pt2) : pl.to3d(end);
        const double len = a.Distance(b);
        // Reached for example when pt2 lies on the curve at the touch point; the test must come
        // before gp_Dir, which cannot be made from a zero vector.
        if (len <= SPAresabs) fail(ALGORITHM_FAILED, "the tangent line has no length");
        // The line's parameter is the distance from a, so the range from 0 to len ends at b.
        return make_free_edge(new Geom_Line(a, gp_Dir(gp_Vec(a, b))), 0.0, len);
    });
}
