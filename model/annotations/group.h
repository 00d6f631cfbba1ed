#pragma once
// The group entity (type 22): entities of the drawing selected, drawn, transformed, coloured and
// copied as one. The members stay entities of their list; each is the parent of its group over a
// link of kind 34 and carries the blank byte 2, so the list neither draws nor picks it alone.
// The group's own points are the 8 corners of the box around its members.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/instances/inst.h"

#include <vector>

// A group's subtype: 0 until it is filled and again once it is dissolved, 1 while in use.
enum GroupSubType : unsigned char {
    kGroupEmpty = 0,
    kGroupInUse = 1,
};

struct GroupInfo {
    Pt3D points[4]{};
    char name[80] = {};
    char code[6] = {};
    short layerCheck = 0;
    char* firstText = nullptr;
    char* secondText = nullptr;
    long value = 0;
    Matrix4 instance;
};

// The pass of the shaded repaint being drawn: 1 the transparent entities, 0 the others.
extern short GROUP_Transparent;
// Set by the shaded repaint while it draws in two passes (transparent entities apart).
extern short GROUP_TwoPass;

class GroupClass : public EntData {
public:
    GroupClass();
    ~GroupClass() override;
    GroupClass(GroupClass const&) = delete;
    GroupClass& operator=(GroupClass const&) = delete;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void SetResolution(unsigned char level) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* p) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    short RemoveLinks(short saveUndo, short makePlain) override;
    void Color(RGB8 const& c) override;
    void Color(short r, short g, short b) override;
    using EntData::Color;
    unsigned short ChangeLayer(unsigned short layer, EntData* ent) override;

    // The members that are not deleted and are curves or points, chained end to end.
    void GetCurves(kvoList* curves) const;
    // The group's pen width becomes w; a member group gets w, any other member's width is
    // multiplied by w.
    void SetLineWeight(float w);
    // Every live member records its flags for undo.
    void SetFlagsUndo();

    GroupInfo& Info() { return m_info; }
    GroupInfo const& Info() const { return m_info; }

private:
    // Each member drawn in the pass the group's transparency chooses.
    void DrawMembers(short mode);
    GroupInfo m_info;
};

// The members of a group in link order (deleted ones only when withDeleted).
std::vector<EntData*> GROUP_Members(EntData const* group, bool withDeleted = false);

// Makes e a member of group: linked (kind 34, class 1), owner byte the group's subtype,
// deselected, blank byte 2.
void GROUP_AddMember(GroupClass* group, EntData* e);

// The box of the group's live members: its 8 corners become the group's points.
void SetGroupExtents(short mode, GroupClass* group, Pt3D* min, Pt3D* max);

// A new group of subtype 1 over the list's entities, in list order; null for an empty list. The
// caller inserts it (the members stay where they are).
GroupClass* GROUP_CreateFromList(kvoList* list);

// Appends the members of a group (deleted ones included) to list, a member group expanded in
// its place when recurse is nonzero; owners, when given, receives each member's group at the
// same position. 0 for anything but a group; else whether list holds an entity.
short GROUP_Expand(EntData* group, kvoList* list, short recurse, kvoList* owners);

// The curves a group stands for, nested groups expanded in place.
void GROUP_Expand(GroupClass* group, kvoList& curves);

// For every group of the current list (the selected ones only with onlySelected), the members
// with a nonzero blank byte get the selected byte value, member groups descended.
void GROUP_UpdateSelectFlags(short onlySelected, short value);

// Every live member is deselected and erased.
void GroupDeSelect(EntData* group);

// Draws the group's text members only.
void GROUP_Draw2D(short mode, GroupClass* group);

// The pick of a group fills the hit record through the selection module; the shell installs it.
using GroupHitHook = short (*)(EntData* group, SelectStruct const& request, double* box,
                               SelectInfoStruct* info, short memberHit);
void GROUP_SetHitHook(GroupHitHook hook);
// A member about to be transformed by m: itself, or the entity that stands in for it when it
// cannot take m (the transform tools' scale check, which the shell installs).
inline EntData* (*GROUP_MemberScaleCheck)(EntData* member, Matrix4 const& m) = nullptr;

// Makes instances of the members a transform by m needs and moves each member's group link to
// its instance. The number of members replaced.
inline short GROUP_AddInstance(EntData* e, Matrix4 const& m, short checkParents) {
    if (!e || e->m_flags.type != ENT_GROUP) return 0;
    short nonUniform = 0;
    if (m.Type() == MAT_TYPE_SCALE && (m(0, 0) != m(1, 1) || m(1, 1) != m(2, 2))) nonUniform = 1;
    short replaced = 0;
    for (EntData* member : GROUP_Members(e)) {
        EntData* inst = nullptr;
        if (!INST_GetNewGInstance(member, &inst, m, checkParents, nonUniform) || !inst ||
            inst == member)
            continue;
        member->Undo(UNDO_LINKS, UNDO_FLG_NONE);
        e->Undo(UNDO_LINKS, UNDO_FLG_NONE);
        LINK_RemovePCLink(member, e);
        LINK_AddPCLink(inst, e, LINK_GROUP, 0, LINK_CLASS_NORMAL);
        inst->m_flags.groupKind = e->m_flags.subtype;
        inst->m_flags.membership = 2;
        ++replaced;
    }
    return replaced;
}
