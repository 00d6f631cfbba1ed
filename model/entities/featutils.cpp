/*
 * Walks, regenerates, replays, reorders, trims and copies the chain of steps that makes up a
 * solid's history. Neighbouring steps are tied by a pair of link records, one in each entity's
 * list, so an edit of the chain has to change both. A walk goes back to the first history parent
 * and then follows feature children forward. Regeneration takes the steps in that order, because a
 * step's face and edge ids are first settled against its parent's body and only then is the step
 * rebuilt. Edits save the link lists for undo before changing them and mark the affected steps as
 * due; they do not rebuild anything themselves.
 */
#include "model/entities/featutils.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/basics/qm_assert.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entdata.h"
#include "model/entities/layers.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/stringtext.h"
#include "model/instances/instname.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_getevent.h"
#include "platform/views/renderoptions.h"

#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kRegeneratingText = kStr931_Regenerating;
constexpr unsigned kHistoryTitle = kStr4633_FeatureHistory;
constexpr unsigned kReplayTitle = kStr5017_ReplayHistory;
constexpr unsigned kReplayStepText = kStr5018_Step;
constexpr unsigned kReorderFailedText = kStr5174_FeatureCouldNotBe;
constexpr unsigned kIdsNotFoundText = kStr5175_FacesAndEdgesThis;
constexpr unsigned kSuppressFailedText = kStr5176_FeatureCouldNotBe;
constexpr unsigned kRegenFailedText = kStr5177_FeatureCouldNotBe;

// Subtypes with special handling: a container that is the only step to regenerate just loses its
// due mark, a split node may lack a body without being rebuilt for it, and a history copy leads on
// to the history it was taken from.
constexpr unsigned char kSubHistoryContainer = 53;
constexpr unsigned char kSubSplitNode = 205;
constexpr unsigned char kSubHistoryCopy = 220;
constexpr unsigned char kStatusFailed = 3;
constexpr short kNameSize = 256;

std::string NameOf(EntData* e) {
    if (!e) return std::string();
    char name[kNameSize] = "";
    const char* got = e->GetName(name, kNameSize);
    return got ? std::string(got) : std::string();
}

// Falls back to question marks when there is no entity, no layer list or no name, so a message
// never shows an empty layer.
std::string LayerNameOf(EntData const* e) {
    char name[kNameSize] = "";
    const char* got =
        e && layerlist ? layerlist->GetName(e->m_flags.layerId, name, sizeof name) : nullptr;
    return got && *got ? std::string(got) : std::string("???????");
}

void Alert(unsigned textId, EntData* step) {
    char text[1024];
    std::snprintf(text, sizeof text, "%s:%s", ENTU_StringText(textId).c_str(),
                  NameOf(step).c_str());
    FEATU_DisplayError(text);
}

// Gives null for null and for entities of another type, so callers can pass unchecked list entries
// or link targets and test only the result.
SolidClass* AsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// The cast is unchecked: use it only on lists filled with solids, as FEATU_BuildFeatureList does.
// Entries of other lists go through AsSolid.
SolidClass* StepAt(kvoList const& list, long i) {
    return static_cast<SolidClass*>(list.Data(i));
}

// Null in gives null out, which lets calls be nested to climb two levels without a test in
// between.
EntData* FirstParentOfKind(EntData const* e, short kind) {
    EntData* parent = nullptr;
    if (!e || !LINK_GetPLink(e->m_links, kind, 1, &parent)) return nullptr;
    return parent;
}

// The flag change through the undo list, made here too when no command records it.
void ChangeFlag(EntData* e, UndoFlagType flag) {
    // The switch below repeats the change directly on the flags. Setting them again after an undo
    // command has done so is harmless, since the values are fixed and not toggled. Deleting and
    // releasing also drop the selection, but only when the state really changes.
    e->Undo(UNDO_FLAG, flag);
    FlagData& f = e->m_flags;
    switch (flag) {
    case UNDO_FLG_DELETE:
        if (f.deleted != 2) {
            f.deleted = 2;
            f.selected = 0;
        }
        break;
    case UNDO_FLG_CONSUME:
        f.membership = 1;
        break;
    case UNDO_FLG_RELEASE:
        if (f.membership != 0) {
            f.membership = 0;
            f.selected = 0;
        }
        break;
    default:
        break;
    }
}

void SaveLinks(EntData* e) {
    if (e && undo) undo->SaveLinks(e);
}

// Pointer and id must name the same entity, so they are set together; -1 stands for no target.
void Retarget(SmartStruct* record, EntData* target) {
    record->target = target;
    record->targetId = target ? target->m_flags.entityId : -1;
}

// Overwrites record in place with a copy of model pointing at target; its place in its list
// stays.
void Rewrite(SmartStruct* record, SmartStruct const& model, EntData* target) {
    // The copy may overwrite the whole record, its next pointer included. Putting the old pointer
    // back keeps the rest of the owner's list attached. A record that is its own model is only
    // retargeted.
    SmartStruct* next = record->next;
    if (record != &model) LINK_CopyOneLink(&model, record);
    record->next = next;
    Retarget(record, target);
}

// ---- copying a history

class HistoryCopier {
public:
    explicit HistoryCopier(kvoList* copies) : copies_(copies) {}

    EntData* CreateCopyEntity(EntData* x);
    EntData* CopyInputs(EntData* x, EntData* referenceFrom, EntData* referenceTo);

private:
    void CopyPCLinks(EntData* a, EntData* b, EntData* copyA, EntData* copyB);
    EntData* Copied(EntData* x) const {
        auto it = copies_of_.find(x);
        return it == copies_of_.end() ? nullptr : it->second;
    }

    // The caller's list of the copies made; may be null.
    kvoList* copies_;
    // Original to copy. It makes an input shared by several steps come out as one shared copy, and
    // ends the recursion where links form a loop.
    std::unordered_map<EntData*, EntData*> copies_of_;
    // Pairs whose records have been copied, entered in both orders so that (a, b) and (b, a) count
    // as the same pair.
    std::set<std::pair<EntData*, EntData*>> linked_;
};

// Copies one entity without its inputs and registers it; the links are added later by CopyPCLinks.
// The entity must not have been copied before. A copy that disagrees with its original about
// subtype 255 is deleted and null returned, before it reaches the list or the map.
EntData* HistoryCopier::CreateCopyEntity(EntData* pEntFrom) {
    QM_ASSERT(pEntFrom);
    QM_ASSERT(copies_of_.count(pEntFrom) == 0);
    EntData* pEntTo = nullptr;
    if (SolidClass* solid = AsSolid(pEntFrom)) {
        SolidClass* copy = nullptr;
        SOLIDU_CreateCopySolid(solid, &copy);
        pEntTo = copy;
    } else {
        pEntTo = pEntFrom->Copy(Matrix4());
        if (pEntTo) pEntTo->m_flags.subtype = pEntFrom->m_flags.subtype;
    }
    if (!pEntTo) {
        MSGLOG_AddErrorMsg("pEntTo", __FILE__, __LINE__);
        return nullptr;
    }
    if (pEntFrom->m_flags.IsSubType(255) != pEntTo->m_flags.IsSubType(255)) {
        MSGLOG_AddErrorMsg("pEntFrom->IsSubType()==pEntTo->IsSubType()", __FILE__, __LINE__);
        delete pEntTo;
        return nullptr;
    }
    if (copies_) copies_->Add(pEntTo);
    copies_of_[pEntFrom] = pEntTo;
    return pEntTo;
}

// Every record of a pointing at b goes onto copyA pointing at copyB, and the other way round;
// each pair of entities once.
// Every record between the two is copied, not only the first: an input may feed one step in two
// roles (a profile that is also its axis), and the copy must keep both. Each pair is copied once.
void HistoryCopier::CopyPCLinks(EntData* a, EntData* b, EntData* copyA, EntData* copyB) {
    // A null on either side means there is nothing to link, as for the starting entity when its
    // history has no container.
    if (!a || !b || !copyA || !copyB || !linked_.insert({a, b}).second) return;
    linked_.insert({b, a});
    for (SmartStruct const* r = a->m_links; r; r = r->next)
        if (r->target == b) LINK_AddOneLink(copyA, copyB, *r);
    for (SmartStruct const* r = b->m_links; r; r = r->next)
        if (r->target == a) LINK_AddOneLink(copyB, copyA, *r);
}

// Depth first from a step back through its parents: copy the entity, link the copy to the copy of
// the entity that led here (the reference pair), then do the same for each parent with this entity
// as the new reference. An entity met again is only linked. The caller's list therefore holds a
// step ahead of the inputs copied for it.
EntData* HistoryCopier::CopyInputs(EntData* x, EntData* referenceFrom, EntData* referenceTo) {
    if (!x) return nullptr;
    if (EntData* done = Copied(x)) {
        CopyPCLinks(x, referenceFrom, done, referenceTo);
        return done;
    }
    // A copy of another history that is not a plain move, turn, scale or mirror stands for the
    // history it copies: that history's last step is copied instead, and hidden.
    EntData* source = x;
    if (x->m_flags.type == ENT_SOLID && x->m_flags.subtype == kSubHistoryCopy) {
        const short type = INST_GetInstanceMatType(x);
        // The accepted types are single bits, so a combined type such as 3 (1 + 2) is not single
        // and sends the copy on to the original history.
        const bool single = type == 1 || type == 2 || type == 4 || type == 8 || type == 16;
        EntData* origin = FirstParentOfKind(FirstParentOfKind(x, LINK_COPY), LINK_SOLID_HISTORY);
        if (!single && origin)
            if (SolidClass* last = SOLIDU_GetLastHistory(AsSolid(origin), 0, 1, 0)) source = last;
    }
    // Several history copies may stand for the same last step, so the map is asked again for the
    // replacement. The links are still read from x, because x is the entity the reference is
    // linked to.
    if (source != x)
        if (EntData* done = Copied(source)) {
            CopyPCLinks(x, referenceFrom, done, referenceTo);
            return done;
        }
    EntData* copy = CreateCopyEntity(source);
    if (!copy) return nullptr;
    if (source != x) ChangeFlag(copy, UNDO_FLG_CONSUME);
    CopyPCLinks(x, referenceFrom, copy, referenceTo);

    kvoList parents;
    LINK_GetLinks(parents, source, LINK_DIR_PARENT, LINK_FEATURES_ONLY);
    // Both groups are gathered before recursing, since the parents list is filled twice: feature
    // parents first, then the other inputs. An entity found in both is copied once, because the
    // second visit finds it in the map.
    std::vector<EntData*> inputs;
    for (long i = 0; i < parents.Qty(); ++i)
        inputs.push_back(static_cast<EntData*>(parents.Data(i)));
    LINK_GetLinks(parents, source, LINK_DIR_PARENT, LINK_ALL_BUT_FEATURES);
    for (long i = 0; i < parents.Qty(); ++i)
        inputs.push_back(static_cast<EntData*>(parents.Data(i)));
    for (EntData* p : inputs)
        CopyInputs(p, source, copy);
    return copy;
}

} // namespace

// ---- walking and regenerating

short FEATU_BuildFeatureList(SolidClass* solid, kvoList* list) {
    // Appends the steps after solid, not solid itself, and does not empty the list first. The
    // result is 1 when the list holds anything at the end, including entries the caller put there.
    // Steps without clues get them on the way, while their ids can still be described from the
    // parent body.
    if (!solid || !list) return 0;
    if (!solid->data.Clues) solid->AttachFeatureClues();
    // Guards against links that lead back to an earlier step, which would otherwise make the walk
    // endless.
    std::unordered_set<const EntData*> seen{solid};
    EntData* current = solid;
    for (;;) {
        EntData* child = nullptr;
        if (!LINK_GetFeatureChild(current, 1, &child, 1) || !child || !seen.insert(child).second)
            break;
        SolidClass* step = AsSolid(child);
        if (!step) break;
        list->Add(step);
        if (!step->data.Clues) step->AttachFeatureClues();
        current = step;
    }
    return list->Qty() > 0 ? 1 : 0;
}

// Tells which of two steps comes first in a's history: the walk starts at its first step and stops
// at whichever it meets. With steps r, b, a it returns b. Null when the walk ends before reaching
// either.
SolidClass* FEATU_FindFirstFeature(SolidClass* a, SolidClass* b) {
    if (!a) return nullptr;
    EntData* step = SOLIDU_GetFirstHistoryParent(a);
    std::unordered_set<const EntData*> seen;
    while (step && seen.insert(step).second) {
        if (step == a || step == b) return AsSolid(step);
        EntData* child = nullptr;
        if (!LINK_GetFeatureChild(step, 1, &child, 1)) break;
        step = child;
    }
    return nullptr;
}

// Brings the whole history of solid up to date, from its first step on, whichever step is passed.
// Steps that are not due and have their body are skipped. Returns 1 when nothing failed, and also
// when nothing needed doing; the first failure is reported and ends the run with 0.
short FEATU_RegenTree(SolidClass* solid, short showProgress) {
    if (!solid) return 0;
    SolidClass* root = AsSolid(SOLIDU_GetFirstHistoryParent(solid));
    if (!root) root = solid;
    kvoList steps;
    // The list built next starts after the root, so the root is added by hand, and only when it
    // needs rebuilding itself.
    if (root->m_flags.regenDue || !root->data.Body) steps.Add(root);
    FEATU_BuildFeatureList(root, &steps);
    SolidClass* container = SOLIDU_GetHistoryContainer(root, 0);
    const long n = steps.Qty();
    SolidClass* last = n > 0 ? StepAt(steps, n - 1) : nullptr;
    if (n == 1 && StepAt(steps, 0)->m_flags.subtype == kSubHistoryContainer) {
        LINK_SetDueMark(StepAt(steps, 0), 0);
        return 1;
    }

    // The message of a failed step names it, its history and the layer of the history's end.
    auto fail = [&](unsigned textId, SolidClass* step) {
        char text[1024];
        std::snprintf(text, sizeof text, "%s:%s (%s Layer=%s)", ENTU_StringText(textId).c_str(),
                      NameOf(step).c_str(), container ? NameOf(container).c_str() : "",
                      LayerNameOf(last).c_str());
        FEATU_DisplayError(text);
        if (showProgress) PROMPT_ClearStatus(1);
        return short(0);
    };
    const std::string regenerating = ENTU_StringText(kRegeneratingText);
    for (long i = 0; i < n; ++i) {
        SolidClass* step = StepAt(steps, i);
        if (showProgress) PROMPT_ShowStatus(1, (regenerating + NameOf(step)).c_str(), n, 1, i);
        const bool rebuild =
            step->m_flags.regenDue || (step->m_flags.subtype != kSubSplitNode && !step->data.Body);
        if (!rebuild) continue;
        // Must come before Regen, which would otherwise work with ids that may no longer fit the
        // parent's body. A step without clues has nothing to find its ids from and goes straight
        // to Regen.
        if (step->data.Clues && !step->UpdateFeatureIds()) return fail(kIdsNotFoundText, step);
        // Erased while the old shape still exists; the new one is drawn after Regen.
        if (step->CheckFlags()) step->DrawAllWindows(kDrawErase);
        if (!step->Regen()) {
            // Later steps build on the failed one, so every step still due is marked failed and
            // loses its due mark. Steps already settled keep their status.
            for (long k = 0; k < n; ++k) {
                SolidClass* s = StepAt(steps, k);
                if (!s->m_flags.regenDue) continue;
                LINK_SetDueMark(s, 0);
                s->data.Status = kStatusFailed;
            }
            return fail(kRegenFailedText, step);
        }
        if (step->CheckFlags()) step->DrawAllWindows(kDrawNormal);
    }
    if (showProgress) PROMPT_ClearStatus(1);
    return 1;
}

namespace {

short EndOfListRegen() {
    // Missing preferences count as automatic regeneration switched on.
    const bool autoRegen = !prefs || !prefs->m_general || prefs->m_general->m_autoRegen;
    return autoRegen ? LINKUIO_RegenAll(0) : 1;
}

} // namespace

short FEATU_RegenSuppressedList(kvoList* solids) {
    for (long i = 0; solids && i < solids->Qty(); ++i) {
        SolidClass* s = AsSolid(static_cast<EntData*>(solids->Data(i)));
        if (!s) continue;
        // Read before the calls below, which may change it. A step that had already failed may
        // fail again without a message and without stopping the list; a failure of any other step
        // is reported and ends it.
        const unsigned char status = s->data.Status;
        if (!s->UpdateFeatureIds()) {
            if (status == kStatusFailed) continue;
            Alert(kIdsNotFoundText, s);
            return 0;
        }
        if (!s->Regen() && status != kStatusFailed) {
            Alert(kSuppressFailedText, s);
            return 0;
        }
    }
    return EndOfListRegen();
}

// Stricter than the suppressed list: any failure stops it, whatever the step's earlier status. The
// solids are handled in list order, so the caller must put parents ahead of the steps built on
// them.
short FEATU_RegenReorderList(kvoList* solids) {
    for (long i = 0; solids && i < solids->Qty(); ++i) {
        SolidClass* s = AsSolid(static_cast<EntData*>(solids->Data(i)));
        if (!s) continue;
        if (!s->UpdateFeatureIds()) {
            Alert(kIdsNotFoundText, s);
            return 0;
        }
        if (!s->Regen()) {
            Alert(kReorderFailedText, s);
            return 0;
        }
    }
    return EndOfListRegen();
}

// Regenerates the history of each solid that is a child of the sketch. Failures are reported by
// FEATU_RegenTree and do not stop the remaining children; the result is 1 in every case.
short FEATU_UpdateSketchFeatures(SolidClass* sketch) {
    if (!sketch) return 1;
    kvoList children;
    LINK_GetLinks(children, sketch, LINK_DIR_CHILD, LINK_ALL);
    for (long i = 0; i < children.Qty(); ++i)
        if (SolidClass* s = AsSolid(static_cast<EntData*>(children.Data(i)))) FEATU_RegenTree(s, 1);
    return 1;
}

// Shows the history step by step: one step is made visible in place of the last one, the view is
// repainted, and the loop waits for a dialog and an event before moving on. Unlike regeneration it
// always includes the root.
void FEATU_Replay(SolidClass* solid) {
    if (!solid) return;
    SolidClass* root = AsSolid(SOLIDU_GetFirstHistoryParent(solid));
    if (!root) root = solid;
    kvoList steps;
    steps.Add(root);
    FEATU_BuildFeatureList(root, &steps);
    const std::string title = ENTU_StringText(kReplayTitle);
    const std::string stepText = ENTU_StringText(kReplayStepText);
    for (long i = 0; i < steps.Qty(); ++i) {
        SolidClass* step = StepAt(steps, i);
        SolidClass* last = SOLIDU_GetLastHistory(step, 0, 0, 0);
        if (!last) continue;
        if (last != step && step->data.Body && FEATU_ClueQueries().copyEntity)
            FEATU_ClueQueries().copyEntity(step, last, 0);
        if (step->data.DispState == 2) step->data.DispState = 0;
        // Membership 0 is the visible state. The order matters when step and last are the same
        // solid: here the second line wins and it is shown, and after the event the second line
        // wins again and leaves it visible.
        last->m_flags.membership = 1;
        step->m_flags.membership = 0;
        if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
        char text[1024];
        std::snprintf(text, sizeof text, "%s %s", stepText.c_str(), NameOf(step).c_str());
        SYS_AlertDialog(1, text, title.c_str());
        short x = 0, y = 0, button = 0, window = 0;
        char key = '~';
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        step->m_flags.membership = 1;
        last->m_flags.membership = 0;
    }
}

void FEATU_DisplayError(char* text) {
    SYS_AlertDialog(1, text, ENTU_StringText(kHistoryTitle).c_str());
}

// ---- editing and copying

short LINK_ReorderFeature(EntData* f, EntData* g) {
    // Moves f to directly behind g. With the order p, f, k, g, d the result is p, k, g, f, d. It
    // also works towards the front: g, d, p, f becomes g, f, d, p. Returns 1 in every case, also
    // when f is already there, or when g has no child or f no parent and nothing is changed.
    if (!f || !g || f == g) return 1;
    EntData* k = nullptr;
    EntData* p = nullptr;
    EntData* d = nullptr;
    LINK_GetFeatureChild(f, 1, &k, 0);
    LINK_GetFeatureParent(f, 1, &p);
    LINK_GetFeatureChild(g, 1, &d, 0);
    // f already follows g.
    if (d == f) return 1;
    // Each neighbour relation is two records, one per direction. All four must exist before
    // anything is touched, so that the chain is never left half rewired.
    SmartStruct* gToD = d ? LINK_GetLinkFromObjects(g, d) : nullptr;
    SmartStruct* dToG = d ? LINK_GetLinkFromObjects(d, g) : nullptr;
    SmartStruct* pToF = p ? LINK_GetLinkFromObjects(p, f) : nullptr;
    SmartStruct* fToP = p ? LINK_GetLinkFromObjects(f, p) : nullptr;
    if (!gToD || !dToG || !pToF || !fToP) return 1;
    // Looked up before anything is rewritten: a rewritten record may come first in its list.
    SmartStruct* fToK = k ? LINK_GetLinkFromObjects(f, k) : nullptr;
    SmartStruct* kToF = k ? LINK_GetLinkFromObjects(k, f) : nullptr;

    LINK_SetRegenDue(1, p);
    if (k) LINK_SetRegenDue(1, k);
    LINK_SetRegenDue(1, d);
    // The lists must be saved before the first record is rewritten, or undo would restore the new
    // order.
    for (EntData* e : {f, k, p, g, d})
        SaveLinks(e);

    // Forward records first: g now leads to f, f to d and p to k. The records are reused in their
    // places. The three retargets after them turn the backward records the same way: f to g, d to
    // f, k to p.
    Rewrite(gToD, *pToF, f);
    if (fToK) {
        Rewrite(fToK, *gToD, d);
        Rewrite(pToF, *fToK, k);
    }
    Retarget(fToP, g);
    Retarget(dToG, f);
    if (kToF) Retarget(kToF, p);
    for (EntData* e : {f, k, p, g, d})
        LINK_ListChanged(e);
    // f was the last step, so it had no forward record to reuse: it gets a new one to d, and p,
    // now the end of the chain, gives up its record to f.
    if (!k) {
        LINK_AddOneLink(f, d, *gToD);
        RemoveLinkFromObj(p, pToF);
    }
    return 1;
}

// Takes f out of its history and marks it deleted. Returns 1 when f had a child, 2 when it was the
// last step or had no neighbours, and 0 for null or when a record between the neighbours is
// missing.
short LINK_RemoveFromHistory(EntData* f) {
    if (!f) return 0;
    EntData* p = nullptr;
    EntData* k = nullptr;
    LINK_GetFeatureParent(f, 1, &p);
    LINK_GetFeatureChild(f, 1, &k, 1);
    SaveLinks(p);
    if (p || k) SaveLinks(f);
    SaveLinks(k);
    if (f->m_flags.deleted == 0) ChangeFlag(f, UNDO_FLG_DELETE);

    if (k) {
        if (!p) return 1;
        SmartStruct* kToF = LINK_GetLinkFromObjects(k, f);
        SmartStruct* fToK = LINK_GetLinkFromObjects(f, k);
        SmartStruct* fToP = LINK_GetLinkFromObjects(f, p);
        SmartStruct* pToF = LINK_GetLinkFromObjects(p, f);
        if (!kToF || !fToK || !fToP || !pToF) return 0;
        // From p, f, k to p, k: p's record to f becomes a copy of f's record to k. This has to
        // happen before f's own records are removed, since one of them is the model.
        Rewrite(pToF, *fToK, k);
        Retarget(kToF, p);
        LINK_ListChanged(p);
        LINK_ListChanged(k);
        if (RemoveLinkFromObj(f, fToP)) RemoveLinkFromObj(f, fToK);
        LINK_RemoveLinks(f, 1, 0);
        // k now builds on p's body instead of f's, so it has to be regenerated.
        LINK_SetRegenDue(1, k);
        return 1;
    }
    if (p) {
        if (RemoveLinkFromObj(p, LINK_GetLinkFromObjects(p, f))) LINK_RemoveLinks(f, 1, 0);
        // The parent is the visible end of the history again.
        if (p->m_flags.membership != 0) ChangeFlag(p, UNDO_FLG_RELEASE);
        p->m_flags.redrawMark = 1;
    }
    return 2;
}

// Copies the complete history e belongs to, not just the part up to e: for a solid the copying
// starts at the last step and works back. copyOfE therefore receives the copy of that last step
// when there is one, even if e is an earlier step.
short FEATU_CopyHistory(EntData* e, kvoList* copies, EntData** copyOfE) {
    if (copyOfE) *copyOfE = nullptr;
    if (!e) return 0;
    HistoryCopier copier(copies);
    EntData* start = e;
    EntData* referenceFrom = nullptr;
    EntData* referenceTo = nullptr;
    if (SolidClass* solid = AsSolid(e)) {
        if (SolidClass* last = SOLIDU_GetLastHistory(solid, 0, 1, 0)) start = last;
        SolidClass* root = AsSolid(SOLIDU_GetFirstHistoryParent(solid));
        if (SolidClass* container = SOLIDU_GetHistoryContainer(root ? root : solid, 1)) {
            referenceFrom = container;
            // The container is copied first so that the last step's copy can be linked to it. If
            // that fails, the history is copied without the container.
            referenceTo = copier.CreateCopyEntity(container);
            if (!referenceTo) referenceFrom = nullptr;
        }
    }
    EntData* copy = copier.CopyInputs(start, referenceFrom, referenceTo);
    if (copyOfE) *copyOfE = copy;
    return copy ? 1 : 0;
}

// Finds the last step of the history that e's own history was copied from. isCopy can be 1 with a
// null result: e's history starts with a copy, but its source cannot be found.
SolidClass* FEATU_GetInstanceParent(EntData* e, short* isCopy) {
    if (isCopy) *isCopy = 0;
    if (!e) return nullptr;
    EntData* root = SOLIDU_GetFirstHistoryParent(e);
    if (!root || root->m_flags.type != ENT_SOLID || root->m_flags.subtype != kSubHistoryCopy)
        return nullptr;
    EntData* source = FirstParentOfKind(root, LINK_SOLID_HISTORY);
    // The source is linked either to the root directly or to the root's copy parent, so the second
    // route is tried when the first finds nothing.
    if (!source) source = FirstParentOfKind(FirstParentOfKind(root, LINK_COPY), LINK_SOLID_HISTORY);
    if (isCopy) *isCopy = 1;
    return source ? SOLIDU_GetLastHistory(AsSolid(source), 0, 0, 0) : nullptr;
}

// Compares the first steps of both histories: related when these share their first parent, or when
// one is the parent or grandparent of the other. Entities that are not solids, or have no links,
// are never related.
short LINK_ObjectsRelated(EntData* a, EntData* b) {
    if (!AsSolid(a) || !AsSolid(b) || !a->m_links || !b->m_links) return 0;
    EntData* ra = SOLIDU_GetFirstHistoryParent(a);
    EntData* rb = SOLIDU_GetFirstHistoryParent(b);
    EntData* pa = FirstParentOfKind(ra, LINK_ALL);
    EntData* pb = FirstParentOfKind(rb, LINK_ALL);
    if (pa && pb && pa == pb) return 1;
    if (pb && (ra == pb || ra == FirstParentOfKind(pb, LINK_ALL))) return 1;
    if (pa && (rb == pa || rb == FirstParentOfKind(pa, LINK_ALL))) return 1;
    return 0;
}

// Makes sure s has a body of its own, borrowing a copy from the last step of its history or else
// from the container. Returns 0 when neither can supply one, or when the modeler's functions are
// not installed.
short FEATU_PrepareForRemoveLinks(SolidClass* s) {
    if (!s) return 0;
    if (s->data.Body) return 1;
    auto copyBody = [s](SolidClass* from) {
        if (from && from != s && from->data.Body && FEATU_ClueQueries().copyEntity)
            FEATU_ClueQueries().copyEntity(from, s, 0);
        // The body itself is tested because copyEntity reports no result and a failed copy leaves
        // s as it was.
        return s->data.Body != nullptr;
    };
    if (copyBody(SOLIDU_GetLastHistory(s, 0, 0, 0))) return 1;
    if (copyBody(SOLIDU_GetHistoryContainer(s, 0))) return 1;
    return 0;
}

short FEATU_RemoveDataOnlySolids(SolidClass* s) {
    (void)s;
    return 0;
}
