// The undo list: the command bracket, undo and redo of commands, the stacks, the menu texts and
// the command counter.

#include "foundation/strings/testing/teststrings.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/entities/tests/document_fixture.h"
#include "model/entities/undohooks.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/viewlist.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Checks the undo list with small commands on test entities. Most tests use EditPoint to record
// and change a point, call UNDO_UndoCmd and UNDO_RedoCmd, and then read the points, the stacks and
// the menu back; item 1 of menu kEdit is Undo and item 2 is Redo. The code under test works on
// globals such as undo, viewlist and curDrawView, so a test that points one at a local object has
// to put it back before that object goes.
constexpr short kEdit = 130;

class UndoListTest : public DocumentTest {
protected:
    // A command named name that edits e's first point to p.
    void EditPoint(const char* name, EntData* e, Pt3D const& p) {
        // The order is fixed: a save needs an open command, and it must see the old point, so
        // SetPts comes after it. CloseList gives 1 because a record was made.
        ASSERT_EQ(undo->InitList(name, 1), 1);
        ASSERT_EQ(undo->SavePts(e), 1);
        e->SetPts(0, p);
        ASSERT_EQ(undo->CloseList(), 1);
    }
};

TEST_F(UndoListTest, AnEmptyCommandIsDroppedAndTheMenuShowsThePreviousOne) {
    TestEnt* e = Ent();
    EditPoint("Move", e, Pt3D(5, 5, 0));
    // Without string tables the text is the bare name followed by the command's number, here 1.
    EXPECT_EQ(menus_.Text(kEdit, 1), "Move1");

    ASSERT_EQ(undo->InitList("Line", 1), 1);
    // The item already names the command while it is open, before anything has been recorded in
    // it.
    EXPECT_EQ(menus_.Text(kEdit, 1), "Line2");
    EXPECT_EQ(undo->CloseList(), 0) << "nothing recorded";
    EXPECT_EQ(undo->UndoCount(), 1);
    EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Move");
    EXPECT_EQ(menus_.Text(kEdit, 1), "Move1");
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(undo->CommandCounter(), 2) << "the counter advanced all the same";
    EXPECT_EQ(undo->Invariant(), 1);

    // With nothing left the Undo item shows string 1618 (empty without string tables).
    UndoList fresh;
    undo = &fresh;
    ASSERT_EQ(fresh.InitList("Line", 1), 1);
    EXPECT_EQ(fresh.CloseList(), 0);
    EXPECT_EQ(menus_.Text(kEdit, 1), "");
    EXPECT_EQ(menus_.Text(kEdit, 2), "");
    // fresh is destroyed at the end of this test, so the global goes back to the fixture's list.
    undo = &undoList_;
}

TEST_F(UndoListTest, UndoRedoUndoOfAPointEdit) {
    TestEnt* e = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    EditPoint("Edit", e, Pt3D(3, 4, 0));
    const std::vector<Pt3D> before{Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    const std::vector<Pt3D> after{Pt3D(3, 4, 0), Pt3D(1, 0, 0)};

    EXPECT_EQ(UNDO_UndoCmd(0), 1);
    // Compared exactly, not with Near: the saved points come back as they were and nothing is
    // calculated.
    EXPECT_EQ(Points(e), before);
    EXPECT_EQ(menus_.Text(kEdit, 2), "Edit1");
    EXPECT_EQ(UNDO_RedoCmd(0), 1);
    EXPECT_EQ(Points(e), after);
    EXPECT_EQ(UNDO_UndoCmd(0), 1);
    EXPECT_EQ(Points(e), before);
    EXPECT_EQ(undo->Invariant(), 1);
}

TEST_F(UndoListTest, UndoRedoUndoOfAMove) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    TestEnt* b = Ent({Pt3D(2, 2, 0)});
    Matrix4 move;
    move.translate(10, -3, 1);
    ASSERT_EQ(undo->InitList("Move", 1), 1);
    // The matrix belongs to the command and is given once; SavePtr then only notes which entities
    // it applies to.
    undo->SaveXForm(move);
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b)}) {
        EXPECT_EQ(undo->SavePtr(e), 1);
        EXPECT_EQ(undo->SavePtr(e), 1) << "a second record for the same entity is not made";
        e->Modify(2, move, nullptr);
    }
    ASSERT_EQ(undo->CloseList(), 1);
    long records = 0;
    for (UndoAct* act = undo->TopUndoCmd()->FirstAction(); act; act = act->Next())
        ++records;
    // Two entities with two SavePtr calls each leave two records. A doubled record would apply the
    // inverse twice on undo.
    EXPECT_EQ(records, 2);

    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(a->m_pts[0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(Near(a->m_pts[1], Pt3D(1, 0, 0)));
    EXPECT_TRUE(Near(b->m_pts[0], Pt3D(2, 2, 0)));
    UNDO_RedoCmd(0);
    // a goes from (0, 0, 0) to (10, -3, 1) and b from (2, 2, 0) to (12, -1, 1).
    EXPECT_TRUE(Near(a->m_pts[0], Pt3D(10, -3, 1)));
    EXPECT_TRUE(Near(b->m_pts[0], Pt3D(12, -1, 1)));
    // After the redo the command holds the inverse of the move again.
    const Matrix4& held = undo->TopUndoCmd()->Transform();
    // Row 3 of the matrix holds the translation. The move was (10, -3, 1), so the inverse kept for
    // the next undo is (-10, 3, -1).
    EXPECT_DOUBLE_EQ(held(3, 0), -10.0);
    EXPECT_DOUBLE_EQ(held(3, 1), 3.0);
    EXPECT_DOUBLE_EQ(held(3, 2), -1.0);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(a->m_pts[0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(Near(b->m_pts[0], Pt3D(2, 2, 0)));
}

TEST_F(UndoListTest, RecordsOfOneEntityAreUndoneInTheOppositeOrder) {
    // The points are edited, then the entity is moved: undo must take back the move first.
    TestEnt* e = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    Matrix4 move;
    move.translate(5, 0, 0);
    ASSERT_EQ(undo->InitList("Edit and move", 1), 1);
    undo->SavePts(e);
    e->SetPts(1, Pt3D(1, 1, 0));
    undo->SaveXForm(move);
    undo->SavePtr(e);
    e->Modify(2, move, nullptr);
    undo->CloseList();

    // Taking the move back gives (0, 0, 0) and (1, 1, 0), then the saved points set the second to
    // (1, 0, 0). The other way round the inverse move would hit the restored points and leave the
    // first at (-5, 0, 0).
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(Near(e->m_pts[1], Pt3D(1, 0, 0)));
    UNDO_RedoCmd(0);
    // Redo goes forwards: the edit gives (1, 1, 0) for the second point, then the move of 5 makes
    // it (6, 1, 0).
    EXPECT_TRUE(Near(e->m_pts[0], Pt3D(5, 0, 0)));
    EXPECT_TRUE(Near(e->m_pts[1], Pt3D(6, 1, 0)));
}

// A command of a large selection holds more records than any one of its blocks, and a dropped
// command's records go while another command's stay: every entity gets its own points back.
TEST_F(UndoListTest, CommandsOfManyRecordsGiveEachEntityItsOwnPointsBack) {
    constexpr int kCount = 1500;
    std::vector<TestEnt*> ents;
    // The x of each entity is its own index, so points handed back to the wrong entity are
    // noticed: entity 7 has to be at x = 7.
    for (int i = 0; i < kCount; ++i)
        ents.push_back(Ent({Pt3D(i, 0, 0), Pt3D(i, 1, 0)}));
    // Sets the z of the first point only; the second point stays untouched and is checked as well.
    const auto editAll = [&](const char* name, double z) {
        ASSERT_EQ(undo->InitList(name, 1), 1);
        for (TestEnt* e : ents) {
            ASSERT_EQ(undo->SavePts(e), 1);
            e->SetPts(0, Pt3D(e->m_pts[0].x, e->m_pts[0].y, z));
        }
        ASSERT_EQ(undo->CloseList(), 1);
    };
    const auto expectAll = [&](const char* when, double z) {
        SCOPED_TRACE(when);
        for (int i = 0; i < kCount; ++i)
            if (!Near(ents[i]->m_pts[0], Pt3D(i, 0, z)) ||
                !Near(ents[i]->m_pts[1], Pt3D(i, 1, 0))) {
                // Reports the first wrong entity and stops, since one fault could otherwise give
                // 1500 messages.
                ADD_FAILURE() << "entity " << i << " has (" << ents[i]->m_pts[0].x << ", "
                              << ents[i]->m_pts[0].y << ", " << ents[i]->m_pts[0].z << ")";
                return;
            }
    };
    editAll("Lift", 5);
    UNDO_UndoCmd(0);
    expectAll("the lift undone", 0);
    UNDO_RedoCmd(0);
    expectAll("the lift redone", 5);
    UNDO_UndoCmd(0);
    // A new command drops the lift from the redo stack while it records.
    editAll("Sink", -2);
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    UNDO_UndoCmd(0);
    expectAll("the sink undone", 0);
    UNDO_RedoCmd(0);
    expectAll("the sink redone", -2);
    EXPECT_EQ(undo->Invariant(), 1);
}

TEST_F(UndoListTest, CommandsThatCannotBeRedoneEmptyTheRedoStack) {
    TestEnt* e = Ent();
    EditPoint("First", e, Pt3D(1, 1, 0));
    UNDO_UndoCmd(0);
    ASSERT_FALSE(undo->RedoStackIsEmpty());
    // The first command is redone to show that an ordinary one can be, and it stays on the undo
    // stack below the next two.
    UNDO_RedoCmd(0);

    // A solid-modelling command (okayToRedo 0).
    ASSERT_EQ(undo->InitList("Boolean", 0), 1);
    undo->SavePts(e);
    e->SetPts(0, Pt3D(7, 7, 0));
    undo->CloseList();
    // The points do come back, but the command is not moved to the redo stack.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(menus_.Text(kEdit, 2), "");
    EXPECT_EQ(e->m_pts[0], Pt3D(1, 1, 0));

    // A tool taking back its own step (bit 0 of the mode).
    EditPoint("Tool step", e, Pt3D(8, 8, 0));
    EXPECT_EQ(UNDO_UndoCmd(1), 1);
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(e->m_pts[0], Pt3D(1, 1, 0));
    // Only the first command is left: the other two were undone and are on neither stack.
    EXPECT_EQ(undo->UndoCount(), 1);
    EXPECT_EQ(undo->Invariant(), 1);
}

TEST_F(UndoListTest, ANewCommandAfterAnUndoEmptiesTheRedoStack) {
    TestEnt* e = Ent();
    EditPoint("One", e, Pt3D(1, 1, 0));
    EditPoint("Two", e, Pt3D(2, 2, 0));
    UNDO_UndoCmd(0);
    UNDO_UndoCmd(0);
    ASSERT_EQ(undo->UndoCount(), 0);
    // The command undone last is redone first, so One lies above Two.
    EXPECT_STREQ(undo->TopRedoCmd()->Name(), "One");
    EditPoint("Three", e, Pt3D(3, 3, 0));
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(menus_.Text(kEdit, 2), "");
    // The number goes on from 2 although One and Two are gone; numbers of dropped commands are not
    // used again at once.
    EXPECT_EQ(undo->TopUndoCmd()->CmdID(), 3);
}

TEST_F(UndoListTest, EmptyStacksDoNothing) {
    menus_.texts.clear();
    // The result is 0 or 1 for mode 0, but with bit 0 set the mode itself is returned even when
    // there was nothing to undo.
    EXPECT_EQ(UNDO_UndoCmd(0), 0);
    EXPECT_EQ(UNDO_UndoCmd(1), 1) << "the mode comes back";
    EXPECT_EQ(UNDO_RedoCmd(0), 0);
    EXPECT_TRUE(menus_.texts.empty()) << "no menu text changes";
    undo = nullptr;
    EXPECT_EQ(UNDO_UndoCmd(0), 0);
    undo = &undoList_;

    // Recording needs an open command.
    TestEnt* e = Ent();
    EXPECT_EQ(undo->SavePts(e), 0);
    EXPECT_EQ(undo->SaveFlags(e), 0);
    // SaveWhichFlag changes the flag as well as recording it. With no command open it does
    // neither, so shown stays 1.
    EXPECT_EQ(undo->SaveWhichFlag(e, UNDO_FLG_BLANK), 0);
    EXPECT_EQ(e->m_flags.shown, 1) << "no command, no change";
    // With no command open closing gives 1; the 0 is kept for a command dropped because it was
    // empty.
    EXPECT_EQ(undo->CloseList(), 1);
}

TEST_F(UndoListTest, RecordingWithoutSomethingToSaveSucceedsWithoutARecord) {
    auto* bare = Add<TestEnt>(ENT_BASE);
    ASSERT_EQ(undo->InitList("Nothing", 1), 1);
    // The entity has neither points nor a box. A result of 1 from a save therefore means that
    // nothing went wrong, not that a record exists.
    EXPECT_EQ(undo->SavePts(bare), 1);
    EXPECT_EQ(undo->SaveBBox(bare), 1);
    EXPECT_EQ(undo->TopUndoCmd()->FirstAction(), nullptr);
    // A null entity is refused with 0, and the command stays empty, so closing it below drops it.
    EXPECT_EQ(undo->RemoveEnt(nullptr, UNDO_FLG_NONE), 0);
    EXPECT_EQ(undo->CloseList(), 0);
}

TEST_F(UndoListTest, ClosingMarksTheDocumentAndEnablesRevertOnlyWithAFile) {
    TestEnt* e = Ent();
    prefs->m_filing->m_untitled = 1;
    EditPoint("A", e, Pt3D(1, 0, 0));
    // Closing a command with a record sets the changed state whether or not the document has a
    // file.
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    EXPECT_EQ(menus_.Enabled(129, 7), 0);
    prefs->m_filing->m_untitled = 0;
    EditPoint("B", e, Pt3D(2, 0, 0));
    EXPECT_EQ(menus_.Enabled(129, 7), 1);
}

TEST_F(UndoListTest, PoppingCountsOneChangeLessForAutoSave) {
    TestEnt* e = Ent();
    EditPoint("A", e, Pt3D(1, 0, 0));
    // A start value of 3 is set by hand, so the test does not depend on how closing a command
    // counts.
    prefs->m_filing->m_commandCount = 3;
    UNDO_UndoCmd(0);
    EXPECT_EQ(prefs->m_filing->m_commandCount, 2);
    // The undo stack is empty by now, and the count still goes from 2 to 1.
    undo->PopUndo(); // also on an empty stack
    EXPECT_EQ(prefs->m_filing->m_commandCount, 1);
}

TEST_F(UndoListTest, TheCommandCounterStartsAgainAtOnePast32767) {
    // Empty commands are enough to advance the counter, and since they are dropped no stack grows
    // over the 32767 rounds.
    for (int i = 0; i < 32767; ++i) {
        ASSERT_EQ(undo->InitList("Empty", 1), 1);
        undo->CloseList();
    }
    EXPECT_EQ(undo->CommandCounter(), 32767);
    TestEnt* e = Ent();
    EditPoint("Wrapped", e, Pt3D(1, 0, 0));
    // 32767 is the largest value of a signed 16-bit number. The next number is 1, neither 0 nor a
    // negative one.
    EXPECT_EQ(undo->CommandCounter(), 1);
    EXPECT_EQ(undo->TopUndoCmd()->CmdID(), 1);
    EXPECT_EQ(undo->Invariant(), 1);
    EXPECT_EQ(menus_.Text(kEdit, 1), "Wrapped1");
}

TEST_F(UndoListTest, TheEditItemsSayUndoAndRedoWithTheCommandsName) {
    // This table gives the menu its words; the tests without one see only the name and the number.
    TestStringTable strings({{1618, "Undo"}, {3771, "Undo"}, {3984, "Redo"}, {3985, "Redo"}});
    struct Case {
        const char* name;
        const char* undoText;
        const char* redoText;
    };
    // Plain names get the verb; a name that says it already keeps its own words.
    const Case cases[] = {
        {"Line", "Undo Line 1", "Redo Line 1"},
        {"Undo Material ", "Undo Material 2", "Redo Material 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditPoint(c.name, Ent(), Pt3D(1, 0, 0));
        EXPECT_EQ(menus_.Text(kEdit, 1), c.undoText);
        ASSERT_EQ(UNDO_UndoCmd(0), 1);
        EXPECT_EQ(menus_.Text(kEdit, 2), c.redoText);
        EXPECT_EQ(menus_.Text(kEdit, 1), "Undo") << "nothing left to undo";
        ASSERT_EQ(UNDO_RedoCmd(0), 1);
        EXPECT_EQ(menus_.Text(kEdit, 1), c.undoText);
        EXPECT_EQ(menus_.Text(kEdit, 2), "Redo") << "nothing left to redo";
        // Clear empties the stacks but does not restart the numbers, so the second case expects 2.
        undo->Clear();
    }
}

TEST_F(UndoListTest, UndoAndRedoAreOfferedOnlyWhileThereIsACommandToTakeBackOrRestore) {
    struct Case {
        const char* step;
        std::function<void()> run;
        int undoEnabled;
        int redoEnabled;
    };
    TestEnt* e = Ent();
    // The steps build on each other: each row starts from the stacks the row before it left, so
    // their order cannot be changed.
    const Case cases[] = {
        {"a command done", [&] { EditPoint("A", e, Pt3D(1, 0, 0)); }, 1, 0},
        {"a second one", [&] { EditPoint("B", e, Pt3D(2, 0, 0)); }, 1, 0},
        {"one undone", [] { UNDO_UndoCmd(0); }, 1, 1},
        {"both undone", [] { UNDO_UndoCmd(0); }, 0, 1},
        {"one redone", [] { UNDO_RedoCmd(0); }, 1, 1},
        {"cleared", [] { undo->Clear(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.run();
        EXPECT_EQ(menus_.Enabled(kEdit, 1), c.undoEnabled);
        EXPECT_EQ(menus_.Enabled(kEdit, 2), c.redoEnabled);
    }
}

TEST_F(UndoListTest, ClearEmptiesBothStacksAndResetsTheMenus) {
    TestEnt* e = Ent();
    EditPoint("A", e, Pt3D(1, 0, 0));
    EditPoint("B", e, Pt3D(2, 0, 0));
    // Leaves one command on each stack, so that Clear has to empty both of them.
    UNDO_UndoCmd(0);
    undo->Clear();
    EXPECT_TRUE(undo->UndoStackIsEmpty());
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(menus_.Text(kEdit, 1), "");
    EXPECT_EQ(menus_.Text(kEdit, 2), "");
    EXPECT_EQ(e->m_pts[0], Pt3D(1, 0, 0)) << "discarding commands leaves the entities";
}

TEST_F(UndoListTest, LayerVisibilityAndWorkLayerSwapBothWays) {
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short b = layerlist->AddLayerUser("B", 0, 0);
    layerlist->SetVisible(a, 1);
    layerlist->SetVisible(b, 1);
    const unsigned short work = layerlist->GetWork();
    ASSERT_EQ(undo->InitList("Hide", 1), 1);
    // One call covers the visibility of the layers and the work layer, so it comes before either
    // is changed.
    undo->SaveLayers();
    layerlist->SetVisible(a, 0);
    layerlist->SetWork(b);
    undo->CloseList();

    UNDO_UndoCmd(0);
    EXPECT_EQ(layerlist->GetLayerBit(a, LAYER_VISIBLE), 1);
    EXPECT_EQ(layerlist->GetWork(), work);
    // Undo and redo exchange the saved state with the current one, which is why a further undo
    // below finds the first state again.
    UNDO_RedoCmd(0);
    EXPECT_EQ(layerlist->GetLayerBit(a, LAYER_VISIBLE), 0) << "redo hides it again";
    EXPECT_EQ(layerlist->GetWork(), b);
    UNDO_UndoCmd(0);
    EXPECT_EQ(layerlist->GetLayerBit(a, LAYER_VISIBLE), 1);
    EXPECT_EQ(layerlist->GetWork(), work);
}

TEST_F(UndoListTest, ACreatedLayerIsDeletedOnUndoAndTheCommandIsNotOfferedForRedo) {
    ASSERT_EQ(undo->InitList("New layer", 1), 1);
    const unsigned short id = layerlist->AddLayerUser("Fresh", 0, 0);
    // Deletes nothing now: it records that undo has to delete this layer. It needs the id, so
    // unlike the saves it comes after the layer is made.
    undo->RemoveLayer(id);
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_FALSE(layerlist->LayerExists(id));
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(UNDO_RedoCmd(0), 0);
}

// Undone, a made parent goes with the made work layer below it, while a layer below it that the
// command did not make stays, moved up to the parent's place; the saved work layer comes back.
TEST_F(UndoListTest, UndoingMadeLayersKeepsTheLayersBelowThemItDidNotMake) {
    const unsigned short work = layerlist->GetWork();
    ASSERT_EQ(undo->InitList("New layers", 1), 1);
    undo->SaveLayers();
    const unsigned short parent = layerlist->AddLayerUser("Parent", 0, 0);
    // The parent is only recorded here and still exists, so the next two layers can be put below
    // it.
    undo->RemoveLayer(parent);
    const unsigned short kept = layerlist->AddLayerUser("Kept", parent, 0);
    const unsigned short made = layerlist->AddLayerUser("Made", parent, 0);
    undo->RemoveLayer(made);
    // Makes undo delete the layer that is the work layer at that moment, so it has to bring the
    // saved one back.
    layerlist->SetWork(made);
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_FALSE(layerlist->LayerExists(parent));
    EXPECT_FALSE(layerlist->LayerExists(made)) << "the work layer too";
    ASSERT_TRUE(layerlist->LayerExists(kept));
    // A parent of 0 means the top level, where Parent itself was made.
    EXPECT_EQ(layerlist->GetParent(kept), 0);
    EXPECT_EQ(layerlist->GetWork(), work);
}

// The callbacks are plain functions without a context argument, so what they see is kept in static
// members. These outlive a test and are set back before use.
struct MiscProbe {
    static inline int restored = 0;
    static inline int released = 0;
    static inline long value = 0;
    static short Restore(EntData*, long* data, long length) {
        ++restored;
        // length counts bytes, so it is checked against the size of one long before the first
        // value is read.
        if (length >= long(sizeof(long))) value = data[0];
        return 1;
    }
    static void Release(long*) { ++released; }
};

TEST_F(UndoListTest, MiscDataComesBackThroughItsCallbackAndCannotBeRedone) {
    MiscProbe::restored = MiscProbe::released = 0;
    TestEnt* e = Ent();
    long data[2] = {42, 43};
    ASSERT_EQ(undo->InitList("Misc", 1), 1);
    EXPECT_EQ(undo->SaveMiscData(e, data, sizeof data, MiscProbe::Restore, MiscProbe::Release), 1);
    data[0] = 0; // the record holds its own copy
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_EQ(MiscProbe::restored, 1);
    // The array was set to 0 after the save, so 42 can only come from the record's own copy.
    EXPECT_EQ(MiscProbe::value, 42);
    EXPECT_TRUE(undo->RedoStackIsEmpty()) << "redo cannot put the command's data back";
    EXPECT_EQ(MiscProbe::released, 0) << "the data was used, not released";

    // A record discarded before it was used releases its data.
    ASSERT_EQ(undo->InitList("Misc 2", 1), 1);
    undo->SaveMiscData(e, data, sizeof data, MiscProbe::Restore, MiscProbe::Release);
    undo->CloseList();
    undo->Clear();
    // The counter was 0 up to here, so this 1 is the release of the second record alone; each
    // record is either restored or released.
    EXPECT_EQ(MiscProbe::released, 1);
}

TEST_F(UndoListTest, AViewRecordSwapsTheViewAndAsksForARepaint) {
    // The drawing's top and isometric views; the command turned top into isometric.
    ViewClass* fixtureView = curDrawView;
    ViewListClass views;
    viewlist = &views;
    ViewClass* top = views.Add(std::make_unique<ViewClass>());
    top->SetSubType(3);
    ViewClass* iso = views.Add(std::make_unique<ViewClass>());
    iso->SetSubType(7);
    VIEW_SetCurviewPtr(top);
    ASSERT_EQ(undo->InitList("View", 1), 1);
    // Saved while the top view is current; the change to the isometric view follows.
    undo->SaveView();
    VIEW_SetCurviewPtr(iso);
    undo->CloseList();
    const long repaints = top->RepaintCount();
    UNDO_UndoCmd(0);
    EXPECT_EQ(curDrawView, top);
    EXPECT_EQ(top->RepaintCount(), repaints + 1);
    UNDO_RedoCmd(0);
    EXPECT_EQ(curDrawView, iso);
    // The list and its two views are local, so the globals must stop pointing at them before the
    // test returns.
    viewlist = nullptr;
    curview = curDrawView = fixtureView;
}

TEST_F(UndoListTest, TheBoxDragsTransformGoesToTheOpenCommand) {
    Matrix4 m;
    m.translate(1, 2, 3);
    UNDO_SaveXForm(m); // no command: kept as it is
    // The translation in x is still 1, as given, because there is no command that would need the
    // inverse.
    EXPECT_DOUBLE_EQ(UNDO_GetSavedXForm()(3, 0), 1.0);
    ASSERT_EQ(undo->InitList("Drag", 1), 1);
    UNDO_SaveXForm(m);
    EXPECT_DOUBLE_EQ(UNDO_GetSavedXForm()(3, 0), -1.0) << "the command keeps the inverse";
    Matrix4 held;
    EXPECT_EQ(undo->GetSavedXForm(held), 1);
    // The open command holds the same inverse: a z of 3 has become -3.
    EXPECT_DOUBLE_EQ(held(3, 2), -3.0);
    undo->CloseList();
}

TEST_F(UndoListTest, PurgedEntitiesAreForgottenByTheCommandsThatRecordedThem) {
    TestEnt* keep = Ent();
    TestEnt* gone = Ent();
    LINK_AddPCLink(keep, gone, LINK_DIMENSION, 0, 1);
    ASSERT_EQ(undo->InitList("Edit", 1), 1);
    undo->SavePts(gone);
    // The saved links of keep include the one to gone. Undo would put it back pointing at freed
    // memory if the command were not told.
    undo->SaveLinks(keep);
    undo->SaveFlags(gone);
    gone->SetPts(0, Pt3D(9, 9, 9));
    undo->CloseList();

    // A tool throws the entity away for good and the next purge frees it.
    gone->m_flags.deleted = 1;
    // Has to run before the entity is freed. It takes the points, the flags and the link to gone
    // out of the recorded command.
    undo->ForgetEntities({gone});
    LINK_RemoveLinks(gone, 0, 0);
    thelist->Remove(gone);
    delete gone;
    UNDO_UndoCmd(0); // touches nothing freed (the sanitizer build checks)
    EXPECT_EQ(keep->m_links, nullptr) << "the saved record of the freed partner was dropped";
}

// The drawing's extents are gathered when asked, not after each edit: asked after a command, its
// undo and its redo, they are those of the drawing as it then is.
TEST_F(UndoListTest, TheDrawingsExtentsAskedAfterAnEditAreThoseOfTheEditedDrawing) {
    TestEnt* near = Ent({Pt3D(0, 0, 0), Pt3D(1, 2, 0)});
    TestEnt* far = Ent({Pt3D(0, 0, 0), Pt3D(100, 50, 0)});
    // Gives both entities their own extents first; the drawing's extents are then asked for after
    // each step.
    for (EntData* e : {static_cast<EntData*>(near), static_cast<EntData*>(far)})
        e->CalcExtents(17);
    struct Case {
        const char* step;
        std::function<void()> act;
        Pt3D max;
    };
    const Case cases[] = {
        {"read", [] {}, Pt3D(100, 50, 0)},
        {"far one deleted",
         [&] {
             ASSERT_EQ(undo->InitList("Delete", 1), 1);
             // This both marks the entity deleted and records it. With it gone the largest corner
             // is that of near, (1, 2, 0).
             undo->SaveWhichFlag(far, UNDO_FLG_DELETE);
             ASSERT_EQ(undo->CloseList(), 1);
         },
         Pt3D(1, 2, 0)},
        {"undone", [] { UNDO_UndoCmd(0); }, Pt3D(100, 50, 0)},
        {"redone", [] { UNDO_RedoCmd(0); }, Pt3D(1, 2, 0)},
        {"far one moved in",
         [&] {
             // The redo before this row left far deleted, so it is brought back before it is
             // edited.
             UNDO_UndoCmd(0);
             ASSERT_EQ(undo->InitList("Edit", 1), 1);
             ASSERT_EQ(undo->SavePts(far), 1);
             far->SetPts(1, Pt3D(3, 1, 0));
             far->CalcExtents(17);
             ASSERT_EQ(undo->CloseList(), 1);
         },
         Pt3D(3, 2, 0)},
        {"the move undone", [] { UNDO_UndoCmd(0); }, Pt3D(100, 50, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        Pt3D min, max;
        ENTLIST_DrawingExtents(&min, &max);
        EXPECT_TRUE(Near(min, Pt3D(0, 0, 0)));
        EXPECT_TRUE(Near(max, c.max)) << max.x << " " << max.y << " " << max.z;
    }
}

// The window rectangles after an undo or a redo: a delete taken back or done again where it was
// made brings back entities whose rectangles still fit the view, and walks nothing; a moved
// entity's undo, or a delete undone after the view was mapped anew without it, passes again.
TEST_F(UndoListTest, ADeleteUndoneWhereItWasMadeMakesNoWindowExtentsPass) {
    TestEnt* e = Ent({Pt3D(0, 0, 0), Pt3D(1, 2, 0)});
    Ent({Pt3D(5, 5, 0), Pt3D(6, 7, 0)});
    const auto remove = [&] {
        ASSERT_EQ(undo->InitList("Delete", 1), 1);
        undo->SaveWhichFlag(e, UNDO_FLG_DELETE);
        ASSERT_EQ(undo->CloseList(), 1);
    };
    struct Case {
        const char* step;
        std::function<void()> act;
        unsigned long passes;
    };
    const Case cases[] = {
        {"deleted", remove, 0},
        {"undone", [] { UNDO_UndoCmd(0); }, 0},
        {"redone", [] { UNDO_RedoCmd(0); }, 0},
        {"undone after the view was mapped anew",
         [] {
             ENTLIST_AssignObjectUpdate(1);
             // Passes over the window extents while e is deleted, so its rectangle is left out.
             // That is the first of the two expected passes; the undo makes the second.
             ENTLIST_UpdateWindowExtents(0);
             UNDO_UndoCmd(0);
         },
         2},
        {"a point edit undone",
         [&] {
             // The edit itself makes no pass, so the one expected here belongs to the undo.
             EditPoint("Edit", e, Pt3D(3, 3, 0));
             UNDO_UndoCmd(0);
         },
         1},
        {"deleted again and undone",
         [&] {
             remove();
             UNDO_UndoCmd(0);
         },
         0},
        {"deleted with a point edit in the same command, undone and redone",
         [&] {
             ASSERT_EQ(undo->InitList("Delete", 1), 1);
             undo->SaveWhichFlag(e, UNDO_FLG_DELETE);
             // No point is changed, yet the record is enough: with it the command no longer counts
             // as a mere delete, and each of the two undos and the redo makes one pass, 3 in all.
             undo->SavePts(e);
             ASSERT_EQ(undo->CloseList(), 1);
             UNDO_UndoCmd(0);
             UNDO_RedoCmd(0);
             UNDO_UndoCmd(0);
         },
         3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.step);
        // The counter runs on over the whole program, so each row is measured as a difference.
        const unsigned long before = ENTLIST_WindowExtentsPasses();
        c.act();
        EXPECT_EQ(ENTLIST_WindowExtentsPasses() - before, c.passes);
    }
    EXPECT_EQ(e->m_flags.deleted, 0);
}

} // namespace
