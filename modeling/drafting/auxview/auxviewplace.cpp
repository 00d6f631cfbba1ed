// Making a view the edited one, the locked placement directions and the frame geometry that
// moves a frame or resizes it by one of its handles.
#include "modeling/drafting/auxview/auxviewtools.h"

#include "modeling/base/globals/globals.h"
#include "modeling/display/activeview.h"
#include "modeling/display/view.h"

#include <cmath>

// Leaves the edited view first, then enters the given one, so at most one is recorded as active.
// Null only leaves; passing the view already active turns it off and on again.
void ChangeActivation(AuxViewClass* view) {
    if (globals && globals->m_activeAuxView) {
        globals->m_activeAuxView->Activate(0);
        globals->m_activeAuxView = nullptr;
        VIEW_SetActiveView(2);
    }
    if (!view) return;
    // The window frame is brought up to date before the view is activated.
    AUXVIEW_UpdateWindowFrame(view);
    view->Activate(1);
    VIEW_SetActiveView(1);
    if (globals) {
        globals->m_activeAuxView = view;
        globals->m_auxViewState = 1;
    }
}

// Constrains the window point in *x, *y to the direction through the start point; a zero direction
// leaves it free.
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
    // Projects the pointer onto the line. With direction (0.6, 0.8), start (100, 100) and pointer
    // (180, 100), t is 48, giving (128.8, 61.6), truncated to (128, 61).
    const double t = ((*x - startX) * dx + (*y - startY) * dy) / len2;
    *x = static_cast<short>(startX + t * dx);
    *y = static_cast<short>(startY + t * dy);
}

namespace {

// Needs a non-null curDrawView; the caller checks it.
Pt3D SheetPoint(double x, double y) {
    Pt3D p;
    curDrawView->WinToMod(x, y, &p.x, &p.y, &p.z);
    return p;
}

} // namespace

void MoveOrResize(AuxViewClass* view, short x0, short y0, short x1, short y1, short handle) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own || !curDrawView || !view->m_pts || view->NumDefPts < 2) return;
    const int dx = x1 - x0, dy = y1 - y0;
    // Handles 9 and 11 move vertically, 10 and 12 horizontally, 13 both ways. Adding one sheet
    // offset to both corners keeps the frame's size.
    if (handle >= 9 && handle <= 13) {
        const int mx = (handle == 9 || handle == 11) ? 0 : dx;
        const int my = (handle == 10 || handle == 12) ? 0 : dy;
        const Pt3D a = SheetPoint(x0, y0), b = SheetPoint(x0 + mx, y0 + my);
        const Pt3D d = b - a;
        view->m_pts[0] = view->m_pts[0] + d;
        view->m_pts[1] = view->m_pts[1] + d;
        return;
    }
    // Handles 1 to 4 are the corners clockwise from top left, 5 to 8 the top, right, bottom and
    // left edges. Window y grows downwards, so the top is SMinY.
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
    // The new edges are read through the own view, whose window limits still describe the old
    // frame. The top edge gives winYMax because view y runs upwards.
    AuxViewData& d = view->Data();
    double z = 0;
    own->WinToView(L, T, &d.winXMin, &d.winYMax, &z);
    own->WinToView(R, B, &d.winXMax, &d.winYMin, &z);
    const double s = view->Scale();
    // Scales the window about its centre: 0 to 10 at scale 2 becomes -5 to 15.
    if (s != 1.0) {
        const double cx = (d.winXMin + d.winXMax) / 2, cy = (d.winYMin + d.winYMax) / 2;
        const double w = (d.winXMax - d.winXMin) * s, h = (d.winYMax - d.winYMin) * s;
        d.winXMin = cx - w / 2, d.winXMax = cx + w / 2;
        d.winYMin = cy - h / 2, d.winYMax = cy + h / 2;
    }
}
