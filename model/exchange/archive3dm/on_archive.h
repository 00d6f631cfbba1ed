#pragma once
// The 3DM chunk reader over a file image in memory. A chunk is a 4-byte typecode and a value:
// 4 bytes in archives up to version 4, 8 bytes from version 5. A typecode with the short bit
// carries its value and nothing else; any other chunk's value is the length of its data, whose
// last 4 bytes are a CRC-32 of the rest, nested chunks left out, when the typecode has the CRC
// bit. Every read stays
// inside the innermost open chunk: a length past its parent, a bad CRC or a read past the end
// fails and leaves the archive failed; only a table may run past the end of the file (a cut
// file), so that its whole records are read before its end fails.

#include "model/exchange/archive3dm/on_base.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Typecodes (the format's own values).
enum : uint32_t {
    TCODE_COMMENTBLOCK = 0x00000001u,
    TCODE_ENDOFFILE = 0x00007FFFu,
    TCODE_ENDOFFILE_GOO = 0x00007FFEu,
    TCODE_OPENNURBS_OBJECT = 0x00020000u,
    TCODE_INTERFACE = 0x02000000u,
    TCODE_TABLE = 0x10000000u,
    TCODE_TABLEREC = 0x20000000u,
    TCODE_USER = 0x40000000u,
    TCODE_SHORT = 0x80000000u,
    TCODE_CRC = 0x00008000u,
    TCODE_ANONYMOUS_CHUNK = TCODE_USER | TCODE_CRC,
    TCODE_MATERIAL_TABLE = TCODE_TABLE | 0x0010u,
    TCODE_LAYER_TABLE = TCODE_TABLE | 0x0011u,
    TCODE_LIGHT_TABLE = TCODE_TABLE | 0x0012u,
    TCODE_OBJECT_TABLE = TCODE_TABLE | 0x0013u,
    TCODE_PROPERTIES_TABLE = TCODE_TABLE | 0x0014u,
    TCODE_SETTINGS_TABLE = TCODE_TABLE | 0x0015u,
    TCODE_BITMAP_TABLE = TCODE_TABLE | 0x0016u,
    TCODE_USER_TABLE = TCODE_TABLE | 0x0017u,
    TCODE_GROUP_TABLE = TCODE_TABLE | 0x0018u,
    TCODE_ENDOFTABLE = 0xFFFFFFFFu,
    TCODE_PROPERTIES_OPENNURBS_VERSION = TCODE_TABLEREC | TCODE_SHORT | 0x0026u,
    TCODE_SETTINGS_UNITSANDTOLS = TCODE_TABLEREC | TCODE_CRC | 0x0031u,
    TCODE_BITMAP_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0090u,
    TCODE_MATERIAL_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0040u,
    TCODE_LAYER_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0050u,
    TCODE_LIGHT_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0060u,
    TCODE_LIGHT_RECORD_ATTRIBUTES = TCODE_INTERFACE | TCODE_CRC | 0x0061u,
    TCODE_LIGHT_RECORD_END = TCODE_INTERFACE | TCODE_SHORT | 0x006Fu,
    TCODE_USER_TABLE_UUID = TCODE_TABLEREC | TCODE_CRC | 0x0080u,
    TCODE_USER_RECORD = TCODE_TABLEREC | 0x0081u,
    TCODE_GROUP_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0073u,
    TCODE_OBJECT_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0070u,
    TCODE_DIMSTYLE_TABLE = TCODE_TABLE | 0x0020u,
    TCODE_DIMSTYLE_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0075u,
    TCODE_OBJECT_RECORD_TYPE = TCODE_INTERFACE | TCODE_SHORT | 0x0071u,
    TCODE_OBJECT_RECORD_ATTRIBUTES = TCODE_INTERFACE | TCODE_CRC | 0x0072u,
    TCODE_OBJECT_RECORD_END = TCODE_INTERFACE | TCODE_SHORT | 0x007Fu,
    TCODE_OPENNURBS_CLASS = TCODE_OPENNURBS_OBJECT | 0x7FFAu,
    TCODE_OPENNURBS_CLASS_UUID = TCODE_OPENNURBS_OBJECT | TCODE_CRC | 0x7FFBu,
    TCODE_OPENNURBS_CLASS_DATA = TCODE_OPENNURBS_OBJECT | TCODE_CRC | 0x7FFCu,
    TCODE_OPENNURBS_CLASS_USERDATA = TCODE_OPENNURBS_OBJECT | 0x7FFDu,
    TCODE_OPENNURBS_CLASS_END = TCODE_OPENNURBS_OBJECT | TCODE_SHORT | 0x7FFFu,
};

// Files above this are refused before they are read.
inline constexpr size_t kON_MaxArchiveBytes = size_t(1) << 30;
// Chunks open at once; real archives stay far below.
inline constexpr size_t kON_MaxChunkDepth = 64;

class ON_BinaryArchive {
public:
    // An archive over the bytes; the chunk value size is fixed by the start section.
    explicit ON_BinaryArchive(std::vector<unsigned char> bytes);

    // The version of the start section (2 to 8; 50, 60, 70 and 80 count as 5 to 8), 0 before.
    int Archive3dmVersion() const { return m_version; }
    void SetArchive3dmVersion(int version) { m_version = version; }
    bool Failed() const { return m_failed; }
    // Bytes left in the innermost open chunk (or the file).
    size_t Remaining() const;
    size_t Position() const { return m_pos; }
    size_t Size() const { return m_bytes.size(); }

    bool ReadBytes(size_t n, void* out);
    bool SkipBytes(size_t n);
    bool ReadChar(unsigned char& c);
    bool ReadBool(bool& b);
    bool ReadShort(int16_t& v);
    bool ReadInt(int32_t& v);
    bool ReadInt64(int64_t& v);
    bool ReadFloat(float& v);
    bool ReadDouble(double& v);
    bool ReadPoint(ON_3dPoint& p);
    bool ReadUuid(ON_UUID& id);
    bool ReadColor(ON_Color& c);
    bool ReadString(ON_wString& s);
    bool ReadString(ON_String& s);
    // A count followed by items of itemBytes each: refused when negative or when the items
    // cannot fit in what is left of the chunk.
    bool ReadCount(int32_t& n, size_t itemBytes);
    // The next 4 bytes without moving; false when fewer are left.
    bool PeekUInt32(uint32_t& v) const;
    // The chunk version byte (major in the high nibble).
    bool Read3dmChunkVersion(int& major, int& minor);

    // Opens the next chunk: typecode and value. A chunk with data becomes the innermost open
    // chunk; its CRC is checked here. False (failed) on a bad length or CRC.
    bool BeginRead3dmChunk(uint32_t& tcode, int64_t& value);
    // Skips the rest of the innermost open chunk (a short chunk needs no end).
    bool EndRead3dmChunk();
    // The next chunk's typecode and value without moving; false at the end of the open chunk.
    bool PeekAt3dmChunkType(uint32_t& tcode, int64_t& value);
    // Skips a whole chunk.
    bool SkipChunk();
    // The depth of open chunks.
    size_t Depth() const { return m_stack.size(); }

    // A buffer stored uncompressed or deflated, with its size and CRC: the size must be the
    // expected one (0 stands for an empty array).
    bool ReadCompressedBuffer(size_t expected, void* out);

    bool Fail() {
        m_failed = true;
        return false;
    }
    // Where the reader stands, failure included, to come back to after an optional part.
    struct Mark;
    Mark Tell() const;
    void Rewind(const Mark& mark);

private:
    size_t Limit() const;
    void Consume(size_t n);
    // A chunk header, outside every CRC.
    bool ReadHeader(uint32_t& tcode, int64_t& value);
    std::vector<unsigned char> m_bytes;
    size_t m_pos = 0;
    int m_version = 0;
    bool m_failed = false;
    struct Open {
        uint32_t tcode;
        size_t end;    // end of the data, the CRC excluded
        size_t outEnd; // end of the whole chunk
        bool cut;      // a table whose length ran past its parent
        bool verified; // no CRC, or the whole data matched it at the start
        uint32_t crc;  // of the bytes read at this level, when not verified
        uint32_t stored;
    };
    std::vector<Open> m_stack;
};

struct ON_BinaryArchive::Mark {
    size_t pos = 0;
    bool failed = false;
    std::vector<Open> stack;
};

// The chunk value width of an archive version: 4 up to version 4, else 8.
inline int ON_SizeofChunkLength(int version) {
    return version >= 5 ? 8 : 4;
}
