#pragma once
// LEAST FORM of the Edit Object palette's refresh, until the palette exists: nothing is open.

// Refreshes the palette from the current selection (0) or without one (non-zero).
inline void DLG_EntEditUpdate(short noSelection) {
    (void)noSelection;
}
