#include "foundation/kernel/entity_list.h"

#include <algorithm>

// Short lists (a body's faces or edges, mostly) are searched in place; the index is made only
// once a list grows past this, and kept from then on.
constexpr int kIndexFrom = 32;

int ENTITY_LIST::add(ENTITY* e) {
    if (!e) return -1;
    if (index_.empty()) {
        const int at = lookup(e);
        if (at >= 0) return at;
        items_.push_back(e);
        if (count() >= kIndexFrom) {
            index_.reserve(items_.size() * 2);
            for (int k = 0; k < count(); ++k)
                index_.emplace(items_[k], k);
        }
        return count() - 1;
    }
    auto [it, added] = index_.emplace(e, count());
    if (added) items_.push_back(e);
    return it->second;
}

void ENTITY_LIST::add_new(ENTITY* e) {
    if (!e) return;
    // An index made earlier stays whole; none is made here (lookups without one are linear,
    // and the next add() makes it).
    if (!index_.empty()) index_.emplace(e, count());
    items_.push_back(e);
}

void ENTITY_LIST::add(const ENTITY_LIST& other) {
    for (ENTITY* e : other.items_)
        add(e);
}

int ENTITY_LIST::lookup(const ENTITY* e) const {
    if (index_.empty()) {
        const auto it = std::find(items_.begin(), items_.end(), e);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    auto it = index_.find(e);
    return it == index_.end() ? -1 : it->second;
}

void ENTITY_LIST::remove(const ENTITY* e) {
    const int i = lookup(e);
    if (i < 0) return;
    items_.erase(items_.begin() + i);
    if (!index_.empty()) {
        index_.erase(e);
        for (int k = i; k < count(); ++k)
            index_[items_[k]] = k;
    }
    if (cursor_ > i) --cursor_;
}

void ENTITY_LIST::clear() {
    items_.clear();
    index_.clear();
    cursor_ = 0;
}

ENTITY* ENTITY_LIST::operator[](int i) const {
    return i >= 0 && i < count() ? items_[i] : nullptr;
}

ENTITY* ENTITY_LIST::next() const {
    ENTITY* e = (*this)[cursor_];
    if (e) ++cursor_;
    return e;
}
