// Healing steps on Open CASCADE's shape fixing, sewing and unifying.
#include "foundation/kernel/api_heal.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Message_Msg.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeCustom_Surface.hxx>
#include <ShapeExtend_DataMapOfShapeListOfMsg.hxx>
#include <ShapeExtend_MsgRegistrator.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Solid.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Mat.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/face_type.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

std::FILE* g_log = nullptr;
hh_opt_callback g_stitch_callback = nullptr;
hh_opt_callback g_geombuild_callback = nullptr;
hh_opt_callback g_simplify_callback = nullptr;

// The step's settings attribute once its callback has run; raises when the body was not
// prepared for healing.
template <class Attrib> Attrib* settings(BODY* body, hh_opt_callback callback, const char* name) {
    require_body(body);
    if (callback) callback(body);
    auto* a = static_cast<Attrib*>(find_leaf_attrib(body, Attrib::type()));
    if (!a) fail(BAD_ARGUMENT, name, body);
    return a;
}

void log_line(const std::string& text) {
    if (!g_log) return;
    std::fputs(text.c_str(), g_log);
    std::fputc('\n', g_log);
}

// What a shape fixing step reported, one line per message.
void log_messages(const char* step, const Handle(ShapeExtend_MsgRegistrator) & reg) {
    if (!g_log || reg.IsNull()) return;
    int count = 0;
    for (ShapeExtend_DataMapIteratorOfDataMapOfShapeListOfMsg it(reg->MapShape()); it.More();
         it.Next()) {
        for (const Message_Msg& msg : it.Value()) {
            log_line(std::string(step) + ": " + TopAbs::ShapeTypeToString(it.Key().ShapeType()) +
                     ": " + TCollection_AsciiString(msg.Original()).ToCString());
            ++count;
        }
    }
    log_line(std::string(step) + ": " + std::to_string(count) + " fixes");
}

// Runs one step on the body's shape; `work` answers the new shape and feeds the history. A
// `lazy` step follows the input itself (add_input) before it changes anything, and only if it
// does: most passes leave the shape as it is in some steps.
outcome heal_step(const char* name, BODY* body,
                  const std::function<TopoDS_Shape(const TopoDS_Shape&, ShapeHistory&)>& work,
                  bool lazy = false) {
    return run_api(name, [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        ShapeHistory history;
        if (!lazy) history.add_input(rep->state.shape);
        const TopoDS_Shape result = work(rep->state.shape, history);
        if (result.IsNull()) fail(ALGORITHM_FAILED, name);
        // A step that changed nothing leaves the body's table as it is.
        if (result.TShape() == rep->state.shape.TShape()) return;
        install(*rep, result, history, {Source{rep, Role::target}});
    });
}

// Whether the surface is a spline that may lie on an analytic one.
bool is_spline(const Handle(Geom_Surface) & s) {
    return s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
           s->IsKind(STANDARD_TYPE(Geom_BezierSurface));
}

// Rebuilds the spline faces that lie on analytic surfaces within tol on those surfaces, their
// edges kept (new parameter curves are fitted).
TopoDS_Shape convert_to_analytical(const TopoDS_Shape& shape, double tol, ShapeHistory& history,
                                   int& converted, bool log_each = false) {
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    converted = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        TopLoc_Location where;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, where);
        if (surface.IsNull() || !is_spline(surface)) continue;
        ShapeCustom_Surface custom(surface);
        const Handle(Geom_Surface) analytic = custom.ConvertToAnalytical(tol, Standard_False);
        if (analytic.IsNull()) continue;
        BRep_Builder b;
        TopoDS_Face rebuilt;
        b.MakeFace(rebuilt, analytic, where, BRep_Tool::Tolerance(face));
        for (TopoDS_Iterator it(face.Oriented(TopAbs_FORWARD)); it.More(); it.Next())
            b.Add(rebuilt, it.Value());
        ShapeFix_Face fix(rebuilt);
        fix.SetPrecision(tol);
        fix.Perform();
        TopoDS_Face fixed = fix.Face();
        fixed.Orientation(face.Orientation());
        context->Replace(face, fixed);
        ++converted;
        if (log_each)
            log_line("simplify: face " + std::to_string(converted) + " made " +
                     analytic->DynamicType()->Name());
    }
    if (converted == 0) return shape;
    const TopoDS_Shape result = context->Apply(shape);
    history.step(context->History());
    return result;
}

// The solid facing outwards: turned when its volume comes out negative.
TopoDS_Shape outward(const TopoDS_Solid& solid) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props, Standard_True);
    if (props.Mass() >= 0.0) return solid;
    ShapeFix_Solid fix(solid);
    fix.Perform();
    return fix.Solid().IsNull() ? TopoDS_Shape(solid) : fix.Solid();
}

// Whether unifying could merge anything: two faces across an edge on one surface (the same
// surface, or two planes that coincide), or two edges alone at a vertex on one line or curve.
bool mergeable(const TopoDS_Shape& shape) {
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_edges;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        const TopTools_ListOfShape& faces = edge_faces(i);
        if (faces.Extent() != 2) continue;
        const TopoDS_Face& a = TopoDS::Face(faces.First());
        const TopoDS_Face& b = TopoDS::Face(faces.Last());
        if (a.IsSame(b)) continue;
        TopLoc_Location la, lb;
        const Handle(Geom_Surface) sa = BRep_Tool::Surface(a, la);
        const Handle(Geom_Surface) sb = BRep_Tool::Surface(b, lb);
        if (sa.IsNull() || sb.IsNull()) continue;
        if (sa == sb && la == lb) return true;
        const Handle(Geom_Plane) pa = Handle(Geom_Plane)::DownCast(sa);
        const Handle(Geom_Plane) pb = Handle(Geom_Plane)::DownCast(sb);
        if (pa.IsNull() || pb.IsNull()) {
            if (pa.IsNull() != pb.IsNull()) continue;
            return true; // two curved faces: let the unifier judge
        }
        const gp_Pln qa = pa->Pln().Transformed(la.Transformation());
        const gp_Pln qb = pb->Pln().Transformed(lb.Transformation());
        if (qa.Axis().IsParallel(qb.Axis(), 1e-9) && qa.Distance(qb.Location()) < SPAresabs)
            return true;
    }
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
    for (int i = 1; i <= vertex_edges.Extent(); ++i) {
        if (vertex_edges(i).Extent() == 2) return true;
    }
    return false;
}

// A copy of a compound with the placements of its children moved into their geometry: every
// later step then works on unplaced shapes, which the fixing and sewing algorithms handle far
// faster (a placed shape's curves and surfaces are placed anew at every query). A container
// whose children all carry one placement takes it over first, so that it moves into the
// geometry with the container's own. Answers Modified() for the sub-shapes as the compound
// holds them, as a copy does.
class PlacedCopy {
public:
    explicit PlacedCopy(const TopoDS_Compound& input) {
        BRep_Builder b;
        b.MakeCompound(shape_);
        for (TopoDS_Iterator it(input); it.More(); it.Next()) {
            const TopoDS_Shape child = hoisted(it.Value());
            const TopoDS_Shape bare = child.Located(TopLoc_Location());
            BRepBuilderAPI_Transform placed(bare, child.Location().Transformation(), Standard_True);
            require_done(placed, "copy");
            TopTools_IndexedMapOfShape under;
            TopExp::MapShapes(bare, under);
            for (int i = 1; i <= under.Extent(); ++i) {
                const TopoDS_Shape& u = under(i);
                const auto from = rebuilt_.find(u.TShape().get());
                bind(from == rebuilt_.end() ? u.TShape().get() : from->second,
                     placed.ModifiedShape(u));
            }
            // The rebuilt plane faces lose their stored parameter curves: they are laid down
            // again, once, rather than worked out at every later query.
            for (TopExp_Explorer f(placed.Shape(), TopAbs_FACE); f.More(); f.Next()) {
                const TopoDS_Face& face = TopoDS::Face(f.Current());
                TopLoc_Location at;
                if (!Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, at)).IsNull())
                    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
                        BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Current()), face);
            }
            b.Add(shape_, placed.Shape());
        }
        bind(input.TShape().get(), shape_);
    }
    const TopoDS_Shape& shape() const { return shape_; }
    bool IsDeleted(const TopoDS_Shape&) const { return false; }
    const TopTools_ListOfShape& Modified(const TopoDS_Shape& s) const {
        static const TopTools_ListOfShape none;
        const auto found = images_.find(s.TShape().get());
        return found == images_.end() ? none : found->second;
    }

private:
    // The shape with the placement its children share moved up onto it, level by level.
    TopoDS_Shape hoisted(const TopoDS_Shape& s) {
        const TopAbs_ShapeEnum kind = s.ShapeType();
        if (kind != TopAbs_COMPOUND && kind != TopAbs_COMPSOLID && kind != TopAbs_SOLID &&
            kind != TopAbs_SHELL)
            return s;
        std::vector<TopoDS_Shape> children;
        bool changed = false;
        for (TopoDS_Iterator it(s, Standard_False, Standard_False); it.More(); it.Next()) {
            children.push_back(hoisted(it.Value()));
            changed = changed || !children.back().IsEqual(it.Value());
        }
        if (children.empty()) return s;
        const TopLoc_Location shared = children.front().Location();
        bool one = !shared.IsIdentity();
        for (const TopoDS_Shape& c : children)
            one = one && c.Location() == shared;
        if (!one && !changed) return s;
        TopoDS_Shape made = s.EmptyCopied();
        made.Orientation(TopAbs_FORWARD);
        made.Location(TopLoc_Location());
        BRep_Builder b;
        for (const TopoDS_Shape& c : children)
            b.Add(made, one ? c.Located(TopLoc_Location()) : c);
        made.Closed(s.Closed());
        rebuilt_[made.TShape().get()] = s.TShape().get();
        made.Location(one ? s.Location() * shared : s.Location());
        made.Orientation(s.Orientation());
        return made;
    }
    void bind(const void* from, const TopoDS_Shape& to) {
        TopTools_ListOfShape one;
        one.Append(to);
        images_[from] = one;
    }
    TopoDS_Compound shape_;
    std::unordered_map<const void*, const void*> rebuilt_; // new container -> the one it replaces
    std::unordered_map<const void*, TopTools_ListOfShape> images_; // by the input's TShape
};

// Whether the check without geometric controls finds the shape valid. A compound is checked
// child by child: the check's verdict on each sub-shape depends only on that sub-shape and the
// shapes holding it, so the children's verdicts together are the compound's, and many small
// checks cost far less than one large one. Every child is checked, as the one check would, so
// that what the check raises is raised alike.
bool sound(const TopoDS_Shape& s) {
    if (s.ShapeType() != TopAbs_COMPOUND) return BRepCheck_Analyzer(s, Standard_False).IsValid();
    bool valid = true;
    for (TopoDS_Iterator it(s); it.More(); it.Next())
        valid = sound(it.Value()) && valid;
    return valid;
}

Handle(ShapeExtend_MsgRegistrator) registrator() {
    return g_log ? new ShapeExtend_MsgRegistrator() : Handle(ShapeExtend_MsgRegistrator)();
}

TopoDS_Shape fix_shape(const char* step, const TopoDS_Shape& shape, double tol,
                       ShapeHistory& history) {
    ShapeFix_Shape fix(shape);
    fix.SetPrecision(tol);
    fix.SetMaxTolerance(std::max(tol, double(SPAresabs)));
    const Handle(ShapeExtend_MsgRegistrator) reg = registrator();
    if (!reg.IsNull()) fix.SetMsgRegistrator(reg);
    if (!fix.Perform()) return shape; // nothing to fix
    log_messages(step, reg);
    history.step(fix.Context()->History());
    return fix.Shape();
}

// Whether the check finds anything wrong with the shape or with it inside the shapes holding it.
bool fails(const BRepCheck_Analyzer& check, const TopoDS_Shape& s) {
    Handle(BRepCheck_Result) r;
    try {
        r = check.Result(s);
    } catch (const Standard_Failure&) {
        return false; // not analysed on its own
    }
    if (r.IsNull()) return false;
    for (BRepCheck_Status status : r->Status())
        if (status != BRepCheck_NoError) return true;
    for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext())
        for (BRepCheck_Status status : r->StatusOnShape())
            if (status != BRepCheck_NoError) return true;
    return false;
}

// The shape fixing of the healing pass, given only what fails the check: a shape the check
// accepts stays as it is, and of one it refuses only the faces that fail it (the face, its
// wires, edges or vertices) are fixed, one by one in a shared context. The whole shape is fixed
// as before when that leaves it failing (a fault of the shells or solids themselves).
TopoDS_Shape fix_failing(const char* step, const TopoDS_Shape& shape, double tol,
                         ShapeHistory& history) {
    const BRepCheck_Analyzer check(shape);
    if (check.IsValid()) {
        log_line(std::string(step) + ": the check finds nothing to fix");
        return shape;
    }
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    int fixed = 0;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        bool failing = fails(check, face);
        for (TopExp_Explorer x(face, TopAbs_EDGE); !failing && x.More(); x.Next())
            failing = fails(check, x.Current());
        for (TopExp_Explorer x(face, TopAbs_VERTEX); !failing && x.More(); x.Next())
            failing = fails(check, x.Current());
        for (TopExp_Explorer x(face, TopAbs_WIRE); !failing && x.More(); x.Next())
            failing = fails(check, x.Current());
        if (!failing) continue;
        ShapeFix_Face fix(face);
        fix.SetContext(context);
        fix.SetPrecision(tol);
        fix.SetMaxTolerance(std::max(tol, double(SPAresabs)));
        fix.Perform();
        ++fixed;
    }
    if (fixed == 0) return fix_shape(step, shape, tol, history);
    const TopoDS_Shape result = context->Apply(shape);
    if (!BRepCheck_Analyzer(result).IsValid()) return fix_shape(step, shape, tol, history);
    log_line(std::string(step) + ": " + std::to_string(fixed) + " failing faces fixed");
    history.step(context->History());
    return result;
}

// Rebuilding across gaps: the vertices and edges that stitching left tolerant are moved to
// where the surfaces of their faces meet. Only surfaces that run on beyond their faces
// (planes, cylinders, cones, spheres, tori) are met again; bounded ones keep the gap.

// The face's surface as far as it reaches, in model space; null when it ends at its face.
Handle(Geom_Surface) reaching_surface(const TopoDS_Face& face) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (const auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
        s = trimmed->BasisSurface();
    return s->IsKind(STANDARD_TYPE(Geom_ElementarySurface)) ? s : Handle(Geom_Surface)();
}

// The surface's normal at the point of it nearest p, and p's distance along that normal.
bool foot(const Handle(Geom_Surface) & s, const gp_Pnt& p, gp_XYZ& normal, double& distance) {
    if (const auto plane = Handle(Geom_Plane)::DownCast(s)) {
        const gp_Ax3 at = plane->Position();
        normal = at.Direction().XYZ();
        distance = (p.XYZ() - at.Location().XYZ()).Dot(normal);
        return true;
    }
    GeomAPI_ProjectPointOnSurf on(p, s);
    if (!on.IsDone() || on.NbPoints() == 0) return false;
    double u = 0, v = 0;
    on.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(s, u, v, 1, Precision::Confusion());
    if (!props.IsNormalDefined()) return false;
    normal = props.Normal().XYZ();
    distance = (p.XYZ() - on.NearestPoint().XYZ()).Dot(normal);
    return true;
}

// Where the surfaces meet nearest p (Gauss-Newton on the distances, damped so that directions
// the surfaces leave open keep p's place); false when they do not meet there.
bool meeting_point(const std::vector<Handle(Geom_Surface)>& surfaces, gp_Pnt& p) {
    const double exact = 0.1 * SPAresabs;
    for (int round = 0; round < 30; ++round) {
        gp_Mat a(1e-12, 0, 0, 0, 1e-12, 0, 0, 0, 1e-12);
        gp_XYZ b(0, 0, 0);
        double worst = 0;
        for (const Handle(Geom_Surface) & s : surfaces) {
            gp_XYZ n;
            double d = 0;
            if (!foot(s, p, n, d)) return false;
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c)
                    a(r, c) += n.Coord(r) * n.Coord(c);
            b -= n * d;
            worst = std::max(worst, std::fabs(d));
        }
        if (worst <= exact) return true;
        b.Multiply(a.Inverted());
        p.Translate(gp_Vec(b));
    }
    return false;
}

struct MetEdge {
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
};

// The curve where the two surfaces meet through both end points, the branch nearest `middle`
// (within `reach`), running from `from` to `to`.
bool meeting_curve(const Handle(Geom_Surface) & a, const Handle(Geom_Surface) & b,
                   const gp_Pnt& from, const gp_Pnt& to, const gp_Pnt& middle, double reach,
                   MetEdge& met) {
    GeomAPI_IntSS meet(a, b, Precision::Confusion());
    if (!meet.IsDone()) return false;
    const double on = 10 * SPAresabs;
    double best = reach;
    bool found = false;
    for (int i = 1; i <= meet.NbLines(); ++i) {
        Handle(Geom_Curve) c = meet.Line(i);
        GeomAPI_ProjectPointOnCurve pf(from, c), pt(to, c);
        if (pf.NbPoints() == 0 || pt.NbPoints() == 0) continue;
        if (pf.LowerDistance() > on || pt.LowerDistance() > on) continue;
        double t0 = pf.LowerDistanceParameter(), t1 = pt.LowerDistanceParameter();
        if (c->IsPeriodic()) {
            // The way round that passes nearest the old edge's middle.
            const double period = c->Period();
            while (t1 <= t0)
                t1 += period;
            const double other = t1 - period;
            const gp_Pnt ahead = c->Value(0.5 * (t0 + t1));
            const gp_Pnt behind = c->Value(0.5 * (t0 + other));
            if (behind.Distance(middle) < ahead.Distance(middle)) {
                c = c->Reversed();
                t0 = c->ReversedParameter(t0);
                t1 = c->ReversedParameter(other);
            }
        } else if (t1 < t0) {
            c = c->Reversed();
            t0 = c->ReversedParameter(t0);
            t1 = c->ReversedParameter(t1);
        }
        if (!(t1 - t0 > Precision::PConfusion())) continue;
        const double d = c->Value(0.5 * (t0 + t1)).Distance(middle);
        if (d > best) continue;
        best = d;
        met.curve = c;
        met.first = t0;
        met.last = t1;
        found = true;
    }
    return found;
}

// The parameter curve of the edge's new curve on the face, in the period of its old one.
Handle(Geom2d_Curve)
    curve_on(const TopoDS_Edge& edge, const TopoDS_Face& face, const MetEdge& met) {
    const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    double reached = Precision::Confusion();
    Handle(Geom2d_Curve) c = GeomProjLib::Curve2d(met.curve, met.first, met.last, s, reached);
    if (c.IsNull()) return c;
    double f = 0, l = 0;
    const Handle(Geom2d_Curve) old = BRep_Tool::CurveOnSurface(edge, face, f, l);
    if (old.IsNull()) return c;
    const gp_Pnt2d was = old->Value(0.5 * (f + l));
    const gp_Pnt2d now = c->Value(0.5 * (met.first + met.last));
    gp_Vec2d shift(0, 0);
    if (s->IsUPeriodic()) shift.SetX(s->UPeriod() * std::round((was.X() - now.X()) / s->UPeriod()));
    if (s->IsVPeriodic()) shift.SetY(s->VPeriod() * std::round((was.Y() - now.Y()) / s->VPeriod()));
    if (shift.Magnitude() > 0) c->Translate(shift);
    return c;
}

void set_tolerance(const TopoDS_Edge& e, double tol) {
    Handle(BRep_TEdge)::DownCast(e.TShape())->Tolerance(tol);
}
void set_tolerance(const TopoDS_Vertex& v, double tol) {
    Handle(BRep_TVertex)::DownCast(v.TShape())->Tolerance(tol);
}

// The shape with its tolerant vertices and edges between two faces rebuilt where the faces'
// surfaces meet, none moved farther than `reach`; the shape itself when there is none.
TopoDS_Shape rebuild_gaps(const TopoDS_Shape& shape, double reach, ShapeHistory& history) {
    const double loose = SPAresabs;
    bool any = false;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More() && !any; ex.Next())
        any = BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())) > loose;
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More() && !any; ex.Next())
        any = BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current())) > loose;
    if (!any) {
        log_line("geombuild: no gaps");
        return shape;
    }
    // The rebuilt geometry goes into a copy: the input's shapes stay as they are.
    BRepBuilderAPI_Copy copy(shape, Standard_True, Standard_False);
    require_done(copy, "copy");
    const TopoDS_Shape s = copy.Shape();
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_edges;
    TopExp::MapShapesAndUniqueAncestors(s, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    TopExp::MapShapesAndUniqueAncestors(s, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
    // An edge between two faces on surfaces that reach across the gap; seams, degenerate and
    // closed edges stay.
    auto between = [&](const TopoDS_Edge& e, Handle(Geom_Surface) & a, Handle(Geom_Surface) & b) {
        const TopTools_ListOfShape& faces = edge_faces.FindFromKey(e);
        if (faces.Extent() != 2 || BRep_Tool::Degenerated(e)) return false;
        const TopoDS_Face& fa = TopoDS::Face(faces.First());
        const TopoDS_Face& fb = TopoDS::Face(faces.Last());
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(e, v0, v1);
        if (v0.IsNull() || v1.IsNull() || v0.IsSame(v1) || BRep_Tool::IsClosed(e, fa) ||
            BRep_Tool::IsClosed(e, fb))
            return false;
        a = reaching_surface(fa);
        b = reaching_surface(fb);
        return !a.IsNull() && !b.IsNull();
    };
    // The vertices: each one whose edges all lie between two such faces goes where their
    // surfaces meet.
    std::unordered_map<const void*, gp_Pnt> moved;
    for (int i = 1; i <= vertex_edges.Extent(); ++i) {
        const TopoDS_Vertex v = TopoDS::Vertex(vertex_edges.FindKey(i));
        if (BRep_Tool::Tolerance(v) <= loose) continue;
        std::vector<Handle(Geom_Surface)> surfaces;
        bool inner = vertex_edges(i).Extent() > 0;
        for (const TopoDS_Shape& e : vertex_edges(i)) {
            Handle(Geom_Surface) a, b;
            if (!edge_faces.Contains(e) || !between(TopoDS::Edge(e), a, b)) {
                inner = false;
                break;
            }
            for (const Handle(Geom_Surface) & c : {a, b})
                if (std::find(surfaces.begin(), surfaces.end(), c) == surfaces.end())
                    surfaces.push_back(c);
        }
        if (!inner) continue;
        const gp_Pnt was = BRep_Tool::Pnt(v);
        gp_Pnt p = was;
        if (meeting_point(surfaces, p) && p.Distance(was) <= reach) moved[v.TShape().get()] = p;
    }
    // The edges: each tolerant one, or one with a moved end, runs where its faces meet.
    BRep_Builder builder;
    std::vector<TopoDS_Edge> rebuilt;
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        const TopoDS_Edge e = TopoDS::Edge(edge_faces.FindKey(i).Oriented(TopAbs_FORWARD));
        Handle(Geom_Surface) a, b;
        if (!between(e, a, b)) continue;
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(e, v0, v1);
        const auto m0 = moved.find(v0.TShape().get()), m1 = moved.find(v1.TShape().get());
        if (BRep_Tool::Tolerance(e) <= loose && m0 == moved.end() && m1 == moved.end()) continue;
        const gp_Pnt from = m0 == moved.end() ? BRep_Tool::Pnt(v0) : m0->second;
        const gp_Pnt to = m1 == moved.end() ? BRep_Tool::Pnt(v1) : m1->second;
        double f = 0, l = 0;
        const Handle(Geom_Curve) old = BRep_Tool::Curve(e, f, l);
        if (old.IsNull()) continue;
        MetEdge met;
        if (!meeting_curve(a, b, from, to, old->Value(0.5 * (f + l)), reach, met)) continue;
        const TopTools_ListOfShape& faces = edge_faces(i);
        std::vector<Handle(Geom2d_Curve)> on;
        for (const TopoDS_Shape& face : faces)
            on.push_back(curve_on(e, TopoDS::Face(face), met));
        if (std::any_of(on.begin(), on.end(), [](const auto& c) { return c.IsNull(); })) continue;
        set_tolerance(e, Precision::Confusion());
        builder.UpdateEdge(e, met.curve, Precision::Confusion());
        int k = 0;
        for (const TopoDS_Shape& face : faces)
            builder.UpdateEdge(e, on[size_t(k++)], TopoDS::Face(face), Precision::Confusion());
        builder.Range(e, met.first, met.last);
        builder.SameRange(e, Standard_True);
        builder.SameParameter(e, Standard_False);
        builder.UpdateVertex(v0, met.first, e, Precision::Confusion());
        builder.UpdateVertex(v1, met.last, e, Precision::Confusion());
        rebuilt.push_back(e);
    }
    for (int i = 1; i <= vertex_edges.Extent(); ++i) {
        const TopoDS_Vertex v = TopoDS::Vertex(vertex_edges.FindKey(i));
        const auto m = moved.find(v.TShape().get());
        if (m == moved.end()) continue;
        set_tolerance(v, Precision::Confusion());
        builder.UpdateVertex(v, m->second, Precision::Confusion());
    }
    if (moved.empty() && rebuilt.empty()) {
        log_line("geombuild: no gap between surfaces that meet");
        return shape;
    }
    for (const TopoDS_Edge& e : rebuilt)
        BRepLib::SameParameter(e, Precision::Confusion());
    // Vertices cover the ends of their edges again (those that kept their old curves too).
    BRepLib::UpdateTolerances(s, Standard_False);
    // A rebuild the check refuses does not replace a shape it accepts.
    if (!BRepCheck_Analyzer(s).IsValid() && BRepCheck_Analyzer(shape).IsValid()) {
        log_line("geombuild: the rebuilt gaps fail the check; the stitched ones stay");
        return shape;
    }
    log_line("geombuild: " + std::to_string(moved.size()) + " vertices and " +
             std::to_string(rebuilt.size()) + " edges rebuilt where their faces meet");
    history.step_all_types(copy);
    return s;
}

// As rebuild_gaps; where the geometry defeats the rebuilding, the stitched gaps stay.
TopoDS_Shape meet_across_gaps(const TopoDS_Shape& shape, double reach, ShapeHistory& history) {
    try {
        return rebuild_gaps(shape, reach, history);
    } catch (const Standard_Failure& failure) {
        log_line(std::string("geombuild: the gaps stay: ") + failure.GetMessageString());
        return shape;
    }
}

} // namespace

void hh_set_bhl_log_file(std::FILE* file) {
    g_log = file;
}
void hh_reset_bhl_log_file() {
    g_log = nullptr;
}

int ATTRIB_HH_AGGR_STITCH::type() {
    static const int t = register_entity_type("hh_aggr_stitch");
    return t;
}
int ATTRIB_HH_AGGR_STITCH::identity(int level) const {
    return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
}
ATTRIB* ATTRIB_HH_AGGR_STITCH::make_copy() const {
    auto* a = new ATTRIB_HH_AGGR_STITCH(nullptr);
    a->copy_common(*this);
    return a;
}
void ATTRIB_HH_AGGR_STITCH::copy_common(const ATTRIB& from) {
    ATTRIB_SYS::copy_common(from);
    const auto& f = static_cast<const ATTRIB_HH_AGGR_STITCH&>(from);
    max_tol_ = f.max_tol_;
    do_ = f.do_;
}
void ATTRIB_HH_AGGR_STITCH::set_max_tol(double tol) {
    backup();
    max_tol_ = tol;
}
void ATTRIB_HH_AGGR_STITCH::set_do_stitch(bool on) {
    backup();
    do_ = on;
}

int ATTRIB_HH_AGGR_GEOMBUILD::type() {
    static const int t = register_entity_type("hh_aggr_geombuild");
    return t;
}
int ATTRIB_HH_AGGR_GEOMBUILD::identity(int level) const {
    return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
}
ATTRIB* ATTRIB_HH_AGGR_GEOMBUILD::make_copy() const {
    auto* a = new ATTRIB_HH_AGGR_GEOMBUILD(nullptr);
    a->copy_common(*this);
    return a;
}
void ATTRIB_HH_AGGR_GEOMBUILD::copy_common(const ATTRIB& from) {
    ATTRIB_SYS::copy_common(from);
    const auto& f = static_cast<const ATTRIB_HH_AGGR_GEOMBUILD&>(from);
    tol_ = f.tol_;
    do_ = f.do_;
}
void ATTRIB_HH_AGGR_GEOMBUILD::set_tol(double tol) {
    backup();
    tol_ = tol;
}
void ATTRIB_HH_AGGR_GEOMBUILD::set_do_geombuild(bool on) {
    backup();
    do_ = on;
}

int ATTRIB_HH_AGGR_SIMPLIFY::type() {
    static const int t = register_entity_type("hh_aggr_simplify");
    return t;
}
int ATTRIB_HH_AGGR_SIMPLIFY::identity(int level) const {
    return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
}
ATTRIB* ATTRIB_HH_AGGR_SIMPLIFY::make_copy() const {
    auto* a = new ATTRIB_HH_AGGR_SIMPLIFY(nullptr);
    a->copy_common(*this);
    return a;
}
void ATTRIB_HH_AGGR_SIMPLIFY::copy_common(const ATTRIB& from) {
    ATTRIB_SYS::copy_common(from);
    const auto& f = static_cast<const ATTRIB_HH_AGGR_SIMPLIFY&>(from);
    tol_ = f.tol_;
    do_ = f.do_;
    log_ = f.log_;
}
void ATTRIB_HH_AGGR_SIMPLIFY::set_tol(double tol) {
    backup();
    tol_ = tol;
}
void ATTRIB_HH_AGGR_SIMPLIFY::set_do_simplify(bool on) {
    backup();
    do_ = on;
}
void ATTRIB_HH_AGGR_SIMPLIFY::set_log(bool on) {
    backup();
    log_ = on;
}

void hh_set_stitch_opt_callback(hh_opt_callback callback) {
    g_stitch_callback = callback;
}
void hh_set_geombuild_opt_callback(hh_opt_callback callback) {
    g_geombuild_callback = callback;
}
void hh_set_simplify_opt_callback(hh_opt_callback callback) {
    g_simplify_callback = callback;
}

outcome hh_make_single_body(int count, BODY* bodies[], BODY*& joined) {
    BODY* made = nullptr;
    const outcome r = run_api("hh_make_single_body", [&] {
        if (count < 1 || !bodies) fail(NULL_ARGUMENT, "no bodies");
        BRep_Builder b;
        TopoDS_Compound input;
        b.MakeCompound(input);
        std::vector<Source> sources;
        for (int i = 0; i < count; ++i) {
            BodyRep* rep = rep_of(require_body(bodies[i]));
            for (TopoDS_Iterator it(rep->state.shape); it.More(); it.Next())
                b.Add(input, it.Value());
            sources.push_back(Source{rep, Role::kept});
        }
        ShapeHistory history;
        history.add_input(input);
        PlacedCopy copy(input);
        history.step_all_types(copy);
        made = create_body(copy.shape(), &history, sources);
    });
    if (r.ok()) joined = made;
    return r;
}

outcome api_hh_init_body_for_healing(BODY* body) {
    return run_api("api_hh_init_body_for_healing", [&] {
        require_body(body);
        if (!find_leaf_attrib(body, ATTRIB_HH_AGGR_STITCH::type())) new ATTRIB_HH_AGGR_STITCH(body);
        if (!find_leaf_attrib(body, ATTRIB_HH_AGGR_GEOMBUILD::type()))
            new ATTRIB_HH_AGGR_GEOMBUILD(body);
        if (!find_leaf_attrib(body, ATTRIB_HH_AGGR_SIMPLIFY::type()))
            new ATTRIB_HH_AGGR_SIMPLIFY(body);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(rep_of(body)->state.shape, TopAbs_FACE, faces);
        log_line("healing " + std::to_string(faces.Extent()) + " faces");
    });
}

outcome api_hh_end_body_for_healing(BODY* body) {
    return run_api("api_hh_end_body_for_healing", [&] {
        require_body(body);
        for (int t : {ATTRIB_HH_AGGR_STITCH::type(), ATTRIB_HH_AGGR_GEOMBUILD::type(),
                      ATTRIB_HH_AGGR_SIMPLIFY::type()})
            while (ATTRIB* a = find_leaf_attrib(body, t))
                a->lose();
        const TopoDS_Shape& s = rep_of(body)->state.shape;
        int solids = 0;
        for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next())
            ++solids;
        log_line("healed: " + std::to_string(solids) + " solids");
    });
}

outcome api_hh_preprocess(BODY* body) {
    return heal_step(
        "api_hh_preprocess", body,
        [](const TopoDS_Shape& s, ShapeHistory& h) {
            // Sound topology needs no preparation: the fixing runs only on what the check
            // refuses.
            if (sound(s)) {
                log_line("preprocess: 0 fixes");
                return s;
            }
            h.add_input(s);
            return fix_shape("preprocess", s, SPAresabs, h);
        },
        true);
}

outcome api_hh_simplify_auto(BODY* body) {
    return heal_step("api_hh_simplify_auto", body, [body](const TopoDS_Shape& s, ShapeHistory& h) {
        const auto* set = settings<ATTRIB_HH_AGGR_SIMPLIFY>(body, g_simplify_callback,
                                                            "the body is not prepared for healing");
        if (!set->do_simplify()) {
            log_line("simplify: off");
            return s;
        }
        const double tol = set->tol();
        int converted = 0;
        const TopoDS_Shape r = convert_to_analytical(s, tol, h, converted, set->log());
        log_line("simplify: " + std::to_string(converted) + " faces made analytic");
        return r;
    });
}

outcome api_hh_stitch_auto(BODY* body) {
    return heal_step("api_hh_stitch_auto", body, [body](const TopoDS_Shape& s, ShapeHistory& h) {
        const auto* set = settings<ATTRIB_HH_AGGR_STITCH>(body, g_stitch_callback,
                                                          "the body is not prepared for healing");
        const double tol = set->max_tol();
        if (!set->do_stitch() || !(tol > 0.0)) {
            log_line("stitch: off");
            return s;
        }
        BRepBuilderAPI_Sewing sewing(tol);
        sewing.Add(s);
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull()) fail(ALGORITHM_FAILED, "sewing");
        h.step(sewing.GetContext()->History());
        log_line("stitch: " + std::to_string(sewing.NbFreeEdges()) + " free edges, " +
                 std::to_string(sewing.NbMultipleEdges()) + " multiple edges");
        return sewn;
    });
}

outcome api_hh_geombuild_auto(BODY* body) {
    return heal_step("api_hh_geombuild_auto", body, [body](const TopoDS_Shape& s, ShapeHistory& h) {
        const auto* set = settings<ATTRIB_HH_AGGR_GEOMBUILD>(
            body, g_geombuild_callback, "the body is not prepared for healing");
        if (!set->do_geombuild()) {
            log_line("geombuild: off");
            return s;
        }
        const double tol = std::max(set->tol(), double(SPAresabs));
        return meet_across_gaps(fix_failing("geombuild", s, tol, h), tol, h);
    });
}

outcome api_hh_postprocess(BODY* body) {
    return heal_step("api_hh_postprocess", body, [](const TopoDS_Shape& s, ShapeHistory& h) {
        // Closed shells outside solids become solids; their faces stay the same faces, so
        // the history needs no step for this.
        BRep_Builder b;
        TopoDS_Compound r;
        b.MakeCompound(r);
        int made = 0;
        for (TopoDS_Iterator it(s); it.More(); it.Next()) {
            const TopoDS_Shape& child = it.Value();
            TopoDS_Shape keep = child;
            if (child.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(child)) {
                BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(child));
                if (maker.IsDone()) {
                    keep = outward(maker.Solid());
                    ++made;
                }
            }
            b.Add(r, keep);
        }
        log_line("postprocess: " + std::to_string(made) + " shells closed into solids");
        if (!mergeable(r)) return made > 0 ? TopoDS_Shape(r) : s;
        ShapeUpgrade_UnifySameDomain unify(r, Standard_True, Standard_True, Standard_False);
        unify.Build();
        h.step(unify.History());
        return unify.Shape();
    });
}

outcome api_hh_make_tolerant(BODY* body) {
    return run_api("api_hh_make_tolerant", [&] {
        require_body(body);
        // Tolerances are not part of the topology: the table stays as it is.
        BRepLib::UpdateTolerances(rep_of(body)->state.shape, Standard_False);
        BRepLib::SameParameter(rep_of(body)->state.shape, SPAresabs, Standard_False);
    });
}

outcome api_simplify_body(BODY* body) {
    return heal_step("api_simplify_body", body, [](const TopoDS_Shape& s, ShapeHistory& h) {
        int converted = 0;
        return convert_to_analytical(s, SPAresabs, h, converted);
    });
}

outcome api_merge_faces(BODY* body, int surface_kind) {
    return heal_step(
        "api_merge_faces", body, [&](const TopoDS_Shape& s, ShapeHistory& h) -> TopoDS_Shape {
            BodyRep* rep = rep_of(body);
            ShapeUpgrade_UnifySameDomain unify(s, Standard_False, Standard_True, Standard_False);
            // Faces of other kinds stay as they are.
            const Topology& topo = *rep->state.topo;
            for (int i : topo.by_kind[K_FACE]) {
                const Slot& slot = topo.slots[i];
                if (face_surface_type(static_cast<FACE*>(slot.entity)) != surface_kind)
                    unify.KeepShape(placed_shape(*rep, slot));
            }
            unify.Build();
            h.step(unify.History());
            return unify.Shape();
        });
}

outcome api_fix_edges(BODY* body, double tol, int& remaining) {
    int bad = 0;
    const outcome r = run_api("api_fix_edges", [&] {
        require_body(body);
        const TopoDS_Shape& s = rep_of(body)->state.shape;
        ShapeFix_Edge fix;
        ShapeAnalysis_Edge analysis;
        // Vertices are widened only as far as the tolerance allows: farther gaps stay bad.
        for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face face = TopoDS::Face(f.Current());
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge edge = TopoDS::Edge(e.Current());
                fix.FixAddPCurve(edge, face, Standard_False, tol);
                fix.FixSameParameter(edge, face, tol);
                double t1 = 0, t2 = 0;
                if (analysis.CheckVertexTolerance(edge, face, t1, t2) && std::max(t1, t2) <= tol)
                    fix.FixVertexTolerance(edge, face);
            }
        }
        for (TopExp_Explorer e(s, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(e.Current());
            double t1 = 0, t2 = 0;
            if (analysis.CheckVertexTolerance(edge, t1, t2) && std::max(t1, t2) <= tol)
                fix.FixVertexTolerance(edge);
        }
        BRepCheck_Analyzer check(s);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(s, TopAbs_EDGE, edges);
        for (int i = 1; i <= edges.Extent(); ++i) {
            if (!check.IsValid(edges(i))) ++bad;
        }
    });
    if (r.ok()) remaining = bad;
    return r;
}

bool is_TEDGE(const EDGE* edge) {
    const TopoDS_Shape s = shape_of(edge);
    return !s.IsNull() && s.ShapeType() == TopAbs_EDGE &&
           BRep_Tool::Tolerance(TopoDS::Edge(s)) > SPAresabs;
}

bool is_TVERTEX(const VERTEX* vertex) {
    const TopoDS_Shape s = shape_of(vertex);
    return !s.IsNull() && s.ShapeType() == TopAbs_VERTEX &&
           BRep_Tool::Tolerance(TopoDS::Vertex(s)) > SPAresabs;
}
