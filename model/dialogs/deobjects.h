#pragma once
// The refresh requests of the design explorer's Objects page as every layer makes them: the
// selection, undo, regeneration and the file commands ask through these, and the explorer
// (deobjectspg.h) installs what they reach when it starts. Without it they only count.

// Counts the refresh requests (a selection change, a regeneration, ...).
inline long FEAT_refreshCount = 0;

struct DEObjectsHooks {
    void (*setFromSelections)(short mode) = nullptr;
    void (*treeUpdate)(short mode) = nullptr;
};

inline DEObjectsHooks& DEObjects_Hooks() {
    static DEObjectsHooks hooks;
    return hooks;
}

// Shows the current selection on the Objects page (mode 0 rebuilds, 1 only the draw states).
inline void FEAT_SetFromSelections(short mode) {
    ++FEAT_refreshCount;
    if (auto* f = DEObjects_Hooks().setFromSelections) f(mode);
}

// Refreshes the Objects page: 0 rebuilds the tree, 1 recomputes the draw states, 2 empties it.
inline void DEFeatTree_Update(short mode) {
    if (auto* f = DEObjects_Hooks().treeUpdate) f(mode);
}

inline void (*&DEDLG_UpdateHook())() {
    static void (*hook)() = nullptr;
    return hook;
}

// Refreshes the design explorer: its Layers page, then the Objects page.
inline void DEDLG_Update() {
    if (auto* hook = DEDLG_UpdateHook()) hook();
}
