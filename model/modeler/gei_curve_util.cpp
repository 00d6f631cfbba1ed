// The parameter rule, the quiet switch and the ownership chores of curve modeler objects.

#include "model/modeler/gei_curve_util.h"

#include <memory>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/topology.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entdata.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"

SPAinterval GEI_EdgeInterval(const EDGE* edge) {
    const SPAinterval range = edge->param_range();
    // Negating swaps and negates the ends, so t still runs from the edge's start to its end: a
    // reversed edge with range [2, 5] gives [-5, -2], and t = 0.25 maps to -4.25.
    return edge->sense() == REVERSED ? -range : range;
}

// Both flags are saved before the body clears them, so nested instances work: the inner one puts
// back 0 and the outer one the original values.
GEI_QuietModeler::GEI_QuietModeler()
    : interrupt_(globals ? globals->m_interruptOn : 0), status_(promptStatus.allowed) {
    if (globals) globals->m_interruptOn = 0;
    promptStatus.allowed = 0;
}

GEI_QuietModeler::~GEI_QuietModeler() {
    if (globals) globals->m_interruptOn = interrupt_;
    promptStatus.allowed = status_;
}

EDGE* GEI_FirstEdge(ENTITY* object) {
    if (!object) return nullptr;
    if (is_EDGE(object)) return static_cast<EDGE*>(object);
    if (!is_BODY(object)) return nullptr;
    ENTITY_LIST edges;
    if (!api_get_edges(object, edges).ok()) return nullptr;
    return static_cast<EDGE*>(edges.first());
}

std::vector<EDGE*> GEI_EdgesOf(ENTITY* object) {
    std::vector<EDGE*> out;
    ENTITY_LIST edges;
    if (!object || !api_get_edges(object, edges).ok()) return out;
    for (int i = 0; i < edges.count(); ++i)
        out.push_back(static_cast<EDGE*>(edges[i]));
    return out;
}

void GEI_DeleteObject(ENTITY* object) {
    if (!object) return;
    ENTITY* owner = object;
    // A failed call may leave owner changed or null, so it falls back to the object itself.
    if (!api_get_owner(object, owner).ok() || !owner) owner = object;
    GEI_ZeroIds(owner);
    api_del_entity(owner);
}

short GEI_ReplaceObject(EntData* entity, ENTITY* object) {
    ENTITY* old = GEI_GetEntity(entity);
    GEI_SetEntity(entity, object);
    // Reading the object back is the only test of whether the entity took it. After a 0 return the
    // caller's pointer is dead.
    if (GEI_GetEntity(entity) != object) {
        GEI_DeleteObject(object);
        return 0;
    }
    // The old object goes only once the new one is in place. Setting the same object again must
    // not delete it.
    if (old && old != object) GEI_DeleteObject(old);
    return 1;
}

void GEI_DeleteCurveEntity(EntData* entity) {
    if (!entity) return;
    ENTITY* object = GEI_GetEntity(entity);
    // Detached first, so the entity never points at a deleted object while it is destroyed.
    GEI_SetEntity(entity, nullptr);
    GEI_DeleteObject(object);
    delete entity;
}

// Each point is measured from the last one kept, not from its neighbour in the input: with tol 1,
// points at 0, 0.6 and 1.2 along a line leave 0 and 1.2. The final point can be dropped too, while
// a closing point equal to the first stays if the one kept before it is farther than tol.
std::vector<Pt3D> GEI_DropDuplicates(const Pt3D* pts, long count, double tol) {
    std::vector<Pt3D> out;
    for (long i = 0; pts && i < count; ++i)
        if (out.empty() || (pts[i] - out.back()).length() > tol) out.push_back(pts[i]);
    return out;
}

outcome GEI_EdgeToWire(EDGE*& edge, BODY*& body) {
    EDGE* edges[1] = {edge};
    const outcome r = api_make_ewire(1, edges, body);
    if (r.ok()) edge = edges[0];
    return r;
}

namespace {

bs3_curve copy_of_intcurve(const ::curve* geometry) {
    if (!geometry || geometry->type() != intcurve_type) return nullptr;
    bs3_curve bs = nullptr;
    // A modeler error inside the block ends up in result, which is not read; the caller sees it as
    // a null spline.
    API_BEGIN
    const std::unique_ptr<curve> copy(geometry->transformed_copy(SPAtransf()));
    if (copy && copy->type() == intcurve_type)
        bs = bs3_curve_copy(static_cast<const intcurve*>(copy.get())->cur());
    API_END(void) result;
    return bs;
}

} // namespace

bs3_curve_def* GEI_EdgeBSpline(EDGE* edge) {
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) return nullptr;
    if (geometry->type() == intcurve_type) return copy_of_intcurve(geometry);
    EDGE* spline = nullptr;
    if (!api_edge_to_spline(edge, spline).ok() || !spline) return nullptr;
    bs3_curve bs = copy_of_intcurve(spline->geometry());
    // The temporary edge can go because bs is a separate copy of its spline.
    api_del_entity(spline);
    return bs;
}
