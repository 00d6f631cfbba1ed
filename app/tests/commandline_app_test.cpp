// The program as a shell starts it: "--help" prints the options and ends without a display,
// SIGTERM ends a running session as a quit does, also while an alert waits for an answer, and an
// X display that goes away ends the program with its unsaved work kept.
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

// Last: Xlib's macros (None, Bool) would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
    // with display false no display of any kind is named to it, with xDisplay set it opens that
    // X display.
    void Start(const std::vector<std::string>& args, bool display,
               const std::string& xDisplay = "") {
        ProgramProcess p;
        p.home = root + "/";
        p.offscreen = display;
        p.xDisplay = xDisplay;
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

// An X server of the test's own (Xvfb), so that it can be taken away under the program.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> words = {"Xvfb", "-displayfd",  fd,          "-screen",
                                          "0",    "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~OwnXServer() { End(); }
    // Empty when no server could be started.
    const std::string& Name() const { return name_; }
    void End() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Waits (a minute at most) until a top-level window of that title is mapped.
    bool ShowsWindow(const std::string& title) const {
        Display* display = XOpenDisplay(name_.c_str());
        if (!display) return false;
        bool found = false;
        for (int i = 0; i < 600 && !found; ++i) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children,
                           &count)) {
                for (unsigned k = 0; k < count && !found; ++k) {
                    XWindowAttributes a;
                    char* name = nullptr;
                    if (XGetWindowAttributes(display, children[k], &a) &&
                        a.map_state == IsViewable && XFetchName(display, children[k], &name) &&
                        name)
                        found = title == name;
                    if (name) XFree(name);
                }
                if (children) XFree(children);
            }
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        XCloseDisplay(display);
        return found;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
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

TEST_F(CommandLine, AnXDisplayThatGoesAwayEndsTheProgramWithItsUnsavedWorkKept) {
    OwnXServer server;
    if (server.Name().empty()) GTEST_SKIP() << "no Xvfb to start";
    // A damaged drawing opens as an untitled, changed copy of what came before the damage.
    const std::string whole = Text(std::string(QM_JOURNEY_DATA) + "/everykind.vq3");
    ASSERT_FALSE(whole.empty());
    const std::string cut = root + "/cut.vq3";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() * 8 / 10);
    Start({cut}, false, server.Name());
    ASSERT_TRUE(Logged("read incompletely")) << Text(root + "/run/quillmark/AppLog.log");
    ASSERT_TRUE(server.ShowsWindow("Quillmark"));
    server.End();
    // Ending is at once; Xlib's own answer would leave the program spinning in its exit.
    EXPECT_EQ(Ended(), 1) << Text(root + "/run/quillmark/AppLog.log");
    EXPECT_NE(Text(root + "/run/quillmark/AppLog.log").find("X display went away"),
              std::string::npos);
    const std::string notes = Text(root + "/data/quillmark/Environ/Unclosed.ini");
    const size_t at = notes.find("Copy=");
    ASSERT_NE(at, std::string::npos) << "no backup noted:\n" << notes;
    std::string copy = notes.substr(at + 5, notes.find('\n', at) - at - 5);
    while (!copy.empty() && (copy.back() == '\r' || copy.back() == ' '))
        copy.pop_back();
    EXPECT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(Text(cut), whole.substr(0, whole.size() * 8 / 10)) << "the damaged file was written";
}

} // namespace
