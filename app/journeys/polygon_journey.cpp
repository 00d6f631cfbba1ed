// Drawing a rectangle with the polygon tools as a person sees it: two clicks on the drawing
// leave its four sides on the screen and nothing of the rubber band.
#include "app/journeys/journey.h"

namespace {

constexpr int kPolygonTool = 5;

class PolygonJourney : public Journey {};

TEST_F(PolygonJourney, TwoClicksOfTheRectangleToolLeaveItsFourSidesOnTheScreen) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    PickTool(kPolygonTool);
    // Two opposite corners on the 45-degree guide through the first, where alignment keeps them.
    const int x0 = canvas.x + 120, y0 = canvas.y + 100, x1 = x0 + 160, y1 = y0 + 160;
    ClickAt(x0, y0);
    ClickAt(x1, y1);
    Rest();
    const bool shown = Await("the rectangle's four sides", [&](const Shot& s) {
        return InkAlong(s, x0 + 8, y0, x1 - 8, y0, 6) == 1.0 &&
               InkAlong(s, x0 + 8, y1, x1 - 8, y1, 6) == 1.0 &&
               InkAlong(s, x0, y0 + 8, x0, y1 - 8, 6) == 1.0 &&
               InkAlong(s, x1, y0 + 8, x1, y1 - 8, 6) == 1.0;
    });
    EXPECT_TRUE(shown);
    // Inside, the drawing stays blank: the rubber band left no diagonal or second outline.
    const Shot settled = Settled();
    EXPECT_TRUE(Blank(settled, {x0 + 20, y0 + 20, x1 - x0 - 40, y1 - y0 - 40}))
        << "the inside of the rectangle is not blank";
}

} // namespace
