// Hatching as a person does it: four lines drawn as a square and a circle inside it, all
// selected, Pen > Hatch Selection fills the square's inside around the circle with the default
// pattern's lines and leaves the circle's inside empty; Ctrl+Z takes the hatch away. In a
// millimetre drawing the default pattern is drawn at its own size, lines apart, not a black fill.
// Edit > Cut of the hatched square says the clipboard cannot hold the hatch and takes nothing.
#include "app/journeys/journey.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class HatchJourney : public Journey {
protected:
    // Pen: Styles, Color, Weight, Pattern, Arrowheads, three arrow items, Fill Pattern, Fill
    // Colors, Cross Hatch..., Hatch Selection.
    static constexpr int kHatchSelectionRow = 11;
    // The user's preference files, where the program looks for them under this journey's data
    // folder.
    static std::string Environ() {
        const char* data = std::getenv("XDG_DATA_HOME");
        return std::string(data ? data : "") + "/quillmark/Environ/";
    }
};

TEST_F(HatchJourney, ACrossHatchFillsTheSquareAndLeavesTheCircleInsideItEmpty) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x0 = canvas.x + 100, y0 = canvas.y + 80, side = 240;
    DrawSquare(x0, y0, side);
    // Where the circle shows, which snapping may have moved a little.
    const Circle circle = DrawCircle(x0 + side / 2, y0 + side / 2, 50);
    const int cx = circle.cx, cy = circle.cy, r = circle.r;
    ASSERT_GT(r, 20);
    PickTool(kSelectTool);
    AtRest();
    // A selection box drawn around the square takes all five.
    X().Drag(x0 - 30, y0 - 30, x0 + side + 30, y0 + side + 30);
    Barrier();
    Choose(kPen, kHatchSelectionRow);
    Rest();
    // The band between the circle and the square's sides: well clear of both.
    const Rect band{x0 + 15, y0 + 15, side - 30, side / 2 - r - 30};
    const bool hatched = Await("hatch lines inside the square", [&](const Shot& s) {
        return s.Count(band, Dark) > band.w * band.h / 40;
    });
    EXPECT_TRUE(hatched);
    const Shot settled = Settled();
    // Inside the circle, clear of its outline, nothing is drawn.
    const int inner = static_cast<int>(r / std::sqrt(2.0)) - 8;
    // Its centre's mark left out.
    EXPECT_TRUE(Blank(settled, {cx - inner, cy - inner, inner - 6, 2 * inner}))
        << "the circle's inside is hatched";
    EXPECT_TRUE(Blank(settled, {cx + 6, cy - inner, inner - 6, 2 * inner}))
        << "the circle's inside is hatched";
    EXPECT_TRUE(Blank(settled, {x0 + side + 12, y0 + 12, 40, side - 24}))
        << "hatch lines outside the square";
    Key("ctrl+z");
    Rest();
    EXPECT_TRUE(Await("the hatch undone",
                      [&](const Shot& s) { return s.Count(band, Dark) < band.w * band.h / 200; }));
}

TEST_F(HatchJourney, InAMillimetreDrawingTheDefaultHatchShowsItsLinesApart) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    std::ofstream(Environ() + "vq3Prefs.ini", std::ios::binary)
        << "[Units]\r\nUnitType=4\r\nPrefsGroupVersion=1.0.0\r\n";
    Launch();
    const HatchedSquare square = DrawHatchedSquare();
    const Rect inside = square.inside;
    const bool hatched =
        Await("hatch lines inside the square", [&](const Shot& s) { return square.Hatched(s); });
    EXPECT_TRUE(hatched);
    const Shot settled = Settled();
    // Lines with paper between them: far from every pixel dark.
    EXPECT_LT(settled.Count(inside, Dark), inside.w * inside.h / 2) << "a black fill";
}

TEST_F(HatchJourney, CutOfAHatchedSquareSaysWhyAndLeavesItAsItWas) {
    Launch();
    const HatchedSquare square = DrawHatchedSquare();
    const int x0 = square.x0, y0 = square.y0, side = square.side;
    auto hatched = [&](const Shot& s) { return square.Hatched(s); };
    // A side shows as a dark run the length of the square near where it was drawn (its ends
    // land on the grid).
    auto sides = [&](const Shot& s) {
        return s.Count({x0 + 12, y0 - 10, side - 24, 20}, Dark) >= side - 24 &&
               s.Count({x0 - 10, y0 + 12, 20, side - 24}, Dark) >= side - 24;
    };
    ASSERT_TRUE(Await("hatch lines inside the square", hatched));
    // The square's sides and its hatch boxed, then Edit > Cut (Ctrl+X).
    X().Drag(x0 - 30, y0 - 30, x0 + side + 30, y0 + side + 30);
    Barrier();
    Key("ctrl+x");
    Shot alert;
    ASSERT_TRUE(Await(
        "an alert that nothing was cut", [&](const Shot& s) { return !ModalBox(s).Empty(); },
        &alert));
    Keep("alert", alert);
    Key("Return");
    EXPECT_TRUE(Await("the alert gone and the hatched square still there", [&](const Shot& s) {
        return ModalBox(s).Empty() && hatched(s) && sides(s);
    }));
}

} // namespace
