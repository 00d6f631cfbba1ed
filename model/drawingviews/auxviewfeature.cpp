// What a line a drawing view generated stands for in the model: the solid feature its edge
// comes from, and the circle of that edge when it is round (a hole or boss seen from the side).
#include "model/drafting/auxview.h"

#include "model/curves/curve.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_edge_centre.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"

namespace {

// The history container's kind-105 parent.
constexpr short kHistoryLink = 105;

EntData* FirstParent(EntData* e, short kind) {
    EntData* p = nullptr;
    for (long n = 1; LINK_GetPLink(e->m_links, kind, n, &p); ++n) {
        if (p) return p;
        p = nullptr;
    }
    return nullptr;
}

// The solid standing for s: a history container's last history state.
SolidClass* Shown(SolidClass* s) {
    if (s->m_flags.subtype != kSolidHistory) return s;
    auto* first = dynamic_cast<SolidClass*>(FirstParent(s, kHistoryLink));
    SolidClass* last = first ? SOLIDU_GetLastHistory(first, 0, 0, 0) : nullptr;
    return last ? last : s;
}

// Whether the solid holds the edge: by its stored ids, else by its body's.
bool HoldsEdge(SolidClass* s, long id) {
    return SOLID_IdInBody(id, 2, s) || GEI_EdgeLength(s, id) > 0;
}

} // namespace

EntData* AUXVIEW_FindParentFeature(EntData* e) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (!e || e->m_flags.ownerViewId == 0 || !curve) return e;
    EntData* v = FirstParent(e, LINK_AUXVIEW_CHILD);
    AuxViewClass* view = AUXVIEW_Cast(v);
    if (!view) return e;
    if (view->m_flags.subtype == kAuxViewDetail) {
        v = FirstParent(view, LINK_AUXVIEW_PARENT);
        if (!v) return e;
    }
    const long id = curve->EdgeId();
    EntData* result = nullptr;
    EntData* p = nullptr;
    for (long n = 1; LINK_GetPLink(v->m_links, LINK_AUXVIEW_PARENT, n, &p); ++n) {
        auto* solid = p && p->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(p) : nullptr;
        p = nullptr;
        if (!solid) continue;
        solid = Shown(solid);
        SolidClass* feature = nullptr;
        if (SOLIDU_GetFeatureParent(solid, id, &feature, 2, 0) && feature) return feature;
        result = solid;
        if (HoldsEdge(solid, id)) break;
    }
    return result ? result : e;
}

short AUXVIEW_EdgeType(EntData* e, Pt3D* centre, double* radius, double* second, Pt3D* axis) {
    if (radius) *radius = 0;
    if (second) *second = 0;
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (!curve || e->m_flags.ownerViewId == 0 || curve->EdgeId() == 0) return 0;
    EntData* feature = AUXVIEW_FindParentFeature(e);
    if (!feature || feature == e) return 0;
    Pt3D c, n;
    double r1 = 0, r2 = 0;
    if (!GEI_BodyToCenterRadius(feature, curve->EdgeId(), &c, &r1, &r2, &n)) return 0;
    if (centre) *centre = c;
    if (radius) *radius = r1;
    if (second) *second = r2;
    if (axis) *axis = n;
    return 10;
}
