// The topology table of a body: which entities a shape lists, in which order, under which keys.

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include <BRepBuilderAPI_ModifyShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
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

#include "foundation/kernel/occ_body.h"

namespace kernel {

TopoDS_Shape key_shape(const TopoDS_Shape& s) {
    if (s.IsNull()) return s;
    TopoDS_Shape k;
    k.TShape(s.TShape());
    k.Orientation(TopAbs_FORWARD);
    return k;
}

void SlotList::push_back(int v) {
    if (size_ == capacity_) {
        const unsigned grown = capacity_ * 2;
        int* more = new int[grown];
        std::copy(data(), data() + size_, more);
        delete[] heap_;
        heap_ = more;
        capacity_ = grown;
    }
    (heap_ ? heap_ : local_)[size_++] = v;
}

bool SlotList::operator==(const SlotList& o) const {
    return size_ == o.size_ && std::equal(begin(), end(), o.begin());
}

void SlotList::copy_from(const SlotList& o) {
    size_ = o.size_;
    if (o.size_ <= kLocal) {
        heap_ = nullptr;
        capacity_ = kLocal;
        std::copy(o.begin(), o.end(), local_);
    } else {
        heap_ = new int[o.size_];
        capacity_ = o.size_;
        std::copy(o.begin(), o.end(), heap_);
    }
}

void SlotList::take(SlotList& o) noexcept {
    size_ = o.size_;
    capacity_ = o.capacity_;
    heap_ = o.heap_;
    if (!heap_) std::copy(o.local_, o.local_ + o.size_, local_);
    o.heap_ = nullptr;
    o.size_ = 0;
    o.capacity_ = kLocal;
}

void SlotList::release() noexcept {
    delete[] heap_;
    heap_ = nullptr;
    size_ = 0;
    capacity_ = kLocal;
}

size_t KeyIndex::home(const KeyId& k) const {
    auto mix = [](size_t h, size_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    };
    size_t h = reinterpret_cast<size_t>(k.a) * 0x9e3779b97f4a7c15ull;
    h = mix(h, reinterpret_cast<size_t>(k.b) * 0xc2b2ae3d27d4eb4full);
    h = mix(h, static_cast<size_t>(k.kind) << 24 ^ static_cast<size_t>(k.n));
    return (h ^ h >> 29) & (table_.size() - 1);
}

int KeyIndex::find(const KeyId& k, const std::vector<Slot>& slots) const {
    if (table_.empty()) return -1;
    for (size_t i = home(k);; i = (i + 1) & (table_.size() - 1)) {
        const int at = table_[i];
        if (at < 0) return -1;
        if (slots[size_t(at)].key == k) return at;
    }
}

int KeyIndex::insert(int slot, const std::vector<Slot>& slots) {
    if (2 * (count_ + 1) > table_.size()) reserve(count_ + 1, slots);
    const KeyId& k = slots[size_t(slot)].key;
    for (size_t i = home(k);; i = (i + 1) & (table_.size() - 1)) {
        int& at = table_[i];
        if (at < 0) {
            at = slot;
            ++count_;
            return slot;
        }
        if (slots[size_t(at)].key == k) return at;
    }
}

void KeyIndex::reserve(size_t n, const std::vector<Slot>& slots) {
    size_t size = 64;
    while (size < 2 * n)
        size *= 2;
    if (size <= table_.size()) return;
    std::vector<int> old(size, -1);
    old.swap(table_);
    count_ = 0;
    for (int at : old) {
        if (at >= 0) insert(at, slots);
    }
}

KeyId key_id(const Key& k) {
    return KeyId{k.kind, k.a.TShape().get(), k.b.TShape().get(), k.n};
}

int Topology::find(const KeyId& k) const {
    return index.find(k, slots);
}

int Topology::find(const Key& k) const {
    return find(key_id(k));
}

std::shared_ptr<const Topology> BodyState::empty_topology() {
    static const auto* empty = new std::shared_ptr<const Topology>(std::make_shared<Topology>());
    return *empty;
}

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

namespace {

struct Parts {
    std::vector<TopoDS_Shape> tops; // solids, shells, wires
    std::vector<TopoDS_Shape> faces, edges;
    std::vector<TopoDS_Shape> vertices; // lone ones
};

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

// An edge as a wire uses it (orientation composed down from the body), with the shared
// vertices it runs from and to.
struct Use {
    TopoDS_Shape edge;
    TopoDS_Vertex from, to;
};

Use use_of(const TopoDS_Shape& e) {
    Use u{e, {}, {}};
    TopExp::Vertices(TopoDS::Edge(e), u.from, u.to, Standard_True);
    return u;
}

// The edges of a wire in the order the wire stores them, head to tail. The listing keeps that
// order, so it does not change when a reflection turns the faces round.
void edges_of(const TopoDS_Shape& wire, std::vector<Use>& uses) {
    uses.clear();
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() == TopAbs_EDGE) uses.push_back(use_of(it.Value()));
    }
}

// Whether the edges, as used, run head to tail through the order (1), tail to head (-1) or
// neither (0). Wires are stored either way round.
int chain_direction(const std::vector<Use>& edges, bool ring) {
    const size_t n = edges.size();
    const size_t pairs = ring ? n : (n ? n - 1 : 0);
    bool forward = true, backward = true;
    for (size_t i = 0; i < pairs && (forward || backward); ++i) {
        const Use& a = edges[i];
        const Use& b = edges[(i + 1) % n];
        forward = forward && a.to.TShape() == b.from.TShape();
        backward = backward && b.to.TShape() == a.from.TShape();
    }
    return forward ? 1 : backward ? -1 : 0;
}

// A wire whose edges, as used, run from one vertex to the next with each vertex starting
// exactly one edge and ending exactly one (no degenerate or seam edge meets a vertex twice):
// its walk is the chain from the first stored edge, which is the order a walk round the wire
// takes. False when the wire is not such a ring.
bool simple_ring(const std::vector<Use>& edges, std::vector<Use>& out) {
    const size_t n = edges.size();
    out.clear();
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i) {
        if (edges[i].from.IsNull() || edges[i].to.IsNull()) return false;
        for (size_t j = i + 1; j < n; ++j) {
            if (edges[i].from.TShape() == edges[j].from.TShape() ||
                edges[i].to.TShape() == edges[j].to.TShape())
                return false;
        }
    }
    std::vector<bool> taken(n, false);
    size_t at = 0;
    for (size_t k = 0; k < n; ++k) {
        taken[at] = true;
        out.push_back(edges[at]);
        if (k + 1 == n) break;
        size_t next = n;
        for (size_t j = 0; j < n; ++j) {
            if (!taken[j] && edges[j].from.TShape() == edges[at].to.TShape()) {
                next = j;
                break;
            }
        }
        if (next == n) return false;
        at = next;
    }
    return out.back().to.TShape() == out.front().from.TShape();
}

// The edges of a face's wire in an order that runs round the wire; `backwards` tells which way.
// `walked` is scratch space, swapped with `edges` so that both keep their room.
void ring_of(const TopoDS_Shape& wire, const TopoDS_Face& face, std::vector<Use>& edges,
             std::vector<Use>& walked, bool& backwards) {
    edges_of(wire, edges);
    int dir = chain_direction(edges, true);
    if (dir == 0) {
        // Not stored head to tail: take the order of a walk round the wire (a simple ring's
        // without the explorer, which costs more than the rest of the scan).
        if (simple_ring(edges, walked)) {
            edges.swap(walked);
            backwards = chain_direction(edges, true) < 0;
            return;
        }
        walked.clear();
        std::vector<bool> taken(edges.size(), false);
        for (BRepTools_WireExplorer we(TopoDS::Wire(wire), face); we.More(); we.Next()) {
            for (size_t i = 0; i < edges.size(); ++i) {
                if (!taken[i] && edges[i].edge.IsSame(we.Current())) {
                    taken[i] = true;
                    walked.push_back(edges[i]);
                    break;
                }
            }
        }
        if (walked.size() == edges.size()) {
            edges.swap(walked);
            dir = chain_direction(edges, true);
        }
    }
    backwards = dir < 0;
}

// Whether a body wire closes up, as BRep_Tool::IsClosed tells. A wire of one plain edge with
// its two vertices (every free edge's carrier) closes when they are the same vertex; the
// general test sets up a map and an allocator of its own per call, which costs more than the
// rest of such a wire's scan.
bool wire_closed(const TopoDS_Shape& wire) {
    auto plain = [](const TopoDS_Shape& s) {
        return s.Orientation() == TopAbs_FORWARD || s.Orientation() == TopAbs_REVERSED;
    };
    TopoDS_Iterator it(wire);
    if (it.More()) {
        const TopoDS_Shape e = it.Value();
        it.Next();
        if (!it.More() && e.ShapeType() == TopAbs_EDGE && plain(e) &&
            !BRep_Tool::Degenerated(TopoDS::Edge(e))) {
            TopoDS_Shape v[2];
            int n = 0;
            for (TopoDS_Iterator vi(e); vi.More() && n <= 2; vi.Next(), ++n) {
                if (n < 2) v[n] = vi.Value();
            }
            if (n == 2 && v[0].ShapeType() == TopAbs_VERTEX && v[1].ShapeType() == TopAbs_VERTEX &&
                plain(v[0]) && plain(v[1]))
                return v[0].IsSame(v[1]);
        }
    }
    return BRep_Tool::IsClosed(wire);
}

class Scanner {
public:
    explicit Scanner(Topology& t) : t_(t) {}

    void root(const TopoDS_Shape& c) {
        switch (c.ShapeType()) {
        case TopAbs_SOLID: {
            const int lump = add(K_LUMP, c, {}, 0, c, -1);
            if (lump < 0) return;
            add_root(lump);
            for (TopoDS_Iterator it(c); it.More(); it.Next()) {
                if (it.Value().ShapeType() == TopAbs_SHELL) shell(it.Value(), lump);
            }
            break;
        }
        case TopAbs_SHELL: {
            const int lump = add(K_LUMP, c, {}, 1, c, -1);
            if (lump < 0) return;
            add_root(lump);
            shell(c, lump);
            break;
        }
        case TopAbs_WIRE: {
            const int w = add(K_WIRE, c, {}, 0, c, -1);
            if (w < 0) return;
            add_root(w);
            const bool closed = wire_closed(c);
            std::vector<Use> edges;
            edges_of(c, edges);
            t_.slots[w].closed = closed;
            t_.slots[w].backwards = chain_direction(edges, closed) < 0;
            for (const Use& u : edges) {
                if (!BRep_Tool::Degenerated(TopoDS::Edge(u.edge))) coedge(u, c, w);
            }
            break;
        }
        case TopAbs_VERTEX: {
            // A lone vertex; one its body's edges already use is listed with them.
            const int known = t_.find(KeyId{K_VERTEX, c.TShape().get(), nullptr, 0});
            if (known >= 0) {
                met_again(known, c);
                return;
            }
            const int v = add(K_VERTEX, c, {}, 0, c.Oriented(TopAbs_FORWARD), -1);
            if (v >= 0) add_root(v);
            break;
        }
        default:
            break;
        }
    }

private:
    // A shared topology met again: the table is uniform while it is met at the same place.
    void met_again(int i, const TopoDS_Shape& shape) {
        if (!t_.slots[size_t(i)].shape.Location().IsEqual(shape.Location())) t_.uniform = false;
    }

    void add_root(int i) {
        t_.slots[i].pos = static_cast<int>(t_.roots.size());
        t_.roots.push_back(i);
    }

    // A new slot keyed by (kind, a, b, n), or -1 when that key is listed already (the same
    // topology met twice is listed once).
    int add(int kind, const TopoDS_Shape& a, const TopoDS_Shape& b, int n,
            const TopoDS_Shape& shape, int parent) {
        const int i = static_cast<int>(t_.slots.size());
        t_.slots.emplace_back().key =
            KeyId{kind, a.TShape().get(), b.IsNull() ? nullptr : b.TShape().get(), n};
        const int filed = t_.index.insert(i, t_.slots);
        if (filed != i) {
            t_.slots.pop_back();
            met_again(filed, shape);
            return -1;
        }
        Slot& s = t_.slots.back();
        s.kind = kind;
        s.shape = shape;
        s.parent = parent;
        if (parent >= 0) {
            Slot& p = t_.slots[parent];
            s.pos = static_cast<int>(p.children.size());
            p.children.push_back(i);
        }
        return i;
    }

    void shell(const TopoDS_Shape& sh, int lump) {
        const int s = add(K_SHELL, sh, {}, 0, sh, lump);
        if (s < 0) return;
        for (TopoDS_Iterator it(sh); it.More(); it.Next()) {
            if (it.Value().ShapeType() == TopAbs_FACE) face(it.Value(), s);
        }
    }

    void face(const TopoDS_Shape& f, int shell) {
        const int fs = add(K_FACE, f, {}, 0, f, shell);
        if (fs < 0) return;
        const TopoDS_Face& face = TopoDS::Face(f);
        // A seam is an edge the face runs along twice. The surface's own record of closed
        // curves is not enough: an edge that lay on the seam of the surface it was cut from keeps
        // that record, though this face uses it once, and a copy of the geometry drops it.
        // Every wire's ring first: the seams are known only from all of them.
        rings_.clear();
        face_uses_.clear();
        for (TopoDS_Iterator wi(f); wi.More(); wi.Next()) {
            const TopoDS_Shape& w = wi.Value();
            if (w.ShapeType() != TopAbs_WIRE) continue;
            Ring r{w, false, face_uses_.size(), 0};
            ring_of(w, face, uses_, walked_, r.backwards);
            face_uses_.insert(face_uses_.end(), std::make_move_iterator(uses_.begin()),
                              std::make_move_iterator(uses_.end()));
            r.end = face_uses_.size();
            rings_.push_back(std::move(r));
        }
        in_face_.clear();
        for (const Use& u : face_uses_)
            in_face_.push_back(u.edge.TShape().get());
        std::sort(in_face_.begin(), in_face_.end());
        auto used_twice = [&](const void* e) {
            auto r = std::equal_range(in_face_.begin(), in_face_.end(), e);
            return r.second - r.first > 1;
        };
        for (const Ring& r : rings_) {
            const TopoDS_Shape& w = r.wire;
            const Use* uses = face_uses_.data() + r.begin;
            const int m = static_cast<int>(r.end - r.begin);
            dropped_.clear();
            for (int i = 0; i < m; ++i) {
                const TopoDS_Edge& edge = TopoDS::Edge(uses[i].edge);
                const bool seam =
                    used_twice(edge.TShape().get()) && BRep_Tool::IsClosed(edge, face);
                dropped_.push_back(BRep_Tool::Degenerated(edge) || seam);
            }
            // A loop is a run of listed coedges between dropped ones (seams cut a periodic
            // face's wire into its real boundaries); runs are read from the first coedge after
            // the first dropped one, round the wire.
            int first_dropped = -1;
            for (int i = 0; i < m; ++i) {
                if (dropped_[i]) {
                    first_dropped = i;
                    break;
                }
            }
            const int begin = first_dropped < 0 ? 0 : first_dropped + 1;
            int n = 0;
            bool open = false;
            int loop = -1;
            for (int k = 0; k < m; ++k) {
                const int i = (begin + k) % m;
                if (dropped_[i]) {
                    open = false;
                    continue;
                }
                if (!open) {
                    loop = add(K_LOOP, f, w, n++, w, fs);
                    if (loop >= 0) t_.slots[loop].backwards = r.backwards;
                    open = true;
                }
                if (loop >= 0) coedge(uses[i], f, loop);
            }
        }
    }

    void coedge(const Use& u, const TopoDS_Shape& in, int parent) {
        const TopoDS_Shape& e = u.edge;
        // The occurrence of this edge in this face or wire: the first number not taken yet.
        int n = 0;
        const KeyId probe{K_COEDGE, e.TShape().get(), in.TShape().get(), 0};
        for (KeyId id = probe; t_.find(id) >= 0; id.n = ++n) {
        }
        const int c = add(K_COEDGE, e, in, n, e, parent);
        if (c < 0) return;
        const int ed = edge(u);
        t_.slots[c].edge = ed;
        t_.slots[ed].uses.push_back(c);
    }

    int edge(const Use& u) {
        const TopoDS_Shape& e = u.edge;
        const int found = t_.find(KeyId{K_EDGE, e.TShape().get(), nullptr, 0});
        if (found >= 0) {
            met_again(found, e);
            return found;
        }
        const TopoDS_Shape forward = e.Oriented(TopAbs_FORWARD);
        const int ed = add(K_EDGE, e, {}, 0, forward, -1);
        // The edge's own start and end: the use's, turned back when the use runs against it.
        TopoDS_Vertex v0, v1;
        if (e.Orientation() == TopAbs_FORWARD) {
            v0 = u.from;
            v1 = u.to;
        } else if (e.Orientation() == TopAbs_REVERSED) {
            v0 = u.to;
            v1 = u.from;
        } else {
            TopExp::Vertices(TopoDS::Edge(forward), v0, v1);
        }
        if (!v0.IsNull()) {
            const int v = vertex(v0, ed);
            t_.slots[ed].v0 = v;
        }
        if (!v1.IsNull()) {
            const int v = vertex(v1, ed);
            t_.slots[ed].v1 = v;
        }
        return ed;
    }

    int vertex(const TopoDS_Shape& v, int ed) {
        int vs = t_.find(KeyId{K_VERTEX, v.TShape().get(), nullptr, 0});
        if (vs >= 0) {
            met_again(vs, v);
        } else {
            vs = add(K_VERTEX, v, {}, 0, v.Oriented(TopAbs_FORWARD), -1);
        }
        auto& uses = t_.slots[vs].uses;
        if (uses.empty() || uses.back() != ed) uses.push_back(ed);
        return vs;
    }

    Topology& t_;
    // Scratch space reused from face to face.
    struct Ring {
        TopoDS_Shape wire;
        bool backwards;
        size_t begin, end; // its uses in face_uses_
    };
    std::vector<Ring> rings_;
    std::vector<Use> face_uses_, uses_, walked_;
    std::vector<const void*> in_face_;
    std::vector<bool> dropped_;
};

} // namespace

TopoDS_Shape normalise_body_shape(const TopoDS_Shape& s) {
    BRep_Builder b;
    if (!s.IsNull() && is_normalised(s)) return s;
    Parts parts;
    if (!s.IsNull()) collect(s, parts);
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (const TopoDS_Shape& t : parts.tops)
        b.Add(c, t);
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
    for (const TopoDS_Shape& v : parts.vertices)
        b.Add(c, v);
    return c;
}

namespace {

// About the number of slots a root's table takes, from a walk that composes no placements: two
// per face (face, loop) and two per coedge (the coedge, and its share of the edges and vertices,
// about half a slot each on a closed body); a body wire's coedges take three (its own edges and
// vertices are shared with nothing).
size_t expected_slots(const TopoDS_Shape& s, bool root = false) {
    size_t n = 1;
    for (TopoDS_Iterator it(s, Standard_False, Standard_False); it.More(); it.Next()) {
        const TopoDS_Shape& c = it.Value();
        switch (c.ShapeType()) {
        case TopAbs_EDGE:
            n += 2;
            break;
        case TopAbs_VERTEX:
            n += 1;
            break;
        case TopAbs_WIRE:
            n += (root ? 3 : 2) * static_cast<size_t>(c.NbChildren());
            break;
        default:
            // A closed shell has two vertices more than edges less faces (Euler): without them
            // a prism's table would be moved for its last slot.
            n += expected_slots(c) + (c.ShapeType() == TopAbs_SHELL ? 2 : 0);
            break;
        }
    }
    return n;
}

} // namespace

Topology scan_topology(const TopoDS_Shape& root) {
    Topology t;
    // Made at about its size: a large body's table would otherwise be moved as it grows. One
    // more than the estimate is a free edge's five slots (its wire's end vertex) exactly, held
    // by every curve of a drawing.
    const size_t expected = std::max<size_t>(5, expected_slots(root, true) + 1);
    t.slots.reserve(expected);
    t.index.reserve(expected, t.slots);
    Scanner scanner(t);
    for (TopoDS_Iterator it(root.Located(TopLoc_Location())); it.More(); it.Next())
        scanner.root(it.Value());
    // The listing per kind, in slot order, each list made at its size.
    size_t counts[K_COUNT] = {};
    for (const Slot& s : t.slots)
        ++counts[s.kind];
    for (int k = 0; k < K_COUNT; ++k)
        t.by_kind[k].reserve(counts[k]);
    for (int i = 0; i < static_cast<int>(t.slots.size()); ++i)
        t.by_kind[t.slots[size_t(i)].kind].push_back(i);
    return t;
}

bool map_topology(const Topology& from, const BRepBuilderAPI_ModifyShape& algo, Topology& out) {
    // With every shared topology at one place, each piece has one image, found from the shape
    // of its own slot (slot shapes are placed as in the unplaced root the algorithm was given).
    if (!from.uniform) return false;
    const size_t n = from.slots.size();
    std::vector<TopoDS_Shape> images(n);
    try {
        for (size_t i = 0; i < n; ++i) {
            const Slot& s = from.slots[i];
            if (s.kind == K_COEDGE) continue; // its edge's image, taken below
            images[i] = algo.ModifiedShape(s.shape);
            if (images[i].IsNull()) return false;
        }
    } catch (const Standard_Failure&) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const Slot& s = from.slots[i];
        if (s.kind != K_COEDGE) continue;
        if (s.edge < 0 || images[size_t(s.edge)].IsNull()) return false;
        images[i] = images[size_t(s.edge)];
    }
    out = Topology();
    out.slots.reserve(n);
    out.index.reserve(n, out.slots);
    for (size_t i = 0; i < n; ++i) {
        const Slot& s = from.slots[i];
        // The shapes a key names are the slot's own, its face's (a loop's, a loop coedge's) or
        // its wire's (a wire coedge's).
        int a = static_cast<int>(i), b = -1;
        if (s.kind == K_LOOP) {
            a = s.parent;
            b = static_cast<int>(i);
        } else if (s.kind == K_COEDGE) {
            const Slot& p = from.slots[size_t(s.parent)];
            b = p.kind == K_LOOP ? p.parent : s.parent;
        }
        if (a < 0 || s.key.a != from.slots[size_t(a)].shape.TShape().get() ||
            (b >= 0) != (s.key.b != nullptr) ||
            (b >= 0 && s.key.b != from.slots[size_t(b)].shape.TShape().get())) {
            return false;
        }
        Slot& m = out.slots.emplace_back(s);
        m.entity = nullptr;
        m.shape = images[i].Oriented(s.shape.Orientation());
        m.key.a = images[size_t(a)].TShape().get();
        m.key.b = b >= 0 ? images[size_t(b)].TShape().get() : nullptr;
        if (out.index.insert(static_cast<int>(i), out.slots) != static_cast<int>(i)) {
            return false;
        }
    }
    out.roots = from.roots;
    for (int k = 0; k < K_COUNT; ++k)
        out.by_kind[k] = from.by_kind[k];
    return true;
}

namespace {

bool is_identity(const gp_Trsf& t) {
    if (t.ScaleFactor() != 1.0 || t.TranslationPart().X() != 0.0 ||
        t.TranslationPart().Y() != 0.0 || t.TranslationPart().Z() != 0.0)
        return false;
    const gp_Mat& m = t.VectorialPart();
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            if (m.Value(r, c) != (r == c ? 1.0 : 0.0)) return false;
    return true;
}

} // namespace

void move_body(BodyRep& rep, const gp_Trsf& t) {
    gp_Trsf placed = t;
    placed.Multiply(rep.state.shape.Location().Transformation());
    // A body moved back exactly where it was is placed as it was: without a placement.
    rep.state.shape.Location(is_identity(placed) ? TopLoc_Location() : TopLoc_Location(placed));
}

TopoDS_Shape placed_shape(const BodyRep& rep, const Slot& s) {
    const TopLoc_Location& root = rep.state.shape.Location();
    return root.IsIdentity() || s.shape.IsNull() ? s.shape : s.shape.Moved(root);
}

const Topology* topology_of(const ENTITY* e) {
    const BodyRep* rep = e ? EntityAccess::rep(e) : nullptr;
    return rep ? rep->state.topo.get() : nullptr;
}

const Slot* slot_of(const ENTITY* e) {
    const Topology* t = topology_of(e);
    const int i = e ? EntityAccess::slot(e) : -1;
    if (!t || i < 0 || i >= static_cast<int>(t->slots.size())) return nullptr;
    return &t->slots[i];
}

TopoDS_Shape shape_of(const ENTITY* e) {
    if (is_BODY(e)) return EntityAccess::rep(e)->state.shape;
    const Slot* s = slot_of(e);
    return s ? placed_shape(*EntityAccess::rep(e), *s) : TopoDS_Shape();
}

BodyRep* rep_of(const BODY* b) {
    return b ? EntityAccess::rep(b) : nullptr;
}

const TopoDS_Shape& body_shape(const BODY* b) {
    return rep_of(b)->state.shape;
}

} // namespace kernel
