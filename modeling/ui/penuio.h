#pragma once
// LEAST FORM of the pen pop-ups, until the pen menus exist: no pen palettes to build and
// nothing to rebuild when the units change.

// Builds the pens and the pattern, pen colour and fill colour palettes.
inline void PEN_Init() {}
// Reloads the preset pen weights for the current units and refreshes the pen pop-ups.
inline void PEN_UnitsChange() {}
