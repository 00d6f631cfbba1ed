// Making a view the edited one, asking for the view a new one is derived from, placing a new
// frame along a locked direction and the frame geometry that moves a frame or resizes it by one
// of its handles.
#include "interaction/drawingviews/auxviewtools.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "model/globals/globals.h"
#include "model/views/activeview.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_eventsource.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <string>

// With null it only leaves the current view and returns to the sheet. The old view is deactivated
// before the new one is entered, so at most one is being edited.
void ChangeActivation(AuxViewClass* view) {
    if (globals && globals->m_activeAuxView) {
        globals->m_activeAuxView->Activate(0);
        globals->m_activeAuxView = nullptr;
        VIEW_SetActiveView(2);
    }
    if (!view) return;
    AUXVIEW_UpdateWindowFrame(view);
    view->Activate(1);
    VIEW_SetActiveView(1);
    if (globals) {
        globals->m_activeAuxView = view;
        // Without this state AUXVIEW_ActivateView would drop the edited view at its next call.
        globals->m_auxViewState = 1;
    }
}

// A zero direction leaves the point alone. The two codes hold one coordinate at its previous
// value, and any other direction projects the point onto the line through the start.
void LockPt(Pt3D& direction, short startX, short startY, short prevX, short prevY, short* x,
            short* y) {
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) return;
    // Exactly (1,0,0) and (0,1,0) are codes: no horizontal, no vertical motion.
    if (direction.x == 1.0) {
        *x = prevX;
        return;
    }
    if (direction.y == 1.0) {
        *y = prevY;
        return;
    }
    // The window direction has y downwards.
    const double dx = direction.x, dy = -direction.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 < 1e-24) return;
    // With direction (0.5, 0.5), start (100, 100) and mouse (140, 100), dx is 0.5, dy is -0.5 and
    // len2 is 0.5, so t is 40 and the point becomes (120, 80).
    const double t = ((*x - startX) * dx + (*y - startY) * dy) / len2;
    *x = static_cast<short>(startX + t * dx);
    *y = static_cast<short>(startY + t * dy);
}

namespace {

Pt3D SheetPoint(double x, double y) {
    Pt3D p;
    curDrawView->WinToMod(x, y, &p.x, &p.y, &p.z);
    return p;
}

} // namespace

// The displacement is added to the present frame, so a drag must pass the step since the last
// call, not the whole way from the press, and call AUXVIEW_UpdateWindowFrame after each step.
void MoveOrResize(AuxViewClass* view, short x0, short y0, short x1, short y1, short handle) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own || !curDrawView || !view->m_pts || view->NumDefPts < 2) return;
    const int dx = x1 - x0, dy = y1 - y0;
    if (handle >= 9 && handle <= 13) {
        // Handles 9 and 11 move only vertically, 10 and 12 only horizontally, and 13 both ways.
        // Both corner points get the same sheet vector, so the size stays.
        const int mx = (handle == 9 || handle == 11) ? 0 : dx;
        const int my = (handle == 10 || handle == 12) ? 0 : dy;
        const Pt3D a = SheetPoint(x0, y0), b = SheetPoint(x0 + mx, y0 + my);
        const Pt3D d = b - a;
        view->m_pts[0] = view->m_pts[0] + d;
        view->m_pts[1] = view->m_pts[1] + d;
        return;
    }
    int L = own->SMinX, R = own->SMaxX, T = own->SMinY, B = own->SMaxY;
    switch (handle) {
    case 1:
        L += dx, T += dy;
        break;
    case 2:
        R += dx, T += dy;
        break;
    case 3:
        R += dx, B += dy;
        break;
    case 4:
        L += dx, B += dy;
        break;
    case 5:
        T += dy;
        break;
    case 6:
        R += dx;
        break;
    case 7:
        B += dy;
        break;
    case 8:
        L += dx;
        break;
    default:
        return;
    }
    const Pt3D p0 = SheetPoint(L, T), p1 = SheetPoint(R, B);
    view->m_pts[0].x = p0.x, view->m_pts[0].y = p0.y;
    view->m_pts[1].x = p1.x, view->m_pts[1].y = p1.y;
    AuxViewData& d = view->Data();
    double z = 0;
    // Window y runs downwards, so the top edge T gives winYMax and the bottom edge B gives
    // winYMin.
    own->WinToView(L, T, &d.winXMin, &d.winYMax, &z);
    own->WinToView(R, B, &d.winXMax, &d.winYMin, &z);
    const double s = view->Scale();
    if (s != 1.0) {
        // The scale is applied about the middle: limits 0 to 10 with a scale of 2 have centre 5
        // and width 20, giving -5 to 15.
        const double cx = (d.winXMin + d.winXMax) / 2, cy = (d.winYMin + d.winYMax) / 2;
        const double w = (d.winXMax - d.winXMin) * s, h = (d.winYMax - d.winYMin) * s;
        d.winXMin = cx - w / 2, d.winXMax = cx + w / 2;
        d.winYMin = cy - h / 2, d.winYMax = cy + h / 2;
    }
}

namespace {

constexpr unsigned kStrPlace = 3417, kStrWrongView = 4566, kStrWrongViewTitle = 4567;

// A script of injected events that ran dry: no device ever does.
bool ScriptDry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

void WaitButtonUp() {
    short x = 0, y = 0, button = 1, window = 0;
    while (button && !NewOption)
        EVT_GetMouse(&x, &y, nullptr, &button, 0, &window);
}

bool Accepts(long kind, unsigned char subtype) {
    switch (kind) {
    case 2:
        return subtype == kAuxViewModelToSheet;
    case 4:
        return subtype == kAuxViewModelToSheet || subtype == kAuxViewAuxiliary;
    default:
        return true;
    }
}

} // namespace

// Serves both a drag, which ends at the release, and a placement with the button up, which ends at
// the next press. The result tells whether the frame moved at all.
bool AUXVIEW_FollowMouse(AuxViewClass* view, short x0, short y0, short handle, Pt3D direction,
                         bool whileDown) {
    const short drawWindow = globals ? globals->m_curWindow : 0;
    short px = x0, py = y0, button = whileDown ? 1 : 0;
    bool moved = false;
    while ((button != 0) == whileDown && !NewOption) {
        short x = px, y = py, window = 0;
        EVT_GetMouse(&x, &y, nullptr, &button, 0, &window);
        // The press that drops a placed frame is not applied.
        if (NewOption || (!whileDown && button)) break;
        if (window != drawWindow || (x == px && y == py)) {
            // No further event can come from an exhausted script, so waiting for one would never
            // end.
            if (ScriptDry()) break;
            continue;
        }
        LockPt(direction, x0, y0, px, py, &x, &y);
        // The outline is XOR drawn, so the old one must be erased before the frame changes; the
        // last one is erased after the loop.
        if (moved) AUXVIEW_DrawFrame(view, 2, 0, 0);
        MoveOrResize(view, px, py, x, y, handle);
        AUXVIEW_UpdateWindowFrame(view);
        AUXVIEW_DrawFrame(view, 2, 0, 0);
        moved = true;
        px = x, py = y;
    }
    if (moved) AUXVIEW_DrawFrame(view, 2, 0, 0);
    return moved;
}

AuxViewClass* AUXView_PickAV(const char* prompt, long kind) {
    AuxViewClass* edited = globals ? globals->m_activeAuxView : nullptr;
    if (edited && edited->m_flags.deleted) {
        globals->m_activeAuxView = edited = nullptr;
    } else if (edited) {
        const bool modelToSheet = edited->m_flags.subtype == kAuxViewModelToSheet;
        // Kind 1 takes any edited view without asking, kinds 2 and 4 only a model-to-sheet one.
        // Otherwise these two leave the edited view first, so that the user has to click one.
        if (kind == 1 || ((kind == 2 || kind == 4) && modelToSheet)) return edited;
        if (kind == 2 || kind == 4) ChangeActivation(nullptr);
    }
    // The prompt in force comes back when the pick ends.
    const std::string saved = promptState.text;
    PROMPT_Message(4, 0, prompt);
    // The press that started the command must be released first, or it would count as the pick.
    WaitButtonUp();
    for (;;) {
        if (NewOption) {
            PROMPT_Message(5, 0, saved.c_str());
            return nullptr;
        }
        short x = 0, y = 0, button = 0, window = 0;
        EVT_GetMouse(&x, &y, nullptr, &button, 1, &window);
        if (NewOption) continue;
        if (!button) {
            // Raising NewOption sends the loop through its normal cancel path, which restores the
            // prompt.
            if (ScriptDry()) NewOption = 1;
            continue;
        }
        AUXVIEW_Activate(x, y, window, 1);
        AuxViewClass* v = globals ? globals->m_activeAuxView : nullptr;
        if (!v) continue;
        if (!Accepts(kind, v->m_flags.subtype)) {
            SYS_AlertDialog(1, SS_Text(kStrWrongView).c_str(), SS_Text(kStrWrongViewTitle).c_str());
            continue;
        }
        if (v->m_flags.deleted || !AUXVIEW_IsLiveView(v)) {
            globals->m_activeAuxView = nullptr;
            continue;
        }
        PROMPT_Message(5, 0, saved.c_str());
        return v;
    }
}

// The frame first jumps so that its centre meets the mouse, as far as the direction allows, then
// follows until a press. If the button is already down after the jump, the frame stays there.
void PositionWindow(AuxViewClass* view, Pt3D direction) {
    if (!view || !curDrawView || !view->m_pts || view->NumDefPts < 2) return;
    WaitButtonUp();
    PROMPT_Message(1, 0, SS_Text(kStrPlace).c_str());
    short x0 = 0, y0 = 0, button = 0, window = 0;
    EVT_GetMouse(&x0, &y0, nullptr, &button, 0, &window);
    short ax = 0, ay = 0, bx = 0, by = 0;
    curDrawView->ModToWin(view->m_pts[0], &ax, &ay);
    curDrawView->ModToWin(view->m_pts[1], &bx, &by);
    short cx = short((ax + bx) / 2), cy = short((ay + by) / 2);
    // The lock is applied to the centre, with the mouse as start and previous point, so the jump
    // obeys the direction too. For (1,0,0) cx becomes x0, the horizontal step is 0 and the frame
    // moves only vertically.
    LockPt(direction, x0, y0, x0, y0, &cx, &cy);
    MoveOrResize(view, cx, cy, x0, y0, 13);
    AUXVIEW_UpdateWindowFrame(view);
    if (button) {
        WaitButtonUp();
        return;
    }
    const bool moved = AUXVIEW_FollowMouse(view, x0, y0, 13, direction, false);
    if (moved) {
        view->RegenPosition();
        view->DrawAllWindows(kDrawNormal);
        curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    }
    // The press that dropped the frame is waited out, so that it does not act as a click on what
    // was just placed.
    WaitButtonUp();
}
