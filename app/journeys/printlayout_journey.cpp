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

// The preview frames the drawing's extents in the selection colour; with Overlay checked it
// draws the drawing itself instead.
TEST_F(PrintLayoutJourney, OverlayDrawsTheDrawingInThePreviewInsteadOfItsFrame) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 200, canvas.y + 150, 240, 120);
    Key("Escape");
    Rest();
    Choose(kFile, kPrintLayoutRow);
    Shot shown;
    ASSERT_TRUE(Await(
        "the Print Layout dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &shown));
    const Rect box = ModalBox(shown);
    // The preview area of the 510 x 302 dialog.
    const Rect preview{box.x + 180, box.y + 22, 217, 190};
    auto red = [](uint32_t c) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > 180 && g < 90 && b < 90;
    };
    const Shot framed = Settled();
    Keep("the preview with the extents' frame", framed);
    const int frame = framed.Count(preview, red);
    EXPECT_GT(frame, 20) << "the extents are not framed";
    const int inkBefore = framed.Count(preview, Dark);

    ClickAt(box.x + 186, box.y + 230); // Overlay
    Rest();
    Shot overlaid;
    EXPECT_TRUE(Await(
        "the drawing in the preview",
        [&](const Shot& s) { return s.Count(preview, Dark) > inkBefore + 20; }, &overlaid))
        << "the preview does not draw the drawing";
    Keep("the preview overlaying the drawing", overlaid);
    EXPECT_LT(overlaid.Count(preview, red), frame / 4) << "the frame is still drawn";
    Key("Escape");
    EXPECT_TRUE(Await("the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Stop();
}

} // namespace
