#pragma once
// What the event core asks of the parts of the platform layer that stand on it: the native
// dialogs with their modal stack and dialog events, and the menus. The layer's own dialogs and
// menus answer unless a test installs its own; the defaults of the classes below answer as if
// there were nothing to do (no modal dialog, no dialog takes an event, no menu is hit).

#include "platform/system/sys_types.h"

class SysDialogLayer {
public:
    virtual ~SysDialogLayer() = default;
    // True for a visible modal dialog on top of the modal stack without an active input set;
    // passClicks is set when that dialog lets clicks through.
    virtual short IsModalDialog(short* passClicks) {
        *passClicks = 0;
        return 0;
    }
    // Offers an event of a window that is not a system window (or of none); non-zero: taken.
    virtual short ProcessDialogEvent(const EventRecord& e, WindowRef w) {
        (void)e;
        (void)w;
        return 0;
    }
    // Whether a dialog's edit field has the keyboard focus for this key-down.
    virtual short FocusInDlg(const EventRecord& e) {
        (void)e;
        return 0;
    }
    // Routes a key-down to the dialog that has the keyboard; non-zero: taken.
    virtual short CheckDLGKeyDown(const EventRecord& e) {
        (void)e;
        return 0;
    }
    // The pointer moved to another window.
    virtual void ResetLastCursor() {}
    // A window was dragged: the modeless dialogs are highlighted again.
    virtual void HiliteNonModals() {}
    // A wheel step over a dialog window scrolls its list.
    virtual void CheckDialogScroll(short direction, WindowRef w) {
        (void)direction;
        (void)w;
    }
};

class SysMenuLayer {
public:
    virtual ~SysMenuLayer() = default;
    // The (menu id << 16 | item) of a keyboard equivalent, 0 for none.
    virtual long MenuKey(unsigned char ch) {
        (void)ch;
        return 0;
    }
    // Tracks a press in the menu bar; the (menu id << 16 | item) picked, 0 for none.
    virtual long MenuSelect(Point where) {
        (void)where;
        return 0;
    }
    virtual void HiliteMenu(short menu) { (void)menu; }
    // After every menu choice (menu and item, or the character and item without a menu).
    virtual void CheckDeskAccessories(short menu, short item) {
        (void)menu;
        (void)item;
    }
    // A pick in the help menu, or a negative pick.
    virtual void HandleHelp(long pick) { (void)pick; }
    virtual void HandleOSXHelp(long pick) { (void)pick; }
};

// Install (not owned); null goes back to the layer's own dialogs and menus.
void SYS_SetDialogLayer(SysDialogLayer* layer);
void SYS_SetMenuLayer(SysMenuLayer* layer);

// One pass of the modal loop of a dialog window the platform's controls draw: Ended when nobody
// is left to answer (logged with what) or Escape or Command-period cancels, Skipped when the
// event belonged to another window, Handled once the dialog took it.
enum class SysModalStep { Ended, Skipped, Handled };
SysModalStep SYS_ModalDialogStep(WindowRef window, const char* what);

// The event core's calls, answered by the installed part.
short SYS_IsModalDialog(short* passClicks);
short SYS_ProcessDialogEvent(const EventRecord& e, WindowRef w);
short SYS_FocusInDlg(const EventRecord& e);
short SYS_CheckDLGKeyDown(const EventRecord& e);
void SYS_ResetLastCursor();
void SYS_HiliteNonModals();
void SYS_CheckDialogScroll(short direction, WindowRef w);
long SYS_MenuKey(unsigned char ch);
long SYS_MenuSelect(Point where);
void SYS_HiliteMenu(short menu);
void SYS_CheckDeskAssesories(short menu, short item);
void SYS_HandleHelp(long pick);
void SYS_HandleOSXHelp(long pick);
