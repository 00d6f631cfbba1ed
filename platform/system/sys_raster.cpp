/*
 * Turns shapes into pixels by two routes. The span templates take a Sink, either a RasterMask or a
 * RasterPainter, and hand it runs of whole pixels row by row; the remaining shapes are worked out
 * in masks, often as an outer mask less an inner one. RAS_Paint joins the routes by feeding a
 * mask's rows to a painter. Painting ends in PaintFull for full coverage and PaintPartial for the
 * rest. Sinks cut what they receive to their own bounds, so shapes may extend past them.
 */
#include "platform/system/sys_raster.h"

#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>

namespace {

// Degrees per radian; AngleOf scales the result of atan2 by it.
constexpr double kDegrees = 57.29577951308232;

// Fills m from the rows and columns of r where inside(pixel centre) holds.
template <class Inside> void FillWhere(RasterMask& m, const RasterRect& r, Inside inside) {
    // Cutting to the mask first keeps the test from running on pixels that Cover would drop; no
    // overlap gives an all-zero rectangle and no iterations.
    const RasterRect b = RAS_Intersect(m.Bounds(), r);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (inside(x + 0.5, y + 0.5)) m.Cover(x, y);
}

// Goes through Cover, so pixels already in the target keep the larger value: 90 merged onto 200
// leaves 200.
void Merge(RasterMask& into, const RasterMask& from) {
    const RasterRect b = from.Bounds();
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (uint8_t a = from.At(x, y)) into.Cover(x, y, a);
}

// The result may be crossed over: a width of 4 inset by 3 gives left 3 and right 1. Callers rely
// on Empty() being true for it.
RasterRect Inset(const RasterRect& r, int dx, int dy) {
    return RasterRect{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

// The angle of a point from the centre of r in the rectangle's proportions, 0 <= a < 360.
double AngleOf(const RasterRect& r, double x, double y) {
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    // A rectangle with no width or height falls back to the plain offset, which avoids dividing by
    // zero.
    const double u = rx > 0 ? (x - (r.left + rx)) / rx : x - r.left;
    const double v = ry > 0 ? (y - (r.top + ry)) / ry : y - r.top;
    // The arguments are swapped and v negated because y grows downwards and zero is at the top:
    // straight above is atan2(0, 1) = 0, straight right is atan2(1, 0) = 90.
    double a = std::atan2(u, -v) * kDegrees;
    if (a < 0) a += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360.0, which would break the range,
    // so it becomes 0.
    return a >= 360.0 ? 0.0 : a;
}

// Mixes each 8-bit channel as (c * a + d * (255 - a)) / 255, with 127 added to round to nearest:
// white at coverage 128 over black gives 32767 / 255 = 128. The top byte comes out as 0xFF
// whatever dst held.
uint32_t Blend(uint32_t dst, uint32_t colour, uint8_t a) {
    if (a == 255) return 0xFF000000u | colour;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t d = (dst >> shift) & 0xFF;
        const uint32_t c = (colour >> shift) & 0xFF;
        out |= ((c * a + d * (255u - a) + 127u) / 255u) << shift;
    }
    return out;
}

} // namespace

RasterRect RAS_Intersect(const RasterRect& a, const RasterRect& b) {
    RasterRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    // Ranges that miss each other leave a crossed rectangle, such as left 20 and right 10. Zeroing
    // it gives callers a width and height they can multiply and loop over.
    if (r.Empty()) r = RasterRect{};
    return r;
}

RasterRect RAS_Normalise(int x1, int y1, int x2, int y2) {
    return RasterRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

RasterMask::RasterMask(const RasterRect& bounds)
    : m_bounds(bounds.Empty() ? RasterRect{} : bounds) {
    // The bounds were normalised above, so neither difference is negative; a negative one cast to
    // size_t would ask for an enormous buffer.
    m_cover.assign(static_cast<size_t>(m_bounds.right - m_bounds.left) *
                       static_cast<size_t>(m_bounds.bottom - m_bounds.top),
                   0);
}

void RasterMask::Cover(int x, int y, uint8_t a) {
    if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom)
        return;
    uint8_t& c = m_cover[static_cast<size_t>(y - m_bounds.top) * (m_bounds.right - m_bounds.left) +
                         (x - m_bounds.left)];
    // Keeping the maximum makes the order of drawing into a mask irrelevant and repeated coverage
    // harmless.
    if (a > c) c = a;
}

void RasterMask::Clear(int x, int y) {
    if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom)
        return;
    m_cover[static_cast<size_t>(y - m_bounds.top) * (m_bounds.right - m_bounds.left) +
            (x - m_bounds.left)] = 0;
}

void RasterMask::Span(int y, int x0, int x1) {
    if (y < m_bounds.top || y >= m_bounds.bottom) return;
    x0 = std::max(x0, m_bounds.left);
    x1 = std::min(x1, m_bounds.right);
    if (x1 <= x0) return;
    // The returns above ensure that the row exists and has at least one pixel, so this index is
    // valid even though an empty mask has no storage.
    uint8_t* row =
        &m_cover[static_cast<size_t>(y - m_bounds.top) * (m_bounds.right - m_bounds.left)];
    std::fill(row + (x0 - m_bounds.left), row + (x1 - m_bounds.left), uint8_t(255));
}

void RasterMask::Fill(const RasterRect& r) {
    const RasterRect b = RAS_Intersect(m_bounds, r);
    for (int y = b.top; y < b.bottom; ++y)
        Span(y, b.left, b.right);
}

void RasterMask::Subtract(const RasterMask& other) {
    const RasterRect b = RAS_Intersect(m_bounds, other.Bounds());
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (other.At(x, y) == 255) Clear(x, y);
}

namespace {

// A Sink needs only Bounds() and Span(), which is why one template serves both masks and painters.
template <class Sink> void RectSpans(Sink& m, const RasterRect& r) {
    const RasterRect b = RAS_Intersect(m.Bounds(), r);
    for (int y = b.top; y < b.bottom; ++y)
        m.Span(y, b.left, b.right);
}

// Four bands that do not overlap: top and bottom across, left and right between them.
template <class Sink> void FrameRectSpans(Sink& m, const RasterRect& r, int penW, int penH) {
    if (r.Empty()) return;
    penW = std::max(penW, 1);
    penH = std::max(penH, 1);
    const RasterRect inner = Inset(r, penW, penH);
    // A pen that uses up the rectangle would make the bands overlap, and an inverting painter
    // would then undo pixels. With width 5 and penW 3, inner runs from 3 to 2, so the whole
    // rectangle is drawn instead.
    if (inner.Empty()) {
        RectSpans(m, r);
        return;
    }
    // For a 10 x 8 rectangle at (0, 0) and a 2 x 1 pen, inner is 2, 1, 8, 7: rows 0 and 7 run the
    // full width, and the sides take columns 0-1 and 8-9 of rows 1 to 6.
    RectSpans(m, RasterRect{r.left, r.top, r.right, inner.top});
    RectSpans(m, RasterRect{r.left, inner.bottom, r.right, r.bottom});
    RectSpans(m, RasterRect{r.left, inner.top, inner.left, inner.bottom});
    RectSpans(m, RasterRect{inner.right, inner.top, r.right, inner.bottom});
}

// Solves the ellipse equation at each row's centre for half its width there, then takes the pixels
// whose centres lie within it. For a 4 x 4 oval at (0, 0), row 0 has dy = -0.75 and half of about
// 1.32, giving the span [1, 3); row 1 gives [0, 4).
template <class Sink> void OvalSpans(Sink& m, const RasterRect& r) {
    if (r.Empty()) return;
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    const RasterRect b = RAS_Intersect(m.Bounds(), r);
    for (int y = b.top; y < b.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        const double q = 1.0 - dy * dy;
        if (q < 0) continue;
        const double half = rx * std::sqrt(q);
        const int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
        const int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        // The clamp keeps rounding from pushing a span outside the shape's rectangle.
        m.Span(y, std::max(x0, r.left), std::min(x1, r.right));
    }
}

} // namespace

void RAS_Rect(RasterMask& m, const RasterRect& r) {
    RectSpans(m, r);
}

void RAS_Rect(RasterPainter& m, const RasterRect& r) {
    RectSpans(m, r);
}

void RAS_FrameRect(RasterMask& m, const RasterRect& r, int penW, int penH) {
    FrameRectSpans(m, r, penW, penH);
}

void RAS_FrameRect(RasterPainter& m, const RasterRect& r, int penW, int penH) {
    FrameRectSpans(m, r, penW, penH);
}

void RAS_Oval(RasterMask& m, const RasterRect& r) {
    OvalSpans(m, r);
}

void RAS_Oval(RasterPainter& m, const RasterRect& r) {
    OvalSpans(m, r);
}

void RAS_FrameOval(RasterMask& m, const RasterRect& r, int penW, int penH) {
    // The frame is built in scratch masks because subtracting the inner oval from m itself would
    // also erase whatever m already held.
    RasterMask outer(m.Bounds());
    RAS_Oval(outer, r);
    RasterMask inner(m.Bounds());
    // When the pen uses up the oval, the inset rectangle is empty and nothing is drawn here, so
    // the frame becomes the full oval.
    RAS_Oval(inner, Inset(r, std::max(penW, 1), std::max(penH, 1)));
    outer.Subtract(inner);
    Merge(m, outer);
}

void RAS_RoundRect(RasterMask& m, const RasterRect& r, int ovalW, int ovalH) {
    if (r.Empty()) return;
    // The corner diameters are limited to the rectangle's size so that opposite corners cannot
    // overlap: ovalW 30 on a width of 20 gives rx = 10.
    const double rx = std::min(ovalW, r.right - r.left) / 2.0;
    const double ry = std::min(ovalH, r.bottom - r.top) / 2.0;
    // Zero or negative diameters mean square corners. RAS_FrameRoundRect gets here when its pen is
    // thicker than the corner radius.
    if (rx <= 0 || ry <= 0) {
        m.Fill(r);
        return;
    }
    FillWhere(m, r, [&](double px, double py) {
        // Distance past the nearest corner centre, 0 in the straight middle part. With left 0,
        // right 20 and rx 4, px 1.5 gives -2.5, 10.5 gives 0 and 18.5 gives 2.5; the sign vanishes
        // in the squares below.
        const double ex =
            px < r.left + rx ? px - (r.left + rx) : std::max(0.0, px - (r.right - rx));
        const double ey = py < r.top + ry ? py - (r.top + ry) : std::max(0.0, py - (r.bottom - ry));
        if (ex == 0 || ey == 0) return true;
        return (ex / rx) * (ex / rx) + (ey / ry) * (ey / ry) <= 1.0;
    });
}

void RAS_FrameRoundRect(RasterMask& m, const RasterRect& r, int ovalW, int ovalH, int penW,
                        int penH) {
    penW = std::max(penW, 1);
    penH = std::max(penH, 1);
    RasterMask outer(m.Bounds());
    RAS_RoundRect(outer, r, ovalW, ovalH);
    RasterMask inner(m.Bounds());
    // The corner sizes are diameters, so they lose the pen on both sides: ovalW 16 with penW 3
    // becomes 10, taking the radius from 8 to 5.
    RAS_RoundRect(inner, Inset(r, penW, penH), ovalW - 2 * penW, ovalH - 2 * penH);
    outer.Subtract(inner);
    Merge(m, outer);
}

int RAS_PointToAngle(const RasterRect& r, int x, int y) {
    // Rounding can reach 360, as 359.7 does; the remainder turns that into 0.
    return static_cast<int>(std::lround(AngleOf(r, x, y))) % 360;
}

void RAS_FrameArc(RasterMask& m, const RasterRect& r, int startAngle, int arcAngle, int penW,
                  int penH) {
    if (arcAngle == 0 || r.Empty()) return;
    // The scratch frame covers only the part of the oval inside m, so both the framing and the
    // angle test below stay small.
    RasterMask frame(RAS_Intersect(m.Bounds(), r));
    RAS_FrameOval(frame, r, penW, penH);
    // A full turn or more takes the whole frame, without the angle test.
    if (std::abs(arcAngle) >= 360) {
        Merge(m, frame);
        return;
    }
    // A counter-clockwise arc is the clockwise one that ends where it starts.
    double start = arcAngle > 0 ? startAngle : startAngle + arcAngle;
    const double sweep = std::abs(arcAngle);
    // fmod keeps the sign of its argument, hence the correction after it. A start of 30 with an
    // arc of -90 gives -60, then 300, with a sweep of 90.
    start = std::fmod(start, 360.0);
    if (start < 0) start += 360.0;
    const RasterRect b = frame.Bounds();
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            if (!frame.At(x, y)) continue;
            // Measures clockwise from the start, wrapping past 12 o'clock. With start 300 and
            // sweep 90, a pixel at 10 degrees gives -290, then 70, and is covered; one at 40 gives
            // 100 and is not.
            double d = AngleOf(r, x + 0.5, y + 0.5) - start;
            if (d < 0) d += 360.0;
            if (d <= sweep) m.Cover(x, y);
        }
}

namespace {

// Even-odd by pixel centres: the spans of a row lie between pairs of sorted crossings, so they
// never overlap.
template <class Sink> void PolygonSpans(Sink& m, const int* xs, const int* ys, int count) {
    if (!xs || !ys || count < 3) return;
    int top = ys[0], bottom = ys[0];
    for (int i = 1; i < count; ++i) {
        top = std::min(top, ys[i]);
        bottom = std::max(bottom, ys[i]);
    }
    top = std::max(top, m.Bounds().top);
    bottom = std::min(bottom, m.Bounds().bottom);
    // Kept from call to call: a fill allocates only when it has more crossings than any before.
    thread_local std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        // Vertices have integer coordinates, so a row's centre line never passes exactly through
        // one.
        const double yc = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            const double y0 = ys[i], y1 = ys[j];
            // Horizontal edges fail both halves of this test, so the division below never sees y1
            // - y0 = 0.
            if ((y0 <= yc && yc < y1) || (y1 <= yc && yc < y0))
                crossings.push_back(xs[i] + (yc - y0) * (xs[j] - xs[i]) / (y1 - y0));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Both ends round alike, so a pixel centre on the left crossing is in and one on the
            // right crossing is out. Crossings at 2.5 and 5.5 give [2, 5), and a neighbour sharing
            // the edge at 5.5 starts at pixel 5 without overlap.
            const int x0 = static_cast<int>(std::ceil(crossings[k] - 0.5));
            const int x1 = static_cast<int>(std::ceil(crossings[k + 1] - 0.5));
            m.Span(y, x0, x1);
        }
    }
}

// The pen's positions along the line, one per step of the walk; x and y both change
// monotonically, so the positions on one row are a contiguous run [lo, hi], and row y is
// covered by the pens of the rows y - penH + 1 .. y: one span from the first to the last of
// them.
template <class Sink> void LineSpans(Sink& m, int x1, int y1, int x2, int y2, int penW, int penH) {
    penW = std::max(penW, 1);
    penH = std::max(penH, 1);
    const RasterRect b = m.Bounds();
    const int yMin = std::min(y1, y2);
    const int yMax = std::max(y1, y2);
    // The pen hangs penH rows down from the line, so the lower limit is yMax + penH rather than
    // yMax.
    if (b.Empty() || yMax + penH <= b.top || yMin >= b.bottom) return;
    // Integer Bresenham setup: dx is kept positive and dy negative, and err starts as their sum.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // Calls f(y, lo, hi) once per row of the walk, in the walk's order.
    auto walk = [&](auto f) {
        int err = dx + dy;
        int x = x1, y = y1, lo = x1, hi = x1;
        for (;;) {
            if (x == x2 && y == y2) break;
            // Both tests use the error from before the step, so a single step can move in x and y
            // together, which makes a diagonal move.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                // The row is reported before y moves, and the next run starts at the x already
                // reached. From (0, 0) to (4, 2) the walk reports row 0 as [0, 0], row 1 as [1, 2]
                // and row 2 as [3, 4].
                f(y, lo, hi);
                y += sy;
                lo = hi = x;
                continue;
            }
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        f(y, lo, hi);
    };
    // With a pen one pixel high, the walk's rows are already disjoint spans and can go straight to
    // the sink with no buffers.
    if (penH == 1) {
        walk([&](int y, int lo, int hi) { m.Span(y, lo, hi + penW); });
        return;
    }
    const int rows = yMax - yMin + 1;
    // Kept from call to call: a line allocates only when it has more rows than any before.
    thread_local std::vector<int> los, his;
    // The buffers only grow, so they may hold old values from a longer line; the walk overwrites
    // entries 0 to rows - 1, the only ones read.
    if (los.size() < static_cast<size_t>(rows)) {
        los.resize(static_cast<size_t>(rows));
        his.resize(static_cast<size_t>(rows));
    }
    walk([&](int y, int lo, int hi) {
        los[size_t(y - yMin)] = lo;
        his[size_t(y - yMin)] = hi;
    });
    const int first = std::max(yMin, b.top);
    const int last = std::min(yMax + penH, b.bottom);
    for (int y = first; y < last; ++y) {
        // a and c are the first and last walk rows whose pen reaches row y. For the line (0, 0) to
        // (4, 2) with a 2 x 2 pen, row 2 takes walk rows 1 and 2, giving the span [1, 6); row 3
        // has only walk row 2, giving [3, 6).
        const int a = std::max(yMin, y - penH + 1) - yMin;
        const int c = std::min(yMax, y) - yMin;
        if (a > c) continue;
        // Since x moves in one direction only, the extremes lie in the first and last of these
        // rows, and those between need no look.
        const int x0 = std::min(los[size_t(a)], los[size_t(c)]);
        const int xe = std::max(his[size_t(a)], his[size_t(c)]) + penW;
        m.Span(y, x0, xe);
    }
}

} // namespace

void RAS_Polygon(RasterMask& m, const int* xs, const int* ys, int count) {
    PolygonSpans(m, xs, ys, count);
}

void RAS_Polygon(RasterPainter& m, const int* xs, const int* ys, int count) {
    PolygonSpans(m, xs, ys, count);
}

void RAS_Line(RasterMask& m, int x1, int y1, int x2, int y2, int penW, int penH) {
    LineSpans(m, x1, y1, x2, y2, penW, penH);
}

void RAS_Line(RasterPainter& m, int x1, int y1, int x2, int y2, int penW, int penH) {
    LineSpans(m, x1, y1, x2, y2, penW, penH);
}

uint32_t RAS_Pack16(const unsigned short rgb[3]) {
    // The product reaches at most 65535 * 255, which fits in 32 bits. A channel of 32768 gives
    // 127.
    auto c = [](unsigned short w) { return static_cast<uint32_t>(w * 255u / 65535u); };
    return c(rgb[0]) << 16 | c(rgb[1]) << 8 | c(rgb[2]);
}

uint32_t RAS_ForeColor(const SysWindow* port) {
    return port ? RAS_Pack16(port->port.foreColor) : 0x000000;
}

uint32_t RAS_BackColor(const SysWindow* port) {
    return port ? RAS_Pack16(port->backColor) : 0xFFFFFF;
}

// When the pixels cannot be had the result is empty, so a mask made from it is empty too and
// RAS_Paint returns at once.
RasterRect RAS_PortClip(SysWindow* port) {
    SysPortPixels px;
    if (!WM_BeginPixels(port, &px)) return RasterRect{};
    return RasterRect{px.clip.left, px.clip.top, px.clip.right, px.clip.bottom};
}

RasterRect RAS_PortClip(SysWindow* port, const RasterRect& shape) {
    return RAS_Intersect(RAS_PortClip(port), shape);
}

// kind stays Fill, so an inverting pen works through the patXor mode, which follows the pattern.
// Without a port, the defaults of RasterPaint apply.
RasterPaint RAS_PenPaint(const SysWindow* port) {
    RasterPaint p;
    if (!port) return p;
    p.pattern = port->port.penPat;
    p.mode = port->port.penMode;
    p.fore = RAS_ForeColor(port);
    p.back = RAS_BackColor(port);
    return p;
}

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
// Flips the three colour channels and leaves the top byte alone; applying it twice restores the
// pixel.
constexpr uint32_t kInvert = 0x00FFFFFFu;

// Whether pattern bit x of a pattern row is set (the leftmost bit is column 0).
inline bool PatternOn(uint8_t bits, int x) {
    // Masking with 7 also works for negative columns, so the pattern continues unbroken to the
    // left of 0: x = -1 reads column 7.
    return (bits >> (7 - (x & 7))) & 1;
}

// Full coverage of row[x0, x1): the run is filled or inverted whole where the pattern row is
// solid or empty, pixel by pattern bit otherwise.
void PaintFull(uint32_t* row, uint8_t bits, int x0, int x1, const RasterPaint& paint) {
    uint32_t* const begin = row + x0;
    uint32_t* const end = row + x1;
    auto invertWhere = [&](bool all) {
        if (all) {
            for (uint32_t* p = begin; p != end; ++p)
                *p ^= kInvert;
        } else {
            for (int x = x0; x < x1; ++x)
                if (PatternOn(bits, x)) row[x] ^= kInvert;
        }
    };
    // The Invert kind ignores pattern, mode and colours alike.
    if (paint.kind == RasterPaint::Invert) {
        invertWhere(true);
        return;
    }
    const uint32_t fore = kOpaque | paint.fore, back = kOpaque | paint.back;
    switch (paint.mode) {
    // Both modes write only where the pattern bit is set, patOr with the foreground and patBic
    // with the background; other pixels keep their value.
    case patOr:
    case patBic: {
        const uint32_t c = paint.mode == patOr ? fore : back;
        if (bits == 0xFF)
            std::fill(begin, end, c);
        else if (bits)
            for (int x = x0; x < x1; ++x)
                if (PatternOn(bits, x)) row[x] = c;
        break;
    }
    case patXor:
        if (bits) invertWhere(bits == 0xFF);
        break;
    // Copying writes every pixel, with the background where the pattern bit is clear. Modes not
    // named above are drawn this way too.
    default:
        if (bits == 0xFF || bits == 0)
            std::fill(begin, end, bits ? fore : back);
        else
            for (int x = x0; x < x1; ++x)
                row[x] = PatternOn(bits, x) ? fore : back;
        break;
    }
}

// One pixel of partial coverage a (0 < a < 255): inverting modes take it from half coverage
// on, the others blend.
inline void PaintPartial(uint32_t& dst, bool on, uint8_t a, const RasterPaint& paint) {
    if (paint.kind == RasterPaint::Invert) {
        // An inversion cannot be applied in part and still be undone by a second one, so the pixel
        // flips entirely or not at all.
        if (a >= 128) dst ^= kInvert;
        return;
    }
    switch (paint.mode) {
    case patOr:
        if (on) dst = Blend(dst, paint.fore, a);
        break;
    case patXor:
        if (on && a >= 128) dst ^= kInvert;
        break;
    case patBic:
        if (on) dst = Blend(dst, paint.back, a);
        break;
    default:
        dst = Blend(dst, on ? paint.fore : paint.back, a);
        break;
    }
}

} // namespace

RasterPainter::RasterPainter(SysWindow* port, const RasterPaint& paint, const RasterRect& shape)
    : m_paint(paint) {
    SysPortPixels px;
    // On this return m_bounds is still empty and m_port null, so Span and Row drop everything and
    // the destructor does nothing.
    if (shape.Empty() || !WM_BeginPixels(port, &px)) return;
    m_bounds =
        RAS_Intersect(RasterRect{px.clip.left, px.clip.top, px.clip.right, px.clip.bottom}, shape);
    if (m_bounds.Empty()) return;
    m_port = port;
    m_stride = px.stride;
    // Lets pixels be addressed by local coordinates as m_origin + y * stride + x. With origin (10,
    // 2) and stride 100, local (3, 1) is element 210 + 103 = 313. The pointer itself need not lie
    // inside the buffer, so it must be used only with coordinates within m_bounds.
    m_origin = px.data + static_cast<ptrdiff_t>(px.originY) * px.stride + px.originX;
}

RasterPainter::~RasterPainter() {
    // Every pixel painted lies within the bounds: only they change on the screen.
    if (m_port)
        WM_EndPixelsIn(m_port,
                       SYS_MakeRect(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom));
}

void RasterPainter::Span(int y, int x0, int x1) {
    if (y < m_bounds.top || y >= m_bounds.bottom) return;
    x0 = std::max(x0, m_bounds.left);
    x1 = std::min(x1, m_bounds.right);
    if (x1 <= x0) return;
    // The pattern row depends on the local y and not on the shape's top, so patterns of separately
    // drawn shapes line up.
    PaintFull(m_origin + y * m_stride, m_paint.pattern.pat[y & 7], x0, x1, m_paint);
}

void RasterPainter::Row(int y, int left, int right, const uint8_t* cover) {
    if (y < m_bounds.top || y >= m_bounds.bottom || !cover) return;
    const int x0 = std::max(left, m_bounds.left);
    const int x1 = std::min(right, m_bounds.right);
    uint32_t* row = m_origin + y * m_stride;
    const uint8_t bits = m_paint.pattern.pat[y & 7];
    for (int x = x0; x < x1;) {
        // cover is indexed from the caller's left edge, not the clipped one: with left 10 and
        // bounds starting at 12, the first value read is cover[2].
        const uint8_t a = cover[x - left];
        if (a == 255) {
            int end = x + 1;
            // Gathers neighbouring fully covered pixels into one run so that PaintFull can fill it
            // whole.
            while (end < x1 && cover[end - left] == 255)
                ++end;
            PaintFull(row, bits, x, end, m_paint);
            x = end;
            continue;
        }
        if (a) PaintPartial(row[x], PatternOn(bits, x), a, m_paint);
        ++x;
    }
}

void RAS_Paint(SysWindow* port, const RasterMask& mask, const RasterPaint& paint) {
    if (mask.Empty()) return;
    // The painter's bounds lie within the mask's, so each y below is a valid argument for
    // mask.Row. The painter lives until the function returns, and its destructor then ends the
    // access to the pixels.
    RasterPainter painter(port, paint, mask.Bounds());
    const RasterRect b = painter.Bounds();
    const RasterRect& m = mask.Bounds();
    for (int y = b.top; y < b.bottom; ++y)
        painter.Row(y, m.left, m.right, mask.Row(y));
}
