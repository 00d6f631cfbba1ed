// STL files: how a file is told binary or ASCII and which sizes are refused, the two writers on
// quadrilateral and degenerate facets, reading back what was written (and what assimp counts in
// it), the unit of binary files, the page's settings, and bad files that insert nothing.

#include "foundation/basics/replacefile.h"
#include "interaction/exchange/stlfilter.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/entities/mesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Triangle = std::array<Pt3D, 3>;

// Shifts rather than copies, so the low byte comes first whatever the host's byte order: Le32(2)
// gives 02 00 00 00, as a binary file stores its count.
std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
}

std::string Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Le32(bits);
}

// A binary file of the triangles with the stored count (the real one when negative).
std::string Binary(const std::vector<std::array<float, 9>>& triangles, long stored = -1) {
    // An 80-byte header and a 4-byte count come before records of 50 bytes: 12 for the normal, 36
    // for the corners and 2 at the end. A file of n triangles is therefore 84 + 50n bytes, 134 for
    // one and 184 for two.
    std::string s(80, 'h');
    s += Le32(uint32_t(stored < 0 ? long(triangles.size()) : stored));
    for (const auto& t : triangles) {
        // The normal is left at zero; the cases that use this helper look at corners and counts.
        for (int k = 0; k < 3; ++k)
            s += Float(0);
        for (float c : t)
            s += Float(c);
        // Two spaces fill the record up to 50 bytes. They are below 0x80, so they do not sway the
        // sniffing.
        s += "  ";
    }
    return s;
}

const char* const kTwoSolids = "solid a\n"
                               " facet normal 0 0 1\n"
                               "  outer loop\n"
                               "   vertex 0 0 0\n"
                               "   vertex 1 0 0\n"
                               "   vertex 0 1 0\n"
                               "  endloop\n"
                               " endfacet\n"
                               "endsolid a\n"
                               "solid b\n"
                               " facet normal 0 0 1\n"
                               "  outer loop\n"
                               "   vertex 0 0 2\n"
                               "   vertex 3 0 2\n"
                               "   vertex 0 3 2\n"
                               "  endloop\n"
                               " endfacet\n"
                               "endsolid b\n";

// Helpers come in pairs: Quad and Meshes work on the drawing's shared list, while Export and
// Parsed go to a file and back to triangles, so a test can compare geometry without going through
// the import.
class StlTest : public FilterTest {
protected:
    // A mesh of one quadrilateral P, Q, R, S.
    MeshClass* Quad(const char* name, double z = 0) {
        // The corners run counterclockwise seen from +z, which is why the written normal is
        // expected to be 0 0 1.
        Pt3D pts[4] = {Pt3D(0, 0, z), Pt3D(2, 0, z), Pt3D(2, 1, z), Pt3D(0, 1, z)};
        auto* mesh = new MeshClass(pts, 4);
        if (name) mesh->SetName(name);
        thelist->Insert(mesh);
        return mesh;
    }
    // Goes by the type and not by the deleted flag, so callers that import several times take a
    // fresh count before each import instead of expecting a fixed total.
    static std::vector<MeshClass*> Meshes() {
        std::vector<MeshClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.type == ENT_MESH)
                out.push_back(static_cast<MeshClass*>(el->Data()));
        return out;
    }
    // Takes the first three corners of each facet. A quadrilateral gives its P, Q, R half here,
    // and the caller has to add the other half itself.
    static std::vector<Triangle> TrianglesOf(MeshClass* m) {
        std::vector<Triangle> out;
        for (const FacetStruct& f : m->m_facets)
            out.push_back({Pt3D(m->m_vertices[size_t(f.vertex[0])]),
                           Pt3D(m->m_vertices[size_t(f.vertex[1])]),
                           Pt3D(m->m_vertices[size_t(f.vertex[2])])});
        return out;
    }
    // The triangles of the written file in the order written.
    static std::vector<Triangle> Parsed(const std::string& bytes, short units = 1) {
        // The result's ok flag is not looked at; a refused file shows up as too few triangles, so
        // callers assert the count before they index.
        std::vector<Triangle> out;
        STL_ReadResult r = STL_Parse(bytes, "x.stl", units);
        for (const auto& mesh : r.meshes)
            for (size_t i = 0; i + 2 < mesh.size(); i += 3)
                out.push_back({mesh[i], mesh[i + 1], mesh[i + 2]});
        return out;
    }
    // Runs the filter without a dialog or page, so the format is set by hand. The check on the
    // result does not stop the test, and the bytes are read back even after a failed export.
    std::string Export(short ascii, const std::string& name = "out.stl") {
        kvoSTLFilterC f(nullptr, 0, nullptr, "*.STL");
        f.SetExportFormat(ascii);
        FileNameSpec target(Path(name).c_str());
        EXPECT_EQ(f.Export(target), 1);
        return Read(Path(name));
    }
    // Corners are compared in order, so a triangle that starts at another corner fails even if it
    // covers the same area. The scale applies to a, the original; b is what was read.
    static void ExpectSame(const Triangle& a, const Triangle& b, double scale = 1) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(a[k].x * scale, b[k].x, 1e-6);
            EXPECT_NEAR(a[k].y * scale, b[k].y, 1e-6);
            EXPECT_NEAR(a[k].z * scale, b[k].z, 1e-6);
        }
    }
};

// The cases pin the rule that a byte of 0x80 or more after the first 84 makes a file binary, and
// that a binary file must then be exactly 84 + 50n bytes long.
TEST_F(StlTest, SniffingAndSizes) {
    const std::array<float, 9> below{0, 0, -1, 1, 0, -1, 0, 1, -1}; // -1 has its top bit set
    const std::array<float, 9> positive{0, 0, 2, 2, 0, 2, 0, 2, 2}; // no byte of 0x80 or more
    std::string ascii84(84, 'a');
    ascii84[10] = char(0xE9); // the header is not sniffed
    // Offset 100 is the first e of "endfacet" in solid a, past the 84 bytes that are not sniffed.
    // The length stays 240, and 240 - 84 = 156 is no multiple of 50, so the text is taken for
    // binary and then refused for its size.
    std::string textWithAccent = kTwoSolids;
    textWithAccent.replace(100, 1, "\xE9");
    struct Case {
        const char* what;
        std::string bytes;
        bool binary, ok;
        size_t triangles;
    };
    // The sizes 133 and 135 lie one byte either side of a valid one-triangle file. Text without a
    // facet is no error: both the 84 letters and the unrecognised binary file parse as ok with no
    // triangles.
    for (const Case& c : {
             Case{"84 bytes are text", ascii84, false, true, 0},
             Case{"134 bytes: one triangle", Binary({below}), true, true, 1},
             Case{"133 bytes", Binary({below}).substr(0, 133), true, false, 0},
             Case{"135 bytes", Binary({below}) + "x", true, false, 0},
             Case{"two records", Binary({below, below}), true, true, 2},
             Case{"a binary file without a high byte reads as text", Binary({positive}), false,
                  true, 0},
             Case{"text with a high byte after 84 reads as binary", textWithAccent, true, false, 0},
             Case{"text", kTwoSolids, false, true, 2},
         }) {
        SCOPED_TRACE(c.what);
        const STL_ReadResult r = STL_Parse(c.bytes, "x.stl", 1);
        EXPECT_EQ(r.binary, c.binary);
        EXPECT_EQ(r.ok, c.ok) << r.message;
        size_t n = 0;
        for (const auto& m : r.meshes)
            n += m.size() / 3;
        EXPECT_EQ(n, c.triangles);
        if (!c.ok) {
            EXPECT_FALSE(r.message.empty());
        }
        // Just the refusals of binary files are held to start with the file's name; text refusals
        // are checked for their line number further down.
        if (!c.ok && c.binary) {
            EXPECT_EQ(r.message.rfind("x.stl ", 0), 0u) << r.message;
        }
    }
}

TEST_F(StlTest, BinaryCountsUnitsAndNonFiniteTriangles) {
    // The -1 is needed: it supplies the high byte that has the file read as binary.
    const std::array<float, 9> t{-1, 2, 3, 4, 5, 6, 7, 8, 10};
    // The file says 7 but holds two records: (184 - 84) / 50 = 2, hence 6 corners. A wrong count
    // is reported and does not refuse the file.
    STL_ReadResult r = STL_Parse(Binary({t, t}, 7), "x.stl", 1);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.countDiffers) << "a stored count unlike the size is reported";
    EXPECT_EQ(r.meshes.size(), 1u);
    EXPECT_EQ(r.meshes[0].size(), 6u) << "the size's count is read";

    const float inf = std::numeric_limits<float>::infinity();
    // The infinite triangle lies between two good ones, so the reader must drop the whole record
    // and go on at the next: three records less one leave 6 corners.
    r = STL_Parse(Binary({t, {-1, inf, 0, 0, 0, 0, 1, 1, 1}, t}), "x.stl", 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.meshes[0].size(), 6u);

    // The codes are the unit numbers STL_Parse takes, and the factor turns the file's numbers into
    // the drawing's. Codes 2 and 3 share the factor 12.
    struct Case {
        short code;
        float factor;
    };
    for (const Case c : {Case{1, 1.0f}, Case{2, 12.0f}, Case{3, 12.0f}, Case{4, 0.03937008f},
                         Case{5, 0.39370078f}, Case{6, 39.37008f}}) {
        SCOPED_TRACE(c.code);
        const auto tris = Parsed(Binary({t}), c.code);
        ASSERT_EQ(tris.size(), 1u);
        // Compared exactly, after rounding to float: the last z of t is 10, so code 2 must give
        // 120.
        EXPECT_EQ(float(tris[0][2].z), 10.0f * c.factor);
        // Text is taken as it stands.
        EXPECT_EQ(Parsed(kTwoSolids, c.code)[1][1].x, 3.0);
    }
}

TEST_F(StlTest, BadTextIsRefusedNamingTheLine) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* line;
    };
    // Each case spoils one line, and the expected number counts lines from 1.
    for (const Case& c : {
             Case{"two numbers in a vertex", "   vertex 1 0 0\n", "   vertex 1 0\n", "line 5"},
             Case{"a word for the normal", " facet normal 0 0 1\n", " facet normal x y z\n",
                  "line 2"},
             Case{"a coordinate not a number", "   vertex 0 3 2\n", "   vertex 0 nan 2\n",
                  "line 15"},
             Case{"an infinite coordinate", "   vertex 3 0 2\n", "   vertex 3 inf 2\n", "line 14"},
         }) {
        SCOPED_TRACE(c.what);
        std::string text = kTwoSolids;
        text.replace(text.find(c.from), c.from.size(), c.to);
        const STL_ReadResult r = STL_Parse(text, "x.stl", 1);
        EXPECT_FALSE(r.ok);
        // Two of the cases fail in solid b, after solid a was complete; even then no mesh may be
        // handed back.
        EXPECT_TRUE(r.meshes.empty());
        EXPECT_NE(r.message.find(c.line), std::string::npos) << r.message;
    }
    // The first 60 bytes end three blanks into the second vertex line, so the facet has one corner
    // and no endloop.
    const STL_ReadResult cut = STL_Parse(std::string(kTwoSolids).substr(0, 60), "x.stl", 1);
    EXPECT_FALSE(cut.ok) << "a file that ends inside a facet";
}

TEST_F(StlTest, QuadrilateralsAreWrittenAsPqrAndRspInBothForms) {
    Quad("Panel");
    // A collinear triangle and a zero-length edge are left out.
    Pt3D line[3] = {Pt3D(0, 0, 5), Pt3D(1, 0, 5), Pt3D(2, 0, 5)};
    thelist->Insert(new MeshClass(line, 3));
    // The two halves share the diagonal between P and R and run along it in opposite directions,
    // which gives both the same winding and so the same normal.
    const Triangle pqr{Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0)};
    const Triangle rsp{Pt3D(2, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)};
    for (short ascii : {1, 0}) {
        SCOPED_TRACE(ascii ? "ascii" : "binary");
        const std::string bytes = Export(ascii);
        const auto tris = Parsed(bytes);
        ASSERT_EQ(tris.size(), 2u) << bytes;
        ExpectSame(pqr, tris[0]);
        ExpectSame(rsp, tris[1]);
        // The text form is matched from its very start, including column widths; rfind with
        // position 0 is a "starts with" test.
        if (ascii) {
            EXPECT_EQ(bytes.rfind("solid Panel\n facet normal  0.000000  0.000000  1.000000\n"
                                  "  outer loop\n   vertex   0.000000  0.000000  0.000000\n",
                                  0),
                      0u)
                << bytes;
            EXPECT_NE(bytes.find(" endfacet\nendsolid\n"), std::string::npos);
        } else {
            // Two records, 84 + 100 = 184 bytes. The collinear mesh must also be missing from the
            // stored count checked below.
            ASSERT_EQ(bytes.size(), 84u + 2 * 50);
            std::string header = "Created by Quillmark";
            header.resize(80, ' ');
            EXPECT_EQ(bytes.substr(0, 80), header);
            EXPECT_EQ(bytes.substr(80, 4), Le32(2));
            // The first record starts at 84; its normal and corners take 48 bytes, so its two
            // closing bytes are at 132.
            EXPECT_EQ(bytes.substr(132, 2), "  ");
            EXPECT_EQ(bytes.substr(84, 12), Float(0) + Float(0) + Float(1)) << "the normal";
        }
    }
}

TEST_F(StlTest, NormalTurnsTowardTheVertexNormalsAndCornersAreInTheDisplayUnit) {
    // (p1 - p2) x (p0 - p2) points down; the vertex normals decide.
    const Pt3D p[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    // Twelve floats as in a binary record: the normal in 0 to 2, then three corners of three, so
    // the second corner's x is r[6].
    float r[12];
    struct Case {
        DPt3D m;
        float nz;
    };
    // The cross product gives z = -1. A vertex normal of +1 turns it over, -1 agrees with it, and
    // zero vertex normals have no say, so it stays -1.
    for (const Case c :
         {Case{DPt3D(0, 0, 1), 1.0f}, Case{DPt3D(0, 0, -1), -1.0f}, Case{DPt3D(0, 0, 0), -1.0f}}) {
        const DPt3D m[3] = {c.m, c.m, c.m};
        ASSERT_TRUE(stl_FacetRecord(p, m, r));
        EXPECT_EQ(r[2], c.nz) << c.m.z;
    }
    // The display unit is shared state that stl_FacetRecord reads by itself, so it is put back to
    // 1 straight after the call. Unit 4 turns 1 into 25.4.
    prefs->m_units->m_unitType = 4;
    const DPt3D m[3] = {DPt3D(0, 0, 1), DPt3D(0, 0, 1), DPt3D(0, 0, 1)};
    ASSERT_TRUE(stl_FacetRecord(p, m, r));
    prefs->m_units->m_unitType = 1;
    EXPECT_NEAR(r[6], 25.4f, 1e-5) << "the second corner's x in millimetres";
    EXPECT_EQ(r[2], 1.0f) << "the normal is not scaled";
}

TEST_F(StlTest, WrittenFilesReadBackAsTheSameTriangles) {
    Quad("Panel");
    Pt3D pts[3] = {Pt3D(0.125, -3.5, 1.25), Pt3D(4, 0.5, 2), Pt3D(-1, 2.75, 0.5)};
    thelist->Insert(new MeshClass(pts, 3));
    std::vector<Triangle> written;
    for (MeshClass* m : Meshes())
        for (const Triangle& t : TrianglesOf(m)) {
            written.push_back(t);
            // After the first triangle, the quadrilateral's P, Q, R, its other half R, S, P is
            // added by hand, as the writer does. This needs the quadrilateral to come first in the
            // list.
            if (written.size() == 1) written.push_back({t[2], Pt3D(0, 1, 0), t[0]});
        }
    // Units is the item number in the page's list and not the code STL_Parse takes: 2 scales by
    // 0.03937008 here, while code 2 means 12 there. Text ignores it and gives one mesh per solid;
    // binary gives one mesh in all.
    struct Case {
        short ascii;
        unsigned short units;
        double scale;
        size_t meshes;
    };
    for (const Case c :
         {Case{1, 0, 1, 2}, Case{1, 2, 1, 2}, Case{0, 0, 1, 1}, Case{0, 2, 0.03937008, 1}}) {
        SCOPED_TRACE(testing::Message() << "ascii " << c.ascii << " units " << c.units);
        Export(c.ascii);
        kvoSTLFilterC f(nullptr, 0, nullptr, "*.STL");
        f.Units = c.units;
        FileNameSpec file(Path("out.stl").c_str());
        const size_t before = Meshes().size();
        f._useSelection = 1;
        ASSERT_EQ(f.Import(&file), 1);
        std::vector<MeshClass*> all = Meshes();
        ASSERT_EQ(all.size(), before + c.meshes);
        std::vector<Triangle> read;
        for (size_t i = before; i < all.size(); ++i)
            for (const Triangle& t : TrianglesOf(all[i]))
                read.push_back(t);
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < read.size(); ++i)
            ExpectSame(written[i], read[i], c.scale);
        // The imported meshes are flagged deleted so that the next round exports the two original
        // meshes again and not the copies as well.
        for (size_t i = before; i < all.size(); ++i)
            all[i]->m_flags.deleted = 1;
    }
}

TEST_F(StlTest, AssimpCountsTheTrianglesWritten) {
    if (std::system("command -v assimp > /dev/null 2>&1") != 0) GTEST_SKIP() << "no assimp";
    Quad("Panel");
    Quad(nullptr, 3); // assimp's report folds identical meshes into one
    // Two quadrilaterals make four triangles in either form.
    for (short ascii : {1, 0}) {
        SCOPED_TRACE(ascii);
        Export(ascii);
        const std::string cmd = "assimp info '" + Path("out.stl") + "' 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p))
                out += buf;
            pclose(p);
        }
        // The number follows the six characters of "Faces:"; stol skips the blanks between.
        const size_t at = out.find("Faces:");
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(std::stol(out.substr(at + 6)), 4) << out;
    }
}

// Three ways to fail share one target file: an empty drawing, an empty selection and a failing
// write. Each must add exactly one message box, and the file is compared once at the end.
TEST_F(StlTest, NothingToExportOrAFailedWriteKeepsTheOldFile) {
    WriteBytes(Path("out.stl"), "the old file");
    kvoSTLFilterC f(nullptr, 0, nullptr, "*.STL");
    FileNameSpec target(Path("out.stl").c_str());
    EXPECT_EQ(f.Export(target), 0);
    EXPECT_EQ(boxes.size(), 1u) << "nothing to export is said";
    Quad("Panel");
    f._useSelection = 1;
    EXPECT_EQ(f.Export(target), 0) << "nothing selected";
    EXPECT_EQ(boxes.size(), 2u);
    f._useSelection = 0;
    // The probe is a global hook that makes the write fail. It is taken out right after the call,
    // or later exports would fail too.
    FILE_ReplacingWriteProbe() = [](size_t) { return false; };
    EXPECT_EQ(f.Export(target), 0);
    FILE_ReplacingWriteProbe() = nullptr;
    EXPECT_EQ(boxes.size(), 3u) << "a failed write is said";
    EXPECT_EQ(Read(Path("out.stl")), "the old file");
}

TEST_F(StlTest, BadFilesInsertNothing) {
    const std::array<float, 9> t{-1, 2, 3, 4, 5, 6, 7, 8, 10};
    std::string bad = kTwoSolids;
    // The 15 characters stop before the line end, so the vertex loses a number but the line count
    // stays. Solid a is still good, yet must not be inserted.
    bad.replace(bad.find("   vertex 0 3 2"), 15, "   vertex 0 3");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The sizes miss the 84 + 50n rule: 170 leaves 86 bytes of records, and 134 + 49 = 183 is one
    // byte short of two records. An empty file breaks no size rule but is refused by the import as
    // well.
    for (const Case& c : {Case{"truncated binary", Binary({t, t}).substr(0, 170)},
                          Case{"oversized binary", Binary({t}) + std::string(49, '\x90')},
                          Case{"a bad facet in the second solid", bad}, Case{"empty", ""}}) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("bad.stl"), c.bytes);
        const long before = CountEntities();
        const size_t shown = boxes.size();
        kvoSTLFilterC f(nullptr, 0, nullptr, "*.STL");
        f._useSelection = 1;
        FileNameSpec file(Path("bad.stl").c_str());
        EXPECT_EQ(f.Import(&file), 0);
        EXPECT_EQ(CountEntities(), before);
        EXPECT_GT(boxes.size(), shown) << "the refusal is said";
    }
}

TEST_F(StlTest, PagesKeepTheFormatAndTheUnit) {
    {
        kvoSTLFilterC f(dialog.get(), 0, page.get(), "*.STL");
        ASSERT_EQ(f.Activate(0), 1);
        EXPECT_EQ(f.IsAscii(), 1);
        auto* binary = static_cast<kvoRadioBtnControl*>(dialog->FindCtl(kvoSTLFilterC::kBinary));
        auto* ascii = static_cast<kvoRadioBtnControl*>(dialog->FindCtl(kvoSTLFilterC::kAscii));
        ASSERT_TRUE(binary && ascii);
        ascii->SetChecked(0);
        binary->SetChecked(1);
        // Both buttons were set by hand above; the event is what makes the filter take over their
        // state.
        kvoEvent radio = Event(short(kFilterRadioReason));
        f.DispatchEvent(kvoSTLFilterC::kBinary, radio);
        EXPECT_EQ(f.ExportFormat, 0);
        EXPECT_EQ(f.IsAscii(), 0) << "no line-end rewrite of a binary file";
        f.SaveSettings();
        f.Deactivate();
        ASSERT_EQ(f.Activate(1), 1);
        auto* units = static_cast<kvoDropDownControl*>(dialog->FindCtl(kvoSTLFilterC::kUnits));
        ASSERT_NE(units, nullptr);
        ASSERT_TRUE(units->SetCurItem(2u));
        kvoEvent ok = Event(short(kFilterPushReason));
        f.DispatchEvent(SYS_OID_OK, ok);
        EXPECT_EQ(f.Units, 2);
        f.SaveSettings();
        f.Deactivate();
    }
    // The first filter is gone by now, so these values can come from the saved settings alone. A
    // format of 0 proves it, since the first filter started as ASCII.
    kvoSTLFilterC g(dialog.get(), 0, page.get(), "*.STL");
    g.Activate(0);
    EXPECT_EQ(g.ExportFormat, 0);
    g.Deactivate();
    g.Activate(1);
    EXPECT_EQ(g.Units, 2);
}

} // namespace
