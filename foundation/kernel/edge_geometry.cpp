// The geometry of edges and vertices as their body sees it: the model-space shape with the body's
// transform undone, kept per edge until the body changes.

#include <cmath>
#include <memory>
#include <unordered_map>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_PEquation.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"

namespace kernel {

namespace {

// Compares exactly, with no tolerance, so even a tiny change of the transform makes a cached edge
// count as out of date.
bool same_transf(const SPAtransf& a, const SPAtransf& b) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (a.affine(i, j) != b.affine(i, j)) return false;
        }
    }
    const SPAvector &ta = a.translation(), &tb = b.translation();
    return a.scaling() == b.scaling() && ta.x() == tb.x() && ta.y() == tb.y() && ta.z() == tb.z();
}

// The first three members are the key an entry is checked against; the rest is derived from them.
// A null `body` under a matching key records that the edge could not be made.
struct EdgeGeometry {
    TopoDS_Shape model; // what the entry was made from: the slot's shape and its body's place
    TopLoc_Location root;
    SPAtransf transf;
    TopoDS_Edge body;
    std::unique_ptr<curve> geom;
    // Tells a curve not yet asked for from one that was tried and does not exist; `geom` is null
    // in both cases.
    bool geom_made = false;
};

// Never destroyed: edges may outlive static destruction at exit.
std::unordered_map<const EDGE*, EdgeGeometry>& cache() {
    static auto* c = new std::unordered_map<const EDGE*, EdgeGeometry>;
    return *c;
}

// Gives body_edge(), which returns a reference, something lasting to refer to when there is no
// entry.
const TopoDS_Edge& null_edge() {
    static const TopoDS_Edge* e = new TopoDS_Edge;
    return *e;
}

// Answers a null shape when the transform cannot be undone. A rigid inverse only changes the
// location, so geometry stays shared and nothing goes into the history; the other kinds rebuild
// the shape on copied geometry and record that step if a history is given.
TopoDS_Shape undo_transf(const TopoDS_Shape& s, const SPAtransf& t, ShapeHistory* history) {
    const SPAtransf inv = t.inverse();
    switch (classify(inv)) {
    case TransfKind::rigid:
        return s.Moved(TopLoc_Location(to_gp_trsf(inv)));
    case TransfKind::conformal: {
        BRepBuilderAPI_Transform op(s, to_gp_trsf(inv), Standard_True);
        if (!op.IsDone()) return TopoDS_Shape();
        if (history) history->step_all_types(op);
        return op.Shape();
    }
    case TransfKind::general: {
        BRepBuilderAPI_GTransform op(s, to_gp_gtrsf(inv), Standard_True);
        if (!op.IsDone()) return TopoDS_Shape();
        if (history) history->step_all_types(op);
        return op.Shape();
    }
    default:
        return TopoDS_Shape();
    }
}

// Null means the edge has no shape at all; an entry with a null `body` means it has one that could
// not be brought into body space. The key is checked on each call, so nobody has to announce a
// change of the body. Entries keep their address while other edges are added.
EdgeGeometry* entry_of(const EDGE* e) {
    const Slot* s = slot_of(e);
    if (!s || s->shape.IsNull()) return nullptr;
    const BodyRep* rep = EntityAccess::rep(e);
    const SPAtransf t = rep->state.has_transf ? rep->state.transf : SPAtransf();
    const TopLoc_Location& root = rep->state.shape.Location();
    EdgeGeometry& g = cache()[e];
    if (!g.model.IsNull() && g.model.IsEqual(s->shape) && g.root.IsEqual(root) &&
        same_transf(g.transf, t)) {
        return &g;
    }
    // Everything is reset before refilling. Otherwise `geom_made` would stay set and the curve of
    // the old shape would be served. Curve pointers handed out earlier for this edge die here.
    g = EdgeGeometry();
    g.model = s->shape;
    g.root = root;
    g.transf = t;
    try {
        const TopoDS_Shape placed = placed_shape(*rep, *s);
        const TopoDS_Shape b = t.identity() ? placed : undo_transf(placed, t, nullptr);
        // An edge rebuilt under a transform is checked for its type, because the cast to an edge
        // raises on anything else.
        if (!b.IsNull() && b.ShapeType() == TopAbs_EDGE) g.body = TopoDS::Edge(b);
    } catch (const Standard_Failure&) {
        // The key stays filled in, so a failed edge is not tried again until its shape, location
        // or transform changes.
        g.body = TopoDS_Edge();
    }
    return &g;
}

} // namespace

// The edge in model space, with the body's transform still applied; body_edge() is the counterpart
// with it undone. Null when there is no slot or the slot does not hold an edge.
TopoDS_Edge model_edge(const EDGE* e) {
    const Slot* s = slot_of(e);
    if (!s || s->shape.IsNull() || s->shape.ShapeType() != TopAbs_EDGE) return TopoDS_Edge();
    return TopoDS::Edge(placed_shape(*EntityAccess::rep(e), *s));
}

const TopoDS_Edge& body_edge(const EDGE* e) {
    const EdgeGeometry* g = entry_of(e);
    return g ? g->body : null_edge();
}

// The range is zeroed first, so a null edge leaves 0 to 0 and not the caller's old values. The
// curve can be null for an edge that has no 3D curve.
Handle(Geom_Curve) edge_curve(const TopoDS_Edge& e, double& first, double& last) {
    first = last = 0.0;
    if (e.IsNull()) return nullptr;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, first, last);
    return c.IsNull() ? c : basis_of(c);
}

// An attribute answers with the transform of the entity it is attached to. Without an entity, a
// body record or a transform the result is a default SPAtransf.
SPAtransf transf_of(const ENTITY* e) {
    const ENTITY* topo = e;
    if (e && e->identity(1) == ATTRIB_TYPE) topo = static_cast<const ATTRIB*>(e)->entity();
    const BodyRep* rep = topo ? EntityAccess::rep(topo) : nullptr;
    return rep && rep->state.has_transf ? rep->state.transf : SPAtransf();
}

TopoDS_Shape body_space_copy(const TopoDS_Shape& shape, const BodyRep* rep, ShapeHistory* history) {
    const SPAtransf t = rep && rep->state.has_transf ? rep->state.transf : SPAtransf();
    // Only a transform that needs new geometry takes this path; identity and rigid ones go on to
    // the plain copy below.
    if (!t.identity() && classify(t.inverse()) != TransfKind::rigid) {
        // Rebuilding the geometry copies it already.
        if (history) history->add_input(shape);
        const TopoDS_Shape out = undo_transf(shape, t, history);
        if (out.IsNull()) fail(ALGORITHM_FAILED, "the body's transform cannot be undone");
        return out;
    }
    // The location comes off before copying and is put back afterwards, so the history maps the
    // bare shape to its copy. The caller's shape itself is not altered.
    const TopoDS_Shape bare = shape.Located(TopLoc_Location());
    BRepBuilderAPI_Copy copier(bare, Standard_True, Standard_False);
    if (!copier.IsDone()) fail(ALGORITHM_FAILED, "copy");
    if (history) {
        history->add_input(bare);
        history->step_all_types(copier);
    }
    const TopoDS_Shape located = copier.Shape().Located(shape.Location());
    // No history is passed because a rigid move changes only the location and has no step to
    // record.
    return t.identity() ? located : undo_transf(located, t, nullptr);
}

EDGE* free_edge_from(const EDGE* source, const TopoDS_Edge& made) {
    const TopoDS_Edge from = model_edge(source);
    Handle(BRepTools_History) step = new BRepTools_History;
    // Recording the new edge as a modification of the source links the two in the history handed
    // to make_free_edge(). If both are the same shape there is nothing to record.
    if (!from.IsNull() && !from.IsSame(made)) step->AddModified(from, made);
    ShapeHistory history;
    history.add_input(from);
    history.step(step);
    return make_free_edge(made, &history, {Source{EntityAccess::rep(source), Role::kept}});
}

// Fits a plane within `tol` and leaves `plane` untouched on failure. Points that all coincide or
// lie on one line fail too, since they fix no single plane. A zero hint accepts the normal as
// fitted.
bool plane_of(const std::vector<gp_Pnt>& points, double tol, gp_Pln& plane, const gp_Vec& hint) {
    if (points.size() < 3) return false;
    TColgp_Array1OfPnt arr(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        arr(static_cast<int>(i) + 1) = points[i];
    GProp_PEquation eq(arr, tol);
    if (!eq.IsPlanar()) return false;
    plane = eq.Plane();
    // With a hint of (0,0,1) and a fitted normal of (0,0,-1) the dot product is -1, so the normal
    // is turned round. The new plane chooses its own in-plane axes; only the location and the
    // normal's line carry over.
    if (hint.Magnitude() > 0.0 && gp_Vec(plane.Axis().Direction()).Dot(hint) < 0.0) {
        plane = gp_Pln(plane.Location(), plane.Axis().Direction().Reversed());
    }
    return true;
}

// Appends to `out` without clearing it. Samples are even in parameter, not in length, and include
// both ends: a range of 0 to 10 with n = 5 gives 0, 2.5, 5, 7.5 and 10. Fewer than two samples are
// refused, which also keeps n - 1 from being zero.
void sample_edge(const TopoDS_Edge& e, int n, std::vector<gp_Pnt>& out) {
    double f = 0, l = 0;
    const Handle(Geom_Curve) c = edge_curve(e, f, l);
    if (c.IsNull() || n < 2) return;
    for (int i = 0; i < n; ++i)
        out.push_back(c->Value(f + (l - f) * i / (n - 1)));
}

} // namespace kernel

EDGE::~EDGE() {
    // The cache is keyed by address, and the entity pools hand addresses out again, so the entry
    // must go with the edge. This also frees its curve.
    kernel::cache().erase(this);
}

// Makes the curve on first request. The cache entry owns it, so the pointer holds only until the
// entry is rebuilt or the edge is deleted.
const curve* EDGE::geometry() const {
    kernel::EdgeGeometry* g = kernel::entry_of(this);
    if (!g || g->body.IsNull()) return nullptr;
    if (!g->geom_made) {
        // Set before the attempt, so an edge without a curve is not tried on every call.
        g->geom_made = true;
        double f = 0, l = 0;
        const Handle(Geom_Curve) c = kernel::edge_curve(g->body, f, l);
        if (!c.IsNull()) g->geom.reset(kernel::CurveRep::make(c));
    }
    return g->geom.get();
}

SPAinterval EDGE::param_range() const {
    const TopoDS_Edge& e = kernel::body_edge(this);
    if (e.IsNull()) return SPAinterval();
    double first = 0.0, last = 0.0;
    BRep_Tool::Range(e, first, last);
    return SPAinterval(first, last);
}

double EDGE::start_param() const {
    return param_range().start_pt();
}

double EDGE::end_param() const {
    return param_range().end_pt();
}

SPAposition EDGE::start_pos() const {
    const VERTEX* v = start();
    return v ? v->position() : SPAposition();
}

SPAposition EDGE::end_pos() const {
    const VERTEX* v = end();
    return v ? v->position() : SPAposition();
}

bool EDGE::closed() const {
    const kernel::Slot* s = kernel::slot_of(this);
    // Decided by the vertex slots, not by positions: 4 and 4 is closed, while -1 and -1 is not,
    // although the two are equal.
    return s && s->v0 >= 0 && s->v0 == s->v1;
}

// Measured in body space, so the body's scaling is not included: an edge 10 long in the model
// under a scaling of 2 gives 5. Zero stands for a missing or degenerate edge and also for a failed
// measurement.
double EDGE::length() const {
    const TopoDS_Edge& e = kernel::body_edge(this);
    if (e.IsNull() || BRep_Tool::Degenerated(e)) return 0.0;
    try {
        BRepAdaptor_Curve ad(e);
        return GCPnts_AbscissaPoint::Length(ad, 1e-9);
    } catch (const Standard_Failure&) {
        return 0.0;
    }
}

SPAposition VERTEX::position() const {
    const kernel::Slot* s = kernel::slot_of(this);
    if (!s || s->shape.IsNull() || s->shape.ShapeType() != TopAbs_VERTEX) return SPAposition();
    const SPAposition p = kernel::to_spa(
        BRep_Tool::Pnt(TopoDS::Vertex(kernel::placed_shape(*kernel::EntityAccess::rep(this), *s))));
    const SPAtransf t = kernel::transf_of(this);
    // Undone on the point itself, without the edge cache: a model point (7,0,0) under a
    // translation of (5,0,0) gives (2,0,0).
    return t.identity() ? p : p * t.inverse();
}
