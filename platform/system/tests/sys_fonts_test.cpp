/*
 * Checks how installed and made-up font families become the sorted font table, how names map to
 * numbers, and how characters become contours of points. Most tests go from SYS_AddFontFamily or
 * the installed fonts through SYS_InitFonts to gFontTable, then trace text with SYS_TextToBezier;
 * one feeds a hand-made FreeType outline straight to SYS_TraceOutline. The family list and the
 * table are shared by the tests, so those that change them reset the families and build the table
 * again. Traced contours are owned by the test, which releases them with FreeSlot.
 */
#include "foundation/base/safemalloc.h"
#include "platform/system/sys_fontreg.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_gdtfont.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_winmgr.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Frees the point and flag arrays before the contour array through which they are reached, then
// resets the slot so that the old pointers can't be used again.
void FreeSlot(CharContours& slot) {
    for (int32_t i = 0; i < slot.count; ++i) {
        SafeFree(reinterpret_cast<long*>(slot.contours[i].points));
        SafeFree(reinterpret_cast<long*>(slot.contours[i].onCurve));
    }
    SafeFree(reinterpret_cast<long*>(slot.contours));
    slot = CharContours();
}

// The outlines of one character in DejaVu Sans.
class Outline {
public:
    // A constructor can't report a fatal check to its test, so the tracing result is kept in done
    // for the test to look at.
    Outline(char c, unsigned char style = 0) {
        TextData font;
        font.fontId = SYS_GetFontNumber("DejaVu Sans");
        font.style = style;
        const char text[2] = {c, 0};
        done = SYS_TextToBezier(text, font, &slot, 0);
    }
    ~Outline() { FreeSlot(slot); }
    // A copy would share the arrays, and both destructors would free them.
    Outline(Outline const&) = delete;
    Outline& operator=(Outline const&) = delete;

    // Measures over control points as well as points on the curve. With no points the result is
    // -2e9, so a missing outline can't pass for a wide one.
    float Width() const {
        float lo = 1e9f, hi = -1e9f;
        for (int32_t k = 0; k < slot.count; ++k)
            for (int32_t i = 0; i < slot.contours[k].pointCount; ++i) {
                lo = std::min(lo, slot.contours[k].points[i].x);
                hi = std::max(hi, slot.contours[k].points[i].x);
            }
        return hi - lo;
    }

    CharContours slot;
    unsigned char done = 0;
};

// Builds a family without a font file behind it. With instance false it has no face; otherwise a
// scalable one gets pixel size 0 and a bitmap one 12.
SysFontFamily Family(const std::string& name, bool scalable, bool instance = true) {
    SysFontFamily f;
    f.name = name;
    f.scalable = scalable;
    if (instance) {
        SysFontFace face;
        face.pixelSize = scalable ? 0 : 12;
        f.faces.push_back(face);
    }
    return f;
}

class Fonts : public ::testing::Test {
protected:
    // Starts from a fresh family list, so additions by an earlier test are gone. The table is
    // built after the check for DejaVu Sans, as most tests here depend on that font; skipping
    // leaves out the test body.
    void SetUp() override {
        SYS_ResetFontFamilies();
        if (!SYS_FontNumberOf("DejaVu Sans")) GTEST_SKIP() << "DejaVu Sans is not installed";
        SYS_InitFonts();
    }
    void TearDown() override {
        // Drops the made-up families and rebuilds the table, since both outlive the test.
        SYS_ResetFontFamilies();
        SYS_InitFonts();
    }
};

TEST_F(Fonts, TableOrderAtStartUp) {
    const std::string long35(35, 'L');
    // Each family stands for one listing rule: outline or bitmap, a one-letter name, a special
    // first character, no face, a long name, and a name added twice.
    for (const SysFontFamily& f :
         {Family("Courier", true), Family("Chicago", false), Family("A", true),
          Family("%Hidden", true), Family(".Dot", true), Family("#Hash", false),
          Family("NoInstance", true, false), Family(long35, false), Family("Twice", true),
          Family("Twice", true), Family("Aardvark Bitmap", false)})
        SYS_AddFontFamily(f);
    // The fixture built the table before these families were added, so it has to be built again.
    ASSERT_EQ(SYS_InitFonts(), 1);

    EXPECT_EQ(gFontTable[0].fontId, 0) << "the system font";
    EXPECT_EQ(gFontTable[0].trueType, 0);
    EXPECT_STRNE(gFontTable[0].name, "");
    EXPECT_STREQ(gFontTable[1].name, "Plotter");
    EXPECT_EQ(gFontTable[1].fontId, 32000);
    EXPECT_EQ(gPromptFont, 3);

    std::vector<std::string> names;
    int twice = 0, lastOutline = -1, firstBitmap = -1;
    // Entries 0 and 1 are the fixed ones checked above; the sorted part starts at 2.
    for (short i = 2; i < gFontTable.Qty(); ++i) {
        const FontTableData& e = gFontTable[i];
        names.push_back(e.name);
        twice += std::string(e.name) == "<OTwice";
        const bool outline = std::strncmp(e.name, "<O", 2) == 0;
        EXPECT_EQ(e.trueType, outline ? 1 : 0) << e.name;
        if (outline) lastOutline = i;
        if (!outline && firstBitmap < 0) firstBitmap = i;
        // Neighbours are compared only within one kind, because sorting starts over where the
        // outline families end and the bitmap ones begin.
        if (i > 2 && gFontTable[i - 1].trueType == e.trueType) {
            EXPECT_LT(std::strcmp(gFontTable[i - 1].name, e.name), 0) << "sorted by bytes";
        }
    }
    // Chicago is a bitmap family, so one must turn up; a value of -1 would make the next
    // comparison meaningless.
    ASSERT_GE(firstBitmap, 0);
    EXPECT_LT(lastOutline, firstBitmap) << "outline families come first";
    EXPECT_EQ(twice, 1) << "one entry per font number";
    auto has = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    EXPECT_TRUE(has("<OCourier"));
    EXPECT_TRUE(has("<ODejaVu Sans"));
    EXPECT_TRUE(has("Chicago"));
    EXPECT_TRUE(has(long35)) << "a name of 35 characters is listed like any other";
    // Outline names carry the prefix "<O" in the table, so the absent ones are looked up in that
    // form; #Hash is a bitmap family and has none.
    for (const char* skipped : {"<OA", "<O%Hidden", "<O.Dot", "#Hash", "<ONoInstance"})
        EXPECT_FALSE(has(skipped)) << skipped;
}

TEST_F(Fonts, NumbersByName) {
    EXPECT_EQ(SYS_GetFontNumber("Helvetica"), 21);
    // The default outline font is the table entry of the family the alias draws with.
    const short trueType = SYS_GetTrueTypeFont();
    // Number 21 is an alias, not a family of its own. Going from it to the name of the family it
    // draws with, and from there to that family's number, must end at the default outline font.
    EXPECT_EQ(trueType, SYS_FontNumberOf(SYS_FontFamilyName(21).c_str()));
    bool listed = false;
    for (short i = FontTable::kFirstFont; i < gFontTable.Qty(); ++i)
        listed |= gFontTable[i].fontId == trueType && gFontTable[i].trueType;
    EXPECT_TRUE(listed) << "an outline entry of the table";
    EXPECT_EQ(SYS_GetFontNumber("Geneva"), 3);
    EXPECT_EQ(SYS_GetFontNumber(nullptr), 0);
    EXPECT_EQ(SYS_GetFontNumber("No Such Family"), 0);
    const short sans = SYS_GetFontNumber("DejaVu Sans");
    EXPECT_GE(sans, kFirstFamilyNumber);
    // Not a family name, but part of stored names: the last entry that contains it.
    const short mono = SYS_GetFontNumber("DejaVu Sans Mono");
    EXPECT_NE(mono, sans);
    EXPECT_EQ(SYS_GetFontNumber("<ODejaVu Sans Mono"), mono);
    // The text is part of both stored names, and the last match wins. A stored name with its
    // prefix can therefore lead to another family than the plain name does.
    EXPECT_EQ(SYS_GetFontNumber("<ODejaVu Sans"), mono) << "Mono sorts after the plain family";
    EXPECT_NE(SYS_GetFontNumber("DejaVu"), 0);
    EXPECT_EQ(SYS_FontFamilyName(sans), "DejaVu Sans");
    EXPECT_FALSE(SYS_FontFamilyName(21).empty()) << "an alias draws with an installed family";
}

TEST_F(Fonts, TheLetterOHasAnOuterAndAnInnerContour) {
    Outline o('o');
    ASSERT_EQ(o.done, 1);
    ASSERT_EQ(o.slot.count, 2);
    const Contour& outer = o.slot.contours[0];
    const Contour& hole = o.slot.contours[1];
    EXPECT_EQ(outer.inner, 0);
    EXPECT_EQ(hole.inner, 1);
    // Fills b with the smallest x and y, then the largest x and y. On the way it checks that
    // coordinates are whole numbers, z is 0 and the curve flag is 0 or 1.
    auto box = [](const Contour& c, float* b) {
        b[0] = b[1] = 1e9f;
        b[2] = b[3] = -1e9f;
        for (int32_t i = 0; i < c.pointCount; ++i) {
            const DPt3D& p = c.points[i];
            EXPECT_EQ(p.x, std::trunc(p.x));
            EXPECT_EQ(p.y, std::trunc(p.y));
            EXPECT_EQ(p.z, 0.0f);
            EXPECT_LE(c.onCurve[i], 1);
            b[0] = std::min(b[0], p.x);
            b[1] = std::min(b[1], p.y);
            b[2] = std::max(b[2], p.x);
            b[3] = std::max(b[3], p.y);
        }
    };
    float a[4], b[4];
    box(outer, a);
    box(hole, b);
    // At size 120 the x-height of DejaVu Sans is about 66 points.
    EXPECT_NEAR(a[3] - a[1], 68, 4);
    // The four comparisons place the hole strictly inside the outer contour on each side.
    EXPECT_LT(a[0], b[0]);
    EXPECT_GT(a[2], b[2]);
    EXPECT_LT(a[1], b[1]);
    EXPECT_GT(a[3], b[3]);
    // Quadratic segments: on, control, on.
    EXPECT_EQ(outer.onCurve[0], 1);
    EXPECT_EQ(outer.onCurve[1], 0);
    EXPECT_EQ(outer.onCurve[2], 1);
}

TEST_F(Fonts, OuterContoursAreTakenByTheWayTheWholeContourTurns) {
    // These outlines start at a concave corner; judged by their first points alone they would
    // turn the way holes do.
    for (char c : {'+', '1', 'x', 'G', 'r', 't', '#'}) {
        Outline g(c);
        ASSERT_GE(g.slot.count, 1) << c;
        EXPECT_EQ(g.slot.contours[0].inner, 0) << c;
    }
    // These characters enclose at least one area, so they need a second contour; the outer one
    // must still come first.
    for (char c : std::string("abdegopqABDOPQR0689%&")) {
        Outline g(c);
        ASSERT_GE(g.slot.count, 2) << c;
        EXPECT_EQ(g.slot.contours[0].inner, 0) << c;
        int holes = 0;
        // The inner flag is 0 or 1, so the sum is the number of holes.
        for (int32_t k = 0; k < g.slot.count; ++k)
            holes += g.slot.contours[k].inner;
        EXPECT_GE(holes, 1) << c;
    }
}

TEST_F(Fonts, LinesOfTextAndTheirPositions) {
    TextData font;
    font.fontId = SYS_GetFontNumber("DejaVu Sans");
    CharContours slots[3] = {};
    // Index -1 traces the whole text with one slot per character, so the array must have room for
    // three here, the blank included.
    ASSERT_EQ(SYS_TextToBezier("HH ", font, slots, -1), 1);
    ASSERT_EQ(slots[0].count, 1);
    ASSERT_EQ(slots[1].count, 1);
    EXPECT_EQ(slots[2].count, 0) << "a blank has no contours";
    float first0 = 1e9f, first1 = 1e9f;
    for (int32_t i = 0; i < slots[0].contours[0].pointCount; ++i)
        first0 = std::min(first0, slots[0].contours[0].points[i].x);
    for (int32_t i = 0; i < slots[1].contours[0].pointCount; ++i)
        first1 = std::min(first1, slots[1].contours[0].points[i].x);
    // The second H lies one advance (about 0.75 em, a whole number of points) further on.
    EXPECT_NEAR(first1 - first0, 90, 2);
    EXPECT_EQ(first1 - first0, std::trunc(first1 - first0));
    for (CharContours& s : slots)
        FreeSlot(s);

    CharContours untouched;
    // A marker to show that the slot isn't touched. It owns no arrays, so it must not go to
    // FreeSlot, which would walk 99 contours.
    untouched.count = 99;
    EXPECT_EQ(SYS_TextToBezier("", font, &untouched, -1), 1) << "an empty text fills no slot";
    EXPECT_EQ(untouched.count, 99);
    EXPECT_EQ(SYS_TextToBezier(nullptr, font, &untouched, -1), 1);

    // index 0 or more: the first character only, at x 0, into that slot.
    CharContours two[2] = {};
    // Two contours in slot 1 prove that the "o" was traced and not the "H", which has only one.
    ASSERT_EQ(SYS_TextToBezier("oH", font, two, 1), 1);
    EXPECT_EQ(two[0].contours, nullptr);
    EXPECT_EQ(two[1].count, 2);
    for (CharContours& s : two)
        FreeSlot(s);
}

TEST_F(Fonts, StylesUnknownFontsAndThePort) {
    Outline plain('l'), bold('l', 1);
    EXPECT_GT(bold.Width(), plain.Width());
    // The tracing call leaves its text settings in the port, and this world gives the test a port
    // to read them from.
    GWorldPtr world = SYS_MakeOffscreen(8, 8);
    ASSERT_NE(world, nullptr);
    TextData font;
    font.fontId = 12345; // no such font: the system font's outlines
    font.style = 2;
    CharContours slot{};
    EXPECT_EQ(SYS_TextToBezier("o", font, &slot, 0), 1);
    EXPECT_EQ(slot.count, 2);
    FreeSlot(slot);
    EXPECT_EQ(world->port.txSize, 120) << "the port's text becomes the outline font";
    // The port keeps the number asked for, although the outlines came from the system font.
    EXPECT_EQ(world->port.txFont, 12345);
    EXPECT_EQ(world->port.txFace, 2);
    SYS_DisposeGWorld(world);
}

// Cubic outlines (PostScript-flavoured fonts) become quadratic segments: a hole delivered
// first and an outer circle, each of four cubic arcs, in points times 64.
TEST(OutlineTracing, CubicSegmentsBecomeQuadraticOnesAndTheOuterContourLeads) {
    std::vector<FT_Vector> pts;
    std::vector<char> tags;
    std::vector<short> ends;
    auto circle = [&](double r, bool clockwise) {
        // With 0.5523 of the radius as the handle length, four cubic arcs come very close to a
        // circle.
        const double k = 0.5523 * r;
        // Counter-clockwise (y upwards) from (r, 0).
        const double ccw[12][2] = {{r, 0},  {r, k},   {k, r},   {0, r},  {-k, r}, {-r, k},
                                   {-r, 0}, {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}};
        for (int i = 0; i < 12; ++i) {
            // Clockwise walks the same points backwards from the same start: 0, 11, 10 and so on.
            // Multiples of 3 remain the points on the curve.
            const int j = clockwise ? (12 - i) % 12 : i;
            // FreeType coordinates count in 64ths, so a radius of 100 is stored as 6400.
            pts.push_back(FT_Vector{FT_Pos(ccw[j][0] * 64), FT_Pos(ccw[j][1] * 64)});
            tags.push_back(j % 3 == 0 ? FT_CURVE_TAG_ON : FT_CURVE_TAG_CUBIC);
        }
        // FreeType wants the index of a contour's last point, here 11 and then 23.
        ends.push_back(static_cast<short>(pts.size() - 1));
    };
    circle(40, true);   // the hole, turning against the outer contour
    circle(100, false); // outer, counter-clockwise as in PostScript fonts
    FT_Outline outline{};
    outline.n_contours = static_cast<short>(ends.size());
    outline.n_points = static_cast<short>(pts.size());
    // The outline only points into the vectors, which must neither grow nor go away before the
    // trace is done.
    outline.points = pts.data();
    outline.tags = tags.data();
    outline.contours = ends.data();
    CharContours slot;
    // The array comes from SafeMalloc because FreeSlot hands it to SafeFree. It starts with room
    // for one contour, while the trace ends with two.
    slot.contours = reinterpret_cast<Contour*>(SafeMalloc(long(sizeof(Contour)), 0));
    ASSERT_TRUE(SYS_TraceOutline(&outline, &slot, 1000.0));
    ASSERT_EQ(slot.count, 2);
    const Contour& outer = slot.contours[0];
    EXPECT_EQ(outer.inner, 0) << "the outer contour comes first";
    EXPECT_EQ(slot.contours[1].inner, 1);
    ASSERT_EQ(outer.pointCount, 4 * 4 * 3) << "four quadratic pieces per cubic";
    for (int32_t i = 0; i < outer.pointCount; ++i) {
        // Points come in threes, start, control and end, so index 1 of each three is off the
        // curve.
        EXPECT_EQ(outer.onCurve[i], i % 3 == 1 ? 0 : 1);
        const double r = std::hypot(outer.points[i].x - 1000.0, outer.points[i].y);
        // Sixteen pieces span 22.5 degrees each, which puts a control point at 100 / cos(11.25°),
        // about 102. Rounding to whole points adds to that, hence the wider tolerance.
        EXPECT_NEAR(r, 100.0, outer.onCurve[i] ? 1.5 : 4.0) << i;
    }
    EXPECT_EQ(outer.points[0].x, 1100.0f) << "the start point, moved by the x offset";
    // The first cubic gives four pieces of three points, 0 to 11, and ends at the top of the
    // circle: x 0 plus the offset 1000, y 100.
    EXPECT_EQ(outer.points[11].x, 1000.0f);
    EXPECT_EQ(outer.points[11].y, 100.0f) << "each cubic ends where it ended";
    FreeSlot(slot);
}

} // namespace

// The program's own tolerance symbol family: listed, opened from memory, one filled glyph at
// each code "gdt.ini" gives, measured and traced like an installed face.
TEST(GDTSymbolFont, EverySymbolIsAGlyphOfTheBuiltInFamily) {
    // Outside the Fonts fixture, so the test resets the families itself. It needs no installed
    // font, as the family is built in.
    SYS_ResetFontFamilies();
    const short number = SYS_FontNumberOf(kSysGDTFamily);
    ASSERT_GE(number, kFirstFamilyNumber);
    EXPECT_EQ(SYS_FontFamilyName(number), kSysGDTFamily);
    SysFaceChoice face = SYS_FontFace(number, 0, 100);
    ASSERT_NE(face.face, nullptr);
    EXPECT_STREQ(face.face->family_name, kSysGDTFamily);
    EXPECT_GT(face.face->ascender, 0);
    EXPECT_LT(face.face->descender, 0);
    for (int id = 0; id < kSysGDTGlyphs; ++id) {
        SCOPED_TRACE(id);
        // FreeType answers 0 for a character the font lacks, so 0 means that a symbol has no
        // glyph.
        const FT_UInt g = FT_Get_Char_Index(face.face, FT_ULong(SYS_GDTSymbolCode(id)));
        ASSERT_NE(g, 0u);
        // Bitmaps are refused so that the glyph slot holds an outline whose contours can be
        // counted.
        ASSERT_EQ(FT_Load_Glyph(face.face, g, FT_LOAD_NO_BITMAP), 0);
        EXPECT_GT(face.face->glyph->outline.n_contours, 0);
        EXPECT_GT(face.face->glyph->advance.x, 0);
    }
    EXPECT_EQ(FT_Get_Char_Index(face.face, 'z' + 1), 0u) << "no glyph outside the symbols";

    // A ring (circularity) traces to an outer contour and a hole.
    SYS_InitFonts();
    TextData font;
    font.fontId = number;
    const char text[2] = {char(SYS_GDTSymbolCode(22)), 0};
    CharContours slot;
    ASSERT_EQ(SYS_TextToBezier(text, font, &slot, 0), 1);
    ASSERT_EQ(slot.count, 2);
    EXPECT_EQ(slot.contours[0].inner, 0);
    EXPECT_EQ(slot.contours[1].inner, 1);
    FreeSlot(slot);
    // Leaves the family list and the table freshly built for tests that follow.
    SYS_ResetFontFamilies();
    SYS_InitFonts();
}
