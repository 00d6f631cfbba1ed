#pragma once
// The drawing calls of the entity model: the 2D layer, the 3D layer and the display lists of
// entities.

#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"

// Deletes the display list whose id the entity holds and sets the id to 0. Any entity with a
// display-list id (the entity model's EntData) will do, so this layer need not know entities.
template <class Entity> inline void SYS_DeleteList(Entity* ent) {
    if (!ent || !ent->DisplayList()) return;
    SYS_DeleteDisplayList(ent->DisplayList());
    ent->DisplayList(0);
}
