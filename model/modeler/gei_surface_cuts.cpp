// Curve against surface and solid intersection points through the curve's shadow edge.
#include "model/modeler/gei_surface_cuts.h"

#include "foundation/kernel/api_edge_body.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_shadow_edges.h"

#include <vector>

short GEI_CurveSurfaceIntersect(EntData* body, CurveClass* curve, long capacity, Pt3D* points,
                                short* count) {
    if (count) *count = 0;
    if (!body || !curve || !points || !count || capacity <= 0) return 0;
    ENTITY* b = GEI_GetEntity(body);
    ENTITY* e = GEI_GetCurveEntity(curve);
    if (!b || !e || !is_BODY(b) || !is_EDGE(e)) return 0;
    std::vector<SPAposition> found;
    if (!api_edge_body_points(static_cast<EDGE*>(e), static_cast<BODY*>(b), found).ok()) return 0;
    // More points than room: the first ones are answered rather than none.
    const size_t n =
        std::min<size_t>(found.size(), static_cast<size_t>(std::min<long>(capacity, 32767)));
    for (size_t i = 0; i < n; ++i)
        points[i] = Pt3D(found[i].x(), found[i].y(), found[i].z());
    *count = static_cast<short>(n);
    return 1;
}
