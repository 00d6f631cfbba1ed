/*
 * Keeps a table from small ids to platform windows and turns calls by id into window-manager calls
 * on the window in that slot. SYS_CreateWindow links both ways: the window carries the object as
 * its refCon, and the object carries the slot as its id. Slot answers null for a bad id or an
 * empty slot, and the operations then stop. Coordinate conversion uses the window manager's single
 * port, which SYS_SetCurrentWindow sets, so the right window must be selected first. Scroll bars
 * are controls stored in the window, laid out by ResizeScroll and tracked by SYS_CheckControls.
 */
#include "platform/system/sys_windows.h"

#include "platform/system/cfstrclass.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_prefsreaders.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_scrollhook.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/kvorect.h"

#include <algorithm>
#include <cstring>

namespace {

// A non-null entry must point to a live window, because functions here read fields such as content
// straight from it without asking WM_IsWindow. Disposing of a window directly through
// WM_DisposeWindow would leave its entry dangling; SYS_destroywindow clears both.
WindowRef g_windows[kSysWindowSlots] = {};

WindowRef Slot(short id) {
    if (id < 0 || id >= kSysWindowSlots) return nullptr;
    return g_windows[id];
}

struct KindStyle {
    short procID;
    bool visible;
};

// Kinds 1 and 5 show as soon as they are created. The others, and any kind not listed, stay hidden
// until a call such as SYS_SetCurrentWindow with mode 2 shows them.
KindStyle StyleOfKind(short kind) {
    switch (kind) {
    case 1:
        return {8, true};
    case 2:
        return {1993, false};
    case 3:
        return {1985, false};
    case 4:
        return {3, false};
    case 5:
        return {3200, true};
    case 6:
        return {1989, false};
    case 9:
        return {1985, false};
    case 10:
        return {2144, false};
    case 11:
    case 12:
    case 13:
        return {2, false};
    default:
        return {3200, false};
    }
}

// The bars are known only by the first letter of their title, so a new title from
// SetDialogItemTextExt can make one unfindable here. The pointer leads into the window's vector
// and holds only until a control is added or removed.
SysControl* FindControl(WindowRef w, char initial) {
    if (!w) return nullptr;
    for (SysControl& c : w->controls)
        if (!c.title.empty() && c.title[0] == initial) return &c;
    return nullptr;
}

bool IsPrinting() {
    const SysAppStateRefs* state = SYS_AppState();
    return state && *state->printing;
}

} // namespace

// Only forgets the pointers; windows that still exist are not disposed of and stay in the window
// manager's lists.
void SYS_InitWindows() {
    for (WindowRef& w : g_windows)
        w = nullptr;
}

short SYS_CreateWindow(kvoWindowClass* w) {
    if (!w) return 0;
    short slot = 0;
    while (slot < kSysWindowSlots && g_windows[slot])
        ++slot;
    if (slot == kSysWindowSlots) return 0;
    const KindStyle style = StyleOfKind(w->kind);
    const Rect content = SYS_MakeRect(w->left, w->top, w->right, w->bottom);
    // Created hidden and at the back of its layer, since the layer, the id and the scroll bars are
    // still to be set. Showing it is the last step, after the event handler is installed.
    WindowRef win = WM_NewWindow(content, style.procID, false, false, true, w, kRefConWindowObject);
    if (!win) return 0;
    // Everything but the drawings (palettes, the trackball, the journal float, the prompt and
    // the status bar) floats above them.
    if (w->kind != 1 && w->kind != 5) WM_SetLayer(win, SysLayer::Floating);
    g_windows[slot] = win;
    w->id = slot;
    // The horizontal bar is pushed first, so GetControlIndex answers it for 1 and the vertical one
    // for 2. That function also needs hasRootControl, which is set for this kind alone.
    if (w->kind == 1) {
        win->hasRootControl = true;
        SysControl h;
        h.title = "HSCROLL";
        SysControl v;
        v.title = "VSCROLL";
        win->controls.push_back(h);
        win->controls.push_back(v);
        // Laid out as every later size lays them out: their inner frame lines stand just past the
        // drawing area (the window less 15 pixels), which a repaint never paints over.
        ResizeScroll(win, -1, -1);
    }
    SYSInstallEventHandler(win);
    if (style.visible) WM_ShowWindow(win);
    return 1;
}

// Frees the platform window and its slot but not the window object, which keeps its old id; the
// next SYS_CreateWindow may hand that id to another object.
void SYS_destroywindow(short id) {
    WindowRef w = Slot(id);
    if (!w) return;
    WM_DisposeWindow(w);
    g_windows[id] = nullptr;
}

kvoWindowClass* SYS_GetWindowClass(WindowRef w) {
    // WM_IsWindow comes first because it only compares addresses, so a pointer to a disposed
    // window is turned away before its fields are read. The refCon is cast only when its kind says
    // it is a window object, and the magic number then confirms it.
    if (!WM_IsWindow(w) || w->refConKind != kRefConWindowObject || !w->refCon) return nullptr;
    auto* object = static_cast<kvoWindowClass*>(w->refCon);
    return object->magic == kvoWindowClass::kMagic ? object : nullptr;
}

WindowRef SYS_WindowOfId(short id) {
    return Slot(id);
}

short SYS_GetOSWinId(short id, long& ref) {
    if (id == 100) {
        const SysAppStateRefs* state = SYS_AppState();
        // Without application state the id becomes -1, for which Slot gives null, so ref is 0 and
        // the answer is still 1.
        id = state ? *state->curWindow : -1;
        WindowRef w = Slot(id);
        ref = w ? static_cast<long>(w->handle) : 0;
        return 1;
    }
    if (id < 0 || id >= kSysWindowSlots) return 0;
    WindowRef w = g_windows[id];
    ref = w ? static_cast<long>(w->handle) : 0;
    return 1;
}

WindowRef SYS_WindowFromRef(long ref) {
    // The range is tested before the cast, which would drop the high bits and could turn a wrong
    // number into a valid handle.
    if (ref <= 0 || ref > 0xFFFFFFFFL) return nullptr;
    return WM_FromHandle(static_cast<uint32_t>(ref));
}

short SYS_SetCurrentWindow(short id, short mode) {
    // While printing, the port stays as it was although the answer is 1, so success does not prove
    // that this window is now current.
    if (IsPrinting()) return 1;
    WindowRef w = Slot(id);
    if (!w) return 0;
    WM_SetPort(w);
    const SysAppStateRefs* state = SYS_AppState();
    RGB8 back;
    // Only the current drawing window takes the preferred background. Channels widen from 8 to 16
    // bits by a factor of 257, so 255 becomes 65535 and 128 becomes 32896. Nothing is repainted
    // here; the window manager uses the colour when it next remakes the surface.
    if (state && id == *state->curWindow && SYS_PrefsBackground(&back, nullptr, nullptr)) {
        w->backColor[0] = static_cast<unsigned short>(back.red * 65535 / 255);
        w->backColor[1] = static_cast<unsigned short>(back.green * 65535 / 255);
        w->backColor[2] = static_cast<unsigned short>(back.blue * 65535 / 255);
    }
    // Modes 2 and 3 leave the highlight of other windows alone, while mode 5 goes through
    // WM_SelectWindow, which can take it from them. Any unlisted mode, such as the 0 passed by
    // SYS_InvalidRect, only sets the port.
    switch (mode) {
    case 2:
    case 3:
        WM_ShowWindow(w);
        WM_BringToFront(w);
        WM_HiliteWindow(w, true);
        break;
    case 4:
        WM_HideWindow(w);
        break;
    case 5:
        WM_ShowWindow(w);
        WM_SelectWindow(w);
        break;
    case 6:
        WM_HiliteWindow(w, true);
        break;
    default:
        break;
    }
    return 1;
}

void SYS_movewindow(short id, short x, short y, short) {
    if (WindowRef w = Slot(id)) WM_MoveWindow(w, x, y, false);
}

// The scroll bars are not laid out again and no update is requested; a drawing window needs
// SYS_UpdateScroll with 1 or 4 afterwards.
void SYS_setwinsize(short id, short width, short height) {
    if (WindowRef w = Slot(id)) WM_SizeWindow(w, width, height, false);
}

void SYS_SetWinName(short id, const char* title) {
    WindowRef w = Slot(id);
    if (!w || !title) return;
    CFStrClass text;
    if (text.CreateWithCString(title) == 0) WM_SetTitle(w, static_cast<const char*>(text));
}

void SYS_SetWindowHilite(short id, unsigned char on) {
    if (WindowRef w = Slot(id)) WM_HiliteWindow(w, on != 0);
}

void SYS_GetWinWidthHeight(short id, short* w, short* h) {
    WindowRef win = Slot(id);
    if (w) *w = win ? SYS_RectWidth(win->content) : 0;
    if (h) *h = win ? SYS_RectHeight(win->content) : 0;
}

void SYS_getwininfo(short id, short* x1, short* y1, short* x2, short* y2, short) {
    WindowRef w = Slot(id);
    if (!w || !WM_GetPort()) return;
    if (x1) *x1 = w->content.left;
    if (y1) *y1 = w->content.top;
    if (x2) *x2 = w->content.right;
    if (y2) *y2 = w->content.bottom;
}

void SYS_GetWindowRect(short id, kvoRect& r) {
    WindowRef w = Slot(id);
    if (!w) {
        r = kvoRect();
        return;
    }
    r.left = w->content.left;
    r.top = w->content.top;
    r.right = w->content.right;
    r.bottom = w->content.bottom;
    kvoWindowClass* object = SYS_GetWindowClass(w);
    // The scroll bars are taken off the right and bottom, so a 400 by 300 content answers 384 by
    // 284.
    if (object && object->kind == 1) {
        r.right = static_cast<short>(r.right - 16);
        r.bottom = static_cast<short>(r.bottom - 16);
        return;
    }
    r.right = static_cast<short>(r.right + 7);
    r.bottom = static_cast<short>(r.bottom + 7);
    // The wider side decides where the 13-pixel strip goes: at the left when the content is wider
    // than high, otherwise, squares included, at the top. Content from (50, 50) to (250, 150)
    // gives left 37, top 44, right 257 and bottom 157.
    if (SYS_RectWidth(w->content) > SYS_RectHeight(w->content)) {
        r.left = static_cast<short>(r.left - 13);
        r.top = static_cast<short>(r.top - 6);
    } else {
        r.left = static_cast<short>(r.left - 6);
        r.top = static_cast<short>(r.top - 13);
    }
}

void SYS_GlobalToLocal(short id, short* x, short* y) {
    if (id < -1 || id >= kSysWindowSlots || !x || !y) return;
    if (SysWindow* port = WM_GetPort()) {
        *x = static_cast<short>(*x - port->content.left);
        *y = static_cast<short>(*y - port->content.top);
    }
}

void SYS_LocalToGlobal(short id, short* x, short* y) {
    if (id < -1 || id >= kSysWindowSlots || !x || !y) return;
    if (SysWindow* port = WM_GetPort()) {
        *x = static_cast<short>(*x + port->content.left);
        *y = static_cast<short>(*y + port->content.top);
    }
}

void SYS_InvalidRect(short id, short x1, short y1, short x2, short y2) {
    WindowRef w = Slot(id);
    if (!w) return;
    SYS_SetCurrentWindow(id, 0);
    // Both corners are inclusive, hence the added 1, and only the y values may come in either
    // order: (10, 40) to (20, 30) marks left 10, top 30, right 21, bottom 41. A reversed x pair is
    // the request for the whole window.
    if (x2 < x1)
        WM_InvalRect(w, MacGetWinBounds(w));
    else
        WM_InvalRect(w, SYS_MakeRect(x1, std::min(y1, y2), x2 + 1, std::max(y1, y2) + 1));
}

void SYS_2DWinClip(short id, short x1, short y1, short x2, short y2) {
    WindowRef w = Slot(id);
    if (!w) return;
    SYS_SetCurrentWindow(id, 0);
    // Because -1 in x1 is the request for the whole content, a clip cannot start at that column.
    // The other corners may come in any order and are inclusive.
    if (x1 == -1) {
        Rect all = MacGetWinBounds(w);
        const SysAppStateRefs* state = SYS_AppState();
        if (state && id == *state->curWindow) {
            all.right = static_cast<short>(all.right - 15);
            all.bottom = static_cast<short>(all.bottom - 15);
        }
        w->clip = all;
        return;
    }
    w->clip = SYS_MakeRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1,
                           std::max(y1, y2) + 1);
}

short SYS_GetPixelDepth() {
    SysBackend* backend = SYS_Backend();
    return backend ? backend->PixelDepth() : 32;
}

double SYS_GetScreenDPI() {
    if (IsPrinting()) return 72.0;
    double h = 72.0;
    double v = 72.0;
    if (SysBackend* backend = SYS_Backend()) backend->ScreenDPI(&h, &v);
    // 96 by 92 answers 96, while 160 lies outside the accepted range and falls back to 72.
    const double dpi = h > v ? h : v;
    return dpi >= 36.0 && dpi <= 144.0 ? dpi : 72.0;
}

short SYS_IsIconic(short) {
    return 0;
}

short SYS_IsMaximized(short) {
    return 0;
}

void SYS_ShowHideControls(short id, short show) {
    WindowRef w = Slot(id);
    if (!w) return;
    for (SysControl& c : w->controls)
        c.visible = show != 0;
    WM_DrawControls(w);
    WM_DrawGrowIcon(w);
}

void SYS_DrawControls(short id, short) {
    WindowRef w = Slot(id);
    if (!w) return;
    WM_DrawControls(w);
    WM_DrawGrowIcon(w);
}

void SYS_ActivateControls(short id, short on) {
    WindowRef w = Slot(id);
    if (!w) return;
    for (SysControl& c : w->controls)
        c.active = on != 0;
    WM_DrawControls(w);
}

void SYS_UpdateScroll(short what, short id, short hShow, short vShow) {
    WindowRef w = Slot(id);
    if (!w) return;
    if (what == 1 || what == 4) ResizeScroll(w, hShow, vShow);
    if (what == 2 || what == 4) {
        for (std::size_t i = 0; i < w->controls.size() && i < 2; ++i)
            w->controls[i].value = 50;
        WM_DrawControls(w);
        WM_DrawGrowIcon(w);
    }
    if (what == 3) {
        for (SysControl& c : w->controls)
            c.visible = true;
        WM_DrawControls(w);
    }
}

void SYS_SetScrollValues(short id, short which, short value) {
    WindowRef w = Slot(id);
    // Any other value of which searches for a null character, which the bars' titles do not start
    // with, so nothing happens. The clamp needs the control's minimum to be no larger than its
    // maximum.
    SysControl* c = FindControl(w, which == 1 ? 'H' : which == 2 ? 'V' : '\0');
    if (!c) return;
    c->value = std::clamp(value, c->minimum, c->maximum);
    c->visible = true;
    WM_DrawControls(w);
}

void ResizeScroll(WindowRef w, short hShow, short vShow) {
    if (!WM_IsWindow(w)) return;
    const short width = SYS_RectWidth(w->content);
    const short height = SYS_RectHeight(w->content);
    // For a 400 by 300 content the vertical bar spans x 385 to 401 and y 0 to 286, the horizontal
    // one x 0 to 386 and y 285 to 301. Each reaches one pixel past the content, and they share the
    // pixel at (385, 285).
    if (SysControl* v = FindControl(w, 'V')) {
        v->bounds = SYS_MakeRect(width - 15, 0, width + 1, height - 14);
        v->value = 50;
        if (vShow == 1) v->visible = true;
        if (vShow == 0) v->visible = false;
    }
    if (SysControl* h = FindControl(w, 'H')) {
        if (width - 15 >= 0 && width - 15 <= 32766)
            h->bounds = SYS_MakeRect(0, height - 15, width - 14, height + 1);
        h->value = 50;
        if (hShow == 1) {
            h->visible = true;
            h->active = true;
        }
        if (hShow == 0) h->visible = false;
    }
    WM_DrawControls(w);
    WM_DrawGrowIcon(w);
}

short SYS_CheckControls(const EventRecord& e, WindowRef w, short kind) {
    if (!WM_IsWindow(w) || !SYS_GetWindowClass(w)) return 0;
    kind = 1;
    // Takes a global point, answers the first control hit and leaves its part code in part. It is
    // asked again for each sample of the press, so sliding off a control pauses the action and
    // sliding onto another continues there.
    auto controlAt = [&](Point global, short* part) -> SysControl* {
        Point local;
        local.h = static_cast<short>(global.h - w->content.left);
        local.v = static_cast<short>(global.v - w->content.top);
        for (SysControl& c : w->controls)
            if ((*part = WM_ControlPartAt(c, local)) != 0) return &c;
        return nullptr;
    };
    short part = 0;
    SysControl* c = controlAt(e.where, &part);
    if (!c) return 0;
    SYS_ClearDoubleClick();
    // SYS_2DWinClip leaves the bars' bands out of the current drawing window's clip, so the clip
    // is opened to the whole content here. It is not put back, so later drawing must set its own.
    w->clip = MacGetWinBounds(w);
    SysEventSource* source = SYS_EventSource();
    do {
        if (c && part) {
            const short dir = c->title.empty() ? 0 : c->title[0] == 'V' ? 1 : 0;
            auto scroll = kind == 1 ? SYS_viewScrollHook : nullptr;
            // The thumb is followed until release and the view scrolls once, with the value as a
            // fraction: 75 is passed as 0.75. The other parts pass a signed step of 200 or 202 on
            // every round while the button is held. The hook must not add or remove controls,
            // since c is used after it returns.
            if (part == kCtlThumb) {
                c->hilite = kCtlThumb;
                while (source && source->StillDown()) {
                    const Point p = source->Mouse();
                    Point local;
                    local.h = static_cast<short>(p.h - w->content.left);
                    local.v = static_cast<short>(p.v - w->content.top);
                    c->value = WM_ThumbValueAt(*c, local);
                    WM_DrawControls(w);
                    WM_Flush();
                }
                c->hilite = 0;
                WM_DrawControls(w);
                if (scroll) scroll(dir, c->value / 100.0);
            } else {
                c->hilite = part;
                WM_DrawControls(w);
                WM_Flush();
                const double amount = part == kCtlUp       ? 202
                                      : part == kCtlDown   ? -202
                                      : part == kCtlPageUp ? 200
                                                           : -200;
                if (scroll) scroll(dir, amount);
                c->hilite = 0;
                WM_DrawControls(w);
            }
        }
        SYS_SetButtonHit(0);
        // What the part did shows before the wait for the next sample of the press: a page
        // would wait a tick there unseen.
        WM_Flush();
        EventRecord next;
        SYS_FetchPlatformEvent(&next, 1);
        c = controlAt(next.where, &part);
    } while (SYS_MouseStillDown());
    return 1;
}

Rect MacGetWinBounds(WindowRef w) {
    if (!WM_IsWindow(w)) return Rect();
    return SYS_MakeRect(0, 0, SYS_RectWidth(w->content), SYS_RectHeight(w->content));
}

SysControl* GetWinControl(WindowRef w) {
    return GetControlIndex(w, 1);
}

SysControl* GetControlIndex(WindowRef w, long n) {
    if (!WM_IsWindow(w) || !w->hasRootControl || n < 1 ||
        static_cast<std::size_t>(n) > w->controls.size())
        return nullptr;
    // n counts from 1 while the vector counts from 0; the pointer is lost when the vector grows.
    return &w->controls[static_cast<std::size_t>(n - 1)];
}

void GetControlTitleExt(SysControl* c, char* buf, int size) {
    if (!buf || size <= 0) return;
    const std::string title = c && !c->title.empty() ? c->title : std::string(" ");
    // The length is cut in bytes to leave room for the terminator: with size 4, "HSCROLL" becomes
    // "HSC".
    const std::size_t n = std::min<std::size_t>(title.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buf, title.data(), n);
    buf[n] = '\0';
}

void SetDialogItemTextExt(SysControl* c, const char* text) {
    if (!c || !text) return;
    CFStrClass s;
    if (s.CreateWithCString(text) == 0) c->title = static_cast<const char*>(s);
}

Rect SYS_PaletteArea() {
    short l = 0, t = 0, r = 0, b = 0, ok = 0;
    SYS_GetScreenSize(l, t, r, b, ok, 0, 0);
    Rect area = SYS_MakeRect(l, t, r, b);
    // The two windows count even while hidden, since only their slots are asked. The max and min
    // let them narrow the area but never widen it past the screen.
    if (WindowRef prompt = SYS_WindowOfId(PromptWindowId))
        area.top = std::max(area.top, WM_OuterRect(prompt).bottom);
    if (WindowRef status = SYS_WindowOfId(StatusWindowId))
        area.bottom = std::min(area.bottom, WM_OuterRect(status).top);
    return area;
}

Point SYS_PalettePlace(WindowRef w, Point preferred) {
    if (!WM_IsWindow(w)) return preferred;
    const Rect area = SYS_PaletteArea();
    // The frame at the preferred place, slid back inside the area (its top-left kept in view
    // when it is larger).
    const Rect outer = WM_OuterRect(w);
    const int left = preferred.h - (w->content.left - outer.left);
    const int top = preferred.v - (w->content.top - outer.top);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // The right and bottom edges are corrected first, then the left and top, which therefore win
    // for a frame larger than the area. With preferred.h 900, a left border of 6, a frame 220 wide
    // and the area's right edge at 1000, the frame would span 894 to 1114; dh is 114 and the
    // content goes to 786.
    int dh = std::max(0, left + width - area.right), dv = std::max(0, top + height - area.bottom);
    dh = left - dh < area.left ? left - area.left : dh;
    dv = top - dv < area.top ? top - area.top : dv;
    Point inside = preferred;
    inside.h = static_cast<short>(preferred.h - dh);
    inside.v = static_cast<short>(preferred.v - dv);
    return WM_FreePlace(w, inside, area);
}
