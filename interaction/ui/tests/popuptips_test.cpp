/*
 * Steps a manual clock to check when a tool tip appears, moves on and goes away. Positions are
 * reported to POPUP_ShowToolTip directly or through a palette's DoHelp; the second report of an
 * item arms the timer, and the tip comes up once the delay has run out. Tip state and delays are
 * shared by the whole program, so the fixture sets the tips up before each test and takes them
 * down before the palettes. Tests that go through DoHelp must keep the scripted pointer in step,
 * since the timer checks it too.
 */
#include "interaction/ui/testing/palette_fixture.h"

#include "platform/system/sys_timer.h"
#include "platform/system/sys_tips.h"
#include "platform/ui/kvorect.h"

namespace {

class TipTest : public PaletteTest {
protected:
    void SetUp() override {
        PaletteTest::SetUp();
        SYS_ToolTip(2, 0, 0, nullptr);
        POPUP_CreateToolTipTimer();
    }
    void TearDown() override {
        SYS_ToolTip(0, 0, 0, nullptr);
        SYS_ToolTip(3, 0, 0, nullptr);
        PaletteTest::TearDown();
    }
    // Lets the clock run and the timers fire.
    static void Wait(unsigned ticks) {
        // One tick at a time, with the timers run after each, so a timer fires on its exact tick.
        // A single jump would blur the difference between 47 and 48.
        for (unsigned i = 0; i < ticks; ++i) {
            SYS_AdvanceManualClock(1);
            kvoTimer::_Timers.TickTock();
        }
    }
    // Asks the platform whether a tip box is up, independently of what POPUP_ToolTipShown
    // believes.
    static bool TipUp() {
        Rect r;
        return SYS_ToolTipRect(&r);
    }
};

// The clock runs at 60 ticks a second, so 8 tenths are 48 ticks: nothing at 47, the tip one tick
// later.
TEST_F(TipTest, ATipShowsAfterTwoPositionsAndTheLongDelay) {
    POPUP_ShowToolTip(5, 2, 100, 100, "Line");
    Wait(60);
    EXPECT_FALSE(POPUP_ToolTipShown()) << "one position is not enough";
    POPUP_ShowToolTip(5, 2, 101, 100, "Line");
    EXPECT_STREQ(POPUP_ToolTipText(), "Line");
    Wait(47);
    EXPECT_FALSE(POPUP_ToolTipShown());
    Wait(1);
    EXPECT_TRUE(POPUP_ToolTipShown()) << "8 tenths of a second";
    EXPECT_TRUE(TipUp());
    EXPECT_EQ(POPUP_ToolTipPeriod(), 0u) << "the next tip follows at once";

    // Another item of the same window hides it; its tip needs a move and the long delay again.
    POPUP_ShowToolTip(5, 3, 101, 130, "Arc");
    EXPECT_FALSE(POPUP_ToolTipShown());
    EXPECT_FALSE(TipUp());
    POPUP_ShowToolTip(5, 3, 102, 130, "Arc");
    Wait(47);
    EXPECT_FALSE(POPUP_ToolTipShown());
    Wait(1);
    EXPECT_TRUE(POPUP_ToolTipShown());
}

TEST_F(TipTest, APointerThatRestsWhereItArrivedShowsTheTipAfterTheLongDelay) {
    // One move onto the item, then the poll's report of the rest at the same place.
    POPUP_ShowToolTip(5, 2, 100, 100, "Line");
    EXPECT_STREQ(POPUP_ToolTipText(), "");
    POPUP_ShowToolTip(5, 2, 100, 100, "Line");
    EXPECT_STREQ(POPUP_ToolTipText(), "Line");
    Wait(47);
    EXPECT_FALSE(POPUP_ToolTipShown());
    // Further reports of the rest do not put the tip off.
    POPUP_ShowToolTip(5, 2, 100, 100, "Line");
    Wait(1);
    EXPECT_TRUE(POPUP_ToolTipShown());
}

// The delay counts from the second report: 30 + 18 = 48. Had the repeated position restarted it,
// the tip would not be due before tick 78.
TEST_F(TipTest, AnEmptyTextHidesAndTheSamePositionDoesNotRestart) {
    POPUP_ShowToolTip(5, 2, 100, 100, "Line");
    POPUP_ShowToolTip(5, 2, 101, 100, "Line");
    Wait(30);
    POPUP_ShowToolTip(5, 2, 101, 100, "Line");
    Wait(18);
    EXPECT_TRUE(POPUP_ToolTipShown()) << "the timer was not restarted";
    POPUP_ShowToolTip(5, 2, 102, 100, "");
    EXPECT_FALSE(POPUP_ToolTipShown());
    EXPECT_STREQ(POPUP_ToolTipText(), "");
    EXPECT_EQ(POPUP_ToolTipPeriod(), 48u) << "back to the long delay";
}

// A negative pair sets the short delay to 0 but leaves the long one at 12.
TEST_F(TipTest, DelaysTakeTheLargerAsTheLongOne) {
    POPUP_SetToolTipDelays(2, 12);
    EXPECT_EQ(POPUP_ToolTipDelay(true), 12);
    EXPECT_EQ(POPUP_ToolTipDelay(false), 2);
    POPUP_SetToolTipDelays(-1, -1);
    EXPECT_EQ(POPUP_ToolTipDelay(true), 12);
    EXPECT_EQ(POPUP_ToolTipDelay(false), 0);
}

// Codes 0xF0 to 0xFE stand for F1 to F15, so 0xF3 gives 3 + 1 = 4. They are negative as signed
// char, which a range check has to allow for. Space and 0xFF add nothing.
TEST(TipText, ShortcutKeysAreAppended) {
    struct Case {
        const char* name;
        signed char key;
        const char* want;
    };
    const Case cases[] = {
        {"F4", static_cast<signed char>(0xF3), "Line[F4]"},
        {"F1", static_cast<signed char>(0xF0), "Line[F1]"},
        {"F15", static_cast<signed char>(0xFE), "Line[F15]"},
        {"letter", 'L', "Line[L]"},
        {"exclamation mark", '!', "Line[!]"},
        {"space", ' ', "Line"},
        {"0xFF", static_cast<signed char>(0xFF), "Line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(_PopupFormatHelpString("Line", c.key), c.want);
    }
}

TEST_F(TipTest, PaletteHelpReportsTheItemUnderThePointer) {
    PopUpClass* tools = Tools();
    FlyOut(100, 2, 2);
    // DoHelp takes screen coordinates, and the content starts at y = 76, so this is row 3. The
    // second call, one pixel on, is needed because a first report sets no text.
    tools->DoHelp(12, 76 + 3 * 24 + 10);
    tools->DoHelp(13, 76 + 3 * 24 + 10);
    EXPECT_STREQ(POPUP_ToolTipText(), "Tool help");
    tools->DoHelp(12, 76 + 2 * 24 + 10);
    tools->DoHelp(13, 76 + 2 * 24 + 10);
    EXPECT_STREQ(POPUP_ToolTipText(), "Variant help") << "a tool shows its chosen variant's help";
}

TEST_F(TipTest, ATipBelongsToTheWindowUnderThePointer) {
    PopUpClass* tools = Tools();
    const kvoRect box = Content(tools->GetWindowID());
    const short x = static_cast<short>(box.left + 12), y = static_cast<short>(box.top + 10);
    // Posting a move is not enough; the event must also be taken from the queue for the pointer to
    // count as moved.
    auto pointerAt = [this](short h, short v) {
        events.PostMove(h, v);
        EventRecord e;
        events.Next(&e, 0);
    };

    // The pointer leaves the palette before the delay is over: no tip comes up afterwards.
    pointerAt(x, y);
    tools->DoHelp(x, y);
    tools->DoHelp(static_cast<short>(x + 1), y);
    ASSERT_STREQ(POPUP_ToolTipText(), "Tool help");
    pointerAt(600, 400);
    Wait(60);
    EXPECT_FALSE(POPUP_ToolTipShown());
    EXPECT_FALSE(TipUp());

    // A tip that is up goes down at the next tick after the pointer has left, with no event of
    // the palette saying so, and the next visit starts over with the long delay.
    pointerAt(x, y);
    tools->DoHelp(x, y);
    tools->DoHelp(static_cast<short>(x + 1), y);
    Wait(48);
    ASSERT_TRUE(POPUP_ToolTipShown());
    ASSERT_TRUE(TipUp());
    Wait(30);
    EXPECT_TRUE(TipUp()) << "kept while the pointer stays";
    pointerAt(600, 400);
    Wait(1);
    EXPECT_FALSE(POPUP_ToolTipShown());
    EXPECT_FALSE(TipUp());
    EXPECT_EQ(POPUP_ToolTipPeriod(), 48u);
}

// A box normally sits 6 right of and 16 below the anchor. From 1000 it would reach 1006 + 99 =
// 1105, beyond the 1024-wide screen, so it flips to end 2 before the anchor. The same happens
// vertically: 760 - 2 = 758.
TEST_F(TipTest, TipBoxesStayOnTheScreen) {
    kvoRect box(0, 0, 99, 19);
    POPUP_AdjustRectToolTip(box, 1000, 300);
    EXPECT_EQ(box.right, 998) << "left of the anchor";
    EXPECT_EQ(box.top, 316);
    kvoRect free(0, 0, 99, 19);
    POPUP_AdjustRectToolTip(free, 200, 300);
    EXPECT_EQ(free.left, 206);
    kvoRect low(0, 0, 99, 19);
    POPUP_AdjustRectToolTip(low, 200, 760);
    EXPECT_EQ(low.bottom, 758) << "above the anchor at the bottom";
}

} // namespace
