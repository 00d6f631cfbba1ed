// Text in the 2D layer: glyphs of the port's font drawn through FreeType into the port, the
// text settings of the port, and text widths. Texts arrive as Mac Roman bytes and are turned
// into Unicode only here, for drawing.

#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_fontreg.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_printvector.h"
#include "platform/system/sys_raster.h"
#include "platform/system/sys_textcodec.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kMaxText = 254;
constexpr short kDefaultSize = 12;

struct Layout {
    SysFaceChoice choice;
    unsigned char styleBits = 0; // bold and italic, as the face was chosen for
    short font = 0;
    short size = kDefaultSize;
    int ascent = 0, descent = 0;
    int extra = 0; // pixels added to each advance
    bool underline = false;
};

// A glyph as drawn: its advance and its coverage (one byte a pixel, row after row), taken from
// FreeType once per face, size, style and rendering. Hits need no FreeType call at all: loading
// and rendering every glyph on every repaint was most of a screen text's cost.
struct CachedGlyph {
    bool loaded = false;   // the face has a usable glyph (else it takes no room)
    bool rendered = false; // it rendered (else it only advances)
    int advance = 0;
    int left = 0, top = 0;
    unsigned width = 0, rows = 0;
    std::vector<uint8_t> cover;
};

// Bounds of the caches: a full cache is emptied and fills again, so that a drawing with many
// sizes and scripts cannot grow them without end.
constexpr size_t kMaxGlyphs = 8192;
constexpr size_t kMaxFaces = 256;

struct GlyphCache {
    unsigned generation = 0;
    std::unordered_map<uint64_t, Layout> faces;
    std::unordered_map<uint64_t, CachedGlyph> glyphs;

    // Emptied when the fonts were reloaded or the families changed: the faces may be others.
    void Check() {
        const unsigned g = SYS_FontFacesGeneration();
        if (g == generation) return;
        faces.clear();
        glyphs.clear();
        generation = g;
    }
};

GlyphCache& Cache() {
    static GlyphCache cache;
    return cache;
}

uint64_t FaceKey(short font, unsigned char styleBits, short size) {
    return (uint64_t(uint16_t(font)) << 24) | (uint64_t(styleBits & 3) << 16) | uint16_t(size);
}

Layout LayoutFor(const SysWindow* port) {
    GlyphCache& cache = Cache();
    cache.Check();
    const short size = port->port.txSize > 0 ? port->port.txSize : kDefaultSize;
    const unsigned char face = port->port.txFace;
    const unsigned char styleBits = face & (kFaceBold | kFaceItalic);
    const uint64_t key = FaceKey(port->port.txFont, styleBits, size);
    auto it = cache.faces.find(key);
    if (it == cache.faces.end()) {
        if (cache.faces.size() >= kMaxFaces) cache.faces.clear();
        Layout l;
        l.font = port->port.txFont;
        l.styleBits = styleBits;
        l.size = size;
        l.choice = SYS_FontFace(l.font, styleBits, size);
        if (l.choice.face && l.choice.face->size) {
            const FT_Size_Metrics& m = l.choice.face->size->metrics;
            l.ascent = static_cast<int>((m.ascender + 63) >> 6);
            l.descent = static_cast<int>((-m.descender + 63) >> 6);
        }
        it = cache.faces.emplace(key, l).first;
    }
    Layout l = it->second;
    if (face & kFaceCondense) l.extra -= 1;
    if (face & kFaceExtend) l.extra += 1;
    l.underline = face & kFaceUnderline;
    return l;
}

std::u32string CodePoints(const std::string& text) {
    std::u32string out;
    SYS_DecodeUTF8(SYS_MacRomanToUTF8(text.substr(0, kMaxText)), &out);
    return out;
}

// Loads the glyph of a character into the face's slot, made bold or slanted as the face needs;
// false when the face has no usable glyph.
bool LoadGlyph(const SysFaceChoice& c, char32_t ch) {
    FT_Face face = c.face;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT))
        return false;
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (c.emboldenNeeded) FT_GlyphSlot_Embolden(face->glyph);
        if (c.slantNeeded) FT_GlyphSlot_Oblique(face->glyph);
    }
    return true;
}

// The glyph of a character in the layout's face; rendered in whole pixels for inverting text.
// Only the advance is taken when measuring; drawing renders a glyph measured before.
const CachedGlyph& GlyphOf(const Layout& l, char32_t ch, bool mono, bool render) {
    GlyphCache& cache = Cache();
    const uint64_t key =
        (FaceKey(l.font, l.styleBits, l.size) << 22 | (ch & 0x1FFFFF)) << 1 | uint64_t(mono);
    auto it = cache.glyphs.find(key);
    if (it != cache.glyphs.end() && (!render || it->second.rendered || !it->second.loaded))
        return it->second;
    if (it == cache.glyphs.end() && cache.glyphs.size() >= kMaxGlyphs) cache.glyphs.clear();
    CachedGlyph& g = cache.glyphs[key];
    g = CachedGlyph();
    // The face is shared by every size: it is set to this one again before loading.
    const SysFaceChoice choice = SYS_FontFace(l.font, l.styleBits, l.size);
    if (!choice.face || !LoadGlyph(choice, ch)) return g;
    FT_GlyphSlot slot = choice.face->glyph;
    g.loaded = true;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (!render) return g;
    if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        g.rendered = true; // nothing to draw, which is also the answer next time
        return g;
    }
    g.rendered = true;
    const FT_Bitmap& b = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO && b.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.width = b.width;
    g.rows = b.rows;
    g.cover.resize(size_t(b.width) * b.rows);
    for (unsigned row = 0; row < b.rows; ++row) {
        const unsigned char* line = b.buffer + static_cast<ptrdiff_t>(row) * b.pitch;
        for (unsigned col = 0; col < b.width; ++col)
            g.cover[size_t(row) * b.width + col] =
                b.pixel_mode == FT_PIXEL_MODE_MONO
                    ? ((line[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0)
                    : line[col];
    }
    return g;
}

int Width(const Layout& l, const std::u32string& text, bool mono) {
    int width = 0;
    for (char32_t ch : text) {
        const CachedGlyph& g = GlyphOf(l, ch, mono, false);
        if (g.loaded) width += g.advance + l.extra;
    }
    return width;
}

} // namespace

int sys2d::TextWidth(SysWindow* port, const std::string& text) {
    if (!port) return 0;
    const Layout l = LayoutFor(port);
    if (!l.choice.face) return 0;
    return Width(l, CodePoints(text), false);
}

void sys2d::FontMetrics(SysWindow* port, int* ascent, int* descent) {
    *ascent = 0;
    *descent = 0;
    if (!port) return;
    const Layout l = LayoutFor(port);
    *ascent = l.ascent;
    *descent = l.descent;
}

size_t sys2d::GlyphCacheSize() {
    Cache().Check();
    return Cache().glyphs.size();
}

namespace {

void AppendUTF8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (c >> 18)));
        out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

// On a printed page a text is text in the page's vector layer: the same face at the same size,
// each glyph where the screen's layout puts it, so that the document can be searched and copied.
bool VectorText(SysWindow* port, const Layout& l, int x, int y, const std::u32string& points) {
    cairo_t* cr = SYS_PrintVectorLayer(port);
    if (!cr || !l.choice.face) return false;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    int pen = x;
    for (char32_t ch : points) {
        const CachedGlyph& g = GlyphOf(l, ch, false, true);
        if (!g.loaded) continue;
        const size_t before = utf8.size();
        AppendUTF8(ch, &utf8);
        glyphs.push_back({FT_Get_Char_Index(l.choice.face, ch), double(pen), double(y)});
        clusters.push_back({int(utf8.size() - before), 1});
        pen += g.advance + l.extra;
    }
    const RasterRect clip = RAS_PortClip(port);
    const RasterPaint paint = RAS_PenPaint(port);
    cairo_save(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, ((paint.fore >> 16) & 0xFF) / 255.0,
                         ((paint.fore >> 8) & 0xFF) / 255.0, (paint.fore & 0xFF) / 255.0);
    if (!glyphs.empty()) {
        cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(l.choice.face, 0);
        unsigned synthesize = 0;
        if (l.choice.emboldenNeeded) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (l.choice.slantNeeded) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        if (synthesize) cairo_ft_font_face_set_synthesize(face, synthesize);
        cairo_set_font_face(cr, face);
        // The face was sized for the layout at 72 dpi: its size is the text's height in dots.
        cairo_set_font_size(cr, l.size);
        cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()),
                               clusters.data(), int(clusters.size()),
                               cairo_text_cluster_flags_t(0));
        cairo_font_face_destroy(face);
    }
    if (l.underline && pen > x) {
        cairo_rectangle(cr, x, y + 1, pen - x, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    port->port.penLoc.h = static_cast<short>(std::clamp(pen, -32768, 32767));
    port->port.penLoc.v = static_cast<short>(y);
    return true;
}

} // namespace

void sys2d::DrawText(SysWindow* port, int x, int y, const std::string& text) {
    if (!port) return;
    const Layout l = LayoutFor(port);
    const bool invert = port->port.txMode == srcXor;
    const std::u32string points = CodePoints(text);
    if (!invert && port->port.txMode != srcBic && VectorText(port, l, x, y, points)) return;
    // The mask is cut to the glyphs' own boxes (and the underline): nothing outside them is
    // covered, and painting scans every pixel of the mask.
    RasterRect box{x, y, x, y + 1};
    bool any = false;
    auto take = [&](int l0, int t0, int r0, int b0) {
        if (r0 <= l0 || b0 <= t0) return;
        if (!any) box = RasterRect{l0, t0, r0, b0};
        box.left = std::min(box.left, l0);
        box.top = std::min(box.top, t0);
        box.right = std::max(box.right, r0);
        box.bottom = std::max(box.bottom, b0);
        any = true;
    };
    int pen = x;
    if (l.choice.face)
        for (char32_t ch : points) {
            // Inverting text takes whole pixels, so that drawing it twice restores them.
            const CachedGlyph& g = GlyphOf(l, ch, invert, true);
            if (!g.loaded) continue;
            take(pen + g.left, y - g.top, pen + g.left + int(g.width), y - g.top + int(g.rows));
            pen += g.advance + l.extra;
        }
    if (l.underline && pen > x) take(x, y + 1, pen, y + 2);
    // Glyphs may reach past their advances, but not past a margin of two ems around the line.
    const int em = port->port.txSize > 0 ? port->port.txSize : kDefaultSize;
    const RasterRect margin{x - 2 * em, y - 3 * em, pen + 2 * em, y + 2 * em};
    RasterMask m(RAS_PortClip(port, any ? RAS_Intersect(box, margin) : RasterRect{}));
    pen = x;
    if (l.choice.face && !m.Empty()) {
        for (char32_t ch : points) {
            const CachedGlyph& g = GlyphOf(l, ch, invert, true);
            if (!g.loaded) continue;
            const int left = pen + g.left;
            const int top = y - g.top;
            const uint8_t* cover = g.cover.data();
            for (unsigned row = 0; row < g.rows; ++row)
                for (unsigned col = 0; col < g.width; ++col)
                    if (const uint8_t a = *cover++) m.Cover(left + int(col), top + int(row), a);
            pen += g.advance + l.extra;
        }
    } else if (l.choice.face) {
        for (char32_t ch : points) {
            const CachedGlyph& g = GlyphOf(l, ch, invert, true);
            if (g.loaded) pen += g.advance + l.extra;
        }
    }
    if (l.underline && pen > x) m.Span(y + 1, x, pen);
    RasterPaint paint = RAS_PenPaint(port);
    paint.pattern = gPatBlack;
    if (invert)
        paint.kind = RasterPaint::Invert;
    else
        paint.mode = port->port.txMode == srcBic ? patBic : patOr;
    RAS_Paint(port, m, paint);
    port->port.penLoc.h = static_cast<short>(std::clamp(pen, -32768, 32767));
    port->port.penLoc.v = static_cast<short>(y);
}

void G2D_writes(short x, short y, const char* text) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port) return;
    port->port.penLoc.h = x;
    port->port.penLoc.v = y;
    if (text) sys2d::DrawText(port, x, y, text);
}

void G2D_writei(short x, short y, int32_t value, short width) {
    char text[300];
    std::snprintf(text, sizeof text, "%*d", std::clamp<int>(width, 0, 254),
                  static_cast<int>(value));
    G2D_writes(x, y, text);
}

void G2D_writer(short x, short y, double value, short width, short decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", std::clamp<int>(width, 0, 254),
                  std::clamp<int>(decimals, 0, 30), value);
    G2D_writes(x, y, text);
}

void G2D_DrawTextXOR(short x, short y, const char* text, short bold) {
    SysWindow* port = sys2d::Port();
    if (!port) return;
    port->port.txFont = gPromptFont;
    port->port.txSize = 9;
    port->port.txFace = bold ? kFaceBold : 0;
    port->port.txMode = srcXor;
    if (text) sys2d::DrawText(port, x, y, text);
    port->port.txFace = 0;
    port->port.txMode = srcOr;
}

void SYS_SetFont(short font, short size, short style) {
    if (font == kStrokeFontNumber) return;
    SysWindow* port = sys2d::Port();
    if (!port) return;
    port->port.txFont = font;
    if (SYS_AppState()) {
        if (sys2d::Printing()) size = static_cast<short>(size * sys2d::PrintScale());
        port->port.txSize = size;
    }
    port->port.txFace = static_cast<unsigned char>(style & 0xFF);
}

void G2D_setcurfont() {
    const SysAppStateRefs* s = SYS_AppState();
    if (!s || !s->textFont || !s->textSize || !s->textStyle) return;
    SYS_SetFont(*s->textFont, *s->textSize, *s->textStyle);
}

short G2D_getstrwidth(const char* text, short* height) {
    SysWindow* port = sys2d::Port();
    if (height && SYS_AppState()) {
        int ascent = 0, descent = 0;
        sys2d::FontMetrics(port, &ascent, &descent);
        *height = static_cast<short>(ascent + descent);
    }
    if (!text) return 0;
    return static_cast<short>(std::min(sys2d::TextWidth(port, text), 32767));
}

short G2D_getstrwidth(TextData const& font, const char* text, short* height) {
    SYS_SetFont(font.fontId, font.pixelSize, font.style);
    if (height) *height = font.pixelSize;
    if (!text) return 0;
    return static_cast<short>(std::min(sys2d::TextWidth(sys2d::Port(), text), 32767));
}
