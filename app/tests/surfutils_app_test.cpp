// The utility and local palettes' tools in the running application: 2D Booleans, joins, trims,
// silhouettes, cuts by plane stations, rebuilds and untrims made by clicks, each one undo
// command, and surviving undo, redo, saving and reopening.
#include "app/tests/surftools_app.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "foundation/geometry/geomu.h"
#include "foundation/textformat/strformat.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/units/units.h"
#include "model/curves/line.h"
#include "model/entities/layers.h"
#include "model/modeler/gei_body_queries.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/surfaces/surf.h"
#include "tools/surfaces/surfuio_utils.h"

#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// The utilities palette's items, and the local palette's.
enum : short { kCut = 0, kProject, kSurfSurf, kCurveSurf, kBoolean, kJoin, kTrim, kSilhouette };
enum : short { kRebuild = 0, kUntrim };
constexpr short kUtilities = 3, kLocal = 4;

class SurfUtilsApp : public SurfToolsApp {
protected:
    void SetUp() override {
        SurfToolsApp::SetUp();
        Step([] {
            FreeSnapping();
            prefs->m_select->m_ambPopup = 0;
        });
    }
    // A square sheet in the plane z = 0 with corners lo and hi.
    static ASurfClass* Flat(double x0, double y0, double x1, double y1) {
        return Sheet({Pt3D(x0, y0, 0), Pt3D(x1, y0, 0), Pt3D(x1, y1, 0), Pt3D(x0, y1, 0)});
    }
    static long Hidden(std::vector<ASurfClass*> const& v) {
        long n = 0;
        for (ASurfClass* s : v)
            n += s->m_flags.membership != 0 ? 1 : 0;
        return n;
    }
    SurfCensus before;
};

// Two 2 x 2 squares overlapping by half: united, the first less the second, or their common
// part, by the mode the tool last used; both inputs are hidden, in one command.
struct BooleanCase {
    const char* name;
    unsigned char mode;
    double area;
};

class SurfBooleanApp : public SurfUtilsApp, public ::testing::WithParamInterface<BooleanCase> {};

TEST_P(SurfBooleanApp, TwoPickedSquaresCombineByTheModeInOneCommand) {
    const BooleanCase c = GetParam();
    Step([this, c] {
        Flat(0, 0, 2, 2);
        Flat(1, 0, 3, 2);
        FitWide(Pt3D(-1, -1, -1), Pt3D(4, 3, 1));
        before = Count();
        surfaceOptions.LastBooleanSelect = c.mode;
    });
    Choose(kUtilities, kBoolean);
    Clicks({Pt3D(0, 1, 0), Pt3D(3, 1, 0)});
    Step([c] {
        const std::vector<ASurfClass*> made = Made(static_cast<unsigned char>(33 + c.mode));
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_SURFACE_BOOLEAN), 2);
        EXPECT_NEAR(Area(made[0]), c.area, 1e-6);
        EXPECT_EQ(Hidden(Made(14)), 2) << "both squares are hidden";
        EXPECT_EQ(TopUndo(), SS_Text(4441u + c.mode));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen(std::string("boolean_") + c.name + ".vq3", &before);
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SurfBooleanApp,
                         ::testing::Values(BooleanCase{"unite", 0, 6},
                                           BooleanCase{"subtract", 1, 2},
                                           BooleanCase{"intersect", 2, 2}),
                         [](auto const& info) { return std::string(info.param.name); });

// Two squares side by side, picked with shift held, join into one surface; both are hidden.
TEST_F(SurfUtilsApp, TwoSquaresSideBySideJoinIntoOneSurface) {
    Step([this] {
        Flat(0, 0, 2, 2);
        Flat(2, 0, 4, 2);
        FitWide(Pt3D(-1, -1, -1), Pt3D(5, 3, 1));
        before = Count();
    });
    Choose(kUtilities, kJoin);
    Clicks({Pt3D(0, 1, 0), Pt3D(4, 1, 0)});
    Step([this] {
        const std::vector<ASurfClass*> made = Made(66);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_SURFACE_JOIN), 2);
        EXPECT_NEAR(Area(made[0]), 8, 1e-6);
        EXPECT_EQ(Hidden(Made(14)), 2);
        EXPECT_TRUE(boxes.empty()) << "an open sheet raises no alert";
        EXPECT_EQ(TopUndo(), SS_Text(1454));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("join.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// A square cut by a line across its middle: the pieces hang under a hidden node, the square
// is hidden, all in one command.
TEST_F(SurfUtilsApp, ATrimHangsItsPiecesUnderAHiddenNode) {
    Step([this] {
        Flat(-1, -1, 1, 1);
        Put(new LineClass(Pt3D(0, -1.5, 0), Pt3D(0, 1.5, 0)));
        FitWide(Pt3D(-2, -2, -1), Pt3D(2, 2, 1));
        before = Count();
    });
    Choose(kUtilities, kTrim);
    Clicks({Pt3D(-1, 0.5, 0), Pt3D(0, 1.25, 0)});
    Step([] {
        const std::vector<ASurfClass*> nodes = Made(55);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_NE(nodes[0]->m_flags.membership, 0) << "the node is hidden";
        EXPECT_EQ(LINK_CountLinks(nodes[0], LINK_DIR_PARENT, LINK_TRIM_SURF), 2);
        kvoList pieces;
        LINK_GetLinks(pieces, nodes[0], LINK_DIR_CHILD, LINK_TRIM_SURF);
        ASSERT_EQ(pieces.Qty(), 2) << "the two halves";
        for (long i = 0; i < pieces.Qty(); ++i)
            EXPECT_NEAR(Area(ASURF_Cast(static_cast<EntData*>(pieces.Data(i)))), 2, 1e-6);
        EXPECT_EQ(Hidden(Made(14)), 1) << "the square";
        EXPECT_EQ(TopUndo(), SS_Text(1447));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("trim.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// A solid cylinder seen along y: its silhouette is its two sides.
TEST_F(SurfUtilsApp, TheSilhouetteOfACylinderSeenFromTheSideIsItsTwoSides) {
    Step([this] {
        auto* cylinder = new CylinderClass(Pt3D(0, 0, 0), 1, 1, 2);
        thelist->Insert(cylinder);
        cylinder->Regen();
        cylinder->DrawAllWindows(kDrawNormal);
        FitWide(Pt3D(-4, -4, -1), Pt3D(4, 4, 3));
        before = Count();
    });
    Choose(kUtilities, kSilhouette);
    // The cylinder by its rim, then the eye and the point it looks at.
    Clicks({Pt3D(1, 0, 2), Pt3D(0, -3, 0), Pt3D(0, 0, 0)});
    Step([this] {
        const SurfCensus now = Count();
        EXPECT_GE(now.curves - before.curves, 2);
        EXPECT_EQ(TopUndo(), SS_Text(4807));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("silhouette.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// Three squares picked with shift held are each replaced by a plain surface, in one command.
TEST_F(SurfUtilsApp, RebuildingThreePickedSurfacesIsOneCommand) {
    Step([this] {
        Flat(0, 0, 1, 1);
        Flat(2, 0, 3, 1);
        Flat(4, 0, 5, 1);
        FitWide(Pt3D(-1, -1, -1), Pt3D(6, 2, 1));
        before = Count();
    });
    Choose(kLocal, kRebuild);
    ShiftClicks({Pt3D(0, 0.5, 0), Pt3D(2, 0.5, 0), Pt3D(4, 0.5, 0)});
    Step([] {
        EXPECT_EQ(Made(14).size(), 0u) << "replaced";
        const std::vector<ASurfClass*> made = Made(225);
        ASSERT_EQ(made.size(), 3u);
        for (ASurfClass* s : made)
            EXPECT_NEAR(Area(s), 1, 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(4011));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("rebuild.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// A square untrimmed is replaced by the plain surface of its control net, of the same area.
TEST_F(SurfUtilsApp, AnUntrimmedSquareIsReplacedByItsControlNet) {
    Step([this] {
        Flat(0, 0, 2, 2);
        FitWide(Pt3D(-1, -1, -1), Pt3D(3, 3, 1));
        before = Count();
    });
    Choose(kLocal, kUntrim);
    Clicks({Pt3D(0, 1, 0)});
    Step([] {
        EXPECT_EQ(Made(14).size(), 0u) << "replaced";
        const std::vector<ASurfClass*> made = Made(225);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Area(made[0]), 4, 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(2512));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("untrim.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// In millimetres, a station of normal x at x = 2 in cutting a line with the Option key held
// puts the cut point on a layer named after the station: string 1526, 50.8 and the unit.
// A line picked with the Option key held is imprinted, not projected: swept along the two
// clicked points onto an upright square, it splits the square in two; the imprint replaces the
// square in one command.
TEST_F(SurfUtilsApp, AnOptionPickedLineIsImprintedOnTheSquare) {
    Step([this] {
        Sheet({Pt3D(0, -1, -1), Pt3D(0, 1, -1), Pt3D(0, 1, 1), Pt3D(0, -1, 1)});
        Put(new LineClass(Pt3D(-2, -2, 0), Pt3D(-2, 2, 0)));
        FitWide(Pt3D(-3, -3, -1), Pt3D(1, 3, 1));
        surfaceOptions.LastProjectImprintSelect = 2; // the line swept onto the body
        before = Count();
    });
    Choose(kUtilities, kProject);
    ClickAt({{[] { return Pt3D(-2, 0.5, 0); }, kModOption, kModOption},
             {[] { return Pt3D(0, 0.5, 0); }},
             // Clear of the square's snap points, which lie along x = 0.
             {[] { return Pt3D(-1, 0.3, 0); }},
             {[] { return Pt3D(-0.5, 0.3, 0); }}});
    Step([this] {
        const std::vector<ASurfClass*> made = Made(60);
        ASSERT_EQ(made.size(), 1u);
        long faces = 0, edges = 0;
        ASSERT_EQ(GEI_GetFaceEdgeQty(made[0], faces, edges), 1);
        EXPECT_EQ(faces, 2);
        EXPECT_EQ(Hidden(Made(14)), 1) << "the square is hidden";
        EXPECT_EQ(TopUndo(), SS_Text(1449));
        EXPECT_EQ(Commands(), 1);
    });
    Escape();
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfUtilsApp, AnOptionCutInMillimetresNamesItsLayerAfterTheStation) {
    SurfClass* station = nullptr;
    Step([this, &station] {
        prefs->m_units->m_unitType = 4;
        station = new SurfClass();
        station->m_flags.SetSubType(SurfClass::kPlane);
        station->normal = Pt3D(1, 0, 0);
        GEOMU_AxisFromNormal(station->normal, &station->axis1, &station->axis2);
        station->baseNormal = station->normal;
        station->baseAxis1 = station->axis1;
        station->baseAxis2 = station->axis2;
        const Pt3D at(2, 0, 0);
        station->AssignPts(&at, 1);
        Put(station);
        Put(new LineClass(Pt3D(0, 1, 0), Pt3D(4, 1, 0)));
        VIEW_SetCurview(1, 7, nullptr);
        FitWide(Pt3D(-2, -3, -3), Pt3D(6, 3, 3));
        before = Count();
    });
    Choose(kUtilities, kCut);
    ClickAt(
        {{[] { return Pt3D(2, 0, 0); }}, {[] { return Pt3D(0.5, 1, 0); }, kModOption, kModOption}});
    Step([this] {
        char number[256] = {}, symbol[256] = {};
        STR_Format(50.8, number, 255, 0, 0);
        UNIT_GetSymbol(-1, 2, symbol, 255, 0);
        const std::string expected = SS_Text(1526) + number + symbol;
        long onLayer = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            // The cut point, not the hidden node it hangs under.
            if (e->m_flags.deleted || e->m_flags.type != ENT_POINT || e->m_flags.membership)
                continue;
            char name[256] = {};
            layerlist->GetName(e->m_flags.layerId, name, 255);
            onLayer += std::string(name) == expected ? 1 : 0;
        }
        EXPECT_EQ(onLayer, 1) << expected;
        EXPECT_EQ(Commands(), 1);
        short x = 5, y = 5;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, 0);
    });
    Escape();
    Step([] {
        prefs->m_units->m_unitType = 1;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
