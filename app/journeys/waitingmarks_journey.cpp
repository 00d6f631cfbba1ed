// What a tool draws while it waits for its next pick (a marker on the first curve, a dotted
// strip to a click that picked nothing) is part of the screen a repaint gives back: View >
// Redraw keeps it while the tool waits, and the tool's next move takes it away whole.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class WaitingMarksJourney : public Journey {
protected:
    static constexpr int kCornerTool = 9;
    // View > Redraw, and the screen once it has settled.
    Shot Redraw() {
        Rest();
        Barrier();
        Settled();
        Key("ctrl+r");
        Barrier();
        return Settled();
    }
};

// The corner tool with its first curve picked, then a click on empty space that picks no second
// curve: its marker on the first curve and the dotted strip to the miss are there after a
// redraw, the next miss moves the strip (none is left to the first miss), and the fillet takes
// the marker and the strip away.
TEST_F(WaitingMarksJourney, TheCornerToolsMarkerAndStripStayThroughARedraw) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 120, y0 = canvas.y + 100;
    const Segment up = DrawLine(x0, y0, 0, 240);
    DrawLine(up.x1, up.y1, 240, 0);
    PickTool(kCornerTool);
    Rest();
    // The first pick on the lower line; the marker's base runs below it, clear of the click's own
    // mark.
    const int px = up.x1 + 150, py = up.y1;
    const Rect marker{px - 6, py + 3, 13, 3};
    ClickAt(px, py);
    Rest();
    ASSERT_TRUE(Await("the first curve's marker",
                      [&](const Shot& s) { return s.Count(marker, Dark) > 6; }));
    const int missX = px - 30, missY = py - 120;
    // The dark pixels about the middle part of the strip to a miss (its far end is where the
    // snap put the miss, a few pixels from the click).
    auto strip = [&](const Shot& s, int toX, int toY) {
        const int xa = px + (toX - px) * 3 / 10, xb = px + (toX - px) * 7 / 10;
        const int ya = py + (toY - py) * 7 / 10, yb = py + (toY - py) * 3 / 10;
        return s.Count({std::min(xa, xb) - 14, ya, std::abs(xb - xa) + 29, yb - ya + 1}, Dark);
    };
    ClickAt(missX, missY);
    Rest();
    ASSERT_TRUE(Await("the strip to the missed click",
                      [&](const Shot& s) { return strip(s, missX, missY) > 10; }));
    const Shot redrawn = Redraw();
    EXPECT_GT(strip(redrawn, missX, missY), 10) << "the strip is gone after View > Redraw";
    EXPECT_GT(redrawn.Count(marker, Dark), 6) << "the marker is gone after View > Redraw";
    if (HasFailure()) Keep("after the redraw", redrawn);
    const int nextX = px + 90, nextY = py - 140;
    ClickAt(nextX, nextY);
    Rest();
    ASSERT_TRUE(Await("the strip moved to the next miss", [&](const Shot& s) {
        return strip(s, nextX, nextY) > 10 && strip(s, missX, missY) == 0;
    }));
    ClickAt(up.x1, up.y1 - 150);
    Rest();
    ASSERT_TRUE(Await("the corner rounded, its marker and strip gone", [&](const Shot& s) {
        return Blank(s, {up.x1 - 1, up.y1 - 1, 3, 3}) && strip(s, nextX, nextY) == 0 &&
               s.Count(marker, Dark) == 0;
    }));
}

} // namespace
