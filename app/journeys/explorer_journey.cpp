// The design explorer as a person meets it: the Window menu opens the "Quillmark Explorer"
// palette on a drawing of layer A (five lines) and its sub-layer A-1 (three); the Layers tab
// shows the tree inside the palette, the expander opens A, A-1's visibility box hides its lines
// and A's work box makes A the work layer. The Symbols tab shows a symbol file's own drawing as
// its icon.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    // The palette from the Window menu, on its Symbols tab; empty, after a failure, when it
    // did not come.
    Rect ShowSymbolsTab(Shot& page) {
        const Shot before = AtRest();
        Choose(kWindow, 11);
        Shot shown = AtRest();
        const Rect palette = ChangedWindow(before, shown);
        if (palette.w < 200 || palette.h < 280) {
            Fail("no palette of the explorer's size appeared, changes in " + palette.Text(), shown);
            return {};
        }
        // A palette that an earlier journey's run left showing at start-up went at the first
        // choice: the second brings it back in the same place.
        if (TabLabels(shown, palette).size() != 3) {
            Choose(kWindow, 11);
            shown = AtRest();
        }
        const std::vector<std::pair<int, int>> tabs = TabLabels(shown, palette);
        if (tabs.size() != 3) {
            Fail("the palette shows no three tabs", shown);
            return {};
        }
        ClickAt((tabs[2].first + tabs[2].second) / 2, palette.y + 26);
        page = AtRest();
        return palette;
    }
    // A symbols folder of the journey's own with a sub-folder, so that the tree has rows; empty
    // without one.
    static std::filesystem::path SymbolsFolder() {
        const char* data = std::getenv("XDG_DATA_HOME");
        if (!data) return {};
        const std::filesystem::path symbols = std::filesystem::path(data) / "quillmark" / "Symbols";
        std::filesystem::create_directories(symbols / "Mech");
        return symbols;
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
    Choose(kWindow, 11);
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

// The Symbols tab shows each symbol file as its own drawing: the icon of a drawing of lines
// shows ink of its own, unlike the plain document picture of a copy of it cut short.
TEST_F(ExplorerJourney, TheSymbolsTabShowsASymbolFilesOwnDrawingAsItsIcon) {
    namespace fs = std::filesystem;
    const fs::path symbols = SymbolsFolder();
    if (symbols.empty()) GTEST_SKIP() << "no data folder of the journey's own";
    const fs::path drawing = fs::path(QM_JOURNEY_DATA) / "layers.vq3";
    fs::copy_file(drawing, symbols / "bracket.vq3", fs::copy_options::overwrite_existing);
    std::ifstream in(drawing, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(symbols / "broken.vq3", std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    Launch({std::string(QM_JOURNEY_DATA) + "/layers.vq3"});
    Shot page;
    const Rect palette = ShowSymbolsTab(page);
    if (palette.Empty()) return;
    Keep("the Symbols tab", page);
    // The folder tree's top row, "Symbols": its label's ink in the upper half.
    const Rect upper{palette.x + 8, palette.y + 45, palette.w - 16, palette.h / 2 - 50};
    const uint32_t ground = page.At(palette.x + 30, palette.y + 100);
    const Rect inside = page.Bounds(upper, [ground](uint32_t c) { return c == ground; });
    const Rect label = page.Bounds(inside.Inset(2), Dark);
    if (label.Empty()) {
        Fail("no folder row in the Symbols tab's tree", page);
        return;
    }
    // A click on it lists the symbols folder's files as icons below the splitter.
    ClickAt(label.Right() - 12, label.CentreY());
    const Rect lower{palette.x + 4, palette.CentreY(), palette.w - 8,
                     palette.Bottom() - 4 - palette.CentreY()};
    Shot icons;
    ASSERT_TRUE(Await(
        "the folder's icons", [&](const Shot& s) { return !s.SameAs(page, lower); }, &icons));
    icons = AtRest();
    Keep("the icons", icons);
    const Rect cells = icons.Changed(page, lower);
    ASSERT_GE(cells.w, 101 + 90) << "two icons side by side: " << cells.Text();
    const Rect first{cells.x, cells.y, 97, 97}, second{cells.x + 101, cells.y, 97, 97};
    int differ = 0;
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < 97; ++x)
            differ += Dark(icons.At(first.x + x, first.y + y)) !=
                      Dark(icons.At(second.x + x, second.y + y));
    EXPECT_GT(icons.Count(first.Inset(3), Dark), 30) << "the drawing's icon shows its ink";
    EXPECT_GT(differ, 60) << "the drawing's icon looks like the plain document's";
}

// The Symbols tab's splitter: its grip shows between the folder tree and the icons, and dragging
// the grip down moves the split with it, the gap between the panes following the pointer.
TEST_F(ExplorerJourney, TheSymbolsSplitterGripFollowsADragBetweenTreeAndIcons) {
    if (SymbolsFolder().empty()) GTEST_SKIP() << "no data folder of the journey's own";
    Launch({std::string(QM_JOURNEY_DATA) + "/layers.vq3"});
    Shot page;
    const Rect palette = ShowSymbolsTab(page);
    if (palette.Empty()) return;
    // The grip's grey, in a column down the palette's middle.
    const auto grip = [](uint32_t c) { return c == 0xA0A0A0; };
    const Rect column{palette.CentreX() - 16, palette.y + 40, 32, palette.h - 80};
    const Rect dot = page.Bounds(column, grip);
    if (dot.Empty() || dot.w > 5 || dot.h > 5) {
        Fail("no grip of 4 by 4 between the panes, grey at " + dot.Text(), page);
        return;
    }
    X().Drag(dot.CentreX(), dot.CentreY(), dot.CentreX(), dot.CentreY() + 60);
    Barrier();
    const Shot after = AtRest();
    Keep("the split dragged down", after);
    const Rect moved = after.Bounds(column, grip);
    if (moved.Empty()) {
        Fail("the grip went with the drag", after);
        return;
    }
    EXPECT_NEAR(moved.CentreY(), dot.CentreY() + 60, 3) << "grip at " << moved.Text();
    // Where the grip was, the tree's ground now reaches.
    EXPECT_EQ(after.At(dot.CentreX(), dot.CentreY()), page.At(palette.x + 30, palette.y + 100));
}

} // namespace
