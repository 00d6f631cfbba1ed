#pragma once
// LEAST FORM of the entity links and the regeneration they drive, until the link engine is
// built: no entity holds links yet, so every query finds none and every change has nothing to
// propagate to.

#include "modeling/base/kvolist.h"

class EntData;

// Link kinds the entity model names.
inline constexpr short LINK_AUXVIEW_CHILD = 91;
inline constexpr short LINK_AUXVIEW_VIEWDEPEND = 93;
inline constexpr short LINK_HOLE_CENTER = 124;
inline constexpr short LINK_AREA_LIGHT = 127;

// Removes the links of e (all of them for a null partner); 1.
inline short LINK_RemoveLinks(EntData* e, short saveUndo, short makePlain) {
    (void)e;
    (void)saveUndo;
    (void)makePlain;
    return 1;
}

// Marks the dependants of e due for regeneration.
inline void LINK_SetRegenDue(short mode, EntData* e) {
    (void)mode;
    (void)e;
}

// Appends to list the partners of e's links of a kind (255 any) in a direction (1 children, 2
// parents) and returns their number.
inline long LINK_GetLinks(kvoList* list, EntData* e, short direction, short kind) {
    (void)list;
    (void)e;
    (void)direction;
    (void)kind;
    return 0;
}

// The first parent of e through a link of the kind; null when none.
inline EntData* LINK_GetFirstParent(EntData* e, short kind) {
    (void)e;
    (void)kind;
    return nullptr;
}

// Links parent and child with a pair of link records of the kind; 1 on success.
inline short LINK_AddPCLink(EntData* parent, EntData* child, short kind, long linkClass,
                            short saveUndo) {
    (void)parent;
    (void)child;
    (void)kind;
    (void)linkClass;
    (void)saveUndo;
    return 0;
}
