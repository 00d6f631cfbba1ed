// Wire bodies: from edges and points, united, combined, sliced; wire questions.

#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using WireTest = KernelTest;

// Three edges given in order but not all in the same direction become one open wire, and the array
// is rewritten on the way. A triangle then covers the closed case.
TEST_F(WireTest, EdgesBecomeAWire) {
    EDGE* a = line_edge(0, 0, 2, 0);
    EDGE* b = circle_edge(2, 1, 1, -kPi / 2, 0); // from (2, 0) to (3, 1)
    EDGE* c = line_edge(3, 4, 3, 1);             // runs backwards
    // The middle edge gets no attribute, so the values 1 and 3 found later show that each one
    // followed its own edge.
    new ATTRIB_TEST(a, 1);
    new ATTRIB_TEST(c, 3);
    EDGE* edges[] = {a, b, c};
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_ewire(3, edges, w).ok());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(lumps_of(w).empty());
    ASSERT_NE(w->wire(), nullptr);
    EXPECT_EQ(w->wire()->next(), nullptr);
    const std::vector<EDGE*> listed_edges = body_edges(w);
    ASSERT_EQ(listed_edges.size(), 3u);
    // The array now holds the body's edges, in order, with the attributes moved to them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(edges[i], listed_edges[i]);
    EXPECT_EQ(value_of(edges[0]), 1);
    EXPECT_EQ(value_of(edges[2]), 3);
    // The edge passed in is gone after the call, so the old pointers a, b and c must not be used;
    // the array holds the ones to go on with.
    EXPECT_FALSE(kernel::is_live(a));
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(edges[1], owner).ok());
    EXPECT_EQ(owner, w);
    // An open chain of three edges has four vertices only if neighbours share the vertex where
    // they meet; unshared ends would give six.
    EXPECT_EQ(vertices_of(w).size(), 4u);
    EXPECT_FALSE(is_closed_wire(w->wire()));
    double len = 0;
    ASSERT_TRUE(api_wire_len(w->wire(), len).ok());
    // The quarter circle of radius 1 adds π/2 to the lines of length 2 and 3, about 6.571 in all.
    EXPECT_NEAR(len, 2 + kPi / 2 + 3, 1e-9);
    // The wire runs from the first edge's start: the third edge is used backwards.
    const COEDGE* first = w->wire()->coedge();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->edge(), edges[0]);
    // The wire arrives at (3, 1), which is the third edge's end, so its coedge runs against the
    // edge.
    EXPECT_EQ(first->next()->next()->sense(), REVERSED);

    // A closed triangle.
    EDGE* t[] = {line_edge(0, 0, 1, 0), line_edge(1, 0, 0, 1), line_edge(0, 1, 0, 0)};
    BODY* tri = nullptr;
    ASSERT_TRUE(api_make_ewire(3, t, tri).ok());
    EXPECT_TRUE(is_closed_wire(tri->wire()));
    SPAposition centroid;
    SPAunit_vector normal;
    ASSERT_TRUE(is_planar_wire(tri->wire(), centroid, normal));
    EXPECT_NEAR(normal.z(), 1.0, 1e-12); // counter-clockwise seen from +z
    EXPECT_NEAR(centroid.z(), 0.0, 1e-12);
}

// A refused call must leave its input untouched: the array entries, the edges themselves and their
// ownership.
TEST_F(WireTest, EdgesThatCannotFormAWireStayAsTheyAre) {
    EDGE* a = line_edge(0, 0, 1, 0);
    EDGE* far = line_edge(5, 5, 6, 5);
    // The first edge ends at (1, 0) and the next starts at (5, 5), so they share no end.
    EDGE* gap[] = {a, far};
    BODY* w = nullptr;
    EXPECT_FALSE(api_make_ewire(2, gap, w).ok());
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(gap[0], a);
    EXPECT_TRUE(kernel::is_live(a));
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(a, owner).ok());
    // A free edge is its own owner, which shows that no half-made body has kept hold of it.
    EXPECT_EQ(owner, a);

    BODY* block = make_block(1, 1, 1);
    // An edge that already belongs to a body cannot be taken into another.
    EDGE* of_body[] = {body_edges(block)[0]};
    EXPECT_EQ(api_make_ewire(1, of_body, w).error_number(), NOT_TOP_LEVEL);
    // The edge is still live and free after the first refusal, so listing it twice is the only
    // thing wrong here.
    EDGE* twice[] = {a, a};
    EXPECT_EQ(api_make_ewire(2, twice, w).error_number(), BAD_ARGUMENT);
}

TEST_F(WireTest, PolylinesAndPoints) {
    const SPAposition open[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 1}};
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 4, open, w).ok());
    EXPECT_EQ(body_edges(w).size(), 3u);
    EXPECT_FALSE(is_closed_wire(w->wire()));

    // A last point on the first closes the polyline.
    const SPAposition square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    ASSERT_TRUE(api_make_wire(nullptr, 5, square, w).ok());
    // Five points give four edges and only four vertices, because the last point reuses the first
    // vertex instead of adding one on top of it.
    EXPECT_EQ(body_edges(w).size(), 4u);
    EXPECT_EQ(vertices_of(w).size(), 4u);
    EXPECT_TRUE(is_closed_wire(w->wire()));

    // One point: a body of a lone vertex.
    ASSERT_TRUE(api_make_wire(nullptr, 1, open + 2, w).ok());
    EXPECT_TRUE(body_edges(w).empty());
    const std::vector<ENTITY*> vs = vertices_of(w);
    ASSERT_EQ(vs.size(), 1u);
    // The point passed is open[2], hence (1, 1, 0).
    EXPECT_POS_NEAR(static_cast<VERTEX*>(vs[0])->position(), 1, 1, 0, 1e-15);
    // A body without edges must survive copying with its vertex.
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(w, copy).ok());
    EXPECT_EQ(vertices_of(copy).size(), 1u);

    // Callers drop points within 1e-5 of their neighbours; what is left is a polyline.
    const SPAposition close[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 2e-5}, {2, 0, 0}};
    ASSERT_TRUE(api_make_wire(nullptr, 4, close, w).ok());
    // The gap of 2e-5 is kept as a short edge of its own, while the gap of 1e-9 below is refused
    // as coincident.
    EXPECT_EQ(body_edges(w).size(), 3u);
    const SPAposition twice[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1e-9}, {2, 0, 0}};
    BODY* none = nullptr;
    EXPECT_EQ(api_make_wire(nullptr, 4, twice, none).error_number(), BAD_ARGUMENT);
    // The points are valid here, so the refusal comes from the body given as first argument, which
    // has to be null.
    EXPECT_EQ(api_make_wire(w, 4, open, none).error_number(), NOT_SUPPORTED);
    EXPECT_EQ(api_make_wire(nullptr, 0, open, none).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(none, nullptr);
}

// The first body is merged into the second and ceases to exist; the second keeps its identity and
// its attributes.
TEST_F(WireTest, UnitedWiresJoinWhereTheyMeet) {
    const SPAposition first[] = {{0, 0, 0}, {2, 0, 0}};
    const SPAposition second[] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    BODY* a = nullptr;
    BODY* b = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 2, first, a).ok());
    ASSERT_TRUE(api_make_wire(nullptr, 3, second, b).ok());
    number(edges_of(a), 10);
    ASSERT_TRUE(api_unite_wires(b, a).ok());
    EXPECT_FALSE(kernel::is_live(b));
    ASSERT_NE(a->wire(), nullptr);
    EXPECT_EQ(a->wire()->next(), nullptr); // one wire
    // One edge from the first wire and two from the second; meeting at (2, 0, 0) cuts nothing.
    EXPECT_EQ(body_edges(a).size(), 3u);
    EXPECT_EQ(values_of(edges_of(a))[0], 10);

    // Crossing wires are cut where they cross: both edges in two.
    const SPAposition across[] = {{1, -1, 0}, {1, 1, 0}};
    ASSERT_TRUE(api_make_wire(nullptr, 2, across, b).ok());
    ASSERT_TRUE(api_unite_wires(b, a).ok());
    // The new edge crosses the one from (0, 0, 0) to (2, 0, 0) at (1, 0, 0) and ends at y = 1,
    // short of the edge at y = 2. Three edges become four by the cut, and the two halves of the
    // new one make six.
    EXPECT_EQ(body_edges(a).size(), 6u);
    // Both halves of the cut edge keep its attribute.
    int tens = 0;
    for (int v : values_of(edges_of(a)))
        tens += v == 10;
    EXPECT_EQ(tens, 2);
    // Solids are not wires.
    BODY* block = make_block(1, 1, 1);
    EXPECT_EQ(api_unite_wires(block, a).error_number(), WRONG_ENTITY_TYPE);
    EXPECT_TRUE(kernel::is_live(block));
}

TEST_F(WireTest, CombinedBodiesKeepTheirParts) {
    const SPAposition p[] = {{0, 0, 0}, {1, 0, 0}};
    const SPAposition q[] = {{0, 5, 0}, {1, 5, 0}, {1, 6, 0}};
    BODY* a = nullptr;
    BODY* b = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 2, p, a).ok());
    ASSERT_TRUE(api_make_wire(nullptr, 3, q, b).ok());
    number(edges_of(b), 20);
    ASSERT_TRUE(api_combine_body(b, a).ok());
    EXPECT_FALSE(kernel::is_live(b));
    // The wires lie apart, so they stay two wires within one body.
    EXPECT_EQ(listed(api_get_wires, a).size(), 2u);
    // The edge that was never numbered reads as -1. The target's edge comes first, then those of
    // the body added to it, in their own order.
    EXPECT_EQ(values_of(edges_of(a)), (std::vector<int>{-1, 20, 21}));
}

TEST_F(WireTest, PlanarSlices) {
    // A zigzag crossing x = 1.5 three times.
    const SPAposition zig[] = {{0, 0, 0}, {2, 1, 0}, {1, 2, 0}, {3, 3, 0}};
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 4, zig, w).ok());
    BODY* slice = nullptr;
    ASSERT_TRUE(api_planar_slice(w, SPAposition(1.5, 0, 0), SPAunit_vector(1, 0, 0), slice).ok());
    EXPECT_TRUE(body_edges(slice).empty());
    const std::vector<ENTITY*> vs = vertices_of(slice);
    ASSERT_EQ(vs.size(), 3u);
    std::vector<double> ys;
    for (ENTITY* v : vs) {
        const SPAposition p = static_cast<VERTEX*>(v)->position();
        EXPECT_NEAR(p.x(), 1.5, 1e-9);
        ys.push_back(p.y());
    }
    // Sorted so that the checks do not depend on the order in which the slice lists its vertices.
    std::sort(ys.begin(), ys.end());
    // The crossings follow from the segments: halfway along a rise of 1.5 gives 0.75 on the first,
    // the middle of the second gives 1.5, and a quarter of the way along the third gives 2.25.
    EXPECT_NEAR(ys[0], 0.75, 1e-9);
    EXPECT_NEAR(ys[1], 1.5, 1e-9);
    EXPECT_NEAR(ys[2], 2.25, 1e-9);

    // A block cut across: one closed wire of four edges.
    BODY* block = make_block(2, 2, 2);
    ASSERT_TRUE(
        api_planar_slice(block, SPAposition(0, 0, 0.5), SPAunit_vector(0, 0, 1), slice).ok());
    ASSERT_NE(slice->wire(), nullptr);
    EXPECT_EQ(body_edges(slice).size(), 4u);
    EXPECT_TRUE(is_closed_wire(slice->wire()));
    // Missing the body: an empty slice.
    ASSERT_TRUE(api_planar_slice(block, SPAposition(0, 0, 5), SPAunit_vector(0, 0, 1), slice).ok());
    // Missing the body is a success that still gives a body to query, not a null pointer or an
    // error.
    EXPECT_TRUE(body_edges(slice).empty());
    EXPECT_TRUE(vertices_of(slice).empty());
}

TEST_F(WireTest, PlanarWires) {
    SPAposition centroid;
    SPAunit_vector normal;
    const SPAposition straight_pts[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 3, straight_pts, w).ok());
    // Points on one line lie in countless planes, so no single normal can be given.
    EXPECT_FALSE(is_planar_wire(w->wire(), centroid, normal));
    const SPAposition bent[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}};
    ASSERT_TRUE(api_make_wire(nullptr, 4, bent, w).ok());
    // The first three points lie in the plane y = 0 and the last at y = 1, so no plane holds them
    // all.
    EXPECT_FALSE(is_planar_wire(w->wire(), centroid, normal));
    // Clockwise seen from +z: the normal points down.
    const SPAposition cw[] = {{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}};
    ASSERT_TRUE(api_make_wire(nullptr, 4, cw, w).ok());
    // The four points are not closed into a ring, yet the wire counts as planar and its direction
    // still decides the sign of the normal.
    ASSERT_TRUE(is_planar_wire(w->wire(), centroid, normal));
    EXPECT_NEAR(normal.z(), -1.0, 1e-12);
    EXPECT_NEAR(centroid.z(), 2.0, 1e-12);
}

} // namespace
