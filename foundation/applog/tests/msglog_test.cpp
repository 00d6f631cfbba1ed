/*
 * Checks the exact text that the application log and the import log produce. The fixture freezes
 * the clock and empties the captured output before each of its tests, so whole lines can be
 * compared, stamp included. File tests write to temporary paths and read the result back. The
 * application log stays registered once a test has opened it, whereas the import log is closed
 * after each fixture test.
 */
#include "foundation/applog/logger.h"
#include "foundation/applog/msglog.h"

#include "foundation/logging/testing/logcapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using logtest::Captured;

std::time_t NewYear2009() {
    std::tm tm{};
    // tm_year counts from 1900, so 109 is 2009; tm_isdst of -1 lets mktime work out daylight
    // saving for the local zone.
    tm.tm_year = 109;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string TempPath(const std::string& name) {
    // The process id keeps test runs that go on at the same time from sharing a file.
    return ::testing::TempDir() + "msglog_" + std::to_string(getpid()) + "_" + name;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MsgLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimeStamp::SetClock(NewYear2009);
        Captured().str("");
    }
    void TearDown() override {
        TimeStamp::SetClock(nullptr);
        // The import log is a global, so one left open by a failed assertion would make the next
        // test's LOGGER_StartLog return 0.
        LOGGER_EndLog();
    }
    // Reads and empties the capture in one step, so each expectation sees only what was logged
    // since the previous one.
    static std::string Take() {
        std::string text = Captured().str();
        Captured().str("");
        return text;
    }
};

} // namespace

// Covers the combinations of file, line and category. A context adds its name, a slash, a colon
// and a tab before the text; a message without one follows the level directly.
TEST_F(MsgLogTest, ContextNamesFromFileAndLine) {
    const std::string stamp = "01.01.2009.00:00:00:";
    struct Case {
        const char* name;
        void (*log)();
        std::string line;
    } cases[] = {
        {"error with file and line", [] { MSGLOG_AddErrorMsg("msg", "/a/b/file", 12); },
         stamp + "Error:file/line 12/:\tmsg\n"},
        {"no file, no line", [] { MSGLOG_AddErrorMsg("msg", nullptr, -1); }, stamp + "Error:msg\n"},
        {"line only", [] { MSGLOG_AddWarningMsg("msg", nullptr, 12); },
         stamp + "Warning:line 12/:\tmsg\n"},
        {"file only", [] { MSGLOG_AddInfoMsg("msg", "src/istring.cpp", -1); },
         stamp + "Info:istring.cpp/:\tmsg\n"},
        {"trace category dropped without file and line",
         [] { MSGLOG_AddTrace(MSGLOG_TRACE_UNDO, "undo", nullptr, -1); }, stamp + "Trace:undo\n"},
        {"trace category first",
         [] { MSGLOG_AddTrace(MSGLOG_TRACE_UNDO, "undo", "/x/undo.cpp", 5); },
         stamp + "Trace:Trace_Undo/undo.cpp/line 5/:\tundo\n"},
        {"null message", [] { MSGLOG_AddErrorMsg(nullptr, "/a/b/file", 12); }, ""},
        {"debug", [] { MSGLOG_AddDebugMsg("msg", "/a/b/file", 12); }, ""},
    };
    for (const Case& c : cases) {
        c.log();
        EXPECT_EQ(Take(), c.line) << c.name;
    }
    // Each message's context must be gone once the call returns, or it would prefix whatever is
    // logged next.
    EXPECT_EQ(Log::Context::GetTopContext(), nullptr);
}

TEST_F(MsgLogTest, NestsInsideAnOpenContext) {
    Log::Context outer("outer");
    MSGLOG_AddErrorMsg("msg", "/a/b/file", 12);
    EXPECT_EQ(Take(), "01.01.2009.00:00:00:Error:outer/file/line 12/:\tmsg\n");
    // Without file and line no new context is opened, yet the message still carries the one
    // already open around it.
    MSGLOG_AddInfoMsg("plain", nullptr, -1);
    EXPECT_EQ(Take(), "01.01.2009.00:00:00:Info:outer/:\tplain\n");
    EXPECT_EQ(Log::Context::GetTopContext(), &outer);
}

// The failing open comes first because after a successful one every further call is refused,
// whatever its path.
TEST_F(MsgLogTest, ApplicationLogOpensOnceAndKeepsTraceOut) {
    std::string reason = "unset";
    const std::string missing = TempPath("no-such-folder") + "/AppLog.log";
    EXPECT_EQ(MSGLOG_OpenAppLog(missing, &reason), 0);
    EXPECT_EQ(reason, missing + ": No such file or directory");
    EXPECT_EQ(MSGLOG_AppLogAppender(), nullptr);

    const std::string path = TempPath("AppLog.log");
    ASSERT_EQ(MSGLOG_OpenAppLog(path, &reason), 1) << reason;
    EXPECT_EQ(reason, "");
    ASSERT_NE(MSGLOG_AppLogAppender(), nullptr);
    EXPECT_TRUE(MSGLOG_AppLogAppender()->IsOpen());
    // The same path is refused as well: the check looks at whether a log was opened, not at which
    // file.
    EXPECT_EQ(MSGLOG_OpenAppLog(path, &reason), 0);
    EXPECT_NE(reason.find("open already"), std::string::npos);

    // The appender's threshold is Info, so this trace must be absent from the file compared below.
    MSGLOG_AddTrace(MSGLOG_TRACE_UNDO, "a trace", "/src/undo.cpp", 40);
    MSGLOG_AddInfoMsg("an info", nullptr, -1);
    MSGLOG_AddErrorMsg("an error", "/a/b/file", 12);
    // Closing the appender gets its buffered text into the file before it is read back.
    MSGLOG_AppLogAppender()->Close();
    EXPECT_EQ(FileText(path), "01.01.2009.00:00:00:Info:Session started.\n"
                              "01.01.2009.00:00:00:Info:an info\n"
                              "01.01.2009.00:00:00:Error:file/line 12/:\tan error\n");
    std::remove(path.c_str());
}

TEST_F(MsgLogTest, ImportLogWritesMessagesAsGiven) {
    const std::string path = TempPath("Import.txt");
    // With no log open all three calls answer 0 rather than fail.
    EXPECT_EQ(LOGGER_AddMessage("x"), 0);
    EXPECT_EQ(LOGGER_HasLogMessages(), 0);
    EXPECT_EQ(LOGGER_EndLog(), 0);

    ASSERT_EQ(LOGGER_StartLog(path), 1);
    EXPECT_EQ(LOGGER_HasLogMessages(), 0);
    // The refused second start must leave the first log in place; the "A" and "B" written
    // afterwards still reach its file.
    EXPECT_EQ(LOGGER_StartLog(TempPath("second.txt")), 0);
    EXPECT_EQ(Take(), "01.01.2009.00:00:00:Error:msglog/line 307/:\tCannot start a log file. Use "
                      "LOGGER_EndLog() to close previous log file.\n");
    EXPECT_EQ(LOGGER_AddMessage("A"), 1);
    EXPECT_EQ(LOGGER_AddMessage("B"), 1);
    EXPECT_EQ(LOGGER_HasLogMessages(), 1);
    EXPECT_EQ(LOGGER_EndLog(), 1);
    // Two messages give exactly "AB", which shows that no separator or line end is added.
    EXPECT_EQ(FileText(path), "AB");
    EXPECT_EQ(LOGGER_EndLog(), 0);
    std::remove(path.c_str());
}

TEST_F(MsgLogTest, ImportLogThatCannotOpenIsLogged) {
    const std::string path = TempPath("missing") + "/Import.txt";
    EXPECT_EQ(LOGGER_StartLog(path), 0);
    EXPECT_EQ(Take(), "01.01.2009.00:00:00:Error:msglog/line 317/:\tFile: " + path +
                          "Cannot be opened for writing. Canceling logging...\n");
    EXPECT_EQ(LOGGER_AddMessage("x"), 0);
}

TEST(Logger, EmptyLogAndThrownText) {
    const std::string path = TempPath("empty.txt");
    {
        // The inner block destroys the log, and so closes the file, before its content is read.
        Logger log(path);
        EXPECT_FALSE(log.HasMessages());
    }
    EXPECT_EQ(FileText(path), "");
    std::remove(path.c_str());
    const std::string bad = TempPath("nowhere") + "/log.txt";
    try {
        Logger log(bad);
        FAIL() << "no exception";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "File: " + bad + "Cannot be opened for writing. Canceling logging...");
    }
}

namespace {
int g_stamps = 0;
// Counts how often a time stamp is requested, which serves as the sign that a message was really
// made.
std::time_t CountingClock() {
    ++g_stamps;
    return NewYear2009();
}
} // namespace

// Run alone in a fresh process, with the application log (Info) the only target: the undo
// module's traces, with or without a file and line, are never made into messages.
TEST(MsgLogTraceTest, TracesNoTargetTakesAreNotMade) {
    // The threadsafe style runs the binary again for the child, so log state left by earlier tests
    // in this process is not carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = TempPath("untaken.log");
    // The counting clock goes in after the log is open, so the session line is not counted. Exit
    // code 0 needs no stamp after the two traces and exactly one after the info message; 2 means
    // the log did not open.
    EXPECT_EXIT(
        {
            if (!MSGLOG_OpenAppLog(path, nullptr)) std::exit(2);
            TimeStamp::SetClock(CountingClock);
            MSGLOG_AddTrace(MSGLOG_TRACE_UNDO, "UndoAction...", nullptr, -1);
            MSGLOG_AddTrace(MSGLOG_TRACE_UNDO, "UNDO_REMOVE", "/src/undoact.cpp", 40);
            const int untaken = g_stamps;
            MSGLOG_AddInfoMsg("kept", "/src/undoact.cpp", 41);
            std::exit(untaken == 0 && g_stamps == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(FileText(path).find("UNDO"), std::string::npos);
    std::remove(path.c_str());
}
