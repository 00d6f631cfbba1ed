/*
 * Sweeps a face along a vector into a solid, straight or with a draft angle. Both entry points
 * look up the face's owner with body_of, build the solid with sweep and give it the location of
 * the owner's shape. One then installs the solid in the face's own body, the other leaves that
 * body alone and makes a new one. A free face has no body to replace, so only the second accepts
 * it. With a draft, sweep first turns the face to the path and then builds a tapered prism, which
 * works only for a planar face swept along its normal.
 */
#include "modeling/acis/kernel/api_sweep_face.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <LocOpe_DPrism.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_history.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/options.h"

namespace {

using namespace kernel;

// The face's body (null for a free face) and the face as the body's root sees it (a free face
// lies in model space).
BodyRep* body_of(FACE* face, TopoDS_Face& shape) {
    require_entity(face);
    if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
    ENTITY* owner = nullptr;
    if (!api_get_owner(face, owner).ok() || !owner)
        fail(NOT_TOP_LEVEL, "the face has no owner", face);
    shape = TopoDS::Face(shape_of(face));
    // Null is not an error here: api_sw_face_vec refuses a free face, while api_rsw_face_vec goes
    // on with it.
    return is_BODY(owner) ? rep_of(static_cast<BODY*>(owner)) : nullptr;
}

// The face rebuilt on its outer boundary, forward, with its plane's normal along the path: the
// drafted prism reads its side from the plane alone.
TopoDS_Face facing_path(const TopoDS_Face& face, const gp_Vec& path) {
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    // Reversing the wire can turn the normal of the plane built on it, so both directions are
    // tried. A path lying in the plane gives a product of zero and matches neither.
    for (const TopoDS_Wire& w : {outer, TopoDS::Wire(outer.Reversed())}) {
        BRepBuilderAPI_MakeFace mk(w, Standard_True);
        if (!mk.IsDone()) continue;
        const TopoDS_Face f = mk.Face();
        if (f.Orientation() != TopAbs_FORWARD) continue;
        if (gp_Vec(BRepAdaptor_Surface(f).Plane().Axis().Direction()).Dot(path) > 0) return f;
    }
    fail(ALGORITHM_FAILED, "the face cannot be turned to the path");
}

TopoDS_Shape sweep(const TopoDS_Face& face, const SPAvector& path, double draft) {
    const double len = path.len();
    if (!std::isfinite(len) || !std::isfinite(draft)) fail(BAD_ARGUMENT, "not a number");
    if (len <= SPAresabs) fail(BAD_ARGUMENT, "the sweep path has no length");
    // This limit keeps cos(draft), which divides the height below, above zero.
    if (std::fabs(draft) >= 1.5707963267948966) fail(BAD_ARGUMENT, "the draft angle is too steep");
    if (draft == 0.0) {
        // The plain prism takes any kind of surface and any direction, so the limits below do not
        // apply to it. The last argument copies the face, so the solid does not share its
        // topology.
        BRepPrimAPI_MakePrism prism(face, to_gp(path), Standard_True);
        prism.Build();
        require_done(prism, "sweep");
        return prism.Shape();
    }
    if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane)
        fail(NOT_SUPPORTED, "Open CASCADE drafts only planar faces");
    const gp_Vec v = to_gp(path);
    const TopoDS_Face facing = facing_path(face, v);
    const gp_Dir normal = BRepAdaptor_Surface(facing).Plane().Axis().Direction();
    // The cross product has the length len times the sine of the angle between path and normal, so
    // scaling the limit by len makes it a test of the angle alone.
    if (v.Crossed(gp_Vec(normal)).Magnitude() > 1e-9 * len)
        fail(NOT_SUPPORTED, "Open CASCADE drafts a face only along its normal");
    // The height is measured along the vector; Open CASCADE measures it along the slanted sides.
    const double height = v.Dot(gp_Vec(normal));
    // Which way Open CASCADE's drafted prism rises from the face is read off its result.
    GProp_GProps base;
    BRepGProp::SurfaceProperties(facing, base);
    // The solid is on the right side when its centre of mass lies ahead of the face's centre along
    // the path. If the first sign gives the opposite, the second one is tried.
    for (double side : {1.0, -1.0}) {
        LocOpe_DPrism prism(facing, side * height / std::cos(draft), draft);
        if (!prism.IsDone()) fail(ALGORITHM_FAILED, "drafted sweep");
        GProp_GProps g;
        BRepGProp::VolumeProperties(prism.Shape(), g);
        if (gp_Vec(base.CentreOfMass(), g.CentreOfMass()).Dot(v) > 0) return prism.Shape();
    }
    fail(ALGORITHM_FAILED, "drafted sweep");
}

} // namespace

outcome api_sw_face_vec(FACE* face, int, const SPAvector& path, double draft, int) {
    return run_api("api_sw_face_vec", [&] {
        TopoDS_Face shape;
        BodyRep* rep = body_of(face, shape);
        if (!rep) fail(NOT_TOP_LEVEL, "a free face has no body to become the solid", face);
        poll_interrupt("api_sw_face_vec");
        const TopoDS_Shape solid = sweep(shape, path, draft);
        // Interrupts are polled once more here, before install, the step that changes the body.
        poll_interrupt("api_sw_face_vec");
        // The history is given the old shape without its location, to match the new solid, which
        // also gets its location only when it is installed.
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        ShapeHistory history;
        history.add_input(bare);
        install(*rep, solid.Located(rep->state.shape.Location()), history,
                {Source{rep, Role::target}});
    });
}

outcome api_rsw_face_vec(FACE* face, const SPAvector& path, double draft, BODY*& result) {
    BODY* made = nullptr;
    const outcome r = run_api("api_rsw_face_vec", [&] {
        TopoDS_Face shape;
        BodyRep* rep = body_of(face, shape);
        poll_interrupt("api_rsw_face_vec");
        const TopoDS_Shape solid = sweep(shape, path, draft);
        if (!rep) {
            made = create_body(solid);
            return;
        }
        // The new body takes both the location and the transform of the face's body, so it lies
        // where the face is seen. A free face is already in model space and needs neither.
        made = create_body(solid.Located(rep->state.shape.Location()));
        rep_of(made)->state.transf = rep->state.transf;
        rep_of(made)->state.has_transf = rep->state.has_transf;
    });
    if (r.ok()) result = made;
    return r;
}
