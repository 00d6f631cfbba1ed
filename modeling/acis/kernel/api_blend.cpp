// Round edge blends on Open CASCADE's fillet builder.

#include "modeling/acis/kernel/api_blend.h"

#include <cmath>

#include <BRepFilletAPI_MakeFillet.hxx>
#include <TopoDS.hxx>

#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_history.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/options.h"
#include "modeling/acis/kernel/topology.h"

using namespace kernel;

outcome api_blend_edges(int count, EDGE* edges[], double radius) {
    return run_api("api_blend_edges", [&] {
        if (count < 1 || !edges) fail(NULL_ARGUMENT, "no edges to blend");
        if (!std::isfinite(radius) || radius <= SPAresabs)
            fail(BAD_ARGUMENT, "the blend radius is not above 0");
        BodyRep* rep = nullptr;
        for (int i = 0; i < count; ++i) {
            require_entity(edges[i]);
            if (!is_EDGE(edges[i])) fail(WRONG_ENTITY_TYPE, "not an edge", edges[i]);
            BodyRep* r = EntityAccess::rep(edges[i]);
            if (!r || (rep && r != rep)) fail(BAD_ARGUMENT, "the edges are not of one body");
            rep = r;
        }
        const TopLoc_Location at = rep->state.shape.Location();
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        BRepFilletAPI_MakeFillet fillet(bare);
        for (int i = 0; i < count; ++i) {
            const Slot* s = slot_of(edges[i]);
            if (!s) fail(DELETED_ENTITY, "a stale edge", edges[i]);
            fillet.Add(radius, TopoDS::Edge(s->shape));
        }
        poll_interrupt("api_blend_edges");
        fillet.Build();
        require_done(fillet, "blend");
        ShapeHistory history;
        history.add_input(bare);
        history.step_all_types(fillet);
        install(*rep, fillet.Shape().Located(at), history, {Source{rep, Role::target}});
    });
}
