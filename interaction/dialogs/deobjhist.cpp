// The history edits of the Objects menu: suppress and unsuppress a feature, move it behind
// another step, take it out of the history, regenerate, change a hole's centres and position,
// and add, replace and remove the curves of surfaces, nets and symbols. Each edit is one undo
// command, undone at once when the regeneration after it fails, so a failed edit leaves the
// drawing as it was.

#include "foundation/applog/msglog.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/expeval/expeval.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/symbol.h"
#include "model/entities/entlist.h"
#include "model/entities/featutils.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_windows.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A typical edit here checks its input, opens an undo command, saves the links and data it is
// about to touch, changes them, closes the command, marks the affected entities due and
// regenerates. If that fails, UNDO_UndoCmd takes the closed command back, and Refresh rebuilds the
// Objects rows. The functions that let the user pick, such as ReplaceOneCurve, collect entities
// and hand them to a DEO_ function that does the edit. The edits share undo, gSelect and thelist,
// and gQuickBarHole connects DEO_MoveHole with its quick bar callback.
constexpr const char* kUnit = "modeling/dialogs/DEFeatTreeCtlPg";
// DEO_SetHoleCenters stops at this number; centre links beyond it stay on the hole but give it no
// defining point.
constexpr long kMaxCenters = 1000;

// Null or an entity of another type gives null, so the result of a lookup can be passed straight
// in without a test.
SolidClass* AsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// Goes back to the first step of the history and from there forward to its last. Without a solid
// root the answer is e itself, or null when e is no solid, so callers have to test the result.
SolidClass* NewestOf(EntData* e) {
    SolidClass* root = AsSolid(SOLIDU_GetFirstHistoryParent(e));
    return root ? SOLIDU_GetLastHistory(root, 0, 1, 0) : AsSolid(e);
}

// Collects the targets in link order into a vector of their own. Callers can therefore remove
// links while they go through the result, which a walk along m_links would not survive. A null
// entity gives an empty vector.
std::vector<EntData*> Targets(EntData* e, unsigned char direction, short kind) {
    std::vector<EntData*> out;
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (LINK_Match(r, direction, kind)) out.push_back(r->target);
    return out;
}

EntData* FirstOf(std::vector<EntData*> const& v) {
    return v.empty() ? nullptr : v.front();
}

std::vector<SolidClass*> LaterSteps(SolidClass* s) {
    kvoList list;
    FEATU_BuildFeatureList(s, &list);
    std::vector<SolidClass*> out;
    // The cast below is unchecked: it relies on FEATU_BuildFeatureList putting only solids into
    // the list.
    for (long i = 0; i < list.Qty(); ++i)
        out.push_back(static_cast<SolidClass*>(list.Data(i)));
    return out;
}

// The solid followed by every later step, as the regeneration of suppressed steps takes it.
kvoList FeatureList(SolidClass* s) {
    kvoList list;
    list.Add(s);
    for (SolidClass* step : LaterSteps(s))
        list.Add(step);
    return list;
}

// False without an undo list or when InitList refuses. Each true result needs one Close on every
// way out, and the command has to be closed before UNDO_UndoCmd can take it back.
bool Open(unsigned nameId) {
    return undo && undo->InitList(SS_Text(nameId).c_str(), 1);
}

void Close() {
    if (undo) undo->CloseList();
}

// Mode 0 asks for a full rebuild of the rows, so node pointers taken from gEntTree before this
// call must not be used after it.
void Refresh() {
    FEAT_SetFromSelections(0);
}

// Selects the visible end of e's history and draws it.
void SelectNewest(EntData* e) {
    SolidClass* newest = NewestOf(e);
    if (!newest || !gSelect) return;
    gSelect->SelectOne(newest, 1, 1, 0);
    newest->DrawAllWindows(kDrawNormal);
}

// The out value counts only when the call reports success; otherwise the solid is treated as
// having no geometric parent.
SolidClass* GeometricParent(SolidClass* s) {
    SolidClass* parent = nullptr;
    return SOLIDU_GetFeatureParent(s, &parent) ? parent : nullptr;
}

std::string Name(EntData* e) {
    char name[80] = {};
    if (e) e->GetName(name, sizeof name);
    return name;
}

void Alert(const std::string& message, unsigned titleId) {
    SYS_AlertDialog(1, message.c_str(), SS_Text(titleId).c_str());
}

// Suppresses every later step whose geometric parent is s, and their dependants in turn.
void AutoSuppressChildren(SolidClass* s, std::vector<SolidClass*> const& later) {
    // With B built on A and C built on B, suppressing A marks B here, and the call for B then
    // marks C. A later step that is built on none of them keeps its status.
    for (SolidClass* step : later) {
        if (step == s || GeometricParent(step) != s) continue;
        // The record is taken before Status changes, so that undoing the command brings back each
        // dependant's own earlier status.
        step->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        step->data.Status = 1;
        LINK_SetDueMark(step, 1);
        AutoSuppressChildren(step, later);
    }
}

// Switches one array member on or off: it flips the member's status and regenerates the child that
// the member is a centre of.
short SuppressInstance(SolidClass* s) {
    std::vector<EntData*> centres = Targets(s, LINK_DIR_CHILD, LINK_HOLE_CENTER);
    // Any count but one is logged. With two or more the work goes on with the first child; with
    // none it stops below.
    if (centres.size() != 1) MSGLOG_AddErrorMsg("SuppressFeature Error, n1 != 1", kUnit, 2748);
    // Without the child it stands for there is nothing to rebuild: nothing changes.
    if (centres.empty()) return 0;
    EntData* child = centres.front();
    if (!Open(4645)) return 0;
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    // A toggle: 0 becomes 1, and any other value becomes 0.
    s->data.Status = s->data.Status == 0 ? 1 : 0;
    s->DrawAllWindows(kDrawErase);
    // The child is rebuilt on its own first, and the rest of the drawing follows only when that
    // worked.
    short ok = child->Regen();
    if (ok) {
        LINK_SetDueMark(child, 1);
        ok = LINKUIO_RegenAll(1);
    }
    SelectNewest(child);
    Close();
    Refresh();
    if (!ok) UNDO_UndoCmd(1);
    return ok;
}

short Suppress(SolidClass* s) {
    // The feature and its later steps are listed before any status changes; the regeneration below
    // works through this list.
    kvoList list = FeatureList(s);
    if (!Open(4645)) return 0;
    // Read before Status is overwritten, because the old value chooses the way of regenerating
    // further down.
    const unsigned char old = s->data.Status;
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    s->data.Status = 1;
    AutoSuppressChildren(s, LaterSteps(s));
    s->DrawAllWindows(kDrawErase);
    if (SolidClass* newest = NewestOf(s)) newest->DrawAllWindows(kDrawErase);
    LINK_SetDueMark(s, 1);
    // For an old status of 3 the result of the regeneration is not tested, so the suppression
    // stands. For any other status a failed rebuild undoes the whole command.
    if (old == 3) {
        LINKUIO_RegenAll(0);
    } else if (!FEATU_RegenSuppressedList(&list)) {
        Close();
        Refresh();
        UNDO_UndoCmd(1);
        return 0;
    }
    SelectNewest(s);
    Close();
    Refresh();
    return 1;
}

short Unsuppress(SolidClass* s) {
    // A feature cannot come back while the step it is built on is suppressed or still due. With A
    // and B both suppressed and B built on A, B is refused with A's name until A has been brought
    // back.
    if (SolidClass* parent = GeometricParent(s);
        parent && (parent->data.Status == 1 || parent->m_flags.regenDue)) {
        Alert(SS_Text(kStr4642_UnsuppressFirstFeatureThis) + " " + Name(parent) + "!", 4643);
        return 0;
    }
    kvoList list = FeatureList(s);
    if (!Open(4644)) return 0;
    s->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    // Status 2 holds only while the list is being rebuilt: it turns into 0 when that succeeds and
    // into 1 when it fails.
    s->data.Status = 2;
    // A split piece also has its feature parent marked due, so that the parent is regenerated
    // along with it.
    if (s->m_flags.subtype == kSolidSplitPiece) {
        EntData* parent = nullptr;
        if (LINK_GetFeatureParent(s, 1, &parent) && parent) LINK_SetDueMark(parent, 1);
    }
    if (SolidClass* newest = NewestOf(s)) newest->DrawAllWindows(kDrawErase);
    bool ok = FEATU_RegenSuppressedList(&list) != 0;
    if (ok) {
        s->m_flags.selected = 0;
        // The step counts as active again before LINKUIO_RegenAll runs, so whatever depends on it
        // is rebuilt against the restored status.
        s->data.Status = 0;
        s->SetEdgeFaceIds(1);
        LINK_SetDueMark(s, 1);
        ok = LINKUIO_RegenAll(1) != 0;
        if (ok) SelectNewest(s);
    } else {
        s->data.Status = 1;
    }
    Close();
    if (!ok) {
        UNDO_UndoCmd(1);
        SelectNewest(s);
    }
    Refresh();
    return 1;
}

} // namespace

// The menu command is a toggle. Array members have their own path; for other solids Status 1 means
// suppressed and goes to Unsuppress, while every other value, 3 included, goes to Suppress.
short SuppressFeature(EntData* e) {
    SolidClass* s = AsSolid(e);
    if (!s) return 0;
    if (s->m_flags.subtype == kSolidArrayMember) return SuppressInstance(s);
    return s->data.Status == 1 ? Unsuppress(s) : Suppress(s);
}

// Checks the move, regenerates from the earliest step concerned, relinks the feature behind the
// target and regenerates all steps from there in their new order. The refusals come before Open,
// so they leave no undo command behind.
short DEO_ReorderOnto(SolidClass* feature, EntData* targetEntity) {
    if (!feature || !targetEntity) return 0;
    SolidClass* target = AsSolid(targetEntity);
    if (!target || target->m_flags.subtype == kSolidHistory ||
        feature->m_flags.subtype == kSolidHistory) {
        Alert(SS_Text(kStr4632_FeatureCanOnlyFollow) + ": " + Name(targetEntity), 4633);
        Refresh();
        return 0;
    }
    // The direct feature parent is the step that feature follows now; dropping it there again
    // would change nothing.
    EntData* before = nullptr;
    LINK_GetFeatureParent(feature, 1, &before);
    if (before == target) {
        Alert(SS_Text(kStr4634_FeatureAlreadyFollowsThat), 4633);
        Refresh();
        return 0;
    }
    SolidClass* first = FEATU_FindFirstFeature(feature, target);
    if (!first) first = feature;
    EntData* startParent = nullptr;
    LINK_GetFeatureParent(first, 1, &startParent);
    // The rebuild starts one step before the first one affected, or at that step itself when no
    // solid precedes it. Take a history A, B, C with C built on B, and C dropped on A: with A as
    // first, start is A, its later steps are B and C, B is found among them, and the move is
    // refused.
    SolidClass* start = AsSolid(startParent) ? AsSolid(startParent) : first;
    // A feature cannot move before the step that made what it works on.
    if (SolidClass* parent = GeometricParent(feature))
        for (SolidClass* step : LaterSteps(start))
            if (step == parent) {
                Alert(SS_Text(kStr4635_FeatureCannotComeBefore) + ":" + Name(parent), 4633);
                Refresh();
                return 0;
            }
    if (!Open(4636)) return 0;
    // Remembered before the links change, since another step may be the visible end afterwards and
    // the old one still has to be erased.
    SolidClass* oldNewest = NewestOf(feature);
    // The links are reordered only after the steps from start have regenerated in their present
    // order.
    bool ok = FEATU_RegenTree(start, 0) != 0;
    if (ok) ok = LINK_ReorderFeature(feature, target) != 0;
    if (ok) {
        // Built after LINK_ReorderFeature, so that it holds the steps in the new order, start
        // first.
        kvoList list;
        list.Add(start);
        for (SolidClass* step : LaterSteps(start))
            list.Add(step);
        for (long i = 0; i < list.Qty(); ++i) {
            auto* step = static_cast<SolidClass*>(list.Data(i));
            step->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            step->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            // Every step is hidden for the rebuild; once it has succeeded, the newest one alone
            // gets membership 0 and is shown and selected.
            step->m_flags.membership = 1;
            step->m_flags.selected = 0;
        }
        ok = FEATU_RegenReorderList(&list) != 0;
    }
    if (ok) {
        if (oldNewest) oldNewest->DrawAllWindows(kDrawErase);
        if (SolidClass* newest = NewestOf(feature)) {
            newest->m_flags.membership = 0;
            if (gSelect) gSelect->SelectOne(newest, 1, 1, 0);
            newest->DrawAllWindows(kDrawErase);
        }
    }
    Close();
    if (!ok) {
        UNDO_UndoCmd(1);
        return 0;
    }
    Refresh();
    return 1;
}

// Lets the user name the target by selecting its row, then leaves the move to DEO_ReorderOnto. The
// loop ends on a new command, on key 5, on the selection of another entity or on a click in the
// drawing window.
short ReorderFeature(EntData* e) {
    SolidClass* feature = AsSolid(e);
    if (!feature) return 0;
    short x = 0, y = 0, button = 0, win = -1;
    char key = '~';
    // Waits until the button is up, because a press still held from before would be read below as
    // a click that ends the drag.
    do
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    while (button);
    PROMPT_Message(4, 0, SS_Text(kStr3983_DragFeatureOntoFeature).c_str());
    EntData* target = nullptr;
    const short drawing = globals ? globals->m_curWindow : -1;
    for (;;) {
        if (NewOption) break;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
        if (key == 5) break;
        EntData* first = gSelect && gSelect->count > 0 ? gSelect->records[0].entity : nullptr;
        if (first && first != e) {
            // The selection counts as a target only when the event did not come from the drawing
            // window. An entity selected in the drawing ends the loop with no target, and nothing
            // moves.
            if (win != drawing || win == -1) target = first;
            break;
        }
        if (button && win != -1 && win == drawing) break;
    }
    // The closing press is used up as well, so that it does not reach the code that runs next.
    do
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    while (button);
    PROMPT_Message(5, 0, "");
    if (!target) return 0;
    return DEO_ReorderOnto(feature, target);
}

// Works in one of three ways. An auxiliary view is deleted; a loft or stitch is deleted together
// with its later steps, and its hidden parents are shown again; any other solid is cut out of the
// history and the remaining steps are regenerated.
short RemoveDELink(EntData* e) {
    if (!e || !undo) return 0;
    if (e->m_flags.type == ENT_AUXVIEW) {
        EntData* top = nullptr;
        // Follows the first parent upward to the topmost entity, which is selected after the
        // deletion. Coming back to e ends the climb, and a view without a parent leaves top null,
        // so nothing is selected.
        for (EntData* p = e; p;) {
            EntData* next = Targets(p, LINK_DIR_PARENT, LINK_ALL).empty()
                                ? nullptr
                                : Targets(p, LINK_DIR_PARENT, LINK_ALL).front();
            if (!next || next == e) break;
            top = p = next;
        }
        if (!Open(4641)) return 0;
        LINK_RemoveLinks(e, 1, 0);
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->m_flags.deleted = 2;
        Close();
        if (top && gSelect) gSelect->SelectOne(top, 1, 1, 0);
        Refresh();
        return 1;
    }
    SolidClass* feature = AsSolid(e);
    if (!feature) return 0;
    if (feature->m_flags.subtype == kSolidLoft || feature->m_flags.subtype == kSolidStitch) {
        // Collected before LINK_RemoveLinks runs, because afterwards the feature no longer leads
        // to its parents.
        std::vector<EntData*> hiddenParents;
        for (EntData* p : Targets(feature, LINK_DIR_PARENT, LINK_ALL))
            if (p->m_flags.membership != 0) hiddenParents.push_back(p);
        if (!Open(4639)) return 0;
        // The later steps are gathered in full before the first one is unlinked; the history could
        // not be followed once its links are gone.
        std::vector<SolidClass*> gone{feature};
        for (SolidClass* s : LaterSteps(feature))
            gone.push_back(s);
        for (SolidClass* s : gone) {
            s->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            s->m_flags.deleted = 2;
            LINK_SetDueMark(s, 1);
            LINK_RemoveLinks(s, 1, 0);
            s->DrawAllWindows(kDrawErase);
        }
        for (EntData* p : hiddenParents) {
            p->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            p->m_flags.membership = 0;
            p->DrawAllWindows(kDrawErase);
            if (gSelect) gSelect->SelectOne(p, 0, 1, 0);
        }
        Close();
        Refresh();
        return 1;
    }

    if (globals) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    std::vector<EntData*> parents = Targets(feature, LINK_DIR_PARENT, LINK_ALL);
    EntData* parent = parents.empty() ? nullptr : parents.front();
    SolidClass* newest = parent ? NewestOf(parent) : nullptr;
    // Without a parent there is no earlier step to fall back on, so the feature stays.
    if (!parent || !newest) return 0;
    // Decides the way through the rest. When the feature is the last step, its removal only
    // uncovers the parent; when it lies further back, everything is brought up to date first and
    // the later steps are rebuilt without it.
    const bool wasNewest = NewestOf(feature) == feature;
    if (!wasNewest) LINKUIO_RegenAll(1);
    newest = NewestOf(feature);
    if (newest) newest->DrawAllWindows(kDrawEraseOutline);
    SolidClass* container = nullptr;
    if (SolidClass* root = AsSolid(SOLIDU_GetFirstHistoryParent(feature))) {
        container = SOLIDU_GetHistoryContainer(root, 0);
        if (container && container != feature) LINK_SetDueMark(container, 1);
    }
    // Kept for the case of a last step: the parent that takes its place in view is put on the
    // feature's layer.
    const unsigned short layer = feature->m_flags.layerId;
    if (!Open(1099)) return 0;
    undo->SaveLinks(feature);
    bool ok = true;
    // Booleans give their tool bodies back.
    const int sub = feature->m_flags.subtype;
    // Subtypes 200, 201 and 202 map onto LINK_SOLID_UNION and the two kinds after it, so 201 gives
    // LINK_SOLID_UNION + 1. Both sets of numbers have to stay consecutive and in the same order.
    if (sub >= 200 && sub <= 202) {
        const short kind = static_cast<short>(LINK_SOLID_UNION + (sub - 200));
        std::vector<EntData*> tools = Targets(feature, LINK_DIR_PARENT, kind);
        // Starts at 1: the first input keeps its link, and only the others are released and shown
        // again.
        for (size_t i = 1; i < tools.size(); ++i) {
            EntData* t = tools[i];
            t->Undo(UNDO_FLAG, UNDO_FLG_RELEASE);
            t->m_flags.membership = 0;
            t->DrawAllWindows(kDrawNormal);
            undo->SaveLinks(t);
            LINK_RemovePCLink(t, feature);
        }
    }
    if (!LINK_RemoveFromHistory(feature)) ok = false;
    if (ok && !wasNewest) {
        // A later step that cannot regenerate without the removed feature is taken out of the
        // history too. That can affect steps already visited, so the list is walked again until a
        // pass removes nothing.
        for (bool changed = true; changed;) {
            changed = false;
            for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el;
                 el = el->Next()) {
                EntData* d = el->Data();
                if (!d || d->m_flags.deleted || !d->m_flags.regenDue || d == feature) continue;
                if (d->Regen()) continue;
                if (AsSolid(d) && LINK_RemoveFromHistory(d)) changed = true;
            }
        }
        LINK_SetRegenDue(0, parent);
        ok = LINKUIO_RegenAll(1) != 0;
    } else if (ok) {
        LINK_SetRegenDue(0, parent);
        if (container && container != feature) container->Regen();
        parent->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        parent->m_flags.layerId = layer;
    }
    if (ok) {
        SolidClass* now = NewestOf(parent);
        // The step that is now last was hidden as an inner step; its membership is cleared so that
        // it shows, with the flag saved for undo first.
        if (now && now->m_flags.membership != 0) {
            now->Undo(UNDO_FLAG, UNDO_FLG_RELEASE);
            now->m_flags.membership = 0;
        }
        if (now) {
            now->data.DispState = 0;
            now->DrawAllWindows(kDrawNormal);
            if (gSelect) gSelect->SelectOne(now, 1, 1, 0);
        }
        Refresh();
    }
    Close();
    if (ok) return 1;
    Alert(SS_Text(kStr4637_FeatureCouldNotBe), 4638);
    UNDO_UndoCmd(1);
    return 0;
}

// Regenerates one entity and then selects again what the tree showed at its top level, so that the
// rebuilt page lists the same entities.
short ForceRegen(EntData* e) {
    if (!e) return 0;
    std::vector<EntData*> tops;
    for (long i = 0; gEntTree && i < gEntQty; ++i) {
        EntData* d = gEntTree[i].entity;
        if (!d) continue;
        // Every listed entity loses its selected flag; only the rows without an owner are
        // remembered and selected again at the end.
        d->m_flags.selected = 0;
        if (gEntTree[i].node && !gEntTree[i].node->Owner()) tops.push_back(d);
    }
    if (SolidClass* s = AsSolid(e)) {
        // A history container is not regenerated itself: the first solid linked to it as a parent
        // of kind LINK_SOLID_HISTORY takes its place, and without one nothing is done.
        if (s->m_flags.subtype == kSolidHistory) {
            s = AsSolid(Targets(s, LINK_DIR_PARENT, LINK_SOLID_HISTORY).empty()
                            ? nullptr
                            : Targets(s, LINK_DIR_PARENT, LINK_SOLID_HISTORY).front());
            if (!s) return 0;
        }
        LINK_SetDueMark(s, 1);
        FEATU_RegenTree(s, 1);
    } else {
        e->Regen();
    }
    for (EntData* d : tops) {
        // A hidden step or a container cannot stand for the part on screen, so the newest step of
        // its history is selected instead.
        EntData* shown = d;
        if (SolidClass* s = AsSolid(d);
            s && (s->m_flags.membership || s->m_flags.subtype == kSolidHistory))
            if (SolidClass* n = NewestOf(s)) shown = n;
        if (gSelect) gSelect->SelectOne(shown, 0, 1, 0);
    }
    Refresh();
    return 1;
}

// Links parent to child at a chosen place in the child's list, since the order of the parent links
// is the order of the inputs. where 1 puts the link first, 2 puts it before the anchor, and any
// other value puts it right after the anchor. It returns 0, with the child's list unchanged, when
// the place cannot be found.
short InsertNewParentLink(EntData* child, short kind, EntData* anchor, EntData* parent,
                          short where) {
    if (!child || !parent) return 0;
    SmartStruct* record = LINK_NewRecord();
    if (!record) return 0;
    record->kind = static_cast<unsigned char>(kind);
    record->direction = LINK_DIR_PARENT;
    record->linkClass = LINK_CLASS_NORMAL;
    record->linkId = 0;
    record->target = parent;
    record->targetId = parent->m_flags.entityId;
    auto isAnchor = [&](SmartStruct* r) {
        return r->kind == kind && r->direction == LINK_DIR_PARENT && r->target == anchor;
    };
    SmartStruct* after = nullptr;
    if (where == 1) {
        record->next = child->m_links;
        child->m_links = record;
    } else {
        SmartStruct* prev = nullptr;
        SmartStruct* at = child->m_links;
        for (; at && !isAnchor(at); at = at->next)
            prev = at;
        // With the records U1, U2, V1, V2 and V1 as the anchor, prev is the record of U2. The
        // search finds it, and the new record goes between U2 and V1. An anchor at the head of the
        // list has no prev, so that case needs where 1.
        if (at && where == 2) {
            // Before the anchor: after the record of this kind that points at the target of the
            // record just before it.
            after = nullptr;
            if (prev && prev->target)
                for (SmartStruct* r = child->m_links; r; r = r->next)
                    if (r->kind == kind && r->direction == LINK_DIR_PARENT &&
                        r->target == prev->target) {
                        after = r;
                        break;
                    }
        } else {
            after = at;
        }
        // Reached when the anchor is not in the list or nothing stands before it. The record is in
        // no list yet, so it is freed here.
        if (!after) {
            LINK_FreeRecord(record);
            return 0;
        }
        record->next = after->next;
        after->next = record;
    }
    // The record was spliced in by hand, so the link code is told that the list changed before the
    // matching link is added on the parent.
    LINK_ListChanged(child);
    LINK_AddOneLink(parent, child, 1, kind);
    return 1;
}

void DEO_SetHoleCenters(SolidClass* hole) {
    if (!hole) return;
    std::vector<Pt3D> points;
    for (EntData* p : Targets(hole, LINK_DIR_PARENT, LINK_HOLE_CENTER)) {
        if (static_cast<long>(points.size()) >= kMaxCenters) break;
        // A parent that is no point, or has no defining point, gives the origin instead of being
        // skipped, so that point i still belongs to centre link i.
        points.push_back(p->m_flags.type == ENT_POINT && p->NumDefPts > 0 ? p->GetPts(0)
                                                                          : Pt3D(0, 0, 0));
    }
    hole->AssignPts(points.data(), static_cast<long>(points.size()));
    hole->AttachFeatureClues();
}

short DEO_MoveHoleTo(SolidClass* hole, const char* x, const char* y, const char* z) {
    double v[3] = {};
    const char* texts[3] = {x, y, z};
    // All three texts are read before the hole is touched, so a bad third text cannot leave it
    // moved halfway.
    for (int i = 0; i < 3; ++i)
        if (!texts[i] || !EXPEVAL_ReadWholeNumber(texts[i], &v[i])) return 0;
    if (!hole || hole->NumDefPts < 1) return 0;
    // Written without an undo record. DEO_MoveHole reads the typed point back from here, and the
    // old position is restored before an undo command is opened or when no face is found.
    hole->SetPts(0, Pt3D(v[0], v[1], v[2]));
    return 1;
}

namespace {
// Set by DEO_MoveHole while its pick runs, since the callback has no parameter for the hole. At
// other times it is null, and DEO_MoveHoleTo then returns 0.
SolidClass* gQuickBarHole = nullptr;
}

void QBFeatureXYZ(char values[][255], unsigned char const*, unsigned char, short how) {
    if (how != 0 || !values) return;
    if (!DEO_MoveHoleTo(gQuickBarHole, values[0], values[1], values[2])) return;
    // Ends the pick only when the texts were readable; after a typing error the pick simply goes
    // on.
    NewOption = 'e';
}

short DEO_PlaceHole(SolidClass* hole, Pt3D const& from, Pt3D const& at, long face, double u,
                    double v) {
    if (!hole || hole->NumDefPts < 1) return 0;
    SolidClass* newest = NewestOf(hole);
    // The typed point may already stand in the hole: the record must hold where it was.
    hole->SetPts(0, from);
    if (!Open(1102)) return 0;
    hole->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    if (newest) newest->DrawAllWindows(kDrawEraseOutline);
    hole->AssignPts(&at, 1);
    // The hole remembers the face it sits on and its u and v there, together with the new point.
    hole->data.RefId1 = face;
    hole->data.D6 = u;
    hole->data.D7 = v;
    hole->AttachFeatureClues();
    // The hole is rebuilt from its first centre point: it moves with the hole.
    EntData* centre = FirstOf(Targets(hole, LINK_DIR_PARENT, LINK_HOLE_CENTER));
    if (centre && centre->m_flags.type == ENT_POINT && centre->NumDefPts > 0) {
        // The centre is an entity of its own, so its old position goes into the same undo command;
        // one undo then moves hole and centre back together.
        centre->Undo(UNDO_PTS, UNDO_FLG_NONE);
        centre->DrawAllWindows(kDrawErase);
        centre->SetPts(0, at);
    }
    Close();
    bool ok = hole->Regen() > 0;
    if (ok) {
        LINK_SetRegenDue(0, hole);
        ok = LINKUIO_RegenAll(1) != 0;
    }
    if (!ok) {
        SYS_AlertDialog(1, SS_Text(kStr1105_HoleCannotBeMade).c_str(), "Quillmark Explorer");
        UndoList* list = undo;
        UNDO_UndoCmd(1);
        if (list) list->SetUndoMenu(0);
        // The undo restores the data, but the failed attempt may have left other geometry behind,
        // so the hole is marked and rebuilt at its old place.
        LINK_SetDueMark(hole, 1);
        LINKUIO_RegenAll(1);
    }
    if (centre) centre->DrawAllWindows(kDrawNormal);
    if (SolidClass* now = NewestOf(hole)) now->DrawAllWindows(kDrawNormal);
    Refresh();
    return ok ? 1 : 0;
}

short DEO_MoveHole(EntData* e) {
    SolidClass* hole = AsSolid(e);
    const int sub = hole ? hole->m_flags.subtype : 0;
    if (!hole || sub < 212 || sub > 215 || hole->NumDefPts < 1) return 0;
    SolidClass* newest = NewestOf(hole);
    // A copy, because typed input overwrites point 0 of the hole while the pick is still running.
    Pt3D from = hole->GetPts(0);
    char labels[3][255] = {};
    // The labels are kStr134_X and the two string ids after it, so those three strings have to
    // stay consecutive.
    for (int i = 0; i < 3; ++i)
        std::snprintf(labels[i], sizeof labels[i], "%s", SS_Text(kStr134_X + unsigned(i)).c_str());
    const double values[3] = {from.x, from.y, from.z};
    const unsigned char types[3] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z};
    QBAR_Load(3, labels, values, types);
    QBAR_Activate(&QBFeatureXYZ, 1);
    gQuickBarHole = hole;
    PROMPT_Message(4, 0, SS_Text(sub == 215 ? 1107 : 1106).c_str());
    DSP_DrawMarker(&from, 1);
    gNewHoleCenterSelected = 1;
    long face = -1;
    Pt3D at;
    double u = 0, v = 0;
    DEOPickOnFaceFn pick = DEO_PickOnFaceHook();
    const short picked = pick ? pick(newest, face, 0, &at, &u, &v) : 0;
    gNewHoleCenterSelected = 0;
    short moved = 0;
    // Typed input is tested before the pick result and so wins over it. NewOption is cleared so
    // that the 'e' is not taken for a command later.
    if (NewOption == 'e') {
        NewOption = 0;
        // The typed point onto the solid the hole was made in.
        EntData* on = nullptr;
        if (!LINK_GetFeatureParent(hole, 1, &on) || !on) on = newest;
        face = -1;
        // The hole's point 0 is the typed one here. at receives the closest point on the solid, so
        // the user need not type a point that lies exactly on a face. When no face is found, the
        // old point is put back.
        if (on && GEI_FindClosestPoint(on, hole->GetPts(0), &at, &u, &v, &face))
            moved = DEO_PlaceHole(hole, from, at, face, u, v);
        else
            hole->SetPts(0, from);
    } else if (picked && !NewOption) {
        // A picked point counts only when no other command arrived during the pick.
        moved = DEO_PlaceHole(hole, from, at, face, u, v);
    }
    gQuickBarHole = nullptr;
    QBAR_Activate(nullptr, 1);
    PROMPT_Message(5, 0, "");
    return moved;
}

short Remove_Hole_Boss_Element(EntData* point) {
    std::vector<EntData*> holes = Targets(point, LINK_DIR_CHILD, LINK_HOLE_CENTER);
    if (holes.empty()) {
        MSGLOG_AddErrorMsg("Cannot find Hole", kUnit, 3802);
        return 0;
    }
    SolidClass* hole = AsSolid(holes.front());
    if (!hole || !Open(5796)) return 0;
    undo->SaveLinks(point);
    undo->SaveLinks(hole);
    hole->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    LINK_RemovePCLink(point, hole);
    // Runs after the link is gone, so the points are rebuilt from the centres that remain: with
    // p1, p2 and p3, removing p2 leaves p1 and p3.
    DEO_SetHoleCenters(hole);
    Close();
    LINK_SetDueMark(hole, 1);
    if (!LINKUIO_RegenAll(1)) UNDO_UndoCmd(1);
    Refresh();
    return 1;
}

namespace {

// The position (from 1) of the curve among the net's inputs, the U curves then the V curves;
// 0 when it is none of them.
long NetPosition(ASurfClass* net, EntData* curve) {
    std::vector<EntData*> inputs = Targets(net, LINK_DIR_PARENT, LINK_SURFACE_NET);
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i] == curve) return static_cast<long>(i + 1);
    return 0;
}

long NetCurves(ASurfClass* net) {
    return static_cast<long>(Targets(net, LINK_DIR_PARENT, LINK_SURFACE_NET).size());
}

} // namespace

// Takes a curve out of the surface that is its first child, provided enough curves remain. Subtype
// 13, nets and subtype 36 are handled; other surfaces only get a refresh.
short RemoveOneCurve(EntData* curve) {
    std::vector<EntData*> children = Targets(curve, LINK_DIR_CHILD, LINK_ALL);
    EntData* surface = children.empty() ? nullptr : children.front();
    if (!surface || surface->m_flags.type != ENT_ASURF) {
        Refresh();
        return 0;
    }
    const int sub = surface->m_flags.subtype;
    if (sub == 13) {
        // Three inputs are the least that allow a removal, so two are left.
        if (Targets(surface, LINK_DIR_PARENT, LINK_SURFACE_SKIN).size() < 3) return 0;
    } else if (sub == kASurfNet) {
        // A net keeps two curves a direction.
        auto* net = ASURF_Cast(surface);
        const long n = net ? NetPosition(net, curve) : 0;
        const long u = net ? net->m_s1 : 0;
        // The first m_s1 inputs are the U curves. With m_s1 = 3 and 7 inputs, curve 2 is a U curve
        // and its removal lowers m_s1 to 2, while curve 5 is one of the 4 V curves and leaves m_s1
        // alone.
        const bool inU = n <= u;
        if (!n || (inU ? u : NetCurves(net) - u) <= 2) {
            Refresh();
            return 0;
        }
        // The net opens its command here because m_s1 has to be saved and changed inside it; the
        // Open further down is skipped for nets.
        if (!Open(4004)) return 0;
        net->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (inU) --net->m_s1;
    } else if (sub != 36) {
        Refresh();
        return 0;
    }
    if (sub != kASurfNet && !Open(4004)) return 0;
    undo->SaveLinks(curve);
    undo->SaveLinks(surface);
    LINK_RemovePCLink(curve, surface);
    Close();
    LINK_SetDueMark(surface, 1);
    if (!LINKUIO_RegenAll(1)) UNDO_UndoCmd(1);
    Refresh();
    return 1;
}

// ---- the inputs of holes and surfaces, changed to picked entities

namespace {

// The entities the user picks with the mask (types of ENTSEL_SetMask), in pick order; empty
// when the pick was cancelled.
std::vector<EntData*> Pick(std::initializer_list<short> types, short promptId) {
    std::vector<EntData*> out;
    if (!gSelect) return out;
    if (promptId) PROMPT_Message(1, 0, SS_Text(static_cast<unsigned>(promptId)).c_str());
    // A copy, so the type mask set for this pick leaves the selection's own filter as it was.
    SelectStruct request = gSelect->filter;
    bool first = true;
    for (short t : types) {
        ENTSEL_SetMask(request.typeMask, t, first ? 3 : 1);
        first = false;
    }
    request.countWanted = 1;
    gSelect->DeSelect(0);
    // Read after the deselect, so that the records from this index on are the ones this pick
    // added.
    const int32_t before = gSelect->count;
    if (gSelect->GetSelect(request, 0, false))
        for (int32_t i = before; i < gSelect->count; ++i)
            if (EntData* e = gSelect->records[i].entity) out.push_back(e);
    if (promptId) PROMPT_Message(5, 0, "");
    return out;
}

// Regenerates what is due after the command just closed; undoes it when that fails.
short RegenOrUndo() {
    if (LINKUIO_RegenAll(1)) return 1;
    UNDO_UndoCmd(1);
    return 0;
}

} // namespace

short DEO_AddHoleCenters(SolidClass* hole, std::vector<EntData*> const& picked) {
    if (!hole || picked.empty() || !Open(5795)) return 0;
    undo->SaveLinks(hole);
    hole->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    for (EntData* p : picked) {
        // Picked entities other than points are passed over; the others still become centres.
        if (p->m_flags.type != ENT_POINT) continue;
        undo->SaveLinks(p);
        LINK_AddPCLink(p, hole, LINK_HOLE_CENTER, 0, LINK_CLASS_LOOSE);
    }
    DEO_SetHoleCenters(hole);
    Close();
    LINK_SetDueMark(hole, 1);
    return RegenOrUndo();
}

short DEO_ReplaceHoleCenter(EntData* point, EntData* replacement) {
    SolidClass* hole = AsSolid(FirstOf(Targets(point, LINK_DIR_CHILD, LINK_HOLE_CENTER)));
    // Open stands last in the condition, so a failed check returns without having opened an undo
    // command.
    if (!hole || !replacement || replacement->m_flags.type != ENT_POINT || !Open(5797)) return 0;
    undo->SaveLinks(hole);
    undo->SaveLinks(point);
    undo->SaveLinks(replacement);
    hole->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    LINK_RemovePCLink(point, hole);
    LINK_AddPCLink(replacement, hole, LINK_HOLE_CENTER, 0, LINK_CLASS_LOOSE);
    DEO_SetHoleCenters(hole);
    Close();
    LINK_SetDueMark(hole, 1);
    return RegenOrUndo();
}

short DEO_ReplaceProfile(EntData* surface, std::vector<EntData*> const& picked) {
    if (!surface || picked.empty() || !Open(4004)) return 0;
    undo->SaveLinks(surface);
    std::vector<EntData*> inputs = Targets(surface, LINK_DIR_PARENT, LINK_PROFILE);
    if (inputs.empty()) {
        MSGLOG_AddErrorMsg("Cannot find elements in profile", kUnit, 3928);
        Close();
        return 0;
    }
    for (EntData* in : inputs)
        undo->SaveLinks(in);
    for (size_t i = 0; i + 1 < inputs.size(); ++i)
        LINK_RemovePCLink(inputs[i], surface);
    // The last old input stays as the anchor until the new ones are in. Each pick goes directly
    // behind it, so P1, P2, P3 give kept, P3, P2, P1, and removing kept leaves the profile in
    // reverse pick order.
    EntData* kept = inputs.back();
    for (EntData* p : picked) {
        undo->SaveLinks(p);
        InsertNewParentLink(surface, LINK_PROFILE, kept, p, 0);
    }
    LINK_RemovePCLink(kept, surface);
    Close();
    LINK_SetDueMark(surface, 1);
    const short ok = RegenOrUndo();
    Refresh();
    return ok;
}

short DEO_ReplaceCurve(EntData* curve, EntData* replacement) {
    if (!curve || !replacement || curve == replacement || !Open(4004)) return 0;
    // Saved for both curves before the links move from one to the other.
    undo->SaveReplaceLinks(curve, replacement);
    LINK_ReplaceLinks(curve, replacement);
    Close();
    LINK_SetRegenDue(0, replacement);
    const short ok = RegenOrUndo();
    Refresh();
    return ok;
}

short Add_Hole_Boss_Element(EntData* e) {
    // A cancelled pick arrives as an empty list, for which DEO_AddHoleCenters returns 0 before it
    // opens a command.
    return DEO_AddHoleCenters(AsSolid(e), Pick({1}, 5830));
}

short Replace_Hole_Boss_Element(EntData* point) {
    return DEO_ReplaceHoleCenter(point, FirstOf(Pick({1}, 0)));
}

short ReplaceProfile(EntData* surface) {
    return DEO_ReplaceProfile(surface, Pick({1, 22, 7}, 5773));
}

SymbolClass* DEO_SymbolOfMember(EntData* curve) {
    if (auto* own =
            dynamic_cast<SymbolClass*>(FirstOf(Targets(curve, LINK_DIR_CHILD, LINK_SYMBOL))))
        return own->m_flags.subtype == kSymbolDefinition ? own : nullptr;
    EntData* end = curve;
    // Follows the first child link to the end of the chain. Coming back to the curve stops the
    // walk, and the count stops it when the links run in some other circle.
    for (int guard = 0; end && guard < 10000; ++guard) {
        EntData* next = FirstOf(Targets(end, LINK_DIR_CHILD, LINK_ALL));
        if (!next || next == curve) break;
        end = next;
    }
    auto* symbol =
        end && end->m_flags.type == ENT_SYMBOL ? dynamic_cast<SymbolClass*>(end) : nullptr;
    if (symbol && symbol->m_flags.subtype == kSymbolInstance) {
        SymbolClass* definition = nullptr;
        return SYMBOL_GetParentFromInstance(symbol, &definition) ? definition : nullptr;
    }
    return symbol;
}

short DEO_ReplaceSymbolMember(EntData* curve, EntData* replacement) {
    SymbolClass* definition = DEO_SymbolOfMember(curve);
    // The definition itself is refused as a replacement, since it would end up holding a copy of
    // itself.
    if (!definition || !replacement || replacement == curve || replacement == definition) return 0;
    EntData* copy = replacement->Copy(Matrix4());
    if (!copy) return 0;
    if (!thelist || !Open(4004)) {
        // Until Insert succeeds, the copy belongs to this function and has to be deleted on each
        // way out.
        delete copy;
        return 0;
    }
    if (!thelist->Insert(copy)) {
        delete copy;
        Close();
        UNDO_UndoCmd(1);
        return 0;
    }
    // The copy takes the member's place and layer; the picked entity stays where it is.
    copy->ChangeLayer(curve->m_flags.layerId, nullptr);
    copy->m_flags.selected = 0;
    undo->SaveLinks(definition);
    curve->DrawAllWindows(kDrawErase);
    curve->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    copy->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    SYMBOL_AddMember(definition, copy);
    // The old box is saved before CalcExtents works out a new one for the changed members.
    definition->Undo(UNDO_BBOX, UNDO_FLG_NONE);
    definition->CalcExtents(17);
    Close();
    // The instances draw the new members.
    LINK_SetRegenDue(0, definition);
    const short ok = RegenOrUndo();
    if (ok) SYMBOL_SetCurSelect(static_cast<short>(SYMBOL_CountNames() - 1));
    Refresh();
    return ok;
}

short ReplaceOneCurve(EntData* curve) {
    EntData* picked = FirstOf(Pick({1, 22, 7}, 4003));
    // A member of a symbol is replaced inside the symbol.
    if (DEO_SymbolOfMember(curve)) return DEO_ReplaceSymbolMember(curve, picked);
    return DEO_ReplaceCurve(curve, picked);
}

short DEO_AddProfileCurve(EntData* surface, EntData* curve) {
    SmartStruct* first = nullptr;
    for (SmartStruct* r = surface ? surface->m_links : nullptr; r && !first; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->target) first = r;
    if (!first) {
        MSGLOG_AddErrorMsg("Cannot find parent link", kUnit, 3477);
        return 0;
    }
    // A curve that is already linked with the surface is refused, so it cannot become an input
    // twice.
    if (!curve || LINK_GetLinkFromObjects(surface, curve)) return 0;
    EntData* anchor = first->target;
    // The new link takes the kind of the surface's first input, so the same code serves surfaces
    // with different kinds of input. With inputs A and B the new curve goes between them.
    const short kind = first->kind;
    if (!Open(4004)) return 0;
    undo->SaveLinks(surface);
    undo->SaveLinks(anchor);
    undo->SaveLinks(curve);
    InsertNewParentLink(surface, kind, anchor, curve, 0);
    Close();
    LINK_SetRegenDue(0, curve);
    const short ok = RegenOrUndo();
    Refresh();
    return ok;
}

namespace {

// The net's U count is its own (m_s1); the V curves are the inputs after them.
short AddNetCurve(ASurfClass* net, EntData* curve, EntData* added) {
    const long n = NetPosition(net, curve);
    const long u = net->m_s1;
    if (!n || LINK_GetLinkFromObjects(net, added)) return 0;
    short where = 0;
    // Only the first curve of a direction raises the question, as any other place can be reached
    // by adding after a curve. With U1, U2, V1, V2 and u = 2, U1 has n = 1 and uses the head of
    // the list, while V1 has n = 3 = u + 1 and uses the place before the anchor.
    if ((n == 1 || n == u + 1) && SYS_AlertDialog(2, SS_Text(kStr4630_PutNewCurveBefore).c_str(),
                                                  SS_Text(kStr4627_AddCurve).c_str()) == 1)
        where = n == 1 ? 1 : 2;
    if (!Open(4004)) return 0;
    net->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    undo->SaveLinks(net);
    undo->SaveLinks(curve);
    undo->SaveLinks(added);
    // No place was found for the link; the command is closed and undone, so that it does not stay
    // in the undo list.
    if (!InsertNewParentLink(net, LINK_SURFACE_NET, curve, added, where)) {
        Close();
        UNDO_UndoCmd(1);
        return 0;
    }
    // A curve added beside a U curve is a U curve, so the count grows with it and the split
    // between U and V stays right. Beside a V curve m_s1 stays the same.
    if (n <= u) ++net->m_s1;
    Close();
    LINK_SetRegenDue(0, added);
    LINK_SetDueMark(net, 1);
    const short ok = RegenOrUndo();
    Refresh();
    return ok;
}

} // namespace

short DEO_AddCurve(EntData* curve, EntData* added) {
    EntData* child = FirstOf(Targets(curve, LINK_DIR_CHILD, LINK_ALL));
    if (!child || !added || added == curve) return 0;
    // A polygon is no net curve: it goes the way of any other input.
    if (ASurfClass* net = ASURF_Cast(FirstOf(Targets(curve, LINK_DIR_CHILD, LINK_SURFACE_NET)));
        net && added->m_flags.type != ENT_POLY)
        return AddNetCurve(net, curve, added);
    // The child's own record of the clicked curve tells which kind of input it is, and the added
    // curve is linked with the same kind.
    SmartStruct* own = nullptr;
    for (SmartStruct* r = child->m_links; r && !own; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->target == curve) own = r;
    if (!own || LINK_GetLinkFromObjects(child, added)) return 0;
    const short kind = own->kind;
    short where = 0;
    // Placing the new curve first is offered only when the clicked curve is the first input;
    // otherwise the new one goes right behind it.
    if (FirstOf(Targets(child, LINK_DIR_PARENT, LINK_ALL)) == curve &&
        SYS_AlertDialog(2, SS_Text(kStr4631_PutNewCurveFirst).c_str(),
                        SS_Text(kStr4627_AddCurve).c_str()) == 1)
        where = 1;
    if (!Open(4004)) return 0;
    undo->SaveLinks(child);
    undo->SaveLinks(curve);
    undo->SaveLinks(added);
    InsertNewParentLink(child, kind, curve, added, where);
    Close();
    LINK_SetRegenDue(0, added);
    const short ok = RegenOrUndo();
    Refresh();
    return ok;
}

short AddProfileCurve(EntData* surface) {
    return DEO_AddProfileCurve(surface, FirstOf(Pick({1, 7}, 4629)));
}

short AddOneCurve(EntData* curve) {
    // Without a pick FirstOf gives null, and DEO_AddCurve returns 0 before anything changes.
    return DEO_AddCurve(curve, FirstOf(Pick({1, 7}, 4629)));
}
