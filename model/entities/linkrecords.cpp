#include "model/entities/linkrecords.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entprefetch.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kMissingTargetText = kStr923_SomeLinksPointAt;
constexpr unsigned kReadingText = kStr924_ReadingLinks;
constexpr unsigned kRelinkingText = kStr925_RelinkingObjects;
constexpr unsigned kWritingText = kStr927_WritingLinks;

constexpr unsigned char kSubPlainSolid = 16;
constexpr unsigned char kUnreadable = 3; // the solid state of data that could not be read
constexpr unsigned char kSubHistoryContainer = 53;
constexpr unsigned char kSubHistoryCopy = 220;
constexpr unsigned char kSubSplitNode = 205;
constexpr unsigned char kSubNoConstruction = 248;
constexpr unsigned char kSubPlainSurface = 225;
constexpr unsigned char kSubSurfaceWithoutConstruction = 29;
constexpr unsigned char kSubCopiedSurface = 22;

// The least bytes one record takes in the binary form (fields 1 to 9).
// The status moves every few hundred entities: once per entity costs more than a record.
constexpr long kStatusEvery = 512;
constexpr long kRecordBytes = 3 * 1 + 2 + 4 + 4 + 2 + 4 + 4;
// Version 2.61 and older stored split nodes and history containers without what later versions
// rely on.
constexpr double kLastOldVersion = 2.61;

LINK_WrittenTestFn gWrittenTest = nullptr;

bool ReadFailed() {
    return fileio_ReadFailed();
}

void SetRegenState(unsigned char state) {
    if (globals) globals->m_regenState = state;
}

// The entities after before, in list order. A read's file says about how many there are
// (expected, 0 when not known; only room is taken by it, and a damaged count takes no more than
// a bounded block); otherwise they are counted first: a read's hundred thousand entities then
// take one block, not twenty.
std::vector<EntData*> EntitiesAfter(EntData* before, long expected = 0) {
    std::vector<EntData*> out;
    if (!thelist) return out;
    constexpr long kMostExpected = 1L << 21;
    size_t n = expected > 0 ? size_t(std::min(expected, kMostExpected)) : 0;
    if (n == 0)
        for (EntListElement* el = thelist->SetCurrent(before); el; el = el->Next())
            ++n;
    out.reserve(n);
    for (EntListElement* el = thelist->SetCurrent(before); el; el = el->Next())
        if (el->Data()) out.push_back(el->Data());
    return out;
}

std::vector<EntData*> WholeList() {
    std::vector<EntData*> out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (el->Data()) out.push_back(el->Data());
    return out;
}

// Whether count values of at least minBinaryBytes each can still be in the stream.
bool Fits(long file, char mode, long count, long minBinaryBytes) {
    if (count < 0) return false;
    const long each = ENTU_MinValueBytes(mode, minBinaryBytes);
    return each <= 0 || count <= ENTU_StreamRemaining(file) / each;
}

// ---- writing

// hasNext: whether another record of the entity follows in the file.
void WriteRecord(long file, char mode, short flavour, SmartStruct const& r, bool hasNext) {
    FILEIO_write_char(file, mode, static_cast<char>(r.kind));
    FILEIO_write_char(file, mode, static_cast<char>(r.direction));
    FILEIO_write_char(file, mode, static_cast<char>(r.linkClass));
    FILEIO_write_short(file, mode, static_cast<short>(r.linkId));
    // Addresses mean nothing to a reader: only whether they were set.
    FILEIO_write_pointer(file, mode, r.target ? 1 : 0);
    FILEIO_write_long(file, mode, r.target ? r.target->m_flags.entityId : r.targetId);
    const bool hasData = (r.data || r.matrix) && r.dataLength > 0;
    const short length = hasData ? r.dataLength : 0;
    FILEIO_write_short(file, mode, length);
    FILEIO_write_pointer(file, mode, hasData ? 1 : 0);
    FILEIO_write_pointer(file, mode, hasNext ? 1 : 0);
    if (!hasData) return;
    Matrix4 m;
    const bool isMatrix = LINK_IsMatrixLength(length) && LINK_GetMatrix(&r, &m);
    if (isMatrix && flavour >= 2) {
        m.Write(file, mode);
        return;
    }
    if (isMatrix && !r.data) {
        // The oldest flavours store a transform as its byte image.
        unsigned char image[LINK_COPY_DATA_LENGTH_ALIGNED];
        LINK_EncodeMatrixImage(m, image, length);
        for (short i = 0; i < length; ++i)
            FILEIO_write_char(file, mode, static_cast<char>(image[i]));
        return;
    }
    for (short i = 0; i < length; ++i)
        FILEIO_write_char(file, mode, static_cast<char>(r.data[i]));
}

// ---- reading

uint16_t Swap16(uint16_t v) {
    return static_cast<uint16_t>(v << 8 | v >> 8);
}

double SwapDouble(double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    std::reverse(bytes, bytes + sizeof v);
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// A 220-byte transform of a master-version-0 file, as typed data. Its type shows when it was
// written with the other byte order; then its values are turned around (and, when the byte after
// the type is 0, the block was laid out with the later fields 4 bytes further on).
Matrix4 ConvertOldImage(unsigned char* image, long length) {
    Matrix4 m;
    if (length != LINK_COPY_DATA_LENGTH) {
        LINK_DecodeMatrixImage(image, length, &m);
        return m;
    }
    const auto type = static_cast<uint16_t>(image[128] << 8 | image[129]);
    if (!(type & 0x7F00)) {
        LINK_DecodeMatrixImage(image, length, &m);
        return m;
    }
    if (image[129] == 0) std::memmove(image + 132, image + 136, 80);
    LINK_DecodeMatrixImage(image, length, &m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = SwapDouble(m(r, c));
    m.Type(static_cast<short>(Swap16(static_cast<uint16_t>(m.Type()))));
    m.Scale(SwapDouble(m.Scale()));
    m.Angle(SwapDouble(m.Angle()));
    m.XAxis(byteSwapPt3D(m.XAxis()));
    m.YAxis(byteSwapPt3D(m.YAxis()));
    m.Origin(byteSwapPt3D(m.Origin()));
    return m;
}

// One record; null when it could not be read (the stream ran out, a length the stream cannot
// hold, or memory).
SmartStruct* ReadRecord(long file, char mode, short masterVersion) {
    SmartStruct* r = LINK_NewRecord();
    if (!r) return nullptr;
    r->kind = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    r->direction = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    r->linkClass = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    r->linkId = static_cast<uint16_t>(FILEIO_read_short(file, mode));
    FILEIO_read_pointer(file, mode);
    r->targetId = FILEIO_read_long(file, mode);
    const short length = FILEIO_read_short(file, mode);
    FILEIO_read_pointer(file, mode);
    FILEIO_read_pointer(file, mode);
    r->target = nullptr;
    r->next = nullptr;
    if (ReadFailed()) {
        LINK_FreeRecord(r);
        return nullptr;
    }
    if (length <= 0) return r;
    if (masterVersion != 0 && LINK_IsMatrixLength(length)) {
        Matrix4 m;
        m.Read(file, mode);
        if (ReadFailed() || !LINK_SetMatrix(r, m, length)) {
            LINK_FreeRecord(r);
            return nullptr;
        }
        return r;
    }
    if (!Fits(file, mode, length, 1)) {
        fileio_NoteReadFailure();
        LINK_FreeRecord(r);
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    for (short i = 0; i < length; ++i)
        bytes[size_t(i)] = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    if (ReadFailed()) {
        LINK_FreeRecord(r);
        return nullptr;
    }
    if (LINK_IsMatrixLength(length)) {
        // Master version 0 kept transforms as raw images; they are held typed from here on.
        if (!LINK_SetMatrix(r, ConvertOldImage(bytes.data(), length), length)) {
            LINK_FreeRecord(r);
            return nullptr;
        }
        return r;
    }
    r->data = reinterpret_cast<unsigned char*>(SafeMalloc(long(length) + 1, SAFE_TAG_BLOCK));
    if (!r->data) {
        LINK_FreeRecord(r);
        return nullptr;
    }
    std::memcpy(r->data, bytes.data(), bytes.size());
    r->data[length] = 0;
    r->dataLength = length;
    return r;
}

void FreeChain(SmartStruct* chain) {
    while (chain) {
        SmartStruct* next = chain->next;
        LINK_FreeRecord(chain);
        chain = next;
    }
}

// The id lookup of the relinking pass, with the candidates it remembers: consecutive records
// usually point at the same or at neighbouring entities, and parents usually come before their
// children. A child record looks forward from its owner first, a parent record backward, then
// the whole list from its start; once a few records have needed such a search, the ids are
// sorted once and searched by halves.
class Relinker {
public:
    explicit Relinker(std::vector<EntData*> const& read) : read_(read) {}

    // The target of record r of the entity at index at; null when no read entity has its id.
    EntData* Find(SmartStruct const& r, size_t at) {
        const int32_t id = r.targetId;
        for (EntData* c : {lastParent_, lastChild_, lastView_, AfterLast()})
            if (c && c->m_flags.entityId == id) return c;
        if (id == -1) return nullptr;
        if (++searches_ > kPlainSearches) return Indexed(r, at);
        if (r.direction == LINK_DIR_CHILD) {
            for (size_t k = at; k < read_.size(); ++k)
                if (read_[k]->m_flags.entityId == id) return Remember(r, k);
        } else {
            for (size_t k = at + 1; k-- > 0;)
                if (read_[k]->m_flags.entityId == id) return Remember(r, k);
        }
        for (size_t k = 0; k < read_.size(); ++k)
            if (read_[k]->m_flags.entityId == id) return Remember(r, k);
        return nullptr;
    }

private:
    static constexpr long kPlainSearches = 16;
    using IdAt = std::pair<int32_t, size_t>;

    // The same answer as the searches above, from the sorted ids.
    EntData* Indexed(SmartStruct const& r, size_t at) {
        if (byId_.empty()) {
            byId_.reserve(read_.size());
            for (size_t k = 0; k < read_.size(); ++k)
                byId_.emplace_back(read_[k]->m_flags.entityId, k);
            std::sort(byId_.begin(), byId_.end());
        }
        const int32_t id = r.targetId;
        if (r.direction == LINK_DIR_CHILD) {
            auto it = std::lower_bound(byId_.begin(), byId_.end(), IdAt(id, at));
            if (it != byId_.end() && it->first == id) return Remember(r, it->second);
        } else {
            auto it = std::upper_bound(byId_.begin(), byId_.end(), IdAt(id, at));
            if (it != byId_.begin() && std::prev(it)->first == id)
                return Remember(r, std::prev(it)->second);
        }
        auto it = std::lower_bound(byId_.begin(), byId_.end(), IdAt(id, 0));
        if (it != byId_.end() && it->first == id) return Remember(r, it->second);
        return nullptr;
    }
    EntData* AfterLast() const {
        return havePos_ && lastPos_ + 1 < read_.size() ? read_[lastPos_ + 1] : nullptr;
    }
    EntData* Remember(SmartStruct const& r, size_t k) {
        EntData* e = read_[k];
        if (r.direction == LINK_DIR_CHILD)
            lastChild_ = e;
        else
            lastParent_ = e;
        if (e->m_flags.type == ENT_AUXVIEW) lastView_ = e;
        lastPos_ = k;
        havePos_ = true;
        return e;
    }

    std::vector<EntData*> const& read_;
    std::vector<IdAt> byId_;
    long searches_ = 0;
    EntData* lastParent_ = nullptr;
    EntData* lastChild_ = nullptr;
    EntData* lastView_ = nullptr;
    size_t lastPos_ = 0;
    bool havePos_ = false;
};

// The entities of a scope that the checks after reading can change, each list in scope order: those
// holding records, and those whose kind, membership or drawing view the later checks look at. An
// entity in neither is left as it is by every check, so the checks visit only these.
struct CheckScope {
    std::vector<EntData*> linked;
    std::vector<EntData*> special;

    void Add(EntData* e) {
        if (e->m_links) linked.push_back(e);
        const FlagData& f = e->m_flags;
        if (f.type == ENT_GROUP || f.type == ENT_SOLID || f.type == ENT_ASURF ||
            f.type == ENT_RENDERPROPS || f.membership == 2 || f.ownerViewId != 0)
            special.push_back(e);
    }
};

CheckScope Classify(std::vector<EntData*> const& scope) {
    CheckScope out;
    for (EntData* e : scope)
        out.Add(e);
    return out;
}

// Reads the records of every entity read and binds them to their targets, entity by entity (the
// ids of all the targets are known from the entity section), so that each entity is visited
// once; false when the section was damaged. Entities the read did not reach keep no records.
// highest: the highest id as read (at least 1), which ShiftIds needs when the ids stay as read;
// checks: the entities sorted for the checks after reading.
long g_missingTargets = 0;

bool ReadAndRelink(long file, char mode, short masterVersion, std::vector<EntData*> const& read,
                   long n, int32_t& highest, CheckScope& checks) {
    const std::string reading = ENTU_StringText(kReadingText);
    PROMPT_Message(4, 0, reading.c_str());
    const std::string relinking = ENTU_StringText(kRelinkingText);
    PROMPT_Message(4, 0, relinking.c_str());
    Relinker finder(read);
    bool ok = true;
    bool reported = false;
    highest = 1;
    for (size_t at = 0; at < read.size(); ++at) {
        EntData* e = read[at];
        if (at + EntPrefetcher::kAhead < read.size())
            ENT_Prefetch(read[at + EntPrefetcher::kAhead]);
        // Records and relinking share the pass: one status a step, or the label would be drawn
        // twice and the bar would step back and forth each time.
        if (mode != 4 && at % kStatusEvery == 0)
            PROMPT_ShowStatus(1, relinking.c_str(), 3 * n, 10, 2 * n + long(at));
        // Its records; without a link section the entity keeps what it was given.
        if (mode != 4) {
            long count = ok ? e->m_flags.linkCount : 0;
            if (e->m_links) {
                LINK_ListChanged(e);
                FreeChain(e->m_links);
                e->m_links = nullptr;
            }
            if (count == LINK_COUNT_IN_SECTION) {
                fileio_ClearReadFailure();
                count = FILEIO_read_long(file, mode);
                // Only counts the header cannot hold come this way.
                if (ReadFailed() || count <= INT16_MAX) count = -1;
            }
            if (count < 0 || (count > 0 && !Fits(file, mode, count, kRecordBytes))) {
                ok = false;
            } else {
                SmartStruct** tail = &e->m_links;
                for (long k = 0; k < count; ++k) {
                    SmartStruct* r = ReadRecord(file, mode, masterVersion);
                    if (!r) {
                        ok = false;
                        break;
                    }
                    *tail = r;
                    tail = &r->next;
                }
            }
        }
        // Their targets.
        e->m_fileId = e->m_flags.entityId;
        highest = std::max(highest, e->m_flags.entityId);
        checks.Add(e);
        for (SmartStruct* r = e->m_links; r; r = r->next) {
            r->target = finder.Find(*r, at);
            if (r->target || r->targetId == -1) continue;
            r->targetId = -1;
            ++g_missingTargets;
            if (!reported) PROMPT_Message(4, 1, ENTU_StringText(kMissingTargetText).c_str());
            reported = true;
        }
    }
    return ok;
}

int32_t Shifted(int32_t id, int32_t by) {
    // Ids wrap rather than overflow on a damaged file.
    return static_cast<int32_t>(static_cast<uint32_t>(id) + static_cast<uint32_t>(by));
}

// highestRead is the highest id as read (see Relink); shifted ids are measured as they shift.
void ShiftIds(EntData* before, std::vector<EntData*> const& read, int32_t highestRead) {
    int32_t highest = highestRead;
    if (before) {
        const int32_t by = CurId;
        highest = 1;
        for (EntData* e : read) {
            e->m_flags.entityId = Shifted(e->m_flags.entityId, by);
            highest = std::max(highest, e->m_flags.entityId);
            for (SmartStruct* r = e->m_links; r; r = r->next)
                if (r->targetId != -1) r->targetId = Shifted(r->targetId, by);
        }
    }
    if (read.empty()) return;
    CurId = highest < std::numeric_limits<int32_t>::max() ? highest + 1 : highest;
}

// Mode 4 only: the transforms of history copies and copied surfaces, which such files keep as
// a bare 4 x 4 matrix of doubles.
void MakeInstanceMatrices(std::vector<EntData*> const& read) {
    for (EntData* e : read) {
        const FlagData& f = e->m_flags;
        const bool copy =
            (f.type == ENT_SOLID && f.subtype == kSubHistoryCopy) ||
            ((f.type == ENT_SURF || f.type == ENT_ASURF) && f.subtype == kSubCopiedSurface);
        if (!copy) continue;
        EntData* source = nullptr;
        for (SmartStruct const* r = e->m_links; r && !source; r = r->next)
            if (r->direction == LINK_DIR_PARENT && r->kind == LINK_COPY && r->target)
                source = r->target;
        SmartStruct* record = source ? LINK_GetLinkFromParent(source, e, LINK_COPY) : nullptr;
        if (!record || record->dataLength <= 0) continue;
        Matrix4 m;
        if (record->matrix) {
            Matrix4 const& values = *record->matrix;
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                    m(row, col) = values(row, col);
        } else if (record->data && record->dataLength >= 16 * long(sizeof(double))) {
            // The data was handed over in memory by the exchange code: doubles in this
            // machine's order, row by row, each copied out on its own.
            for (int k = 0; k < 16; ++k) {
                double v = 0;
                std::memcpy(&v, record->data + k * sizeof(double), sizeof v);
                m(k / 4, k % 4) = v;
            }
        } else {
            continue;
        }
        LINK_SetMatrix(record, m, LINK_COPY_DATA_LENGTH);
    }
}

// ---- validation

// Whether a record's target has the record of the other direction pointing back at its owner.
// The records of an entity holding many (a group of many members) are counted in a table the
// first time one of them is looked for, so that checking every member stays linear. A record
// that goes had no partner, so it is no record's partner either: the table needs no update.
class PartnerCheck {
public:
    bool HasPartner(EntData const* owner, SmartStruct const& r) {
        const unsigned char other =
            r.direction == LINK_DIR_CHILD ? LINK_DIR_PARENT : LINK_DIR_CHILD;
        EntData const* target = r.target;
        if (!indexed_.empty() && indexed_.count(target)) return Counted(target, owner, other);
        long seen = 0;
        for (SmartStruct const* q = target->m_links; q; q = q->next, ++seen) {
            if (seen == kLongChain) {
                Index(target);
                return Counted(target, owner, other);
            }
            if (q->target == owner && q->direction == other) return true;
        }
        return false;
    }

private:
    static constexpr long kLongChain = 32;
    struct Key {
        EntData const* holder;
        EntData const* target;
        unsigned char direction;
        bool operator==(Key const&) const = default;
    };
    struct KeyHash {
        size_t operator()(Key const& k) const {
            const size_t a = std::hash<EntData const*>()(k.holder);
            const size_t b = std::hash<EntData const*>()(k.target);
            return a * 0x9E3779B97F4A7C15ull ^ (b + k.direction);
        }
    };

    bool Counted(EntData const* holder, EntData const* target, unsigned char direction) const {
        auto it = counts_.find(Key{holder, target, direction});
        return it != counts_.end() && it->second > 0;
    }
    void Index(EntData const* holder) {
        size_t records = 0;
        for (SmartStruct const* q = holder->m_links; q; q = q->next)
            ++records;
        counts_.reserve(counts_.size() + records);
        for (SmartStruct const* q = holder->m_links; q; q = q->next)
            ++counts_[Key{holder, q->target, q->direction}];
        indexed_.insert(holder);
    }

    std::unordered_map<Key, long, KeyHash> counts_;
    std::unordered_set<EntData const*> indexed_;
};

// Removes every record whose partner record is missing. A removal can only take the partner
// of a record of the two entities involved, so only they are looked at again: after one pass over
// the entities holding records, each entity a removal touched, once while it waits. A sound file
// loses nothing, and its pass keeps no table: the places of the pass and the set of the scope
// are made when a record first goes.
void RemoveOneSidedLinks(std::vector<EntData*> const& scope, std::vector<EntData*> const& linked) {
    if (linked.empty()) return;
    PartnerCheck partners;
    std::deque<EntData*> again;
    std::unordered_set<EntData const*> waiting; // those in again
    std::unordered_map<EntData const*, size_t> placeInPass;
    std::unordered_set<EntData const*> inScope;
    bool tables = false, inPass = true;
    size_t at = 0;
    auto check = [&](EntData* e) {
        for (SmartStruct* r = e->m_links; r;) {
            SmartStruct* next = r->next;
            if (r->target && !partners.HasPartner(e, *r)) {
                EntData* other = r->target;
                RemoveLinkFromObj(e, r);
                if (!tables) {
                    inScope.insert(scope.begin(), scope.end());
                    placeInPass.reserve(linked.size());
                    for (size_t k = 0; k < linked.size(); ++k)
                        placeInPass.emplace(linked[k], k);
                    tables = true;
                }
                // One the pass has still to reach waits already.
                const auto place = placeInPass.find(other);
                const bool ahead = inPass && place != placeInPass.end() && place->second > at;
                if (inScope.count(other) && !ahead && waiting.insert(other).second)
                    again.push_back(other);
            }
            r = next;
        }
    };
    for (; at < linked.size(); ++at)
        check(linked[at]);
    inPass = false;
    while (!again.empty()) {
        EntData* e = again.front();
        again.pop_front();
        waiting.erase(e);
        check(e);
    }
}

SmartStruct* ParentRecordTo(EntData* e, EntData const* target, short kind) {
    for (SmartStruct* r = e->m_links; r; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->kind == kind && r->target == target) return r;
    return nullptr;
}

// One change to a group that is its own member or a member of a group that is its member; false
// when there is none left.
bool BreakOneGroupCycle(std::vector<EntData*> const& groups) {
    for (EntData* g : groups) {
        if (SmartStruct* self = ParentRecordTo(g, g, LINK_GROUP)) {
            // Its child record of the pair goes too: it would point at nothing once the
            // membership is gone.
            RemoveLinkFromObj(g, self);
            for (SmartStruct* r = g->m_links; r; r = r->next)
                if (r->direction == LINK_DIR_CHILD && r->kind == LINK_GROUP && r->target == g) {
                    RemoveLinkFromObj(g, r);
                    break;
                }
            return true;
        }
        for (SmartStruct* r = g->m_links; r; r = r->next) {
            EntData* h = r->target;
            if (r->direction != LINK_DIR_PARENT || r->kind != LINK_GROUP || !h ||
                h->m_flags.type != ENT_GROUP || !ParentRecordTo(h, g, LINK_GROUP))
                continue;
            LINK_RemoveOneWayLink(g, h);
            LINK_RemoveOneWayLink(h, g);
            h->m_flags.membership = 0;
            return true;
        }
    }
    return false;
}

// What files of version 2.61 and older lacked: their history containers must regenerate, and
// the links of their split nodes are feature links.
void RepairOldHistories(std::vector<EntData*> const& scope) {
    for (EntData* e : scope) {
        if (e->m_flags.type != ENT_SOLID) continue;
        if (e->m_flags.subtype == kSubHistoryContainer) {
            for (SmartStruct const* r = e->m_links; r; r = r->next)
                if (r->direction == LINK_DIR_CHILD && r->target) {
                    LINK_SetRegenDue(1, e);
                    break;
                }
        } else if (e->m_flags.subtype == kSubSplitNode) {
            EntData* piece = nullptr;
            for (SmartStruct const* r = e->m_links; r && !piece; r = r->next)
                if (r->direction == LINK_DIR_CHILD && r->kind == LINK_SOLID_SPLIT && r->target)
                    piece = r->target;
            if (!piece) continue;
            for (SmartStruct* r :
                 {LINK_GetLinkFromObjects(e, piece), LINK_GetLinkFromObjects(piece, e)})
                if (r && r->linkClass == LINK_CLASS_NORMAL) r->linkClass = LINK_CLASS_FEATURE;
        }
    }
}

// Whether e's first parent record has no target (or e has no parent record).
bool LostFirstParent(EntData const* e) {
    for (SmartStruct const* r = e->m_links; r; r = r->next)
        if (r->direction == LINK_DIR_PARENT) return r->target == nullptr;
    return true;
}

void BecomePlain(EntData* e, unsigned char subtype, short withUndo) {
    if (withUndo) e->Undo(UNDO_FLAG, UNDO_FLG_SUBTYPE);
    e->m_flags.subtype = subtype;
    LINK_SetDueMark(e, 0);
}

// LINK_UpdateNoParents over the entities of scope; the passes after a read share one scope.
void UpdateNoParents(std::vector<EntData*> const& scope, short withUndo) {
    for (EntData* e : scope) {
        if (e->m_flags.deleted != 0) continue;
        const unsigned char sub = e->m_flags.subtype;
        if (e->m_flags.type == ENT_SOLID) {
            auto* solid = dynamic_cast<SolidClass*>(e);
            if (!solid) continue;
            if (sub == kSubPlainSolid) {
                // A solid whose data could not be read, or whose body is still to come from an
                // older file's block, has not lost its body.
                if (!solid->data.Body && !solid->m_bodyFollows &&
                    solid->data.Status != kUnreadable) {
                    solid->m_flags.deleted = 2;
                    LINK_SetChildDeletePending(solid, 0, 0);
                }
                continue;
            }
            if (!solid->IsPrimitive() && sub != kSubNoConstruction && LostFirstParent(e))
                BecomePlain(e, kSubPlainSolid, withUndo);
        } else if (e->m_flags.type == ENT_ASURF) {
            if (sub != kSubPlainSurface && sub != kSubSurfaceWithoutConstruction &&
                LostFirstParent(e))
                BecomePlain(e, kSubPlainSurface, withUndo);
        }
    }
}

// The check after reading over scope, the entities after before in list order; checks sorts them
// (see CheckScope).
void Validate(EntData* before, std::vector<EntData*> const& scope, CheckScope const& checks,
              double fileVersion) {
    SetRegenState(1);
    RemoveOneSidedLinks(scope, checks.linked);

    // Without before the scope is the whole list.
    std::vector<EntData*> groups;
    auto sweep = [&groups](EntData* e) {
        if (!e->m_links && (e->m_flags.type == ENT_GROUP || e->m_flags.membership == 2))
            e->m_flags.deleted = 1;
        if (e->m_flags.type == ENT_GROUP) groups.push_back(e);
    };
    if (before)
        for (EntData* e : WholeList())
            sweep(e);
    else
        for (EntData* e : checks.special)
            sweep(e);
    while (BreakOneGroupCycle(groups)) {
    }

    if (fileVersion <= kLastOldVersion) RepairOldHistories(checks.special);
    UpdateNoParents(checks.special, 0);
    for (EntData* e : checks.special) {
        if (e->m_flags.type == ENT_RENDERPROPS) LINK_SetDueMark(e, 0);
        // A generated entity whose drawing view is gone is dropped.
        if (!e->m_links && e->m_flags.ownerViewId != 0) e->m_flags.deleted = 1;
    }
    SetRegenState(0);
}

} // namespace

void LINK_SetWrittenTest(LINK_WrittenTestFn test) {
    gWrittenTest = test;
}

namespace {

// Whether a record goes into the file: not when it points at an entity that has no record there.
bool TargetWritten(SmartStruct const& r) {
    return !r.target || !gWrittenTest || gWrittenTest(r.target, false);
}

} // namespace

long LINK_CountWrittenLinks(EntData const* e) {
    long n = 0;
    for (SmartStruct const* r = e ? e->m_links : nullptr; r; r = r->next)
        if (TargetWritten(*r)) ++n;
    return n;
}

Pt3D byteSwapPt3D(Pt3D p) {
    return Pt3D(SwapDouble(p.x), SwapDouble(p.y), SwapDouble(p.z));
}

short LINK_HeaderCount(long records) {
    return records > INT16_MAX ? LINK_COUNT_IN_SECTION : static_cast<short>(records);
}

void LINK_WriteLinks(unsigned char writeAll, long file, char mode, short flavour) {
    if (!file || !thelist) return;
    const std::string text = ENTU_StringText(kWritingText);
    const long n = ENTU_Counts(-1, nullptr);
    long i = n;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        if ((i - n) % kStatusEvery == 0) PROMPT_ShowStatus(1, text.c_str(), 2 * n, 10, i);
        ++i;
        EntData* e = el->Data();
        if (!e) continue;
        const bool selectionOnly = writeAll == 0;
        const bool written =
            gWrittenTest ? gWrittenTest(e, selectionOnly) : (!selectionOnly || e->m_flags.selected);
        if (!written) continue;
        if (const long count = LINK_CountWrittenLinks(e);
            LINK_HeaderCount(count) == LINK_COUNT_IN_SECTION)
            FILEIO_write_long(file, mode, static_cast<int32_t>(count));
        SmartStruct const* r = e->m_links;
        while (r && !TargetWritten(*r))
            r = r->next;
        while (r) {
            SmartStruct const* next = r->next;
            while (next && !TargetWritten(*next))
                next = next->next;
            WriteRecord(file, mode, flavour, *r, next != nullptr);
            r = next;
        }
    }
}

short LINK_ReadLinks(long file, char mode, EntData* before, short masterVersion,
                     double fileVersion) {
    if (!thelist) return 0;
    SetRegenState(1);
    const long n = mode == 4 ? 0 : FILEIO_GetEntityCount();
    const std::vector<EntData*> read = EntitiesAfter(before, n);
    fileio_ClearReadFailure();
    g_missingTargets = 0;
    CheckScope checks;
    int32_t highest = 1;
    const bool ok = ReadAndRelink(file, mode, masterVersion, read, n, highest, checks);
    ShiftIds(before, read, highest);
    if (mode == 4) MakeInstanceMatrices(read);
    if (mode != 2 && mode != 4) PROMPT_ClearStatus(1);
    SetRegenState(0);
    Validate(before, read, checks, fileVersion);
    return ok ? 1 : 0;
}

long LINK_LastMissingTargets() {
    return g_missingTargets;
}

void LINK_ValidateLinks(EntData* before, double fileVersion) {
    if (!thelist) return;
    const std::vector<EntData*> scope = EntitiesAfter(before);
    Validate(before, scope, Classify(scope), fileVersion);
}

void LINK_UpdateNoParents(EntData* before, short withUndo) {
    UpdateNoParents(EntitiesAfter(before), withUndo);
}
