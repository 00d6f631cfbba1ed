// The inside-out test of solids by classifying the point at infinity.

#include "modeling/acis/kernel/api_body_sense.h"

#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/options.h"

using namespace kernel;

namespace {

// A plane face lying on the solid's bounding box, facing along one axis, decides the sense at
// once: its outward side must face out of the box. 1 inside out, 0 not, -1 no such face (the
// box of curved faces may stand off them, so then nothing is decided).
// The box of a solid bounded by plane faces and straight edges alone: its corners, grown by
// their tolerances, bound it as closely as its faces and edges would; false for any other solid.
bool polyhedral_box(const TopoDS_Shape& solid, Bnd_Box& box) {
    for (TopExp_Explorer x(solid, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location at;
        const Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(x.Current()), at);
        if (s.IsNull() || s->DynamicType() != STANDARD_TYPE(Geom_Plane)) return false;
    }
    for (TopExp_Explorer x(solid, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        TopLoc_Location at;
        double a = 0, b = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(e, at, a, b);
        if (c.IsNull() || c->DynamicType() != STANDARD_TYPE(Geom_Line)) return false;
    }
    for (TopExp_Explorer x(solid, TopAbs_VERTEX); x.More(); x.Next()) {
        const TopoDS_Vertex& v = TopoDS::Vertex(x.Current());
        box.Add(BRep_Tool::Pnt(v));
        box.Enlarge(BRep_Tool::Tolerance(v));
    }
    return !box.IsVoid();
}

int sense_from_box(const TopoDS_Shape& solid) {
    Bnd_Box box;
    // Bounding every face and edge costs more than the rest of the test on a many-sided prism.
    if (!polyhedral_box(solid, box)) {
        box.SetVoid();
        BRepBndLib::Add(solid, box, Standard_False);
    }
    if (box.IsVoid()) return -1;
    double lo[3], hi[3];
    box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const double tol = 2 * box.GetGap() + 1e-9 * (1 + box.SquareExtent());
    for (TopExp_Explorer x(solid, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        if (f.Orientation() != TopAbs_FORWARD && f.Orientation() != TopAbs_REVERSED) continue;
        TopLoc_Location at;
        const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f, at));
        if (plane.IsNull()) continue;
        const gp_Ax3 ax = plane->Position().Transformed(at.Transformation());
        // The surface normal; a left-handed placement points it against the axis.
        gp_Dir n = ax.XDirection().Crossed(ax.YDirection());
        if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
        const double c[3] = {ax.Location().X(), ax.Location().Y(), ax.Location().Z()};
        const double d[3] = {n.X(), n.Y(), n.Z()};
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(d[k]) < 1 - 1e-12) continue;
            if (c[k] >= hi[k] - tol) return d[k] < 0 ? 1 : 0;
            if (c[k] <= lo[k] + tol) return d[k] > 0 ? 1 : 0;
        }
    }
    return -1;
}

} // namespace

outcome api_body_inside_out(BODY* body, bool& inside_out) {
    bool answer = false;
    const outcome r = run_api("api_body_inside_out", [&] {
        require_body(body);
        for (TopExp_Explorer x(rep_of(body)->state.shape, TopAbs_SOLID); x.More(); x.Next()) {
            const int sense = sense_from_box(x.Current());
            if (sense == 1) {
                answer = true;
                return;
            }
            if (sense == 0) continue;
            BRepClass3d_SolidClassifier c(x.Current());
            c.PerformInfinitePoint(SPAresabs);
            if (c.State() == TopAbs_IN) {
                answer = true;
                return;
            }
        }
    });
    if (r.ok()) inside_out = answer;
    return r;
}
