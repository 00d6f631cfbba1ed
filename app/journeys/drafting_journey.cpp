// The drafting tools as a person meets them: a fillet undone gives back the dimension on its
// line, a polygon picked by a click is hatched, a fillet takes the sides of a hatched square, an
// angle's dimension reads in the dimension font as it should, the Move tool's mode buttons show
// their pictures, Rotate by three points asks for each point in turn, and a click on a selected
// rectangle leaves it where it is.
#include "app/journeys/journey.h"
#include "platform/system/sys_screenshot.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The ink of a shot against golden/<name>, a pixel of play either way, as text rendered a
// fraction of a pixel elsewhere lands: at most a few inked pixels of either have no ink of the
// other within a pixel. With QM_UPDATE_GOLDEN set the picture is written instead.
::testing::AssertionResult InkLikeGolden(const Shot& shot, const std::string& name) {
    const std::string golden = std::string(QM_JOURNEY_GOLDEN) + "/" + name;
    if (std::getenv("QM_UPDATE_GOLDEN"))
        return shot.WritePNG(golden) ? ::testing::AssertionSuccess()
                                     : ::testing::AssertionFailure() << "cannot write " << golden;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!SYS_ReadPNG(golden.c_str(), &pixels, &w, &h))
        return ::testing::AssertionFailure() << "no golden picture " << golden;
    const Rect& a = shot.Area();
    if (w != a.w || h != a.h) return ::testing::AssertionFailure() << "sizes differ";
    auto goldenInk = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && Dark(pixels[size_t(y) * size_t(w) + x]);
    };
    auto shotInk = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && Dark(shot.At(a.x + x, a.y + y));
    };
    auto near = [](auto&& ink, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (ink(x + dx, y + dy)) return true;
        return false;
    };
    int lost = 0, extra = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            lost += goldenInk(x, y) && !near(shotInk, x, y);
            extra += shotInk(x, y) && !near(goldenInk, x, y);
        }
    if (lost > 4 || extra > 4)
        return ::testing::AssertionFailure()
               << lost << " inked pixels of " << golden << " are missing, " << extra << " more";
    return ::testing::AssertionSuccess();
}

class DraftingJourney : public Journey {
protected:
    // Pen: Styles, Color, Weight, Pattern, Arrowheads, three arrow items, Fill Pattern, Fill
    // Colors, Cross Hatch..., Hatch Selection.
    static constexpr int kHatchSelectionRow = 11;
    static constexpr int kPolygonTool = 5, kDimensionTool = 8, kCornerTool = 9;
    static constexpr int kTransformTool = 12;
    // The dimension palette's angle dimension.
    static constexpr int kAngleDimension = 9;
    // The prompt strip under the menu bar, where a tool shows its mode buttons and prompt.
    static Rect PromptStrip() { return {0, 22, 1600, 38}; }
    // The dark bevel of the prompt strip's mode buttons.
    static constexpr uint32_t kModeBevel = 0x5A5A6E;
    // The bottom right of the canvas, clear of everything a journey draws.
    void ClickAway(const Rect& canvas) { ClickAt(canvas.Right() - 30, canvas.Bottom() - 120); }
};

TEST_F(DraftingJourney, UndoingAFilletGivesBackTheDimensionOnItsLine) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 100, y0 = canvas.y + 60, side = 240;
    // Up the left and along the bottom, meeting at the corner (x0, y).
    const Segment up = DrawLine(x0, y0, 0, side);
    const int y = up.y1;
    DrawLine(up.x1, y, side, 0);
    // The smart dimension of the bottom line, placed below it.
    PickTool(kDimensionTool);
    Rest();
    ClickAt(x0 + 150, y);
    Rest();
    MoveTo(x0 + 120, y + 40);
    Rest();
    ClickAt(x0 + 121, y + 46);
    Rest();
    const Rect below{x0 - 10, y + 12, side + 20, 70};
    ASSERT_TRUE(Await("the dimension below the line", [&](const Shot& s) {
        return !Blank(s, {below.x + 30, below.y + 20, below.w - 60, below.h - 20});
    }));
    // Nothing selected, so that the screen shows the bare drawing.
    PickTool(kSelectTool);
    ClickAway(canvas);
    const Shot dimensioned = AtRest();
    Keep("dimensioned", dimensioned);
    PickTool(kCornerTool);
    Rest();
    ClickAt(x0 + 200, y);
    ClickAt(x0, y - 180);
    Rest();
    ASSERT_TRUE(Await("the corner rounded", [&](const Shot& s) {
        return Blank(s, {x0 - 1, y - 1, 3, 3});
    }));
    // The dimension measures the shortened line at once: its text changes with it.
    const Rect text{below.x + 30, below.y + 20, below.w - 60, below.h - 20};
    EXPECT_TRUE(Await("the dimension of the shortened line",
                      [&](const Shot& s) { return !s.SameAs(dimensioned, text); }));
    Key("ctrl+z");
    PickTool(kSelectTool);
    ClickAway(canvas);
    Rest();
    Shot undone;
    const bool back = Await(
        "the dimension as it was before the fillet",
        [&](const Shot& s) { return s.SameAs(dimensioned, below); }, &undone);
    EXPECT_TRUE(back) << "changes below the line at " << dimensioned.Changed(undone, below).Text();
    ExpectRedrawChangesNothing("undoing the fillet");
}

TEST_F(DraftingJourney, APolygonPickedByAClickIsHatched) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    PickTool(kPolygonTool);
    Rest();
    // The separate-lines box right of the four mode buttons: off, the rectangle is a polygon.
    const Shot modes = Settled();
    const Rect box = modes.Bounds({128, 26, 30, 30}, Dark);
    ASSERT_FALSE(box.Empty()) << "the separate-lines box";
    const int crossed = modes.Count(box.Inset(2), Dark);
    ClickAt(box.CentreX(), box.CentreY());
    ASSERT_TRUE(Await("the box unchecked",
                      [&](const Shot& s) { return s.Count(box.Inset(2), Dark) < crossed / 2; }));
    const int cx = canvas.x + 200, cy = canvas.y + 160;
    ClickAt(cx, cy);
    ClickAt(cx + 80, cy + 80);
    Rest();
    PickTool(kSelectTool);
    ClickAway(canvas);
    const Shot drawn = AtRest();
    const Rect r = drawn.Bounds({cx - 100, cy - 100, 200, 200}, Dark);
    ASSERT_GT(r.w, 60) << r.Text();
    // A click on its top side selects it; the menu item hatches it.
    ClickAt(r.CentreX(), r.y);
    Rest();
    Choose(kPen, kHatchSelectionRow);
    Rest();
    const Rect inside = r.Inset(12);
    EXPECT_TRUE(Await("hatch lines inside the rectangle", [&](const Shot& s) {
        return s.Count(inside, Dark) > inside.w * inside.h / 40;
    }));
    EXPECT_TRUE(ModalBox(Settled()).Empty()) << "no message instead of the hatch";
}

TEST_F(DraftingJourney, FilletTakesTheSidesOfAHatchedSquare) {
    Launch();
    const HatchedSquare square = DrawHatchedSquare();
    const int x0 = square.x0, y0 = square.y0, side = square.side;
    const Rect band = square.inside;
    ASSERT_TRUE(
        Await("hatch lines inside the square", [&](const Shot& s) { return square.Hatched(s); }));
    // The corner the fillet cuts off, beyond its arc (half an inch, 36 pixels): hatched now.
    const Rect corner{x0 + 2, y0 + side - 9, 7, 7};
    ASSERT_GT(Settled().Count(corner, Dark), 0) << "the hatch reaches into the corner";
    PickTool(kCornerTool);
    Rest();
    ClickAt(x0 + side / 2, y0 + side);
    ClickAt(x0, y0 + side / 2);
    Rest();
    EXPECT_TRUE(Await("the corner rounded", [&](const Shot& s) {
        return Blank(s, {x0 - 1, y0 + side - 1, 3, 3});
    }));
    // The hatch follows the arc: no line runs on to the old corner, also after undo and redo.
    const auto followed = [&](const Shot& s) {
        return Blank(s, corner) && s.Count(band, Dark) > band.w * band.h / 40;
    };
    EXPECT_TRUE(Await("the hatch inside the rounded corner", followed));
    Key("ctrl+z");
    EXPECT_TRUE(Await("the hatch back in the corner",
                      [&](const Shot& s) { return s.Count(corner, Dark) > 0; }));
    Key("ctrl+y");
    EXPECT_TRUE(Await("the hatch inside the rounded corner again", followed));
}

TEST_F(DraftingJourney, AnAnglesDimensionReadsInTheDimensionFont) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 100, y0 = canvas.y + 100;
    // About 130 over 240, snapped to the grid: an angle of 28.8 degrees, whose text has 8s and
    // the degree sign.
    DrawLine(x0, y0, 240, 0);
    DrawLine(x0, y0, 240, 132);
    const Rect around{x0 + 60, y0 - 40, 260, 190};
    const int lines = Settled().Count(around, Dark);
    PickFromFlyOut(ToolButtons(X().Grab()), kDimensionTool, kAngleDimension);
    ClickAt(x0 + 200, y0);
    ClickAt(x0 + 201, y0 + 110);
    Rest();
    ASSERT_TRUE(Await("the angle's dimension",
                      [&](const Shot& s) { return s.Count(around, Dark) > lines + 150; }));
    PickTool(kSelectTool);
    ClickAway(canvas);
    const Shot shown = AtRest();
    // The text alone.
    const Rect text{around.x + 96, around.y + 76, 88, 32};
    EXPECT_TRUE(InkLikeGolden(shown.Crop(text), "angle_dimension_font.png"));
}

TEST_F(DraftingJourney, TheMoveToolsModeButtonsShowTheirPictures) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 100, canvas.y + 100, 200, 40);
    PickTool(kSelectTool);
    ClickAt(canvas.x + 200, canvas.y + 120);
    Rest();
    PickTool(kTransformTool);
    Rest();
    const Shot bar = Settled();
    // The two copy-type buttons stand side by side at the strip's left, their bevels shared.
    const Rect pair = bar.Bounds({0, 24, 120, 36}, [](uint32_t c) { return c == kModeBevel; });
    ASSERT_GT(pair.w, 50) << pair.Text();
    const int half = pair.w / 2;
    for (const Rect& b :
         {Rect{pair.x, pair.y, half, pair.h}, Rect{pair.x + half, pair.y, half, pair.h}})
        EXPECT_TRUE(HasIcon(bar, b)) << "a blank mode button at " << b.Text();
    const Rect tool = ToolButtons(bar)[kTransformTool];
    EXPECT_TRUE(HasIcon(bar, tool)) << "the pressed transform button keeps its picture";
}

TEST_F(DraftingJourney, RotateByThreePointsAsksForEachPointInTurn) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 100, canvas.y + 100, 200, 40);
    PickTool(kSelectTool);
    ClickAt(canvas.x + 200, canvas.y + 120);
    Rest();
    // The transform family's second tool, Rotate, in its three-point mode (the default).
    PickFromFlyOut(ToolButtons(X().Grab()), kTransformTool, 1);
    const Rect prompt{150, 24, 600, 30};
    Shot last = Settled();
    for (int click = 0; click < 2; ++click) {
        ClickAt(canvas.x + 300 + 60 * click, canvas.y + 300);
        Rest();
        EXPECT_TRUE(Await(
            "the prompt of the next point", [&](const Shot& s) { return !s.SameAs(last, prompt); },
            &last))
            << "after click " << click + 1;
    }
}

TEST_F(DraftingJourney, AClickOnASelectedRectangleLeavesItWhereItIs) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 120, y0 = canvas.y + 100;
    // The rectangle tool leaves its four lines selected.
    PickTool(kPolygonTool);
    ClickAt(x0, y0);
    ClickAt(x0 + 160, y0 + 160);
    Rest();
    PickTool(kSelectTool);
    const Shot before = AtRest();
    const Rect area{canvas.x, canvas.y, canvas.w - 200, canvas.h - 200};
    const Rect drawn = before.Bounds(area, Dark);
    ASSERT_GT(drawn.w, 100) << drawn.Text();
    // Its top side's middle, where the press snaps to the side's midpoint.
    ClickAt(drawn.CentreX(), drawn.y);
    const Shot after = AtRest();
    EXPECT_EQ(after.Bounds(area, Dark).Text(), drawn.Text()) << "the click moved it";
}

} // namespace
