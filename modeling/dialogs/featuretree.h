#pragma once
// LEAST FORM of the design explorer's objects page, the feature tree and the explorer itself,
// until the design explorer is built: there is nothing to refresh, so refreshes are only counted.

inline long FEAT_refreshCount = 0;

// Refreshes the objects page from the current selection.
inline void FEAT_SetFromSelections(short mode) {
    (void)mode;
    ++FEAT_refreshCount;
}

inline long DEFeatTree_updateCount = 0;
inline long DEDLG_updateCount = 0;

// Refreshes the feature tree.
inline void DEFeatTree_Update(short how) {
    (void)how;
    ++DEFeatTree_updateCount;
}
// Refreshes the design explorer.
inline void DEDLG_Update() {
    ++DEDLG_updateCount;
}
