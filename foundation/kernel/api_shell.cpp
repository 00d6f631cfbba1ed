// Shells, thickened sheets and offset bodies on Open CASCADE's offset algorithm (thick solids by
// join, thickening), with the faces followed through its history.

#include "foundation/kernel/api_shell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <ElSLib.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Cylinder.hxx>

#include "foundation/kernel/bracket.h"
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

double volume_of(const TopoDS_Shape& s) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(s, props);
    return props.Mass();
}

// Runs a configured offset on `input` (a sub-shape of the body's unplaced root) and installs it;
// with `most` above 0 (walls), a result holding more than that, or not sound, is refused as the
// algorithm's failure.
void finish(const char* name, BodyRep& rep, BRepOffset_MakeOffset& offset,
            const TopoDS_Shape& input, bool thick, ShapeHistory& history, double most = 0) {
    Progress progress(name);
    if (thick)
        offset.MakeThickSolid(progress.start());
    else
        offset.MakeOffsetShape(progress.start());
    progress.check();
    if (!offset.IsDone() || offset.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
    const TopoDS_Shape result = offset.Shape();
    // Walls holding more than walls can, or not sound, are the algorithm losing its way.
    if (most > 0 && (volume_of(result) > most || !BRepCheck_Analyzer(result).IsValid()))
        fail(ALGORITHM_FAILED, name);
    check_result(result, name);
    history.step(drafted_history(input, offset, result));
    install(rep, result.Located(rep.state.shape.Location()), history, {Source{&rep, Role::target}});
}

// Nothing to open: the thick-solid algorithm would hand back the offset skin alone. The walls
// close round a void instead: the body's own skin outside, the offset skin reversed inside.
void closed_walls(const char* name, BodyRep& rep, BRepOffset_MakeOffset& offset,
                  const TopoDS_Shape& input, ShapeHistory& history, double most) {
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
    if (volume_of(walls) > most) fail(ALGORITHM_FAILED, name);
    check_result(walls, name);
    install(rep, walls.Located(rep.state.shape.Location()), history, {Source{&rep, Role::target}});
}

// The radius of the tightest bend of the face, from a grid of samples: towards the inside of its
// solid only (an inward offset deeper than that folds through itself) or either way; infinite
// for a plane, or a face bending only the other way.
double tightest_bend(const TopoDS_Face& f, bool inward) {
    double least = std::numeric_limits<double>::infinity();
    BRepAdaptor_Surface surface(f);
    if (surface.GetType() == GeomAbs_Plane) return least;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    const double side = f.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0;
    BRepLProp_SLProps props(surface, 2, Precision::Confusion());
    constexpr int kSamples = 5;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            props.SetParameters(u0 + (u1 - u0) * i / (kSamples - 1),
                                v0 + (v1 - v0) * j / (kSamples - 1));
            if (!props.IsCurvatureDefined()) continue;
            for (double c : {props.MaxCurvature(), props.MinCurvature()}) {
                // The centre of curvature lies at the point + the surface's normal / c; it is
                // inside when that runs against the face's outward normal.
                if (std::fabs(c) > 1e-12 && (!inward || side / c < 0))
                    least = std::min(least, 1 / std::fabs(c));
            }
        }
    }
    return least;
}

// The thickness of a face's wall: its own, or the default.
double wall_of(const TopoDS_Face& f, double inner,
               const std::vector<std::pair<TopoDS_Face, double>>& own) {
    double t = inner;
    for (const auto& [face, value] : own)
        if (face.IsSame(f)) t = value;
    return std::fabs(t);
}

bool is_open(const TopoDS_Face& f, const std::vector<TopoDS_Face>& open) {
    for (const TopoDS_Face& o : open)
        if (o.IsSame(f)) return true;
    return false;
}

// The most the walls of a shell can hold: each closed face's area times its thickness, doubled
// for the corners and widened where the face bends (a wall round a thin hole holds more than
// its face's area times its thickness); and less than the whole solid. The offset algorithm
// sometimes hands back nearly the whole solid as its walls; that is no shell.
double most_wall_volume(const TopoDS_Shape& solid, const std::vector<TopoDS_Face>& open,
                        double inner, const std::vector<std::pair<TopoDS_Face, double>>& own) {
    double most = 0;
    for (TopExp_Explorer x(solid, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        if (is_open(f, open)) continue;
        const double t = wall_of(f, inner, own);
        const double bend = tightest_bend(f, false);
        const double widen = std::isfinite(bend) ? (1 + t / bend) * (1 + t / bend) : 1.0;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(f, props);
        most += 2 * props.Mass() * t * widen;
    }
    return std::min(most, volume_of(solid));
}

// The part of the solid round a convex cylindrical face, from the face down to its axis (and a
// little outside the face): what a slab deeper than the face's radius covers there.
TopoDS_Shape cylinder_sector(const char* name, const TopoDS_Face& f, double out) {
    BRepAdaptor_Surface surface(f);
    const gp_Cylinder cyl = surface.Cylinder();
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    const gp_Ax1 axis = cyl.Axis();
    const gp_Dir d = axis.Direction();
    const gp_Pnt on0 = ElSLib::Value(u0, v0, cyl), on1 = ElSLib::Value(u0, v1, cyl);
    const gp_Pnt a0 = axis.Location().Translated(gp_Vec(d) * (gp_Vec(axis.Location(), on0) * d));
    const gp_Pnt a1 = axis.Location().Translated(gp_Vec(d) * (gp_Vec(axis.Location(), on1) * d));
    const gp_Vec radial = gp_Vec(a0, on0).Normalized() * (cyl.Radius() + out);
    BRepBuilderAPI_MakePolygon outline(a0, a0.Translated(radial), a1.Translated(radial), a1, true);
    BRepBuilderAPI_MakeFace section(outline.Wire(), true);
    if (!section.IsDone()) fail(ALGORITHM_FAILED, name);
    // Turned the way the face's u runs, by its angle.
    const gp_Pnt end = ElSLib::Value(u1, v0, cyl);
    double angle = u1 - u0;
    gp_Pnt probe = on0.Rotated(axis, angle);
    if (probe.Distance(end) > probe.Rotated(axis, -2 * angle).Distance(end)) angle = -angle;
    BRepPrimAPI_MakeRevol sector(section.Face(), axis, angle, true);
    sector.Build();
    if (!sector.IsDone()) fail(ALGORITHM_FAILED, name);
    return sector.Shape();
}

// The face thickened into the solid by `depth`, starting a little outside it, so that no slab
// face lies on one of the solid's and the booleans meet crossings only.
TopoDS_Shape slab_of(const char* name, const TopoDS_Face& f, double depth) {
    const double out = 0.01 * depth;
    BRepAdaptor_Surface surface(f);
    TopoDS_Shape made;
    if (surface.GetType() == GeomAbs_Plane) {
        gp_Vec in(surface.Plane().Axis().Direction());
        if (f.Orientation() == TopAbs_FORWARD) in.Reverse();
        gp_Trsf lift;
        lift.SetTranslation(-in * out);
        const TopoDS_Shape start = BRepBuilderAPI_Transform(f, lift, Standard_True).Shape();
        BRepPrimAPI_MakePrism prism(start, in * (depth + out), Standard_True);
        prism.Build();
        if (!prism.IsDone()) fail(ALGORITHM_FAILED, name);
        made = prism.Shape();
    } else if (tightest_bend(f, true) <= depth) {
        // Deeper than the face bends: only a round face has a slab then, the sector to its axis.
        if (surface.GetType() != GeomAbs_Cylinder) fail(ALGORITHM_FAILED, name);
        made = cylinder_sector(name, f, out);
    } else {
        BRepOffset_MakeOffset lifted;
        lifted.Initialize(f, out, Precision::Confusion(), BRepOffset_Skin, Standard_False,
                          Standard_False, GeomAbs_Intersection);
        lifted.MakeOffsetShape();
        if (!lifted.IsDone() || lifted.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
        // Thickened along the face's outward normal by a negative distance: into the solid.
        BRepOffset_MakeOffset slab;
        slab.Initialize(lifted.Shape(), -(depth + out), Precision::Confusion(), BRepOffset_Skin,
                        Standard_False, Standard_False, GeomAbs_Intersection, Standard_True);
        slab.MakeOffsetShape();
        if (!slab.IsDone() || slab.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
        made = slab.Shape();
    }
    // A slab that is not sound would send the booleans astray.
    if (!BRepCheck_Analyzer(made).IsValid()) fail(ALGORITHM_FAILED, name);
    return made;
}

// The walls made another way: every face not left open thickened inwards on its own (by its
// own thickness or the default) into a slab; what the slabs leave of the solid is the cavity,
// and the walls are the solid without it. Booleans join walls that run into each other, as the
// walls round a hole near a side do, where the offset algorithm gives up; the walls' inner
// corners come out sharp.
TopoDS_Shape slab_walls(const char* name, const TopoDS_Shape& solid,
                        const std::vector<TopoDS_Face>& open, double inner,
                        const std::vector<std::pair<TopoDS_Face, double>>& own,
                        ShapeHistory& history) {
    TopTools_ListOfShape slabs;
    for (TopExp_Explorer x(solid, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        if (is_open(f, open)) continue;
        const double t = wall_of(f, inner, own);
        if (t < 1e-9) continue;
        poll_interrupt(name);
        slabs.Append(slab_of(name, f, t));
    }
    if (slabs.IsEmpty()) fail(ALGORITHM_FAILED, name);
    // The cavity is what the slabs leave of the solid; the walls, the solid without it.
    TopTools_ListOfShape args, tools;
    args.Append(solid);
    BRepAlgoAPI_Cut cavity;
    cavity.SetArguments(args);
    cavity.SetTools(slabs);
    cavity.SetRunParallel(run_parallel());
    cavity.Build();
    if (!cavity.IsDone() || cavity.HasErrors() || cavity.Shape().IsNull())
        fail(ALGORITHM_FAILED, name);
    // Walls that fill the whole solid leave nothing hollow: no shell.
    if (!TopExp_Explorer(cavity.Shape(), TopAbs_SOLID).More()) fail(ALGORITHM_FAILED, name);
    poll_interrupt(name);
    tools.Append(cavity.Shape());
    BRepAlgoAPI_Cut walls;
    walls.SetArguments(args);
    walls.SetTools(tools);
    walls.SetRunParallel(run_parallel());
    walls.Build();
    if (!walls.IsDone() || walls.HasErrors() || walls.Shape().IsNull())
        fail(ALGORITHM_FAILED, name);
    history.step(walls.History());
    // The faces the cut splits on one surface become one again.
    ShapeUpgrade_UnifySameDomain unify(walls.Shape(), Standard_True, Standard_True, Standard_False);
    unify.Build();
    if (unify.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
    history.step(unify.History());
    int solids = 0;
    for (TopExp_Explorer x(unify.Shape(), TopAbs_SOLID); x.More(); x.Next())
        ++solids;
    if (solids == 0) fail(ALGORITHM_FAILED, name);
    return unify.Shape();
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
    std::vector<TopoDS_Face> opened;
    for (FACE* f : open)
        opened.push_back(bare_face(f));
    std::vector<std::pair<TopoDS_Face, double>> faces;
    for (size_t i = 0; i < own.size(); ++i)
        faces.emplace_back(bare_face(own[i]), specific_inner[i]);
    const double most = most_wall_volume(input, opened, inner, faces);
    bool inward = inner < 0;
    for (size_t i = 0; i < own.size(); ++i)
        inward = inward && specific_inner[i] <= 0;
    ShapeHistory history;
    history.add_input(bare);
    try {
        if (!open.empty()) {
            finish(name, *rep, offset, input, true, history, most);
        } else {
            closed_walls(name, *rep, offset, input, history, most);
        }
        return;
    } catch (const modeler_error& e) {
        // Only the algorithm giving up on walls inside the material has another way round it;
        // a stop, an inside-out result or bad input does not.
        const err_mess_type err = e.result().error_number();
        if ((err != ALGORITHM_FAILED && err != MODELER_EXCEPTION) || !inward) throw;
    } catch (const Standard_Failure&) {
        if (!inward) throw;
    }
    ShapeHistory again;
    again.add_input(bare);
    const TopoDS_Shape walls = slab_walls(name, input, opened, inner, faces, again);
    // Walls turned inside out, or holding more than walls can, are no shell either.
    const double held = volume_of(walls);
    if (!(held > 0) || held > most) fail(ALGORITHM_FAILED, name);
    check_result(walls, name);
    install(*rep, walls.Located(rep->state.shape.Location()), again, {Source{rep, Role::target}});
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
