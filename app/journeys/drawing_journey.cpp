// Drawing, selecting, deleting, undoing and dragging as a person sees them: every step shows at
// once, and View > Redraw never reveals a state the screen had not shown.
#include "app/journeys/journey.h"

namespace {

class DrawingJourney : public Journey {
protected:
    bool Plain(const Shot& s, const Segment& l) const {
        return InkAlong(s, l.x0, l.y0, l.x1, l.y1) == 1.0 &&
               Thickness(s, l.x0, l.y0, l.x1, l.y1) < 1.4 &&
               !EndHandles(s, s.Bounds(l.Around(5), Dark));
    }
    bool Highlighted(const Shot& s, const Segment& l) const {
        return InkAlong(s, l.x0, l.y0, l.x1, l.y1) == 1.0 &&
               Thickness(s, l.x0, l.y0, l.x1, l.y1) >= 1.8 &&
               EndHandles(s, s.Bounds(l.Around(5), Dark));
    }
    bool Drawn(const Shot& s, const Segment& l) const {
        return InkAlong(s, l.x0, l.y0, l.x1, l.y1) == 1.0;
    }
    bool Gone(const Shot& s, const Segment& l) const { return Blank(s, l.Around(6)); }
};

// Anything drawn over the white drawing: the selection rectangle is a dotted line drawn by
// inverting, so it may be grey or black.
bool Marked(uint32_t c) {
    return c != 0xFFFFFF;
}

// The share of points along a horizontal or vertical stretch with a mark within a pixel.
double MarkedAlong(const Shot& s, int x0, int y0, int x1, int y1) {
    int hits = 0;
    constexpr int kPoints = 40;
    for (int i = 0; i <= kPoints; ++i) {
        const int x = x0 + (x1 - x0) * i / kPoints, y = y0 + (y1 - y0) * i / kPoints;
        hits += s.Count({x - 1, y - 1, 3, 3}, Marked) > 0 ? 1 : 0;
    }
    return hits / double(kPoints + 1);
}

// How well a circle of radius r shows near (x, y): the best share of its points inked over the
// centres within `slack` (a dragged point lands on the grid, not exactly where it was let go).
double CircleNear(const Shot& s, int x, int y, int r, int slack) {
    double best = 0;
    for (int dy = -slack; dy <= slack; dy += 2)
        for (int dx = -slack; dx <= slack; dx += 2)
            best = std::max(best, InkOnCircle(s, x + dx, y + dy, r));
    return best;
}

TEST_F(DrawingJourney, ALineDrawnSelectedDeletedUndoneAndRedoneShowsEachStepAtOnce) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment line = DrawLine(canvas.x + 80, canvas.y + 80, 324, 162);
    ExpectRedrawChangesNothing("drawing a line");

    PickTool(kSelectTool);
    ClickAt(canvas.x + 80, canvas.Bottom() - 80);
    Rest();
    Await("a click on empty space to leave the line plain",
          [&](const Shot& s) { return Plain(s, line); });
    ExpectRedrawChangesNothing("a click on empty space");

    // A click on the line itself, at its middle.
    ClickAt((line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
    Rest();
    Await("a click on the line to highlight it with handles",
          [&](const Shot& s) { return Highlighted(s, line); });
    ExpectRedrawChangesNothing("selecting the line");

    Key("Delete");
    Await("Delete to take the line off the screen", [&](const Shot& s) { return Gone(s, line); });
    ExpectRedrawChangesNothing("deleting the line");

    Key("ctrl+z");
    Await("Ctrl+Z to bring the line back", [&](const Shot& s) { return Drawn(s, line); });
    ExpectRedrawChangesNothing("undoing the deletion");

    Key("ctrl+y");
    Await("Ctrl+Y to take the line away again", [&](const Shot& s) { return Gone(s, line); });
    ExpectRedrawChangesNothing("redoing the deletion");
}

TEST_F(DrawingJourney, AWindowSelectionShowsItsRectangleWhileDraggedAndLeavesNoTrace) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    PickTool(kSelectTool);
    const Shot before = AtRest();
    const int ax = canvas.x + 100, ay = canvas.y + 100, bx = ax + 300, by = ay + 180;
    X().Move(ax, ay);
    X().Press();
    X().MoveInSteps(ax, ay, bx, by);
    const bool shown =
        Await("the selection rectangle while the mouse is dragged", [&](const Shot& s) {
            return MarkedAlong(s, ax + 8, ay, bx - 8, ay) > 0.6 &&
                   MarkedAlong(s, ax + 8, by, bx - 8, by) > 0.6 &&
                   MarkedAlong(s, ax, ay + 8, ax, by - 8) > 0.6 &&
                   MarkedAlong(s, bx, ay + 8, bx, by - 8) > 0.6;
        });
    X().Release();
    const Shot after = AtRest();
    int count = 0;
    const Rect left = before.Changed(after, DrawingArea(before), &count);
    if (!left.Empty()) {
        Keep("before the drag", before);
        Fail("the drag left " + std::to_string(count) + " pixels changed in " + left.Text(), after);
    }
    EXPECT_TRUE(shown);
}

TEST_F(DrawingJourney, ASelectedCircleDraggedShowsItsPreviewAndLandsWithNoGhost) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Circle c = DrawCircle(canvas.x + 150, canvas.y + 150, 90);
    ASSERT_GT(c.r, 40);
    PickTool(kSelectTool);
    // Picked on its leftmost point, then dragged by the same point.
    ClickAt(c.cx - c.r, c.cy);
    AtRest();
    const int dx = 240, dy = 90;
    X().Move(c.cx - c.r, c.cy);
    X().Press();
    X().MoveInSteps(c.cx - c.r, c.cy, c.cx - c.r + dx, c.cy + dy, 16);
    Await("the circle's preview at the pointer while it is dragged",
          [&](const Shot& s) { return CircleNear(s, c.cx + dx, c.cy + dy, c.r, 24) > 0.75; });
    X().Release();
    Rest();
    Await("the circle at its new place and nothing at its old one", [&](const Shot& s) {
        return CircleNear(s, c.cx + dx, c.cy + dy, c.r, 24) == 1.0 &&
               InkOnCircle(s, c.cx, c.cy, c.r, 1) == 0.0;
    });
    ExpectRedrawChangesNothing("moving the circle");
}

} // namespace
