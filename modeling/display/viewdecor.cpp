// The decorations drawn over a view: the world axes with their letters and the sun compass's
// star. Their letters are pixel strokes taken back into the model, so they keep their size.
#include "modeling/base/globals/globals.h"
#include "modeling/display/dsp.h"
#include "modeling/display/view.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/preferences/prefs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Stroke {
    std::vector<std::pair<double, double>> pts; // pixel offsets, y downwards
};

// The letters at an axis end, as polylines of pixel offsets.
const std::vector<Stroke>& Letter(char c) {
    // Built once and shared by all calls; a character other than X or Y gets the Z.
    static const std::vector<Stroke> z = {{{{5, 0}, {1, 0}, {5, -5}, {1, -5}}}};
    static const std::vector<Stroke> x = {{{{1, 0}, {5, -6}}}, {{{5, 0}, {1, -6}}}};
    static const std::vector<Stroke> y = {{{{1, -2}, {1, -6}}},
                                          {{{4, -2}, {4, -6}}},
                                          {{{2, -1}, {4, -1}}},
                                          {{{2, 0}, {2, 2}}},
                                          {{{0, 2}, {2, 2}}}};
    return c == 'X' ? x : c == 'Y' ? y : z;
}

void DrawStrokes(ViewClass& v, short x, short y, char c) {
    for (const Stroke& s : Letter(c)) {
        std::vector<Pt3D> pts;
        for (auto [dx, dy] : s.pts) {
            Pt3D m;
            v.WinToMod(x + dx, y + dy, &m.x, &m.y, &m.z);
            pts.push_back(m);
        }
        DSP_DrawLine(static_cast<long>(pts.size()), pts.data(), nullptr, 2);
    }
}

} // namespace

void ViewClass::DrawAxis(short mode) {
    if (globals && globals->m_printing) return;
    RGB8 colour(0, 0, 0);
    if (prefs && prefs->m_color)
        colour = mode == 1 ? prefs->m_color->GetForeground() : prefs->m_color->GetBackground();
    G2D_setRGBcolor(colour);
    G2D_pendrawmode(1, 1, 1);
    const ViewClass* v = curview ? curview : this;
    // An axis is a fifth of the view's shorter side: a view of 400 by 300 gives 60. The size comes
    // from the current view even when another view does the drawing.
    const double L = 0.2 * std::min(v->viewMax.x - v->viewMin.x, v->viewMax.y - v->viewMin.y);
    const struct {
        Pt3D end;
        char letter;
    } axes[3] = {{Pt3D(0, 0, L), 'Z'}, {Pt3D(L, 0, 0), 'X'}, {Pt3D(0, L, 0), 'Y'}};
    for (const auto& a : axes) {
        short x, y;
        ModToWin(a.end, &x, &y);
        if (mode == 1) G2D_setcolor(4);
        // A letter is left out when the axis ends outside the window, but the line itself is still
        // drawn.
        if (x >= SMinX && x <= SMaxX && y >= SMinY && y <= SMaxY)
            DrawStrokes(*this, x, y, a.letter);
        Pt3D axis[2] = {Pt3D(0, 0, 0), a.end};
        DSP_DrawLine(2, axis, nullptr, 2);
    }
}

// Fills pts, which needs room for ten points, with the centre and the closed outline of the star,
// and returns the radius in model units. With a null pts just the radius is worked out.
double ViewClass::GetCompassPoints(short wx, short wy, Pt3D* pts, Pt3D north, Pt3D up) {
    // -1 asks for the default place, 45 pixels from the left and 70 above the bottom.
    const short cx = wx == -1 ? 45 : wx;
    const short cy = wy == -1 ? static_cast<short>(SMaxY - 70) : wy;
    Pt3D m, o, e;
    WinToMod(cx, cy, &m.x, &m.y, &m.z);
    WinToMod(static_cast<short>(0), static_cast<short>(0), &o.x, &o.y, &o.z);
    // Two pixels on the same row, cx - 10 apart, measure the radius at the present zoom: 35 pixels
    // for the default centre.
    WinToMod(static_cast<short>(cx - 10), static_cast<short>(0), &e.x, &e.y, &e.z);
    const double r = (e - o).length();
    auto unit = [](Pt3D p) {
        const double l = p.length();
        return l > 0 ? Pt3D(p.x / l, p.y / l, p.z / l) : p;
    };
    const Pt3D A = unit(north), B = unit(up);
    // North cross up gives east: (0, 1, 0) and (0, 0, 1) give (1, 0, 0). The two must not be
    // parallel, or the east direction is zero and the star shrinks to a line.
    const Pt3D E = unit(Pt3D(A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x));
    const double q = r / 4;
    auto at = [&](double a, double b) {
        return Pt3D(m.x + a * A.x + b * E.x, m.y + a * A.y + b * E.y, m.z + a * A.z + b * E.z);
    };
    if (pts) {
        // The outline alternates inner corners, q along both directions, with tips at r: north at
        // 2, east at 4, south at 6, west at 8. Point 9 repeats point 1 to close it.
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
