// Work a kill cut short, as a person meets it: a line drawn in a new drawing, the program ended by
// SIGTERM (asking nothing), and the next start asks whether to open the copy it kept; Yes shows
// the line again.
#include "app/journeys/journey.h"

#include <csignal>

namespace {

class UnclosedJourney : public Journey {};

TEST_F(UnclosedJourney, WorkEndedBySigtermIsOfferedBackAtTheNextStart) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment line = DrawLine(canvas.x + 100, canvas.y + 120, 240, 0);
    PickTool(kSelectTool);
    Shot drawn = AtRest();
    ASSERT_GT(InkAlong(drawn, line.x0, line.y0, line.x1, line.y1), 0.9);

    kill(Pid(), SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << "SIGTERM did not end the program as a quit";

    Launch({}, false);
    Shot asked;
    ASSERT_TRUE(Await(
        "the question whether to open the kept copy",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.Count(box, Dark) > 300;
        },
        &asked));
    Keep("the question", asked);
    // Yes is the question's default button.
    Key("Return");
    Shot shown;
    EXPECT_TRUE(Await(
        "the line of the kept copy",
        [&](const Shot& s) {
            return ModalBox(s).Empty() && !DrawingTitle(s).Empty() &&
                   InkAlong(s, line.x0, line.y0, line.x1, line.y1) > 0.9;
        },
        &shown));
    Keep("the copy opened", shown);
}

} // namespace
