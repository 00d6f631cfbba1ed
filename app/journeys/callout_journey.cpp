// The callout tool as a person meets it: the dimension tool held down opens its fly-out, the
// last button there is the callout tool, and two clicks on an empty drawing place a datum
// feature, its leader from the first click to the frame with its letter at the second, which
// looks as it did when the kept picture was taken and stays after a redraw. Dimension >
// Standards opens the standards dialog, which Escape closes. In its frame mode the callout
// tool asks for the frame in the feature control dialog: cancelled it makes nothing, confirmed
// it places the frame.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CalloutJourney : public Journey {
protected:
    // Holds the dimension tool down, lets go on the last kind of its fly-out (the callout tool)
    // and returns once the fly-out has closed.
    void ChooseCallout(const Shot& start);
    static std::string DialogsFile() {
        const char* data = std::getenv("XDG_DATA_HOME");
        return std::string(data ? data : "") + "/quillmark/Environ/vq3Dialogs.ini";
    }
};

constexpr int kDimensionTool = 8;
constexpr std::size_t kDimensionKinds = 14;

void CalloutJourney::ChooseCallout(const Shot& start) {
    const std::vector<Rect> tools = ToolButtons(start);
    ASSERT_GT(tools.size(), std::size_t(kDimensionTool));
    const Rect tool = tools[kDimensionTool];

    // Held down, the dimension tool shows its fourteen kinds in a row beside it.
    X().Move(tool.CentreX(), tool.CentreY());
    X().Press();
    // The row starts over the tools palette's edge.
    const Rect beside{tool.x, tool.y - 40, 30 * 16, tool.h + 80};
    std::vector<Rect> kinds;
    const bool opened = Await("the dimension kinds beside the held tool", [&](const Shot& s) {
        kinds.clear();
        for (const Rect& b : PaletteButtons(s, beside))
            if (b.x > tool.CentreX()) kinds.push_back(b);
        return kinds.size() == kDimensionKinds;
    });
    if (!opened) X().Release();
    ASSERT_TRUE(opened);
    std::sort(kinds.begin(), kinds.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    // Let go on the last kind: the callout tool.
    const Rect callout = kinds.back();
    X().Move(callout.CentreX(), callout.CentreY());
    X().Release();
    const Rect right{tool.Right() + 6, beside.y, beside.w, beside.h};
    Await("the fly-out to close", [&](const Shot& s) { return PaletteButtons(s, right).empty(); });
    Rest();
}

TEST_F(CalloutJourney, TheCalloutToolPlacesADatumFeatureWithItsLetterAndLeader) {
    Launch();
    const Shot start = Settled();
    const Rect canvas = Canvas(start);
    ChooseCallout(start);
    if (HasFatalFailure()) return;

    // The leader's point, then where the frame goes, up and to the right of it.
    const int x = canvas.x + canvas.w / 2 - 60, y = canvas.y + canvas.h / 2 + 40;
    const Rect area{x - 20, y - 140, 260, 170};
    Await("nothing where the callout goes", [&](const Shot& s) { return Blank(s, area); });
    ClickAt(x, y);
    Rest();
    ClickAt(x + 120, y - 80);
    Rest();
    MoveTo(canvas.Right() - 40, canvas.Bottom() - 40);
    ASSERT_TRUE(Await("the datum feature's frame and leader",
                      [&](const Shot& s) { return s.Count(area, Dark) > 120; }));
    const Shot settled = Settled();
    const Rect ink = settled.Bounds(area, Dark);
    ASSERT_FALSE(ink.Empty());
    // The leader runs from the first click up to the frame at the second.
    EXPECT_LE(ink.x, x + 6) << ink.Text();
    EXPECT_GE(ink.Bottom(), y - 6) << ink.Text();
    EXPECT_GE(ink.Right(), x + 110) << ink.Text();
    const Rect around{ink.x - 4, ink.y - 4, ink.w + 8, ink.h + 8};
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(around), "callout_datum.png"));
    ExpectRedrawChangesNothing("placing the datum feature");
}

// In its frame mode (kept from the last run) the callout tool asks for the frame in the feature
// control dialog after its two points; cancelled, the dialog leaves the drawing empty.
TEST_F(CalloutJourney, TheFrameModeOpensTheFeatureControlDialogAndCancelMakesNothing) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(std::filesystem::path(DialogsFile()).parent_path());
    std::ofstream(DialogsFile(), std::ios::binary) << "[Last Tools Options]\r\nLastGDTSelect=2\r\n";
    Launch();
    const Shot start = Settled();
    const Rect canvas = Canvas(start);
    ChooseCallout(start);
    if (HasFatalFailure()) return;
    const int x = canvas.x + canvas.w / 2 - 60, y = canvas.y + canvas.h / 2 + 40;
    const Rect area{x - 20, y - 140, 260, 170};
    ClickAt(x, y);
    Rest();
    ClickAt(x + 120, y - 80);
    Rest();
    Shot shown;
    ASSERT_TRUE(Await(
        "the feature control dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &shown));
    shown = Settled();
    const Rect box = ModalBox(shown);
    // 519 by 159 units, with its frame: the two tabs, the buttons and the boxes.
    EXPECT_GE(box.w, 500) << box.Text();
    EXPECT_GE(box.h, 150) << box.Text();
    Key("Escape");
    Await("the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); });
    MoveTo(canvas.Right() - 40, canvas.Bottom() - 40);
    const Shot after = Settled();
    if (!Blank(after, area)) Fail("a cancelled dialog left something in the drawing", after);
}

// Confirmed as it opens (the empty one-row frame), the dialog's callout is drawn where the two
// points were given.
TEST_F(CalloutJourney, TheFeatureControlDialogConfirmedPlacesItsFrame) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(std::filesystem::path(DialogsFile()).parent_path());
    std::ofstream(DialogsFile(), std::ios::binary) << "[Last Tools Options]\r\nLastGDTSelect=2\r\n";
    Launch();
    const Shot start = Settled();
    const Rect canvas = Canvas(start);
    ChooseCallout(start);
    if (HasFatalFailure()) return;
    const int x = canvas.x + canvas.w / 2 - 60, y = canvas.y + canvas.h / 2 + 40;
    const Rect area{x - 20, y - 140, 260, 170};
    ClickAt(x, y);
    Rest();
    ClickAt(x + 120, y - 80);
    Rest();
    Shot shown;
    ASSERT_TRUE(Await(
        "the feature control dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &shown));
    shown = Settled();
    const Rect box = ModalBox(shown);
    // OK stands at the top of the right-hand column (436, 11 to 515, 34 in the dialog).
    ClickAt(box.x + 475, box.y + 22);
    ASSERT_TRUE(Await("the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    MoveTo(canvas.Right() - 40, canvas.Bottom() - 40);
    ASSERT_TRUE(Await("the frame and its leader",
                      [&](const Shot& s) { return s.Count(area, Dark) > 120; }));
    ExpectRedrawChangesNothing("placing the frame");
}

} // namespace

namespace {

class StandardsJourney : public Journey {};

constexpr int kStandardsRow = 0; // rows count from 0

// Dimension > Standards opens the standards dialog over the drawing; its Cancel (Escape)
// closes it and leaves the drawing as it was.
TEST_F(StandardsJourney, TheStandardsItemOpensTheStandardsDialogAndEscapeClosesIt) {
    Launch();
    const Rect below{0, 22, X().Bounds().w, LowerStrips(X().Grab()).y - 22};
    const Shot before = AtRest();
    Choose(kDimension, kStandardsRow);
    Rest();
    Shot shown;
    ASSERT_TRUE(Await(
        "the standards dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &shown));
    shown = Settled();
    const Rect box = ModalBox(shown);
    // 339 by 298 units, with its frame.
    EXPECT_GE(box.w, 330) << box.Text();
    EXPECT_GE(box.h, 290) << box.Text();
    EXPECT_GT(shown.Count(box, Dark), 200) << "its labels and buttons";
    // The picture of a dimension's parts: its outlines are the only deep blue in the dialog.
    const int outline =
        shown.Count(box, [](uint32_t c) { return Blue(c) > 120 && Red(c) < 60 && Green(c) < 60; });
    if (outline < 200) Fail("the dimension parts picture is not drawn", shown);
    Key("Escape");
    const Shot closed = AtRest();
    if (!closed.SameAs(before, below)) Fail("the dialog did not close with Esc", closed);
}

} // namespace
