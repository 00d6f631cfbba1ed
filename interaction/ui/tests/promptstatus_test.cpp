// The progress report and the location cells on the headless screen: the gates, the step
// throttle of the prompt-bar bar, the progress window, the wait cursor's tick limit, the cell
// layout by display decimals and the same-point test.
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/progress.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_cursor.h"

#include <vector>

namespace {

// Adds the status window, which shows the location cells, and preferences to the drawing and
// prompt windows.
class PromptStatus : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        short id = -1;
        ASSERT_TRUE(WINDOW_Create(0, 100, 400, 400, kWinDrawing, nullptr, &id));
        fields.curWindow = drawingId = id;
        PROMPT_CreateWindow();
        ASSERT_TRUE(WINDOW_CreateStatusWindow());
        // Remembers whether the preferences were made here, so that TearDown deletes only its own
        // and leaves a set made elsewhere alone.
        ownPrefs = !prefs;
        if (ownPrefs) prefs = new UserPrefs();
        PROMPT_Init();
        // The throttle state is global and outlives a test. The wait-cursor test counts its calls
        // from zero and depends on this reset.
        promptStatus = PromptStatusState();
    }
    void TearDown() override {
        PROMPT_CleanUp();
        // The ids are read here, before the globals are set back to -1 below.
        for (short w : {PromptWindowId, StatusWindowId, drawingId})
            WINDOW_Destroy(w);
        if (ownPrefs) {
            delete prefs;
            prefs = nullptr;
        }
        PromptWindowId = StatusWindowId = -1;
        DialogTest::TearDown();
    }
    // Dark pixels inside a local rectangle of a window, as the screen shows it.
    static long Dark(short window, short l, short t, short r, short b) {
        // Drawing may still be pending in the window manager, so it is pushed to the screen before
        // the pixels are read.
        WM_Flush();
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        // -1 fails a check for dark pixels as well as a check for none, so an unreadable screen
        // cannot pass either way.
        if (!SYS_Backend()->ReadScreen(&px, &w, &h)) return -1;
        short gl = 0, gt = 0, gr = 0, gb = 0;
        SYS_getwininfo(window, &gl, &gt, &gr, &gb, 0);
        long n = 0;
        // The local rectangle is moved by the window's origin. Its right and bottom edges are
        // exclusive and are cut at the screen's size.
        for (int y = gt + t; y < gt + b && y < h; ++y)
            for (int x = gl + l; x < gl + r && x < w; ++x) {
                const uint32_t c = px[static_cast<size_t>(y * w + x)];
                // A pixel is dark when all three channels are below 64.
                if (((c >> 16) & 0xFF) < 64 && ((c >> 8) & 0xFF) < 64 && (c & 0xFF) < 64) ++n;
            }
        return n;
    }
    bool ownPrefs = false;
    short drawingId = -1;
};

// The arguments are the kind of display, a text, the total, the step and the amount done. A total
// of 4 opens no window; 15 of 100 gives 0.15.
TEST_F(PromptStatus, AProgressWindowReportNeedsMoreThanFourUnits) {
    PROMPT_ShowStatus(1, "Reading", 4, 1, 2);
    EXPECT_EQ(pNewProgDlg, nullptr);
    PROMPT_ShowStatus(1, "Reading", 100, 10, 15);
    ASSERT_NE(pNewProgDlg, nullptr);
    EXPECT_TRUE(pNewProgDlg->IsManaged());
    EXPECT_DOUBLE_EQ(pNewProgDlg->Value1(), 0.15) << "kind 1 shows every report";
    // Two separate gates follow, the allowed flag and the master switch. Each is tried with 50
    // done, which would move the bar to 0.5 if it got through.
    promptStatus.allowed = 0;
    PROMPT_ShowStatus(1, "Reading", 100, 1, 50);
    EXPECT_DOUBLE_EQ(pNewProgDlg->Value1(), 0.15) << "progress not allowed";
    promptStatus.allowed = 1;
    PROMPT_EnableStatus(0);
    PROMPT_ShowStatus(1, "Reading", 100, 1, 50);
    EXPECT_DOUBLE_EQ(pNewProgDlg->Value1(), 0.15) << "the master switch is off";
    PROMPT_EnableStatus(1);
    PROMPT_ClearStatus(1);
    EXPECT_FALSE(pNewProgDlg->IsManaged()) << "hidden, kept for the next report";
    // The repeated 15 matters: clearing must also forget the last report, or an equal one would be
    // taken as already shown.
    PROMPT_ShowStatus(1, "Reading", 100, 10, 15);
    EXPECT_TRUE(pNewProgDlg->IsManaged()) << "the same report after a clear shows again";
    for (long done = 16; done <= 100; ++done)
        PROMPT_ShowStatus(1, "Reading", 100, 1, done);
    EXPECT_DOUBLE_EQ(pNewProgDlg->Value1(), 1) << "reports that move the bar reach it";
    PROMPT_ShowStatus(1, "Reading", 100, 1, 0);
    EXPECT_DOUBLE_EQ(pNewProgDlg->Value1(), 0) << "a new job starts the bar from empty";
}

TEST_F(PromptStatus, ThePromptBarBarDrawsOnlyWholeSteps) {
    PromptMenuClass& p = *Prompt;
    // The bar begins after the message, at 6 pixels a character, and ends 5 before the right edge.
    // The column helper turns a percentage into an x between the two.
    const short l = static_cast<short>(p.messageX + 6 * std::strlen(p.message));
    const short r = static_cast<short>(p.right - 5);
    auto column = [&](long done) { return static_cast<short>(l + (r - l) * done / 100); };
    // Staying 8 pixels inside top and bottom keeps the bar's edges out of the count.
    const short inner = static_cast<short>(p.top + 8), innerB = static_cast<short>(p.bottom - 8);
    // A report of 0 prepares the bar and sets gStatusInit, which stays 1 until the clear.
    PROMPT_ShowStatus(2, nullptr, 100, 10, 0);
    EXPECT_EQ(gStatusInit, 1);
    PROMPT_ShowStatus(2, nullptr, 100, 10, 10);
    EXPECT_GT(Dark(PromptWindowId, static_cast<short>(column(10) - 3), inner, column(10), innerB),
              0);
    PROMPT_ShowStatus(2, nullptr, 100, 10, 15);
    // The strip starts 2 pixels past the part drawn for 10, so only new drawing could darken it.
    // With a step of 10, 15 leaves a remainder and is skipped, while 20 below fills the strip up
    // to its column.
    EXPECT_EQ(Dark(PromptWindowId, static_cast<short>(column(10) + 2), inner,
                   static_cast<short>(column(15) - 1), innerB),
              0)
        << "15 is not a multiple of the step";
    PROMPT_ShowStatus(2, nullptr, 100, 10, 20);
    EXPECT_GT(Dark(PromptWindowId, static_cast<short>(column(15)), inner,
                   static_cast<short>(column(20) - 1), innerB),
              0);
    PROMPT_ClearStatus(2);
    EXPECT_EQ(gStatusInit, 0);
    EXPECT_EQ(Dark(PromptWindowId, static_cast<short>(l + 2), inner, column(20), innerB), 0)
        << "clearing redraws the bar";
}

// The first call changes the cursor at once, then three ticks must pass. The shapes run 15, 16,
// 17, 18 and start over.
TEST_F(PromptStatus, TheWaitCursorChangesAtMostEveryThirdTick) {
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0); // within the same tick: no change
        shown.push_back(SYS_LastCursor());
        SYS_Delay(2);
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0); // two ticks later: still no change
        EXPECT_EQ(SYS_LastCursor(), shown.back());
        // Together with the two ticks above this makes three, so the next round's first call may
        // change the cursor again.
        SYS_Delay(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{15, 16, 17, 18, 15, 16}));
    // Six rounds of three calls: the counter takes in the calls that left the cursor alone too.
    EXPECT_EQ(promptStatus.waitSteps, 18);
}

TEST_F(PromptStatus, LocationCellsFollowTheDisplayDecimals) {
    struct Case {
        short decimals;
        short x[6];
    } cases[] = {{4, {327, 437, 462, 572, 597, 707}}, {0, {327, 393, 418, 484, 509, 575}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        prefs->m_units->m_decimalDigits = c.decimals;
        // Kind 2 lays the cells out again from the preferences, so it has to follow a change of
        // decimals. Kind 1, used in the next test, shows a point.
        PROMPT_UpdateLocation(2, 0, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Prompt->locationCells[i][0], c.x[2 * i]);
            EXPECT_EQ(Prompt->locationCells[i][1], c.x[2 * i + 1]);
            EXPECT_EQ(Prompt->locationCells[i][2], 27);
            EXPECT_EQ(Prompt->locationCells[i][3], 42);
        }
        // The captions lie left of each cell.
        EXPECT_GT(Dark(StatusWindowId, 305, 28, 320, 40), 0);
        // This strip lies in the 25-pixel gap after the first cell, where the second caption
        // stands.
        EXPECT_GT(Dark(StatusWindowId, static_cast<short>(c.x[1] + 3), 28,
                       static_cast<short>(c.x[1] + 18), 40),
                  0);
    }
}

TEST_F(PromptStatus, TheSamePointIsShownOnce) {
    prefs->m_units->m_decimalDigits = 2;
    PROMPT_UpdateLocation(2, 0, 0);
    const short* X = Prompt->locationCells[0];
    PROMPT_UpdateLocation(1, 50, 60);
    EXPECT_GT(Dark(StatusWindowId, X[0], X[2], X[1], X[3]), 0);
    // Wipe the cell: the same point again is not drawn, another one is.
    SYS_SetCurrentWindow(StatusWindowId, 1);
    // Wiping behind the code's back shows whether the next call draws. An equal point is skipped
    // and the cell stays blank; a change of 1 in x alone is enough to draw again.
    G2D_rect(1, X[0], X[2], X[1], X[3], 0);
    PROMPT_UpdateLocation(1, 50, 60);
    EXPECT_EQ(Dark(StatusWindowId, X[0], X[2], X[1], X[3]), 0);
    PROMPT_UpdateLocation(1, 51, 60);
    EXPECT_GT(Dark(StatusWindowId, X[0], X[2], X[1], X[3]), 0);
}

} // namespace
