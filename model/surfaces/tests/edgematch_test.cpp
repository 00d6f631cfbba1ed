// G1/G2 edge matching: the least-squares pieces, the checks, the iteration on records, and the
// command on modeler surfaces meeting at a kink.
#include "foundation/surfaces/tests/nurbkit_fixtures.h"
#include "foundation/ui/prompt.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/edgematch.h"
#include "model/surfaces/nurbkit_entities.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"

#include <cmath>

using namespace nurbkit_test;

namespace {

// Multiplying by this turns degrees into radians, so std::cos(kDeg) in the tests below is the
// cosine of one degree, the angle tolerance they pass.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Flat bicubic 4 x 4 patches: the reference in z = 0 over x in [-3, 0], the surface to match
// from x = 0 on, tilted up by `kink` degrees (and, with `arc`, bent across the edge).
NURBSurfaceDataStruct Reference(int degree = 3, int n = 4) {
    // Clamped knots with evenly spaced interior values: degree 3 with n = 4 gives 0,0,0,0,1,1,1,1,
    // while degree 2 with n = 4 gives 0,0,0,0.5,1,1,1.
    std::vector<double> k(size_t(n + degree + 1), 0.0);
    for (int i = 0; i < n + degree + 1; ++i)
        k[size_t(i)] = i <= degree ? 0.0 : (i >= n ? 1.0 : double(i - degree) / (n - degree));
    return MakeSurface(
        degree, n, k, degree, n, k,
        [n](int i, int j) {
            // The last row, i = n - 1, lands on x = 0, so the shared edge is u = 1 of this
            // surface.
            return PT3D{-3.0 + 3.0 * i / (n - 1), 3.0 * j / (n - 1), 0.0};
        },
        false, [](int, int) { return 1.0; });
}
NURBSurfaceDataStruct Tilted(double kink, int degree = 3, int n = 4) {
    std::vector<double> k(size_t(n + degree + 1), 0.0);
    for (int i = 0; i < n + degree + 1; ++i)
        k[size_t(i)] = i <= degree ? 0.0 : (i >= n ? 1.0 : double(i - degree) / (n - degree));
    const double c = std::cos(kink * kDeg), s = std::sin(kink * kDeg);
    return MakeSurface(
        degree, n, k, degree, n, k,
        [=](int i, int j) {
            // Row 0 stays on x = 0 for any kink, because the tilt turns about the y axis. The
            // shared edge is therefore u = 0 here, with the same points as u = 1 of the reference.
            const double x = 3.0 * i / (n - 1);
            return PT3D{x * c, 3.0 * j / (n - 1), x * s};
        },
        false, [](int, int) { return 1.0; });
}
// The parameter line u = at, v from 0 to 1.
NURBCurveData ULine(double at) {
    // The curve lives in parameter space: its x is the surface's u and its y the surface's v,
    // which is how the tests name an edge to the matching calls.
    return MakeCurve(1, {{at, 0, 0}, {at, 1, 0}}, {0, 0, 1, 1});
}

// Compares the normals at 21 stations, pairing u = 1 of r with u = 0 of s at equal v. This holds
// only while both edges run the same way at the same speed.
double WorstAngle(NURBSurfaceDataStruct const& r, NURBSurfaceDataStruct const& s) {
    double worst = 0.0;
    for (int k = 0; k <= 20; ++k) {
        double c = 0;
        measureG1(2, &r, {1.0, k / 20.0}, &s, {0.0, k / 20.0}, &c);
        // fabs treats opposite normals as tangent, and the cap at 1.0 keeps acos from returning
        // NaN when rounding pushes the cosine just past one.
        worst = std::max(worst, std::acos(std::min(1.0, std::fabs(c))) / kDeg);
    }
    return worst;
}

} // namespace

TEST(EdgeCorrection, LeastSquaresSolvesAndRefusesTinyPivots) {
    // Overdetermined: 5 equations, 2 unknowns, consistent with x = (2, -1).
    double** A = nullptr;
    double **B = nullptr, **X = nullptr;
    ASSERT_EQ(linearSysAlloc(5, 2, 1, &A, &B, &X), 0);
    const double rows[5][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, -1}};
    for (int j = 0; j < 5; ++j) {
        A[j][0] = rows[j][0];
        A[j][1] = rows[j][1];
        // Each right side is 2a - b for its row, so {2, 1} gives 3. All five equations agree
        // exactly, which is why the least-squares answer can be held to 1e-12.
        B[j][0] = 2 * rows[j][0] - rows[j][1];
    }
    // The reduction to triangular form has to come first, since backSub works from the triangle
    // and the right sides that houseHolder leaves in A and B.
    houseHolder(5, 2, A, B, 1);
    ASSERT_EQ(backSub(2, A, B, X, 1), 0);
    EXPECT_NEAR(X[0][0], 2.0, 1e-12);
    EXPECT_NEAR(X[1][0], -1.0, 1e-12);
    linearSysFree(5, 2, A, B, X);
    // A tiny pivot anywhere, not only the last, answers 1 and writes nothing.
    struct Case {
        const char* name;
        double d0, d1, d2;
    };
    const Case cases[] = {
        {"first pivot", 1e-9, 1, 1}, {"middle pivot", 1, -2e-5, 1}, {"last pivot", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(linearSysAlloc(3, 3, 1, &A, &B, &X), 0);
        // The system is written already upper triangular, so backSub is tried alone with the
        // pivots exactly as given.
        A[0][0] = c.d0, A[1][1] = c.d1, A[2][2] = c.d2;
        A[0][1] = A[0][2] = A[1][2] = 1.0;
        B[0][0] = B[1][0] = B[2][0] = 1.0;
        // 7.0 is a marker that solves none of the cases, so finding it afterwards shows X was not
        // written.
        X[0][0] = X[1][0] = X[2][0] = 7.0;
        EXPECT_EQ(backSub(3, A, B, X, 1), 1);
        EXPECT_EQ(X[0][0], 7.0);
        // Substitution starts at the last row. With the tiny pivot first, a check made row by row
        // would already have stored X[2][0] = 1 before reaching it, so this entry shows the pivots
        // are tested beforehand.
        EXPECT_EQ(X[2][0], 7.0);
        linearSysFree(3, 3, A, B, X);
    }
}

TEST(EdgeCorrection, RowsAreWrittenOnlyWhereTheyExist) {
    // Two rows across at degree 1 and four points along at degree 3: the only valid row indices
    // are 0 and 1, and a row must bring four points.
    NURBSurfaceDataStruct s = MakeSurface(
        1, 2, {0, 0, 1, 1}, 3, 4, {0, 0, 0, 0, 1, 1, 1, 1},
        [](int i, int j) {
            return PT3D{double(i), double(j), 0};
        },
        false, [](int, int) { return 1.0; });
    NURBSurfaceDataStruct before;
    ASSERT_EQ(copyNURBSurface(&s, &before), 0);
    std::vector<PT4D> row(4, PT4D{5, 5, 5, 1});
    EXPECT_EQ(updateSurf(2, 2, &s, 4, row.data(), 0, nullptr), 1); // only two rows across
    EXPECT_EQ(updateSurf(2, 1, &s, 3, row.data(), 0, nullptr), 1); // wrong count along
    EXPECT_TRUE(SameSurface(s, before));
    // Degree 1 across: no second-derivative row.
    std::vector<PT4D> r0(4, PT4D{0, 0, 0, 1}), r1(4, PT4D{1, 0, 0, 1}), r2(4, PT4D{9, 9, 9, 9});
    PT4D* ribs[3] = {r0.data(), r1.data(), r2.data()};
    secDiff2deboor(2, &s, 4, row.data(), ribs);
    EXPECT_EQ(r2[0].x, 9.0);
    // A vanishing weight is written guarded and reported.
    row[1].w = -1e-7;
    // Result 2 differs from the 1 above: the row is stored, but with the weight at index 1
    // replaced by zero_divide. Storing weights also makes the surface rational.
    EXPECT_EQ(updateSurf(2, 1, &s, 4, row.data(), 1, nullptr), 2);
    EXPECT_EQ(s.rational, 1);
    EXPECT_EQ(s.weights[1][1], zero_divide);
    freeNURBSurface(&s);
    freeNURBSurface(&before);
}

TEST(EdgeCorrection, SurfacesAlreadyTangentKeepTheirSecondRow) {
    NURBSurfaceDataStruct r = Reference(), s = Tilted(0.0), before;
    NURBCurveData cr = ULine(1.0);
    ASSERT_EQ(copyNURBSurface(&s, &before), 0);
    DomainEdgeStruct e;
    // correctG1 edits s in place, hence the copy taken before it, and fills e, which the caller
    // must free.
    ASSERT_EQ(correctG1(0.005, 2, 0, &e, &s, &r, &cr), 0);
    EXPECT_EQ(e.numAbscissae, 4);
    // Row 1 is the one next to the edge and sets the tangent plane there. With no kink its points
    // are already right, so the correction must reproduce them.
    for (int j = 0; j < 4; ++j)
        EXPECT_LT(Dist(s.points[1][j], before.points[1][j]), 1e-12) << j;
    freeDomainEdge(&e);
    for (NURBSurfaceDataStruct* x : {&r, &s, &before})
        freeNURBSurface(x);
    freeNURBCurve(&cr);
}

TEST(EdgeMatching, TenDegreeKinkIsMatchedAtEachLevel) {
    struct Case {
        const char* name;
        int level, result;
    };
    const Case cases[] = {{"tangent", 0, 0}, {"curvature", 1, 0}, {"no such level", 2, 4}};
    // These limits are globals that other tests change and leave changed, so the test sets its own
    // values instead of relying on run order.
    MAXITER_G1 = MAXITER_G2 = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NURBSurfaceDataStruct r = Reference(), s = Tilted(10.0), result;
        NURBCurveData cs = ULine(0.0), cr = ULine(1.0);
        std::vector<double> inserted;
        // prevInserts() holds a bare pointer to this local list. It must be set back to null
        // before the list goes out of scope, and a new list per case keeps insertions of one level
        // from affecting the next.
        prevInserts() = &inserted;
        // Confirms the 10 degree kink is there to begin with; otherwise the later limit of 1
        // degree would prove nothing.
        EXPECT_GT(WorstAngle(r, s), 9.9);
        const int got = GEOMKIT_MatchEdgeTangency(c.level, 0.005, std::cos(kDeg), 0.01, &s, &cs, &r,
                                                  &cr, &result);
        prevInserts() = nullptr;
        EXPECT_EQ(got, c.result);
        if (got == 0) {
            EXPECT_LT(WorstAngle(r, result), 1.0);
            if (c.level == 1) {
                for (int k = 0; k <= 20; ++k) {
                    // Starting above the 0.01 tolerance makes the check fail if measureG2 leaves x
                    // unwritten.
                    double x = 1;
                    measureG2(std::cos(kDeg), 2, &r, {1.0, k / 20.0}, &result, {0.0, k / 20.0}, &x);
                    EXPECT_LE(x, 0.01) << k;
                }
            }
            // The inputs come back in the knot form they had (normal here).
            EXPECT_EQ(s.numKnotsU, 6);
            EXPECT_EQ(cs.numKnots, 2);
        }
        for (NURBSurfaceDataStruct* x : {&r, &s, &result})
            freeNURBSurface(x);
        freeNURBCurve(&cs);
        freeNURBCurve(&cr);
    }
}

TEST(EdgeMatching, ChecksIgnoreEveryEarlierInsertionAndAntiParallelNormals) {
    NURBSurfaceDataStruct r = Reference(), s = Tilted(10.0);
    NURBCurveData cr = ULine(1.0);
    int flags[6] = {};
    fixKnots(0, &s, nullptr, &r, &cr, flags);
    DomainEdgeStruct e;
    ASSERT_EQ(loadConnectEdge(2, &s, &e), 0);
    // The abscissae of a cubic edge with four points are 0, 1/3, 2/3 and 1, and the check points
    // lie midway between them. They come from e, so it must be loaded first.
    ASSERT_EQ(greville_abscissae(&e), 0);
    int violation = 0;
    PT2D place{0, 0};
    ASSERT_EQ(g1TolCheck(0.005, std::cos(kDeg), 2, &e, &s, &r, &cr, 1, &violation, &place), 0);
    EXPECT_EQ(violation, 1);
    // The kink is 10 degrees all along the edge, so each check point violates the tolerance; the
    // place reported is the middle one.
    EXPECT_DOUBLE_EQ(place.v, 0.5);
    // More insertions than the iteration limit: the last one still hides the check points
    // near it (they lie at v = 1/6, 1/2 and 5/6).
    MAXITER_G1 = 2;
    // The first three values are near no check point and the last three cover one each. A scan
    // stopping after MAXITER_G1 = 2 entries would hide nothing. The final value is off by 0.005,
    // so nearness is enough and equality is not needed.
    std::vector<double> inserted{0.9, 0.95, 0.99, 1.0 / 6, 0.5, 5.0 / 6 + 0.005};
    prevInserts() = &inserted;
    ASSERT_EQ(g1TolCheck(0.005, std::cos(kDeg), 2, &e, &s, &r, &cr, 1, &violation, &place), 0);
    // s is still tilted by 10 degrees here; zero means the check points were skipped, not that the
    // surfaces match.
    EXPECT_EQ(violation, 0);
    // Without this reset the list would go on hiding the check points, and the flipped case below
    // would pass whatever its normals were.
    prevInserts() = nullptr;
    // A reference facing the other way meets the surface tangentially all the same.
    NURBSurfaceDataStruct flipped = Reference();
    fixKnots(0, &flipped, nullptr, nullptr, nullptr, flags);
    // Mirroring y within 0 to 3 reverses the v direction and so the normal, while the patch covers
    // the same area. At v = 0.5 both surfaces still meet at y = 1.5.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            flipped.points[i][j].y = 3.0 - flipped.points[i][j].y;
    NURBSurfaceDataStruct flat = Tilted(0.0);
    fixKnots(0, &flat, nullptr, nullptr, nullptr, flags);
    double c = 0;
    measureG1(2, &flipped, {1.0, 0.5}, &flat, {0.0, 0.5}, &c);
    EXPECT_NEAR(c, -1.0, 1e-12);
    // e was loaded from s but serves for flat as well, since the edge row does not depend on the
    // kink.
    ASSERT_EQ(g1TolCheck(0.005, std::cos(kDeg), 2, &e, &flat, &flipped, &cr, 1, &violation, &place),
              0);
    EXPECT_EQ(violation, 0);
    freeDomainEdge(&e);
    for (NURBSurfaceDataStruct* x : {&r, &s, &flipped, &flat})
        freeNURBSurface(x);
    freeNURBCurve(&cr);
}

namespace {

// Owns the modeler surfaces the tests create, so a test that stops at a failed assertion still has
// them released.
class MatchCommandTest : public curves_test::CurvesTest {
protected:
    // Edge curves go first, then the modeler data, then the object itself; the base class is torn
    // down after all entities are gone.
    void TearDown() override {
        for (ASurfClass* s : surfaces_) {
            for (SolidEdgeCurve& c : s->m_edgeCurves) {
                GEI_DeleteCurveEntity(c.curve);
                c.curve = nullptr;
            }
            GEI_Delete(s);
            delete s;
        }
        surfaces_.clear();
        CurvesTest::TearDown();
    }
    // A modeler surface of the record (normal form), with its edge curves.
    ASurfClass* Surface(NURBSurfaceDataStruct const& rec) {
        // Only the coordinates are carried over, not the weights, so rec must have unit weights,
        // as Reference and Tilted do.
        TestNet net;
        net.degreeU = rec.degreeU;
        net.degreeV = rec.degreeV;
        net.countU = rec.numPointsU;
        net.countV = rec.numPointsV;
        for (int i = 0; i < rec.numPointsU; ++i)
            for (int j = 0; j < rec.numPointsV; ++j)
                net.points.emplace_back(rec.points[i][j].x, rec.points[i][j].y, rec.points[i][j].z);
        net.knotsU.assign(rec.knotsU, rec.knotsU + rec.numKnotsU);
        net.knotsV.assign(rec.knotsV, rec.knotsV + rec.numKnotsV);
        std::unique_ptr<NurbSurfClass> record = ToRecord(net);
        // rec leaves out the end knots, so the knot form is converted before the surface is built
        // from the net.
        SURFU_IGESKnots(record.get());
        net = FromRecord(*record);
        // Adopted before the checks below, which record a failure without leaving the function, so
        // TearDown releases it in either case.
        auto* s = Adopt(new ASurfClass());
        EXPECT_EQ(MakeSurface(net, s), 1);
        kvoList edges;
        // The edges are turned into curves because EdgeAtXZero looks up the edge id for the match
        // command in m_edgeCurves.
        EXPECT_EQ(GEI_KVOToCurves(s, 1, 0, nullptr, nullptr, &edges, nullptr), 1);
        for (long i = 0; i < edges.Qty(); ++i)
            s->m_edgeCurves.push_back(
                {static_cast<CurveClass*>(static_cast<EntData*>(edges.Data(i))), 0, 0});
        return s;
    }
    // Null is accepted because a failed command may make nothing. Adopt a surface once only, since
    // TearDown deletes each entry.
    ASurfClass* Adopt(ASurfClass* s) {
        if (s) surfaces_.push_back(s);
        return s;
    }
    // The id of the edge curve whose points all lie on x = 0.
    static long EdgeAtXZero(ASurfClass* s) {
        for (const SolidEdgeCurve& c : s->m_edgeCurves) {
            bool on = true;
            // The edges running across also touch x = 0, but at one end only, so a single sample
            // could pick the wrong edge; all five must lie on it.
            for (int k = 0; k <= 4; ++k)
                on = on && std::fabs(c.curve->CalcOnePoint(k / 4.0).x) < 1e-9;
            if (on) return c.curve->EdgeId();
        }
        // Zero stands for no such edge, so callers should test for it before using the id.
        return 0;
    }
    std::vector<ASurfClass*> surfaces_;
};

// The angle in degrees between the modeler normals of the two surfaces along x = 0.
double ModelerKink(ASurfClass* r, ASurfClass* s) {
    double worst = 0.0;
    for (int k = 0; k <= 20; ++k) {
        Pt3D ru, rv, su, sv;
        const double v = k / 20.0;
        EXPECT_EQ(GEI_SurfaceEvalDerivative(r, 1.0, v, 1, 0, &ru), 1);
        EXPECT_EQ(GEI_SurfaceEvalDerivative(r, 1.0, v, 0, 1, &rv), 1);
        EXPECT_EQ(GEI_SurfaceEvalDerivative(s, 0.0, v, 1, 0, &su), 1);
        EXPECT_EQ(GEI_SurfaceEvalDerivative(s, 0.0, v, 0, 1, &sv), 1);
        // The normals are cross products of the u and v derivatives, which need unit length before
        // their dot product can be read as a cosine.
        Pt3D nr = ru ^ rv, ns = su ^ sv;
        nr.normalize();
        ns.normalize();
        const double c = nr.x * ns.x + nr.y * ns.y + nr.z * ns.z;
        worst = std::max(worst, std::acos(std::min(1.0, std::fabs(c))) / kDeg);
    }
    return worst;
}

} // namespace

TEST_F(MatchCommandTest, KinkedNeighboursBecomeTangent) {
    NURBSurfaceDataStruct r = Reference(), s = Tilted(10.0);
    ASurfClass* reference = Surface(r);
    ASurfClass* toMatch = Surface(s);
    const long edge = EdgeAtXZero(toMatch);
    ASSERT_NE(edge, 0);
    EXPECT_GT(ModelerKink(reference, toMatch), 9.9);
    for (short level : {0, 1}) {
        SCOPED_TRACE(level);
        // Cleared for each level so that the comparison below sees only the message of this run.
        promptState.text.clear();
        ASurfClass* made = nullptr;
        ASSERT_EQ(SURFU_MatchEdgeTangency(reference, toMatch, edge, level, &made), 1);
        Adopt(made);
        EXPECT_EQ(made->m_flags.IsSubType(255), 225);
        EXPECT_LT(ModelerKink(reference, made), 1.0);
        // The command sets the limit itself, whatever value an earlier test left in the global.
        EXPECT_EQ(MAXITER_G1, 20);
        // Counter 1 of 20 means that a single pass was enough for this kink at either level.
        EXPECT_EQ(promptState.text, level == 0 ? "g1 counter (1 / 20)\n" : "g2 counter (1 / 20)\n");
    }
    // A non-null dummy that is never dereferenced: only by starting from it can the test show that
    // a refused call sets the output to null.
    ASurfClass* none = reinterpret_cast<ASurfClass*>(1);
    EXPECT_EQ(SURFU_MatchEdgeTangency(reference, toMatch, edge, 2, &none), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(SURFU_MatchEdgeTangency(reference, toMatch, 424242, 0, &none), 0);
    freeNURBSurface(&r);
    freeNURBSurface(&s);
}

TEST_F(MatchCommandTest, LimitsFollowThePointCountsAndQuadraticsBecomeCubic) {
    NURBSurfaceDataStruct r = Reference(), wide = Tilted(10.0, 2, 20), quad = Tilted(10.0, 2, 4);
    ASurfClass* reference = Surface(r);
    // The 20 x 20 net leads to a limit of 70, against 20 for the 4 x 4 surfaces in the test above.
    ASurfClass* big = Surface(wide);
    ASurfClass* made = nullptr;
    // Level 2 is refused only after the limits are set.
    EXPECT_EQ(SURFU_MatchEdgeTangency(reference, big, EdgeAtXZero(big), 2, &made), 0);
    EXPECT_EQ(MAXITER_G1, 70);
    EXPECT_EQ(MAXITER_G2, 70);
    ASurfClass* small = Surface(quad);
    ASSERT_EQ(SURFU_MatchEdgeTangency(reference, small, EdgeAtXZero(small), 0, &made), 1);
    Adopt(made);
    std::vector<TestNet> faces(1);
    ASSERT_EQ(ReadSurface(made, faces[0]), 1);
    // Both directions have to be raised from 2, not only the one across the edge.
    EXPECT_GE(faces[0].degreeU, 3);
    EXPECT_GE(faces[0].degreeV, 3);
    EXPECT_LT(ModelerKink(reference, made), 1.0);
    for (NURBSurfaceDataStruct* x : {&r, &wide, &quad})
        freeNURBSurface(x);
}

// The tangency-match surface changes its first parent along the edge it keeps to meet its
// second; without either it fails and keeps what it had.
TEST_F(MatchCommandTest, ATangencyMatchSurfaceRegeneratesFromItsTwoParents) {
    NURBSurfaceDataStruct r = Reference(), s = Tilted(10.0);
    ASurfClass* reference = Surface(r);
    ASurfClass* toMatch = Surface(s);
    auto* match = Adopt(new ASurfClass());
    match->m_flags.SetSubType(62);
    // The edge id is kept as a double, which represents whole numbers exactly up to 2^53.
    match->m_constructDoubles[0] = double(EdgeAtXZero(toMatch));
    match->m_s1 = 0;
    // The order of linking matters: the first parent is the surface to change and the second the
    // one it has to meet.
    LINK_AddPCLink(toMatch, match, LINK_SURFACE_MATCH, 0, LINK_CLASS_NORMAL);
    EXPECT_EQ(SURFU_RegenMatchSurface(match), 0) << "only one parent";
    LINK_AddPCLink(reference, match, LINK_SURFACE_MATCH, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(SURFU_RegenMatchSurface(match), 1);
    // match had no geometry of its own before, so an entity here shows that regeneration supplied
    // it.
    ASSERT_NE(GEI_GetEntity(match), nullptr);
    EXPECT_LT(ModelerKink(reference, match), 1.0);
    EXPECT_GT(ModelerKink(reference, toMatch), 9.9) << "the parent is left as it was";
    // Links are removed while all three surfaces still exist, because TearDown deletes the two
    // parents before match.
    LINK_RemoveLinks(match, 0, 0);
    freeNURBSurface(&r);
    freeNURBSurface(&s);
}
