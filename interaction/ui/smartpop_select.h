#pragma once
// What the right-click menus ask of the selection manager: the selection in record order,
// clearing and adding, the probing picks that find the objects under a click, the listing pick
// of the queries, and select-all by kind.

#include "foundation/base/kvolist.h"
#include "interaction/selection/entsel.h"
#include "model/entities/entdata.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SMARTPOP_Select {

// The selected objects in record order, each once.
inline std::vector<EntData*> Current() {
    std::vector<EntData*> out;
    if (!gSelect || !gSelect->records) return out;
    for (int32_t i = 0; i < gSelect->count; ++i) {
        EntData* e = gSelect->records[i].entity;
        if (e && !e->m_flags.deleted && std::find(out.begin(), out.end(), e) == out.end())
            out.push_back(e);
    }
    return out;
}

inline void Clear(short notify) {
    if (gSelect) gSelect->DeSelect(notify);
}

inline void Add(EntData* e) {
    if (gSelect) gSelect->SelectOne(e, 0, 1, 0);
}

inline void SelectAlone(EntData* e) {
    if (gSelect) gSelect->SelectOne(e, 1, 1, 1);
}

// The objects under the box, latest in the list first, selecting nothing.
inline std::vector<EntData*> List(short box[4]) {
    std::vector<EntData*> out;
    if (!gSelect) return out;
    kvoList found;
    SelectStruct request = gSelect->filter;
    gSelect->GetSelect(request, box, &found);
    for (long i = 0; i < found.Qty(); ++i)
        out.push_back(static_cast<EntData*>(found.Data(i)));
    return out;
}

// The solids, modeler surfaces and texts under the box, selecting as the pick does.
inline std::vector<EntData*> ListSolidsSurfacesAndText(short box[4]) {
    std::vector<EntData*> out;
    if (!gSelect) return out;
    kvoList found;
    SelectStruct request = gSelect->filter;
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
    ENTSEL_SetMask(request.typeMask, ENT_ASURF, 1);
    ENTSEL_SetMask(request.typeMask, ENT_TEXT, 1);
    gSelect->GetSelect(request, box, &found);
    for (long i = 0; i < found.Qty(); ++i)
        out.push_back(static_cast<EntData*>(found.Data(i)));
    return out;
}

// The probe of a right click: a window pick over the box that also takes objects whose extents
// hold it, without notification; the objects it selected.
inline std::vector<EntData*> Probe(short box[4]) {
    if (!gSelect) return {};
    SelectStruct request = gSelect->filter;
    request.extentsMode = 1;
    gSelect->GetSelect(request, box, 0, 4, nullptr, std::string());
    return Current();
}

// The objects the menu is about: the candidates of a single pick in probe mode at the box
// (marked, not selected), asked among the pick list with the title when one is given; false
// when the pick failed.
inline bool PickCandidates(short box[4], std::vector<EntData*> const* pickList,
                           std::string const& title, std::vector<EntData*>& out) {
    out.clear();
    if (!gSelect) return false;
    SelectStruct request = gSelect->filter;
    if (pickList) request.extentsMode = 2;
    std::vector<EntData*> list = pickList ? *pickList : std::vector<EntData*>();
    if (!gSelect->GetSelect(request, box, 1, 4, pickList ? &list : nullptr, title)) return false;
    for (short i = 0; i < gSelect->candidateCount && oneSelect; ++i)
        if (oneSelect[i].entity) out.push_back(oneSelect[i].entity);
    return true;
}

// Selects every object of the kind through the manager: type 0 all, 1 every curve, else that
// entity type.
inline void SelectAll(short type) {
    if (gSelect) gSelect->SelectAll(2, type);
}

// The kind and first id of the first selection record (an edge hit of a solid: kind 5).
inline unsigned char FirstKind() {
    return gSelect && gSelect->records && gSelect->capacity > 0 ? gSelect->records[0].kind : 0;
}
inline long FirstPickId() {
    if (!gSelect || !gSelect->records || gSelect->capacity <= 0) return 0;
    SelectInfoStruct const& r = gSelect->records[0];
    return r.pickIds && r.pickCapacity > 0 ? r.pickIds[0] : 0;
}

} // namespace SMARTPOP_Select
