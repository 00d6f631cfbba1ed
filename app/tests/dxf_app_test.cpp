// DXF drawings in the running application: File > Import with the DXF filter reads an
// ezdxf-written drawing into the current one as one undo step, File > Open opens a .dxf in a
// window of its own, and a DWG file gets its message and leaves no window behind. A block solid
// exported by File > Export comes back by File > Import with its volume, and so does the same
// SAT text enciphered by ezdxf.

#include "app/tests/filter_dialog_app.h"

#include "foundation/strings/istring.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/symbol.h"
#include "model/dimensions/ndim.h"
#include "model/exchange/dwgkit/dwgkit.h"
#include "model/exchange/dwgkit/dwgwrite.h"
#include "model/exchange/dxfprogress.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/solid.h"

#include "foundation/ui/menuids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/logs/msglogdlg.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/filemgr/fileopen.h"
#include "model/entities/layers.h"
#include "model/entities/pwapi.h"
#include "model/undo/undo.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_launch.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Steps are queued while the test body runs and are played by Run() at its end. Code outside a
// Step therefore runs before every step, and locals a step captures by reference must live until
// Run() returns. A value known only during the run, such as an entity count, has to be taken
// inside a step.
class DxfApp : public FilterDialogApp {
protected:
    // The R2000 fixture ezdxf writes: coloured layers (one frozen), lines, a circle, an arc,
    // a bulged polyline, splines, texts and a block reference with an attribute.
    std::string Fixture() {
        // Runs the generator script synchronously, before any step is played. A nonzero exit
        // status gives an empty string, which callers must check before importing, since the path
        // is otherwise built without looking for the file.
        const std::string dir = root + "docs/dxf";
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + dir;
        return std::system(cmd.c_str()) == 0 ? dir + "/R2000_asc.dxf" : std::string();
    }
    // File > Import of the file with the DXF filter.
    void Import(const std::string& path) {
        // The file answer is set up before the menu pick, so it is waiting when the import asks
        // for a file. The path is captured by value because the step runs after Import has
        // returned and its argument may be gone.
        Step([this, path] { Answer(path); });
        Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
        Step([this] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            // A failing ASSERT leaves only this lambda, not the test. It keeps the null dialog
            // from being used, while the steps queued later are still there to play.
            ASSERT_NE(d, nullptr) << "File > Import opens the dialog";
            ASSERT_TRUE(d->Choose("*.DXF"));
            Click<kvoImportExportDlgC>(kvoIdOK);
        });
    }
    static long Live() {
        // Entries flagged as deleted can still stand in the list, so they are skipped. Counting
        // them would hide the effect of an undo or a delete.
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
    // The labels the application's progress window is given, on their way to it.
    struct Watch : DxfProgress {
        // A reference to the test's own vector: the import owns the watch and may destroy it when
        // done, while the labels have to survive for the comparison in a later step.
        std::vector<std::string>& seen;
        // The progress object the installed factory made. It may be null, so each forwarding
        // method tests it first.
        std::unique_ptr<DxfProgress> real;
        explicit Watch(std::vector<std::string>& s) : seen(s) {}
        void SetLabel1(const std::string& t) override {
            seen.push_back(t);
            if (real) real->SetLabel1(t);
        }
        void SetLabel2(const std::string& t) override {
            seen.push_back(t);
            if (real) real->SetLabel2(t);
        }
        // Values are passed on without being recorded, so the later comparison covers the labels
        // alone and does not depend on how often the import reports progress.
        void SetProgressVal1(double v) override {
            if (real) real->SetProgressVal1(v);
        }
        void SetProgressVal2(double v) override {
            if (real) real->SetProgressVal2(v);
        }
    };
    std::vector<std::string> progress;
    std::function<std::unique_ptr<DxfProgress>()> installed;
    Step([&] {
        // One entity that does not come from the file. It makes the count before the import
        // nonzero, so the undo check also shows that existing work is kept.
        Line(Pt3D(50, 50, 0), Pt3D(60, 60, 0));
        before = Live();
        // Empties the undo history after the line is drawn, so that a command found later can only
        // come from the import. The check for a single command relies on this.
        if (undo) undo->ClearUndo();
        Answer(dxf);
        // The hook is returned by reference. The original factory is copied out first, both for
        // the wrapper to call and to be put back afterwards.
        installed = DXF_ProgressWindow();
        ASSERT_TRUE(installed) << "the filter installs the import's progress window";
        // The replacement captures this test's locals by reference, so it must not stay installed
        // once the test is over. The step after the import restores the original.
        DXF_ProgressWindow() = [&] {
            auto w = std::make_unique<Watch>(progress);
            w->real = installed();
            return w;
        };
    });
    Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr) << "File > Import opens the dialog";
        ASSERT_TRUE(d->Choose("*.DXF"));
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        // Restored before the first check, because a failing ASSERT would leave the step early and
        // keep the wrapper installed.
        DXF_ProgressWindow() = installed;
        // Compares the labels of both lines as one sequence, so their order and number count, not
        // just their presence.
        EXPECT_EQ(progress, (std::vector<std::string>{SS_Text(3195), SS_Text(723), SS_Text(722),
                                                      SS_Text(730)}));
        // Without this, a missing string would be empty on both sides of the comparison above and
        // pass unnoticed.
        EXPECT_FALSE(SS_Text(3195).empty());
        EXPECT_GT(Live(), before + 15) << "the drawing's entities came in";
        short red = -1, frozen = -1;
        ASSERT_EQ(pw_layerId("RED", &red), 0);
        ASSERT_EQ(pw_layerId("FROZEN", &frozen), 0);
        EXPECT_TRUE(layerlist->IsVisible((unsigned short)red));
        EXPECT_FALSE(layerlist->IsVisible((unsigned short)frozen));
        // Exactly one entity is expected on RED. More would mean that entities of other layers
        // were put there, none that the layer was made but not assigned.
        long onRed = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.layerId == (unsigned short)red) ++onRed;
        EXPECT_EQ(onRed, 1);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        // The history was cleared before the import, so a second command here would mean the
        // import had been split and one undo would take back only part of it.
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live(), before) << "undo removes exactly the imported entities";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// The desktop's opener, recording what the file it is handed holds at that moment.
class ReadingLauncher : public SysLauncher {
public:
    std::vector<std::string> opened;
    // Takes the last argument as the file to show, so argv must not be empty. The content is read
    // at once, as the caller may remove the file later. No process is started: the call returns -1
    // and Running always reports false.
    long Spawn(const std::vector<std::string>& argv) override {
        std::ifstream in(argv.back(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        opened.push_back(s.str());
        return -1;
    }
    bool Running(long) override { return false; }
};

TEST_F(DxfApp, TheImportLogOfferedOpensWithItsNotes) {
    script.waitForSteps = true;
    // A wipeout is not converted, which the log notes.
    const std::string dxf = root + "docs/wipeout.dxf";
    {
        // The inner scope closes the stream, so the whole text is on disk before the import reads
        // it.
        std::ofstream out(dxf, std::ios::binary);
        // Pairs of group code and value: a LINE on layer 0 from (0,0) to (1,0), which can be
        // converted, and a WIPEOUT, which cannot. There is no header and no table section.
        out << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\n"
               "WIPEOUT\n8\n0\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    }
    ReadingLauncher launcher;
    Step([&] { SYS_SetLauncher(&launcher); });
    // The offer (string 5766) is answered yes: the log's notes show in the Message Log window,
    // not in an outside viewer the desktop may lack.
    Import(dxf);
    Step([&] {
        // The launcher is a local of the test, so its pointer is withdrawn before any ASSERT can
        // end the step early.
        SYS_SetLauncher(nullptr);
        EXPECT_TRUE(launcher.opened.empty()) << "no outside viewer is started";
        ASSERT_NE(pDlg, nullptr);
        EXPECT_TRUE(pDlg->IsManaged()) << "the window shows the log";
        // The lines are joined before searching, so the note may stand anywhere in the log.
        std::string shown;
        for (unsigned i = 0; i < pDlg->LineCount(); ++i)
            shown += pDlg->Line(i) + "\n";
        EXPECT_NE(shown.find("1 WIPEOUT not converted"), std::string::npos)
            << "the log's notes are shown: '" << shown << "'";
        pDlg->Unmanage();
        std::remove(dxf.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// A millimetre drawing ezdxf wrote comes in at its size through File > Open and File > Import
// with the settings as they come: a line 25.4 mm long is one inch; with Inches chosen on the
// import page the same line is 25.4 inches.
TEST_F(DxfApp, AMetricFileComesInAtItsSizeUnlessAnotherUnitIsChosen) {
    script.waitForSteps = true;
    const std::string dxf = root + "docs/metric.dxf";
    // The backslash reaches the shell and keeps it from expanding $INSUNITS as a variable inside
    // the double quotes. The value 4 means millimetres in DXF, so the line of 25.4 should come in
    // as 25.4 / 25.4 = 1 inch.
    const std::string cmd =
        "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.new('R2000'); "
        "d.header['\\$INSUNITS'] = 4; d.modelspace().add_line((0, 0), (25.4, 0)); "
        "d.saveas('" +
        dxf + "')\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Gives the length of the last live line in list order, which is the newest as long as imports
    // append. With no line it stays -1, which matches no expected length.
    auto lastLength = [] {
        double length = -1;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.type == ENT_LINE)
                length = (e->m_pts[1] - e->m_pts[0]).length();
        return length;
    };
    Step([&] {
        // File > Open reads with the stored settings of the "*.DXF" entry, none stored yet.
        FileNameSpec file(dxf.c_str());
        ASSERT_EQ(FILE_ReadExplicit(file, 3, 101), 1);
        EXPECT_NEAR(lastLength(), 1.0, 1e-9) << "File > Open takes the file's unit";
        WINDOW_SetFileChanged(0);
    });
    Import(dxf);
    Step([&] { EXPECT_NEAR(lastLength(), 1.0, 1e-9) << "File > Import takes the file's unit"; });
    // The steps of Import are spelled out here because the unit has to be changed between choosing
    // the filter and pressing OK.
    Step([this, dxf] { Answer(dxf); });
    Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
    Step([this] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.DXF"));
        auto* units = static_cast<kvoDropDownControl*>(d->FindCtl(kvoAutocadFilterC::kUnits));
        ASSERT_NE(units, nullptr);
        // Starts at 99 so that the check for item 0 passes only if GetCurItem really wrote the
        // index.
        unsigned item = 99;
        char text[64] = {};
        ASSERT_TRUE(units->GetCurItem(&item, text, short(sizeof text)));
        EXPECT_EQ(item, 0u);
        EXPECT_EQ(std::string(text), SS_Text(91901)) << "the file's units come first";
        units->SetCurItem(1u); // Inches
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] { EXPECT_NEAR(lastLength(), 25.4, 1e-9) << "the unit chosen"; });
    Step([&] {
        WINDOW_SetFileChanged(0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DxfApp, OpenReadsADxfAndRefusesADwgWithoutLeavingAWindow) {
    script.waitForSteps = true;
    const std::string dxf = Fixture();
    ASSERT_FALSE(dxf.empty());
    const std::string dwg = root + "docs/plan.dwg";
    // The explicit length 12 keeps the six NUL bytes after the six characters of AC1015; without
    // it the string would end at the first NUL. The temporary stream closes at the end of the
    // statement, so the file is complete.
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
        // The list now holds the opened drawing: the single line drawn earlier could not give such
        // a count.
        EXPECT_GT(Live(), 15);
        // Earlier messages are dropped, so the last box examined in the next step must come from
        // opening the DWG.
        boxes.clear();
        // Counted again because the DXF added a window. The refused DWG is measured against this
        // new number.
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

TEST_F(DxfApp, ExportedSolidsComeBackWithTheirVolume) {
    script.waitForSteps = true;
    const std::string dxf = root + "docs/solid.dxf";
    const std::string dir = root + "docs/ezsolid";
    // Entities already accounted for. The solids lambda returns live solids outside this set, so
    // after each import it sees the new ones alone, provided the set is refilled between imports.
    std::set<EntData*> before;
    auto solids = [&before] {
        std::vector<SolidClass*> found;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (e && !e->m_flags.deleted && e->m_flags.type == ENT_SOLID && !before.count(e))
                found.push_back(static_cast<SolidClass*>(e));
        }
        return found;
    };
    Step([&] {
        auto* block = new SolidClass();
        block->m_flags.SetSubType(120);
        // The block has its corner at (10,0,0), away from the origin, so a solid that comes back
        // with the right volume but in the wrong place is noticed by the centroid check. Its size
        // of 2 x 3 x 4 gives the volume 24.
        const Pt3D corner(10, 0, 0);
        block->AssignPts(&corner, 1);
        SOLIDU_Dim(block->data, 0) = 2;
        SOLIDU_Dim(block->data, 1) = 3;
        SOLIDU_Dim(block->data, 2) = 4;
        block->data.XAxis = Pt3D(1, 0, 0);
        block->data.YAxis = Pt3D(0, 1, 0);
        // Corner, dimensions and axes must all be set by now, as the body is built from them.
        ASSERT_EQ(GEI_BlockSolid(block), 1);
        thelist->Insert(block);
        block->Regen();
        double volume = 0;
        ASSERT_EQ(GEI_ClosedVolume(block, &volume), 1);
        EXPECT_NEAR(volume, 24, 1e-9);
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            before.insert(el->Data());
    });
    // File > Export as DXF 2000 in inches.
    Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 10)); });
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr) << "File > Export opens the dialog";
        ASSERT_TRUE(d->Choose("*.DXF"));
        // The checked cast makes sure that the page on show is the DXF one before its controls are
        // used.
        auto* page = dynamic_cast<kvoAutocadFilterC*>(d->Current());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->VersionControl(), nullptr);
        ASSERT_NE(page->ExportUnitsControl(), nullptr);
        page->VersionControl()->SetCurItem(kDxf2000);
        // Item 0 is inches on the export page. The import page has the file's own units at 0 and
        // inches at 1, so the indexes are not interchangeable.
        page->ExportUnitsControl()->SetCurItem(0u);
        // Stands in for the save dialog and has to be in place before OK is clicked in the next
        // step. It captures the path by value, since it is called after this step has ended.
        SYS_FileDialogResponder().saveFile = [dxf](short, FileNameSpec* f) {
            *f = FileNameSpec(dxf.c_str());
            return short(1);
        };
    });
    Step([this] { Click(kvoIdOK); });
    Import(dxf);
    Step([&] {
        const std::vector<SolidClass*> back = solids();
        ASSERT_EQ(back.size(), 1u) << "the 3DSOLID is a solid again";
        double volume = 0;
        EXPECT_EQ(GEI_ClosedVolume(back[0], &volume), 1) << "a closed body";
        EXPECT_NEAR(volume, 24, 1e-6);
        // Where the file puts it: the mean of the SAT text's eight corner points.
        double mean[3] = {};
        // Counted so that the division by 8 below is known to be right: a missing or extra point
        // would shift the mean.
        int corners = 0;
        const std::unique_ptr<OdDbDatabase> db = DXF_ReadFile(dxf);
        for (const OdDbEntity& e : db->entities) {
            if (e.kind != "3DSOLID") continue;
            std::istringstream sat(e.acisOut());
            for (std::string line; std::getline(sat, line);) {
                // Matches the point records of the SAT text. The pattern is 14 characters long, so
                // substr(at + 14) starts at the x coordinate, followed by y and z.
                const size_t at = line.find(" point $-1 -1 ");
                if (at == std::string::npos) continue;
                std::istringstream xyz(line.substr(at + 14));
                for (double& m : mean) {
                    double v = 0;
                    xyz >> v;
                    m += v;
                }
                ++corners;
            }
        }
        ASSERT_EQ(corners, 8);
        // Elements 1 to 3 are compared as the centroid. For a box the centroid equals the mean of
        // its eight corners, so the file's points give the expected position independently of the
        // import.
        double props[23] = {};
        ASSERT_EQ(GEI_MassProperties(back[0], props), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(props[1 + i], mean[i] / 8, 1e-6) << "where the file puts it, axis " << i;
        // Adds the solid that just came back, so the next call of solids() returns only what
        // ezdxf's file brings.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            before.insert(el->Data());
        // The same SAT text as ezdxf deciphers and enciphers it, in a 3DSOLID and a BODY.
        const std::string cmd =
            std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + dir + " solid " + dxf;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    });
    // The path is fixed now, but the file is written only when the step above runs the script.
    // This import must therefore stay queued after it.
    Import(dir + "/solids.dxf");
    Step([&] {
        const std::vector<SolidClass*> back = solids();
        ASSERT_EQ(back.size(), 2u) << "ezdxf's 3DSOLID and BODY";
        short ez = -1;
        ASSERT_EQ(pw_layerId("EZ", &ez), 0);
        int onEz = 0;
        for (SolidClass* s : back) {
            double volume = 0;
            EXPECT_EQ(GEI_ClosedVolume(s, &volume), 1);
            EXPECT_NEAR(volume, 24, 1e-6);
            // Adds 0 or 1 for each solid. One of the two is expected on EZ, so the other must have
            // landed on a different layer.
            onEz += s->m_flags.layerId == (unsigned short)ez;
        }
        EXPECT_EQ(onEz, 1) << "the 3DSOLID on its layer";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DxfApp, ImportedDimensionsMeasureAndOthersKeepTheirPictures) {
    script.waitForSteps = true;
    const std::string dir = root + "docs/dims";
    const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + dir + " dims";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Import(dir + "/dims.dxf");
    Step([&] {
        // A multiset ignores the order of import but keeps duplicates, which matters for the two
        // angular dimensions.
        std::multiset<int> kinds;
        long pictures = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            // Entities with a nonzero membership are left out of both counts, so parts of a larger
            // object do not add to them.
            if (!e || e->m_flags.deleted || e->m_flags.membership) continue;
            if (auto* d = dynamic_cast<DimenClass*>(e)) {
                kinds.insert(d->m_flags.subtype);
                // Each dimension must yield a positive measured value; having the right kind is
                // not enough.
                EXPECT_GT(d->GetDimValue(), 0);
            }
            pictures += e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolInstance;
        }
        // Nine dimensions in all. One that fell back to a picture would be missing here and raise
        // the count of symbol instances below instead.
        EXPECT_EQ(kinds, (std::multiset<int>{kDimSubHorizontal, kDimSubVertical, kDimSubParallel,
                                             kDimSubRadius, kDimSubDiameter, kDimSubAngular,
                                             kDimSubAngular, kDimSubOrdinateH, kDimSubOrdinateV}));
        EXPECT_EQ(pictures, 2) << "the rotated one and the overridden text";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
