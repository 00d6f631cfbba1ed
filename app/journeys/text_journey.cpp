// Texts as a person sees them: a text placed with the text tool stands where the click was, drawn
// at once; a drawing of a box text, a text at 30 degrees and a text along an arc opens showing
// the three as they looked when the kept picture was taken.
#include "app/journeys/journey.h"

#include <string>

namespace {

class TextJourney : public Journey {};

constexpr int kTextTool = 7;

TEST_F(TextJourney, ATextTypedOnTheCanvasShowsWhereItWasClicked) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const int x = canvas.x + 160, y = canvas.y + 180;
    // Around the click, wide enough for the point the snapping takes and for five letters.
    const Rect around{x - 70, y - 60, 260, 80};
    const int before = X().Grab().Count(around, Dark);
    PickTool(kTextTool);
    ClickAt(x, y);
    Type("Hello");
    Key("Return");
    Await("the typed letters to show by the click",
          [&](const Shot& s) { return s.Count(around, Dark) > before + 40; });
    // The next line's editor waits one line lower with its text cursor; Escape puts it away.
    Key("Escape");
    // The pointer rests where it clicked, on the text's start: the snap mark stands over the
    // start's handle, just above where the next line's editor waited.
    ExpectRedrawChangesNothing("placing a text");
}

TEST_F(TextJourney, ADrawingOfBoxAngledAndArcTextsOpensShowingAllThree) {
    Launch({std::string(QM_JOURNEY_DATA) + "/texts.vq3"});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes (the trackball's reaches 170 pixels into the drawing) and clear of
    // the pointer's readout near the bottom right.
    const Rect canvas{area.x + 170, area.y + 20, area.w * 3 / 4 - 170, area.h * 7 / 10};
    ASSERT_TRUE(Await("the three texts and the arc",
                      [&](const Shot& s) { return s.Count(canvas, Dark) > 400; }));
    const Shot settled = Settled();
    const Rect ink = settled.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    // The box text stands above the other two: a blank band runs across below it.
    bool gap = false;
    for (int y = ink.y + 10; y < ink.y + ink.h / 2 && !gap; y += 4)
        gap = Blank(settled, {ink.x, y, ink.w / 2, 6});
    EXPECT_TRUE(gap) << ink.Text();
    const Rect around{ink.x - 4, ink.y - 4, ink.w + 8, ink.h + 8};
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(around), "texts.png"));
}

} // namespace
