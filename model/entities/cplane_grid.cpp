// The work plane's point constraint and grid: points under the cursor onto the plane, onto its
// grid and onto its lock lines, and the drawing of the grid and the plane's axis glyph.
#include "model/entities/cplane.h"

#include "foundation/geometry/v3.h"
#include "model/preferences/prefs.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdint>

namespace {

// Used for two limits in ModToCon: a sight line this close to lying in the plane is taken as
// parallel to it, and result coordinates this small become exactly 0.
constexpr double kParallel = 0.000001;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// v scaled by s (the axes are unit vectors, so this is the length-setting product for them).
Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

// With no view the plane's own normal stands in, so ModToCon then drops the point at right angles
// onto the plane.
Pt3D LineOfSight(CPClass const& plane) {
    return curview ? curview->viewNorm : plane.CurNormal();
}

// Reads curview without a test, so callers check it first.
void WinOf(Pt3D const& p, double* wx, double* wy) {
    curview->ModToWin(p.x, p.y, p.z, wx, wy);
}

double WinDistance(Pt3D const& p, double wx, double wy) {
    double px = 0, py = 0;
    WinOf(p, &px, &py);
    return std::hypot(px - wx, py - wy);
}

// The static defaults let snapping and drawing work before any preferences exist.
kvoGridPrefsGroup const& Grid() {
    static const kvoGridPrefsGroup defaults;
    return prefs && prefs->m_grid ? *prefs->m_grid : defaults;
}

// The grid count along one axis: a wide integer, so points far out keep their step.
double Round(Pt3D const& c, Pt3D const& o, Pt3D const& axis, double g) {
    // A spacing of 0 would divide by zero below. Otherwise the size is rounded first and the sign
    // put back, so halves go away from the origin: with g = 5, 7.5 gives 10 and -7.5 gives -10.
    if (g == 0) return 0.0;
    const double along = Dot(c - o, axis);
    const double n = std::floor(std::fabs(along) / g + 0.5);
    const double u = static_cast<double>(static_cast<int64_t>(n)) * g;
    return along < 0 ? -u : u;
}

void Segment(Pt3D a, Pt3D b) {
    Pt3D pts[2] = {a, b};
    DSP_DrawLine(2, pts, nullptr, 2);
}

} // namespace

short ToleranceCheck(double& wx, double& wy, Pt3D* p) {
    if (!curview || !p) return 0;
    double px = 0, py = 0;
    WinOf(*p, &px, &py);
    return std::fabs(px - wx) < 2.0 && std::fabs(py - wy) < 2.0 ? 1 : 0;
}

// Measures v from the model origin. The length is cut to whole pixels, so 6.9 counts as 6 and
// fails n = 7.
short _PixelDistOk(Pt3D const& v, short n) {
    if (!curview) return 0;
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curview->ModToWin(0, 0, 0, &x0, &y0);
    curview->ModToWin(v.x, v.y, v.z, &x1, &y1);
    const long dx = long(x1) - x0, dy = long(y1) - y0;
    return static_cast<long>(std::sqrt(double(dx * dx + dy * dy))) >= n ? 1 : 0;
}

// Tries four points one step from a along the current plane's axes, moves to the nearest and calls
// itself from there. The references b, best and depth carry the result, its pixel distance and the
// call count through the levels. It ends within tolerance, when no candidate improves on best, or
// after 100 calls.
Pt3D RadiusDivide(double wx, double wy, Pt3D& a, Pt3D& b, double factor, double& best,
                  long& depth) {
    if (++depth > 100 || !curview || !cp) return b;
    double awx = 0, awy = 0;
    WinOf(a, &awx, &awy);
    Pt3D t, s;
    curview->WinToView(wx, wy, &t.x, &t.y, &t.z);
    curview->WinToView(awx, awy, &s.x, &s.y, &s.z);
    // Only the distance across the view counts, so depth is removed before the step is measured.
    // The step therefore shrinks as the image of a nears the target.
    t.z = s.z = 0;
    const double step = factor * (t - s).length();
    const Pt3D x = cp->CurXAxis(), y = cp->CurYAxis();
    const Pt3D cand[4] = {a - Times(x, step), a + Times(y, step), a + Times(x, step),
                          a - Times(y, step)};
    double d[4];
    for (int i = 0; i < 4; ++i)
        d[i] = WinDistance(cand[i], wx, wy);
    // A candidate must be strictly nearer than best and than the other three. A tie between the
    // two nearest takes neither and ends the search with b unchanged.
    int taken = -1;
    for (int i = 0; i < 4; ++i) {
        bool least = d[i] < best;
        for (int j = 0; j < 4 && least; ++j)
            if (j != i && !(d[i] < d[j])) least = false;
        if (least) taken = i;
    }
    if (taken < 0) return b;
    b = cand[taken];
    best = d[taken];
    if (ToleranceCheck(wx, wy, &b)) return b;
    Pt3D from = b;
    return RadiusDivide(wx, wy, from, b, factor, best, depth);
}

void CPClass::ModToCon(Pt3D const& m, Pt3D* c) const {
    if (!c) return;
    const Pt3D n = CurNormal(), o = CurLoc();
    const Pt3D l = LineOfSight(*this);
    if (!curview || !curview->Perspective()) {
        // Solves n.(m + t*l) = n.o for t. With the plane z = 0, l = (0,0,1) and m = (3,4,10), t is
        // -10 and the result (3,4,0). When the plane is seen edge-on t is 0 and m keeps its place.
        const double h = Dot(n, l);
        const double t = std::fabs(h) <= kParallel ? 0.0 : (Dot(n, o) - Dot(n, m)) / h;
        Pt3D r = m + Times(l, t);
        for (double* v : {&r.x, &r.y, &r.z})
            if (std::fabs(*v) <= kParallel) *v = 0.0;
        *c = r;
        return;
    }
    // In perspective the sight line through m is not l: search the plane for the point whose
    // image is m's.
    Pt3D p = V3ProjPoint(m, l, n, o);
    double wx = 0, wy = 0;
    WinOf(m, &wx, &wy);
    if (ToleranceCheck(wx, wy, &p)) {
        *c = p;
        return;
    }
    // Up to four passes follow, each run only if the one before missed the tolerance, and each
    // with a fresh depth limit. This first one starts at the projected point with full steps.
    double best = WinDistance(p, wx, wy);
    long depth = 0;
    Pt3D a = p, b = p;
    Pt3D r = RadiusDivide(wx, wy, a, b, 1.0, best, depth);
    // Restarts from the plane origin. As best and b are kept, only a point nearer than the last
    // result can replace it.
    if (!ToleranceCheck(wx, wy, &r)) {
        depth = 0;
        a = o;
        b = r;
        r = RadiusDivide(wx, wy, a, b, 1.0, best, depth);
    }
    // Half steps from the best point so far, for a search that kept stepping over the target.
    if (!ToleranceCheck(wx, wy, &r)) {
        depth = 0;
        a = b = r;
        r = RadiusDivide(wx, wy, a, b, 0.5, best, depth);
    }
    // Raising best lets the first move go to a farther point, which can lead out of a spot where
    // no step improved.
    if (!ToleranceCheck(wx, wy, &r)) {
        depth = 0;
        best = 100000.0;
        a = b = r;
        r = RadiusDivide(wx, wy, a, b, 0.75, best, depth);
    }
    *c = r;
}

void _OnGrid(CPClass* plane, double gx, double gy, double* x, double* y, double* z) {
    if (!plane || !x || !y || !z) return;
    Pt3D c;
    plane->ModToCon(Pt3D(*x, *y, *z), &c);
    // The grid is counted from the defined origin but along the effective axes. With origin
    // (1,1,0), world axes, spacings of 5 and c = (9,3,0), the offsets 8 and 2 round to 10 and 0,
    // giving (11,1,0).
    const Pt3D o = plane->Data().origin;
    const Pt3D ax = plane->CurXAxis(), ay = plane->CurYAxis();
    const Pt3D r = o + Times(ax, Round(c, o, ax, gx)) + Times(ay, Round(c, o, ay, gy));
    *x = r.x;
    *y = r.y;
    *z = r.z;
}

void CPClass::OnGrid(double* x, double* y, double* z) {
    _OnGrid(this, Grid().SnapDX, Grid().SnapDY, x, y, z);
}

void _WinToGrid(CPClass* plane, short wx, short wy, Pt3D& out, double gx, double gy) {
    if (!plane || !curview) return;
    // Replaced before _OnGrid is called, where 0 would pull the point onto the origin's line.
    if (gx == 0) gx = Grid().GridDX;
    if (gy == 0) gy = Grid().GridDY;
    Pt3D m, c;
    curview->WinToMod(wx, wy, &m.x, &m.y, &m.z);
    plane->ModToCon(m, &c);
    _OnGrid(plane, gx, gy, &c.x, &c.y, &c.z);
    out = c;
}

void CPClass::LockPt(short mode, Pt3D const& base, Pt3D* p) const {
    if (!p) return;
    const Pt3D x = CurXAxis(), y = CurYAxis();
    // Nearest point to p on the line through base along d. Dividing by d.d means d need not be a
    // unit vector, which the two diagonals are not; a zero d gives base.
    auto onto = [&](Pt3D const& d) {
        const double dd = Dot(d, d);
        return dd > 0 ? base + Times(d, Dot(*p - base, d) / dd) : base;
    };
    const Pt3D dirs[4] = {x, y, Times(x + y, 0.5), Times(y - x, 0.5)};
    switch (mode) {
    case 1:
        *p = onto(dirs[0]);
        return;
    case 2:
        *p = onto(dirs[1]);
        return;
    case 3:
        *p = onto(dirs[2]);
        return;
    case 4:
        *p = onto(CurNormal());
        return;
    case 0:
        break;
    default:
        return;
    }
    // With base at the origin, world axes and p = (4,3,0), the distances are 3, 4, about 0.71 and
    // about 4.95, so the 45 degree line wins and p becomes (3.5,3.5,0).
    Pt3D q[4];
    double d[4];
    for (int i = 0; i < 4; ++i) {
        q[i] = onto(dirs[i]);
        d[i] = (*p - q[i]).length();
    }
    // Four tests in order; a later one that passes overrides the earlier ones.
    int chosen = -1;
    // On an exact tie between x and 45 degrees both tests pass and 45 degrees wins. With p on base
    // all distances are 0, the strict parts fail and p stays.
    if (d[0] <= d[1] && d[0] <= d[2] && d[0] < d[3]) chosen = 0;
    if (d[1] <= d[0] && d[1] <= d[2] && d[1] < d[3]) chosen = 1;
    if (d[2] <= d[0] && d[2] <= d[1] && d[2] < d[3]) chosen = 2;
    if (d[3] <= d[0] && d[3] <= d[1] && d[3] < d[2]) chosen = 3;
    if (chosen >= 0) *p = q[chosen];
}

void CPClass::cp_display(short mode) {
    if (mode != 1 || !curview) return;
    if (Grid().QryShowGrid()) showgrid(0);
    if (!DisplayCP()) return;
    RGB8 fg = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8{0, 0, 0};
    G2D_setRGBcolor(fg);
    G2D_pendrawmode(1, 1, 1);
    // Tied to the view's width, so the glyph keeps its share of the window at every zoom: a view
    // 800 units wide gives f = 10 and a normal 50 long.
    const double f = 0.0125 * (curview->viewMax.x - curview->viewMin.x);
    const Pt3D o = Data().origin, x = CurXAxis(), y = CurYAxis(), n = CurNormal();
    Pt3D glyph[13];
    for (long i = 0; i < 13 && i < NumDefPts; ++i) {
        // The glyph's points are held in plane coordinates and placed on the effective axes here.
        const Pt3D g = m_pts[i];
        glyph[i] = o + Times(x, g.x * f) + Times(y, g.y * f) + Times(n, g.z * f);
    }
    DSP_DrawLine(NumDefPts < 13 ? NumDefPts : 13, glyph, nullptr, 2);
    DSP_DrawNormal(o, n, 5 * f, 1);
}

void CPClass::showgrid(short) {
    if (!curview) return;
    kvoGridPrefsGroup const& g = Grid();
    const Pt3D o = Data().origin, x = CurXAxis(), y = CurYAxis();
    const Pt3D G = Times(x, g.GridDX), H = Times(y, g.GridDY);
    const Pt3D I = Times(x, g.SnapDX), J = Times(y, g.SnapDY);
    // Minor lines between two major ones: a major spacing of 10 with a snap of 2 gives 5 - 1 = 4.
    // A snap wider than the major spacing gives none.
    const long nx = g.SnapDX > 0 ? long(g.GridDX / g.SnapDX) - 1 : 0;
    const long ny = g.SnapDY > 0 ? long(g.GridDY / g.SnapDY) - 1 : 0;
    if (!_PixelDistOk(G, 7) || !_PixelDistOk(H, 7)) return;
    const bool minor = _PixelDistOk(I, 6) && _PixelDistOk(J, 6);
    const RGB8 bg = prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8{255, 255, 255};
    const RGB8 major = g.GridColor;
    const RGB8 faint{static_cast<unsigned char>((major.red + 3 * bg.red) / 4),
                     static_cast<unsigned char>((major.green + 3 * bg.green) / 4),
                     static_cast<unsigned char>((major.blue + 3 * bg.blue) / 4)};
    // In front of the faces it lies on, as edges are; nothing moves outside a 3D pass.
    const short render = short(RenderOptions.renderMode);
    // Paired with the call passing 1 at the end, so no return may come between them.
    RND_SetWireDepth(0, render, nullptr, 1);
    G2D_pendrawmode(1, 1, 1);
    // SizeX and SizeY count major cells on each side of the origin: a SizeX of 10 at a spacing of
    // 5 spans 100 units in 20 cells.
    const Pt3D halfX = Times(x, g.SizeX * g.GridDX), halfY = Times(y, g.SizeY * g.GridDY);
    const Pt3D lowerLeft = o - halfX - halfY, upperRight = o + halfX + halfY;
    if (prefs && prefs->m_grid) {
        prefs->m_grid->corners[0] = lowerLeft;
        prefs->m_grid->corners[1] = upperRight;
    }
    const Pt3D height = Times(y, 2.0 * g.SizeY * g.GridDY);
    const Pt3D width = Times(x, 2.0 * g.SizeX * g.GridDX);
    Pt3D at = lowerLeft;
    for (int i = 0; i < 2 * g.SizeX; ++i) {
        G2D_setRGBcolor(major);
        Segment(at, at + height);
        if (minor) {
            Pt3D m = at;
            for (long k = 0; k < nx; ++k) {
                m = m + I;
                if (g.DisplayAsDots) {
                    G2D_setRGBcolor(major);
                    Pt3D start = m;
                    // Each cell holds ny + 1 snap steps, so this count runs the dots over the full
                    // height.
                    SYS_DrawDotLine(static_cast<short>((ny + 1) * 2 * g.SizeY), start, J);
                } else {
                    G2D_setRGBcolor(faint);
                    Segment(m, m + height);
                }
            }
        }
        at = at + G;
    }
    // The closing line is drawn apart from the loop, so no minor lines fall beyond the border.
    G2D_setRGBcolor(major);
    Segment(at, at + height);
    at = lowerLeft;
    for (int i = 0; i <= 2 * g.SizeY; ++i) {
        G2D_setRGBcolor(major);
        Segment(at, at + width);
        // The dots already cover both directions. The last pass draws only the border, hence the
        // test on i.
        if (!g.DisplayAsDots && minor && i < 2 * g.SizeY) {
            G2D_setRGBcolor(faint);
            Pt3D m = at;
            for (long k = 0; k < ny; ++k) {
                m = m + J;
                Segment(m, m + width);
            }
        }
        at = at + H;
    }
    RND_SetWireDepth(1, render, nullptr, 1);
}
