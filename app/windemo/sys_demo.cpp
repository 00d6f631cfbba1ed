// A small program of the platform layer: the screen with a menu bar, two overlapping framed
// windows (a drawing window and a tool palette) and a dialog of native controls. Run it as it is
// to try the window system (drag the title strips, grow, zoom, pick from the menus, click and
// type in the dialog, close the screen window to quit). With --check FOLDER it drags the drawing
// window by its title strip with injected events, takes a screenshot before and after through
// the layer's own screenshot code, and checks that both frames and title strips are there and
// that the window moved; where the X test extension is there it then clicks and types into the
// dialog and picks from the menu bar with real X input, and checks the toolkit events, the pick
// and a screenshot of the open menu. The drawing window shows a lit cube drawn by the 3D
// layer, with 2D markers drawn on top of it.

#include "display/windows/window.h"
#include "model/preferences/prefs.h"
#include "model/views/light.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_universe.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/toolkit_double.h"
#include "platform/windows/kvowindowclass.h"

#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#ifdef QM_DEMO_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif
#include <cstring>
#include <string>
#include <vector>

namespace {

// The rectangle of the drawing window's content that shows the cube, and the marker colour.
constexpr short kCube[4] = {150, 30, 390, 270};
constexpr uint32_t kMarkerColour = 0x0040FF;
short g_has3D = 0;

Sys3DCamera CubeCamera() {
    Sys3DCamera c;
    c.eye = Pt3D(6, 4.5, 7.5);
    c.limits[0] = -2.2;
    c.limits[1] = -2.2;
    c.limits[2] = 2.2;
    c.limits[3] = 2.2;
    c.nearDepth = 1;
    c.farDepth = 30;
    return c;
}

void DrawCube() {
    struct Face {
        float normal[3];
        float corners[4][3]; // counter-clockwise seen from outside
    };
    static const Face faces[6] = {
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
        {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
        {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
        {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
    };
    std::vector<float> v, n;
    for (const Face& f : faces)
        for (int k : {0, 1, 2, 0, 2, 3}) {
            v.insert(v.end(), f.corners[k], f.corners[k] + 3);
            n.insert(n.end(), f.normal, f.normal + 3);
        }
    SYS_Reset3DLights();
    LightClass sun(0, Pt3D(0, 0, 0), Pt3D(-0.4, -1, -0.6), 0.9);
    LightClass fill(4, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.25);
    SYS_Add3DLight(LIGHT_For3D(sun));
    SYS_Add3DLight(LIGHT_For3D(fill));
    SYS_3DSetRenderMethod(3);
    SYS_Set3DColor(RGB8(200, 60, 40));
    SYS_DrawFacetPtr(long(v.size() / 3), v.data(), n.data(), nullptr, 0, nullptr);
}

// A window that fills its content with one colour and a few lines.
class DemoWindow : public kvoWindowClass {
public:
    DemoWindow(short kind, short l, short t, short r, short b, uint32_t rgb)
        : kvoWindowClass(kind, l, t, r, b), m_rgb(rgb) {}

    void Update() override {
        WindowRef w = SYS_WindowOfId(id);
        cairo_t* cr = WM_BeginDraw(w);
        if (!cr) return;
        cairo_set_source_rgb(cr, ((m_rgb >> 16) & 0xFF) / 255.0, ((m_rgb >> 8) & 0xFF) / 255.0,
                             (m_rgb & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_set_line_width(cr, 1.0);
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, 10.5, 10.5 + 15 * i);
            cairo_line_to(cr, 10.5 + 20 * i, 10.5);
        }
        cairo_stroke(cr);
        WM_EndDraw(w, cr);
        if (kind == kWinDrawing && g_has3D) {
            SysWindow* saved = WM_GetPort();
            WM_SetPort(w);
            SYS_Set3DWindowClip(kCube[0], kCube[1], kCube[2], kCube[3]);
            if (Init3DDraw(CubeCamera(), 3)) {
                DrawCube();
                End3DDraw();
            }
            SYS_Set3DWindowClip(-1, 0, 0, 0);
            WM_SetPort(saved);
            // 2D markers on top of the 3D image.
            cr = WM_BeginDraw(w);
            if (cr) {
                cairo_set_source_rgb(cr, 0, 0.25, 1);
                for (int i = 0; i < 3; ++i) {
                    const double x = kCube[0] + 60 + 60 * i;
                    const double y = kCube[1] + 120;
                    cairo_rectangle(cr, x - 4, y - 4, 8, 8);
                }
                cairo_fill(cr);
                WM_EndDraw(w, cr);
            }
        }
        if (kind == kWinDrawing) SYS_DrawControls(id, 0); // the scroll bars and the grow box
    }

private:
    uint32_t m_rgb;
};

constexpr uint32_t kDrawingColour = 0xFFF8E0;
constexpr uint32_t kPaletteColour = 0xD8ECFF;

void Pump(int polls) {
    for (int i = 0; i < polls; ++i) {
        short x, y, button, win;
        char key;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
        if (!WM_NextUpdate() && i > 2) break;
    }
    WM_Flush();
}

struct Image {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
    }
};

int g_failures = 0;

void Expect(bool ok, const char* what, uint32_t got) {
    std::printf("%s %s (0x%06x)\n", ok ? "ok  " : "FAIL", what, got);
    if (!ok) ++g_failures;
}

// The frame of a window as the screenshot shows it: the outline on both sides, the title strip
// and the content.
void CheckFrame(const Image& shot, const Rect& outer, const Rect& strip, const Rect& content,
                uint32_t contentColour, const char* name) {
    std::string what = std::string(name) + ": outline on the left";
    Expect(shot.At(outer.left, (outer.top + outer.bottom) / 2) == kWMOutline, what.c_str(),
           shot.At(outer.left, (outer.top + outer.bottom) / 2));
    what = std::string(name) + ": outline at the bottom";
    Expect(shot.At((outer.left + outer.right) / 2, outer.bottom - 2) == kWMOutline, what.c_str(),
           shot.At((outer.left + outer.right) / 2, outer.bottom - 2));
    what = std::string(name) + ": title strip";
    const uint32_t s = shot.At(strip.left + 18, strip.top + 2);
    Expect(s == kWMStripActive || s == kWMStripInactive, what.c_str(), s);
    what = std::string(name) + ": content";
    Expect(shot.At(content.left + 5, content.top + 5) == contentColour, what.c_str(),
           shot.At(content.left + 5, content.top + 5));
}

int Check(const std::string& folder, short drawingId, short paletteId) {
    WindowRef drawing = SYS_WindowOfId(drawingId);
    WindowRef palette = SYS_WindowOfId(paletteId);
    const std::string before = folder + "/before.png";
    const std::string after = folder + "/after.png";
    if (!SYS_WriteScreenshot(before.c_str())) {
        std::printf("FAIL the screenshot %s cannot be written\n", before.c_str());
        return 1;
    }
    const Rect outer0 = WM_OuterRect(drawing);
    const Rect strip0 = WM_StripRect(drawing);
    const Rect content0 = drawing->content;

    // Drag the drawing window by its title strip, in steps, with injected events.
    SysEventQueue queue;
    SYS_SetEventSource(&queue);
    const short h = static_cast<short>(strip0.left + 60);
    const short v = static_cast<short>(strip0.top + 5);
    const short dx = 150;
    const short dy = 110;
    queue.PostMouseDown(h, v);
    for (int step = 1; step <= 10; ++step)
        queue.PostMove(static_cast<short>(h + dx * step / 10),
                       static_cast<short>(v + dy * step / 10));
    queue.PostMouseUp(static_cast<short>(h + dx), static_cast<short>(v + dy));
    for (int i = 0; i < 100 && queue.Pending() > 0; ++i) {
        short x, y, button, win;
        char key;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    }
    Pump(20);
    SYS_SetEventSource(nullptr);
    if (!SYS_WriteScreenshot(after.c_str())) {
        std::printf("FAIL the screenshot %s cannot be written\n", after.c_str());
        return 1;
    }

    Image a, b;
    if (!SYS_ReadPNG(before.c_str(), &a.pixels, &a.width, &a.height) ||
        !SYS_ReadPNG(after.c_str(), &b.pixels, &b.width, &b.height)) {
        std::printf("FAIL the screenshots cannot be read back\n");
        return 1;
    }
    std::printf("screenshots %dx%d in %s\n", a.width, a.height, folder.c_str());
    CheckFrame(a, outer0, strip0, content0, kDrawingColour, "drawing window before");
    CheckFrame(a, WM_OuterRect(palette), WM_StripRect(palette), palette->content, kPaletteColour,
               "palette");
    if (g_has3D) {
        const uint32_t cube = a.At(content0.left + (kCube[0] + kCube[2]) / 2,
                                   content0.top + (kCube[1] + kCube[3]) / 2 - 40);
        const uint32_t red = cube >> 16, green = (cube >> 8) & 0xFF;
        Expect(red > green + 40 && cube != kDrawingColour, "the drawing window shows a shaded cube",
               cube);
        const uint32_t marker = a.At(content0.left + kCube[0] + 120, content0.top + kCube[1] + 120);
        Expect(marker == kMarkerColour, "a 2D marker lies on top of the cube", marker);
    } else {
        std::printf("no GL: the cube is not drawn\n");
    }
    Expect(drawing->content.left == content0.left + dx && drawing->content.top == content0.top + dy,
           "the drag moved the drawing window", uint32_t(drawing->content.left));
    CheckFrame(b, WM_OuterRect(drawing), WM_StripRect(drawing), drawing->content, kDrawingColour,
               "drawing window after");
    Expect(b.At(strip0.left + 18, strip0.top + 2) == kWMDesktop,
           "the old title strip place shows the desktop", b.At(strip0.left + 18, strip0.top + 2));
    return g_failures == 0 ? 0 : 1;
}

// The layer's own menus, with the picks written down.
class RecordingMenus : public SysMenuLayer {
public:
    std::vector<long> picks;
    long MenuKey(unsigned char ch) override { return SYS_NativeMenuLayer()->MenuKey(ch); }
    long MenuSelect(Point where) override {
        const long pick = SYS_NativeMenuLayer()->MenuSelect(where);
        picks.push_back(pick);
        return pick;
    }
    void HiliteMenu(short menu) override { SYS_NativeMenuLayer()->HiliteMenu(menu); }
    void CheckDeskAccessories(short menu, short item) override {
        SYS_NativeMenuLayer()->CheckDeskAccessories(menu, item);
    }
    void HandleHelp(long pick) override { SYS_NativeMenuLayer()->HandleHelp(pick); }
    void HandleOSXHelp(long pick) override { SYS_NativeMenuLayer()->HandleOSXHelp(pick); }
};

#ifdef QM_DEMO_XTEST
// The backend's input, with a hook run whenever the layer waits for the release.
class WatchedSource : public SysEventSource {
public:
    explicit WatchedSource(SysEventSource* inner) : m_inner(inner) {}
    std::function<void()> whileDown;
    bool Next(EventRecord* e, unsigned sleepTicks) override { return m_inner->Next(e, sleepTicks); }
    bool PeekKeyDown(EventRecord* e) override { return m_inner->PeekKeyDown(e); }
    bool TakeKeyDown(EventRecord* e) override { return m_inner->TakeKeyDown(e); }
    bool StillDown() override {
        if (whileDown) whileDown();
        return m_inner->StillDown();
    }
    Point Mouse() override { return m_inner->Mouse(); }
    bool Button() override { return m_inner->Button(); }
    unsigned short Modifiers() override { return m_inner->Modifiers(); }
    void KeyMap(unsigned char keys[16]) override { m_inner->KeyMap(keys); }
    void Flush() override { m_inner->Flush(); }

private:
    SysEventSource* m_inner;
};

// Polls a number of times, 5 ms apart, so that X input has time to arrive (the poll does not
// wait while an edit field has the keyboard).
void PumpX(int polls) {
    for (int i = 0; i < polls; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        short x, y, button, win;
        char key;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    }
    WM_Flush();
}

std::vector<unsigned short> Reasons(const ToolkitDoubleDialog& d) {
    std::vector<unsigned short> out;
    for (unsigned short r : d.Reasons())
        if (r != kEvDlgRepaint && r != kEvPushPaint && r != kEvOwnerDraw && r != kEvMouseBtn)
            out.push_back(r);
    return out;
}

int CheckWithX(const std::string& folder, ToolkitDoubleDialog& dialog, ToolkitDoubleControl* button,
               ToolkitDoubleControl* edit, uint32_t fileMenu, RecordingMenus& menus) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::printf("FAIL no X display for the X test extension\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
        std::printf("skip the X server has no test extension\n");
        XCloseDisplay(dpy);
        return 0;
    }
    WatchedSource source(SYS_Backend()->Events());
    SYS_SetEventSource(&source);
    // Where the screen window lies on the X screen.
    XTestFakeMotionEvent(dpy, -1, 300, 300, 0);
    XFlush(dpy);
    PumpX(10);
    const Point at = source.Mouse();
    const int dx = 300 - at.h, dy = 300 - at.v;
    auto moveTo = [&](int x, int y) { XTestFakeMotionEvent(dpy, -1, x + dx, y + dy, 0); };
    auto button1 = [&](bool down) { XTestFakeButtonEvent(dpy, 1, down ? True : False, 0); };
    auto centre = [&](ToolkitDoubleControl* c, int* x, int* y) {
        kvoRect r;
        SYS_GetBounds(c->handle, &r, 0);
        *x = (r.left + r.right) / 2;
        *y = (r.top + r.bottom) / 2;
    };
    int x = 0, y = 0;
    dialog.events.clear();
    centre(button, &x, &y);
    moveTo(x, y);
    button1(true);
    button1(false);
    XFlush(dpy);
    PumpX(20);
    centre(edit, &x, &y);
    moveTo(x, y);
    button1(true);
    button1(false);
    for (KeySym k : {XK_a, XK_b}) {
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, k), True, 0);
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, k), False, 0);
    }
    XFlush(dpy);
    PumpX(30);
    const std::vector<unsigned short> expected{kEvPushClick, kEvTextChange, kEvTextChange,
                                               kEvTextChange};
    Expect(Reasons(dialog) == expected, "X clicks and keys give the toolkit events",
           uint32_t(Reasons(dialog).size()));
    char text[64] = {};
    SYS_GetText(edit->handle, text, sizeof text);
    Expect(std::string(text) == "ab", "the typed text is in the field", uint32_t(text[0]));

    // A press on the File title, a move to item 3 and a release there.
    Rect title;
    SYS_MenuTitleRect(fileMenu, &title);
    const int itemX = title.left + 30, itemY = kMenuBarStrip + 2 + 2 * 18 + 9;
    const std::string shot = folder + "/menu_open.png";
    bool shotTaken = false;
    bool moved = false;
    int seenThere = 0;
    // While the layer tracks the press, the pointer goes to item 3, the screen is taken once the
    // menu shows the item highlighted, and the button is released.
    source.whileDown = [&] {
        if (!moved) {
            moved = true;
            moveTo(itemX, itemY);
            XFlush(dpy);
            return;
        }
        const Point p = source.Mouse();
        if (shotTaken || p.h != itemX || p.v != itemY) return;
        if (++seenThere < 2) return;
        WM_Flush();
        shotTaken = SYS_WriteScreenshot(shot.c_str());
        button1(false);
        XFlush(dpy);
    };
    moveTo(title.left + 10, 8);
    XFlush(dpy);
    PumpX(10);
    button1(true);
    XFlush(dpy);
    PumpX(30);
    source.whileDown = nullptr;
    std::printf("menu: %zu picks, the open menu seen %d times at the item\n", menus.picks.size(),
                seenThere);
    Expect(menus.picks.size() == 1 && menus.picks[0] == ((129L << 16) | 3),
           "the release on item 3 picks it", menus.picks.empty() ? 0u : uint32_t(menus.picks[0]));
    Image open;
    Expect(shotTaken && SYS_ReadPNG(shot.c_str(), &open.pixels, &open.width, &open.height),
           "a screenshot of the open menu", 0);
    // The highlighted item and the menu's face lie under the pointer's column.
    Expect(open.At(itemX, itemY) == 0x3875D7, "the open menu shows item 3 highlighted",
           open.At(itemX, itemY));
    Expect(open.At(itemX + 20, kMenuBarStrip + 2 + 4) == 0xFFFFFF,
           "the menu's face covers what lies under it", open.At(itemX + 20, kMenuBarStrip + 2 + 4));
    SYS_SetEventSource(nullptr);
    XCloseDisplay(dpy);
    return g_failures == 0 ? 0 : 1;
}
#endif
} // namespace

int main(int argc, char** argv) {
    std::string checkFolder;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0 && i + 1 < argc) checkFolder = argv[++i];

    SYS_InitUniverse(0);
    SysAppStateFields state;
    SysAppStateRefs refs = state.Refs();
    SYS_SetAppState(&refs);
    WINDOW_Init();

    auto* drawing = new DemoWindow(kWinDrawing, 60, 60, 480, 380, kDrawingColour);
    auto* palette = new DemoWindow(kWinPalette, 420, 140, 540, 420, kPaletteColour);
    short drawingId = -1;
    short paletteId = -1;
    if (!WINDOW_Adopt(drawing, &drawingId) || !WINDOW_Adopt(palette, &paletteId)) {
        std::printf("FAIL the windows cannot be made\n");
        return 1;
    }
    SYS_SetWinName(drawingId, "Drawing");
    SYS_SetWinName(paletteId, "Tools");
    state.curWindow = drawingId;
    SYS_SetCurrentWindow(drawingId, 5);
    PREFS_Init();
    prefs->m_color->m_background = RGB8(255, 248, 224);
    g_has3D = SYS_3DLibInit(CubeCamera());
    SYS_SetCurrentWindow(paletteId, 2);
    // The menu bar and a dialog of native controls.
    SYS_InitInterface();
    RecordingMenus menus;
    SYS_SetMenuLayer(&menus);
    SYS_CreateMenuBar();
    const uint32_t file = SYS_CreatePopupMenu("File", 129 * 256, 1);
    for (const char* item : {"New", "Open\xC9", "Close", "Save"})
        SYS_AddMenuItem(file, 0, item, 0);
    auto dialog = std::make_unique<ToolkitDoubleDialog>(kvoRect{600, 470, 899, 629}, 0, "Dialog");
    ToolkitDoubleControl* button = dialog->Add(kCtlPushBtn, 1, kvoRect{20, 110, 120, 134}, "Press");
    ToolkitDoubleControl* edit = dialog->Add(kCtlEdit, 2, kvoRect{20, 20, 280, 44}, "");
    dialog->Add(kCtlCheckBtn, 3, kvoRect{20, 60, 200, 76}, "Check");
    dialog->Show();
    Pump(50);

    int status = 0;
    if (!checkFolder.empty()) {
        status = Check(checkFolder, drawingId, paletteId);
#ifdef QM_DEMO_XTEST
        if (status == 0) status = CheckWithX(checkFolder, *dialog, button, edit, file, menus);
#else
        (void)button;
        (void)edit;
        std::printf("skip no X test extension in this build\n");
#endif
    } else {
        while (state.closeRequest != 2) {
            short x, y, button, win;
            char key;
            SYS_GetEvent(&x, &y, &key, &button, &win, 0);
            if (state.closeRequest == 1) state.closeRequest = 0; // the drawing window stays
        }
    }
    dialog.reset();
    SYS_SetMenuLayer(nullptr);
    WINDOW_Destroy(paletteId);
    WINDOW_Destroy(drawingId);
    SYS_3DLibExit();
    SYS_SetAppState(nullptr);
    SYS_CloseUniverse();
    return status;
}
