/*
 * Keeps the records, dimensions and members that hang on an entity in step with it, finding them
 * by walking its link chain. Targets are first gathered into a list and copied into a vector, and
 * only then changed, so flags and links can change during the pass. A deletion goes either through
 * Undo or straight into the deleted flag, as undoMode says. Copying pairs two parallel lists by
 * index to find which copies a new record has to tie together.
 */
#include "model/annotations/dcmupkeep.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/matrix4.h"
#include "model/annotations/dcmclass.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/solids/solidsubtypes.h"

#include <vector>

namespace {

constexpr unsigned char kDeletedWithSketch = 10;

// A snapshot of the list with null entries dropped, so that callers can dereference what they get
// without a test.
std::vector<EntData*> Items(kvoList const& list) {
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(list.Data(i))) out.push_back(e);
    return out;
}

// The children of e over a link kind, deleted ones too.
void Children(EntData* e, short kind, kvoList* out) {
    // A null e gives an empty walk. The Find test lists a target once even when several links lead
    // to it, or when out already holds it from another link kind.
    for (const SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->kind == kind && r->target && !out->Find(r->target))
            out->Add(r->target);
}

// With undoMode the deletion is left to Undo and the value in `deleted` is not used; without it
// that value is written as it stands.
void Remove(EntData* e, unsigned char deleted, short undoMode) {
    if (e->CheckFlags()) e->DrawAllWindows(kDrawInvalidate);
    if (undoMode)
        e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    else
        e->m_flags.deleted = deleted;
}

} // namespace

// Appends to out without clearing it. Linked entities that are not DCMClass records are passed
// over, whatever their link says.
void DCM_BuildConstraintList(EntData* e, short kind, kvoList* out, bool withDeleted) {
    if (!e || !out) return;
    kvoList all;
    Children(e, LINK_CONSTRAINTS, &all);
    for (EntData* r : Items(all)) {
        auto* d = dynamic_cast<DCMClass*>(r);
        if (!d || (!withDeleted && d->m_flags.deleted)) continue;
        if (kind == DCM_ANY_KIND || d->kind == kind) out->Add(d);
    }
}

short DCM_UpdateAfterDelete(EntData* e, short deleted, short undoMode) {
    // Constraints, dimensions and sketch members all hang on links: an entity without any (most
    // of a large selection) has nothing to update, and no lists are built for it.
    if (!e || !e->m_links) return 1;
    const unsigned char value = static_cast<unsigned char>(deleted);
    if (e->m_flags.type == ENT_DIMEN) {
        kvoList records;
        DCM_BuildConstraintList(e, DCM_ANY_KIND, &records);
        for (EntData* r : Items(records))
            Remove(r, value, undoMode);
    } else if (e->ClassType() == ENT_CLASS_CURVE) {
        // One list serves all three link kinds, so a dependant reached in two ways is removed
        // once. Children also lists deleted entities, hence the test in the loop below.
        kvoList dependants;
        DCM_BuildConstraintList(e, DCM_ANY_KIND, &dependants);
        Children(e, LINK_DIMENSION, &dependants);
        Children(e, LINK_DIM_TEXT, &dependants);
        for (EntData* r : Items(dependants))
            if (!r->m_flags.deleted) Remove(r, value, undoMode);
    } else if (e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidSketch) {
        // Here the sketch is the child and its members are the parents, so the links are read in
        // the opposite direction from the branches above.
        kvoList members, all;
        for (const SmartStruct* r = e->m_links; r; r = r->next)
            if (r->direction == LINK_DIR_PARENT && r->kind == LINK_SKETCH && r->target &&
                !members.Find(r->target))
                members.Add(r->target);
        for (EntData* m : Items(members)) {
            if (!all.Find(m)) all.Add(m);
            kvoList records;
            // Deleted records are asked for, because they are the ones to be marked now or brought
            // back later.
            DCM_BuildConstraintList(m, DCM_ANY_KIND, &records, true);
            for (EntData* r : Items(records))
                if (!all.Find(r)) all.Add(r);
        }
        // Those deleted with the sketch are marked so; a restore brings back exactly them.
        for (EntData* m : Items(all)) {
            // For example, a member with the value 1 becomes 10 and a live one stays 0. On
            // restoring, 10 returns to 0 while a member marked 2 keeps its mark.
            if (deleted) {
                if (m->m_flags.deleted) m->m_flags.deleted = kDeletedWithSketch;
            } else if (m->m_flags.deleted == kDeletedWithSketch) {
                m->m_flags.deleted = 0;
            }
        }
    }
    return 1;
}

void DCM_RemoveConstraints(EntData* e, short undoMode) {
    kvoList records;
    DCM_BuildConstraintList(e, DCM_ANY_KIND, &records);
    for (EntData* r : Items(records))
        Remove(r, 1, undoMode);
}

// Unlike the overload without a kind, this one asks for no redraw.
void DCM_RemoveConstraints(EntData* e, short kind, short undoMode) {
    kvoList records;
    DCM_BuildConstraintList(e, kind, &records);
    for (EntData* r : Items(records)) {
        if (undoMode)
            r->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        else
            r->m_flags.deleted = 2;
    }
}

EntData* FindCopy(kvoList& sources, kvoList& copies, EntData* e) {
    long at = -1;
    if (!e || !sources.Find(e, &at)) return nullptr;
    return static_cast<EntData*>(copies.Data(at));
}

long DCMCopyCoincidentList(kvoList& sources, short flag, kvoList& copies, kvoList& out) {
    (void)flag;
    // Copies are found by position, so lists of different length cannot be paired.
    if (sources.Qty() == 0 || sources.Qty() != copies.Qty()) return 0;
    // A record between two sources turns up under both of them; gathering the records first keeps
    // it from being copied twice.
    kvoList records;
    for (EntData* s : Items(sources)) {
        kvoList own;
        DCM_BuildConstraintList(s, DCM_COINCIDENT, &own);
        for (EntData* r : Items(own))
            if (!records.Find(r)) records.Add(r);
    }
    for (EntData* r : Items(records)) {
        EntData *first = nullptr, *second = nullptr;
        // A record is copied only when both of its parents can be found.
        if (!LINK_GetPLink(r->m_links, LINK_CONSTRAINTS, 1, &first) || !first ||
            !LINK_GetPLink(r->m_links, LINK_CONSTRAINTS, 2, &second) || !second)
            continue;
        EntData* copy = r->Copy(Matrix4());
        if (!copy) continue;
        // The copy of the first parent is linked before that of the second, which keeps the order
        // in which the parents are read back. A parent outside the sources has no copy and gets no
        // link.
        for (EntData* c : {FindCopy(sources, copies, first), FindCopy(sources, copies, second)})
            if (c) LINK_AddPCLink(c, copy, LINK_CONSTRAINTS, 0, 1);
        out.Add(copy);
        copy->Regen();
    }
    return out.Qty();
}
