// The feature history of solids: walks, the history container, the step that made a face or
// edge, new faces and edges, data carried down the chain, and container and ancestry rebuilds.

#include "model/solids/solid.h"

#include "foundation/base/safemalloc.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/group.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/featclues.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/instances/instname.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

constexpr unsigned char kSubContainer = 53;
constexpr unsigned char kSubSplit = 205;
constexpr unsigned char kSubSketch = 237;
constexpr long kIdArrayTag = 12345;

SolidClass* AsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e) : nullptr;
}

// The first feature child of e, through splits (null for a deleted piece or none).
EntData* NextStep(EntData* e) {
    EntData* child = nullptr;
    return LINK_GetFeatureChild(e, 1, &child, 1) ? child : nullptr;
}

// The entities a walk has passed: a few inline (a history is short as a rule, and the walk
// is asked for on every hidden-line pass), a set once there are many.
class Passed {
public:
    explicit Passed(const EntData* first) { Insert(first); }
    // Whether the entity is new to the walk.
    bool Insert(const EntData* e) {
        if (!many_.empty()) return many_.insert(e).second;
        for (size_t i = 0; i < count_; ++i)
            if (few_[i] == e) return false;
        if (count_ < std::size(few_)) {
            few_[count_++] = e;
            return true;
        }
        many_.insert(std::begin(few_), std::end(few_));
        return many_.insert(e).second;
    }

private:
    const EntData* few_[16] = {};
    size_t count_ = 0;
    std::unordered_set<const EntData*> many_;
};

bool HasId(const kvoList* ids, long id) {
    for (long i = 0; ids && i < ids->Qty(); ++i)
        if (*static_cast<const int32_t*>(ids->Data(i)) == id) return true;
    return false;
}

std::vector<long> IdsOf(const kvoList& l) {
    std::vector<long> v;
    v.reserve(static_cast<size_t>(l.Qty()));
    for (long i = 0; i < l.Qty(); ++i)
        v.push_back(*static_cast<const int32_t*>(l.Data(i)));
    return v;
}

// The ids of s of the kind: edges through SOLIDU_GetIds, faces through SOLIDU_GetFaceIds.
std::vector<long> KindIds(SolidClass* s, short kind) {
    kvoList l(sizeof(int32_t), 16);
    if (kind == 2)
        SOLIDU_GetIds(s, &l);
    else
        SOLIDU_GetFaceIds(s, &l);
    return IdsOf(l);
}

// The ids of `own` (s's ids of the kind) that s's input does not have.
void NewDifferenceOf(SolidClass* s, short kind, const std::vector<long>& own, long* capacity,
                     long** ids, long* count) {
    EntData* input = nullptr;
    LINK_GetPLink(s->m_links, LINK_ALL, 1, &input);
    std::vector<long> theirs;
    if (SolidClass* in = AsSolid(input)) theirs = KindIds(in, kind);
    long cap = capacity ? *capacity : 0;
    if (static_cast<long>(theirs.size()) > cap) cap = static_cast<long>(theirs.size());
    if (capacity) *capacity = cap;
    if (cap <= 0) return;
    long* out = SafeMalloc(cap * static_cast<long>(sizeof(long)), kIdArrayTag);
    if (!out) return;
    long n = 0;
    for (long id : own) {
        if (n >= cap) break;
        bool same = false;
        for (long t : theirs)
            if (GEI_SameID(id, t, 0)) {
                same = true;
                break;
            }
        if (!same) out[n++] = id;
    }
    *ids = out;
    *count = n;
}

void NewDifference(SolidClass* s, short kind, long* capacity, long** ids, long* count) {
    if (ids) *ids = nullptr;
    if (count) *count = 0;
    if (!s || !ids || !count) return;
    NewDifferenceOf(s, kind, KindIds(s, kind), capacity, ids, count);
}

void ReCalc(SolidClass* s, short kind, std::vector<int32_t>& into) {
    if (!s) return;
    // The solid's ids are read once, for the room and for the difference.
    const std::vector<long> own = KindIds(s, kind);
    long capacity = static_cast<long>(own.size());
    long* ids = nullptr;
    long count = 0;
    NewDifferenceOf(s, kind, own, &capacity, &ids, &count);
    into.clear();
    for (long i = 0; i < count; ++i)
        into.push_back(static_cast<int32_t>(ids[i]));
    if (ids) SafeFree(ids);
}

} // namespace

short SOLIDU_CopyBody(const EntData* from, EntData* to) {
    if (!from || !to || from == to || !GEI_GetEntity(from)) return 0;
    // Through the binding the feature history was given (the modeler's copy in the
    // application, a double in the history's own tests).
    if (auto copy = FEATU_ClueQueries().copyEntity) {
        copy(from, to, 0);
        return GEI_GetEntity(to) ? 1 : 0;
    }
    BODY* copy = nullptr;
    if (!GEI_CopyBody(from, &copy)) return 0;
    GEI_Delete(to);
    GEI_SetEdgeFaceID(copy, 0);
    GEI_SetEntity(to, copy);
    return 1;
}

// ---- walking the history

EntData* SOLIDU_GetFirstHistoryParent(EntData* e) {
    std::unordered_set<const EntData*> seen;
    while (AsSolid(e) && seen.insert(e).second) {
        EntData* next = nullptr;
        EntData* parent = nullptr;
        for (long n = 1; LINK_GetFeatureParent(e, n, &parent); ++n)
            if (AsSolid(parent)) {
                next = parent;
                break;
            }
        if (!next) break;
        e = next;
    }
    return e;
}

SolidClass* SOLIDU_GetLastHistory(SolidClass* s, short, short withHidden, short) {
    if (!AsSolid(s)) return s;
    Passed seen(s);
    EntData* at = s;
    bool first = true;
    for (EntData* next = NextStep(at); next && seen.Insert(next); next = NextStep(at)) {
        at = next;
        const bool accepted = at->m_flags.membership == 0 || (withHidden && first);
        first = false;
        if (accepted && !AsSolid(at)) break;
    }
    // A non-solid end is handed back as the entity the caller asked about.
    return AsSolid(at) ? static_cast<SolidClass*>(at) : s;
}

SolidClass* SOLIDU_GetLatestFeatureChild(EntData* e) {
    std::unordered_set<const EntData*> seen{e};
    while (e) {
        EntData* next = NextStep(e);
        if (!next) LINK_GetCLink(e->m_links, LINK_ALL, 1, &next);
        if (next && next->m_flags.deleted) {
            // The first child that is not deleted.
            next = nullptr;
            EntData* c = nullptr;
            for (long n = 1; LINK_GetCLink(e->m_links, LINK_ALL, n, &c); ++n)
                if (c && !c->m_flags.deleted) {
                    next = c;
                    break;
                }
        }
        if (!next || !seen.insert(next).second) break;
        e = next;
    }
    return AsSolid(e);
}

namespace {

// An entity's own name for a swapping undo record: its text with the terminator (none: "").
bool CaptureOwnName(EntData* e, std::vector<unsigned char>& state) {
    const char* name = e->StoredName() ? e->StoredName() : "";
    state.assign(name, name + std::strlen(name) + 1);
    return true;
}

short RestoreOwnName(EntData* e, long* data, long length) {
    const auto* text = reinterpret_cast<const char*>(data);
    if (!e || !text || length < 1 || text[length - 1] != '\0') return 0;
    e->EntData::SetName(text);
    return 1;
}

} // namespace

SolidClass* SOLIDU_GetHistoryContainer(SolidClass* s, short create) {
    if (!AsSolid(s)) return nullptr;
    const unsigned char sub = s->m_flags.subtype;
    if (sub == kSubSketch || sub == kSubContainer) return s;
    SolidClass* first = AsSolid(SOLIDU_GetFirstHistoryParent(s));
    if (!first) return nullptr;
    // The container is found whatever its deleted byte. A live history's container is never
    // left deleted for good; pending its deletion, it goes and comes back with the first solid
    // of its history through the undo records, so a look-up leaves it pending, and one asked
    // for again comes back to life with the open command.
    for (SmartStruct* r = first->m_links; r; r = r->next) {
        if (r->direction != LINK_DIR_CHILD || r->kind != LINK_SOLID_HISTORY) continue;
        if (SolidClass* c = AsSolid(r->target)) {
            if (first->m_flags.deleted == 0 && c->m_flags.deleted == 1) c->m_flags.deleted = 0;
            if (create && c->m_flags.deleted && first->m_flags.deleted == 0) {
                if (undo && undo->CommandOpen()) c->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
                c->m_flags.deleted = 0;
            }
            return c;
        }
    }
    if (!create) return nullptr;
    auto* container = new (std::nothrow) SolidClass;
    if (!container) return nullptr;
    container->m_flags.SetSubType(kSubContainer);
    container->m_flags.membership = 1;
    container->FreeFacets();
    if (!LINK_AddPCLink(first, container, LINK_SOLID_HISTORY, 0, LINK_CLASS_NORMAL)) {
        delete container;
        return nullptr;
    }
    // The part's name: the first solid's when it has one; else the first solid is named after
    // its subtype and the container stays unnamed.
    if (first->StoredName() && first->StoredName()[0]) {
        container->EntData::SetName(first->StoredName());
    } else {
        // The name given goes with the open command, as the container does.
        if (undo && undo->CommandOpen()) undo->SaveMiscState(first, CaptureOwnName, RestoreOwnName);
        first->EntData::SetName(first->GetSubName(nullptr, 0, 1));
    }
    if (thelist) thelist->Insert(container);
    // Made while a command is open, it goes with that command.
    if (undo && undo->CommandOpen()) container->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    container->Regen();
    return container;
}

short SOLID_IdInBody(long id, short kind, SolidClass* s) {
    if (!s) return 0;
    if (kind == 1) return HasId(s->data.FaceIds, id) ? 1 : 0;
    if (kind == 2) return HasId(s->data.EdgeIds, id) ? 1 : 0;
    return 0;
}

short SOLIDU_GetFeatureParent(SolidClass* s, long id, SolidClass** found, short kind, short) {
    if (found) *found = nullptr;
    if (!s || !found || id == 0) return 0;
    EntData* at = SOLIDU_GetFirstHistoryParent(s);
    std::unordered_set<const EntData*> seen;
    while (at && seen.insert(at).second) {
        if (SolidClass* step = AsSolid(at); step && SOLID_IdInBody(id, kind, step)) {
            *found = step;
            return 1;
        }
        at = NextStep(at);
    }
    return 0;
}

short SOLIDU_GetFeatureParent(SolidClass* s, SolidClass** parent) {
    if (parent) *parent = nullptr;
    if (!s || !parent) return 0;
    auto first_misc_id = [s]() -> long {
        for (long i = 0; i < s->MiscCount(); ++i)
            if (const SolidMiscClass* m = s->MiscAt(i); m && m->Id != 0) return m->Id;
        return 0;
    };
    auto by_id = [&](long id, short kind) {
        return SOLIDU_GetFeatureParent(s, id, parent, kind, 0);
    };
    switch (s->m_flags.subtype) {
    case 200:
    case 201:
    case 202:
    case 218:
    case 219:
    case 220:
        *parent = AsSolid(SOLIDU_GetFirstHistoryParent(s));
        return *parent ? 1 : 0;
    case 230: {
        const long id = first_misc_id();
        if (id != 0 && by_id(id, 1)) return 1;
        *parent = AsSolid(SOLIDU_GetFirstHistoryParent(s));
        return *parent ? 1 : 0;
    }
    case 175:
    case 176:
    case 211:
    case 235:
        return by_id(first_misc_id(), 2);
    case 236:
        switch (s->data.S1) {
        case 1: {
            short ok = by_id(s->data.RefId1, 1);
            SolidClass* faceMatch = *parent;
            // An edge match replaces a face match.
            if (by_id(s->data.RefId2, 2)) return 1;
            *parent = faceMatch;
            return ok;
        }
        case 2:
            return by_id(s->data.RefId1, 1);
        case 3:
            return by_id(s->data.RefId1, 2);
        default:
            return 0;
        }
    case 212:
    case 213:
    case 214:
    case 215:
    case 221:
    case 225:
    case 231:
    case 233:
    case 234:
    case 239:
    case 243:
    case 244:
        return by_id(s->data.RefId1, 1);
    default: {
        EntData* p = nullptr;
        LINK_GetFeatureParent(s, 1, &p);
        *parent = AsSolid(p);
        return *parent ? 1 : 0;
    }
    }
}

// ---- new faces and edges

long SOLIDU_GetIds(SolidClass* s, kvoList* ids) {
    if (!s || !ids) return 0;
    ids->Reset(1, 0);
    for (const SolidEdgeCurve& c : s->data.EdgeCurves) {
        if (!c.curve) continue;
        const int32_t id = c.curve->EdgeId();
        ids->Add(&id);
    }
    if (ids->Qty() == 0) GEI_GetEntityIds(s, 2, ids);
    if (ids->Qty() == 0 && s->data.EdgeIds)
        for (long i = 0; i < s->data.EdgeIds->Qty(); ++i)
            ids->Add(s->data.EdgeIds->Data(i));
    return ids->Qty();
}

void SOLIDU_GetFaceIds(SolidClass* s, kvoList* ids) {
    if (!s || !ids) return;
    ids->Reset(1, 0);
    GEI_GetEntityIds(s, 1, ids);
    if (ids->Qty() == 0 && s->data.FaceIds)
        for (long i = 0; i < s->data.FaceIds->Qty(); ++i)
            ids->Add(s->data.FaceIds->Data(i));
}

void SOLIDU_GetNewDifferenceEdges(SolidClass* s, long* capacity, long** ids, long* count) {
    NewDifference(s, 2, capacity, ids, count);
}
void SOLIDU_GetNewDifferenceFaces(SolidClass* s, long* capacity, long** ids, long* count) {
    NewDifference(s, 1, capacity, ids, count);
}

void SOLIDU_GetNewEdges(EntData* e, long* capacity, long** ids, long* count) {
    if (ids) *ids = nullptr;
    if (count) *count = 0;
    if (SolidClass* s = AsSolid(e)) SOLIDU_GetNewDifferenceEdges(s, capacity, ids, count);
}
void SOLIDU_GetNewFaces(EntData* e, long* capacity, long** ids, long* count) {
    if (ids) *ids = nullptr;
    if (count) *count = 0;
    if (SolidClass* s = AsSolid(e)) SOLIDU_GetNewDifferenceFaces(s, capacity, ids, count);
}

void SOLIDU_ReCalcNewEdges(SolidClass* s) {
    if (s) ReCalc(s, 2, s->data.NewEdgeIds);
}
void SOLIDU_ReCalcNewFaces(SolidClass* s) {
    if (s) ReCalc(s, 1, s->data.NewFaceIds);
}

short SOLIDU_GetFeatureFaceIds(EntData* e, kvoList* ids) {
    SolidClass* s = AsSolid(e);
    if (!s || !ids) return 1;
    EntData* input = nullptr;
    LINK_GetPLink(s->m_links, LINK_ALL, 1, &input);
    kvoList own(sizeof(int32_t), 16);
    GEI_GetEntityIds(s, 1, &own);
    if (input && s->m_flags.subtype == kSolidFaceFeature) {
        const int32_t id = static_cast<int32_t>(s->data.RefId1);
        ids->Add(&id);
        return 1;
    }
    kvoList theirs(sizeof(int32_t), 16);
    if (input) GEI_GetEntityIds(input, 1, &theirs);
    for (long i = 0; i < own.Qty(); ++i) {
        const int32_t id = *static_cast<const int32_t*>(own.Data(i));
        if (!HasId(&theirs, id)) ids->Add(&id);
    }
    return 1;
}

// ---- carrying data down the history

short SOLIDU_CopyFont(SolidClass* from, SolidClass* to) {
    if (!from || !to) return 0;
    ENTU_CopyLayerFonts(from, to);
    return 1;
}

short SOLIDU_PushDownLinksFonts(EntData* from, SolidClass* s) {
    if (AsSolid(from) && s) {
        if (SolidClass* container = SOLIDU_GetHistoryContainer(s, 1)) {
            SOLID_RegenHistorySolid(container);
            LINK_SetRegenDue(0, container);
        }
        ENTU_CopyLayerFonts(from, s);
    }
    return 1;
}

short SOLIDU_CopyPartData(const EntData* from, EntData* to, const kvoBitField& which) {
    SolidClass* a = AsSolid(const_cast<EntData*>(from));
    SolidClass* b = AsSolid(to);
    SolidClass* ca = a ? SOLIDU_GetHistoryContainer(a, 0) : nullptr;
    SolidClass* cb = b ? SOLIDU_GetHistoryContainer(b, 1) : nullptr;
    if (!ca || !cb || ca == cb || ca->m_flags.subtype == kSubSketch ||
        cb->m_flags.subtype == kSubSketch)
        return 0;
    if ((which.bits & 1) && ca->StoredName() && ca->StoredName()[0]) {
        char name[256] = "";
        b->SetPartName(a->GetPartName(name, sizeof name));
    }
    if (which.bits & 2) cb->data.MaterialId = ca->data.MaterialId;
    if (which.bits & 4) cb->data.Density = ca->data.Density;
    return 0;
}

// ---- display through the history

namespace {

// The entities downstream of s: first feature children (through splits), else the first live
// child of any kind.
std::vector<EntData*> Downstream(SolidClass* s) {
    std::vector<EntData*> path;
    std::unordered_set<const EntData*> seen{s};
    EntData* at = s;
    while (at) {
        EntData* next = NextStep(at);
        if (!next) {
            EntData* c = nullptr;
            for (long n = 1; LINK_GetCLink(at->m_links, LINK_ALL, n, &c); ++n)
                if (c && !c->m_flags.deleted) {
                    next = c;
                    break;
                }
        }
        if (!next || !seen.insert(next).second) break;
        path.push_back(next);
        at = next;
    }
    return path;
}

} // namespace

SolidClass* SOLIDU_ModifyTroughHist2(SolidClass* s) {
    if (!s || s->data.HistShown) return s;
    const std::vector<EntData*> path = Downstream(s);
    // The transforms below must schedule nothing: every regen-due byte they could touch is
    // put back afterwards.
    std::vector<std::pair<EntData*, unsigned char>> saved;
    auto keep = [&saved](EntData* e) {
        if (e) saved.emplace_back(e, e->m_flags.regenDue);
    };
    keep(s);
    for (EntData* e : path) {
        keep(e);
        if (SolidClass* solid = AsSolid(e)) {
            SolidClass* container = SOLIDU_GetHistoryContainer(solid, 0);
            if (container && container != solid) keep(container);
        }
    }
    if (!s->data.Body) s->Regen();
    if (!s->data.Body) return s;
    SolidClass holder;
    if (!SOLIDU_CopyBody(s, &holder)) return s;
    s->data.SavedBody = holder.data.Body;
    holder.data.Body = nullptr;
    // A group moves what it shows by its own transform, except in a run of groups that starts
    // right after s or after an instance: those moved s (or the instance's source) themselves.
    bool groupRunMoved = false;
    EntData* prev = s;
    bool prevInstance = false;
    for (EntData* e : path) {
        Matrix4 m;
        EntData* source = nullptr;
        const bool instance = INST_GetXFormType(e, &m, &source) && source;
        if (instance) {
            XFormACISData(s, m);
        } else if (e->m_flags.type == ENT_GROUP) {
            if (prev->m_flags.type != ENT_GROUP) groupRunMoved = prev == s || prevInstance;
            // The group's matrix is a product of moves whose description names the last one
            // only: it is applied by its entries.
            Matrix4 own = static_cast<GroupClass*>(e)->Info().instance;
            if (!groupRunMoved && own.Type() != MAT_TYPE_IDENTITY) {
                own.Type(MAT_TYPE_GENERAL);
                XFormACISData(s, own);
            }
        }
        prev = e;
        prevInstance = instance;
    }
    for (auto const& [e, due] : saved)
        LINK_SetDueMark(e, due);
    s->FreeDisplayLists();
    s->CalcDisplayPts(1, 0);
    s->data.HistShown = 1;
    return s;
}

void SOLIDU_UnModifyTroughHist2(SolidClass* s) {
    if (!s || !s->data.HistShown) return;
    SolidClass holder;
    holder.data.Body = s->data.Body;
    GEI_Delete(&holder);
    s->data.Body = s->data.SavedBody;
    s->data.SavedBody = nullptr;
    s->data.HistShown = 0;
    // The curves of the moved body go; the next drawing builds them for the own body again.
    s->FreeDisplayLists();
    s->data.DispState = 0;
}

namespace {
template <class Fn> void ForSelectedThroughHist(Fn fn) {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        SolidClass* s = AsSolid(el->Data());
        if (s && s->m_flags.selected && s->data.ThroughHist) fn(s);
    }
}
} // namespace

void SOLIDU_ModifyAllThroughHist2() {
    ForSelectedThroughHist([](SolidClass* s) { SOLIDU_ModifyTroughHist2(s); });
}

void SOLIDU_UnModifyAllThroughHist2() {
    ForSelectedThroughHist([](SolidClass* s) { SOLIDU_UnModifyTroughHist2(s); });
}

// ---- regeneration around the history

short SOLID_RegenHistorySolid(SolidClass* solid) {
    if (!solid || solid->m_flags.subtype != kSubContainer) return -1;
    EntData* first = nullptr;
    LINK_GetPLink(solid->m_links, LINK_SOLID_HISTORY, 1, &first);
    SolidClass* root = AsSolid(first);
    if (!root) {
        // The history is gone: so is its container.
        LINK_SetChildDeletePending(solid, 0, 0);
        solid->m_flags.deleted = 2;
        return 1;
    }
    SolidClass* last = SOLIDU_GetLastHistory(root, 0, 0, 0);
    if (last && last != solid) SOLIDU_CopyBody(last, solid);
    LINK_SetRegenDue(0, solid);
    EntData* light = nullptr;
    for (long n = 1; LINK_GetCLink(solid->m_links, LINK_AREA_LIGHT, n, &light); ++n) {
        if (!light) continue;
        light->Regen();
        LINK_SetRegenDue(0, light);
    }
    return 1;
}

void SetContainerRegenDue(SolidClass* solid) {
    if (!solid || solid->m_flags.subtype == kSubContainer) return;
    SolidClass* container = SOLIDU_GetHistoryContainer(solid, 0);
    if (!container || container == solid) return;
    LINK_SetRegenDue(0, container);
    if (SOLIDU_GetLastHistory(solid, 0, 0, 0) == solid) {
        SOLID_RegenHistorySolid(container);
        LINK_SetDueMark(container, 0);
    } else {
        LINK_SetDueMark(container, 1);
    }
}

short CheckParents(SolidClass* solid) {
    if (!solid) return 0;
    if (solid->m_flags.subtype == kSubContainer) return 1;
    if (solid->m_flags.subtype != kSubSplit && (solid->m_flags.regenDue || !solid->data.Body))
        solid->Regen();
    const bool selfCurrent = !solid->m_flags.regenDue && solid->data.Body;
    for (SmartStruct* r = solid->m_links; r; r = r->next) {
        if (r->direction != LINK_DIR_PARENT) continue;
        SolidClass* parent = AsSolid(r->target);
        if (!parent || parent == solid) continue;
        bool needs;
        if (parent->m_flags.subtype == kSubSplit)
            needs = !selfCurrent || parent->m_flags.regenDue;
        else
            needs = !parent->data.Body || parent->m_flags.regenDue;
        if (!needs) continue;
        if (!CheckParents(parent) || !parent->Regen()) return 0;
    }
    return 1;
}

// ---- copies

short SOLIDU_CreateCopySolid(SolidClass* from, SolidClass** to) {
    if (to) *to = nullptr;
    if (!from || !to) return 0;
    if (from->NumDefPts > 0 && !from->AllocatedPts()) return 0;
    auto* copy = new (std::nothrow) SolidClass;
    if (!copy) return 0;
    copy->m_flags = ENTU_CopyFlags(&from->m_flags);
    if (from->AllocatedPts()) copy->AssignPts(from->AccessPts(0), from->NumDefPts);
    SOLIDU_CopySolidData(from, copy);
    // Texts that hold nothing are left out.
    for (char** t : {&copy->data.Text1, &copy->data.Text2})
        if (*t && !**t) {
            delete[] * t;
            *t = nullptr;
        }
    copy->data.FaceColors.clear();
    copy->data.NewEdgeIds.clear();
    copy->data.NewFaceIds.clear();
    // The facets come along (the curves do not).
    copy->data.Facets = from->data.Facets;
    copy->data.FacetState = from->data.FacetState;
    copy->data.DispState = from->data.DispState;
    SOLIDU_CopyBody(from, copy);
    *to = copy;
    return 1;
}
