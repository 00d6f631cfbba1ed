#pragma once
// The entries of the modeless palettes for the layers below them. The render library palette,
// the Edit Object palette, the attributes palette, the design explorer, the selection filter,
// the font bars, the snap filters and the equations palettes are built above this layer: their
// entries go through the hooks they install (RENLIBDLG_Install, DLG_InstallEntEdit,
// DEDLG_Install, DLG_InstallSelectMask, DLG_InstallFontBars, DLG_InstallSnapFilters,
// DLG_InstallEquations).

#include "foundation/base/entedithooks.h"
#include "model/dialogs/selectmask.h"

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

// The attributes palette's entries, installed by the palette (Window item 22).
struct DLG_AttBomHooks {
    short (*command)(short how) = nullptr;
    void (*onScreen)(short) = nullptr;
    void (*update)() = nullptr;
};
inline DLG_AttBomHooks& DLG_AttBom_Hooks() {
    static DLG_AttBomHooks hooks;
    return hooks;
}

// The entries of the equations palette (Window item 21) and of the snap filters palette (item
// 14), installed by the palettes (DLG_InstallEquations, DLG_InstallSnapFilters).
struct DLG_PaletteHooks {
    void (*command)(short mode) = nullptr;
    void (*onScreen)(short force) = nullptr;
    void (*update)(short mode) = nullptr;
};
inline DLG_PaletteHooks& DLG_Equation_Hooks() {
    static DLG_PaletteHooks hooks;
    return hooks;
}
inline DLG_PaletteHooks& DLG_SnapFilters_Hooks() {
    static DLG_PaletteHooks hooks;
    return hooks;
}

// The render library palette's entries (Window item 15), installed by the palette: its menu
// command (0 shows or hides it, 99 and 100 its start-up setting), back onto the screen (non-zero)
// or hidden, and its end at shut-down (0).
struct DLG_RenLibHooks {
    void (*command)(short how) = nullptr;
    void (*onScreen)(short force) = nullptr;
    short (*init)(short starting) = nullptr;
};
inline DLG_RenLibHooks& DLG_RenLib_Hooks() {
    static DLG_RenLibHooks hooks;
    return hooks;
}
inline void DLG_RenLib(short how) {
    if (auto* f = DLG_RenLib_Hooks().command) f(how);
}

// Whether the tool window of a Window-menu item (14 to 18, 21, 22) exists; the rows of those
// that do not are shown disabled.
inline bool DLG_IsBuilt(short windowItem) {
    if (windowItem == 14) return DLG_SnapFilters_Hooks().command != nullptr;
    if (windowItem == 15) return DLG_RenLib_Hooks().command != nullptr;
    if (windowItem == 18) return DLG_EntEditHooks().edit != nullptr;
    if (windowItem == 16) return DLG_DesExplorer_Hooks().command != nullptr;
    if (windowItem == 17) return DLG_SelectMask_Hooks().command != nullptr;
    if (windowItem == 21) return DLG_Equation_Hooks().command != nullptr;
    if (windowItem == 22) return DLG_AttBom_Hooks().command != nullptr;
    return false;
}

// The snap filters palette: 1 shows (made when missing), -1 hides, -2 toggles, 0 destroys, 99
// shows it when it was shown at the last quit, 100 stores whether it is shown.
inline void DLG_SnapFilters(short how) {
    if (auto* f = DLG_SnapFilters_Hooks().command) f(how);
}
// The palette follows the snap engine's switches; nothing without a palette.
// The refreshes asked for, counted whether or not a palette exists.
inline long DLG_snapFiltersRefreshes = 0;
inline void DLG_SnapFiltersUpdate() {
    ++DLG_snapFiltersRefreshes;
    if (auto* f = DLG_SnapFilters_Hooks().update) f(0);
}
// The design explorer palette's command (1 show, -2 toggle, -1 hide, 0 destroy, 99/100 the
// start-up setting...): 1 when the palette exists and is shown afterwards, else -1.
inline short DLG_DesExplorer(short code, unsigned page) {
    auto& hooks = DLG_DesExplorer_Hooks();
    return hooks.command ? hooks.command(code, page) : -1;
}
// The Edit Object palette's commands (Window item 18 toggles with -2): 1 when it is shown.
inline short DLG_EditEntity(short how) {
    auto* f = DLG_EntEditHooks().edit;
    return f ? f(how) : -1;
}
// The equations palette, with the modes of DLG_SnapFilters.
inline void DLG_Equation(short how) {
    if (auto* f = DLG_Equation_Hooks().command) f(how);
}
// Refreshes the equations palette: mode 2 highlights the row of a selected entity, any other
// mode refills it; nothing without a palette.
inline long DLG_EquationUpdateCount = 0;
inline void DLG_EquationUpdate(short mode) {
    ++DLG_EquationUpdateCount;
    if (auto* f = DLG_Equation_Hooks().update) f(mode);
}
// The attributes palette: -2 toggles, 1 shows, -1 hides, 0 destroys it, 99 shows it when it was
// shown at the last quit, 100 stores whether it is shown.
inline void DLG_AttBom(short how) {
    if (auto* f = DLG_AttBom_Hooks().command) f(how);
}
// The font bars' entries, installed by the bars: open over the selection manager (null
// destroys), show a font item (kind 1), a size item (2) or style bits (3), or the start-up (4) and
// save (5) of their start-up setting; back onto the screen or hidden.
struct DLG_FontBarHooks {
    void (*open)(SelectClass* selection) = nullptr;
    void (*update)(unsigned kind, unsigned value) = nullptr;
    void (*onScreen)(short bringOn) = nullptr;
};
inline DLG_FontBarHooks& DLG_SelectFont_Hooks() {
    static DLG_FontBarHooks hooks;
    return hooks;
}
inline DLG_FontBarHooks& DLG_SelectDimFont_Hooks() {
    static DLG_FontBarHooks hooks;
    return hooks;
}
inline void DLG_SelectFont(SelectClass* selection) {
    if (auto* f = DLG_SelectFont_Hooks().open) f(selection);
}
inline void DLG_SelectFontUpdate(unsigned kind, unsigned value) {
    if (auto* f = DLG_SelectFont_Hooks().update) f(kind, value);
}
inline void DLG_SelectDimFont(SelectClass* selection) {
    if (auto* f = DLG_SelectDimFont_Hooks().open) f(selection);
}
inline void DLG_SelectDimFontUpdate(unsigned kind, unsigned value) {
    if (auto* f = DLG_SelectDimFont_Hooks().update) f(kind, value);
}
inline void DLG_SelectFontOnScreen(short bringOn) {
    if (auto* f = DLG_SelectFont_Hooks().onScreen) f(bringOn);
}
inline void DLG_SelectDimFontOnScreen(short bringOn) {
    if (auto* f = DLG_SelectDimFont_Hooks().onScreen) f(bringOn);
}
inline void DLG_RenLibOnScreen(short force) {
    if (auto* f = DLG_RenLib_Hooks().onScreen) f(force);
}
inline void DLG_EditEntityOnScreen(short show) {
    if (auto* f = DLG_EntEditHooks().onScreen) f(show);
}
inline void DLG_DesExplorerOnScreen(short onScreen) {
    if (auto* f = DLG_DesExplorer_Hooks().onScreen) f(onScreen);
}
inline void DLG_SnapFiltersOnScreen(short force) {
    if (auto* f = DLG_SnapFilters_Hooks().onScreen) f(force);
}
inline void DLG_EquationOnScreen(short force) {
    if (auto* f = DLG_Equation_Hooks().onScreen) f(force);
}
inline void DLG_AttBomOnScreen(short show) {
    if (auto* f = DLG_AttBom_Hooks().onScreen) f(show);
}
// The attribute dialog follows the selection.
inline void DLG_AttBomUpdate() {
    if (auto* f = DLG_AttBom_Hooks().update) f();
}
