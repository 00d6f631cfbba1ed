// A clipping plane station in a shaded drawing window on real GL: it cuts the solids, caps the
// cut in its section colour (or not at all in mode 0), and with selected-only caps just the
// selected solid.

#include "display/views/docwindow.h"
#include "display/views/lights.h"
#include "display/views/rndfacets.h"
#include "display/views/testing/gl_window_fixture.h"
#include "display/views/viewrepaint.h"
#include "display/windows/window.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/ui/events/events.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/tests/station_fixture.h"
#include "model/views/rgbtable.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_section3d.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A unit block with its lower corner at (x, 0, 0).
SolidClass* Block(double x, RGB8 colour) {
    SolidClass* s = GLTEST_FacetedBox(Pt3D(x, 0, 0), Pt3D(x + 1, 1, 1));
    s->Color(colour);
    return s;
}

class StationDisplay : public GLWindowTest {
protected:
    // The view fits x -0.5..3.5, y -0.5..1.5, z -0.5..1.5.
    void Frame() { TEST_FitIsometric(Pt3D(-0.5, -0.5, -0.5), Pt3D(3.5, 1.5, 1.5)); }
    // A clipping station through the middle of the blocks' height, its normal up: the part
    // above it is cut away and the cut faces the eye.
    SurfClass* Station() {
        SurfClass* s = TEST_PlaneStation(Pt3D(0.5, 0.5, 0.5), Pt3D(0, 0, 1));
        s->clipOn = 1;
        s->setSectionColor(3, RGB8(0, 255, 0));
        thelist->Insert(s);
        return s;
    }
    // The window pixels of the drawing (0xAARRGGBB).
    std::vector<uint32_t> Paint() {
        curDrawView->Repaint(3, 1, 0, nullptr); // Gouraud
        return TEST_ViewPixels(window_->id, &w_, &h_);
    }
    // Pixels of the cap colour (pure green, lit or not) within window columns [x0, x1).
    long CapPixels(std::vector<uint32_t> const& px, double x0 = -1e9, double x1 = 1e9) const {
        long n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                if (x < x0 || x >= x1) continue;
                const uint32_t c = px[size_t(y) * size_t(w_) + size_t(x)];
                const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
                n += g > 120 && r < 60 && b < 60;
            }
        return n;
    }
    // The window column of a model x on the blocks' middle line.
    double Column(double x) const {
        double wx = 0, wy = 0;
        curDrawView->ModToWin(x, 0.5, 0.5, &wx, &wy);
        return wx - curDrawView->SMinX;
    }

    // The colour (0xRRGGBB) of the pixel where a model point lands.
    uint32_t At(std::vector<uint32_t> const& px, Pt3D const& p) const {
        double wx = 0, wy = 0;
        curDrawView->ModToWin(p.x, p.y, p.z, &wx, &wy);
        const int x = int(wx) - curDrawView->SMinX, y = int(wy) - curDrawView->SMinY;
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFFu;
        return px[size_t(y) * size_t(w_) + size_t(x)] & 0xFFFFFFu;
    }

    int w_ = 0, h_ = 0;
};

// The strongest channel of a colour: 0 red, 1 green, 2 blue.
int Strongest(uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return r > g && r > b ? 0 : (g > b ? 1 : 2);
}

TEST_F(StationDisplay, AClippingStationCutsTheBlockAndCapsItInItsColour) {
    SolidClass* block = Block(0, RGB8(200, 40, 40));
    thelist->Insert(block);
    Frame();
    RenderOptions.useClipPlanes = true;
    const std::vector<uint32_t> whole = Paint();
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(CapPixels(whole), 0);

    SurfClass* station = Station();
    const std::vector<uint32_t> capped = Paint();
    EXPECT_EQ(station->clipIndex, 0);
    // Seen from the top the cap covers the cut block.
    EXPECT_GT(CapPixels(capped), 1000);
    EXPECT_FALSE(SYS_3DStencilTestOn()) << "the stencil test is put back";

    station->setSectionColor(0, RGB8());
    const std::vector<uint32_t> open = Paint();
    EXPECT_EQ(CapPixels(open), 0) << "mode 0 draws no cap";
    long differ = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        differ += whole[i] != open[i];
    EXPECT_GT(differ, 1000) << "the block is cut: its inside shows where its top was";

    // A seventh station or an index from a file gets no plane from the repaint, and no cap.
    station->setSectionColor(3, RGB8(0, 255, 0));
    station->clipOn = 0;
    station->clipIndex = 6;
    EXPECT_EQ(CapPixels(Paint()), 0);
    EXPECT_EQ(station->clipIndex, -1);
}

TEST_F(StationDisplay, SelectedOnlyCapsOnlyTheSelectedSolid) {
    SolidClass* left = Block(0, RGB8(200, 40, 40));
    SolidClass* right = Block(2, RGB8(200, 40, 40));
    thelist->Insert(left);
    thelist->Insert(right);
    Frame();
    RenderOptions.useClipPlanes = true;
    SurfClass* station = Station();
    const double split = Column(1.5);
    std::vector<uint32_t> px = Paint();
    EXPECT_GT(CapPixels(px, -1e9, split), 1000);
    EXPECT_GT(CapPixels(px, split, 1e9), 1000);

    station->sectionSelectedOnly = 1;
    right->m_flags.selected = 1;
    px = Paint();
    EXPECT_EQ(CapPixels(px, -1e9, split), 0) << "the unselected block has no cap";
    EXPECT_GT(CapPixels(px, split, 1e9), 1000);
}

} // namespace

// The cap is the solid's to colour: in the solid's own colour, the selection colour when the
// solid is selected, and its own again when a face or edge of it is what is selected; a
// station colour wins over all three.
TEST_F(StationDisplay, TheCapTakesTheColourTheSolidDrawsItIn) {
    SolidClass* block = Block(0, RGB8(40, 40, 200));
    thelist->Insert(block);
    Frame();
    RenderOptions.useClipPlanes = true;
    PREFS_DisplayPrefs().m_selectByColor = 1;
    prefs->m_select->m_selectColor = RGB8(230, 20, 20);
    SurfClass* station = Station();
    // On the cap, clear of the corner handles of a selected block.
    const Pt3D middle(0.3, 0.6, 0.5);
    struct Case {
        const char* name;
        short colourMode;
        unsigned char selected;
        unsigned char pickKind; // 0 none
        int strongest;
    } cases[] = {
        {"own colour", 1, 0, 0, 2},
        {"selected", 1, 1, 0, 0},
        {"a face of it selected", 1, 1, 6, 2},
        {"an edge of it selected", 1, 1, 5, 2},
        {"the station's colour", 3, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        station->setSectionColor(c.colourMode, RGB8(0, 255, 0));
        block->m_flags.selected = c.selected;
        block->SetSelectPIds(0, nullptr, 0);
        if (c.pickKind) {
            long id = 10;
            block->SetSelectPIds(1, &id, c.pickKind);
        }
        const std::vector<uint32_t> px = Paint();
        ASSERT_FALSE(px.empty());
        EXPECT_EQ(Strongest(At(px, middle)), c.strongest) << std::hex << At(px, middle);
    }
}

// In the hidden-line modes a solid draws no cut, and a sketch shows its curves instead of a cap;
// outside a station's stencil any other cut fills the view with the station's colour.
TEST_F(StationDisplay, HiddenLineModesAndSketchesDrawNoCap) {
    SolidClass* block = Block(0, RGB8(40, 40, 200));
    thelist->Insert(block);
    Frame();
    SurfClass* station = Station();
    const unsigned char subtype = block->m_flags.subtype;
    struct Case {
        const char* name;
        unsigned char renderMode;
        unsigned char subtype;
        bool cap;
    } cases[] = {
        {"shaded", 3, subtype, true},
        {"hidden lines", 7, subtype, false},
        {"hidden lines shaded", 8, subtype, false},
        {"a sketch", 3, 237, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SYS_3DRepaint(1, VIEW_Camera(curDrawView), 3), 1);
        RenderOptions.renderMode = c.renderMode;
        block->m_flags.SetSubType(c.subtype);
        block->DrawSlice(1, station);
        SYS_3DRepaint(2, VIEW_Camera(curDrawView), 3);
        const long n = CapPixels(TEST_ViewPixels(window_->id, &w_, &h_));
        if (c.cap)
            EXPECT_GT(n, 10000);
        else
            EXPECT_EQ(n, 0);
    }
    block->m_flags.SetSubType(subtype);
}

// Without a cap the cut opens the solid: the insides of the faces behind the cut show where
// they lie (each face its own colour), also after a frame that capped it.
TEST_F(StationDisplay, TheOpenCutShowsTheInsidesOfTheFacesBehindIt) {
    SolidClass* block = Block(0, RGB8(200, 40, 40));
    block->data.FaceColors[11] = RGB8(0, 0, 250);   // bottom
    block->data.FaceColors[13] = RGB8(0, 250, 250); // -x
    block->data.FaceColors[14] = RGB8(250, 250, 0); // +y
    thelist->Insert(block);
    Frame();
    RenderOptions.useClipPlanes = true;
    SurfClass* station = Station();
    EXPECT_GT(CapPixels(Paint()), 1000);
    station->setSectionColor(0, RGB8());
    const std::vector<uint32_t> px = Paint();
    ASSERT_FALSE(px.empty());
    struct Case {
        const char* name;
        Pt3D at;
        bool red, green, blue; // the channels above the others
    } cases[] = {
        {"the bottom along the -y wall", Pt3D(0.3, 0.6, 0), false, false, true},
        {"the bottom by the near walls", Pt3D(0.45, 0.55, 0), false, false, true},
        {"the -x wall", Pt3D(0, 0.6, 0.45), false, true, true},
        {"the +y wall", Pt3D(0.4, 1, 0.45), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t colour = At(px, c.at);
        const int channel[3] = {int(colour >> 16) & 255, int(colour >> 8) & 255, int(colour) & 255};
        const bool strong[3] = {c.red, c.green, c.blue};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (strong[i] && !strong[j]) {
                    EXPECT_GT(channel[i], channel[j] + 5) << std::hex << colour;
                }
    }
}
