// Editing a circle's properties as a person does: a double click on the circle with the select
// tool opens the Edit Object palette beside the drawing, with its tabs, fields and buttons.
#include "app/journeys/journey.h"

namespace {

class EntEditJourney : public Journey {};

TEST_F(EntEditJourney, DoubleClickingACircleOpensTheEditObjectPalette) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Circle c = DrawCircle(canvas.x + 150, canvas.y + 150, 90);
    PickTool(kSelectTool);
    Rest();
    const Shot before = AtRest();
    // Two quick clicks on the circle's right edge.
    MoveTo(c.cx + c.r, c.cy);
    ClickAt(c.cx + c.r, c.cy);
    ClickAt(c.cx + c.r, c.cy);
    const Shot after = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
    const Rect where = before.Changed(after, area.Inset(0));
    // Beyond the circle's own highlight, a window of the palette's size came up: its caption,
    // count line, fields and buttons are dark text on its face.
    if (where.w < 200 || where.h < 280) {
        Fail("no palette of the Edit Object size appeared, changes in " + where.Text(), after);
        return;
    }
    EXPECT_GT(after.Count(where.Inset(10), Dark), 200) << "the palette shows its texts";
}

} // namespace
