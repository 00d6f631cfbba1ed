#pragma once
// LEAST FORM of the tool input loop's requests, until input is built. Point and area requests
// are answered by a responder (a test's script) when one is installed; otherwise points come
// from the platform's event poll, as the pointer's model point in the current view, one poll per
// call. The mouse request polls once and runs the snap search on the pointer.

#include "modeling/cad_entities/core/entlistdelete.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_getevent.h"
#include "modeling/math/pt3d.h"
#include "modeling/misc/entsel.h"
#include "modeling/ui/kb.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/prompt.h"
#include "modeling/ui/snap/smartcursor.h"

#include <functional>

// Fills *count snapped model points into points (at most the count asked for); returns non-zero
// when points were given.
using EVT_ModelPtsResponder = std::function<short(long* count, Pt3D* points)>;
inline EVT_ModelPtsResponder& EVT_ModelPtsResponderSlot() {
    static EVT_ModelPtsResponder responder;
    return responder;
}

// Sets the dragged screen rectangle; non-zero when one was given.
using EVT_AreaResponder =
    std::function<short(short* left, short* top, short* right, short* bottom)>;
inline EVT_AreaResponder& EVT_AreaResponderSlot() {
    static EVT_AreaResponder responder;
    return responder;
}

// A press in a palette window is that palette's pick (it may set the pending tool command), one
// in the status window goes to its widgets; true when the press was taken there.
inline bool EVT_HandPalettePress(short button, short window, short x, short y) {
    if (button && window > 0 && window == StatusWindowId && WINDOW_selectPopupsHook) {
        WINDOW_selectPopupsHook(window, x, y);
        SYS_SetButtonHit(0);
        return true;
    }
    if (!button || !POPUP_GetPopupOfWindow(window)) return false;
    POPUP_Select(window, x, y);
    SYS_SetButtonHit(0);
    return true;
}

// Presses in the prompt bar, Tab and digits for its current field go to the bar first; true
// when it took the event.
inline bool EVT_ToPromptBar(short button, char key) {
    return promptHooks.input && promptHooks.input(button, key);
}

// Gets snapped model points from the user; on return *count holds how many were given and
// *buttonDown whether the button is still held. From the event poll: a press, a move with the
// button held or the release gives the pointer's point; 0 when the button is up otherwise, or
// a new tool was chosen.
inline short EVT_GetModelPts(long* count, Pt3D* points, short flags, short* buttonDown, short mode,
                             short (*filter)(short)) {
    (void)flags;
    (void)mode;
    (void)filter;
    if (buttonDown) *buttonDown = 0;
    auto& responder = EVT_ModelPtsResponderSlot();
    if (responder) {
        const short given = count && points ? responder(count, points) : 0;
        if (!given && count) *count = 0;
        return given;
    }
    if (count) *count = 0;
    if (!count || !points || NewOption) return 0;
    static short wasDown = 0;
    short x = 0, y = 0, button = 0, win = -1;
    char key = '~';
    SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    if (EVT_HandPalettePress(button, win, x, y)) button = 0;
    if (EVT_ToPromptBar(button, key)) return 0;
    const short released = wasDown && !button;
    wasDown = button;
    if (buttonDown) *buttonDown = button;
    if (NewOption || (!button && !released)) return 0;
    if (!SmartCursor) return 0;
    SmartCursor->CheckCursorSnaps(&x, &y, button, key);
    points[0] = SmartCursor->GetCurSnap();
    *count = 1;
    return 1;
}

// Lets the user drag a screen rectangle; non-zero when one was given.
inline short EVT_GetArea(short* left, short* top, short* right, short* bottom, short flags,
                         short* cancel) {
    (void)flags;
    if (cancel) *cancel = 0;
    auto& responder = EVT_AreaResponderSlot();
    return responder ? responder(left, top, right, bottom) : 0;
}

// Polls the next event: the pointer in window pixels, the key ('~' none), whether the button is
// down and the window under the pointer. The Delete key deletes the selection; the snap search
// runs on the pointer.
inline void EVT_GetMouse(short* x, short* y, char* key, short* click, short mode, short* window) {
    (void)mode;
    short px = 0, py = 0, button = 0, win = -1;
    char k = '~';
    SYS_GetEvent(&px, &py, &k, &button, &win, 0);
    if (EVT_HandPalettePress(button, win, px, py)) button = 0;
    if (EVT_ToPromptBar(button, k)) {
        button = 0;
        k = '~';
    }
    if (k == 8 && ENTSEL_GetFlagCount(0)) {
        ENTLIST_Cut(0);
        k = '~';
    }
    if (KB_TypedKeyFn typed = KB_TypedKeyHook()) typed(&k);
    if (SmartCursor) SmartCursor->CheckCursorSnaps(&px, &py, button, k);
    if (x) *x = px;
    if (y) *y = py;
    if (key) *key = k;
    if (click) *click = button;
    if (window) *window = win;
}

// The cursor shown in a window: kind 1 a cursor of the set, 2 the default.
struct EVT_CursorState {
    unsigned char kind = 2;
    unsigned char cursor = 0;
    short window = -1;
};
inline EVT_CursorState EVT_cursor;
inline void EVT_SetCursor(unsigned char kind, unsigned char cursor, short window) {
    EVT_cursor = EVT_CursorState{kind, cursor, window};
}

// Whether the platform saw a double click: the window layer reports those itself here.
inline short EVT_DblClickVerify() {
    return 0;
}

// With -1 discards the waiting key presses; 0.
inline short EVT_CheckKey(short mode) {
    if (mode != -1) return 0;
    if (SysEventSource* source = SYS_EventSource())
        while (source->TakeKeyDown(nullptr)) {
        }
    return 0;
}

// Posts a button event so that the views repaint.
inline long EVT_buttonHits = 0;
inline void EVT_ButtonHit() {
    ++EVT_buttonHits;
}
