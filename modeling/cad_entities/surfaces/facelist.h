#pragma once
// LEAST FORM of the per-face facet list of a body, until views and display build it: one entry
// per persistent face id (vertices, one normal per vertex, facets), in the order the faces were
// first prepared. Faceting fills it; display, picking and the exporters walk it.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "modeling/math/dpt3d.h"
#include "modeling/math/facet.h"

class FaceListClass {
public:
    struct Entry {
        int32_t faceId = -1;
        std::vector<DPt3D> verts;
        std::vector<DPt3D> norms;
        std::vector<FacetStruct> facets;
    };

    long NumFaces() const { return static_cast<long>(m_entries.size()); }
    long GetFaceId(long i) const { return valid(i) ? m_entries[size_t(i)].faceId : -1; }
    DPt3D* VertPtrIndex(long i) { return valid(i) ? m_entries[size_t(i)].verts.data() : nullptr; }
    DPt3D* NormPtrIndex(long i) { return valid(i) ? m_entries[size_t(i)].norms.data() : nullptr; }
    FacetStruct* FacePtrIndex(long i) {
        return valid(i) ? m_entries[size_t(i)].facets.data() : nullptr;
    }
    long NumVertsIndex(long i) const {
        return valid(i) ? long(m_entries[size_t(i)].verts.size()) : 0;
    }
    long NumNormsIndex(long i) const {
        return valid(i) ? long(m_entries[size_t(i)].norms.size()) : 0;
    }
    long NumFacetsIndex(long i) const {
        return valid(i) ? long(m_entries[size_t(i)].facets.size()) : 0;
    }
    // The vertex count of the entry of that face id; 0 when there is none.
    long NumVerts(long faceId) const {
        const Entry* e = find(faceId);
        return e ? long(e->verts.size()) : 0;
    }
    const Entry* EntryOf(long faceId) const { return find(faceId); }

    // Readies the entry of the face id for that many more vertices, facets and normals: a new
    // entry, or an existing one emptied first unless `keep` is set (then it grows).
    void Prepare(long faceId, long verts, long facets, long norms, bool keep) {
        Entry* e = find(faceId);
        if (!e) {
            m_index[int32_t(faceId)] = m_entries.size();
            m_entries.push_back(Entry{});
            e = &m_entries.back();
            e->faceId = int32_t(faceId);
        } else if (!keep) {
            e->verts.clear();
            e->norms.clear();
            e->facets.clear();
        }
        e->verts.reserve(e->verts.size() + size_t(verts > 0 ? verts : 0));
        e->norms.reserve(e->norms.size() + size_t(norms > 0 ? norms : 0));
        e->facets.reserve(e->facets.size() + size_t(facets > 0 ? facets : 0));
    }
    // Appends to the entry of the face id and answers the new element's index; -1 when the
    // face id has no entry.
    long AddVertex(long faceId, const DPt3D& p) { return append(faceId, &Entry::verts, p); }
    long AddNormal(long faceId, const DPt3D& n) { return append(faceId, &Entry::norms, n); }
    long AddFacet(long faceId, const int32_t vertex[4], const int32_t normal[4]) {
        FacetStruct f;
        for (int k = 0; k < 4; ++k) {
            f.vertex[k] = vertex[k];
            f.normal[k] = normal[k];
        }
        f.faceId = int32_t(faceId);
        f.ray = nullptr;
        return append(faceId, &Entry::facets, f);
    }

private:
    bool valid(long i) const { return i >= 0 && i < NumFaces(); }
    Entry* find(long faceId) {
        const auto it = m_index.find(int32_t(faceId));
        return it == m_index.end() ? nullptr : &m_entries[it->second];
    }
    const Entry* find(long faceId) const {
        const auto it = m_index.find(int32_t(faceId));
        return it == m_index.end() ? nullptr : &m_entries[it->second];
    }
    template <class T> long append(long faceId, std::vector<T> Entry::*list, const T& value) {
        Entry* e = find(faceId);
        if (!e) return -1;
        (e->*list).push_back(value);
        return long((e->*list).size()) - 1;
    }

    std::vector<Entry> m_entries;
    std::unordered_map<int32_t, size_t> m_index;
};

// The facet list an entity owns (a solid, a modeler surface): made on the first prepared entry,
// dropped whole when the facets are freed. Copies of the entity copy it.
class FacetListHolder {
public:
    FaceListClass* List() { return m_list.empty() ? nullptr : &m_list.front(); }
    void Free() { m_list.clear(); }
    void Prepare(long faceId, long vertices, long facets, long normals, bool keep) {
        if (m_list.empty()) m_list.emplace_back();
        m_list.front().Prepare(faceId, vertices, facets, normals, keep);
    }
    long AddVertex(long faceId, double x, double y, double z) {
        return m_list.empty()
                   ? -1
                   : m_list.front().AddVertex(faceId, DPt3D(float(x), float(y), float(z)));
    }
    long AddNormal(long faceId, double x, double y, double z) {
        return m_list.empty()
                   ? -1
                   : m_list.front().AddNormal(faceId, DPt3D(float(x), float(y), float(z)));
    }
    long AddFacet(long faceId, const int32_t vertex[4], const int32_t normal[4]) {
        return m_list.empty() ? -1 : m_list.front().AddFacet(faceId, vertex, normal);
    }

private:
    std::vector<FaceListClass> m_list; // none or one
};
