/*
 * Checks the log library from line format through contexts, thresholds and target handling to
 * session start and close. The fixture installs a fixed clock, so whole lines can be compared, and
 * empties the shared capture stream before each of its tests. The manager is process-wide, so
 * targets added by one test stay attached for the later ones. Tests that expect the process to end
 * run that part in a child process.
 */
#include "foundation/logging/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Collects what the manager sends, formatted by the standard layout.
class MemoryAppender : public Log::IAppender {
public:
    // Shared ownership lets the stream outlive the test that made it: the manager keeps the
    // target, and with it this appender, until exit.
    explicit MemoryAppender(std::shared_ptr<std::ostringstream> out) : out_(std::move(out)) {}
    void SetThreshold(Log::Level::Value threshold) override { threshold_ = threshold; }
    void Append(Log::ILayout& layout, const Log::Message& message) override {
        // Takes is not overridden, so it answers yes at every level, even for messages this check
        // drops.
        if (message.GetLevel() >= threshold_) layout.Format(*out_, message);
    }

private:
    std::shared_ptr<std::ostringstream> out_;
    Log::Level::Value threshold_ = Log::Level::Trace;
};

// The manager is process-wide: one capturing target serves every test of this program.
std::ostringstream& Captured() {
    static const std::shared_ptr<std::ostringstream> out = [] {
        auto stream = std::make_shared<std::ostringstream>();
        // Adding the target writes the "Session started." line into the stream at once, which is
        // why SetUp empties the stream after calling Captured.
        Log::LogManager::GetInstance().AddTarget(
            new Log::Target(new MemoryAppender(stream), new Log::LogLayout));
        return stream;
    }();
    return *out;
}

std::time_t NewYear2009() {
    std::tm tm{};
    // Years count from 1900 and months from 0, so 109 and 0 mean January 2009.
    tm.tm_year = 109;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    // A negative value lets mktime work out daylight saving for the local zone itself.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Every field needs two digits here, while the New Year stamp depends on zero padding. Year 123 is
// 2023 and month 11 is December, so a missing offset in either would show in the printed line.
std::time_t LateTime() {
    std::tm tm{};
    tm.tm_year = 123;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Captured, whose first call can create the manager and stamp its start
        // message.
        TimeStamp::SetClock(NewYear2009);
        Captured().str("");
    }
    void TearDown() override { TimeStamp::SetClock(nullptr); }

    // Empties the stream after reading it, so each expectation sees just the lines written since
    // the last call.
    static std::string Take() {
        std::string text = Captured().str();
        Captured().str("");
        return text;
    }
};

// The process id keeps test runs that go on side by side from sharing a file.
std::string TempPath(const char* name) {
    return ::testing::TempDir() + "kxlog_" + std::to_string(getpid()) + "_" + name;
}

// A file that cannot be opened gives an empty list, just as an empty file does, so check the size
// before indexing.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(LogTest, LineFormatWithAndWithoutContext) {
    Log::Error("plain");
    EXPECT_EQ(Take(), "01.01.2009.00:00:00:Error:plain\n");
    {
        Log::Context outer("outer");
        Log::Context inner("file/line 12");
        Log::Warning("nested");
        EXPECT_EQ(Take(), "01.01.2009.00:00:00:Warning:outer/file/line 12/:\tnested\n");
        // The chain comes from the context sent through, not from the innermost open one, so inner
        // is absent from the line although it is still open.
        outer.Info("through outer");
        EXPECT_EQ(Take(), "01.01.2009.00:00:00:Info:outer/:\tthrough outer\n");
    }
    // A message is stamped when it is made, so the new clock counts from the next one on.
    TimeStamp::SetClock(LateTime);
    Log::Trace("late");
    EXPECT_EQ(Take(), "31.12.2023.23:59:58:Trace:late\n");
}

TEST_F(LogTest, LevelNamesAndDebug) {
    EXPECT_STREQ(Log::Level::ToString(Log::Level::Trace), "Trace");
    EXPECT_STREQ(Log::Level::ToString(Log::Level::Info), "Info");
    EXPECT_STREQ(Log::Level::ToString(Log::Level::Warning), "Warning");
    EXPECT_STREQ(Log::Level::ToString(Log::Level::Error), "Error");
    // Both forms of Debug have empty bodies, so nothing arrives even at a target that takes every
    // level.
    Log::Debug("never");
    Log::Context context("c");
    context.Debug("never");
    EXPECT_EQ(Take(), "");
}

TEST_F(LogTest, ContextChainAndCurrentContext) {
    EXPECT_EQ(Log::Context::GetTopContext(), nullptr);
    Log::Context a("a");
    Log::Context b("b");
    std::ostringstream chain;
    chain << b;
    EXPECT_EQ(chain.str(), "a/b/");
    EXPECT_EQ(Log::Context::GetTopContext(), &b);
    // Two contexts are open, but no message is being sent at this moment.
    EXPECT_EQ(Log::Context::GetCurrentContext(), nullptr);
}

namespace {
// Throws on the one text "throw" and ignores everything else, so it can stay attached to the
// manager without disturbing other tests.
class ThrowingAppender : public Log::IAppender {
public:
    void SetThreshold(Log::Level::Value) override {}
    void Append(Log::ILayout&, const Log::Message& message) override {
        if (message.GetText() == "throw") throw std::runtime_error("appender failed");
    }
};
} // namespace

TEST_F(LogTest, CurrentContextIsRestoredWhenSendingThrows) {
    // The target outlives the test, so the flag keeps a repeated run in the same process from
    // adding another.
    static bool added = false;
    if (!added) {
        Log::LogManager::GetInstance().AddTarget(
            new Log::Target(new ThrowingAppender, new Log::LogLayout));
        added = true;
    }
    Log::Context context("ctx");
    // The exception leaves through the context's operator<<, where unwinding restores the mark.
    // Still pointing at this context, the mark would fail the assertion in its destructor.
    EXPECT_THROW(context.Error("throw"), std::runtime_error);
    EXPECT_EQ(Log::Context::GetCurrentContext(), nullptr);
}

TEST_F(LogTest, NewTargetReceivesSessionStartedAlone) {
    Log::Info("before");
    // Drops the line of "before" from the shared stream; the check for an empty capture below
    // depends on it.
    Take();
    auto own = std::make_shared<std::ostringstream>();
    Log::LogManager::GetInstance().AddTarget(
        new Log::Target(new MemoryAppender(own), new Log::LogLayout));
    EXPECT_NE(own->str().find(":Info:Session started.\n"), std::string::npos);
    EXPECT_EQ(own->str().find("before"), std::string::npos);
    // The other targets did not get a second start message.
    EXPECT_EQ(Take(), "");
    Log::Info("after");
    EXPECT_NE(own->str().find("Info:after\n"), std::string::npos);
}

TEST_F(LogTest, FileAppenderThreshold) {
    const std::string path = TempPath("threshold.log");
    // The target takes ownership, but the raw pointer stays valid through the test because the
    // target is not removed.
    auto* appender = new Log::FileAppender(path, Log::Level::Info);
    ASSERT_TRUE(appender->IsOpen()) << appender->OpenError();
    EXPECT_EQ(appender->OpenError(), "");
    Log::LogManager::GetInstance().AddTarget(new Log::Target(appender, new Log::LogLayout));
    Log::Trace("trace text");
    Log::Info("info text");
    Log::Error("error text");
    appender->SetThreshold(Log::Level::Error);
    Log::Warning("warning text");
    Log::Error("second error");
    // Closing flushes the lines for reading back. The target stays attached, but a closed appender
    // takes nothing, so "after close" is dropped.
    appender->Close();
    Log::Error("after close");
    const std::vector<std::string> lines = FileLines(path);
    // The start, info and error messages pass the Info threshold, and the second error passes
    // Error. The trace (1 < 2), the warning (3 < 4) and the message after closing do not arrive.
    ASSERT_EQ(lines.size(), 4u);
    // The start message carries the time the manager was made, so this needs the manager to have
    // been created under the fixture's clock.
    EXPECT_EQ(lines[0], "01.01.2009.00:00:00:Info:Session started.");
    EXPECT_EQ(lines[1], "01.01.2009.00:00:00:Info:info text");
    EXPECT_EQ(lines[2], "01.01.2009.00:00:00:Error:error text");
    EXPECT_EQ(lines[3], "01.01.2009.00:00:00:Error:second error");
    std::remove(path.c_str());
}

TEST_F(LogTest, FileAppenderReportsWhyItCannotOpen) {
    // Opening a file does not create its folder, so the open fails and the system's text for that
    // error follows the path.
    const std::string path = TempPath("missing-folder") + "/AppLog.log";
    Log::FileAppender appender(path, Log::Level::Info);
    EXPECT_FALSE(appender.IsOpen());
    EXPECT_EQ(appender.OpenError(), path + ": No such file or directory");
    Log::Message message(Log::Level::Error, "dropped");
    Log::LogLayout layout;
    appender.Append(layout, message); // writes nothing, does not fail
}

TEST_F(LogTest, FileAppenderEmptiesAnExistingFile) {
    const std::string path = TempPath("reopen.log");
    {
        // Scoped so that the old contents are written and the file closed before the appender
        // empties it.
        std::ofstream old(path);
        old << "old contents\n";
    }
    Log::FileAppender appender(path, Log::Level::Trace);
    ASSERT_TRUE(appender.IsOpen());
    Log::LogLayout layout;
    // Appended without the manager, so no session lines get into the file.
    appender.Append(layout, Log::Message(Log::Level::Trace, "fresh"));
    appender.Close();
    EXPECT_EQ(FileLines(path), std::vector<std::string>{"01.01.2009.00:00:00:Trace:fresh"});
    std::remove(path.c_str());
}

TEST_F(LogTest, ConsoleAppenderWritesToStandardOutput) {
    Log::ConsoleAppender console(Log::Level::Warning);
    Log::LogLayout layout;
    ::testing::internal::CaptureStdout();
    console.Append(layout, Log::Message(Log::Level::Info, "below"));
    // The threshold is inclusive: Warning (3) is written, Info (2) is not.
    console.Append(layout, Log::Message(Log::Level::Warning, "at threshold"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "01.01.2009.00:00:00:Warning:at threshold\n");
}

// std::exit destroys static objects, so the manager writes the closing line and deletes the
// target, which closes the file. No fixed clock is set here, so the lines are matched without
// their stamps.
TEST(LogSessionTest, RunIsBracketedByStartAndClose) {
    const std::string path = TempPath("session.log");
    EXPECT_EXIT(
        {
            Log::LogManager::GetInstance().AddTarget(
                new Log::Target(new Log::FileAppender(path, Log::Level::Info), new Log::LogLayout));
            Log::Info("work");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> lines = FileLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(":Info:Session started."), std::string::npos);
    EXPECT_NE(lines[1].find(":Info:work"), std::string::npos);
    EXPECT_NE(lines[2].find(":Info:Session Closed."), std::string::npos);
    std::remove(path.c_str());
}

TEST(LogDeathTest, ProgrammingErrors) {
    // 7 lies outside 1 to 4, matches no case and reaches the assertion after the switch.
    EXPECT_DEATH(Log::Level::ToString(static_cast<Log::Level::Value>(7)), "failed assertion");
    EXPECT_DEATH(Log::LogManager::GetInstance().AddTarget(nullptr), "failed assertion");
    EXPECT_DEATH(Log::Target(nullptr, new Log::LogLayout), "failed assertion");
    // Deleting outer while inner is open breaks the reverse order: the top context is still inner,
    // not the one being destroyed.
    EXPECT_DEATH(
        {
            auto* outer = new Log::Context("outer");
            Log::Context inner("inner");
            delete outer;
        },
        "failed assertion");
    EXPECT_DEATH(
        {
            auto* target =
                new Log::Target(new Log::ConsoleAppender(Log::Level::Info), new Log::LogLayout);
            Log::LogManager::GetInstance().AddTarget(target);
            Log::LogManager::GetInstance().AddTarget(target);
        },
        "failed assertion");
}

// A caller that asks Takes first and builds nothing on "no" loses exactly what Append would have
// dropped: the answer must agree with what each appender writes, at every threshold and level.
TEST_F(LogTest, AppendersTakeExactlyWhatTheyWrite) {
    const Log::Level::Value levels[] = {Log::Level::Trace, Log::Level::Info, Log::Level::Warning,
                                        Log::Level::Error};
    const std::string path = TempPath("takes.log");
    Log::LogLayout layout;
    // Four thresholds by four levels give sixteen pairs; each new FileAppender empties the same
    // path, so nothing carries over from the pair before.
    for (const Log::Level::Value threshold : levels) {
        for (const Log::Level::Value level : levels) {
            SCOPED_TRACE(std::string("threshold ") + Log::Level::ToString(threshold) + ", level " +
                         Log::Level::ToString(level));
            const Log::Message message(level, "m");
            Log::ConsoleAppender console(threshold);
            ::testing::internal::CaptureStdout();
            console.Append(layout, message);
            // Output is empty exactly when Append dropped the message: threshold Warning with
            // level Info gives false on both sides.
            EXPECT_EQ(console.Takes(level), !::testing::internal::GetCapturedStdout().empty());

            Log::FileAppender file(path, threshold);
            ASSERT_TRUE(file.IsOpen()) << file.OpenError();
            file.Append(layout, message);
            file.Close();
            EXPECT_EQ(file.Takes(level) || level >= threshold, !FileLines(path).empty());
            EXPECT_FALSE(file.Takes(level)) << "a closed file takes nothing";
            // Open leaves the threshold as it was, so the reopened file takes the same levels as
            // before it was closed.
            ASSERT_TRUE(file.Open());
            EXPECT_EQ(file.Takes(level), level >= threshold);
        }
    }
    std::remove(path.c_str());
}

namespace {
int g_stamps = 0;
// Stands in for the clock to show whether a message was made, since making one reads the time.
std::time_t CountingClock() {
    ++g_stamps;
    return NewYear2009();
}
} // namespace

// Run alone in a fresh process (no capturing target): the manager takes a level when one of its
// targets does, and a message of a level none takes is never made (no time stamp is read).
TEST(LogManagerTest, AMessageNoTargetTakesIsNotMade) {
    // This style starts the test program anew for the child, so its manager has no targets left
    // from earlier tests; a capturing one would take every level.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = TempPath("untaken.log");
    // The counting clock goes in after AddTarget, so the start message is not counted. Both Trace
    // calls, without and within a context, must leave the count at 0, and the Warning brings it to
    // 1. The child reports its verdict through the exit code.
    EXPECT_EXIT(
        {
            Log::LogManager& manager = Log::LogManager::GetInstance();
            const bool none = !manager.Takes(Log::Level::Error);
            manager.AddTarget(
                new Log::Target(new Log::FileAppender(path, Log::Level::Info), new Log::LogLayout));
            TimeStamp::SetClock(CountingClock);
            Log::Trace("dropped");
            Log::Context context("c");
            Log::Trace("dropped in a context");
            const int untaken = g_stamps;
            Log::Warning("kept");
            const bool right = none && !manager.Takes(Log::Level::Trace) &&
                               manager.Takes(Log::Level::Info) && untaken == 0 && g_stamps == 1;
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::remove(path.c_str());
}
