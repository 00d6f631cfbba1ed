/*
 * Reads a 3DM file from front to back, table by table, over an image loaded whole by the
 * constructor. Read3dmStartSection must come first because it sets the version the chunk headers
 * depend on; tables are then asked for in archive order, since passing over earlier ones cannot be
 * undone by asking again. BeginTable opens a table and notes its depth in m_tableDepth, the entry
 * readers take one record per call at that depth, and EndTable closes it. Read3dmEndMark finishes
 * by skipping to the end mark.
 */
#include "model/exchange/archive3dm/on_binaryfile.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

FILE* ON::OpenFile(const char* path, const char* mode) {
    return path && mode ? std::fopen(path, mode) : nullptr;
}

void ON::CloseFile(FILE* file) {
    if (file) std::fclose(file);
}

namespace {

// Reads from the file's current position and leaves closing it to the caller. A null file and one
// above the size limit both give no bytes, so the start section then fails on its first read.
std::vector<unsigned char> Slurp(FILE* file) {
    std::vector<unsigned char> bytes;
    if (!file) return bytes;
    unsigned char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        if (bytes.size() + n > kON_MaxArchiveBytes) return {};
        bytes.insert(bytes.end(), buf, buf + n);
    }
    return bytes;
}

// The tables in the order archives store them; a reader asking for one passes over those
// before it and those it does not know, but never over a later one.
int TableRank(uint32_t t) {
    static const uint32_t order[] = {
        TCODE_PROPERTIES_TABLE, TCODE_SETTINGS_TABLE,  TCODE_BITMAP_TABLE,
        TCODE_TABLE | 0x0025u,                                                // texture mappings
        TCODE_MATERIAL_TABLE,   TCODE_TABLE | 0x0023u,                        // line types
        TCODE_LAYER_TABLE,      TCODE_GROUP_TABLE,     TCODE_TABLE | 0x0019u, // fonts
        TCODE_TABLE | 0x0020u,                                                // dimension styles
        TCODE_LIGHT_TABLE,      TCODE_TABLE | 0x0022u,                        // hatch patterns
        TCODE_TABLE | 0x0021u,                                                // block definitions
        TCODE_OBJECT_TABLE,     TCODE_TABLE | 0x0026u,                        // history records
        TCODE_USER_TABLE,
    };
    for (size_t i = 0; i < std::size(order); ++i)
        if (order[i] == t) return int(i);
    return -1;
}

// When the layer table (rank 6) is wanted, the material table (rank 4) and unknown tables may be
// skipped, but the object table (rank 13) stops the search. Chunks that are not tables, such as
// the end mark, stop it too.
bool Passable(uint32_t t, uint32_t wanted) {
    if ((t & 0xF0000000u) != TCODE_TABLE || (t & TCODE_SHORT) || t == wanted) return false;
    const int rank = TableRank(t);
    return rank < 0 || rank < TableRank(wanted);
}

} // namespace

void ON_3dmProperties::Dump(ON_TextLog& log) const {
    log.Print("openNURBS version: %d\n", m_opennurbs_version);
    log.Print("property records: %d\n", m_record_count);
}

void ON_3dmSettings::Dump(ON_TextLog& log) const {
    log.Print("Unit system: %d\n", m_unit_system);
    log.Print("Absolute tolerance: %g\n", m_absolute_tolerance);
}

ON_BinaryFile::ON_BinaryFile(ON::archive_mode, FILE* file) : ON_BinaryArchive(Slurp(file)) {}

bool ON_BinaryFile::Read3dmStartSection(int* version, ON_String& comments) {
    char head[33] = {};
    if (!ReadBytes(32, head)) return false;
    if (std::memcmp(head, "3D Geometry File Format ", 24) != 0) return Fail();
    int v = 0;
    for (int i = 24; i < 32; ++i) {
        // The version is right-aligned in 8 characters: blanks are accepted only before the number
        // starts, and a field of blanks gives 0, which the range test refuses.
        if (head[i] == ' ' && v == 0) continue;
        if (head[i] < '0' || head[i] > '9') return Fail();
        v = v * 10 + (head[i] - '0');
    }
    // A field of 50 becomes 5 and 70 becomes 7, so the version tests elsewhere need only the
    // single digit.
    if (v >= 50 && v % 10 == 0) v /= 10;
    if (v < 2 || v > 8) return Fail();
    // Has to precede the comment chunk below, whose length is 4 or 8 bytes wide depending on the
    // version.
    SetArchive3dmVersion(v);
    if (version) *version = v;
    uint32_t t = 0;
    int64_t len = 0;
    if (!BeginRead3dmChunk(t, len) || t != TCODE_COMMENTBLOCK) return Fail();
    comments.assign(Remaining(), '\0');
    if (!ReadBytes(comments.size(), comments.data())) return false;
    while (!comments.empty() && comments.back() == 0)
        comments.pop_back();
    return EndRead3dmChunk();
}

// Returns false without marking the archive failed when the table is absent, and then stands
// before the chunk that stopped the search, so a later table can still be asked for. Failed()
// tells an absent table from a damaged one.
bool ON_BinaryFile::BeginTable(uint32_t tcode) {
    uint32_t t = 0;
    int64_t v = 0;
    while (PeekAt3dmChunkType(t, v) && Passable(t, tcode))
        if (!SkipChunk()) return false;
    if (Failed() || !PeekAt3dmChunkType(t, v) || t != tcode) return false;
    if (!BeginRead3dmChunk(t, v)) return false;
    // The depth with the table open; the entry readers and EndTable compare against it to notice a
    // record left open.
    m_tableDepth = Depth();
    return true;
}

bool ON_BinaryFile::BeginRead3dmDimStyleTable() {
    uint32_t t = 0;
    int64_t v = 0;
    while (PeekAt3dmChunkType(t, v) && Passable(t, TCODE_DIMSTYLE_TABLE))
        if (!SkipChunk()) return false;
    // Marked after the earlier tables are skipped and before this one is opened, so that
    // PassOverDimStyleTable can return to its header.
    m_dimStyleTable = Tell();
    return BeginTable(TCODE_DIMSTYLE_TABLE);
}

// Gives up on the table after a failed entry: the rewind also restores the failure flag and the
// open chunks, and the table is then skipped as one chunk. BeginRead3dmDimStyleTable must have set
// the mark first.
bool ON_BinaryFile::PassOverDimStyleTable() {
    Rewind(m_dimStyleTable);
    m_tableDepth = 0;
    return !Failed() && SkipChunk();
}

// Whatever the entries left unread is skipped; the end of the table must be in place.
bool ON_BinaryFile::EndTable() {
    // A depth of 0 means no table is open. A different depth means some record is still open, and
    // closing now would end that record instead of the table.
    if (Failed() || m_tableDepth == 0 || Depth() != m_tableDepth) return Fail();
    m_tableDepth = 0;
    return EndRead3dmChunk();
}

bool ON_BinaryFile::Read3dmProperties(ON_3dmProperties& p) {
    p.Default();
    if (!BeginTable(TCODE_PROPERTIES_TABLE)) return false;
    uint32_t t = 0;
    int64_t v = 0;
    for (;;) {
        if (!BeginRead3dmChunk(t, v)) return false;
        // The end mark has the short bit, so it opened nothing and must not be ended. A table
        // without the mark runs out of bytes and fails in BeginRead3dmChunk.
        if (t == TCODE_ENDOFTABLE) break;
        ++p.m_record_count;
        // This record is a short chunk, so the version number is the chunk value itself.
        if (t == TCODE_PROPERTIES_OPENNURBS_VERSION) p.m_opennurbs_version = int(v);
        if (!(t & TCODE_SHORT) && !EndRead3dmChunk()) return false;
    }
    return EndTable();
}

bool ON_BinaryFile::Read3dmSettings(ON_3dmSettings& s) {
    s.Default();
    if (!BeginTable(TCODE_SETTINGS_TABLE)) return false;
    uint32_t t = 0;
    int64_t v = 0;
    for (;;) {
        if (!BeginRead3dmChunk(t, v)) return false;
        if (t == TCODE_ENDOFTABLE) break;
        if (t == TCODE_SETTINGS_UNITSANDTOLS) {
            int32_t version = 0, units = 0;
            double tolerance = 0;
            if (!ReadInt(version) || !ReadInt(units) || !ReadDouble(tolerance)) return false;
            s.m_unit_system = units;
            s.m_absolute_tolerance = tolerance;
            // The record holds no chunks: the rest is stepped over so that its CRC is checked.
            if (!SkipBytes(Remaining())) return false;
        }
        if (!(t & TCODE_SHORT) && !EndRead3dmChunk()) return false;
    }
    return EndTable();
}

// Returns 1 for an entry, 0 at the end of the table and -1 on an error. The object is reset first,
// so it is filled only when the result is 1; a null object pointer reads the entry and drops it.
int ON_BinaryFile::ReadEntry(uint32_t recordCode, std::unique_ptr<ON_Object>* object) {
    if (object) object->reset();
    uint32_t t = 0;
    int64_t v = 0;
    if (Failed() || Depth() != m_tableDepth || !BeginRead3dmChunk(t, v)) return -1;
    if (t == TCODE_ENDOFTABLE) return 0;
    if (t & TCODE_SHORT) {
        Fail();
        return -1;
    }
    if (t != recordCode) {
        EndRead3dmChunk();
        Fail();
        return -1;
    }
    std::unique_ptr<ON_Object> o = ON_ReadObject(*this);
    if (!o || !EndRead3dmChunk()) return -1;
    if (object) *object = std::move(o);
    return 1;
}

int ON_BinaryFile::Read3dmLayer(std::unique_ptr<ON_Layer>* layer) {
    std::unique_ptr<ON_Object> o;
    const int r = ReadEntry(TCODE_LAYER_RECORD, &o);
    if (layer) layer->reset();
    if (r != 1) return r;
    // A layer of a newer layout keeps its place in the table with the defaults and no name.
    if (!ON_Layer::Cast(o.get())) {
        // The class id decides: if it creates a layer, a default layer stands in so that the
        // indexes of later layers do not shift; an object of another class is an error.
        if (!ON_Layer::Cast(ON_CreateObject(o->m_class_id).get())) return -1;
        if (layer) layer->reset(new ON_Layer);
        return 1;
    }
    if (layer) layer->reset(static_cast<ON_Layer*>(o.release()));
    return 1;
}

int ON_BinaryFile::Read3dmLight(std::unique_ptr<ON_Object>* light,
                                ON_3dmObjectAttributes* attributes) {
    // Attributes are only set to their defaults here; data after the light's object is skipped
    // when ReadEntry closes the record.
    if (attributes) attributes->Default();
    return ReadEntry(TCODE_LIGHT_RECORD, light);
}

int ON_BinaryFile::Read3dmObject(std::unique_ptr<ON_Object>* object,
                                 ON_3dmObjectAttributes* attributes, unsigned filter) {
    if (object) object->reset();
    if (attributes) attributes->Default();
    uint32_t t = 0;
    int64_t v = 0;
    if (Failed() || Depth() != m_tableDepth || !BeginRead3dmChunk(t, v)) return -1;
    if (t == TCODE_ENDOFTABLE) return 0;
    if (t != TCODE_OBJECT_RECORD) {
        if (!(t & TCODE_SHORT)) EndRead3dmChunk();
        Fail();
        return -1;
    }
    int64_t type = 0;
    if (!BeginRead3dmChunk(t, type) || t != TCODE_OBJECT_RECORD_TYPE) {
        Fail();
        return -1;
    }
    // The type is a bit mask and a filter of 0 accepts all objects. With filter 5, type 4 is read,
    // while type 2 shares no bit, so its record is skipped and 2 is returned with no object.
    if (filter && !(unsigned(type) & filter)) return EndRead3dmChunk() ? 2 : -1;
    std::unique_ptr<ON_Object> o = ON_ReadObject(*this);
    if (!o) return -1;
    // The attributes chunk, then anything up to the record's end mark.
    while (Remaining() > 0) {
        if (!BeginRead3dmChunk(t, v)) return -1;
        if (t == TCODE_OBJECT_RECORD_END) break;
        if (t == TCODE_OBJECT_RECORD_ATTRIBUTES && attributes) {
            // Damaged attributes leave the defaults; the object stays.
            const size_t depth = Depth();
            // Read into a local first, so that a partly read set never reaches the caller.
            ON_3dmObjectAttributes read;
            if (read.Read(*this) && !Failed()) *attributes = read;
            // Attributes that merely report false are tolerated, but a failed archive or a changed
            // depth is not: the end call below would close the wrong chunk.
            if (Failed() || Depth() != depth) return -1;
        }
        if (!(t & TCODE_SHORT) && !EndRead3dmChunk()) return -1;
    }
    if (!EndRead3dmChunk()) return -1;
    // Handed over only after the record has closed well, so a bad record leaves the caller's
    // object empty.
    if (object) *object = std::move(o);
    return 1;
}

// Leaves the table open after its id chunk, ready for Read3dmAnonymousUserTable to take the user
// record.
bool ON_BinaryFile::BeginRead3dmUserTable(ON_UUID& pluginId) {
    if (!BeginTable(TCODE_USER_TABLE)) return false;
    uint32_t t = 0;
    int64_t v = 0;
    if (!BeginRead3dmChunk(t, v) || t != TCODE_USER_TABLE_UUID || !ReadUuid(pluginId) ||
        !EndRead3dmChunk())
        return Fail();
    return true;
}

bool ON_BinaryFile::Read3dmAnonymousUserTable(std::vector<unsigned char>& goo) {
    uint32_t t = 0;
    int64_t v = 0;
    if (!BeginRead3dmChunk(t, v) || t != TCODE_USER_RECORD) return Fail();
    // The record's length was checked against its parent on opening, so this allocation cannot
    // exceed the bytes held in memory.
    goo.assign(Remaining(), 0);
    if (!ReadBytes(goo.size(), goo.data())) return false;
    return EndRead3dmChunk();
}

bool ON_BinaryFile::Read3dmEndMark(size_t* fileLength) {
    uint32_t t = 0;
    int64_t v = 0;
    while (PeekAt3dmChunkType(t, v) && t != TCODE_ENDOFFILE)
        if (!SkipChunk()) return false;
    if (!BeginRead3dmChunk(t, v) || t != TCODE_ENDOFFILE) return Fail();
    // Starts at zero because up to version 4 only the low 4 bytes are filled, which is enough on a
    // little-endian machine.
    uint64_t length = 0;
    if (!ReadBytes(size_t(ON_SizeofChunkLength(Archive3dmVersion())), &length)) return false;
    if (fileLength) *fileLength = size_t(length);
    return EndRead3dmChunk();
}
