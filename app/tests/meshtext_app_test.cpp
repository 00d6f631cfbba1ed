// 3D Studio, trueSpace, facet and text table files through File > Import and File > Export in
// the running application: assimp's 3D Studio file with GroupMesh on and off, a trueSpace
// object placed and coloured, a facet file written and read back, and a text table read as one
// undo step and written.

#include "app/tests/filter_dialog_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/filefilter_3ds.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/annotations/text.h"
#include "model/entities/mesh.h"
#include "model/exchange/tests/meshtext_fixtures.h"
#include "model/exchange/texttable.h"
#include "model/undo/undo.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_filedialogs.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class MeshTextApp : public FilterDialogApp {
protected:
    // File > Import (9) or Export (10) of the file by the filter of the tag line; between
    // choosing the filter and OK, the clicks on the page's controls.
    void Exchange(short item, const std::string& path, const char* tagLine,
                  std::vector<unsigned> clicks = {}) {
        // Exchange only queues steps, which run later inside Run(). That is why the lambdas copy
        // the path and the control ids: the arguments are gone by then. The tag line is kept as a
        // bare pointer, so it must outlive the run, as a string literal does.
        Step([path] {
            SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
            // Both answers are set whichever item is chosen, so one helper serves import and
            // export. The two callbacks take their parameters in opposite order.
            SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
        });
        FileMenu(item);
        Step([tagLine] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->Choose(tagLine)) << tagLine;
        });
        // The clicks come after Choose, since the controls belong to the page of the chosen
        // filter.
        for (unsigned id : clicks)
            Step([this, id] { Click(id); });
        Step([this] { Click(kvoIdOK); });
    }
    // The type is compared before the cast, which is itself unchecked, so T must be the class that
    // belongs to `type`. Entities flagged as deleted are still found in the list and are skipped,
    // which makes the count drop after an undo. The order is that of the list.
    template <class T> static std::vector<T*> Live(int type) {
        std::vector<T*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.type == type)
                out.push_back(static_cast<T*>(e));
        return out;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a following step imports it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// assimp's 3D Studio export of three unit squares (two side by side in A, one in B); the same
// file built by hand when assimp is not installed.
std::string ThreeSquares(const std::string& folder) {
    // The folder is joined without a separator and must end in a slash.
    const std::string path = folder + "three.3ds";
    if (std::system("command -v assimp > /dev/null 2>&1") == 0) {
        std::ofstream(folder + "three.mtl") << "newmtl A\nKa 1.0 0.5 0.0\nKd 1 0.5 0\n"
                                               "newmtl B\nKa 0.0 0.0 1.0\nKd 0 0 1\n";
        // Corners are numbered from 1 here and from 0 in the hand-built objects below. The two
        // squares of A share the edge between corners 2 and 3.
        std::ofstream(folder + "three.obj")
            << "mtllib three.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
               "v 5 0 0\nv 6 0 0\nv 6 1 0\nv 5 1 0\nusemtl A\nf 1 2 3 4\nf 2 5 6 3\n"
               "usemtl B\nf 7 8 9 10\n";
        const std::string command =
            "assimp export '" + folder + "three.obj' '" + path + "' > /dev/null 2>&1";
        // When the export fails, control falls through to the hand-built file, so the test still
        // has its input.
        if (std::system(command.c_str()) == 0) return path;
    }
    using namespace meshtext;
    // Triangles 0 and 1 make the first square, 2 and 3 the second, and material A is given to all
    // four.
    const Object3ds a{"A",
                      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                      {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}},
                      {{"A", {0, 1, 2, 3}}}};
    const Object3ds b{
        "B", {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}, {{"B", {0, 1}}}};
    std::ofstream(path, std::ios::binary)
        << File3ds({{"A", 1, 0.5f, 0}, {"B", 0, 0, 1}}, {a, b}, 1.0f);
    return path;
}

} // namespace

TEST_F(MeshTextApp, ThreeDsImportGroupsByColourInOneUndoStep) {
    script.waitForSteps = true;
    const std::string path = ThreeSquares(root + "docs/");
    size_t before = 0;
    Step([&] {
        before = Live<MeshClass>(ENT_MESH).size();
        // With the list emptied, the import's command must be the only one, which the check for a
        // null Next() relies on.
        if (undo) undo->ClearUndo();
    });
    Exchange(9, path, "*.3DS");
    Step([&] {
        const std::vector<MeshClass*> meshes = Live<MeshClass>(ENT_MESH);
        ASSERT_EQ(meshes.size(), before + 2) << "A's two merged squares, B's one";
        // The mesh starts with the first quadrilateral; AddFacet splits the second in two.
        EXPECT_EQ(meshes[before]->NumFacets(), 3);
        // The half intensity is cut, not rounded: 0.5 * 255 = 127.5 becomes 127.
        EXPECT_EQ(meshes[before]->Color(), RGB8(255, 127, 0));
        EXPECT_EQ(meshes[before + 1]->Color(), RGB8(0, 0, 255));
        // The file's z is the drawing's -y: the squares lie in one plane of constant y.
        for (const DPt3D& v : meshes[before]->m_vertices)
            EXPECT_NEAR(v.y, meshes[before]->m_vertices[0].y, 1e-6);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    // Taking back the one command has to remove both meshes together.
    CommandKey('z');
    Step([&] { EXPECT_EQ(Live<MeshClass>(ENT_MESH).size(), before); });
    // The click switches off an option that was on during the first import, so the same file now
    // gives three meshes where it gave two.
    Exchange(9, path, "*.3DS", {kvo3DSFilterC::kGroupMesh});
    Step([&] {
        EXPECT_EQ(Live<MeshClass>(ENT_MESH).size(), before + 3) << "GroupMesh off: a mesh a face";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MeshTextApp, TrueSpaceObjectIsPlacedNamedAndColoured) {
    script.waitForSteps = true;
    const std::string path = root + "docs/part.cob";
    Step([&] { Write(path, meshtext::CobFixture()); });
    Exchange(9, path, "*.COB");
    Step([&] {
        const std::vector<MeshClass*> meshes = Live<MeshClass>(ENT_MESH);
        ASSERT_EQ(meshes.size(), 1u);
        MeshClass* mesh = meshes[0];
        char name[64];
        EXPECT_STREQ(mesh->GetName(name, 64), "Part");
        EXPECT_EQ(mesh->NumFacets(), 3) << "the triangle and the quadrilateral as two";
        EXPECT_EQ(mesh->Color(), RGB8(127, 255, 0));
        // The smallest sum of coordinates does not depend on the order of the corners. A corner at
        // the origin moved by (1, 2, 3) has the sum 6. The start value is larger than any sum
        // expected here.
        double lowest = 1e9;
        for (const DPt3D& v : mesh->m_vertices)
            lowest = std::min(lowest, double(v.x) + double(v.y) + double(v.z));
        EXPECT_NEAR(lowest, 6, 1e-6) << "moved by (1, 2, 3)";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MeshTextApp, FacetFileExportedReadsBackWithItsCornersAndColours) {
    script.waitForSteps = true;
    const std::string path = root + "docs/parts.fac";
    MeshClass* quads = nullptr;
    RGB8 colour;
    Step([&] {
        quads = new MeshClass();
        quads->m_vertices = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0),
                             DPt3D(2, 0, 0)};
        quads->m_normals = {DPt3D(0, 0, 1)};
        // One quadrilateral and one triangle, marked by -1 as the fourth corner and fourth normal;
        // the other corners all use normal 0.
        quads->m_facets = {{{0, 1, 2, 3}, {0, 0, 0, 0}, 0, nullptr},
                           {{1, 4, 2, -1}, {0, 0, 0, -1}, 0, nullptr}};
        // Taken from the table at run time and kept outside the step, so the mesh read back can be
        // compared with it.
        colour = rgbTable->IndexToRGB(5, nullptr);
        quads->Color(colour);
        quads->Regen();
        thelist->Insert(quads);
        Pt3D t[3] = {Pt3D(5, 5, 0), Pt3D(6, 5, 0), Pt3D(5, 6, 0)};
        thelist->Insert(new MeshClass(t, 3));
    });
    Exchange(10, path, "*.FAC");
    Step([&] {
        const std::string text = Read(path);
        // rfind with position 0 tries only the start of the text, so this is a test for a prefix.
        EXPECT_EQ(text.rfind("FACET FILE Quillmark", 0), 0u) << text;
        EXPECT_NE(text.find("     1.00000      1.00000      0.00000"), std::string::npos);
        EXPECT_NE(text.find("2 4"), std::string::npos) << "corners 4 by the first facet";
    });
    Exchange(9, path, "*.FAC");
    Step([&] {
        const std::vector<MeshClass*> meshes = Live<MeshClass>(ENT_MESH);
        // The two meshes made here are still in the drawing, so those read back follow at indices
        // 2 and 3.
        ASSERT_EQ(meshes.size(), 4u);
        EXPECT_EQ(meshes[2]->NumFacets(), 2);
        EXPECT_EQ(meshes[2]->m_facets[0].vertex[3], 3);
        EXPECT_EQ(meshes[2]->m_facets[1].vertex[3], -1);
        EXPECT_EQ(meshes[2]->Color(), colour);
        EXPECT_EQ(meshes[3]->NumFacets(), 1);
        EXPECT_EQ(meshes[3]->NumDefPts, 3) << "one facet: a mesh facet of its points";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MeshTextApp, TextTableIsAGridInOneUndoStepAndWritesNames) {
    script.waitForSteps = true;
    const std::string path = root + "docs/table.txt";
    const std::string out = root + "docs/names.txt";
    Step([&] {
        // Set before the import because the grid expected below scales with it: columns are 0.75 *
        // 0.25 = 0.1875 apart and rows 1.1 * 0.25 = 0.275.
        gTextHeight = 0.25;
        Write(path, "a,b\nc,d\ne,f\n");
        if (undo) undo->ClearUndo();
    });
    Exchange(9, path, "*.TXT");
    Step([&] {
        const std::vector<TextClass*> texts = Live<TextClass>(ENT_TEXT);
        ASSERT_EQ(texts.size(), 6u);
        const double xs[2] = {0.1875, 0.375}, ys[3] = {0.825, 0.55, 0.275};
        // The cells are read across and then down, with the last row lowest: i = 3 is "d", in
        // column 3 % 2 = 1 and row 3 / 2 = 1, at (0.375, 0.55).
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(std::string(texts[i]->m_text), std::string(1, char('a' + i)));
            EXPECT_NEAR(texts[i]->GetPts(0).x, xs[i % 2], 1e-9) << i;
            EXPECT_NEAR(texts[i]->GetPts(0).y, ys[i / 2], 1e-9) << i;
        }
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
        // Named after the position checks, so that the export that follows has a name to write at
        // the start of the file.
        texts[0]->SetName("first");
    });
    Exchange(10, out, "*.TXT");
    Step([&] {
        const std::string text = Read(out);
        EXPECT_EQ(text.rfind("first", 0), 0u) << text;
        EXPECT_NE(text.find("f"), std::string::npos);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Damaged mesh files through File > Import: what they still give arrives and one alert counts
// what they left out; one that gives nothing says so and adds nothing.
TEST_F(MeshTextApp, DamagedMeshFilesSayWhatTheyLeftOutInOneAlert) {
    script.waitForSteps = true;
    using namespace meshtext;
    const std::vector<std::array<float, 3>> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    struct Case {
        const char* name;
        const char* tag;
        std::string bytes;
        size_t meshes; // added by the import
        const char* says;
    };
    // The first file promises 3 objects and holds 1, so 2 are missing. In the second, one face
    // uses corner 7 of a mesh with 3 corners and is dropped while the good face stays. The third
    // has just such a face, and the last has an object without a mesh, so neither adds anything.
    const Case cases[] = {
        {"a.fac", "*.FAC",
         "FACET FILE Quillmark\n3\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2 3\n1 2 3 5\n"
         "1 3 2 5\nn\n9\n0 0 0\n",
         1,
         "2 objects of the file could not be read and were left out.\r"
         "Left out: objects the count promises 2.\r1 of the file's 3 objects were imported."},
        {"b.cob", "*.COB",
         CobHeader() +
             CobChunk("PolH", 1, 0, CobPolH("P", v, {{0, {0, 1, 2}}, {0, {0, 1, 7}}}, 0, 0, 0)),
         1, "1 face of the file could not be read and was left out.\rLeft out: damaged faces 1."},
        {"c.cob", "*.COB",
         CobHeader() + CobChunk("PolH", 1, 0, CobPolH("P", v, {{0, {5, 6, 7}}}, 0, 0, 0)), 0,
         "The file holds nothing that could be imported."},
        {"d.3ds", "*.3DS", Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x4000, std::string("cam") + '\0'))),
         0, "The file holds nothing that could be imported."},
    };
    // Measured again before each import, because meshes and alerts of the earlier cases remain;
    // the checks look at the growth alone.
    size_t meshes = 0, shown = 0;
    for (const Case& c : cases) {
        const std::string path = root + "docs/" + c.name;
        // The path is local to one turn of the loop and is copied, since the step runs after the
        // loop has ended. The cases themselves live until Run() returns.
        Step([&, path] {
            Write(path, c.bytes);
            meshes = Live<MeshClass>(ENT_MESH).size();
            shown = boxes.size();
        });
        Exchange(9, path, c.tag);
        Step([&, c] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Live<MeshClass>(ENT_MESH).size(), meshes + c.meshes);
            ASSERT_EQ(boxes.size(), shown + 1) << "one alert";
            EXPECT_EQ(boxes.back().text, c.says);
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}
