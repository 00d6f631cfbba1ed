// SAT files in the running application: a drawing's solid written as SAT through file type 4,
// then the file opened from the File menu's Open command, which recognises it by its content.
#include "app/tests/running_app.h"

#include "model/entities/entlist.h"
#include "model/filemgr/fileformats.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "platform/system/sys_filedialogs.h"

#include <cmath>
#include <filesystem>

namespace {

class SatFiles : public RunningApp {
protected:
    // The drawing's live solids.
    static std::vector<EntData*> Solids() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.type == ENT_SOLID && !e->m_flags.deleted)
                out.push_back(e);
        return out;
    }
};

TEST_F(SatFiles, ASolidWrittenAsSatOpensFromTheFileMenu) {
    const std::string sat = root + "docs/block.sat";
    Step([&] {
        ASSERT_NE(thelist, nullptr);
        thelist->Insert(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4));
        ASSERT_TRUE(FILE_GetFormatWriter(4));
        FileNameSpec out(sat.c_str());
        FILE_GetFormatWriter(4)(out, 1);
        ASSERT_TRUE(std::filesystem::exists(sat)) << "type 4 wrote the file";
        SYS_FileDialogResponder().openFile = [this](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), "block.sat");
            return short(1);
        };
        answers.push_back(2); // no saving of the first drawing
    });
    CommandKey('o');
    Step([&] {
        const std::vector<EntData*> solids = Solids();
        ASSERT_EQ(solids.size(), 1u) << "the opened drawing holds the file's solid";
        EXPECT_EQ(solids[0]->m_flags.subtype, 16);
        double volume = 0;
        ASSERT_EQ(GEI_ClosedVolume(solids[0], &volume), 1);
        EXPECT_NEAR(volume, 24.0, 1e-9);
        answers.push_back(2);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
