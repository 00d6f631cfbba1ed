// Automatic backups of the file group: counting changes per drawing window, the one-shot timer
// on the manual clock, the guards, the backup names and a failed backup.

#include "foundation/basics/testing/scratchdir.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_timer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test runs on scratch folders, a manual clock and host callbacks that only record: a backup
// shows in written, a message in told.
class AutoSave : public ::testing::Test {
protected:
    // The folders are redirected before PREFS_Init, since the preference groups read their files
    // as they are made. Window 1 starts as the open, current drawing with auto-save on, which is
    // off by default.
    void SetUp() override {
        FILE_OverrideBaseFolders(dir.File("user/"), dir.File("all/"), dir.File("app/"));
        std::filesystem::create_directories(dir.File("user/Environ"));
        SYS_UseManualClock(1000);
        globals = new GlobalClass();
        PREFS_AutoSaveHost().drawingOpen = [this](short id) { return open.count(id) > 0; };
        PREFS_AutoSaveHost().writeBackup = [this](short id, FileNameSpec const& target) {
            written.emplace_back(id, target.name);
            return writeResult;
        };
        PREFS_AutoSaveHost().tell = [this](const std::string& text) { told.push_back(text); };
        PREFS_Init();
        filing = prefs->m_filing;
        filing->m_autoSave = 1;
        Current(1, "Bracket.vq3");
    }
    void TearDown() override {
        PREFS_CleanUp();
        // The callbacks capture this fixture, so they must not outlive it in the shared host.
        PREFS_AutoSaveHost() = kvoAutoSaveHost();
        delete globals;
        globals = nullptr;
        SYS_UseSystemClock();
        FILE_OverrideBaseFolders("", "", "");
    }
    // The drawing window id with a file of that name becomes current.
    void Current(short id, const char* name) {
        open.insert(id);
        globals->m_curWindow = id;
        FileNameSpec file(("/d" + std::to_string(id) + "/" + name).c_str());
        filing->SetCurrentFile(file);
    }
    // With commands 0 the number of changes triggers nothing and the timer is left to do it.
    // SaveSettings also stops a running timer when auto-save has been turned off.
    void Settings(uint32_t commands, uint32_t minutes) {
        filing->m_autoSaveCommands = commands;
        filing->m_autoSaveMinutes = minutes;
        filing->SaveSettings();
    }
    // The timers are checked once, after the whole jump, so a backup that falls due part-way is
    // made at the end of it.
    static void Tick(unsigned ticks) {
        SYS_AdvanceManualClock(ticks);
        SYS_CheckTimer();
    }

    ScratchDir dir{"qm-autosave-"};
    kvoFilePrefsGroup* filing = nullptr;
    std::set<short> open;
    // One entry for each call of writeBackup, failed ones included.
    std::vector<std::pair<short, std::string>> written;
    std::vector<std::string> told;
    // What writeBackup returns: 1 for a backup made, 0 for a failure.
    short writeResult = 1;
};

// c a change, u an undo, s a save.
TEST_F(AutoSave, ChangesUndoesAndSavesCountTowardsTheBackup) {
    struct Case {
        const char* steps;
        short autoSave;
        size_t backups;
        int32_t countAfter;
    } cases[] = {
        {"ccc", 1, 1, 0},   {"cc", 1, 0, 2},  {"ccuc", 1, 0, 2},   {"ccucc", 1, 1, 0},
        {"ccscc", 1, 0, 2}, {"uuc", 1, 0, 1}, {"cccccc", 1, 2, 0}, {"cccccc", 0, 0, 0},
    };
    // Three changes make a backup and the clock stands still, so the steps alone decide.
    Settings(3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.steps) + (c.autoSave ? "" : " off"));
        // Clears the count the row before left, such as the 2 after "cc"; without it the next row
        // would start there.
        filing->DecrCommandCount(1);
        filing->m_autoSave = c.autoSave;
        written.clear();
        // "ccucc" counts 1, 2, 1, 2, 3, which makes the backup and returns the count to 0. In
        // "uuc" the undos stop at 0, so the one change gives 1 and not -1.
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'c') filing->CheckAutoSave();
            if (*s == 'u') filing->DecrCommandCount(0);
            if (*s == 's') filing->DecrCommandCount(1);
        }
        EXPECT_EQ(written.size(), c.backups);
        EXPECT_EQ(filing->m_commandCount, c.countAfter);
    }
}

TEST_F(AutoSave, TheTimerRunsFromTheFirstChangeForItsMinutes) {
    Settings(0, 1);
    filing->CheckAutoSave();
    EXPECT_TRUE(filing->TimerRunning(1));
    Tick(1000);
    filing->CheckAutoSave(); // later changes do not move the due time
    // A minute is 3600 ticks: 1000 + 2599 is one short and the next tick completes it. Had the
    // second change restarted the timer, it would be due only at 4600.
    Tick(2599);
    EXPECT_TRUE(written.empty());
    Tick(1);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(filing->m_commandCount, 0);
    EXPECT_FALSE(filing->TimerRunning(1));

    // Saving, or undoing back to no change, stops it.
    for (const char* stop : {"save", "undo"}) {
        SCOPED_TRACE(stop);
        written.clear();
        filing->CheckAutoSave();
        filing->DecrCommandCount(stop[0] == 's' ? 1 : 0);
        EXPECT_FALSE(filing->TimerRunning(1));
        Tick(4000);
        EXPECT_TRUE(written.empty());
    }
    // Turning auto-save off on the page stops a running timer.
    filing->CheckAutoSave();
    filing->m_autoSave = 0;
    filing->SaveSettings();
    EXPECT_FALSE(filing->TimerRunning(1));
    Tick(4000);
    EXPECT_TRUE(written.empty());
}

TEST_F(AutoSave, NoBackupWhileAGuardLivesOneFallingDueWaitsForTheLastGuard) {
    Settings(2, 1);
    {
        AutoSaveDisable reading;
        filing->CheckAutoSave();
        filing->CheckAutoSave();
        EXPECT_EQ(filing->m_commandCount, 0) << "changes during a read are not counted";
    }
    // One change, under the limit of 2, starts the one-minute timer, so the backup below can only
    // come from the timer.
    filing->CheckAutoSave();
    {
        AutoSaveDisable outer;
        {
            AutoSaveDisable inner;
            Tick(3600);
            EXPECT_TRUE(written.empty()) << "the timer fell due during a read";
        }
        Tick(10);
        EXPECT_TRUE(written.empty()) << "one guard is still alive";
    }
    EXPECT_TRUE(written.empty()) << "the backup waits for the file command to return";
    // The last guard's destructor makes no backup itself; the next timer check does.
    Tick(1);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, 1);
    EXPECT_FALSE(AutoSaveDisable::Active());
}

TEST_F(AutoSave, EachDrawingIsCountedTimedAndBackedUpOnItsOwn) {
    Settings(3, 1);
    filing->CheckAutoSave();
    filing->CheckAutoSave();
    // Window 1's timer started at tick 0 and falls due at 3600, window 2's starts at 100 and falls
    // due at 3700. The 3500 ticks further down therefore reach only the first.
    Tick(100);
    Current(2, "Plate.vq3");
    filing->CheckAutoSave();
    EXPECT_EQ(filing->m_commandCount, 1);
    EXPECT_EQ(filing->CountOf(1), 2);
    // Window 1's timer falls due while window 2 is current: window 1 is backed up.
    Tick(3500);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], (std::pair<short, std::string>(1, "Bracket.bk0.vq3")));
    EXPECT_EQ(filing->CountOf(1), 0);
    EXPECT_EQ(filing->m_commandCount, 1);
    filing->CheckAutoSave();
    filing->CheckAutoSave();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], (std::pair<short, std::string>(2, "Plate.bk1.vq3")));
    // A drawing closed before its timer fell due is not written.
    Current(3, "Gone.vq3");
    filing->CheckAutoSave();
    open.erase(3);
    Tick(3600);
    EXPECT_EQ(written.size(), 2u);
}

TEST_F(AutoSave, BackupNamesOfDrawingsThatAgreeUpToTheCutDoNotCollide) {
    // The number after bk advances with each name asked for, whichever the window, and with two
    // temporary files it runs 0, 1, 0, 1.
    filing->m_maxTmpFiles = 2;
    // Names are cut at the first dot and limited to 23 characters, which with ".bk0.vq3" makes 31.
    // A suffix counts within the 23: window 5 keeps 21 letters and "-2".
    struct Case {
        short window;
        const char* file;
        const char* expected;
    } cases[] = {
        {1, "Bracket.vq3", "Bracket.bk0.vq3"},
        {2, "Bracket.vq3", "Bracket-2.bk1.vq3"}, // the same name in another folder
        {1, "Bracket.vq3", "Bracket.bk0.vq3"},
        {3, "Bracket.old.vq3", "Bracket-3.bk1.vq3"},
        {4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd.vq3", "ABCDEFGHIJKLMNOPQRSTUVW.bk0.vq3"},
        {5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.vq3", "ABCDEFGHIJKLMNOPQRSTU-2.bk1.vq3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        open.insert(c.window);
        const std::string name = filing->BackupName(c.window, c.file);
        EXPECT_EQ(name, c.expected);
        EXPECT_LE(name.size(), 31u);
    }
    // Once its drawing is closed a name is free again; the others keep theirs.
    open.erase(1);
    open.insert(6);
    EXPECT_EQ(filing->BackupName(6, "Bracket.vq3"), "Bracket.bk0.vq3");
    EXPECT_EQ(filing->BackupName(2, "Bracket.vq3"), "Bracket-2.bk1.vq3");
}

TEST_F(AutoSave, AFailedBackupIsReportedAndTheNextChangeTriesAgain) {
    Settings(2, 0);
    writeResult = 0;
    filing->CheckAutoSave();
    EXPECT_EQ(filing->CheckAutoSave(), 0);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Bracket.bk0.vq3"), std::string::npos) << told[0];
    EXPECT_EQ(filing->m_commandCount, 2) << "the count is kept";
    writeResult = 1;
    EXPECT_EQ(filing->CheckAutoSave(), 1);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(filing->m_commandCount, 0);
}

// A closed drawing window takes its count and its timer with it: nothing falls due for it, and a
// window opened later under the same id counts from nothing.
TEST_F(AutoSave, AClosedWindowsCountAndTimerGoWithIt) {
    Settings(3, 5);
    Current(2, "Plate.vq3");
    filing->CheckAutoSave();
    filing->CheckAutoSave();
    ASSERT_TRUE(filing->TimerRunning(2));
    filing->DrawingClosed(2);
    open.erase(2);
    Current(1, "Bracket.vq3");
    // Five minutes are 18000 ticks, so this passes the time at which window 2's timer would have
    // fired.
    Tick(5 * 3600 + 1);
    EXPECT_TRUE(written.empty()) << "no backup of the closed drawing";
    // The id is open again, so drawingOpen can no longer tell the old drawing from the new;
    // DrawingClosed has to have dropped the count.
    Current(2, "Rail.vq3");
    EXPECT_EQ(filing->CountOf(2), 0);
    EXPECT_FALSE(filing->TimerRunning(2));
    // A leftover 2 would make the first of these the third change and write a backup.
    filing->CheckAutoSave();
    filing->CheckAutoSave();
    EXPECT_TRUE(written.empty()) << "two changes of the new drawing are not three";
}

} // namespace
