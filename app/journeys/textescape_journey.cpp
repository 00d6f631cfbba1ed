// Escape in the text tool as a person meets it: the letters typed so far stay as a text, through
// a redraw, and one Ctrl+Z takes them away.
#include "app/journeys/journey.h"

namespace {

class TextEscapeJourney : public Journey {};

constexpr int kTextTool = 7;

TEST_F(TextEscapeJourney, EscapeKeepsTheTypedLineAndCtrlZTakesItBack) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x = canvas.x + 160, y = canvas.y + 180;
    // Around the click, wide enough for the point the snapping takes and for the letters.
    const Rect around{x - 70, y - 60, 260, 80};
    const int before = X().Grab().Count(around, Dark);
    PickTool(kTextTool);
    ClickAt(x, y);
    Type("Kept");
    ASSERT_TRUE(Await("the typed letters by the click",
                      [&](const Shot& s) { return s.Count(around, Dark) > before + 40; }));
    Key("Escape");
    // The editor's line goes and the text is drawn in its place: the letters stay.
    const Shot kept = AtRest();
    if (kept.Count(around, Dark) <= before + 40) Fail("Escape threw the typed letters away", kept);
    ExpectRedrawChangesNothing("Escape in the text tool");
    Key("ctrl+z");
    Rest();
    EXPECT_TRUE(Await("Ctrl+Z to take the text away",
                      [&](const Shot& s) { return s.Count(around, Dark) <= before + 10; }));
}

} // namespace
