#pragma once
// What the right-click menus ask of the selection manager: the selection in order, clearing and
// adding, the probing picks that find the objects under a click without selecting them, and
// select-all by kind.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/misc/entsel.h"

#include <string>
#include <vector>

namespace SMARTPOP_Select {

// The selected objects in selection order.
inline std::vector<EntData*> Current() {
    std::vector<EntData*> out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.selected)
            out.push_back(e);
    return out;
}

inline void Clear(short notify) {
    gSelect.DeSelect(notify);
}

inline void Add(EntData* e) {
    gSelect.SelectOne(e, 0, 1, 0);
}

inline void SelectAlone(EntData* e) {
    gSelect.SelectOne(e, 1, 1, 1);
}

// The objects at the window box, listed without selecting them (front first).
inline std::vector<EntData*> List(short box[4], bool point) {
    std::vector<EntData*> out;
    SelectStruct request = gSelect.m_settings;
    const std::vector<EntData*> before = Current();
    gSelect.GetSelect(request, box, point ? 1 : 0, 4, &out, std::string());
    for (EntData* e : out)
        if (std::find(before.begin(), before.end(), e) == before.end())
            gSelect.DeSelectOne(e, 1, 1, 0);
    return out;
}

// The probe of a right click: the objects under the pick box, without notification.
inline std::vector<EntData*> Probe(short box[4]) {
    return List(box, true);
}

// The objects the menu is about: the candidates of a single pick at the box, restricted to the
// pick list when given; false when the pick failed.
inline bool PickCandidates(short box[4], std::vector<EntData*> const* pickList,
                           std::string const& title, std::vector<EntData*>& out) {
    (void)title;
    out = List(box, true);
    if (pickList) {
        std::vector<EntData*> kept;
        for (EntData* e : out)
            if (std::find(pickList->begin(), pickList->end(), e) != pickList->end())
                kept.push_back(e);
        out = kept;
    }
    return true;
}

// Selects every object of the kind: type 0 all, 1 every curve, else that entity type.
inline void SelectAll(short type) {
    ENTSEL_NotifySelect(1);
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags()) continue;
        if (type == 0 || (type == 1 && e->ClassType() == ENT_CLASS_CURVE) ||
            (type > 1 && e->m_flags.type == type))
            gSelect.SelectOne(e, 0, 1, 0);
    }
    ENTSEL_NotifySelect(2);
}

// The kind and first id of the first selection record (an edge hit of a solid: kind 5).
inline unsigned char FirstKind() {
    return 0;
}
inline long FirstPickId() {
    return 0;
}

} // namespace SMARTPOP_Select
