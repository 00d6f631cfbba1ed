/*
 * Measures how entities lie to each other with Open CASCADE's shape distance tool. One call gives
 * the least distance and a closest pair of points; another samples an edge, measures each sample
 * against the target and sums the result up in an edge_entity_rel. The sampled flags settle
 * coincident and overlapping, and a distance from the whole edge settles the rest. The edent_
 * functions turn such a record into small integer codes.
 */
#include "foundation/kernel/api_relations.h"

#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

using namespace kernel;

namespace {

TopoDS_Shape require_shape(ENTITY* e) {
    require_entity(e);
    TopoDS_Shape s = shape_of(e);
    if (s.IsNull()) fail(WRONG_ENTITY_TYPE, "the entity has no geometry", e);
    return s;
}

// The least distance from a point to the shape; false when it cannot be measured.
bool point_distance(const gp_Pnt& p, const TopoDS_Shape& shape, double& d) {
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), shape);
    if (!dist.IsDone() || dist.NbSolution() < 1) return false;
    d = dist.Value();
    return true;
}

} // namespace

outcome api_entity_entity_distance(ENTITY* a, ENTITY* b, SPAposition& pos_a, SPAposition& pos_b,
                                   double& distance) {
    SPAposition pa, pb;
    double d = 0.0;
    const outcome r = run_api("api_entity_entity_distance", [&] {
        const TopoDS_Shape sa = require_shape(a), sb = require_shape(b);
        BRepExtrema_DistShapeShape dist(sa, sb);
        if (!dist.IsDone() || dist.NbSolution() < 1)
            fail(ALGORITHM_FAILED, "the distance could not be measured");
        // The points follow the constructor's order, so sa must stay first for pos_a to lie on a.
        const gp_Pnt p = dist.PointOnShape1(1), q = dist.PointOnShape2(1);
        pa = SPAposition(p.X(), p.Y(), p.Z());
        pb = SPAposition(q.X(), q.Y(), q.Z());
        d = dist.Value();
    });
    if (r.ok()) {
        pos_a = pa;
        pos_b = pb;
        distance = d;
    }
    return r;
}

outcome api_edent_rel(EDGE* edge, ENTITY* entity, edge_entity_rel*& rel) {
    edge_entity_rel found;
    const outcome r = run_api("api_edent_rel", [&] {
        require_edge(edge);
        const TopoDS_Shape target = require_shape(entity);
        const TopoDS_Edge e = model_edge(edge);
        double first = 0, last = 0;
        // The range from edge_curve serves only this call; the adaptor's range replaces it before
        // sampling.
        if (edge_curve(e, first, last).IsNull())
            fail(WRONG_ENTITY_TYPE, "the edge has no curve", edge);
        BRepAdaptor_Curve c(e);
        first = c.FirstParameter();
        last = c.LastParameter();
        const double tol = 10.0 * SPAresabs;
        // Samples along the edge decide which stretches lie on the entity; 65 of them see an
        // overlap of a sixty-fourth of the edge.
        constexpr int kSamples = 65;
        std::vector<char> on(kSamples, 0);
        for (int i = 0; i < kSamples; ++i) {
            double d = 0.0;
            // Dividing by kSamples - 1 puts the last sample at the end of the edge. For parameters
            // 0 to 8 the step is 0.125, so a stretch from sample 16 to 32 is reported as 2 to 4.
            const double t = first + (last - first) * i / (kSamples - 1);
            if (!point_distance(c.Value(t), target, d))
                fail(ALGORITHM_FAILED, "the distance could not be measured");
            on[i] = d <= tol;
        }
        int count = 0;
        for (char o : on)
            count += o;
        // The first stretch of two or more samples on the entity is an overlap.
        int s = -1, l = -1;
        for (int i = 0; i + 1 < kSamples; ++i)
            if (on[i] && on[i + 1]) {
                s = i;
                l = i + 1;
                while (l + 1 < kSamples && on[l + 1])
                    ++l;
                break;
            }
        found.status = 0;
        // The full count is tested before s, because a coincident edge also has a stretch, from
        // sample 0 to 64; its overlap range is then the whole edge.
        if (count == kSamples) {
            found.relation = edent_coincident;
        } else if (s >= 0) {
            found.relation = edent_overlapping;
        } else {
            // No two neighbouring samples lie on the entity, but a contact may fall between
            // samples, so the edge itself is measured.
            BRepExtrema_DistShapeShape dist(e, target);
            if (!dist.IsDone() || dist.NbSolution() < 1)
                fail(ALGORITHM_FAILED, "the distance could not be measured");
            found.relation = dist.Value() <= tol ? edent_touching : edent_apart;
        }
        if (s >= 0) {
            found.overlap_start = first + (last - first) * s / (kSamples - 1);
            found.overlap_end = first + (last - first) * l / (kSamples - 1);
        }
    });
    // Allocated only on success; after a failure rel still holds what the caller put there.
    if (r.ok()) rel = new edge_entity_rel(found);
    return r;
}

int edent_containment(const edge_entity_rel& rel) {
    if (rel.status != 0) return 3;
    return static_cast<int>(rel.relation);
}

// status is looked at first, since relation means nothing while it is nonzero. Undecided (3) stays
// distinct from apart (2).
int edent_contact(const edge_entity_rel& rel) {
    if (rel.status != 0) return 3;
    switch (rel.relation) {
    case edent_coincident:
    case edent_overlapping:
        return 0;
    case edent_touching:
        return 1;
    default:
        return 2;
    }
}
