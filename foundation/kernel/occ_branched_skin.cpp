// Branched skins: the union of the trunk's and the branches' skin solids, without its end caps.

#include "foundation/kernel/occ_branched_skin.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/occ_operation.h"

namespace kernel {

namespace {

constexpr double kOnPlane = 1e-6;

TopoDS_Shape skin_solid(const std::vector<TopoDS_Wire>& sections, bool arc_length,
                        const char* name) {
    BRepOffsetAPI_ThruSections mk(Standard_True, Standard_False, 1e-6);
    mk.SetParType(arc_length ? Approx_ChordLength : Approx_IsoParametric);
    mk.CheckCompatibility(Standard_True);
    for (const TopoDS_Wire& w : sections)
        mk.AddWire(w);
    Progress progress(name);
    mk.Build(progress.start());
    progress.check();
    require_done(mk, name);
    return mk.Shape();
}

gp_Pln plane_of(const TopoDS_Wire& w) {
    BRepBuilderAPI_FindPlane find(w, 1e-4);
    if (!find.Found()) fail(NOT_SUPPORTED, "a branched skin's open end is not planar");
    return find.Plane()->Pln();
}

// A planar face lying in one of the end planes: an end cap.
bool is_cap(const TopoDS_Face& f, const std::vector<gp_Pln>& ends) {
    Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f));
    if (p.IsNull()) return false;
    for (const gp_Pln& e : ends) {
        bool on = true;
        for (TopExp_Explorer x(f, TopAbs_VERTEX); on && x.More(); x.Next())
            on = e.Distance(BRep_Tool::Pnt(TopoDS::Vertex(x.Current()))) < kOnPlane;
        if (on && p->Pln().Axis().IsParallel(e.Axis(), 1e-6)) return true;
    }
    return false;
}

} // namespace

TopoDS_Shape branched_skin(const std::vector<TopoDS_Wire>& trunk,
                           const std::vector<std::vector<TopoDS_Wire>>& branches, bool arc_length,
                           const char* name) {
    if (trunk.empty() || branches.size() < 2) fail(BAD_ARGUMENT, "a branched skin needs branches");
    auto closed = [](const TopoDS_Wire& w) { return BRep_Tool::IsClosed(w); };
    for (const TopoDS_Wire& w : trunk)
        if (!closed(w)) fail(NOT_SUPPORTED, "a branched skin through open sections");
    std::vector<gp_Pln> ends = {plane_of(trunk.front())};
    TopTools_ListOfShape first, rest;
    if (trunk.size() > 1) first.Append(skin_solid(trunk, arc_length, name));
    for (const std::vector<TopoDS_Wire>& b : branches) {
        if (b.empty()) fail(BAD_ARGUMENT, "an empty branch");
        std::vector<TopoDS_Wire> sections = {trunk.back()};
        for (const TopoDS_Wire& w : b) {
            if (!closed(w)) fail(NOT_SUPPORTED, "a branched skin through open sections");
            sections.push_back(w);
        }
        ends.push_back(plane_of(b.back()));
        (first.IsEmpty() ? first : rest).Append(skin_solid(sections, arc_length, name));
    }
    poll_interrupt(name);
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(first);
    fuse.SetTools(rest);
    fuse.SetRunParallel(Standard_False);
    fuse.Build();
    require_done(fuse, name);
    fuse.SimplifyResult();
    BRepBuilderAPI_Sewing sew(1e-6);
    int faces = 0;
    for (TopExp_Explorer x(fuse.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        if (is_cap(f, ends)) continue;
        sew.Add(f);
        ++faces;
    }
    if (faces == 0) fail(ALGORITHM_FAILED, "the branched skin has no sides");
    sew.Perform();
    const TopoDS_Shape sheet = sew.SewedShape();
    if (!BRepCheck_Analyzer(sheet).IsValid())
        fail(ALGORITHM_FAILED, "the branched skin fails the check");
    return sheet;
}

} // namespace kernel
