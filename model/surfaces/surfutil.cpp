// Facet services of faceted entities above the modeler: reversal, counts, the flat facet block
// of drawing records, the quick transform of a surface, control nets and the regeneration
// routines by construction kind.

#include "model/surfaces/surfutil.h"

#include "foundation/filestream/fileio.h"
#include "model/entities/entheader.h"
#include "model/entities/entsnap.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/solids/solid.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Works on each face's own arrays. Normals and corner order change together, so the side a facet's
// corners wind round and the side its normals point to still agree afterwards.
void reverse_faces(FaceListClass* list) {
    if (!list) return;
    for (long f = 0; f < list->NumFaces(); ++f) {
        PerFaceInfo* face = list->FaceAt(f);
        for (DPt3D& n : face->norms)
            n = DPt3D{-n.x, -n.y, -n.z};
        FlipFacets(long(face->facets.size()), face->facets.data());
    }
}

// Adds to the counts instead of setting them, so the caller must start both at zero. A null list
// leaves them as they were, which is how an entity without facets comes out as 0 and 0.
void face_list_counts(FaceListClass* list, long* v, long* f) {
    if (!list) return;
    for (long i = 0; i < list->NumFaces(); ++i) {
        *v += list->NumVertsIndex(i);
        *f += list->NumFacetsIndex(i);
    }
}

struct Counts {
    long v = 0, f = 0;
};

// Each member is counted through SURFU_GetFacetCounts, so a nested group gathers its members in a
// Counts of its own and adds the total here. Null and deleted members add nothing but give the
// same answer of 1 as counted ones.
short group_CountFacets(EntData* member, void* data) {
    auto* c = static_cast<Counts*>(data);
    if (!member || member->m_flags.deleted) return 1;
    long v = 0, f = 0;
    SURFU_GetFacetCounts(member, &v, &f);
    c->v += v;
    c->f += f;
    return 1;
}

// One slot for each value an unsigned char can take, so the callers index by kind without a range
// check. As a static inside the function, it is ready even for a caller that runs during the
// program's static initialisation.
ASurfRegenFn* routines() {
    static ASurfRegenFn table[256] = {};
    return table;
}

// The entity's own facet calculation, with its facets due for the call and current after it
// whatever the outcome.
void facet(EntData* e) {
    if (e->m_flags.type == ENT_SOLID) {
        auto* s = static_cast<SolidClass*>(e);
        s->data.FacetState = 1;
        s->CalcFacets();
        s->data.FacetState = 0;
    } else if (ASurfClass* s = ASURF_Cast(e)) {
        s->m_facetsDue = 1;
        s->CalcFacets();
        s->m_facetsDue = 0;
    }
}

bool interrupted() {
    return globals && globals->m_errorCode == 333;
}

// A picture's facets lie within a tenth of a pixel of their faces: the renderer samples each
// pixel at its middle, and an outline drawn further in than that leaves the middles of lit
// pixels along it dark. Those a picture a little nearer needs (a movie's next frame) are kept
// up to half as far again. Their normals lie at most 45 degrees apart, 8 round a circle too
// small for the chord to ask for more: smooth triangles carry the surface's normals, so within
// the outline the facets' size does not show.
constexpr double kPictureChord = 0.1, kPictureChordKept = 0.15;
constexpr double kPictureNormalTol = 90;

} // namespace

short SURFU_FacetsForPicture(EntData* e, double pixel) {
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // sizes.
    if (!(pixel > 0) || !std::isfinite(pixel)) return 0;
    SolidClass* solid = e && e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e) : nullptr;
    ASurfClass* surface = solid ? nullptr : ASURF_Cast(e);
    if (!solid && !surface) return 0;
    const bool precise = solid ? solid->UsePreciseFacets() : surface->UsePreciseFacets();
    const bool body = solid ? solid->data.Body != nullptr : surface->m_body != nullptr;
    FaceListClass* list = e->GetFaceList();
    long v = 0, f = 0;
    face_list_counts(list, &v, &f);
    // Here the entity's existing facets are the only answer, and nothing is made: without a body
    // there is nothing to mesh, and precise facets follow the user's settings, not the pixel size.
    if (precise || !body) return f > 0 ? 1 : 0;
    // A list with a chord of 0.002 serves pixels down to about 0.0133: at 0.014 the limit is
    // 0.0021 and it is kept, at 0.013 the limit is 0.00195 and a new mesh is made. Larger pixels
    // pass as well, so finer facets are not thrown away for a farther view. A chord of 0 or less
    // means the facets were not made for a picture.
    if (f > 0 && list->PictureChord() > 0 && list->PictureChord() <= kPictureChordKept * pixel)
        return 1;
    const long made = GEI_PictureMesh(e, pixel * kPictureChord, kPictureNormalTol, nullptr);
    if (made <= 0) return interrupted() ? -1 : 0;
    // Current for the display as well.
    if (solid) {
        solid->data.FacetState = 0;
        // The qualified name calls the base class's version even if SolidClass has its own.
        solid->EntData::CalcExtents(17);
    } else {
        surface->m_facetsDue = 0;
    }
    return 1;
}

long SURFU_GetFacetPtr(EntData* e, FacetStruct** facets, long* nVerts, long* nFacets, long* nNorms,
                       DPt3D** verts, DPt3D** norms, short level) {
    long v = 0, f = 0, n = 0;
    DPt3D *vp = nullptr, *np = nullptr;
    FacetStruct* fp = nullptr;
    const unsigned char type = e ? e->m_flags.type : 0;
    if (type == ENT_SOLID || type == ENT_ASURF) {
        // A surface whose list is missing (as an undo restore leaves it) is not faceted here.
        FaceListClass* list = e->GetFaceList();
        long listed = 0, listedFacets = 0;
        face_list_counts(list, &listed, &listedFacets);
        // Emptiness goes by facets alone, so a list that has vertices but no facets is calculated
        // again. A missing list is a different case from an empty one: it leads to faceting for a
        // solid, but for a surface only at level 1.
        const bool empty = list && listedFacets == 0;
        if (level == 1 || empty || (!list && type == ENT_SOLID)) facet(e);
        // The list is fetched again because the facet calculation may have created or replaced it.
        if ((list = e->GetFaceList())) list->GetFacetPtr(&v, &f, &n, &vp, &np, &fp);
    } else if (type == ENT_MESH) {
        auto* m = static_cast<MeshClass*>(e);
        v = long(m->m_vertices.size());
        n = long(m->m_normals.size());
        f = long(m->m_facets.size());
        // The outputs point straight into the mesh's own vectors, so resizing those makes the
        // pointers stale. An empty vector may give a non-null data pointer, hence the explicit
        // null.
        vp = v ? m->m_vertices.data() : nullptr;
        np = n ? m->m_normals.data() : nullptr;
        fp = f ? m->m_facets.data() : nullptr;
    }
    if (facets) *facets = fp;
    if (nVerts) *nVerts = v;
    if (nFacets) *nFacets = f;
    if (nNorms) *nNorms = n;
    if (verts) *verts = vp;
    if (norms) *norms = np;
    return f;
}

void FlipFacets(long count, FacetStruct* facets) {
    for (long i = 0; facets && i < count; ++i) {
        FacetStruct& f = facets[i];
        // A fourth vertex of -1 marks a triangle, whose empty slot must stay last: 0, 1, 2, -1
        // becomes 2, 1, 0, -1. A quad 0, 1, 2, 3 becomes 3, 2, 1, 0. The normal indices make the
        // same swaps, which keeps each corner's vertex and normal paired.
        if (f.vertex[3] == -1) {
            std::swap(f.vertex[0], f.vertex[2]);
            std::swap(f.normal[0], f.normal[2]);
        } else {
            std::swap(f.vertex[0], f.vertex[3]);
            std::swap(f.vertex[1], f.vertex[2]);
            std::swap(f.normal[0], f.normal[3]);
            std::swap(f.normal[1], f.normal[2]);
        }
    }
}

void SURFU_ReverseFacetPtr(EntData* e) {
    if (!e) return;
    const int32_t t = e->m_flags.type;
    if (t == ENT_ASURF) {
        reverse_faces(ASURF_Cast(e)->FacetList());
    } else if (t == ENT_SOLID) {
        reverse_faces(e->GetFaceList());
    } else if (t == ENT_MESH) {
        auto* m = static_cast<MeshClass*>(e);
        // The facets refer to normals by index and may share them, so the array is negated once
        // per normal and not once per corner.
        for (DPt3D& n : m->m_normals)
            n = DPt3D{-n.x, -n.y, -n.z};
        FlipFacets(long(m->m_facets.size()), m->m_facets.data());
        m->m_triangles.Free();
    }
}

// For solids and surfaces this only reads the list that is there. Unlike SURFU_GetFacetPtr, it
// does not start a facet calculation, so an entity not yet faceted counts as 0 and 0.
void SURFU_GetFacetCounts(EntData* e, long* vertexCount, long* facetCount) {
    long v = 0, f = 0;
    if (e) {
        switch (e->m_flags.type) {
        case ENT_ASURF:
            face_list_counts(ASURF_Cast(e)->FacetList(), &v, &f);
            break;
        case ENT_SOLID:
            face_list_counts(e->GetFaceList(), &v, &f);
            break;
        case ENT_MESH:
            SURFU_GetFacetPtr(e, nullptr, &v, &f, nullptr, nullptr, nullptr, 0);
            break;
        case ENT_GROUP: {
            Counts c;
            LINK_ForEachChild(e, LINK_GROUP, group_CountFacets, &c);
            v = c.v;
            f = c.f;
            break;
        }
        default:
            break;
        }
    }
    if (vertexCount) *vertexCount = v;
    if (facetCount) *facetCount = f;
}

short SURFU_WriteFacetData(long file, char mode, EntData* e) {
    long v = 0, f = 0;
    SURFU_GetFacetCounts(e, &v, &f);
    // Leaving here keeps the fetch below from faceting an entity just to save it. The counts are
    // not part of the block, so whoever reads it back must know them from elsewhere.
    if (v == 0 || f == 0) return 1;
    FacetStruct* facets = nullptr;
    DPt3D *verts = nullptr, *norms = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &verts, &norms, 0);
    for (long i = 0; verts && i < nv; ++i)
        verts[i].Write(file, mode);
    for (long i = 0; norms && i < nn; ++i)
        norms[i].Write(file, mode);
    for (long i = 0; facets && i < nf; ++i) {
        for (int k = 0; k < 4; ++k)
            FILEIO_write_long(file, mode, facets[i].vertex[k]);
        for (int k = 0; k < 4; ++k)
            FILEIO_write_long(file, mode, facets[i].normal[k]);
    }
    return 1;
}

short SURFU_ReadFacetData(long file, char mode, long vertexCount, long normalCount, long facetCount,
                          DPt3D** vertices, DPt3D** normals, FacetStruct** facets) {
    if (vertices) *vertices = nullptr;
    if (normals) *normals = nullptr;
    if (facets) *facets = nullptr;
    if (!vertices || !normals || !facets) return 0;
    if (vertexCount <= 0 || normalCount <= 0 || facetCount <= 0) return 0;
    // Counts the stream cannot hold fail before anything is allocated.
    const long floatBytes = ENTU_MinValueBytes(mode, 4);
    const long longBytes = ENTU_MinValueBytes(mode, 4);
    const long left = FILEIO_Remaining(file);
    if (floatBytes <= 0 || longBytes <= 0 || left < 0) return 0;
    const long budget = left / floatBytes;
    // Each count is bounded by itself first, so that the sum and its product with 3 are formed
    // only from numbers the stream's size already limits.
    if (vertexCount > budget / 3 || normalCount > budget / 3 ||
        (vertexCount + normalCount) * 3 > budget)
        return 0;
    // With 1000 bytes left and 4 bytes a value, the budget is 250 values. 50 vertices and 30
    // normals use 240 of them, which leaves 40 bytes or 10 longs; a facet takes 8, so only one
    // fits.
    const long rest = (left - (vertexCount + normalCount) * 3 * floatBytes) / longBytes;
    if (facetCount > rest / 8) return 0;
    *vertices = static_cast<DPt3D*>(std::calloc(size_t(vertexCount), sizeof(DPt3D)));
    *normals = static_cast<DPt3D*>(std::calloc(size_t(normalCount), sizeof(DPt3D)));
    *facets = static_cast<FacetStruct*>(std::calloc(size_t(facetCount), sizeof(FacetStruct)));
    if (!*vertices || !*normals || !*facets) {
        if (globals) globals->m_errorCode = -100;
        return 0;
    }
    for (long i = 0; i < vertexCount; ++i)
        (*vertices)[i].Read(file, mode);
    for (long i = 0; i < normalCount; ++i)
        (*normals)[i].Read(file, mode);
    // A bad index is remembered and does not end the loop, so the stream still stands after the
    // whole block. The arrays stay in the outputs even when the answer is 0, and the caller has to
    // free them then too.
    bool ok = true;
    for (long i = 0; i < facetCount; ++i) {
        FacetStruct& f = (*facets)[i];
        for (int k = 0; k < 4; ++k)
            f.vertex[k] = FILEIO_read_long(file, mode);
        for (int k = 0; k < 4; ++k)
            f.normal[k] = FILEIO_read_long(file, mode);
        // Three vertices cannot make a quad, so whatever was stored for the fourth corner is
        // replaced by the mark for none.
        if (vertexCount == 3) f.vertex[3] = f.normal[3] = -1;
        for (int k = 0; k < 4; ++k) {
            // Only the fourth corner may be missing (-1).
            const bool none = k == 3 && f.vertex[k] == -1 && f.normal[k] == -1;
            // Both indices must be -1 to count as missing; a fourth corner with only one of them
            // at -1 fails the range test below.
            if (none) continue;
            if (f.vertex[k] < 0 || f.vertex[k] >= vertexCount || f.normal[k] < 0 ||
                f.normal[k] >= normalCount)
                ok = false;
        }
    }
    return ok ? 1 : 0;
}

short SURFU_QuickModify(ASurfClass* s, Matrix4 const& m, short withCurves) {
    if (!s || interrupted()) return 0;
    // The normals below are carried through the matrix as plain directions, which is right only
    // when all axes scale alike. The comparison is exact, so a scale that differs by a rounding
    // error is refused too.
    if (m.Type() == MAT_TYPE_SCALE && !(m(1, 1) == m.Scale() && m(2, 2) == m.Scale())) return 0;
    FaceListClass* list = s->FacetList();
    if (list) {
        const Pt3D o = Pt3D(0, 0, 0) * m;
        for (long f = 0; f < list->NumFaces(); ++f) {
            PerFaceInfo* face = list->FaceAt(f);
            for (DPt3D& v : face->verts) {
                const Pt3D p = Pt3D(v.x, v.y, v.z) * m;
                v = DPt3D{float(p.x), float(p.y), float(p.z)};
            }
            for (DPt3D& n : face->norms) {
                // Subtracting the image of the origin takes the translation out: under a move by 5
                // along x, the normal 0, 0, 1 maps to 5, 0, 1 and comes back as 0, 0, 1.
                // Normalizing then removes the length a scale adds.
                Pt3D d = Pt3D(n.x, n.y, n.z) * m - o;
                d.normalize();
                n = DPt3D{float(d.x), float(d.y), float(d.z)};
            }
        }
        if (list->NumFaces() > 0) s->m_facets.Triangles().Free();
    }
    if (withCurves) {
        // Each curve gets a fresh copy of the matrix, so nothing done to one copy reaches the next
        // curve. Null entries count as done.
        auto modify = [&](CurveClass* c) {
            if (!c) return true;
            Matrix4 copy = m;
            c->Modify(2, copy, nullptr);
            return !interrupted();
        };
        // A stop among the curves returns 0 with the facets and the earlier curves already
        // transformed. An answer of 0 therefore does not mean the surface is unchanged, and the
        // updates at the end have not run.
        for (SolidEdgeCurve& e : s->m_edgeCurves)
            if (!modify(e.curve)) return 0;
        for (CurveClass* c : s->m_silCurves)
            if (!modify(c)) return 0;
        for (CurveClass* c : s->m_isoCurves)
            if (!modify(c)) return 0;
    }
    s->CalcExtents(17);
    ENTSNAP_UpdateEntity(s);
    LINK_SetRegenDue(0, s);
    return 1;
}

// Null for a kind without a routine, so the caller must test the answer before calling it.
ASurfRegenFn SURFU_RegenRoutine(unsigned char kind) {
    return routines()[kind];
}

// The previous routine is handed back so that a caller can restore it later; setting null removes
// the kind's routine.
ASurfRegenFn SURFU_SetRegenRoutine(unsigned char kind, ASurfRegenFn fn) {
    ASurfRegenFn old = routines()[kind];
    routines()[kind] = fn;
    return old;
}
