// End to end at the platform's event seam: a tool's point near a line's end is that end, and
// the glyph and text follow the pointer in the drawing window, erased as it moves on.

#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlistextents.h"
#include "model/entities/tests/edit_fixture.h"
#include "platform/system/sys_draw2d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SnapSeamTest : public EditTest {
protected:
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> out;
        SysPortPixels px;
        if (!WM_BeginPixels(SYS_WindowOfId(window_), &px)) return out;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(SYS_WindowOfId(window_));
        return out;
    }
    // One pass of a tool's wait.
    void Poll() {
        short x, y, click, win;
        char key;
        EVT_GetMouse(&x, &y, &key, &click, 0, &win);
    }
    TestStrings strings_{{{3124, "endpoint"}}};
};

TEST_F(SnapSeamTest, APointNearALineEndIsThatEndWithItsGlyphFollowingThePointer) {
    auto* line = new LineClass(Pt3D(100, 200, 0), Pt3D(300, 200, 0));
    thelist->Insert(line);
    const std::vector<uint32_t> clean = Pixels();

    // The pointer comes near the end: the cross and its text are drawn there.
    Move(340, 240);
    Move(320, 215);
    Move(304, 202);
    for (int i = 0; i < 3; ++i)
        Poll();
    EXPECT_EQ(SmartCursor->GetCurSnapType(), SNAP_ENDPOINT);
    const std::vector<uint32_t> shown = Pixels();
    unsigned char const* cross = gPatsX + 50;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            // The end (300, 200) shows at pixel (300, 199).
            const size_t at = size_t(199 - 3 + r) * 400 + (300 - 3 + c);
            EXPECT_EQ(shown[at] != clean[at], ((cross[2 + r] >> (7 - c)) & 1) != 0)
                << r << "," << c;
        }
    int textPixels = 0;
    for (int y = 180; y < 196; ++y)
        for (int x = 305; x < 360; ++x)
            textPixels += shown[size_t(y) * 400 + x] != clean[size_t(y) * 400 + x];
    EXPECT_GT(textPixels, 20) << "the end point's text beside the glyph";

    // Moving on into the open erases every pixel of it.
    Move(200, 320);
    Poll();
    EXPECT_EQ(SmartCursor->GetCurSnapType(), SNAP_NONE);
    EXPECT_EQ(Pixels(), clean);

    // A click near the end gives the tool exactly that end point.
    Move(297, 198);
    Down(297, 198);
    Up(297, 198);
    long count = 1;
    Pt3D p;
    short down = 0;
    EVT_GetModelPts(&count, &p, 1, &down, 0, nullptr); // waits for the press
    ASSERT_EQ(count, 1);
    EXPECT_EQ(SmartCursor->GetCurSnapType(), SNAP_ENDPOINT);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 200);
    EXPECT_EQ(p.z, 0);
}

// A repaint wipes the window: the feedback is drawn again, so moving on still erases it.
TEST_F(SnapSeamTest, TheFeedbackSurvivesARepaint) {
    DrawSizeProps page;
    globals->m_pageProps = &page;
    auto* line = new LineClass(Pt3D(100, 200, 0), Pt3D(300, 200, 0));
    thelist->Insert(line);
    auto repaint = [&] {
        WINDOW_SetCurrentWindow(window_, 0);
        G2D_rect(1, 0, 0, 400, 400, 0);
        ENTLIST_Repaint(1);
    };
    repaint();
    const std::vector<uint32_t> plain = Pixels();
    Move(304, 202);
    Poll();
    ASSERT_EQ(SmartCursor->GetCurSnapType(), SNAP_ENDPOINT);
    ASSERT_NE(Pixels(), plain);
    repaint();
    EXPECT_NE(Pixels(), plain) << "the glyph is on the screen again";
    Move(200, 320);
    Poll();
    EXPECT_EQ(Pixels(), plain);
    globals->m_pageProps = nullptr;
}

} // namespace
