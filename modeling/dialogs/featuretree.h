#pragma once
// LEAST FORM of the design explorer's objects page, until the design explorer is built: there is
// no page to refresh, so refreshes are only counted.

inline long FEAT_refreshCount = 0;

// Refreshes the objects page from the current selection.
inline void FEAT_SetFromSelections(short mode) {
    (void)mode;
    ++FEAT_refreshCount;
}
