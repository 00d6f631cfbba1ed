// The older translator over a drawing: every version it writes opens in ezdxf and reads back to
// the same geometry, the write changes nothing in the drawing (block names made unique only in
// the file), and a critical toolkit error ends a read or a write with 0 and no file touched.
#include "interaction/exchange/olddxf/olddxf.h"
#include "model/exchange/olddxf/adprobe.h"
#include "model/exchange/olddxf/tests/olddxf_kinds.h"

#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "model/annotations/group.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/dxfprogress.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_data.h"
#include "model/views/rgbtable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Decides what a missing ezdxf means for a test: with QM_CI set to exactly "1" the test fails,
// anywhere else it is skipped, so an automatic run cannot pass by leaving the comparison out.
bool InCI() {
    const char* v = std::getenv("QM_CI");
    return v && std::string(v) == "1";
}

// The tests fill the global drawing (thelist), write it to a file under root and check that file
// through the facts a Python script prints about it, or read a file and check what arrived in
// thelist. Alerts are collected in boxes instead of being looked at by a person.
class OldDxfDrawing : public FilterTest {
protected:
    // The probe is a global hook and some tests set it to a lambda holding references to their
    // locals. An ASSERT that leaves a test early skips that test's own reset, so it is cleared
    // here before the next test can call into a dead frame.
    void TearDown() override {
        AD_CriticalProbe() = nullptr;
        FilterTest::TearDown();
    }
    // Asks the same interpreter the oracle runs under to import the module; an exit status of 0
    // means it is there. The error text is thrown away because its absence is an expected case.
    bool Ezdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") == 0; }
    // Runs the checking script in its "read" mode on the file and returns what it prints, one fact
    // to a line. If the script cannot run, the result is empty and the caller's Has checks fail;
    // its error output is not captured.
    std::vector<std::string> Oracle(const std::string& path) {
        std::vector<std::string> out;
        const std::string cmd =
            std::string("/usr/bin/python3 ") + QM_OLDDXF_ORACLE + " read " + path;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, p)) {
                std::string s(line);
                // The newline goes so that Has can compare a fact as a whole string.
                if (!s.empty() && s.back() == '\n') s.pop_back();
                out.push_back(s);
            }
            ::pclose(p);
        }
        return out;
    }
    // Compares whole lines, not parts: "count SOLID 1" is not satisfied by "count SOLID 12".
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        for (const std::string& l : v)
            if (l == s) return true;
        return false;
    }
    // Joins the facts into one text, for the message of a failed check and for searches by a part
    // of a line.
    static std::string Dump(const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& l : v)
            out += l + "\n";
        return out;
    }
    // A line, a circle, a four-point polygon, a text and a symbol definition with an instance.
    void Fill() {
        LineClass* line = nullptr;
        // A failed ASSERT in here returns from Fill alone; the test that called it goes on with a
        // partly filled drawing.
        ASSERT_EQ(pw_Line(Pt3D(1, 2, 0), Pt3D(4, 6, 0), &line), 0);
        thelist->Insert(line);
        CircleClass* circle = nullptr;
        ASSERT_EQ(pw_Circle(Pt3D(10, 10, 0), 2.5, &circle), 0);
        thelist->Insert(circle);
        // The corners run round the square in order. In the file the polygon becomes a SOLID,
        // whose third and fourth corners are exchanged.
        Pt3D square[4] = {Pt3D(0, 20, 0), Pt3D(2, 20, 0), Pt3D(2, 22, 0), Pt3D(0, 22, 0)};
        PolyClass* poly = nullptr;
        ASSERT_EQ(pw_ArbPoly(square, 4, &poly), 0);
        thelist->Insert(reinterpret_cast<EntData*>(poly));
        TextClass* text = nullptr;
        ASSERT_EQ(pw_Text(Pt3D(5, 30, 0), &text), 0);
        // Drawing texts are in Mac Roman, where 0xA1 is the degree sign. The file holds it as the
        // code %%D, which is why the tests look for "text Room %%D".
        char s[] = "Room \xa1";
        pw_strText(s, text);
        thelist->Insert(reinterpret_cast<EntData*>(text));
    }
    // Works on whatever list thelist points to at the moment, so a test that has swapped in a
    // scratch list gets the lines just read. Deleted entities stay on the list with a flag and
    // have to be passed over.
    std::vector<LineClass*> Lines() {
        std::vector<LineClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* l = dynamic_cast<LineClass*>(el->Data()); l && !l->m_flags.deleted)
                out.push_back(l);
        return out;
    }
};

TEST_F(OldDxfDrawing, EveryVersionOpensInEzdxfAndReadsBack) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    Fill();
    struct Case {
        // The filter's version number is the translator's own choice index, not a DXF code: 0 is
        // R12, 1 is R13, 2 is R14 and 3 is 2000, each checked against the version string in the
        // file's header.
        unsigned short version;
        const char* acadver;
    } const cases[] = {{0, "AC1009"}, {1, "AC1012"}, {2, "AC1014"}, {3, "AC1015"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acadver);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Version = c.version;
        // Units choice 0 writes the drawing's inches as they are, so the facts below can name the
        // coordinates of Fill unchanged.
        filter.ExportUnits = 0;
        const std::string path = root + "v" + std::to_string(c.version) + ".dxf";
        // The fourth argument chooses the format: 1 is DXF, and the DWG test further down passes
        // 0. A result of 1 is success.
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
        const std::vector<std::string> facts = Oracle(path);
        EXPECT_TRUE(Has(facts, std::string("acadver ") + c.acadver)) << Dump(facts);
        EXPECT_TRUE(Has(facts, "errors 0")) << Dump(facts);
        EXPECT_TRUE(Has(facts, "line 1.000000 2.000000 4.000000 6.000000 Layer_1")) << Dump(facts);
        EXPECT_TRUE(Has(facts, "circle 10.000000 10.000000 2.500000")) << Dump(facts);
        // The polygon of four points has its own form in every version, a SOLID, so it must not
        // show up as an outline or as faces.
        EXPECT_TRUE(Has(facts, "count SOLID 1")) << Dump(facts);
        EXPECT_TRUE(Has(facts, "text Room %%D")) << Dump(facts);

        // Read back in inches into an empty drawing: the same line to 1e-9.
        EntListClass* kept = thelist;
        // The reader inserts into thelist, so the global is pointed at an empty list and put back
        // afterwards. Inside this stretch the checks are EXPECTs: an ASSERT would return with the
        // global still pointing at a local that is gone.
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC in(nullptr, 0, nullptr, "");
        in.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &in), 1);
        const std::vector<LineClass*> lines = Lines();
        bool found = false;
        // The coordinates passed through decimal text, hence the tolerance. Start and end are
        // compared in their order, so a line that came back reversed would not count.
        for (LineClass* l : lines)
            found = found ||
                    (l->m_pts && std::fabs(l->m_pts[0].x - 1) < 1e-9 &&
                     std::fabs(l->m_pts[0].y - 2) < 1e-9 && std::fabs(l->m_pts[1].x - 4) < 1e-9 &&
                     std::fabs(l->m_pts[1].y - 6) < 1e-9);
        EXPECT_TRUE(found);
        scratch.FreeList(1);
        // The filled drawing has to be back before the next pass, which writes thelist again in
        // another version.
        thelist = kept;
    }
}

// Texts beyond ASCII are written as their characters in the file's code page, a character it
// lacks as "\U+XXXX": ezdxf shows them so, and they read back as they were.
TEST_F(OldDxfDrawing, TextsBeyondAsciiAreTheirCharactersInTheFilesCodePage) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    // The bytes given to the drawing and what a correct reader shows. 0xC8 is the closing
    // guillemet and 0x8E is e acute, both present in the file's code page. 0xAD is the not-equal
    // sign, U+2260, which the page lacks, so it travels as "\U+2260" and the digit 2 after it
    // gives "1\U+22602".
    struct Text {
        const char* macRoman;
        const char* shown; // by ezdxf, in UTF-8
    } const texts[] = {{"a\xc8", "a\xc2\xbb"},
                       {"caf\x8e", "caf\xc3\xa9"},
                       {"1\xad"
                        "2",
                        "1\\U+22602"}};
    for (size_t i = 0; i < std::size(texts); ++i) {
        TextClass* text = nullptr;
        ASSERT_EQ(pw_Text(Pt3D(0, 2.0 * double(i), 0), &text), 0);
        // The text is copied into a string first because pw_strText is handed a writable buffer,
        // and a literal is not one.
        std::string s = texts[i].macRoman;
        pw_strText(s.data(), text);
        thelist->Insert(reinterpret_cast<EntData*>(text));
    }
    for (unsigned short version : {0, 1, 2, 3}) {
        SCOPED_TRACE(version);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Version = version;
        filter.ExportUnits = 0;
        const std::string path = root + "text" + std::to_string(version) + ".dxf";
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
        const std::vector<std::string> facts = Oracle(path);
        for (const Text& t : texts)
            EXPECT_TRUE(Has(facts, std::string("text ") + t.shown)) << t.shown << "\n"
                                                                    << Dump(facts);
        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC in(nullptr, 0, nullptr, "");
        in.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &in), 1);
        std::vector<std::string> back;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* t = dynamic_cast<TextClass*>(el->Data())) back.push_back(t->m_text);
        // The way back is compared byte for byte in Mac Roman, so the escape written for the
        // not-equal sign must have become the single byte 0xAD again.
        for (const Text& t : texts)
            EXPECT_NE(std::find(back.begin(), back.end(), t.macRoman), back.end()) << t.shown;
        scratch.FreeList(1);
        thelist = kept;
    }
}

TEST_F(OldDxfDrawing, CriticalToolkitErrorEndsReadAndWriteWithZero) {
    Fill();
    const std::string path = root + "kept.dxf";
    // The target exists beforehand with known contents; that it still has them after the failed
    // write shows that the new file never took its place.
    WriteBytes(path, "old contents");
    // This probe reports kind 4 on every call, so the very first place that asks ends the write.
    // The lambda spells out short so that its result has the hook's type.
    AD_CriticalProbe() = [] { return short(4); };
    boxes.clear();
    EXPECT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, nullptr), 0);
    EXPECT_FALSE(boxes.empty()) << "the alert told the user";
    EXPECT_EQ(Read(path), "old contents");
    AD_CriticalProbe() = nullptr;
    const std::string good = root + "good.dxf";
    // The file for the read half has to be written with the probe cleared, otherwise this write
    // would be stopped as well.
    ASSERT_EQ(DXF_Write(FileNameSpec(good.c_str()), 0, 2, 1, nullptr), 1);

    // The drawing still holds what Fill made, so the check is that the number of live entities
    // does not change, not that it is zero.
    const long before = CountLive();
    AD_CriticalProbe() = [] { return short(4); };
    boxes.clear();
    EXPECT_EQ(DXF_Read(FileNameSpec(good.c_str()), 0, nullptr), 0);
    EXPECT_FALSE(boxes.empty());
    EXPECT_EQ(CountLive(), before) << "nothing was inserted";
}

TEST_F(OldDxfDrawing, DamagedFileGivesTheKitsErrorAndInsertsNothing) {
    struct Case {
        const char* name;
        // A std::string, so that a case can contain zero bytes. The DWG case passes its length of
        // 12 (six characters and six zeros), because a string made from the bare literal would end
        // at the first zero.
        std::string bytes;
        const char* error;
    } const cases[] = {
        {"a number that is none", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n", "line"},
        {"a DWG file", std::string("AC1015\0\0\0\0\0\0", 12), "save the drawing as DXF"},
        {"a file cut short", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "bad.dxf";
        WriteBytes(path, c.bytes);
        const long before = CountLive();
        boxes.clear();
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, nullptr), 0);
        // An ASSERT, since the lines below index the first box. One failure must give exactly one
        // alert, with the kit's error in the title and the general line, string 757, as the text.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].title.find(c.error), std::string::npos) << boxes[0].title;
        EXPECT_FALSE(boxes[0].title.empty());
        EXPECT_EQ(boxes[0].text, SS_Text(757));
        EXPECT_EQ(CountLive(), before);
    }
}

TEST_F(OldDxfDrawing, DwgIsNotWrittenAndTheTargetStays) {
    Fill();
    const std::string path = root + "kept.dwg";
    WriteBytes(path, "old contents");
    boxes.clear();
    // The format argument is 0 here, which asks for DWG. The call has to refuse with 0 and an
    // alert before it touches the file, whose old contents are checked last.
    EXPECT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 0, nullptr), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().title.find("DWG"), std::string::npos) << boxes.back().title;
    EXPECT_EQ(boxes.back().text, "DXF/DWG Write: 2856");
    EXPECT_EQ(Read(path), "old contents");
}

} // namespace

namespace {

// A DXF file of groups given as code and value pairs.
std::string Dxf(std::initializer_list<std::pair<int, const char*>> groups) {
    std::string out;
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// One record of the LAYER table. In the flags 1 is frozen and 4 locked, and a negative colour
// means the layer is off: Layer("Off", "0", "-3") is colour 3, switched off.
std::string Layer(const char* name, const char* flags, const char* colour) {
    return Dxf({{0, "LAYER"}, {2, name}, {70, flags}, {62, colour}, {6, "CONTINUOUS"}});
}
// A block with its base at the origin and one line from (0, 0) to (1, 0), enough for the reader to
// have a member to attach to the definition.
std::string Block(const char* name) {
    return Dxf({{0, "BLOCK"},
                {8, "0"},
                {2, name},
                {70, "0"},
                {10, "0"},
                {20, "0"},
                {30, "0"},
                {0, "LINE"},
                {8, "0"},
                {10, "0"},
                {20, "0"},
                {30, "0"},
                {11, "1"},
                {21, "0"},
                {31, "0"},
                {0, "ENDBLK"},
                {8, "0"}});
}
// A face with the corners (x, 0), (1, 0), (1, 1) and (x, 1). Varying x gives each face of a run a
// different shape; an x of 1 would make it a face without area.
std::string Face(const char* layer, const char* colour, const char* x) {
    return Dxf({{0, "3DFACE"},
                {8, layer},
                {62, colour},
                {10, x},
                {20, "0"},
                {30, "0"},
                {11, "1"},
                {21, "0"},
                {31, "0"},
                {12, "1"},
                {22, "1"},
                {32, "0"},
                {13, x},
                {23, "1"},
                {33, "0"}});
}

TEST_F(OldDxfDrawing, LayersBlocksFaceRunsAndPolylinesComeInByTheReadersRules) {
    std::string file = Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "3"}});
    file += Layer("Off", "0", "-3") + Layer("Ice", "1", "7") + Layer("Faces", "0", "1");
    file += Dxf({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
    // The second A collides with the first, and the obvious replacement A1 is already taken by a
    // block of the file, which forces the reader to try further.
    file += Block("A") + Block("A1") + Block("A");
    file += Dxf({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    // Three faces on one layer in one colour, one in another colour, one on another layer.
    file += Face("Faces", "2", "0") + Face("Faces", "2", "3") + Face("Faces", "2", "6");
    file += Face("Faces", "3", "9") + Face("Off", "3", "12");
    // A 2D polyline of constant width 0.5 with a bulge of 1 from (0, 0) to (1, 0).
    file += Dxf({{0, "POLYLINE"}, {8, "Ice"},  {66, "1"},     {10, "0"},     {20, "0"},  {30, "0"},
                 {70, "0"},       {40, "0.5"}, {41, "0.5"},   {0, "VERTEX"}, {8, "Ice"}, {10, "0"},
                 {20, "0"},       {30, "0"},   {42, "1"},     {0, "VERTEX"}, {8, "Ice"}, {10, "1"},
                 {20, "0"},       {30, "0"},   {0, "SEQEND"}, {8, "Ice"}});
    file += Dxf({{0, "ENDSEC"}, {0, "EOF"}});
    const std::string path = root + "rules.dxf";
    WriteBytes(path, file);
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.Units = 0;
    filter.KeepEmptyLayers = 1;
    // With 0 the layers come in as the file has them, so that the off and the frozen layer are
    // hidden at the end of the test.
    filter.DisplayAllLayers = 0;
    ASSERT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);

    // A multiset and not a set: two definitions that kept the same name would appear twice and
    // fail the comparison.
    std::multiset<std::string> blocks;
    std::vector<long> facets;
    std::vector<CircleClass*> arcs;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        // The list may carry entries without data and entities marked deleted; neither is part of
        // what the read produced.
        if (!e || e->m_flags.deleted) continue;
        if (auto* s = dynamic_cast<SymbolClass*>(e); s && s->m_flags.subtype == kSymbolDefinition)
            blocks.insert(s->m_symbolName);
        if (auto* m = dynamic_cast<MeshClass*>(e)) facets.push_back(m->NumFacets());
        if (auto* c = dynamic_cast<CircleClass*>(e)) arcs.push_back(c);
    }
    // A name already made gets the read's counter: A, then A1 taken, so A12.
    EXPECT_EQ(blocks, (std::multiset<std::string>{"A", "A1", "A12"}));
    // The run of three faces is one mesh; a face in another colour starts its own, and so does
    // one on another layer.
    ASSERT_EQ(facets.size(), 3u);
    // Only the sizes of the meshes matter, so they are sorted instead of relying on the order in
    // which the reader closes its runs. The two single faces come first and the run last.
    std::sort(facets.begin(), facets.end());
    EXPECT_EQ(facets[0], 1);
    EXPECT_EQ(facets[1], 1);
    EXPECT_GT(facets[2], 2) << "the run's faces in one mesh";
    // The bulge of 1 is a half circle through (0.5, -0.5), drawn with the negated width.
    ASSERT_EQ(arcs.size(), 1u);
    // A bulge is the tangent of a quarter of the arc's angle. The value 1 is the tangent of 45
    // degrees, so the arc covers 180 degrees and its radius is half the chord of length 1.
    EXPECT_NEAR(arcs[0]->Radius(), 0.5, 1e-9);
    EXPECT_NEAR(arcs[0]->m_flags.pen.GetWidth(), -0.5, 1e-6);
    // A negative colour number is a hidden layer, and so is a frozen one.
    unsigned short off = 0, ice = 0, faces = 0;
    ASSERT_EQ(pw_layerId("Off", &off), 0);
    ASSERT_EQ(pw_layerId("Ice", &ice), 0);
    ASSERT_EQ(pw_layerId("Faces", &faces), 0);
    EXPECT_EQ(layerlist->IsVisible(off), 0);
    EXPECT_EQ(layerlist->IsVisible(ice), 0);
    EXPECT_NE(layerlist->IsVisible(faces), 0);
}

TEST_F(OldDxfDrawing, WriteLeavesTheDrawingsNamesAndMembersAsTheyWere) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    // Three definitions named N, each with a line and an instance.
    for (int k = 0; k < 3; ++k) {
        // The names are equal on purpose. A DXF file needs distinct block names, the drawing does
        // not, so the writer has to rename for the file and leave the definitions alone.
        SymbolClass* def = nullptr;
        ASSERT_EQ(pw_Symbol(Pt3D(0, 0, 0), "N", &def), 0);
        thelist->Insert(reinterpret_cast<EntData*>(def));
        LineClass* line = nullptr;
        ASSERT_EQ(pw_Line(Pt3D(0, 0, 0), Pt3D(1 + k, 0, 0), &line), 0);
        thelist->Insert(line);
        pw_SymbolAdd(def, line);
    }
    // A group whose members keep their membership.
    GroupClass* group = nullptr;
    ASSERT_EQ(pw_Group(nullptr, &group), 0);
    std::vector<std::pair<LineClass*, int>> members;
    for (double y : {5.0, 6.0}) {
        LineClass* member = nullptr;
        ASSERT_EQ(pw_Line(Pt3D(0, y, 0), Pt3D(1, y, 0), &member), 0);
        pw_GroupAdd(member, group);
        thelist->Insert(member);
        // The membership is recorded after the line has joined the group and the list, as this is
        // the state the write has to restore or leave alone.
        members.emplace_back(member, int(member->m_flags.membership));
    }
    thelist->Insert(group);
    const std::string path = root + "names.dxf";
    ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, nullptr), 1);
    for (const auto& [member, membership] : members)
        EXPECT_EQ(int(member->m_flags.membership), membership);
    const std::vector<std::string> facts = Oracle(path);
    EXPECT_TRUE(Has(facts, "errors 0")) << Dump(facts);
    // The repeated names get one underscore more each time: N, N_, N__.
    EXPECT_TRUE(Has(facts, "block N 1")) << Dump(facts);
    EXPECT_TRUE(Has(facts, "block N_ 1")) << Dump(facts);
    EXPECT_TRUE(Has(facts, "block N__ 1")) << Dump(facts);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* s = dynamic_cast<SymbolClass*>(el->Data())) {
            EXPECT_STREQ(s->m_symbolName, "N") << "the drawing keeps its names";
        }
}

// The header's extents are the drawing's as it is when written: an edit leaves them to be
// gathered, and a line deleted since the last gathering no longer stretches them.
TEST_F(OldDxfDrawing, TheHeadersExtentsAreThoseOfTheDrawingAsWritten) {
    LineClass* near = nullptr;
    ASSERT_EQ(pw_Line(Pt3D(1, 2, 0), Pt3D(4, 6, 0), &near), 0);
    thelist->Insert(near);
    LineClass* far = nullptr;
    ASSERT_EQ(pw_Line(Pt3D(1, 2, 0), Pt3D(100, 50, 0), &far), 0);
    thelist->Insert(far);
    double box[6];
    // Gathers the extents once while the far line is still there, so that the remembered box
    // reaches (100, 50). Without this the test could not tell a stale box from a fresh one.
    ENTLIST_Extents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
    ASSERT_EQ(globals->m_extValid, 1);
    // Setting the flag directly does not by itself touch the remembered box. The call after it
    // marks the extents as edited, and the write must then gather them anew from the near line
    // alone.
    far->m_flags.deleted = 1;
    ENTLIST_ExtentsEdited();
    const std::string path = root + "extents.dxf";
    ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, nullptr), 1);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // getline leaves the CR of a CR LF line end in place; it is removed so that the search for
        // "$EXTMAX" matches the whole line.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    const auto at = std::find(lines.begin(), lines.end(), "$EXTMAX");
    ASSERT_NE(at, lines.end());
    // After the variable's name come code 10, x, code 20 and y, so x is two lines on and y four.
    // The line at offset 4 must exist before it is read.
    ASSERT_GT(lines.end() - at, 4);
    EXPECT_DOUBLE_EQ(std::stod(at[2]), 4.0) << "x";
    EXPECT_DOUBLE_EQ(std::stod(at[4]), 6.0) << "y";
}

} // namespace

namespace {

// The smallest file the reader accepts here: one ENTITIES section, with no header or tables. A
// test that needs tables puts its own TABLES section in front of this text.
std::string EntitiesFile(const std::string& entities) {
    return Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
}

TEST_F(OldDxfDrawing, SplineKeepsItsDegreeKnotsAndWeights) {
    // Flags 12 are 8 (planar) and 4 (rational). The counts have to agree with the groups appended
    // below: degree 2 and 3 control points need 3 + 2 + 1 = 6 knots, and there are no fit points.
    std::string spline =
        Dxf({{0, "SPLINE"}, {8, "0"}, {70, "12"}, {71, "2"}, {72, "6"}, {73, "3"}, {74, "0"}});
    for (const char* k : {"0", "0", "0", "1", "1", "1"})
        spline += Dxf({{40, k}});
    const char* ctrl[3][2] = {{"0", "0"}, {"1", "1"}, {"2", "0"}};
    for (auto& p : ctrl)
        spline += Dxf({{10, p[0]}, {20, p[1]}, {30, "0"}});
    // The middle weight differs from the others, so weights that were dropped or replaced by ones
    // would show.
    for (const char* w : {"1", "0.5", "1"})
        spline += Dxf({{41, w}});
    const std::string path = root + "spline.dxf";
    WriteBytes(path, EntitiesFile(spline));
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.Units = 0;
    ASSERT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
    BSplClass* made = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* b = dynamic_cast<BSplClass*>(el->Data()); b && !b->m_flags.deleted) made = b;
    ASSERT_NE(made, nullptr);
    // Three control points stay three (no doubled middle point), with the file's knots.
    EXPECT_EQ(made->m_degree, 2);
    EXPECT_EQ(made->m_knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(made->m_weights, (std::vector<double>{1, 0.5, 1}));
}

TEST_F(OldDxfDrawing, ReportListsWhatWasNotConverted) {
    struct Case {
        const char* name;
        std::string entities;
        std::vector<unsigned> strings; // the report's lines, by string id; empty: no report
    } const cases[] = {
        {"viewports alone",
         Dxf({{0, "VIEWPORT"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}),
         {739}},
        {"an empty paragraph text alone",
         Dxf({{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, ""}}),
         {}},
        {"an entity of a kind not known",
         Dxf({{0, "WIPEOUT"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}),
         {743}},
        {"a shape and a hatch",
         Dxf({{0, "SHAPE"},
              {8, "0"},
              {10, "0"},
              {20, "0"},
              {30, "0"},
              {0, "HATCH"},
              {8, "0"},
              {91, "0"}}),
         {733, 741}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "report.dxf";
        WriteBytes(path, EntitiesFile(c.entities));
        boxes.clear();
        // Entities that cannot be converted do not fail the read: it answers 1 and the loss is
        // told through the report.
        ASSERT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, nullptr), 1);
        const std::string report = dxfread_StatsReport();
        // With nothing to report there must be no box at all, not an empty one.
        if (c.strings.empty()) {
            EXPECT_EQ(report, "");
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        std::string expected;
        for (unsigned id : c.strings) {
            char line[256];
            const std::string s = SS_Text(id);
            // One tab after the longer names, two after the others.
            const bool oneTab = id == 734 || id == 740 || id == 743 || id == 744 || id == 745;
            // Builds the report line by line as the reader does: string 733 opens it, and the
            // other lines begin with a carriage return (13) that separates them from what came
            // before. The shape and hatch case is therefore 733 with its count, a return, then 741
            // with its count, each count right-aligned in four places.
            if (id == 733)
                std::snprintf(line, sizeof line, "%s:\t\t%4d", s.c_str(), 1);
            else if (oneTab)
                std::snprintf(line, sizeof line, "%c%s:\t%4d", 13, s.c_str(), 1);
            else
                std::snprintf(line, sizeof line, "%c%s:\t\t%4d", 13, s.c_str(), 1);
            expected += line;
        }
        EXPECT_EQ(report, expected);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, report);
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, TranslatorsWriteTheirDxfForms) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    // An arc about the downward normal, a four-point polygon, a triangle facet and two ellipses.
    auto* arc = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, -1), Pt3D(1, 0, 0), 1.0, 0.0, 90.0);
    thelist->Insert(arc);
    Pt3D quad[4] = {Pt3D(10, 0, 0), Pt3D(12, 0, 0), Pt3D(12, 2, 0), Pt3D(10, 2, 0)};
    PolyClass* poly = nullptr;
    ASSERT_EQ(pw_ArbPoly(quad, 4, &poly), 0);
    thelist->Insert(reinterpret_cast<EntData*>(poly));
    MeshClass* mesh = nullptr;
    // The fourth corner repeats the first, which is how a triangle is given. In the file the
    // 3DFACE must close the same way, with flag 8 hiding the fourth edge, which has no length.
    ASSERT_EQ(pw_Mesh(Pt3D(20, 0, 0), Pt3D(21, 0, 0), Pt3D(21, 1, 0), Pt3D(20, 0, 0), &mesh), 0);
    thelist->Insert(reinterpret_cast<EntData*>(mesh));
    // A full circle about the downward normal.
    thelist->Insert(new CircleClass(Pt3D(40, 0, 0), 1.0, Pt3D(0, 0, -1)));
    // 359.99995 is 0.00005 degrees short of a full turn and counts as full; 359.9 is 0.1 short and
    // does not. The pair stands on both sides of the limit of 0.0001.
    for (double sweep : {359.99995, 359.9}) {
        EllipseClass* e = nullptr;
        ASSERT_EQ(pw_Ellipse(Pt3D(30, 0, 0), Pt3D(34, 0, 0), 0.5, 0.0, sweep, &e), 0);
        thelist->Insert(reinterpret_cast<EntData*>(e));
    }
    const std::string path = root + "forms.dxf";
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.Version = 3;
    filter.ExportUnits = 0;
    ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
    const std::vector<std::string> f = Oracle(path);
    const std::string all = Dump(f);
    EXPECT_TRUE(Has(f, "errors 0")) << all;
    // Seen from above: the extrusion +z, start and end exchanged.
    EXPECT_TRUE(Has(f, "arc 0.000000 0.000000 1.000000 270.000000 0.000000 1.000000") ||
                Has(f, "arc 0.000000 0.000000 1.000000 270.000000 360.000000 1.000000"))
        << all;
    // The third and fourth corners are the polygon's fourth and third points.
    EXPECT_TRUE(Has(f, "solid 10.000000 0.000000 12.000000 0.000000 10.000000 2.000000 "
                       "12.000000 2.000000"))
        << all;
    EXPECT_TRUE(Has(f, "3dface flags 8 closes 1")) << all;
    // A full circle looks the same from both sides, so the writer can turn its downward normal up,
    // and no circle with an extrusion of -1 may be left.
    EXPECT_TRUE(Has(f, "circle-extrusion 1.000000")) << all;
    EXPECT_FALSE(Has(f, "circle-extrusion -1.000000")) << all;
    // Only the full one (within 0.0001 degrees) is an ELLIPSE; the other is the spline fitted
    // to it.
    EXPECT_TRUE(Has(f, "count ELLIPSE 1")) << all;
    EXPECT_TRUE(Has(f, "count SPLINE 1")) << all;
    // The main axis is the vector from the centre (30, 0) to (34, 0), the ratio is the 0.5 given
    // above, and the sweep is two pi in radians.
    EXPECT_TRUE(Has(f, "ellipse 4.000000 0.000000 ratio 0.500000 sweep 6.283185")) << all;
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, DiameterDimensionWritesTheFarChordPoint) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    auto* dim = new RadialDimen(&gDimenData);
    dim->m_flags.SetSubType(kDimSubDiameter);
    // With P0 at (1, 0) and P1 at the origin the far end of the diameter is the mirror of P1
    // through P0, (2, 0). The points are off centre so that a writer that confused the two would
    // give other numbers.
    const Pt3D pts[3] = {Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(-1, 1, 0)};
    dim->AssignPts(pts, 3);
    dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    dim->Regen();
    thelist->Insert(dim);
    // The versions share one path, so each write replaces the file of the previous one and the
    // facts are read before the next pass.
    for (unsigned short version : {0, 1, 2, 3}) {
        SCOPED_TRACE(version);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Version = version;
        filter.ExportUnits = 0;
        const std::string path = root + "diameter.dxf";
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
        const std::vector<std::string> f = Oracle(path);
        EXPECT_TRUE(Has(f, "errors 0")) << Dump(f);
        // 10 = P0 + (P0 - P1), 15 = P1.
        EXPECT_TRUE(Has(f, "dimpoints 3 2.000000 0.000000 0.000000 0.000000")) << Dump(f);
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, FitPointSplineKeepsItsFitPoints) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    const Pt3D fit[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0)};
    // Built through three points rather than from control points; the curve adds a tangent handle
    // at each end, which makes the five definition points checked below.
    auto* spline = new BSplClass(fit, 3, 1);
    spline->Regen();
    ASSERT_EQ(spline->NumDefPts, 5) << "three fit points and two tangent handles";
    thelist->Insert(spline);
    // The 2000 file can hold the fit points themselves and then has no control points. R12 has no
    // SPLINE entity, so there the curve goes out as a POLYLINE.
    struct Case {
        unsigned short version;
        const char* expected;
    } const cases[] = {{3, "spline fit 3 control 0"}, {0, "count POLYLINE 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Version = c.version;
        filter.ExportUnits = 0;
        const std::string path = root + "fit.dxf";
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
        const std::vector<std::string> f = Oracle(path);
        EXPECT_TRUE(Has(f, "errors 0")) << Dump(f);
        EXPECT_TRUE(Has(f, c.expected)) << Dump(f);
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, MillimetresScaleGeometryAndTheDottedLineType) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    // A dot (length 0) followed by a gap, which is negative by convention. The pattern is 0.125
    // long, and in millimetres 0.125 * 25.4 = 3.175, the length expected of the line type DOT.
    const double dots[2] = {0, -0.125};
    LFM_AddFont("DOT", "Dots", 2, dots);
    LineClass* line = nullptr;
    ASSERT_EQ(pw_Line(Pt3D(1, 2, 0), Pt3D(4, 6, 0), &line), 0);
    thelist->Insert(line);
    // A group's member and a symbol's instance are scaled too.
    GroupClass* group = nullptr;
    ASSERT_EQ(pw_Group(nullptr, &group), 0);
    LineClass* member = nullptr;
    ASSERT_EQ(pw_Line(Pt3D(0, 10, 0), Pt3D(1, 10, 0), &member), 0);
    pw_GroupAdd(member, group);
    thelist->Insert(member);
    thelist->Insert(group);
    SymbolClass* def = nullptr;
    ASSERT_EQ(pw_Symbol(Pt3D(0, 0, 0), "S", &def), 0);
    thelist->Insert(reinterpret_cast<EntData*>(def));
    // The insertion point is 10 inches along x, so the INSERT must stand at 254 mm.
    Pt3D at(10, 0, 0);
    SymbolClass* instance =
        SYMBOL_CreateInstance(reinterpret_cast<EntData*>(def), 1, &at, 0, Pt3D(1, 1, 1), Pt3D());
    ASSERT_NE(instance, nullptr);
    thelist->Insert(reinterpret_cast<EntData*>(instance));
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.Version = 2;
    // Choice 2 is millimetres: every coordinate is multiplied by 25.4, so the line from (1, 2) to
    // (4, 6) is expected from (25.4, 50.8) to (101.6, 152.4).
    filter.ExportUnits = 2;
    const std::string path = root + "mm.dxf";
    ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
    const std::vector<std::string> f = Oracle(path);
    EXPECT_TRUE(Has(f, "errors 0")) << Dump(f);
    EXPECT_TRUE(Has(f, "ltype DOT 3.175000")) << Dump(f);
    EXPECT_TRUE(Has(f, "line 25.400000 50.800000 101.600000 152.400000 Layer_1")) << Dump(f);
    // The group's member: y of 10 becomes 254 and the end at x of 1 becomes 25.4. Scaled twice,
    // once for the group and once for itself, it would stand elsewhere.
    EXPECT_TRUE(Has(f, "line 0.000000 254.000000 25.400000 254.000000 Layer_1")) << Dump(f);
    EXPECT_TRUE(Has(f, "insert S 254.000000 0.000000")) << Dump(f);
    // The drawing keeps its inches.
    EXPECT_DOUBLE_EQ(line->m_pts[1].x, 4.0);
}

} // namespace

namespace {

// A progress window that keeps what it was told.
struct Recorder : DxfProgress {
    std::vector<std::string>* labels;
    std::vector<double>* bars;
    void SetLabel1(const std::string& t) override { labels->push_back("1:" + t); }
    void SetLabel2(const std::string& t) override { labels->push_back("2:" + t); }
    void SetProgressVal1(double v) override { bars->push_back(v); }
    // The second bar is ignored; only the first one follows the run through the stages.
    void SetProgressVal2(double) override {}
};

TEST_F(OldDxfDrawing, ProgressRunsThroughTheStages) {
    std::vector<std::string> labels;
    std::vector<double> bars;
    // The hook is a factory that the reader calls when it wants its window. The lambda refers to
    // the two vectors of this test, so the hook has to be cleared before they go out of scope.
    DXF_ProgressWindow() = [&] {
        auto r = std::make_unique<Recorder>();
        r->labels = &labels;
        r->bars = &bars;
        return std::unique_ptr<DxfProgress>(std::move(r));
    };
    const std::string path = root + "stages.dxf";
    WriteBytes(path, EntitiesFile(Dxf({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}})));
    // The status area shows the wait cursor while the stages run.
    const long waits = promptStatus.waitSteps;
    EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, nullptr), 1);
    EXPECT_GT(promptStatus.waitSteps, waits) << "the wait cursor turns";
    DXF_ProgressWindow() = nullptr;
    // The labels are indexed below, so their number is checked first. Titles carry the prefix "1:"
    // and stage names "2:", which also shows that each went to the right line of the window.
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[0], "1:" + SS_Text(3195));
    EXPECT_EQ(labels[1], "2:" + SS_Text(747));
    EXPECT_EQ(labels.back(), "2:" + SS_Text(731));
    ASSERT_FALSE(bars.empty());
    // The first step fills one part of thirteen and the last one the whole bar.
    EXPECT_DOUBLE_EQ(bars.front(), 1.0 / 13);
    EXPECT_DOUBLE_EQ(bars.back(), 1.0);
    // is_sorted allows equal neighbours, so a stage may report the same value twice but may not
    // step back.
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << "the stages run forward";
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, EzdxfDrawingsComeInByTheConvertersRules) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    for (const char* version : {"R2000", "R12"}) {
        SCOPED_TRACE(version);
        const std::string path = root + version + ".dxf";
        // The script's "make" mode builds the input with ezdxf, so the reader is tried on files
        // that our own writer had no part in.
        const std::string make =
            std::string("/usr/bin/python3 ") + QM_OLDDXF_ORACLE + " make " + path + " " + version;
        ASSERT_EQ(std::system(make.c_str()), 0);
        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
        // Maps each text to the name of its entity. Two entities with the same string leave one
        // entry, with the name of the later one.
        std::map<std::string, std::string> texts; // string -> name
        std::vector<DimenClass*> dims;
        std::vector<LineClass*> construction, polylines3d;
        std::vector<CircleClass*> groupArcs;
        long groups = 0, meshes = 0, polygons = 0, splines = 0, ellipses = 0, instances = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted) continue;
            if (auto* t = dynamic_cast<TextClass*>(e)) {
                char s[256] = {}, name[64] = {};
                // This form of pw_strText, with a size, copies the text out of the entity; the
                // form with two arguments used elsewhere sets it. The names come out the same way,
                // and both buffers start zeroed.
                pw_strText(s, short(sizeof s), t);
                pw_nameEntity(e, name, short(sizeof name));
                texts[s] = name;
            }
            if (auto* d = dynamic_cast<DimenClass*>(e)) dims.push_back(d);
            // Outside the blocks (a dimension's block has its own pieces).
            if (e->m_flags.membership != 0) continue;
            if (e->m_flags.type == ENT_GROUP)
                LINK_ForEachChild(
                    e, 34,
                    [](EntData* member, void* arcs) -> short {
                        if (auto* c = dynamic_cast<CircleClass*>(member))
                            static_cast<std::vector<CircleClass*>*>(arcs)->push_back(c);
                        return 1;
                    },
                    &groupArcs);
            groups += e->m_flags.type == ENT_GROUP;
            meshes += e->m_flags.type == ENT_MESH;
            polygons += e->m_flags.type == ENT_POLY;
            splines += e->m_flags.type == ENT_BSPL;
            ellipses += e->m_flags.type == ENT_ELLIPSE;
            instances += e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolInstance;
            if (auto* l = dynamic_cast<LineClass*>(e)) {
                if (l->m_flags.subtype == 3) construction.push_back(l);
                // Three definition points on one line entity: that is the 3D polyline, kept as a
                // chain instead of being split into segments.
                if (l->NumDefPts == 3) polylines3d.push_back(l);
            }
        }
        // The attribute definition shows its prompt and is named by its tag; the attribute
        // shows its value.
        EXPECT_EQ(texts["Which door"], "TAG");
        EXPECT_EQ(texts["D1"], "TAG");
        // The literal is split after \xa5 because the digits 5 and 0 would otherwise be read as
        // part of the hexadecimal escape.
        EXPECT_TRUE(texts.count("Plan \xa5"
                                "50"))
            << "%%c is the diameter sign";
        EXPECT_EQ(instances, 1);
        // Types 0, 4, 3, 2, 5 and 6 by their classes and subtypes; ezdxf writes its aligned
        // dimension as a rotated one (type 0 at 36.87 degrees), vertical by the rule.
        std::multiset<int> subtypes;
        for (DimenClass* d : dims)
            subtypes.insert(d->m_flags.subtype);
        // The eight dimensions by their subtypes. A multiset ignores the order in the list but
        // still demands two horizontal and two angular ones.
        EXPECT_EQ(subtypes, (std::multiset<int>{kDimSubHorizontal, kDimSubHorizontal,
                                                kDimSubVertical, kDimSubRadius, kDimSubDiameter,
                                                kDimSubAngular, kDimSubAngular, kDimSubOrdinateH}));
        std::vector<DimenClass*> linear;
        for (DimenClass* d : dims) {
            if (d->m_flags.subtype == kDimSubHorizontal) linear.push_back(d);
            // As large as the text field it is filled from. It stays an empty string when the
            // dimension has no text piece 6, and the comparisons with the prefixes then fail
            // instead of reading through null.
            char prefix[sizeof TextClass::m_text] = {};
            if (TextClass* t = d->GetTextPtr(6))
                std::snprintf(prefix, sizeof prefix, "%s", t->m_text);
            if (d->m_flags.subtype == kDimSubRadius) {
                EXPECT_STREQ(prefix, "R ");
            }
            if (d->m_flags.subtype == kDimSubDiameter) {
                EXPECT_STREQ(prefix, "\xa5 ");
            }
        }
        ASSERT_EQ(linear.size(), 2u);
        // Orders the two horizontal dimensions from the top down, so that linear[0] is the one
        // with the overrides wherever the reader put it in the list.
        std::sort(linear.begin(), linear.end(),
                  [](DimenClass* a, DimenClass* b) { return a->m_pts[0].y > b->m_pts[0].y; });
        // The first with its DSTYLE text height and extension-line overshoot.
        EXPECT_NEAR(linear[0]->TextHeight(1), 0.5, 1e-9);
        EXPECT_NEAR(linear[0]->WitnessOver(1), 0.2, 1e-9);
        // Without overrides a dimension takes its style of the file's table ("Standard",
        // text and arrows 2.5 high), not the toolkit's defaults.
        for (DimenClass* d : dims)
            if (d->m_flags.subtype == kDimSubVertical) {
                EXPECT_NEAR(d->TextHeight(1), 2.5, 1e-9);
                EXPECT_NEAR(d->ArrowHeight(1), 2.5, 1e-9);
                EXPECT_NEAR(d->WitnessOver(1), 1.25, 1e-9);
            }
        EXPECT_NEAR(linear[0]->ArrowHeight(1), 2.5, 1e-9) << "the style under the overrides";
        // The second's arrows by name (the oblique one last) and twice its measured 6.
        EXPECT_EQ(int(linear[1]->ArrowType()), 6);
        const std::string value = linear[1]->GetText();
        // The dimension measures 6 and its linear factor is 2. Comparing the number in the
        // finished text shows that the factor reached the text and was not just stored.
        EXPECT_NEAR(std::atof(value.c_str()), 12.0, 1e-9) << value;
        // The face run, the polyface and the grid are three meshes; SOLID and TRACE polygons.
        EXPECT_EQ(meshes, 3);
        EXPECT_EQ(polygons, 2);
        // The 3D polyline is one line through its three vertices.
        ASSERT_EQ(polylines3d.size(), 1u);
        EXPECT_NEAR(polylines3d[0]->m_pts[2].z, 2.0, 1e-9);
        // R12 has no LWPOLYLINE, MTEXT, SPLINE, ELLIPSE, RAY or XLINE, so what they turn into is
        // checked for the 2000 file alone.
        if (std::string(version) == "R2000") {
            EXPECT_EQ(groups, 1) << "the closed three-vertex LWPOLYLINE";
            EXPECT_EQ(groupArcs.size(), 1u) << "its bulged segment";
            EXPECT_TRUE(texts.count("Notes"));
            EXPECT_EQ(splines, 1);
            EXPECT_EQ(ellipses, 1);
            // The ray from its base, the construction line both ways, long enough for the view.
            ASSERT_EQ(construction.size(), 2u);
            double longest = 0;
            // Takes the length in the plane of the longest of the two; at least one of them must
            // reach across any ordinary view.
            for (LineClass* l : construction)
                longest = std::max(longest, std::hypot(l->m_pts[1].x - l->m_pts[0].x,
                                                       l->m_pts[1].y - l->m_pts[0].y));
            EXPECT_GE(longest, 10000.0);
        }
        scratch.FreeList(1);
        thelist = kept;
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, SolidsTravelAsSatOfTheirVersionThroughFilesThatGo) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    auto* block = new SolidClass();
    block->m_flags.SetSubType(120);
    // The position of the block's corner; with the three sizes of 2 set below this is a cube from
    // there along the axes.
    const Pt3D corner(10, 0, 0);
    block->AssignPts(&corner, 1);
    for (int i = 0; i < 3; ++i)
        SOLIDU_Dim(block->data, i) = 2;
    block->data.XAxis = Pt3D(1, 0, 0);
    block->data.YAxis = Pt3D(0, 1, 0);
    // Builds the body from the corner, sizes and axes, so all of them have to be set before this
    // call, and Regen follows once the solid is in the list.
    ASSERT_EQ(GEI_BlockSolid(block), 1);
    thelist->Insert(block);
    block->Regen();
    // Counts the files in the temporary directory whose names begin with "oldsat" or "oldacis",
    // the ones the translator uses on the way to and from SAT. rfind with a position of 0 tests
    // just the beginning of the name.
    auto leftovers = [] {
        long n = 0;
        const std::string dir = FILE_BuildTempFile("");
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            n += name.rfind("oldsat", 0) == 0 || name.rfind("oldacis", 0) == 0;
        }
        return n;
    };
    // R12 has no solids and gets faces. R13 and R14 carry SAT of version 400 and the 2000 file
    // version 700, so the SAT version follows the file's and is not fixed.
    struct Case {
        unsigned short version;
        const char* fact;
    } const cases[] = {{0, "count 3DFACE"},
                       {1, "acis 3DSOLID 400"},
                       {2, "acis 3DSOLID 400"},
                       {3, "acis 3DSOLID 700"}};
    const std::string path = root + "solid.dxf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Version = c.version;
        filter.ExportUnits = 0;
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
        const std::vector<std::string> f = Oracle(path);
        const std::string all = Dump(f);
        EXPECT_TRUE(Has(f, "errors 0")) << all;
        // A search by part of a line, since the facts go on with a count that the table does not
        // fix.
        EXPECT_NE(all.find(c.fact), std::string::npos) << all;
        // The SAT header counts the records.
        if (c.version > 0) {
            // The starting values differ, so if either line is missing from the facts the
            // comparison below fails instead of matching by chance.
            long records = -1, said = -2;
            for (const std::string& l : f) {
                // Twelve is the length of "acisrecords " with its blank; what follows is the
                // number of records found. The other line gives the SAT version and then the
                // number its header claims.
                if (l.rfind("acisrecords ", 0) == 0) records = std::stol(l.substr(12));
                int v = 0, n = 0;
                if (std::sscanf(l.c_str(), "acis 3DSOLID %d %d", &v, &n) == 2) said = n;
            }
            EXPECT_GT(records, 0) << all;
            EXPECT_EQ(said, records) << all;
        }
        // Checked after every version, so a temporary file left by one write is blamed on that
        // write.
        EXPECT_EQ(leftovers(), 0);
    }
    // The 2000 file reads back as a solid.
    EntListClass* kept = thelist;
    EntListClass scratch;
    thelist = &scratch;
    kvoDXFFilterC in(nullptr, 0, nullptr, "");
    in.Units = 0;
    // The loop wrote each version over the last, so the path now holds the 2000 file.
    EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &in), 1);
    long solids = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        solids += el->Data() && el->Data()->m_flags.type == ENT_SOLID;
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(leftovers(), 0);
    scratch.FreeList(1);
    thelist = kept;
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, ReadAbortedMidwayReleasesWhatItMade) {
    // Blocks with members and entities after them, stopped at every point in turn.
    std::string file = Dxf({{0, "SECTION"}, {2, "BLOCKS"}});
    file += Block("A") + Block("B");
    file += Dxf({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    file += Dxf({{0, "INSERT"}, {8, "0"}, {2, "A"}, {10, "1"}, {20, "1"}, {30, "0"}});
    file += Face("0", "2", "0") + Face("0", "2", "3");
    file += Dxf({{0, "ENDSEC"}, {0, "EOF"}});
    const std::string path = root + "abort.dxf";
    WriteBytes(path, file);
    const long before = CountLive();
    // Each pass stops the read one probe call later than the one before: in the first block, in
    // the second, among the entities and so on. Twelve is only an upper bound, as the loop ends by
    // itself when the read finishes first.
    for (int stop = 1; stop <= 12; ++stop) {
        SCOPED_TRACE(stop);
        int calls = 0;
        // Raises kind 6 at exactly the call with the number stop and answers 0 otherwise. The
        // counter is captured by reference, so the hook is cleared directly after the read and
        // calls then tells how far it came.
        AD_CriticalProbe() = [&calls, stop] { return short(++calls == stop ? 6 : 0); };
        boxes.clear();
        const short result = DXF_Read(FileNameSpec(path.c_str()), 0, nullptr);
        AD_CriticalProbe() = nullptr;
        // Fewer calls than the stop means that the error was never raised; the read must then have
        // succeeded, and larger stops would show nothing new.
        if (calls < stop) {
            EXPECT_EQ(result, 1) << "the file ended before the stop";
            break;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(CountLive(), before) << "nothing was inserted";
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, ThicknessIsAnExtrudedMeshAndGoesBackAsThickness) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    const std::string path = root + "thick.dxf";
    // Group 39 is the thickness: a line from (0, 0) to (3, 0) with 2 along z stands for an upright
    // rectangle of 3 by 2.
    WriteBytes(path, EntitiesFile(Dxf({{0, "LINE"},
                                       {8, "0"},
                                       {39, "2"},
                                       {10, "0"},
                                       {20, "0"},
                                       {30, "0"},
                                       {11, "3"},
                                       {21, "0"},
                                       {31, "0"}})));
    kvoDXFFilterC in(nullptr, 0, nullptr, "");
    in.Units = 0;
    ASSERT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &in), 1);
    long meshes = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        meshes += el->Data() && el->Data()->m_flags.type == ENT_MESH;
    EXPECT_EQ(meshes, 1) << "the line's thickness as a mesh";
    const std::string out = root + "thick_out.dxf";
    // Writes the drawing as the read left it, with a mesh in place of thickness. To give back a
    // LINE with thickness 2 the writer has to recognise that mesh as belonging to the line.
    ASSERT_EQ(DXF_Write(FileNameSpec(out.c_str()), 0, 2, 1, nullptr), 1);
    const std::vector<std::string> f = Oracle(out);
    EXPECT_TRUE(Has(f, "errors 0")) << Dump(f);
    EXPECT_TRUE(Has(f, "thickness LINE 2.000000")) << Dump(f);
    // The blank after the kind keeps the search to the count line of 3DFACE itself; no such line
    // may exist, whatever its number.
    EXPECT_EQ(Dump(f).find("count 3DFACE "), std::string::npos)
        << "the mesh is the line's thickness, not faces too";
}

} // namespace

namespace {

// One text per line of two points, circle, point, text and symbol instance of the drawing
// outside the symbol definitions, sorted, to 1e-9.
std::vector<std::string> Signatures() {
    std::vector<std::string> out;
    auto num = [](double v) {
        char buf[40];
        // Rounds to the ninth decimal, and then writes a zero of either sign as 0.0: a tiny
        // negative value would otherwise print as "-0.000000000" and differ from its equal.
        const double r = std::round(v * 1e9) / 1e9;
        std::snprintf(buf, sizeof buf, "%.9f", r == 0 ? 0.0 : r);
        return std::string(buf);
    };
    auto pt = [&](const Pt3D& p) { return num(p.x) + "," + num(p.y) + "," + num(p.z); };
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        // Members of symbol definitions lie on the storage layer and are left out, as are entities
        // without points, which the branches below would read.
        if (!e || e->m_flags.deleted || e->LayerId() == kSymbolStorageLayer || !e->m_pts) continue;
        // Construction lines (subtype 3) and lines of three or more points are not compared. For
        // circles the angle goes in as a rounded absolute value, so an arc that came back running
        // the other way round its normal still matches.
        if (e->m_flags.type == ENT_LINE && e->NumDefPts == 2 && e->m_flags.subtype != 3)
            out.push_back("line " + pt(e->m_pts[0]) + " " + pt(e->m_pts[1]));
        else if (auto* c = dynamic_cast<CircleClass*>(e))
            out.push_back("circle " + pt(c->Center()) + " " + num(c->Radius()) + " " +
                          std::to_string(std::lround(std::fabs(c->Angle()))));
        else if (e->m_flags.type == ENT_POINT)
            out.push_back("point " + pt(e->m_pts[0]));
        else if (auto* t = dynamic_cast<TextClass*>(e))
            out.push_back(std::string("text ") + t->m_text + " " + pt(t->m_pts[0]));
        else if (e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolInstance)
            out.push_back("insert " + pt(e->m_pts[0]));
    }
    // std::includes in the test below needs both lists sorted.
    std::sort(out.begin(), out.end());
    return out;
}

long KindCount(const std::vector<std::string>& facts, const std::string& kind) {
    for (const std::string& f : facts)
        if (f.rfind("count " + kind + " ", 0) == 0) return std::stol(f.substr(7 + kind.size()));
    return 0;
}

TEST_F(OldDxfDrawing, EveryKindWritesInEveryVersionAndReadsBack) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    const OldDxfKinds made = OldDxfEveryKind();
    // Taken before any write: it serves as the reference for every version, so a write that
    // altered the drawing would also be noticed in the passes after it.
    const std::vector<std::string> before = Signatures();
    ASSERT_GE(before.size(), 7u) << ::testing::PrintToString(before);
    const long entities = CountLive();
    struct Case {
        unsigned short version;
        const char* acadver;
    } const cases[] = {{0, "AC1009"}, {1, "AC1012"}, {2, "AC1014"}, {3, "AC1015"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acadver);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Version = c.version;
        filter.ExportUnits = 0;
        const std::string path = root + "every" + std::to_string(c.version) + ".dxf";
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
        EXPECT_EQ(CountLive(), entities) << "the write adds nothing to the drawing";
        const std::vector<std::string> f = Oracle(path);
        const std::string all = Dump(f);
        EXPECT_TRUE(Has(f, std::string("acadver ") + c.acadver)) << all;
        EXPECT_TRUE(Has(f, "errors 0")) << all;
        // R12 lacks ellipses, splines and solids. The expected counts below switch on this: those
        // kinds drop to 0, and the polylines and faces that replace them go up.
        const bool r12 = c.version == 0;
        // Lines: the line, the symbol's line in its block, the group's two, the hatch's lines,
        // the dimension pieces and the drawing view's.
        EXPECT_GE(KindCount(f, "LINE"), 4) << all;
        EXPECT_EQ(KindCount(f, "CIRCLE"), 1) << all;
        EXPECT_EQ(KindCount(f, "ARC"), 1) << all;
        EXPECT_EQ(KindCount(f, "POINT"), 1) << all;
        EXPECT_GE(KindCount(f, "TEXT"), 1) << all;
        EXPECT_EQ(KindCount(f, "SOLID"), 1) << all;
        EXPECT_EQ(KindCount(f, "INSERT"), 1) << all;
        EXPECT_EQ(KindCount(f, "DIMENSION"), 2) << all;
        // The polygon's outline, the three-point line, and in R12 the curves it has no form of.
        EXPECT_GE(KindCount(f, "POLYLINE"), r12 ? 5 : 2) << all;
        // The mesh facet, and in R12 the solid's and the sheet's facets.
        EXPECT_GE(KindCount(f, "3DFACE"), r12 ? 3 : 1) << all;
        EXPECT_EQ(KindCount(f, "ELLIPSE"), r12 ? 0 : 1) << all;
        // Two B-splines, the conic and the half ellipse.
        EXPECT_EQ(KindCount(f, "SPLINE"), r12 ? 0 : 4) << all;
        EXPECT_GE(KindCount(f, "3DSOLID"), r12 ? 0 : 2) << all;
        // The bound above is met by any number when it is 0, so for R12 the absence of solids is
        // checked on its own.
        if (r12) {
            EXPECT_EQ(KindCount(f, "3DSOLID"), 0) << all;
        }
        EXPECT_TRUE(Has(f, "text Room %%D")) << all;
        // The control-point B-spline is planar, not rational.
        if (!r12) {
            EXPECT_TRUE(Has(f, "splineflags 4 8")) << all;
        }

        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC in(nullptr, 0, nullptr, "");
        in.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &in), 1);
        const std::vector<std::string> back = Signatures();
        // The file brings back more than was compared before, such as the pieces that stand in for
        // other kinds, so the old signatures only have to be contained in the new ones. Repeated
        // signatures count: two equal lines need two on the way back.
        EXPECT_TRUE(std::includes(back.begin(), back.end(), before.begin(), before.end()))
            << "before " << ::testing::PrintToString(before) << "\nback "
            << ::testing::PrintToString(back);
        scratch.FreeList(1);
        thelist = kept;
    }
    (void)made;
}

} // namespace

namespace {

// A POLYLINE of the flags, smoothing type and mesh counts with its vertices (x, y, z, flags,
// bulge; a face's indices as x, y, z and the fourth in bulge) and its SEQEND.
std::string Polyline(int flags, int smooth, std::initializer_list<std::array<double, 5>> vertices,
                     int m = 0, int n = 0, double width = 0) {
    // Prints whole numbers without decimals, so flags and counts come out as "4" and can share
    // this helper with coordinates such as 0.5.
    auto num = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    std::string out = Dxf({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}});
    // The strings made by num are temporaries. They live until the end of this statement, by which
    // time Dxf has copied them.
    out += Dxf({{70, num(flags).c_str()},
                {71, num(m).c_str()},
                {72, num(n).c_str()},
                {75, num(smooth).c_str()},
                {40, num(width).c_str()},
                {41, num(width).c_str()}});
    for (const auto& v : vertices) {
        const int vf = int(v[3]);
        out += Dxf({{0, "VERTEX"}, {8, "0"}, {70, num(vf).c_str()}});
        // Exactly 128 marks a face record of a polyface: its point is unused and groups 71 to 74
        // hold vertex numbers starting at 1. The polyface's own corners have 192, which is 128 +
        // 64, and take the other branch with real coordinates.
        if (vf == 128) {
            out += Dxf({{10, "0"},
                        {20, "0"},
                        {30, "0"},
                        {71, num(v[0]).c_str()},
                        {72, num(v[1]).c_str()},
                        {73, num(v[2]).c_str()},
                        {74, num(v[4]).c_str()}});
        } else {
            out += Dxf({{10, num(v[0]).c_str()},
                        {20, num(v[1]).c_str()},
                        {30, num(v[2]).c_str()},
                        {42, num(v[4]).c_str()}});
        }
    }
    return out + Dxf({{0, "SEQEND"}, {8, "0"}});
}

TEST_F(OldDxfDrawing, PolylinesComeInByTheirFlagsSmoothingAndClosing) {
    struct Case {
        const char* name;
        // In the POLYLINE flags 1 is closed, 4 spline-fitted, 8 a 3D polyline, 16 a grid and 64 a
        // polyface, so 9 is a closed 3D one: its three vertices give a chain of four points, the
        // last back at the start. The fitted case has (1, 1) twice and gives three points, not
        // four. In the polyface the triangle is one facet and the quadrilateral two; the face
        // naming vertex 9 of 4 adds none.
        std::string entity;
        long lines, arcs, chains, splines, facets; // chains: line entities of 3 or more points
        long chainPoints;
        // The width of the two-point lines. 1.0 is the value the loop below starts from and stands
        // for cases without such lines or with an unset width; it is compared only when the case
        // expects lines.
        float width;
    } const cases[] = {
        {"an open 2D polyline of width 0.5",
         Polyline(0, 0, {{0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {2, 2, 0, 0, 0}}, 0, 0, 0.5), 2, 0, 0, 0,
         0, 0, -0.5f},
        {"a closed 2D polyline closes with its last bulge",
         Polyline(1, 0, {{0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {2, 2, 0, 0, 1}}), 2, 1, 0, 0, 0, 0,
         1.0f},
        {"a closed 3D polyline is one line back to its start",
         Polyline(9, 0, {{0, 0, 0, 32, 0}, {1, 0, 1, 32, 0}, {1, 1, 2, 32, 0}}), 0, 0, 1, 0, 0, 4,
         1.0f},
        {"spline vertices with cubic smoothing are a B-spline, the frame points left out",
         Polyline(4, 6,
                  {{0, 0, 0, 16, 0},
                   {0, 0, 0, 8, 0},
                   {1, 1, 0, 8, 0},
                   {2, 0, 0, 8, 0},
                   {3, 1, 0, 8, 0}}),
         0, 0, 0, 1, 0, 0, 1.0f},
        {"fitted vertices of flags 0 without smoothing are a line through them",
         Polyline(4, 0, {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 0, 0, 0, 0}}), 0, 0,
         1, 0, 0, 3, 1.0f},
        {"another smoothing type makes nothing",
         Polyline(4, 3, {{0, 0, 0, 8, 0}, {1, 1, 0, 8, 0}, {2, 0, 0, 8, 0}}), 0, 0, 0, 0, 0, 0,
         1.0f},
        // The quadrilateral is two facets.
        {"a polyface of a triangle and a quadrilateral; a face past the list drops",
         Polyline(64, 0,
                  {{0, 0, 0, 192, 0},
                   {1, 0, 0, 192, 0},
                   {1, 1, 0, 192, 0},
                   {0, 1, 0, 192, 0},
                   {1, 2, 3, 128, 0},
                   {1, 2, 3, 128, 4},
                   {1, 2, 9, 128, 0}},
                  4, 2),
         0, 0, 0, 0, 3, 0, 1.0f},
        {"a 2 by 2 grid mesh",
         Polyline(16, 0, {{0, 0, 0, 64, 0}, {0, 1, 0, 64, 0}, {1, 0, 0, 64, 0}, {1, 1, 1, 64, 0}},
                  2, 2),
         0, 0, 0, 0, 1, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "poly.dxf";
        WriteBytes(path, EntitiesFile(c.entity));
        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
        long lines = 0, arcs = 0, chains = 0, splines = 0, facets = 0, chainPoints = 0;
        float width = 1.0f;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted) continue;
            // Counts a segment and keeps its width; with several segments the last one's width is
            // compared, which suffices since a case gives all its segments one width.
            if (e->m_flags.type == ENT_LINE && e->NumDefPts == 2)
                ++lines, width = e->m_flags.pen.GetWidth();
            if (e->m_flags.type == ENT_LINE && e->NumDefPts >= 3)
                ++chains, chainPoints = e->NumDefPts;
            if (e->m_flags.type == ENT_CIRCLE) ++arcs;
            if (e->m_flags.type == ENT_BSPL) ++splines;
            if (auto* m = dynamic_cast<MeshClass*>(e)) facets += m->NumFacets();
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arcs, c.arcs);
        EXPECT_EQ(chains, c.chains);
        EXPECT_EQ(splines, c.splines);
        EXPECT_EQ(facets, c.facets);
        if (c.chains) {
            EXPECT_EQ(chainPoints, c.chainPoints);
        }
        if (c.lines) {
            EXPECT_FLOAT_EQ(width, c.width);
        }
        scratch.FreeList(1);
        thelist = kept;
    }
}

} // namespace

namespace {

// A horizontal DIMENSION from (0, 0) to (6, 0) with the extended data's groups after it.
std::string Dimension(const std::string& xdata) {
    return Dxf({{0, "DIMENSION"},
                {8, "0"},
                {3, "STANDARD"},
                {10, "6"},
                {20, "2"},
                {30, "0"},
                {11, "3"},
                {21, "2"},
                {31, "0"},
                {70, "0"},
                {13, "0"},
                {23, "0"},
                {33, "0"},
                {14, "6"},
                {24, "0"},
                {34, "0"},
                {1001, "ACAD"}}) +
           xdata;
}
// Writes the overrides as AutoCAD keeps them in extended data: between braces, each variable's
// group number as a 1070 integer followed by its value.
std::string Dstyle(std::initializer_list<std::pair<int, const char*>> pairs) {
    std::string out = Dxf({{1000, "DSTYLE"}, {1002, "{"}});
    for (const auto& [code, value] : pairs) {
        out += Dxf({{1070, std::to_string(code).c_str()}});
        // The value's kind by its look: a name, an integer or a real.
        const std::string v = value;
        const bool name =
            !v.empty() && (v[0] == '_' || std::isalpha(static_cast<unsigned char>(v[0])));
        // The value's look picks its group: "_INTEGRAL" goes out as a 1000 string, "1" as a 1070
        // integer and "0.3" as a 1040 real. A case that means a real must therefore write the
        // point, as in "2.0".
        const int group = name ? 1000 : v.find('.') == std::string::npos ? 1070 : 1040;
        out += Dxf({{group, value}});
    }
    return out + Dxf({{1002, "}"}});
}

TEST_F(OldDxfDrawing, DimensionStyleOverridesAndArrowNames) {
    struct Case {
        const char* name;
        std::string xdata;
        std::function<void(DimenClass*)> check;
    } const cases[] = {
        {"overall scale", Dstyle({{40, "2.0"}}),
         [](DimenClass* d) {
             // The scale multiplies the sizes. The last case shows a plain text height of 0.18,
             // and 0.18 * 2 = 0.36; the arrow's width stays twice its height, 0.72.
             EXPECT_NEAR(d->ArrowHeight(1), 0.36, 1e-9);
             EXPECT_NEAR(d->ArrowWidth(1), 0.72, 1e-9);
             EXPECT_NEAR(d->TextHeight(1), 0.36, 1e-9);
             EXPECT_NEAR(d->WitnessGap(1), 0.36, 1e-9);
         }},
        {"arrow size", Dstyle({{41, "0.3"}}),
         [](DimenClass* d) {
             EXPECT_NEAR(d->ArrowHeight(1), 0.3, 1e-9);
             // Only the height is given in the file; the width follows as twice that, 2 * 0.3.
             EXPECT_NEAR(d->ArrowWidth(1), 0.6, 1e-9);
         }},
        {"gap and overshoot", Dstyle({{42, "0.1"}, {44, "0.25"}}),
         [](DimenClass* d) {
             EXPECT_NEAR(d->WitnessGap(1), 0.1, 1e-9);
             EXPECT_NEAR(d->WitnessOver(1), 0.25, 1e-9);
         }},
        {"tolerance limits", Dstyle({{47, "0.01"}, {48, "0.02"}}),
         [](DimenClass* d) {
             EXPECT_NEAR(d->TolUpper(), 0.01, 1e-9);
             EXPECT_NEAR(d->TolLower(), 0.02, 1e-9);
             // Limits alone set type 3, although no override switches tolerances on. The next case
             // switches them on without limits and gets type 2.
             EXPECT_EQ(d->ToleranceType(), 3);
         }},
        {"tolerance on", Dstyle({{71, "1"}}),
         [](DimenClass* d) { EXPECT_EQ(d->ToleranceType(), 2); }},
        {"negative gap", Dstyle({{147, "-0.5"}}),
         [](DimenClass* d) { EXPECT_EQ(d->ToleranceType(), 7); }},
        {"extension lines", Dstyle({{75, "1"}, {76, "0"}}),
         [](DimenClass* d) {
             // Variable 75 suppresses the first extension line and 76 the second, so a 1 in the
             // file becomes a 0 in the dimension, and the 0 leaves the second one drawn.
             EXPECT_EQ(d->WitnessStart(), 0);
             EXPECT_NE(d->WitnessEnd(), 0);
         }},
        {"text height and tolerance text scale", Dstyle({{140, "0.4"}, {146, "0.7"}}),
         [](DimenClass* d) {
             EXPECT_NEAR(d->TextHeight(1), 0.4, 1e-9);
             EXPECT_NEAR(d->TolTextPercent(), 0.7, 1e-9);
         }},
        {"decimals and zeros", Dstyle({{271, "2"}, {272, "3"}, {284, "1"}}),
         [](DimenClass* d) {
             EXPECT_EQ(d->DimNumDecimals(), 2);
             EXPECT_EQ(d->TolNumDecimals(), 3);
             EXPECT_EQ(d->TolLeadingZeros(), 1);
         }},
        {"linear factor", Dstyle({{144, "-2.0"}}),
         [](DimenClass* d) {
             const std::string text = d->GetText();
             // The factor is -2, but only its size counts: the measured 6 is shown as 12, not as
             // -12.
             EXPECT_NEAR(std::atof(text.c_str()), 12.0, 1e-9) << text;
         }},
        {"an arrow by name", Dstyle({{6, "_INTEGRAL"}}),
         [](DimenClass* d) { EXPECT_EQ(int(d->ArrowType()), 5); }},
        {"an arrow of a name not known", Dstyle({{7, "MYARROW"}}),
         [](DimenClass* d) { EXPECT_EQ(int(d->ArrowType()), 1); }},
        {"a later DSTYLE starts again", Dstyle({{140, "0.9"}}) + Dstyle({{44, "0.25"}}),
         [](DimenClass* d) {
             // The second list does not add to the first: the 0.9 given there is gone and the
             // height is the default 0.18 again, while the new overshoot holds.
             EXPECT_NEAR(d->TextHeight(1), 0.18, 1e-9);
             EXPECT_NEAR(d->WitnessOver(1), 0.25, 1e-9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "dstyle.dxf";
        WriteBytes(path, EntitiesFile(Dimension(c.xdata)));
        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
        // The file has a single dimension, so the last one found is the one to check.
        DimenClass* dim = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* d = dynamic_cast<DimenClass*>(el->Data())) dim = d;
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->m_flags.subtype, kDimSubHorizontal);
        c.check(dim);
        scratch.FreeList(1);
        thelist = kept;
    }
}

// A plain test without the drawing, as the lookup works on the name alone. The names are matched
// with their underscore and in capitals: "_DOT" is type 7, while "_dot" and "DOT" fall back to
// type 1, the answer for a name not known.
TEST(OldDxfTables, ArrowNames) {
    struct Case {
        const char* name;
        short type;
    } const cases[] = {
        {"_NONE", 4},         {"_CLOSED", 3},      {"_DOT", 7},
        {"_CLOSEDFILLED", 2}, {"_CLOSEDBLANK", 3}, {"_OBLIQUE", 6},
        {"_ARCHTICK", 6},     {"_OPEN", 3},        {"_ORIGIN", 8},
        {"_OPEN90", 3},       {"_OPEN30", 3},      {"_DOTBLANK", 8},
        {"_DOTSMALL", 7},     {"_BOXFILLED", 7},   {"_BOXBLANK", 8},
        {"_DATUMFILLED", 2},  {"_DATUMBLANK", 3},  {"_INTEGRAL", 5},
        {"_dot", 1},          {"DOT", 1},          {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dxfread_ArrowByName(c.name), c.type);
    }
    // Null is accepted and treated as an unknown name.
    EXPECT_EQ(dxfread_ArrowByName(nullptr), 1);
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, DimensionsReferToNumberedStylesAndBlocksOfTheirIds) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    std::vector<long> ids;
    for (double y : {0.0, 10.0}) {
        auto* dim = new HVPDim(&gDimenData, kDimSubHorizontal);
        const Pt3D pts[3] = {Pt3D(0, y, 0), Pt3D(6, y, 0), Pt3D(3, y + 2, 0)};
        dim->AssignPts(pts, 3);
        dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        dim->Regen();
        thelist->Insert(dim);
        // The id is read once the dimension is in the list, because the writer names the
        // dimension's block after it: id 12 gives the block *D12.
        ids.push_back(long(dim->m_flags.entityId));
    }
    const std::string path = root + "styles.dxf";
    // Each write numbers its styles from 0 again.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, nullptr), 1);
        // The numbering must not go on from the first pass: the second would otherwise give
        // PWDIMSTYLE2 and PWDIMSTYLE3 for the same two dimensions.
        EXPECT_EQ(AD_DimensionStyles(), (std::vector<std::string>{"PWDIMSTYLE0", "PWDIMSTYLE1"}));
        const std::vector<std::string> f = Oracle(path);
        EXPECT_TRUE(Has(f, "errors 0")) << Dump(f);
        for (long id : ids)
            EXPECT_TRUE(Has(f, "dimtype 0 block *D" + std::to_string(id))) << Dump(f);
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, CriticalErrorKindsByTheirAlertsForReadAndWrite) {
    Fill();
    const std::string good = root + "critical.dxf";
    ASSERT_EQ(DXF_Write(FileNameSpec(good.c_str()), 0, 2, 1, nullptr), 1);
    const std::string goodBytes = Read(good);
    // For each kind of critical error the user's answer, the alert expected and the outcome. Kind
    // 3 is the one where the answer matters: with 1 the work goes on and succeeds, with 0 it is
    // stopped. The other kinds end the work although the answer is 1.
    struct Case {
        short kind, answer;
        short code;                     // the alert's kind
        unsigned readTitle, writeTitle; // 0: the title is the line itself
        short result;                   // of the read and of the write
    } const cases[] = {
        {1, 1, 2, 750, 750, 0}, {2, 1, 1, 752, 752, 0}, {3, 1, 2, 750, 750, 1},
        {3, 0, 2, 750, 750, 0}, {4, 1, 1, 751, 751, 0}, {5, 1, 2, 5325, 0, 0},
        {6, 1, 1, 755, 755, 0}, {7, 1, 1, 0, 0, 0},
    };
    const std::string line = SS_Text(749) + ": ";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " answer " << c.answer);
        for (const bool write : {false, true}) {
            SCOPED_TRACE(write ? "write" : "read");
            bool raised = false;
            // Raises the error once and then answers 0. Since kind 3 may be continued, a probe
            // that kept raising it would show the alert again and again. Both returns have type
            // short, which the lambda needs to have one result type.
            AD_CriticalProbe() = [&raised, &c] {
                if (raised) return short(0);
                raised = true;
                return c.kind;
            };
            boxes.clear();
            // The same answer eight times over, so that a box shown before the critical one also
            // finds an answer.
            answers.assign(8, c.answer);
            // Taken anew in each pass, because the continued read of kind 3 adds its entities to
            // the drawing and they stay for the passes after it.
            const long before = CountLive();
            const std::string out = root + "critical_out.dxf";
            WriteBytes(out, "old contents");
            const short result = write ? DXF_Write(FileNameSpec(out.c_str()), 0, 2, 1, nullptr)
                                       : DXF_Read(FileNameSpec(good.c_str()), 0, nullptr);
            AD_CriticalProbe() = nullptr;
            EXPECT_EQ(result, c.result);
            // The critical alert, past any the write made of layers that meet after
            // sanitising (the reads bring the file's own layers in).
            const ShownBox* found = nullptr;
            for (const ShownBox& b : boxes)
                if (!found && (b.text.rfind(line, 0) == 0 || b.title.rfind(line, 0) == 0))
                    found = &b;
            ASSERT_NE(found, nullptr);
            const ShownBox& box = *found;
            // The message box's button set of the alert's kind.
            const short code = write && c.kind == 5 ? 1 : c.code;
            EXPECT_EQ(box.code, code == 2 ? 260 : 769);
            const unsigned title = write ? c.writeTitle : c.readTitle;
            // For kind 7 the two parts of the box change places: the error line is the title, and
            // the text says whether a read or a write was stopped.
            if (c.kind == 7) {
                EXPECT_EQ(box.title.rfind(line, 0), 0u) << box.title;
                EXPECT_EQ(box.text, SS_Text(write ? 758 : 756));
            } else {
                EXPECT_EQ(box.text.rfind(line, 0), 0u) << box.text;
                if (c.kind == 2)
                    EXPECT_EQ(box.title.rfind(SS_Text(752) + " # 2\n" + SS_Text(753) + " ", 0), 0u)
                        << box.title;
                else
                    EXPECT_EQ(box.title, SS_Text(title ? title : 754));
            }
            if (write) {
                // Only the continued write may replace the target; every stopped one must leave
                // the old contents.
                if (c.result)
                    EXPECT_NE(Read(out), "old contents");
                else
                    EXPECT_EQ(Read(out), "old contents") << "an aborted write leaves the target";
            } else if (!c.result) {
                EXPECT_EQ(CountLive(), before) << "an aborted read inserts nothing";
            } else {
                EXPECT_GT(CountLive(), before);
            }
        }
    }
    // The reads, stopped or continued, must not have changed their source.
    EXPECT_EQ(Read(good), goodBytes);
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, LayersGoOutByNameColourAndVisibilityAndZeroIsTheFilesOwn) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    // A DXF file's layer 0 holding a line comes in as a user layer of that name; written, it
    // is the new drawing's own layer 0, not a second one refused with an alert.
    std::string file = Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}});
    // Three layers for three rules: "0" holds a line and must not be written twice, "Hid" is off
    // by its negative colour, and "a b/c" has characters that a layer name in the file may not
    // have.
    file += Layer("0", "0", "1") + Layer("Hid", "0", "-1") + Layer("a b/c", "4", "5");
    file += Dxf({{0, "ENDTAB"}, {0, "ENDSEC"}});
    file += EntitiesFile(
        Dxf({{0, "LINE"},  {8, "0"},     {10, "0"},  {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"},
             {31, "0"},    {0, "POINT"}, {8, "Hid"}, {10, "1"}, {20, "1"}, {30, "0"}, {0, "LINE"},
             {8, "a b/c"}, {10, "0"},    {20, "5"},  {30, "0"}, {11, "1"}, {21, "5"}, {31, "0"}}));
    const std::string in = root + "zero_in.dxf";
    WriteBytes(in, file);
    // Layer colours go by the drawing's colour table.
    RGBTableClass table;
    // Puts the global colour table back however the test ends, including by an ASSERT. It is
    // declared after table and therefore destroyed before it, so the global never points at a
    // table that is gone.
    struct Restore {
        RGBTableClass* kept = rgbTable;
        ~Restore() { rgbTable = kept; }
    } restore;
    rgbTable = &table;
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.Units = 0;
    filter.DisplayAllLayers = 0;
    ASSERT_EQ(DXF_Read(FileNameSpec(in.c_str()), 0, &filter), 1);
    // Forgets whatever the read showed; the check after the write is about the write alone.
    boxes.clear();
    const std::string path = root + "zero.dxf";
    ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, nullptr), 1);
    // boxes.front() is only evaluated when the expectation fails, and then there is a box to show.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    const std::vector<std::string> f = Oracle(path);
    EXPECT_TRUE(Has(f, "errors 0")) << Dump(f);
    long zeros = 0;
    // Counts every record named 0 whatever its colour, so a second layer 0 is found even if its
    // other values differ.
    for (const std::string& l : f)
        zeros += l.rfind("layer 0 ", 0) == 0;
    EXPECT_EQ(zeros, 1) << Dump(f);
    EXPECT_TRUE(Has(f, "line 0.000000 0.000000 1.000000 0.000000 0")) << Dump(f);
    // A hidden layer of colour index 2 is colour number -1; a blank and a slash become
    // underscores, in the table and on the layer's entities.
    EXPECT_TRUE(Has(f, "layer Hid -1")) << Dump(f);
    EXPECT_TRUE(Has(f, "line 0.000000 5.000000 1.000000 5.000000 a_b_c")) << Dump(f);
    EXPECT_TRUE(Has(f, "layer a_b_c 5")) << Dump(f);
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, UnitChoicesScaleTheReadAndOthersKeepTheLastCode) {
    const std::string path = root + "units.dxf";
    WriteBytes(path, EntitiesFile(Dxf({{0, "LINE"},
                                       {8, "0"},
                                       {10, "0"},
                                       {20, "0"},
                                       {30, "0"},
                                       {11, "1"},
                                       {21, "0"},
                                       {31, "0"}})));
    // The order of these rows matters: a number that is not a choice leaves the unit of the read
    // before it in force. Choice 9 follows the metres and gives 1 / 0.0254, about 39.37 inches;
    // choice 7 follows the feet and gives 12.
    struct Case {
        unsigned short choice;
        double end; // the line's end in inches
    } const cases[] = {
        {0, 1.0},
        {1, 12.0},
        {2, 1 / 25.4},
        {3, 1 / 2.54},
        {4, 1 / 0.0254},
        // Not a choice: the metres of the last read stay, then the feet.
        {9, 1 / 0.0254},
        {1, 12.0},
        {7, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Units = c.choice;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
        const std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        // The line is one unit long in the file, so its end in the drawing is the factor itself.
        EXPECT_NEAR(lines[0]->m_pts[1].x, c.end, 1e-12);
        EXPECT_NEAR(lines[0]->m_pts[0].x, 0.0, 1e-12);
        scratch.FreeList(1);
        thelist = kept;
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, ADimensionFindsItsStyleOrTheOnlyOneOrIsNotMade) {
    auto style = [](const char* name, const char* height) {
        return Dxf({{0, "DIMSTYLE"}, {2, name}, {70, "0"}, {140, height}});
    };
    // n is the number of records passed in and goes into the table's count group; it has to agree
    // with them.
    auto styles = [](const std::string& records, int n) {
        return Dxf({{0, "SECTION"},
                    {2, "TABLES"},
                    {0, "TABLE"},
                    {2, "DIMSTYLE"},
                    {70, std::to_string(n).c_str()}}) +
               records + Dxf({{0, "ENDTAB"}, {0, "ENDSEC"}});
    };
    // Puts another style name in place of "STANDARD", whose eight characters are the length given
    // to replace.
    auto named = [](const char* name) {
        std::string d = Dimension("");
        const size_t at = d.find("STANDARD");
        return d.replace(at, 8, name);
    };
    struct Case {
        const char* name;
        std::string file;
        // The text height tells which style was taken: 0.7 is A's and 0.3 is B's. The dimension
        // naming C gets A when that is the file's only style, but with two there is no telling
        // which, and no dimension is made.
        double height; // 0: no dimension made
    } const cases[] = {
        {"by its name", styles(style("A", "0.7") + style("B", "0.3"), 2) + EntitiesFile(named("B")),
         0.3},
        {"the only style of the file", styles(style("A", "0.7"), 1) + EntitiesFile(named("C")),
         0.7},
        {"none of two", styles(style("A", "0.7") + style("B", "0.3"), 2) + EntitiesFile(named("C")),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "styles_in.dxf";
        WriteBytes(path, c.file);
        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        boxes.clear();
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
        DimenClass* dim = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* d = dynamic_cast<DimenClass*>(el->Data())) dim = d;
        if (c.height == 0) {
            EXPECT_EQ(dim, nullptr);
            // The read as a whole still succeeds; the lost dimension shows up in this counter and
            // in the report box.
            EXPECT_EQ(dxfread_Stats[22], 1) << "counted as not converted";
            EXPECT_EQ(boxes.size(), 1u) << "the report";
        } else {
            ASSERT_NE(dim, nullptr);
            EXPECT_NEAR(dim->TextHeight(1), c.height, 1e-9);
            // The counter must be back at 0 here, so it holds the last read's losses and not a
            // running total.
            EXPECT_EQ(dxfread_Stats[22], 0);
        }
        scratch.FreeList(1);
        thelist = kept;
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, EmptyLayersOfTheImportGoUnlessKeptAndTheDrawingsOwnStay) {
    std::string file = Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"}});
    file += Layer("Used", "0", "1") + Layer("Empty", "0", "3");
    file += Dxf({{0, "ENDTAB"}, {0, "ENDSEC"}});
    file += EntitiesFile(Dxf({{0, "POINT"}, {8, "Used"}, {10, "1"}, {20, "1"}, {30, "0"}}));
    const std::string path = root + "empty.dxf";
    WriteBytes(path, file);
    // create and keep are the filter's two switches. With create at 0 not even the layer in use is
    // made; keep only matters for a layer of the file on which nothing lies.
    struct Case {
        const char* name;
        short create, keep;
        bool used, empty;
    } const cases[] = {
        {"layers not created", 0, 0, false, false},
        {"empty ones kept", 1, 1, true, true},
        {"empty ones of the import deleted", 1, 0, true, false},
    };
    // An empty layer that the user made before the import. Deleting empty layers may only concern
    // those the import itself created.
    ASSERT_EQ(pw_layerCreate("Mine", 1, 0, 2), 0);
    auto exists = [](const char* name) {
        unsigned short id = 0;
        return pw_layerId(name, &id) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Units = 0;
        filter.CreateLayers = c.create;
        filter.KeepEmptyLayers = c.keep;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
        EXPECT_EQ(exists("Used"), c.used);
        EXPECT_EQ(exists("Empty"), c.empty);
        EXPECT_TRUE(exists("Mine")) << "the drawing's own empty layer stays";
        // The next case starts without the file's layers.
        thelist->FreeList(1);
        for (const char* name : {"Used", "Empty"}) {
            unsigned short id = 0;
            if (pw_layerId(name, &id) == 0) layerlist->DeleteLayer(id, 0, 1);
        }
    }
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, ALightweightPolylinesArcsStandAtItsElevation) {
    const std::string path = root + "lwpoly.dxf";
    // Two vertices at elevation 2 (group 38) with a constant width of 0.5 (group 43). The bulge
    // follows the first vertex and so belongs to the segment that starts there.
    WriteBytes(path, EntitiesFile(Dxf({{0, "LWPOLYLINE"},
                                       {8, "0"},
                                       {90, "2"},
                                       {70, "0"},
                                       {38, "2"},
                                       {43, "0.5"},
                                       {10, "0"},
                                       {20, "0"},
                                       {42, "1"},
                                       {10, "2"},
                                       {20, "0"}})));
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.Units = 0;
    ASSERT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
    std::vector<CircleClass*> arcs;
    long groups = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        if (auto* c = dynamic_cast<CircleClass*>(el->Data())) arcs.push_back(c);
        groups += el->Data() && el->Data()->m_flags.type == ENT_GROUP;
    }
    EXPECT_EQ(groups, 0) << "two vertices are one segment, not grouped";
    ASSERT_EQ(arcs.size(), 1u);
    // A bulge of 1 is a half circle, so on the chord from (0, 0) to (2, 0) the radius is 1 and the
    // centre lies at (1, 0), with z taken from the elevation. Both centre and start point are
    // checked, as each could lose it separately.
    EXPECT_NEAR(arcs[0]->Radius(), 1.0, 1e-9);
    EXPECT_NEAR(arcs[0]->Center().x, 1.0, 1e-9);
    EXPECT_NEAR(arcs[0]->Center().z, 2.0, 1e-9);
    EXPECT_NEAR(arcs[0]->StartPt().z, 2.0, 1e-9);
    EXPECT_NEAR(arcs[0]->m_flags.pen.GetWidth(), 0.5, 1e-6) << "the constant width as it is";
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, TextBytesOfTheFilesCodePageComeInAsMacRoman) {
    // e acute is 233 in the file's code page and 142 in Mac Roman, byte or %% code alike.
    const std::string path = root + "codepage.dxf";
    // The same letter once as the raw byte 0xE9 and once as %%233, its number in decimal, and then
    // %%d for the degree sign, which is 0xA1 in Mac Roman. The blank after \xe9 also ends the
    // escape.
    WriteBytes(path, EntitiesFile(Dxf({{0, "TEXT"},
                                       {8, "0"},
                                       {10, "0"},
                                       {20, "0"},
                                       {30, "0"},
                                       {40, "1"},
                                       {1, "caf\xe9 caf%%233 %%d"}})));
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.Units = 0;
    ASSERT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
    std::string text;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* t = dynamic_cast<TextClass*>(el->Data())) text = t->m_text;
    EXPECT_EQ(text, "caf\x8e caf\x8e \xa1");
}

} // namespace

namespace {

TEST_F(OldDxfDrawing, LinearDimensionTypesBySubtype) {
    struct Case {
        const char* name;
        const char* type;
        const char* rotation;
        int subtype;
    } const cases[] = {
        {"rotated by nothing", "0", "0", kDimSubHorizontal},
        {"rotated", "0", "90", kDimSubVertical},
        {"aligned", "1", "0", kDimSubParallel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string d = Dimension("");
        // Replaces the six characters of group 70 with value 0 by the wanted type and adds the
        // rotation as group 50; the line break in front makes sure that 70 is matched as a whole
        // line. For the second case the text becomes 70, 0, 50, 90.
        d.replace(d.find("\n70\n0\n"), 6,
                  std::string("\n70\n") + c.type + "\n50\n" + c.rotation + "\n");
        const std::string path = root + "linear.dxf";
        WriteBytes(path, EntitiesFile(d));
        EntListClass* kept = thelist;
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &filter), 1);
        DimenClass* dim = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* x = dynamic_cast<DimenClass*>(el->Data())) dim = x;
        ASSERT_NE(dim, nullptr);
        // A rotation of 90 degrees turns type 0 from horizontal to vertical. Type 1 stays parallel
        // to its points, even though here they lie on a horizontal line and the measured length
        // would be the same.
        EXPECT_EQ(int(dim->m_flags.subtype), c.subtype);
        scratch.FreeList(1);
        thelist = kept;
    }
}

} // namespace
