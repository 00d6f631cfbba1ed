// Solids in the running application: a block saved with its drawing in both forms and opened
// again in a window of its own keeps its kind, placement and sizes, and rebuilds its body.
#include "app/tests/running_app.h"
#include "modeling/acis/gei_measure.h"
#include "modeling/base/filemgr/native_reader.h"
#include "modeling/base/filemgr/native_save.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/display/window/window.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_header.h"

#include <cmath>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class SolidsApp : public RunningApp {};

std::vector<SolidClass*> Solids() {
    std::vector<SolidClass*> out;
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
        if (auto* s = dynamic_cast<SolidClass*>(e->Data()); s && !s->m_flags.deleted)
            out.push_back(s);
    return out;
}

TEST_F(SolidsApp, ABlockKeepsItsSizesThroughBinaryAndTextFilesAndRebuildsItsBody) {
    const std::string bin = root + "docs/block.vq3";
    const std::string text = root + "docs/block.asc";
    Step([&] {
        auto* block = new BlockClass(Pt3D(1, 2, 3), 1.0, 2.0, 3.0);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        double volume = 0;
        ASSERT_EQ(GEI_ClosedVolume(block, &volume), 1);
        EXPECT_NEAR(volume, 6, 1e-9);
        for (auto [path, mode] : {std::pair<std::string, char>{bin, 2}, {text, 1}}) {
            SCOPED_TRACE(path);
            ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), mode, 0), 1);
            WINDOW_SetFileChanged(0);
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            double version = FILEIO_PROGRAM_VERSION;
            FileNameSpec spec(path.c_str());
            spec.stream = FILEIO_open_file(mode, FILEIO_READ, path.c_str(), &version, 1);
            ASSERT_NE(spec.stream, 0);
            FileFlags flags;
            ASSERT_EQ(readdatabase(spec, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1), 1)
                << NATIVE_LastReadReport();
            const std::vector<SolidClass*> read = Solids();
            ASSERT_EQ(read.size(), 1u);
            SolidClass* back = read[0];
            EXPECT_EQ(back->m_flags.subtype, block->m_flags.subtype);
            EXPECT_EQ(back->data.D1, block->data.D1);
            EXPECT_EQ(back->data.D2, block->data.D2);
            EXPECT_EQ(back->data.D3, block->data.D3);
            ASSERT_EQ(back->NumDefPts, block->NumDefPts);
            EXPECT_NEAR(back->m_pts[0].z, 3, 1e-12);
            // A compact file leaves a primitive's body out: it is rebuilt from its sizes.
            if (!back->data.Body) EXPECT_EQ(back->Regen(), 1);
            double again = 0;
            ASSERT_EQ(GEI_ClosedVolume(back, &again), 1);
            EXPECT_NEAR(again, 6, 1e-9);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
