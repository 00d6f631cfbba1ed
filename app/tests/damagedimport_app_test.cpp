// Damaged files through File > Import in the running application: each either comes in whole
// or says what it left out, by kind and count, and never hangs or crashes.

#include "app/tests/filter_dialog_app.h"

#include "modeling/dialogs/igesresultsdlg.h"

#include <cstdio>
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

TEST_F(DamagedImportApp, Measure) {
    script.waitForSteps = true;
    struct Case {
        const char* file;
        const char* tag;
    };
    const Case cases[] = {
        {"ai_004_hang.ai", "*.AI"},     {"ai_103_hang.ai", "*.AI"},
        {"ai_015.ai", "*.AI"},          {"igs_001_segv.igs", "*.IGS, *.IGES"},
        {"igs_004.igs", "*.IGS, *.IGES"}, {"ccad_127.ccad", "*.CCAD, *.*"},
        {"lnr_036.ln6", "*.LNR, *.LN6"}, {"3ds_042.3ds", "*.3DS"},
        {"3dm_036.3dm", "*.3DM"},
        {"/work/wt/import/modeling/files/archive3dm/tests/fixtures/scene_v7.3dm", "*.3DM"},
        {"/work/wt/import/fuzz/corpus/a3ds_read/three_squares.3ds", "*.3DS"},
        {"/work/wt/import/fuzz/corpus/clariscad/sample", "*.CCAD, *.*"},
        {"/work/wt/import/fuzz/corpus/lanrek_import/journey_all_kinds.ln6", "*.LNR, *.LN6"},
        {"/work/wt/import/fuzz/corpus/iges_import/box_curve_point.igs", "*.IGS, *.IGES"},
    };
    for (const Case& c : cases) {
        size_t before = 0;
        Step([&] {
            before = Live().size();
            boxes.clear();
        });
        Through(9, c.tag, c.file[0] == '/' ? c.file : std::string("/work/shared/damaged/") + c.file);
        Step([&] {
            std::printf("== %s: %zu made\n", c.file, Live().size() - before);
            for (const AnsweredBox& b : boxes)
                std::printf("   [%s] %s\n", b.title.c_str(), b.text.c_str());
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
