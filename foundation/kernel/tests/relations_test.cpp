// Distances between entities and how an edge lies along another.

#include <memory>

#include "foundation/kernel/api_relations.h"
#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using RelationsTest = KernelTest;

edge_entity_rel relate(EDGE* e, ENTITY* other) {
    edge_entity_rel* rel = nullptr;
    EXPECT_TRUE(api_edent_rel(e, other, rel).ok());
    std::unique_ptr<edge_entity_rel> owned(rel);
    return rel ? *rel : edge_entity_rel{};
}

TEST_F(RelationsTest, DistanceBetweenEdges) {
    EDGE* a = line_edge(0, 0, 10, 0);
    EDGE* b = line_edge(3, 2, 3, 5);
    SPAposition pa, pb;
    double d = -1;
    ASSERT_TRUE(api_entity_entity_distance(a, b, pa, pb, d).ok());
    EXPECT_NEAR(d, 2.0, 1e-9);
    EXPECT_POS_NEAR(pa, 3, 0, 0, 1e-9);
    EXPECT_POS_NEAR(pb, 3, 2, 0, 1e-9);

    EDGE* crossing = line_edge(5, -1, 5, 1);
    ASSERT_TRUE(api_entity_entity_distance(a, crossing, pa, pb, d).ok());
    EXPECT_NEAR(d, 0.0, 1e-9);
    EXPECT_POS_NEAR(pa, 5, 0, 0, 1e-9);

    // Edge to body: a cube of side 2 about the origin and a line one above its top.
    BODY* cube = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 2, 2, cube).ok());
    EDGE* above = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(-5, 0, 2), SPAposition(5, 0, 2), above).ok());
    ASSERT_TRUE(api_entity_entity_distance(above, cube, pa, pb, d).ok());
    EXPECT_NEAR(d, 1.0, 1e-7);
    for (EDGE* e : {a, b, crossing, above})
        api_del_entity(e);
    api_del_entity(cube);
}

TEST_F(RelationsTest, DistanceRefusesMissingEntities) {
    EDGE* a = line_edge(0, 0, 1, 0);
    SPAposition pa(7, 7, 7), pb;
    double d = 42;
    EXPECT_FALSE(api_entity_entity_distance(a, nullptr, pa, pb, d).ok());
    EXPECT_EQ(d, 42);
    EXPECT_POS_NEAR(pa, 7, 7, 7, 0);
    api_del_entity(a);
}

TEST_F(RelationsTest, EdgeEntityRelations) {
    EDGE* base = line_edge(0, 0, 10, 0);
    struct Case {
        double x0, y0, x1, y1;
        edent_rel_type expected;
    };
    const Case cases[] = {
        {2, 0, 6, 0, edent_coincident},   // wholly on the base line
        {8, 0, 14, 0, edent_overlapping}, // partly on it
        {5, -1, 5, 1, edent_touching},    // crosses it
        {0, 1, 10, 1, edent_apart},       // parallel, apart
        {-5, 0, -1, 0, edent_apart},      // on the same line, beyond its end
    };
    for (const Case& c : cases) {
        EDGE* e = line_edge(c.x0, c.y0, c.x1, c.y1);
        const edge_entity_rel rel = relate(e, base);
        EXPECT_EQ(rel.status, 0);
        EXPECT_EQ(rel.relation, c.expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        api_del_entity(e);
    }
    // The overlap's stretch is reported in the edge's parameters (distance from its start).
    EDGE* part = line_edge(8, 0, 14, 0);
    const edge_entity_rel rel = relate(part, base);
    EXPECT_NEAR(rel.overlap_start, 0.0, 1e-9);
    EXPECT_NEAR(rel.overlap_end, 2.0, 6.0 / 64 + 1e-9);

    // An arc over half of a full circle lies wholly on it.
    EDGE* circle = circle_edge(0, 0, 2, 0, 2 * kPi);
    EDGE* arc = circle_edge(0, 0, 2, 0.5, 2.0);
    EXPECT_EQ(relate(arc, circle).relation, edent_coincident);
    EXPECT_EQ(relate(circle, arc).relation, edent_overlapping);

    edge_entity_rel* none = nullptr;
    EXPECT_FALSE(api_edent_rel(nullptr, base, none).ok());
    EXPECT_EQ(none, nullptr);
    for (EDGE* e : {base, part, circle, arc})
        api_del_entity(e);
}

} // namespace
