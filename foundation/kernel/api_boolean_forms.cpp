// Sections, cells, lumps, clearances and sheet cuts on Open CASCADE's boolean algorithms.
#include "foundation/kernel/api_boolean_forms.h"

#include <BOPAlgo_CellsBuilder.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_split.h"

namespace {

using namespace kernel;

// The body's shape in model space (its root placed by the body's transform).
TopoDS_Shape placed(BODY* body) {
    // Callers work on this result directly, so points, distances and curves taken from two bodies
    // share one coordinate system.
    return body_shape(body);
}

// Gathers the shapes under one new compound. MakeCompound has to come before Add, which needs an
// existing compound to add to. An empty list gives an empty compound rather than a null shape, and
// api_sheet_cut relies on that when no piece lies in front.
TopoDS_Compound compound_of(const std::vector<TopoDS_Shape>& shapes) {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (const TopoDS_Shape& s : shapes)
        b.Add(c, s);
    return c;
}

// A point well inside the solid: its centre of volume when that lies inside, else the middle of
// the first face pushed a little inwards.
gp_Pnt inner_point(const TopoDS_Shape& solid) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    return props.CentreOfMass();
}

// Whether `p` lies on the side of the sheet its face normals point to.
bool in_front_of(const gp_Pnt& p, const TopoDS_Shape& sheet) {
    // The vector from the nearest sheet point to `p` is compared with the normal there. For a
    // sheet in the plane z = 0 with normal +z, p = (0, 0, 2) has its nearest point at (0, 0, 0)
    // and a positive product, so it is in front; p = (0, 0, -2) gives a negative one.
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), sheet);
    // Without a distance the point counts as in front, so api_sheet_cut keeps that piece.
    if (!dist.IsDone() || dist.NbSolution() < 1) return true;
    for (int i = 1; i <= dist.NbSolution(); ++i) {
        // ParOnFaceS2 has parameters to give only when the support is the inside of a face;
        // solutions on an edge or a vertex are passed over here.
        if (dist.SupportTypeShape2(i) != BRepExtrema_IsInFace) continue;
        const TopoDS_Face face = TopoDS::Face(dist.SupportOnShape2(i));
        double u = 0, v = 0;
        dist.ParOnFaceS2(i, u, v);
        BRepAdaptor_Surface surface(face);
        gp_Pnt q;
        gp_Vec du, dv;
        surface.D1(u, v, q, du, dv);
        // The cross product follows the surface, not the face, so a reversed face needs it turned
        // round. Its length does not matter because only the sign of the product is used.
        gp_Vec n = du.Crossed(dv);
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        return gp_Vec(q, p).Dot(n) >= 0.0;
    }
    // Closest to an edge or a vertex: judge by the nearest face's normal at its middle.
    const gp_Pnt q = dist.PointOnShape2(1);
    for (TopExp_Explorer ex(sheet, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface surface(face);
        const double u = 0.5 * (surface.FirstUParameter() + surface.LastUParameter());
        const double v = 0.5 * (surface.FirstVParameter() + surface.LastVParameter());
        gp_Pnt m;
        gp_Vec du, dv;
        surface.D1(u, v, m, du, dv);
        gp_Vec n = du.Crossed(dv);
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        return gp_Vec(q, p).Dot(n) >= 0.0;
    }
    return true;
}

} // namespace

outcome api_slice(BODY* tool, BODY* blank, const SPAunit_vector* normal, BODY*& graph) {
    (void)normal;
    BODY* made = nullptr;
    const outcome r = run_api("api_slice", [&] {
        require_body(tool);
        require_body(blank);
        // The last argument holds the computation back, so that the options below are set before
        // Build runs.
        BRepAlgoAPI_Section section(placed(blank), placed(tool), Standard_False);
        section.Approximation(Standard_False);
        // Only the space curves go into the new wire body, so no curves in the parameter planes of
        // the faces are asked for.
        section.ComputePCurveOn1(Standard_False);
        section.ComputePCurveOn2(Standard_False);
        section.SetRunParallel(run_parallel());
        // The section works on shapes the two bodies still use; this keeps the algorithm from
        // changing them, tolerances included.
        section.SetNonDestructive(Standard_True);
        Progress progress("api_slice");
        section.Build(progress.start());
        progress.check();
        if (!section.IsDone() || section.HasErrors()) fail(ALGORITHM_FAILED, "section");
        made = create_body(section.Shape());
    });
    if (r.ok()) graph = made;
    return r;
}

// Two overlapping boxes give three cells: the rest of the first, the rest of the second and the
// part they share. The new bodies are added to the end of `cells`, whose earlier contents stay,
// and only when the whole call succeeds.
outcome api_boolean_cells(BODY* first, BODY* second, std::vector<BODY*>& cells) {
    std::vector<BODY*> made;
    const outcome r = run_api("api_boolean", [&] {
        require_body(first);
        require_body(second);
        if (first == second) fail(BAD_ARGUMENT, "the tool is the blank", first);
        BodyRep* a = rep_of(first);
        BodyRep* b = rep_of(second);
        BOPAlgo_CellsBuilder builder;
        builder.AddArgument(a->state.shape);
        builder.AddArgument(b->state.shape);
        builder.SetRunParallel(run_parallel());
        builder.SetNonDestructive(Standard_True);
        // The history has to be recorded during Perform, because create_body uses it below to
        // trace each cell's faces and edges back to the two inputs.
        builder.SetToFillHistory(Standard_True);
        Progress progress("api_boolean");
        builder.Perform(progress.start());
        progress.check();
        if (builder.HasErrors()) fail(ALGORITHM_FAILED, "cells");
        ShapeHistory history;
        history.add_input(a->state.shape);
        history.add_input(b->state.shape);
        history.step(builder.History());
        // Both sources are marked as kept: the cells are new bodies, and neither input is replaced
        // or deleted.
        const std::vector<Source> sources{Source{a, Role::kept}, Source{b, Role::kept}};
        // GetAllParts gives the split parts without any selection of cells having been made. Only
        // solids are taken, so arguments that form no solid add nothing.
        for (TopExp_Explorer ex(builder.GetAllParts(), TopAbs_SOLID); ex.More(); ex.Next())
            made.push_back(create_body(ex.Current(), &history, sources));
    });
    if (r.ok()) cells.insert(cells.end(), made.begin(), made.end());
    return r;
}

outcome api_check_solid_clearance(BODY* first, BODY* second, SPAposition& on_first,
                                  SPAposition& on_second, double& distance) {
    SPAposition p1, p2;
    double d = 0.0;
    const outcome r = run_api("api_check_solid_clearance", [&] {
        require_body(first);
        require_body(second);
        BRepExtrema_DistShapeShape dist(placed(first), placed(second));
        if (!dist.IsDone() || dist.NbSolution() < 1) fail(ALGORITHM_FAILED, "clearance");
        // Several pairs of points can share the least distance, as between two parallel faces; the
        // first one (solutions count from 1) is reported. The results go through locals, so the
        // caller's three variables keep their values on failure.
        d = dist.Value();
        p1 = to_spa(dist.PointOnShape1(1));
        p2 = to_spa(dist.PointOnShape2(1));
    });
    if (r.ok()) {
        on_first = p1;
        on_second = p2;
        distance = d;
    }
    return r;
}

outcome api_sheet_cut(BODY* tool, BODY* blank) {
    return run_api("api_sheet_cut", [&] {
        require_body(tool);
        require_body(blank);
        if (tool == blank) fail(BAD_ARGUMENT, "the tool is the blank", tool);
        BodyRep* tool_rep = rep_of(tool);
        BodyRep* blank_rep = rep_of(blank);
        const TopoDS_Shape sheet = tool_rep->state.shape;
        BRepAlgoAPI_Splitter splitter;
        run_splitter(splitter, blank_rep->state.shape, sheet, "api_sheet_cut");
        if (!splitter.IsDone() || splitter.HasErrors()) fail(ALGORITHM_FAILED, "split");
        std::vector<TopoDS_Shape> front;
        // Each solid piece is judged by one point. A box parted at mid-height by a flat sheet with
        // upward normals gives two solids, of which the upper one is kept.
        for (TopExp_Explorer ex(splitter.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
            if (in_front_of(inner_point(ex.Current()), sheet)) front.push_back(ex.Current());
        }
        ShapeHistory history;
        // Both inputs are entered before the splitter's step, so that the step has known shapes to
        // start from.
        history.add_input(blank_rep->state.shape);
        history.add_input(sheet);
        history.step(splitter.History());
        // The blank takes the front pieces as its new shape, also when there are none. The tool is
        // deleted only afterwards, since install still names it as a source.
        install(*blank_rep, compound_of(front), history,
                {Source{blank_rep, Role::target}, Source{tool_rep, Role::consumed}});
        journal_delete(tool_rep);
    });
}
