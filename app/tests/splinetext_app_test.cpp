// A spline text file through File > Import in the running application: its sections become a
// polyline and a control-point B-spline of the drawing, in the file's order.

#include "app/tests/filter_dialog_app.h"

#include "model/curves/bspline.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/line.h"

#include <fstream>

namespace {

using SplineTextApp = FilterDialogApp;

TEST_F(SplineTextApp, ASplineFileImportedMakesItsSectionsCurvesOfTheDrawing) {
    script.waitForSteps = true;
    const std::string path = root + "docs/sections.spl";
    Step([&] {
        std::ofstream(path, std::ios::binary) << "// two sections\n"
                                                 "POLYLINE\n0 0 0\n1 0 0\n1 1 0\n"
                                                 "VECTORSPLINE\n0 0\n1 2\n3 2\n4 0\n";
    });
    Through(9, "*.SPL", path);
    Step([&] {
        std::vector<EntData*> curves;
        for (EntData* e : Live())
            if (e->m_flags.type == ENT_LINE || e->m_flags.type == ENT_BSPL) curves.push_back(e);
        ASSERT_EQ(curves.size(), 2u);
        ASSERT_EQ(curves[0]->m_flags.type, ENT_LINE);
        EXPECT_EQ(curves[0]->NumDefPts, 3);
        EXPECT_EQ(curves[0]->m_pts[2].y, 1.0);
        ASSERT_EQ(curves[1]->m_flags.type, ENT_BSPL);
        EXPECT_EQ(curves[1]->m_flags.subtype, kBSplControlPoints);
        EXPECT_EQ(curves[1]->NumDefPts, 4);
        EXPECT_EQ(curves[1]->m_pts[1].y, 2.0) << "two numbers give z = 0";
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
