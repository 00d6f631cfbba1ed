#pragma once
// LEAST FORM of the modeless tool palettes and dialogs the Window menu shows and hides (snap
// filters, selection mask, edit object, equations, attributes, fonts, render library), until
// they are built: none exists, so showing, hiding and putting them back on the screen do
// nothing. The design explorer is built above this layer and reached through the hooks below,
// which it installs (DEDLG_Install).

class kvoSelection;
class SelectClass;

// The design explorer's entries, installed by the explorer.
struct DLG_DesExplorerHooks {
    short (*command)(short code, unsigned page) = nullptr;
    void (*onScreen)(short) = nullptr;
};
inline DLG_DesExplorerHooks& DLG_DesExplorer_Hooks() {
    static DLG_DesExplorerHooks hooks;
    return hooks;
}

// Whether the tool window of a Window-menu item (14 to 18, 21, 22) exists; of those only the
// design explorer (16) is built, once installed; the other rows are shown disabled.
inline bool DLG_IsBuilt(short windowItem) {
    return windowItem == 16 && DLG_DesExplorer_Hooks().command != nullptr;
}

inline void DLG_SnapFilters(short how) {
    (void)how;
}
// The design explorer palette's command (1 show, -2 toggle, -1 hide, 0 destroy, 99/100 the
// start-up setting...): 1 when the palette exists and is shown afterwards, else -1.
inline short DLG_DesExplorer(short code, unsigned page) {
    auto& hooks = DLG_DesExplorer_Hooks();
    return hooks.command ? hooks.command(code, page) : -1;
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
inline void DLG_DesExplorerOnScreen(short onScreen) {
    if (auto* f = DLG_DesExplorer_Hooks().onScreen) f(onScreen);
}
inline void DLG_SnapFiltersOnScreen(short) {}
inline void DLG_EquationOnScreen(short) {}
inline void DLG_AttBomOnScreen(short) {}
// The attribute dialog follows the selection.
inline void DLG_AttBomUpdate() {}
