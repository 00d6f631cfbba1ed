// Services around solids: faceting, closest points, volumes, highlighting, sketch curves and
// the measuring tool's point moves.

#include "model/solids/solidutil.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/base/kvolist.h"
#include "model/curves/curveutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_facet_bodies.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

#include <cmath>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

// Passes solids to the modeler's GEI calls for facets, closest points, volumes and drawing, and
// turns facets into meshes and meshes into solids. Sketch curves are gathered by walking the
// sketch's parent links and are then chained. A point move first searches the solid and its
// parents for a hole sitting at that point; if one is found, the hole is projected onto its face
// and regenerated in place of the solid that was passed in. Parent links are numbered from 1, and
// a walk ends at the first number the link manager cannot answer.
bool IsHole(const EntData* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype >= kSolidHole &&
           e->m_flags.subtype <= kSolidCountersink;
}

// Compares axis by axis, so two points match when each coordinate differs by less than 1e-6; the
// distance between them may be slightly more.
bool Same(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// The hole among e and its parents (depth first, in link order) whose first point is p.
SolidClass* HoleAt(EntData* e, Pt3D const& p, std::unordered_set<const EntData*>& seen) {
    // A parent can be reached along several link paths; recording each visited entity keeps the
    // search from repeating it and ends the recursion should the links form a loop.
    if (!e || !seen.insert(e).second) return nullptr;
    if (IsHole(e) && e->AllocatedPts() && e->NumDefPts > 0 && Same(e->m_pts[0], p))
        return static_cast<SolidClass*>(e);
    EntData* parent = nullptr;
    for (long n = 1; LINK_GetPLink(e->m_links, LINK_ALL, n, &parent); ++n)
        if (SolidClass* h = HoleAt(parent, p, seen)) return h;
    return nullptr;
}

} // namespace

long SOLIDU_CalcFacets(EntData* e, double* tolerances, short countOnly, long& count,
                       short precise) {
    // Cleared before the null test, so a null entity gives zero for both the result and the count.
    count = 0;
    return e ? GEI_EntityMesh(e, tolerances, countOnly, precise, &count) : 0;
}

long SOLIDU_CalcFacets(EntData* e, double* tolerances, short countOnly, short precise) {
    long count = 0;
    return SOLIDU_CalcFacets(e, tolerances, countOnly, count, precise);
}

short SOLIDU_FindClosestPoint(SolidClass* s, Pt3D p, Pt3D* closest, double* u, double* v,
                              long* faceId) {
    return s && s->data.Body ? GEI_FindClosestPoint(s, p, closest, u, v, faceId) : 0;
}

short SOLIDU_ClosedVolume(const EntData* e, double* volume) {
    return GEI_ClosedVolume(e, volume);
}

short SOLIDU_DisplayEntity(EntData* e) {
    if (globals) globals->m_drawn = 1;
    GEI_DisplayEntity(e);
    return 1;
}

short SOLIDU_DisplayId(EntData* e, long id) {
    return GEI_DrawEntityId(id, e, 1);
}

// Hands back nothing new when no curve qualifies: out is then left as the caller passed it, not
// cleared.
void SOLIDU_GetSketchCurves(SolidClass* sketch, kvoList& out) {
    if (!sketch) return;
    kvoList curves;
    EntData* e = nullptr;
    for (long n = 1; LINK_GetPLink(sketch->m_links, LINK_SKETCH, n, &e); ++n) {
        if (!e || e->m_flags.membership == 1 || e->m_flags.deleted || !SOLIDU_IsCurve(e)) continue;
        if (e->m_flags.layerId == static_cast<uint16_t>(sketch->data.S4)) continue;
        curves.Add(e);
    }
    // The link order need not follow the outline, so the curves are gathered first and chained
    // afterwards, with 1e-4 as the tolerance.
    if (curves.Qty() > 0) CURVE_SortList(&curves, &out, 1e-4, 0);
}

short SOLIDU_ChangePt(SolidClass* s, short mode, long index, Pt3D p) {
    // A point the solid does not have is not moved, and nothing regenerates for it.
    if (!s || !s->AllocatedPts() || index < 0 || index >= s->NumDefPts) return 0;
    std::unordered_set<const EntData*> seen;
    SolidClass* target = s;
    if (SolidClass* hole = HoleAt(s, s->m_pts[index], seen)) {
        target = hole;
        // For a relative move the hole's own first point is the base. A hole at (1, 1, 0) moved by
        // (2, 0, 0) aims at (3, 1, 0), before the projection.
        const Pt3D to = mode == 1 ? p : p + hole->m_pts[0];
        EntData* input = nullptr;
        LINK_GetPLink(hole->m_links, LINK_HOLE_CENTER, 1, &input);
        // input stays null when the hole has no centre link, and the cast then gives null too. The
        // hole keeps its place in that case, yet it is still regenerated and 1 is returned.
        auto* on = dynamic_cast<SolidClass*>(input);
        Pt3D closest;
        double u = 0, v = 0;
        long face = hole->data.RefId1;
        if (on && SOLIDU_FindClosestPoint(on, to, &closest, &u, &v, &face)) {
            // Face id, parameters and point are replaced together and only when a closest point
            // was found, so they keep describing one position on one face.
            hole->data.RefId1 = face;
            hole->data.D6 = u;
            hole->data.D7 = v;
            hole->m_pts[0] = closest;
        }
    } else if (mode == 1) {
        s->m_pts[index] = p;
    } else {
        s->m_pts[index] = s->m_pts[index] + p;
    }
    // Erasing comes before the regeneration, while the solid still has the shape that is on the
    // screen.
    target->DrawAllWindows(kDrawErase);
    target->Regen();
    target->DrawAllWindows(kDrawNormal);
    return 1;
}

short SolidToFacets(EntData* e, EntData** mesh) {
    if (mesh) *mesh = nullptr;
    if (!e || !mesh) return 0;
    FaceListClass* list = e->GetFaceList();
    if (!list || list->NumFaces() == 0) return 0;
    // One mesh: each face's corners are shifted past the vertices of the faces before it.
    std::vector<Pt3D> verts, norms;
    std::vector<FacetStruct> facets;
    for (long f = 0; f < list->NumFaces(); ++f) {
        const PerFaceInfo* face = list->FaceAt(f);
        // Offsets taken before this face's corners are appended. If the faces before it gave 4
        // vertices, its vertex index 0 becomes 4 in the mesh. Normals have an offset of their own
        // because their number may differ.
        const auto v0 = static_cast<int32_t>(verts.size());
        const auto n0 = static_cast<int32_t>(norms.size());
        for (DPt3D const& p : face->verts)
            verts.emplace_back(p.x, p.y, p.z);
        for (DPt3D const& n : face->norms)
            norms.emplace_back(n.x, n.y, n.z);
        for (FacetStruct t : face->facets) {
            for (int k = 0; k < 4; ++k) {
                // Negative entries are not indices into the arrays; shifting them could turn them
                // into valid ones.
                if (t.vertex[k] >= 0) t.vertex[k] += v0;
                if (t.normal[k] >= 0) t.normal[k] += n0;
            }
            // t is a copy, so clearing these fields leaves the entity's own face list as it was.
            t.faceId = 0;
            t.ray = nullptr;
            facets.push_back(t);
        }
    }
    if (facets.empty()) return 0;
    auto* m = new (std::nothrow) MeshClass;
    if (!m) return 0;
    // Vertices are required, normals are not: a mesh without any is still made. On failure the
    // mesh is deleted here and the caller's pointer stays null.
    if (m->AssignVertex(verts.data(), static_cast<long>(verts.size())) <= 0 ||
        (!norms.empty() && m->AssignNormals(norms.data(), static_cast<long>(norms.size())) <= 0)) {
        delete m;
        return 0;
    }
    m->AssignFacets(facets.data(), static_cast<long>(facets.size()));
    *mesh = m;
    return 1;
}

short SOLIDU_MeshToSolid(EntData* mesh, SolidClass** solid) {
    if (!solid) return 0;
    auto* s = new (std::nothrow) SolidClass;
    *solid = s;
    if (!s || !mesh) return 0;
    if (!GEI_FacetToBody(mesh, s)) return 0;
    return s->Regen();
}

// e must not be null, as its type is read at once; SOLIDU_GetSketchCurves tests for that before
// calling.
bool SOLIDU_IsCurve(const EntData* e) {
    switch (e->m_flags.type) {
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_POLY:
    case ENT_ACURVE:
    case ENT_BSPL:
        return true;
    default:
        return false;
    }
}
