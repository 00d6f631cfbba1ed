/*
 * Turns presses, pointer samples and key states from the event source into actions on windows and
 * menus, and dropped files into open requests. Handle_MouseDown finds the part of the screen that
 * was hit and passes the press to the menus, the window's class or the window manager. Several
 * sampling calls also write what they saw to the journal while one is recorded, and
 * SYS_GetMacMousePos and SYS_KeyHit answer from it during a replay. The time and place of the last
 * content press are kept between calls to tell double clicks.
 */
#include "platform/system/sys_mouse.h"

#include "platform/system/sys_appflags.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_clicks.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/kvorect.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/xattr.h>
#include <system_error>

namespace {

// 0 means no earlier press, so the next one cannot be a double click.
uint32_t g_lastButtonDown = 0;
Point g_lastClick;

// Each turn goes through SYS_MouseStillDown, which flushes the screen and journals samples while
// recording. Without an event source the loop ends at once.
void WaitForRelease() {
    while (SYS_MouseStillDown()) {
    }
}

short CurWindow() {
    const SysAppStateRefs* state = SYS_AppState();
    return state ? *state->curWindow : -1;
}

// Key k is bit k % 8 of byte k / 8: key 56 is the lowest bit of byte 7.
bool Held(const unsigned char keys[16], int k) {
    return (keys[k / 8] >> (k % 8)) & 1;
}

} // namespace

void SYS_ClearDoubleClick() {
    g_lastButtonDown = 0;
}

void SYS_doInContent(const EventRecord& e, kvoWindowClass* w, WindowRef win) {
    const uint32_t at = SYS_PressTicks(e);
    // The ticks are unsigned, so the difference stays right when the counter wraps. The second
    // press may lie up to 4 pixels away on each axis; at 5 it is a single one.
    const bool isDouble = g_lastButtonDown != 0 && at - g_lastButtonDown < kDoubleClickTicks &&
                          std::abs(e.where.h - g_lastClick.h) <= 4 &&
                          std::abs(e.where.v - g_lastClick.v) <= 4;
    if (w) {
        if (isDouble)
            w->DoubleClick(1, static_cast<short>(e.where.h - win->content.left),
                           static_cast<short>(e.where.v - win->content.top));
        else
            w->DoubleClick(0, 0, 0);
    }
    g_lastButtonDown = at;
    g_lastClick = e.where;
    // A press in the last 40 pixels of the status window's right and bottom edges also moves the
    // window by 50, down or, near the screen's bottom, up. With the screen bottom at 800, a top of
    // 750 goes to 700 and a top of 600 to 650.
    if (w && StatusWindowId != -1 && w->id == StatusWindowId &&
        e.where.h >= win->content.right - 40 && e.where.v >= win->content.bottom - 40) {
        Rect screen;
        SYS_GetDeviceSettings(&screen);
        const bool nearBottom = win->content.top >= screen.bottom - 60;
        SYS_movewindow(w->id, win->content.left,
                       static_cast<short>(win->content.top + (nearBottom ? -50 : 50)), 0);
    }
}

void HandleGrowWindow(WindowRef win, const EventRecord& e, kvoWindowClass* w) {
    if (!WM_IsWindow(win)) return;
    if (w && (w->kind == 2 || w->kind == 3 || w->kind == 4)) return;
    Rect screen;
    SYS_GetDeviceSettings(&screen);
    // This rectangle holds sizes, not a place: left and top are the smallest width and height,
    // right and bottom the largest, here those of the screen.
    Rect limits;
    limits.left = 64;
    limits.top = 64;
    limits.right = static_cast<short>(screen.right - screen.left);
    limits.bottom = static_cast<short>(screen.bottom - screen.top);
    short width = 0;
    short height = 0;
    if (WM_GrowWindow(win, e.where, limits, &width, &height))
        WM_SizeWindow(win, width, height, true);
    WaitForRelease();
    SYS_SetButtonHit(0);
    if (w && w->kind == kWinDrawing) {
        WM_DrawGrowIcon(win);
        ResizeScroll(win, -1, -1);
        w->Grow();
        WM_ValidRect(win, MacGetWinBounds(win));
    }
}

// For windows without a grow box the bottom right corner acts as one: with the right edge at 500,
// from 491 on. 1 means the press is used up, even if HandleGrowWindow leaves a window of kind 2, 3
// or 4 alone.
short SYS_CheckFakeGrow(WindowRef win, const EventRecord& e, kvoWindowClass* w) {
    if (!WM_IsWindow(win) || win->style.growBox) return 0;
    if (!SYS_PtInRect(e.where, win->content) || e.where.h <= win->content.right - 10 ||
        e.where.v <= win->content.bottom - 10)
        return 0;
    HandleGrowWindow(win, e, w);
    return 1;
}

// winId receives the id of the window hit, keeps its value if there is no window class, and is -1
// after a press in the close box, closed or not.
void Handle_MouseDown(EventRecord& e, short, short* winId) {
    SysWindow* win = nullptr;
    const short part = WM_FindWindow(e.where, &win);
    kvoWindowClass* w = win ? SYS_GetWindowClass(win) : nullptr;
    if (w && winId) *winId = w->id;
    const SysAppStateRefs* state = SYS_AppState();
    switch (part) {
    case kPartMenuBar: {
        const long pick = SYS_MenuSelect(e.where);
        SYS_SetButtonHit(0);
        // The menu id sits above the low 16 bits, so id 1 already gives 65536 and picks from 0 to
        // 10 name no menu. Negative picks belong to negative menu ids.
        if ((pick >> 16) == 200) {
            SYS_HandleOSXHelp(pick);
            SYS_HiliteMenu(0);
        } else if (pick > 10) {
            SYS_doMenuCommand(pick, 0);
        } else if (pick < 0) {
            SYS_HandleHelp(pick);
        }
        break;
    }
    case kPartSysWindow:
        WaitForRelease();
        SYS_SetButtonHit(0);
        break;
    case kPartContent:
        if (!w) break;
        WM_HiliteWindow(win, true);
        WM_SetPort(win);
        SYS_doInContent(e, w, win);
        if ((w->kind == 1 || w->kind == 5) && w->id != CurWindow()) {
            w->UpdateGlobalPtrs(1);
            WaitForRelease();
            SYS_SetButtonHit(0);
        }
        break;
    case kPartDrag:
        // With Control held the window is not dragged here; the press goes to the palette hook, if
        // one is installed.
        if (!state || *state->controlKey == 0) {
            WM_BringToFront(win);
            WM_HiliteWindow(win, true);
            Rect bounds;
            SYS_GetDeviceSettings(&bounds);
            if (w && w->id > 0 && (w->kind == 2 || w->kind == 3 || w->kind == 9)) {
                SYS_ToolTip(0, 0, 0, nullptr);
                if (!G2D_DragWindow(win, e.where.h, e.where.v)) WM_DragWindow(win, e.where, bounds);
            } else {
                WM_DragWindow(win, e.where, bounds);
                SYS_HiliteNonModals();
            }
            if (w) {
                w->Drag();
                WM_HiliteWindow(win, true);
                WM_SetPort(win);
            }
        } else if (w) {
            if (WINDOW_paletteFlipHook) WINDOW_paletteFlipHook(w->id, e.where.h, e.where.v);
        }
        SYS_SetButtonHit(0);
        SYS_SelectCurrentWindow(CurWindow(), 0);
        break;
    case kPartGrow:
        HandleGrowWindow(win, e, w);
        break;
    case kPartGoAway:
        if (WM_TrackBox(win, e.where, kPartGoAway) && w && state) {
            if (w->kind == kWinDrawing) {
                // The close request names no window, so the drawing window that was hit has to
                // become current before the flag is set. Other windows close right here.
                if (w->id != *state->curWindow) w->UpdateGlobalPtrs(1);
                *state->closeRequest = 1;
                NewOption = 1;
            } else {
                w->CloseWindow();
            }
        }
        if (winId) *winId = -1;
        SYS_SetButtonHit(0);
        break;
    case kPartZoomIn:
    case kPartZoomOut:
        if (w) {
            w->Zoom();
            WaitForRelease();
            SYS_SetButtonHit(0);
        }
        break;
    default:
        break;
    }
}

// Asks the event source even in a replay. Without a source the answer is 0, so loops that wait for
// a release end.
short SYS_MouseStillDown() {
    // Whoever waits out a press shows what it drew meanwhile (a pressed button, a fly-out,
    // feedback): only the event poll would put it on the screen otherwise.
    WM_Flush();
    SysEventSource* source = SYS_EventSource();
    const short down = source && source->StillDown() ? 1 : 0;
    if (JOURN_RecordEvents() && !JOURN_RecallEvents()) {
        // The journal keeps the answer: still down, or a sample with the button up.
        JournEventClass j;
        j.kind = down ? kJournStillDown : 0;
        const Point m = source ? source->Mouse() : SYS_LastEventPosition();
        j.x = m.h;
        j.y = m.v;
        j.when = static_cast<int32_t>(SYS_Timer(nullptr));
        JOURN_SaveOneEvent(j);
    }
    return down;
}

void SYS_SetMouseUp() {
    SYS_SetButtonHit(0);
    if (JOURN_RecordEvents() && !JOURN_RecallEvents()) {
        // A release the caller took for itself still reaches the journal, so that a replay
        // lets go of the button where the session did.
        SysEventSource* source = SYS_EventSource();
        const Point m = source ? source->Mouse() : SYS_LastEventPosition();
        JournEventClass j;
        j.kind = kJournMouseUp;
        j.x = m.h;
        j.y = m.v;
        j.when = static_cast<int32_t>(SYS_Timer(nullptr));
        JOURN_SaveOneEvent(j);
    }
}

// Gives the position relative to the content of the current port, or the global one without a
// port.
void SYS_GetMacMousePos(Point* p, short* button) {
    // A replayed pointer sample holds the local position itself.
    JournEventClass sample;
    // If the journal has no fitting record, the live pointer below answers. Both ways run
    // SYS_CheckTimer, so timers go on in a loop that only polls the pointer.
    if (JOURN_RecallEvents() && JOURN_TakeRecord({0, kJournStillDown}, &sample)) {
        const short down = sample.kind == kJournStillDown ? 1 : 0;
        SYS_SetButtonHit(down);
        if (p) {
            p->h = static_cast<short>(sample.x);
            p->v = static_cast<short>(sample.y);
        }
        if (button) *button = down;
        SYS_CheckTimer();
        return;
    }
    SysEventSource* source = SYS_EventSource();
    Point where = source ? source->Mouse() : SYS_LastEventPosition();
    if (SysWindow* port = WM_GetPort()) {
        where.h = static_cast<short>(where.h - port->content.left);
        where.v = static_cast<short>(where.v - port->content.top);
    }
    const short down = source && source->Button() ? 1 : 0;
    SYS_SetButtonHit(down);
    if (p) *p = where;
    if (button) *button = down;
    // The position saved is already local, because the replay above hands it back unconverted.
    if (JOURN_RecordEvents() && !JOURN_RecallEvents()) {
        JournEventClass j;
        j.kind = down ? kJournStillDown : 0;
        j.x = where.h;
        j.y = where.v;
        j.when = static_cast<int32_t>(SYS_Timer(nullptr));
        JOURN_SaveOneEvent(j);
    }
    SYS_CheckTimer();
}

// Writes no journal record, sets no button state and runs no timer, unlike SYS_GetMacMousePos.
void SYS_PeekMousePos(kvoPoint& p, short* button) {
    SysEventSource* source = SYS_EventSource();
    const Point where = source ? source->Mouse() : SYS_LastEventPosition();
    p.x = where.h;
    p.y = where.v;
    if (button) *button = source && source->Button() ? 1 : 0;
}

// Makes the window under the pointer the current port, which changes what later SYS_GetMacMousePos
// calls are relative to. With no window there, port and winId stay as they were.
short SYS_GetMousePos(kvoPoint& p, short* button, short* winId) {
    SYS_PeekMousePos(p, button);
    Point where;
    where.h = p.x;
    where.v = p.y;
    SysWindow* win = nullptr;
    WM_FindWindow(where, &win);
    if (win) {
        WM_SetPort(win);
        if (winId) {
            kvoWindowClass* w = SYS_GetWindowClass(win);
            *winId = w ? w->id : -1;
        }
    }
    return 1;
}

// Takes one key from the journal or the event source; '~' is the answer for no key. In a replay
// the live keyboard is left alone, even when no record is found.
char SYS_KeyHit() {
    JournEventClass j;
    if (JOURN_RecallEvents() && JOURN_TakeRecord({kJournNoKey, kJournKeyDown}, &j))
        return j.kind == kJournNoKey ? '~' : static_cast<char>(j.data & 0xFF);
    SysEventSource* source = SYS_EventSource();
    EventRecord e;
    const bool hit = source && !JOURN_RecallEvents() && source->TakeKeyDown(&e);
    if (JOURN_RecordEvents() && !JOURN_RecallEvents()) {
        j = hit ? EventToJourn(&e) : JournEventClass{};
        if (!hit) j.kind = kJournNoKey;
        if (hit) j.key = static_cast<unsigned char>(e.message & 0xFF);
        j.when = static_cast<int32_t>(SYS_Timer(nullptr));
        JOURN_SaveOneEvent(j);
    }
    return hit ? static_cast<char>(e.message & 0xFF) : '~';
}

short SYS_KeyStillDown(short key) {
    if (key < 0 || key > 127) return 0;
    SysEventSource* source = SYS_EventSource();
    if (!source) return 0;
    unsigned char keys[16];
    source->KeyMap(keys);
    // Each key outside the list has to be up, so space held together with a letter does not count.
    auto onlyHeld = [&](std::initializer_list<int> allowed) {
        for (int k = 0; k < 128; ++k) {
            bool ok = false;
            for (int a : allowed)
                ok = ok || a == k;
            if (!ok && Held(keys, k)) return false;
        }
        return true;
    };
    switch (key) {
    case 32:
        return Held(keys, kVKeySpace) && onlyHeld({kVKeySpace, kVKeyShift, kVKeyCapsLock});
    case 56:
        return Held(keys, kVKeyShift) && onlyHeld({kVKeyShift});
    case 120:
    case 121:
    case 122: {
        // Only the first four bytes are compared, so keys from code 32 up do not disturb the
        // match. By the layout in Held, 0x80 in byte 0 is key 7 and 0x40 is key 6; 0xC0 is both,
        // which answers for 120 and for 122.
        if (keys[1] != 0 || keys[3] != 0) return 0;
        const bool xAlone = keys[0] == 0x80;
        const bool xAndZ = keys[0] == 0xC0 && keys[2] == 0;
        if (key == 120) return xAlone || xAndZ;
        if (key == 122) return keys[0] == 0x40 || xAndZ;
        return keys[2] == 0x01 || (xAlone && keys[2] == 0x02);
    }
    default:
        return 0;
    }
}

// Only peeks: Escape (27) stays waiting for the next reader, whereas SYS_TakeEscapeKey removes it.
short SYS_AbortKeyHit() {
    SysEventSource* source = SYS_EventSource();
    EventRecord e;
    if (!source || !source->PeekKeyDown(&e) || (e.message & 0xFF) != 27) return 0;
    if (const SysAppStateRefs* state = SYS_AppState()) *state->abortHit = 1;
    return 1;
}

short SYS_TakeEscapeKey() {
    SysEventSource* source = SYS_EventSource();
    EventRecord e;
    if (!source || !source->PeekKeyDown(&e) || (e.message & 0xFF) != 27) return 0;
    // Taken as every key the render loops take, so that a journal records it.
    SYS_KeyHit();
    return 1;
}

bool SYS_AcceptsDroppedFile(const char* path) {
    if (!path || !*path) return false;
    char codes[8];
    // The attribute must be exactly eight bytes, type then creator, high byte first. A missing or
    // longer one makes getxattr return -1, and then the name decides.
    if (getxattr(path, "user.quillmark.typecreator", codes, sizeof codes) == sizeof codes) {
        uint32_t type = 0;
        uint32_t creator = 0;
        for (int i = 0; i < 4; ++i) {
            type = (type << 8) | static_cast<unsigned char>(codes[i]);
            creator = (creator << 8) | static_cast<unsigned char>(codes[4 + i]);
        }
        if (type == SYS_GetCreator() && creator == SYS_GetCreator()) return true;
    }
    // Only the last path component is searched, so a folder called x.pw does not count. The match
    // may be anywhere in the name, as in a.pw.txt, but .Pw is refused.
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    return std::strstr(name, ".pw") || std::strstr(name, ".PW");
}

void SYS_ReceiveDroppedFile(const char* path) {
    // SYS_AcceptsDroppedFile refuses null and empty paths, so they do not reach absolute below.
    // Without a current window the drop is ignored.
    if (!SYS_AcceptsDroppedFile(path) || CurWindow() == -1) return;
    // A drop is the desktop's open request for the file.
    std::error_code ec;
    // Made absolute so that the request does not depend on the working directory; if that fails,
    // nothing is posted.
    const std::string full = std::filesystem::absolute(path, ec).string();
    if (!ec) SYS_PostRequest(kAEOpenDocuments, {full});
}
