// Branched skins: the union of the trunk's and the branches' skin solids, without its end caps.

#include "foundation/kernel/occ_branched_skin.h"

#include <algorithm>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_tangent_skin.h"

namespace kernel {

namespace {

// Builds one sheet from separately lofted skins, on one of two paths chosen by whether the section
// wires are closed. Closed sections become solids that are fused, and the faces of the result,
// less those found in the recorded end planes, are sewn again. Open sections never become solids:
// the trunk's last curve is cut by arc length and the lofted sheets are sewn directly. Both paths
// loft through skin_of() and finish in checked(), so neither returns a sheet that failed
// validation. Nothing is kept between calls, and failures leave through fail() or require_done().
constexpr double kOnPlane = 1e-6;

TopoDS_Shape skin_of(const std::vector<TopoDS_Wire>& sections, bool solid, bool arc_length,
                     const char* name) {
    // With `solid` set, the loft is closed by faces at its first and last sections, which is where
    // the caps is_cap() looks for come from. The second flag asks for a smooth surface through the
    // sections, not ruled strips between neighbours.
    BRepOffsetAPI_ThruSections mk(solid ? Standard_True : Standard_False, Standard_False, 1e-6);
    mk.SetParType(arc_length ? Approx_ChordLength : Approx_IsoParametric);
    // Lets the loft rework the wires so that their edges correspond, as sections may differ in
    // their number of edges.
    mk.CheckCompatibility(Standard_True);
    for (const TopoDS_Wire& w : sections)
        mk.AddWire(w);
    Progress progress(name);
    mk.Build(progress.start());
    progress.check();
    require_done(mk, name);
    return mk.Shape();
}

// The wire may stray up to 1e-4 from the plane found, a looser bound than the kOnPlane test later
// applied to cap vertices.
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
        // Vertices alone do not settle it: a side face may have all of its vertices in an end
        // plane and still rise out of it, so the normals are compared too. IsParallel() also
        // accepts opposite normals, so the way the cap faces does not matter.
        for (TopExp_Explorer x(f, TopAbs_VERTEX); on && x.More(); x.Next())
            on = e.Distance(BRep_Tool::Pnt(TopoDS::Vertex(x.Current()))) < kOnPlane;
        if (on && p->Pln().Axis().IsParallel(e.Axis(), 1e-6)) return true;
    }
    return false;
}

// The sewn sheet, each piece that is sewn to nothing a shell of its own (branches meeting the
// trunk's one section at a point only), checked.
TopoDS_Shape checked(BRepBuilderAPI_Sewing& sew) {
    sew.Perform();
    BRep_Builder b;
    TopoDS_Compound sheet;
    b.MakeCompound(sheet);
    const TopoDS_Shape sewn = sew.SewedShape();
    for (TopExp_Explorer x(sewn, TopAbs_SHELL); x.More(); x.Next())
        b.Add(sheet, x.Current());
    // Visits only faces outside any shell, so those already added with their shells are not added
    // twice.
    for (TopExp_Explorer x(sewn, TopAbs_FACE, TopAbs_SHELL); x.More(); x.Next()) {
        TopoDS_Shell alone;
        b.MakeShell(alone);
        b.Add(alone, x.Current());
        b.Add(sheet, alone);
    }
    if (!BRepCheck_Analyzer(sheet).IsValid())
        fail(ALGORITHM_FAILED, "the branched skin fails the check");
    return sheet;
}

// True arc length between two parameters; the parameter difference would not do, since a B-spline
// need not run at even speed.
double length_of(const Handle(Geom_Curve) & c, double a, double b) {
    GeomAdaptor_Curve g(c, a, b);
    return GCPnts_AbscissaPoint::Length(g, a, b);
}

// Open sections: the trunk's last section is divided among the branches in the order their
// first sections lie along it, each piece as long as its branch's first section is against
// them all; each branch is skinned from its piece, and the pieces' skins sewn to the trunk's.
TopoDS_Shape open_branched(const std::vector<TopoDS_Wire>& trunk,
                           const std::vector<std::vector<TopoDS_Wire>>& branches, bool arc_length,
                           const char* name) {
    const Handle(Geom_BSplineCurve) last = wire_bspline(trunk.back());
    const double a = last->FirstParameter(), b = last->LastParameter();
    struct Limb {
        double at, length;
        size_t index;
    };
    std::vector<Limb> limbs;
    double sum = 0;
    for (size_t j = 0; j < branches.size(); ++j) {
        const Handle(Geom_BSplineCurve) f = wire_bspline(branches[j].front());
        const gp_Pnt middle = f->Value(0.5 * (f->FirstParameter() + f->LastParameter()));
        GeomAPI_ProjectPointOnCurve onto(middle, last);
        const double at = onto.NbPoints() ? onto.LowerDistanceParameter() : a;
        const double len = length_of(f, f->FirstParameter(), f->LastParameter());
        // Also keeps `sum` above zero for the division below.
        if (len < 1e-9) fail(BAD_ARGUMENT, "a branch's first section has no length");
        limbs.push_back({at, len, j});
        sum += len;
    }
    // Branches that project to the same parameter keep the order the caller gave them.
    std::stable_sort(limbs.begin(), limbs.end(),
                     [](const Limb& x, const Limb& y) { return x.at < y.at; });
    const double total = length_of(last, a, b);
    GeomAdaptor_Curve along(last, a, b);
    BRepBuilderAPI_Sewing sew(1e-6);
    // A trunk of one section has no skin of its own; its curve only supplies the pieces the
    // branches start from.
    if (trunk.size() > 1) sew.Add(skin_of(trunk, false, arc_length, name));
    double from = a, done = 0;
    for (size_t k = 0; k < limbs.size(); ++k) {
        done += limbs[k].length;
        double to = b;
        if (k + 1 < limbs.size()) {
            // The cut is measured from the start of the whole curve, not from the previous cut, so
            // errors do not add up. With a trunk length of 12 and branch lengths 1 and 3, `sum` is
            // 4 and the cut falls at 12 * 1 / 4 = 3; the last branch takes the other 9, ending
            // exactly at `b`.
            GCPnts_AbscissaPoint cut(along, total * done / sum, a);
            if (!cut.IsDone()) fail(ALGORITHM_FAILED, "the trunk cannot be divided");
            to = cut.Parameter();
        }
        BRepBuilderAPI_MakeWire piece(BRepBuilderAPI_MakeEdge(last, from, to).Edge());
        require_done(piece, name);
        std::vector<TopoDS_Wire> sections = {piece.Wire()};
        // `limbs` is sorted, so the stored index leads back to the caller's branch.
        for (const TopoDS_Wire& w : branches[limbs[k].index])
            sections.push_back(w);
        sew.Add(skin_of(sections, false, arc_length, name));
        from = to;
    }
    poll_interrupt(name);
    return checked(sew);
}

} // namespace

TopoDS_Shape branched_skin(const std::vector<TopoDS_Wire>& trunk,
                           const std::vector<std::vector<TopoDS_Wire>>& branches, bool arc_length,
                           const char* name) {
    if (trunk.empty() || branches.size() < 2) fail(BAD_ARGUMENT, "a branched skin needs branches");
    bool any_closed = false, any_open = false;
    auto note = [&](const TopoDS_Wire& w) {
        (BRep_Tool::IsClosed(w) ? any_closed : any_open) = true;
    };
    for (const TopoDS_Wire& w : trunk)
        note(w);
    for (const std::vector<TopoDS_Wire>& b : branches) {
        if (b.empty()) fail(BAD_ARGUMENT, "an empty branch");
        for (const TopoDS_Wire& w : b)
            note(w);
    }
    if (any_closed && any_open) fail(BAD_ARGUMENT, "the sections are not all closed or all open");
    if (any_open) return open_branched(trunk, branches, arc_length, name);
    // Only the outer ends are recorded. The trunk's last section is left out unless it is also the
    // first, when the branches start there and the sheet stays open at it.
    std::vector<gp_Pln> ends = {plane_of(trunk.front())};
    TopTools_ListOfShape first, rest;
    if (trunk.size() > 1) first.Append(skin_of(trunk, true, arc_length, name));
    for (const std::vector<TopoDS_Wire>& b : branches) {
        std::vector<TopoDS_Wire> sections = {trunk.back()};
        for (const TopoDS_Wire& w : b)
            sections.push_back(w);
        // Taken before the branch is lofted, so a non-planar end raises without that work.
        ends.push_back(plane_of(b.back()));
        (first.IsEmpty() ? first : rest).Append(skin_of(sections, true, arc_length, name));
    }
    poll_interrupt(name);
    // The fuse needs shapes on both sides. `first` holds one solid, the trunk's or, for a trunk of
    // one section, the first branch's; with at least two branches `rest` is never empty. One trunk
    // section and three branches give 1 and 2 solids.
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(first);
    fuse.SetTools(rest);
    fuse.SetRunParallel(Standard_False);
    fuse.Build();
    require_done(fuse, name);
    // Merges neighbouring faces and edges that the fuse left split on the same geometry; it has to
    // come before the faces are collected.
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
    return checked(sew);
}

} // namespace kernel
