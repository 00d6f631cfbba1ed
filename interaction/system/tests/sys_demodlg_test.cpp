// The demo dialog: the files it lists, where a chosen demo plays from, and the run button
// answered by a scripted click.

#include "interaction/system/sys_demodlg.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/appfolders.h"
#include "platform/system/sys_journal.h"

#include <filesystem>
#include <fstream>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // Checks the demo dialog against real files on disk. The fixture empties and rebuilds the
    // demos folder for each test, using the same folder query as the dialog, and tests drop small
    // files into its two subfolders. Some tests call LoadList or the JOURN_ functions directly;
    // others issue their clicks before the dialog is managed and then read what it stored.
    return "leak:libfontconfig.so\n";
}

namespace {

class DemoDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        demos = FILE_QueryDemosFolder();
        if (!demos.empty() && demos.back() != '/') demos += '/';
        // Clears what an interrupted earlier run may have left, since a stray file would change
        // the listed names.
        std::filesystem::remove_all(demos);
        std::filesystem::create_directories(demos + "Common");
        std::filesystem::create_directories(demos + kDemoProductFolder);
    }
    void TearDown() override {
        std::filesystem::remove_all(demos);
        DialogTest::TearDown();
    }
    // The name is relative to the demos folder, and its subfolder must exist already because a
    // file stream creates no folders.
    void Touch(const std::string& name) { std::ofstream(demos + name) << "x"; }
    std::string demos;
};

TEST_F(DemoDialog, ListsJournalsAndMoviesOfBothFoldersAndSelectsTheFirst) {
    Touch("Common/intro.mj");
    Touch("Common/readme.txt");
    Touch(std::string(kDemoProductFolder) + "/solids.wj");
    Touch(std::string(kDemoProductFolder) + "/tour.mov");
    kvoDemoDlgC dlg;
    dlg.LoadList();
    std::vector<std::string> sorted = dlg.files;
    // The first entry is left in place because it has to come from Common; the rest are sorted
    // because a folder gives its names in no fixed order.
    std::sort(sorted.begin() + 1, sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"intro.mj", "solids.wj", "tour.mov"}))
        << "Common's first, the text file left out";
    auto* list = static_cast<kvoListControl*>(dlg.FindCtl(101));
    ASSERT_NE(list, nullptr);
    char text[64] = {};
    list->GetCurItem(text, sizeof text);
    EXPECT_EQ(std::string(text), "intro.mj");
}

TEST_F(DemoDialog, ADemoPlaysFromCommonWhenItIsThereAndNamesDecideTheKind) {
    Touch("Common/both.mj");
    Touch(std::string(kDemoProductFolder) + "/both.mj");
    Touch(std::string(kDemoProductFolder) + "/product.mov");
    struct Case {
        const char* name;
        const char* folder;
        short kind;
    } cases[] = {{"both.mj", "Common/", 1},
                 {"product.mov", "Quillmark Mac Sorvel 2D/3D/", 2},
                 {"nowhere.wj", "Quillmark Mac Sorvel 2D/3D/", 1},
                 {"notes.txt", "Quillmark Mac Sorvel 2D/3D/", 0}};
    // "nowhere.wj" is never created: its kind comes from the name alone, and its folder is the
    // product fallback.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JOURN_DemoFolder(demos, c.name), demos + c.folder);
        EXPECT_EQ(JOURN_DemoKind(c.name), c.kind);
    }
}

TEST_F(DemoDialog, RunTakesTheSelectionAndTheFastReplayBox) {
    Touch("Common/intro.mj");
    kvoDemoDlgC dlg;
    dlg.LoadList();
    // 107 is the Fast Replay box. Both clicks come before Manage, which then answers them and
    // returns 1.
    Click(*dlg.FindCtl(107));
    Click(*dlg.FindCtl(kvoIdOK));
    EXPECT_EQ(dlg.Manage(), 1);
    EXPECT_EQ(dlg.selection, "intro.mj");
    EXPECT_EQ(dlg.fastReplay, 1);

    // Cancel never copies the list's current row, so the selection keeps its initial empty value.
    kvoDemoDlgC cancelled;
    Click(*cancelled.FindCtl(kvoIdCancel));
    EXPECT_EQ(cancelled.Manage(), 0);
    EXPECT_TRUE(cancelled.selection.empty());
}

TEST_F(DemoDialog, AFastReplayPlaysTheJournalWithoutDelays) {
    std::ofstream(demos + "Common/intro.mj") << "NOTE:hello\n";
    // The journal's completion alert.
    DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) { return short(1); };
    for (short fast : {short(1), short(0)}) {
        SCOPED_TRACE(fast);
        {
            // Where the dialog's controls will be: a dialog of the same kind placed the same way.
            kvoDemoDlgC probe;
            if (fast) Click(*probe.FindCtl(107));
            // The probe is gone before JOURN_DemoDialog builds its own dialog, which is the one
            // meant to receive the clicks.
            Click(*probe.FindCtl(kvoIdOK));
        }
        JOURN_DemoDialog();
        EXPECT_TRUE(JOURN_RecallEvents());
        // The start delay is already back at 1 by now, so a 0 here shows that the journal kept the
        // delay it was started with.
        EXPECT_EQ(JOURN_DelayTicks(), fast ? 0 : 1);
        // Ends this journal so that the next pass starts with none under way.
        JOURN_Stop();
    }
}

} // namespace
