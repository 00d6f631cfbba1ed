// The detail view's circle as a person drags it out over a drawing view: pressed at the centre,
// moved out in one quick stroke and held there, the circle shows before the button is let go;
// once the detail is placed, or the next circle is left by Escape, no circle of the rubber band
// is left on the screen. A circle whose edge is dragged out after its centre was clicked is made
// as the drag showed it.
#include "app/journeys/journey.h"

#include <algorithm>
#include <string>

namespace {

class DetailCircleJourney : public Journey {
protected:
    // Window: Tools, Mesh, Surfaces, Solids, View Tools, Drawing Views.
    static constexpr int kDrawingViewsRow = 5;
    // The palette's buttons, 24 pixels high below its title strip: Model To Sheet, Drawing,
    // Auxiliary, Section, Detail, Regen Views.
    static constexpr int kDetailButton = 4;

    // The best circle about (cx, cy) of about radius r, the centre and the radius each allowed
    // a few pixels (the points snap to the grid): the share of its points with ink (the rubber
    // band is drawn dotted).
    static double BestCircle(const Shot& s, int cx, int cy, int r) {
        double best = 0;
        for (int dy = -8; dy <= 8; dy += 2)
            for (int dx = -8; dx <= 8; dx += 2)
                for (int dr = -12; dr <= 12; dr += 2)
                    best = std::max(best, InkOnCircle(s, cx + dx, cy + dy, r + dr, 2));
        return best;
    }

    // Opens the two views, enters the block's view and chooses Detail: the tool then asks for
    // the circle. The ink of the views shown is in *ink.
    void StartDetail(Rect* ink) {
        Launch({std::string(QM_JOURNEY_DATA) + "/drawingviews.vq3"});
        const Rect area = DrawingArea(X().Grab());
        const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
        ASSERT_TRUE(
            Await("the two views", [&](const Shot& s) { return s.Count(canvas, Dark) > 300; }));
        const Shot shown = Settled();
        *ink = shown.Bounds(canvas, Dark);
        ASSERT_FALSE(ink->Empty());
        // A click in the block's view (the left one) enters it: its handles come, in red.
        auto red = [](uint32_t c) { return Coloured(c) && Red(c) > 0xC0; };
        const Rect corner{ink->x - 6, ink->y - 6, 30, 20};
        const int cornerRed = shown.Count(corner, red);
        ClickAt(ink->x + 40, ink->y + 40);
        Rest();
        ASSERT_TRUE(Await("the entered view's handles",
                          [&](const Shot& s) { return s.Count(corner, red) > cornerRed + 10; }));
        const Shot entered = Settled();
        Choose(kWindow, kDrawingViewsRow);
        const Shot palette = AtRest();
        const Rect opened = entered.Changed(palette, {0, 22, X().Bounds().w, area.Bottom() - 22});
        ASSERT_TRUE(opened.h > 100 && opened.w < 80)
            << "the drawing views palette in " << opened.Text();
        // The entered view is the detail's parent: the tool asks for the circle at once.
        ClickAt(opened.CentreX(), opened.y + 24 + 24 * kDetailButton);
    }
};

TEST_F(DetailCircleJourney, TheCircleShowsWhileItsDragIsHeldAndNoneIsLeftAfterIt) {
    Rect ink;
    ASSERT_NO_FATAL_FAILURE(StartDetail(&ink));
    // The centre clear of the view's lines, between its two long edges.
    const int cx = ink.x + 180, cy = ink.y + 110, r = 40;
    MoveTo(cx, cy);
    const Shot waiting = AtRest();
    EXPECT_LT(BestCircle(waiting, cx, cy, r), 0.5) << "a circle before the press";
    // Pressed, moved out in one quick stroke and held still.
    MoveTo(cx, cy);
    X().Drag(cx, cy, cx + r, cy, true);
    Shot held;
    const bool seen = X().WaitFor([&](const Shot& s) { return BestCircle(s, cx, cy, r) > 0.9; },
                                  kPatience, &held);
    if (!seen) Keep("no circle while held", held);
    EXPECT_TRUE(seen) << "the circle while the button is held: " << BestCircle(held, cx, cy, r);
    X().Release();
    // The new detail's frame follows the pointer until a click places it, right of the views.
    const int placeX = ink.Right() + 250, placeY = cy + 60;
    X().MoveInSteps(cx + r, cy, placeX, placeY);
    ClickAt(placeX, placeY);
    const Shot placed = AtRest();
    // Its label is the circle where the drag left it.
    EXPECT_GT(BestCircle(placed, cx, cy, r), 0.9) << "the detail's label";
    ExpectRedrawChangesNothing("dragging out a detail's circle");
    // The new detail is the view entered: the next detail's centre clicked in its middle, its
    // circle follows the pointer, and Escape takes it away with the tool.
    const int nx = placeX, ny = placeY;
    const int nr = 30;
    ClickAt(nx, ny);
    X().MoveInSteps(nx, ny, nx + nr, ny);
    MoveTo(nx + nr, ny);
    ASSERT_TRUE(Await("the next detail's circle following the pointer",
                      [&](const Shot& s) { return BestCircle(s, nx, ny, nr) > 0.9; }));
    Key("Escape");
    const Shot left = AtRest();
    EXPECT_LT(BestCircle(left, nx, ny, nr), 0.5) << "a circle left after Escape";
    ExpectRedrawChangesNothing("Escape in the detail's circle");
}

// The centre clicked, then the point on the circle pressed near it and dragged out: the detail
// is made with the circle the drag showed, not the one through the press.
TEST_F(DetailCircleJourney, TheCircleDraggedOutForItsEdgeIsTheDetailMade) {
    Rect ink;
    ASSERT_NO_FATAL_FAILURE(StartDetail(&ink));
    const int cx = ink.x + 180, cy = ink.y + 110, pressed = 18, r = 45;
    ClickAt(cx, cy);
    X().MoveInSteps(cx, cy, cx + pressed, cy);
    MoveTo(cx + pressed, cy);
    Rest();
    X().Drag(cx + pressed, cy, cx + r, cy, true);
    Shot held;
    const bool seen = X().WaitFor([&](const Shot& s) { return BestCircle(s, cx, cy, r) > 0.9; },
                                  kPatience, &held);
    if (!seen) Keep("no dragged circle", held);
    EXPECT_TRUE(seen) << "the dragged circle: " << BestCircle(held, cx, cy, r);
    X().Release();
    const int placeX = ink.Right() + 250, placeY = cy + 60;
    X().MoveInSteps(cx + r, cy, placeX, placeY);
    ClickAt(placeX, placeY);
    const Shot placed = AtRest();
    EXPECT_GT(BestCircle(placed, cx, cy, r), 0.9) << "the detail's label, as dragged";
    EXPECT_LT(BestCircle(placed, cx, cy, pressed), 0.5) << "a label through the press";
    ExpectRedrawChangesNothing("dragging a detail circle's edge");
}

} // namespace
