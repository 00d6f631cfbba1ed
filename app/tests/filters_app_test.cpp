// File > Import, File > Export and File > Convert Files in the running application: the export
// list, a VRML export of a block in a millimetre drawing, the framed panel mesh file, and a
// native drawing imported as one undo step.

#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/geometry/facet.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/convertfilesdlg.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/meshparamsdlg.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/exchange/filefilter_bmp.h"
#include "interaction/exchange/filefilter_native.h"
#include "interaction/exchange/filefilter_picture.h"
#include "interaction/exchange/stlfilter.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/pict.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/filemgr/native_save.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/surfaces/surfutil.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_clipboard.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each test queues its actions with Step and the menu helpers, then Run() plays them in order.
// Code inside a step therefore executes later than the lines around it, and locals that a step
// captures by reference must live until Run() returns.
class FiltersApp : public RunningApp {
protected:
    // Finds the dialog by its dynamic type among the active ones that are managed, and gives null
    // when there is none. The steps look it up afresh and don't keep the pointer, since OK closes
    // the dialog.
    template <class D> static D* Open() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<D*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    static short PositionOf(short menuId, short item) {
        // A menu item is found by one number, the menu id times 256 plus the item: menu 3 with
        // item 10 is 778. The result is the item's position in its menu, or 0 when it is not
        // found.
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
        return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
    }
    void FileMenu(short item) {
        // The position is worked out when the step runs, from the menu as it is then.
        Step([this, item] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, item)); });
    }
    // A click on a control of the open dialog.
    template <class D> void Click(unsigned id) {
        // The ASSERT lines here leave only this function. The step that called it goes on, with
        // the failure recorded and no click posted.
        D* d = Open<D>();
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        // The sum is formed as int and narrowed after halving, so two large coordinates don't
        // overflow a short. Edges 10 and 31 give 20.
        const short x = static_cast<short>((r.left + r.right) / 2);
        const short y = static_cast<short>((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // The responder keeps its own copy of the path and stays installed until another replaces it,
    // so it also answers save dialogs of later steps.
    void SaveAs(std::string path) {
        SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    }
    // Whether the list shows a row of the label.
    static bool Listed(kvoImportExportDlgC* d, const char* label) {
        kvoControl* list = d->FindCtl(kvoImportExportDlgC::kList);
        const ControlClass* r = list ? SYS_ControlRecord(list->GetSysObj()) : nullptr;
        // A missing list or record also gives false, so a negative answer means something only
        // once another row of the same list has been found.
        if (!r) return false;
        for (const SysListRow& row : r->rows)
            if (row.text == label) return true;
        return false;
    }
    // The open dialog's window as the screen shows it.
    template <class D> static std::vector<uint32_t> DialogShot(int* w, int* h) {
        // Gives an empty vector, with w and h untouched, when the dialog, its window or the screen
        // cannot be read.
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        D* d = Open<D>();
        const ControlClass* r = d ? SYS_ControlRecord(d->GetSysObj()) : nullptr;
        if (!r || !r->window || !SYS_Backend() || !SYS_Backend()->ReadScreen(&screen, &sw, &sh))
            return out;
        const WindowRef win = r->window;
        *w = win->content.right - win->content.left;
        *h = win->content.bottom - win->content.top;
        // The crop is copied row by row, with the pixel at x, y taken from index y * sw + x. A
        // part of the window beyond the screen's edge becomes 0, which keeps the result at exactly
        // w times h pixels. The other pixels get full alpha, so whatever the screen holds in that
        // byte cannot upset the image comparison.
        for (int y = win->content.top; y < win->content.bottom; ++y)
            for (int x = win->content.left; x < win->content.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        return out;
    }
    // A file that is missing gives an empty string, so tests that compare two files first make
    // sure that one of them has content.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(FiltersApp, ExportListsTheWrittenFormatsAndWritesVrml2OfABlockInMillimetres) {
    script.waitForSteps = true;
    const std::string wrl = root + "docs/block.wrl";
    Step([&] {
        prefs->m_units->m_unitType = 4;
        thelist->Insert(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4));
    });
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr) << "File > Export opens the dialog";
        for (const char* label : {"*.VQ2, *.VQ3, *.VQM", "*.WRL", "*.QM", "*.RAW"})
            EXPECT_TRUE(Listed(d, label)) << label;
        // The four labels found above prove that the list is there, so false here really means the
        // row is absent.
        EXPECT_FALSE(Listed(d, "*.DAT")) << "no import-only label";
        ASSERT_TRUE(d->Choose("*.WRL"));
    });
    // The click is a step of its own, after the one that chose the format, so the control's bounds
    // are read once that format's page is in place.
    Step([&] { Click<kvoImportExportDlgC>(1401); });
    Step([&] {
        // What the user sees: the list, the VRML page with Version 2.0, the line ends.
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = DialogShot<kvoImportExportDlgC>(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ExpectGoldenImage(pixels, w, h, "export_vrml_page.png");
    });
    Step([&] {
        SaveAs(wrl);
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Open<kvoImportExportDlgC>(), nullptr) << "OK closes the dialog";
        const std::string text = Read(wrl);
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix.
        ASSERT_EQ(text.rfind("#VRML V2.0 utf8", 0), 0u)
            << "[" << text.substr(0, 200) << "]" << boxes.size()
            << (boxes.empty() ? "" : boxes[0].text);
        // The block must come out as a single face set, not as one shape for each side.
        size_t shapes = 0;
        for (size_t at = text.find("geometry IndexedFaceSet"); at != std::string::npos;
             at = text.find("geometry IndexedFaceSet", at + 1))
            ++shapes;
        EXPECT_EQ(shapes, 1u);
        // The extent of the points: the block's sides in millimetres.
        const size_t from = text.find('[', text.find("coord Coordinate")) + 1;
        // The text between the brackets holds only the coordinates, so the loop below meets no
        // other VRML words.
        const size_t to = text.find("]", from);
        std::istringstream points(text.substr(from, to - from));
        double lo[3], hi[3];
        // The limits start at the opposite extremes, so the first value on each axis replaces
        // both.
        std::fill(lo, lo + 3, std::numeric_limits<double>::max());
        std::fill(hi, hi + 3, -std::numeric_limits<double>::max());
        std::string token;
        int axis = 0;
        while (points >> token) {
            // A token such as "50.8," loses its comma before it is converted. Each comma has to
            // follow its number directly, because a lone one would leave an empty token and
            // std::stod would throw.
            if (!token.empty() && token.back() == ',') token.pop_back();
            const double v = std::stod(token);
            lo[axis] = std::min(lo[axis], v);
            hi[axis] = std::max(hi[axis], v);
            // The numbers come in threes, so the axis runs 0, 1, 2 and back to 0.
            axis = (axis + 1) % 3;
        }
        // The block was made with sides 2, 3 and 4, which are inches in the model. At 25.4
        // millimetres to the inch the file must span 50.8, 76.2 and 101.6.
        EXPECT_NEAR(hi[0] - lo[0], 50.8, 1e-3);
        EXPECT_NEAR(hi[1] - lo[1], 76.2, 1e-3);
        EXPECT_NEAR(hi[2] - lo[2], 101.6, 1e-3);
        // VRML text is written with the default CR LF line ends.
        EXPECT_NE(text.find("#VRML V2.0 utf8\r\n"), std::string::npos);
        // The unit is a shared preference that this test changed, so it is set to 1 before the
        // application ends.
        prefs->m_units->m_unitType = 1;
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FiltersApp, FramedPanelMeshFileMatchesTheFixture) {
    script.waitForSteps = true;
    const std::string qm = root + "docs/wing.qm";
    Step([&] {
        auto* mesh = new MeshClass();
        mesh->m_flags.subtype = MESH_CURVES_LENGTH;
        // Three rows of ten points, stored row after row. Rows lie at y = 0, 2 and 4, and the last
        // point of each has x = 4.5 and z = -2.25. The steps are exact in binary, so no rounding
        // of the input can disturb the comparison with the fixture's text.
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 10; ++k)
                mesh->m_vertices.push_back(DPt3D(k * 0.5f, j * 2.0f, -0.25f * k));
        thelist->Insert(mesh);
        // One line for each of the mesh's three rows; the two counts have to stay equal for the
        // mesh to match the fixture's three sections.
        for (int c = 0; c < 3; ++c) {
            LineClass* line = Line(Pt3D(c, 0, 0), Pt3D(c, 1, 0));
            LINK_AddPCLink(line, mesh, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        }
        mesh->SetName("Wing");
    });
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.QM"));
    });
    Step([&] { Click<kvoImportExportDlgC>(1701); });
    Step([&] { Click<kvoImportExportDlgC>(1703); });
    Step([&] {
        SaveAs(qm);
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        std::string expected = Read(std::string(QM_APP_TEST_DIR) +
                                    "/../../model/exchange/tests/data/three_sections.qm");
        // Without this a missing fixture and a missing export would both read as empty and compare
        // equal.
        ASSERT_FALSE(expected.empty());
        // Written through the dialog: the chosen CR LF line ends.
        std::string crlf;
        // Each line feed becomes CR LF, so "a\nb" turns into "a\r\nb". The fixture must be stored
        // with bare line feeds: a CR already in it would be doubled and the comparison would fail.
        for (char c : expected)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(Read(qm), crlf);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FiltersApp, ImportOfANativeDrawingIsOneUndoStep) {
    script.waitForSteps = true;
    const std::string fixture = root + "docs/fixture.vq3";
    long before = 0;
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
        // The file is saved while the drawing has its first two lines, and the third is added
        // afterwards. The import must therefore add exactly two entities to what was counted, and
        // it cannot be mistaken for a reload of the whole drawing.
        ASSERT_EQ(NATIVE_SaveDrawing(fixture.c_str(), 2, 0), 1);
        Line(Pt3D(5, 5, 0), Pt3D(6, 6, 0));
        before = Entities();
        // Drawing the lines may have left commands behind. With the history empty, a top command
        // without a successor proves that the whole import is one step.
        if (undo) undo->ClearUndo();
        SYS_FileDialogResponder().openFile = [fixture](FileNameSpec* f, short) {
            *f = FileNameSpec(fixture.c_str());
            return short(1);
        };
    });
    FileMenu(9);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr) << "File > Import opens the dialog";
        ASSERT_NE(d->Current(), nullptr);
        EXPECT_STREQ(d->Current()->TagLine(), "*.VQ2, *.VQ3, *.VQM");
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Entities(), before + 2) << "read into the current drawing";
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    CommandKey('z');
    Step([&] {
        // Undo can leave an entity in the list with its deleted mark set, so only unmarked ones
        // are counted.
        long live = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) ++live;
        EXPECT_EQ(live, before) << "undo removes exactly the imported entities";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FiltersApp, ConvertFilesWritesTheChosenOlderVersionAndResetsTheFlavour) {
    script.waitForSteps = true;
    const std::string source = root + "docs/source.vq3";
    const std::string target = root + "docs/old.pw";
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        // The source is written first, because the conversion reads it from disk and does not take
        // the open drawing.
        ASSERT_EQ(NATIVE_SaveDrawing(source.c_str(), 2, 0), 1);
        SYS_FileDialogResponder().openFile = [source](FileNameSpec* f, short) {
            *f = FileNameSpec(source.c_str());
            return short(1);
        };
        SaveAs(target);
    });
    FileMenu(101);
    Step([&] {
        kvoConvertFilesDlgC* d = Open<kvoConvertFilesDlgC>();
        ASSERT_NE(d, nullptr) << "File > Convert Files opens the dialog";
        ASSERT_TRUE(d->ChooseInput("*.VQ2, *.VQ3, *.VQM"));
        ASSERT_TRUE(d->ChooseOutput("*.PW"));
        auto* versions = static_cast<kvoDropDownControl*>(d->FindCtl(5901));
        ASSERT_NE(versions, nullptr);
        versions->SetCurItem(2u);
        Click<kvoConvertFilesDlgC>(kvoIdOK);
    });
    Step([&] {
        auto* pw = Open<kvoConvertFilesDlgC>();
        EXPECT_EQ(pw, nullptr);
        // Flavour 2 alone has the old magic, version 9.07 and master version 1.
        const std::string b = Read(target);
        // The checks below index up to byte 127, so a shorter file must stop the step here.
        ASSERT_GT(b.size(), 128u) << "the converted file";
        EXPECT_EQ(b.substr(0, 8), "TARVEXLD");
        // The version is a zero-terminated text inside an eight-byte slice. Going through c_str()
        // ends the comparison at the zero and ignores the bytes after it.
        EXPECT_STREQ(b.substr(15, 8).c_str(), "9.07");
        // Two bytes with the high one first: 0 and 1 give 1. The casts to unsigned char keep a
        // byte above 127 from turning negative before the shift.
        EXPECT_EQ((static_cast<unsigned char>(b[126]) << 8) | static_cast<unsigned char>(b[127]),
                  1);
        // The export flavour is shared by later saves, so a conversion to an older version must
        // not leave its own choice behind.
        EXPECT_EQ(FILE_GetExportFlavor(), 10) << "the next save writes the current version";
        answers.push_back(2);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// The triangles the entity's facets give: two for each quadrilateral.
long TrianglesOf(EntData* e) {
    // A facet whose fourth vertex index is -1 is a triangle, and another counts as two. Six
    // quadrilaterals, the sides of a block, give 12. When no facets come back the result is 0.
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nVerts = 0, nFacets = 0, nNorms = 0;
    SURFU_GetFacetPtr(e, &facets, &nVerts, &nFacets, &nNorms, &vertices, &normals, 2);
    long n = 0;
    for (long i = 0; facets && i < nFacets; ++i)
        n += facets[i].vertex[3] == -1 ? 1 : 2;
    return n;
}

// Gives -1 when the tool is not installed and -2 when its output has no face count. The caller
// skips its check only for -1, so a file the tool cannot read still fails the test.
long AssimpFaces(const std::string& path) {
    if (std::system("command -v assimp > /dev/null 2>&1") != 0) return -1;
    std::string out;
    if (FILE* p = popen(("assimp info '" + path + "' 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    const size_t at = out.find("Faces:");
    return at == std::string::npos ? -2 : std::stol(out.substr(at + 6));
}

TEST_F(FiltersApp, StlOfABlockAndAMeshInBothFormsReadsBackAndACancelKeepsTheFile) {
    script.waitForSteps = true;
    const std::string ascii = root + "docs/parts.stl";
    const std::string binary = root + "docs/parts_bin.stl";
    BlockClass* block = nullptr;
    MeshClass* mesh = nullptr;
    int asked = 0;
    short answer = 1;
    std::string before;
    // The responder stands in for the Mesh Parameters dialog. It counts how often it is asked and
    // returns the variable answer by reference to the local, so a later step can switch from
    // accepting to cancelling.
    DLG_MeshParamsResponderSlot() = [&](MeshParamsValues&) {
        ++asked;
        return answer;
    };
    Step([&] {
        block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        thelist->Insert(block);
        // The four corners satisfy z = y, so the mesh is one flat, tilted quadrilateral that makes
        // two triangles.
        Pt3D pts[4] = {Pt3D(5, 0, 0), Pt3D(7, 0, 0), Pt3D(7, 1, 1), Pt3D(5, 1, 1)};
        mesh = new MeshClass(pts, 4);
        thelist->Insert(mesh);
    });
    // Only queues the steps of one export. The inner steps copy path and radio, because these
    // parameters are gone by the time the steps run.
    auto exportAs = [&](const std::string& path, unsigned radio) {
        FileMenu(10);
        Step([&] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->Choose("*.STL"));
        });
        Step([this, radio] { Click<kvoImportExportDlgC>(radio); });
        Step([this, path] {
            SaveAs(path);
            Click<kvoImportExportDlgC>(kvoIdOK);
        });
    };
    exportAs(ascii, kvoSTLFilterC::kAscii);
    exportAs(binary, kvoSTLFilterC::kBinary);
    long expected = 0;
    Step([&] {
        // Two exports of a drawing with one block ask twice, so the mesh, which already has its
        // facets, must not cause a question of its own.
        EXPECT_EQ(asked, 2) << "the tolerances are asked for the block";
        expected = TrianglesOf(block) + TrianglesOf(mesh);
        // The least possible count is 12 triangles for the block's six sides and 2 for the mesh.
        // The tolerances may give more, so the exact number is taken from the entities.
        EXPECT_GE(expected, 12 + 2);
        const std::string text = Read(ascii);
        EXPECT_EQ(text.rfind("solid ", 0), 0u) << text.substr(0, 80);
        EXPECT_NE(text.find("endsolid\r\n"), std::string::npos) << "the dialog's line ends";
        const std::string bytes = Read(binary);
        // A binary STL file has an 80-byte header, a 4-byte count and 50 bytes for each triangle:
        // 14 triangles make 784 bytes. The exact size also rules out any line-end conversion in
        // the binary form.
        ASSERT_EQ(bytes.size(), 84u + 50u * size_t(expected));
        for (const std::string* path : {&ascii, &binary}) {
            SCOPED_TRACE(*path);
            size_t n = 0;
            // The parsed meshes hold loose points, three to a triangle. The counts are added up
            // over the meshes, so it does not matter how many the parser makes of a file.
            for (const auto& m : STL_Parse(Read(*path), "parts.stl", 1).meshes)
                n += m.size() / 3;
            EXPECT_EQ(long(n), expected);
            const long faces = AssimpFaces(*path);
            if (faces != -1) {
                EXPECT_EQ(faces, expected);
            }
        }
        SYS_FileDialogResponder().openFile = [binary](FileNameSpec* f, short) {
            *f = FileNameSpec(binary.c_str());
            return short(1);
        };
    });
    FileMenu(9);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.STL"));
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        std::vector<MeshClass*> read;
        // The mesh drawn by the test is still in the list, so it is left out by its address, and
        // what remains must have come from the file.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data() != mesh && el->Data()->m_flags.type == ENT_MESH)
                read.push_back(static_cast<MeshClass*>(el->Data()));
        ASSERT_EQ(read.size(), 1u) << "a binary file gives one mesh";
        // The file stores triangles only, so the original quadrilateral returns as two facets and
        // the facet count equals the triangle count.
        EXPECT_EQ(read[0]->NumFacets(), expected);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        // From here on the responder cancels. The bytes are read before the next export, which
        // goes to the same path, so a file that was truncated or rewritten would show.
        answer = 0;
        before = Read(binary);
    });
    exportAs(binary, kvoSTLFilterC::kBinary);
    Step([&] {
        // The third question proves that the export got as far as the dialog; otherwise an
        // unchanged file would say nothing about cancelling.
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(Read(binary), before) << "a cancelled Mesh Parameters keeps the file";
        // The responder refers to this function's locals and must be removed before they go out of
        // scope.
        DLG_MeshParamsResponderSlot() = nullptr;
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FiltersApp, ShockwaveExportOfABlockKeepsTheIntermediateAndSaysNoConverterIsInstalled) {
    script.waitForSteps = true;
    const std::string target = root + "docs/model.w3d";
    Step([&] { thelist->Insert(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4)); });
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.W3D"));
    });
    Step([&] {
        SaveAs(target);
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        // The intermediate's name is the target's with "tmp" appended directly, here model.w3dtmp.
        const std::string bytes = Read(target + "tmp");
        auto count = [&](const std::string& what) {
            size_t n = 0;
            for (size_t at = bytes.find(what); at != std::string::npos;
                 at = bytes.find(what, at + 1))
                ++n;
            return n;
        };
        // The lengths count the terminating zero: ">>MESH<<" has 8 characters and 9 are given.
        // Each search thus matches only a name that ends there in the file, and not the beginning
        // of a longer one.
        EXPECT_EQ(count(std::string(">>MESH<<", 9)), 1u);
        EXPECT_EQ(count(std::string(">>LIGHT<<", 10)), 2u);
        EXPECT_EQ(count(std::string("Distant", 8)), 1u);
        EXPECT_EQ(count(std::string("Ambient", 8)), 1u);
        // The bytes 66 66 66 3F are the float 0x3F666666 in little-endian order, which is 0.9 to
        // single precision.
        EXPECT_EQ(bytes.substr(11, 4), std::string("\x66\x66\x66\x3F", 4)) << "quality 0.9";
        bool said = false;
        // Both texts must stand in the same box, so a message about the converter that leaves out
        // the file's name does not count.
        for (const auto& box : boxes)
            said = said || (box.text.find("No Shockwave 3D converter") != std::string::npos &&
                            box.text.find(target + "tmp") != std::string::npos);
        EXPECT_TRUE(said) << "the message names the kept intermediate";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

// Counts each entity without a deleted mark, whatever its type, and gives 0 without a list. The
// tests therefore use it for differences before and after a step, not as a number of pictures.
static long CountLivePictures() {
    long n = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (el->Data() && el->Data()->m_flags.deleted == 0) ++n;
    return n;
}

// A null control or one without a system record counts as disabled.
static bool ControlEnabled(const kvoControl* c) {
    const ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
    return r && r->nativeActive;
}

// The drawing window saved as a PNG of the drawing area's size, on white when asked, and that
// PNG imported as one picture of its pixels centred on the work plane's origin.
TEST_F(FiltersApp, TheWindowSavedAsTiffSaysNothingOnStandardError) {
    // FreeImage writes its tags; libtiff's messages about them go to the log, not to the
    // terminal the program runs in.
    script.waitForSteps = true;
    const std::string tiff = root + "docs/window.tif", said = root + "docs/stderr.txt";
    int saved = -1;
    Step([&] { thelist->Insert(new LineClass(Pt3D(-3, -1, 0), Pt3D(3, 1, 0))); });
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("Raster Image"));
        auto* f = dynamic_cast<kvoPictureFilterC*>(d->Current());
        ASSERT_NE(f, nullptr);
        auto* list =
            dynamic_cast<kvoDropDownControl*>(d->Page()->FindControl(kvoPictureFilterC::kTypeList));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurItem("TIFF"));
        // The event tells the filter about the choice, as a user's pick from the list would;
        // SetCurItem has only been called on the control.
        kvoEvent choose(3584, 0, nullptr);
        f->DispatchEvent(kvoPictureFilterC::kTypeList, choose);
    });
    Step([&] {
        SaveAs(tiff);
        // Text still buffered from earlier is flushed first, so that it goes to the terminal and
        // not into the file under test. dup keeps the real standard error for the next step.
        std::fflush(stderr);
        saved = dup(2);
        const int sink = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(sink, 0);
        // Redirecting descriptor 2 itself also catches what libraries write, whichever stream they
        // use. The file stays open through descriptor 2 after sink is closed.
        dup2(sink, 2);
        close(sink);
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        // The flush must come before the descriptor is put back, or buffered messages from the
        // export would miss the file and the check would pass wrongly.
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        PictClass read(tiff.c_str(), false);
        EXPECT_FALSE(read.Invalid()) << "the TIFF file is written";
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Only messages that mention TIFF fail the test; other output on standard error is
        // allowed.
        EXPECT_EQ(text.find("TIFF"), std::string::npos) << text.substr(0, 300);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FiltersApp, TheWindowSavedAsAnImageImportsAsOnePictureOfItsPixels) {
    script.waitForSteps = true;
    const std::string png = root + "docs/window.png";
    const RGB8 grey{128, 128, 128};
    RGB8 before2{};
    int areaW = 0, areaH = 0;
    Step([&] {
        thelist->Insert(new LineClass(Pt3D(-3, -1, 0), Pt3D(3, 1, 0)));
        SYS_ClearClipboard();
        // A known text goes on the clipboard, so the later step can tell whether the export used
        // the clipboard for its picture.
        SYS_PutClipboardFlavour("text/plain", {'k', 'e', 'p', 't'});
        prefs->m_color->m_background = grey;
        // The second background colour is noted as well, because painting on white must leave both
        // preferences as they were.
        before2 = prefs->m_color->m_background2;
        short l = 0, t = 0, r = 0, b = 0;
        WINDOW_GetDrawLimits(globals->m_curWindow, &l, &t, &r, &b);
        // The drawing area's size in pixels is what the saved and the imported picture are both
        // measured against.
        areaW = r - l, areaH = b - t;
        ASSERT_GT(areaW, 0);
    });
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("Raster Image"));
        auto* f = dynamic_cast<kvoPictureFilterC*>(d->Current());
        ASSERT_NE(f, nullptr);
        // A picture of the window cannot be limited to the selected entities, so that option has
        // to be disabled for this format.
        EXPECT_FALSE(ControlEnabled(d->FindCtl(kvoImportExportDlgC::kSelectedOnly)));
        auto* list =
            dynamic_cast<kvoDropDownControl*>(d->Page()->FindControl(kvoPictureFilterC::kTypeList));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurItem("PNG"));
        kvoEvent choose(3584, 0, nullptr);
        f->DispatchEvent(kvoPictureFilterC::kTypeList, choose);
        EXPECT_EQ(f->GetFileType(), 69);
        f->Width = 12; // kept, not used
    });
    Step([this] { Click<kvoImportExportDlgC>(kvoPictureFilterC::kIgnoreBackground); });
    Step([&] {
        SaveAs(png);
        Click<kvoImportExportDlgC>(kvoIdOK);
    });
    Step([&] {
        EXPECT_TRUE(prefs->m_color->m_background == grey) << "the preference is grey again";
        EXPECT_TRUE(prefs->m_color->m_background2 == before2);
        std::vector<unsigned char> copied;
        EXPECT_TRUE(SYS_GetClipboardFlavour("text/plain", &copied));
        EXPECT_EQ(std::string(copied.begin(), copied.end()), "kept") << "the clipboard as it was";
        EXPECT_FALSE(SYS_ClipboardHoldsPicture());
        PictClass read(png.c_str(), false);
        ASSERT_FALSE(read.Invalid());
        EXPECT_EQ(read.Width(), areaW);
        EXPECT_EQ(read.Height(), areaH);
        // Red and blue of the first pixel, a corner away from the line. With the grey background
        // they would be 128.
        EXPECT_EQ(read.Pixels()[0], 255) << "a white background";
        EXPECT_EQ(read.Pixels()[2], 255);
        long dark = 0;
        // Pixels take four bytes and the fourth is left out of the sum. White gives 765 and the
        // grey background 384, so neither falls below 200 and only the dark line is counted.
        for (size_t i = 0; i + 3 < read.Pixels().size(); i += 4)
            if (read.Pixels()[i] + read.Pixels()[i + 1] + read.Pixels()[i + 2] < 200) ++dark;
        EXPECT_GT(dark, 50) << "the line's pixels are dark";
        if (std::system("command -v identify >/dev/null 2>&1") == 0) {
            std::FILE* p = popen(("identify -format %w,%h " + png).c_str(), "r");
            char out[64] = {};
            ASSERT_NE(p, nullptr);
            ASSERT_NE(std::fgets(out, sizeof out, p), nullptr);
            pclose(p);
            // The size is confirmed by a separate program, so an error shared by the application's
            // own writer and reader would not pass.
            EXPECT_EQ(std::string(out), std::to_string(areaW) + "," + std::to_string(areaH));
        }
        SYS_FileDialogResponder().openFile = [png](FileNameSpec* f, short) {
            *f = FileNameSpec(png.c_str());
            return short(1);
        };
        curview->Scale(5, 1.0);
    });
    long live = 0;
    // Counted in a step of its own, just before the import, because outside a step the drawing
    // would not have been filled yet.
    Step([&] { live = CountLivePictures(); });
    FileMenu(9);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("Raster Image"));
        // The same label leads to a different filter class on import than on export.
        ASSERT_NE(dynamic_cast<kvoBMPFilterC*>(d->Current()), nullptr);
    });
    Step([this] { Click<kvoImportExportDlgC>(kvoIdOK); });
    Step([&] {
        ASSERT_EQ(CountLivePictures(), live + 1);
        PictClass* p = nullptr;
        // The loop keeps the last picture in the list.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* q = dynamic_cast<PictClass*>(el->Data())) p = q;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Width(), areaW);
        EXPECT_EQ(p->Height(), areaH);
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0, ox = 0, oy = 0, cx = 0, cy = 0;
        curview->ModToWin(p->m_pts[0], &x0, &y0);
        curview->ModToWin(p->m_pts[1], &x1, &y1);
        // The scale is a percentage: a picture 800 pixels wide must cover 800 window pixels at 100
        // and 400 at 50. The tolerance of 1 allows for the rounding of both corners to whole
        // pixels.
        EXPECT_NEAR(x1 - x0, areaW * curview->GetScale() / 100, 1) << "one pixel on one pixel";
        curview->ModToWin(cp->CurLoc(), &ox, &oy);
        // The midpoint of the two corners must fall on the work plane's origin, again within one
        // pixel of rounding.
        cx = short((x0 + x1) / 2), cy = short((y0 + y1) / 2);
        EXPECT_NEAR(cx, ox, 1);
        EXPECT_NEAR(cy, oy, 1);
        // One undo has to be enough to bring the count back to what it was before the import.
        undo->PerformUndo(0);
        EXPECT_EQ(CountLivePictures(), live) << "undo removes the picture";
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}
