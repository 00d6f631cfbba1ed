#pragma once
// The text tools' refresh after a change of units: the Size menu's preset items follow the
// units. The text tools install it; without them there is nothing to rebuild.

inline void (*TEXT_UnitsChangeProc)() = nullptr;

// Rebuilds the text size menu for the current units and refreshes the text menus.
inline void TEXT_UnitsChange() {
    if (TEXT_UnitsChangeProc) TEXT_UnitsChangeProc();
}
