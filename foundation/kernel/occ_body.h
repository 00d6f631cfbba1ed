#pragma once
// Inside the modeler layer only (includes Open CASCADE): a body is an Open CASCADE shape in
// model space plus a table of its topology, one slot per listed entity, keyed by the shared
// topology (the TShape, ignoring orientation and location). Operations change a body's
// topology only through install() (or install_rebuilt()), which carries entities and
// attributes through the operation's history; a rigid move changes only the root's placement,
// which the table leaves out, so the table stays as it is.

#include <cstddef>
#include <memory>
#include <vector>

#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include "foundation/kernel/attrib.h"
#include "foundation/kernel/entity.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"

class BRepBuilderAPI_ModifyShape;

namespace kernel {

class ShapeHistory;

enum Kind { K_LUMP, K_SHELL, K_FACE, K_LOOP, K_COEDGE, K_EDGE, K_VERTEX, K_WIRE, K_COUNT };

// Identifies a slot across operations. a and b are shapes with no location and FORWARD
// orientation; only their TShapes count.
//   lump: a = solid (n 0), or a = shell for a lump of faces outside solids (n 1)
//   shell, face, edge, vertex, wire: a = the shape
//   loop: a = face, b = wire, n = index of the loop within that wire
//   coedge: a = edge, b = face or wire it lies in, n = occurrence within that face or wire
struct Key {
    int kind = -1;
    TopoDS_Shape a, b;
    int n = 0;
};
// What the index looks a key up by: the shared topologies alone, no handles to count.
struct KeyId {
    int kind;
    const void* a;
    const void* b;
    int n;
    bool operator==(const KeyId& o) const {
        return kind == o.kind && a == o.a && b == o.b && n == o.n;
    }
};
KeyId key_id(const Key& k);

TopoDS_Shape key_shape(const TopoDS_Shape& s); // no location, FORWARD

struct Slot;

// A list of slot numbers held in place up to four (most slots' children and uses), on the heap
// beyond: a table of many small lists allocates little.
class SlotList {
public:
    using value_type = int;
    using iterator = const int*;
    using const_iterator = const int*;

    SlotList() = default;
    SlotList(const SlotList& o) { copy_from(o); }
    SlotList(SlotList&& o) noexcept { take(o); }
    SlotList& operator=(const SlotList& o) {
        if (this != &o) {
            release();
            copy_from(o);
        }
        return *this;
    }
    SlotList& operator=(SlotList&& o) noexcept {
        if (this != &o) {
            release();
            take(o);
        }
        return *this;
    }
    ~SlotList() { release(); }

    const int* data() const { return heap_ ? heap_ : local_; }
    const int* begin() const { return data(); }
    const int* end() const { return data() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int operator[](size_t i) const { return data()[i]; }
    int front() const { return data()[0]; }
    int back() const { return data()[size_ - 1]; }
    void push_back(int v);
    bool operator==(const SlotList& o) const;

private:
    void copy_from(const SlotList& o);
    void take(SlotList& o) noexcept;
    void release() noexcept;
    int* heap_ = nullptr;
    unsigned size_ = 0, capacity_ = kLocal;
    static constexpr unsigned kLocal = 4;
    int local_[kLocal] = {};
};

// Slot numbers by their slots' keys, in one open-addressed array of numbers: no allocation per
// slot, and the keys themselves stay in the slots.
class KeyIndex {
public:
    int find(const KeyId& k, const std::vector<Slot>& slots) const; // -1 when absent
    // Files slot `i` under its key unless the key is taken; returns the slot now filed there.
    int insert(int i, const std::vector<Slot>& slots);
    void reserve(size_t n, const std::vector<Slot>& slots);

private:
    size_t home(const KeyId& k) const;
    std::vector<int> table_; // a power of two long, at most half full; -1: free
    size_t count_ = 0;
};

struct Slot {
    int kind = -1;
    // The slot's key (see Key) by its shared topologies, which this slot, its face or its wire
    // hold alive.
    KeyId key{-1, nullptr, nullptr, 0};
    // As reached from the body's root shape with the root's own location left out (location and
    // orientation composed below it), so that moving the body leaves the table as it is;
    // placed_shape() gives it in model space.
    TopoDS_Shape shape;
    ENTITY* entity = nullptr;
    int parent = -1;        // lump for a shell, shell for a face, face for a loop, loop or
                            // wire for a coedge; -1 for lumps and body wires
    SlotList children;      // in order
    int pos = -1;           // index in the parent's children (or the roots)
    SlotList uses;          // edge: its coedges; vertex: its edges
    int edge = -1;          // coedge: its edge
    int v0 = -1, v1 = -1;   // edge: start and end vertex
    bool closed = false;    // wire: its coedges form a ring
    bool backwards = false; // loop, wire: next() runs backwards through `children`
    // Moved, not copied, when the table grows.
    Slot() = default;
    Slot(const Slot&) = default;
    Slot(Slot&&) noexcept = default;
    Slot& operator=(const Slot&) = default;
    Slot& operator=(Slot&&) noexcept = default;
};

struct Topology {
    std::vector<Slot> slots;
    std::vector<int> roots;            // lumps and body wires, in order
    std::vector<int> by_kind[K_COUNT]; // listing order per kind
    bool uniform = true;               // no shared topology is met at two places
    KeyIndex index;
    int find(const Key& k) const;
    int find(const KeyId& k) const;
};

// Everything a failed bracket puts back. The table is shared with the snapshots that hold it
// and never changed in place: an operation installs a new one.
struct BodyState {
    TopoDS_Shape shape;
    SPAtransf transf;
    bool has_transf = false;
    std::shared_ptr<const Topology> topo = empty_topology();
    static std::shared_ptr<const Topology> empty_topology();
};

struct BodyRep {
    BODY* body = nullptr;
    BodyState state;
    std::vector<ENTITY*> owned; // every entity made for this body, stale ones too
    bool deleted = false;       // deleted inside an open bracket, freed when it closes
    // For a free edge or face: the body is only its carrier, never handed out; this entity
    // stands for it (its owner, what api_del_entity takes). Free bodies are never installed into.
    ENTITY* free_top = nullptr;
    size_t live_at = 0; // its place in all_bodies()
};

// Private parts of entities, for the layer's own code.
struct EntityAccess {
    static BodyRep*& rep(ENTITY* e) { return e->rep_; }
    static BodyRep* rep(const ENTITY* e) { return e->rep_; }
    static int& slot(ENTITY* e) { return e->slot_; }
    static int slot(const ENTITY* e) { return e->slot_; }
    static std::vector<ATTRIB*>& attribs(ENTITY* e) { return e->attribs_; }
    static ENTITY*& owner(ATTRIB* a) { return a->owner_; }
    static ENTITY* make(int kind); // a new topology entity of that kind
    static BODY* make_body();
    static void destroy(ENTITY* e) { delete e; }
};

bool is_live(const ENTITY* e); // made and not yet deleted
// Asks for the place where the table of live entities files `e`, ahead of deleting it: a body
// made long ago has its entries out of the caches, one miss each when taken in turn.
void prefetch_live_entry(const ENTITY* e);
int kind_of(const ENTITY* e);         // K_*, or -1 for bodies and attributes
const Slot* slot_of(const ENTITY* e); // null for stale entities, bodies and attributes
const Topology* topology_of(const ENTITY* e);

// The shape of a listed entity as it lies in model space (null when stale).
TopoDS_Shape shape_of(const ENTITY* e);
// A slot's shape in model space: placed by its body's root location.
TopoDS_Shape placed_shape(const BodyRep& rep, const Slot& s);
BodyRep* rep_of(const BODY* b);
const TopoDS_Shape& body_shape(const BODY* b);

// The root shape a body keeps: a compound of solids, shells and wires (loose faces are put into
// one shell, loose edges into one wire).
TopoDS_Shape normalise_body_shape(const TopoDS_Shape& s);
bool is_normalised(const TopoDS_Shape& s);
// The table of a normalised root shape, in listing order; its shapes leave out the root's
// own location (see Slot::shape).
Topology scan_topology(const TopoDS_Shape& root);
// The table of a shape `algo` rebuilt piece for piece below its root (a copy, a conformal
// transform) from the root `from` was scanned from, without a scan: `from`'s table with every
// piece replaced by its image. False when that cannot be known (a piece met at two places, an
// image missing or shared): then the result must be scanned.
bool map_topology(const Topology& from, const BRepBuilderAPI_ModifyShape& algo, Topology& out);
// Moves a body rigidly by `t`: the shared topology and its table stay, only the root's
// location changes (composed into one placement).
void move_body(BodyRep& rep, const gp_Trsf& t);

// How an input of an operation relates to its result.
enum class Role {
    target,   // the body that receives the result: its entities are reused where they survive
    consumed, // used up by the operation: attributes move to the entities they became
    kept,     // left as it is: attributes are copied (copy_owner) to what it became
};
struct Source {
    BodyRep* rep;
    Role role;
};

// Gives `target` the shape `result` (normalised), carrying entities and attributes from the
// sources through `history` (see attrib.h for the rules). `target` may be one of the sources
// (Role::target) or a new body.
void install(BodyRep& target, const TopoDS_Shape& result, const ShapeHistory& history,
             const std::vector<Source>& sources);

// install() for a result `algo` rebuilt piece for piece from the unplaced root of
// sources[0] (see map_topology): the table is mapped where it can be, scanned where it cannot
// (through the algorithm's history), with the same outcome either way.
void install_rebuilt(BodyRep& target, const TopoDS_Shape& result, BRepBuilderAPI_ModifyShape& algo,
                     const std::vector<Source>& sources);

// A new body on `shape` (recorded by the open bracket); its entities carry attributes from
// `sources` through `history` when given.
BODY* create_body(const TopoDS_Shape& shape, const ShapeHistory* history = nullptr,
                  const std::vector<Source>& sources = {});
// create_body() for a shape rebuilt piece for piece (see install_rebuilt).
BODY* create_rebuilt_body(const TopoDS_Shape& shape, BRepBuilderAPI_ModifyShape& algo,
                          const std::vector<Source>& sources);

// Every body alive (in no particular order), for api_stop_modeller.
std::vector<BodyRep*>& all_bodies();
// Frees a body now: its entities, their attributes, the body.
void free_body(BodyRep* rep);

} // namespace kernel
