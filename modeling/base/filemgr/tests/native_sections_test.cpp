// The least forms of the drawing-wide sections: each reads exactly what it writes, in both
// forms, and the older records of their owners' formats are passed over.
#include "native_fixture.h"

#include "modeling/base/filemgr/native_sections_least.h"
#include "modeling/cad_entities/core/entheader.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/display/viewlist.h"

#include <functional>

namespace {

using NativeSections = NativeTest;

// A temporary file for one write-and-read pass, gone once it is closed. asc_Start is state outside
// the stream that outlives the object, so it goes back to 0 when a pass begins, rewinds and ends;
// a leftover value would carry over into the next file.
class Scratch {
public:
    Scratch() : f_(std::tmpfile()) { asc_Start = 0; }
    ~Scratch() {
        std::fclose(f_);
        asc_Start = 0;
    }
    long Handle() const { return FILEIO_Handle(f_); }
    long Size() {
        std::fflush(f_);
        const long here = std::ftell(f_);
        std::fseek(f_, 0, SEEK_END);
        const long end = std::ftell(f_);
        std::fseek(f_, here, SEEK_SET);
        return end;
    }
    long Position() const { return std::ftell(f_); }
    // Turns from writing to reading. On a stream opened for update, C demands a flush or a
    // reposition between the two, and the flush also brings buffered bytes into the file before
    // the first read.
    void Rewind() {
        std::fflush(f_);
        std::rewind(f_);
        asc_Start = 0;
    }

private:
    std::FILE* f_;
};

// One section's writer and reader, both taking the file handle and the mode. The read function
// turns the section's own result code into a bool, because the codes differ: 1 for most, 101 for
// page properties, pen styles and equations, and for relations the number of pairs, which is 0
// here.
struct SectionCase {
    const char* name;
    std::function<void(long, char)> write;
    std::function<bool(long, char)> read;
};

// Runs each writer, then its reader, over the same bytes, and checks both the result code and the
// place where the reader stops.
TEST_F(NativeSections, EachSectionReadsExactlyWhatItWrites) {
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const SectionCase cases[] = {
        {"links", [](long s, char m) { LINK_WriteLinks(1, s, m, 10); },
         [](long s, char m) { return LINK_ReadLinks(s, m, nullptr, 5, 9.07) == 1; }},
        {"views", [](long s, char m) { VIEW_WriteViews(s, m); },
         [](long s, char m) { return VIEW_ReadViews(s, m, 1) == 1; }},
        {"layers", [](long s, char m) { LAYER_WriteLayers(layerlist, s, m, 10); },
         [](long s, char m) {
             return LAYER_ReadLayers(layerlist, s, m, nullptr, 5, nullptr, 1) == 1;
         }},
        {"PDF options", [](long s, char m) { WINDOW_WritePdfOpts(s, m); },
         [](long s, char m) { return WINDOW_ReadPdfOpts(s, m) == 1; }},
        {"surface analysis", [](long s, char m) { WINDOW_WriteSurfAnalsOpts(s, m); },
         [](long s, char m) { return WINDOW_ReadSurfAnalsOpts(s, m) == 1; }},
        {"line fonts", [](long s, char m) { LFM_Write(s, m); },
         [](long s, char m) { return LFM_Read(s, m, nullptr) == 1; }},
        {"work plane", [](long s, char m) { CP_Write(s, m); },
         [](long s, char m) { return CP_Read(s, m) == 1; }},
        {"page properties", [](long s, char m) { DRAWSIZE_WriteFile(s, m, 10); },
         [](long s, char m) { return DRAWSIZE_ReadFile(s, m) == 101; }},
        {"pen styles", [](long s, char m) { STYLEMGR_Write(s, m, 10); },
         [](long s, char m) { return STYLEMGR_Read(s, m, nullptr) == 101; }},
        {"equations", [](long s, char m) { DCM_WriteEquations(s, m, 10); },
         [](long s, char m) { return DCM_ReadEquations(s, m, nullptr) == 101; }},
        {"relations", [](long s, char m) { DLG_EQU_WriteVarRelations(s, m); },
         [](long s, char m) { return DLG_EQU_ReadVarRelations(s, m) == 0; }},
    };
    for (char mode : {char(2), char(1)}) {
        for (SectionCase const& c : cases) {
            // A new file for each case keeps a section that reads too much or too little from
            // upsetting the cases after it.
            Scratch scratch;
            c.write(scratch.Handle(), mode);
            // A reader that stops early or runs on would take its next short from the wrong place,
            // so finding 12345 again proves the length consumed, which the result code alone does
            // not.
            FILEIO_write_short(scratch.Handle(), mode, 12345); // what follows the section
            scratch.Rewind();
            EXPECT_TRUE(c.read(scratch.Handle(), mode)) << c.name << ", mode " << int(mode);
            EXPECT_EQ(asc_Start, 0) << c.name;
            EXPECT_EQ(FILEIO_read_short(scratch.Handle(), mode), 12345)
                << c.name << " stays in step, mode " << int(mode);
        }
    }
}

// An entity names its line font by table index, so reading a file beside a different table must
// also correct the entities. If the table starts with 8 fonts, TestDash gets index 8. It is then
// dropped and Other takes 8, so the read appends TestDash at 9, the table size becomes 10 and the
// line's style goes from 8 to 9.
TEST_F(NativeSections, LineFontsTheDocumentLacksAreAddedAndRenumbered) {
    const double dashes[] = {0.5, -0.25};
    ASSERT_EQ(LFM_AddFont("TestDash", "dash and gap", 2, dashes), 1);
    // The new font was appended, so its number is the last index, which is also the table's length
    // before the test.
    const long number = LFM_GetTableSize() - 1;
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0))
        ->m_flags.pen.SetLineStyle(static_cast<unsigned char>(number));
    Scratch scratch;
    LFM_Write(scratch.Handle(), 2);
    // Another document's table: the font is gone, and one more stands before it.
    LFM_Table().resize(size_t(number));
    const double other[] = {1.0, -1.0};
    LFM_AddFont("Other", "", 2, other);
    NewDocument();
    // This line plays an entity that came with the file: it still carries the file's font number.
    // It has to exist before LFM_Read, since that call does the renumbering.
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(2, 0, 0))
        ->m_flags.pen.SetLineStyle(static_cast<unsigned char>(number));
    scratch.Rewind();
    ASSERT_EQ(LFM_Read(scratch.Handle(), 2, nullptr), 1);
    ASSERT_EQ(LFM_GetTableSize(), number + 2);
    EXPECT_STREQ(LFM_Table().back().name, "TestDash");
    EXPECT_EQ(LFM_Table().back().count, 2);
    EXPECT_EQ(Entities()[0]->m_flags.pen.GetLineStyle(), number + 1);
    // Cuts off both Other and TestDash, which brings the table back to its length before the test.
    LFM_Table().resize(size_t(number));
}

// CP_Read only sets the plane aside. CP_DoAfterReadFile then makes it current, unless
// CP_DiscardReadPlane has dropped it in between.
TEST_F(NativeSections, TheWorkPlaneReadBecomesCurrentOnlyAfterTheRead) {
    // Origin, X axis and normal all differ from the default plane, so the checks below cannot pass
    // on a plane that was never restored.
    plane_ = CPClass(Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    for (char mode : {char(2), char(1)}) {
        Scratch scratch;
        CP_Write(scratch.Handle(), mode);
        plane_ = CPClass();
        scratch.Rewind();
        ASSERT_EQ(CP_Read(scratch.Handle(), mode), 1);
        EXPECT_EQ(plane_.CurLoc().x, 0) << "not yet";
        CP_DoAfterReadFile();
        EXPECT_EQ(plane_.CurLoc().z, 3);
        EXPECT_NEAR(plane_.CurXAxis().y, 1, 1e-12);
        EXPECT_NEAR(plane_.CurNormal().x, 1, 1e-12);

        // The second half leaves the default plane current, and the next mode begins by writing
        // plane_, so the plane just restored is kept for it.
        const CPClass kept = plane_;
        scratch.Rewind();
        plane_ = CPClass();
        ASSERT_EQ(CP_Read(scratch.Handle(), mode), 1);
        // With the plane discarded, the call that follows has nothing to install, and z stays at
        // the default 0 instead of the file's 3.
        CP_DiscardReadPlane();
        CP_DoAfterReadFile();
        EXPECT_EQ(plane_.CurLoc().z, 0) << "a failed read drops the plane";
        plane_ = kept;
    }
}

// Builds pen styles, equations, relations and views by hand or by writer in one file, then reads
// them back in the same order. One reader that misjudges its section's length puts all the later
// ones out of step.
TEST_F(NativeSections, OlderRecordsOfTheOwnersFormatsArePassedOver) {
    for (char mode : {char(2), char(1)}) {
        Scratch scratch;
        const long s = scratch.Handle();
        // Pen styles of version 1 with two style records.
        long at = FILEIO_GetDataPos(s, mode);
        FILEIO_write_short(s, mode, 1);
        FILEIO_write_long(s, mode, 2);
        for (int i = 0; i < 2; ++i) {
            // Each style is a record within the pen style record. Its start position is held apart
            // from the outer one in at, and it is closed first, so the two nest properly.
            const long style = FILEIO_GetDataPos(s, mode);
            FILEIO_write_short(s, mode, 1);
            char name[64] = "Heavy";
            FILEIO_write_string(s, mode, name, 64);
            RGB8(1, 2, 3).Write(s, mode);
            FILEIO_write_float(s, mode, 0.5f);
            FILEIO_write_char(s, mode, 2);
            FILEIO_write_float(s, mode, 1.0f);
            FILEIO_write_char(s, mode, 1);
            FILEIO_write_char(s, mode, 1);
            FILEIO_write_float(s, mode, 0.2f);
            FILEIO_write_float(s, mode, 0.1f);
            FILEIO_SetDataSize(s, mode, style);
        }
        FILEIO_SetDataSize(s, mode, at);
        // Two equations.
        FILEIO_write_short(s, mode, 2);
        for (int i = 0; i < 2; ++i) {
            at = FILEIO_GetDataPos(s, mode);
            FILEIO_write_short(s, mode, 1);
            FILEIO_write_start(s, mode, "Equation");
            FILEIO_write_long(s, mode, 17);
            FILEIO_write_short(s, mode, 0);
            FILEIO_write_short(s, mode, 1);
            FILEIO_write_double(s, mode, 2.5);
            FILEIO_write_short(s, mode, 0);
            FILEIO_write_bool(s, mode, true);
            FILEIO_write_bool(s, mode, false);
            // The count before each string includes the terminating null: "d1" takes 3 and "d2*2"
            // takes 5.
            FILEIO_write_short(s, mode, 3);
            FILEIO_write_string(s, mode, "d1", 3);
            FILEIO_write_short(s, mode, 5);
            FILEIO_write_string(s, mode, "d2*2", 5);
            FILEIO_write_end(s, mode);
            FILEIO_SetDataSize(s, mode, at);
        }
        // Relations: two pairs.
        FILEIO_write_short(s, mode, 1);
        FILEIO_write_short(s, mode, 2);
        // The count written before is of pairs, not names: these four names make a-b and b-c, and
        // the reader returns 2.
        for (const char* name : {"a", "b", "b", "c"})
            FILEIO_write_nstring(s, mode, name);
        // Views: a named view and the current view.
        {
            // The writer works from the global list and current view, so both are swapped for the
            // test's own. They must be put back before this block ends, because views is destroyed
            // there and viewlist would be left pointing at it.
            ViewListClass views;
            ViewListClass* savedList = viewlist;
            ViewClass* savedView = curDrawView;
            viewlist = &views;
            ViewClass* plan = views.Add(std::make_unique<ViewClass>());
            plan->SetSubType(VIEW_ID_USER);
            plan->SetName("Plan");
            curDrawView = &view_;
            VIEW_WriteViews(s, mode);
            viewlist = savedList;
            curDrawView = savedView;
        }
        FILEIO_write_short(s, mode, 12345);

        // The reads below must follow the order of writing, as nothing but the position in the
        // file tells one section from the next.
        scratch.Rewind();
        EXPECT_EQ(STYLEMGR_Read(s, mode, nullptr), 101) << int(mode);
        EXPECT_EQ(DCM_ReadEquations(s, mode, nullptr), 101) << int(mode);
        EXPECT_EQ(DLG_EQU_ReadVarRelations(s, mode), 2) << int(mode);
        EXPECT_EQ(VIEW_ReadViews(s, mode, 1), 1) << int(mode);
        EXPECT_EQ(FILEIO_read_short(s, mode), 12345) << int(mode);
    }
}

// Each file breaks off right after a count or a record's opening, so the data promised is not
// there. Only the failure code is checked, not where the reader stopped, and it differs by
// section: 0 for views, fonts and layers, 102 for equations, -1 for relations.
TEST_F(NativeSections, CountsBeyondTheFileFailWithoutReadingOn) {
    for (char mode : {char(2), char(1)}) {
        struct Case {
            const char* name;
            std::function<void(long, char)> write;
            std::function<bool(long, char)> read;
        };
        const Case cases[] = {
            {"views", [](long s, char m) { FILEIO_write_short(s, m, 9000); },
             [](long s, char m) { return VIEW_ReadViews(s, m, 1) == 0; }},
            {"too many views", [](long s, char m) { FILEIO_write_short(s, m, 20000); },
             [](long s, char m) { return VIEW_ReadViews(s, m, 1) == 0; }},
            {"fonts", [](long s, char m) { FILEIO_write_short(s, m, 30000); },
             [](long s, char m) { return LFM_Read(s, m, nullptr) == 0; }},
            {"equations", [](long s, char m) { FILEIO_write_short(s, m, 30000); },
             [](long s, char m) { return DCM_ReadEquations(s, m, nullptr) == 102; }},
            {"relations",
             [](long s, char m) {
                 // The first short is the same leading 1 as in the relations of the test above;
                 // the second promises 30000 pairs, of which none follow.
                 FILEIO_write_short(s, m, 1);
                 FILEIO_write_short(s, m, 30000);
             },
             [](long s, char m) { return DLG_EQU_ReadVarRelations(s, m) == -1; }},
            {"old layer table", [](long s, char m) { FILEIO_write_char(s, m, 0); },
             [](long s, char m) {
                 return LAYER_ReadLayers(layerlist, s, m, nullptr, 1, nullptr, 1) == 0;
             }},
            {"layer tree",
             [](long s, char m) {
                 // The record is opened but never ended, so the reader meets the end of the file
                 // inside it.
                 FILEIO_write_char(s, m, char(255));
                 FILEIO_write_start(s, m, "LayerClass");
                 FILEIO_write_short(s, m, 2);
             },
             [](long s, char m) {
                 return LAYER_ReadLayers(layerlist, s, m, nullptr, 5, nullptr, 1) == 0;
             }},
        };
        for (Case const& c : cases) {
            Scratch scratch;
            c.write(scratch.Handle(), mode);
            scratch.Rewind();
            EXPECT_TRUE(c.read(scratch.Handle(), mode)) << c.name << ", mode " << int(mode);
        }
    }
}

// The older layer form needs three steps in order: prepare the table, write it, discard it. In
// between, entities hold table rows in layerId instead of their layer ids.
TEST_F(NativeSections, TheOldLayerTableNumbersEntitiesOnlyWhileItIsWritten) {
    const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
    auto* line = Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line->ChangeLayer(walls, nullptr);
    // With file handle 0 this call only prepares: it builds the table and puts row numbers into
    // the entities. Rows count from 0, so the fourth user layer is row 3.
    ASSERT_EQ(LAYER_WriteLayers(layerlist, 0, 0, 5), 1);
    EXPECT_EQ(line->m_flags.layerId, 3) << "the fourth user layer's row";
    // Gives the entities their own layer ids back; without it the line would stay on row 3 instead
    // of walls.
    LAYER_DiscardOldTable();
    EXPECT_EQ(line->m_flags.layerId, walls);
    Scratch scratch;
    // The table is gone after the discard, so a write in this form is refused. The first test
    // passes 10 instead of 5 and needs no preparation.
    EXPECT_EQ(LAYER_WriteLayers(layerlist, scratch.Handle(), 2, 5), 0) << "no table prepared";
}

} // namespace
