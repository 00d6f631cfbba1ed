// Drawing windows as a person meets them: two drawings named on the command line, laid side by
// side by Window > Tile, each show their own drawing at once (no Redraw), the window left after
// Ctrl+W too, and a ball shaded in the narrower window is round; the Window menu lists a drawing
// by the name it was saved under; the design explorer lists the layers of the drawing brought to
// the front from the Window menu; a drawing closed with everything in it selected leaves the
// program working: the other drawing shows, a drawing opens by its typed name, Ctrl+Q ends it.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Window menu rows (separators not counted): Quillmark Explorer, Tile, then the drawings.
constexpr int kExplorerRow = 11, kTileRow = 20, kFirstDrawingRow = 21;
// View > Render.
constexpr int kRenderRow = 28;
// File > Save As.

class WindowsJourney : public Journey {
protected:
    // The drawing windows' white insides, left to right, found along a row clear of the
    // drawings and the palettes.
    std::vector<Rect> WindowAreas(const Shot& s) const {
        std::vector<Rect> out;
        const int y = 200;
        for (auto [x0, x1] : s.Runs(y, 0xFFFFFF, 300)) {
            const int x = x1 - 30;
            int top = y, bottom = y;
            while (top > 20 && s.At(x, top - 1) == 0xFFFFFF)
                --top;
            while (bottom + 1 < s.Area().h && s.At(x, bottom + 1) == 0xFFFFFF)
                ++bottom;
            out.push_back({x0, top, x1 - x0, bottom - top + 1});
        }
        return out;
    }
    // The dark ink inside a window's area, the scroll bars and the trackball over the first
    // window's left part left out.
    static Rect Ink(const Shot& s, const Rect& area) {
        const int left = std::max(area.x, 240);
        return s.Bounds({left, area.y, area.Right() - 20 - left, area.h - 20}, Dark);
    }
    // Rests the pointer in the lower right of a window area and waits for the screen to settle.
    Shot RestIn(const Rect& area) {
        MoveTo(area.Right() - 60, area.Bottom() - 60);
        return Settled(std::chrono::milliseconds(800));
    }
};

TEST_F(WindowsJourney, TiledDrawingsShowTheirOwnDrawingsAtOnceAndAShadedBallStaysRound) {
    const std::string ball = std::string(QM_JOURNEY_DATA) + "/decalball.vq3";
    const std::string lines = std::string(QM_JOURNEY_DATA) + "/layers.vq3";
    Launch({ball, lines});
    AtRest();
    Choose(kWindow, kTileRow);
    // Two windows side by side, each with its own drawing: the ball in its square in the first,
    // the eight lines in the second.
    Shot tiled;
    std::vector<Rect> areas;
    const bool both = Await(
        "two tiled windows, each showing its drawing",
        [&](const Shot& s) {
            areas = WindowAreas(s);
            return areas.size() == 2 && s.Count(Ink(s, areas[0]), Dark) > 400 &&
                   s.Count(Ink(s, areas[1]), Dark) > 200;
        },
        &tiled);
    if (!both) return;
    tiled = RestIn(areas[1]);
    // The ball's square is drawn square in the narrower window.
    const Rect square = Ink(tiled, areas[0]);
    EXPECT_NEAR(square.w, square.h, 3) << "the ball's square is " << square.Text();
    Keep("tiled", tiled);

    // Ctrl+W closes the lines' window (the current one); the ball's window shows its drawing.
    Key("ctrl+w");
    Shot closed;
    ASSERT_TRUE(Await(
        "the lines' window closed and the ball's shown",
        [&](const Shot& s) {
            const std::vector<Rect> left = WindowAreas(s);
            return left.size() == 1 && s.Count(Ink(s, left[0]), Dark) > 400;
        },
        &closed));
    const Rect area = WindowAreas(closed)[0];
    RestIn(area);

    // Shaded, the ball is round in the narrow window: the pixels that differ from its square's
    // flat shade.
    Choose(kView, kRenderRow);
    Shot shaded;
    const Rect inside{square.x + 4, square.y + 4, square.w - 8, square.h - 8};
    ASSERT_TRUE(Await(
        "the shaded square", [&](const Shot& s) { return s.At(inside.x, inside.y) != 0xFFFFFF; },
        &shaded));
    shaded = RestIn(area);
    const uint32_t flat = shaded.At(inside.x + 2, inside.y + 2);
    const Rect disc = shaded.Bounds(inside, [flat](uint32_t c) {
        const int d = std::abs(Red(c) - Red(flat)) + std::abs(Green(c) - Green(flat)) +
                      std::abs(Blue(c) - Blue(flat));
        // The decal's green outline is no part of the ball's shading.
        return d > 24 && !(Green(c) > Red(c) + 40);
    });
    Keep("shaded", shaded);
    ASSERT_GT(disc.w, 40) << "no shaded ball: " << disc.Text();
    EXPECT_NEAR(double(disc.w) / disc.h, 1.0, 0.04) << "the ball is " << disc.Text();
}

// The explorer's Layers tab lists the layers of the drawing made current by File > New and by
// the Window menu at once; the Window menu names a drawing by the name it was just saved under.
TEST_F(WindowsJourney, TheExplorerAndTheWindowMenuFollowTheDrawingMadeCurrentAndItsName) {
    Launch({std::string(QM_JOURNEY_DATA) + "/layers.vq3"});
    const Shot before = AtRest();
    // Layout > Layers: the explorer on its Layers tab.
    Choose(kLayout, 3);
    const Shot shown = AtRest();
    const Rect palette = before.Changed(shown, {0, 22, X().Bounds().w, LowerStrips(before).y - 22});
    ASSERT_GT(palette.w, 200) << palette.Text();
    const uint32_t ground = shown.At(palette.x + 30, palette.CentreY());
    const Rect tree = shown.Bounds(palette.Inset(4), [ground](uint32_t c) { return c == ground; });
    ASSERT_GT(tree.w, 150) << tree.Text();
    // A row's label, black or the selection's dark ground, 70 pixels into the tree.
    auto label = [&](const Shot& s, int row) {
        const Rect r{tree.x + 70, tree.y + 5 + 22 * row, 60, 14};
        return s.Count(r, [](uint32_t c) { return Red(c) < 0x60 && Green(c) < 0x60; }) > 8;
    };
    // Construction, Dimension, Layer1 and A.
    ASSERT_TRUE(label(shown, 3)) << "layer A's row";

    Key("ctrl+n");
    Shot fresh;
    EXPECT_TRUE(Await(
        "the new drawing's three layers in the explorer",
        [&](const Shot& s) { return label(s, 2) && !label(s, 3); }, &fresh));
    AtRest();

    Choose(kWindow, kFirstDrawingRow);
    EXPECT_TRUE(Await("layer A's row again", [&](const Shot& s) { return label(s, 3); }));
    AtRest();

    // The new drawing saved as "plate": its row of the Window menu reads so.
    Choose(kWindow, kFirstDrawingRow + 1);
    AtRest();
    Menu menu = OpenMenu(kWindow);
    ASSERT_GT(menu.rows.size(), size_t(kFirstDrawingRow + 1));
    const Shot untitled = menu.shot.Crop(menu.rows[kFirstDrawingRow + 1]);
    CloseMenu(menu);
    ASSERT_TRUE(OpenSaveAs());
    Type("plate");
    Key("Return");
    ASSERT_TRUE(
        Await("the save dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    ASSERT_TRUE(Await("the drawing written as plate", [&](const Shot&) {
        for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
            if (e.path().stem() == "plate" && e.file_size() > 0) return true;
        return false;
    }));
    AtRest();
    menu = OpenMenu(kWindow);
    const Shot named = menu.shot.Crop(menu.rows[kFirstDrawingRow + 1]);
    CloseMenu(menu);
    if (named.Looks(untitled)) Fail("the Window menu still names the drawing as before", menu.shot);
}

TEST_F(WindowsJourney, ADrawingClosedWithEverythingSelectedLeavesTheProgramWorking) {
    const std::string lines = std::string(QM_JOURNEY_DATA) + "/layers.vq3";
    const std::string blocks = std::string(QM_JOURNEY_DATA) + "/inquiry.vq3";
    Launch({lines});
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);
    // The blocks' window shows far more ink than the eight lines' one.
    const int linesInk = start.Count(area.Inset(4), Dark);
    auto showsBlocks = [&](const Shot& s) { return s.Count(area.Inset(4), Dark) > linesInk + 300; };
    auto openByName = [&](const std::string& path) {
        Key("ctrl+o");
        ASSERT_TRUE(Await("the open dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
        Type(path);
        Key("Return");
        ASSERT_TRUE(
            Await("the open dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    };
    openByName(blocks);
    Shot shown;
    ASSERT_TRUE(Await("the blocks and the circle", showsBlocks, &shown));
    shown = AtRest();
    // A box dragged with the select tool round all of it: the blocks and the circle selected.
    const Rect drawing = DrawingArea(shown);
    const Rect ink = shown.Bounds(
        {drawing.x + 180, drawing.y + 10, drawing.w * 8 / 10 - 180, drawing.h * 85 / 100}, Dark);
    ASSERT_GT(ink.w, 100) << ink.Text();
    PickTool(kSelectTool);
    AtRest();
    X().Drag(ink.x - 20, ink.y - 20, ink.Right() + 20, ink.Bottom() + 20);
    Barrier();
    const Shot selected = AtRest();
    if (selected.Looks(shown)) Fail("the drag selected nothing", selected);

    // Ctrl+W: the lines' drawing comes back to the front, and the program goes on.
    Key("ctrl+w");
    Shot back;
    ASSERT_TRUE(Await(
        "the lines' drawing in front", [&](const Shot& s) { return !s.Looks(selected); }, &back));
    AtRest();
    ASSERT_TRUE(Running()) << "the program died after the close";
    openByName(blocks);
    ASSERT_TRUE(Await("the blocks again", showsBlocks));
    AtRest();
    ASSERT_TRUE(Running()) << "the program died after the open";
    Key("ctrl+q");
    EXPECT_EQ(WaitForExit(), 0) << "the program did not end cleanly on Ctrl+Q";
}

} // namespace
