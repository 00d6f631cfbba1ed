// A linear dimension as a person sees it: the program started on a drawing of a line and a
// horizontal dimension linked to its ends shows the extension lines, the dimension line with
// its arrowheads and the value, looking as they did when the kept picture was taken.
#include "app/journeys/journey.h"

#include <algorithm>
#include <string>

namespace {

class DimLinearJourney : public Journey {};

TEST_F(DimLinearJourney, ADrawingOfALinkedDimensionOpensWithItsLinesArrowsAndValue) {
    const std::string fixture = std::string(QM_JOURNEY_DATA) + "/lineardim.vq3";
    Launch({fixture});
    const Rect area = DrawingArea(X().Grab());
    // The drawing's origin stands in the middle of the window, the line runs 4 inches right of
    // it; above the pointer's readout near the bottom.
    const Rect canvas{area.x + area.w / 2 - 60, area.y + 20, std::min(480, area.w / 2 + 40),
                      area.h * 6 / 10};
    ASSERT_TRUE(Await("the dimension's lines and value",
                      [&](const Shot& s) { return s.Count(canvas, Dark) > 100; }));
    const Shot settled = Settled();
    const Rect ink = settled.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    // The line and the dimension above it: ink over a height, not one row.
    EXPECT_GT(ink.h, 10) << ink.Text();
    const Rect around{ink.x - 4, ink.y - 4, ink.w + 8, ink.h + 8};
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(around), "lineardim.png"));
}

} // namespace
