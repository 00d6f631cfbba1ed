#pragma once
// The 2D drawing calls on a printed page: shapes go into the page's vector layer as paths in the
// paint the screen would use, so that the document holds paths where the screen has pixels.

#include "platform/system/sys_raster.h"

#include <cstdint>

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;
class SysWindow;

namespace sys2d {

// While it lives, the page's vector layer clipped to the port's drawable pixels, when `port` is
// the port of a page being printed. Build the shape's path in Cr(), then Fill or Stroke it.
class PaperPen {
public:
    PaperPen(SysWindow* port, const RasterPaint& paint);
    ~PaperPen();
    PaperPen(const PaperPen&) = delete;
    PaperPen& operator=(const PaperPen&) = delete;

    // Whether the shape goes on paper as a path: the port is a printed page's.
    bool On() const { return m_cr != nullptr; }
    cairo_t* Cr() const { return m_cr; }
    // Paints the path (cleared either way); a paint that leaves the paper as it was paints
    // nothing.
    void Fill(bool evenOdd = false);
    void Stroke(double width);

private:
    cairo_t* m_cr = nullptr;
    cairo_pattern_t* m_source = nullptr;
};

// Whether a fill of r with `paint` on a printed page is the page's ground: it covers the whole
// drawable page (or is in the paper's white) while the vector layer holds nothing yet. Such a
// fill stays with the pixels, which lie under the vector layer: as a path it would hide them.
bool PaperGround(SysWindow* port, const RasterRect& r, const RasterPaint& paint);

// While it lives, the page's vector layer clipped to the port's drawable pixels, when `port` is
// a printed page's and a picture over r is not the page's ground (as above): the picture goes
// there, at its own resolution, instead of into the page's dots.
class PaperPicture {
public:
    PaperPicture(SysWindow* port, const RasterRect& r);
    ~PaperPicture();
    PaperPicture(const PaperPicture&) = delete;
    PaperPicture& operator=(const PaperPicture&) = delete;
    cairo_t* Cr() const { return m_cr; }

private:
    cairo_t* m_cr = nullptr;
};

// Paints a triangle of one colour into the page's vector layer, when `port` is a printed page's;
// false for any other port. The triangle is a patch of a mesh shading rather than a filled path:
// a reader smooths the edges of paths each on its own, which leaves pale seams between the
// triangles of a shaded surface, and it lays a shading's patches edge to edge.
bool PaperTriangle(SysWindow* port, const int* xs, const int* ys, uint32_t rgb);

// The side in device dots of one dot of a fill pattern on paper: as wide as a pen of width 1.
int PaperPatternDot();

} // namespace sys2d
