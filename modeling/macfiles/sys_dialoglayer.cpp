/*
 * Passes dialog and menu calls on to a layer object, so that callers need not know which
 * implementation is active. Each call asks Dialogs() or Menus() for the layer anew, so a newly set
 * layer takes effect from the next call. The native layers serve whenever none is set.
 */
#include "modeling/macfiles/sys_dialoglayer.h"

#include "modeling/macfiles/sys_controls.h"
#include "modeling/macfiles/sys_menus.h"

namespace {
// Null means the native layer. The pointers are only borrowed: a layer must outlive its
// installation, and setting null brings the native one back.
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
    // The layer always gets a real variable to write to, so callers may pass null for passClicks.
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
