#pragma once
// LEAST FORM of the render properties, until the rendering model is built: an entity's main
// render material, its four primitive flags and its name, held in one process-wide table by
// entity id. A render decal is any entity linked below a history container by
// LINK_RENDER_DECAL (99), which the solid tools move and delete as the real decals.

#include "modeling/cad_entities/core/entdata.h"

#include <map>
#include <string>

struct RenderProps {
    short material = 0;
    unsigned char primitiveFlags[4] = {0, 0, 0, 0};
    std::string name;
};

inline std::map<long, RenderProps>& RENU_Table() {
    static std::map<long, RenderProps> table;
    return table;
}

// The entity's render properties; null when it has none and create is false, or for an id of
// 0.
inline RenderProps* RENU_GetRenderProps(EntData* e, bool create) {
    if (!e || e->m_flags.entityId == 0) return nullptr;
    auto& table = RENU_Table();
    auto it = table.find(e->m_flags.entityId);
    if (it != table.end()) return &it->second;
    return create ? &table[e->m_flags.entityId] : nullptr;
}

// Copies the render properties of one entity to another, without undo; nothing when from has
// none.
inline void RENU_CopyRenderProps(EntData* from, EntData* to, short mode) {
    (void)mode;
    if (from == to) return;
    RenderProps* source = RENU_GetRenderProps(from, false);
    if (!source) return;
    const RenderProps copy = *source;
    if (RenderProps* target = RENU_GetRenderProps(to, true)) *target = copy;
}
