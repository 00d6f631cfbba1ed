/*
 * Checks the layer tree behind the global layerlist: naming, walking, inherited attributes, the
 * work layer, moving and deleting, and the notices sent on changes. The tests begin with the root,
 * id 0, and the default layers 1 to 3, of which 3 is the work layer; bare numbers in the checks
 * refer to these. Entities that log the calls made to them show what layer operations do to the
 * entity list. Dialog answers and redraws come through global slots and hooks, so a test that sets
 * one clears it again before it ends.
 */
#include "display/views/docwindow.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/layers.h"
#include "platform/system/sys_deletelayer.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LayersTest = EntityTest;

// The text is copied into the string before the buffer goes out of scope. For ids of existing
// layers only, as a null result is not handled.
std::string Name(unsigned short id) {
    char buf[256];
    return layerlist->GetName(id, buf, sizeof buf);
}

// Records the undo calls it receives.
class Watched : public EntData {
public:
    // The type is set here because these entities are made with new and not through the fixture's
    // Add.
    Watched() { m_flags.SetType(ENT_BASE); }
    // Keeps the deleted flag as it is at the moment of the call, which shows whether the undo
    // record came before or after the change.
    void Undo(UndoActionType action, UndoFlagType flag) override {
        calls.push_back({action, flag, m_flags.deleted});
    }
    struct Call {
        UndoActionType action;
        UndoFlagType flag;
        unsigned char deletedBefore;
    };
    std::vector<Call> calls;
};

// Counts how often its extents are made.
class Measured : public EntData {
public:
    Measured() { m_flags.SetType(ENT_BASE); }
    // Counts and then does the real work, so the entity still ends up with proper extents.
    void CalcExtents(short what) override {
        ++made;
        EntData::CalcExtents(what);
    }
    int made = 0;
};

// After entities were added behind last: those up to last, the hidden ones never, and of the
// added ones only those not current have their extents made again; without a last all were
// added. The notice itself goes out as for an added layer. A caller that counted the added ones
// not current (hidden ones too) gets the same, the walk ending at the last of them.
TEST_F(LayersTest, NotifyAddedRedoesOnlyTheExtentsNotCurrent) {
    // Case one, last = 1: entities 0 and 1 are redone as old ones. Of the added 2 to 5, 3 is
    // hidden and 4 current, which leaves 2 and 5. Not current are 2, 3 and 5, hence the count 3.
    struct Case {
        int last; // index of last, -1 for none
        std::vector<int> made;
        long notCurrent; // of the added ones
    };
    // Entity 3 is hidden; entities 1 and 4 are current.
    const Case cases[] = {
        {1, {1, 1, 1, 0, 0, 1}, 3}, {-1, {1, 0, 1, 0, 0, 1}, 4}, {4, {1, 1, 1, 0, 1, 1}, 1}};
    // Each case runs without a count (-1) and with the right one; both must redo the same
    // entities.
    for (Case const& c : cases)
        for (long counted : {-1L, c.notCurrent}) {
            SCOPED_TRACE(::testing::Message() << c.last << " counted " << counted);
            thelist->FreeList(1);
            std::vector<Measured*> e;
            for (int i = 0; i < 6; ++i)
                e.push_back(Add<Measured>(ENT_BASE));
            e[3]->m_flags.shown = 0;
            // The source id serves only as a mark here: the function passed below takes 1 to mean
            // that the extents are current.
            e[1]->m_sourceId = e[4]->m_sourceId = 1;
            // Cleared so that a later nonzero value can come only from this notice.
            WINDOW_fileChangedState = 0;
            LAYER_NotifyAdded(
                c.last < 0 ? nullptr : e[size_t(c.last)],
                [](EntData const* x) { return x->m_sourceId == 1; }, 1, counted);
            std::vector<int> made;
            for (Measured* x : e)
                made.push_back(x->made);
            EXPECT_EQ(made, c.made);
            EXPECT_NE(WINDOW_fileChangedState, 0) << "the drawing is marked changed";
        }
    // A count that ends the walk early leaves the rest as they are.
    thelist->FreeList(1);
    // Both entities are not current but the count says 1, so the walk must end after the first.
    // The count is taken at its word, and one that is too low leaves extents undone.
    std::vector<Measured*> twice = {Add<Measured>(ENT_BASE), Add<Measured>(ENT_BASE)};
    LAYER_NotifyAdded(
        nullptr, [](EntData const*) { return false; }, 1, 1);
    EXPECT_EQ(twice[0]->made, 1);
    EXPECT_EQ(twice[1]->made, 0);
    thelist->FreeList(1);
    std::vector<Measured*> e = {Add<Measured>(ENT_BASE), Add<Measured>(ENT_BASE)};
    LAYER_NotifyChange(1, 1);
    EXPECT_EQ(e[0]->made + e[1]->made, 2) << "a plain notice makes all again";
}

TEST_F(LayersTest, HeldNoticesTellNoOneUntilTheLastHoldEnds) {
    // Static because a lambda without captures, as used for the hook, can reach no ordinary local.
    // It keeps its value between runs, hence the reset.
    static int popups = 0;
    popups = 0;
    WINDOW_drawPopupsHook = [] { ++popups; };
    // Runs the step and tells whether it marked the drawing changed or asked for a popup redraw.
    auto changes = [](auto make) {
        WINDOW_fileChangedState = 0;
        const int before = popups;
        make();
        return WINDOW_fileChangedState != 0 || popups != before;
    };
    // Holds are counted: two are taken, so the first release must not yet let notices through.
    LAYER_HoldNotices(true);
    LAYER_HoldNotices(true);
    EXPECT_TRUE(LAYER_NoticesHeld());
    EXPECT_FALSE(changes([] { LayerClass apart(1, nullptr); }));
    EXPECT_FALSE(changes([] { layerlist->AddLayerUser("Held", 0, 1); }));
    LAYER_HoldNotices(false);
    EXPECT_FALSE(changes([] { layerlist->AddLayerUser("Still held", 0, 1); })) << "one hold left";
    LAYER_HoldNotices(false);
    LAYER_HoldNotices(false); // one release too many changes nothing
    EXPECT_FALSE(LAYER_NoticesHeld());
    EXPECT_TRUE(changes([] { layerlist->AddLayerUser("Told", 0, 1); }));
    LAYER_HoldNotices(true);
    // A counter gone down to -1 would be back at 0 after this hold, and nothing would be held.
    EXPECT_TRUE(LAYER_NoticesHeld()) << "a release too many is not kept for later";
    LAYER_HoldNotices(false);
    WINDOW_drawPopupsHook = nullptr;
    WINDOW_fileChangedState = 0;
}

TEST_F(LayersTest, NewDrawingHasTheDefaultLayers) {
    EXPECT_EQ(Name(0), "ROOT");
    EXPECT_EQ(Name(1), "Construction");
    EXPECT_EQ(Name(2), "Dimension");
    EXPECT_EQ(Name(3), _MakeDefLayerName(nullptr, 1));
    EXPECT_EQ(layerlist->GetWork(), 3);
    for (unsigned short id : {1, 2, 3})
        EXPECT_TRUE(layerlist->IsVisible(id)) << id;
    EXPECT_TRUE(layerlist->IsTypeUser(3));
    EXPECT_EQ(layerlist->GetType(0), LAYER_TYPE_ROOT);
    EXPECT_EQ(layerlist->LayerQtyUser(1, LAYER_NONE), 3);
    EXPECT_FALSE(layerlist->LayerExists(4));
    // Without defaults there is only the root, which the count leaves out, and no work layer until
    // one is set.
    LayerClass bare(0, nullptr);
    EXPECT_EQ(bare.LayerQty(LAYER_TYPE_ANY, 1, LAYER_NONE), 0);
    EXPECT_EQ(bare.GetWork(), LAYER_NONE);
}

TEST_F(LayersTest, GeneratedNames) {
    const unsigned short next = layerlist->AddLayerUser(nullptr, 0, 0);
    // The default work layer has already used number 1.
    EXPECT_EQ(Name(next), _MakeDefLayerName(nullptr, 2));
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short a1 = layerlist->AddLayerUser(nullptr, a, 0);
    const unsigned short a2 = layerlist->AddLayerUser(nullptr, a, 0);
    // Below a named parent the generated name is the parent's name and a running number.
    EXPECT_EQ(Name(a1), "A-1");
    EXPECT_EQ(Name(a2), "A-2");
    const unsigned short a21 = layerlist->AddLayerUser(nullptr, a2, 0);
    EXPECT_EQ(Name(a21), "A-2-1");
    char full[256];
    EXPECT_STREQ(layerlist->GetFullName(a21, full, sizeof full), "A/A-2/A-2-1");
    // The separator can be chosen; it is a slash when none is given.
    EXPECT_STREQ(layerlist->GetFullName(a21, full, sizeof full, ':'), "A:A-2:A-2-1");
    // LAYER_NONE as the number means no suffix.
    EXPECT_STREQ(_MakeDefLayerName("P", LAYER_NONE), "P");
    // "A" is taken below the root, so a number is appended, starting with 0.
    EXPECT_STREQ(layerlist->MakeUniqueNameUser("A", 0, 0), "A0");
}

TEST_F(LayersTest, SiblingsOfOneTypeShareNoName) {
    const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
    // Adding a name that a sibling of the same type already has gives back that sibling's id and
    // makes no new layer.
    EXPECT_EQ(layerlist->AddLayerUser("Walls", 0, 0), walls);
    // Names are compared within one type only, so a symbol layer may share its name with a user
    // layer.
    const unsigned short sym = layerlist->AddLayerSymbol("Walls", 0, 0);
    EXPECT_NE(sym, walls);
    EXPECT_TRUE(layerlist->IsTypeSymbol(sym));
    EXPECT_EQ(layerlist->FindByNameUser("Walls", 0, 0), walls);
    EXPECT_EQ(layerlist->FindByNameSymbol("Walls", 0, 0), sym);
    EXPECT_EQ(layerlist->FindByName(nullptr, LAYER_TYPE_ANY, 1, 0), LAYER_NONE);
    // 3 is not a layer type, and below, 77 is not a layer. Both are refused with LAYER_NONE.
    EXPECT_EQ(layerlist->AddLayer(3, "Bad", 0, 0, 0, nullptr, 0), LAYER_NONE);
    EXPECT_EQ(layerlist->AddLayerUser("Orphan", 77, 0), LAYER_NONE);
}

TEST_F(LayersTest, DeletedSlotsAreReused) {
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short b = layerlist->AddLayerUser("B", 0, 0);
    EXPECT_EQ(layerlist->DeleteLayer(a, 1, 0), 1);
    EXPECT_FALSE(layerlist->LayerExists(a));
    // The freed id goes to the next new layer, so an id kept across a deletion may later stand for
    // a different layer.
    EXPECT_EQ(layerlist->AddLayerUser("C", 0, 0), a);
    EXPECT_TRUE(layerlist->LayerExists(b));
    EXPECT_EQ(layerlist->DeleteLayer(layerlist->GetWork(), 1, 0), 0) << "not the work layer";
    EXPECT_EQ(layerlist->DeleteLayer(0, 1, 0), 0) << "not the root";
    EXPECT_EQ(layerlist->DeleteLayer(200, 1, 0), 0);
}

TEST_F(LayersTest, InheritedVisibility) {
    const unsigned short parent = layerlist->AddLayerUser("Parent", 0, 0);
    const unsigned short child = layerlist->AddLayerUser("Child", parent, 0);
    layerlist->SetVisible(parent, 0);
    // Preset to -1, which is neither answer, so a result that is not filled in would show.
    short own = -1, byAncestor = -1;
    // The return value is what counts in the end: the child's own bit is still on, but its parent
    // hides it.
    EXPECT_EQ(layerlist->IsVisible(child, &own, &byAncestor), 0);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(byAncestor, 1);
    layerlist->SetWork(child);
    // The work layer counts as visible even below a hidden parent, so that one can see what is
    // being drawn.
    EXPECT_EQ(layerlist->IsVisible(child, &own, &byAncestor), 1);
    // A layer above the work layer answers 1 as well, with the third result set.
    EXPECT_EQ(layerlist->IsWork(parent, &own, &byAncestor), 1);
    EXPECT_EQ(byAncestor, 1);
    // The exception holds for the work layer alone; its parent remains hidden.
    EXPECT_EQ(layerlist->IsVisible(parent), 0);
    layerlist->SetLocked(parent, 1);
    // A lock passes down in the same way, though the child's own bit is 0.
    EXPECT_EQ(layerlist->IsLocked(child, &own, &byAncestor), 1);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(byAncestor, 1);
}

TEST_F(LayersTest, TopmostAncestorColourWins) {
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short b = layerlist->AddLayerUser("B", a, 0);
    const unsigned short c = layerlist->AddLayerUser("C", b, 0);
    layerlist->SetColor(a, RGB8(1, 0, 0));
    layerlist->SetColor(b, RGB8(2, 0, 0));
    layerlist->SetColor(c, RGB8(3, 0, 0));
    RGB8 colour, own;
    short byAncestor = 0;
    // All three have a colour, and the one nearest the root is used; C's own is still reported
    // separately.
    layerlist->GetColor(c, colour, &own, &byAncestor);
    EXPECT_TRUE(colour == RGB8(1, 0, 0));
    EXPECT_TRUE(own == RGB8(3, 0, 0));
    EXPECT_EQ(byAncestor, 1);
    layerlist->SetColor(b, static_cast<unsigned char>(2)); // a table index
    // Index 255 takes A out of the choice, so B's index 2 is now the topmost. C was given an RGB
    // colour, so its own index reads 255.
    layerlist->SetColor(a, static_cast<unsigned char>(255));
    unsigned char index = 0, ownIndex = 0;
    layerlist->GetColor(c, index, &ownIndex, &byAncestor);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(ownIndex, 255);
    EXPECT_TRUE(layerlist->IsUseColor(c));
}

TEST_F(LayersTest, RecursiveWalkClimbsBackOutOfDeepBranches) {
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short a1 = layerlist->AddLayerUser("A1", a, 0);
    const unsigned short a11 = layerlist->AddLayerUser("A11", a1, 0);
    const unsigned short a111 = layerlist->AddLayerUser("A111", a11, 0);
    const unsigned short b = layerlist->AddLayerUser("B", 0, 0);
    const unsigned short s = layerlist->AddLayerSketch("S", a1, 0);
    std::vector<unsigned short> walk;
    // FindNext keeps no state: type, depth flag and starting layer must be the same as in
    // FindFirst, or the walk changes course.
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, LAYER_NONE))
        walk.push_back(id);
    // Parents come before their children. After A111 the walk has to climb over A11, A1 and A to
    // reach B; the sketch layer S is left out by its type.
    EXPECT_EQ(walk, (std::vector<unsigned short>{1, 2, 3, a, a1, a11, a111, b}));
    std::vector<unsigned short> under;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_ANY, 1, a); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_ANY, 1, a))
        under.push_back(id);
    // The starting layer is not part of its own walk, and the walk ends with its branch and does
    // not go on to B.
    EXPECT_EQ(under, (std::vector<unsigned short>{a1, a11, a111, s}));
    EXPECT_EQ(layerlist->FindFirst(LAYER_TYPE_ANY, 0, a), a1);
    EXPECT_EQ(layerlist->FindNext(a1, LAYER_TYPE_ANY, 0, a), LAYER_NONE);
    kvoList ids;
    EXPECT_EQ(layerlist->FindAll(ids, LAYER_TYPE_SKETCH, 1, LAYER_NONE), 1);
    // The list stores ids in its pointer slots; they are numbers and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ids.Data(0)), s);
    short depth = 0;
    EXPECT_EQ(layerlist->HasAncestor(a111, a, 0, &depth), 1);
    // Steps from A111 up to A: A11, A1, A. A limit of 0 means any distance, while the limit 2 in
    // the next check stops short of A.
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(layerlist->HasAncestor(a111, a, 2, &depth), 0);
    EXPECT_EQ(layerlist->HasAncestor(a, a, 0, &depth), 0) << "not its own ancestor";
    // The upper layer comes first here, the other way round from HasAncestor.
    EXPECT_EQ(layerlist->IsDimension(a, a111), 1);
    EXPECT_EQ(layerlist->IsDimension(b, a111), 0);
    EXPECT_EQ(layerlist->GetParent(a111), a11);
    EXPECT_EQ(layerlist->GetParent(0), LAYER_NONE);
}

TEST_F(LayersTest, AttributeBits) {
    LayerItem* item = layerlist->GetLayerItem(1);
    // The type must come through unchanged when a bit outside the attributes is passed.
    EXPECT_EQ(item->SetBit(1, 0x80), 0);
    EXPECT_EQ(item->Type(), LAYER_TYPE_USER);
    // The result is the state before the call, which is why setting the lock gives 0 and clearing
    // it gives 1.
    EXPECT_EQ(item->SetBit(1, LAYER_LOCKED), 0);
    EXPECT_EQ(item->SetBit(0, LAYER_LOCKED), 1);
    EXPECT_EQ(layerlist->TogLayerBit(1, LAYER_USECOLOR), 0);
    EXPECT_EQ(layerlist->GetLayerBit(1, LAYER_USECOLOR), 1);
    EXPECT_TRUE(LayerItem::IsValidAttrBit(LAYER_WORK));
    // Selectable is changed through its own setter and is not accepted as an attribute bit.
    EXPECT_FALSE(LayerItem::IsValidAttrBit(LAYER_SELECTABLE));
    EXPECT_TRUE(layerlist->IsSelectable(1));
    layerlist->SetSelectable(1, 0);
    EXPECT_FALSE(layerlist->IsSelectable(1));
    EXPECT_EQ(layerlist->GetLayerBit(99, LAYER_VISIBLE), 0);
}

TEST_F(LayersTest, StepsBetweenUserLayers) {
    // The work layer 3 is the last user layer; 1 is the first.
    EXPECT_EQ(layerlist->IncrLayer(3), LAYER_NONE);
    // A step returns the new work layer and makes it current. At either end it returns LAYER_NONE
    // and the work layer stays.
    EXPECT_EQ(layerlist->DecrLayer(3), 2);
    EXPECT_EQ(layerlist->GetWork(), 2);
    EXPECT_EQ(layerlist->DecrLayer(3), 1);
    EXPECT_EQ(layerlist->DecrLayer(3), LAYER_NONE) << "the first user layer";
    EXPECT_EQ(layerlist->GetWork(), 1);
    EXPECT_EQ(layerlist->IncrLayer(1), 2);
    EXPECT_EQ(layerlist->IsVisible(1), 0) << "mode 1 hides the other user layers";
    EXPECT_EQ(layerlist->IsVisible(2), 1);
    // The work layer is 2 and layer 3 follows it, so outside symbol mode this step would succeed;
    // the mode alone blocks it.
    globals->m_symbolMode = 1;
    EXPECT_EQ(layerlist->IncrLayer(3), LAYER_NONE);
    EXPECT_EQ(layerlist->IsolateLayer(1, 3), 0);
    globals->m_symbolMode = 0;
}

TEST_F(LayersTest, IsolateHidesEverythingElse) {
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    EXPECT_EQ(layerlist->IsolateLayer(a, 3), 1);
    EXPECT_EQ(layerlist->GetWork(), a);
    for (unsigned short id : {1, 2, 3})
        EXPECT_EQ(layerlist->IsVisible(id), 0) << id;
    // Plays the user's choice: the id is written through the pointer and 1 confirms it. Calling
    // IsolateLayer with id 0 is what opens the chooser.
    DLG_LayerChangeResponderSlot() = [](const char*, unsigned short* id) -> short {
        *id = 2;
        return 1;
    };
    EXPECT_EQ(layerlist->IsolateLayer(0, 0), 1);
    EXPECT_EQ(layerlist->GetWork(), 2);
    DLG_LayerChangeResponderSlot() = nullptr;
    EXPECT_EQ(layerlist->IsolateLayer(0, 0), 0) << "a cancelled chooser";
}

TEST_F(LayersTest, WorkLayerThatAssignsItsStyleSetsTheCurrentPen) {
    pwLineFont red;
    red.SetRGB(RGB8(255, 0, 0));
    // The 1 before the pen makes the layer hand its pen on when it becomes the work layer.
    const unsigned short styled = layerlist->AddLayer(LAYER_TYPE_USER, "Styled", 0, 0, 1, &red, 0);
    layerlist->SetWork(styled);
    EXPECT_TRUE(globals->m_linePen.GetRGB() == RGB8(255, 0, 0));
    // There is one work layer at a time, so the bit has to leave layer 3.
    EXPECT_EQ(layerlist->GetLayerBit(3, LAYER_WORK), 0);
    EXPECT_EQ(layerlist->GetLayerBit(styled, LAYER_WORK | LAYER_VISIBLE), 1);
    pwLineFont blue;
    blue.SetRGB(RGB8(0, 0, 255));
    // The opposite direction: setting the current pen also writes it into the work layer.
    layerlist->SetCurFont(blue);
    EXPECT_TRUE(layerlist->GetFont(styled).GetRGB() == RGB8(0, 0, 255));
}

TEST_F(LayersTest, DeletingALayerRecordsItsEntitiesDeletion) {
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short sub = layerlist->AddLayerUser("Sub", a, 0);
    auto* onA = new Watched;
    auto* onSub = new Watched;
    auto* member = new Watched;
    auto* elsewhere = new Watched;
    onA->m_flags.layerId = a;
    onA->m_flags.selected = 1;
    onSub->m_flags.layerId = sub;
    member->m_flags.layerId = a;
    member->m_flags.membership = 1;
    SmartStruct* fakeLinks = reinterpret_cast<SmartStruct*>(member); // only "present or not"
    // Points at the entity itself merely to be non-null. It must not be followed, and it is
    // cleared at the end of the test before the entity is freed.
    member->m_links = fakeLinks;
    for (EntData* e : {onA, onSub, member, elsewhere})
        thelist->Insert(e);

    EXPECT_EQ(layerlist->HasEntities(a, nullptr), 1);
    long direct = 0;
    // Counts A and the layers below it: onA and onSub. The linked member is left out although it
    // lies on A; the second result counts A alone.
    EXPECT_EQ(layerlist->GetEntityCount(a, &direct), 2);
    EXPECT_EQ(direct, 1);

    // With 1 as the last argument DeleteLayer asks first. The answer 0 must leave layer and
    // entities untouched; the later call passes 0 and does not ask.
    SYS_DeleteLayerResponder() = [] { return short(0); };
    EXPECT_EQ(layerlist->DeleteLayer(a, 1, 1), 0) << "the user declines";
    EXPECT_TRUE(layerlist->LayerExists(a));
    SYS_DeleteLayerResponder() = nullptr;

    EXPECT_EQ(layerlist->DeleteLayer(a, 1, 0), 1);
    EXPECT_FALSE(layerlist->LayerExists(sub));
    // The deletion reaches the sublayer too, and each entity is recorded exactly once.
    for (Watched* e : {onA, onSub}) {
        EXPECT_EQ(e->m_flags.deleted, 2);
        ASSERT_EQ(e->calls.size(), 1u);
        EXPECT_EQ(e->calls[0].action, UNDO_FLAG);
        EXPECT_EQ(e->calls[0].flag, UNDO_FLG_DELETE);
        EXPECT_EQ(e->calls[0].deletedBefore, 0) << "recorded before the change";
    }
    EXPECT_EQ(onA->m_flags.selected, 0);
    EXPECT_EQ(member->m_flags.deleted, 0);
    EXPECT_EQ(member->m_flags.layerId, layerlist->GetWork()) << "a linked member moves";
    EXPECT_TRUE(elsewhere->calls.empty());
    member->m_links = nullptr;
}

TEST_F(LayersTest, MovingAndEntityHelpers) {
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short b = layerlist->AddLayerUser("B", 0, 0);
    // The order 1, 2, 3, A, B becomes 1, 2, 3, B, A. MoveDown restores it, and a second one fails
    // because B is then last.
    EXPECT_EQ(layerlist->MoveUp(b), 1);
    EXPECT_EQ(layerlist->GetLayerItem(b)->NextSib(), layerlist->GetLayerItem(a));
    EXPECT_EQ(layerlist->MoveDown(b), 1);
    EXPECT_EQ(layerlist->GetLayerItem(a)->NextSib(), layerlist->GetLayerItem(b));
    EXPECT_EQ(layerlist->MoveDown(b), 0);
    EXPECT_EQ(layerlist->MoveUp(1), 0);
    // Three default layers, A and B; the count includes the layer asked.
    EXPECT_EQ(layerlist->GetLayerItem(a)->SibCount(), 5);
    EXPECT_EQ(layerlist->GetLayerItem(0)->SubLayerCount(1), 5);

    EntData* e = Add(ENT_BASE);
    e->m_flags.layerId = a;
    e->m_flags.selected = 1;
    layerlist->SetVisible(a, 0); // deselects what it hides
    EXPECT_EQ(e->m_flags.selected, 0);
}

} // namespace
