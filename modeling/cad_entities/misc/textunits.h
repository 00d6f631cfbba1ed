#pragma once
// LEAST FORM of the text tools' unit refresh, until the text menus exist: nothing to rebuild.

// Rebuilds the text size menu for the current units and refreshes the text menus.
inline void TEXT_UnitsChange() {}
