// Round and chamfer blends of edges on Open CASCADE's fillet and chamfer builders, with the blend
// marks of the two-phase calls.

#include "modeling/acis/kernel/api_blend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Vec.hxx>

#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/attrib.h"
#include "modeling/acis/kernel/bracket.h"
#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_history.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/options.h"
#include "modeling/acis/kernel/topology.h"

using namespace kernel;

namespace {

// Rounds or chamfers edges of one body, either at once or in two phases, where the set calls hang
// a mark on each edge and the fix call turns marks into blends. Both routes meet in run_blends,
// which builds the new shape, works out which old edges live on, and installs the result with that
// history. Two queries walk from edge to edge through shared vertices, one over marked edges and
// one along a tangent chain.
enum class BlendKind { round, chamfer };

// One edge's blend: a round from first to second radius, or a chamfer of first (on the edge's
// first face) and second range.
struct Blend {
    EDGE* edge = nullptr;
    BlendKind kind = BlendKind::round;
    double first = 0, second = 0;
    FACE* face = nullptr; // a chamfer's first range lies on it when it is one of the edge's
};

// The mark the set_ calls leave on an edge until it is fixed.
class ATTRIB_BLEND_MARK : public ATTRIB_SYS {
public:
    static int type() {
        static const int t = register_entity_type("blend_mark");
        return t;
    }
    ATTRIB_BLEND_MARK(ENTITY* owner, BlendKind kind, double first, double second)
        : ATTRIB_SYS(owner), kind_(kind), first_(first), second_(second) {}
    int identity(int level = 0) const override {
        return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
    }
    const char* type_name() const override { return "blend_mark"; }
    ATTRIB* make_copy() const override {
        return new ATTRIB_BLEND_MARK(nullptr, kind_, first_, second_);
    }
    BlendKind kind_;
    double first_, second_;
};

ATTRIB_BLEND_MARK* mark_of(const EDGE* edge) {
    return static_cast<ATTRIB_BLEND_MARK*>(find_leaf_attrib(edge, ATTRIB_BLEND_MARK::type()));
}

// A size has to exceed the length tolerance SPAresabs, not merely 0; NaN and infinity fail as
// well.
bool positive(double v) {
    return std::isfinite(v) && v > SPAresabs;
}

// The common body of the edges; raises for an empty list, a non-edge or edges of two bodies.
BodyRep* edges_rep(const std::vector<EDGE*>& edges) {
    if (edges.empty()) fail(NULL_ARGUMENT, "no edges to blend");
    BodyRep* rep = nullptr;
    for (EDGE* e : edges) {
        require_entity(e);
        if (!is_EDGE(e)) fail(WRONG_ENTITY_TYPE, "not an edge", e);
        BodyRep* r = EntityAccess::rep(e);
        // From the second edge on, each must share the first one's body, because a builder works
        // on a single shape.
        if (!r || (rep && r != rep)) fail(BAD_ARGUMENT, "the edges are not of one body");
        rep = r;
        // run_blends dereferences the slot of each edge without a test of its own and relies on
        // this check.
        if (!slot_of(e)) fail(DELETED_ENTITY, "a stale edge", e);
    }
    return rep;
}

// Checks while it converts, so callers get real edges or an error. An empty list gives an empty
// vector, not an error.
std::vector<EDGE*> edges_of(const ENTITY_LIST& list) {
    std::vector<EDGE*> out;
    for (int i = 0; i < list.count(); ++i) {
        ENTITY* e = list[i];
        if (!e) fail(NULL_ARGUMENT, "a null entry in the edge list");
        if (!is_EDGE(e)) fail(WRONG_ENTITY_TYPE, "not an edge", e);
        out.push_back(static_cast<EDGE*>(e));
    }
    return out;
}

// The builder's tolerances follow the session's when a retry has loosened them.
template <class Builder> void loosen(Builder& b) {
    const double abs = SPAresabs, fit = SPAresfit;
    // Up to these limits the builder keeps its own settings. With abs at 1e-3 and fit at 5e-4 the
    // second and fourth values become 1e-3, while the last stays at its floor of 1e-3.
    if (abs <= 1e-4 && fit <= 1e-3) return;
    b.SetParams(1e-2, std::max(1e-4, abs), 1e-5, std::max(1e-4, abs), 1e-5, std::max(1e-3, fit));
}

struct Place {
    // Serves to compare identity. It holds no reference of its own, so a Place must not outlive
    // the edge it was taken from.
    const Geom_Curve* curve = nullptr;
    TopLoc_Location at;
    gp_Pnt a, b, mid;
    bool ok = false;
};

Place place_of(const TopoDS_Edge& e) {
    Place p;
    // A degenerated edge, like one without a 3D curve below, comes back with ok false and so takes
    // no part in the matching.
    if (BRep_Tool::Degenerated(e)) return p;
    double f = 0, l = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, p.at, f, l);
    if (c.IsNull()) return p;
    p.curve = c.get();
    BRepAdaptor_Curve ac(e);
    p.a = ac.Value(ac.FirstParameter());
    p.b = ac.Value(ac.LastParameter());
    // The middle tells apart edges that share both ends: two halves of one circle have the same
    // end points, but their middles lie a diameter apart.
    p.mid = ac.Value(0.5 * (ac.FirstParameter() + ac.LastParameter()));
    p.ok = true;
    return p;
}

// The history of one builder's step. The builders rebuild edges they leave in place or only
// shorten (the edges of trimmed faces) and report them deleted or not at all: such an edge is
// followed to the result edge on its curve or on its place, so that it keeps its entity.
template <class Builder>
Handle(BRepTools_History)
    blend_history(Builder& algo, const TopoDS_Shape& input, const TopoDS_Shape& result) {
    Handle(BRepTools_History) h = new BRepTools_History;
    TopTools_IndexedMapOfShape after;
    TopExp::MapShapes(result, TopAbs_EDGE, after);
    // Entry k stands for edge k + 1 of the map, which counts from 1. A set flag keeps the search
    // below from giving that result edge to another old edge.
    std::vector<bool> taken(static_cast<size_t>(after.Extent()), false);
    std::vector<TopoDS_Shape> lost;
    for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE}) {
        TopTools_IndexedMapOfShape before;
        TopExp::MapShapes(input, type, before);
        for (int i = 1; i <= before.Extent(); ++i) {
            const TopoDS_Shape& s = before(i);
            const bool deleted = algo.IsDeleted(s);
            const TopTools_ListOfShape& mods = algo.Modified(s);
            if (!deleted) {
                for (const TopoDS_Shape& m : mods) {
                    h->AddModified(s, m);
                    if (type == TopAbs_EDGE && after.FindIndex(m) > 0)
                        taken[static_cast<size_t>(after.FindIndex(m) - 1)] = true;
                }
            }
            // Vertices and faces are settled by the builder's report alone; just the edges go on
            // to the search for a successor.
            if (type != TopAbs_EDGE) {
                if (deleted) h->Remove(s);
                continue;
            }
            const int j = after.FindIndex(s);
            // An edge found unchanged in the result needs no history entry. One reported deleted,
            // or neither modified nor present, is lost for now; one with reported modifications is
            // already settled.
            if (!deleted && mods.IsEmpty() && j > 0) {
                taken[static_cast<size_t>(j - 1)] = true;
            } else if (deleted || mods.IsEmpty()) {
                lost.push_back(s);
            }
        }
    }
    // The search waits until all edges have claimed their reported successors. Otherwise a lost
    // edge could take a result edge that the builder assigns to a later one.
    std::vector<Place> places(taken.size());
    for (size_t k = 0; k < places.size(); ++k) {
        if (!taken[k]) places[k] = place_of(TopoDS::Edge(after(static_cast<int>(k) + 1)));
    }
    const double tol = 1e-7;
    for (const TopoDS_Shape& s : lost) {
        const Place p = place_of(TopoDS::Edge(s));
        int match = 0;
        for (size_t k = 0; p.ok && k < places.size() && !match; ++k) {
            const Place& q = places[k];
            if (taken[k] || !q.ok) continue;
            // The same curve object at the same location is enough, so a shortened edge is
            // recognised although its ends have moved. The place test serves edges whose curve was
            // rebuilt, and accepts the ends in either order.
            const bool sameCurve = q.curve == p.curve && q.at.IsEqual(p.at);
            const bool samePlace = ((p.a.Distance(q.a) < tol && p.b.Distance(q.b) < tol) ||
                                    (p.a.Distance(q.b) < tol && p.b.Distance(q.a) < tol)) &&
                                   p.mid.Distance(q.mid) < tol;
            if (sameCurve || samePlace) match = static_cast<int>(k) + 1;
        }
        if (match) {
            taken[static_cast<size_t>(match - 1)] = true;
            h->AddModified(s, after(match));
        } else if (algo.IsDeleted(s)) {
            // An edge is recorded as removed only when the builder says so; one that merely found
            // no match gets no entry.
            h->Remove(s);
        }
    }
    return h;
}

// Runs one builder over the blends (all of one kind and one body) and installs its result.
void run_blends(const char* name, const std::vector<Blend>& blends) {
    std::vector<EDGE*> edges;
    for (const Blend& b : blends)
        edges.push_back(b.edge);
    // All edges are checked here, before any builder starts.
    BodyRep* rep = edges_rep(edges);
    const TopLoc_Location at = rep->state.shape.Location();
    // The builder works on the shape without its placement, and install gets the result with the
    // placement put back. The history has to be recorded on the bare shapes too, or its inputs
    // would not match those the builder reports on.
    const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
    ShapeHistory history;
    history.add_input(bare);
    TopoDS_Shape result;
    if (blends.front().kind == BlendKind::round) {
        BRepFilletAPI_MakeFillet fillet(bare);
        loosen(fillet);
        for (const Blend& b : blends) {
            const TopoDS_Edge e = TopoDS::Edge(slot_of(b.edge)->shape);
            // Radii 2 and 2 make a constant round; 2 and 5 make one whose radius changes from 2 to
            // 5 along the edge.
            if (b.first == b.second)
                fillet.Add(b.first, e);
            else
                fillet.Add(b.first, b.second, e);
        }
        // The body has not been changed up to here, so stopping at this point leaves it as it was.
        poll_interrupt(name);
        fillet.Build();
        require_done(fillet, "blend");
        result = fillet.Shape();
        history.step(blend_history(fillet, bare, result));
    } else {
        BRepFilletAPI_MakeChamfer chamfer(bare);
        for (const Blend& b : blends) {
            const TopoDS_Edge e = TopoDS::Edge(slot_of(b.edge)->shape);
            // Equal ranges look the same from both sides, so no reference face is needed. With 2
            // and 5 it matters which face gets the 2.
            if (b.first == b.second) {
                chamfer.Add(b.first, e);
                continue;
            }
            ENTITY_LIST faces;
            check_outcome(api_get_faces(b.edge, faces));
            if (faces.count() < 1) fail(BAD_ARGUMENT, "the edge has no face to chamfer", b.edge);
            ENTITY* left = faces[0];
            // One face is passed for a whole list of edges, so it counts just for the edges it
            // bounds; the others measure the first range on their own first face.
            if (b.face && faces.lookup(b.face) >= 0) left = b.face;
            const Slot* f = slot_of(left);
            if (!f) fail(DELETED_ENTITY, "a stale face", left);
            chamfer.Add(b.first, b.second, e, TopoDS::Face(f->shape));
        }
        poll_interrupt(name);
        chamfer.Build();
        require_done(chamfer, "chamfer");
        result = chamfer.Shape();
        history.step(blend_history(chamfer, bare, result));
    }
    if (result.IsNull()) fail(ALGORITHM_FAILED, "the blend gave no shape");
    install(*rep, result.Located(at), history, {Source{rep, Role::target}});
}

// The whole list is converted before the first mark is set, so a null or non-edge entry leaves the
// existing marks alone.
void set_marks(const ENTITY_LIST& list, BlendKind kind, double first, double second) {
    for (EDGE* e : edges_of(list)) {
        require_entity(e);
        // The old mark goes first, so setting an edge twice replaces its sizes instead of stacking
        // marks.
        if (ATTRIB_BLEND_MARK* old = mark_of(e)) old->lose();
        new ATTRIB_BLEND_MARK(e, kind, first, second);
    }
}

void no_setbacks(double start, double end) {
    if (start != 0.0 || end != 0.0) fail(NOT_SUPPORTED, "blend setbacks are not supported");
}

} // namespace

outcome api_blend_edges(int count, EDGE* edges[], double radius) {
    ENTITY_LIST list;
    // A null array or a count of 0 gives an empty list, which the overload below refuses.
    for (int i = 0; edges && i < count; ++i) {
        if (!edges[i]) return outcome(NULL_ARGUMENT, "a null edge to blend");
        list.add(edges[i]);
    }
    return api_blend_edges(list, radius);
}

outcome api_blend_edges(const ENTITY_LIST& list, double radius) {
    return run_api("api_blend_edges", [&] {
        if (!positive(radius)) fail(BAD_ARGUMENT, "the blend radius is not above 0");
        std::vector<Blend> blends;
        for (EDGE* e : edges_of(list))
            blends.push_back({e, BlendKind::round, radius, radius});
        if (blends.empty()) fail(NULL_ARGUMENT, "no edges to blend");
        run_blends("api_blend_edges", blends);
    });
}

outcome api_chamfer_edges(const ENTITY_LIST& list, double left, double right, FACE* left_face) {
    return run_api("api_chamfer_edges", [&] {
        // A finite negative second range means the same as the first: 3 and -1 become 3 and 3.
        // Zero and minus infinity are not replaced and fail the next test.
        if (right < 0.0 && std::isfinite(right)) right = left;
        if (!positive(left) || !positive(right))
            fail(BAD_ARGUMENT, "the chamfer ranges are not above 0");
        std::vector<Blend> blends;
        for (EDGE* e : edges_of(list))
            blends.push_back({e, BlendKind::chamfer, left, right, left_face});
        if (blends.empty()) fail(NULL_ARGUMENT, "no edges to chamfer");
        run_blends("api_chamfer_edges", blends);
    });
}

outcome api_set_const_rounds(const ENTITY_LIST& edges, double radius, double start_setback,
                             double end_setback) {
    return run_api("api_set_const_rounds", [&] {
        if (!positive(radius)) fail(BAD_ARGUMENT, "the blend radius is not above 0");
        // Runs before any mark is set, so a refused setback changes nothing.
        no_setbacks(start_setback, end_setback);
        set_marks(edges, BlendKind::round, radius, radius);
    });
}

outcome api_set_var_rounds(const ENTITY_LIST& edges, double start_radius, double end_radius) {
    return run_api("api_set_var_rounds", [&] {
        if (!positive(start_radius) || !positive(end_radius))
            fail(BAD_ARGUMENT, "the blend radii are not above 0");
        set_marks(edges, BlendKind::round, start_radius, end_radius);
    });
}

outcome api_set_const_chamfers(const ENTITY_LIST& edges, double left, double right,
                               double start_setback, double end_setback) {
    return run_api("api_set_const_chamfers", [&] {
        if (right < 0.0 && std::isfinite(right)) right = left;
        if (!positive(left) || !positive(right))
            fail(BAD_ARGUMENT, "the chamfer ranges are not above 0");
        no_setbacks(start_setback, end_setback);
        set_marks(edges, BlendKind::chamfer, left, right);
    });
}

outcome api_blend_graph(EDGE* from, ENTITY_LIST& graph) {
    // Collected apart and appended on success, so a failure leaves the caller's list untouched.
    ENTITY_LIST found;
    const outcome r = run_api("api_blend_graph", [&] {
        require_entity(from);
        if (!is_EDGE(from)) fail(WRONG_ENTITY_TYPE, "not an edge", from);
        if (!mark_of(from)) fail(BAD_ARGUMENT, "the edge carries no blend", from);
        BODY* body = EntityAccess::rep(from) ? EntityAccess::rep(from)->body : nullptr;
        ENTITY_LIST all;
        check_outcome(api_get_edges(body ? static_cast<ENTITY*>(body) : from, all));
        found.add(from);
        // Grow through shared vertices until no marked edge joins.
        for (int i = 0; i < found.count(); ++i) {
            // found is both result and queue: edges added below are visited in later rounds. For
            // marked edges A, B, C in a row, starting at A, the first round adds B and the second
            // adds C.
            EDGE* e = static_cast<EDGE*>(found[i]);
            for (int j = 0; j < all.count(); ++j) {
                EDGE* o = static_cast<EDGE*>(all[j]);
                // The lookup stops an edge from joining twice, which also ends the loop. An
                // unmarked edge is not crossed, even when marked ones lie beyond it.
                if (found.lookup(o) >= 0 || !mark_of(o)) continue;
                if (o->start() == e->start() || o->start() == e->end() || o->end() == e->start() ||
                    o->end() == e->end())
                    found.add(o);
            }
        }
    });
    if (r.ok()) graph.add(found);
    return r;
}

outcome api_fix_blends(const ENTITY_LIST& list) {
    return run_api("api_fix_blends", [&] {
        std::vector<Blend> blends;
        for (EDGE* e : edges_of(list)) {
            require_entity(e);
            const ATTRIB_BLEND_MARK* m = mark_of(e);
            // Unmarked edges are passed over, but a list without a single mark is an error.
            if (!m) continue;
            // A builder makes one kind of blend, so the first mark found sets the kind, and a
            // mixed list fails before anything is built.
            if (!blends.empty() && blends.front().kind != m->kind_)
                fail(NOT_SUPPORTED, "rounds and chamfers cannot be fixed together", e);
            blends.push_back({e, m->kind_, m->first_, m->second_});
        }
        if (blends.empty()) fail(BAD_ARGUMENT, "no edge of the list carries a blend");
        run_blends("api_fix_blends", blends);
        // Marks come off only after the result is installed; a failed build raises before this,
        // and the marks stay for another try. The edge is tested again because blending may have
        // taken it out of the body.
        for (const Blend& b : blends) {
            if (is_EDGE(b.edge) && slot_of(b.edge))
                if (ATTRIB_BLEND_MARK* m = mark_of(b.edge)) m->lose();
        }
    });
}

bool blend_marked(const EDGE* edge) {
    return edge && mark_of(edge);
}

namespace {

// The unit direction in which the edge leaves vertex v (into the edge); zero when v is not one of
// its ends or the curve has no tangent there.
gp_Vec leaving(const EDGE* e, const VERTEX* v) {
    if (e->start() != v && e->end() != v) return gp_Vec();
    const TopoDS_Shape s = shape_of(e), vs = shape_of(v);
    if (s.IsNull() || vs.IsNull() || s.ShapeType() != TopAbs_EDGE) return gp_Vec();
    BRepAdaptor_Curve c(TopoDS::Edge(s));
    const gp_Pnt at = BRep_Tool::Pnt(TopoDS::Vertex(vs));
    const double t0 = c.FirstParameter(), t1 = c.LastParameter();
    // The end of the curve at the vertex, found by position so orientation cannot mislead.
    const bool atFirst = c.Value(t0).Distance(at) <= c.Value(t1).Distance(at);
    gp_Pnt p;
    gp_Vec d;
    c.D1(atFirst ? t0 : t1, p, d);
    // Too short a derivative gives no direction. The zero vector returned instead is what the
    // length tests against 0.5 in the chain walk filter out, a valid direction having length 1.
    if (d.Magnitude() < 1e-12) return gp_Vec();
    d.Normalize();
    // The derivative points towards growing parameters, which leads into the edge at its first end
    // but out of it at its last, hence the change of sign.
    return atFirst ? d : -d;
}

} // namespace

outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& chain) {
    ENTITY_LIST found;
    const outcome r = run_api("api_smooth_edge_seq", [&] {
        require_entity(edge);
        if (!is_EDGE(edge)) fail(WRONG_ENTITY_TYPE, "not an edge", edge);
        BodyRep* rep = EntityAccess::rep(edge);
        if (!rep || !slot_of(edge)) fail(DELETED_ENTITY, "a stale edge", edge);
        ENTITY_LIST all;
        check_outcome(api_get_edges(rep->body ? static_cast<ENTITY*>(rep->body) : edge, all));
        found.add(edge);
        std::vector<ENTITY*> ahead, behind;
        // Walks from `e` through vertex v, away from e, while one smooth neighbour goes on.
        auto walk = [&](EDGE* e, VERTEX* v, std::vector<ENTITY*>& out) {
            while (v) {
                // The direction of arrival is the reverse of the one leading back into e. A
                // neighbour continues the chain when it leaves v within 0.01 radians of it, about
                // 0.57 degrees.
                const gp_Vec in = -leaving(e, v);
                if (in.Magnitude() < 0.5) return;
                EDGE* next = nullptr;
                for (int j = 0; j < all.count() && !next; ++j) {
                    EDGE* o = static_cast<EDGE*>(all[j]);
                    // Edges already found are passed over, so a walk round a closed loop ends when
                    // it is back at the start.
                    if (o == e || found.lookup(o) >= 0) continue;
                    const gp_Vec out_dir = leaving(o, v);
                    if (out_dir.Magnitude() > 0.5 && in.Angle(out_dir) < 0.01) next = o;
                }
                if (!next) return;
                found.add(next);
                out.push_back(next);
                v = next->start() == v ? next->end() : next->start();
                e = next;
            }
        };
        walk(edge, edge->end(), ahead);
        // An edge closed on itself has a single vertex, from which the first walk has already
        // gone.
        if (edge->start() != edge->end()) walk(edge, edge->start(), behind);
        // During the walks found served to recognise visited edges; now it is refilled in output
        // order. In a chain A, B, C, D started at B with its end towards C, the order is B, C, D,
        // A.
        found.clear();
        found.add(edge);
        for (ENTITY* e : ahead)
            found.add(e);
        for (ENTITY* e : behind)
            found.add(e);
    });
    if (r.ok()) chain.add(found);
    return r;
}
