// Point input over a solid: while a tool collects points, the face under the cursor is drawn in
// the selection colour, and given its own colour again once the cursor leaves it.
#include "app/tests/solidtools_app.h"

#include "foundation/geometry/mat.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/cplane.h"
#include "model/preferences/prefs.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class PointInputApp : public SolidToolsApp {
protected:
    // The pixels of the drawing window's port (what was drawn into it, before compositing).
    static std::vector<uint32_t> PortPixels(int* w) {
        std::vector<uint32_t> out;
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        if (!port || !curDrawView || !WM_BeginPixels(port, &px)) return out;
        *w = curDrawView->SMaxX - curDrawView->SMinX;
        const int h = curDrawView->SMaxY - curDrawView->SMinY;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < *w; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(port);
        return out;
    }
    // The pixels of the selection colour.
    static long SelectionPixels() {
        const RGB8 c = PREFS_SelectColor();
        const uint32_t want = uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue);
        int w = 0;
        long n = 0;
        for (uint32_t p : PortPixels(&w))
            n += p == want;
        return n;
    }
};

TEST_F(PointInputApp, TheFaceUnderTheCursorLightsWhilePointsAreCollected) {
    static long before = -1, over = -1, away = -1;
    PickTool(1);
    Step([this] {
        script.waitForSteps = true;
        AddBlock(Model(300, 220), (Model(100, 0) - Model(0, 0)).length(),
                 (Model(100, 0) - Model(0, 0)).length(), 1.0);
        FreeSnapping();
        SmartCursor->SetMaskOnOnly(-SNAP_FACE, 0);
        MoveLocal(600, 400);
    });
    Step([this] {
        before = SelectionPixels();
        MoveLocal(290, 230); // inside the block's top face, clear of its edges
    });
    Step([this] {
        over = SelectionPixels();
        MoveLocal(600, 400);
    });
    Step([] {
        away = SelectionPixels();
        EXPECT_GT(over, before + 100) << "the face's edges in the selection colour";
        EXPECT_LE(away, before) << "the face in its own colour again";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The work-plane key c over a tipped block's top face (face snapping on) makes the work plane,
// the front plane until then, lie on that face, and shows it.
TEST_F(PointInputApp, TheWorkPlaneKeyOnAFaceLaysThePlaneOnIt) {
    PickTool(1);
    Step([this] {
        script.waitForSteps = true;
        const double inch = (Model(72, 0) - Model(0, 0)).length();
        // Tipped 30 degrees about the x axis: its top face is no standard plane.
        SolidClass* block = AddBlock(Model(300, 220), inch, inch, inch);
        Matrix4 tip;
        MAT_RotateArbAxis(Model(300, 220), Pt3D(1, 0, 0), 30, &tip);
        block->Modify(2, tip, nullptr);
        block->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
        CPUIO_Modify(2);
        cp->DisplayCP(0);
        FreeSnapping();
        SmartCursor->SetMaskOnOnly(-SNAP_FACE, 0);
        MoveLocal(290, 230); // over the block's top face, clear of its edges
    });
    Step([this] {
        ASSERT_EQ(SmartCursor->GetCurSnapType(), SNAP_FACE) << "the pointer is on the face";
        ASSERT_NEAR(cp->Data().normal.z, 0, 1e-9) << "the front plane stands upright";
        script.PostKeyDown('c', 8);
        script.PostKeyUp('c', 8);
        MoveLocal(291, 231);
    });
    Step([] {
        const Pt3D n = cp->Data().normal;
        EXPECT_NEAR(std::fabs(n.z), std::cos(M_PI / 6), 1e-6) << "tipped as the top face";
        EXPECT_NEAR(std::fabs(n.y), 0.5, 1e-6);
        EXPECT_GT(cp->Data().origin.z, 0.5) << "up on the face";
        EXPECT_EQ(cp->DisplayCP(), 1) << "the hidden plane shows";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
