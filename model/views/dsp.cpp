// The polyline primitive with line fonts, wide pens and arrowheads, the view-volume clipper and
// display lists.
#include "model/views/dsp.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/safemalloc.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/penstyles.h"
#include "model/entities/entdata.h"
#include "model/entities/pen.h"
#include "model/exchange/postscript.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws polylines through a replaceable output, gOutput, which is the window unless a caller sets
// another. DSP_DrawLine brings model points into view space where needed and picks solid, wide,
// dashed, 3D or PostScript drawing; the 2D routes end in ClipAndDraw or DrawOffset, which convert
// to window pixels. Dashes are measured along the line with GetPtAtLength and drawn as two-point
// pieces. Display lists are stored on an entity and played back through DSP_DrawLine. Further
// functions set wireframe depth offsets and work out layer opacities. The small helpers use
// curview unchecked, so the functions that call them test it first.
class WindowOutput final : public DspOutput {
public:
    void MoveTo(short x, short y) override { G2D_MoveTo(x, y); }
    void LineTo(short x, short y) override { G2D_LineTo(x, y); }
    void Poly(short n, const short* xs, const short* ys, short mode) override {
        G2D_DrawPoly(1, n, xs, ys, mode);
    }
    void Triangle(RGB8 const& c, short x1, short y1, short x2, short y2, short x3,
                  short y3) override {
        G2D_DrawTriangle(c, x1, y1, x2, y2, x3, y3);
    }
    void Oval(short kind, short x1, short y1, short x2, short y2) override {
        G2D_oval(kind, x1, y1, x2, y2, 0);
    }
    void ShowPoint(short x, short y) override { G2D_showpnt(x, y); }
    void HilitePoint(short x, short y, short mode) override { G2D_hilite_pt(x, y, mode); }
    void Colour(RGB8 const& c) override { G2D_setRGBcolor(c); }
    void ColourIndex(short index) override { G2D_setcolor(index); }
    void Line3D(const Pt3D* pts, long count) override { SYS_Draw3D(pts, count); }
    void Point3D(short size, Pt3D const& p) override { SYS_DrawPoint3D(size, p); }
};

WindowOutput gWindowOutput;
DspOutput* gOutput = &gWindowOutput;

// The longest polyline drawn from a display list at once (the work point buffer's size).
constexpr long kWorkPoints = 4000;

bool Draw3D() {
    return globals && globals->m_draw3D;
}
bool PostScript() {
    return globals && globals->m_postScript;
}
bool Printing() {
    return globals && globals->m_printing;
}
short DrawMode() {
    return globals ? globals->m_penMode : 1;
}
void SetDrawn() {
    if (globals) globals->m_drawn = 1;
}

double Length(Pt3D const& a, Pt3D const& b) {
    return (b - a).length();
}

Pt3D Lerp(Pt3D const& a, Pt3D const& b, double t) {
    return Pt3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

// A zero vector stays zero instead of dividing by zero, so a repeated point in a wide line gives a
// zero offset.
Pt3D WithLength(Pt3D v, double l) {
    const double n = v.length();
    return n > 0 ? Pt3D(v.x * l / n, v.y * l / n, v.z * l / n) : Pt3D(0, 0, 0);
}

Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void ToWin(Pt3D const& v, short* x, short* y) {
    curview->ViewToWin(v.x, v.y, v.z, x, y);
}

// The z bits of the clipper follow the eye-clip switch of the render settings.
bool DepthClip() {
    return RenderOptions.eyeClip;
}

// One bit for each side of the view volume that p lies beyond: 1 and 2 for x, 4 and 8 for y, 16
// and 32 for z. Zero means inside. Two ends that share a bit lie beyond the same side, so the line
// between them cannot be visible.
unsigned OutCode(Pt3D const& p) {
    const ViewClass& v = *curview;
    unsigned c = 0;
    if (p.x < v.viewMin.x) c |= 1;
    if (p.x > v.viewMax.x) c |= 2;
    if (p.y < v.viewMin.y) c |= 4;
    if (p.y > v.viewMax.y) c |= 8;
    if (DepthClip()) {
        if (p.z < v.viewMin.z) c |= 16;
        if (p.z > v.viewMax.z) c |= 32;
    }
    return c;
}

// A two-point piece of a polyline drawn with the dash procedure's width rule.
void DrawPiece(Pt3D a, Pt3D b, double w) {
    Pt3D piece[2] = {a, b};
    if (w >= 0)
        ClipAndDraw(2, piece);
    else
        DrawOffset(2, piece, -w);
}

// Draws the stretch between arc lengths a and b, split at the vertices.
template <class Draw> void Stretch(const Pt3D* pts, long count, double a, double b, Draw draw) {
    Pt3D A, B;
    // i and j are segment numbers, and a must not exceed b. A length that falls on a vertex
    // belongs to the segment before it. With vertices at lengths 0, 5 and 10, the stretch from 3
    // to 7 gives i = 0 and j = 1 and is drawn as 3 to 5 and 5 to 7, so a dash follows the corner.
    const long i = GetPtAtLength(pts, count, a, &A);
    const long j = GetPtAtLength(pts, count, b, &B);
    if (i == j) {
        draw(A, B);
        return;
    }
    draw(A, pts[i + 1]);
    for (long k = i + 1; k < j; ++k)
        draw(pts[k], pts[k + 1]);
    draw(pts[j], B);
}

double TotalLength(const Pt3D* pts, long count) {
    double l = 0;
    for (long i = 0; i + 1 < count; ++i)
        l += Length(pts[i], pts[i + 1]);
    return l;
}

// One period of a line font: a positive entry is a dash, a negative one a gap and zero a dot. n
// counts the entries in use and P is the sum of their absolute lengths.
struct DashPattern {
    double e[16] = {};
    int n = 0;
    double P = 0;
};

DashPattern GetPattern(pwLineFont* pen) {
    double out[64] = {};
    LFM_GetParams(pen->GetLineStyle(), pen->GetScale(), out);
    DashPattern p;
    // The first value is the entry count and the entries follow it: 3, 0.5, -0.2, 0 becomes a
    // dash, a gap and a dot with P = 0.7. The clamp keeps the copy inside both arrays.
    p.n = std::clamp(static_cast<int>(out[0]), 0, 15);
    for (int i = 0; i < p.n; ++i) {
        p.e[i] = out[i + 1];
        p.P += std::fabs(p.e[i]);
    }
    return p;
}

// The dash walk over view points (2D) or model points (3D).
template <class Dash, class Dot>
void DashWalk(const DashPattern& pat, const Pt3D* pts, long count, Dash dash, Dot dot) {
    const double L = TotalLength(pts, count);
    // A period near zero would hardly advance pos, and an extreme number of repeats would take too
    // long, so nothing is drawn in either case. The last repeat may run past L; GetPtAtLength then
    // holds the excess at the last point, which cuts the final dash at the line's end.
    if (pat.P <= 1e-6 || L / pat.P > 100000) return;
    double pos = 0;
    for (int rep = 0; pos < L && rep <= 100000; ++rep) {
        for (int k = 0; k < pat.n; ++k) {
            const double v = pat.e[k];
            const double start = pos;
            pos += std::fabs(v);
            if (v > 0)
                dash(start, pos);
            else if (v == 0)
                dot(pos);
        }
    }
}

void Dashed2D(long count, Pt3D* pts, pwLineFont* pen, DashPattern const& pat) {
    const double w = GetAdustedPenWidth(pen);
    DashWalk(
        pat, pts, count,
        [&](double a, double b) {
            Stretch(pts, count, a, b, [&](Pt3D const& p, Pt3D const& q) { DrawPiece(p, q, w); });
        },
        [&](double at) {
            if (w < 0) {
                Pt3D p, q;
                // w is negative here, so at + w / 2 lies before the dot and at - w / 2 after it: w
                // = -0.4 at length 3 runs from 2.8 to 3.2. The dot is thus as long as the pen is
                // wide, and is cut short at the ends of the line.
                GetPtAtLength(pts, count, at + w / 2, &p);
                GetPtAtLength(pts, count, at - w / 2, &q);
                Pt3D piece[2] = {p, q};
                DrawOffset(2, piece, -w);
            } else {
                Pt3D p;
                GetPtAtLength(pts, count, at, &p);
                DrawPiece(p, p, w);
            }
        });
}

void Draw3DPoints(long count, Pt3D* pts) {
    gOutput->Line3D(pts, count);
    SetDrawn();
}

// The 3D dash walk centres the pattern so that both ends of the polyline look alike. j is the
// entry (0-based) at which the pattern, repeated from the start, first reaches the length L,
// and S the sum reached there.
void PatternReach(DashPattern const& pat, double L, int* j, double* S) {
    // The caller must have ruled out a pattern of zero length, or the loop would not end. For a
    // dash of 2 and a gap of 1 with L = 7 the sums are 2, 3, 5, 6, 8, which gives j = 0 and S = 8.
    double sum = 0;
    int k = 0;
    *j = 0;
    while (sum < L) {
        sum += std::fabs(pat.e[k]);
        *j = k;
        k = (k + 1) % pat.n;
    }
    *S = sum;
}

void Dashed3D(long count, Pt3D* pts, DashPattern const& pat) {
    const int n = pat.n;
    if (n < 1) return;
    const double L = TotalLength(pts, count);
    auto stretch = [&](double a, double b) {
        Stretch(pts, count, a, b, [&](Pt3D const& p, Pt3D const& q) {
            // The piece is a copy because DSP_DrawLine may transform its points in place. The null
            // pen makes it draw solid, so the dash code is not entered again.
            Pt3D piece[2] = {p, q};
            DSP_DrawLine(2, piece, nullptr, 2);
        });
    };
    auto dot = [&](double at) {
        Pt3D p;
        GetPtAtLength(pts, count, at, &p);
        gOutput->Point3D(2, p);
    };
    const bool tooMany = pat.P <= 1e-6 || L / pat.P > 100000;
    const bool hasDash = std::any_of(pat.e, pat.e + n, [](double v) { return v > 0; });
    if (hasDash) {
        // Too short for the pattern to show a dash at both ends, so the line is drawn whole: with
        // a dash of 2 and a gap of 1 this holds for L below 2.
        if (L < pat.P - pat.e[0] / 2) {
            stretch(0, L);
            return;
        }
        if (tooMany) return;
        int j = 0;
        double S = 0;
        PatternReach(pat, L, &j, &S);
        double lead = (S - L) / 2;
        // When the pattern reaches L after its first entry, both end dashes are lengthened by
        // lead. With a dash of 2, a gap of 1 and L = 8.5, j = 1 and S = 9, so lead is 0.25: the
        // first dash covers 0 to 2.25, and the third repeat, which is the last, draws 6.25 to 8.5.
        const bool centred = j > 0;
        if (centred) {
            lead = std::fabs(pat.e[j]) - (S - L);
            for (int i = 1; i < j; ++i)
                lead += std::fabs(pat.e[i]);
            lead /= 2;
        }
        const long reps = static_cast<long>(L / pat.P) + 1;
        // When the end falls in the first entry the pattern starts before the line, which shortens
        // both end dashes alike. With a dash of 2, a gap of 1 and L = 7, lead is 0.5 and pos
        // starts at -0.5: the first dash covers 0 to 1.5 and the last 5.5 to 7.
        double pos = centred ? lead : -lead, start = 0;
        for (long rep = 1; pos < L && rep <= 100001; ++rep) {
            // The first stretch of all runs from the line's start, whatever the lead.
            if (rep > 1) start = pos;
            if (centred && rep == reps) {
                stretch(start, L);
                return;
            }
            for (int k = 0; k < n; ++k) {
                const double v = pat.e[k];
                if (k > 0) start = pos;
                pos += std::fabs(v);
                if (pos > L) {
                    // The pattern runs past the end: the entry that holds the end decides how
                    // the line ends.
                    int u = n - 1;
                    double back = 0;
                    for (int i = n - 1; i >= 0; --i) {
                        back += std::fabs(pat.e[i]);
                        if (pos - back < L) {
                            u = i;
                            break;
                        }
                    }
                    if (pat.e[u] != 0)
                        stretch(start, L);
                    else if (pat.e[(u + 1) % n] == 0)
                        dot(L);
                    return;
                }
                if (v > 0)
                    stretch(start, pos);
                else if (v == 0)
                    dot(pos);
            }
        }
        return;
    }
    // Dots and gaps only: a dot on the first point, the left-over length in the first and the
    // last gap.
    if (L < pat.P + std::fabs(pat.e[n - 1])) {
        dot(0);
        dot(L);
        return;
    }
    if (tooMany) return;
    int j = 0;
    double S = 0;
    PatternReach(pat, L, &j, &S);
    // Half the part of the final gap that lies within the line goes to each end. For a dot and a
    // gap of 1 with L = 5.5, S is 6 and lead is 0.25, so the dots fall at 0, 1.25, 2.25, 3.25,
    // 4.25 and 5.5.
    const double lead = pat.e[j] < 0 ? (std::fabs(pat.e[j]) - (S - L)) / 2 : 0;
    const long reps = static_cast<long>(L / pat.P) + 1;
    double pos = 0, dotpos = 0;
    for (long rep = 1; pos <= L && rep <= 100001; ++rep) {
        if (rep == 1 || rep == reps - 1) pos += lead;
        for (int k = 0; k < n; ++k) {
            pos += std::fabs(pat.e[k]);
            if (pat.e[k] == 0) dot(dotpos);
        }
        dotpos = pos;
    }
}

} // namespace

// Null selects the window, and null is also the answer when the window was in use. A caller can
// therefore pass the returned value back to restore the earlier output, and gOutput itself is
// never null.
DspOutput* DSP_SetOutput(DspOutput* output) {
    DspOutput* previous = gOutput == &gWindowOutput ? nullptr : gOutput;
    gOutput = output ? output : &gWindowOutput;
    return previous;
}

// Moves the ends of the line onto the view volume in place and answers whether a part is visible.
// Each pass takes one outside end to one side and computes its code again. With x limits 0 and 10,
// a line from x = -5 to 15 first becomes 0 to 15, then 0 to 10, and the third pass accepts it. The
// ends may have been changed even when the answer is 0.
short DSP_ClipVector(Pt3D* a, Pt3D* b, unsigned char* moved) {
    if (moved) *moved = 0;
    if (!curview || !a || !b) return 0;
    const ViewClass& v = *curview;
    unsigned ca = OutCode(*a), cb = OutCode(*b);
    for (int pass = 0; pass < 9; ++pass) {
        if (!(ca | cb)) return 1;
        if (ca & cb) return 0;
        const bool first = ca != 0;
        const unsigned c = first ? ca : cb;
        Pt3D& p = first ? *a : *b;
        // The direction is taken again on each pass because an earlier pass may have moved an end.
        // The new point goes into q first, since p refers to one of the two ends that the
        // calculation still reads.
        const Pt3D d = *b - *a;
        double t = 0;
        Pt3D q;
        auto along = [&](double value, double from, double delta) {
            t = delta != 0 ? (value - from) / delta : 0;
            q = Pt3D(a->x + t * d.x, a->y + t * d.y, a->z + t * d.z);
        };
        if (c & 8) {
            along(v.viewMax.y, a->y, d.y);
            // Setting the coordinate to the limit itself keeps rounding from leaving the point
            // just outside, where the same bit would be set again on the next pass.
            q.y = v.viewMax.y;
        } else if (c & 4) {
            along(v.viewMin.y, a->y, d.y);
            q.y = v.viewMin.y;
        } else if (c & 2) {
            along(v.viewMax.x, a->x, d.x);
            q.x = v.viewMax.x;
        } else if (c & 1) {
            along(v.viewMin.x, a->x, d.x);
            q.x = v.viewMin.x;
        } else if (c & 32) {
            along(v.viewMax.z, a->z, d.z);
            q.z = v.viewMax.z;
        } else {
            along(v.viewMin.z, a->z, d.z);
            q.z = v.viewMin.z;
        }
        p = q;
        if (moved) *moved = 1;
        (first ? ca : cb) = OutCode(p);
    }
    if (!(ca | cb)) return 1;
    if (!(ca & cb)) PROMPT_Message(4, 0, SS_Text(kStr555_LineCouldNotBe).c_str());
    return 0;
}

void ClipAndDraw(long count, Pt3D* pts) {
    if (!curview || !pts || count < 1) return;
    short x, y;
    ToWin(pts[0], &x, &y);
    gOutput->MoveTo(x, y);
    if (count == 1) {
        Pt3D a = pts[0], b = pts[0];
        // A single point is tested as a line of no length, and a visible one is drawn as a line to
        // the position the pen already has.
        if (DSP_ClipVector(&a, &b, nullptr)) {
            SetDrawn();
            gOutput->LineTo(x, y);
        }
        return;
    }
    for (long i = 0; i + 1 < count; ++i) {
        Pt3D a = pts[i], b = pts[i + 1];
        unsigned char moved = 0;
        if (!DSP_ClipVector(&a, &b, &moved)) continue;
        SetDrawn();
        // An unmoved segment needs no MoveTo: its start is inside the view, so the segment before
        // it was drawn up to that same point, or it is the first one and the pen was placed above.
        // After a clipped or skipped segment the pen is elsewhere and must be moved.
        if (moved) {
            short sx, sy;
            ToWin(a, &sx, &sy);
            gOutput->MoveTo(sx, sy);
        }
        short ex, ey;
        ToWin(b, &ex, &ey);
        gOutput->LineTo(ex, ey);
    }
}

// Draws a line of the given view width as one filled quadrilateral for each segment. The input is
// copied because clipping changes the points, while callers still hold theirs.
void DrawOffset(long count, const Pt3D* input, double width) {
    if (!curview || !input || count < 1) return;
    std::vector<Pt3D> p(input, input + count);
    double x0, x1, yy;
    curview->ViewToWin(0.0, 0.0, 0.0, &x0, &yy);
    curview->ViewToWin(width, 0.0, 0.0, &x1, &yy);
    // The width is measured in window pixels; below two pixels a filled shape would add nothing
    // over a plain line.
    if (std::fabs(x1 - x0) < 2 || count < 2) {
        ClipAndDraw(count, p.data());
        return;
    }
    if (count == 2 && !DSP_ClipVector(&p[0], &p[1], nullptr)) return;
    const Pt3D up(0, 0, 1);
    auto h = [&](Pt3D const& d) { return WithLength(Cross(up, d), width / 2); };
    auto fill = [&](Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d) {
        short xs[4], ys[4];
        const Pt3D q[4] = {a, b, c, d};
        for (int k = 0; k < 4; ++k)
            ToWin(q[k], &xs[k], &ys[k]);
        gOutput->Poly(4, xs, ys, DrawMode());
    };
    Pt3D d = p[1] - p[0];
    Pt3D A = p[0] + h(d), B = p[0] - h(d);
    for (long k = 0; k + 2 < count; ++k) {
        const Pt3D pk1 = p[k + 1];
        const Pt3D d2 = p[k + 2] - pk1;
        const Pt3D Q = pk1 + h(d2);
        // The mitre corner: where the previous edge meets the next one.
        Pt3D X = Q;
        // Intersects the offset edge through A with the one through Q. For (0,0), (10,0), (10,10)
        // and width 2, A is (0,1), Q is (9,0), den is 100 and t is 0.9, so X is (9,1) and its
        // mirror M about the corner is (11,-1). Nearly parallel edges have no usable intersection
        // and keep Q.
        const double den = d.x * d2.y - d.y * d2.x;
        if (std::fabs(den) > 1e-4 * d.length() * d2.length()) {
            const double t = ((Q.x - A.x) * d2.y - (Q.y - A.y) * d2.x) / den;
            X = Pt3D(A.x + t * d.x, A.y + t * d.y, A.z + t * d.z);
        }
        const Pt3D M = pk1 - (X - pk1);
        fill(B, A, X, M);
        A = X;
        B = M;
        d = d2;
    }
    const Pt3D last = p[static_cast<size_t>(count - 1)];
    fill(B, A, last + h(d), last - h(d));
    SetDrawn();
}

// Finds the point at a distance along the polyline and returns the number of its segment. A length
// below zero gives the first point and one past the end gives the last point with segment count -
// 2, so with two or more points the result plus one is a valid index.
long GetPtAtLength(const Pt3D* pts, long count, double length, Pt3D* out) {
    if (count < 1) return 0;
    if (length < 1e-5 || count == 1) {
        *out = pts[0];
        return 0;
    }
    double sum = 0;
    for (long i = 0; i + 1 < count; ++i) {
        const double l = Length(pts[i], pts[i + 1]);
        if (sum + l >= length) {
            *out = l > 0 ? Lerp(pts[i], pts[i + 1], (length - sum) / l) : pts[i];
            return i;
        }
        sum += l;
    }
    *out = pts[count - 1];
    return count - 2;
}

// Scales a width by the screen resolution, and by the printer scale when printing, ignoring its
// sign. The result stays within 1 to 400 pixels: 0.02 at 96 dots per inch is 1.92 and gives 2, and
// a zero width still gives 1.
short DSP_WidthToPixelWidth(double w) {
    if (!curview) return 0;
    const float dpi = static_cast<float>(SYS_GetScreenDPI());
    double e = std::fabs(w) * dpi;
    if (Printing()) {
        const SysAppStateRefs* st = SYS_AppState();
        const double ps = st && st->printerScale ? *st->printerScale : 1.0;
        e = std::fabs(w * dpi * ps);
    }
    e = std::round(e);
    if (e <= 0) return 1;
    if (e > 400) return 400;
    return static_cast<short>(e);
}

// The sign of the result selects the drawing method. A positive pen width comes back unchanged and
// leads to a plain line; a zero or negative one is turned into pixels, then into a view length,
// and returned negative so that the dash code fills a shape of that width. curview must be set.
double GetAdustedPenWidth(pwLineFont* pen) {
    const double w = pen ? pen->GetWidth() : 1.0;
    if (w > 0) return w;
    G2D_PenWidth(1);
    const short px = DSP_WidthToPixelWidth(w);
    double a, b, z;
    curview->WinToView(static_cast<short>(0), static_cast<short>(0), &a, &z, &z);
    curview->WinToView(px, static_cast<short>(0), &b, &z, &z);
    return -std::fabs(b - a);
}

void DSP_DrawLine(long count, Pt3D* pts, pwLineFont* pen, short mode) {
    if (!curview || count < 1 || !pts) return;
    const bool styled = pen && (pen->GetLineStyle() || Printing());
    const bool arrows = pen && (pen->QryShowArrowStart() || pen->QryShowArrowEnd());
    Pt3D ends[4];
    // The end points are kept before any drawing, because ModToView below overwrites pts and the
    // arrowheads need the points as the caller gave them.
    if (arrows) {
        ends[0] = pts[0];
        ends[1] = count > 1 ? pts[1] : pts[0];
        ends[2] = pts[count - 1];
        ends[3] = count > 1 ? pts[count - 2] : pts[0];
    }
    if (!PostScript()) {
        if (!Draw3D() && mode == 2) curview->ModToView(count, pts, 0);
        bool solid = !styled;
        DashPattern pat;
        if (styled && pen->GetLineStyle()) {
            pat = GetPattern(pen);
            // A pattern this short would blur into a line anyway: in a view 200 wide, a period
            // below 0.2 is drawn solid. This also catches a pattern without entries.
            if (pat.P < 0.001 * (curview->viewMax.x - curview->viewMin.x)) solid = true;
        }
        if (solid) {
            if (Draw3D() && !Printing())
                Draw3DPoints(count, pts);
            else if (styled && !Draw3D() && pen->GetWidth() < 0)
                DrawOffset(count, pts, std::fabs(GetAdustedPenWidth(pen)));
            else
                ClipAndDraw(count, pts);
        } else if (!Draw3D()) {
            if (pen->GetLineStyle())
                Dashed2D(count, pts, pen, pat);
            else if (pen->GetWidth() < 0)
                DrawOffset(count, pts, std::fabs(GetAdustedPenWidth(pen)));
            else
                ClipAndDraw(count, pts);
        } else if (!Printing()) {
            if (pat.n > 0) Dashed3D(count, pts, pat);
        } else {
            ClipAndDraw(count, pts);
        }
    } else {
        PS_Draw(count, pts, Draw3D() || mode == 2);
    }
    if (arrows) {
        // The model direction towards the viewer's eye is not needed: arrowheads lie in the
        // view plane across the line.
        const Pt3D n = curview->viewNorm;
        if (pen->QryShowArrowStart())
            DSP_DrawArrow2(ends[0], ends[1], n, pen->GetArrowLength(), pen->GetArrowWidth(),
                           pen->GetArrowStart(), DrawMode());
        if (pen->QryShowArrowEnd())
            DSP_DrawArrow2(ends[2], ends[3], n, pen->GetArrowLength(), pen->GetArrowWidth(),
                           pen->GetArrowEnd(), DrawMode());
    }
}

void DSP_DrawDashedVector(Pt3D const& a, Pt3D const& b) {
    if (!curview) return;
    const short saved = SYS_3D_SetLineWidth(1);
    Pt3D m0, m3;
    curview->WinToMod(static_cast<short>(0), static_cast<short>(0), &m0.x, &m0.y, &m0.z);
    curview->WinToMod(static_cast<short>(3), static_cast<short>(0), &m3.x, &m3.y, &m3.z);
    // s is the model length of three window pixels, so the dashes keep their size on screen at any
    // zoom. A vector shorter than one dash is drawn whole.
    const double s = Length(m0, m3);
    const double l = Length(a, b);
    if (l < s || s <= 0) {
        Pt3D piece[2] = {a, b};
        DSP_DrawLine(2, piece, nullptr, 2);
    } else {
        const long k = std::min<long>(static_cast<long>(l / s), 100000);
        // Only the even parts are drawn, the odd ones are the gaps: k = 5 draws the first, third
        // and fifth fifth of the vector.
        for (long i = 0; i < k; i += 2) {
            Pt3D piece[2] = {Lerp(a, b, double(i) / k), Lerp(a, b, double(i + 1) / k)};
            DSP_DrawLine(2, piece, nullptr, 2);
        }
    }
    if (saved > 0) SYS_3D_SetLineWidth(saved);
}

void DSP_DrawDisplayList(short kind, const DPt3D* list, long capacity) {
    if (kind != 5 || !list || capacity < 1) return;
    // Counts are 32-bit and checked against the list's capacity; a polyline longer than the
    // work buffer is drawn in pieces that share their joints.
    const long lines = static_cast<long>(list[0].x);
    std::vector<Pt3D> work(static_cast<size_t>(kWorkPoints));
    long at = 1;
    for (long l = 0; l < lines && at < capacity; ++l) {
        const long m = static_cast<long>(list[at].x);
        ++at;
        // A count that does not fit in the rest of the list ends the drawing, since the position
        // of every later polyline depends on it.
        if (m < 0 || m > capacity - at) return;
        long done = 0;
        while (done < m) {
            // Each later piece starts again at the last point drawn, so no gap appears. With 5000
            // points the first piece takes 0 to 3999 and the second 3999 to 4999.
            const long first = done == 0 ? 0 : done - 1;
            const long n = std::min(kWorkPoints, m - first);
            for (long k = 0; k < n; ++k) {
                const DPt3D& q = list[at + first + k];
                work[static_cast<size_t>(k)] = Pt3D(q.x, q.y, q.z);
            }
            DSP_DrawLine(n, work.data(), nullptr, 2);
            done = first + n;
            if (n < 2) break;
        }
        at += m;
    }
}

// Appends a polyline to the entity's list, where the first x holds the number of polylines and
// each polyline is a count followed by its points. The list may be moved, so pointers taken
// earlier must not be used afterwards. If it cannot grow, the entity loses the whole list and null
// is returned.
DPt3D* DSP_AddMultiList(EntData* e, const Pt3D* pts, long n) {
    if (!e || !e->m_dpts || !pts || n < 0) return nullptr;
    long b = 1;
    const long lines = static_cast<long>(e->m_dpts[0].x);
    // Steps from count to count to find the first free place: a list with one polyline of 3 points
    // gives b = 1 + 3 + 1 = 5.
    for (long l = 0; l < lines && b < e->m_numDPts; ++l)
        b += static_cast<long>(e->m_dpts[b].x) + 1;
    if (b <= 0 || b > e->m_numDPts) return nullptr;
    if (e->m_numDPts < n + b + 1) {
        const long cap = n + b + 501;
        auto* grown = reinterpret_cast<DPt3D*>(SafeRealloc(
            reinterpret_cast<long*>(e->m_dpts), cap * static_cast<long>(sizeof(DPt3D)), 0));
        if (!grown) {
            SafeFree(reinterpret_cast<long*>(e->m_dpts));
            e->m_dpts = nullptr;
            e->m_numDPts = 0;
            return nullptr;
        }
        // The spare room is read as points by the extents until it is used: never left unset.
        for (long k = e->m_numDPts; k < cap; ++k)
            grown[k] = DPt3D(0.0f, 0.0f, 0.0f);
        e->m_dpts = grown;
        e->m_numDPts = static_cast<int32_t>(cap);
    }
    DPt3D* list = e->m_dpts;
    list[0].x = static_cast<float>(lines + 1);
    list[b] = DPt3D(static_cast<float>(n), 0.0f, 0.0f);
    for (long k = 0; k < n; ++k)
        list[b + 1 + k] = DPt3D(pts[k]);
    return list;
}

// An offset along the line of sight: kinds 0 and 2 point towards the eye, 1 and 3 away from it,
// and 2 and 3 are 1.2 times as long. In a view 100 wide the length is 0.35, or 0.42 for kind 2.
// When that exceeds the depth range, 0.3 of the range is used as the base instead.
Pt3D RND_GetDepth(short kind) {
    if (!curview) return Pt3D(0, 0, 0);
    Pt3D eye, target;
    double nearD = 0, farD = 0;
    VIEW_GetEyePtAndLimits(curview, eye, target, nearD, farD, 0, curview->Perspective() ? 1 : 0);
    const double d = std::fabs(farD - nearD);
    double f = 0.0035 * (curview->viewMax.x - curview->viewMin.x);
    if (f > d) f = 0.3 * d;
    const Pt3D toEye = eye - target;
    const double len = toEye.length();
    if (kind < 0 || kind > 3 || len <= 0) return toEye;
    const double l = (kind >= 2 ? 1.2 * f : f) / len;
    const double s = (kind == 0 || kind == 2) ? l : -l;
    return Pt3D(toEye.x * s, toEye.y * s, toEye.z * s);
}

// Kinds 4 and 5 act as 2 and 3. The answer is 0 only outside 3D drawing; line-like render modes
// answer 1 with the depth left as it was.
short RND_SetWireDepth(short kind, short mode, const void*, short forward) {
    if (kind == 4) kind = 2;
    if (kind == 5) kind = 3;
    if (!globals || !globals->m_draw3D) return 0;
    if (RND_ModeIsLineLike(static_cast<unsigned>(mode))) return 1;
    SYS_3DSetWireframeDepth(0, RND_GetDepth(kind), forward);
    if (kind == 0 || kind == 3) SYS_3DSetRenderMethod(1);
    return 1;
}

void VIEW_SetSelectDepth(EntData* entity, short kind) {
    if (!entity || !entity->m_flags.selected) return;
    const unsigned char type = entity->m_flags.type;
    if (type == ENT_SOLID || type == ENT_ASURF || type == ENT_MESH) return;
    RND_SetWireDepth(kind, short(RenderOptions.renderMode), entity->m_extents, 1);
}

// Turns the share each layer should have in the final picture into the opacity it needs under the
// layers after it. Shares 0.5, 0.25, 0.25 give, from the last back, 0.25, then 0.25 / 0.75 =
// 0.333, then 0.5 / 0.5 = 1. Negative shares count as zero.
void CalcValues(double* shares, double* out, int n) {
    if (n < 1 || !shares || !out) {
        MSGLOG_AddErrorMsg("error size!", __FILE__, __LINE__);
        return;
    }
    std::vector<double> s(static_cast<size_t>(n));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        s[i] = shares[i] > 0.0 ? shares[i] : 0.0;
        sum += s[i];
    }
    // Shares that add up to more than 1 are scaled down to 1, while a smaller sum is kept, which
    // leaves the stack partly transparent.
    const double divisor = std::max(1.0, sum);
    double uncovered = 1.0; // product of (1 - opacity) of the layers after the current one
    bool covered = false;   // a later layer hides all that lies under it
    for (int i = n - 1; i >= 0; --i) {
        double share = s[i] / divisor;
        if (share > 0.0 && covered) MSGLOG_AddErrorMsg("error r1!", __FILE__, __LINE__);
        double o = uncovered > 1e-12 ? share / uncovered : 0.0;
        o = std::clamp(o, 0.0, 1.0);
        out[i] = o;
        uncovered *= 1.0 - o;
        covered = covered || 1.0 - o < 0.0001;
    }
}

DspOutput* DSP_Output() {
    return gOutput;
}
