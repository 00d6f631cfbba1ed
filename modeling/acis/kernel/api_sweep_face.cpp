#include "modeling/acis/kernel/api_sweep_face.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <LocOpe_DPrism.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_history.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/options.h"

namespace {

using namespace kernel;

// The face's body and the face as the body's root sees it.
BodyRep* body_of(FACE* face, TopoDS_Face& shape) {
    require_entity(face);
    if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
    ENTITY* owner = nullptr;
    if (!api_get_owner(face, owner).ok() || !owner || !is_BODY(owner))
        fail(NOT_TOP_LEVEL, "the face belongs to no body", face);
    shape = TopoDS::Face(shape_of(face));
    return rep_of(static_cast<BODY*>(owner));
}

TopoDS_Shape sweep(const TopoDS_Face& face, const SPAvector& path, double draft) {
    const double len = path.len();
    if (!std::isfinite(len) || !std::isfinite(draft)) fail(BAD_ARGUMENT, "not a number");
    if (len <= SPAresabs) fail(BAD_ARGUMENT, "the sweep path has no length");
    if (std::fabs(draft) >= 1.5707963267948966) fail(BAD_ARGUMENT, "the draft angle is too steep");
    if (draft == 0.0) {
        BRepPrimAPI_MakePrism prism(face, to_gp(path), Standard_True);
        prism.Build();
        require_done(prism, "sweep");
        return prism.Shape();
    }
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Plane)
        fail(NOT_SUPPORTED, "Open CASCADE drafts only planar faces");
    gp_Dir normal = surface.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    const gp_Vec v = to_gp(path);
    if (v.Crossed(gp_Vec(normal)).Magnitude() > 1e-9 * len)
        fail(NOT_SUPPORTED, "Open CASCADE drafts a face only along its normal");
    // The height is measured along the vector; Open CASCADE measures it along the slanted sides.
    const double height = v.Dot(gp_Vec(normal));
    LocOpe_DPrism prism(face, height / std::cos(draft), draft);
    if (!prism.IsDone()) fail(ALGORITHM_FAILED, "drafted sweep");
    return prism.Shape();
}

} // namespace

outcome api_sw_face_vec(FACE* face, int, const SPAvector& path, double draft, int) {
    return run_api("api_sw_face_vec", [&] {
        TopoDS_Face shape;
        BodyRep* rep = body_of(face, shape);
        poll_interrupt("api_sw_face_vec");
        const TopoDS_Shape solid = sweep(shape, path, draft);
        poll_interrupt("api_sw_face_vec");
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
        made = create_body(solid.Located(rep->state.shape.Location()));
        rep_of(made)->state.transf = rep->state.transf;
        rep_of(made)->state.has_transf = rep->state.has_transf;
    });
    if (r.ok()) result = made;
    return r;
}
