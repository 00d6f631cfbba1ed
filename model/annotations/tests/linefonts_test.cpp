// The line-font table, its definition file and drawing section, and the pen-style manager.
#include "foundation/basics/testing/scratchdir.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/penstyles.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/units/units.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A drawing of its own, and a table that starts from the solid font alone.
class LineFonts : public ::testing::Test {
protected:
    // The table is copied before it is cut to entry 0, the solid font, so fonts added by a test
    // are numbered from 1. The global list is pointed at the fixture's own drawing, because
    // LFM_Write and LFM_Read take no list as an argument.
    void SetUp() override {
        saved_ = LFM_Table();
        LFM_Table().resize(1);
        savedList_ = thelist;
        thelist = &drawing_;
    }
    void TearDown() override {
        thelist = savedList_;
        LFM_Table() = saved_;
        // Runs after the table is back, since the font ids are numbers into that table and would
        // otherwise still describe the test's fonts.
        LFM_SetFontIds();
    }
    // Adds a line carrying the given font number to the drawing. Fonts reports in the order of
    // these calls, so an expected vector can be read off against them.
    LineClass* Line(unsigned char font) {
        auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        l->m_flags.pen.SetLineStyle(font);
        drawing_.Insert(l);
        return l;
    }
    std::vector<int> Fonts() {
        std::vector<int> out;
        for (EntListElement* el = drawing_.GetFirst(); el; el = el->Next())
            out.push_back(el->Data()->m_flags.pen.GetLineStyle());
        return out;
    }
    EntListClass drawing_;

private:
    std::vector<LineFontEntry> saved_;
    EntListClass* savedList_ = nullptr;
};

TEST_F(LineFonts, TheDefinitionTextGivesFontsOfNameDescriptionAndValues) {
    // Name lines split at a comma or a semicolon, value lines at commas or blanks, and a line may
    // end in CR LF. The accepted fonts are DASHED, TWELVE and the long name; EMPTY has no values,
    // and the second DASHED must not overwrite the first.
    const std::string text = ";; comment\r\n"
                             " ;also a comment\n"
                             "ab\n" // too short
                             "DASHED, __ __ __\n"
                             "A,0.5,-0.25\n"
                             "TWELVE;many\n"
                             "A 1 -1 1 -1 1 -1 1 -1 1 -1 1 -1\n"
                             "EMPTY,nothing\n"
                             "A\n"
                             "DASHED,again\n"
                             "A,1,-1\n"
                             "LONGNAMEOFTWENTYFIVECHARS,d\n"
                             "A,0.1,-0.1\n";
    EXPECT_EQ(LFM_ParseFonts(text), 3) << "no values and a taken name are not added";
    // The solid font at 0 plus the three accepted ones.
    ASSERT_EQ(LFM_GetTableSize(), 4);
    EXPECT_STREQ(LFM_Table()[1].name, "DASHED");
    EXPECT_STREQ(LFM_Table()[1].description, "__ __ __");
    EXPECT_EQ(LFM_Table()[1].count, 2);
    EXPECT_EQ(LFM_Table()[1].values[1], -0.25);
    EXPECT_EQ(LFM_Table()[2].count, 9) << "the first 9 values";
    EXPECT_STREQ(LFM_Table()[3].name, "LONGNAMEOFTWENTYFIV") << "19 characters";

    double out[10] = {};
    // The first slot receives the number of values, and the values follow multiplied by the scale:
    // 0.5 * 2 = 1.0 and -0.25 * 2 = -0.5.
    LFM_GetParams(1, 2, out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1.0);
    EXPECT_EQ(out[2], -0.5);
    LFM_GetParams(99, 2, out);
    EXPECT_EQ(out[0], 0) << "outside the table: solid";
}

TEST_F(LineFonts, FindingAFontMatchesTheBeginningOfItsNameWithCase) {
    const double v[] = {1, -1};
    // The longer name goes in first and gets number 1, leaving HIDDEN number 2. A search for
    // HIDDEN then returns 1: the first entry that begins with the text wins, even over a later
    // exact match. The empty name, which begins them all, is refused.
    LFM_AddFont("HIDDENX2", "", 2, v);
    LFM_AddFont("HIDDEN", "", 2, v);
    struct Case {
        const char* name;
        short id;
    };
    for (const Case& c : {Case{"HIDDEN", 1}, Case{"HIDDENX", 1}, Case{"hidden", -1}, Case{"", -1},
                          Case{"NONE", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LFM_FindFontId(c.name), c.id);
    }
    char name[32], description[19];
    EXPECT_EQ(LFM_GetInfo(2, name, description), 1);
    EXPECT_STREQ(name, "HIDDEN");
    // Numbers here run from 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(LFM_GetInfo(3, name, nullptr), 0);
}

TEST_F(LineFonts, TheShippedFileNamesTheBuiltInStylesFonts) {
    const std::string path = std::string(QM_SOURCE_DIR) + "/app/data/Environ/tesk.lin";
    // The three names are set before LFM_InitTable because the ids checked below are looked up
    // from them while the table is built. They are process-wide strings, which is why the test
    // clears them at the end.
    LFM_DashedFontName() = "DASHED";
    LFM_PhantomFontName() = "PHANTOM";
    LFM_HiddenFontName() = "HIDDEN";
    EXPECT_GE(LFM_InitTable(path, "SOLID"), 9);
    EXPECT_STREQ(LFM_Table()[0].name, "SOLID");
    // These are font numbers that built-in pen styles rely on, for example style 3 with font 7, so
    // the order of fonts in the shipped file matters as well as their names.
    for (int n : {2, 4, 6, 7, 8}) {
        SCOPED_TRACE(n);
        EXPECT_GT(LFM_Table()[size_t(n)].count, 1) << "a pattern with a gap";
    }
    EXPECT_GT(LFM_Dashed_ID, 0);
    EXPECT_GT(LFM_Phantom_ID, 0);
    EXPECT_GT(LFM_Hidden_ID, 0);
    // A file that cannot be opened leaves the solid font alone, and an id whose font is gone
    // becomes -1 instead of keeping its old number.
    LFM_InitTable("/nonexistent/tesk.lin", "SOLID");
    EXPECT_EQ(LFM_GetTableSize(), 1);
    EXPECT_EQ(LFM_Hidden_ID, -1);
    LFM_DashedFontName().clear();
    LFM_PhantomFontName().clear();
    LFM_HiddenFontName().clear();
}

// The writer's table holds A (1), B (3) and C (5); the reader's holds C as 3 and B as 5, and
// lacks A. Every entity ends on the reader's number for its font's name.
TEST_F(LineFonts, AReadDrawingIsRenumberedInTwoPhases) {
    const double a[] = {0.5, -0.5}, b[] = {0.25, -0.25}, c[] = {1, -1}, f[] = {2, -2};
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        LFM_Table().resize(1);
        LFM_AddFont("A", "", 2, a);
        LFM_AddFont("F1", "", 2, f);
        LFM_AddFont("B", "", 2, b);
        LFM_AddFont("F2", "", 2, f);
        LFM_AddFont("C", "", 2, c);
        Line(1);
        Line(3);
        Line(5);
        Line(0);
        Line(2);
        // The lines must be in the drawing before LFM_Write, which goes by the fonts that entities
        // use.
        ScratchStream s;
        ASSERT_EQ(LFM_Write(s.Handle(), char(mode)), 1);
        drawing_.FreeList(1);

        LFM_Table().resize(1);
        LFM_AddFont("F1", "", 2, f);
        LFM_AddFont("F2", "", 2, f);
        LFM_AddFont("C", "", 2, c);
        LFM_AddFont("F3", "", 2, f);
        LFM_AddFont("B", "", 2, b);
        // The entities stand here with the writer's numbers, as they would just after being read,
        // and LFM_Read then renumbers them in place.
        for (unsigned char n : {1, 3, 5, 0, 2})
            Line(n);
        s.Rewind();
        ASSERT_EQ(LFM_Read(s.Handle(), char(mode), nullptr), 1);
        // Solid and the reader's five fonts make six; A is appended as number 6.
        ASSERT_EQ(LFM_GetTableSize(), 7);
        EXPECT_STREQ(LFM_Table()[6].name, "A");
        // B goes from 3 to 5 while C goes from 5 to 3. Renumbering one font after another in place
        // would move B's line to 5 and then on to 3 together with C's, which is why two phases are
        // needed. F1 moves from 2 to 1, and 0 stays solid.
        EXPECT_EQ(Fonts(), (std::vector<int>{6, 5, 3, 0, 1}));
        drawing_.FreeList(1);
    }
}

TEST_F(LineFonts, OnlyUsedFontsAreWrittenAndEmptyOnesFallBackToSolid) {
    const double a[] = {0.5, -0.5};
    LFM_AddFont("A", "", 2, a);
    LFM_AddFont("B", "", 2, a);
    LFM_Table().push_back(LineFontEntry{}); // no values
    // Font 2 is B, which has values, and font 3 is the entry without any. Font 1 has no line using
    // it.
    Line(2);
    Line(3);
    ScratchStream s;
    LFM_Write(s.Handle(), 2);
    // LFM_Write changes the entities themselves: the line on the font without values is already on
    // 0 before anything is read back.
    EXPECT_EQ(Fonts(), (std::vector<int>{2, 0}));
    s.Rewind();
    EXPECT_EQ(FILEIO_read_short(s.Handle(), 2), 1);
}

TEST_F(LineFonts, AFontTheTableCannotTakeDrawsSolid) {
    const double a[] = {0.5, -0.5};
    LFM_AddFont("A", "", 2, a);
    Line(1);
    ScratchStream s;
    LFM_Write(s.Handle(), 2);
    drawing_.FreeList(1);
    LFM_Table().resize(1);
    // Fills the table up to kLineFontMax entries, counting solid. The fillers share A's values but
    // not its name, so neither a free place nor an equal name is left for A, and its line ends on
    // 0.
    for (int i = 1; i < kLineFontMax; ++i)
        LFM_AddFont(("Z" + std::to_string(i)).c_str(), "", 2, a);
    Line(1);
    s.Rewind();
    ASSERT_EQ(LFM_Read(s.Handle(), 2, nullptr), 1);
    EXPECT_EQ(Fonts(), (std::vector<int>{0}));
    drawing_.FreeList(1);
}

TEST(PenStyles, BuiltInWeightsFollowTheUnit) {
    EXPECT_EQ(STYLE_BuiltInWeight(2, false), -0.02f);
    // Every metric weight is the millimetres converted in double, then rounded once.
    const double mm[9] = {0.35, 0.7, 0.5, 0.5, 0.35, 0.35, 0.18, 0.25, 0.18};
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // The comparison is exact, so the order of rounding counts: 0.35 / 25.4 is formed in
        // double and cast once. Dividing in float would round the operands first and could differ
        // in the last bit. The weights are stored as negative numbers.
        EXPECT_EQ(STYLE_BuiltInWeight(k, true), -static_cast<float>(mm[k - 1] / 25.4));
    }
    // The braces matter: with parentheses after std::string the line would declare a function
    // instead of a manager.
    StyleMgr m(std::string{});
    ASSERT_EQ(m.Qty(), 9);
    EXPECT_EQ(m.Qty_Static(), 9);
    const classStyle* three = m.GetStyle(3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->color, RGB8(255, 0, 0));
    EXPECT_EQ(three->lineStyle, 7);
    EXPECT_EQ(three->width, -0.016f);
    // Style numbers start at 1, so with nine styles both 0 and 10 give null.
    EXPECT_EQ(m.GetStyle(10), nullptr);
    EXPECT_EQ(m.GetStyle(0), nullptr);
}

TEST(PenStyles, EqualityLeavesOutTheColour) {
    classStyle a;
    a.SetName("Heavy");
    classStyle b = a;
    b.color = RGB8(1, 2, 3);
    EXPECT_TRUE(a == b);
    // Each row changes a single field on a fresh copy of a, so a field dropped from the comparison
    // shows up under its own name. The changes are plain function pointers, which the lambdas
    // convert to because they capture nothing.
    struct Case {
        const char* what;
        void (*change)(classStyle&);
    };
    const Case cases[] = {
        {"name", [](classStyle& s) { s.SetName("Light"); }},
        {"weight", [](classStyle& s) { s.width = -0.5f; }},
        {"font", [](classStyle& s) { s.lineStyle = 2; }},
        {"scale", [](classStyle& s) { s.scale = 2; }},
        {"arrow", [](classStyle& s) { s.arrowEnd = 1; }},
        {"arrow length", [](classStyle& s) { s.arrowLength = 0.1f; }},
        {"built in", [](classStyle& s) { s.flag = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        classStyle d = a;
        c.change(d);
        EXPECT_TRUE(a != d);
    }
}

TEST(PenStyles, UserStylesSurviveTheIniFile) {
    ScratchDir scratch("qm_penstyles_");
    const std::string path = scratch.File("styles.ini");
    {
        // The inner scope ends this manager before another opens the same path, so what is checked
        // below has really passed through the file.
        StyleMgr m(path);
        EXPECT_EQ(m.Qty_User(), 0);
        m.AddStyle("Thin red", RGB8(255, 0, 0), -0.005f, 3, 2.0f);
        m.AddStyle("Second", RGB8(0, 0, 9), -0.01f, 0, 1.0f);
        // User styles are numbered on from the nine built-in ones, so the first is 10. This field
        // is set through the pointer after AddStyle has returned, so it survives only if the file
        // is written later than that.
        m.GetStyle(10)->arrowLength = 0.25f;
        // ModifyStyle and DeleteStyle count user styles from 1, unlike GetStyle: 2 here is style
        // 11. Zero is refused with 0.
        EXPECT_EQ(m.ModifyStyle(2, "Changed", RGB8(1, 1, 1), -0.02f, 1, 1.5f), 1);
        EXPECT_EQ(m.ModifyStyle(0, "x", RGB8(), 0, 0, 0), 0);
    }
    StyleMgr m(path);
    ASSERT_EQ(m.Qty_User(), 2);
    const classStyle* s = m.GetStyle(10);
    EXPECT_STREQ(s->name, "Thin red");
    EXPECT_EQ(s->color, RGB8(255, 0, 0));
    EXPECT_EQ(s->width, -0.005f);
    EXPECT_EQ(s->lineStyle, 3);
    EXPECT_EQ(s->scale, 2.0f);
    EXPECT_EQ(s->arrowLength, 0.25f);
    EXPECT_STREQ(m.GetStyle(11)->name, "Changed");
    // Style names are found without regard to case, unlike font names.
    EXPECT_EQ(m.GetStyleId("changed"), 11);
    EXPECT_EQ(m.DeleteStyle(1), 1);
    // Deleting user style 1 closes the gap, so the former 11 is now 10.
    EXPECT_STREQ(m.GetStyle(10)->name, "Changed");
    std::filesystem::remove(path);
}

// A damaged count reads the styles the file holds, not 65535 empty ones.
TEST(PenStyles, ACountBeyondTheFileEndsAtTheFirstMissingStyle) {
    ScratchDir scratch("qm_penstyles_");
    const std::string path = scratch.File("styles.ini");
    {
        std::ofstream f(path);
        // The file has keys for two styles. The second has an empty name and still counts, as its
        // key is present; there is no third name key, and reading stops there.
        f << "[Styles]\nnumberofuserstyles=999999\nname1=One\nweight1=-0.02\nname2=\n";
    }
    {
        StyleMgr m(path);
        ASSERT_EQ(m.Qty_User(), 2);
        EXPECT_STREQ(m.GetStyle(10)->name, "One");
        EXPECT_EQ(m.GetStyle(10)->width, -0.02f);
    }
    StyleMgr again(path);
    EXPECT_EQ(again.Qty_User(), 2) << "the count written back is the styles read";
    std::filesystem::remove(path);
}

// An older drawing's version-1 list maps onto equal user styles; built-in numbers stay, and a
// number the list lacks clears the style but keeps the pen as read.
TEST(PenStyles, AVersionOneListRenumbersTheEntitiesRead) {
    EntListClass drawing;
    EntListClass* saved = thelist;
    thelist = &drawing;
    StyleMgr m(std::string{});
    m.AddStyle("Mine", RGB8(0, 0, 0), -0.03f, 0, 1.0f);
    StyleMgr* savedMgr = StyleManager;
    // STYLEMGR_Read and the pens work through this global pointer. It must go back to the saved
    // manager before m leaves scope.
    StyleManager = &m;
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        ScratchStream s;
        const long h = s.Handle();
        const long at = FILEIO_GetDataPos(h, char(mode));
        FILEIO_write_short(h, char(mode), 1);
        FILEIO_write_long(h, char(mode), 3);
        classStyle other;
        other.SetName("Theirs");
        other.lineStyle = 200; // a font the table cannot hold
        other.Write(h, char(mode), 1);
        // The nameless style is among the three records but takes no number: Theirs is the
        // writer's 10, Mine is 11, and 12 names nothing.
        classStyle empty;
        empty.SetName("");
        empty.Write(h, char(mode), 1);
        classStyle mine;
        mine.SetName("Mine");
        mine.width = -0.03f;
        mine.color = RGB8(9, 9, 9); // the colour does not count
        mine.Write(h, char(mode), 1);
        FILEIO_SetDataSize(h, char(mode), at);

        const long before = m.Qty();
        struct Ent {
            unsigned char style;
            int want;
        };
        // With ten styles beforehand, Theirs is new and becomes 11, while the writer's 11 meets
        // the equal style Mine at 10. Built-in 3 and the unset 0 stay as they are.
        const Ent ents[] = {{3, 3}, {10, int(before) + 1}, {11, 10}, {12, 0}, {0, 0}};
        // The pens as the drawing's entities were read: numbers of the writer's list.
        StyleMgr writer;
        for (int i = 0; i < 20; ++i)
            writer.Add(classStyle{RGB8(), 0, -0.07f, 1.0f});
        StyleManager = &writer;
        std::vector<LineClass*> lines;
        for (const Ent& e : ents) {
            auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
            l->m_flags.pen.SetPenStyle(l, e.style);
            drawing.Insert(l);
            lines.push_back(l);
        }
        // The reader's manager must be back before the read, which looks for equal styles in the
        // current manager and adds the new ones there.
        StyleManager = &m;
        s.Rewind();
        ASSERT_EQ(STYLEMGR_Read(h, char(mode), nullptr), 101);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i]->m_flags.pen.GetPenStyle(), ents[i].want);
        }
        EXPECT_EQ(lines[3]->m_flags.pen.GetWidth(), -0.07f) << "kept as read";
        EXPECT_EQ(lines[1]->m_flags.pen.GetLineStyle(), 0) << "an unknown font draws solid";
        drawing.FreeList(1);
        // Takes away what the read added, from the last user style backwards, so the second mode
        // starts from the same ten styles and the same expected numbers.
        while (m.Qty() > before)
            m.DeleteStyle(m.Qty_User());
    }
    StyleManager = savedMgr;
    thelist = saved;
}

} // namespace
