#pragma once
// A dynamic_cast of entities that each entity class answers once.
#include "model/entities/entdata.h"

#include <cstddef>
#include <iterator>
#include <typeinfo>

// dynamic_cast<To*>(e) remembered by e's own class: every record's entity is cast on the way in
// and out, and a drawing holds few classes. The hierarchy has single inheritance only, so a
// class's cast is one fixed offset.
template <class To> To* ENT_CastByClass(EntData* e) {
    struct Known {
        std::type_info const* type;
        bool is;
        std::ptrdiff_t offset;
    };
    static Known known[8] = {};
    static int next = 0;
    if (!e) return nullptr;
    std::type_info const* type = &typeid(*e);
    char* from = reinterpret_cast<char*>(e);
    for (Known const& k : known)
        if (k.type == type) return k.is ? reinterpret_cast<To*>(from + k.offset) : nullptr;
    To* to = dynamic_cast<To*>(e);
    known[next] = {type, to != nullptr, to ? reinterpret_cast<char*>(to) - from : 0};
    next = (next + 1) % int(std::size(known));
    return to;
}
template <class To> To const* ENT_CastByClass(EntData const* e) {
    return ENT_CastByClass<To>(const_cast<EntData*>(e));
}
