// The cut of a curve by the pixel size of the view it is drawn in.
#include "display/views/screencurves.h"

#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/entities/entdata.h"
#include "model/entities/entscreen.h"
#include "model/entities/enttypes.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_curve_services.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>

namespace screencurves {
namespace {

// The chord may stray this many pixels from the curve: below what a thin line shows.
constexpr double kTolerance = 0.1;
// An arc or circle is cut into a power of two of segments, at most this one's.
constexpr int kMostLevel = 12;
// The cuts asked for.
long asked = 0;

// Whether the box of centre c and half sizes h lies wholly beyond an edge of the current view,
// a pixel clear of it: a curve there is drawn with its coarsest cut, and cut anew once it comes
// into view.
bool OffView(Pt3D const& c, Pt3D const& h) {
    Matrix4 const& m = curview->ViewMatrix();
    const double lo[2] = {curview->viewMin.x, curview->viewMin.y};
    const double hi[2] = {curview->viewMax.x, curview->viewMax.y};
    for (int axis = 0; axis < 2; ++axis) {
        const double v = c.x * m(0, axis) + c.y * m(1, axis) + c.z * m(2, axis) + m(3, axis);
        const double reach =
            h.x * std::fabs(m(0, axis)) + h.y * std::fabs(m(1, axis)) + h.z * std::fabs(m(2, axis));
        const double pixel = 1 / (axis == 0 ? curview->xScale : curview->yScale);
        if (!std::isfinite(v) || !std::isfinite(reach) || !std::isfinite(pixel)) return false;
        if (v + reach < lo[axis] - pixel || v - reach > hi[axis] + pixel) return true;
    }
    return false;
}

// The circle's sweep in radians (signed as it turns) and its radius in pixels.
bool CircleOnScreen(CircleClass* c, double ppu, double* sweep, double* radius) {
    *sweep = c->Angle() * M_PI / 180.0;
    *radius = c->Radius() * ppu;
    return std::isfinite(*sweep) && std::isfinite(*radius) && *radius > 0 && *sweep != 0;
}

// log2 of the segments: those the tolerance needs, and at least two a quarter turn.
int CircleLevel(CircleClass* c, double ppu) {
    double sweep = 0, radius = 0;
    if (!CircleOnScreen(c, ppu, &sweep, &radius)) return 0;
    const double r = c->Radius();
    if (OffView(c->Center(), Pt3D(r, r, r))) return 1;
    const double turn = std::fabs(sweep);
    const double step = kTolerance >= radius ? M_PI : 2 * std::acos(1 - kTolerance / radius);
    const double segments = std::max({std::ceil(turn / step), std::ceil(turn / (M_PI / 4)), 2.0});
    return std::min(kMostLevel, std::max(1, int(std::ceil(std::log2(segments)))));
}

void CirclePoints(CircleClass* c, int level, std::vector<Pt3D>& out) {
    double sweep = 0, radius = 0;
    CircleOnScreen(c, 1, &sweep, &radius);
    const Pt3D centre = c->Center();
    const Pt3D u = c->StartPt() - centre;
    Pt3D n = c->Normal();
    n.normalize();
    const Pt3D w = n ^ u;
    const long segments = 1L << level;
    out.resize(size_t(segments + 1));
    for (long i = 0; i <= segments; ++i) {
        const double a = sweep * double(i) / double(segments);
        const double ca = std::cos(a), sa = std::sin(a);
        out[size_t(i)] = Pt3D(centre.x + u.x * ca + w.x * sa, centre.y + u.y * ca + w.y * sa,
                              centre.z + u.z * ca + w.z * sa);
    }
    // A whole turn closes on its first point exactly, as the curve's own points do.
    if (std::fabs(std::fabs(c->Angle()) - 360.0) < 1e-9) out.back() = out.front();
}

// The smooth curves other than arcs.
bool Smooth(EntData* e) {
    switch (e->m_flags.type) {
    case ENT_ELLIPSE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_BSPL:
        return true;
    default:
        return false;
    }
}

// The levels of the other smooth curves: up to kFiner every 2^level-th of their own points,
// above it the curve cut anew by the modeler within a quarter of the tolerance per level more
// than its own points keep, which doubles the points a level as an arc's cut does.
constexpr int kFiner = 15;
constexpr int kMostFiner = 31 - kFiner;
// A curve cut anew has at most as many segments as an arc.
constexpr long kMostPoints = (1L << kMostLevel) + 1;

// How far the chords of the curve's own points stray from it (model units): a chord over s of
// them strays about s * s / 8 times their largest second difference from them.
double OwnBow(EntData* e) {
    const long n = e->m_numDPts;
    const DPt3D* p = e->m_dpts;
    double bend = 0;
    for (long i = 1; i + 1 < n; ++i) {
        const double x = double(p[i - 1].x) - 2 * double(p[i].x) + double(p[i + 1].x);
        const double y = double(p[i - 1].y) - 2 * double(p[i].y) + double(p[i + 1].y);
        const double z = double(p[i - 1].z) - 2 * double(p[i].z) + double(p[i + 1].z);
        bend = std::max(bend, x * x + y * y + z * z);
    }
    return std::sqrt(bend) / 8;
}

// The stride through the curve's own points while their chords stay within the tolerance, else
// how much finer than they the curve is cut.
int SmoothLevel(EntData* e, double ppu) {
    const long n = e->m_numDPts;
    if (n < 3) return 0;
    const DPt3D* p = e->m_dpts;
    Pt3D lo(p[0]), hi(p[0]);
    for (long i = 1; i < n; ++i) {
        lo = Pt3D(std::min(lo.x, double(p[i].x)), std::min(lo.y, double(p[i].y)),
                  std::min(lo.z, double(p[i].z)));
        hi = Pt3D(std::max(hi.x, double(p[i].x)), std::max(hi.y, double(p[i].y)),
                  std::max(hi.z, double(p[i].z)));
    }
    const double most = std::min(double(kFiner), std::floor(std::log2(double(n - 1))));
    if (OffView(Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2),
                Pt3D((hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2)))
        return int(most);
    const double bow = OwnBow(e) * ppu;
    if (!std::isfinite(bow)) return 0;
    if (bow > kTolerance) {
        // Each level a quarter of the bow.
        const double finer = std::ceil(std::log2(bow / kTolerance) / 2);
        return kFiner + int(std::clamp(finer, 1.0, double(kMostFiner)));
    }
    const double fits = bow > 0 ? std::floor(std::log2(std::sqrt(kTolerance / bow))) : most;
    return int(std::clamp(fits, 0.0, most));
}

// The points of the smooth curve's cut at level; false where it keeps its own.
bool SmoothPoints(EntData* e, int level, std::vector<Pt3D>& out) {
    if (level > kFiner) {
        const double tolerance = OwnBow(e) / std::pow(4.0, level - kFiner);
        return GEI_CurveScreenPts(static_cast<CurveClass*>(e), tolerance, kMostPoints, out);
    }
    const long n = e->m_numDPts, stride = 1L << level;
    out.clear();
    for (long i = 0; i < n - 1; i += stride)
        out.emplace_back(e->m_dpts[i]);
    out.emplace_back(e->m_dpts[n - 1]);
    return true;
}

// The curves the cut keeps to the look of their own points: a solid pen with no arrowheads,
// whose polyline is one run of display points.
bool Plain(EntData* e) {
    const pwLineFont& pen = e->m_flags.pen;
    return e->m_dpts && e->m_numDPts > 1 && e->m_dptKind == 1 && !pen.GetLineStyle() &&
           !pen.QryShowArrowStart() && !pen.QryShowArrowEnd();
}

} // namespace

double PixelsPerUnit() {
    if (!curview || curview->Perspective() ||
        (globals && (globals->m_printing || globals->m_postScript)))
        return 0;
    Matrix4 const& m = curview->ViewMatrix();
    const double x = std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0) + m(2, 0) * m(2, 0));
    const double y = std::sqrt(m(0, 1) * m(0, 1) + m(1, 1) * m(1, 1) + m(2, 1) * m(2, 1));
    const double ppu = std::max(x * curview->xScale, y * curview->yScale);
    return std::isfinite(ppu) && ppu > 0 ? ppu : 0;
}

View CurrentView() {
    View v;
    v.ppu = PixelsPerUnit();
    if (!curview) return v;
    Matrix4 const& m = curview->ViewMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            v.matrix[i][j] = m(i, j);
    v.lo[0] = curview->viewMin.x;
    v.lo[1] = curview->viewMin.y;
    v.hi[0] = curview->viewMax.x;
    v.hi[1] = curview->viewMax.y;
    v.scale[0] = curview->xScale;
    v.scale[1] = curview->yScale;
    return v;
}

bool CutsKind(EntData* e) {
    return e && (e->m_flags.type == ENT_CIRCLE || Smooth(e));
}

long Asked() {
    return asked;
}

int Level(EntData* e, double ppu) {
    ++asked;
    if (!e || !(ppu > 0) || !curview || !Plain(e)) return 0;
    // Only a circle entity is of its kind.
    if (e->m_flags.type == ENT_CIRCLE) return CircleLevel(static_cast<CircleClass*>(e), ppu);
    return Smooth(e) ? SmoothLevel(e, ppu) : 0;
}

bool Points(EntData* e, double ppu, std::vector<Pt3D>& out) {
    const int level = Level(e, ppu);
    if (level <= 0) return false;
    if (e->m_flags.type != ENT_CIRCLE) return SmoothPoints(e, level, out);
    CirclePoints(static_cast<CircleClass*>(e), level, out);
    return true;
}

void Install() {
    entScreenHooks.points = [](EntData* e, std::vector<Pt3D>& out) {
        return Points(e, PixelsPerUnit(), out);
    };
}

} // namespace screencurves
