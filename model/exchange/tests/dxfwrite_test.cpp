// The DXF export: the drawing written in every version and unit, read by ezdxf with a clean
// audit and by our own import with the same entities; names, colours and texts; a failed write
// leaves the old file alone.

#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimordinate.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/exchange/dxfread.h"
#include "model/exchange/dxfwrite.h"
#include "model/exchange/tests/hatchedplate.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/solid.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Facts = std::multimap<std::string, std::string>;

Facts Audit(const std::string& path) {
    Facts facts;
    const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_AUDIT + " " + path;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            if (!s.empty() && s.back() == '\n') s.pop_back();
            const size_t sp = s.find(' ');
            // A line without a space gives npos, so substr takes the whole line as the key and the
            // value stays empty.
            facts.emplace(s.substr(0, sp), sp == std::string::npos ? "" : s.substr(sp + 1));
        }
        ::pclose(p);
    }
    return facts;
}

std::string Fact(const Facts& f, const std::string& key) {
    auto it = f.find(key);
    return it == f.end() ? std::string("<none>") : it->second;
}

// The process id keeps test processes that run at the same time from writing each other's files.
// The name is appended as it is, so a trailing slash, as in "out/", makes it usable as a folder
// prefix.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "dxfwrite_" + std::to_string(::getpid()) + "_" + name;
}

} // namespace

namespace {

// The ezdxf fixtures of the import tests, made once for this process.
struct FixtureDir {
    // Empty when the script failed; the destructor then has nothing to remove.
    std::string path;
    ~FixtureDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

// The fixtures are generated on the first call and shared by later ones, because the function's
// static is initialised once. The folder lives until static destruction at the end of the process.
// An empty string reports that the script returned a nonzero status, and BuildDrawing checks for
// that.
const std::string& Fixtures() {
    static const FixtureDir dir = [] {
        const std::string d =
            ::testing::TempDir() + "dxfwrite_fixtures_" + std::to_string(::getpid());
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + d;
        // The returned object is constructed directly in the static variable. This matters because
        // the destructor deletes the folder: a temporary that was copied and then destroyed would
        // remove the fixtures before their first use.
        return FixtureDir{std::system(cmd.c_str()) == 0 ? d : std::string()};
    }();
    return dir.path;
}

// What a drawing holds, in a form two drawings compare by: one text per live line, circle,
// arc, point, text and symbol instance outside the symbol definitions (group members too: the
// export writes them one by one), sorted, coordinates at the given scale to 1e-9.
std::vector<std::string> Signatures(double scale = 1) {
    std::vector<std::string> out;
    // Rounds after scaling, so that a value which went through a unit conversion prints the same
    // nine decimals as the original: 25.4 at scale 1/25.4 becomes "1.000000000". The comparison
    // with zero replaces a negative zero, because -1e-12 rounds to -0.0 and would otherwise print
    // with a minus sign and match nothing.
    auto num = [&](double v) {
        char buf[40];
        const double r = std::round(v * scale * 1e9) / 1e9;
        std::snprintf(buf, sizeof buf, "%.9f", r == 0 ? 0.0 : r);
        return std::string(buf);
    };
    auto pt = [&](const Pt3D& p) { return num(p.x) + "," + num(p.y) + "," + num(p.z); };
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        // Entities on the symbol storage layer belong to definitions, not to the visible drawing,
        // so they are left out together with deleted ones. An instance is still represented by its
        // own "insert" entry.
        if (!e || e->m_flags.deleted || e->LayerId() == kSymbolStorageLayer) continue;
        // The end points are written in their stored order, so a line that came back reversed
        // would count as a different line.
        if (e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 2 && e->m_flags.subtype != 3) {
            std::string a = pt(e->m_pts[0]), b = pt(e->m_pts[1]);
            out.push_back("line " + a + " " + b);
        } else if (auto* c = dynamic_cast<CircleClass*>(e)) {
            // The angle loses its sign and is rounded to whole degrees, so an arc matches
            // whichever way its sweep is signed. The start angle is not part of the signature; the
            // arc test checks the end points separately.
            out.push_back("circle " + pt(c->Center()) + " " + num(c->Radius()) + " " +
                          std::to_string(std::lround(std::fabs(c->Angle()))));
        } else if (e->m_flags.type == ENT_POINT) {
            out.push_back("point " + pt(e->m_pts[0]));
        } else if (auto* t = dynamic_cast<TextClass*>(e)) {
            out.push_back(std::string("text ") + t->m_text + " " + pt(t->m_pts[0]));
        } else if (e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolInstance) {
            out.push_back("insert " + pt(e->m_pts[0]));
        }
    }
    // The callers compare with std::includes, which requires both ranges to be sorted. It also
    // respects duplicates: a signature that occurs twice before the export must occur at least
    // twice afterwards.
    std::sort(out.begin(), out.end());
    return out;
}

// Supplies the drawing most round trips start from and a way to read a file back without
// disturbing it. Both helpers work through the global thelist, which is also what Signatures
// reads, so whichever list is installed there decides which drawing is meant.
class DxfExportTest : public FilterTest {
protected:
    // The ezdxf R2000 fixture imported, with a text with a degree sign, a square polygon and a
    // group of two lines added.
    void BuildDrawing() {
        ASSERT_FALSE(Fixtures().empty()) << "ezdxf wrote the fixtures";
        thelist->FreeList(1);
        auto db = DXF_ReadFile(Fixtures() + "/R2000_asc.dxf");
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
        TextClass* text = nullptr;
        ASSERT_EQ(pw_Text(Pt3D(2, 30, 0), &text), 0);
        // The bytes are Mac Roman: A1 is the degree sign and 8E is é. The two exercise different
        // paths, since the degree sign is written as a %% code while é has to be converted to the
        // encoding of the file.
        char degrees[] = "90\xA1 caf\x8E";
        pw_strText(degrees, text);
        pw_heightText(0.5, text);
        text->Regen();
        thelist->Insert(text);
        Pt3D square[4] = {Pt3D(50, 0, 0), Pt3D(52, 0, 0), Pt3D(52, 2, 0), Pt3D(50, 2, 0)};
        PolyClass* poly = nullptr;
        ASSERT_EQ(pw_ArbPoly(square, 4, &poly), 0);
        thelist->Insert(reinterpret_cast<EntData*>(poly));
        GroupClass* group = nullptr;
        ASSERT_EQ(pw_Group(nullptr, &group), 0);
        // The lines are added to the group and also inserted in the list themselves. Signatures
        // therefore sees two ordinary lines, which is also how they return from the file.
        for (double y : {60.0, 61.0}) {
            LineClass* line = nullptr;
            pw_Line(Pt3D(0, y, 0), Pt3D(3, y, 0), &line);
            pw_GroupAdd(line, group);
            thelist->Insert(line);
        }
        thelist->Insert(group);
    }
    // Imports the file into a fresh list and hands back its signatures at scale.
    std::vector<std::string> Reimport(const std::string& path, double scale) {
        // The import fills whatever thelist points to, so a local list takes its place for the
        // duration. The original pointer has to be put back before scratch goes out of scope, or
        // the global would point to a destroyed list. Catching OdError lets a file that cannot be
        // read still reach that restoring code.
        EntListClass* list = thelist;
        EntListClass scratch;
        thelist = &scratch;
        std::vector<std::string> sig;
        try {
            auto db = DXF_ReadFile(path);
            DxfReader reader;
            // Mode 3 takes the numbers in the file as inches whatever unit the file declares, and
            // the scale then undoes the unit. If the import is refused, the result stays empty,
            // which cannot include the original signatures, so the caller's check fails.
            if (reader.ImportDatabase(*db, 3, true, true, true, false)) sig = Signatures(scale);
        } catch (const OdError& e) {
            ADD_FAILURE() << e.description();
        }
        scratch.FreeList(1);
        thelist = list;
        return sig;
    }
};

} // namespace

// Writes the same drawing once for each version and checks it from three sides: the ezdxf audit,
// the writer's own statistics and a new import. The path is reused, so each round also replaces
// the file of the round before.
TEST_F(DxfExportTest, EveryVersionAuditsCleanAndReadsBackTheDrawing) {
    BuildDrawing();
    const std::vector<std::string> before = Signatures();
    // A fatal assertion inside BuildDrawing leaves only that function, not this test. Requiring
    // more than eight signatures stops here if the drawing was left incomplete; an empty list
    // would otherwise be included in any result and the comparison below would prove nothing.
    ASSERT_GT(before.size(), 8u);
    const std::string path = TempPath("every.dxf");
    for (int v = 0; v < kDxfVersionCount; ++v) {
        SCOPED_TRACE(OD_AcadVer(v));
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(v), 0, false)) << writer.m_error;
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "acadver"), OD_AcadVer(v));
        EXPECT_EQ(Fact(f, "errors"), "0");
        // Each error the audit reports becomes a failure of its own, so the log shows their texts
        // and not just the count checked above.
        for (auto [it, end] = f.equal_range("error"); it != end; ++it)
            ADD_FAILURE() << it->second;
        // ezdxf's own file of the drawing needs as many fixes (R12 block polylines).
        EXPECT_LE(std::stoi(Fact(f, "fixes")), std::stoi(Fact(f, "ownfixes"))) << Fact(f, "fix");
        EXPECT_EQ(Fact(f, "insunits"), "1");
        // The degree sign as %%D, é in the file's code page.
        bool text = false;
        for (auto [it, end] = f.equal_range("text"); it != end; ++it)
            text = text || it->second == "90%%D café";
        EXPECT_TRUE(text);
        EXPECT_TRUE(writer.m_stats.skipped.empty()) << writer.m_stats.skipped.begin()->first;
        // Indexing the map yields 0 for a kind that was never written. That is what lets the
        // expectations below also demand zero of a kind in the older versions.
        EXPECT_EQ(writer.m_stats.written["SOLID"], 2); // the square and the filled piece
        EXPECT_EQ(writer.m_stats.written["INSERT"], 1);
        // Splines stay splines where the version has them.
        EXPECT_EQ(writer.m_stats.written["SPLINE"], v >= kDxf2000 ? 2 : 0);
        // The ANSI31 hatch as a HATCH with its boundary and pattern lines from 2000 on.
        EXPECT_EQ(writer.m_stats.written["HATCH"], v >= kDxf2000 ? 1 : 0);
        // The two-line text as MTEXT where the version has it.
        EXPECT_EQ(writer.m_stats.written["MTEXT"], v >= kDxfR13 ? 1 : 0);
        if (v >= kDxf2000) {
            EXPECT_EQ(Fact(f, "hatch"), "ANSI31 1 1") << Fact(f, "hatch");
        }
        // The test asks for inclusion, not equality. A version that lacks an entity kind may write
        // it as simpler pieces, which come back as additional lines, but nothing that had a
        // signature before may be lost or moved.
        const std::vector<std::string> back = Reimport(path, 1);
        EXPECT_TRUE(std::includes(back.begin(), back.end(), before.begin(), before.end()))
            << ::testing::PrintToString(back);
    }
    std::remove(path.c_str());
}

// From 2000 on the paper space layout holds the overall viewport of its 12 x 9 sheet and one on
// the model: as wide as the sheet less half a unit, half its height less a quarter, standing on
// the sheet's middle, zoomed so that the drawing's extents just fit.
TEST_F(DxfExportTest, ThePaperSpaceLayoutHasAViewportOnTheModelZoomedToItsExtents) {
    BuildDrawing();
    const std::string path = TempPath("layout.dxf");
    for (int v = 0; v < kDxfVersionCount; ++v) {
        SCOPED_TRACE(OD_AcadVer(v));
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(v), 0, false)) << writer.m_error;
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "errors"), "0");
        // The versions before 2000 end their round here, after proving that no viewport was
        // written; the measurements below apply to the later ones.
        if (v < kDxf2000) {
            EXPECT_EQ(f.count("viewport"), 0u) << "no layouts before 2000";
            continue;
        }
        const std::string layout = "ODA Layout";
        EXPECT_EQ(Fact(f, "layout"), layout + " 2");
        std::map<int, std::vector<double>> ports;
        // A row holds the layout name, the viewport id and its numbers. The name itself contains a
        // space, so it is checked as a prefix and cut off before the stream splits the remainder
        // at spaces. Reading stops at the end of the row, and the numbers are filed under the id,
        // which makes the order of the rows irrelevant.
        for (auto [it, end] = f.equal_range("viewport"); it != end; ++it) {
            ASSERT_EQ(it->second.rfind(layout + " ", 0), 0u) << it->second;
            std::istringstream row(it->second.substr(layout.size()));
            int id = 0;
            row >> id;
            for (double x; row >> x;)
                ports[id].push_back(x);
        }
        // Indexing with an id that did not occur creates an empty vector, so a missing viewport
        // fails on its size before any element is read.
        ASSERT_EQ(ports[1].size(), 7u) << "the overall viewport";
        ASSERT_EQ(ports[2].size(), 7u) << "the model's";
        const std::vector<double>& m = ports[2];
        // On the 12 x 9 sheet the width is 12 - 0.5 = 11.5 and the height 9 / 2 - 0.25 = 4.25. The
        // centre is therefore at x = 6 and y = 4.5 + 2.125 = 6.625, which puts the lower edge
        // exactly on the middle of the sheet.
        const double w = 11.5, h = 4.25;
        EXPECT_NEAR(m[0], 6, 1e-9);
        EXPECT_NEAR(m[1], 4.5 + h / 2, 1e-9);
        EXPECT_NEAR(m[2], w, 1e-9);
        EXPECT_NEAR(m[3], h, 1e-9);
        std::istringstream ext(Fact(f, "extents"));
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ext >> x0 >> y0 >> x1 >> y1;
        // If the extents fact is missing or unreadable the values stay at zero, and this check
        // stops the round before zeros are compared as though they were extents.
        ASSERT_GT(x1 - x0, 0);
        EXPECT_NEAR(m[4], (x0 + x1) / 2, 1e-9);
        EXPECT_NEAR(m[5], (y0 + y1) / 2, 1e-9);
        // The last number is the height of the view in model units. It has to cover the height of
        // the drawing and also its width at the viewport's proportions, so the larger one wins.
        // Extents of 23 x 5, for example, need 23 * 4.25 / 11.5 = 8.5, because the width decides.
        EXPECT_NEAR(m[6], std::max(y1 - y0, (x1 - x0) * h / w), 1e-9);
    }
    std::remove(path.c_str());
}

// Whether an export would carry modeler data, for the whole drawing and for the selection.
TEST_F(DxfExportTest, ModelerDataCountsOnlyWhenTheExportTakesIt) {
    thelist->FreeList(1);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* solid = new SolidClass;
    thelist->Insert(line);
    thelist->Insert(solid);
    // The line stays selected in all the cases. With the solid unselected there is still a
    // selection in mode 3, but one without modeler data, and that must give 0.
    line->m_flags.selected = 1;
    // The cases with mode 2 ask about the whole drawing and those with mode 3 about the selection.
    // Being deleted or belonging to another entity rules the solid out even in mode 2; in the
    // deleted case it is selected as well, to show that selection does not bring it back.
    struct Case {
        const char* name;
        unsigned char selected, deleted, membership;
        short mode, expected;
    } const cases[] = {
        {"the whole drawing", 0, 0, 0, 2, 1},          {"a selection without it", 0, 0, 0, 3, 0},
        {"a selection with it", 1, 0, 0, 3, 1},        {"deleted", 1, 1, 0, 2, 0},
        {"a member of something else", 0, 0, 1, 2, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        solid->m_flags.selected = c.selected;
        solid->m_flags.deleted = c.deleted;
        solid->m_flags.membership = c.membership;
        EXPECT_EQ(DXF_ExportingAcisData(c.mode), c.expected);
    }
    solid->m_flags.deleted = 0;
    solid->m_flags.membership = 0;
    thelist->FreeList(1);
    EXPECT_EQ(DXF_ExportingAcisData(2), 0) << "an empty drawing";
}

// A 4 x 2 plate of four lines with a slot of two lines and two arcs in it, hatched Iron: the
// file holds the plate and the slot as two loops, the plate external and the slot its island,
// in a pattern peers know by name; ezdxf reads them so, and our import fills the plate less the
// slot again.
TEST_F(DxfExportTest, AHatchedPlateWithASlotIsWrittenAsItsTwoLoopsInAPatternPeersKnow) {
    thelist->FreeList(1);
    HatchClass* hatch = MakeHatchedPlate();
    ASSERT_TRUE(hatch->Regen());
    const double expected = HatchedPlateArea();
    ASSERT_NEAR(HatchedArea(hatch), expected, 0.05) << "the drawing's own hatch";

    const std::string path = TempPath("plate.dxf");
    DxfWriter writer;
    ASSERT_TRUE(writer.StartExport(path, kDxf2000, 2, false)) << writer.m_error;
    const Facts f = Audit(path);
    EXPECT_EQ(Fact(f, "errors"), "0");
    // The first number after the pattern name follows the loops: 2 here for plate and slot,
    // matching the two hatchpath rows below, and 1 for the hatch with a single boundary in the
    // version test.
    EXPECT_EQ(Fact(f, "hatch"), "ANSI31 2 1");
    std::vector<std::string> paths;
    for (auto [it, end] = f.equal_range("hatchpath"); it != end; ++it)
        paths.push_back(it->second);
    ASSERT_EQ(paths.size(), 2u);
    // Each hatchpath row starts with the loop's flags and its number of vertices. Bit 1 of the
    // flags marks an external boundary in DXF, so it must be set for the plate and clear for the
    // slot. The loops are expected in that order.
    int flags[2] = {}, vertices[2] = {};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(std::sscanf(paths[size_t(i)].c_str(), "%d %d", &flags[i], &vertices[i]), 2);
    EXPECT_EQ(flags[0] & 1, 1) << "the plate bounds the hatch from outside";
    EXPECT_EQ(vertices[0], 4) << "the plate's four corners";
    EXPECT_EQ(flags[1] & 1, 0) << "the slot is an island";
    EXPECT_GT(vertices[1], 8) << "the slot's ends as arcs' points";

    EntListClass* list = thelist;
    EntListClass scratch;
    thelist = &scratch;
    auto db = DXF_ReadFile(path);
    DxfReader reader;
    // With -1 the import goes by the unit stored in the file. The plate was written in millimetres
    // (unit 2), so it must return at its original size for the area to match.
    ASSERT_TRUE(reader.ImportDatabase(*db, -1, true, true, true, false));
    HatchClass* back = nullptr;
    for (EntListElement* el = scratch.GetFirst(); el; el = el->Next())
        if (auto* h = dynamic_cast<HatchClass*>(el->Data())) back = h;
    ASSERT_NE(back, nullptr);
    // Regenerated as the import's end regenerates what is due, on its scaled boundary.
    ASSERT_TRUE(back->Regen());
    // Layer height times scale is the real distance between the hatch lines. In this millimetre
    // file 0.125 becomes 3.175, and the import has to divide it by 25.4 again together with the
    // boundary. If only one of the two were scaled, the plate would be filled too densely or too
    // sparsely.
    EXPECT_NEAR(back->GetHLayer(0)->LayerHeight * back->GetScale(1), 0.125, 1e-9)
        << "the lines as far apart as before";
    EXPECT_NEAR(HatchedArea(back), expected, 0.05) << "the plate less the slot, imported";
    scratch.FreeList(1);
    thelist = list;
    std::remove(path.c_str());
}

// Peers draw a hatch in a pattern they know by name from their own library at the file's scale:
// the inch library in an inch file, the metric one (its patterns 25.4 times as large) in a
// metric file. The scale written makes their lines the lines the file holds, in every unit.
TEST_F(DxfExportTest, AHatchInAPatternPeersKnowIsScaledForTheirLibraryOfTheFilesUnit) {
    thelist->FreeList(1);
    HatchClass* hatch = MakeHatchedPlate();
    ASSERT_TRUE(hatch->Regen());
    // The unit index, whether the file is metric, and its units per inch.
    const struct {
        int units;
        bool metric;
        double perInch;
    } cases[] = {
        {0, false, 1}, {1, false, 1.0 / 12}, {2, true, 25.4}, {3, true, 2.54}, {4, true, 0.0254}};
    // ANSI31's spacing in the peers' inch library; the metric one's is 25.4 times as large.
    constexpr double kInchSpacing = 0.125;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const std::string path = TempPath("scaled.dxf");
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kDxf2000, c.units, false)) << writer.m_error;
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "hatch"), "ANSI31 2 1");
        double scale = 0, spacing = 0;
        ASSERT_EQ(std::sscanf(Fact(f, "hatchscale").c_str(), "%lf %lf", &scale, &spacing), 2)
            << Fact(f, "hatchscale");
        // The tolerance shrinks and grows with the unit, so a file in metres, whose spacing is
        // about a thousandth of that in millimetres, is held to the same relative accuracy.
        EXPECT_NEAR(spacing, hatch->GetScale(1) * kInchSpacing * c.perInch, 1e-9 * c.perInch)
            << "the pattern's lines in the file's unit";
        const double library = kInchSpacing * (c.metric ? 25.4 : 1.0);
        EXPECT_NEAR(scale * library, spacing, 1e-9 * c.perInch)
            << "a peer drawing the named pattern at scale " << scale;
        std::remove(path.c_str());
    }
}

TEST_F(DxfExportTest, UnitsScaleTheFileAndTheImportScalesBack) {
    BuildDrawing();
    const std::vector<std::string> before = Signatures();
    const std::string path = TempPath("units.dxf");
    // The middle column is the $INSUNITS code of the DXF header: 1 for inches, 2 for feet, 4 for
    // millimetres, 5 for centimetres and 6 for metres. It differs from the program's own unit
    // index in the first column, so the writer has to translate one into the other.
    struct {
        int units;
        const char* insunits;
        double perInch;
    } const rows[] = {
        {0, "1", 1}, {1, "2", 1.0 / 12}, {2, "4", 25.4}, {3, "5", 2.54}, {4, "6", 0.0254}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.units);
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kDxf2000, r.units, false));
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "insunits"), r.insunits);
        EXPECT_EQ(Fact(f, "errors"), "0");
        // Read in the file's unit: the same drawing; read in inches: scaled by the unit.
        EntListClass* list = thelist;
        EntListClass scratch;
        thelist = &scratch;
        auto db = DXF_ReadFile(path);
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, -1, true, true, true, false));
        const std::vector<std::string> back = Signatures();
        scratch.FreeList(1);
        thelist = list;
        EXPECT_TRUE(std::includes(back.begin(), back.end(), before.begin(), before.end()));
        // This second reading ignores the declared unit and so shows that the coordinates in the
        // file were really scaled. A point at 2 inches stands in the millimetre file as 50.8, is
        // read as 50.8 and returns to 2 through the factor 1 / 25.4. Without it, a writer and a
        // reader that both forgot the unit would pass.
        const std::vector<std::string> raw = Reimport(path, 1 / r.perInch);
        EXPECT_TRUE(std::includes(raw.begin(), raw.end(), before.begin(), before.end()));
    }
    std::remove(path.c_str());
}

TEST(DxfExportNames, LayerNamesColoursAndTexts) {
    // Characters that are not allowed in names become underscores one for one, so the six after
    // the q give six underscores, while spaces survive. An empty name becomes "_", and "0" gets a
    // suffix because layer 0 has a special meaning in DXF.
    struct {
        const char* in;
        const char* out;
    } const names[] = {{"Walls", "Walls"},
                       {"Walls/Inner wall", "Walls_Inner wall"},
                       {"0", "0_"},
                       {"", "_"},
                       {"a<b>c:d", "a_b_c_d"},
                       {"q?*|=`\"", "q______"}};
    for (auto& n : names)
        EXPECT_EQ(DbFiller::SanitizeName(n.in), n.out) << n.in;
    // Layer names follow a stricter rule than the one above: spaces and parentheses are replaced
    // too. In the last row é, the space and the opening bracket give three underscores in a row,
    // and the closing bracket gives the final one.
    struct {
        const char* in;
        const char* out;
    } const layers[] = {
        {"Walls", "Walls"},     {"Walls/Inner wall", "Walls_Inner_wall"}, {"0", "0_"}, {"", "_"},
        {"$a-b_C9", "$a-b_C9"}, {"caf\x8E (old)", "caf___old_"}};
    for (auto& n : layers)
        EXPECT_EQ(DbFiller::LayerName(n.in), n.out) << n.in;
    // Each pair is the program's colour number and the index expected in the file. The numbers 0,
    // 1, 6 and 9 all map to 7, the index for the default black or white.
    const int colours[][2] = {{2, 1}, {3, 5}, {4, 3}, {5, 4}, {7, 6},
                              {8, 2}, {0, 7}, {1, 7}, {6, 7}, {9, 7}};
    for (auto& c : colours)
        EXPECT_EQ(DbFiller::LayerColorIndex((unsigned char)c[0]), c[1]) << c[0];
    // The input is Mac Roman. Degree, plus-minus and diameter signs become %%D, %%P and %%C in the
    // versions shown. The é is one code page byte up to 2004 and two UTF-8 bytes in 2007, while
    // pi, which the code page lacks, turns into a \U+ escape. Some literals are split in two
    // because a digit directly after a hex escape would be read as part of it.
    struct {
        const char* in;
        int version;
        bool underline;
        const char* out;
    } const texts[] = {{"90\xA1", kDxf2000, false, "90%%D"},
                       {"\xB1"
                        "0.1",
                        kDxfR12, false, "%%P0.1"},
                       {"\xA5"
                        "12",
                        kDxf2004, false, "%%C12"},
                       {"caf\x8E", kDxf2000, false, "caf\xE9"},
                       {"caf\x8E", kDxf2007, false, "caf\xC3\xA9"},
                       {"\xB9r", kDxf2004, false, "\\U+03C0r"},
                       {"under", kDxf2000, true, "%%uunder"}};
    for (auto& t : texts)
        EXPECT_EQ(DbFiller::TextValue(t.in, t.version, t.underline), t.out) << t.in;
    const double scales[][2] = {{0, 1}, {1, 1.0 / 12}, {2, 25.4}, {3, 2.54}, {4, 0.0254}};
    for (auto& s : scales)
        EXPECT_DOUBLE_EQ(DxfWriter::UnitScale(int(s[0])), s[1]);
}

TEST_F(DxfExportTest, ArcsAboutEitherNormalAndPolygonCornersKeepTheirShape) {
    thelist->FreeList(1);
    // The same quarter arc drawn about the upward and the downward normal, one nearly flat
    // normal within 1/64 of the z axis, and a square.
    auto* up = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 90);
    auto* down = new CircleClass(Pt3D(10, 0, 0), Pt3D(0, 0, -1), Pt3D(1, 0, 0), 2, 0, 90);
    thelist->Insert(up);
    thelist->Insert(down);
    Pt3D square[4] = {Pt3D(20, 0, 0), Pt3D(22, 0, 0), Pt3D(22, 2, 0), Pt3D(20, 2, 0)};
    PolyClass* poly = nullptr;
    ASSERT_EQ(pw_ArbPoly(square, 4, &poly), 0);
    thelist->Insert(reinterpret_cast<EntData*>(poly));
    // Start and end may come back exchanged when an arc is turned to the other normal, although
    // the curve is the same. Sorting the two points by x and then y removes that difference: the
    // upward arc from (2, 0) to (0, 2) yields 0, 2, 2, 0.
    auto ends = [](CircleClass* c) {
        Pt3D a = c->StartPt(), b = c->EndPt();
        if (a.x > b.x || (a.x == b.x && a.y > b.y)) std::swap(a, b);
        return std::array<double, 4>{a.x, a.y, b.x, b.y};
    };
    const auto upEnds = ends(up), downEnds = ends(down);
    const std::string path = TempPath("arcs.dxf");
    for (int v : {int(kDxfR12), int(kDxf2000)}) {
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(v), 0, false));
        EntListClass* list = thelist;
        EntListClass scratch;
        thelist = &scratch;
        auto db = DXF_ReadFile(path);
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 3, true, true, true, false));
        std::vector<CircleClass*> arcs;
        PolyClass* back = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            if (auto* c = dynamic_cast<CircleClass*>(el->Data())) arcs.push_back(c);
            if (auto* p = dynamic_cast<PolyClass*>(el->Data())) back = p;
        }
        ASSERT_EQ(arcs.size(), 2u);
        // The arcs are told apart by their centres, at x = 0 and x = 10, so the check does not
        // depend on the order in which the import adds them.
        std::sort(arcs.begin(), arcs.end(),
                  [](CircleClass* a, CircleClass* b) { return a->Center().x < b->Center().x; });
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(ends(arcs[0])[k], upEnds[k], 1e-9);
            EXPECT_NEAR(ends(arcs[1])[k], downEnds[k], 1e-9);
        }
        // The square reads back as the square, corner by corner (no bow-tie).
        ASSERT_NE(back, nullptr);
        ASSERT_GE(back->GetNumDefPts(), 4);
        // A DXF SOLID stores its last two corners crosswise, so the writer and the reader must
        // both account for it. If just one of them did, corners 2 and 3 would return exchanged and
        // the outline would cross itself.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(back->m_pts[k].x, square[k].x, 1e-9) << k;
            EXPECT_NEAR(back->m_pts[k].y, square[k].y, 1e-9) << k;
        }
        scratch.FreeList(1);
        thelist = list;
    }
    std::remove(path.c_str());
}

// Makes the export fail in three ways, by a refused write, a missing folder and a folder without
// write permission, and then checks the alerts, the bytes of the old file, the content of the
// folder and the number of entities. The order matters, because the old file must have survived
// all the attempts.
TEST_F(DxfExportTest, AFailedWriteAlertsAndLeavesTheOldFile) {
    BuildDrawing();
    const long entities = CountEntities();
    const std::string folder = TempPath("out/");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "old.dxf";
    WriteBytes(path, "the old file");
    std::vector<std::string> alerts;
    // Answers each message box with 1 and records its text. The lambda refers to the local vector,
    // which is why the slot is cleared again before the test ends.
    DLG_MessageBoxResponderSlot() = [&](const char* message, const char*, short) {
        alerts.push_back(message);
        return short(1);
    };
    // A write that fails (a full disk).
    FILE_ReplacingWriteProbe() = [](size_t) { return false; };
    DxfWriter full;
    EXPECT_FALSE(full.StartExport(path, kDxf2000, 0, false));
    // The probe is global. Unless it is removed here, the following exports would fail because of
    // it and not because of the folder.
    FILE_ReplacingWriteProbe() = nullptr;
    // A missing folder.
    DxfWriter missing;
    EXPECT_FALSE(missing.StartExport(folder + "none/new.dxf", kDxf2000, 0, false));
    // A read-only folder (root may write anyway: then the export succeeds, which is fine).
    ::chmod(folder.c_str(), 0555);
    // The permission is tested, not assumed, because root passes access() even on a folder with
    // mode 0555. The result decides whether two or three alerts are expected and whether the last
    // export has to fail.
    const bool readOnlyRefused = ::access(folder.c_str(), W_OK) != 0;
    DxfWriter readOnly;
    const bool wrote = readOnly.StartExport(path, kDxf2000, 0, false);
    ::chmod(folder.c_str(), 0755);
    if (readOnlyRefused) {
        EXPECT_FALSE(wrote);
    }
    DLG_MessageBoxResponderSlot() = nullptr;
    EXPECT_EQ(alerts.size(), readOnlyRefused ? 3u : 2u);
    if (!wrote) {
        EXPECT_EQ(Read(path), "the old file");
    }
    // Nothing left beside it, and the drawing untouched.
    long files = 0;
    // Counting the regular files shows that a failed attempt leaves no partial or temporary file
    // next to the old one. The count is one in either case, since a successful export replaces
    // old.dxf under the same name.
    for (auto& f : std::filesystem::directory_iterator(folder))
        files += f.is_regular_file();
    EXPECT_EQ(files, 1);
    EXPECT_EQ(CountEntities(), entities);
    std::filesystem::remove_all(folder);
}

TEST_F(DxfExportTest, LayersThatMeetAfterSanitisingStayApartAndEmptyOnesStayOut) {
    thelist->FreeList(1);
    ASSERT_EQ(pw_layerCreate("Walls/Inner wall", 1, 0, (unsigned char)2), 0);
    ASSERT_EQ(pw_layerCreate("Walls_Inner wall", 1, 0, (unsigned char)3), 0);
    ASSERT_EQ(pw_layerCreate("Empty", 1, 0, (unsigned char)4), 0);
    // Both names turn into "Walls_Inner_wall" once the slash and the space are replaced. The
    // layers must not merge, so the second one found is given another underscore. The layer
    // "Empty" receives no entity and must therefore not appear in the file.
    for (const char* name : {"Walls/Inner wall", "Walls_Inner wall"}) {
        LineClass* line = nullptr;
        pw_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line);
        thelist->Insert(line);
        ASSERT_EQ(pw_layerEntity(line, name), 0);
    }
    const std::string path = TempPath("layers.dxf");
    DxfWriter writer;
    ASSERT_TRUE(writer.StartExport(path, kDxf2000, 0, false));
    auto db = DXF_ReadFile(path);
    std::map<std::string, int> layers;
    for (const OdDbLayerRecord& l : db->layers)
        ++layers[l.name];
    // Every character but letters, digits, "$", "-" and "_" becomes "_", the space too.
    EXPECT_EQ(layers.count("Walls_Inner_wall"), 1u);
    EXPECT_EQ(layers.count("Walls_Inner_wall_"), 1u);
    EXPECT_EQ(layers.count("Empty"), 0u);
    std::set<std::string> used;
    // Entities in paper space, such as the layout's viewports, are not part of the drawing and
    // would distort the set. The two remaining lines have to refer to two different layers, which
    // shows that the entities follow the renaming and not just the layer table.
    for (const OdDbEntity& e : db->entities)
        if (!e.paperSpace) used.insert(e.layer);
    EXPECT_EQ(used.size(), 2u);
    EXPECT_EQ(Fact(Audit(path), "errors"), "0");
    std::remove(path.c_str());
}

TEST_F(DxfExportTest, DefinitionsOfOneNameGetBlocksOfTheirOwnAndOtherVersionsWrite2007) {
    // Three definitions named "Door" (and a "DOOR": peers look names up without regard to
    // case), each a line of its own length with one instance.
    thelist->FreeList(1);
    const char* const names[] = {"Door", "Door", "Door", "DOOR"};
    // Each definition goes into the list before its line is added and is regenerated before the
    // instance is made from it. The line's length is i + 1 and the instance stands at y = 10 * i,
    // so a reference that leads to the wrong definition can be recognised by its numbers later.
    for (int i = 0; i < 4; ++i) {
        SymbolClass* def = nullptr;
        ASSERT_EQ(pw_Symbol(Pt3D(0, 0, 0), names[i], &def), 0);
        thelist->Insert(def);
        LineClass* line = nullptr;
        pw_Line(Pt3D(0, 0, 0), Pt3D(i + 1, 0, 0), &line);
        thelist->Insert(line);
        pw_SymbolAdd(def, line);
        def->Regen();
        Pt3D at(0, 10.0 * i, 0);
        SymbolClass* instance = SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
        ASSERT_NE(instance, nullptr);
        thelist->Insert(instance);
        instance->Regen();
    }
    const std::string path = TempPath("doors.dxf");
    for (int version : {9, -1}) {
        SCOPED_TRACE(version);
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(version), 0, false)) << writer.m_error;
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "acadver"), OD_AcadVer(kDxf2007)) << "any other version writes 2007";
        EXPECT_EQ(Fact(f, "errors"), "0");
        std::set<std::string> blocks, inserts;
        for (auto [it, end] = f.equal_range("block"); it != end; ++it)
            blocks.insert(it->second);
        for (auto [it, end] = f.equal_range("insert"); it != end; ++it)
            inserts.insert(it->second);
        // Underscores are added until the name is free without regard to case. The second and
        // third "Door" become "Door_" and "Door__". "DOOR" then collides with all three, as do
        // "DOOR_" and "DOOR__", so it ends as "DOOR___" and keeps its own capitals.
        EXPECT_EQ(blocks, (std::set<std::string>{"Door 1", "Door_ 1", "Door__ 1", "DOOR___ 1"}));
        EXPECT_EQ(inserts, (std::set<std::string>{"Door", "Door_", "Door__", "DOOR___"}));
        // Read back, each reference draws its own definition's line.
        EntListClass* list = thelist;
        EntListClass scratch;
        thelist = &scratch;
        {
            auto db = DXF_ReadFile(path);
            DxfReader reader;
            ASSERT_TRUE(reader.ImportDatabase(*db, 3, true, true, true, false));
            std::set<long> lengths;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                auto* s = dynamic_cast<SymbolClass*>(el->Data());
                SymbolClass* def = nullptr;
                if (!s || s->m_flags.subtype != kSymbolInstance ||
                    !SYMBOL_GetParentFromInstance(s, &def))
                    continue;
                // Combines the length of the definition's line and the height of the instance into
                // one number, length * 100 + y. The third definition has length 3 and stands at
                // 20, which gives 320. If two references shared a block, the wrong length would
                // appear and the set would differ.
                for (EntData* m : SYMBOL_Members(def))
                    if (m->m_flags.type == ENT_LINE)
                        lengths.insert(std::lround(m->m_pts[1].x - m->m_pts[0].x) * 100 +
                                       std::lround(s->m_pts[0].y));
            }
            EXPECT_EQ(lengths, (std::set<long>{100, 210, 320, 430}));
        }
        scratch.FreeList(1);
        thelist = list;
    }
    // The drawing keeps its names.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* d = dynamic_cast<SymbolClass*>(el->Data());
            d && d->m_flags.subtype == kSymbolDefinition) {
            EXPECT_TRUE(std::string(d->m_symbolName) == "Door" ||
                        std::string(d->m_symbolName) == "DOOR");
        }
    std::remove(path.c_str());
}

TEST_F(DxfExportTest, ASolidIsItsFacetsInR12AndItsSatTextFromR13) {
    thelist->FreeList(1);
    auto* block = new SolidClass();
    block->m_flags.SetSubType(120);
    const Pt3D corner(10, 0, 0);
    block->AssignPts(&corner, 1);
    // Sets all three dimensions to 2, so that the block is a cube. It has to be built by
    // GEI_BlockSolid before it is inserted, because the export needs its faces or its modeler
    // data.
    for (int i = 0; i < 3; ++i)
        SOLIDU_Dim(block->data, i) = 2;
    block->data.XAxis = Pt3D(1, 0, 0);
    block->data.YAxis = Pt3D(0, 1, 0);
    ASSERT_EQ(GEI_BlockSolid(block), 1);
    thelist->Insert(block);
    block->Regen();
    const std::string path = TempPath("solid.dxf");
    struct {
        int version;
        const char* kind;
    } const rows[] = {
        {kDxfR12, "3DFACE"}, {kDxfR13, "3DSOLID"}, {kDxf2000, "3DSOLID"}, {kDxf2007, "3DSOLID"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(OD_AcadVer(r.version));
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(r.version), 2, false));
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "errors"), "0");
        if (r.version == kDxfR12) {
            // The block has six flat sides and a 3DFACE covers at most four corners in one piece,
            // so six is the minimum. A facetter that splits the sides into triangles would give
            // more, which is allowed.
            EXPECT_GE(writer.m_stats.written["3DFACE"], 6);
            EXPECT_EQ(writer.m_stats.written["3DSOLID"], 0);
        } else {
            EXPECT_EQ(writer.m_stats.written["3DSOLID"], 1);
            const std::string acis = Fact(f, "acis");
            EXPECT_EQ(acis.rfind("3DSOLID ", 0), 0u) << acis;
            EXPECT_NE(acis.find(" 700 "), std::string::npos) << acis;
        }
    }
    std::remove(path.c_str());
}

TEST_F(DxfExportTest, EachDimensionKindGetsItsRowAndABlockOfItsPicture) {
    thelist->FreeList(1);
    // The second column is the DXF dimension type: 0 linear, 1 aligned, 3 diameter, 4 radius and 6
    // ordinate. The 64 is a flag that marks an ordinate as measuring x, so the horizontal kind
    // gives 6 | 64 = 70. A text-only dimension has no type of its own and goes out as 0.
    const struct {
        unsigned char subtype;
        int dimtype;
    } rows[] = {{kDimSubHorizontal, 0}, {kDimSubVertical, 0}, {kDimSubParallel, 1},
                {kDimSubDiameter, 3},   {kDimSubRadius, 4},   {kDimSubOrdinateH, 6 | 64},
                {kDimSubOrdinateV, 6},  {kDimSubTextOnly, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(DbFiller::DimensionRow(r.subtype), r.dimtype) << int(r.subtype);
    // A text-only dimension regenerates without the geometry it would measure.
    auto* dimension = new DimenClass();
    dimension->m_flags.SetSubType(kDimSubTextOnly);
    const Pt3D at(2, 3, 0);
    dimension->AssignPts(&at, 1);
    dimension->SetTextStr(0, "12.70")->m_pts[0] = at;
    thelist->Insert(dimension);
    const std::string path = TempPath("dims.dxf");
    for (int v : {int(kDxfR12), int(kDxf2000), int(kDxf2007)}) {
        SCOPED_TRACE(OD_AcadVer(v));
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(v), 0, false));
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "errors"), "0");
        EXPECT_EQ(Fact(f, "dimtype"), "0");
        const std::string block = Fact(f, "dimblock");
        EXPECT_EQ(block, "*D1 True");
        // The picture block holds the exploded text.
        auto db = DXF_ReadFile(path);
        // DXF dimensions refer to an anonymous block that holds their picture. Reading the file
        // once more shows that the block *D1 named by the dimension exists and has content,
        // because a reference to an empty block would draw nothing.
        bool filled = false;
        for (const OdDbBlockRecord& b : db->blocks)
            if (b.name == "*D1") filled = !b.entities.empty();
        EXPECT_TRUE(filled);
    }
    std::remove(path.c_str());
}

TEST(DxfDimensionText, TheValueMarkBecomesTheFilesAndMarksPeersDrawGo) {
    // The first "#" stands for the measured value and becomes "<>", the DXF mark for it; a second
    // one stays as it is. A prefix that the dimension kind already implies is dropped, such as R
    // on a radius, but is kept on a parallel dimension. When just the mark remains, the text
    // becomes empty, which in DXF also means the measured value.
    const struct {
        const char* in;
        unsigned char subtype;
        const char* out;
    } rows[] = {{"#", kDimSubParallel, ""},
                {"R# mm", kDimSubParallel, "R<> mm"},
                {"R# mm", kDimSubRadius, "<> mm"},
                {"R#", kDimSubRadiusLeader, ""},
                {"\xA5#", kDimSubHorizontal, ""},
                {"\xAF#", kDimSubDiameter, ""},
                {"2X \xAF# THRU", kDimSubDiameterLeader, "2X <> THRU"},
                {"\xAF#", kDimSubParallel, "\xAF<>"},
                {"a#b#", kDimSubParallel, "a<>b#"},
                {"TYP", kDimSubRadius, "TYP"},
                {"", kDimSubParallel, ""}};
    for (const auto& r : rows)
        EXPECT_EQ(DbFiller::DimensionText(r.in, r.subtype), r.out) << r.in;
}

namespace {

// Each dimension kind the file knows, regenerated from its points; the values they measure.
std::vector<DimenClass*> EveryDimensionKind() {
    // The order in which the dimensions are made is the order of the expected rows in the tests,
    // so a new kind has to be added in both places. The objects are allocated here and then handed
    // to thelist by the callers, which releases them with FreeList.
    std::vector<DimenClass*> made;
    auto linear = [&](unsigned char sub, Pt3D a, Pt3D b, Pt3D line) {
        auto* d = new HVPDim(&gDimenData, sub);
        const Pt3D pts[3] = {a, b, line};
        d->AssignPts(pts, 3);
        DIMEN_UpdateFirstOffset(d);
        made.push_back(d);
    };
    linear(kDimSubHorizontal, {0, 0, 0}, {4, 1, 0}, {2, 3, 0});
    linear(kDimSubVertical, {0, 0, 0}, {4, 1, 0}, {6, 0.5, 0});
    // The points are 3 and 4 apart, so the measured length is 5. The dimension line passes through
    // (-0.8, 0.6), exactly one unit from the origin at right angles to the direction (3, 4).
    linear(kDimSubParallel, {0, 0, 0}, {3, 4, 0}, {-0.8, 0.6, 0});
    auto* angular = new AngularDimen(&gDimenData);
    {
        // The x axis and a line at 60 degrees through (1, 1), the arc at radius 2 between them.
        const double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
        // The point at 30 degrees, halfway between the two legs, is (1 + 1.7320508, 1 + 1) =
        // (2.7320508, 2). It serves as both the arc's position and the text's, and it returns in
        // the expected points of the next test.
        const Pt3D at(1 + 2 * std::cos(M_PI / 6), 1 + 2 * std::sin(M_PI / 6), 0);
        const Pt3D pts[6] = {{1, 1, 0}, {4, 1, 0}, {1, 1, 0}, {1 + 3 * c, 1 + 3 * s, 0}, at, at};
        angular->AssignPts(pts, 6);
    }
    made.push_back(angular);
    auto radial = [&](unsigned char sub, const char* text) {
        auto* d = new RadialDimen(&gDimenData);
        d->m_flags.SetSubType(sub);
        d->SetText(text);
        // The centre, a point on the circle and the position of the text. The radius is 2 and the
        // diameter 4. For the diameter the file needs both ends, so the expected row has the
        // opposite point at 10 - 2 = 8.
        const Pt3D pts[3] = {{10, 0, 0}, {12, 0, 0}, {13, 1, 0}};
        d->AssignPts(pts, 3);
        made.push_back(d);
    };
    radial(kDimSubRadius, gRadDimStr);
    radial(kDimSubDiameter, gDiaDimStr);
    for (unsigned char sub : {kDimSubOrdinateH, kDimSubOrdinateV}) {
        auto* d = new OrdinateDim(&gDimenData);
        d->m_flags.SetSubType(sub);
        const Pt3D pts[3] = {{0, 0, 0}, {3, 4, 0}, {3, 8, 0}};
        d->AssignPts(pts, 3);
        made.push_back(d);
    }
    // The axes and the text have to be set before Regen, which computes the value checked
    // afterwards. Radial kinds keep the text with their prefix given above; the others receive the
    // bare value mark.
    for (DimenClass* d : made) {
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        if (!DIMEN_IsRadialKind(d->m_flags.subtype)) d->SetText("#");
        EXPECT_EQ(d->Regen(), 1) << int(d->m_flags.subtype);
        EXPECT_GT(d->GetDimValue(), 0) << int(d->m_flags.subtype);
    }
    return made;
}

// Returns the values of a key in the order the script printed them. The tests use that position to
// match the facts to the dimensions in the list.
std::vector<std::string> All(const Facts& f, const std::string& key) {
    std::vector<std::string> out;
    for (auto [it, end] = f.equal_range(key); it != end; ++it)
        out.push_back(it->second);
    return out;
}

} // namespace

TEST_F(DxfExportTest, EachDimensionKindGivesEzdxfItsPointsTextAndValue) {
    thelist->FreeList(1);
    const std::vector<DimenClass*> dims = EveryDimensionKind();
    for (DimenClass* d : dims)
        thelist->Insert(d);
    // ezdxf's dimension type, text, and the points 10, 13, 14, 15 and 11 it reads.
    const struct {
        const char* type;
        const char* text;
        const char* points;
    } want[] = {
        {"0", "", "2 3 0 0 0 0 4 1 0 0 0 0 2 3 0"},
        {"0", "", "6 0.5 0 0 0 0 4 1 0 0 0 0 6 0.5 0"},
        {"1", "", "-0.8 0.6 0 0 0 0 3 4 0 0 0 0 -0.8 0.6 0"},
        {"5", "", "2.73205080757 2 0 4 1 0 2.5 3.59807621135 0 1 1 0 2.73205080757 2 0"},
        {"4", "", "10 0 0 0 0 0 0 0 0 12 0 0 13 1 0"},
        {"3", "", "8 0 0 0 0 0 0 0 0 12 0 0 13 1 0"},
        {"6", "", "0 0 0 3 4 0 3 8 0 0 0 0 3 8 0"},
        {"6", "", "0 0 0 3 4 0 3 8 0 0 0 0 3 8 0"},
    };
    const std::string path = TempPath("kinds.dxf");
    for (int v : {int(kDxfR12), int(kDxf2000), int(kDxf2007)}) {
        SCOPED_TRACE(OD_AcadVer(v));
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(v), 0, false));
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "errors"), "0") << Fact(f, "error");
        const auto types = All(f, "dimtype"), texts = All(f, "dimtext"),
                   values = All(f, "dimvalue"), points = All(f, "dimpoints");
        ASSERT_EQ(types.size(), dims.size());
        ASSERT_EQ(values.size(), dims.size());
        for (size_t i = 0; i < dims.size(); ++i) {
            SCOPED_TRACE(int(dims[i]->m_flags.subtype));
            EXPECT_EQ(types[i], want[i].type);
            EXPECT_EQ(texts[i], want[i].text);
            EXPECT_EQ(points[i], want[i].points);
            EXPECT_NEAR(std::stod(values[i]), dims[i]->GetDimValue(), 1e-9);
        }
    }
    std::remove(path.c_str());
}

TEST_F(DxfExportTest, EveryDimensionKindComesBackAsItWent) {
    // Out in inches and in millimetres, back in by the file's units: each dimension of the
    // same kind, points, text, value and text height (the program's own, which the fixture's
    // defaults leave at none).
    const double height = gDimenData.textHeight;
    gDimenData.textHeight = 0.25;
    for (int units : {0, 2}) {
        SCOPED_TRACE(units);
        // The second round starts by freeing the dimensions of the first. They must not be used
        // after this, which is why the list of expected dimensions is made anew in each round.
        thelist->FreeList(1);
        const std::vector<DimenClass*> dims = EveryDimensionKind();
        for (DimenClass* d : dims)
            thelist->Insert(d);
        const std::string path = TempPath("dimsback.dxf");
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kDxf2000, units, false));
        EntListClass* list = thelist;
        EntListClass scratch;
        thelist = &scratch;
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*DXF_ReadFile(path), -1, true, true, true, false));
        // Dimensions that are members of something else are left out, so that the remaining ones
        // can be compared with the originals by position.
        std::vector<DimenClass*> back;
        for (EntListElement* el = scratch.GetFirst(); el; el = el->Next())
            if (auto* d = dynamic_cast<DimenClass*>(el->Data()); d && !d->m_flags.membership)
                back.push_back(d);
        ASSERT_EQ(back.size(), dims.size());
        for (size_t i = 0; i < dims.size(); ++i) {
            SCOPED_TRACE(int(dims[i]->m_flags.subtype));
            EXPECT_EQ(back[i]->m_flags.subtype, dims[i]->m_flags.subtype);
            ASSERT_EQ(back[i]->NumDefPts, dims[i]->NumDefPts);
            for (long k = 0; k < dims[i]->NumDefPts; ++k) {
                const Pt3D a = dims[i]->m_pts[k], b = back[i]->m_pts[k];
                EXPECT_NEAR(a.x, b.x, 1e-9) << k;
                EXPECT_NEAR(a.y, b.y, 1e-9) << k;
                EXPECT_NEAR(a.z, b.z, 1e-9) << k;
            }
            EXPECT_EQ(dims[i]->GetText(), back[i]->GetText());
            EXPECT_NEAR(back[i]->GetDimValue(), dims[i]->GetDimValue(), 1e-9);
            // The sizes are the program's own in either unit: the text as high as it went.
            EXPECT_NEAR(back[i]->dimData.textHeight, dims[i]->dimData.textHeight, 1e-6);
            TextClass *a = dims[i]->GetTextPtr(0), *b = back[i]->GetTextPtr(0);
            // Either both dimensions have a text entity or neither has; comparing the two null
            // checks keeps the next step from using a missing one.
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a) {
                EXPECT_NEAR(b->GetHeight(nullptr, 1), a->GetHeight(nullptr, 1), 1e-6);
            }
        }
        scratch.FreeList(1);
        thelist = list;
        std::remove(path.c_str());
    }
    gDimenData.textHeight = height;
}

TEST_F(DxfExportTest, TheProgressWindowWalksThroughTheStagesAndGoesBeforeTheFileIsWritten) {
    thelist->FreeList(1);
    // A font beyond the solid one, for the line types' steps (fonts are only ever added).
    if (LFM_Table().size() < 2) {
        LineFontEntry dashed;
        dashed.count = 2;
        dashed.values[0] = 0.5, dashed.values[1] = -0.25;
        std::strcpy(dashed.name, "STEPDASH");
        std::strcpy(dashed.description, "- - -");
        LFM_Table().push_back(dashed);
    }
    for (int i = 0; i < 4; ++i) {
        LineClass* line = nullptr;
        pw_Line(Pt3D(i, 0, 0), Pt3D(i, 1, 0), &line);
        thelist->Insert(line);
    }
    std::vector<std::string> events;
    // Records the calls as lines of text, with the lifetime of the window as the first and last
    // entry. The constructor's entry also guarantees that out.back() has something to look at.
    // Repeated equal values of the second bar are dropped, so the test does not depend on how
    // often the writer reports the same progress.
    struct Recorder : DxfProgress {
        std::vector<std::string>& out;
        explicit Recorder(std::vector<std::string>& o) : out(o) { out.push_back("shown"); }
        ~Recorder() override { out.push_back("gone"); }
        void SetLabel1(const std::string& t) override { out.push_back("label1 " + t); }
        void SetLabel2(const std::string& t) override { out.push_back("label2 " + t); }
        void SetProgressVal1(double v) override { out.push_back("bar1 " + std::to_string(v)); }
        void SetProgressVal2(double v) override {
            if (out.back() != "bar2 " + std::to_string(v))
                out.push_back("bar2 " + std::to_string(v));
        }
    };
    const auto saved = DXF_ProgressWindow();
    DXF_ProgressWindow() = [&] { return std::make_unique<Recorder>(events); };
    const std::string path = TempPath("progress.dxf");
    DxfWriter writer;
    const bool written = writer.StartExport(path, kDxf2000, 0, false);
    // The factory refers to the local events, so it is replaced before the assertion below can
    // leave the test and before another export could call it.
    DXF_ProgressWindow() = saved;
    ASSERT_TRUE(written);
    // The first bar moves in quarters. In the last stage the second bar advances by a quarter for
    // each of the four lines, from 0.25 to 1. Adding entities above changes those steps.
    const std::vector<std::string> want = {"shown",
                                           "label1 " + SS_Text(5803),
                                           "bar1 0.250000",
                                           "label2 " + SS_Text(5804),
                                           "bar2 0.000000",
                                           "bar1 0.500000",
                                           "label2 " + SS_Text(5805),
                                           "bar2 0.000000",
                                           "bar1 0.750000",
                                           "label2 " + SS_Text(5806),
                                           "bar2 0.000000",
                                           "label2 " + SS_Text(5807),
                                           "bar2 0.000000",
                                           "bar2 0.250000",
                                           "bar2 0.500000",
                                           "bar2 0.750000",
                                           "bar2 1.000000",
                                           "gone"};
    // Layers step bar 2 too: drop those steps between the layer label and the block label.
    std::vector<std::string> got, lineTypeSteps;
    // Counts the second labels seen so far: 1 is the line type stage and 2 the layer stage. Their
    // number of steps depends on tables that other tests may have filled, so the steps are taken
    // out of the comparison. The reset to 0 at the start of each stage stays in.
    int stage = 0;
    for (const std::string& e : events) {
        stage += e.rfind("label2 ", 0) == 0;
        // Line types step bar 2 to the whole of their table.
        if (stage == 1 && e.rfind("bar2 ", 0) == 0 && e != "bar2 0.000000") {
            lineTypeSteps.push_back(e);
            continue;
        }
        if (stage == 2 && e.rfind("bar2 ", 0) == 0 && e != "bar2 0.000000") continue;
        got.push_back(e);
    }
    EXPECT_EQ(got, want);
    ASSERT_FALSE(lineTypeSteps.empty());
    EXPECT_EQ(lineTypeSteps.back(), "bar2 1.000000");
    std::remove(path.c_str());
}

// Every export registers the kit's two applications and carries its text style and the shape
// file's unnamed style beside STANDARD; from 2000 on its paper space layout is "ODA Layout".
TEST_F(DxfExportTest, TheDatabaseRegistersItsApplicationsAndStylesInEveryVersion) {
    thelist->FreeList(1);
    const std::string path = TempPath("tables.dxf");
    for (int v = 0; v < kDxfVersionCount; ++v) {
        SCOPED_TRACE(OD_AcadVer(v));
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(v), 0, false)) << writer.m_error;
        const Facts f = Audit(path);
        EXPECT_EQ(Fact(f, "errors"), "0");
        std::set<std::string> apps, styles;
        for (auto [it, end] = f.equal_range("appid"); it != end; ++it)
            apps.insert(it->second);
        for (auto [it, end] = f.equal_range("style"); it != end; ++it)
            styles.insert(it->second);
        // The applications are compared as a complete set, so an additional registration fails as
        // well. For the styles just the two entries named are required, and others may stand
        // beside them.
        EXPECT_EQ(apps, (std::set<std::string>{"ACAD", "ODA", "AVE_FINISH"}));
        EXPECT_TRUE(styles.count("OdaShxStyle|txt|0|0.2")) << ::testing::PrintToString(styles);
        EXPECT_TRUE(styles.count("|ltypeshp.shx|1|0.2")) << ::testing::PrintToString(styles);
        if (v >= kDxf2000) {
            EXPECT_EQ(Fact(f, "layout"), "ODA Layout 2");
        }
        EXPECT_EQ(Fact(f, "comment"), "File was created by Murtov Lanrek");
    }
    std::remove(path.c_str());
}

TEST_F(DxfExportTest, ColoursAreExactFrom2004AndTheNearestIndexBefore) {
    thelist->FreeList(1);
    LineClass* line = nullptr;
    pw_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line);
    thelist->Insert(line);
    pw_colorEntity(line, RGB8{250, 5, 5});
    const std::string path = TempPath("colours.dxf");
    // The nearest entry to (250, 5, 5) is index 1, pure red, so the versions without true colour
    // return (255, 0, 0). From 2004 on the file can hold the exact value.
    const struct {
        int version;
        int r, g, b;
    } rows[] = {
        {kDxfR12, 255, 0, 0}, {kDxf2000, 255, 0, 0}, {kDxf2004, 250, 5, 5}, {kDxf2007, 250, 5, 5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(OD_AcadVer(r.version));
        DxfWriter writer;
        ASSERT_TRUE(writer.StartExport(path, kvoAutoCadVer(r.version), 0, false));
        EntListClass* list = thelist;
        EntListClass scratch;
        thelist = &scratch;
        auto db = DXF_ReadFile(path);
        // The index is 1 in all four versions. The later ones carry the exact colour in addition
        // to it, so a reader that knows just the index still draws the line red.
        EXPECT_EQ(db->entities.at(0).color, 1);
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 3, true, true, true, false));
        EntData* back = thelist->GetFirst() ? thelist->GetFirst()->Data() : nullptr;
        ASSERT_NE(back, nullptr);
        const RGB8 c = back->m_flags.pen.GetRGB();
        EXPECT_EQ(c.red, r.r);
        EXPECT_EQ(c.green, r.g);
        EXPECT_EQ(c.blue, r.b);
        scratch.FreeList(1);
        thelist = list;
    }
    std::remove(path.c_str());
}
