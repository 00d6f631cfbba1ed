// Faces given other surfaces on Open CASCADE's shape modifier: the face takes its new surface,
// and the edges and vertices around it are found again where the surfaces now cross, as the
// draft does for planes.

#include "foundation/kernel/occ_resurface.h"

#include <cmath>
#include <limits>

#include <BRepBuilderAPI_ModifyShape.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools_Modification.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Vec2d.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_local.h"
#include "foundation/kernel/occ_operation.h"

namespace kernel {
namespace {

constexpr double kTol = 1e-7;

// A closed spline crossing (two spline surfaces meeting round a hole) made periodic, so that an
// edge may start anywhere on it, at its one vertex.
void closed_runs_round(const Handle(Geom_Curve) & c) {
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(c);
    if (spline.IsNull() || spline->IsPeriodic() || !spline->IsClosed()) return;
    try {
        spline->SetPeriodic();
    } catch (const Standard_Failure&) {
        // left as it is: an edge on it must start at its start
    }
}

// A curve as far as it reaches: the basis of a trimmed curve, so edges may grow along it.
Handle(Geom_Curve) whole(const Handle(Geom_Curve) & c) {
    Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c);
    return t.IsNull() ? c : t->BasisCurve();
}

class ResurfaceModification : public BRepTools_Modification {
public:
    ResurfaceModification(const TopoDS_Shape& shape, const std::vector<Resurface>& faces) {
        for (const Resurface& r : faces) {
            const TopoDS_Face f = bare_face(r.face);
            if (faces_.Add(f) <= static_cast<int>(new_.size())) continue;
            new_.push_back({r.surface, r.motion, false, gp_Pnt2d()});
            if (!r.motion) seams_of(f, r, new_.back());
        }
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces_);
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges_);
        edges_.resize(size_t(edge_faces_.Extent()) + 1);
        vertices_.resize(size_t(vertex_edges_.Extent()) + 1);
    }

    Standard_Boolean NewSurface(const TopoDS_Face& f, Handle(Geom_Surface) & s, TopLoc_Location& l,
                                Standard_Real& tol, Standard_Boolean& rev_wires,
                                Standard_Boolean& rev_face) override {
        const int i = faces_.FindIndex(f);
        if (!i) return Standard_False;
        s = new_[size_t(i - 1)].surface;
        l = TopLoc_Location();
        tol = BRep_Tool::Tolerance(f);
        rev_wires = rev_face = Standard_False;
        return Standard_True;
    }

    Standard_Boolean NewCurve(const TopoDS_Edge& e, Handle(Geom_Curve) & c, TopLoc_Location& l,
                              Standard_Real& tol) override {
        const EdgeNew& n = edge(e);
        if (!n.changed) return Standard_False;
        c = n.curve;
        l = TopLoc_Location();
        tol = std::max(BRep_Tool::Tolerance(e), kTol);
        return Standard_True;
    }

    Standard_Boolean NewPoint(const TopoDS_Vertex& v, gp_Pnt& p, Standard_Real& tol) override {
        const VertexNew& n = vertex(v);
        if (!n.changed) return Standard_False;
        p = n.point;
        tol = std::max(BRep_Tool::Tolerance(v), kTol);
        return Standard_True;
    }

    Standard_Boolean NewCurve2d(const TopoDS_Edge& e, const TopoDS_Face& f, const TopoDS_Edge&,
                                const TopoDS_Face&, Handle(Geom2d_Curve) & c,
                                Standard_Real& tol) override {
        const int fi = faces_.FindIndex(f);
        const EdgeNew& n = edge(e);
        if (!fi && !n.changed) return Standard_False;
        tol = std::max(BRep_Tool::Tolerance(e), kTol);
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) old = BRep_Tool::CurveOnSurface(e, f, first, last);
        // A rigid motion keeps the parameters of the surfaces and curves it carries.
        if (fi && new_[size_t(fi - 1)].motion && n.carried) {
            c = old;
            return !c.IsNull();
        }
        if (n.seam) {
            // Each side of the seam at its old u, along v as the seam's line runs.
            const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(old);
            c = new Geom2d_Line(gp_Pnt2d(line->Location().X(), 0), line->Direction());
            return Standard_True;
        }
        const Handle(Geom_Surface) s = surface_of(f);
        const auto [lo, hi] = range(e);
        double reached = tol;
        c = GeomProjLib::Curve2d(curve_of(e), lo, hi, s, reached);
        if (c.IsNull()) fail(ALGORITHM_FAILED, "an edge cannot be laid on its face");
        tol = std::max(tol, reached);
        // On a closed surface, the period the rest of the face's boundary lies in: the old
        // boundary's where the parameters stay, else the first new one's.
        gp_Pnt2d ref;
        bool have_ref = false;
        if (!old.IsNull() && (!fi || new_[size_t(fi - 1)].motion)) {
            ref = old->Value(0.5 * (first + last));
            have_ref = true;
        } else if (fi && new_[size_t(fi - 1)].have_ref) {
            ref = new_[size_t(fi - 1)].ref;
            have_ref = true;
        }
        const gp_Pnt2d mid = c->Value(0.5 * (lo + hi));
        if (have_ref) {
            gp_Vec2d shift(0, 0);
            if (s->IsUPeriodic())
                shift.SetX(ElCLib::InPeriod(mid.X(), ref.X() - 0.5 * s->UPeriod(),
                                            ref.X() + 0.5 * s->UPeriod()) -
                           mid.X());
            if (s->IsVPeriodic())
                shift.SetY(ElCLib::InPeriod(mid.Y(), ref.Y() - 0.5 * s->VPeriod(),
                                            ref.Y() + 0.5 * s->VPeriod()) -
                           mid.Y());
            if (shift.Magnitude() > 0) c->Translate(shift);
        } else if (fi) {
            new_[size_t(fi - 1)].have_ref = true;
            new_[size_t(fi - 1)].ref = mid;
        }
        return Standard_True;
    }

    Standard_Boolean NewParameter(const TopoDS_Vertex& v, const TopoDS_Edge& e, Standard_Real& p,
                                  Standard_Real& tol) override {
        if (BRep_Tool::Degenerated(e)) return Standard_False;
        if (!edge(e).changed && !vertex(v).changed) return Standard_False;
        const auto [lo, hi] = range(e);
        // The vertex's orientation as met through the edge, which may itself run reversed.
        const bool end =
            (v.Orientation() == TopAbs_REVERSED) != (e.Orientation() == TopAbs_REVERSED);
        p = end ? hi : lo;
        tol = std::max(BRep_Tool::Tolerance(v), kTol);
        return Standard_True;
    }

    GeomAbs_Shape Continuity(const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&,
                             const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&) override {
        return GeomAbs_C0;
    }

private:
    struct FaceNew {
        Handle(Geom_Surface) surface;
        std::optional<gp_Trsf> motion;
        bool have_ref;
        gp_Pnt2d ref;
    };
    struct EdgeNew {
        bool done = false;
        bool changed = false;
        bool carried = false; // by the motion of every face it bounds
        bool seam = false;    // the line of its face's new surface where the old seam was
        Handle(Geom_Curve) curve;
    };

    // A closed face taking a surface of no motion keeps its seams where they lie in its
    // parameters: lines along v at a fixed u (cylinders, cones, extrusions), so the new surface
    // must close in u as well. The face's boundary is laid in the period from its seam on.
    void seams_of(const TopoDS_Face& f, const Resurface& r, FaceNew& n) {
        for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(x.Current());
            if (!BRep_Tool::IsClosed(e, f)) continue;
            const Handle(Geom2d_Line) line = seam_line(e, f);
            if (line.IsNull() || !r.surface->IsUPeriodic() || r.surface->IsVPeriodic() ||
                std::fabs(line->Direction().X()) > 1e-12 ||
                Handle(Geom_Line)::DownCast(r.surface->UIso(line->Location().X())).IsNull())
                fail(NOT_SUPPORTED, "a closed face takes only a surface closing along its seam",
                     r.face);
            const double u = line->Location().X(), period = r.surface->UPeriod();
            if (!n.have_ref || u + 0.5 * period < n.ref.X()) n.ref.SetX(u + 0.5 * period);
            n.have_ref = true;
        }
    }

    static Handle(Geom2d_Line) seam_line(const TopoDS_Edge& e, const TopoDS_Face& f) {
        double first = 0, last = 0;
        return Handle(Geom2d_Line)::DownCast(BRep_Tool::CurveOnSurface(e, f, first, last));
    }
    struct VertexNew {
        bool done = false;
        bool changed = false;
        gp_Pnt point;
    };

    const FaceNew* moved(const TopoDS_Shape& f) const {
        const int i = faces_.FindIndex(f);
        return i ? &new_[size_t(i - 1)] : nullptr;
    }

    Handle(Geom_Surface) surface_of(const TopoDS_Face& f) const {
        const FaceNew* m = moved(f);
        return m ? m->surface : BRep_Tool::Surface(f);
    }

    // Where a point of a moved face's boundary is expected: carried by the face's motion, or
    // the nearest point of its new surface.
    gp_Pnt estimate(const gp_Pnt& p, const FaceNew& m) const {
        if (m.motion) return p.Transformed(*m.motion);
        GeomAPI_ProjectPointOnSurf on(p, m.surface);
        return on.NbPoints() > 0 ? on.NearestPoint() : p;
    }

    // The edge's curve as it is to be (placed, in the body's frame).
    Handle(Geom_Curve) curve_of(const TopoDS_Edge& e) {
        const EdgeNew& n = edge(e);
        if (n.changed) return n.curve;
        double first = 0, last = 0;
        return whole(BRep_Tool::Curve(e, first, last));
    }

    gp_Pnt point_of(const TopoDS_Vertex& v) {
        const VertexNew& n = vertex(v);
        return n.changed ? n.point : BRep_Tool::Pnt(v);
    }

    const EdgeNew& edge(const TopoDS_Edge& e) {
        const int i = edge_faces_.FindIndex(e);
        if (!i) fail(ALGORITHM_FAILED, "an edge outside the body");
        EdgeNew& n = edges_[size_t(i)];
        if (n.done) return n;
        n.done = true;
        if (BRep_Tool::Degenerated(e)) return n;
        const TopTools_ListOfShape& faces = edge_faces_(i);
        std::vector<TopoDS_Face> list;
        const FaceNew* first_moved = nullptr;
        bool all_carried = true;
        for (const TopoDS_Shape& f : faces) {
            list.push_back(TopoDS::Face(f));
            const FaceNew* m = moved(f);
            if (m && !first_moved) first_moved = m;
            if (!m || !m->motion) all_carried = false;
        }
        if (!first_moved) return n;
        double first = 0, last = 0;
        const Handle(Geom_Curve) old = BRep_Tool::Curve(e, first, last);
        if (old.IsNull()) fail(ALGORITHM_FAILED, "an edge without a curve");
        n.changed = true;
        if (list.size() == 1 && !all_carried) {
            // A seam (checked when the face was taken): the new surface's line at its u, run
            // along v as the old one ran.
            const Handle(Geom2d_Line) line =
                seam_line(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), list[0]);
            n.seam = true;
            n.curve = first_moved->surface->UIso(line->Location().X());
            if (line->Direction().Y() < 0) n.curve = n.curve->Reversed();
            return n;
        }
        if (all_carried) {
            // Every face it bounds moves alike (one motion for the whole call).
            n.carried = true;
            n.curve = Handle(Geom_Curve)::DownCast(old->Transformed(*first_moved->motion));
            return n;
        }
        if (list.size() != 2) fail(ALGORITHM_FAILED, "an edge of the face does not join two faces");
        const gp_Pnt mid = old->Value(0.5 * (first + last));
        const gp_Pnt target = estimate(mid, *first_moved);
        GeomAPI_IntSS cross(surface_of(list[0]), surface_of(list[1]), kTol);
        if (!cross.IsDone() || cross.NbLines() == 0)
            fail(ALGORITHM_FAILED, "the face no longer meets its neighbour");
        double best = std::numeric_limits<double>::max();
        double at = 0;
        for (int k = 1; k <= cross.NbLines(); ++k) {
            const Handle(Geom_Curve) c = whole(cross.Line(k));
            GeomAPI_ProjectPointOnCurve onto(target, c);
            if (onto.NbPoints() == 0) continue;
            if (onto.LowerDistance() < best) {
                best = onto.LowerDistance();
                n.curve = c;
                at = onto.LowerDistanceParameter();
            }
        }
        if (n.curve.IsNull()) fail(ALGORITHM_FAILED, "the face no longer meets its neighbour");
        closed_runs_round(n.curve);
        // The new curve runs the way the edge did.
        gp_Pnt p;
        gp_Vec was, is;
        old->D1(0.5 * (first + last), p, was);
        n.curve->D1(at, p, is);
        if (was.Dot(is) < 0) n.curve = n.curve->Reversed();
        return n;
    }

    const VertexNew& vertex(const TopoDS_Vertex& v) {
        const int i = vertex_edges_.FindIndex(v);
        if (!i) fail(ALGORITHM_FAILED, "a vertex outside the body");
        VertexNew& n = vertices_[size_t(i)];
        if (n.done) return n;
        n.done = true;
        const TopTools_ListOfShape& edges = vertex_edges_(i);
        TopTools_IndexedMapOfShape faces;
        for (const TopoDS_Shape& e : edges)
            for (const TopoDS_Shape& f : edge_faces_.FindFromKey(e))
                faces.Add(f);
        const FaceNew* first_moved = nullptr;
        bool all_carried = true;
        for (int k = 1; k <= faces.Extent(); ++k) {
            const FaceNew* m = moved(faces(k));
            if (m && !first_moved) first_moved = m;
            if (!m || !m->motion) all_carried = false;
        }
        if (!first_moved) return n;
        n.changed = true;
        const gp_Pnt old = BRep_Tool::Pnt(v);
        const gp_Pnt target = estimate(old, *first_moved);
        if (all_carried) {
            n.point = target;
            return n;
        }
        // Where an edge's curve meets a surface around the vertex that it does not lie on.
        double best = std::numeric_limits<double>::max();
        for (const TopoDS_Shape& es : edges) {
            const TopoDS_Edge& e = TopoDS::Edge(es);
            if (BRep_Tool::Degenerated(e)) continue;
            const Handle(Geom_Curve) c = curve_of(e);
            const TopTools_ListOfShape& on = edge_faces_.FindFromKey(e);
            for (int k = 1; k <= faces.Extent(); ++k) {
                bool holds = false;
                for (const TopoDS_Shape& f : on)
                    if (f.IsSame(faces(k))) holds = true;
                if (holds) continue;
                GeomAPI_IntCS meet(c, surface_of(TopoDS::Face(faces(k))));
                if (!meet.IsDone()) continue;
                for (int j = 1; j <= meet.NbPoints(); ++j) {
                    const double d = meet.Point(j).Distance(target);
                    if (d < best) {
                        best = d;
                        n.point = meet.Point(j);
                    }
                }
            }
        }
        if (best == std::numeric_limits<double>::max())
            fail(ALGORITHM_FAILED, "a corner of the face cannot be found again");
        return n;
    }

    // The new edge's parameter range: its vertices' parameters on its curve, the end after
    // the start on a closed curve.
    std::pair<double, double> range(const TopoDS_Edge& e) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), a, b);
        const Handle(Geom_Curve) c = curve_of(e);
        double first = 0, last = 0;
        BRep_Tool::Range(e, first, last);
        const auto param = [&](const TopoDS_Vertex& v) {
            GeomAPI_ProjectPointOnCurve onto(point_of(v), c);
            if (onto.NbPoints() == 0) fail(ALGORITHM_FAILED, "a corner is off its edge");
            return onto.LowerDistanceParameter();
        };
        double lo = param(a), hi = a.IsSame(b) ? lo : param(b);
        if (c->IsPeriodic()) {
            const double period = c->Period();
            if (!edge(e).changed)
                lo = ElCLib::InPeriod(lo, first - 0.5 * period, first + 0.5 * period);
            hi = ElCLib::InPeriod(hi, lo, lo + period);
            if (hi - lo < Precision::PConfusion()) hi += period;
        } else if (hi <= lo) {
            fail(ALGORITHM_FAILED, "an edge would turn back on itself");
        }
        return {lo, hi};
    }

    TopTools_IndexedMapOfShape faces_;
    std::vector<FaceNew> new_;
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces_, vertex_edges_;
    std::vector<EdgeNew> edges_;
    std::vector<VertexNew> vertices_;
};

class Resurfacer : public BRepBuilderAPI_ModifyShape {
public:
    Resurfacer(const TopoDS_Shape& shape, const Handle(BRepTools_Modification) & m)
        : BRepBuilderAPI_ModifyShape(m) {
        DoModif(shape);
    }
};

} // namespace

void run_resurface(const char* name, BodyRep& rep, const std::vector<Resurface>& faces) {
    const TopLoc_Location at = rep.state.shape.Location();
    const TopoDS_Shape bare = rep.state.shape.Located(TopLoc_Location());
    for (const Resurface& r : faces)
        if (r.surface.IsNull()) fail(NULL_ARGUMENT, "no surface for the face", r.face);
    poll_interrupt(name);
    Handle(ResurfaceModification) m = new ResurfaceModification(bare, faces);
    Resurfacer resurfaced(bare, m);
    if (!resurfaced.IsDone() || resurfaced.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
    const TopoDS_Shape result = resurfaced.Shape();
    BRepLib::SameParameter(result, kTol, Standard_True);
    if (!BRepCheck_Analyzer(result).IsValid())
        fail(ALGORITHM_FAILED, "the faces cannot take their new surfaces");
    check_result(result, name);
    ShapeHistory history;
    history.add_input(bare);
    history.step(drafted_history(bare, resurfaced, result));
    install(rep, result.Located(at), history, {Source{&rep, Role::target}});
}

} // namespace kernel
