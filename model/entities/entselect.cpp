// The selection's records, requests and masks: plain data the entities fill when they are picked
// and the selection module keeps.

#include "model/entities/entselect.h"

#include "foundation/base/safemalloc.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entprefetch.h"
#include "model/entities/handlehold.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kRecordIds = 10;

int32_t* NewIds(long n) {
    auto* ids = reinterpret_cast<int32_t*>(SafeMalloc(long(sizeof(int32_t)) * n, SAFE_TAG_BLOCK));
    if (ids)
        for (long i = 0; i < n; ++i)
            ids[i] = -1;
    return ids;
}

// Clears pointer and capacity together, so freeing a record twice is harmless and a later
// ENTSEL_AddPId sees that it has to allocate.
void FreeIds(SelectInfoStruct* r) {
    if (r->pickIds) SafeFree(reinterpret_cast<long*>(r->pickIds));
    r->pickIds = nullptr;
    r->pickCapacity = 0;
}

} // namespace

// Starts with every type and colour let through; the other settings come from their member
// initializers.
SelectStruct::SelectStruct() {
    std::memset(typeMask, 1, sizeof typeMask);
    std::memset(colorMask, 1, sizeof colorMask);
}

SelectStruct const& ENTSEL_Filter() {
    static const SelectStruct defaults;
    EntSelection* s = ENTSEL_Current();
    return s ? s->filter : defaults;
}

// ---- records

bool ENTSEL_NewRecord(SelectInfoStruct* info) {
    if (!info) return false;
    *info = SelectInfoStruct();
    // The assignment above has dropped the old array pointer without freeing it, so info must not
    // own an array when it comes here.
    info->pickIds = NewIds(kRecordIds);
    if (!info->pickIds) return false;
    info->pickCapacity = kRecordIds;
    return true;
}

void ENTSEL_FreeRecord(SelectInfoStruct* info) {
    if (info) FreeIds(info);
}

// Empties a record for reuse but keeps its id array and capacity, unlike ENTSEL_NewRecord, which
// allocates a new array.
void InitDefaultInfo(SelectInfoStruct* info) {
    if (!info) return;
    info->redraw = 1;
    info->kind = 0;
    info->pickCount = 0;
    info->entity = nullptr;
    info->params[0] = info->params[1] = 0;
    info->singlePick = 0;
    for (int32_t i = 0; i < info->pickCapacity; ++i)
        info->pickIds[i] = -1;
    for (Pt3D& p : info->pickPoints)
        p = Pt3D();
}

// Copies the ids into the target's own array, so each record can be freed separately. The target's
// array grows when it is smaller than the source's and never shrinks; if growing fails, the
// target's fields stay as they were.
void CopySelectRecord(SelectInfoStruct* from, SelectInfoStruct* to) {
    if (!from || !to || from == to) return;
    if (to->pickCapacity < from->pickCapacity) {
        auto* grown = reinterpret_cast<int32_t*>(
            SafeRealloc(reinterpret_cast<long*>(to->pickIds),
                        long(sizeof(int32_t)) * from->pickCapacity, SAFE_TAG_BLOCK));
        if (!grown) return;
        for (int32_t i = to->pickCapacity; i < from->pickCapacity; ++i)
            grown[i] = 0;
        to->pickIds = grown;
        to->pickCapacity = from->pickCapacity;
    }
    to->entity = from->entity;
    to->params[0] = from->params[0];
    to->params[1] = from->params[1];
    to->pickCount = from->pickCount;
    to->kind = from->kind;
    to->redraw = from->redraw;
    for (int i = 0; i < SELECT_PICK_POINTS; ++i)
        to->pickPoints[i] = from->pickPoints[i];
    for (int32_t i = 0; i < from->pickCount && i < to->pickCapacity; ++i)
        to->pickIds[i] = from->pickIds[i];
}

// Frees the id array of each of the n records before the block that holds them, because the
// pointers to those arrays live in that block.
void FreeSelectListPtr(SelectInfoStruct* records, long n) {
    if (!records) return;
    for (long i = 0; i < n; ++i)
        FreeIds(&records[i]);
    SafeFree(reinterpret_cast<long*>(records));
}

// Appends one id. Entity, kind and parameters are overwritten by each call, so they describe the
// latest pick, while ids and points accumulate.
short ENTSEL_AddPId(SelectInfoStruct* hit, EntData* ent, long id, Pt3D point, double* params,
                    unsigned char kind) {
    if (!hit) return 0;
    hit->entity = ent;
    // Only the first ten picks keep their point; later ones still add their id.
    if (hit->pickCount <= 9 && hit->pickCount >= 0) hit->pickPoints[hit->pickCount] = point;
    hit->kind = kind;
    hit->params[0] = params ? params[0] : 0;
    hit->params[1] = params ? params[1] : 0;
    // Grows early so that one slot stays free behind the last id. With capacity 10, counts 0 to 8
    // fit; at count 9 the test 9 > 8 asks for 36 slots. An empty record without an array gets 10.
    if (hit->pickCount > hit->pickCapacity - 2) {
        const long slots = std::max<long>(4L * hit->pickCount, 10);
        auto* grown = reinterpret_cast<int32_t*>(SafeRealloc(
            reinterpret_cast<long*>(hit->pickIds), long(sizeof(int32_t)) * slots, SAFE_TAG_BLOCK));
        // The id count has not moved yet, but entity, kind, parameters and point are already those
        // of the new pick.
        if (!grown) return 0;
        for (long i = hit->pickCapacity; i < slots; ++i)
            grown[i] = -1;
        hit->pickIds = grown;
        hit->pickCapacity = static_cast<int32_t>(slots);
    }
    hit->pickIds[hit->pickCount++] = static_cast<int32_t>(id);
    return 1;
}

// ---- masks

void ENTSEL_SetMask(unsigned char* typeMask, short type, short op) {
    if (!typeMask) return;
    if (op == 0 || op == 3) std::memset(typeMask, 0, SELECT_TYPE_COUNT);
    if (op < 0 || op > 3 || op == 0) return;
    if (type < 0 || type >= SELECT_TYPE_COUNT) return;
    const unsigned char value = op == 2 ? 0 : 1;
    typeMask[type] = value;
    // Type 1 takes eight further types with it, whether it is being switched on or off.
    if (type == 1)
        for (int t : {8, 9, 10, 11, 12, 13, 16, 17})
            typeMask[t] = value;
}

// ---- queries

namespace {

struct Census {
    int owners = 0;
    bool counted = false;
    long walks = 0;
    std::vector<EntData*> selected;
    // The types among them, a bit each; a type past the bits sets them all.
    uint64_t kinds = 0;
};
constexpr int32_t kCensusKindBits = 64;
Census& TheCensus() {
    static Census census;
    return census;
}

} // namespace

// Only the census that finds no other alive becomes the owner. It forces a fresh count, and nested
// ones reuse that result.
SelectionCensus::SelectionCensus() : owner_(TheCensus().owners == 0) {
    Census& c = TheCensus();
    ++c.owners;
    if (owner_) c.counted = false;
}

SelectionCensus::~SelectionCensus() {
    Census& c = TheCensus();
    --c.owners;
    // The entity pointers are dropped with the outermost census, so none are kept while entities
    // may be deleted later.
    if (owner_) {
        c.counted = false;
        c.selected.clear();
    }
}

// Walks the drawing only at the first question or after a recount request. The returned vector is
// the shared one, so a later count changes its contents under whoever still holds the pointer.
std::vector<EntData*> const* ENTSEL_CensusSelected() {
    Census& c = TheCensus();
    if (c.owners == 0) return nullptr;
    if (!c.counted) {
        c.selected.clear();
        c.kinds = 0;
        EntListElement* first = thelist ? thelist->GetFirst() : nullptr;
        EntPrefetcher ahead(first);
        for (EntListElement* el = first; el; el = el->Next(), ahead.Step())
            if (EntData* e = el->Data();
                e && e->m_flags.deleted == 0 && (e->m_flags.selected || e->m_numSelectPIds > 0)) {
                c.selected.push_back(e);
                const int32_t type = e->m_flags.type;
                // Type 5 sets bit 5. A type outside 0 to 63 has no bit of its own and sets them
                // all, so ENTSEL_CensusMayHold may say yes needlessly but does not miss it.
                c.kinds |= type >= 0 && type < kCensusKindBits ? uint64_t(1) << type : ~uint64_t(0);
            }
        c.counted = true;
        ++c.walks;
    }
    return &c.selected;
}

bool ENTSEL_CensusMayHold(int32_t type) {
    // This call also brings the count up to date, so it must come before kinds is read.
    if (!ENTSEL_CensusSelected()) return true;
    const uint64_t kinds = TheCensus().kinds;
    return type < 0 || type >= kCensusKindBits ? kinds != 0 : ((kinds >> type) & 1u) != 0;
}

long ENTSEL_CensusWalks() {
    return TheCensus().walks;
}

void ENTSEL_RecountCensus() {
    TheCensus().counted = false;
}

long ENTSEL_GetFlagCount(short all) {
    if (!thelist) return 0;
    long n = 0;
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census) {
            // The census does not apply CheckFlags, so it is tested here to match the plain walk
            // below.
            if (!e->CheckFlags()) continue;
            ++n;
            if (!all) return 1;
        }
        return n;
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !(e->m_flags.selected || e->m_numSelectPIds > 0)) continue;
        ++n;
        if (!all) return 1;
    }
    return n;
}

namespace {
ENTSEL_HoldHandlesProc gHoldHandles = nullptr;
} // namespace

void ENTSEL_SetHoldHandlesProc(ENTSEL_HoldHandlesProc proc) {
    gHoldHandles = proc;
}

void ENTSEL_HoldHandles(bool hold) {
    if (gHoldHandles) gHoldHandles(hold);
}
