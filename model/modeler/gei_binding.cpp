// Where entities keep their modeler objects; installing, deleting and copying them.

#include "model/modeler/gei_binding.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_pid_util.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

// The entity's object slot, null for kinds that hold none.
ENTITY** slot_of(EntData* e) {
    if (!e) return nullptr;
    switch (e->m_flags.type) {
    case ENT_SOLID: {
        auto* s = dynamic_cast<SolidClass*>(e);
        return s ? &s->data.Body : nullptr;
    }
    case ENT_ASURF: {
        auto* a = dynamic_cast<ASurfClass*>(e);
        return a ? &a->m_body : nullptr;
    }
    case ENT_GENERIC:
        return nullptr; // a kept record holds only its raw data
    default:
        break;
    }
    if (e->ClassType() != ENT_CLASS_CURVE) return nullptr;
    auto* c = dynamic_cast<CurveClass*>(e);
    return c ? &c->m_kvo : nullptr;
}

// The object goes with its ids; one the modeler keeps (the deletion failed) loses its ids. Taking
// the ids off first would only journal every id of a body about to be freed.
void delete_object(ENTITY* object) {
    if (!object) return;
    // What cannot go alone (an element of a body) loses its ids instead; what is gone already
    // (or never was the modeler's) is left alone.
    const outcome r = api_del_entity(object);
    if (r.error_number() == NOT_TOP_LEVEL) GEI_ZeroIds(object);
}

// A copy of a body or an edge.
outcome copy_object(ENTITY* object, ENTITY*& copy) {
    if (is_BODY(object)) {
        BODY* b = nullptr;
        const outcome r = api_copy_body(static_cast<BODY*>(object), b);
        if (r.ok()) copy = b;
        return r;
    }
    if (is_EDGE(object)) {
        EDGE* e = nullptr;
        const outcome r = api_edge(static_cast<EDGE*>(object), e);
        if (r.ok()) copy = e;
        return r;
    }
    return outcome(NOT_SUPPORTED, "only bodies and edges are copied", object);
}

} // namespace

ENTITY* GEI_GetEntity(const EntData* entity) {
    ENTITY** slot = slot_of(const_cast<EntData*>(entity));
    return slot ? *slot : nullptr;
}

void GEI_SetEntity(EntData* entity, ENTITY* object) {
    if (ENTITY** slot = slot_of(entity)) *slot = object;
}

short GEI_AssignBody(EntData* entity, ENTITY* object, short idMode) {
    ENTITY** slot = slot_of(entity);
    // A kind without a slot cannot take the object: it stays the caller's.
    if (!slot) return 0;
    ENTITY* old = *slot;
    if (old == object) {
        GEI_MakeUniqueIds(object);
        return 1;
    }
    if (!old) {
        GEI_SetEntity(entity, object);
        GEI_SetEdgeFaceID(object, idMode);
        GEI_MakeUniqueIds(object);
        return 1;
    }
    // The new body's elements do not change while ids are carried to it and made unique.
    const GEI_BodyElements elements(object);
    GEI_CopyPID(old, elements, 1);
    GEI_Delete(entity);
    GEI_SetEntity(entity, object);
    GEI_MakeUniqueIds(elements);
    return 1;
}

void GEI_Delete(EntData* entity) {
    if (!entity) return;
    // The type flag first: every curve, text and dimension passes here on deletion, and the
    // two casts were nearly half of a line's teardown.
    if (SolidClass* s =
            entity->m_flags.IsType(ENT_SOLID) ? dynamic_cast<SolidClass*>(entity) : nullptr) {
        s->FreeFacets();
        delete_object(s->data.Body);
        s->data.Body = nullptr;
    } else if (ASurfClass* a = entity->m_flags.IsType(ENT_ASURF) ? dynamic_cast<ASurfClass*>(entity)
                                                                 : nullptr) {
        a->FreeFacets();
        delete_object(a->m_body);
        a->m_body = nullptr;
    }
}

void GEI_DeleteSolid(SolidStruct* history) {
    if (!history || !history->Body) return;
    delete_object(history->Body);
    history->Body = nullptr;
}

short GEI_CopyBody(const EntData* entity, BODY** copy) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!copy || !is_BODY(object)) return 0;
    BODY* made = nullptr;
    const outcome r = api_copy_body(static_cast<BODY*>(object), made);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    *copy = made;
    return 1;
}

void GEI_CopyEntity(const EntData* from, EntData* to, short idMode) {
    ENTITY* object = GEI_GetEntity(from);
    if (!object || !to) return;
    ENTITY* copy = nullptr;
    const outcome r = copy_object(object, copy);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return;
    }
    GEI_SetEdgeFaceID(copy, idMode);
    // The copy replaces the body a solid or surface had, which was its own (undo keeps the
    // bodies it gives back apart): left in place, nothing would ever free it.
    if (ENTITY* old = GEI_GetEntity(to); old && old != object) GEI_Delete(to);
    GEI_SetEntity(to, copy);
    // A kind that holds no object would leave the copy to nobody.
    if (GEI_GetEntity(to) != copy) delete_object(copy);
}

short GEI_CopyFace(EntData* from, long& faceId, EntData* to) {
    ENTITY* object = GEI_GetEntity(from);
    if (!object || !to) return 0;
    BODY* sheet = nullptr;
    FACE* source = nullptr;
    for (ENTITY* e : GEI_Elements(object, IdKind::faces)) {
        if (faceId != -1 && GEI_GetId(e) != faceId) continue;
        FACE* faces[1] = {static_cast<FACE*>(e)};
        if (api_sheet_from_ff(1, faces, sheet).ok()) {
            source = faces[0];
            break;
        }
    }
    if (!sheet) return 0;
    if (face_sides(source) != DOUBLE_SIDED) api_body_to_2d(sheet);
    if (!GEI_AssignBody(to, sheet, 0)) {
        delete_object(sheet);
        return 0;
    }
    return 1;
}
