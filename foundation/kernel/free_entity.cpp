// Free edges and faces: entities of no body. Each lives in a carrier body of its own that is
// never handed out; the edge or face stands for it.

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"

namespace kernel {

namespace {

// Finds the single entity of the wanted kind in a new carrier and marks it as the one that stands
// for the body. None or several of that kind is a failure, since the caller could not tell which
// to return.
template <class T> T* carried(BODY* carrier, int kind, const char* what) {
    BodyRep* rep = rep_of(carrier);
    const Topology& t = *rep->state.topo;
    if (t.by_kind[kind].size() != 1) fail(ALGORITHM_FAILED, what);
    T* top = static_cast<T*>(t.slots[t.by_kind[kind].front()].entity);
    rep->free_top = top;
    return top;
}

} // namespace

EDGE* make_free_edge(const TopoDS_Edge& e, const ShapeHistory* history,
                     const std::vector<Source>& sources) {
    if (e.IsNull()) fail(ALGORITHM_FAILED, "no edge");
    // The edge is turned forward first, so a reversed input gives an edge that runs along its
    // curve.
    return carried<EDGE>(create_body(e.Oriented(TopAbs_FORWARD), history, sources), K_EDGE,
                         "the curve gives no edge");
}

EDGE* make_free_edge(const Handle(Geom_Curve) & g, double first, double last) {
    if (g.IsNull()) fail(ALGORITHM_FAILED, "no curve");
    BRepBuilderAPI_MakeEdge mk(g, first, last);
    if (!mk.IsDone()) fail(ALGORITHM_FAILED, "the curve gives no edge");
    return make_free_edge(mk.Edge());
}

FACE* make_free_face(const TopoDS_Face& f) {
    if (f.IsNull()) fail(ALGORITHM_FAILED, "no face");
    return carried<FACE>(create_body(f), K_FACE, "the surface gives no face");
}

// Gives the carrier only for the marked entity itself: a vertex of a free edge gets null, as does
// an edge of an ordinary body.
BodyRep* free_rep(const ENTITY* e) {
    BodyRep* rep = e ? EntityAccess::rep(e) : nullptr;
    return rep && rep->free_top == e ? rep : nullptr;
}

// The kind is tested before the slot, so a stale face is reported as the wrong type and not as
// deleted.
EDGE* require_edge(ENTITY* e) {
    require_entity(e);
    if (!is_EDGE(e)) fail(WRONG_ENTITY_TYPE, "not an edge", e);
    if (!slot_of(e)) fail(DELETED_ENTITY, "the edge is no longer part of its body", e);
    return static_cast<EDGE*>(e);
}

} // namespace kernel
