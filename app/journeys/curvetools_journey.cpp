// The curve tools as a person sees them: a line abandoned with Escape after its first point
// leaves nothing of its rubber band on the screen.
#include "app/journeys/journey.h"

namespace {

class CurveToolsJourney : public Journey {};

TEST_F(CurveToolsJourney, EscapeAfterTheFirstPointOfALineLeavesNoRubberBand) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    PickTool(kLineTool);
    const Shot before = AtRest();
    const int x0 = canvas.x + 120, y0 = canvas.y + 100, x1 = x0 + 260, y1 = y0 + 140;
    ClickAt(x0, y0);
    MoveTo(x1, y1);
    const bool banded = Await("the rubber band from the first point to the pointer",
                              [&](const Shot& s) { return InkAlong(s, x0, y0, x1, y1, 6) > 0.8; });
    EXPECT_TRUE(banded);
    Key("Escape");
    // Looked at first where the pointer is, then once it has gone to rest.
    const Shot still = Settled();
    EXPECT_LT(InkAlong(still, x0 + 20, y0 + 11, x1 - 20, y1 - 11, 1), 0.2)
        << "the rubber band is still there";
    const Shot after = AtRest();
    int count = 0;
    const Rect left = before.Changed(after, DrawingArea(before), &count);
    if (!left.Empty()) {
        Keep("before the line was begun", before);
        Fail("Escape left " + std::to_string(count) + " pixels changed in " + left.Text(), after);
    }
}

TEST_F(CurveToolsJourney, EscapeInAChainOfConnectedLinesKeepsItsSegmentsAndLeavesNoRubberBand) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    PickFromFlyOut(ToolButtons(X().Grab()), kLineTool, 2);
    const int x0 = canvas.x + 100, y0 = canvas.y + 100, x1 = x0 + 240, y1 = y0 + 20;
    const int x2 = x1 + 60, y2 = y1 + 200;
    ClickAt(x0, y0);
    ClickAt(x1, y1);
    MoveTo(x2, y2);
    Await("the rubber band of the next segment",
          [&](const Shot& s) { return InkAlong(s, x1, y1, x2, y2, 6) > 0.8; });
    Key("Escape");
    const Shot still = Settled();
    EXPECT_GT(InkAlong(still, x0, y0, x1, y1, 6), 0.9) << "the first segment stays";
    const Shot after = AtRest();
    EXPECT_TRUE(Blank(after, {x1 + 25, y1 + 40, 20, 100})) << "the rubber band is gone";
    EXPECT_GT(InkAlong(after, x0, y0, x1, y1, 6), 0.9) << "the first segment stays";
}

} // namespace
