#include "model/entities/generic.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entheader.h"

#include <climits>
#include <cstdio>

namespace {

constexpr int32_t kSizeField = 4;
constexpr int32_t kSplitFirstBlock = 18; // a model render properties record's first block

bool IsBinary(char mode) {
    return mode == 2 || mode == 11;
}

// The native text form frames an entity's own record with the stream's size line; the record
// is text, so it is kept as the text it is, not as hexadecimal pairs.
bool IsFramedText(char mode) {
    return mode == 1;
}

// Raw bytes in and out, whatever the form of the stream.
constexpr char kRawMode = 2;

// Kinds whose record ends with the entity header (and, for the line, its curve block): points,
// lines and plain entities. Every other kind frames a record of its own behind the header.
bool HasOwnRecord(unsigned char type) {
    return type != ENT_POINT && type != ENT_LINE && type != ENT_BASE;
}

// The bytes a raw block of n bytes takes in the stream (two hex digits each in text).
long RawBytes(char mode, long n) {
    return IsBinary(mode) ? n : 2 * n;
}

} // namespace

GenericClass::GenericClass() {
    m_flags.SetType(ENT_GENERIC);
}

GenericClass::~GenericClass() {
    SafeFree(reinterpret_cast<long*>(m_data));
    SafeFree(reinterpret_cast<long*>(m_curveData));
}

short GenericClass::ReadCurveBlock(long file, char mode) {
    SafeFree(reinterpret_cast<long*>(m_curveData));
    m_curveData = nullptr;
    m_curveSize = -1;
    if (mode != 1 && mode != 2) return 0;
    if (!FILEIO_File(file)) return 0;
    fileio_ClearReadFailure();
    const long at = FILEIO_Tell(file);
    const long size = FILEIO_GetDataSize(file, mode);
    const long here = FILEIO_Tell(file);
    if (fileio_ReadFailed() || at < 0 || here < at) return 0;
    const long n = size - (here - at); // the size counts its own field
    if (n < 0 || n > INT32_MAX || n > ENTU_StreamRemaining(file)) return 0;
    if (n > 0) {
        auto* block = reinterpret_cast<unsigned char*>(SafeMalloc(n, SAFE_TAG_BLOCK));
        if (!block) return 0;
        if (FILEIO_read_rawdata(file, kRawMode, block, n) != n) {
            SafeFree(reinterpret_cast<long*>(block));
            return 0;
        }
        m_curveData = block;
    }
    m_curveSize = static_cast<int32_t>(n);
    return 1;
}

short GenericClass::WriteCurveBlock(long file, char mode) const {
    if (m_curveSize < 0 || (mode != 1 && mode != 2)) return 0;
    const long at = FILEIO_GetDataPos(file, mode);
    if (m_curveData && m_curveSize > 0)
        FILEIO_write_rawdata(file, kRawMode, m_curveData, m_curveSize);
    FILEIO_SetDataSize(file, mode, at);
    return 1;
}

short GenericClass::WriteOther(long file, char mode, short) {
    if (!file) return 0;
    if (!HasOwnRecord(m_sourceType)) return ENT_READ_KEEP;
    if (IsFramedText(mode)) {
        const long at = FILEIO_GetDataPos(file, mode);
        if (m_data && m_size > 0) FILEIO_write_rawdata(file, kRawMode, m_data, m_size);
        FILEIO_SetDataSize(file, mode, at);
        return ENT_READ_KEEP;
    }
    if (m_size < 0) {
        // The first write reproduces the record as it was read: the first block's size, its
        // bytes, then the second block with its own size.
        FILEIO_write_long(file, mode, kSplitFirstBlock);
        m_size = -m_size;
    } else {
        FILEIO_write_long(file, mode, m_size + kSizeField);
    }
    if (m_data && m_size > 0) FILEIO_write_rawdata(file, mode, m_data, m_size);
    return ENT_READ_KEEP;
}

short GenericClass::WriteHeader(long file, char mode, short flavour) {
    const unsigned char now = m_flags.redrawMark;
    m_flags.redrawMark = m_readRedrawMark;
    const short result = EntData::WriteHeader(file, mode, flavour);
    m_flags.redrawMark = now;
    return result;
}

short GenericClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file) return ENT_READ_FAILED;
    m_readRedrawMark = m_flags.redrawMark;
    m_sourceType = static_cast<unsigned char>(m_flags.type & 0xFF);
    m_wasGeneric = m_sourceType == ENT_GENERIC;
    m_flags.SetType(ENT_GENERIC);
    SafeFree(reinterpret_cast<long*>(m_data));
    m_data = nullptr;
    m_size = 0;
    if (!HasOwnRecord(m_sourceType)) return ENT_READ_KEEP;

    fileio_ClearReadFailure();
    if (IsFramedText(mode)) return ReadFramedText(file);
    int32_t size = FILEIO_read_long(file, mode);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;

    int32_t second = 0;
    if (m_sourceType == ENT_MODELRENDERPROPS && size == kSplitFirstBlock && IsBinary(mode)) {
        const long at = FILEIO_Tell(file);
        const long firstRest = kSplitFirstBlock - kSizeField;
        if (at < 0 || ENTU_StreamRemaining(file) < firstRest + kSizeField) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, at + firstRest);
        second = FILEIO_read_long(file, mode);
        FILEIO_Seek(file, mode, at);
        if (fileio_ReadFailed() || second < 0 || second > INT32_MAX - kSplitFirstBlock)
            return ENT_READ_FAILED;
        size = kSplitFirstBlock + second;
    }
    if (size != 0) {
        // The size comes from the file: it must hold the record's own size field and fit the
        // file.
        if (size < kSizeField) return ENT_READ_FAILED;
        size -= kSizeField;
        if (RawBytes(mode, size) > ENTU_StreamRemaining(file)) return ENT_READ_FAILED;
        if (size > 0) {
            auto* block = reinterpret_cast<unsigned char*>(SafeMalloc(size, SAFE_TAG_BLOCK));
            if (!block) return ENT_READ_FAILED;
            if (FILEIO_read_rawdata(file, mode, block, size) != size || fileio_ReadFailed()) {
                SafeFree(reinterpret_cast<long*>(block));
                return ENT_READ_FAILED;
            }
            m_data = block;
        }
    }
    m_size = second > 0 ? -size : size;
    return ENT_READ_KEEP;
}

short GenericClass::ReadFramedText(long file) {
    const long at = FILEIO_Tell(file);
    const long size = FILEIO_GetDataSize(file, 1);
    const long here = FILEIO_Tell(file);
    if (fileio_ReadFailed() || at < 0 || here < at) return ENT_READ_FAILED;
    long n = size - (here - at); // the size counts its own line
    if (size == 0) return ENT_READ_KEEP;
    if (n < 0 || n > INT32_MAX || n > ENTU_StreamRemaining(file)) return ENT_READ_FAILED;
    if (n > 0) {
        auto* block = reinterpret_cast<unsigned char*>(SafeMalloc(n, SAFE_TAG_BLOCK));
        if (!block) return ENT_READ_FAILED;
        if (FILEIO_read_rawdata(file, kRawMode, block, n) != n) {
            SafeFree(reinterpret_cast<long*>(block));
            return ENT_READ_FAILED;
        }
        // A record's text ends with its last line. A frame that ends inside a line, of a record
        // whose fields ended before it, counts a byte the record lost: its end is where the
        // fields end, or the next record would be read from inside itself.
        const long fields = m_fieldsEnd - here;
        if (m_fieldsEnd >= 0 && block[n - 1] != '\n') {
            if (fields <= 0 || fields >= n || block[fields - 1] != '\n') {
                SafeFree(reinterpret_cast<long*>(block));
                return ENT_READ_FAILED;
            }
            n = fields;
            FILEIO_Seek(file, 1, m_fieldsEnd);
        }
        m_data = block;
    }
    m_size = static_cast<int32_t>(n);
    return ENT_READ_KEEP;
}
