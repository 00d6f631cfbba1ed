// Navigation over a body's topology table.

#include "foundation/kernel/topology.h"

#include <algorithm>

#include "foundation/kernel/occ_body.h"

namespace {

using kernel::EntityAccess;
using kernel::Slot;
using kernel::Topology;

// A negative index stands for "none" and gives null. Any other index is used without a range
// check, and the cast is unchecked too, so the caller must know that the slot holds a T.
template <class T> T* entity_at(const Topology& t, int i) {
    return i >= 0 ? static_cast<T*>(t.slots[i].entity) : nullptr;
}

// The next (or previous) entity of `kind` among the siblings of `e`; `ring` wraps round.
template <class T> T* sibling(const ENTITY* e, int kind, int step, bool ring) {
    const Slot* s = kernel::slot_of(e);
    if (!s) return nullptr;
    const Topology& t = *kernel::topology_of(e);
    // An entity without a parent is listed among the table's roots, so s->pos counts within
    // whichever of the two lists is picked here.
    const int* list = s->parent >= 0 ? t.slots[s->parent].children.data() : t.roots.data();
    const int n =
        static_cast<int>(s->parent >= 0 ? t.slots[s->parent].children.size() : t.roots.size());
    int pos = s->pos;
    // At most n steps are taken, so a ring with no match still ends. The last step of a ring lands
    // on e itself: a loop of one coedge gives that coedge as its own next.
    for (int tries = 0; tries < n; ++tries) {
        pos += step;
        if (pos < 0 || pos >= n) {
            if (!ring) return nullptr;
            // With a step of 1 or -1, pos is n or -1 here: for n = 4, 4 wraps to 0 and -1 wraps to
            // 3.
            pos = (pos + n) % n;
        }
        // Siblings of another kind are stepped over, since the roots can mix lumps and wires.
        if (t.slots[list[pos]].kind == kind) return entity_at<T>(t, list[pos]);
    }
    return nullptr;
}

template <class T> T* first_child(const ENTITY* e, int kind) {
    const Slot* s = kernel::slot_of(e);
    if (!s) return nullptr;
    const Topology& t = *kernel::topology_of(e);
    for (int i : s->children) {
        if (t.slots[i].kind == kind) return entity_at<T>(t, i);
    }
    return nullptr;
}

// The kind test lets one stored parent index answer two questions: for a coedge under a wire,
// loop() gives null and wire() gives the wire.
template <class T> T* parent_of(const ENTITY* e, int kind) {
    const Slot* s = kernel::slot_of(e);
    if (!s || s->parent < 0) return nullptr;
    const Topology& t = *kernel::topology_of(e);
    return t.slots[s->parent].kind == kind ? entity_at<T>(t, s->parent) : nullptr;
}

BODY* body_of(const ENTITY* e) {
    const kernel::BodyRep* rep = kernel::slot_of(e) ? EntityAccess::rep(e) : nullptr;
    return rep ? rep->body : nullptr;
}

// Without a slot the answer is FORWARD, as it is for every orientation but TopAbs_REVERSED.
REVBIT sense_of(const ENTITY* e) {
    const Slot* s = kernel::slot_of(e);
    return s && s->shape.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD;
}

// A free edge or face stands alone: the carrier's wire or shell above it is not shown.
bool free_carrier(const ENTITY* e) {
    const kernel::BodyRep* rep = EntityAccess::rep(e);
    return rep && rep->free_top == e;
}

// The rep and its table are dereferenced unchecked, so b must be a body that has both.
template <class T> T* root_of_kind(const BODY* b, int kind) {
    const Topology& t = *kernel::rep_of(b)->state.topo;
    for (int i : t.roots) {
        if (t.slots[i].kind == kind) return entity_at<T>(t, i);
    }
    return nullptr;
}

} // namespace

LUMP* BODY::lump() const {
    return root_of_kind<LUMP>(this, kernel::K_LUMP);
}
WIRE* BODY::wire() const {
    return root_of_kind<WIRE>(this, kernel::K_WIRE);
}
const SPAtransf* BODY::transform() const {
    const kernel::BodyRep* rep = kernel::rep_of(this);
    // This points into the body's own state, so the caller must not free it.
    return rep->state.has_transf ? &rep->state.transf : nullptr;
}

LUMP* LUMP::next() const {
    return sibling<LUMP>(this, kernel::K_LUMP, 1, false);
}
SHELL* LUMP::shell() const {
    return first_child<SHELL>(this, kernel::K_SHELL);
}
BODY* LUMP::body() const {
    return body_of(this);
}

SHELL* SHELL::next() const {
    return sibling<SHELL>(this, kernel::K_SHELL, 1, false);
}
FACE* SHELL::face() const {
    return first_child<FACE>(this, kernel::K_FACE);
}
LUMP* SHELL::lump() const {
    return parent_of<LUMP>(this, kernel::K_LUMP);
}

FACE* FACE::next() const {
    return sibling<FACE>(this, kernel::K_FACE, 1, false);
}
LOOP* FACE::loop() const {
    return first_child<LOOP>(this, kernel::K_LOOP);
}
// The carrier shell is in the table as the parent, so the free test has to come before the lookup.
SHELL* FACE::shell() const {
    return free_carrier(this) ? nullptr : parent_of<SHELL>(this, kernel::K_SHELL);
}
REVBIT FACE::sense() const {
    return sense_of(this);
}

LOOP* LOOP::next() const {
    return sibling<LOOP>(this, kernel::K_LOOP, 1, false);
}
COEDGE* LOOP::start() const {
    return first_child<COEDGE>(this, kernel::K_COEDGE);
}
FACE* LOOP::face() const {
    return parent_of<FACE>(this, kernel::K_FACE);
}

namespace {

// A loop is a ring whatever its closed flag says; for any other parent the flag decides.
bool coedge_ring(const COEDGE* c) {
    const Slot* s = kernel::slot_of(c);
    if (!s || s->parent < 0) return false;
    const Slot& p = kernel::topology_of(c)->slots[s->parent];
    return p.kind == kernel::K_LOOP || p.closed;
}

// When the parent is marked backwards, next() walks down the list: from position 0 of three
// coedges it goes to 2, then 1. The first coedge given by LOOP::start() and WIRE::coedge() is
// still the one listed first.
int coedge_step(const COEDGE* c) {
    const Slot* s = kernel::slot_of(c);
    if (!s || s->parent < 0) return 1;
    return kernel::topology_of(c)->slots[s->parent].backwards ? -1 : 1;
}

} // namespace

COEDGE* COEDGE::next() const {
    return sibling<COEDGE>(this, kernel::K_COEDGE, coedge_step(this), coedge_ring(this));
}
COEDGE* COEDGE::previous() const {
    // Negating the same step makes this the inverse of next().
    return sibling<COEDGE>(this, kernel::K_COEDGE, -coedge_step(this), coedge_ring(this));
}
COEDGE* COEDGE::partner() const {
    const Slot* s = kernel::slot_of(this);
    if (!s || s->edge < 0) return nullptr;
    const Topology& t = *kernel::topology_of(this);
    const kernel::SlotList& uses = t.slots[s->edge].uses;
    // A single use would wrap round to this coedge itself, so it is reported as no partner.
    if (uses.size() < 2) return nullptr;
    const auto it = std::find(uses.begin(), uses.end(), EntityAccess::slot(this));
    if (it == uses.end()) return nullptr;
    // With uses {4, 9, 12}, slot 9 leads to 12 and slot 12 back to 4.
    const size_t next = (static_cast<size_t>(it - uses.begin()) + 1) % uses.size();
    return entity_at<COEDGE>(t, uses[next]);
}
EDGE* COEDGE::edge() const {
    const Slot* s = kernel::slot_of(this);
    return s ? entity_at<EDGE>(*kernel::topology_of(this), s->edge) : nullptr;
}
LOOP* COEDGE::loop() const {
    return parent_of<LOOP>(this, kernel::K_LOOP);
}
WIRE* COEDGE::wire() const {
    return parent_of<WIRE>(this, kernel::K_WIRE);
}
REVBIT COEDGE::sense() const {
    return sense_of(this);
}
// A reversed coedge runs against its edge, so the edge's vertices swap roles here and in end().
VERTEX* COEDGE::start() const {
    EDGE* e = edge();
    if (!e) return nullptr;
    return sense() == REVERSED ? e->end() : e->start();
}
VERTEX* COEDGE::end() const {
    EDGE* e = edge();
    if (!e) return nullptr;
    return sense() == REVERSED ? e->start() : e->end();
}

COEDGE* EDGE::coedge() const {
    const Slot* s = kernel::slot_of(this);
    // The empty test must precede front(), which is undefined on an empty list.
    if (!s || s->uses.empty() || free_carrier(this)) return nullptr;
    return entity_at<COEDGE>(*kernel::topology_of(this), s->uses.front());
}
VERTEX* EDGE::start() const {
    const Slot* s = kernel::slot_of(this);
    return s ? entity_at<VERTEX>(*kernel::topology_of(this), s->v0) : nullptr;
}
VERTEX* EDGE::end() const {
    const Slot* s = kernel::slot_of(this);
    return s ? entity_at<VERTEX>(*kernel::topology_of(this), s->v1) : nullptr;
}
// A vertex's uses are slots of edges, while an edge's are slots of coedges. Valid arguments to
// edge() run from 0 to this count less one.
int VERTEX::count_edges() const {
    const Slot* s = kernel::slot_of(this);
    return s ? static_cast<int>(s->uses.size()) : 0;
}
EDGE* VERTEX::edge(int i) const {
    const Slot* s = kernel::slot_of(this);
    if (!s || i < 0 || i >= static_cast<int>(s->uses.size())) return nullptr;
    return entity_at<EDGE>(*kernel::topology_of(this), s->uses[i]);
}

WIRE* WIRE::next() const {
    return sibling<WIRE>(this, kernel::K_WIRE, 1, false);
}
COEDGE* WIRE::coedge() const {
    return first_child<COEDGE>(this, kernel::K_COEDGE);
}
BODY* WIRE::body() const {
    return body_of(this);
}
