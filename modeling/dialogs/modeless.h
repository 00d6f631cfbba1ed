#pragma once
// LEAST FORM of the modeless tool palettes and dialogs the Window menu shows and hides (snap
// filters, design explorer, selection mask, edit object, equations, attributes, fonts, render
// library), until they are built: none exists, so showing, hiding and putting them back on the
// screen do nothing.

class kvoSelection;
class SelectClass;

// Whether the tool window of a Window-menu item (14 to 18, 21, 22) exists; none does yet, so
// their rows are shown disabled.
inline bool DLG_IsBuilt(short windowItem) {
    (void)windowItem;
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
inline void DLG_EditEntity(short how) {
    (void)how;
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
inline void DLG_EditEntityOnScreen(short) {}
inline void DLG_DesExplorerOnScreen(short) {}
inline void DLG_SnapFiltersOnScreen(short) {}
inline void DLG_EquationOnScreen(short) {}
inline void DLG_AttBomOnScreen(short) {}
// The attribute dialog follows the selection.
inline void DLG_AttBomUpdate() {}
