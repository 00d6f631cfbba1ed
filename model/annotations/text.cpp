// The text entity: its data, file record, undo, transforms, layout measures and glyph contours.
// Drawing and picking in a view go through the view hooks (textview.cpp).

#include "model/annotations/text.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "model/curves/curve.h"
#include "model/entities/cplane.h"
#include "model/entities/entheader.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/system/sys_fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Holds the data of a text and turns its string into widths, extents and outline contours in model
// space. The contours are a cache: Regen, Modify, copying and undo free them, and CalcDisplayPts
// builds one entry per byte of m_text, from the stroke font or from SYS_TextToBezier. Glyph points
// start in units of 120 per text height and become model coordinates when they are placed.
// Questions about the view go through optional hooks, with a fallback for the measures where a
// hook is not set. The paragraph m_longStr is a separate malloc block that each text and each undo
// snapshot owns for itself.
short OLCnt = 0, CCnt[12] = {}, CurCCnt = 0;

namespace {

// The font parser multiplies by this and the layout divides by it: a font file y of 1.0 is kept as
// 120 and becomes 0.25 in the model for a text of height 0.25.
constexpr double kUnits = 120.0; // glyph units per text height
// Advance, in text heights, of a space or of a glyph without points. Measuring, stroke layout and
// the indent of separated lines share it, so a change here moves all three together.
constexpr double kBlankAdvance = 0.7;
// The length of m_xAxis doubles as the horizontal stretch. Lengths this close to 1 count as
// unstretched, so rounding left by transforms does not alter widths.
constexpr double kStretchTolerance = 1e-4;

Pt3D Scaled(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Unit(Pt3D v, Pt3D const& fallback) {
    return v.normalize() ? v : fallback;
}
// v turned by degrees counterclockwise about the unit axis n.
Pt3D Turn(Pt3D const& v, Pt3D const& n, double degrees) {
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    // Rodrigues' formula: v cos a + (n x v) sin a + n (n.v)(1 - cos a). Turning (1,0,0) by 90
    // degrees about (0,0,1) gives k = (0,1,0), d = 0 and the result (0,1,0). An axis that is not
    // of unit length would also scale the result.
    const Pt3D k = n ^ v;
    const double d = Dot(n, v) * (1 - c);
    return Pt3D(v.x * c + k.x * s + n.x * d, v.y * c + k.y * s + n.y * d,
                v.z * c + k.z * s + n.z * d);
}

bool HasSeparator(const char* s) {
    return std::strstr(s, "\\P") != nullptr;
}

// The stroke-font store: one optional glyph per code 0 to 254.
std::array<std::unique_ptr<StrokeGlyph>, 255>& Store() {
    static std::array<std::unique_ptr<StrokeGlyph>, 255> store;
    return store;
}

// Code 32 gets an empty glyph at once because TEXT_StrokeGlyph falls back on it for each code
// without a glyph of its own.
void ResetStore() {
    for (auto& g : Store())
        g.reset();
    Store()[32] = std::make_unique<StrokeGlyph>();
}

// One scratch buffer for all callers: TEXT_ContourPoints writes into it from a given position, so
// points must be used before another call writes over the same range.
DPt3D gPointBuffer[kTextBezierRoom];

Contour* AllocContours(long n) {
    if (n <= 0) return nullptr;
    auto* c = reinterpret_cast<Contour*>(SafeMalloc(long(sizeof(Contour)) * n, 0));
    // The memory arrives raw. Each contour is put in its default state so that an entry whose
    // filling stops halfway can still be walked and freed.
    if (c)
        for (long i = 0; i < n; ++i)
            c[i] = Contour();
    return c;
}

// Points and flags go before the array that holds their pointers. The entry is then reset, so
// freeing it a second time finds nothing to release.
void FreeEntry(CharContours& e) {
    for (int32_t i = 0; e.contours && i < e.count; ++i) {
        SafeFree(reinterpret_cast<long*>(e.contours[i].points));
        SafeFree(reinterpret_cast<long*>(e.contours[i].onCurve));
    }
    SafeFree(reinterpret_cast<long*>(e.contours));
    e = CharContours();
}

// The stroke glyph of character c into entry e (x moved by offset glyph units); its advance in
// text heights.
double DefineStroke(unsigned char c, CharContours& e, double offset) {
    FreeEntry(e);
    StrokeGlyph const* g = TEXT_StrokeGlyph(c);
    if (!g) return kBlankAdvance;
    const bool hasPoint = !g->contours.empty() && !g->contours[0].points.empty();
    // A space keeps the fixed advance even if the font states another, and so does a glyph whose
    // first contour has no points. GetTextWidth applies the same rule; the two must agree or the
    // measured width leaves the drawn one.
    const double advance = (c != ' ' && hasPoint) ? g->advance : kBlankAdvance;
    if (g->contours.empty()) return advance;
    e.contours = AllocContours(long(g->contours.size()));
    if (!e.contours) return advance;
    // The count is set after the allocation has succeeded, so an entry never claims contours it
    // does not have.
    e.count = int32_t(g->contours.size());
    for (size_t k = 0; k < g->contours.size(); ++k) {
        StrokeContour const& s = g->contours[k];
        Contour& out = e.contours[k];
        const long n = long(s.points.size());
        if (n == 0) continue;
        out.points = reinterpret_cast<DPt3D*>(SafeMalloc(long(sizeof(DPt3D)) * n, 0));
        out.onCurve = reinterpret_cast<unsigned char*>(SafeMalloc(n, 0));
        if (!out.points || !out.onCurve) {
            SafeFree(reinterpret_cast<long*>(out.points));
            SafeFree(reinterpret_cast<long*>(out.onCurve));
            out = Contour();
            // A contour that gets no memory stays empty in its slot, and the rest of the character
            // is still built.
            continue;
        }
        for (long i = 0; i < n; ++i) {
            // The stored z holds the advance, not a depth, so it is replaced by 0 here to keep the
            // glyph flat.
            out.points[i] = DPt3D(float(s.points[size_t(i)].x + offset), s.points[size_t(i)].y, 0);
            out.onCurve[i] = s.onCurve[size_t(i)];
        }
        out.pointCount = int32_t(n);
    }
    return advance;
}

// The callback may take the point by reference, which is how the layout steps move contours in
// place. Entries or contours without arrays are passed over.
void ForEachPoint(CharContours* cc, long n, auto&& fn) {
    for (long i = 0; cc && i < n; ++i)
        for (int32_t k = 0; cc[i].contours && k < cc[i].count; ++k)
            for (int32_t j = 0; cc[i].contours[k].points && j < cc[i].contours[k].pointCount; ++j)
                fn(cc[i].contours[k].points[j]);
}

// The record block of an undo snapshot.
struct Snapshot {
    // The snapshot is stored as plain bytes, so the pointer m_longStr travels inside them and
    // nothing frees it automatically.
    TextInfo info;
    unsigned char subtype; // a turn makes a screen text a plane one
};

// Frees the paragraph of a snapshot that was dropped without being restored. The block itself is
// left alone.
void ReleaseSnapshot(long* data) {
    auto* s = reinterpret_cast<Snapshot*>(data);
    if (s) std::free(s->info.m_longStr);
}

// Null gives an empty string, not null; null comes back when memory runs out. The copy is from
// malloc and has to be released with std::free.
char* DupString(const char* s) {
    const size_t n = s ? std::strlen(s) : 0;
    auto* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return nullptr;
    if (n) std::memcpy(copy, s, n);
    copy[n] = '\0';
    return copy;
}

// The text's data as a record keeps it: its paragraph a copy of its own, no contours.
bool CaptureTextData(EntData* e, std::vector<unsigned char>& state) {
    auto* text = e && e->m_flags.type == ENT_TEXT ? dynamic_cast<TextClass*>(e) : nullptr;
    if (!text) return false;
    text->FreeContours();
    Snapshot s;
    s.info = static_cast<TextInfo const&>(*text);
    s.info.m_contours = nullptr;
    s.info.m_contourCount = 0;
    s.info.m_longStr = text->m_longStr ? DupString(text->m_longStr) : nullptr;
    // Without its paragraph the snapshot would restore a text that lost it, so a failed copy
    // refuses the whole capture.
    if (text->m_longStr && !s.info.m_longStr) return false;
    s.subtype = text->m_flags.subtype;
    const auto* bytes = reinterpret_cast<unsigned char const*>(&s);
    // From here the bytes own the duplicated paragraph: RestoreTextData hands it to the text, or
    // ReleaseSnapshot frees it.
    state.assign(bytes, bytes + sizeof s);
    return true;
}

} // namespace

// ---- Stroke font

int TEXT_ParseStrokeFont(const char* text, size_t length) {
    // Replaces the whole store and returns the number of glyphs read. Each glyph is a line with
    // code and advance, a line with the contour count, then per contour a line with point count
    // and kind, followed by its coordinate pairs. Reading stops at the first malformed entry and
    // keeps the glyphs before it. A repeated code replaces the earlier glyph and is counted again.
    ResetStore();
    if (!text) return 0;
    const char* p = text;
    const char* end = text + length;
    auto line = [&](std::string& out) {
        out.clear();
        if (p >= end) return false;
        while (p < end && *p != '\n' && *p != '\r') {
            // A longer line is cut at 249 characters but still consumed to its end, so its tail is
            // not taken for the next line.
            if (out.size() < 249) out.push_back(*p);
            ++p;
        }
        // Taking CR and then LF accepts all three line endings, with CR LF counting as one.
        if (p < end && *p == '\r') ++p;
        if (p < end && *p == '\n') ++p;
        return true;
    };
    auto skipSpace = [&]() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    };
    auto number = [&](float* v) {
        skipSpace();
        char buf[64];
        size_t n = 0;
        while (p < end && n < sizeof buf - 1 && !std::isspace(static_cast<unsigned char>(*p)))
            buf[n++] = *p++;
        buf[n] = 0;
        char* stop = nullptr;
        *v = std::strtof(buf, &stop);
        // The whole token has to be a number: 1.5x is refused, and so are nan, inf and values too
        // large for a float.
        return n > 0 && stop && *stop == 0 && std::isfinite(*v);
    };
    int read = 0;
    std::string l;
    for (;;) {
        skipSpace();
        if (!line(l)) break;
        // Comment lines are recognised between glyphs, with the # in the first or second column.
        // Inside a glyph such a line would fail to parse and end the reading.
        if ((l.size() > 0 && l[0] == '#') || (l.size() > 1 && l[1] == '#')) continue;
        short code = 0;
        float advance = 0;
        if (std::sscanf(l.c_str(), "%hd %f", &code, &advance) != 2 || code < 0 || code > 254) break;
        if (!line(l)) break;
        short count = -1;
        if (std::sscanf(l.c_str(), "%hd", &count) != 1 || count < 0 ||
            count > kStrokeGlyphMaxContours)
            break;
        auto glyph = std::make_unique<StrokeGlyph>();
        glyph->advance = advance;
        bool ok = true;
        for (short k = 0; k < count && ok; ++k) {
            // The number reader stops right behind its last token. Without this skip the rest of
            // that line would be read as an empty contour header.
            skipSpace();
            short n = -1, kind = 0;
            if (!line(l) || std::sscanf(l.c_str(), "%hd %hd", &n, &kind) != 2 || n < 0 ||
                n > kStrokeGlyphMaxPoints) {
                ok = false;
                break;
            }
            StrokeContour c;
            for (short i = 0; i < n; ++i) {
                float x = 0, y = 0;
                if (!number(&x) || !number(&y)) {
                    ok = false;
                    break;
                }
                c.points.push_back(DPt3D(float(x * kUnits), float(y * kUnits), advance));
                // Kind 1 marks every point as on the curve, kind 2 alternates from the first, and
                // other kinds mark none. Three points of kind 2 get 1, 0, 1: one quadratic curve
                // with its control point in the middle.
                c.onCurve.push_back(kind == 1 ? 1 : (kind == 2 ? ((i % 2) == 0) : 0));
            }
            glyph->contours.push_back(std::move(c));
        }
        // The glyph enters the store after its last contour, so a damaged one is dropped whole.
        if (!ok) break;
        Store()[size_t(code)] = std::move(glyph);
        ++read;
    }
    return read;
}

int TEXT_ReadStrokeFont(const char* path) {
    // Opened in binary so that line ends reach the parser unchanged. A file that cannot be opened
    // still clears the previous font and leaves the blank glyph.
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        ResetStore();
        return 0;
    }
    std::string all;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        all.append(buf, n);
    std::fclose(f);
    return TEXT_ParseStrokeFont(all.data(), all.size());
}

// The store keeps ownership, and a pointer is good until the next parse or clean-up. The result is
// null before the first load and after clean-up, so callers test it.
StrokeGlyph const* TEXT_StrokeGlyph(unsigned char code) {
    if (code < 255 && Store()[code]) return Store()[code].get();
    return Store()[32].get();
}

void TEXT_CleanUpStrokeFont() {
    for (auto& g : Store())
        g.reset();
}

// ---- Free functions

short TEXT_BuildMultiLine(const char* s, char (*lines)[256], short maxLines) {
    if (!lines || maxLines <= 0) return 0;
    for (short i = 0; i < maxLines; ++i)
        lines[i][0] = '\0';
    if (!s) return 1;
    // "AB\PC" gives the rows "AB" and "C" and a count of 2. An empty string still counts as one
    // line, as null does above.
    short row = 0, count = 1;
    size_t col = 0;
    for (size_t i = 0; s[i]; ++i) {
        if (s[i] == '\\' && s[i + 1] == 'P') {
            ++i;
            // The count stops at maxLines while the row goes on. Text behind the surplus
            // separators therefore falls outside the array and is dropped by the row test below.
            if (count < maxLines) ++count;
            ++row;
            col = 0;
            continue;
        }
        // Column 255 is kept for the terminator, which is written after each character, so every
        // row is a complete string at all times.
        if (row < maxLines && col < 255) {
            lines[row][col++] = s[i];
            lines[row][col] = '\0';
        }
    }
    return count;
}

// The count is cleared together with the pointer because the walking code uses both. A null info
// or one without contours is accepted.
void TEXT_FreeContours(TextInfo* info) {
    if (!info) return;
    for (short i = 0; info->m_contours && i < info->m_contourCount; ++i)
        FreeEntry(info->m_contours[i]);
    SafeFree(reinterpret_cast<long*>(info->m_contours));
    info->m_contours = nullptr;
    info->m_contourCount = 0;
}

short RestoreTextData(EntData* e, long* block, long size) {
    auto* text = dynamic_cast<TextClass*>(e);
    if (!text || e->m_flags.type != ENT_TEXT || !block || size < long(sizeof(Snapshot))) return 0;
    auto const* s = reinterpret_cast<Snapshot const*>(block);
    text->FreeContours();
    // The old paragraph and contours are released before the assignment below, which overwrites
    // the pointers to them.
    std::free(text->m_longStr);
    static_cast<TextInfo&>(*text) = s->info;
    text->m_contours = nullptr;
    text->m_contourCount = 0;
    // The record is used up by its restore, which takes the paragraph it holds.
    text->m_longStr = s->info.m_longStr;
    text->m_flags.SetSubType(s->subtype);
    return 1;
}

double TEXT_GetModelSize(short pixels) {
    if (TEXT_ViewHooks().modelSize) return TEXT_ViewHooks().modelSize(pixels);
    return 0.1;
}

void TEXT_CheckDirection(TextInfo* info) {
    Pt3D d;
    if (!info || !TEXT_ViewHooks().viewDirection || !TEXT_ViewHooks().viewDirection(&d)) return;
    if (Dot(info->m_normal, d) > 0) {
        // Normal and X are reversed together, which is a half turn about Y: the up direction stays
        // and the axes remain right-handed. Reversing one alone would mirror the text.
        info->m_normal = Scaled(info->m_normal, -1);
        info->m_xAxis = Scaled(info->m_xAxis, -1);
    }
}

TextViewHooks& TEXT_ViewHooks() {
    static TextViewHooks hooks;
    return hooks;
}

// ---- Construction

TextClass::TextClass() {
    Init();
}

TextClass::TextClass(Pt3D const& at) : TextClass() {
    AssignPts(&at, 1);
}

TextClass::TextClass(Pt3D const& at, const char* s) : TextClass(at) {
    if (s) {
        // Room for the terminator is kept, so a longer string is cut to one character less than
        // the array.
        std::strncpy(m_text, s, sizeof m_text - 1);
        m_text[sizeof m_text - 1] = '\0';
    }
    Regen();
}

TextClass::~TextClass() {
    // Contours come from SafeMalloc and the paragraph from malloc, so each goes back through its
    // own release function.
    FreeContours();
    std::free(m_longStr);
    m_longStr = nullptr;
}

void TextClass::Init() {
    if (globals) {
        TextData const& d = globals->m_textData;
        m_pixelSize = d.pixelSize;
        m_font = d.fontId;
        m_style = d.style;
        m_height = d.height;
        m_angle = d.angle;
    }
    if (cp) {
        m_xAxis = cp->CurXAxis();
        m_yAxis = cp->CurYAxis();
        m_normal = cp->CurNormal();
    } else {
        m_xAxis = Pt3D(1, 0, 0);
        m_yAxis = Pt3D(0, 1, 0);
        m_normal = Pt3D(0, 0, 1);
    }
    // The pointers are cleared without being freed. Init may therefore run only on a text that
    // owns nothing yet, as in the constructor.
    m_longStr = nullptr;
    m_text[0] = '\0';
    m_contours = nullptr;
    m_contourCount = m_viewKind = 0;
    m_just = 0;
    m_flags.SetType(ENT_TEXT);
    m_flags.SetSubType(TEXT_SUB_SCREEN);
    m_flags.shown = 1;
    m_flags.pen.SetWidth(1);
    m_flags.pen.SetLineStyle(1);
    m_flags.pen.ShowArrowStart(0);
    m_flags.pen.ShowArrowEnd(0);
}

TextData TextClass::Data() const {
    TextData d(m_font, m_style, m_height, m_angle);
    d.pixelSize = m_pixelSize;
    return d;
}

void TextClass::SetData(TextData const& d) {
    m_pixelSize = d.pixelSize;
    m_font = d.fontId;
    m_style = d.style;
    m_height = d.height;
    m_angle = TEXT_NormalAngle(d.angle);
}

// The returned pointer is the text's own paragraph and stays valid until the paragraph is
// replaced. Without a paragraph buf is left untouched, so callers should look at the result before
// using buf.
char* TextClass::GetStrPtr(char* buf, long n) const {
    if (buf && n > 0 && m_longStr) {
        std::strncpy(buf, m_longStr, size_t(n - 1));
        buf[n - 1] = '\0';
    }
    return m_longStr;
}

short TextClass::SetStrPtr(const char* s) {
    // The copy is made before the old paragraph is freed. A failed allocation then keeps the old
    // one, and s may point into the current paragraph. Null is stored as an empty paragraph, not
    // as none.
    char* copy = DupString(s ? s : "");
    if (!copy) return 0;
    std::free(m_longStr);
    m_longStr = copy;
    return 1;
}

short TextClass::SetHorizontal(short h) {
    if (h)
        m_flags.ClrBitFlag(kVertical);
    else
        m_flags.SetBitFlag(kVertical);
    return 1;
}

// A nonzero flag takes h without the entity's base scale; with 0 the scale is passed on. GetHeight
// uses the flag the same way, so both calls need the same value for a height to come back as it
// was set.
short TextClass::SetHeight(float h, short flag) {
    const double base = flag ? 1.0 : ENTU_GetBaseScale(this, nullptr);
    TextData d = Data();
    m_pixelSize = d.SetHeight(double(h), base);
    m_height = d.height;
    return m_pixelSize;
}

float TextClass::GetHeight(float* out, short flag) const {
    const double base = flag ? 1.0 : ENTU_GetBaseScale(this, nullptr);
    const float h = float(base * double(m_height));
    if (out) *out = h;
    return h;
}

float TextClass::GetHeightPts(float* out, short flag) const {
    // Heights are treated as inches at 72 points each: 0.25 gives 18 points.
    const float p = GetHeight(nullptr, flag) * 72.0f;
    if (out) *out = p;
    return p;
}

// A screen text has to be unturned and not in the stroke font. Turning it by 30 degrees makes it a
// plane text, and going back to 0 makes it a screen text again unless it uses the stroke font. A
// text on a curve keeps its subtype and its contours, and a box text keeps its subtype.
void TextClass::ModifyAngle(float a) {
    SetAngle(a);
    const unsigned char sub = m_flags.subtype;
    if (sub == TEXT_SUB_CURVE) return;
    if (sub == TEXT_SUB_SCREEN && (m_angle != 0.0f || IsStroke()))
        m_flags.SetSubType(TEXT_SUB_PLANE);
    else if (sub == TEXT_SUB_PLANE && m_angle == 0.0f && !IsStroke())
        m_flags.SetSubType(TEXT_SUB_SCREEN);
    if (IsStroke() && m_flags.subtype != TEXT_SUB_BOX) m_flags.SetSubType(TEXT_SUB_PLANE);
    FreeContours();
}

bool TextClass::IsTrueType() const {
    // From entry 1 on: entry 0 is the system font, never an outline family.
    for (short i = 1; i < gFontTable.Qty(); ++i)
        if (gFontTable[i].fontId == m_font) return gFontTable[i].trueType != 0;
    return false;
}

void TextClass::FreeContours() {
    TEXT_FreeContours(this);
}

TextInfo* TextClass::CopyData(TextClass const* src) {
    // Copying a text onto itself has to stop here, since the next lines free the paragraph that
    // would be the source.
    if (!src || src == this) return this;
    FreeContours();
    std::free(m_longStr);
    static_cast<TextInfo&>(*this) = static_cast<TextInfo const&>(*src);
    // The assignment copied the source's pointers too. Contours are left to be rebuilt and the
    // paragraph is duplicated, otherwise two texts would free the same memory.
    m_contours = nullptr;
    m_contourCount = 0;
    m_longStr = src->m_longStr ? DupString(src->m_longStr) : nullptr;
    return this;
}

// ---- Measures

double TextClass::PlatformWidth(const char* line) const {
    // Without a view the width is estimated at 0.6 of the height per character: four characters at
    // height 0.25 give 0.6.
    if (!TEXT_ViewHooks().lineWidth) return 0.6 * double(m_height) * double(std::strlen(line));
    TextData d = Data();
    // The line is measured at a fixed size of 18 and scaled to the real height: 36 pixels are 2
    // heights, so 0.5 at height 0.25. When printing, the divisor becomes 18 times the dots per
    // point, for example 72 at 4 dots.
    d.pixelSize = 18;
    const short px = TEXT_ViewHooks().lineWidth(d, line);
    if (px <= 0) return 0.0;
    double divisor = 18.0;
    if (globals && globals->m_printing && globals->m_dotsPerPoint > 0)
        divisor = std::trunc(18.0 * globals->m_dotsPerPoint);
    const double w = double(px) / divisor * double(m_height);
    return w > 0 ? w : 0.0;
}

double TextClass::GetTextWidth() const {
    const char* line = m_text;
    static char lines[kTextMaxLines][256];
    if (HasSeparator(m_text)) {
        const short n = TEXT_BuildMultiLine(m_text, lines, kTextMaxLines);
        size_t best = 0;
        // The line with the most characters is picked and then measured; the earlier one wins a
        // tie.
        for (short i = 1; i < n; ++i)
            if (std::strlen(lines[i]) > std::strlen(lines[best])) best = size_t(i);
        line = lines[best];
    }
    double w = 0;
    if (IsStroke()) {
        for (const char* c = line; *c; ++c) {
            StrokeGlyph const* g = TEXT_StrokeGlyph(static_cast<unsigned char>(*c));
            const bool has = g && !g->contours.empty() && !g->contours[0].points.empty();
            w += (has && *c != ' ' ? g->advance : kBlankAdvance) * double(m_height);
        }
    } else {
        w = PlatformWidth(line);
    }
    const double l = m_xAxis.length();
    if (std::fabs(l - 1.0) > kStretchTolerance && l > 0) w *= l;
    return w;
}

float TextClass::GetHtInfo(float* ascent, float* descent, short flag) const {
    const float h = GetHeight(nullptr, flag);
    float a = h, d = 0;
    if (!IsStroke() && TEXT_ViewHooks().fontInfo) {
        short pa = 0, pd = 0;
        TextData data = Data();
        data.GetSize();
        TEXT_ViewHooks().fontInfo(data, &pa, &pd);
        if (pa + pd > 0) {
            // The font's proportions are applied to the text height, so both parts add up to it:
            // 15 and 5 pixels at height 0.4 give 0.3 and 0.1. Stroke text counts as all ascent.
            a = h * float(pa) / float(pa + pd);
            d = h - a;
        }
    }
    if (ascent) *ascent = a;
    if (descent) *descent = d;
    return h;
}

void TextClass::ScreenAxes(Pt3D* x, Pt3D* y) const {
    // A missing hook, or one that returns false, leads to the text's own axes below.
    if (TEXT_ViewHooks().screenAxes && TEXT_ViewHooks().screenAxes(x, y)) return;
    *x = Unit(m_xAxis, Pt3D(1, 0, 0));
    *y = m_yAxis;
}

void TextClass::GetCornerPoints(short, Pt3D const& origin, Pt3D out[5]) const {
    double w = GetTextWidth();
    double h = GetHeight(nullptr, 1);
    // The corners run lower left, upper left, upper right, lower right and back to the first. The
    // two points of a box text are opposite corners: a = (0,2) and b = (3,0) on the standard axes
    // give (3,2) for out[2] and (0,0) for out[0].
    if (m_flags.subtype == TEXT_SUB_BOX && m_pts && NumDefPts >= 2) {
        const Pt3D a = m_pts[0], b = m_pts[1];
        const Pt3D X = Unit(m_xAxis, Pt3D(1, 0, 0)), Y = Unit(m_yAxis, Pt3D(0, 1, 0));
        out[1] = a;
        out[3] = b;
        out[2] = a + Scaled(X, Dot(b - a, X));
        out[0] = a + Scaled(Y, Dot(b - a, Y));
        out[4] = out[0];
        return;
    }
    if (!IsStroke() && TEXT_ViewHooks().fontInfo) {
        TextData data = Data();
        const short p = data.GetSize();
        short pa = 0, pd = 0;
        TEXT_ViewHooks().fontInfo(data, &pa, &pd);
        double div = p ? double(p) : 1.0;
        if (globals && globals->m_printing && globals->m_dotsPerPoint > 0)
            div *= globals->m_dotsPerPoint;
        // The part below the baseline is taken off the height: a descent of 5 at size 20 leaves
        // three quarters of it.
        h -= h * double(pd) / div;
    }
    out[0] = origin;
    // A text on a curve has no straight extent, so it gets a square one text height wide at its
    // origin.
    if (m_flags.subtype == TEXT_SUB_CURVE) w = h;
    Pt3D X, Y;
    if (m_flags.subtype == TEXT_SUB_SCREEN && !IsStroke() && m_flags.ownerViewId == 0) {
        ScreenAxes(&X, &Y);
    } else {
        X = Unit(m_xAxis, Pt3D(1, 0, 0));
        Y = m_yAxis;
    }
    // An empty text keeps a sliver of width so that its outline does not collapse to a line.
    if (w < 1e-8) w = 1e-4;
    if (HasSeparator(m_text)) {
        static char lines[kTextMaxLines][256];
        const short n = TEXT_BuildMultiLine(m_text, lines, kTextMaxLines);
        // Separated lines hang below the origin, while a single line stands on it. Two lines of
        // height 0.25 put the lower corner 0.5 below and the upper one at the origin itself.
        out[0] = origin - Scaled(Y, double(n) * h);
        h *= double(n);
    }
    out[1] = out[0] + Scaled(Y, h);
    out[2] = out[1] + Scaled(X, w);
    out[3] = out[0] + Scaled(X, w);
    out[4] = out[0];
    if (m_angle != 0.0f) {
        const Pt3D n = Unit(m_normal, Pt3D(0, 0, 1));
        // The turn is about the insertion point, after the corners have been laid out unturned.
        for (int i = 0; i < 5; ++i)
            out[i] = origin + Turn(out[i] - origin, n, m_angle);
    }
}

void TextClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    if (!min || !max || !m_pts || NumDefPts < 1) return;
    if (m_flags.subtype == TEXT_SUB_BOX && NumDefPts >= 2) {
        V3GetDExtents(m_pts, 2, 0, mode, min, max);
        return;
    }
    // Built contours give the exact extents. The rectangle from the measured width further down
    // serves a text that has none.
    if (m_contours && m_contourCount > 0) {
        std::vector<Pt3D> pts;
        ForEachPoint(m_contours, m_contourCount,
                     [&](DPt3D const& p) { pts.push_back(Pt3D(p.x, p.y, p.z)); });
        // Contours may exist without a single point, as for a text of blanks; the insertion point
        // then stands for the text.
        if (pts.empty())
            V3GetDExtents(m_pts, 1, 0, mode, min, max);
        else
            V3GetDExtents(pts.data(), long(pts.size()), 0, mode, min, max);
        return;
    }
    const Pt3D p = m_pts[0];
    const double w = GetTextWidth(), h = GetHeight(nullptr, 1);
    Pt3D X = Unit(m_xAxis, Pt3D(1, 0, 0)), Y = Unit(m_yAxis, Pt3D(0, 1, 0));
    if (m_flags.subtype == TEXT_SUB_SCREEN) {
        ScreenAxes(&X, &Y);
        if (TEXT_ViewHooks().viewKind) m_viewKind = TEXT_ViewHooks().viewKind();
    }
    // This mode returns the two ends of the baseline in reading order, not a sorted minimum and
    // maximum.
    if (mode == -2) {
        *min = p;
        *max = p + Scaled(X, w);
        return;
    }
    Pt3D box[4] = {p, p + Scaled(X, w), p + Scaled(X, w) + Scaled(Y, h), p + Scaled(Y, h)};
    V3GetDExtents(box, 4, 0, mode, min, max);
}

// ---- File record

namespace {

// The text and the family name are fields of 255 and 64 characters; the paragraph is a string of
// its counted length, its terminator included.
constexpr long kTextField = 255, kFamilyField = 64;

// The fields before the axes and the paragraph of version 2, as a record holds them.
struct TextFields {
    char text[kTextField + 1] = {};
    char family[kFamilyField + 1] = {};
    short pixels = 0;
    unsigned char style = 0;
    float height = 0, angle = 0;
    Pt3D normal, xAxis, yAxis;
    unsigned char just = 0;
    // Version 1 records carry no justification. ReadOther then leaves the text's current value
    // alone.
    bool hasJust = false;
    short length = 0; // the paragraph's count, its terminator included; 0 for none
};

// The fields behind the two names, which both layouts share, up to the paragraph's count.
bool ReadTail(long file, char mode, short version, TextFields& f) {
    f.pixels = FILEIO_read_short(file, mode);
    f.style = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    f.height = FILEIO_read_float(file, mode);
    f.angle = FILEIO_read_float(file, mode);
    f.normal.Read(file, mode);
    f.xAxis.Read(file, mode);
    f.yAxis.Read(file, mode);
    if (version == 2) {
        f.just = static_cast<unsigned char>(FILEIO_read_char(file, mode));
        f.hasJust = true;
        f.length = FILEIO_read_short(file, mode);
    }
    // One test after all reads covers each of them. A negative paragraph count also rejects the
    // record.
    return !fileio_ReadFailed() && f.length >= 0;
}

// Earlier builds wrote both names as counted strings and the paragraph one character short of
// its count. Such a record is told by its shape: counts within the fields' sizes and a paragraph
// that ends the record exactly.
bool ReadCountedLayout(long file, char mode, short version, long end, TextFields& f) {
    // The layout is recognised by where the record ends, so with an unknown end it cannot be told
    // and the fixed layout is tried.
    if (end < 0) return false;
    const bool binary = mode == 2 || mode == 11;
    for (auto [buffer, size] : {std::pair<char*, long>{f.text, kTextField},
                                std::pair<char*, long>{f.family, kFamilyField}}) {
        const long at = FILEIO_Tell(file);
        const short n = FILEIO_read_short(file, mode);
        if (fileio_ReadFailed() || n < 0 || n > size) return false;
        if (buffer == f.family && n == 0) return false; // a family was always named
        // The count is read again by the counted reader.
        FILEIO_Seek(file, mode, at);
        FILEIO_read_nstring(file, mode, buffer, size + 1);
        // A string shorter than its count means a zero inside it, which shows that these bytes are
        // not a counted name.
        if (fileio_ReadFailed() || long(std::strlen(buffer)) != n) return false;
    }
    if (!ReadTail(file, mode, version, f)) return false;
    // A count of 6 stands for "Hello" with its terminator, but this layout stored 5 characters, so
    // 5 bytes have to remain.
    const long rest = version == 2 && f.length > 1 ? f.length - 1 : 0;
    const long now = FILEIO_Tell(file);
    if (now < 0) return false;
    if (binary) return now + rest == end;
    // The text form ends its paragraph with a line end: the shape says enough without it.
    return now <= end;
}

} // namespace

short TextClass::WriteOther(long file, char mode, short flavour) {
    // The position is kept so that the record's size can be filled in at the end. The fields in
    // between must keep their order, as ReadTail reads them in the same one.
    const long at = FILEIO_GetDataPos(file, mode);
    const short version = flavour > 5 ? 2 : 1;
    FILEIO_write_short(file, mode, version);
    // The fields are written whole, what follows the terminator as zeros.
    char text[kTextField + 1] = {};
    std::strncpy(text, m_text, sizeof text);
    FILEIO_write_string(file, mode, text, kTextField);
    char family[kFamilyField + 1] = {};
    TEXT_GetFamilyName(m_font, family, sizeof family);
    FILEIO_write_string(file, mode, family, kFamilyField);
    // Writing also refreshes the pixel size held by the text, so the stored size follows the
    // height.
    m_pixelSize = TEXT_GetPixelHeight(m_height);
    FILEIO_write_short(file, mode, m_pixelSize);
    FILEIO_write_char(file, mode, static_cast<char>(m_style));
    FILEIO_write_float(file, mode, m_height);
    FILEIO_write_float(file, mode, m_angle);
    m_normal.Write(file, mode);
    m_xAxis.Write(file, mode);
    m_yAxis.Write(file, mode);
    if (version == 2) {
        FILEIO_write_char(file, mode, static_cast<char>(m_just));
        // A paragraph longer than a short can count is cut at the limit.
        const size_t n = m_longStr ? std::min<size_t>(std::strlen(m_longStr), 32766) : 0;
        // The count includes the terminator: "Hello" writes 6, an empty paragraph 1 and no
        // paragraph 0. With the cut at 32766 characters the largest count is 32767, the limit of a
        // short.
        const short count = m_longStr ? short(n + 1) : 0;
        FILEIO_write_short(file, mode, count);
        if (count > 0) {
            std::vector<char> paragraph(n + 1, '\0');
            std::memcpy(paragraph.data(), m_longStr, n);
            FILEIO_write_string(file, mode, paragraph.data(), count);
        }
    }
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short TextClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    // A nonzero result from the record start is passed on as it is. All fields are then read into
    // locals, so a record that fails later leaves the text unchanged.
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 2, &end, &version)) return r;
    auto remaining = [&]() -> long {
        const long now = FILEIO_Tell(file);
        if (end < 0) return ENTU_StreamRemaining(file);
        return now < 0 ? -1 : end - now;
    };
    const long start = FILEIO_Tell(file);
    TextFields f;
    bool counted = ReadCountedLayout(file, mode, version, end, f);
    if (!counted) {
        // The trial may have filled some fields and raised a read failure. Both are cleared before
        // going back to the start, or ReadTail would report the old failure for a good record.
        f = TextFields{};
        fileio_ClearReadFailure();
        FILEIO_ClearError(file);
        if (start < 0) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, start);
        if (FILEIO_read_string(file, mode, f.text, kTextField) < 0 ||
            FILEIO_read_string(file, mode, f.family, kFamilyField) < 0)
            return ENT_READ_FAILED;
        f.text[kTextField] = f.family[kFamilyField] = '\0';
        if (!ReadTail(file, mode, version, f)) return ENT_READ_FAILED;
    }
    std::unique_ptr<char, decltype(&std::free)> paragraph(nullptr, &std::free);
    if (f.length > 0) {
        // A counted paragraph of earlier builds holds its characters only.
        const long bytes = counted ? f.length - 1 : f.length;
        const long room = remaining();
        // The count is checked against what is left before memory is requested, so a damaged count
        // fails early. A negative room means the rest is unknown and skips the check.
        if (room >= 0 && bytes > room) return ENT_READ_FAILED;
        paragraph.reset(static_cast<char*>(std::malloc(size_t(f.length) + 1)));
        if (!paragraph) return ENT_READ_FAILED;
        std::memset(paragraph.get(), 0, size_t(f.length) + 1);
        if (bytes > 0 && FILEIO_read_string(file, mode, paragraph.get(), bytes) < 0)
            return ENT_READ_FAILED;
        paragraph.get()[f.length - 1] = '\0';
        if (fileio_ReadFailed()) return ENT_READ_FAILED;
    }
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) return ENT_READ_FAILED;
        // Going to the record's end passes over bytes that were not read, so the next record
        // starts in the right place.
        FILEIO_Seek(file, mode, end);
    }
    // Whole: the text takes the record over.
    FreeContours();
    std::free(m_longStr);
    m_longStr = nullptr;
    std::memcpy(m_text, f.text, sizeof m_text);
    m_text[sizeof m_text - 1] = '\0';
    m_style = f.style;
    m_normal = f.normal;
    m_xAxis = f.xAxis;
    m_yAxis = f.yAxis;
    // A value outside 0 to 2 is ignored and the text keeps the justification it has.
    if (f.hasJust && f.just <= 2) m_just = f.just;
    m_font = TEXT_GetFontID(f.family);
    // A height that is not finite becomes 0.25 and a negative one loses its sign. The pixel size
    // is then worked out from this height; the one read from the record is not used.
    m_height = std::isfinite(f.height) ? std::fabs(f.height) : 0.25f;
    m_pixelSize = TEXT_GetPixelHeight(m_height);
    m_angle = TEXT_NormalAngle(f.angle);
    m_longStr = paragraph.release();
    m_contours = nullptr;
    m_contourCount = 0;
    return ENT_READ_KEEP;
}

// ---- Undo and transforms

void TextClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/cad_entities/misc/text", __LINE__)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    case UNDO_MISC_DATA:
        // The data swaps with the text's on every run, so that a move or an edit is redone too.
        undo->SaveMiscState(this, CaptureTextData, RestoreTextData, ReleaseSnapshot);
        // The points are saved with the data because Modify changes both; restoring one alone
        // would leave height or axes out of step with the position.
        undo->SavePts(this);
        break;
    default:
        break;
    }
}

// With no selected points the mode is not consulted and the whole text is transformed. With
// selected points, mode 1 shifts just those by the translation of m, modes 2 and 3 transform the
// whole text, and other modes move nothing but still rebuild it.
short TextClass::Modify(short mode, Matrix4 m, Pt3D* pt) {
    (void)pt;
    short counted = 2;
    if (m_numSelectPIds > 0 && SelectPIds() && m_pts) {
        counted = mode;
        if (mode == 1) {
            const Pt3D move(m(3, 0), m(3, 1), m(3, 2));
            for (int32_t i = 0; i < m_numSelectPIds; ++i) {
                const int32_t id = SelectPIds()[i].id;
                if (SelectPIds()[i].kind == 1 && id >= 0 && id < NumDefPts)
                    m_pts[id] = m_pts[id] + move;
            }
        }
    }
    if (counted == 2 || counted == 3) {
        if (m_pts && NumDefPts > 0) MAT_MultPts(NumDefPts, m_pts, m);
        Pt3D axes[2] = {m_xAxis, m_yAxis};
        MAT_MultNormals(2, axes, m);
        m_xAxis = axes[0];
        m_yAxis = axes[1];
        // The normal is taken from the transformed axes to stay perpendicular to them. If the axes
        // have become parallel there is no cross product to use, and the old normal is kept.
        Pt3D n = m_xAxis ^ m_yAxis;
        if (n.normalize()) m_normal = n;
        // A turned text no longer faces the screen, so it becomes a plane text.
        if (m.Type() == MAT_TYPE_ROTATE && m_flags.subtype == TEXT_SUB_SCREEN)
            m_flags.SetSubType(TEXT_SUB_PLANE);
        if (m.Type() == MAT_TYPE_SCALE && m.Scale() > 0) m_height = float(m_height * m.Scale());
    }
    FreeContours();
    Regen();
    if (counted != 3) LINK_SetRegenDue(0, this);
    return 1;
}

EntData* TextClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) TextClass();
    if (!copy) return nullptr;
    // Points, flags and data are in place before Modify runs, because it moves the points, tests
    // the subtype and scales the height of the copy.
    if (m_pts && NumDefPts > 0) copy->AssignPts(m_pts, NumDefPts);
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_flags.SetSelected(0);
    copy->CopyData(this);
    copy->Modify(2, m, nullptr);
    return copy;
}

short TextClass::ApplyInverseScale(double a, double b) {
    double r = 1;
    // Without a usable ratio the height stays as it is and 0 is returned.
    if (!ENTU_CalcScaleRatio(r, a, b)) return 0;
    m_height = float(m_height * r);
    return 1;
}

short TextClass::Regen() {
    // Parents are brought up to date first, since a text on a curve depends on its curve. If that
    // fails, the old contours are kept.
    if (!LINK_RegenUpdateParents(this)) {
        if (globals) globals->m_regenState = 0;
        return 0;
    }
    FreeContours();
    return EntData::Regen();
}

// ---- Contours

void TextClass::PlaceContours(short first, short n, bool box) {
    if (!m_contours || !m_pts || NumDefPts < 1) return;
    const Pt3D N = Unit(m_normal, Pt3D(0, 0, 1));
    Pt3D X = m_xAxis;
    // An axis not in the plane (or none) gives the plane's own: level in side views.
    if (!X.normalize() || std::fabs(Dot(X, N)) > 1e-6) {
        // When the plane is horizontal, world X is used; otherwise Z x N gives a direction that is
        // both level and in the plane. A normal of (0,-1,0) yields (1,0,0).
        X = std::fabs(N.z) > 0.999 ? Pt3D(1, 0, 0) : (Pt3D(0, 0, 1) ^ N);
        X.normalize();
    }
    if (m_angle != 0.0f) X = Turn(X, N, m_angle);
    // Y is derived from the turned X, not taken from m_yAxis, so the letters are not skewed when
    // the stored axes are not at right angles.
    const Pt3D Y = N ^ X;
    const double l = m_xAxis.length();
    const double stretch = (std::fabs(l - 1.0) > kStretchTolerance && l > 0) ? l : 1.0;
    const double s = double(m_height) / kUnits;
    Pt3D o = m_pts[0];
    // The first point of a box text is its top corner, so the baseline of the first line lies one
    // height lower.
    if (box) o = o - Pt3D(0, double(m_height), 0);
    // Only the entries just built may pass through here. Their points are replaced by model
    // coordinates, and placing them twice would scale and move them again.
    for (short i = first; i < first + n && i < m_contourCount; ++i)
        ForEachPoint(&m_contours[i], 1, [&](DPt3D& p) {
            const double u = p.x * stretch * s, v = p.y * s, w = p.z * s;
            p = DPt3D(Pt3D(o.x + u * X.x + v * Y.x + w * N.x, o.y + u * X.y + v * Y.y + w * N.y,
                           o.z + u * X.z + v * Y.z + w * N.z));
        });
}

// Tries the outline font in the text's style, then in plain style, then the stroke font. The array
// must already have room for each character of s starting at first.
void TextClass::BuildContours(const char* s, long ptIndex, short first) {
    (void)ptIndex;
    const short n = short(std::strlen(s));
    bool stroke = IsStroke();
    if (!stroke) {
        TextData d = Data();
        unsigned char ok = SYS_TextToBezier(s, d, m_contours + first, -1);
        if (!ok && d.style != 0) {
            // A failed attempt may have filled some entries, and they are emptied before the next
            // attempt writes to them.
            for (short i = first; i < first + n; ++i)
                FreeEntry(m_contours[i]);
            // The plain style is stored in the text itself, so later builds, measures and the file
            // record use it as well.
            m_style = 0;
            d.style = 0;
            ok = SYS_TextToBezier(s, d, m_contours + first, -1);
        }
        if (!ok) {
            for (short i = first; i < first + n; ++i)
                FreeEntry(m_contours[i]);
            stroke = true;
        }
    }
    if (stroke) {
        double x = 0;
        // x is the pen position in glyph units. In "A B" with an advance of 0.8 for A, the B
        // starts at (0.8 + 0.7) * 120 = 180.
        for (short i = 0; i < n; ++i)
            x += DefineStroke(static_cast<unsigned char>(s[i]), m_contours[first + i], x) * kUnits;
    }
    PlaceContours(first, n, m_flags.subtype == TEXT_SUB_BOX);
}

// The text has been laid out as one long row, separators included. At each separator, everything
// behind it moves down one height and back to the start of the line. Later separators move their
// rest again, so with a height of 0.25 the third line ends up 0.5 below the first.
void TextClass::MultiLineAdjust() {
    if (!m_pts || NumDefPts < 1 || !m_contours) return;
    const Pt3D Y = Unit(m_yAxis, Pt3D(0, 1, 0));
    const double H = GetHeight(nullptr, 1);
    const Pt3D L = Scaled(Y, H);
    const Pt3D origin = m_pts[0];
    const long len = long(std::strlen(m_text));
    for (long k = 0; k + 1 < len && k + 1 < m_contourCount; ++k) {
        if (!(m_text[k] == '\\' && m_text[k + 1] == 'P')) continue;
        Pt3D offset = Scaled(L, -1);
        long n = 0;
        for (long j = k + 2; j < len && j < m_contourCount; ++j) {
            bool has = false;
            double best = 1e300;
            Pt3D vec;
            // Looks for the point of this character nearest to the vertical line through the
            // origin. The vector from it to that line is how far the new line has to move back.
            ForEachPoint(&m_contours[j], 1, [&](DPt3D const& dp) {
                has = true;
                const Pt3D p(dp.x, dp.y, dp.z);
                const Pt3D shifted = p + offset;
                const Pt3D foot = origin + Scaled(Y, Dot(shifted - origin, Y));
                const double d = (foot - shifted).length();
                if (d < best && d <= 100000) {
                    best = d;
                    vec = foot - shifted;
                }
            });
            if (!has) {
                ++n;
                continue;
            }
            if (best < 1e300) {
                if (n > 0 && vec.length() > 0) {
                    // Blanks have no points to measure, so they are counted and the move back is
                    // shortened for them. Two leading blanks at height 0.25 keep an indent of
                    // 0.35.
                    const double cut = kBlankAdvance * H * double(n);
                    vec = vec - Scaled(Unit(vec, Pt3D()), cut);
                }
                offset = offset + vec;
            }
            break;
        }
        // The backslash and the P have glyphs of their own, which are removed so that the
        // separator is not drawn.
        FreeEntry(m_contours[k]);
        FreeEntry(m_contours[k + 1]);
        for (long j = k; j < m_contourCount; ++j)
            ForEachPoint(&m_contours[j], 1, [&](DPt3D& p) {
                p = DPt3D(Pt3D(p.x + offset.x, p.y + offset.y, p.z + offset.z));
            });
    }
}

void TextClass::LayoutAlongCurve() {
    EntData* parent = nullptr;
    LINK_GetPLink(m_links, kTextCurveLink, 1, &parent);
    auto* curve = dynamic_cast<CurveClass*>(parent);
    if (!curve || !m_pts || NumDefPts < 3) {
        // Without its curve yet (a drawing still being read): built again once it has one.
        FreeContours();
        return;
    }
    // The second and third points give the direction in which the letters should stand up from the
    // curve.
    Pt3D d = Unit(m_pts[2] - m_pts[1], Pt3D(0, 1, 0));
    const double H = GetHeight(nullptr, 1);
    double s = 0;
    bool rolled = false;
    double roll = 0;
    const short n = short(std::strlen(m_text));
    for (short i = 0; i < n && i < m_contourCount; ++i) {
        const char one[2] = {m_text[i], 0};
        if (IsStroke()) {
            DefineStroke(static_cast<unsigned char>(one[0]), m_contours[i], 0);
        } else {
            FreeEntry(m_contours[i]);
            if (!SYS_TextToBezier(one, Data(), m_contours, i)) break;
        }
        Pt3D P, t;
        // s is the length along the curve. Each character is built at its own zero and then set at
        // this point along the tangent.
        curve->CalcPointAtLength(s, &P, &t, nullptr);
        t = Unit(t, Pt3D(1, 0, 0));
        const double k = H / kUnits;
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        ForEachPoint(&m_contours[i], 1, [&](DPt3D& p) {
            p = DPt3D(float(p.x * k), float(p.y * k), 0);
            minX = std::min(minX, double(p.x));
            maxX = std::max(maxX, double(p.x));
            minY = std::min(minY, double(p.y));
            maxY = std::max(maxY, double(p.y));
        });
        if (one[0] == ' ' || minX > maxX) {
            s += H;
        } else {
            double w = maxX - minX;
            const double h = maxY - minY;
            // A character without width, such as a single upright stroke, takes its height as
            // width so that the next one does not land on it.
            if (w <= 0) w = std::hypot(w, h);
            // Very narrow characters get a gap of their own width, others 7.5 percent of it. A
            // character 0.2 wide and 0.25 high that starts at x = 0.01 moves s on by 0.01 + 0.2 +
            // 0.015 = 0.225.
            const double g = (w > 0 && h / w > 7) ? w : 0.075 * w;
            s += std::fabs(minX) + w + g;
        }
        // The character's frame: x along t, its up and its normal the axes perpendicular to t;
        // the first character sets the roll that turns its up towards the picked direction.
        Pt3D ax, ay;
        GEOMU_AxisFromNormal(t, &ax, &ay);
        if (!rolled) {
            Pt3D c = t ^ d;
            // If the picked direction runs along the curve the cross product vanishes, and an axis
            // perpendicular to the tangent takes its place.
            if (c.length() < 0.001) c = ay;
            const Pt3D target = Unit(c ^ t, ax);
            // The signed angle about t from the frame's own up axis to the picked one. Later
            // characters reuse it, so the letters do not each turn towards the picked direction on
            // their own.
            roll = std::atan2(Dot(ax ^ target, t), Dot(ax, target)) * 180.0 / M_PI;
            rolled = true;
        }
        const Pt3D up = Turn(ax, t, roll);
        ForEachPoint(&m_contours[i], 1, [&](DPt3D& p) {
            const double u = p.x, v = p.y;
            p = DPt3D(
                Pt3D(P.x + u * t.x + v * up.x, P.y + u * t.y + v * up.y, P.z + u * t.z + v * up.z));
        });
    }
}

void TextClass::CalcDisplayPts(short, double) {
    const bool horizontal = GetHorizontal();
    // Unturned screen text in a platform font needs no contours, so nothing is built for it.
    if (horizontal && m_flags.subtype == TEXT_SUB_SCREEN && !IsStroke()) return;
    const short n = short(std::strlen(m_text));
    // Entry i belongs to character i of m_text, which the separator step relies on. An array that
    // is large enough is kept and its entries are refilled.
    if (m_contourCount < n || !m_contours) {
        FreeContours();
        if (n == 0) return;
        auto* cc = reinterpret_cast<CharContours*>(SafeMalloc(long(sizeof(CharContours)) * n, 0));
        if (!cc) return;
        for (short i = 0; i < n; ++i)
            cc[i] = CharContours();
        m_contours = cc;
        m_contourCount = n;
    }
    if (m_flags.subtype == TEXT_SUB_CURVE) {
        LayoutAlongCurve();
        return;
    }
    BuildContours(m_text, 0, 0);
    if (HasSeparator(m_text)) MultiLineAdjust();
}

// ---- Segments and outline points

short GetSegment(Contour const* c, long* index, DPt3D* start, DPt3D* control, DPt3D* end) {
    // Returns 0 when no segment is left, 1 for a line and 2 for a quadratic curve, and moves index
    // to where the next call continues. Point numbers wrap around, so the last segment of a closed
    // contour returns to its first point.
    if (!c || !c->points || !c->onCurve || c->pointCount < 2 || !index) return 0;
    const long n = c->pointCount, i = *index;
    if (i < 0 || i >= n) return 0;
    auto P = [&](long k) { return c->points[k % n]; };
    auto on = [&](long k) { return c->onCurve[k % n] != 0; };
    auto mid = [](DPt3D a, DPt3D b) {
        return DPt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    };
    // Two neighbouring points off the curve imply a point on it halfway between them, as in
    // TrueType outlines. The cases below insert that midpoint, and the next segment starts at the
    // same one.
    const DPt3D p0 = P(i), p1 = P(i + 1), p2 = P(i + 2);
    const bool o0 = on(i), o1 = on(i + 1), o2 = on(i + 2);
    if (o0 && o1) {
        *start = p0;
        *control = p1;
        *end = p1;
        *index = i + 1;
        return 1;
    }
    if (o0 && !o1 && o2) {
        *start = p0, *control = p1, *end = p2;
        *index = i + 2;
        return 2;
    }
    if (o0 && !o1 && !o2) {
        *start = p0, *control = p1, *end = mid(p1, p2);
        *index = i + 1;
        return 2;
    }
    if (!o0 && !o1 && o2) {
        *start = mid(p0, p1), *control = p1, *end = p2;
        *index = i + 2;
        return 2;
    }
    if (!o0 && !o1 && !o2) {
        *start = mid(p0, p1), *control = p1, *end = mid(p1, p2);
        *index = i + 1;
        return 2;
    }
    // off, on: from the previous point through P0 to P1.
    const long prev = i == 0 ? n - 1 : i - 1;
    *start = on(prev) ? P(prev) : mid(P(prev), p0);
    *control = p0;
    *end = p1;
    *index = i + 1;
    return 2;
}

DPt3D* TEXT_PointBuffer() {
    return gPointBuffer;
}

// Appends the contour as points from position at on and returns how many were added. Points that
// no longer fit in the buffer are dropped, so the count never reaches past its end.
long TEXT_ContourPoints(Contour const& c, bool open, bool printing, long at) {
    long index = 0;
    DPt3D start, control, end;
    bool firstSet = false;
    DPt3D first;
    long count = 0;
    auto add = [&](DPt3D const& p) {
        if (at + count < kTextBezierRoom) {
            gPointBuffer[at + count] = p;
            ++count;
        }
    };
    for (;;) {
        // An open stroke stops at its last point, before GetSegment would wrap around and add a
        // closing segment.
        if (open && index >= c.pointCount - 1) break;
        const short kind = GetSegment(&c, &index, &start, &control, &end);
        if (!kind) break;
        if (!firstSet) {
            first = start;
            firstSet = true;
        }
        if (kind == 1) {
            add(start);
            add(end);
        } else {
            // The samples include both ends: 5 steps give t = 0, 0.25, 0.5, 0.75 and 1. A joint
            // between two segments therefore appears twice.
            const int steps = printing ? 20 : 5;
            for (int k = 0; k < steps; ++k) {
                const float t = float(k) / float(steps - 1), u = 1 - t;
                add(DPt3D(u * u * start.x + 2 * t * u * control.x + t * t * end.x,
                          u * u * start.y + 2 * t * u * control.y + t * t * end.y,
                          u * u * start.z + 2 * t * u * control.z + t * t * end.z));
            }
        }
        // A closed outline ends back at its start; an open stroke may pass through its start
        // (the waist of an 8) and ends only at its last point.
        if (!open && std::fabs(end.x - first.x) <= 1e-6f && std::fabs(end.y - first.y) <= 1e-6f &&
            std::fabs(end.z - first.z) <= 1e-6f)
            break;
        if (at + count >= kTextBezierRoom) break;
    }
    return count;
}

void TEXT_ToOutLine(TextClass* text, short i, short* count, short* counts) {
    for (short& c : CCnt)
        c = 0;
    if (count) *count = 0;
    if (!text || !text->m_contours || i < 0 || i >= text->m_contourCount) return;
    CharContours& cc = text->m_contours[i];
    if (count) *count = short(std::min<int32_t>(cc.count, 32767));
    OLCnt = 0;
    text_DrawBezierPts(&cc, 1, 0, 1);
    // CCnt has 12 places, so at most 12 counts are copied, while *count may report more contours
    // than that.
    const short n = short(std::min<int32_t>(cc.count, 12));
    for (short k = 0; counts && k < n; ++k)
        counts[k] = CCnt[k];
}

// ---- Drawing and picking through the view

void TextClass::Draw(short mode) {
    if (TEXT_ViewHooks().draw) TEXT_ViewHooks().draw(this, mode);
}

short TextClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) {
    if (m_flags.subtype == TEXT_SUB_BOX) return ENTSEL_CheckDefPtInBox(this, request, box, hit);
    const int32_t n = NumDefPts;
    // The point count is lowered for one call so that just the insertion point is tested, not the
    // direction points of a text on a curve. It has to be restored before any return, or the text
    // would lose its other points.
    NumDefPts = n > 0 ? 1 : 0;
    const short h = ENTSEL_CheckDefPtInBox(this, request, box, hit);
    NumDefPts = n;
    if (h) return h;
    if (TEXT_ViewHooks().select) return TEXT_ViewHooks().select(this, request, box, hit);
    // Without the view side: the segments between the defining points.
    return request.testSegments ? ENTSEL_CheckPtSegInBox(this, request, box, hit) : 0;
}
