#pragma once
// LEAST FORM of the instance tools' query of an instance's transform, until the tools are built:
// the transform an instance keeps on its parent record of kind 66 (LINK_COPY).

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/math/matrix4.h"

// The type of that transform (1, 2, 4, 8 or 16 for the single kinds, other values for combined
// ones); -1 when e has no such record or it holds no transform.
inline short INST_GetInstanceMatType(EntData* e) {
    for (SmartStruct const* r = e ? e->m_links : nullptr; r; r = r->next) {
        if (r->direction != LINK_DIR_PARENT || r->kind != LINK_COPY) continue;
        Matrix4 m;
        return LINK_GetMatrix(r, &m) ? m.Type() : short(-1);
    }
    return -1;
}
