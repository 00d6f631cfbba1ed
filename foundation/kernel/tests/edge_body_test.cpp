// Where an edge meets the faces of a body.

#include "foundation/kernel/api_edge_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using EdgeBodyTest = KernelTest;

TEST_F(EdgeBodyTest, AnEdgeMeetsABlockWhereItCrossesItsFaces) {
    BODY* block = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 2, 2, block).ok()); // centred on the origin
    struct Case {
        const char* name;
        double x0, x1;
        size_t points;
    };
    // The side faces are at x = -1 and x = 1. A line ending at 0 stops inside after one crossing;
    // one ending at -2 stops short by 1.
    const Case cases[] = {
        {"through both sides", -3, 3, 2},
        {"into one side", -3, 0, 1},
        {"short of it", -3, -2, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // At y = 0.25 and z = 0 the line meets the faces away from their borders, so a crossing
        // belongs to one face.
        EDGE* line = line_edge(c.x0, 0.25, c.x1, 0.25);
        std::vector<SPAposition> points;
        ASSERT_TRUE(api_edge_body_points(line, block, points).ok());
        ASSERT_EQ(points.size(), c.points);
        // The absolute value accepts either side, so the order of the points is left open.
        for (SPAposition const& p : points)
            EXPECT_NEAR(std::fabs(p.x()), 1, 1e-9);
        api_del_entity(line);
    }
    // A marker point shows whether the failed call touches the list.
    std::vector<SPAposition> untouched = {SPAposition(9, 9, 9)};
    EXPECT_FALSE(api_edge_body_points(nullptr, block, untouched).ok());
    EXPECT_EQ(untouched.size(), 1u) << "a failed call leaves the answer as it was";
    api_del_entity(block);
}

} // namespace
