/*
 * Keeps the link between an attribute and its owner in step on both sides: the owner's list holds
 * the attribute, and owner_ points back. attach() and detach() change both sides together after
 * touching the owner's body in the journal, and move_to(), lose() and the default notifications go
 * through them. The find functions scan the owner's list in its order.
 */
#include "foundation/kernel/attrib.h"

#include <algorithm>

#include "foundation/basics/qm_assert.h"
#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"

namespace {

using kernel::EntityAccess;

kernel::BodyRep* body_rep(ENTITY* owner) {
    return owner ? EntityAccess::rep(owner) : nullptr;
}

void attach(ATTRIB* a, ENTITY* owner) {
    // An attribute cannot carry attributes itself: identity(1) is ATTRIB_TYPE for every class
    // derived from ATTRIB.
    QM_ASSERT(owner != nullptr && owner->identity(1) != ATTRIB_TYPE);
    kernel::journal_touch(body_rep(owner));
    EntityAccess::attribs(owner).push_back(a);
    EntityAccess::owner(a) = owner;
}

void detach(ATTRIB* a) {
    ENTITY* owner = EntityAccess::owner(a);
    if (!owner) return;
    kernel::journal_touch(body_rep(owner));
    auto& list = EntityAccess::attribs(owner);
    // Erasing keeps the order of the remaining attributes, on which find_next_attrib() relies.
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
    EntityAccess::owner(a) = nullptr;
}

// Looking for ATTRIB_TSL_TYPE alone gives want = {ATTRIB_TSL_TYPE, -1, -1, -1}, so only
// identity(2) is compared.
bool matches(const ATTRIB* a, int t2, int t3, int t4, int t5) {
    const int want[4] = {t2, t3, t4, t5};
    for (int i = 0; i < 4; ++i) {
        if (want[i] != -1 && a->identity(i + 2) != want[i]) return false;
    }
    return true;
}

} // namespace

ATTRIB::ATTRIB(ENTITY* owner) {
    if (owner) attach(this, owner);
}

ATTRIB::~ATTRIB() {
    // Normally detached before it is deleted; a direct delete still leaves no dangling entry.
    if (owner_) {
        auto& list = EntityAccess::attribs(owner_);
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

int ATTRIB::identity(int level) const {
    return derived_identity<ENTITY>(this, level, ATTRIB_TYPE, 1);
}
const char* ATTRIB::type_name() const {
    return "attrib";
}

void ATTRIB::copy_common(const ATTRIB&) {}

void ATTRIB::split_owner(ENTITY* new_piece) {
    // make_copy() gives an unattached attribute, so move_to() has nothing to detach here.
    if (new_piece) make_copy()->move_to(new_piece);
}

void ATTRIB::merge_owner(ENTITY* other, bool delete_owner) {
    if (!delete_owner || !other) return;
    // The survivor's own attribute of this class wins; this one stays on its old owner.
    if (find_leaf_attrib(other, identity(0))) return;
    move_to(other);
}

void ATTRIB::copy_owner(ENTITY* copy) {
    if (copy) make_copy()->move_to(copy);
}

void ATTRIB::trans_owner(const SPAtransf&) {}

void ATTRIB::move_to(ENTITY* new_owner) {
    // Without this return the attribute would go to the end of its owner's list.
    if (new_owner == owner_) return;
    detach(this);
    if (new_owner) attach(this, new_owner);
}

void ATTRIB::lose() {
    detach(this);
    kernel::journal_lose(this);
}

void ATTRIB::backup() {
    kernel::journal_touch(body_rep(owner_));
}

int ATTRIB_TSL::identity(int level) const {
    return derived_identity<ATTRIB>(this, level, ATTRIB_TSL_TYPE, 2);
}
const char* ATTRIB_TSL::type_name() const {
    return "tsl";
}

int ATTRIB_SYS::identity(int level) const {
    return derived_identity<ATTRIB>(this, level, ATTRIB_SYS_TYPE, 2);
}
const char* ATTRIB_SYS::type_name() const {
    return "sys";
}

ATTRIB* find_attrib(const ENTITY* owner, int t2, int t3, int t4, int t5) {
    if (!kernel::is_live(owner)) return nullptr;
    for (ATTRIB* a : owner->attributes()) {
        if (matches(a, t2, t3, t4, t5)) return a;
    }
    return nullptr;
}

// Ask for the next attribute before moving or losing `previous`: its place is looked up in its
// present owner's list.
ATTRIB* find_next_attrib(const ATTRIB* previous, int t2, int t3, int t4, int t5) {
    if (!kernel::is_live(previous) || !previous->entity()) return nullptr;
    const auto& list = previous->entity()->attributes();
    auto it = std::find(list.begin(), list.end(), previous);
    if (it == list.end()) return nullptr;
    for (++it; it != list.end(); ++it) {
        if (matches(*it, t2, t3, t4, t5)) return *it;
    }
    return nullptr;
}

ATTRIB* find_leaf_attrib(const ENTITY* owner, int leaf_type) {
    return kernel::is_live(owner) ? find_leaf_attrib_of_live(owner, leaf_type) : nullptr;
}

// `owner` must be non-null and live, since nothing is checked here.
ATTRIB* find_leaf_attrib_of_live(const ENTITY* owner, int leaf_type) {
    for (ATTRIB* a : owner->attributes()) {
        if (a->identity(0) == leaf_type) return a;
    }
    return nullptr;
}
