// Degree elevation and knot insertion keep the shape; refusals and failures change nothing.
#include "foundation/surfaces/tests/nurbkit_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace nurbkit_test;

namespace {

// Point i is (i, 2 cos(1.1 i), 0.3 i * i), so point 2 has x = 2 and z = 1.2. The even steps in x
// keep the points distinct, and the bends in y and z make a change of shape show up as a distance.
std::vector<PT3D> Wave(int n) {
    std::vector<PT3D> p;
    for (int i = 0; i < n; ++i)
        p.push_back({double(i), std::cos(i * 1.1) * 2.0, 0.3 * i * i});
    return p;
}

// The largest distance between two curves taken at equal parameters, so a curve with the same path
// but another parametrisation would count as different. The samples s / 999 include both ends, 0
// and 1.
double CurveGap(NURBCurveData const& a, NURBCurveData const& b) {
    double worst = 0.0;
    for (int s = 0; s < 1000; ++s) {
        const double x = s / 999.0;
        PT3D p, q;
        CurvePt(a, x, &p);
        CurvePt(b, x, &q);
        worst = std::max(worst, Dist(p, q));
    }
    return worst;
}

double SurfaceGap(NURBSurfaceDataStruct const& a, NURBSurfaceDataStruct const& b) {
    // The fixed seed repeats the same samples on every call, so a failure can be reproduced.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> any(0.0, 1.0);
    double worst = 0.0;
    for (int s = 0; s < 1000; ++s) {
        // Samples 0 and 1 are the corners (0, 0) and (1, 1). The distribution excludes 1, so the
        // random draws alone would not test the far end.
        const double u = s < 2 ? double(s) : any(rng), v = s < 2 ? double(s) : any(rng);
        PT3D p, q;
        nurbSurfEval(&a, u, v, &p, nullptr);
        nurbSurfEval(&b, u, v, &q, nullptr);
        worst = std::max(worst, Dist(p, q));
    }
    return worst;
}

} // namespace

TEST(NurbKitElevate, CurvesKeepTheirShape) {
    struct Case {
        const char* name;
        int degree;
        std::vector<PT3D> pts;
        std::vector<double> knots, weights;
    };
    // The knot lists are full vectors of points + degree + 1 values: 9 for the first cubic with
    // five points, 10 for the second with six.
    const Case cases[] = {
        {"cubic, one interior knot", 3, Wave(5), {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {}},
        {"rational cubic, double knot",
         3,
         Wave(6),
         {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1},
         {1, 0.7, 1.6, 0.9, 1.2, 1}},
        {"quadratic", 2, Wave(5), {0, 0, 0, 0.2, 0.7, 1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NURBCurveData from = MakeCurve(c.degree, c.pts, c.knots, c.weights), to;
        ASSERT_EQ(degElevCurve(&from, &to), 0);
        EXPECT_EQ(to.degree, c.degree + 1);
        // The record leaves out the outermost knot at each end, hence degree - 1 here where a full
        // vector has degree + 1.
        EXPECT_EQ(to.numKnots, to.numPoints + to.degree - 1);
        EXPECT_LT(CurveGap(from, to), 1e-10);
        freeNURBCurve(&from);
        freeNURBCurve(&to);
    }
    // The cubic: four knots at each end and the interior knot twice (normal form).
    NURBCurveData cubic = MakeCurve(3, Wave(5), {0, 0, 0, 0, 0.5, 1, 1, 1, 1}), quartic;
    ASSERT_EQ(degElevCurve(&cubic, &quartic), 0);
    // Raising the degree must not change the smoothness at 0.5, so the knot there gains one
    // multiplicity together with the degree. Ten stored knots at degree 4 mean 10 - 4 + 1 = 7
    // points.
    EXPECT_EQ(std::vector<double>(quartic.knots, quartic.knots + quartic.numKnots),
              (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}));
    freeNURBCurve(&cubic);
    freeNURBCurve(&quartic);
    // A line becomes a quadratic of three points, the middle one halfway.
    NURBCurveData line = MakeCurve(1, {{0, 0, 0}, {4, 2, 2}}, {0, 0, 1, 1}), quad;
    ASSERT_EQ(degElevCurve(&line, &quad), 0);
    ASSERT_EQ(quad.numPoints, 3);
    // Halfway between (0, 0, 0) and (4, 2, 2) is (2, 1, 1).
    EXPECT_LT(Dist(quad.points[1], {2, 1, 1}), 1e-12);
    freeNURBCurve(&line);
    freeNURBCurve(&quad);
}

TEST(NurbKitElevate, SurfacesKeepTheirShapeInBothDirections) {
    for (bool rational : {false, true}) {
        for (int direction : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "rational " << rational << " dir " << direction);
            NURBSurfaceDataStruct from = Wavy(rational), to;
            ASSERT_EQ(degElevSurf(direction, &from, &to), 0);
            // The test surface is cubic both ways: the chosen direction must reach 4 and the other
            // must stay at 3.
            EXPECT_EQ(direction == 0 ? to.degreeU : to.degreeV, 4);
            EXPECT_EQ(direction == 0 ? to.degreeV : to.degreeU, 3);
            EXPECT_LT(SurfaceGap(from, to), 1e-10);
            freeNURBSurface(&from);
            freeNURBSurface(&to);
        }
    }
}

TEST(NurbKitInsert, CurveInsertionKeepsTheShape) {
    struct Case {
        const char* name;
        double x;
        int result, pointsAdded, multAfter;
    };
    // The curve has degree 3, so a knot may occur three times in the record. 0.2 is new and ends
    // at 1, 0.4 goes from 2 to 3, and 0.0 is already at 3 and is refused. Result 3 means full
    // multiplicity, 1 a value outside the domain.
    const Case cases[] = {
        {"new value", 0.2, 0, 1, 1},
        {"existing knot of multiplicity 2", 0.4, 0, 1, 3},
        {"knot already at full multiplicity", 0.0, 3, 0, 3},
        {"outside the domain", 1.5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NURBCurveData curve =
            MakeCurve(3, Wave(6), {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1}, {1, 0.7, 1.6, 0.9, 1.2, 1});
        NURBCurveData before;
        // knotInsertion changes the curve in place, so the comparison needs a copy taken
        // beforehand.
        ASSERT_EQ(copyNURBCurve(&curve, &before), 0);
        EXPECT_EQ(knotInsertion(&curve, c.x), c.result);
        EXPECT_EQ(curve.numPoints, before.numPoints + c.pointsAdded);
        // Checked for the refused cases too: there the curve must still draw the same shape.
        EXPECT_LT(CurveGap(before, curve), 1e-10);
        if (c.result == 0) {
            int span = 0, mult = 0;
            validKnot(&curve, c.x, &span, &mult);
            EXPECT_EQ(mult, c.multAfter);
        }
        freeNURBCurve(&curve);
        freeNURBCurve(&before);
    }
}

TEST(NurbKitInsert, SurfaceInsertionKeepsTheShapeAndRecordsTheKnot) {
    std::vector<double> list;
    // While this pointer is set, successful surface insertions append their knot to the list.
    prevInserts() = &list;
    for (bool rational : {false, true}) {
        for (int direction : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "rational " << rational << " dir " << direction);
            NURBSurfaceDataStruct s = Wavy(rational), before;
            ASSERT_EQ(copyNURBSurface(&s, &before), 0);
            ASSERT_EQ(addSurfSeg(direction, &s, 0.61), 0);
            EXPECT_EQ(direction == 0 ? s.numPointsU : s.numPointsV,
                      (direction == 0 ? before.numPointsU : before.numPointsV) + 1);
            EXPECT_LT(SurfaceGap(before, s), 1e-10);
            // Outside the domain or at full multiplicity: refused, unchanged.
            NURBSurfaceDataStruct kept;
            // Copied after the successful insertion, so the refusals below are compared with the
            // refined surface and not with the first one.
            ASSERT_EQ(copyNURBSurface(&s, &kept), 0);
            EXPECT_EQ(addSurfSeg(direction, &s, 1.5), 2);
            EXPECT_EQ(addSurfSeg(direction, &s, 0.0), 2);
            EXPECT_TRUE(SameSurface(s, kept));
            freeNURBSurface(&s);
            freeNURBSurface(&before);
            freeNURBSurface(&kept);
        }
    }
    // Two surface kinds times two directions give four entries. The refused values 1.5 and 0.0
    // must not appear.
    EXPECT_EQ(list, (std::vector<double>{0.61, 0.61, 0.61, 0.61}));
    // The list is local to this test, so the shared pointer to it is taken back.
    prevInserts() = nullptr;
}

TEST(NurbKitInsert, RunningOutOfMemoryLeavesTheRecordAsItWas) {
    for (int direction : {0, 1}) {
        bool succeeded = false;
        // Raises the budget one by one, so the insertion is stopped at successively later
        // allocations until it gets through. The bound of 200 only keeps the loop finite; the
        // check after it makes sure that success was reached.
        for (long budget = 0; budget < 200 && !succeeded; ++budget) {
            SCOPED_TRACE(testing::Message() << "dir " << direction << " budget " << budget);
            NURBSurfaceDataStruct s = Wavy(true), before;
            ASSERT_EQ(copyNURBSurface(&s, &before), 0);
            nurbAllocBudget() = budget;
            const int r = addSurfSeg(direction, &s, 0.61);
            // The limit is lifted before the checks and the frees, so that it applies to the
            // insertion alone.
            nurbAllocBudget() = -1;
            if (r == 0) {
                succeeded = true;
                EXPECT_LT(SurfaceGap(before, s), 1e-10);
            } else {
                EXPECT_EQ(r, 1);
                EXPECT_TRUE(SameSurface(s, before));
            }
            freeNURBSurface(&s);
            freeNURBSurface(&before);
        }
        EXPECT_TRUE(succeeded);
    }
    NURBCurveData c = MakeCurve(3, Wave(6), {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1});
    nurbAllocBudget() = 2;
    EXPECT_EQ(knotInsertion(&c, 0.2), 4);
    nurbAllocBudget() = -1;
    EXPECT_EQ(c.numPoints, 6);
    EXPECT_EQ(c.numKnots, 8);
    // The record holds 0, 0, 0, 0.4, 0.4, 1, 1, 1. Had 0.2 gone in, it would stand at index 3 in
    // place of 0.4.
    EXPECT_EQ(c.knots[3], 0.4);
    freeNURBCurve(&c);
}

TEST(NurbKitInsert, BoundaryClampingRaisesTheBoundaryKnotToTheDegree) {
    // u open at its start (single first knot) and clamped at its end.
    NURBSurfaceDataStruct s = MakeSurface(
        3, 6, {0, 0.1, 0.2, 0.3, 0.5, 0.6, 1, 1, 1, 1}, 2, 3, {0, 0, 0, 1, 1, 1},
        [](int i, int j) {
            return PT3D{double(i), double(j), 0.2 * i * j};
        },
        false, [](int, int) { return 1.0; });
    NURBSurfaceDataStruct before;
    ASSERT_EQ(copyNURBSurface(&s, &before), 0);
    // Already clamped: nothing inserted.
    EXPECT_EQ(upMultipAtEdge(3, &s), 0);
    // The result is 0 whether or not knots were inserted, so only the comparison shows that
    // nothing happened.
    EXPECT_TRUE(SameSurface(s, before));
    EXPECT_EQ(upMultipAtEdge(0, &s), 0);
    EXPECT_TRUE(SameSurface(s, before));
    // The open start: its knot comes to multiplicity 3, the shape stays.
    EXPECT_EQ(upMultipAtEdge(2, &s), 0);
    // The u domain starts at 0.3, which occurs once. Reaching multiplicity 3 takes two insertions,
    // and each adds a point: 6 + 2 = 8.
    EXPECT_EQ(s.numPointsU, 8);
    EXPECT_EQ(s.knotMultU[2], 3);
    EXPECT_LT(SurfaceGap(before, s), 1e-10);
    freeNURBSurface(&s);
    freeNURBSurface(&before);
}

namespace {

// The point at x of a B-spline of full knots, homogeneous points, by de Boor.
PT3D DeBoor(int p, const std::vector<PT4D>& P, const std::vector<double>& U, double x) {
    const int n = int(P.size());
    // Finds the last span that starts at or before x, held within p and n - 1 so that p + 1
    // control points exist for it. With knots 0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1 and x = 0.4, k goes
    // from 3 to 5, past the empty span between the equal knots, and points 2 to 5 are used.
    int k = p;
    while (k + 1 < n && U[size_t(k + 1)] <= x)
        ++k;
    std::vector<PT4D> d(P.begin() + (k - p), P.begin() + k + 1);
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = j + k - p;
            // The two knots enclose span k, so the divisor is not zero as long as that span has a
            // length.
            const double a = (x - U[size_t(i)]) / (U[size_t(i + p - r + 1)] - U[size_t(i)]);
            PT4D& q = d[size_t(j)];
            // j runs downwards, so d[j - 1] still holds the value of the previous round when it is
            // read here.
            const PT4D& o = d[size_t(j - 1)];
            q = {(1 - a) * o.x + a * q.x, (1 - a) * o.y + a * q.y, (1 - a) * o.z + a * q.z,
                 (1 - a) * o.w + a * q.w};
        }
    const PT4D& r = d[size_t(p)];
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// The point at s of a homogeneous Bezier segment.
PT3D Casteljau(std::vector<PT4D> q, double s) {
    // Works in its own copy of the points. i runs upwards, so q[i + 1] is still of the previous
    // level when q[i] is overwritten.
    for (size_t level = q.size() - 1; level > 0; --level)
        for (size_t i = 0; i < level; ++i)
            q[i] = {q[i].x + (q[i + 1].x - q[i].x) * s, q[i].y + (q[i + 1].y - q[i].y) * s,
                    q[i].z + (q[i + 1].z - q[i].z) * s, q[i].w + (q[i + 1].w - q[i].w) * s};
    return {q[0].x / q[0].w, q[0].y / q[0].w, q[0].z / q[0].w};
}

} // namespace

TEST(NurbKitInsert, BezierSegmentsDrawTheCurveSpanBySpan) {
    // The middle weight of a 90 degree arc, cos 45°. Its point (1, 1) is stored multiplied by the
    // weight, as (r, r, 0, r).
    const double r = std::sqrt(0.5);
    struct Case {
        const char* name;
        int degree;
        std::vector<PT4D> points; // homogeneous
        std::vector<double> knots;
        size_t segments;
    };
    // The segment count is the number of non-empty spans between knots[degree] and knots[number of
    // points]. The uniform cubic with six points runs from knot 3 to knot 6 and gives three
    // segments, although its vector covers 0 to 9.
    const Case cases[] = {
        {"clamped cubic with a double knot",
         3,
         {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, -1, 1, 1}, {3, 3, 0, 1}, {4, 0, 2, 1}, {5, 1, 0, 1}},
         {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1},
         2},
        {"rational quarter circle",
         2,
         {{1, 0, 0, 1}, {r, r, 0, r}, {0, 1, 0, 1}},
         {0, 0, 0, 1, 1, 1},
         1},
        {"unclamped uniform cubic",
         3,
         {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 1}, {3, 1, 0, 1}, {4, 0, 0, 1}, {5, 1, 0, 1}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         3},
        {"rational cubic, spans of several lengths",
         3,
         {{0, 0, 0, 1}, {2, 2, 0, 2}, {1, -1, 0, 0.5}, {3, 3, 3, 1}, {4, 0, 0, 1}},
         {0, 0, 0, 0, 0.1, 1, 1, 1, 1},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One entry is there beforehand, so a function that cleared the list would fail the size
        // check.
        std::vector<PT4D> out = {{9, 9, 9, 9}};
        ASSERT_EQ(nurbBezierSegments(c.degree, int(c.points.size()), c.points.data(),
                                     c.knots.data(), out),
                  0);
        const size_t each = size_t(c.degree) + 1;
        ASSERT_EQ(out.size(), 1 + c.segments * each) << "appended, segment by segment";
        // The domain's distinct knots bound the segments, in order.
        std::vector<double> ends;
        // Equal knots are taken once: 0, 0.4, 0.4, 1 becomes 0, 0.4, 1 and bounds two segments.
        for (size_t i = size_t(c.degree); i <= c.points.size(); ++i)
            if (ends.empty() || c.knots[i] != ends.back()) ends.push_back(c.knots[i]);
        ASSERT_EQ(ends.size(), c.segments + 1);
        double worst = 0;
        for (size_t k = 0; k < c.segments; ++k) {
            const std::vector<PT4D> q(out.begin() + 1 + std::ptrdiff_t(k * each),
                                      out.begin() + 1 + std::ptrdiff_t((k + 1) * each));
            for (int step = 0; step <= 20; ++step) {
                const double s = step / 20.0;
                const double x = ends[k] + (ends[k + 1] - ends[k]) * s;
                // At an inner knot DeBoor uses the span to the right while the segment ends on the
                // left; the two agree because these curves are continuous there. The shift of
                // 1e-12 at the end is far below the tolerance.
                const PT3D want =
                    DeBoor(c.degree, c.points, c.knots, std::min(x, ends.back() - 1e-12));
                worst = std::max(worst, Dist(Casteljau(q, s), want));
            }
        }
        EXPECT_LT(worst, 1e-9);
    }
    // Data that make no curve leave the list alone.
    std::vector<PT4D> out;
    const std::vector<PT4D> two = {{0, 0, 0, 1}, {1, 0, 0, 1}};
    const std::vector<double> falling = {0, 0, 1, 0.5};
    EXPECT_EQ(nurbBezierSegments(1, 2, two.data(), falling.data(), out), 1);
    const std::vector<PT4D> zeroWeight = {{0, 0, 0, 1}, {1, 0, 0, 0}};
    const std::vector<double> line = {0, 0, 1, 1};
    EXPECT_EQ(nurbBezierSegments(1, 2, zeroWeight.data(), line.data(), out), 1);
    // Degree 3 needs at least four points.
    EXPECT_EQ(nurbBezierSegments(3, 2, two.data(), line.data(), out), 1) << "too few points";
    EXPECT_TRUE(out.empty());
}
