// A face of a block picked as a person picks it: the block seen isometrically, a click of the
// select tool's faces-and-edges form on its top face meets the top and the bottom face, the pick
// list offers both, and its first row lights the top face alone: its edges drawn heavier, the
// block's lower edges as they were.
#include "app/journeys/journey.h"

#include <string>
#include <vector>

namespace {

// The Window menu's Solids row, the Solids palette's family of primitives and its block tool.
constexpr int kSolidsRow = 3;
constexpr int kPrimitives = 0, kBlock = 2;
// The select tool's fly-out form that picks faces and edges; View > Isometric.
constexpr int kDeepSelect = 2, kIsometricRow = 7;

class FaceSelectJourney : public Journey {};

TEST_F(FaceSelectJourney, TheFaceChosenFromThePickListAloneIsLit) {
    Launch();
    ASSERT_FALSE(ChooseSolidsTool(kPrimitives, kBlock, 6).empty());
    Key("Return");
    Rest();
    // The Solids palette out of the way, then the block seen from the corner.
    Choose(kWindow, kSolidsRow);
    const Shot flat = AtRest();
    Choose(kView, kIsometricRow);
    Rest();
    Shot iso;
    const Rect canvas = Canvas(flat);
    ASSERT_TRUE(Await(
        "the block seen isometrically", [&](const Shot& s) { return !s.SameAs(flat, canvas); },
        &iso));
    iso = Settled();
    // Clear of the trackball at the left and the grid's mark at the bottom right.
    const Rect middle{canvas.x + 200, canvas.y + 20, canvas.w - 400, canvas.h - 150};
    const Rect block = iso.Bounds(middle, Dark);
    ASSERT_GT(block.w, 60) << block.Text();
    ASSERT_GT(block.h, 60) << block.Text();

    PickFromFlyOut(ToolButtons(iso), kSelectTool, kDeepSelect);
    const Shot bare = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(bare).y - 22};
    // The top face's middle: a quarter of the way down the outline, where only the top and the
    // bottom face lie under the pointer.
    const int px = block.CentreX(), py = block.y + block.h / 4;
    ClickAt(px, py);
    Rect list;
    Shot listed;
    if (!Await(
            "the pick list of the two faces",
            [&](const Shot& s) {
                list = bare.Changed(s, {px + 12, py - 30, area.Right() - px - 12, 120});
                return list.w > 150 && list.h >= 30;
            },
            &listed))
        return;
    // Its first row, the face nearest the eye: the first line of text below the title strip,
    // which lies between the first two rules across the list.
    int rules = 0, text = -1;
    for (int y = list.y; y < list.Bottom() && text < 0; ++y) {
        const int n = listed.Count({list.x + 8, y, 100, 1}, Dark);
        if (n >= 90)
            ++rules;
        else if (rules >= 2 && n > 4)
            text = y;
    }
    if (text < 0) {
        Fail("no row of text in the pick list " + list.Text(), listed);
        return;
    }
    ClickAt(list.x + 40, text + 4);
    Rest();
    // The top face's edges run round the upper part of the outline; the lowest corner of the
    // outline is the bottom face's and the near upright edge's. Lit edges are drawn heavier.
    const Rect upper{block.x - 2, block.y - 2, block.w + 4, block.h / 3};
    const Rect lower{block.x + block.w / 4, block.Bottom() - block.h / 5, block.w / 2,
                     block.h / 5 + 3};
    const int upperBefore = iso.Count(upper, Dark), lowerBefore = iso.Count(lower, Dark);
    Shot lit;
    if (!Await(
            "the top face's edges lit",
            [&](const Shot& s) { return s.Count(upper, Dark) > upperBefore * 3 / 2; }, &lit))
        return;
    lit = Settled();
    if (lit.Count(lower, Dark) > lowerBefore * 5 / 4 + 4)
        Fail("the block's lower edges are lit too, as if the whole block were picked: " +
                 std::to_string(lit.Count(lower, Dark)) + " dark pixels in " + lower.Text() + ", " +
                 std::to_string(lowerBefore) + " before",
             lit);
}

} // namespace
