/*
 * Exercises the point list functions in two groups: those that rework arrays of points or
 * segments, and those that look up the nearest point on a polyline or entity. The array tests pass
 * small hand-made lists and compare the exact count, order and coordinates that come back. The
 * projection tests build entities in place, hand them points or display blocks, and check both the
 * return code and the foot found. What "nearest" means there depends on the global curview, so
 * tests that need a view set it, and the fixture clears it afterwards.
 */
#include "model/geometry/pointlist.h"

#include "foundation/base/safemalloc.h"
#include "foundation/geometry/matrix4.h"
#include "model/curves/circle.h"
#include "model/solids/solid.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A tolerance of 0 demands equal coordinates, which the callers use where a point must be passed
// through unchanged.
void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

void ExpectList(Pt3D const* got, long n, std::vector<Pt3D> const& want, const char* what = "") {
    // The count is asserted before the loop, because a longer result would index past the end of
    // want. ASSERT leaves this helper alone; the calling test carries on.
    ASSERT_EQ(n, long(want.size())) << what;
    for (long i = 0; i < n; ++i)
        ExpectNear(got[i], want[i], 1e-12, what);
}

TEST(PointList, ReverseAndRemoveDuplicates) {
    // Two near matches sit side by side: an exact repeat and a pair 0.0000005 apart in z. The last
    // point equals the first but is not its neighbour, so it must survive, and five points become
    // three.
    std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0.0000005),
                             Pt3D(0, 0, 0)};
    long count = 0;
    ASSERT_EQ(GEOMU_RemoveDuplicates(pts.data(), 5, &count), 1);
    ExpectList(pts.data(), count, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 0)});
    EXPECT_EQ(GEOMU_RemoveDuplicates(pts.data(), 0, &count), 0);

    // The count limits the reversal to the first two entries, (0,0,0) and (1,0,0), which change
    // places within the array.
    GEOMU_ReversePts(pts.data(), 2);
    ExpectNear(pts[0], Pt3D(1, 0, 0), 0);
    ExpectNear(pts[1], Pt3D(0, 0, 0), 0);
}

// The tolerance is compared with how far a point lies off the line between its kept neighbours. In
// the first case (1,0,0) lies on that line and goes, while the corner (2,0,0) is about 0.89 away
// from the line (0,0,0)-(2,1,0) and stays. The bump of 0.05 stays at 0.01 and goes at 0.1. End
// points remain even when the tolerance equals the whole length.
TEST(PointList, ReducePtsKeepsCornersWithinTolerance) {
    struct {
        std::vector<Pt3D> in;
        double tol;
        std::vector<Pt3D> want;
        const char* what;
    } cases[] = {
        {{Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0)},
         0.01,
         {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0)},
         "a straight run"},
        {{Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(4, 0, 0)},
         0.01,
         {Pt3D(0, 0, 0), Pt3D(4, 0, 0)},
         "collinear points, several passes"},
        {{Pt3D(0, 0, 0), Pt3D(1, 0.05, 0), Pt3D(2, 0, 0)},
         0.01,
         {Pt3D(0, 0, 0), Pt3D(1, 0.05, 0), Pt3D(2, 0, 0)},
         "a bump above the tolerance"},
        {{Pt3D(0, 0, 0), Pt3D(1, 0.05, 0), Pt3D(2, 0, 0)},
         0.1,
         {Pt3D(0, 0, 0), Pt3D(2, 0, 0)},
         "the same bump within it"},
        {{Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, 1.0, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, "two points"},
    };
    for (auto& c : cases) {
        // Starting at -1 makes a call that leaves the count unwritten fail the size check.
        long count = -1;
        ASSERT_EQ(GEOMU_ReducePts(c.tol, c.in.data(), long(c.in.size()), &count), 1) << c.what;
        ExpectList(c.in.data(), count, c.want, c.what);
    }
}

// Takes segments as consecutive pairs of points and returns the joined chain. The callee allocates
// the output array, so the points are copied into a vector before SafeFree releases it. The check
// is an EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<Pt3D> Chain(std::vector<Pt3D> segs) {
    Pt3D* out = nullptr;
    long count = 0;
    EXPECT_EQ(GEOMU_ReducePairedPoints(segs.data(), long(segs.size()), &out, &count), 1);
    std::vector<Pt3D> chain(out, out + count);
    SafeFree(reinterpret_cast<long*>(out));
    return chain;
}

TEST(PointList, ReducePairedPointsChainsBothEnds) {
    // The first segment in the middle of the chain, the others turned either way.
    auto chain = Chain({Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0),
                        Pt3D(2, 0.001, 0)});
    // The joint keeps the first segment's own (2,0,0), not the (2,0.001,0) of the segment attached
    // to it; the 1e-12 tolerance of ExpectList would show the difference.
    ExpectList(chain.data(), long(chain.size()),
               {Pt3D(3, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 0)}, "open chain");

    // Nothing joins the first segment at its end: the search starts from its other end.
    chain = Chain({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 0)});
    ExpectList(chain.data(), long(chain.size()), {Pt3D(-1, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0)},
               "joined at the first segment's start");

    // A closed square in shuffled order closes on its first point; a gap wider than 0.005
    // does not join.
    chain = Chain({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                   Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)});
    ExpectList(chain.data(), long(chain.size()),
               {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)},
               "closed");
    // The gap from 1 to 1.01 is twice the joining limit, so the chain stops after the first
    // segment's two points.
    chain = Chain({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1.01, 0, 0), Pt3D(2, 0, 0)});
    EXPECT_EQ(chain.size(), 2u);

    Pt3D one[1] = {Pt3D()};
    Pt3D* out = nullptr;
    long count = 0;
    EXPECT_EQ(GEOMU_ReducePairedPoints(one, 1, &out, &count), 0);
}

// Segments are reordered in place and the count is in points, not segments. Unlike chaining,
// joined ends are not merged: the moved segment keeps its own (1,0.001,0), checked with tolerance
// 0.
TEST(PointList, SortSegmentsOrdersAndTurnsSegments) {
    std::vector<Pt3D> segs = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(5, 5, 0),
                              Pt3D(6, 6, 0), Pt3D(2, 0, 0), Pt3D(1, 0.001, 0)};
    ASSERT_EQ(GEOMU_SortSegments(segs.data(), 6), 1);
    ExpectNear(segs[2], Pt3D(1, 0.001, 0), 0, "third segment moved up, turned round");
    ExpectNear(segs[3], Pt3D(2, 0, 0), 0);

    // The sides of a triangle, the last one given the wrong way round: it is turned too.
    std::vector<Pt3D> tri = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0),
                             Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    ASSERT_EQ(GEOMU_SortSegments(tri.data(), 6), 1);
    ExpectList(
        tri.data(), 6,
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)});
}

TEST(PointList, ProjectPointOntoAPolyline) {
    DPt3D line[3] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(2, 0, 0)};
    struct {
        Pt3D p, out, dir;
        double param;
        const char* what;
    } cases[] = {
        {Pt3D(-1, 1, 0), Pt3D(-1, 0, 0), Pt3D(1, 0, 0), -1.0, "before the start"},
        {Pt3D(1.5, 1, 0), Pt3D(1.5, 0, 0), Pt3D(1, 0, 0), 0.75, "within the last segment"},
        {Pt3D(0.5, -2, 0), Pt3D(0.5, 0, 0), Pt3D(1, 0, 0), 0.25, "within the first segment"},
        {Pt3D(3, 1, 0), Pt3D(3, 0, 0), Pt3D(1, 0, 0), 2.0, "beyond the end"},
    };
    for (auto const& c : cases) {
        Pt3D out, dir;
        double param = 99;
        ASSERT_EQ(GEOMU_ProjectPoint(line, 3, c.p, &out, &dir, &param), 1) << c.what;
        ExpectNear(out, c.out, 1e-6, c.what);
        ExpectNear(dir, c.dir, 1e-6, c.what);
        EXPECT_NEAR(param, c.param, 1e-6) << c.what;
        // The snap's perpendicular asks for the point alone.
        Pt3D alone;
        ASSERT_EQ(GEOMU_ProjectPoint(line, 3, c.p, &alone, nullptr, nullptr), 1) << c.what;
        ExpectNear(alone, c.out, 1e-6, c.what);
    }
}

class ViewProjectTest : public ::testing::Test {
protected:
    // The tests point curview at a view on their own stack. Clearing it here also covers a test
    // that an ASSERT ends early, so no later test sees a dangling pointer.
    void TearDown() override { curview = nullptr; }
};

TEST_F(ViewProjectTest, PointsLinesAndCircles) {
    Pt3D out;
    EntData point;
    point.m_flags.SetType(ENT_POINT);
    Pt3D at(3, 4, 5);
    point.AssignPts(&at, 1);
    ASSERT_EQ(GEOMU_ViewProjectPoint(&point, Pt3D(-100, 7, 0), &out), 1);
    ExpectNear(out, at, 0, "a point entity answers its point");

    // A view looking along -Y (model Y onto the view's depth): depth is ignored.
    ViewClass view;
    view.SetViewMatrix(Matrix4(Pt3D(0, 1, 0), Pt3D(0, 0, 1)));
    curview = &view;
    EntData line;
    line.m_flags.SetType(ENT_LINE);
    std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 0, 4)};
    line.AssignPts(pts.data(), 3);
    // In the view this query is (1, 0.2), which is 0.2 from the first segment and 3 from the
    // second. The answer lies on the line itself, with y = 0 and not the query's 50.
    ASSERT_EQ(GEOMU_ViewProjectPoint(&line, Pt3D(1, 50, 0.2), &out), 1);
    ExpectNear(out, Pt3D(1, 0, 0), 1e-9, "first segment");
    ASSERT_EQ(GEOMU_ViewProjectPoint(&line, Pt3D(3.9, -20, 3), &out), 1);
    ExpectNear(out, Pt3D(4, 0, 3), 1e-9, "second segment");

    // Separate segments: the gap between 0-1 and 2-3 is not a segment.
    EntData pairs;
    pairs.m_flags.SetType(ENT_LINE);
    pairs.m_flags.SetSubType(ENT_SUB_LINE_SEGMENTS);
    std::vector<Pt3D> two = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0), Pt3D(4, 0, 0)};
    pairs.AssignPts(two.data(), 4);
    // Seen in the view, x = 2 falls beyond the end of one segment and before the start of the
    // other, so neither has a foot and the call answers 0.
    EXPECT_EQ(GEOMU_ViewProjectPoint(&pairs, Pt3D(2, 0, 0), &out), 0);
    EXPECT_EQ(GEOMU_ViewProjectPoint(&pairs, Pt3D(3.5, 0, 1), &out), 1);

    // A circle in the view plane: the display polygon's nearest point is moved onto the
    // circle.
    curview = nullptr;
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    circle.Radius(2.0); // no modeler here: the failed shadow edge left the radius 0
    std::vector<Pt3D> poly;
    // Nine points for eight sides: the one at 360 degrees closes the polygon.
    for (int i = 0; i <= 8; ++i)
        poly.push_back(circle.PointAt(45.0 * i));
    circle.AssignDPts(poly.data(), 1, long(poly.size()));
    const double a = M_PI / 8; // toward the middle of the display segment from 0 to 45 degrees
    ASSERT_EQ(
        GEOMU_ViewProjectPoint(&circle, Pt3D(1 + 3 * std::cos(a), 1 + 3 * std::sin(a), 0), &out),
        1);
    // The foot on the chord is 2 * cos(22.5 degrees), about 1.85, from the centre; the expected
    // point is at the full radius of 2.
    ExpectNear(out, Pt3D(1 + 2 * std::cos(a), 1 + 2 * std::sin(a), 0), 1e-6);
    // Toward a corner of the display polygon no segment has the foot within it.
    EXPECT_EQ(GEOMU_ViewProjectPoint(&circle, Pt3D(4, 4, 0), &out), 0);
}

TEST_F(ViewProjectTest, SolidDisplayBlocks) {
    SolidClass solid;
    Pt3D out;
    EXPECT_EQ(GEOMU_ViewProjectPoint(&solid, Pt3D(), &out), 0) << "no display points";

    // Two polylines: (0,0)-(2,0) and (0,5)-(2,5)-(2,7).
    std::vector<Pt3D> block = {Pt3D(2, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(2, 0, 0),
                               Pt3D(3, 0, 0), Pt3D(0, 5, 0), Pt3D(2, 5, 0), Pt3D(2, 7, 0)};
    solid.AssignDPts(block.data(), 3, long(block.size()));
    // The side from (2,5) to (2,7) is the one with a foot inside it, at (2,6).
    ASSERT_EQ(GEOMU_ViewProjectPoint(&solid, Pt3D(2.5, 6, 0), &out), 1);
    ExpectNear(out, Pt3D(2, 6, 0), 1e-6);
    // A solid still answers 1 when no segment has the foot within it, where the line and circle
    // above answer 0.
    EXPECT_EQ(GEOMU_ViewProjectPoint(&solid, Pt3D(-9, -9, 0), &out), 1) << "nothing qualifies";

    // A count that runs past the block ends the walk instead of reading beyond it.
    block[4] = Pt3D(300, 0, 0);
    solid.AssignDPts(block.data(), 3, long(block.size()));
    // Set to a value off both polylines, so the y of 0 below shows that the call wrote a result.
    out = Pt3D(9, 9, 9);
    EXPECT_EQ(GEOMU_ViewProjectPoint(&solid, Pt3D(2.5, 6, 0), &out), 1);
    EXPECT_NEAR(out.y, 0.0, 1e-6) << "only the first polyline was read";
}

} // namespace
