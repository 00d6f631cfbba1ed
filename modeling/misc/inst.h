#pragma once
// LEAST FORM of the drawing and editing tools' services that the entity list calls, until the
// tools are built: moving an entity never makes a new instance (the entity is moved in place),
// a linked instance is a transformed copy linked to its original, and the verification menu has
// nothing to update.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/math/matrix4.h"
#include "modeling/ui/quickbar/quickbar.h"

#include <algorithm>

// The entity that results from applying m to e: e itself in this form (the caller moves it in
// place). 1.
inline short INST_GetNewInstance(EntData* e, EntData** out, Matrix4 const& m, short, short, short) {
    (void)m;
    if (out) *out = e;
    return e != nullptr;
}

// An instance of e: its copy by m, linked to e as its child by a copy link. 1 when made.
inline short INST_MakePCInstance(EntData* e, EntData** out, Matrix4 const& m) {
    if (out) *out = nullptr;
    if (!e || !out) return 0;
    EntData* copy = e->Copy(m);
    if (!copy) return 0;
    LINK_AddPCLink(e, copy, LINK_COPY, 0, 1);
    *out = copy;
    return 1;
}

// The largest dimension of the combined model box of the list's entities; 0 for an empty list.
inline double maxLen(kvoList list) {
    if (list.Qty() == 0) return 0.0;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ENTLIST_ListExtents(&list, 1, &x0, &y0, &z0, &x1, &y1, &z1);
    if (x0 > x1) return 0.0;
    return std::max({x1 - x0, y1 - y0, z1 - z0});
}

// Moves the render-property links of from to to; no entity has render properties yet.
inline void MoveRenderLinks(EntData* from, EntData* to) {
    (void)from;
    (void)to;
}

inline void VERIFY_SetMenu() {}
