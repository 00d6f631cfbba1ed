// Faces of closed wires through the modeler layer's covering (planar wires on their plane,
// facing the given normal; other closed wires on a surface the modeler chooses), and the disk
// bodies of plane entities.

#include "model/modeler/gei_wire_to_face.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_cover.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_session.h"
#include "model/surfaces/surf.h"

namespace {

// A face folded onto a line (a wire that runs out and back) encloses nothing.
outcome encloses_area(FACE* face) {
    double area = 0, accuracy = 0;
    const outcome r = api_ent_area(face, 0, area, accuracy);
    if (!r.ok()) return r;
    return area > SPAresabs * SPAresabs ? outcome() : outcome(BAD_ARGUMENT, "no area");
}

} // namespace

short GEI_WireToFace(BODY* wire, Pt3D normal, FACE** face) {
    if (!wire || !face) return 0;
    *face = nullptr;
    const bool directed = normal.length() > 0;
    const SPAunit_vector n(normal.x, normal.y, normal.z);
    FACE* made = nullptr;
    // The planar cover refuses a loop without area itself.
    outcome r = api_cover_planar_wire(wire, directed ? &n : nullptr, made);
    if (!r.ok()) {
        // Not a planar loop: the modeler chooses the covering surface; the face is not turned.
        r = api_cover_wires(wire, made);
        if (r.ok()) {
            r = encloses_area(made);
            if (!r.ok()) api_del_entity(made);
        }
    }
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    *face = made;
    return 1;
}

BODY* GEI_GetPlaneBody(EntData* plane, double radius) {
    auto* surface = dynamic_cast<SurfClass*>(plane);
    if (!surface || !plane->m_flags.IsType(ENT_SURF) || !surface->IsPlane() ||
        !surface->AllocatedPts() || surface->NumDefPts < 1) {
        return nullptr;
    }
    const Pt3D p = surface->GetPts(0);
    const Pt3D n = surface->normal;
    BODY* body = nullptr;
    if (!api_make_planar_disk(SPAposition(p.x, p.y, p.z), SPAunit_vector(n.x, n.y, n.z), radius,
                              body)
             .ok()) {
        return nullptr;
    }
    return body;
}
