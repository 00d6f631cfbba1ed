// The scale-law space warp on Open CASCADE's general transform, the point classifier, and the
// stretch, twist and bends carried through the poles of the body's B-spline forms.

#include "foundation/kernel/api_warp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_GTrsf.hxx>

#include "foundation/kernel/law_expr.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_warp.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// Takes out whitespace everywhere, not just at the ends, so "2 * x" and "2*x" read alike and the
// parsing below can step from character to character. `text` must not be null. The cast is needed
// because isspace is undefined for a negative char.
std::string squeezed(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) s += *p;
    return s;
}

// A number at `at` followed by `var` (a bare variable is 1, "-x" is -1); advances `at`.
bool term(const std::string& s, size_t& at, char var, double& value) {
    const char* start = s.c_str() + at;
    char* end = nullptr;
    value = std::strtod(start, &end);
    // strtod stops where it started when no digits follow, as with "x" or "-x"; the sign, if there
    // is one, must then be stepped over by hand.
    if (end == start) {
        value = 1;
        if (*start == '-') {
            value = -1;
            ++end;
        } else if (*start == '+') {
            ++end;
        }
    }
    if (*end == '*') ++end;
    // strtod also reads "inf" and "nan", hence the finite test. On failure `at` stays where it
    // was, though `value` has been overwritten.
    if (*end != var || !std::isfinite(value)) return false;
    at = size_t(end - s.c_str()) + 1;
    return true;
}

} // namespace

// Tries three forms in turn: "vec(...)" as a scale law, text that is a number to its last
// character as a constant, and anything else as an expression. `out` is emptied first and set
// last, so a failure always leaves it null.
outcome api_str_to_law(const char* text, law_ptr& out) {
    out.reset();
    if (!text) return outcome(NULL_ARGUMENT, "no law text");
    const std::string s = squeezed(text);
    auto made = std::make_shared<law>();
    if (s.rfind("vec(", 0) == 0 && s.back() == ')') {
        // Starts just past "vec(". In "vec(x,2*y,-z)" the terms begin at 4, 6 and 10 and give the
        // factors 1, 2 and -1; the closing bracket at 12 leaves `at` at 13, the length of the
        // text.
        size_t at = 4;
        const char vars[3] = {'x', 'y', 'z'};
        for (int i = 0; i < 3; ++i) {
            if (!term(s, at, vars[i], made->factors[i])) return outcome(BAD_ARGUMENT, s);
            const char want = i < 2 ? ',' : ')';
            if (at >= s.size() || s[at] != want) return outcome(BAD_ARGUMENT, s);
            ++at;
        }
        // Refuses text that closes its bracket early and goes on, such as "vec(x,y,z)+(1)", which
        // passes the test on the first and last characters.
        if (at != s.size()) return outcome(BAD_ARGUMENT, s);
        made->kind = law::Kind::scale;
    } else {
        char* end = nullptr;
        // For an expression such as "2*x" this leaves 2 in `value`; that does no harm, since
        // value_at reads `value` only for a constant. The constant branch sets no kind and relies
        // on the one a new law starts with.
        made->value = std::strtod(s.c_str(), &end);
        if (!s.empty() && !*end) {
            if (!std::isfinite(made->value)) return outcome(BAD_ARGUMENT, s);
        } else {
            std::string why;
            made->expression = law_expression::parse(s, &why);
            if (!made->expression) return outcome(BAD_ARGUMENT, why);
            made->kind = law::Kind::expression;
        }
    }
    out = made;
    return outcome();
}

// A scale law has no single value and answers false, as does an expression that cannot be
// evaluated at `x`; `out` is then left untouched.
bool law::value_at(double x, double& out) const {
    if (kind == Kind::scale) return false;
    if (kind == Kind::constant) {
        out = value;
        return true;
    }
    // evaluate fills three numbers, and the middle one is the law's value.
    double at[3];
    if (!expression || !expression->evaluate(x, at)) return false;
    out = at[1];
    return true;
}

outcome api_space_warp(BODY* body, const law_ptr& warp) {
    return run_api("api_space_warp", [&] {
        require_body(body);
        if (!warp) fail(NULL_ARGUMENT, "no law");
        if (warp->kind != law::Kind::scale) fail(NOT_SUPPORTED, "only scale laws warp bodies");
        const double* f = warp->factors;
        // A zero factor would flatten the body and leave the transform without an inverse.
        // Negative factors pass, and an odd number of them mirrors the body.
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(f[i]) || std::fabs(f[i]) < 1e-12)
                fail(BAD_ARGUMENT, "a scale factor is 0");
        BodyRep* rep = rep_of(body);
        const TopoDS_Shape placed = rep->state.shape;
        // The law acts in model space: the placement goes into the geometry first.
        gp_GTrsf g;
        g.SetValue(1, 1, f[0]);
        g.SetValue(2, 2, f[1]);
        g.SetValue(3, 3, f[2]);
        // The product applies the placement first and the scale second. With a placement of 10
        // along x and a factor of 2, a local x of 1 goes to 11 and then 22; the other order would
        // give 12.
        g.Multiply(gp_GTrsf(placed.Location().Transformation()));
        // The location comes off because `g` already holds it; left on, it would be applied twice.
        // The result is installed without one, unlike in deform, which puts the placement back.
        const TopoDS_Shape bare = placed.Located(TopLoc_Location());
        BRepBuilderAPI_GTransform op(bare, g, Standard_True);
        require_done(op, "api_space_warp");
        ShapeHistory history;
        history.add_input(bare);
        history.step_all_types(op);
        install(*rep, op.Shape(), history, {Source{rep, Role::target}});
    });
}

// `where` is written only when the call succeeds, so a failure leaves the caller's value as it
// was.
outcome api_point_in_body(const SPAposition& point, BODY* body, point_containment& where, bool) {
    point_containment found = point_unknown;
    const outcome r = run_api("api_point_in_body", [&] {
        require_body(body);
        const TopoDS_Shape& shape = rep_of(body)->state.shape;
        // One solid anywhere in the shape is enough to send the whole body to the solid classifier
        // below.
        if (!TopExp_Explorer(shape, TopAbs_SOLID).More()) {
            // A sheet or wire holds nothing inside: a point is on it or outside it.
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(to_gp(point)).Vertex(), shape);
            found = d.IsDone() && d.NbSolution() > 0 && d.Value() <= double(SPAresabs)
                        ? point_boundary
                        : point_outside;
            return;
        }
        BRepClass3d_SolidClassifier classify(shape, to_gp(point), double(SPAresabs));
        switch (classify.State()) {
        case TopAbs_IN:
            found = point_inside;
            break;
        case TopAbs_ON:
            found = point_boundary;
            break;
        case TopAbs_OUT:
            found = point_outside;
            break;
        default:
            found = point_unknown;
        }
    });
    if (r.ok()) where = found;
    return r;
}

namespace {

// How a change runs from 0 at the start of the range to 1 at its end: straight (continuity 0 or
// less), with no kink at the ends (1), or with no jump of curvature there either (2 or more).
double ease(double s, int continuity) {
    // The clamp makes whatever lies beyond either end of the range take the full change of that
    // end, so those parts move rigidly.
    s = std::clamp(s, 0.0, 1.0);
    if (continuity <= 0) return s;
    // A quarter of the way along, the straight form gives 0.25, this one 0.15625 and the last
    // about 0.1035; all three meet at one half.
    if (continuity == 1) return s * s * (3 - 2 * s);
    return s * s * s * (10 - 15 * s + 6 * s * s);
}

// The body deformed by the map; its placement goes into the geometry first, since the map acts
// in model space.
void deform(const char* name, ENTITY* entity, const PointMap& map, double span) {
    require_entity(entity);
    if (!is_BODY(entity)) fail(WRONG_ENTITY_TYPE, "only bodies are deformed", entity);
    BodyRep* rep = rep_of(static_cast<BODY*>(entity));
    const TopoDS_Shape placed = rep->state.shape;
    const gp_Trsf at = placed.Location().Transformation();
    // The geometry is stored without its placement, so each point is carried out to model space,
    // mapped there and brought back. That is why the old location can be put on the result again.
    const PointMap in_model = [&](const gp_Pnt& p) {
        return map(p.Transformed(at)).Transformed(at.Inverted());
    };
    const TopoDS_Shape bare = placed.Located(TopLoc_Location());
    poll_interrupt(name);
    // Declared here because both warped and install_rebuilt are given it, so it must outlive the
    // first call.
    BRepBuilderAPI_NurbsConvert convert;
    const TopoDS_Shape made = warped(bare, in_model, span, convert);
    poll_interrupt(name);
    install_rebuilt(*rep, made.Located(placed.Location()), convert, {Source{rep, Role::target}});
}

// Gives the unit direction and, in `length`, the distance between the positions. Callers divide by
// that length, so coincident positions fail here; the negated comparison catches a NaN as well.
gp_Dir axis_of(const SPAposition& from, const SPAposition& to, double& length) {
    const gp_Vec v(to_gp(from), to_gp(to));
    length = v.Magnitude();
    if (!(length > SPAresabs)) fail(BAD_ARGUMENT, "the two positions are one");
    return gp_Dir(v);
}

} // namespace

// Each point slides along the axis only, by an amount set by its height between the two planes.
// With a length of 10, `first` 0, `second` 4 and continuity 0, a point at 5 moves by 2 and one at
// 15 by 4.
outcome api_stretch_entity(ENTITY* entity, const SPAposition& from, const SPAposition& to,
                           double first, double second, int continuity) {
    return run_api("api_stretch_entity", [&] {
        if (!std::isfinite(first) || !std::isfinite(second)) fail(BAD_ARGUMENT, "not a number");
        double length = 0;
        const gp_Dir d = axis_of(from, to, length);
        const gp_Pnt origin = to_gp(from);
        // The plane through `from` moves by `first` along the axis, the one through `to` by
        // `second`, what lies between by the eased share of the two.
        const PointMap stretch = [&](const gp_Pnt& p) {
            const double s = gp_Vec(origin, p).Dot(gp_Vec(d)) / length;
            const double moved = first + (second - first) * ease(s, continuity);
            return p.Translated(gp_Vec(d) * moved);
        };
        deform("api_stretch_entity", entity, stretch, length / 8);
    });
}

// Each point turns about the axis by an angle in radians that depends only on its height along it,
// so its distance from the axis and its height are kept.
outcome api_twist_entity(ENTITY* entity, const SPAposition& from, const SPAposition& to,
                         double start_angle, double end_angle, int continuity) {
    return run_api("api_twist_entity", [&] {
        if (!std::isfinite(start_angle) || !std::isfinite(end_angle))
            fail(BAD_ARGUMENT, "not a number");
        double length = 0;
        const gp_Dir d = axis_of(from, to, length);
        const gp_Ax1 axis(to_gp(from), d);
        const PointMap twist = [&](const gp_Pnt& p) {
            const double s = gp_Vec(axis.Location(), p).Dot(gp_Vec(d)) / length;
            return p.Rotated(axis, start_angle + (end_angle - start_angle) * ease(s, continuity));
        };
        // A span turns by no more than about 7.5 degrees.
        const double turns = std::fabs(end_angle - start_angle) / (M_PI / 24);
        deform("api_twist_entity", entity, twist, length / std::max(8.0, turns));
    });
}

// `axis` is the direction the bent part runs in, not the line it turns about: that line passes
// through the root moved by `radius` along `direction`, at right angles to both. Lengths are kept
// at the root's own level and shrink towards the centre.
outcome api_bend_entity(ENTITY* entity, const SPAposition& root, const SPAunit_vector& axis,
                        const SPAunit_vector& direction, double radius, double angle, double,
                        bool centre_bend, int side_count, const SPAposition* side_points) {
    return run_api("api_bend_entity", [&] {
        if (!std::isfinite(radius) || !(radius > SPAresabs)) fail(BAD_ARGUMENT, "the radius is 0");
        if (!std::isfinite(angle) || std::fabs(angle) < 1e-12) fail(BAD_ARGUMENT, "no angle");
        gp_Vec a = to_gp(axis), b = to_gp(direction);
        // Only the part of the direction square to the axis counts. If the two are parallel
        // nothing is left, which the next test catches.
        b -= a * (b.Dot(a));
        if (a.Magnitude() < 1e-12 || b.Magnitude() < 1e-12)
            fail(BAD_ARGUMENT, "the bend's axis and direction do not span a plane");
        a.Normalize();
        b.Normalize();
        const gp_Pnt origin = to_gp(root);
        // The side of the root that bends: the side point's.
        if (!centre_bend && side_count > 0 && side_points &&
            gp_Vec(origin, to_gp(side_points[0])).Dot(a) < 0)
            a.Reverse();
        const gp_Vec c = a.Crossed(b);
        const double length = radius * std::fabs(angle);
        // A centre bend spreads the arc evenly to both sides of the root; otherwise the arc starts
        // at the root and runs towards positive x.
        const double first = centre_bend ? -length / 2 : 0.0, last = first + length;
        const double sign = angle < 0 ? -1.0 : 1.0;
        // A point at `x` along the neutral axis and `y` towards the centre on the bent arc, with
        // what lies past the bend carried on along its last tangent.
        const auto on_arc = [&](double x, double y) {
            const double t = (x / radius) * sign;
            // With a radius of 10 and a quarter turn, the end of the arc at `y` 0 lands at 10
            // along `a` and 10 along `b`; at `y` 2 it lands at 8 and 10. At `y` 10 every point
            // falls on the centre.
            const double r = radius - y;
            return gp_Vec(a) * (r * std::sin(t) * sign) + gp_Vec(b) * (radius - r * std::cos(t));
        };
        const PointMap bend = [&](const gp_Pnt& p) {
            const gp_Vec v(origin, p);
            const double x = v.Dot(a), y = v.Dot(b), z = v.Dot(c);
            // The root's far side stays still. The arc gives the same place at `x` 0, so the two
            // parts join without a gap.
            if (!centre_bend && x <= 0) return p;
            const double held = std::clamp(x, first, last);
            gp_Vec moved = on_arc(held, y) + c * z;
            if (x != held) {
                // Along the tangent of the arc at its end.
                const double t = (held / radius) * sign;
                const gp_Vec tangent = gp_Vec(a) * std::cos(t) + gp_Vec(b) * (std::sin(t) * sign);
                // `x - held` is negative before a centre bend's start, which carries that end
                // backwards along its own tangent.
                moved += tangent * (x - held);
            }
            return origin.Translated(moved);
        };
        const double pieces = std::max(8.0, std::fabs(angle) / (M_PI / 24));
        deform("api_bend_entity", entity, bend, length / pieces);
    });
}

// Lays the line from `start` to `end` over the whole length of the curve, stretching or shrinking
// the body lengthwise to fit while offsets across the line keep their size. The map reads a table
// of frames, which must be complete before deform runs.
outcome api_bend_to_curve_entity(ENTITY* entity, const SPAposition& start, const SPAposition& end,
                                 const SPAunit_vector& direction, ENTITY* curve_edge) {
    return run_api("api_bend_to_curve_entity", [&] {
        require_entity(curve_edge);
        if (!is_EDGE(curve_edge)) fail(WRONG_ENTITY_TYPE, "the curve is not an edge", curve_edge);
        double length = 0;
        const gp_Dir a = axis_of(start, end, length);
        gp_Vec b = to_gp(direction);
        b -= gp_Vec(a) * b.Dot(gp_Vec(a));
        if (b.Magnitude() < 1e-12) fail(BAD_ARGUMENT, "the bend direction runs along the line");
        b.Normalize();
        // Built in the same order as `t.Crossed(nn)` in the map below; opposite orders would
        // mirror the body.
        const gp_Vec c = gp_Vec(a).Crossed(b);
        // The curve's frames by arc length: its tangent, and the direction turned along with it
        // from the bend direction without twisting (reflected from sample to sample).
        BRepAdaptor_Curve curve(TopoDS::Edge(shape_of(curve_edge)));
        const double total = GCPnts_AbscissaPoint::Length(curve);
        if (!(total > SPAresabs)) fail(BAD_ARGUMENT, "the curve has no length", curve_edge);
        constexpr int kFrames = 256;
        std::vector<gp_Pnt> at(kFrames + 1);
        std::vector<gp_Vec> tangent(kFrames + 1), normal(kFrames + 1);
        for (int i = 0; i <= kFrames; ++i) {
            // Samples lie at equal arc lengths, not equal parameters, so a share of the line
            // matches the same share of the curve. They start from the curve's first parameter,
            // whichever way the edge is oriented.
            GCPnts_AbscissaPoint step(curve, total * i / kFrames, curve.FirstParameter());
            if (!step.IsDone()) fail(ALGORITHM_FAILED, "the curve cannot be measured");
            gp_Vec d1;
            curve.D1(step.Parameter(), at[size_t(i)], d1);
            if (d1.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the curve has no tangent");
            tangent[size_t(i)] = d1.Normalized();
        }
        // The body may lie at any angle to the curve's start, so the bend direction is made square
        // to the first tangent; it cannot set a frame if it runs along that tangent.
        gp_Vec n = b - tangent[0] * b.Dot(tangent[0]);
        if (n.Magnitude() < 1e-9) fail(BAD_ARGUMENT, "the bend direction runs along the curve");
        normal[0] = n.Normalized();
        for (int i = 1; i <= kFrames; ++i) {
            gp_Vec m = normal[size_t(i - 1)];
            // Dropping the part along the new tangent keeps the normal square to the curve with
            // the least turn about it. If nothing is left, the previous normal is kept, since a
            // zero vector cannot be normalised.
            m -= tangent[size_t(i)] * m.Dot(tangent[size_t(i)]);
            normal[size_t(i)] = m.Magnitude() > 1e-12 ? m.Normalized() : normal[size_t(i - 1)];
        }
        const gp_Pnt origin = to_gp(start);
        const PointMap along = [&](const gp_Pnt& p) {
            const gp_Vec v(origin, p);
            const double s = v.Dot(gp_Vec(a)) / length, y = v.Dot(b), z = v.Dot(c);
            const double held = std::clamp(s, 0.0, 1.0);
            const double k = held * kFrames;
            // At the far end `k` is 256, and without the limit `i + 1` would read past the table;
            // there `i` becomes 255 and `f` 1. Halfway along, `i` is 128 and `f` 0.
            const int i = std::min(kFrames - 1, int(k));
            const double f = k - i;
            const gp_Pnt base =
                at[size_t(i)].Translated(gp_Vec(at[size_t(i)], at[size_t(i + 1)]) * f);
            gp_Vec t = tangent[size_t(i)] * (1 - f) + tangent[size_t(i + 1)] * f;
            gp_Vec nn = normal[size_t(i)] * (1 - f) + normal[size_t(i + 1)] * f;
            t.Normalize();
            // Blending two frames leaves them neither unit length nor square to each other, so the
            // normal is squared to the tangent again; otherwise sections would shear between
            // samples.
            nn -= t * nn.Dot(t);
            nn.Normalize();
            const gp_Vec bb = t.Crossed(nn);
            // Past the ends the overrun is scaled like the rest. With a line of 10 and a curve of
            // 20, a point at 12 has `s` 1.2 and goes 4 beyond the curve's end along its last
            // tangent.
            gp_Vec moved = nn * y + bb * z + t * ((s - held) * total);
            return base.Translated(moved);
        };
        // The shorter of the two lengths sets the span, so there are at least 24 spans along both
        // the line and the curve.
        deform("api_bend_to_curve_entity", entity, along, std::min(length, total) / 24);
    });
}
