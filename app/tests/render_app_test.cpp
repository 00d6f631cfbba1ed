// The shaded display in the running application: Command-T (View > Render) paints the drawing
// in the render-now mode through the 3D layer, compared with tests/golden/shaded_view.png
// (within 3 a channel on all but 0.5 % of the drawing window's pixels). After a deliberate change
// run once with QM_UPDATE_GOLDEN=1, look at the image, and commit it.
#include "app/tests/running_app.h"

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/display/lighttools.h"
#include "modeling/display/renderoptions.h"
#include "modeling/display/view.h"
#include "modeling/display/viewlist.h"
#include "modeling/macfiles/sys_screenshot.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/ui/popup.h"

#include <cstdlib>

namespace {

// A cube of side 2 at the origin, one quadrilateral a face.
SolidClass* Cube() {
    auto* s = new SolidClass;
    const float n[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const float c[6][4][3] = {
        {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}},
        {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 0, 2}}, {{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}},
        {{0, 2, 0}, {0, 2, 2}, {2, 2, 2}, {2, 2, 0}}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}},
    };
    for (int i = 0; i < 6; ++i) {
        s->data.Facets.Prepare(i + 1, 4, 1, 4, false);
        for (const auto& p : c[i]) {
            s->data.Facets.AddVertex(i + 1, p[0], p[1], p[2]);
            s->data.Facets.AddNormal(i + 1, n[i][0], n[i][1], n[i][2]);
        }
        const int32_t v[4] = {0, 1, 2, 3};
        s->data.Facets.AddFacet(i + 1, v, v);
    }
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Pt3D((i & 1) * 2, (i & 2), (i & 4) / 2);
    s->AssignPts(corners, 8);
    s->Color(RGB8(60, 130, 210));
    return s;
}

class RenderApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    // The drawing window's content as the screen shows it.
    std::vector<uint32_t> Shot(int* w, int* h) {
        const std::string path = root + "shot.png";
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        if (!SYS_WriteScreenshot(path.c_str()) || !SYS_ReadPNG(path.c_str(), &screen, &sw, &sh))
            return out;
        WindowRef win = SYS_WindowOfId(globals->m_curWindow);
        if (!win) return out;
        *w = win->content.right - win->content.left;
        *h = win->content.bottom - win->content.top;
        for (int y = win->content.top; y < win->content.bottom; ++y)
            for (int x = win->content.left; x < win->content.right; ++x)
                out.push_back(screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u);
        return out;
    }
};

TEST_F(RenderApp, CommandTPaintsTheDrawingShaded) {
    Step([] {
        ASSERT_EQ(globals->m_has3D, 1) << "the 3D layer starts with the application";
        thelist->Insert(Cube());
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
    });
    Step([this] {
        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([this] {
        EXPECT_EQ(RenderOptions.renderMode, RenderOptions.nowMode);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = Shot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        long blue = 0;
        for (uint32_t p : pixels)
            blue += (p & 255) > 100 && ((p >> 16) & 255) < 100;
        EXPECT_GT(blue, 2000) << "the cube's faces are filled";
        const std::string golden = std::string(QM_APP_TEST_DIR) + "/golden/shaded_view.png";
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            EXPECT_TRUE(SYS_WritePNG(golden.c_str(), pixels.data(), w, h));
            return;
        }
        std::vector<uint32_t> expected;
        int gw = 0, gh = 0;
        ASSERT_TRUE(SYS_ReadPNG(golden.c_str(), &expected, &gw, &gh)) << golden;
        ASSERT_EQ(gw, w);
        ASSERT_EQ(gh, h);
        long differ = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            for (int sh : {0, 8, 16})
                if (std::abs(int((pixels[i] >> sh) & 255) - int((expected[i] >> sh) & 255)) > 3) {
                    ++differ;
                    break;
                }
        EXPECT_LE(differ, long(pixels.size()) / 200);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenderApp, TwoClicksMakeADistantLightAndOneUndoRemovesIt) {
    auto lights = [] {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            n += el->Data()->m_flags.type == ENT_LIGHT && !el->Data()->m_flags.deleted;
        return n;
    };
    // The light palette's first button, then two points in the drawing.
    Step([this] {
        PopUpClass* palette = nullptr;
        ASSERT_EQ(POPUP_GetPopup(kLightToolsMenu, &palette), 1) << "built at start-up";
        POPUP_Display(kLightToolsMenu, -1, -1, 1);
        WindowRef w = SYS_WindowOfId(palette->GetWindowID());
        ASSERT_NE(w, nullptr);
        const short h = short(w->content.left + 15), v = short(w->content.top + 12);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    });
    Step([this] {
        EXPECT_EQ(globals->m_menuId, kLightToolsMenu);
        WindowRef d = SYS_WindowOfId(globals->m_curWindow);
        ASSERT_NE(d, nullptr);
        for (short dx : {300, 420}) {
            script.PostMouseDown(short(d->content.left + dx), short(d->content.top + 200));
            script.PostMouseUp(short(d->content.left + dx), short(d->content.top + 200));
        }
    });
    Step([this, lights] {
        EXPECT_EQ(lights(), 1);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    Step([lights] { EXPECT_EQ(lights(), 0) << "one undo removes it"; });
    EXPECT_EQ(Run(), 0);
}

} // namespace
