// The selection manager: the record list, masks, adding and removing, the toggle rule, the
// queries and the change notification.

#include "interaction/selection/entsel.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "display/windows/window.h"
#include "foundation/base/entedithooks.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/group.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/modeless.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entutil.h"
#include "model/entities/handlehold.h"
#include "model/entities/layers.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/preferences/prefs.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_textedit.h"

#include <cstring>

// The filter SelectAll applies to each entity. It starts as a copy of the manager's filter and is
// refreshed from it when SelectAll is called with source 2; other sources reuse what it held
// before.
SelectStruct LastSelect;

namespace {

constexpr unsigned kGrowingList = kStr910_EnlargingSelectionList;
constexpr unsigned kSelectAllRefused = kStr911_SelectAllIsNot;
// A record block of n records, each with a fresh id array; null when anything fails.
SelectInfoStruct* NewRecordBlock(long n) {
    auto* block = reinterpret_cast<SelectInfoStruct*>(
        SafeMalloc(long(sizeof(SelectInfoStruct)) * n, SAFE_TAG_BLOCK));
    if (!block) return nullptr;
    for (long i = 0; i < n; ++i) {
        // The memory comes raw from SafeMalloc, so each record is constructed in place before it
        // gets its id array.
        new (&block[i]) SelectInfoStruct();
        if (!ENTSEL_NewRecord(&block[i])) {
            // Only the records before i own an id array at this point, hence the count passed.
            FreeSelectListPtr(block, i);
            return nullptr;
        }
    }
    return block;
}

bool CurrentDrawingWindow() {
    return globals && globals->m_curWindow > 0;
}

void MakeDrawingWindowCurrent() {
    if (CurrentDrawingWindow()) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

bool HasSubObjects(EntData const* e) {
    return e->m_numSelectPIds > 0;
}

bool HasPId(EntData const* e, long id) {
    for (int32_t i = 0; i < e->m_numSelectPIds; ++i)
        if (e->SelectPIds()[i].id == id) return true;
    return false;
}

// Removes record i, moving the later records down; the freed id array moves to the end so
// that every slot keeps one.
void RemoveRecordAt(int32_t i) {
    SelectClass& s = *gSelect;
    // The move leaves the last two slots sharing one id array, and writing the removed record into
    // the last slot undoes that. Removing slot 1 of 4 gives the old records 0, 2, 3 and then 1,
    // with the count down to 3, so record 1 lies just past the end and its array is reused by the
    // next add.
    SelectInfoStruct removed = s.records[i];
    std::memmove(static_cast<void*>(&s.records[i]), &s.records[i + 1],
                 sizeof(SelectInfoStruct) * static_cast<size_t>(s.count - i - 1));
    s.records[s.count - 1] = removed;
    --s.count;
}

void ShowPrompt(unsigned id) {
    PROMPT_Message(4, 0, ENTU_StringText(id).c_str());
}

} // namespace

// ---- the manager

SelectClass::SelectClass() {
    records = NewRecordBlock(1000);
    // capacity counts the slots that own an id array. When the allocation fails, records is null
    // and entsel_AddSelect refuses every hit.
    if (records) capacity = 1000;
    candidates = NewRecordBlock(SELECT_CANDIDATES);
    // oneSelect points at the first candidate and owns nothing, which is why the destructor clears
    // it without freeing it.
    oneSelect = candidates;
    LastSelect = filter;
}

SelectClass::~SelectClass() {
    FreeSelectListPtr(records, capacity);
    FreeSelectListPtr(candidates, candidates ? SELECT_CANDIDATES : 0);
    records = candidates = nullptr;
    oneSelect = nullptr;
}

void ENTSEL_InstallServices() {
    // The function reads gSelect at each call, so it gives the current manager after start-up and
    // null after shutdown without being installed again.
    ENTSEL_current = []() -> EntSelection* { return gSelect; };
    EntSelectServices& s = ENTSEL_Services();
    s.notifySelect = entsel::NotifySelect;
    s.selectedSolidFaces = entsel::GetSelectedSolidFaces;
    s.deepSelectIsCurrentTool = entsel::DeepSelectIsCurrentTool;
    s.makePickBox = entsel::MakePickBox;
    s.clickRect = entsel::ClickRect;
    s.clickCandidates = entsel::ClickCandidates;
    s.drawEnds = entsel::DrawEnds;
    ENTSEL_SetHoldHandlesProc(entsel::HoldHandles);
    s.checkDefPtInBox = entsel::CheckDefPtInBox;
    s.checkDPtInBox = entsel::CheckDPtInBox;
    s.checkPtSegInBox = entsel::CheckPtSegInBox;
    s.checkDPtSegInBox = entsel::CheckDPtSegInBox;
    s.checkObjExtents = entsel::CheckObjExtents;
    s.selectFacets = entsel::SelectFacets;
    s.projSelectPoint = entsel::ProjSelectPoint;
}

void ENTSEL_Startup() {
    ENTSEL_InstallServices();
    // An existing manager is kept, so a second start-up does not lose the selection.
    if (!gSelect) gSelect = new SelectClass();
    SYS_SetDeselectAll([](short redraw) {
        if (gSelect) gSelect->DeSelect(redraw);
    });
    INST_SelectionHooks.exists = [] { return gSelect != nullptr; };
    // The select and deselect hooks use gSelect without a test, so a caller has to ask the exists
    // hook first. Selecting this way adds to the current selection, and neither hook sends a
    // notification.
    INST_SelectionHooks.select = [](EntData* e) { gSelect->SelectOne(e, 0, 1, 0); };
    INST_SelectionHooks.deselect = [](EntData* e) { gSelect->DeSelectOne(e, 1, 1, 0); };
}

void ENTSEL_Shutdown() {
    // The callback goes before the manager it works on is deleted. The instance hooks stay
    // installed, but their exists hook answers false from then on.
    SYS_SetDeselectAll(nullptr);
    delete gSelect;
    gSelect = nullptr;
}

// ---- masks

short ENTSEL_CheckMask(EntData const* ent, SelectStruct const& request, short ignoreLock) {
    if (!ent) return 0;
    const unsigned short layer = ent->m_flags.layerId;
    if (layerlist && !ignoreLock && layerlist->IsLocked(layer)) return 0;
    const int32_t type = ent->m_flags.type;
    const bool typeOk = type >= 0 && type < SELECT_TYPE_COUNT && request.typeMask[type];
    // A subtype request is decided here: the manager's own type and colour masks and the layer's
    // selectable state are not consulted.
    if (request.subtypeFilter) return typeOk && ent->m_flags.subtype == request.subtypeFilter;
    SelectStruct const& global = ENTSEL_Filter();
    if (!typeOk || !global.typeMask[type]) return 0;
    // Slot 512 of the colour mask stands in when there is no colour table or the index falls
    // outside the mask, so the array is never read out of range.
    int32_t colour = 512;
    if (rgbTable) colour = rgbTable->RGBToIndex(ent->Color(), 512, 0);
    if (colour < 0 || colour >= SELECT_COLOR_COUNT) colour = 512;
    if (!global.colorMask[colour]) return 0;
    if (layerlist && !layerlist->IsSelectable(layer)) return 0;
    if (request.sketchFilter == 1) return DCM_ValidSelect(ent, 1) ? 1 : 0;
    return 1;
}

// ---- the list

short SEL_ExpandList() {
    if (!gSelect) return 0;
    SelectClass& s = *gSelect;
    ShowPrompt(kGrowingList);
    short ok = 0;
    const long grown = long(s.capacity) * 3;
    auto* grow = ENTSEL_growRealloc ? ENTSEL_growRealloc : SafeRealloc;
    auto* block = reinterpret_cast<SelectInfoStruct*>(grow(reinterpret_cast<long*>(s.records),
                                                           long(sizeof(SelectInfoStruct)) * grown,
                                                           SAFE_TAG_BLOCK));
    if (block) {
        // The new block is taken over at once, even if the id arrays fail below, because the
        // reallocation may have released the old one.
        s.records = block;
        long made = s.capacity;
        for (; made < grown; ++made) {
            new (&block[made]) SelectInfoStruct();
            if (!ENTSEL_NewRecord(&block[made])) break;
        }
        if (made == grown) {
            s.capacity = static_cast<int32_t>(grown);
            ok = 1;
        } else {
            // The id arrays made so far are released and the capacity stays as it was. The block
            // itself remains larger, which does no harm since slots past the capacity are not
            // used.
            for (long i = s.capacity; i < made; ++i)
                ENTSEL_FreeRecord(&block[i]);
        }
    }
    PROMPT_Message(5, 0, nullptr);
    SafeLowMemoryCheck(1);
    return ok;
}

// Copies the hit into the first free slot and marks its entity. Returns 1 when a record was added
// and 0 for a duplicate, a missing list or failed memory. The caller keeps its hit record and its
// id array.
short entsel_AddSelect(SelectInfoStruct* hit, unsigned char mark, short allowDuplicate) {
    if (!gSelect || !hit || !gSelect->records) return 0;
    SelectClass& s = *gSelect;
    // A full list grows first; when it cannot, nothing is added.
    if (s.count > s.capacity - 2 && !SEL_ExpandList()) return 0;
    // A hit without picked ids is compared as -1, so a whole entity and one of its faces are
    // different records. Only the first id of a record takes part in the duplicate test.
    const int32_t firstId = hit->pickCount > 0 ? hit->pickIds[0] : -1;
    // An entity neither selected nor holding selected sub-objects has no record: the scan for
    // a duplicate is needed only otherwise (it would make a large window quadratic).
    EntData const* ent = hit->entity;
    const bool mayHaveRecord = !ent || ent->m_flags.selected || ent->m_numSelectPIds > 0;
    if (!allowDuplicate && mayHaveRecord)
        for (int32_t i = 0; i < s.count; ++i) {
            SelectInfoStruct const& r = s.records[i];
            const int32_t id = r.pickCount > 0 ? r.pickIds[0] : -1;
            if (r.entity == hit->entity && id == firstId) return 0;
        }
    // The slot lies just past the end and is not part of the list until the count is raised, so a
    // return before that leaves the list as it was.
    SelectInfoStruct* slot = &s.records[s.count];
    InitDefaultInfo(slot);
    CopySelectRecord(hit, slot);
    if (slot->entity != hit->entity) return 0; // its id array could not grow
    if (EntData* e = hit->entity) {
        if (hit->kind != 1 && hit->kind != 5 && hit->kind != 6 && !e->m_flags.selected &&
            HasSubObjects(e)) {
            RemoveEntFrom_gSelect(e, -1);
            e->SetSelectPIds(0, nullptr, 0);
            slot = &s.records[s.count];
            if (slot->entity != hit->entity) {
                InitDefaultInfo(slot);
                CopySelectRecord(hit, slot);
            }
        }
        // The mark may be 0: HandleSelectOnOff passes that for picked points, where the entity has
        // a record but is not itself selected.
        e->m_flags.selected = mark;
        // A caller that wants the selected-as-a-whole bit has to set it after this call has
        // returned 1, as SelectAll and HandleSelectOnOff do.
        e->m_flags.ClrBitFlag(ENT_BIT_SELECTED_WHOLE);
        if (hit->redraw) {
            if (mark)
                e->DrawAllWindows(kDrawInvalidate);
            else
                ENTU_DrawSelectMarkers(e, 10);
        }
    }
    ++s.count;
    // Keep a free place after every add, so that the next add can always take its slot.
    if (s.count > s.capacity - 2) SEL_ExpandList();
    return 1;
}

// A negative id removes the first record of the entity. Any other id is taken out of the entity's
// records, and 1 is returned only when a record lost its last id and left the list.
short RemoveEntFrom_gSelect(EntData* ent, long id) {
    if (!ent || !gSelect) return 0;
    SelectClass& s = *gSelect;
    for (int32_t i = 0; i < s.count; ++i) {
        SelectInfoStruct& r = s.records[i];
        if (r.entity != ent) continue;
        if (id < 0) {
            RemoveRecordAt(i);
            return 1;
        }
        for (int32_t k = 0; k < r.pickCount; ++k) {
            if (r.pickIds[k] != id) continue;
            // Taking 7 out of 4, 7, 9 leaves 4, 9 and a -1 in the freed place.
            for (int32_t j = k + 1; j < r.pickCount; ++j)
                r.pickIds[j - 1] = r.pickIds[j];
            r.pickIds[r.pickCount - 1] = -1;
            if (--r.pickCount == 0) {
                RemoveRecordAt(i);
                return 1;
            }
            break;
        }
    }
    return 0;
}

short TurnSelectOff(EntData* ent, long id) {
    if (!RemoveEntFrom_gSelect(ent, id)) return 0;
    if (ent->m_flags.type == ENT_GROUP) GroupDeSelect(ent);
    // Off unless another record of it stays, below: the last face turned off leaves no solid
    // marked selected without a record.
    ent->m_flags.selected = 0;
    // Picked ids are held twice, in the selection record and on the entity. The record's was
    // removed above; this closes the gap in the entity's own list.
    for (int32_t i = 0; i < ent->m_numSelectPIds; ++i) {
        if (ent->SelectPIds()[i].id != id) continue;
        for (int32_t j = i + 1; j < ent->m_numSelectPIds; ++j)
            ent->SelectPIds()[j - 1] = ent->SelectPIds()[j];
        --ent->m_numSelectPIds;
        break;
    }
    if (id != -1)
        for (int32_t i = 0; i < gSelect->count; ++i)
            if (gSelect->records[i].entity == ent) ent->m_flags.selected = 1;
    // The repaint draws the entity from its model, the sub-object no longer highlighted.
    ent->DrawAllWindows(kDrawInvalidate);
    return 1;
}

// Toggles each id: one the entity already holds is taken off, any other is put on. With 3 held,
// the ids 3 and 5 leave 5 held and return 1; the ids 3 alone return 0. The result tells the caller
// whether a record is needed.
short ENTSEL_AddSelectIds(EntData* ent, long n, long* ids, short redraw) {
    if (!ent || !ids) return 0;
    short added = 0;
    for (long i = 0; i < n; ++i) {
        if (HasPId(ent, ids[i])) {
            RemoveEntFrom_gSelect(ent, ids[i]);
            ent->RemoveSelectPId(ids[i], ENT_PID_POINT);
        } else {
            ent->AddSelectPId(ids[i], ENT_PID_POINT);
            added = 1;
        }
    }
    if (redraw) ent->DrawAllWindows(kDrawErase);
    return added;
}

// Decides whether a pick adds to the selection or takes away from it. Nothing happens without
// candidates, so the candidate list must be filled before this is called.
void HandleSelectOnOff(SelectStruct const& request, EntData* ent, SelectInfoStruct* hit,
                       short byWindow) {
    if (!ent || !gSelect || gSelect->candidateCount == 0 || !hit) return;
    SelectClass& s = *gSelect;
    const int32_t firstId = hit->pickCount > 0 ? hit->pickIds[0] : -1;
    if (ent->m_flags.selected) {
        const int32_t type = ent->m_flags.type;
        // With these pick flags solids and surfaces toggle face by face. Picking a face that has a
        // record turns off that face alone, while another face of the same entity falls through
        // and is added.
        if ((request.pickFlags & (2 | 4)) && (type == ENT_SOLID || type == ENT_ASURF)) {
            bool same = false;
            for (int32_t i = 0; i < s.count && !same; ++i)
                same = s.records[i].entity == ent && s.records[i].pickCount > 0 &&
                       s.records[i].pickIds[0] == firstId;
            // keepOnRepick protects only a repeated pick of the whole entity here; a repeated pick
            // of one face still turns it off.
            if (same && !(firstId == -1 && request.keepOnRepick)) {
                TurnSelectOff(ent, firstId);
                return;
            }
        } else if (!request.keepOnRepick) {
            TurnSelectOff(ent, -1);
            return;
        }
    }
    if (hit->kind == 1 && (ent->m_flags.displayBits & ENT_SHOW_POINTS) && s.selectablePts) {
        // A point entity has no picked points apart from itself, so it is selected as an ordinary
        // entity.
        if (ent->m_flags.type == ENT_POINT) {
            entsel_AddSelect(hit, request.selectMark, 0);
            return;
        }
        // The ids are copied into an array of long because that is what ENTSEL_AddSelectIds takes.
        std::vector<long> ids(static_cast<size_t>(hit->pickCount));
        for (int32_t i = 0; i < hit->pickCount; ++i)
            ids[static_cast<size_t>(i)] = hit->pickIds[i];
        if (ENTSEL_AddSelectIds(ent, hit->pickCount, ids.data(), hit->redraw))
            entsel_AddSelect(hit, 0, 0);
        return;
    }
    if (entsel_AddSelect(hit, request.selectMark, 0) && byWindow)
        ent->m_flags.SetBitFlag(ENT_BIT_SELECTED_WHOLE);
}

// Counts entities by their flag and not records: a solid with three face records counts once, and
// an entity holding only picked points does not count.
long SelectClass::Count() const {
    long n = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.selected) ++n;
    return n;
}

// First means first in the drawing's entity list, whatever the order of picking.
EntData* SelectClass::First() const {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.selected) return e;
    return nullptr;
}

void SelectClass::RemoveFromSelectList(EntData* ent, short notify) {
    if (notify) ENTSEL_NotifySelect(1);
    for (int32_t i = 0; i < count; ++i)
        if (records[i].entity == ent) {
            RemoveRecordAt(i);
            break;
        }
    if (notify) ENTSEL_NotifySelect(2);
}

// The notifications nest: DeSelect raises the level from 1 to 2 and brings it back to 1, and only
// the closing call here reaches 0, so listeners hear of one change and not two.
void SelectClass::SelectOne(EntData* ent, short deselectFirst, unsigned char mark, short notify) {
    MakeDrawingWindowCurrent();
    if (notify) ENTSEL_NotifySelect(1);
    if (deselectFirst) DeSelect(notify);
    if (ent && candidates) {
        SelectInfoStruct fresh;
        if (ENTSEL_NewRecord(&fresh)) {
            fresh.entity = ent;
            entsel_AddSelect(&fresh, mark, 0);
            // The list holds its own copy by now, so the temporary record's id array can go.
            ENTSEL_FreeRecord(&fresh);
        }
    }
    if (notify) ENTSEL_NotifySelect(2);
}

// Rebuilds the list from the entities that pass the filter. Without an entity list, or while
// selection is inactive and the source is not 1, it only shows a refusal.
void SelectClass::SelectAll(short source, short classFilter) {
    if (!thelist || (selectActive == 0 && source != 1)) {
        ShowPrompt(kSelectAllRefused);
        PROMPT_Message(5, 0, nullptr);
        return;
    }
    ENTSEL_NotifySelect(1);
    if (source == 2) LastSelect = filter;
    MakeDrawingWindowCurrent();
    // Dropping the count empties the list but keeps the slots and their id arrays for reuse.
    count = 0;
    SelectInfoStruct fresh;
    if (ENTSEL_NewRecord(&fresh)) {
        short ok = 1;
        for (EntListElement* el = thelist->GetFirst(); el && ok; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !AUXVIEW_IsActiveEntity(e)) continue;
            if (!ENTSEL_CheckMask(e, LastSelect, 0)) {
                // The record list was emptied above, so only the entity's flags and ids need
                // clearing and no record is searched for.
                DeSelectOne(e, 0, 0, 1);
                continue;
            }
            if (e->m_flags.locked || !e->CheckFlags()) continue;
            // Zero lets every class through. A code outside the listed ones matches nothing.
            if (classFilter != 0) {
                if (classFilter != 1 && classFilter != 4 && classFilter != 15 &&
                    classFilter != 33 && classFilter != 39)
                    continue;
                if (e->ClassType() != classFilter) continue;
            }
            // Cleared before the add, so that entsel_AddSelect meets an entity without picked
            // sub-objects.
            if (HasSubObjects(e)) e->SetSelectPIds(0, nullptr, 1);
            InitDefaultInfo(&fresh);
            fresh.entity = e;
            // Duplicates need no search, since the list starts empty and the walk meets each
            // element once; searching would cost a scan for every entity already selected. The
            // loop ends at the first record that cannot be added.
            ok = entsel_AddSelect(&fresh, 1, 1);
            if (ok) e->m_flags.SetBitFlag(ENT_BIT_SELECTED_WHOLE);
        }
        ENTSEL_FreeRecord(&fresh);
    }
    NewOption = 101;
    ENTSEL_NotifySelect(2);
}

// Adds the last entity of the drawing to what is already selected. If it is selected already, the
// duplicate test in entsel_AddSelect leaves the list as it is.
void SelectClass::SelectLast() {
    MakeDrawingWindowCurrent();
    EntData* last = thelist ? thelist->GetLastData() : nullptr;
    if (!last || !last->CheckFlags()) return;
    ENTSEL_NotifySelect(1);
    SelectInfoStruct fresh;
    if (ENTSEL_NewRecord(&fresh)) {
        fresh.entity = last;
        entsel_AddSelect(&fresh, 1, 0);
        ENTSEL_FreeRecord(&fresh);
    }
    ENTSEL_NotifySelect(2);
}

// With force 0 an entity that is neither selected nor holds sub-objects is left after its whole
// bit is cleared. A nonzero force goes on regardless, and 2 also redraws an entity that fails
// CheckFlags. notify matters only together with removeFromList.
void SelectClass::DeSelectOne(EntData* ent, short force, short removeFromList, short notify) {
    if (!ent) return;
    // Selected as a whole says nothing once the entity is not selected; kept, it would reach the
    // saved file and outlive every undo.
    ent->m_flags.ClrBitFlag(ENT_BIT_SELECTED_WHOLE);
    if (!ent->m_flags.selected && force == 0 && !HasSubObjects(ent)) return;
    if (removeFromList) RemoveFromSelectList(ent, notify);
    const bool redraw = ent->CheckFlags() || force == 2;
    if (SmartCursor) SmartCursor->InitCursor(1);
    // The markers are handled while the entity still has its selected flag and picked ids, both of
    // which are cleared next.
    if (redraw) ENTU_DrawSelectMarkers(ent, 0);
    ent->SetSelectPIds(0, nullptr, 1);
    ent->m_flags.selected = 0;
    if (ent->m_flags.type == ENT_GROUP) GroupDeSelect(ent);
    if (redraw) {
        if (prefs && prefs->m_prefs.SelectMode)
            ent->DrawAllWindows(kDrawInvalidate);
        else
            ENTSEL_DrawEnds(ent, -2);
    }
}

void SelectClass::DeSelect(short notify) {
    // Both counts drop first, so each entity can be cleared without a search for its record. The
    // counts are reset even when there is no entity list.
    candidateCount = 0;
    count = 0;
    MakeDrawingWindowCurrent();
    if (!thelist) return;
    if (notify) ENTSEL_NotifySelect(1);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data()) DeSelectOne(e, 0, 0, notify);
    if (notify) ENTSEL_NotifySelect(2);
}

// Makes the records agree again with the flags on the entities. The records end up in entity-list
// order, and an entity with only sub-objects picked comes out selected as a whole. It sends no
// notification but has the census recounted.
void ENTSel_UpdateArrayFromFlags() {
    if (!thelist || !gSelect) return;
    gSelect->count = 0;
    SelectInfoStruct fresh;
    if (!ENTSEL_NewRecord(&fresh)) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !(e->m_flags.selected || HasSubObjects(e))) continue;
        e->SetSelectPIds(0, nullptr, 1);
        InitDefaultInfo(&fresh);
        fresh.entity = e;
        entsel_AddSelect(&fresh, 1, 1);
    }
    ENTSEL_FreeRecord(&fresh);
    ENTSEL_RecountCensus();
}

// ---- queries

void ENTSel_MakeQList(SelectStruct*, short fromRecords, kvoList* out) {
    if (!gSelect || !thelist || !out) return;
    if (fromRecords) {
        for (int32_t i = 0; i < gSelect->count; ++i)
            if (EntData* e = gSelect->records[i].entity; e && !e->m_flags.deleted) out->Add(e);
        return;
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data();
            e && e->CheckFlags() && (e->m_flags.selected || HasSubObjects(e)))
            out->Add(e);
}

// The list is given the addresses of ids inside the records, so it has to be used before the
// selection changes. Records without a positive id, such as that of a whole entity, add nothing.
long entsel::GetSelectedSolidFaces(EntData* ent, kvoList& out) {
    if (!gSelect || !ent) return 0;
    long n = 0;
    for (int32_t i = 0; i < gSelect->count; ++i) {
        SelectInfoStruct& r = gSelect->records[i];
        if (r.entity != ent) continue;
        for (int32_t k = 0; k < r.pickCount; ++k)
            if (r.pickIds[k] > 0) {
                out.Add(&r.pickIds[k]);
                ++n;
            }
    }
    return n;
}

short ENTSEL_CurvesArePreselected(short allowText, kvoList* out) {
    if (!thelist) return 0;
    short answer = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        // An entity that only holds picked sub-objects is passed over here, unlike in
        // ENTSel_MakeQList.
        if (!e || !e->CheckFlags() || !e->m_flags.selected) continue;
        const bool fits =
            e->ClassType() == ENT_CLASS_CURVE || (allowText && e->m_flags.type == ENT_TEXT);
        if (fits && out) out->Add(e);
        answer = fits ? 1 : 0;
    }
    return answer;
}

// ---- notification

void entsel::NotifySelect(unsigned op) {
    if (op == 1) {
        ++NotifyNestLevel;
        return;
    }
    if (op == 3) {
        NotifyNestLevel = 0;
        return;
    }
    if (op != 2) return;
    if (NotifyNestLevel > 0) --NotifyNestLevel;
    if (NotifyNestLevel != 0) return;
    ++ENTSEL_broadcastCount;
    const bool window = CurrentDrawingWindow();
    {
        // The menus and the pen's state ask what is selected: one count answers them all.
        const SelectionCensus census;
        if (window) ENTLIST_SetMenus(1);
        FEAT_SetFromSelections(0);
        DLG_EntEditUpdate(0);
        if (window) PEN_SelectionChange(1);
    }
    if (window) XHATCHDLG_Update();
    DLG_AttBomUpdate();
    DLG_EquationUpdate(2);
}
