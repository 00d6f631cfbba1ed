// What a drag, an undo or a deletion leaves on the screen is the drawing: View > Redraw changes
// nothing afterwards, so no handle or highlight stays behind where an entity was.
#include "app/journeys/journey.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class StaleMarksJourney : public Journey {
protected:
    static constexpr int kRectangleTool = 5, kDimensionTool = 8, kCornerTool = 9;
    // Pen: Styles, Color, Weight, Pattern, Arrowheads, three arrow items, Fill Pattern, Fill
    // Colors, Cross Hatch..., Hatch Selection.
    static constexpr int kHatchSelectionRow = 11;
    // Layout: Isolate Layer, Next Layer, Previous Layer, Layers.
    static constexpr int kLayersRow = 3;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // Each step taken in turn, and after each the screen already is the drawing.
    void Walk(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            Rest();
            Settled();
            ExpectRedrawChangesNothing(step.what);
        }
    }
    // Pressed at (x, y) and dragged by (dx, dy).
    void DragBy(int x, int y, int dx, int dy) {
        X().Move(x, y);
        X().Press();
        X().MoveInSteps(x, y, x + dx, y + dy);
        X().Release();
    }
};

// A selection of a rectangle's sides and a circle as a person works on it in the first hour:
// dragged, the drag undone, deleted, the deletion undone (which leaves nothing selected, so the
// arrow keys scroll the view), selected again and nudged by the arrow keys, and left by a click
// on empty space.
// After each step the screen already is the drawing.
TEST_F(StaleMarksJourney, ASelectionDraggedUndoneDeletedAndLeftLeavesNoMarkBehind) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 120, y0 = canvas.y + 100;
    PickTool(kRectangleTool);
    ClickAt(x0, y0);
    ClickAt(x0 + 160, y0 + 120);
    Rest();
    DrawCircle(x0 + 320, y0 + 60, 54);
    PickTool(kSelectTool);
    Key("ctrl+a");
    Rest();
    Settled();
    Walk({
        {"selecting everything", [] {}},
        {"dragging the selection by a side", [&] { DragBy(x0 + 80, y0, 60, 50); }},
        {"undoing the drag", [&] { Key("ctrl+z"); }},
        {"deleting the selection", [&] { Key("Delete"); }},
        {"undoing the deletion", [&] { Key("ctrl+z"); }},
        {"scrolling the view by the arrow keys with nothing selected",
         [&] {
             Key("Right");
             Key("Right");
             Key("Down");
         }},
        {"nudging the selection by the arrow keys",
         [&] {
             Key("ctrl+a");
             Key("Right");
             Key("Right");
             Key("Down");
         }},
        {"a click on empty space", [&] { ClickAt(canvas.x + 80, canvas.Bottom() - 80); }},
    });
}

// A plate with two holes and a slot, its top side dimensioned, hatched, everything selected: the
// dimension's handle stands on the plate's corner with the two sides' handles. The dimension is
// drawn apart from the curves (over the frame of a full redraw, among them in a repaint of a
// part), and its handle must come out the same both ways. Selected, dragged by its top side,
// and the drag undone.
TEST_F(StaleMarksJourney, ADimensionedHatchedPlateDraggedAndUndoneLeavesNoHandleBehind) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 300, y0 = canvas.y + 100, w = 480, h = 320;
    PickTool(kRectangleTool);
    ClickAt(x0, y0);
    ClickAt(x0 + w, y0 + h);
    Rest();
    DrawCircle(x0 + 80, y0 + 80, 36);
    DrawCircle(x0 + w - 80, y0 + 80, 36);
    PickTool(kRectangleTool);
    ClickAt(x0 + 160, y0 + 200);
    ClickAt(x0 + 320, y0 + 250);
    Rest();
    PickTool(kDimensionTool);
    Rest();
    ClickAt(x0 + 200, y0);
    Rest();
    MoveTo(x0 + 200, y0 - 40);
    Rest();
    ClickAt(x0 + 201, y0 - 46);
    Rest();
    PickTool(kSelectTool);
    AtRest();
    X().Drag(x0 - 30, y0 - 30, x0 + w + 30, y0 + h + 30);
    Barrier();
    Choose(kPen, kHatchSelectionRow);
    Rest();
    Key("ctrl+a");
    Walk({
        {"selecting the hatched plate", [] {}},
        {"dragging it by its top side", [&] { DragBy(x0 + 10, y0, 50, 50); }},
        {"undoing the drag", [&] { Key("ctrl+z"); }},
    });
}

// A line moved to a new layer, and the layer hidden and shown again by its eye, in the Explorer's
// layer tree (Layout > Layers): each repaints the drawing, and the scroll bars' frames stand as
// they did.
TEST_F(StaleMarksJourney, ALayerFilledHiddenAndShownFromTheExplorerLeavesTheScrollBarsWhole) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment line = DrawLine(canvas.x + 400, canvas.y + 100, 300, 0);
    PickTool(kSelectTool);
    const Shot before = AtRest();
    Choose(kLayout, kLayersRow);
    const Shot shown = AtRest();
    const Rect palette = before.Changed(shown, {0, 22, X().Bounds().w, LowerStrips(before).y - 22});
    ASSERT_GT(palette.w, 200) << palette.Text();
    ASSERT_GT(palette.h, 280) << palette.Text();
    // The new-layer button under the tree, and the eye of the fourth row (Construction,
    // Dimension, Layer1, the new layer).
    const int eyeX = palette.x + 49, eyeY = palette.y + 112;
    const int rowX = palette.x + 123;
    Walk({
        {"a new layer", [&] { ClickAt(palette.x + 173, palette.y + 287); }},
        {"selecting the line", [&] { ClickAt(line.x0 + 150, line.y0); }},
        // The row's menu ends with "Move Selection to '<the row's layer>'".
        {"moving the selection to the new layer",
         [&] {
             ClickAt(rowX, eyeY, 3);
             ClickAt(rowX + 53, eyeY + 230);
         }},
        {"hiding the new layer", [&] { ClickAt(eyeX, eyeY); }},
        {"showing it again", [&] { ClickAt(eyeX, eyeY); }},
    });
}

// A selected circle pressed on one of its handles, its centre or the point of its circumference
// where it was begun, and dragged away.
TEST_F(StaleMarksJourney, ASelectedCircleDraggedByAHandleLeavesNoHandleBehind) {
    const struct Case {
        const char* handle;
        int dx, dy; // the handle from the centre, in radii
    } cases[] = {{"its rightmost point", 1, 0}, {"its centre", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        Launch();
        const Rect canvas = Canvas(X().Grab());
        const Circle circle = DrawCircle(canvas.x + 250, canvas.y + 150, 90);
        ASSERT_GT(circle.r, 40);
        PickTool(kSelectTool);
        ClickAt(circle.cx - circle.r, circle.cy);
        Rest();
        Settled();
        const int x = circle.cx + c.dx * circle.r, y = circle.cy + c.dy * circle.r;
        X().Move(x, y);
        X().Press();
        X().MoveInSteps(x, y, x + 60, y + 40);
        X().Release();
        Rest();
        Settled();
        ExpectRedrawChangesNothing(std::string("dragging the circle by ") + c.handle);
        Stop();
    }
}

// The fillet tool marks its first curve and draws a dotted strip to each click that picks no
// second curve; once the fillet is made the tool waits for a first curve again. A redraw while
// it waits, the fillet, and another tool chosen leave no mark behind.
TEST_F(StaleMarksJourney, AFilletAfterAMissedPickAndARedrawLeavesNoMarkOnceAnotherToolIsChosen) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 120, y0 = canvas.y + 100;
    const Segment up = DrawLine(x0, y0, 0, 240);
    DrawLine(up.x1, up.y1, 240, 0);
    PickTool(kCornerTool);
    Rest();
    ClickAt(up.x1 + 150, up.y1);
    // A click on empty space: no second curve, the strip drawn to it.
    ClickAt(up.x1 + 120, up.y1 - 120);
    Rest();
    Settled();
    Key("ctrl+r");
    Barrier();
    Settled();
    ClickAt(up.x1, up.y1 - 150);
    Rest();
    ASSERT_TRUE(Await("the corner rounded", [&](const Shot& s) {
        return Blank(s, {up.x1 - 1, up.y1 - 1, 3, 3});
    }));
    PickTool(kSelectTool);
    ClickAt(canvas.Right() - 30, canvas.Bottom() - 120);
    Rest();
    Settled();
    ExpectRedrawChangesNothing("a fillet picked after a missed pick and a redraw");
}

} // namespace
