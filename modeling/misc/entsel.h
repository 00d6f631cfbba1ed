#pragma once
// LEAST FORM of the selection manager and the pick tests, until the selection module is built:
// selecting sets and clears the entities' selection state; the pick tests find nothing and the
// selection end marks are not drawn.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"

// A pick request: whether to test the defining points and the display segments.
struct SelectStruct {
    unsigned char testDefPts = 1;
    unsigned char testSegments = 1;
};

// What a pick found.
struct SelectInfoStruct {
    long index = -1;
    Pt3D point;
};

inline short ENTSEL_CheckDefPtInBox(EntData*, SelectStruct const&, double*, SelectInfoStruct*) {
    return 0;
}
inline short ENTSEL_CheckDPtSegInBox(EntData*, SelectStruct const&, double*, SelectInfoStruct*) {
    return 0;
}
// Draws or erases the end marks of a selected entity.
inline void ENTSEL_DrawEnds(EntData*, short) {}

class SelectClass {
public:
    void SelectOne(EntData* e, short deselectFirst, unsigned char state, short bracket) {
        (void)bracket;
        if (deselectFirst) DeSelect(0);
        if (e) e->m_flags.selected = state ? state : 1;
    }
    // Drops the entity's selected sub-objects and clears its selection state.
    void DeSelectOne(EntData* e, short, short removeFromList, short) {
        (void)removeFromList;
        if (!e) return;
        e->SetSelectPIds(0, nullptr, 1);
        e->m_flags.selected = 0;
    }
    void DeSelect(short) {
        if (!thelist) return;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data()) DeSelectOne(e, 0, 1, 0);
    }
};

inline SelectClass gSelect;

// The entities of thelist that pass their flag check and are selected or have selected
// sub-objects; with all 0 it stops at the first. 0 without thelist.
inline long ENTSEL_GetFlagCount(short all) {
    if (!thelist) return 0;
    long count = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags()) continue;
        if (e->m_flags.selected || e->m_numSelectPIds > 0) {
            ++count;
            if (!all) return 1;
        }
    }
    return count;
}
