#pragma once
// The base of every modeler object: topology (bodies and their parts) and attributes.
// Entities are made and deleted by the modeler's calls only; callers hold pointers.

#include <cstddef>
#include <vector>

class ATTRIB;
namespace kernel {
struct BodyRep;
struct EntityAccess;
} // namespace kernel

// Type numbers answered by identity(). Classes outside the layer get theirs from
// register_entity_type().
inline constexpr int ENTITY_TYPE = 1;
inline constexpr int BODY_TYPE = 2;
inline constexpr int LUMP_TYPE = 3;
inline constexpr int SHELL_TYPE = 4;
inline constexpr int FACE_TYPE = 5;
inline constexpr int LOOP_TYPE = 6;
inline constexpr int COEDGE_TYPE = 7;
inline constexpr int EDGE_TYPE = 8;
inline constexpr int VERTEX_TYPE = 9;
inline constexpr int WIRE_TYPE = 10;
inline constexpr int ATTRIB_TYPE = 11;
inline constexpr int ATTRIB_TSL_TYPE = 12; // base of the system's own attributes
inline constexpr int ATTRIB_SYS_TYPE = 13; // base of the modeler's own attributes

// A fresh type number (1000 and up) for a class derived outside the layer; the same name gives
// the same number again, so it may be called from static initialisers.
int register_entity_type(const char* type_name);

class ENTITY {
public:
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;

    // identity(0) is the class's own type number; identity(n) for n > 0 the type of its
    // ancestor class at derivation level n (ENTITY is level 0, BODY, FACE or ATTRIB level 1,
    // ATTRIB_TSL level 2, ...), -1 below the class's own level; identity(-n) the type n levels
    // above the class.
    virtual int identity(int level = 0) const;
    virtual const char* type_name() const;

    // True once an operation dropped this entity from its body (the topology it stood for is
    // gone). A stale entity stays readable, without topology or attributes, until its body is
    // deleted.
    bool is_stale() const;

    // The attributes attached to this entity, in the order they were attached.
    const std::vector<ATTRIB*>& attributes() const { return attribs_; }

    // Every operation makes and drops dozens of entities: they come from pools kept by size.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

protected:
    ENTITY();
    virtual ~ENTITY();

private:
    friend struct kernel::EntityAccess;
    kernel::BodyRep* rep_ = nullptr; // the body's record (topology entities and bodies)
    int slot_ = -1;                  // place in the body's topology; -1 when stale
    std::vector<ATTRIB*> attribs_;
};

// identity() for a class `Self` at derivation level `own_level` derived from `Base`:
//   int identity(int level) const override {
//       return derived_identity<Base>(this, level, MY_TYPE, 3);
//   }
template <class Base, class Self>
int derived_identity(const Self* self, int level, int own_type, int own_level) {
    if (level == 0 || level == own_level) return own_type;
    if (level < 0) return self->Base::identity(level + 1);
    if (level < own_level) return self->Base::identity(level);
    return -1;
}
