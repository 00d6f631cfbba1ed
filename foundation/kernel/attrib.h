#pragma once
// Attributes: data attached to an entity of a body (or to the body itself), kept in the body's
// table and carried through every operation by the operation's history:
//   - an entity an operation leaves unchanged, or changes into one new entity, keeps its
//     attributes (no notification);
//   - when an entity is split, every further piece is given to split_owner() of each attribute;
//   - when entities are merged, the first of them (in the order of the operation's inputs,
//     then of their listing) survives; every other one's attributes get merge_owner();
//   - a copy (copy of a body, a tool's parts that a copy carries) calls copy_owner();
//   - a transform of the body calls trans_owner();
//   - entities an operation makes from nothing get no attributes; the attributes of entities
//     that are gone are lost.
// A subclass changes its own data only after calling backup(), so an error bracket that fails
// can put the data back (through copy_common()).

#include "foundation/kernel/entity.h"

class SPAtransf;

class ATTRIB : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;

    // The entity the attribute is attached to; null while it is attached to none.
    ENTITY* entity() const { return owner_; }

    // A new attribute attached to nothing, with this one's data.
    virtual ATTRIB* make_copy() const = 0;
    // Takes the data of `from` (an attribute of the same class); subclasses copy their own data
    // and then call their base class's copy_common.
    virtual void copy_common(const ATTRIB& from);

    // Notifications (see above). Defaults: split and copy attach a copy of this attribute to
    // the new entity; merge moves this attribute to `other` when this one's owner goes away and
    // `other` has no attribute of the same class; transform does nothing.
    virtual void split_owner(ENTITY* new_piece);
    virtual void merge_owner(ENTITY* other, bool delete_owner);
    virtual void copy_owner(ENTITY* copy);
    virtual void trans_owner(const SPAtransf& t);

    // Detaches the attribute from its owner (if any) and attaches it to `new_owner`.
    void move_to(ENTITY* new_owner);
    // Detaches and deletes the attribute. The pointer is invalid afterwards.
    virtual void lose();
    // To be called before a subclass changes its data.
    void backup();

protected:
    // Attaches to `owner` when it is not null.
    explicit ATTRIB(ENTITY* owner);
    ~ATTRIB() override;

private:
    friend struct kernel::EntityAccess;
    ENTITY* owner_ = nullptr;
};

// Base class of the system's own attributes (persistent ids, colours, ...).
class ATTRIB_TSL : public ATTRIB {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;

protected:
    explicit ATTRIB_TSL(ENTITY* owner = nullptr) : ATTRIB(owner) {}
};

// Base class of the modeler's own attributes (blend marks, ...).
class ATTRIB_SYS : public ATTRIB {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;

protected:
    explicit ATTRIB_SYS(ENTITY* owner = nullptr) : ATTRIB(owner) {}
};

// The first attribute of the entity whose identity at levels 2, 3, 4 and 5 matches the given
// type numbers (-1 matches anything); null when none does.
ATTRIB* find_attrib(const ENTITY* owner, int subtype = -1, int subsubtype = -1,
                    int subsubsubtype = -1, int subsubsubsubtype = -1);
// The next attribute after `previous` on the same entity that matches in the same way.
ATTRIB* find_next_attrib(const ATTRIB* previous, int subtype = -1, int subsubtype = -1,
                         int subsubsubtype = -1, int subsubsubsubtype = -1);
// The first attribute of the entity whose own type (identity(0)) is `leaf_type`.
ATTRIB* find_leaf_attrib(const ENTITY* owner, int leaf_type);
// The same for an owner the caller has just found live: the table of live entities is not asked
// again (colouring a body and its edges on every hidden-line pass asks for each).
ATTRIB* find_leaf_attrib_of_live(const ENTITY* owner, int leaf_type);
