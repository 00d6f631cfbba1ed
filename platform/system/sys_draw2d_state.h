#pragma once
// Inside the 2D drawing calls: what they read of the application state, the current port, the
// pattern table and the text engine shared by the text, tip and button code.

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_port.h"
#include "platform/system/sys_winmgr.h"

#include <cmath>
#include <string>

namespace sys2d {

inline bool Drawing3D() {
    const SysAppStateRefs* s = SYS_AppState();
    return s && *s->draw3D;
}

inline bool Printing() {
    const SysAppStateRefs* s = SYS_AppState();
    return s && *s->printing;
}

inline float PrintScale() {
    const SysAppStateRefs* s = SYS_AppState();
    return s && s->printerScale ? *s->printerScale : 1.0f;
}

// The current port, null for none.
inline SysWindow* Port() {
    return WM_GetPort();
}

// Rounds halves away from zero.
inline int RoundAway(double v) {
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// The table pattern n, null outside the table.
const Pattern* TablePattern(int n);

// Fills the picture cache (sys_draw2d_picture.cpp).
void LoadPictureCache();

// The text engine (sys_draw2d_text.cpp): the width of a text (Mac Roman) in the port's font,
// and drawing it with its baseline start at (x, y) in the port's text mode and foreground
// colour; the pen moves to its end.
int TextWidth(SysWindow* port, const std::string& text);
void DrawText(SysWindow* port, int x, int y, const std::string& text);
// Ascent and descent in pixels of the port's font.
void FontMetrics(SysWindow* port, int* ascent, int* descent);
// The number of glyphs the text drawing holds rendered (tests).
size_t GlyphCacheSize();

} // namespace sys2d
