#include "modeling/macfiles/sys_dialoglayer.h"

namespace {
SysDialogLayer g_noDialogs;
SysMenuLayer g_noMenus;
SysDialogLayer* g_dialogs = &g_noDialogs;
SysMenuLayer* g_menus = &g_noMenus;
} // namespace

void SYS_SetDialogLayer(SysDialogLayer* layer) {
    g_dialogs = layer ? layer : &g_noDialogs;
}

void SYS_SetMenuLayer(SysMenuLayer* layer) {
    g_menus = layer ? layer : &g_noMenus;
}

short SYS_IsModalDialog(short* passClicks) {
    short pass = 0;
    const short modal = g_dialogs->IsModalDialog(&pass);
    if (passClicks) *passClicks = pass;
    return modal;
}

short SYS_ProcessDialogEvent(const EventRecord& e, WindowRef w) {
    return g_dialogs->ProcessDialogEvent(e, w);
}

short SYS_FocusInDlg(const EventRecord& e) {
    return g_dialogs->FocusInDlg(e);
}

short SYS_CheckDLGKeyDown(const EventRecord& e) {
    return g_dialogs->CheckDLGKeyDown(e);
}

void SYS_ResetLastCursor() {
    g_dialogs->ResetLastCursor();
}

void SYS_HiliteNonModals() {
    g_dialogs->HiliteNonModals();
}

void SYS_CheckDialogScroll(short direction, WindowRef w) {
    g_dialogs->CheckDialogScroll(direction, w);
}

long SYS_MenuKey(unsigned char ch) {
    return g_menus->MenuKey(ch);
}

long SYS_MenuSelect(Point where) {
    return g_menus->MenuSelect(where);
}

void SYS_HiliteMenu(short menu) {
    g_menus->HiliteMenu(menu);
}

void SYS_CheckDeskAssesories(short menu, short item) {
    g_menus->CheckDeskAccessories(menu, item);
}

void SYS_HandleHelp(long pick) {
    g_menus->HandleHelp(pick);
}

void SYS_HandleOSXHelp(long pick) {
    g_menus->HandleOSXHelp(pick);
}
