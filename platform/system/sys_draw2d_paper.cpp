// Shapes on a printed page as paths in its vector layer.
#include "platform/system/sys_draw2d_paper.h"

#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_printvector.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace sys2d {

namespace {

// Whether every row of a pattern is set, and whether none is.
struct Rows {
    bool all = true, none = true;
    // A mixed pattern, such as rows of 0x55 and 0xAA, leaves both flags false and needs a tile in
    // Source.
    explicit Rows(const Pattern& p) {
        for (uint8_t row : p.pat) {
            all = all && row == 0xFF;
            none = none && row == 0;
        }
    }
};

// Takes 0xRRGGBB, so 0xFF0000 is pure red. The caller owns the pattern and must destroy it.
cairo_pattern_t* Solid(uint32_t c) {
    return cairo_pattern_create_rgb(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                    (c & 0xFF) / 255.0);
}

// What the paint puts on paper, null for nothing. Paper holds nothing to invert: inverting and
// exclusive-or drawing take the pen's colour, where the screen shows what was under them turned.
cairo_pattern_t* Source(const SysWindow* port, const RasterPaint& paint) {
    if (paint.kind == RasterPaint::Invert) return Solid(RAS_ForeColor(port));
    // In these modes the clear bits of the pattern leave the paper as it was; in the others they
    // paint the back colour.
    const bool clearOff = paint.mode == patOr || paint.mode == patBic || paint.mode == patXor;
    // patBic erases, so its set bits paint the back colour.
    const uint32_t on = paint.mode == patBic ? paint.back : paint.fore;
    const uint32_t off = paint.back;
    const Rows rows(paint.pattern);
    if (rows.all) return Solid(on);
    if (rows.none) return clearOff ? nullptr : Solid(off);
    cairo_surface_t* cells = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    // Cairo wants a flush before its pixels are written directly and a mark_dirty afterwards, or
    // it may use stale contents.
    cairo_surface_flush(cells);
    unsigned char* data = cairo_image_surface_get_data(cells);
    const int stride = cairo_image_surface_get_stride(cells);
    for (int y = 0; y < 8; ++y) {
        auto* px = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x) {
            // The high bit is the leftmost cell: a row of 0x80 sets just x = 0.
            const bool set = (paint.pattern.pat[y] >> (7 - x)) & 1;
            px[x] = set ? 0xFF000000u | on : (clearOff ? 0u : 0xFF000000u | off);
        }
    }
    cairo_surface_mark_dirty(cells);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(cells);
    // The pattern keeps its own reference to the surface, so this drops only the local one.
    cairo_surface_destroy(cells);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Without nearest sampling the enlarged cells would blur into each other.
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    const double dot = PaperPatternDot();
    cairo_matrix_t m;
    // A pattern matrix maps from the page to the tile, hence the inverse scale: with a dot of 3,
    // the 8 cells span 24 units. The tile starts at the page origin, not at the shape, so patterns
    // of adjoining shapes line up.
    cairo_matrix_init_scale(&m, 1.0 / dot, 1.0 / dot);
    cairo_pattern_set_matrix(p, &m);
    return p;
}

bool White(const RasterPaint& paint) {
    if (paint.kind == RasterPaint::Invert || paint.mode != patCopy) return false;
    const Rows rows(paint.pattern);
    const uint32_t white = 0xFFFFFF;
    // Just the colours the pattern really shows must be white: fore when all rows are set, back
    // when none is, both for a mixed pattern.
    return (rows.none || paint.fore == white) && (rows.all || paint.back == white);
}

bool Ground(SysWindow* port, const RasterRect& r, bool white) {
    const RasterRect clip = RAS_PortClip(port);
    const bool covers = r.left <= clip.left && r.top <= clip.top && r.right >= clip.right &&
                        r.bottom >= clip.bottom;
    // Once the layer holds something, even a white fill must go there as a path, since it has to
    // cover what was drawn before.
    return (covers || white) && SYS_PrintVectorLayerEmpty(port);
}

void Clip(SysWindow* port, cairo_t* cr) {
    const RasterRect clip = RAS_PortClip(port);
    // An inverted clip becomes an empty one, which hides everything; a negative width would
    // instead open an area to the left.
    cairo_rectangle(cr, clip.left, clip.top, std::max(0, clip.right - clip.left),
                    std::max(0, clip.bottom - clip.top));
    // Clipping also consumes the rectangle, so the caller starts its shape with an empty path.
    cairo_clip(cr);
}

} // namespace

PaperPen::PaperPen(SysWindow* port, const RasterPaint& paint) {
    cairo_t* cr = SYS_PrintVectorLayer(port);
    // For a port without a vector layer both members stay null, and Fill, Stroke and the
    // destructor do nothing.
    if (!cr) return;
    m_cr = cr;
    cairo_save(cr);
    // The path is not part of what cairo_save keeps, so leftovers must be dropped by hand here and
    // again in the destructor.
    cairo_new_path(cr);
    Clip(port, cr);
    m_source = Source(port, paint);
}

PaperPen::~PaperPen() {
    if (m_cr) {
        cairo_new_path(m_cr);
        cairo_restore(m_cr);
    }
    if (m_source) cairo_pattern_destroy(m_source);
}

void PaperPen::Fill(bool evenOdd) {
    if (!m_cr) return;
    if (!m_source) {
        // The unpainted shape is dropped, or it would join the next one built with this pen.
        cairo_new_path(m_cr);
        return;
    }
    cairo_set_source(m_cr, m_source);
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Filling clears the path, so one pen can paint several shapes in turn.
    cairo_fill(m_cr);
}

void PaperPen::Stroke(double width) {
    if (!m_cr) return;
    if (!m_source) {
        cairo_new_path(m_cr);
        return;
    }
    cairo_set_source(m_cr, m_source);
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(m_cr);
}

bool PaperGround(SysWindow* port, const RasterRect& r, const RasterPaint& paint) {
    return SYS_PrintVectorLayer(port) && Ground(port, r, White(paint));
}

PaperPicture::PaperPicture(SysWindow* port, const RasterRect& r) {
    cairo_t* cr = SYS_PrintVectorLayer(port);
    // A picture's colours are not examined, so it counts as ground by coverage alone. Cr() then
    // stays null, and the caller draws into the page's pixels.
    if (!cr || Ground(port, r, false)) return;
    m_cr = cr;
    cairo_save(cr);
    cairo_new_path(cr);
    Clip(port, cr);
}

PaperPicture::~PaperPicture() {
    if (m_cr) cairo_restore(m_cr);
}

bool PaperTriangle(SysWindow* port, const int* xs, const int* ys, uint32_t rgb) {
    cairo_t* cr = SYS_PrintVectorLayer(port);
    if (!cr) return false;
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, xs[0], ys[0]);
    cairo_mesh_pattern_line_to(mesh, xs[1], ys[1]);
    cairo_mesh_pattern_line_to(mesh, xs[2], ys[2]);
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0,
                 b = (rgb & 0xFF) / 255.0;
    // The patch has three sides and the same colour in its three corners, which makes the shading
    // flat.
    for (unsigned corner = 0; corner < 3; ++corner)
        cairo_mesh_pattern_set_corner_color_rgb(mesh, corner, r, g, b);
    cairo_mesh_pattern_end_patch(mesh);
    cairo_save(cr);
    cairo_new_path(cr);
    Clip(port, cr);
    cairo_set_source(cr, mesh);
    // The mesh is transparent outside its patch, so painting the whole clip colours just the
    // triangle.
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(mesh);
    // True means the triangle was handled here, even if the clip hid it.
    return true;
}

int PaperPatternDot() {
    // At least 1, because Source divides by it: a scale of 4 gives 2, and a scale of 0.5 would
    // round to 0.
    return std::max(1, RoundAway(PrintScale() * 0.5));
}

} // namespace sys2d
