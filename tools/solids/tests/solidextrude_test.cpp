// The profile tool driver and the extrude family: extrusions made by the tool along the
// profile's normal, refused vectors, the quick bar's edits and its extrusion of the selection,
// the add-on and cut-out features, and the settings' metric defaults.
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"
#include "tools/solids/solidextrudeuio.h"

#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/ui/events/events.h"
#include "model/curves/line.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/solids/solidu_profile.h"
#include "model/solids/sphere.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The tools and the quick bar share one record of sizes, so SetUp gives a test a known start: a
// unit vector along z, no drafts, and no extruding from the quick bar. The tests queue clicks
// first and then run a tool, which takes them in that order; message boxes are collected in boxes_
// for checking.
class ExtrudeTools : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        SOLIDU_RegisterProfiles();
        solids.gDistance = 1;
        solids.gExtrudeDX = solids.gExtrudeDY = 0;
        solids.gExtrudeDZ = 1;
        solids.gExtrudeDraftAngle = solids.gAddOnDraftAngle = solids.gCutOutDraftAngle = 0;
        solids.gAutoExtrudeOk = 0;
        solids.LastExtrudeSelect = 2;
        AnswerBoxes(1);
    }
    void TearDown() override {
        // The quick bar must not keep a pointer to a solid of the finished test.
        gQBarEnt = nullptr;
        solids.gAutoExtrudeOk = 0;
        SolidTools::TearDown();
    }
    // The outline of a w by h rectangle with its corner at (x, y, z), selected in order.
    std::vector<EntData*> Rectangle(double x, double y, double w, double h, double z = 0,
                                    bool select = true) {
        const Pt3D c[4] = {{x, y, z}, {x + w, y, z}, {x + w, y + h, z}, {x, y + h, z}};
        std::vector<EntData*> out;
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the outline: the fourth line runs from c[3] back to c[0].
            auto* l = new LineClass(c[i], c[(i + 1) % 4]);
            thelist->Insert(l);
            if (select) gSelect->SelectOne(l, 0, 1, 0);
            out.push_back(l);
        }
        return out;
    }
    // NewOption is shared with the tools. It is cleared before the run so that an old value cannot
    // affect the tool, and after it so that the tool's value does not reach the next step.
    static void Run(void (*tool)()) {
        NewOption = 0;
        tool();
        NewOption = 0;
    }
    static void RunMode(short mode) {
        NewOption = 0;
        SolidExtrudeVecUIO(mode);
        NewOption = 0;
    }
    // A body that cannot be measured gives -1, which no expected volume can match.
    static double Volume(EntData* e) {
        double v = 0;
        return GEI_ClosedVolume(e, &v) ? v : -1;
    }
    // Undone and discarded entities can stay in the list with their deleted flag set, so they have
    // to be skipped by hand.
    long LiveOf(EntType type) {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            n += el->Data()->m_flags.type == type && !el->Data()->m_flags.deleted ? 1 : 0;
        return n;
    }
    // The tests compare titles, messages and undo names with these texts, so they do not depend on
    // the program's own wording.
    TestStrings strings_{{{1, "Extrude"},
                          {1031, "New Extrusion"},
                          {1032, "Change Cut"},
                          {1033, "Change Add"},
                          {1034, "Change Extrusion"},
                          {1038, "Draft"},
                          {2046, "A draft needs a plane."},
                          {1049, "New Add"},
                          {1050, "New Cut"},
                          {4125, "Not possible"}}};
};

// The 20 by 30 outline swept by 40 gives 24000. The tool makes two entities, the solid and its
// profile, and both must belong to the one undo step, or undoing would leave a stray profile in
// the drawing.
TEST_F(ExtrudeTools, AlongTheNormalTheSelectedCurvesBecomeOneUndoableExtrusion) {
    Rectangle(0, 0, 20, 30);
    solids.gExtrudeDZ = 40;
    const long before = undo->UndoCount();
    RunMode(1);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* s = Solids()[0];
    EXPECT_EQ(s->m_flags.subtype, 4);
    EXPECT_EQ(s->data.S1, 1);
    EXPECT_EQ(s->data.S2, 1);
    EXPECT_EQ(s->data.RefId1, 0);
    EXPECT_DOUBLE_EQ(s->data.D1, 40);
    // The normal may point up or down depending on how the profile is built, so only its size
    // along z is checked.
    EXPECT_NEAR(std::fabs(s->data.D7), 1, 1e-12);
    EXPECT_NEAR(Volume(s), 20 * 30 * 40, 1e-6);
    EntData* profile = nullptr;
    // Child link 1 of an extrusion leads to its profile. The profile in turn has the four lines as
    // its parents.
    ASSERT_EQ(LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 1, &profile), 1);
    EXPECT_EQ(profile->m_flags.subtype, 36);
    EXPECT_EQ(profile->m_flags.membership, 1);
    EXPECT_EQ(LINK_CountLinks(profile, LINK_DIR_PARENT, LINK_PROFILE), 4);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(TopUndo(), "New Extrusion");
    EXPECT_EQ(gSelect->count, 0) << "the curves are not taken again";
    EXPECT_EQ(solids.gAutoExtrudeOk, 0);
    EXPECT_EQ(gQBar->callback, nullptr);

    UNDO_UndoCmd(0);
    EXPECT_NE(s->m_flags.deleted, 0);
    EXPECT_NE(profile->m_flags.deleted, 0) << "the profile goes with its solid";
    UNDO_RedoCmd(0);
    EXPECT_EQ(s->m_flags.deleted, 0);
    EXPECT_EQ(profile->m_flags.deleted, 0);
    EXPECT_NEAR(Volume(s), 20 * 30 * 40, 1e-6);
}

// The clicks give the vector (40, 10, 0), which has no part along the rectangle's z normal, so the
// sweep would enclose nothing. By then the profile already exists, and the refusal has to remove
// it as well.
TEST_F(ExtrudeTools, AVectorInTheProfilePlaneIsRefusedAndLeavesNothing) {
    Rectangle(0, 0, 20, 30);
    // Both points on the work plane: the vector lies in the profile's plane.
    Click(50, 50);
    Click(90, 60);
    RunMode(2);
    EXPECT_TRUE(Solids().empty());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Not possible");
    EXPECT_EQ(boxes_[0].title, "Extrude");
    EXPECT_EQ(LiveOf(ENT_ASURF), 0) << "the profile is discarded";
}

TEST_F(ExtrudeTools, UpToAFaceStopsAtThePickedFaceOfTheSolid) {
    // A block turned 45 degrees about y: its top face z = x - (100 - 60 r) faces up and back.
    const double r = std::sqrt(0.5);
    // With r about 0.7071, 60 r is 42.43 and the top face is z = x - 57.57. Seen from the square
    // at x = 5, it is 52.57 away at z = 0 and 62.57 away at z = 10.
    const Pt3D o(60, 40, -40), xl(r, 0, r), yl(0, 1, 0);
    auto* ramp = new BlockClass(o, o + xl * 60 + yl * 60, 30, xl, yl);
    ASSERT_NE(ramp->data.Body, nullptr);
    thelist->Insert(ramp);
    ramp->CalcFacets();
    ramp->DrawAllWindows(kDrawNormal);
    // A square in the plane x = 5, the selection the tool takes.
    const Pt3D c[4] = {{5, 45, 0}, {5, 55, 0}, {5, 55, 10}, {5, 45, 10}};
    for (int i = 0; i < 4; ++i) {
        auto* l = new LineClass(c[i], c[(i + 1) % 4]);
        thelist->Insert(l);
        gSelect->SelectOne(l, 0, 1, 0);
    }
    ENTLIST_UpdateWindowExtents(1);
    // Of the faces under the pointer the nearest is taken, without asking.
    const auto ambiguity = prefs->m_select->m_ambPopup;
    prefs->m_select->m_ambPopup = 0;
    // The first two clicks are the vector, 150 - 10 = 140 long, which is what D1 keeps. The third
    // picks the ramp's top face, which at x = 70 lies at a height of about 12.4.
    Click(10, 50);
    Click(150, 50);
    Click(70, 80);
    RunMode(3);
    std::vector<SolidClass*> made;
    // The ramp is a solid too, so the new extrusion is found by its subtype.
    for (SolidClass* s : Solids())
        if (s->m_flags.subtype == 4) made.push_back(s);
    ASSERT_EQ(made.size(), 1u);
    SolidClass* s = made[0];
    EXPECT_EQ(s->data.S2, 3);
    EXPECT_NEAR(s->data.D1, 140, 1e-9);
    EntData* term = nullptr;
    ASSERT_EQ(LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 2, &term), 1);
    EXPECT_EQ(term, ramp);
    EXPECT_GT(s->data.D3, 0) << "the picked face's id";
    // Up to the face: 10 times the integral of z + (100 - 60 r) - 5 over z from 0 to 10, not
    // the whole vector's 14000.
    EXPECT_NEAR(Volume(s), 10 * (50 + 10 * (95 - 60 * r)), 1e-3);
    prefs->m_select->m_ambPopup = ambiguity;
}

// The profile's middle is at x = 310 and it covers 50 by 30 across the x direction. The cut runs
// 250 to x = 60, right through the block, and takes 1500 * 100 = 150000. The add-on runs 130 to x
// = 180; of its 195000 the last 20, or 30000, lies inside the block, which leaves 165000 to add.
TEST_F(ExtrudeTools, AddOnAndCutOutHideTheirTargetInOneUndoStep) {
    struct Case {
        const char* name;
        void (*tool)();
        unsigned char subtype;
        short link;
        double toX, volume;
        const char* undoName;
    };
    // A bar from the slanted profile over x = 300 to 320 through the 100 by 100 by 50 block
    // at x = 100 to 200: the cut takes a tunnel of 50 by 30, the add-on runs into the block.
    const Case cases[] = {
        {"cut-out", &SolidCutOutUIO, 218, LINK_SOLID_CUTOUT, 60, 500000 - 150000, "New Cut"},
        {"add-on", &SolidAddOnUIO, 219, LINK_SOLID_ADDON, 180, 500000 + 165000, "New Add"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same places and expect exactly one undo command, so nothing of the
        // first may remain.
        gSelect->DeSelect(1);
        thelist->FreeList(1);
        undo->Clear();
        auto* block =
            new BlockClass(Pt3D(100, 10, 0), Pt3D(200, 110, 0), 50, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        thelist->Insert(block);
        block->CalcFacets();
        block->DrawAllWindows(kDrawNormal);
        // The slant lets the profile be seen from above as a 20 by 50 rectangle, which a window
        // can enclose, while a vector along x still leaves its plane.
        const Pt3D q[4] = {{300, 35, 10}, {300, 85, 10}, {320, 85, 40}, {320, 35, 40}};
        for (int i = 0; i < 4; ++i) {
            auto* l = new LineClass(q[i], q[(i + 1) % 4]);
            thelist->Insert(l);
            l->DrawAllWindows(kDrawNormal);
        }
        // The tool takes the queued events in turn: this click picks the target block, the drag
        // encloses the profile's four lines, and the last two clicks give the vector.
        Click(150, 60);
        ENTLIST_UpdateWindowExtents(1);
        // The pointer reports where it was pressed before it moves on.
        Drag(Pt3D(290, 25, 0), {Pt3D(290, 25, 0), Pt3D(300, 50, 0), Pt3D(330, 95, 0)});
        Click(310, 50);
        Click(c.toX, 50);
        Run(c.tool);
        std::vector<SolidClass*> made;
        for (SolidClass* s : Solids())
            if (s->m_flags.subtype == c.subtype) made.push_back(s);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* s = made[0];
        EXPECT_EQ(s->data.S1, 4);
        EXPECT_NEAR(s->data.D1, 310 - c.toX, 1e-9);
        EntData* target = nullptr;
        // A feature has two parents to check: the target as its feature parent and the profile
        // through link 2.
        ASSERT_EQ(LINK_GetFeatureParent(s, 1, &target), 1);
        EXPECT_EQ(target, block);
        EntData* profile = nullptr;
        ASSERT_EQ(LINK_GetPLink(s->m_links, c.link, 2, &profile), 1);
        EXPECT_EQ(profile->m_flags.type, ENT_ASURF);
        // The tolerance is relative, a thousandth of the volume, so 350 for the cut-out.
        EXPECT_NEAR(Volume(s), c.volume, 1e-3 * c.volume);
        EXPECT_EQ(block->m_flags.membership, 1) << "the target is hidden";
        EXPECT_EQ(undo->UndoCount(), 1);
        EXPECT_EQ(TopUndo(), c.undoName);
        UNDO_UndoCmd(0);
        EXPECT_EQ(block->m_flags.membership, 0) << "and shown again by the same step";
        EXPECT_NE(s->m_flags.deleted, 0);
        EXPECT_NE(profile->m_flags.deleted, 0);
    }
}

// The click at (210, 210) lands on the ball, whose only face is curved. With a draft of 5 the tool
// must stop after it has copied that face, so the copy has to go too.
TEST_F(ExtrudeTools, ADraftNeedsAPlanarFace) {
    auto* ball = new SphereClass(Pt3D(200, 200, 0), 50);
    ASSERT_NE(ball->data.Body, nullptr);
    thelist->Insert(ball);
    ball->CalcFacets();
    ball->DrawAllWindows(kDrawNormal);
    ENTLIST_UpdateWindowExtents(1);
    const auto ambiguity = prefs->m_select->m_ambPopup;
    prefs->m_select->m_ambPopup = 0;
    solids.gExtrudeDraftAngle = 5;
    solids.gExtrudeDZ = 10;
    Click(210, 210);
    RunMode(1);
    prefs->m_select->m_ambPopup = ambiguity;
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "Draft");
    EXPECT_EQ(boxes_[0].text, "A draft needs a plane.");
    EXPECT_EQ(Solids().size(), 1u) << "only the ball";
    EXPECT_EQ(LiveOf(ENT_ASURF), 0) << "its face copy is discarded";
}

// Fields 0 to 2 are the vector, 3 the length and 4 the draft. Drafts a half turn apart count as
// equal, so -270 and 450 are refused like 90. A refused draft becomes 0 rather than going back to
// the earlier 7. An empty vector or length only beeps, and the draft of 5 typed with it is still
// stored.
TEST_F(ExtrudeTools, RightAngleDraftsAndEmptyVectorsAreRefusedByTheQuickBar) {
    struct Case {
        const char* name;
        std::vector<double> typed;
        unsigned char field;
        size_t alerts;
        long beeps;
        double draftAfter;
    };
    const Case cases[] = {
        {"90", {0, 0, 2, 2, 90}, 4, 1, 0, 0},
        {"-270 like 90", {0, 0, 2, 2, -270}, 4, 1, 0, 0},
        {"450 like 90", {0, 0, 2, 2, 450}, 4, 1, 0, 0},
        {"89.99 accepted", {0, 0, 2, 2, 89.99}, 4, 0, 0, 89.99},
        {"-45 accepted", {0, 0, 2, 2, -45}, 4, 0, 0, -45},
        {"zero vector", {0, 0, 0, 2, 5}, 0, 0, 1, 5},
        {"zero typed length", {0, 0, 2, 0, 5}, 3, 0, 1, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        solids.gExtrudeDraftAngle = 7;
        // The beep count runs on through the program, so only its increase is compared.
        const long beeps = SYS_BeepCount();
        Type(QBExtrusion, c.typed, c.field);
        EXPECT_EQ(boxes_.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(boxes_[0].text, "Not possible");
            EXPECT_EQ(boxes_[0].title, "Draft");
            EXPECT_EQ(gQBar->values[4], 0) << "the draft field is cleared";
        }
        EXPECT_EQ(SYS_BeepCount(), beeps + c.beeps);
        EXPECT_DOUBLE_EQ(solids.gExtrudeDraftAngle, c.draftAfter);
        EXPECT_TRUE(Solids().empty());
    }
}

// The edited field decides the length. Changing the draft or the length uses the typed length, 25
// or 15; changing the vector uses the vector's own length, so 3 wins over the 15 still standing in
// the length field.
TEST_F(ExtrudeTools, EditingAnExtrusionKeepsTheTypedLengthOrTakesTheVectors) {
    Rectangle(0, 0, 20, 30);
    solids.gExtrudeDZ = 10;
    RunMode(1);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* s = Solids()[0];
    SOLIDUIO_Quickbar(s);
    EXPECT_EQ(gQBar->callback, &QBExtrusion);
    EXPECT_EQ(static_cast<SolidClass*>(gQBarEnt), s);
    EXPECT_NEAR(std::fabs(gQBar->values[2]), 10, 1e-9);
    EXPECT_EQ(gQBar->values[3], 10);
    // D7 is 1 or -1 here, and typing 3 * z keeps the vector on the side where the solid already
    // lies.
    const double z = s->data.D7;
    struct Case {
        const char* name;
        std::vector<double> typed;
        unsigned char field;
        double length;
    };
    for (Case const& c : {Case{"draft edited: typed length", {0, 0, 3 * z, 25, 0}, 4, 25},
                          Case{"length edited", {0, 0, 3 * z, 15, 0}, 3, 15},
                          Case{"vector edited: its own length", {0, 0, 3 * z, 15, 0}, 2, 3}}) {
        SCOPED_TRACE(c.name);
        const long count = undo->UndoCount();
        Type(QBExtrusion, c.typed, c.field);
        EXPECT_DOUBLE_EQ(s->data.D1, c.length);
        EXPECT_NEAR(Volume(s), 600 * c.length, 1e-6);
        EXPECT_EQ(undo->UndoCount(), count + 1);
        EXPECT_EQ(TopUndo(), "Change Extrusion");
        EXPECT_NEAR(gQBar->values[3], c.length, 1e-9);
    }
    // An edit the solid cannot follow is taken back at once.
    EntData* profile = nullptr;
    LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 1, &profile);
    // Without its profile the solid cannot be rebuilt, so typing 50 must leave the 3 of the last
    // good edit and add no undo command.
    LINK_RemovePCLink(profile, s);
    const long count = undo->UndoCount();
    Type(QBExtrusion, {0, 0, 3 * z, 50, 0}, 3);
    EXPECT_DOUBLE_EQ(s->data.D1, 3);
    EXPECT_EQ(undo->UndoCount(), count);
}

// Setting gAutoExtrudeOk stands for a running extrude tool. The typed length 5 along z gives 600 *
// 5 = 3000, the new solid becomes the one the bar edits, and NewOption reads 66. With the flag at
// 0 the same typing only stores sizes, and NewOption stays 0.
TEST_F(ExtrudeTools, TheQuickBarExtrudesTheSelectionWhileTheToolRuns) {
    std::vector<EntData*> lines = Rectangle(0, 0, 20, 30);
    solids.gAutoExtrudeOk = 1;
    NewOption = 0;
    Type(QBExtrusion, {0, 0, 1, 5, 0}, 3);
    EXPECT_EQ(NewOption, 66);
    NewOption = 0;
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* s = Solids()[0];
    EXPECT_DOUBLE_EQ(s->data.D1, 5);
    EXPECT_NEAR(Volume(s), 3000, 1e-6);
    EXPECT_EQ(TopUndo(), "New Extrusion");
    EXPECT_EQ(QBAR_ModifyEnt(0), s);
    EntData* profile = nullptr;
    ASSERT_EQ(LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 1, &profile), 1);
    EXPECT_EQ(LINK_CountLinks(profile, LINK_DIR_PARENT, LINK_PROFILE), 4);

    // Outside the extrude tool nothing is extruded.
    solids.gAutoExtrudeOk = 0;
    // The bar still shows the first solid; unless it is let go, the typing would edit that solid
    // and the check would prove nothing.
    QBAR_Hilite(static_cast<EntData*>(nullptr));
    Rectangle(50, 50, 10, 10);
    Type(QBExtrusion, {0, 0, 1, 5, 0}, 3);
    EXPECT_EQ(Solids().size(), 1u);
    EXPECT_EQ(NewOption, 0);
}

// While the tool waits for a pick, the quick bar's Return extrudes the curves selected then.
class TypingWhileWaiting : public ScriptedEvents {
public:
    // The running tool asks for events here, which lets the test act in the middle of its wait.
    // The first call types into the bar and the second looks at what the tool did with the result;
    // both then pass on to the scripted events.
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (++calls == 1) {
            // The lines are selected only now. Had they been selected earlier, the tool would have
            // taken them at its start and never waited.
            for (EntData* l : lines)
                gSelect->SelectOne(l, 0, 1, 0);
            // The callback gets text as the bar would hold it: vector (0, 0, 1), length 5, no
            // draft. Field 3 is the one edited, and mode 0 is Return.
            char texts[10][255] = {"0", "0", "1", "5", "0"};
            QBExtrusion(texts, nullptr, 3, 0);
            // RunMode clears NewOption when the tool ends, so the value has to be kept here.
            flag = NewOption;
            // The bar shows something else until the tool's next pass.
            if (gQBar) gQBar->entity = nullptr;
        } else if (calls == 2) {
            // The first call emptied the bar's entity, so a solid found here was put there by the
            // tool itself.
            hilited = gQBar ? gQBar->entity : nullptr;
        }
        return ScriptedEvents::Next(e, sleepTicks);
    }
    std::vector<EntData*> lines;
    int calls = 0;
    short flag = 0;
    EntData* hilited = nullptr;
};

// The rectangle is made unselected, and typing selects it during the wait. The solid made by the
// callback must then be treated by the tool as its own last one.
TEST_F(ExtrudeTools, AfterTheQuickBarsExtrusionTheNextPassShowsThatSolid) {
    TypingWhileWaiting typing;
    typing.lines = Rectangle(0, 0, 20, 30, 0, false);
    typing.PostMove(300, 300, 0);
    SYS_SetEventSource(&typing);
    RunMode(1);
    // The source is a local object, so the fixture's script takes over again before it goes out of
    // scope.
    SYS_SetEventSource(&script_);
    EXPECT_EQ(typing.flag, 66);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_NEAR(Volume(Solids()[0]), 3000, 1e-6);
    EXPECT_EQ(typing.hilited, Solids()[0]) << "the tool took the solid as its last";
    EXPECT_EQ(solids.gAutoExtrudeOk, 0);
}

// Kind 8 runs its own installed tool whatever entry is stored, while kind 9 goes by the stored
// entry, where 5 leads to the thin tool. Entries 0 and 9 are out of range and are replaced by 2 in
// the record itself. Kind 11 has no tool installed and must simply return.
TEST_F(ExtrudeTools, TheDriverRunsTheToolOfEachKindAndRepairsAStoredEntry) {
    // The tools are plain function pointers, so the lambdas cannot capture; a static can be set
    // without that.
    static short ran = 0;
    SOLIDU_SetProfileTool(8, [] { ran = 8; });
    SOLIDU_SetProfileTool(SOLIDU_THIN_TOOL, [] {
        ran = 241;
        EVT_NotImplementedYet();
    });
    struct Case {
        const char* name;
        short kind;
        unsigned char entry;
        short ran;
        unsigned char entryAfter;
    };
    const Case cases[] = {{"lathe installed", 8, 2, 8, 2},
                          {"thin through entry 5", 9, 5, 241, 5},
                          {"entry 0 falls back to 2", 9, 0, 0, 2},
                          {"entry 9 falls back to 2", 9, 9, 0, 2},
                          {"pipe not built yet", 11, 2, 0, 2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // 0 means that neither installed tool ran.
        ran = 0;
        solids.LastExtrudeSelect = c.entry;
        auto* solid = new SolidClass();
        solid->m_flags.SetSubType(4);
        thelist->Insert(solid);
        // A solid left over from earlier editing is put in place so that it shows whether the
        // driver forgets it.
        gQBarEnt = solid;
        NewOption = 0;
        SOLIDU_UIO(c.kind);
        NewOption = 0;
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(solids.LastExtrudeSelect, c.entryAfter);
        EXPECT_EQ(static_cast<SolidClass*>(gQBarEnt), nullptr) << "forgotten at every start";
    }
    // The table of tools outlives the test, so both entries are emptied again.
    SOLIDU_SetProfileTool(8, nullptr);
    SOLIDU_SetProfileTool(SOLIDU_THIN_TOOL, nullptr);
}

// Sizes are kept in inches: 10 / 25.4 for unit 4 and 1 / 2.54 for unit 5 are both about 0.3937.
// Units 1 and 3 leave the sizes as they were.
TEST_F(ExtrudeTools, MetricUnitsGiveTheProfileToolsMetricDefaults) {
    struct Case {
        short unit;
        double value;
    };
    for (Case const& c : {Case{4, 10 / 25.4}, Case{5, 1 / 2.54}, Case{1, 0.5}, Case{3, 0.5}}) {
        SCOPED_TRACE(c.unit);
        // The sizes go back to 0.5 for each unit; otherwise the 0.3937 of the metric rounds would
        // still be there when unit 1 is checked.
        solids.gOutRadius = solids.gExtrudeDZ = solids.gDistance = solids.gThickness =
            solids.gThinOffset = 0.5;
        prefs->m_units->m_unitType = c.unit;
        SolidCrv_InitValues();
        for (double v : {solids.gOutRadius, solids.gExtrudeDZ, solids.gDistance, solids.gThickness,
                         solids.gThinOffset})
            EXPECT_NEAR(v, c.value, 1e-12);
    }
    // The preferences are shared, so the unit is set back to 1 for what runs next.
    prefs->m_units->m_unitType = 1;
}

} // namespace
