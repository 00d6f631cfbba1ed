// The Objects rows as the user works them: a click selects the row's entity in the drawing (a
// history step shows the edges and faces it made on the finished solid), a double click opens
// the Edit Object palette, the label renames the entity, and the right button's menu runs the
// history edits.

#include "display/windows/window.h"
#include "foundation/base/entedithooks.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/strutil.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/sketchent.h"
#include "model/annotations/varequation.h"
#include "model/curves/curve.h"
#include "model/dialogs/modeless.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/views/view.h"
#include "platform/system/sys_appflags.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kMenuId = 30;

// Checks the type flag before the cast, so null and entities that are not solids both come back as
// null. Callers lean on that and pass in parents and children without testing them first.
SolidClass* AsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// Passes null through, so it can take AsSolid's result directly. The answer can be null for a real
// solid too, which is why the callers test it.
SolidClass* Newest(SolidClass* s) {
    return s ? SOLIDU_GetLastHistory(s, 0, 1, 0) : nullptr;
}

// Takes the first matching parent record in list order. With a wide filter such as LINK_ALL the
// order of the records therefore decides which parent is found.
EntData* FirstParent(EntData* e, short kind) {
    EntData* p = nullptr;
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (LINK_Match(r, LINK_DIR_PARENT, kind)) return r->target;
    return p;
}

EntData* FirstChild(EntData* e, short kind) {
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (LINK_Match(r, LINK_DIR_CHILD, kind)) return r->target;
    return nullptr;
}

// Compares the record's kind for plain equality instead of going through LINK_Match. Records of
// both directions are counted, and a group filter such as LINK_ALL would not act as a wildcard
// here.
long CountRecords(EntData* e, short kind) {
    long n = 0;
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (r->kind == kind) ++n;
    return n;
}

// The id lists are created with elements of sizeof(int32_t), so the data is read at that width and
// then widened. Reading it as long would run into the next element wherever long has 64 bits.
std::vector<long> ToVector(kvoList const& ids) {
    std::vector<long> out;
    for (long i = 0; i < ids.Qty(); ++i)
        out.push_back(*static_cast<const int32_t*>(ids.Data(i)));
    return out;
}

// The ids of mine that match none of theirs, at most limit of them.
std::vector<long> NotIn(std::vector<long> const& mine, std::vector<long> const& theirs,
                        size_t limit) {
    // Keeps the order of mine. With mine {4, 7, 9}, theirs {7} and a limit of 1 the result is {4};
    // with a limit of 5 it is {4, 9}. Ids are matched by GEI_SameID, not by ==.
    std::vector<long> out;
    for (long id : mine) {
        if (out.size() >= limit) break;
        bool found = false;
        for (long t : theirs)
            if (GEI_SameID(id, t, 0)) {
                found = true;
                break;
            }
        if (!found) out.push_back(id);
    }
    return out;
}

bool InSelection(const EntData* e) {
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i)
        if (gSelect->records[i].entity == e) return true;
    return false;
}

// Selects e unless the selection holds it already (selecting it again would take it out).
void Select(EntData* e) {
    if (gSelect && e && !InSelection(e)) gSelect->SelectOne(e, 0, 1, 0);
    // Set even if there is no selection object or e was in the selection already, because
    // PostSelectItem relies on this flag to find what it has to clear.
    if (e) e->m_flags.selected = 1;
}

// Makes e the selection's first record with pick kind 3 and selects it.
void SelectFirst(EntData* e) {
    if (!gSelect || !e) return;
    // Has to come before the search, as the swap below needs a record of e to move. Swapping keeps
    // the record that stood first; it just changes places with e.
    Select(e);
    for (int32_t i = 0; i < gSelect->count; ++i)
        if (gSelect->records[i].entity == e) {
            std::swap(gSelect->records[0], gSelect->records[i]);
            break;
        }
    if (gSelect->count > 0) gSelect->records[0].kind = 3;
    e->m_flags.selected = 1;
}

// An empty list returns before anything is selected or redrawn. Otherwise newest is dereferenced
// without a test, so the caller must have checked it.
void PickEdges(SolidClass* newest, std::vector<long>& ids) {
    if (ids.empty()) return;
    Select(newest);
    newest->SetSelectPIds(static_cast<long>(ids.size()), ids.data(), 5);
    newest->DrawAllWindows(kDrawNormal);
}

// Holds just e in the selection while body runs, then puts the first record and count back.
template <class Body> short WithOnlySelected(EntData* e, Body body) {
    // Without a usable first record there is nothing to swap, so body runs on the selection as it
    // stands.
    if (!gSelect || !gSelect->records || gSelect->capacity < 1) return body();
    const int32_t count = gSelect->count;
    // Two values are saved, the first entity and the count. With three records the count goes 3,
    // 1, 3, and records 1 and 2 stay in place unless body changes them. The other fields of record
    // 0 are not replaced, so body sees e together with the previous record's pick data.
    EntData* first = gSelect->records[0].entity;
    gSelect->records[0].entity = e;
    gSelect->count = 1;
    const short r = body();
    gSelect->records[0].entity = first;
    gSelect->count = count;
    return r;
}

// Set while command 7 has the edit dialog call running. A second command 7 that arrives in the
// meantime is dropped, not nested.
bool gFeatureEditBusy = false;

} // namespace

// ---- the rows

short kvoDEObjsTreeItem::_OnDblClick(kvoTreeNotifyFlags& flags, kvoPoint&, kvoRect&) {
    // Answers 0 for a row without an entity or when the tested flag bit is clear, and 1 once the
    // edit was started, whatever the dialog call returned. The lambda returns short(1) just to fit
    // WithOnlySelected's return type.
    EntData* e = Entity();
    if (!e || !(flags.m_bits & 0x20000000u)) return 0;
    WithOnlySelected(e, [] {
        if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
        DLG_EditEntity(1);
        return short(1);
    });
    return 1;
}

// AddNodeToSubTree sets m_popup on rows that have an entity. The "Links" grouping rows get none,
// so a right click there ends with 0.
short kvoDEObjsTreeItem::_OnPopup(kvoTreeNotifyFlags&, short x, short y) {
    return m_popup ? m_popup(this, x, y) : 0;
}

void kvoDEObjsTreeItem::_OnSelectChange() {
    if (IsSelected() && m_afterSelect) m_afterSelect(this);
    kvoTreeControl* tree = ParentTreeControl();
    EntData* e = Entity();
    if (!tree || !e || !gEntTree) return;
    // One entity can have rows in several places of the tree. Its other rows are found through the
    // pairs that AddNodeToSubTree recorded in gEntTree; rows added after that table was full are
    // not reached.
    for (long i = 0; i < gEntQty; ++i)
        if (gEntTree[i].entity == e && gEntTree[i].node != this) gEntTree[i].node->MarkSelected(1);
}

// Reads the name from the entity on each call, so a rename shows without rebuilding the row. The
// returned pointer is the row's own buffer, which the next call overwrites; copy it to keep it.
const char* kvoDEObjsTreeItem::_GetLabel() const {
    EntData* e = Entity();
    if (!e) return nullptr;
    e->GetName(m_name, sizeof m_name);
    return m_name;
}

short kvoDEObjsTreeItem::_SetLabel(const char* label) {
    EntData* e = Entity();
    if (!e) return kvoDETreeItem::_SetLabel(label);
    // One byte longer than the 64 that strncpy may write, and zeroed, so a longer label is cut at
    // 64 characters and still ends in a null.
    char name[65] = {};
    std::strncpy(name, label ? label : "", 64);
    // A dimension's equation variable follows its name; the tree refreshes itself afterwards.
    DCM_UpdateDimenName(e, name, 2);
    // Follows DCM_UpdateDimenName, which therefore runs while the entity still carries its old
    // name.
    e->SetName(name);
    return 1;
}

short kvoDEObjsTreeItem::_DoEditApply(const char* text) {
    const char* current = _GetLabel();
    if (STR_Compare(text, current, -1)) return 1;
    SetLabel(text);
    // Other rows of the same entity read their label from it as well, so the tree is invalidated
    // and not just this row.
    if (kvoTreeControl* tree = ParentTreeControl()) tree->InvalidateRect(1);
    DLG_EntEditUpdate(0);
    return 1;
}

// ---- selection from the tree

long GetIds(SolidClass* solid, std::vector<long>& out) {
    kvoList ids(sizeof(int32_t), 0);
    SOLIDU_GetIds(solid, &ids);
    // Assigning replaces what out held before, so a vector can be reused between calls.
    out = ToVector(ids);
    return static_cast<long>(out.size());
}

// Asks the solid's face list first, skipping entries with id -1, and turns to SOLIDU_GetFaceIds if
// that gave nothing. Out is cleared before the null test, so a null solid leaves it empty and not
// stale.
long GetSolidFaceIds(SolidClass* solid, std::vector<long>& out) {
    out.clear();
    if (!solid) return 0;
    if (FaceListClass* faces = solid->GetFaceList())
        for (long i = 0; i < faces->NumFaces(); ++i)
            if (const long id = faces->GetFaceId(i); id != -1) out.push_back(id);
    if (out.empty()) {
        kvoList ids(sizeof(int32_t), 0);
        SOLIDU_GetFaceIds(solid, &ids);
        out = ToVector(ids);
    }
    return static_cast<long>(out.size());
}

// Shows what one history step contributed. The step's ids minus its parent's are the new ones, and
// these are then looked up in the newest step, which is the solid that gets picked and redrawn. A
// history container and a few subtypes with a reference face take shorter ways that return early.
void SolidSetSelectEdges(SolidClass* solid, long*, long) {
    if (!solid) return;
    if (solid->m_flags.subtype == kSolidHistory) {
        SolidClass* parent = AsSolid(FirstParent(solid, LINK_SOLID_HISTORY));
        if (!parent) return;
        // The container gives up its own selection before the newest step of its parent takes the
        // first record. Without this both would count as selected.
        solid->m_flags.selected = 0;
        if (gSelect) gSelect->DeSelectOne(solid, 1, 1, 0);
        if (SolidClass* newest = Newest(parent)) {
            SelectFirst(newest);
            newest->DrawAllWindows(kDrawNormal);
        }
        return;
    }
    SolidClass* newest = Newest(solid);
    if (!newest) return;
    std::vector<long> newestEdges;
    GetIds(newest, newestEdges);
    switch (solid->m_flags.subtype) {
    case 225:
    case 231:
    case 235:
    case 240:
    case 244: {
        std::vector<long> ids;
        // For these subtypes RefId1 is matched against the faces on both sides of each edge curve
        // of the newest solid. With RefId1 12, a curve between faces 5 and 12 is picked and one
        // between 5 and 8 is not. A hit returns at once, so the new faces are not stored for these
        // steps.
        for (const SolidEdgeCurve& c : newest->data.EdgeCurves)
            if (c.curve && (c.face1 == solid->data.RefId1 || c.face2 == solid->data.RefId1))
                ids.push_back(c.curve->EdgeId());
        if (!ids.empty()) {
            PickEdges(newest, ids);
            return;
        }
        // A feature without a face of its own shows what it made, as the others do.
        break;
    }
    default:
        break;
    }
    // The first parent of whatever link kind is used. If it is not a solid, theirs stays empty and
    // the step's ids all count as new, which is also what happens for a first step.
    SolidClass* parent = AsSolid(FirstParent(solid, LINK_ALL));
    std::vector<long> mine, theirs;
    GetIds(solid, mine);
    if (parent) GetIds(parent, theirs);
    // The larger of the two counts caps the result: with 12 edges on the newest solid and 8 on the
    // parent, at most 12 new ids are kept.
    const std::vector<long> newEdges =
        NotIn(mine, theirs, std::max(newestEdges.size(), theirs.size()));
    if (solid->m_flags.subtype != kSolidFeatureArray &&
        solid->m_flags.subtype != kSolidArrayMember && gSelect) {
        std::vector<long> myFaces, theirFaces, newestFaces;
        GetSolidFaceIds(solid, myFaces);
        if (parent) GetSolidFaceIds(parent, theirFaces);
        GetSolidFaceIds(newest, newestFaces);
        const std::vector<long> newFaces =
            NotIn(myFaces, theirFaces, std::max(newestFaces.size(), theirFaces.size()));
        if (!newFaces.empty()) {
            // These are the step's own face ids, not translated to the newest solid as the edges
            // are below. PostSelectItem resets featureFacesSelected at the start of the next
            // click, so the list counts for this click alone.
            gSelect->DEFeatureFaces.assign(newFaces.begin(), newFaces.end());
            gSelect->featureFacesSelected = 1;
        }
    }
    // The newest solid's own id is stored, since SetSelectPIds runs on that solid. New edges that
    // a later step consumed find no match and drop out: new {21, 22} against newest {3, 22} picks
    // just {22}.
    std::vector<long> picked;
    for (long id : newEdges)
        for (long e : newestEdges)
            if (GEI_SameID(id, e, 0)) {
                picked.push_back(e);
                break;
            }
    PickEdges(newest, picked);
}

// Runs after a row was selected. It first undoes the old selection and its highlighting, then
// selects the row's entity. A null node does the first half and leaves nothing selected.
void PostSelectItem(kvoDEObjsTreeItem* node) {
    if (gSelect) gSelect->featureFacesSelected = 0;
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    // Holds tree updates back while the selection is taken apart and rebuilt. There is no return
    // before the flag is set again near the end; an early exit added in between would have to
    // restore it.
    gDETreeUpdateEnabled = 0;
    bool cleared = false;
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i) {
        EntData* e = gSelect->records[i].entity;
        // The flag is cleared on first handling, so an entity that stands in two records is
        // processed once.
        if (!e || !e->m_flags.selected) continue;
        e->SetSelectPIds(0, nullptr, 1);
        e->m_flags.selected = 0;
        // A solid is highlighted through its newest step, so the picks and the flag have to be
        // cleared there as well as on the selected step itself.
        EntData* shown = e;
        if (SolidClass* s = AsSolid(e))
            if (SolidClass* n = Newest(s)) shown = n;
        shown->SetSelectPIds(0, nullptr, 1);
        shown->m_flags.selected = 0;
        if (shown->CheckFlags()) shown->DrawAllWindows(kDrawNormal);
        cleared = true;
    }
    // Must wait until the loop above is done, as that loop is bounded by the count.
    if (gSelect) gSelect->count = 0;
    if (cleared && curDrawView) curDrawView->Change(1);
    DE_UpdateDExOpts(0);
    if (EntData* e = node ? node->Entity() : nullptr) {
        SelectFirst(e);
        SolidClass* s = AsSolid(e);
        // An array member is selected but gets neither edge picks nor a redraw: the first test
        // shuts it out, and the else branch takes no solids.
        if (s && s->m_flags.subtype != kSolidArrayMember) {
            SolidSetSelectEdges(s, nullptr, 0);
        } else if (!s && e->m_flags.shown && !e->m_flags.deleted && e->CheckFlags()) {
            e->DrawAllWindows(kDrawNormal);
        }
    }
    DLG_EntEditUpdate(0);
    gDETreeUpdateEnabled = 1;
    if (gNewHoleCenterSelected) NewOption = 'f';
}

// ---- the menu

short AddSolidItems(SolidClass* solid, kvoPopupMenu& menu) {
    // The command is 3 in both states; Status just chooses the text.
    const short suppressText = solid->data.Status == 1 ? 4049 : 4050;
    if (solid->m_flags.subtype == kSolidArrayMember) {
        menu.AddItem(3, SS_Text(suppressText).c_str());
        return 1;
    }
    short added = 0;
    EntData* root = SOLIDU_GetFirstHistoryParent(solid);
    // The first step of a history normally gets no suppress, reorder or remove items. A stitch
    // without feature children is the exception: nothing is built on it yet.
    const bool lonelyStitch = root && root->m_flags.subtype == kSolidStitch &&
                              !LINK_CountLinks(root, LINK_DIR_CHILD, LINK_FEATURES_ONLY);
    if (root != solid || lonelyStitch) {
        menu.AddItem(3, SS_Text(suppressText).c_str());
        menu.AddItem(4, SS_Text(kStr4051_Reorder).c_str());
        menu.AddItem(6, SS_Text(kStr4055_RemoveFromHistory).c_str());
        added = 1;
    }
    // These items leave added alone, so whether Regenerate is offered depends on the history items
    // above.
    if (solid->m_flags.subtype >= 212 && solid->m_flags.subtype <= 215) {
        menu.AddItem(5, SS_Text(kStr4052_Move).c_str());
        menu.AddItem(24, SS_Text(kStr5795_AddCenterPoints).c_str());
    }
    if (solid->m_flags.subtype == kSolidSketch)
        menu.AddItem(15, SS_Text(kStr4728_EditSketch).c_str());
    return added;
}

short AddSurfaceItems(EntData* surface, kvoPopupMenu& menu) {
    if (surface->m_flags.subtype == kASurfProfile) {
        menu.AddItem(23, "Replace Profile");
        menu.AddItem(22, SS_Text(kStr4627_AddCurve).c_str());
        // The profile's curves become a sketch that the features built on it follow.
        menu.AddItem(27, SS_Text(kStr5138_SketchFromProfile).c_str());
    }
    return 0;
}

// The curve's first child decides what is offered; a curve that nothing was built from gets no
// items and no Regenerate.
short AddCurveItems(EntData* curve, kvoPopupMenu& menu) {
    EntData* child = FirstChild(curve, LINK_ALL);
    if (!child) return 0;
    menu.AddItem(12, SS_Text(kStr4006_ReplaceCurve).c_str());
    const int s = child->m_flags.subtype;
    if (child->m_flags.type == ENT_ASURF && (s == 13 || s == 251 || s == 36)) {
        // A child of subtype 36 keeps its last curve: with one LINK_PROFILE record only adding is
        // offered, from two on removal appears too.
        const bool removable =
            s != 36 || (FirstParent(child, LINK_PROFILE) && CountRecords(child, LINK_PROFILE) >= 2);
        if (removable) menu.AddItem(14, SS_Text(kStr4628_RemoveCurve).c_str());
        menu.AddItem(13, SS_Text(kStr4627_AddCurve).c_str());
    }
    return 1;
}

// The item ids are the command numbers that DEO_RunCommand switches on, so the two must be changed
// together. The first three items suit rows without an entity as well; the rest needs one.
void BuildDEObjectsMenu(EntData* e, kvoPopupMenu& menu) {
    menu.AddItem(20, SS_Text(kStr4178_Open).c_str());
    menu.AddItem(1, SS_Text(kStr4675_Rename).c_str());
    menu.AddItem(7, SS_Text(kStr1731_EditObject).c_str());
    if (!e) return;
    if (e->m_flags.type == ENT_POINT) {
        if (EntData* hole = FirstChild(e, LINK_HOLE_CENTER)) {
            if (CountRecords(hole, LINK_HOLE_CENTER) >= 1)
                menu.AddItem(25, SS_Text(kStr5796_RemoveCenterPoint).c_str());
            menu.AddItem(26, SS_Text(kStr5797_ReplaceCenterPoint).c_str());
        }
    }
    menu.AddSeparator(0);
    short added = 0;
    if (SolidClass* s = AsSolid(e))
        added = AddSolidItems(s, menu);
    else if (e->m_flags.type == ENT_ASURF)
        added = AddSurfaceItems(e, menu);
    else if (e->ClassType() == ENT_CLASS_CURVE)
        added = AddCurveItems(e, menu);
    else if (e->m_flags.type == ENT_AUXVIEW) {
        menu.AddItem(6, SS_Text(kStr4054_RemoveView).c_str());
        added = 1;
    }
    // The helpers report through added whether Regenerate belongs in the menu. Profile surfaces
    // get items but return 0 and so go without it.
    if (added) {
        menu.AddSeparator(0);
        menu.AddItem(9, SS_Text(kStr4062_Regenerate).c_str());
    }
}

// Entity commands receive e even if it is null. An unknown id, 0 included, does nothing except
// return to the arrow tool, and the result is then 0.
short DEO_RunCommand(kvoDEObjsTreeItem* node, int command) {
    EntData* e = node ? node->Entity() : nullptr;
    kvoTreeControl* tree = node ? node->ParentTreeControl() : nullptr;
    short result = 0;
    switch (command) {
    case 1:
        if (tree) result = tree->BeginInPlaceEdit(0);
        break;
    case 3:
        result = SuppressFeature(e);
        break;
    case 4:
        result = ReorderFeature(e);
        break;
    case 5:
        result = DEO_MoveHole(e);
        break;
    case 6:
        result = RemoveDELink(e);
        if (result) DLG_EntEditUpdate(0);
        break;
    case 7:
        if (gFeatureEditBusy || !e) break;
        gFeatureEditBusy = true;
        WithOnlySelected(e, [] { return DLG_EditEntity(1); });
        gFeatureEditBusy = false;
        result = 1;
        break;
    case 9:
        result = ForceRegen(e);
        break;
    case 12:
        result = ReplaceOneCurve(e);
        break;
    case 13:
        result = AddOneCurve(e);
        break;
    case 14:
        result = RemoveOneCurve(e);
        break;
    case 15:
        result = DCM_EditSketchOf(e);
        break;
    case 22:
        result = AddProfileCurve(e);
        break;
    case 27:
        result = DCM_ProfileToSketch(e);
        break;
    case 23:
        result = ReplaceProfile(e);
        break;
    case 24:
        result = Add_Hole_Boss_Element(e);
        break;
    case 26:
        result = Replace_Hole_Boss_Element(e);
        break;
    case 20:
        if (_pDEObjectsPg) _pDEObjectsPg->Update(0);
        break;
    case 25:
        result = Remove_Hole_Boss_Element(e);
        break;
    default:
        break;
    }
    MENU_SetArrowTool();
    return result;
}

short _HandleDEObjectsPopup(kvoDEObjsTreeItem* node, short x, short y) {
    if (!node || !node->ParentTreeControl()) return 0;
    kvoPopupMenu menu(kMenuId);
    BuildDEObjectsMenu(node->Entity(), menu);
    int chosen = 0;
    // An installed chooser takes the place of the on-screen menu and returns the command itself.
    if (auto& chooser = kvoDEObjectsCtlPgC::MenuChooser())
        chosen = chooser(menu);
    else
        chosen = menu.Manage(node->ParentDlg(), x, y, 0, nullptr) & 0xFF;
    return DEO_RunCommand(node, chosen);
}
