// Giving, comparing, renumbering and carrying persistent ids.

#include "model/modeler/gei_pid.h"

#include <algorithm>
#include <map>
#include <new>
#include <utility>

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/attrib_kvoid.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid_util.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

int32_t cur_kvo_id = 1;

namespace {

constexpr int32_t kBase = 100000;

ATTRIB_KVOID* id_attrib(const ENTITY* e) {
    return static_cast<ATTRIB_KVOID*>(find_attrib(e, ATTRIB_TSL_TYPE, ATTRIB_KVOID_TYPE));
}

// The id attribute of an entity just listed from its body, so alive: find_attrib without its
// look-up among every entity alive, a cache miss per entity in a large drawing.
ATTRIB_KVOID* listed_id_attrib(const ENTITY* e) {
    for (ATTRIB* a : e->attributes()) {
        if (a->identity(2) == ATTRIB_TSL_TYPE && a->identity(3) == ATTRIB_KVOID_TYPE)
            return static_cast<ATTRIB_KVOID*>(a);
    }
    return nullptr;
}

long listed_id(const ENTITY* e) {
    const ATTRIB_KVOID* a = listed_id_attrib(e);
    return a ? a->id() : -1;
}

// GEI_SetId on an entity whose id attribute (or null) is `a`.
long set_id(ENTITY* entity, ATTRIB_KVOID* a, long id) {
    // Attaching an id cannot leave a half-made change behind (the allocation fails before
    // anything is attached), so a failure is caught here without the rollback journal, which
    // would save the whole body for every single id.
    try {
        if (a) {
            if (id == -1) return a->id();
            a->set_id(id);
            return id;
        }
        const long value = id == -1 ? cur_kvo_id : id;
        new ATTRIB_KVOID(entity, value);
        if (id == -1) ++cur_kvo_id;
        return value;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

long set_listed_id(ENTITY* e, long id) {
    return set_id(e, listed_id_attrib(e), id);
}

// The ids of a body made long ago (the one a rebuild replaces) are out of the caches, and
// reading them waits on memory three times per entity: the entities, their attribute lists and
// the attributes are asked for all at once first, level by level.
void warm_ids(const std::vector<ENTITY*>& elements) {
    for (const ENTITY* e : elements)
        __builtin_prefetch(e);
    for (const ENTITY* e : elements)
        __builtin_prefetch(e->attributes().data());
    for (const ENTITY* e : elements)
        if (!e->attributes().empty()) __builtin_prefetch(e->attributes().front());
}

int32_t fresh_id() {
    return cur_kvo_id++;
}

// The kind of the list calls' selector: 1 faces, 2 edges, none for anything else.
bool list_kind(short selector, IdKind& kind) {
    if (selector == 1)
        kind = IdKind::faces;
    else if (selector == 2)
        kind = IdKind::edges;
    else
        return false;
    return true;
}

int32_t id_record(const kvoList* ids, long i) {
    const void* p = ids->Data(i);
    return p ? *static_cast<const int32_t*>(p) : -1;
}

void add_id(kvoList* ids, long id) {
    const int32_t record = static_cast<int32_t>(id);
    ids->Add(&record);
}

bool occurs(int32_t id, const int32_t* buf, long count) {
    return std::find(buf, buf + count, id) != buf + count;
}

// Whether `id` occurs at least twice in the buffer; then the position of its second occurrence
// and an id that occurs nowhere in it, counted from the running number d.
bool NotUniqueId(int32_t id, long d, const int32_t* buf, long count, int32_t* newId,
                 long* position) {
    if (id == -1) return false;
    long seen = 0;
    long second = -1;
    for (long i = 0; i < count && second < 0; ++i) {
        if (buf[i] == id && ++seen == 2) second = i;
    }
    if (second < 0) return false;
    *position = second;
    for (long L = 1; L <= 5; ++L) {
        const long candidate = id + kBase * (L * d + L * (L - 1) / 2);
        if (!occurs(static_cast<int32_t>(candidate), buf, count)) {
            *newId = static_cast<int32_t>(candidate);
            return true;
        }
    }
    *newId = static_cast<int32_t>(id + 6L * kBase * d + 15L * kBase);
    return true;
}

// Whether some id other than -1 occurs twice among the first `count` of `buf`.
bool has_repeats(const int32_t* buf, long count) {
    std::vector<int32_t> sorted(buf, buf + count);
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] == sorted[i - 1] && sorted[i] != -1) return true;
    return false;
}

void make_unique(const std::vector<ENTITY*>& elements, int32_t* buf) {
    const long count = static_cast<long>(elements.size());
    for (long i = 0; i < count; ++i)
        buf[i] = static_cast<int32_t>(listed_id(elements[i]));
    // The pass below looks at every id against all others: settle the usual case, no repeat,
    // at once.
    if (!has_repeats(buf, count)) return;
    long d = 1;
    for (long i = 0; i < count; ++i) {
        int32_t newId = -1;
        long position = -1;
        if (NotUniqueId(buf[i], d, buf, count, &newId, &position)) {
            buf[position] = static_cast<int32_t>(set_listed_id(elements[position], newId));
            ++d;
        }
    }
}

// Mode 3: the i-th new element takes the i-th old element's id.
void ReplaceNewIds(const std::vector<ENTITY*>& olds, const std::vector<ENTITY*>& news) {
    warm_ids(olds);
    for (size_t i = 0; i < news.size(); ++i)
        set_listed_id(news[i], i < olds.size() ? listed_id(olds[i]) : -1);
}

// Other modes: elements without an id take the old id at their position, or a fresh one when
// the counts differ and that id is already in use.
void AssignNewIds(const std::vector<ENTITY*>& olds, const std::vector<ENTITY*>& news) {
    const long n = static_cast<long>(olds.size());
    const long m = static_cast<long>(news.size());
    if (m == 0) return;
    GEI_IdBuffer oldIds(std::max(n, 1L));
    GEI_IdBuffer newIds(m);
    if (!oldIds.data() || !newIds.data()) return;
    warm_ids(olds);
    for (long i = 0; i < n; ++i)
        oldIds[i] = static_cast<int32_t>(listed_id(olds[i]));
    for (long i = 0; i < m; ++i)
        newIds[i] = static_cast<int32_t>(listed_id(news[i]));
    for (long i = 0; i < m; ++i) {
        if (newIds[i] != -1) continue;
        int32_t candidate;
        if (i < n) {
            candidate = oldIds[i];
            if (n != m && occurs(candidate, newIds.data(), m)) candidate = fresh_id();
        } else {
            candidate = fresh_id();
        }
        newIds[i] = static_cast<int32_t>(set_listed_id(news[i], candidate));
    }
}

// The ids of the two faces an edge joins, smaller first; none for an edge that does not join
// exactly two faces with ids of their own.
bool face_pair(const ENTITY* e, std::pair<int32_t, int32_t>* pair) {
    const COEDGE* first = static_cast<const EDGE*>(e)->coedge();
    int32_t faces[2];
    int n = 0;
    for (const COEDGE* c = first; c; c = c->partner()) {
        const LOOP* loop = c->loop();
        const FACE* face = loop ? loop->face() : nullptr;
        if (!face || n == 2) return false;
        faces[n++] = static_cast<int32_t>(listed_id(face));
        if (c->partner() == first) break;
    }
    if (n != 2 || faces[0] == -1 || faces[1] == -1 || faces[0] == faces[1]) return false;
    *pair = std::minmax(faces[0], faces[1]);
    return true;
}

// An edge of a rebuilt body that history left without an id, or gave an id the old body never
// had (an edge of another operand now standing where the old body's edge stood, as a tool's rim
// does once it lies in the blank's face), takes the id of the old edge between the same two
// faces: when each body has one edge there and that id is free in the new body. So an edge
// keeps its id by its role, the faces it joins, whatever the operation made of it this time.
void CarryEdgeIdsByFaces(const std::vector<ENTITY*>& olds, const std::vector<ENTITY*>& news) {
    std::vector<int32_t> oldIds;
    oldIds.reserve(olds.size());
    for (const ENTITY* e : olds)
        oldIds.push_back(static_cast<int32_t>(listed_id(e)));
    std::vector<int32_t> sortedOld = oldIds;
    std::sort(sortedOld.begin(), sortedOld.end());
    std::vector<int32_t> newIds;
    newIds.reserve(news.size());
    std::vector<size_t> candidates;
    for (size_t i = 0; i < news.size(); ++i) {
        newIds.push_back(static_cast<int32_t>(listed_id(news[i])));
        if (newIds[i] == -1 || !std::binary_search(sortedOld.begin(), sortedOld.end(), newIds[i]))
            candidates.push_back(i);
    }
    if (candidates.empty()) return;
    struct Seen {
        int count = 0;
        int32_t id = -1;
    };
    std::map<std::pair<int32_t, int32_t>, Seen> before, after;
    std::pair<int32_t, int32_t> pair;
    for (size_t i = 0; i < olds.size(); ++i)
        if (face_pair(olds[i], &pair)) {
            Seen& s = before[pair];
            ++s.count;
            s.id = oldIds[i];
        }
    for (const ENTITY* e : news)
        if (face_pair(e, &pair)) ++after[pair].count;
    std::vector<int32_t> used = newIds;
    std::sort(used.begin(), used.end());
    for (size_t i : candidates) {
        if (!face_pair(news[i], &pair) || after[pair].count != 1) continue;
        const auto old = before.find(pair);
        if (old == before.end() || old->second.count != 1 || old->second.id == -1) continue;
        const int32_t id = old->second.id;
        if (std::binary_search(used.begin(), used.end(), id)) continue;
        set_listed_id(news[i], id);
        used.insert(std::upper_bound(used.begin(), used.end(), id), id);
    }
}

// The stored ids that no element holds go, in stored order, to the elements without an id (to
// every element when `keep` is 0); the rest keep or get a fresh id.
void AssignNewKVOIds(const kvoList* stored, ENTITY* body, IdKind kind, short keep) {
    const std::vector<ENTITY*> elements = GEI_Elements(body, kind);
    const long m = static_cast<long>(elements.size());
    const long q = stored->Qty();
    if (m == 0) return;
    GEI_IdBuffer current(m);
    GEI_IdBuffer free(std::max(q, 1L));
    if (!current.data() || !free.data()) return;
    for (long i = 0; i < m; ++i)
        current[i] = static_cast<int32_t>(listed_id(elements[i]));
    long nfree = 0;
    for (long i = 0; i < q; ++i) {
        const int32_t id = id_record(stored, i);
        if (!occurs(id, current.data(), m)) free[nfree++] = id;
    }
    long next = 0;
    for (long i = 0; i < m; ++i) {
        if (keep && current[i] != -1) continue;
        set_listed_id(elements[i], next < nfree ? free[next++] : -1);
    }
}

void give_ids(const std::vector<ENTITY*>& elements, short renew) {
    for (ENTITY* e : elements)
        set_listed_id(e, renew ? fresh_id() : -1);
}

} // namespace

std::vector<ENTITY*> GEI_Elements(ENTITY* entity, IdKind kind, outcome* result) {
    std::vector<ENTITY*> out;
    if (!entity) {
        if (result) *result = outcome(NULL_ARGUMENT);
        return out;
    }
    ENTITY_LIST list;
    const outcome r =
        kind == IdKind::faces ? api_get_faces(entity, list) : api_get_edges(entity, list);
    if (result) *result = r;
    if (!r.ok()) return out;
    out.reserve(static_cast<size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}

GEI_IdBuffer::GEI_IdBuffer(long n) {
    if (n > 0 && n <= 0x1fffffffL) {
        ids_ = reinterpret_cast<int32_t*>(
            SafeMalloc(n * static_cast<long>(sizeof(int32_t)), SAFE_TAG_WORK_BUFFER));
    }
}

GEI_IdBuffer::~GEI_IdBuffer() {
    SafeFree(reinterpret_cast<long*>(ids_));
}

long GEI_GetId(ENTITY* entity) {
    const ATTRIB_KVOID* a = entity ? id_attrib(entity) : nullptr;
    return a ? a->id() : -1;
}

long GEI_GetListedId(const ENTITY* entity) {
    return listed_id(entity);
}

long GEI_SetId(ENTITY* entity, long id) {
    if (!entity) return -1;
    return set_id(entity, id_attrib(entity), id);
}

void GEI_ResetACISId() {
    cur_kvo_id = 1;
}

long GEI_UpdateMaxId(EntData* entity) {
    ENTITY* body = GEI_GetEntity(entity);
    if (body) {
        // One past the largest id, so the next fresh id repeats none.
        for (IdKind kind : {IdKind::edges, IdKind::faces}) {
            for (ENTITY* e : GEI_Elements(body, kind)) {
                const long id = GEI_GetId(e);
                if (id >= cur_kvo_id && id < INT32_MAX) cur_kvo_id = static_cast<int32_t>(id + 1);
            }
        }
    }
    return cur_kvo_id;
}

void GEI_GetEntityIds(EntData* entity, short kind, kvoList* ids) {
    if (!entity || !ids) return;
    ids->Reset(1, 0);
    if (ENTITY* body = GEI_GetEntity(entity)) GetIdsFromEntity(body, kind, ids);
}

void GetIdsFromEntity(ENTITY* entity, short kind, kvoList* ids) {
    IdKind k;
    if (!entity || !ids || !list_kind(kind, k)) return;
    const std::vector<ENTITY*> elements = GEI_Elements(entity, k);
    // So the appends below grow the block at most once more.
    if (elements.size() > 10) ids->SetIncr(static_cast<long>(elements.size()));
    for (ENTITY* e : elements) {
        const long id = listed_id(e);
        if (id != -1) add_id(ids, id);
    }
}

void GEI_SetEntityIds(EntData* entity, short kind, kvoList* ids) {
    if (!entity) return;
    if (ENTITY* body = GEI_GetEntity(entity)) GEI_SetIds(body, kind, ids);
}

void GEI_SetIds(ENTITY* entity, short kind, kvoList* ids) {
    IdKind k;
    if (!entity || !ids || !list_kind(kind, k)) return;
    const std::vector<ENTITY*> elements = GEI_Elements(entity, k);
    const long n = std::min(static_cast<long>(elements.size()), ids->Qty());
    for (long i = 0; i < n; ++i)
        set_listed_id(elements[i], id_record(ids, i));
}

short GEI_SameID(long a, long b, short loose) {
    if (a == b) return 1;
    if (!loose) return 0;
    if (a < kBase && b < kBase) return 0;
    auto reduce = [](long x) -> long {
        if (x < kBase) return x;
        const long k = x / kBase;
        if (k >= 1 && k <= 99 && x % kBase != 0) return x - k * kBase;
        return -1;
    };
    return reduce(a) == reduce(b) ? 1 : 0;
}

short GEI_SetEdgeFaceID(ENTITY* entity, short renew) {
    if (!entity) return 0;
    outcome facesQuery, edgesQuery;
    const std::vector<ENTITY*> faces = GEI_Elements(entity, IdKind::faces, &facesQuery);
    const std::vector<ENTITY*> edges = GEI_Elements(entity, IdKind::edges, &edgesQuery);
    give_ids(faces, renew);
    give_ids(edges, renew);
    if (faces.empty() && edges.empty()) give_ids({entity}, renew);
    return 1;
}

GEI_BodyElements::GEI_BodyElements(ENTITY* body)
    : edges(GEI_Elements(body, IdKind::edges)), faces(GEI_Elements(body, IdKind::faces)) {}

void GEI_MakeUniqueIds(ENTITY* entity) {
    if (entity) GEI_MakeUniqueIds(GEI_BodyElements(entity));
}

void GEI_MakeUniqueIds(const GEI_BodyElements& elements) {
    const long longest = static_cast<long>(std::max(elements.edges.size(), elements.faces.size()));
    if (longest == 0) return;
    GEI_IdBuffer buf(longest);
    if (!buf.data()) return;
    make_unique(elements.edges, buf.data());
    make_unique(elements.faces, buf.data());
}

void GEI_CopyPID(ENTITY* oldBody, ENTITY* newBody, short mode) {
    if (oldBody && newBody) GEI_CopyPID(oldBody, GEI_BodyElements(newBody), mode);
}

void GEI_CopyPID(ENTITY* oldBody, const GEI_BodyElements& news, short mode) {
    if (!oldBody) return;
    for (IdKind kind : {IdKind::edges, IdKind::faces}) {
        const std::vector<ENTITY*> olds = GEI_Elements(oldBody, kind);
        const std::vector<ENTITY*>& to = kind == IdKind::edges ? news.edges : news.faces;
        if (mode == 3) {
            ReplaceNewIds(olds, to);
        } else {
            if (kind == IdKind::edges) CarryEdgeIdsByFaces(olds, to);
            AssignNewIds(olds, to);
        }
    }
}

void GEI_CopyIds(EntData* from, EntData* to, short mode) {
    ENTITY* a = GEI_GetEntity(from);
    ENTITY* b = GEI_GetEntity(to);
    if (a && b) GEI_CopyPID(a, b, mode);
}

short GEI_CopyPID(EntData* solid, ENTITY* body, short keep) {
    if (!solid || !body) return 1;
    auto* s = dynamic_cast<SolidClass*>(solid);
    if (!s || !solid->m_flags.IsType(ENT_SOLID)) return 0;
    if (!s->data.EdgeIds || !s->data.FaceIds) return 0;
    if (s->data.EdgeIds->Qty() > 0 || s->data.FaceIds->Qty() > 0) {
        AssignNewKVOIds(s->data.EdgeIds, body, IdKind::edges, keep);
        AssignNewKVOIds(s->data.FaceIds, body, IdKind::faces, keep);
    } else {
        GEI_SetEdgeFaceID(body, 0);
    }
    return 1;
}

void GEI_ZeroIds(ENTITY* entity) {
    if (!is_BODY(entity)) return;
    API_BEGIN
    for (IdKind kind : {IdKind::faces, IdKind::edges}) {
        for (ENTITY* e : GEI_Elements(entity, kind)) {
            ATTRIB* a = find_attrib(e, ATTRIB_TSL_TYPE, ATTRIB_KVOID_TYPE);
            while (a) {
                ATTRIB* next = find_next_attrib(a, ATTRIB_TSL_TYPE, ATTRIB_KVOID_TYPE);
                a->lose();
                a = next;
            }
        }
    }
    API_END(void) result; // a failure leaves the ids as the bracket put them back
}

short GEI_UpdateCurveParentIds(EntData* entity) {
    std::vector<SolidEdgeCurve>* curves = nullptr;
    if (auto* s = dynamic_cast<SolidClass*>(entity); s && entity->m_flags.IsType(ENT_SOLID)) {
        curves = &s->data.EdgeCurves;
    } else if (auto* a = dynamic_cast<ASurfClass*>(entity);
               a && entity->m_flags.IsType(ENT_ASURF)) {
        curves = &a->m_edgeCurves;
    }
    ENTITY* body = GEI_GetEntity(entity);
    if (!curves || !body) return 1;
    const std::vector<ENTITY*> edges = GEI_Elements(body, IdKind::edges);
    if (curves->size() != edges.size()) return 1;
    for (size_t i = 0; i < edges.size(); ++i) {
        SolidEdgeCurve& c = (*curves)[i];
        const std::vector<ENTITY*> faces = GEI_Elements(edges[i], IdKind::faces);
        if (c.curve) c.curve->EdgeId(static_cast<int32_t>(GEI_GetId(edges[i])));
        c.face1 = faces.size() > 0 ? static_cast<int32_t>(GEI_GetId(faces[0])) : 0;
        c.face2 = faces.size() > 1 ? static_cast<int32_t>(GEI_GetId(faces[1])) : 0;
    }
    return 1;
}
