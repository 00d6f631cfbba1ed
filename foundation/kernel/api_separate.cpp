// Separating a body into its lumps, carrying attributes by the shared topology.

#include "foundation/kernel/api_separate.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <TopoDS_Iterator.hxx>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"

using namespace kernel;

outcome api_separate_body(BODY* body, std::vector<BODY*>& lumps) {
    std::vector<BODY*> made;
    const outcome r = run_api("api_separate_body", [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        const TopoDS_Shape& root = rep->state.shape;
        // The root is a compound of solids, shells and wires (normalise_body_shape). Each lump
        // is copied: bodies never share topology.
        for (TopoDS_Iterator it(root); it.More(); it.Next()) {
            const TopAbs_ShapeEnum kind = it.Value().ShapeType();
            if (kind != TopAbs_SOLID && kind != TopAbs_SHELL) continue;
            const TopoDS_Shape lump = it.Value().Moved(root.Location());
            BRepBuilderAPI_Copy copier(lump, Standard_True, Standard_False);
            require_done(copier, "copy");
            ShapeHistory history;
            history.add_input(lump);
            history.step_all_types(copier);
            made.push_back(create_body(copier.Shape(), &history, {Source{rep, Role::kept}}));
        }
    });
    if (r.ok()) lumps = std::move(made);
    return r;
}
