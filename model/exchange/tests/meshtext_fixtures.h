/*
 * Builds both binary formats in memory as strings, from the inside out: the number helpers give
 * bytes, the chunk helpers wrap them with an id and a size, and the outermost functions join the
 * chunks into a file. Sizes are taken from finished data, so a chunk's content must be complete
 * before it is wrapped. The two formats share only the number helpers, since their chunk headers
 * differ. Nothing checks the indices or counts passed in, which lets a test describe a malformed
 * file too.
 */
#pragma once
// Hand-built 3D Studio and trueSpace files for the tests: little-endian chunks of the fields
// the readers take.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace meshtext {

// Low byte first whatever the host's byte order: 0x4110 gives 10 41. Bits above the sixteenth are
// dropped, so counts must stay within 65535.
inline std::string U16(unsigned v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)};
}
inline std::string U32(uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}
inline std::string F32(float f) {
    uint32_t bits;
    // Copies the bit pattern; a cast to uint32_t would convert the value instead.
    std::memcpy(&bits, &f, sizeof bits);
    return U32(bits);
}

// ---- 3D Studio ----

inline std::string Chunk(unsigned id, const std::string& data) {
    // The size counts the 6 bytes of id and size as well as the data: a chunk holding one U32 says
    // 10.
    return U16(id) + U32(uint32_t(data.size() + 6)) + data;
}

struct Material3ds {
    std::string name;
    // 0 to 255 when bytes is set, otherwise the floats are written as they are.
    float r, g, b;
    bool bytes = false; // the colour as three bytes (0x0011) rather than floats (0x0010)
};
struct Object3ds {
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<unsigned, 3>> faces;
    // Material name and the indices of the faces that use it.
    std::vector<std::pair<std::string, std::vector<unsigned>>> groups;
};

inline std::string MaterialChunk(const Material3ds& m) {
    const std::string colour =
        m.bytes ? Chunk(0x0011, std::string{char(int(m.r)), char(int(m.g)), char(int(m.b))})
                : Chunk(0x0010, F32(m.r) + F32(m.g) + F32(m.b));
    // The colour chunk is nested in 0xA010, so both outer sizes include it.
    return Chunk(0xAFFF, Chunk(0xA000, m.name + '\0') + Chunk(0xA010, colour));
}

inline std::string ObjectChunk(const Object3ds& o) {
    std::string points = U16(unsigned(o.vertices.size()));
    for (const auto& v : o.vertices)
        points += F32(v[0]) + F32(v[1]) + F32(v[2]);
    std::string faces = U16(unsigned(o.faces.size()));
    // Three corner indices, then a fourth 16-bit word that is left 0.
    for (const auto& f : o.faces)
        faces += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(0);
    // The groups are appended to the face data before it is wrapped, which makes them subchunks of
    // 0x4120 that follow the face list.
    for (const auto& [name, list] : o.groups) {
        std::string g = name + '\0' + U16(unsigned(list.size()));
        for (unsigned n : list)
            g += U16(n);
        faces += Chunk(0x4130, g);
    }
    return Chunk(0x4000,
                 o.name + '\0' + Chunk(0x4100, Chunk(0x4110, points) + Chunk(0x4120, faces)));
}

// A whole file; scale < 0 writes no master scale chunk.
inline std::string File3ds(const std::vector<Material3ds>& materials,
                           const std::vector<Object3ds>& objects, float scale = -1) {
    std::string editor;
    if (scale >= 0) editor += Chunk(0x0100, F32(scale));
    for (const auto& m : materials)
        editor += MaterialChunk(m);
    for (const auto& o : objects)
        editor += ObjectChunk(o);
    return Chunk(0x4D4D, Chunk(0x0002, U32(3)) + Chunk(0x3D3D, editor));
}

// ---- trueSpace ----

inline std::string CobHeader(char form = 'B') {
    // The format letter is at index 15, just after "V00.01". Padding to 31 characters and the
    // newline make the header 32 bytes long.
    std::string h = "Caligari V00.01ALH";
    h[15] = form;
    h.resize(31, ' ');
    return h + "\n";
}
inline std::string CobChunk(const char* type, uint32_t id, uint32_t parent,
                            const std::string& data) {
    // A 20-byte header whose size field counts the data alone, unlike the 3D Studio chunk. The
    // type must have four characters to copy, hence the blank in "END ".
    return std::string(type, 4) + U16(0) + U16(4) + U32(id) + U32(parent) +
           U32(uint32_t(data.size())) + data;
}
inline std::string CobName(const std::string& name) {
    return U16(0) + U16(unsigned(name.size())) + name;
}
// Identity axes and a position translated by (tx, ty, tz).
inline std::string CobPlacement(float tx, float ty, float tz) {
    std::string s;
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f})
        s += F32(v);
    // The translation is the last column of each row, and the matrix is written row by row without
    // a fourth row.
    const float rows[3][4] = {{1, 0, 0, tx}, {0, 1, 0, ty}, {0, 0, 1, tz}};
    for (const auto& row : rows)
        for (float v : row)
            s += F32(v);
    return s;
}
struct CobFace {
    unsigned flags;
    std::vector<uint32_t> corners;
};
inline std::string CobPolH(const std::string& name, const std::vector<std::array<float, 3>>& v,
                           const std::vector<CobFace>& faces, float tx, float ty, float tz,
                           const std::string& extra = {}) {
    std::string s = CobName(name) + CobPlacement(tx, ty, tz) + U32(uint32_t(v.size()));
    for (const auto& p : v)
        s += F32(p[0]) + F32(p[1]) + F32(p[2]);
    s += U32(1) + F32(0) + F32(0); // one texture vertex: assimp wants one
    s += U32(uint32_t(faces.size()));
    for (const CobFace& f : faces) {
        s += char(f.flags);
        s += U16(unsigned(f.corners.size()));
        // A face with bit 8 set is a hole and has no material index; writing one would shift all
        // that follows.
        if (!(f.flags & 8)) s += U16(0);
        // Each corner is a vertex index and a texture vertex index, 0 being the only one written
        // above.
        for (uint32_t c : f.corners)
            s += U32(c) + U32(0);
    }
    return s + extra;
}
inline std::string CobMat1(float r, float g, float b) {
    std::string s = U16(0) + "pf" + char(0) + F32(r) + F32(g) + F32(b);
    for (float v : {1.f, 0.5f, 0.5f, 1.f, 1.f})
        s += F32(v);
    return s;
}
// The fixture of the tests: one object "Part" moved by (1, 2, 3) with a triangle, a
// quadrilateral, a hole and a five-corner face, then its material (0.5, 1, 0).
inline std::string CobFixture() {
    const std::vector<std::array<float, 3>> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                 {2, 0, 0}, {2, 1, 0}, {3, 0, 0}};
    const std::vector<CobFace> faces = {
        {0, {0, 1, 2}}, {0, {1, 4, 5, 2}}, {8, {0, 1, 3}}, {0, {0, 1, 4, 6, 5}}};
    // The material names chunk 1, the object, as its parent; that ties the two together.
    return CobHeader() + CobChunk("PolH", 1, 0, CobPolH("Part", v, faces, 1, 2, 3)) +
           CobChunk("Mat1", 2, 1, CobMat1(0.5f, 1.0f, 0.0f)) + CobChunk("END ", 3, 0, "");
}

} // namespace meshtext
