#pragma once
// LEAST FORM of the hatch dialog's menu items, until the drafting dialogs are built.

// Updates the hatch menu items from the selection.
inline void XHATCHDLG_SetMenuFromSelects(short mode) {
    (void)mode;
}
