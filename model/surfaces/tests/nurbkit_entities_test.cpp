// The NURBS kit against the modeler layer: records read from and made into modeler surfaces
// and curves, evaluation compared with the modeler's, knot forms and the curve degree raise.
#include "foundation/surfaces/tests/nurbkit_fixtures.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/nurbkit_entities.h"
#include "model/surfaces/ssurf.h"

#include <random>

using namespace nurbkit_test;

namespace {

// The net of a normal-form record, knots in full.
TestNet NetOf(NURBSurfaceDataStruct const& s) {
    // The points are written row by row with v running fastest. The knots are copied in the
    // shorter normal form first and grown at the end.
    TestNet n;
    n.degreeU = s.degreeU;
    n.degreeV = s.degreeV;
    n.rational = s.rational != 0;
    n.countU = s.numPointsU;
    n.countV = s.numPointsV;
    for (int i = 0; i < s.numPointsU; ++i)
        for (int j = 0; j < s.numPointsV; ++j) {
            n.points.emplace_back(s.points[i][j].x, s.points[i][j].y, s.points[i][j].z);
            // A plain net keeps its weight list empty.
            if (n.rational) n.weights.push_back(s.weights[i][j]);
        }
    n.knotsU.assign(s.knotsU, s.knotsU + s.numKnotsU);
    n.knotsV.assign(s.knotsV, s.knotsV + s.numKnotsV);
    // The knots are grown on a record, so the net makes a detour through one. For degree 3 and 5
    // points, the 7 knots of the normal form become 9.
    std::unique_ptr<NurbSurfClass> record = ToRecord(n);
    SURFU_IGESKnots(record.get());
    return FromRecord(*record);
}

// Euclidean partial derivatives up to (2, 2) from the homogeneous ones (quotient rule).
void Euclidean(const PT4D H[3][3], PT3D S[3][3]) {
    // Row k holds the binomial coefficients of the k-th derivative of a product. Differentiating H
    // = w S and solving for the highest derivative of S gives the sums below.
    const double binom[3][3] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 1}};
    // Rising k and l matter, since each S[k][l] uses the lower derivatives already stored. For k =
    // 1, l = 0 the result is (H10 - w10 * S00) / w00.
    for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) {
            PT3D v{H[k][l].x, H[k][l].y, H[k][l].z};
            for (int i = 0; i <= k; ++i)
                for (int j = 0; j <= l; ++j) {
                    // This term holds the unknown S[k][l] itself. It stays on the other side and
                    // becomes the division by H[0][0].w.
                    if (i == 0 && j == 0) continue;
                    const double f = binom[k][i] * binom[l][j] * H[i][j].w;
                    v = {v.x - f * S[k - i][l - j].x, v.y - f * S[k - i][l - j].y,
                         v.z - f * S[k - i][l - j].z};
                }
            S[k][l] = {v.x / H[0][0].w, v.y / H[0][0].w, v.z / H[0][0].w};
        }
}

// Keeps the modeler surfaces of a test in one list, whether made here from a net or handed over
// through Adopt, and frees them at the end even when an assertion has left the test early.
class NurbKitModelerTest : public curves_test::CurvesTest {
protected:
    void TearDown() override {
        for (ASurfClass* s : surfaces_) {
            // The entity is released through the surface object, so this must come before the
            // delete, and both before the base fixture is taken down.
            GEI_Delete(s);
            delete s;
        }
        surfaces_.clear();
        CurvesTest::TearDown();
    }
    ASurfClass* Surface(TestNet const& net) {
        auto* s = new ASurfClass();
        // Listed before it is made, so that a surface whose making fails is freed too.
        surfaces_.push_back(s);
        EXPECT_EQ(MakeSurface(net, s), 1);
        return s;
    }
    // Takes over a surface made elsewhere, which the test must then not delete. Null passes
    // through unlisted.
    ASurfClass* Adopt(ASurfClass* s) {
        if (s) surfaces_.push_back(s);
        return s;
    }
    std::vector<ASurfClass*> surfaces_;
};

} // namespace

TEST_F(NurbKitModelerTest, EvaluationMatchesTheModelerAtTenThousandPairs) {
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "plain");
        NURBSurfaceDataStruct made = Wavy(rational);
        ASurfClass* surface = Surface(NetOf(made));
        freeNURBSurface(&made);
        NURBSurfaceDataStruct s;
        int closure[2], poles[2];
        // Edge id -1 with no curve record asks for the surface alone.
        ASSERT_EQ(FillNurbData(surface, -1, &s, nullptr, closure, poles), 1);
        EXPECT_EQ(s.rational, rational ? 1 : 0);
        int flags[6] = {};
        // The kit evaluates on normal form knots. The first two flags report that the u and the v
        // knots were converted.
        fixKnots(0, &s, nullptr, nullptr, nullptr, flags);
        EXPECT_EQ(flags[0], 1);
        EXPECT_EQ(flags[1], 1);
        // Fixed seeds, one for each kind of surface, give the same pairs on every run, so a
        // failure can be repeated.
        std::mt19937 rng(rational ? 3 : 5);
        std::uniform_real_distribution<double> any(0.0, 1.0);
        double worst = 0.0;
        for (int n = 0; n < 10000; ++n) {
            const PT2D uv{any(rng), any(rng)};
            PT4D H[3][3];
            // The kit gives homogeneous derivatives and the modeler Euclidean ones, so all nine
            // are gathered before the quotient rule can be applied.
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    ASSERT_EQ(nurbSurfDeriv4D(0, &s, uv, k, l, &H[k][l]), 0);
            PT3D S[3][3];
            Euclidean(H, S);
            PT3D p;
            ASSERT_EQ(nurbSurfEval(&s, uv.u, uv.v, &p, nullptr), 0);
            Pt3D m;
            ASSERT_EQ(GEI_SurfaceEvalDerivative(surface, uv.u, uv.v, 0, 0, &m), 1);
            // This checks the plain evaluation. The loop below reaches the same position again at
            // k = l = 0, but through the derivative code.
            worst = std::max(worst, Dist(p, {m.x, m.y, m.z}));
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l) {
                    ASSERT_EQ(GEI_SurfaceEvalDerivative(surface, uv.u, uv.v, k, l, &m), 1);
                    worst = std::max(worst, Dist(S[k][l], {m.x, m.y, m.z}));
                }
        }
        EXPECT_LT(worst, 1e-9);
        freeNURBSurface(&s);
    }
}

TEST_F(NurbKitModelerTest, RecordsRoundTripThroughTheModelerExactly) {
    NURBSurfaceDataStruct made = Wavy(true);
    ASurfClass* surface = Surface(NetOf(made));
    NURBSurfaceDataStruct s, again;
    // The values -1 are no valid answer here, so the zeros expected below show that the call wrote
    // them.
    int closure[2] = {-1, -1}, poles[2] = {-1, -1};
    ASSERT_EQ(FillNurbData(surface, -1, &s, nullptr, closure, poles), 1);
    EXPECT_EQ(closure[0], 0);
    EXPECT_EQ(poles[1], 0);
    // Normal form and back, then a new modeler surface and read again: nothing moves.
    int flags[6] = {};
    fixKnots(0, &s, nullptr, nullptr, nullptr, flags);
    EXPECT_TRUE(SameSurface(s, made));
    // The flags still hold what the first call converted, and the way back relies on them. A
    // cleared array would not say which knots to grow.
    fixKnots(1, &s, nullptr, nullptr, nullptr, flags);
    ASurfClass* copy = nullptr;
    ASSERT_EQ(NurbToASurf(&s, closure, poles, &copy), 1);
    Adopt(copy);
    ASSERT_EQ(FillNurbData(copy, -1, &again, nullptr, closure, poles), 1);
    EXPECT_TRUE(SameSurface(s, again));
    // Data the modeler refuses make no entity.
    s.knotsU[1] = 0.9; // out of order
    // A pointer that is not null beforehand shows that the refusal itself clears the result.
    ASurfClass* refused = reinterpret_cast<ASurfClass*>(1);
    EXPECT_EQ(NurbToASurf(&s, closure, poles, &refused), 0);
    EXPECT_EQ(refused, nullptr);
    freeNURBSurface(&s);
    freeNURBSurface(&again);
    freeNURBSurface(&made);
}

TEST_F(NurbKitModelerTest, EdgesComeWithTheirParameterCurves) {
    NURBSurfaceDataStruct made = Wavy(false);
    ASurfClass* surface = Surface(NetOf(made));
    kvoList ids(sizeof(int32_t), 8);
    GEI_GetEntityIds(surface, 2, &ids);
    // One edge for each side of the surface's domain.
    ASSERT_EQ(ids.Qty(), 4);
    int flags[6] = {};
    fixKnots(0, &made, nullptr, nullptr, nullptr, flags);
    for (long k = 0; k < ids.Qty(); ++k) {
        // The list stores the ids by value as 32-bit integers, so they must be read at that width
        // before widening.
        const long id = *static_cast<int32_t*>(ids.Data(k));
        SCOPED_TRACE(id);
        NURBSurfaceDataStruct s;
        NURBCurveData c;
        ASSERT_EQ(FillNurbData(surface, id, &s, &c, nullptr, nullptr), 1);
        ASSERT_GE(c.numPoints, 2);
        int cflags[6] = {};
        fixKnots(0, &s, &c, nullptr, nullptr, cflags);
        // Along the curve the domain point lies on one boundary, and the surface there on the
        // modeler's edge ends.
        const double lo = c.knots[c.degree - 1], hi = c.knots[c.numPoints - 1];
        PT3D first, last;
        CurvePt(c, lo, &first);
        CurvePt(c, hi, &last);
        const bool alongU = std::fabs(first.y - last.y) < 1e-9;
        const bool alongV = std::fabs(first.x - last.x) < 1e-9;
        // Exactly one must hold. Both would mean a curve whose ends coincide, neither a curve
        // running diagonally across the domain.
        EXPECT_TRUE(alongU != alongV);
        for (int t = 0; t <= 10; ++t) {
            PT3D q;
            CurvePt(c, lo + (hi - lo) * t / 10.0, &q);
            // The coordinate that should stay fixed is tested at eleven points, because the ends
            // alone would not show a curve bulging into the domain.
            const double across = alongU ? q.y : q.x;
            EXPECT_TRUE(std::fabs(across) < 1e-9 || std::fabs(across - 1) < 1e-9) << across;
        }
        freeNURBSurface(&s);
        freeNURBCurve(&c);
    }
    // An edge id that is not there: the surface, and no curve.
    NURBSurfaceDataStruct s;
    NURBCurveData c;
    ASSERT_EQ(FillNurbData(surface, 999999, &s, &c, nullptr, nullptr), 1);
    // Without a curve only the surface record is freed afterwards.
    EXPECT_EQ(c.numPoints, 0);
    freeNURBSurface(&s);
    // No body: nothing.
    ASurfClass empty;
    EXPECT_EQ(FillNurbData(&empty, -1, &s, nullptr, nullptr, nullptr), 0);
    freeNURBSurface(&made);
}

TEST_F(NurbKitModelerTest, ImportedKnotsGrowToTheFullForm) {
    TestNet net;
    net.degreeU = 3;
    net.degreeV = 2;
    net.countU = 5;
    net.countV = 3;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            net.points.emplace_back(i, j, 0.1 * i * j);
    // These lists lack one knot at each end: 5 + 3 - 1 = 7 in u and 3 + 2 - 1 = 4 in v. The full
    // form has 9 and 6, with the end values repeated once more.
    net.knotsU = {0, 0, 0, 0.5, 1, 1, 1};
    net.knotsV = {0, 0, 1, 1};
    std::unique_ptr<NurbSurfClass> record = ToRecord(net);
    EXPECT_EQ(SURFU_IGESKnots(record.get()), 1);
    net = FromRecord(*record);
    EXPECT_EQ(net.knotsU, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(net.knotsV, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    ASurfClass* surface = Surface(net);
    EXPECT_NE(GEI_GetEntity(surface), nullptr);
}

TEST_F(NurbKitModelerTest, ALineBecomesAQuadraticOnTheSamePoints) {
    LineClass* line = Line(Pt3D(1, 2, 3), Pt3D(5, 0, 1));
    EntData* raised = nullptr;
    ASSERT_EQ(SURFU_ElevateCurve(line, &raised), 1);
    Own(raised);
    ASSERT_NE(dynamic_cast<ACurveClass*>(raised), nullptr);
    NURBCurveClass got;
    ASSERT_EQ(GEI_GetBSplineInfo(raised, &got, 1), 1);
    EXPECT_EQ(got.m_degree, 2);
    // Raising a line from degree 1 to 2 keeps both ends and puts the new point halfway, here at
    // (3, 1, 2).
    ASSERT_EQ(got.m_numPoints, 3);
    EXPECT_PT_NEAR(got.m_points[0], 1, 2, 3, 1e-12);
    EXPECT_PT_NEAR(got.m_points[1], 3, 1, 2, 1e-12);
    EXPECT_PT_NEAR(got.m_points[2], 5, 0, 1, 1e-12);
    NURBCurveData a, b;
    ASSERT_EQ(CurveToNurb(line, &a), 1);
    ASSERT_EQ(CurveToNurb(raised, &b), 1);
    // The record comes in full form, so 3 points of degree 2 have 6 knots. This is checked before
    // the conversion below shortens them.
    EXPECT_EQ(b.numKnots, b.numPoints + b.degree + 1);
    int flags[6] = {};
    // The two curve places of the call let both records be converted at once.
    fixKnots(0, nullptr, &a, nullptr, &b, flags);
    for (int s = 0; s <= 100; ++s) {
        // Both curves are evaluated at the same parameter, so the test demands an unchanged
        // parametrization as well as an unchanged shape.
        const double x = a.knots[0] + (a.knots[a.numKnots - 1] - a.knots[0]) * s / 100.0;
        PT3D p, q;
        CurvePt(a, x, &p);
        CurvePt(b, x, &q);
        EXPECT_LT(Dist(p, q), 1e-10) << x;
    }
    freeNURBCurve(&a);
    freeNURBCurve(&b);
}

TEST_F(NurbKitModelerTest, CurvesOfTooHighADegreeAreRefused) {
    NURBCurveClass nurb;
    // With one point more than the degree the curve is a single span. It needs 23 + 22 + 1 = 46
    // knots, which is the 2 * n allocated below: 23 zeros, then 23 ones.
    const int degree = 22, n = 23;
    nurb.m_degree = degree;
    nurb.m_numPoints = n;
    nurb.m_numKnots = n + degree + 1;
    nurb.m_points = reinterpret_cast<Pt3D*>(SafeMalloc(long(sizeof(Pt3D)) * n, 0));
    nurb.m_weights = reinterpret_cast<double*>(SafeMalloc(long(sizeof(double)) * n, 0));
    nurb.m_knots = reinterpret_cast<double*>(SafeMalloc(long(sizeof(double)) * (2 * n), 0));
    for (int i = 0; i < n; ++i) {
        nurb.m_points[i] = Pt3D(i, std::sin(i * 0.3), 0);
        nurb.m_weights[i] = 1.0;
    }
    for (int i = 0; i < 2 * n; ++i)
        nurb.m_knots[i] = i < n ? 0.0 : 1.0;
    nurb.m_paramEnd = 1.0;
    auto* high = Own(new ACurveClass(&nurb));
    // The curve itself must be accepted, so that the refusal below can only be due to its degree.
    ASSERT_EQ(high->Regen(), 1);
    EntData* raised = reinterpret_cast<EntData*>(1);
    // A degree that is too high answers -1, and a missing curve 0. The result is cleared in the
    // first case, as the preset pointer shows.
    EXPECT_EQ(SURFU_ElevateCurve(high, &raised), -1);
    EXPECT_EQ(raised, nullptr);
    EXPECT_EQ(SURFU_ElevateCurve(nullptr, &raised), 0);
}

TEST_F(NurbKitModelerTest, ClosestPointsComeWithTheSurfaceDerivatives) {
    NURBSurfaceDataStruct made = Wavy(false);
    int flags[6] = {};
    ASurfClass* surface = Surface(NetOf(made));
    fixKnots(0, &made, nullptr, nullptr, nullptr, flags);
    PT3D on;
    nurbSurfEval(&made, 0.4, 0.6, &on, nullptr);
    PT4D du, dv;
    // The surface is not rational, so its weight is constant and the homogeneous derivatives are
    // the Euclidean ones the modeler returns.
    nurbSurfDeriv4D(0, &made, {0.4, 0.6}, 1, 0, &du);
    nurbSurfDeriv4D(0, &made, {0.4, 0.6}, 0, 1, &dv);
    // A point straight above the surface point along its normal finds it again.
    PT3D n{du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x};
    normalize3D(&n);
    Pt3D closest, gu, gv;
    ASSERT_EQ(GEI_SurfaceDerivatives(surface,
                                     Pt3D(on.x + 0.1 * n.x, on.y + 0.1 * n.y, on.z + 0.1 * n.z),
                                     &closest, &gu, &gv),
              1);
    EXPECT_PT_NEAR(closest, on.x, on.y, on.z, 1e-6);
    EXPECT_PT_NEAR(gu, du.x, du.y, du.z, 1e-5);
    EXPECT_PT_NEAR(gv, dv.x, dv.y, dv.z, 1e-5);
    ASurfClass bare;
    EXPECT_EQ(GEI_SurfaceDerivatives(&bare, Pt3D(0, 0, 0), &closest, &gu, &gv), 0);
    // The vector still held the derivative from the call above, so exact zeros show that a failed
    // call clears it.
    EXPECT_PT_NEAR(gu, 0, 0, 0, 0);
    freeNURBSurface(&made);
}

TEST_F(NurbKitModelerTest, NetSurfacesRunThroughBothFamilies) {
    // Lines of the saddle z = x y: y fixed in the first family, x fixed in the second.
    kvoList first, second;
    // The families cross at every pair of constants: the line y = c and the line x = d meet at (d,
    // c, c * d). The reversed line has the same points, so only its direction has to be sorted
    // out.
    for (double c : {0.0, 0.4, 1.0}) {
        first.Add(Line(Pt3D(0, c, 0), Pt3D(1, c, c)));
        // The second family's middle line runs backwards.
        second.Add(c == 0.4 ? Line(Pt3D(c, 1, c), Pt3D(c, 0, 0))
                            : Line(Pt3D(c, 0, 0), Pt3D(c, 1, c)));
    }
    ASurfClass* s = Adopt(new ASurfClass());
    ASSERT_EQ(GEI_NetSurface(&first, &second, s, 0), 1);
    // Kept to show later that refused nets neither replace nor drop it.
    auto* body = GEI_GetEntity(s);
    ASSERT_NE(body, nullptr);
    double worst = 0.0;
    // Steps of 0.125 are exact in binary, so both loops reach 1.0 and the border is tested too.
    for (double x = 0.0; x <= 1.0; x += 0.125)
        for (double y = 0.0; y <= 1.0; y += 0.125) {
            const Pt3D p(x, y, x * y);
            Pt3D closest, du, dv;
            ASSERT_TRUE(GEI_SurfaceDerivatives(s, p, &closest, &du, &dv));
            worst = std::max(worst, (closest - p).length());
        }
    EXPECT_LT(worst, 1e-6);

    // Refused nets leave the body bound before.
    kvoList empty, lifted, withSurface;
    // The second family's lines raised by 0.1, all forwards, pass above the first family without
    // touching it.
    for (double c : {0.0, 0.4, 1.0})
        lifted.Add(Line(Pt3D(c, 0, 0.1), Pt3D(c, 1, c + 0.1)));
    // The first member is a good line, so the refusal must come from looking at the later member
    // as well.
    withSurface.Add(second.Data(0));
    NURBSurfaceDataStruct wavy = Wavy(false);
    withSurface.Add(Surface(NetOf(wavy)));
    freeNURBSurface(&wavy);
    struct Case {
        const char* name;
        kvoList *a, *b;
    } const cases[] = {
        {"empty family", &first, &empty},
        {"curves that do not meet", &first, &lifted},
        {"a surface in a family", &first, &withSurface},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GEI_NetSurface(c.a, c.b, s, 0), 0);
        EXPECT_EQ(GEI_GetEntity(s), body);
    }
}
