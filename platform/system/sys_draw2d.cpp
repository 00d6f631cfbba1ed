/*
 * Draws pens, lines, shapes, polygons and single pixels into the current port, as pixels or, on a
 * printed page, as cairo paths. Pen calls store pattern, mode, size and location in the port, and
 * the drawing calls read them back through RAS_PenPaint, so the pen must be set before the shape.
 * Shape calls first offer the work to the page's vector layer; when that declines, a RasterPainter
 * or RasterMask limited to the shape's bounds does the pixels. The pattern table is shared by all
 * of them and must be filled by G2D_initpatterns first.
 */
#include "platform/system/sys_draw2d.h"

#include "foundation/system/sys_beep.h"
#include "platform/system/sys_draw2d_paper.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_printvector.h"
#include "platform/system/sys_raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Kept apart from the port's penSize: it is updated even when there is no current port, and
// G2D_PenWidth updates it during 3D drawing too, so the two can differ.
short gPenWidth = -1;
Pattern gPatterns[kPatternCount];
Pattern gPatWhite, gPatBlack, gPatGrey;

namespace {

// The standard pattern list: solids and greys, lines, hatches and textures. The program itself
// names 8 (shallow strip lines: every other column), 20 (polygon fills: sparse dots), 26
// (horizontal and vertical strip lines: a dotted diagonal) and 27 (steep strip lines: every
// other row).
constexpr uint8_t kStandardPatterns[38][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // 1 black
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}, // 2 dark grey
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, // 3 grey
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, // 4 light grey
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, // 5
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, // 6
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}, // 7
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, // 8 every other column
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, // 9 vertical lines
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // 10 horizontal lines
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, // 11 diagonal down
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, // 12 diagonal up
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, // 13 grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // 14 cross hatch
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // 15 sparse diagonal down
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // 16 sparse diagonal up
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // 17 sparse grid
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}, // 18 checks
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, // 19 large checks
    {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00}, // 20 sparse dots
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, // 21 thick horizontal lines
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, // 22 thick vertical lines
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}, // 23 bricks
    {0xF8, 0x74, 0x22, 0x47, 0x8F, 0x17, 0x22, 0x71}, // 24 weave
    {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1}, // 25 wide diagonal
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, // 26 dotted diagonal
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, // 27 every other row
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // 28 white
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}, // 29 diamonds
    {0x18, 0x18, 0xFF, 0x18, 0x18, 0x00, 0x00, 0x00}, // 30 crosses
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00}, // 31 fine dots
    {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}, // 32 near black
    {0x80, 0x80, 0x41, 0x3E, 0x08, 0x08, 0x14, 0xE3}, // 33 scales
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF}, // 34 corners
    {0xC0, 0xC0, 0x00, 0x00, 0x0C, 0x0C, 0x00, 0x00}, // 35 square dots
    {0x3C, 0x42, 0x81, 0x81, 0x81, 0x81, 0x42, 0x3C}, // 36 circles
    {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0}, // 37 large checks offset
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}, // 38 grey offset
};

Pattern Make(const uint8_t (&rows)[8]) {
    Pattern p;
    std::memcpy(p.pat, rows, 8);
    return p;
}

// The port's drawable pixels that a shape within bounds may touch.
RasterRect Clip(SysWindow* port, const RasterRect& bounds) {
    return RAS_PortClip(port, bounds);
}

// The bounds are half-open, hence the + 1 on right and bottom. Corners (2,3), (7,5) and (4,9) give
// left 2, top 3, right 8, bottom 10. The first point is read unconditionally, so count must be at
// least 1.
RasterRect Bounds(const int* xs, const int* ys, int count) {
    RasterRect b{xs[0], ys[0], xs[0] + 1, ys[0] + 1};
    for (int i = 1; i < count; ++i) {
        b.left = std::min(b.left, xs[i]);
        b.top = std::min(b.top, ys[i]);
        b.right = std::max(b.right, xs[i] + 1);
        b.bottom = std::max(b.bottom, ys[i] + 1);
    }
    return b;
}

void PaintWith(SysWindow* port, const RasterMask& mask, RasterPaint paint) {
    RAS_Paint(port, mask, paint);
}

// Only the kind is set: an inversion takes nothing from the port's pen, so it looks the same
// whatever pattern or mode is current.
RasterPaint Invert() {
    RasterPaint p;
    p.kind = RasterPaint::Invert;
    return p;
}

// Starts from the pen's paint to keep what RAS_PenPaint took from the port, then replaces pattern
// and mode. Forcing patCopy matters: a fill after an inverting G2D_pendrawmode must still cover,
// not invert.
RasterPaint FillWith(SysWindow* port, const Pattern& pattern) {
    RasterPaint p = RAS_PenPaint(port);
    p.pattern = pattern;
    p.mode = patCopy;
    return p;
}

// Erasing is a fill with the port's background pattern, which G2D_SetPenPattern resets to white.
RasterPaint Erase(SysWindow* port) {
    return FillWith(port, port->port.bkPat);
}

// On a printed page a line is the pen's path in the page's vector layer: the rectangle a level
// or upright pen sweeps, else a stroke as wide as the pen through its middle.
bool PaperLine(SysWindow* port, int x1, int y1, int x2, int y2, int pen) {
    sys2d::PaperPen paper(port, RAS_PenPaint(port));
    if (!paper.On()) return false;
    cairo_t* cr = paper.Cr();
    if (x1 == x2 || y1 == y2) {
        // The pen hangs to the right of and below its point, so the swept rectangle grows by the
        // pen on those sides only. From (10,5) to (20,5) with pen 2 it starts at (10,5) and is 12
        // wide and 2 high.
        cairo_rectangle(cr, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + pen,
                        std::abs(y2 - y1) + pen);
        paper.Fill();
    } else {
        // A cairo stroke is centred on its path while the pen hangs right and down, so the path
        // moves by half a pen to cover the same ground.
        const double h = pen / 2.0;
        cairo_move_to(cr, x1 + h, y1 + h);
        cairo_line_to(cr, x2 + h, y2 + h);
        paper.Stroke(pen);
    }
    return true;
}

// Draws with the port's pen but does not move it; callers update penLoc themselves. A pen size of
// zero or less draws nothing.
void Line(SysWindow* port, int x1, int y1, int x2, int y2) {
    const int pen = port->port.penSize;
    if (pen <= 0) return;
    if (PaperLine(port, x1, y1, x2, y2, pen)) return;
    // The reach must include the pen's overhang, or the painter's bounds would cut the right and
    // bottom edges. A level line has no height of its own here and gets it entirely from the pen.
    RasterRect reach = RAS_Normalise(x1, y1, x2, y2);
    reach.right += pen;
    reach.bottom += pen;
    RasterPainter painter(port, RAS_PenPaint(port), reach);
    RAS_Line(painter, x1, y1, x2, y2, pen, pen);
}

// One of the rectangle or oval kinds shared by G2D_rect and G2D_oval.
enum class Shape { Rect, Oval, RoundRect };

// The outline of a shape in its rectangle, inset by `inset` dots on every side.
void ShapePath(cairo_t* cr, Shape shape, const RasterRect& r, double inset) {
    const double x = r.left + inset, y = r.top + inset;
    const double w = r.right - r.left - 2 * inset, h = r.bottom - r.top - 2 * inset;
    // An inset that uses up the shape adds no path: a rectangle 8 wide with inset 4 leaves width
    // 0. The test also keeps the cairo_scale calls below from getting a zero factor, which would
    // put the context in an error state.
    if (w <= 0 || h <= 0) return;
    if (shape == Shape::Rect) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Without a fresh sub-path cairo_arc would draw a joining line from the current point, for
    // instance from the outer outline to the inner one of a frame.
    cairo_new_sub_path(cr);
    if (shape == Shape::Oval) {
        // The oval is a unit circle under a scaled matrix. The restore brings back the matrix
        // only; the path is not part of cairo's saved state and survives it.
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        return;
    }
    // The corners of a round rectangle are quarters of a 10 x 10 oval.
    const double rx = std::min(5.0, w / 2), ry = std::min(5.0, h / 2);
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(cr);
    };
    // The corners go clockwise from the top right. Each arc is joined to the end of the one before
    // by a straight line, which forms the sides, so the order must stay; closing the path adds the
    // last side.
    corner(x + w - rx, y + ry, -M_PI / 2);
    corner(x + w - rx, y + h - ry, 0);
    corner(x + rx, y + h - ry, M_PI / 2);
    corner(x + rx, y + ry, M_PI);
    cairo_close_path(cr);
}

// On a printed page a filled or framed shape is a path; the page's ground stays with the pixels.
bool PaperShape(SysWindow* port, Shape shape, const RasterRect& r, const RasterPaint& paint,
                int frame = 0) {
    // False sends the caller to the pixel route. Only plain fills ask PaperGround; a frame is
    // never taken for the page's ground.
    if (!SYS_PrintVectorLayer(port) || (frame == 0 && sys2d::PaperGround(port, r, paint)))
        return false;
    sys2d::PaperPen paper(port, paint);
    ShapePath(paper.Cr(), shape, r, 0);
    // The second outline, inset by the frame width, bounds the hole. When the frame is too thick
    // for the shape ShapePath adds nothing, and the shape is filled whole.
    if (frame > 0) ShapePath(paper.Cr(), shape, r, frame);
    paper.Fill(true);
    return true;
}

void FillShape(SysWindow* port, Shape shape, const RasterRect& r, const RasterPaint& paint) {
    if (PaperShape(port, shape, r, paint)) return;
    // The round rectangle is gathered in a mask and painted from there in one go, so an inverting
    // paint can't flip a pixel twice.
    if (shape == Shape::RoundRect) {
        RasterMask m(Clip(port, r));
        RAS_RoundRect(m, r, 10, 10);
        PaintWith(port, m, paint);
        return;
    }
    // Each pixel once, so the spans go straight into the port.
    RasterPainter m(port, paint, r);
    if (shape == Shape::Rect)
        RAS_Rect(m, r);
    else
        RAS_Oval(m, r);
}

} // namespace

// Accepts 0 to 39 and returns null outside, which callers take as "draw nothing" or "keep the
// pattern". The pointer is into the live table, not a copy.
const Pattern* sys2d::TablePattern(int n) {
    return n >= 0 && n < kPatternCount ? &gPatterns[n] : nullptr;
}

void G2D_initpatterns() {
    for (int i = 0; i < 38; ++i)
        gPatterns[i + 1] = Make(kStandardPatterns[i]);
    // Comes after the loop because it copies entry 1. The loop shifts by one: row 19 of the
    // constant table becomes entry 20.
    gPatterns[0] = gPatterns[1];
    gPatterns[39] = Pattern();
    gPatWhite = Pattern();
    gPatBlack = Make(kStandardPatterns[0]);
    gPatGrey = Make(kStandardPatterns[2]);
    sys2d::LoadPictureCache();
}

// Does nothing while a 3D view is drawn, not even to gPenWidth. Otherwise the width and the
// application state's pen mode are recorded even without a port, and the port's pen is set last.
void G2D_pendrawmode(short mode, short width, short pattern) {
    if (sys2d::Drawing3D()) return;
    const Pattern* pat = nullptr;
    switch (pattern) {
    case 0:
        pat = &gPatWhite;
        if (mode == 2 || mode == -2) width = 1;
        break;
    case 1:
        pat = &gPatBlack;
        break;
    case 1000:
    case 1001:
        pat = &gPatterns[26];
        break;
    case 1002:
        pat = &gPatterns[8];
        break;
    case 1003:
        pat = &gPatterns[27];
        break;
    default:
        pat = sys2d::TablePattern(pattern); // outside the table the pen pattern stays
        break;
    }
    // Scaled after the pattern switch, so the width of 1 forced for white inverting pens is scaled
    // as well. Width 1 at print scale 4 becomes 2; the lower limit of 1 keeps thin lines visible
    // and also turns width 0 into 1.
    if (sys2d::Printing())
        width =
            static_cast<short>(std::max(1, sys2d::RoundAway(width * sys2d::PrintScale() * 0.5)));
    gPenWidth = width;
    if (const SysAppStateRefs* s = SYS_AppState(); s && s->penMode)
        *s->penMode = static_cast<unsigned char>(mode & 0xFF);
    // Mode is stored above as its low byte, so -2 is kept as 254, while the port gets the transfer
    // mode it stands for.
    SysWindow* port = sys2d::Port();
    if (!port) return;
    if (pat) port->port.penPat = *pat;
    port->port.penMode = (mode == 2 || mode == -2) ? patXor : (mode == 10 ? patOr : patCopy);
    port->port.penSize = width;
}

// Entry 0 is refused here although TablePattern accepts it. A bad number beeps even without a
// port; pen mode and size are left alone.
void G2D_SetPenPattern(short n) {
    SysWindow* port = sys2d::Port();
    const Pattern* pat = nullptr;
    if (n == -1)
        pat = &gPatWhite;
    else if (n == -2)
        pat = &gPatBlack;
    else if (n == -3)
        pat = &gPatGrey;
    else if (n >= 1 && n <= 39)
        pat = &gPatterns[n];
    else
        SYS_Beep(7);
    if (!port) return;
    if (pat) port->port.penPat = *pat;
    port->port.bkPat = gPatWhite;
}

// Because the previous width is returned, a caller can set a width, draw, and hand the old value
// back to restore it.
short G2D_PenWidth(short w) {
    const short previous = gPenWidth;
    gPenWidth = w;
    if (!sys2d::Drawing3D())
        if (SysWindow* port = sys2d::Port()) port->port.penSize = w;
    return previous;
}

// Borrows the pen: only the pattern is swapped and put back, while mode and size are the current
// ones. The pen location ends at (x2, y2), as after G2D_LineTo.
void G2D_StripLine(short x1, short y1, short x2, short y2, short) {
    SysWindow* port = sys2d::Port();
    if (!port) return;
    const Pattern saved = port->port.penPat;
    if (x1 == x2 || y1 == y2)
        port->port.penPat = gPatterns[26];
    else if (std::abs(y2 - y1) < std::abs(x2 - x1))
        port->port.penPat = gPatterns[8];
    else
        port->port.penPat = gPatterns[27];
    Line(port, x1, y1, x2, y2);
    port->port.penLoc.h = x2;
    port->port.penLoc.v = y2;
    port->port.penPat = saved;
}

void G2D_MoveTo(short x, short y) {
    if (SysWindow* port = sys2d::Port()) {
        port->port.penLoc.h = x;
        port->port.penLoc.v = y;
    }
}

// The location moves to the end point even when the pen size is zero and nothing is drawn, so
// chains of calls keep their place.
void G2D_LineTo(short x, short y) {
    SysWindow* port = sys2d::Port();
    if (!port) return;
    Line(port, port->port.penLoc.h, port->port.penLoc.v, x, y);
    port->port.penLoc.h = x;
    port->port.penLoc.v = y;
}

void G2D_line2d(short x1, short y1, short x2, short y2) {
    G2D_MoveTo(x1, y1);
    G2D_LineTo(x2, y2);
}

// The pen ends where it began. Since it hangs right and down, a box from 0 to 10 with pen 1
// reaches pixel 10, whereas the frame of G2D_rect kind 5 stays inside the rectangle.
void G2D_box(short x1, short y1, short x2, short y2) {
    G2D_MoveTo(x1, y1);
    G2D_LineTo(x2, y1);
    G2D_LineTo(x2, y2);
    G2D_LineTo(x1, y2);
    G2D_LineTo(x1, y1);
}

namespace {

// Shared by G2D_rect and G2D_oval. It reads the paint from the port at the moment of the call; the
// pattern argument counts for kind 4 only, and a number outside the table draws nothing.
void DrawShape(Shape shape, short kind, short x1, short y1, short x2, short y2, short pattern) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port) return;
    const RasterRect r = RAS_Normalise(x1, y1, x2, y2);
    const int pen = port->port.penSize;
    switch (kind) {
    case 1:
        FillShape(port, shape, r, Erase(port));
        break;
    case 2:
        FillShape(port, shape, r, RAS_PenPaint(port));
        break;
    case 3:
        FillShape(port, shape, r, Invert());
        break;
    case 4:
        if (const Pattern* p = sys2d::TablePattern(pattern))
            FillShape(port, shape, r, FillWith(port, *p));
        break;
    case 5:
        // The pen test must come first: PaperShape takes a frame of 0 to mean a fill, so a zero
        // pen would otherwise fill the shape on paper.
        if (pen <= 0 || PaperShape(port, shape, r, RAS_PenPaint(port), pen)) break;
        if (shape == Shape::Oval) {
            RasterMask m(Clip(port, r));
            RAS_FrameOval(m, r, pen, pen);
            PaintWith(port, m, RAS_PenPaint(port));
        } else {
            RasterPainter m(port, RAS_PenPaint(port), r);
            RAS_FrameRect(m, r, pen, pen);
        }
        break;
    default:
        break;
    }
}

// On a printed page an arc is its oval's frame cut to the wedge it sweeps: angles from the top,
// clockwise, in the oval's own proportions, a negative sweep the clockwise one ending at `from`.
bool PaperArc(SysWindow* port, const RasterRect& r, int from, int sweep) {
    // True means the arc has been dealt with, which includes an empty one; false sends G2D_Arc to
    // the pixel mask.
    if (!SYS_PrintVectorLayer(port)) return false;
    if (sweep == 0 || r.Empty()) return true;
    sys2d::PaperPen paper(port, RAS_PenPaint(port));
    cairo_t* cr = paper.Cr();
    if (std::abs(sweep) < 360) {
        // Cairo counts from 3 o'clock, and clockwise since y runs down, so 90 is taken off. From
        // 90 with sweep -30 the wedge starts at 60 - 90 = -30 and ends at 0, between 2 and 3
        // o'clock. Sweeps of 360 or more need no wedge.
        const double start = (sweep > 0 ? from : from + sweep) - 90.0;
        const double rad = M_PI / 180.0;
        cairo_save(cr);
        cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
        cairo_scale(cr, (r.right - r.left) / 2.0, (r.bottom - r.top) / 2.0);
        cairo_move_to(cr, 0, 0);
        // Radius 2 in a space where the oval has radius 1 puts the wedge's outer edge well
        // outside, so only its two straight sides cut the frame.
        cairo_arc(cr, 0, 0, 2, start * rad, (start + std::abs(sweep)) * rad);
        cairo_close_path(cr);
        cairo_restore(cr);
        // Clipping also consumes the wedge path, leaving an empty path for the two ovals that
        // follow.
        cairo_clip(cr);
    }
    ShapePath(cr, Shape::Oval, r, 0);
    ShapePath(cr, Shape::Oval, r, port->port.penSize);
    paper.Fill(true);
    return true;
}

} // namespace

void G2D_rect(short kind, short x1, short y1, short x2, short y2, short pattern) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port) return;
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        DrawShape(Shape::Rect, kind, x1, y1, x2, y2, pattern);
        break;
    case 10:
        DrawShape(Shape::Rect, 4, x1, y1, x2, y2, pattern);
        break;
    case 6:
    case 8:
        DrawShape(Shape::RoundRect, 4, x1, y1, x2, y2, pattern);
        break;
    // Always white, unlike kind 1, which follows the port's background pattern.
    case 7:
        FillShape(port, Shape::Rect, RAS_Normalise(x1, y1, x2, y2), FillWith(port, gPatWhite));
        break;
    case 9: {
        // A band 2 pixels wide inside the edges, each pixel once.
        const RasterRect r = RAS_Normalise(x1, y1, x2, y2);
        // The band is 2 wide whatever the pen size, and being inverted it is undone by the same
        // call again.
        if (PaperShape(port, Shape::Rect, r, Invert(), 2)) break;
        RasterPainter m(port, Invert(), r);
        RAS_FrameRect(m, r, 2, 2);
        break;
    }
    default:
        break;
    }
}

void G2D_oval(short kind, short x1, short y1, short x2, short y2, short pattern) {
    if (kind >= 1 && kind <= 5) DrawShape(Shape::Oval, kind, x1, y1, x2, y2, pattern);
}

void G2D_Arc(short x1, short y1, short x2, short y2, kvoPoint start, double sweep) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port || port->port.penSize <= 0) return;
    const RasterRect r = RAS_Normalise(x1, y1, x2, y2);
    const int from = RAS_PointToAngle(r, start.x, start.y);
    // Limited before rounding so that a huge sweep fits an int; two full turns either way are
    // already more than the whole oval.
    const double limited = std::clamp(sweep, -720.0, 720.0);
    if (PaperArc(port, r, from, sys2d::RoundAway(limited))) return;
    RasterMask m(Clip(port, r));
    RAS_FrameArc(m, r, from, sys2d::RoundAway(limited), port->port.penSize, port->port.penSize);
    PaintWith(port, m, RAS_PenPaint(port));
}

void G2D_DrawPoly(short pattern, short count, const short* xs, const short* ys, short kind) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port || !xs || !ys || count < 3) return;
    RasterPaint paint;
    // The paint is settled before any drawing, so an unknown kind or a pattern outside the table
    // leaves the port untouched. Kinds 0 and 4 ignore the pattern argument.
    if (kind == 2 || kind == -2) {
        paint = Invert();
    } else if (kind == 0 || kind == 4) {
        paint = FillWith(port, gPatterns[20]);
    } else if (kind == 1 || kind == 10) {
        const Pattern* p = sys2d::TablePattern(pattern);
        if (!p) return;
        paint = FillWith(port, *p);
    } else {
        return;
    }
    if (SYS_PrintVectorLayer(port)) {
        sys2d::PaperPen paper(port, paint);
        cairo_move_to(paper.Cr(), xs[0], ys[0]);
        for (short i = 1; i < count; ++i)
            cairo_line_to(paper.Cr(), xs[i], ys[i]);
        cairo_close_path(paper.Cr());
        paper.Fill(true);
        return;
    }
    // Kept from call to call: a fill allocates only when it has more corners than any before.
    thread_local std::vector<int> x, y;
    // The rasteriser takes int coordinates, so the shorts are widened into these buffers. Being
    // per thread, they are not shared between threads, and assign replaces the previous polygon's
    // corners.
    x.assign(xs, xs + count);
    y.assign(ys, ys + count);
    RasterPainter m(port, paint, Bounds(x.data(), y.data(), count));
    RAS_Polygon(m, x.data(), y.data(), count);
}

void G2D_DrawTriangle(RGB8 const& colour, short x1, short y1, short x2, short y2, short x3,
                      short y3) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port) return;
    // Widens 8 bits to 16 so that 255 becomes 65535 and 128 becomes 32896. The port keeps this
    // foreground colour afterwards. It must be set before FillWith reads the port's paint.
    port->port.foreColor[0] = static_cast<unsigned short>(colour.red * 65535 / 255);
    port->port.foreColor[1] = static_cast<unsigned short>(colour.green * 65535 / 255);
    port->port.foreColor[2] = static_cast<unsigned short>(colour.blue * 65535 / 255);
    const int xs[3] = {x1, x2, x3};
    const int ys[3] = {y1, y2, y3};
    if (sys2d::PaperTriangle(
            port, xs, ys, uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue))
        return;
    RasterPainter m(port, FillWith(port, gPatBlack), Bounds(xs, ys, 3));
    RAS_Polygon(m, xs, ys, 3);
}

// Returns 1 in every case, drawn or not, and has no test for 3D drawing. The colour goes into the
// local paint only, so the port's foreground colour is unchanged.
short G2D_setpixel(short x, short y, int32_t r, int32_t g, int32_t b) {
    SysWindow* port = sys2d::Port();
    if (!SYS_AppState() || !port) return 1;
    RasterPaint paint = FillWith(port, gPatBlack);
    // Clamping keeps a channel from spilling into its neighbour when the three are packed as red,
    // green, blue: 300 becomes 255 and -5 becomes 0.
    auto channel = [](int32_t v) { return static_cast<uint32_t>(std::clamp<int32_t>(v, 0, 255)); };
    paint.fore = channel(r) << 16 | channel(g) << 8 | channel(b);
    if (SYS_PrintVectorLayer(port)) {
        sys2d::PaperPen paper(port, paint);
        cairo_rectangle(paper.Cr(), x, y, 1, 1);
        paper.Fill();
        return 1;
    }
    RasterPainter m(port, paint, RasterRect{x, y, x + 1, y + 1});
    m.Span(y, x, x + 1);
    return 1;
}

// Two crossing bars, 6 x 2 and 2 x 6, each inverted on its own. The 2 x 2 centre lies in both and
// so returns to its former state.
void G2D_showpnt(short x, short y) {
    G2D_rect(3, static_cast<short>(x - 3), static_cast<short>(y - 1), static_cast<short>(x + 3),
             static_cast<short>(y + 1), 0);
    G2D_rect(3, static_cast<short>(x - 1), static_cast<short>(y - 3), static_cast<short>(x + 1),
             static_cast<short>(y + 3), 0);
}

// The kinds are not those of G2D_rect: 1 maps to its paint (2), 2 to its invert (3) and 0 to its
// erase (1). Other values draw nothing.
void G2D_hilite_pt(short x, short y, short kind) {
    const short x1 = static_cast<short>(x - 2), y1 = static_cast<short>(y - 2);
    const short x2 = static_cast<short>(x + 2), y2 = static_cast<short>(y + 2);
    if (kind == 1)
        G2D_rect(2, x1, y1, x2, y2, 0);
    else if (kind == 2)
        G2D_rect(3, x1, y1, x2, y2, 0);
    else if (kind == 0)
        G2D_rect(1, x1, y1, x2, y2, 0);
}

// Replaces the former clip instead of intersecting with it, so a caller that wants the old one
// back must save it. The corners may come in any order.
void G2D_WinClip(short left, short top, short right, short bottom) {
    SysWindow* port = sys2d::Port();
    if (!port) return;
    const RasterRect r = RAS_Normalise(left, top, right, bottom);
    port->clip.left = static_cast<short>(r.left);
    port->clip.top = static_cast<short>(r.top);
    port->clip.right = static_cast<short>(r.right);
    port->clip.bottom = static_cast<short>(r.bottom);
}
