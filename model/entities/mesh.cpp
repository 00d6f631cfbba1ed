// The mesh entity: construction, array assembly, the file record, undo, extents and face list.
#include "model/entities/mesh.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/v3.h"
#include "model/curves/curverecord.h"
#include "model/entities/entheader.h"
#include "model/geometry/v3view.h"
#include "model/preferences/displayprefs.h"
#include "model/surfaces/surfutil.h"
#include "model/undo/undo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// WriteOther puts this first in the record, and ReadOther declines a record with another value. A
// change to the field order needs both functions changed together.
constexpr short kRecordVersion = 1;

// A corner list of n points as vertices, or nothing when memory is short.
bool Fill(std::vector<DPt3D>& out, Pt3D const* pts, long n) {
    // The callers rule out n below 1, so the conversion to size_t cannot wrap.
    try {
        out.resize(size_t(n));
    } catch (std::bad_alloc const&) {
        SafeCheckPtr(nullptr, "MeshClass");
        return false;
    }
    // With null pts the list still gets n default points, and the result is true.
    for (long i = 0; pts && i < n; ++i)
        out[size_t(i)] = DPt3D(pts[i]);
    return true;
}

// The undo record of the mesh data: this head, then the vertices, normals and facets.
struct SavedMesh {
    // The counts come first because they fix the length of everything after the head:
    // RestoreMeshData works out the expected size from them.
    int32_t vertices, normals, facets;
    unsigned char reversed, spareByte;
    int16_t spacingKind, spareShorts[3];
    double extrude[3], sparePoint[3];
    double numCurves, numSamples, spareDoubles[5];
};

} // namespace

MeshClass::MeshClass() {
    defaultSettings();
}

MeshClass::MeshClass(Pt3D* pts, long n) : MeshClass() {
    // Any other corner count leaves the default mesh, with no facets.
    if (!pts || (n != 3 && n != 4)) return;
    const Pt3D normal = V3TriNormal(pts[0], pts[1], pts[2]);
    // The normal comes from the first three corners, also for a quad, and is repeated so that
    // there is one per corner.
    const std::vector<Pt3D> normals(size_t(n), normal);
    AssignPts(pts, n);
    AssignVertex(pts, n);
    AssignNormals(normals.data(), n);
    // A fourth index of -1 marks a triangle. The normals are all equal, so the fourth corner of a
    // quad can share normal 0.
    const FacetStruct f{{0, 1, 2, n == 4 ? 3 : -1}, {0, 1, 2, n == 4 ? 0 : -1}, 0, nullptr};
    AssignFacets(&f, 1);
    Regen();
}

MeshClass::MeshClass(Pt3D* pts, long n, Pt3D* normal) : MeshClass() {
    if (!pts || (n != 3 && n != 4)) return;
    // A given normal is used as it stands, without scaling; the corners decide only when it is
    // null.
    const Pt3D given = normal ? *normal : V3TriNormal(pts[0], pts[1], pts[2]);
    const std::vector<Pt3D> normals(size_t(n), given);
    AssignPts(pts, n);
    AssignVertex(pts, n);
    AssignNormals(normals.data(), n);
    const FacetStruct f{{0, 1, 2, n == 4 ? 3 : -1}, {0, 0, 0, n == 4 ? 0 : -1}, 0, nullptr};
    AssignFacets(&f, 1);
    Regen();
}

MeshClass::~MeshClass() = default;

void MeshClass::defaultSettings() {
    m_flags.SetType(ENT_MESH);
    m_flags.SetSubType(MESH_OWN);
    m_flags.shown = 1;
    m_flags.pen.ShowArrowStart(0);
    m_flags.pen.ShowArrowEnd(0);
    m_firstAdd = true;
    // Assigns only the MeshStruct part, which empties the arrays and resets the mesh fields while
    // the entity's flags set above stay.
    static_cast<MeshStruct&>(*this) = MeshStruct();
    m_transparent = PREFS_DisplayPrefs().GetTransparentByDefault(ENT_MESH);
}

// Returns the number of vertices now held, or 0 when n is below 1 or memory is short. Null pts
// with a valid n makes n default vertices and still returns n.
long MeshClass::AssignVertex(Pt3D const* pts, long n) {
    if (n < 1) return 0;
    return Fill(m_vertices, pts, n) ? n : 0;
}

// Unlike AssignVertex, null normals give 0 as the result, although the array has then been sized
// to n default entries.
long MeshClass::AssignNormals(Pt3D const* normals, long n) {
    if (n < 1 || !Fill(m_normals, normals, n)) return 0;
    return normals ? n : 0;
}

void MeshClass::AssignFacets(FacetStruct const* f, long n) {
    // Empty input keeps the facets already there; it does not clear them.
    if (!f || n <= 0) return;
    try {
        m_facets.assign(f, f + n);
    } catch (std::bad_alloc const&) {
        SafeCheckPtr(nullptr, "MeshClass");
        return;
    }
    // The copy brought along the source's ray pointers. They are cleared so that two meshes never
    // refer to the same ray data.
    for (FacetStruct& facet : m_facets)
        facet.ray = nullptr;
}

namespace {

// Room for `more` elements: large imports append millions of facets, so the arrays grow by
// eight, which copies about a seventh of their final size in all.
template <class T> [[gnu::noinline]] void Grow(std::vector<T>& v, size_t more) {
    // An empty array first gets 1024 places; when those are full the next step is 8192, then
    // 65536. The third term covers a request larger than either of the others.
    v.reserve(std::max<size_t>({1024, 8 * v.capacity(), v.size() + more}));
}
// DPt3D's narrowing copy, in line.
inline DPt3D Narrow(Pt3D const& p) {
    // The cast to float costs precision: 1234567.89 is stored as 1234567.875.
    return DPt3D(float(p.x), float(p.y), float(p.z));
}

// After this, `more` push_backs neither reallocate nor throw, which AppendFacet depends on.
template <class T> inline void MakeRoom(std::vector<T>& v, size_t more) {
    if (v.capacity() - v.size() < more) Grow(v, more);
}

} // namespace

// Adds one facet with its own k corners and k copies of the normal; corners are not shared with
// earlier facets. k must be 3 or 4, since the index arrays of a facet hold four entries. On
// failure the three arrays keep their contents, though some may have gained capacity.
bool MeshClass::AppendFacet(Pt3D const* const* corners, size_t k, Pt3D const& normal) {
    // The sizes before the append are the first new indices. With 8 vertices and 8 normals
    // present, a triangle gets 8, 9, 10 in both index lists, and its fourth entries stay -1.
    const size_t nv = m_vertices.size(), nn = m_normals.size();
    try {
        MakeRoom(m_vertices, k);
        MakeRoom(m_normals, k);
        MakeRoom(m_facets, 1);
    } catch (std::bad_alloc const&) {
        m_firstAdd = false;
        SafeCheckPtr(nullptr, "MeshClass::AddFacet");
        return false;
    }
    // Nothing below allocates: the corners never stand without their facet.
    const DPt3D n = Narrow(normal);
    FacetStruct f{{0, 0, 0, -1}, {0, 0, 0, -1}, 0, nullptr};
    for (size_t c = 0; c < k; ++c) {
        m_vertices.push_back(Narrow(*corners[c]));
        m_normals.push_back(n);
        f.vertex[c] = int32_t(nv + c);
        f.normal[c] = int32_t(nn + c);
    }
    m_facets.push_back(f);
    m_firstAdd = false;
    return true;
}

// Splits the quad along the diagonal from p3 to p1 into the triangles p1 p2 p3 and p3 p4 p1. Each
// has its own normal, so four corners that do not lie in one plane still give flat facets. When p4
// falls on p1 only the first triangle is made. The result is 1 only if every triangle needed was
// added.
short MeshClass::AddFacet(Pt3D const& p1, Pt3D const& p2, Pt3D const& p3, Pt3D const& p4) {
    Pt3D const* first[3] = {&p1, &p2, &p3};
    const bool a = AppendFacet(first, 3, V3TriNormal(p1, p2, p3));
    const double dx = p4.x - p1.x, dy = p4.y - p1.y, dz = p4.z - p1.z;
    if (dx * dx + dy * dy + dz * dz < 1e-8) return a ? 1 : 0; // p4 within 1e-4 of p1
    Pt3D const* second[3] = {&p3, &p4, &p1};
    const bool b = AppendFacet(second, 3, V3TriNormal(p3, p4, p1));
    return a && b ? 1 : 0;
}

short MeshClass::AddFacet(long count, Pt3D* corners, long presize) {
    if (!corners || (count != 3 && count != 4)) return 0;
    // presize is the expected number of facets and counts only while the mesh has no vertices.
    // Four corners are allowed for each facet: 1000 facets reserve 4000 vertices, 4000 normals and
    // 1000 facets.
    if (m_vertices.empty() && presize > 0) {
        try {
            m_vertices.reserve(size_t(presize) * 4);
            m_normals.reserve(size_t(presize) * 4);
            m_facets.reserve(size_t(presize));
        } catch (std::bad_alloc const&) {
            m_firstAdd = false;
            SafeCheckPtr(nullptr, "MeshClass::AddFacet");
            return 0;
        }
    }
    // For a triangle the last entry repeats corner 2, so that corners[3], which the caller need
    // not supply, is not touched. AppendFacet reads only the first count entries.
    Pt3D const* at[4] = {&corners[0], &corners[1], &corners[2], &corners[count == 4 ? 3 : 2]};
    // Here a quad stays one facet with a single normal for its four corners, whereas the
    // four-point overload cuts it in two.
    const Pt3D normal = count == 4 ? V3QuadNormal(corners[0], corners[1], corners[2], corners[3])
                                   : V3TriNormal(corners[0], corners[1], corners[2]);
    return AppendFacet(at, size_t(count), normal) ? 1 : 0;
}

// ReadOther reads these fields back in exactly this order and with the same widths; m_spareByte
// comes after the doubles, apart from m_reversed.
short MeshClass::WriteOther(long file, char mode, short) {
    CurveRecordWriter frame(file, mode);
    FILEIO_write_short(file, mode, kRecordVersion);
    FILEIO_write_long(file, mode, int32_t(m_vertices.size()));
    FILEIO_write_long(file, mode, int32_t(m_normals.size()));
    FILEIO_write_long(file, mode, int32_t(m_facets.size()));
    FILEIO_write_char(file, mode, char(m_reversed));
    FILEIO_write_short(file, mode, m_spacingKind);
    for (int16_t s : m_spareShorts)
        FILEIO_write_short(file, mode, s);
    for (Pt3D const& p : {m_extrudeVector, m_sparePoint}) {
        FILEIO_write_double(file, mode, p.x);
        FILEIO_write_double(file, mode, p.y);
        FILEIO_write_double(file, mode, p.z);
    }
    FILEIO_write_double(file, mode, m_numCurves);
    FILEIO_write_double(file, mode, m_numSamples);
    for (double d : m_spareDoubles)
        FILEIO_write_double(file, mode, d);
    FILEIO_write_char(file, mode, char(m_spareByte));
    SURFU_WriteFacetData(file, mode, this);
    frame.Finish();
    return ENT_READ_KEEP;
}

short MeshClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version != kRecordVersion) return record.Decline();
    const long nv = FILEIO_read_long(file, mode);
    const long nn = FILEIO_read_long(file, mode);
    const long nf = FILEIO_read_long(file, mode);
    // Everything is read into this local, and the mesh is changed only at the very end. A record
    // that fails or is declined leaves the mesh as it was.
    MeshStruct d;
    d.m_reversed = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    d.m_spacingKind = FILEIO_read_short(file, mode);
    for (int16_t& s : d.m_spareShorts)
        s = FILEIO_read_short(file, mode);
    for (Pt3D* p : {&d.m_extrudeVector, &d.m_sparePoint}) {
        p->x = FILEIO_read_double(file, mode);
        p->y = FILEIO_read_double(file, mode);
        p->z = FILEIO_read_double(file, mode);
    }
    d.m_numCurves = FILEIO_read_double(file, mode);
    d.m_numSamples = FILEIO_read_double(file, mode);
    for (double& v : d.m_spareDoubles)
        v = FILEIO_read_double(file, mode);
    d.m_spareByte = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    // The counts mean something only if every read so far succeeded, so this test comes before
    // they are checked and used as array sizes.
    if (!record.ReadOk()) return ENT_READ_FAILED;
    if (nv < 0 || nn < 0 || nf < 0) return record.Decline();
    if (nf > 0) {
        // The pointers start as null so that the frees below have defined values even if the
        // reader sets none of them.
        DPt3D *verts = nullptr, *norms = nullptr;
        FacetStruct* facets = nullptr;
        const short read = SURFU_ReadFacetData(file, mode, nv, nn, nf, &verts, &norms, &facets);
        bool kept = false;
        if (read && record.ReadOk()) {
            try {
                d.m_vertices.assign(verts, verts + nv);
                d.m_normals.assign(norms, norms + nn);
                d.m_facets.assign(facets, facets + nf);
                kept = true;
            } catch (std::bad_alloc const&) {
                SafeCheckPtr(nullptr, "MeshClass::ReadOther");
            }
        }
        // The vectors hold copies by now, so the blocks are released whether or not the copying
        // worked.
        SafeFree(reinterpret_cast<long*>(verts));
        SafeFree(reinterpret_cast<long*>(norms));
        SafeFree(reinterpret_cast<long*>(facets));
        // A block that does not fit its counts leaves the record to be kept as it stands.
        if (!kept) return record.Decline();
    }
    const short result = record.Finish();
    // Only a record that Finish accepts replaces the mesh data; moving d avoids copying the arrays
    // again.
    if (result == ENT_READ_KEEP) static_cast<MeshStruct&>(*this) = std::move(d);
    return result;
}

// Point and miscellaneous changes both record the definition points and the mesh data, in opposite
// order. Flag changes and removal go to the base class, and other actions record nothing.
void MeshClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_PTS:
        undo->SavePts(this);
        SaveMeshData(this);
        break;
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    case UNDO_MISC_DATA:
        SaveMeshData(this);
        undo->SavePts(this);
        break;
    default:
        break;
    }
}

namespace {

// The mesh's arrays and fields for a swapping undo record.
bool CaptureMeshData(EntData* e, std::vector<unsigned char>& buf) {
    // The buffer is filled only for a real mesh: both the type flag and the C++ type must agree.
    // RestoreMeshData makes the same test.
    auto* mesh = e && e->m_flags.type == ENT_MESH ? dynamic_cast<MeshClass*>(e) : nullptr;
    if (!mesh) return false;
    SavedMesh head{};
    head.vertices = int32_t(mesh->m_vertices.size());
    head.normals = int32_t(mesh->m_normals.size());
    head.facets = int32_t(mesh->m_facets.size());
    head.reversed = mesh->m_reversed;
    head.spareByte = mesh->m_spareByte;
    head.spacingKind = mesh->m_spacingKind;
    std::memcpy(head.spareShorts, mesh->m_spareShorts, sizeof head.spareShorts);
    const Pt3D& v = mesh->m_extrudeVector;
    const Pt3D& s = mesh->m_sparePoint;
    const double extrude[3] = {v.x, v.y, v.z}, spare[3] = {s.x, s.y, s.z};
    std::memcpy(head.extrude, extrude, sizeof extrude);
    std::memcpy(head.sparePoint, spare, sizeof spare);
    head.numCurves = mesh->m_numCurves;
    head.numSamples = mesh->m_numSamples;
    std::memcpy(head.spareDoubles, mesh->m_spareDoubles, sizeof head.spareDoubles);
    // The buffer holds the head, then vertices, normals and facets without gaps. A single quad
    // with 4 vertices and 4 normals takes the head plus 8 points plus 1 facet. RestoreMeshData
    // demands exactly this total, so the two sums must change together.
    const size_t pointBytes = (mesh->m_vertices.size() + mesh->m_normals.size()) * sizeof(DPt3D);
    const size_t facetBytes = mesh->m_facets.size() * sizeof(FacetStruct);
    try {
        buf.resize(sizeof head + pointBytes + facetBytes);
    } catch (std::bad_alloc const&) {
        SafeCheckPtr(nullptr, "SaveMeshData");
        return false; // no mesh state is recorded
    }
    unsigned char* at = buf.data();
    std::memcpy(at, &head, sizeof head);
    at += sizeof head;
    const auto put = [&at](void const* from, size_t bytes) {
        // An empty vector may give a null data pointer, which memcpy must not be handed even for 0
        // bytes.
        if (bytes) std::memcpy(at, from, bytes);
        at += bytes;
    };
    put(mesh->m_vertices.data(), mesh->m_vertices.size() * sizeof(DPt3D));
    put(mesh->m_normals.data(), mesh->m_normals.size() * sizeof(DPt3D));
    put(mesh->m_facets.data(), facetBytes);
    return true;
}

} // namespace

void SaveMeshData(MeshClass* mesh) {
    // The state swaps with the mesh's on every run, so that a change is redone as well.
    if (mesh && undo) undo->SaveMiscState(mesh, CaptureMeshData, RestoreMeshData);
}

// The counterpart of CaptureMeshData. length is in bytes, although saved points to longs. Returns
// 1 once the state is in place; on any failure it returns 0 and the mesh keeps its present data.
short RestoreMeshData(EntData* ent, long* saved, long length) {
    auto* mesh = ent && ent->m_flags.type == ENT_MESH ? dynamic_cast<MeshClass*>(ent) : nullptr;
    if (!mesh || !saved || length < long(sizeof(SavedMesh))) return 0;
    SavedMesh head;
    std::memcpy(&head, saved, sizeof head);
    // Past this test the three takes below use up the buffer exactly and cannot run beyond it.
    // Negative counts are refused first, because as size_t they would become huge.
    if (head.vertices < 0 || head.normals < 0 || head.facets < 0 ||
        size_t(length) != sizeof head +
                              (size_t(head.vertices) + size_t(head.normals)) * sizeof(DPt3D) +
                              size_t(head.facets) * sizeof(FacetStruct))
        return 0;
    MeshStruct d;
    try {
        d.m_vertices.resize(size_t(head.vertices));
        d.m_normals.resize(size_t(head.normals));
        d.m_facets.resize(size_t(head.facets));
    } catch (std::bad_alloc const&) {
        SafeCheckPtr(nullptr, "RestoreMeshData");
        return 0;
    }
    // The cast to bytes comes before the addition; adding to saved itself would step by longs.
    const auto* at = reinterpret_cast<const unsigned char*>(saved) + sizeof head;
    const auto take = [&at](void* to, size_t bytes) {
        if (bytes) std::memcpy(to, at, bytes);
        at += bytes;
    };
    take(d.m_vertices.data(), d.m_vertices.size() * sizeof(DPt3D));
    take(d.m_normals.data(), d.m_normals.size() * sizeof(DPt3D));
    take(d.m_facets.data(), d.m_facets.size() * sizeof(FacetStruct));
    // Facets were saved as raw bytes, ray pointers included. Whatever those pointed at during the
    // capture may be gone, so they start again as null.
    for (FacetStruct& f : d.m_facets)
        f.ray = nullptr;
    d.m_reversed = head.reversed;
    d.m_spareByte = head.spareByte;
    d.m_spacingKind = head.spacingKind;
    std::memcpy(d.m_spareShorts, head.spareShorts, sizeof head.spareShorts);
    d.m_extrudeVector = Pt3D(head.extrude[0], head.extrude[1], head.extrude[2]);
    d.m_sparePoint = Pt3D(head.sparePoint[0], head.sparePoint[1], head.sparePoint[2]);
    d.m_numCurves = head.numCurves;
    d.m_numSamples = head.numSamples;
    std::memcpy(d.m_spareDoubles, head.spareDoubles, sizeof head.spareDoubles);
    // Swaps in the whole mesh state in one step, after everything that can fail for lack of
    // memory. Flags and definition points are not part of it.
    static_cast<MeshStruct&>(*mesh) = std::move(d);
    return 1;
}

// Covers the vertices and then the definition points, passing the same mode, min and max to both
// calls. With neither present, min and max are left as the caller set them.
void MeshClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    if (!m_vertices.empty())
        V3GetSExtents(m_vertices.data(), long(m_vertices.size()), 0, mode, min, max);
    if (m_pts && NumDefPts > 0) V3GetDExtents(m_pts, NumDefPts, 0, mode, min, max);
}

// Builds a new list that the caller owns, or returns null when the list object cannot be
// allocated.
FaceListClass* MeshClass::GetFaceList() {
    auto* list = new (std::nothrow) FaceListClass();
    if (!list) return nullptr;
    list->Init(1, long(m_vertices.size()), long(m_normals.size()), long(m_facets.size()));
    // Vertices and normals are added in array order, because the facets below pass their indices
    // on unchanged. A triangle's -1 in fourth place is handed over as it is.
    for (DPt3D const& v : m_vertices)
        list->AddVertex(1, &v);
    for (DPt3D const& n : m_normals)
        list->AddNormal(1, &n);
    for (FacetStruct const& f : m_facets)
        list->AddFacet(1, f.vertex[0], f.vertex[1], f.vertex[2], f.vertex[3], f.normal[0],
                       f.normal[1], f.normal[2], f.normal[3]);
    return list;
}
