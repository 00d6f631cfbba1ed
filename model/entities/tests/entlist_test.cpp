/*
 * Exercises the doubly linked entity list: inserting, removing, moving, taking over and freeing
 * its elements, and the commands that rearrange the selected entities. Some tests fill a list of
 * their own, others work on the current list thelist through the fixture's Add. A list deletes
 * what it still holds when it is destroyed, so a test that puts stack entities into a local list
 * empties it with FreeList(0) first. Most results are checked by comparing the order of entity
 * pointers from start to end.
 */
#include "foundation/ui/prompt.h"
#include "model/entities/entlist.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using EntListTest = EntityTest;

// Follows the forward links only, so a broken Prev link goes unnoticed here; the TakeAll test
// walks backwards as well.
std::vector<EntData*> Order(EntListClass const& list) {
    std::vector<EntData*> out;
    for (EntListElement* el = list.GetFirst(); el; el = el->Next())
        out.push_back(el->Data());
    return out;
}

// Counts its destructions.
class Counted : public EntData {
public:
    // The type has to be set, because Insert refuses an entity that has none.
    explicit Counted(int* deaths) : deaths_(deaths) { m_flags.SetType(ENT_BASE); }
    ~Counted() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST_F(EntListTest, InsertReportsItsResult) {
    EntListClass list;
    // Null and an entity without a type are both refused with 0, and the list stays empty.
    EXPECT_EQ(list.Insert(nullptr), 0);
    EntData untyped;
    EXPECT_EQ(list.Insert(&untyped), 0);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EntData a, b;
    a.m_flags.SetType(ENT_BASE);
    b.m_flags.SetType(ENT_BASE);
    EXPECT_EQ(list.Insert(&a), 1);
    EXPECT_EQ(list.Insert(&b), 1);
    EXPECT_EQ(list.GetFirstData(), &a);
    EXPECT_EQ(list.GetLastData(), &b);
    EXPECT_EQ(list.GetFirst()->Prev(), nullptr);
    EXPECT_EQ(list.GetLast()->Next(), nullptr);
    // a and b live on the stack, so they must leave the list before its destructor would delete
    // them.
    list.FreeList(0);
}

TEST_F(EntListTest, RemoveAndCurrent) {
    EntData* a = Add(ENT_BASE);
    EntData* b = Add(ENT_BASE);
    EntData* c = Add(ENT_BASE);
    EntData stranger;
    // SetCurrent returns the element after the given entity, and the first element for null. The
    // last entity and one that is not in the list both give null, so the result cannot tell those
    // two apart.
    EXPECT_EQ(thelist->SetCurrent(nullptr), thelist->GetFirst());
    EXPECT_EQ(thelist->SetCurrent(a)->Data(), b);
    EXPECT_EQ(thelist->SetCurrent(c), nullptr);
    EXPECT_EQ(thelist->SetCurrent(&stranger), nullptr);

    // Remove returns the element before the removed one. Null therefore means either that the
    // first was removed or that the entity was not found.
    EXPECT_EQ(thelist->Remove(a), nullptr) << "the first had no predecessor";
    EXPECT_EQ(thelist->GetFirstData(), b);
    EXPECT_EQ(thelist->Remove(c)->Data(), b);
    EXPECT_EQ(thelist->Remove(&stranger), nullptr);
    EXPECT_EQ(thelist->Remove(b), nullptr);
    EXPECT_EQ(thelist->GetFirst(), nullptr);
    EXPECT_EQ(thelist->GetLast(), nullptr);
    // Remove only unlinks; the entities still exist and are deleted by hand.
    delete a;
    delete b;
    delete c;
}

// Into an empty and into a filled list: the order kept, the links both ways, the elements now
// this list's own (removable through it), the source empty and usable again.
TEST_F(EntListTest, TakeAllMovesEveryElementToTheEnd) {
    // With 0 all five entities start in source; with 2, e[0] and e[1] are in target and the other
    // three in source. Both runs must end with e[0] to e[4] in target.
    for (int already : {0, 2}) {
        SCOPED_TRACE(already);
        EntListClass target, source;
        EntData e[5];
        std::vector<EntData*> expected;
        for (int i = 0; i < 5; ++i) {
            e[i].m_flags.SetType(ENT_BASE);
            (i < already ? target : source).Insert(&e[i]);
            expected.push_back(&e[i]);
        }
        target.TakeAll(source);
        target.TakeAll(source); // nothing more to take
        EXPECT_EQ(Order(target), expected);
        EXPECT_EQ(source.GetFirst(), nullptr);
        EXPECT_EQ(source.GetLast(), nullptr);
        // Walking from the last element through Prev checks the back links, including the one
        // across the joint between the two lists.
        std::vector<EntData*> backwards;
        for (EntListElement* el = target.GetLast(); el; el = el->Prev())
            backwards.push_back(el->Data());
        EXPECT_EQ(backwards, std::vector<EntData*>(expected.rbegin(), expected.rend()));
        EXPECT_EQ(target.Remove(&e[4])->Data(), &e[3]) << "a moved element is the target's";
        EXPECT_EQ(source.Insert(&e[4]), 1);
        EXPECT_EQ(Order(source), std::vector<EntData*>{&e[4]});
        // The array e is destroyed before the two lists, so neither list may still hold its
        // entities at the end of the pass.
        target.FreeList(0);
        source.FreeList(0);
    }
}

TEST_F(EntListTest, RemovingAnotherListsElementIsRefused) {
    EntListClass other;
    EntData e;
    e.m_flags.SetType(ENT_BASE);
    other.Insert(&e);
    EntListElement* el = other.GetFirst();
    // For an element of another list, Remove hands the same element back and changes neither list.
    EXPECT_EQ(thelist->Remove(el), el);
    EXPECT_EQ(other.GetFirstData(), &e);
    // Remove accepts an entity or an element, so the cast is needed to choose the element version
    // for null.
    EXPECT_EQ(thelist->Remove(static_cast<EntListElement*>(nullptr)), nullptr);
    other.FreeList(0);
}

TEST_F(EntListTest, InsertBefore) {
    EntData* a = Add(ENT_BASE);
    EntData* b = Add(ENT_BASE);
    // These three stay in thelist when the test ends, so unlike stranger they are not made on the
    // stack.
    auto* front = new EntData;
    auto* middle = new EntData;
    auto* last = new EntData;
    for (EntData* e : {front, middle, last})
        e->m_flags.SetType(ENT_BASE);
    EXPECT_EQ(thelist->InsertBefore(a, front), 1);
    thelist->InsertBefore(b, middle);
    EntData stranger;
    // When the entity to insert before is not in the list, the new one is appended, so last ends
    // up after b.
    thelist->InsertBefore(&stranger, last);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{front, a, middle, b, last}));
}

TEST_F(EntListTest, BringToBackAndFront) {
    EntData* a = Add(ENT_BASE);
    EntData* b = Add(ENT_BASE);
    EntData* c = Add(ENT_BASE);
    EntData stranger;
    // The back is the start of the list and the front its end. a is already at the start, and an
    // unknown entity or null is ignored, so the order stays.
    BringToBack(a);
    BringToBack(&stranger);
    BringToBack(nullptr);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{a, b, c}));
    BringToBack(c);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{c, a, b}));
    BringToFront(c);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{a, b, c}));
    BringToFront(a);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{b, c, a}));
    EXPECT_EQ(thelist->GetLast()->Next(), nullptr);
    EXPECT_EQ(thelist->GetFirst()->Prev(), nullptr);
    // With an empty current list there is nothing to move. The old list is put back before the
    // local one goes out of scope.
    EntListClass empty;
    EntListClass* saved = thelist;
    thelist = &empty;
    BringToBack(a);
    thelist = saved;
}

TEST_F(EntListTest, SendToBackReversesTheSelection) {
    EntData* x = Add(ENT_BASE);
    EntData* a = Add(ENT_BASE);
    EntData* y = Add(ENT_BASE);
    EntData* b = Add(ENT_BASE);
    EntData* c = Add(ENT_BASE);
    for (EntData* e : {a, b, c})
        e->m_flags.selected = 1;
    const long repaints = view_.ChangeCount();
    // Kind 4 sends the selection to the start. Taking a, b and c in turn and putting each first
    // gives c, b, a, with x and y behind them in their old order.
    ENTLIST_Move(4);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{c, b, a, x, y}));
    for (EntData* e : {a, b, c})
        EXPECT_EQ(e->m_flags.selected, 3);
    // Three entities moved, but the view is changed only once for the whole command.
    EXPECT_EQ(view_.ChangeCount(), repaints + 1);
}

TEST_F(EntListTest, OneStepMovesAndToFront) {
    EntData* a = Add(ENT_BASE);
    EntData* b = Add(ENT_BASE);
    EntData* c = Add(ENT_BASE);
    // Selected once only: the first move leaves c in state 3, which still counts as selected for
    // the later ones.
    c->m_flags.selected = 1;
    ENTLIST_Move(1); // already the last
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{a, b, c}));
    // Kind 3 moves one step towards the start and kind 1 one step towards the end; kind 2 goes all
    // the way to the end.
    ENTLIST_Move(3);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{a, c, b}));
    ENTLIST_Move(3);
    ENTLIST_Move(3); // already the first
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{c, a, b}));
    ENTLIST_Move(1);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{a, c, b}));
    ENTLIST_Move(2);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{a, b, c}));
    EXPECT_EQ(c->m_flags.selected, 3);
    EXPECT_EQ(thelist->GetLast()->Data(), c);
}

// What the select tool picks is held in the quick bar's selection state (125), and what an
// Arrange command moved is left in state 3: both count as selected for the next command.
TEST_F(EntListTest, ArrangeMovesWhatIsSelectedInAnyState) {
    // state is the selected value b begins with, kind the argument for ENTLIST_Move, and toStart
    // the end of the list where b should arrive.
    struct Case {
        const char* name;
        unsigned char state;
        short kind;
        bool toStart;
    };
    const Case cases[] = {{"picked, to the back", 125, 4, true},
                          {"picked, to the front", 125, 2, false},
                          {"moved before, to the front", 3, 2, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes the entities of the case before, so that each case starts with exactly three.
        thelist->FreeList(1);
        EntData* a = Add(ENT_BASE);
        EntData* b = Add(ENT_BASE);
        EntData* d = Add(ENT_BASE);
        // b stands in the middle, so a move to either end shows in the order.
        b->m_flags.selected = c.state;
        ENTLIST_Move(c.kind);
        EXPECT_EQ(Order(*thelist),
                  c.toStart ? (std::vector<EntData*>{b, a, d}) : (std::vector<EntData*>{a, d, b}));
        EXPECT_EQ(b->m_flags.selected, 3);
    }
}

TEST_F(EntListTest, ArrangeWithoutSelectionOnlyPrompts) {
    EntData* a = Add(ENT_BASE);
    EntData* b = Add(ENT_BASE);
    b->m_flags.selected = 1;
    b->m_flags.shown = 0; // a hidden entity does not count
    const long prompts = promptState.count;
    const long repaints = view_.ChangeCount();
    ENTLIST_Move(4);
    // With b hidden nothing is left to move: one prompt appears, the view is not changed and the
    // order stays.
    EXPECT_EQ(promptState.count, prompts + 1);
    EXPECT_EQ(promptState.kind, 1);
    EXPECT_EQ(view_.ChangeCount(), repaints);
    EXPECT_EQ(Order(*thelist), (std::vector<EntData*>{a, b}));
}

TEST_F(EntListTest, FreeListDeletesOnlyWhenAsked) {
    // Declared outside the block, because the list's destructor deletes the entities at the
    // closing brace and each of them still counts through this pointer.
    int deaths = 0;
    {
        EntListClass list;
        auto* a = new Counted(&deaths);
        auto* b = new Counted(&deaths);
        list.Insert(a);
        list.Insert(b);
        list.FreeList(0);
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(list.GetFirst(), nullptr);
        // FreeList(0) left both entities alive, so they can go back into the same list.
        list.Insert(a);
        list.Insert(b);
    } // the destructor deletes them
    EXPECT_EQ(deaths, 2);
}

TEST_F(EntListTest, ElementData) {
    EntListClass list;
    EntListElement el(&list);
    EXPECT_EQ(el.Data(), nullptr);
    int deaths = 0;
    auto* e = new Counted(&deaths);
    // The second argument says whether the entity held before is deleted; here the element holds
    // none yet.
    el.SetData(e, true);
    EXPECT_EQ(el.IsData(e), e);
    // IsData returns the entity on a match and null otherwise, so asking for null gives null even
    // while an entity is held.
    EXPECT_EQ(el.IsData(nullptr), nullptr);
    el.SetData(nullptr, false);
    EXPECT_EQ(el.Data(), nullptr) << "let go without deleting";
    EXPECT_EQ(deaths, 0);
    el.SetData(e, false);
    // The same change to null as above, but with true: now the held entity is deleted.
    el.SetData(nullptr, true);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(el.Data(), nullptr);
    EntListElement orphan;
    EXPECT_EQ(orphan.Data(), nullptr);
    EXPECT_EQ(orphan.Next(), nullptr);
}

// The types a list has held, by each way an entity comes in or the list is emptied.
TEST_F(EntListTest, AListKnowsEveryTypeItHasHeldUntilItIsEmptied) {
    EntListClass list, other;
    EntData line, group, solid, base;
    line.m_flags.SetType(ENT_LINE);
    group.m_flags.SetType(ENT_GROUP);
    solid.m_flags.SetType(ENT_SOLID);
    base.m_flags.SetType(ENT_BASE);
    EXPECT_FALSE(list.MayHold(ENT_LINE)) << "an empty list holds nothing";
    EXPECT_TRUE(list.MayHold(200)) << "a type past the record is always possible";
    struct Step {
        const char* how;
        std::function<void()> run;
        EntType type;
    };
    // The steps run in this order on one list and build on each other: group is put before line,
    // which the first step appended, and the last step replaces group in the first element. Each
    // type must be unknown before its step and known after it.
    const Step steps[] = {
        {"appended", [&] { list.Insert(&line); }, ENT_LINE},
        {"put before another", [&] { list.InsertBefore(&line, &group); }, ENT_GROUP},
        {"taken over from another list",
         [&] {
             other.Insert(&solid);
             list.TakeAll(other);
         },
         ENT_SOLID},
        {"set in an element", [&] { list.GetFirst()->SetData(&base, false); }, ENT_BASE},
    };
    for (Step const& s : steps) {
        EXPECT_FALSE(list.MayHold(s.type)) << s.how;
        s.run();
        EXPECT_TRUE(list.MayHold(s.type)) << s.how;
    }
    EXPECT_FALSE(other.MayHold(ENT_SOLID)) << "the list taken from is empty";
    list.Remove(&solid);
    EXPECT_TRUE(list.MayHold(ENT_SOLID)) << "a removed one still counts: it may come back";
    // Emptying clears the record of types, even for group and solid, which had already left the
    // list. It also keeps the destructor away from the stack entities.
    list.FreeList(0);
    for (EntType t : {ENT_LINE, ENT_GROUP, ENT_SOLID, ENT_BASE})
        EXPECT_FALSE(list.MayHold(t)) << "emptied: " << t;
}

} // namespace
