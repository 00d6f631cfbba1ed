// Circle constructions and circle intersections.

#include <cmath>
#include <vector>

#include "model/curves/bspline.h"
#include "model/curves/circleconstruct.h"
#include "model/curves/tests/curves_fixture.h"

namespace {

using CircleConstructTest = CurveEntityTest;

TEST_F(CircleConstructTest, CircleCircleIntersections) {
    CircleClass* unit = Own(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    struct Case {
        Pt3D centre;
        double radius;
        Pt3D normal;
        short result;
        std::vector<Pt3D> points;
    };
    // Unit circles with centres 1 apart cross at x = 0.5, where y = +-sqrt(1 - 0.25).
    const double h = std::sqrt(0.75);
    // Touching and crossing both give 1, told apart by the count. Separate and concentric circles
    // give 0, and circles in different planes give -1, also with no points.
    const Case cases[] = {
        {{2, 0, 0}, 1, {0, 0, 1}, 1, {{1, 0, 0}}},
        {{1, 0, 0}, 1, {0, 0, 1}, 1, {{0.5, h, 0}, {0.5, -h, 0}}},
        {{3, 0, 0}, 1, {0, 0, 1}, 0, {}},
        {{0, 0, 0}, 2, {0, 0, 1}, 0, {}},
        {{1, 0, 0}, 1, {0, 1, 0}, -1, {}},
    };
    for (const Case& c : cases) {
        CircleClass* other = Own(new CircleClass(c.centre, c.radius, c.normal));
        // Starting at -1 shows whether the count is written even when there is no intersection.
        long count = -1;
        Pt3D two[2];
        EXPECT_EQ(CIRCLE_Intersect(unit, other, &count, two), c.result) << c.centre.x;
        ASSERT_EQ(count, static_cast<long>(c.points.size())) << c.centre.x;
        for (size_t i = 0; i < c.points.size(); ++i) {
            // The two points may come in either order.
            const double d0 = (two[i] - c.points[0]).length();
            const double d1 = c.points.size() > 1 ? (two[i] - c.points[1]).length() : d0;
            EXPECT_LT(std::fmin(d0, d1), 1e-6) << c.centre.x << " point " << i;
        }
    }
}

TEST_F(CircleConstructTest, CircleLineIntersections) {
    CircleClass* unit = Own(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    struct Case {
        Pt3D a, b;
        short extend;
        short result;
        std::vector<Pt3D> points; // in any order
    };
    const double h = std::sqrt(0.75);
    // With extend 0 only points within the segment count, so the one starting at the centre meets
    // the circle once. With extend 1 a line that misses still gives 1 and reports its point
    // nearest the centre, (0,3,0), twice; that point is not on the circle.
    const Case cases[] = {
        {{-2, 0, 0}, {2, 0, 0}, 0, 1, {{-1, 0, 0}, {1, 0, 0}}},
        {{0, 0, 0}, {2, 0, 0}, 0, 1, {{1, 0, 0}}},
        {{0.5, -2, 0}, {0.5, 2, 0}, 0, 1, {{0.5, h, 0}, {0.5, -h, 0}}},
        {{-2, 3, 0}, {2, 3, 0}, 0, 0, {}},
        {{-2, 3, 0}, {2, 3, 0}, 1, 1, {{0, 3, 0}, {0, 3, 0}}},
        {{0, 0, 0}, {0, 0, 0}, 0, 0, {}}, // too short
    };
    for (const Case& c : cases) {
        Pt3D line[2] = {c.a, c.b};
        long count = -1;
        Pt3D two[2];
        EXPECT_EQ(CIRCLE_LineIntersect(unit, line, c.extend, &count, two), c.result)
            << c.a.x << "," << c.a.y;
        ASSERT_EQ(count, static_cast<long>(c.points.size())) << c.a.x << "," << c.a.y;
        for (size_t i = 0; i < c.points.size(); ++i) {
            // Each point found is compared with its nearest expected point, which makes the order
            // irrelevant.
            double best = 1e9;
            for (const Pt3D& q : c.points)
                best = std::fmin(best, (two[i] - q).length());
            EXPECT_LT(best, 1e-9) << c.a.x << "," << c.a.y << " point " << i;
        }
    }
    // A line leaving the circle's plane is intersected by the modeler.
    Pt3D through[2] = {Pt3D(1, 0, -1), Pt3D(1, 0, 1)};
    long count = 0;
    Pt3D two[2];
    EXPECT_EQ(CIRCLE_LineIntersect(unit, through, 0, &count, two), 1);
    ASSERT_GE(count, 1); // the modeler may report the touching point twice
    ASSERT_LE(count, 2);
    for (long i = 0; i < count; ++i)
        EXPECT_PT_NEAR(two[i], 1, 0, 0, 1e-6);
}

TEST_F(CircleConstructTest, PointConstructions) {
    // The first point is the centre and the second lies on the circle, so the radius is their
    // distance, 2.
    Pt3D two[2] = {Pt3D(0, 0, 0), Pt3D(0, 2, 0)};
    CircleClass* c = Own(CIRCLE_CreateCenterPtOn(two));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_flags.subtype, 2);
    EXPECT_NEAR(c->Radius(), 2.0, 1e-12);
    EXPECT_EQ(c->Angle(), 360.0);

    // Centre, start and end, in that order.
    Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    CircleClass* arc = Own(CIRCLE_Create2Pt(three));
    // Angle and normal have to be read together: -90 degrees about -z is the same turn as 90 about
    // +z, the short way from (1,0,0) to (0,1,0).
    EXPECT_NEAR(arc->Angle(), -90.0, 1e-9);
    EXPECT_PT_NEAR(arc->Normal(), 0, 0, -1, 1e-12);

    Pt3D pts[5];
    // Five points make four equal steps, because the last repeats the first. The chords are then
    // the sides of a square in the unit circle, each sqrt(2) long.
    CIRCLE_CalcPts(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1), 5, pts);
    EXPECT_NEAR((pts[4] - pts[0]).length(), 0.0, 1e-9);
    EXPECT_NEAR(pts[0].length(), 1.0, 1e-12);
    EXPECT_NEAR((pts[1] - pts[0]).length(), std::sqrt(2.0), 1e-9);
}

TEST_F(CircleConstructTest, CircleFromPolyline) {
    Pt3D three[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)};
    // Three points always fit some circle or line, so they are no evidence of a circle and are
    // refused.
    EXPECT_EQ(CIRCLE_FromPolyline(three, 3), nullptr);
    std::vector<Pt3D> full;
    for (int i = 0; i < 12; ++i)
        full.push_back(Pt3D(2 * std::cos(i * 2 * M_PI / 11), 2 * std::sin(i * 2 * M_PI / 11), 0));
    // The twelfth point is at a full turn and differs from the first only by rounding; copying it
    // closes the polyline exactly.
    full.back() = full.front();
    CircleClass* c = CIRCLE_FromPolyline(full.data(), 12); // inserted into the drawing
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_flags.subtype, 3);
    EXPECT_NEAR(c->Radius(), 2.0, 1e-9);
    std::vector<Pt3D> quarter;
    // Six points 18 degrees apart cover 90 degrees. An open run becomes an arc of subtype 8, where
    // the closed one above became a full circle of subtype 3.
    for (int i = 0; i < 6; ++i)
        quarter.push_back(Pt3D(std::cos(i * M_PI / 10), std::sin(i * M_PI / 10), 0));
    CircleClass* a = CIRCLE_FromPolyline(quarter.data(), 6);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_flags.subtype, 8);
    // The first three points lie on a circle of radius 1 about (1,0,0), but the fourth is sqrt(5)
    // away from that centre.
    Pt3D zigzag[5] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0), Pt3D(4, 0, 0)};
    EXPECT_EQ(CIRCLE_FromPolyline(zigzag, 5), nullptr);
}

TEST_F(CircleConstructTest, TangentToTwoLinesWithARadius) {
    LineClass* x = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    LineClass* y = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 10, 0)));
    EntData* two[2] = {x, y};
    // Circles of radius 1 touching both axes have centres at (+-1,+-1); the pick at (2,2,0)
    // selects the one in its own quadrant.
    CircleClass* c = Own(CIRCLE_2Tangents(1.0, two, Pt3D(2, 2, 0), 0));
    ASSERT_NE(c, nullptr);
    EXPECT_PT_NEAR(c->Center(), 1, 1, 0, 1e-6);
    EXPECT_NEAR(c->Radius(), 1.0, 1e-6);
}

TEST_F(CircleConstructTest, VariantsStayWithinTheRoomGiven) {
    CircleClass* a = Own(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    CircleClass* b = Own(new CircleClass(Pt3D(3, 0, 0), 1.0, Pt3D(0, 0, 1)));
    EntData* two[2] = {a, b};
    CircleClass* out[8] = {};
    // The count goes in as the room in the array and comes back as the number of circles stored.
    long count = 3; // room for three only
    CIRCLE_2Tangents_variants(2.0, two, Pt3D(1.5, 5, 0), 0, out, &count);
    EXPECT_EQ(count, 3);
    for (long i = 0; i < count; ++i) {
        ASSERT_NE(out[i], nullptr);
        Own(out[i]);
        EXPECT_NEAR(out[i]->Radius(), 2.0, 1e-9);
        // Each touches both circles: its centre lies r +- 1 from theirs.
        const double da = (out[i]->Center() - a->Center()).length();
        // A circle of radius 2 touching one of radius 1 has its centre 2 + 1 = 3 away when it lies
        // outside, or 2 - 1 = 1 away when it encloses it.
        EXPECT_TRUE(std::fabs(da - 3.0) < 1e-6 || std::fabs(da - 1.0) < 1e-6) << da;
    }
}

} // namespace

namespace {

TEST_F(CircleConstructTest, CirclesFromCurvesAndTangents) {
    // A closed B-spline through points of a circle is recognised as that circle.
    std::vector<Pt3D> pts;
    // Steps of 22.5 degrees; the seventeenth point comes back to the first.
    for (int i = 0; i <= 16; ++i)
        pts.push_back(Pt3D(1 + 2 * std::cos(i * M_PI / 8), 2 * std::sin(i * M_PI / 8), 0));
    pts.push_back(Pt3D());
    pts.push_back(Pt3D());
    // The count of 17 leaves out the two extra points at the end of the vector.
    auto* closed = Own(new BSplClass(pts.data(), 17, 1));
    ASSERT_EQ(closed->Regen(), 1);
    CircleClass* c = Own(CIRCLE_SplineToCircle(closed, 0.01));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_flags.subtype, 2);
    EXPECT_PT_NEAR(c->Center(), 1, 0, 0, 1e-3);
    EXPECT_NEAR(c->Radius(), 2.0, 1e-3);
    // The spline only approximates the circle between its points, so a tolerance of 1e-9 rejects
    // what 0.01 accepts.
    EXPECT_EQ(CIRCLE_SplineToCircle(closed, 1e-9), nullptr);

    // Through two points and touching a line.
    LineClass* floor = Own(new LineClass(Pt3D(-10, 0, 0), Pt3D(10, 0, 0)));
    // The first point is the pick near the line, the other two lie on the circle. A centre (0,k)
    // at equal distance from (1,1,0) and the line needs 1 + (1-k)^2 = k^2, so k = 1.
    Pt3D three[3] = {Pt3D(0, 0.1, 0), Pt3D(-1, 1, 0), Pt3D(1, 1, 0)};
    CircleClass* t = Own(CIRCLE_1Tangent(floor, three, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->Center().y - t->Radius(), 0.0, 1e-6);

    // Touching two lines through a point, by iteration.
    LineClass* x = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    LineClass* y = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 10, 0)));
    // The point on the circle stands in the middle, between the picks on the two lines.
    Pt3D picks[3] = {Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    CircleClass* two = Own(CIRCLE_2TanPtOn(x, y, picks, 0));
    ASSERT_NE(two, nullptr);
    // A circle touching both axes has its centre as far from each as its radius. The tolerance is
    // wider here because the iteration stops at an approximation.
    EXPECT_NEAR(two->Center().y, two->Radius(), 1e-4);
    EXPECT_NEAR(two->Center().x, two->Radius(), 1e-4);
}

} // namespace
