#pragma once
// The entities a kernel lister (api_get_faces, api_get_edges, ...) finds under one entity, as a
// vector the operations can walk and index.

#include <vector>

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"

class ENTITY;

// In the lister's order; empty when e is null or the lister fails (then *ok is false).
inline std::vector<ENTITY*> GEI_Listed(outcome (*lister)(ENTITY*, ENTITY_LIST&), ENTITY* e,
                                       bool* ok = nullptr) {
    ENTITY_LIST list;
    const bool listed = e && lister(e, list).ok();
    if (ok) *ok = listed;
    std::vector<ENTITY*> out;
    if (!listed) return out;
    out.reserve(size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}
