// The tolerance symbol face: each symbol is a few strokes (lines, circles and arcs) widened into
// filled contours, written as a TrueType font in memory (outer contours clockwise, holes
// counter-clockwise, on-curve points only).
#include "platform/system/sys_gdtfont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Ascent and descent together make up one em; the drawings below are in these units, with y
// upwards from the baseline.
constexpr int kUnitsPerEm = 1000;
constexpr int kAscent = 800;
constexpr int kDescent = 200;
constexpr int kAdvance = 750;
constexpr double kStroke = 56.0; // stroke width in font units
// One step spans 7.5 degrees.
constexpr int kArcSteps = 48;    // segments of a full circle

// Codes as "gdt.ini" lists them: ids 0 to 25 on 'a' to 'z', 26 to 36 on 'A' to 'K'.
constexpr int kCodes[kSysGDTGlyphs] = {
    97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
    116, 117, 118, 119, 120, 121, 122, 65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75};

struct P {
    double x, y;
};
using Contour = std::vector<P>;

// Collects the closed contours of one symbol. Strokes may overlap and are not merged: TrueType
// fills by winding number, so overlapping clockwise parts stay filled, and a hole cancels only the
// ring around it.
struct Glyph {
    std::vector<Contour> contours;

    // A segment as a clockwise rectangle, its ends extended by half the stroke.
    void Line(double x0, double y0, double x1, double y1) {
        double dx = x1 - x0, dy = y1 - y0;
        const double l = std::hypot(dx, dy);
        // A segment without length has no direction and would divide by zero below.
        if (l <= 0) return;
        dx /= l, dy /= l;
        const double h = kStroke / 2;
        const P a{x0 - dx * h, y0 - dy * h}, b{x1 + dx * h, y1 + dy * h};
        const double nx = -dy * h, ny = dx * h;
        Contour c{
            {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        Add(c, true);
    }
    // Each segment becomes a rectangle of its own: three points give two, and closed adds a third.
    // With only two points closed adds nothing, as it would retrace the same line.
    void Poly(std::initializer_list<P> pts, bool closed) {
        std::vector<P> v(pts);
        for (size_t i = 0; i + 1 < v.size(); ++i)
            Line(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
        if (closed && v.size() > 2) Line(v.back().x, v.back().y, v[0].x, v[0].y);
    }
    // A ring: the outer circle clockwise, the inner one as a hole.
    void Circle(double cx, double cy, double r) {
        Contour outer, inner;
        for (int i = 0; i < kArcSteps; ++i) {
            const double a = 2 * M_PI * i / kArcSteps;
            outer.push_back(
                {cx + (r + kStroke / 2) * std::cos(a), cy + (r + kStroke / 2) * std::sin(a)});
            inner.push_back(
                {cx + (r - kStroke / 2) * std::cos(a), cy + (r - kStroke / 2) * std::sin(a)});
        }
        Add(outer, true);
        Add(inner, false);
    }
    // An arc from a0 to a1 degrees counter-clockwise, as one closed band.
    void Arc(double cx, double cy, double r, double a0, double a1) {
        // Steps are in proportion to the angle, and at least 2: 180 degrees give 24 steps and 50
        // points, 250 degrees give 34. a1 has to be greater than a0.
        const int n = std::max(2, int(std::ceil(kArcSteps * (a1 - a0) / 360.0)));
        Contour band;
        for (int i = 0; i <= n; ++i) {
            const double a = (a0 + (a1 - a0) * i / n) * M_PI / 180;
            band.push_back(
                {cx + (r + kStroke / 2) * std::cos(a), cy + (r + kStroke / 2) * std::sin(a)});
        }
        // Returns along the inner radius from the far end, so that both edges join into one
        // outline. The ends are cut straight across, not extended as in Line.
        for (int i = n; i >= 0; --i) {
            const double a = (a0 + (a1 - a0) * i / n) * M_PI / 180;
            band.push_back(
                {cx + (r - kStroke / 2) * std::cos(a), cy + (r - kStroke / 2) * std::sin(a)});
        }
        Add(band, true);
    }
    // Keeps the orientation TrueType asks: clockwise for filled parts.
    void Add(Contour c, bool filled) {
        double area = 0;
        for (size_t i = 0; i < c.size(); ++i) {
            const P& a = c[i];
            const P& b = c[(i + 1) % c.size()];
            area += a.x * b.y - b.x * a.y;
        }
        const bool clockwise = area < 0;
        if (clockwise != filled) std::reverse(c.begin(), c.end());
        contours.push_back(std::move(c));
    }
};

// Letters drawn from strokes, with their left edge at x.
void LetterS(Glyph& g, double x, double s) {
    g.Arc(x + 100 * s, 450 * s, 100 * s, 20, 270);
    g.Arc(x + 100 * s, 250 * s, 100 * s, -160, 90);
}
// A stem, two short bars joined by a half circle, and a leg. The size is fixed, from 150 to 550 in
// height, and the letter reaches about 200 units to the right of x.
void LetterR(Glyph& g, double x) {
    g.Line(x, 150, x, 550);
    g.Line(x, 550, x + 100, 550);
    g.Line(x, 350, x + 100, 350);
    g.Arc(x + 100, 450, 100, -90, 90);
    g.Line(x + 80, 350, x + 200, 150);
}

// The id is the position in kCodes, so a new symbol needs its case and its code under the same
// number. An id without a case returns a glyph with no contours.
Glyph Symbol(int id) {
    Glyph g;
    switch (id) {
    case 0: // plus-minus
        g.Line(350, 250, 350, 650), g.Line(150, 450, 550, 450), g.Line(150, 150, 550, 150);
        break;
    case 1: // between
        g.Line(100, 350, 650, 350);
        g.Poly({{220, 450}, {100, 350}, {220, 250}}, false);
        g.Poly({{530, 450}, {650, 350}, {530, 250}}, false);
        break;
    case 2: // counterbore
        g.Poly({{100, 500}, {100, 100}, {600, 100}, {600, 500}}, false);
        break;
    case 3: // diameter
        g.Circle(350, 350, 230), g.Line(120, 60, 580, 640);
        break;
    case 4: // controlled radius
        // The arc leaves the 90 degrees on the right open, which makes a C.
        g.Arc(230, 350, 170, 45, 315);
        LetterR(g, 450);
        break;
    case 5: // free state
        g.Circle(350, 350, 300);
        g.Line(270, 190, 270, 510), g.Line(270, 510, 450, 510), g.Line(270, 360, 410, 360);
        break;
    case 6: // spherical diameter
        LetterS(g, 60, 1);
        g.Circle(520, 300, 150), g.Line(380, 120, 660, 480);
        break;
    case 7: // spherical radius
        LetterS(g, 60, 1);
        LetterR(g, 380);
        break;
    case 8: // radius
        LetterR(g, 250);
        break;
    case 9: // least material
        g.Circle(350, 350, 300);
        g.Line(280, 190, 280, 510), g.Line(280, 190, 440, 190);
        break;
    case 10: // maximum material
        g.Circle(350, 350, 300);
        g.Poly({{220, 190}, {220, 510}, {350, 300}, {480, 510}, {480, 190}}, false);
        break;
    case 11: // dimension origin
        g.Circle(160, 350, 110), g.Line(270, 350, 700, 350);
        break;
    case 12: // projected tolerance zone
        g.Circle(350, 350, 300);
        g.Line(280, 190, 280, 510), g.Line(280, 510, 370, 510), g.Line(280, 360, 370, 360);
        g.Arc(370, 435, 75, -90, 90);
        break;
    case 13: // regardless of feature size
        g.Circle(350, 350, 300);
        LetterS(g, 250, 1);
        break;
    case 14: // statistical tolerance
        g.Poly({{60, 350}, {180, 600}, {560, 600}, {680, 350}, {560, 100}, {180, 100}}, true);
        LetterS(g, 170, 1);
        g.Line(400, 550, 580, 550), g.Line(490, 550, 490, 150);
        break;
    case 15: // tangent plane
        g.Circle(350, 350, 300);
        g.Line(220, 510, 480, 510), g.Line(350, 510, 350, 190);
        break;
    case 16: // number of times
        g.Line(150, 150, 550, 550), g.Line(150, 550, 550, 150);
        break;
    case 17: // all around
        g.Circle(350, 350, 150);
        break;
    case 18: // depth
        g.Line(350, 600, 350, 100), g.Line(150, 100, 550, 100);
        g.Poly({{230, 250}, {350, 100}, {470, 250}}, false);
        break;
    case 19: // countersink
        g.Poly({{100, 600}, {350, 150}, {600, 600}}, false);
        break;
    case 20: // flatness
        g.Poly({{80, 230}, {500, 230}, {660, 470}, {240, 470}}, true);
        break;
    case 21: // straightness
        g.Line(80, 350, 660, 350);
        break;
    case 22: // circularity
        g.Circle(350, 350, 260);
        break;
    case 23: // cylindricity
        g.Circle(350, 350, 200), g.Line(60, 60, 270, 650), g.Line(430, 50, 640, 640);
        break;
    case 24: // angularity
        g.Line(80, 150, 660, 150), g.Line(80, 150, 500, 560);
        break;
    case 25: // perpendicularity
        g.Line(80, 150, 620, 150), g.Line(350, 150, 350, 650);
        break;
    case 26: // parallelism
        g.Line(120, 150, 380, 650), g.Line(360, 150, 620, 650);
        break;
    case 27: // position
        g.Circle(350, 350, 200), g.Line(50, 350, 650, 350), g.Line(350, 50, 350, 650);
        break;
    case 28: // surface profile
        // The same half circle as the next case, closed by a line along its base.
        g.Arc(350, 220, 260, 0, 180), g.Line(90, 220, 610, 220);
        break;
    case 29: // line profile
        g.Arc(350, 220, 260, 0, 180);
        break;
    case 30: // circular runout
        g.Line(150, 150, 560, 560);
        g.Poly({{400, 540}, {560, 560}, {540, 400}}, false);
        break;
    case 31: // total runout
        g.Line(80, 150, 330, 560), g.Line(330, 150, 580, 560), g.Line(80, 150, 330, 150);
        g.Poly({{200, 500}, {330, 560}, {340, 420}}, false);
        g.Poly({{450, 500}, {580, 560}, {590, 420}}, false);
        break;
    case 32: // symmetry
        g.Line(80, 350, 660, 350), g.Line(200, 530, 540, 530), g.Line(200, 170, 540, 170);
        break;
    case 33: // concentricity
        g.Circle(350, 350, 130), g.Circle(350, 350, 280);
        break;
    case 34: // square
        g.Poly({{130, 100}, {600, 100}, {600, 570}, {130, 570}}, true);
        break;
    case 35: // conical taper
        g.Poly({{100, 180}, {650, 350}, {100, 520}}, true);
        g.Line(40, 350, 710, 350);
        break;
    case 36: // slope
        g.Poly({{100, 150}, {650, 150}, {100, 470}}, true);
        break;
    default:
        break;
    }
    return g;
}

// Byte buffer that writes numbers with the high byte first, as TrueType files store them:
// U16(0x1234) appends 12 34. Values are cut to their width without a check; S16(-28) appends FF
// E4.
struct Out {
    std::vector<unsigned char> b;
    void U8(unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v) { U8((v >> 8) & 0xFF), U8(v & 0xFF); }
    void S16(int v) { U16(static_cast<uint16_t>(static_cast<int16_t>(v))); }
    void U32(uint32_t v) { U16(v >> 16), U16(v & 0xFFFF); }
    void Tag(char const* t) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<unsigned char>(t[i]));
    }
    // Pads to a multiple of 4 counted from this buffer's own start, so it aligns data in the file
    // only if the buffer itself is placed on such a boundary.
    void Pad() {
        while (b.size() % 4)
            U8(0);
    }
};

struct Box {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// One simple glyph; its box into *box.
std::vector<unsigned char> GlyphData(Glyph const& g, Box* box, int* points) {
    Out o;
    *points = 0;
    if (g.contours.empty()) return {};
    std::vector<std::pair<int, int>> pts;
    std::vector<int> ends;
    for (Contour const& c : g.contours) {
        for (P const& p : c)
            pts.emplace_back(int(std::lround(p.x)), int(std::lround(p.y)));
        // The format wants the index of each contour's last point, not a count: a ring of two
        // circles with 48 points each gives 47 and 95.
        ends.push_back(int(pts.size()) - 1);
    }
    *points = int(pts.size());
    // The box is taken from the rounded points, so it agrees exactly with the coordinates written.
    box->xMin = box->xMax = pts[0].first, box->yMin = box->yMax = pts[0].second;
    for (auto [x, y] : pts) {
        box->xMin = std::min(box->xMin, x), box->xMax = std::max(box->xMax, x);
        box->yMin = std::min(box->yMin, y), box->yMax = std::max(box->yMax, y);
    }
    o.S16(int(ends.size()));
    o.S16(box->xMin), o.S16(box->yMin), o.S16(box->xMax), o.S16(box->yMax);
    for (int e : ends)
        o.U16(unsigned(e));
    o.U16(0); // no instructions
    for (size_t i = 0; i < pts.size(); ++i)
        o.U8(0x01); // on curve, 16-bit deltas
    // Coordinates are stored as differences from the point before, starting from 0 and running on
    // across contours. The x values 322, 322, 378, 378 become 322, 0, 56, 0.
    int last = 0;
    for (auto [x, y] : pts)
        o.S16(x - last), last = x;
    last = 0;
    for (auto [x, y] : pts)
        o.S16(y - last), last = y;
    // Keeps each glyph on a 4-byte boundary once they are joined in glyf.
    o.Pad();
    return o.b;
}

// Makes the glyphs first, since the other tables need their boxes, counts and sizes, then the
// tables, and last the directory with offsets and checksums. Symbol id always becomes glyph id + 1
// here, and the character map, the metrics and the offsets all rely on that order.
std::vector<unsigned char> Build() {
    const int glyphs = kSysGDTGlyphs + 1; // glyph 0 is the empty .notdef
    std::vector<std::vector<unsigned char>> data(glyphs);
    std::vector<Box> boxes(glyphs);
    int maxPoints = 0, maxContours = 0;
    // Starts at zero, so the font's box always includes the origin.
    Box all;
    for (int id = 0; id < kSysGDTGlyphs; ++id) {
        const Glyph g = Symbol(id);
        int n = 0;
        data[id + 1] = GlyphData(g, &boxes[id + 1], &n);
        maxPoints = std::max(maxPoints, n);
        maxContours = std::max(maxContours, int(g.contours.size()));
        all.xMin = std::min(all.xMin, boxes[id + 1].xMin);
        all.yMin = std::min(all.yMin, boxes[id + 1].yMin);
        all.xMax = std::max(all.xMax, boxes[id + 1].xMax);
        all.yMax = std::max(all.yMax, boxes[id + 1].yMax);
    }
    struct Table {
        char const* tag;
        std::vector<unsigned char> bytes;
    };
    std::vector<Table> tables;

    Out cmap;
    {
        // Format 4, one segment per symbol code, in code order, and the closing segment.
        std::vector<std::pair<int, int>> map;
        for (int id = 0; id < kSysGDTGlyphs; ++id)
            map.emplace_back(kCodes[id], id + 1);
        // Segments must be in ascending order of code, but kCodes lists the small letters before
        // the capitals; sorted, 65 to 75 come before 97 to 122.
        std::sort(map.begin(), map.end());
        const int segs = int(map.size()) + 1;
        int search = 1, selector = 0;
        // Finds the largest power of two not above the segment count, which the header carries for
        // binary searches. For 37 symbols there are 38 segments, so search is 32 and selector 5,
        // and the header gets 76, 64, 5 and 12.
        while (search * 2 <= segs)
            search *= 2, ++selector;
        Out sub;
        sub.U16(4);
        // The length of the whole subtable: 16 fixed bytes and 8 for each segment, 320 for 38
        // segments.
        sub.U16(unsigned(16 + segs * 8));
        sub.U16(0);
        sub.U16(unsigned(segs * 2)), sub.U16(unsigned(search * 2)), sub.U16(unsigned(selector));
        sub.U16(unsigned(segs * 2 - search * 2));
        for (auto [code, g] : map)
            sub.U16(unsigned(code));
        // The format demands a closing segment that ends at 0xFFFF; the zero word after it is the
        // padding before the start codes.
        sub.U16(0xFFFF);
        sub.U16(0);
        for (auto [code, g] : map)
            sub.U16(unsigned(code));
        sub.U16(0xFFFF);
        // The reader adds this to the code modulo 65536 to get the glyph. For 97 and glyph 1 the
        // difference -96 is stored as 0xFFA0, and 97 + 0xFFA0 wraps to 1.
        for (auto [code, g] : map)
            sub.U16(unsigned((g - code) & 0xFFFF));
        // For the closing segment 0xFFFF + 1 wraps to 0, the empty glyph.
        sub.U16(1);
        // A range offset of 0 means that the glyph comes from the difference alone, without a
        // glyph array.
        for (int i = 0; i < segs; ++i)
            sub.U16(0);
        // The header takes 4 bytes and its two records 8 each, so the subtable they share begins
        // at 20.
        cmap.U16(0), cmap.U16(2);
        cmap.U16(1), cmap.U16(0), cmap.U32(20); // Macintosh Roman
        cmap.U16(3), cmap.U16(1), cmap.U32(20); // Windows Unicode: the same subtable
        cmap.b.insert(cmap.b.end(), sub.b.begin(), sub.b.end());
    }
    Out glyf, loca;
    for (auto const& g : data) {
        // A glyph's length is the distance to the next offset. Glyph 0 has no data, so the first
        // two offsets are both 0, and one more offset after the loop marks the end of the last
        // glyph.
        loca.U32(uint32_t(glyf.b.size()));
        glyf.b.insert(glyf.b.end(), g.begin(), g.end());
    }
    loca.U32(uint32_t(glyf.b.size()));
    Out head;
    head.U32(0x00010000), head.U32(0x00010000), head.U32(0), head.U32(0x5F0F3CF5);
    head.U16(0x000B), head.U16(kUnitsPerEm);
    head.U32(0), head.U32(0), head.U32(0), head.U32(0);
    head.S16(all.xMin), head.S16(all.yMin), head.S16(all.xMax), head.S16(all.yMax);
    // The 1 here declares 32-bit offsets in loca. It must change together with the width written
    // there.
    head.U16(0), head.U16(8), head.S16(2), head.S16(1), head.S16(0);
    Out hhea;
    hhea.U32(0x00010000), hhea.S16(kAscent), hhea.S16(-kDescent), hhea.S16(0);
    // Every glyph has the same advance, so the smallest right bearing belongs to the one reaching
    // furthest right, and kAdvance - all.xMax gives it.
    hhea.U16(kAdvance), hhea.S16(all.xMin), hhea.S16(kAdvance - all.xMax), hhea.S16(all.xMax);
    hhea.S16(1), hhea.S16(0), hhea.S16(0);
    for (int i = 0; i < 4; ++i)
        hhea.S16(0);
    // The last number says how many full advance and bearing pairs hmtx holds; it equals the glyph
    // count, so hmtx must have a pair for each glyph.
    hhea.S16(0), hhea.U16(unsigned(glyphs));
    Out hmtx;
    // The bearing equals the glyph's xMin, so the outline is placed where it was drawn, without a
    // shift.
    for (int i = 0; i < glyphs; ++i)
        hmtx.U16(kAdvance), hmtx.S16(boxes[i].xMin);
    Out maxp;
    // Version 1.0 of this table is 32 bytes long. The point and contour maxima are measured from
    // the glyphs above, so new symbols need no change here.
    maxp.U32(0x00010000), maxp.U16(unsigned(glyphs)), maxp.U16(unsigned(maxPoints));
    maxp.U16(unsigned(maxContours)), maxp.U16(0), maxp.U16(0), maxp.U16(2);
    for (int i = 0; i < 8; ++i)
        maxp.U16(0);
    Out name;
    {
        const std::string family = kSysGDTFamily;
        const std::string names[4] = {family, "Regular", family, family};
        // Name ids: 1 family, 2 style, 4 full name, 6 PostScript name. The records have to stay in
        // ascending order.
        const unsigned ids[4] = {1, 2, 4, 6};
        // The strings start after the 6-byte header and four 12-byte records, at 54. A fifth name
        // would change the count, this offset and the arrays together.
        name.U16(0), name.U16(4), name.U16(6 + 4 * 12);
        unsigned offset = 0;
        for (int i = 0; i < 4; ++i) {
            name.U16(3), name.U16(1), name.U16(0x409), name.U16(ids[i]);
            // Lengths and offsets are in bytes, two per character, because the strings are UTF-16.
            // The offsets add up in record order, so the strings must be written in that same
            // order below.
            name.U16(unsigned(names[i].size() * 2)), name.U16(offset);
            offset += unsigned(names[i].size() * 2);
        }
        for (auto const& s : names)
            for (char c : s)
                name.U16(static_cast<unsigned char>(c));
    }
    Out post;
    // Version 3.0 says that the font carries no glyph names, so seven zero words complete the
    // table.
    post.U32(0x00030000);
    for (int i = 0; i < 7; ++i)
        post.U32(0);
    Out os2;
    {
        os2.U16(1), os2.S16(kAdvance), os2.U16(400), os2.U16(5), os2.U16(0);
        for (int i = 0; i < 10; ++i)
            os2.S16(0); // sub- and superscript, strikeout
        os2.S16(0);
        for (int i = 0; i < 10; ++i)
            os2.U8(0); // panose
        for (int i = 0; i < 4; ++i)
            os2.U32(0);
        os2.Tag("QMRK");
        // The 65 and 122 are the lowest and highest codes in kCodes, 'A' and 'z', and have to
        // follow any change there.
        os2.U16(0x40), os2.U16(65), os2.U16(122);
        os2.S16(kAscent), os2.S16(-kDescent), os2.S16(0);
        // In this pair the descent is a positive distance, while the line above writes it as a
        // negative height.
        os2.U16(kAscent), os2.U16(kDescent);
        os2.U32(1), os2.U32(0);
    }
    // The directory must be sorted by tag in byte order, in which capitals come before small
    // letters. The tables are written in the order they are added here, so a new one belongs at
    // its sorted place.
    tables.push_back({"OS/2", os2.b});
    tables.push_back({"cmap", cmap.b});
    tables.push_back({"glyf", glyf.b});
    tables.push_back({"head", head.b});
    tables.push_back({"hhea", hhea.b});
    tables.push_back({"hmtx", hmtx.b});
    tables.push_back({"loca", loca.b});
    tables.push_back({"maxp", maxp.b});
    tables.push_back({"name", name.b});
    tables.push_back({"post", post.b});

    Out font;
    const unsigned n = unsigned(tables.size());
    unsigned search = 1, selector = 0;
    while (search * 2 <= n)
        search *= 2, ++selector;
    // With ten tables search is 8 and selector 3, so the header gets 128, 3 and 160 - 128 = 32.
    font.U32(0x00010000), font.U16(n), font.U16(search * 16), font.U16(selector);
    font.U16(n * 16 - search * 16);
    uint32_t offset = 12 + 16 * n;
    // Adds the table up as big-endian 32-bit words and lets the sum wrap. Missing bytes at the end
    // count as zero, just like the padding written later: 01 02 03 gives 0x01020300.
    auto sum = [](std::vector<unsigned char> const& t) {
        uint32_t s = 0;
        for (size_t i = 0; i < t.size(); i += 4) {
            uint32_t w = 0;
            for (size_t k = 0; k < 4; ++k)
                w = (w << 8) | (i + k < t.size() ? t[i + k] : 0);
            s += w;
        }
        return s;
    };
    for (Table const& t : tables) {
        font.Tag(t.tag), font.U32(sum(t.bytes)), font.U32(offset);
        font.U32(uint32_t(t.bytes.size()));
        // The directory keeps the true length, while the offset moves on by the length rounded up
        // to 4. The first table starts at 172 and has 86 bytes, so the second starts at 172 + 88 =
        // 260.
        offset += uint32_t((t.bytes.size() + 3) / 4 * 4);
    }
    for (Table const& t : tables) {
        font.b.insert(font.b.end(), t.bytes.begin(), t.bytes.end());
        // Must add exactly the padding counted in the offsets above. It does because the
        // directory, 12 + 160 bytes, already ends on a multiple of 4.
        font.Pad();
    }
    return font.b;
}

} // namespace

// Gives 97 for id 0, 65 for id 26 and 75 for id 36. An id out of range gives 0, a code the font
// does not map.
int SYS_GDTSymbolCode(int id) {
    return id >= 0 && id < kSysGDTGlyphs ? kCodes[id] : 0;
}

// The font is built at the first call and kept until the program ends, so the caller may hold the
// reference and its bytes but does not own them. The language makes the first call build it once
// even with several threads.
std::vector<unsigned char> const& SYS_GDTFontData() {
    static const std::vector<unsigned char> data = Build();
    return data;
}
