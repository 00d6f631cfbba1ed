#pragma once
// The drawing calls of the entity model: the 2D layer, the 3D layer's state (a least form
// until the 3D layer is built) and the display lists of entities.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_draw3d.h"

// Deletes the display list whose id the entity holds and sets the id to 0.
inline void SYS_DeleteList(EntData* ent) {
    if (ent) ent->DisplayList(0);
}
