#include "foundation/kernel/entity.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "foundation/base/blockpool.h"
#include "foundation/kernel/occ_body.h"

namespace {

// The entities alive, in one open-addressed array (no allocation per entity); a removed one
// leaves a mark so that later probes go on past it.
class Registry {
public:
    // Only a new entity is filed, and whatever stood at its address before was erased when it
    // was freed: the first free or marked slot takes it, with no search for the entity itself.
    void insert(const ENTITY* e) {
        if (2 * (used_ + 1) > table_.size()) rehash(2 * (live_ + 1));
        size_t i = home(e);
        while (table_[i] != nullptr && table_[i] != removed())
            i = (i + 1) & (table_.size() - 1);
        if (table_[i] == nullptr) ++used_;
        table_[i] = e;
        ++live_;
    }
    // A slot followed by a free one ends its run: it becomes free itself, and so do the marks
    // before it, since no probe has to pass them any more.
    void erase(const ENTITY* e) {
        size_t i = at(e);
        if (i == SIZE_MAX) return;
        --live_;
        const size_t mask = table_.size() - 1;
        if (table_[(i + 1) & mask] != nullptr) {
            table_[i] = removed();
            return;
        }
        table_[i] = nullptr;
        --used_;
        for (i = (i - 1) & mask; table_[i] == removed(); i = (i - 1) & mask) {
            table_[i] = nullptr;
            --used_;
        }
    }
    bool contains(const ENTITY* e) const { return at(e) != SIZE_MAX; }
    void prefetch(const ENTITY* e) const {
        if (!table_.empty()) __builtin_prefetch(&table_[home(e)], 1);
    }

private:
    static const ENTITY* removed() { return reinterpret_cast<const ENTITY*>(alignof(ENTITY)); }
    // The page is hashed, the place within it kept: a body's entities come from a few pages of
    // the pools, so their entries share cache lines instead of each costing a miss in a table
    // of every entity alive.
    size_t home(const ENTITY* e) const {
        const size_t a = reinterpret_cast<size_t>(e);
        size_t h = (a >> 12) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
        return (h + (a >> 4 & 255)) & (table_.size() - 1);
    }
    size_t at(const ENTITY* e) const {
        if (table_.empty() || e == nullptr || e == removed()) return SIZE_MAX;
        for (size_t i = home(e);; i = (i + 1) & (table_.size() - 1)) {
            if (table_[i] == e) return i;
            if (table_[i] == nullptr) return SIZE_MAX;
        }
    }
    void rehash(size_t n) {
        size_t size = 64;
        while (size < 2 * n)
            size *= 2;
        std::vector<const ENTITY*> old(size, nullptr);
        old.swap(table_);
        used_ = live_ = 0;
        for (const ENTITY* e : old) {
            if (e != nullptr && e != removed()) insert(e);
        }
    }
    std::vector<const ENTITY*> table_; // a power of two long; null: free
    size_t used_ = 0;                  // slots not free (live or marked)
    size_t live_ = 0;
};

// Never destroyed: entities may outlive static destruction at exit.
Registry& registry() {
    static auto* live = new Registry;
    return *live;
}

} // namespace

namespace {

// Pools for entities of up to 256 bytes, one per 16 bytes of size; larger ones are allocated
// alone.
constexpr std::size_t kPoolGrain = 16;
constexpr std::size_t kPooledSizes = 16;

BlockPool* pool_for(std::size_t size) {
    static BlockPool* pools[kPooledSizes] = {};
    if (size == 0 || size > kPoolGrain * kPooledSizes) return nullptr;
    const std::size_t k = (size - 1) / kPoolGrain;
    if (!pools[k]) pools[k] = new BlockPool((k + 1) * kPoolGrain, alignof(std::max_align_t));
    return pools[k];
}

} // namespace

void* ENTITY::operator new(std::size_t size) {
    BlockPool* pool = pool_for(size);
    void* p = pool ? pool->Take() : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void ENTITY::operator delete(void* p, std::size_t size) noexcept {
    if (BlockPool* pool = pool_for(size))
        pool->Give(p);
    else
        std::free(p);
}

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
    return rep_ != nullptr && slot_ < 0 && rep_->body != this;
}

int register_entity_type(const char* type_name) {
    static auto* numbers = new std::unordered_map<std::string, int>;
    static int next = 1000;
    auto [it, added] = numbers->emplace(type_name ? type_name : "", next);
    if (added) ++next;
    return it->second;
}

namespace kernel {

bool is_live(const ENTITY* e) {
    return e != nullptr && registry().contains(e);
}

void prefetch_live_entry(const ENTITY* e) {
    registry().prefetch(e);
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
