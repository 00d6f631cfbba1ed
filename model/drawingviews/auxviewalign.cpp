// Lining a derived view up with its source along the projection line, and the viewing position
// that a section or auxiliary view takes from its line in the source view.
#include "model/drafting/auxview.h"

#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "model/dimensions/ndim.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/views/view.h"

#include <cmath>

namespace {

// A vector of zero length comes back unchanged, which avoids a division by zero; the result is
// then not of unit length.
Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}
Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
// The model point under a point of the view's plane at depth 0.
Pt3D ModelOf(ViewClass const* v, double x, double y) {
    Pt3D p;
    v->ViewToMod(x, y, 0, &p.x, &p.y, &p.z);
    return p;
}
// The view's model origin in window pixels, through its own view.
Pt3D OriginInWindow(AuxViewClass* view) {
    double x = 0, y = 0;
    view->OwnView()->ModToWin(0.0, 0.0, 0.0, &x, &y);
    return Pt3D(x, y, 0);
}
Pt3D WindowToView(ViewClass const* v, Pt3D const& w) {
    Pt3D p;
    v->WinToView(w.x, w.y, &p.x, &p.y, &p.z);
    return p;
}

// The section-line label above the view (kind 95), or null.
EntData* LineLabel(AuxViewClass* view) {
    // Takes the first live dimension with points. The variable is cleared after each rejected
    // link, so a rejected entity cannot be seen again at the next number.
    EntData* e = nullptr;
    for (long n = 1; LINK_GetPLink(view->m_links, LINK_AUXVIEW_DIMENSION, n, &e); ++n) {
        if (e && !e->m_flags.deleted && e->m_flags.type == ENT_DIMEN && e->m_pts) return e;
        e = nullptr;
    }
    return nullptr;
}

} // namespace

// Slides the view's window so that its model origin lands on the line through the other view's
// origin, at right angles to the section line. The section line is points 2 and 3, after the two
// frame corners, hence the minimum of four. The settings change but not the own view's limits;
// AUXVIEW_UpdateWindowFrame derives those from the settings.
void AlignAuxView(AuxViewClass* view, AuxViewClass* other) {
    if (!view || !other || !view->OwnView() || !other->OwnView() || !view->m_pts ||
        view->NumDefPts < 4)
        return;
    const Pt3D o = OriginInWindow(other), v = OriginInWindow(view);
    const Pt3D line = (view->m_pts[3] - view->m_pts[2]) ^ other->OwnView()->viewNorm;
    double tx = 0, ty = 0;
    other->OwnView()->ModToWin(line.x, line.y, line.z, &tx, &ty);
    // The mapped direction relative to the mapped origin of the model.
    double ox = 0, oy = 0;
    other->OwnView()->ModToWin(0.0, 0.0, 0.0, &ox, &oy);
    const Pt3D dir(tx - ox, ty - oy, 0);
    // A section line of no length, or one along the viewing direction, gives no projection
    // direction, and the view stays where it is.
    if (dir.x * dir.x + dir.y * dir.y < 1e-18) return;
    Pt3D g;
    V3ProjPtToLine(v, o, o + dir, &g);
    ViewClass const* own = view->OwnView();
    // Both points go through the same own view, so their difference is the shift in view units.
    // Moving the window one way moves the contents the other: with a at 2 and b at 5, a window of
    // 0 to 10 becomes -3 to 7, and the contents appear 3 units further right.
    const Pt3D a = WindowToView(own, v), b = WindowToView(own, g);
    AuxViewData& d = view->Data();
    const double mx = b.x - a.x, my = b.y - a.y;
    d.winXMin -= mx, d.winXMax -= mx;
    d.winYMin -= my, d.winYMax -= my;
}

// Turns the up vector about the reversed eye direction by the angle between the parent view's
// vertical and the line. Just *up is changed.
void RotateAuxViewEye(AuxViewClass* parent, Pt3D* linePoints, Pt3D eyeDirection, Pt3D* up) {
    ViewClass* own = parent ? parent->OwnView() : nullptr;
    if (!own || !linePoints || !up) return;
    // A copy, because ModToView converts the points in place and the caller's line must stay in
    // model coordinates.
    Pt3D p[2] = {linePoints[0], linePoints[1]};
    own->ModToView(2, p, 0);
    Pt3D d = Unit(p[1] - p[0]);
    d.z = 0;
    const double angle = V3_3PtAngle(Pt3D(0, 1, 0), Pt3D(0, 0, 0), d, Pt3D(0, 0, 1));
    Matrix4 turn;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Times(eyeDirection, -1), angle, &turn);
    MAT_MultPts(1, up, turn);
}

// Derives the cutting plane and viewing position from segment number index of the section line.
// Output pointers may be null. When no line can be found it returns with the outputs untouched,
// and a view that has just its two corners is given a section line as a side effect.
void GetViewPosition(AuxViewClass* parent, AuxViewClass* view, Pt3D* normal, Pt3D* planePoint,
                     Pt3D* target, Pt3D* up, Pt3D* eye, int index) {
    ViewClass* own = parent ? parent->OwnView() : nullptr;
    if (!own || !view || !view->m_pts || index < 0) return;
    AuxViewData const& d = view->Data();
    // The parent view's axes in model space, taken from where its origin and unit points land.
    const Pt3D O = ModelOf(own, 0, 0);
    const Pt3D X = Unit(ModelOf(own, 1, 0) - O), Y = Unit(ModelOf(own, 0, 1) - O);
    const Pt3D N = Unit(X ^ Y);
    Pt3D start, next;
    bool flipped = false;
    // The label's line comes before the view's own points, and its toleranceType, when not 0,
    // reverses the viewing direction.
    if (EntData* label = LineLabel(view); label && label->NumDefPts > index + 1) {
        start = label->m_pts[index], next = label->m_pts[index + 1];
        flipped = static_cast<DimenClass*>(label)->Data().toleranceType != 0;
    } else if (view->NumDefPts > index + 3) {
        // Points 0 and 1 are the frame corners, so segment 1 runs from point 3 to point 4 and
        // needs at least five points.
        start = view->m_pts[index + 2], next = view->m_pts[index + 3];
    } else if (view->NumDefPts == 2) {
        start = next = view->m_pts[0];
    } else {
        return;
    }
    if (view->NumDefPts == 2) {
        // The line starts at the point found above and runs along the parent's Y for orientation 0
        // or X for orientation 1.
        Pt3D four[4] = {view->m_pts[0], view->m_pts[1], start, Pt3D(0, 0, 0)};
        if (d.sectionOrientation == 0)
            four[3] = start + Y;
        else if (d.sectionOrientation == 1)
            four[3] = start + X;
        view->AssignPts(four, 4);
    }
    if (view->NumDefPts <= index + 3) return;
    const Pt3D a = view->m_pts[index + 2], b = view->m_pts[index + 3];
    if (planePoint) *planePoint = start;
    // The normal lies in the parent's plane, square to the line. With a view normal of (0, 0, 1)
    // and a line along +Y it is (-1, 0, 0); for an unflipped section of orientation 0 the eye is
    // then put at 500 along +X, looking along that normal.
    Pt3D n = Unit(own->viewNorm ^ (b - a));
    const Pt3D origin(0, 0, 0);
    const unsigned char sub = view->m_flags.subtype;
    const auto set = [&](Pt3D const& e, Pt3D const& u) {
        if (eye) *eye = e;
        if (target) *target = origin;
        if (up) *up = u;
    };
    if (sub == kAuxViewSection && d.sectionOrientation == 1) {
        if (flipped) {
            set(Times(Y, -500), N);
        } else {
            n = Times(n, -1);
            set(Times(Y, 500), Times(N, -1));
        }
    } else if (sub == kAuxViewSection && d.sectionOrientation == 0) {
        if (flipped) {
            n = Times(n, -1);
            set(Times(X, -500), Y);
        } else {
            set(Times(X, 500), Y);
        }
    } else if (sub == kAuxViewAuxiliary ||
               ((sub == kAuxViewSection || sub == kAuxViewAlignedSection) &&
                d.sectionOrientation == 2)) {
        // The flip has to come before the eye and the rotation, since both are built from n.
        if (flipped) n = Times(n, -1);
        Pt3D u = Unit(b - a);
        Pt3D line[2] = {a, b};
        RotateAuxViewEye(parent, line, n, &u);
        set(Times(n, 300), u);
    }
    // Written for any subtype that gets this far, even one for which no branch set the eye, target
    // and up.
    if (normal) *normal = n;
}
