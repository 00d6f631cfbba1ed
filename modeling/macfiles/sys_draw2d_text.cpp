// Text in the 2D layer: glyphs of the port's font drawn through FreeType into the port, the
// text settings of the port, and text widths. Texts arrive as Mac Roman bytes and are turned
// into Unicode only here, for drawing.

#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_draw2d_state.h"
#include "modeling/macfiles/sys_fontreg.h"
#include "modeling/macfiles/sys_fonts.h"
#include "modeling/macfiles/sys_raster.h"
#include "modeling/macfiles/sys_textcodec.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdio>

namespace {

// Bytes of a text that are measured or drawn; the rest is dropped.
constexpr size_t kMaxText = 254;
constexpr short kDefaultSize = 12;

struct Layout {
    SysFaceChoice choice;
    int extra = 0; // pixels added to each advance
    bool underline = false;
};

// Turns the port's text settings into a face and spacing. Only bold and italic take part in the
// choice of the face; condense and extend become one pixel less or more per character and cancel
// out when both are set.
Layout LayoutFor(const SysWindow* port) {
    Layout l;
    const short size = port->port.txSize > 0 ? port->port.txSize : kDefaultSize;
    const unsigned char face = port->port.txFace;
    l.choice = SYS_FontFace(port->port.txFont, face & (kFaceBold | kFaceItalic), size);
    if (face & kFaceCondense) l.extra -= 1;
    if (face & kFaceExtend) l.extra += 1;
    l.underline = face & kFaceUnderline;
    return l;
}

std::u32string CodePoints(const std::string& text) {
    std::u32string out;
    // The cut is made on the Mac Roman bytes, where one byte is one character, so it cannot split
    // a UTF-8 sequence.
    SYS_DecodeUTF8(SYS_MacRomanToUTF8(text.substr(0, kMaxText)), &out);
    return out;
}

// Loads the glyph of a character into the face's slot, made bold or slanted as the face needs;
// false when the face has no usable glyph.
bool LoadGlyph(const SysFaceChoice& c, char32_t ch) {
    FT_Face face = c.face;
    // FreeType returns nonzero on failure. A character the face lacks has index 0, which loads the
    // face's missing-glyph shape.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT))
        return false;
    // Only outlines are altered; a glyph that comes as a bitmap is used as it is.
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (c.emboldenNeeded) FT_GlyphSlot_Embolden(face->glyph);
        if (c.slantNeeded) FT_GlyphSlot_Oblique(face->glyph);
    }
    return true;
}

int Advance(FT_Face face) {
    // Advances are in 64ths of a pixel; adding 32 rounds to the nearest: 608 (9.5 pixels) gives
    // 640 >> 6 = 10.
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

} // namespace

// Adds up the same rounded advances by which DrawText moves its pen, so the two must be changed
// together. A null port or a missing face gives 0.
int sys2d::TextWidth(SysWindow* port, const std::string& text) {
    if (!port) return 0;
    const Layout l = LayoutFor(port);
    if (!l.choice.face) return 0;
    int width = 0;
    for (char32_t ch : CodePoints(text))
        if (LoadGlyph(l.choice, ch)) width += Advance(l.choice.face) + l.extra;
    return width;
}

// Both pointers must be valid; they are set to 0 first and stay so without a port or face. The
// metrics are in 64ths of a pixel and rounded up, so that no row is lost: an ascender of 717 gives
// 780 >> 6 = 12. FreeType's descender is negative below the baseline, hence the sign change.
void sys2d::FontMetrics(SysWindow* port, int* ascent, int* descent) {
    *ascent = 0;
    *descent = 0;
    if (!port) return;
    const Layout l = LayoutFor(port);
    if (!l.choice.face || !l.choice.face->size) return;
    const FT_Size_Metrics& m = l.choice.face->size->metrics;
    *ascent = static_cast<int>((m.ascender + 63) >> 6);
    *descent = static_cast<int>((-m.descender + 63) >> 6);
}

// Draws with y as the baseline. Glyphs and underline are first gathered in one mask, which is then
// painted once with the port's text mode; the pen ends after the last character.
void sys2d::DrawText(SysWindow* port, int x, int y, const std::string& text) {
    if (!port) return;
    const Layout l = LayoutFor(port);
    const bool invert = port->port.txMode == srcXor;
    // Glyphs may reach past their advances: a margin of two ems around the line.
    const int em = port->port.txSize > 0 ? port->port.txSize : kDefaultSize;
    // For size 12 and a width of 50 at (100, 40), the mask covers x from 76 to 174 and y from 4 to
    // 64, cut to the port's clip.
    const int width = TextWidth(port, text);
    RasterMask m(
        RAS_PortClip(port, RasterRect{x - 2 * em, y - 3 * em, x + width + 2 * em, y + 2 * em}));
    int pen = x;
    if (l.choice.face) {
        for (char32_t ch : CodePoints(text)) {
            // A glyph that does not load takes no room, just as in TextWidth.
            if (!LoadGlyph(l.choice, ch)) continue;
            FT_GlyphSlot g = l.choice.face->glyph;
            // Inverting text takes whole pixels, so that drawing it twice restores them.
            if (FT_Render_Glyph(g, invert ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& b = g->bitmap;
                const int left = pen + g->bitmap_left;
                // bitmap_top counts upwards from the baseline while y grows downwards.
                const int top = y - g->bitmap_top;
                for (unsigned row = 0; row < b.rows; ++row) {
                    // pitch is signed; the row is made signed too, so that a negative pitch does
                    // not wrap in unsigned arithmetic.
                    const unsigned char* line = b.buffer + static_cast<ptrdiff_t>(row) * b.pitch;
                    for (unsigned col = 0; col < b.width; ++col) {
                        // Mono bitmaps hold eight pixels a byte, leftmost in the highest bit:
                        // column 10 is byte 1, shifted by 7 - 2 = 5. Gray bitmaps hold one
                        // coverage byte a pixel.
                        uint8_t a = 0;
                        if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                            a = (line[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0;
                        else if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
                            a = line[col];
                        if (a) m.Cover(left + int(col), top + int(row), a);
                    }
                }
            }
            // The pen moves on even when rendering failed, so the text keeps its measured width.
            pen += Advance(l.choice.face) + l.extra;
        }
    }
    if (l.underline && pen > x) m.Span(y + 1, x, pen);
    RasterPaint paint = RAS_PenPaint(port);
    // Text is painted solid, whatever pattern the pen has; srcBic text clears, and every mode but
    // srcXor and srcBic is drawn like srcOr.
    paint.pattern = gPatBlack;
    if (invert)
        paint.kind = RasterPaint::Invert;
    else
        paint.mode = port->port.txMode == srcBic ? patBic : patOr;
    RAS_Paint(port, m, paint);
    // The pen location is a short, so a very long line is clamped instead of wrapping.
    port->port.penLoc.h = static_cast<short>(std::clamp(pen, -32768, 32767));
    port->port.penLoc.v = static_cast<short>(y);
}

// Does nothing while 3D drawing is on. The pen moves to the start even for a null text.
void G2D_writes(short x, short y, const char* text) {
    SysWindow* port = sys2d::Port();
    if (sys2d::Drawing3D() || !port) return;
    port->port.penLoc.h = x;
    port->port.penLoc.v = y;
    if (text) sys2d::DrawText(port, x, y, text);
}

void G2D_writei(short x, short y, int32_t value, short width) {
    char text[300];
    // The clamped width keeps the result inside the buffer; the number is padded on the left, so
    // 42 in width 5 gets three blanks.
    std::snprintf(text, sizeof text, "%*d", std::clamp<int>(width, 0, 254),
                  static_cast<int>(value));
    G2D_writes(x, y, text);
}

void G2D_writer(short x, short y, double value, short width, short decimals) {
    char text[400];
    // The largest double has 309 digits before the point; with sign, point and 30 decimals that is
    // 341 characters, which fits the buffer.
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
    // Face and mode go back to plain values, not to what they were before; the prompt font and
    // size 9 stay set in the port.
    port->port.txFace = 0;
    port->port.txMode = srcOr;
}

// The stroke font leaves the port untouched. The size is taken over only once there is an
// application state, and is scaled while printing.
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
    // The height is written only when there is an application state; otherwise the caller's value
    // stays as it was.
    if (height && SYS_AppState()) {
        int ascent = 0, descent = 0;
        sys2d::FontMetrics(port, &ascent, &descent);
        *height = static_cast<short>(ascent + descent);
    }
    if (!text) return 0;
    return static_cast<short>(std::min(sys2d::TextWidth(port, text), 32767));
}

// Leaves the given font set in the port. The height is the requested pixel size, not the measured
// ascent and descent as in the other overload.
short G2D_getstrwidth(TextData const& font, const char* text, short* height) {
    SYS_SetFont(font.fontId, font.pixelSize, font.style);
    if (height) *height = font.pixelSize;
    if (!text) return 0;
    return static_cast<short>(std::min(sys2d::TextWidth(sys2d::Port(), text), 32767));
}
