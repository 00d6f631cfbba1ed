// A selection as a person sees it: the rectangle tool's four sides, selected, meet at their
// corners, each corner showing its handle.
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
    // All four sides selected again.
    Key("ctrl+a");
    Shot selected;
    ASSERT_TRUE(Await(
        "the sides drawn selected", [&](const Shot& s) { return !s.SameAs(bare, r); }, &selected));
    selected = AtRest();
    const struct Corner {
        const char* name;
        int x, y;
    } corners[] = {{"upper left", r.x, r.y},
                   {"upper right", r.Right() - 1, r.y},
                   {"lower right", r.Right() - 1, r.Bottom() - 1},
                   {"lower left", r.x, r.Bottom() - 1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        int blank = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                blank += !Dark(selected.At(c.x + dx, c.y + dy));
        if (blank) {
            Fail(std::string("the sides do not meet at the ") + c.name +
                     " corner: " + std::to_string(blank) + " of its 9 pixels blank",
                 selected);
        }
    }
}

} // namespace
