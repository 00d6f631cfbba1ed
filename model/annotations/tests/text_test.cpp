// The text entity: its rules for angles and heights, pixel heights, the file record, widths and
// corner boxes, font lookup, the stroke font, contour segments and undo.

#include "model/annotations/text.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/enttypes.h"
#include "model/undo/undo.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Puts a std::tmpfile, gone once closed, behind the long handle the FILEIO calls take. asc_Start
// is a global of the stream code, so it goes to 0 when a stream begins, is rewound or ends;
// otherwise a value left by one file would carry over to the next.
class ScratchFile {
public:
    ScratchFile() : f_(std::tmpfile()) { asc_Start = 0; }
    ~ScratchFile() {
        if (f_) std::fclose(f_);
        asc_Start = 0;
    }
    ScratchFile(ScratchFile const&) = delete;
    ScratchFile& operator=(ScratchFile const&) = delete;
    long Handle() const { return FILEIO_Handle(f_); }
    void Rewind() {
        std::fflush(f_);
        std::rewind(f_);
        asc_Start = 0;
    }
    // Returns the whole file whatever the current position is, then goes back to that position, so
    // a test can look at the bytes and carry on from where it was.
    std::string Bytes() {
        std::fflush(f_);
        const long here = std::ftell(f_);
        std::rewind(f_);
        std::string out;
        for (int c; (c = std::getc(f_)) != EOF;)
            out.push_back(static_cast<char>(c));
        std::fseek(f_, here, SEEK_SET);
        return out;
    }
    // A fresh file is opened, so shorter contents leave no tail of the former bytes behind. The
    // FILE changes with it, and callers must ask Handle() again after a Replace.
    void Replace(std::string const& bytes) {
        std::fclose(f_);
        f_ = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), f_);
        Rewind();
    }

private:
    std::FILE* f_;
};

class TextTest : public ::testing::Test {
protected:
    // Order and ids matter to the tests. Entry 0 has id 0, which the substitution lookup takes as
    // no answer; 7 is the outline font that unknown names end at; "<O" in front of a name marks an
    // outline font and is left out when names are compared.
    void SetUp() override {
        gFontTable.Clear();
        gFontTable.Add("System", 0, 0, 0);
        gFontTable.Add("Plotter", kStrokeFontId, 0, 0);
        gFontTable.Add("<ODejaVu Sans", 7, 1, 0);
        gFontTable.Add("<ODejaVu Serif", 8, 1, 0);
        gFontTable.Add("Fixed", 9, 0, 0);
        TEXT_ParseStrokeFont("", 0);
    }
    void TearDown() override {
        gFontTable.Clear();
        TEXT_FontsFileProc = nullptr;
        TEXT_CleanUpStrokeFont();
    }
};

TEST_F(TextTest, AnglesAndHeightsFollowTheirRules) {
    struct Case {
        float in, stored;
    };
    // Angles land in 0 to 360 with both ends kept: -390 + 2 * 360 = 330, while 720 comes down to
    // 360 and not to 0. TextClass and TextData must agree on this.
    for (Case c : {Case{-30, 330}, Case{720, 360}, Case{360, 360}, Case{0, 0}, Case{-390, 330},
                   Case{45.5f, 45.5f}}) {
        SCOPED_TRACE(c.in);
        TextClass t;
        t.SetAngle(c.in);
        EXPECT_FLOAT_EQ(t.GetAngle(nullptr), c.stored);
        TextData d;
        d.SetAngle(c.in);
        EXPECT_FLOAT_EQ(d.angle, c.stored);
    }
    TextClass t;
    t.SetHeightPts(12, 1);
    EXPECT_FLOAT_EQ(t.GetHeight(nullptr, 1), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(t.GetHeightPts(nullptr, 1), 12.0f);
    TextData d;
    // 2 / 2 = 1 is stored. Read with a base scale of 3 it gives 1 * 3 = 3, so the stored height
    // does not depend on the scale it was entered at.
    d.SetHeight(-2.0f, 2.0f);
    EXPECT_FLOAT_EQ(d.height, 1.0f) << "sign dropped, base scale divided out";
    EXPECT_FLOAT_EQ(d.GetHeight(static_cast<float*>(nullptr), 3.0f), 3.0f);
    t.SetJust(2);
    t.SetJust(3);
    EXPECT_EQ(t.GetJust(), 2) << "3 is no justification";
}

// The form follows from angle and font together. A screen text given an angle becomes a plane
// text; a plane text at angle 0 goes back to the screen, unless it uses the stroke font, which
// takes the plane form even at angle 0. Curve and box texts keep their form.
TEST_F(TextTest, ModifyAngleChangesTheForm) {
    struct Case {
        unsigned char sub;
        short font;
        float angle;
        unsigned char after;
    };
    const Case cases[] = {{TEXT_SUB_SCREEN, 7, 30, TEXT_SUB_PLANE},
                          {TEXT_SUB_PLANE, 7, 0, TEXT_SUB_SCREEN},
                          {TEXT_SUB_SCREEN, kStrokeFontId, 0, TEXT_SUB_PLANE},
                          {TEXT_SUB_PLANE, kStrokeFontId, 0, TEXT_SUB_PLANE},
                          {TEXT_SUB_CURVE, 7, 30, TEXT_SUB_CURVE},
                          {TEXT_SUB_BOX, 7, 30, TEXT_SUB_BOX}};
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.sub) * 1000 + c.font);
        TextClass t;
        t.m_flags.SetSubType(c.sub);
        t.SetTextType(c.font);
        t.ModifyAngle(c.angle);
        EXPECT_EQ(t.m_flags.subtype, c.after);
    }
}

TEST_F(TextTest, PixelHeightsFollowTheView) {
    TEXT_InstallViewHooks();
    ViewClass* saved = curview;
    curview = nullptr;
    EXPECT_EQ(TEXT_GetPixelHeight(1.0f), 12) << "no view";
    ViewClass v;
    v.SetWinLimits(0, 0, 400, 200);
    curview = &v;
    struct Case {
        double span;
        float height;
        short pixels;
    };
    // The window is 200 pixels high, so the result is height * 200 / span: 0.26 * 200 / 10 = 5.2
    // gives 5, and 10 * 200 / 1 = 2000 is held at 500. For spans of 1e-6 and 1e-7 the quotient is
    // not used: the answer is 2, not the limit of 500.
    for (Case c : {Case{10, 1, 20}, Case{10, 0.26f, 5}, Case{1, 10, 500}, Case{1e-7, 1000, 2},
                   Case{1e-6, 5, 2}}) {
        SCOPED_TRACE(c.span);
        v.viewMin.y = 0;
        v.viewMax.y = c.span;
        EXPECT_EQ(TEXT_GetPixelHeight(c.height), c.pixels);
    }
    // v is a local, so curview must stop pointing at it before the test returns. A failing EXPECT
    // does not leave the function, so these lines still run and later tests find neither the view
    // nor the hooks.
    curview = saved;
    TEXT_PixelHeightProc = nullptr;
    TEXT_ViewHooks() = TextViewHooks();
}

TEST_F(TextTest, MultiLineTextsSplitAtTheSeparator) {
    static char lines[kTextMaxLines][256];
    EXPECT_EQ(TEXT_BuildMultiLine("", lines, kTextMaxLines), 1);
    // A separator ends one line and starts the next, so the closing \P yields a third, empty line.
    // By the same rule an empty text is one line, not none.
    EXPECT_EQ(TEXT_BuildMultiLine("ab\\Pcdef\\P", lines, kTextMaxLines), 3);
    EXPECT_STREQ(lines[0], "ab");
    EXPECT_STREQ(lines[1], "cdef");
    EXPECT_STREQ(lines[2], "");
    // 50 separators would make 51 lines. The count returned is the capped one, so a loop up to it
    // stays inside the array.
    std::string many;
    for (int i = 0; i < 50; ++i)
        many += "x\\P";
    EXPECT_EQ(TEXT_BuildMultiLine(many.c_str(), lines, kTextMaxLines), kTextMaxLines);
}

TEST_F(TextTest, WidthsAndCornerBoxes) {
    TextClass t(Pt3D(1, 2, 0));
    t.SetTextType(kStrokeFontId);
    t.SetHeight(0.5f, 1);
    // No glyphs are loaded here, so the letters further down take the blank's advance of 0.7
    // heights too. Three blanks at height 0.5 measure 3 * 0.7 * 0.5 = 1.05.
    std::strcpy(t.m_text, "   ");
    EXPECT_NEAR(t.GetTextWidth(), 3 * 0.7 * 0.5, 1e-6) << "blanks of the stroke font";
    std::strcpy(t.m_text, "ab\\Pcdef");
    EXPECT_NEAR(t.GetTextWidth(), 4 * 0.7 * 0.5, 1e-6) << "the longest line";
    t.m_xAxis = Pt3D(2, 0, 0);
    EXPECT_NEAR(t.GetTextWidth(), 8 * 0.7 * 0.5, 1e-6) << "an x axis of length 2 stretches";
    // Stretched, the width would be 1.40007 and miss 1.4 by 7e-5, more than the 1e-6 allowed, so
    // the check does tell the tolerance from a stretch.
    t.m_xAxis = Pt3D(1.00005, 0, 0);
    EXPECT_NEAR(t.GetTextWidth(), 4 * 0.7 * 0.5, 1e-6) << "within 1e-4 of 1: unchanged";
    t.m_xAxis = Pt3D(1, 0, 0);
    // The box runs lower left, upper left, upper right, lower right and back to its start. The
    // upper left corner is the insertion point, which is why box[1] stays where it is when the
    // text is turned.
    Pt3D box[5];
    t.GetCornerPoints(0, t.GetPts(0), box);
    EXPECT_NEAR(box[0].y, 2 - 2 * 0.5, 1e-9) << "two lines hanging below the insertion point";
    EXPECT_NEAR(box[1].y, 2, 1e-9);
    EXPECT_NEAR(box[2].x - box[1].x, 4 * 0.7 * 0.5, 1e-9);
    EXPECT_TRUE(box[4] == box[0]);
    t.SetAngle(90);
    t.GetCornerPoints(0, t.GetPts(0), box);
    EXPECT_NEAR(box[1].x, 1, 1e-9) << "turned about the insertion point";
    EXPECT_NEAR(box[3].y - box[0].y, 4 * 0.7 * 0.5, 1e-9);
}

TEST_F(TextTest, FontsAreFoundByNameOrThroughTheSubstitutionFile) {
    const std::string path = ::testing::TempDir() + "qm_text_fonts";
    {
        std::ofstream f(path, std::ios::binary);
        // A line holds a name, a comma and its substitute; the one without a comma is passed over.
        // CR LF, LF and a lone CR must each end a line. "Missing" has two lines: the first
        // substitute is not in the table, the second is font 8.
        f << "nocomma\r\nHelvetica,DejaVu Sans\nMissing,Nowhere\rMissing,DejaVu Serif\n"
             "Loop,Loop\n";
    }
    TEXT_FontsFileProc = [] { return ::testing::TempDir() + "qm_text_fonts"; };
    EXPECT_EQ(TEXT_GetFontID("DejaVu Sans"), 7) << "the outline mark is not part of the name";
    EXPECT_EQ(TEXT_GetFontID("Helvetica"), 7);
    EXPECT_EQ(TEXT_GetFontID("Missing"), 8) << "entry 0 has id 0: the next line is tried";
    EXPECT_EQ(TEXT_GetFontID("Fixed"), 9);
    EXPECT_EQ(TEXT_GetFontID("dejavu sans"), 7) << "case-sensitive: the default outline font";
    char buf[80];
    EXPECT_STREQ(TEXT_GetFamilyName(7, buf, sizeof buf), "DejaVu Sans");
    EXPECT_STREQ(TEXT_GetFamilyName(kStrokeFontId, buf, sizeof buf), "Plotter");
    EXPECT_STREQ(TEXT_GetFamilyName(1234, buf, sizeof buf), "UNDEFINED");
    EXPECT_STREQ(TEXT_GetFamilyName(7, buf, 4), "Dej");
    // A substitute not in the table gives entry 0's id when that id is not 0.
    gFontTable[0].fontId = 3;
    EXPECT_EQ(TEXT_GetFontID("Missing"), 3);
    std::filesystem::remove(path);
}

// With an empty table the lookup works from built-in names whose ids end at 2, so 3 and -1 have no
// name. Once the table has entries the built-in names are out of use, and id 2, not being among
// those entries, turns into UNDEFINED.
TEST_F(TextTest, BeforeTheFontsAreLoadedTheClassicFamiliesKeepTheirNames) {
    gFontTable.Clear();
    char buf[80];
    for (const char* name : {"Times", "Helvetica", "Courier New"}) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(TEXT_GetFamilyName(TEXT_GetFontID(name), buf, sizeof buf), name);
    }
    EXPECT_EQ(TEXT_GetFontID("Courier New"), 2);
    EXPECT_STREQ(TEXT_GetFamilyName(3, buf, sizeof buf), "UNDEFINED");
    EXPECT_STREQ(TEXT_GetFamilyName(-1, buf, sizeof buf), "UNDEFINED");
    // Once loaded, only the table answers.
    gFontTable.Add("System", 0, 0, 0);
    gFontTable.Add("Plotter", kStrokeFontId, 0, 0);
    EXPECT_STREQ(TEXT_GetFamilyName(2, buf, sizeof buf), "UNDEFINED");
}

TEST_F(TextTest, StrokeFontFilesAreReadUntilTheFirstFault) {
    // A glyph is its character code and advance, the number of contours, then for each contour a
    // point count and a kind followed by the x y pairs. So A (65) has contours of three and two
    // points of kind 1; B (66) has one of kind 2, whose middle point is off the curve.
    const std::string good = "# comment\n"
                             "65 0.8\n2\n3 1\n0 0 0.4 1\n0.8 0\n2 1\n0.2 0.5 0.6 0.5\n"
                             "66 0.9\n1\n3 2\n0 0 0.5 0.5 1 0\n";
    EXPECT_EQ(TEXT_ParseStrokeFont(good.data(), good.size()), 2);
    StrokeGlyph const* a = TEXT_StrokeGlyph('A');
    ASSERT_EQ(a->contours.size(), 2u);
    EXPECT_FLOAT_EQ(a->contours[0].points[1].x, 0.4f * 120);
    EXPECT_FLOAT_EQ(a->contours[0].points[1].z, 0.8f) << "the advance rides in z";
    StrokeGlyph const* b = TEXT_StrokeGlyph('B');
    EXPECT_EQ(b->contours[0].onCurve, (std::vector<unsigned char>{1, 0, 1}));
    EXPECT_EQ(TEXT_StrokeGlyph('Z'), TEXT_StrokeGlyph(' ')) << "no glyph: the space's";
    struct Case {
        const char* what;
        std::string text;
        int glyphs;
    };
    // The number counts the glyphs completed before the fault; what follows a fault is not read.
    // In "code out of range" the good 65 behind the bad 255 is lost, giving 0. In "negative point
    // count" the 65 in front of the bad 66 still counts, giving 1.
    const Case cases[] = {
        {"code out of range", "255 1\n0\n65 1\n0\n", 0},
        {"too many contours", "65 1\n11\n", 0},
        {"negative point count", "65 1\n0\n66 1\n1\n-1 1\n", 1},
        {"more than 20 points", "65 1\n1\n21 1\n" + std::string(42 * 2, ' '), 0},
        {"numbers missing", "65 1\n1\n2 1\n0 0 1\n", 0},
        {"not a number", "65 1\n1\n1 1\nx y\n", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TEXT_ParseStrokeFont(c.text.data(), c.text.size()), c.glyphs);
        ASSERT_NE(TEXT_StrokeGlyph(' '), nullptr) << "the blank stays";
    }
    EXPECT_EQ(TEXT_ReadStrokeFont("/nonexistent/plotter.txt"), 0);
    EXPECT_TRUE(TEXT_StrokeGlyph(' ')->contours.empty());
}

TEST_F(TextTest, ContourSegmentsFollowTheOnCurveFlags) {
    DPt3D pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case {
        unsigned char flags[4];
        long index;
        short kind;
        DPt3D start, control, end;
        long next;
    };
    // Kind 1 is a straight line whose control point equals its end; kind 2 is a quadratic. Between
    // two neighbours off the curve the outline passes through their midpoint: flags 1 0 0 1 give
    // control (1,0) and end (1,0.5), and the index moves on by one so that (1,1) is the next
    // control. Where the end is on the curve, as with 1 0 1 1, control and end are both used up
    // and the index moves on by two.
    const Case cases[] = {
        {{1, 1, 1, 1}, 0, 1, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 1},
        {{1, 0, 1, 1}, 0, 2, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 2},
        {{1, 0, 0, 1}, 0, 2, {0, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, 1},
        {{0, 0, 1, 1}, 0, 2, {0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, 2},
        {{0, 0, 0, 0}, 0, 2, {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, 1},
        {{0, 1, 1, 1}, 0, 2, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 1},
        {{0, 1, 1, 0}, 0, 2, {0, 0.5f, 0}, {0, 0, 0}, {1, 0, 0}, 1},
        {{1, 1, 1, 1}, 3, 1, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, 4},
    };
    // A point 0 off the curve needs a start from its neighbours: flags 0 1 1 1 start at the last
    // point (0,1), flags 0 1 1 0 at the midpoint (0,0.5) of last and first, both with point 0 as
    // control. At index 3 the end wraps round to point 0 and the index becomes 4, where the next
    // call answers 0.
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flags[0]) << int(c.flags[1]) << int(c.flags[2])
                                        << int(c.flags[3]) << " at " << c.index);
        unsigned char flags[4];
        std::memcpy(flags, c.flags, 4);
        Contour contour{pts, flags, 4, 0};
        long index = c.index;
        DPt3D s, k, e;
        ASSERT_EQ(GetSegment(&contour, &index, &s, &k, &e), c.kind);
        EXPECT_TRUE(s == Pt3D(c.start.x, c.start.y, 0));
        EXPECT_TRUE(k == Pt3D(c.control.x, c.control.y, 0));
        EXPECT_TRUE(e == Pt3D(c.end.x, c.end.y, 0));
        EXPECT_EQ(index, c.next);
    }
    unsigned char on[4] = {1, 1, 1, 1};
    Contour contour{pts, on, 4, 0};
    long past = 4;
    DPt3D s, k, e;
    EXPECT_EQ(GetSegment(&contour, &past, &s, &k, &e), 0) << "past the last point";
    Contour single{pts, on, 1, 0};
    long zero = 0;
    EXPECT_EQ(GetSegment(&single, &zero, &s, &k, &e), 0) << "one point draws nothing";
    // A stroke of kind 1 with three points: two straight segments, not closed.
    Contour stroke{pts, on, 3, 0};
    // A straight segment puts two points into the buffer, so 2 segments give 4; closing the stroke
    // would add a third segment and make 6. The quadratics further down take 5 points each.
    EXPECT_EQ(TEXT_ContourPoints(stroke, true, false, 0), 4);
    // A stroke through its own start, as the waist of an 8: drawn on to its last point.
    DPt3D eight[5] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, -1, 0}};
    unsigned char straight[5] = {1, 1, 1, 1, 1};
    Contour waist{eight, straight, 5, 0};
    EXPECT_EQ(TEXT_ContourPoints(waist, true, false, 0), 8);
    EXPECT_TRUE(TEXT_PointBuffer()[7] == Pt3D(1, -1, 0));
    // Filled, all off the curve: a closed chain of quadratics from midpoint to midpoint.
    unsigned char off[4] = {0, 0, 0, 0};
    Contour round{pts, off, 4, 0};
    EXPECT_EQ(TEXT_ContourPoints(round, false, false, 0), 4 * 5);
    EXPECT_TRUE(TEXT_PointBuffer()[0] == Pt3D(0.5, 0, 0));
    EXPECT_TRUE(TEXT_PointBuffer()[19] == Pt3D(0.5, 0, 0));
}

TEST_F(TextTest, StrokeTextsBuildTheirContoursInTheirFrame) {
    const std::string font = "73 0.5\n1\n2 1\n0 0 0 1\n";
    TEXT_ParseStrokeFont(font.data(), font.size());
    TextClass t(Pt3D(10, 0, 0));
    t.SetTextType(kStrokeFontId);
    t.m_flags.SetSubType(TEXT_SUB_PLANE);
    t.SetHeight(2, 1);
    std::strcpy(t.m_text, "II\\PI");
    t.CalcDisplayPts(1, 0);
    ASSERT_EQ(t.m_contourCount, 5);
    ASSERT_EQ(t.m_contours[1].count, 1);
    EXPECT_TRUE(t.m_contours[0].contours[0].points[1] == Pt3D(10, 2, 0)) << "one height tall";
    EXPECT_TRUE(t.m_contours[1].contours[0].points[0] == Pt3D(11, 0, 0)) << "advance 0.5 x 2";
    EXPECT_EQ(t.m_contours[2].count, 0) << "the separator draws nothing";
    EXPECT_EQ(t.m_contours[3].count, 0);
    EXPECT_TRUE(t.m_contours[4].contours[0].points[0] == Pt3D(10, -2, 0))
        << "the second line one height lower, at the margin";
    t.SetAngle(90);
    // The contours still belong to the old text and angle, so they are freed before new ones are
    // built. The top of the I, 2 above the insertion point, then turns to 2 on its left: 10 - 2 =
    // 8.
    t.FreeContours();
    std::strcpy(t.m_text, "I");
    t.CalcDisplayPts(1, 0);
    EXPECT_TRUE(t.m_contours[0].contours[0].points[1] == Pt3D(8, 0, 0)) << "turned about z";
}

// The record in both forms and both versions.
TEST_F(TextTest, RecordsKeepEveryField) {
    std::string paragraph(1000, 'p');
    paragraph[10] = ' ';
    for (char mode : {char(1), char(2)})
        for (short level : {short(5), short(6)}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " level " << level);
            TextClass t(Pt3D(1, 2, 3));
            std::strcpy(t.m_text, "one\\Ptwo\\Pthree");
            // Unknown family names end at font 7, so with 7 here a failed lookup by name would
            // look just like a good one. Font 8 tells them apart.
            t.SetTextType(8);
            t.SetStyle(kTextBold | kTextItalic);
            t.SetHeight(0.75f, 1);
            t.SetAngle(30);
            t.m_normal = Pt3D(0, 0, -1);
            t.m_xAxis = Pt3D(-1, 0, 0);
            t.m_yAxis = Pt3D(0, 1, 0);
            t.SetJust(2);
            t.SetStrPtr(paragraph.c_str());
            ScratchFile f;
            ASSERT_EQ(t.WriteOther(f.Handle(), mode, level), ENT_READ_KEEP);
            FILEIO_write_short(f.Handle(), mode, 777);
            f.Rewind();
            TextClass back;
            ASSERT_EQ(back.ReadOther(f.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(FILEIO_read_short(f.Handle(), mode), 777) << "aligned after the record";
            EXPECT_STREQ(back.m_text, t.m_text);
            EXPECT_EQ(back.GetTextType(), 8) << "found again by family name";
            EXPECT_EQ(back.GetStyle(), kTextBold | kTextItalic);
            EXPECT_FLOAT_EQ(back.GetHeight(nullptr, 1), 0.75f);
            EXPECT_FLOAT_EQ(back.GetAngle(nullptr), 30);
            EXPECT_TRUE(back.m_normal == Pt3D(0, 0, -1));
            EXPECT_TRUE(back.m_xAxis == Pt3D(-1, 0, 0));
            if (level > 5) {
                EXPECT_EQ(back.GetJust(), 2);
                ASSERT_NE(back.GetStrPtr(), nullptr);
                EXPECT_EQ(std::string(back.GetStrPtr()), paragraph);
            } else {
                EXPECT_EQ(back.GetJust(), 0) << "version 1 carries no justification";
                EXPECT_EQ(back.GetStrPtr(), nullptr);
            }
        }
}

// The record's fields: the text in 255 characters, the family name in 64, the paragraph with its
// terminator. So a binary record is 408 bytes long for version 1, 411 for version 2 without a
// paragraph and 415 with the paragraph "abc" (the size slot counted).
TEST_F(TextTest, TheRecordHoldsTheNamesInFixedFields) {
    struct Case {
        short level;
        const char* paragraph;
        // 408 is 4 for the size slot, 2 for the version, 255 + 64 for the names, 2 + 1 + 4 + 4 for
        // a short, the style, the height and the angle, and 3 * 24 for the vectors. Version 2 adds
        // 1 for the justification and 2 for the paragraph length. An empty paragraph still takes 1
        // for its terminator, which keeps it apart from none.
        long size;
    } const cases[] = {{5, nullptr, 408}, {6, nullptr, 411}, {6, "abc", 415}, {6, "", 412}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " paragraph "
                                        << (c.paragraph ? c.paragraph : "none"));
        TextClass t(Pt3D(1, 2, 3));
        std::strcpy(t.m_text, "Bracket");
        t.SetTextType(7);
        if (c.paragraph) t.SetStrPtr(c.paragraph);
        ScratchFile f;
        ASSERT_EQ(t.WriteOther(f.Handle(), 2, c.level), ENT_READ_KEEP);
        const std::string bytes = f.Bytes();
        ASSERT_EQ(long(bytes.size()), c.size);
        // The slot is stored high byte first. The casts to uint8_t matter: 415 is 0x019F, and
        // where char is signed the byte 0x9F would otherwise come in as a negative number.
        const long slot = (long(uint8_t(bytes[0])) << 24) | (long(uint8_t(bytes[1])) << 16) |
                          (long(uint8_t(bytes[2])) << 8) | long(uint8_t(bytes[3]));
        EXPECT_EQ(slot, c.size) << "the size slot counts the whole record";
        EXPECT_EQ(bytes.substr(6, 8), std::string("Bracket\0", 8));
        EXPECT_EQ(bytes.substr(6 + 255, 12), std::string("DejaVu Sans\0", 12));
        f.Rewind();
        TextClass back;
        ASSERT_EQ(back.ReadOther(f.Handle(), 2), ENT_READ_KEEP);
        EXPECT_STREQ(back.m_text, "Bracket");
        EXPECT_EQ(back.GetTextType(), 7);
        if (c.paragraph) {
            ASSERT_NE(back.GetStrPtr(), nullptr);
            EXPECT_STREQ(back.GetStrPtr(), c.paragraph);
        }
    }
}

// What earlier builds wrote: the names as counted strings, the paragraph one character short of
// its count. Drawings saved then still open, in both forms.
TEST_F(TextTest, RecordsOfEarlierBuildsStillRead) {
    auto writeEarlier = [](TextClass& t, long file, char mode, short level) {
        const long at = FILEIO_GetDataPos(file, mode);
        const short version = level > 5 ? 2 : 1;
        FILEIO_write_short(file, mode, version);
        FILEIO_write_nstring(file, mode, t.m_text);
        char family[65];
        TEXT_GetFamilyName(t.GetTextType(), family, sizeof family);
        FILEIO_write_nstring(file, mode, family);
        FILEIO_write_short(file, mode, 12);
        FILEIO_write_char(file, mode, static_cast<char>(t.GetStyle()));
        FILEIO_write_float(file, mode, float(t.GetHeight(nullptr, 1)));
        FILEIO_write_float(file, mode, float(t.GetAngle(nullptr)));
        t.m_normal.Write(file, mode);
        t.m_xAxis.Write(file, mode);
        t.m_yAxis.Write(file, mode);
        if (version == 2) {
            FILEIO_write_char(file, mode, static_cast<char>(t.GetJust()));
            const char* p = t.GetStrPtr();
            const long len = p ? long(std::strlen(p)) : -1;
            // The count is one more than the length, so "a paragraph" writes 12 and then only 11
            // characters. No paragraph has len -1 and writes 0; the empty one writes 1 with
            // nothing behind it.
            FILEIO_write_short(file, mode, short(len + 1));
            if (len >= 0) FILEIO_write_string(file, mode, p, len);
        }
        FILEIO_SetDataSize(file, mode, at);
    };
    struct Case {
        const char* text;
        const char* paragraph;
        short level;
    } const cases[] = {
        {"one\\Ptwo", "a paragraph", 6}, {"", nullptr, 6}, {"12", "", 6},
        {"3 abc", nullptr, 5},           {"x", "p q", 6},  {"Bracket", nullptr, 5},
    };
    for (char mode : {char(1), char(2)})
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << int(mode) << " text \"" << c.text << "\"");
            TextClass t(Pt3D(1, 2, 3));
            std::strcpy(t.m_text, c.text);
            t.SetTextType(8);
            t.SetStyle(kTextItalic);
            t.SetHeight(0.75f, 1);
            t.SetAngle(30);
            t.m_normal = Pt3D(0, 0, -1);
            if (c.level > 5) t.SetJust(1);
            if (c.paragraph) t.SetStrPtr(c.paragraph);
            ScratchFile f;
            writeEarlier(t, f.Handle(), mode, c.level);
            // And one of this build behind it.
            ASSERT_EQ(t.WriteOther(f.Handle(), mode, c.level), ENT_READ_KEEP);
            FILEIO_write_short(f.Handle(), mode, 777);
            f.Rewind();
            for (const char* which : {"earlier", "this build's"}) {
                SCOPED_TRACE(which);
                TextClass back;
                ASSERT_EQ(back.ReadOther(f.Handle(), mode), ENT_READ_KEEP);
                EXPECT_STREQ(back.m_text, c.text);
                EXPECT_EQ(back.GetTextType(), 8);
                EXPECT_EQ(back.GetStyle(), kTextItalic);
                EXPECT_FLOAT_EQ(back.GetHeight(nullptr, 1), 0.75f);
                EXPECT_FLOAT_EQ(back.GetAngle(nullptr), 30);
                EXPECT_TRUE(back.m_normal == Pt3D(0, 0, -1));
                if (c.level > 5) {
                    EXPECT_EQ(back.GetJust(), 1);
                }
                if (c.paragraph) {
                    ASSERT_NE(back.GetStrPtr(), nullptr);
                    EXPECT_STREQ(back.GetStrPtr(), c.paragraph);
                } else {
                    EXPECT_EQ(back.GetStrPtr(), nullptr);
                }
            }
            EXPECT_EQ(FILEIO_read_short(f.Handle(), mode), 777) << "aligned after both";
        }
}

TEST_F(TextTest, DamagedRecordsAreDeclinedAndLeaveTheText) {
    TextClass t(Pt3D(0, 0, 0));
    std::strcpy(t.m_text, "abc");
    t.SetStrPtr("a paragraph");
    // The binary form, byte by byte: the size slot, then the version.
    constexpr char kBinary = 2;
    ScratchFile f;
    t.WriteOther(f.Handle(), kBinary, 6);
    const std::string whole = f.Bytes();
    for (size_t cut : {size_t(2), size_t(6), size_t(20), whole.size() - 3}) {
        SCOPED_TRACE(cut);
        f.Replace(whole.substr(0, cut));
        TextClass back;
        // A text of its own shows whether a failed read has written anything: the members may
        // change only after the whole record has been read.
        std::strcpy(back.m_text, "kept");
        EXPECT_EQ(back.ReadOther(f.Handle(), kBinary), ENT_READ_FAILED);
        EXPECT_STREQ(back.m_text, "kept");
        EXPECT_EQ(back.GetStrPtr(), nullptr);
    }
    // A long-string length beyond the record, and a negative one.
    for (short length : {short(5000), short(-7)}) {
        SCOPED_TRACE(length);
        std::string bytes = whole;
        // Counted back from the end: 11 characters, a terminator and the 2 bytes of the length
        // itself, so at = 423 - 14 = 409. The length goes in high byte first.
        const size_t at = bytes.size() - (std::strlen("a paragraph") + 1 + 2);
        bytes[at] = char((length >> 8) & 0xFF);
        bytes[at + 1] = char(length & 0xFF);
        f.Replace(bytes);
        TextClass back;
        EXPECT_EQ(back.ReadOther(f.Handle(), kBinary), ENT_READ_FAILED);
        EXPECT_EQ(back.GetStrPtr(), nullptr);
    }
    // Another version is stepped over.
    std::string other = whole;
    // Bytes 4 and 5 hold the version, 5 being the low one, so this makes it version 9. An unknown
    // version answers DROP, a damaged record FAILED.
    other[5] = 9;
    f.Replace(other);
    TextClass back;
    EXPECT_EQ(back.ReadOther(f.Handle(), kBinary), ENT_READ_DROP);
}

TEST_F(TextTest, UndoRestoresTheTextsOwnData) {
    UndoList list;
    UndoList* saved = undo;
    undo = &list;
    {
        TextClass t(Pt3D(0, 0, 0));
        std::strcpy(t.m_text, "before");
        t.SetTextType(7);
        t.SetStrPtr("old paragraph");
        ASSERT_TRUE(list.InitList("change", 1));
        // Undo stores the data as it is now, between InitList and CloseList, so it must run before
        // the changes below; recorded after them it could not bring "before" back.
        t.Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        list.CloseList();
        std::strcpy(t.m_text, "after");
        t.SetTextType(8);
        t.SetStrPtr("new paragraph");
        list.PerformUndo(0);
        EXPECT_STREQ(t.m_text, "before");
        EXPECT_EQ(t.GetTextType(), 7);
        EXPECT_STREQ(t.GetStrPtr(), "old paragraph");
        EXPECT_EQ(t.m_contours, nullptr) << "rebuilt on the next regeneration";
        // A bad action records nothing and the program goes on.
        testing::internal::CaptureStderr();
        t.Undo(static_cast<UndoActionType>(40), UNDO_FLG_NONE);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("modeling/cad_entities/misc/text"),
                  std::string::npos);
        // The list outlives t, so it is emptied while t still exists, and the global pointer is
        // put back before the list itself goes out of scope.
        list.Clear();
    }
    undo = saved;
}

TEST_F(TextTest, CopiesOwnTheirParagraph) {
    TextClass t(Pt3D(1, 1, 0));
    std::strcpy(t.m_text, "copy me");
    t.SetStrPtr("para");
    Matrix4 m;
    // Translations stand in the fourth row, so the copy's x becomes 1 + 5 = 6.
    m(3, 0) = 5;
    m.Type(MAT_TYPE_TRANSLATE);
    std::unique_ptr<EntData> c(t.Copy(m));
    auto* copy = dynamic_cast<TextClass*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->m_text, "copy me");
    ASSERT_NE(copy->GetStrPtr(), t.GetStrPtr());
    EXPECT_STREQ(copy->GetStrPtr(), "para");
    EXPECT_NEAR(copy->GetPts(0).x, 6, 1e-12);
    Matrix4 s;
    s(0, 0) = s(1, 1) = s(2, 2) = 2;
    s.Type(MAT_TYPE_SCALE);
    s.Scale(2);
    t.SetHeight(0.5f, 1);
    t.Modify(2, s, nullptr);
    EXPECT_FLOAT_EQ(t.GetHeight(nullptr, 1), 1.0f) << "a scaling scales the height";
}

// A glyph with more points than the shared point buffer holds: the outline stops where the
// buffer ends, and the contour counts are the glyph's own.
TEST_F(TextTest, OutlinesStopAtTheEndOfTheSharedPointBuffer) {
    constexpr int32_t kPoints = 3000;
    TextClass t(Pt3D(0, 0, 0));
    std::strcpy(t.m_text, "W");
    // The contours are built by hand in SafeMalloc blocks and handed to t below; the test itself
    // frees nothing. The blocks start out as raw memory, so default values are assigned before
    // single fields are set.
    auto* cc = reinterpret_cast<CharContours*>(SafeMalloc(long(sizeof(CharContours)), 0));
    *cc = CharContours();
    cc->contours = reinterpret_cast<Contour*>(SafeMalloc(long(sizeof(Contour)) * 2, 0));
    cc->count = 2;
    for (int k = 0; k < 2; ++k) {
        Contour& c = cc->contours[k];
        c = Contour();
        c.points = reinterpret_cast<DPt3D*>(SafeMalloc(long(sizeof(DPt3D)) * kPoints, 0));
        c.onCurve = reinterpret_cast<unsigned char*>(SafeMalloc(kPoints, 0));
        c.pointCount = kPoints;
        for (int32_t j = 0; j < kPoints; ++j) {
            const double a = 2 * M_PI * j / kPoints;
            // Contour k is a circle of radius k + 1, so a buffered point's distance from the
            // origin tells which contour it came from.
            c.points[j] = DPt3D(float(std::cos(a) * (k + 1)), float(std::sin(a) * (k + 1)), 0);
            c.onCurve[j] = 1;
        }
    }
    t.m_contours = cc;
    t.m_contourCount = 1;
    short count = 0, counts[12] = {};
    TEXT_ToOutLine(&t, 0, &count, counts);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(OLCnt, kTextBezierRoom) << "the buffer is filled, not overrun";
    // The counts add up to what the buffer holds, not to the 6000 points given. With the last
    // entry at radius 1, nothing of the second contour got in.
    EXPECT_EQ(counts[0] + counts[1], kTextBezierRoom);
    const DPt3D last = TEXT_PointBuffer()[kTextBezierRoom - 1];
    EXPECT_NEAR(std::hypot(last.x, last.y), 1.0, 1e-5) << "the first contour filled it";
}

} // namespace
