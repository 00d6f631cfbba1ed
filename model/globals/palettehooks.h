#pragma once
// The palettes as the application state and the select tool reach them: a palette installs the
// hooks when it is made (PopUpClass); without one there is no palette, and the calls do nothing.

// Shows the colour of index (-1: not in the colour table) in the palette when it is up.
inline void (*GLOBAL_showPaletteColorHook)(short paletteId, long colorIndex) = nullptr;

// Whether the tools palette's current pick is a group's item 0 (a double click asking for the
// whole group), which it then clears; false without a tools palette.
inline bool (*GLOBAL_takeToolsGroupPickHook)() = nullptr;
