// Stitching and closing on Open CASCADE's sewing and solid making.
#include "foundation/kernel/api_stitch.h"

#include <algorithm>

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// A floor rather than a fixed value: api_stitch sews with the larger of this and SPAresabs, so an
// SPAresabs of 1e-6 still sews at 1e-5.
constexpr double kStitchTolerance = 1e-5;

// The map holds a shape once however many parents use it and whichever way it is oriented, so a
// box gives 12 edges. A plain explorer would meet each of them twice, once per face.
int count_of(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(s, kind, map);
    return map.Extent();
}

} // namespace

// The sewn shape is built and checked first, and the bodies are changed only from install on. The
// edge count is the proof of contact: two separate square sheets have 4 + 4 = 8 edges, and joined
// along one side they have 7, which passes; still 8 means failure.
outcome api_stitch(BODY* blank, BODY* tool, int split) {
    (void)split;
    return run_api("api_stitch", [&] {
        require_body(blank);
        require_body(tool);
        // One body cannot be both the target that is kept and the source that is used up and
        // deleted.
        if (blank == tool) fail(BAD_ARGUMENT, "the tool is the blank", tool);
        BodyRep* blank_rep = rep_of(blank);
        BodyRep* tool_rep = rep_of(tool);
        const TopoDS_Shape& a = blank_rep->state.shape;
        const TopoDS_Shape& b = tool_rep->state.shape;
        BRepBuilderAPI_Sewing sewing(std::max(double(SPAresabs), kStitchTolerance));
        sewing.Add(a);
        sewing.Add(b);
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull()) fail(ALGORITHM_FAILED, "sewing");
        // They met when edges of both became one: fewer edges than the two had.
        if (count_of(sewn, TopAbs_EDGE) >= count_of(a, TopAbs_EDGE) + count_of(b, TopAbs_EDGE))
            fail(API_FAILED, "the bodies share no edge");
        // a and b refer to the shapes held by the two bodies, not to copies, so they are recorded
        // before install changes those bodies.
        ShapeHistory history;
        history.add_input(a);
        history.add_input(b);
        history.step(sewing.GetContext()->History());
        install(*blank_rep, sewn, history,
                {Source{blank_rep, Role::target}, Source{tool_rep, Role::consumed}});
        // Comes last because install still takes the tool's rep as a source.
        journal_delete(tool_rep);
    });
}

// Climbs from the face's slot to its shell and lump, makes a solid from that shell, and rebuilds
// the body's compound with the solid in the shell's place.
outcome api_enclose_void(FACE* face, int unused1, int unused2) {
    (void)unused1;
    (void)unused2;
    return run_api("api_enclose_void", [&] {
        require_entity(face);
        if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
        BodyRep* rep = EntityAccess::rep(face);
        const Slot* slot = slot_of(face);
        if (!rep || !slot) fail(DELETED_ENTITY, "the face is stale", face);
        const Topology& topo = *rep->state.topo;
        const Slot& shell_slot = topo.slots[slot->parent];
        const Slot& lump_slot = topo.slots[shell_slot.parent];
        if (lump_slot.shape.ShapeType() == TopAbs_SOLID) fail(API_FAILED, "already a solid", face);
        const TopoDS_Shape shell = placed_shape(*rep, shell_slot);
        // For a shell this looks for free edges in the geometry's topology rather than trusting a
        // stored flag.
        if (!BRep_Tool::IsClosed(shell)) fail(API_FAILED, "the shell is open", face);
        BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(shell));
        if (!maker.IsDone()) fail(ALGORITHM_FAILED, "solid");
        // The maker takes the shell as it is oriented; the fixer turns one that would bound the
        // infinite space outside.
        ShapeFix_Solid fix(maker.Solid());
        fix.Perform();
        const TopoDS_Shape solid = fix.Solid();
        if (solid.IsNull()) fail(ALGORITHM_FAILED, "solid");
        // The rest of the body as it was, the shell replaced by its solid.
        BRep_Builder b;
        TopoDS_Compound result;
        b.MakeCompound(result);
        // Matching on the TShape ignores placement and orientation, in which the placed shell may
        // differ from the body's own child.
        const TopoDS_Shape key = key_shape(shell);
        for (TopoDS_Iterator it(rep->state.shape); it.More(); it.Next()) {
            if (key_shape(it.Value()).TShape() == key.TShape())
                b.Add(result, solid);
            else
                b.Add(result, it.Value());
        }
        ShapeHistory history;
        history.add_input(rep->state.shape);
        install(*rep, result, history, {Source{rep, Role::target}});
    });
}
