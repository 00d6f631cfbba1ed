// A drawing window showing a unit box seen isometrically: repainted in the hidden-line modes it
// shows its nine visible edges in black and, in mode 8, its three hidden ones faded to 204 on
// white, compared with tests/golden/hidden_mode8.png (within 3 a channel on all but 0.5 % of the
// pixels); its edge ids are written beside its edges. After a deliberate change run once with
// QM_UPDATE_GOLDEN=1, look at the image, and commit it.
#include "display/views/docwindow.h"
#include "display/views/viewrepaint.h"
#include "display/windows/window.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_hidden.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/preferences/prefs.h"
#include "model/views/rgbtable.h"
#include "model/views/testing/view_pixels.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string GoldenPath() {
    return std::string(QM_ACIS_TEST_DIR) + "/golden/hidden_mode8.png";
}

class HiddenScreen : public gei_test::GeiTest {
protected:
    void SetUp() override {
        gei_test::GeiTest::SetUp();
        SYSTEST_StartHeadlessScreen(614, 530);
        G2D_initpatterns();
        WINDOW_Init();
        PREFS_Init();
        prefs->m_color->m_enableGradient = 0;
        rgbTable = new RGBTableClass;
        globals->m_pageProps = &page_;
        globals->m_has3D = 0;
        RenderOptions = RenderClass();
        VIEW_InstallServices();
        short status = -1;
        ASSERT_EQ(WINDOW_Create(0, 500, 200, 520, kWinStatus, nullptr, &status), 1);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        window_ = WINDOW_CurDrawWindow();
        ASSERT_NE(window_, nullptr);
        WINDOW_SetCurrentWindow(window_->id, 0);
    }
    void TearDown() override {
        for (short id = 100; id >= 0; --id)
            WINDOW_Destroy(id);
        VIEW_SetServices(ViewServices());
        globals->m_pageProps = nullptr;
        delete rgbTable;
        rgbTable = nullptr;
        PREFS_CleanUp();
        WM_Reset();
        SYS_SetBackend(nullptr);
        RenderOptions = RenderClass();
        gei_test::GeiTest::TearDown();
    }
    // A unit box about the origin, seen isometrically with a margin.
    SolidClass* Drawing() {
        auto* box = new SolidClass;
        box->SetName("box");
        GEI_AssignBody(box, gei_test::Block(1, 1, 1), 0);
        box->Color(RGB8(0, 0, 0));
        thelist->Insert(box);
        TEST_FitIsometric(Pt3D(-1, -1, -1), Pt3D(1, 1, 1));
        return box;
    }
    std::vector<uint32_t> Paint(short mode, int* w, int* h) {
        curDrawView->Repaint(mode, 1, 0, nullptr);
        return TEST_ViewPixels(window_->id, w, h, 0xFF000000u);
    }

    DrawSizeProps page_;
    kvoDrawWindowClass* window_ = nullptr;
};

// Pixels of a grey level, within 3 a channel.
long Grey(const std::vector<uint32_t>& pixels, int level) {
    long n = 0;
    for (uint32_t p : pixels) {
        bool near = true;
        for (int sh : {0, 8, 16})
            near = near && std::abs(int((p >> sh) & 255) - level) <= 3;
        n += near;
    }
    return n;
}

TEST_F(HiddenScreen, ModeEightShowsTheHiddenEdgesFadedAndMatchesTheCommittedImage) {
    Drawing();
    int w = 0, h = 0;
    const std::vector<uint32_t> eight = Paint(8, &w, &h);
    ASSERT_FALSE(eight.empty());
    const std::vector<uint32_t> seven = Paint(7, &w, &h);
    ASSERT_EQ(seven.size(), eight.size());

    // Both modes draw the visible edges in black; only mode 8 adds faded ones, and it leaves
    // the black ones where they were.
    struct Case {
        const char* name;
        const std::vector<uint32_t>& pixels;
        bool faded;
    };
    for (const Case& c : {Case{"mode 8", eight, true}, Case{"mode 7", seven, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(Grey(c.pixels, 0), 9 * 40) << "nine visible edges of some length";
        if (c.faded)
            EXPECT_GT(Grey(c.pixels, 204), 3 * 40) << "three faded edges";
        else
            EXPECT_EQ(Grey(c.pixels, 204), 0);
    }
    for (size_t i = 0; i < eight.size(); ++i)
        if (Grey({seven[i]}, 0)) {
            ASSERT_EQ(Grey({eight[i]}, 255), 0) << i;
        }

    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SYS_WritePNG(GoldenPath().c_str(), eight.data(), w, h));
        return;
    }
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(GoldenPath().c_str(), &golden, &gw, &gh)) << GoldenPath();
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    EXPECT_LE(TEST_DifferingPixels(golden, eight), long(eight.size()) / 200);
}

TEST_F(HiddenScreen, EdgeIdsAreWrittenInTheForegroundColourAtTheMiddlesOfTheEdges) {
    SolidClass* box = Drawing();
    int w = 0, h = 0;
    const std::vector<uint32_t> before = Paint(7, &w, &h);
    ASSERT_FALSE(before.empty());
    prefs->m_color->SetForeground(RGB8(255, 0, 0));
    ACISDisplayEdgeIds(box);
    const std::vector<uint32_t> after = TEST_ViewPixels(window_->id, &w, &h, 0xFF000000u);
    ASSERT_EQ(after.size(), before.size());
    auto red = [](uint32_t p) {
        return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60 && (p & 255) < 60;
    };
    // Every edge's id lands within a number's width of the middle of that edge.
    const std::vector<EDGE*> edges = GEI_EdgesOf(GEI_GetEntity(box));
    ASSERT_EQ(edges.size(), 12u);
    SPAtransf t;
    GEI_GetXForm(GEI_GetEntity(box), &t);
    for (EDGE* e : edges) {
        short x = 0, y = 0;
        curDrawView->ModToWin(CalcOneEdgePoint(e, t, 0.5), &x, &y);
        const int vx = x - curDrawView->SMinX, vy = y - curDrawView->SMinY;
        long near = 0;
        for (int py = std::max(0, vy - 20); py < std::min(h, vy + 20); ++py)
            for (int px = std::max(0, vx - 10); px < std::min(w, vx + 60); ++px)
                near += red(after[size_t(py * w + px)]) && !red(before[size_t(py * w + px)]);
        EXPECT_GT(near, 5) << "edge id " << GEI_GetId(e);
    }
}

} // namespace
