// Starts the real application on the screen (under Xvfb), takes a screenshot through the
// platform's own screenshot code and checks the menu strip, the prompt and status strips and
// the untitled drawing window; then quits through an injected quit event and shuts down.
// Usage: app_screen_check SHOTFOLDER; exit status 0 when every check held.
#include "app/shell.h"
#include "display/views/docwindow.h"
#include "interaction/ui/popup.h"
#include "model/globals/globals.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_types.h"
#include "platform/system/sys_winmgr.h"

#include <functional>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; the X display's session bus connection does the same.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

int g_failures = 0;
// The console as the program found it: start-up sends the standard streams to the temporary
// folder.
int g_console = 1;

void Expect(bool ok, const std::string& what) {
    dprintf(g_console, "%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failures;
}

struct Image {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
    }
    // Whether some pixel of the band is dark (text drawn there).
    bool Dark(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const uint32_t p = At(x, y);
                if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60)
                    return true;
            }
        return false;
    }
};

void Pump(int polls) {
    for (int i = 0; i < polls; ++i) {
        short x, y, button, win;
        char key;
        SYS_GetEvent(&x, &y, &key, &button, &win, 2);
    }
    WM_Flush();
}

// How many pixels of the rectangle have the colour.
int Count(const Image& image, int x0, int y0, int x1, int y1, uint32_t colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += image.At(x, y) == colour;
    return n;
}

// The button pictures' own background, plain and pressed.
constexpr uint32_t kPicture = 0xD6D6E2, kPicturePressed = 0x9696AA;

// Events whose held-button polls move a manual clock one tick each, so that a press is held
// for an exact time; onHeld runs at every such poll.
class HeldEvents : public SysEventQueue {
public:
    bool StillDown() override {
        const bool down = SysEventQueue::StillDown();
        if (down) {
            SYS_AdvanceManualClock(1);
            ++held;
            if (onHeld) onHeld();
        }
        return down;
    }
    int held = 0;
    std::function<void()> onHeld;
};

bool Shoot(const std::string& path, Image* image) {
    WM_Flush();
    return SYS_WriteScreenshot(path.c_str()) &&
           SYS_ReadPNG(path.c_str(), &image->pixels, &image->width, &image->height);
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, " (0x%06x)", v);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: app_screen_check SHOTFOLDER\n");
        return 2;
    }
    const std::string shot = std::string(argv[1]) + "/start.png";
    g_console = dup(1);
    int status = 0;
    if (!SHELL_StartUp({}, &status)) {
        dprintf(g_console, "FAIL the application did not start (status %d)\n", status);
        return 1;
    }
    Pump(30);
    std::vector<std::string> titles;
    for (uint32_t m : SYS_MenuBarMenus())
        if (const SysMenu* menu = SYS_MenuRecord(m)) titles.push_back(menu->title);
    const std::vector<std::string> expected = {"File",   "Edit",   "Layout", "View",
                                               "Planes", "Pen",    "Text",   "Dimension",
                                               "Verify", "Window", "Help"};
    std::string shown;
    for (const std::string& t : titles)
        shown += t + " ";
    Expect(titles.size() >= expected.size() &&
               std::equal(expected.begin(), expected.end(), titles.end() - expected.size()),
           "the menu bar holds File ... Help: " + shown);
    std::string help;
    if (const SysMenu* menu = SYS_MenuRecord(SYS_MenuOfId(142)))
        for (const SysMenuItem& item : menu->items)
            help += (item.separator ? std::string("-") : item.text) + "|";
    Expect(help == "Quillmark on the Web|-|Contact Support...|-|About Quillmark...|",
           "the Help menu holds the entries of Help.ini: " + help);

    kvoDrawWindowClass* drawing = WINDOW_CurDrawWindow();
    Expect(drawing != nullptr, "an untitled drawing window is current");
    WindowRef w = drawing ? SYS_WindowOfId(drawing->id) : nullptr;
    Expect(w && w->title == "Untitled 1--Top",
           "the drawing window is titled \"Untitled 1--Top\": " + (w ? w->title : ""));

    if (!SYS_WriteScreenshot(shot.c_str())) {
        dprintf(g_console, "FAIL the screenshot %s cannot be written\n", shot.c_str());
        return 1;
    }
    Image image;
    if (!SYS_ReadPNG(shot.c_str(), &image.pixels, &image.width, &image.height)) {
        dprintf(g_console, "FAIL the screenshot cannot be read back\n");
        return 1;
    }
    dprintf(g_console, "screenshot %dx%d in %s\n", image.width, image.height, shot.c_str());
    const int right = image.width - 10;
    Expect(image.At(right, 10) == 0xF2F2F2,
           "the menu strip at y 0 to 19" + Hex(image.At(right, 10)));
    Expect(image.Dark(4, 2, 60, 17), "menu titles are drawn in the strip");
    Expect(image.At(right, 40) == 0xC0C0C0,
           "the prompt strip at y 20 to 61" + Hex(image.At(right, 40)));
    Expect(image.At(right, image.height - 20) == 0xC0C0C0,
           "the status strip at the bottom 42 pixels" + Hex(image.At(right, image.height - 20)));
    if (w) {
        const Rect strip = WM_StripRect(w);
        const uint32_t s = image.At(strip.left + 30, strip.top + 3);
        Expect(s == kWMStripActive || s == kWMStripInactive,
               "the drawing window's title strip" + Hex(s));
        Expect(image.Dark(w->content.left + 2, w->content.top + 2, w->content.right - 20,
                          w->content.bottom - 20) ||
                   image.At(w->content.left + 40, w->content.top + 40) != kWMDesktop,
               "the drawing window's content is drawn");
    }

    // The tools palette at (2, 76): thirteen pictures in a column of 30 x 24 cells.
    int pictures = 0;
    for (int i = 0; i < 13; ++i) {
        const int l = 2 + 2, t = 76 + 2 + 24 * i;
        if (Count(image, l, t, l + 29, t + 23, kPicture) +
                Count(image, l, t, l + 29, t + 23, kPicturePressed) >
            200)
            ++pictures;
    }
    Expect(pictures == 13, "the tools palette shows 13 pictures: " + std::to_string(pictures));
    const int statusTop = image.height - 42;
    Expect(image.Dark(71, statusTop + 26, 84, statusTop + 40) &&
               image.Dark(286, statusTop + 26, 298, statusTop + 40),
           "the status window's layer arrows are drawn");

    // Press and hold the Line button: its fly-out opens to the right of it.
    HeldEvents queue;
    SYS_UseManualClock(100000);
    SYS_SetEventSource(&queue);
    queue.PostMouseDown(2 + 17, 76 + 24 + 12);
    for (int i = 0; i < 30; ++i)
        queue.PostMove(2 + 17, 76 + 24 + 12);
    queue.PostMouseUp(2 + 17, 76 + 24 + 12);
    const std::string flyShot = std::string(argv[1]) + "/flyout.png";
    Image fly;
    bool shot2 = false;
    queue.onHeld = [&] {
        if (queue.held == 24) shot2 = Shoot(flyShot, &fly);
    };
    // Quit as the desktop asks once the press is over.
    queue.PostHighLevel(kAEQuit);
    SHELL_MainLoop();
    SYS_SetEventSource(nullptr);
    SYS_UseSystemClock();
    Expect(shot2, "the screenshot while the button is held: " + flyShot);
    if (shot2) {
        // The Line fly-out's four variants in a row at (32, 100), below the menu strip.
        int shown = 0;
        for (int i = 0; i < 4; ++i) {
            const int l = 32 + 2 + 30 * i, t = 100 + 2;
            if (Count(fly, l, t, l + 29, t + 23, kPicture) > 200) ++shown;
        }
        Expect(shown == 4, "the held Line button shows its fly-out: " + std::to_string(shown));
    }
    const int exitStatus = SHELL_ShutDown();
    Expect(exitStatus == 0, "the program ends with status 0");
    return g_failures == 0 ? 0 : 1;
}
