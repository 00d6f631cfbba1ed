// Spline records from NURBS data (record A, and record B by knot insertion) and what a spline
// record makes when read.

#include "model/exchange/lanrek/lkfreeform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Checks the spline records made from NURBS data by the numbers they hold and by the curve they
// describe. One clamped cubic is turned into a record that keeps its knots and into a chain whose
// first record is in Bezier form; Eval computes points of the first, and the Bernstein polynomials
// of the second must agree with it. Data that break the knot rules must give no record. The later
// tests cover how a spline is classified from its order, count and flags, and how a net of points
// is repaired where neighbours coincide.
lkNurbsCurve ClampedCubic() {
    lkNurbsCurve c;
    c.degree = 3;
    c.points = {0, 0, 0, 1, 2, 0, 2, -1, 0, 3, 2, 1, 4, 0, 0};
    c.knots = {0, 0, 0, 0, 2, 4, 4, 4, 4};
    return c;
}

// The point of a B-spline (de Boor) at u: degree p, knots t, homogeneous coordinates.
double Eval(const std::vector<double>& coordinate, const std::vector<double>& t, int p, int n,
            double u) {
    // Finds the knot span that holds u. The search starts at p and stops at n - 1, so it stays
    // inside the clamped ends. With the knots 0 0 0 0 0.5 1 1 1 1 and u = 0.5 it moves from 3 to
    // 4: a value on a knot belongs to the span that starts there.
    int s = p;
    while (s + 1 < n && t[std::size_t(s) + 1] <= u)
        ++s;
    std::vector<double> d(std::size_t(p) + 1);
    for (int j = 0; j <= p; ++j)
        d[std::size_t(j)] = coordinate[std::size_t(j + s - p)];
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            // Index i is at most s and the upper knot's index is at least s + 1, so the divisor
            // covers the span found above and is not zero while that span has a length.
            const int i = j + s - p;
            const double a =
                (u - t[std::size_t(i)]) / (t[std::size_t(i + p + 1 - r)] - t[std::size_t(i)]);
            // The inner loop runs downwards because d[j - 1] must still hold the value of the
            // previous level when d[j] is replaced.
            d[std::size_t(j)] = (1 - a) * d[std::size_t(j) - 1] + a * d[std::size_t(j)];
        }
    return d[std::size_t(p)];
}

} // namespace

TEST(LkFreeform, RecordAKeepsTheCurveOnUnitKnots) {
    lkSpline a;
    ASSERT_TRUE(lkSplineFromNurbs(ClampedCubic(), a));
    EXPECT_EQ(a.order, 4);
    EXPECT_EQ(a.count, 5);
    EXPECT_EQ(a.degree, 3);
    EXPECT_EQ(a.lastKnot, 4);
    EXPECT_EQ(a.splineFlags, 4);
    // The knots 0 to 4 are divided by their range, so the inner knot 2 becomes 0.5.
    const double expected[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(a.knots[std::size_t(i)], expected[i]);
    // The flat list of points is split by coordinate: y[1] is points[3 * 1 + 1].
    EXPECT_DOUBLE_EQ(a.y[1], 2);
}

TEST(LkFreeform, RecordBIsTheBezierFormWithBreakpoints) {
    std::unique_ptr<lkSpline> b = lkSplineRecords(ClampedCubic());
    ASSERT_TRUE(b);
    // Two cubic segments sharing an end need 3 * 2 + 1 = 7 points. Seen as knot insertion, 0.5
    // goes from one occurrence to three, which adds two points to the five.
    EXPECT_EQ(b->count, 7);
    // The index of the last breakpoint, not a knot count: the three breakpoints are 0, 0.5 and 1.
    EXPECT_EQ(b->lastKnot, 2);
    EXPECT_TRUE(b->splineFlags & 2);
    EXPECT_DOUBLE_EQ(b->knots[0], 0);
    EXPECT_DOUBLE_EQ(b->knots[1], 0.5);
    EXPECT_DOUBLE_EQ(b->knots[2], 1);
    ASSERT_TRUE(b->next);
    EXPECT_EQ(b->next->count, 5);
    EXPECT_FALSE(b->next->next);
    // The Bezier points describe the same curve: the segment ends are curve points, and the
    // points of each segment evaluate as the original curve there.
    const lkSpline& a = *b->next;
    const std::vector<double> full(a.knots.begin(), a.knots.begin() + 9);
    for (double u : {0.0, 0.1, 0.3, 0.5, 0.7, 0.95}) {
        const int segment = u < 0.5 ? 0 : 1;
        // Maps u to 0..1 within its segment: 0.7 lies in segment 1 and gives (0.7 - 0.5) / 0.5 =
        // 0.4.
        const double local = (u - segment * 0.5) / 0.5;
        for (auto member : {&lkSpline::x, &lkSpline::y, &lkSpline::z}) {
            const std::vector<double>& pa = a.*member;
            const std::vector<double>& pb = (*b).*member;
            // Neighbouring segments share a point, so segment 1 uses points 3 to 6. No division by
            // weights is needed, as this curve is not rational.
            const double* q = &pb[std::size_t(3 * segment)];
            const double s = 1 - local;
            const double bez = s * s * s * q[0] + 3 * s * s * local * q[1] +
                               3 * s * local * local * q[2] + local * local * local * q[3];
            EXPECT_NEAR(bez, Eval(pa, full, 3, 5, u), 1e-12) << u;
        }
    }
}

TEST(LkFreeform, RationalDataAreWeighted) {
    lkNurbsCurve c;
    c.degree = 2;
    c.rational = true;
    c.points = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    c.weights = {1, std::sqrt(0.5), 1};
    c.knots = {0, 0, 0, 1, 1, 1};
    std::unique_ptr<lkSpline> b = lkSplineRecords(c);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->count, 3);
    EXPECT_EQ(b->lastKnot, 1);
    EXPECT_EQ(b->splineFlags & 3, 3);
    // The middle point (1, 1, 0) is stored multiplied by its weight, so x is 0.7071;
    // lkSplinePoints divides it out again and gives 1.
    EXPECT_DOUBLE_EQ(b->next->x[1], std::sqrt(0.5));
    const std::vector<double> points = lkSplinePoints(*b->next);
    EXPECT_DOUBLE_EQ(points[3], 1);
    EXPECT_DOUBLE_EQ(points[4], 1);
}

TEST(LkFreeform, BadDataMakeNoRecords) {
    lkNurbsCurve c = ClampedCubic();
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots; this leaves 8.
    c.knots.pop_back();
    EXPECT_FALSE(lkSplineRecords(c));
    c = ClampedCubic();
    c.knots[5] = 1; // decreasing
    EXPECT_FALSE(lkSplineRecords(c));
    c = ClampedCubic();
    // Equal knots span no range, so they could not be scaled to 0..1.
    c.knots.assign(9, 2.0);
    EXPECT_FALSE(lkSplineRecords(c));
}

TEST(LkFreeform, Classification) {
    // With flags 3 the order decides: 4 gives a fitted curve, 3 a NURBS, and 2 a line, but only
    // with exactly two points. Flag 1 or 2 alone gives None for the same order and count that flag
    // 3 accepts.
    struct Case {
        int order, count, flags;
        lkSplineKind kind;
    } cases[] = {
        {2, 2, 4, lkSplineKind::Line},          {4, 2, 4, lkSplineKind::None},
        {4, 3, 4, lkSplineKind::Interpolating}, {4, 6, 4, lkSplineKind::ControlPoints},
        {4, 6, 1, lkSplineKind::None},          {4, 6, 2, lkSplineKind::None},
        {4, 6, 3, lkSplineKind::FittedCurve},   {3, 5, 3, lkSplineKind::Nurbs},
        {2, 2, 3, lkSplineKind::Line},          {2, 3, 3, lkSplineKind::None},
    };
    for (const Case& c : cases) {
        lkSpline s;
        s.order = static_cast<int16_t>(c.order);
        s.ReallocSpline(c.count, 1);
        s.count = c.count;
        s.splineFlags = static_cast<int16_t>(c.flags);
        EXPECT_EQ(lkSplineClassify(s), c.kind) << c.order << " " << c.count << " " << c.flags;
    }
}

namespace {

// A 4 by 4 grid, row i at y = i, point j at x = j, lifted in the middle.
std::vector<Pt3D> Grid() {
    std::vector<Pt3D> g;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            g.emplace_back(j, i, (i == 1 || i == 2) && (j == 1 || j == 2) ? 0.5 : 0.0);
    return g;
}

} // namespace

// The repair of a net by its coincident points: each rule moves only the point it names.
TEST(LkFreeform, NetRepairMovesTheCoincidentPoints) {
    // The damage is applied to one grid and the expected outcome to a second, fresh one, so a
    // point that moved without being named shows up as a difference.
    struct Case {
        const char* what;
        std::function<void(std::vector<Pt3D>&)> damage;
        bool noted;
        std::function<void(std::vector<Pt3D>& expected)> repaired;
    };
    auto at = [](std::vector<Pt3D>& g, int i, int j) -> Pt3D& { return g[std::size_t(i * 4 + j)]; };
    // In the second case point (1, 2) falls on (2, 0, 0) and is moved a tenth of the way to row
    // 2's point (2, 2, 0.5), which gives (2, 0.2, 0.05). The third case is noted although no point
    // moves.
    const Case cases[] = {
        {"sound grid", [](auto&) {}, false, [](auto&) {}},
        {"first two rows coincide at one column", [&](auto& g) { at(g, 1, 2) = at(g, 0, 2); }, true,
         [&](auto& e) { at(e, 1, 2) = at(e, 0, 2) + (at(e, 2, 2) - at(e, 0, 2)) * 0.1; }},
        {"the last two rows coincide: nothing to move towards",
         [&](auto& g) { at(g, 3, 1) = at(g, 2, 1); }, true,
         [&](auto& e) { at(e, 3, 1) = at(e, 2, 1); }},
        {"two points of a row within 0.001",
         [&](auto& g) { at(g, 1, 1) = at(g, 1, 0) + Pt3D(0.0004, 0, 0); }, true,
         [&](auto& e) {
             at(e, 1, 1) = at(e, 1, 0) + Pt3D(0.0004, 0, 0);
             // Replaces the value set just before: a tenth of the way from (0, 1, 0) to (2, 1,
             // 0.5) is (0.2, 1, 0.05).
             at(e, 1, 1) = at(e, 1, 0) + (at(e, 1, 2) - at(e, 1, 0)) * 0.1;
         }},
        {"the last two points of a row coincide", [&](auto& g) { at(g, 2, 3) = at(g, 2, 2); }, true,
         [&](auto& e) {
             at(e, 2, 3) = at(e, 2, 2);
             // At the end of a row the last point stays and its neighbour is drawn back, here from
             // x = 2 to x = 1.9.
             at(e, 2, 2) = at(e, 2, 1) + (at(e, 2, 2) - at(e, 2, 1)) * 0.9;
         }},
        {"a row gathered within 0.001 becomes its first point",
         [&](auto& g) {
             for (int j = 0; j < 4; ++j)
                 at(g, 0, j) = Pt3D(0.0002 * j, 0, 0);
         },
         true,
         [&](auto& e) {
             for (int j = 0; j < 4; ++j)
                 at(e, 0, j) = Pt3D(0, 0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Pt3D> grid = Grid(), expected = Grid();
        c.damage(grid);
        c.repaired(expected);
        EXPECT_EQ(lkRepairNet(grid, 4, 4), c.noted);
        for (std::size_t k = 0; k < grid.size(); ++k)
            EXPECT_LT((grid[k] - expected[k]).length(), 1e-12) << "point " << k;
    }
    // Five points cannot fill the 16 places that 4 by 4 claims.
    std::vector<Pt3D> tooFew(5);
    EXPECT_FALSE(lkRepairNet(tooFew, 4, 4)) << "a grid shorter than its counts is left";
}
