// File > Drawing Size... as a person meets it: the Print Layout dialog opens over the drawing,
// its Drawing Size box shows the one page's size, OK closes it and leaves the drawing changed,
// so quitting asks about saving it; Cancel changes nothing.
#include "app/journeys/journey.h"

namespace {

class PrintLayoutJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, Export, Insert, Preferences,
    // Keyboard, Drawing Size...
    static constexpr int kPrintLayoutRow = 11;

    // Opens the dialog and closes it with the key; the dialog's box as it showed.
    Rect OpenAndClose(const std::string& key) {
        Choose(kFile, kPrintLayoutRow);
        Shot shown;
        if (!Await(
                "the Print Layout dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); },
                &shown))
            return {};
        const Rect box = ModalBox(shown);
        const Shot settled = Settled();
        Keep("the Print Layout dialog", settled);
        // The Drawing Size box, below the Setup box at the left: the page's width and height.
        const Rect size{box.x + 12, box.y + box.h * 30 / 100, box.w * 28 / 100, box.h * 18 / 100};
        EXPECT_GT(settled.Count(size, Dark), 60) << "the Drawing Size box is empty";
        // The preview paints its area in the drawing's white over the dialog's grey.
        const Rect strip{box.x + box.w * 36 / 100, box.y + box.h * 40 / 100, box.w * 14 / 100, 4};
        auto white = [](uint32_t c) { return (c & 0xFFFFFF) == 0xFFFFFF; };
        EXPECT_GT(settled.Count(strip, white), strip.w) << "the preview is not drawn";
        Key(key);
        EXPECT_TRUE(
            Await("the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
        return box;
    }
};

TEST_F(PrintLayoutJourney, OkLeavesTheDrawingChangedAndCancelDoesNot) {
    Launch();
    const Rect cancelled = OpenAndClose("Escape");
    ASSERT_FALSE(cancelled.Empty());
    // The dialog is the Print Layout's size: wider than tall, larger than a message box.
    EXPECT_GT(cancelled.w, 400);
    EXPECT_GT(cancelled.h, 250);
    EXPECT_GT(cancelled.w, cancelled.h);
    // Cancel left the drawing unchanged: Ctrl+Q quits at once.
    Key("ctrl+q");
    EXPECT_EQ(WaitForExit(), 0) << "an unchanged drawing asked to be saved";

    Launch();
    ASSERT_FALSE(OpenAndClose("Return").Empty());
    Key("ctrl+q");
    Shot asked;
    EXPECT_TRUE(Await(
        "the question whether to save the changed drawing",
        [&](const Shot& s) { return !ModalBox(s).Empty(); }, &asked));
    Keep("asked to save after Print Layout", asked);
    Stop();
}

} // namespace
