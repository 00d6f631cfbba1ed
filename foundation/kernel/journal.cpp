/*
 * Keeps a stack of frames, one per open bracket, and records changes in the innermost one.
 * Touching, creating, deleting and losing all write to the top frame; closing pops it and either
 * merges it into its parent or undoes it. Bodies and attributes are tracked by address, so a
 * rollback puts data back into the same objects and pointers held elsewhere stay good. A body must
 * be touched before it is changed, because the snapshot takes whatever state it finds.
 */
#include "foundation/kernel/journal.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/kernel/occ_body.h"

namespace kernel {

namespace {

struct Snapshot {
    BodyRep* rep = nullptr;
    BodyState state;
    std::vector<std::pair<ENTITY*, std::vector<ATTRIB*>>> lists; // the body first, then entities
    std::vector<std::pair<ATTRIB*, ATTRIB*>> saved;              // attribute, copy of its data
};

// Bodies made and bodies saved are also indexed: an operation that makes thousands of edges
// (isolines, faceting) touches each of them, and a search of the lists would cost the square.
struct Frame {
    std::vector<BodyRep*> created;
    std::unordered_set<const BodyRep*> createdIndex;
    std::vector<BodyRep*> deleted;
    std::vector<Snapshot> snapshots;
    std::unordered_map<const BodyRep*, size_t> snapshotIndex; // into snapshots
    std::vector<ATTRIB*> lost;

    bool made(const BodyRep* rep) const { return createdIndex.count(rep) != 0; }
    void add_created(BodyRep* rep) {
        created.push_back(rep);
        createdIndex.insert(rep);
    }
    // The pointer leads into the vector, so it holds only until the next snapshot is added.
    Snapshot* snapshot_of(const BodyRep* rep) {
        const auto it = snapshotIndex.find(rep);
        return it == snapshotIndex.end() ? nullptr : &snapshots[it->second];
    }
    void add_snapshot(Snapshot&& s) {
        snapshotIndex.emplace(s.rep, snapshots.size());
        snapshots.push_back(std::move(s));
    }
};

std::vector<Frame>& frames() {
    // Allocated once and never freed, so no static destructor takes the stack away from code that
    // still runs at exit.
    static auto* f = new std::vector<Frame>;
    return *f;
}

void drop_saved(Snapshot& s) {
    for (auto& [a, copy] : s.saved)
        EntityAccess::destroy(copy);
    s.saved.clear();
}

// Calls f(entity) for the body and every entity it owns.
template <class F> void for_each_entity(BodyRep* rep, F&& f) {
    f(static_cast<ENTITY*>(rep->body));
    for (ENTITY* e : rep->owned)
        f(e);
}

// Undoes a frame in a fixed order: sort out the attributes, restore the bodies, destroy attributes
// that are new, then revive deleted bodies and free created ones. For example, if a body held A
// and B and the frame lost B and added C, `before` is {A, B, C} and `after` is {A, B}: B is
// attached again and only C is destroyed.
void rollback(Frame& f) {
    std::vector<Snapshot*> restoring;
    for (Snapshot& s : f.snapshots) {
        // Bodies made in this frame are freed below, so restoring them would be wasted work.
        if (!f.made(s.rep)) restoring.push_back(&s);
    }
    std::unordered_set<BodyRep*> restored_reps;
    for (Snapshot* s : restoring)
        restored_reps.insert(s->rep);

    // Attributes attached now, and those the snapshots hold.
    std::unordered_set<ATTRIB*> before(f.lost.begin(), f.lost.end());
    for (Snapshot* s : restoring) {
        for_each_entity(s->rep, [&](ENTITY* e) {
            for (ATTRIB* a : EntityAccess::attribs(e))
                before.insert(a);
        });
    }
    std::unordered_set<ATTRIB*> after;
    for (Snapshot* s : restoring) {
        for (auto& [e, list] : s->lists)
            after.insert(list.begin(), list.end());
    }
    // An attribute a snapshot holds may have moved to a body not being restored: take it off.
    for (ATTRIB* a : after) {
        ENTITY* owner = EntityAccess::owner(a);
        if (owner && !restored_reps.count(EntityAccess::rep(owner))) {
            auto& list = EntityAccess::attribs(owner);
            list.erase(std::remove(list.begin(), list.end(), a), list.end());
        }
    }

    for (Snapshot* s : restoring) {
        BodyRep* rep = s->rep;
        rep->state = std::move(s->state);
        // Every list is emptied first because the snapshot names only entities that had
        // attributes; the others must end up with none.
        for_each_entity(rep, [](ENTITY* e) { EntityAccess::attribs(e).clear(); });
        // Entities that the restored topology does not contain keep -1 and so have no slot.
        for (ENTITY* e : rep->owned)
            EntityAccess::slot(e) = -1;
        const auto& slots = rep->state.topo->slots;
        for (int k = 0; k < static_cast<int>(slots.size()); ++k) {
            EntityAccess::slot(slots[k].entity) = k;
        }
        for (auto& [e, list] : s->lists) {
            EntityAccess::attribs(e) = list;
            for (ATTRIB* a : list)
                EntityAccess::owner(a) = e;
        }
        for (auto& [a, copy] : s->saved)
            a->copy_common(*copy);
        drop_saved(*s);
    }

    for (ATTRIB* a : before) {
        if (!after.count(a)) {
            EntityAccess::owner(a) = nullptr;
            EntityAccess::destroy(a);
        }
    }
    // A body both made and deleted in this frame has its mark cleared here and is then freed once,
    // by the next loop.
    for (BodyRep* rep : f.deleted)
        rep->deleted = false;
    for (BodyRep* rep : f.created)
        free_body(rep);
    for (Snapshot& s : f.snapshots)
        drop_saved(s);
}

void keep(Frame& f) {
    std::vector<Frame>& all = frames();
    // The closing frame is already off the stack, so an empty stack means there is no bracket left
    // that could roll back.
    if (all.empty()) {
        // Outermost: the changes are final.
        for (Snapshot& s : f.snapshots)
            drop_saved(s);
        for (ATTRIB* a : f.lost)
            EntityAccess::destroy(a);
        for (BodyRep* rep : f.deleted)
            free_body(rep);
        return;
    }
    Frame& parent = all.back();
    for (Snapshot& s : f.snapshots) {
        // The parent's own snapshot is older and therefore the one it must return to; a body the
        // parent made needs none, as its rollback frees it.
        if (parent.snapshot_of(s.rep) || parent.made(s.rep)) {
            drop_saved(s);
        } else {
            parent.add_snapshot(std::move(s));
        }
    }
    for (BodyRep* rep : f.created)
        parent.add_created(rep);
    parent.deleted.insert(parent.deleted.end(), f.deleted.begin(), f.deleted.end());
    parent.lost.insert(parent.lost.end(), f.lost.begin(), f.lost.end());
}

} // namespace

int journal_depth() {
    return static_cast<int>(frames().size());
}

void journal_open() {
    frames().emplace_back();
}

void journal_close(bool keep_changes) {
    std::vector<Frame>& all = frames();
    if (all.empty()) return;
    // Moved out and popped before the work starts, because keep() takes the top of the stack for
    // the parent.
    Frame f = std::move(all.back());
    all.pop_back();
    if (keep_changes) {
        keep(f);
    } else {
        rollback(f);
    }
}

void journal_touch(BodyRep* rep) {
    std::vector<Frame>& all = frames();
    if (all.empty() || !rep) return;
    Frame& f = all.back();
    // Only the innermost frame is asked. A body already saved further out is saved again here, so
    // that this frame can fail alone and return to its own start.
    if (f.made(rep) || f.snapshot_of(rep)) return;
    Snapshot s;
    s.rep = rep;
    s.state = rep->state;
    for_each_entity(rep, [&](ENTITY* e) {
        const auto& list = EntityAccess::attribs(e);
        if (list.empty()) return;
        s.lists.emplace_back(e, list);
        for (ATTRIB* a : list)
            s.saved.emplace_back(a, a->make_copy());
    });
    f.add_snapshot(std::move(s));
}

void journal_created(BodyRep* rep) {
    std::vector<Frame>& all = frames();
    if (!all.empty()) all.back().add_created(rep);
}

void journal_delete(BodyRep* rep) {
    std::vector<Frame>& all = frames();
    if (all.empty()) {
        free_body(rep);
        return;
    }
    // Inside a bracket the body is only marked and stays in memory, which is what lets a rollback
    // revive it.
    rep->deleted = true;
    all.back().deleted.push_back(rep);
}

void journal_lose(ATTRIB* a) {
    std::vector<Frame>& all = frames();
    if (all.empty()) {
        EntityAccess::destroy(a);
        return;
    }
    all.back().lost.push_back(a);
}

} // namespace kernel
