// The Edit and Layout commands on a drawn line as a person sees them: Show Points marks its ends
// until undone, and stepping the work layer away hides it until stepped back.
#include "app/journeys/journey.h"

namespace {

class EditCommandsJourney : public Journey {
protected:
    // The dark pixels in the square reaching 6 pixels around a point.
    static int InkAround(const Shot& s, int x, int y) {
        return s.Count({x - 6, y - 6, 13, 13}, Dark);
    }
    // Whether both ends of the line carry clearly more ink than they had bare.
    static bool EndsMarked(const Shot& s, const Segment& l, int bare0, int bare1) {
        return InkAround(s, l.x0, l.y0) >= bare0 + 8 && InkAround(s, l.x1, l.y1) >= bare1 + 8;
    }
    static bool Drawn(const Shot& s, const Segment& l) {
        return InkAlong(s, l.x0, l.y0, l.x1, l.y1) == 1.0;
    }
};

TEST_F(EditCommandsJourney, ShowPointsMarksTheEndsAndAnotherWorkLayerHidesTheLine) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment line = DrawLine(canvas.x + 80, canvas.y + 80, 324, 162);

    // The line plain, measured at its ends.
    PickTool(kSelectTool);
    ClickAt(canvas.x + 80, canvas.Bottom() - 80);
    const Shot plain = AtRest();
    const int bare0 = InkAround(plain, line.x0, line.y0);
    const int bare1 = InkAround(plain, line.x1, line.y1);

    // Selected, Edit > Show Points (Ctrl+D) marks the ends; they stay marked once the line is
    // no longer selected.
    ClickAt((line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
    Rest();
    Key("ctrl+d");
    ClickAt(canvas.x + 80, canvas.Bottom() - 80);
    Rest();
    Await("Show Points to mark both ends of the line",
          [&](const Shot& s) { return Drawn(s, line) && EndsMarked(s, line, bare0, bare1); });

    // Edit > Undo takes the marks away.
    Key("ctrl+z");
    Rest();
    Await("Undo to leave the ends bare", [&](const Shot& s) {
        return Drawn(s, line) && InkAround(s, line.x0, line.y0) <= bare0 + 2 &&
               InkAround(s, line.x1, line.y1) <= bare1 + 2;
    });

    // Layout > Previous Layer (Ctrl+9) works on the layer before the line's and hides the
    // line's; Layout > Next Layer (Ctrl+0) brings it back.
    Key("ctrl+9");
    Rest();
    Await("Previous Layer to hide the line",
          [&](const Shot& s) { return Blank(s, line.Around(6)); });
    Key("ctrl+0");
    Rest();
    Await("Next Layer to show the line again", [&](const Shot& s) { return Drawn(s, line); });
}

} // namespace
