// Bezier conversion: degree-5 NURBS from Bezier B-splines and Bezier points of curves.

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/base/safemalloc.h"
#include "model/curves/bezu.h"
#include "model/curves/bspline.h"
#include "model/curves/curvefit.h"
#include "model/curves/spline.h"
#include "model/curves/tests/curves_fixture.h"
#include "model/modeler/gei_edges_to_curves.h"

namespace {

using BezierTest = CurveEntityTest;

TEST(BezierMath, HermiteSegmentAndCorners) {
    BPt3DStruct p0{0, 0, 0}, t0{3, 0, 0}, p1{3, 0, 0}, t1{3, 0, 0};
    BezierDeg5Struct q[6];
    // With both slopes equal to the chord the segment is the straight motion 3t, and its six
    // control points divide the chord evenly: 3 / 5 = 0.6 apart, so q[1] is at 0.6 and q[5] at 3.
    ptslope_to_deg5(&p0, &t0, &p1, &t1, q);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(q[i].x, 0.6 * i, 1e-12) << i; // a straight, evenly parameterised segment
        EXPECT_EQ(q[i].y, 0.0);
    }
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {2, 0, 0}, back[3] = {0, 0, 0};
    // The angle is taken at the middle point, between the directions back to the first point and
    // on to the third: going straight on gives (-1)(1) = -1 and doubling back gives (-1)(-1) = 1.
    // Coincident points have no direction and give 0.
    EXPECT_NEAR(turning_cosangle(a, b, c, 1e-4), -1.0, 1e-12);
    EXPECT_NEAR(turning_cosangle(a, b, back, 1e-4), 1.0, 1e-12);
    EXPECT_EQ(turning_cosangle(a, a, c, 1e-4), 0.0);
}

TEST(BezierMath, NurbDataOfTwoAndFourPoints) {
    const Pt3D through[2] = {{0, 0, 0}, {3, 0, 0}};
    // Handles are positions, not vectors: the first slope is 2 ((1, 1) - (0, 0)) = (2, 2), and a
    // fifth of it puts ctrl[1] at (0.4, 0.4).
    const Pt3D handles[2] = {{1, 1, 0}, {4, 1, 0}};
    std::vector<double> knots;
    std::vector<Pt3D> ctrl;
    ASSERT_TRUE(BEZU_NurbDataFromBezierPts(through, handles, 2, knots, ctrl));
    // Each end knot is repeated five times, the degree and not the degree plus one, so there are
    // four more knots than control points: 10 for 6 here, 16 for 12 below.
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    ASSERT_EQ(ctrl.size(), 6u);
    EXPECT_PT_NEAR(ctrl[0], 0, 0, 0, 0);
    EXPECT_PT_NEAR(ctrl[5], 3, 0, 0, 0);
    EXPECT_PT_NEAR(ctrl[1], 0.4, 0.4, 0, 1e-12); // P0 + 0.2 T0, T0 = 2 (H0 - P0)

    const Pt3D t4[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    const Pt3D h4[4] = {{0.3, 0.3, 0}, {1.3, 1, 0}, {2.3, 0, 0}, {3.3, 1.3, 0}};
    ASSERT_TRUE(BEZU_NurbDataFromBezierPts(t4, h4, 4, knots, ctrl));
    EXPECT_EQ(knots.size(), 16u);
    EXPECT_EQ(ctrl.size(), 12u);
    // The knot values are the point indices. After five zeros each inner value comes three times,
    // so 1 starts at index 5 and 2 at index 8.
    EXPECT_EQ(knots[5], 1.0);
    EXPECT_EQ(knots[8], 2.0);
    EXPECT_FALSE(BEZU_NurbDataFromBezierPts(t4, h4, 1, knots, ctrl));
}

TEST_F(BezierTest, NurbFromBezierPointsIsInstalled) {
    // The through-points fill the first half and their handles the second half in the same order,
    // so four points describe a single segment.
    const Pt3D def[4] = {{0, 0, 0}, {3, 0, 0}, {1, 1, 0}, {4, 1, 0}};
    auto* bez = Own(new BSplClass());
    bez->m_flags.SetSubType(4);
    bez->AssignPts(def, 4);
    ASSERT_EQ(BEZU_NurbFromBezierPts(bez), 1);
    short degree = 0, rational = 0;
    kvoList *ctrl = nullptr, *weights = nullptr, *knots = nullptr;
    ASSERT_EQ(GEI_GetBSplineInfo(bez, &degree, &rational, &ctrl, &weights, &knots), 1);
    // The lists returned through the pointers are the caller's to delete.
    std::unique_ptr<kvoList> c(ctrl), w(weights), k(knots);
    EXPECT_EQ(degree, 5);
    EXPECT_EQ(ctrl->Qty(), 6);
    Pt3D p;
    bez->CalcOnePoint(1, 1, &p, nullptr);
    EXPECT_PT_NEAR(p, 3, 0, 0, 1e-9);

    // Not a Bezier B-spline: refused, not reported as done.
    LineClass* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_EQ(BEZU_NurbFromBezierPts(line), 0);
    auto* lonely = Own(new BSplClass());
    lonely->m_flags.SetSubType(4);
    lonely->AssignPts(def, 1);
    EXPECT_EQ(BEZU_NurbFromBezierPts(lonely), 0);
}

TEST_F(BezierTest, BezierSplinesRegenerateFromTheirPointsAndHandles) {
    // Three through-points with their handles, never given a modeler curve.
    const Pt3D def[6] = {{0, 0, 0},     {2, 1, 0},   {4, 0, 0},
                         {0.5, 0.5, 0}, {2.5, 1, 0}, {4.5, -0.5, 0}};
    auto* bez = Own(new BSplClass());
    bez->m_flags.SetSubType(4);
    bez->AssignPts(def, 6);
    ASSERT_EQ(bez->Regen(), 1);
    EXPECT_EQ(bez->m_displayMethod & 1, 0) << "not marked as failed";
    EXPECT_GT(bez->m_numDPts, 1);
    short degree = 0, rational = 0;
    kvoList *ctrl = nullptr, *weights = nullptr, *knots = nullptr;
    ASSERT_EQ(GEI_GetBSplineInfo(bez, &degree, &rational, &ctrl, &weights, &knots), 1);
    std::unique_ptr<kvoList> c(ctrl), w(weights), k(knots);
    EXPECT_EQ(degree, 5);
    EXPECT_EQ(ctrl->Qty(), 9);
    Pt3D p;
    // Three through-points make two equal parameter spans, so halfway along the range is the joint
    // between them.
    ASSERT_EQ(bez->CalcOnePoint(1, 0.5, &p, nullptr), 1);
    EXPECT_PT_NEAR(p, 2, 1, 0, 1e-9); // the middle through-point is on the curve

    // An edited point is followed by the next regeneration.
    bez->m_pts[2] = Pt3D(4, 3, 0);
    // Only the last through-point moved; its handle stays at (4.5, -0.5, 0). Regen has to work
    // from m_pts again, not from the curve installed by the first call.
    ASSERT_EQ(bez->Regen(), 1);
    bez->CalcOnePoint(1, 1.0, &p, nullptr);
    EXPECT_PT_NEAR(p, 4, 3, 0, 1e-9);

    // One through-point makes no curve: the failure is recorded, not reported as done.
    auto* lonely = Own(new BSplClass());
    lonely->m_flags.SetSubType(4);
    // Two defining points are one through-point and its handle, which leaves no segment to build.
    lonely->AssignPts(def, 2);
    EXPECT_EQ(lonely->Regen(), 0);
    EXPECT_EQ(lonely->m_displayMethod & 1, 1);
}

TEST_F(BezierTest, CurveToBezierPointsAndBack) {
    Pt3D pts[6] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}, {4, 0, 0}};
    auto* spline = Own(new BSplClass(pts, 5, 3));
    ASSERT_EQ(spline->Regen(), 1);
    Pt3D *bp = nullptr, *bv = nullptr;
    long n = 0;
    ASSERT_EQ(BEZU_CurveToBezierPts(spline, &bp, &bv, &n), 1);
    EXPECT_GE(n, 2);
    EXPECT_PT_NEAR(bp[0], 0, 0, 0, 1e-9);
    // Both arrays are allocated by the conversion and released here by the caller.
    SafeFree(reinterpret_cast<long*>(bp));
    SafeFree(reinterpret_cast<long*>(bv));
    CurveClass* bez = nullptr;
    ASSERT_EQ(BEZU_CurveToBezier(spline, &bez), 1);
    Own(bez);
    EXPECT_EQ(bez->m_flags.subtype, 4);
    EXPECT_EQ(bez->NumDefPts, 2 * n);

    // A point has no B-spline form.
    PointClass* point = Own(new PointClass(Pt3D(1, 2, 3)));
    // SafeFree was given only a copy of the address, so bp still holds its old value here; the
    // refusing call itself has to clear it.
    EXPECT_EQ(BEZU_CurveToBezierPts(point, &bp, &bv, &n), 0);
    EXPECT_EQ(bp, nullptr);
}

TEST_F(BezierTest, FitSplineFollowsTheCurve) {
    LineClass* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
    CurveClass* fitted = nullptr;
    ASSERT_EQ(CRVFit_BezierCurve(line, &fitted), 1);
    Own(fitted);
    EXPECT_EQ(fitted->m_flags.type, ENT_SPLINE);
    EXPECT_EQ(static_cast<SplineClass*>(fitted)->NumThroughPts(), 2);

    CircleClass* arc =
        Own(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3.0, 0, 180));
    CurveClass* curved = nullptr;
    ASSERT_EQ(CRVFit_BezierCurve(arc, &curved), 1);
    Own(curved);
    for (int i = 0; i <= 100; ++i) {
        Pt3D p;
        curved->CalcOnePoint(1, i / 100.0, &p, nullptr);
        // The arc is centred on the origin, so the length of p is its distance from the centre and
        // must stay at the radius of 3.
        EXPECT_NEAR(p.length(), 3.0, 0.01) << i;
    }
}

} // namespace
