// Edge against body intersection points, face by face.
#include "foundation/kernel/api_edge_body.h"

#include <BRepExtrema_DistShapeShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

using namespace kernel;

// Measures the distance from the edge to the body's faces one at a time and gathers the points on
// the edge where it is zero to within 1e-6. A crossing on the border of two faces is found once
// for each and kept once. The caller's vector is replaced only when the whole run succeeds.
outcome api_edge_body_points(EDGE* edge, BODY* body, std::vector<SPAposition>& points) {
    std::vector<SPAposition> found;
    const outcome r = run_api("api_edge_body_points", [&] {
        require_edge(edge);
        require_body(body);
        const TopoDS_Edge e = model_edge(edge);
        if (e.IsNull()) fail(WRONG_ENTITY_TYPE, "the edge has no curve", edge);
        constexpr double kTouch = 1e-6;
        auto add = [&](gp_Pnt const& p) {
            for (SPAposition const& q : found)
                if (p.Distance(to_gp(q)) < kTouch) return;
            found.push_back(to_spa(p));
        };
        for (TopExp_Explorer ex(body_shape(body), TopAbs_FACE); ex.More(); ex.Next()) {
            BRepExtrema_DistShapeShape dist(e, ex.Current());
            // The solutions all lie at the one least distance, so this single test covers them.
            if (!dist.IsDone() || dist.Value() > kTouch) continue;
            for (int i = 1; i <= dist.NbSolution(); ++i)
                add(dist.PointOnShape1(i));
        }
    });
    if (r.ok()) points = std::move(found);
    return r;
}
