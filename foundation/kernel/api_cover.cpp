// Covering on Open CASCADE's free-bound analysis (edges to wires), the face maker and a face
// classifier for holes and for the edges of one face against another.

#include "foundation/kernel/api_cover.h"

#include <algorithm>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// One closed loop of the input on its way to a face. cover() sorts these by falling area, and
// `parent` is an index into that sorted list, so it means nothing before the sort.
struct Loop {
    TopoDS_Wire wire;
    TopoDS_Face face; // the loop alone, covered
    // Kept without sign, because it serves only to rank the loops by size and to detect an empty
    // one.
    double area = 0;
    gp_Pnt probe; // a point of the loop
    // The number of loops around this one. Even depths become faces, odd depths become holes.
    int depth = 0;
    // The loop directly around this one, -1 for an outermost loop.
    int parent = -1;
};

// The plane's own axis takes no account of how the face is turned, hence the flip for a reversed
// face. The face must lie on a plane.
gp_Dir face_normal(const TopoDS_Face& f) {
    const BRepAdaptor_Surface s(f);
    gp_Dir n = s.Plane().Axis().Direction();
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n;
}

// True only for a point strictly within the face; a point on its boundary, within the tolerance,
// counts as not inside.
bool inside(const TopoDS_Face& f, const gp_Pnt& p) {
    BRepClass_FaceClassifier c(f, p, Precision::Confusion());
    return c.State() == TopAbs_IN;
}

// The faces covering the edges, as a compound.
TopoDS_Shape cover(const std::vector<TopoDS_Shape>& edges, const SPAunit_vector* normal,
                   double tol) {
    // Works in three passes: join the edges into closed planar loops and measure each, nest the
    // loops by area, then build one face per even-depth loop with its direct children as holes.
    if (edges.empty()) fail(NULL_ARGUMENT, "no edges");
    Handle(TopTools_HSequenceOfShape) in = new TopTools_HSequenceOfShape;
    for (const TopoDS_Shape& e : edges)
        in->Append(e);
    Handle(TopTools_HSequenceOfShape) wires;
    // The false flag makes edges join where their ends meet by distance, so they need not share
    // vertices. A zero or negative `tol` falls back to OCC's confusion distance.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(in, tol > 0 ? tol : Precision::Confusion(),
                                                  Standard_False, wires);
    std::vector<Loop> loops;
    for (int i = 1; i <= wires->Length(); ++i) {
        Loop l;
        l.wire = TopoDS::Wire(wires->Value(i));
        if (!BRep_Tool::IsClosed(l.wire)) fail(ALGORITHM_FAILED, "the edges do not close up");
        // The true flag accepts a plane only, so a loop that fits none ends here instead of
        // getting some other surface.
        BRepBuilderAPI_MakeFace mf(l.wire, Standard_True);
        if (!mf.IsDone()) fail(ALGORITHM_FAILED, "the loop is not planar");
        l.face = mf.Face();
        // Store the edges' plane curves once: every later query would project them again.
        for (TopExp_Explorer e(l.face, TopAbs_EDGE); e.More(); e.Next())
            BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Current()), l.face);
        GProp_GProps g;
        BRepGProp::SurfaceProperties(l.face, g);
        l.area = std::fabs(g.Mass());
        TopExp_Explorer x(l.wire, TopAbs_EDGE);
        const BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
        // The middle of an edge rather than a vertex, since corners are where neighbouring loops
        // are likeliest to touch. This one point stands for the whole loop in the nesting test,
        // which presumes that loops do not cross each other.
        l.probe = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
        loops.push_back(l);
    }
    if (loops.empty()) fail(ALGORITHM_FAILED, "the edges make no loop");
    // Largest first, so that a loop's possible parents all stand before it and have their depth
    // settled when it is reached. Loops of equal area keep the order in which they were joined.
    std::stable_sort(loops.begin(), loops.end(),
                     [](const Loop& a, const Loop& b) { return a.area > b.area; });
    // A wire that runs out and back along itself encloses nothing.
    if (loops.front().area <= SPAresabs * SPAresabs) fail(BAD_ARGUMENT, "no area");
    // Nesting: the smallest larger loop around each one is its parent.
    for (size_t i = 0; i < loops.size(); ++i)
        for (size_t k = i; k-- > 0;)
            if (inside(loops[k].face, loops[i].probe)) {
                // Walking back from i meets the smallest candidate first. With nested loops of
                // area 100, 25 and 4 the parents become -1, 0, 1 and the depths 0, 1, 2: the
                // middle loop is a hole and the innermost a face again.
                loops[i].parent = static_cast<int>(k);
                loops[i].depth = loops[k].depth + 1;
                break;
            }
    // Without a given normal the largest loop sets the direction for every face.
    gp_Dir up =
        normal ? gp_Dir(normal->x(), normal->y(), normal->z()) : face_normal(loops.front().face);
    TopoDS_Compound all;
    BRep_Builder b;
    b.MakeCompound(all);
    for (size_t i = 0; i < loops.size(); ++i) {
        // An odd loop is a hole and gets no face; it is added below when the turn of its parent
        // comes.
        if (loops[i].depth % 2) continue;
        TopoDS_Face outer = loops[i].face;
        BRepBuilderAPI_MakeFace mf(outer);
        bool holes = false;
        for (size_t k = 0; k < loops.size(); ++k)
            if (loops[k].parent == static_cast<int>(i)) {
                // A hole has to run against the outer boundary, hence the reversed wire.
                mf.Add(TopoDS::Wire(loops[k].wire.Reversed()));
                holes = true;
            }
        if (holes) {
            if (!mf.IsDone()) fail(ALGORITHM_FAILED, "a hole could not be added");
            outer = mf.Face();
        }
        // A face made from one planar wire already bounds the wire's inside; only holes
        // need the orientation and wire fixes.
        TopoDS_Face f = outer;
        if (holes) {
            ShapeFix_Face fix(outer);
            fix.FixOrientation();
            fix.Perform();
            f = fix.Face();
        }
        // Done last, because the orientation fix above may have changed which way the face points.
        if (face_normal(f).Dot(up) < 0) f.Reverse();
        b.Add(all, f);
    }
    return all;
}

} // namespace

// The result passes through `made`, so the caller's `sheet` is written only on success and keeps
// its value after a failure.
outcome api_cover_edges(int count, EDGE* const edges[], const SPAunit_vector* normal, double tol,
                        BODY*& sheet) {
    BODY* made = nullptr;
    const outcome r = run_api("api_cover_edges", [&] {
        if (count < 1 || !edges) fail(NULL_ARGUMENT, "no edges");
        std::vector<TopoDS_Shape> shapes;
        for (int i = 0; i < count; ++i) {
            require_edge(edges[i]);
            shapes.push_back(model_edge(edges[i]));
        }
        made = create_body(cover(shapes, normal, tol));
    });
    if (r.ok()) sheet = made;
    return r;
}

// Takes the same route as api_cover_edges, with the wire body's own edges and SPAresabs as the
// joining distance.
outcome api_cover_planar_wire(BODY* wire, const SPAunit_vector* normal, FACE*& face) {
    FACE* made = nullptr;
    const outcome r = run_api("api_cover_planar_wire", [&] {
        require_body(wire);
        ENTITY_LIST edges;
        api_get_edges(wire, edges);
        std::vector<TopoDS_Shape> shapes;
        for (int i = 0; i < edges.count(); ++i)
            shapes.push_back(shape_of(edges[i]));
        const TopoDS_Shape faces = cover(shapes, normal, SPAresabs);
        // cover() adds its faces in order of falling area, so the first one belongs to the largest
        // loop. Further faces, from separate loops or from loops inside holes, are dropped.
        TopExp_Explorer x(faces, TopAbs_FACE);
        if (!x.More()) fail(ALGORITHM_FAILED, "nothing to cover");
        made = make_free_face(TopoDS::Face(x.Current()));
    });
    if (r.ok()) face = made;
    return r;
}

// Classifies each edge of `a` by sampling points along it against `b`, and counts it under one of
// the three results.
outcome api_face_edges_in_face(FACE* a, FACE* b, face_face_edges& result) {
    face_face_edges out;
    const outcome r = run_api("api_face_edges_in_face", [&] {
        require_entity(a);
        require_entity(b);
        const TopoDS_Shape sa = shape_of(a), sb = shape_of(b);
        if (sa.IsNull() || sb.IsNull() || sb.ShapeType() != TopAbs_FACE)
            fail(WRONG_ENTITY_TYPE, "not a face");
        const TopoDS_Face fb = TopoDS::Face(sb);
        // Sixteen steps give 17 points, both ends included.
        constexpr int kProbes = 16;
        for (TopExp_Explorer x(sa, TopAbs_EDGE); x.More(); x.Next()) {
            const BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
            int in = 0, off = 0;
            for (int k = 0; k <= kProbes; ++k) {
                const double t =
                    c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / kProbes;
                // A point on the boundary of `b` counts as off. An edge lying along that boundary
                // is therefore outside, and one that is inside but ends on it has 16 points in and
                // 1 off, which makes it crossing.
                BRepClass_FaceClassifier cls(fb, c.Value(t), Precision::Confusion());
                (cls.State() == TopAbs_IN ? in : off) += 1;
            }
            if (off == 0)
                ++out.inside;
            else if (in == 0)
                ++out.outside;
            else
                ++out.crossing;
        }
    });
    if (r.ok()) result = out;
    return r;
}
