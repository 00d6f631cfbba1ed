#include "platform/system/sys_getevent.h"

#include "platform/system/sys_appflags.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_clicks.h"
#include "platform/system/sys_clipboard.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_dlgcollapse.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_requests.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <utility>

namespace {

constexpr short kNotHandled = -9874;

// The window of the modal dialog on top, when one is shown.
WindowRef ModalDialogWindow() {
    const short top = SYS_ModalTop();
    ControlClass* d = top < 0 ? nullptr : SYS_ControlRecord(SYS_ModalSlot(top));
    return d && d->kind == kCtlDialog && WM_IsWindow(d->window) && d->window->visible ? d->window
                                                                                      : nullptr;
}

struct PollState {
    short buttonHit = 0;
    short ox = 0, oy = 0;
    Point last;
    short sleepTicks = 1;
    bool suspended = false;
    WindowRef lastWin = nullptr;
    unsigned char lastKeyHit = 0;
    unsigned idleInterval = 0;
    unsigned nextIdle = 0;
    bool rested = true;       // the pointer's rest since its last move was reported
    bool idleAllowed = false; // the next poll comes from a loop waiting for input
    bool idlePoll = false;    // this poll may wait past the sleep time
    int quiet = 0;            // null events in a row with the pointer and the keys unchanged
    Point quietAt;
    unsigned short quietMods = 0;
    bool downSeen = false;
    unsigned downWhen = 0; // the last button press fetched: when it happened (SYS_PressTicks)
    bool trimmed = false;  // the heap was looked at since the program last came to rest
    unsigned trimWhen = 0;
} g;

// Polls that found nothing new before an idle poll waits long: a loop's first passes after an
// event see the pointer come to rest and start what follows it (a tool tip's timer).
constexpr int kQuietPolls = 3;
// The longest idle wait, in ticks.
constexpr unsigned kIdleWaitTicks = 60;

// Heap pages a finished piece of work freed (a drawing's reading, an edit's scratch) stay with
// the process until handed back; a program come to rest with much of its heap free hands them
// back, looking at most once a second.
constexpr size_t kTrimFreeBytes = size_t(8) << 20;

void TrimHeapAtRest() {
    const unsigned now = SYS_Timer(nullptr);
    if (g.trimmed && now - g.trimWhen < 60) return;
    g.trimmed = true;
    g.trimWhen = now;
    if (mallinfo2().fordblks >= kTrimFreeBytes) malloc_trim(0);
}

void NoteQuiet(const EventRecord& e) {
    if (e.what == kEvtNull && e.where.h == g.quietAt.h && e.where.v == g.quietAt.v &&
        e.modifiers == g.quietMods) {
        if (g.quiet < kQuietPolls && ++g.quiet == kQuietPolls) TrimHeapAtRest();
        return;
    }
    g.quiet = 0;
    g.quietAt = e.where;
    g.quietMods = e.modifiers;
}

SysMenuBarHooks g_menuBar;

void TrackModifier(int32_t* word, bool held, unsigned now) {
    if (held) {
        if (*word == 0) *word = static_cast<int32_t>(now);
    } else {
        *word = (*word == 0 || *word == -1) ? 0 : -1;
    }
}

void SuspendResume(const EventRecord& e, const SysAppStateRefs* state) {
    if (!(e.message & kOSSuspendResume) || !state) return;
    SYS_SelectCurrentWindow(*state->curWindow, 0);
    if (e.message & kOSResume) {
        NewOption = 1; // the pending tool ends
        // A picture another program copied meanwhile is what Edit > Paste takes now; our own
        // copy (which puts a picture of the entities there too) keeps the entities.
        if (SYS_ClipboardHoldsPicture() && SYS_ClipboardFromOtherProgram()) {
            if (g_menuBar.enableItem) g_menuBar.enableItem(130, 7, 1);
            if (state->freeClipboard) state->freeClipboard();
        }
        g.suspended = false;
        TEFromScrap();
    } else {
        NewOption = 1;
        g.suspended = true;
        TEToScrap();
    }
    g.buttonHit = 0;
}

void ToLocal(short* h, short* v) {
    if (SysWindow* port = WM_GetPort()) {
        *h = static_cast<short>(*h - port->content.left);
        *v = static_cast<short>(*v - port->content.top);
    }
}

} // namespace

unsigned char SYS_FunctionKey(unsigned char vkey) {
    switch (vkey) {
    case 122:
        return 240;
    case 120:
        return 241;
    case 99:
        return 242;
    case 118:
        return 243;
    case 96:
        return 244;
    case 97:
        return 245;
    case 98:
        return 246;
    case 100:
        return 247;
    case 101:
        return 248;
    case 109:
        return 249;
    case 103:
        return 250;
    case 111:
    case 104:
        return 251;
    case 105:
        return 252;
    case 107:
        return 253;
    case 113:
        return 254;
    default:
        return 0;
    }
}

unsigned char SYS_TranslateKeyDown(unsigned char c, unsigned char v, unsigned short modifiers) {
    const SysAppStateRefs* state = SYS_AppState();
    if (!state) return '~';
    *state->lastChar = c;
    unsigned char key = '~';
    if (modifiers & kModCmd) {
        if (c == '.')
            *state->abortHit = 1;
        else
            SYS_doMenuCommand(SYS_MenuKey(c), static_cast<char>(c));
    } else if (c == 16) {
        key = SYS_FunctionKey(v);
    } else {
        key = c == 127 ? 8 : c;
        if (key == 32) *state->spaceHit = 1;
        if (key == 13 || key == 3) *state->returnHit = 1;
        if (key == 27) *state->abortHit = 1;
        switch (key) {
        case 30:
            key = 130;
            break;
        case 31:
            key = 131;
            break;
        case 28:
            key = 128;
            break;
        case 29:
            key = 129;
            break;
        case 3:
        case 13:
        case 10:
            key = 7;
            break;
        case 27:
            key = 5;
            break;
        default:
            break;
        }
    }
    g.lastKeyHit = key;
    return key;
}

namespace {

SysWindow* WindowUnder(const EventRecord& e) {
    SysWindow* w = nullptr;
    WM_FindWindow(e.where, &w);
    return w;
}

// Hands a wheel step to the window under the pointer, with the steps waiting behind it that
// the same keys turn the same way over the same window joined to it: a quick turn of the wheel
// makes one frame, not one late frame a notch. A turn back is a step of its own (a list at its
// end stops the first and moves with the second).
void HandleWheel(SysEventSource* source, EventRecord step) {
    constexpr long kMostNotches = 1 << 16;
    SysWindow* under = WindowUnder(step);
    for (;;) {
        EventRecord next;
        const bool more = source && source->TakeWheel(&next, step.modifiers);
        SysWindow* nextUnder = more ? WindowUnder(next) : nullptr;
        const bool sameWay = more && (int32_t(next.message) > 0) == (int32_t(step.message) > 0);
        if (more && nextUnder == under && sameWay) {
            const long sum = long(int32_t(step.message)) + long(int32_t(next.message));
            step.message = uint32_t(int32_t(std::clamp(sum, -kMostNotches, kMostNotches)));
            step.where = next.where;
            continue;
        }
        if (under && under->wheelHandler) ProcessWindowEvent(under, step);
        if (!more) return;
        step = next;
        under = nextUnder;
    }
}

// A middle-button move over a drawing window moves its drawing with the pointer.
void HandlePan(const EventRecord& pan) {
    SysWindow* under = WindowUnder(pan);
    if (!under || !under->wheelHandler || !SYS_GetWindowClass(under)) return;
    if (!SYS_viewPanHook || !SYS_viewWheelHook || !SYS_viewWheelHook(kViewWheelAsk, 0)) return;
    const int dx = int16_t(uint16_t(pan.message & 0xFFFF));
    const int dy = int16_t(uint16_t(pan.message >> 16));
    SYS_viewPanHook(dx, dy);
}

} // namespace

void SYS_FetchPlatformEvent(EventRecord* e, unsigned sleepTicks) {
    SysEventSource* source = SYS_EventSource();
    for (;;) {
        bool got = source && source->Next(e, 0);
        if (!got) {
            if (SysWindow* w = WM_NextUpdate()) {
                *e = EventRecord();
                e->what = kEvtUpdate;
                e->message = w->handle;
                e->when = SYS_Timer(nullptr);
                if (source) {
                    e->where = source->Mouse();
                    e->modifiers = source->Modifiers();
                }
                return;
            }
            // What the fetch itself drew (a wheel's zoom) shows before it waits, not after.
            if (source && sleepTicks > 0) {
                WM_Flush();
                got = source->Next(e, sleepTicks);
            }
        }
        if (!got) {
            *e = EventRecord();
            e->when = SYS_Timer(nullptr);
            if (source) {
                e->where = source->Mouse();
                e->modifiers = source->Modifiers();
            } else {
                e->where = g.last;
                e->modifiers = kModBtnState;
            }
            return;
        }
        if (e->what == kEvtPan) {
            HandlePan(*e);
            continue;
        }
        if (e->what == kEvtMouseDown) SYS_NotePress(*e);
        if (e->what != kEvtWheel) return;
        HandleWheel(source, *e);
    }
}

namespace {
// What the journal keeps of the poll: input, updates and the system's events; null events only
// while the button is held.
void RecordPolled(const EventRecord& e) {
    if (e.what == kEvtNull && (e.modifiers & kModBtnState)) return;
    if (e.what == kEvtWheel) return;
    JournEventClass j = EventToJourn(&e);
    JOURN_SaveOneEvent(j);
}
} // namespace

void SYS_GetEvent(EventRecord* record) {
    if (g.idleInterval != 0) {
        const unsigned now = SYS_Timer(nullptr);
        if (static_cast<int>(now - g.nextIdle) >= 0) {
            g.nextIdle = now + g.idleInterval;
            DoIdle();
        }
    }
    WM_Flush();
    // SIGTERM asked for a quit: nobody is there to answer a modal dialog, so each one is
    // dismissed as Escape dismisses it, until the quit request gets through and the program ends.
    if ((SYS_QuitSignalPending() || SYS_QuitBySignal()) && SYS_IsModalDialog(nullptr)) {
        *record = EventRecord{};
        record->what = kEvtKeyDown;
        record->message = 27u | (0x35u << 8);
        record->where = g.last;
        record->when = SYS_Timer(nullptr);
        return;
    }
    // A loop waiting for input (the short form's callers and the modal dialogs' steps) sleeps
    // once quiet, also while a dialog's field has the focus: nothing there needs a spinning poll.
    const bool idle = g.idlePoll || std::exchange(g.idleAllowed, false);
    unsigned sleep = static_cast<unsigned>(g.sleepTicks);
    if (idle && g.quiet >= kQuietPolls) sleep = std::max(sleep, SYS_IdleWaitTicks());
    SYS_FetchPlatformEvent(record, sleep);
    NoteQuiet(*record);
    if (JOURN_RecordEvents() && !JOURN_RecallEvents()) RecordPolled(*record);
    g.last = record->where;
    const SysAppStateRefs* state = SYS_AppState();
    if (!state || g.suspended || record->what == kEvtUpdate || record->what == kEvtActivate) return;
    const unsigned now = SYS_Timer(nullptr);
    TrackModifier(state->cmdKey, record->modifiers & kModCmd, now);
    TrackModifier(state->optionKey, record->modifiers & kModOption, now);
    TrackModifier(state->shiftKey, record->modifiers & kModShift, now);
    TrackModifier(state->controlKey, record->modifiers & kModControl, now);
    const short ch = static_cast<short>(record->message & 0xFF);
    *state->lastChar = ch;
    if (*state->optionKey && *state->executeWhenOptionHit) (*state->executeWhenOptionHit)(ch);
    if (*state->shiftKey && *state->executeWhenShiftHit) (*state->executeWhenShiftHit)(ch);
    if (*state->cmdKey && *state->executeWhenCmdHit) (*state->executeWhenCmdHit)(ch);
}

void SYS_GetEvent(short* x, short* y, char* key, short* button, short* winId, short) {
    const bool idle = std::exchange(g.idleAllowed, false);
    SYS_CheckTimer();
    const SysAppStateRefs* state = SYS_AppState();
    if (state && *state->draw3D) return;
    char outKey = '~';
    short win = -1;
    if (state) *state->mouseIdle = 0;
    auto writeKeyWin = [&]() {
        if (key) *key = outKey;
        if (winId) *winId = win;
    };

    short passClicks = 0;
    const bool modal = SYS_IsModalDialog(&passClicks) != 0;
    EventRecord rec;
    // The desktop's requests wait until no modal dialog is up.
    if (modal || !SYS_TakeRequestEvent(&rec)) {
        g.idlePoll = idle;
        SYS_GetEvent(&rec);
        g.idlePoll = false;
    }

    WindowRef window = nullptr;
    bool swallowed = false;
    bool passThrough = false;
    if (rec.what == kEvtUpdate) {
        window = WM_FromHandle(rec.message);
    } else if (rec.what == kEvtHighLevel) {
        // A desktop request belongs to no window: a palette under the pointer must not take it.
    } else if (WM_FindWindow(rec.where, &window) == kPartMenuBar && modal) {
        swallowed = true;
    }
    // Keys go to the modal dialog, wherever the pointer rests.
    const bool typed = rec.what == kEvtKeyDown || rec.what == kEvtAutoKey;
    if (modal && typed)
        if (WindowRef top = ModalDialogWindow()) {
            window = top;
            swallowed = false;
        }

    kvoWindowClass* object = nullptr;
    if (window) {
        if (!modal) {
            object = SYS_GetWindowClass(window);
            if (object) win = object->id;
        }
        // The window in slot 1 goes straight to the caller.
        const bool direct = !modal && window == SYS_WindowOfId(1);
        if (!direct) {
            if (!object) {
                if (SYS_ProcessDialogEvent(rec, window)) swallowed = true;
            } else {
                g.sleepTicks = 1;
            }
            if (!swallowed && rec.what == kEvtKeyDown && SYS_FocusInDlg(rec))
                swallowed = SYS_CheckDLGKeyDown(rec) != 0;
            if (modal) swallowed = true;
            if (rec.what == kEvtUpdate) swallowed = false;
            if (!swallowed && win != -1 && rec.what != kEvtUpdate) DLGC_CollapseDialogs(nullptr);
            if (rec.what == kEvtMouseDown && swallowed && modal && passClicks) passThrough = true;
            if (window != g.lastWin) {
                SYS_InvalidateCursor();
                SYS_ResetLastCursor();
                g.lastWin = window;
            }
            if (rec.what == kEvtUpdate) win = -1;
        }
    } else if (modal) {
        if (rec.what == kEvtUpdate) {
            if (SYS_ProcessDialogEvent(rec, nullptr)) passThrough = swallowed = true;
        } else {
            // Nothing reaches the caller past a modal dialog, not even keys typed with the
            // pointer over no window.
            if (rec.what == kEvtKeyDown && SYS_FocusInDlg(rec)) SYS_CheckDLGKeyDown(rec);
            swallowed = true;
        }
    }

    const bool moved = rec.where.h != g.ox || rec.where.v != g.oy;
    if (swallowed) {
        short outButton = 0;
        g.buttonHit = 0;
        outKey = '~';
        if (passThrough) {
            outButton = 1;
            win = state ? *state->curWindow : -1;
            while (SYS_MouseStillDown()) {
            }
        } else if (rec.what == kEvtNull && !moved && state) {
            *state->mouseIdle = 1;
        }
        if (x) *x = g.ox;
        if (y) *y = g.oy;
        if (button) *button = outButton;
        writeKeyWin();
        return;
    }

    if (moved) {
        g.rested = false;
        if (win != -1 && object)
            object->Help(rec.where.h, rec.where.v);
        else
            SYS_ToolTip(0, 0, 0, nullptr);
    } else if (!g.rested && rec.what == kEvtNull) {
        // The pointer came to rest: reported once more where it stays, which starts the tip
        // of a target it reached in one move.
        g.rested = true;
        if (win != -1 && object) object->Help(rec.where.h, rec.where.v);
    }
    if (SYS_HandleTextEdit(&rec, object)) {
        outKey = '~';
        g.lastKeyHit = '~';
        writeKeyWin();
        return;
    }
    switch (rec.what) {
    case kEvtNull:
        if (!moved && state) *state->mouseIdle = 1;
        break;
    case kEvtMouseDown:
        if (win != -1) g.buttonHit = 1;
        Handle_MouseDown(rec, 0, &win);
        break;
    case kEvtMouseUp:
        if (win != -1) g.buttonHit = 0;
        break;
    case kEvtKeyDown:
        outKey = static_cast<char>(
            SYS_TranslateKeyDown(static_cast<unsigned char>(rec.message & 0xFF),
                                 static_cast<unsigned char>(rec.message >> 8), rec.modifiers));
        break;
    case kEvtKeyUp:
        outKey = '~';
        g.lastKeyHit = '~';
        break;
    case kEvtAutoKey:
        outKey = static_cast<char>(rec.message & 0xFF);
        g.lastKeyHit = static_cast<unsigned char>(outKey);
        break;
    case kEvtUpdate:
        HandleUpdateEvent(rec, win);
        break;
    case kEvtOS:
        SuspendResume(rec, state);
        break;
    case kEvtHighLevel:
        DoHighLevelEvent(&rec);
        break;
    default:
        break;
    }

    short outButton = g.buttonHit;
    if (g.buttonHit && window && WM_IsWindow(window) && state && *state->cmdKey == 0) {
        if (SYS_CheckControls(rec, window, 0)) {
            win = -1;
            outButton = g.buttonHit;
        }
    }
    g.ox = rec.where.h;
    g.oy = rec.where.v;
    SYS_SetCurrentWindow(win, 0);
    short h = rec.where.h;
    short v = rec.where.v;
    ToLocal(&h, &v);
    if (g.suspended) win = -1;
    if (x) *x = h;
    if (y) *y = v;
    if (button) *button = outButton;
    writeKeyWin();
}

short SYS_ButtonHit() {
    short x = 0, y = 0, button = 0, win = -1;
    char key = '~';
    SYS_GetEvent(&x, &y, &key, &button, &win, 2);
    return button;
}

void SYS_SetMenuBarHooks(const SysMenuBarHooks& hooks) {
    g_menuBar = hooks;
}

void SYS_doMenuCommand(long menuResult, char ch) {
    short menu = static_cast<short>(menuResult >> 16);
    short item = static_cast<short>(menuResult & 0xFFFF);
    if (menuResult == 0 && ch == 96) {
        menu = 130;
        item = 10;
    }
    if (menu > 0 && item > 0 && g_menuBar.action) g_menuBar.action(menu, item);
    SYS_CheckDeskAssesories(menu != 0 ? menu : static_cast<short>(static_cast<unsigned char>(ch)),
                            item);
    SYS_HiliteMenu(0);
}

void HandleUpdateEvent(EventRecord record, short) {
    WindowRef w = WM_FromHandle(record.message);
    kvoWindowClass* object = w ? SYS_GetWindowClass(w) : nullptr;
    if (!object) return;
    SysWindow* previous = WM_GetPort();
    WM_SetPort(w);
    const unsigned char mode = RenderOptions.staticMode;
    if (object->kind != kWinDrawing || mode == 1 || mode == 12) {
        WM_BeginUpdate(w);
        object->Update();
        WM_EndUpdate(w);
    } else {
        // A shaded drawing is painted whole, after its update region is taken as done.
        WM_BeginUpdate(w);
        WM_EndUpdate(w);
        object->Update();
    }
    WM_SetPort(previous);
}

void SYSInstallEventHandler(WindowRef w) {
    if (WM_IsWindow(w)) w->wheelHandler = true;
}

short ProcessWindowEvent(WindowRef w, const EventRecord& wheel) {
    if (wheel.what != kEvtWheel) return kNotHandled;
    const int delta = static_cast<int>(static_cast<int32_t>(wheel.message));
    if (delta == 0) return kNotHandled;
    const short direction = delta > 0 ? 1 : -1;
    // A step of joined notches turns a dialog's list or the trackball once a notch; the view
    // moves by all of them at once.
    const int notches = std::min(std::abs(delta), 1 << 16);
    const int turns = std::min(notches, 64);
    SysWindow* under = nullptr;
    WM_FindWindow(wheel.where, &under);
    if (under && !SYS_GetWindowClass(under)) {
        for (int i = 0; i < turns; ++i)
            SYS_CheckDialogScroll(direction, under);
        return 0;
    }
    (void)w;
    if (!SYS_viewWheelHook || !SYS_viewWheelHook(kViewWheelAsk, 0)) return kNotHandled;
    const unsigned short keys = wheel.modifiers & kWheelKeys;
    if (keys == kModShift)
        SYS_viewWheelHook(direction > 0 ? kViewWheelScrollUp : kViewWheelScrollDown, notches);
    else if (keys == kModOption || keys == kModControl) {
        const short how = keys == kModOption ? (direction > 0 ? 1 : 0) : (direction > 0 ? 2 : 3);
        for (int i = 0; i < turns && SYS_dynamicRollHook; ++i)
            SYS_dynamicRollHook(how);
    } else
        SYS_viewWheelHook(direction > 0 ? kViewWheelZoomIn : kViewWheelZoomOut, notches);
    return 0;
}

unsigned SYS_LastPressTicks() {
    return g.downSeen ? g.downWhen : SYS_Timer(nullptr);
}

void SYS_NotePress(const EventRecord& press) {
    g.downSeen = true;
    g.downWhen = SYS_PressTicks(press);
}

short SYS_GetButtonHit() {
    return g.buttonHit;
}

void SYS_SetButtonHit(short hit) {
    g.buttonHit = hit;
}

void SYS_SetSleepTicks(short ticks) {
    g.sleepTicks = ticks < 0 ? 0 : ticks;
}

short SYS_GetSleepTicks() {
    return g.sleepTicks;
}

unsigned char SYS_LastKeyHit() {
    return g.lastKeyHit;
}

bool SYS_Suspended() {
    return g.suspended;
}

Point SYS_LastEventPosition() {
    return g.last;
}

void SYS_InstallIdleTimer(unsigned intervalTicks) {
    g.idleInterval = intervalTicks;
    if (intervalTicks == 0) return;
    DoIdle();
    g.nextIdle = SYS_Timer(nullptr) + intervalTicks;
}

void SYS_AllowIdleWait() {
    g.idleAllowed = true;
}

unsigned SYS_IdleWaitTicks() {
    unsigned due = 0;
    if (!kvoTimer::_Timers.NextDue(&due)) return kIdleWaitTicks;
    const int left = static_cast<int>(due - SYS_Timer(nullptr));
    return static_cast<unsigned>(std::clamp(left, 1, static_cast<int>(kIdleWaitTicks)));
}

void SYS_ResetEventState() {
    g = PollState();
    SYS_ForgetPressTimes();
}
