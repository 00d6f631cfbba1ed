#pragma once
// The event poll. Every input loop calls SYS_GetEvent once per pass and receives one translated
// event: the pointer in local coordinates of the window current after the poll, a translated key
// ('~' none, 128-131 the arrows, 7 Return and Enter, 5 Escape, 8 delete, 240-254 F1-F15), the
// pending button state and the window id. Menu picks and shortcuts, clicks in window frames,
// update, suspend and resume, high-level events and the timers are handled inside the poll
// before it returns.

#include "platform/system/sys_types.h"

// The poll; mode has no effect. While input is blocked (the 3D-drawing flag of the
// application-wide state) nothing is written.
void SYS_GetEvent(short* x, short* y, char* key, short* button, short* winId, short mode);
// The low-level fetch: runs the idle timer, shows the screen, fetches one event from the
// active source (or an update or null event) and tracks the modifier keys.
void SYS_GetEvent(EventRecord* record);
// The platform's fetch: the next input event, else the next update, else an input event within
// sleepTicks, else a null event at the pointer. Wheel steps are handed to their window here.
void SYS_FetchPlatformEvent(EventRecord* e, unsigned sleepTicks);
// When the last button press the fetch handed out happened (its event's time, not when the
// program got to it): clicks counted by it stay a double or triple click however late a busy
// program reads them. The clock's time before any press.
unsigned SYS_LastPressTicks();
// Polls once (mode 2) and returns the button value.
short SYS_ButtonHit();
// Executes a menu pick (menu id << 16 | item); ch is the typed character of a shortcut.
void SYS_doMenuCommand(long menuResult, char ch);
// The menu bars' side of the poll, which the toolkit installs (MENUBAR_InstallPlatformHooks):
// running a picked item on the active bar, and enabling an item of the main bar (Paste, when the
// program resumes with a picture on the clipboard). A null hook does nothing.
struct SysMenuBarHooks {
    void (*action)(short menuId, short item) = nullptr;
    void (*enableItem)(short menuId, short item, short on) = nullptr;
};
void SYS_SetMenuBarHooks(const SysMenuBarHooks& hooks);
// Repaints the system window named by an update event.
void HandleUpdateEvent(EventRecord record, short winId);
// Gives the window the wheel handler.
void SYSInstallEventHandler(WindowRef w);
// The screen roll of the trackball, which Option and Control with the wheel run; installed by
// the trackball, null while there is none.
inline short (*SYS_dynamicRollHook)(short how) = nullptr;
// The current drawing view's side of the wheel, installed by the views (VIEW_InstallWheelHook):
// kViewWheelAsk answers whether there is a current view (without one the wheel is not
// handled); the others scroll it up or down, zoom it in, or zoom it out about the pointer, by
// `notches` steps of the wheel in one move.
enum : short {
    kViewWheelAsk = 0,
    kViewWheelScrollUp = 1,
    kViewWheelScrollDown = 2,
    kViewWheelZoomIn = 3,
    kViewWheelZoomOut = 4
};
inline bool (*SYS_viewWheelHook)(short action, int notches) = nullptr;
// The current drawing view's side of a middle-button drag: the drawing follows the pointer's move
// of (dx, dy) pixels; installed with the wheel's, false when there is no current view.
inline bool (*SYS_viewPanHook)(int dx, int dy) = nullptr;
// The wheel handler: 0 handled, -9874 not handled.
short ProcessWindowEvent(WindowRef w, const EventRecord& wheel);

// The translated key of a key-down (character c, virtual key v) as the poll makes it, with its
// effects on the application-wide state (abort, space, return flags, shortcuts).
unsigned char SYS_TranslateKeyDown(unsigned char c, unsigned char v, unsigned short modifiers);
// The function key of a virtual key code: 240-254 for F1-F15, 0 for any other.
unsigned char SYS_FunctionKey(unsigned char vkey);

// The poll's state.
short SYS_GetButtonHit();
void SYS_SetButtonHit(short hit);
// The sleep time of the platform fetch (1, or 0 while a dialog field has the focus).
void SYS_SetSleepTicks(short ticks);
short SYS_GetSleepTicks();
unsigned char SYS_LastKeyHit();
bool SYS_Suspended();
// The global position of the last event fetched.
Point SYS_LastEventPosition();
// The next poll (SYS_GetEvent with a window id) comes from a loop that only waits for the
// person's input: once a few polls in a row found nothing new, it waits for input up to the
// next timer's due time (at most a second) instead of the sleep time, so that an idle program
// does not wake. A loop that works on every pass (a spin, a movie's frames) does not call it.
void SYS_AllowIdleWait();
// The ticks such a wait lasts: up to the earliest enabled timer's due time, 1 to 60.
unsigned SYS_IdleWaitTicks();
// The idle timer of the event loop: DoIdle at once and then every interval ticks while the
// poll fetches events; 0 removes it.
void SYS_InstallIdleTimer(unsigned intervalTicks);
// Back to the state of start-up (tests).
void SYS_ResetEventState();
