/*
 * Checks the exchange with the external icon helper, which runs through files in the private
 * temporary folder. The program writes a parameter file of four lines, starts the helper and looks
 * at intervals for a wait file that the helper creates as its answer. Small shell scripts play the
 * helper, and the fixture replaces the clock, the delay and the screen capture through the global
 * FILE_IconHelper() setup. Most waiting therefore runs on a counted clock, and real time passes
 * only where a script has to do its work.
 */
#include "model/filemgr/iconhelper.h"

#include "scratchfolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

using testfolders::Exists;
using testfolders::ReadText;
using testfolders::WriteText;

namespace {

// Helper programs standing in for Trelvane. They find the parameter file as Trelvane does, in
// the private temporary folder.
const char kParams[] = "p=\"$XDG_RUNTIME_DIR/quillmark/fileParams.tmp\"\n";
const std::string kAnswering = std::string("#!/bin/sh\n") + kParams +
                               "pic=$(sed -n 2p \"$p\")\n"
                               "wait=$(sed -n 3p \"$p\")\n"
                               "[ \"$(sed -n 4p \"$p\")\" = GET_ICON ] && printf tiff > \"$pic\"\n"
                               ": > \"$wait\"\n";
const std::string kAnsweringWithoutPicture =
    std::string("#!/bin/sh\n") + kParams + ": > \"$(sed -n 3p \"$p\")\"\n";
// exec puts sleep in the place of the shell, so stopping the started process leaves no sleeping
// child behind.
const std::string kSilent = "#!/bin/sh\nexec sleep 30\n";
const std::string kQuitting = "#!/bin/sh\nexit 0\n";

// Gives each test a fresh helper setup, a drawing to work on and records of the delays and
// captures that were asked for.
class IconHelper : public testfolders::ScratchFolders {
protected:
    void SetUp() override {
        ScratchFolders::SetUp();
        FILE_IconHelperSetup& setup = FILE_IconHelper();
        // The setup is one object shared by the whole program, so it is reset before the test's
        // own values go in.
        setup = FILE_IconHelperSetup();
        setup.helper = root + "helper";
        setup.ticks = [this] { return now; };
        // The test clock moves only here, by exactly the ticks asked for, so the list of looks can
        // be predicted. With realTime set, a short sleep lets the helper process run between two
        // looks.
        setup.delay = [this](long ticks) {
            now += unsigned(ticks);
            looks.push_back(ticks);
            if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        setup.capture = [this](const char* path, bool zoom, bool white) {
            captures.push_back({path, zoom, white});
            WriteText(path, "bmp");
        };
        // The spaces in the folder and file name show that the path reaches the parameter file
        // unaltered.
        target = root + "my drawings/plan one.vq3";
        WriteText(target, "drawing");
    }
    void TearDown() override {
        // The functions in the setup hold a pointer to this fixture, so they must go before it
        // does.
        FILE_IconHelper() = FILE_IconHelperSetup();
        ScratchFolders::TearDown();
    }

    void InstallHelper(const std::string& script) {
        WriteText(root + "helper", script);
        chmod((root + "helper").c_str(), 0755);
    }
    // Runs until the helper ends, on a clock that never runs out.
    void WaitInRealTime() {
        realTime = true;
        FILE_IconHelper().timeoutTicks = 1000000000;
    }
    // The expected parameter file: target, picture, wait file and command, each on its own line.
    std::string Lines(const std::string& picture, const char* command) const {
        return target + "\n" + temp + picture + "\n" + temp + "waitFile.tmp\n" + command + "\n";
    }

    struct Capture {
        std::string path;
        bool zoom;
        bool white;
    };
    unsigned now = 1000;
    bool realTime = false;
    std::vector<long> looks;
    std::vector<Capture> captures;
    std::string target;
};

} // namespace

TEST_F(IconHelper, ExchangeWritesFourLinesAndTimesOut) {
    InstallHelper(kSilent);
    FILE_IconHelper().timeoutTicks = 95;
    // A wait file left by an earlier exchange does not end this one.
    WriteText(temp + "waitFile.tmp", "");

    EXPECT_FALSE(FILE_SetFileIcon(FileNameSpec(target.c_str()), true, false));
    EXPECT_EQ(ReadText(temp + "fileParams.tmp"), Lines("iconFile.bmp", "SET_ICON"));
    // The delay is 10 ticks, shortened at the end to what is left of the limit: nine times 10 and
    // one of 5 make 95.
    EXPECT_EQ(looks, std::vector<long>({10, 10, 10, 10, 10, 10, 10, 10, 10, 5}));
    EXPECT_FALSE(Exists(temp + "waitFile.tmp"));
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0].path, temp + "iconFile.bmp");
    EXPECT_TRUE(captures[0].zoom);
    EXPECT_FALSE(captures[0].white);

    looks.clear();
    FILE_IconHelper().timeoutTicks = 1500;
    std::string picture = "unchanged";
    EXPECT_FALSE(FILE_ReadFileIcon(FileNameSpec(target.c_str()), picture));
    // A failed read leaves the caller's string alone.
    EXPECT_EQ(picture, "unchanged");
    EXPECT_EQ(ReadText(temp + "fileParams.tmp"), Lines("iconFile.tiff", "GET_ICON"));
    // Reading icons for a list of files must not stall: it looks as often as a set does.
    EXPECT_EQ(looks, std::vector<long>(150, 10));
}

TEST_F(IconHelper, AnsweringHelper) {
    InstallHelper(kAnswering);
    WaitInRealTime();
    EXPECT_TRUE(FILE_SetFileIcon(FileNameSpec(target.c_str()), false, true));
    // The answer file stays after a successful exchange, so the next one has to remove it before
    // it starts to wait.
    EXPECT_TRUE(Exists(temp + "waitFile.tmp"));
    EXPECT_EQ(ReadText(temp + "fileParams.tmp"), Lines("iconFile.bmp", "SET_ICON"));
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_FALSE(captures[0].zoom);
    EXPECT_TRUE(captures[0].white);

    std::string picture;
    EXPECT_TRUE(FILE_ReadFileIcon(FileNameSpec(target.c_str()), picture));
    EXPECT_EQ(picture, temp + "iconFile.tiff");
    EXPECT_EQ(ReadText(picture), "tiff");
    EXPECT_EQ(ReadText(temp + "fileParams.tmp"), Lines("iconFile.tiff", "GET_ICON"));
}

TEST_F(IconHelper, PictureMustComeFromThisExchange) {
    WaitInRealTime();
    // A helper that reads no icon leaves no picture; an old one is not taken for it.
    InstallHelper(kAnsweringWithoutPicture);
    WriteText(temp + "iconFile.tiff", "old");
    std::string picture;
    EXPECT_FALSE(FILE_ReadFileIcon(FileNameSpec(target.c_str()), picture));
    // The old picture is deleted before the helper runs. That is why a picture found after the
    // answer must be new.
    EXPECT_FALSE(Exists(temp + "iconFile.tiff"));

    // No capture, no icon: the helper is not started with an old picture.
    InstallHelper(kAnswering);
    WriteText(temp + "iconFile.bmp", "old");
    // This capture writes no file, as a failed one would.
    FILE_IconHelper().capture = [](const char*, bool, bool) {};
    EXPECT_FALSE(FILE_SetFileIcon(FileNameSpec(target.c_str()), true, false));
    EXPECT_FALSE(Exists(temp + "iconFile.bmp"));
    // The parameters are still those of the read above, which shows that the set gave up before it
    // wrote its own.
    EXPECT_EQ(ReadText(temp + "fileParams.tmp"), Lines("iconFile.tiff", "GET_ICON"));
    FILE_IconHelper().capture = nullptr;
    EXPECT_FALSE(FILE_SetFileIcon(FileNameSpec(target.c_str()), true, false));
}

TEST_F(IconHelper, HelperThatEndsWithoutAnswering) {
    InstallHelper(kQuitting);
    // With this limit a timeout is practically out of reach, so the quick return below can only
    // come from noticing that the helper ended.
    WaitInRealTime();
    std::string picture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FILE_ReadFileIcon(FileNameSpec(target.c_str()), picture));
    EXPECT_FALSE(FILE_SetFileIcon(FileNameSpec(target.c_str()), true, false));
    // Its end answers at once, not when the limit runs out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(IconHelper, HelperThatHangsIsStoppedAtTheLimitOnThePlatformsClock) {
    InstallHelper(kSilent);
    // Without these two functions the exchange uses the platform's own clock and delay.
    FILE_IconHelper().ticks = nullptr;
    FILE_IconHelper().delay = nullptr;
    FILE_IconHelper().timeoutTicks = 30;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FILE_SetFileIcon(FileNameSpec(target.c_str()), true, false));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(400));
    // The upper bound is far below the 30 seconds the script sleeps, so waiting for the helper's
    // own end would fail here.
    EXPECT_LT(waited, std::chrono::seconds(5));
    // The helper was stopped and reaped: no child of this process is left.
    errno = 0;
    // With WNOHANG a running child would give 0 and an unreaped one its id. Only -1 with ECHILD
    // means that no child is left.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(IconHelper, NothingIsWrittenOrStartedWhenTheExchangeCannotRun) {
    InstallHelper(kAnswering);
    WaitInRealTime();
    // A line break in the name would add a line to the parameter file and shift the lines the
    // helper reads by number.
    const std::string withBreak = root + "two\nlines.vq3";
    WriteText(withBreak, "drawing");
    std::string picture;

    // The order matters, since arrange is not undone: the last case names the existing helper
    // again before it takes away the execute permission.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        FileNameSpec file;
    } cases[] = {
        {"line break in the target", [] {}, FileNameSpec(withBreak.c_str())},
        {"untitled target", [] {}, FileNameSpec(root.c_str())},
        {"missing helper", [this] { FILE_IconHelper().helper = root + "absent"; },
         FileNameSpec(target.c_str())},
        {"helper not executable",
         [this] {
             FILE_IconHelper().helper = root + "helper";
             chmod((root + "helper").c_str(), 0644);
         },
         FileNameSpec(target.c_str())},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_FALSE(FILE_SetFileIcon(c.file, true, false)) << c.what;
        EXPECT_FALSE(FILE_ReadFileIcon(c.file, picture)) << c.what;
        EXPECT_FALSE(Exists(temp + "fileParams.tmp")) << c.what;
        EXPECT_TRUE(captures.empty()) << c.what;
    }

    // The default helper lies beside the executable, and there is none beside the tests.
    FILE_IconHelper().helper.clear();
    EXPECT_FALSE(FILE_ReadFileIcon(FileNameSpec(target.c_str()), picture));
    EXPECT_FALSE(Exists(temp + "fileParams.tmp"));
}

namespace {

// FILE_GetFileIcon fills this from a path and a flag. The default of -1 differs from the expected
// 0, so a picture that was never assigned is noticed.
struct Picture {
    Picture() = default;
    Picture(const char* path, int flag) : path(path), flag(flag) {}
    std::string path;
    int flag = -1;
};

} // namespace

TEST_F(IconHelper, GetFileIconMakesThePicture) {
    InstallHelper(kAnswering);
    WaitInRealTime();
    Picture picture;
    EXPECT_TRUE(FILE_GetFileIcon(FileNameSpec(target.c_str()), picture));
    EXPECT_EQ(picture.path, temp + "iconFile.tiff");
    EXPECT_EQ(picture.flag, 0);
}
