// Surfaces rebuilt from their iso lines (keeping the best attempt), the deviation measure, and
// tangent Coons patches over four boundaries.

#include "foundation/base/kvolist.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surfu_rebuild.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class RebuildTest : public curves_test::CurvesTest {
protected:
    void SetUp() override {
        CurvesTest::SetUp();
        SURFU_InstallFittedRoutines();
    }
    // An untrimmed bicubic bump over the unit square.
    ASurfClass* Bump() {
        auto* s = Own(new ASurfClass());
        s->m_flags.SetSubType(225);
        TestNet n;
        n.degreeU = n.degreeV = 3;
        n.countU = n.countV = 4;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                n.points.push_back(Pt3D(i / 3.0, j / 3.0, (i == 1 || i == 2) && j > 0 ? 0.3 : 0));
        n.knotsU = n.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
        EXPECT_EQ(MakeSurface(n, s), 1);
        return s;
    }
};

TEST_F(RebuildTest, TheDeviationOfASurfaceFromItselfIsNothing) {
    ASurfClass* s = Bump();
    double d = -1.0;
    ASSERT_EQ(TestSurface(s, s, &d), 1);
    EXPECT_NEAR(d, 0, 1e-6);
    Pt3D p, t;
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    ASSERT_EQ(CURVE_EvalAtPercentLength(line, 0.25, nullptr, &p, &t), 1);
    EXPECT_NEAR((p - Pt3D(1, 0, 0)).length(), 0, 1e-9);
}

// An untrimmed surface goes through the iso-line rebuild; the result keeps the body of the
// attempt whose deviation the user is told, never a later worse one or a failed one.
TEST_F(RebuildTest, AnUntrimmedSurfaceIsRebuiltFromItsIsoLinesKeepingTheBestAttempt) {
    ASurfClass* source = Bump();
    ASurfClass* result = nullptr;
    boxes.clear();
    SURFU_Rebuild(source, &result);
    ASSERT_NE(result, nullptr);
    Own(result);
    ASSERT_NE(GEI_GetEntity(result), nullptr);
    ASSERT_FALSE(boxes.empty());
    // The alert ends with the best deviation.
    const std::string text = boxes.back().message;
    const double told = std::atof(text.substr(text.find_last_of(' ') + 1).c_str());
    double measured = -1.0;
    ASSERT_EQ(TestSurface(source, result, &measured), 1);
    EXPECT_NEAR(measured, told, 1e-6);
    EXPECT_LT(measured, 0.01);

    // Without iso lines to fit, no attempt counts: nothing is built and nothing is kept.
    auto* empty = Own(new ASurfClass());
    auto* target = Own(new ASurfClass());
    EXPECT_EQ(RebuildFromIsolines(empty, nullptr, nullptr, target), 0);
    EXPECT_EQ(GEI_GetEntity(target), nullptr);
}

TEST_F(RebuildTest, ATangentCoonsPatchOfFourCurvesAndItsFailures) {
    struct Case {
        const char* name;
        double n;
        int sides;
        short result;
    };
    const Case cases[] = {
        {"n of 1 is raised to 2", 1.0, 4, 1},
        {"three boundaries", 2.0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Own(new ASurfClass());
        s->m_flags.SetSubType(63);
        s->m_constructDoubles[5] = c.n;
        const Pt3D q[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
        for (int i = 0; i < c.sides; ++i)
            LINK_AddPCLink(Line(q[i], q[(i + 1) % 4]), s, LINK_COONS_SURF, 0, LINK_CLASS_NORMAL);
        EXPECT_EQ(s->Regen(), c.result);
        EXPECT_EQ(s->m_constructDoubles[5], std::max(c.n, 2.0));
        if (c.result) {
            double area = 0;
            ASSERT_EQ(GEI_SurfaceArea(s, &area), 1);
            EXPECT_NEAR(area, 1.0, 1e-6);
        } else {
            EXPECT_EQ(s->m_regenStatus, 3);
        }
        LINK_RemoveLinks(s, 0, 0);
    }
}

} // namespace
