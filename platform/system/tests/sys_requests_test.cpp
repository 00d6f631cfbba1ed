// The desktop's requests from the command line and SIGTERM as the poll hands them out, and the
// launching of programs and the opener by argument vector.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_requests.h"
#include "platform/system/tests/layer_fixture.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// One call that reached the document opener. RecordOpen stands in for the real opener and appends
// each call here, so a test reads the requests back in the order they were handed out. SetUp
// empties the list, since it outlives each test.
struct Opened {
    std::string path;
    short mode;
};
std::vector<Opened> g_opened;
short RecordOpen(const char* path, short mode) {
    g_opened.push_back({path, mode});
    return 0;
}

class RecordingLauncher : public SysLauncher {
public:
    // The argument vector is recorded before the outcome is chosen, so a start that fails still
    // shows in started.
    long Spawn(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return fail ? -1 : 4242;
    }
    // A negative count answers true without being touched. Otherwise each call uses one up: from 2
    // the answers are true, true, false, and the false one leaves -1. A call after that would
    // answer true again, so a waiting loop has to stop at the first false.
    bool Running(long) override { return checks < 0 || checks-- > 0; }
    std::vector<std::vector<std::string>> started;
    bool fail = false;
    int checks = -1; // the times Running answers true; -1 always
};

class Requests : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        SYS_ResetRequests();
        g_opened.clear();
        SYS_SetDocumentOpener(RecordOpen);
    }
    void TearDown() override {
        SYS_SetDocumentOpener(nullptr);
        SYS_ResetRequests();
        // Gives SIGTERM its default effect again, so that no handler outlasts the test.
        std::signal(SIGTERM, SIG_DFL);
        // The tests' launchers are locals of the test body and are already destroyed here, so the
        // pointer to them has to go.
        SYS_SetLauncher(nullptr);
        LayerTest::TearDown();
    }
    // Builds an argument list like main's, with the program name first and a null pointer last
    // that the count leaves out: {"--print", "a.vq3"} gives a count of 3 and four pointers. The
    // name is inserted before any pointer is taken, because the insertion moves the strings. The
    // pointers are valid only until this returns.
    void Launch(std::vector<std::string> args) {
        args.insert(args.begin(), "quillmark");
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        SYS_SetLaunchArguments(static_cast<int>(args.size()), argv.data());
    }
    void PollAll() {
        for (int i = 0; i < 10; ++i)
            Poll();
    }
    ScratchDir scratch{"requests"};
};

} // namespace

TEST_F(Requests, LaunchArgumentsBecomeTheirRequests) {
    const std::string cwd = std::filesystem::current_path().string() + "/";
    // A single argument with blanks and a semicolon, which has to arrive as one path. Nothing
    // creates the file, as RecordOpen only notes the name.
    const std::string odd = scratch.File("a folder;rm -rf x/f.vq3");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> opened;
        short mode;
        bool quits;
    } cases[] = {
        {"none", {}, {}, 0, false},
        {"two files", {"a.vq3", "b.vq3"}, {cwd + "a.vq3", cwd + "b.vq3"}, 1, false},
        {"print at launch", {"--print", "a.vq3"}, {cwd + "a.vq3"}, 2, true},
        {"blank and semicolon", {odd}, {odd}, 1, false},
        {"too long for the record", {"/tmp/" + std::string(300, 'n')}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The print case leaves Quitting and closeRequest set, so every case starts from cleared
        // state.
        SYS_ResetRequests();
        g_opened.clear();
        Quitting = 0;
        NewOption = 0;
        fields.closeRequest = 0;
        Launch(c.args);
        PollAll();
        ASSERT_EQ(g_opened.size(), c.opened.size());
        for (size_t i = 0; i < c.opened.size(); ++i) {
            EXPECT_EQ(g_opened[i].path, c.opened[i]);
            EXPECT_EQ(g_opened[i].mode, c.mode);
        }
        EXPECT_EQ(Quitting, c.quits ? 1 : 0);
        EXPECT_EQ(fields.closeRequest, c.quits ? 2 : 0);
        EXPECT_EQ(gOApped, c.quits ? 0 : 1);
    }
}

TEST_F(Requests, APrintRequestWhileRunningOnlyOpens) {
    // An empty launch is polled to its end first, so the print request below counts as one made
    // while running and does not quit.
    Launch({});
    PollAll();
    SYS_PostRequest(kAEPrintDocuments, {"/tmp/p.vq3"});
    PollAll();
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0].path, "/tmp/p.vq3");
    EXPECT_EQ(Quitting, 0);
}

TEST_F(Requests, SigtermAndTheScreensCloseQuit) {
    Launch({});
    PollAll();
    ASSERT_EQ(Quitting, 0);
    // raise returns only after the handler has run, so the next check sees the handler's own
    // effect, before any poll.
    std::raise(SIGTERM);
    EXPECT_EQ(Quitting, 0) << "the handler only sets a flag";
    Poll();
    EXPECT_EQ(Quitting, 1);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(fields.closeRequest, 2);

    // Cleared so that the second way of quitting has to set it again.
    Quitting = 0;
    backend->queue.PostHighLevel(kAEQuit); // what the backend posts when the screen closes
    PollAll();
    EXPECT_EQ(Quitting, 1);
}

TEST_F(Requests, OnlyWebAndMailAddressesReachTheOpener) {
    RecordingLauncher launcher;
    SYS_SetLauncher(&launcher);
    // The scheme is matched without regard to case and the address is passed on as written. A
    // blank is allowed, since the address stays one argument; a line break is refused even after a
    // good scheme, and so is a scheme with nothing behind it.
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {{"http://example.org/a b", true},
                 {"https://example.org", true},
                 {"HTTPS://example.org", true},
                 {"mailto:a@example.org", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"--help", false},
                 {"http://", false},
                 {"https://a\n--x", false},
                 {"", false},
                 {"ftp://example.org", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        launcher.started.clear();
        EXPECT_EQ(SYS_OpenURL(c.url), c.opened ? 0 : -1);
        if (c.opened) {
            EXPECT_EQ(launcher.started,
                      (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        } else {
            EXPECT_TRUE(launcher.started.empty());
        }
    }
    EXPECT_EQ(SYS_OpenURL(nullptr), -1);
}

TEST_F(Requests, DocumentsOpenByTheirAbsolutePath) {
    RecordingLauncher launcher;
    SYS_SetLauncher(&launcher);
    std::ofstream(scratch.File("-n x.pdf")) << "x";
    const auto cwd = std::filesystem::current_path();
    // The names below are relative, so they resolve in the scratch folder. The working folder
    // belongs to the whole process and is put back before the result is checked.
    std::filesystem::current_path(scratch.Path());
    SYS_FinderLaunch("-n x.pdf");
    SYS_FinderLaunch("missing.pdf");
    EXPECT_EQ(SYS_LaunchExeFile("missing", nullptr, true), 0);
    std::filesystem::current_path(cwd);
    // Exactly one start: neither of the missing files reached the launcher.
    EXPECT_EQ(launcher.started,
              (std::vector<std::vector<std::string>>{{"xdg-open", scratch.File("-n x.pdf")}}))
        << "a leading '-' can never read as an option";
}

TEST_F(Requests, ProgramsGetTheirArgumentsUnchangedWithoutAShell) {
    const std::string target = scratch.File("a b;touch injected");
    // No recording launcher is set here, so a real child process runs. The file checked below
    // bears the whole odd name, which shows that nothing split it at the blank or the semicolon.
    const long pid = SYS_Launcher()->Spawn({"touch", target});
    ASSERT_GT(pid, 0);
    // Waits at most 1000 times 10 ms, about ten seconds, and stops as soon as the child has ended.
    for (int i = 0; i < 1000 && SYS_Launcher()->Running(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(SYS_Launcher()->Running(pid)) << "the ended child is reaped";
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(SYS_Launcher()->Spawn({"no-such-program-here"}), -1);
}

TEST_F(Requests, WaitingForAHelperEndsOnEscape) {
    RecordingLauncher launcher;
    SYS_SetLauncher(&launcher);
    backend->queue.PostKeyDown('a', 0);
    // With checks at -1 the helper never ends by itself, so only this key can end the wait; the
    // 'a' before it is passed over.
    backend->queue.PostKeyDown(27, 0x35);
    EXPECT_EQ(SYS_LaunchApplication(1, nullptr), 1);
    ASSERT_EQ(launcher.started.size(), 1u);
    const std::string helper = launcher.started[0][0];
    EXPECT_EQ(helper.substr(helper.rfind('/') + 1), SYS_HelperFileName(1));

    launcher.fail = true;
    const long beeps = SYS_BeepCount();
    EXPECT_EQ(SYS_LaunchApplication(1, nullptr), 0);
    EXPECT_EQ(SYS_BeepCount() - beeps, 2);
    EXPECT_EQ(SYS_LaunchApplication(3, nullptr), 0) << "no such helper";
}

// While the helper works the wait cursor turns; the wait ends when it has quit.
TEST_F(Requests, WaitingForAHelperTurnsTheWaitCursorUntilItQuits) {
    RecordingLauncher launcher;
    SYS_SetLauncher(&launcher);
    launcher.checks = 2;
    backend->queue.PostMove(5, 5); // input that is no key: it stays queued
    const long waits = promptStatus.waitSteps;
    EXPECT_EQ(SYS_LaunchApplication(1, nullptr), 1);
    // Two true answers make two turns of the cursor, and the third answer ends the wait.
    EXPECT_EQ(promptStatus.waitSteps - waits, 2);
    EXPECT_EQ(launcher.checks, -1) << "asked until it had quit";
    EXPECT_EQ(backend->queue.Pending(), 1u);
}

TEST_F(Requests, ADroppedDrawingIsAnOpenRequest) {
    Launch({});
    PollAll();
    fields.curWindow = -1;
    SYS_ReceiveDroppedFile("/tmp/dropped.pw");
    // Polling before a window exists shows that the drop was discarded, not kept for later.
    PollAll();
    EXPECT_TRUE(g_opened.empty()) << "no drawing window to drop on";
    fields.curWindow = Make(1, 10, 40, 400, 300)->id;
    // The text file is ignored even with a window open, so the drawing is the only request.
    SYS_ReceiveDroppedFile("/tmp/notes.txt");
    SYS_ReceiveDroppedFile("/tmp/dropped.pw");
    PollAll();
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0].path, "/tmp/dropped.pw");
    EXPECT_EQ(g_opened[0].mode, 1);
}
