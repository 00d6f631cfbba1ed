// The message log window and its appender: the line limit from "msglog.ini", one line per
// message, the threshold, auto-show, Clear's enable rule, the layout, and a message logged
// while another is being added waiting for it instead of re-entering.

#include "interaction/dialogs/logs/msglogdlg.h"

#include "foundation/logging/layout.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/appfile.h"
#include "platform/system/sys_controls.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Formats the bare text.
class TextLayout : public Log::ILayout {
public:
    void Format(std::ostream& out, const Log::Message& m) override { out << m.GetText(); }
};

// Each test writes its own settings through Make and then talks to a fresh appender directly,
// without a logger in between, so the threshold and limits it sees are the appender's own.
class MsgLog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ini = FILE_BuildAppFile(2, "msglog.ini");
        // An ofstream does not create missing folders; without this step Make would write no file
        // and a test would run on the defaults instead of its settings.
        std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
    }
    void TearDown() override {
        // The appender goes first, so that it and its window are gone before the settings file is
        // removed and the base fixture shuts down.
        appender.reset();
        std::filesystem::remove(ini);
        DialogTest::TearDown();
    }
    void Make(const char* settings, Log::Level::Value threshold = Log::Level::Warning) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the appender is built. Opening truncates, so a second Make in one test replaces the
        // settings instead of adding to them.
        std::ofstream(ini, std::ios::binary) << settings;
        // On a second Make the new appender is built before the old one is released. A test that
        // needs the old one gone first calls reset() itself.
        appender = std::make_unique<kvoMsgLogAppender>(threshold);
    }
    void Log(const char* text, Log::Level::Value level = Log::Level::Warning) {
        appender->Append(layout, Log::Message(level, text));
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (unsigned i = 0; i < appender->Window()->LineCount(); ++i)
            out.push_back(appender->Window()->Line(i));
        return out;
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        // Reads the native control record and not the dialog's own bookkeeping, so a test sees the
        // state that reached the control. A control without a record counts as disabled.
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    std::string ini;
    TextLayout layout;
    std::unique_ptr<kvoMsgLogAppender> appender;
};

TEST_F(MsgLog, TheLineLimitKeepsTheNewestLines) {
    // Five lines go in each time. With a limit of 3 the two oldest, a and b, drop off the top; 0
    // means no limit, so all five stay; the empty file falls back to 100, which five lines do not
    // reach.
    struct Case {
        const char* settings;
        std::vector<std::string> kept;
    } cases[] = {
        {"[Message Log]\nMaxItems=3\n", {"c", "d", "e"}},
        {"[Message Log]\nMaxItems=0\n", {"a", "b", "c", "d", "e"}},
        {"", {"a", "b", "c", "d", "e"}}, // the default, 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Make(c.settings);
        // Must come before the logging: a window that is hidden and not set to auto-show drops its
        // messages.
        MSGLOG_ForceShow();
        for (const char* t : {"a", "b", "c", "d", "e"})
            Log(t);
        EXPECT_EQ(Lines(), c.kept);
    }
    // Relies on the empty settings being the last case of the table, since that appender is still
    // the current one here.
    EXPECT_EQ(appender->Window()->GetMaxSize(), 100u);
    appender->Window()->SetMaxSize(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"d", "e"})) << "a smaller limit trims at once";
}

TEST_F(MsgLog, ADoubleClickInTheListRemovesTheLimit) {
    Make("[Message Log]\nMaxItems=2\n");
    MSGLOG_ForceShow();
    kvoDialog& d = *appender->Window();
    kvoEvent click(0x201, 0, d.FindCtl(kvoMsgLogDlgC::kList));
    kvoDialog::SysDispatchEvent(&d, kvoMsgLogDlgC::kList, click);
    // One line more than the limit of 2: had the click left the limit in place, only b and c would
    // remain.
    for (const char* t : {"a", "b", "c"})
        Log(t);
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(MsgLog, TabsBecomeBlanksAndLineBreaksGo) {
    Make("");
    MSGLOG_ForceShow();
    // The tab turns into one blank while \r and \n vanish with nothing in their place, so "two"
    // and "three" are joined and the message stays a single list line.
    Log("one\ttwo\r\nthree\n");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one twothree"}));
}

TEST_F(MsgLog, TheThresholdAndAHiddenWindowDropMessages) {
    Make("[Message Log]\nAutoShow=FALSE\n");
    // This text is dropped, not held back: it does not turn up in the list after the window is
    // shown below.
    Log("while hidden");
    EXPECT_FALSE(appender->Window()->IsManaged());
    MSGLOG_ForceShow();
    EXPECT_TRUE(appender->Window()->IsManaged());
    // Info lies below the Warning threshold that Make sets by default, so it is left out although
    // the window is visible.
    Log("a note", Log::Level::Info);
    Log("shown");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"shown"}));

    // Closing only hides: the lines stay, and auto-show brings the window back.
    appender.reset();
    Make("[Message Log]\nAutoShow=TRUE\n");
    Log("first");
    EXPECT_TRUE(appender->Window()->IsManaged()) << "shown by the message";
    kvoEventDlg close(259);
    kvoDialog::SysDispatchEvent(appender->Window(), kvoMsgLogDlgC::kDialog, close);
    EXPECT_FALSE(appender->Window()->IsManaged());
    Log("second");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(MsgLog, ClearIsEnabledOnlyWithLines) {
    Make("");
    MSGLOG_ForceShow();
    kvoMsgLogDlgC& d = *appender->Window();
    EXPECT_FALSE(Enabled(d, kvoMsgLogDlgC::kClear));
    Log("x");
    EXPECT_TRUE(Enabled(d, kvoMsgLogDlgC::kClear));
    // The press travels through the normal dispatch, so both the handler and the refresh of the
    // button state after it are covered.
    kvoEventPushBtn press(0x500, d.FindCtl(kvoMsgLogDlgC::kClear));
    kvoDialog::SysDispatchEvent(&d, kvoMsgLogDlgC::kClear, press);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(Enabled(d, kvoMsgLogDlgC::kClear));
}

TEST_F(MsgLog, TheLayoutFollowsTheClientSize) {
    // Traced for 469 by 236: the list ends at 469 - 10 = 459 and 236 - 37 = 199, and the button
    // row runs from 236 - 26 = 210 to 236 - 5 = 231. Between widths 352 and 353 the list grows by
    // one while Clear stays where it is.
    struct Case {
        unsigned short w, h;
        kvoRect list, clear;
    } cases[] = {
        {469, 236, {5, 5, 459, 199}, {182, 210, 285, 231}},
        {352, 177, {5, 5, 342, 140}, {139, 151, 213, 172}},
        {353, 177, {5, 5, 343, 140}, {139, 151, 213, 172}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        kvoRect r[2];
        // Layout takes the height before the width, the reverse of the table's order.
        kvoMsgLogDlgC::Layout(c.h, c.w, r);
        for (int i = 0; i < 2; ++i) {
            const kvoRect& want = i ? c.clear : c.list;
            EXPECT_EQ(r[i].left, want.left) << i;
            EXPECT_EQ(r[i].top, want.top) << i;
            EXPECT_EQ(r[i].right, want.right) << i;
            EXPECT_EQ(r[i].bottom, want.bottom) << i;
        }
    }
}

// Formatting logs once more, as a window that reports a problem while showing could.
class ReLogLayout : public Log::ILayout {
public:
    kvoMsgLogAppender* appender = nullptr;
    // Counts the Format calls. "outer" makes it 1 and logs "inner", which makes it 2 and logs
    // nothing more; the bound of 50 ends a runaway recursion.
    int depth = 0;
    void Format(std::ostream& out, const Log::Message& m) override {
        out << m.GetText();
        if (++depth < 50 && m.GetText() == "outer")
            appender->Append(*this, Log::Message(Log::Level::Error, "inner"));
    }
};

TEST_F(MsgLog, AMessageLoggedWhileOneIsAddedWaitsForIt) {
    Make("");
    MSGLOG_ForceShow();
    ReLogLayout relog;
    relog.appender = appender.get();
    appender->Append(relog, Log::Message(Log::Level::Warning, "outer"));
    // "inner" is logged while "outer" is still being formatted. Added on the spot it would stand
    // first; this order shows that it waited.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(relog.depth, 2) << "no re-entry";
}

TEST_F(MsgLog, TheGlobalsFollowTheAppender) {
    Make("");
    EXPECT_EQ(pLog, appender.get());
    EXPECT_EQ(pDlg, appender->Window());
    appender.reset();
    EXPECT_EQ(pLog, nullptr);
    EXPECT_EQ(pDlg, nullptr);
    MSGLOG_ForceShow(); // nothing to show, no crash
}

} // namespace

namespace {

// An import's log shown in the window: a hidden window comes up with the file's lines after
// what it held; without a window or a file nothing is shown and the caller is told.
TEST_F(MsgLog, ALogFileIsShownInTheWindowLineByLine) {
    const std::string log = (std::filesystem::path(ini).parent_path() / "Import.txt").string();
    // The blank second line is left out of the list, and the tab before "Units" shows up as one
    // blank, so three file lines give two list lines.
    std::ofstream(log, std::ios::binary) << "1 WIPEOUT not converted\r\n\r\n\tUnits: mm\n";
    Make("[Message Log]\r\nAutoShow=FALSE\r\n");
    MSGLOG_ForceShow();
    Log("earlier");
    // Hides the window but keeps "earlier" in it, so the file's lines must come after that one.
    appender->Window()->Unmanage();
    EXPECT_FALSE(MSGLOG_ShowFile(log + ".missing"));
    EXPECT_FALSE(appender->Window()->IsManaged()) << "nothing to show";
    ASSERT_TRUE(MSGLOG_ShowFile(log));
    EXPECT_TRUE(appender->Window()->IsManaged());
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"earlier", "1 WIPEOUT not converted", " Units: mm"}));
    appender.reset();
    // The file still exists here, so the refusal comes from the absent window alone.
    EXPECT_FALSE(MSGLOG_ShowFile(log)) << "no window";
    std::filesystem::remove(log);
}

} // namespace
