#pragma once
// LEAST FORMS of the platform services that the event core and the start-up call but that are
// built on top of them (native dialogs, fonts, 2D drawing, Apple events, text-edit boxes, tool
// tips, the scrap). Each does what the system needs while its part is missing.

#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_appstate.h"
#include "modeling/macfiles/sys_types.h"

class kvoWindowClass;

// The dialog toolbox, the font list and the fill patterns: nothing to set up yet.
inline void SYS_InitToolsPlus() {}
inline void SYS_InitFonts() {}
inline void G2D_initpatterns() {}
// The handlers of the open, print and quit requests; the quit request is answered by
// DoHighLevelEvent below.
inline void InitAEVTStuff() {}

// The system's own outline drag of palettes: none, so the window system's drag runs.
inline short G2D_DragWindow(WindowRef w, short x, short y) {
    (void)w;
    (void)x;
    (void)y;
    return 0;
}

// Tool tips: none are shown.
inline void SYS_ToolTip(short op, short x, short y, const char* text) {
    (void)op;
    (void)x;
    (void)y;
    (void)text;
}

// The quick bar's text-edit boxes: none take events.
inline short SYS_HandleTextEdit(EventRecord* e, kvoWindowClass* w) {
    (void)e;
    (void)w;
    return 0;
}

// The scrap: nothing the system can paste; the text-edit scrap has nothing to exchange.
inline short SYS_GetScrap(short kind, void* data, bool test) {
    (void)kind;
    (void)data;
    (void)test;
    return 0;
}
inline void TEFromScrap() {}
inline void TEToScrap() {}

// A high-level event: a quit request sets the quit flags; the others wait for their handlers.
inline short DoHighLevelEvent(EventRecord* e) {
    if (!e || e->message != kAEQuit) return 0;
    Quitting = 1;
    NewOption = 1;
    if (const SysAppStateRefs* state = SYS_AppState()) *state->closeRequest = 2;
    return 0;
}
