// Bills of materials: template parsing, the record in both forms and damaged, rows with
// quantity, sum and index, column widths and corners, the table and the tab-separated text.
#include "foundation/filestream/fileio.h"
#include "model/annotations/bom.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Follows a bill of materials from its template text to the drawn table and the exported file. A
// parsed template is attached as a row to lines, the rows are gathered by template name, and
// quantity, sum and index are then worked out over the gathered set. The row tests run on a list
// of their own, which the fixture makes current in the global thelist and takes away again
// afterwards. Parse hands its caller the ownership of the template, and gives null when the text
// holds no field.
std::unique_ptr<AttributeClass> Parse(const std::string& text) {
    return std::unique_ptr<AttributeClass>(BOM_ParseTemplate(text));
}

TEST(BomTemplate, FieldLinesAreTwoCommaWordsWithKeywordsMatchedWithoutTrimming) {
    struct Case {
        const char* line;
        const char* label;
        short kind;
    };
    // The word " string" with its leading space matches no keyword and gives kAttNone, but the
    // field itself is kept. The empty word between two commas is passed over, so that line still
    // has two words. QTY and Weight show that case does not matter.
    const std::vector<Case> cases = {
        {"Part No,string", "Part No", kAttString},  {"Part No, string", "Part No", kAttNone},
        {"Part No,,string", "Part No", kAttString}, {"Count,QTY", "Count", kAttQty},
        {"Mass,Weight", "Mass", kAttWeight},        {"Colour,paint", "Colour", kAttNone},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        auto t = Parse(std::string("Parts\n") + c.line + "\n");
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->TemplateName(), "Parts");
        ASSERT_EQ(t->Count(), 1);
        EXPECT_STREQ(t->Label(0), c.label);
        EXPECT_EQ(t->Kind(0), c.kind);
    }
    // Lines of one or three words are no fields; a file of none gives no template.
    EXPECT_EQ(Parse("Parts\nlonely\na,b,c\n"), nullptr);
    EXPECT_EQ(Parse(""), nullptr);
    // Carriage returns end lines too, and a name is cut at 59 characters.
    auto t = Parse(std::string(70, 'N') + "\r\nA,float\r\nB,integer\r");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::strlen(t->TemplateName()), 59u);
    EXPECT_EQ(t->Count(), 2);
}

TEST(BomTemplate, TwelveFieldLinesKeepTheFirstNineAndLongWordsAreCut) {
    std::string text = "Big\n";
    for (int i = 0; i < 12; ++i)
        text += "F" + std::to_string(i) + ",float\n";
    auto t = Parse(text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Count(), 9);
    EXPECT_STREQ(t->Label(8), "F8");
    // A record that holds nine fields refuses a tenth with 0, so the limit holds for Add as well
    // as for parsing.
    EXPECT_EQ(t->Add("more", kAttFloat), 0);
    auto cut = Parse("Cut\n" + std::string(300, 'x') + ",float\n");
    ASSERT_NE(cut, nullptr);
    EXPECT_LE(std::strlen(cut->Label(0)), 79u);
}

TEST(BomRecord, FieldsRoundTripInBothFormsAndDamagedRecordsLeaveTheRecordAsItWas) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        auto t = Parse("Parts\nPart No,string\nLength,perimeter\nQty,qty\n");
        t->SetText(0, "bolt 6");
        t->SetValue(1, 2.5);
        ScratchStream s;
        ASSERT_EQ(t->WriteOther(s.Handle(), mode, 10), ENT_READ_KEEP);
        // The 777 behind the record must be the next value read; a reader that takes one byte too
        // many or too few loses it.
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        AttributeClass b;
        ASSERT_EQ(b.ReadOther(s.Handle(), mode), ENT_READ_KEEP);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
        EXPECT_TRUE(b.CompareSame(t.get()));
        EXPECT_STREQ(b.Text(0), "bolt 6");
        EXPECT_EQ(b.Value(1), 2.5);
    }
    // Hand-made records: a text longer than the record holds, a count beyond any record, and
    // a version this program does not write.
    struct Case {
        const char* name;
        short version;
        short labelLength;
        int32_t count;
        short result;
    };
    // Only the first case is sound, and each of the others spoils a single value of it. A count of
    // 1 << 28 must be refused on sight, since the stream holds the data of one field.
    const std::vector<Case> cases = {
        {"sound", 1, 2, 1, ENT_READ_KEEP},
        {"label beyond 256", 1, 2000, 1, ENT_READ_DROP},
        {"negative count", 1, 2, -5, ENT_READ_DROP},
        {"huge count", 1, 2, 1 << 28, ENT_READ_DROP},
        {"version 2", 2, 2, 1, ENT_READ_DROP},
    };
    for (char mode : {char(1), char(2)}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(mode));
            ScratchStream s;
            const long h = s.Handle();
            // The size of the record belongs at this position and is filled in by
            // FILEIO_SetDataSize once the body is written. It lets a dropped record be passed over
            // whole, so that 777 is still read next.
            const long at = FILEIO_GetDataPos(h, mode);
            FILEIO_write_short(h, mode, c.version);
            FILEIO_write_short(h, mode, 2);
            FILEIO_write_string(h, mode, "T", 2);
            FILEIO_write_long(h, mode, 10);
            FILEIO_write_long(h, mode, c.count);
            // Only the declared length changes between cases; the label itself stays "A" with its
            // terminator, which is 2 characters.
            FILEIO_write_short(h, mode, c.labelLength);
            FILEIO_write_string(h, mode, "A", 2);
            FILEIO_write_short(h, mode, kAttFloat);
            FILEIO_write_double(h, mode, 4.0);
            FILEIO_write_short(h, mode, 1);
            FILEIO_write_string(h, mode, "", 1);
            FILEIO_SetDataSize(h, mode, at);
            FILEIO_write_short(h, mode, 777);
            s.Rewind();
            AttributeClass b;
            EXPECT_EQ(b.ReadOther(h, mode), c.result);
            EXPECT_EQ(FILEIO_read_short(h, mode), 777) << "the stream reads on";
            // A dropped record leaves the reader's object with no fields, not with those read
            // before the fault was met.
            EXPECT_EQ(b.Count(), c.result == ENT_READ_KEEP ? 1 : 0);
        }
    }
}

TEST(BomRecord, TextsAndValuesOfEachKind) {
    auto t = Parse("K\nA,integer\nB,string\nC,index\nD,sum\nE,area\nF,paint\n");
    ASSERT_NE(t, nullptr);
    // The value is cut and not rounded for an integer field: 7.9 shows as "7".
    t->SetValue(0, 7.9);
    t->SetText(1, "steel");
    char b[64];
    ASSERT_EQ(t->GetString(4, 0, b, sizeof b), 1);
    EXPECT_STREQ(b, "7");
    ASSERT_EQ(t->GetString(4, 1, b, sizeof b), 1);
    EXPECT_STREQ(b, "steel");
    ASSERT_EQ(t->GetString(4, 2, b, sizeof b), 1);
    EXPECT_STREQ(b, "4") << "the index shows the row it is asked for";
    EXPECT_EQ(t->GetString(4, 5, b, sizeof b), 0) << "kind 0 shows nothing";
    // Field 9 does not exist in this template of six, and the next call has no buffer; both answer
    // 0.
    EXPECT_EQ(t->GetString(4, 9, b, sizeof b), 0);
    EXPECT_EQ(t->GetString(4, 0, nullptr, 5), 0);
    EXPECT_EQ(t->GetIndexValue(1, 1), 0) << "a string has no value";
    EXPECT_EQ(t->GetIndexValue(-1, 0), 0);
}

// Each test gets a new fixture and with it an empty list. SetUp must have run before Line is
// called, because Line inserts into whatever thelist points at.
class BomRows : public ::testing::Test {
protected:
    void SetUp() override {
        saved = thelist;
        thelist = &list;
    }
    void TearDown() override { thelist = saved; }
    LineClass* Line(Pt3D a, Pt3D b, const char* name = nullptr) {
        auto* l = new LineClass(a, b);
        if (name) l->SetName(name);
        thelist->Insert(l);
        l->Regen();
        return l;
    }
    // The order of the calls matters. Values that come from the entity, such as name and
    // perimeter, are brought up to date before the rows are gathered, since equal rows are found
    // by their contents. Sums need the quantities, so they follow the gathering, and the index
    // numbers the finished rows.
    kvoList Rows(AttributeClass const* t, bool index = true) {
        kvoList entities, rows;
        BOM_MakeEntityList(t->TemplateName(), entities, 0);
        for (long i = 0; i < entities.Qty(); ++i)
            BOM_UpdateEntityDrivenTypes(static_cast<EntData*>(entities.Data(i)));
        BOM_MakeAttributeList(entities, t->TemplateName(), rows);
        BOM_UpdateSumField(rows);
        if (index) BOM_UpdateIndexField(rows);
        return rows;
    }
    // The list stores untyped pointers and the cast is unchecked, so i must be below Qty(); the
    // tests assert the count before they read a row.
    static AttributeClass* Row(kvoList& rows, long i) {
        return static_cast<AttributeClass*>(rows.Data(i));
    }
    EntListClass list;
    EntListClass* saved = nullptr;
};

TEST_F(BomRows, ThreeEqualRowsShareOneIndexAndWithoutQuantityAllAreListed) {
    auto t = Parse("P\nName,name\nLength,perimeter\nQty,qty\nItem,index\n");
    for (int i = 0; i < 3; ++i)
        BOM_AttachRow(t.get(), Line(Pt3D(0, i, 0), Pt3D(2, i, 0), "rod"));
    BOM_AttachRow(t.get(), Line(Pt3D(0, 9, 0), Pt3D(5, 9, 0), "bar"));
    kvoList rows = Rows(t.get());
    ASSERT_EQ(rows.Qty(), 4);
    EXPECT_DOUBLE_EQ(Row(rows, 0)->Value(1), 2.0) << "the perimeter of a line is its length";
    EXPECT_EQ(Row(rows, 0)->Value(2), 3);
    EXPECT_FALSE(Row(rows, 0)->Duplicate());
    // Equal rows stay in the list and are only flagged, so Qty() is 4 although there are two
    // distinct rows. The first of the equals is unflagged, and the bar takes index 2, not 4.
    EXPECT_TRUE(Row(rows, 1)->Duplicate());
    EXPECT_TRUE(Row(rows, 2)->Duplicate());
    for (long i = 0; i < 3; ++i)
        EXPECT_EQ(Row(rows, i)->Value(3), 1);
    EXPECT_EQ(Row(rows, 3)->Value(2), 1);
    EXPECT_EQ(Row(rows, 3)->Value(3), 2);

    auto plain = Parse("Q\nName,name\nItem,index\n");
    // The same rods now carry a row of P and a row of Q, so gathering has to tell them apart by
    // template name. Without a quantity field nothing is merged and the three rods are numbered 1,
    // 2 and 3.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data()->m_flags.type == ENT_LINE && el->Data()->StoredName() &&
            std::strcmp(el->Data()->StoredName(), "rod") == 0)
            BOM_AttachRow(plain.get(), el->Data());
    kvoList three = Rows(plain.get());
    ASSERT_EQ(three.Qty(), 3);
    for (long i = 0; i < 3; ++i) {
        EXPECT_FALSE(Row(three, i)->Duplicate());
        EXPECT_EQ(Row(three, i)->Value(1), i + 1);
    }
}

TEST_F(BomRows, ASumIsQuantityTimesTheFieldBeforeAndASumFirstStaysZero) {
    // Qty stands after both sums, so a sum cannot be worked out by walking the fields from left to
    // right. Four equal lines with weight 2.5 give 4 * 2.5 = 10 in field 2, while field 0 has no
    // field before it to multiply.
    auto t = Parse("S\nTotal,sum\nWeight,float\nSum,sum\nQty,qty\n");
    for (int i = 0; i < 4; ++i) {
        AttributeClass* r = BOM_AttachRow(t.get(), Line(Pt3D(0, i, 0), Pt3D(1, i, 0)));
        r->SetValue(1, 2.5);
    }
    kvoList rows = Rows(t.get());
    ASSERT_EQ(rows.Qty(), 4);
    EXPECT_EQ(Row(rows, 0)->Value(3), 4);
    EXPECT_DOUBLE_EQ(Row(rows, 0)->Value(2), 10.0);
    EXPECT_EQ(Row(rows, 0)->Value(0), 0);
}

TEST_F(BomRows, CopiesCarryTheRowsAndAnEntityWithTwoRowsGivesTwo) {
    auto t = Parse("C\nName,string\n");
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    BOM_AttachRow(t.get(), a)->SetText(0, "pin");
    // One entity may hold several rows of the same template, even equal ones. With no quantity
    // field they are not merged, so two on the source and two on the copy make the 4 rows below.
    BOM_AttachRow(t.get(), a)->SetText(0, "pin");
    LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    BOM_CopyAttributes(a, b, 1);
    ASSERT_EQ(BOM_Records(b).size(), 2u);
    EXPECT_STREQ(BOM_Records(b)[0]->Text(0), "pin");
    // The copy must own records of its own, or a later change to one line's row would show on the
    // other.
    EXPECT_NE(BOM_Records(b)[0], BOM_Records(a)[0]);
    kvoList rows = Rows(t.get());
    EXPECT_EQ(rows.Qty(), 4);
}

TEST(BomLayout, WidthsRoundUpToFiveCharactersAndCornersPlaceTheTable) {
    auto t = Parse("W\nAbcdefg,string\nB,string\n");
    t->SetText(1, "0123456789");
    kvoList rows;
    rows.Add(t.get());
    // The longer of label and text decides. "Abcdefg" has 7 characters and goes up to 10; the text
    // "0123456789" beats its label "B", and its 10 characters go up to 15, so an exact multiple of
    // five still moves to the next. A character is 0.7 of the text height.
    const std::vector<double> w = AutoCalculateColumnWidth(rows, 1.0);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_DOUBLE_EQ(w[0], 10 * 0.7) << "7 characters";
    EXPECT_DOUBLE_EQ(w[1], 15 * 0.7) << "10 characters";
    const Pt3D P(10, 20, 0);
    struct Case {
        short corner;
        Pt3D low;
    };
    // Two data rows of height 1: the table is 3 high and 5 wide.
    for (Case c : {Case{1, Pt3D(10, 17, 0)}, Case{2, Pt3D(5, 17, 0)}, Case{3, Pt3D(5, 20, 0)},
                   Case{4, Pt3D(10, 20, 0)}}) {
        const Pt3D low = GetLowerLeftPos(c.corner, P, 2, 1.0, 5.0);
        EXPECT_EQ(low.x, c.low.x) << c.corner;
        EXPECT_EQ(low.y, c.low.y) << c.corner;
    }
}

TEST_F(BomRows, TheTableHasOneRowPerDistinctPartAndRebuildsWhenALineMoves) {
    auto t = Parse("Parts\nName,name\nQty,qty\n");
    std::vector<LineClass*> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(Line(Pt3D(0, i, 0), Pt3D(2, i, 0), "rod"));
        BOM_AttachRow(t.get(), lines.back());
    }
    std::vector<EntData*> made;
    BomTableSettings s;
    s.height = 0.5;
    AttributeClass* table = BOM_CreateBOM(t.get(), Pt3D(0, 10, 0), s, made);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_flags.subtype, kAttTable);
    EXPECT_EQ(table->Setting(5), 1) << "one data row";
    EXPECT_EQ(table->Setting(4), 1) << "corner mode";
    EXPECT_EQ(table->Setting(3), 0.5) << "text height";
    EXPECT_EQ(table->Setting(1), 1) << "row order";
    EXPECT_EQ(table->TemplateCount(), 2);
    // 3 vertical and 3 horizontal lines, 2 header and 2 row texts.
    long lineCount = 0, textCount = 0;
    std::vector<std::string> texts;
    float underHeader = 0;
    for (EntData* e : made) {
        if (e->m_flags.type == ENT_LINE) {
            ++lineCount;
            auto* l = static_cast<LineClass*>(e);
            // A row is twice as high as its text: 0.5 gives 1.0, so the line under the header lies
            // at y = 10 - 1 = 9. The first condition keeps vertical lines out.
            if (l->m_pts[0].y == l->m_pts[1].y && std::fabs(l->m_pts[0].y - (10 - 1.0)) < 1e-9)
                underHeader = e->m_flags.pen.GetWidth();
        }
        if (e->m_flags.type == ENT_TEXT) {
            ++textCount;
            texts.push_back(static_cast<TextClass*>(e)->m_text);
        }
        // BOM_CreateBOM hands its entities back in made, and putting them into the list is left to
        // the caller.
        thelist->Insert(e);
    }
    EXPECT_EQ(lineCount, 6);
    EXPECT_EQ(textCount, 4);
    EXPECT_EQ(underHeader, 3.0f) << "the line under the header";
    EXPECT_EQ(texts, (std::vector<std::string>{"Name", "Qty", "rod", "3"}));
    // A fourth rod of another name and a regeneration: two rows, the old entities pending.
    lines[2]->SetName("tube");
    table->Regen();
    long live = 0;
    kvoList children;
    LINK_GetLinks(children, table, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE);
    // Replaced parts are marked and not destroyed at once, so the marked ones have to be left out
    // of the count.
    for (long i = 0; i < children.Qty(); ++i)
        if (!static_cast<EntData*>(children.Data(i))->m_flags.deleted) ++live;
    EXPECT_EQ(live, 3 + 4 + 2 + 4) << "two data rows: 3 vertical and 4 horizontal lines, 6 texts";
    for (EntData* e : made)
        EXPECT_EQ(e->m_flags.deleted, 2);
}

TEST_F(BomRows, TheExportHasATabEndedCellPerLabelAndReplacesItsFileWhole) {
    auto t = Parse("Parts\nName,name\nLength,perimeter\nColour,paint\nQty,qty\nItem,index\n");
    for (int i = 0; i < 3; ++i)
        BOM_AttachRow(t.get(), Line(Pt3D(0, i, 0), Pt3D(2, i, 0), "rod"));
    // A tab inside a name would start a new cell, so the export turns it into a space.
    BOM_AttachRow(t.get(), Line(Pt3D(0, 5, 0), Pt3D(1, 5, 0), "pin\tx"));
    const std::string text = BOM_ExportText(t.get());
    // Colour is of no known kind, yet its empty cell keeps its tab and the later columns stay in
    // line. Quantities are written with six decimals and the index as a whole number.
    EXPECT_EQ(text, "Name\tLength\tColour\tQty\tItem\t\n"
                    "rod\t2.000000\t\t3.000000\t1\t\n"
                    "pin x\t1.000000\t\t1.000000\t2\t\n");
    const std::string dir = testing::TempDir() + "bomexport/";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(BOM_ExportBOM(t.get(), dir + "parts.txt"), 1);
    std::ifstream in(dir + "parts.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    // The three answers are 1 for a written file, -1 when the file cannot be made because its
    // folder does not exist, and 0 when no entity has a row of the template, in which case no file
    // appears.
    EXPECT_EQ(BOM_ExportBOM(t.get(), dir + "missing/folder/parts.txt"), -1);
    auto none = Parse("Nobody\nA,string\n");
    EXPECT_EQ(BOM_ExportBOM(none.get(), dir + "none.txt"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "none.txt"));
    std::filesystem::remove_all(dir);
}

} // namespace
