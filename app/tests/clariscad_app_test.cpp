// ClarisCAD drawings in the running application: File > Import with the "Claris CAD" filter reads
// the writer's sample into the current drawing on layers named by number as one undo step that
// Ctrl+Z takes back, the imported drawing survives a native save and reopening, File > Open takes
// a file with the 128-byte prefix, the command line one by its magic, and a damaged file gets its
// message and costs nothing.

#include "app/tests/filter_dialog_app.h"
#include "app/tests/saved_drawing.h"

#include "foundation/ui/menuids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/filemgr/fileopen.h"
#include "model/entities/layers.h"
#include "model/entities/pwapi.h"
#include "model/exchange/clariscad/testing/ClarisWriter.h"
#include "model/filemgr/native_save.h"
#include "model/undo/undo.h"
#include "platform/system/sys_filedialogs.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

class ClarisApp : public FilterDialogApp {
protected:
    std::string Fixture(const std::string& name, const std::string& bytes) {
        const std::string path = root + "docs/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static long Live() {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) ++n;
        return n;
    }
    static std::string LayerOf(EntData* e) {
        char name[64] = {};
        pw_layerEntity(e, name, sizeof name);
        return name;
    }
    // Each live entity's type, subtype, points, layer, colour and width, one per line. A group's
    // points are the box of its members as the current view regenerates it: not compared.
    static std::string Signature() {
        std::ostringstream out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted) continue;
            RGB8 c;
            pw_colorEntity(e, &c);
            out << e->m_flags.IsType(ENT_ANY) << '/' << int(e->m_flags.subtype) << ' ' << LayerOf(e)
                << ' ' << int(c.red) << ',' << int(c.green) << ',' << int(c.blue) << ' '
                << e->m_flags.pen.GetWidth();
            const bool group = e->m_flags.IsType(ENT_GROUP) != 0;
            for (long i = 0; !group && e->m_pts && i < e->NumDefPts; ++i) {
                char p[96];
                std::snprintf(p, sizeof p, " (%.5f %.5f %.5f)", e->m_pts[i].x, e->m_pts[i].y,
                              e->m_pts[i].z);
                out << p;
            }
            out << '\n';
        }
        return out.str();
    }
    void Import(const std::string& path) {
        Step([this, path] { Answer(path); });
        Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
        Step([this] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr) << "File > Import opens the dialog";
            ASSERT_TRUE(d->Choose("Claris CAD"));
            Click<kvoImportExportDlgC>(kvoIdOK);
        });
    }
};

TEST_F(ClarisApp, ImportPutsTheSampleOnNumberedLayersAsOneUndoStep) {
    script.waitForSteps = true;
    const std::string sample = Fixture("sample.ccad", ClarisTest::SampleDrawing(false));
    long before = 0;
    Step([&] {
        Line(Pt3D(6, -1, 0), Pt3D(7, -2, 0));
        before = Live();
        if (undo) undo->ClearUndo();
    });
    Import(sample);
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.back().text);
        // 10 objects, the pieces of the rectangles, polygon and free curve, and the group's
        // line, nested group and point.
        EXPECT_EQ(Live(), before + 10 + 4 + 8 + 3 + 2 + 3);
        long on[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            unsigned short id = 0;
            ASSERT_EQ(pw_layerId(std::to_string(i).c_str(), &id), 0) << i;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (el->Data() && el->Data()->m_flags.layerId == id) ++on[i];
        }
        EXPECT_EQ(on[2], 3 + 4 + 8) << "line, rectangle and rounded rectangle with their pieces";
        EXPECT_EQ(on[1], 4 + 3 + 2) << "oval, arc, polygon and free curve with their pieces";
        EXPECT_EQ(on[0], 3 + 3) << "point, text and the nested groups";
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
        // Zoomed to the extents: the sample's far corner (the polygon at 600 points down) is
        // inside the view.
        short r[4];
        curDrawView->WinRect(r);
        short x = 0, y = 0;
        curview->ModToWin(Pt3D(0, -600 / 72.0, 0), &x, &y);
        EXPECT_TRUE(x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]) << x << "," << y;
    });
    Step([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ExpectGoldenImage(pixels, w, h, "clariscad_import.png");
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live(), before) << "undo removes exactly the imported entities";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ClarisApp, TheImportSurvivesNativeSavesAndOpenTakesThePrefixedFile) {
    script.waitForSteps = true;
    const std::string prefixed = Fixture("prefixed.ccad", ClarisTest::SampleDrawing(true));
    const std::string saved[2] = {root + "docs/claris_bin.vq3", root + "docs/claris_txt.vq3"};
    std::string imported;
    size_t windows = 0;
    Step([&] {
        windows = DrawingTitles().size();
        Answer(prefixed);
    });
    CommandKey('o');
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.back().text);
        EXPECT_EQ(Live(), 30) << "File > Open read the prefixed file";
        unsigned short id = 0;
        EXPECT_EQ(pw_layerId("2", &id), 0);
        imported = Signature();
        EXPECT_EQ(NATIVE_SaveDrawing(saved[0].c_str(), 2, 0), 1);
        EXPECT_EQ(NATIVE_SaveDrawing(saved[1].c_str(), 1, 0), 1);
        windows = DrawingTitles().size();
    });
    for (const std::string& path : saved) {
        Step([this, path] { Answer(path); });
        CommandKey('o');
        Step([&, path] { EXPECT_EQ(Signature(), imported) << path; });
    }
    // The command line recognises the file by its magic, whatever its name.
    const std::string named = Fixture("plan.dat", ClarisTest::SampleDrawing(false));
    Step([&] {
        windows = DrawingTitles().size();
        FILE_LoadCmdLineFile((root + "docs/").c_str(), "plan.dat", 0);
        EXPECT_EQ(DrawingTitles().size(), windows + 1);
        EXPECT_EQ(Signature(), imported);
    });
    Step([&] { answers.insert(answers.end(), {2, 2, 2, 2, 2}); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ClarisApp, ADamagedFileIsRefusedWithItsMessageAndCostsNothing) {
    script.waitForSteps = true;
    const std::string sample = ClarisTest::SampleDrawing(false);
    const std::string cut = Fixture("cut.ccad", sample.substr(0, sample.size() - 7));
    long before = 0;
    size_t windows = 0;
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        before = Live();
        if (undo) undo->ClearUndo();
    });
    Import(cut);
    Step([&] {
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find("Claris CAD file reading failed"), std::string::npos)
            << boxes.back().text;
        EXPECT_EQ(boxes.size(), 1u) << "one alert";
        EXPECT_EQ(Live(), before);
        unsigned short id = 0;
        EXPECT_NE(pw_layerId("2", &id), 0) << "no layer made";
        boxes.clear();
        windows = DrawingTitles().size();
        Answer(cut);
    });
    CommandKey('o');
    Step([&] {
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find("Claris CAD file reading failed"), std::string::npos);
        EXPECT_EQ(DrawingTitles().size(), windows) << "the refused file leaves no window";
        EXPECT_EQ(Live(), before);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Objects the reader cannot make out (garbage reads as kinds it does not know, or records it
// cannot place) are counted in one alert; the rest comes in.
TEST_F(ClarisApp, ObjectsThatCannotBeMadeOutAreCountedInOneAlert) {
    script.waitForSteps = true;
    ClarisTest::Writer w;
    w.AddLayer();
    w.Add(ClarisTest::Object{0, 0, 10, 10, 14, 0, 0, 0, 0});
    w.Add(ClarisTest::Object{0, 0, 10, 10, 23, 0, 0, 0, 0});
    w.Add(ClarisTest::Object{0, 0, 10, 10, 31, 0, 0, 0, 0});
    w.Add(ClarisTest::Object{0, 0, 10, 10, 2, 0, 0, 0, 0});
    const std::string path = Fixture("garbage.ccad", w.Bytes());
    long before = 0;
    Step([&] { before = Live(); });
    Import(path);
    Step([&] {
        EXPECT_EQ(Live(), before + 2) << "the point and the line";
        ASSERT_EQ(boxes.size(), 1u) << "one alert";
        EXPECT_EQ(boxes[0].text, "2 objects of the file could not be read and were left out.\r"
                                 "Left out: objects of unknown kinds 2.\r"
                                 "2 of the file's 4 objects were imported.");
        EXPECT_EQ(boxes[0].title, "Claris CAD");
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
