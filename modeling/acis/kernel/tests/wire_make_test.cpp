// One-edge wire bodies made at once are the bodies of the free edge wrapped, byte for byte.

#include <functional>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "modeling/acis/kernel/api_save.h"
#include "modeling/acis/kernel/api_wire_make.h"
#include "modeling/acis/kernel/tests/curve_test_util.h"

namespace {

using WireMakeTest = KernelTest;

// Each case holds two closures over the same geometry: one makes a free edge, the other makes the
// edge and its wire body in one call. The test runs the first, wraps its edge with api_make_ewire,
// then runs the second and compares the two bodies or, when the edge was refused, the two
// failures. The body count is taken between the two routes, so it measures the second alone.
constexpr double kPi = 3.14159265358979323846;

using EdgeMaker = std::function<outcome(EDGE*&)>;
using WireMaker = std::function<outcome(EDGE*&, BODY*&)>;

// Both closures must be given the same inputs, or the comparison means nothing. The name only
// labels failures.
struct Case {
    const char* name;
    EdgeMaker edge;
    WireMaker wire;
};

std::vector<unsigned char> saved(BODY* body) {
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> data;
    EXPECT_TRUE(api_save_entity_list(list, data).ok());
    return data;
}

// The wire shape's own flags, which the saved data does not show but the sweeps and skins read.
bool wire_closed_flag(BODY* body) {
    // Looks at the first wire only, and a body without a wire counts as not closed. Closed() reads
    // a flag stored on the shape; it does not test whether the ends meet.
    TopExp_Explorer it(kernel::body_shape(body), TopAbs_WIRE);
    return it.More() && it.Current().Closed();
}

// The closures capture by value because they outlive the local points and vectors; capturing by
// reference would leave them dangling once the table is returned.
std::vector<Case> cases() {
    const SPAposition o(0, 0, 0), x(2, 0, 0), y(0, 3, 1);
    const SPAunit_vector z(0, 0, 1);
    // The major radius is 2, so ratio 1 gives a circle and ratio 0.5 a minor radius of 1. The
    // angle ranges cover a full turn, an end below its start (5 to 1) and a span of 7, longer than
    // 2 pi, about 6.283.
    const SPAvector major(2, 0, 0);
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
             // The points (2,0,0), (0,2,0) and (0,0,0) form a right angle at the origin, so their
             // circle has centre (1,1,0) and radius sqrt(2).
             return api_mk_wire_arc_3pt(x, SPAposition(0, 2, 0), o, false, e, b);
         }},
        {"circle through three points",
         [=](EDGE*& e) { return api_curve_arc_3pt(x, SPAposition(0, 2, 0), o, true, e); },
         [=](EDGE*& e, BODY*& b) {
             // Only the flag differs from the arc case: true asks for the whole circle.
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
             // A zero major axis gives neither a radius nor a direction.
             return api_mk_wire_ellipse(o, z, SPAvector(0, 0, 0), 1, 0, 1, e, b);
         }},
        {"arc of collinear points",
         [=](EDGE*& e) { return api_curve_arc_3pt(o, SPAposition(1, 0, 0), x, false, e); },
         [=](EDGE*& e, BODY*& b) {
             // The points (0,0,0), (1,0,0) and (2,0,0) lie on the x axis, so no circle passes
             // through them.
             return api_mk_wire_arc_3pt(o, SPAposition(1, 0, 0), x, false, e, b);
         }},
        {"conic of parallel tangents",
         [=](EDGE*& e) {
             return api_mk_ed_conic(o, SPAunit_vector(1, 0, 0), x, SPAunit_vector(1, 0, 0), 0.4, e);
         },
         [=](EDGE*& e, BODY*& b) {
             // Both tangents lie along the chord from (0,0,0) to (2,0,0), so the tangent lines
             // coincide and have no single meeting point.
             return api_mk_wire_conic(o, SPAunit_vector(1, 0, 0), x, SPAunit_vector(1, 0, 0), 0.4,
                                      e, b);
         }},
    };
}

TEST_F(WireMakeTest, AtOnceIsTheWrappedFreeEdge) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EDGE* free = nullptr;
        const outcome made_edge = c.edge(free);
        BODY* wrapped = nullptr;
        // When the edge is refused, wrapped stays null. It is read only after the wire call has
        // succeeded, which the assertion on equal outcomes ties to the edge having succeeded.
        if (made_edge.ok()) ASSERT_TRUE(api_make_ewire(1, &free, wrapped).ok());
        // Counted after wrapping, so the wrapped body is already included and any growth comes
        // from c.wire.
        const size_t bodies = kernel::all_bodies().size();

        EDGE* edge = nullptr;
        BODY* body = nullptr;
        const outcome r = c.wire(edge, body);
        // The table does not say which cases should fail; the free edge route decides, and the
        // wire route must agree.
        ASSERT_EQ(r.ok(), made_edge.ok());
        if (!r.ok()) {
            EXPECT_EQ(r.error_number(), made_edge.error_number());
            EXPECT_EQ(r.detail(), made_edge.detail());
            EXPECT_EQ(edge, nullptr);
            EXPECT_EQ(body, nullptr);
            EXPECT_EQ(kernel::all_bodies().size(), bodies);
            continue;
        }
        // Exactly one more body: the call may leave no intermediate body behind.
        EXPECT_EQ(kernel::all_bodies().size(), bodies + 1);
        ASSERT_NE(body, nullptr);
        const std::vector<EDGE*> edges = body_edges(body);
        ASSERT_EQ(edges.size(), 1u);
        // The edge handed back must be the very one inside the body, not a copy.
        EXPECT_EQ(edge, edges[0]);
        EXPECT_EQ(saved(body), saved(wrapped));
        EXPECT_EQ(wire_closed_flag(body), wire_closed_flag(wrapped));
        // Asks the wire entity, where the line above compares the flag on the underlying shape.
        EXPECT_EQ(is_closed_wire(body->wire()), is_closed_wire(wrapped->wire()));
        EXPECT_EQ(vertices_of(body).size(), vertices_of(wrapped).size());
        api_del_entity(wrapped);
        api_del_entity(body);
    }
}

} // namespace
