// What a drag, an undo or a deletion leaves on the screen is the drawing: View > Redraw changes
// nothing afterwards, so no handle or highlight stays behind where an entity was.
#include "app/journeys/journey.h"

#include <functional>
#include <string>

namespace {

class StaleMarksJourney : public Journey {
protected:
    static constexpr int kRectangleTool = 5;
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
    const struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"selecting everything", [] {}},
        {"dragging the selection by a side",
         [&] {
             X().Move(x0 + 80, y0);
             X().Press();
             X().MoveInSteps(x0 + 80, y0, x0 + 140, y0 + 50);
             X().Release();
         }},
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
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Rest();
        Settled();
        ExpectRedrawChangesNothing(step.what);
    }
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

} // namespace
