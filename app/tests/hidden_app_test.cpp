// Hidden lines in the running application: the view tools' "Hidden with Dimmed" button repaints
// a unit box seen isometrically with its nine visible edges in black and its three hidden ones
// faded to 204 on white, "Hidden" with the nine alone; the pixels are checked against the
// box's edges as the view projects them.
#include "app/tests/running_app.h"

#include "foundation/kernel/kernapi.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/views/viewpalettes.h"
#include "interaction/views/viewtools.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/solid.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// No leak report here: Open CASCADE 7.6's hidden-line and mesh builders lose a few polygon
// arrays in frames the fast unwinder cannot see, and the slow one deadlocks with the GL
// driver's loader. The modeler's hidden-line tests check the same calls for leaks.
extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

// The screen point of a view tools button, where the palette opened.
short ViewButtonX(short item) {
    PopUpClass* p = nullptr;
    WindowRef w = POPUP_GetPopup(kViewToolsMenu, &p) ? SYS_WindowOfId(p->GetWindowID()) : nullptr;
    return static_cast<short>((w ? w->content.left : 0) + item * 30 + 15);
}
short ViewButtonY() {
    PopUpClass* p = nullptr;
    WindowRef w = POPUP_GetPopup(kViewToolsMenu, &p) ? SYS_WindowOfId(p->GetWindowID()) : nullptr;
    return static_cast<short>((w ? w->content.top : 0) + 12);
}

struct Segment {
    double x0, y0, x1, y1;
};

double DistanceTo(const Segment& s, double x, double y) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

bool Grey(uint32_t p, int level) {
    for (int sh : {0, 8, 16})
        if (std::abs(int((p >> sh) & 255) - level) > 3) return false;
    return true;
}

class HiddenApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    // The box's edges in the pixels of the window shot: the three at the corner furthest from
    // the eye are hidden.
    static void Edges(std::vector<Segment>* visible, std::vector<Segment>* hidden) {
        auto at = [](int i) {
            return Pt3D((i & 1) - 0.5, ((i >> 1) & 1) - 0.5, ((i >> 2) & 1) - 0.5);
        };
        int far = 0;
        for (int i = 1; i < 8; ++i)
            if ((at(i) - curDrawView->eyePt).length() > (at(far) - curDrawView->eyePt).length())
                far = i;
        // Window coordinates to the shot's: the window's origin on the screen, less its
        // content's corner.
        short ox = 0, oy = 0;
        SYS_LocalToGlobal(CurrentId(), &ox, &oy);
        WindowRef win = SYS_WindowOfId(CurrentId());
        ASSERT_NE(win, nullptr);
        const double dx = ox - win->content.left, dy = oy - win->content.top;
        for (int a = 0; a < 8; ++a)
            for (int bit : {1, 2, 4}) {
                const int b = a ^ bit;
                if (b < a) continue;
                double x0, y0, x1, y1;
                const Pt3D p = at(a), q = at(b);
                curDrawView->ModToWin(p.x, p.y, p.z, &x0, &y0);
                curDrawView->ModToWin(q.x, q.y, q.z, &x1, &y1);
                (a == far || b == far ? hidden : visible)
                    ->push_back({x0 + dx, y0 + dy, x1 + dx, y1 + dy});
            }
    }
    // The display layer fits the view to the window a little differently from the 2D mapping:
    // the segments are stretched so that their box meets the box of the black pixels near
    // them (the outline of the visible edges).
    static void FitToPicture(const std::vector<uint32_t>& pixels, int w, int h,
                             std::vector<Segment>* visible, std::vector<Segment>* hidden) {
        double px0 = w, py0 = h, px1 = 0, py1 = 0;
        for (const std::vector<Segment>* l : {visible, hidden})
            for (const Segment& s : *l) {
                px0 = std::min({px0, s.x0, s.x1});
                px1 = std::max({px1, s.x0, s.x1});
                py0 = std::min({py0, s.y0, s.y1});
                py1 = std::max({py1, s.y0, s.y1});
            }
        int bx0 = w, by0 = h, bx1 = -1, by1 = -1;
        for (int y = std::max(0, int(py0) - 20); y < std::min(h, int(py1) + 21); ++y)
            for (int x = std::max(0, int(px0) - 20); x < std::min(w, int(px1) + 21); ++x)
                if (Grey(pixels[size_t(y) * size_t(w) + size_t(x)], 0)) {
                    bx0 = std::min(bx0, x);
                    bx1 = std::max(bx1, x);
                    by0 = std::min(by0, y);
                    by1 = std::max(by1, y);
                }
        ASSERT_GT(bx1, bx0) << "black pixels near the box";
        ASSERT_GT(by1, by0);
        const double sx = (bx1 - bx0) / (px1 - px0), sy = (by1 - by0) / (py1 - py0);
        EXPECT_NEAR(sx, 1, 0.05) << "the picture has the view's size";
        EXPECT_NEAR(sy, 1, 0.05);
        for (std::vector<Segment>* l : {visible, hidden})
            for (Segment& s : *l)
                s = {bx0 + (s.x0 - px0) * sx, by0 + (s.y0 - py0) * sy, bx0 + (s.x1 - px0) * sx,
                     by0 + (s.y1 - py0) * sy};
    }
    // Within the box's picture (its projected corners and 8 pixels round): pixels of the
    // level, those further than 2.5 pixels from every listed segment, and whether a pixel of
    // the level lies within 2 pixels of each segment's middle.
    static void Check(const std::vector<uint32_t>& pixels, int w, int h, int level,
                      const std::vector<Segment>& along, const std::vector<Segment>& all,
                      long* count, long* astray, bool* everyMiddle) {
        *count = *astray = 0;
        double x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (const Segment& s : all) {
            x0 = std::min({x0, s.x0, s.x1});
            x1 = std::max({x1, s.x0, s.x1});
            y0 = std::min({y0, s.y0, s.y1});
            y1 = std::max({y1, s.y0, s.y1});
        }
        const int left = std::max(0, int(x0) - 8), right = std::min(w, int(x1) + 9);
        const int top = std::max(0, int(y0) - 8), bottom = std::min(h, int(y1) + 9);
        std::vector<bool> middle(along.size(), false);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                if (!Grey(pixels[size_t(y) * size_t(w) + size_t(x)], level)) continue;
                ++*count;
                double nearest = 1e9;
                for (size_t i = 0; i < along.size(); ++i) {
                    const Segment& s = along[i];
                    nearest = std::min(nearest, DistanceTo(s, x, y));
                    if (std::hypot(x - (s.x0 + s.x1) / 2, y - (s.y0 + s.y1) / 2) <= 2)
                        middle[i] = true;
                }
                if (nearest > 2.5) ++*astray;
            }
        *everyMiddle = true;
        for (bool m : middle)
            *everyMiddle = *everyMiddle && m;
    }
};

TEST_F(HiddenApp, TheHiddenButtonsDrawTheBoxsEdgesSeenAndFaded) {
    Step([] {
        BODY* body = nullptr;
        ASSERT_TRUE(api_make_cuboid(1, 1, 1, body).ok());
        auto* box = new SolidClass;
        GEI_AssignBody(box, body, 0);
        box->Color(RGB8(0, 0, 0));
        thelist->Insert(box);
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-1.5, -1.5, -1.5), Pt3D(1.5, 1.5, 1.5));
        instream_options(138, kViewToolsSlot);
    });
    struct Case {
        short button;
        unsigned char mode;
        bool faded;
    };
    for (const Case& c : {Case{VIEWTOOL_HIDDEN_DIMMED, 8, true}, Case{VIEWTOOL_HIDDEN, 7, false}}) {
        Step([this, c] {
            script.PostMouseDown(ViewButtonX(c.button), ViewButtonY());
            script.PostMouseUp(ViewButtonX(c.button), ViewButtonY());
        });
        // The palette floats over the drawing: it goes, and the drawing is repainted where it
        // was. The pointer goes to the drawing's lower left, where its snap feedback is far
        // from the box.
        Step([this] {
            instream_options(138, kViewToolsSlot);
            WindowRef drawing = SYS_WindowOfId(CurrentId());
            ASSERT_NE(drawing, nullptr);
            script.PostMove(static_cast<short>(drawing->content.left + 30),
                            static_cast<short>(drawing->content.bottom - 40));
        });
        Step([this, c] {
            SCOPED_TRACE(c.mode);
            EXPECT_EQ(RenderOptions.staticMode, c.mode);
            int w = 0, h = 0;
            const std::vector<uint32_t> pixels = WindowShot(&w, &h);
            ASSERT_FALSE(pixels.empty());
            std::vector<Segment> visible, hidden;
            Edges(&visible, &hidden);
            // QM_HIDDEN_SHOT=prefix keeps the shots as prefix7.png and prefix8.png to look at.
            if (const char* keep = std::getenv("QM_HIDDEN_SHOT"))
                SYS_WritePNG((keep + std::to_string(c.mode) + ".png").c_str(), pixels.data(), w, h);
            FitToPicture(pixels, w, h, &visible, &hidden);
            ASSERT_EQ(visible.size(), 9u);
            ASSERT_EQ(hidden.size(), 3u);
            double shortest = 1e9;
            for (const Segment& s : visible)
                shortest = std::min(shortest, std::hypot(s.x1 - s.x0, s.y1 - s.y0));
            ASSERT_GT(shortest, 20) << "the box fills enough of the window to be seen";
            long black = 0, blackAstray = 0, faded = 0, fadedAstray = 0;
            bool blackMiddles = false, fadedMiddles = false;
            std::vector<Segment> all = visible;
            all.insert(all.end(), hidden.begin(), hidden.end());
            Check(pixels, w, h, 0, visible, all, &black, &blackAstray, &blackMiddles);
            Check(pixels, w, h, 204, hidden, all, &faded, &fadedAstray, &fadedMiddles);
            EXPECT_GT(black, long(9 * shortest * 0.8));
            EXPECT_EQ(blackAstray, 0) << "black only on the visible edges";
            EXPECT_TRUE(blackMiddles) << "every visible edge is drawn";
            if (c.faded) {
                EXPECT_GT(faded, long(3 * shortest * 0.5));
                EXPECT_EQ(fadedAstray, 0) << "faded only on the hidden edges";
                EXPECT_TRUE(fadedMiddles) << "every hidden edge is drawn faded";
            } else {
                EXPECT_EQ(faded, 0);
            }
            instream_options(138, kViewToolsSlot);
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace
