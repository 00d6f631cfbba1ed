// An ambiguous click as a person makes it: the edge of a hatched circle is the circle's and the
// hatch's, so the select tool's click there opens the pick list beside the cursor, and a click
// on its first row selects that object.
#include "app/journeys/journey.h"

#include <cmath>

namespace {

class PickListJourney : public Journey {};

TEST_F(PickListJourney, AClickOnAHatchedCirclesEdgeOpensThePickListBesideTheCursor) {
    constexpr int kHatchSelectionRow = 11;
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Circle c = DrawCircle(canvas.x + 150, canvas.y + 150, 90);
    ASSERT_GT(c.r, 60);
    PickTool(kSelectTool);
    ClickAt(c.cx + c.r, c.cy);
    Rest();
    Choose(kPen, kHatchSelectionRow);
    Rest();
    const int inner = static_cast<int>(c.r / std::sqrt(2.0)) - 10;
    const Rect inside{c.cx - inner, c.cy - inner, 2 * inner, 2 * inner};
    ASSERT_TRUE(Await("hatch lines inside the circle", [&](const Shot& s) {
        return s.Count(inside, Dark) > inside.w * inside.h / 60;
    }));
    // Nothing selected, so that the screen shows the bare drawing.
    ClickAt(canvas.x + canvas.w - 20, canvas.y + canvas.h - 20);
    const Shot before = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
    const int px = c.cx + c.r, py = c.cy;
    ClickAt(px, py);
    // The list opens right of the cursor, its top level with it; nothing else changes.
    Rect list;
    Shot shown;
    const bool opened = Await(
        "the pick list beside the cursor",
        [&](const Shot& s) {
            list = before.Changed(s, {px + 12, py - 30, area.Right() - px - 12, 120});
            return list.w > 150 && list.h >= 30;
        },
        &shown);
    if (!opened) return;
    EXPECT_GT(list.x, px) << "right of the cursor: " << list.Text();
    EXPECT_LT(list.x, px + 40) << list.Text();
    EXPECT_LE(std::abs(list.y - py), 24) << list.Text();
    EXPECT_GT(shown.Count(list.Inset(2), Dark), 40) << "the rows show their names";
    // Its first row: the list holds two rows of 16 pixels over a margin of 4.
    const Rect rows{list.x, list.Bottom() - 36, list.w, 36};
    ClickAt(rows.x + 40, rows.y + 8);
    Rest();
    const Shot picked = Settled();
    const Rect left = before.Changed(picked, rows);
    EXPECT_TRUE(left.Empty()) << "the list is gone, changes at " << left.Text();
    // The chosen object shows its handles: the screen around the circle changed.
    const Rect around{c.cx - c.r - 8, c.cy - c.r - 8, 2 * c.r + 17, 2 * c.r + 17};
    int changed = 0;
    before.Changed(picked, around, &changed);
    if (changed < 20) Fail("no object was selected by the list's first row", picked);
}

} // namespace
