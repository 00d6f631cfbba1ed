/*
 * Keeps the cached edges of a window in step with the platform window of the same id. Drag and
 * Grow read the platform's rectangle back into the edges, while Resize pushes new edges out to the
 * platform, and Zoom works through Resize. All of them end in SetLimits, which also resets the
 * clip. Collapse and UnCollapse change the platform window alone and leave the edges at the full
 * size, so that the window can be opened again from them.
 */
#include "platform/windows/kvowindowclass.h"

#include "platform/windows/windowhooks.h"

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"

kvoWindowClass::kvoWindowClass(short k, short l, short t, short r, short b)
    : left(l), right(r), top(t), bottom(b), kind(k) {}

kvoWindowClass::~kvoWindowClass() = default;

void kvoWindowClass::CloseWindow() {
    if (kind != kWinDrawing) SYS_SetCurrentWindow(id, 4);
}

void kvoWindowClass::DoubleClick(short, short, short) {}

void kvoWindowClass::Drag() {
    if (kind == kWinDrawing) UpdateGlobalPtrs(1);
    // The locals start at the present edges, so an edge the query does not write keeps its value.
    short l = left, t = top, r = right, b = bottom;
    SYS_getwininfo(id, &l, &t, &r, &b, 0);
    SetLimits(l, t, r, b);
}

void kvoWindowClass::Grow() {
    short l = left, t = top, r = right, b = bottom;
    SYS_getwininfo(id, &l, &t, &r, &b, 0);
    SetLimits(l, t, r, b);
    Update();
}

void kvoWindowClass::Help(short, short) {
    SYS_ToolTip(0, 0, 0, nullptr);
}

void kvoWindowClass::Resize(short x1, short y1, short x2, short y2) {
    SYS_movewindow(id, x1, y1, 0);
    SYS_setwinsize(id, static_cast<short>(x2 - x1), static_cast<short>(y2 - y1));
    SetLimits(x1, y1, x2, y2);
    SYS_UpdateScroll(1, id, -1, -1);
    SYS_InvalidRect(id, 0, 0, -1, -1);
}

void kvoWindowClass::Update() {
    // An id of 0 or below, or one the platform no longer knows, has nothing to paint.
    if (id <= 0 || !SYS_WindowOfId(id)) return;
    G2D_SetBackGroundColor(id, background);
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(id, &width, &height);
    SYS_SetCurrentWindow(id, 0);
    G2D_rect(1, 0, 0, width, height, 0);
    // The widgets come after the background fill, which would cover them. The hook is null until
    // the status layer installs it.
    if (kind == kWinStatus && WINDOW_drawPopupsHook) WINDOW_drawPopupsHook();
}

void kvoWindowClass::UpdateGlobalPtrs(short activate) {
    if (!activate) return;
    if (const SysAppStateRefs* state = SYS_AppState())
        if (kind == kWinDrawing || kind == 5) *state->curWindow = id;
    SYS_SetCurrentWindow(id, 5);
}

void kvoWindowClass::Zoom() {
    if (kind != kWinDrawing) return;
    // State 2 means zoomed: the second call goes back to the saved edges.
    if (zoomState == 2) {
        zoomState = 1;
        Resize(savedLeft, savedTop, savedRight, savedBottom);
        return;
    }
    // Saved before Resize, whose SetLimits overwrites the edges.
    savedLeft = left;
    savedTop = top;
    savedRight = right;
    savedBottom = bottom;
    short l = 0, t = 0, r = 0, b = 0, ok = 0;
    SYS_GetScreenSize(l, t, r, b, ok, 2, 0);
    // Inside the screen area with the frame (13 above, 6 and 7 at the sides, 7 below).
    Resize(static_cast<short>(l + 6), static_cast<short>(t + 3 + 13), static_cast<short>(r - 7),
           static_cast<short>(b - 3 - 7));
    zoomState = 2;
}

void kvoWindowClass::SetLimits(short l, short t, short r, short b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    SYS_2DWinClip(id, -1, -1, -1, -1);
}

void kvoWindowClass::Collapse() {
    if (collapsed || !HasCollapseDirection()) return;
    collapsed = 1;
    const short L = left, T = top, R = right, B = bottom;
    const bool across = kind == 3 || kind == 6 || kind == 9;
    short width = static_cast<short>(R - L);
    // Kinds 3, 6 and 9 keep a strip 12 wide. Collapsed to the right, one reaching from 100 to 300
    // becomes 12 wide and moves to 300 - 12 = 288.
    if (collapseLeft || collapseRight) {
        width = across ? 12 : 0;
    }
    short height = static_cast<short>(B - T);
    short newTop = T;
    if (collapseTop) {
        height = kind == 2 ? 12 : 0;
    } else if (collapseBottom) {
        newTop = kind == 2 ? static_cast<short>(B - 12) : B;
        height = kind == 2 ? 12 : 0;
    }
    SYS_setwinsize(id, width, height);
    if (collapseRight || collapseBottom) {
        const short mx = collapseRight ? static_cast<short>(R - 12) : L;
        const short my = collapseBottom ? static_cast<short>(newTop - 12) : T;
        SYS_movewindow(id, mx, my, 0);
    }
    SYS_SetCurrentWindow(id, 0);
    SYS_InvalidRect(id, 0, 0, -1, -1);
}

void kvoWindowClass::UnCollapse() {
    if (!collapsed) return;
    // Collapsing to the left or top never moved the origin, so these directions need a new size
    // alone.
    if (collapseRight || collapseBottom) SYS_movewindow(id, left, top, 0);
    SYS_setwinsize(id, static_cast<short>(right - left), static_cast<short>(bottom - top));
    SYS_SetCurrentWindow(id, 0);
    SYS_InvalidRect(id, 0, 0, -1, -1);
    collapsed = 0;
}
