/*
 * Moves dependency links from entities that go away to the ones that take their place.
 * LINK_ReplaceLinks does the basic step: it walks the global entity list, retargets the records
 * that point at the old entity and hands the old entity's own record list to the new one. The
 * other two functions apply it in bulk, one pairing a parent's children by position, the other
 * pairing curves by closeness, and then deal with what found no counterpart. Retargeting reaches
 * only owners that are in thelist.
 */
#include "model/entities/linkreplace.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "foundation/base/kvolist.h"
#include "foundation/ui/prompt.h"
#include "model/curves/curvematch.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"

#include <vector>

namespace {

constexpr unsigned kReplacementHadLinks = kStr921_ReplacementSOwnLinks;

bool PointsAt(const EntData* owner, const EntData* target) {
    for (const SmartStruct* r = owner->m_links; r; r = r->next)
        if (r->target == target) return true;
    return false;
}

// The partner of a record of owner: the record of its target that points back at owner, of the
// same kind and link id in the other direction when there is one.
SmartStruct* PartnerOf(const SmartStruct* r, const EntData* owner) {
    SmartStruct* any = nullptr;
    // The target must not be null here; DropLinksInPairs checks that before it calls.
    for (SmartStruct* p = r->target->m_links; p; p = p->next) {
        if (p->target != owner) continue;
        if (p->kind == r->kind && p->linkId == r->linkId && p->direction != r->direction) return p;
        if (!any) any = p;
    }
    return any;
}

// Drops every record of e together with its partner record, so that nothing keeps pointing at
// e through a link e no longer has.
void DropLinksInPairs(EntData* e) {
    while (SmartStruct* r = e->m_links) {
        // A record that points at e itself is left out: its partner could be r, which would then
        // be removed here and used again below.
        if (r->target && r->target != e)
            if (SmartStruct* partner = PartnerOf(r, e)) RemoveLinkFromObj(r->target, partner);
        LINK_RemoveLink(e, r);
        LINK_FreeRecord(r);
    }
}

void EraseIfShown(EntData* e) {
    if (e->CheckFlags()) e->DrawAllWindows(kDrawInvalidate);
}

} // namespace

void LINK_ReplaceLinks(EntData* old, EntData* replacement) {
    if (!old || !replacement || old == replacement || !thelist) return;
    bool pointed = false;
    for (EntListElement* el = thelist->GetFirst(); el && !pointed; el = el->Next())
        pointed = el->Data() && PointsAt(el->Data(), old);
    if (!pointed) return; // old keeps its own list

    if (replacement->m_links) {
        PROMPT_Message(1, 0, ENTU_StringText(kReplacementHadLinks).c_str());
        DropLinksInPairs(replacement);
    }
    std::vector<EntData*> retargeted;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        bool had = false;
        // One owner can hold several records to old, so the walk does not stop at the first.
        // Records are changed in place, which keeps their order; LINK_RepaceLinks counts on that
        // when it looks children up by number.
        for (SmartStruct* r = e->m_links; r; r = r->next) {
            if (r->target != old) continue;
            r->target = replacement;
            r->targetId = replacement->m_flags.entityId;
            had = true;
        }
        if (had) {
            LINK_ListChanged(e);
            retargeted.push_back(e);
        }
    }
    // The replacement takes the list before anything is marked: marking it due through a
    // retargeted owner must reach the dependants it takes over.
    LINK_ListChanged(replacement);
    LINK_ListChanged(old);
    replacement->m_links = old->m_links;
    // From here the records belong to the replacement alone.
    old->m_links = nullptr;
    for (EntData* e : retargeted)
        LINK_SetRegenDue(0, e);
    LINK_SetRegenDue(0, replacement);
}

void LINK_RepaceLinks(EntData* parent, kvoList* newChildren, short kind) {
    if (!parent || !newChildren) return;
    std::vector<EntData*> oldChildren;
    EntData* child = nullptr;
    // Child numbers start at 1. The children are collected before any replacing, because
    // afterwards the same lookups find the new entities.
    for (long n = 1; LINK_GetCLink(parent->m_links, kind, n, &child); ++n)
        oldChildren.push_back(child);

    const long count = newChildren->Qty();
    EntData* lastReplaced = nullptr;
    for (long k = 0; k < count; ++k) {
        auto* fresh = static_cast<EntData*>(newChildren->Data(k));
        if (!fresh) continue;
        if (thelist) thelist->Insert(fresh);
        // Looked up afresh: replacing keeps the record in its place, now pointing at fresh.
        EntData* old = nullptr;
        if (LINK_GetCLink(parent->m_links, kind, k + 1, &old)) {
            LINK_ReplaceLinks(old, fresh);
            // The deleted flag is copied before old is marked with 2 below; the other way round,
            // fresh would start out as deleted.
            fresh->m_flags.deleted = old->m_flags.deleted;
            fresh->m_flags.membership = old->m_flags.membership;
            ENTU_CopyLayerFonts(old, fresh);
            if (old->CheckFlags()) {
                old->DrawAllWindows(kDrawInvalidate);
                fresh->DrawAllWindows(kDrawInvalidate);
            }
            old->m_flags.deleted = 2;
            lastReplaced = old;
        } else {
            // More new entities than old children: with 2 children and 3 new ones, k = 2 asks for
            // child 3, finds none, and the third is linked to the parent as an additional child.
            // It takes its layer and fonts from the last child replaced, if there was one.
            LINK_AddPCLink(parent, fresh, kind, 0, 1);
            if (lastReplaced) ENTU_CopyLayerFonts(lastReplaced, fresh);
            fresh->m_flags.shown = 1;
            EraseIfShown(fresh);
        }
    }

    // The old children nothing replaced go, with what depends on them.
    std::vector<EntData*> leftOver;
    // With 5 old children and 3 new entities, indices 3 and 4 are left over. A negative count is
    // taken as 0.
    for (size_t i = static_cast<size_t>(count > 0 ? count : 0); i < oldChildren.size(); ++i)
        leftOver.push_back(oldChildren[i]);
    for (EntData* old : leftOver) {
        old->DrawAllWindows(kDrawInvalidate);
        old->m_flags.deleted = 1;
        LINK_SetChildDeletePending(old, 0, 1);
    }
    // Links go in a second pass, once every left-over child is flagged and its own children are
    // marked.
    for (EntData* old : leftOver)
        LINK_RemoveLinks(old, 0, 0);
}

void LINK_ReplaceEdgeLinks(kvoList* oldCurves, kvoList* newCurves, EntData* parent,
                           unsigned char mode, short kind) {
    if (!oldCurves || !newCurves) return;
    if (globals) globals->m_regenState = 2;
    // linkCount serves as a matched mark in this function: 0 until an old curve claims the new
    // one, then 1. The last loop treats whatever is still 0 as an addition.
    for (long i = 0; i < newCurves->Qty(); ++i)
        if (auto* e = static_cast<EntData*>(newCurves->Data(i))) e->m_flags.linkCount = 0;

    auto* view = dynamic_cast<AuxViewClass*>(parent);
    // Old curves without a match stay alive, links included, only during pass 1 of an auxiliary
    // view; for other parents and passes they are deleted.
    const bool keepUnmatched =
        view && view->m_flags.type == ENT_AUXVIEW && view->Data().regenPass == 1;
    unsigned short lastLayer = 0;
    for (long i = 0; i < oldCurves->Qty(); ++i) {
        auto* old = static_cast<EntData*>(oldCurves->Data(i));
        if (!old) continue;
        auto* curve = dynamic_cast<CurveClass*>(old);
        // An old entity that is not a curve gets no match and takes the unmatched path.
        CurveClass* match = curve ? CURVE_FindClosestCurve(curve, newCurves) : nullptr;
        if (match) {
            LINK_ReplaceLinks(old, match);
            if (mode == 1)
                ENTU_CopyLayerFonts(old, match);
            else if (mode == 2)
                match->m_flags.layerId = old->m_flags.layerId;
            EraseIfShown(old);
            EraseIfShown(match);
            old->m_flags.deleted = 1;
            match->m_flags.linkCount = 1; // matched
            if (thelist) thelist->Insert(match);
            lastLayer = old->m_flags.layerId;
            continue;
        }
        if (!keepUnmatched) {
            LINK_RemoveLinks(old, 0, 0);
            old->m_flags.deleted = 1;
        }
        if (curve) lastLayer = old->m_flags.layerId;
    }
    // New curves that no old one claimed become children of the parent. They get the layer of the
    // last old curve handled, matched or not, whatever the mode; 0 means there was no layer to
    // pass on. Matched curves were inserted above, so they are skipped here.
    for (long i = 0; i < newCurves->Qty(); ++i) {
        auto* fresh = static_cast<EntData*>(newCurves->Data(i));
        if (!fresh || fresh->m_flags.linkCount != 0) continue;
        LINK_AddPCLink(parent, fresh, kind, 0, 1);
        if (thelist) thelist->Insert(fresh);
        if (lastLayer != 0) fresh->m_flags.layerId = lastLayer;
    }
    if (globals) globals->m_regenState = 0;
}
