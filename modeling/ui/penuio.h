#pragma once
// LEAST FORM of the pen pop-ups' unit refresh, until the pen menus exist: nothing to rebuild.

// Reloads the preset pen weights for the current units and refreshes the pen pop-ups.
inline void PEN_UnitsChange() {}
