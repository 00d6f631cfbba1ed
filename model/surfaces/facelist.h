#pragma once
// The per-face facet list of a faceted body: one PerFaceInfo per persistent face id with that
// face's vertices, normals and facets, contiguous so the 3D layer and the exporters take them as
// they are; its records; and the holder a solid or modeler surface keeps it in, with the cached
// triangle arrays of the shaded display.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/facet.h"
#include "model/entities/pen.h"

class PerFaceInfo {
public:
    PerFaceInfo() = default;
    PerFaceInfo(PerFaceInfo const&) = default;
    PerFaceInfo& operator=(PerFaceInfo const&) = default;
    ~PerFaceInfo() { faceId = -1; }

    // An uninitialised face (id -1) gets its id and its three lists with room for the counts;
    // an initialised one gets the id and is emptied, keeping its room.
    void Init(int32_t id, long nVerts, long nNorms, long nFacets);
    bool HasLists() const { return hasVerts && hasNorms && hasFacets; }
    // Appends to a list, which then exists; the new element's index.
    long AddVertex(const DPt3D& p);
    long AddNormal(const DPt3D& n);
    // The surface parameters of the vertex just added.
    void AddParameters(double u, double v);
    void AddFacet(const FacetStruct& f);

    short Write(long file, char mode) const;
    // Fails (0) on a version other than 1, a count the record cannot hold or a facet whose
    // corners lie outside the face's arrays; the face is then left as it was.
    short Read(long file, char mode);

    int32_t faceId = -1;
    RGB8 color{255, 255, 255};
    std::vector<DPt3D> verts;
    std::vector<DPt3D> norms;
    std::vector<FacetStruct> facets;
    // The surface parameters at each vertex (u, v a vertex) as the faceting gave them. They are
    // not stored: a face read from a file, or one given vertices otherwise, has a count other
    // than two a vertex, and that means none.
    std::vector<float> uvs;
    // Whether each list exists; a face read with a null list marker keeps that list absent.
    bool hasVerts = false, hasNorms = false, hasFacets = false;
};

class FaceListClass {
public:
    using Entry = PerFaceInfo;

    FaceListClass() = default;
    FaceListClass(FaceListClass const& other);
    FaceListClass& operator=(FaceListClass const& other);
    ~FaceListClass() = default;

    // Filling, by face id.
    void Init(int32_t id, long nVerts, long nNorms, long nFacets);
    // The new element's index; 0 and nothing added when the point or the face is missing.
    long AddVertex(int32_t id, const DPt3D* p);
    long AddVertex(int32_t id, double x, double y, double z);
    // The surface parameters of the vertex just added.
    void AddParameters(int32_t id, double u, double v);
    long AddNormal(int32_t id, const DPt3D* n);
    void AddFacet(int32_t id, int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t n0,
                  int32_t n1, int32_t n2, int32_t n3);
    // Takes the face, whose id becomes the number of faces before it.
    void AddFace(PerFaceInfo* face);
    void DeleteAll() {
        m_faces.clear();
        m_pictureChord = 0;
    }

    // Lookup by id (a linear scan, first match) and by position.
    PerFaceInfo* FindFace(int32_t id, long* pos = nullptr) const;
    const PerFaceInfo* EntryOf(long id) const { return FindFace(int32_t(id)); }
    PerFaceInfo* FaceAt(long pos) const {
        return valid(pos) ? m_faces[size_t(pos)].get() : nullptr;
    }
    long NumFaces() const { return long(m_faces.size()); }
    long GetFaceId(long pos) const { return valid(pos) ? m_faces[size_t(pos)]->faceId : -1; }
    DPt3D* VertPtr(int32_t id) const { return data(FindFace(id), &PerFaceInfo::verts); }
    DPt3D* NormPtr(int32_t id) const { return data(FindFace(id), &PerFaceInfo::norms); }
    FacetStruct* FacePtr(int32_t id) const { return data(FindFace(id), &PerFaceInfo::facets); }
    DPt3D* VertPtrIndex(long pos) const { return data(FaceAt(pos), &PerFaceInfo::verts); }
    DPt3D* NormPtrIndex(long pos) const { return data(FaceAt(pos), &PerFaceInfo::norms); }
    FacetStruct* FacePtrIndex(long pos) const { return data(FaceAt(pos), &PerFaceInfo::facets); }
    long NumVerts(long id) const { return count(FindFace(int32_t(id)), &PerFaceInfo::verts); }
    long NumNorms(long id) const { return count(FindFace(int32_t(id)), &PerFaceInfo::norms); }
    long NumFacets(long id) const { return count(FindFace(int32_t(id)), &PerFaceInfo::facets); }
    long NumVertsIndex(long pos) const { return count(FaceAt(pos), &PerFaceInfo::verts); }
    long NumNormsIndex(long pos) const { return count(FaceAt(pos), &PerFaceInfo::norms); }
    long NumFacetsIndex(long pos) const { return count(FaceAt(pos), &PerFaceInfo::facets); }

    // The totals over all faces (note the order: vertices, facets, normals); with all three
    // array pointers, also every face's arrays one after another in the list's own buffers, the
    // facets' indices rebased (a -1 fourth corner stays -1).
    void GetFacetPtr(long* nVerts, long* nFacets, long* nNorms, DPt3D** verts, DPt3D** norms,
                     FacetStruct** facets);
    // A new list (the caller's) with one face of id 0 holding every facet with corners of its
    // own.
    FaceListClass* CombineFacesToSingleFace() const;

    short Write(long file, char mode) const;
    // Appends the faces read; on a failed record nothing is appended and the answer is 0.
    short Read(long file, char mode);

    // The surface tolerance the facets were made at for a picture (model units); 0 for facets
    // made otherwise (the display's, a file's), whose tolerance is not known.
    double PictureChord() const { return m_pictureChord; }
    void SetPictureChord(double chord) { m_pictureChord = chord; }

private:
    bool valid(long pos) const { return pos >= 0 && pos < NumFaces(); }
    template <class T> static T* data(PerFaceInfo* f, std::vector<T> PerFaceInfo::*list) {
        return f && !(f->*list).empty() ? (f->*list).data() : nullptr;
    }
    template <class T> static long count(PerFaceInfo* f, std::vector<T> PerFaceInfo::*list) {
        return f ? long((f->*list).size()) : 0;
    }

    std::vector<std::unique_ptr<PerFaceInfo>> m_faces;
    double m_pictureChord = 0;
    // Result buffers of GetFacetPtr; neither copied nor stored.
    std::vector<DPt3D> m_flatVerts, m_flatNorms;
    std::vector<FacetStruct> m_flatFacets;
};

// The shaded display's triangle arrays of an entity: three floats a corner, three corners a
// triangle, in drawing order. Empty while not built; dropped whenever the facets change.
struct TriangleCache {
    std::vector<float> verts;
    std::vector<float> norms;
    // Where each face's corners start in a solid's arrays (in floats), and one past the last;
    // and whether the face holds a quadrilateral (a solid draws those in an order of its own).
    std::vector<long> faceStart;
    std::vector<unsigned char> faceQuads;
    // What a mesh's arrays were built from, so a changed mesh builds them again.
    const void* source = nullptr;
    size_t sourceSize = 0;
    long Count() const { return long(verts.size()); }
    void Free() {
        verts = {};
        norms = {};
        faceStart = {};
        faceQuads = {};
        source = nullptr;
        sourceSize = 0;
    }
};

// The facet list an entity owns (a solid, a modeler surface): made on the first prepared entry,
// dropped whole with the cached triangles when the facets are freed. Copies of the entity copy
// the list, never the triangles.
class FacetListHolder {
public:
    FacetListHolder() = default;
    FacetListHolder(FacetListHolder const& o)
        : m_list(o.m_list ? new FaceListClass(*o.m_list) : nullptr) {}
    FacetListHolder& operator=(FacetListHolder const& o) {
        if (this != &o) {
            m_list.reset(o.m_list ? new FaceListClass(*o.m_list) : nullptr);
            m_triangles.Free();
        }
        return *this;
    }
    FaceListClass* List() { return m_list.get(); }
    void Free() {
        m_list.reset();
        m_triangles.Free();
    }
    // Takes a list (a file's, a merged one) in place of the old one.
    void Assign(FaceListClass* list) {
        m_list.reset(list);
        m_triangles.Free();
    }
    // Readies the entry of the face id: a new or emptied one, or with `keep` an existing one
    // left to grow.
    void Prepare(long faceId, long vertices, long facets, long normals, bool keep) {
        if (!m_list) m_list = std::make_unique<FaceListClass>();
        m_triangles.Free();
        if (keep && m_list->FindFace(int32_t(faceId))) return;
        m_list->Init(int32_t(faceId), vertices, normals, facets);
    }
    // The new element's index; -1 when nothing was added.
    long AddVertex(long faceId, double x, double y, double z) {
        if (!m_list || !m_list->FindFace(int32_t(faceId))) return -1;
        return m_list->AddVertex(int32_t(faceId), x, y, z);
    }
    long AddNormal(long faceId, double x, double y, double z) {
        if (!m_list || !m_list->FindFace(int32_t(faceId))) return -1;
        const DPt3D n{float(x), float(y), float(z)};
        return m_list->AddNormal(int32_t(faceId), &n);
    }
    long AddFacet(long faceId, const int32_t vertex[4], const int32_t normal[4]) {
        PerFaceInfo* f = m_list ? m_list->FindFace(int32_t(faceId)) : nullptr;
        if (!f) return -1;
        m_list->AddFacet(int32_t(faceId), vertex[0], vertex[1], vertex[2], vertex[3], normal[0],
                         normal[1], normal[2], normal[3]);
        return long(f->facets.size()) - 1;
    }
    // Hands the list to the caller, leaving none.
    FaceListClass* Release() {
        m_triangles.Free();
        return m_list.release();
    }
    TriangleCache& Triangles() { return m_triangles; }

private:
    std::unique_ptr<FaceListClass> m_list;
    TriangleCache m_triangles;
};
