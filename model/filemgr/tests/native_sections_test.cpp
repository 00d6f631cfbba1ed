// The drawing-wide sections: each reads exactly what it writes, in both
// forms, and the older records of their owners' formats are passed over.
#include "native_fixture.h"

#include "model/annotations/penstyles.h"
#include "model/entities/entheader.h"
#include "model/entities/testing/workplane.h"
#include "model/filemgr/native_sections.h"
#include "model/views/viewlist.h"

#include <functional>

namespace {

using NativeSections = NativeTest;

// Wraps a temporary file, which the C library removes on close, as the numeric handle the section
// functions take. asc_Start is a global that outlives the file, so it is set to 0 on construction,
// on destruction and on each rewind; a state left by one section would otherwise reach the next
// test.
class Scratch {
public:
    Scratch() : f_(std::tmpfile()) { asc_Start = 0; }
    ~Scratch() {
        std::fclose(f_);
        asc_Start = 0;
    }
    long Handle() const { return FILEIO_Handle(f_); }
    // Measures by seeking to the end, then returns to the earlier position, so that a call between
    // two reads or writes does not disturb them. The flush comes first so that buffered output is
    // counted.
    long Size() {
        std::fflush(f_);
        const long here = std::ftell(f_);
        std::fseek(f_, 0, SEEK_END);
        const long end = std::ftell(f_);
        std::fseek(f_, here, SEEK_SET);
        return end;
    }
    long Position() const { return std::ftell(f_); }
    std::FILE* File() const { return f_; }
    // Gives the whole content from the first byte, wherever the file stands, and restores the
    // position afterwards. The flush is also what C requires between writing to an update stream
    // and reading from it.
    std::string Bytes() {
        std::fflush(f_);
        const long here = std::ftell(f_);
        std::rewind(f_);
        std::string out;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f_)) > 0)
            out.append(chunk, got);
        std::fseek(f_, here, SEEK_SET);
        return out;
    }
    // Switches from writing to reading. rewind also clears the end-of-file and error marks, so a
    // reader starts with a fresh stream.
    void Rewind() {
        std::fflush(f_);
        std::rewind(f_);
        asc_Start = 0;
    }

private:
    std::FILE* f_;
};

// One writer with its matching reader. The lambda in read compares the section's own result code,
// so that true means success whichever code the section uses: 1 for links, 101 for pen styles, 0
// for relations, where the result is the number of pairs read.
struct SectionCase {
    const char* name;
    std::function<void(long, char)> write;
    std::function<bool(long, char)> read;
};

// A section has no general end mark that this test could look for, so a known short is written
// right behind it. A reader that takes one byte too few or too many makes that short come out as
// another number.
TEST_F(NativeSections, EachSectionReadsExactlyWhatItWrites) {
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const SectionCase cases[] = {
        {"links", [](long s, char m) { LINK_WriteLinks(1, s, m, 10); },
         [](long s, char m) { return LINK_ReadLinks(s, m, nullptr, 5, 9.07) == 1; }},
        {"views", [](long s, char m) { VIEW_WriteViews(s, m); },
         [](long s, char m) { return VIEW_ReadViews(s, m, 1) == 1; }},
        {"layers", [](long s, char m) { layerlist->WriteLayers(s, m, 10); },
         [](long s, char m) { return layerlist->ReadLayers(s, m, nullptr, 5, nullptr, 1) == 1; }},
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
            // Each case gets its own file, so a section that falls out of step cannot spoil the
            // cases after it.
            Scratch scratch;
            c.write(scratch.Handle(), mode);
            FILEIO_write_short(scratch.Handle(), mode, 12345); // what follows the section
            scratch.Rewind();
            EXPECT_TRUE(c.read(scratch.Handle(), mode)) << c.name << ", mode " << int(mode);
            // A reader must leave asc_Start as it found it, at 0, before the marker is read.
            EXPECT_EQ(asc_Start, 0) << c.name;
            EXPECT_EQ(FILEIO_read_short(scratch.Handle(), mode), 12345)
                << c.name << " stays in step, mode " << int(mode);
        }
    }
}

// Traced with a table of N fonts: TestDash gets number N and is written, then the table is cut
// back to N and Other takes number N. Reading appends TestDash as N + 1, so the table has N + 2
// entries and the line's font must change from N to N + 1.
TEST_F(NativeSections, LineFontsTheDocumentLacksAreAddedAndRenumbered) {
    const double dashes[] = {0.5, -0.25};
    ASSERT_EQ(LFM_AddFont("TestDash", "dash and gap", 2, dashes), 1);
    // Fonts are numbered from 0, so the font just added has the table size less one.
    const long number = LFM_GetTableSize() - 1;
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0))
        ->m_flags.pen.SetLineStyle(static_cast<unsigned char>(number));
    Scratch scratch;
    LFM_Write(scratch.Handle(), 2);
    // Another document's table: the font is gone, and one more stands before it.
    LFM_Table().resize(size_t(number));
    const double other[] = {1.0, -1.0};
    LFM_AddFont("Other", "", 2, other);
    // The new document's line carries the number used in the file, as an entity read from that
    // file would. LFM_Read has to find it among the entities and renumber it.
    NewDocument();
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(2, 0, 0))
        ->m_flags.pen.SetLineStyle(static_cast<unsigned char>(number));
    scratch.Rewind();
    ASSERT_EQ(LFM_Read(scratch.Handle(), 2, nullptr), 1);
    ASSERT_EQ(LFM_GetTableSize(), number + 2);
    EXPECT_STREQ(LFM_Table().back().name, "TestDash");
    EXPECT_EQ(LFM_Table().back().count, 2);
    EXPECT_EQ(Entities()[0]->m_flags.pen.GetLineStyle(), number + 1);
    // The font table is shared by all tests and is not part of the document. Cutting it to the old
    // size drops both Other and TestDash.
    LFM_Table().resize(size_t(number));
}

// A plane off the world axes (tilted, so that the top view does not see it edge-on), shown,
// with a matrix that is not identity: every field of the record differs from the defaults.
const Pt3D kTilted(0, -0.6, 0.8);
// Sets the frame first and then edits a copy of the plane's data, so that the copy already holds
// the frame when CopyData puts it back. kTilted is a unit vector (0.36 + 0.64 = 1) at right angles
// to the X axis given here, as a plane's frame needs.
void TiltPlane(CPClass& plane) {
    CP_TestFrame(plane, Pt3D(1, 2, 3), Pt3D(1, 0, 0), kTilted);
    CPClass::Block block = plane.SaveData();
    block.data.matrix2 = Matrix4(Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    block.display = 1;
    plane.CopyData(block);
    plane.m_flags.SetSubType(CP_KIND_NAMED);
    plane.m_flags.entityId = 77;
}

// Reading works in two steps: CP_Read parks the plane in pStartingCP, and CP_DoAfterReadFile makes
// it current and clears the pointer. The test writes, reads and applies the plane, then writes
// again; equal bytes show that no field was lost on the way.
TEST_F(NativeSections, ThePlaneRecordRoundTripsByteForByte) {
    TiltPlane(plane_);
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        Scratch first;
        CP_Write(first.Handle(), mode);
        const long size = first.Size();
        first.Rewind();
        ASSERT_EQ(CP_Read(first.Handle(), mode), 1);
        EXPECT_EQ(first.Position(), size) << "the whole record is read";
        ASSERT_NE(pStartingCP, nullptr);
        EXPECT_EQ(plane_.CurLoc().x, 1) << "not current before the read ends";

        CPClass was(CP_KIND_WORLD);
        was.CopyData(&plane_);
        // Moves the current plane back to the world axes and hides it, so that the tilted frame
        // found below can come from the record alone.
        CP_TestFrame(plane_, Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        plane_.DisplayCP(0);
        CP_DoAfterReadFile();
        EXPECT_EQ(pStartingCP, nullptr);
        EXPECT_TRUE(plane_.CurLoc() == Pt3D(1, 2, 3));
        EXPECT_TRUE(plane_.CurNormal() == kTilted);
        EXPECT_EQ(plane_.Kind(), CP_KIND_NAMED);
        EXPECT_EQ(plane_.m_flags.entityId, 77);
        // The record was written with the display flag on while the plane is now hidden; applying
        // the record must leave it hidden.
        EXPECT_EQ(plane_.DisplayCP(), 0) << "the display flag stays the document's";

        // Turned on again because the first record was written with the plane shown; otherwise the
        // two files would differ in that flag. It also leaves the plane ready for the second mode.
        plane_.DisplayCP(1);
        Scratch second;
        CP_Write(second.Handle(), mode);
        EXPECT_EQ(first.Bytes(), second.Bytes());
    }
}

// Covers a wrong record type and a record that ends too early. In both cases the result is 0 and
// pStartingCP stays null, so there is no half-read plane for CP_DoAfterReadFile to apply.
TEST_F(NativeSections, ADamagedPlaneRecordFailsTheReadCleanly) {
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        Scratch scratch;
        FILEIO_write_short(scratch.Handle(), mode, ENT_LINE);
        scratch.Rewind();
        EXPECT_EQ(CP_Read(scratch.Handle(), mode), 0) << "not a plane record";
        EXPECT_EQ(pStartingCP, nullptr);

        Scratch cut;
        CP_Write(cut.Handle(), mode);
        const std::string whole = cut.Bytes();
        Scratch shorter;
        // Leaves out the last 40 bytes. The record must be longer than that, since the subtraction
        // is unsigned and would wrap round.
        std::fwrite(whole.data(), 1, whole.size() - 40, shorter.File());
        shorter.Rewind();
        EXPECT_EQ(CP_Read(shorter.Handle(), mode), 0) << "a record cut short";
        EXPECT_EQ(pStartingCP, nullptr);
    }
    // Mode 4 is answered with 100 and needs no file, hence the handle 0.
    EXPECT_EQ(CP_Read(0, 4), 100);
}

// The type and the header are read as usual; the size field in front of the version then lets the
// reader skip data it does not know. The plane is still delivered, with its header values and the
// frame it was constructed with.
TEST_F(NativeSections, APlaneRecordOfAnotherVersionIsSteppedOver) {
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        // A version-2 record with more data than version 1 has, then a marker.
        Scratch scratch;
        const long s = scratch.Handle();
        FILEIO_write_short(s, mode, ENT_CPLANE);
        CPClass header(CP_KIND_NAMED);
        ENTU_WriteBinaryHeader(s, mode, &header, 10);
        // Remembers where the size field stands. FILEIO_SetDataSize fills it in below, once the
        // version and the 40 doubles (320 bytes in binary form) have been written; the marker must
        // come after that, or it would count as part of the record.
        const long at = FILEIO_GetDataPos(s, mode);
        FILEIO_write_short(s, mode, 2);
        for (int i = 0; i < 40; ++i)
            FILEIO_write_double(s, mode, 9.5);
        FILEIO_SetDataSize(s, mode, at);
        FILEIO_write_short(s, mode, 4321);
        scratch.Rewind();
        ASSERT_EQ(CP_Read(s, mode), 1);
        ASSERT_NE(pStartingCP, nullptr);
        EXPECT_TRUE(pStartingCP->CurLoc() == Pt3D(0, 0, 0)) << "construction values kept";
        EXPECT_EQ(pStartingCP->Kind(), CP_KIND_NAMED) << "header values read";
        EXPECT_EQ(FILEIO_read_short(s, mode), 4321) << "the stream stays in step";
        // CP_DoAfterReadFile is not called here, so the parked plane has to be dropped by hand
        // before the next mode reads another one.
        CP_DiscardReadPlane();
    }
}

// Planes as entities of the drawing are checked together with the current work plane, which the
// file holds separately. The second round saves the document opened by the first, so the planes
// also pass from one form to the other.
TEST_F(NativeSections, PlanesOfEveryKindSurviveSaveAndOpen) {
    auto* world = Add<CPClass>(CP_KIND_WORLD);
    world->SetName("World");
    auto* dynamic = Add<CPClass>(CP_KIND_DYNAMIC);
    CP_TestFrame(*dynamic, Pt3D(0, 0, 4), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    auto* named = Add<CPClass>(CP_KIND_NAMED);
    named->SetName("Bench");
    TiltPlane(*named);
    named->m_flags.entityId = 500;
    // Makes the named plane current; its name kind, id 500 and origin (1, 2, 3) are what plane_
    // must show after opening.
    CP_SetWorkPlane(named, 0);
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        Save("planes.qm", mode);
        NewDocument();
        // Takes the current plane off the tilted frame, so that the checks on plane_ fail unless
        // Open restores it.
        CP_TestFrame(plane_, Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        ASSERT_EQ(Open("planes.qm", mode), 1);
        std::vector<CPClass*> planes;
        for (EntData* e : Entities())
            if (auto* p = dynamic_cast<CPClass*>(e)) planes.push_back(p);
        ASSERT_EQ(planes.size(), 3u);
        EXPECT_EQ(planes[0]->Kind(), CP_KIND_WORLD);
        EXPECT_EQ(planes[1]->Kind(), CP_KIND_DYNAMIC);
        EXPECT_TRUE(planes[1]->CurLoc() == Pt3D(0, 0, 4));
        EXPECT_EQ(planes[2]->Kind(), CP_KIND_NAMED);
        EXPECT_STREQ(planes[2]->StoredName(), "Bench");
        EXPECT_TRUE(planes[2]->CurNormal() == kTilted);
        // The lookup ignores case: "bench" finds the plane stored as "Bench".
        EXPECT_EQ(cp_FindAnyWorkPln("bench", 255, 0, 0), planes[2]);
        EXPECT_EQ(plane_.Kind(), CP_KIND_NAMED) << "the current plane is the named one";
        EXPECT_EQ(plane_.m_flags.entityId, 500);
        EXPECT_TRUE(plane_.CurLoc() == Pt3D(1, 2, 3));
    }
}

// Writes the sections field by field instead of through their writers, then reads them one after
// another from the same file. Each reader starts where the one before stopped, so an error in one
// shows up in those that follow and at the marker.
TEST_F(NativeSections, OlderRecordsOfTheOwnersFormatsArePassedOver) {
    for (char mode : {char(2), char(1)}) {
        Scratch scratch;
        const long s = scratch.Handle();
        // Pen styles of version 1 with two style records.
        long at = FILEIO_GetDataPos(s, mode);
        FILEIO_write_short(s, mode, 1);
        FILEIO_write_long(s, mode, 2);
        for (int i = 0; i < 2; ++i) {
            // Every style has its own size field inside that of the whole section, so the inner
            // one is closed in the loop and the outer one after it.
            const long style = FILEIO_GetDataPos(s, mode);
            FILEIO_write_short(s, mode, 1);
            // The array has the full 64 characters because that is the length passed to the write
            // call.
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
            FILEIO_write_short(s, mode, 3);
            // The lengths include the closing zero: "d1" takes 3 and "d2*2" takes 5.
            FILEIO_write_string(s, mode, "d1", 3);
            FILEIO_write_short(s, mode, 5);
            FILEIO_write_string(s, mode, "d2*2", 5);
            FILEIO_write_end(s, mode);
            FILEIO_SetDataSize(s, mode, at);
        }
        // Relations: two pairs.
        FILEIO_write_short(s, mode, 1);
        // The count is in pairs, not names: 2 stands before the four names a, b and b, c, and
        // DLG_EQU_ReadVarRelations returns 2 below.
        FILEIO_write_short(s, mode, 2);
        for (const char* name : {"a", "b", "b", "c"})
            FILEIO_write_nstring(s, mode, name);
        // Views: a named view and the current view.
        {
            // VIEW_WriteViews takes its data from the globals viewlist and curDrawView, so both
            // are switched to local objects for the call. They must be put back before this block
            // ends, because views is destroyed there.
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

        scratch.Rewind();
        EXPECT_EQ(STYLEMGR_Read(s, mode, nullptr), 101) << int(mode);
        EXPECT_EQ(DCM_ReadEquations(s, mode, nullptr), 101) << int(mode);
        EXPECT_EQ(DLG_EQU_ReadVarRelations(s, mode), 2) << int(mode);
        EXPECT_EQ(VIEW_ReadViews(s, mode, 1), 1) << int(mode);
        EXPECT_EQ(FILEIO_read_short(s, mode), 12345) << int(mode);
    }
}

// Each file announces more than it holds and then ends. The readers must report failure in their
// own way: 0 for views, fonts and layers, 102 for equations and -1 for relations. The large counts
// stay below 32767, so they are positive shorts and not refused for their sign.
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
                 FILEIO_write_short(s, m, 1);
                 FILEIO_write_short(s, m, 30000);
             },
             [](long s, char m) { return DLG_EQU_ReadVarRelations(s, m) == -1; }},
            {"old layer table", [](long s, char m) { FILEIO_write_char(s, m, 0); },
             [](long s, char m) {
                 return layerlist->ReadLayers(s, m, nullptr, 1, nullptr, 1) == 0;
             }},
            {"layer tree",
             [](long s, char m) {
                 // Opens a layer block that promises two entries, then stops without entries or an
                 // end mark.
                 FILEIO_write_char(s, m, char(255));
                 FILEIO_write_start(s, m, "LayerClass");
                 FILEIO_write_short(s, m, 2);
             },
             [](long s, char m) {
                 return layerlist->ReadLayers(s, m, nullptr, 5, nullptr, 1) == 0;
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

// The old format is written in steps: WriteLayers without a file prepares the table and renumbers
// the entities, and LAYER_DiscardOldTable gives them their own layer ids back. Skipping the
// discard would leave the line on row number 3 instead of its layer.
TEST_F(NativeSections, TheOldLayerTableNumbersEntitiesOnlyWhileItIsWritten) {
    const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
    auto* line = Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line->ChangeLayer(walls, nullptr);
    ASSERT_EQ(layerlist->WriteLayers(0, 0, 5), 1);
    // Rows count from 0, so the fourth row has number 3.
    EXPECT_EQ(line->m_flags.layerId, 3) << "the fourth user layer's row";
    LAYER_DiscardOldTable();
    EXPECT_EQ(line->m_flags.layerId, walls);
    Scratch scratch;
    // The table is gone after the discard, so writing this format to a real file without preparing
    // it again returns 0.
    EXPECT_EQ(layerlist->WriteLayers(scratch.Handle(), 2, 5), 0) << "no table prepared";
}

} // namespace
