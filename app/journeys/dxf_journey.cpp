// A DXF drawing as a person sees it: the program started on an R2000 drawing that ezdxf wrote
// (coloured layers, one frozen; lines, arcs, a bulged polyline, splines, texts, a block
// reference with its attribute, an ANSI31 hatch and a solid fill) shows it zoomed to its
// extents, looking as it did when the kept picture was taken.
#include "app/journeys/journey.h"

#include <string>

namespace {

class DxfJourney : public Journey {};

TEST_F(DxfJourney, ADxfDrawingOpensZoomedToItsExtents) {
    const std::string fixture = std::string(QM_JOURNEY_DATA) + "/drawing_r2000.dxf";
    Launch({fixture});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes over the window's left side, clear of the scroll bars.
    const Rect canvas{area.x + area.w / 6, area.y + 20, area.w * 3 / 4, area.h * 8 / 10};
    ASSERT_TRUE(
        Await("the drawing's lines", [&](const Shot& s) { return s.Count(canvas, Dark) > 150; }));
    const Shot settled = Settled();
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(canvas), "dxf_r2000.png"));
}

} // namespace
