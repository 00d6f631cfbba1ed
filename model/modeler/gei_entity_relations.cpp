#include "model/modeler/gei_entity_relations.h"

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_law.h"
#include "foundation/kernel/api_relations.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_values.h"

namespace {

// The modeler form of an entity for measuring: its own object, a curve's shadow edge, or a new
// wire body (then *temporary is set and the caller deletes it).
ENTITY* measurable(EntData* e, BODY** temporary) {
    *temporary = nullptr;
    if (!e) return nullptr;
    if (e->m_flags.type == ENT_POINT) {
        if (!e->m_pts || e->NumDefPts < 1) return nullptr;
        GEI_PointToWire(e->m_pts[0], *temporary);
        return *temporary;
    }
    if (ENTITY* own = GEI_GetEntity(e)) return own;
    if (e->ClassType() == ENT_CLASS_CURVE)
        if (ENTITY* shadow = GEI_GetCurveEntity(e)) return shadow;
    GEI_KVOToWire(e, *temporary);
    return *temporary;
}

// The point of `e` nearest p and its distance; false when the modeler cannot tell.
bool Project(ENTITY* e, const Pt3D& p, Pt3D& foot, double& d) {
    BODY* point = nullptr;
    if (!GEI_PointToWire(p, point) || !point) return false;
    SPAposition on, ignored;
    const bool ok = api_entity_entity_distance(e, point, on, ignored, d).ok();
    GEI_DeleteObject(point);
    if (ok) foot = PosPt(on);
    return ok;
}

// Between two curves the modeler's pair can stop short of the least distance: when the point
// of b projected back onto a disagrees, five alternating projections settle it.
constexpr double kCurvePairAgreement = 0.001;
void RefineBetweenCurves(ENTITY* a, ENTITY* b, Pt3D& onA, Pt3D& onB, double& d) {
    Pt3D foot;
    double back = 0.0;
    if (!Project(a, onB, foot, back) || std::fabs(back - d) <= kCurvePairAgreement) return;
    Pt3D curA = onA, curB = onB;
    double last = d;
    for (int k = 0; k < 5; ++k) {
        const bool ontoB = k % 2 == 0;
        Pt3D next;
        double nd = 0.0;
        if (!Project(ontoB ? b : a, ontoB ? curA : curB, next, nd)) return;
        (ontoB ? curB : curA) = next;
        last = nd;
    }
    onA = curA;
    onB = curB;
    d = last;
}

} // namespace

short GEI_EntityDistance(EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double* dist) {
    BODY* tempA = nullptr;
    BODY* tempB = nullptr;
    ENTITY* ea = measurable(a, &tempA);
    ENTITY* eb = measurable(b, &tempB);
    short found = 0;
    // Measuring is not interrupted and shows no status.
    const unsigned char interrupt = globals ? globals->m_interruptOn : 0;
    const unsigned char display = globals ? globals->m_modelerDisplay : 0;
    if (globals) globals->m_interruptOn = globals->m_modelerDisplay = 0;
    if (ea && eb) {
        SPAposition p, q;
        double d = 0.0;
        if (api_entity_entity_distance(ea, eb, p, q, d).ok()) {
            Pt3D onA = PosPt(p), onB = PosPt(q);
            if (a->ClassType() == ENT_CLASS_CURVE && b->ClassType() == ENT_CLASS_CURVE)
                RefineBetweenCurves(ea, eb, onA, onB, d);
            if (pa) *pa = onA;
            if (pb) *pb = onB;
            if (dist) *dist = d;
            found = 1;
        }
    }
    if (globals) {
        globals->m_interruptOn = interrupt;
        globals->m_modelerDisplay = display;
    }
    if (tempA) GEI_DeleteObject(tempA);
    if (tempB) GEI_DeleteObject(tempB);
    return found;
}

short GEI_EdgeFromLaw(const char* law, double t0, double t1, CurveClass** out) {
    if (out) *out = nullptr;
    if (!out) return 0;
    EDGE* edge = nullptr;
    const outcome r = api_edge_law(law, t0, t1, edge);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    EntData* made = nullptr;
    GEI_ConvertEdge(edge, nullptr, kGEIConvertBSpline, 2, &made);
    GEI_DeleteObject(edge);
    *out = dynamic_cast<CurveClass*>(made);
    if (!*out) delete made;
    return *out ? 1 : 0;
}
