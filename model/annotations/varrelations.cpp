// The relations between a document's variables: the store, loops, propagation, the drawing
// file's block and the updates of the sketches that use the variables.

#include "model/annotations/varrelations.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/strutil.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/units/units.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/varequation.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/linkmgr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>

// ---- The store

bool VarRelationStore::Add(const std::string& dependent, const std::string& referenced) {
    // The list made here for a new dependent never stays empty: a duplicate can only turn up in a
    // list that already has entries, and otherwise the name is pushed. Equality compares these
    // lists, so a leftover empty one would make two stores with the same pairs differ.
    std::vector<std::string>& held = m_byDependent[dependent];
    if (std::find(held.begin(), held.end(), referenced) != held.end()) return false;
    held.push_back(referenced);
    // Both maps describe the same pairs, one from each end, so every change has to reach both, and
    // m_size with them.
    m_byReferenced[referenced].insert(dependent);
    ++m_size;
    return true;
}

// Only the pairs in which the name is the dependent go; those in which others name it stay. With
// (A,B), (A,C) and (D,A), erasing A leaves (D,A) and the size drops from 3 to 1.
void VarRelationStore::EraseKey(const std::string& dependent) {
    auto it = m_byDependent.find(dependent);
    if (it == m_byDependent.end()) return;
    for (const std::string& referenced : it->second) {
        auto back = m_byReferenced.find(referenced);
        if (back == m_byReferenced.end()) continue;
        back->second.erase(dependent);
        // An emptied set is dropped so that Dependents answers null for a name nobody refers to
        // any more.
        if (back->second.empty()) m_byReferenced.erase(back);
    }
    // The count is taken while the list still exists; the erase below destroys it.
    m_size -= it->second.size();
    m_byDependent.erase(it);
}

// The name may be a key in either map and an entry in many lists, so the store is rebuilt from a
// copy of its pairs. Renaming onto a name already in use merges the two: (A,X) and (B,X) with A
// renamed to B become the single pair (B,X). Neither argument may refer to a string held inside
// the store, because Clear destroys those before the comparisons read them.
void VarRelationStore::Rename(const std::string& from, const std::string& to) {
    if (from == to) return;
    std::vector<Pair> pairs = Pairs();
    Clear();
    for (Pair& p : pairs) {
        // Both ends are tested independently, so a pair naming itself, (A,A), becomes (B,B).
        if (p.first == from) p.first = to;
        if (p.second == from) p.second = to;
        Add(p.first, p.second);
    }
}

void VarRelationStore::Clear() {
    m_byDependent.clear();
    m_byReferenced.clear();
    m_size = 0;
}

bool VarRelationStore::Holds(const std::string& dependent, const std::string& referenced) const {
    const std::vector<std::string>* held = Referenced(dependent);
    return held && std::find(held->begin(), held->end(), referenced) != held->end();
}

std::vector<VarRelationStore::Pair> VarRelationStore::Pairs() const {
    std::vector<Pair> out;
    out.reserve(m_size);
    // The map's order makes the result the same for equal stores, whatever order their dependents
    // were added in; the file block is written in this order.
    for (const auto& [dependent, referenced] : m_byDependent)
        for (const std::string& r : referenced)
            out.emplace_back(dependent, r);
    return out;
}

// The pointer leads into the store. It stays good while pairs are added, but not after EraseKey of
// this name, Rename or Clear.
const std::vector<std::string>* VarRelationStore::Referenced(const std::string& dependent) const {
    auto it = m_byDependent.find(dependent);
    return it == m_byDependent.end() ? nullptr : &it->second;
}

// The set disappears with its last dependent, so an EraseKey of another name can end the life of
// this pointer too.
const std::set<std::string>* VarRelationStore::Dependents(const std::string& referenced) const {
    auto it = m_byReferenced.find(referenced);
    return it == m_byReferenced.end() ? nullptr : &it->second;
}

VarRelationStore& VAR_Relations() {
    if (!varRelations) varRelations = new VarRelationStore;
    return *varRelations;
}

void VAR_FreeRelations(VarRelationStore* store) {
    // The global varRelations is not reset here. Whoever frees the current store must also replace
    // that pointer, or VAR_Relations would go on handing out the deleted one.
    delete store;
}

// ---- Recording

void VAR_StartCheckVariables(const std::string& name) {
    // The old pairs go before the expression is evaluated, so until VAR_StopCheckVariables runs
    // the store holds nothing for this dependent.
    VAR_Relations().EraseKey(name);
    // There is one check record for the whole program, so checks do not nest: a second start
    // discards the names gathered by the first.
    VarRelationCheck& c = VAR_RelationCheck();
    c.name = name;
    c.referenced.clear();
    c.checking = true;
}

void VAR_StopCheckVariables() {
    VarRelationCheck& c = VAR_RelationCheck();
    // A stop without a running check, or a second stop in a row, leaves the store alone.
    if (!c.checking) return;
    c.checking = false;
    VarRelationStore& store = VAR_Relations();
    for (const std::string& referenced : c.referenced)
        store.Add(c.name, referenced);
    c.referenced.clear();
}

// ---- Rows and values

short _VarIsDisplayed(VarEquation* var, EntData* sketch, unsigned filter, short shareUnowned) {
    if (!var) return 0;
    // With a sketch given, the ids must match. The one exception is a variable of type 5 with id 0
    // while shareUnowned is set: it passes for every sketch, whereas one of type 5 carrying
    // another sketch's id does not.
    if (sketch && var->dimensionId != sketch->m_flags.entityId &&
        !(var->type == 5 && var->dimensionId == 0 && shareUnowned))
        return 0;
    // This comes before the switch, so filter 0 lets even type 0 through, which every other filter
    // rejects.
    if (filter == 0) return 1;
    switch (var->type) {
    case 0:
        return 0;
    case 1:
        return filter == 1;
    case 6:
    case 7:
        return filter == 2;
    case 2:
        return filter == 3;
    case 5:
        return filter == 4;
    default:
        // A type without a case of its own, such as the operator 101, passes whatever the filter
        // is.
        return 1;
    }
}

bool VAR_ReadNumber(const char* text, double* value) {
    if (!text) return false;
    double v = 0;
    int used = 0;
    // %n stores how many characters were consumed and does not add to sscanf's result, hence the
    // comparison with 1. The finite test refuses texts such as "inf" and "nan", which %lf accepts.
    if (std::sscanf(text, "%lf%n", &v, &used) != 1 || !std::isfinite(v)) return false;
    // Only blanks may follow the number. For "12.5 mm" used is 4, the blank passes and the 'm'
    // makes the read fail.
    for (const char* p = text + used; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) return false;
    if (value) *value = v;
    return true;
}

void VAR_StoreTypedValue(VarEquation* var, double typed) {
    if (!var) return;
    // The unit conversion is skipped for type 2 alone; type 6 is converted first and then halved.
    // With inches as the current unit, a typed 3 is stored as 1.5 for type 6, and VAR_ShownValue
    // turns it back into 3. The two functions must remain inverses of each other.
    double v = var->type == 2 ? typed : UNIT_ConvertFrom(typed, -1);
    if (var->type == 6) v /= 2.0;
    var->value = v;
}

double VAR_ShownValue(const VarEquation* var) {
    if (!var) return 0.0;
    double v = var->type == 2 ? var->value : UNIT_ConvertTo(var->value, -1);
    if (var->type == 6) v *= 2.0;
    return v;
}

// ---- Loops

VarLoopFinder::VarLoopFinder(const VarRelationStore& store) : m_store(store) {
    // Tarjan's components over the names: a name reaches a loop when its component is a loop
    // (more than one name, or a name naming itself) or it names one that reaches a loop.
    // Components are finished after every component they reach, so one pass decides.
    std::unordered_map<std::string, int> index;
    // These point at the map's own keys, which keep their addresses when an unordered_map
    // rehashes.
    std::vector<const std::string*> names;
    auto id = [&](const std::string& n) {
        // The size of names is the next free number; emplace ignores it when the name is already
        // numbered.
        auto [it, added] = index.emplace(n, int(names.size()));
        if (added) names.push_back(&it->first);
        return it->second;
    };
    std::vector<std::pair<int, int>> pairs;
    for (const VarRelationStore::Pair& p : store.Pairs())
        pairs.emplace_back(id(p.first), id(p.second));
    const int n = int(names.size());
    std::vector<std::vector<int>> edges(static_cast<size_t>(n));
    for (auto [a, b] : pairs)
        edges[size_t(a)].push_back(b);
    // An order of -1 means not visited yet; low is the smallest visiting number known to be
    // reachable within the open part of the walk.
    std::vector<int> order(size_t(n), -1), low(size_t(n), 0), component(size_t(n), -1);
    std::vector<bool> onStack(size_t(n), false);
    std::vector<int> stack;
    std::vector<bool> componentLoops;
    int counter = 0;
    // The walk keeps its own frames instead of recursing, so a long chain of names cannot exhaust
    // the call stack. Here next is the position of the edge to try when the node is resumed.
    struct Frame {
        int node;
        size_t next;
    };
    for (int start = 0; start < n; ++start) {
        if (order[size_t(start)] >= 0) continue;
        std::vector<Frame> walk{{start, 0}};
        order[size_t(start)] = low[size_t(start)] = counter++;
        stack.push_back(start);
        onStack[size_t(start)] = true;
        while (!walk.empty()) {
            // This reference dies when walk grows or shrinks, so it is fetched anew on each pass
            // and not used after the push below.
            Frame& f = walk.back();
            const std::vector<int>& out = edges[size_t(f.node)];
            if (f.next < out.size()) {
                const int w = out[f.next++];
                if (order[size_t(w)] < 0) {
                    order[size_t(w)] = low[size_t(w)] = counter++;
                    stack.push_back(w);
                    onStack[size_t(w)] = true;
                    walk.push_back({w, 0});
                } else if (onStack[size_t(w)]) {
                    // Only names still on the stack count: an edge into a finished component
                    // cannot be part of a cycle with this node.
                    low[size_t(f.node)] = std::min(low[size_t(f.node)], order[size_t(w)]);
                }
                continue;
            }
            // The number is copied because the pop destroys the frame f refers to.
            const int v = f.node;
            walk.pop_back();
            if (!walk.empty())
                low[size_t(walk.back().node)] =
                    std::min(low[size_t(walk.back().node)], low[size_t(v)]);
            // Only the first visited name of a component keeps low equal to order; the others wait
            // on the stack until that one finishes.
            if (low[size_t(v)] != order[size_t(v)]) continue;
            const int c = int(componentLoops.size());
            std::vector<int> members;
            for (;;) {
                const int w = stack.back();
                stack.pop_back();
                onStack[size_t(w)] = false;
                component[size_t(w)] = c;
                members.push_back(w);
                if (w == v) break;
            }
            bool loops = members.size() > 1;
            // An edge out of the component leads to one already finished, so its entry in
            // componentLoops exists; the entry for c itself is added only after this loop. If A
            // and B name each other and C names A, {A,B} finishes first as a loop, and C is then
            // marked through its edge to A.
            for (int m : members)
                for (int w : edges[size_t(m)])
                    if (w == m ||
                        (component[size_t(w)] != c && componentLoops[size_t(component[size_t(w)])]))
                        loops = true;
            componentLoops.push_back(loops);
        }
    }
    for (int v = 0; v < n; ++v)
        if (componentLoops[size_t(component[size_t(v)])]) m_reachesLoop.insert(*names[size_t(v)]);
}

// The set is worked out once in the constructor, while Find reads the store itself, so a change to
// the store calls for a new finder. The store must also outlive the finder, which keeps only a
// reference.
bool VarLoopFinder::ReachesLoop(const std::string& name) const {
    return m_reachesLoop.count(name) != 0;
}

short VarLoopFinder::Find(const std::string& name, std::vector<std::string> path,
                          std::string& loop) {
    if (!ReachesLoop(name)) return 0;
    // Each name that reaches a loop names one that does (or one on the path), so the search
    // goes down a single path and never comes back up.
    std::unordered_set<std::string> onPath(path.begin(), path.end());
    std::string current = name;
    // Each pass adds a name not yet on the path, so the search ends after at most as many passes
    // as there are names.
    for (;;) {
        path.push_back(current);
        onPath.insert(current);
        const std::vector<std::string>* referenced = m_store.Referenced(current);
        if (!referenced) return 0;
        const std::string* next = nullptr;
        for (const std::string& r : *referenced) {
            if (onPath.count(r)) {
                std::string text;
                // The first entry is left out. With A naming B, B naming C and C naming B, a
                // search from A with an empty path builds A, B, C, meets B again and appends "B ,
                // C , B".
                for (size_t i = 1; i < path.size(); ++i)
                    text += path[i] + " , ";
                loop += text + r;
                return 1;
            }
            if (ReachesLoop(r)) {
                next = &r;
                break;
            }
        }
        if (!next) return 0;
        current = *next;
    }
}

// ---- Propagation

long VAR_UpdateRelatedEquations(const VarRelationStore& store, const std::string& name,
                                const std::vector<VarEquation*>& rows) {
    // The names reached from name, each after every reached name it depends on through the
    // pairs walked (a depth-first finishing order, reversed); a loop among names no row has is
    // walked once.
    std::vector<std::string> finished;
    // Starting with name in the set keeps a loop leading back to it from entering it again, so the
    // changed variable itself is not recomputed.
    std::unordered_set<std::string> seen{name};
    struct Frame {
        const std::set<std::string>* dependents;
        std::set<std::string>::const_iterator next;
        std::string node;
    };
    std::vector<Frame> walk;
    auto enter = [&](const std::string& node) {
        const std::set<std::string>* d = store.Dependents(node);
        // Without dependents the iterator is a mere placeholder; the loop tests the pointer before
        // it touches the iterator.
        walk.push_back({d, d ? d->begin() : std::set<std::string>::const_iterator(), node});
    };
    enter(name);
    while (!walk.empty()) {
        Frame& f = walk.back();
        if (f.dependents && f.next != f.dependents->end()) {
            // The reference leads into the store's set, not into walk, so it survives the growth
            // of walk in enter. The iterator has to advance before that, since f is no longer
            // valid afterwards.
            const std::string& dependent = *f.next++;
            if (seen.insert(dependent).second) enter(dependent);
            continue;
        }
        finished.push_back(std::move(f.node));
        walk.pop_back();
    }
    // The starting name is entered first and so finishes last. If B names A, and C names both A
    // and B, a change of A finishes C, B, A; without A and read backwards, that gives B and then
    // C.
    finished.pop_back(); // name itself
    if (finished.empty()) return 0;

    std::unordered_map<std::string, std::vector<VarEquation*>> byName;
    // Several rows may carry the same name, for instance in different sketches, so each name keeps
    // a list and all its rows are recomputed.
    for (VarEquation* v : rows)
        if (v && VAR_IsTrackedType(v->type)) byName[v->name].push_back(v);
    long recomputed = 0;
    char text[kVarTextSize];
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        auto found = byName.find(*it);
        if (found == byName.end()) continue;
        for (VarEquation* v : found->second) {
            // DCM_Simplify overwrites its text, so it works on a copy and the row keeps its
            // expression.
            std::snprintf(text, sizeof text, "%s", v->expression);
            DCM_Simplify(text);
            double typed = 0;
            if (VAR_ReadNumber(text, &typed)) VAR_StoreTypedValue(v, typed);
            // The row counts even when its text did not come down to a number and its value stayed
            // as it was.
            ++recomputed;
        }
    }
    return recomputed;
}

// ---- The block

namespace {

// The reader stops at a version of 0 or less, so the number written here has to be positive.
constexpr short kBlockVersion = 1;
constexpr long kMaxPairs = 32767;
// The reader keeps this much of a name; longer ones are cut.
constexpr long kNameKept = 6143;

void Complain(const char* what) {
    const std::string text = std::string("Variable relations block: ") + what;
    // The place logged is this one for every caller, so the wording of what has to tell the cases
    // apart.
    MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__);
}

// A counted name whose length the stream can hold; false otherwise (nothing kept then).
bool ReadName(long stream, char mode, std::string& out) {
    // The length is only peeked at: FILEIO_read_nstring reads it again, so the stream must return
    // to this position first.
    const long at = FILEIO_Tell(stream);
    const short n = FILEIO_read_short(stream, mode);
    if (fileio_ReadFailed()) {
        Complain("it ends inside a name's length");
        return false;
    }
    if (n > 0) {
        // The binary form holds the terminator too; the text form at least one byte a character.
        const bool text = mode == 1 || mode == 10;
        // A length of 5 needs 5 more bytes in the text form and 6 in the binary one.
        const long needs = text ? long(n) : long(n) + 1;
        if (needs > ENTU_StreamRemaining(stream)) {
            Complain("a name's length runs past the end of the file");
            return false;
        }
    }
    if (at < 0 || FILEIO_Seek(stream, mode, at) != 0) {
        Complain("the stream cannot go back to a name");
        return false;
    }
    std::vector<char> buffer(size_t(kNameKept) + 1, '\0');
    FILEIO_read_nstring(stream, mode, buffer.data(), kNameKept + 1);
    if (fileio_ReadFailed()) {
        Complain("it ends inside a name");
        return false;
    }
    // out is assigned only after a complete read, and takes the characters up to the first
    // terminator.
    out = buffer.data();
    return true;
}

} // namespace

void DLG_EQU_WriteVarRelations(long stream, char mode) {
    // Without a store the block is still written, with a count of 0, and no store is created
    // merely by saving.
    const std::vector<VarRelationStore::Pair> pairs =
        varRelations ? varRelations->Pairs() : std::vector<VarRelationStore::Pair>{};
    long count = long(pairs.size());
    if (count > kMaxPairs) {
        // The count is 16 bits wide: more would read back negative and lose the rest of the file.
        const std::string text = "Variable relations: " + std::to_string(count) +
                                 " pairs, only the first " + std::to_string(kMaxPairs) +
                                 " are written";
        MSGLOG_AddWarningMsg(text.c_str(), __FILE__, __LINE__);
        count = kMaxPairs;
    }
    FILEIO_write_short(stream, mode, kBlockVersion);
    FILEIO_write_short(stream, mode, short(count));
    for (long i = 0; i < count; ++i) {
        FILEIO_write_nstring(stream, mode, pairs[size_t(i)].first.c_str());
        FILEIO_write_nstring(stream, mode, pairs[size_t(i)].second.c_str());
    }
}

short DLG_EQU_ReadVarRelations(long stream, char mode) {
    // A failure left over from an earlier read would otherwise be taken for damage in this block.
    fileio_ClearReadFailure();
    const short version = FILEIO_read_short(stream, mode);
    if (fileio_ReadFailed()) {
        Complain("it ends before its version");
        return -1;
    }
    if (version <= 0) return version;
    const short count = FILEIO_read_short(stream, mode);
    if (fileio_ReadFailed()) {
        Complain("it ends before its count");
        return -1;
    }
    // A pair is two lengths at least.
    const long least = 2 * ENTU_MinValueBytes(mode, 2);
    // The count is checked against the bytes left before it sizes the reserve below. If a pair
    // took at least 4 bytes, 10 remaining bytes would admit 2 pairs and a count of 3 would be
    // refused.
    if (count < 0 || (count > 0 && count > ENTU_StreamRemaining(stream) / least)) {
        Complain("more pairs counted than the file holds");
        return -1;
    }
    // Everything is read before anything is added: a damaged block adds nothing.
    std::vector<VarRelationStore::Pair> read;
    read.reserve(size_t(count));
    for (short i = 0; i < count; ++i) {
        VarRelationStore::Pair p;
        if (!ReadName(stream, mode, p.first) || !ReadName(stream, mode, p.second)) return -1;
        read.push_back(std::move(p));
    }
    // An empty block does not bring a store into being.
    if (!read.empty()) {
        VarRelationStore& store = VAR_Relations();
        for (const VarRelationStore::Pair& p : read)
            store.Add(p.first, p.second);
    }
    // This is the number of pairs read, including those the store already held.
    return count;
}

// ---- Sketches

namespace {

// Whether the variable of another dimension of the sketch has an expression that names the
// changed dimension.
bool NamesChanged(kvoList& dims, EntData* sketch, DimenClass* changed) {
    if (!varList) return false;
    char name[256] = {};
    const char* changedName = changed->GetName(name, sizeof name);
    if (!changedName || !changedName[0]) return false;
    for (long i = 0; i < dims.Qty(); ++i) {
        auto* d = static_cast<EntData*>(dims.Data(i));
        // The changed dimension's own variable is passed over; the caller tests separately whether
        // the sketch contains that dimension.
        if (!d || d == changed) continue;
        char own[256] = {};
        const char* dimName = d->GetName(own, sizeof own);
        if (!dimName) continue;
        for (long j = 0; j < varList->Qty(); ++j) {
            auto* v = static_cast<VarEquation*>(varList->Data(j));
            // A variable's dimensionId may be that of the sketch or of the dimension itself, so
            // either is accepted, and the name then ties it to this dimension.
            if (v &&
                (v->dimensionId == sketch->m_flags.entityId ||
                 v->dimensionId == d->m_flags.entityId) &&
                STR_ICompare(v->name, dimName, -1) && STR_FindStr(v->expression, changedName) >= 0)
                return true;
        }
    }
    return false;
}

} // namespace

void UpdateSketch(EntData* sketch, short flag) {
    if (!sketch) return;
    // The sketch becomes the current one and stays so on return; a caller that needs the previous
    // one must restore it, as DCM_UpdateAllSketches does.
    DCM_SetSketchEntity(sketch, flag);
    DCM_UpdateDimensions(sketch);
    DCM_ResolveUIO(0);
    DCM_UpdateDimensions(sketch);
    LINK_SetRegenDue(1, sketch);
}

void DCM_UpdateAllSketches(DimenClass* changed) {
    // UpdateSketch switches the current sketch for each one it handles, so the one in use before
    // is kept for the end.
    EntData* remembered = DCM_GetSketchEntity();
    kvoList sketches;
    DCM_GetAllSketches(&sketches);
    for (long i = 0; i < sketches.Qty(); ++i) {
        auto* sketch = static_cast<EntData*>(sketches.Data(i));
        if (!sketch) continue;
        bool uses = changed == nullptr;
        if (!uses) {
            kvoList dims;
            DCM_GetDimensions(sketch, nullptr, &dims);
            // A sketch counts when it contains the dimension, or else when an expression of one of
            // its other dimensions names it; the search through the expressions runs only if the
            // first test fails.
            uses = dims.Find(changed) != 0 || NamesChanged(dims, sketch, changed);
        }
        if (uses) UpdateSketch(sketch, 1);
    }
    DCM_SetSketchEntity(remembered, 1);
}
