#pragma once
// LEAST FORM of the dimensions' unit refresh, until dimensions exist: nothing to rebuild.

// Rebuilds the dimension size and pen weight menus and redraws the current drawing's
// dimensions in the new units.
inline void DIMEN_UnitsChange() {}
