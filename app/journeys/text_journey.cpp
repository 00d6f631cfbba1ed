// A text placed with the text tool as a person sees it: a click on the canvas, typed letters and
// Return, and the letters stand where the click was, drawn at once.
#include "app/journeys/journey.h"

namespace {

class TextJourney : public Journey {};

constexpr int kTextTool = 7;

// View > Redraw is chosen while the line editor waits for the next line.
TEST_F(TextJourney, ATextTypedOnTheCanvasShowsWhereItWasClicked) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x = canvas.x + 160, y = canvas.y + 180;
    // Around the click, wide enough for the point the snapping takes and for five letters.
    const Rect around{x - 70, y - 60, 260, 80};
    const int before = X().Grab().Count(around, Dark);
    PickTool(kTextTool);
    ClickAt(x, y);
    Type("Hello");
    Key("Return");
    Await("the typed letters to show by the click",
          [&](const Shot& s) { return s.Count(around, Dark) > before + 40; });
    ExpectRedrawChangesNothing("placing a text");
}

} // namespace
