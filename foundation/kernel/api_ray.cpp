// Rays and point relations on Open CASCADE's curve-face intersector, distance tools and solid
// classifier.

#include "foundation/kernel/api_ray.h"

#include <algorithm>
#include <cmath>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// gp_Dir raises an exception on a zero vector, so a null direction is turned away first. It also
// brings d to unit length, which makes parameters on the line distances from start.
gp_Lin line_of(const SPAposition& start, const SPAunit_vector& dir) {
    const gp_Vec d(dir.x(), dir.y(), dir.z());
    if (d.Magnitude() < 1e-12) fail(BAD_ARGUMENT, "the ray has no direction");
    return gp_Lin(to_gp(start), gp_Dir(d));
}

// The ray parameter range that spans the body's box, whatever side the start lies on.
void span_of(const TopoDS_Shape& shape, const gp_Lin& line, double& lo, double& hi) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    // An empty shape leaves lo equal to hi, which api_ray_edges takes as nothing to meet.
    lo = hi = 0.0;
    if (box.IsVoid()) return;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const gp_Pnt c((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
    // Box points lie within half the diagonal of the centre c, so their projections on the line
    // lie within that of mid. The extra 1.0 keeps the range longer than zero for a box shrunk to a
    // point. For a box from (0,0,0) to (2,2,2) half is about 2.73; a ray from (-10,1,1) along x
    // has mid 11, so the range is about 8.27 to 13.73 and covers the crossing from 10 to 12.
    const double half = gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)) / 2 + 1.0;
    const double mid = gp_Vec(line.Location(), c).Dot(gp_Vec(line.Direction()));
    lo = mid - half;
    hi = mid + half;
}

// The sort is stable, so hits at the same t keep the order in which their entities were listed.
void by_ray_parameter(std::vector<ray_hit>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const ray_hit& a, const ray_hit& b) { return a.t < b.t; });
}

} // namespace

// Hits are gathered in a local vector and handed over only on success, so a failure leaves the
// caller's old contents. A ray through an edge shared by two faces can give a hit for each face at
// the same t.
outcome api_ray_test_body(const SPAposition& start, const SPAunit_vector& dir, double tol,
                          int max_hits, BODY* body, std::vector<ray_hit>& hits) {
    std::vector<ray_hit> found;
    const outcome r = run_api("api_ray_test_body", [&] {
        require_body(body);
        const gp_Lin line = line_of(start, dir);
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        for (int i = 0; i < faces.count(); ++i) {
            const TopoDS_Shape s = shape_of(faces[i]);
            if (s.IsNull()) continue;
            IntCurvesFace_Intersector meet(TopoDS::Face(s), tol > 0 ? tol : 1e-6);
            // Starting at 0.0 leaves out places behind start, unlike api_ray_edges, which searches
            // the line both ways.
            meet.Perform(line, 0.0, Precision::Infinite());
            if (!meet.IsDone()) continue;
            for (int k = 1; k <= meet.NbPnt(); ++k) {
                ray_hit h;
                h.entity = faces[i];
                h.t = meet.WParameter(k);
                h.point = to_spa(meet.Pnt(k));
                h.uv = SPApar_pos(meet.UParameter(k), meet.VParameter(k));
                found.push_back(h);
            }
        }
        by_ray_parameter(found);
        // Cutting has to follow sorting, since hits arrive face by face: t values 9, 2, 5 with
        // max_hits 2 give 2 and 5.
        if (max_hits > 0 && static_cast<int>(found.size()) > max_hits) found.resize(max_hits);
    });
    if (r.ok()) hits = std::move(found);
    return r;
}

outcome api_ray_edges(const SPAposition& start, const SPAunit_vector& dir, double tol, BODY* body,
                      std::vector<ray_hit>& hits) {
    std::vector<ray_hit> found;
    const outcome r = run_api("api_ray_edges", [&] {
        require_body(body);
        const gp_Lin line = line_of(start, dir);
        double lo = 0, hi = 0;
        span_of(body_shape(body), line, lo, hi);
        if (hi <= lo) return;
        // A segment of the line long enough to cross the whole body stands for the line.
        const TopoDS_Edge ray = BRepBuilderAPI_MakeEdge(line, lo, hi).Edge();
        ENTITY_LIST edges;
        api_get_edges(body, edges);
        for (int i = 0; i < edges.count(); ++i) {
            const TopoDS_Shape s = shape_of(edges[i]);
            if (s.IsNull()) continue;
            // The edge is shape 1 and the ray shape 2; the point and t below depend on that order.
            // Only the first solution is used, so an edge gives at most one hit.
            BRepExtrema_DistShapeShape dist(s, ray);
            if (!dist.IsDone() || dist.NbSolution() < 1 || dist.Value() > tol) continue;
            ray_hit h;
            h.entity = edges[i];
            h.point = to_spa(dist.PointOnShape1(1));
            // Negative when the edge is passed behind start.
            h.t = gp_Vec(line.Location(), dist.PointOnShape2(1)).Dot(gp_Vec(line.Direction()));
            found.push_back(h);
        }
        by_ray_parameter(found);
    });
    if (r.ok()) hits = std::move(found);
    return r;
}

outcome api_face_uv_box(const FACE* face, SPApar_pos& low, SPApar_pos& high) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    const outcome r = run_api("api_face_uv_box", [&] {
        require_entity(const_cast<FACE*>(face));
        const TopoDS_Shape s = shape_of(face);
        if (s.IsNull() || s.ShapeType() != TopAbs_FACE) fail(WRONG_ENTITY_TYPE, "not a face");
        // These bound the trimmed face, not its underlying surface, which may be infinite, as a
        // plane is.
        BRepTools::UVBounds(TopoDS::Face(s), u0, u1, v0, v1);
    });
    if (r.ok()) {
        low = SPApar_pos(u0, v0);
        high = SPApar_pos(u1, v1);
    }
    return r;
}

outcome api_ptent_rel(const SPAposition& p, ENTITY* entity, ptent_rel_type& rel) {
    ptent_rel_type out = ptent_outside;
    const outcome r = run_api("api_ptent_rel", [&] {
        require_entity(entity);
        const TopoDS_Shape s =
            is_BODY(entity) ? body_shape(static_cast<BODY*>(entity)) : shape_of(entity);
        if (s.IsNull()) fail(WRONG_ENTITY_TYPE, "the entity has no geometry", entity);
        const gp_Pnt at = to_gp(p);
        BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(at).Vertex(), s);
        if (dist.IsDone() && dist.NbSolution() > 0 && dist.Value() <= SPAresabs) {
            out = ptent_boundary;
            return;
        }
        // Only solids have an inside, so a face, an edge or a sheet body gives this loop nothing
        // to visit.
        for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next()) {
            BRepClass3d_SolidClassifier inside(x.Current(), at, SPAresabs);
            if (inside.State() == TopAbs_IN) {
                out = ptent_inside;
                return;
            }
        }
    });
    if (r.ok()) rel = out;
    return r;
}
