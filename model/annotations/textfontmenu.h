#pragma once
// The text module's font menus (144 for texts, 178 for dimensions), rebuilt from the font table
// by the text tools, which install the builder; without them nothing is rebuilt.

inline void (*TEXT_UpdateFontMenuProc)(unsigned menuId) = nullptr;

// Rebuilds a font menu from the fonts in use and the others.
inline void TEXT_UpdateFontMenu(unsigned menuId) {
    if (TEXT_UpdateFontMenuProc) TEXT_UpdateFontMenuProc(menuId);
}
