/*
 * Carries out four group commands: tying selected entities to a new group, dissolving groups,
 * locking and unlocking. GROUP_uio is the entry; it turns away the first three when nothing is
 * selected, while Unlock runs a pick of its own that also takes in locked entities. Group, Ungroup
 * and Lock walk a copy of the selection, so deselecting an entity inside the loop cannot disturb
 * the walk. Each command gathers its changes into one undo list, which is closed only if it did
 * open. GROUP_Install separately hands over the hit test and the scale check for groups and their
 * members.
 */
#include "app/groupuio.h"

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/group.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/undo/undo.h"
#include "platform/system/sys_alert.h"
#include "tools/transform/xform.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNothingSelected = 696;
constexpr unsigned kUndoGroup = 914;
constexpr unsigned kUndoUngroup = 915;
constexpr unsigned kUndoLock = 916;
constexpr unsigned kUndoUnlock = 917;
constexpr unsigned kPickToUnlock = 918;
constexpr unsigned kUngroupBodies = 3111;
constexpr unsigned kUngroupTitle = 3112;
constexpr unsigned kUngroupLayers = 3116;

// A member hit stands for its group: the group is the hit, at its first box point.
short GroupHit(EntData* group, SelectStruct const& request, double* box, SelectInfoStruct* info,
               short memberHit) {
    // Without a member hit, the group's own definition points are still tested.
    if (!memberHit) return ENTSEL_CheckDefPtInBox(group, request, box, info);
    if (!info) return 1;
    // Earlier picks in info are dropped, so the group is the one pick recorded; a group without
    // points is recorded at the origin.
    info->pickCount = 0;
    const Pt3D at = group->m_pts && group->NumDefPts > 0 ? group->m_pts[0] : Pt3D(0, 0, 0);
    ENTSEL_AddPId(info, group, 0, at, nullptr, 3);
    return 1;
}

// Without gSelect the result is empty, and null entries are dropped, so callers can loop without
// checks of their own.
std::vector<EntData*> Selection() {
    kvoList list;
    if (gSelect) ENTSel_MakeQList(&gSelect->filter, 0, &list);
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(list.Data(i))) out.push_back(e);
    return out;
}

// False both when undo is null and when InitList refuses. Callers keep the result because it also
// tells them that undo may be dereferenced for CloseList.
bool Open(unsigned name) {
    return undo && undo->InitList(SS_Text(name).c_str(), 1);
}

void Group() {
    auto* group = new GroupClass;
    group->m_flags.SetSubType(kGroupInUse);
    const bool opened = Open(kUndoGroup);
    std::vector<EntData*> members;
    for (EntData* e : Selection()) {
        if (!e->CheckFlags() || !e->m_flags.selected || e->m_numSelectPIds > 0) continue;
        // Recorded while the flags still hold their old values; the lines below change three of
        // them.
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        // An entity whose link is refused stays selected and has no say in the group's colour or
        // transparency.
        if (!LINK_AddPCLink(e, group, LINK_GROUP, 0, LINK_CLASS_NORMAL)) continue;
        e->m_flags.groupKind = kGroupInUse;
        if (gSelect) gSelect->DeSelectOne(e, 1, 1, 0);
        e->m_flags.selected = 0;
        e->m_flags.membership = 2;
        members.push_back(e);
    }
    // The group is not in thelist yet, so it is still owned here and has to be deleted.
    if (members.empty()) {
        delete group;
        if (opened) undo->CloseList();
        return;
    }
    // The group takes the members' colour only when they all share it.
    const RGB8 reference = members.front()->Color();
    bool same = true;
    for (EntData* e : members)
        same = same && e->Color() == reference;
    if (same) group->m_flags.pen.SetRGB(reference);
    for (EntData* e : members)
        if (e->m_transparent) {
            group->m_transparent = e->m_transparent;
            break;
        }
    SetGroupExtents(17, group, nullptr, nullptr);
    thelist->Insert(group);
    group->Regen();
    if (gSelect) gSelect->SelectOne(group, 1, 1, 1);
    // Undoing a creation means taking the group out again, hence a removal record.
    group->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    group->DrawAllWindows(kDrawNormal);
    if (opened) undo->CloseList();
}

// Deleted children do not count: a group whose solids are all deleted raises no question in
// Ungroup.
bool HasBodyChild(EntData* group) {
    kvoList children;
    LINK_GetLinks(children, group, LINK_DIR_CHILD, LINK_ALL);
    for (long i = 0; i < children.Qty(); ++i) {
        auto* c = static_cast<EntData*>(children.Data(i));
        if (c && !c->m_flags.deleted &&
            (c->m_flags.type == ENT_ASURF || c->m_flags.type == ENT_SOLID))
            return true;
    }
    return false;
}

void Ungroup() {
    bool opened = false, moveAll = false;
    for (EntData* e : Selection()) {
        if (e->m_flags.type != ENT_GROUP || e->m_flags.deleted || !e->CheckFlags()) continue;
        if (HasBodyChild(e) && SYS_AlertDialog(2, SS_Text(kUngroupBodies).c_str(),
                                               SS_Text(kUngroupTitle).c_str()) != 1)
            continue;
        // The list opens at the first group that is really dissolved, so refusing every group
        // leaves no undo step. If it cannot open, nothing has been changed yet, and the selection
        // notice 1 is still paired with its 2.
        if (!opened) {
            ENTSEL_NotifySelect(1);
            opened = Open(kUndoUngroup);
            if (!opened) ENTSEL_NotifySelect(2);
            if (!opened) return;
        }
        // Taken before the loop below cuts the links that tie the members to the group.
        const std::vector<EntData*> members = GROUP_Members(e);
        bool otherLayers = false;
        for (EntData* m : members)
            otherLayers = otherLayers || m->m_flags.layerId != e->m_flags.layerId;
        // A yes carries over to later groups, a no does not: after no for the first group and yes
        // for the second, a third with members on other layers is moved unasked.
        bool move = false;
        if (otherLayers)
            move = moveAll || (SYS_AlertDialog(2, SS_Text(kUngroupLayers).c_str(),
                                               SS_Text(kUngroupTitle).c_str()) == 1);
        moveAll = moveAll || move;
        e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        // Each list the dissolving changes is recorded as it stands, so that undo gives every
        // entity its records back in their order.
        if (undo) undo->SaveLinks(e);
        if (gSelect) gSelect->DeSelectOne(e, 1, 1, 0);
        e->DrawAllWindows(kDrawErase);
        for (EntData* m : members) {
            if (move && m->m_flags.layerId != e->m_flags.layerId) {
                m->Undo(UNDO_FLAG, UNDO_FLG_LAYER);
                m->ChangeLayer(e->m_flags.layerId, nullptr);
            }
            m->m_flags.membership = 0;
            m->m_flags.groupKind = 0;
            m->m_flags.redrawMark = 1;
            // Has to precede LINK_RemovePCLink, or the saved records would lack the link to the
            // group.
            if (undo) undo->SaveLinks(m);
            LINK_RemovePCLink(m, e);
            if (undo) undo->SaveUnGroup(e, m);
            m->CalcExtents(17);
            if (gSelect) gSelect->SelectOne(m, 0, 1, 0);
            m->DrawAllWindows(kDrawNormal);
        }
        // What depended on the group goes with it, recorded so that undo brings it back.
        LINK_SetChildDeletePending(e, 1, 0);
        LINK_RemoveLinks(e, 1, 0);
    }
    if (opened) {
        undo->CloseList();
        ENTSEL_NotifySelect(2);
    }
}

void Lock() {
    const bool opened = Open(kUndoLock);
    for (EntData* e : Selection()) {
        if (!e->CheckFlags() || !e->m_flags.selected) continue;
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->m_flags.locked = 1;
        if (gSelect) gSelect->DeSelectOne(e, 1, 1, 1);
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
}

void Unlock() {
    if (!gSelect) return;
    // A copy, so that includeLocked holds for this pick alone and the filter in gSelect keeps its
    // own setting.
    SelectStruct request = gSelect->filter;
    request.includeLocked = 1;
    const std::string saved = SavePrompt;
    PROMPT_Message(1, 2, SS_Text(kPickToUnlock).c_str());
    const short picked = gSelect->GetSelect(request, 0, false);
    if (picked > 0 && ENTSEL_GetFlagCount(1) > 0) {
        const bool opened = Open(kUndoUnlock);
        // Walks the whole entity list, but unlocked entities caught in the pick are passed over
        // and get no undo record.
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->CheckFlags() || !e->m_flags.selected || !e->m_flags.locked) continue;
            e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            e->m_flags.locked = 0;
        }
        if (opened) undo->CloseList();
    }
    // Reached whether or not anything was picked, so the earlier prompt comes back after a
    // cancelled pick too.
    PROMPT_Message(1, 2, saved.c_str());
}

} // namespace

void GROUP_uio(short item) {
    // Group inserts into thelist without a check and relies on this one.
    if (!thelist) return;
    if (item >= 1 && item <= 3 && ENTSEL_GetFlagCount(1) <= 0) {
        PROMPT_Message(1, 2, SS_Text(kNothingSelected).c_str());
        return;
    }
    switch (item) {
    case 1:
        Group();
        break;
    case 2:
        Ungroup();
        break;
    case 3:
        Lock();
        break;
    case 4:
        Unlock();
        break;
    default:
        break;
    }
}

// The scale check returns whatever XFORM_ScaleCheck hands back, which need not be the member
// passed in.
void GROUP_Install() {
    GROUP_SetHitHook(GroupHit);
    GROUP_MemberScaleCheck = [](EntData* member, Matrix4 const& m) {
        EntData* checked = XFORM_ScaleCheck(member, m);
        // The stand-in is the group's member, not a selection of its own.
        if (checked != member && gSelect) gSelect->DeSelectOne(checked, 1, 1, 0);
        return checked;
    };
}
