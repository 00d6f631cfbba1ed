#pragma once
// What the views' command dispatcher, the render-mode change and the arcball reach of the view
// tools above them: the drag tools of commands 51-54, the automatic spin, the view palette's
// checked states and the trackball. The view tools install them (VIEWUIO_InstallToolHooks);
// until then the commands do nothing and the arcball turns about what is visible.

class Pt3D;

struct ViewToolHooks {
    void (*translate)(short kind) = nullptr;
    void (*zoom)(short kind) = nullptr;
    void (*pageZoom)(short kind) = nullptr;
    // The render buttons' checked states after a change of render mode.
    void (*refreshHilite)() = nullptr;
    // Spins the view until a click (a drawing file can ask for it when it is opened).
    void (*autoSpin)() = nullptr;
    // The trackball's model origin when one is set (the arcball turns about it); false when none.
    bool (*turnOrigin)(Pt3D* origin) = nullptr;
    // After the view was turned: the work-plane menu and the trackball palette follow it.
    void (*viewTurned)() = nullptr;
};
inline ViewToolHooks viewToolHooks;
