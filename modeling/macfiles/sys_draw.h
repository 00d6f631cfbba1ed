#pragma once
// LEAST FORM of the platform layer's drawing state, until its 2D and 3D layers exist: the pen,
// colour, line width and clip-plane calls keep their state here and draw nothing. (Area
// invalidation is the window table's, "modeling/macfiles/sys_windows.h".)

#include "modeling/cad_entities/core/entdata.h"

struct SysDrawState {
    short penMode = 1, penWidth = 1;
    RGB8 color;
    short colorIndex = -1; // the index of the last G2D_setcolor, -1 after G2D_setRGBcolor
    short lineWidth3D = 1;
    bool clipPlanes[6] = {};
};
inline SysDrawState sysDrawState;

// The 2D pen: mode 0 erases, 1 draws, 2 and -2 invert; width in pixels.
inline void G2D_pendrawmode(short mode, short width, short) {
    sysDrawState.penMode = mode;
    sysDrawState.penWidth = width;
}
inline void G2D_setRGBcolor(RGB8 const& c) {
    sysDrawState.color = c;
    sysDrawState.colorIndex = -1;
}
inline void G2D_setcolor(short index) {
    sysDrawState.colorIndex = index;
}
inline void SYS_3D_SetLineWidth(short pixels) {
    sysDrawState.lineWidth3D = pixels;
}

// The clip planes of the 3D layer.
inline short SYS_GetMaxClipPlanes() {
    return 6;
}
inline short SYS_ClipPlaneIsEnabled(short i) {
    return i >= 0 && i < 6 && sysDrawState.clipPlanes[i];
}
inline void SYS_enableClipPlane(short i) {
    if (i >= 0 && i < 6) sysDrawState.clipPlanes[i] = true;
}
inline void SYS_disableClipPlane(short i) {
    if (i >= 0 && i < 6) sysDrawState.clipPlanes[i] = false;
}

// Deletes the display list whose id the entity holds and sets the id to 0.
inline void SYS_DeleteList(EntData* ent) {
    if (ent) ent->m_displayList = 0;
}
