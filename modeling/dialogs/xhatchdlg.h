#pragma once
// LEAST FORM of the hatch dialog's menu items, until the drafting dialogs are built.

// The hatch dialog follows the selection; there is no dialog yet.
inline void XHATCHDLG_Update() {}

// Updates the hatch menu items from the selection.
inline void XHATCHDLG_SetMenuFromSelects(short mode) {
    (void)mode;
}

// The Pen menu's hatch items: 0 opens the cross-hatch dialog, 1 hatches the selection with the
// default hatch. There is no dialog and no default hatch yet: nothing happens. 1.
inline short XHATCHDLG_MenuAction(unsigned what, unsigned) {
    (void)what;
    return 1;
}
