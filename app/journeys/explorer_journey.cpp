// The design explorer as a person meets it: the Window menu opens the "Quillmark Explorer"
// palette on a drawing of layer A (five lines) and its sub-layer A-1 (three); the Layers tab
// shows the tree inside the palette, the expander opens A, A-1's visibility box hides its lines
// and A's work box makes A the work layer.
#include "app/journeys/journey.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The row pitch of the layer tree and its cells, from the tree's left edge.
constexpr int kRowPitch = 22;
constexpr int kWorkBox = 11;
constexpr int kVisibleBox = 34;
constexpr int kExpander = 57;
constexpr int kLabel = 70;

class ExplorerJourney : public Journey {
protected:
    // Where the screen changed between two pictures, below the menu bar and above the strips.
    Rect ChangedWindow(const Shot& before, const Shot& after) const {
        const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
        return before.Changed(after, area);
    }
    // The label clusters of the tab strip near the palette's top, left to right (the frame left
    // out).
    static std::vector<std::pair<int, int>> TabLabels(const Shot& shot, const Rect& palette) {
        std::vector<std::pair<int, int>> runs;
        int start = -1, last = -10;
        for (int x = palette.x + 8; x < palette.Right() - 8; ++x) {
            const bool ink = shot.Count({x, palette.y + 18, 1, 14}, Dark) > 0;
            if (!ink) continue;
            if (x - last > 8) {
                if (start >= 0) runs.emplace_back(start, last);
                start = x;
            }
            last = x;
        }
        if (start >= 0) runs.emplace_back(start, last);
        return runs;
    }
    // A row's band inside the tree.
    Rect Row(int row) const { return {tree.x, tree.y + 1 + kRowPitch * row, tree.w, kRowPitch}; }
    int RowY(int row) const { return tree.y + 12 + kRowPitch * row; }
    // Whether a row shows its label's ink.
    static bool LabelInk(const Shot& shot, const Rect& row) {
        // Black, blue (the dimension layers) or the selection's dark ground.
        return shot.Count({row.x + kLabel, row.y + 4, 60, row.h - 8},
                          [](uint32_t c) { return Red(c) < 0x60 && Green(c) < 0x60; }) > 8;
    }
    Rect tree;
};

TEST_F(ExplorerJourney, TheLayersTabShowsTheTreeInThePaletteAndItsBoxesAct) {
    Launch({std::string(QM_JOURNEY_DATA) + "/layers.vq3"});
    const Shot before = AtRest();
    // Window > Quillmark Explorer.
    Choose(kWindow, 10);
    const Shot shown = AtRest();
    const Rect palette = ChangedWindow(before, shown);
    if (palette.w < 200 || palette.h < 280) {
        Fail("no palette of the explorer's size appeared, changes in " + palette.Text(), shown);
        return;
    }
    const std::vector<std::pair<int, int>> tabs = TabLabels(shown, palette);
    if (tabs.size() != 3) {
        std::string all;
        for (const auto& t : tabs)
            all += " " + std::to_string(t.first - palette.x) + "-" +
                   std::to_string(t.second - palette.x);
        Fail("the palette " + palette.Text() + " shows " + std::to_string(tabs.size()) +
                 " tab labels, not 3:" + all,
             shown);
        return;
    }
    ClickAt((tabs[1].first + tabs[1].second) / 2, palette.y + 26);
    const Shot layers = AtRest();
    // The tree's ground is the colour at the middle of the page; its rows are inside it.
    const uint32_t ground = layers.At(palette.x + 30, palette.CentreY());
    tree = layers.Bounds(palette.Inset(4), [ground](uint32_t c) { return c == ground; });
    if (tree.w < 150 || tree.h < 150) {
        Fail("no tree area in the Layers tab: " + tree.Text(), layers);
        return;
    }
    // Four rows (Construction, Dimension, Layer1, A) inside the tree, none outside the palette.
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(LabelInk(layers, Row(row))) << "row " << row << " shows no label";
    EXPECT_FALSE(LabelInk(layers, Row(4))) << "A starts collapsed";
    const Rect changed = ChangedWindow(shown, layers);
    EXPECT_TRUE(changed.x >= palette.x && changed.y >= palette.y &&
                changed.Right() <= palette.Right() && changed.Bottom() <= palette.Bottom())
        << "the Layers tab changed the screen outside the palette: " << changed.Text();
    // A collapsed with "8+", as kept.
    EXPECT_TRUE(LooksLikeGolden(layers.Crop(palette), "explorer_layers.png"));

    // The expander opens A: A-1 shows below it.
    ClickAt(tree.x + kExpander, RowY(3));
    Shot opened;
    ASSERT_TRUE(Await(
        "A-1's row below A", [&](const Shot& s) { return LabelInk(s, Row(4)); }, &opened));
    opened = AtRest();

    // A-1's visibility box hides its three lines in the drawing (each about a hundred pixels
    // long) and repaints the box.
    // Right of the palette, beyond the reach of the box's tip.
    const Rect drawing{palette.Right() + 100, 60, X().Bounds().w - palette.Right() - 130,
                       LowerStrips(opened).y - 100};
    const int inkBefore = opened.Count(drawing, Dark);
    ClickAt(tree.x + kVisibleBox, RowY(4));
    Shot hidden;
    ASSERT_TRUE(Await(
        "A-1's lines to go",
        [&](const Shot& s) { return s.Count(drawing, Dark) <= inkBefore - 200; }, &hidden));
    hidden = AtRest();
    const Rect box{tree.x + kVisibleBox - 8, RowY(4) - 8, 16, 16};
    EXPECT_FALSE(opened.SameAs(hidden, box)) << "A-1's visibility box did not repaint";

    // A's work box makes A the work layer: A's label turns bold and Layer1's plain.
    ClickAt(tree.x + kWorkBox, RowY(3));
    const Shot work = AtRest();
    const Rect labelA{tree.x + kLabel - 6, Row(3).y + 2, 40, kRowPitch - 4};
    const Rect label1{tree.x + kLabel - 6, Row(2).y + 2, 60, kRowPitch - 4};
    EXPECT_GT(work.Count(labelA, Dark), hidden.Count(labelA, Dark)) << "A is not bold";
    EXPECT_LT(work.Count(label1, Dark), hidden.Count(label1, Dark)) << "Layer1 is still bold";

    // A rest over A's label brings up its tip beside the pointer; once the pointer has left the
    // palette for the drawing, the tip is gone.
    const int tipX = tree.x + kLabel + 12, tipY = RowY(3);
    MoveTo(tipX, tipY);
    MoveTo(tipX + 1, tipY);
    const Rect tipArea{tipX + 4, tipY + 12, 120, 30};
    Shot tipped;
    ASSERT_TRUE(Await(
        "A's tip beside the pointer", [&](const Shot& s) { return !s.SameAs(work, tipArea); },
        &tipped));
    Keep("A's tip", tipped);
    const Shot left = AtRest();
    EXPECT_TRUE(left.SameAs(work, tipArea)) << "the tip stayed after the pointer left";
    EXPECT_TRUE(left.SameAs(work, palette)) << "the palette changed after the pointer left";
    Keep("the explorer at the end", left);
}

// Layout > Layers opens the palette straight on its Layers tab from the menu, the pointer over
// the drawing: the rows paint inside the palette and nowhere else.
TEST_F(ExplorerJourney, LayoutLayersOpensThePaletteOnItsTreeWithNothingElsewhere) {
    Launch({std::string(QM_JOURNEY_DATA) + "/layers.vq3"});
    const Shot before = AtRest();
    Choose(kLayout, 3);
    const Shot shown = AtRest();
    const Rect palette = ChangedWindow(before, shown);
    if (palette.w < 200 || palette.w > 320 || palette.h < 280 || palette.h > 360) {
        Fail("the screen changed in " + palette.Text() + ", not in one palette", shown);
        return;
    }
    const uint32_t ground = shown.At(palette.x + 30, palette.CentreY());
    tree = shown.Bounds(palette.Inset(4), [ground](uint32_t c) { return c == ground; });
    ASSERT_GT(tree.w, 150) << tree.Text();
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(LabelInk(shown, Row(row))) << "row " << row << " shows no label";
}

} // namespace
