#pragma once
// LEAST FORM of the design explorer's objects page and the feature tree, until the objects tree
// is built: there is nothing to refresh, so refreshes are only counted, and the Objects tab is an
// empty page. The explorer itself is built (desexplorer.h); DEDLG_Update reaches it through the
// hook it installs.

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

inline void (*&DEDLG_UpdateHook())() {
    static void (*hook)() = nullptr;
    return hook;
}

// Refreshes the design explorer: its Layers page, then the Objects page's feature tree.
inline void DEDLG_Update() {
    ++DEDLG_updateCount;
    if (auto* hook = DEDLG_UpdateHook()) hook();
}

// The Objects page of the explorer (page id 1, "Objects"): empty until the objects tree is
// built. Defined where the explorer's page base is known.
class kvoDEObjectsCtlPgC;
