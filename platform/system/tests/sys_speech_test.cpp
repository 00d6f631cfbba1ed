// The speech setting without a voice: each switch reports once in the log and returns at once.

#include "foundation/applog/msglog.h"
#include "foundation/basics/testing/scratchdir.h"
#include "platform/system/sys_speech.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Counts the places where the sentence starts. The search resumes one character after each hit, so
// overlapping hits count as well.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Speech, EverySwitchOfTheSettingReportsTheSameSentence) {
    ScratchDir scratch{"speech"};
    const std::string path = scratch.File("AppLog.log");
    // With a log already open, the reports would not go to the file read below, so the test is
    // skipped.
    if (MSGLOG_AppLogAppender() || !MSGLOG_OpenAppLog(path, nullptr))
        GTEST_SKIP() << "the application log is open elsewhere in this process";
    // Switching off reports as well, so on, off, on must leave three sentences.
    for (short on : {short(1), short(0), short(1)})
        SYS_EnableSpeech(on);
    std::ifstream in(path);
    const std::string log(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(Count(log, "Could not initialize Speech recognition! "), 3u);
}

} // namespace
