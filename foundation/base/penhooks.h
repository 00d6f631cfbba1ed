#pragma once
// The Pen menu's refresh as the lower layers reach it: the pen commands (penuio.h) install these
// hooks at start-up (PEN_Init). Without them there is no Pen menu and the calls do nothing.

class pwLineFont;

// Installed by PEN_Init; null before.
struct PenHooks {
    void (*updateMenu)(pwLineFont const& pen) = nullptr;
    void (*unitsChange)() = nullptr;
};
inline PenHooks penHooks;

// Shows the pen in the Pen menu's check marks.
inline void PEN_UpdateMenu(pwLineFont const& pen) {
    if (penHooks.updateMenu) penHooks.updateMenu(pen);
}
// Reloads the preset weights for the current unit system and relabels the Weights menu.
inline void PEN_UnitsChange() {
    if (penHooks.unitsChange) penHooks.unitsChange();
}
