// The decorations drawn over a view: the world axes with their letters, the page border with
// its print tiles and margins, and the sun compass. Letters are pixel strokes taken back into
// the model, so they keep their size at every zoom.
#include "display/views/viewdecor.h"
#include "model/dialogs/drawsize.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Stroke {
    std::vector<std::pair<double, double>> pts; // pixel offsets, y downwards
};

// The letters at an axis end, as polylines of pixel offsets.
const std::vector<Stroke>& Letter(char c) {
    static const std::vector<Stroke> z = {{{{5, 0}, {1, 0}, {5, -5}, {1, -5}}}};
    static const std::vector<Stroke> x = {{{{1, 0}, {5, -6}}}, {{{5, 0}, {1, -6}}}};
    static const std::vector<Stroke> y = {{{{1, -2}, {1, -6}}},
                                          {{{4, -2}, {4, -6}}},
                                          {{{2, -1}, {4, -1}}},
                                          {{{2, 0}, {2, 2}}},
                                          {{{0, 2}, {2, 2}}}};
    return c == 'X' ? x : c == 'Y' ? y : z;
}

// The compass letters, one polyline each, in pixel offsets from the tip's pixel.
const Stroke& CompassLetter(int tip) {
    static const Stroke n = {{{9, -10}, {9, 0}, {1, -10}, {1, 0}}};
    static const Stroke e = {{{9, -10}, {1, -10}, {1, -5}, {9, -5}, {1, -5}, {1, 0}, {9, 0}}};
    static const Stroke s = {{{9, -7.5}, {5, -10}, {1, -7.5}, {9, -2.5}, {5, 0}, {1, -2.5}}};
    static const Stroke w = {{{9, -10}, {7, 0}, {5, -10}, {3, 0}, {1, -10}}};
    return tip == 2 ? n : tip == 4 ? e : tip == 6 ? s : w;
}

// Draws a polyline of pixel offsets from (x, y), taken back into the model by the view; the
// offsets are truncated towards zero.
void DrawPixelStroke(ViewClass& v, short x, short y, Stroke const& s) {
    std::vector<Pt3D> pts;
    for (auto [dx, dy] : s.pts) {
        Pt3D m;
        v.WinToMod(x + static_cast<int>(dx), y + static_cast<int>(dy), &m.x, &m.y, &m.z);
        pts.push_back(m);
    }
    DSP_DrawLine(static_cast<long>(pts.size()), pts.data(), nullptr, 2);
}

bool Printing() {
    return globals && globals->m_printing;
}

RGB8 Background() {
    return prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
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

void VIEW_DrawAxis(ViewClass& view, short mode) {
    if (Printing()) return;
    RGB8 colour(0, 0, 0);
    if (prefs && prefs->m_color)
        colour = mode == 1 ? prefs->m_color->GetForeground() : prefs->m_color->GetBackground();
    DSP_Output()->Colour(colour);
    G2D_pendrawmode(1, 1, 1);
    const ViewClass* v = curview ? curview : &view;
    const double L = 0.2 * std::min(v->viewMax.x - v->viewMin.x, v->viewMax.y - v->viewMin.y);
    const struct {
        Pt3D end;
        char letter;
    } axes[3] = {{Pt3D(0, 0, L), 'Z'}, {Pt3D(L, 0, 0), 'X'}, {Pt3D(0, L, 0), 'Y'}};
    for (const auto& a : axes) {
        short x, y;
        view.ModToWin(a.end, &x, &y);
        if (mode == 1) DSP_Output()->ColourIndex(4);
        if (x >= view.SMinX && x <= view.SMaxX && y >= view.SMinY && y <= view.SMaxY)
            DrawStrokes(view, x, y, a.letter);
        Pt3D axis[2] = {Pt3D(0, 0, 0), a.end};
        DSP_DrawLine(2, axis, nullptr, 2);
    }
}

void VIEW_DrawBorder(ViewClass& view, short mode) {
    DrawSizeProps const* page = globals ? globals->m_pageProps : nullptr;
    if (!page || Printing() || view.auxView) return;
    // The page lies in the view plane: its rectangles are view coordinates at z = 0.
    auto rect = [&view](double x1, double y1, double x2, double y2) {
        const double corners[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        Pt3D pts[5];
        for (int k = 0; k < 5; ++k)
            view.ViewToMod(corners[k][0], corners[k][1], 0, &pts[k].x, &pts[k].y, &pts[k].z);
        DSP_DrawLine(5, pts, nullptr, 2);
    };
    DSP_Output()->Colour(RGB8(200, 200, 200));
    const double x0 = page->origin.x, y0 = page->origin.y;
    double h = 0, w = 0;
    page->ScaledDrawSize(h, w, 0);
    int rows = 0, cols = 0;
    double tileH = 0, tileW = 0;
    DrawSizeMeasures const& measures = DRAWSIZE_Measures();
    if (measures.rowCols) measures.rowCols(rows, cols, &tileH, &tileW, 0, 0, -1, 0);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            rect(x0 + i * tileW, y0 + j * tileH, x0 + (i + 1) * tileW, y0 + (j + 1) * tileH);
    if (std::abs(mode) != 2) DSP_Output()->Colour(RGB8(100, 100, 100));
    rect(x0, y0, x0 + w, y0 + h);
    Pt3D origin;
    view.ViewToMod(x0, y0, 0, &origin.x, &origin.y, &origin.z);
    DSP_DrawMarker(&origin, mode);
    double top = 0, left = 0, bottom = 0, right = 0;
    if (measures.pageMargins && measures.pageMargins(top, left, bottom, right, 0))
        rect(x0 - left, y0 - bottom, x0 + w + right, y0 + h + top);
}

namespace {

// The drawing's sun as it stands: asking for it must not give the drawing one.
const SunLightRenderProperties* ExistingSun() {
    const kvoModelRenderProps* model = _FindModelRenProps(0);
    return model ? model->SunLight() : nullptr;
}

} // namespace

bool VIEW_SunCompassShown() {
    const SunLightRenderProperties* sun = ExistingSun();
    return sun && sun->m_drawCompass && sun->m_isOn;
}

void VIEW_DrawCompass(ViewClass& view, short mode, short wx, short wy) {
    if (Printing() || !curview) return;
    const bool draw = mode == 1;
    if (!draw) DSP_Output()->Colour(Background());
    short savedWidth = 0;
    const bool in3D = globals && globals->m_draw3D;
    if (in3D) {
        savedWidth = SYS_3D_SetLineWidth(1);
        SYS_ZBuffer(0);
    } else {
        G2D_pendrawmode(1, 1, 1);
    }
    Pt3D pts[10];
    const SunLightRenderProperties* sun = ExistingSun();
    if (sun)
        view.GetCompassPoints(wx, wy, pts, sun->m_north, sun->m_up);
    else
        view.GetCompassPoints(wx, wy, pts);
    const short drawMode = globals ? globals->m_penMode : 1;
    // The four quarters of the star from the north tip clockwise, and their colours.
    const short colours[4] = {3, 0, 2, 0};
    for (int q = 0; q < 4; ++q) {
        const int first = 1 + 2 * q;
        const Pt3D quad[4] = {pts[0], pts[first], pts[first + 1], pts[first + 2]};
        short xs[4], ys[4];
        for (int k = 0; k < 4; ++k)
            curview->ModToWin(quad[k], &xs[k], &ys[k]);
        if (draw) DSP_Output()->ColourIndex(colours[q]);
        DSP_Output()->Poly(4, xs, ys, drawMode);
        const short tx = xs[2], ty = ys[2];
        if (tx >= view.SMinX && tx <= view.SMaxX && ty >= view.SMinY && ty <= view.SMaxY)
            DrawPixelStroke(view, tx, ty, CompassLetter(first + 1));
    }
    if (in3D && savedWidth > 0) SYS_3D_SetLineWidth(savedWidth);
}
