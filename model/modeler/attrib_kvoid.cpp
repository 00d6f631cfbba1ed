/*
 * Keeps one 32-bit number on an entity and carries it through copying, splitting, merging, saving
 * and restoring. The type number obtained while statics are initialised ties these together:
 * identity reports it, merging searches by it, and the save and restore functions are registered
 * under it.
 */
#include "model/modeler/attrib_kvoid.h"

#include "foundation/kernel/attrib_io.h"

const int ATTRIB_KVOID_TYPE = register_entity_type("id");

ATTRIB_KVOID::ATTRIB_KVOID(ENTITY* owner, long id)
    : ATTRIB_TSL(owner), id_(static_cast<int32_t>(id)) {}

void ATTRIB_KVOID::set_id(long id) {
    // The backup comes before the write, so that a rollback finds the old number.
    backup();
    id_ = static_cast<int32_t>(id);
}

int ATTRIB_KVOID::identity(int level) const {
    return derived_identity<ATTRIB_TSL>(this, level, ATTRIB_KVOID_TYPE, 3);
}

const char* ATTRIB_KVOID::type_name() const {
    return "id";
}

ATTRIB* ATTRIB_KVOID::make_copy() const {
    return new ATTRIB_KVOID(nullptr, id_);
}

void ATTRIB_KVOID::copy_common(const ATTRIB& from) {
    ATTRIB_TSL::copy_common(from);
    id_ = static_cast<const ATTRIB_KVOID&>(from).id_;
}

void ATTRIB_KVOID::split_owner(ENTITY* piece) {
    // The constructor attaches the new attribute to the piece, so no pointer is kept here.
    if (piece) new ATTRIB_KVOID(piece, id_);
}

void ATTRIB_KVOID::merge_owner(ENTITY* other, bool delete_owner) {
    if (!delete_owner || !other) return;
    // An id already on the survivor wins, and this one stays with the owner that goes away.
    if (find_attrib(other, ATTRIB_TSL_TYPE, ATTRIB_KVOID_TYPE)) return;
    move_to(other);
}

void ATTRIB_KVOID::save(attrib_writer& writer) const {
    writer.write_int(id_);
}

bool is_ATTRIB_KVOID(const ENTITY* e) {
    return e && e->identity(3) == ATTRIB_KVOID_TYPE;
}

ATTRIB* ATTRIB_KVOID_restore_data(attrib_reader& reader) {
    auto* a = new ATTRIB_KVOID(nullptr, 0);
    a->set_id(reader.read_int());
    return a;
}

void ATTRIB_KVOID_register() {
    register_attrib_io(
        ATTRIB_KVOID_TYPE, "id", "tsl",
        [](const ATTRIB& a, attrib_writer& w) { static_cast<const ATTRIB_KVOID&>(a).save(w); },
        ATTRIB_KVOID_restore_data);
}
