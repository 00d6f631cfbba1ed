// The per-face facet list: filling, lookup, flattening and its file records.
#include "model/surfaces/facelist.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entheader.h"

namespace {

// Whether the rest of the stream can hold n records of `values` values of binaryBytes each
// (at least two characters each in text).
bool Holds(long file, char mode, long n, long binaryBytes, long values = 1) {
    // Dividing the remaining size, not multiplying n, keeps a huge count from overflowing. If a
    // record takes 12 bytes and 30 remain, 30 / 12 = 2, so a count of 3 is refused.
    if (n < 0) return false;
    const long each = ENTU_MinValueBytes(mode, binaryBytes) * values;
    return each > 0 && n <= ENTU_StreamRemaining(file) / each;
}

bool ReadPoints(long file, char mode, std::vector<DPt3D>& out) {
    const long n = FILEIO_read_long(file, mode);
    // The count is checked before it sizes the vector, so a damaged record cannot ask for an
    // enormous allocation.
    if (fileio_ReadFailed() || !Holds(file, mode, n, 4, 3)) return false;
    out.assign(size_t(n), DPt3D());
    for (DPt3D& p : out)
        p.Read(file, mode);
    return !fileio_ReadFailed();
}

void WritePoints(long file, char mode, const std::vector<DPt3D>& pts) {
    FILEIO_write_long(file, mode, int32_t(pts.size()));
    for (const DPt3D& p : pts)
        p.Write(file, mode);
}

// An index of -1 is accepted just for the fourth corner, where it marks a triangle. With an empty
// array no other index passes, so a facet needs both vertices and normals present.
bool InRange(int32_t i, size_t n, bool fourth) {
    return (fourth && i == -1) || (i >= 0 && size_t(i) < n);
}

} // namespace

// A fresh face reserves room, taking 10 where a hint is zero or negative. A face already in use is
// emptied instead and the hints are ignored. The three flags are set even for empty lists, so
// Write stores them with a count of 0.
void PerFaceInfo::Init(int32_t id, long nVerts, long nNorms, long nFacets) {
    if (faceId == -1 && !HasLists()) {
        verts.reserve(size_t(nVerts > 0 ? nVerts : 10));
        uvs.clear();
        norms.reserve(size_t(nNorms > 0 ? nNorms : 10));
        facets.reserve(size_t(nFacets > 0 ? nFacets : 10));
    } else {
        verts.clear();
        uvs.clear();
        norms.clear();
        facets.clear();
    }
    faceId = id;
    hasVerts = hasNorms = hasFacets = true;
}

// The order of the fields is the file format and must stay in step with Read. uvs are not part of
// the record.
short PerFaceInfo::Write(long file, char mode) const {
    if (!file) return 0;
    FILEIO_write_start(file, mode, "PerFaceInfo");
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_long(file, mode, faceId);
    color.Write(file, mode);
    FILEIO_write_pointer(file, mode, hasVerts ? 1 : 0);
    FILEIO_write_pointer(file, mode, hasNorms ? 1 : 0);
    FILEIO_write_pointer(file, mode, hasFacets ? 1 : 0);
    FILEIO_write_pointer(file, mode, 0);
    if (hasVerts) WritePoints(file, mode, verts);
    if (hasNorms) WritePoints(file, mode, norms);
    if (hasFacets) {
        FILEIO_write_long(file, mode, int32_t(facets.size()));
        for (const FacetStruct& f : facets) {
            for (int32_t v : f.vertex)
                FILEIO_write_long(file, mode, v);
            for (int32_t n : f.normal)
                FILEIO_write_long(file, mode, n);
        }
    }
    FILEIO_write_end(file, mode);
    return 1;
}

// Reads into a local face and moves it over this one at the end, so a failed read leaves the
// current contents as they were.
short PerFaceInfo::Read(long file, char mode) {
    if (!file) return 0;
    FILEIO_read_start(file, mode);
    if (FILEIO_read_short(file, mode) != 1) {
        FILEIO_read_end(file, mode);
        return 0;
    }
    PerFaceInfo f;
    f.faceId = FILEIO_read_long(file, mode);
    f.color.Read(file, mode);
    f.hasVerts = FILEIO_read_pointer(file, mode) != 0;
    f.hasNorms = FILEIO_read_pointer(file, mode) != 0;
    f.hasFacets = FILEIO_read_pointer(file, mode) != 0;
    FILEIO_read_pointer(file, mode); // reserved
    if (fileio_ReadFailed()) return 0;
    if (f.hasVerts && !ReadPoints(file, mode, f.verts)) return 0;
    if (f.hasNorms && !ReadPoints(file, mode, f.norms)) return 0;
    if (f.hasFacets) {
        const long n = FILEIO_read_long(file, mode);
        // A facet record is eight longs, four vertex and four normal indices.
        if (fileio_ReadFailed() || !Holds(file, mode, n, 4, 8)) return 0;
        f.facets.resize(size_t(n));
        for (FacetStruct& fs : f.facets) {
            for (int32_t& v : fs.vertex)
                v = FILEIO_read_long(file, mode);
            for (int32_t& k : fs.normal)
                k = FILEIO_read_long(file, mode);
            // These two fields are not in the record, so they get fixed values.
            fs.faceId = 0;
            fs.ray = nullptr;
            // A corner outside the face's arrays would send the display past them.
            for (int c = 0; c < 4; ++c) {
                if (!InRange(fs.vertex[c], f.verts.size(), c == 3) ||
                    !InRange(fs.normal[c], f.norms.size(), c == 3))
                    return 0;
            }
            // The vertex and normal indices must agree on whether the facet is a triangle:
            // vertex[3] = -1 with normal[3] = 5 is refused. CombineFacesToSingleFace relies on
            // this, as it takes the corner count from vertex[3] alone.
            if ((fs.vertex[3] == -1) != (fs.normal[3] == -1)) return 0;
        }
    }
    FILEIO_read_end(file, mode);
    if (fileio_ReadFailed()) return 0;
    *this = std::move(f);
    return 1;
}

// Copies the faces themselves, so the two lists share none. The flattened arrays are not copied;
// GetFacetPtr fills them on request.
FaceListClass::FaceListClass(FaceListClass const& other) : m_pictureChord(other.m_pictureChord) {
    m_faces.reserve(other.m_faces.size());
    for (const auto& f : other.m_faces)
        m_faces.push_back(std::make_unique<PerFaceInfo>(*f));
}

FaceListClass& FaceListClass::operator=(FaceListClass const& other) {
    if (this != &other) {
        // The copy is finished before anything here changes, so an exception during copying leaves
        // this list intact. The flattened arrays keep their old contents until the next full
        // GetFacetPtr call.
        FaceListClass copy(other);
        m_faces.swap(copy.m_faces);
        m_pictureChord = other.m_pictureChord;
    }
    return *this;
}

// A known id has its face emptied and reused in place, so calling this twice does not add a second
// face with that id.
void FaceListClass::Init(int32_t id, long nVerts, long nNorms, long nFacets) {
    PerFaceInfo* f = FindFace(id);
    if (!f) {
        m_faces.push_back(std::make_unique<PerFaceInfo>());
        f = m_faces.back().get();
    }
    f->Init(id, nVerts, nNorms, nFacets);
}

// The returned index counts from 0 within this face, which is the numbering its facets use.
long PerFaceInfo::AddVertex(const DPt3D& p) {
    hasVerts = true;
    verts.push_back(p);
    return long(verts.size()) - 1;
}

long PerFaceInfo::AddNormal(const DPt3D& n) {
    hasNorms = true;
    norms.push_back(n);
    return long(norms.size()) - 1;
}

// Parameters are stored flat, two floats a call: the third pair lands in entries 4 and 5.
void PerFaceInfo::AddParameters(double u, double v) {
    uvs.push_back(float(u));
    uvs.push_back(float(v));
}

void PerFaceInfo::AddFacet(const FacetStruct& f) {
    hasFacets = true;
    facets.push_back(f);
}

// Init must have created the face first. A null point or an unknown id stores nothing and returns
// 0, which is also the index of a first vertex.
long FaceListClass::AddVertex(int32_t id, const DPt3D* p) {
    PerFaceInfo* f = p ? FindFace(id) : nullptr;
    return f ? f->AddVertex(*p) : 0;
}

long FaceListClass::AddVertex(int32_t id, double x, double y, double z) {
    const DPt3D p{float(x), float(y), float(z)};
    return AddVertex(id, &p);
}

void FaceListClass::AddParameters(int32_t id, double u, double v) {
    if (PerFaceInfo* f = FindFace(id)) f->AddParameters(u, v);
}

long FaceListClass::AddNormal(int32_t id, const DPt3D* n) {
    PerFaceInfo* f = n ? FindFace(id) : nullptr;
    return f ? f->AddNormal(*n) : 0;
}

// Passing -1 for both v3 and n3 makes a triangle. The indices are local to the face and are stored
// as given; an unknown id is ignored.
void FaceListClass::AddFacet(int32_t id, int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t n0,
                             int32_t n1, int32_t n2, int32_t n3) {
    if (PerFaceInfo* f = FindFace(id))
        f->AddFacet(FacetStruct{{v0, v1, v2, v3}, {n0, n1, n2, n3}, id, nullptr});
}

// Takes ownership, so the caller must not delete the face afterwards. Its id is replaced by its
// position, 3 when three faces are already listed, while its facets keep the faceId they carry.
void FaceListClass::AddFace(PerFaceInfo* face) {
    if (!face) return;
    face->faceId = int32_t(m_faces.size());
    m_faces.emplace_back(face);
}

// The first face with the id wins, and *pos is left untouched when there is none. The returned
// pointer stays valid while the list grows, because the faces are held by pointer.
PerFaceInfo* FaceListClass::FindFace(int32_t id, long* pos) const {
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i]->faceId == id) {
            if (pos) *pos = long(i);
            return m_faces[i].get();
        }
    }
    return nullptr;
}

void FaceListClass::GetFacetPtr(long* nVerts, long* nFacets, long* nNorms, DPt3D** verts,
                                DPt3D** norms, FacetStruct** facets) {
    if (!nVerts || !nFacets || !nNorms) return;
    size_t tv = 0, tn = 0, tf = 0;
    for (const auto& f : m_faces) {
        tv += f->verts.size();
        tn += f->norms.size();
        tf += f->facets.size();
    }
    *nVerts = long(tv);
    *nFacets = long(tf);
    *nNorms = long(tn);
    // Leaving out one of the array pointers makes this a pure count query, which does not disturb
    // arrays handed out earlier.
    if (!verts || !norms || !facets) return;
    m_flatVerts.clear();
    m_flatNorms.clear();
    m_flatFacets.clear();
    m_flatVerts.reserve(tv);
    m_flatNorms.reserve(tn);
    m_flatFacets.reserve(tf);
    for (const auto& f : m_faces) {
        // The bases are taken before this face is appended. If the first face has 4 vertices,
        // index 2 of the second becomes 6.
        const int32_t vb = int32_t(m_flatVerts.size()), nb = int32_t(m_flatNorms.size());
        m_flatVerts.insert(m_flatVerts.end(), f->verts.begin(), f->verts.end());
        m_flatNorms.insert(m_flatNorms.end(), f->norms.begin(), f->norms.end());
        // fs is a copy, so the shift does not alter the face's own indices. A fourth index of -1
        // is kept as the triangle mark.
        for (FacetStruct fs : f->facets) {
            for (int c = 0; c < 4; ++c) {
                if (c < 3 || fs.vertex[c] != -1) fs.vertex[c] += vb;
                if (c < 3 || fs.normal[c] != -1) fs.normal[c] += nb;
            }
            m_flatFacets.push_back(fs);
        }
    }
    *verts = m_flatVerts.data();
    *norms = m_flatNorms.data();
    *facets = m_flatFacets.data();
}

// Gives each facet corner its own vertex and normal, so nothing is shared between facets. The
// caller owns the returned list.
FaceListClass* FaceListClass::CombineFacesToSingleFace() const {
    long corners = 0, total = 0;
    for (const auto& f : m_faces) {
        for (const FacetStruct& fs : f->facets)
            corners += fs.vertex[3] == -1 ? 3 : 4;
        total += long(f->facets.size());
    }
    auto* out = new FaceListClass;
    out->Init(0, corners, corners, total);
    PerFaceInfo* one = out->FaceAt(0);
    for (const auto& f : m_faces) {
        for (const FacetStruct& fs : f->facets) {
            const int n = fs.vertex[3] == -1 ? 3 : 4;
            int32_t vi[4] = {-1, -1, -1, -1}, ni[4] = {-1, -1, -1, -1};
            // An index outside its array yields the origin instead of reading past the end.
            auto at = [](const std::vector<DPt3D>& a, int32_t i) {
                return i >= 0 && size_t(i) < a.size() ? a[size_t(i)] : DPt3D(0, 0, 0);
            };
            // Normals first, then vertices, each from the last corner back.
            for (int c = n - 1; c >= 0; --c) {
                ni[c] = int32_t(one->norms.size());
                one->norms.push_back(at(f->norms, fs.normal[c]));
            }
            for (int c = n - 1; c >= 0; --c) {
                vi[c] = int32_t(one->verts.size());
                one->verts.push_back(at(f->verts, fs.vertex[c]));
            }
            out->AddFacet(0, vi[0], vi[1], vi[2], vi[3], ni[0], ni[1], ni[2], ni[3]);
        }
    }
    return out;
}

short FaceListClass::Write(long file, char mode) const {
    if (!file) return 0;
    FILEIO_write_start(file, mode, "FaceListClass");
    FILEIO_write_short(file, mode, 1);
    // This marker announces the face list; Read takes 0 here as a list without faces.
    FILEIO_write_pointer(file, mode, 1);
    FILEIO_write_long(file, mode, int32_t(m_faces.size()));
    for (const auto& f : m_faces)
        f->Write(file, mode);
    FILEIO_write_end(file, mode);
    return 1;
}

short FaceListClass::Read(long file, char mode) {
    if (!file) return 0;
    FILEIO_read_start(file, mode);
    if (FILEIO_read_short(file, mode) != 1) {
        FILEIO_read_end(file, mode);
        return 0;
    }
    // Faces are collected here first, so a failure in a later one leaves m_faces as it was.
    std::vector<std::unique_ptr<PerFaceInfo>> read;
    if (FILEIO_read_pointer(file, mode) != 0) {
        const long n = FILEIO_read_long(file, mode);
        // A face record holds at least its version, id, colour and four markers.
        if (fileio_ReadFailed() || !Holds(file, mode, n, 1, 12)) return 0;
        read.reserve(size_t(n));
        for (long i = 0; i < n; ++i) {
            auto f = std::make_unique<PerFaceInfo>();
            if (!f->Read(file, mode)) return 0;
            read.push_back(std::move(f));
        }
    }
    FILEIO_read_end(file, mode);
    if (fileio_ReadFailed()) return 0;
    // The faces are added after those already present and keep their recorded ids. If an id occurs
    // twice, FindFace returns the earlier face.
    for (auto& f : read)
        m_faces.push_back(std::move(f));
    return 1;
}
