// Areas and planar properties on Open CASCADE's global properties of surfaces.

#include "foundation/kernel/api_measure.h"

#include <cmath>
#include <utility>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <ShapeUpgrade_ShapeDivideContinuity.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_measure.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

constexpr double kDefaultAccuracy = 1e-7;

double accuracy_of(double asked) {
    return asked > 0.0 ? asked : kDefaultAccuracy;
}

// The shape whose faces the entity stands for; null for entities without faces.
TopoDS_Shape faces_shape(ENTITY* entity) {
    if (is_BODY(entity)) return body_shape(static_cast<BODY*>(entity));
    switch (kind_of(entity)) {
    case K_LUMP:
    case K_SHELL:
    case K_FACE:
        return shape_of(entity);
    default:
        return TopoDS_Shape();
    }
}

} // namespace

namespace kernel {

TopoDS_Shape measurable_shape(const TopoDS_Shape& shape) {
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    bool any = false;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        ShapeUpgrade_ShapeDivideContinuity divide(face);
        divide.SetBoundaryCriterion(GeomAbs_C2);
        divide.SetPCurveCriterion(GeomAbs_C2);
        // Open CASCADE's split of a surface of revolution loses most of it: those keep their
        // surface and are split along their boundaries only.
        const bool revolved = BRepAdaptor_Surface(face).GetType() == GeomAbs_SurfaceOfRevolution;
        divide.SetSurfaceCriterion(revolved ? GeomAbs_C0 : GeomAbs_C2);
        const bool split = divide.Perform() && !divide.Result().IsNull();
        builder.Add(faces, split ? divide.Result() : TopoDS_Shape(face));
        any = true;
    }
    return any ? TopoDS_Shape(faces) : shape;
}

} // namespace kernel

outcome api_ent_area(ENTITY* entity, double req_rel_accy, double& area,
                     double& est_rel_accy_achieved) {
    double a = 0.0, err = 0.0;
    const outcome r = run_api("api_ent_area", [&] {
        require_entity(entity);
        const TopoDS_Shape shape = faces_shape(entity);
        if (shape.IsNull()) fail(WRONG_ENTITY_TYPE, "the entity has no faces", entity);
        GProp_GProps g;
        // Adaptive integration: a fixed Gauss rule is far off on spline faces. Each face is
        // met once by the explorer of the call, so shared faces do not count twice.
        err = std::fabs(
            BRepGProp::SurfaceProperties(measurable_shape(shape), g, accuracy_of(req_rel_accy)));
        a = g.Mass();
    });
    if (r.ok()) {
        area = a;
        est_rel_accy_achieved = err;
    }
    return r;
}

outcome api_planar_face_pr(FACE* face, double req_rel_accy, planar_face_props& props) {
    planar_face_props out;
    const outcome r = run_api("api_planar_face_pr", [&] {
        require_entity(face);
        if (kind_of(face) != K_FACE) fail(WRONG_ENTITY_TYPE, "not a face", face);
        const TopoDS_Shape shape = shape_of(face);
        const BRepAdaptor_Surface surface(TopoDS::Face(shape));
        if (surface.GetType() != GeomAbs_Plane) fail(WRONG_ENTITY_TYPE, "not planar", face);
        GProp_GProps g;
        BRepGProp::SurfaceProperties(shape, g, accuracy_of(req_rel_accy));
        out.area = g.Mass();
        if (out.area <= 0.0) fail(ALGORITHM_FAILED, "the face has no area", face);
        out.centroid = to_spa(g.CentreOfMass());

        // The plane's normal is always a principal axis of a plate; the other two lie in the
        // plane and their moments are the plate's second moments of area.
        const gp_Vec n(surface.Plane().Axis().Direction());
        const GProp_PrincipalProps pp = g.PrincipalProperties();
        double m[3];
        pp.Moments(m[0], m[1], m[2]);
        const gp_Vec axes[3] = {pp.FirstAxisOfInertia(), pp.SecondAxisOfInertia(),
                                pp.ThirdAxisOfInertia()};
        int normal_axis = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::fabs(axes[i].Dot(n)) > std::fabs(axes[normal_axis].Dot(n))) normal_axis = i;
        }
        int k = 0;
        int in_plane[2];
        for (int i = 0; i < 3; ++i) {
            if (i != normal_axis) in_plane[k++] = i;
        }
        if (m[in_plane[1]] < m[in_plane[0]]) std::swap(in_plane[0], in_plane[1]);
        for (int j = 0; j < 2; ++j) {
            out.moments[j] = m[in_plane[j]];
            const gp_Vec a = axes[in_plane[j]].Normalized();
            out.axes[j] = SPAunit_vector(a.X(), a.Y(), a.Z());
        }
    });
    if (r.ok()) props = out;
    return r;
}
