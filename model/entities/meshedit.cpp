// Editing meshes: moving vertices and transforming, transformed copies, reversing, keeping the
// winding in agreement with the normals, and smoothing the normals.
#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/v3.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/surfaces/surfutil.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

// The direction check has to come last, because it compares the transformed vertices with the
// transformed normals; a mirroring matrix can leave the two in disagreement.
void Transform(MeshClass* mesh, Matrix4 const& m) {
    MAT_MultPts(mesh->NumDefPts, mesh->m_pts, m);
    MAT_MultDPts(mesh->NumVertices(), mesh->m_vertices.data(), m);
    MAT_MultSNormals(mesh->NumNormals(), mesh->m_normals.data(), m);
    CheckMeshDirection(mesh);
}

bool HasCorner(FacetStruct const& f, int32_t d) {
    return std::find(std::begin(f.vertex), std::end(f.vertex), d) != std::end(f.vertex);
}

bool Valid(int32_t i, long n) {
    return i >= 0 && i < n;
}

// New flat normals for a facet whose corner moved.
void Reflatten(MeshClass* mesh, FacetStruct const& f) {
    const long nv = mesh->NumVertices(), nn = mesh->NumNormals();
    // A -1 is accepted only in the fourth slot, where it marks a triangle. Any other index out of
    // range leaves the facet's normals as they were.
    for (int c = 0; c < 4; ++c)
        if (!Valid(f.vertex[c], nv) && !(c == 3 && f.vertex[c] == -1)) return;
    const auto V = [&](int c) { return Pt3D(mesh->m_vertices[size_t(f.vertex[c])]); };
    const DPt3D first(V3TriNormal(V(0), V(1), V(2)));
    for (int c = 0; c < 3; ++c)
        if (Valid(f.normal[c], nn)) mesh->m_normals[size_t(f.normal[c])] = first;
    // A quad's fourth corner takes the normal of corners 1, 2 and 3, which differs from the first
    // normal once the quad is no longer flat.
    if (f.normal[3] != -1 && f.vertex[3] != -1 && Valid(f.normal[3], nn))
        mesh->m_normals[size_t(f.normal[3])] = DPt3D(V3TriNormal(V(1), V(2), V(3)));
}

} // namespace

// Mode 1 moves the picked vertices, modes 2 and 3 transform the whole mesh; every mode then
// regenerates and drops the display triangles.
short MeshClass::Modify(short mode, Matrix4 m, Pt3D*) {
    // Picked vertices use only this translation row of the matrix; any rotation or scale in it
    // does not reach them.
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    // With no picked points any mode becomes 2, and so does mode 1 on a mesh without vertices.
    if (m_numSelectPIds <= 0 || !SelectPIds() || (mode == 1 && m_vertices.empty())) mode = 2;
    if (mode == 1) {
        const long nv = NumVertices();
        for (int32_t k = 0; k < m_numSelectPIds; ++k) {
            const int32_t d = SelectPIds()[k].id;
            if (d < 0 || d >= nv) continue;
            DPt3D& v = m_vertices[size_t(d)];
            const Pt3D moved = Pt3D(v) + t;
            v = DPt3D(moved);
            // Regen copies the defining points of this subtype back over the first vertices, so
            // without this line the moved vertex would jump back.
            if (m_flags.subtype == MESH_OWN && m_pts && d < NumDefPts) m_pts[d] = moved;
            // A facet with two picked corners is recomputed after each move, so its final normals
            // come from both new positions.
            for (FacetStruct const& f : m_facets)
                if (HasCorner(f, d)) Reflatten(this, f);
        }
    } else if (mode == 2 || mode == 3) {
        Transform(this, m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    FreeDisplayCache();
    return 1;
}

// Returns a new entity that is not inserted anywhere here, or null when memory runs out or there
// are neither defining points nor vertices to copy.
EntData* MeshClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) MeshClass();
    if (!copy) return nullptr;
    copy->AssignPts(m_pts, m_pts ? NumDefPts : 0);
    if (!copy->m_pts && m_vertices.empty()) {
        delete copy;
        return nullptr;
    }
    try {
        copy->m_vertices = m_vertices;
        copy->m_normals = m_normals;
        copy->m_facets = m_facets;
    } catch (std::bad_alloc const&) {
        SafeCheckPtr(nullptr, "MeshClass::Copy");
        delete copy;
        return nullptr;
    }
    // The array copy duplicated these pointers too; clearing them keeps the two meshes from
    // sharing one.
    for (FacetStruct& f : copy->m_facets)
        f.ray = nullptr;
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_transparent = m_transparent;
    copy->m_reversed = m_reversed;
    Transform(copy, m);
    // Regen leaves a mesh of the copy subtype with the vertices it has, which suits a copy that is
    // not linked to the curves.
    if (m_flags.subtype == MESH_CURVES_LENGTH) {
        copy->m_flags.SetSubType(MESH_CURVES_COPY);
        copy->m_spacingKind = 0;
        long counted = 0;
        EntData* p = nullptr;
        for (long k = 1; LINK_GetPLink(m_links, LINK_CMESH, k, &p); ++k)
            ++counted;
        // The counts come from the source's links: 40 vertices over 4 curves give 10 samples each.
        // Without linked curves both are set to 1.
        copy->m_numCurves = counted > 0 ? double(counted) : 1;
        copy->m_numSamples = counted > 0 ? double(NumVertices() / counted) : 1;
    }
    return copy;
}

// The flag flips along with the facets because a regeneration from curves computes its normals
// afresh and negates them when the flag is set.
void MeshClass::ChangeDirection() {
    m_reversed = m_reversed ? 0 : 1;
    SURFU_ReverseFacetPtr(this);
    FreeDisplayCache();
    UpdateDirectionOfChildLightSources(this);
}

// One reference facet decides for the whole mesh: its winding normal is compared with the sum of
// its corner normals, and a negative dot product flips every facet. Facets are therefore expected
// to be wound consistently among themselves.
void CheckMeshDirection(EntData* e) {
    FacetStruct* facets = nullptr;
    DPt3D *verts = nullptr, *norms = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &verts, &norms, 0);
    if (!facets || nf <= 0 || !verts || nv <= 0) return;
    // The facet with the longest first edge along any axis decides.
    long ref = -1;
    // The measure is the largest single component, not the true length: an edge (3, 0, 0) beats
    // (2, 2, 2). If no first edge has any extent, ref stays -1 and nothing is flipped.
    double most = 0;
    for (long i = 0; i < nf; ++i) {
        FacetStruct const& f = facets[i];
        if (!Valid(f.vertex[0], nv) || !Valid(f.vertex[1], nv)) continue;
        const DPt3D E = verts[f.vertex[1]] - verts[f.vertex[0]];
        for (float c : {E.x, E.y, E.z})
            if (std::fabs(c) > most) {
                most = std::fabs(c);
                ref = i;
            }
    }
    if (ref < 0) return;
    FacetStruct const& f = facets[ref];
    if (!Valid(f.vertex[2], nv) || !norms) return;
    for (int c = 0; c < 3; ++c)
        if (!Valid(f.normal[c], nn)) return;
    const Pt3D G =
        V3TriNormal(Pt3D(verts[f.vertex[0]]), Pt3D(verts[f.vertex[1]]), Pt3D(verts[f.vertex[2]]));
    Pt3D A = Pt3D(norms[f.normal[0]]) + Pt3D(norms[f.normal[1]]) + Pt3D(norms[f.normal[2]]);
    A.normalize();
    const double dot = A.x * G.x + A.y * G.y + A.z * G.z;
    // A winding normal of (0, 0, 1) against corner normals of (0, 0, -1) gives -1 and flips; zero
    // or a NaN returns here.
    if (!(dot < 0)) return;
    for (long i = 0; i < nf; ++i) {
        // Corners 0, 1, 2, 3 become 2, 1, 0, 3, the same loop run backwards. A triangle's -1 stays
        // in the fourth slot, and each normal travels with its vertex.
        std::swap(facets[i].vertex[0], facets[i].vertex[2]);
        std::swap(facets[i].normal[0], facets[i].normal[2]);
    }
}

// Results gather in a separate array, since the loop still reads the old normals for later
// vertices.
void MeshClass::SmoothNormals(double angle) {
    const long nv = NumVertices(), nn = NumNormals();
    if (nv <= 0) return;
    // For every vertex the normals the facets hold at corners on its position; the vertex's own
    // corner normal (the first found) leads, and only normals within angle of it join.
    std::vector<Pt3D> smooth;
    try {
        smooth.assign(size_t(nv), Pt3D());
    } catch (std::bad_alloc const&) {
        return;
    }
    // Facets may hold their own copies of a shared corner, so corners are matched by position
    // within 1e-4 per axis, not by index.
    const auto same = [](Pt3D const& a, DPt3D const& b) {
        return std::fabs(a.x - b.x) <= 1e-4 && std::fabs(a.y - b.y) <= 1e-4 &&
               std::fabs(a.z - b.z) <= 1e-4;
    };
    std::vector<Pt3D> found;
    for (long i = 0; i < nv; ++i) {
        const Pt3D at(m_vertices[size_t(i)]);
        found.clear();
        Pt3D own;
        bool haveOwn = false;
        for (FacetStruct const& f : m_facets)
            for (int c = 0; c < 4; ++c) {
                const int32_t v = f.vertex[c], n = f.normal[c];
                if (!Valid(v, nv) || !Valid(n, nn) || !same(at, m_vertices[size_t(v)])) continue;
                const Pt3D normal(m_normals[size_t(n)]);
                if (v == i && !haveOwn) {
                    own = normal;
                    haveOwn = true;
                }
                found.push_back(normal);
            }
        // A vertex with no usable corner at its position keeps a zero normal.
        if (found.empty()) continue;
        if (!haveOwn) own = found.front();
        Pt3D sum;
        for (Pt3D const& n : found) {
            // Rounding can push the product of two unit vectors just past 1, outside the domain of
            // the arc cosine. With angle 30, normals at 0, 20 and 90 degrees from the leading one
            // contribute the first two.
            const double cosine = std::clamp(n.x * own.x + n.y * own.y + n.z * own.z, -1.0, 1.0);
            if (MATHU_acos(cosine) * 180.0 / std::numbers::pi <= angle) sum = sum + n;
        }
        sum.normalize();
        smooth[size_t(i)] = sum;
    }
    // On failure the facets keep their old normal indices; they may be rewritten only once there
    // is one normal per vertex.
    if (!AssignNormals(smooth.data(), nv)) return;
    for (FacetStruct& f : m_facets)
        std::copy(std::begin(f.vertex), std::end(f.vertex), std::begin(f.normal));
    FreeDisplayCache();
}
