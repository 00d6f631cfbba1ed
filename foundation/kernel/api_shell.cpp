// Shells, thickened sheets and offset bodies on Open CASCADE's offset algorithm (thick solids by
// join, thickening), with the faces followed through its history.

#include "foundation/kernel/api_shell.h"

#include <cmath>
#include <vector>

#include <BRepOffset_MakeOffset.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_local.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

TopoDS_Shape single(const TopoDS_Shape& s) {
    return single_shape(s);
}

bool has(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    return TopExp_Explorer(s, kind).More();
}

void finite(double v, const char* what) {
    if (!std::isfinite(v)) fail(BAD_ARGUMENT, what);
}

// Runs a configured offset on `input` (a sub-shape of the body's unplaced root) and installs it.
void finish(const char* name, BodyRep& rep, BRepOffset_MakeOffset& offset,
            const TopoDS_Shape& input, bool thick, ShapeHistory& history) {
    Progress progress(name);
    if (thick)
        offset.MakeThickSolid(progress.start());
    else
        offset.MakeOffsetShape(progress.start());
    progress.check();
    if (!offset.IsDone() || offset.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
    const TopoDS_Shape result = offset.Shape();
    check_result(result, name);
    history.step(drafted_history(input, offset, result));
    install(rep, result.Located(rep.state.shape.Location()), history, {Source{&rep, Role::target}});
}

void hollow(const char* name, BODY* body, int open_count, FACE* open_faces[], double inner,
            int specific_count, FACE* specific[], const double specific_inner[]) {
    require_body(body);
    BodyRep* rep = rep_of(body);
    finite(inner, "the wall thickness is not a number");
    if (std::fabs(inner) < 1e-9) fail(BAD_ARGUMENT, "the wall thickness is 0");
    const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
    if (!has(bare, TopAbs_SOLID)) fail(WRONG_ENTITY_TYPE, "only solids can be shelled", body);
    std::vector<FACE*> open, own;
    BodyRep* r = nullptr;
    if (open_count > 0) open = require_faces(open_count, open_faces, r);
    if (r && r != rep) fail(BAD_ARGUMENT, "an open face is not of the body");
    r = nullptr;
    if (specific_count > 0) {
        own = require_faces(specific_count, specific, r);
        if (r != rep) fail(BAD_ARGUMENT, "a face is not of the body");
        if (!specific_inner) fail(NULL_ARGUMENT, "no offsets of the faces");
    }
    const TopoDS_Shape input = single(bare);
    // Walls of one thickness round their inner corners; between walls of different
    // thicknesses there is no one radius, and Open CASCADE's arc join gives up, so their
    // planes are carried on until they meet.
    BRepOffset_MakeOffset offset;
    offset.Initialize(input, inner, Precision::Confusion(), BRepOffset_Skin, Standard_False,
                      repair_self_intersections(),
                      own.empty() ? GeomAbs_Arc : GeomAbs_Intersection);
    for (FACE* f : open)
        offset.AddFace(bare_face(f));
    for (size_t i = 0; i < own.size(); ++i) {
        finite(specific_inner[i], "a face's thickness is not a number");
        offset.SetOffsetOnFace(bare_face(own[i]), specific_inner[i]);
    }
    ShapeHistory history;
    history.add_input(bare);
    if (!open.empty()) {
        finish(name, *rep, offset, input, true, history);
        return;
    }
    // Nothing to open: the thick-solid algorithm would hand back the offset skin alone. The
    // walls close round a void instead: the body's own skin outside, the offset skin reversed
    // inside.
    Progress progress(name);
    offset.MakeOffsetShape(progress.start());
    progress.check();
    if (!offset.IsDone() || offset.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
    BRep_Builder builder;
    TopoDS_Solid walls;
    builder.MakeSolid(walls);
    for (TopExp_Explorer e(input, TopAbs_SHELL); e.More(); e.Next())
        builder.Add(walls, e.Current());
    for (TopExp_Explorer e(offset.Shape(), TopAbs_SHELL); e.More(); e.Next())
        builder.Add(walls, e.Current().Reversed());
    check_result(walls, name);
    install(*rep, walls.Located(rep->state.shape.Location()), history, {Source{rep, Role::target}});
}

} // namespace

outcome api_hollow_body(BODY* body, int open_count, FACE* open_faces[], double thickness,
                        const SPAposition&, const SPAposition&) {
    return run_api("api_hollow_body", [&] {
        hollow("api_hollow_body", body, open_count, open_faces, thickness, 0, nullptr, nullptr);
    });
}

outcome api_hollow_body_specific(BODY* body, int open_count, FACE* open_faces[],
                                 double inner_offset, double outer_offset, int specific_count,
                                 FACE* specific_faces[], const double specific_inner[],
                                 int outer_specific_count, const SPAposition&, const SPAposition&) {
    return run_api("api_hollow_body_specific", [&] {
        if (outer_offset != 0.0 || outer_specific_count != 0)
            fail(NOT_SUPPORTED, "shells grow inwards only");
        hollow("api_hollow_body_specific", body, open_count, open_faces, inner_offset,
               specific_count, specific_faces, specific_inner);
    });
}

outcome api_sheet_thicken(BODY* sheet, double thickness, bool both_sides, const SPAposition&,
                          const SPAposition&, bool) {
    return run_api("api_sheet_thicken", [&] {
        require_body(sheet);
        BodyRep* rep = rep_of(sheet);
        finite(thickness, "the thickness is not a number");
        if (std::fabs(thickness) < 1e-9) fail(BAD_ARGUMENT, "the thickness is 0");
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        if (has(bare, TopAbs_SOLID) || !has(bare, TopAbs_FACE))
            fail(WRONG_ENTITY_TYPE, "only sheets can be thickened", sheet);
        TopoDS_Shape input = single(bare);
        ShapeHistory history;
        history.add_input(bare);
        if (both_sides) {
            // Half the thickness on each side: the sheet moves back by half first.
            BRepOffset_MakeOffset back;
            back.Initialize(input, -thickness / 2, Precision::Confusion(), BRepOffset_Skin,
                            Standard_False, Standard_False, GeomAbs_Intersection);
            back.MakeOffsetShape();
            if (!back.IsDone() || back.Shape().IsNull())
                fail(ALGORITHM_FAILED, "api_sheet_thicken");
            history.step(drafted_history(input, back, back.Shape()));
            input = single(back.Shape());
        }
        BRepOffset_MakeOffset offset;
        offset.Initialize(input, thickness, Precision::Confusion(), BRepOffset_Skin, Standard_False,
                          repair_self_intersections(), GeomAbs_Intersection, Standard_True);
        finish("api_sheet_thicken", *rep, offset, input, false, history);
    });
}

outcome api_offset_body(BODY* body, double distance, const SPAposition&, const SPAposition&) {
    return run_api("api_offset_body", [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        finite(distance, "the offset is not a number");
        if (std::fabs(distance) < 1e-9) fail(BAD_ARGUMENT, "the offset is 0");
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        if (!has(bare, TopAbs_FACE)) fail(WRONG_ENTITY_TYPE, "the body has no faces", body);
        const TopoDS_Shape input = single(bare);
        BRepOffset_MakeOffset offset;
        offset.Initialize(input, distance, Precision::Confusion(), BRepOffset_Skin, Standard_False,
                          repair_self_intersections(), GeomAbs_Intersection);
        ShapeHistory history;
        history.add_input(bare);
        finish("api_offset_body", *rep, offset, input, false, history);
    });
}
