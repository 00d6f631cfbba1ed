// The hole and shell tools in the running application: a block made with the block tool is
// drilled at Shift-clicked positions and hollowed with its top face open, each feature one undo
// command, changed through the quick bar, and kept through saving and reopening.
#include "app/tests/solidtools_app.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/pickobjdlg.h"
#include "model/annotations/poly.h"
#include "model/curves/circle.h"
#include "model/entities/linkmgr.h"
#include "model/solids/shellsolid.h"
#include "model/solids/solidu_data.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidextrudeuio.h"
#include "tools/solids/solidholeuio.h"
#include "tools/solids/solidshelluio.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends. Some spline geometry of the bodies these tools make and take back is
// not freed yet; it is left out of the leak report here.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its unmangled name when it reports, which is why it has C
    // linkage and stands outside the unnamed namespaces. Each line of the string is matched as a
    // pattern against the frames of a leak's allocation stack, so one matching frame leaves out
    // the whole leak.
    return "leak:libfontconfig.so\nleak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\n"
           "leak:Geom2d_BSplineCurve\nleak:Geom_Geometry::Transformed\n"
           "leak:NCollection_Array2\nleak:Standard_MMgrRaw::Allocate\n";
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixture for a block 2 wide, 3 deep and 4 high, whose volume of 24 is the starting figure of most
// expected volumes below. Tests act in steps that may run after the code round them has moved on,
// so values passed between steps live in the test body or in the fixture and are read inside the
// steps.
class HoleShellApp : public SolidToolsApp {
protected:
    // A click through a solid meets several faces: the user takes the nearest one in the pick
    // dialog.
    void SetUp() override {
        SolidToolsApp::SetUp();
        kvoPickObjDlgResponderSlot() = [](kvoPickObjDlgC& dlg) -> short {
            dlg.Choose(0);
            return 1;
        };
    }
    void TearDown() override {
        // The slot outlives the fixture object, so it is emptied here; otherwise a pick dialog
        // opened by a later test would still be answered by this responder.
        kvoPickObjDlgResponderSlot() = nullptr;
        SolidToolsApp::TearDown();
    }
    // The block from the block tool, the tool ended, seen from above; *corner gets its low
    // corner.
    void BlockFromTheTool(Pt3D* corner) {
        // The qualified name is needed because this overload hides the base class's method of the
        // same name.
        SolidToolsApp::BlockFromTheTool();
        Escape();
        // The pointer is captured by value because the parameter is gone once this method returns,
        // while the step may run later. A failed ASSERT leaves only this lambda, so the corner
        // then keeps its old value.
        Step([corner] {
            std::vector<SolidClass*> blocks = Live(120);
            ASSERT_EQ(blocks.size(), 1u);
            ASSERT_EQ(blocks[0]->data.D3, 4.0);
            double sizes[3] = {};
            Pt3D centre;
            // The data gives the centre, so half of each size is taken off: with sizes 2, 3 and 4
            // the corner is the centre less (1, 1.5, 2). The centre of the top face is then corner
            // + (1, 1.5, 4), the place most clicks below use.
            SOLIDU_GetBlockData(blocks[0], sizes, &centre);
            *corner = centre - Pt3D(sizes[0] / 2, sizes[1] / 2, sizes[2] / 2);
        });
    }
    // The live point entities linked to the feature as its positions.
    static std::vector<EntData*> PositionPoints(SolidClass* feature) {
        // Links lead from the point to the feature, so the points are found by walking the whole
        // entity list and asking each live one for its hole centre children.
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
            EntData* d = e->Data();
            if (!d || d->m_flags.deleted || d->m_flags.type != ENT_POINT) continue;
            kvoList children;
            LINK_GetLinks(children, d, LINK_DIR_CHILD, LINK_HOLE_CENTER);
            // A point is added once for each link to the feature, so a doubled link shows up as a
            // count that is too high.
            for (long i = 0; i < children.Qty(); ++i)
                if (children.Data(i) == feature) out.push_back(d);
        }
        return out;
    }
    // Counts points whether or not they are linked to anything. That finds points left behind
    // after their hole is gone, which PositionPoints cannot do because it needs the feature to
    // look for.
    static long LivePoints() {
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_POINT)
                ++n;
        return n;
    }
    static double BodyVolume(SolidClass* s) {
        // A solid read back from a file may not have its body yet, so it is regenerated before the
        // volume is measured.
        if (!s->data.Body) s->Regen();
        return Volume(s);
    }

    // Low corner of the block, filled in by a step of BlockFromTheTool. Read it inside later
    // steps, since outside them it may not be set yet.
    Pt3D corner;
};

// The expected volume simply subtracts three separate cylinders, which holds because the positions
// lie about 1.1 apart and the radius is 0.25, so no two holes touch.
TEST_F(HoleShellApp, ShiftHeldThroughThreeClicksDrillsOneHoleWithThreePositionsInOneUndoStep) {
    const std::string file = root + "docs/holes.vq3";
    BlockFromTheTool(&corner);
    // The tool takes its kind, type, direction and sizes from the shared options, so they are set
    // before it is started; values from earlier use would change the expected volumes.
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.25;
        solids.gDepth = 0.5;
    });
    Choose(features_popup, 2, 2);
    long before = 0;
    Step([&] {
        EXPECT_EQ(globals->m_menuId, 130);
        before = undo->UndoCount();
        // The first click, without Shift, picks the face and makes no position. The three Shift
        // clicks after it are the positions, which is why four clicks give three definition
        // points.
        const Pt3D top = corner + Pt3D(0, 0, 4);
        PostClickAt(top + Pt3D(1, 1.5, 0));
        for (Pt3D at : {Pt3D(0.5, 0.5, 0), Pt3D(1, 1.5, 0), Pt3D(1.5, 2.5, 0)})
            PostClickAt(top + at, kModShift);
        // A mouse move that carries no modifier lets the tool see that Shift has been released.
        script.PostMove(10, 400, 0);
    });
    // Shift is up; the tool waits for a last position until Escape ends it.
    Escape();
    Step([&] {
        std::vector<SolidClass*> holes = Live(212);
        ASSERT_EQ(holes.size(), 1u) << "one feature";
        SolidClass* hole = holes[0];
        EXPECT_EQ(hole->NumDefPts, 3);
        EXPECT_EQ(PositionPoints(hole).size(), 3u);
        // One more command than before the clicks, although positions were added one at a time:
        // the later ones must join the first one's undo step. The volume is 24 - 3 * pi * 0.0625 *
        // 0.5, about 23.705.
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1165));
        SolidClass* block = Live(120)[0];
        EXPECT_EQ(block->m_flags.membership, 1) << "the block is hidden";
        EXPECT_NEAR(Volume(hole), 24 - 3 * kPi * 0.25 * 0.25 * 0.5, 1e-6);
        EXPECT_EQ(hole->data.D1, 0.25);
        EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr) << "the Shift hook is gone";
    });
    Undo();
    // The points are counted over the whole list here, since with the hole gone there is no
    // feature left to look them up by.
    Step([] {
        EXPECT_TRUE(Live(212).empty());
        EXPECT_EQ(LivePoints(), 0) << "the points went with the hole";
        ASSERT_EQ(Live(120).size(), 1u);
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 0) << "the block is shown again";
    });
    // Ctrl+Y drills it again, its points with it.
    Redo();
    Step([] {
        std::vector<SolidClass*> holes = Live(212);
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(PositionPoints(holes[0]).size(), 3u);
        EXPECT_EQ(LivePoints(), 3);
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 1);
        EXPECT_NEAR(Volume(holes[0]), 24 - 3 * kPi * 0.25 * 0.25 * 0.5, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Follows one hole through a refused move, an accepted move, a new diameter and two rounds of
// saving. The undo count is compared with the same starting value throughout, so a refused entry
// must add nothing and each accepted one exactly one command.
TEST_F(HoleShellApp, AHoleMovedOffItsFaceIsRefusedAndSurvivesSavingAndReopening) {
    const std::string file = root + "docs/hole.vq3";
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.5;
        solids.gDepth = 1;
    });
    Choose(features_popup, 2, 2);
    Step([&] {
        // The same place is clicked twice: the first click picks the face, the second gives the
        // position on it.
        const Pt3D top = corner + Pt3D(1, 1.5, 4);
        PostClickAt(top);
        PostClickAt(top);
    });
    long before = 0;
    Pt3D at;
    Step([&] {
        std::vector<SolidClass*> holes = Live(212);
        ASSERT_EQ(holes.size(), 1u);
        before = undo->UndoCount();
        at = holes[0]->m_pts[0];
        EXPECT_NEAR(at.z, corner.z + 4, 1e-6);
        EXPECT_EQ(QBAR_ModifyEnt(1), holes[0]) << "the quick bar shows the hole";
        // The bar shows a diameter while the options and the solid's D1 hold a radius, so 0.5
        // appears as 1.0 in slot 4.
        EXPECT_NEAR(gQBar->values[4], 1.0, 1e-12) << "its diameter";
    });
    // An X far off the top face: the closest point lies on a side face.
    TypeFieldsAt({{0, "100"}});
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(1216));
        EXPECT_EQ(boxes[0].title, SS_Text(1217));
        SolidClass* hole = Live(212)[0];
        EXPECT_EQ(undo->UndoCount(), before) << "no change";
        EXPECT_NEAR((hole->m_pts[0] - at).length(), 0, 1e-9);
        // A place over the face, typed 0.5 above it: the hole and its point move onto the face.
        char fields[10][255] = {};
        // Slots 0 to 2 are the position; 17 significant digits bring a double back unchanged, so
        // the typed text adds no rounding of its own. Moving by 0.3 puts the centre 1.3 from the
        // low side, and with a radius of 0.5 the rim stays inside the width of 2.
        std::snprintf(fields[0], 255, "%.17g", at.x + 0.3);
        std::snprintf(fields[1], 255, "%.17g", at.y);
        std::snprintf(fields[2], 255, "%.17g", at.z + 0.5);
        // The other slots are filled with the values already shown, so that only the position
        // changes.
        for (int i = 3; i < 6; ++i)
            std::snprintf(fields[i], 255, "%.17g", gQBar->values[i]);
        // The last argument 0 commits the entry as Return does; 1 would be a live update, which
        // leaves the solid as it is.
        soliduio_QBSimpleHole(fields, nullptr, 0, 0);
        EXPECT_NEAR((hole->m_pts[0] - (at + Pt3D(0.3, 0, 0))).length(), 0, 1e-6);
        ASSERT_EQ(PositionPoints(hole).size(), 1u);
        // The position is kept twice, in the feature and in the linked point entity. Both have to
        // move, or the two would disagree about where the hole is.
        EXPECT_NEAR((PositionPoints(hole)[0]->m_pts[0] - hole->m_pts[0]).length(), 0, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1179));
        at = hole->m_pts[0];
    });
    // A new diameter and Return: one undo step that changes the hole.
    TypeFields(4, {"0.5"});
    // The typed diameter 0.5 is halved to a radius of 0.25. With the depth still 1 the volume is
    // 24 - pi * 0.0625, about 23.804. The count stands at two: the move and this change, with
    // nothing for the refused X.
    Step([&] {
        SolidClass* hole = Live(212)[0];
        EXPECT_EQ(hole->data.D1, 0.25);
        EXPECT_EQ(undo->UndoCount(), before + 2);
        EXPECT_EQ(TopUndo(), SS_Text(1179));
        EXPECT_NEAR(Volume(hole), 24 - kPi * 0.25 * 0.25, 1e-6);
    });
    Escape();
    Step([&] {
        // The volume is taken before the first save, as the figure both reopened documents are
        // measured against.
        const double volume = Volume(Live(212)[0]);
        for (char mode : {char(2), char(1)}) {
            // The mode is traced as an int, because as a char it would print as a control
            // character.
            SCOPED_TRACE(int(mode));
            // A fatal failure inside the helper returns only from the helper; this wrapper also
            // stops the step, so the checks below do not run on a document that was not reopened.
            // The holes are looked up again afterwards, as earlier pointers belong to the document
            // before reopening.
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(file, mode));
            std::vector<SolidClass*> holes = Live(212);
            ASSERT_EQ(holes.size(), 1u);
            EXPECT_EQ(holes[0]->data.D1, 0.25);
            EXPECT_EQ(PositionPoints(holes[0]).size(), 1u);
            EXPECT_NEAR(BodyVolume(holes[0]), volume, 1e-6);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Through type 3 makes the tool ask for a face where the hole ends, so a third click follows the
// face and the position. Refusing that face has to take back everything begun by the first two
// clicks, the position point included.
TEST_F(HoleShellApp, ATerminationFaceOfAnotherSolidIsRefusedAndNothingIsDrilled) {
    BlockFromTheTool(&corner);
    SolidClass* other = nullptr;
    Step([&] {
        // The second block starts 4 from the low corner and the first is 2 wide, so a gap of 2
        // separates them. The later click at (5, 1, 2) lands in the middle of this block's top
        // face.
        other = new BlockClass(corner + Pt3D(4, 0, 0), 2, 2, 2);
        thelist->Insert(other);
        other->Regen();
        other->DrawAllWindows(kDrawNormal);
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 3;
        solids.gHoleDirType = 0;
    });
    Choose(features_popup, 2, 2);
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        const Pt3D top = corner + Pt3D(1, 1.5, 4);
        PostClickAt(top);
        PostClickAt(top);
        PostClickAt(corner + Pt3D(5, 1, 2));
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(1214));
        EXPECT_EQ(boxes[0].title, SS_Text(1215));
        EXPECT_TRUE(Live(212).empty()) << "nothing drilled";
        EXPECT_EQ(LivePoints(), 0);
        EXPECT_EQ(undo->UndoCount(), before);
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The three kinds are separate solid types: 212 for simple, 213 for counterbored and 214 for
// countersunk holes. Both holes are made in one run of the tool, each on the solid left by the one
// before.
TEST_F(HoleShellApp, TheKindButtonsDrillEachKindAndTheQuickBarChangesTheHoleMadeLast) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.25;
        solids.gDepth = 1;
        solids.gCBRadius = 0.4;
        solids.gCBDepth = 0.2;
        solids.gCSRadius = 0.4;
        solids.gCSAngle = 45;
    });
    Choose(features_popup, 2, 2);
    ClickPromptField(1);
    Step([&] {
        EXPECT_EQ(solids.LastHoleSelect, 1);
        EXPECT_EQ(gQBar->fieldCount, 5) << "the counterbore's fields";
        PostClickAt(corner + Pt3D(1, 1, 4));
        PostClickAt(corner + Pt3D(1, 1, 4));
    });
    Step([&] {
        ASSERT_EQ(Live(213).size(), 1u);
        SolidClass* bore = Live(213)[0];
        EXPECT_EQ(bore->data.D4, 0.4);
        EXPECT_EQ(bore->data.D5, 0.2);
        // The depth of 1 includes the bore: the upper 0.2 has radius 0.4 and the remaining 0.8 has
        // radius 0.25. That removes pi * (0.05 + 0.032), about 0.258.
        EXPECT_NEAR(Volume(bore), 24 - kPi * (0.0625 * 0.8 + 0.16 * 0.2), 1e-6);
    });
    // A negative bore diameter is taken as its size, halved into the radius.
    TypeFieldsAt({{4, "-1"}});
    // The typed -1 becomes a diameter of 1 and so a radius of 0.5. The bore then takes 0.25 * 0.2
    // in place of 0.16 * 0.2, while the narrow part below it stays the same.
    Step([&] {
        SolidClass* bore = Live(213)[0];
        EXPECT_EQ(bore->data.D4, 0.5);
        EXPECT_EQ(TopUndo(), SS_Text(1181));
        EXPECT_NEAR(Volume(bore), 24 - kPi * (0.0625 * 0.8 + 0.25 * 0.2), 1e-6);
    });
    ClickPromptField(2);
    Step([&] {
        EXPECT_EQ(solids.LastHoleSelect, 2);
        // This place is 1.2 from the first hole. Even with both wide ends at radius 0.5 the two
        // holes do not meet, and the rim stays within the depth of 3.
        PostClickAt(corner + Pt3D(1, 2.2, 4));
        PostClickAt(corner + Pt3D(1, 2.2, 4));
    });
    Step([&] {
        ASSERT_EQ(Live(214).size(), 1u);
        SolidClass* sink = Live(214)[0];
        EXPECT_EQ(sink->data.D4, 0.4);
        EXPECT_EQ(sink->data.D5, 45);
        EXPECT_EQ(Live(213)[0]->m_flags.membership, 1) << "the counterbored step is hidden";
    });
    // Slot 3 holds the countersink's diameter, while the counterbore's bore diameter was in slot
    // 4: the slots depend on the kind of hole shown.
    TypeFieldsAt({{3, "1"}});
    Step([&] {
        EXPECT_EQ(Live(214)[0]->data.D4, 0.5);
        EXPECT_EQ(TopUndo(), SS_Text(1180));
        EXPECT_EQ(Live(213)[0]->data.D4, 0.5) << "the earlier hole is left alone";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The tool is started first and the lists are changed while it runs, so this checks that it reads
// the options for each hole and not just once at the start.
TEST_F(HoleShellApp, TheThroughTypeAndDirectionListsApplyToTheNextHoleWithoutLeavingTheTool) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.25;
        solids.gDepth = 0.5;
    });
    Choose(features_popup, 2, 2);
    ChoosePromptItem(3, 2); // through all
    ChoosePromptItem(4, 4); // along Z
    Step([&] {
        // List items are counted from 1 and the stored types from 0, so item 2 is stored as 1 and
        // item 4 as 3.
        EXPECT_EQ(solids.gHoleThruType, 1);
        EXPECT_EQ(solids.gHoleDirType, 3);
        EXPECT_EQ(globals->m_menuId, 130) << "the tool still runs";
        PostClickAt(corner + Pt3D(1, 1.5, 4));
        PostClickAt(corner + Pt3D(1, 1.5, 4));
    });
    Step([] {
        ASSERT_EQ(Live(212).size(), 1u);
        SolidClass* hole = Live(212)[0];
        EXPECT_EQ(hole->data.S4, 1);
        EXPECT_EQ(hole->data.S1, 3);
        EXPECT_NEAR((hole->data.YAxis - Pt3D(0, 0, 1)).length(), 0, 1e-12);
        // The hole runs the full height of 4 and removes about 0.785. Had the depth option of 0.5
        // still counted, only about 0.098 would be gone.
        EXPECT_NEAR(Volume(hole), 24 - kPi * 0.0625 * 4, 1e-6) << "drilled through";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Two positions are needed here, and both lie away from the middle of the face, so that a
// direction worked out correctly for just one of them would show in the total volume.
TEST_F(HoleShellApp, EveryPositionOfAHoleAlongAnAxisIsDrilledAlongThatAxis) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 1;
        solids.gHoleDirType = 3;
        solids.gHoleRadius = 0.25;
        solids.gDepth = 0.5;
    });
    Choose(features_popup, 2, 2);
    Step([&] {
        const Pt3D top = corner + Pt3D(0, 0, 4);
        PostClickAt(top + Pt3D(1, 1.5, 0));
        PostClickAt(top + Pt3D(0.5, 0.75, 0), kModShift);
        PostClickAt(top + Pt3D(1.5, 2.25, 0), kModShift);
        script.PostMove(10, 400, 0);
    });
    Escape();
    Step([] {
        ASSERT_EQ(Live(212).size(), 1u);
        SolidClass* hole = Live(212)[0];
        EXPECT_EQ(hole->NumDefPts, 2);
        // Two holes straight through the 4 high block; a tilted one would be longer.
        EXPECT_NEAR(Volume(hole), 24 - 2 * kPi * 0.0625 * 4, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The kind is stored outside 0 to 2. Starting the tool has to replace it with 2 in the options
// themselves, so the beep comes once and not again for each click.
TEST_F(HoleShellApp, AStoredKindOutsideTheThreeDrillsCountersunkHolesAfterOneBeep) {
    BlockFromTheTool(&corner);
    long beeps = 0;
    Step([&] {
        solids.LastHoleSelect = 7;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        // The count is read before the tool is started, because the beep belongs to the start and
        // not to the clicks.
        beeps = SYS_BeepCount();
    });
    Choose(features_popup, 2, 2);
    Step([&] {
        EXPECT_EQ(SYS_BeepCount(), beeps + 1);
        EXPECT_EQ(solids.LastHoleSelect, 2);
        PostClickAt(corner + Pt3D(1, 1.5, 4));
        PostClickAt(corner + Pt3D(1, 1.5, 4));
    });
    Step([] {
        // Only the number of holes is checked: this test does not set the countersink's sizes, so
        // it can expect no particular volume.
        EXPECT_EQ(Live(214).size(), 1u) << "the tool went on reading the clicks";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// No hole exists afterwards to look up links by, so the check counts every live point in the
// document. The undo count must not move either, and the block must be shown as before.
TEST_F(HoleShellApp, AHoleThatCannotBeMadeTakesItsPositionPointWithIt) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.25;
        solids.gDepth = 0; // a hole of no depth has no body
    });
    Choose(features_popup, 2, 2);
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        PostClickAt(corner + Pt3D(1, 1.5, 4));
        PostClickAt(corner + Pt3D(1, 1.5, 4));
    });
    Step([&] {
        EXPECT_TRUE(Live(212).empty());
        EXPECT_EQ(LivePoints(), 0) << "no position point is left behind";
        EXPECT_EQ(undo->UndoCount(), before);
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Direction type 4 takes two more points for each position. Escape arrives between the second
// position and its direction, so that position has to be dropped while the finished first one
// stays as a complete undo step.
TEST_F(HoleShellApp, ADirectionInputEndedByEscapeKeepsTheHoleAlreadyMadeInOneUndoStep) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 4;
        solids.gHoleRadius = 0.25;
        solids.gDepth = 0.5;
    });
    Choose(features_popup, 2, 2);
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        const Pt3D top = corner + Pt3D(0, 0, 4);
        PostClickAt(top + Pt3D(1, 1.5, 0));
        // The first position and its direction's two points, then a second position.
        PostClickAt(top + Pt3D(0.5, 0.5, 0), kModShift);
        // These two points differ by (0, 1, 0), which gives the first position its direction along
        // Y.
        PostClickAt(top + Pt3D(0.4, 1.2, 0), kModShift);
        PostClickAt(top + Pt3D(0.4, 2.2, 0), kModShift);
        PostClickAt(top + Pt3D(1.5, 2.5, 0), kModShift);
    });
    // Escape instead of the second position's direction.
    Escape();
    Step([&] {
        std::vector<SolidClass*> holes = Live(212);
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(holes[0]->NumDefPts, 1);
        EXPECT_NEAR(holes[0]->data.YAxis.y, 1, 1e-9) << "the first direction";
        EXPECT_EQ(PositionPoints(holes[0]).size(), 1u);
        EXPECT_EQ(LivePoints(), 1) << "the second position made no point";
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1165));
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HoleShellApp, ABossStandsOnTheTopFaceAndTheQuickBarChangesItsHeight) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.5;
        solids.gHeight = 0.5;
        // With no fillet and no draft the boss is a plain cylinder, so its volume is pi * r * r *
        // h exactly as the checks below assume.
        solids.gBossFilletRadius = 0;
        solids.gHoleDraftAngle = 0;
    });
    Choose(features_popup, 2, 3);
    Step([&] {
        PostClickAt(corner + Pt3D(1, 1.5, 4));
        PostClickAt(corner + Pt3D(1, 1.5, 4));
    });
    Step([&] {
        ASSERT_EQ(Live(215).size(), 1u);
        SolidClass* boss = Live(215)[0];
        // The boss adds material: pi * 0.25 * 0.5 is about 0.393 on top of 24. Typing a height of
        // 1 in slot 0 doubles that to about 0.785.
        EXPECT_NEAR(Volume(boss), 24 + kPi * 0.25 * 0.5, 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(1166));
        EXPECT_EQ(PositionPoints(boss).size(), 1u);
    });
    TypeFieldsAt({{0, "1"}});
    Step([&] {
        SolidClass* boss = Live(215)[0];
        EXPECT_EQ(boss->data.D2, 1.0);
        EXPECT_NEAR(Volume(boss), 24 + kPi * 0.25, 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(1182));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HoleShellApp, ASelectedHoleShowsItsFieldsWithTheDiameterFocused) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.3;
        solids.gDepth = 0.5;
    });
    Choose(features_popup, 2, 2);
    Step([&] {
        PostClickAt(corner + Pt3D(1, 1.5, 4));
        PostClickAt(corner + Pt3D(1, 1.5, 4));
    });
    Escape();
    Step([] {
        ASSERT_EQ(Live(212).size(), 1u);
        SolidClass* hole = Live(212)[0];
        // The bar is activated without an entity first and then filled for the hole, in the way a
        // selection would show it.
        QBAR_Activate(nullptr, 1);
        SOLIDUIO_Quickbar(hole);
        EXPECT_EQ(gQBarEnt.get(), hole);
        EXPECT_EQ(gQBar->fieldCount, 6);
        EXPECT_EQ(gQBar->curField, 4);
        EXPECT_NEAR(gQBar->values[4], 0.6, 1e-12) << "the diameter";
        // A live update is only the next hole's default; Return changes the hole.
        char fields[10][255] = {"0", "0", "0", "0.5", "1", "0"};
        soliduio_QBSimpleHole(fields, nullptr, 4, 1);
        // The live call with "1" in slot 4 moves the default radius to 0.5 and leaves the hole at
        // 0.3. The same fields committed then bring the hole to 0.5 as well.
        EXPECT_EQ(hole->data.D1, 0.3);
        EXPECT_EQ(solids.gHoleRadius, 0.5);
        soliduio_QBSimpleHole(fields, nullptr, 4, 0);
        EXPECT_EQ(hole->data.D1, 0.5);
        EXPECT_EQ(TopUndo(), SS_Text(1179));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The tool stays active through undo, redo and the change of the core option, so the second shell
// is made in the same run as the first. The undo count is read again before it, since the steps in
// between changed the stack.
TEST_F(HoleShellApp, AShellOfTheTopFaceKeepsItsCoreInOneUndoStepAndTakesTypedThicknesses) {
    const std::string file = root + "docs/shell.vq3";
    BlockFromTheTool(&corner);
    Step([] {
        solids.gKeepCore = 0;
        solids.gShell = 0.25;
    });
    Choose(features_popup, 2, 4);
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        const Pt3D top = corner + Pt3D(1, 1.5, 4);
        // The first click picks the solid and the second the face to leave open; both can hit the
        // same place.
        PostClickAt(top);
        PostClickAt(top);
    });
    Step([&] {
        std::vector<SolidClass*> shells = Live(230);
        ASSERT_EQ(shells.size(), 1u);
        // The open top needs no wall, so the cavity is 1.5 by 2.5 by 3.75: walls on both sides in
        // X and Y, but only a floor in Z. That is 14.0625, and 24 less that leaves 9.9375.
        EXPECT_NEAR(Volume(shells[0]), 9.9375, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1168));
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 1);
        EXPECT_TRUE(Live(246).empty()) << "no core asked for";
    });
    Undo();
    Step([] {
        EXPECT_TRUE(Live(230).empty());
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 0);
        EXPECT_NE(RedoItem().find(SS_Text(1168)), std::string::npos) << "Redo offers the shell";
    });
    // Ctrl+Y gives the shell back; Ctrl+Z takes it again.
    Redo();
    Step([] {
        std::vector<SolidClass*> shells = Live(230);
        ASSERT_EQ(shells.size(), 1u);
        EXPECT_NEAR(Volume(shells[0]), 9.9375, 1e-6);
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 1);
        EXPECT_EQ(TopUndo(), SS_Text(1168));
    });
    Undo();
    Step([] { EXPECT_TRUE(Live(230).empty()); });
    // Keep core on, through the prompt bar's toggle; the same picks.
    ClickPromptField(0);
    Step([&] {
        EXPECT_EQ(solids.gKeepCore, 1);
        before = undo->UndoCount();
        const Pt3D top = corner + Pt3D(1, 1.5, 4);
        PostClickAt(top);
        PostClickAt(top);
    });
    Step([&] {
        ASSERT_EQ(Live(230).size(), 1u);
        ASSERT_EQ(Live(246).size(), 1u);
        // The core is the material taken out of the block, so its volume equals the cavity's
        // 14.0625.
        EXPECT_NEAR(Volume(Live(246)[0]), 14.0625, 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1) << "one command for both";
    });
    // -0.1 makes walls of 0.1; 0 changes nothing.
    TypeFields(0, {"-0.1"});
    Step([&] {
        SolidClass* shell = Live(230)[0];
        EXPECT_EQ(shell->data.D1, 0.1);
        // The sign is dropped and 0.1 used for the walls. The cavity is 2 - 0.2 by 3 - 0.2 by 4 -
        // 0.1, or 19.656, which leaves 4.344.
        EXPECT_NEAR(Volume(shell), 24 - 1.8 * 2.8 * 3.9, 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(1183));
    });
    TypeFields(0, {"0"});
    Step([&] {
        // A zero must neither reach the solid nor stay behind as the default thickness for the
        // next shell.
        EXPECT_EQ(Live(230)[0]->data.D1, 0.1);
        EXPECT_EQ(solids.gShell, 0.1);
    });
    Escape();
    Step([&] {
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(int(mode));
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(file, mode));
            std::vector<SolidClass*> shells = Live(230);
            ASSERT_EQ(shells.size(), 1u);
            EXPECT_EQ(shells[0]->data.D1, 0.1);
            ASSERT_NE(shells[0]->data.MiscList, nullptr);
            // This volume also shows that the open face was kept in the file: closed on top, the
            // cavity would be only 3.8 high and the shell would measure 4.848.
            EXPECT_NEAR(BodyVolume(shells[0]), 24 - 1.8 * 2.8 * 3.9, 1e-6);
            ASSERT_EQ(Live(246).size(), 1u);
            EXPECT_GT(BodyVolume(Live(246)[0]), 0);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// A rectangle with a circle inside, extruded, is a block with a hole through it: its top face
// picked with the shell tool opens it, and the walls go round the hole, also where the walls
// round the hole run into the sides. Walls that would fill the block make no shell, and the
// alert says why under the shell's own name.
TEST_F(HoleShellApp, AnExtrudedBlockWithAHoleThroughItIsHollowedAroundTheHole) {
    // One wall thickness to try, with whether a shell is expected; the name labels failures in the
    // trace.
    struct Case {
        const char* name;
        double t;
        bool made;
    };
    const Case cases[] = {{"thin walls", 0.25, true},
                          {"walls round the hole meet the sides", 0.6, true},
                          {"walls thicker than the block", 2.5, false}};
    Step([] {
        auto* rect = new PolyClass();
        rect->m_flags.SetSubType(POLY_RECT_CORNERS);
        // Two opposite corners are enough for this subtype of rectangle. The circle sits at its
        // middle, so the wall round the hole meets the two long sides at the same thickness.
        const Pt3D corners[2] = {{0, 0, 0}, {4, 3, 0}};
        rect->AssignPts(corners, 2);
        auto* hole = new CircleClass(Pt3D(2, 1.5, 0), 0.5, Pt3D(0, 0, 1));
        // The casts give the list one element type; without them the two different pointer types
        // could not be deduced.
        for (EntData* e : {static_cast<EntData*>(rect), static_cast<EntData*>(hole)}) {
            thelist->Insert(e);
            e->Regen();
            e->DrawAllWindows(kDrawNormal);
            gSelect->SelectOne(e, 0, 1, 1);
        }
        solids.LastExtrudeSelect = 1;
        solids.gExtrudeDX = solids.gExtrudeDY = 0;
        solids.gExtrudeDZ = 2;
        solids.gKeepCore = 0;
    });
    Choose(profiles_popup, 1, 1);
    WaitUntil("the extrusion", [] { return !Live(4).empty(); });
    Step([] {
        ASSERT_EQ(Live(4).size(), 1u);
        EXPECT_NEAR(Volume(Live(4)[0]), 2 * (12 - kPi * 0.25), 1e-3);
        // Nothing stays selected when the shell tool starts, so its solid and face come from the
        // clicks.
        gSelect->DeSelect(1);
    });
    // The steps capture c by reference. It refers to an element of the array, which lasts until
    // the test ends, so the steps still see their own case after the loop has moved on.
    for (const Case& c : cases) {
        Step([&] {
            // Alerts add up over the test, so the list is emptied for each case to count only its
            // own.
            boxes.clear();
            solids.gShell = c.t;
        });
        Choose(features_popup, 2, 4);
        Step([&] {
            // Near a corner on purpose: the middle of the top face is where the hole is, and a
            // click there would miss the face.
            const Pt3D top(0.2, 0.2, 2);
            PostClickAt(top);
            PostClickAt(top);
        });
        Step([&] {
            SCOPED_TRACE(c.name);
            std::vector<SolidClass*> shells = Live(230);
            if (!c.made) {
                EXPECT_TRUE(shells.empty());
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].title, SS_Text(1168)) << "the shell's own name";
                // rfind with start 0 can match only at the beginning, so this checks that the
                // alert starts with the text and allows more detail after it.
                EXPECT_EQ(boxes[0].text.rfind(SS_Text(97210), 0), 0u) << boxes[0].text;
                EXPECT_EQ(Live(4)[0]->m_flags.membership, 0) << "the block stays shown";
                return;
            }
            EXPECT_TRUE(boxes.empty()) << boxes.front().title << ": " << boxes.front().text;
            ASSERT_EQ(shells.size(), 1u);
            // The cavity: the box within the walls less the tube round the hole, as far as the
            // box reaches across it.
            const double r = 0.5 + c.t, halfY = 1.5 - c.t;
            // For walls of 0.25 the tube has radius 0.75 and fits within the half depth of 1.25.
            // The cavity is (3.5 * 2.5 - 1.767) * 1.75, about 12.22, and the shell about 10.209.
            double tube = kPi * r * r;
            // For walls of 0.6 the tube's radius 1.1 exceeds the half depth of 0.9, so the two
            // circle segments beyond the sides, about 0.172 each, are taken off. In X the half
            // width is 1.4 and cuts nothing. The cavity is (5.04 - 3.457) * 1.4, about 2.216.
            if (r > halfY)
                tube -=
                    2 * (r * r * std::acos(halfY / r) - halfY * std::sqrt(r * r - halfY * halfY));
            const double cavity = ((4 - 2 * c.t) * (3 - 2 * c.t) - tube) * (2 - c.t);
            EXPECT_NEAR(Volume(shells[0]), 2 * (12 - kPi * 0.25) - cavity, 1e-3);
        });
        // Takes the shell back so that the next case starts from the whole block. The case without
        // a shell stands last, because its undo finds no shell and reaches the command before it.
        Undo();
        Step([] { EXPECT_TRUE(Live(230).empty()); });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HoleShellApp, AFacePickEndedOnNothingHollowsTheSolidClosed) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.gKeepCore = 0;
        solids.gShell = 0.25;
    });
    Choose(features_popup, 2, 4);
    Step([&] {
        PostClickAt(corner + Pt3D(1, 1.5, 4));
        // This click misses the block, so the face pick ends with an empty list although the solid
        // has been chosen.
        PostClickAt(corner + Pt3D(10, 10, 0));
    });
    Step([] {
        ASSERT_EQ(Live(230).size(), 1u);
        SolidClass* shell = Live(230)[0];
        EXPECT_EQ(shell->MiscCount(), 0) << "no open face";
        // With no face open there are walls on all six sides, and the cavity's height shrinks by
        // 0.25 at the top too: 1.5 * 2.5 * 3.5 is 13.125, leaving 10.875.
        EXPECT_NEAR(Volume(shell), 24 - 1.5 * 2.5 * 3.5, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HoleShellApp, FacesOfTwoSolidsMakeNoShell) {
    BlockFromTheTool(&corner);
    Step([&] {
        auto* other = new BlockClass(corner + Pt3D(4, 0, 0), 2, 2, 2);
        thelist->Insert(other);
        other->Regen();
        other->DrawAllWindows(kDrawNormal);
    });
    Choose(features_popup, 2, 4);
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        const Pt3D top = corner + Pt3D(1, 1.5, 4);
        // The plain click picks the first block. The two Shift clicks then add a face of it and a
        // face of the other block, and that mix must be refused before anything is changed.
        PostClickAt(top);
        PostClickAt(top, kModShift);
        PostClickAt(corner + Pt3D(5, 1, 2), kModShift);
        script.PostMove(10, 400, 0);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(97200));
        EXPECT_EQ(boxes[0].title, SS_Text(5722));
        EXPECT_TRUE(Live(230).empty());
        EXPECT_EQ(undo->UndoCount(), before);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

TEST_F(HoleShellApp, TheFacePromptNamesShiftOnceAndAShellTooThickSaysWhyUnderItsOwnName) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.gKeepCore = 0;
        solids.gShell = 5; // thicker than the block
    });
    Choose(features_popup, 2, 4);
    Step([&] {
        // The tool waits for the next step as for a user who pauses between two clicks.
        script.waitForSteps = true;
        PostClickAt(corner + Pt3D(1, 1.5, 4));
    });
    // Runs between the two clicks, while the tool is asking for faces, which is the only time this
    // prompt can be read.
    Step([&] {
        const std::string& shown = promptState.text;
        size_t times = 0;
        // Each search starts one character after the last match, so every occurrence is counted
        // and a prompt that named the key twice would give 2.
        for (size_t at = shown.find("Shift"); at != std::string::npos;
             at = shown.find("Shift", at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << shown;
        script.waitForSteps = false;
        PostClickAt(corner + Pt3D(1, 1.5, 4));
    });
    Step([&] {
        EXPECT_TRUE(Live(230).empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, SS_Text(5722)) << boxes[0].text;
        EXPECT_EQ(Live(120)[0]->m_flags.membership, 0) << "the block stays shown";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HoleShellApp, WhileShiftAddsPositionsTheHolesFacesAreShownSelected) {
    BlockFromTheTool(&corner);
    Step([] {
        solids.LastHoleSelect = 0;
        solids.gHoleThruType = 0;
        solids.gHoleDirType = 0;
        solids.gHoleRadius = 0.25;
        solids.gDepth = 0.5;
    });
    Choose(features_popup, 2, 2);
    Step([&] {
        // The tool waits for the next step as for a user who pauses with Shift held.
        script.waitForSteps = true;
        const Pt3D top = corner + Pt3D(0, 0, 4);
        PostClickAt(top + Pt3D(1, 1.5, 0));
        // The position is passed as a function that holds its own copy of top, since it may be
        // called after this step has returned. Shift is given for both modifiers, so the key still
        // counts as held while the tool waits.
        PostClicks({{[top] { return top + Pt3D(0.5, 0.5, 0); }, kModShift, kModShift}});
    });
    Step([&] {
        std::vector<SolidClass*> holes = Live(212);
        ASSERT_EQ(holes.size(), 1u);
        SolidClass* hole = holes[0];
        EXPECT_EQ(hole->m_flags.selected, 1);
        // The count is required to be above zero first; with an empty selection the loop would
        // check nothing and pass.
        ASSERT_GT(hole->m_numSelectPIds, 0);
        for (int32_t i = 0; i < hole->m_numSelectPIds; ++i)
            EXPECT_EQ(hole->SelectPIds()[i].kind, 6) << "its faces";
        script.waitForSteps = false;
        // The pause is lifted before the move without Shift is posted, so the script can run on,
        // the tool sees the key released and the Escape below can end it.
        script.PostMove(10, 400, 0);
        WINDOW_SetFileChanged(0);
    });
    Escape();
    EXPECT_EQ(Run(), 0);
}
