// Arrowheads, markers, points, normals, boxes and the origin marker drawn over geometry.
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/entities/pen.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Without globals the window counts as a 2D one, so the primitives below take their window-pixel
// path.
bool Draw3D() {
    return globals && globals->m_draw3D;
}
bool Printing() {
    return globals && globals->m_printing;
}

// A zero-length vector gives the zero vector instead of dividing by zero. An arrowhead whose tip
// and from coincide therefore has no direction, and its points all fall on the tip.
Pt3D Unit(Pt3D v) {
    const double l = v.length();
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : Pt3D(0, 0, 0);
}
Pt3D Mul(Pt3D v, double t) {
    return Pt3D(v.x * t, v.y * t, v.z * t);
}
Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The border itself counts as outside. It reads curview unchecked, so callers must have tested it
// first.
bool InsideWindow(short x, short y) {
    return x > curview->SMinX && x < curview->SMaxX && y > curview->SMinY && y < curview->SMaxY;
}

// Only the selection mode 10 enlarges a marker: a select size of 3 adds 6 pixels, any other mode
// adds 0.
short Extra(short mode) {
    return mode == 10 && prefs && prefs->m_select
               ? static_cast<short>(2 * prefs->m_select->m_selectSize)
               : 0;
}

// Draws a polyline of model points through the line primitive, on a scratch copy.
bool Outline(const Pt3D* pts, long n) {
    // The copy keeps the caller's points in model space, since the line primitive may overwrite
    // what it is given and callers go on to fill the same points. It holds 8 points, so n must not
    // exceed that; the arrowheads here need 6 at most.
    Pt3D copy[8];
    for (long i = 0; i < n; ++i)
        copy[i] = pts[i];
    const unsigned char before = globals ? globals->m_drawn : 0;
    // The flag is cleared so that afterwards it tells whether this very line drew something, then
    // merged with its earlier value so that a clipped outline does not erase the record of earlier
    // drawing. Without globals the answer is true.
    if (globals) globals->m_drawn = 0;
    DSP_DrawLine(n, copy, nullptr, 2);
    const bool drew = globals ? globals->m_drawn != 0 : true;
    if (globals) globals->m_drawn = static_cast<unsigned char>(drew || before);
    return drew;
}

// Takes at most 8 points and needs a current view. The points are only read, so they can still be
// outlined afterwards.
void FillWindow(const Pt3D* pts, short n, short mode) {
    short xs[8], ys[8];
    for (short i = 0; i < n; ++i)
        curview->ModToWin(pts[i], &xs[i], &ys[i]);
    DSP_Output()->Poly(n, xs, ys, mode);
}

// The filled triangle of arrowheads and normals: fill 1 filled, 0 framed, 2 outline only.
void Triangle(Pt3D tip, Pt3D from, Pt3D n, double L, double W, short fill, short mode) {
    // d runs along the arrow and s across it, perpendicular to the view normal, so the head
    // spreads sideways as seen by the viewer. With tip (10,0,0), from at the origin, n (0,0,1), L
    // 4 and W 2, d is (1,0,0), s is (0,1,0) and the base corners are (6,1,0) and (6,-1,0). The tip
    // is repeated to close the outline.
    const Pt3D d = Unit(tip - from), s = Unit(Cross(n, d));
    const Pt3D base = tip - Mul(d, L);
    const Pt3D pts[4] = {tip, base + Mul(s, W / 2), base - Mul(s, W / 2), tip};
    const short m = static_cast<short>(std::abs(mode));
    // Filling works in window pixels, so a 3D window gets just the outline, whatever the fill.
    if (!Draw3D() && fill != 2) {
        if (m == 2) {
            FillWindow(pts, 4, 2);
            if (fill == 0) Outline(pts, 4);
            return;
        }
        if (fill == 1) {
            FillWindow(pts, 4, m);
            return;
        }
        short xs[3], ys[3];
        for (int i = 0; i < 3; ++i)
            curview->ModToWin(pts[i], &xs[i], &ys[i]);
        const RGB8 bg =
            prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
        DSP_Output()->Triangle(bg, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
    }
    Outline(pts, 4);
}

} // namespace

// Works purely on its arguments, with no view needed. The points are built in a local array and
// copied out only when all of them fit, so a short buffer is left untouched. Kinds 4, 7 and 8 fall
// to the default and give no points.
long DSP_ArrowPts(Pt3D tip, Pt3D from, Pt3D n, double L, double W, short kind, Pt3D* out,
                  long room) {
    const Pt3D d = Unit(tip - from), s = Unit(Cross(n, d));
    Pt3D p[6];
    long count = 0;
    switch (kind) {
    case 1:
    case 3:
        // A chevron whose back is notched at 0.8 of its length. For a tip at (10,0,0) pointing
        // along +x, with n (0,0,1), L 5 and W 2, the barbs are (5,-1,0) and (5,1,0) and the notch
        // is (6,0,0).
        p[0] = tip;
        p[1] = tip - Mul(d, L) - Mul(s, W / 2);
        p[2] = tip - Mul(d, 0.8 * L);
        p[3] = tip - Mul(d, L) + Mul(s, W / 2);
        p[4] = tip;
        count = 5;
        break;
    case 2:
        // This set starts at from, so one polyline carries the shaft and then the closed triangle.
        p[0] = from;
        p[1] = tip;
        p[2] = tip - Mul(d, L) + Mul(s, W / 2);
        p[3] = tip - Mul(d, L) - Mul(s, W / 2);
        p[4] = tip;
        count = 5;
        break;
    case 5:
    case 6: {
        // A slash centred on the tip: the second end is the first mirrored through it. For tip
        // (10,0,0), d (1,0,0), s (0,1,0) and L 4, kind 5 runs from (8,2,0) to (12,-2,0) and kind 6
        // from (12,2,0) to (8,-2,0). The width is not used.
        const Pt3D p0 =
            kind == 5 ? tip - Mul(d, L / 2) + Mul(s, L / 2) : tip + Mul(d, L / 2) + Mul(s, L / 2);
        p[0] = p0;
        p[1] = tip - (p0 - tip);
        p[2] = tip;
        p[3] = tip;
        count = 4;
        break;
    }
    case 9:
    case 10:
        // A triangle turned backwards: its base lies across the tip and its apex is L behind it.
        // The base is L wide as well, so W plays no part.
        p[0] = tip - Mul(s, L / 2);
        p[1] = tip - Mul(d, L);
        p[2] = tip + Mul(s, L / 2);
        p[3] = tip - Mul(s, L / 2);
        count = 4;
        break;
    case 11: {
        // A diagonal cross drawn as one stroke, passing through the tip between its arms so that
        // no stray line joins them. Each arm reaches L/2 along and L/2 across the arrow; W is
        // ignored.
        const Pt3D e = Mul(s, L / 2), f = Mul(d, L / 2);
        p[0] = tip;
        p[1] = tip + e + f;
        p[2] = tip - e - f;
        p[3] = tip;
        p[4] = tip + e - f;
        p[5] = tip - e + f;
        count = 6;
        break;
    }
    default:
        return 0;
    }
    if (!out || count > room) return 0;
    for (long i = 0; i < count; ++i)
        out[i] = p[i];
    return count;
}

// Kinds 1, 3, 5, 6 and 9 to 11 take their points from DSP_ArrowPts, kind 2 uses the shared
// triangle, and kinds 7 and 8 are ovals in window pixels. Kind 4 and unknown kinds draw nothing.
void DSP_DrawArrow2(Pt3D tip, Pt3D from, Pt3D n, double L, double W, short kind, short mode) {
    if (!curview) return;
    const short m = static_cast<short>(std::abs(mode));
    Pt3D p[6];
    switch (kind) {
    case 1: {
        DSP_ArrowPts(tip, from, n, L, W, kind, p, 6);
        // The outline goes first because its result says whether any of the head was drawn; a head
        // clipped away entirely is then not filled either.
        if (Outline(p, 5) && !Draw3D()) FillWindow(p, 5, m);
        break;
    }
    case 2:
        Triangle(tip, from, n, L, W, 1, mode);
        break;
    case 3:
        DSP_ArrowPts(tip, from, n, L, W, kind, p, 6);
        Outline(p, 5);
        break;
    case 5:
    case 6:
        DSP_ArrowPts(tip, from, n, L, W, kind, p, 6);
        // The four points are two separate segments: the slash, then the tip joined to itself.
        Outline(p, 2);
        Outline(p + 2, 2);
        break;
    case 7:
    case 8: {
        if (Draw3D()) break;
        short x0, y0, x1, y1, tx, ty;
        // The radius is half the horizontal window distance between the model origin and (L,L,L),
        // so it follows the zoom: 12 pixels apart gives a radius of 6.
        curview->ModToWin(Pt3D(L, L, L), &x1, &y1);
        curview->ModToWin(Pt3D(0, 0, 0), &x0, &y0);
        const short r = static_cast<short>(std::abs(x1 - x0) / 2);
        curview->ModToWin(tip, &tx, &ty);
        if (!InsideWindow(tx, ty)) break;
        // Kind 8 is framed. Kind 7 is inverted in mode 2 and painted in any other mode.
        const short ovalKind = kind == 8 ? 5 : (mode == 2 ? 3 : 2);
        DSP_Output()->Oval(ovalKind, static_cast<short>(tx - r), static_cast<short>(ty - r),
                           static_cast<short>(tx + r), static_cast<short>(ty + r));
        // The oval bypasses the line primitive, so the drawn flag has to be set here by hand.
        if (globals) globals->m_drawn = 1;
        break;
    }
    case 9:
        DSP_ArrowPts(tip, from, n, L, W, kind, p, 6);
        if (!Draw3D()) FillWindow(p, 4, m);
        Outline(p, 4);
        break;
    case 10:
        DSP_ArrowPts(tip, from, n, L, W, kind, p, 6);
        Outline(p, 4);
        break;
    case 11:
        DSP_ArrowPts(tip, from, n, L, W, kind, p, 6);
        Outline(p, 6);
        break;
    default:
        break;
    }
}

// On entry count is the number of line points, on return the number of arrowhead points, 0 when
// there is no pen, no line or no arrow shown. A one-point line has no direction, so its head
// collapses onto that point.
void DSP_GetArrowPts(long& count, Pt3D* points, long room, pwLineFont* pen, short& closed) {
    if (!pen || !points || count < 1 || (!pen->QryShowArrowStart() && !pen->QryShowArrowEnd())) {
        count = 0;
        return;
    }
    // Both ends are copied before anything is written, because the arrowhead overwrites the same
    // array the line came in.
    const Pt3D first = points[0], second = count > 1 ? points[1] : points[0];
    const Pt3D last = points[count - 1], beforeLast = count > 1 ? points[count - 2] : points[0];
    const Pt3D n = curview ? curview->viewNorm : Pt3D(0, 0, -1);
    // Kinds 9 and 10 are drawn but give no point set to exporters.
    auto set = [&](Pt3D tip, Pt3D from, short kind) {
        // closed is only ever cleared, for the open slash kinds; otherwise it keeps the caller's
        // value, which must be set beforehand.
        if (kind == 5 || kind == 6) closed = 0;
        // The literal must be a long: both returns of the lambda have to deduce the same type.
        if (kind == 9 || kind == 10) return 0L;
        return DSP_ArrowPts(tip, from, n, pen->GetArrowLength(), pen->GetArrowWidth(), kind, points,
                            room);
    };
    count = 0;
    if (pen->QryShowArrowStart()) count = set(first, second, pen->GetArrowStart());
    // The end head is computed second and replaces the start one, count included, even if its kind
    // yields no points.
    if (pen->QryShowArrowEnd()) count = set(last, beforeLast, pen->GetArrowEnd());
}

namespace {
// Indexed by kind - 1, so the order is fixed by the kind numbers; "{none}" is kind 4. Kinds 9 to
// 11 have no text.
const char* const kArrowTexts[] = {"Filled Chevron", "Filled Triangle", "Frame Chevron",
                                   "{none}",         "Slash Right",     "Slash Left",
                                   "Filled Circle",  "Frame Circle"};
}

const char* DSP_ArrowType2Text(short kind, char* buffer, unsigned length) {
    if (kind < 1 || kind > 8) return nullptr;
    const char* text = kArrowTexts[kind - 1];
    // The strict comparison leaves room for the terminator: "{none}" has 6 characters and needs a
    // length of 7. With a smaller or null buffer the constant text is returned and the buffer
    // stays as it was, so callers should use the returned pointer.
    if (buffer && length > std::strlen(text)) {
        std::strcpy(buffer, text);
        return buffer;
    }
    return text;
}

// Compares whole texts, ignoring the case of ASCII letters: "filled chevron" gives 1, while
// "Slash" matches no entry fully. Null and unknown texts give 4, the kind for no arrowhead.
short DSP_Text2ArrowType(const char* text) {
    if (!text) return 4;
    for (short k = 1; k <= 8; ++k) {
        const char* t = kArrowTexts[k - 1];
        size_t i = 0;
        for (; t[i] && text[i]; ++i) {
            const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
            if (up(t[i]) != up(text[i])) break;
        }
        if (!t[i] && !text[i]) return k;
    }
    return 4;
}

void DSP_DrawMarker(Pt3D* p, short mode) {
    if (!curview || !p) return;
    const short extra = Extra(mode);
    // Printing takes the 2D path even when the window draws in 3D.
    if (Draw3D() && !Printing()) {
        DSP_Output()->Point3D(static_cast<short>(extra + 4), *p);
        return;
    }
    short half = 3;
    if (Printing()) {
        const SysAppStateRefs* st = SYS_AppState();
        const double ps = st && st->printerScale ? *st->printerScale : 1.0;
        // On paper the half size follows the printer scale: a scale of 4 gives 3 * 4 * 0.75 = 9
        // pixels. A missing scale counts as 1.
        half = static_cast<short>(std::round(3.0 * ps * 0.75));
    }
    short x, y;
    curview->ModToWin(*p, &x, &y);
    if (!InsideWindow(x, y)) return;
    const short t = static_cast<short>(extra + half);
    // A diamond around the point: at (100,50) with t 3 its corners are (97,50), (100,47), (103,50)
    // and (100,53).
    const short xs[4] = {static_cast<short>(x - t), x, static_cast<short>(x + t), x};
    const short ys[4] = {y, static_cast<short>(y - t), y, static_cast<short>(y + t)};
    DSP_Output()->Poly(4, xs, ys, mode);
}

void DSP_DrawPnt(Pt3D p) {
    if (!curview) return;
    if (Draw3D() && !Printing()) {
        DSP_Output()->Point3D(4, p);
        return;
    }
    short x, y;
    curview->ModToWin(p, &x, &y);
    if (InsideWindow(x, y)) DSP_Output()->ShowPoint(x, y);
}

void DSP_DrawHilitePnt(Pt3D p, short mode) {
    if (!curview) return;
    if (Draw3D() && !Printing()) {
        // The 3D layer gets no mode, so selection shows only as a larger point: 4 pixels plus
        // twice the select size.
        DSP_Output()->Point3D(static_cast<short>(mode == 10 ? Extra(10) + 4 : 4), p);
        return;
    }
    short x, y;
    curview->ModToWin(p, &x, &y);
    if (InsideWindow(x, y)) DSP_Output()->HilitePoint(x, y, mode);
}

void DSP_DrawNormal(Pt3D at, Pt3D const& direction, double length, short mode) {
    if (!curview) return;
    const Pt3D tip = at + Mul(Unit(direction), length);
    // The head is a fifth of the length long and a tenth wide, outline only: a normal of length 10
    // gets a head 2 by 1. A zero direction puts the tip on the start point.
    Triangle(tip, at, curview->viewNorm, 0.2 * length, 0.1 * length, 2, mode);
    Pt3D shaft[2] = {at, tip};
    DSP_DrawLine(2, shaft, nullptr, 2);
}

void DSP_DrawBox(const Pt3D* c) {
    if (!curview || !c) return;
    // Corners 0 to 3 and 4 to 7 must each go round one face, with corner k + 4 opposite corner k.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    short px[12][4];
    for (int e = 0; e < 12; ++e) {
        curview->ModToWin(c[kEdges[e][0]], &px[e][0], &px[e][1]);
        curview->ModToWin(c[kEdges[e][1]], &px[e][2], &px[e][3]);
        bool seen = false;
        // An edge that lands on the same window pixels as an earlier one, in the same direction,
        // is drawn once. Looking straight along the edges from k to k + 4 without perspective, for
        // instance, the second face falls on the first and is skipped.
        for (int k = 0; k < e && !seen; ++k)
            seen = std::memcmp(px[k], px[e], sizeof px[e]) == 0;
        if (seen) continue;
        Pt3D seg[2] = {c[kEdges[e][0]], c[kEdges[e][1]]};
        DSP_DrawLine(2, seg, nullptr, 2);
    }
}

void DSP_DrawBoxExtents(Pt3D const& min, Pt3D const& max) {
    Pt3D c[8];
    GEOMU_ExtentsToBox(min, max, c);
    // Every line gets its own array built from c, because drawing may overwrite its points and the
    // corners are needed again for the connecting edges.
    Pt3D lo[5] = {c[0], c[1], c[2], c[3], c[0]};
    DSP_DrawLine(5, lo, nullptr, 2);
    Pt3D hi[5] = {c[4], c[5], c[6], c[7], c[4]};
    DSP_DrawLine(5, hi, nullptr, 2);
    for (int k = 0; k < 4; ++k) {
        Pt3D e[2] = {c[k], c[k + 4]};
        DSP_DrawLine(2, e, nullptr, 2);
    }
}

namespace {

// The view box of an affine view without transforming the eight corners. Each view coordinate is
// ((x*a + y*b) + z*c) + d, taken in that order as the point transform does; rounded sums are
// monotone in each term, so the smallest and largest over the corners come from the smallest and
// largest of each term: the same numbers the corners give, in a fraction of the work.
bool AffineBoxViewExtents(Pt3D const& min, Pt3D const& max, Pt3D* lo, Pt3D* hi) {
    if (!curview || curview->Perspective()) return false;
    Matrix4 const& m = curview->ViewMatrix();
    // Row 3 holds the translation; a last column other than 0, 0, 0, 1 would call for a division
    // by w, which the term-by-term sums cannot express.
    if (m(0, 3) != 0.0 || m(1, 3) != 0.0 || m(2, 3) != 0.0 || m(3, 3) != 1.0) return false;
    // An infinite value times a zero coefficient is NaN, which would upset the min and max, so
    // such boxes go to the corner scan.
    for (double v : {min.x, min.y, min.z, max.x, max.y, max.z})
        if (!std::isfinite(v)) return false;
    double low[3], high[3];
    for (int k = 0; k < 3; ++k) {
        // A negative coefficient swaps the ends: x from 1 to 3 times -2 gives -2 and -6, so the
        // low term is -6, from max.x.
        const double ax = min.x * m(0, k), bx = max.x * m(0, k);
        const double ay = min.y * m(1, k), by = max.y * m(1, k);
        const double az = min.z * m(2, k), bz = max.z * m(2, k);
        const double sumLow = std::min(ax, bx) + std::min(ay, by);
        const double sumHigh = std::max(ax, bx) + std::max(ay, by);
        const double smallest = (sumLow + std::min(az, bz)) + m(3, k);
        const double largest = (sumHigh + std::max(az, bz)) + m(3, k);
        // Overflow leaves the corners to say what they give.
        if (!std::isfinite(smallest) || !std::isfinite(largest)) return false;
        // The corner scan starts from bounds of 1e12 and -1e12, so the results are held to those
        // as well: a smallest value of 2e12 comes out as 1e12.
        low[k] = std::min(1e12, smallest);
        high[k] = std::max(-1e12, largest);
    }
    *lo = Pt3D(low[0], low[1], low[2]);
    *hi = Pt3D(high[0], high[1], high[2]);
    return true;
}

// With no view the corners stay in model space, and each coordinate of the eight takes only the
// box's two values, met low first: folding those two into the start box as the corners' scan
// does (a value replaces the bound only when strictly beyond it) gives the same bits, signed
// zeros and NaNs included.
void ModelBoxExtents(Pt3D const& min, Pt3D const& max, Pt3D* lo, Pt3D* hi) {
    auto low = [](double a, double b) {
        // The operand order matters: a NaN fails the comparison and leaves the bound as it was. An
        // inverted box, min 5 and max 2, still gives low 2 and high 5.
        const double first = a < 1e12 ? a : 1e12;
        return b < first ? b : first;
    };
    auto high = [](double a, double b) {
        const double first = -1e12 < a ? a : -1e12;
        return first < b ? b : first;
    };
    *lo = Pt3D(low(min.x, max.x), low(min.y, max.y), low(min.z, max.z));
    *hi = Pt3D(high(min.x, max.x), high(min.y, max.y), high(min.z, max.z));
}

} // namespace

// Tries the cheapest way that gives exact results: model values without a view, term sums for an
// affine view, and the eight transformed corners for the rest. Either output may be null.
void DSP_BoxViewExtents(Pt3D const& min, Pt3D const& max, Pt3D* vmin, Pt3D* vmax) {
    if (!curview) {
        Pt3D lo, hi;
        ModelBoxExtents(min, max, &lo, &hi);
        if (vmin) *vmin = lo;
        if (vmax) *vmax = hi;
        return;
    }
    if (Pt3D lo, hi; AffineBoxViewExtents(min, max, &lo, &hi)) {
        if (vmin) *vmin = lo;
        if (vmax) *vmax = hi;
        return;
    }
    Pt3D c[8];
    GEOMU_ExtentsToBox(min, max, c);
    Pt3D lo, hi;
    V3GetDExtents(c, 8, 1, V3_EXTENTS_IN_VIEW, &lo, &hi);
    if (vmin) *vmin = lo;
    if (vmax) *vmax = hi;
}

void DSP_DrawOrigin(short mode, Pt3D p) {
    if (!curview) return;
    short x, y;
    curview->ModToWin(p, &x, &y);
    if (!InsideWindow(x, y)) return;
    auto s = [](int v) { return static_cast<short>(v); };
    // The marker has a fixed pixel size whatever the zoom: a ring of radius 8 with black triangles
    // above and below the centre, each pair sharing a base 5 pixels away from it.
    if (mode == 1 || mode == 2 || mode == 10) {
        DSP_Output()->Oval(5, s(x - 8), s(y - 8), s(x + 8), s(y + 8));
        const RGB8 black(0, 0, 0);
        DSP_Output()->Triangle(black, s(x - 5), s(y - 5), s(x + 5), s(y - 5), x, y);
        DSP_Output()->Triangle(black, s(x - 5), s(y - 5), s(x + 5), s(y - 5), x, s(y - 8));
        DSP_Output()->Triangle(black, s(x - 5), s(y + 5), s(x + 5), s(y + 5), x, y);
        DSP_Output()->Triangle(black, s(x - 5), s(y + 5), s(x + 5), s(y + 5), x, s(y + 8));
        if (globals) globals->m_drawn = 1;
    } else if (mode == 0 || mode == -2 || mode == -10) {
        // Modes 0, -2 and -10 erase the whole disc, including whatever else was drawn under it.
        // Other modes do nothing.
        DSP_Output()->Oval(1, s(x - 8), s(y - 8), s(x + 8), s(y + 8));
    }
}

namespace {

// Two lines side by side in the grey shades 7 and 5: shade 7 first when raised, else shade 5.
void TwoTone(short x1, short y1, short x2, short y2, short dx, short dy, short raised) {
    // The second line is the first shifted by (dx, dy), and the pen keeps the second shade
    // afterwards. A raised horizontal line at y 20 has shade 7 at 20 and shade 5 at 21.
    RGB8 seven, five;
    G2D_GetShadeColor(7, &seven);
    G2D_GetShadeColor(5, &five);
    DspOutput* out = DSP_Output();
    out->Colour(raised ? seven : five);
    out->MoveTo(x1, y1);
    out->LineTo(x2, y2);
    out->Colour(raised ? five : seven);
    out->MoveTo(static_cast<short>(x1 + dx), static_cast<short>(y1 + dy));
    out->LineTo(static_cast<short>(x2 + dx), static_cast<short>(y2 + dy));
}

} // namespace

void DSP_DrawHLine3D(short x1, short y, short x2, short raised) {
    if (x1 > x2) std::swap(x1, x2);
    TwoTone(x1, y, x2, y, 0, 1, raised);
}

void DSP_DrawVLine3D(short x, short y1, short y2, short raised) {
    if (y1 > y2) std::swap(y1, y2);
    TwoTone(x, y1, x, y2, 1, 0, raised);
}

namespace {
// One drawer at a time: installing another replaces it, and null turns the hidden-line display
// off.
void (*gHiddenLines)(short) = nullptr;
} // namespace

void DSP_SetHiddenLines(void (*drawer)(short mode)) {
    gHiddenLines = drawer;
}

void HIDDEN_Lines(short mode) {
    // Without a drawer it leaves before touching the prompt or the pen mode.
    if (!gHiddenLines) return;
    // The prompt tells of the work meanwhile and then says again what it said.
    const std::string said = promptState.text.substr(0, 255);
    PROMPT_Message(4, 0, SS_Text(kStr560_WorkingOutHiddenLines).c_str());
    G2D_pendrawmode(1, 1, 1);
    gHiddenLines(mode);
    PROMPT_Message(1, 0, said.c_str());
}
