/*
 * Keeps the links between entities as singly linked lists of SmartStruct records, where a parent
 * and child normally hold one record each pointing at the other. The list on the entity is what
 * counts; once it is long, IndexOf puts a LinkIndex beside it as a cache, and Append and Unlink
 * change both together. Queries ask IndexOf first and walk the list when it gives null, so both
 * ways must give the same answer. On top of this stand the removal of whole lists, the delete,
 * select and regeneration marks that spread along links, and the regeneration of parents. The
 * globals near the end let LINK_UpdateNeeded answer without a walk, which works only while due
 * marks are set through LINK_SetDueMark.
 */
#include "model/entities/linkmgr.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "model/entities/linkdue.h"

#include "foundation/base/quickbarhooks.h"
#include "foundation/base/safemalloc.h"
#include "foundation/basics/qm_assert.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/dcmuio.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entprefetch.h"
#include "model/entities/featutils.h"
#include "model/entities/generic.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/undo/undo.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_pending.h"
#include "platform/ui/menubar.h"

#include <cstring>
#include <map>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Lookup tables over one entity's list. The records belong to the list and not to the index, so an
// index can be dropped at any moment and made again from the list.
struct LinkIndex {
    struct Node {
        SmartStruct* prev; // null for the first record
        uint64_t seq;      // its place: later records have larger ones
    };
    SmartStruct* head = nullptr; // the owner's list when last in step
    SmartStruct* tail = nullptr;
    // Counts up only. Removing a record leaves a gap in the sequence, which does no harm because
    // the numbers serve for order and not for position.
    uint64_t nextSeq = 0;
    std::unordered_map<const SmartStruct*, Node> nodes;
    // Records without a target are entered too, under the null key, so a search for null finds
    // them just as a walk would.
    std::unordered_map<const EntData*, std::vector<SmartStruct*>> byTarget; // in list order
    // The inner map is ordered by seq, so going through a bucket gives list order, and a record
    // can be found or erased by its seq.
    std::unordered_map<uint16_t, std::map<uint64_t, SmartStruct*>> byKind;  // direction, kind
    // Ordered, because NextFreeId reads the largest id from the end and looks for gaps from the
    // front.
    std::map<uint16_t, uint32_t> ids; // link id -> records holding it
};

namespace {

constexpr unsigned kBadDirectionText = kStr926_LinkWithUnknownDirection;
// Lists shorter than this are walked; longer ones are indexed.
constexpr long kIndexFrom = 32;

// Packs both bytes into one key with the direction on top: direction 2 and kind 40 give 2 * 256 +
// 40 = 552.
uint16_t KindKey(unsigned char direction, unsigned char kind) {
    return static_cast<uint16_t>(direction << 8 | kind);
}

// Enters record, which follows prev, into the index (may throw std::bad_alloc).
void IndexAdd(LinkIndex& x, SmartStruct* record, SmartStruct* prev) {
    // The record's target, direction, kind and linkId must be final by now, since they become its
    // keys here and IndexRemove looks it up by the same values.
    const uint64_t seq = x.nextSeq++;
    // An exception in this or a later step leaves the tables half filled, so both callers throw
    // the whole index away when one comes.
    x.nodes[record] = {prev, seq};
    x.byTarget[record->target].push_back(record);
    auto& bucket = x.byKind[KindKey(record->direction, record->kind)];
    // The new seq is larger than those already in the bucket, so the end is the right hint and no
    // search is needed.
    bucket.emplace_hint(bucket.end(), seq, record);
    ++x.ids[record->linkId];
}

// Takes record out of the index's tables (not out of the list).
void IndexRemove(LinkIndex& x, SmartStruct* record, uint64_t seq) {
    if (auto t = x.byTarget.find(record->target); t != x.byTarget.end()) {
        std::vector<SmartStruct*>& v = t->second;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (*it == record) {
                v.erase(it);
                break;
            }
        // No empty vector may stay behind: LINK_GetLinkFromObjects takes front() unchecked, and
        // DropRecordsTo ends its loop when the entry is gone.
        if (v.empty()) x.byTarget.erase(t);
    }
    if (auto k = x.byKind.find(KindKey(record->direction, record->kind)); k != x.byKind.end()) {
        k->second.erase(seq);
        // Empty buckets go as well, which lets Bucket answer null for "no such records".
        if (k->second.empty()) x.byKind.erase(k);
    }
    // Several records may hold the same id, so the id counts as free only when the last of them
    // has gone.
    if (auto i = x.ids.find(record->linkId); i != x.ids.end() && --i->second == 0) x.ids.erase(i);
    x.nodes.erase(record);
}

// The index of e's whole list, made now; null when memory is short.
LinkIndex* BuildIndex(EntData* e) {
    auto* x = new (std::nothrow) LinkIndex;
    if (!x) return nullptr;
    try {
        SmartStruct* prev = nullptr;
        for (SmartStruct* r = e->m_links; r; r = r->next) {
            IndexAdd(*x, r, prev);
            prev = r;
        }
        // Head and tail are what IndexOf later compares with the list to see whether the index
        // still fits.
        x->head = e->m_links;
        x->tail = prev;
    } catch (std::bad_alloc const&) {
        // The list itself was only read, so the caller can go on by walking it.
        delete x;
        return nullptr;
    }
    e->LinkIdx(x);
    return x;
}

// The index of e's list when it is long, made on first need; null for a short list. An index
// whose list was replaced or added to by hand is made again.
LinkIndex* IndexOf(const EntData* owner) {
    if (!owner) return nullptr;
    auto* e = const_cast<EntData*>(owner); // the index is a cache beside the list
    if (LinkIndex* x = e->LinkIdx()) {
        // A cheap test of the two ends only: another head, or something behind the tail, shows a
        // change by hand. A change in the middle does not show here, so code making one has to
        // call LINK_ListChanged. The tail is read too, so a record must leave the index before it
        // is freed.
        if (x->head == e->m_links && (!x->tail || !x->tail->next)) return x;
        e->LinkIdx(nullptr);
    }
    // Counting stops at kIndexFrom, so a long list costs no more than 32 steps here. An index
    // already made stays in use when its list shrinks below that.
    long n = 0;
    for (const SmartStruct* r = e->m_links; r && n < kIndexFrom; r = r->next)
        ++n;
    // Null also comes back when there was no memory for the index, so every caller needs a way to
    // work without one.
    return n >= kIndexFrom ? BuildIndex(e) : nullptr;
}

// The index's records of one direction and kind, in list order; null when there are none.
const std::map<uint64_t, SmartStruct*>* Bucket(const LinkIndex& x, short direction, short kind) {
    // Records hold the kind in one byte. Without this test the cast would turn kind 300 into 44
    // and find records of another kind, where a walk finds none.
    if (kind < 0 || kind > 255) return nullptr;
    auto it = x.byKind.find(
        KindKey(static_cast<unsigned char>(direction), static_cast<unsigned char>(kind)));
    return it == x.byKind.end() ? nullptr : &it->second;
}

// Whether a kind filter names one kind (the index keeps those apart).
bool OneKind(short filter) {
    return filter != LINK_ALL && filter != LINK_ALL_BUT_FEATURES && filter != LINK_FEATURES_ONLY;
}
constexpr short kEditMenu = 130;
constexpr short kRegenItem = 21;

using Visited = std::unordered_set<const EntData*>;

// Looks at the record alone; whether its target is there is left to the caller.
bool PassesKind(const SmartStruct* r, short filter) {
    if (filter == LINK_ALL) return true;
    if (filter == LINK_ALL_BUT_FEATURES) return r->linkClass != LINK_CLASS_FEATURE;
    return r->kind == filter;
}

// The classes whose children follow their parent, both when links are removed and when a delete is
// marked.
bool IsCascading(const SmartStruct* r) {
    return r->linkClass == LINK_CLASS_NORMAL || r->linkClass == LINK_CLASS_FEATURE;
}

// Any nonzero value counts as deleted, so an entity that MarkPending has set to 2 is no longer
// live.
bool Live(const EntData* e) {
    return e && e->m_flags.deleted == 0;
}

void Append(EntData* owner, SmartStruct* record) {
    // The last record must end the list: IndexOf takes anything behind the tail as a change by
    // hand.
    record->next = nullptr;
    if (LinkIndex* x = IndexOf(owner)) {
        SmartStruct* prev = x->tail;
        if (prev)
            prev->next = record;
        else
            owner->m_links = record;
        x->head = owner->m_links;
        x->tail = record;
        try {
            IndexAdd(*x, record, prev);
        } catch (std::bad_alloc const&) {
            // IndexAdd may have filled some of the tables before it failed, so the index cannot be
            // kept.
            owner->LinkIdx(nullptr); // the list stays right; it is walked until indexed again
        }
        return;
    }
    // Working on the pointer to the next record rather than on the record makes an empty list the
    // same case as a filled one.
    SmartStruct** at = &owner->m_links;
    while (*at)
        at = &(*at)->next;
    *at = record;
}

// Unlinks record from owner's list; whether it was there.
bool Unlink(EntData* owner, const SmartStruct* record) {
    if (LinkIndex* x = IndexOf(owner)) {
        // The record is looked up by its address and not read until found, so one from another
        // list simply gives false.
        auto node = x->nodes.find(record);
        if (node == x->nodes.end()) return false;
        auto* found = const_cast<SmartStruct*>(record);
        SmartStruct* prev = node->second.prev;
        SmartStruct* next = found->next;
        const uint64_t seq = node->second.seq;
        if (prev)
            prev->next = next;
        else
            owner->m_links = next;
        // The follower's prev must move to the record before the removed one, or a later removal
        // of the follower would relink the wrong record. With no follower, the record before
        // becomes the tail, null if the list is now empty.
        if (auto after = next ? x->nodes.find(next) : x->nodes.end(); after != x->nodes.end())
            after->second.prev = prev;
        else
            x->tail = prev;
        // Taking out the first record changes the head; without this IndexOf would see a mismatch
        // and build the index anew.
        x->head = owner->m_links;
        IndexRemove(*x, found, seq);
        found->next = nullptr;
        return true;
    }
    for (SmartStruct** at = &owner->m_links; *at; at = &(*at)->next) {
        if (*at != record) continue;
        SmartStruct* found = *at;
        *at = found->next;
        // The record is now the caller's to free or reuse. Its next is cleared, so a loop that
        // unlinks as it goes must read next beforehand.
        found->next = nullptr;
        return true;
    }
    return false;
}

// Removes and frees every record of owner pointing at target; how many.
long DropRecordsTo(EntData* owner, const EntData* target) {
    if (LinkIndex* x = IndexOf(owner)) {
        long dropped = 0;
        // The target is looked up again on each turn because Unlink changes the vector and erases
        // the entry with its last record, which would leave an old iterator invalid.
        for (auto it = x->byTarget.find(target); it != x->byTarget.end();
             it = x->byTarget.find(target)) {
            SmartStruct* r = it->second.front();
            Unlink(owner, r);
            LINK_FreeRecord(r);
            ++dropped;
        }
        return dropped;
    }
    long dropped = 0;
    // IndexOf gave null, so the entity has no index now and records can be cut out of the list
    // directly.
    SmartStruct** at = &owner->m_links;
    while (*at) {
        SmartStruct* r = *at;
        if (r->target != target) {
            at = &r->next;
            continue;
        }
        *at = r->next;
        LINK_FreeRecord(r);
        ++dropped;
    }
    return dropped;
}

// Makes copies of its own of the matrix or data. The pointers in to are overwritten without being
// freed, so to must hold no data on entry. On false it holds none, with length 0.
bool CopyData(SmartStruct* to, const SmartStruct& from) {
    to->data = nullptr;
    to->matrix = nullptr;
    to->dataLength = 0;
    // A record with a matrix is copied as a matrix only; its length goes along because it tells
    // which image form the transform belongs to.
    if (from.matrix) {
        to->matrix = new (std::nothrow) Matrix4(*from.matrix);
        if (!to->matrix) return false;
        to->dataLength = from.dataLength;
        return true;
    }
    if (!from.data || from.dataLength <= 0) return true;
    // One byte longer, so that text data is always terminated.
    auto* block =
        reinterpret_cast<unsigned char*>(SafeMalloc(long(from.dataLength) + 1, SAFE_TAG_BLOCK));
    if (!block) return false;
    std::memcpy(block, from.data, static_cast<size_t>(from.dataLength));
    // Ten bytes of data take a block of eleven, with 0 in the last, while dataLength stays 10.
    block[from.dataLength] = 0;
    to->data = block;
    to->dataLength = from.dataLength;
    return true;
}

// Offsets of the parts of a transform's byte image after the 16 values and the type.
struct ImageLayout {
    // Both forms start with 16 doubles in bytes 0 to 127 and the type in 128 and 129. The first
    // then goes on at 132 and ends its origin before byte 220; the aligned one starts at 136, a
    // multiple of 8, and ends before 224.
    long scale, angle, xAxis, yAxis, origin;
};

// The length alone tells the two forms apart; for any other length it returns false and leaves
// layout as it was.
bool LayoutOf(long length, ImageLayout& layout) {
    if (length == LINK_COPY_DATA_LENGTH)
        layout = {132, 140, 148, 172, 196};
    else if (length == LINK_COPY_DATA_LENGTH_ALIGNED)
        layout = {136, 144, 152, 176, 200};
    else
        return false;
    return true;
}

constexpr long kImageType = 128;

// Writes the highest byte first whatever the machine's own order, so the image is the same
// everywhere. 1.0 has the bits 3FF0 followed by zeros, so at[0] becomes 3F and at[1] F0.
void PutDouble(unsigned char* at, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 7; i >= 0; --i, bits >>= 8)
        at[i] = static_cast<unsigned char>(bits & 0xFF);
}

// The reverse of PutDouble: each step moves the bits read so far up by one byte and puts the next
// byte below them.
double GetDouble(const unsigned char* at) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | at[i];
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A point takes 24 bytes, which is why the layouts step from 148 to 172 to 196.
void PutPoint(unsigned char* at, Pt3D const& p) {
    PutDouble(at, p.x);
    PutDouble(at + 8, p.y);
    PutDouble(at + 16, p.z);
}

Pt3D GetPoint(const unsigned char* at) {
    return Pt3D(GetDouble(at), GetDouble(at + 8), GetDouble(at + 16));
}

// The id a new link of parent gets when it asks for one: one more than the largest id of its
// records while that stays at most 65001, else the smallest id none of them uses; -1 when every
// id is taken.
long NextFreeId(const EntData* parent) {
    if (const LinkIndex* x = IndexOf(parent)) {
        // An index can outlive its last record, so the table may be empty; the first id is then 0,
        // as in the walk below.
        if (x->ids.empty()) return 0;
        const unsigned largest = x->ids.rbegin()->first;
        // With 65000 in use the answer is 65001. Once 65001 itself is in use, the search for a gap
        // begins.
        if (largest <= 65000) return long(largest) + 1;
        long id = 0;
        // The ids come in rising order, so the first one that differs from the counter shows a
        // gap. With 0, 1, 3 and 65001 in use, 0 and 1 pass, then 3 meets the counter at 2 and 2 is
        // returned.
        for (auto const& [used, count] : x->ids) {
            if (used != id) return id;
            ++id;
        }
        // Without a gap the counter equals the number of ids in use; at 65536 the 16-bit range is
        // full.
        return id < 65536 ? id : -1;
    }
    bool any = false;
    unsigned largest = 0;
    for (const SmartStruct* r = parent->m_links; r; r = r->next) {
        any = true;
        if (r->linkId > largest) largest = r->linkId;
    }
    if (!any) return 0;
    if (largest <= 65000) return long(largest) + 1;
    // One flag for each value a 16-bit id can have, so duplicates and list order do not matter.
    std::vector<bool> used(65536, false);
    for (const SmartStruct* r = parent->m_links; r; r = r->next)
        used[r->linkId] = true;
    for (long id = 0; id < 65536; ++id)
        if (!used[static_cast<size_t>(id)]) return id;
    return -1;
}

// Tells whether a solid or surface has its modeler body. The caller uses it to find parents that
// must be regenerated although they are not marked due.
bool HoldsBody(const EntData* e) {
    if (auto* s = dynamic_cast<const SolidClass*>(e)) return s->data.Body != nullptr;
    if (auto* a = ASURF_Cast(e)) return a->m_body != nullptr;
    return true; // entities without modeler data always have their geometry
}

// Records with a null target exist, since LINK_AddOneLink accepts one, so the direction alone does
// not prove a child.
bool HasTargetedChild(const EntData* e) {
    for (const SmartStruct* r = e->m_links; r; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->target) return true;
    return false;
}

void SaveLinksForUndo(EntData* e) {
    if (undo) undo->SaveLinks(e);
}

// A history step or construction surface that loses its parent becomes a plain one.
void MakePlain(EntData* e) {
    if (e->m_flags.type == ENT_SOLID) {
        if (auto* s = dynamic_cast<SolidClass*>(e); s && !s->data.Body)
            FEATU_PrepareForRemoveLinks(s);
        e->m_flags.subtype = kSolidPlain;
    } else if (e->m_flags.type == ENT_ASURF) {
        e->m_flags.subtype = kASurfNurbs;
    }
}

void ShowBadDirection() {
    PROMPT_Message(1, 0, ENTU_StringText(kBadDirectionText).c_str());
}

// Empties e's list. A class 1 or 4 child empties its list in turn, which takes its records
// pointing at e along; every other partner loses its records pointing at e, so no record is
// left pointing at an entity whose list was emptied. visited stops the walk around a cycle.
void RemoveAllLinks(EntData* e, short saveUndo, short makePlain, Visited& visited) {
    // visited is filled before any record goes, so a cycle that leads back here finds e already
    // taken and returns.
    if (!e->m_links || !visited.insert(e).second) return;
    // Saved before the first record is removed, while the list is still whole.
    if (saveUndo) SaveLinksForUndo(e);
    bool beeped = false;
    // Takes the head afresh each time instead of stepping along, because the calls below can
    // remove further records from this same list.
    while (SmartStruct* r = e->m_links) {
        Unlink(e, r);
        // What is needed later is copied out first, as the record is freed before its partner is
        // dealt with.
        EntData* target = r->target;
        const unsigned char direction = r->direction;
        const bool cascades = IsCascading(r);
        LINK_FreeRecord(r);
        if (!target) continue;
        // A link to itself has no partner to clean up. The beep sounds once for a list, however
        // many such records it holds.
        if (target == e) {
            if (!beeped) SYS_Beep(7);
            beeped = true;
            continue;
        }
        // A child already in visited is not entered again; it falls through to the code below,
        // which drops its records pointing at e.
        if (direction == LINK_DIR_CHILD && cascades && !visited.count(target)) {
            RemoveAllLinks(target, saveUndo, makePlain, visited);
            continue;
        }
        if (direction == LINK_DIR_PARENT) {
            // makePlain has an effect only when the links are not saved for undo.
            if (saveUndo)
                SaveLinksForUndo(target);
            else if (makePlain)
                MakePlain(e);
        } else {
            if (direction != LINK_DIR_CHILD) ShowBadDirection();
            if (saveUndo) SaveLinksForUndo(target);
        }
        // Drops all of the partner's records to e at once. If e holds several links to that
        // partner, the later turns find nothing left to drop, which is harmless.
        DropRecordsTo(target, e);
    }
}

void MarkPending(EntData* e, short withUndo) {
    if (withUndo)
        e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    else
        e->m_flags.deleted = 2;
}

void SetChildDeletePending(const EntData* e, short withUndo, short featureParents,
                           Visited& visited) {
    for (const SmartStruct* r = e->m_links; r; r = r->next) {
        EntData* target = r->target;
        if (!target) continue;
        if (r->direction == LINK_DIR_CHILD && IsCascading(r)) {
            // An entity reached by two paths is marked and redrawn once, and a cycle ends here.
            if (!visited.insert(target).second) continue;
            // The redraw is asked for before the mark, so CheckFlags still sees the flags as they
            // were.
            if (target->CheckFlags()) target->DrawAllWindows(kDrawInvalidate);
            MarkPending(target, withUndo);
            SetChildDeletePending(target, withUndo, featureParents, visited);
        } else if (r->direction == LINK_DIR_PARENT && r->linkClass == LINK_CLASS_FEATURE &&
                   featureParents) {
            // Feature parents are redrawn but not walked further, and only solids with a nonzero
            // membership are marked. As featureParents is handed down, the same holds for the
            // feature parents of each child reached.
            if (target->CheckFlags()) target->DrawAllWindows(kDrawInvalidate);
            if (target->m_flags.type == ENT_SOLID && target->m_flags.membership != 0)
                MarkPending(target, withUndo);
        }
    }
}

void SetSelectFlag(EntData* e, Visited& visited) {
    // Selection spreads upward through parent records; visited keeps a cycle from recursing
    // without end.
    if (!visited.insert(e).second) return;
    e->m_flags.selected = 1;
    for (const SmartStruct* r = e->m_links; r; r = r->next) {
        if (r->direction != LINK_DIR_PARENT) continue;
        if (!r->target) return;
        SetSelectFlag(r->target, visited);
    }
}

// Whether a parent that is not due must still be regenerated because it lacks its geometry.
bool LacksGeometry(EntData* p, const EntData* e) {
    const unsigned char sub = p->m_flags.subtype;
    switch (p->m_flags.type) {
    case ENT_ASURF:
        // Surfaces of subtypes 50 to 54 are never reported as lacking geometry, whatever their
        // body.
        return (sub < 50 || sub > 54) && !HoldsBody(p);
    case ENT_ACURVE: {
        EntData* body = nullptr;
        // A curve of subtype 1 is judged by the first parent it has through LINK_EDGE_SURF: it
        // lacks geometry when that is a solid or surface without a body.
        if (sub != 1 || !LINK_GetPLink(p->m_links, LINK_EDGE_SURF, 1, &body) || !body) return false;
        const int32_t t = body->m_flags.type;
        return (t == ENT_SOLID || t == ENT_ASURF) && !HoldsBody(body);
    }
    case ENT_SOLID:
        // A split solid is not judged by its own body. What counts is whether e, the piece asking
        // for the update, has one.
        if (sub != kSolidSplit) return !HoldsBody(p);
        return e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidSplitPiece &&
               !HoldsBody(e);
    default:
        return false;
    }
}

bool SkippedWhenMarking(const EntData* t) {
    const int32_t type = t->m_flags.type;
    if (type == ENT_RENDERPROPS || type == ENT_MODELRENDERPROPS) return true;
    // A render record kept as it was read (its reader declined it) cannot regenerate, and is
    // written back byte for byte, its regeneration flag too.
    if (const auto* kept = type == ENT_GENERIC ? dynamic_cast<const GenericClass*>(t) : nullptr) {
        const unsigned char source = kept->m_sourceType;
        return source == ENT_RENDERPROPS || source == ENT_MODELRENDERPROPS || source == ENT_DECAL;
    }
    if (type != ENT_SOLID) return false;
    // A history solid without any child that has a target is passed over, and so is what hangs
    // below it, since the marking walk does not enter a skipped entity.
    if (t->m_flags.subtype == kSolidHistory && !HasTargetedChild(t)) return true;
    return t->m_flags.subtype == kSolidSketch && DCMUIO_IsSketchActive();
}

} // namespace

// Returns a zeroed record that belongs to no list, or null. It comes from SafeMalloc, so it has to
// go back through LINK_FreeRecord and not through delete.
SmartStruct* LINK_NewRecord() {
    auto* r = reinterpret_cast<SmartStruct*>(SafeMalloc(sizeof(SmartStruct), SAFE_TAG_BLOCK));
    if (!r) return nullptr;
    std::memset(r, 0, sizeof *r);
    r->linkClass = LINK_CLASS_NORMAL;
    // Stands for "no target", the same value LINK_AddOneLink writes for a null target.
    r->targetId = -1;
    return r;
}

// Frees the record with its data but does not unlink it, so it must be out of its list and index
// first. The matrix was made with new and the other two blocks with SafeMalloc, so each goes back
// its own way.
void LINK_FreeRecord(SmartStruct* record) {
    if (!record) return;
    delete record->matrix;
    SafeFree(reinterpret_cast<long*>(record->data));
    SafeFree(reinterpret_cast<long*>(record));
}

// ---- transform data ----

bool LINK_IsMatrixLength(long length) {
    return length == LINK_COPY_DATA_LENGTH || length == LINK_COPY_DATA_LENGTH_ALIGNED;
}

// A typed matrix comes before a byte image. An image is decoded anew on each call and the record
// stays as it is; one of neither known length gives 0.
short LINK_GetMatrix(const SmartStruct* record, Matrix4* out) {
    if (!record || !out) return 0;
    if (record->matrix) {
        *out = *record->matrix;
        return 1;
    }
    if (!record->data) return 0;
    return LINK_DecodeMatrixImage(record->data, record->dataLength, out);
}

short LINK_SetMatrix(SmartStruct* record, Matrix4 const& m, short length) {
    if (!record) return 0;
    // The copy is made before the old matrix is freed, so a failure leaves the record unchanged,
    // and m may even be the record's own matrix.
    auto* typed = new (std::nothrow) Matrix4(m);
    if (!typed) return 0;
    delete record->matrix;
    SafeFree(reinterpret_cast<long*>(record->data));
    record->data = nullptr;
    record->matrix = typed;
    // Any length other than the aligned one becomes the plain one, so a record with a matrix
    // always has a length that LayoutOf knows.
    record->dataLength = length == LINK_COPY_DATA_LENGTH_ALIGNED ? LINK_COPY_DATA_LENGTH_ALIGNED
                                                                 : LINK_COPY_DATA_LENGTH;
    return 1;
}

short LINK_EncodeMatrixImage(Matrix4 const& m, unsigned char* image, long length) {
    ImageLayout at{};
    if (!image || !LayoutOf(length, at)) return 0;
    // Clears the bytes between the parts too, which nothing below writes.
    std::memset(image, 0, static_cast<size_t>(length));
    // Row by row, 8 bytes a value: row 2, column 1 lands at 8 * (4 * 2 + 1) = 72.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            PutDouble(image + 8 * (4 * r + c), m(r, c));
    const auto type = static_cast<uint16_t>(m.Type());
    image[kImageType] = static_cast<unsigned char>(type >> 8);
    image[kImageType + 1] = static_cast<unsigned char>(type & 0xFF);
    PutDouble(image + at.scale, m.Scale());
    PutDouble(image + at.angle, m.Angle());
    PutPoint(image + at.xAxis, m.XAxis());
    PutPoint(image + at.yAxis, m.YAxis());
    PutPoint(image + at.origin, m.Origin());
    return 1;
}

short LINK_DecodeMatrixImage(const unsigned char* image, long length, Matrix4* out) {
    ImageLayout at{};
    if (!image || !out || !LayoutOf(length, at)) return 0;
    Matrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = GetDouble(image + 8 * (4 * r + c));
    // The cast to short brings back a negative type: the bytes FF FF give -1.
    m.Type(static_cast<short>(image[kImageType] << 8 | image[kImageType + 1]));
    // Scale, angle, axes and origin are taken as stored and not worked out from the 16 values.
    m.Scale(GetDouble(image + at.scale));
    m.Angle(GetDouble(image + at.angle));
    m.XAxis(GetPoint(image + at.xAxis));
    m.YAxis(GetPoint(image + at.yAxis));
    m.Origin(GetPoint(image + at.origin));
    *out = m;
    return 1;
}

// ---- creating links ----

short LINK_AddPCLink(EntData* parent, EntData* child, short kind, short linkId,
                     unsigned char linkClass) {
    if (!parent || !child || parent == child) return 0;
    // Going through uint16_t keeps a linkId above 32767, negative as a short, from looking like
    // the -1 that means no id is free.
    long id = static_cast<uint16_t>(linkId);
    // Zero asks for a free id, chosen from the parent's list alone. An id given by the caller is
    // used without a look for duplicates.
    if (linkId == 0) id = NextFreeId(parent);
    if (id < 0) return 0;
    SmartStruct* down = LINK_NewRecord();
    SmartStruct* up = LINK_NewRecord();
    // Both records exist before either list is touched, so running out of memory leaves no
    // half-made link. LINK_FreeRecord accepts the null one.
    if (!down || !up) {
        LINK_FreeRecord(down);
        LINK_FreeRecord(up);
        return 0;
    }
    for (SmartStruct* r : {down, up}) {
        r->kind = static_cast<unsigned char>(kind);
        r->linkClass = linkClass;
        r->linkId = static_cast<uint16_t>(id);
    }
    down->direction = LINK_DIR_CHILD;
    down->target = child;
    down->targetId = child->m_flags.entityId;
    up->direction = LINK_DIR_PARENT;
    up->target = parent;
    up->targetId = parent->m_flags.entityId;
    // Appending comes last because the index files a record under the target, kind and id it has
    // at this moment.
    Append(parent, down);
    Append(child, up);
    return 1;
}

// Adds a record to owner only; the target gets none pointing back. Unlike LINK_AddPCLink, a linkId
// of 0 is stored as 0, and a null target is allowed.
short LINK_AddOneLink(EntData* owner, EntData* target, short linkId, short kind) {
    if (!owner || owner == target) return 0;
    SmartStruct* r = LINK_NewRecord();
    if (!r) return 0;
    r->kind = static_cast<unsigned char>(kind);
    r->direction = LINK_DIR_CHILD;
    r->linkId = static_cast<uint16_t>(linkId);
    r->target = target;
    r->targetId = target ? target->m_flags.entityId : -1;
    Append(owner, r);
    return 1;
}

// Makes a one-sided record after a model, with the model's direction, class and a copy of its
// data. An id of 0 in the model asks for a free one in owner.
short LINK_AddOneLink(EntData* owner, EntData* target, SmartStruct const& model) {
    if (!owner || owner == target) return 0;
    long id = model.linkId;
    if (model.linkId == 0) id = NextFreeId(owner);
    if (id < 0) return 0;
    SmartStruct* r = LINK_NewRecord();
    if (!r) return 0;
    if (!CopyData(r, model)) {
        LINK_FreeRecord(r);
        return 0;
    }
    r->kind = model.kind;
    r->direction = model.direction;
    r->linkClass = model.linkClass;
    r->linkId = static_cast<uint16_t>(id);
    r->target = target;
    r->targetId = target ? target->m_flags.entityId : -1;
    Append(owner, r);
    return 1;
}

// ---- queries ----

short LINK_GetCLink(const SmartStruct* list, short kindFilter, long n, EntData** out) {
    // n counts from 1; records without a target are not counted, but deleted targets are. Below 1
    // the loop does not run and the answer is 0.
    if (out) *out = nullptr;
    long k = 0;
    for (const SmartStruct* r = list; r && n >= 1; r = r->next) {
        if (r->direction != LINK_DIR_CHILD || !r->target || !PassesKind(r, kindFilter)) continue;
        if (++k == n) {
            if (out) *out = r->target;
            return 1;
        }
    }
    return 0;
}

short LINK_GetPLink(const SmartStruct* list, short kindFilter, long n, EntData** out) {
    if (out) *out = nullptr;
    long k = 0;
    for (const SmartStruct* r = list; r && n >= 1; r = r->next) {
        if (r->direction != LINK_DIR_PARENT || !PassesKind(r, kindFilter)) continue;
        if (++k < n) continue;
        // Unlike in LINK_GetCLink, a parent record without a target takes up a place in the count,
        // and asking for that place gives 0.
        if (!r->target) return 0;
        if (out) *out = r->target;
        return 1;
    }
    return 0;
}

// The common test of the filtered queries: the target must exist and not be deleted, so a record
// can stop matching without any change to its list.
short LINK_Match(const SmartStruct* record, short direction, short kindFilter) {
    if (!record || !Live(record->target) || record->direction != direction) return 0;
    switch (kindFilter) {
    case LINK_ALL:
        return 1;
    case LINK_ALL_BUT_FEATURES:
        return record->linkClass != LINK_CLASS_FEATURE;
    case LINK_FEATURES_ONLY:
        return record->linkClass == LINK_CLASS_FEATURE;
    default:
        return record->kind == kindFilter;
    }
}

// Counts every record, also those with a null or deleted target, which the filtered version leaves
// out.
long LINK_CountLinks(const EntData* e) {
    if (const LinkIndex* x = IndexOf(e)) return long(x->nodes.size());
    long n = 0;
    for (const SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        ++n;
    return n;
}

long LINK_CountLinks(const EntData* e, short direction, short kindFilter) {
    // Only a filter for a single kind can be answered from one bucket; the others span several
    // buckets and need the walk to keep list order.
    if (const LinkIndex* x = OneKind(kindFilter) ? IndexOf(e) : nullptr) {
        long n = 0;
        // The bucket already fits direction and kind, but LINK_Match is still needed because the
        // index does not know which targets are deleted.
        if (auto const* bucket = Bucket(*x, direction, kindFilter))
            for (auto const& [seq, r] : *bucket)
                n += LINK_Match(r, direction, kindFilter);
        return n;
    }
    long n = 0;
    for (const SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        n += LINK_Match(r, direction, kindFilter);
    return n;
}

long LINK_GetLinks(kvoList& out, EntData* e, short direction, short kindFilter) {
    out.Reset();
    if (const LinkIndex* x = OneKind(kindFilter) ? IndexOf(e) : nullptr) {
        if (auto const* bucket = Bucket(*x, direction, kindFilter))
            for (auto const& [seq, r] : *bucket)
                if (LINK_Match(r, direction, kindFilter)) out.Add(r->target);
        return out.Qty();
    }
    for (const SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (LINK_Match(r, direction, kindFilter)) out.Add(r->target);
    return out.Qty();
}

SmartStruct* LINK_GetNextLink(EntData* e, SmartStruct* previous, short direction, short kindFilter,
                              EntData** out) {
    if (out) *out = nullptr;
    if (!e) return nullptr;
    if (const LinkIndex* x = OneKind(kindFilter) ? IndexOf(e) : nullptr) {
        // previous only gives the place to go on from and need not match the filter itself.
        auto node = previous ? x->nodes.find(previous) : x->nodes.end();
        auto const* bucket = Bucket(*x, direction, kindFilter);
        if (bucket && (!previous || node != x->nodes.end())) {
            // The first record of the bucket behind previous: with seqs 2, 5 and 9 in the bucket
            // and previous at 5, this gives 9; with previous at 6 it gives 9 as well.
            auto it = previous ? bucket->upper_bound(node->second.seq) : bucket->begin();
            for (; it != bucket->end(); ++it)
                if (LINK_Match(it->second, direction, kindFilter)) {
                    if (out) *out = it->second->target;
                    return it->second;
                }
            return nullptr;
        }
        if (!bucket) return nullptr;
    }
    // Also reached when previous is not in the index. A record taken out by Unlink has a null
    // next, so the walk ends at once; ask for the next link before removing the present one.
    for (SmartStruct* r = previous ? previous->next : e->m_links; r; r = r->next) {
        if (!LINK_Match(r, direction, kindFilter)) continue;
        if (out) *out = r->target;
        return r;
    }
    return nullptr;
}

// Searches e's own list for the first record of that kind pointing at parent. The record's
// direction is not tested.
SmartStruct* LINK_GetLinkFromParent(const EntData* parent, const EntData* e, short kind) {
    if (const LinkIndex* x = IndexOf(e)) {
        auto it = x->byTarget.find(parent);
        if (it != x->byTarget.end())
            for (SmartStruct* r : it->second)
                if (r->kind == kind) return r;
        return nullptr;
    }
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (r->kind == kind && r->target == parent) return r;
    return nullptr;
}

SmartStruct* LINK_GetLinkFromObjects(EntData* e, EntData* target) {
    if (const LinkIndex* x = IndexOf(e)) {
        auto it = x->byTarget.find(target);
        return it == x->byTarget.end() ? nullptr : it->second.front();
    }
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (r->target == target) return r;
    return nullptr;
}

// Calls fn for the targets of child records and stops as soon as fn returns 0.
void LINK_ForEachParent(SmartStruct* list, short kind, LINK_ForEachFn fn, void* data) {
    for (SmartStruct* r = list; r && fn;) {
        // fn may remove the record it was called for, but not the one after it, which is already
        // held here.
        SmartStruct* next = r->next; // fn may change the list
        if (r->direction == LINK_DIR_CHILD && r->target && (kind == LINK_ALL || r->kind == kind))
            if (!fn(r->target, data)) return;
        r = next;
    }
}

// Calls fn for the targets of parent records, leaving out links of e to itself, and stops when fn
// returns 0.
void LINK_ForEachChild(const EntData* e, short kind, LINK_ForEachFn fn, void* data) {
    for (SmartStruct* r = e ? e->m_links : nullptr; r && fn;) {
        SmartStruct* next = r->next;
        if (r->direction == LINK_DIR_PARENT && r->target && r->target != e &&
            (kind == LINK_ALL || r->kind == kind))
            if (!fn(r->target, data)) return;
        r = next;
    }
}

short LINK_GetFeatureParent(const EntData* e, long n, EntData** out) {
    if (!out) return 0;
    *out = nullptr;
    long k = 0;
    for (const SmartStruct* r = e ? e->m_links : nullptr; r && n >= 1; r = r->next) {
        if (r->direction != LINK_DIR_PARENT || r->linkClass != LINK_CLASS_FEATURE) continue;
        // A deleted parent does not use up a number: with one deleted and two live parents in that
        // order, n = 2 gives the last.
        if (!Live(r->target) || ++k < n) continue;
        *out = r->target;
        return 1;
    }
    return 0;
}

short LINK_GetFeatureChild(const EntData* e, long n, EntData** out, short throughSplit) {
    if (out) *out = nullptr;
    if (!e || !out) return 0;
    if (throughSplit) {
        EntData* node = nullptr;
        // When the first split link leads to a live split solid, the pieces below that solid are
        // counted in place of e's own feature children.
        LINK_GetCLink(e->m_links, LINK_SOLID_SPLIT, 1, &node);
        if (node && node->m_flags.type == ENT_SOLID && node->m_flags.subtype == kSolidSplit &&
            Live(node)) {
            EntData* piece = nullptr;
            // Deleted pieces keep their number here. A return of 1 with a null out means that the
            // nth piece exists but is not live, so a caller counting up should not stop there.
            if (!LINK_GetCLink(node->m_links, LINK_SOLID_SPLIT, n, &piece)) return 0;
            *out = Live(piece) ? piece : nullptr;
            return 1;
        }
    }
    long k = 0;
    for (const SmartStruct* r = e->m_links; r && n >= 1; r = r->next) {
        if (r->direction != LINK_DIR_CHILD || r->linkClass != LINK_CLASS_FEATURE) continue;
        if (!Live(r->target) || ++k < n) continue;
        *out = r->target;
        return 1;
    }
    return 0;
}

// ---- changing links ----

void LINK_CopyOneLink(const SmartStruct* from, SmartStruct* to) {
    if (!from || !to || from == to) return;
    // A record rewritten in place gives up the data it had.
    delete to->matrix;
    to->matrix = nullptr;
    SafeFree(reinterpret_cast<long*>(to->data));
    to->data = nullptr;
    to->kind = from->kind;
    to->direction = from->direction;
    to->linkClass = from->linkClass;
    to->linkId = from->linkId;
    to->target = from->target;
    to->targetId = from->targetId;
    // The copy stands alone. If to were still in a list, this would cut off the records behind it,
    // and an index would keep it under its old keys.
    to->next = nullptr;
    CopyData(to, *from);
}

// Only unlinks; the record is not freed and is the caller's from here on.
void LINK_RemoveLink(EntData* e, const SmartStruct* record) {
    if (e && record) Unlink(e, record);
}

// Frees the record only if it really was in e's list, so a record of another entity stays intact.
short RemoveLinkFromObj(EntData* e, SmartStruct* record) {
    if (!e || !record || !Unlink(e, record)) return 0;
    LINK_FreeRecord(record);
    return 1;
}

short LINK_RemoveOneWayLink(EntData* target, EntData* owner) {
    if (!target || !owner) return 0;
    // Removes just the first record of owner that points at target; the target's own list is not
    // touched.
    SmartStruct* r = LINK_GetLinkFromObjects(owner, target);
    return r ? RemoveLinkFromObj(owner, r) : 0;
}

void LINK_RemovePCLink(EntData* a, EntData* b) {
    if (!a || !b) return;
    // Drops all records between the two in both directions, whatever their kind, class or id.
    DropRecordsTo(a, b);
    DropRecordsTo(b, a);
}

long LINK_DropRecordsToAny(EntData* owner, std::unordered_set<const EntData*> const& gone) {
    long dropped = 0;
    if (!owner) return 0;
    // One pass over the list for all entities in gone, with an index kept in step by Unlink. The
    // targets are only compared by address and not read.
    if (IndexOf(owner)) {
        for (SmartStruct* r = owner->m_links; r;) {
            SmartStruct* next = r->next;
            if (r->target && gone.count(r->target)) {
                Unlink(owner, r);
                LINK_FreeRecord(r);
                ++dropped;
            }
            r = next;
        }
        return dropped;
    }
    SmartStruct** at = &owner->m_links;
    while (*at) {
        SmartStruct* r = *at;
        if (!r->target || !gone.count(r->target)) {
            at = &r->next;
            continue;
        }
        *at = r->next;
        LINK_FreeRecord(r);
        ++dropped;
    }
    return dropped;
}

short LINK_RemoveLinks(EntData* e, short saveUndo, short makePlain) {
    if (!e || !e->m_links) return 1;
    Visited visited;
    RemoveAllLinks(e, saveUndo, makePlain, visited);
    return 1;
}

void LINK_SetChildDeletePending(const EntData* e, short withUndo, short featureParents) {
    // Without links there is nothing to mark, and a delete of many plain entities asks for each.
    if (!e || !e->m_links) return;
    // e is entered at the start, so a cycle leading back to it does not mark e itself.
    Visited visited{e};
    SetChildDeletePending(e, withUndo, featureParents, visited);
}

void LINK_SetSelectFlag(EntData* e) {
    if (!e) return;
    Visited visited;
    SetSelectFlag(e, visited);
}

short LINK_Activate(EntData* e) {
    // Sounds play nothing in this system; the double click is still taken.
    return e && e->m_flags.type == ENT_SOUND ? 1 : 0;
}

// ---- the index of long lists ----

void LINK_FreeIndex(LinkIndex* index) {
    delete index;
}

// For code that has changed a list by hand where IndexOf cannot see it. The next IndexOf builds a
// new index if the list is still long.
void LINK_ListChanged(EntData* e) {
    if (e) e->LinkIdx(nullptr);
}

// Walks the whole list and compares every table with it. It checks without repairing, and an
// entity without an index counts as in step.
bool LINK_IndexInStep(const EntData* e) {
    const LinkIndex* x = e ? e->LinkIdx() : nullptr;
    if (!x) return true;
    if (x->head != e->m_links) return false;
    long n = 0;
    uint64_t last = 0;
    const SmartStruct* prev = nullptr;
    std::unordered_map<const EntData*, long> targets;
    std::map<uint16_t, uint32_t> ids;
    for (const SmartStruct* r = e->m_links; r; prev = r, r = r->next, ++n) {
        auto node = x->nodes.find(r);
        if (node == x->nodes.end() || node->second.prev != prev) return false;
        if (n > 0 && node->second.seq <= last) return false;
        last = node->second.seq;
        auto const* bucket = Bucket(*x, r->direction, r->kind);
        if (!bucket || !bucket->count(last) || bucket->at(last) != r) return false;
        auto t = x->byTarget.find(r->target);
        // The kth record met for a target must be the kth in its vector, which proves the order as
        // well as the content.
        const long k = targets[r->target]++;
        if (t == x->byTarget.end() || long(t->second.size()) <= k || t->second[size_t(k)] != r)
            return false;
        ++ids[r->linkId];
    }
    if (x->tail != prev || long(x->nodes.size()) != n || ids != x->ids) return false;
    // The walk showed that each list record is in the tables; the sizes show that the tables hold
    // nothing more.
    for (auto const& [target, records] : x->byTarget)
        if (long(records.size()) != targets[target]) return false;
    long bucketed = 0;
    for (auto const& [key, bucket] : x->byKind)
        bucketed += long(bucket.size());
    return bucketed == n;
}

// ---- the link engine ----

void LINK_InitLinkEngine() {}

namespace {
// True while a LINK_NoneDueScope is open and nothing has been marked since; setting a mark ends
// it.
bool gNoneDueKnown = false;
// Every mark set through LINK_SetDueMark, and the list last walked with none marked, with the
// marks and list changes then: while both stand, no entity of that list is marked.
unsigned long gMarksSet = 0;
struct NoneMarked {
    EntListClass const* list = nullptr;
    unsigned long marks = 0;
    unsigned long changes = 0;
};
NoneMarked gNoneMarked;
long gDueWalks = 0;

// The list's change count is compared as well as the marks, because an entity that joins the list
// may bring a mark set elsewhere.
bool NoneMarkedKnown() {
    return thelist && gNoneMarked.list == thelist && gNoneMarked.marks == gMarksSet &&
           gNoneMarked.changes == ENTLIST_changeCount;
}
} // namespace

void LINK_SetDueMark(EntData* e, unsigned char due) {
    if (!e) return;
    // Only setting a mark ends the known answers. Clearing one cannot make a list with none marked
    // wrong.
    if (due) {
        ++gMarksSet;
        gNoneDueKnown = false;
    }
    e->m_flags.regenDue = due;
}

long LINK_DueWalks() {
    return gDueWalks;
}

// The caller vouches that nothing is due; it is not checked here. The earlier value is kept so
// that scopes can be nested.
LINK_NoneDueScope::LINK_NoneDueScope() : m_outer(gNoneDueKnown) {
    gNoneDueKnown = true;
}

LINK_NoneDueScope::~LINK_NoneDueScope() {
    // An entity marked meanwhile ends the outer scope's answer too.
    gNoneDueKnown = m_outer && gNoneDueKnown;
}

short LINK_SetRegenDue(short opt, EntData* e) {
    QM_ASSERT(opt == 0 || opt == 1);
    if (globals && !globals->m_linkRegen) return 0;
    if (!Live(e)) return 0;
    // An entity reached a second time, by two paths or around a cycle, ends the walk here.
    if (e->m_flags.regenDue) return 1;
    bool marked = false;
    // The answer a caller knew holds no more.
    gNoneDueKnown = false;
    // With 0 only the children are marked. If a cycle leads back to e, it is then marked as well,
    // because the inner calls pass 1.
    if (opt == 1) {
        // The mark must be set before the children are walked, since it is what stops the walk
        // when a cycle returns to e.
        LINK_SetDueMark(e, 1);
        marked = true;
    }
    for (const SmartStruct* r = e->m_links; r; r = r->next) {
        if (r->direction != LINK_DIR_CHILD || !r->target || SkippedWhenMarking(r->target)) continue;
        LINK_SetRegenDue(1, r->target);
        marked = true;
    }
    if (!marked) return 1;
    const unsigned char state = globals ? globals->m_regenState : 0;
    if (state != 2) {
        if (!DCMUIO_IsSketchActive()) {
            if (menuBar) menuBar->EnableItem(kEditMenu, kRegenItem, 1);
            SYS_MenuBarColor(kEditMenu, 2);
            QBAR_Draw(0);
        }
        // A state of 1 implies that globals exists, as a null gives 0 above. Moving on to 2 spares
        // the later calls of the same walk the menu work.
        if (state == 1) globals->m_regenState = 2;
    }
    return 1;
}

short LINK_UpdateNeeded(long* count, bool* marked) {
    if (marked) *marked = false;
    if (count) *count = 0;
    // The scope's answer serves only the plain yes-or-no call; a caller that wants count or marked
    // needs the knowledge about the list itself.
    if (!count && !marked && gNoneDueKnown) return 0;
    if (NoneMarkedKnown()) return 0;
    long n = 0;
    bool any = false;
    EntListElement* first = thelist ? thelist->GetFirst() : nullptr;
    EntPrefetcher ahead(first);
    ++gDueWalks;
    for (EntListElement* el = first; el; el = el->Next()) {
        ahead.Step();
        const EntData* e = el->Data();
        if (!e || !e->m_flags.regenDue) continue;
        // Deleted entities count for marked but not for count or the result. One marked deleted
        // entity alone gives marked true, count 0 and a return of 0, and keeps the list from being
        // noted as having none marked.
        any = true;
        if (marked) *marked = true;
        if (!Live(e)) continue;
        // A caller without outputs needs only the first live one, so the walk can end here.
        if (!count && !marked) return 1;
        ++n;
    }
    if (!any && thelist) gNoneMarked = NoneMarked{thelist, gMarksSet, ENTLIST_changeCount};
    if (count) *count = n;
    return n > 0;
}

short LINK_RegenUpdateParents(EntData* e) {
    if (!e || !Live(e)) return 1;
    // Marks e as being updated, so that an update reaching it again through a cycle of links
    // passes over it. Both ways out below must clear the bit, or later updates would skip e.
    e->m_flags.SetBitFlag(ENT_BIT_IN_UPDATE);
    EntData* parent = nullptr;
    for (long n = 1; LINK_GetPLink(e->m_links, LINK_ALL, n, &parent); ++n) {
        if (!Live(parent) || parent->m_flags.ChkBitFlag(ENT_BIT_IN_UPDATE, 0)) continue;
        if (parent->m_flags.type == ENT_ASURF && parent->m_flags.subtype == kASurfProfile) {
            // The sketches that the profile's parents carry come first.
            EntData* q = nullptr;
            // A sketch that fails to regenerate ends only this search; the profile itself is still
            // tried below, and its result decides.
            for (long m = 1; LINK_GetPLink(parent->m_links, LINK_ALL, m, &q); ++m) {
                EntData* sketch = nullptr;
                if (LINK_GetCLink(q->m_links, LINK_SKETCH, 1, &sketch) &&
                    sketch->m_flags.regenDue && !sketch->Regen())
                    break;
            }
        }
        short ok = 1;
        // A parent neither due nor lacking geometry is left alone and counts as a success. The
        // first one that fails ends the update with 0.
        if (parent->m_flags.regenDue || LacksGeometry(parent, e)) ok = parent->Regen();
        if (!ok) {
            e->m_flags.ClrBitFlag(ENT_BIT_IN_UPDATE);
            return 0;
        }
    }
    e->m_flags.ClrBitFlag(ENT_BIT_IN_UPDATE);
    return 1;
}

void MoveRenderLinks(EntData* from, EntData* to) {
    if (!from || !to || from == to) return;
    constexpr short kLinkRenderProps = 87, kLinkRenderDecal = 99, kLinkRender3 = 127;
    const short kinds[3] = {kLinkRender3, kLinkRenderDecal, kLinkRenderProps};
    kvoList linked[3];
    long total = 0;
    // All links are collected before any is changed, because the loop below edits the list they
    // are read from.
    for (int k = 0; k < 3; ++k)
        total += LINK_GetLinks(linked[k], from, LINK_DIR_CHILD, kinds[k]);
    if (total == 0) return;
    // The undo calls come before the links change, and are not made at all when there is nothing
    // to move.
    from->Undo(UNDO_LINKS, UNDO_FLG_NONE);
    to->Undo(UNDO_LINKS, UNDO_FLG_NONE);
    for (int k = 0; k < 3; ++k)
        for (long i = 0; i < linked[k].Qty(); ++i) {
            EntData* e = static_cast<EntData*>(linked[k].Data(i));
            e->Undo(UNDO_LINKS, UNDO_FLG_NONE);
            // This drops every link between the two, of any kind. An entity linked by kinds 99 and
            // 87 loses both in the first pass and gets 99 back on to; its entry in the other list
            // then adds 87.
            LINK_RemovePCLink(from, e);
            LINK_AddPCLink(to, e, kinds[k], 0, kinds[k] == kLinkRender3 ? 2 : 3);
        }
}
