// LEAST FORM of the drawing-wide sections of the native drawing file (see the header for the
// owner of each). Every reader bounds the counts of a file by the bytes the file still holds and
// stops at the first value that could not be read.
#include "modeling/base/filemgr/native_sections_least.h"

#include "modeling/base/filemgr/native_strings.h"
#include "modeling/base/filemgr/native_writer.h"
#include "modeling/base/msglog/msglog.h"
#include "modeling/base/safemalloc.h"
#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entheader.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/generic.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_state.h"
#include "modeling/macfiles/sys_beep.h"
#include "modeling/math/matrix4.h"
#include "modeling/ui/prompt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

bool ReadOk() {
    return !fileio_ReadFailed();
}

// The entities read behind previousLast, in list order.
EntListElement* FirstRead(EntData* previousLast) {
    return thelist ? thelist->SetCurrent(previousLast) : nullptr;
}

// Whether a count of items of at least minBytes each (in the binary form) can be in the rest of
// the stream.
bool Fits(long stream, char mode, long count, long minBinaryBytes) {
    if (count < 0) return false;
    const long each = ENTU_MinValueBytes(mode, minBinaryBytes);
    return each <= 0 || count <= ENTU_StreamRemaining(stream) / each;
}

// A counted text of the file into a buffer sized for it, of which at most keep characters stay.
std::string ReadCountedText(long stream, char mode, long keep) {
    std::vector<char> buffer(size_t(keep) + 1, '\0');
    FILEIO_read_nstring(stream, mode, buffer.data(), keep + 1);
    return buffer.data();
}

// A string field of n characters: at most n characters in text, exactly n bytes in binary.
std::string ReadField(long stream, char mode, long n) {
    if (n <= 0) return {};
    std::vector<char> buffer(size_t(n) + 1, '\0');
    const long got = FILEIO_read_string(stream, mode, buffer.data(), n);
    if (got < 0) return {};
    buffer[size_t(std::min(got, n))] = '\0';
    return buffer.data();
}

// Moves to the end of a record whose size field started at position at, when the size is one the
// stream can hold; the record's own reader may have stopped early.
void SkipToRecordEnd(long stream, char mode, long at, long size) {
    std::FILE* f = FILEIO_File(stream);
    if ((mode != 1 && mode != 2) || at < 0 || size <= 0 || !f) return;
    const long here = std::ftell(f);
    if (here < 0 || at + size <= here) return;
    if (at + size - here > ENTU_StreamRemaining(stream)) {
        fileio_NoteReadFailure();
        return;
    }
    std::fseek(f, at + size, SEEK_SET);
}

// ---- links

constexpr long kLinkRecordBytes = 3 + 2 + 4 + 4 + 2 + 4 + 4;
constexpr short kMatrixData[] = {220, 224};
static_assert(std::is_trivially_copyable_v<Matrix4>);

bool IsMatrixData(short length) {
    return length == kMatrixData[0] || length == kMatrixData[1];
}

void WriteLinkRecord(long stream, char mode, short flavour, SmartStruct const& r) {
    FILEIO_write_char(stream, mode, static_cast<char>(r.kind));
    FILEIO_write_char(stream, mode, static_cast<char>(r.direction));
    FILEIO_write_char(stream, mode, static_cast<char>(r.linkClass));
    FILEIO_write_short(stream, mode, static_cast<short>(r.linkId));
    FILEIO_write_pointer(stream, mode, r.target ? 1 : 0);
    FILEIO_write_long(stream, mode, r.target ? r.target->m_flags.entityId : r.targetId);
    const short length = r.data && r.dataLength > 0 ? r.dataLength : 0;
    FILEIO_write_short(stream, mode, length);
    FILEIO_write_pointer(stream, mode, length ? 1 : 0);
    FILEIO_write_pointer(stream, mode, r.next ? 1 : 0);
    if (length == 0) return;
    if (flavour >= 2 && IsMatrixData(length)) {
        Matrix4 m;
        std::memcpy(&m, r.data, std::min<size_t>(size_t(length), sizeof m));
        m.Write(stream, mode);
        return;
    }
    for (short i = 0; i < length; ++i)
        FILEIO_write_char(stream, mode, static_cast<char>(r.data[i]));
}

SmartStruct* ReadLinkRecord(long stream, char mode, short masterVersion) {
    SmartStruct* r = LINK_NewRecord();
    if (!r) return nullptr;
    r->kind = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    r->direction = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    r->linkClass = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    r->linkId = static_cast<uint16_t>(FILEIO_read_short(stream, mode));
    FILEIO_read_pointer(stream, mode);
    r->targetId = FILEIO_read_long(stream, mode);
    const short length = FILEIO_read_short(stream, mode);
    FILEIO_read_pointer(stream, mode);
    FILEIO_read_pointer(stream, mode);
    r->target = nullptr;
    r->next = nullptr;
    if (!ReadOk()) {
        LINK_FreeRecord(r);
        return nullptr;
    }
    if (length <= 0) return r;
    const bool matrix = masterVersion != 0 && IsMatrixData(length);
    if (!matrix && !Fits(stream, mode, length, 1)) {
        LINK_FreeRecord(r);
        return nullptr;
    }
    r->data = reinterpret_cast<unsigned char*>(SafeMalloc(long(length) + 1, SAFE_TAG_BLOCK));
    if (!r->data) {
        LINK_FreeRecord(r);
        return nullptr;
    }
    std::memset(r->data, 0, size_t(length) + 1);
    r->dataLength = length;
    if (matrix) {
        Matrix4 m;
        m.Read(stream, mode);
        std::memcpy(r->data, &m, std::min<size_t>(size_t(length), sizeof m));
    } else {
        for (short i = 0; i < length; ++i)
            r->data[i] = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    }
    if (!ReadOk()) {
        LINK_FreeRecord(r);
        return nullptr;
    }
    return r;
}

// ---- layers

// The old numbered layer form between its two writing passes.
struct OldLayerTable {
    short workIndex = 0;
    unsigned char visible[256] = {};
    unsigned char unused[256];
    unsigned char locked[256] = {};
    unsigned char colour[256];
    std::string names[256];
    bool present[256] = {};
    std::vector<std::pair<unsigned short, unsigned short>> rows; // layer id, row
    std::vector<unsigned short> savedLayers;                     // entity layer ids, list order
    OldLayerTable() {
        std::memset(unused, 1, sizeof unused);
        std::memset(colour, 255, sizeof colour);
    }
};
std::optional<OldLayerTable> pOldData;

constexpr unsigned short kOldFormLayer = 30000;
constexpr short kOldRows = 256;
constexpr short kOldFilledRows = 253;
constexpr uint32_t kAttributeBits = 0xFFFFFF00u;

// Pre-order walk of the layers below the root.
template <class F> void ForEachLayer(LayerClass* layers, F&& visit) {
    LayerItem* root = layers ? layers->GetLayerItem(0) : nullptr;
    LayerItem* item = root ? root->FirstChild() : nullptr;
    while (item) {
        visit(*item);
        if (item->FirstChild()) {
            item = item->FirstChild();
            continue;
        }
        while (item && item != root && !item->NextSib())
            item = item->Parent();
        item = item && item != root ? item->NextSib() : nullptr;
    }
}

void PrepareOldTable(LayerClass* layers) {
    pOldData.emplace();
    OldLayerTable& t = *pOldData;
    short next = 0;
    ForEachLayer(layers, [&](LayerItem& item) {
        const unsigned short id = item.Id();
        if (item.Type() != LAYER_TYPE_USER) {
            t.rows.emplace_back(id, kOldFormLayer);
            return;
        }
        const short row = std::min(next, kOldFilledRows);
        t.rows.emplace_back(id, row);
        if (layers->IsWork(id)) t.workIndex = row;
        if (row >= kOldFilledRows) return;
        t.present[row] = true;
        t.unused[row] = 0;
        t.visible[row] = layers->IsVisible(id) ? 1 : 0;
        t.locked[row] = layers->IsLocked(id) ? 1 : 0;
        unsigned char index = 255;
        if (layers->IsUseColor(id)) layers->GetColor(id, index);
        t.colour[row] = index < 10 ? index : 255;
        char name[1024] = "";
        const char* full = layers->GetFullName(id, name, sizeof name);
        t.names[row] = full ? full : "";
        ++next;
    });
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        const unsigned short old = e->m_flags.layerId;
        t.savedLayers.push_back(old);
        auto hit = std::find_if(t.rows.begin(), t.rows.end(),
                                [old](auto const& row) { return row.first == old; });
        if (hit != t.rows.end())
            e->ChangeLayer(hit->second, nullptr);
        else if (e->m_flags.membership == 0 && !e->m_flags.deleted)
            SYS_Beep(0);
    }
}

void WriteOldTable(long stream, char mode) {
    const OldLayerTable& t = *pOldData;
    FILEIO_write_char(stream, mode, 0);
    FILEIO_write_char(stream, mode, 0);
    FILEIO_write_short(stream, mode, t.workIndex);
    FILEIO_write_short(stream, mode, 0);
    FILEIO_write_short(stream, mode, 0);
    for (short i = 0; i < kOldRows; ++i)
        FILEIO_write_char(stream, mode, static_cast<char>(t.visible[i]));
    for (short i = 0; i < kOldRows; ++i)
        FILEIO_write_char(stream, mode, static_cast<char>(t.unused[i]));
    for (short i = 0; i < kOldRows; ++i)
        FILEIO_write_pointer(stream, mode, t.present[i] ? 1 : 0);
    for (short i = 0; i < kOldRows; ++i)
        FILEIO_write_char(stream, mode, static_cast<char>(t.locked[i]));
    for (short i = 0; i < kOldRows; ++i)
        FILEIO_write_char(stream, mode, static_cast<char>(t.colour[i]));
    for (short i = 0; i < kOldRows; ++i) {
        if (!t.present[i]) {
            FILEIO_write_short(stream, mode, 0);
            continue;
        }
        const std::string& name = t.names[i];
        const short n = static_cast<short>(std::min<size_t>(name.size(), 32766) + 1);
        FILEIO_write_short(stream, mode, n);
        FILEIO_write_string(stream, mode, name.c_str(), n);
    }
}

void WriteLayerItem(long stream, char mode, short flavour, LayerItem const& item) {
    const short version = flavour > 8 ? 4 : 1;
    FILEIO_write_start(stream, mode, "LayerItem");
    FILEIO_write_short(stream, mode, version);
    char name[1024] = "";
    const char* own = item.GetName(name, sizeof name, 0);
    FILEIO_write_nstring(stream, mode, own ? own : "");
    FILEIO_write_long(stream, mode, item.Id());
    FILEIO_write_pointer(stream, mode, item.Parent() ? 1 : 0);
    FILEIO_write_pointer(stream, mode, item.PrevSib() ? 1 : 0);
    FILEIO_write_pointer(stream, mode, item.NextSib() ? 1 : 0);
    FILEIO_write_pointer(stream, mode, item.FirstChild() ? 1 : 0);
    item.GetColor().Write(stream, mode);
    FILEIO_write_start(stream, mode, "kvoBitField");
    FILEIO_write_short(stream, mode, 1);
    FILEIO_write_long(stream, mode, static_cast<int32_t>(item.Attributes()));
    FILEIO_write_end(stream, mode);
    FILEIO_write_nstring(stream, mode, "");
    if (version >= 2) item.GetFont().Write(stream, mode, flavour);
    if (version >= 3) FILEIO_write_bool(stream, mode, *const_cast<LayerItem&>(item).AssignStyle());
    if (version >= 4) FILEIO_write_short(stream, mode, item.KindFlags());
    FILEIO_write_end(stream, mode);
}

void WriteLayerTree(LayerClass* layers, long stream, char mode, short flavour) {
    const short version = flavour > 8 ? 2 : 1;
    FILEIO_write_char(stream, mode, static_cast<char>(255));
    FILEIO_write_start(stream, mode, "LayerClass");
    FILEIO_write_short(stream, mode, version);
    FILEIO_write_long(stream, mode, layers->GetWork());
    if (version >= 2) FILEIO_write_long(stream, mode, layers->GetDimLayer());
    bool any = false;
    ForEachLayer(layers, [&](LayerItem& item) {
        WriteLayerItem(stream, mode, flavour, item);
        any = true;
    });
    if (!any) {
        // The reader expects at least one layer: a table of the root alone is written as one
        // unnamed user layer.
        LayerItem placeholder(LAYER_TYPE_USER, nullptr, LAYER_TYPE_USER | LAYER_VISIBLE, 0, nullptr,
                              0);
        WriteLayerItem(stream, mode, flavour, placeholder);
    }
    FILEIO_write_end(stream, mode);
}

struct LayerRecord {
    std::string name;
    int32_t id = 0;
    bool hasNext = false;
    bool hasChild = false;
    RGB8 colour;
    uint32_t attributes = LAYER_TYPE_USER | LAYER_VISIBLE;
    pwLineFont pen;
    bool hasPen = false;
    short assignStyle = 0;
    unsigned char kindFlags = 0;
};

bool ReadLayerItem(long stream, char mode, LayerRecord& rec) {
    FILEIO_read_start(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    if (!ReadOk() || version < 1) return false;
    rec.name = ReadCountedText(stream, mode, 1023);
    rec.id = FILEIO_read_long(stream, mode);
    FILEIO_read_pointer(stream, mode);
    FILEIO_read_pointer(stream, mode);
    rec.hasNext = FILEIO_read_pointer(stream, mode) != 0;
    rec.hasChild = FILEIO_read_pointer(stream, mode) != 0;
    rec.colour.Read(stream, mode);
    FILEIO_read_start(stream, mode);
    const short bitsVersion = FILEIO_read_short(stream, mode);
    const auto word = static_cast<uint32_t>(FILEIO_read_long(stream, mode));
    if (bitsVersion == 1) rec.attributes = word;
    FILEIO_read_end(stream, mode);
    ReadCountedText(stream, mode, 1023);
    if (version >= 2) {
        rec.pen.Read(stream, mode, 8);
        rec.hasPen = true;
    }
    if (version >= 3) rec.assignStyle = FILEIO_read_bool(stream, mode) ? 1 : 0;
    if (version >= 4) rec.kindFlags = static_cast<unsigned char>(FILEIO_read_short(stream, mode));
    FILEIO_read_end(stream, mode);
    return ReadOk();
}

using LayerMap = std::vector<std::pair<int32_t, unsigned short>>; // file id, table id

std::optional<unsigned short> Mapped(LayerMap const& map, int32_t fileId) {
    for (auto const& [from, to] : map)
        if (from == fileId) return to;
    return std::nullopt;
}

// One layer record added under parent; LAYER_NONE when it could not be.
unsigned short AddLayerRecord(LayerClass* layers, LayerRecord& rec, unsigned short parent,
                              LayerMap& map) {
    const auto type = static_cast<unsigned char>(rec.attributes & 0xFF);
    const unsigned short id =
        layers->AddLayer(type, rec.name.empty() ? nullptr : rec.name.c_str(), parent, 0,
                         rec.assignStyle, rec.hasPen ? &rec.pen : nullptr, rec.kindFlags);
    if (id == LAYER_NONE) return id;
    map.emplace_back(rec.id, id);
    // The work bit stays as it is: only SetWork moves it.
    if (LayerItem* item = layers->GetLayerItem(id)) {
        item->SetColor(rec.colour);
        item->SetBit(0, kAttributeBits & ~LAYER_WORK);
        const uint32_t bits = rec.attributes & kAttributeBits & ~LAYER_WORK;
        if (bits) item->SetBit(1, bits);
    }
    return id;
}

// The layer records of a tree, read iteratively: a record with a first child opens a chain of
// sub-layers that ends at a record without a next sibling.
bool ReadLayerTree(LayerClass* layers, long stream, char mode, unsigned short parent,
                   LayerMap& map) {
    struct Open {
        unsigned short parent;
        bool hasNext;
    };
    std::vector<Open> open;
    for (;;) {
        LayerRecord rec;
        if (!ReadLayerItem(stream, mode, rec)) return false;
        const unsigned short id = AddLayerRecord(layers, rec, parent, map);
        if (id == LAYER_NONE) return false;
        if (rec.hasChild) {
            open.push_back({parent, rec.hasNext});
            parent = id;
            continue;
        }
        if (rec.hasNext) continue;
        for (;;) {
            if (open.empty()) return true;
            Open o = open.back();
            open.pop_back();
            parent = o.parent;
            if (o.hasNext) break;
        }
    }
}

bool ReadOldTable(LayerClass* layers, long stream, char mode, unsigned short parent, bool inserting,
                  LayerMap& map, int32_t& work) {
    FILEIO_read_char(stream, mode);
    work = FILEIO_read_short(stream, mode);
    FILEIO_read_short(stream, mode);
    FILEIO_read_short(stream, mode);
    unsigned char visible[256], locked[256], colour[256];
    bool present[256];
    for (short i = 0; i < kOldRows; ++i)
        visible[i] = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    for (short i = 0; i < kOldRows; ++i)
        FILEIO_read_char(stream, mode);
    for (short i = 0; i < kOldRows; ++i)
        present[i] = FILEIO_read_pointer(stream, mode) != 0;
    for (short i = 0; i < kOldRows; ++i)
        locked[i] = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    for (short i = 0; i < kOldRows; ++i)
        colour[i] = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    if (!ReadOk()) return false;
    std::string names[256];
    for (short i = 0; i < kOldRows; ++i) {
        const short n = FILEIO_read_short(stream, mode);
        if (!ReadOk() || (n > 0 && !Fits(stream, mode, n, 1))) return false;
        std::string name = ReadField(stream, mode, n);
        if (name.size() > 1023) name.resize(1023);
        names[i] = name;
    }
    if (!ReadOk()) return false;
    bool lastMapped = false;
    for (short i = 0; i < kOldRows; ++i) {
        if (!present[i]) continue;
        const char* name = names[i].empty() ? nullptr : names[i].c_str();
        unsigned short id = LAYER_NONE;
        if (!inserting && name) id = layers->FindByName(name, LAYER_TYPE_ANY, 1, 0);
        if (id == LAYER_NONE)
            id = layers->AddLayer(i < 255 ? LAYER_TYPE_USER : LAYER_TYPE_SYMBOL, name, parent, 0, 0,
                                  nullptr, 0);
        lastMapped = id != LAYER_NONE;
        if (!lastMapped) continue;
        layers->SetVisible(id, visible[i] ? 1 : 0);
        layers->SetLocked(id, locked[i] ? 1 : 0);
        layers->SetColor(id, colour[i]);
        map.emplace_back(i, id);
    }
    return lastMapped;
}

// The work layer of a drawing read into a new document: the file's, else the first user or
// sketch layer, else a new one.
void ChooseWorkLayer(LayerClass* layers, LayerMap const& map, int32_t fileWork) {
    std::optional<unsigned short> work = Mapped(map, fileWork);
    if (!work || !layers->LayerExists(*work)) {
        unsigned short id = layers->FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE);
        if (id == LAYER_NONE) id = layers->FindFirst(LAYER_TYPE_SKETCH, 1, LAYER_NONE);
        if (id == LAYER_NONE) {
            const std::string prefix = NATIVE_String(3001);
            id = layers->AddLayerUser(
                layers->MakeUniqueNameUser(prefix.empty() ? "Layer" : prefix.c_str(), 1, 0), 0, 0);
            SYS_Beep(0);
        }
        work = id;
    }
    if (*work != LAYER_NONE) layers->SetWork(*work);
}

// ---- work planes

std::optional<CPClass> pStartingCP;

// A plain entity that stands in for the work plane's entity header. Its construction takes no
// entity id from the drawing.
struct PlaneHeader {
    PlaneHeader() {
        const int32_t id = CurId;
        ent.emplace();
        CurId = id;
        ent->m_flags.SetType(ENT_CPLANE);
        ent->m_flags.entityId = 0; // not an entity of the drawing: the same in every save
    }
    std::optional<EntData> ent;
};

// ---- the environment map's default record, inside the surface-analysis record

void WriteEnvMap(long stream, char mode) {
    FILEIO_write_short(stream, mode, 1);
    FILEIO_write_int(stream, mode, 2); // shader type: stripes
    FILEIO_write_int(stream, mode, 0); // attribute number
    FILEIO_write_int(stream, mode, 2); // thickness level
    FILEIO_write_int(stream, mode, 1); // stripe orientation
    FILEIO_write_char(stream, mode, 0);
    FILEIO_write_char(stream, mode, 0);
    FILEIO_write_char(stream, mode, 0);
    FILEIO_write_int(stream, mode, 0); // colour choice
    FILEIO_write_int(stream, mode, 2); // file choice
    FILEIO_write_nstring(stream, mode, "");
    FILEIO_write_bool(stream, mode, true); // use the object's colour
}

void ReadEnvMap(long stream, char mode) {
    FILEIO_read_short(stream, mode);
    for (int i = 0; i < 4; ++i)
        FILEIO_read_int(stream, mode);
    for (int i = 0; i < 3; ++i)
        FILEIO_read_char(stream, mode);
    FILEIO_read_int(stream, mode);
    FILEIO_read_int(stream, mode);
    ReadCountedText(stream, mode, 1023);
    FILEIO_read_bool(stream, mode);
}

} // namespace

// ---- links

void LINK_WriteLinks(unsigned char whole, long stream, char mode, short flavour) {
    if (!stream || !thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !NATIVE_WritesEntity(e, whole == 0)) continue;
        for (SmartStruct const* r = e->m_links; r; r = r->next)
            WriteLinkRecord(stream, mode, flavour, *r);
    }
}

short LINK_ReadLinks(long stream, char mode, EntData* previousLast, short masterVersion,
                     double version) {
    (void)version;
    if (!stream || !thelist) return 0;
    if (mode == 4) return 1;
    fileio_ClearReadFailure();
    std::vector<EntData*> read;
    for (EntListElement* el = FirstRead(previousLast); el; el = el->Next())
        if (el->Data()) read.push_back(el->Data());

    for (EntData* e : read) {
        const short n = e->m_flags.linkCount;
        if (n <= 0) continue;
        if (!Fits(stream, mode, n, kLinkRecordBytes)) return 0;
        SmartStruct** tail = &e->m_links;
        while (*tail)
            tail = &(*tail)->next;
        for (short i = 0; i < n; ++i) {
            SmartStruct* r = ReadLinkRecord(stream, mode, masterVersion);
            if (!r) return 0;
            *tail = r;
            tail = &r->next;
        }
    }

    // Targets by entity id among the entities read (the first one of an id wins).
    std::unordered_map<int32_t, EntData*> byId;
    for (EntData* e : read)
        byId.emplace(e->m_flags.entityId, e);
    bool reported = false;
    for (EntData* e : read) {
        for (SmartStruct* r = e->m_links; r; r = r->next) {
            if (r->targetId == -1) continue;
            auto hit = byId.find(r->targetId);
            if (hit != byId.end()) {
                r->target = hit->second;
                continue;
            }
            r->targetId = -1;
            if (!reported) PROMPT_Message(4, 1, NATIVE_String(923).c_str());
            reported = true;
        }
    }

    // A record whose partner has no record pointing back is dropped: a damaged file must not
    // leave a one-sided link whose target could go while the record stays.
    std::set<std::pair<EntData const*, EntData const*>> pairs;
    for (EntData* e : read)
        for (SmartStruct const* r = e->m_links; r; r = r->next)
            if (r->target) pairs.emplace(e, r->target);
    for (EntData* e : read) {
        for (SmartStruct** at = &e->m_links; *at;) {
            SmartStruct* r = *at;
            if (!r->target || pairs.count({r->target, e})) {
                at = &r->next;
                continue;
            }
            *at = r->next;
            LINK_FreeRecord(r);
        }
    }

    // A drawing read into one that holds entities takes ids above those in use; ids wrap rather
    // than overflow on a damaged file.
    auto shifted = [](int32_t id, int32_t by) {
        return static_cast<int32_t>(static_cast<uint32_t>(id) + static_cast<uint32_t>(by));
    };
    if (previousLast) {
        const int32_t by = CurId;
        for (EntData* e : read) {
            e->m_flags.entityId = shifted(e->m_flags.entityId, by);
            for (SmartStruct* r = e->m_links; r; r = r->next)
                if (r->targetId != -1) r->targetId = shifted(r->targetId, by);
        }
    }
    if (!read.empty()) {
        int32_t highest = 1;
        for (EntData* e : read)
            highest = std::max(highest, e->m_flags.entityId);
        CurId = highest < INT32_MAX ? highest + 1 : highest;
    }
    return 1;
}

// ---- named views

void VIEW_WriteViews(long stream, char mode) {
    FILEIO_write_short(stream, mode, 0);
}

short VIEW_ReadViews(long stream, char mode, short apply) {
    (void)apply;
    if (mode == 4) return 100;
    fileio_ClearReadFailure();
    const auto count = static_cast<unsigned short>(FILEIO_read_short(stream, mode));
    if (!ReadOk() || count > 10000) return 0;
    for (unsigned short i = 0; i < count; ++i) {
        GenericClass view;
        if (view.ReadHeader(stream, mode) != ENT_READ_KEEP) return 0;
    }
    return 1;
}

// ---- layers

short LAYER_WriteLayers(LayerClass* layers, long stream, char mode, short flavour) {
    if (!layers) return 0;
    if (flavour >= 6) {
        if (!stream) return 1;
        WriteLayerTree(layers, stream, mode, flavour);
        return 1;
    }
    if (!stream) {
        if (mode == 0) PrepareOldTable(layers);
        return 1;
    }
    if (!pOldData) {
        SYS_Beep(0);
        return 0;
    }
    WriteOldTable(stream, mode);
    LAYER_DiscardOldTable();
    return 1;
}

void LAYER_DiscardOldTable() {
    if (!pOldData) return;
    size_t i = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (el->Data() && i < pOldData->savedLayers.size())
            el->Data()->ChangeLayer(pOldData->savedLayers[i++], nullptr);
    pOldData.reset();
}

short LAYER_ReadLayers(LayerClass* layers, long stream, char mode, EntData* previousLast,
                       short masterVersion, const char* newLayerName, short layerFlag) {
    if (!layers || !stream) return 0;
    fileio_ClearReadFailure();
    const auto c = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    if (!ReadOk()) return 0;
    const bool inserting = newLayerName != nullptr;
    unsigned short parent = 0;
    if (inserting) {
        parent = layers->AddLayerUser(layers->MakeUniqueNameUser(newLayerName, 0, 0), 0, 0);
        if (parent == LAYER_NONE) return 0;
    }
    LayerMap map;
    int32_t work = -1;
    if (c == 255 && masterVersion > 1) {
        FILEIO_read_start(stream, mode);
        const short version = FILEIO_read_short(stream, mode);
        if (!ReadOk() || version <= 0) return 0;
        if (inserting) map.emplace_back(0, parent);
        work = FILEIO_read_long(stream, mode);
        const int32_t dim = version >= 2 ? FILEIO_read_long(stream, mode) : -1;
        if (!ReadOk() || !ReadLayerTree(layers, stream, mode, parent, map)) return 0;
        FILEIO_read_end(stream, mode);
        // The dimension layer follows its layer; an id the file does not describe is not kept.
        if (std::optional<unsigned short> to = Mapped(map, dim); to && layers->LayerExists(*to))
            layers->SetDimLayer(*to);
    } else if (!ReadOldTable(layers, stream, mode, parent, inserting, map, work)) {
        return 0;
    }
    if (!ReadOk()) return 0;

    EntListElement* first = FirstRead(previousLast);
    if (previousLast && !first) return 1;
    if (!inserting) ChooseWorkLayer(layers, map, work);
    const unsigned short home = inserting ? parent : layers->GetWork();
    for (EntListElement* el = first; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        std::optional<unsigned short> to =
            layerFlag ? Mapped(map, e->m_flags.layerId) : std::nullopt;
        if (!to || !layers->LayerExists(*to)) to = layerFlag ? home : layers->GetWork();
        e->ChangeLayer(*to, nullptr);
    }
    if (!layerFlag && inserting) layers->DeleteLayer(parent, 0, 1);
    return 1;
}

// ---- PDF options and surface analysis

void WINDOW_WritePdfOpts(long stream, char mode) {
    FILEIO_write_start(stream, mode, "PdfOpts");
    FILEIO_write_short(stream, mode, 2);
    FILEIO_write_vector_SetID(stream, mode, {});
    FILEIO_write_vector_PageSize(stream, mode, {});
    FILEIO_write_int(stream, mode, -1);
    FILEIO_write_end(stream, mode);
}

short WINDOW_ReadPdfOpts(long stream, char mode) {
    fileio_ClearReadFailure();
    FILEIO_read_start(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    if (version > 0) {
        std::vector<SetID> sets;
        std::vector<PageSize> sizes;
        FILEIO_read_vector_SetID(stream, mode, sets);
        FILEIO_read_vector_PageSize(stream, mode, sizes);
    }
    if (version > 1) FILEIO_read_int(stream, mode);
    FILEIO_read_end(stream, mode);
    return ReadOk() ? 1 : 0;
}

void WINDOW_WriteSurfAnalsOpts(long stream, char mode) {
    if (!stream || mode == 0) return;
    FILEIO_write_short(stream, mode, 1);
    for (int i = 0; i < 8; ++i)
        FILEIO_write_double(stream, mode, 0.0);
    FILEIO_write_int(stream, mode, 0);
    FILEIO_write_bool(stream, mode, false);
    WriteEnvMap(stream, mode);
}

short WINDOW_ReadSurfAnalsOpts(long stream, char mode) {
    if (!stream || mode == 0) return 0;
    fileio_ClearReadFailure();
    FILEIO_read_short(stream, mode);
    for (int i = 0; i < 8; ++i)
        FILEIO_read_double(stream, mode);
    FILEIO_read_int(stream, mode);
    FILEIO_read_bool(stream, mode);
    ReadEnvMap(stream, mode);
    return ReadOk() ? 1 : 0;
}

// ---- line fonts

short LFM_Write(long stream, char mode) {
    std::vector<LineFontEntry> const& table = LFM_Table();
    std::vector<bool> used(table.size(), false);
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        if (!el->Data()) continue;
        const unsigned n = el->Data()->m_flags.pen.GetLineStyle();
        if (n >= 1 && n < table.size() && n < unsigned(kLineFontMax) && table[n].count > 0)
            used[n] = true;
    }
    FILEIO_write_short(stream, mode,
                       static_cast<short>(std::count(used.begin(), used.end(), true)));
    for (size_t n = 0; n < table.size(); ++n) {
        if (!used[n]) continue;
        LineFontEntry const& font = table[n];
        FILEIO_write_double(stream, mode, font.count);
        for (double v : font.values)
            FILEIO_write_double(stream, mode, v);
        FILEIO_write_string(stream, mode, font.name, sizeof font.name);
        FILEIO_write_string(stream, mode, font.description, sizeof font.description);
        FILEIO_write_char(stream, mode, static_cast<char>(n));
    }
    return 1;
}

short LFM_Read(long stream, char mode, EntData* previousLast) {
    if (mode == 4) return 100;
    fileio_ClearReadFailure();
    const short count = FILEIO_read_short(stream, mode);
    if (!ReadOk()) return 0;
    if (count <= 0) return 1;
    constexpr long kFontBytes = 10 * 8 + 20 + 20 + 1;
    if (!Fits(stream, mode, count, kFontBytes)) return 0;
    std::vector<std::pair<unsigned char, unsigned char>> renumber; // old number, new number
    for (short i = 0; i < count; ++i) {
        double values[10];
        for (double& v : values)
            v = FILEIO_read_double(stream, mode);
        const std::string name = ReadField(stream, mode, 20).substr(0, 19);
        const std::string description = ReadField(stream, mode, 20).substr(0, 19);
        const auto old = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
        if (!ReadOk()) return 0;
        std::vector<LineFontEntry> const& table = LFM_Table();
        long id = -1;
        for (size_t n = 0; !name.empty() && n < table.size() && id < 0; ++n)
            if (std::strncmp(table[n].name, name.c_str(), name.size()) == 0) id = long(n);
        if (id < 0) {
            const double n = values[0];
            const short dashes = n > 0 && n < 10 ? static_cast<short>(n) : 0;
            if (LFM_AddFont(name.c_str(), description.c_str(), dashes, values + 1))
                renumber.emplace_back(old, static_cast<unsigned char>(LFM_GetTableSize() - 1));
        } else if (id != old) {
            renumber.emplace_back(old, static_cast<unsigned char>(id));
        }
    }
    for (EntListElement* el = FirstRead(previousLast); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        const unsigned char style = e->m_flags.pen.GetLineStyle();
        for (auto const& [from, to] : renumber)
            if (from == style) {
                e->m_flags.pen.SetLineStyle(to);
                break;
            }
    }
    return 1;
}

// ---- work planes

void CP_Write(long stream, char mode) {
    FILEIO_write_short(stream, mode, ENT_CPLANE);
    PlaneHeader header;
    ENTU_WriteBinaryHeader(stream, mode, &*header.ent, FILE_GetExportFlavor());
    const CPClass plane = cp ? *cp : CPClass();
    const long at = FILEIO_GetDataPos(stream, mode);
    FILEIO_write_short(stream, mode, 1);
    for (int pass = 0; pass < 2; ++pass) { // the defined frame, then the effective one
        plane.CurXAxis().Write(stream, mode);
        plane.CurYAxis().Write(stream, mode);
        plane.CurNormal().Write(stream, mode);
        plane.CurLoc().Write(stream, mode);
    }
    Matrix4().Write(stream, mode);
    Matrix4().Write(stream, mode);
    FILEIO_write_char(stream, mode, 0);
    FILEIO_SetDataSize(stream, mode, at);
}

short CP_Read(long stream, char mode) {
    if (mode == 4) return 100;
    pStartingCP.reset();
    fileio_ClearReadFailure();
    const short type = FILEIO_read_short(stream, mode);
    if (!ReadOk() || type != ENT_CPLANE) {
        PROMPT_Message(4, 1, NATIVE_String(853).c_str());
        return 0;
    }
    PlaneHeader header;
    if (ReadBinaryHeader(stream, mode, &*header.ent) != 1) return 0;
    std::FILE* f = FILEIO_File(stream);
    const long at = std::ftell(f);
    const long size = FILEIO_GetDataSize(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    if (!ReadOk()) return 0;
    if (version == 1) {
        Pt3D frame[8];
        for (Pt3D& p : frame)
            p.Read(stream, mode);
        Matrix4 m;
        m.Read(stream, mode);
        m.Read(stream, mode);
        FILEIO_read_char(stream, mode);
        if (!ReadOk()) return 0;
        pStartingCP.emplace(frame[3], frame[0], frame[2]);
    }
    SkipToRecordEnd(stream, mode, at, size);
    return ReadOk() ? 1 : 0;
}

void CP_DoAfterReadFile() {
    if (pStartingCP && cp) *cp = *pStartingCP;
    pStartingCP.reset();
}

void CP_DiscardReadPlane() {
    pStartingCP.reset();
}

// ---- page properties

short DRAWSIZE_WriteFile(long stream, char mode, short flavour) {
    if (static_cast<unsigned short>(flavour) <= 1) return 101;
    FILEIO_write_short(stream, mode, 1);
    Pt3D().Write(stream, mode);             // origin
    FILEIO_write_long(stream, mode, 0);     // setup mode
    FILEIO_write_double(stream, mode, 0.0); // draw size number
    for (int i = 0; i < 4; ++i)             // page breaks, tiled, overlay, fit selected
        FILEIO_write_bool(stream, mode, false);
    FILEIO_write_double(stream, mode, 0.0);   // overlap
    FILEIO_write_bool(stream, mode, false);   // landscape
    FILEIO_write_double(stream, mode, -8.0);  // width
    FILEIO_write_double(stream, mode, -10.5); // height
    FILEIO_write_double(stream, mode, 1.0);   // scale
    FILEIO_write_short(stream, mode, 1);      // the inverse-scale record
    for (int i = 0; i < 5; ++i)
        FILEIO_write_bool(stream, mode, false);
    return 101;
}

short DRAWSIZE_ReadFile(long stream, char mode) {
    fileio_ClearReadFailure();
    if (FILEIO_read_short(stream, mode) != 1) return ReadOk() ? 100 : 102;
    Pt3D origin;
    origin.Read(stream, mode);
    FILEIO_read_long(stream, mode);
    FILEIO_read_double(stream, mode);
    for (int i = 0; i < 4; ++i)
        FILEIO_read_bool(stream, mode);
    FILEIO_read_double(stream, mode);
    FILEIO_read_bool(stream, mode);
    for (int i = 0; i < 3; ++i)
        FILEIO_read_double(stream, mode);
    short result = 101;
    if (FILEIO_read_short(stream, mode) == 1) {
        for (int i = 0; i < 5; ++i)
            FILEIO_read_bool(stream, mode);
    } else {
        result = 100;
    }
    return ReadOk() ? result : 102;
}

// ---- pen styles

short STYLEMGR_Write(long stream, char mode, short flavour) {
    (void)flavour;
    const long at = FILEIO_GetDataPos(stream, mode);
    FILEIO_write_short(stream, mode, 2);
    FILEIO_SetDataSize(stream, mode, at);
    return 101;
}

short STYLEMGR_Read(long stream, char mode, EntData* previousLast) {
    (void)previousLast;
    fileio_ClearReadFailure();
    std::FILE* f = FILEIO_File(stream);
    const long at = std::ftell(f);
    const long size = FILEIO_GetDataSize(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    if (!ReadOk()) return 102;
    if (version == 1) {
        const int32_t count = FILEIO_read_long(stream, mode);
        constexpr long kStyleBytes = 4 + 2 + 64 + 3 + 4 + 1 + 4 + 1 + 1 + 4 + 4;
        if (!ReadOk() || !Fits(stream, mode, count, kStyleBytes)) return 102;
        for (int32_t i = 0; i < count && ReadOk(); ++i) {
            const long styleAt = std::ftell(f);
            const long styleSize = FILEIO_GetDataSize(stream, mode);
            FILEIO_read_short(stream, mode);
            ReadField(stream, mode, 64);
            RGB8 colour;
            colour.Read(stream, mode);
            FILEIO_read_float(stream, mode);
            FILEIO_read_char(stream, mode);
            FILEIO_read_float(stream, mode);
            FILEIO_read_char(stream, mode);
            FILEIO_read_char(stream, mode);
            FILEIO_read_float(stream, mode);
            FILEIO_read_float(stream, mode);
            SkipToRecordEnd(stream, mode, styleAt, styleSize);
        }
    }
    SkipToRecordEnd(stream, mode, at, size);
    return ReadOk() ? 101 : 102;
}

// ---- equations

short DCM_WriteEquations(long stream, char mode, short flavour) {
    (void)flavour;
    FILEIO_write_short(stream, mode, 0);
    return 101;
}

short DCM_ReadEquations(long stream, char mode, EntData* previousLast) {
    (void)previousLast;
    fileio_ClearReadFailure();
    const short count = FILEIO_read_short(stream, mode);
    constexpr long kEquationBytes = 4 + 2 + 4 + 2 + 2 + 8 + 2 + 1 + 1 + 2 + 2;
    if (!ReadOk() || (count > 0 && !Fits(stream, mode, count, kEquationBytes))) return 102;
    std::FILE* f = FILEIO_File(stream);
    for (short i = 0; i < count && ReadOk(); ++i) {
        const long at = std::ftell(f);
        const long size = FILEIO_GetDataSize(stream, mode);
        if (FILEIO_read_short(stream, mode) == 1) {
            FILEIO_read_start(stream, mode);
            FILEIO_read_long(stream, mode);
            FILEIO_read_short(stream, mode);
            FILEIO_read_short(stream, mode);
            FILEIO_read_double(stream, mode);
            FILEIO_read_short(stream, mode);
            FILEIO_read_bool(stream, mode);
            FILEIO_read_bool(stream, mode);
            for (int text = 0; text < 2 && ReadOk(); ++text) {
                const short n = FILEIO_read_short(stream, mode);
                if (n > 0 && !Fits(stream, mode, n, 1)) return 102;
                ReadField(stream, mode, n);
            }
            FILEIO_read_end(stream, mode);
        }
        SkipToRecordEnd(stream, mode, at, size);
    }
    return ReadOk() ? 101 : 102;
}

// ---- equation variable relations

void DLG_EQU_WriteVarRelations(long stream, char mode) {
    FILEIO_write_short(stream, mode, 1);
    FILEIO_write_short(stream, mode, 0);
}

short DLG_EQU_ReadVarRelations(long stream, char mode) {
    fileio_ClearReadFailure();
    const short version = FILEIO_read_short(stream, mode);
    if (!ReadOk()) return -1;
    if (version <= 0) return version;
    const short count = FILEIO_read_short(stream, mode);
    if (!ReadOk() || (count > 0 && !Fits(stream, mode, count, 4))) return -1;
    for (short i = 0; i < count && ReadOk(); ++i) {
        FILEIO_read_string(stream, mode);
        FILEIO_read_string(stream, mode);
    }
    return ReadOk() ? std::max<short>(count, 0) : -1;
}

// ---- the file-error alert

void SYS_FileErrorDialog(const char* text) {
    MSGLOG_AddErrorMsg(text ? text : "", __FILE__, __LINE__);
    DLG_MessageBox(text ? text : "", nullptr, 1);
}
