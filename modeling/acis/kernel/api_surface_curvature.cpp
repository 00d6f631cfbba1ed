// Principal curvatures on Open CASCADE's surface projection and local properties.
#include "modeling/acis/kernel/api_surface_curvature.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS.hxx>
#include <gp_Dir.hxx>

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/topology.h"

namespace {

using namespace kernel;

Handle(Geom_Surface) surface_of(const FACE* face) {
    require_entity(const_cast<FACE*>(face));
    if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", const_cast<FACE*>(face));
    // shape_of gives a null shape when the entity no longer has a slot in its body's table, which
    // is reported here as a stale face.
    const TopoDS_Shape s = shape_of(face);
    if (s.IsNull()) fail(DELETED_ENTITY, "the face is stale", const_cast<FACE*>(face));
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(s));
    if (surface.IsNull()) fail(ALGORITHM_FAILED, "the face has no surface");
    return surface;
}

void curvatures(const Handle(Geom_Surface) & surface, double u, double v, double& k1, double& k2,
                gp_Dir* d1, gp_Dir* d2) {
    // Curvature needs second derivatives, hence the order 2. The last argument is the length below
    // which a derivative counts as null.
    GeomLProp_SLProps props(surface, u, v, 2, 1e-9);
    if (!props.IsCurvatureDefined()) fail(ALGORITHM_FAILED, "no curvature here");
    // The signs follow the normal of the underlying surface. The orientation of the face plays no
    // part.
    k1 = props.MaxCurvature();
    k2 = props.MinCurvature();
    if (d1 && d2) {
        // At an umbilic point, such as those of a plane or a sphere, both curvatures are equal and
        // each tangent direction is principal. The u direction is chosen, and the second one is
        // the normal crossed with it, so the pair is still perpendicular.
        if (props.IsUmbilic()) {
            gp_Vec du = props.D1U();
            const gp_Dir n = props.Normal();
            *d1 = du.Magnitude() > 1e-12 ? gp_Dir(du) : n.Crossed(gp_Dir(1, 0, 0));
            *d2 = n.Crossed(*d1);
        } else {
            props.CurvatureDirections(*d1, *d2);
        }
    }
}

} // namespace

// The point is projected onto the whole underlying surface, not the trimmed face, so the foot may
// lie outside the face's boundary.
outcome api_surface_curvature_near(const FACE* face, const SPAposition& near, SPAposition& foot,
                                   double& k1, double& k2, SPAunit_vector& dir1,
                                   SPAunit_vector& dir2) {
    SPAposition f;
    double a = 0, b = 0;
    gp_Dir d1(1, 0, 0), d2(0, 1, 0);
    const outcome r = run_api("api_surface_curvature_near", [&] {
        const Handle(Geom_Surface) surface = surface_of(face);
        GeomAPI_ProjectPointOnSurf projection(to_gp(near), surface);
        if (projection.NbPoints() < 1) fail(ALGORITHM_FAILED, "no foot on the surface");
        double u = 0, v = 0;
        // There can be several feet, for example the near and far sides of a sphere. Parameters
        // and point are both taken from the nearest one so that they belong together.
        projection.LowerDistanceParameters(u, v);
        f = to_spa(projection.NearestPoint());
        curvatures(surface, u, v, a, b, &d1, &d2);
    });
    // The outputs are written together and only on success, so a failure leaves them as they were.
    if (r.ok()) {
        foot = f;
        k1 = a;
        k2 = b;
        dir1 = SPAunit_vector(d1.X(), d1.Y(), d1.Z());
        dir2 = SPAunit_vector(d2.X(), d2.Y(), d2.Z());
    }
    return r;
}

outcome api_surface_curvature_at(const FACE* face, const SPApar_pos& uv, double& k1, double& k2) {
    double a = 0, b = 0;
    const outcome r = run_api("api_surface_curvature_at", [&] {
        // The parameters are those of the surface itself. Null direction pointers make curvatures
        // skip the principal directions.
        curvatures(surface_of(face), uv.u, uv.v, a, b, nullptr, nullptr);
    });
    if (r.ok()) {
        k1 = a;
        k2 = b;
    }
    return r;
}
