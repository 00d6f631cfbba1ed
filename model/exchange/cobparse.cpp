// The trueSpace import's reading: the binary chunk walk into objects kept apart.

#include "model/exchange/cobread.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Walks a binary trueSpace file chunk by chunk and gathers its polygon objects with their
// positions, faces and colours. COB_Parse checks the file header, then hands each chunk's data to
// a ChunkReader that cannot read past that chunk, and picks the reading function by the chunk's
// four-letter type. A failed read throws Damaged, which COB_Parse turns into a message that
// refuses the whole file. A face with a bad vertex index is milder: it is dropped and counted. The
// order of chunks matters, because a material colours the object read last before it.
constexpr size_t kHeaderSize = 32, kChunkHeader = 20, kNameLimit = 255;

// The refusal of the file by the chunk at an offset.
struct Damaged {
    // Ends the sentence "the chunk ... is damaged: "; when empty, COB_Parse writes "it is cut
    // short" instead.
    std::string what;
};

// Reads one chunk's data: every read checked against the data's end.
class ChunkReader {
public:
    ChunkReader(const unsigned char* p, size_t size) : m_p(p), m_size(size) {}

    size_t Left() const { return m_size - m_at; }
    // The cursor never passes m_size, so Left() cannot wrap. Comparing n with what is left, rather
    // than adding n to the cursor, keeps a huge n from overflowing.
    void Need(size_t n, const char* what) const {
        if (n > Left()) throw Damaged{what};
    }
    unsigned U8(const char* what) {
        Need(1, what);
        return m_p[m_at++];
    }
    unsigned U16(const char* what) {
        Need(2, what);
        const unsigned v = unsigned(m_p[m_at] | m_p[m_at + 1] << 8);
        m_at += 2;
        return v;
    }
    uint32_t U32(const char* what) {
        Need(4, what);
        const unsigned char* q = m_p + m_at;
        m_at += 4;
        // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or
        // more shifted by 24 would not fit.
        return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
    }
    float F32(const char* what) {
        const uint32_t bits = U32(what);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    void Skip(size_t n, const char* what) {
        Need(n, what);
        m_at += n;
    }
    // A 16-bit length and the characters; cut to kNameLimit.
    std::string ReadString(const char* what) {
        const size_t n = U16(what);
        Need(n, what);
        // The cut shortens the result but not the step: a length of 300 keeps 255 characters and
        // still moves 300 bytes on, so the next field is read from its right place.
        std::string s(reinterpret_cast<const char*>(m_p + m_at), std::min(n, kNameLimit));
        m_at += n;
        return s;
    }
    // A 16-bit value stands before the string; it is read and dropped.
    std::string ReadName(const char* what) {
        U16(what);
        return ReadString(what);
    }
    // Moves on only when both characters match, so a caller can test for an optional block and, if
    // it is absent, go on reading from the same place.
    bool Tag(const char* tag) {
        if (Left() < 2 || m_p[m_at] != tag[0] || m_p[m_at + 1] != tag[1]) return false;
        m_at += 2;
        return true;
    }

private:
    const unsigned char* m_p;
    size_t m_size;
    size_t m_at = 0;
};

void ReadLocalAxis(ChunkReader& r) {
    r.Skip(4 * 3 * 4, "its local axes are cut short");
}

void ReadCurrentPosition(ChunkReader& r, double position[3][4]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            position[i][j] = r.F32("its position is cut short");
}

void ReadFaces(ChunkReader& r, COB_Object& object, long& damaged) {
    const uint32_t count = r.U32("its face count is missing");
    // Every face takes at least its flags and its corner count.
    if (uint64_t(count) * 3 > r.Left()) throw Damaged{"it counts more faces than it holds"};
    object.facets.reserve(count);
    const long nv = long(object.vertices.size());
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned flags = r.U8("a face is cut short");
        const unsigned n = r.U16("a face is cut short");
        const bool hole = (flags & 8) != 0;
        // A face with flag 8 lacks this 16-bit field; reading it there would shift every corner
        // after it.
        if (!hole) r.U16("a face is cut short");
        if (uint64_t(n) * 8 > r.Left()) throw Damaged{"a face counts more corners than it holds"};
        std::array<long, 4> corners{-1, -1, -1, -1};
        bool inside = true;
        // All n corners are read, even those past the fourth that are not stored, since the next
        // face begins after them. Each corner takes 8 bytes, and the first four are its vertex
        // index.
        for (unsigned k = 0; k < n; ++k) {
            const uint32_t v = r.U32("a face is cut short");
            r.U32("a face is cut short");
            if (k < 4) corners[k] = long(v);
            // The second test matters where long has 32 bits: an index above INT32_MAX would turn
            // negative there and pass the first.
            if (long(v) >= nv || v > uint32_t(INT32_MAX)) inside = false;
        }
        if (!inside && !hole) ++damaged;
        if (hole || n < 3 || n > 4 || !inside) continue;
        object.facets.push_back(corners);
    }
}

// The record is read to its end even when there is no object to colour, so a shortened material
// chunk refuses the file either way.
void ReadMaterial(ChunkReader& r, COB_Object* latest) {
    r.U16("its material number is missing");
    r.Skip(3, "its material record is cut short");
    // Braces guarantee that the three reads run from left to right, which keeps red, green and
    // blue in file order.
    const float rgb[3] = {r.F32("its colour is cut short"), r.F32("its colour is cut short"),
                          r.F32("its colour is cut short")};
    r.Skip(5 * 4, "its material record is cut short");
    if (r.Tag("e:")) {
        r.U8("its environment block is cut short");
        r.ReadString("its environment block is cut short");
    }
    if (r.Tag("t:")) {
        r.U8("its texture block is cut short");
        r.ReadString("its texture block is cut short");
        r.Skip(4 * 4, "its texture block is cut short");
    }
    if (r.Tag("b:")) {
        r.U8("its bump block is cut short");
        r.ReadString("its bump block is cut short");
        r.Skip(5 * 4, "its bump block is cut short");
    }
    if (!latest) return;
    // Scales 0..1 to 0..255, cutting the fraction: 0.5 gives 127.5 and so 127. Negative values and
    // NaN fail the first test and give 0; values above 1 give 255.
    auto byte = [](float c) {
        const double v = double(c) * 255;
        return v > 0 ? (v >= 255 ? 255 : int(v)) : 0;
    };
    latest->coloured = true;
    latest->red = byte(rgb[0]);
    latest->green = byte(rgb[1]);
    latest->blue = byte(rgb[2]);
}

void ReadPolygonObject(ChunkReader& r, COB_Object& object, long& damaged) {
    object.name = r.ReadName("its name is cut short");
    ReadLocalAxis(r);
    ReadCurrentPosition(r, object.position);
    const uint32_t nv = r.U32("its vertex count is missing");
    if (uint64_t(nv) * 12 > r.Left()) throw Damaged{"it counts more vertices than it holds"};
    object.vertices.reserve(nv);
    for (uint32_t i = 0; i < nv; ++i) {
        // The texts can be empty because the count check above already proved that 12 bytes per
        // vertex are there.
        const float x = r.F32(""), y = r.F32(""), z = r.F32("");
        object.vertices.emplace_back(x, y, z);
    }
    const uint32_t nt = r.U32("its texture-vertex count is missing");
    if (uint64_t(nt) * 8 > r.Left()) throw Damaged{"it counts more texture vertices than it holds"};
    r.Skip(size_t(nt) * 8, "");
    ReadFaces(r, object, damaged);
}

} // namespace

COB_ReadResult COB_Parse(const unsigned char* data, size_t size, const char* fileName) {
    COB_ReadResult result;
    // Clears what was gathered so far, so a refused result holds no objects and no damaged count.
    auto refuse = [&](const std::string& text) {
        result = COB_ReadResult{};
        result.message = std::string(fileName) + ": " + text;
        return result;
    };
    // The size test must come first: it lets the next two read bytes 0 to 15.
    if (size < kHeaderSize || std::memcmp(data, "Caligari", 8) != 0 || data[15] != 'B')
        return refuse("the file is not a binary trueSpace file.");
    size_t at = kHeaderSize;
    try {
        while (at < size) {
            if (size - at < kChunkHeader)
                return refuse("the chunk header at offset " + std::to_string(at) +
                              " is cut short.");
            const std::string type(reinterpret_cast<const char*>(data + at), 4);
            const unsigned char* s = data + at + 16;
            const uint32_t dataSize =
                uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
            const size_t start = at + kChunkHeader;
            const std::string chunk = "the chunk \"" + type + "\" at offset " + std::to_string(at);
            // The header check above ensures start is not beyond size, so the subtraction cannot
            // wrap.
            if (dataSize > size - start)
                return refuse(chunk + " reaches past the end of the file.");
            ChunkReader r(data + start, dataSize);
            try {
                if (type == "PolH") {
                    COB_Object object;
                    ReadPolygonObject(r, object, result.damagedFaces);
                    result.objects.push_back(std::move(object));
                } else if (type == "Mat1") {
                    ReadMaterial(r, result.objects.empty() ? nullptr : &result.objects.back());
                } else if (type == "Grou") {
                    r.ReadName("its name is cut short");
                    ReadLocalAxis(r);
                    double unused[3][4];
                    ReadCurrentPosition(r, unused);
                }
            } catch (const Damaged& d) {
                return refuse(chunk + " is damaged: " + (d.what[0] ? d.what : "it is cut short") +
                              ".");
            }
            // Data a newer file adds after the fields read is skipped with the chunk.
            at = start + dataSize;
        }
    } catch (const std::bad_alloc&) {
        return refuse("there is not enough memory to read the file.");
    }
    result.ok = true;
    return result;
}
