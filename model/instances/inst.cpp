// Instances of solids and modeler surfaces: when one is needed, how it is made, composed,
// regenerated from its source and named. The one place of this module that reads solids.
#include "model/instances/inst.h"

#include "model/annotations/group.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"

namespace {

bool SelectionExists() {
    const InstSelectionHooks& hooks = INST_SelectionHooks;
    return hooks.exists && hooks.select && hooks.deselect && hooks.exists();
}

bool IsSolid(EntData const* e) {
    return e && e->m_flags.type == ENT_SOLID;
}
bool IsSurface(EntData const* e) {
    return e && e->m_flags.type == ENT_ASURF;
}

// The instance's record of its source: the parent record of kind LINK_COPY.
SmartStruct* SourceRecord(EntData const* inst) {
    for (SmartStruct* r = inst ? inst->m_links : nullptr; r; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->kind == LINK_COPY) return r;
    return nullptr;
}

// A copy of e transformed by m: the entity's own Copy, or for a solid or modeler surface
// without one, a new entity of its class holding a transformed copy of its body.
EntData* CopyOf(EntData* e, Matrix4 const& m) {
    if (EntData* c = e->Copy(m)) return c;
    EntData* c = nullptr;
    if (IsSolid(e))
        c = new SolidClass;
    else if (IsSurface(e))
        c = new ASurfClass;
    else
        return nullptr;
    c->m_flags = ENTU_CopyFlags(&e->m_flags);
    c->Color(e->Color());
    GEI_CopyEntity(e, c, 0);
    if (!GEI_XFormEntity(c, m)) {
        GEI_Delete(c);
        delete c;
        return nullptr;
    }
    return c;
}

void MarkHistoryDue(EntData* inst) {
    if (!IsSolid(inst)) return;
    SolidClass* container = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(inst), 0);
    if (container && container != inst) LINK_SetRegenDue(1, container);
}

// An instance solid's regeneration is its source's body transformed.
short RegenSolidInstance(SolidClass* s) {
    return INST_RegenInstance(s);
}
[[maybe_unused]] const bool kRegistered = [] {
    SOLIDU_InstanceRegen() = &RegenSolidInstance;
    return true;
}();

} // namespace

bool INST_IsInstance(EntData const* e) {
    return (IsSolid(e) && e->m_flags.subtype == kInstSolidSubtype) ||
           (IsSurface(e) && e->m_flags.subtype == kInstSurfaceSubtype);
}

short AreParentsSelected(EntData* ent) {
    for (SmartStruct const* r = ent ? ent->m_links : nullptr; r; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->target && r->target->m_flags.selected) return 1;
    return 0;
}

short INST_NeedInstance(EntData* ent, Matrix4* m) {
    if (!ent) return 0;
    if (INST_IsInstance(ent))
        return !(INST_GetInstanceMatType(ent) == MAT_TYPE_TRANSLATE && m &&
                 m->Type() == MAT_TYPE_TRANSLATE);
    if (IsSolid(ent)) return ent->m_flags.subtype != kSolidPlain;
    if (IsSurface(ent)) return LINK_CountLinks(ent, LINK_DIR_PARENT, LINK_ALL) > 0;
    return 0;
}

short INST_MakeInstance(EntData* src, EntData** inst, Matrix4 const& m, short linkClass,
                        short insert) {
    if (inst) *inst = nullptr;
    if (!src || !inst) return 0;
    EntData* c = CopyOf(src, m);
    if (!c) return 0;
    c->AssignPts(nullptr, 0);
    c->m_flags.SetSubType(IsSolid(src) ? kInstSolidSubtype : kInstSurfaceSubtype);
    if (insert && thelist && !thelist->Insert(c)) {
        GEI_Delete(c);
        delete c;
        return 0;
    }
    const unsigned char cls = IsSolid(src) ? static_cast<unsigned char>(linkClass) : 1;
    // An instance made in the drawing is undone with both ends of its link (a solid's own Undo
    // saves no links): were only one end restored, the other would keep pointing at an entity
    // that may be freed first.
    if (insert && undo) {
        undo->SaveLinks(src);
        undo->SaveLinks(c);
    }
    LINK_AddPCLink(src, c, LINK_COPY, 0, cls);
    // A feature instance is the last step of its source's history: the part's container takes
    // its body, and it the source's layer and pens.
    if (IsSolid(src) && cls == LINK_CLASS_FEATURE)
        SOLIDU_PushDownLinksFonts(src, static_cast<SolidClass*>(c));
    if (SmartStruct* r = SourceRecord(c)) LINK_SetMatrix(r, m, 220);
    *inst = c;
    return 1;
}

short INST_MakePCInstance(EntData* src, EntData** inst, Matrix4 const& m) {
    if (!src || !inst) return 0;
    *inst = src;
    if (IsSolid(src)) {
        auto* solid = static_cast<SolidClass*>(src);
        // A container made here goes with the command that needed it.
        SolidClass* container = SOLIDU_GetHistoryContainer(solid, 1);
        if (container && container != src) {
            container->Regen();
            EntData* made = nullptr;
            if (!INST_MakeInstance(container, &made, m, 1, 0)) return 0;
            // The container is hidden; its instance must not be.
            made->m_flags.membership = 0;
            *inst = made;
            return 1;
        }
    }
    if (IsSolid(src) || IsSurface(src)) {
        EntData* made = nullptr;
        if (!INST_MakeInstance(src, &made, m, 1, 0)) return 0;
        *inst = made;
        return 1;
    }
    return 0;
}

short INST_GetNewInstance(EntData* src, EntData** out, Matrix4 const& m, short checkParents,
                          short move, short force) {
    if (out) *out = src;
    if (!src || !out) return 0;
    if (src->m_flags.type == ENT_GROUP) {
        // The members get their instances; the caller transforms the group itself.
        GROUP_AddInstance(src, m, checkParents);
        return 0;
    }
    Matrix4 copy = m;
    const bool parentsHold = checkParents && AreParentsSelected(src);
    const bool surface = IsSurface(src) && !parentsHold && INST_NeedInstance(src, &copy);
    const bool solid = IsSolid(src) && !parentsHold && (force || INST_NeedInstance(src, &copy));
    if (!surface && !solid) return 0;
    EntData* inst = nullptr;
    if (!INST_MakeInstance(src, &inst, m, solid ? LINK_CLASS_FEATURE : 1, 1)) return 0;
    inst->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (move) {
        // The source stays, hidden, until the move is undone.
        src->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        src->m_flags.membership = 1;
    }
    if (SelectionExists()) {
        INST_SelectionHooks.select(inst);
        if (move) src->Undo(UNDO_FLAG, UNDO_FLG_DESELECT);
        INST_SelectionHooks.deselect(src);
    }
    INST_SetForceFlag(inst, force);
    *out = inst;
    return 1;
}

short INST_GetNewGInstance(EntData* member, EntData** out, Matrix4 const& m, short, short force) {
    if (out) *out = member;
    if (!member || !out) return 0;
    Matrix4 copy = m;
    const bool need = force || INST_NeedInstance(member, &copy);
    if (!need || !(IsSolid(member) || IsSurface(member))) return 0;
    EntData* inst = nullptr;
    if (!INST_MakeInstance(member, &inst, m, IsSolid(member) ? LINK_CLASS_FEATURE : 1, 1)) return 0;
    if (SelectionExists()) INST_SelectionHooks.deselect(inst);
    member->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    inst->Undo(UNDO_LINKS, UNDO_FLG_NONE);
    inst->m_flags.groupKind = member->m_flags.groupKind;
    member->m_flags.groupKind = 0;
    inst->m_flags.shown = 0;
    inst->m_flags.deleted = 1;
    inst->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    inst->m_flags.membership = 2;
    inst->m_flags.shown = 1;
    inst->m_flags.deleted = 0;
    INST_SetForceFlag(inst, force);
    *out = inst;
    return 1;
}

short INST_ModifyInstance(EntData* inst, Matrix4* m) {
    SmartStruct* r = SourceRecord(inst);
    Matrix4 old;
    if (!r || !m || !LINK_GetMatrix(r, &old)) return 0;
    Matrix4 fresh = old * *m;
    switch (m->Type()) {
    case MAT_TYPE_TRANSLATE:
        fresh.Type(old.Type() == MAT_TYPE_TRANSLATE || old.Type() == MAT_TYPE_IDENTITY
                       ? MAT_TYPE_TRANSLATE
                       : MAT_TYPE_ROTATE3);
        fresh.Origin(old.Origin() + m->Origin());
        break;
    case MAT_TYPE_ROTATE:
    case MAT_TYPE_SCALE:
    case MAT_TYPE_MIRROR:
        if (old.Type() == MAT_TYPE_IDENTITY) {
            fresh.Type(m->Type());
            fresh.Origin(m->Origin());
            fresh.XAxis(m->XAxis());
            fresh.Angle(m->Angle());
            fresh.Scale(m->Scale());
        } else if (old.Type() != m->Type()) {
            fresh.Type(MAT_TYPE_ROTATE3);
        }
        break;
    default:
        fresh.Type(old.Type() == MAT_TYPE_IDENTITY ? m->Type() : short(MAT_TYPE_ROTATE3));
        break;
    }
    LINK_SetMatrix(r, fresh, 220);
    MarkHistoryDue(inst);
    return 1;
}

short INST_RegenInstance(EntData* inst) {
    Matrix4 m;
    EntData* source = nullptr;
    const short type = INST_GetXFormType(inst, &m, &source);
    if (!source) return 0;
    GEI_CopyEntity(source, inst, 0);
    short r = 0;
    switch (type) {
    case MAT_TYPE_TRANSLATE:
        r = GEI_Translate(inst, m.Origin());
        break;
    case MAT_TYPE_ROTATE:
        r = GEI_Rotate(inst, m.Origin(), m.XAxis(), m.Angle());
        break;
    case MAT_TYPE_SCALE:
        r = GEI_Scale(inst, m);
        break;
    case MAT_TYPE_MIRROR:
        r = GEI_Mirror(inst, m.Origin(), m.XAxis(), m);
        break;
    default:
        r = GEI_XFormEntity(inst, m);
        break;
    }
    MarkHistoryDue(inst);
    return r;
}

short INST_GetForceFlag(EntData const* inst) {
    if (!INST_IsInstance(inst)) return 0;
    if (IsSolid(inst)) return static_cast<SolidClass const*>(inst)->data.S6;
    return static_cast<ASurfClass const*>(inst)->m_s2;
}

void INST_SetForceFlag(EntData* inst, short force) {
    if (!INST_IsInstance(inst)) return;
    if (IsSolid(inst))
        static_cast<SolidClass*>(inst)->data.S6 = force;
    else
        static_cast<ASurfClass*>(inst)->m_s2 = int16_t(force);
}
