// The Edit menu's Undo and Redo as a person reads them: each is greyed while it has nothing to
// take back or give again, and black once it has.
#include "app/journeys/journey.h"

namespace {

class UndoMenuJourney : public Journey {
protected:
    // Whether Edit > Undo and Edit > Redo are drawn enabled now.
    std::pair<bool, bool> UndoRedoEnabled() {
        const Menu menu = OpenMenu(kEdit);
        const bool undo = RowEnabled(menu.shot, menu, menu.rows.at(0));
        const bool redo = RowEnabled(menu.shot, menu, menu.rows.at(1));
        if (HasFailure()) Keep("the Edit menu", menu.shot);
        CloseMenu(menu);
        return {undo, redo};
    }
};

TEST_F(UndoMenuJourney, UndoAndRedoAreGreyedWhileTheyHaveNothingToDo) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    EXPECT_EQ(UndoRedoEnabled(), std::make_pair(false, false)) << "a drawing just opened";

    const Segment line = DrawLine(canvas.x + 80, canvas.y + 80, 240, 120);
    EXPECT_EQ(UndoRedoEnabled(), std::make_pair(true, false)) << "a line drawn";

    Key("ctrl+z");
    ASSERT_TRUE(Await("Ctrl+Z to take the line away",
                      [&](const Shot& s) { return Blank(s, line.Around(6)); }));
    EXPECT_EQ(UndoRedoEnabled(), std::make_pair(false, true)) << "the line undone";

    Key("ctrl+y");
    ASSERT_TRUE(Await("Ctrl+Y to give the line back", [&](const Shot& s) {
        return InkAlong(s, line.x0, line.y0, line.x1, line.y1) == 1.0;
    }));
    EXPECT_EQ(UndoRedoEnabled(), std::make_pair(true, false)) << "the line redone";
}

} // namespace
