// Change Type as a person does it: a circle drawn and boxed, Edit > Convert..., Return: the
// circle becomes selected line segments, drawn as selected lines around the ring; Ctrl+Z brings
// the circle back as it was.
#include "app/journeys/journey.h"

namespace {

class ChangeTypeJourney : public Journey {
protected:
    // Edit: Undo, Redo, Cut, Copy, Copy Special, Paste, Select All, Chain Select, Selectable
    // Points, Change Direction, Resolution, Layer, Convert...
    static constexpr int kChangeTypeRow = 12;
    // Dark pixels on the ring of the circle, clear of its centre.
    static int Ring(const Shot& s, const Circle& c) {
        const int outer = c.r + 10, inner = c.r * 6 / 10;
        return s.Count({c.cx - outer, c.cy - outer, 2 * outer, 2 * outer}, Dark) -
               s.Count({c.cx - inner, c.cy - inner, 2 * inner, 2 * inner}, Dark);
    }
};

TEST_F(ChangeTypeJourney, ACircleChangedToLinesIsDrawnAsSelectedSegmentsUntilUndone) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Circle circle = DrawCircle(canvas.x + 300, canvas.y + 220, 90);
    ASSERT_GT(circle.r, 40);
    PickTool(kSelectTool);
    AtRest();
    X().Drag(circle.cx - circle.r - 30, circle.cy - circle.r - 30, circle.cx + circle.r + 30,
             circle.cy + circle.r + 30);
    Barrier();
    Rest();
    const Shot before = Settled();
    const Rect ring{circle.cx - circle.r - 10, circle.cy - circle.r - 10, 2 * circle.r + 20,
                    2 * circle.r + 20};
    const int selected = Ring(before, circle);
    ASSERT_GT(selected, 0);
    Choose(kEdit, kChangeTypeRow);
    ASSERT_TRUE(
        Await("the Change Type dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    // Line segments and delete sources are the dialog's first choices.
    Key("Return");
    ASSERT_TRUE(Await("the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Rest();
    // The segments are drawn where the circle was, with the selection's look of lines.
    const Shot converted = Settled();
    EXPECT_GT(Ring(converted, circle), selected / 4) << "the ring is still drawn";
    EXPECT_FALSE(converted.Crop(ring).Looks(before.Crop(ring))) << "the circle was not converted";
    Key("ctrl+z");
    Rest();
    EXPECT_TRUE(Await("the circle back", [&](const Shot& s) {
        return !s.Crop(ring).Looks(converted.Crop(ring)) && Ring(s, circle) > selected / 4;
    }));
}

} // namespace
