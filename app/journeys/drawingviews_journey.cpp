// Drawing views as a person sees them: a drawing of a block's view with a detail taken from it
// opens showing the block's edges, the detail circle and its letter in the view and the detail's
// own frame beside it; a click inside the block's view enters it, which puts the frame's handles
// and its corner tab round it, as they looked when the kept picture was taken.
#include "app/journeys/journey.h"

#include <algorithm>
#include <string>

namespace {

class DrawingViewsJourney : public Journey {};

TEST_F(DrawingViewsJourney, AClickEntersTheBlocksViewAndShowsItsHandlesBesideTheDetail) {
    Launch({std::string(QM_JOURNEY_DATA) + "/drawingviews.vq3"});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes and the trackball, clear of the pointer's readout at the bottom right.
    const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    ASSERT_TRUE(Await("the two views", [&](const Shot& s) { return s.Count(canvas, Dark) > 300; }));
    const Shot before = Settled();
    const Rect ink = before.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    // The block's view is the left one; its frame's top-left corner is the ink's. An entered
    // view's handles and corner tab are red.
    const Rect corner{ink.x - 6, ink.y - 6, 30, 20};
    auto red = [](uint32_t c) { return Coloured(c) && Red(c) > 0xC0; };
    const int cornerRed = before.Count(corner, red);
    ClickAt(ink.x + 40, ink.y + 40);
    Rest();
    ASSERT_TRUE(Await("the handles and the corner tab of the entered view",
                      [&](const Shot& s) { return s.Count(corner, red) > cornerRed + 10; }));
    const Shot entered = Settled();
    // The entered frame, drawn red, and the detail's frame beside it.
    const Rect frame = entered.Bounds(canvas, red);
    ASSERT_FALSE(frame.Empty());
    EXPECT_GT(frame.w, 100) << frame.Text();
    const int x0 = std::min(frame.x, ink.x) - 8, y0 = std::min(frame.y, ink.y) - 8;
    const int x1 = std::max(frame.Right(), ink.Right()) + 8;
    const int y1 = std::max(frame.Bottom(), ink.Bottom()) + 8;
    const Rect around{x0, y0, x1 - x0, y1 - y0};
    EXPECT_TRUE(LooksLikeGolden(entered.Crop(around), "drawingviews.png"));
}

} // namespace
