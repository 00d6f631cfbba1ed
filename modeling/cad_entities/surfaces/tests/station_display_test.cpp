// A clipping plane station in a shaded drawing window on real GL: it cuts the solids, caps the
// cut in its section colour (or not at all in mode 0), and with selected-only caps just the
// selected solid.

#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/testing/teststrings.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/surf.h"
#include "modeling/cad_entities/surfaces/tests/station_fixture.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/display/docwindow.h"
#include "modeling/display/lights.h"
#include "modeling/display/renderoptions.h"
#include "modeling/display/rgbtable.h"
#include "modeling/display/rndfacets.h"
#include "modeling/display/testing/gl_window_fixture.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/viewrepaint.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_draw3d.h"
#include "modeling/macfiles/sys_section3d.h"
#include "modeling/macfiles/sys_winmgr.h"
#include "modeling/macfiles/testing/headless_screen.h"
#include "modeling/math/geomu.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/events/events.h"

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

    int w_ = 0, h_ = 0;
};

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
