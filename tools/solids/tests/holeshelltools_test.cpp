// The hole and shell tools without the mouse: the Shift hook's presses and releases, the axis
// kinds, and what the thickness and hole callbacks take and refuse.
#include "foundation/strings/istring.h"
#include "foundation/toolstore/families.h"
#include "interaction/selection/entsel.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/solids/primitives.h"
#include "model/solids/shellsolid.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "tools/solids/solidholeuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/solidshelluio.h"

#include <string>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The callbacks under test write what is typed into the one shared solids record, so the fixture
// keeps five of its sizes and puts them back after the test. Shell() gives the callbacks a solid
// to edit, and Call() stands in for typing into the quick bar.
class HoleShellTools : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        // TearDown reads these back by index, so the order here and there must stay the same.
        saved = {solids.gShell, solids.gHoleRadius, solids.gDepth, solids.gHoleDraftAngle,
                 solids.gHeight};
    }
    void TearDown() override {
        solids.gShell = saved[0];
        solids.gHoleRadius = saved[1];
        solids.gDepth = saved[2];
        solids.gHoleDraftAngle = saved[3];
        solids.gHeight = saved[4];
        SolidTools::TearDown();
    }
    // A 2 x 3 x 4 block and its shell with the top face open, in the drawing and in the quick
    // bar.
    SolidClass* Shell() {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        thelist->Insert(block);
        EXPECT_EQ(block->Regen(), 1);
        auto* shell = new ShellSolidClass;
        shell->m_flags.SetSubType(230);
        shell->data.D1 = 0.25;
        thelist->Insert(shell);
        // The shell depends on its block through this link, so it is in place before the shell's
        // Regen.
        LINK_AddPCLink(block, shell, LINK_SOLID_SHELL, 0, LINK_CLASS_FEATURE);
        EXPECT_GT(shell->Regen(), 0);
        // The callbacks edit the solid the quick bar shows; without this they would have no shell
        // to change.
        QBAR_Hilite(shell);
        return shell;
    }
    // Only field 0 gets text, and the other nine stay empty. Mode 0 is Return and mode 1 a live
    // update.
    static void Call(QBAR_Callback cb, std::string const& text, short mode) {
        char fields[10][255] = {};
        std::snprintf(fields[0], 255, "%s", text.c_str());
        cb(fields, nullptr, 0, mode);
    }
    std::vector<double> saved;
};

// A press is known by its time. 1000 differs from the last one seen, so it answers 2; 1000 again
// is the same press still held and answers 0, while ShiftKeyHit stays 1. The release at -1 clears
// it, and 2000 then counts as new.
TEST_F(HoleShellTools, TheShiftHookAddsPositionsFromEachNewPressUntilTheRelease) {
    struct Case {
        int32_t shiftState; // 0 up, the press time while down, -1 just released
        short answer;
        short adding;
    } const cases[] = {{1000, 2, 1}, {1000, 0, 1}, {-1, 0, 0},
                       {0, 0, 0},    {2000, 2, 1}, {2000, 0, 1}};
    // -2 matches none of the states in the table, so the first press cannot look like one already
    // seen.
    lastShiftID = -2;
    ShiftKeyHit = 0;
    const int32_t before = globals->m_shiftKey;
    int step = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(step++);
        globals->m_shiftKey = c.shiftState;
        EXPECT_EQ(CheckHolePoints(0), c.answer);
        EXPECT_EQ(ShiftKeyHit, c.adding);
    }
    globals->m_shiftKey = before;
    ShiftKeyHit = 0;
    lastShiftID = -2;
}

// The axis goes into data.YAxis, which starts as (7, 7, 7) so that an untouched feature shows.
// Kinds outside 1 to 3 write nothing, yet the answer is 1 in all cases, even for a null feature.
TEST_F(HoleShellTools, TheAxisKindsSetTheUnitAxesAndOthersLeaveTheFeature) {
    struct Case {
        short kind;
        Pt3D axis;
    } const cases[] = {{1, Pt3D(1, 0, 0)}, {2, Pt3D(0, 1, 0)}, {3, Pt3D(0, 0, 1)},
                       {0, Pt3D(7, 7, 7)}, {5, Pt3D(7, 7, 7)}, {-1, Pt3D(7, 7, 7)}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        SolidClass s;
        s.data.YAxis = Pt3D(7, 7, 7);
        EXPECT_EQ(SetHoleBossAxis(&s, 0, c.kind), 1);
        EXPECT_EQ((s.data.YAxis - c.axis).length(), 0);
    }
    EXPECT_EQ(SetHoleBossAxis(nullptr, 0, 1), 1);
}

// The limit is strict and applies to the size without its sign: 1e-6 and -1e-6 are both refused,
// while -0.3 is taken as 0.3.
TEST_F(HoleShellTools, AThicknessNotAboveAMillionthOrNoNumberChangesNothing) {
    SolidClass* shell = Shell();
    const long commands = undo->UndoCount();
    for (const char* text : {"0", "1e-6", "-1e-6", "wall", ""}) {
        SCOPED_TRACE(text);
        solids.gShell = 0.25;
        Call(&QBModifyShell, text, 0);
        EXPECT_EQ(solids.gShell, 0.25);
        EXPECT_EQ(shell->data.D1, 0.25);
        EXPECT_EQ(undo->UndoCount(), commands);
    }
    // A live update is the next shell's thickness only.
    Call(&QBModifyShell, "-0.3", 1);
    EXPECT_EQ(solids.gShell, 0.3);
    EXPECT_EQ(shell->data.D1, 0.25);
    EXPECT_EQ(undo->UndoCount(), commands);
    // Return changes the shell in one undo command.
    Call(&QBModifyShell, "-0.1", 0);
    EXPECT_EQ(shell->data.D1, 0.1);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(TopUndo(), SS_Text(1183));
}

// Two walls of 1.5 need 3 across a side of 2. The callback must restore both the old 0.25 and a
// valid body, and leave no undo command behind.
TEST_F(HoleShellTools, AThicknessTheShellCannotTakeIsTakenBackAtOnce) {
    SolidClass* shell = Shell();
    const long commands = undo->UndoCount();
    // Walls thicker than half the block leave nothing inside.
    Call(&QBModifyShell, "1.5", 0);
    EXPECT_EQ(shell->data.D1, 0.25);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_NE(shell->data.Body, nullptr);
}

// D1 is the block's own first size, 2. A callback that wrote to whatever solid the bar shows,
// without checking its kind, would turn it into 0.7.
TEST_F(HoleShellTools, TheFeatureCallbacksLeaveSolidsOfOtherKindsAlone) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
    thelist->Insert(block);
    ASSERT_EQ(block->Regen(), 1);
    QBAR_Hilite(block);
    const long commands = undo->UndoCount();
    struct Case {
        const char* name;
        QBAR_Callback cb;
    } const cases[] = {{"shell", &QBModifyShell},
                       {"simple hole", &soliduio_QBSimpleHole},
                       {"counterbore", &soliduio_QBCounterBore},
                       {"countersink", &soliduio_QBCounterSink},
                       {"boss", &soliduio_QBBoss}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Call(c.cb, "0.7", 0);
        EXPECT_EQ(block->data.D1, 2.0);
        EXPECT_EQ(undo->UndoCount(), commands);
    }
}

} // namespace
