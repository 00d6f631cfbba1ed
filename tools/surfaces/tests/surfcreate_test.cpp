// The creation tools' checks of their sections, the skin's settings, and the revolve bar's edit
// of the surfaces it still has.
#include "tools/surfaces/surfuio_create.h"

#include "foundation/base/kvolist.h"
#include "foundation/toolstore/families.h"
#include "interaction/dialogs/advskinoptsdlg.h"
#include "interaction/selection/entsel.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "platform/dialogs/msgbox.h"

#include <functional>
#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// Checks section validation, the skin and revolve passes and the revolve bar against a live
// drawing. Each test inserts lines or circles into thelist, calls a tool function directly, then
// reads back the surface, its links, the alerts and the undo count. Message boxes are captured in
// alerts and answered with 1, so a refusal can be checked without a user. The options, the globals
// and surfcreate::selSurfaces outlive a test, so what a test changes is put back in SetUp, in
// TearDown or at its own end.
class SurfaceCreation : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        SURFU_InstallFittedRoutines();
        // The responder captures this fixture, so TearDown has to empty the slot before the
        // fixture is destroyed. A null text is stored as an empty string because std::string
        // cannot be built from a null pointer.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            alerts.push_back(text ? text : "");
            return short(1);
        };
        surfaceOptions.gCloseLastWithFirst = surfaceOptions.gUseDraft = 0;
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        AdvSkinOptsResponderSlot() = nullptr;
        // The list holds plain pointers to surfaces of this test; emptied here, it hands none of
        // them to the next one.
        surfcreate::selSurfaces.Reset();
        SolidTools::TearDown();
    }
    EntData* Add(EntData* e) {
        thelist->Insert(e);
        return e;
    }
    // The downcast holds because Add returns the very pointer it was given.
    LineClass* Line(Pt3D a, Pt3D b) { return static_cast<LineClass*>(Add(new LineClass(a, b))); }
    // Selects the entities in order, as picks would.
    static void SelectAll(std::vector<EntData*> const& es) {
        gSelect->DeSelect(0);
        for (EntData* e : es)
            gSelect->SelectOne(e, 0, 1, 0);
    }
    // The expected alerts in the tests are these texts, looked up by string number, so the checks
    // don't depend on the program's real wording.
    TestStrings strings_{{{1512, "too many"}, {1513, "coplanar"}, {1515, "Skin"}}};
    std::vector<std::string> alerts;
};

TEST_F(SurfaceCreation, SectionsAreRefusedForTheirCountAndForClosedCoplanarNeighbours) {
    // make is a function, so a case's entities enter the drawing only when its turn comes. A null
    // alert means that no message may appear, even when the sections are refused.
    struct Case {
        const char* name;
        std::function<std::vector<EntData*>()> make;
        short mode, accepted;
        const char* alert;
    };
    // Line i climbs to z = 0.5 * i at its far end: three lines end at z 0, 0.5 and 1, so
    // neighbours are never parallel.
    auto lines = [this](int n) {
        std::vector<EntData*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Line(Pt3D(0, i, 0), Pt3D(1, i, 0.5 * i)));
        return out;
    };
    const Case cases[] = {
        {"two lines", [&] { return lines(2); }, 0, 1, nullptr},
        {"one line, silently", [&] { return lines(1); }, 0, 0, nullptr},
        {"one line for a branch group", [&] { return lines(1); }, 10, 1, nullptr},
        {"fifty lines", [&] { return lines(50); }, 0, 1, nullptr},
        {"fifty-one lines", [&] { return lines(51); }, 0, 0, "too many"},
        {"circles in parallel planes 1e-6 apart",
         [&] {
             // The radii differ and the planes are parallel, so the distance decides: 1e-6 counts
             // as the same plane and is refused, while 1 in the next case passes.
             return std::vector<EntData*>{Add(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1))),
                                          Add(new CircleClass(Pt3D(0, 0, 1e-6), 2, Pt3D(0, 0, 1)))};
         },
         0, 0, "coplanar"},
        {"circles 1 apart",
         [&] {
             return std::vector<EntData*>{Add(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1))),
                                          Add(new CircleClass(Pt3D(0, 0, 1), 2, Pt3D(0, 0, 1)))};
         },
         0, 1, nullptr},
        {"open arcs in one plane",
         [&] {
             // Same plane and centre, but each arc spans only 0 to 90 degrees. Open curves are
             // accepted, so coplanarity alone is no reason to refuse.
             return std::vector<EntData*>{
                 Add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 90)),
                 Add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 90))};
         },
         0, 1, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const std::vector<EntData*> picked = c.make();
        SelectAll(picked);
        kvoList sections;
        EXPECT_EQ(ValidSkinCurves(&sections, c.mode), c.accepted);
        // A single pick is refused before anything is listed.
        const bool listed = c.mode == 10 || picked.size() > 1;
        // The list is filled even on a refusal: fifty-one lines give 51 sections with a result of
        // 0. One line gives 0 sections in mode 0 but 1 in mode 10.
        EXPECT_EQ(sections.Qty(), listed ? long(picked.size()) : 0) << "every pick is a section";
        if (c.alert) {
            // This must stop the test on a mismatch, since alerts[0] is not valid on an empty
            // vector.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0], c.alert);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
    }
}

TEST_F(SurfaceCreation, ASkinClosesOnlyOverMoreThanTwoSections) {
    struct Case {
        int sections;
        short close, s2;
    };
    // m_s2 becomes 2 only when the option is on and there are more than two sections. Two sections
    // with the option on still give 0, as do three with it off.
    for (Case const& c : {Case{3, 1, 2}, Case{2, 1, 0}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.sections);
        surfaceOptions.gCloseLastWithFirst = c.close;
        kvoList sections;
        for (int i = 0; i < c.sections; ++i)
            sections.Add(Add(new CircleClass(Pt3D(0, 0, 2.0 * i), 1 + i, Pt3D(0, 0, 1))));
        // Counted after the circles are inserted, so the difference of one belongs to the pass
        // alone.
        const long commands = undo->UndoCount();
        ASurfClass* s = SURF_SkinPass(&sections, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_flags.subtype, 13);
        EXPECT_EQ(s->m_s2, c.s2);
        EXPECT_EQ(s->m_s1, 0);
        EXPECT_EQ(s->m_intB, surfaceOptions.gArcLenParam);
        EXPECT_EQ(LINK_CountLinks(s, LINK_DIR_PARENT, LINK_SURFACE_SKIN), c.sections);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
    }
}

TEST_F(SurfaceCreation, AFailedPassLeavesTheDrawingAndTheUndoHistory) {
    kvoList sections;
    // A skin through two identical points has nothing to span.
    sections.Add(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0)));
    sections.Add(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0)));
    const long commands = undo->UndoCount();
    long before = 0;
    // The list is walked before and after the pass, so a half-made surface left in the drawing
    // would show as a higher count.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        ++before;
    EXPECT_EQ(SURF_SkinPass(&sections, nullptr), nullptr);
    long after = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        ++after;
    EXPECT_EQ(after, before);
    EXPECT_EQ(undo->UndoCount(), commands);
    for (long i = 0; i < sections.Qty(); ++i)
        EXPECT_EQ(LINK_CountLinks(static_cast<EntData*>(sections.Data(i))), 0) << "no links left";
}

TEST_F(SurfaceCreation, TheOptionKeyTappedAloneOpensTheSkinOptions) {
    int opened = 0;
    // Stands in for the user: it receives the filled dialog, edits its fields and returns 1, after
    // which the edits are expected in the options.
    AdvSkinOptsResponderSlot() = [&](kvoAdvSkinOptsDlgC& d) {
        ++opened;
        EXPECT_EQ(d.m_mode, 1);
        // 12.7 arrives as 12, so the fraction is cut off; rounding would give 13.
        EXPECT_EQ(d.m_draftStart, 12) << "whole degrees";
        // Set on purpose to show that this variant ignores it: the option is still 0 afterwards,
        // while m_simplify is carried over.
        d.m_closeLastWithFirst = 1;
        d.m_simplify = 1;
        return short(1);
    };
    surfaceOptions.gDraftStart = 12.7;
    surfaceOptions.gSimplifySurf = 0;
    globals->m_optionKey = 1234; // held, with a key
    EXPECT_EQ(SkinWithGuideOptionsCallback('a'), 1);
    EXPECT_EQ(opened, 0);
    globals->m_optionKey = -1; // released alone
    EXPECT_EQ(SkinWithGuideOptionsCallback(0), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(surfaceOptions.gSimplifySurf, 1);
    EXPECT_EQ(surfaceOptions.gCloseLastWithFirst, 0) << "the guides variant leaves it";
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), &SkinWithGuideOptionsCallback);
    // The callback is still registered in the globals after it has run, so it is removed before
    // other tests use them.
    globals->SetExecuteWhenOptionHit(nullptr);
    globals->m_optionKey = 0;
    surfaceOptions.gSimplifySurf = 0;
    surfaceOptions.gDraftStart = 0;
}

TEST_F(SurfaceCreation, TheRevolveBarChangesOnlySurfacesStillInTheDrawing) {
    kvoList sections;
    sections.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    sections.Add(Line(Pt3D(0, 1, 0), Pt3D(1, 1, 1)));
    ASurfClass* kept = SURF_SkinPass(&sections, nullptr);
    ASSERT_NE(kept, nullptr);
    auto* gone = new ASurfClass();
    surfcreate::selSurfaces.Add(gone); // never in the drawing (an undone pass)
    surfcreate::selSurfaces.Add(kept);
    char fields[1][255] = {"90"};
    const long commands = undo->UndoCount();
    // The last argument 1 marks an interim call: the typed angle reaches the option, but no undo
    // command is made. The call with 0 below commits exactly one.
    surfrev_QBCreate(fields, nullptr, 0, 1);
    EXPECT_EQ(surfaceOptions.gSORDegree, 90);
    EXPECT_EQ(undo->UndoCount(), commands) << "interim";
    surfrev_QBCreate(fields, nullptr, 0, 0);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(kept->m_constructDoubles[0], 90);
    EXPECT_EQ(gone->m_constructDoubles[0], 0) << "not touched";
    // Emptied before the delete, so the list never holds a pointer to a freed surface.
    surfcreate::selSurfaces.Reset();
    delete gone;
    surfaceOptions.gSORDegree = 360;
}

TEST_F(SurfaceCreation, TypingHalfTheAngleHalvesARevolutionsArea) {
    surfaceOptions.gSORDegree = 360;
    // The profile is 2 long at distance 1 from the axis, so a full turn sweeps 2 * pi * 1 * 2 = 4
    // * pi, about 12.57, and 180 degrees gives about 6.28. Both are checked to within one percent.
    LineClass* profile = Line(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    LineClass* axis = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 3));
    ASurfClass* s = SURF_RevolvePass(profile, axis);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subtype, 24);
    double full = 0, half = 0;
    ASSERT_TRUE(GEI_SurfaceArea(s, &full));
    EXPECT_NEAR(full, 4 * 3.14159265358979, 0.01 * full);
    const long commands = undo->UndoCount();
    char fields[1][255] = {"180"};
    // No surface is passed in: the bar edits what the revolve pass left in
    // surfcreate::selSurfaces.
    surfrev_QBCreate(fields, nullptr, 0, 0);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    ASSERT_TRUE(GEI_SurfaceArea(s, &half));
    EXPECT_NEAR(half, full / 2, 0.01 * full);
    surfaceOptions.gSORDegree = 360;
}

TEST_F(SurfaceCreation, ARevolutionThatCannotBeMadeOrRebuiltLeavesTheDrawingAndTheHistory) {
    surfaceOptions.gSORDegree = 360;
    LineClass* profile = Line(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    LineClass* axis = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 3));
    ASurfClass* s = SURF_RevolvePass(profile, axis);
    ASSERT_NE(s, nullptr);
    const long commands = undo->UndoCount();
    // An axis of no length gives nothing to turn about: no surface, no command, and the bar
    // still edits the surface made before.
    LineClass* point = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    EXPECT_EQ(SURF_RevolvePass(profile, point), nullptr);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(LINK_CountLinks(point), 0) << "no links left";
    ASSERT_EQ(surfcreate::selSurfaces.Qty(), 1);
    EXPECT_EQ(surfcreate::selSurfaces.Data(0), s);
    // Without its axis the surface cannot be rebuilt: the typed angle is taken back.
    LINK_RemovePCLink(axis, s);
    char fields[1][255] = {"90"};
    surfrev_QBCreate(fields, nullptr, 0, 0);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(s->m_constructDoubles[0], 360) << "the angle it had";
    // With the link back, the same call with the same text succeeds, which shows that the missing
    // axis alone caused the refusal.
    LINK_AddPCLink(axis, s, LINK_SOR_SURF, 0, LINK_CLASS_NORMAL);
    surfrev_QBCreate(fields, nullptr, 0, 0);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(s->m_constructDoubles[0], 90);
    surfaceOptions.gSORDegree = 360;
}

} // namespace
