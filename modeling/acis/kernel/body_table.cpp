// The topology table of a body: which entities a shape lists, in which order, under which keys.

#include <map>
#include <tuple>
#include <utility>

#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include "modeling/acis/kernel/occ_body.h"

namespace kernel {

// Drops location and orientation, so that each use of the same topology gives an equal key. A key
// holds the shape itself and not just its address, which keeps that address from being reused
// while the key lives.
TopoDS_Shape key_shape(const TopoDS_Shape& s) {
    if (s.IsNull()) return s;
    return s.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD);
}

// Keys are ordered by the addresses of the shapes, so the order may differ from run to run. It
// serves lookups only, and the listing order comes from the slots.
bool KeyLess::operator()(const Key& x, const Key& y) const {
    return std::make_tuple(x.kind, x.a.TShape().get(), x.b.TShape().get(), x.n) <
           std::make_tuple(y.kind, y.a.TShape().get(), y.b.TShape().get(), y.n);
}

int Topology::find(const Key& k) const {
    auto it = index.find(k);
    return it == index.end() ? -1 : it->second;
}

namespace {

// An empty compound counts as normalised. A loose face or edge or a nested compound directly under
// the root does not.
bool is_normalised(const TopoDS_Shape& s) {
    if (s.ShapeType() != TopAbs_COMPOUND) return false;
    for (TopoDS_Iterator it(s); it.More(); it.Next()) {
        const TopAbs_ShapeEnum t = it.Value().ShapeType();
        if (t != TopAbs_SOLID && t != TopAbs_SHELL && t != TopAbs_WIRE && t != TopAbs_VERTEX) {
            return false;
        }
    }
    return true;
}

struct Parts {
    std::vector<TopoDS_Shape> tops; // solids, shells, wires
    std::vector<TopoDS_Shape> faces, edges;
    std::vector<TopoDS_Shape> vertices; // lone ones
};

// Compounds are flattened to whatever depth. The iterator composes location and orientation on the
// way down, so each part keeps its place. Solids, shells and wires are kept whole, so the faces
// and edges inside them are not taken for loose ones.
void collect(const TopoDS_Shape& s, Parts& parts) {
    switch (s.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID:
        for (TopoDS_Iterator it(s); it.More(); it.Next())
            collect(it.Value(), parts);
        break;
    case TopAbs_SOLID:
    case TopAbs_SHELL:
    case TopAbs_WIRE:
        parts.tops.push_back(s);
        break;
    case TopAbs_FACE:
        parts.faces.push_back(s);
        break;
    case TopAbs_EDGE:
        parts.edges.push_back(s);
        break;
    case TopAbs_VERTEX:
        parts.vertices.push_back(s);
        break;
    default:
        break;
    }
}

// The edges of a wire as they are used (orientation composed down from the body), in the order
// the wire stores them, head to tail. The listing keeps that order, so it does not change when a
// reflection turns the faces round.
std::vector<TopoDS_Shape> edges_of(const TopoDS_Shape& wire) {
    std::vector<TopoDS_Shape> edges;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() == TopAbs_EDGE) edges.push_back(it.Value());
    }
    return edges;
}

const void* start_of(const TopoDS_Shape& e) {
    // The vertex is chosen with the edge's orientation applied, so a reversed edge starts where
    // its curve ends. Addresses are compared, so two separate vertices at the same point do not
    // join edges.
    return TopExp::FirstVertex(TopoDS::Edge(e), Standard_True).TShape().get();
}
const void* end_of(const TopoDS_Shape& e) {
    return TopExp::LastVertex(TopoDS::Edge(e), Standard_True).TShape().get();
}

// Whether the edges, as used, run head to tail through the order (1), tail to head (-1) or
// neither (0). Wires are stored either way round.
int chain_direction(const std::vector<TopoDS_Shape>& edges, bool ring) {
    const size_t n = edges.size();
    // A ring also compares the last edge with the first: four edges give four pairs in a ring and
    // three in an open chain. With no pairs to compare, the result is 1.
    const size_t pairs = ring ? n : (n ? n - 1 : 0);
    bool forward = true, backward = true;
    for (size_t i = 0; i < pairs; ++i) {
        const TopoDS_Shape& a = edges[i];
        const TopoDS_Shape& b = edges[(i + 1) % n];
        forward = forward && end_of(a) == start_of(b);
        backward = backward && end_of(b) == start_of(a);
    }
    // Both directions can hold at once, as in a ring of two edges p to q and q to p. Forward wins
    // then.
    return forward ? 1 : backward ? -1 : 0;
}

// The edges of a face's wire in an order that runs round the wire; `backwards` tells which way.
std::vector<TopoDS_Shape> ring_of(const TopoDS_Shape& wire, const TopoDS_Face& face,
                                  bool& backwards) {
    std::vector<TopoDS_Shape> edges = edges_of(wire);
    int dir = chain_direction(edges, true);
    if (dir == 0) {
        // Not stored head to tail: take the order of a walk round the wire.
        std::vector<TopoDS_Shape> walked;
        std::vector<bool> taken(edges.size(), false);
        for (BRepTools_WireExplorer we(TopoDS::Wire(wire), face); we.More(); we.Next()) {
            for (size_t i = 0; i < edges.size(); ++i) {
                // IsSame ignores orientation, and a seam stands in the wire twice. The marks make
                // the second visit take the second use instead of the first again.
                if (!taken[i] && edges[i].IsSame(we.Current())) {
                    taken[i] = true;
                    walked.push_back(edges[i]);
                    break;
                }
            }
        }
        // The walk may stop before it has met every edge. Its order is then discarded, because
        // using it would lose edges from the listing.
        if (walked.size() == edges.size()) {
            edges = std::move(walked);
            dir = chain_direction(edges, true);
        }
    }
    // A wire with no clear direction counts as not backwards.
    backwards = dir < 0;
    return edges;
}

// Fills a Topology in one walk from the root's children downwards. A parent is added before its
// children, so a slot's number is known when they refer to it. Slots are named by number, not by
// address, because the list grows during the walk.
class Scanner {
public:
    explicit Scanner(Topology& t) : t_(t) {}

    void root(const TopoDS_Shape& c) {
        switch (c.ShapeType()) {
        case TopAbs_SOLID: {
            const int lump = add(K_LUMP, Key{K_LUMP, key_shape(c), {}, 0}, c, -1);
            if (lump < 0) return;
            add_root(lump);
            for (TopoDS_Iterator it(c); it.More(); it.Next()) {
                if (it.Value().ShapeType() == TopAbs_SHELL) shell(it.Value(), lump);
            }
            break;
        }
        case TopAbs_SHELL: {
            // A shell outside a solid still gets a lump of its own. Lump and shell are then keyed
            // on the same shape and told apart by their kind.
            const int lump = add(K_LUMP, Key{K_LUMP, key_shape(c), {}, 1}, c, -1);
            if (lump < 0) return;
            add_root(lump);
            shell(c, lump);
            break;
        }
        case TopAbs_WIRE: {
            const int w = add(K_WIRE, Key{K_WIRE, key_shape(c), {}, 0}, c, -1);
            if (w < 0) return;
            add_root(w);
            t_.slots[w].closed = BRep_Tool::IsClosed(c);
            const std::vector<TopoDS_Shape> edges = edges_of(c);
            // The direction is read from the full list, because a degenerated edge still links its
            // neighbours. Such edges are left out only when the coedges are made.
            t_.slots[w].backwards = chain_direction(edges, t_.slots[w].closed) < 0;
            for (const TopoDS_Shape& e : edges) {
                if (!BRep_Tool::Degenerated(TopoDS::Edge(e))) coedge(e, c, w);
            }
            break;
        }
        case TopAbs_VERTEX: {
            // A lone vertex; one its body's edges already use is listed with them.
            const Key key{K_VERTEX, key_shape(c), {}, 0};
            if (t_.find(key) >= 0) return;
            const int v = add(K_VERTEX, key, c.Oriented(TopAbs_FORWARD), -1);
            if (v >= 0) add_root(v);
            break;
        }
        default:
            break;
        }
    }

private:
    void add_root(int i) {
        // For a root, pos is its place among the roots. For a child, add sets it to the place
        // among the parent's children.
        t_.slots[i].pos = static_cast<int>(t_.roots.size());
        t_.roots.push_back(i);
    }

    int add(int kind, Key key, const TopoDS_Shape& shape, int parent) {
        // Callers must test for -1 before using the result as an index, and they leave out
        // whatever lies below the repeated entity.
        if (t_.index.count(key)) return -1; // the same topology met twice: listed once
        const int i = static_cast<int>(t_.slots.size());
        Slot s;
        s.kind = kind;
        s.key = key;
        s.shape = shape;
        s.parent = parent;
        t_.slots.push_back(std::move(s));
        t_.index.emplace(std::move(key), i);
        t_.by_kind[kind].push_back(i);
        if (parent >= 0) {
            t_.slots[i].pos = static_cast<int>(t_.slots[parent].children.size());
            t_.slots[parent].children.push_back(i);
        }
        return i;
    }

    void shell(const TopoDS_Shape& sh, int lump) {
        const int s = add(K_SHELL, Key{K_SHELL, key_shape(sh), {}, 0}, sh, lump);
        if (s < 0) return;
        for (TopoDS_Iterator it(sh); it.More(); it.Next()) {
            if (it.Value().ShapeType() == TopAbs_FACE) face(it.Value(), s);
        }
    }

    void face(const TopoDS_Shape& f, int shell) {
        // A face shared by two shells, such as the wall between two solids, is listed under the
        // first one only.
        const int fs = add(K_FACE, Key{K_FACE, key_shape(f), {}, 0}, f, shell);
        if (fs < 0) return;
        const TopoDS_Face& face = TopoDS::Face(f);
        // A seam is an edge the face runs along twice. The surface's own record of closed
        // curves is not enough: an edge that lay on the seam of the surface it was cut from keeps
        // that record, though this face uses it once, and a copy of the geometry drops it.
        std::map<const void*, int> uses_in_face;
        for (TopoDS_Iterator wi(f); wi.More(); wi.Next()) {
            for (TopoDS_Iterator ei(wi.Value()); ei.More(); ei.Next())
                ++uses_in_face[ei.Value().TShape().get()];
        }
        for (TopoDS_Iterator wi(f); wi.More(); wi.Next()) {
            const TopoDS_Shape& w = wi.Value();
            if (w.ShapeType() != TopAbs_WIRE) continue;
            bool backwards = false;
            std::vector<TopoDS_Shape> uses = ring_of(w, face, backwards);
            std::vector<bool> dropped;
            for (const TopoDS_Shape& e : uses) {
                const TopoDS_Edge& edge = TopoDS::Edge(e);
                // Both conditions are needed. An edge used twice without being closed on the
                // surface, such as a slit, is a real boundary and stays listed.
                const bool seam =
                    uses_in_face[edge.TShape().get()] > 1 && BRep_Tool::IsClosed(edge, face);
                dropped.push_back(BRep_Tool::Degenerated(edge) || seam);
            }
            // A loop is a run of listed coedges between dropped ones (seams cut a periodic
            // face's wire into its real boundaries); runs are read from the first coedge after
            // the first dropped one, round the wire.
            const int m = static_cast<int>(uses.size());
            // For the side of a cylinder stored as bottom, seam, top, seam, the first dropped
            // index is 1. Reading goes 2, 3, 0, 1 and gives two runs, top and bottom. Starting
            // after a dropped edge also keeps a run that passes the end of the list in one piece:
            // with only index 2 of 4 dropped, the run is 3, 0, 1.
            int first_dropped = -1;
            for (int i = 0; i < m; ++i) {
                if (dropped[i]) {
                    first_dropped = i;
                    break;
                }
            }
            std::vector<std::vector<int>> runs;
            // With nothing dropped, the whole wire is one run in its stored order. A wire without
            // edges gives an empty run, which is skipped below.
            if (first_dropped < 0) {
                runs.emplace_back();
                for (int i = 0; i < m; ++i)
                    runs.back().push_back(i);
            } else {
                // If every edge is dropped, no run is opened and the wire gives no loop, as on a
                // full sphere with only a seam and degenerated edges.
                bool open = false;
                for (int k = 1; k <= m; ++k) {
                    const int i = (first_dropped + k) % m;
                    if (dropped[i]) {
                        open = false;
                        continue;
                    }
                    if (!open) runs.emplace_back();
                    open = true;
                    runs.back().push_back(i);
                }
            }
            int n = 0;
            for (const auto& run : runs) {
                if (run.empty()) continue;
                // The number in the key tells apart the loops cut from one wire; the cylinder side
                // above gives 0 and 1.
                const int loop = add(K_LOOP, Key{K_LOOP, key_shape(f), key_shape(w), n++}, w, fs);
                if (loop < 0) continue;
                t_.slots[loop].backwards = backwards;
                for (int i : run)
                    coedge(uses[i], f, loop);
            }
        }
    }

    void coedge(const TopoDS_Shape& e, const TopoDS_Shape& in, int parent) {
        const TopoDS_Shape ek = key_shape(e);
        const TopoDS_Shape ik = key_shape(in);
        // The count numbers the uses of one edge within the same face or wire, 0 for the first and
        // 1 for the second, so that both get a coedge with its own key.
        const int n = occurrences_[{ek.TShape().get(), ik.TShape().get()}]++;
        const int c = add(K_COEDGE, Key{K_COEDGE, ek, ik, n}, e, parent);
        if (c < 0) return;
        const int ed = edge(e);
        t_.slots[c].edge = ed;
        t_.slots[ed].uses.push_back(c);
    }

    int edge(const TopoDS_Shape& e) {
        const Key key{K_EDGE, key_shape(e), {}, 0};
        const int found = t_.find(key);
        if (found >= 0) return found;
        // An edge is stored forward whichever way its first coedge runs, so v0 and v1 follow the
        // curve. The coedge's own shape keeps the orientation of the use.
        const TopoDS_Shape forward = e.Oriented(TopAbs_FORWARD);
        const int ed = add(K_EDGE, key, forward, -1);
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(TopoDS::Edge(forward), v0, v1);
        // An edge can lack a vertex at an end, as one without bounds does. That field then keeps
        // its initial value.
        if (!v0.IsNull()) t_.slots[ed].v0 = vertex(v0, ed);
        if (!v1.IsNull()) t_.slots[ed].v1 = vertex(v1, ed);
        return ed;
    }

    int vertex(const TopoDS_Shape& v, int ed) {
        const Key key{K_VERTEX, key_shape(v), {}, 0};
        int vs = t_.find(key);
        if (vs < 0) vs = add(K_VERTEX, key, v.Oriented(TopAbs_FORWARD), -1);
        // The reference is taken after add, which can move the slots.
        auto& uses = t_.slots[vs].uses;
        // A closed edge has the same vertex at both ends and is noted once. Checking the last
        // entry is enough, because edge handles both its ends one after the other.
        if (uses.empty() || uses.back() != ed) uses.push_back(ed);
        return vs;
    }

    Topology& t_;
    // How often each pair of edge and owning face or wire has been met so far, by address; coedge
    // numbers its keys from this.
    std::map<std::pair<const void*, const void*>, int> occurrences_;
};

} // namespace

// Brings a shape to the form scan_topology reads. A shape already in that form is returned as it
// is, and a null shape gives an empty compound.
TopoDS_Shape normalise_body_shape(const TopoDS_Shape& s) {
    BRep_Builder b;
    if (!s.IsNull() && is_normalised(s)) return s;
    Parts parts;
    if (!s.IsNull()) collect(s, parts);
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (const TopoDS_Shape& t : parts.tops)
        b.Add(c, t);
    // Loose faces all go into one shell, and loose edges into one wire, whether or not they touch.
    // Each group therefore becomes a single root.
    if (!parts.faces.empty()) {
        TopoDS_Shell sh;
        b.MakeShell(sh);
        for (const TopoDS_Shape& f : parts.faces)
            b.Add(sh, f);
        b.Add(c, sh);
    }
    if (!parts.edges.empty()) {
        TopoDS_Wire w;
        b.MakeWire(w);
        for (const TopoDS_Shape& e : parts.edges)
            b.Add(w, e);
        b.Add(c, w);
    }
    // Lone vertices come last, so that the scan has listed the edges by then and can pass over a
    // vertex they already use.
    for (const TopoDS_Shape& v : parts.vertices)
        b.Add(c, v);
    return c;
}

// Only the direct children of root are read as roots, and a loose face or edge there is ignored.
// The shape should therefore have gone through normalise_body_shape first.
Topology scan_topology(const TopoDS_Shape& root) {
    Topology t;
    Scanner scanner(t);
    for (TopoDS_Iterator it(root); it.More(); it.Next())
        scanner.root(it.Value());
    return t;
}

// Null for a null entity or one without a body representation.
const Topology* topology_of(const ENTITY* e) {
    const BodyRep* rep = e ? EntityAccess::rep(e) : nullptr;
    return rep ? &rep->state.topo : nullptr;
}

const Slot* slot_of(const ENTITY* e) {
    const Topology* t = topology_of(e);
    const int i = e ? EntityAccess::slot(e) : -1;
    // The number kept in an entity can lie outside the present table. The range check turns that
    // into null instead of a read past the end.
    if (!t || i < 0 || i >= static_cast<int>(t->slots.size())) return nullptr;
    return &t->slots[i];
}

TopoDS_Shape shape_of(const ENTITY* e) {
    // A body has no slot of its own, so its whole shape is returned. For other entities a null
    // shape means that no slot was found, and callers must test for it.
    if (is_BODY(e)) return EntityAccess::rep(e)->state.shape;
    const Slot* s = slot_of(e);
    return s ? s->shape : TopoDS_Shape();
}

BodyRep* rep_of(const BODY* b) {
    return b ? EntityAccess::rep(b) : nullptr;
}

const TopoDS_Shape& body_shape(const BODY* b) {
    // The body must not be null and must have a representation, as neither is checked here. The
    // reference points into the body's state, so it shows a later change of the shape.
    return rep_of(b)->state.shape;
}

} // namespace kernel
