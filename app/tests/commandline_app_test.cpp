// The program as a shell starts it: "--help" prints the options and ends without a display, and
// SIGTERM ends a running session as a quit does, also while an alert waits for an answer.
#include "app/tests/program_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qm-cmdline-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root + "/run");
        fs::permissions(root + "/run", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        fs::remove_all(root);
    }

    // Starts the program with the arguments in a folder of its own, its standard output kept;
    // with display false no display of any kind is named to it.
    void Start(const std::vector<std::string>& args, bool display) {
        ProgramProcess p;
        p.home = root + "/";
        p.offscreen = display;
        p.exitLeaks = true;
        p.out = root + "/stdout";
        p.folder = root;
        child = p.Start(QM_PROGRAM, args);
        ASSERT_GT(child, 0);
    }
    // The exit status once the program ended; -1 (and the program killed) when it still ran
    // after a minute, far beyond what ending takes.
    int Ended() {
        int status = 0;
        for (int i = 0; i < 600; ++i) {
            if (waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        child = -1;
        return -1;
    }
    // Waits (a minute at most) until the program's log holds the text.
    bool Logged(const std::string& text) {
        for (int i = 0; i < 600; ++i) {
            if (Text(root + "/run/quillmark/AppLog.log").find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string root;
    pid_t child = -1;
};

TEST_F(CommandLine, HelpPrintsTheOptionsAndEndsWithoutADisplay) {
    const std::vector<std::vector<std::string>> cases = {
        {"--help"}, {"-h"}, {"plate.vq3", "--help"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        Start(args, false);
        EXPECT_EQ(Ended(), 0);
        const std::string out = Text(root + "/stdout");
        for (const char* option : {"Usage: quillmark", "--print", "--write-dxf", "--convert-dxf"})
            EXPECT_NE(out.find(option), std::string::npos) << option << " in:\n" << out;
        EXPECT_FALSE(fs::exists(root + "/run/quillmark/AppLog.log")) << "the program started";
    }
}

TEST_F(CommandLine, SigtermEndsTheSessionAsAQuitEvenWithAnAlertUp) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* logged; // what the log holds once the session waits
    };
    const Case cases[] = {
        {"waiting for input", {}, "Product:"},
        {"an alert about a missing drawing up", {"missing.vq3"}, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root + "/run/quillmark");
        Start(c.args, true);
        ASSERT_TRUE(Logged(c.logged)) << Text(root + "/run/quillmark/AppLog.log");
        kill(child, SIGTERM);
        EXPECT_EQ(Ended(), 0) << Text(root + "/run/quillmark/AppLog.log");
    }
}

} // namespace
