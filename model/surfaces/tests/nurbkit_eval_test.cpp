// The NURBS kit's knot forms, span search, basis functions, evaluation, derivatives and point
// location.
#include "foundation/surfaces/tests/nurbkit_fixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace nurbkit_test;

namespace {

// Points on a curve that bends in y and z at once, so that a mistake in any coordinate shows.
std::vector<PT3D> Line(int n) {
    std::vector<PT3D> p;
    for (int i = 0; i < n; ++i)
        p.push_back({double(i), double(i * i) * 0.25, std::sin(i * 0.7)});
    return p;
}

} // namespace

TEST(NurbKitKnots, FormsRoundTripExactly) {
    struct Case {
        const char* name;
        int degree, points;
        std::vector<double> knots;
    };
    // The knots are given in full form, points + degree + 1 of them. The last case has two
    // interior knots only 0.00004 apart, which must come back as two separate values.
    const Case cases[] = {
        {"clamped cubic", 3, 4, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"double interior knot", 3, 6, {0, 0, 0, 0, 0.3, 0.3, 1, 1, 1, 1}},
        {"odd range", 2, 5, {-2.5, -2.5, -2.5, 0.1, 0.10004, 7.25, 7.25, 7.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> t = c.knots;
        // The vector already holds the full form. The two spare places give room beyond it, and
        // the marker array gets the same.
        t.resize(t.size() + 2);
        std::vector<int> m(t.size() + 2);
        int K = static_cast<int>(c.knots.size()), converted = -1;
        knotsIGES2Normal(c.degree, c.points, &K, t.data(), m.data(), &converted);
        EXPECT_EQ(converted, 1);
        // The normal form drops one knot at each end: 8 become 6 for the clamped cubic. The old
        // second knot therefore moves to the front.
        EXPECT_EQ(K, c.points + c.degree - 1);
        EXPECT_EQ(t[0], c.knots[1]);
        // Already normal: left alone.
        int again = -1;
        knotsIGES2Normal(c.degree, c.points, &K, t.data(), m.data(), &again);
        EXPECT_EQ(again, 0);
        EXPECT_EQ(K, c.points + c.degree - 1);
        // The flag decides whether anything is grown. Here it is 0, from the call that found
        // nothing to convert, so the count stays.
        knotsNormal2IGES(c.degree, c.points, &K, t.data(), m.data(), again);
        EXPECT_EQ(K, c.points + c.degree - 1);
        // With the flag of the first conversion the two end knots return, and the values must
        // match bit for bit.
        knotsNormal2IGES(c.degree, c.points, &K, t.data(), m.data(), converted);
        ASSERT_EQ(K, static_cast<int>(c.knots.size()));
        for (int k = 0; k < K; ++k)
            EXPECT_EQ(t[size_t(k)], c.knots[size_t(k)]) << k;
        std::vector<int> expect(static_cast<size_t>(K));
        // The markers kept up to date through the conversions must equal those counted afresh from
        // the restored knots.
        getKnotMultip(K, t.data(), kNurbKitKnotTol, expect.data());
        for (int k = 0; k < K; ++k)
            EXPECT_EQ(m[size_t(k)], expect[size_t(k)]) << k;
    }
}

TEST(NurbKitKnots, MarkersCountRunsWithinTheTolerance) {
    const double t[] = {0, 0, 0.0004, 0.5, 0.5008, 1, 1, 1};
    int m[8];
    // The first knot of a run holds its length and the others 0. The step of 0.0004 joins the run
    // at 0 under this tolerance, while 0.5 and 0.5008 stay apart. The wider tolerance below joins
    // them too.
    getKnotMultip(8, t, kNurbKitKnotTol, m);
    EXPECT_EQ(std::vector<int>(m, m + 8), (std::vector<int>{3, 0, 0, 1, 1, 3, 0, 0}));
    getKnotMultip(8, t, kNurbDataKnotTol, m);
    EXPECT_EQ(std::vector<int>(m, m + 8), (std::vector<int>{3, 0, 0, 2, 0, 3, 0, 0}));
    // The markers are now those of the wider tolerance. Index 2 closes the run of three, index 3
    // opens the run of two and index 4 closes it.
    EXPECT_TRUE(lastOfRun(m, 8, 2));
    EXPECT_FALSE(lastOfRun(m, 8, 3));
    EXPECT_TRUE(lastOfRun(m, 8, 4));
}

TEST(NurbKitSpans, SpanSearchAtEndsAndRepeatedKnots) {
    // Cubic, 7 points: normal form 0 0 0 | .3 .3 | .7 | 1 1 1.
    NURBCurveData c = MakeCurve(3, Line(7), {0, 0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1, 1});
    struct Case {
        double x;
        int span, outside, mult;
    };
    // A span is named by the last knot of the run that starts it, so 0.3 gives 4, not 3. The end
    // 1.0 belongs to the last span with a length, 5, and counts no multiplicity since that span
    // starts at 0.7. Parameters outside are held to the nearest end span and reported.
    const Case cases[] = {
        {0.0, 2, 0, 3}, {0.1, 2, 0, 0}, {0.3, 4, 0, 2},  {0.5, 4, 0, 0},
        {0.7, 5, 0, 1}, {1.0, 5, 0, 0}, {-0.2, 2, 1, 0}, {1.2, 5, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        int outside = -1;
        EXPECT_EQ(knotInterval(k.x, c.knots, c.knotMult, 3, 7, &outside), k.span);
        EXPECT_EQ(outside, k.outside);
        int span = -1, mult = -1;
        EXPECT_EQ(validKnot(&c, k.x, &span, &mult), k.outside);
        EXPECT_EQ(mult, k.mult);
    }
    // The curve ends on its last control point.
    PT3D end;
    CurvePt(c, 1.0, &end);
    EXPECT_LT(Dist(end, c.points[6]), 1e-12);
    // Stepping through the spans, and none after the last.
    int span = 2;
    EXPECT_EQ(incKnotInterval(&span, c.knotMult, 3, c.numKnots), 0);
    // The step from span 2 passes over index 3, because the two knots at 0.3 enclose no length.
    EXPECT_EQ(span, 4);
    freeNURBCurve(&c);
}

TEST(NurbKitBasis, BasisSumsToOneAndMatchesDeBoor) {
    NURBCurveData c = MakeCurve(3, Line(7), {0, 0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1, 1});
    // The normal form has K = 9 knots, and index L = 6 is the first of the knots at 1, where the
    // domain ends.
    const int K = c.numKnots, L = K - 3;
    for (int s = 0; s <= 100; ++s) {
        const double x = s / 100.0;
        double sum = 0.0;
        PT3D byBasis{0, 0, 0};
        for (int i = 0; i < c.numPoints; ++i) {
            // Summing the basis functions over all points is a second way to the curve point,
            // independent of the evaluation in CurvePt.
            const double N = bsplBasisEval(3, K, i, c.knots, x, L);
            sum += N;
            byBasis = {byBasis.x + N * c.points[i].x, byBasis.y + N * c.points[i].y,
                       byBasis.z + N * c.points[i].z};
        }
        PT3D p;
        CurvePt(c, x, &p);
        EXPECT_NEAR(sum, 1.0, 1e-12) << x;
        EXPECT_LT(Dist(p, byBasis), 1e-12) << x;
    }
    // The last function closes the domain, a little beyond it too.
    EXPECT_EQ(bsplBasisEval(3, K, 6, c.knots, 1.0, L), 1.0);
    EXPECT_NEAR(bsplBasisEval(3, K, 6, c.knots, 1.0 + 4e-06, L), 1.0, 1e-4);
    EXPECT_NEAR(bsplBasisEval(3, K, 5, c.knots, 1.0 + 4e-06, L), 0.0, 1e-4);
    freeNURBCurve(&c);
}

TEST(NurbKitEval, VanishingWeightIsGuardedNotInfinite) {
    // At 0.5 the weights 1 and -1 cancel. The weighted sums are 0.5 * 2 = 1 in x and -0.5 * 4 = -2
    // in y, and they are divided by zero_divide in place of 0.
    NURBCurveData c = MakeCurve(1, {{2, 0, 0}, {0, 4, 0}}, {0, 0, 1, 1}, {1.0, -1.0});
    PT3D p;
    // The returned weight is the substitute, not the computed 0.
    const double w = CurvePt(c, 0.5, &p);
    EXPECT_EQ(w, zero_divide);
    EXPECT_NEAR(p.x, 1.0 / zero_divide, 1e-6);
    EXPECT_NEAR(p.y, -2.0 / zero_divide, 1e-6);
    freeNURBCurve(&c);
}

TEST(NurbKitEval, CurveDerivativesMatchDifferences) {
    NURBCurveData c =
        MakeCurve(3, Line(7), {0, 0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1, 1}, {1, 0.5, 2, 1, 0.8, 1.5, 1});
    const double h = 1e-5;
    // The samples lie further than h from the knots and the ends, so both points of each
    // difference stay in the span of x.
    for (double x : {0.05, 0.2, 0.45, 0.85, 0.99}) {
        SCOPED_TRACE(x);
        const int k = knotInterval(x, c.knots, c.knotMult, 3, 7, nullptr);
        PT4D d1, d0;
        ASSERT_EQ(deboorDeriv4D(1, k, 3, 0, c.points, c.weights, c.knots, x, &d1), 0);
        ASSERT_EQ(deboorDeriv4D(0, k, 3, 0, c.points, c.weights, c.knots, x, &d0), 0);
        // The homogeneous derivative against differences of the weighted point.
        PT3D a, b;
        const double wa = CurvePt(c, x - h, &a), wb = CurvePt(c, x + h, &b);
        // Multiplying by the weight undoes the division in CurvePt and gives back the homogeneous
        // coordinates that are being differentiated.
        EXPECT_NEAR(d1.x, (b.x * wb - a.x * wa) / (2 * h), 1e-5);
        EXPECT_NEAR(d1.z, (b.z * wb - a.z * wa) / (2 * h), 1e-5);
        EXPECT_NEAR(d1.w, (wb - wa) / (2 * h), 1e-5);
        PT3D p;
        const double w = CurvePt(c, x, &p);
        EXPECT_NEAR(d0.x, p.x * w, 1e-12);
        PT4D d4;
        // The order exceeds the degree of the cubic: the answer is a zero vector, not an error.
        EXPECT_EQ(deboorDeriv4D(4, k, 3, 0, c.points, c.weights, c.knots, x, &d4), 0);
        EXPECT_EQ(d4.x, 0.0);
    }
    freeNURBCurve(&c);
}

TEST(NurbKitEval, ZeroFirstDerivativeIsRepairedOnlyAlongTheBoundary) {
    // The first two rows coincide: the u derivative vanishes at u = 0.
    NURBSurfaceDataStruct s = MakeSurface(
        2, 4, {0, 0, 0, 0.4, 1, 1, 1}, 2, 3, {0, 0, 0, 1, 1, 1},
        [](int i, int j) {
            // Row 0 repeats row 1, so the rows stand at 1, 1, 2 and 3.
            const int r = i == 0 ? 1 : i;
            return PT3D{double(r), double(j), 0.3 * r * j};
        },
        false, [](int, int) { return 1.0; });
    PT4D d, at;
    // The result 4 reports the vanished derivative even though d was repaired.
    EXPECT_EQ(nurbSurfDeriv4D(0, &s, {0.0, 0.5}, 1, 0, &d), 4);
    // The repair takes the derivative a quarter into the first span: 0.25 * 0.4 = 0.1. The values
    // must therefore be equal, not merely close.
    ASSERT_EQ(nurbSurfDeriv4D(0, &s, {0.25 * 0.4, 0.5}, 1, 0, &at), 0);
    EXPECT_EQ(d.x, at.x);
    EXPECT_EQ(d.z, at.z);
    EXPECT_GT(std::fabs(d.x), 1e-3);
    // Codes along v move v, which does not help here; unknown codes only report.
    EXPECT_EQ(nurbSurfDeriv4D(2, &s, {0.0, 0.5}, 1, 0, &d), 4);
    EXPECT_EQ(nurbSurfDeriv4D(9, &s, {0.0, 0.5}, 1, 0, &d), 4);
    EXPECT_EQ(d.x, 0.0);
    // A mixed derivative is never repaired.
    EXPECT_EQ(nurbSurfDeriv4D(0, &s, {0.0, 0.5}, 1, 1, &d), 0);
    freeNURBSurface(&s);
}

TEST(NurbKitEval, GrevilleAbscissaeInBothModes) {
    // Normal form knots: 9 of them with degree 3 give 9 - 3 + 1 = 7 abscissae, each the mean of
    // three neighbours. Number 2 is (0 + 0.3 + 0.3) / 3 = 0.2.
    double knots[] = {0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1};
    DomainEdgeStruct e;
    e.degree = 3;
    e.numKnots = 9;
    e.knots = knots;
    ASSERT_EQ(greville_abscissae(&e), 0);
    ASSERT_EQ(e.numAbscissae, 7);
    EXPECT_DOUBLE_EQ(e.abscissae[0], 0.0);
    EXPECT_DOUBLE_EQ(e.abscissae[2], 0.2);
    EXPECT_DOUBLE_EQ(e.abscissae[6], 1.0);
    // This mode gives two fewer and starts with what was the second value, (0 + 0 + 0.3) / 3 =
    // 0.1.
    e.mode = 1;
    ASSERT_EQ(greville_abscissae(&e), 0);
    ASSERT_EQ(e.numAbscissae, 5);
    EXPECT_DOUBLE_EQ(e.abscissae[0], 0.1);
    e.degree = 0;
    EXPECT_EQ(greville_abscissae(&e), 2);
    // The knots are an array on the stack, so the pointer is taken out before the structure is
    // freed.
    e.knots = nullptr;
    freeDomainEdge(&e);
}

namespace {

// A rational surface and a curve in its domain, made anew for each test and freed after it.
struct EdgeFixture : ::testing::Test {
    void SetUp() override {
        s = Wavy(true);
        // The edge v = 0 in the domain, as a line of two spans.
        c = MakeCurve(1, {{0, 0, 0}, {0.6, 0, 0}, {1, 0, 0}}, {0, 0, 0.5, 1, 1});
    }
    void TearDown() override {
        freeNURBSurface(&s);
        freeNURBCurve(&c);
    }
    NURBSurfaceDataStruct s;
    NURBCurveData c;
};

} // namespace

TEST_F(EdgeFixture, PointsOnTheEdgeAreLocated) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> any(0.0, 1.0);
    std::vector<PT3D> pts;
    std::vector<double> us;
    for (int k = 0; k < 40; ++k) {
        us.push_back(any(rng));
        PT3D p;
        // The targets are points of the surface on the edge v = 0, so a perfect search would find
        // each at distance 0.
        nurbSurfEval(&s, us.back(), 0.0, &p, nullptr);
        pts.push_back(p);
    }
    std::vector<PT2D> uv(pts.size());
    ASSERT_EQ(surfPt2Params(1e-6, &s, &c, int(pts.size()), pts.data(), uv.data()), 0);
    // The halving refines towards the nearer neighbour of the best sample: never worse than
    // the samples (19 a span, 0.03 apart in u here), and exact where the target lies on that
    // side.
    int refined = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        PT3D q;
        nurbSurfEval(&s, uv[k].u, uv[k].v, &q, nullptr);
        EXPECT_LT(Dist(q, pts[k]), 0.01) << k;
        if (Dist(q, pts[k]) < 1e-5) ++refined;
        // The search moves along the curve only, so v must stay on the edge.
        EXPECT_NEAR(uv[k].v, 0.0, 1e-12);
    }
    EXPECT_GE(refined, 30);
}

TEST_F(EdgeFixture, SearchEndsOnDistancesThatDoNotShrinkOrAreNotFinite) {
    PT3D a, b;
    nurbSurfEval(&s, 0.2, 0, &a, nullptr);
    nurbSurfEval(&s, 0.3, 0, &b, nullptr);
    struct Case {
        const char* name;
        PT3D target;
        double tol;
        int result;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A tolerance of 0 cannot be met by a point off the edge, so the halving must end by itself
    // and still answer 0. Distances that are infinite or not a number answer 1.
    const Case cases[] = {
        {"tolerance zero, point off the edge", {3, -5, 9}, 0.0, 0},
        {"infinite target", {inf, 0, 0}, 1e-6, 1},
        {"target not a number", {std::nan(""), 0, 0}, 1e-6, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PT2D out{-1, -1};
        EXPECT_EQ(surfPtSearch(&s, &c, 0.2, 0.3, a, b, k.target, k.tol, &out), k.result);
        // The place is checked only when the search reports success.
        if (k.result == 0) {
            // Between the two samples' edge parameters (u 0.24 and 0.36).
            EXPECT_GE(out.u, 0.24);
            EXPECT_LE(out.u, 0.36);
        }
        // The location along the edge still answers with a sample.
        PT2D uv{-1, -1};
        EXPECT_EQ(surfPt2Params(k.tol, &s, &c, 1, &k.target, &uv), 0);
        EXPECT_GE(uv.u, 0.0);
        EXPECT_LE(uv.u, 1.0);
    }
}
