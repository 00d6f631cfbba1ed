// A drawing window repainted through its views, end to end: the standard views, a zoom to the
// extents and the wireframe repaint of lines, an arc, a dashed pen with arrowheads and a display
// list, compared pixel for pixel with tests/golden/repaint2d.png. After a deliberate change of
// the drawing run the test once with QM_UPDATE_GOLDEN=1, look at the image, and commit it.
#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/testing/teststrings.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/display/docwindow.h"
#include "modeling/display/dsp.h"
#include "modeling/display/rgbtable.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/viewrepaint.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_screenshot.h"
#include "modeling/macfiles/sys_winmgr.h"
#include "modeling/macfiles/testing/headless_screen.h"
#include "modeling/preferences/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

std::string GoldenPath() {
    return std::string(QM_DISPLAY_TEST_DIR) + "/golden/repaint2d.png";
}

class Repaint2D : public ::testing::Test {
protected:
    void SetUp() override {
        // A new drawing window fills the screen below the prompt and above the status strip: on
        // this screen its content is 600 x 400.
        SYSTEST_StartHeadlessScreen(614, 530);
        G2D_initpatterns();
        WINDOW_Init();
        PREFS_Init();
        rgbTable = new RGBTableClass;
        app_ = std::make_unique<GlobalClass>();
        globals = app_.get();
        globals->m_pageProps = &page_;
        VIEW_InstallServices();
        short status = -1;
        ASSERT_EQ(WINDOW_Create(0, 500, 200, 520, kWinStatus, nullptr, &status), 1);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1); // with its standard views
        NewOption = 0; // a new window ends the running tool; there is none here
        window_ = WINDOW_CurDrawWindow();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        for (short id = 100; id >= 0; --id)
            WINDOW_Destroy(id);
        VIEW_SetServices(ViewServices());
        globals = nullptr;
        app_.reset();
        delete rgbTable;
        rgbTable = nullptr;
        PREFS_CleanUp();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }

    void Drawing() {
        thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        thelist->Insert(new LineClass(Pt3D(10, 0, 0), Pt3D(10, 6, 0)));
        // An arc as its display polyline (arc entities regenerate through the modeler, which
        // this test does without).
        auto* arc = new EntData;
        arc->m_flags.SetType(ENT_BASE);
        std::vector<Pt3D> along;
        for (int i = 0; i <= 48; ++i) {
            const double a = 1.5 * 3.141592653589793 * i / 48;
            along.push_back(Pt3D(3 + 2 * std::cos(a), 3 + 2 * std::sin(a), 0));
        }
        arc->AssignPts(along.data(), static_cast<long>(along.size()));
        thelist->Insert(arc);
        // A dashed line with an arrowhead at each end.
        LineFontEntry dashes;
        dashes.count = 2;
        dashes.values[0] = 0.5;
        dashes.values[1] = -0.25;
        LFM_Table().push_back(dashes);
        auto* dashed = new LineClass(Pt3D(1, 5, 0), Pt3D(8, 5, 0));
        dashed->m_flags.pen.SetLineStyle(static_cast<unsigned char>(LFM_Table().size() - 1));
        dashed->m_flags.pen.SetArrowStart(1).ShowArrowStart(1).SetArrowEnd(3).ShowArrowEnd(1);
        dashed->m_flags.pen.SetArrowLength(0.6f).SetArrowWidth(0.3f);
        thelist->Insert(dashed);
        // A zigzag kept as a display list.
        auto* zigzag = new EntData;
        zigzag->m_flags.SetType(ENT_BASE);
        Pt3D corners[2] = {Pt3D(6, 1, 0), Pt3D(9, 3, 0)};
        zigzag->AssignPts(corners, 2);
        Pt3D head(0, 0, 0);
        zigzag->AssignDPts(&head, 5, 1);
        Pt3D zig[5] = {Pt3D(6, 1, 0), Pt3D(7, 3, 0), Pt3D(8, 1, 0), Pt3D(9, 3, 0), Pt3D(9, 1, 0)};
        DSP_AddMultiList(zigzag, zig, 5);
        thelist->Insert(zigzag);
    }

    // The window's content pixels.
    std::vector<uint32_t> Pixels(int* w, int* h) {
        SysWindow* port = SYS_WindowOfId(window_->id);
        SysPortPixels px;
        std::vector<uint32_t> out;
        if (!WM_BeginPixels(port, &px)) return out;
        *w = curDrawView->SMaxX - curDrawView->SMinX;
        *h = curDrawView->SMaxY - curDrawView->SMinY;
        for (int y = 0; y < *h; ++y)
            for (int x = 0; x < *w; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] |
                              0xFF000000u);
        WM_EndPixels(port);
        return out;
    }

    TestStringTable strings_{{{563, "Dynamic"},
                              {565, "Top"},
                              {566, "Front"},
                              {567, "Isometric"},
                              {568, "Trimetric"},
                              {2139, "Bottom"},
                              {4012, "Left"},
                              {4013, "Right"},
                              {4014, "Back"}}};
    std::unique_ptr<GlobalClass> app_;
    DrawSizeProps page_;
    kvoDrawWindowClass* window_ = nullptr;
};

TEST_F(Repaint2D, ZoomAllAndRepaintMatchTheCommittedImage) {
    Drawing();
    VIEW_InitViews(0);
    ASSERT_NE(curDrawView, nullptr);
    EXPECT_EQ(curDrawView->IsSubType(255), 3);
    EXPECT_EQ(viewlist->Qty(), 8);
    curDrawView->Change(25);
    curDrawView->Repaint(1, 1, 1, nullptr);

    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Pixels(&w, &h);
    ASSERT_FALSE(pixels.empty());
    // The drawn pixels fill the extents fitted with 5 % margins.
    const uint32_t background = pixels[0];
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[size_t(y) * w + x] != background) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    short ex0, ey0, ex1, ey1;
    curDrawView->ModToWin(Pt3D(0, 0, 0), &ex0, &ey1);
    curDrawView->ModToWin(Pt3D(10, 6, 0), &ex1, &ey0);
    EXPECT_NEAR(x0, ex0, 1);
    EXPECT_NEAR(x1, ex1, 1);
    EXPECT_NEAR(y0, ey0, 1);
    EXPECT_NEAR(y1, ey1, 1);
    // The width spans 10 units plus two margins of 0.5.
    EXPECT_NEAR(curDrawView->viewMax.x - curDrawView->viewMin.x, 11, 1e-9);

    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SYS_WritePNG(GoldenPath().c_str(), pixels.data(), w, h));
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(GoldenPath().c_str(), &golden, &gw, &gh)) << GoldenPath();
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    long differ = 0;
    for (size_t i = 0; i < golden.size(); ++i)
        differ += (golden[i] | 0xFF000000u) != pixels[i];
    EXPECT_EQ(differ, 0);
}

} // namespace
