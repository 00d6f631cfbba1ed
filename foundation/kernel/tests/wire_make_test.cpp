// Wire bodies made in one go are the bodies of the calls they stand for, byte for byte.

#include <cmath>
#include <functional>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_wire_make.h"
#include "foundation/kernel/testing/stored_bytes.h"
#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using WireMakeTest = KernelTest;

constexpr double kPi = 3.14159265358979323846;

using EdgeMaker = std::function<outcome(EDGE*&)>;
using WireMaker = std::function<outcome(EDGE*&, BODY*&)>;

// Both makers of a case must get the same arguments, because the test compares their results and
// would otherwise report a difference of input as a difference of the calls.
struct Case {
    const char* name;
    EdgeMaker edge;
    WireMaker wire;
};

// The wire shape's own flags, which the saved data does not show but the sweeps and skins read.
bool wire_closed_flag(BODY* body) {
    // Only the first wire found is looked at, which is enough for bodies of a single wire.
    // Closed() reads the flag stored on the shape and compares no end points; a body without a
    // wire gives false.
    TopExp_Explorer it(kernel::body_shape(body), TopAbs_WIRE);
    return it.More() && it.Current().Closed();
}

// The lambdas capture by copy, so the makers stay usable after the local points and vectors are
// gone.
std::vector<Case> cases() {
    const SPAposition o(0, 0, 0), x(2, 0, 0), y(0, 3, 1);
    const SPAunit_vector z(0, 0, 1);
    const SPAvector major(2, 0, 0);
    // The ellipse cases cover three kinds of angle range: exactly one turn, an end below its start
    // (5 to 1), and 0 to 7, which is about 0.717 more than a turn of 6.283.
    return {
        {"line", [=](EDGE*& e) { return api_mk_ed_line(o, y, e); },
         [=](EDGE*& e, BODY*& b) { return api_mk_wire_line(o, y, e, b); }},
        {"full circle", [=](EDGE*& e) { return api_mk_ed_ellipse(o, z, major, 1, 0, 2 * kPi, e); },
         [=](EDGE*& e, BODY*& b) { return api_mk_wire_ellipse(o, z, major, 1, 0, 2 * kPi, e, b); }},
        {"arc across the start",
         [=](EDGE*& e) { return api_mk_ed_ellipse(o, z, major, 1, 5, 1, e); },
         [=](EDGE*& e, BODY*& b) { return api_mk_wire_ellipse(o, z, major, 1, 5, 1, e, b); }},
        {"ellipse", [=](EDGE*& e) { return api_mk_ed_ellipse(o, z, major, 0.5, 0, 7, e); },
         [=](EDGE*& e, BODY*& b) { return api_mk_wire_ellipse(o, z, major, 0.5, 0, 7, e, b); }},
        {"arc through three points",
         [=](EDGE*& e) { return api_curve_arc_3pt(x, SPAposition(0, 2, 0), o, false, e); },
         [=](EDGE*& e, BODY*& b) {
             // The three points make a right angle at the origin, so their circle has its centre
             // at (1, 1, 0) and radius √2.
             return api_mk_wire_arc_3pt(x, SPAposition(0, 2, 0), o, false, e, b);
         }},
        {"circle through three points",
         [=](EDGE*& e) { return api_curve_arc_3pt(x, SPAposition(0, 2, 0), o, true, e); },
         [=](EDGE*& e, BODY*& b) {
             // The same three points as the arc above; only the flag differs, so the pair covers
             // both of its values.
             return api_mk_wire_arc_3pt(x, SPAposition(0, 2, 0), o, true, e, b);
         }},
        {"conic",
         [=](EDGE*& e) {
             return api_mk_ed_conic(o, SPAunit_vector(0, 1, 0), x, SPAunit_vector(0, 1, 0), 0.4, e);
         },
         [=](EDGE*& e, BODY*& b) {
             return api_mk_wire_conic(o, SPAunit_vector(0, 1, 0), x, SPAunit_vector(0, 1, 0), 0.4,
                                      e, b);
         }},
        // Refusals: the same failure, and nothing is made.
        {"line of one point", [=](EDGE*& e) { return api_mk_ed_line(o, o, e); },
         [=](EDGE*& e, BODY*& b) { return api_mk_wire_line(o, o, e, b); }},
        {"ellipse without a radius",
         [=](EDGE*& e) { return api_mk_ed_ellipse(o, z, SPAvector(0, 0, 0), 1, 0, 1, e); },
         [=](EDGE*& e, BODY*& b) {
             // A major axis of zero length gives neither a radius nor a direction to measure the
             // angles from.
             return api_mk_wire_ellipse(o, z, SPAvector(0, 0, 0), 1, 0, 1, e, b);
         }},
        {"arc of collinear points",
         [=](EDGE*& e) { return api_curve_arc_3pt(o, SPAposition(1, 0, 0), x, false, e); },
         [=](EDGE*& e, BODY*& b) {
             // The points (0, 0, 0), (1, 0, 0) and (2, 0, 0) lie on one line, so no circle passes
             // through them.
             return api_mk_wire_arc_3pt(o, SPAposition(1, 0, 0), x, false, e, b);
         }},
        {"conic of parallel tangents",
         [=](EDGE*& e) {
             // Both tangents run along the chord from (0, 0, 0) to (2, 0, 0).
             return api_mk_ed_conic(o, SPAunit_vector(1, 0, 0), x, SPAunit_vector(1, 0, 0), 0.4, e);
         },
         [=](EDGE*& e, BODY*& b) {
             return api_mk_wire_conic(o, SPAunit_vector(1, 0, 0), x, SPAunit_vector(1, 0, 0), 0.4,
                                      e, b);
         }},
    };
}

// Each case is made twice, first as a free edge wrapped by api_make_ewire and then by the single
// call. The first result is the reference for the second, in success and in failure alike.
TEST_F(WireMakeTest, AtOnceIsTheWrappedFreeEdge) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EDGE* free = nullptr;
        const outcome made_edge = c.edge(free);
        BODY* wrapped = nullptr;
        if (made_edge.ok()) {
            // The free edge serves as an array of one. Wrapping replaces the array's entry with
            // the body's edge, so deleting the wrapped body later is the only cleanup this side
            // needs.
            ASSERT_TRUE(api_make_ewire(1, &free, wrapped).ok());
        }
        // Counted after the reference body exists, so that any growth from here on comes from the
        // single call alone.
        const size_t bodies = kernel::all_bodies().size();

        EDGE* edge = nullptr;
        BODY* body = nullptr;
        const outcome r = c.wire(edge, body);
        // This has to stop the test on a mismatch: if only the edge maker had failed, wrapped
        // would still be null when it is read below.
        ASSERT_EQ(r.ok(), made_edge.ok());
        if (!r.ok()) {
            EXPECT_EQ(r.error_number(), made_edge.error_number());
            EXPECT_EQ(r.detail(), made_edge.detail());
            EXPECT_EQ(edge, nullptr);
            EXPECT_EQ(body, nullptr);
            EXPECT_EQ(kernel::all_bodies().size(), bodies);
            continue;
        }
        EXPECT_EQ(kernel::all_bodies().size(), bodies + 1);
        ASSERT_NE(body, nullptr);
        const std::vector<EDGE*> edges = body_edges(body);
        ASSERT_EQ(edges.size(), 1u);
        // The edge handed back must be the very one in the body, not an equal copy.
        EXPECT_EQ(edge, edges[0]);
        EXPECT_EQ(stored_bytes(body), stored_bytes(wrapped));
        EXPECT_EQ(wire_closed_flag(body), wire_closed_flag(wrapped));
        EXPECT_EQ(is_closed_wire(body->wire()), is_closed_wire(wrapped->wire()));
        EXPECT_EQ(vertices_of(body).size(), vertices_of(wrapped).size());
        api_del_entity(wrapped);
        api_del_entity(body);
    }
}

// Polylines side by side are the polylines made one by one and combined into the first.
TEST_F(WireMakeTest, PolylinesInOneGoAreThePolylinesCombined) {
    const double nan = std::nan("");
    struct Polylines {
        const char* name;
        std::vector<std::vector<SPAposition>> lines;
    };
    const std::vector<Polylines> cases = {
        {"one segment", {{{0, 0, 0}, {1, 0, 0}}}},
        {"segments and a lone point between them",
         {{{0, 0, 0}, {1, 0, 0}}, {{0, 2, 0}}, {{0, 4, 0}, {1, 4, 0}, {1, 5, 0}}}},
        {"a closed ring after a segment",
         {{{5, 5, 5}, {6, 5, 5}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}}},
        {"a segment through the same place twice",
         {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}}},
        // Refusals: the first polyline's failure, and nothing is made.
        {"a point that is not a number", {{{0, 0, 0}, {1, 0, 0}}, {{nan, 0, 0}, {1, 1, 0}}}},
        {"coincident points", {{{0, 0, 0}, {0, 0, 0}}, {{nan, 0, 0}, {1, 1, 0}}}},
    };
    for (const Polylines& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SPAposition> points;
        std::vector<int> sizes;
        BODY* combined = nullptr;
        outcome expected;
        for (const std::vector<SPAposition>& line : c.lines) {
            points.insert(points.end(), line.begin(), line.end());
            // The single call takes one flat array of points and a count for each polyline: the
            // case with the lone point gives sizes 2, 1, 3 over six points.
            sizes.push_back(static_cast<int>(line.size()));
            BODY* one = nullptr;
            // After a failure nothing more is made, but the loop still gathers points and sizes,
            // since the single call must see the whole input. This keeps the first failure as the
            // expected one: with coincident points in the first polyline, the NaN in the second is
            // never reported.
            if (!expected.ok()) continue;
            expected = api_make_wire(nullptr, static_cast<int>(line.size()), line.data(), one);
            if (!expected.ok()) continue;
            // The first polyline's body becomes the target, and later ones are combined into it in
            // input order, which the stored bytes depend on.
            if (!combined) {
                combined = one;
            } else {
                ASSERT_TRUE(api_combine_body(one, combined).ok());
            }
        }
        // A sound polyline ahead of a bad one has already left a body, as in the NaN case. It goes
        // before the count below is taken.
        if (!expected.ok() && combined) {
            api_del_entity(combined);
            combined = nullptr;
        }
        const size_t bodies = kernel::all_bodies().size();

        BODY* body = nullptr;
        const outcome r =
            api_make_wires(static_cast<int>(sizes.size()), sizes.data(), points.data(), body);
        ASSERT_EQ(r.ok(), expected.ok());
        if (!r.ok()) {
            EXPECT_EQ(r.error_number(), expected.error_number());
            EXPECT_EQ(r.detail(), expected.detail());
            EXPECT_EQ(body, nullptr);
            EXPECT_EQ(kernel::all_bodies().size(), bodies);
            continue;
        }
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(kernel::all_bodies().size(), bodies + 1);
        // Equal bytes require the same order of parts as well as the same geometry.
        EXPECT_EQ(stored_bytes(body), stored_bytes(combined));
        EXPECT_EQ(body_edges(body).size(), body_edges(combined).size());
        EXPECT_EQ(vertices_of(body).size(), vertices_of(combined).size());
        api_del_entity(combined);
        api_del_entity(body);
    }
}

} // namespace
