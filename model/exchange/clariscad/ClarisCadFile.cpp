/*
 * Loads a drawing in file order: header, fixed database part, five tables, eight blocks, each
 * layer's object data, then a ninth block. The record readers take fields one after another and
 * mostly judge success by how far the stream moved, because the primitives return zeros past the
 * end. Counts and sizes are compared with the bytes left before memory is reserved for them. Layer
 * records are decoded from the first block in memory while their object data comes from the
 * stream, so both positions must advance together.
 */
#include "model/exchange/clariscad/ClarisCadFile.h"

#include "model/exchange/clariscad/ClarisObjHeader.h"

#include <cstring>

using namespace ClarisCad;

ClarisCADFile* clarisFile = nullptr;

namespace {

// Whether the stream advanced from at by exactly n bytes.
bool Advanced(FILE* file, long at, long n) {
    // A failed ftell at the start gives -1, which is refused before the positions are compared.
    return at >= 0 && std::ftell(file) == at + n;
}

int32_t L(FILE* f) {
    return int32_t(BIN_read_long(f));
}
int16_t S(FILE* f) {
    return int16_t(BIN_read_short(f));
}

// Reads count elements of the given size into the table; false with the reason for a count the
// rest of the file cannot hold or a short read.
template <class T>
bool ReadTable(FILE* file, long count, long remaining, const char* what, std::vector<T>& table,
               std::string& error) {
    // The product is taken in 64 bits so it cannot wrap: 3 pens of 12 bytes need 36 bytes left in
    // the file.
    if (count < 0 || int64_t(count) * T::kSize > remaining) {
        error = std::string("the ") + what + " table holds more than the file";
        return false;
    }
    table.resize(size_t(count));
    const long at = std::ftell(file);
    // The result of each element is ignored; the single position check after the loop catches a
    // short read in any of them.
    for (T& element : table)
        element.Read(file);
    if (!Advanced(file, at, count * T::kSize)) {
        error = std::string("the ") + what + " table is cut short";
        return false;
    }
    return true;
}

bool ReadBlock(FILE* file, long size, long remaining, const std::string& what,
               std::vector<unsigned char>& block, std::string& error) {
    if (size < 0 || size > remaining) {
        error = what + " is larger than the file";
        return false;
    }
    block.assign(size_t(size), 0);
    // An empty block is valid and skips the read.
    if (size && std::fread(block.data(), 1, size_t(size), file) != size_t(size)) {
        error = what + " is cut short";
        return false;
    }
    return true;
}

long Remaining(FILE* file, long fileSize) {
    const long at = std::ftell(file);
    // An unknown position, or one past the end, leaves 0 bytes, so any nonzero count or size
    // checked against it is refused.
    return at < 0 || at > fileSize ? 0 : fileSize - at;
}

} // namespace

bool SysInfo::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    // The comma operators fix the order of the reads from left to right, which must match the
    // file; the same style is used in the other records.
    s0 = S(f), s2 = S(f), l4 = L(f), l8 = L(f), s12 = S(f), l14 = L(f);
    c18 = int8_t(BIN_read_char(f)), c19 = int8_t(BIN_read_char(f));
    BIN_read_string(f, rest, sizeof rest);
    return Advanced(f, at, 128);
}

bool FileHdr::IsMagic(const unsigned char* b) {
    return std::memcmp(b, "CAD2", 4) == 0 || std::memcmp(b, "MDCA", 4) == 0;
}

// Tries the magic at the current position first, then behind a 128-byte prefix counted from the
// start of the file.
bool FileHdr::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    unsigned char m[4] = {};
    BIN_read_string(f, m, 4);
    prefixed = false;
    if (!IsMagic(m)) {
        std::rewind(f);
        unsigned char skip[128];
        if (BIN_read_string(f, skip, 128) != 128) return false;
        // Clears the first attempt's bytes so that a short read cannot mix them with new ones into
        // a magic.
        std::memset(m, 0, sizeof m);
        BIN_read_string(f, m, 4);
        if (!IsMagic(m)) return false;
        prefixed = true;
    }
    std::memcpy(magic, m, 4);
    s4 = S(f), s6 = S(f);
    BIN_read_string(f, spare, sizeof spare);
    info.Read(f);
    // The header itself is 8 + 120 + 128 = 256 bytes. With a prefix the start is offset 0, because
    // of the rewind, and the total is 384. This also covers the ignored results of the reads
    // above.
    return Advanced(f, prefixed ? 0 : at, prefixed ? 384 : 256);
}

bool DBState::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    l0 = L(f), l4 = L(f);
    r1.Read(f);
    r2.Read(f);
    return Advanced(f, at, 40);
}

bool DocRuler::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    l0 = L(f), d1 = BIN_read_double(f), d2 = BIN_read_double(f), s = S(f);
    c1 = char(BIN_read_char(f)), c2 = char(BIN_read_char(f));
    return Advanced(f, at, kSize);
}

bool DocPen::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    l0 = L(f), width = L(f), s1 = S(f), s2 = S(f);
    return Advanced(f, at, kSize);
}

bool DshIntLst::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    for (int32_t& v : l)
        v = L(f);
    return Advanced(f, at, 24);
}

bool DashPat::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    l0 = L(f);
    intervals.Read(f);
    return Advanced(f, at, kSize);
}

bool DocArrow::Read(FILE* f) {
    if (!f) return false;
    const long at = std::ftell(f);
    l0 = L(f), s = S(f), l1 = L(f), l2 = L(f);
    return Advanced(f, at, kSize);
}

bool LayState::Read(const unsigned char** c) {
    for (int32_t& v : l)
        v = int32_t(BINBUF_read_long(c));
    r1.Read(c);
    r2.Read(c);
    return true;
}

// Two sources are used: the 128-byte record comes from the cursor, the object data from the
// stream's current position. The caller must have checked that the block holds the whole record,
// since the cursor readers do not check bounds.
bool Layer::Read(const unsigned char** c, FILE* file, long remaining, std::string& error) {
    if (!c || !*c) return false;
    const unsigned char* start = *c;
    l0 = int32_t(BINBUF_read_long(c)), l1 = int32_t(BINBUF_read_long(c));
    objectCount = int32_t(BINBUF_read_long(c));
    for (int32_t& v : l3)
        v = int32_t(BINBUF_read_long(c));
    s1.Read(c);
    s2.Read(c);
    BINBUF_read_pointer(c); // a handle of the program that wrote the file
    dataSize = int32_t(BINBUF_read_long(c));
    l31 = int32_t(BINBUF_read_long(c));
    // The fields add up to 12 + 16 + 88 + 12 = 128 bytes, the 88 being two states of 44, so the
    // cursor now stands on the next layer's record.
    if (*c != start + kSize) return false;
    if (dataSize < 0 || dataSize > remaining) {
        error = "a layer's object data is larger than the file";
        return false;
    }
    // Each object needs at least 32 bytes, so 320 bytes of data allow at most 10 objects.
    if (objectCount < 0 || int64_t(objectCount) * 32 > dataSize) {
        error = "a layer's object count is more than its object data holds";
        return false;
    }
    return ReadBlock(file, dataSize, remaining, "a layer's object data", data, error);
}

// The vectors release themselves, but the two lists hold pointers this record owns, so each
// element is cast back to its type and deleted here.
DBaseRec::~DBaseRec() {
    rulers.clear();
    pens.clear();
    dashes.clear();
    arrows.clear();
    styles.clear();
    for (auto& block : blocks)
        block.clear();
    for (long i = 0; i < layers.Qty(); ++i)
        delete static_cast<Layer*>(layers.Data(i));
    for (long i = 0; i < objects.Qty(); ++i)
        delete static_cast<EntBase*>(objects.Data(i));
}

bool DBaseRec::Read(FILE* f, long fileSize, std::string& error) {
    if (!f) return false;
    const long at = std::ftell(f);
    for (int16_t& s : fixed)
        s = S(f);
    for (int32_t& l : longs)
        l = L(f);
    r1.Read(f);
    r2.Read(f);
    st1.Read(f);
    st2.Read(f);
    // Five pointers are read and dropped; they must still be consumed to keep the later fields in
    // place.
    for (int i = 0; i < 5; ++i)
        BIN_read_pointer(f);
    for (int32_t& p : kept)
        p = int32_t(BIN_read_pointer(f));
    for (int32_t& p : blockSizes)
        p = int32_t(BIN_read_pointer(f));
    for (int32_t& p : tail)
        p = int32_t(BIN_read_pointer(f));
    // The parts add up to 32 + 16 + 32 + 80 + 20 + 20 + 36 + 8 = 244 bytes. The nested reads'
    // results are ignored above, so this check must come before any count is used.
    if (!Advanced(f, at, 244)) {
        error = "the drawing database is cut short";
        return false;
    }
    // A layer number outside 1 to the layer count is replaced by the default layer: with 3 layers,
    // 0 or 4 is replaced and 3 is kept.
    if (fixed[15] <= 0 || fixed[15] > fixed[1]) fixed[15] = fixed[14];

    // The tables follow one another in the file in this order, which is not the order of their
    // counts: dashes use count 6, arrows 5 and styles 4. The remaining size is taken anew for
    // each, and the first failure stops the chain.
    if (!ReadTable(f, fixed[2], Remaining(f, fileSize), "ruler", rulers, error) ||
        !ReadTable(f, fixed[3], Remaining(f, fileSize), "pen", pens, error) ||
        !ReadTable(f, fixed[6], Remaining(f, fileSize), "dash pattern", dashes, error) ||
        !ReadTable(f, fixed[5], Remaining(f, fileSize), "arrow", arrows, error) ||
        !ReadTable(f, fixed[4], Remaining(f, fileSize), "text style", styles, error))
        return false;
    // Only eight blocks are read here; the ninth lies behind the layers' object data.
    for (int b = 0; b < 8; ++b) {
        blockAt[b] = std::ftell(f);
        if (!ReadBlock(f, blockSizes[b], Remaining(f, fileSize), "block " + std::to_string(b + 1),
                       blocks[b], error))
            return false;
    }

    const int16_t count = LayerCount();
    // Every drawing has a layer: none means the fixed part was read from the wrong place.
    if (count == 0) {
        error = "the drawing database names no layer";
        return false;
    }
    // The first block holds the layer records, so 3 layers need 384 bytes in it. This check is
    // what keeps the cursor inside the block during the loop.
    if (count < 0 || int64_t(count) * Layer::kSize > int64_t(blocks[0].size())) {
        error = "the layer count is more than the layer records hold";
        return false;
    }
    const unsigned char* cursor = blocks[0].data();
    for (int i = 0; i < count; ++i) {
        auto* layer = new Layer;
        // The list owns the layer only once it has been added; until then a failure must delete it
        // here. Layers added earlier are left to the destructor.
        if (!layer->Read(&cursor, f, Remaining(f, fileSize), error) || !layers.Add(layer)) {
            delete layer;
            if (error.empty()) error = "a layer record cannot be read";
            return false;
        }
    }
    blockAt[8] = std::ftell(f);
    return ReadBlock(f, blockSizes[8], Remaining(f, fileSize), "block 9", blocks[8], error);
}

// Pen numbers start at 1, so pen 1 is the first table entry and pen 0 gives no width. The shift
// halves the fixed value: 0x00010000, one point, becomes 0x8000, half a point.
int32_t DBaseRec::PenWidth(const DPObj& object) const {
    const int pen = object.ObjPen();
    if (pen < 1 || size_t(pen) > pens.size()) return 0;
    return pens[size_t(pen - 1)].width >> 1;
}

// Unlike pen numbers, style indexes start at 0.
int16_t DBaseRec::StFont(long i) const {
    return i >= 0 && size_t(i) < styles.size() ? styles[size_t(i)].shorts[3] : 0;
}
int16_t DBaseRec::StFace(long i) const {
    return i >= 0 && size_t(i) < styles.size() ? styles[size_t(i)].shorts[4] : 0;
}
int16_t DBaseRec::StSize(long i) const {
    return i >= 0 && size_t(i) < styles.size() ? styles[size_t(i)].shorts[5] : 0;
}

ClarisCADFile::ClarisCADFile(const char* path) {
    if (path) stream = std::fopen(path, "rb");
}

ClarisCADFile::~ClarisCADFile() {
    BIN_close_file(stream);
    stream = nullptr;
}

// The argument is unused: the stream was opened by the constructor, and a failed open is reported
// here.
bool ClarisCADFile::Read(const char*) {
    m_error.clear();
    if (!stream) {
        m_error = "the file cannot be opened";
        return false;
    }
    long size = -1;
    // The size is measured first because every later limit depends on it; the rewind then puts the
    // header read back at the start.
    if (std::fseek(stream, 0, SEEK_END) == 0) size = std::ftell(stream);
    std::rewind(stream);
    if (size < 0) {
        m_error = "the file cannot be read";
        return false;
    }
    if (!header.Read(stream)) {
        m_error = "the file is not a Claris CAD drawing";
        return false;
    }
    if (!db.Read(stream, size, m_error)) {
        // Keeps the more exact reason when the database gave one.
        if (m_error.empty()) m_error = "the drawing database cannot be read";
        return false;
    }
    // The database's counts and sizes lay out the whole file; what lies past them is data its
    // damaged structure no longer reaches.
    const long end = std::ftell(stream);
    // In a file of 1000 bytes whose layout ends at 900, this gives 100; an unknown end position
    // gives 0.
    m_unreached = end < 0 || end > size ? 0 : size - end;
    return true;
}
