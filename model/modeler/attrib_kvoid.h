#pragma once
// The persistent id of a face or an edge of a modeler body (or of a body that has neither): a
// signed 32-bit number in an attribute of the system's own, saved and restored as the record
// "id". The modeler carries it through its own work: both pieces of a split owner keep the id,
// a merged owner hands it to the survivor unless that has one, and copies carry the same id.

#include <cstdint>

#include "foundation/kernel/attrib.h"

class attrib_reader;
class attrib_writer;

// The type number of the class (its identity at level 3).
extern const int ATTRIB_KVOID_TYPE;

class ATTRIB_KVOID : public ATTRIB_TSL {
public:
    // Attaches to the owner unless it is null (restoring, copying).
    ATTRIB_KVOID(ENTITY* owner, long id);

    long id() const { return id_; }
    void set_id(long id);
    void copy_id(long id) { set_id(id); }

    // Level 0 or 3: ATTRIB_KVOID_TYPE; 1 and 2 the base classes'; a negative level: the base
    // class's at level + 1; above 3: -1.
    int identity(int level = 0) const override;
    const char* type_name() const override; // "id"
    int size() const { return static_cast<int>(sizeof(*this)); }

    ATTRIB* make_copy() const override;
    void copy_common(const ATTRIB& from) override;
    // Both pieces of a split owner keep the id.
    void split_owner(ENTITY* piece) override;
    // When the owner is merged into `other` and goes away, the id moves to `other` unless it has
    // one already; when the owner survives nothing happens.
    void merge_owner(ENTITY* other, bool delete_owner) override;

    // The record: the base class's data (none), then the id.
    void save(attrib_writer& writer) const;

private:
    int32_t id_;
};

// True for a non-null entity whose identity at level 3 is ATTRIB_KVOID_TYPE.
bool is_ATTRIB_KVOID(const ENTITY* e);

// Makes an id attribute with no owner from a saved record: the base class's data, then the id.
ATTRIB* ATTRIB_KVOID_restore_data(attrib_reader& reader);
// Registers the class with the modeler's restore table under "id", below "tsl" (at start-up).
void ATTRIB_KVOID_register();
