// Each entity's snap-point cache: groups of points tagged by snap kind, kept on the entity so that
// the snap engine's per-move search only reads prepared points.

#include "modeling/cad_entities/core/entsnap.h"

#include "modeling/cad_entities/core/entdata.h"

#include <algorithm>
#include <new>

SCObjectData* SC_EntityCache(EntData* e, short reset) {
    if (!e) return nullptr;
    if (reset) {
        SC_FreeSCData(e->m_scData);
        e->m_scData = new (std::nothrow) SCObjectData;
        return e->m_scData;
    }
    if (!e->m_scData) ENTSNAP_UpdateEntity(e);
    return e->m_scData;
}

Pt3D* SC_CachePoints(SCObjectData* rec, short kind, Pt3D* pts, long* n) {
    if (!rec || !n) return nullptr;
    if (pts) {
        if (*n < 0) return nullptr;
        const long total = rec->count + *n + 1;
        auto* cells = static_cast<Pt3D*>(std::realloc(rec->cells, sizeof(Pt3D) * total));
        if (!cells) return nullptr; // the record keeps what it had
        rec->cells = cells;
        cells[rec->count] = Pt3D(static_cast<double>(*n), static_cast<double>(kind), 0);
        std::copy(pts, pts + *n, cells + rec->count + 1);
        rec->count = total;
        return nullptr;
    }
    for (long at = 0; at < rec->count;) {
        const long count = static_cast<long>(rec->cells[at].x);
        if (static_cast<short>(rec->cells[at].y) == kind) {
            *n = count;
            return rec->cells + at + 1;
        }
        at += count + 1;
    }
    return nullptr;
}
