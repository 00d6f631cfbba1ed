// The inside-out test of solids by classifying the point at infinity.

#include "foundation/kernel/api_body_sense.h"

#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>
#include <vector>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_local.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

using namespace kernel;

namespace {

// Edges and vertices met again (an edge lies in two faces, a vertex ends several edges) add
// nothing more to a box: a small table keeps the last one met at each place, so that most repeats
// are passed over (one it has forgotten only adds the same box again).
class MetBefore {
public:
    // True when `s` (the same shared topology at the same place) was met and kept; else it is kept
    // now.
    bool again(const TopoDS_Shape& s) {
        const void* t = s.TShape().get();
        Entry& e =
            table_[(reinterpret_cast<size_t>(t) >> 4) * 0x9e3779b97f4a7c15ull >> (64 - kBits)];
        if (e.tshape == t && e.at.IsEqual(s.Location())) return true;
        e.tshape = t;
        e.at = s.Location();
        return false;
    }

private:
    static constexpr int kBits = 7;
    struct Entry {
        const void* tshape = nullptr;
        TopLoc_Location at;
    };
    std::vector<Entry> table_ = std::vector<Entry>(size_t(1) << kBits);
};

// Adds the edges and vertices below s to the box in one walk (no explorer, whose stack is
// allocated each time); false at the first face that is not on a plane, cylinder or cone.
bool add_boundary(const TopoDS_Shape& s, Bnd_Box& box, MetBefore& met) {
    for (TopoDS_Iterator it(s); it.More(); it.Next()) {
        const TopoDS_Shape& c = it.Value();
        switch (c.ShapeType()) {
        case TopAbs_FACE: {
            TopLoc_Location at;
            const Handle(Geom_Surface) g = BRep_Tool::Surface(TopoDS::Face(c), at);
            if (g.IsNull()) return false;
            const Handle(Standard_Type)& t = g->DynamicType();
            if (t != STANDARD_TYPE(Geom_Plane) && t != STANDARD_TYPE(Geom_CylindricalSurface) &&
                t != STANDARD_TYPE(Geom_ConicalSurface)) {
                return false;
            }
            break;
        }
        case TopAbs_EDGE: {
            // Its box and its vertices are in already.
            if (met.again(c)) continue;
            TopLoc_Location at;
            double a = 0, b = 0;
            const Handle(Geom_Curve) g = BRep_Tool::Curve(TopoDS::Edge(c), at, a, b);
            if (!g.IsNull() && g->DynamicType() != STANDARD_TYPE(Geom_Line))
                BRepBndLib::Add(c, box, Standard_False);
            break;
        }
        case TopAbs_VERTEX:
            if (met.again(c)) continue;
            box.Add(BRep_Tool::Pnt(TopoDS::Vertex(c)));
            box.Enlarge(BRep_Tool::Tolerance(TopoDS::Vertex(c)));
            continue;
        default:
            break;
        }
        if (!add_boundary(c, box, met)) return false;
    }
    return true;
}

// Faces on planes, cylinders and cones are ruled: every point of one lies on a segment between
// two points of its boundary, so the box of the edges and vertices bounds such a solid as its
// faces would, at a fraction of the cost; a straight edge is bounded by its ends. False for a
// solid with any other face.
bool boundary_box(const TopoDS_Shape& solid, Bnd_Box& box) {
    MetBefore met;
    return add_boundary(solid, box, met) && !box.IsVoid();
}

} // namespace

// A plane face lying on the solid's bounding box, facing along one axis, decides the sense at
// once: its outward side must face out of the box. (The box of curved faces may stand off them,
// so then nothing is decided.)
int kernel::sense_from_box(const TopoDS_Shape& solid) {
    Bnd_Box box;
    // Bounding every face costs more than the rest of the test on a many-sided prism.
    if (!boundary_box(solid, box)) {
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
