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
    // Forgets an entity that is about to be freed; this form keeps no list of its own.
    void RemoveFromSelectList(EntData* e, short) { (void)e; }
    // The number of selected entities: in this form the live selected entities of thelist.
    long Count() const {
        long n = 0;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.deleted == 0 && e->m_flags.selected) ++n;
        return n;
    }
};

inline SelectClass gSelect;

// The nesting depth of the selection-change brackets.
inline long ENTSEL_notifyDepth = 0;

// Brackets a batch of selection changes: 1 opens a level, 2 closes one, 3 resets the nesting.
// (Closing the outermost level refreshes the menus and palettes once they exist.)
inline void ENTSEL_NotifySelect(unsigned phase) {
    if (phase == 1) {
        ++ENTSEL_notifyDepth;
    } else if (phase == 2) {
        if (ENTSEL_notifyDepth > 0) --ENTSEL_notifyDepth;
    } else if (phase == 3) {
        ENTSEL_notifyDepth = 0;
    }
}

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
