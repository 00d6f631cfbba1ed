// The translators' symbol definitions, members and instances, and groups.

#include "model/entities/pwapi.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/group.h"
#include "model/annotations/symbol.h"
#include "model/entities/entdata.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;
// Includes the terminator, so stored names hold up to 79 characters; lookups compare at most 80.
constexpr size_t kSymbolName = 80;
constexpr size_t kGroupName = 80;

// At most size - 1 bytes of text into buf, always terminated.
void CopyName(char* buf, size_t size, char const* text) {
    std::strncpy(buf, text ? text : "", size - 1);
    buf[size - 1] = '\0';
}

bool IsDefinition(EntData const* e) {
    return e && e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == 1;
}

// The definition at place i of the list when it bears the name.
SymbolClass* DefinitionAt(kvoList const* list, long i, char const* name) {
    // A place past the end of the list gives null, so an index entry that has outlived its list
    // entry is never read.
    auto* e = i < list->Qty() ? static_cast<EntData*>(list->Data(i)) : nullptr;
    auto* symbol = IsDefinition(e) ? dynamic_cast<SymbolClass*>(e) : nullptr;
    return symbol && std::strncmp(symbol->m_symbolName, name, kSymbolName) == 0 ? symbol : nullptr;
}

// The first place of each definition's name in the translator's list, taken in as the list
// grows: a read adds a block for every dimension, and each reference to one is found at once.
// A list other than the one indexed (or one that shrank or lost its first entry) is indexed
// anew; every answer is checked against the list, and what the index does not hold is walked.
struct BlockNames {
    kvoList const* list = nullptr;
    // First entry of the list when it was indexed. It helps tell apart two lists that had the same
    // address at different times.
    void* front = nullptr;
    // Number of list entries already taken in, and so the place where indexing resumes.
    long seen = 0;
    std::unordered_map<std::string, long> first;
};
// One index serves all lookups, so calls that alternate between two lists rebuild it each time.
BlockNames gBlockNames;

// Stops at 80 characters, as the strncmp comparisons do, so equal keys mean the same names in
// both.
std::string NameKey(char const* name) {
    return std::string(name, strnlen(name, kSymbolName));
}

SymbolClass* IndexedBlock(kvoList const* list, char const* name) {
    BlockNames& b = gBlockNames;
    void* front = list->Qty() > 0 ? list->Data(0) : nullptr;
    if (b.list != list || list->Qty() < b.seen || (b.seen > 0 && b.front != front)) {
        b = BlockNames{};
        b.list = list;
        b.front = front;
    }
    try {
        // Continues where the last call stopped: after 100 entries, a list grown to 103 costs
        // three steps. emplace keeps an existing key, so of two definitions with one name the
        // earlier wins, just as in the walk in pw_FindBlock.
        for (; b.seen < list->Qty(); ++b.seen) {
            auto* e = static_cast<EntData*>(list->Data(b.seen));
            if (auto* symbol = IsDefinition(e) ? dynamic_cast<SymbolClass*>(e) : nullptr)
                b.first.emplace(NameKey(symbol->m_symbolName), b.seen);
        }
        auto it = b.first.find(NameKey(name));
        return it == b.first.end() ? nullptr : DefinitionAt(list, it->second, name);
    } catch (std::bad_alloc const&) {
        // A half-built index is dropped when memory runs out, and the null result sends
        // pw_FindBlock to its walk.
        b = BlockNames{};
        return nullptr;
    }
}

} // namespace

int pw_Symbol(Pt3D const& at, char const* name, SymbolClass** out) {
    if (!out) return -1;
    auto* symbol = new (std::nothrow) SymbolClass;
    *out = symbol;
    if (!symbol) return -1;
    // Declared outside the branch, so a name that points into it is still valid when CopyName
    // reads it.
    char fallback[32] = {};
    if (!name)
        name = ENTU_TypeToStr(ENT_SYMBOL, 1, fallback, sizeof fallback, symbol->m_flags.entityId);
    CopyName(symbol->m_symbolName, kSymbolName, name);
    symbol->AssignPts(&at, 1);
    // Subtype 1 is what IsDefinition tests; without it pw_FindBlock would pass over this symbol.
    symbol->m_flags.SetSubType(1);
    symbol->m_flags.membership = 1;
    const unsigned short layer = SYMBOL_ConLayer();
    // 0xFFFF means there is no layer to apply, and the symbol keeps the one it has.
    if (layer != 0xFFFF) symbol->m_flags.layerId = layer;
    symbol->Regen();
    return 0;
}

int pw_Symbol(Pt3D* at, char* buf, short len, SymbolClass* symbol) {
    if (!symbol) return -1;
    if (at && symbol->m_pts && symbol->NumDefPts > 0) *at = symbol->m_pts[0];
    if (buf && len > 0) CopyName(buf, static_cast<size_t>(len), symbol->m_symbolName);
    // Each output given is filled, but the result is 0 only when both were asked for.
    return at && buf ? 0 : -1;
}

int pw_SymbolAdd(SymbolClass* def, EntData* member) {
    if (!def || !member) return -1;
    SYMBOL_AddMember(def, member);
    return 0;
}

SymbolClass* pw_FindBlock(char* name, long handle) {
    // The handle is the address of the translator's list, carried in a long.
    auto* list = reinterpret_cast<kvoList*>(handle);
    if (!name || !list) return nullptr;
    // A miss in the index is not final: a definition renamed since it was indexed is still found
    // by the walk below. Neither way looks at the deleted flag.
    if (SymbolClass* found = IndexedBlock(list, name)) return found;
    for (long i = 0; i < list->Qty(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (!IsDefinition(e)) continue;
        auto* symbol = dynamic_cast<SymbolClass*>(e);
        if (symbol && std::strncmp(symbol->m_symbolName, name, kSymbolName) == 0) return symbol;
    }
    return nullptr;
}

int pw_FindSymbol(char* name, SymbolClass** out, long handle) {
    if (!out) return -1;
    *out = pw_FindBlock(name, handle);
    return *out ? 0 : -1;
}

int pw_SymbolInstance(char* name, Pt3D const& at, Pt3D const& scale, double angle,
                      SymbolClass** out, long handle) {
    if (!out) return -1;
    SymbolClass* def = pw_FindBlock(name, handle);
    // Adds one full turn to a negative angle: -90 degrees, passed as about -1.5708, becomes 270
    // degrees, about 4.7124.
    if (angle < 0.0) angle = (angle * kDegrees + 360.0) * kRadians;
    Pt3D s = scale;
    if (s.x == 0.0) s.x = 1.0;
    if (s.y == 0.0) s.y = 1.0;
    // Z follows Y when it is zero, and must come after Y's own default: (2, 0, 0) becomes (2, 1,
    // 1).
    if (s.z == 0.0) s.z = s.y;
    // Records a mirrored axis, 1 for X, 2 for Y and 3 for Z, while the factor itself is made
    // positive: (-2, 1, 1) becomes (2, 1, 1) with mirror 1.
    unsigned char mirror = 0;
    if (s.x < 0.0) {
        s.x = -s.x;
        mirror = 1;
    }
    if (s.y < 0.0) {
        s.y = -s.y;
        mirror = 2;
    }
    if (s.z < 0.0) {
        s.z = -s.z;
        mirror = 3;
    }
    Pt3D point = at;
    auto* instance = SYMBOL_CreateInstance(def, 1, &point, mirror, s, Pt3D(0, 0, angle * kDegrees));
    *out = instance;
    if (!instance) return -1;
    instance->Regen();
    // An instance whose definition was not found still carries the name it asked for.
    if (!def && name) CopyName(instance->m_symbolName, kSymbolName, name);
    return 0;
}

// Counts its calls through counter, which must point to an int, and returns 1 whatever it is
// given.
short api_symbolCB(EntData* e, void* counter) {
    if (e && counter) ++*static_cast<int*>(counter);
    return 1;
}

int pw_CheckForEmptySymbols(long handle) {
    auto* list = reinterpret_cast<kvoList*>(handle);
    if (!list) return -1;
    for (long i = 0; i < list->Qty(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (!IsDefinition(e) || e->m_flags.deleted != 0) continue;
        auto* def = static_cast<SymbolClass*>(e);
        // Only a definition with neither instances nor members is flagged. It stays in the list,
        // so the loop's places do not shift.
        if (SYMBOL_CountInstances(def) == 0 && SYMBOL_Members(def, true).empty())
            e->m_flags.deleted = 2;
    }
    return 0;
}

int pw_Group(char const* name, GroupClass** out) {
    if (!out) return -1;
    auto* group = new (std::nothrow) GroupClass;
    *out = group;
    if (!group) return -1;
    group->m_flags.SetSubType(1);
    if (name) {
        char buffer[kGroupName];
        CopyName(buffer, kGroupName, name);
        group->SetName(buffer);
    }
    return 0;
}

int pw_GroupAdd(EntData* member, GroupClass* group) {
    if (!member || !group) return -1;
    LINK_AddPCLink(member, group, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    // Taken from the group's subtype, which pw_Group has set to 1 by then.
    member->m_flags.groupKind = group->m_flags.subtype;
    member->m_flags.membership = 1;
    return 0;
}
