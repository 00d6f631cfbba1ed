// Each entity's snap-point cache: groups of points tagged by snap kind, kept on the entity so that
// the snap engine's per-move search only reads prepared points.

#include "model/entities/entsnap.h"

#include "model/entities/entdata.h"

#include <algorithm>
#include <new>

SCObjectData* SC_EntityCache(EntData* e, short reset) {
    if (!e) return nullptr;
    if (reset) {
        SC_FreeSCData(e->SnapCache());
        e->SnapCache(nullptr);
        auto* fresh = new (std::nothrow) SCObjectData;
        if (fresh) fresh->owner = e;
        e->SnapCache(fresh);
        return fresh;
    }
    if (!e->SnapCache())
        if (EntSnapEngine* engine = ENTSNAP_Engine()) engine->FillCache(e);
    return e->SnapCache();
}

namespace {

// Appends a header and the points after it; false (the record as it was) without memory.
bool Append(SCObjectData* rec, Pt3D const& header, Pt3D const* pts, long n) {
    const long total = rec->count + n + 1;
    auto* cells = static_cast<Pt3D*>(std::realloc(rec->cells, sizeof(Pt3D) * total));
    if (!cells) return false;
    rec->cells = cells;
    cells[rec->count] = header;
    std::copy(pts, pts + n, cells + rec->count + 1);
    rec->count = total;
    return true;
}

} // namespace

SCGroup SC_Group(SCObjectData const* rec, long at) {
    SCGroup g;
    Pt3D const& header = rec->cells[at];
    g.kind = static_cast<short>(header.y);
    g.n = static_cast<long>(header.x);
    const long from = static_cast<long>(header.z);
    if (from <= 0) {
        g.pts = rec->cells + at + 1;
        g.next = at + g.n + 1;
        return g;
    }
    // The owner's points as they are now, never past their end.
    g.next = at + 1;
    EntData const* e = rec->owner;
    const long first = from - 1;
    if (!e || !e->m_pts || first >= e->NumDefPts) {
        g.n = 0;
        return g;
    }
    g.pts = e->m_pts + first;
    g.n = std::min<long>(g.n, e->NumDefPts - first);
    return g;
}

Pt3D* SC_CachePoints(SCObjectData* rec, short kind, Pt3D* pts, long* n) {
    if (!rec || !n) return nullptr;
    if (pts) {
        if (*n >= 0)
            Append(rec, Pt3D(static_cast<double>(*n), static_cast<double>(kind), 0), pts, *n);
        return nullptr;
    }
    for (long at = 0; at < rec->count;) {
        const SCGroup g = SC_Group(rec, at);
        if (g.kind == kind) {
            *n = g.n;
            return const_cast<Pt3D*>(g.pts);
        }
        at = g.next;
    }
    return nullptr;
}

void SC_CacheDefPoints(SCObjectData* rec, short kind, long first, long n) {
    if (!rec || first < 0 || n < 0) return;
    Append(rec,
           Pt3D(static_cast<double>(n), static_cast<double>(kind), static_cast<double>(first + 1)),
           nullptr, 0);
}
