/*
 * Runs the select and modify tool against scripted mouse and key events and checks where entities
 * end up, what is selected and what can be undone. Events are queued first; ENTLIST_Modify then
 * works through them and returns when the script ends. To run it again in the same test, NewOption
 * is set back to 0. A gesture that changes the drawing must make exactly one undo entry, and one
 * that does not must open no command at all. Preferences, the modifier state, the message boxes
 * and the quick bar are shared with the code under test.
 */
#include "model/entities/entlistmodify.h"

#include "foundation/ui/prompt.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/solids/solid.h"
#include "tools/solids/soliduio_quickbar.h"

#include <gtest/gtest.h>

namespace {

class ModifyTest : public EditTest {
protected:
    // Fixed values that the expected numbers rest on: a nudge of 0.5, and a question about large
    // moves from 50 percent and a distance of 10, switched off until a test asks for it. Automatic
    // regeneration is off, so that only the test about dependants sees it.
    void SetUp() override {
        EditTest::SetUp();
        prefs->m_general->m_nudgeDistance = 0.5;
        prefs->m_general->m_autoRegen = 0;
        prefs->m_copying->m_confirmMove = 0;
        prefs->m_copying->m_movePercent = 50;
        prefs->m_copying->m_minLength = 10;
        gQBar = &bar_;
    }
    void TearDown() override {
        prefs->m_general->m_nudgeDistance = 0.0;
        prefs->m_general->m_autoRegen = 1;
        prefs->m_copying->m_confirmMove = 0;
        prefs->m_copying->m_movePercent = 0;
        prefs->m_copying->m_minLength = 0;
        // bar_ is a member of the fixture and goes away with it, so the global pointer is cleared
        // first.
        gQBar = nullptr;
        EditTest::TearDown();
    }
    QuickBarClass bar_;

    // Counts by the deleted flag and not by list length, because an entity that was undone or
    // deleted may still be in the list.
    long Live() const {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            n += el->Data()->m_flags.deleted == 0;
        return n;
    }
};

// Shift multiplies the nudge by ten: 10 * 0.5 = 5, so x 100 becomes 105. Both points move alike,
// and a single undo takes back the whole distance.
TEST_F(ModifyTest, ShiftNudgeMovesTenStepsInOneCommand) {
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    Arrow(29, kModShift); // right
    ENTLIST_Modify();
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(105, 100, 0)));
    EXPECT_TRUE(Near(e->m_pts[1], Pt3D(205, 100, 0)));
    EXPECT_EQ(undo->UndoCount(), 1);
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    EXPECT_EQ(e->m_flags.selected, 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100, 100, 0)));
    EXPECT_TRUE(Near(e->m_pts[1], Pt3D(200, 100, 0)));
}

// Codes 28 to 31 stand for left, right, up and down. Up raises y, since the movement is in the
// work plane and not in window rows.
TEST_F(ModifyTest, EachArrowNudgesAlongTheWorkPlaneAxes) {
    struct Case {
        unsigned char ch;
        Pt3D to;
    } cases[] = {{28, Pt3D(99.5, 100, 0)},
                 {29, Pt3D(100.5, 100, 0)},
                 {30, Pt3D(100, 100.5, 0)},
                 {31, Pt3D(100, 99.5, 0)}};
    TestEnt* e = Selected({Pt3D(100, 100, 0)});
    for (Case const& c : cases) {
        // Written straight into the entity, past the undo stack, so that each key starts from the
        // same point without adding an entry.
        e->m_pts[0] = Pt3D(100, 100, 0);
        NewOption = 0;
        Arrow(c.ch);
        ENTLIST_Modify();
        EXPECT_TRUE(Near(e->m_pts[0], c.to)) << int(c.ch);
    }
    EXPECT_EQ(undo->UndoCount(), 4) << "one command per nudge";
}

TEST_F(ModifyTest, NudgeDistanceZeroOrOtherKeysDoNothing) {
    TestEnt* e = Selected({Pt3D(100, 100, 0)});
    // Parks the cursor far from the entity, so nothing is hovered or picked.
    Move(390, 390);
    script_.PostKeyDown('a', 0);
    Arrow(29);
    // The events are queued but not yet handled, so the zero distance applies to the arrow as
    // well.
    prefs->m_general->m_nudgeDistance = 0.0;
    ENTLIST_Modify();
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100, 100, 0)));
    EXPECT_EQ(undo->UndoCount(), 0);
    EXPECT_EQ(undo->CommandCounter(), 0) << "no command was opened";
}

// The result depends on the start and end of the drag alone: from (150, 100) to (190, 130) is (40,
// 30), which takes (100, 100) to (140, 130). The steps between must neither add up separately nor
// leave entries of their own.
TEST_F(ModifyTest, DragMovesTheSelectionInOneCommand) {
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    TestEnt* other = Ent({Pt3D(100, 300, 0), Pt3D(200, 300, 0)});
    Drag(Pt3D(150, 100, 0), {Pt3D(160, 100, 0), Pt3D(170, 110, 0), Pt3D(190, 130, 0)});
    ENTLIST_Modify();
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(140, 130, 0)));
    EXPECT_TRUE(Near(e->m_pts[1], Pt3D(240, 130, 0)));
    EXPECT_TRUE(Near(other->m_pts[0], Pt3D(100, 300, 0))) << "not selected";
    EXPECT_EQ(undo->UndoCount(), 1);
    EXPECT_EQ(e->m_flags.selected, 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100, 100, 0)));
}

// Guards the entry of the previous command. If a press without movement were treated as a move,
// the answer no would undo the nudge made before it.
TEST_F(ModifyTest, PressWithoutMovementOpensNoCommandAndLeavesThePreviousOne) {
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    Arrow(29);
    ENTLIST_Modify();
    ASSERT_EQ(undo->UndoCount(), 1);
    WINDOW_fileChangedState = 0;
    NewOption = 0;
    // Confirmation is on and the scripted answer is no, so a question asked by mistake would show
    // in boxes_ and in the position.
    AnswerBoxes(0);
    prefs->m_copying->m_confirmMove = 1;
    Click(150, 100);
    ENTLIST_Modify();
    EXPECT_EQ(undo->UndoCount(), 1);
    // Still 1 from the nudge: the click has not even opened a command.
    EXPECT_EQ(undo->CommandCounter(), 1);
    EXPECT_EQ(WINDOW_fileChangedState, 0) << "no command was closed";
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100.5, 100, 0)));
}

// The drag covers 80, more than half of the entity's length of 100 and more than the minimum of
// 10, so the question comes.
TEST_F(ModifyTest, LargeMoveAnsweredNoIsUndoneWithoutAnEntry) {
    prefs->m_copying->m_confirmMove = 1;
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    AnswerBoxes(0);
    Drag(Pt3D(150, 100, 0), {Pt3D(190, 100, 0), Pt3D(230, 100, 0)});
    ENTLIST_Modify();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, 4);
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100, 100, 0)));
    EXPECT_TRUE(Near(e->m_pts[1], Pt3D(200, 100, 0)));
    EXPECT_TRUE(undo->UndoStackIsEmpty());
    // The refused move must not be left for redo either, or the user could bring back what was
    // just declined.
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(dragFlag, 0);
}

// The moved entity is the parent in the link, so the child has to be rebuilt once the parent has
// its new position.
TEST_F(ModifyTest, AMoveRegeneratesTheDependants) {
    prefs->m_general->m_autoRegen = 1;
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    TestEnt* child = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    ASSERT_EQ(LINK_AddPCLink(e, child, LINK_POLYGON, 0, LINK_CLASS_NORMAL), 1);
    // The child may have been regenerated while it was set up, so the count is compared and not
    // tested for a fixed number.
    const int before = child->regens;
    Arrow(29);
    ENTLIST_Modify();
    EXPECT_GT(child->regens, before);
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100.5, 100, 0)));
    EXPECT_EQ(undo->UndoCount(), 1);
}

TEST_F(ModifyTest, LargeMoveThresholds) {
    // 50 % of the selection's largest dimension (100) and the distance 10 must both be exceeded.
    struct Case {
        double dx;
        double minLength;
        bool asks;
    } cases[] = {{40, 10, false}, {60, 10, true}, {60, 70, false}, {80, 70, true}};
    // Worked through: 40 stays below 50, 60 passes both limits, 60 fails against a minimum of 70,
    // and 80 passes both again.
    prefs->m_copying->m_confirmMove = 1;
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    for (Case const& c : cases) {
        prefs->m_copying->m_minLength = c.minLength;
        // Clears the boxes of the round before, so the size checked below belongs to this drag
        // alone.
        boxes_.clear();
        AnswerBoxes(1);
        NewOption = 0;
        SYS_AdvanceManualClock(600); // no double click with the last release
        e->m_pts[0] = Pt3D(100, 100, 0);
        e->m_pts[1] = Pt3D(200, 100, 0);
        Drag(Pt3D(150, 100, 0), {Pt3D(150 + c.dx, 100, 0)});
        ENTLIST_Modify();
        EXPECT_EQ(boxes_.size(), c.asks ? 1u : 0u) << c.dx << " " << c.minLength;
    }
    EXPECT_EQ(undo->UndoCount(), 4) << "answered yes: every move stays";
}

// The drag of 80 would normally raise the question. Without a release there is no one to ask, yet
// the command has to be closed, or the move could not be undone.
TEST_F(ModifyTest, NewToolDuringADragStillClosesTheCommand) {
    prefs->m_copying->m_confirmMove = 1;
    AnswerBoxes(0);
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    Down(150, 100);
    Move(230, 100); // the script ends with the button held: another tool is chosen
    ENTLIST_Modify();
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(180, 100, 0)));
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "the command was closed";
    EXPECT_TRUE(boxes_.empty()) << "no question once another tool runs";
    ASSERT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100, 100, 0)));
}

// The drag has two steps, but the copy is made once: two live entities at the end, not three. The
// copy takes the full offset, 150 to 170 and 100 to 120, and also takes over the selection.
TEST_F(ModifyTest, OptionDragCopiesOnceAndMovesTheCopies) {
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    Drag(Pt3D(150, 100, 0), {Pt3D(160, 100, 0), Pt3D(170, 120, 0)}, kModOption);
    ENTLIST_Modify();
    ASSERT_EQ(Live(), 2);
    // A new copy goes to the end of the list, which is how the test finds it.
    auto* copy = static_cast<TestEnt*>(thelist->GetLastData());
    ASSERT_NE(copy, e);
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(100, 100, 0))) << "the original stays";
    EXPECT_EQ(e->m_flags.selected, 0);
    EXPECT_TRUE(Near(copy->m_pts[0], Pt3D(120, 120, 0)));
    EXPECT_EQ(copy->m_flags.selected, 1);
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(Live(), 1) << "undo takes the copy away";
}

TEST_F(ModifyTest, MarqueeSelectsByWindowAndAClickByPoint) {
    TestEnt* a = Ent({Pt3D(100, 100, 0), Pt3D(120, 100, 0)});
    TestEnt* b = Ent({Pt3D(300, 300, 0), Pt3D(320, 300, 0)});
    TestEnt* c = Ent({Pt3D(100, 200, 0), Pt3D(300, 200, 0)});
    // Starts on empty space, so the drag draws a window and moves nothing. Its corners (90, 110)
    // and (130, 90) enclose a from x 100 to 120 at y 100.
    Drag(Pt3D(90, 110, 0), {Pt3D(110, 95, 0), Pt3D(130, 90, 0)});
    ENTLIST_Modify();
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(b->m_flags.selected, 0);
    EXPECT_EQ(c->m_flags.selected, 0) << "only partly in the window";

    NewOption = 0;
    // One unit beside the line still counts as a hit.
    Click(200, 201); // on c: a point pick, after deselecting
    ENTLIST_Modify();
    EXPECT_EQ(a->m_flags.selected, 0);
    EXPECT_EQ(c->m_flags.selected, 1);

    NewOption = 0;
    Click(310, 300, kModShift); // Shift keeps the selection and adds to it
    Move(350, 350);             // and is released
    ENTLIST_Modify();
    EXPECT_EQ(c->m_flags.selected, 1);
    EXPECT_EQ(b->m_flags.selected, 1);
    EXPECT_EQ(extendSelect, 0) << "the release of Shift ends the extension";
}

// Selecting and deselecting is no change to the drawing, so it leaves no undo entry.
TEST_F(ModifyTest, ClickOnEmptySpaceDeselects) {
    TestEnt* a = Selected({Pt3D(100, 100, 0), Pt3D(120, 100, 0)});
    Click(300, 300);
    ENTLIST_Modify();
    EXPECT_EQ(a->m_flags.selected, 0);
    EXPECT_EQ(undo->UndoCount(), 0);
}

// A polygon driven by a parent takes its shape from there, so it cannot be moved by hand. The
// press alone brings the alert and opens no command.
TEST_F(ModifyTest, DrivenChildIsRefusedWithAnAlert) {
    auto* parent = Ent({Pt3D(0, 0, 0)});
    auto* poly = Add<PolyClass>(ENT_POLY, {Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    // Calls the base class version without virtual dispatch. A pick needs the window extents, and
    // the click below has to hit the polygon.
    poly->EntData::Regen();
    poly->m_flags.selected = 1;
    ASSERT_EQ(LINK_AddPCLink(parent, poly, LINK_POLYGON, 0, LINK_CLASS_NORMAL), 1);
    AnswerBoxes(1);
    Click(150, 100);
    ENTLIST_Modify();
    EXPECT_TRUE(Near(poly->m_pts[0], Pt3D(100, 100, 0)));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, 769) << "an alert with one OK button";
    EXPECT_EQ(undo->UndoCount(), 0);
    EXPECT_EQ(ENTLIST_ObjectIsChild(poly, 0), 1);
    // The link itself is still there; a parent whose deleted flag is set no longer counts.
    parent->m_flags.deleted = 2;
    EXPECT_EQ(ENTLIST_ObjectIsChild(poly, 0), 0) << "its parent is gone";
}

// If an entity and its ancestor were both in the list, the entity would be moved twice, once by
// itself and once with the ancestor. Only the topmost selected ones are therefore collected.
TEST_F(ModifyTest, AnEntityWithASelectedAncestorIsMovedThroughIt) {
    auto* root = Add<SolidClass>(ENT_SOLID, {Pt3D(0, 0, 0)});
    auto* step = Add<SolidClass>(ENT_SOLID, {Pt3D(1, 0, 0)});
    auto* group = Add<EntData>(ENT_GROUP, {Pt3D(5, 5, 0)});
    auto* member = Ent({Pt3D(2, 0, 0)});
    auto* held = Add<SolidClass>(ENT_SOLID, {Pt3D(3, 0, 0)});
    ASSERT_EQ(LINK_AddPCLink(root, step, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(LINK_AddPCLink(member, group, LINK_GROUP, 0, LINK_CLASS_NORMAL), 1);
    // The held solid hangs on the member, which is not selected itself but belongs to the selected
    // group, so the search has to go from the solid over the member to the group.
    ASSERT_EQ(LINK_AddPCLink(member, held, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL), 1);
    member->m_flags.groupKind = 1;
    for (EntData* e : {static_cast<EntData*>(root), static_cast<EntData*>(step),
                       static_cast<EntData*>(group), static_cast<EntData*>(held)})
        e->m_flags.selected = 1;
    kvoList list;
    BuildModifyList(&list);
    ASSERT_EQ(list.Qty(), 2);
    EXPECT_EQ(list.Data(0), root);
    EXPECT_EQ(list.Data(1), group) << "the step through its root, the held solid through the group";
    // While copying, the reduction does not apply: all four selected entities go into the list. It
    // is emptied first, as BuildModifyList may otherwise add to what is there.
    gCopyFlag = 1;
    list.Reset();
    BuildModifyList(&list);
    EXPECT_EQ(list.Qty(), 4) << "a copy-drag copies each of them";
    gCopyFlag = 0;
}

// Both hooks compare the key state with the one they saw last and return 2 when a key has newly
// gone down. An unchanged state and a release both return 0. A value of -1 means that the key is
// up.
TEST_F(ModifyTest, ExtendAndCopyHooksFollowTheModifierStates) {
    globals->m_shiftKey = 1234;
    EXPECT_EQ(ExtendSelectOptions(0), 2);
    EXPECT_EQ(extendSelect, 1234);
    // Snapping is off while the selection is being extended and comes back with the release.
    EXPECT_EQ(SmartCursor->SnapsEnabled(0), 0);
    EXPECT_EQ(ExtendSelectOptions(0), 0) << "the same state";
    globals->m_shiftKey = -1;
    EXPECT_EQ(ExtendSelectOptions(0), 0);
    EXPECT_EQ(extendSelect, 0);
    EXPECT_EQ(SmartCursor->SnapsEnabled(0), 1);
    EXPECT_EQ(promptState.kind, 5) << "the option message is cleared";

    // Makes the hook forget the last state, so that the value below counts as a new key press.
    lastOptionID = -1;
    globals->m_optionKey = 2000;
    EXPECT_EQ(CopyOptions(0), 2);
    EXPECT_EQ(gCopyFlag, 1);
    EXPECT_EQ(promptState.kind, 4);
    EXPECT_EQ(CopyOptions(0), 0);
    globals->m_optionKey = -1;
    EXPECT_EQ(CopyOptions(0), 0);
    EXPECT_EQ(gCopyFlag, 0);
}

TEST_F(ModifyTest, ToolsPaletteSelectAllAndTheHooksOfTheLoop) {
    PopUpClass palette;
    tools_popup = &palette;
    // Chosen before the tool starts; ENTLIST_Modify picks it up, selects everything and resets the
    // palette, so the option does not run a second time.
    palette.SetCurOption(0, 3);
    TestEnt* a = Ent({Pt3D(10, 10, 0)});
    TestEnt* b = Ent({Pt3D(20, 20, 0)});
    Move(390, 390);
    ENTLIST_Modify();
    // palette is a local object, so the global pointer must not outlive it.
    tools_popup = nullptr;
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(b->m_flags.selected, 1);
    short item = -1, group = -1;
    palette.GetCurOption(&item, &group);
    EXPECT_EQ(group, 0) << "the palette's option is taken";
    // The callbacks for Shift, Option and double click belong to the running tool. They have to be
    // empty once it returns, or they would fire under the next tool.
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
    EXPECT_EQ(globals->GetExecuteWinDblClick(), nullptr);
    EXPECT_EQ(gSelect->selectActive, 0);
    EXPECT_EQ(gQBar->deSelect, 1);
}

TEST_F(ModifyTest, QuickBarShowsTheOneSelectedEntity) {
    // A solid shows the fields its subtype's tool loads.
    auto* solid = Add<SolidClass>(ENT_SOLID, {Pt3D(0, 0, 0)});
    const unsigned char subtype = solid->m_flags.subtype;
    // The call goes through two tables: ActivateQB finds the loader for the entity type, and
    // SOLIDUIO_Quickbar finds the one for the solid's subtype. Both have to be filled before the
    // first ActivateQB.
    SOLIDUIO_SetQuickbarLoader(subtype, [](SolidClass* s) { QBAR_ShowFields(s, ENT_SOLID); });
    // The solid tools install their loader at start-up.
    ENTLIST_SetQuickbarLoader(ENT_SOLID, SOLIDUIO_Quickbar);
    solid->m_flags.selected = 1;
    ActivateQB();
    EXPECT_EQ(gQBar->entity, solid);
    auto* other = Add<SolidClass>(ENT_SOLID, {Pt3D(1, 0, 0)});
    other->m_flags.selected = 1;
    ActivateQB();
    // Fields belong to a single entity, so a second selected one clears the bar instead of leaving
    // the first on show.
    EXPECT_EQ(gQBar->entity, nullptr) << "two selected: no fields";
    // Both tables outlast the test, so the entries are taken out again.
    SOLIDUIO_SetQuickbarLoader(subtype, nullptr);
    ENTLIST_SetQuickbarLoader(ENT_SOLID, nullptr);
}

// The return value says whether the double click was used, not which editor opened; the counter
// tells the two cases apart. Starting the text editor also deselects the text.
TEST_F(ModifyTest, DoubleClickOnAnOnScreenTextStartsEditing) {
    auto* text = Add<TextClass>(ENT_TEXT, {Pt3D(0, 0, 0)});
    text->m_flags.SetSubType(4);
    text->m_flags.selected = 1;
    const long before = TEXT_editsStarted;
    EXPECT_EQ(VerifyInfoDoubleClick(window_), 1);
    EXPECT_EQ(TEXT_editsStarted, before + 1);
    EXPECT_EQ(text->m_flags.selected, 0);
    // The first call cleared the selection, so the text is selected again before the second one,
    // now with another subtype.
    text->m_flags.SetSubType(1);
    text->m_flags.selected = 1;
    EXPECT_EQ(VerifyInfoDoubleClick(window_), 1) << "another text opens the object editor";
    EXPECT_EQ(TEXT_editsStarted, before + 1);
    text->m_flags.selected = 0;
    EXPECT_EQ(VerifyInfoDoubleClick(window_), 0) << "nothing selected";
}

// A mode outside the known ones copies as mode 0 does (this fixture's solid has no body to copy,
// so neither mode makes one); the original stays where it was.
TEST_F(ModifyTest, CopyModeOutsideTheKnownOnesCopiesAsModeZero) {
    prefs->m_copying->m_solidDragCopyMode = 7;
    auto* solid = Add<SolidClass>(ENT_SOLID, {Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    // Gives the solid its window extents by way of the base class, so that the drag starts on it.
    solid->EntData::Regen();
    solid->m_flags.selected = 1;
    Drag(Pt3D(150, 100, 0), {Pt3D(170, 100, 0)}, kModOption);
    ENTLIST_Modify();
    // Set back at once, since the fixture's TearDown does not reset this preference.
    prefs->m_copying->m_solidDragCopyMode = 0;
    EXPECT_TRUE(Near(solid->m_pts[0], Pt3D(100, 100, 0))) << "the original stays";
}

// The rectangle is left, top, right, bottom in window pixels. Columns 100 and 200 widen to 96 and
// 204. Rows are 399 - y, so y 150 is row 249 and y 100 row 299, which widen to 245 and 303.
TEST_F(ModifyTest, ModifyExtentsGrowByFourPixels) {
    TestEnt* e = Selected({Pt3D(100, 100, 0), Pt3D(200, 150, 0)});
    kvoList list;
    list.Add(e);
    short rect[4];
    GetModifyExtents(&list, rect);
    EXPECT_EQ(rect[0], 96);
    EXPECT_EQ(rect[1], 245);
    EXPECT_EQ(rect[2], 204);
    EXPECT_EQ(rect[3], 303);
    // An entity that shows its direction draws beyond its own points, so the area to be redrawn
    // extends to the window's full width of 400.
    e->m_flags.displayBits = ENT_SHOW_DIRECTION;
    GetModifyExtents(&list, rect);
    EXPECT_EQ(rect[2], 400) << "the whole window";
}

} // namespace
