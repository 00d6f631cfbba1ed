// Damaged files through File > Import in the running application: each comes in as far as it
// can, never hangs, and says in one alert what it left out, by kind and count; the sound files
// they were damaged from come in whole and say nothing (a 3DM file's arc, which the import does
// not make, is told as what it is).

#include "app/tests/filter_dialog_app.h"

#include "interaction/dialogs/igesresultsdlg.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

class DamagedImportApp : public FilterDialogApp {
protected:
    void SetUp() override {
        FilterDialogApp::SetUp();
        DLG_IGESResultsResponderSlot() = [](kvoIGESResultsDlgC&) {};
    }
    void TearDown() override {
        DLG_IGESResultsResponderSlot() = nullptr;
        FilterDialogApp::TearDown();
    }
};

TEST_F(DamagedImportApp, EachImportSaysWhatItLeftOutByKindAndASoundFileSaysNothing) {
    script.waitForSteps = true;
    const std::string damaged = std::string(QM_SOURCE_ROOT) + "/model/exchange/tests/data/damaged/";
    const std::string seeds = std::string(QM_SOURCE_ROOT) + "/fuzz/corpus/";
    const std::string fixtures = std::string(QM_SOURCE_ROOT) + "/model/exchange/";
    struct Case {
        std::string file;
        const char* tag;
        size_t made;
        std::vector<std::string> says; // empty: no alert
    };
    const Case cases[] = {
        // A coordinate of 1e308 and one of 2988.0004E210 once kept the curve's sampling going
        // for ever; the path is refused, named by the file and its line.
        {damaged + "ai_004_hang.ai",
         "*.AI",
         50,
         {"paths beyond the drawing's range 1", "\"ai_004_hang.ai\", line 120"}},
        {damaged + "ai_103_hang.ai",
         "*.AI",
         50,
         {"paths beyond the drawing's range 1", "\"ai_103_hang.ai\", line 231"}},
        {damaged + "ai_015.ai",
         "*.AI",
         50,
         {"paths without a known paint operator 1", "30 of the file's 31 objects"}},
        // A path's one piece, its operator damaged, leaves the path with its move alone.
        {damaged + "ai_025.ai",
         "*.AI",
         54,
         {"paths without a known piece operator 1", "30 of the file's 31 objects",
          "\"ai_025.ai\", line 210: the path has no piece with a known operator"}},
        {damaged + "igs_001_segv.igs",
         "*.IGS, *.IGES",
         0,
         {"The IGES file is damaged: its 121 entries were read"}},
        {damaged + "igs_004.igs",
         "*.IGS, *.IGES",
         13,
         {"13 of the file's 66 objects were imported", "solids 2", "its entry 29"}},
        // A cut directory line shifts the fields after it, and a damaged pointer makes the
        // solid look used by another entry: either way the translator passes the solid by
        // without a word, and the file's own directory tells it.
        {damaged + "igs_018_cut.igs",
         "*.IGS, *.IGES",
         2,
         {"Left out: solids 1.", "2 of the file's 3 objects", "its line 104"}},
        {damaged + "igs_175_pointer.igs",
         "*.IGS, *.IGES",
         2,
         {"Left out: solids 1.", "2 of the file's 3 objects", "its line 100"}},
        // A damaged pointer of a loop made more of the file than its directory holds.
        {damaged + "igs_more_than_held.igs",
         "*.IGS, *.IGES",
         24,
         {"\"igs_more_than_held.igs\": 24 objects were made of it where its directory holds 18 "
          "(solids and surfaces 4 for 2, curves 20 for 16): damaged entries made objects the "
          "file does not hold"}},
        // The 0 group before an MTEXT lost: it went into the one before it.
        {damaged + "dxf_entity_start.dxf",
         "*.DXF",
         0,
         {"MTEXT holds a second point 10; the start of an entity is missing"}},
        // A layout block's name damaged: it came in as an empty definition of its own.
        {damaged + "dxf_block_names.dxf",
         "*.DXF",
         0,
         {"the block \"$Pap99999pace\" is also named \"$Paper_Space\""}},
        // The BLOCKS section's ENDSEC damaged: the ENTITIES section was read as more of it.
        {damaged + "dxf_section_end.dxf",
         "*.DXF",
         0,
         {"the BLOCKS section ends without ENDSEC (\"SECTION\" was found inside it)"}},
        {seeds + "dxf_import/R12_asc.dxf", "*.DXF", 3, {}},
        {damaged + "ccad_127.ccad", "*.CCAD, *.*", 0, {"the drawing database names no layer"}},
        // An INT_MAX across an object header marked it deleted among bits no writer sets.
        {damaged + "ccad_count_a.ccad", "*.CCAD, *.*", 21, {"objects whose flags were damaged 1"}},
        {damaged + "ccad_count_b.ccad", "*.CCAD, *.*", 27, {"objects whose flags were damaged 1"}},
        // One byte of the polygon's vertex record length changed: it came in as a line.
        {damaged + "ccad_196.ccad",
         "*.CCAD, *.*",
         26,
         {"vertex records of a damaged length 1", "12 of the file's 13 objects",
          "layer 1, object 3, a polygon (its record at byte 1150 of the file)"}},
        {damaged + "lnr_036.ln6",
         "*.LNR, *.LN6",
         42,
         {"231 bytes of its drawing lie past what its counts describe"}},
        // A volume whose surfaces no longer close, and volumes that lost members to damage.
        {damaged + "lnr_solids_a.ln6",
         "*.LNR, *.LN6",
         83,
         {"solids whose surfaces do not close 1", "they came in as loose surfaces"}},
        {damaged + "lnr_solids_b.ln6", "*.LNR, *.LN6", 75, {"members the file's counts promise 4"}},
        {damaged + "lnr_surfaces_c.ln6",
         "*.LNR, *.LN6",
         75,
         {"members the file's counts promise 4"}},
        {damaged + "lnr_lines_d.ln6", "*.LNR, *.LN6", 55, {"members that could not be read 4"}},
        // A damaged member count left four of a group's lines unread: the group came in alone.
        {damaged + "lnr_184_members.ln6",
         "*.LNR, *.LN6",
         18,
         {"groups whose members were not all read 1",
          "model 1, object 6 (record class 45): 164 of its 208 bytes lie past"}},
        {damaged + "3ds_042.3ds",
         "*.3DS",
         1,
         {"chunks of unknown kind 1", "1 of the file's 2 objects", "offset 458"}},
        {damaged + "3dm_036.3dm", "*.3DM", 12, {"faces of breps 1", "curves 1"}},
        {fixtures + "archive3dm/tests/fixtures/scene_v7.3dm", "*.3DM", 13, {"Left out: curves 1."}},
        {seeds + "a3ds_read/three_squares.3ds", "*.3DS", 2, {}},
        {seeds + "clariscad/sample", "*.CCAD, *.*", 30, {}},
        {seeds + "lanrek_import/journey_all_kinds.ln6", "*.LNR, *.LN6", 26, {}},
        {seeds + "iges_import/box_curve_point.igs", "*.IGS, *.IGES", 3, {}},
        {fixtures + "tests/data/circles.ai", "*.AI", 55, {}},
    };
    // The steps run after the loop: the counts before each import outlive it.
    std::vector<size_t> counts(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        size_t* const before = &counts[i];
        Step([&, before] {
            *before = Live().size();
            boxes.clear();
        });
        Through(9, c.tag, c.file);
        Step([&, before] {
            SCOPED_TRACE(c.file);
            EXPECT_EQ(Live().size() - *before, c.made);
            if (c.says.empty()) {
                EXPECT_TRUE(boxes.empty()) << boxes.front().text;
                return;
            }
            ASSERT_EQ(boxes.size(), 1u) << "one alert";
            for (const std::string& s : c.says)
                EXPECT_NE(boxes[0].text.find(s), std::string::npos) << s << " in\n"
                                                                    << boxes[0].text;
            EXPECT_EQ(boxes[0].text.find("SIGSEGV"), std::string::npos);
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
