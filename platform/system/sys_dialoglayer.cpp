/*
 * Forwards the event core's dialog and menu calls to the installed layer, or to the native one
 * when none is installed. The choice is made anew on each call, so a change of layer counts from
 * the next call on. SYS_ModalDialogStep takes one event, handles cancel keys and other windows'
 * events itself, and passes the rest through the same forwarding.
 */
#include "platform/system/sys_dialoglayer.h"

#include "platform/system/sys_controls.h"
#include "platform/system/sys_menus.h"

#include "foundation/applog/msglog.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_winmgr.h"

#include <string>

namespace {
// Borrowed pointers: an installed layer has to stay alive until another one or null replaces it.
SysDialogLayer* g_installedDialogs = nullptr;
SysMenuLayer* g_installedMenus = nullptr;

SysDialogLayer* Dialogs() {
    return g_installedDialogs ? g_installedDialogs : SYS_NativeDialogLayer();
}

SysMenuLayer* Menus() {
    return g_installedMenus ? g_installedMenus : SYS_NativeMenuLayer();
}
} // namespace

void SYS_SetDialogLayer(SysDialogLayer* layer) {
    g_installedDialogs = layer;
}

void SYS_SetMenuLayer(SysMenuLayer* layer) {
    g_installedMenus = layer;
}

short SYS_IsModalDialog(short* passClicks) {
    // The layer writes through the pointer it gets, so a local stands in and callers may pass
    // null.
    short pass = 0;
    const short modal = Dialogs()->IsModalDialog(&pass);
    if (passClicks) *passClicks = pass;
    return modal;
}

short SYS_ProcessDialogEvent(const EventRecord& e, WindowRef w) {
    return Dialogs()->ProcessDialogEvent(e, w);
}

short SYS_FocusInDlg(const EventRecord& e) {
    return Dialogs()->FocusInDlg(e);
}

short SYS_CheckDLGKeyDown(const EventRecord& e) {
    return Dialogs()->CheckDLGKeyDown(e);
}

void SYS_ResetLastCursor() {
    Dialogs()->ResetLastCursor();
}

void SYS_HiliteNonModals() {
    Dialogs()->HiliteNonModals();
}

void SYS_CheckDialogScroll(short direction, WindowRef w) {
    Dialogs()->CheckDialogScroll(direction, w);
}

long SYS_MenuKey(unsigned char ch) {
    return Menus()->MenuKey(ch);
}

long SYS_MenuSelect(Point where) {
    return Menus()->MenuSelect(where);
}

void SYS_HiliteMenu(short menu) {
    Menus()->HiliteMenu(menu);
}

void SYS_CheckDeskAssesories(short menu, short item) {
    Menus()->CheckDeskAccessories(menu, item);
}

void SYS_HandleHelp(long pick) {
    Menus()->HandleHelp(pick);
}

void SYS_HandleOSXHelp(long pick) {
    Menus()->HandleOSXHelp(pick);
}

SysModalStep SYS_ModalDialogStep(WindowRef window, const char* what) {
    SysEventSource* source = SYS_EventSource();
    // Tested before waiting for an event. The caller gets the same Ended as for a cancel key; only
    // the log tells them apart.
    if (!source || source->Exhausted()) {
        // Nobody is left to answer: the dialog is cancelled, and the log says so.
        MSGLOG_AddWarningMsg((std::string("Unanswered dialog: ") + what).c_str(), __FILE__,
                             __LINE__);
        return SysModalStep::Ended;
    }
    EventRecord e;
    // A modal dialog waits for the person: a quiet poll sleeps until input or a timer.
    SYS_AllowIdleWait();
    SYS_GetEvent(&e);
    const bool key = e.what == kEvtKeyDown || e.what == kEvtAutoKey;
    const unsigned char ch = static_cast<unsigned char>(e.message & 0xFF);
    // Tested before the dialog sees the key, so an edit field cannot take Escape. A held key
    // counts too.
    if (key && (ch == 27 || ((e.modifiers & kModCmd) && ch == '.'))) return SysModalStep::Ended;
    WindowRef target = window;
    if (e.what == kEvtUpdate) {
        target = WM_FromHandle(e.message);
        if (target != window) {
            // This loop has already taken the event, so the other window must be updated here or
            // its repaint would be lost.
            HandleUpdateEvent(e, -1);
            return SysModalStep::Skipped;
        }
    } else if (e.what == kEvtMouseDown) {
        WindowRef under = nullptr;
        WM_FindWindow(e.where, &under);
        // A press outside the dialog, or over no window at all, is dropped here.
        if (under != window) return SysModalStep::Skipped;
    }
    // The answer is not looked at: Handled means the event was passed on.
    SYS_ProcessDialogEvent(e, target);
    return SysModalStep::Handled;
}
