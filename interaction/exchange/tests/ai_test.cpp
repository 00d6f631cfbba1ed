// The Illustrator reader's operators and painting rules, and the writer's colours, widths,
// escapes and font names.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/exchange/airead.h"
#include "interaction/exchange/aiwrite.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "platform/system/sys_alert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds small hand-written Illustrator bodies to the reader and compares the entities, progress
// reports, alerts and loss reports that come out, then checks the writer's text helpers on their
// own. The fixture gives each reading test a fresh entity list and layer list through the global
// pointers the reader works on. A test that reads several times frees the list in between when its
// counts must start from zero. Hooks and responders set by a test are global too, so the test
// itself takes them out again.
class AiRead : public ::testing::Test {
protected:
    void SetUp() override {
        // Made once and left in place for the tests that follow, unlike the two lists.
        if (!globals) globals = new GlobalClass();
        list = std::make_unique<EntListClass>();
        layers = std::make_unique<LayerClass>(1, "");
        // The globals only borrow these objects; the fixture's unique_ptrs own them.
        thelist = list.get();
        layerlist = layers.get();
    }
    void TearDown() override {
        // The entities are freed while the globals still point to live lists. The pointers are
        // then cleared, as the lists themselves die with the fixture.
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
    }
    AI_ReadResult Read(const std::string& body, AI_ReadOptions o = {}) {
        return AI_ReadText("%!PS-Adobe-3.0\n%%EndSetup\n" + body, o);
    }
    // A copy of the pointers in list order. It goes stale with FreeList, so tests call it again
    // after each read.
    std::vector<EntData*> All() const {
        std::vector<EntData*> out;
        for (EntListElement* el = list->GetFirst(); el; el = el->Next())
            out.push_back(el->Data());
        return out;
    }
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
};

// Three corners, 72 units or one inch apart, with no closing line. Filling it adds the way back to
// the start; stroking it gives two segments.
constexpr const char* kSquarePath = "100 200 m\n172 200 L\n172 272 L\n";

TEST_F(AiRead, AFilledPathOfLinesIsOnePolygon) {
    // The capital K sets the line colour, here red, and the small k the fill colour, here black.
    // The different values show that the two are not mixed up.
    Read(std::string("0 1 1 0 K\n0 0 0 1 k\n") + kSquarePath + "F\n");
    const auto all = All();
    ASSERT_EQ(all.size(), 1u);
    auto* poly = dynamic_cast<PolyClass*>(all[0]);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->m_flags.subtype, POLY_ARBITRARY);
    // Three corners and the first one repeated, which closes the polygon.
    ASSERT_EQ(poly->NumDefPts, 4);
    const double expected[4][2] = {{100, 200}, {172, 200}, {172, 272}, {100, 200}};
    for (int i = 0; i < 4; ++i) {
        // File units are 1/72 inch, so 172 becomes about 2.3889.
        EXPECT_NEAR(poly->m_pts[i].x, expected[i][0] / 72, 1e-9);
        EXPECT_NEAR(poly->m_pts[i].y, expected[i][1] / 72, 1e-9);
    }
    EXPECT_EQ(poly->m_fillPattern, 1);
    EXPECT_EQ(poly->m_frame, 0) << "F fills without an outline";
    EXPECT_EQ(poly->m_fillColor, RGB8(0, 0, 0));
    EXPECT_EQ(poly->Color(), RGB8(255, 0, 0));
}

// What the reader reports of its progress: the kind-1 reports and the ends.
std::vector<std::pair<long, long>> progress; // total, done
// Kept outside the test because the hook lambdas capture nothing and can reach only names like
// these.
std::string progressCaption;
int progressEnds = 0;

TEST_F(AiRead, TheProgressCountsTheCharactersReadALineAtATime) {
    // Copies the whole hook set, so whatever was installed before comes back after the read.
    const PromptHooks kept = promptHooks;
    progress.clear();
    progressEnds = 0;
    promptHooks.showStatus = [](short kind, const char* text, long total, long, long done) {
        // Reports of other kinds are ignored, so they cannot disturb the count of eight.
        if (kind != 1) return;
        progress.emplace_back(total, done);
        progressCaption = text ? text : "";
    };
    promptHooks.clearStatus = [](short kind) { progressEnds += kind == 1; };
    // Repeats what Read puts together, because its length, 64, is the total each report must
    // carry.
    const std::string text =
        std::string("%!PS-Adobe-3.0\n%%EndSetup\n") + kSquarePath + "F\n%%EOF\n";
    Read(std::string(kSquarePath) + "F\n%%EOF\n");
    // Put back before the first assertion, since a failing ASSERT leaves the test at once.
    promptHooks = kept;
    ASSERT_EQ(progress.size(), 8u) << "once before the first line and once after each of seven";
    EXPECT_EQ(progressCaption, SS_Text(3992));
    // Running totals with the newlines counted: 15 and 11 for the two head lines, 10 for each of
    // three path lines, 2 for the paint operator and 6 for the end mark.
    const size_t lineEnds[] = {0, 15, 26, 36, 46, 56, 58, 64};
    for (size_t i = 0; i < progress.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(progress[i].first, long(text.size()));
        EXPECT_EQ(progress[i].second, long(lineEnds[i]));
    }
    EXPECT_EQ(progressEnds, 1);
}

TEST_F(AiRead, StrokedPathsAreGroupedByTheOption) {
    Read(std::string(kSquarePath) + "S\n");
    auto all = All();
    // Three points make two segments, and the default options add a group, which comes after its
    // members in the list.
    ASSERT_EQ(all.size(), 3u) << "two lines and their group";
    EXPECT_EQ(all[2]->m_flags.type, ENT_GROUP);
    // Without this the second read would add to the three entities already there.
    list->FreeList(1);
    AI_ReadOptions off;
    off.groupCurveSegs = 0;
    Read(std::string(kSquarePath) + "S\n", off);
    all = All();
    ASSERT_EQ(all.size(), 2u);
    for (EntData* e : all)
        EXPECT_EQ(e->m_flags.type, ENT_LINE);
}

TEST_F(AiRead, OperatorsSetColoursTextsAndLayers) {
    // In the file the layer name reads A\(1\)\134x. The escaped brackets become plain ones and
    // octal 134 is 92, a backslash, which gives A(1)\x.
    Read("0.5 g\n0 0 0 1 K\n(A\\(1\\)\\134x) Ln\n/_ArialMT 12 Tf\n1 0 0 1 72 144 0 Tp\n"
         "(A\\(b\\)) Tx\n" +
         std::string(kSquarePath) + "f\n100 100 m\n200 200 n\n");
    const auto all = All();
    ASSERT_EQ(all.size(), 2u) << "n leaves nothing";
    auto* text = dynamic_cast<TextClass*>(all[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->m_text, "A(b)");
    // The last two numbers of the text matrix are the position: 72 and 144 units are 1 and 2
    // inches. The 12-unit font is 1/6 inch high in the same way.
    EXPECT_NEAR(text->m_pts[0].x, 1, 1e-9);
    EXPECT_NEAR(text->m_pts[0].y, 2, 1e-9);
    EXPECT_NEAR(text->GetHeight(nullptr, 1), 1.0 / 6, 1e-6);
    auto* poly = dynamic_cast<PolyClass*>(all[1]);
    ASSERT_NE(poly, nullptr);
    // Half grey is 127.5 of 255 and is expected cut down to 127, not rounded up.
    EXPECT_EQ(poly->m_fillColor, RGB8(127, 127, 127));
    char name[128] = {};
    layerlist->GetFullName(poly->LayerId(), name, sizeof name);
    EXPECT_STREQ(name, "A(1)\\x") << "escapes and octal digits";
    // The layer was opened before both objects, so both must lie on it.
    EXPECT_EQ(text->LayerId(), poly->LayerId());
}

TEST_F(AiRead, GroupsCollinearQuadraticsAndDamagedFiles) {
    // The v operator makes a curve. From 0,0 its points 36,36 and 72,72 all lie on one diagonal,
    // so a plain line is expected, not a curve entity.
    Read("*u\n" + std::string(kSquarePath) + "f\n" + kSquarePath +
         "f\n*U\n0 0 m\n36 36 72 72 v\nS\n");
    auto all = All();
    ASSERT_EQ(all.size(), 4u) << "two polygons, their AI Group and a line";
    auto* group = dynamic_cast<GroupClass*>(all[2]);
    ASSERT_NE(group, nullptr);
    kvoList members;
    // The members also stand in the entity list themselves; expanding the group shows that it
    // holds exactly the two polygons.
    GROUP_Expand(group, &members, 0, nullptr);
    EXPECT_EQ(members.Qty(), 2);
    EXPECT_EQ(all[3]->m_flags.type, ENT_LINE) << "a v curve on one line";
    list->FreeList(1);
    // Before the body nothing is read; operands missing read as zeros; an open group and an
    // unpainted path go.
    EXPECT_FALSE(AI_ReadText(std::string(kSquarePath) + "F\n", {}).body);
    EXPECT_TRUE(All().empty());
    const std::string longLine(10000, '7');
    // Mixes a number of 10,000 digits, operators with no operands, a group left open and a path
    // left unpainted. The test asks only that what remains has finite coordinates.
    Read(longLine + "\nm\nL\n" + longLine + " L\nF\n*u\n" + kSquarePath + "f\n" + kSquarePath);
    for (EntData* e : All())
        for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
            EXPECT_TRUE(std::isfinite(e->m_pts[i].x) && std::isfinite(e->m_pts[i].y));
    // With grouping off, the stroked path adds only its own pieces to the list.
    AI_ReadOptions plain;
    plain.groupCurveSegs = 0;
    Read("nan inf m\n1e999 -inf L\n5 5 L\nS\n", plain);
    for (EntData* e : All())
        for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
            EXPECT_TRUE(std::isfinite(e->m_pts[i].x) && std::isfinite(e->m_pts[i].y))
                << "no number reads as 0";
    // The list was not freed between the last two reads, so this also covers the polygon drawn
    // inside the open group.
    for (EntData* e : All())
        EXPECT_EQ(e->m_flags.membership, 0) << "nothing is left in a group that never closed";
}

TEST_F(AiRead, ABodyCutShortIsReadAsFarAsItGoesAndSaysSoOnce) {
    std::vector<std::string> alerts;
    // Stands in for the message box: it records the text and answers 1, so no dialog waits for a
    // user. It refers to the local vector, which is why it must be removed before the test ends.
    DLG_MessageBoxResponderSlot() = [&](const char* text, const char*, short) {
        alerts.push_back(text ? text : "");
        return short(1);
    };
    const std::string head = "%!PS-Adobe-3.0\n%%EndSetup\n";
    const std::string path = std::string(kSquarePath) + "F\n";
    struct Case {
        const char* name;
        std::string body;
        size_t entities;
        const char* says; // empty: no alert
    };
    // In the last case one polygon is whole. The second path is unfinished and both groups are
    // open, which makes three losses and, with the polygon, four objects in the file.
    const Case cases[] = {
        {"whole, with its trailer", path + "%%PageTrailer\n%%Trailer\n%%EOF\n", 1, ""},
        {"cut inside the second path", path + "100 200 m\n172 200 L\n", 1,
         "The file ends early; it was read as far as it goes.\r"
         "1 object of the file could not be read and was left out.\r"
         "Left out: unfinished paths 1.\r1 of the file's 2 objects were imported."},
        {"cut after a whole path", path, 1, "The file ends early; it was read as far as it goes."},
        {"cut inside a group", "*u\n" + path + "*u\n" + kSquarePath, 1,
         "The file ends early; it was read as far as it goes.\r"
         "3 objects of the file could not be read and were left out.\r"
         "Left out: unfinished paths 1, unclosed groups 2.\r1 of the file's 4 objects were "
         "imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch("qm_ai_");
        const std::string file = scratch.File("cut.ai");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before AI_Read opens it.
        std::ofstream(file, std::ios::binary) << head << c.body;
        alerts.clear();
        FileNameSpec spec(file.c_str());
        // A file cut short still counts as read, hence 1 in all four cases.
        EXPECT_EQ(AI_Read(&spec, nullptr), 1);
        EXPECT_EQ(All().size(), c.entities);
        if (*c.says) {
            // Everything there is to say must arrive in a single alert, with the lines joined by
            // carriage returns.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0], c.says);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        list->FreeList(1);
    }
    // Reached on a normal finish; the responder would otherwise refer to a vector that no longer
    // exists.
    DLG_MessageBoxResponderSlot() = nullptr;
}

TEST_F(AiRead, PathsItCannotTakeAreLeftOutAndToldByKindAndLine) {
    // Lines only, so that no modeler is needed: a coordinate beyond the drawing's range is
    // refused before anything of its path is made (a curve through 1e308 once kept its sampling
    // going for ever), and a path whose paint operator is damaged is not painted into the next.
    struct Case {
        const char* name;
        std::string body;
        size_t entities; // in the drawing
        // Pieces of text the report must contain, in no fixed order. An empty list means the
        // report itself must be empty.
        std::vector<std::string> says;
    };
    // A sound path put after the damage. Its one line in the drawing shows that the reader picked
    // up again; a single segment gets no group.
    const std::string next = "300 300 m\n372 300 L\nS\n";
    const Case cases[] = {
        {"a coordinate of 1e308",
         "100 200 m\n1e308.000000 200 L\n172 272 L\nS\n" + next,
         1,
         {"paths beyond the drawing's range 1", "\"t.ai\", line 4: the coordinate 1e+308"}},
        {"one read as 2988.0004E210",
         "2988.0004E210#40#E 200 m\n172 272 L\nS\n" + next,
         1,
         {"paths beyond the drawing's range 1", "line 3"}},
        {"inside the range", "7.2e13 0 m\n0 0 L\nS\n", 1, {}},
        {"a text placed beyond it",
         "1 0 0 1 1e300 0 Tp\n(far) Tx\n" + next,
         1,
         {"texts beyond the drawing's range 1", "line 3"}},
        {"a damaged paint operator",
         "100 200 m\n172 200 L\nSd.\xd9\xa8\n0 w\n" + next,
         1,
         {"paths without a known paint operator 1", "line 3: the path has no known paint",
          "(line 5: \"Sd.??\")", "1 of the file's 2 objects were imported."}},
        {"an unpainted path is no loss", "100 200 m\n172 200 L\nN\n" + next, 1, {}},
        {"two segments run together",
         "100 200 m\n172 200 L\n100 272 L\x05 100 200 L\nS\n",
         3,
         {"path pieces without their operator 1", "line 5: more than its operator takes"}},
        {"two lines run together",
         "100 200 m\n172 200 L\x05 172 272\n100 272 L\nS\n",
         1,
         {"path pieces without their operator 1", "line 4: numbers without their operator"}},
        // A path of one piece whose operator is damaged is left with its move alone.
        {"bytes inserted before a piece's operator",
         "100 200 m\n172 200 \x8c\xd4z\xb5qL\nS\n" + next,
         1,
         {"paths without a known piece operator 1",
          "line 3: the path has no piece with a known operator (line 4: \"172 200 ??z?qL\")",
          "1 of the file's 2 objects were imported."}},
        {"a number run into its piece's operator",
         "100 200 m\n172 200.000000\x15L\nS\n" + next,
         1,
         {"paths without a known piece operator 1", "line 3: the path has no piece"}},
        {"the text ends after such a piece",
         "100 200 m\n172 200qL\n",
         0,
         {"paths without a known piece operator 1", "0 of the file's 1 objects"}},
        {"a colour line took in the piece and the paint",
         "100 200 m\n172 200.0 1 1 1 0 K\n0 w\n" + next,
         1,
         {"path pieces without their operator 1", "line 4: more than its operator takes",
          "1 of the file's 2 objects were imported."}},
        {"numbers without their operator were the only piece",
         "100 200 m\n172 200\nS\n" + next,
         1,
         {"Left out: path pieces without their operator 1.", "1 of the file's 2 objects"}},
        // Between a path's pieces, or before its paint, a line passed over was a piece.
        {"a middle piece's operator damaged",
         "100 200 m\n172 200 L\n172 272 0L\n100 272 L\nS\n",
         3,
         {"path pieces without their operator 1",
          "line 5: a piece with no known operator (\"172 272 0L\") was passed over"}},
        {"the last piece's operator damaged",
         "100 200 m\n172 200 L\n172 272.000000!L\nS\n",
         1,
         {"path pieces without their operator 1", "line 5: a piece with no known operator"}},
        // A path that goes whole is one loss, however many of its pieces were damaged.
        {"a colour line took in the last piece and the paint",
         "100 200 m\n172 200 L\n172 272.0 1 1 1 0 K\n0 w\n" + next,
         1,
         {"1 object of the file could not be read and was left out.",
          "Left out: paths without a known paint operator 1.",
          "line 5: more than its operator takes"}},
        {"a path left unfinished after numbers without their operator",
         "100 200 m\n172 200 L\n172 272\n",
         0,
         {"1 object of the file could not be read and was left out.",
          "Left out: unfinished paths 1.", "line 5: numbers without their operator"}},
        {"a lone move makes nothing and is no loss", "100 200 m\nS\n0 w\n" + next, 1, {}},
        {"nor is a move followed by the next", "100 200 m\n" + next, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the file name that the report quotes in front of its line numbers.
        const AI_ReadResult r =
            AI_ReadText("%!PS-Adobe-3.0\n%%EndSetup\n" + c.body + "%%EOF\n", {}, "t.ai");
        // A count of 3 stands for two surviving segments and their group, so a path that lost a
        // middle piece is still joined across the gap.
        EXPECT_EQ(All().size(), c.entities);
        const std::string text = r.report.Text();
        if (c.says.empty()) {
            EXPECT_EQ(text, "");
        }
        for (const std::string& s : c.says)
            EXPECT_NE(text.find(s), std::string::npos) << s << " in\n" << text;
        // The range is tested in inches, after conversion, on every entity that has points.
        for (EntData* e : All())
            for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
                EXPECT_LE(std::fabs(e->m_pts[i].x), 1e12);
        // Each case counts from an empty list, as the fixture is set up once for the whole loop.
        list->FreeList(1);
    }
}

TEST(AiColours, CmykConvertsBothWays) {
    // The expected values follow 256 times the part left free of ink, held at 255: 0.5 gives 128
    // and 0.25 gives 192. In the last row ink and black add up to more than 1, and the result
    // stays at 0.
    struct Case {
        double cmyk[4];
        RGB8 rgb;
    } cases[] = {{{0, 0, 0, 1}, RGB8(0, 0, 0)},
                 {{0, 1, 1, 0}, RGB8(255, 0, 0)},
                 {{0.5, 0.25, 0, 0}, RGB8(128, 192, 255)},
                 {{0.9, 0.9, 0.9, 0.9}, RGB8(0, 0, 0)}};
    for (const Case& c : cases) {
        RGB8 out;
        convertCYMKtoRGB(c.cmyk, &out);
        EXPECT_EQ(out, c.rgb);
    }
    // One value that is not a number and one infinite: both must count as zero ink, which leaves
    // white.
    const double notANumber[4] = {NAN, 0, INFINITY, 0};
    RGB8 out;
    convertCYMKtoRGB(notANumber, &out);
    EXPECT_EQ(out, RGB8(255, 255, 255)) << "no number reads as no ink";
    // The line begins with a space and ends with a carriage return, and both are part of the
    // expected text. With false the operator is the capital K.
    EXPECT_EQ(ai_ColorLine(RGB8(255, 0, 0), false), " 0.000000 1.000000 1.000000 0 K\r");
    // A step of 17 reaches both ends, as 15 * 17 is 255, so fully covered and ink-free channels
    // are included.
    for (int v = 0; v < 256; v += 17) {
        const std::string line = ai_ColorLine(RGB8(v, 255 - v, v / 2), true);
        double cmyk[4] = {};
        ASSERT_EQ(
            std::sscanf(line.c_str(), "%lf %lf %lf %lf", &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]),
            4);
        RGB8 back;
        convertCYMKtoRGB(cmyk, &back);
        // The ink values are printed with limited digits and converted back, so a difference of
        // one step is allowed.
        EXPECT_LE(std::abs(back.red - v), 1);
        EXPECT_LE(std::abs(back.green - (255 - v)), 1);
        EXPECT_LE(std::abs(back.blue - v / 2), 1);
    }
}

TEST(AiWriter, WidthsEscapesAndFonts) {
    // The sign chooses the scale: 1 gives 1/36, while -2 gives 72. Zero stays zero.
    EXPECT_EQ(ai_WidthLine(1), " 0.027778 w \r");
    EXPECT_EQ(ai_WidthLine(-2), " 72.000000 w \r");
    EXPECT_EQ(ai_WidthLine(0), " 0.000000 w \r");
    EXPECT_EQ(ai_Escape("A(1)"), "A\\(1\\)");
    // The backslash is doubled and the bracket gets its own, so the string does not end early and
    // the text after it remains text.
    EXPECT_EQ(ai_Escape("a\\) show"), "a\\\\\\) show") << "a backslash cannot undo the escape";
    // The result is cut to 255 characters.
    EXPECT_EQ(ai_Escape(std::string(300, 'x').c_str()).size(), 255u);
    EXPECT_EQ(ai_FontName("Arial"), "ArialMT");
    // Known names are replaced by PostScript names. An unknown one such as Geneva passes through,
    // losing only spaces and brackets, as the last check shows.
    EXPECT_EQ(ai_FontName("Courier New"), "CourierNewPSMT");
    EXPECT_EQ(ai_FontName("MS Sans Serif"), "Helvetica");
    EXPECT_EQ(ai_FontName("Geneva"), "Geneva");
    EXPECT_EQ(ai_FontName("DejaVu Sans (Mono)"), "DejaVuSansMono") << "one PostScript name";
}

TEST(AiParams, GetParamReadsRunsOfNonSpaces) {
    // A writable array, because GetParam takes the address of a plain char pointer and moves it
    // along the text.
    char text[] = "  12.5 abc  7";
    char* cursor = text;
    // Room for seven characters and the terminating zero, which the last check fills completely.
    char out[8];
    EXPECT_STREQ(GetParam(&cursor, out, sizeof out), "12.5");
    EXPECT_STREQ(GetParam(&cursor, out, sizeof out), "abc");
    EXPECT_STREQ(GetParam(&cursor, out, sizeof out), "7");
    EXPECT_STREQ(GetParam(&cursor, out, sizeof out), "7") << "at the end the cursor stays";
    // Twelve digits against room for seven: the word is cut, and nothing may be written past the
    // buffer.
    char big[] = "123456789012";
    cursor = big;
    EXPECT_STREQ(GetParam(&cursor, out, sizeof out), "1234567") << "cut to the room";
}

} // namespace
