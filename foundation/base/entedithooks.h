#pragma once
// The Edit Object palette's entry points as the lower layers reach them: the palette lives with
// the dialogs, which install these hooks at start-up. Without them the palette does not exist,
// which is never an error: the calls do nothing.

struct EntEditHooks {
    // The palette's commands (show 1, toggle -2, hide -1, destroy 0, ...): 1 when shown.
    short (*edit)(short cmd) = nullptr;
    // Refresh from the current selection (0) or only the layer lists (non-zero).
    void (*update)(short layersOnly) = nullptr;
    // Back onto a screen (non-zero) or hidden (0).
    void (*onScreen)(short show) = nullptr;
    // Set by a double click in a drawing window; a tool that takes double clicks runs its
    // double-click hook once that click has picked without a drag.
    short doubleClickPending = 0;
};

inline EntEditHooks& DLG_EntEditHooks() {
    static EntEditHooks hooks;
    return hooks;
}

inline void DLG_EntEditUpdate(short layersOnly) {
    if (auto* f = DLG_EntEditHooks().update) f(layersOnly);
}
