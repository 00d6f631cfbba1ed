/*
 * Walks a byte image with one cursor, m_pos, and a stack of open chunks whose top bounds what may
 * be read. The typed reads go through ReadBytes, which checks that bound, copies, and moves the
 * cursor through Consume so that running CRCs see the bytes. BeginRead3dmChunk pushes a chunk and
 * EndRead3dmChunk pops it and jumps to its end, so the calls must pair up, except for short
 * chunks, which push nothing. A failure sticks and makes later reads fail until Rewind restores an
 * earlier state. The version must be set before the first chunk header is read, since it decides
 * the header's width.
 */
#include "model/exchange/archive3dm/on_archive.h"

#include <zlib.h>

#include <cstring>
#include <limits>

ON_BinaryArchive::ON_BinaryArchive(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

size_t ON_BinaryArchive::Limit() const {
    return m_stack.empty() ? m_bytes.size() : m_stack.back().end;
}

size_t ON_BinaryArchive::Remaining() const {
    const size_t l = Limit();
    return m_pos < l ? l - m_pos : 0;
}

// Bytes read at a chunk's own level go into its CRC; the headers and data of the chunks
// nested in it do not (the archive's CRC leaves them out).
void ON_BinaryArchive::Consume(size_t n) {
    // The running sum is kept only for a chunk whose data did not match its CRC as a whole; a
    // verified one needs no second check.
    if (!m_stack.empty() && !m_stack.back().verified)
        m_stack.back().crc = uint32_t(crc32(m_stack.back().crc, m_bytes.data() + m_pos, uInt(n)));
    m_pos += n;
}

bool ON_BinaryArchive::ReadBytes(size_t n, void* out) {
    // Comparing n with what is left, instead of adding it to m_pos, keeps a huge n from wrapping
    // round.
    if (m_failed || n > Remaining()) return Fail();
    if (n) std::memcpy(out, m_bytes.data() + m_pos, n);
    Consume(n);
    return true;
}

bool ON_BinaryArchive::SkipBytes(size_t n) {
    if (m_failed || n > Remaining()) return Fail();
    Consume(n);
    return true;
}

// Moves m_pos directly, not through Consume, so that the header stays out of the parent's CRC. The
// header takes 8 bytes up to version 4 and 12 from version 5. A 4-byte value passes through
// int32_t to keep its sign: FF FF FF FF becomes -1, which BeginRead3dmChunk refuses as a length.
bool ON_BinaryArchive::ReadHeader(uint32_t& tcode, int64_t& value) {
    const size_t w = size_t(ON_SizeofChunkLength(m_version));
    if (m_failed || Remaining() < 4 + w) return Fail();
    std::memcpy(&tcode, m_bytes.data() + m_pos, 4);
    if (w == 4) {
        int32_t v = 0;
        std::memcpy(&v, m_bytes.data() + m_pos + 4, 4);
        value = v;
    } else {
        std::memcpy(&value, m_bytes.data() + m_pos + 4, 8);
    }
    m_pos += 4 + w;
    return true;
}

bool ON_BinaryArchive::ReadChar(unsigned char& c) {
    return ReadBytes(1, &c);
}

bool ON_BinaryArchive::ReadBool(bool& b) {
    unsigned char c = 0;
    if (!ReadChar(c)) return false;
    b = c != 0;
    return true;
}

// The archive is little-endian, as is every machine this runs on.
bool ON_BinaryArchive::ReadShort(int16_t& v) {
    return ReadBytes(2, &v);
}
bool ON_BinaryArchive::ReadInt(int32_t& v) {
    return ReadBytes(4, &v);
}
bool ON_BinaryArchive::ReadInt64(int64_t& v) {
    return ReadBytes(8, &v);
}
bool ON_BinaryArchive::ReadFloat(float& v) {
    return ReadBytes(4, &v);
}
bool ON_BinaryArchive::ReadDouble(double& v) {
    return ReadBytes(8, &v);
}

bool ON_BinaryArchive::ReadPoint(ON_3dPoint& p) {
    return ReadDouble(p.x) && ReadDouble(p.y) && ReadDouble(p.z);
}

bool ON_BinaryArchive::ReadUuid(ON_UUID& id) {
    return ReadBytes(16, id.bytes);
}

bool ON_BinaryArchive::ReadColor(ON_Color& c) {
    uint32_t v = 0;
    if (!ReadBytes(4, &v)) return false;
    c = ON_Color(v);
    return true;
}

bool ON_BinaryArchive::PeekUInt32(uint32_t& v) const {
    if (m_failed || Remaining() < 4) return false;
    std::memcpy(&v, m_bytes.data() + m_pos, 4);
    return true;
}

bool ON_BinaryArchive::ReadCount(int32_t& n, size_t itemBytes) {
    if (!ReadInt(n)) return false;
    if (n < 0) return Fail();
    // Dividing avoids an overflow of n * itemBytes: with 100 bytes left and items of 8 bytes, 12
    // items pass and 13 fail. The string readers rely on this when they allocate from the count
    // before reading.
    if (itemBytes && size_t(n) > Remaining() / itemBytes) return Fail();
    return true;
}

// The stored count includes the terminating zero.
bool ON_BinaryArchive::ReadString(ON_wString& s) {
    int32_t n = 0;
    if (!ReadCount(n, 2)) return false;
    std::u16string t(size_t(n), u'\0');
    if (n && !ReadBytes(size_t(n) * 2, t.data())) return false;
    while (!t.empty() && t.back() == 0)
        t.pop_back();
    s = ON_wString(std::move(t));
    return true;
}

bool ON_BinaryArchive::ReadString(ON_String& s) {
    int32_t n = 0;
    if (!ReadCount(n, 1)) return false;
    s.assign(size_t(n), '\0');
    if (n && !ReadBytes(size_t(n), s.data())) return false;
    while (!s.empty() && s.back() == 0)
        s.pop_back();
    return true;
}

bool ON_BinaryArchive::Read3dmChunkVersion(int& major, int& minor) {
    unsigned char c = 0;
    if (!ReadChar(c)) return false;
    // A byte of 0x12 gives major 1 and minor 2.
    major = c >> 4;
    minor = c & 15;
    return true;
}

bool ON_BinaryArchive::PeekAt3dmChunkType(uint32_t& tcode, int64_t& value) {
    const size_t at = m_pos;
    // Tested before ReadHeader, which would mark the archive failed: reaching the end of a chunk
    // is how the callers' loops stop, not an error.
    if (m_failed || Remaining() < size_t(4 + ON_SizeofChunkLength(m_version))) return false;
    ReadHeader(tcode, value);
    m_pos = at;
    return true;
}

bool ON_BinaryArchive::BeginRead3dmChunk(uint32_t& tcode, int64_t& value) {
    if (!ReadHeader(tcode, value)) return false;
    if (tcode & TCODE_SHORT) return true;
    // Classes nest (poly curve segments, brep curves): a bound keeps a hostile file from
    // exhausting the stack.
    if (m_stack.size() >= kON_MaxChunkDepth) return Fail();
    // A table cut short keeps its whole records readable; its end then fails.
    const bool table = (tcode & 0xF0000000u) == TCODE_TABLE && !(tcode & TCODE_CRC);
    if (table && value >= 0 && uint64_t(value) > Remaining()) {
        // Both ends are the parent's limit, so records can be read up to there; the cut flag makes
        // EndRead3dmChunk fail later.
        m_stack.push_back({tcode, Limit(), Limit(), true, true, 0, 0});
        return true;
    }
    if (value < 0 || uint64_t(value) > Remaining()) return Fail();
    // With m_pos at 100 and a length of 20, end is 120; a CRC chunk then has its data in 100 to
    // 115 and the stored sum in 116 to 119.
    const size_t end = m_pos + size_t(value);
    size_t dataEnd = end;
    bool verified = true;
    uint32_t stored = 0;
    if (tcode & TCODE_CRC) {
        if (value < 4) return Fail();
        dataEnd = end - 4;
        std::memcpy(&stored, m_bytes.data() + dataEnd, 4);
        // A chunk without nested chunks is checked at once; one with them when its end is
        // reached, over the bytes read at its own level.
        const uLong crc = crc32(0L, m_bytes.data() + m_pos, uInt(dataEnd - m_pos));
        verified = uint32_t(crc) == stored;
    }
    m_stack.push_back(
        {tcode, dataEnd, end, false, verified, uint32_t(crc32(0L, nullptr, 0)), stored});
    return true;
}

bool ON_BinaryArchive::EndRead3dmChunk() {
    if (m_stack.empty()) return Fail();
    const Open o = m_stack.back();
    // Data left unread cannot be checked: only a chunk read to its end is.
    const bool badCrc = !o.verified && m_pos == o.end && o.crc != o.stored;
    // Steps over unread data and the stored CRC. This and the pop come before the failure test, so
    // position and stack stay in step even when the chunk is bad.
    m_pos = o.outEnd;
    m_stack.pop_back();
    if (o.cut || badCrc) return Fail();
    return !m_failed;
}

ON_BinaryArchive::Mark ON_BinaryArchive::Tell() const {
    return {m_pos, m_failed, m_stack};
}

void ON_BinaryArchive::Rewind(const Mark& mark) {
    m_pos = mark.pos;
    m_failed = mark.failed;
    m_stack = mark.stack;
}

bool ON_BinaryArchive::SkipChunk() {
    uint32_t t = 0;
    int64_t v = 0;
    if (!BeginRead3dmChunk(t, v)) return false;
    return (t & TCODE_SHORT) ? true : EndRead3dmChunk();
}

bool ON_BinaryArchive::ReadCompressedBuffer(size_t expected, void* out) {
    uint32_t size = 0, crc = 0;
    unsigned char method = 0;
    if (!ReadBytes(4, &size) || !ReadBytes(4, &crc)) return false;
    if (size != expected) return Fail();
    // An empty buffer ends after its size and CRC: no method byte is read for it.
    if (size == 0) return true;
    if (!ReadChar(method)) return false;
    if (method == 0) {
        if (!ReadBytes(size, out)) return false;
    } else if (method == 1) {
        uint32_t t = 0;
        int64_t v = 0;
        if (!BeginRead3dmChunk(t, v) || t != TCODE_ANONYMOUS_CHUNK) return Fail();
        z_stream z{};
        if (inflateInit(&z) != Z_OK) return Fail();
        z.next_in = m_bytes.data() + m_pos;
        z.avail_in = uInt(Remaining());
        z.next_out = static_cast<Bytef*>(out);
        z.avail_out = size;
        // Z_FINISH wants the whole stream in one call. A stream longer than size does not reach
        // Z_STREAM_END and a shorter one leaves avail_out above zero, so both are refused.
        const int r = inflate(&z, Z_FINISH);
        const bool whole = r == Z_STREAM_END && z.avail_out == 0;
        inflateEnd(&z);
        // Stepped over through SkipBytes so that a bad CRC of the deflated bytes is seen.
        if (!whole || !SkipBytes(Remaining()) || !EndRead3dmChunk()) return Fail();
    } else {
        return Fail();
    }
    // This sum is over the plain bytes, so it covers both methods, apart from the CRC of the chunk
    // around deflated data.
    if (uint32_t(crc32(0L, static_cast<const Bytef*>(out), size)) != crc) return Fail();
    return true;
}
