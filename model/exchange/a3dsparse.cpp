// The 3D Studio import's reading: the chunk walk, the tables, triangle merging and the plan
// of the meshes.

#include "model/exchange/a3dsread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Turns the bytes of a 3DS file into one model of materials, vertices and polygons, then splits
// its polygons into mesh plans. A chunk is a two-byte id and a four-byte length that counts this
// six-byte header, followed by its data. A3DS_Parse reads materials before objects, because face
// groups find their material by name, and merges triangles once all objects are in. A bad file is
// thrown as Refused from any depth and becomes the model's message. A3DS_PlanMeshes indexes the
// tables unchecked, so it needs a model that parsed with ok set.
constexpr double kUserScale = 1.0, kFaceDelta = 0.01, kConvexity = 0.1, kColourFactor = 255.9;

// A refusal of the file, with the message shown to the user.
struct Refused {
    std::string message;
};

std::string Format(const char* format, const char* path) {
    char text[1200];
    std::snprintf(text, sizeof text, format, path);
    return text;
}

// Built byte by byte, so neither alignment nor the machine's byte order matters: 10 41 gives
// 0x4110. The caller must have checked that the bytes exist.
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const unsigned char* p) {
    // Each byte is widened before its shift, since a top byte of 128 or more shifted by 24 would
    // overflow a signed int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
float LeFloat(const unsigned char* p) {
    const uint32_t bits = Le32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

Pt3D Add(Pt3D a, Pt3D b) {
    return Pt3D(a.x + b.x, a.y + b.y, a.z + b.z);
}
Pt3D Half(Pt3D a) {
    return Pt3D(a.x / 2, a.y / 2, a.z / 2);
}
double Dot(Pt3D a, Pt3D b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(Dot(v, v));
    // A zero or NaN length gives the zero vector in place of a division, so a triangle without
    // area has a zero normal.
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : Pt3D(0, 0, 0);
}

// The walk of the whole file: every chunk it passes must fit its parent.
class ChunkWalk {
public:
    ChunkWalk(const unsigned char* data, size_t size, const char* path)
        : m_data(data), m_size(size), m_path(path) {}

    // The data of the first chunk with the id in the run [from, end), its data length in *length;
    // null when none. A chunk that does not fit refuses the file.
    const unsigned char* getchunk(size_t from, size_t end, unsigned id, long* length,
                                  size_t* next = nullptr) const {
        while (from < end) {
            // The header is read only once six bytes are known to remain. The subtraction cannot
            // wrap, as from is below end here.
            if (end - from < 6) Fail(from, 0, "is cut short");
            const unsigned cid = Le16(m_data + from);
            const uint32_t len = Le32(m_data + from + 2);
            // A length under 6 would make len - 6 wrap, and a length of 0 would keep the walk on
            // the same chunk forever.
            if (len < 6 || len > end - from) Fail(from, cid, "does not fit its enclosing data");
            if (cid == id) {
                *length = long(len - 6);
                // Lets the caller resume behind the match. A chunk at offset 100 with length 20
                // has its data at 106, a data length of 14 and its successor at 120. When nothing
                // matches, length and next stay untouched.
                if (next) *next = from + len;
                return m_data + from + 6;
            }
            from += len;
        }
        return nullptr;
    }
    // Throws and never returns, so code after a failed check may rely on the condition that was
    // tested.
    [[noreturn]] void Fail(size_t at, unsigned id, const char* what) const {
        char text[1200];
        std::snprintf(text, sizeof text, "%s: the chunk 0x%04X at offset %zu %s.\n", m_path, id, at,
                      what);
        throw Refused{text};
    }
    size_t Offset(const unsigned char* p) const { return size_t(p - m_data); }
    const unsigned char* Data() const { return m_data; }

private:
    const unsigned char* m_data;
    size_t m_size;
    const char* m_path;
};

// A NUL-terminated name inside [p, p + room); its length with the terminator.
size_t NameLength(const ChunkWalk& walk, const unsigned char* p, size_t room, unsigned id) {
    const void* nul = std::memchr(p, 0, room);
    if (!nul) walk.Fail(walk.Offset(p), id, "holds a name without terminator");
    // Counting the terminator makes the result the offset of whatever follows the name; the text
    // itself is one shorter. "Red" gives 4.
    return size_t(static_cast<const unsigned char*>(nul) - p) + 1;
}

// The colour of a colour chunk's data: floats (0x0010) or bytes / 256 (0x0011); another id
// gives the previous call's colour.
std::array<float, 3> get3dscolor(const ChunkWalk& walk, const unsigned char* chunk, long length,
                                 std::array<float, 3>& previous) {
    if (length < 6) walk.Fail(walk.Offset(chunk), 0xA010, "holds no colour");
    const unsigned id = Le16(chunk);
    const uint32_t len = Le32(chunk + 2);
    if (len < 6 || len > uint32_t(length)) walk.Fail(walk.Offset(chunk), id, "does not fit");
    if (id == 0x0010) {
        if (len < 6 + 12) walk.Fail(walk.Offset(chunk), id, "holds fewer than three floats");
        previous = {LeFloat(chunk + 6), LeFloat(chunk + 10), LeFloat(chunk + 14)};
    } else if (id == 0x0011) {
        if (len < 6 + 3) walk.Fail(walk.Offset(chunk), id, "holds fewer than three bytes");
        // Dividing by 256 keeps each value below 1. With ColourByte's factor a byte of 128 becomes
        // 0.5, then 127.95, and ends as 127.
        previous = {chunk[6] / 256.0f, chunk[7] / 256.0f, chunk[8] / 256.0f};
    }
    return previous;
}

int ColourByte(float c) {
    const double v = double(c) * kColourFactor;
    // Written as a negation so that NaN, for which each comparison is false, also gives 0. At the
    // other end 1.0 becomes 255.9 and is held at 255.
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : int(v);
}

void AddMaterial(std::vector<material>& mattab, material m) {
    // The first material of a name wins. Face groups look materials up by name, so a second one
    // could not be reached.
    for (const material& old : mattab)
        if (old.name == m.name) return;
    if (mattab.size() == mattab.capacity()) mattab.reserve(mattab.size() + 32);
    mattab.push_back(std::move(m));
}

void LeftOut(A3DS_Model& model, const std::string& kind) {
    for (auto& [k, n] : model.leftOut)
        if (k == kind) {
            ++n;
            return;
        }
    model.leftOut.emplace_back(kind, 1);
}

void ReadMaterials(const ChunkWalk& walk, size_t from, size_t end, A3DS_Model& model) {
    // Lives across the loop, so a colour chunk of another id takes the colour last read from an
    // earlier material, or black if there was none.
    std::array<float, 3> previous{0, 0, 0};
    long length = 0;
    size_t next = 0;
    while (const unsigned char* mat = walk.getchunk(from, end, 0xAFFF, &length, &next)) {
        // Has to come before the continue below, or a material without a name would be found again
        // without end.
        from = next;
        const size_t start = walk.Offset(mat), stop = start + size_t(length);
        long nameLength = 0, colourLength = 0;
        const unsigned char* name = walk.getchunk(start, stop, 0xA000, &nameLength);
        const unsigned char* colour = walk.getchunk(start, stop, 0xA010, &colourLength);
        // A material without its name or colour (a damaged chunk id) costs itself alone, and
        // its faces take the first material, as any face of an unknown material does.
        if (!name || !colour) {
            LeftOut(model, "materials without a name or colour");
            continue;
        }
        const size_t n = NameLength(walk, name, size_t(nameLength), 0xA000);
        const std::array<float, 3> c = get3dscolor(walk, colour, colourLength, previous);
        AddMaterial(model.mattab, {std::string(reinterpret_cast<const char*>(name), n - 1),
                                   ColourByte(c[0]), ColourByte(c[1]), ColourByte(c[2])});
    }
}

// The ids the mesh data chunk may hold besides objects and materials: versions, scale,
// backgrounds, shadows, ambient light, fog, distance cue, default view, viewport layout.
bool KnownEditorChunk(unsigned id) {
    // Decides only which chunks get noted as unknown. Objects and materials are listed as well,
    // because separate passes read them.
    static const unsigned known[] = {0x3D3E, 0x0100, 0x1100, 0x1101, 0x1200, 0x1201, 0x1300, 0x1301,
                                     0x1400, 0x1410, 0x1420, 0x1430, 0x1440, 0x1450, 0x1460, 0x1470,
                                     0x1500, 0x2100, 0x2200, 0x2201, 0x2210, 0x2300, 0x2301, 0x2302,
                                     0x2303, 0x3000, 0x7001, 0xAFFF, 0x4000};
    return std::find(std::begin(known), std::end(known), id) != std::end(known);
}

// Appends one object's mesh to the shared tables: first the vertices, then the faces that index
// them, then the materials that the groups give those faces. An object without a mesh is only
// counted as left out.
void ReadObject(const ChunkWalk& walk, const unsigned char* object, long length, double scale,
                A3DS_Model& model, const char* path) {
    const size_t start = walk.Offset(object), stop = start + size_t(length);
    // The search stops after 513 bytes, so a name may have at most 512 characters before its
    // terminator.
    const size_t nameLength =
        NameLength(walk, object, std::min<size_t>(size_t(length), 513), 0x4000);
    long meshLength = 0;
    const unsigned char* trimesh = walk.getchunk(start + nameLength, stop, 0x4100, &meshLength);
    if (!trimesh) {
        long other = 0;
        if (walk.getchunk(start + nameLength, stop, 0x4600, &other))
            LeftOut(model, "lights");
        else if (walk.getchunk(start + nameLength, stop, 0x4700, &other))
            LeftOut(model, "cameras");
        else
            LeftOut(model, "objects of no known kind");
        return;
    }
    ++model.meshObjects;
    const size_t meshStart = walk.Offset(trimesh), meshStop = meshStart + size_t(meshLength);
    // The file numbers vertices from 0 within each object, while verttab holds those of all
    // objects. With 8 vertices already present, corner 2 of this object becomes index 10.
    const size_t vertexBase = model.verttab.size();

    long vlen = 0;
    const unsigned char* points = walk.getchunk(meshStart, meshStop, 0x4110, &vlen);
    if (!points) throw Refused{Format("%s: points array not found\n", path)};
    if (vlen < 2) walk.Fail(walk.Offset(points), 0x4110, "holds no vertex count");
    const size_t nv = Le16(points);
    // Two bytes of count and twelve for each vertex: 8 vertices need 98 bytes. Checking this first
    // keeps the reads below inside the chunk.
    if (2 + nv * 12 > size_t(vlen))
        walk.Fail(walk.Offset(points), 0x4110, "counts more vertices than it holds");

    long flen = 0;
    const unsigned char* faces = walk.getchunk(meshStart, meshStop, 0x4120, &flen);
    if (!faces) throw Refused{Format("%s: face array not found\n", path)};
    if (flen < 2) walk.Fail(walk.Offset(faces), 0x4120, "holds no face count");
    const size_t nf = Le16(faces);
    if (2 + nf * 8 > size_t(flen))
        walk.Fail(walk.Offset(faces), 0x4120, "counts more faces than it holds");

    while (model.verttab.capacity() < vertexBase + nv)
        model.verttab.reserve(model.verttab.capacity() + 256);
    for (size_t i = 0; i < nv; ++i) {
        const unsigned char* p = points + 2 + i * 12;
        // Turns the point a quarter turn about x: with scale 1, the file's (1, 2, 3) becomes (1,
        // -3, 2). It is a rotation and not a mirroring, so the winding of the faces survives.
        model.verttab.emplace_back(LeFloat(p) / scale, -LeFloat(p + 8) / scale,
                                   LeFloat(p + 4) / scale);
    }
    const size_t polyBase = model.polytab.size();
    model.polytab.reserve(polyBase + nf);
    for (size_t i = 0; i < nf; ++i) {
        const unsigned char* f = faces + 2 + i * 8;
        const unsigned a = Le16(f), b = Le16(f + 2), c = Le16(f + 4);
        if (a >= nv || b >= nv || c >= nv)
            walk.Fail(walk.Offset(faces), 0x4120, "names a corner beyond its vertex list");
        A3DS_Polygon poly;
        poly.corner[0] = int32_t(vertexBase + a);
        // The corners are stored as a, c, b, while the normal below is taken in the file's order
        // a, b, c. The convexity test and A3DS_PlanMeshes both count on this reversed order.
        poly.corner[1] = int32_t(vertexBase + c);
        poly.corner[2] = int32_t(vertexBase + b);
        const Pt3D& pa = model.verttab[vertexBase + a];
        const Pt3D& pb = model.verttab[vertexBase + b];
        const Pt3D& pc = model.verttab[vertexBase + c];
        poly.normal = Unit((pb - pa) ^ (pc - pa));
        model.polytab.push_back(poly);
    }

    // The material groups after the face records.
    size_t from = walk.Offset(faces) + 2 + nf * 8;
    const size_t faceStop = walk.Offset(faces) + size_t(flen);
    long glen = 0;
    size_t next = 0;
    while (const unsigned char* group = walk.getchunk(from, faceStop, 0x4130, &glen, &next)) {
        from = next;
        const size_t n = NameLength(walk, group, size_t(glen), 0x4130);
        if (n + 2 > size_t(glen)) walk.Fail(walk.Offset(group), 0x4130, "holds no face count");
        const size_t count = Le16(group + n);
        if (n + 2 + count * 2 > size_t(glen))
            walk.Fail(walk.Offset(group), 0x4130, "counts more faces than it holds");
        const std::string name(reinterpret_cast<const char*>(group), n - 1);
        int32_t index = 0;
        for (size_t m = 0; m < model.mattab.size(); ++m)
            if (model.mattab[m].name == name) {
                index = int32_t(m);
                break;
            }
        // An unknown name means material 0, which a file without materials does not have.
        if (model.mattab.empty()) index = -1;
        for (size_t k = 0; k < count; ++k) {
            const size_t face = Le16(group + n + 2 + k * 2);
            if (face >= nf)
                walk.Fail(walk.Offset(group), 0x4130, "names a face beyond its face list");
            // Face numbers count within this object, hence polyBase. A face named by two groups
            // keeps the material of the later one.
            model.polytab[polyBase + face].material = index;
        }
    }
}

// Compares indexes and not positions, so two vertices at the same place do not join faces.
bool SameVertex(int32_t a, int32_t b) {
    return a == b;
}

} // namespace

// Makes one pass over neighbours in the table and joins two that share a material, nearly a normal
// and an edge, provided the result is convex. Faces that touch but are not adjacent in the table
// stay apart.
long A3DS_MergeTriangles(std::vector<A3DS_Polygon>& polytab, const std::vector<Pt3D>& verttab) {
    long merges = 0;
    const size_t n = polytab.size();
    // Adding to i, instead of subtracting from n, keeps an empty table from wrapping. The table
    // keeps its size until the loop is over.
    for (size_t i = 0; i + 1 < n;) {
        A3DS_Polygon& p = polytab[i];
        A3DS_Polygon& q = polytab[i + 1];
        // Sums the differences of the three components: (0, 0, 1) against (0, 0.02, 0.9998) gives
        // 0.0202, which is over the limit of 0.01, so they stay apart.
        const double delta = std::fabs(p.normal.x - q.normal.x) +
                             std::fabs(p.normal.y - q.normal.y) +
                             std::fabs(p.normal.z - q.normal.z);
        if (p.material != q.material || delta > kFaceDelta || p.count < 3 || q.count < 3) {
            ++i;
            continue;
        }
        int k = -1, m = -1;
        for (int a = 0; a < p.count && k < 0; ++a) {
            // The edge that ends at corner a, with the modulo wrapping corner 0 back to the last.
            // Two faces wound alike run along a shared edge in opposite directions, so q is
            // searched for the edge from to back to from.
            const int32_t from = p.corner[(a + p.count - 1) % p.count], to = p.corner[a];
            for (int b = 0; b < q.count; ++b)
                if (SameVertex(q.corner[(b + q.count - 1) % q.count], to) &&
                    SameVertex(q.corner[b], from)) {
                    k = a;
                    m = b;
                    break;
                }
        }
        if (k < 0) {
            ++i;
            continue;
        }
        std::vector<int32_t> merged;
        for (int a = 0; a < p.count; ++a) {
            merged.push_back(p.corner[a]);
            if (a == (k + p.count - 1) % p.count)
                for (int b = (m + 1) % q.count; q.corner[b] != p.corner[k]; b = (b + 1) % q.count)
                    merged.push_back(q.corner[b]);
        }
        const Pt3D average = Half(Add(p.normal, q.normal));
        const size_t c = merged.size();
        bool convex = c <= 8;
        for (size_t t = 0; convex && t < c; ++t) {
            const Pt3D& u = verttab[size_t(merged[(t + c - 2) % c])];
            const Pt3D& v = verttab[size_t(merged[(t + c - 1) % c])];
            const Pt3D& w = verttab[size_t(merged[t])];
            // The product is positive at a convex corner of the reversed ring and grows with its
            // edges. With a unit normal, a right angle between edges of 1 gives 1 and passes;
            // between edges of 0.3 it gives 0.09 and stops the merge.
            if (Dot((u - v) ^ (w - v), average) < kConvexity) convex = false;
        }
        if (!convex) {
            ++i;
            continue;
        }
        p.normal = average;
        p.count = int32_t(c);
        for (size_t t = 0; t < c; ++t)
            p.corner[t] = merged[t];
        // A count of 0 marks q as absorbed until the erase at the end. Stepping over both means a
        // merged polygon is not extended again in this call.
        q.count = 0;
        ++merges;
        i += 2;
    }
    // The erase keeps the order of the rest, on which the grouping in A3DS_PlanMeshes depends.
    if (merges > 0) std::erase_if(polytab, [](const A3DS_Polygon& p) { return p.count == 0; });
    return merges;
}

A3DS_Model A3DS_Parse(const unsigned char* data, size_t size, const char* path) {
    A3DS_Model model;
    try {
        if (size < 2 || Le16(data) != 0x4D4D)
            throw Refused{Format("%s is not a valid 3DS file.\n", path)};
        ChunkWalk walk(data, size, path);
        if (size < 6 || Le32(data + 2) < 6 || Le32(data + 2) > size)
            walk.Fail(0, 0x4D4D, "does not fit the file");
        long length = 0;
        const unsigned char* editor = walk.getchunk(6, size, 0x3D3D, &length);
        if (!editor) throw Refused{Format("%s has no MDATA chunk.\n", path)};
        const size_t start = walk.Offset(editor);

        double scale = 1.0 / kUserScale;
        long slen = 0;
        // This search, like those for materials and objects, runs to the end of the file and not
        // just of the editor chunk, so the chunks it passes there must fit too.
        if (const unsigned char* ms = walk.getchunk(start, size, 0x0100, &slen)) {
            if (slen < 4) walk.Fail(walk.Offset(ms) - 6, 0x0100, "holds no scale");
            const double master = LeFloat(ms);
            // A scale of 0 or one that is not a number would make every point infinite.
            scale = std::isfinite(master) && master != 0 ? master / kUserScale : 1.0;
        }
        ReadMaterials(walk, start, size, model);
        // A chunk of no id the mesh data knows is passed over: a damaged id hides an object.
        for (size_t at = start, stop = start + size_t(length); at < stop;) {
            if (stop - at < 6) walk.Fail(at, 0, "is cut short");
            const unsigned id = Le16(data + at);
            const uint32_t len = Le32(data + at + 2);
            if (len < 6 || len > stop - at) walk.Fail(at, id, "does not fit its enclosing data");
            if (!KnownEditorChunk(id)) {
                LeftOut(model, "chunks of unknown kind");
                char note[200];
                std::snprintf(note, sizeof note,
                              "the chunk 0x%04X of %u bytes at offset %zu is of no kind the "
                              "format knows; it was passed over",
                              id, unsigned(len), at);
                model.notes.push_back(note);
            }
            at += len;
        }
        size_t from = start, next = 0;
        long olen = 0;
        while (const unsigned char* object = walk.getchunk(from, size, 0x4000, &olen, &next)) {
            from = next;
            ReadObject(walk, object, olen, scale, model, path);
        }
        // Needs the materials already assigned, since it compares them. Faces of different objects
        // never merge, because their vertex indexes differ.
        A3DS_MergeTriangles(model.polytab, model.verttab);
        bool unnamed = false;
        for (A3DS_Polygon& p : model.polytab)
            if (p.material < 0 || size_t(p.material) >= model.mattab.size()) {
                // This is the index the default material gets when it is appended after the loop:
                // with 3 materials, each such face gets 3.
                p.material = int32_t(model.mattab.size());
                unnamed = true;
            }
        if (unnamed) model.mattab.push_back({"Default Material", 128, 128, 128});
        model.ok = true;
    } catch (const Refused& r) {
        // Drops whatever was read so far, so a refused file yields no partial model, only the
        // message.
        model = A3DS_Model{};
        model.message = r.message;
    } catch (const std::bad_alloc&) {
        model = A3DS_Model{};
        model.message = "FATAL ERROR: out of memory\n";
    }
    return model;
}

// Puts a polygon into the current plan while grouping is on and its colour matches the previous
// one's. Only runs are grouped: red, blue, red gives three plans. The degenerate count is added
// to, not reset, and its pointer may be null.
std::vector<A3DS_MeshPlan> A3DS_PlanMeshes(const A3DS_Model& model, bool groupMesh,
                                           long* degenerate) {
    std::vector<A3DS_MeshPlan> plans;
    if (model.polytab.empty()) return plans;
    int32_t last = model.polytab.front().material;
    bool open = false;
    for (const A3DS_Polygon& p : model.polytab) {
        const int32_t* h = p.corner;
        // Compares the vertex indexes of the first three corners. A skipped polygon leaves last
        // and open alone, so it does not break a run.
        if (p.count < 3 || h[0] == h[1] || h[1] == h[2] || h[0] == h[2]) {
            if (degenerate && p.count > 0) ++*degenerate;
            continue;
        }
        // Reading the corners backwards undoes the reversed storage and gives the facet the file's
        // winding.
        const Pt3D p1 = model.verttab[size_t(h[2])], p2 = model.verttab[size_t(h[1])],
                   p3 = model.verttab[size_t(h[0])];
        // A facet takes four points, so a triangle repeats its first.
        const Pt3D p4 = p.count >= 4 ? model.verttab[size_t(h[3])] : p1;
        const material& a = model.mattab[size_t(p.material)];
        const material& b = model.mattab[size_t(last)];
        // Materials with different names but equal colours count as the same, as a plan carries
        // only a colour.
        const bool same =
            p.material == last || (a.red == b.red && a.green == b.green && a.blue == b.blue);
        if (!(open && groupMesh && same)) {
            plans.emplace_back();
            open = true;
        }
        A3DS_MeshPlan& plan = plans.back();
        plan.facets.push_back({p1, p2, p3, p4});
        plan.red = a.red;
        plan.green = a.green;
        plan.blue = a.blue;
        last = p.material;
    }
    return plans;
}
