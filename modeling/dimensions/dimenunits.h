#pragma once
// LEAST FORM of the dimensions' unit refresh and file-unit step, until the dimension settings
// menus are built: nothing to rebuild or change.

// Rebuilds the dimension size and pen weight menus and redraws the current drawing's
// dimensions in the new units.
inline void DIMEN_UnitsChange() {}

class EntData;
// After a drawing is read: a dimension's display units follow the file's units. The units
// settings menus fill it in; nothing to change until then.
inline void DIMEN_AdjustFileUnits(EntData* dim) {
    (void)dim;
}
