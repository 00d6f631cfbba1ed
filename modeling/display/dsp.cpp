/*
 * Converts values for display: line widths to pixels, model boxes to view-space boxes and blend
 * shares to layer opacities. The drawing calls have empty bodies. The measuring functions share
 * only the current view, and each copes with its absence.
 */
#include "modeling/display/dsp.h"

#include "modeling/base/msglog/msglog.h"
#include "modeling/display/view.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kScreenResolution = 72.0;
}

void DSP_DrawLine(long, Pt3D*, pwLineFont*, short) {}

void DSP_DrawMarker(Pt3D*, short) {}

void DSP_DrawNormal(Pt3D, Pt3D const&, double, short) {}

void DSP_DrawDashedVector(Pt3D const&, Pt3D const&) {}

void DSP_DrawBoxExtents(Pt3D const&, Pt3D const&) {}

short DSP_WidthToPixelWidth(double w) {
    if (!curview) return 0;
    double px = std::round(std::fabs(w) * kScreenResolution);
    // A width of 0.125 gives 9 pixels, 0 still gives 1, and 6 (432 pixels) is held at 400.
    return static_cast<short>(std::clamp(px, 1.0, 400.0));
}

void DSP_BoxViewExtents(Pt3D const& min, Pt3D const& max, Pt3D* vmin, Pt3D* vmax) {
    Pt3D c[8];
    // The bits of i pick the corner: i = 5 takes the largest x, the smallest y and the largest z.
    for (int i = 0; i < 8; ++i)
        c[i] = Pt3D(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
    if (curview) curview->ModToView(8, c, 0);
    // The view may turn the box, so the extremes are sought over all eight transformed corners.
    Pt3D lo = c[0], hi = c[0];
    for (const Pt3D& p : c) {
        lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    if (vmin) *vmin = lo;
    if (vmax) *vmax = hi;
}

void CalcValues(double* shares, double* out, int n) {
    if (n < 1 || !shares || !out) {
        MSGLOG_AddErrorMsg("error size!", __FILE__, __LINE__);
        return;
    }
    // Working on a copy lets shares and out be the same array.
    std::vector<double> s(static_cast<size_t>(n));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        s[i] = shares[i] > 0.0 ? shares[i] : 0.0;
        sum += s[i];
    }
    const double divisor = std::max(1.0, sum);
    double uncovered = 1.0; // product of (1 - opacity) of the layers after the current one
    // For shares 0.5 and 0.5 the last layer gets 0.5, leaving 0.5 uncovered, so the first gets 0.5
    // / 0.5 = 1.
    for (int i = n - 1; i >= 0; --i) {
        double share = s[i] / divisor;
        // Once later layers cover everything, the rest get 0, which avoids a division by zero.
        double o = uncovered > 1e-12 ? share / uncovered : 0.0;
        o = std::clamp(o, 0.0, 1.0);
        out[i] = o;
        uncovered *= 1.0 - o;
    }
}
