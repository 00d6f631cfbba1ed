#pragma once
// LEAST FORM of the 3D layer's colour, line-width and clip-plane state, until the 3D layer is
// built: the calls keep their state here and draw nothing.

#include "modeling/cad_entities/core/pen.h"
#include "modeling/math/pt3d.h"

struct SysDrawState {
    RGB8 color3D;
    short lineWidth3D = 1;
    short lineStyle3D = 0;
    bool clipPlanes[6] = {};
    long pointBitmaps = 0; // point symbols drawn
};
inline SysDrawState sysDrawState;

// The colour of the 3D drawing that follows; 1.
inline short SYS_Set3DColor(RGB8 const& c) {
    sysDrawState.color3D = c;
    return 1;
}
inline void SYS_3D_SetLineWidth(short pixels) {
    sysDrawState.lineWidth3D = pixels;
}
// The line style of the 3D lines that follow (0 solid, 1 the dashed alignment style).
inline void SYS_3D_SetLineStyle(short style) {
    sysDrawState.lineStyle3D = style;
}
// Draws the bitmap of a point symbol at a model point in the current 3D window; only counted.
inline void SYS_DrawPointBitMap(short symbol, Pt3D const& at) {
    (void)symbol;
    (void)at;
    ++sysDrawState.pointBitmaps;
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

// A polyline of model points and a point of a pixel size drawn by the 3D layer; only counted.
inline long sysDraw3DLines = 0;
inline void SYS_Draw3D(const Pt3D* pts, long n) {
    (void)pts;
    if (n > 0) ++sysDraw3DLines;
}
inline void SYS_DrawPoint3D(short size, Pt3D const& at) {
    (void)size;
    (void)at;
    ++sysDrawState.pointBitmaps;
}
