#pragma once
// The dimensions' unit refresh and the units a read drawing brings, installed by the dimension
// tools (their menus and texts follow the units).

class EntData;

inline void (*DIMEN_UnitsChangeProc)() = nullptr;
inline void (*DIMEN_AdjustFileUnitsProc)(EntData* after) = nullptr;

// Relabels the dimension size and weight menus and re-formats the current drawing's
// dimensions in the new units.
inline void DIMEN_UnitsChange() {
    if (DIMEN_UnitsChangeProc) DIMEN_UnitsChangeProc();
}

// After a drawing is read: the sketch dimensions after `after` follow the default units.
inline void DIMEN_AdjustFileUnits(EntData* after) {
    if (DIMEN_AdjustFileUnitsProc) DIMEN_AdjustFileUnitsProc(after);
}
