// The solid quick bar: what a selected solid loads, the solid the feature callbacks edit, and
// the one-step change of a solid that a failed regeneration takes back.
#include "tools/solids/soliduio_quickbar.h"

#include "model/entities/linkmgr.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/primitives.h"
#include "model/solids/tests/solidtools_fixture.h"

namespace {

// Works on solids that have just a subtype and on small blocks, and calls the quick bar functions
// directly, without running a tool. The bar's entity and the loaders set per subtype are global,
// so the teardown clears both; a loader left behind would still be called in a later test.
class SolidQuickBar : public SolidTools {
protected:
    void TearDown() override {
        gQBarEnt = nullptr;
        for (unsigned char s : {212, 100})
            SOLIDUIO_SetQuickbarLoader(s, nullptr);
        SolidTools::TearDown();
    }
    // The solid is in the current list but has not been regenerated, which is enough for the tests
    // that ask which solid the bar loads or edits.
    SolidClass* NewSolid(unsigned char subtype) {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(subtype);
        thelist->Insert(s);
        return s;
    }
};

// A loader is a plain function pointer and cannot carry a test's own data, so the solid it was
// called for is handed back through this global.
SolidClass* gLoadedFor = nullptr;
void RecordLoad(SolidClass* s) {
    gLoadedFor = s;
}

TEST_F(SolidQuickBar, TheEditedSolidIsOnlyALiveSolidOfTheCurrentDrawing) {
    struct Case {
        const char* name;
        void (*lose)(SolidClass* s, EntListClass*& list);
    };
    // Static, so that the lambdas below can name it without a capture; one with a capture would
    // not convert to the function pointer in Case.
    static EntListClass other;
    const Case cases[] = {
        {"deleted", [](SolidClass* s, EntListClass*&) { s->m_flags.SetDeleted(1); }},
        {"deletion pending", [](SolidClass* s, EntListClass*&) { s->m_flags.SetDeleted(2); }},
        {"purged",
         [](SolidClass* s, EntListClass*& list) {
             // The solid leaves the list before it is freed, so the list holds no dangling entry.
             // From here on s is dangling too, and the test does not use it again.
             list->Remove(s);
             delete s;
         }},
        {"another drawing's window", [](SolidClass*, EntListClass*&) { thelist = &other; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case points thelist at another list. The saved pointer brings the drawing back
        // before the next solid is inserted.
        EntListClass* list = thelist;
        SolidClass* s = NewSolid(212);
        gQBarEnt = s;
        // Shows that the solid was accepted while alive, so the null read after lose is due to
        // that one step.
        ASSERT_EQ(static_cast<SolidClass*>(gQBarEnt), s);
        c.lose(s, list);
        EXPECT_EQ(static_cast<SolidClass*>(gQBarEnt), nullptr);
        thelist = list;
        gQBarEnt = nullptr;
    }
}

TEST_F(SolidQuickBar, APickedFaceLoadsTheFeatureThatMadeIt) {
    SolidClass* hole = NewSolid(212);
    SolidClass* later = NewSolid(16);
    // The hole step holds face 77; the later step follows it in the feature history.
    if (!hole->data.FaceIds) hole->data.FaceIds = new kvoList(sizeof(int32_t), 10);
    const int32_t face = 77;
    hole->data.FaceIds->Add(&face);
    // The hole is the parent and the later step its child. Through this feature link a pick on the
    // later solid can be traced back to the hole.
    LINK_AddPCLink(hole, later, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
    // Set for 212 alone: a load for the later solid, subtype 16, would not reach RecordLoad and
    // gLoadedFor would stay null.
    SOLIDUIO_SetQuickbarLoader(212, &RecordLoad);
    gSelect->SelectOne(later, 1, 1, 0);
    ASSERT_GT(gSelect->count, 0);
    SelectInfoStruct& rec = gSelect->records[0];
    // Adds face 77 to the selection record of the later solid, though the id is listed in the
    // hole's FaceIds. The call below is given the later solid and must still load the hole.
    ENTSEL_AddPId(&rec, later, 77, Pt3D(), nullptr, 6);
    rec.kind = 6;
    gLoadedFor = nullptr;
    SOLIDUIO_Quickbar(later);
    EXPECT_EQ(gLoadedFor, hole);
    EXPECT_EQ(static_cast<SolidClass*>(gQBarEnt), hole);
    gSelect->DeSelect(0);
}

TEST_F(SolidQuickBar, ASphereLoadsNoFieldsAndNoCallback) {
    SolidClass* sphere = NewSolid(100);
    QBAR_Activate(nullptr, 1);
    // This test sets no loader for subtype 100, so the call has to leave the bar without a
    // callback and without an entity.
    SOLIDUIO_Quickbar(sphere);
    EXPECT_EQ(gQBar->callback, nullptr);
    EXPECT_EQ(static_cast<SolidClass*>(gQBarEnt), nullptr);
}

struct Size {
    double d1;
};
// The data pointer is the one given to SOLIDUIO_ChangeSolid, passed on untyped, so the caller must
// hand in a Size.
void WriteD1(SolidClass* s, void* data) {
    s->data.D1 = static_cast<Size*>(data)->d1;
}

// A block whose recorded state is its points, so that its change leaves a command.
class RecordedBlock : public BlockClass {
public:
    RecordedBlock() : BlockClass(Pt3D(0, 0, 0), 2, 3, 4) {}
    // Counts the requests to record the solid's data and turns them into requests to record its
    // points; other actions pass unchanged. The count shows that a state was recorded even when
    // the command has been taken back.
    void Undo(UndoActionType action, UndoFlagType flag) override {
        if (action == UNDO_MISC_DATA) ++recorded;
        BlockClass::Undo(action == UNDO_MISC_DATA ? UNDO_PTS : action, flag);
    }
    int recorded = 0;
};

TEST_F(SolidQuickBar, AChangeIsOneUndoStepAndAFailedOneIsTakenBack) {
    TestStrings names{{{1280, "Change Block"}}};
    auto* block = new RecordedBlock();
    ASSERT_NE(block->data.Body, nullptr);
    thelist->Insert(block);
    const long commands = undo->UndoCount();
    Size bigger{5};
    EXPECT_EQ(SOLIDUIO_ChangeSolid(block, 1280, &WriteD1, &bigger), 1);
    EXPECT_EQ(block->data.D1, 5);
    ASSERT_NE(block->data.Body, nullptr);
    EXPECT_EQ(block->recorded, 1);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(TopUndo(), "Change Block");

    // A block side of 0 cannot be built. The state is recorded a second time, so recorded becomes
    // 2, but the undo count returns to its value after the first change.
    Size none{0};
    EXPECT_EQ(SOLIDUIO_ChangeSolid(block, 1280, &WriteD1, &none), 0);
    EXPECT_EQ(block->recorded, 2);
    EXPECT_EQ(undo->UndoCount(), commands + 1) << "the failed change is undone at once";
    EXPECT_NE(block->data.Body, nullptr) << "the old body stays";
}

TEST_F(SolidQuickBar, AFailedChangeThatRecordedNothingLeavesEarlierCommandsAlone) {
    TestStrings names{{{1280, "Change Block"}, {1281, "Earlier"}}};
    // A plain block, not a RecordedBlock: its failed change leaves no command of its own. Undoing
    // regardless would then take back "Earlier", which the checks below rule out.
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
    thelist->Insert(block);
    undo->InitList("Earlier", 1);
    block->Undo(UNDO_PTS, UNDO_FLG_NONE);
    undo->CloseList();
    const long commands = undo->UndoCount();
    Size none{0};
    EXPECT_EQ(SOLIDUIO_ChangeSolid(block, 1280, &WriteD1, &none), 0);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(TopUndo(), "Earlier");
}

} // namespace
