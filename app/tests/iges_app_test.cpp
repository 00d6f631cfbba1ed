// IGES and STEP through File > Import and File > Export in the running application: fixtures
// written by Open CASCADE's own writers come in as one undo step, and what we write is read by
// Open CASCADE's own readers.

#include "app/tests/filter_dialog_app.h"

#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_iges.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/spa_values.h"
#include "foundation/kernel/testing/xchange_oracle.h"
#include "foundation/kernel/topology.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/igesresultsdlg.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/filefilter_iges.h"
#include "interaction/exchange/filefilter_step.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/pwapi.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_sat.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Drives drawing import, export and part-script insertion inside the running application and
// checks what reaches the drawing or the disk. Each test lays out its work as steps and ends with
// Run(), which must return 0; variables shared by reference carry entity counts, volumes and paths
// from one step to the next. Expected values come from two sides: volumes known from the shapes'
// sizes, and oracle readers and writers that don't go through the drawing. Entity counts are
// compared as differences from a count taken just before the action. The constant turns cubic
// inches into cubic millimetres, 16387.064 to one.
constexpr double kCubicInch = 25.4 * 25.4 * 25.4;

// Adds two things to the filter-dialog fixture: a responder that copies the results dialog's two
// figures into fields, where later steps can compare them, and a ready-made holed solid with its
// measured volume.
class IgesApp : public FilterDialogApp {
protected:
    // Each IGES import is followed by its results dialog; the test reads what it shows.
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the responder is in place only
        // while the application side of the fixture exists.
        FilterDialogApp::SetUp();
        // The lambda holds a bare pointer to this fixture in a slot that outlives it, which is why
        // TearDown has to empty the slot again.
        DLG_IGESResultsResponderSlot() = [this](kvoIGESResultsDlgC& d) {
            // Counting the calls lets a test tell a dialog shown once from one shown twice or not
            // at all, which the texts alone couldn't do.
            ++resultsShown;
            char text[32] = {};
            d.GetControlText(kvoIGESResultsDlgC::FirstId(0), text, sizeof text);
            shapesShown = text;
            d.GetControlText(kvoIGESResultsDlgC::SecondId(0), text, sizeof text);
            madeShown = text;
        };
    }
    void TearDown() override {
        // Without this the next import in the same process would call into a fixture object that
        // has already been destroyed.
        DLG_IGESResultsResponderSlot() = nullptr;
        FilterDialogApp::TearDown();
    }
    int resultsShown = 0;
    // Kept as the text the dialog displays, so tests compare with strings such as "3" and not with
    // numbers.
    std::string shapesShown, madeShown;
    // A red solid: a 2 × 3 × 4 box less a cylinder of radius 0.5 through it.
    static SolidClass* BoxLessCylinder(double* volume) {
        // The checks here are EXPECT and not ASSERT because a fatal assertion returns without a
        // value, which a function returning a pointer can't do.
        BODY* box = nullptr;
        BODY* cyl = nullptr;
        EXPECT_TRUE(api_make_cuboid(2, 3, 4, box).ok());
        // The axis runs from z = -3 to z = 3, a length of 6 against the box's 4, so the ends of
        // the tool stay clear of the box's faces. A hole through the full height takes away pi x
        // 0.25 x 4, leaving about 20.86 of the 24.
        EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, -3), SPAposition(0, 0, 3), 0.5, 0.5,
                                            0.5, nullptr, cyl)
                        .ok());
        // The tool is the first argument and the body being cut the second: the result is left in
        // box, which is what gets measured and assigned below.
        EXPECT_TRUE(api_subtract(cyl, box).ok());
        // Measured on the body before any file is involved, so this figure is the reference that
        // every volume read back is held against.
        EXPECT_TRUE(ACISCalcVolume(box, volume));
        auto* s = new SolidClass;
        GEI_AssignBody(s, box, 0);
        // The same subtype that the fixture import test expects of a solid that came in from a
        // file.
        s->m_flags.SetSubType(16);
        pw_colorEntity(s, RGB8{255, 0, 0});
        thelist->Insert(s);
        return s;
    }
};

// Writes a known file, imports it through the dialog, sorts the new entities by type, and then
// undoes the import. The results dialog is checked against a second, separate reading of the same
// file.
TEST_F(IgesApp, AnIgesFixtureImportsAsARedSolidOnAVisibleLevelLayerInOneUndoStep) {
    script.waitForSteps = true;
    const std::string path = root + "docs/fixture.igs";
    // The fixture has to be on disk before the import runs; if it can't be written the test ends
    // here, since every later check would fail for the wrong reason.
    ASSERT_TRUE(oracle_write_iges_fixture(path));
    size_t before = 0;
    Step([&] {
        before = Live().size();
        // Starts from an empty undo history, so that the later test for a single command sees the
        // import and nothing that happened before it.
        if (undo) undo->ClearUndo();
    });
    Through(9, "*.IGS, *.IGES", path);
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 3) << "a solid, a curve and a point";
        int solids = 0, points = 0, curves = 0;
        for (EntData* e : now) {
            if (e->m_flags.type == ENT_SOLID) {
                ++solids;
                EXPECT_EQ(e->m_flags.subtype, 16);
                double v = 0;
                // Fatal on failure, because v means nothing when no closed volume could be
                // computed.
                ASSERT_TRUE(GEI_ClosedVolume(e, &v));
                // The box measures 24 cubic inches; the allowance is one part in a thousand
                // million, so a unit slip or a lossy conversion can't pass.
                EXPECT_NEAR(v, 24.0, 24e-9);
                RGB8 c;
                pw_colorEntity(e, &c);
                EXPECT_EQ(c.red, 255);
                EXPECT_EQ(c.green, 0);
                char layer[64] = {};
                pw_layerEntity(e, layer, short(sizeof layer));
                EXPECT_STREQ(layer, "IGES_7");
                unsigned short id = 0;
                // Returns 0 when the name is found and then fills in id; the visibility check
                // below depends on that id.
                ASSERT_EQ(pw_layerId("IGES_7", &id), 0);
                EXPECT_TRUE(layerlist->IsVisible(id));
            } else if (e->m_flags.type == ENT_POINT) {
                ++points;
            } else if (e->ClassType() == ENT_CLASS_CURVE) {
                ++curves;
            }
        }
        EXPECT_EQ(solids, 1);
        EXPECT_EQ(points, 1);
        EXPECT_EQ(curves, 1);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        // The top command having no successor means the history holds exactly one, so a single
        // undo takes back the solid, the curve and the point together.
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
        // The results show the shapes Open CASCADE's reader gives for the file, and what they
        // became.
        std::vector<xchg_item> items;
        // Reads the file again outside the dialog to get an independent item count. The file must
        // therefore stay on disk until the last step.
        ASSERT_TRUE(api_xiges_read(path.c_str(), {}, items).ok());
        EXPECT_EQ(resultsShown, 1);
        EXPECT_EQ(shapesShown, std::to_string(items.size()));
        // One solid, one curve and one point, as counted above.
        EXPECT_EQ(madeShown, "3");
        // The list holds items the caller has to release itself; letting the vector go out of
        // scope isn't enough.
        xchg_delete_items(items);
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live().size(), before) << "undo removes exactly the imported entities";
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// The file holds a box only as separate faces. One new entity with a closed volume shows that they
// were joined; faces left loose would raise the count by more than one.
TEST_F(IgesApp, WithHealingOnTheLooseFacesOfABoxArriveAsOneSolid) {
    script.waitForSteps = true;
    const std::string path = root + "docs/faces.igs";
    ASSERT_TRUE(oracle_write_iges_box_faces(path));
    size_t before = 0;
    Step([&] { before = Live().size(); });
    Through(9, "*.IGS, *.IGES", path);
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1) << "healing is on by default";
        EXPECT_EQ(now.back()->m_flags.type, ENT_SOLID);
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(now.back(), &v));
        // The allowance is a thousand times wider than for the fixture that arrives as a solid
        // already, leaving room for what joining the faces does to the edges.
        EXPECT_NEAR(v, 24.0, 24e-6);
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(IgesApp, WithHealingOnSolidsTheCheckAcceptsComeInAsTheyWereWritten) {
    // Two solids written by File > Export: healing, which is on, leaves bodies the check
    // accepts alone, so each comes back a solid of its own with its volume.
    script.waitForSteps = true;
    const std::string path = root + "docs/two.igs";
    double volume = 0;
    std::vector<EntData*> written;
    Step([&] {
        // Both solids are remembered here because they have to leave the drawing again between the
        // export and the import.
        written.push_back(BoxLessCylinder(&volume));
        BODY* box = nullptr;
        ASSERT_TRUE(api_make_cuboid(1, 1, 1, box).ok());
        auto* s = new SolidClass;
        GEI_AssignBody(s, box, 0);
        s->m_flags.SetSubType(16);
        thelist->Insert(s);
        written.push_back(s);
    });
    Through(10, "*.IGS, *.IGES", path);
    size_t before = 0;
    Step([&] {
        // With the originals gone, whatever is found afterwards can only have come from the file.
        // Removing an entity from the list doesn't free it, hence the separate delete.
        for (EntData* e : written) {
            thelist->Remove(e);
            delete e;
        }
        // Counted after the removal; a count taken earlier would include the two originals and
        // hide the two that come back.
        before = Live().size();
    });
    Through(9, "*.IGS, *.IGES", path);
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 2) << "two solids, not one joined body";
        std::vector<double> volumes;
        // Relies on imported entities standing at the end of the live list, so the new ones start
        // at index before.
        for (size_t k = before; k < now.size(); ++k) {
            EXPECT_EQ(now[k]->m_flags.type, ENT_SOLID);
            double v = 0;
            ASSERT_TRUE(GEI_ClosedVolume(now[k], &v));
            volumes.push_back(v);
        }
        // The order in which the solids return isn't part of the promise. After sorting, the unit
        // cube is at 0 and the holed box, about 20.86, is at 1.
        std::sort(volumes.begin(), volumes.end());
        EXPECT_NEAR(volumes[0], 1.0, 1e-6);
        // The measure of the solids read back is GProp's at its own accuracy.
        EXPECT_NEAR(volumes[1], volume, volume * 1e-4);
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Exports one solid in both formats and reads each file with an outside reader, then exports again
// as IGES with another flavour chosen in the dialog. The drawing itself stays in inches while the
// files are in millimetres.
TEST_F(IgesApp, IgesAndStepExportsOfAMillimetreDrawingReadInOpenCascade) {
    script.waitForSteps = true;
    const std::string iges = root + "docs/part.igs";
    const std::string step = root + "docs/part.stp";
    double volume = 0;
    Step([&] {
        prefs->m_user.m_name = "Ann Author";
        prefs->m_user.m_company = "Acme Works";
        // Unit code 4 is the millimetre. It is set before the exports because the files' units
        // follow the preferences.
        prefs->m_units->m_unitType = 4;
        BoxLessCylinder(&volume);
    });
    Through(10, "*.IGS, *.IGES", iges);
    Through(10, "*.STP, *.STEP", step);
    Step([&] {
        const OracleIges r = oracle_read_iges(iges);
        ASSERT_TRUE(r.read);
        EXPECT_EQ(r.solids, 1) << "B-rep objects by default";
        // The model's 20.86 cubic inches should read as about 341,800 cubic millimetres, to one
        // part in a million.
        EXPECT_NEAR(r.volume, volume * kCubicInch, volume * kCubicInch * 1e-6);
        EXPECT_EQ(r.author, "Ann Author");
        EXPECT_EQ(r.company, "Acme Works");
        const OracleStep s = oracle_read_step(step);
        ASSERT_TRUE(s.read);
        EXPECT_EQ(s.schema, "CONFIG_CONTROL_DESIGN");
        EXPECT_EQ(s.solids, 1);
        EXPECT_NEAR(s.volume, volume * kCubicInch, volume * kCubicInch * 1e-6);
        EXPECT_TRUE(s.has_color);
        EXPECT_NEAR(s.red, 1.0, 1e-6);
        EXPECT_EQ(s.author, "Ann Author");
        EXPECT_EQ(s.organization, "Acme Works");
        EXPECT_EQ(s.implementation_level, "Build 907");
        // A match at position 0 makes this a test of the beginning only, so whatever follows the
        // name may change freely.
        EXPECT_EQ(s.authorisation.rfind("Quillmark", 0), 0u) << s.authorisation;
        // The header carries the bare file name; the folder part of the path must not end up in
        // the file.
        EXPECT_EQ(s.name, "part.stp");
        std::remove(step.c_str());
        // The first export must be gone before the second one, or a failed second export would go
        // unnoticed and the old file would be read in its place.
        std::remove(iges.c_str());
        // Answers the save dialog for the export that is walked through by hand below. The path is
        // captured by value, so the responder doesn't depend on a local variable staying alive.
        SYS_FileDialogResponder().saveFile = [iges](short, FileNameSpec* f) {
            *f = FileNameSpec(iges.c_str());
            return short(1);
        };
    });
    // "Lanrek v2.7" writes a solid as the curves of its edges, never as a body.
    FileMenu(10);
    // The dialog is operated directly here, since the flavour has to be changed between picking
    // the format and pressing OK.
    Step([this] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.IGS, *.IGES"));
        auto* flavours = static_cast<kvoDropDownControl*>(d->FindCtl(kvoIGSFilterC::kFlavor));
        ASSERT_NE(flavours, nullptr);
        flavours->SetCurItem(4u);
    });
    Step([this] { ClickOK(); });
    Step([&] {
        const OracleIges r = oracle_read_iges(iges);
        ASSERT_TRUE(r.read);
        EXPECT_EQ(r.solids, 0);
        EXPECT_EQ(r.faces, 0);
        // A box has 12 edges and the hole adds its own. How many curves the hole's edges become
        // isn't fixed, so only the lower bound is tested.
        EXPECT_GE(r.free_edges, 12);
        std::remove(iges.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Puts one entity of each kind in the drawing and predicts the number of edges in the file. The
// dimension's share isn't written down as a constant but counted from the entity's own exploded
// parts.
TEST_F(IgesApp, RectanglesHatchesAndDimensionsReachTheIgesFileAsTheCurvesTheyAreDrawnWith) {
    // Open CASCADE reads a rectangle of two corner points as its four sides, a hatch as its
    // lines and a dimension as its witness and dimension lines.
    script.waitForSteps = true;
    const std::string iges = root + "docs/drafting.igs";
    size_t dimCurves = 0;
    Step([&] {
        auto* rectangle = new PolyClass;
        rectangle->m_flags.SetSubType(POLY_RECT_2PT);
        const Pt3D opposite[2] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0)};
        rectangle->AssignPts(opposite, 2);
        auto* hatch = new HatchClass();
        // The points are taken in pairs, so six of them make three separate hatch lines at y = 0,
        // 1 and 2.
        const Pt3D segments[6] = {Pt3D(5, 0, 0), Pt3D(9, 0, 0), Pt3D(5, 1, 0),
                                  Pt3D(9, 1, 0), Pt3D(5, 2, 0), Pt3D(9, 2, 0)};
        hatch->AssignPts(segments, 6);
        auto* dim = new DimenClass();
        dim->m_flags.SetSubType(77);
        const Pt3D points[3] = {Pt3D(5, 5, 0), Pt3D(7, 5, 0), Pt3D(6, 6, 0)};
        dim->AssignPts(points, 3);
        dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // The casts bring the three pointers to one type; a braced list of different pointer types
        // gives the loop nothing to deduce.
        for (EntData* e : {static_cast<EntData*>(rectangle), static_cast<EntData*>(hatch),
                           static_cast<EntData*>(dim)}) {
            thelist->Insert(e);
            e->Regen();
        }
        kvoList parts;
        dim->Explode(parts);
        for (long k = 0; k < parts.Qty(); ++k) {
            auto* p = static_cast<EntData*>(parts.Data(k));
            // The comparison adds 1 for a curve and 0 for anything else, so parts such as a
            // dimension's text don't count as edges.
            dimCurves += p->ClassType() == ENT_CLASS_CURVE;
            // The exploded parts were never inserted in the drawing, so the test has to free them
            // here.
            delete p;
        }
    });
    Through(10, "*.IGS, *.IGES", iges);
    Step([&] {
        // Guards the sum below: if the dimension exploded into nothing, a file that left it out
        // would still match the prediction.
        ASSERT_GE(dimCurves, 3u);
        const OracleIges r = oracle_read_iges(iges);
        ASSERT_TRUE(r.read);
        EXPECT_EQ(r.faces, 0);
        // Four sides of the rectangle, three hatch lines and the dimension's curves; with three of
        // those the file must hold exactly 10 edges.
        EXPECT_EQ(r.free_edges, int(4 + 3 + dimCurves));
        std::remove(iges.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// The minimum resolution of an IGES file's global section (its 19th parameter).
double GlobalResolution(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string global;
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 73 && line[72] == 'G') global += line.substr(0, 72);
    int index = 1;
    std::string value;
    for (size_t at = 0; at < global.size() && index <= 19;) {
        const size_t digits = global.find_first_not_of("0123456789", at);
        // Digits directly followed by H announce a string of that many characters. For "4Hpart,"
        // the position moves from 0 to 2 + 4 = 6, onto the comma, so commas or semicolons inside
        // the string aren't taken for delimiters. The next pass finds that comma and counts the
        // parameter.
        if (digits != at && digits < global.size() && global[digits] == 'H') {
            at = digits + 1 + std::stoul(global.substr(at, digits - at)); // a Hollerith string
            continue;
        }
        const size_t end = global.find_first_of(",;", at);
        if (index == 19) value = global.substr(at, end - at);
        // No further delimiter: the section is used up, and going on would add 1 to npos and start
        // again at 0.
        if (end == std::string::npos) break;
        at = end + 1;
        ++index;
    }
    for (char& c : value)
        if (c == 'D') c = 'E';
    // A missing value becomes -1, which the check for a positive resolution rejects.
    return value.empty() ? -1 : std::stod(value);
}

// For each unit the solid is exported twice, first by itself and then with other entities around
// it, and the resolution in the two files is compared.
TEST_F(IgesApp, SolidsBesideCurvesTextsHatchesAndDimensionsKeepTheResolutionOfTheBodies) {
    // The file's resolution comes from the bodies alone: lines, a text, a hatch and a dimension
    // beside the holed solid leave it as it is, and the solid reads back whole, in inches and
    // millimetres.
    script.waitForSteps = true;
    const std::string iges = root + "docs/beside.igs";
    struct Case {
        const char* name;
        short unit; // the preferences' unit code: 1 inch, 4 millimetre
        double perInch;
    };
    const Case cases[] = {{"inches", 1, 1}, {"millimetres", 4, 25.4}};
    double volume = 0;
    std::vector<EntData*> beside;
    auto addBeside = [&] {
        beside.push_back(new LineClass(Pt3D(5, 8, 0), Pt3D(9, 8, 0)));
        // Only 1e-7 long, far below the 1e-4 inch limit tested further on, so a resolution that
        // took curves into account would have something to trip over.
        beside.push_back(new LineClass(Pt3D(5, 8, 0), Pt3D(5, 8.0000001, 0)));
        auto* hatch = new HatchClass();
        const Pt3D segments[4] = {Pt3D(5, 0, 0), Pt3D(9, 0, 0), Pt3D(5, 1, 0), Pt3D(9, 1, 0)};
        hatch->AssignPts(segments, 4);
        beside.push_back(hatch);
        beside.push_back(new TextClass(Pt3D(5, 3, 0), "Beside"));
        auto* dim = new DimenClass();
        dim->m_flags.SetSubType(77);
        const Pt3D points[3] = {Pt3D(5, 5, 0), Pt3D(7, 5, 0), Pt3D(6, 6, 0)};
        dim->AssignPts(points, 3);
        dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        beside.push_back(dim);
        // Goes through the whole vector and not just the new entries, so beside must be empty on
        // entry; otherwise entities of the previous round would be inserted a second time.
        for (EntData* e : beside) {
            thelist->Insert(e);
            e->Regen();
        }
    };
    // The solid is inserted once and stays for both units; only its neighbours come and go.
    Step([&] { BoxLessCylinder(&volume); });
    for (const Case& c : cases) {
        double alone = 0;
        Step([&c] { prefs->m_units->m_unitType = c.unit; });
        Through(10, "*.IGS, *.IGES", iges);
        Step([&] {
            alone = GlobalResolution(iges);
            std::remove(iges.c_str());
            addBeside();
        });
        Through(10, "*.IGS, *.IGES", iges);
        Step([&] {
            SCOPED_TRACE(c.name);
            const double resolution = GlobalResolution(iges);
            EXPECT_GT(alone, 0);
            // The limit of 1e-4 inch is expressed in the file's unit: 0.0001 for inches and
            // 0.00254 for millimetres.
            EXPECT_LE(alone, 1e-4 * c.perInch) << "the bodies' own tolerance";
            EXPECT_DOUBLE_EQ(resolution, alone) << "whatever lies beside the solid";
            const OracleIges r = oracle_read_iges(iges);
            ASSERT_TRUE(r.read);
            EXPECT_EQ(r.solids, 1);
            // The oracle gives its volume in cubic millimetres whatever the file's unit, so the
            // inch file is held to the same number as the millimetre one.
            EXPECT_NEAR(r.volume, volume * kCubicInch, volume * kCubicInch * 1e-6);
            std::remove(iges.c_str());
            for (EntData* e : beside) {
                thelist->Remove(e);
                delete e;
            }
            // Drops the pointers just deleted, so that the next round starts with an empty list.
            beside.clear();
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

// File > Import's SAT row reads the written part into the drawing, its edges mended on the way,
// and the part keeps its volume.
TEST_F(IgesApp, ASatFileImportedByItsRowAddsItsSolidWithItsVolume) {
    script.waitForSteps = true;
    const std::string sat = root + "docs/imported.sat";
    double volume = 0;
    size_t before = 0;
    Step([&] { BoxLessCylinder(&volume); });
    Through(10, "*.SAT", sat);
    Step([&] {
        ASSERT_TRUE(std::filesystem::exists(sat));
        // The exported solid is still in the drawing, so it is part of this count and the import
        // adds a second one.
        before = Live().size();
    });
    Through(9, "*.SAT", sat);
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1);
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(now.back(), &v));
        EXPECT_NEAR(v, volume, volume * 1e-6);
        // Started at -1, a value no count can have, so a call that leaves them untouched fails the
        // check for 0.
        long edges = -1, vertices = -1;
        GEI_CountTolEdgesVertices(now.back(), 0, &edges, &vertices);
        EXPECT_EQ(edges, 0) << "a sound body gains no tolerant edge";
        std::remove(sat.c_str());
        WINDOW_SetFileChanged(0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Exports once with the settings as they come and reads the version from the file, then picks a
// version that can't be written and checks that no file appears.
TEST_F(IgesApp, SatExportWritesTheNewestVersionByDefaultAndRefusesOneTheModelerCannotWrite) {
    script.waitForSteps = true;
    const std::string sat = root + "docs/part.sat";
    double volume = 0;
    Step([&] { BoxLessCylinder(&volume); });
    // A fresh settings file offers the newest version the modeler layer writes, so that a
    // first export succeeds.
    Through(10, "*.SAT", sat);
    Step([&] {
        std::FILE* f = std::fopen(sat.c_str(), "rb");
        ASSERT_NE(f, nullptr) << "the default version is written";
        int version = 0;
        // The version is the first number in the text of a SAT file, so one integer is all that
        // needs reading.
        EXPECT_EQ(std::fscanf(f, "%d", &version), 1);
        std::fclose(f);
        EXPECT_EQ(version, 1200) << "12.0, the newest the modeler layer writes";
        const size_t before = Live().size();
        FileNameSpec file(sat.c_str());
        EXPECT_EQ(GEI_ImportSAT(file, 0), 1) << "the File > Open reader of SAT files";
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1);
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(now.back(), &v));
        EXPECT_NEAR(v, volume, volume * 1e-6);
        // The refused export below uses the same path, so a file left over from here would look as
        // if it had been written after all.
        std::remove(sat.c_str());
    });
    FileMenu(10);
    Step([this] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.SAT"));
        auto* versions =
            static_cast<kvoDropDownControl*>(d->Page()->FindControl(kvoSATFilterC::kVersion));
        ASSERT_NE(versions, nullptr);
        unsigned shown = 0;
        char text[16] = {};
        // Checks that the list really starts on the default before moving it, so the refusal can
        // be put down to the newly chosen version.
        ASSERT_TRUE(versions->GetCurItem(&shown, text, short(sizeof text)));
        EXPECT_STREQ(text, "12.0");
        versions->SetCurItem(14u); // "16.0"
    });
    Step([this] { ClickOK(); });
    Step([&] {
        std::FILE* f = std::fopen(sat.c_str(), "rb");
        EXPECT_EQ(f, nullptr) << "a version the modeler layer cannot write is refused";
        if (f) std::fclose(f);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(IgesApp, AMillimetreStepFixtureImportsScaledToInchesAndABadOneAddsNothing) {
    script.waitForSteps = true;
    const std::string good = root + "docs/box_mm.stp";
    const std::string bad = root + "docs/bad.stp";
    // The sides are 1, 2 and 3 inches given in millimetres, so the volume must be 6. Without
    // scaling it would come to about 98,322.
    ASSERT_TRUE(oracle_write_step_box_mm(good, 25.4, 50.8, 76.2));
    {
        std::FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("ISO-10303-21;\nHEADER;\ngarbage", f);
        std::fclose(f);
    }
    size_t before = 0;
    Step([&] { before = Live().size(); });
    Through(9, "*.STP, *.STEP", good);
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1);
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(now.back(), &v));
        EXPECT_NEAR(v, 6.0, 6e-9);
        // Moves the baseline past the good box, so that the bad file is measured against the
        // drawing as it now stands.
        before = now.size();
    });
    Through(9, "*.STP, *.STEP", bad);
    Step([&] {
        EXPECT_EQ(Live().size(), before) << "a bad file adds nothing";
        std::remove(good.c_str());
        std::remove(bad.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// A cube whose top face's plane lies a tenth of an inch above its edges comes in through the STEP
// row as one closed solid.
TEST_F(IgesApp, AStepCubeWithAGapUnderItsTopComesInHealedClosed) {
    script.waitForSteps = true;
    const std::string gapped = root + "docs/gapped.stp";
    // A cube with a side of one inch and a gap of a tenth of an inch, both in millimetres.
    ASSERT_TRUE(oracle_write_step_gapped_cube_mm(gapped, 25.4, 2.54));
    size_t before = 0;
    Step([&] { before = Live().size(); });
    Through(9, "*.STP, *.STEP", gapped);
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1);
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(now.back(), &v)) << "healed closed";
        // Closing the gap by bringing the top down gives about 1.0, and raising the sides to meet
        // it about 1.1. The range admits either repair but not a missing or doubled part.
        EXPECT_GT(v, 0.9);
        EXPECT_LT(v, 1.2);
        std::remove(gapped.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// A file the translator refuses is told of in an alert titled by its format, with the reason.
TEST_F(IgesApp, RefusedIgesAndStepFilesAreToldOfInTheirFormatsWords) {
    script.waitForSteps = true;
    struct Case {
        const char* name;
        const char* tag;
        const char* bytes;
        const char* title;
        const char* says;
    };
    const Case cases[] = {
        {"bad.igs", "*.IGS, *.IGES", "not an IGES file at all\n", "IGES",
         "The IGES file could not be read."},
        {"bad.stp", "*.STP, *.STEP", "ISO-10303-21;\nHEADER;\ngarbage", "STEP",
         "The STEP file could not be read."},
    };
    size_t before = 0, shown = 0;
    for (const Case& c : cases) {
        const std::string path = root + "docs/" + c.name;
        // The path belongs to this turn of the loop and the step may run later, so the step takes
        // its own copy of it and of the case.
        Step([&, path, c] {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(c.bytes, f);
            std::fclose(f);
            before = Live().size();
            // Alerts pile up over the whole test, so the number already there is noted and exactly
            // one more is expected.
            shown = boxes.size();
        });
        Through(9, c.tag, path);
        Step([&, c] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Live().size(), before) << "nothing added";
            ASSERT_EQ(boxes.size(), shown + 1) << "one alert";
            EXPECT_EQ(boxes.back().title, c.title);
            // Only the opening sentence is fixed; the reason that follows it may vary, and is
            // printed if the check fails.
            EXPECT_EQ(boxes.back().text.rfind(c.says, 0), 0u) << boxes.back().text;
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

// An edge loop whose oriented edge is its own edge kills Open CASCADE's STEP parser; the import
// adds nothing, and the next import works.
TEST_F(IgesApp, AStepFileThatKillsTheParserAddsNothingAndTheNextImportWorks) {
    script.waitForSteps = true;
    const std::string crashing = root + "docs/self_edge_loop.stp";
    const std::string good = root + "docs/box_mm.stp";
    ASSERT_TRUE(oracle_write_step_box_mm(good, 25.4, 50.8, 76.2));
    {
        std::FILE* f = std::fopen(crashing.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Entity 2 names itself as its own edge element, so following the reference never arrives
        // at an edge. The header and the rest of the file are well formed.
        std::fputs("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                   "FILE_NAME('','',(''),(''),'','','');\nFILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\n"
                   "ENDSEC;\nDATA;\n#1=EDGE_LOOP('',(#2));\n#2=ORIENTED_EDGE('',*,*,#2,.T.);\n"
                   "ENDSEC;\nEND-ISO-10303-21;\n",
                   f);
        std::fclose(f);
    }
    size_t before = 0;
    Step([&] { before = Live().size(); });
    Through(9, "*.STP, *.STEP", crashing);
    Step([&] { EXPECT_EQ(Live().size(), before) << "a file that kills the parser adds nothing"; });
    // A good import straight afterwards shows that the application is still running and that the
    // failed reading left nothing behind to block the next one.
    Through(9, "*.STP, *.STEP", good);
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1);
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(now.back(), &v));
        EXPECT_NEAR(v, 6.0, 6e-9);
        std::remove(good.c_str());
        std::remove(crashing.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// A box less a cylinder, turned about Z, and an extruded square beside it united with it.
TEST_F(IgesApp, APartScriptInsertedFromItsKeyIsOneNamedSolidThatUndoRemoves) {
    script.waitForSteps = true;
    const std::string path = root + "docs/bracket.c3d";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Part 1 is the holed, turned box and part 4 a unit square between x = 5 and 6 extruded by
        // 2. The script also mixes line endings and letter case. The box with an empty field and
        // the one with an eleven-digit number have no share in the expected volume.
        std::fputs("box,1,2,3,4\r\n"
                   "cylinder,2,0.5,4\n"
                   "subtract,1,2\n"
                   "rotatez,1,0,0,0,1.5707963267948966\n"
                   "box,3,1,,2,3\n"
                   "#line,5,0,0,6,0,0\n#line,6,0,0,6,1,0\n#line,6,1,0,5,1,0\n#line,5,1,0,5,0,0\n"
                   "extrude,4,2,0\n"
                   "UNION,1,4\n"
                   "box,99999999999,1,1,1\n",
                   f);
        std::fclose(f);
    }
    size_t before = 0;
    Step([&] {
        before = Live().size();
        if (undo) undo->ClearUndo();
        // Takes the place of the person in the open dialog: fills in the script's path and returns
        // 1.
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    });
    Step([this] { script.PostKeyDown('J', 0); });
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1) << "the part alone";
        EntData* part = now.back();
        EXPECT_EQ(part->m_flags.type, ENT_SOLID);
        char name[64] = {};
        pw_nameEntity(part, name, short(sizeof name));
        // The entity is named after the script file, without folder or extension.
        EXPECT_STREQ(name, "bracket");
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(part, &v));
        // The holed box (24 less the cylinder's quarter inside it) and the 1 x 1 x 2 block.
        const double hole = 3.14159265358979323846 * 0.25 * 4 / 4;
        EXPECT_NEAR(v, 24 - hole + 2, 1e-6);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live().size(), before);
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// How many pixels of the open dialog's preview box, as the screen shows them, are not white: the
// shaded part's.
long ColouredPreviewPixels() {
    const uint32_t dialog = SYS_FrontFileDialog();
    ControlClass* box =
        dialog ? SYS_ControlRecord(SYS_DialogItemHandle(dialog, kFileDlgPreview)) : nullptr;
    std::vector<uint32_t> screen;
    int sw = 0, sh = 0;
    if (!box || !box->window || !SYS_Backend() || !SYS_Backend()->ReadScreen(&screen, &sw, &sh))
        return -1;
    long coloured = 0;
    // The loops stay four pixels inside the box on each side, so that its frame isn't counted as
    // part of the picture.
    for (int y = box->bounds.top + 4; y < box->bounds.bottom - 4; ++y)
        for (int x = box->bounds.left + 4; x < box->bounds.right - 4; ++x) {
            // The box's bounds are relative to the window's content, while the screen buffer
            // starts at the screen's corner.
            const int gx = box->window->content.left + x, gy = box->window->content.top + y;
            // A window partly off the screen is counted only where it shows; reading on would go
            // past the buffer or into a neighbouring row.
            if (gx < 0 || gy < 0 || gx >= sw || gy >= sh) continue;
            const uint32_t p = screen[size_t(gy) * size_t(sw) + size_t(gx)];
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // A pixel counts once its darkest channel falls below 200. Pure red (255, 0, 0)
            // counts, while a pale grey of 230 passes for white.
            if (std::min({r, g, b}) < 200) ++coloured;
        }
    return coloured;
}

// File > Insert Part's open dialog shows the part of the script picked in its list, shaded in
// the preview box, and the drawing is as it was; a script that makes nothing leaves the box empty.
TEST_F(IgesApp, TheInsertPartDialogPreviewsThePickedScriptShaded) {
    script.waitForSteps = true;
    const std::string docs = root + "docs/";
    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"block.c3d", "box,1,2,3,4\n"},
          {"nothing.C3D", "#line,0,0,0,1,0,0\n"}}) {
        std::FILE* f = std::fopen((docs + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    size_t before = 0;
    long shown = 0;
    ViewClass* viewBefore = nullptr;
    Step([&] {
        // The open dialog waits for the next step as for a person.
        script.waitForSteps = true;
        before = Live().size();
        // Clears the automatic answers, so that the real open dialog comes up and can be worked
        // with the keyboard.
        SYS_FileDialogResponder() = {};
        SYS_SetFileDialogFolder(docs);
        viewBefore = curview;
    });
    Step([this] { script.PostKeyDown('J', 0); });
    // Command-A comes before the letters so that the second word replaces the first; otherwise
    // "no" would be added to "bl". The pointer is captured by value and points to a string
    // literal, which stays valid however late the step runs.
    auto type = [this](const char* text) {
        Step([this, text] {
            ASSERT_NE(SYS_FrontFileDialog(), 0u) << "the open dialog";
            script.PostKeyDown('a', 0, kModCmd);
            script.PostKeyUp('a', 0, kModCmd);
            for (const char* t = text; *t; ++t) {
                script.PostKeyDown(static_cast<unsigned char>(*t), 0, 0);
                script.PostKeyUp(static_cast<unsigned char>(*t), 0, 0);
            }
        });
    };
    type("bl");
    WaitUntil("the shaded block in the preview box", [&] {
        shown = ColouredPreviewPixels();
        // Well above what a few stray dark pixels would give, so only a real shaded shape ends the
        // wait.
        return shown > 500;
    });
    Step([&] {
        EXPECT_EQ(Live().size(), before) << "the preview leaves the drawing as it was";
        EXPECT_EQ(curview, viewBefore) << "nor does it change the view";
    });
    type("no");
    // The wait ends at exactly 0. A closed dialog gives -1 and so can't be mistaken for an emptied
    // preview.
    WaitUntil("the box emptied for a script without a part",
              [&] { return ColouredPreviewPixels() == 0; });
    Step([&] {
        EXPECT_EQ(Live().size(), before);
        // Key 27 is Escape, which leaves the dialog without inserting the script.
        script.PostKeyDown(27, 0, 0);
        script.PostKeyUp(27, 0, 0);
    });
    Step([&] {
        EXPECT_EQ(SYS_FrontFileDialog(), 0u);
        EXPECT_EQ(Live().size(), before) << "cancelled: nothing inserted";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// A rectangle in the XZ plane turned a full turn about Z: a ring of volume 3 pi.
TEST_F(IgesApp, ARevolvedPartScriptIsARing) {
    script.waitForSteps = true;
    const std::string path = root + "docs/ring.C3D";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The four lines enclose the unit square from x = 1 to 2 and z = 0 to 1. The revolve line
        // then gives a point at the origin, the Z direction and an angle of 2 pi.
        std::fputs("#line,1,0,0,2,0,0\n#line,2,0,0,2,0,1\n#line,2,0,1,1,0,1\n#line,1,0,1,1,0,0\n"
                   "revolve,1,0,0,0,0,0,1,6.283185307179586\n",
                   f);
        std::fclose(f);
    }
    size_t before = 0;
    Step([&] {
        before = Live().size();
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    });
    Step([this] { script.PostKeyDown('J', 0); });
    Step([&] {
        const std::vector<EntData*> now = Live();
        ASSERT_EQ(now.size(), before + 1);
        char name[64] = {};
        pw_nameEntity(now.back(), name, short(sizeof name));
        // The extension is in capitals here, and it is still recognised and left out of the name.
        EXPECT_STREQ(name, "ring");
        double v = 0;
        ASSERT_TRUE(GEI_ClosedVolume(now.back(), &v));
        // The ring lies between radii 1 and 2 with height 1: pi x (4 - 1) x 1, about 9.425.
        EXPECT_NEAR(v, 3 * 3.14159265358979323846, 1e-6);
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
