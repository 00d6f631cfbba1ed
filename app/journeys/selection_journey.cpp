// A selection as a person sees it: the rectangle tool's four sides, selected, run whole into
// each corner they share.
#include "app/journeys/journey.h"

#include <string>

namespace {

class SelectionJourney : public Journey {
protected:
    static constexpr int kRectangleTool = 5;
};

TEST_F(SelectionJourney, TheSidesOfASelectedRectangleMeetAtItsCorners) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 120, y0 = canvas.y + 100;
    PickTool(kRectangleTool);
    ClickAt(x0, y0);
    ClickAt(x0 + 160, y0 + 160);
    Rest();
    // Its corners from the bare sides, nothing selected.
    PickTool(kSelectTool);
    ClickAt(canvas.Right() - 30, canvas.Bottom() - 120);
    const Shot bare = AtRest();
    const Rect area{canvas.x, canvas.y, canvas.w - 200, canvas.h - 200};
    const Rect r = bare.Bounds(area, Dark);
    ASSERT_GT(r.w, 100) << r.Text();
    // All four sides selected.
    Key("ctrl+a");
    Shot selected;
    ASSERT_TRUE(Await(
        "the sides drawn selected", [&](const Shot& s) { return !s.SameAs(bare, r); }, &selected));
    selected = AtRest();
    Keep("selected", selected);
    // Each side inked from its corner on: the corner's own pixel and the 4 next to it along both
    // sides (a handle's half-width and more).
    const struct Corner {
        const char* name;
        int x, y, dx, dy; // the corner, and the way along its sides into the rectangle
    } corners[] = {{"upper left", r.x, r.y, 1, 1},
                   {"upper right", r.Right() - 1, r.y, -1, 1},
                   {"lower right", r.Right() - 1, r.Bottom() - 1, -1, -1},
                   {"lower left", r.x, r.Bottom() - 1, 1, -1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        int blank = 0;
        for (int k = 0; k <= 4; ++k) {
            blank += !Dark(selected.At(c.x + k * c.dx, c.y));
            if (k > 0) blank += !Dark(selected.At(c.x, c.y + k * c.dy));
        }
        if (blank) {
            Fail(std::string("the sides do not meet at the ") + c.name +
                     " corner: " + std::to_string(blank) + " of its 9 pixels blank",
                 selected);
        }
    }
    ExpectRedrawChangesNothing("the rectangle selected");
}

} // namespace
