// The DXF import: the unit tables, line weights, the text parse, the ezdxf-written fixtures of
// every version and form converted into the drawing (counts, points, layers, colours, splines),
// layer display rules, a converter that throws, and refused files that leave the drawing alone.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/strings/istring.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimgdtdata.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/dwgkit/dwgwrite.h"
#include "model/exchange/dxfprogress.h"
#include "model/exchange/dxfread.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/solid.h"
#include "model/views/view.h"
#include "tools/annotations/texttools.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

// The fixtures ezdxf writes, made once for this process: test processes run side by side, so
// each has its own folder, removed when it ends.
struct FixtureDir {
    // Empty when the fixtures could not be written; the destructor then has nothing to remove.
    std::string path;
    ~FixtureDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

// The folder is made at the first call and kept until the process ends. The lambda's FixtureDir
// becomes the static object itself without a temporary, which matters because a destroyed
// temporary would remove the folder. When the script fails the path is empty, so the tests assert
// on it before they read a file.
const std::string& Fixtures() {
    static const FixtureDir dir = [] {
        const std::string d =
            ::testing::TempDir() + "dxfread_fixtures_" + std::to_string(::getpid());
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + d;
        return FixtureDir{std::system(cmd.c_str()) == 0 ? d : std::string()};
    }();
    return dir.path;
}

// What ezdxf read from each fixture.
struct Expected {
    // Keyed by DXF entity kind, in the same shape as DxfReader's m_stats.converted, so that the
    // two maps can be compared whole.
    std::map<std::string, long> counts;
    // The blue part is b2 because b is the line's second end.
    struct Line {
        Pt3D a, b;
        std::string layer;
        int r, g, b2;
    };
    std::vector<Line> lines;
    std::map<std::string, std::array<int, 3>> layers; // frozen, off, colour
    // The key is the spline's number, and its points stand in the order of the file.
    std::map<int, std::vector<Pt3D>> fit;
};

// Reads the script's text file, one record a line, with the first word naming its kind. A "file"
// line opens a fixture, and the lines after it belong to that one until the next "file"; lines
// before the first are passed over. Fields are split at white space, so a layer name must not hold
// a blank.
std::map<std::string, Expected> ReadExpected() {
    std::map<std::string, Expected> out;
    std::ifstream in(Fixtures() + "/expected.txt");
    // A pointer into the map stays valid while more fixtures are added, as std::map does not move
    // its elements.
    Expected* cur = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "file") {
            std::string name;
            s >> name;
            cur = &out[name];
        } else if (!cur) {
            continue;
        } else if (word == "count") {
            std::string k;
            long n;
            s >> k >> n;
            cur->counts[k] = n;
        } else if (word == "line") {
            Expected::Line l;
            s >> l.a.x >> l.a.y >> l.a.z >> l.b.x >> l.b.y >> l.b.z >> l.layer >> l.r >> l.g >>
                l.b2;
            cur->lines.push_back(l);
        } else if (word == "layer") {
            std::string n;
            int f, o, c;
            s >> n >> f >> o >> c;
            cur->layers[n] = {f, o, c};
        } else if (word == "fit") {
            int i;
            Pt3D p;
            s >> i >> p.x >> p.y >> p.z;
            // Several "fit" lines with the same number add up to the points of one spline.
            cur->fit[i].push_back(p);
        }
    }
    return out;
}

class DxfImportTest : public FilterTest {
protected:
    std::string LayerOf(EntData* e) {
        // The buffer starts as zeros, so the result is an empty string if no name is written into
        // it.
        char name[256] = {};
        pw_layerEntity(e, name, short(sizeof name));
        return name;
    }
    // Compares axis by axis, not by distance, and a difference equal to the bound still counts as
    // near. A coordinate that is not a number makes the answer false.
    static bool Near(Pt3D a, Pt3D b, double tol) {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
               std::fabs(a.z - b.z) <= tol;
    }
    // The entities that stand in the drawing by themselves: membership is non-zero for those
    // inside a group or a symbol definition. They come out in list order, which the dimension and
    // extrusion tests rely on when they compare row by row.
    std::vector<EntData*> FreeStanding() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.membership == 0) out.push_back(el->Data());
        return out;
    }
    // A name without a layer answers false, just as a hidden layer does.
    bool Visible(const char* name) {
        short id = -1;
        return pw_layerId(name, &id) == 0 && layerlist->IsVisible((unsigned short)id);
    }
};

TEST(DxfUnits, InsunitsTableAndTheUnitArgument) {
    // The factors turn a file's unit into inches: a metre is 1 / 0.0254, about 39.37 of them.
    const double m = 1 / 0.0254;
    // The code is the file's $INSUNITS value. Where a note is expected, the unit is read as
    // another one: kilometres count as metres, so a length of 1 comes in as 39.37 inches. Code 21
    // leaves lengths as they are and gives no note.
    const struct {
        int code;
        double factor;
        const char* note;
    } table[] = {{0, 1, ""},
                 {1, 1, ""},
                 {2, 12, ""},
                 {3, 63360, ""},
                 {4, 1 / 25.4, ""},
                 {5, 1 / 2.54, ""},
                 {6, m, ""},
                 {7, m, "Kilometer units are read as meters"},
                 {8, 1, "Microinche units are read as inches"},
                 {9, 0.001, ""},
                 {10, 36, ""},
                 {11, m, "Angstrom units are read as meters"},
                 {12, 1 / 25.4, "Nanometer units are read as millimeters"},
                 {13, 1 / 25.4, "Microns units are read as millimeters"},
                 {14, 1 / 0.254, ""},
                 {15, 10 / 0.0254, ""},
                 {16, 100 / 0.0254, ""},
                 {17, m, "Gigameters units are read as meters"},
                 {18, m, "Astronomical units are read as meters"},
                 {19, m, "Light Year units are read as meters"},
                 {20, m, "Parsec units are read as meters"},
                 {21, 1, ""}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.code);
        std::string note;
        // An argument of -1 lets the file's own code decide.
        EXPECT_DOUBLE_EQ(DXF_UnitArgumentFactor(-1, row.code, &note), row.factor);
        EXPECT_EQ(note, row.note);
    }
    // These arguments override the file, here one drawn in kilometres: argument 4 gives 1 / 25.4
    // although the file's code is 7. Null is accepted for the note.
    const struct {
        short units;
        double factor;
    } args[] = {{1, 1}, {2, 12}, {3, 1}, {4, 1 / 25.4}, {5, 1 / 2.54}, {6, m}, {9, 1}};
    for (const auto& a : args) {
        SCOPED_TRACE(a.units);
        EXPECT_DOUBLE_EQ(DXF_UnitArgumentFactor(a.units, 7, nullptr), a.factor);
    }
}

TEST(DxfText, ToleranceTextsMakeTheirFrames) {
    // In these texts %%v separates the cells of a frame and {\Fgdt;x} sets one symbol. The first
    // row thus reads j for position (8), n before 0.5 for shape 1, m for condition 1, then the
    // datums A, B with l for condition 2, and C. ^J starts the next row of a frame. A -1 stands
    // for a part the text does not give.
    struct Case {
        const char* name;
        const char* content;
        bool made;
        int16_t rows, charac, shape;
        double value;
        int16_t cond;
        const char* datums[3];
        int16_t datumConds[3];
        const char* leftOut;
    };
    const Case cases[] = {
        {"position at MMC to A, B at LMC, C",
         "{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%v%%vA%%vB{\\Fgdt;l}%%vC",
         true,
         1,
         8,
         1,
         0.5,
         1,
         {"A", "B", "C"},
         {-1, 2, -1},
         ""},
        {"flatness alone", "{\\Fgdt;c}%%v0.02", true, 1, 1, -1, 0.02, -1, {}, {-1, -1, -1}, ""},
        {"two rows",
         "{\\Fgdt;h}%%v0.1%%v%%vA-B^J{\\Fgdt;t}%%v0.2%%v%%vA",
         true,
         2,
         11,
         -1,
         0.1,
         -1,
         {"A", "", ""},
         {-1, -1, -1},
         ""},
        {"a second tolerance",
         "{\\Fgdt;r}%%v0.1%%v0.2",
         true,
         1,
         14,
         -1,
         0.1,
         -1,
         {},
         {-1, -1, -1},
         "its second tolerance is left out"},
        {"no characteristic", "%%v0.1%%v%%vA", false, 0, 0, 0, 0, 0, {}, {}, ""},
        {"an unknown symbol", "{\\Fgdt;z}%%v0.1", false, 0, 0, 0, 0, 0, {}, {}, ""},
        {"empty", "", false, 0, 0, 0, 0, 0, {}, {}, ""},
        {"a font left open", "{\\Fgdt;j%%v0.1", false, 0, 0, 0, 0, 0, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GDTDimData g;
        std::string left;
        ASSERT_EQ(DXF_ToleranceFrame(c.content, g, &left), c.made);
        // For a text that makes no frame the other expected values are fillers and must not be
        // compared.
        if (!c.made) continue;
        EXPECT_EQ(left, c.leftOut);
        EXPECT_EQ(g.frameStyle, c.rows);
        const GDTFeatureData& f = g.features[0];
        EXPECT_EQ(f.geomCharac, c.charac);
        EXPECT_EQ(f.tolShape, c.shape);
        EXPECT_DOUBLE_EQ(f.tolValue, c.value);
        EXPECT_EQ(f.matCond, c.cond);
        for (int k = 0; k < 3; ++k) {
            // Rows written with {} hold null pointers, which count as empty datum names.
            const char* want = c.datums[k] ? c.datums[k] : "";
            EXPECT_STREQ(f.datums[k].ref1, want) << k;
            // A given datum has layout 1, and the joined A-B of the two-row frame has 2 with A as
            // its first reference; an empty datum has -1.
            EXPECT_EQ(f.datums[k].layout, *want ? 1 + (k == 0 && c.rows == 2) : -1) << k;
            EXPECT_EQ(f.datums[k].matCond1, c.datumConds[k]) << k;
        }
    }
}

TEST(DxfText, LineWeightsAndTheTextParse) {
    // DXF weights are hundredths of a millimetre and the program's are negative inches: 25 is 0.25
    // mm and becomes about -0.00984. The codes -1 and -2, by layer and by block, hold no weight of
    // their own and give 0; the default, -3, becomes 0.01 inch.
    EXPECT_DOUBLE_EQ(ConvertLineWeight(25), -0.25 / 25.4);
    EXPECT_EQ(ConvertLineWeight(-1), 0.0);
    EXPECT_EQ(ConvertLineWeight(-2), 0.0);
    EXPECT_DOUBLE_EQ(ConvertLineWeight(-3), -0.01);
    // The first expected text is written as two literals because \xa525 would be read as a single
    // escape. %%065 is a character by its decimal code, while %%1 has too few digits and stays as
    // it is. Style 4 marks an underline.
    const struct {
        const char* in;
        const char* out;
        unsigned char style;
    } cases[] = {
        {"%%C25%%D",
         "\xa5"
         "25\xa1",
         0},
        {"%%065", "A", 0},
        {"{\\fArial;Hello}", "Hello", 0},
        {"%%uword", "word", 4},
        {"%%UTitle", "Title", 4},
        {"100%%%", "100%", 0},
        {"\\U+4E2D x", "\\U+4E2D x", 0}, // a character Mac Roman lacks, not an underline
        {"one\\Ptwo", "one\\Ptwo", 0},   // the program's line end
        {"\\H0.5;big", "big", 0},
        {"%%1", "%%1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // The parser rewrites the text in place, so each input is copied into a writable buffer
        // first.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        EXPECT_EQ(_dxfread_ParseText(buf), c.style);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST_F(DxfImportTest, EveryEzdxfFixtureBecomesItsEntities) {
    ASSERT_FALSE(Fixtures().empty()) << "ezdxf wrote the fixtures";
    const std::map<std::string, Expected> expected = ReadExpected();
    // The number is fixed so that a script that stops early cannot pass by leaving fewer fixtures
    // to check.
    ASSERT_EQ(expected.size(), 14u);
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        thelist->FreeList(1);
        auto db = DXF_ReadFile(Fixtures() + "/" + name);
        DxfReader reader;
        // Unit 1 gives factor 1, so coordinates compare unscaled with what ezdxf read. The last
        // true shows layers that are off, and the final false says that the source is not a DWG.
        ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
        EXPECT_EQ(reader.m_stats.converted, want.counts);
        // The streamed part is evaluated only when the check fails, so begin() is not read from an
        // empty map.
        EXPECT_TRUE(reader.m_stats.skipped.empty()) << reader.m_stats.skipped.begin()->first;
        // Lines: points, layers and colours.
        std::vector<LineClass*> lines;
        for (EntData* e : FreeStanding())
            if (e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 2)
                lines.push_back(static_cast<LineClass*>(e));
        for (const Expected::Line& l : want.lines) {
            // A line is found by its ends in their order, start to start, so a line imported the
            // wrong way round counts as missing.
            auto it = std::find_if(lines.begin(), lines.end(), [&](LineClass* c) {
                return Near(c->m_pts[0], l.a, 1e-9) && Near(c->m_pts[1], l.b, 1e-9);
            });
            ASSERT_NE(it, lines.end()) << l.a.x << " " << l.a.y;
            EXPECT_EQ(LayerOf(*it), l.layer);
            const RGB8 c = (*it)->m_flags.pen.GetRGB();
            EXPECT_EQ(c.red, l.r);
            EXPECT_EQ(c.green, l.g);
            EXPECT_EQ(c.blue, l.b2);
        }
        // Layers: a frozen one hidden, an off one shown with display-all.
        EXPECT_FALSE(Visible("FROZEN"));
        EXPECT_TRUE(Visible("OFF"));
        EXPECT_TRUE(Visible("RED"));
        // Fit-point splines keep their points as through-points.
        for (const auto& [i, pts] : want.fit) {
            // The imported spline may hold more points than the fixture gave, so it counts as
            // found when it has at least as many and its first point matches.
            bool found = false;
            for (EntData* e : FreeStanding())
                if (auto* s = dynamic_cast<BSplClass*>(e);
                    s && s->m_flags.subtype == 1 && s->GetNumDefPts() >= long(pts.size()))
                    found = found || Near(s->m_pts[0], pts[0], 1e-6);
            EXPECT_TRUE(found) << "fit spline " << i;
        }
        // The control-point spline keeps its degree, knots and points.
        for (const OdDbEntity& e : db->entities) {
            // Splines without control points (group 10) are the fit-point ones checked above, so
            // they are passed over here.
            if (e.kind != "SPLINE" || e.Points(10).empty()) continue;
            bool found = false;
            for (EntData* x : FreeStanding())
                if (auto* s = dynamic_cast<BSplClass*>(x); s && s->m_flags.subtype == 3) {
                    found = true;
                    // Groups 71, 40 and 10 are the degree, the knots and the control points.
                    EXPECT_EQ(s->m_degree, e.Int(71));
                    EXPECT_EQ(s->m_knots, e.Reals(40));
                    const auto ctrl = e.Points(10);
                    ASSERT_EQ(s->GetNumDefPts(), long(ctrl.size()));
                    for (size_t k = 0; k < ctrl.size(); ++k)
                        EXPECT_TRUE(Near(s->m_pts[k], Pt3D(ctrl[k].x, ctrl[k].y, ctrl[k].z), 1e-9));
                }
            EXPECT_TRUE(found);
        }
    }
}

// A drawing of one line on layer L in the file's unit.
std::string OneLine(int insunits, int layerColour, int layerFlags) {
    // The line runs from (0, 0) to (1, 0), so after the import its length is the unit factor
    // itself. A negative layer colour means that the layer is off; flag 1 freezes it and flag 4
    // locks it.
    std::ostringstream s;
    s << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n"
      << insunits << "\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nL\n70\n"
      << layerFlags << "\n62\n"
      << layerColour
      << "\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nL\n10\n0\n20"
         "\n"
         "0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
    return s.str();
}

// What a native save must keep of every entity: kind, points, layer and pen.
std::vector<std::string> Signatures() {
    // Drawings are compared as lists of these strings, so the order of the entities counts as
    // well. An entity whose points are not allocated adds none to its string, and a null list
    // gives no strings.
    std::vector<std::string> out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        std::ostringstream s;
        // Seventeen digits tell any two doubles apart, so the pen's width must come back exactly;
        // the points further down are rounded to ten decimals.
        s.precision(17);
        const pwLineFont& pen = e->m_flags.pen;
        s << e->m_flags.type << "/" << int(e->m_flags.subtype) << " layer " << e->m_flags.layerId
          << " pen " << int(pen.GetRGB().red) << "," << int(pen.GetRGB().green) << ","
          << int(pen.GetRGB().blue) << " " << int(pen.GetLineStyle()) << " " << pen.GetWidth();
        // Points to 1e-10: the text form writes computed points to its own precision.
        s << std::fixed;
        s.precision(10);
        for (long i = 0; e->AllocatedPts() && i < e->GetNumDefPts(); ++i)
            s << " " << e->m_pts[i].x << "," << e->m_pts[i].y << "," << e->m_pts[i].z;
        out.push_back(s.str());
    }
    return out;
}

TEST_F(DxfImportTest, ImportedDrawingsSavedNativeReopenUnchanged) {
    ASSERT_FALSE(Fixtures().empty());
    TEXT_Install();
    // The native reader builds entities with the maker registered for their type. The earlier
    // makers are remembered here and put back at the end, so that later tests in this process find
    // them again.
    const NativeEntityMaker polygons =
        NATIVE_SetEntityMaker(ENT_POLY, []() -> EntData* { return new PolyClass(); });
    const NativeEntityMaker hatches = NATIVE_SetEntityMaker(ENT_HATCH, []() -> EntData* {
        // The cast says which pointer type is meant, and so which constructor of HatchClass is
        // called.
        return new HatchClass(static_cast<const HatchClass::HatchStruct*>(nullptr));
    });
    // Lines read back as lines, not as the fixture's test lines.
    const NativeEntityMaker testLines = NATIVE_SetEntityMaker(ENT_LINE, previousLine_);
    for (const char* name : {"R2000_asc.dxf", "R12_bin.dxf", "R2018_bin.dxf"}) {
        thelist->FreeList(1);
        auto db = DXF_ReadFile(Fixtures() + "/" + name);
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
        // Symbols are not written into native drawings yet: their definitions, members and
        // references stay out of the round trip.
        EntListClass symbols;
        // The step to the next element comes before Remove(), which takes the current element out
        // of the list.
        for (EntListElement* el = thelist->GetFirst(); el;) {
            EntData* e = el->Data();
            el = el->Next();
            if (e && (e->m_flags.type == ENT_SYMBOL || e->m_flags.membership)) {
                thelist->Remove(e);
                symbols.Insert(e);
            }
        }
        const std::vector<std::string> imported = Signatures();
        // Guards against comparing two nearly empty lists, which would pass without showing
        // anything.
        ASSERT_GT(imported.size(), 8u);
        // Mode 2 is the binary form of the native file and 1 the ASCII form; both must give the
        // same strings back.
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(std::string(name) + (mode == 2 ? " binary" : " ASCII"));
            const std::string path = docs + "roundtrip.vq3";
            WriteDirect(path, 10, mode);
            // The reader fills the list that thelist points at, so it is turned to an empty one
            // for the reading and then back to the imported drawing, which the second mode writes
            // again. The strings are taken and the scratch entities freed while it is still turned
            // away.
            EntListClass* list = thelist;
            EntListClass scratch;
            thelist = &scratch;
            // Starts as the program's own version and goes on to readdatabase() as the open call
            // left it, so the two calls must share this variable.
            double version = FILEIO_PROGRAM_VERSION;
            const long stream = FILEIO_open_file(mode, FILEIO_READ, path.c_str(), &version, 1);
            ASSERT_NE(stream, 0);
            FileNameSpec f(path.c_str());
            f.stream = stream;
            FileFlags flags;
            const short read = readdatabase(f, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1);
            const std::vector<std::string> reopened = Signatures();
            scratch.FreeList(1);
            thelist = list;
            ASSERT_TRUE(read);
            EXPECT_EQ(reopened, imported);
        }
    }
    NATIVE_SetEntityMaker(ENT_POLY, polygons);
    NATIVE_SetEntityMaker(ENT_HATCH, hatches);
    NATIVE_SetEntityMaker(ENT_LINE, testLines);
}

// The entities section of a drawing holding the given entity text.
std::string Entities(const std::string& body) {
    // The body must be whole groups, a code line and a value line each, and end in a line break,
    // since the section's end is joined on directly.
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

TEST_F(DxfImportTest, BulgesBecomeTheArcsEzdxfComputes) {
    // Centre and radius as ezdxf.math.bulge_to_arc gives them; the arc runs from the vertex to
    // the next, about the reversed normal for a negative bulge.
    const struct {
        double x0, y0, bulge, x1, y1;
        double cx, cy, r;
    } cases[] = {
        {0, 0, 1, 2, 0, 1, 0, 1},
        {2, 0, 0.5, 2, 2, 1.25, 1, 1.25},
        {0, 0, -0.5, 2, 0, 1, -0.75, 1.25},
        {0, 0, -1, 2, 0, 1, 0, 1},
    };
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. For 0.5 over
    // a chord of 2 the arc rises by 0.5, and the radius is (1 + 0.25) / (2 x 0.5) = 1.25, as in
    // the second row; the third has the same radius with the centre on the other side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bulge);
        thelist->FreeList(1);
        std::ostringstream body;
        body.precision(17);
        body << "0\nLWPOLYLINE\n90\n2\n70\n0\n10\n"
             << c.x0 << "\n20\n"
             << c.y0 << "\n42\n"
             << c.bulge << "\n10\n"
             << c.x1 << "\n20\n"
             << c.y1 << "\n";
        auto db = DXF_ReadDatabase(Entities(body.str()));
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
        CircleClass* arc = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* a = dynamic_cast<CircleClass*>(el->Data())) arc = a;
        ASSERT_NE(arc, nullptr);
        // The arc's defining points: centre, start and end (its circle data is the modeler's
        // regeneration).
        ASSERT_EQ(arc->GetNumDefPts(), 3);
        EXPECT_EQ(arc->m_flags.subtype, 9);
        EXPECT_TRUE(Near(arc->m_pts[0], Pt3D(c.cx, c.cy, 0), 1e-9));
        EXPECT_NEAR(arc->Radius(), c.r, 1e-9);
        EXPECT_TRUE(Near(arc->m_pts[1], Pt3D(c.x0, c.y0, 0), 1e-9));
        EXPECT_TRUE(Near(arc->m_pts[2], Pt3D(c.x1, c.y1, 0), 1e-9));
        // A negative bulge turns the normal and not the order of the points: the arc still starts
        // at the first vertex.
        EXPECT_TRUE(Near(arc->Normal(), Pt3D(0, 0, c.bulge < 0 ? -1 : 1), 1e-12));
        // Its middle is the bulge's: the sagitta of bulge x half the chord, right of the chord.
        const double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
        // In the second row dx = 0 and dy = 2, so the middle is (2 + 0.5, 1) = (2.5, 1), which is
        // the centre's 1.25 plus the radius of 1.25 along x.
        const Pt3D middle((c.x0 + c.x1) / 2 + c.bulge / 2 * dy,
                          (c.y0 + c.y1) / 2 - c.bulge / 2 * dx, 0);
        EXPECT_TRUE(Near(arc->CalcOnePoint(0.5), middle, 1e-9));
    }
}

TEST_F(DxfImportTest, LightweightPolylinesAreGroupsOfTheirSegments) {
    // standing counts the entities outside a group, members those inside one. One open vertex
    // makes nothing; closed, it makes a line of no length. Two vertices already make a group,
    // though it has a single segment, and closing adds the segment back to the first vertex, so
    // the triangle has three.
    const struct {
        const char* name;
        const char* vertices;
        int flags;
        long standing, members;
        std::vector<std::pair<Pt3D, Pt3D>> segments; // the members', or the entity's, ends
    } cases[] = {
        {"one vertex, open", "10\n1\n20\n1\n", 0, 0, 0, {}},
        {"one vertex, closed", "10\n1\n20\n1\n", 1, 1, 0, {{Pt3D(1, 1, 0), Pt3D(1, 1, 0)}}},
        {"two vertices", "10\n0\n20\n0\n10\n3\n20\n0\n", 0, 1, 1, {{Pt3D(0, 0, 0), Pt3D(3, 0, 0)}}},
        {"closed triangle",
         "10\n0\n20\n0\n10\n3\n20\n0\n10\n3\n20\n4\n",
         1,
         1,
         3,
         {{Pt3D(0, 0, 0), Pt3D(3, 0, 0)},
          {Pt3D(3, 0, 0), Pt3D(3, 4, 0)},
          {Pt3D(3, 4, 0), Pt3D(0, 0, 0)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        const std::string body =
            std::string("0\nLWPOLYLINE\n70\n") + std::to_string(c.flags) + "\n" + c.vertices;
        DxfReader reader;
        ASSERT_TRUE(
            reader.ImportDatabase(*DXF_ReadDatabase(Entities(body)), 1, true, true, true, false));
        const std::vector<EntData*> standing = FreeStanding();
        ASSERT_EQ(long(standing.size()), c.standing);
        if (standing.empty()) continue;
        std::vector<EntData*> lines;
        if (c.members) {
            ASSERT_EQ(standing[0]->m_flags.type, ENT_GROUP);
            // Members are gathered in list order, which must be the order of the vertices, because
            // line i is compared with segment i.
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (el->Data()->m_flags.membership) lines.push_back(el->Data());
        } else {
            lines = standing;
        }
        ASSERT_EQ(lines.size(), c.segments.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i]->m_flags.type, ENT_LINE);
            ASSERT_EQ(lines[i]->GetNumDefPts(), 2);
            EXPECT_TRUE(Near(lines[i]->m_pts[0], c.segments[i].first, 1e-12)) << i;
            EXPECT_TRUE(Near(lines[i]->m_pts[1], c.segments[i].second, 1e-12)) << i;
        }
    }
}

TEST_F(DxfImportTest, ALightweightPolylinesSegmentsTakeItsWidthOrItsLineWeight) {
    // A polyline drawn with widths gives every segment a pen of 1, whatever the widths; without
    // them its line weight (hundredths of a millimetre as negative inches) reaches each one,
    // and the group keeps its common pen.
    const struct {
        const char* name;
        const char* extra; // groups after the flags
        int flags;
        // The pen widths expected on the pieces and on the group. In the first row the constant
        // width of 0.7 gives the pieces 1, while the group keeps the line weight of 50 as -0.5 /
        // 25.4, about -0.0197.
        float segment, group;
    } cases[] = {
        {"constant width", "43\n0.7\n370\n50\n", 0, 1.0f, float(-0.5 / 25.4)},
        {"widths at a vertex", "370\n25\n", 0, 1.0f, float(-0.25 / 25.4)},
        {"line weight", "370\n35\n", 0, float(-0.35 / 25.4), float(-0.35 / 25.4)},
        {"closed, one vertex", "370\n35\n", 1, float(-0.35 / 25.4), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        std::string body = std::string("0\nLWPOLYLINE\n70\n") + std::to_string(c.flags) + "\n" +
                           c.extra + "10\n0\n20\n0\n";
        // The name picks the vertices: one row puts start and end widths (groups 40 and 41) at its
        // first vertex instead of giving a constant width. The open rows end up with three
        // vertices and so two segments; the closed row keeps the single vertex written above.
        if (c.flags == 0)
            body += std::strcmp(c.name, "widths at a vertex") == 0
                        ? "40\n0.2\n41\n0\n10\n3\n20\n0\n10\n3\n20\n4\n"
                        : "10\n3\n20\n0\n10\n3\n20\n4\n";
        DxfReader reader;
        ASSERT_TRUE(
            reader.ImportDatabase(*DXF_ReadDatabase(Entities(body)), 1, true, true, true, false));
        const std::vector<EntData*> standing = FreeStanding();
        ASSERT_EQ(standing.size(), 1u);
        // One closed vertex makes a lone line with no group around it, so the group width of that
        // row is not looked at.
        if (c.flags == 1) {
            EXPECT_EQ(standing[0]->m_flags.type, ENT_LINE);
            EXPECT_FLOAT_EQ(standing[0]->m_flags.pen.GetWidth(), c.segment);
            continue;
        }
        EXPECT_FLOAT_EQ(standing[0]->m_flags.pen.GetWidth(), c.group);
        long segments = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.membership) {
                ++segments;
                EXPECT_FLOAT_EQ(el->Data()->m_flags.pen.GetWidth(), c.segment);
            }
        EXPECT_EQ(segments, 2);
    }
}

TEST_F(DxfImportTest, AParagraphTextStandsOnItsFirstBaselineInTheStrokeFont) {
    // A leading paragraph code of the letters that take one is no part of the words; another
    // letter's stays for the text parse. The point goes down by the height across the text.
    const struct {
        const char* contents;
        const char* words;
        double angle; // degrees
    } cases[] = {
        {"\\A1;Word", "Word", 0},           {"\\H2.5;\\A1;Big", "\\A1;Big", 0},
        {"\\fArial|b0;Plain", "Plain", 90}, {"\\Xnot a code", "\\Xnot a code", 30},
        {"Plain words", "Plain words", 0},
    };
    // One leading code is dropped, not a run of them: after \H2.5; the \A1; that follows stays in
    // the words. \X is not taken for a code with a value, so that text stays whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        thelist->FreeList(1);
        std::ostringstream body;
        body << "0\nMTEXT\n10\n2\n20\n5\n30\n0\n40\n0.5\n50\n"
             << c.angle << "\n1\n"
             << c.contents << "\n";
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*DXF_ReadDatabase(Entities(body.str())), 1, true, true,
                                          true, false));
        const std::vector<EntData*> standing = FreeStanding();
        ASSERT_EQ(standing.size(), 1u);
        auto* t = dynamic_cast<TextClass*>(standing[0]);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->m_text, c.words);
        EXPECT_EQ(t->GetTextType(), kStrokeFontId);
        EXPECT_EQ(t->m_flags.subtype, 2);
        const double a = c.angle * M_PI / 180;
        // The file gives the upper point (2, 5) and the height 0.5. Unturned, the baseline starts
        // at (2, 4.5). Turned by 90 degrees, down across the text is towards +x, which gives (2.5,
        // 5).
        EXPECT_TRUE(Near(t->m_pts[0], Pt3D(2 + 0.5 * std::sin(a), 5 - 0.5 * std::cos(a), 0), 1e-6));
    }
}

// A closed polygon mesh of 3 x 4 vertices (M closed, bit 1), row j at y = j, column k at x = k.
std::string ClosedMesh(int flags) {
    // The middle row is raised to z = 1, so the mesh is not flat. An open mesh of 3 x 4 vertices
    // would have 2 x 3 = 6 facets; closing M adds a row of 3 for 9, closing N adds a column of 2
    // for 8, and closing both gives 3 x 4 = 12.
    std::ostringstream s;
    s << "0\nPOLYLINE\n66\n1\n70\n" << flags << "\n71\n3\n72\n4\n";
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 4; ++k)
            s << "0\nVERTEX\n70\n64\n10\n" << k << "\n20\n" << j << "\n30\n" << (j == 1) << "\n";
    s << "0\nSEQEND\n";
    return s.str();
}

TEST_F(DxfImportTest, MeshesFacesAndRays) {
    // Without a view the construction lines span 5000 units each way: a ray 4 x 5000 + 1 from
    // its base point, an unbounded line 2 x 5000 before it and 2 x 5000 + 1 after.
    const struct {
        const char* name;
        std::string body;
        short type;
        long points;
        long facets;
        Pt3D from, to;
    } cases[] = {
        {"polygon mesh",
         "0\nPOLYLINE\n66\n1\n70\n16\n71\n2\n72\n2\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n"
         "0\n0\nVERTEX\n10\n0\n20\n1\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n",
         ENT_MESH, 0, 1},
        {"closed in M", ClosedMesh(16 | 1), ENT_MESH, 0, 9},
        {"closed in M and N", ClosedMesh(16 | 1 | 32), ENT_MESH, 0, 12},
        {"closed in N", ClosedMesh(16 | 32), ENT_MESH, 0, 8},
        {"polyface mesh",
         "0\nPOLYLINE\n66\n1\n70\n64\n0\nVERTEX\n70\n192\n10\n0\n20\n0\n0\nVERTEX\n70\n192\n10\n1\n"
         "20\n0\n0\nVERTEX\n70\n192\n10\n1\n20\n1\n0\nVERTEX\n70\n128\n71\n1\n72\n2\n73\n3\n0\nSEQE"
         "ND\n",
         ENT_MESH, 0, 1},
        {"polyface mesh of two faces",
         "0\nPOLYLINE\n66\n1\n70\n64\n0\nVERTEX\n70\n192\n10\n0\n20\n0\n0\nVERTEX\n70\n192\n10\n1\n"
         "20\n0\n0\nVERTEX\n70\n192\n10\n1\n20\n1\n0\nVERTEX\n70\n192\n10\n0\n20\n1\n0\nVERTEX\n70"
         "\n192\n10\n0\n20\n2\n0\nVERTEX\n70\n128\n71\n1\n72\n-2\n73\n3\n74\n4\n0\nVERTEX\n70\n128"
         "\n71\n4\n72\n3\n73\n5\n0\nSEQEND\n",
         ENT_MESH, 0, 2},
        {"3D face", "0\n3DFACE\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n", ENT_MESH,
         0, 1},
        {"ray", "0\nRAY\n10\n1\n20\n2\n11\n0\n21\n1\n", ENT_LINE, 2, 0, Pt3D(1, 2, 0),
         Pt3D(1, 20003, 0)},
        {"unbounded line", "0\nXLINE\n10\n1\n20\n2\n11\n0\n21\n1\n", ENT_LINE, 2, 0,
         Pt3D(1, -9998, 0), Pt3D(1, 10003, 0)},
        {"2D polyline",
         "0\nPOLYLINE\n66\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n3\n20\n0\n0\nVERTEX\n1"
         "0\n3\n20\n"
         "4\n0\nSEQEND\n",
         ENT_LINE, 4, 0},
    };
    // The view is taken away so that rays and unbounded lines get the fixed span, and is put back
    // at the end. For the ray from (1, 2) along y this means 2 + 20001 = 20003; for the unbounded
    // line, 2 - 10000 = -9998 and 2 + 10001 = 10003.
    ViewClass* view = curview;
    curview = nullptr;
    // In the polyface rows, vertices flagged 192 are positions and those flagged 128 are faces,
    // whose groups 71 to 74 number the positions from 1; a negative number such as -2 hides an
    // edge but names the same position. The closed 2D polyline of three vertices is one line of
    // four points, the first one repeated.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        auto db = DXF_ReadDatabase(Entities(c.body));
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
        // One kind in the map and one entity standing: the vertices and faces belong to their
        // polyline and do not count as entities of their own.
        ASSERT_EQ(reader.m_stats.converted.size(), 1u);
        long standing = 0;
        EntData* first = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.membership == 0) {
                first = first ? first : el->Data();
                ++standing;
            }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(standing, 1);
        EXPECT_EQ(first->m_flags.type, c.type);
        // A row with 0 points does not check them; meshes are checked by their facets instead.
        if (c.points) {
            EXPECT_EQ(first->GetNumDefPts(), c.points);
        }
        if (auto* mesh = dynamic_cast<MeshClass*>(first)) {
            EXPECT_EQ(mesh->NumFacets(), c.facets);
        }
        if (c.type == ENT_LINE && c.points == 2) {
            EXPECT_EQ(first->m_flags.subtype, ENT_SUB_CONSTRUCTION);
            EXPECT_TRUE(Near(first->m_pts[0], c.from, 1e-9));
            EXPECT_TRUE(Near(first->m_pts[1], c.to, 1e-9));
        }
    }
    curview = view;
}

TEST_F(DxfImportTest, AnAnsi31HatchFollowsItsBoundaryAndASolidFillIsFilledPieces) {
    ASSERT_FALSE(Fixtures().empty());
    auto db = DXF_ReadFile(Fixtures() + "/R2000_asc.dxf");
    DxfReader reader;
    ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
    // Both hatches count as converted, though just the pattern one becomes a HatchClass; the solid
    // one becomes a polygon.
    EXPECT_EQ(reader.m_stats.converted["HATCH"], 2);
    HatchClass* hatch = nullptr;
    long polygons = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        if (auto* h = dynamic_cast<HatchClass*>(el->Data())) hatch = h;
        // The solid fill is green; the arrow blocks' solids are not.
        if (el->Data()->m_flags.type == ENT_POLY && el->Data()->m_flags.pen.GetRGB().green == 255)
            ++polygons;
    }
    ASSERT_NE(hatch, nullptr);
    char name[64] = {};
    EXPECT_STREQ(hatch->GetSpecName(name, sizeof name), "ANSI31");
    ASSERT_EQ(hatch->HLayerQty(), 1);
    // ezdxf's ANSI31: lines at 45 degrees, 3.175 apart, here at scale 0.5.
    EXPECT_NEAR(hatch->GetHLayer(0)->LayerRotation, 45.0, 1e-9);
    EXPECT_NEAR(hatch->GetHLayer(0)->LayerHeight, 1.5875, 1e-6);
    // One curve for the single loop; its five points are the square's four corners with the first
    // one repeated.
    std::vector<EntData*> curves;
    ASSERT_TRUE(hatch->LoadCrvList(curves));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->GetNumDefPts(), 5) << "the closed square";
    EXPECT_EQ(polygons, 1) << "the solid fill";
}

TEST_F(DxfImportTest, UnitsScaleTheDrawingAndNotesReachTheLog) {
    // With -1 the file's metres count, 39.37 inches each; with 4 the same file is read as
    // millimetres, 1 / 25.4 = 0.03937. Kilometres are read as metres, and code 21 leaves the
    // length at 1.
    const struct {
        int insunits;
        short units;
        double length;
    } cases[] = {{6, -1, 39.37007874015748},
                 {6, 4, 0.03937007874015748},
                 {7, -1, 39.37007874015748},
                 {21, -1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insunits * 100 + c.units);
        thelist->FreeList(1);
        auto db = DXF_ReadDatabase(OneLine(c.insunits, 1, 0));
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, c.units, true, true, true, false));
        auto* line = dynamic_cast<LineClass*>(thelist->GetFirst()->Data());
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->m_pts[1].x - line->m_pts[0].x, c.length, 1e-12);
    }
}

TEST_F(DxfImportTest, UnitsScaleThePiecesOfAPolylineOnce) {
    // A millimetre file: a bulged polyline's half circle of 12.7 mm is half an inch; a block
    // reference 25.4 mm along lands an inch along, its block's 25.4 mm line an inch long.
    const std::string dxf =
        "0\nSECTION\n2\nHEADER\n9\n$"
        "INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n"
        "B\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n25."
        "4\n21\n0\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n"
        "2\nENTITIES\n0\nLWPOLYLINE\n90\n3\n70\n0\n10\n0\n20\n0\n42\n1\n10\n25.4\n20\n0\n10\n25.4\n"
        "20\n25.4\n0\nINSERT\n2\nB\n10\n25.4\n20\n0\n0\nENDSEC\n0\nEOF\n";
    thelist->FreeList(1);
    DxfReader reader;
    ASSERT_TRUE(reader.ImportDatabase(*DXF_ReadDatabase(dxf), -1, true, true, true, false));
    // The polyline bends from (0, 0) to (25.4, 0) with bulge 1 and then goes straight up to (25.4,
    // 25.4), so it gives one arc and one line. A factor applied to the pieces a second time would
    // show at once: the radius of 12.7 mm is 0.5 inch, but scaled again it would be about 0.0197.
    int arcs = 0, lines = 0, instances = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (auto* c = dynamic_cast<CircleClass*>(e)) {
            ++arcs;
            EXPECT_NEAR(c->Center().x, 0.5, 1e-12);
            EXPECT_NEAR(c->Radius(), 0.5, 1e-12);
        } else if (e->m_flags.type == ENT_LINE && e->m_flags.membership &&
                   std::fabs(e->m_pts[0].y) < 1e-12 && std::fabs(e->m_pts[1].y - 1) < 1e-12) {
            // The block's line is a member too, but it runs along y = 0 and so does not meet the
            // condition above.
            ++lines;
            EXPECT_NEAR(e->m_pts[0].x, 1, 1e-12) << "the polyline's straight piece";
        } else if (auto* s = dynamic_cast<SymbolClass*>(e);
                   s && s->m_flags.subtype == kSymbolInstance) {
            ++instances;
            // Inside the block the line's end is already at (1, 0) in inches; the reference moves
            // it by one more, to x = 2.
            Pt3D end(1, 0, 0);
            MAT_MultPts(1, &end, s->m_info.matrix);
            EXPECT_NEAR(s->m_pts[0].x, 1, 1e-12);
            EXPECT_NEAR(end.x, 2, 1e-12) << "the block's line seen through the reference";
        }
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(instances, 1);
}

TEST_F(DxfImportTest, LayerDisplayRules) {
    // Colour -1 is a layer switched off, which display-all shows again. Flag 1 freezes the layer,
    // and it stays hidden even with display-all; flag 4 locks it and leaves it visible.
    const struct {
        int colour, flags;
        bool displayAll, visible, locked;
    } cases[] = {
        {1, 0, false, true, false}, {-1, 0, false, false, false}, {-1, 0, true, true, false},
        {1, 1, true, false, false}, {1, 4, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour * 100 + c.flags * 10 + c.displayAll);
        thelist->FreeList(1);
        // Without this, layer L could keep its state from the row before, as the call above
        // empties just the entity list.
        layerlist->Clear(0, nullptr);
        auto db = DXF_ReadDatabase(OneLine(1, c.colour, c.flags));
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, c.displayAll, false));
        short id = -1;
        ASSERT_EQ(pw_layerId("L", &id), 0);
        EXPECT_EQ(layerlist->IsVisible((unsigned short)id) != 0, c.visible);
        EXPECT_EQ(layerlist->IsLocked((unsigned short)id) != 0, c.locked);
    }
}

TEST_F(DxfImportTest, BlocksAreDefinedBeforeTheyAreFilledAndReferencesFindLaterOnes) {
    // OUTER refers to INNER, which comes after it in the table.
    const std::string dxf =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nOUTER\n70\n0\n10\n0\n20\n0\n0\nINSERT\n2\nINNER\n10\n1\n20\n1\n0\nENDBLK\n"
        "0\nBLOCK\n2\nINNER\n70\n0\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nLINE\n10"
        "\n"
        "0\n20\n0\n11\n0\n21\n1\n0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nOUTER\n10\n5\n20\n5\n50\n90\n0\nENDSEC\n0\nEOF\n";
    // Both definitions must exist before either block is filled, or the reference in OUTER would
    // look for INNER too early.
    auto db = DXF_ReadDatabase(dxf);
    DxfReader reader;
    ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
    // One is the reference to INNER inside OUTER, the other the reference to OUTER in the drawing
    // itself.
    EXPECT_EQ(reader.m_stats.converted["INSERT"], 2) << "the nested reference found INNER";
    long definitions = 0, members = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        auto* s = dynamic_cast<SymbolClass*>(el->Data());
        if (s && s->m_flags.subtype == 1) ++definitions;
        if (el->Data()->m_flags.membership) ++members;
    }
    EXPECT_EQ(definitions, 2);
    EXPECT_GE(members, 4) << "the three entities of INNER and the reference in OUTER";
}

TEST_F(DxfImportTest, ATableComesInAsTheGeometryOfItsBlockAtItsPlace) {
    // The table's cell line lies in its block *T1; the table stands at (5, 5) turned a quarter
    // turn by its direction. One without its block gives nothing.
    const std::string dxf =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\n*T1\n70\n1\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n2\n21\n0\n"
        "0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nACAD_TABLE\n2\n*T1\n10\n5\n20\n5\n11\n0\n21\n1\n"
        "0\nACAD_TABLE\n2\n*T9\n10\n1\n20\n1\n0\nENDSEC\n0\nEOF\n";
    DxfReader reader;
    ASSERT_TRUE(reader.ImportDatabase(*DXF_ReadDatabase(dxf), 1, true, true, true, false));
    // The table on *T1 has its block and converts; the one on *T9 names a block the file lacks and
    // is counted as skipped.
    EXPECT_EQ(reader.m_stats.converted["ACAD_TABLE"], 1);
    EXPECT_EQ(reader.m_stats.skipped["ACAD_TABLE"], 1);
    SymbolClass* instance = nullptr;
    for (EntData* e : FreeStanding())
        if (auto* s = dynamic_cast<SymbolClass*>(e); s && s->m_flags.subtype == kSymbolInstance)
            instance = s;
    ASSERT_NE(instance, nullptr);
    // In the block the line ends at (2, 0). The table's direction (0, 1) turns that to (0, 2), and
    // its place (5, 5) moves it to (5, 7).
    Pt3D end(2, 0, 0);
    MAT_MultPts(1, &end, instance->m_info.matrix);
    EXPECT_TRUE(Near(end, Pt3D(5, 7, 0), 1e-9));
}

TEST_F(DxfImportTest, AnArcLengthDimensionMeasuresItsArcAndDependsOnNothing) {
    // A quarter of the unit circle from (1, 0) to (0, 1), the dimension line through the point
    // at 1.5 from the centre; the arc made to measure it is no part of the drawing.
    const double h = 1.5 / std::sqrt(2.0);
    // The value written into its text, as with the standard's defaults.
    const DimenStruct saved = gDimenData;
    // The new dimension takes its settings from the global gDimenData, so the standard's values
    // are put there for this test and the saved ones are restored at its end.
    DIMEN_InitDimenStruct(&gDimenData, 1);
    std::ostringstream body;
    // Seventeen digits carry a double through the text unchanged, so the tolerances below measure
    // the import and not the printing.
    body.precision(17);
    // Group 10 gets the same value for x and y, 1.5 / sqrt(2) or about 1.0607, a point on the
    // diagonal at distance 1.5 from the centre.
    body << "0\nARC_DIMENSION\n2\n*D1\n10\n"
         << h << "\n20\n"
         << h
         << "\n30\n0\n70\n5\n1\n\n13\n1\n23\n0\n33\n0\n14\n0\n24\n1\n34\n0\n15\n0\n25\n0\n35\n0\n";
    DxfReader reader;
    ASSERT_TRUE(
        reader.ImportDatabase(*DXF_ReadDatabase(Entities(body.str())), 1, true, true, true, false));
    const std::vector<EntData*> standing = FreeStanding();
    ASSERT_EQ(standing.size(), 1u);
    auto* dim = dynamic_cast<DimenClass*>(standing[0]);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->m_flags.subtype, kDimSubLength);
    // A link to the measuring arc would tie the dimension to an entity that the drawing does not
    // hold.
    EXPECT_EQ(LINK_CountLinks(dim), 0);
    TextClass* value = dim->GetTextPtr(kDimTextValue);
    ASSERT_NE(value, nullptr);
    // The length is a quarter of 2 pi, about 1.5708; the text shows a rounded value, hence the
    // wide tolerance. The offset below is the distance of 1.5 less the arc's radius of 1.
    EXPECT_NEAR(std::atof(value->m_text), M_PI / 2, 0.001) << value->m_text;
    EXPECT_NEAR(dim->dimData.firstOffset, 0.5, 1e-9);
    gDimenData = saved;
}

TEST_F(DxfImportTest, AThrowingConverterSkipsOnlyItsEntity) {
    // The circle goes in before the section end that stands right before EOF, as the earlier
    // sections close with ENDSEC too. A length of 0 makes replace() an insertion.
    auto db = DXF_ReadDatabase(OneLine(1, 1, 0).replace(OneLine(1, 1, 0).find("0\nENDSEC\n0\nEOF"),
                                                        0, "0\nCIRCLE\n10\n0\n20\n0\n40\n2\n"));
    // The probe outlives this reader. It throws for the line, and it is cleared right after the
    // import, before the first check, so a failing check cannot leave it set for other tests.
    DbDumper::ConverterProbe() = [](const OdDbEntity& e) {
        if (e.kind == "LINE") throw std::runtime_error("broken");
    };
    DxfReader reader;
    const bool ok = reader.ImportDatabase(*db, 1, true, true, true, false);
    DbDumper::ConverterProbe() = nullptr;
    ASSERT_TRUE(ok);
    EXPECT_EQ(reader.m_stats.converted.count("LINE"), 0u);
    EXPECT_EQ(reader.m_stats.converted["CIRCLE"], 1) << "the import went on";
}

// A leader, a mesh, a multiline and a tolerance frame become a polyline with its arrowhead, a
// polygon mesh, a group of the multiline's element polylines and a tolerance callout, where
// ezdxf puts them; a wipeout, which nothing of ours is, is named with its count.
TEST_F(DxfImportTest, LeadersMeshesMultilinesAndTolerancesBecomeTheirCounterparts) {
    ASSERT_FALSE(Fixtures().empty());
    // This run of the script writes kinds.dxf and kinds.txt, the drawing and what ezdxf makes of
    // it, into the fixture folder.
    const std::string cmd =
        std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + Fixtures() + " kinds";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Rows of numbers under the word that starts their line; a kind can have many rows, such as
    // one for each vertex of the mesh.
    std::map<std::string, std::vector<std::vector<double>>> want;
    std::ifstream in(Fixtures() + "/kinds.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        std::vector<double> v;
        for (double x; row >> x;)
            v.push_back(x);
        want[kind].push_back(v);
    }
    ASSERT_EQ(want["leader"].size(), 1u);
    thelist->FreeList(1);
    DxfReader reader;
    ASSERT_TRUE(reader.ImportDatabase(*DXF_ReadFile(Fixtures() + "/kinds.dxf"), 1, true, true, true,
                                      false));
    for (const char* kind : {"LEADER", "MESH", "MLINE", "TOLERANCE"})
        EXPECT_EQ(reader.m_stats.converted[kind], 1) << kind;
    // The whole map is compared, so a second kind left out, or a second wipeout, would fail as
    // well.
    EXPECT_EQ(reader.m_stats.skipped, (std::map<std::string, long>{{"WIPEOUT", 1}}));
    const auto point = [](const std::vector<double>& v, size_t i) {
        return Pt3D(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
    };
    // Segments as unordered pairs of ends, to compare with ezdxf's lines.
    std::vector<std::pair<Pt3D, Pt3D>> segments;
    const LineClass* leader = nullptr;
    const MeshClass* mesh = nullptr;
    const DimenClass* frame = nullptr;
    for (EntData* e : FreeStanding()) {
        // The first free-standing line is the leader; the multiline's lines are members of a group
        // and are gathered further down.
        if (e->m_flags.type == ENT_LINE && !leader) leader = static_cast<LineClass*>(e);
        if (auto* m = dynamic_cast<MeshClass*>(e)) mesh = m;
        if (auto* d = dynamic_cast<DimenClass*>(e)) frame = d;
        if (e->m_flags.type != ENT_GROUP) continue;
        for (EntData* m : GROUP_Members(e)) {
            ASSERT_EQ(m->m_flags.type, ENT_LINE);
            for (long i = 0; i + 1 < m->GetNumDefPts(); ++i)
                segments.emplace_back(m->m_pts[i], m->m_pts[i + 1]);
        }
    }
    // The leader: its vertices in order, the arrowhead at the first.
    ASSERT_NE(leader, nullptr);
    const std::vector<double>& l = want["leader"][0];
    // The row starts with the arrow flag, followed by three numbers a vertex, so the number of
    // points is (size - 1) / 3.
    ASSERT_EQ(leader->GetNumDefPts(), long(l.size() - 1) / 3);
    for (long i = 0; i < leader->GetNumDefPts(); ++i) {
        const std::vector<double> ends(l.begin() + 1, l.end());
        EXPECT_TRUE(Near(leader->m_pts[i], point(ends, size_t(i)), 1e-12)) << i;
    }
    EXPECT_EQ(leader->m_flags.pen.QryShowArrowStart(), l[0] != 0);
    // The mesh: one facet a face, each on the face's corners.
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->NumFacets(), long(want["meshf"].size()));
    for (size_t f = 0; f < want["meshf"].size(); ++f) {
        SCOPED_TRACE(f);
        const std::vector<double>& corners = want["meshf"][f];
        const FacetStruct& facet = mesh->m_facets[f];
        // The mesh may number its vertices differently from the file, so a corner is compared by
        // its position: the row's index leads into the "meshv" rows, the facet's own index into
        // m_vertices.
        for (size_t c = 0; c < corners.size(); ++c) {
            const std::vector<double>& v = want["meshv"][size_t(corners[c])];
            const DPt3D& got = mesh->m_vertices[size_t(facet.vertex[c])];
            EXPECT_TRUE(Near(Pt3D(got.x, got.y, got.z), Pt3D(v[0], v[1], v[2]), 1e-6)) << c;
        }
        // A facet has four places for corners; -1 marks the one that a triangle leaves unused.
        if (corners.size() == 3) {
            EXPECT_EQ(facet.vertex[3], -1);
        }
    }
    // The multiline: its elements' segments are ezdxf's lines.
    ASSERT_EQ(segments.size(), want["mline"].size());
    for (const std::vector<double>& m : want["mline"]) {
        const Pt3D a = point(m, 0), b = point(m, 1);
        EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                                [&](const auto& s) {
                                    return (Near(s.first, a, 1e-9) && Near(s.second, b, 1e-9)) ||
                                           (Near(s.first, b, 1e-9) && Near(s.second, a, 1e-9));
                                }))
            << a.x << " " << a.y << " to " << b.x << " " << b.y;
    }
    // The tolerance: a callout without a leader or size, its rows as the text gives them.
    ASSERT_NE(frame, nullptr);
    // The subtype is asserted before gdtData is followed, since a dimension of another kind need
    // not have it.
    ASSERT_EQ(frame->m_flags.subtype, kDimSubGDT);
    const GDTDimData& g = *frame->dimData.gdtData;
    EXPECT_EQ(g.showLeader, 0);
    EXPECT_EQ(g.suppressSize, 1);
    EXPECT_EQ(g.frameStyle, 2);
    EXPECT_EQ(g.features[0].geomCharac, 8) << "position";
    EXPECT_EQ(g.features[1].geomCharac, 7) << "parallelism";
    EXPECT_TRUE(Near(frame->m_pts[1], point(want["tolerance"][0], 0), 1e-12));
}

TEST_F(DxfImportTest, ExtrudedEntitiesArePlacedByTheArbitraryAxisRule) {
    // Circles, arcs, both polylines, texts and block references under five extrusion
    // directions (one near +z, one along y, one downwards), where ezdxf puts them.
    ASSERT_FALSE(Fixtures().empty());
    const std::string cmd =
        std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + Fixtures() + " ocs";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::map<std::string, std::vector<std::vector<double>>> want;
    std::ifstream in(Fixtures() + "/ocs.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        std::vector<double> v;
        for (double x; row >> x;)
            v.push_back(x);
        want[kind].push_back(v);
    }
    ASSERT_EQ(want["circle"].size(), 5u);
    thelist->FreeList(1);
    DxfReader reader;
    ASSERT_TRUE(
        reader.ImportDatabase(*DXF_ReadFile(Fixtures() + "/ocs.dxf"), 1, true, true, true, false));
    // Built in the same shape as want: rows of numbers by kind, compared in order at the end. A
    // row must hold its values in the order in which the script writes them, so the two sides have
    // to change together.
    std::map<std::string, std::vector<std::vector<double>>> got;
    for (EntData* e : FreeStanding()) {
        if (auto* c = dynamic_cast<CircleClass*>(e)) {
            const Pt3D o = c->Center(), n = c->Normal();
            // A turn of 360 degrees, with room for rounding, is a full circle and is described by
            // its centre, normal and radius. A smaller one is an arc and is described by its two
            // ends.
            if (std::fabs(c->Angle()) >= 360 - 1e-9) {
                got["circle"].push_back({o.x, o.y, o.z, n.x, n.y, n.z, c->Radius()});
                continue;
            }
            // An arc's points are its centre, start and end.
            ASSERT_EQ(c->GetNumDefPts(), 3);
            const Pt3D a = c->m_pts[1], b = c->m_pts[2];
            got["arc"].push_back({a.x, a.y, a.z, b.x, b.y, b.z});
        } else if (e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 3) {
            std::vector<double> v;
            for (long i = 0; i < 3; ++i)
                v.insert(v.end(), {e->m_pts[i].x, e->m_pts[i].y, e->m_pts[i].z});
            got["poly"].push_back(v);
        } else if (e->m_flags.type == ENT_GROUP) {
            // A lightweight polyline: its vertices are its segments' ends.
            kvoList members;
            GROUP_Expand(e, &members, 0, nullptr);
            std::vector<double> v;
            for (long k = 0; k < members.Qty(); ++k) {
                auto* m = static_cast<EntData*>(members.Data(k));
                if (m->m_flags.type != ENT_LINE || m->GetNumDefPts() != 2) continue;
                // The first segment gives both of its ends and the later ones just their second,
                // so n segments yield n + 1 vertices. This relies on the members coming in the
                // order of the polyline.
                if (v.empty()) v.insert(v.end(), {m->m_pts[0].x, m->m_pts[0].y, m->m_pts[0].z});
                v.insert(v.end(), {m->m_pts[1].x, m->m_pts[1].y, m->m_pts[1].z});
            }
            got["poly"].push_back(v);
        } else if (auto* h = dynamic_cast<HatchClass*>(e)) {
            std::vector<EntData*> curves;
            ASSERT_TRUE(h->LoadCrvList(curves));
            ASSERT_EQ(curves.size(), 1u);
            ASSERT_GE(curves[0]->GetNumDefPts(), 4);
            // The twelve coordinates of four boundary corners come first, and the direction of the
            // pattern's lines follows as values 12 to 14. The tolerance at the end of the test
            // relies on this split.
            std::vector<double> v;
            for (long i = 0; i < 4; ++i)
                v.insert(v.end(),
                         {curves[0]->m_pts[i].x, curves[0]->m_pts[i].y, curves[0]->m_pts[i].z});
            // The direction of its lines (either way along them).
            kvoList lines;
            h->Explode(lines);
            ASSERT_GT(lines.Qty(), 0);
            auto* first = static_cast<EntData*>(lines.Data(0));
            Pt3D d = first->m_pts[1] - first->m_pts[0];
            d.normalize();
            // A line's direction may come out either way, so one whose parts add up to less than 0
            // is turned round: (-1, 0, 0) becomes (1, 0, 0).
            if (d.x + d.y + d.z < 0) d = d.neg();
            v.insert(v.end(), {d.x, d.y, d.z});
            got["hatch"].push_back(v);
            // The exploded lines are not in the drawing, so the test deletes them itself.
            for (long i = 0; i < lines.Qty(); ++i)
                delete static_cast<EntData*>(lines.Data(i));
        } else if (auto* t = dynamic_cast<TextClass*>(e);
                   t && t->NumDefPts > 0 && t->m_text[0] == 'M') {
            // The angle is measured in the text's own plane, so its direction in space is the
            // cosine along the text's x axis plus the sine along its y axis. A text whose words do
            // not start with M goes on to the next branch and gives just its place.
            const double a = t->m_angle * M_PI / 180;
            const Pt3D d(std::cos(a) * t->m_xAxis.x + std::sin(a) * t->m_yAxis.x,
                         std::cos(a) * t->m_xAxis.y + std::sin(a) * t->m_yAxis.y,
                         std::cos(a) * t->m_xAxis.z + std::sin(a) * t->m_yAxis.z);
            got["mtext"].push_back({t->m_pts[0].x, t->m_pts[0].y, t->m_pts[0].z, d.x, d.y, d.z});
        } else if (e->m_flags.type == ENT_TEXT || e->m_flags.type == ENT_SYMBOL) {
            // Block definitions are symbols too, but they stand for no placed entity and have no
            // row in want.
            if (e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype != kSymbolInstance) continue;
            got[e->m_flags.type == ENT_TEXT ? "text" : "insert"].push_back(
                {e->m_pts[0].x, e->m_pts[0].y, e->m_pts[0].z});
            if (auto* s = dynamic_cast<SymbolClass*>(e)) {
                // The place alone would not show a wrong turn or tilt, so two points of the block
                // are carried through the reference's matrix as well. The z of 0.5 on the second
                // one brings in the third axis.
                Pt3D ends[2] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0.5)};
                MAT_MultPts(2, ends, s->m_info.matrix);
                got["blockend"].push_back(
                    {ends[0].x, ends[0].y, ends[0].z, ends[1].x, ends[1].y, ends[1].z});
            }
        }
    }
    // got[kind] makes an empty list for a kind that was not imported, so the size check reports it
    // as missing.
    for (const auto& [kind, rows] : want) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(got[kind].size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(got[kind][i].size(), rows[i].size()) << i;
            for (size_t j = 0; j < rows[i].size(); ++j) {
                // A hatch's lines are single-precision display points.
                const double tolerance = kind == "hatch" && j >= 12 ? 1e-6 : 1e-9;
                EXPECT_NEAR(got[kind][i][j], rows[i][j], tolerance)
                    << "row " << i << " value " << j;
            }
        }
    }
}

TEST_F(DxfImportTest, DimensionsOfKindsWeMeasureBecomeDimensionsTheRestTheirPictures) {
    ASSERT_FALSE(Fixtures().empty());
    const std::string cmd =
        std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + Fixtures() + " dims";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // A row holds the index of the kind, the measured value and two points: w[0], w[1], w[2] to
    // w[4] and w[5] to w[7]. pictures starts at -1, a number that no count can match if its line
    // is missing from the file.
    std::vector<std::vector<double>> want;
    long pictures = -1;
    std::ifstream in(Fixtures() + "/dims.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        if (kind == "picture") {
            row >> pictures;
            continue;
        }
        std::vector<double> v;
        for (double x; row >> x;)
            v.push_back(x);
        want.push_back(v);
    }
    ASSERT_EQ(want.size(), 9u);
    // With -1 the file's own unit gives the scale, with 4 the file is taken as millimetres. The
    // wanted lengths and points are multiplied by the same factor f, while an angle keeps its
    // value under both.
    for (short units : {short(-1), short(4)}) {
        SCOPED_TRACE(units);
        const std::unique_ptr<OdDbDatabase> db = DXF_ReadFile(Fixtures() + "/dims.dxf");
        const double f = DXF_UnitArgumentFactor(units, db->insunits(), nullptr);
        thelist->FreeList(1);
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, units, true, true, true, false));
        std::vector<DimenClass*> dims;
        long instances = 0;
        for (EntData* e : FreeStanding()) {
            if (auto* d = dynamic_cast<DimenClass*>(e)) dims.push_back(d);
            if (e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolInstance) ++instances;
        }
        EXPECT_EQ(instances, pictures) << "the kinds we do not measure keep their pictures";
        ASSERT_EQ(dims.size(), want.size());
        const unsigned char kinds[] = {kDimSubHorizontal, kDimSubVertical,  kDimSubParallel,
                                       kDimSubRadius,     kDimSubDiameter,  kDimSubAngular,
                                       kDimSubAngular,    kDimSubOrdinateH, kDimSubOrdinateV};
        // Which follow what they measure: the radius its circle, the two-line angle its lines.
        const int parents[] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
        for (size_t i = 0; i < dims.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<double>& w = want[i];
            const size_t kind = size_t(w[0]);
            const bool angle = kinds[kind] == kDimSubAngular;
            EXPECT_EQ(dims[i]->m_flags.subtype, kinds[kind]);
            EXPECT_NEAR(dims[i]->GetDimValue(), w[1] * (angle ? 1 : f), 1e-9);
            EXPECT_TRUE(Near(dims[i]->m_pts[0], Pt3D(w[2] * f, w[3] * f, w[4] * f), 1e-9));
            EXPECT_TRUE(Near(dims[i]->m_pts[1], Pt3D(w[5] * f, w[6] * f, w[7] * f), 1e-9));
            EXPECT_NEAR(dims[i]->TextHeight(1), gDimenData.textHeight, 1e-12)
                << "the sizes stay the program's own";
            // Radius and diameter dimensions have text patterns of their own; the other kinds show
            // the bare value mark.
            EXPECT_STREQ(dims[i]->GetText().c_str(), kinds[kind] == kDimSubRadius     ? gRadDimStr
                                                     : kinds[kind] == kDimSubDiameter ? gDiaDimStr
                                                                                      : "#");
            EntData *first = nullptr, *second = nullptr;
            dims[i]->GetDimParents(&first, &second);
            // The table is read by the kind's index: entry 3, the radius, follows one entity and
            // entry 6, the second angular kind, follows two. The first angular kind at entry 5 and
            // the linear, diameter and ordinate kinds follow nothing.
            EXPECT_EQ((first ? 1 : 0) + (second ? 1 : 0), parents[kind]);
        }
    }
}

TEST_F(DxfImportTest, DimensionsAreRelinkedToTheLinesTheyMeasure) {
    // Ends matching within 1e-6 either way round link the dimension to its line, which it then
    // follows; a line 0.001 away stays apart.
    const struct {
        const char* name;
        const char* line;
        bool linked;
    } cases[] = {
        {"same way", "10\n0\n20\n0\n11\n4\n21\n0\n", true},
        {"reversed", "10\n4\n20\n0\n11\n0.0000005\n21\n0\n", true},
        {"apart", "10\n0\n20\n0\n11\n4.001\n21\n0\n", false},
    };
    // The reversed row's line starts at x = 4 and ends 0.0000005 from 0, which is within 1e-6. The
    // last row's line ends at 4.001, too far from the dimension's 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A linear dimension turned by 0 degrees, which measures from (0, 0) in groups 13 and 23
        // to (4, 0) in groups 14 and 24; <> stands for the measured value.
        const std::string body =
            std::string("0\nLINE\n") + c.line +
            "0\nDIMENSION\n10\n4\n20\n2\n11\n2\n21\n2\n70\n32\n1\n<>\n13\n0\n23\n0"
            "\n14\n4\n24\n0\n50\n0\n";
        thelist->FreeList(1);
        DxfReader reader;
        ASSERT_TRUE(
            reader.ImportDatabase(*DXF_ReadDatabase(Entities(body)), 1, true, true, true, false));
        DimenClass* dim = nullptr;
        EntData* line = nullptr;
        for (EntData* e : FreeStanding()) {
            if (auto* d = dynamic_cast<DimenClass*>(e)) dim = d;
            if (e->m_flags.type == ENT_LINE) line = e;
        }
        ASSERT_NE(dim, nullptr);
        ASSERT_NE(line, nullptr);
        EntData *first = nullptr, *second = nullptr;
        dim->GetDimParents(&first, &second);
        EXPECT_EQ(first, c.linked ? line : nullptr);
        if (!c.linked) continue;
        // The line's far end moves to x = 6: the dimension measures 6.
        line->m_pts[line->m_pts[0].x > 1 ? 0 : 1] = Pt3D(6, 0, 0);
        // The line is regenerated first, because the dimension takes its new ends from its parent
        // when its own turn comes.
        line->Regen();
        ASSERT_TRUE(dim->Regen());
        EXPECT_NEAR(dim->GetDimValue(), 6, 1e-6);
    }
}

TEST_F(DxfImportTest, AnAngleIsRelinkedToTheLinesOfItsSidesAndParallelSidesMakeNothing) {
    // A two-line angle: sides 13 to 14 and 15 to 10, the arc through 16. Lines whose ends are
    // the sides' (either way round) become its parents; lines that merely run along them stay
    // apart; between parallel lines nothing is made.
    const std::string angle =
        "0\nDIMENSION\n70\n34\n1\n<>\n13\n1\n23\n0\n14\n4\n24\n0\n15\n0\n25\n1"
        "\n10\n0\n20\n4\n16\n2\n26\n2\n";
    const std::string parallel = "0\nDIMENSION\n70\n34\n1\n<>\n13\n0\n23\n0\n14\n4\n24\n0\n15\n0"
                                 "\n25\n1\n10\n4\n20\n1\n16\n2\n26\n2\n";
    auto line = [](double x0, double y0, double x1, double y1) {
        std::ostringstream s;
        s << "0\nLINE\n10\n" << x0 << "\n20\n" << y0 << "\n11\n" << x1 << "\n21\n" << y1 << "\n";
        return s.str();
    };
    // The angle's sides lie on the x and y axes and would meet at the origin, beyond the ends of
    // both, so the value is 90 degrees. In the third case the lines cover the sides but end at 9
    // instead of 4: the dimension is still made, but it has no parents.
    const struct {
        const char* name;
        std::string body;
        long dimensions;
        bool linked;
    } cases[] = {
        {"the sides' own lines", line(1, 0, 4, 0) + line(0, 1, 0, 4) + angle, 1, true},
        {"reversed", line(4, 0, 1, 0) + line(0, 4, 0, 1) + angle, 1, true},
        {"lines along the sides", line(1, 0, 9, 0) + line(0, 1, 0, 9) + angle, 1, false},
        {"parallel sides", line(0, 0, 4, 0) + line(0, 1, 4, 1) + parallel, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        DxfReader reader;
        ASSERT_TRUE(
            reader.ImportDatabase(*DXF_ReadDatabase(Entities(c.body)), 1, true, true, true, false));
        std::vector<DimenClass*> dims;
        std::vector<EntData*> lines;
        for (EntData* e : FreeStanding()) {
            if (auto* d = dynamic_cast<DimenClass*>(e)) dims.push_back(d);
            if (e->m_flags.type == ENT_LINE) lines.push_back(e);
        }
        ASSERT_EQ(long(dims.size()), c.dimensions);
        // Both lines come in whether or not a dimension is made from the angle.
        EXPECT_EQ(lines.size(), 2u);
        if (dims.empty()) continue;
        EntData *first = nullptr, *second = nullptr;
        dims[0]->GetDimParents(&first, &second);
        if (!c.linked) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        // Which of the two sides becomes the first parent is left open.
        EXPECT_TRUE((first == lines[0] && second == lines[1]) ||
                    (first == lines[1] && second == lines[0]));
        EXPECT_NEAR(dims[0]->GetDimValue(), 90, 1e-6);
    }
}

TEST_F(DxfImportTest, DegenerateDimensionsComeInFiniteOrAsNothing) {
    // Points that measure nothing: each dimension imports with a finite value or not at all,
    // and the line after it always comes in.
    const struct {
        const char* name;
        const char* body;
    } cases[] = {
        {"zero radius", "70\n36\n10\n1\n20\n1\n15\n1\n25\n1\n"},
        {"zero diameter", "70\n35\n10\n1\n20\n1\n15\n1\n25\n1\n"},
        {"angle of one point", "70\n37\n10\n1\n20\n1\n13\n1\n23\n1\n14\n1\n24\n1\n15\n1\n25\n1\n"},
        {"parallel sides",
         "70\n34\n13\n0\n23\n0\n14\n1\n24\n0\n15\n0\n25\n1\n10\n1\n20\n1\n16\n2\n26\n2\n"},
        {"ordinate at its origin", "70\n102\n"},
        {"aligned of one point", "70\n33\n13\n2\n23\n2\n14\n2\n24\n2\n"},
        {"far away", "70\n36\n10\n1e300\n20\n-1e300\n15\n-1e300\n25\n1e300\n"},
    };
    // Group 70 holds the kind plus the flags 32 and 64: 36 is a radius (4), 35 a diameter (3), 37
    // a three-point angle (5), 34 a two-line angle (2), 33 an aligned dimension (1) and 102 an
    // ordinate (6 + 32 + 64). In the last row a difference of 2e300 overflows a double when it is
    // squared, so a distance computed the plain way would be infinite.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line comes after the dimension in the file, so an import that stopped at the
        // dimension would lose it.
        const std::string body = std::string("0\nDIMENSION\n8\n0\n1\n<>\n") + c.body +
                                 "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n";
        thelist->FreeList(1);
        DxfReader reader;
        ASSERT_TRUE(
            reader.ImportDatabase(*DXF_ReadDatabase(Entities(body)), 1, true, true, true, false));
        long lines = 0;
        for (EntData* e : FreeStanding()) {
            if (auto* d = dynamic_cast<DimenClass*>(e)) {
                EXPECT_TRUE(std::isfinite(d->GetDimValue()));
            }
            lines += e->m_flags.type == ENT_LINE;
        }
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(DxfImportTest, DimensionTextsTakeOurValueMarkAndTheSignsPeersDraw) {
    // A radius (type 4) and a diameter (type 3) with the texts peers write; a text without
    // the value mark keeps the picture (no dimension).
    const struct {
        int type;
        const char* text;
        const char* ours;
    } cases[] = {
        {4, "", "R#"},
        {4, "<>", "R#"},
        {4, "R<>", "R#"},
        {4, "<> TYP", "R# TYP"},
        {3, "", "\xAF#"},
        {3, "%%c<>", "\xAF#"},
        {3, "2X <> THRU", "2X \xAF# THRU"},
        {3, "TYP", nullptr},
    };
    // The sign is added where it is missing and not doubled where the file has it: "<>" and "R<>"
    // both become "R#", and for a diameter "" and "%%c<>" give the same text. Words around the
    // mark stay. A null in ours means that no dimension may be made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The type is joined with flag 32, so a radius is written as 36 and a diameter as 35. The
        // measured points are (1, 1) and (3, 1).
        const std::string body =
            "0\nDIMENSION\n8\n0\n10\n1\n20\n1\n15\n3\n25\n1\n11\n4\n21\n2\n70\n" +
            std::to_string(32 | c.type) + "\n1\n" + c.text + "\n";
        thelist->FreeList(1);
        DxfReader reader;
        ASSERT_TRUE(
            reader.ImportDatabase(*DXF_ReadDatabase(Entities(body)), 1, true, true, true, false));
        DimenClass* dim = nullptr;
        for (EntData* e : FreeStanding())
            if (auto* d = dynamic_cast<DimenClass*>(e)) dim = d;
        if (!c.ours) {
            EXPECT_EQ(dim, nullptr);
            continue;
        }
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->GetText(), c.ours);
    }
}

TEST_F(DxfImportTest, AnR2018SolidComesFromItsSabData) {
    // A 2 x 3 x 4 block saved as SAB, put into an R2018 3DSOLID by ezdxf.
    ASSERT_FALSE(Fixtures().empty());
    SolidClass block;
    block.m_flags.SetSubType(120);
    const Pt3D corner(10, 0, 0);
    block.AssignPts(&corner, 1);
    // The sides become 2, 3 and 4, which gives the volume of 24 that is checked at the end.
    for (int i = 0; i < 3; ++i)
        SOLIDU_Dim(block.data, i) = 2 + i;
    block.data.XAxis = Pt3D(1, 0, 0);
    block.data.YAxis = Pt3D(0, 1, 0);
    ASSERT_EQ(GEI_BlockSolid(&block), 1);
    ENTITY_LIST one;
    one.add(GEI_GetEntity(&block));
    std::vector<unsigned char> sab;
    ASSERT_TRUE(api_save_entity_list_sat(one, true, sab).ok());
    const std::string path = Fixtures() + "/block.sab";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script opens it. Binary mode keeps the data byte for byte.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(sab.data()), std::streamsize(sab.size()));
    const std::string cmd =
        std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + Fixtures() + " sab " + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    thelist->FreeList(1);
    DxfReader reader;
    ASSERT_TRUE(
        reader.ImportDatabase(*DXF_ReadFile(Fixtures() + "/sab.dxf"), 1, true, true, true, false));
    EXPECT_EQ(reader.m_stats.converted["3DSOLID"], 1);
    std::vector<EntData*> solids;
    for (EntData* e : FreeStanding())
        if (e->m_flags.type == ENT_SOLID) solids.push_back(e);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0;
    // The volume shows that the solid came through as a closed body of the right size, which
    // counting entities would not.
    EXPECT_EQ(GEI_ClosedVolume(solids[0], &volume), 1);
    EXPECT_NEAR(volume, 24, 1e-6);
}

TEST_F(DxfImportTest, DamagedAcisDataSkipsOnlyItsEntity) {
    // Not SAT at all, SAT cut after its header, and no data (as from R2013, where it sits in
    // ACDSDATA): the solid is not made, the circle after it is.
    const struct {
        const char* name;
        std::string sat;
        bool bad;
    } cases[] = {
        {"not SAT", "hello world\n", true},
        {"cut short", "700 0 1 0\n@4 Test @4 ACIS @4 Date\n1 1e-06 1e-10\n-0 body $1 -1 $2", true},
        {"no data", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // DXF carries SAT text in an enciphered form, one line to a group 1, so each case goes
        // through OD_CipherSat() and reaches the reader the way a real file's data would.
        std::string body = "0\n3DSOLID\n100\nAcDbModelerGeometry\n70\n1\n";
        for (const std::string& line : OD_CipherSat(c.sat))
            body += "1\n" + line + "\n";
        body += "0\nCIRCLE\n10\n0\n20\n0\n40\n2\n";
        thelist->FreeList(1);
        auto db = DXF_ReadDatabase(Entities(body));
        DxfReader reader;
        ASSERT_TRUE(reader.ImportDatabase(*db, 1, true, true, true, false));
        // count() is used because operator[] would add the kind to the map. A solid with damaged
        // data is in neither map, whereas a solid without data is counted as skipped.
        EXPECT_EQ(reader.m_stats.converted.count("3DSOLID"), 0u);
        EXPECT_EQ(reader.m_stats.skipped.count("3DSOLID"), c.bad ? 0u : 1u);
        EXPECT_EQ(reader.m_stats.converted["CIRCLE"], 1) << "the import went on";
    }
}

TEST_F(DxfImportTest, TheProgressWindowShowsTheFourStagesAndGoesAtTheEnd) {
    ASSERT_FALSE(Fixtures().empty());
    // Construction and destruction are recorded too, so the list shows when the window comes and
    // goes. The events go to a vector outside, because the import destroys its window before the
    // test looks at them. Of bar 2 just the zeros and the values outside 0 to 1 are recorded.
    struct Recorder : DxfProgress {
        std::vector<std::string>& out;
        explicit Recorder(std::vector<std::string>& o) : out(o) { out.push_back("shown"); }
        ~Recorder() override { out.push_back("gone"); }
        void SetLabel1(const std::string& t) override { out.push_back("label1 " + t); }
        void SetLabel2(const std::string& t) override { out.push_back("label2 " + t); }
        void SetProgressVal1(double v) override { out.push_back("bar1 " + std::to_string(v)); }
        void SetProgressVal2(double v) override {
            if (v < 0 || v > 1) out.push_back("bar2 out of range");
            if (v == 0) out.push_back("bar2 0");
        }
    };
    for (bool dwg : {false, true}) {
        SCOPED_TRACE(dwg);
        std::vector<std::string> events;
        // The hook that makes the window is put back before the assertion, so a failed import does
        // not leave the Recorder in place for other tests.
        const auto saved = DXF_ProgressWindow();
        DXF_ProgressWindow() = [&] { return std::make_unique<Recorder>(events); };
        thelist->FreeList(1);
        DxfReader reader;
        const bool read = reader.ImportDatabase(*DXF_ReadFile(Fixtures() + "/R2000_asc.dxf"), 1,
                                                true, true, true, dwg);
        DXF_ProgressWindow() = saved;
        ASSERT_TRUE(read);
        // Each stage's records step bar 2 from 0; only its starts are kept here.
        std::vector<std::string> starts;
        // A zero is kept when it is the first event or comes right after a label2 line. A stage
        // that reports 0 several times thus leaves a single "bar2 0", while a value out of range
        // is kept and breaks the comparison.
        for (const std::string& e : events)
            if (e != "bar2 0" || starts.empty() || starts.back().rfind("label2 ", 0) == 0)
                starts.push_back(e);
        // Bar 1 goes up by a quarter four times, and the DWG flag changes nothing but the first
        // label.
        const std::vector<std::string> want = {"shown",
                                               "label1 " + SS_Text(dwg ? 5801 : 3195),
                                               "bar1 0.250000",
                                               "label2 " + SS_Text(723),
                                               "bar2 0",
                                               "bar1 0.500000",
                                               "label2 " + SS_Text(722),
                                               "bar2 0",
                                               "bar1 0.750000",
                                               "label2 " + SS_Text(730),
                                               "bar2 0",
                                               "bar1 1.000000",
                                               "gone"};
        EXPECT_EQ(starts, want);
    }
}

TEST_F(DxfImportTest, RefusedFilesTellWhyAndLeaveTheDrawingAlone) {
    // The DWG version tag is followed by zero bytes, so its length is given: 6 + 5 = 11. The
    // second file stops after 120 characters, before its end. The last one claims 2147483648
    // vertices, one more than a signed 32-bit number holds and far more than its few bytes could
    // describe.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"dwg.dwg", std::string("AC1015\0\0\0\0\0", 11),
         "DWG files cannot be read; save the drawing as DXF"},
        {"cut.dxf", OneLine(1, 1, 0).substr(0, 120), "line"},
        {"text.dxf", "hello\nworld\n", "not a DXF file"},
        {"big.dxf", "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2147483648\n0\nENDSEC\n0\nEOF\n",
         "more than the file holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = CountEntities();
        // Emptied for each file, so that the last box is this file's own alert and not one left by
        // the file before.
        boxes.clear();
        WriteBytes(docs + c.name, c.bytes);
        FileNameSpec file((docs + c.name).c_str());
        DxfReader reader;
        EXPECT_FALSE(reader.StartImport(&file, 1, true, false, true, false));
        EXPECT_EQ(CountEntities(), before);
        EXPECT_NE(reader.m_error.find(c.says), std::string::npos) << reader.m_error;
        ASSERT_FALSE(boxes.empty()) << "an alert";
        EXPECT_NE(boxes.back().text.find(c.says), std::string::npos);
    }
}

TEST_F(DxfImportTest, ThePageKeepsItsSettings) {
    {
        // The first filter is saved, deactivated and destroyed within this scope, so what the
        // second one shows has come from the kept settings and not from a live object.
        kvoDXFFilterC f(dialog.get(), 0, page.get(), "*.DXF");
        f.Activate(1);
        auto* create =
            static_cast<kvoCheckBtnControl*>(dialog->FindCtl(kvoAutocadFilterC::kCreateLayers));
        auto* keep =
            static_cast<kvoCheckBtnControl*>(dialog->FindCtl(kvoAutocadFilterC::kKeepEmptyLayers));
        ASSERT_NE(create, nullptr);
        ASSERT_NE(keep, nullptr);
        // The box is changed in code, so the test sends the event of a click itself. After the OK
        // event the field holds the new state, and SaveSettings() has to come after that to keep
        // it.
        create->SetChecked(0);
        kvoEvent check = Event(short(kFilterCheckReason));
        f.DispatchEvent(kvoAutocadFilterC::kCreateLayers, check);
        EXPECT_FALSE(Enabled(keep)) << "unchecking 304 disables 305";
        kvoEvent ok = Event(short(kFilterPushReason));
        f.DispatchEvent(SYS_OID_OK, ok);
        EXPECT_EQ(f.CreateLayers, 0);
        f.SaveSettings();
        f.Deactivate();
    }
    kvoDXFFilterC g(dialog.get(), 0, page.get(), "*.DXF");
    g.Activate(1);
    EXPECT_EQ(g.CreateLayers, 0);
    EXPECT_EQ(g.DisplayAllLayers, 1);
    // UnitId() turns the filter's choice of unit into the reader's unit argument: 2 gives 4,
    // millimetres, and a choice it does not know gives -1, which lets the file decide.
    EXPECT_EQ(kvoAutocadFilterC::UnitId(2), 4);
    EXPECT_EQ(kvoAutocadFilterC::UnitId(7), -1);
}

// A file says what unit it was drawn in: the import page offers that first and chooses it
// until another unit is chosen and kept.
TEST_F(DxfImportTest, TheImportPageOffersTheFilesOwnUnitsFirstUntilAnotherIsKept) {
    {
        kvoDXFFilterC f(dialog.get(), 0, page.get(), "*.DXF");
        f.Activate(1);
        auto* units = static_cast<kvoDropDownControl*>(dialog->FindCtl(kvoAutocadFilterC::kUnits));
        ASSERT_NE(units, nullptr);
        // 99 lies outside the list, so a call that sets nothing cannot pass for item 0.
        unsigned item = 99;
        char text[64] = {};
        ASSERT_TRUE(units->GetCurItem(&item, text, short(sizeof text)));
        EXPECT_EQ(item, 0u) << "the file's own units by default";
        EXPECT_EQ(f.Units, kvoAutocadFilterC::kUnitsFromFile);
        EXPECT_EQ(kvoAutocadFilterC::UnitId(f.Units), -1) << "the reader takes INSUNITS";
        units->SetCurItem(3u); // millimetres, after the file's units and inches and feet
        kvoEvent ok = Event(short(kFilterPushReason));
        f.DispatchEvent(SYS_OID_OK, ok);
        // The list's item 3 reaches the reader as unit 4, so the place in the list and the unit
        // argument must not be mixed up.
        EXPECT_EQ(kvoAutocadFilterC::UnitId(f.Units), 4);
        f.SaveSettings();
        f.Deactivate();
    }
    kvoDXFFilterC g(dialog.get(), 0, page.get(), "*.DXF");
    g.Activate(1);
    auto* units = static_cast<kvoDropDownControl*>(dialog->FindCtl(kvoAutocadFilterC::kUnits));
    ASSERT_NE(units, nullptr);
    unsigned item = 99;
    char text[64] = {};
    ASSERT_TRUE(units->GetCurItem(&item, text, short(sizeof text)));
    EXPECT_EQ(item, 3u) << "the kept choice";
    EXPECT_EQ(kvoAutocadFilterC::UnitId(g.Units), 4);
}

// The export page: the versions it offers (R12 alone for the "ArchiCAD" entry), the stored
// "ExportVersion" read back (out of range: R12), and the unit taken from the preferences each
// time the page shows, never from what was kept.
TEST_F(DxfImportTest, TheExportPageOffersItsVersionsAndFollowsThePreferencesUnit) {
    // An answer of 99 means that the list has no current item.
    auto current = [](kvoDropDownControl* d) {
        unsigned item = 99;
        char text[64] = {};
        return d->GetCurItem(&item, text, short(sizeof text)) ? item : 99u;
    };
    // The items' texts, read by choosing each in turn; the current item chosen again.
    auto items = [&current](kvoDropDownControl* d) {
        // Walks the list by choosing items until one is refused, does not stay chosen or has no
        // text, and gives up after 20. The item that was current is chosen again at the end, so a
        // call of current() afterwards still sees the page's own choice.
        const unsigned was = current(d);
        std::vector<std::string> texts;
        for (unsigned i = 0; i < 20; ++i) {
            char text[64] = {};
            unsigned at = 99;
            if (!d->SetCurItem(i) || !d->GetCurItem(&at, text, short(sizeof text)) || at != i ||
                !*text)
                break;
            texts.push_back(text);
        }
        d->SetCurItem(was);
        return texts;
    };
    // versions is the number of items the list must offer, shown the one chosen at the start. With
    // nothing stored that is 3; a stored 4 is taken over, 9 and -1 fall back to 0, and the list of
    // a single version has just item 0 whatever is stored.
    struct Case {
        const char* tagLine;
        const char* stored; // "ExportVersion" in the settings; null for none
        size_t versions;
        unsigned shown;
    } const cases[] = {
        {"*.DXF", nullptr, 6, 3}, {"*.DXF", "4", 6, 4},    {"*.DXF", "9", 6, 0},
        {"*.DXF", "-1", 6, 0},    {"ArchiCAD", "4", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tagLine) + " " + (c.stored ? c.stored : "none"));
        // The settings file is removed first, so that a row does not see what the row before it
        // stored.
        std::remove(ini.c_str());
        if (c.stored) IniFile(ini, true).PutStr(c.tagLine, "ExportVersion", c.stored);
        // Dialog, page and filter are new for each row. They are declared in this order so that
        // they go in reverse: the filter before the page and the dialog it was given.
        auto d = std::make_unique<TestFilesDlg>(ini);
        auto p = std::make_unique<kvoCtlPage>(d.get(), 1, "options", 0);
        kvoDXFFilterC f(d.get(), 0, p.get(), c.tagLine);
        f.Activate(0);
        auto* version = static_cast<kvoDropDownControl*>(d->FindCtl(kvoAutocadFilterC::kVersion));
        ASSERT_NE(version, nullptr);
        const std::vector<std::string> texts = items(version);
        ASSERT_EQ(texts.size(), c.versions);
        EXPECT_EQ(current(version), c.shown);
        f.Deactivate();
    }
    // The "ArchiCAD" entry writes R12 whatever it keeps.
    {
        std::remove(ini.c_str());
        // The stored 3 is no R12 choice, yet the exported file must still carry AC1009, the
        // version mark of R12.
        IniFile(ini, true).PutStr("ArchiCAD", "ExportVersion", "3");
        auto d = std::make_unique<TestFilesDlg>(ini);
        auto p = std::make_unique<kvoCtlPage>(d.get(), 1, "options", 0);
        kvoDXFFilterC f(d.get(), 0, p.get(), "ArchiCAD");
        f.Activate(0);
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        thelist->Insert(line);
        const std::string path = root + "archicad.dxf";
        FileNameSpec file(path.c_str());
        ASSERT_EQ(f.Export(file), 1);
        EXPECT_NE(Read(path).find("AC1009"), std::string::npos) << "an R12 file";
        f.Deactivate();
    }

    // The unit: the preferences' each time, whatever was chosen and kept before.
    struct Unit {
        // Different preferences can share an item: 2 and 3 both show item 1, and 1, 8 and 9 show
        // item 0. The preference can therefore not be worked out from the item.
        short preference;
        unsigned item;
    } const units[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {8, 0}, {9, 0}};
    // The preferences are shared with other code, so the unit is put back after the loop.
    const short before = prefs->m_units->m_unitType;
    std::remove(ini.c_str());
    for (const Unit& u : units) {
        SCOPED_TRACE(u.preference);
        prefs->m_units->m_unitType = u.preference;
        kvoDXFFilterC f(dialog.get(), 0, page.get(), "*.DXF");
        f.Activate(0);
        auto* unit =
            static_cast<kvoDropDownControl*>(dialog->FindCtl(kvoAutocadFilterC::kExportUnits));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(current(unit), u.item);
        unit->SetCurItem(4u); // metres, chosen and kept: the next page shows the preference
        kvoEvent ok = Event(short(kFilterPushReason));
        f.DispatchEvent(SYS_OID_OK, ok);
        EXPECT_EQ(f.ExportUnits, 4u) << "the chosen unit writes the file";
        f.SaveSettings();
        f.Deactivate();
    }
    prefs->m_units->m_unitType = before;
    // Eight pages were saved with item 4 chosen, and still the file has no such entry, so a later
    // page finds no kept unit that could win over the preferences.
    EXPECT_EQ(Read(ini).find("ExportUnits"), std::string::npos) << Read(ini);
}

// The import check boxes are kept as 0 and 1; settings that hold TRUE and FALSE still read.
TEST_F(DxfImportTest, TheImportSwitchesAreKeptAsNumbersAndReadInEitherForm) {
    {
        kvoDXFFilterC f(dialog.get(), 0, page.get(), "*.DXF");
        f.Activate(1);
        f.KeepEmptyLayers = 1;
        f.SaveSettings();
        f.Deactivate();
    }
    // The text of the file is searched instead of reading the values back, since reading accepts
    // both forms and would not show which one was written.
    const std::string kept = Read(ini);
    EXPECT_NE(kept.find("KeepEmptyLayers=1"), std::string::npos) << kept;
    EXPECT_NE(kept.find("CreateLayers=1"), std::string::npos) << kept;
    {
        // The inner scope ends this IniFile before the next page reads the settings. CreateLayers
        // is overwritten with a word, while KeepEmptyLayers still has the 1 saved above, so one
        // activation reads both forms.
        IniFile old(ini, true);
        old.PutStr("*.DXF", "CreateLayers", "FALSE");
        old.PutStr("*.DXF", "DisplayAllLayers", "TRUE");
    }
    kvoDXFFilterC g(dialog.get(), 0, page.get(), "*.DXF");
    g.Activate(1);
    EXPECT_EQ(g.CreateLayers, 0);
    EXPECT_EQ(g.KeepEmptyLayers, 1);
    EXPECT_EQ(g.DisplayAllLayers, 1);
    g.Deactivate();
}

} // namespace
