/*
 * Turns a body inside out in place, or makes a spline copy of it. Both take the shape from the
 * body's rep and hand a ShapeHistory on with the new one, which ties old topology to new. Reversal
 * installs its result in the same rep, while conversion creates a second body.
 */
#include "foundation/kernel/api_body_forms.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRep_Builder.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include "foundation/kernel/attrib.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

} // namespace

outcome api_reverse_body(BODY* body) {
    return run_api("api_reverse_body", [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        const TopoDS_Shape shape = rep->state.shape;
        BRep_Builder b;
        TopoDS_Compound reversed;
        b.MakeCompound(reversed);
        // With both flags off, parts come without the compound's own location, which goes back
        // once on the new compound; parts already carrying it would be moved twice.
        for (TopoDS_Iterator it(shape, Standard_False, Standard_False); it.More(); it.Next()) {
            const TopoDS_Shape& part = it.Value();
            const bool faces = part.ShapeType() == TopAbs_SOLID || part.ShapeType() == TopAbs_SHELL;
            b.Add(reversed, faces ? part.Reversed() : part);
        }
        reversed.Location(shape.Location());
        // The shared topology is untouched, so every entity is its own image.
        ShapeHistory history;
        history.add_input(shape);
        install(*rep, reversed, history, {Source{rep, Role::target}});
    });
}

outcome api_convert_to_spline(BODY* body, BODY*& result) {
    BODY* made = nullptr;
    const outcome r = run_api("api_convert_to_spline", [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        const TopoDS_Shape& shape = rep->state.shape;
        // Converted without its placement, which is put back on the result, so the splines stay in
        // the body's own frame.
        const TopoDS_Shape bare = shape.Located(TopLoc_Location());
        BRepBuilderAPI_NurbsConvert convert(bare, Standard_True);
        require_done(convert, "convert to splines");
        ShapeHistory history;
        history.add_input(bare);
        history.step_all_types(convert);
        made = create_body(convert.Shape().Located(shape.Location()), &history,
                           {Source{rep, Role::kept}});
        BodyRep* out = rep_of(made);
        out->state.transf = rep->state.transf;
        out->state.has_transf = rep->state.has_transf;
        // Walks a copy of the list, so the loop holds even if copy_owner changes the original.
        for (ATTRIB* a : std::vector<ATTRIB*>(body->attributes()))
            a->copy_owner(made);
    });
    // On failure the caller's pointer keeps its old value.
    if (r.ok()) result = made;
    return r;
}
