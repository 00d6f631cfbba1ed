// The pipe, thicken, thin, lathe and sweep tools driven by injected events: what each makes
// from its picks, its one undo command, and what its quick bar takes, changes or refuses.
#include "foundation/entities/drawmodes.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/solids/primitives.h"
#include "model/solids/solidu_profile.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/ssurf.h"
#include "platform/system/sys_types.h"
#include "tools/solids/solidprofiletools.h"

#include <cmath>
#include <numbers>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// Drives each tool the same way: set the sizes in the solids record, queue clicks or a marquee,
// call Run, then look up the result by its subtype and check its links, its volume and the undo
// list. The quick bar tests go on from there, putting the solid on the bar with QBAR_Hilite and
// passing typed values to a handler with Type. The solids record and the bar are global state, so
// the setup gives the radii again and the teardown lets go of the bar's entity.
class SweepTools : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        SOLIDU_RegisterProfiles();
        // An inner radius of 0 makes a solid rod. The first pipe test reads exactly these two
        // values back from D1 and D2.
        solids.gOutRadius = 5;
        solids.gInRadius = 0;
        AnswerBoxes(1);
    }
    void TearDown() override {
        // Many tests end with a solid still on the bar. It is let go before the base teardown
        // runs, so the bar does not hold it past the test.
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        SolidTools::TearDown();
    }
    static void Run(void (*tool)()) {
        NewOption = 0;
        tool();
        NewOption = 0;
    }
    // The returned pointer is what tests compare with a solid's parents to see that it is linked
    // to the picked line and not to a copy.
    static LineClass* Line(Pt3D a, Pt3D b) {
        auto* line = new LineClass(a, b);
        thelist->Insert(line);
        line->Regen();
        return line;
    }
    // A marquee over the whole window.
    // The pointer reports where it was pressed before it moves on.
    void PickAll() { Drag(Pt3D(2, 398, 0), {Pt3D(2, 398, 0), Pt3D(200, 200, 0), Pt3D(398, 2, 0)}); }
    std::vector<SolidClass*> OfSubtype(unsigned char subtype) {
        std::vector<SolidClass*> out;
        for (SolidClass* s : Solids())
            if (s->m_flags.subtype == subtype) out.push_back(s);
        return out;
    }
    // Link numbers start at 1 and the loop ends when the lookup finds no more. The order of the
    // links is kept, which the lathe and sweep tests need to tell the profile from the axis or
    // path.
    static std::vector<EntData*> Parents(EntData* e, short kind) {
        std::vector<EntData*> out;
        EntData* p = nullptr;
        for (long n = 1; LINK_GetPLink(e->m_links, kind, n, &p); ++n)
            out.push_back(p);
        return out;
    }
    // The volume starts at 0, so a measurement that stores nothing shows up as 0 and fails against
    // a real size.
    static double VolumeOf(SolidClass* s) {
        double v = 0;
        GEI_ClosedVolume(s, &v);
        return v;
    }
    // The class of the parent link of kind from e's records, 0 without one.
    static unsigned char ParentClass(EntData* e, short kind) {
        // Reads the link records themselves, because the class of a link is not among what Parents
        // gets. The chain can hold links in both directions, so kind and direction must both
        // match.
        for (SmartStruct* r = e->m_links; r; r = r->next)
            if (r->kind == kind && r->direction == LINK_DIR_PARENT) return r->linkClass;
        return 0;
    }
    // A 100 by 60 rectangle of lines at (150, 150) covered by a modeler surface.
    ASurfClass* Sheet() {
        kvoList curves;
        const Pt3D c[4] = {{150, 150, 0}, {250, 150, 0}, {250, 210, 0}, {150, 210, 0}};
        std::vector<LineClass*> lines;
        for (int i = 0; i < 4; ++i)
            curves.Add(new LineClass(c[i], c[(i + 1) % 4]));
        // The index (i + 1) % 4 above makes the last line run from the fourth corner back to the
        // first, so the outline handed over here is closed.
        auto* sheet = new ASurfClass;
        // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in
        // a function that returns a pointer.
        EXPECT_GT(GEI_CurveToFaces(&curves, sheet), 0);
        // The four lines served only to build the surface and were never put into the drawing, so
        // they are freed here. A marquee will therefore find the surface without loose lines
        // around it.
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<LineClass*>(curves.Data(i));
        thelist->Insert(sheet);
        sheet->DrawAllWindows(kDrawNormal);
        return sheet;
    }
    // Creation and change have different texts, such as "New Pipe" and "Change Pipe", so TopUndo()
    // tells a new solid from an edited one.
    TestStrings strings_{{{1017, "New Pipe"},
                          {1055, "Thicken"},
                          {4606, "Flip Side"},
                          {5179, "Could not thicken"},
                          {5180, "Thicken"},
                          {1060, "New Thin"},
                          {1057, "Change Thin"},
                          {1037, "Full turn"},
                          {1038, "Lathe"},
                          {1043, "New Lathe"},
                          {1039, "Change Lathe"},
                          {1029, "New Sweep"},
                          {1022, "Change Sweep"},
                          {1013, "Change Pipe"},
                          {5019, "Inner radius too large"},
                          {5020, "Pipe"}}};
};

TEST_F(SweepTools, TwoCurveChainsMakeTwoPipesInOneUndoCommand) {
    // The first two lines meet at (120, 20) and form one chain; the third touches neither and has
    // to become a pipe of its own.
    LineClass* a = Line(Pt3D(20, 20, 0), Pt3D(120, 20, 0));
    LineClass* b = Line(Pt3D(120, 20, 0), Pt3D(120, 120, 0));
    LineClass* c = Line(Pt3D(200, 250, 0), Pt3D(300, 250, 0));
    const long before = undo->UndoCount();
    PickAll();
    Run(&SolidPipeUIO);
    std::vector<SolidClass*> pipes = OfSubtype(217);
    ASSERT_EQ(pipes.size(), 2u);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(TopUndo(), "New Pipe");
    for (SolidClass* p : pipes) {
        EXPECT_NE(p->data.Body, nullptr);
        EXPECT_EQ(p->data.D1, 5);
        EXPECT_EQ(p->data.D2, 0);
    }
    std::vector<EntData*> first = Parents(pipes[0], LINK_SOLID_PIPE);
    std::vector<EntData*> second = Parents(pipes[1], LINK_SOLID_PIPE);
    // The order in which the two pipes were made is not assumed: the one with two parents is put
    // first. Within the chain either order of the lines is accepted as well.
    if (first.size() == 1) std::swap(first, second);
    ASSERT_EQ(first.size(), 2u) << "the corner chain";
    EXPECT_TRUE((first[0] == a && first[1] == b) || (first[0] == b && first[1] == a));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], c);
    // The straight rod: a cylinder of radius 5 and length 100.
    SolidClass* rod = Parents(pipes[0], LINK_SOLID_PIPE).size() == 1 ? pipes[0] : pipes[1];
    EXPECT_NEAR(VolumeOf(rod), std::numbers::pi * 25 * 100, 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(OfSubtype(217).empty()) << "one undo takes both pipes";
}

TEST_F(SweepTools, ThePipeToolRefusesAnInnerRadiusNotBelowTheOuter) {
    struct Case {
        const char* name;
        double outer, inner;
        size_t pipes;
    };
    const Case cases[] = {
        {"equal", 5, 5, 0},
        {"larger", 5, 6, 0},
        {"tube", 5, 3, 1},
    };
    Line(Pt3D(50, 200, 0), Pt3D(250, 200, 0));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        // The line stays in the drawing for every case, but solids of an earlier case are marked
        // deleted, so they are neither picked nor counted.
        for (SolidClass* s : Solids())
            s->m_flags.SetDeleted(1);
        solids.gOutRadius = c.outer;
        solids.gInRadius = c.inner;
        PickAll();
        Run(&SolidPipeUIO);
        EXPECT_EQ(OfSubtype(217).size(), c.pipes);
        // One or the other must happen: a pipe without an alert, or an alert without a pipe.
        EXPECT_EQ(boxes_.size(), c.pipes ? 0u : 1u);
        if (!boxes_.empty()) {
            EXPECT_EQ(boxes_[0].text, "Inner radius too large");
            EXPECT_EQ(boxes_[0].title, "Pipe");
        }
        if (c.pipes) {
            EXPECT_NEAR(VolumeOf(OfSubtype(217)[0]), std::numbers::pi * (25 - 9) * 200, 1);
        }
    }
}

TEST_F(SweepTools, ThePipeQuickBarTakesHalfTheTypedDiametersAndRefusesAThickWall) {
    Line(Pt3D(50, 200, 0), Pt3D(250, 200, 0));
    PickAll();
    Run(&SolidPipeUIO);
    ASSERT_EQ(OfSubtype(217).size(), 1u);
    SolidClass* pipe = OfSubtype(217)[0];
    QBAR_Hilite(pipe);
    struct Case {
        const char* name;
        double outerDiameter, innerDiameter;
        double d1, d2; // of the pipe afterwards
        size_t alerts;
    };
    // The cases build on each other. The tube leaves the pipe at radii 5 and 2, and the two
    // refused cases after it must find and keep those.
    const Case cases[] = {
        {"negative outer diameter", -4, 0, 2, 0, 0},
        {"tube", 10, 4, 5, 2, 0},
        {"wall too thick", 6, 6, 5, 2, 1},
        {"inner beyond outer", 4, 8, 5, 2, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        const long before = undo->UndoCount();
        Type(&solidu_QBPipe, {c.outerDiameter, c.innerDiameter}, 0);
        // The remembered radii follow the fields even when the change is refused: 6 and 6 are kept
        // as 3 and 3 while the pipe stays at 5 and 2.
        EXPECT_EQ(solids.gOutRadius, std::fabs(c.outerDiameter) / 2);
        EXPECT_EQ(solids.gInRadius, std::fabs(c.innerDiameter) / 2);
        EXPECT_EQ(pipe->data.D1, c.d1);
        EXPECT_EQ(pipe->data.D2, c.d2);
        EXPECT_EQ(boxes_.size(), c.alerts);
        EXPECT_EQ(undo->UndoCount(), before + (c.alerts ? 0 : 1));
        if (!c.alerts) {
            EXPECT_EQ(TopUndo(), "Change Pipe");
        }
    }
    // Only loading the fields changes no solid.
    Type(&solidu_QBPipe, {30, 0}, 0, 1);
    EXPECT_EQ(solids.gOutRadius, 15);
    EXPECT_EQ(pipe->data.D1, 5);
}

TEST_F(SweepTools, ThickenOfAWholeSolidHidesItAndOfASurfaceKeepsItShown) {
    struct Case {
        const char* name;
        bool solid;
        long refId;
        unsigned char linkClass;
        unsigned char sourceHidden;
        short redo;
        double volume;
    };
    // A RefId1 of -1 stands for the source as a whole, with no single face picked. A solid becomes
    // a feature parent and is hidden; a surface is a normal parent and stays visible, giving 100 x
    // 60 x 2 = 12000. A volume of 0 leaves the check out.
    const Case cases[] = {
        {"whole solid", true, -1, LINK_CLASS_FEATURE, 1, 1, 0},
        {"surface", false, -1, LINK_CLASS_NORMAL, 0, 1, 100 * 60 * 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything goes before the next case, because the marquee would otherwise pick the
        // source of the previous one too.
        thelist->FreeList(1);
        undo->Clear();
        solids.gThickness = 2;
        EntData* source =
            c.solid ? static_cast<EntData*>(new BlockClass(Pt3D(150, 150, 0), 100, 60, 40))
                    : Sheet();
        // Sheet() has already inserted the surface, so only the block is inserted here.
        if (c.solid) thelist->Insert(source);
        PickAll();
        Run(&SOLIDThickenUIO);
        std::vector<SolidClass*> made = OfSubtype(242);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* t = made[0];
        EXPECT_NE(t->data.Body, nullptr);
        EXPECT_EQ(t->data.D1, 2);
        EXPECT_EQ(t->data.RefId1, c.refId);
        EXPECT_EQ(Parents(t, LINK_SOLID_THICKEN), std::vector<EntData*>{source});
        EXPECT_EQ(ParentClass(t, LINK_SOLID_THICKEN), c.linkClass);
        EXPECT_EQ(source->m_flags.membership, c.sourceHidden);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(TopUndo(), "Thicken");
        EXPECT_EQ(undo->TopUndoCmd()->OkayToRedo(), c.redo);
        if (c.volume > 0) {
            EXPECT_NEAR(VolumeOf(t), c.volume, 1e-3);
        }
        EXPECT_TRUE(boxes_.empty());
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the Option key is let go";
        // The thickened solid and the hiding of its source belong to one command, so a single undo
        // has to reverse both.
        UNDO_UndoCmd(0);
        EXPECT_TRUE(OfSubtype(242).empty());
        EXPECT_EQ(source->m_flags.membership, 0) << "the undo shows the source again";
        // Redo gives the thickened solid back, and hides a whole solid again.
        ASSERT_NE(undo->TopRedoCmd(), nullptr);
        UNDO_RedoCmd(0);
        made = OfSubtype(242);
        ASSERT_EQ(made.size(), 1u);
        // Redo brings back the same object and not a rebuilt copy, so pointers such as t still
        // hold after an undo and a redo.
        EXPECT_EQ(made[0], t);
        EXPECT_EQ(source->m_flags.membership, c.sourceHidden);
        EXPECT_EQ(TopUndo(), "Thicken");
    }
}

TEST_F(SweepTools, ThickenOfOnePickedFaceStoresThatFace) {
    auto* block = new BlockClass(Pt3D(150, 150, 0), 100, 60, 40);
    thelist->Insert(block);
    block->DrawAllWindows(kDrawNormal);
    solids.gThickness = 3;
    // The block stands on its base centre; seen from the top, a window around its side x = 200
    // holds that side's edges only.
    Drag(Pt3D(195, 185, 0), {Pt3D(195, 185, 0), Pt3D(200, 150, 0), Pt3D(205, 115, 0)});
    Run(&SOLIDThickenUIO);
    ASSERT_EQ(OfSubtype(242).size(), 1u);
    SolidClass* t = OfSubtype(242)[0];
    // A picked face is stored by its positive id, in contrast to the -1 of a whole source.
    EXPECT_GT(t->data.RefId1, 0);
    bool ownFace = false;
    // Without a list of face ids the loop does not run and ownFace stays false, so the test fails
    // instead of reading through a null pointer.
    for (long i = 0; block->data.FaceIds && i < block->data.FaceIds->Qty(); ++i)
        ownFace |= *static_cast<int32_t*>(block->data.FaceIds->Data(i)) == t->data.RefId1;
    EXPECT_TRUE(ownFace) << "a face id of the block";
    // The block itself is part of the result: 100 x 60 x 40 = 240000, plus the added 3 x 60 x 40 =
    // 7200.
    EXPECT_NEAR(VolumeOf(t), 100 * 60 * 40 + 3 * 60 * 40, 1) << "the side thickened by 3";
}

TEST_F(SweepTools, TheThicknessFieldRefusesZeroAndOtherwiseChangesTheLastSolid) {
    Sheet();
    solids.gThickness = 2;
    PickAll();
    Run(&SOLIDThickenUIO);
    ASSERT_EQ(OfSubtype(242).size(), 1u);
    SolidClass* t = OfSubtype(242)[0];
    QBAR_Hilite(t);
    const long beeps = SYS_BeepCount();
    const long before = undo->UndoCount();
    // A thickness of 0 gives one beep and no alert box. The remembered 2, the solid and the undo
    // list stay as they were.
    Type(&QBThickenSurface, {0}, 0);
    EXPECT_EQ(SYS_BeepCount(), beeps + 1);
    EXPECT_EQ(solids.gThickness, 2);
    EXPECT_EQ(undo->UndoCount(), before);
    Type(&QBThickenSurface, {5}, 0);
    EXPECT_EQ(t->data.D1, 5);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_NEAR(VolumeOf(t), 100 * 60 * 5, 1e-3);
}

TEST_F(SweepTools, OptionReleasesCycleTheSideTwoThreeOneTwoEachOneUndoStep) {
    Sheet();
    PickAll();
    Run(&SOLIDThickenUIO);
    ASSERT_EQ(OfSubtype(242).size(), 1u);
    SolidClass* t = OfSubtype(242)[0];
    // Set directly, without an undo command, to give the cycle a known start: from 2 it goes to 3,
    // then to 1, then back to 2.
    t->data.S1 = 2;
    QBAR_Hilite(t);
    const long before = undo->UndoCount();
    for (short expected : {3, 1, 2}) {
        SCOPED_TRACE(expected);
        // Held: nothing; the one event after the release: the side turns.
        globals->m_optionKey = 100;
        ThinOptionCallback(0);
        EXPECT_NE(t->data.S1, expected);
        // -1 marks the key as just released. The call with a character must not use the release
        // up, since the call with 0 after it still has to turn the side.
        globals->m_optionKey = -1;
        ThinOptionCallback('a');
        EXPECT_NE(t->data.S1, expected) << "only a release without a key";
        ThinOptionCallback(0);
        EXPECT_EQ(t->data.S1, expected);
        EXPECT_EQ(TopUndo(), "Flip Side");
    }
    globals->m_optionKey = 0;
    // Nine calls were made and three of them turned the side, so the held and the keyed calls have
    // left no commands.
    EXPECT_EQ(undo->UndoCount(), before + 3);
    // A solid with no side stored is treated as if it were on side 1, so the next step is 2 and
    // not 1.
    t->data.S1 = 0;
    globals->m_optionKey = -1;
    ThinOptionCallback(0);
    EXPECT_EQ(t->data.S1, 2) << "0 counts as 1";
    globals->m_optionKey = 0;
}

TEST_F(SweepTools, AThinSolidRegeneratesFromItsWallCurvesAndFollowsThem) {
    LineClass* a = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    auto* thin = new SolidClass;
    // Built by hand the way the tool would leave it: D1 is the length of the extrusion, D2 the
    // wall thickness, D5 to D7 the vector, here 50 along y, and S1 the side.
    thin->m_flags.SetSubType(241);
    thin->data.D1 = 50;
    thin->data.D2 = 2;
    thin->data.D6 = 50;
    thin->data.S1 = 2;
    // The wall curve is reached through this link, so it has to exist before the first Regen.
    LINK_AddPCLink(a, thin, LINK_SOLID_THIN, 0, LINK_CLASS_NORMAL);
    thelist->Insert(thin);
    ASSERT_GT(thin->Regen(), 0);
    EXPECT_NEAR(VolumeOf(thin), 100 * 50 * 2, 1e-3);
    // A longer wall curve makes a longer wall.
    a->SetPts(1, Pt3D(300, 100, 0));
    // The line is brought up to date before the solid that depends on it. Its length goes from 100
    // to 200, and the volume from 10000 to 20000.
    a->Regen();
    ASSERT_GT(thin->Regen(), 0);
    EXPECT_NEAR(VolumeOf(thin), 200 * 50 * 2, 1e-3);
}

// ---- thin extrusion

TEST_F(SweepTools, ThinExtrusionWallsPickedCurvesAlongTwoClickedPoints) {
    LineClass* a = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    solids.gThinOffset = 2;
    const long before = undo->UndoCount();
    ClickAt(Pt3D(150, 100, 0));
    // The first click picked the line. This one and the next give the vector as their difference:
    // (300, 150) - (300, 100) = (0, 50, 0), so D1 is its length, 50.
    ClickAt(Pt3D(300, 100, 0));
    ClickAt(Pt3D(300, 150, 0));
    Run(&SolidThinUIO);
    ASSERT_EQ(OfSubtype(241).size(), 1u);
    SolidClass* thin = OfSubtype(241)[0];
    EXPECT_NE(thin->data.Body, nullptr);
    EXPECT_EQ(thin->data.S1, 2);
    EXPECT_DOUBLE_EQ(thin->data.D1, 50);
    EXPECT_EQ(thin->data.D2, 2);
    EXPECT_NEAR_PT(Pt3D(thin->data.D5, thin->data.D6, thin->data.D7), 0, 50, 0, 1e-9);
    EXPECT_EQ(Parents(thin, LINK_SOLID_THIN), std::vector<EntData*>{a});
    EXPECT_NEAR(VolumeOf(thin), 100 * 50 * 2, 1e-3);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(TopUndo(), "New Thin");
    EXPECT_EQ(gQBar->deSelect, 1) << "quick-bar deselection is back on after the tool";
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
    // The flag that lets the quick bar extrude a selection by itself must not stay set once the
    // tool has ended.
    EXPECT_EQ(solids.gAutoExtrudeOk, 0);
}

TEST_F(SweepTools, TheThinQuickBarScalesTheVectorToATypedLength) {
    LineClass* a = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    SolidClass* thin = nullptr;
    CreateThinSolid(&thin, Pt3D(0, 0, 2), 1, 2);
    ASSERT_NE(thin, nullptr);
    // The solid was created without a parent. It is linked to its curve here and then regenerated,
    // so that the edits below have a wall to rebuild.
    LINK_AddPCLink(a, thin, LINK_SOLID_THIN, 0, LINK_CLASS_NORMAL);
    thelist->Insert(thin);
    ASSERT_GT(thin->Regen(), 0);
    EXPECT_EQ(thin->data.D1, 2);
    QBAR_Hilite(thin);
    struct Case {
        const char* name;
        std::vector<double> fields;
        unsigned char changed;
        Pt3D stored;
        double length;
        long beeps;
    };
    // The values are the vector, its length and the thickness, and the edited index decides which
    // one wins. With field 3 edited, (0, 0, 2) is scaled by 5 / 2 to (0, 0, 5). With field 2
    // edited, the vector stands and its length 3 replaces the 5. The last two cases must leave
    // that (0, 0, 3) untouched.
    const Case cases[] = {
        {"a typed length keeps the direction", {0, 0, 2, 5, 1}, 3, {0, 0, 5}, 5, 0},
        {"a typed vector gives the length", {0, 0, 3, 5, 1}, 2, {0, 0, 3}, 3, 0},
        {"no vector only beeps", {0, 0, 0, 5, 1}, 2, {0, 0, 3}, 3, 1},
        {"no length only beeps", {0, 0, 3, 0, 1}, 3, {0, 0, 3}, 3, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const long beeps = SYS_BeepCount();
        QBAR_Hilite(thin);
        Type(&QBThinExtrusion, c.fields, c.changed);
        EXPECT_EQ(SYS_BeepCount(), beeps + c.beeps);
        EXPECT_NEAR_PT(Pt3D(thin->data.D5, thin->data.D6, thin->data.D7), c.stored.x, c.stored.y,
                       c.stored.z, 1e-9);
        EXPECT_NEAR(thin->data.D1, c.length, 1e-9);
    }
}

TEST_F(SweepTools, TheThinQuickBarExtrudesTheSelectionWhenNoSolidIsEdited) {
    LineClass* a = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    gSelect->SelectOne(a, 1, 1, 0);
    // Together with the selected line and an empty bar, this flag lets a typed value create a
    // solid where it would otherwise edit one.
    solids.gAutoExtrudeOk = 1;
    QBAR_Hilite(static_cast<EntData*>(nullptr));
    Type(&QBThinExtrusion, {0, 0, 1, 4, 2}, 3);
    solids.gAutoExtrudeOk = 0;
    ASSERT_EQ(OfSubtype(241).size(), 1u);
    SolidClass* thin = OfSubtype(241)[0];
    // The direction (0, 0, 1) is scaled to the typed length 4, and the last field, 2, becomes the
    // thickness.
    EXPECT_NEAR_PT(Pt3D(thin->data.D5, thin->data.D6, thin->data.D7), 0, 0, 4, 1e-9);
    EXPECT_EQ(thin->data.D2, 2);
    EXPECT_EQ(Parents(thin, LINK_SOLID_THIN), std::vector<EntData*>{a});
    EXPECT_EQ(NewOption, 66) << "the running tool takes the solid as its last";
    EXPECT_EQ(TopUndo(), "New Thin");
    // The handler was called directly and not through Run, so the option it set is cleared by
    // hand.
    NewOption = 0;
}

// ---- lathe

TEST_F(SweepTools, OnlyAFullTurnRefusesADraft) {
    struct Case {
        double angle, draft;
        short valid;
    };
    // Only 360 itself counts as a full turn here: -360 with the same draft of 5 passes, and 360
    // passes when the draft is 0.
    for (Case const& c : {Case{360, 0, 1}, Case{360, 5, 0}, Case{-360, 5, 1}, Case{90, 5, 1}}) {
        SCOPED_TRACE(c.angle);
        SCOPED_TRACE(c.draft);
        boxes_.clear();
        solids.gLathe = c.angle;
        solids.gLatheDraftAngle = c.draft;
        EXPECT_EQ(ValidLatheInputs(), c.valid);
        ASSERT_EQ(boxes_.size(), c.valid ? 0u : 1u);
        if (!c.valid) {
            EXPECT_EQ(boxes_[0].text, "Full turn");
            EXPECT_EQ(boxes_[0].title, "Lathe");
        }
    }
}

TEST_F(SweepTools, TheLatheTurnsAPickedProfileAboutAPickedLine) {
    struct Case {
        const char* name;
        double angle, draft;
        double d1;     // of the lathe made, 0 for none
        double volume; // 0: not checked
        size_t alerts;
    };
    // The circle's area times the way of its centre: the radius 20 gives pi x 400, and the centre
    // lies 100 from the axis, so it travels 2 x pi x 100. The product is about 789568.
    const double ring = 2 * std::numbers::pi * 100 * std::numbers::pi * 400;
    // The two tiny angles sit on either side of the limit: 0.00005 is replaced by 1 degree and
    // gives ring / 360, while 0.0001 is kept as it is and its sliver of a volume is not checked.
    const Case cases[] = {
        {"full turn", 360, 0, 360, ring, 0},
        {"quarter", 90, 0, 90, ring / 4, 0},
        {"a tiny angle becomes one degree", 0.00005, 0, 1, ring / 360, 0},
        {"0.0001 stays", 0.0001, 0, 0.0001, 0, 0},
        {"a full turn with a draft is refused", 360, 3, 0, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        undo->Clear();
        boxes_.clear();
        auto* circle = new CircleClass(Pt3D(200, 200, 0), 20);
        thelist->Insert(circle);
        circle->Regen();
        LineClass* axis = Line(Pt3D(100, 120, 0), Pt3D(100, 320, 0));
        solids.gLathe = c.angle;
        solids.gLatheDraftAngle = c.draft;
        // The point lies on the circle, at 200 + 20 in x. The next click is on the line x = 100
        // and picks the axis.
        ClickAt(Pt3D(220, 200, 0));
        ClickAt(Pt3D(100, 250, 0));
        Run(&SolidLatheUIO);
        EXPECT_EQ(boxes_.size(), c.alerts);
        std::vector<SolidClass*> made = OfSubtype(1);
        if (c.d1 == 0) {
            EXPECT_TRUE(made.empty());
            EXPECT_EQ(undo->UndoCount(), 0);
            // The profile surface is made before the lathe is refused, so it may still be in the
            // list. It has to be marked deleted there, and no undo command may remain.
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (el->Data()->m_flags.type == ENT_ASURF) {
                    EXPECT_NE(el->Data()->m_flags.deleted, 0) << "the profile is discarded";
                }
            // The checks below index made[0], which does not exist in a refused case.
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        SolidClass* s = made[0];
        EXPECT_NE(s->data.Body, nullptr);
        EXPECT_EQ(s->data.D1, c.d1);
        // The angle is corrected in the remembered value too: after the 0.00005 case it reads 1.
        EXPECT_EQ(solids.gLathe, c.d1);
        std::vector<EntData*> parents = Parents(s, LINK_SOLID_LATHE_AXIS);
        ASSERT_EQ(parents.size(), 2u);
        EXPECT_EQ(parents[0]->m_flags.type, ENT_ASURF) << "the profile first";
        EXPECT_EQ(parents[1], axis);
        if (c.volume > 0) {
            EXPECT_NEAR(VolumeOf(s), c.volume, c.volume * 1e-4);
        }
        EXPECT_EQ(undo->UndoCount(), 1);
        EXPECT_EQ(TopUndo(), "New Lathe");
        UNDO_UndoCmd(0);
        EXPECT_TRUE(OfSubtype(1).empty());
        // The undo marks the profile as deleted and does not free it, so the pointer taken before
        // can still be read.
        EXPECT_NE(parents[0]->m_flags.deleted, 0) << "the undo takes the profile too";
    }
}

TEST_F(SweepTools, TheLatheQuickBarRefusesAFullTurnWithADraft) {
    auto* circle = new CircleClass(Pt3D(200, 200, 0), 20);
    thelist->Insert(circle);
    circle->Regen();
    Line(Pt3D(100, 120, 0), Pt3D(100, 320, 0));
    solids.gLathe = 90;
    solids.gLatheDraftAngle = 0;
    ClickAt(Pt3D(220, 200, 0));
    ClickAt(Pt3D(100, 250, 0));
    Run(&SolidLatheUIO);
    ASSERT_EQ(OfSubtype(1).size(), 1u);
    SolidClass* s = OfSubtype(1)[0];
    QBAR_Hilite(s);
    const long before = undo->UndoCount();
    // The edited field is the draft, but the angle of 360 comes in the same call, and the pair is
    // judged together. The lathe therefore keeps its 90 degrees.
    Type(&solidu_QBLathe, {360, 2}, 1);
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(s->data.D1, 90) << "nothing changed";
    EXPECT_EQ(undo->UndoCount(), before);
    Type(&solidu_QBLathe, {180, 0}, 0);
    EXPECT_EQ(s->data.D1, 180);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(TopUndo(), "Change Lathe");
}

// ---- sweep

class Sweeps : public SweepTools {
protected:
    // A circle of radius 20 standing across the path's start, seen edge-on from the top, and
    // the path along y.
    void SetUp() override {
        SweepTools::SetUp();
        // The third argument is the circle's normal. It points along y like the path, so the
        // profile stands square to the direction of the sweep.
        auto* circle = new CircleClass(Pt3D(100, 100, 0), 20, Pt3D(0, 1, 0));
        thelist->Insert(circle);
        circle->Regen();
        path_ = Line(Pt3D(100, 100, 0), Pt3D(100, 300, 0));
        solids.gTwistAngle = solids.gPathDraftAngle = 0;
    }
    void PickProfileAndPath() {
        // Seen from the top the circle is a segment from x = 80 to 120. A click at 115 lies on it
        // and clear of the path, which starts at x = 100.
        ClickAt(Pt3D(115, 100, 0));
        ClickAt(Pt3D(100, 250, 0));
    }
    LineClass* path_ = nullptr;
};

TEST_F(Sweeps, AProfileSweptAlongAPickedPathIsOneUndoStep) {
    LastStyleSelect = 1;
    LastTermSelect = 1;
    PickProfileAndPath();
    Run(&SolidExtrudePathUIO);
    ASSERT_EQ(OfSubtype(3).size(), 1u);
    SolidClass* s = OfSubtype(3)[0];
    EXPECT_NE(s->data.Body, nullptr);
    EXPECT_EQ(s->data.S1, 1);
    EXPECT_EQ(s->data.S2, 1);
    std::vector<EntData*> parents = Parents(s, LINK_SOLID_SWEEP_PATH);
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0]->m_flags.type, ENT_ASURF);
    EXPECT_EQ(parents[1], path_);
    // The circle's area times the length of the path: pi x 400 x 200, about 251327.
    EXPECT_NEAR(VolumeOf(s), std::numbers::pi * 400 * 200, 1);
    EXPECT_EQ(TopUndo(), "New Sweep");
    // The fixture puts the circle and the path straight into the list, without commands, so the
    // sweep's is the first one.
    EXPECT_EQ(undo->UndoCount(), 1);
}

TEST_F(Sweeps, PlacementAtThePathStartWithTwoPathPointsFallsBackToTheWholePath) {
    // These two choices do not go together. The tool gives way on the second, and the remembered
    // selection is changed with it, so no path points are asked for and two clicks are enough.
    LastStyleSelect = 3;
    LastTermSelect = 3;
    PickProfileAndPath();
    Run(&SolidExtrudePathUIO);
    EXPECT_EQ(LastTermSelect, 1);
    ASSERT_EQ(OfSubtype(3).size(), 1u);
    // The stored code is not the menu entry: entry 3 is stored as 2, entry 2 as 0 and entry 1 as
    // 1.
    EXPECT_EQ(OfSubtype(3)[0]->data.S1, 2);
    EXPECT_EQ(OfSubtype(3)[0]->data.S2, 1);
}

TEST_F(Sweeps, TwoPathPointsStoreTheirPathParametersOrZeroOffThePath) {
    struct Case {
        const char* name;
        Pt3D first, second;
        bool onPath;
    };
    const Case cases[] = {
        {"on the path", {100, 150, 0}, {100, 250, 0}, true},
        {"off the path", {160, 150, 0}, {160, 250, 0}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (SolidClass* s : OfSubtype(3))
            s->m_flags.SetDeleted(1);
        LastStyleSelect = 1;
        // Set on every pass, because the tool may overwrite the selection, as the test above
        // shows.
        LastTermSelect = 3;
        PickProfileAndPath();
        ClickAt(c.first);
        ClickAt(c.second);
        Run(&SolidExtrudePathUIO);
        std::vector<SolidClass*> made = OfSubtype(3);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* s = made[0];
        EXPECT_EQ(s->data.S2, 3);
        ASSERT_EQ(s->NumDefPts, 2);
        EXPECT_NEAR_PT(s->m_pts[0], c.first.x, c.first.y, 0, 1e-9);
        if (c.onPath) {
            Pt3D foot;
            double t1 = 0, t2 = 0;
            // The expected parameters come from projecting the clicked points on the path itself,
            // so the test does not assume how a line is parametrised.
            path_->ProjectPoint(0, c.first, &foot, nullptr, &t1);
            path_->ProjectPoint(0, c.second, &foot, nullptr, &t2);
            EXPECT_DOUBLE_EQ(s->data.D6, t1);
            EXPECT_DOUBLE_EQ(s->data.D7, t2);
            // Two equal parameters would describe an empty stretch of the path, so the points must
            // also be told apart.
            EXPECT_NE(s->data.D6, s->data.D7);
        } else {
            // Points off the path are still stored as the solid's two points; only their
            // parameters fall back to 0.
            EXPECT_EQ(s->data.D6, 0);
            EXPECT_EQ(s->data.D7, 0);
        }
    }
}

TEST_F(Sweeps, AClickedOriginBecomesAHiddenMarkerTakenBackWithTheSweep) {
    LastStyleSelect = 2;
    LastTermSelect = 1;
    // With this placement the clicks run profile, origin, path; the second one gives the point and
    // picks nothing.
    ClickAt(Pt3D(115, 100, 0));
    ClickAt(Pt3D(100, 100, 0));
    ClickAt(Pt3D(100, 250, 0));
    Run(&SolidExtrudePathUIO);
    ASSERT_EQ(OfSubtype(3).size(), 1u);
    SolidClass* s = OfSubtype(3)[0];
    EXPECT_EQ(s->data.S1, 0) << "placement entry 2 is code 0";
    EXPECT_NE(s->data.Body, nullptr);
    std::vector<EntData*> markers = Parents(s, LINK_ORIGIN_MARKER);
    ASSERT_EQ(markers.size(), 1u);
    EntData* marker = markers[0];
    EXPECT_EQ(marker->m_flags.type, ENT_POINT);
    EXPECT_NEAR_PT(marker->GetPts(0), 100, 100, 0, 1e-9);
    // The marker is created along with the sweep and shares its command, so the undo below has no
    // second step to take.
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(OfSubtype(3).empty());
    EXPECT_NE(marker->m_flags.deleted, 0) << "one undo takes the marker too";
}

TEST_F(Sweeps, TheSweepQuickBarKeepsTheTwistsMagnitudeAndTakesBackWhatCannotBeMade) {
    LastStyleSelect = 1;
    LastTermSelect = 1;
    PickProfileAndPath();
    Run(&SolidExtrudePathUIO);
    ASSERT_EQ(OfSubtype(3).size(), 1u);
    SolidClass* s = OfSubtype(3)[0];
    QBAR_Hilite(s);
    const long before = undo->UndoCount();
    // A twist is swept: its magnitude is kept, in one command.
    Type(&solidu_QBSweep, {-30, 0}, 0);
    EXPECT_EQ(solids.gTwistAngle, 30) << "the magnitude";
    EXPECT_EQ(s->data.D1, 30);
    EXPECT_NE(s->data.Body, nullptr);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(TopUndo(), "Change Sweep");
    EXPECT_TRUE(boxes_.empty());
    // A draft that closes the circle of radius 20 up before the path's end (200 x tan(10
    // degrees) is 35) cannot be made: the edit is refused and taken back.
    QBAR_Hilite(s);
    Type(&solidu_QBSweep, {30, 10}, 0);
    // The draft of 10 has been taken back out of the solid, which keeps its earlier body, and the
    // undo list has not grown.
    EXPECT_EQ(s->data.D2, 0);
    EXPECT_NE(s->data.Body, nullptr);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(boxes_.size(), 1u);
    // A draft leans the sides along the path, with the twist or alone: the circle narrows by
    // 200 x tan(2 degrees) over the path's 200 either way.
    const double end = 20 - 200 * std::tan(2 * std::numbers::pi / 180);
    // The volume of a cone frustum, pi x h / 3 x (R x R + R x r + r x r). The end radius is about
    // 13.0, which gives some 173800 against 251300 without a draft, so a tolerance of 100 tells
    // them apart.
    const double frustum = std::numbers::pi * 200 / 3 * (400 + 20 * end + end * end);
    struct Case {
        const char* name;
        double twist;
    };
    // Counts along with the undo list: the twist edit added one command, the refused draft none,
    // and each pass below adds one more.
    long commands = before + 1;
    for (const Case& c : {Case{"with the twist", 30}, Case{"alone", 0}}) {
        SCOPED_TRACE(c.name);
        // The refused draft has left its alert here; without this the check for no alerts would
        // fail on the first pass.
        boxes_.clear();
        QBAR_Hilite(s);
        Type(&solidu_QBSweep, {c.twist, 2}, 0);
        EXPECT_EQ(s->data.D1, c.twist);
        EXPECT_EQ(s->data.D2, 2);
        EXPECT_EQ(undo->UndoCount(), ++commands);
        EXPECT_TRUE(boxes_.empty());
        EXPECT_NEAR(VolumeOf(s), frustum, 100);
    }
}

} // namespace
