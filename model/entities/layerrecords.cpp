#include "model/entities/layerrecords.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entprefetch.h"
#include "model/entities/kvobitfield.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/solids/solid.h"
#include "platform/windows/windowhooks.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kHolderText = kStr745_UnknownLayers;
constexpr unsigned kLayerText = kStr2112_Layer;
constexpr unsigned kWorkLayerText = kStr3001_WorkLayer;

constexpr unsigned char kTreeMark = 255;
constexpr short kOldRows = 256;
constexpr short kOldFilledRows = 253; // rows 0 to 252 hold layers; later user layers share 253
constexpr unsigned short kOldNoRow = 30000;
constexpr long kMaxName = 1023; // the longest name kept from a file
constexpr uint32_t kAttributeBits = 0xFFFFFF00u;
constexpr unsigned char kSubSketch = 237;

bool ReadOk() {
    return !fileio_ReadFailed();
}

// A counted text of the file, of which at most kMaxName characters are kept.
std::string ReadName(long stream, char mode) {
    std::vector<char> buffer(size_t(kMaxName) + 2, '\0');
    FILEIO_read_nstring(stream, mode, buffer.data(), kMaxName + 1);
    return buffer.data();
}

// The layers below the root in pre-order: a layer, its sub-layers, then its next sibling.
template <class F> void ForEachBelow(LayerItem const* top, F&& visit) {
    LayerItem const* item = top ? top->FirstChild() : nullptr;
    while (item) {
        visit(*item);
        if (item->FirstChild()) {
            item = item->FirstChild();
            continue;
        }
        while (item && item != top && !item->NextSib())
            item = item->Parent();
        item = item && item != top ? item->NextSib() : nullptr;
    }
}

// ---- the old table

struct LayInfo {
    short workIndex = 0;
    unsigned char visible[kOldRows] = {};
    unsigned char unused[kOldRows];
    bool present[kOldRows] = {};
    unsigned char locked[kOldRows] = {};
    unsigned char colour[kOldRows];
    std::string names[kOldRows];
    // The entities' own layer ids while they carry row numbers.
    std::unordered_map<EntData*, unsigned short> saved;
    IdMapper rows; // layer id: row index

    LayInfo() {
        std::fill(std::begin(unused), std::end(unused), 1);
        std::fill(std::begin(colour), std::end(colour), 255);
    }

    void SetName(short index, LayerItem const& item) {
        if (index < 0 || index >= kOldRows) return;
        char name[kMaxName + 1] = "";
        const char* full = item.GetFullName(name, sizeof name, 1, '/');
        names[index] = full ? full : "";
    }
};

std::unique_ptr<LayInfo> pOldData;

void PrepareOldTable(LayerClass& layers) {
    LAYER_DiscardOldTable();
    pOldData = std::make_unique<LayInfo>();
    LayInfo& t = *pOldData;
    short next = 0;
    ForEachBelow(layers.GetLayerItem(0), [&](LayerItem const& item) {
        const unsigned short id = item.Id();
        if (item.Type() != LAYER_TYPE_USER) {
            t.rows.Add(id, kOldNoRow);
            return;
        }
        const short row = next;
        t.rows.Add(id, static_cast<unsigned short>(row));
        if (layers.IsWork(id)) t.workIndex = row;
        if (row >= kOldFilledRows) return;
        t.present[row] = true;
        t.unused[row] = 0;
        t.visible[row] = layers.IsVisible(id) ? 1 : 0;
        t.locked[row] = layers.IsLocked(id) ? 1 : 0;
        unsigned char index = 255;
        if (layers.IsUseColor(id)) layers.GetColor(id, index);
        t.colour[row] = index < 10 ? index : 255;
        t.SetName(row, item);
        ++next;
    });
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        const unsigned short own = e->m_flags.layerId;
        t.saved.emplace(e, own);
        unsigned short row = 0;
        if (t.rows.Lookup(own, &row))
            e->ChangeLayer(row, nullptr);
        else if (e->m_flags.membership == 0 && e->m_flags.deleted == 0)
            SYS_Beep(0);
    }
}

void WriteOldTable(LayInfo const& t, long stream, char mode) {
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
        const auto n = static_cast<short>(std::min<size_t>(name.size(), kMaxName) + 1);
        FILEIO_write_short(stream, mode, n);
        FILEIO_write_string(stream, mode, name.c_str(), n);
    }
}

// A row's name: n characters with the terminating zero in the file, of which at most kMaxName
// are kept. False when the count is one the file cannot hold.
bool ReadOldName(long stream, char mode, std::string& name) {
    const short n = FILEIO_read_short(stream, mode);
    if (!ReadOk() || n < 0) return false;
    name.clear();
    if (n == 0) return true;
    const long each = ENTU_MinValueBytes(mode, 1);
    if (each > 0 && n > ENTU_StreamRemaining(stream) / each) return false;
    std::vector<char> buffer(size_t(n) + 1, '\0');
    const long got = FILEIO_read_string(stream, mode, buffer.data(), n);
    if (got < 0 || !ReadOk()) return false;
    buffer[size_t(std::min<long>(got, n))] = '\0';
    name = buffer.data();
    if (name.size() > size_t(kMaxName)) name.resize(size_t(kMaxName));
    return true;
}

// The old table after its first byte; the work index in work. False when it could not be read
// or no row holding a layer was mapped last.
bool ReadOldTable(LayerClass& layers, long stream, char mode, unsigned short parent, bool inserting,
                  IdMapper& mapper, long& work) {
    FILEIO_read_char(stream, mode);
    work = FILEIO_read_short(stream, mode);
    FILEIO_read_short(stream, mode);
    FILEIO_read_short(stream, mode);
    unsigned char visible[kOldRows], locked[kOldRows], colour[kOldRows];
    bool present[kOldRows];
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
    std::vector<std::string> names(kOldRows);
    for (short i = 0; i < kOldRows; ++i)
        if (!ReadOldName(stream, mode, names[size_t(i)])) return false;

    bool lastMapped = false;
    for (short i = 0; i < kOldRows; ++i) {
        if (!present[i]) continue;
        const char* name = names[size_t(i)].empty() ? nullptr : names[size_t(i)].c_str();
        unsigned short id = LAYER_NONE;
        if (!inserting && name) id = layers.FindByName(name, LAYER_TYPE_ANY, 1, 0);
        if (id == LAYER_NONE)
            id = layers.AddLayer(i < kOldRows - 1 ? LAYER_TYPE_USER : LAYER_TYPE_SYMBOL, name,
                                 parent, 0, 0, nullptr, 0);
        lastMapped = id != LAYER_NONE;
        if (!lastMapped) continue;
        layers.SetVisible(id, visible[i] ? 1 : 0);
        layers.SetLocked(id, locked[i] ? 1 : 0);
        layers.SetColor(id, colour[i]);
        mapper.Add(static_cast<unsigned short>(i), id);
    }
    return lastMapped;
}

// ---- the tree

// The layer of a record read, added under parent (or the sibling of its name and type); its
// colour and attributes are the record's, without the work bit. LAYER_NONE when none results.
unsigned short AddRecordLayer(LayerClass& layers, LayerItem& record, unsigned short parent) {
    unsigned char type = record.Type();
    // A record of the root's type or an unknown one becomes a user layer: the tree has one root.
    if (type != LAYER_TYPE_SYMBOL && type != LAYER_TYPE_SKETCH) type = LAYER_TYPE_USER;
    const char* name = record.GetName(nullptr, 0, 0);
    pwLineFont pen = record.GetFont();
    const unsigned short id = layers.AddLayer(type, name && *name ? name : nullptr, parent, 0,
                                              *record.AssignStyle(), &pen, record.KindFlags());
    LayerItem* item = id == LAYER_NONE ? nullptr : layers.GetLayerItem(id);
    if (!item) return LAYER_NONE;
    // The colour first: setting it marks the layer as using it. The work bit stays as it is:
    // a layer taken over by name may be the document's work layer, and only SetWork moves it.
    item->SetColor(record.GetColor());
    item->SetBit(0, kAttributeBits & ~LAYER_WORK);
    const uint32_t bits = record.Attributes() & kAttributeBits & ~LAYER_WORK;
    if (bits) item->SetBit(1, bits);
    return id;
}

bool ReadOneRecord(long stream, char mode, unsigned short parent, LayerClass& layers,
                   IdMapper& mapper, LayerItem::ReadInfo& info, unsigned short& id) {
    // What a record does not say is what a new layer has.
    LayerItem record(LAYER_TYPE_USER, nullptr, LAYER_VISIBLE | LAYER_SELECTABLE, 0, nullptr, 0);
    if (!record.Read(stream, mode, info)) return false;
    id = AddRecordLayer(layers, record, parent);
    if (id == LAYER_NONE) return false;
    mapper.Add(record.Id(), id);
    return true;
}

void WriteRecord(LayerItem const& item, long stream, char mode, short fileVersion) {
    const short version = fileVersion > 8 ? 4 : 1;
    FILEIO_write_start(stream, mode, "LayerItem");
    FILEIO_write_short(stream, mode, version);
    const char* own = item.GetName(nullptr, 0, 0);
    FILEIO_write_nstring(stream, mode, own ? own : "");
    FILEIO_write_long(stream, mode, item.Id());
    FILEIO_write_pointer(stream, mode, item.Parent() ? 1 : 0);
    FILEIO_write_pointer(stream, mode, item.PrevSib() ? 1 : 0);
    FILEIO_write_pointer(stream, mode, item.NextSib() ? 1 : 0);
    FILEIO_write_pointer(stream, mode, item.FirstChild() ? 1 : 0);
    item.GetColor().Write(stream, mode);
    kvoBitField(item.Attributes()).Write(stream, mode);
    FILEIO_write_nstring(stream, mode, ""); // the second text is not kept by readers
    if (version >= 2) item.GetFont().Write(stream, mode, fileVersion);
    if (version >= 3) FILEIO_write_bool(stream, mode, *const_cast<LayerItem&>(item).AssignStyle());
    if (version >= 4) FILEIO_write_short(stream, mode, item.KindFlags());
    FILEIO_write_end(stream, mode);
}

void WriteTreeRecord(LayerClass const& layers, long stream, char mode, short fileVersion) {
    const short version = fileVersion > 8 ? 2 : 1;
    FILEIO_write_char(stream, mode, static_cast<char>(kTreeMark));
    FILEIO_write_start(stream, mode, "LayerClass");
    FILEIO_write_short(stream, mode, version);
    FILEIO_write_long(stream, mode, layers.GetWork());
    if (version >= 2) FILEIO_write_long(stream, mode, layers.GetDimLayer());
    LayerItem const* root = layers.GetLayerItem(0);
    if (root && root->FirstChild()) {
        root->FirstChild()->Write(stream, mode, fileVersion);
    } else {
        // A reader expects at least one layer record: a table of the root alone is written with
        // one unnamed user layer.
        LayerItem placeholder(LAYER_TYPE_USER, nullptr, LAYER_TYPE_USER | LAYER_VISIBLE, 0, nullptr,
                              0);
        WriteRecord(placeholder, stream, mode, fileVersion);
    }
    FILEIO_write_end(stream, mode);
}

// The layer for entities whose layer the file does not describe: a layer below the holder
// named after string 745, string 2112 and the old id.
class UnknownLayers {
public:
    UnknownLayers(LayerClass& layers, unsigned short parent) : layers_(layers), parent_(parent) {}

    unsigned short For(unsigned short oldId) {
        if (!tried_) {
            tried_ = true;
            const std::string prefix = ENTU_StringText(kHolderText, "Unknown layers");
            std::string name = layers_.MakeUniqueNameUser(prefix.c_str(), 0, parent_);
            holder_ = layers_.AddLayerUser(name.c_str(), parent_, 0);
            SYS_Beep(0);
        }
        if (holder_ == LAYER_NONE) return LAYER_NONE;
        char name[512];
        std::snprintf(
            name, sizeof name, "%s_%s_%lu", ENTU_StringText(kHolderText, "Unknown layers").c_str(),
            ENTU_StringText(kLayerText, "Layer").c_str(), static_cast<unsigned long>(oldId));
        const unsigned short id = layers_.AddLayerUser(name, holder_, 0);
        return id == LAYER_NONE ? holder_ : id;
    }

private:
    LayerClass& layers_;
    unsigned short parent_;
    bool tried_ = false;
    unsigned short holder_ = LAYER_NONE;
};

// The work layer after a read into a document: the file's, else the first user layer of the
// tree, else the first sketch layer, else a new one.
void ChooseWorkLayer(LayerClass& layers, IdMapper const& mapper, long fileWork) {
    unsigned short work = LAYER_NONE;
    unsigned short mapped = LAYER_NONE;
    if (fileWork >= 0 && fileWork <= 0xFFFF &&
        mapper.Lookup(static_cast<unsigned short>(fileWork), &mapped) && layers.LayerExists(mapped))
        work = mapped;
    if (work == LAYER_NONE) work = layers.FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE);
    if (work == LAYER_NONE) work = layers.FindFirst(LAYER_TYPE_SKETCH, 1, LAYER_NONE);
    if (work == LAYER_NONE) {
        const std::string prefix = ENTU_StringText(kWorkLayerText, "Layer");
        const std::string name = layers.MakeUniqueNameUser(prefix.c_str(), 1, 0);
        work = layers.AddLayerUser(name.c_str(), 0, 0);
        SYS_Beep(0);
    }
    if (work != LAYER_NONE) layers.SetWork(work);
}

bool HasAuxViewDimension(EntData const* e, EntData** target) {
    for (SmartStruct const* r = e->m_links; r; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->kind == LINK_AUXVIEW_DIMENSION && r->target) {
            *target = r->target;
            return true;
        }
    return false;
}

// Moves the entities read to the layers their file ids map to.
void RemapEntities(LayerClass& layers, EntListElement* first, IdMapper const& mapper,
                   unsigned short parent, bool inserting) {
    UnknownLayers unknown(layers, parent);
    bool dimensionLeft = false;
    // Entities come in runs on one layer: the last id that mapped to a layer is kept (the walk
    // only ever adds layers, so a layer found stays).
    bool mapped = false;
    unsigned short lastOld = 0, lastTo = LAYER_NONE;
    EntPrefetcher ahead(first);
    for (EntListElement* el = first; el; el = el->Next()) {
        ahead.Step();
        EntData* e = el->Data();
        if (!e) continue;
        const unsigned short old = e->m_flags.layerId;
        unsigned short to = LAYER_NONE;
        if (mapped && old == lastOld) {
            e->ChangeLayer(lastTo, nullptr);
        } else if (mapper.Lookup(old, &to) && layers.LayerExists(to)) {
            mapped = true;
            lastOld = old;
            lastTo = to;
            e->ChangeLayer(to, nullptr);
        } else if (old == kSymbolStorageLayer && e->m_flags.membership != 0) {
            // Stored symbol parts stay in storage: the layer tree never lists that layer.
        } else if (e->m_flags.membership != 0 || e->m_flags.deleted != 0) {
            e->ChangeLayer(inserting ? parent : layers.GetWork(), nullptr);
        } else if (e->m_flags.type == ENT_DIMEN && old == 0 && e->m_flags.ownerViewId != 0) {
            dimensionLeft = true; // it follows its drawing view below
        } else {
            to = unknown.For(old);
            e->ChangeLayer(to != LAYER_NONE ? to : layers.GetWork(), nullptr);
        }
        // A sketch's own layer id (S4) follows its layer; one the file does not describe becomes
        // the sketch's layer (the root stays the root).
        if (e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSubSketch)
            if (auto* sketch = dynamic_cast<SolidClass*>(e)) {
                const auto id = static_cast<unsigned short>(sketch->data.S4);
                unsigned short mapped = LAYER_NONE;
                if (mapper.Lookup(id, &mapped) && layers.LayerExists(mapped))
                    sketch->data.S4 = static_cast<short>(mapped);
                else if (id != 0)
                    sketch->data.S4 = static_cast<short>(e->m_flags.layerId);
            }
    }
    if (!dimensionLeft) return;
    for (EntListElement* el = first; el; el = el->Next()) {
        EntData* e = el->Data();
        EntData* target = nullptr;
        if (e && HasAuxViewDimension(e, &target) && layers.LayerExists(target->m_flags.layerId))
            e->ChangeLayer(target->m_flags.layerId, nullptr);
    }
}

} // namespace

// ---- IdMapper

IdMapper::IdMapper() : m_pairs(sizeof(Pair), 50) {}

short IdMapper::Add(unsigned short oldId, unsigned short newId) {
    const Pair pair{oldId, newId};
    return m_pairs.Add(&pair);
}

short IdMapper::Lookup(unsigned short oldId, unsigned short* newId) const {
    for (long i = 0; i < m_pairs.Qty(); ++i) {
        auto const* pair = static_cast<Pair const*>(m_pairs.Data(i));
        if (pair->oldId != oldId) continue;
        if (newId) *newId = pair->newId;
        return 1;
    }
    return 0;
}

// ---- LayerItem records

short LayerItem::Write(long stream, char mode, short fileVersion) const {
    if (!stream) return 0;
    WriteRecord(*this, stream, mode, fileVersion);
    return WriteTree(stream, mode, fileVersion);
}

short LayerItem::WriteTree(long stream, char mode, short fileVersion) const {
    if (!stream) return 0;
    // The same order as writing the first child's tree and then the next sibling's, without
    // one level of recursion per sibling.
    std::vector<LayerItem const*> pending;
    if (m_next) pending.push_back(m_next);
    if (m_child) pending.push_back(m_child);
    while (!pending.empty()) {
        LayerItem const* item = pending.back();
        pending.pop_back();
        WriteRecord(*item, stream, mode, fileVersion);
        if (item->m_next) pending.push_back(item->m_next);
        if (item->m_child) pending.push_back(item->m_child);
    }
    return 1;
}

short LayerItem::Read(long stream, char mode, ReadInfo& info) {
    info = ReadInfo();
    if (!stream) return 0;
    FILEIO_read_start(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    if (!ReadOk() || version < 1) return 0;
    const std::string name = ReadName(stream, mode);
    SetName(name.empty() ? nullptr : name.c_str());
    m_id = static_cast<unsigned short>(FILEIO_read_long(stream, mode));
    info.parent = FILEIO_read_pointer(stream, mode) != 0;
    info.prevSib = FILEIO_read_pointer(stream, mode) != 0;
    info.nextSib = FILEIO_read_pointer(stream, mode) != 0;
    info.firstChild = FILEIO_read_pointer(stream, mode) != 0;
    m_parent = m_prev = m_next = m_child = nullptr;
    m_color.Read(stream, mode);
    kvoBitField word(m_attributes);
    word.Read(stream, mode);
    m_attributes = word.bits;
    ReadName(stream, mode); // the second text
    if (version >= 2) m_pen.Read(stream, mode, 8);
    if (version >= 3) m_assignStyle = FILEIO_read_bool(stream, mode) ? 1 : 0;
    if (version >= 4) m_kindFlags = static_cast<unsigned char>(FILEIO_read_short(stream, mode));
    FILEIO_read_end(stream, mode);
    return ReadOk() ? 1 : 0;
}

short LayerItem::ReadSubTree(long stream, char mode, LayerClass& table, IdMapper& mapper) {
    short hasNext = 1;
    while (hasNext)
        if (!ReadSubItem(stream, mode, m_id, table, mapper, hasNext)) return 0;
    return 1;
}

short ReadSubItem(long stream, char mode, unsigned short parent, LayerClass& table,
                  IdMapper& mapper, short& hasNext) {
    // The records whose sub-layers are being read, with whether a sibling follows each; read
    // without recursion, so that a deep tree in a damaged file cannot exhaust the stack.
    struct Open {
        unsigned short parent;
        bool hasNext;
    };
    std::vector<Open> open;
    unsigned short under = parent;
    for (;;) {
        LayerItem::ReadInfo info;
        unsigned short id = LAYER_NONE;
        if (!ReadOneRecord(stream, mode, under, table, mapper, info, id)) return 0;
        if (info.firstChild) {
            open.push_back({under, info.nextSib});
            under = id;
            continue;
        }
        bool next = info.nextSib;
        while (!next && !open.empty()) {
            const Open done = open.back();
            open.pop_back();
            under = done.parent;
            next = done.hasNext;
            if (open.empty()) break;
        }
        if (open.empty()) {
            hasNext = next ? 1 : 0;
            return 1;
        }
    }
}

// ---- LayerClass

short LayerClass::WriteLayers(long stream, char mode, short fileVersion) {
    if (fileVersion >= 6) {
        if (stream) WriteTreeRecord(*this, stream, mode, fileVersion);
        return 1;
    }
    if (!stream) {
        if (mode == 0) PrepareOldTable(*this);
        return 1;
    }
    if (!pOldData) {
        SYS_Beep(0);
        return 0;
    }
    WriteOldTable(*pOldData, stream, mode);
    LAYER_DiscardOldTable();
    return 1;
}

short LayerClass::ReadLayers(long stream, char mode, EntData* lastBefore, short fileVersion,
                             const char* insertName, short remap) {
    if (!stream) return 0;
    fileio_ClearReadFailure();
    const auto mark = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    if (!ReadOk()) return 0;
    const bool inserting = insertName != nullptr;
    unsigned short parent = 0;
    if (inserting) {
        const std::string name = MakeUniqueNameUser(insertName, 0, 0);
        parent = AddLayerUser(name.c_str(), 0, 0);
        if (parent == LAYER_NONE) return 0;
    }
    IdMapper mapper;
    long work = -1;
    if (mark == kTreeMark && fileVersion > 1) {
        FILEIO_read_start(stream, mode);
        const short version = FILEIO_read_short(stream, mode);
        if (!ReadOk() || version <= 0) return 0;
        if (inserting) mapper.Add(0, parent);
        work = FILEIO_read_long(stream, mode);
        const long dimension = version >= 2 ? FILEIO_read_long(stream, mode) : -1;
        if (!ReadOk()) return 0;
        for (short hasNext = 1; hasNext;)
            if (!ReadSubItem(stream, mode, parent, *this, mapper, hasNext)) return 0;
        FILEIO_read_end(stream, mode);
        if (!ReadOk()) return 0;
        // The dimension layer follows its layer like the work layer does.
        unsigned short dim = LAYER_NONE;
        if (dimension >= 0 && dimension <= 0xFFFF &&
            mapper.Lookup(static_cast<unsigned short>(dimension), &dim) && LayerExists(dim))
            SetDimLayer(dim);
    } else if (!ReadOldTable(*this, stream, mode, parent, inserting, mapper, work)) {
        return 0;
    }

    EntListElement* first = thelist ? thelist->SetCurrent(lastBefore) : nullptr;
    if (thelist && (!lastBefore || first)) {
        if (!inserting) ChooseWorkLayer(*this, mapper, work);
        if (remap) {
            RemapEntities(*this, first, mapper, parent, inserting);
        } else {
            for (EntListElement* el = first; el; el = el->Next())
                if (EntData* e = el->Data()) e->ChangeLayer(GetWork(), nullptr);
        }
    }
    if (!remap && inserting) DeleteLayer(parent, 0, 1);
    if (!LAYER_NoticesHeld()) WINDOW_DrawPopups();
    return 1;
}

void LAYER_DiscardOldTable() {
    if (!pOldData) return;
    std::unique_ptr<LayInfo> table = std::move(pOldData);
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        auto it = table->saved.find(el->Data());
        if (it != table->saved.end()) el->Data()->ChangeLayer(it->second, nullptr);
    }
}
