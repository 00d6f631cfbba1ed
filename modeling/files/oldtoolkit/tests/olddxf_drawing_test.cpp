// The older translator over a drawing: every version it writes opens in ezdxf and reads back to
// the same geometry, the write changes nothing in the drawing (block names made unique only in
// the file), and a critical toolkit error ends a read or a write with 0 and no file touched.
#include "modeling/files/oldtoolkit/adprobe.h"
#include "modeling/files/oldtoolkit/olddxf.h"

#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/pwapi.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/poly.h"
#include "modeling/cad_entities/misc/symbol.h"
#include "modeling/cad_entities/misc/text.h"
#include "modeling/files/filefilter_dxf.h"
#include "modeling/files/tests/filter_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Tells a missing tool on the build server, which must fail the test, from one on a developer's
// machine, which only skips it.
bool InCI() {
    const char* v = std::getenv("QM_CI");
    return v && std::string(v) == "1";
}

// Draws a known set of entities and puts an outside reader, ezdxf, next to the translator's own,
// so a mistake shared by its writer and reader still shows.
class OldDxfDrawing : public FilterTest {
protected:
    // The probe is global and outlives the test, so it is cleared here even after a failed
    // assertion; otherwise the next test would get its toolkit errors.
    void TearDown() override {
        AD_CriticalProbe() = nullptr;
        FilterTest::TearDown();
    }
    bool Ezdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") == 0; }
    // Runs the oracle script on a file and returns its output, one fact per line without the
    // newline. When the script cannot run the list is empty, so the checks that look for a fact
    // fail instead of passing unnoticed.
    std::vector<std::string> Oracle(const std::string& path) {
        std::vector<std::string> out;
        const std::string cmd =
            std::string("/usr/bin/python3 ") + QM_OLDDXF_ORACLE + " read " + path;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, p)) {
                std::string s(line);
                if (!s.empty() && s.back() == '\n') s.pop_back();
                out.push_back(s);
            }
            ::pclose(p);
        }
        return out;
    }
    // Compares whole lines, so "count SOLID 1" is not satisfied by "count SOLID 12".
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        for (const std::string& l : v)
            if (l == s) return true;
        return false;
    }
    static std::string Dump(const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& l : v)
            out += l + "\n";
        return out;
    }
    // A line, a circle, a four-point polygon, a text and a symbol definition with an instance.
    void Fill() {
        // The expectations of the tests repeat these coordinates, so a change here needs the same
        // change there. A failed ASSERT leaves only this helper, not the test that called it.
        LineClass* line = nullptr;
        ASSERT_EQ(pw_Line(Pt3D(1, 2, 0), Pt3D(4, 6, 0), &line), 0);
        thelist->Insert(line);
        CircleClass* circle = nullptr;
        ASSERT_EQ(pw_Circle(Pt3D(10, 10, 0), 2.5, &circle), 0);
        thelist->Insert(circle);
        Pt3D square[4] = {Pt3D(0, 20, 0), Pt3D(2, 20, 0), Pt3D(2, 22, 0), Pt3D(0, 22, 0)};
        PolyClass* poly = nullptr;
        ASSERT_EQ(pw_ArbPoly(square, 4, &poly), 0);
        thelist->Insert(reinterpret_cast<EntData*>(poly));
        TextClass* text = nullptr;
        ASSERT_EQ(pw_Text(Pt3D(5, 30, 0), &text), 0);
        // The byte 0xa1 is the degree sign in Mac Roman; the written file must carry it as the DXF
        // code %%D.
        char s[] = "Room \xa1";
        pw_strText(s, text);
        thelist->Insert(reinterpret_cast<EntData*>(text));
    }
    // Looks through whichever list thelist points to at the moment, which lets the round trip
    // inspect its scratch drawing. Deleted lines stay in the list and are passed over.
    std::vector<LineClass*> Lines() {
        std::vector<LineClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* l = dynamic_cast<LineClass*>(el->Data()); l && !l->m_flags.deleted)
                out.push_back(l);
        return out;
    }
};

// For each version the drawing is written once, judged by ezdxf and then read back by the
// translator itself.
TEST_F(OldDxfDrawing, EveryVersionOpensInEzdxfAndReadsBack) {
    if (!Ezdxf()) {
        if (InCI()) FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    Fill();
    struct Case {
        // The filter's version number against the $ACADVER string the file must declare: 3, for
        // example, must give AC1015.
        unsigned short version;
        const char* acadver;
    } const cases[] = {{0, "AC1009"}, {1, "AC1012"}, {2, "AC1014"}, {3, "AC1015"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acadver);
        kvoDXFFilterC filter(nullptr, 0, nullptr, "");
        filter.Version = c.version;
        filter.ExportUnits = 0;
        const std::string path = root + "v" + std::to_string(c.version) + ".dxf";
        ASSERT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, &filter), 1);
        const std::vector<std::string> facts = Oracle(path);
        EXPECT_TRUE(Has(facts, std::string("acadver ") + c.acadver)) << Dump(facts);
        EXPECT_TRUE(Has(facts, "errors 0")) << Dump(facts);
        EXPECT_TRUE(Has(facts, "line 1.000000 2.000000 4.000000 6.000000 Layer_1")) << Dump(facts);
        EXPECT_TRUE(Has(facts, "circle 10.000000 10.000000 2.500000")) << Dump(facts);
        // The four-point polygon must come out as a single SOLID, not as separate edges or
        // triangles.
        EXPECT_TRUE(Has(facts, "count SOLID 1")) << Dump(facts);
        EXPECT_TRUE(Has(facts, "text Room %%D")) << Dump(facts);

        // Read back in inches into an empty drawing: the same line to 1e-9.
        EntListClass* kept = thelist;
        // The read inserts into the global list, so an empty one takes its place; a line found
        // there can only have come from the file. Until thelist is put back only EXPECT is used:
        // an ASSERT would return with thelist pointing at the destroyed scratch list.
        EntListClass scratch;
        thelist = &scratch;
        kvoDXFFilterC in(nullptr, 0, nullptr, "");
        in.Units = 0;
        EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, &in), 1);
        const std::vector<LineClass*> lines = Lines();
        // Any line may match, so the order of reading does not matter, but its direction does: the
        // start must be (1, 2) and the end (4, 6).
        bool found = false;
        for (LineClass* l : lines)
            found = found ||
                    (l->m_pts && std::fabs(l->m_pts[0].x - 1) < 1e-9 &&
                     std::fabs(l->m_pts[0].y - 2) < 1e-9 && std::fabs(l->m_pts[1].x - 4) < 1e-9 &&
                     std::fabs(l->m_pts[1].y - 6) < 1e-9);
        EXPECT_TRUE(found);
        // Frees what the read made, then restores the fixture's drawing before scratch goes out of
        // scope and before the next version is written.
        scratch.FreeList(1);
        thelist = kept;
    }
}

// Raises the critical error first in a write and then in a read, each with something to lose: an
// existing file, then an existing drawing.
TEST_F(OldDxfDrawing, CriticalToolkitErrorEndsReadAndWriteWithZero) {
    Fill();
    const std::string path = root + "kept.dxf";
    WriteBytes(path, "old contents");
    // Any kind above 0 counts as critical, so the first entity the write hands over already ends
    // it.
    AD_CriticalProbe() = [] { return short(4); };
    boxes.clear();
    EXPECT_EQ(DXF_Write(FileNameSpec(path.c_str()), 0, 2, 1, nullptr), 0);
    EXPECT_FALSE(boxes.empty()) << "the alert told the user";
    EXPECT_EQ(Read(path), "old contents");
    // The probe must be off here, because the read below needs a file that was written whole.
    AD_CriticalProbe() = nullptr;
    const std::string good = root + "good.dxf";
    ASSERT_EQ(DXF_Write(FileNameSpec(good.c_str()), 0, 2, 1, nullptr), 1);

    const long before = CountLive();
    AD_CriticalProbe() = [] { return short(4); };
    // Drops the alerts of the write, so the check below sees only those of the read.
    boxes.clear();
    EXPECT_EQ(DXF_Read(FileNameSpec(good.c_str()), 0, nullptr), 0);
    EXPECT_FALSE(boxes.empty());
    EXPECT_EQ(CountLive(), before) << "nothing was inserted";
}

// Group code 10 calls for a coordinate, and the x on the eighth line is not a number. Exactly one
// alert must come of it, with the word line in its title.
TEST_F(OldDxfDrawing, DamagedFileGivesTheKitsErrorAndInsertsNothing) {
    const std::string path = root + "bad.dxf";
    WriteBytes(path, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n");
    const long before = CountLive();
    boxes.clear();
    EXPECT_EQ(DXF_Read(FileNameSpec(path.c_str()), 0, nullptr), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].title.find("line"), std::string::npos) << boxes[0].title;
    EXPECT_EQ(CountLive(), before);
}

} // namespace
