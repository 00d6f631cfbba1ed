// The dimension tool as a person sees it: the smart dimension on a drawn line, its dimension
// line pulled above the line and placed with a click, shows at once and stays after a redraw.
#include "app/journeys/journey.h"

namespace {

class DimToolsJourney : public Journey {};

constexpr int kDimensionTool = 8;

TEST_F(DimToolsJourney, TheSmartDimensionOfALineShowsAboveItWhereItWasPlaced) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int y = canvas.y + 220;
    const Segment line = DrawLine(canvas.x + 120, y, 240, 0);
    Rest();
    const Rect above{line.x0 + 10, y - 60, line.x1 - line.x0 - 20, 45};
    Await("nothing above the line before the dimension",
          [&](const Shot& s) { return Blank(s, above); });

    PickTool(kDimensionTool);
    Rest();
    // The line's body, then the dimension line pulled up and placed.
    ClickAt(line.x0 + 60, y);
    Rest();
    MoveTo(line.x0 + 120, y - 30);
    Rest();
    MoveTo(line.x0 + 121, y - 36);
    Rest();
    ClickAt(line.x0 + 121, y - 36);
    Rest();
    // The pointer away, so that only the drawing shows above the line.
    MoveTo(canvas.Right() - 40, canvas.Bottom() - 40);
    Rest();
    Await("the dimension to show above the line", [&](const Shot& s) { return !Blank(s, above); });
    ExpectRedrawChangesNothing("placing the dimension");
}

} // namespace
