// Sketch mode as a person meets it: on a block, the constraint palette's Sketch Mode and a click
// on the block's top face enter sketch mode (the exit button at the drawing's lower right, the
// Solids palette stepped aside); lines drawn with the line tool stay; a click on the exit button
// leaves with the palette back; Ctrl+Z then takes the sketch's creation back before the block. A
// rectangle sketched on the work plane, held by Auto and dimensioned, follows its dimension's
// typed and animated values, keeps its width while a corner is dragged, and the dimension's
// variable shows in Window > Equations.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Window menu rows (separators not counted): the Solids palette and the constraint palette.
constexpr int kSolidsRow = 3, kSketchRow = 15, kEquationsRow = 16;
constexpr int kPolygonTool = 5, kDimensionTool = 8;
constexpr int kAnimateButton = 1, kAutoButton = 2, kLastButton = 14;
constexpr int kPrimitives = 0, kBlock = 2;
constexpr int kSketchModeButton = 0;

class SketchJourney : public Journey {
protected:
    // What the sketched and dimensioned rectangle left on the screen.
    struct Dimensioned {
        Rect equations, animateButton, rect, around;
        Shot noVariables;
        int width = 0, bottom = 0;
        // The width of the rectangle as its top side shows it, `up` pixels above where it was.
        int TopRun(const Shot& s, int up = 0) const {
            return LongestLevelRun(s, {around.x, rect.y - 2 - up, around.w, 5});
        }
    };
    // The equations palette of a drawing without variables opened and hidden again; sketch mode
    // on the work plane; the rectangle tool's rectangle made 4 wide in its quick bar (at the
    // origin), Auto over it, and the smart dimension of its bottom placed below it.
    void DimensionedRectangle(Dimensioned* d) {
        Launch();
        Shot shown;
        // The equations palette of a drawing without variables, then hidden again.
        d->equations = OpenPalette(kEquationsRow, &shown);
        ASSERT_FALSE(d->equations.Empty()) << "the equations palette did not open";
        d->noVariables = shown;
        Choose(kWindow, kEquationsRow);
        Rest();

        // Sketch mode on the work plane: Sketch Mode, then a click where nothing is.
        const Rect sketchPalette = OpenPalette(kSketchRow, &shown);
        ASSERT_FALSE(sketchPalette.Empty()) << "the constraint palette did not open";
        const std::vector<Rect> buttons = PaletteButtons(shown, sketchPalette);
        ASSERT_FALSE(buttons.empty());
        const Rect canvas = Canvas(shown), area = DrawingArea(shown);
        ClickAt(buttons[kSketchModeButton].CentreX(), buttons[kSketchModeButton].CentreY());
        Rest();
        Settled();
        ClickAt(canvas.x + 200, canvas.y + 60);
        Rest();
        Shot inSketch;
        ASSERT_TRUE(Await(
            "the exit button at the lower right",
            [&](const Shot& s) { return ExitButtonShown(s, area); }, &inSketch));
        const Rect column{sketchPalette.x, sketchPalette.y, sketchPalette.w,
                          area.Bottom() - sketchPalette.y};
        const std::vector<Rect> tools = PaletteButtons(inSketch, column);
        ASSERT_GT(tools.size(), std::size_t(kAutoButton + 2));
        // The palette's items stand one pitch apart, the last (Offset) at the bottom: the chosen
        // Sketch Mode item shows pressed, without the bevel the others have.
        const int pitch = tools[tools.size() - 1].y - tools[tools.size() - 2].y;
        const auto item = [&](int k) {
            Rect r = tools.back();
            r.y -= (kLastButton - k) * pitch;
            return r;
        };
        const Rect autoButton = item(kAutoButton);
        d->animateButton = item(kAnimateButton);

        // The rectangle: two clicks, then 4 wide in its quick bar (which puts it at the origin, in
        // the middle of the window).
        PickTool(kPolygonTool);
        const int x0 = canvas.x + 160, y0 = canvas.y + 140;
        ClickAt(x0, y0);
        ClickAt(x0 + 200, y0 + 100);
        Rest();
        const Rect strips = LowerStrips(AtRest());
        std::vector<Rect> fields;
        ASSERT_TRUE(Await("the rectangle's five fields", [&](const Shot& s) {
            fields = QuickBarFields(s, strips, 5);
            return fields.size() >= 5;
        }));
        Retype(fields[3].CentreX(), fields[3].CentreY(), "4");
        Key("Return");
        Rest();
        // Right of the origin, up from it, clear of the exit button's corner.
        const Rect middle{area.CentreX() - 60, area.y + 40, 560, area.CentreY() - area.y};
        Rect& rect = d->rect;
        ASSERT_TRUE(Await("the rectangle 4 wide at the origin", [&](const Shot& s) {
            rect = s.Bounds(middle, Dark);
            return rect.w > 100 && rect.h > 40 && rect.w < middle.w - 20;
        }));
        Settled();
        rect = AtRest().Bounds(middle, Dark);
        d->width = rect.w;
        d->around = {middle.x - 200, middle.y, middle.w + 400, middle.h};
        Keep("rectangle", Settled());

        // Auto over the rectangle: its corners and sides are held.
        ClickAt(autoButton.CentreX(), autoButton.CentreY());
        Rest();
        X().Drag(rect.x - 20, rect.y - 20, rect.Right() + 20, rect.Bottom() + 20);
        Rest();
        Keep("constrained", Settled());

        // The smart dimension of the bottom, placed below it.
        PickTool(kDimensionTool);
        Rest();
        const int bottom = d->bottom = rect.Bottom() - 1;
        ClickAt(rect.x + rect.w / 3, bottom);
        Rest();
        MoveTo(rect.x + rect.w / 2, bottom + 24);
        Rest();
        MoveTo(rect.x + rect.w / 2 + 1, bottom + 30);
        Rest();
        ClickAt(rect.x + rect.w / 2 + 1, bottom + 30);
        Rest();
        const Rect below{rect.x, bottom + 6, rect.w, 40};
        ASSERT_TRUE(Await("the dimension below the rectangle",
                          [&](const Shot& s) { return s.Count(below, Dark) > 20; }));
        Keep("dimensioned", Settled());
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

// A rectangle sketched, constrained and dimensioned: the rectangle tool's rectangle made 4 by 2
// in its quick bar, Auto over it, the smart dimension of its bottom, 5 typed into the quick bar:
// the rectangle is 5 wide; 4.5 typed on the dimension's Edit Object page: 4.5 wide. Animate plays
// the dimension from 4 to 6 (its settings as a person left them) and puts the 4.5 back at the
// end. Window > Equations lists the dimension's variable.
TEST_F(SketchJourney, ARectanglesDimensionTypedAndAnimatedReshapesItAndIsListedAsAVariable) {
    if (const char* data = std::getenv("XDG_DATA_HOME")) {
        const std::string folder = std::string(data) + "/quillmark/Environ";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/vq3Dialogs.ini", std::ios::app)
            << "[DcmVcr]\nStartVal=4.0\nEndVal=6.0\nSteps=20\nDelay=0.25\nLoop=F\nRebound=F\n";
    } else {
        GTEST_SKIP() << "no data folder of the journey's own";
    }
    Dimensioned d;
    DimensionedRectangle(&d);
    if (HasFatalFailure()) return;
    const Rect &rect = d.rect, &equations = d.equations, &animateButton = d.animateButton;
    const Shot& noVariables = d.noVariables;
    const int width = d.width, bottom = d.bottom;
    const auto topRun = [&](const Shot& s) { return d.TopRun(s); };

    // 5 typed into the quick bar: the rectangle is a quarter wider.
    Type("5");
    Key("Return");
    Rest();
    const int typed = width * 5 / 4;
    Shot five;
    ASSERT_TRUE(Await(
        "the rectangle 5 wide", [&](const Shot& s) { return std::abs(topRun(s) - typed) <= 3; },
        &five))
        << "the top side is " << topRun(five) << " pixels, wanted " << typed;
    // The dimension is drawn again after its rectangle: the screen once it has settled.
    five = Settled();
    Keep("typed 5", five);

    // Edit Object: the dimension picked with the select tool, 4.5 typed on its page and applied.
    PickTool(kSelectTool);
    int dimX = 0, dimY = 0;
    ASSERT_TRUE(DarkNear(five, rect.x + rect.w / 2 - 40, bottom + 34, 12, &dimX, &dimY))
        << "no dimension line below the rectangle";
    ClickAt(dimX, dimY);
    Rest();
    const Rect page =
        ApplyOnEditPage(AtRest(), "the dimension page in the palette", 100, 44, "4.5");
    ASSERT_FALSE(page.Empty());
    Key("ctrl+i");
    Rest();
    const int edited = width * 9 / 8;
    Shot applied;
    ASSERT_TRUE(Await(
        "the rectangle 4.5 wide", [&](const Shot& s) { return std::abs(topRun(s) - edited) <= 3; },
        &applied))
        << "the top side is " << topRun(applied) << " pixels, wanted " << edited;
    Keep("edited 4.5", applied);

    // Animate: the option, then the dimension; frames wider than 5 come, then the 5 again.
    ClickAt(animateButton.CentreX(), animateButton.CentreY());
    Rest();
    Settled();
    const Shot beforePick = AtRest();
    ASSERT_TRUE(DarkNear(beforePick, rect.x + rect.w / 2 - 40, bottom + 34, 12, &dimX, &dimY))
        << "no dimension line below the rectangle";
    ClickAt(dimX, dimY);
    Shot wide;
    EXPECT_TRUE(Await(
        "a frame wider than 5", [&](const Shot& s) { return topRun(s) > typed + width / 8; },
        &wide));
    Keep("a frame", wide);
    Rest();
    EXPECT_TRUE(Await("the 4.5 again after the last frame",
                      [&](const Shot& s) { return std::abs(topRun(s) - edited) <= 3; }));
    Key("Escape");
    Rest();

    // The equations palette lists the dimension's variable.
    Choose(kWindow, kEquationsRow);
    Rest();
    const Shot listed = Settled();
    EXPECT_FALSE(listed.SameAs(noVariables, equations)) << "the palette shows what it showed";
    Keep("equations", listed);
}

// The same dimensioned rectangle: its right side picked with the select tool and its top right
// corner dragged half an inch (an eighth of its width) up and to the right. The corner goes up,
// but the dimension holds the width: the top side, now higher, is as long as before, and the
// dimension below follows the rectangle over.
TEST_F(SketchJourney, ADraggedCornerOfADimensionedRectangleKeepsItsWidth) {
    Dimensioned d;
    DimensionedRectangle(&d);
    if (HasFatalFailure()) return;
    const Rect& rect = d.rect;
    const int step = d.width / 8;
    PickTool(kSelectTool);
    ClickAt(rect.Right() - 1, rect.y + rect.h / 2);
    Rest();
    const Shot picked = Settled();
    Keep("side picked", picked);
    // The dimension's right end, where its arrow meets the right witness line.
    const Rect dimensionRow{d.around.x, d.bottom + 20, d.around.w, 20};
    const Rect dimensionWas = picked.Bounds(dimensionRow, Dark);
    // The top side as the picked side's end handles leave it.
    const int topWas = d.TopRun(picked);
    X().Drag(rect.Right() - 1, rect.y, rect.Right() - 1 + step, rect.y - step);
    Rest();
    Shot dragged;
    ASSERT_TRUE(Await(
        "the top side higher", [&](const Shot& s) { return d.TopRun(s, step) > 20; }, &dragged))
        << "the top side an eighth of the width up is " << d.TopRun(dragged, step)
        << " pixels long";
    dragged = Settled();
    Keep("dragged", dragged);
    EXPECT_NEAR(d.TopRun(dragged, step), topWas, 3) << "the width held by its dimension";
    EXPECT_LT(d.TopRun(dragged), topWas / 4) << "nothing left where the top was";
    const Rect dimensionNow = dragged.Bounds(dimensionRow, Dark);
    EXPECT_NEAR(dimensionNow.x, dimensionWas.x + step, 3) << "the dimension follows";
    EXPECT_NEAR(dimensionNow.Right(), dimensionWas.Right() + step, 3);
}

// The same dimensioned rectangle: the dimension's right-click menu ends with Driving Dimension,
// checked; chosen, the dimension only measures. The top right corner dragged an eighth of the
// width to the right then widens the rectangle by as much.
TEST_F(SketchJourney, ADimensionMadeToMeasureFromItsMenuLetsTheDraggedCornerWidenTheRectangle) {
    Dimensioned d;
    DimensionedRectangle(&d);
    if (HasFatalFailure()) return;
    const Rect& rect = d.rect;
    const int step = d.width / 8;
    PickTool(kSelectTool);
    Rest();
    const Shot before = Settled();
    int dimX = 0, dimY = 0;
    ASSERT_TRUE(DarkNear(before, rect.x + rect.w / 2 - 40, d.bottom + 34, 12, &dimX, &dimY))
        << "no dimension line below the rectangle";
    MoveTo(dimX, dimY);
    // The pointer at the dimension, its snap mark there and none where it rested: the menu is
    // all that changes next.
    const Shot atDimension = Settled();
    X().Click(dimX, dimY, 3);
    Shot menu;
    ASSERT_TRUE(Await(
        "the dimension's menu",
        [&](const Shot& s) {
            const Rect r = atDimension.Changed(s, X().Bounds());
            return r.h > 150;
        },
        &menu));
    menu = Settled();
    Keep("menu", menu);
    const Rect shown =
        atDimension.Changed(menu, {dimX, dimY, X().Bounds().w - dimX, X().Bounds().h - dimY});
    // The last item, Driving Dimension, at the menu's foot.
    ClickAt(shown.x + 40, shown.Bottom() - 9);
    Rest();
    Keep("chosen", Settled());
    ClickAt(rect.Right() - 1, rect.y + rect.h / 2);
    Rest();
    const Shot picked = Settled();
    const int topWas = d.TopRun(picked);
    X().Drag(rect.Right() - 1, rect.y, rect.Right() - 1 + step, rect.y);
    Rest();
    Shot dragged;
    EXPECT_TRUE(Await(
        "the rectangle wider", [&](const Shot& s) { return d.TopRun(s) >= topWas + step - 3; },
        &dragged))
        << "the top side is " << d.TopRun(dragged) << " pixels, wanted " << topWas + step;
    Keep("dragged", dragged);
}

} // namespace
