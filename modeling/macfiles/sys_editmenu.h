#pragma once
// LEAST FORM of the menu bar colour behind the Edit menu, until the menu bar draws it: the
// state is recorded and has no visible effect. The pictures of the Edit menu are in
// sys_scrap.h.

#include "modeling/macfiles/sys_pending.h"

struct SysEditMenuState {
    short barColor = 0;  // the state of the last SYS_MenuBarColor
    long dueNotices = 0; // how many times it was set to 2
};
inline SysEditMenuState sysEditMenu;

// Colours the menu bar for a menu (2 a regeneration is due, 0 none).
inline void SYS_MenuBarColor(short menuId, short state) {
    (void)menuId;
    sysEditMenu.barColor = state;
    if (state == 2) ++sysEditMenu.dueNotices;
}
