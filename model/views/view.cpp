// The view's data, its mappings between model, view and window coordinates and its orientation.
#include "model/views/view.h"

#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/viewframes/coordinateframe.h"
#include "foundation/viewframes/orient.h"
#include "model/globals/globals.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_pictfile.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ViewClass* curview = nullptr;
ViewClass* curDrawView = nullptr;
double ratio = 2.0;

namespace {

// Callbacks supplied by the program. They can be empty, so test each one before calling it.
ViewServices gServices;

bool Printing() {
    return globals && globals->m_printing;
}

// The 16-bit range of a pixel, truncating towards zero.
short ToShort(double v) {
    // NaN is the one value unequal to itself; converting it to short would be undefined. The
    // limits below stay 32 inside the range of a short and catch infinities too.
    if (!(v == v)) return 0;
    if (v > 32735) return 32735;
    if (v < -32736) return -32736;
    return static_cast<short>(v);
}

// Applied by the short ViewToWin but not by ModToWin, so far outside the window the two can give
// different pixels for one point.
short ClampDrawn(short v) {
    const short lim = Printing() ? 32700 : 16000;
    return std::clamp<short>(v, static_cast<short>(-lim), lim);
}

// The pixel at t (the distance plus half a pixel) from the window's left edge, or up from its
// bottom edge: the sum taken first and truncated after (the view's bottom y lands on SMaxY - 1).
short Place(short edge, bool minus, double t) {
    // With SMaxY 300, a y at viewMin.y gives 300 - 0.5 = 299.5, pixel 299; one 10 pixels higher
    // gives 289.5, pixel 289.
    return ToShort(minus ? edge - t : edge + t);
}

// A zero vector stays zero instead of being divided by its length.
Pt3D Unit(Pt3D v) {
    const double l = v.length();
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : Pt3D(0, 0, 0);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// View id to orientation of the standard views.
struct OrientEntry {
    int id;
    Orient::ViewEnum orient;
};
// Ids are unique, while two of them may share an orientation. An id without an entry makes
// MakeView return 0.
constexpr OrientEntry kOrientations[] = {
    {1, Orient::Right},
    {2, Orient::Front},
    {3, Orient::Top},
    {4, Orient::Left},
    {5, Orient::Back},
    {6, Orient::Bottom},
    {7, Orient::TopFrontRight},
    {31, Orient::TopFrontRight},
    {8, Orient::Oblique},
    {39, Orient::Oblique},
    {30, Orient::TopBackRight},
    {32, Orient::BottomBackRight},
    {33, Orient::BottomFrontRight},
    {34, Orient::TopBackLeft},
    {35, Orient::TopFrontLeft},
    {36, Orient::BottomBackLeft},
    {37, Orient::BottomFrontLeft},
};

} // namespace

void VIEW_SetServices(ViewServices const& services) {
    // The callbacks below capture nothing: they look up gServices and curDrawView when called, so
    // a later change of either takes effect without installing them again.
    gServices = services;
    // The platform records the current drawing's picture through its view.
    SYS_drawingSource.frame = [](short mode, short* x0, short* y0, short* x1, short* y1) {
        ViewClass* view = curDrawView;
        if (!view || !gServices.extents) return false;
        Pt3D lo, hi;
        gServices.extents(mode, &lo, &hi);
        // An inverted box means that there is nothing to frame.
        if (lo.x > hi.x || lo.y > hi.y) return false;
        // Window y runs downwards, so with a positive yScale the low corner gets the larger row:
        // y0 is the bottom and y1 the top.
        view->ViewToWin(lo.x, lo.y, lo.z, x0, y0);
        view->ViewToWin(hi.x, hi.y, hi.z, x1, y1);
        return true;
    };
    SYS_drawingSource.deselect = [] {
        if (gServices.deselectShown) gServices.deselectShown();
    };
    SYS_drawingSource.repaint = [] {
        if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 0, nullptr);
    };
}

ViewServices const& VIEW_Services() {
    return gServices;
}

ViewClass::ViewClass() {
    if (SS) {
        if (const char* s = SS->Str(563)) {
            SetName(s);
            // SetName has copied the text, so the string is no longer needed.
            SS->Release(563);
        }
    }
}

void ViewClass::SetName(const char* text) {
    // Clearing first leaves no remains of a longer name and supplies the terminator that strncpy
    // omits when it cuts. The text must not point into name itself; null just empties it.
    std::memset(name, 0, sizeof name);
    if (text) std::strncpy(name, text, VIEW_NAME_SIZE - 1);
}

unsigned char ViewClass::IsSubType(unsigned char s) const {
    // 255 asks for the subtype itself. Otherwise the answer is s on a match and 0 if not, so a
    // match on 0 also reads as 0.
    if (s == 255) return subType_;
    return subType_ == s ? s : 0;
}

ViewClass* ViewClass::Perspective(short on) {
    // The sign of eyeDistance holds the projection, positive for perspective, and its size the
    // focal length. Flipping only the sign keeps the length while switching to and fro.
    if (on ? eyeDistance < 0 : eyeDistance > 0) eyeDistance = -eyeDistance;
    return this;
}

double ViewClass::FocalLength() {
    // Zero has no sign to switch and would be a divisor in ViewPerpXform; it becomes a parallel
    // view of length 100.
    if (eyeDistance == 0) eyeDistance = -100;
    return std::fabs(eyeDistance);
}

ViewClass* ViewClass::FocalLength(double f) {
    // Only the size of f counts; the sign follows the present projection, so setting a length
    // never switches it.
    if (Perspective()) {
        eyeDistance = f < 0 ? -f : f;
    } else {
        eyeDistance = f >= 0 ? -f : f;
    }
    return this;
}

void ViewClass::ModToView(long n, Pt3D* pts, unsigned char) const {
    if (!pts || n <= 0) return;
    Mat_MultPtsW(n, pts, viewMatrix);
    if (eyeDistance <= 0) return;
    const double d = eyeDistance;
    // Perspective scales about the middle of the view limits, so panning changes the result even
    // with the same matrix.
    const double cx = (viewMin.x + viewMax.x) / 2, cy = (viewMin.y + viewMax.y) / 2;
    for (long i = 0; i < n; ++i) {
        Pt3D& p = pts[i];
        const double zd = p.z - d;
        // The eye is at z = d, and points level with it or behind it keep their parallel
        // coordinates. With d 100 and the centre at 0, x 10 at z 50 becomes -1000 / -50 = 20; at z
        // 0 it stays 10.
        if (zd < -0.001) {
            p.x = (cx * p.z - d * p.x) / zd;
            p.y = (cy * p.z - d * p.y) / zd;
        }
    }
}

void ViewClass::ViewToMod(double x, double y, double z, double* mx, double* my, double* mz) const {
    Pt3D p(x, y, z);
    // Undoes the matrix only. Perspective is undone by ViewPerpXform, which WinToMod calls.
    MAT_MultPts(1, &p, viewMatrixInverse);
    if (mx) *mx = p.x;
    if (my) *my = p.y;
    if (mz) *mz = p.z;
}

void ViewClass::ViewToWin(double x, double y, double, short* wx, short* wy) const {
    if (wx) *wx = ClampDrawn(Place(SMinX, false, (x - viewMin.x) * xScale + 0.5));
    if (wy) *wy = ClampDrawn(Place(SMaxY, true, (y - viewMin.y) * yScale + 0.5));
}

void ViewClass::ViewToWin(double x, double y, double, double* wx, double* wy) const {
    // No half pixel, rounding or clamping here, so the double WinToView inverts this while the
    // scales are nonzero.
    if (wx) *wx = SMinX + (x - viewMin.x) * xScale;
    if (wy) *wy = SMaxY - (y - viewMin.y) * yScale;
}

void ViewClass::WinToView(double wx, double wy, double* x, double* y, double* z) const {
    // A scale of zero counts as 1, which avoids dividing by zero in a view that has no scale yet.
    const double sx = xScale != 0 ? xScale : 1.0, sy = yScale != 0 ? yScale : 1.0;
    if (x) *x = (wx - SMinX) / sx + viewMin.x;
    if (y) *y = (SMaxY - wy) / sy + viewMin.y;
    // A pixel has no depth; 0 is the plane through refPt, which MakeView moves to the origin.
    if (z) *z = 0;
}

void ViewClass::WinToView(short wx, short wy, double* x, double* y, double* z) const {
    WinToView(static_cast<double>(wx), static_cast<double>(wy), x, y, z);
}

void ViewClass::ModToWin(Pt3D p, short* wx, short* wy) const {
    ModToView(1, &p, 0);
    if (wx) *wx = Place(SMinX, false, (p.x - viewMin.x) * xScale + 0.5);
    if (wy) *wy = Place(SMaxY, true, (p.y - viewMin.y) * yScale + 0.5);
}

void ViewClass::ModToWin(double x, double y, double z, short* wx, short* wy) const {
    ModToWin(Pt3D(x, y, z), wx, wy);
}

void ViewClass::ModToWin(double x, double y, double z, double* wx, double* wy) const {
    Pt3D p(x, y, z);
    ModToView(1, &p, 0);
    ViewToWin(p.x, p.y, p.z, wx, wy);
}

void ViewClass::WinToMod(double wx, double wy, double* mx, double* my, double* mz) const {
    Pt3D v;
    WinToView(wx, wy, &v.x, &v.y, &v.z);
    Pt3D m;
    if (Perspective()) {
        // The cast is needed because FocalLength() can replace a zero distance and so is not
        // const.
        m = ViewPerpXform(const_cast<ViewClass*>(this), v);
    } else {
        m = v;
        MAT_MultPts(1, &m, viewMatrixInverse);
    }
    if (mx) *mx = m.x;
    if (my) *my = m.y;
    if (mz) *mz = m.z;
}

void ViewClass::WinToMod(short wx, short wy, double* mx, double* my, double* mz) const {
    WinToMod(static_cast<double>(wx), static_cast<double>(wy), mx, my, mz);
}

Pt3D ViewPerpXform(ViewClass* view, Pt3D& p) {
    if (!view) return p;
    const double d = view->FocalLength();
    const double cx = (view->viewMin.x + view->viewMax.x) / 2;
    const double cy = (view->viewMin.y + view->viewMax.y) / 2;
    // The inverse of the perspective step in ModToView: with d 100 and the centre at 0, x 20 at z
    // 50 gives -20 * -50 / 100 = 10. At z 0 the point is unchanged.
    Pt3D q((cx * p.z - p.x * (p.z - d)) / d, (cy * p.z - p.y * (p.z - d)) / d, p.z);
    MAT_MultPts(1, &q, view->viewMatrixInverse);
    return q;
}

double ViewClass::GetScale() const {
    const double w = SMaxX - SMinX;
    if (w < 1e-6) return 0;
    const float dpi = static_cast<float>(gServices.screenDpi ? gServices.screenDpi() : 72.0);
    const double span = viewMax.x - viewMin.x;
    if (span == 0 || dpi == 0) return 0;
    // A percentage: 720 pixels at 72 dpi showing 10 units give 100 * 720 / (72 * 10) = 100. A
    // window or view without width has answered 0 above.
    return 100.0 * w / (dpi * span);
}

double ViewClass::ZoomFieldOfView(short smaller) {
    // The angle is twice that of half the view's size over this distance. A parallel view has no
    // true eye angle, so the distance from eyePt to refPt stands in.
    const double b = Perspective() ? FocalLength() : (eyePt - refPt).length();
    if (b == 0) return 0;
    const double ax = 2 * MATHU_atan((viewMax.x - viewMin.x) / 2 / b);
    const double ay = 2 * MATHU_atan((viewMax.y - viewMin.y) / 2 / b);
    return smaller ? std::min(ax, ay) : ay;
}

void ViewClass::SetViewMatrix(Matrix4 const& m) {
    viewMatrix = m;
    // Matrix and inverse must change together, or picking from the window would use the previous
    // view. A matrix that can't be inverted gets a default one as its inverse.
    if (!MAT_InverseMatrix(m, &viewMatrixInverse)) viewMatrixInverse = Matrix4();
}

void ViewClass::MakeView(Pt3D const& eye, Pt3D const& ref, Pt3D const& up) {
    // eye and ref must differ, as their difference is the viewing direction.
    const Pt3D f = Unit(ref - eye);
    Pt3D u = Unit(up);
    // Either sense of an up along the viewing direction leaves no up across it.
    if (std::fabs(Dot(f, u)) > 0.99) {
        // X replaces the up vector, unless the view looks along X as well; then Y does.
        u = Pt3D(1, 0, 0);
        if (std::fabs(Dot(f, u)) > 0.99) u = Pt3D(0, 1, 0);
    }
    // Removing the part of up along f makes the three axes perpendicular, as the rotation below
    // requires.
    const double fu = Dot(f, u);
    u = Unit(Pt3D(u.x - fu * f.x, u.y - fu * f.y, u.z - fu * f.z));
    const Pt3D right = Cross(f, u);
    // The distance is rounded to float, so eyePt can differ slightly from the eye passed in.
    const float dist = static_cast<float>((ref - eye).length());
    refPt = ref;
    eyePt = Pt3D(ref.x - f.x * dist, ref.y - f.y * dist, ref.z - f.z * dist);
    upPt = u;
    viewNorm = f;
    // Columns right, up, back: p x R gives the view coordinates of p.
    Matrix4 r;
    const Pt3D back(-f.x, -f.y, -f.z);
    const Pt3D cols[3] = {right, u, back};
    for (int c = 0; c < 3; ++c) {
        r(0, c) = cols[c].x;
        r(1, c) = cols[c].y;
        r(2, c) = cols[c].z;
    }
    // The translation comes first, so refPt lands on the origin and z grows towards the eye. For
    // eye (0, -10, 0), ref at the origin and up +Z, the model point (2, 3, 4) becomes (2, 4, -3).
    Matrix4 t;
    t.translate(-ref.x, -ref.y, -ref.z);
    SetViewMatrix(t * r);
}

short ViewClass::MakeView(int viewId, short aero) {
    const OrientEntry* entry = nullptr;
    for (const OrientEntry& e : kOrientations)
        if (e.id == viewId) entry = &e;
    // Nothing has been changed yet, so an unknown id leaves the view as it was.
    if (!entry) return 0;
    CoordinateFrame frame;
    if (aero)
        Orient::SetViewAero(frame, entry->orient);
    else
        Orient::SetView(frame, entry->orient);
    const Vec3<double> look = frame.GetLookVector();
    const Vec3<double> up = frame.orientation.GetCol(1);
    // refPt moves to the model's origin, with the eye one look vector in front of it.
    MakeView(Pt3D(-look.x, -look.y, -look.z), Pt3D(0, 0, 0), Pt3D(up.x, up.y, up.z));
    return 1;
}

void ViewClass::SetWinLimits(short left, short top, short right, short bottom) {
    SMinX = left;
    SMinY = top;
    SMaxX = right;
    SMaxY = bottom;
}

namespace {

// What the extents service answered inside the open move scopes, by mode (2 and 4).
struct MovedExtents {
    ViewClass const* view = nullptr;
    Matrix4 matrix;
    Pt3D lo, hi;
    bool known = false;
};
// What the pixels of the window extents follow from: where the view looks and how it maps.
struct ViewState {
    ViewClass const* view = nullptr;
    Matrix4 matrix;
    Pt3D viewMin, viewMax;
    short window[4] = {};
    double eyeDistance = 0;

    static ViewState Of(ViewClass const* v) {
        ViewState st;
        st.view = v;
        st.matrix = v->ViewMatrix();
        st.viewMin = v->viewMin;
        st.viewMax = v->viewMax;
        st.window[0] = v->SMinX;
        st.window[1] = v->SMinY;
        st.window[2] = v->SMaxX;
        st.window[3] = v->SMaxY;
        st.eyeDistance = v->eyeDistance;
        return st;
    }
    bool operator==(ViewState const& o) const {
        // Limits are compared bit for bit, so the smallest shift counts as a move. 0 and -0 also
        // differ, which only costs an extra mark.
        return view == o.view && MAT_Same(matrix, o.matrix) &&
               std::memcmp(&viewMin, &o.viewMin, sizeof viewMin) == 0 &&
               std::memcmp(&viewMax, &o.viewMax, sizeof viewMax) == 0 &&
               std::memcmp(window, o.window, sizeof window) == 0 && eyeDistance == o.eyeDistance;
    }
};

struct MoveMemo {
    // The number of open ViewMoveScopes. Everything else here holds only while it is above zero.
    int depth = 0;
    MovedExtents modes[2];
    // The drawing view whose window extents the extents service left up to date, as it was.
    bool fresh = false;
    ViewState freshFor;
};

bool Stale() {
    return globals && globals->m_extentsStale;
}

// Asks the extents service, which brings stale window extents up to date for the drawing view:
// only a refresh seen to happen is taken as one.
void AskService(MoveMemo& m, short mode, Pt3D* lo, Pt3D* hi) {
    // Read before the call, because the service may clear the flag.
    const bool wasStale = Stale();
    gServices.extents(mode, lo, hi);
    if (m.depth == 0 || !curDrawView || !globals) return;
    // Stale before and not after is a refresh, recorded with the view's state. Stale after cancels
    // the record; not stale at either time leaves it standing.
    if (wasStale && !Stale()) {
        m.fresh = true;
        m.freshFor = ViewState::Of(curDrawView);
    } else if (Stale()) {
        m.fresh = false;
    }
}

MoveMemo& Moves() {
    static MoveMemo m;
    return m;
}

} // namespace

ViewMoveScope::ViewMoveScope() {
    ++Moves().depth;
}

ViewMoveScope::~ViewMoveScope() {
    MoveMemo& m = Moves();
    if (--m.depth > 0) return;
    // Scopes may nest, and only the outermost one forgets. The drawing can change between moves,
    // so no answer may outlive it; for the same reason, don't edit the drawing inside a scope.
    m = MoveMemo{};
}

bool VIEW_MoveMarkNeeded() {
    MoveMemo const& m = Moves();
    // False only inside a scope, after a refresh was seen, with nothing stale since and the
    // drawing view exactly where it was then.
    return m.depth == 0 || !m.fresh || !curDrawView || Stale() ||
           !(ViewState::Of(curDrawView) == m.freshFor);
}

void VIEW_DrawingExtents(short mode, Pt3D* lo, Pt3D* hi) {
    if (!gServices.extents) return;
    MoveMemo& m = Moves();
    ViewClass const* v = curview;
    // Answers are kept for parallel views only: in perspective they also depend on the limits and
    // the eye distance, which the matrix comparison below would miss.
    if (m.depth == 0 || (mode != 2 && mode != 4) || !v || v->Perspective()) {
        AskService(m, mode, lo, hi);
        return;
    }
    MovedExtents& x = m.modes[mode == 2 ? 0 : 1];
    // The view limits are not compared, so panning and zooming with the same matrix reuse the
    // answer and skip the service.
    if (x.known && x.view == v && MAT_Same(x.matrix, v->ViewMatrix())) {
        *lo = x.lo;
        *hi = x.hi;
        return;
    }
    // The answer grows what it is given: every caller starts from the empty box.
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    AskService(m, mode, lo, hi);
    x = MovedExtents{v, v->ViewMatrix(), *lo, *hi, true};
}

void VIEW_GetEyePtAndLimits(ViewClass* v, Pt3D& eye, Pt3D& target, double& nearD, double& farD,
                            double, short perspective) {
    if (!v) return;
    // Depths below are measured along the view from refPt, positive towards the eye, so a depth z
    // lies at dist - z from the eye.
    const double dist = (v->eyePt - v->refPt).length();
    eye = v->eyePt;
    target = v->refPt;
    nearD = 0.001;
    farD = dist;
    if (!globals) return;
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    VIEW_DrawingExtents(2, &lo, &hi);
    // The grid and the axes are drawn too: the depth range keeps them.
    if (gServices.decorationsExtents) gServices.decorationsExtents(v, &lo, &hi);
    double zmin = lo.z, zmax = hi.z;
    // Still inverted means an empty drawing; it gets a thin slab around refPt.
    if (zmin > zmax) zmin = zmax = 0;
    const double dz = std::fabs(zmax - zmin);
    // For depths -20 to 20 the margins are 40 * 0.25 = 10 on both sides, giving -30 to 30; at a
    // distance of 100 a parallel view gets near 70 and far 130. Boxes thinner than 1 use fixed
    // margins instead.
    const double grow = dz < 1 ? 10 : dz, back = dz < 1 ? 2.5 : 0.25 * dz;
    zmax += grow * (RenderOptions.eyeClip ? 0.1 : 0.25);
    zmin -= back;
    const Pt3D dir = Unit(v->refPt - v->eyePt);
    if (perspective) {
        const double d = v->FocalLength();
        // The perspective eye sits at the focal length from refPt, which need not be where eyePt
        // is.
        eye = v->refPt - Pt3D(dir.x * d, dir.y * d, dir.z * d);
        nearD = d - zmax;
        farD = d - zmin;
        if (RenderOptions.eyeClip) {
            // Clipping at the eye keeps the near plane from coming in front of eyePt. If the whole
            // box lies nearer than that, a depth of 1 keeps the range from being empty.
            if (zmax > dist) nearD = d - dist;
            if (zmin > dist) farD = nearD + 1;
        }
    } else {
        nearD = dist - zmax;
        farD = dist - zmin;
    }
    if (nearD > 1e-7 && farD > 0) return;
    if (RenderOptions.eyeClip || perspective) {
        // Here the eye has to stay put, so the planes are forced in front of it, with far beyond
        // near.
        if (nearD <= 0.001) nearD = 0.01;
        if (farD <= 0.001) farD = nearD + 1;
        return;
    }
    // Parallel without eye clipping: the eye moves back in front of the whole box.
    const double m = std::fabs(zmax) * 1.05;
    eye = v->refPt - Pt3D(dir.x * m, dir.y * m, dir.z * m);
    nearD = 0.01;
    farD = m - zmin;
}

void VIEW_InstallWheelHook() {
    // A middle-button drag: the drawing follows the pointer, as the pan tool's drag moves it.
    SYS_viewPanHook = [](int dx, int dy) {
        ViewClass* v = curDrawView;
        if (!v) return false;
        ViewMoveScope moving;
        double ax, ay, bx, by, z;
        // Two pixels are mapped and subtracted, which cancels the window's origin. At scale 2, dx
        // 10 gives mx -5: the limits go left by 5 and the drawing goes right by 10 pixels.
        v->WinToView(0.0, 0.0, &ax, &ay, &z);
        v->WinToView(double(dx), double(dy), &bx, &by, &z);
        const double mx = ax - bx, my = ay - by;
        v->SetViewLimits(v->viewMin.x + mx, v->viewMin.y + my, v->fitMinZ, v->viewMax.x + mx,
                         v->viewMax.y + my, v->fitMaxZ, 0);
        v->Change(1);
        return true;
    };
    SYS_viewWheelHook = [](short action, int notches) {
        if (!curDrawView) return false;
        // Asks only whether there is a view to act on, so nothing moves.
        if (action == kViewWheelAsk) return true;
        const int n = std::max(notches, 1);
        // The wheel only moves the view: the drawing's extents stay as they were.
        ViewMoveScope moving;
        switch (action) {
        case kViewWheelScrollUp:
            curDrawView->Scroll(1, -202, n);
            break;
        case kViewWheelScrollDown:
            curDrawView->Scroll(1, 202, n);
            break;
        case kViewWheelZoomIn:
            // The two factors are reciprocal: three notches in give 0.512 and three out 1.953,
            // whose product is 1.
            curDrawView->Scale(3, std::pow(0.8, n));
            break;
        case kViewWheelZoomOut:
            curDrawView->ZoomCursor(-1, -1, std::pow(1.25, n));
            break;
        default:
            break;
        }
        return true;
    };
}

double ViewClass::GetCompassPoints(short wx, short wy, Pt3D* pts, Pt3D north, Pt3D up) {
    // -1 selects the default place, 45 pixels from the left and 70 above the bottom edge.
    const short cx = wx == -1 ? 45 : wx;
    const short cy = wy == -1 ? static_cast<short>(SMaxY - 70) : wy;
    Pt3D m, o, e;
    WinToMod(cx, cy, &m.x, &m.y, &m.z);
    WinToMod(static_cast<short>(0), static_cast<short>(0), &o.x, &o.y, &o.z);
    WinToMod(static_cast<short>(cx - 10), static_cast<short>(0), &e.x, &e.y, &e.z);
    // The radius is cx - 10 pixels turned into model units, 35 pixels by default, so the compass
    // keeps its size on screen while zooming.
    const double r = (e - o).length();
    auto unit = [](Pt3D p) {
        const double l = p.length();
        return l > 0 ? Pt3D(p.x / l, p.y / l, p.z / l) : p;
    };
    const Pt3D A = unit(north), B = unit(up);
    // north x up points east: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    const Pt3D E = unit(Pt3D(A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x));
    const double q = r / 4;
    auto at = [&](double a, double b) {
        return Pt3D(m.x + a * A.x + b * E.x, m.y + a * A.y + b * E.y, m.z + a * A.z + b * E.z);
    };
    if (pts) {
        // pts needs room for ten points: the centre, then the outline with tips at r and notches
        // between them at q along both axes, and the first notch again to close it. Null pts asks
        // for the radius alone.
        pts[0] = m;
        pts[1] = at(q, -q);
        pts[2] = at(r, 0);
        pts[3] = at(q, q);
        pts[4] = at(0, r);
        pts[5] = at(-q, q);
        pts[6] = at(-r, 0);
        pts[7] = at(-q, -q);
        pts[8] = at(0, -r);
        pts[9] = pts[1];
    }
    return r;
}
