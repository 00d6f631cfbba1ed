// Modeler surfaces in the running application: a bicubic sheet painted shaded by Command-T in
// Gouraud without edges and with edges, each compared with its image in tests/golden (within 3
// a channel on all but 0.5 % of the drawing window's pixels), and a click on the sheet selecting
// it. After a deliberate change run once with QM_UPDATE_GOLDEN=1, look at the images, commit.
#include "app/tests/running_app.h"

#include "interaction/selection/entsel.h"
#include "model/entities/entlistextents.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cstdlib>
#include <string>

namespace {

// A bicubic bump over [-3, 3] x [-3, 3].
ASurfClass* Bump() {
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(225);
    TestNet d;
    d.degreeU = d.degreeV = 3;
    d.countU = d.countV = 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const bool inner = (i == 1 || i == 2) && (j == 1 || j == 2);
            d.points.push_back(Pt3D(-3 + 2 * i, -3 + 2 * j, inner ? 2.5 : 0));
        }
    d.knotsU = d.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
    if (!MakeSurface(d, s)) {
        delete s;
        return nullptr;
    }
    s->Color(RGB8(60, 130, 210));
    return s;
}

class SurfaceApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    void ExpectGolden(const char* name) {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        long blue = 0;
        for (uint32_t p : pixels)
            blue += (p & 255) > 100 && ((p >> 16) & 255) < 100;
        EXPECT_GT(blue, 2000) << "the sheet is filled";
        ExpectGoldenImage(pixels, w, h, name);
    }
};

TEST_F(SurfaceApp, CommandTPaintsABicubicSheetWithAndWithoutEdges) {
    struct Case {
        unsigned char mode;
        const char* golden;
    };
    static const Case cases[] = {{3, "surface_gouraud.png"}, {4, "surface_gouraud_edges.png"}};
    Step([] {
        ASSERT_EQ(globals->m_has3D, 1);
        ASurfClass* s = Bump();
        ASSERT_NE(s, nullptr);
        thelist->Insert(s);
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-5, -5, -5), Pt3D(5, 5, 5));
    });
    for (Case const& c : cases) {
        Step([this, &c] {
            RenderOptions.nowMode = c.mode;
            script.PostKeyDown('t', 0, kModCmd);
            script.PostKeyUp('t', 0, kModCmd);
        });
        Step([this, &c] {
            SCOPED_TRACE(c.golden);
            EXPECT_EQ(RenderOptions.renderMode, c.mode);
            ExpectGolden(c.golden);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceApp, AClickOnASheetSelectsIt) {
    ASurfClass* s = nullptr;
    Step([&] {
        s = Bump();
        ASSERT_NE(s, nullptr);
        thelist->Insert(s);
        curDrawView->UpdateExtents(Pt3D(-5, -5, -5), Pt3D(5, 5, 5));
        ENTLIST_UpdateWindowExtents(1);
        // The middle of an edge of the sheet, in the window.
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, -3, 0), &x, &y);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->m_flags.selected, 0);
        ASSERT_NE(gSelect, nullptr);
        EXPECT_EQ(gSelect->First(), s);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
