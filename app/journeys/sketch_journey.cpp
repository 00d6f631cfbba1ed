// Sketch mode as a person meets it: on a block, the constraint palette's Sketch Mode and a click
// on the block's top face enter sketch mode (the exit button at the drawing's lower right, the
// Solids palette stepped aside); lines drawn with the line tool stay; a click on the exit button
// leaves with the palette back; Ctrl+Z then takes the sketch's creation back before the block.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <vector>

namespace {

// Window menu rows (separators not counted): the Solids palette and the constraint palette.
constexpr int kSolidsRow = 3, kSketchRow = 15;
constexpr int kPrimitives = 0, kBlock = 2;
constexpr int kSketchModeButton = 0;

class SketchJourney : public Journey {
protected:
    // The palette a Window row opens: where the screen changed, between the menu bar and the
    // strips below the drawing.
    Rect OpenPalette(int row, Shot* shown) {
        const Shot before = AtRest();
        Choose(kWindow, row);
        *shown = AtRest();
        const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
        Rect where = before.Changed(*shown, area);
        // A palette left open by an earlier run is hidden by the row: the next choice shows it.
        if (!where.Empty() && before.Count(where, Dark) > shown->Count(where, Dark)) {
            const Shot hidden = *shown;
            Choose(kWindow, row);
            *shown = AtRest();
            where = hidden.Changed(*shown, area);
        }
        return where;
    }
    // The exit button's red cross within the drawing's lower right corner.
    static bool ExitButtonShown(const Shot& s, const Rect& area) {
        const Rect corner{area.Right() - 120, area.Bottom() - 120, 120, 120};
        return s.Count(corner, [](uint32_t c) {
            const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
            return std::abs(r - 200) < 16 && std::abs(g - 30) < 16 && std::abs(b - 30) < 16;
        }) > 20;
    }
};

TEST_F(SketchJourney, ABlocksTopFaceSketchedOnWithLinesThenLeftByTheExitButtonAndUndone) {
    Launch();
    Shot shown;
    const Rect solidsPalette = OpenPalette(kSolidsRow, &shown);
    ASSERT_FALSE(solidsPalette.Empty()) << "the Solids palette did not open";
    const std::vector<Rect> solids = PaletteButtons(shown, solidsPalette);
    ASSERT_GT(solids.size(), static_cast<std::size_t>(kPrimitives)) << solidsPalette.Text();

    // A block by two corners of its base and a height, seen from above.
    const Rect canvas = Canvas(shown), area = DrawingArea(shown);
    const int ax = canvas.x + 120, ay = canvas.y + 120, bx = ax + 216, by = ay + 144;
    PickFromFlyOut(solids, kPrimitives, kBlock);
    ClickAt(ax, ay);
    ClickAt(bx, by);
    X().MoveInSteps(bx, by, bx, by - 100);
    ClickAt(bx, by - 100);
    Rest();
    const Rect near{ax - 14, ay - 14, bx - ax + 29, by - ay + 29};
    ASSERT_TRUE(Await("the block's outline", [&](const Shot& s) {
        const Rect ink = s.Bounds(near, Dark);
        return ink.w > 150 && ink.h > 100;
    }));
    const Rect block = Settled().Bounds(near, Dark);

    // The constraint palette, its Sketch Mode button, then the block's top face.
    const Rect sketchPalette = OpenPalette(kSketchRow, &shown);
    ASSERT_FALSE(sketchPalette.Empty()) << "the constraint palette did not open";
    const std::vector<Rect> buttons = PaletteButtons(shown, sketchPalette);
    ASSERT_FALSE(buttons.empty()) << sketchPalette.Text();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_TRUE(HasIcon(shown, buttons[i])) << "button " << i << " has its picture";
    const Shot beforeTool = AtRest();
    ClickAt(buttons[kSketchModeButton].CentreX(), buttons[kSketchModeButton].CentreY());
    Rest();
    // The tool waits for the pick, its offset field in the quick bar, before the face is clicked.
    const Rect strips = LowerStrips(beforeTool);
    const Rect quickBar{strips.x, strips.y, strips.w / 3, strips.h / 2};
    ASSERT_TRUE(Await("the offset field in the quick bar",
                      [&](const Shot& s) { return !s.SameAs(beforeTool, quickBar); }));
    // Near its edge, where the click finds the block.
    ClickAt(block.x + 10, block.CentreY());
    Rest();
    Shot inSketch;
    ASSERT_TRUE(Await(
        "the exit button at the lower right",
        [&](const Shot& s) { return ExitButtonShown(s, area); }, &inSketch));
    Keep("entered", inSketch);
    // The palette grows by the constraint tools, each with its picture.
    const Rect column{sketchPalette.x, sketchPalette.y, sketchPalette.w,
                      area.Bottom() - sketchPalette.y};
    const std::vector<Rect> tools = PaletteButtons(inSketch, column);
    EXPECT_GT(tools.size(), buttons.size()) << column.Text();
    for (std::size_t i = 0; i < tools.size(); ++i)
        EXPECT_TRUE(HasIcon(inSketch, tools[i])) << "constraint tool " << i << " has its picture";
    EXPECT_TRUE(Await("the Solids palette stepped aside",
                      [&](const Shot& s) { return PaletteButtons(s, solidsPalette).empty(); }));

    // Two lines with the line tool, beside the block.
    const Segment first = DrawLine(block.Right() + 60, block.y + 10, 120, 0);
    const Segment second = DrawLine(first.x1, first.y1, 0, 80);
    (void)second;
    Keep("lines in sketch mode", Settled());

    // A click at (w - 50, h - 50) of the drawing leaves.
    ClickAt(area.Right() - 50, area.Bottom() - 50);
    Rest();
    EXPECT_TRUE(
        Await("the exit button gone", [&](const Shot& s) { return !ExitButtonShown(s, area); }));
    EXPECT_TRUE(Await("the Solids palette back", [&](const Shot& s) {
        return PaletteButtons(s, solidsPalette).size() == solids.size();
    }));
    const Shot left = Settled();
    Keep("after leaving", left);
    EXPECT_GT(InkAlong(left, first.x0 + 6, first.y0, first.x1 - 6, first.y1, 3), 0.9)
        << "the lines drawn while sketching stay";

    // Ctrl+Z takes back the sketch's creation, the last command before sketch mode: the block
    // still stands; a second Ctrl+Z takes the block.
    Key("ctrl+z");
    EXPECT_GT(AtRest().Count(block, Dark), 200) << "the block stays";
    Key("ctrl+z");
    Rest();
    EXPECT_TRUE(Await("the block undone", [&](const Shot& s) {
        return s.Count({block.x, block.y, block.w / 2, 3}, Dark) == 0;
    }));
}

} // namespace
