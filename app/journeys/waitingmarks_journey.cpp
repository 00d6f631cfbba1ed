// What a tool draws while it waits for its next pick (a marker on the first curve, a dotted
// strip to a click that picked nothing, a band to the pointer) is part of the screen a repaint
// gives back: View > Redraw keeps it while the tool waits, and the tool's next move takes it away
// whole.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class WaitingMarksJourney : public Journey {
protected:
    static constexpr int kCornerTool = 9;
    // Window: Tools, Mesh, Surfaces, Solids, View Tools, Drawing Views.
    static constexpr int kDrawingViewsRow = 5;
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

// The Drawing Views palette's New View with its first corner clicked: the band to the pointer
// is there after a redraw, the next move takes it to the pointer whole (none is left to the
// corner before), and Escape takes it away.
TEST_F(WaitingMarksJourney, TheNewViewsBandStaysThroughARedrawAndMovesWhole) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    Shot shown;
    const Rect palette = OpenPalette(kDrawingViewsRow, &shown);
    ASSERT_TRUE(palette.h > 100 && palette.w < 80)
        << "the drawing views palette in " << palette.Text();
    // Its buttons, 24 pixels high, below its title strip: the second is New View.
    ClickAt(palette.CentreX(), palette.y + 12 + 24 + 12);
    const int x0 = canvas.x + 260, y0 = canvas.y + 80;
    ClickAt(x0, y0);
    // The dark pixels about the middle half of the band's far side and of its bottom (its far
    // corner is where the snap puts the pointer, some pixels from it).
    auto side = [&](const Shot& s, int x, int y) {
        return s.Count({x - 20, y0 + (y - y0) / 4, 41, (y - y0) / 2}, Dark);
    };
    auto bottom = [&](const Shot& s, int x, int y) {
        return s.Count({x0 + (x - x0) / 4, y - 20, (x - x0) / 2, 41}, Dark);
    };
    auto band = [&](const Shot& s, int x, int y) {
        return side(s, x, y) > (y - y0) / 3 && bottom(s, x, y) > (x - x0) / 3;
    };
    const int x1 = x0 + 300, y1 = y0 + 200;
    X().MoveInSteps(x0, y0, x1, y1);
    MoveTo(x1, y1);
    ASSERT_TRUE(Await("the band to the pointer", [&](const Shot& s) { return band(s, x1, y1); }));
    Barrier();
    Settled();
    Key("ctrl+r");
    Barrier();
    const Shot redrawn = Settled();
    EXPECT_TRUE(band(redrawn, x1, y1)) << "the band is gone after View > Redraw";
    if (HasFailure()) Keep("after the redraw", redrawn);
    const int x2 = x0 + 180, y2 = y0 + 320;
    X().MoveInSteps(x1, y1, x2, y2);
    MoveTo(x2, y2);
    ASSERT_TRUE(Await("the band moved whole to the pointer",
                      [&](const Shot& s) { return band(s, x2, y2) && side(s, x1, y1) == 0; }));
    Key("Escape");
    ASSERT_TRUE(Await("the band taken away",
                      [&](const Shot& s) { return side(s, x2, y2) + bottom(s, x2, y2) == 0; }));
}

} // namespace
