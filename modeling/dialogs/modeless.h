#pragma once
// LEAST FORM of the modeless tool palettes and dialogs the Window menu shows and hides (snap
// filters, design explorer, selection mask, equations, attributes, fonts, render library), until
// they are built: showing, hiding and putting them back on the screen do nothing. The Edit Object
// palette is built: its entries go through the hooks the dialogs install.

#include "modeling/base/entedithooks.h"

class kvoSelection;
class SelectClass;

// Whether the tool window of a Window-menu item (14 to 18, 21, 22) exists; the rows of those
// that do not are shown disabled.
inline bool DLG_IsBuilt(short windowItem) {
    if (windowItem == 18) return DLG_EntEditHooks().edit != nullptr;
    return false;
}

inline void DLG_SnapFilters(short how) {
    (void)how;
}
inline void DLG_DesExplorer(short how, short page) {
    (void)how;
    (void)page;
}
inline void DLG_SelectMask(kvoSelection* selection) {
    (void)selection;
}
// The Edit Object palette's commands (Window item 18 toggles with -2): 1 when it is shown.
inline short DLG_EditEntity(short how) {
    auto* f = DLG_EntEditHooks().edit;
    return f ? f(how) : -1;
}
inline void DLG_Equation(short how) {
    (void)how;
}
inline void DLG_AttBom(short how) {
    (void)how;
}
// The font dialog over the selection (the Font menu's last item).
inline void DLG_SelectFont(SelectClass* selection) {
    (void)selection;
}
// The font dialogs learn the current font item (what 1), size item (2, 0 for none) or style (3).
inline void DLG_SelectFontUpdate(short what, short value) {
    (void)what;
    (void)value;
}
inline void DLG_SelectMaskOnScreen(short) {}
inline void DLG_SelectFontOnScreen(short) {}
inline void DLG_SelectDimFontOnScreen(short) {}
inline void DLG_RenLibOnScreen(short) {}
inline void DLG_EditEntityOnScreen(short show) {
    if (auto* f = DLG_EntEditHooks().onScreen) f(show);
}
inline void DLG_DesExplorerOnScreen(short) {}
inline void DLG_SnapFiltersOnScreen(short) {}
inline void DLG_EquationOnScreen(short) {}
inline void DLG_AttBomOnScreen(short) {}
// The attribute dialog follows the selection.
inline void DLG_AttBomUpdate() {}
