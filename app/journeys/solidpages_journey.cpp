// A block's size changed as a person does it: the block made from the Solids palette, a click on
// its edge with the select tool, Ctrl+I opens the Edit Object palette on the block's page, and a
// length typed there and applied makes the block on the screen as long as typed.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The Solids palette's family of primitives and its block tool.
constexpr int kPrimitives = 0, kBlock = 2;

class SolidPagesJourney : public Journey {};

TEST_F(SolidPagesJourney, ALengthTypedOnTheBlockPageMakesTheBlockThatLong) {
    Launch();
    const std::vector<Rect> fields = ChooseSolidsTool(kPrimitives, kBlock, 6);
    ASSERT_FALSE(fields.empty());
    const Rect length = fields[3];
    const Shot before = AtRest();
    const Rect canvas = Canvas(before);
    for (int k = 0; k < 3; ++k)
        ClickAt(length.CentreX(), length.y);
    Type("2");
    Key("Return");
    Rest();
    Shot made;
    ASSERT_TRUE(Await(
        "a block from the quick bar", [&](const Shot& s) { return !s.SameAs(before, canvas); },
        &made));
    made = Settled();
    const Rect block = before.Changed(made, canvas);
    if (std::abs(block.w - 144) > 10) {
        Fail("two inches along x: the block is " + block.Text(), made);
        return;
    }

    // Selected by a click on its left edge, then Window > Edit Object's key.
    PickTool(kSelectTool);
    ClickAt(block.x, block.CentreY());
    Rest();
    const Shot selected = AtRest();
    // The length is the block page's first field; then Apply.
    Rect where;
    const Rect client =
        ApplyOnEditPage(selected, "the block page in the palette", 100, 55, "3", &where);
    if (client.Empty()) return;
    const Shot applied = Settled();
    // Three inches along x now, from the corner it was drawn from: its right edge an inch (72
    // pixels) further right than it was, beside the palette.
    const int from = std::max(where.Right() + 2, block.x + block.w / 2);
    const Rect right{from, block.y - 4, canvas.Right() - from, block.h + 8};
    const Rect grown = applied.Bounds(right, Dark);
    if (grown.Empty() || std::abs(grown.Right() - (block.Right() + 72)) > 8) {
        Fail("the typed length did not make the block three inches long: its right part is " +
                 grown.Text() + ", it ended at " + std::to_string(block.Right()),
             applied);
        return;
    }
}

// An extrusion's distance changed as a person does it: the drawing opened, the extrusion picked
// by a click on its edge, Ctrl+I, a distance typed on the extrusion page and applied; the
// extrusion on the screen grows by the inch it was given.
TEST_F(SolidPagesJourney, ADistanceTypedOnTheExtrusionPageMakesTheExtrusionThatLong) {
    const std::string file = Scratch().File("extrusion.vq3");
    std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/extrusion.vq3", file);
    Launch({file});
    const Shot start = AtRest();
    const Rect canvas = DrawingArea(start);
    // Clear of the trackball at the left and the grid's mark at the bottom right.
    const Rect middle{canvas.x + 200, canvas.y + 20, canvas.w - 400, canvas.h - 150};
    const Rect solid = start.Bounds(middle, Dark);
    ASSERT_GT(solid.w, 100) << "the two inch square: " << solid.Text();
    ASSERT_NEAR(solid.w, solid.h, 4) << "the two inch square: " << solid.Text();
    const int inch = solid.w / 2;
    // Its right edge: the profile lies on the left one.
    PickTool(kSelectTool);
    ClickAt(solid.Right() - 1, solid.CentreY());
    Rest();
    const Shot selected = AtRest();
    const Rect client = OpenEditObject(selected);
    if (client.Empty()) return;
    const Rect page{client.x + 4, client.y + 40, client.w - 8, 100};
    if (!Await("the extrusion page in the palette",
               [&](const Shot& s) { return s.Count(page, Dark) > 100; }))
        return;
    // The distance is the extrusion page's first field; then Apply.
    ClickAt(client.x + 150, client.y + 52);
    for (int i = 0; i < 16; ++i)
        Key("BackSpace");
    Type("3");
    ClickAt(client.x + 66, client.y + 283);
    Rest();
    const Shot applied = Settled();
    // Three inches along x now: its top edge, above the palette, an inch longer.
    const Rect top{solid.x - 4, solid.y - 2, middle.Right() - solid.x + 4, 5};
    const Rect before = start.Bounds(top, Dark), grown = applied.Bounds(top, Dark);
    if (grown.Empty() || std::abs(grown.w - (before.w + inch)) > 8) {
        Fail("the typed distance did not make the extrusion three inches long: its top edge is " +
                 grown.Text() + ", it was " + before.Text(),
             applied);
        return;
    }
}

} // namespace
