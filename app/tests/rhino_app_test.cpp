// Rhino 3DM through File > Import in the running application: fixtures from our test writer
// and from rhino3dm arrive on its layers, scaled to inches, in one undo step, with the alert
// counting what could not be imported, texts at their style's height; a damaged archive is named in
// an alert and keeps what was read.

#include "app/tests/filter_dialog_app.h"

#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/filefilter_rhino.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/annotations/text.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/archive3dm/on_binaryfile.h"
#include "model/exchange/archive3dm/testing/on_writer.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_measure.h"
#include "model/undo/undo.h"
#include "platform/system/sys_filedialogs.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Base fixture for the import tests. A test body mostly queues steps and then calls Run(), which
// plays them in order, so values that pass from one step to the next, such as the entity count
// before the import, live in locals of the test body captured by reference.
class RhinoApp : public FilterDialogApp {
protected:
    // File > Import of the path through the filter of the tag line; heal clicks the check box.
    void Import(const char* tag, const std::string& path, bool heal) {
        // The path is captured by value, here and again in the responder, because both outlive
        // this call's arguments. The responder has to be in place before the menu pick, since the
        // import takes its file from it.
        Step([path] {
            SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
        });
        Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
        // An ASSERT that fails inside a step returns from that lambda alone, so it does not by
        // itself stop the steps queued after it. Only the pointer of the tag is captured, so
        // callers must pass text that outlives the run, such as a literal.
        Step([this, tag] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->Choose(tag)) << tag;
        });
        // The click is queued between choosing the filter and OK. Without heal the check box keeps
        // whatever state the dialog gave it.
        if (heal) Step([this] { Click(kvoRhinoFilterC::kHeal); });
        Step([this] { Click(kvoIdOK); });
    }
    // Walks the global entity list in list order and skips entities that are flagged deleted but
    // still linked. The tests rely on that order: what an import adds follows what was there
    // before.
    static std::vector<EntData*> Live() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) out.push_back(el->Data());
        return out;
    }
    // The buffer starts zeroed, so the result is an empty string if the call writes nothing into
    // it.
    static std::string LayerOf(EntData* e) {
        char b[64] = {};
        pw_layerEntity(e, b, short(sizeof b));
        return b;
    }
    // Runs at once rather than as a step, so the file exists before the import is played. The
    // stream is a temporary that closes at the end of its statement, which flushes the bytes
    // before the path is returned.
    std::string Write(const char* name, const std::vector<unsigned char>& bytes) {
        const std::string path = root + "docs/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
};

TEST_F(RhinoApp, AMillimetreModelArrivesOnItsLayersInInchesInOneUndoStep) {
    script.waitForSteps = true;
    const std::string path = Write("scene.3dm", ON_TestScene(7, ON_millimeters));
    size_t before = 0;
    // Clearing the undo stack here is what lets the later check on Next() prove that the whole
    // import is a single command.
    Step([&] {
        before = Live().size();
        if (undo) undo->ClearUndo();
    });
    Import("*.3DM", path, true);
    Step([&] {
        const std::vector<EntData*> now = Live();
        // Entities, not file objects, are counted: seven imported objects give nine entities
        // because the poly curve becomes three lines. The ASSERT also guards the fixed indices
        // used below.
        ASSERT_EQ(now.size(), before + 9) << "a line, a NURBS curve, three lines of the poly "
                                             "curve, a point, a mesh, a surface, the box solid";
        // Keeps only the new entities, in file order: 0 line, 1 curve, 2 to 4 poly curve, 5 point,
        // 6 mesh, 7 surface, 8 solid.
        std::vector<EntData*> made(now.begin() + long(before), now.end());
        EXPECT_EQ(made[0]->m_flags.type, ENT_LINE);
        EXPECT_EQ(LayerOf(made[0]), "Red");
        Pt3D lo, hi;
        made[0]->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 1.0, 1e-9) << "25.4 mm is an inch";
        EXPECT_EQ(made[1]->ClassType(), ENT_CLASS_CURVE);
        made[1]->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 3.0, 1e-6);
        EXPECT_EQ(LayerOf(made[2]), "Hidden");
        EXPECT_EQ(made[5]->m_flags.type, ENT_POINT);
        EXPECT_EQ(made[5]->m_flags.shown, 0) << "a hidden object";
        auto* mesh = dynamic_cast<MeshClass*>(made[6]);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->NumFacets(), 2);
        EXPECT_EQ(mesh->m_flags.locked, 1) << "a locked object";
        EXPECT_EQ(made[7]->m_flags.type, ENT_ASURF);
        EXPECT_EQ(made[8]->m_flags.type, ENT_SOLID) << "AutoHeal sews the box";
        double volume = 0;
        // The volume shows both that the sewn solid is closed and that it was scaled: a cube of
        // 25.4 mm left unscaled would give 25.4 cubed, about 16387, instead of 1.
        ASSERT_TRUE(GEI_ClosedVolume(made[8], &volume));
        EXPECT_NEAR(volume, 1.0, 1e-6) << "a one-inch cube";
        unsigned short id = 0;
        ASSERT_EQ(pw_layerId("Hidden", &id), 0);
        EXPECT_FALSE(layerlist->IsVisible(id));
        // The report counts the arc alone.
        ASSERT_FALSE(boxes.empty());
        const std::string& alert = boxes.back().text;
        // The report counts objects of the file: eight in all, less the arc, leaves seven,
        // although nine entities were made. Its lines are separated by carriage returns.
        EXPECT_EQ(alert, "1 object of the file could not be read and was left out.\r"
                         "Left out: curves 1.\r7 of the file's 8 objects were imported.");
        EXPECT_EQ(boxes.back().title, SS_Text(746));
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
        std::ifstream log(FILE_BuildTempFile("") + "3dmInputResults.txt");
        EXPECT_TRUE(log.good());
    });
    // The picture is taken before the undo below, while the imported entities are still in the
    // drawing.
    Step([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ExpectGoldenImage(pixels, w, h, "rhino_import.png");
    });
    CommandKey('z');
    Step([&] {
        // One undo has to bring the count back to its starting value; an import split over several
        // commands would leave entities behind.
        EXPECT_EQ(Live().size(), before) << "undo removes exactly the imported entities";
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// The same scene as rhino3dm writes it (version 7, millimetres): its arc curve is the one object
// counted, its box is sewn into one solid.
TEST_F(RhinoApp, ARhino3dmModelArrivesOnItsLayersInInchesInOneUndoStep) {
    script.waitForSteps = true;
    // The fixture is read where it lies, so unlike the written scenes it is not removed
    // afterwards.
    const std::string path = std::string(QM_3DM_FIXTURES) + "/scene_v7.3dm";
    size_t before = 0;
    Step([&] {
        before = Live().size();
        if (undo) undo->ClearUndo();
    });
    Import("*.3DM", path, true);
    Step([&] {
        const std::vector<EntData*> now = Live();
        // Six imported objects give eight entities, again because the poly curve counts as three.
        // This scene has no separate surface, and its box comes before the mesh.
        ASSERT_EQ(now.size(), before + 8) << "a line, a NURBS curve, three lines of the poly "
                                             "curve, a point, the box solid, a mesh";
        std::vector<EntData*> made(now.begin() + long(before), now.end());
        // One expected layer for each new entity, in import order. The loop runs over made, and
        // the ASSERT on the count keeps it within these eight names.
        const char* layers[] = {"Red", "Red", "Hidden", "Hidden", "Hidden", "Red", "Red", "Red"};
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(LayerOf(made[i]), layers[i]) << i;
        EXPECT_EQ(made[0]->m_flags.type, ENT_LINE);
        Pt3D lo, hi;
        made[0]->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 1.0, 1e-9) << "25.4 mm is an inch";
        EXPECT_EQ(made[1]->ClassType(), ENT_CLASS_CURVE);
        EXPECT_EQ(made[5]->m_flags.type, ENT_POINT);
        EXPECT_EQ(made[5]->m_flags.shown, 0) << "a hidden object";
        EXPECT_EQ(made[6]->m_flags.type, ENT_SOLID) << "AutoHeal sews the box";
        double volume = 0;
        ASSERT_TRUE(GEI_ClosedVolume(made[6], &volume));
        EXPECT_NEAR(volume, 1.0, 1e-6) << "a one-inch cube";
        auto* mesh = dynamic_cast<MeshClass*>(made[7]);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->NumFacets(), 2);
        EXPECT_EQ(mesh->m_flags.locked, 1) << "a locked object";
        unsigned short id = 0;
        ASSERT_EQ(pw_layerId("Hidden", &id), 0);
        EXPECT_FALSE(layerlist->IsVisible(id));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text,
                  "1 object of the file could not be read and was left out.\r"
                  "Left out: curves 1.\r6 of the file's 7 objects were imported.")
            << "the arc curve";
        EXPECT_EQ(boxes.size(), 1u) << "no alert but the report";
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    Step([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ExpectGoldenImage(pixels, w, h, "rhino3dm_import.png");
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live().size(), before) << "undo removes exactly the imported entities";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// rhino3dm's version 7 text in a style 7.5 mm high: it arrives with that height, in inches.
TEST_F(RhinoApp, ARhino3dmTextArrivesAtItsStylesHeight) {
    script.waitForSteps = true;
    size_t before = 0;
    Step([&] { before = Live().size(); });
    Import("*.3DM", std::string(QM_3DM_FIXTURES) + "/text_style_v7.3dm", false);
    // The type is asserted before the static_cast, which checks nothing itself. The expected
    // height is 7.5 / 25.4, about 0.2953 inch, and the tolerance leaves room for the float result.
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1);
        ASSERT_EQ(now.back()->m_flags.type, ENT_TEXT);
        float height = 0;
        pw_heightText(&height, static_cast<TextClass*>(now.back()));
        EXPECT_NEAR(height, 7.5 / 25.4, 1e-6);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RhinoApp, ADamagedArchiveIsNamedAndKeepsWhatWasRead) {
    script.waitForSteps = true;
    std::vector<unsigned char> bytes = ON_TestScene(5, ON_inches);
    // Keeps the first three quarters of the archive, so that it ends before its data does.
    bytes.resize(bytes.size() * 3 / 4);
    const std::string path = Write("cut.3dm", bytes);
    size_t before = 0;
    Step([&] { before = Live().size(); });
    Import("Rhinoceros 3d", path, false);
    Step([&] {
        // Only a lower bound is tested, as the number of objects that survive depends on where the
        // cut falls.
        EXPECT_GT(Live().size(), before) << "the objects before the cut";
        bool named = false;
        // Searches all the alerts, so the test does not depend on how many appear or in which
        // order.
        for (const auto& b : boxes)
            named = named || b.text == "FAILURE in EndRead3dmObjectTable().";
        EXPECT_TRUE(named);
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// What a reopened drawing must show again: each live entity's type and extents.
std::vector<std::string> Signature() {
    std::vector<std::string> out;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.deleted) continue;
        Pt3D lo, hi;
        e->GetExtents(0, &lo, &hi);
        char b[200];
        std::snprintf(b, sizeof b, "%d %.6f %.6f %.6f %.6f %.6f %.6f", int(e->m_flags.type), lo.x,
                      lo.y, lo.z, hi.x, hi.y, hi.z);
        out.push_back(b);
    }
    return out;
}

// Imports the source, saves the drawing native binary and text, and reopens both.
class RhinoRoundTrip : public RhinoApp {
protected:
    // Hides the inherited Run(), which is why the end of this method calls it as RhinoApp::Run().
    // The count covers every live entity in the drawing, not just the new ones.
    void Run(const std::string& source, size_t count) {
        script.waitForSteps = true;
        Import("*.3DM", source, false);
        std::vector<std::string> imported;
        const std::string binary = root + "docs/round.vq3", text = root + "docs/round.txt";
        Step([&] {
            // Taken before saving and kept in a local of this method, as both reopening steps
            // compare against it.
            imported = Signature();
            ASSERT_EQ(imported.size(), count);
            ASSERT_EQ(FILE_WriteTheFile(FileNameSpec(binary.c_str()), 1, FILE_SAVE_AS), 1);
            ASSERT_EQ(FILE_WriteTheFile(FileNameSpec(text.c_str()), 2, FILE_SAVE_AS), 1);
        });
        // The loop variable is captured by value because it changes before the steps run, while
        // the two strings it points to live until this method returns. Comparing addresses picks
        // the format number, 1 for binary and 2 for text, matching the numbers used to save.
        for (const std::string* file : {&binary, &text}) {
            Step([&, file] {
                FileNameSpec f(file->c_str());
                ASSERT_EQ(FILE_ReadExplicit(f, file == &binary ? 1 : 2, FILE_OPEN_NEW_WINDOW), 1);
                EXPECT_EQ(Signature(), imported) << *file;
            });
        }
        Step([&] {
            for (int i = 0; i < 6; ++i)
                answers.push_back(2);
        });
        EXPECT_EQ(RhinoApp::Run(), 0);
    }
};

TEST_F(RhinoRoundTrip, TheImportedDrawingSavedBinaryAndTextReopensUnchanged) {
    const std::string path = Write("round.3dm", ON_TestScene(6, ON_centimeters));
    // Healing is off, so the box stays six faces: line, curve, three lines, point, mesh and
    // surface make 8, and 8 + 6 = 14.
    Run(path, 14);
    // Removed only after Run() has returned, because the import reads the file during the run.
    std::remove(path.c_str());
}

TEST_F(RhinoRoundTrip, ARhino3dmModelSavedBinaryAndTextReopensUnchanged) {
    Run(std::string(QM_3DM_FIXTURES) + "/scene_v7.3dm", 13); // the box as six faces
}

} // namespace
