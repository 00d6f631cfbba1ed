// The projection fit, the fit of a caller's rule and the curve simplifier.

#include <cmath>

#include "model/curves/bspline.h"
#include "model/curves/crvfit.h"
#include "model/curves/curvesimplify.h"
#include "model/curves/tests/curves_fixture.h"

namespace {

using CurveFitEntryTest = CurveEntityTest;

TEST_F(CurveFitEntryTest, ProjectionOntoAPlane) {
    // A circle in a plane tilted about x, projected onto z = 0: an ellipse of axes 2 and 1.
    const double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
    CircleClass* circle = Own(new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, -s, c)));
    CurveClass* out = nullptr;
    ASSERT_EQ(CRVFit_ProjectCurve(circle, Pt3D(0, 0, 5), Pt3D(0, 0, 1), &out), 1);
    Own(out);
    for (int i = 0; i <= 100; ++i) {
        Pt3D p;
        out->CalcOnePoint(1, i / 100.0, &p, nullptr);
        EXPECT_NEAR(p.z, 5.0, 1e-9);
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 0.02) << i;
    }
    // A line along the normal projects to a point: no curve.
    LineClass* upright = Own(new LineClass(Pt3D(1, 1, 0), Pt3D(1, 1, 3)));
    out = reinterpret_cast<CurveClass*>(0x1);
    EXPECT_EQ(CRVFit_ProjectCurve(upright, Pt3D(0, 0, 0), Pt3D(0, 0, 1), &out), 0);
    EXPECT_EQ(out, nullptr);
}

short Parabola(double t, CrvRules* rules, Pt3D* p, Pt3D* d) {
    const double x = rules->val0 + (rules->val1 - rules->val0) * t;
    *p = Pt3D(x, x * x, 0);
    *d = Pt3D(1, 2 * x, 0);
    return 1;
}

TEST_F(CurveFitEntryTest, CallersRule) {
    CrvRules rules;
    rules.val0 = -1;
    rules.val1 = 2;
    rules.tolerance = 1.0; // overwritten by the fit's own tolerance
    CurveClass* out = nullptr;
    ASSERT_EQ(CRVFit_ConvertACIS(rules, Parabola, &out), 1);
    Own(out);
    for (int i = 0; i <= 200; ++i) {
        Pt3D p;
        out->CalcOnePoint(1, i / 200.0, &p, nullptr);
        // Distance from the parabola, to first order.
        EXPECT_LE(std::fabs(p.y - p.x * p.x) / std::sqrt(1 + 4 * p.x * p.x), 0.002) << i;
    }
    EXPECT_EQ(CRVFit_ConvertACIS(rules, nullptr, &out), 0);
}

TEST_F(CurveFitEntryTest, SimplifiedCurves) {
    Pt3D straight[4] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    auto* b = Own(new BSplClass(straight, 4, 3));
    ASSERT_EQ(b->Regen(), 1);
    CurveClass* simple = nullptr;
    ASSERT_EQ(CURVE_SimplifyCurve(b, &simple, 0.001), 1);
    Own(simple);
    ASSERT_EQ(simple->m_flags.type, ENT_LINE);
    EXPECT_PT_NEAR(simple->m_pts[1], 3, 3, 0, 1e-9);

    LineClass* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    simple = reinterpret_cast<CurveClass*>(0x1);
    EXPECT_EQ(CURVE_SimplifyCurve(line, &simple, 0.001), 0);
    EXPECT_EQ(simple, nullptr);

    Pt3D wavy[5] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 1, 0}, {4, 0, 0}};
    auto* w = Own(new BSplClass(wavy, 5, 3));
    ASSERT_EQ(w->Regen(), 1);
    EXPECT_EQ(CURVE_SimplifyCurve(w, &simple, 0.001), 0);
}

} // namespace
