#pragma once
// LEAST FORM of the instance services that the entity list calls, until they are built: moving
// an entity never makes a new instance (the entity is moved in place), and a linked instance is
// a transformed copy linked to its original.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/math/matrix4.h"
#include "modeling/ui/quickbar/quickbar.h"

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
