#pragma once
// LEAST FORM of the text module's font menus, until text is built: there are no font menus.

// Rebuilds a font menu (menus 144 and 178) from the fonts in use.
inline void TEXT_UpdateFontMenu(unsigned menuId) {
    (void)menuId;
}
