// The software paint of shaded views: dispatch, and the scanline renderer.
#include "display/views/rndsoft.h"

#include "display/views/lights.h"
#include "display/views/rndfacets.h"
#include "display/views/trifacets.h"
#include "display/views/viewrepaint.h"
#include "display/views/zebra.h"
#include "display/windows/window.h"
#include "foundation/base/safemalloc.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/material.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Paints a shaded view without the 3D layer, one window row at a time, or sends the mode on to the
// hidden-line, print or 3D paint. RND_rt makes that choice; RND_ScanModel walks the rows and the
// bodies on them, and RND_ScanTriangle cuts a triangle with the row and lights the pixels that win
// the depth test. They share RenderOptions.scanlineDepth, which holds a single row and must be
// sized and refilled before that row's triangles come. A larger depth is nearer, so kFar lies
// behind the drawing. NewOption ends the loops early.
constexpr float kFar = -10000000.0f;

// Membership in a group is not looked at, so members are taken here as entities of their own.
bool Displayable(EntData* e) {
    return e && !e->m_flags.deleted && e->m_flags.shown &&
           (!layerlist || layerlist->IsVisible(e->m_flags.layerId));
}

// Both ends count, so a row through a corner crosses both edges that meet there, and a level edge
// on the row is crossed too. GetLRExtents is built on this.
bool Crossed(double ya, double yb, double row) {
    return row >= std::min(ya, yb) && row <= std::max(ya, yb);
}

// For an edge from row 10 to 20 with values 0 to 50, row 14 gives 20. A level edge gives its first
// value and avoids a division by zero. Nothing is clamped, so the result has meaning only where
// Crossed holds.
double OnEdge(double ya, double yb, double a, double b, double row) {
    if (ya == yb) return a;
    return a + (row - ya) * (b - a) / (yb - ya);
}

} // namespace

// Serves for positions as well as normals: halfway between 10 and 30 it gives 20. A span of no
// width gives b, the second value.
double CalcNormal(double xa, double xb, double x, double a, double b) {
    const double t = xa == xb ? 1.0 : (x - xa) / (xb - xa);
    return a + t * (b - a);
}

// Finds a value at both ends of the row's cut through a triangle. The edges are chosen from the
// rows alone, so x, depth, normal and position asked for the same row come from the same two edges
// and belong together. The two ends are not sorted left to right.
void GetLRExtents(double y0, double y1, double y2, double a0, double a1, double a2, double row,
                  double* first, double* second) {
    const bool c01 = Crossed(y0, y1, row), c12 = Crossed(y1, y2, row), c20 = Crossed(y2, y0, row);
    const double e01 = OnEdge(y0, y1, a0, a1, row), e12 = OnEdge(y1, y2, a1, a2, row),
                 e20 = OnEdge(y2, y0, a2, a0, row);
    // All three edges count when the row meets a corner, and two of them may then give that same
    // corner. With rows 10, 0, 20, values 0, 40, 80 and row 10, the first end is corner 0 with
    // value 0 and the second is the opposite edge with 60, so the span keeps its full width.
    if (c01 && c12 && c20) {
        if (row == y0) {
            *first = e01;
            *second = e12;
        } else if (row == y1) {
            *first = e12;
            *second = e20;
        } else {
            *first = e20;
            *second = e01;
        }
    } else if (c01) {
        *first = e01;
        *second = c12 ? e12 : c20 ? e20 : e01;
    } else if (c12) {
        *first = e12;
        *second = c20 ? e20 : e12;
    } else {
        *first = a0;
        *second = a1;
    }
}

void RND_ScanTriangle(Pt3D const points[3], Pt3D const normals[3], RGBFloat const& colour,
                      short row, short mode) {
    ViewClass const* v = curview;
    if (!v) return;
    // The copy is turned into view coordinates; the points themselves stay in model coordinates,
    // which the lighting below works with.
    Pt3D vp[3] = {points[0], points[1], points[2]};
    v->ModToView(3, vp, 0);
    double wx[3], wy[3];
    for (int i = 0; i < 3; ++i)
        v->ViewToWin(vp[i].x, vp[i].y, vp[i].z, &wx[i], &wy[i]);
    if (row < v->SMinY || row > v->SMaxY) return;
    // A triangle is dropped when all its corners lie on one side. One that passes may still reach
    // beyond the window, which is why the pixels are checked again.
    if (wy[0] < row && wy[1] < row && wy[2] < row) return;
    if (wy[0] > row && wy[1] > row && wy[2] > row) return;
    if (wx[0] < v->SMinX && wx[1] < v->SMinX && wx[2] < v->SMinX) return;
    if (wx[0] > v->SMaxX && wx[1] > v->SMaxX && wx[2] > v->SMaxX) return;
    const Pt3D toEye = v->viewNorm.neg();
    auto ends = [&](double a0, double a1, double a2, double* l, double* r) {
        GetLRExtents(wy[0], wy[1], wy[2], a0, a1, a2, row, l, r);
    };
    double xl, xr, zl, zr;
    ends(wx[0], wx[1], wx[2], &xl, &xr);
    ends(vp[0].z, vp[1].z, vp[2].z, &zl, &zr);
    Pt3D nl, nr, pl, pr;
    ends(normals[0].x, normals[1].x, normals[2].x, &nl.x, &nr.x);
    ends(normals[0].y, normals[1].y, normals[2].y, &nl.y, &nr.y);
    ends(normals[0].z, normals[1].z, normals[2].z, &nl.z, &nr.z);
    ends(points[0].x, points[1].x, points[2].x, &pl.x, &pr.x);
    ends(points[0].y, points[1].y, points[2].y, &pl.y, &pr.y);
    ends(points[0].z, points[1].z, points[2].z, &pl.z, &pr.z);
    long x1 = long(xl), x2 = long(xr);
    // Everything measured at the ends changes places together; swapping x alone would mirror depth
    // and shading along the row.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(zl, zr);
        std::swap(nl, nr);
        std::swap(pl, pr);
    }
    std::vector<float>& depth = RenderOptions.scanlineDepth;
    for (long x = x1; x <= x2 && !NewOption; ++x) {
        if (x < v->SMinX || x > v->SMaxX) continue;
        const size_t at = size_t(x - v->SMinX);
        // An unsized or too short buffer makes the pixel be skipped, not written past the end.
        if (at >= depth.size()) continue;
        // A span of one pixel takes its second end, the same choice CalcNormal makes.
        const double t = x2 == x1 ? 1.0 : double(x - x1) / double(x2 - x1);
        const float z = float(zl + t * (zr - zl));
        // An equal depth passes, so of two coinciding triangles the later one shows.
        if (z < depth[at]) continue;
        depth[at] = z;
        const Pt3D n(CalcNormal(x1, x2, x, nl.x, nr.x), CalcNormal(x1, x2, x, nl.y, nr.y),
                     CalcNormal(x1, x2, x, nl.z, nr.z));
        const Pt3D p(CalcNormal(x1, x2, x, pl.x, pr.x), CalcNormal(x1, x2, x, pl.y, pr.y),
                     CalcNormal(x1, x2, x, pl.z, pr.z));
        RGBFloat lit;
        // The stripe replaces the body's colour before lighting, and these modes bring the normal
        // to unit length first.
        if (mode == 33 || mode == 34) {
            Pt3D unit = n;
            unit.normalize();
            RGBFloat stripe;
            stripe.Set(ZebraPlotData.CalcZebraRGB(p, unit, mode == 33));
            TEXTURE_CalcRGB(p, unit, toEye, stripe, &lit);
        } else {
            TEXTURE_CalcRGB(p, n, toEye, colour, &lit);
        }
        RGB8 c;
        c.Set(lit);
        G2D_setpixel(short(x), row, c.red, c.green, c.blue);
    }
}

void RND_ScanModel(short mode) {
    ViewClass const* v = curview;
    if (!v || !thelist || !thelist->GetFirst()) return;
    std::vector<float>& depth = RenderOptions.scanlineDepth;
    try {
        // SMaxX is a pixel of its own, hence the 1: columns 0 to 799 need 800 entries. The max
        // keeps a reversed window from giving a huge size.
        depth.assign(size_t(std::max(0, v->SMaxX - v->SMinX)) + 1, kFar);
    } catch (std::bad_alloc const&) {
        // The user hears of it at the main loop's next memory check.
        SafeCheckPtr(nullptr, "scanline depth buffer");
        return;
    }
    LIGHT_SetLights(0);
    // The rows the drawing covers: its box's corners in window rows.
    // Each body's rows in this view, from its box, so that rows it misses skip it.
    struct Rows {
        EntData* entity;
        double top, bottom;
    };
    std::vector<Rows> bodies;
    double lo = 1e300, hi = -1e300;
    bool any = false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Displayable(e)) continue;
        Pt3D mn, mx;
        e->GetExtents(2, &mn, &mx);
        double top = 1e300, bottom = -1e300;
        // The bits of i pick the corner: 5 takes the largest x, the smallest y and the largest z.
        // All eight are needed, as in a turned view any of them may be the topmost.
        for (int i = 0; i < 8; ++i) {
            Pt3D c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
            v->ModToView(1, &c, 0);
            double wx = 0, wy = 0;
            v->ViewToWin(c.x, c.y, c.z, &wx, &wy);
            top = std::min(top, wy);
            bottom = std::max(bottom, wy);
            any = true;
        }
        lo = std::min(lo, top);
        hi = std::max(hi, bottom);
        // All displayed entities stretch the range of rows, but only solids and surfaces are
        // scanned.
        const unsigned char type = e->m_flags.type;
        if (type == ENT_SOLID || type == ENT_ASURF) bodies.push_back({e, top, bottom});
    }
    // Left before the prompt is touched, so there is nothing to put back.
    if (!any) return;
    // The prompt says a render is running; what it said before comes back at the end.
    const std::string prompt = promptState.text;
    const std::string running = SS_Text(kStr3551_RenderingPressEscapeTo);
    PROMPT_Message(1, 0, running.c_str());
    // Restores the prompt on every way out of the loops. It holds a reference, so the saved text
    // must be declared before it and so outlive it.
    struct PutBack {
        const std::string& text;
        ~PutBack() { PROMPT_Message(1, 0, text.c_str()); }
    } putBack{prompt};
    if (mode == 33 || mode == 34) ZebraPlotData.StartZebraRGB();
    // Rounded outwards, with last left out of the loop: an extent from 10.2 to 13.5 paints rows 10
    // to 13.
    const long first = long(std::floor(lo)), last = long(std::ceil(hi));
    for (long row = first; row < last && !NewOption; ++row) {
        if (row < v->SMinY || row > v->SMaxY) continue;
        // The abort flag is looked at on every fourth row; the rows painted so far stay.
        if (row % 4 == 0 && globals && globals->m_abortHit) break;
        // The buffer knows one row only, so depths of the row before must not hide this one.
        std::fill(depth.begin(), depth.end(), kFar);
        for (Rows const& body : bodies) {
            if (NewOption) break;
            EntData* e = body.entity;
            if (!e->CheckFlags() || row < std::floor(body.top) || row > std::ceil(body.bottom))
                continue;
            FacetStruct* facets = nullptr;
            long nv = 0, nf = 0, nn = 0;
            DPt3D *verts = nullptr, *norms = nullptr;
            SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &verts, &norms, 2);
            if (!facets || !verts) continue;
            RGBFloat colour;
            colour.Set(e->Color());
            // An index outside the arrays gives a default point, or the normal (0, 0, 1), so a bad
            // facet never reads past them.
            auto vert = [&](int32_t i) { return i >= 0 && i < nv ? Pt3D(verts[i]) : Pt3D(); };
            auto norm = [&](int32_t i) {
                return norms && i >= 0 && i < nn ? Pt3D(norms[i]) : Pt3D(0, 0, 1);
            };
            for (long k = 0; k < nf && !NewOption; ++k) {
                FacetStruct const& f = facets[k];
                const Pt3D p[3] = {vert(f.vertex[0]), vert(f.vertex[1]), vert(f.vertex[2])};
                const Pt3D n[3] = {norm(f.normal[0]), norm(f.normal[1]), norm(f.normal[2])};
                RND_ScanTriangle(p, n, colour, short(row), mode);
                // The second half of a quadrilateral, corners 2, 3, 0, which shares the diagonal
                // with the triangle just drawn.
                if (f.vertex[3] >= 0) {
                    const Pt3D q[3] = {p[2], vert(f.vertex[3]), p[0]};
                    const Pt3D m[3] = {n[2], norm(f.normal[3]), n[0]};
                    RND_ScanTriangle(q, m, colour, short(row), mode);
                }
            }
        }
    }
}

void RND_rt(short mode) {
    if (NewOption && (mode == 33 || mode == 34)) return;
    // Printing is settled first, so that it never goes to the 3D layer.
    if (globals && (globals->m_printing || globals->m_postScript)) {
        if (mode == 7 || mode == 8)
            HIDDEN_Lines(mode);
        else
            RENDER_PaintFacets(mode);
        return;
    }
    if (globals && globals->m_has3D && (mode == 2 || mode == 3 || mode == 4 || mode == 9)) {
        // An interrupted faceting ends the paint before anything is drawn.
        if (!RND_AllocateMesh()) return;
        SYS_3DSetRenderMethod(mode);
        RND_3DLib(mode);
        if (curview) {
            // RND_3DLib may have cleared the flag with its own frame, so it is set again around
            // this last step.
            globals->m_draw3D = 1;
            SYS_3DRepaint(3, VIEW_Camera(curview), mode);
            globals->m_draw3D = 0;
        }
        return;
    }
    if (mode == 7 || mode == 8) {
        HIDDEN_Lines(mode);
        return;
    }
    // Modes 2 to 6 look alike in this renderer: all are scanned as 5, and the scan itself tells
    // only 33 and 34 apart from the rest. A mode that matches no branch paints nothing.
    if (mode >= 2 && mode <= 6)
        RND_ScanModel(5);
    else if (mode == 33 || mode == 34)
        RND_ScanModel(mode);
}
