#include "model/entities/entlistdelete.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/dcmuio.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistclipboard.h"
#include "model/entities/entprefetch.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkrecords.h"
#include "model/entities/linkuio.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/ui/menubar.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr unsigned kCutName = kStr901_Cut;
constexpr unsigned kDependantsText = kStr904_OtherObjectsDependOn;
constexpr unsigned kDependantsTitle = kStr905_Delete;
constexpr unsigned kNotOnClipboardText = kStr908_SymbolsAndHatchesCannot;
constexpr unsigned char kSubHistoryContainer = 53;
constexpr unsigned char kSubSplitPiece = 204;
constexpr unsigned char kSubProfileSurface = 36;
constexpr short kEditMenu = 130;
constexpr short kPasteItem = 7;

bool Live(const EntData* e) {
    return e && e->m_flags.deleted == 0;
}

bool IsRenderChild(const EntData* e) {
    return e->m_flags.type == ENT_RENDERPROPS || e->m_flags.type == ENT_DECAL;
}

bool IsSplitPiece(const EntData* e) {
    return e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSubSplitPiece;
}

SolidClass* HistoryContainerOf(EntData* e) {
    auto* solid = dynamic_cast<SolidClass*>(e);
    return solid ? SOLIDU_GetHistoryContainer(solid, 0) : nullptr;
}

// The first element after after (the first of the list when after is null).
EntListElement* Start(EntData* after) {
    return thelist->SetCurrent(after);
}

// Kinds whose copy the clipboard cannot hold: a symbol's copy needs its definition in the same
// drawing, and a hatch has no copy of its own. Cut would take them away with nothing to paste;
// a group's copy leaves out such a member.
bool StaysOffTheClipboard(EntData* e, int depth = 0) {
    if (e->m_flags.type == ENT_SYMBOL || e->m_flags.type == ENT_HATCH) return true;
    if (e->m_flags.type != ENT_GROUP || depth >= 64) return false;
    kvoList members;
    LINK_GetLinks(members, e, LINK_DIR_PARENT, LINK_GROUP);
    for (long i = 0; i < members.Qty(); ++i)
        if (auto* member = static_cast<EntData*>(members.Data(i));
            Live(member) && StaysOffTheClipboard(member, depth + 1))
            return true;
    return false;
}

enum class Dependence { None, Dependants, HistoryOnly };

bool HasLiveChild(EntData* e) {
    for (const SmartStruct* r = e->m_links; r; r = r->next)
        if (r->direction == LINK_DIR_CHILD && Live(r->target)) return true;
    return false;
}

// Whether something still depends on e: a live child of its history container, or among its
// own children anything but render children, history containers and (held) profile surfaces
// without live children of their own.
Dependence DependenceOf(EntData* e) {
    if (e->m_flags.type == ENT_SOLID)
        if (SolidClass* container = HistoryContainerOf(e))
            for (const SmartStruct* r = container->m_links; r; r = r->next)
                if (r->direction == LINK_DIR_CHILD && Live(r->target) && !IsRenderChild(r->target))
                    return Dependence::Dependants;
    Dependence found = Dependence::None;
    for (const SmartStruct* r = e->m_links; r; r = r->next) {
        EntData* child = r->target;
        if (r->direction != LINK_DIR_CHILD || !Live(child) || IsRenderChild(child)) continue;
        if (child->m_flags.type == ENT_SOLID && child->m_flags.subtype == kSubHistoryContainer) {
            found = Dependence::HistoryOnly;
            continue;
        }
        if (child->m_flags.type == ENT_ASURF && child->m_flags.subtype == kSubProfileSurface) {
            if (child->m_flags.membership == 0 || HasLiveChild(child))
                return Dependence::Dependants;
            found = Dependence::HistoryOnly;
            continue;
        }
        return Dependence::Dependants;
    }
    return found;
}

// Cuts the links of every selected entity before they go, so that what depended on them stays
// as an independent entity.
void CutLinksOfSelection() {
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Live(e) || !e->m_flags.selected) continue;
        e->DrawAllWindows(kDrawErase);
        if (IsSplitPiece(e)) continue;
        if (SolidClass* container = HistoryContainerOf(e); container && container != e) {
            container->RemoveLinks(1, 0);
            // Cut off from its history, the hidden container goes with the cut.
            if (container->m_flags.deleted == 0) container->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        }
        DCM_UpdateAfterDelete(e, 2, 0);
        if (e->m_flags.type == ENT_DIMEN && e->m_flags.ownerViewId != 0) {
            EntData* viewDimension = nullptr;
            if (LINK_GetCLink(e->m_links, LINK_AUXVIEW_DIMENSION, 1, &viewDimension))
                viewDimension->m_flags.selected = 1;
        }
        e->RemoveLinks(1, 0);
    }
    LINK_UpdateNoParents(thelist->GetFirstData(), 1);
}

bool HeldBySplit(EntData* e) {
    if (e->m_flags.type != ENT_SOLID) return false;
    if (e->m_flags.subtype == kSubSplitPiece) return true;
    const EntData* root = SOLIDU_GetFirstHistoryParent(e);
    return root && IsSplitPiece(root);
}

// ENTLIST_Delete of the entities marked (in list order) among those after after. Removing links
// touches no deleted mark, so the marked ones are known before the first link goes.
void DeleteMarked(EntData* after, std::vector<EntData*> const& marked) {
    ENTSEL_NotifySelect(1);
    // Every link goes before any entity is freed, so no entity is freed while another still
    // points at it; the undo records forget them too.
    std::unordered_set<const EntData*> purged;
    for (EntData* e : marked) {
        LINK_RemoveLinks(e, 0, 0);
        purged.insert(e);
    }
    if (undo) undo->ForgetEntities(purged);
    // A survivor may still list a purged entity that did not list it back (undo restores one
    // list at a time): it forgets it before the entity is freed.
    if (!purged.empty())
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_links && !purged.count(e))
                LINK_DropRecordsToAny(e, purged);
    // Links go without touching any entity's deleted mark: nothing marked, nothing to free.
    for (EntListElement* el = purged.empty() ? nullptr : Start(after); el;) {
        EntData* e = el->Data();
        if (!e || e->m_flags.deleted != 1) {
            el = el->Next();
            continue;
        }
        EntListElement* before = thelist->Remove(el);
        // Readers and translators delete entities without a selection manager.
        if (ENTSEL_Current()) ENTSEL_Current()->RemoveFromSelectList(e, 1);
        delete e;
        el = before ? before->Next() : thelist->GetFirst();
    }
    ENTSEL_NotifySelect(2);
}

} // namespace

short ENTLIST_Delete(EntData* after) {
    if (!thelist) return 0;
    std::vector<EntData*> marked;
    for (EntListElement* el = Start(after); el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.deleted == 1) marked.push_back(e);
    DeleteMarked(after, marked);
    return 1;
}

void ENTLIST_CompactPart(short full, EntData* after) {
    if (!thelist) return;
    // Each entity's marks depend on itself only: one pass sets both and finds what goes.
    std::vector<EntData*> marked;
    EntListElement* first = Start(after);
    EntPrefetcher ahead(first);
    for (EntListElement* el = first; el; el = el->Next()) {
        ahead.Step();
        EntData* e = el->Data();
        if (!e) continue;
        if (!e->m_links && e->m_flags.membership != 0 &&
            (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF))
            e->m_flags.deleted = 1;
        if (full != 1) continue;
        if (e->m_flags.deleted != 0) e->m_flags.deleted = 1;
        if (e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSubHistoryContainer &&
            !e->m_links)
            e->m_flags.deleted = 1;
        if (e->m_flags.deleted == 1) marked.push_back(e);
    }
    DeleteMarked(after, marked);
}

long SelectRenderLinkedEntitiesOfSelectedEntities(kvoList* list) {
    if (!thelist) return 0;
    long selected = 0;
    kvoList linked;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Live(e) || !e->m_flags.selected) continue;
        EntData* source = nullptr;
        if (e->m_flags.type == ENT_SOLID)
            source = HistoryContainerOf(e);
        else if (e->m_flags.type == ENT_ASURF || e->m_flags.type == ENT_SURF)
            source = e;
        if (!source) continue;
        for (short kind : {LINK_RENDER_DECAL, LINK_RENDER_PROPS}) {
            LINK_GetLinks(linked, source, LINK_DIR_CHILD, kind);
            for (long i = 0; i < linked.Qty(); ++i) {
                auto* child = static_cast<EntData*>(linked.Data(i));
                child->m_flags.selected = 1;
                if (list) list->Add(child);
                ++selected;
            }
        }
    }
    return selected;
}

void ENTLIST_Cut(short copyFirst) {
    if (!thelist || ENTSEL_Current()->Count() <= 0) return;
    // What the clipboard cannot hold is not taken away: the selection stays as it was.
    if (copyFirst)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data();
                Live(e) && e->m_flags.selected && StaysOffTheClipboard(e)) {
                SYS_AlertDialog(1, ENTU_StringText(kNotOnClipboardText).c_str(),
                                ENTU_StringText(kCutName).c_str());
                return;
            }
    ENTSEL_NotifySelect(1);
    // Without a command nothing could be undone: nothing is cut.
    if (!undo || !undo->InitList(ENTU_StringText(kCutName).c_str(), 1)) {
        ENTSEL_NotifySelect(2);
        return;
    }
    SelectRenderLinkedEntitiesOfSelectedEntities(nullptr);

    bool declined = false;
    Dependence found = Dependence::None;
    for (EntListElement* el = thelist->GetFirst(); el && found == Dependence::None;
         el = el->Next()) {
        EntData* e = el->Data();
        if (!Live(e) || !e->m_flags.selected || IsRenderChild(e) || IsSplitPiece(e)) continue;
        found = DependenceOf(e);
    }
    if (found == Dependence::Dependants) {
        const std::string text = ENTU_StringText(kDependantsText);
        const std::string title = ENTU_StringText(kDependantsTitle);
        declined = SYS_AlertDialog(2, text.c_str(), title.c_str()) == 0;
    }
    if (!declined) {
        if (found != Dependence::None) CutLinksOfSelection();
        if (copyFirst) ENTLIST_Copy(1);
        ENTLIST_Delete(nullptr); // earlier final deletions
        const ENTU_EraseBatch erases;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!Live(e) || !e->m_flags.selected) continue;
            e->DrawAllWindows(kDrawErase);
            if (HeldBySplit(e)) {
                e->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
            } else {
                DCM_UpdateAfterDelete(e, 2, 1);
                e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
                LINK_SetChildDeletePending(e, 1, 1);
            }
            e->m_flags.selected = 0;
        }
        if (copyFirst && menuBar) menuBar->EnableItem(kEditMenu, kPasteItem, 1);
    }
    const short kept = undo->CloseList();
    ENTSEL_NotifySelect(2);
    // Only a command that was kept is taken back: a dropped one would take back the one before.
    if (prefs && prefs->m_general && prefs->m_general->m_autoRegen && !LINKUIO_RegenAll(0) && kept)
        UNDO_UndoCmd(1);
}
