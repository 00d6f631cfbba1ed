#pragma once
// Runs the application in the test's own process: a headless screen, scratch user, all-users
// and temporary folders, the installation data the build placed beside the program, and a
// scripted event source whose steps run each time the application waits for input with
// nothing left to read. Message boxes and file dialogs are answered by the test's script.

#include "app/shell.h"
#include "display/views/docwindow.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "interaction/dialogs/renfiledlg.h"
#include "interaction/ui/mbar.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/iconhelper.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_save.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_types.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The script: each step runs once the application waits with no event pending; a step posts
// events or looks at the state. When the script is done a quit is sent, and should the
// application still run long after, it is made to stop (and the test fails).
class ScriptedEvents : public SysEventQueue {
public:
    std::deque<std::function<void()>> steps;
    bool armed = false;
    bool forced = false;
    // A press held still: while set, a wait for the release finds the button down with nothing
    // arriving, a tick passing each time, for as long as it answers true; then the button is
    // let go where the pointer is.
    std::function<bool()> holding;

    // A mouse ahead of the events: while it answers true, the pointer and the button now are
    // what it gives, not where the events taken so far left them (a person who let go and moved
    // on before the program looked).
    std::function<bool(Point* where, bool* down)> device;
    Point Mouse() override {
        Point p;
        bool down = false;
        return device && device(&p, &down) ? p : SysEventQueue::Mouse();
    }
    bool Button() override {
        Point p;
        bool down = false;
        return device && device(&p, &down) ? down : SysEventQueue::Button();
    }

    // Ready for another run of the application.
    void Reset() {
        device = nullptr;
        onStillDown = nullptr;
        onWait = nullptr;
        onSleep = nullptr;
        holding = nullptr;
        waitForSteps = false;
        armed = forced = false;
        m_idle = m_waits = 0;
        m_quitSent = false;
    }

    // Called each time a loop that tracks the held button (a marquee, a drag) finds it still
    // down: the screen can be looked at in the middle of the drag.
    std::function<void()> onStillDown;
    // While set, the events running out is no end of input as long as steps remain: a tool
    // collecting points waits for the next step as for a user who pauses between two clicks.
    bool waitForSteps = false;
    bool Exhausted() const override {
        return SysEventQueue::Exhausted() && !(waitForSteps && !steps.empty());
    }
    // Called when the application waits with no event pending, before the script goes on.
    std::function<void()> onWait;
    // The same, only when the application would sleep (a wait longer than none).
    std::function<void()> onSleep;
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (onWait && Pending() == 0) onWait();
        if (onSleep && sleepTicks > 0 && Pending() == 0) onSleep();
        if (SysEventQueue::Next(e, sleepTicks)) return true;
        if (!armed || ++m_idle < 3) return false;
        m_idle = 0;
        if (!steps.empty()) {
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        } else if (!m_quitSent) {
            m_quitSent = true;
            PostHighLevel(kAEQuit);
        } else if (++m_waits > 2000) {
            forced = true;
            Quitting = 1;
            NewOption = 1;
        }
        return SysEventQueue::Next(e, sleepTicks);
    }

    bool StillDown() override {
        if (!holding || !Button() || Pending() > 0) {
            const bool down = SysEventQueue::StillDown();
            if (down && onStillDown) onStillDown();
            return down;
        }
        if (holding()) {
            SYS_Delay(1);
            return true;
        }
        holding = nullptr;
        PostMouseUp(Mouse().h, Mouse().v);
        return false;
    }

private:
    int m_idle = 0;
    bool m_quitSent = false;
    int m_waits = 0;
};

struct AnsweredBox {
    std::string text, title;
    short kind;
};

class RunningApp : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        static int serial = 0;
        root = (fs::temp_directory_path() /
                ("qm_app_" + std::to_string(getpid()) + "_" + std::to_string(++serial)))
                   .string() +
               "/";
        // A test process that ended without its tear-down leaves its folders, and process ids
        // come round again over a long run: what stands under this name is stale.
        fs::remove_all(root);
        fs::create_directories(root + "user");
        fs::create_directories(root + "all");
        fs::create_directories(root + "run");
        fs::create_directories(root + "docs");
        fs::create_directories(root + "install");
        fs::copy(QM_APP_DATA, root + "install", fs::copy_options::recursive);
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
        SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1024, 768));
        SYS_SetEventSource(&script);
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short kind) {
            boxes.push_back({text ? text : "", title ? title : "", kind});
            if (answers.empty()) return short(1);
            const short a = answers.front();
            answers.pop_front();
            return a;
        };
        SYS_FileDialogResponder() = {};
        // The render-to-file dialog takes the command's values unless a test drives it.
        RENFILEDLG_ResponderSlot() = [](kvoRenFileDlgC&) { return short(1); };
        SHELL_keepConsole = true;
        // Saves give no icons unless a test asks for the helper.
        FILE_IconHelper().helper = root + "no-helper";
    }
    void TearDown() override {
        SYS_SetEventSource(nullptr);
        DLG_MessageBoxResponderSlot() = nullptr;
        SYS_FileDialogResponder() = {};
        RENFILEDLG_ResponderSlot() = nullptr;
        WM_Reset();
        SYS_SetBackend(nullptr);
        FILE_OverrideBaseFolders("", "", "");
        FILE_IconHelper() = FILE_IconHelperSetup();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Starts the application with the files, runs the script to its end and shuts down; the
    // exit status.
    int Run(std::vector<std::string> files = {}) {
        script.Reset();
        if (onStarting) onStarting();
        int status = 0;
        if (!SHELL_StartUp(files, &status)) return status;
        started = true;
        if (onStarted) onStarted();
        script.armed = true;
        SHELL_MainLoop();
        EXPECT_FALSE(script.forced) << "the application did not quit when asked";
        EXPECT_TRUE(script.steps.empty()) << "the application stopped before the script ended";
        return SHELL_ShutDown();
    }

    void Step(std::function<void()> step) { script.steps.push_back(std::move(step)); }
    // Waits for the application, a pass of its event loop at a time, until cond holds (for at
    // most 30 s: a tool may first wait out the double-click time); fails naming what when it
    // never does.
    void WaitUntil(std::string what, std::function<bool()> cond) {
        Step([this, what, cond] {
            Retry(what, cond, std::chrono::steady_clock::now() + std::chrono::seconds(30));
        });
    }
    void Retry(std::string const& what, std::function<bool()> const& cond,
               std::chrono::steady_clock::time_point until) {
        if (cond()) return;
        if (std::chrono::steady_clock::now() > until) {
            ADD_FAILURE() << "waited in vain for " << what;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        script.steps.push_front([this, what, cond, until] { Retry(what, cond, until); });
    }
    // Command + a key, as the keyboard sends it.
    void CommandKey(char key) {
        Step([this, key] {
            script.PostKeyDown(static_cast<unsigned char>(key), 0, kModCmd);
            script.PostKeyUp(static_cast<unsigned char>(key), 0, kModCmd);
        });
    }

    // A click at a local pixel of the current drawing window.
    void ClickLocal(short x, short y, unsigned short mods = 0) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    // A pointer move to a local pixel of the current drawing window.
    void MoveLocal(short x, short y, unsigned short mods = 0) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, mods);
    }
    // The tools palette's button of item n, pressed as a step of its own.
    void PickTool(short item) {
        Step([this, item] {
            script.PostMouseDown(2 + 17, short(76 + item * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + item * 24 + 12));
        });
    }

    static std::string Title(short id) {
        WindowRef w = SYS_WindowOfId(id);
        return w ? w->title : std::string("<no window>");
    }
    static short CurrentId() { return globals ? globals->m_curWindow : -1; }
    // Reads the drawing saved at path (mode 1 text, 2 binary) into a drawing window of its own;
    // the drawing left behind is marked unchanged, so that no save question stops the run.
    static void Reopen(std::string const& path, char mode) {
        WINDOW_SetFileChanged(0);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec spec(path.c_str());
        spec.stream = FILEIO_open_file(mode, FILEIO_READ, path.c_str(), &version, 1);
        ASSERT_NE(spec.stream, 0);
        FileFlags flags;
        ASSERT_EQ(readdatabase(spec, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1), 1)
            << NATIVE_LastReadReport();
    }
    // The current drawing saved at path in that form, then reopened.
    static void SaveAndReopen(std::string const& path, char mode) {
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), mode, 0), 1);
        Reopen(path, mode);
    }
    // The model point under a pixel of the current view.
    static Pt3D Model(short x, short y) {
        Pt3D p;
        curview->WinToMod(x, y, &p.x, &p.y, &p.z);
        return p;
    }
    // A line put into the drawing, regenerated and drawn.
    static LineClass* Line(Pt3D a, Pt3D b) {
        auto* line = new LineClass(a, b);
        thelist->Insert(line);
        line->Regen();
        line->DrawAllWindows(kDrawNormal);
        return line;
    }
    static long Entities() {
        long n = 0;
        if (thelist)
            for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
                ++n;
        return n;
    }
    // The drawing windows' titles in table order.
    static std::vector<std::string> DrawingTitles() {
        std::vector<std::string> titles;
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (WINDOW_AtSlot(s) && WINDOW_AtSlot(s)->kind == kWinDrawing)
                titles.push_back(Title(WINDOW_AtSlot(s)->id));
        return titles;
    }

    // The drawing window's content as the screen shows it; empty when the screen can't be read.
    std::vector<uint32_t> WindowShot(int* w, int* h) {
        const std::string path = root + "shot.png";
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        if (!SYS_WriteScreenshot(path.c_str()) || !SYS_ReadPNG(path.c_str(), &screen, &sw, &sh))
            return out;
        WindowRef win = SYS_WindowOfId(CurrentId());
        if (!win) return out;
        *w = win->content.right - win->content.left;
        *h = win->content.bottom - win->content.top;
        for (int y = win->content.top; y < win->content.bottom; ++y)
            for (int x = win->content.left; x < win->content.right; ++x)
                out.push_back(screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u);
        return out;
    }
    // A window's content as the application last sent it to the screen, without composing the
    // screen anew; empty when nothing was shown yet.
    static std::vector<uint32_t> PresentedShot(short id, int* w, int* h) {
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        WindowRef win = SYS_WindowOfId(id);
        if (!win || !SYS_Backend() || !SYS_Backend()->ReadScreen(&screen, &sw, &sh)) return out;
        *w = win->content.right - win->content.left;
        *h = win->content.bottom - win->content.top;
        for (int y = win->content.top; y < win->content.bottom; ++y)
            for (int x = win->content.left; x < win->content.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        return out;
    }
#ifdef QM_APP_TEST_DIR
    // The pixels against tests/golden/<name>: within 3 a channel on all but 0.5 % of them. With
    // QM_UPDATE_GOLDEN set the image is written instead: look at it, then commit it.
    static void ExpectGoldenImage(std::vector<uint32_t> const& pixels, int w, int h,
                                  std::string const& name) {
        const std::string golden = std::string(QM_APP_TEST_DIR) + "/golden/" + name;
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            EXPECT_TRUE(SYS_WritePNG(golden.c_str(), pixels.data(), w, h));
            return;
        }
        std::vector<uint32_t> expected;
        int gw = 0, gh = 0;
        ASSERT_TRUE(SYS_ReadPNG(golden.c_str(), &expected, &gw, &gh)) << golden;
        ASSERT_EQ(gw, w);
        ASSERT_EQ(gh, h);
        long differ = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            for (int sh : {0, 8, 16})
                if (std::abs(int((pixels[i] >> sh) & 255) - int((expected[i] >> sh) & 255)) > 3) {
                    ++differ;
                    break;
                }
        EXPECT_LE(differ, long(pixels.size()) / 200) << name;
    }
#endif

    std::string root;
    ScriptedEvents script;
    std::vector<AnsweredBox> boxes;
    std::deque<short> answers;
    // Called before the start, with the script ready (to watch it from the first poll).
    std::function<void()> onStarting;
    std::function<void()> onStarted;
    bool started = false;
};

// The global top of item n of the open menu; 0 when no menu is open.
short SYSMENU_OpenItemTop(short item);

// Picks item n (a position, separators counted) of a menu bar menu with the mouse: a press on
// the title, a move onto the item and the release there. A release on a disabled item picks
// nothing and leaves the menu open, as a quick click does.
inline void PickFromMenu(ScriptedEvents& script, short menuId, short position) {
    kvoMenu* menu = menuBar->Menu()->FindMenu(menuId);
    ASSERT_NE(menu, nullptr);
    Rect title;
    ASSERT_TRUE(SYS_MenuTitleRect(menu->Handle(), &title));
    const SysMenu* record = SYS_MenuRecord(menu->Handle());
    ASSERT_NE(record, nullptr);
    int y = kMenuBarStrip + 2;
    for (short i = 1; i < position; ++i)
        y += record->items[std::size_t(i - 1)].separator ? 8 : 18;
    const short x = static_cast<short>(title.left + 5);
    script.PostMouseDown(x, 10);
    script.PostMove(static_cast<short>(x + 20), static_cast<short>(y + 9));
    script.PostMouseUp(static_cast<short>(x + 20), static_cast<short>(y + 9));
}
