#pragma once
// An ordered list of entities without duplicates: add() keeps insertion order and ignores an
// entity already present.

#include <unordered_map>
#include <vector>

class ENTITY;

class ENTITY_LIST {
public:
    // Appends the entity unless it is present; returns its index either way (-1 for null).
    int add(ENTITY* e);
    void add(const ENTITY_LIST& other);
    // Appends an entity the caller knows is not listed (a body's own listing into an empty
    // list): no search, which makes listing a long body quadratic.
    void add_new(ENTITY* e);
    void reserve(int n) { items_.reserve(static_cast<std::vector<ENTITY*>::size_type>(n)); }
    // Index of the entity, -1 when absent.
    int lookup(const ENTITY* e) const;
    // Removes the entity; later entries move up by one.
    void remove(const ENTITY* e);
    void clear();

    int count() const { return static_cast<int>(items_.size()); }
    ENTITY* operator[](int i) const; // null out of range

    // Cursor iteration: init(), then next() until it answers null.
    void init() const { cursor_ = 0; }
    ENTITY* next() const;
    ENTITY* first() const { return (*this)[0]; }

private:
    std::vector<ENTITY*> items_;
    std::unordered_map<const ENTITY*, int> index_; // empty while the list is short
    mutable int cursor_ = 0;
};
