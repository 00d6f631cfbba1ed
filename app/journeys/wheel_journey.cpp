// The wheel and the middle button over a drawing as a person uses them: a notch towards the
// person zooms in about the pointer, so what lies under it stays there and grows; a drag with the
// middle button held moves the drawing with the pointer.
#include "app/journeys/journey.h"

namespace {

class WheelJourney : public Journey {};

TEST_F(WheelJourney, ANotchTowardsThePersonZoomsInAboutThePointer) {
    Launch();
    const Shot start = AtRest();
    const Rect canvas = Canvas(start);
    // A level line in the canvas's upper left, well away from the window's middle.
    const Segment line = DrawLine(canvas.x + 60, canvas.y + 60, 160, 0);
    ASSERT_EQ(line.y0, line.y1) << "a level line";
    const int x0 = std::min(line.x0, line.x1), y = line.y0;
    const int length = std::abs(line.x1 - line.x0);
    // The line tool let go, the pointer rests on the line's left end; then a notch towards the
    // person.
    Key("Escape");
    MoveTo(x0, y);
    Barrier();
    const Shot before = Settled();
    // Beyond the line's right end nothing is drawn yet.
    const Rect beyond{x0 + length + 8, y - 1, length / 5, 3};
    ASSERT_EQ(before.Count(beyond, Dark), 0) << "past the line's end in " << beyond.Text();
    X().Wheel(-1);
    // Zoomed by 1.25 about the left end: the line runs on along the same row past its old end.
    const Rect along{x0 + 20, y - 1, length * 5 / 4 - 30, 3};
    Shot zoomed;
    EXPECT_TRUE(Await(
        "the line grown along its row from under the pointer",
        [&](const Shot& s) {
            return s.Count(beyond, Dark) >= beyond.w - 2 && s.Count(along, Dark) >= along.w - 2;
        },
        &zoomed));
    Keep("zoomed in about the pointer", zoomed);
}

TEST_F(WheelJourney, AMiddleButtonDragMovesTheDrawingWithThePointer) {
    Launch();
    const Rect canvas = Canvas(AtRest());
    const Segment line = DrawLine(canvas.x + 60, canvas.y + 60, 160, 0);
    ASSERT_EQ(line.y0, line.y1) << "a level line";
    const int x0 = std::min(line.x0, line.x1), y = line.y0;
    const int length = std::abs(line.x1 - line.x0);
    Key("Escape");
    Barrier();
    // Pressed below the line, dragged right and down, let go.
    const int dx = 120, dy = 70;
    const int from = x0 + length / 2, fromY = y + 40;
    X().Move(from, fromY);
    X().Press(2);
    X().MoveInSteps(from, fromY, from + dx, fromY + dy);
    X().Release(2);
    const Rect moved{x0 + dx + 10, y + dy - 1, length - 20, 3};
    const Rect old{x0 + 10, y - 1, length - 20, 3};
    Shot shown;
    EXPECT_TRUE(Await(
        "the line moved with the pointer",
        [&](const Shot& s) {
            return s.Count(moved, Dark) >= moved.w - 2 && s.Count(old, Dark) == 0;
        },
        &shown));
    Keep("dragged with the middle button", shown);
}

} // namespace
