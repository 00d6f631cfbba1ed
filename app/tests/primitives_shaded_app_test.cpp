// One of each solid primitive painted shaded by Command-T in the running application: each
// shows filled where the view puts its centre, and the window matches tests/golden/
// primitives_shaded.png (within 3 a channel on all but 0.5 % of its pixels). After a deliberate
// change run once with QM_UPDATE_GOLDEN=1, look at the image, and commit it. The work plane's
// grid shows over a shaded face lying on its plane, and not through one above it.
#include "app/tests/running_app.h"

#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/solids/pyramid.h"
#include "model/solids/sphere.h"
#include "model/solids/torus.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/views/renderoptions.h"

#include <string>
#include <vector>

// No leak report here: telling Open CASCADE's lost spline copies from ours needs the slow
// unwinder, which deadlocks with the GL driver's loader. The primitive tool programs check the
// same bodies for leaks.
extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

struct Shown {
    const char* name;
    SolidClass* solid;
    Pt3D centre;
};

class PrimitivesShadedApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    // Two rows of four, each primitive about three units across, its centre at mid-height, in
    // the isometric view.
    void PlaceScene() {
        ASSERT_EQ(globals->m_has3D, 1);
        shown = {
            {"block", new BlockClass(Pt3D(-7.5, -3, 0), 2.5, 2.5, 2.5), Pt3D(-7.5, -3, 1.25)},
            {"cylinder", new CylinderClass(Pt3D(-2.5, -3, 0), 1.2, 1.2, 2.5), Pt3D(-2.5, -3, 1.25)},
            {"cone", new ConeClass(Pt3D(2.5, -3, 0), 1.4, 2.8), Pt3D(2.5, -3, 0.9)},
            {"prism", new PrismClass(Pt3D(7.5, -3, 0), 1.3, 1.3, 2.5, 6), Pt3D(7.5, -3, 1.25)},
            {"ellipsoid", new EllipsoidClass(Pt3D(-7.5, 3, 1.2), 1.5, 1.0, 1.2),
             Pt3D(-7.5, 3, 1.2)},
            {"sphere", new SphereClass(Pt3D(-2.5, 3, 1.3), 1.3), Pt3D(-2.5, 3, 1.3)},
            {"torus", new TorusClass(Pt3D(2.5, 3, 0.5), 1.1, 0.45), Pt3D(3.6, 3, 0.5)},
            {"pyramid", new PyramidClass(Pt3D(7.5, 3, 0), 1.4, 2.5, 4), Pt3D(7.5, 3, 0.6)},
        };
        const RGB8 colours[] = {{200, 60, 50},  {60, 160, 70},  {60, 100, 210}, {210, 160, 40},
                                {150, 70, 190}, {40, 170, 180}, {220, 110, 30}, {110, 110, 120}};
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shown[i].name);
            ASSERT_EQ(shown[i].solid->Regen(), 1);
            shown[i].solid->Color(colours[i]);
            thelist->Insert(shown[i].solid);
        }
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-11, -6.5, -2), Pt3D(11, 6.5, 5));
    }
    // Every primitive shows filled where the view puts its centre.
    void ExpectFilled(std::vector<uint32_t> const& pixels, int w, int h) {
        const uint32_t background = pixels[size_t(5) * size_t(w) + 5] & 0xFFFFFF;
        for (Shown const& s : shown) {
            SCOPED_TRACE(s.name);
            // The block's middle lies on its near vertical edge in this view, which the edged
            // mode draws in the background's white: its top face's middle is looked at.
            const bool block = std::string(s.name) == "block";
            short x = 0, y = 0;
            curview->ModToWin(block ? s.centre + Pt3D(0, 0, 1.25) : s.centre, &x, &y);
            ASSERT_TRUE(x > 2 && y > 2 && x < w - 2 && y < h - 2) << "in the window";
            long filled = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    filled += (pixels[size_t(y + dy) * size_t(w) + size_t(x + dx)] & 0xFFFFFF) !=
                              background;
            EXPECT_EQ(filled, 25) << "painted around its centre";
        }
    }
    std::vector<Shown> shown;
};

TEST_F(PrimitivesShadedApp, CommandTPaintsEveryPrimitiveFilled) {
    Step([&] { PlaceScene(); });
    CommandKey('t');
    Step([&] {
        EXPECT_EQ(RenderOptions.renderMode, RenderOptions.nowMode);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ExpectFilled(pixels, w, h);
        ExpectGoldenImage(pixels, w, h, "primitives_shaded.png");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrimitivesShadedApp, TheEdgedModeDrawsEdgesAndOutlinesOverTheFaces) {
    Step([&] {
        PlaceScene();
        RenderOptions.nowMode = 4;
    });
    CommandKey('t');
    Step([&] {
        EXPECT_EQ(RenderOptions.renderMode, 4);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ExpectFilled(pixels, w, h);
        // The edges show as thin light lines across the faces (the edge colour is white), where
        // the faces alone have none.
        auto light = [&](int x, int y) {
            const uint32_t c = pixels[size_t(y) * size_t(w) + size_t(x)];
            return ((c >> 16) & 255) > 225 && ((c >> 8) & 255) > 225 && (c & 255) > 225;
        };
        for (Shown const& s : shown) {
            const std::string name = s.name;
            if (name != "block" && name != "prism" && name != "pyramid") continue;
            SCOPED_TRACE(s.name);
            short x = 0, y = 0;
            curview->ModToWin(s.centre, &x, &y);
            long lines = 0;
            for (int py = y - 25; py <= y + 25; ++py)
                for (int px = x - 25; px <= x + 25; ++px)
                    lines += light(px, py) && ((!light(px - 2, py) && !light(px + 2, py)) ||
                                               (!light(px, py - 2) && !light(px, py + 2)));
            EXPECT_GT(lines, 20) << "edge lines over the faces";
        }
        ExpectGoldenImage(pixels, w, h, "primitives_shaded_edges.png");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The grid shows whole over a shaded face lying on the work plane, even one a hair above it: it
// is drawn in front of the faces at its depth. A face well above the plane hides it.
TEST_F(PrimitivesShadedApp, TheGridShowsOverAFaceOnItsPlaneAndNotThroughOneAbove) {
    struct Case {
        const char* name;
        double top;  // of the slab over the plane
        double from; // its x extent, 3 wide
        bool shown;
    };
    const Case cases[] = {{"a hundredth above the plane", 0.01, -3, true},
                          {"three tenths above the plane", 0.3, 0, false}};
    Step([&] {
        ASSERT_EQ(globals->m_has3D, 1);
        for (Case const& c : cases) {
            auto* slab = new BlockClass(Pt3D(c.from + 1.5, 0, c.top - 1), 3, 6, 1);
            ASSERT_EQ(slab->Regen(), 1);
            slab->Color(RGB8{90, 140, 220});
            thelist->Insert(slab);
        }
        ASSERT_TRUE(prefs && prefs->m_grid);
        prefs->m_grid->showGrid = true;
        prefs->m_grid->GridColor = RGB8{230, 20, 20};
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-5, -5, -2), Pt3D(5, 5, 2));
    });
    CommandKey('t');
    Step([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        auto gridNear = [&](short x, short y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    const uint32_t c = pixels[size_t(py) * size_t(w) + size_t(px)];
                    if (((c >> 16) & 255) > 200 && ((c >> 8) & 255) < 60 && (c & 255) < 60)
                        return true;
                }
            return false;
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            // Points of the major lines under the slab, away from its edges.
            long samples = 0, shown = 0;
            auto sample = [&](Pt3D p) {
                short x = 0, y = 0;
                curview->ModToWin(p, &x, &y);
                ++samples;
                shown += gridNear(x, y);
            };
            for (double t = -2.6; t <= 2.6; t += 0.1) {
                sample(Pt3D(c.from + 1, t, 0));
                sample(Pt3D(c.from + 2, t, 0));
            }
            for (int i = -2; i <= 2; ++i)
                for (double t = 0.2; t <= 2.8; t += 0.1)
                    sample(Pt3D(c.from + t, i, 0));
            if (c.shown)
                EXPECT_GT(shown, samples * 95 / 100) << shown << " of " << samples;
            else
                EXPECT_LT(shown, samples * 5 / 100) << shown << " of " << samples;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
