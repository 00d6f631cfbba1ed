// Solids as a person makes them: a block and a cylinder from the Solids palette's fly-outs, one
// subtracted from the other with the boolean tool, the subtraction undone and redone from the
// keyboard, and View > Render shading the result.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <set>

namespace {

// The Window menu's Solids row, and the Solids palette's column: its families, each with a
// fly-out of tools.
constexpr int kSolidsRow = 3, kSnapFiltersRow = 8;
constexpr int kPrimitives = 0, kUtils = 3;
// Tools in the fly-outs, left to right.
constexpr int kBlock = 2, kCylinder = 3, kSubtract = 1;
// View menu rows, and the Edit menu's first two.
constexpr int kIsometricRow = 7, kRenderRow = 28;
constexpr int kUndoRow = 0, kRedoRow = 1;

class SolidsJourney : public Journey {
protected:
    void PickFromFlyOut(int family, int tool) { Journey::PickFromFlyOut(solids, family, tool); }

    std::vector<Rect> solids;
};

// How many grey levels a part of the screen shows, white and black left out.
int Shades(const Shot& s, const Rect& r) {
    std::set<uint32_t> seen;
    for (int y = r.y; y < r.Bottom(); ++y)
        for (int x = r.x; x < r.Right(); ++x) {
            const uint32_t c = s.At(x, y);
            if (c != 0xFFFFFF && !Dark(c)) seen.insert(c);
        }
    return static_cast<int>(seen.size());
}

TEST_F(SolidsJourney, ABlockLessACylinderFromTheSolidsPaletteRendersShaded) {
    Launch();
    const Shot start = AtRest();
    Choose(kWindow, kSolidsRow);
    const Shot shown = AtRest();
    // The palette opens in the palettes' column, clear of the drawing: looked for everywhere
    // between the menu bar and the strips below the drawing.
    const Rect palette = start.Changed(shown, {0, 22, X().Bounds().w, LowerStrips(start).y - 22});
    ASSERT_FALSE(palette.Empty()) << "the Solids palette did not open";
    solids = PaletteButtons(shown, palette);
    ASSERT_GT(solids.size(), static_cast<std::size_t>(kUtils));

    // A block by two corners of its base and a height, taller than the cylinder is thick, so
    // that each pick below finds one solid alone.
    const Rect canvas = Canvas(shown);
    const int ax = canvas.x + 120, ay = canvas.y + 120, bx = ax + 216, by = ay + 216;
    PickFromFlyOut(kPrimitives, kBlock);
    // The prompt bar offers the block's three input modes, each button with its picture: the
    // block drawn in blue, the points the mode takes in red.
    const Rect promptModes{0, 22, 160, 40};
    auto hue = [](uint32_t c, int r, int g, int b) {
        return std::abs(int((c >> 16) & 255) - r) < 24 && std::abs(int((c >> 8) & 255) - g) < 24 &&
               std::abs(int(c & 255) - b) < 24;
    };
    EXPECT_TRUE(Await("the pictures of the block's mode buttons", [&](const Shot& s) {
        for (int k = 0; k < 3; ++k) {
            const Rect third{promptModes.x + k * 38, promptModes.y, 38, promptModes.h};
            if (s.Count(third, [&](uint32_t c) { return hue(c, 0, 0, 160); }) < 40 ||
                s.Count(third, [&](uint32_t c) { return hue(c, 190, 0, 0); }) < 4)
                return false;
        }
        return true;
    }));
    ClickAt(ax, ay);
    ClickAt(bx, by);
    X().MoveInSteps(bx, by, bx, by - 100);
    ClickAt(bx, by - 100);
    Rest();
    // Its corners land on the grid: the block is where its outline is.
    const Rect near{ax - 14, ay - 14, bx - ax + 29, by - ay + 29};
    Await("the block's outline", [&](const Shot& s) {
        const Rect ink = s.Bounds(near, Dark);
        return ink.w > 150 && ink.h > 100 &&
               InkAlong(s, ink.x, ink.y, ink.Right() - 1, ink.y) == 1.0 &&
               InkAlong(s, ink.x, ink.Bottom() - 1, ink.Right() - 1, ink.Bottom() - 1) == 1.0;
    });
    const Rect block = Settled().Bounds(near, Dark);

    // A cylinder lying across the block, by the centres of its ends.
    const int cy = block.CentreY(), c0 = block.x - 72, c1 = block.Right() + 72;
    PickFromFlyOut(kPrimitives, kCylinder);
    ClickAt(c0, cy);
    ClickAt(c1, cy);
    Rest();
    const Rect left{c0 - 14, cy - 60, block.x - c0 + 10, 120};
    Await("the cylinder's outline beyond the block",
          [&](const Shot& s) { return !Blank(s, left); });
    const Rect end = Settled().Bounds(left, Dark);

    // Subtract: the block first, then the cylinder, each by an edge: the block's left edge
    // above the cylinder, the cylinder's end.
    PickFromFlyOut(kUtils, kSubtract);
    ClickAt(block.x, block.y + 8);
    ClickAt(end.x, end.CentreY());
    Rest();
    ASSERT_TRUE(Await("the cylinder beyond the block gone into the subtraction",
                      [&](const Shot& s) { return Blank(s, left); }));
    Settled();

    // Edit > Redo is greyed with nothing to redo. The menu is closed by a click on its title
    // again, and Ctrl+Z right after it takes the subtraction back: the cylinder is there again.
    const Rect editTitle = MenuTitles(X().Grab())[kEdit];
    Menu edit = OpenMenu(kEdit);
    ASSERT_GT(edit.rows.size(), static_cast<std::size_t>(kRedoRow));
    EXPECT_TRUE(RowEnabled(edit.shot, edit, edit.rows[kUndoRow]));
    EXPECT_FALSE(RowEnabled(edit.shot, edit, edit.rows[kRedoRow])) << "nothing to redo yet";
    const Rect editEdge{edit.box.x, edit.box.Bottom() - 1, edit.box.w, 1};
    ClickAt(editTitle.CentreX(), editTitle.CentreY());
    ASSERT_TRUE(Await("the Edit menu closed by its title",
                      [&](const Shot& s) { return !s.SameAs(edit.shot, editEdge); }));
    Key("ctrl+z");
    Rest();
    EXPECT_TRUE(Await("Ctrl+Z after the menu closed brings the cylinder back",
                      [&](const Shot& s) { return !Blank(s, left); }));
    Settled();

    // Now Redo is offered, and Ctrl+Y gives back what Ctrl+Z took; then there is nothing to
    // redo again.
    edit = OpenMenu(kEdit);
    EXPECT_TRUE(RowEnabled(edit.shot, edit, edit.rows[kRedoRow])) << "the subtraction to redo";
    CloseMenu(edit);
    Key("ctrl+y");
    Rest();
    EXPECT_TRUE(Await("Ctrl+Y subtracting the cylinder again",
                      [&](const Shot& s) { return Blank(s, left); }));
    Settled();
    edit = OpenMenu(kEdit);
    EXPECT_FALSE(RowEnabled(edit.shot, edit, edit.rows[kRedoRow])) << "nothing left to redo";
    CloseMenu(edit);

    Choose(kView, kIsometricRow);
    AtRest();
    Choose(kView, kRenderRow);
    // The block's flat faces take three shades; the groove the cylinder cut, many more. The
    // palettes (and the trackball's own shading) stay left of the part looked at.
    const Rect area = DrawingArea(shown);
    const Rect solid{canvas.x - 300, area.y, area.Right() - canvas.x + 300, area.h};
    Await("the rendered solid, shaded and grooved", [&](const Shot& s) {
        return Shades(s, solid) >= 12 &&
               s.Count(solid, [](uint32_t c) { return c != 0xFFFFFF && !Dark(c); }) > 4000;
    });
}

// A triple click in the block's length field selects its text, so that "2" typed there and
// Return make a block two inches long.
TEST_F(SolidsJourney, ATripleClickInAQuickBarFieldSelectsItsTextForWhatIsTyped) {
    Launch();
    const Shot start = AtRest();
    Choose(kWindow, kSolidsRow);
    const Shot shown = AtRest();
    const Rect strips = LowerStrips(start);
    const Rect palette = start.Changed(shown, {0, 22, X().Bounds().w, strips.y - 22});
    ASSERT_FALSE(palette.Empty()) << "the Solids palette did not open";
    solids = PaletteButtons(shown, palette);
    ASSERT_GT(solids.size(), static_cast<std::size_t>(kPrimitives));
    PickFromFlyOut(kPrimitives, kBlock);
    ASSERT_TRUE(Await("the block's six fields in the quick bar",
                      [&](const Shot& s) { return !QuickBarFields(s, strips, 6).empty(); }));
    const Rect length = QuickBarFields(Settled(), strips, 6)[3];
    const Shot before = AtRest();
    const Rect canvas = Canvas(before);
    for (int k = 0; k < 3; ++k)
        ClickAt(length.CentreX(), length.y);
    Type("2");
    Key("Return");
    Rest();
    // The block the typed sizes make: two inches (144 pixels) along x, one across.
    Shot made;
    ASSERT_TRUE(Await(
        "a block from the quick bar", [&](const Shot& s) { return !s.SameAs(before, canvas); },
        &made));
    made = Settled();
    const Rect block = before.Changed(made, canvas);
    EXPECT_NEAR(block.w, 144, 10) << "the block is " << block.Text();
    EXPECT_NEAR(block.h, 72, 10) << "the block is " << block.Text();
    if (HasFailure()) Keep("the typed block", made);
}

// With face snapping switched on in the Snap Filters palette, while the line tool waits for
// its first point the block's top face under the pointer is drawn in the selection colour; with
// the pointer off the block it takes its own again.
TEST_F(SolidsJourney, TheFaceUnderThePointerLightsWhileAToolWaitsForAPoint) {
    Launch();
    const Shot plain = AtRest();
    Choose(kWindow, kSnapFiltersRow);
    const Shot filters = AtRest();
    const Rect frame = plain.Changed(filters, {0, 22, X().Bounds().w, LowerStrips(plain).y - 22});
    ASSERT_GT(frame.w, 100) << "the Snap Filters palette did not open: " << frame.Text();
    // Its inside is 106 by 182, framed as wide on the sides as below; the Face box lies 122 to
    // 135 down it.
    const int border = std::max(0, (frame.w - 106) / 2);
    ClickAt(frame.x + border + 20, frame.Bottom() - border - 182 + 128);
    AtRest();
    // The palette out of the way again: the block comes where it stands.
    Choose(kWindow, kSnapFiltersRow);
    const Shot start = AtRest();
    Choose(kWindow, kSolidsRow);
    const Shot shown = AtRest();
    const Rect strips = LowerStrips(start);
    const Rect palette = start.Changed(shown, {0, 22, X().Bounds().w, strips.y - 22});
    ASSERT_FALSE(palette.Empty()) << "the Solids palette did not open";
    solids = PaletteButtons(shown, palette);
    ASSERT_GT(solids.size(), static_cast<std::size_t>(kPrimitives));
    PickFromFlyOut(kPrimitives, kBlock);
    ASSERT_TRUE(Await("the block's six fields in the quick bar",
                      [&](const Shot& s) { return !QuickBarFields(s, strips, 6).empty(); }));
    const Shot before = AtRest();
    const Rect canvas = Canvas(before);
    Key("Return");
    Rest();
    Shot made;
    ASSERT_TRUE(Await(
        "the block the bar makes", [&](const Shot& s) { return !s.SameAs(before, canvas); },
        &made));
    made = Settled();
    const Rect block = before.Changed(made, canvas);
    ASSERT_GT(block.w, 40) << block.Text();
    PickTool(kLineTool);
    const Shot off = AtRest();
    const auto red = [](uint32_t c) { return Red(c) > 200 && Green(c) < 60 && Blue(c) < 60; };
    const Rect around{block.x - 4, block.y - 4, block.w + 8, block.h + 8};
    const long redBefore = off.Count(around, red);
    MoveTo(block.CentreX() + 3, block.CentreY() + 2);
    Shot lit;
    EXPECT_TRUE(Await(
        "the face under the pointer in the selection colour",
        [&](const Shot& s) { return s.Count(around, red) > redBefore + 40; }, &lit));
    Rest();
    EXPECT_TRUE(Await("the face in its own colour again",
                      [&](const Shot& s) { return s.Count(around, red) <= redBefore; }));
}

} // namespace
