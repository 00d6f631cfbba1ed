/*
 * Checks timers that count in clock ticks and report each change of state to a callback with a
 * reason number. The fixture runs a manual clock from tick 100, so due times are exact, and a
 * timer acts only when SYS_CheckTimer is called on a new tick. The reasons seen are 0 for added, 1
 * for enabled, 2 for fired, 3 for disabled and 4 for removed. Timers register themselves in one
 * shared list, so a test must destroy those it creates.
 */
#include "platform/system/sys_clock.h"
#include "platform/system/sys_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reasons in the order they arrived; global because the callback receives nothing but the number.
std::vector<unsigned> g_reasons;
void Record(unsigned reason) {
    g_reasons.push_back(reason);
}

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        SYS_UseManualClock(100);
        g_reasons.clear();
    }
    void TearDown() override { SYS_UseSystemClock(); }
    // One run of the tick hook on a new tick.
    void Tick(unsigned ticks = 1) {
        // The clock has to move first, as a second check on the same tick does nothing.
        SYS_AdvanceManualClock(ticks);
        SYS_CheckTimer();
    }
};

} // namespace

TEST_F(Timers, Periods) {
    kvoTimer t(nullptr, 0);
    // At sixty ticks a second a tenth is 6 ticks, so three tenths make 18.
    EXPECT_EQ(t.Tenths(3)->period, 18u);
    EXPECT_EQ(t.Tenths(1)->period, 6u);
    EXPECT_EQ(t.Tenths(0)->period, 0u);
    EXPECT_EQ(t.Seconds(2)->period, 120u);
    EXPECT_EQ(t.Minutes(1)->period, 3600u);
    EXPECT_EQ(t.SetTriggerCB(Record)->triggerCB, &Record);
}

TEST_F(Timers, OneFiringYieldsDisabledFiredEnabled) {
    kvoTimer t(Record, 5);
    ASSERT_EQ(g_reasons, std::vector<unsigned>{0}); // added
    EXPECT_EQ(t.Enable(1), 1);
    // The due time is the current tick plus the period: 100 + 5.
    EXPECT_EQ(t.due, 105u);
    g_reasons.clear();
    Tick(4); // 104: not yet
    EXPECT_TRUE(g_reasons.empty());
    Tick(1); // 105
    EXPECT_EQ(g_reasons, (std::vector<unsigned>{3, 2, 1}));
    EXPECT_EQ(t.enabled, 1);
    EXPECT_EQ(t.due, 110u);
    g_reasons.clear();
    // Tick 115 is past the due time of 110. The timer fires once, and the next due time is 115 + 5
    // = 120, not 110 + 5.
    Tick(10); // late: fires once, due from now
    EXPECT_EQ(g_reasons, (std::vector<unsigned>{3, 2, 1}));
    EXPECT_EQ(t.due, 120u);
}

TEST_F(Timers, OneShotStaysDisabled) {
    kvoTimer t(Record, 2);
    t.oneShot = 1;
    t.Enable(1);
    g_reasons.clear();
    Tick(2);
    EXPECT_EQ(g_reasons, (std::vector<unsigned>{3, 2}));
    EXPECT_EQ(t.enabled, 0);
    g_reasons.clear();
    Tick(10);
    EXPECT_TRUE(g_reasons.empty());
    // A one-shot timer can be used again: the enabling reports 1, and the firing then disables it
    // once more.
    t.Enable(1);
    Tick(2);
    EXPECT_EQ(g_reasons, (std::vector<unsigned>{1, 3, 2}));
}

TEST_F(Timers, EnablingAnEnabledTimerChangesNothing) {
    kvoTimer t(Record, 10);
    t.Enable(1);
    g_reasons.clear();
    // The clock moves so that a restart would show: due stays at 110 and does not become 113.
    SYS_AdvanceManualClock(3);
    EXPECT_EQ(t.Enable(1), 0);
    EXPECT_EQ(t.due, 110u);
    EXPECT_TRUE(g_reasons.empty());
    EXPECT_EQ(t.Disable(), 1);
    EXPECT_EQ(t.Disable(), 0);
    EXPECT_EQ(g_reasons, std::vector<unsigned>{3});
}

TEST_F(Timers, HookRunsAtMostOncePerTick) {
    // Static because a lambda without captures is needed to serve as a plain function; it is reset
    // in case the test runs more than once.
    static int runs = 0;
    runs = 0;
    SYS_SetTickHook([] { ++runs; });
    SYS_AdvanceManualClock(1);
    SYS_CheckTimer();
    SYS_CheckTimer();
    SYS_CheckTimer();
    EXPECT_EQ(runs, 1);
    Tick();
    EXPECT_EQ(runs, 2);
    // The idle call shares the once-per-tick limit, so on a tick already served it adds no run.
    DoIdle(); // the idle timer asks too
    EXPECT_EQ(runs, 2);
    Tick();
    DoIdle();
    EXPECT_EQ(runs, 3);
    SYS_SetTickHook(nullptr);
    Tick();
    EXPECT_EQ(runs, 3);
}

TEST_F(Timers, ZeroPeriodFiresOnEveryTick) {
    static int fired = 0;
    fired = 0;
    // Adds 1 only for reason 2, so enabling and disabling do not count.
    kvoTimer t([](unsigned r) { fired += r == 2; }, 0);
    t.Enable(1);
    for (int i = 0; i < 4; ++i)
        Tick();
    SYS_CheckTimer(); // the same tick again
    EXPECT_EQ(fired, 4);
}

TEST_F(Timers, TimerAddedDuringAFiringWaitsForTheNextPass) {
    static kvoTimer* added = nullptr;
    static int addedFired = 0;
    addedFired = 0;
    kvoTimer t(
        [](unsigned r) {
            if (r == 2 && !added) {
                // With a period of 0 the new timer is due at once, so it would fire in this very
                // pass if the pass did not hold it back. The check for null above keeps it to a
                // single timer.
                added = new kvoTimer([](unsigned q) { addedFired += q == 2; }, 0);
                added->Enable(1);
            }
        },
        0);
    t.oneShot = 1;
    t.Enable(1);
    Tick();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(addedFired, 0);
    Tick();
    EXPECT_EQ(addedFired, 1);
    delete added;
    // Set back to null so that a repeated run creates its timer again.
    added = nullptr;
}

TEST_F(Timers, DestroyingRemovesAndFreesTheEntry) {
    auto* t = new kvoTimer(Record, 1);
    t->Enable(1);
    // Taken while the timer holds an entry. The count does not grow when the next timer is made,
    // because that one moves into the emptied entry.
    const long entries = kvoTimer::_Timers.Qty();
    g_reasons.clear();
    delete t;
    // Deleting an enabled timer disables it first and then removes it.
    EXPECT_EQ(g_reasons, (std::vector<unsigned>{3, 4}));
    kvoTimer next(nullptr, 1);
    EXPECT_EQ(kvoTimer::_Timers.Qty(), entries); // the empty entry is reused
    EXPECT_EQ(kvoTimer::_Timers.DropTimer(nullptr), 0);
    EXPECT_EQ(kvoTimer::_Timers.AddTimer(nullptr), 0);
    unsigned ticks = 0;
    EXPECT_EQ(kvoTimer::_Timers.GetTicks(&ticks), ticks);
}

TEST_F(Timers, TimerAddedIntoAnEmptiedEntryWaitsForTheNextPass) {
    static kvoTimer* added = nullptr;
    static int addedFired = 0;
    addedFired = 0;
    kvoTimer t(
        [](unsigned r) {
            if (r == 2 && !added) {
                added = new kvoTimer([](unsigned q) { addedFired += q == 2; }, 0);
                added->Enable(1);
            }
        },
        0);
    // Entries after t's that removed timers left empty: the one added during the firing takes
    // one of them.
    delete new kvoTimer(nullptr, 1);
    delete new kvoTimer(nullptr, 1);
    t.oneShot = 1;
    t.Enable(1);
    Tick();
    ASSERT_NE(added, nullptr);
    // The reused entry comes after that of the firing timer, so the running pass still gets to it
    // and must leave it for the next one.
    EXPECT_EQ(addedFired, 0);
    Tick();
    EXPECT_EQ(addedFired, 1);
    delete added;
    added = nullptr;
}
