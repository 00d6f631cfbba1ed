// Moving modeler objects with their entities' transforms.

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "foundation/ui/prompt.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_bodyscale.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_values.h"

namespace {

// Entities are resolved to their modeler objects, and each change of place, turn, scale or mirror
// becomes an SPAtransf that goes through one helper, which applies it and reports a failure.
// Turns, even scales and mirrors are first wrapped so that they act about a given point. An uneven
// scale takes another path: it builds a scaled body and assigns that to the entity. The remaining
// functions read the transform held by the owning body or fold it into the geometry.
constexpr double kPi = 3.14159265358979323846;

// Exact comparison of the diagonal alone; in a matrix with unit rows, a diagonal term of 1 or -1
// leaves no room for others in its row.
bool is_diagonal(const Matrix4& m, double a, double b, double c) {
    return m(0, 0) == a && m(1, 1) == b && m(2, 2) == c;
}

bool is_identity(const Matrix4& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m(i, j) != (i == j ? 1.0 : 0.0)) return false;
    return true;
}

// The modeler transform of a matrix: its upper 3 x 3 block as the linear part and its fourth
// row as the translation.
SPAtransf matrix_transf(const Matrix4& m) {
    const SPAvector move(m(3, 0), m(3, 1), m(3, 2));
    // A matrix typed as a translation uses its fourth row only; its 3 x 3 block is not read.
    if (m.Type() == MAT_TYPE_TRANSLATE) return translate_transf(move);
    double a[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            a[i][j] = m(i, j);
    }
    const bool reflect = m.Type() == MAT_TYPE_MIRROR || is_diagonal(m, -1, 1, 1) ||
                         is_diagonal(m, 1, -1, 1) || is_diagonal(m, 1, 1, -1);
    return restore_transf(a, move, 1.0, m.Type() == MAT_TYPE_ROTATE, reflect, false);
}

// A null object gives 0 silently; a refusal by the modeler is reported as well.
short apply(ENTITY* object, const SPAtransf& t) {
    if (!object) return 0;
    const outcome r = api_apply_transf(object, t);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}

// t applied about a point: moved there from the origin, and back.
SPAtransf about(const Pt3D& p, const SPAtransf& t) {
    const SPAvector v = PtVec(p);
    // The factors act left to right: with p at x = 10 and a scale of 2, x = 12 becomes 2, then 4,
    // then 14, while p stays put.
    return translate_transf(-v) * t * translate_transf(v);
}

BODY* owning_body(ENTITY* object) {
    ENTITY* owner = nullptr;
    if (!object || !api_get_owner(object, owner).ok()) return nullptr;
    return is_BODY(owner) ? static_cast<BODY*>(owner) : nullptr;
}

} // namespace

short GEI_XForm(ENTITY* object, const Matrix4& m) {
    // The identity moves nothing; copies of a body's edge curves (which cannot move alone) are
    // made with it.
    if (object && is_identity(m)) return 1;
    return apply(object, matrix_transf(m));
}

short GEI_XFormEntity(EntData* entity, const Matrix4& m) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    // Moving an entity must not be interrupted, nor report progress.
    const unsigned char interrupt = globals ? globals->m_interruptOn : 0;
    // Both settings are saved after the early return and put back whether or not the move
    // succeeds.
    const unsigned char status = promptStatus.allowed;
    if (globals) globals->m_interruptOn = 0;
    promptStatus.allowed = 0;
    const short done = GEI_XForm(object, m);
    if (globals) globals->m_interruptOn = interrupt;
    promptStatus.allowed = status;
    return done;
}

short GEI_EntityTranslate(ENTITY* object, Pt3D v) {
    return apply(object, translate_transf(PtVec(v)));
}

short GEI_Translate(EntData* entity, const Pt3D& v) {
    return GEI_EntityTranslate(GEI_GetEntity(entity), v);
}

short GEI_Rotate(EntData* entity, const Pt3D& origin, const Pt3D& axis, double degrees) {
    return apply(GEI_GetEntity(entity),
                 about(origin, rotate_transf(degrees * kPi / 180.0, PtVec(axis))));
}

short GEI_Scale(EntData* entity, const Matrix4& m) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    const double s = m.Scale(), m11 = m(1, 1), m22 = m(2, 2);
    const Pt3D o = m.Origin();
    // Factors 2, 2, 2 pass as one even scale about the matrix's origin; 2, 2, 3 fall through to
    // the body scaling, which only a BODY can take.
    if (std::fabs(s - m11) <= 1e-6 && std::fabs(s - m22) <= 1e-6 && std::fabs(m11 - m22) <= 1e-6) {
        return apply(object, about(o, scale_transf(s)));
    }
    if (!is_BODY(object)) return 0;
    BODY* scaled = nullptr;
    if (!GEI_BodyScale(static_cast<BODY*>(object), &scaled, o, s, m11, m22)) return 0;
    return GEI_AssignBody(entity, scaled, 0);
}

short GEI_Mirror(EntData* entity, const Pt3D& point, const Pt3D& normal, const Matrix4& m) {
    ENTITY* object = GEI_GetEntity(entity);
    // A normal this short defines no mirror plane, so the matrix decides; otherwise the matrix is
    // ignored.
    if (normal.length() < 1e-4) return GEI_XForm(object, m);
    return apply(object, about(point, reflect_transf(PtVec(normal))));
}

void GEI_GetXForm(ENTITY* object, SPAtransf* transf) {
    if (!transf) return;
    *transf = SPAtransf();
    const BODY* body = owning_body(object);
    if (body && body->transform()) *transf = *body->transform();
}

// Without a body transform *transf keeps the caller's value, whereas GEI_GetXForm resets it to the
// identity.
void GEI_GetInverseXForm(ENTITY* object, SPAtransf* transf) {
    if (!transf) return;
    const BODY* body = owning_body(object);
    if (body && body->transform()) *transf = body->transform()->inverse();
}

short GEI_PushTransforms(EntData* entity) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    // A null transform makes the modeler fold the body's own into its geometry, so the body keeps
    // its position. An object without an owning body still answers 1.
    if (BODY* body = owning_body(object)) api_change_body_trans(body, nullptr);
    return 1;
}
