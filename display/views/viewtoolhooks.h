#pragma once
// What the views' command dispatcher and the render-mode change reach of the view tools above
// them: the drag tools of commands 51-54, the automatic spin and the view palette's checked
// states. The view tools
// install them (VIEWUIO_InstallToolHooks); until then the commands do nothing.

struct ViewToolHooks {
    void (*translate)(short kind) = nullptr;
    void (*zoom)(short kind) = nullptr;
    void (*pageZoom)(short kind) = nullptr;
    // The render buttons' checked states after a change of render mode.
    void (*refreshHilite)() = nullptr;
    // Spins the view until a click (a drawing file can ask for it when it is opened).
    void (*autoSpin)() = nullptr;
};
inline ViewToolHooks viewToolHooks;
