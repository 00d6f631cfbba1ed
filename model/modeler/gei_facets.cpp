// The display faceting of modeler bodies through the modeler layer's faceter. The layer hands
// its facets over in model space (a body's shapes carry its transform), so positions and
// normals need no mapping here and a maximum edge length is a length in model space already.

#include "model/modeler/gei_facets.h"

#include <algorithm>
#include <cmath>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "foundation/system/sys_memory.h"
#include "foundation/windows/freemem.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/geifacets.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

constexpr short kInterrupted = 333;
constexpr short kNoMemory = -100;

KVO_MESH_MANAGER* mm = nullptr;
REFINEMENT* refine = nullptr;
REFINEMENT* surfRefine = nullptr;
long FaceId = -1;

short error_code() {
    return globals ? globals->m_errorCode : 0;
}

SolidClass* as_solid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e) : nullptr;
}
ASurfClass* as_surface(EntData* e) {
    return e && e->m_flags.type == ENT_ASURF ? static_cast<ASurfClass*>(e) : nullptr;
}

FaceListClass* list_of(EntData* e) {
    if (SolidClass* s = as_solid(e)) return s->GetFaceList();
    if (ASurfClass* a = as_surface(e)) return a->GetFaceList();
    return nullptr;
}

struct V {
    double x, y, z;
};
V of(const DPt3D& p) {
    return {p.x, p.y, p.z};
}
V sub(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V cross(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V unit(V a) {
    const double l = std::sqrt(dot(a, a));
    return l < 1e-14 ? V{0, 0, 0} : V{a.x / l, a.y / l, a.z / l};
}

// Turns a face's facets round when its reference facet's own normal points against the normals
// of its corners. The reference is the first facet whose corner angles are neither very sharp
// nor square (two of the three cosines in (0.1, 0.5]); without one, the middle facet.
void repair_winding(FaceListClass& list, long i) {
    const long nf = list.NumFacetsIndex(i);
    const long nn = list.NumNormsIndex(i);
    const long nv = list.NumVertsIndex(i);
    if (nf <= 0 || nn <= 0 || nv <= 0) return;
    FacetStruct* facets = list.FacePtrIndex(i);
    DPt3D* verts = list.VertPtrIndex(i);
    DPt3D* norms = list.NormPtrIndex(i);
    auto vertex_ok = [&](const FacetStruct& f) {
        for (int k = 0; k < 3; ++k) {
            if (f.vertex[k] < 0 || f.vertex[k] >= nv || f.normal[k] < 0 || f.normal[k] >= nn)
                return false;
        }
        return true;
    };
    long ref = -1;
    for (long j = 0; j < nf && ref < 0; ++j) {
        FacetStruct& f = facets[j];
        if (!vertex_ok(f)) continue;
        for (int c = 0; c < 3; ++c) {
            const long k = f.normal[c];
            const DPt3D& n = norms[k];
            if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-5 && k < nf - 1 && k < nn - 1)
                norms[k] = norms[k + 1];
        }
        const V p0 = of(verts[f.vertex[0]]), p1 = of(verts[f.vertex[1]]),
                p2 = of(verts[f.vertex[2]]);
        const V e01 = unit(sub(p1, p0)), e02 = unit(sub(p2, p0)), e12 = unit(sub(p2, p1)),
                e20 = unit(sub(p0, p2));
        const double c[3] = {dot(e01, e02), dot(e01, e12), dot(e12, e20)};
        int fair = 0;
        for (double ci : c)
            fair += ci > 0.1 && ci <= 0.5 ? 1 : 0;
        if (fair >= 2) ref = j;
    }
    if (ref < 0) ref = nf / 2;
    const FacetStruct& f = facets[ref];
    if (!vertex_ok(f)) return;
    const V p0 = of(verts[f.vertex[0]]), p1 = of(verts[f.vertex[1]]), p2 = of(verts[f.vertex[2]]);
    const V t = unit(cross(sub(p1, p0), sub(p2, p0)));
    V m{0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        const V n = of(norms[f.normal[c]]);
        m = {m.x + n.x, m.y + n.y, m.z + n.z};
    }
    m = unit(V{m.x / 3, m.y / 3, m.z / 3});
    if (dot(t, m) >= 0.0) return;
    for (long j = 0; j < nf; ++j) {
        std::swap(facets[j].vertex[0], facets[j].vertex[2]);
        std::swap(facets[j].normal[0], facets[j].normal[2]);
    }
}

void clear_facet_data(EntData* e) {
    if (SolidClass* s = as_solid(e)) s->FreeFacets();
    if (ASurfClass* a = as_surface(e)) a->FreeFacets();
}

short surface_eval(EntData* e, double u, double v, Pt3D* point, Pt3D* normal, short fractions) {
    ENTITY* object = GEI_GetEntity(e);
    if (!object) return 0;
    ENTITY_LIST faces;
    if (!api_get_faces(object, faces).ok() || faces.count() == 0) return 0;
    auto* face = static_cast<FACE*>(faces[0]);
    if (fractions) {
        // Fractions of the face's own parameter box, not of its surface's.
        SPApar_pos low, high;
        if (!api_face_uv_box(face, low, high).ok()) return 0;
        u = low.u + u * (high.u - low.u);
        v = low.v + v * (high.v - low.v);
    }
    SPAposition p;
    SPAunit_vector n;
    if (!api_face_eval(face, u, v, false, p, n).ok()) return 0;
    if (point) *point = Pt3D(p.x(), p.y(), p.z());
    if (normal) *normal = Pt3D(n.x(), n.y(), n.z());
    return 1;
}

} // namespace

void GEI_InstallFacetServices(bool on) {
    GEI_FacetServicesSlot() =
        on ? GEI_FacetServices{&clear_facet_data, &surface_eval} : GEI_FacetServices{};
}

void SetMeshError(KVO_MESH_MANAGER* manager) {
    if (manager) manager->meshError = 1;
    sys_error(USER_INTERRUPT);
}

void KVO_MESH_MANAGER::begin_mesh_output(ENTITY* entity, ENTITY*, ENTITY*) {
    if (is_FACE(entity)) FaceId = GEI_GetId(entity);
}

void KVO_MESH_MANAGER::announce_counts(int polygons, int nodes, int) {
    emptyFace = 0;
    face = nullptr;
    if (polygons == 0 || nodes == 0) {
        emptyFace = 1;
        return;
    }
    if (!countOnly && target) {
        // An entry this run has already filled (a repeated face id) grows instead of emptying.
        const bool keep = !filled.insert(int32_t(FaceId)).second;
        if (SolidClass* s = as_solid(target)) {
            if (!s->ReallocSolid(FaceId, nodes, polygons, nodes, keep)) SetMeshError(this);
        } else if (ASurfClass* a = as_surface(target)) {
            if (!a->ReallocSurf(FaceId, nodes, polygons, nodes, keep)) SetMeshError(this);
        } else {
            SetMeshError(this);
        }
        FaceListClass* list = list_of(target);
        // The entry found once: looking it up by id for every node would scan the list.
        face = list ? list->FindFace(int32_t(FaceId)) : nullptr;
        if (!face) SetMeshError(this);
        vertexBase = int32_t(face->verts.size());
    }
    if (!meshError) {
        nodeTotal += nodes;
        polygonTotal += polygons;
    }
}

void* KVO_MESH_MANAGER::announce_indexed_node(int node, const SPApar_pos& uv,
                                              const SPAposition& pos,
                                              const SPAunit_vector& normal) {
    if (!emptyFace && !countOnly && !meshError && face) {
        double sign = 1;
        if (SolidClass* s = as_solid(target); s && s->data.Reversed) sign = -1;
        face->AddVertex(DPt3D{float(pos.x()), float(pos.y()), float(pos.z())});
        face->AddNormal(
            DPt3D{float(sign * normal.x()), float(sign * normal.y()), float(sign * normal.z())});
        // The node's own parameters: on a seam each side's copy keeps its side's.
        face->AddParameters(uv.u, uv.v);
        if (error_code() == kNoMemory) SetMeshError(this);
    }
    return reinterpret_cast<void*>(intptr_t(node));
}

void KVO_MESH_MANAGER::start_indexed_polygon(int, int, int) {
    nodeCount = 0;
    for (int k = 0; k < 4; ++k)
        nodeIds[k] = -1;
}

void KVO_MESH_MANAGER::announce_indexed_polynode(int, int, void* handle) {
    if (nodeCount <= 255) nodeIds[nodeCount++] = int32_t(reinterpret_cast<intptr_t>(handle));
}

void KVO_MESH_MANAGER::end_indexed_polygon(int) {
    if (!countOnly && !meshError && face && !emptyFace) {
        FacetStruct f{{}, {}, int32_t(FaceId), nullptr};
        for (int k = 0; k < 3; ++k)
            f.vertex[k] = vertexBase + nodeIds[k];
        f.vertex[3] = nodeIds[3] == -1 ? -1 : vertexBase + nodeIds[3];
        std::copy(f.vertex, f.vertex + 4, f.normal);
        face->AddFacet(f);
        if (error_code() == kNoMemory) SetMeshError(this);
    }
    nodeCount = 0;
    for (int k = 0; k < 4; ++k)
        nodeIds[k] = -1;
}

short GEI_InitFacetter(short on) {
    if (on) {
        if (mm) return 1;
        api_create_refinement(refine);
        api_create_refinement(surfRefine);
        api_set_default_refinement(refine);
        api_set_default_refinement(surfRefine);
        mm = new KVO_MESH_MANAGER();
        api_set_mesh_manager(mm);
        GEI_InstallFacetServices(true);
    } else if (mm) {
        GEI_InstallFacetServices(false);
        api_set_mesh_manager(nullptr);
        delete mm;
        mm = nullptr;
        api_set_default_refinement(nullptr);
        api_delete_refinement(refine);
        api_delete_refinement(surfRefine);
        refine = surfRefine = nullptr;
    }
    return 1;
}

KVO_MESH_MANAGER* GEI_MeshManager() {
    return mm;
}

short AdjustSplineFaces(BODY* body, double maxEdgeLength, double normalTolerance, short precise) {
    if (!body || !surfRefine) return 1;
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok()) return 1;
    API_BEGIN
    for (int i = 0; i < faces.count(); ++i) {
        FACE* face = static_cast<FACE*>(faces[i]);
        if (face_surface_type(face) != SPLINE_TYPE) continue;
        surfRefine->set_normal_tol(normalTolerance);
        surfRefine->set_max_edge_length(maxEdgeLength);
        check_outcome(api_set_entity_refinement(face, surfRefine, false));
        surfRefine->set_triang_mode(precise ? 1 : 3);
    }
    API_END(void) result;
    return 1;
}

// a, s, n, e = tolerances[0..3]. Coarse mode keeps only the normal tolerance; precise mode
// keeps all, with a maximum edge length of at least 0.01 when one is asked for.
short SetAutoRefinement(BODY* body, double* tolerances, short precise) {
    if (!body || !tolerances || !refine) return 1;
    double a = tolerances[0], s = tolerances[1], n = tolerances[2], e = tolerances[3];
    int mode = 1;
    if (precise) {
        if (e < 0.0) e = 0.0;
        if (e > 0.0 && e < 0.01) e = 0.01;
    } else {
        mode = 3;
        a = s = e = 0.0;
    }
    refine->set_normal_tol(n);
    refine->set_surface_tol(s);
    refine->set_max_edge_length(e);
    refine->set_grid_aspect_ratio(a);
    refine->set_grid_mode(1);
    refine->set_triang_mode(mode);
    // The faces lose their own refinements and the body gets this one, in one call.
    api_set_entity_refinement(body, refine, true);
    if (tolerances[3] > 0.0) AdjustSplineFaces(body, tolerances[3], n, precise);
    return 1;
}

namespace {

// GEI_EntityMesh, for a picture when asked (the refinement meshes on several threads).
long entity_mesh(EntData* entity, double* tolerances, short countOnly, short precise, long* nodes,
                 bool picture) {
    if (nodes) *nodes = 0;
    if (!mm || !tolerances || SYS_CheckMem(nullptr) <= 99999) return 0;
    ENTITY* object = entity ? GEI_GetEntity(entity) : nullptr;
    if (!is_BODY(object)) return 0;
    BODY* body = static_cast<BODY*>(object);
    SolidClass* solid = as_solid(entity);
    ASurfClass* surface = as_surface(entity);
    api_set_mesh_manager(mm);

    bool exact = precise != 0;
    if (surface || (solid && solid->UsePreciseFacets())) exact = true;
    // Escape may already stop the tuning; the check clears the error code on its later calls,
    // so the interrupt is read from the flag it leaves.
    const short interruptBefore = globals ? globals->m_modelerInterrupt : 0;
    if (globals) globals->m_modelerInterrupt = 0;
    SetAutoRefinement(body, tolerances, exact ? 1 : 0);
    if (globals && globals->m_modelerInterrupt == kInterrupted) {
        api_set_entity_refinement(body, nullptr, true);
        globals->m_errorCode = kInterrupted;
        return 0;
    }
    if (globals) globals->m_modelerInterrupt = interruptBefore;
    refine->set_for_picture(picture);
    if (solid) solid->FreeFacets();
    if (surface) surface->FreeFacets();

    mm->target = entity;
    mm->countOnly = countOnly;
    mm->meshError = 0;
    mm->polygonTotal = mm->nodeTotal = mm->vertexBase = 0;
    mm->filled.clear();
    FaceId = -1;
    outcome result = api_facet_entity(body);
    // The refinement is every body's default: the display's faceting is never for a picture.
    refine->set_for_picture(false);
    if (result.ok()) result = api_delete_entity_facets(body);

    short code = error_code();
    if (result.error_number() == USER_INTERRUPT && !mm->meshError && globals)
        globals->m_errorCode = code = kInterrupted;
    if (code == kInterrupted || code == kNoMemory) {
        mm->polygonTotal = mm->nodeTotal = 0;
        if (mm->meshError && globals) globals->m_errorCode = code = kNoMemory;
    }
    if (!result.ok()) {
        // An interrupt stops the run without an alert; so does the manager's own stop.
        if (code != kNoMemory && code != kInterrupted && !mm->meshError) {
            ReportError(result, entity, nullptr);
            if (solid) solid->data.Status = 3;
        }
        mm->polygonTotal = mm->nodeTotal = 0;
    } else if (!countOnly) {
        // The facets took memory the status window shows.
        WINDOW_ShowFreeMemory();
    }
    if (mm->meshError) mm->polygonTotal = mm->nodeTotal = 0;
    mm->target = nullptr;
    mm->filled.clear();

    if (mm->nodeTotal != 0) {
        if (FaceListClass* list = list_of(entity)) {
            for (long i = 0; i < list->NumFaces(); ++i)
                repair_winding(*list, i);
        }
    }
    const long polygons = mm->polygonTotal;
    if (nodes) *nodes = mm->nodeTotal;
    if (picture && polygons > 0)
        if (FaceListClass* list = list_of(entity)) list->SetPictureChord(tolerances[1]);

    const short kept = error_code();
    api_set_int_option("APPROX_EVAL", 0);
    if (polygons != 0 && SYS_CheckMem(nullptr) > 100000)
        api_set_entity_refinement(body, nullptr, true);
    if (globals) globals->m_errorCode = kept;
    return polygons;
}

} // namespace

long GEI_EntityMesh(EntData* entity, double* tolerances, short countOnly, short precise,
                    long* nodes) {
    return entity_mesh(entity, tolerances, countOnly, precise, nodes, false);
}

long GEI_PictureMesh(EntData* entity, double surfaceTol, double normalTol, long* nodes) {
    if (!(surfaceTol > 0) || !(normalTol > 0)) return 0;
    double tolerances[5] = {0, surfaceTol, normalTol, 0, 0};
    return entity_mesh(entity, tolerances, 0, 1, nodes, true);
}
