/*
 * Carries points between model, view and window coordinates. The matrix links model and view,
 * while limits and winRect link view and window; ModToWin and WinToMod chain the two steps in
 * opposite directions. Both steps read the current members on each call, so a changed matrix or
 * rectangle takes effect at once.
 */
#include "modeling/display/view.h"

#include "modeling/math/mat.h"

#include <algorithm>
#include <cmath>

ViewClass* curview = nullptr;
ViewClass* curDrawView = nullptr;

namespace {

short ToPixel(double v) {
    // Clamping lets NaN through, and converting it to short would be undefined.
    if (!(v == v)) return 0; // NaN
    v = std::round(v);
    return static_cast<short>(std::clamp(v, -32768.0, 32767.0));
}

double Span(double a, double b) {
    double d = b - a;
    // Stands in for an empty range so that the divisions stay finite.
    return std::fabs(d) < 1e-12 ? 1.0 : d;
}

} // namespace

void ViewClass::ModToView(long n, Pt3D* pts, unsigned char) const {
    Mat_MultPtsW(n, pts, matrix_);
}

void ViewClass::ViewToMod(double x, double y, double z, double* mx, double* my, double* mz) const {
    Matrix4 inv;
    Pt3D p(x, y, z);
    if (MAT_InverseMatrix(matrix_, &inv)) Mat_MultPtsW(1, &p, inv);
    if (mx) *mx = p.x;
    if (my) *my = p.y;
    if (mz) *mz = p.z;
}

void ViewClass::ViewToWin(double x, double y, double, short* wx, short* wy) const {
    const double sx = (winRect[2] - winRect[0]) / Span(limits[0], limits[2]);
    const double sy = (winRect[3] - winRect[1]) / Span(limits[1], limits[3]);
    if (wx) *wx = ToPixel(winRect[0] + (x - limits[0]) * sx);
    if (wy) *wy = ToPixel(winRect[3] - (y - limits[1]) * sy);
}

void ViewClass::ModToWin(double x, double y, double z, short* wx, short* wy) const {
    Pt3D p(x, y, z);
    ModToView(1, &p, 0);
    ViewToWin(p.x, p.y, p.z, wx, wy);
}

void ViewClass::WinToMod(short wx, short wy, double* x, double* y, double* z) const {
    const double sx = Span(limits[0], limits[2]) / Span(winRect[0], winRect[2]);
    const double sy = Span(limits[1], limits[3]) / Span(winRect[1], winRect[3]);
    const double vx = limits[0] + (wx - winRect[0]) * sx;
    const double vy = limits[1] + (winRect[3] - wy) * sy;
    // A pixel has no depth, so the point is taken on the view plane z = 0; going from model to
    // window and back loses the depth.
    ViewToMod(vx, vy, 0.0, x, y, z);
}

void ViewClass::Change(short) {
    ++changeCount_;
}

void ViewClass::SetWinLimits(short left, short top, short right, short bottom) {
    winRect[0] = left;
    winRect[1] = top;
    winRect[2] = right;
    winRect[3] = bottom;
}

unsigned char ViewClass::IsSubType(unsigned char s) const {
    if (s == 255) return subType_;
    return subType_ == s ? s : 0;
}
