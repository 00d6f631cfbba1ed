// Polygon sheets from Open CASCADE's polygon and face makers; cleaning by unifying same-domain
// faces; RAW facets from the bodies' triangulations.

#include "foundation/kernel/api_facet_bodies.h"

#include <cerrno>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_facet.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// The shape to facet: a body's, or a face's.
TopoDS_Shape facet_shape(ENTITY* entity, const BODY*& body) {
    body = nullptr;
    if (is_BODY(entity)) {
        body = static_cast<BODY*>(entity);
        return body_shape(static_cast<BODY*>(entity));
    }
    if (kind_of(entity) == K_FACE) {
        const BodyRep* rep = EntityAccess::rep(entity);
        // A single face still reports its owning body, because mesh() builds the meshing
        // parameters from it; a face without a rep leaves it null.
        body = rep ? rep->body : nullptr;
        return shape_of(entity);
    }
    // This raises rather than returns, so no return statement follows.
    fail(WRONG_ENTITY_TYPE, "only bodies and faces are faceted", entity);
}

// Leaves the triangles stored in the faces of `shape`, where each_triangle reads them; callers
// therefore run this first and pass the same shape on.
void mesh(ENTITY* entity, TopoDS_Shape& shape) {
    const BODY* body = nullptr;
    shape = facet_shape(entity, body);
    Progress progress("faceting");
    BRepMesh_IncrementalMesh m(shape, mesh_parameters(body, shape), progress.start());
    // Comes before the IsDone test, so whatever it raises takes precedence over ALGORITHM_FAILED.
    progress.check();
    if (!m.IsDone()) fail(ALGORITHM_FAILED, "the entity was not faceted", entity);
}

// Each triangle of the shape, outward, in model space.
template <class Fn> void each_triangle(const TopoDS_Shape& shape, Fn&& fn) {
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(f, loc);
        // A face left without triangles is passed over silently: it adds nothing to a count or a
        // file and raises no error.
        if (tri.IsNull()) continue;
        const bool reversed = f.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= tri->NbTriangles(); ++t) {
            int a = 0, b = 0, c = 0;
            tri->Triangle(t).Get(a, b, c);
            // Stored triangles follow the surface's own normal, which points inwards on a reversed
            // face. Swapping two corners turns 1 2 3 into 1 3 2, counter-clockwise from outside.
            if (reversed) std::swap(b, c);
            fn(tri->Node(a).Transformed(loc), tri->Node(b).Transformed(loc),
               tri->Node(c).Transformed(loc));
        }
    }
}

} // namespace

outcome api_make_polygon_sheet(const SPAposition corners[], int n, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_polygon_sheet", [&] {
        // Must come first: corners[1] and corners[2] are read just below.
        if (!corners || n < 3) fail(BAD_ARGUMENT, "a polygon needs three corners");
        const gp_Vec a = gp_Vec(to_gp(corners[0]), to_gp(corners[1]));
        const gp_Vec b = gp_Vec(to_gp(corners[0]), to_gp(corners[2]));
        // Normalizing a zero vector raises, so both lengths are tested beforehand. Second and
        // third corners that coincide pass here and fail the line test below, their cross product
        // being zero.
        if (a.Magnitude() <= SPAresabs || b.Magnitude() <= SPAresabs)
            fail(BAD_ARGUMENT, "corners coincide");
        // With unit vectors the length is the sine of the angle at the first corner, so the limit
        // below doesn't depend on the polygon's size. Corners (0,0,0), (2,0,0), (0,3,0) give
        // (0,0,1).
        const gp_Vec normal = a.Normalized().Crossed(b.Normalized());
        if (normal.Magnitude() <= 1e-12) fail(BAD_ARGUMENT, "the corners lie on one line");
        const gp_Pln plane(to_gp(corners[0]), gp_Dir(normal));
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < n; ++i) {
            if (plane.Distance(to_gp(corners[i])) > SPAresabs)
                fail(BAD_ARGUMENT, "a corner lies off the polygon's plane");
            polygon.Add(to_gp(corners[i]));
        }
        // Adds the edge from the last corner back to the first, so callers need not repeat the
        // first corner.
        polygon.Close();
        require_done(polygon, "polygon");
        BRepBuilderAPI_MakeFace face(plane, polygon.Wire(), Standard_True);
        require_done(face, "polygon face");
        made = create_body(TopoDS_Shape(face.Face()));
    });
    // The caller's pointer changes only on success.
    if (r.ok()) body = made;
    return r;
}

outcome api_clean_body(BODY* body) {
    return run_api("api_clean_body", [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        // The flags unify edges and faces but do not join B-splines.
        ShapeUpgrade_UnifySameDomain unify(rep->state.shape, Standard_True, Standard_True,
                                           Standard_False);
        unify.Build();
        const TopoDS_Shape result = unify.Shape();
        if (result.IsNull()) fail(ALGORITHM_FAILED, "cleaning");
        ShapeHistory history;
        // The old shape is registered before the unifier's step, which is followed from it.
        history.add_input(rep->state.shape);
        history.step(unify.History());
        install(*rep, result, history, {Source{rep, Role::target}});
    });
}

outcome api_facet_count(ENTITY* entity, long& facets) {
    long count = 0;
    const outcome r = run_api("api_facet_count", [&] {
        require_entity(entity);
        TopoDS_Shape shape;
        mesh(entity, shape);
        each_triangle(shape, [&](const gp_Pnt&, const gp_Pnt&, const gp_Pnt&) { ++count; });
    });
    if (r.ok()) facets = count;
    return r;
}

// Bodies are meshed and written one after another, so when a later one fails, the lines of the
// earlier ones have already been written. The file stays open for the caller.
outcome api_write_raw_facets(const ENTITY_LIST& bodies, std::FILE* file) {
    return run_api("api_write_raw_facets", [&] {
        if (!file) fail(NULL_ARGUMENT, "no file");
        for (int i = 0; i < bodies.count(); ++i) {
            require_entity(bodies[i]);
            TopoDS_Shape shape;
            mesh(bodies[i], shape);
            // The walk can't be stopped early: after a failed write the remaining triangles are
            // visited but not written, and the error is raised once the walk ends.
            bool ok = true;
            each_triangle(shape, [&](const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
                if (ok &&
                    std::fprintf(file, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", a.X(),
                                 a.Y(), a.Z(), b.X(), b.Y(), b.Z(), c.X(), c.Y(), c.Z()) < 0)
                    ok = false;
            });
            if (!ok) fail(API_FAILED, "the facets could not be written");
        }
    });
}
