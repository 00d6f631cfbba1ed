#pragma once
// The pixel engine of the 2D drawing calls. A shape becomes row spans that cover each of its
// pixels once (so an inverting shape drawn twice restores every pixel): lines, rectangles,
// ovals and polygons paint their spans straight into the port, the other shapes gather them
// in a coverage mask first. Pixels take a pattern and a transfer mode the way QuickDraw
// draws: pixel centres decide what a filled shape covers, rectangles exclude their right and
// bottom edges, and the pen hangs below and to the right of the point it is drawn at.

#include "platform/system/sys_port.h"
#include "platform/system/sys_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SysWindow;

// Integer rectangle (exclusive right and bottom) in local pixels.
struct RasterRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

RasterRect RAS_Intersect(const RasterRect& a, const RasterRect& b);
// The rectangle of two corners in any order: left = min x, top = min y, right = max x, bottom =
// max y.
RasterRect RAS_Normalise(int x1, int y1, int x2, int y2);

// Coverage over a rectangle of local pixels: 0 none, 255 full. Writes outside the rectangle are
// dropped, so a shape may be rasterised into a mask cut to the port's clip.
class RasterMask {
public:
    explicit RasterMask(const RasterRect& bounds);
    const RasterRect& Bounds() const { return m_bounds; }
    bool Empty() const { return m_bounds.Empty(); }
    uint8_t At(int x, int y) const {
        if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom)
            return 0;
        return Row(y)[x - m_bounds.left];
    }
    // The coverage of row y (top <= y < bottom) from the left edge of the bounds.
    const uint8_t* Row(int y) const {
        return m_cover.data() + static_cast<size_t>(y - m_bounds.top) *
                                    static_cast<size_t>(m_bounds.right - m_bounds.left);
    }
    // Coverage at least a (the larger of the old and the new value stays).
    void Cover(int x, int y, uint8_t a = 255);
    void Clear(int x, int y);
    // Full coverage of [x0, x1) on row y.
    void Span(int y, int x0, int x1);
    void Fill(const RasterRect& r);
    // Removes the coverage of other where it is full.
    void Subtract(const RasterMask& other);

private:
    RasterRect m_bounds;
    std::vector<uint8_t> m_cover;
};

// How the covered pixels change.
struct RasterPaint {
    enum Kind { Fill, Invert } kind = Fill;
    Pattern pattern;
    short mode = patCopy; // patCopy, patOr, patXor or patBic
    uint32_t fore = 0x000000;
    uint32_t back = 0xFFFFFF;
};

// Paints full-coverage row spans straight into a port, cut to the port's drawable pixels and
// to the shape's bounds, with no mask in between. Only for shapes whose spans never overlap
// (each pixel once), so that inverting twice still restores. The port's pixels are held from
// construction to destruction; with nothing drawable, spans are dropped.
class RasterPainter {
public:
    RasterPainter(SysWindow* port, const RasterPaint& paint, const RasterRect& shape);
    ~RasterPainter();
    RasterPainter(const RasterPainter&) = delete;
    RasterPainter& operator=(const RasterPainter&) = delete;
    const RasterRect& Bounds() const { return m_bounds; }
    bool Empty() const { return m_bounds.Empty(); }
    // Full coverage of [x0, x1) on row y.
    void Span(int y, int x0, int x1);
    // Row y of a mask: cover[i] is the coverage of pixel left + i, for left <= x < right.
    void Row(int y, int left, int right, const uint8_t* cover);

private:
    SysWindow* m_port = nullptr;
    RasterPaint m_paint;
    RasterRect m_bounds;
    uint32_t* m_origin = nullptr; // local pixel (0, 0)
    ptrdiff_t m_stride = 0;
};

// Shapes, in local pixels. Those that take a painter as well draw each pixel once.
void RAS_Rect(RasterMask& m, const RasterRect& r);
void RAS_Rect(RasterPainter& m, const RasterRect& r);
void RAS_FrameRect(RasterMask& m, const RasterRect& r, int penW, int penH);
void RAS_FrameRect(RasterPainter& m, const RasterRect& r, int penW, int penH);
void RAS_Oval(RasterMask& m, const RasterRect& r);
void RAS_Oval(RasterPainter& m, const RasterRect& r);
void RAS_FrameOval(RasterMask& m, const RasterRect& r, int penW, int penH);
void RAS_RoundRect(RasterMask& m, const RasterRect& r, int ovalW, int ovalH);
void RAS_FrameRoundRect(RasterMask& m, const RasterRect& r, int ovalW, int ovalH, int penW,
                        int penH);
// The angle of a point as seen from the centre of r, in whole degrees clockwise from 12
// o'clock, measured in the rectangle's proportions (its corners lie at 45, 135, 225 and 315).
int RAS_PointToAngle(const RasterRect& r, int x, int y);
// The oval's frame between startAngle and startAngle + arcAngle (degrees, clockwise; a
// negative arc turns the other way).
void RAS_FrameArc(RasterMask& m, const RasterRect& r, int startAngle, int arcAngle, int penW,
                  int penH);
// The closed polygon, even-odd.
void RAS_Polygon(RasterMask& m, const int* xs, const int* ys, int count);
void RAS_Polygon(RasterPainter& m, const int* xs, const int* ys, int count);
// A line drawn with a penW x penH pen from (x1, y1) to (x2, y2), both ends included.
void RAS_Line(RasterMask& m, int x1, int y1, int x2, int y2, int penW, int penH);
void RAS_Line(RasterPainter& m, int x1, int y1, int x2, int y2, int penW, int penH);

// The port's foreground and background colours (0xRRGGBB).
uint32_t RAS_ForeColor(const SysWindow* port);
uint32_t RAS_BackColor(const SysWindow* port);
// 16-bit channels to 0xRRGGBB (truncation of w / 65535 x 255).
uint32_t RAS_Pack16(const unsigned short rgb[3]);

// The bounds of the port's drawable pixels (content, clip and update region), local; with a
// shape's bounds, the part of them the shape may touch (masks are made no larger than that).
RasterRect RAS_PortClip(SysWindow* port);
RasterRect RAS_PortClip(SysWindow* port, const RasterRect& shape);
// Paints the mask into the port.
void RAS_Paint(SysWindow* port, const RasterMask& mask, const RasterPaint& paint);
// The paint of the port's pen.
RasterPaint RAS_PenPaint(const SysWindow* port);
