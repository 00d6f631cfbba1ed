// The scanline renderer's edge values on a row and its interpolation.

#include "display/views/rndsoft.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a triangle's row positions y, a value a at each vertex and the row to cut. On
// row 5, edge 01 runs from 0 at y 0 to 100 at y 10 and gives 50. A row through a vertex yields
// that vertex's value first, then the opposite edge's.
TEST(ScanEdges, TheTwoValuesComeFromTheEdgesTheRowCrosses) {
    struct Case {
        const char* what;
        double y[3], a[3], row;
        double first, second;
    };
    const Case cases[] = {
        {"through edges 01 and 20", {0, 10, 20}, {0, 100, 0}, 5, 50, 0},
        {"through edges 12 and 20", {0, 10, 20}, {0, 100, 0}, 15, 50, 0},
        {"at vertex 0", {5, 0, 10}, {7, 0, 100}, 5, 7, 50},
        {"at vertex 1", {0, 5, 10}, {0, 7, 100}, 5, 7, 50},
        {"at vertex 2", {0, 10, 5}, {0, 100, 7}, 5, 7, 50},
        // A flat triangle spans its first two vertices only.
        {"all on the row", {4, 4, 4}, {1, 9, 30}, 4, 1, 9},
        {"below every edge", {0, 1, 2}, {3, 4, 5}, 9, 3, 4},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects -1, so an output left unwritten fails.
        double first = -1, second = -1;
        GetLRExtents(c.y[0], c.y[1], c.y[2], c.a[0], c.a[1], c.a[2], c.row, &first, &second);
        EXPECT_DOUBLE_EQ(first, c.first);
        EXPECT_DOUBLE_EQ(second, c.second);
    }
}

TEST(ScanEdges, InterpolationTakesTheLaterEndForASingleColumn) {
    EXPECT_DOUBLE_EQ(CalcNormal(0, 10, 5, 2, 4), 3);
    EXPECT_DOUBLE_EQ(CalcNormal(0, 10, 0, 2, 4), 2);
    // With equal ends there is no width to divide by, and the later value, 4, is the answer.
    EXPECT_DOUBLE_EQ(CalcNormal(3, 3, 3, 2, 4), 4);
}

} // namespace
