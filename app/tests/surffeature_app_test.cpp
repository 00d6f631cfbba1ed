// The feature palette's tools in the running application: offsets of picked solid faces, blends
// between curves, drafts from surface edges and fillets between sheets, each made by clicks, one
// undo command, edited by typed bar values, and surviving undo, redo, saving and reopening; a
// bar edit that cannot be rebuilt is taken back.
#include "app/tests/surftools_app.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/toolstore/families.h"
#include "model/curves/line.h"
#include "model/modeler/gei_picking.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surf.h"
#include "tools/surfaces/surfuio_feature.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// The feature palette's items.
enum : short { kOffset = 0, kBlend, kDraft, kFillet };

class SurfFeatureApp : public SurfToolsApp {
protected:
    void SetUp() override {
        SurfToolsApp::SetUp();
        Step([] {
            FreeSnapping();
            // A click on a face takes the front one rather than asking.
            prefs->m_select->m_ambPopup = 0;
            surfaceOptions.gOffsetRadius = 0.25;
            surfaceOptions.gFilletRadius = 0.25;
            surfaceOptions.gBulge = 1;
        });
    }
    SurfCensus before; // the drawing before the tool ran
};

// A 2 x 2 x 2 block seen from the front right above: its top, front and right faces picked
// with shift held make three flat offsets in one command; a typed distance moves all three.
TEST_F(SurfFeatureApp, OffsetsOfThreeShiftPickedSolidFacesAreOneCommandAndOneEdit) {
    Step([this] {
        AddBlock(Pt3D(0, 0, 0), 2, 2, 2);
        VIEW_SetCurview(1, 7, nullptr);
        Fit(Pt3D(-4, -4, -3), Pt3D(4, 4, 5));
        before = Count();
    });
    Choose(2, kOffset);
    // The offsets made, then a distance typed while the tool waits for more faces.
    ShiftClicks({Pt3D(0.2, 0.2, 2), Pt3D(0.2, -1, 1), Pt3D(1, 0.2, 1)}, {{0, "0.5"}});
    Step([this] {
        const std::vector<ASurfClass*> made = Made(223);
        ASSERT_EQ(made.size(), 3u);
        // Each lies half a unit outside the face clicked, not behind it: flat across one axis.
        int across[3] = {0, 0, 0};
        for (ASurfClass* s : made) {
            EXPECT_EQ(s->m_constructDoubles[0], 0.5);
            EXPECT_NEAR(Area(s), 4, 1e-6);
            Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
            GEI_GetExtents(s, 0, &lo, &hi);
            if (std::fabs(hi.z - lo.z) < 1e-6 && std::fabs(lo.z - 2.5) < 1e-6) ++across[2];
            if (std::fabs(hi.y - lo.y) < 1e-6 && std::fabs(lo.y + 1.5) < 1e-6) ++across[1];
            if (std::fabs(hi.x - lo.x) < 1e-6 && std::fabs(lo.x - 1.5) < 1e-6) ++across[0];
        }
        EXPECT_EQ(across[0], 1) << "the right face";
        EXPECT_EQ(across[1], 1) << "the front face";
        EXPECT_EQ(across[2], 1) << "the top face";
        EXPECT_EQ(TopUndo(), SS_Text(1433));
        EXPECT_EQ(Commands(), 2);
    });
    Undo();
    Step([] {
        const std::vector<ASurfClass*> made = Made(223);
        ASSERT_EQ(made.size(), 3u);
        for (ASurfClass* s : made)
            EXPECT_EQ(s->m_constructDoubles[0], 0.25);
        EXPECT_EQ(TopUndo(), SS_Text(1445)) << "the three offsets are one command";
    });
    Escape();
    CheckUndoRedoAndReopen("offsets.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// A solid cylinder of radius 1, 2 high: the offset of its side is a cylinder one offset wider,
// and a typed distance widens it further.
TEST_F(SurfFeatureApp, TheOffsetOfACylindersSideFollowsTheTypedDistance) {
    Step([this] {
        auto* cylinder = new CylinderClass(Pt3D(0, 0, 0), 1, 1, 2);
        thelist->Insert(cylinder);
        cylinder->Regen();
        cylinder->DrawAllWindows(kDrawNormal);
        VIEW_SetCurview(1, 7, nullptr);
        Fit(Pt3D(-4, -4, -3), Pt3D(4, 4, 5));
        before = Count();
    });
    Choose(2, kOffset);
    ClicksThenTyped({Pt3D(std::sqrt(0.5), -std::sqrt(0.5), 1)}, {{0, "0.5"}});
    Step([] {
        const std::vector<ASurfClass*> made = Made(223);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 0.5);
        EXPECT_NEAR(Area(made[0]), 2 * std::numbers::pi * 1.5 * 2, 1e-3);
        EXPECT_EQ(TopUndo(), SS_Text(1433));
        EXPECT_EQ(Commands(), 2);
    });
    Undo();
    Step([] {
        const std::vector<ASurfClass*> made = Made(223);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 0.25);
        EXPECT_NEAR(Area(made[0]), 2 * std::numbers::pi * 1.25 * 2, 1e-3);
    });
    Escape();
    CheckUndoRedoAndReopen("offset_cylinder.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// Two lines apart in height: a blend between them, whose bulge the bar changes in one command.
// A plane station clicked with the offset tool gets a copy a quarter unit up its normal, in
// one command; a typed distance moves the copy on by as much, and the station stays.
TEST_F(SurfFeatureApp, AClickedPlaneStationIsOffsetAsAMovedCopy) {
    SurfClass* station = nullptr;
    Step([this, &station] {
        station = new SurfClass();
        station->m_flags.SetSubType(SurfClass::kPlane);
        station->normal = station->baseNormal = Pt3D(0, 0, 1);
        station->axis1 = station->baseAxis1 = Pt3D(1, 0, 0);
        station->axis2 = station->baseAxis2 = Pt3D(0, 1, 0);
        const Pt3D at(1, 1, 0);
        station->AssignPts(&at, 1);
        Put(station);
        Fit(Pt3D(-2, -2, -1), Pt3D(4, 4, 1));
    });
    Choose(2, kOffset);
    ClicksThenTyped({Pt3D(1, 1, 0)}, {{0, "0.5"}});
    Step([&station] {
        std::vector<SurfClass*> copies;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* s = dynamic_cast<SurfClass*>(el->Data());
                s && s != station && !s->m_flags.deleted && s->IsPlane())
                copies.push_back(s);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NEAR(copies[0]->GetPts(0).z, 0.75, 1e-9) << "0.25, then 0.5 more";
        EXPECT_NEAR(station->GetPts(0).z, 0, 1e-12);
        EXPECT_EQ(TopUndo(), SS_Text(1433));
        EXPECT_EQ(Commands(), 2);
    });
    Escape();
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfFeatureApp, ABlendBetweenTwoPickedLinesTakesATypedBulge) {
    Step([this] {
        Put(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
        Put(new LineClass(Pt3D(0, 2, 1), Pt3D(2, 2, 1)));
        Fit(Pt3D(-1, -1, -1), Pt3D(3, 3, 2));
        before = Count();
    });
    Choose(2, kBlend);
    ClicksThenTyped({Pt3D(1, 0, 0), Pt3D(1, 2, 1)}, {{0, "2"}});
    Step([] {
        const std::vector<ASurfClass*> made = Made(25);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_BLEND_SURF), 2);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 2);
        EXPECT_EQ(made[0]->m_constructDoubles[1], 2);
        EXPECT_EQ(TopUndo(), SS_Text(1430));
        EXPECT_EQ(Commands(), 2);
    });
    Undo();
    Step([] {
        const std::vector<ASurfClass*> made = Made(25);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 1);
        EXPECT_NEAR(Area(made[0]), 2 * std::sqrt(5.0), 0.05);
        EXPECT_EQ(TopUndo(), SS_Text(1438));
    });
    Escape();
    CheckUndoRedoAndReopen("blend.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// A ruled sheet between two lines 1 apart: a draft from its free edge at x = 2 is kept in one
// command, and with the Option key held as the pick completes it follows the surface's
// derivatives (construction double 4).
struct DraftCase {
    const char* name;
    unsigned short mods;
    double derivatives;
};

class SurfDraftApp : public SurfFeatureApp, public ::testing::WithParamInterface<DraftCase> {};

TEST_P(SurfDraftApp, ADraftFromAPickedSurfaceEdgeIsOneCommand) {
    const DraftCase c = GetParam();
    Step([this] {
        auto* ruled = new ASurfClass();
        ruled->m_flags.SetSubType(11);
        for (int i = 0; i < 4; ++i)
            ruled->m_constructDoubles[i] = 1.0;
        ruled->m_intB = 1;
        for (double y : {0.0, 1.0})
            LINK_AddPCLink(Put(new LineClass(Pt3D(0, y, 0), Pt3D(2, y, 0))), ruled, LINK_RULED_SURF,
                           0, LINK_CLASS_NORMAL);
        ASSERT_TRUE(ruled->Regen());
        thelist->Insert(ruled);
        ruled->DrawAllWindows(kDrawNormal);
        Fit(Pt3D(-1, -1, -1), Pt3D(3, 2, 1));
        before = Count();
    });
    Choose(2, kDraft);
    ClickAt({{[] { return Pt3D(2, 0.5, 0); }, c.mods, c.mods}});
    Step([this, c] {
        const std::vector<ASurfClass*> made = Made(27);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_TANGENT_SURF), 1);
        EXPECT_GT(made[0]->m_constructDoubles[4], 0) << "the picked edge";
        EXPECT_EQ(made[0]->m_constructDoubles[3], c.derivatives);
        EXPECT_GT(Area(made[0]), 0);
        EXPECT_EQ(TopUndo(), SS_Text(1456));
        EXPECT_EQ(Commands(), 1);
        short x = 5, y = 5;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, 0);
    });
    Escape();
    CheckUndoRedoAndReopen(std::string("draft_") + c.name + ".vq3", &before);
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(OptionKey, SurfDraftApp,
                         ::testing::Values(DraftCase{"plain", 0, 0},
                                           DraftCase{"option", kModOption, 1}),
                         [](auto const& info) { return std::string(info.param.name); });

// A floor and a wall meeting along x = 1: a fillet of the typed radius between them.
class SurfFilletApp : public SurfFeatureApp {
protected:
    void FloorAndWall() {
        Step([this] {
            Sheet({Pt3D(-2, -1, 0), Pt3D(1, -1, 0), Pt3D(1, 1, 0), Pt3D(-2, 1, 0)});
            Sheet({Pt3D(1, -1, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 3), Pt3D(1, -1, 3)});
            VIEW_SetCurview(1, 7, nullptr);
            Fit(Pt3D(-4, -3, -2), Pt3D(3, 3, 5));
            before = Count();
            boxes.clear();
        });
        Choose(2, kFillet);
    }
};

TEST_F(SurfFilletApp, AFilletBetweenTwoPickedSheetsIsAQuarterCylinderInOneCommand) {
    FloorAndWall();
    Clicks({Pt3D(-2, 0, 0), Pt3D(1, 0, 3)});
    Step([] {
        const std::vector<ASurfClass*> made = Made(30);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(LINK_CountLinks(made[0], LINK_DIR_PARENT, LINK_FILLET_SURF), 2);
        EXPECT_EQ(made[0]->m_constructDoubles[0], 0.25);
        EXPECT_EQ(made[0]->m_s1, 0);
        // A quarter of a cylinder of radius 0.25, 2 long.
        EXPECT_NEAR(Area(made[0]), std::numbers::pi / 2 * 0.25 * 2, 0.01);
        EXPECT_EQ(TopUndo(), SS_Text(1439));
        EXPECT_EQ(Commands(), 1);
        for (ASurfClass* sheet : Made(14))
            EXPECT_TRUE(Shown(sheet));
    });
    Escape();
    CheckUndoRedoAndReopen("fillet.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

// With the Option key held the fillet trims both sheets back to the round and joins them, in one
// command: the two sheets are hidden behind their trimmed pieces, each 0.25 shorter, and the
// quarter cylinder between them.
TEST_F(SurfFilletApp, AnOptionFilletTrimsBothSheetsAndJoinsThemInOneCommand) {
    FloorAndWall();
    ClickAt({{[] { return Pt3D(-2, 0, 0); }, kModOption, kModOption},
             {[] { return Pt3D(1, 0, 3); }, kModOption, kModOption}});
    Step([this] {
        EXPECT_EQ(Commands(), 1);
        EXPECT_TRUE(boxes.empty()) << "nothing to tell";
        const SurfCensus made = Count();
        EXPECT_EQ(made.curves, before.curves);
        EXPECT_EQ(made.surfaces, before.surfaces + 3) << "two trimmed pieces and the round";
        EXPECT_EQ(made.hidden, 2) << "both sheets";
        EXPECT_NEAR(made.area, before.area - 2 * 0.25 * 2 + std::numbers::pi / 2 * 0.25 * 2, 0.01);
        EXPECT_EQ(TopUndo(), SS_Text(1439));
    });
    Escape();
    CheckUndoRedoAndReopen("optionfillet.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

} // namespace
