// Files read into the drawing of the running application: a spline text file through File >
// Import, whose sections become a polyline and a control-point B-spline in the file's order, and
// a drawing through File > Open, after which the quick bar names the work plane's mode.

#include "app/tests/filter_dialog_app.h"

#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/bspline.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/line.h"
#include "model/filemgr/native_save.h"

#include <fstream>

namespace {

using FileReadApp = FilterDialogApp;

TEST_F(FileReadApp, ASplineFileImportedMakesItsSectionsCurvesOfTheDrawing) {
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

// After a drawing is read the quick bar's coordinates are those of its work plane: the world
// plane's (mode 1) for a drawing on the world plane.
TEST_F(FileReadApp, AnOpenedDrawingSetsTheQuickBarsWorkPlaneMode) {
    script.waitForSteps = true;
    const std::string path = root + "docs/world.vq3";
    Step([&] {
        thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        ASSERT_NE(gQBar, nullptr);
        gQBar->cplMode = 2;
        Answer(path);
    });
    FileMenu(2);
    Step([&] {
        ASSERT_NE(gQBar, nullptr);
        EXPECT_EQ(gQBar->cplMode, 1);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
