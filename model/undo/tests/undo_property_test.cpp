// A random sequence of a few thousand recorded changes (points, transforms, flag changes and
// flag blocks, links made, removed and replaced, ungrouping, layers, views, new copies, curve
// copies, boxes, Cut and Paste), with undo and redo in between: every undo lands on the state
// before its command and every redo on the state after it; undone completely the document
// equals where it started, redone completely where it ended.

#include "foundation/geometry/mat.h"
#include "model/entities/entlistclipboard.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/layers.h"
#include "model/entities/linkreplace.h"
#include "model/entities/tests/document_fixture.h"
#include "model/undo/tests/doccompare.h"
#include "model/undo/undo.h"

#include "model/views/viewlist.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace {

// Drives the undo list with random commands and compares snapshots of the whole document around
// them. Populate fills the list and the layers before anything is recorded; Command then opens a
// command, lets Change run one to four times and closes it, or runs Cut or Copy and Paste. The
// test keeps the newest before and after states, checks short runs of undo and redo against them,
// and at the end runs the whole stack down and up again. Inside a command a save has to come
// before the change it covers, because the record takes the state it finds.
constexpr short kLinkKinds[] = {LINK_DIMENSION,  LINK_PROFILE,      LINK_COPY,
                                LINK_TEXT_CURVE, LINK_RENDER_PROPS, LINK_SOLID_UNION};

class UndoPropertyTest : public DocumentTest {
protected:
    // Gives 0 to n - 1. n must be at least 1, since the distribution is undefined for an empty
    // range; Pick checks for an empty list before it calls this.
    int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double Coord() { return std::uniform_real_distribution<double>(-50, 50)(rng_); }
    // Chance(40) is true for the draws 0 to 39 out of 0 to 99.
    bool Chance(int percent) { return Rand(100) < percent; }

    // Entities pending deletion stay in the list after an undo or a delete, so they are filtered
    // out here; a change must not start from one of them.
    std::vector<EntData*> Live() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) out.push_back(el->Data());
        return out;
    }
    // Null when nothing is live. The list is gathered anew on each call, so a deletion made
    // earlier in the same command is already respected.
    EntData* Pick() {
        std::vector<EntData*> live = Live();
        return live.empty() ? nullptr : live[static_cast<size_t>(Rand(int(live.size())))];
    }
    // Needs Populate to have run: with layers_ empty the draw has no valid range.
    unsigned short PickLayer() { return layers_[static_cast<size_t>(Rand(int(layers_.size())))]; }

    // Runs with no command open, so nothing here is recorded and the result is the state the
    // complete undo must come back to.
    void Populate() {
        for (const char* name : {"L1", "L2", "L3", "L4"}) {
            const unsigned short id = layerlist->AddLayerUser(name, 0, 0);
            // The layer step of Change passes over layers that are not visible, so the new ones
            // are switched on to take part.
            layerlist->SetVisible(id, 1);
            layers_.push_back(id);
        }
        // The work layer joins the pool for placing entities; the layer step refuses to hide it.
        layers_.push_back(layerlist->GetWork());
        for (int i = 0; i < 40; ++i) {
            std::vector<Pt3D> pts;
            for (int k = 0, n = 2 + Rand(3); k < n; ++k)
                pts.emplace_back(Coord(), Coord(), Coord());
            TestEnt* e = Ent(pts);
            e->m_flags.layerId = PickLayer();
        }
        // Groups with their boxes and members.
        for (int g = 0; g < 5; ++g) {
            TestEnt* group = Ent({Pt3D(Coord(), Coord(), Coord()), Pt3D(Coord(), Coord(), 0)});
            group->m_flags.type = ENT_GROUP;
            // The same 3 goes into groupKind of the members below. The ungrouping step compares
            // the two and leaves members alone whose group has since been given another subtype.
            group->m_flags.subtype = 3;
            group->CreateBBox();
            groups_.push_back(group);
            for (int i = 0; i < 4; ++i) {
                TestEnt* member = Ent({Pt3D(i, g, 0)});
                LINK_AddPCLink(member, group, LINK_GROUP, 0, 1);
                member->m_flags.membership = 2;
                member->m_flags.groupKind = 3;
            }
        }
        for (int i = 0; i < 25; ++i) {
            EntData* a = Pick();
            EntData* b = Pick();
            // Both picks may give the same entity, which is not linked to itself. The string
            // literal serves as a table of the four link classes 1 to 4.
            if (a != b) LINK_AddPCLink(a, b, kLinkKinds[Rand(6)], 0, "\1\2\3\4"[Rand(4)]);
        }
    }

    Matrix4 RandomTransform() {
        Matrix4 m;
        switch (Rand(3)) {
        case 0:
            m.translate(Coord(), Coord(), Coord());
            break;
        case 1:
            // The second axis point has a z of 10 to 110 while the first lies at 0, so the axis
            // never shrinks to a point. The angle runs from -180 to 179 degrees.
            MAT_RotateArbAxis(Pt3D(Coord(), Coord(), 0), Pt3D(Coord(), Coord(), Coord() + 60),
                              Rand(360) - 180.0, &m);
            break;
        default: {
            // Factors from 0.90 to 1.10: never zero, so the inverse that undo needs exists, and
            // near 1, so that many scalings in a row do not blow the coordinates up quickly.
            const double s = 0.9 + Rand(21) / 100.0;
            m.scale(s, s, s);
            // The type and the factor are set on the matrix besides its elements.
            m.Type(MAT_TYPE_SCALE);
            m.Scale(s);
            break;
        }
        }
        return m;
    }

    // One change inside an open command. transformed says whether the command already holds its
    // one transform.
    void Change(bool& transformed) {
        EntData* e = Pick();
        if (!e) return;
        // Several cases return early without a record. A command in which this happens each time
        // stays empty, is dropped when it closes, and is handled as such by the test loop.
        switch (Rand(13)) {
        case 0: // points
            undo->SavePts(e);
            if (e->m_pts) e->SetPts(Rand(e->NumDefPts), Pt3D(Coord(), Coord(), Coord()));
            break;
        case 1: { // a transform of a few entities
            // A command holds a single matrix for its moved entities, so a second transform in the
            // same command would leave the first ones with the wrong inverse.
            if (transformed) return;
            transformed = true;
            const Matrix4 m = RandomTransform();
            undo->SaveXForm(m);
            std::vector<EntData*> moved;
            // An entity picked twice is taken once. SavePtr makes one record per entity, so after
            // two Modify calls undo would take back only one of them.
            for (int i = 0, n = 1 + Rand(3); i < n; ++i)
                if (EntData* t = Pick(); std::find(moved.begin(), moved.end(), t) == moved.end())
                    moved.push_back(t);
            for (EntData* t : moved) { // each entity moves once, as its one record says
                undo->SavePtr(t);
                t->Modify(2, m, nullptr);
            }
            break;
        }
        case 2: { // a flag change
            static const UndoFlagType flags[] = {
                UNDO_FLG_DELETE,      UNDO_FLG_CONSUME,      UNDO_FLG_BLANK,
                UNDO_FLG_UNBLANK,     UNDO_FLG_RELEASE,      UNDO_FLG_POINTS_ON,
                UNDO_FLG_POINTS_OFF,  UNDO_FLG_DIRECTION,    UNDO_FLG_SUBTYPE,
                UNDO_FLG_LAYER,       UNDO_FLG_NORMALS_ON,   UNDO_FLG_NORMALS_OFF,
                UNDO_FLG_TRANSPARENT, UNDO_FLG_CURVATURE_ON, UNDO_FLG_CURVATURE_OFF};
            const UndoFlagType flag = flags[Rand(15)];
            // For most of these flags the call records and changes in one go. Subtype, layer and
            // transparency have no new value to go by, so the lines below set it after the record
            // is made.
            e->Undo(UNDO_FLAG, flag);
            if (flag == UNDO_FLG_DELETE) LINK_SetChildDeletePending(e, 1, 1);
            if (flag == UNDO_FLG_SUBTYPE) e->m_flags.subtype = static_cast<unsigned char>(Rand(9));
            if (flag == UNDO_FLG_LAYER) e->m_flags.layerId = PickLayer();
            if (flag == UNDO_FLG_TRANSPARENT) e->m_transparent = !e->m_transparent;
            break;
        }
        case 3: // the flag block
            e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            e->m_flags.layerId = PickLayer();
            e->m_flags.pen.SetRGB(RGB8(Rand(256), Rand(256), Rand(256)));
            e->m_flags.resolution = static_cast<unsigned char>(Rand(6));
            e->m_flags.locked = static_cast<unsigned char>(Rand(2));
            break;
        case 4: { // a new link
            EntData* b = Pick();
            if (!b || b == e) return;
            // A link puts a record on both entities, so both lists are saved first; with one of
            // them left out, undo would leave a record without its partner and CheckPairs would
            // report it.
            undo->SaveLinks(e);
            undo->SaveLinks(b);
            LINK_AddPCLink(e, b, kLinkKinds[Rand(6)], 0, "\1\2\3\4"[Rand(4)]);
            break;
        }
        case 5: // links removed, with their cascade
            // Nothing is saved here, unlike in the case above: the test relies on the removal
            // recording what it takes away, including what its cascade touches.
            LINK_RemoveLinks(e, 1, 0);
            break;
        case 6: { // layers hidden or the work layer changed
            // Saved before the check below, so a command may hold a layer record without any
            // change; undoing and redoing that one must leave the layers as they are.
            undo->SaveLayers();
            const unsigned short id = PickLayer();
            if (id == layerlist->GetWork() || !layerlist->IsVisible(id)) return;
            if (Chance(50))
                layerlist->SetVisible(id, 0);
            else
                layerlist->SetWork(id);
            break;
        }
        case 7: { // a new copy
            if (!Chance(40)) return;
            // The copy goes into the list before its record is made. Undo leaves it there pending
            // deletion, which CompareStates counts the same as absent.
            EntData* copy = e->Copy(RandomTransform());
            thelist->Insert(copy);
            static const UndoFlagType adds[] = {UNDO_FLG_NONE, UNDO_ADD_ASIS, UNDO_ADD_REPLACEMENT};
            copy->Undo(UNDO_REMOVE, adds[Rand(3)]);
            break;
        }
        case 8: { // a replacement takes over e's links
            // The order matters: the copy is recorded as added, the links of both are saved, then
            // they are moved over, and last the old entity is deleted. Undo works through this
            // backwards.
            if (!e->m_links || !Chance(50)) return;
            EntData* fresh = e->Copy(Matrix4());
            thelist->Insert(fresh);
            fresh->Undo(UNDO_REMOVE, UNDO_ADD_REPLACEMENT);
            undo->SaveReplaceLinks(e, fresh);
            LINK_ReplaceLinks(e, fresh);
            e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
            break;
        }
        case 9: { // a member leaves its group
            EntData* group = groups_[static_cast<size_t>(Rand(int(groups_.size())))];
            EntData* member = nullptr;
            // The first match is taken and each later one replaces it with a chance of one half,
            // so the choice varies without a second list.
            for (EntData* m : Live())
                // Ungrouping is undone into a member of the group's kind (membership 2).
                if (LINK_GetLinkFromParent(group, m, LINK_GROUP) && m->m_flags.membership == 2 &&
                    m->m_flags.groupKind == group->m_flags.subtype && (!member || Chance(50)))
                    member = m;
            if (!member) return;
            // Saved while both link records still exist. The two removals below then take one from
            // each side, which keeps the pairs complete.
            undo->SaveUnGroup(group, member);
            RemoveLinkFromObj(member, LINK_GetLinkFromParent(group, member, LINK_GROUP));
            RemoveLinkFromObj(group, LINK_GetLinkFromParent(member, group, LINK_GROUP));
            member->m_flags.membership = 0;
            member->m_flags.groupKind = 0;
            break;
        }
        case 10: // the view
            undo->SaveView();
            VIEW_SetCurview(1, 1 + Rand(7), nullptr);
            break;
        case 11: // a curve's data replaced
            undo->SaveACurveCopy(e);
            if (e->m_pts) e->SetPts(0, Pt3D(Coord(), Coord(), Coord()));
            break;
        default: // a box moved
            // Replaces the picked entity, since the groups are the ones Populate gave a box.
            e = groups_[static_cast<size_t>(Rand(int(groups_.size())))];
            if (!e->HasBBox()) return;
            undo->SaveBBox(e);
            e->EditBBox().origin = Pt3D(Coord(), Coord(), Coord());
            e->EditBBox().pts[Rand(BBOX_NUM_PTS)] = Pt3D(Coord(), Coord(), Coord());
            break;
        }
    }

    void DeselectAll() {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            el->Data()->m_flags.selected = 0;
    }

    // One command: a composite of changes, a Cut, or a Copy and Paste.
    void Command() {
        // One draw in twenty is a Cut, one a Copy and Paste, and the other eighteen are
        // composites.
        const int kind = Rand(20);
        if (kind == 0) {
            for (int i = 0, n = 1 + Rand(3); i < n; ++i)
                if (EntData* e = Pick()) e->m_flags.selected = 1;
            const short answer = static_cast<short>(Rand(2));
            // Answers a question Cut may ask with 0 or 1, so that both ways are tried and no
            // dialog waits for a user.
            DLG_MessageBoxResponderSlot() = [answer](const char*, const char*, short) {
                return answer;
            };
            ENTLIST_Cut(static_cast<short>(Rand(2)));
        } else if (kind == 1) {
            if (EntData* e = Pick()) e->m_flags.selected = 1;
            ENTLIST_Copy(0);
            // The copied entity is deselected before the paste, and the end of Command deselects
            // again, so no selection leaks into a later Cut.
            DeselectAll();
            ENTLIST_Paste(1);
        } else {
            ASSERT_EQ(undo->InitList("Change", 1), 1);
            bool transformed = false;
            for (int i = 0, n = 1 + Rand(4); i < n; ++i)
                Change(transformed);
            // The result is not checked: 0 just means that no change was recorded and the command
            // was dropped.
            undo->CloseList();
        }
        DeselectAll();
    }

    // Counts the records a command made itself; those of kind UNDO_REDO_DELETE come from undo. A
    // null command counts 0.
    long ChangesIn(UndoCmd* cmd) {
        long n = 0;
        for (UndoAct* a = cmd ? cmd->FirstAction() : nullptr; a; a = a->Next())
            n += a->Type() != UNDO_REDO_DELETE;
        return n;
    }

    DocState State() { return TakeState(thelist, layerlist, curDrawView); }

    // The assertions here only leave this function, so the loop wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop at the first bad state.
    void ExpectConsistent(const char* when) {
        ASSERT_EQ(undo->Invariant(), 1) << when;
        const std::string pairs = CheckPairs(thelist);
        ASSERT_EQ(pairs, "") << when;
    }

    // The drawing's standard views 1 to 8; the view steps make one of them current.
    void MakeViews() {
        for (unsigned char id = 1; id <= 8; ++id) {
            ViewClass* v = views_.Add(std::make_unique<ViewClass>());
            v->SetSubType(id);
        }
        viewlist = &views_;
        VIEW_SetCurviewPtr(views_[2]);
    }
    void TearDown() override {
        // The global points at a member of this object, so it is cleared before the fixture is
        // taken down and the member destroyed.
        viewlist = nullptr;
        DocumentTest::TearDown();
    }

    ViewListClass views_;
    // The fixed seed repeats the same run with the same standard library, so a round number in a
    // failure message can be reached again. The distributions are not the same in each library, so
    // another one may give another run.
    std::mt19937 rng_{20261221};
    std::vector<unsigned short> layers_;
    std::vector<EntData*> groups_;
};

struct Step {
    DocState before, after;
};

TEST_F(UndoPropertyTest, EveryUndoAndRedoLandsWhereItShould) {
    ViewClass* fixtureView = curDrawView;
    MakeViews();
    Populate();
    prefs->m_general->m_autoRegen = 1;
    const DocState start = State();
    std::deque<Step> recent; // the newest commands of the undo stack
    long changes = 0;
    long undos = 0;
    long kinds[UNDO_MAX_ACTION_TYPE] = {};

    for (int round = 0; round < 1100; ++round) {
        const long before = undo->UndoCount();
        DocState was = State();
        Command();
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent("after a command"));
        // An unchanged count means the command was dropped for being empty. Then the document must
        // not have changed either, or a change went unrecorded.
        if (undo->UndoCount() == before) {
            ASSERT_EQ(CompareStates(was, State()), "") << "a dropped command changed nothing";
            continue;
        }
        changes += ChangesIn(undo->TopUndoCmd());
        for (UndoAct* a = undo->TopUndoCmd()->FirstAction(); a; a = a->Next())
            ++kinds[a->Type()];
        recent.push_back(Step{std::move(was), State()});
        // Each step holds two complete states, so six are kept; a round therefore goes back at
        // most six commands.
        if (recent.size() > 6) recent.pop_front();

        // Now and then go back a few steps, and forward again or elsewhere.
        if (Chance(25) && !recent.empty()) {
            const size_t k = 1 + static_cast<size_t>(Rand(int(recent.size())));
            for (size_t i = 0; i < k; ++i) {
                UNDO_UndoCmd(0);
                ++undos;
                // With six steps and k = 3 the undos are compared with the before states of steps
                // 5, 4 and 3. A redo then starts at index 6 - 3 = 3 and compares with the after
                // states upwards.
                ASSERT_EQ(CompareStates(State(), recent[recent.size() - 1 - i].before), "")
                    << "undo " << i << " of " << k << " in round " << round;
                ASSERT_NO_FATAL_FAILURE(ExpectConsistent("after an undo"));
            }
            // In 70 of 100 cases all k steps are redone, else 0 to k - 1 of them, so that the next
            // command also starts with steps left on the redo stack.
            const size_t back = Chance(70) ? k : static_cast<size_t>(Rand(int(k)));
            for (size_t i = 0; i < back; ++i) {
                UNDO_RedoCmd(0);
                ASSERT_EQ(CompareStates(State(), recent[recent.size() - k + i].after), "")
                    << "redo " << i << " of " << back << " in round " << round;
                ASSERT_NO_FATAL_FAILURE(ExpectConsistent("after a redo"));
            }
            // The steps not redone are gone once the next command is opened.
            recent.resize(recent.size() - (k - back));
        }
    }
    EXPECT_GE(changes, 3000) << "a few thousand recorded changes";
    // Every kind that can be redone took part (kind 11 records are made by undo itself).
    for (int k = UNDO_PTS; k < UNDO_MAX_ACTION_TYPE; ++k) {
        // No step of Change makes records of misc data or of removed layers, both of which make a
        // command impossible to redo.
        if (k == UNDO_MISC_DATA || k == UNDO_REDO_DELETE || k == UNDO_LAYER_REMOVE) continue;
        EXPECT_GT(kinds[k], 5) << "records of kind " << k;
    }
    EXPECT_GT(undos, 100);

    undo->ClearRedo(); // what the last round left undone is not part of the end state
    const DocState end = State();
    const long commands = undo->UndoCount();
    // This goes through the whole stack, far past the six steps kept above, so errors that add up
    // over many commands show here.
    for (long i = 0; i < commands; ++i)
        UNDO_UndoCmd(0);
    EXPECT_TRUE(undo->UndoStackIsEmpty());
    EXPECT_EQ(CompareStates(State(), start), "") << "undone completely";
    for (long i = 0; i < commands; ++i)
        UNDO_RedoCmd(0);
    EXPECT_TRUE(undo->RedoStackIsEmpty());
    EXPECT_EQ(CompareStates(State(), end), "") << "redone completely";
    ExpectConsistent("at the end");
    // The current view is one of views_, which goes away with this object, so the fixture's own
    // view is put back.
    curview = curDrawView = fixtureView;
}

} // namespace
