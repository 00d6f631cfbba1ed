/*
 * Keeps the set of living entities and ties entity classes to their type numbers, names and slot
 * kinds. The constructor enters an address and the destructor removes it, so is_live() can judge a
 * pointer without reading through it. The macro near the end gives each topology class its
 * identity at level 1, and kind_of() switches on that number to undo what EntityAccess::make()
 * did. A body stands apart: it has no slot kind, comes from make_body(), and kind_of() answers -1
 * for it.
 */
#include "modeling/acis/kernel/entity.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "modeling/acis/kernel/occ_body.h"

namespace {

// Never destroyed: entities may outlive static destruction at exit.
std::unordered_set<const ENTITY*>& registry() {
    static auto* live = new std::unordered_set<const ENTITY*>;
    return *live;
}

} // namespace

ENTITY::ENTITY() {
    registry().insert(this);
}
ENTITY::~ENTITY() {
    registry().erase(this);
}

int ENTITY::identity(int level) const {
    return level == 0 ? ENTITY_TYPE : -1;
}
const char* ENTITY::type_name() const {
    return "entity";
}

bool ENTITY::is_stale() const {
    // An entity that no body has taken in yet is not stale, and neither is the body entity itself,
    // which has no slot by design. The rest are stale once install_table() leaves their slot at
    // -1.
    return rep_ != nullptr && slot_ < 0 && rep_->body != this;
}

// The same name gets the same number again: the first name gets 1000, the next 1001, and the first
// asked again still 1000. The numbers follow the order of the calls, so they hold for this run
// only. A null name counts as an empty one.
int register_entity_type(const char* type_name) {
    static auto* numbers = new std::unordered_map<std::string, int>;
    static int next = 1000;
    auto [it, added] = numbers->emplace(type_name ? type_name : "", next);
    if (added) ++next;
    return it->second;
}

namespace kernel {

bool is_live(const ENTITY* e) {
    return e != nullptr && registry().count(e) != 0;
}

ENTITY* EntityAccess::make(int kind) {
    switch (kind) {
    case K_LUMP:
        return new LUMP;
    case K_SHELL:
        return new SHELL;
    case K_FACE:
        return new FACE;
    case K_LOOP:
        return new LOOP;
    case K_COEDGE:
        return new COEDGE;
    case K_EDGE:
        return new EDGE;
    case K_VERTEX:
        return new VERTEX;
    case K_WIRE:
        return new WIRE;
    default:
        return nullptr;
    }
}

BODY* EntityAccess::make_body() {
    return new BODY;
}

int kind_of(const ENTITY* e) {
    if (!e) return -1;
    switch (e->identity(1)) {
    case LUMP_TYPE:
        return K_LUMP;
    case SHELL_TYPE:
        return K_SHELL;
    case FACE_TYPE:
        return K_FACE;
    case LOOP_TYPE:
        return K_LOOP;
    case COEDGE_TYPE:
        return K_COEDGE;
    case EDGE_TYPE:
        return K_EDGE;
    case VERTEX_TYPE:
        return K_VERTEX;
    case WIRE_TYPE:
        return K_WIRE;
    default:
        return -1;
    }
}

} // namespace kernel

// The type number serves both identity() and the is_ test, so the two cannot drift apart. The test
// accepts null and answers false.
#define QM_TOPOLOGY_CLASS(Class, Type, Name)                                                       \
    int Class::identity(int level) const {                                                         \
        return derived_identity<ENTITY>(this, level, Type, 1);                                     \
    }                                                                                              \
    const char* Class::type_name() const {                                                         \
        return Name;                                                                               \
    }                                                                                              \
    bool is_##Class(const ENTITY* e) {                                                             \
        return e != nullptr && e->identity(1) == Type;                                             \
    }

QM_TOPOLOGY_CLASS(BODY, BODY_TYPE, "body")
QM_TOPOLOGY_CLASS(LUMP, LUMP_TYPE, "lump")
QM_TOPOLOGY_CLASS(SHELL, SHELL_TYPE, "shell")
QM_TOPOLOGY_CLASS(FACE, FACE_TYPE, "face")
QM_TOPOLOGY_CLASS(LOOP, LOOP_TYPE, "loop")
QM_TOPOLOGY_CLASS(COEDGE, COEDGE_TYPE, "coedge")
QM_TOPOLOGY_CLASS(EDGE, EDGE_TYPE, "edge")
QM_TOPOLOGY_CLASS(VERTEX, VERTEX_TYPE, "vertex")
QM_TOPOLOGY_CLASS(WIRE, WIRE_TYPE, "wire")

#undef QM_TOPOLOGY_CLASS
