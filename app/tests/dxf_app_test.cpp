// DXF drawings in the running application: File > Import with the DXF filter reads an
// ezdxf-written drawing into the current one as one undo step, File > Open opens a .dxf in a
// window of its own, and a DWG file gets its message and leaves no window behind.

#include "app/tests/filter_dialog_app.h"

#include "modeling/cad_entities/core/layers.h"
#include "modeling/cad_entities/core/pwapi.h"
#include "modeling/dialogs/importexportdlg.h"
#include "modeling/files/filefilter.h"
#include "modeling/macfiles/sys_filedialogs.h"
#include "modeling/ui/menuids.h"
#include "modeling/undo/undo.h"

#include <cstdlib>
#include <fstream>

namespace {

class DxfApp : public FilterDialogApp {
protected:
    // The R2000 fixture ezdxf writes: coloured layers (one frozen), lines, a circle, an arc,
    // a bulged polyline, splines, texts and a block reference with an attribute.
    std::string Fixture() {
        const std::string dir = root + "docs/dxf";
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + dir;
        return std::system(cmd.c_str()) == 0 ? dir + "/R2000_asc.dxf" : std::string();
    }
    static long Live() {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) ++n;
        return n;
    }
};

TEST_F(DxfApp, ImportReadsTheDrawingOnItsLayersAsOneUndoStep) {
    script.waitForSteps = true;
    const std::string dxf = Fixture();
    ASSERT_FALSE(dxf.empty()) << "ezdxf wrote the fixture";
    long before = 0;
    Step([&] {
        Line(Pt3D(50, 50, 0), Pt3D(60, 60, 0));
        before = Live();
        if (undo) undo->ClearUndo();
        Answer(dxf);
    });
    Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr) << "File > Import opens the dialog";
        ASSERT_TRUE(d->Choose("*.DXF"));
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        EXPECT_GT(Live(), before + 15) << "the drawing's entities came in";
        short red = -1, frozen = -1;
        ASSERT_EQ(pw_layerId("RED", &red), 0);
        ASSERT_EQ(pw_layerId("FROZEN", &frozen), 0);
        EXPECT_TRUE(layerlist->IsVisible((unsigned short)red));
        EXPECT_FALSE(layerlist->IsVisible((unsigned short)frozen));
        long onRed = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.layerId == (unsigned short)red) ++onRed;
        EXPECT_EQ(onRed, 1);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live(), before) << "undo removes exactly the imported entities";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DxfApp, OpenReadsADxfAndRefusesADwgWithoutLeavingAWindow) {
    script.waitForSteps = true;
    const std::string dxf = Fixture();
    ASSERT_FALSE(dxf.empty());
    const std::string dwg = root + "docs/plan.dwg";
    std::ofstream(dwg, std::ios::binary) << std::string("AC1015\0\0\0\0\0\0", 12);
    size_t windows = 0;
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        windows = DrawingTitles().size();
        Answer(dxf);
    });
    CommandKey('o');
    Step([&] {
        EXPECT_EQ(DrawingTitles().size(), windows + 1) << "a window of its own";
        EXPECT_GT(Live(), 15);
        boxes.clear();
        windows = DrawingTitles().size();
        Answer(dwg);
    });
    CommandKey('o');
    Step([&] {
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find("DWG files cannot be read; save the drawing as DXF"),
                  std::string::npos)
            << boxes.back().text;
        EXPECT_EQ(DrawingTitles().size(), windows) << "the refused file leaves no window";
        answers.push_back(2);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
