#pragma once
// LEAST FORM of the group entity, until groups are built: an entity of type 22 that owns its
// member entities, in order, or holds entities of the list linked to it as its parents (link
// kind 34); its extents are the box of both kinds of members, and its record is its version.
// The group selection flags have nothing to refresh.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_state.h"
#include "modeling/misc/inst/inst.h"

#include <vector>

class GroupClass : public EntData {
public:
    GroupClass() { m_flags.SetType(ENT_GROUP); }
    ~GroupClass() override {
        for (EntData* e : m_members)
            delete e;
    }

    // Appends the curves among the members to curves (in member order in this form).
    void GetCurves(kvoList* curves) const {
        if (!curves) return;
        for (EntData* e : m_members)
            if (e && e->ClassType() == ENT_CLASS_CURVE) curves->Add(e);
    }

    // Grows min and max by the box of its own points and those of the members, owned and linked.
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override {
        EntData::GetExtents(mode, min, max);
        std::vector<EntData*> members(m_members);
        kvoList linked;
        LINK_GetLinks(linked, this, LINK_DIR_PARENT, LINK_GROUP);
        for (long i = 0; i < linked.Qty(); ++i)
            members.push_back(static_cast<EntData*>(linked.Data(i)));
        for (EntData* e : members)
            if (e) e->GetExtents(mode, min, max);
    }

    // The record: its size and version 1 (the linked members keep their links in their own
    // records). Another version is declined, so the reader keeps it raw.
    short WriteOther(long file, char mode, short) override {
        const long at = FILEIO_GetDataPos(file, mode);
        FILEIO_write_short(file, mode, 1);
        FILEIO_SetDataSize(file, mode, at);
        return ENT_READ_KEEP;
    }
    short ReadOther(long file, char mode) override {
        if (mode == 4) return ENT_READ_DROP;
        if (!file) return ENT_READ_FAILED;
        fileio_ClearReadFailure();
        long end = -1;
        if (!FILEIO_ReadRecordEnd(file, mode, &end)) return ENT_READ_FAILED;
        const short version = FILEIO_read_short(file, mode);
        if (fileio_ReadFailed()) return ENT_READ_FAILED;
        if (end >= 0) FILEIO_Seek(file, mode, end);
        return version == 1 ? ENT_READ_KEEP : ENT_READ_DROP;
    }

    // The members it shows (linked ones with membership 2) are drawn and picked through it.
    void Draw(short mode) override {
        kvoList linked;
        LINK_GetLinks(linked, this, LINK_DIR_PARENT, LINK_GROUP);
        for (long i = 0; i < linked.Qty(); ++i)
            if (auto* e = static_cast<EntData*>(linked.Data(i)); e && e->m_flags.membership == 2)
                e->Draw(mode);
    }
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override {
        kvoList linked;
        LINK_GetLinks(linked, this, LINK_DIR_PARENT, LINK_GROUP);
        for (long i = 0; i < linked.Qty(); ++i)
            if (auto* e = static_cast<EntData*>(linked.Data(i));
                e && e->m_flags.membership == 2 && e->EntSelect(request, box, info))
                return 1;
        return 0;
    }

    std::vector<EntData*> m_members;
};

// The extents of a group (its members' extents computed with what) into min and max when given.
inline void SetGroupExtents(short what, GroupClass* group, Pt3D* min, Pt3D* max) {
    if (!group) return;
    group->CalcExtents(what);
    if (!group->m_extents) return;
    if (min) *min = group->m_extents->modelMin;
    if (max) *max = group->m_extents->modelMax;
}

// The curves a group stands for, in order: its own curve members, then the curves linked to it
// as its members (link kind 34); nested groups are expanded in place.
inline void GROUP_Expand(GroupClass* group, kvoList& out) {
    if (!group) return;
    std::vector<EntData*> members(group->m_members);
    kvoList linked;
    LINK_GetLinks(linked, group, LINK_DIR_PARENT, LINK_GROUP);
    for (long i = 0; i < linked.Qty(); ++i)
        members.push_back(static_cast<EntData*>(linked.Data(i)));
    for (EntData* e : members) {
        if (!e || e == group) continue;
        if (auto* inner = dynamic_cast<GroupClass*>(e))
            GROUP_Expand(inner, out);
        else if (e->ClassType() == ENT_CLASS_CURVE)
            out.Add(e);
    }
}

// Refreshes the group selection flags.
inline void GROUP_UpdateSelectFlags(short, short) {}

// A new group owning the entities of the list, in list order (the list is emptied of nothing:
// the caller gives up the entities); null for an empty list.
inline GroupClass* GROUP_CreateFromList(kvoList* list) {
    if (!list || list->Qty() == 0) return nullptr;
    auto* group = new GroupClass();
    for (long i = 0; i < list->Qty(); ++i)
        group->m_members.push_back(static_cast<EntData*>(list->Data(i)));
    return group;
}

// Appends a group's members, owned and linked, to the list (with deep, a member group by its
// own members); any other entity is appended itself. skip is left out.
inline void GROUP_Expand(EntData* e, kvoList* list, short deep, EntData* skip) {
    if (!e || !list || e == skip) return;
    auto* group = e->m_flags.type == ENT_GROUP ? dynamic_cast<GroupClass*>(e) : nullptr;
    if (!group) {
        list->Add(e);
        return;
    }
    std::vector<EntData*> members(group->m_members);
    kvoList linked;
    LINK_GetLinks(linked, group, LINK_DIR_PARENT, LINK_GROUP);
    for (long i = 0; i < linked.Qty(); ++i)
        members.push_back(static_cast<EntData*>(linked.Data(i)));
    for (EntData* m : members) {
        if (!m || m == skip) continue;
        if (deep && m->m_flags.type == ENT_GROUP)
            GROUP_Expand(m, list, deep, skip);
        else
            list->Add(m);
    }
}

// ---- a group over entities of the drawing
// A new group (subtype 1) over the listed entities, which stay the drawing's: each is linked as
// its member (kind 34) and shown through it; null for an empty list. The caller inserts it.
inline GroupClass* GROUP_LinkFromList(kvoList* list) {
    if (!list || list->Qty() == 0) return nullptr;
    auto* group = new GroupClass;
    group->m_flags.SetSubType(1);
    for (long i = 0; i < list->Qty(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (!e || !LINK_AddPCLink(e, group, LINK_GROUP, 0, LINK_CLASS_NORMAL)) continue;
        e->m_flags.groupKind = 1;
        e->m_flags.membership = 2;
    }
    return group;
}

// Makes instances of the group's linked members that a transform by m needs (solids and built
// modeler surfaces) and puts each in its member's place in the group link; the members owned by
// the group move with it. The number of members replaced.
inline short GROUP_AddInstance(EntData* e, Matrix4 const& m, short checkParents) {
    auto* group = e && e->m_flags.type == ENT_GROUP ? dynamic_cast<GroupClass*>(e) : nullptr;
    if (!group) return 0;
    kvoList linked;
    LINK_GetLinks(linked, group, LINK_DIR_PARENT, LINK_GROUP);
    short replaced = 0;
    for (long i = 0; i < linked.Qty(); ++i) {
        auto* member = static_cast<EntData*>(linked.Data(i));
        EntData* inst = nullptr;
        if (!member || !INST_GetNewGInstance(member, &inst, m, checkParents, 0) || !inst) continue;
        member->Undo(UNDO_LINKS, UNDO_FLG_NONE);
        group->Undo(UNDO_LINKS, UNDO_FLG_NONE);
        LINK_RemovePCLink(member, group);
        LINK_AddPCLink(inst, group, LINK_GROUP, 0, 1);
        ++replaced;
    }
    return replaced;
}
