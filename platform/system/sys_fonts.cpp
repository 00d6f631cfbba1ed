/*
 * Fills gFontTable from the platform's font families and turns text into contour arrays. Text goes
 * from Mac Roman through UTF-8 to code points; LoadOutline then leaves each glyph in the face's
 * shared slot, and SYS_TraceOutline walks it with a Tracer that writes into the caller's character
 * slot. A contour is counted only once it is closed, so a failed allocation costs just the one in
 * progress. SYS_GetFontNumber falls back on searching the table, so that fallback depends on
 * SYS_InitFonts having filled it.
 */
#include "platform/system/sys_fonts.h"

#include "foundation/base/safemalloc.h"
#include "foundation/base/strutil.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_fontreg.h"
#include "platform/system/sys_textcodec.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

short gPromptFont = 0;

namespace {

constexpr long kTag = 12345;
// Pixels per em at which SYS_TextToBezier traces; its contour points are whole units on this
// scale.
constexpr double kOutlineSize = 120.0;

// The outline font of the last SYS_TextToBezier.
struct OutlineFont {
    short font = 0;
    short size = 0;
    unsigned char style = 0;
} g_outlineFont;

// A family on its way into the font table. The name is already in table form, with "<O" in front
// for an outline family and cut to 79 bytes, and is sorted in that form.
struct Candidate {
    std::string name;
    short number;
    short outline;
};

// Builds the contours of one character slot from the outline provider's callbacks.
class Tracer {
public:
    Tracer(CharContours* slot, double offset, bool holesCounterClockwise)
        : m_slot(slot), m_offset(offset), m_holesCCW(holesCounterClockwise) {}

    bool Failed() const { return m_failed; }

    // Starts a new contour at p (26.6 units), closing the one before.
    void NewPath(const FT_Vector& p) {
        ClosePath();
        if (m_failed) return;
        if (m_slot->count + 1 > m_contourCapacity) {
            const long bytes = long(sizeof(Contour)) * (m_slot->count + 1);
            auto* grown = reinterpret_cast<Contour*>(
                SafeRealloc(reinterpret_cast<long*>(m_slot->contours), bytes, kTag));
            // The slot's pointer is replaced only on success, so after a failure it still holds
            // the contours closed before.
            if (!grown) {
                m_failed = true;
                return;
            }
            m_slot->contours = grown;
            m_contourCapacity = m_slot->count + 1;
        }
        // The added record holds no usable values yet; Append and Abandon need a fresh one with no
        // points and null arrays.
        m_slot->contours[m_slot->count] = Contour();
        m_open = true;
        m_pointCapacity = 0;
        m_current = p;
    }

    // Each segment stores both its ends, so a corner between two lines appears twice. A line whose
    // ends fall on the same whole point is dropped (x 70 and 100 both become 1), yet m_current
    // still moves, so the next segment starts from the exact position.
    void Line(const FT_Vector& to) {
        const DPt3D a = Convert(m_current), b = Convert(to);
        m_current = to;
        if (!m_open || (a.x == b.x && a.y == b.y)) return;
        Append(a, 1);
        Append(b, 1);
        Open().inner = 0;
    }

    void Quadratic(const FT_Vector& control, const FT_Vector& to) {
        const DPt3D a = Convert(m_current);
        m_current = to;
        if (!m_open) return;
        // Three points per segment: start and end on the curve (flag 1), the control point off it
        // (flag 0).
        Append(a, 1);
        Append(Convert(control), 0);
        Append(Convert(to), 1);
        Open().inner = 0;
    }

    // A cubic segment as four quadratic ones through the cubic's points at their ends, each with
    // its control point where the end tangents meet (near an inflection, where they meet far
    // away or behind, the quadratic through the piece's middle point instead).
    void Cubic(const FT_Vector& c1, const FT_Vector& c2, const FT_Vector& to) {
        struct P {
            double x, y;
        };
        // The start is copied out first because every Quadratic call below moves m_current.
        const P p0{double(m_current.x), double(m_current.y)}, p1{double(c1.x), double(c1.y)},
            p2{double(c2.x), double(c2.y)}, p3{double(to.x), double(to.y)};
        auto at = [&](double t) {
            const double u = 1 - t;
            return P{
                u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
        };
        // The cubic's derivative; only its direction matters here, as the tangent at t.
        auto slope = [&](double t) {
            const double u = 1 - t;
            return P{
                3 * (u * u * (p1.x - p0.x) + 2 * u * t * (p2.x - p1.x) + t * t * (p3.x - p2.x)),
                3 * (u * u * (p1.y - p0.y) + 2 * u * t * (p2.y - p1.y) + t * t * (p3.y - p2.y))};
        };
        constexpr int kPieces = 4;
        for (int i = 0; i < kPieces; ++i) {
            const double t0 = double(i) / kPieces, t1 = double(i + 1) / kPieces;
            const P a = at(t0), b = at(t1), da = slope(t0), db = slope(t1);
            const P m = at((t0 + t1) / 2);
            // A quadratic is at (a + 2c + b) / 4 halfway, so this c makes it pass through m. With
            // a.x = 0, b.x = 8 and m.x = 5, c.x is 10 - 4 = 6, and (0 + 12 + 8) / 4 gives 5 again.
            P c{2 * m.x - (a.x + b.x) / 2, 2 * m.y - (a.y + b.y) / 2};
            const double det = da.x * db.y - da.y * db.x;
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            // A determinant near zero means parallel end tangents, which never meet; the midpoint
            // control then stays.
            if (std::fabs(det) > 1e-9) {
                // Solves a + s * da = b + r * db for s; the cross product with db removes r. A
                // meeting point with s at or below 0 lies behind a and is refused.
                const double s = ((b.x - a.x) * db.y - (b.y - a.y) * db.x) / det;
                const P meet{a.x + s * da.x, a.y + s * da.y};
                if (s > 0 && std::hypot(meet.x - m.x, meet.y - m.y) <= 2 * chord) c = meet;
            }
            FT_Vector cv{FT_Pos(std::lround(c.x)), FT_Pos(std::lround(c.y))};
            // The last piece ends on the given point itself, so no rounding creeps into the start
            // of the next segment.
            FT_Vector bv = i + 1 == kPieces
                               ? to
                               : FT_Vector{FT_Pos(std::lround(b.x)), FT_Pos(std::lround(b.y))};
            Quadratic(cv, bv);
        }
    }

    // Closes the open contour: it is inner when it turns the way the font's holes turn.
    void ClosePath() {
        if (!m_open || m_failed) return;
        Contour& c = Open();
        // The shoelace sum, twice the signed area, taken over control points too; it is positive
        // for a counter-clockwise turn with y upwards. The square (0,0) (4,0) (4,4) (0,4) gives
        // 32. A contour without points sums to 0, counts as outer and is still kept.
        double area = 0;
        for (int32_t i = 0; i < c.pointCount; ++i) {
            const DPt3D& a = c.points[i];
            const DPt3D& b = c.points[(i + 1) % c.pointCount];
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
        c.inner = (m_holesCCW ? area > 0 : area < 0) ? 1 : 0;
        ++m_slot->count;
        m_open = false;
    }

    // Gives up the contour being built (after a failure) so that the slot holds only closed
    // contours whose arrays are all its own.
    void Abandon() {
        if (!m_open) return;
        Contour& c = Open();
        SafeFree(reinterpret_cast<long*>(c.points));
        SafeFree(reinterpret_cast<long*>(c.onCurve));
        c = Contour();
        m_open = false;
    }

private:
    // The open contour sits just past the counted ones, at index count; ClosePath makes it part of
    // the slot by raising the count.
    Contour& Open() { return m_slot->contours[m_slot->count]; }

    DPt3D Convert(const FT_Vector& p) const {
        // Goes from 26.6 units to whole pixels by cutting towards zero: 100 / 64 = 1.56 becomes 1,
        // and -100 becomes -1. The offset is added before the cut.
        return DPt3D(static_cast<float>(std::trunc(m_offset + p.x / 64.0)),
                     static_cast<float>(std::trunc(p.y / 64.0)), 0.0f);
    }

    void Append(const DPt3D& p, unsigned char on) {
        if (m_failed) return;
        Contour& c = Open();
        if (c.pointCount == m_pointCapacity) {
            const int32_t capacity = std::max<int32_t>(16, m_pointCapacity * 2);
            auto* points = reinterpret_cast<DPt3D*>(SafeRealloc(
                reinterpret_cast<long*>(c.points), long(sizeof(DPt3D)) * capacity, kTag));
            // The points pointer is stored before the flags are grown: if that second step fails,
            // the record must already own the new array so that Abandon frees the right one. The
            // capacity rises only when both have grown.
            if (points) c.points = points;
            auto* flags = points ? reinterpret_cast<unsigned char*>(SafeRealloc(
                                       reinterpret_cast<long*>(c.onCurve), capacity, kTag))
                                 : nullptr;
            if (flags) c.onCurve = flags;
            if (!points || !flags) {
                m_failed = true;
                return;
            }
            m_pointCapacity = capacity;
        }
        c.points[c.pointCount] = p;
        c.onCurve[c.pointCount] = on;
        ++c.pointCount;
    }

    CharContours* m_slot;
    double m_offset;
    bool m_holesCCW;
    bool m_failed = false;
    bool m_open = false;
    // Starts at 1 because the slot must arrive with an array of one record, as InitSlot makes it.
    int32_t m_contourCapacity = 1;
    int32_t m_pointCapacity = 0;
    FT_Vector m_current{0, 0};
};

// In this and the other three callbacks a nonzero result makes FT_Outline_Decompose stop, so a
// failed allocation ends the walk at once.
int MoveTo(const FT_Vector* to, void* user) {
    static_cast<Tracer*>(user)->NewPath(*to);
    return static_cast<Tracer*>(user)->Failed() ? 1 : 0;
}
int LineTo(const FT_Vector* to, void* user) {
    static_cast<Tracer*>(user)->Line(*to);
    return static_cast<Tracer*>(user)->Failed() ? 1 : 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<Tracer*>(user)->Quadratic(*control, *to);
    return static_cast<Tracer*>(user)->Failed() ? 1 : 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<Tracer*>(user)->Cubic(*c1, *c2, *to);
    return static_cast<Tracer*>(user)->Failed() ? 1 : 0;
}

// Loads the unhinted outline of a character; false when the face has none for it.
bool LoadOutline(const SysFaceChoice& c, char32_t ch) {
    FT_Face face = c.face;
    if (!face || !FT_IS_SCALABLE(face)) return false;
    // A character the face lacks has index 0, which loads the face's missing-glyph shape instead
    // of failing.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return false;
    FT_GlyphSlot g = face->glyph;
    if (g->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // The strength is 1/24 em in 26.6 units: at 120 pixels per em, 120 * 64 / 24 = 320, or 5
    // pixels.
    if (c.emboldenNeeded) FT_Outline_Embolden(&g->outline, face->size->metrics.y_ppem * 64 / 24);
    if (c.slantNeeded) {
        // x gains 0x366A / 0x10000 = 0.2126 of y, so a point 100 units above the baseline moves
        // about 21 to the right.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
        FT_Outline_Transform(&g->outline, &shear);
    }
    return true;
}

// Starts a slot: an empty contour array. False when it cannot be had.
bool InitSlot(CharContours* slot) {
    // Overwrites the slot without freeing what it held, so contours from an earlier call must be
    // released beforehand.
    slot->count = 0;
    slot->contours = reinterpret_cast<Contour*>(SafeMalloc(long(sizeof(Contour)), kTag));
    return slot->contours != nullptr;
}

// Traces the glyph in the face's slot into the character slot at the x offset; false when
// memory ran out.
bool Trace(FT_Face face, CharContours* slot, double offset) {
    return SYS_TraceOutline(&face->glyph->outline, slot, offset);
}

} // namespace

bool SYS_TraceOutline(FT_Outline* outlinePtr, CharContours* slot, double offset) {
    FT_Outline& outline = *outlinePtr;
    // PostScript outlines run counter-clockwise outside and clockwise in holes, TrueType ones the
    // other way round. An undecided orientation is treated like TrueType.
    const bool holesCCW = FT_Outline_Get_Orientation(&outline) != FT_ORIENTATION_POSTSCRIPT;
    Tracer tracer(slot, offset, holesCCW);
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    FT_Outline_Decompose(&outline, &funcs, &tracer);
    // FreeType has no callback for the end of a contour; NewPath closes the one before, and this
    // call closes the last.
    tracer.ClosePath();
    if (tracer.Failed()) {
        tracer.Abandon();
        return false;
    }
    // The outer contour first.
    if (slot->count > 0 && slot->contours[0].inner) {
        for (int32_t i = 1; i < slot->count; ++i)
            if (!slot->contours[i].inner) {
                std::swap(slot->contours[0], slot->contours[i]);
                break;
            }
    }
    return true;
}

short SYS_InitFonts() {
    SYS_FontFacesChanged();
    gFontTable.Clear();
    std::string system = SYS_FontFamilyName(0);
    if (system.empty()) system = "SystemFont";
    // "SystemFont" has number 0 unless a family of that name is installed, and SYS_GetFontNumber
    // takes 0 for not found and searches the table. The table was just cleared, so the answer is
    // still 0.
    gFontTable.Add(system.c_str(), SYS_GetFontNumber("SystemFont"), 0, 0);
    gPromptFont = SYS_GetFontNumber("Geneva");
    gFontTable.Add("Plotter", kStrokeFontNumber, 0, 0);
    std::vector<Candidate> families;
    for (const SysFontFamily& f : SYS_FontFamilies()) {
        if (f.name.size() < 2 || f.name[0] == '%' || f.name[0] == '.' || f.name[0] == '#') continue;
        if (f.faces.empty()) continue;
        const bool outline = f.faces.front().pixelSize == 0 && f.scalable;
        // A family listed twice shares one number and enters the table once.
        if (std::any_of(families.begin(), families.end(),
                        [&](const Candidate& c) { return c.number == f.number; }))
            continue;
        std::string name = outline ? "<O" + f.name : f.name;
        if (name.size() > 79) name.resize(79);
        families.push_back({name, f.number, static_cast<short>(outline ? 1 : 0)});
    }
    std::stable_sort(families.begin(), families.end(), [](const Candidate& a, const Candidate& b) {
        // Outline families come first, then names in byte order, which puts capitals ahead of
        // small letters.
        if (a.outline != b.outline) return a.outline > b.outline;
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    for (const Candidate& c : families)
        gFontTable.Add(c.name.c_str(), c.number, c.outline, 0);
    return 1;
}

short SYS_GetFontNumber(const char* name) {
    if (!name) return 0;
    if (const short n = SYS_FontNumberOf(name)) return n;
    short found = 0;
    // The loop does not stop at a hit, so the last table entry that matches decides. An empty name
    // matches nothing.
    for (short i = 0; i < gFontTable.Qty(); ++i)
        if (*name && STR_FindStr(gFontTable[i].name, name) >= 0) found = gFontTable[i].fontId;
    return found;
}

short SYS_GetTrueTypeFont() {
    // "Helvetica" is an alias: texts take the installed family it draws with, which the font
    // table lists and files name.
    const short alias = SYS_GetFontNumber("Helvetica");
    const std::string family = SYS_FontFamilyName(alias);
    // If "Helvetica" (21) draws with a family numbered 1030, the result is 1030; the alias number
    // remains only when no family is found.
    const short installed = family.empty() ? short(0) : SYS_FontNumberOf(family.c_str());
    return installed ? installed : alias;
}

void SYS_CurFontInfo(short* ascent, short* descent) {
    int a = 0, d = 0;
    sys2d::FontMetrics(sys2d::Port(), &a, &d);
    if (ascent) *ascent = static_cast<short>(a);
    if (descent) *descent = static_cast<short>(d);
}

void SYS_CleanUpFonts() {}

// With a negative index each character i fills slots[i], so the array needs one slot per
// character; otherwise only the first character goes into slots[index], at offset 0. Gives 0 only
// when memory runs out, and slots filled by then keep their arrays for the caller to free. A
// character without an outline leaves an empty contour array.
unsigned char SYS_TextToBezier(const char* text, TextData font, CharContours* slots, short index) {
    if (!text || !slots) return 1;
    g_outlineFont = OutlineFont{font.fontId, static_cast<short>(kOutlineSize), font.style};
    // The current port keeps this font, style and size after the call.
    if (SysWindow* port = sys2d::Port()) {
        port->port.txSize = static_cast<short>(kOutlineSize);
        port->port.txFont = font.fontId;
        port->port.txFace = font.style;
    }
    const SysFaceChoice choice =
        SYS_FontFace(font.fontId, font.style & (kFaceBold | kFaceItalic), kOutlineSize);
    // Mac Roman bytes, one character each.
    const std::string utf8 =
        SYS_MacRomanToUTF8(index < 0 ? std::string(text) : std::string(text, text[0] ? 1 : 0));
    std::u32string chars;
    SYS_DecodeUTF8(utf8, &chars);
    if (index >= 0) {
        if (!InitSlot(&slots[index])) return 0;
        if (!chars.empty() && LoadOutline(choice, chars[0]) &&
            !Trace(choice.face, &slots[index], 0.0))
            return 0;
        return 1;
    }
    FT_Pos pen = 0; // 26.6
    for (size_t i = 0; i < chars.size(); ++i) {
        CharContours* slot = &slots[i];
        if (!InitSlot(slot)) return 0;
        // Rounds the pen to a whole pixel: 100 gives floor(132 / 64) = 2. The pen itself keeps its
        // fraction, so rounding errors do not add up along the text.
        const double offset = std::floor((pen + 32) / 64.0);
        // A character whose outline cannot be loaded does not move the pen either.
        if (LoadOutline(choice, chars[i])) {
            pen += choice.face->glyph->advance.x;
            if (!Trace(choice.face, slot, offset)) return 0;
        }
    }
    return 1;
}
