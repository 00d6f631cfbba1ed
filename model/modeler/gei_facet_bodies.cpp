// Facets to bodies through the modeler layer's polygon sheets, combining, stitching and
// cleaning.

#include "model/modeler/gei_facet_bodies.h"

#include <cmath>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/facet.h"
#include "foundation/geometry/pt3d.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_facet_bodies.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "foundation/windows/freemem.h"
#include "model/entities/entdata.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_session.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"

namespace {

// The greatest distance of the fourth corner from the plane of the other three for a single face:
// 0.0000005 still gives one quadrilateral, 0.00001 gives two triangles.
constexpr double kOffPlane = 1e-6;

SPAposition Pos(const float* p) {
    return SPAposition(p[0], p[1], p[2]);
}

// The caller owns the sheet returned and must delete it or hand it to an entity.
BODY* Polygon(const SPAposition* corners, int n) {
    BODY* body = nullptr;
    return api_make_polygon_sheet(corners, n, body).ok() ? body : nullptr;
}

void Floats(const DPt3D& p, float out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

bool Colinear(const DPt3D& a, const DPt3D& b, const DPt3D& c) {
    return V3Colinear(Pt3D(a), Pt3D(b), Pt3D(c)) != 0;
}

void Install(ASurfClass* surface, BODY* body) {
    GEI_AssignBody(surface, body, 0);
}

} // namespace

BODY* ACISTriangle(float* p0, float* p1, float* p2) {
    if (!p0 || !p1 || !p2) return nullptr;
    const SPAposition c[3] = {Pos(p0), Pos(p1), Pos(p2)};
    return Polygon(c, 3);
}

BODY* ACISQuad(float* p0, float* p1, float* p2, float* p3) {
    if (!p0 || !p1 || !p2 || !p3) return nullptr;
    const SPAposition c[4] = {Pos(p0), Pos(p1), Pos(p2), Pos(p3)};
    return Polygon(c, 4);
}

// The new sheet never stays with the caller: it becomes *body, is combined into it, or is deleted
// when there is no place to put it. On a 0 return an existing *body is unchanged, and the caller
// still has to delete it.
short GEI_AddTriangle(BODY** body, float* p0, float* p1, float* p2) {
    BODY* triangle = ACISTriangle(p0, p1, p2);
    if (!triangle || !body) {
        if (triangle) api_del_entity(triangle);
        return 0;
    }
    // The first triangle starts the body and later ones are combined into it, so a caller begins
    // with a null pointer and repeats the call.
    if (!*body)
        *body = triangle;
    else
        api_combine_body(triangle, *body);
    return 1;
}

short GEI_MeshToSurf(ASurfClass* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2) {
    if (!surface || Colinear(p0, p1, p2)) return 0;
    float a[3], b[3], c[3];
    Floats(p0, a);
    Floats(p1, b);
    Floats(p2, c);
    BODY* body = nullptr;
    if (!GEI_AddTriangle(&body, a, b, c)) return 0;
    Install(surface, body);
    // Values from 100 up drop to 100 and lower ones to 0: 103 becomes 100, 3 becomes 0.
    surface->m_displayMethod = surface->m_displayMethod >= 100 ? 100 : 0;
    return 1;
}

short GEI_MeshToSurf(ASurfClass* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2,
                     const DPt3D& p3) {
    // Both halves are tested before anything is built, because the split below may need either one
    // as a triangle of its own.
    if (!surface || Colinear(p0, p1, p2) || Colinear(p2, p3, p0)) return 0;
    float a[3], b[3], c[3], d[3];
    Floats(p0, a);
    Floats(p1, b);
    Floats(p2, c);
    Floats(p3, d);
    // A quadrilateral whose fourth corner leaves the plane of the first three would make an
    // invalid face: it becomes two triangles.
    const double off = std::fabs(V3DistPtPlane(Pt3D(p3), Pt3D(p0), Pt3D(p1), Pt3D(p2)));
    // A null here leads to the split as well, so a flat quadrilateral that ACISQuad cannot build
    // gets a second chance as two triangles.
    BODY* body = off <= kOffPlane ? ACISQuad(a, b, c, d) : nullptr;
    // The second triangle runs c, d, a, which keeps the turning sense of a, b, c along the shared
    // diagonal. If only the second one fails, the first is already in body and must be deleted; if
    // the first fails, body is still null.
    if (!body && GEI_AddTriangle(&body, a, b, c) && !GEI_AddTriangle(&body, c, d, a)) {
        api_del_entity(body);
        body = nullptr;
    }
    if (!body) return 0;
    Install(surface, body);
    return 1;
}

// Collects all facets in one sheet body, has GEI_HealBody stitch it, cleans the result and only
// then gives it to the target, so every failure before that leaves the target as it was.
short GEI_FacetToBody(EntData* source, EntData* target) {
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(source, &facets, &nv, &nf, &nn, &vertices, &normals, 0);
    if (!target || !facets || !vertices || nf <= 0 || nv <= 0) return 0;
    BODY* body = nullptr;
    // Checks the index against the vertex count before reading; the colinearity tests below index
    // the vertices directly and rely on this having passed.
    auto corner = [&](int32_t i, float out[3]) {
        if (i < 0 || i >= nv) return false;
        Floats(vertices[i], out);
        return true;
    };
    // Deletes the partly built body and supplies the 0 to return, for exits inside the loop.
    auto drop = [&] {
        if (body) api_del_entity(body);
        return short(0);
    };
    for (long k = 0; k < nf; ++k) {
        const FacetStruct& f = facets[k];
        float a[3], b[3], c[3], d[3];
        if (!corner(f.vertex[0], a) || !corner(f.vertex[1], b) || !corner(f.vertex[2], c))
            return drop();
        // A triangle with collinear corners has no plane and is skipped without failing the mesh;
        // a proper triangle that cannot be built ends the whole conversion.
        if (!Colinear(vertices[f.vertex[0]], vertices[f.vertex[1]], vertices[f.vertex[2]]) &&
            !GEI_AddTriangle(&body, a, b, c))
            return drop();
        // -1 marks a three-cornered facet. Otherwise corners 2, 3, 0 form the second triangle, so
        // a facet 4, 5, 6, 7 gives 4 5 6 and 6 7 4.
        if (f.vertex[3] == -1) continue;
        if (!corner(f.vertex[3], d)) return drop();
        if (!Colinear(vertices[f.vertex[2]], vertices[f.vertex[3]], vertices[f.vertex[0]]) &&
            !GEI_AddTriangle(&body, c, d, a))
            return drop();
    }
    // Still null when every facet was degenerate.
    if (!body) return 0;
    // Building a mesh's triangles takes memory the status window shows.
    WINDOW_ShowFreeMemory();
    ENTITY_LIST inputs, results;
    inputs.add(body);
    StitchOptions options;
    const short healed = GEI_HealBody(&inputs, &results, options);
    // The unstitched input is finished with whatever the outcome; from here on only the bodies in
    // results matter.
    api_del_entity(body);
    if (healed != 1) {
        // A failed stitch may still have produced bodies; nobody else takes them, so they are
        // deleted here.
        for (int i = 0; i < results.count(); ++i)
            api_del_entity(results[i]);
        return 0;
    }
    auto* solid = static_cast<BODY*>(results[0]);
    const outcome cleaned = api_clean_body(solid);
    if (!cleaned.ok()) {
        ReportError(cleaned, target, nullptr);
        api_del_entity(solid);
        return 0;
    }
    // From here the solid belongs to the target and must not be deleted in this function.
    GEI_AssignBody(target, solid, 0);
    // Starts negative so that a volume that is never filled in counts as not positive and gives 1.
    // A volume of 12.5 gives 2.
    double volume = -1;
    ACISCalcVolume(solid, &volume);
    return volume > 0 ? 2 : 1;
}

// Counts the facets while gathering the objects, then writes them all in one call. The return
// value is that earlier count, so a write error is reported to the user but does not change it.
long GEI_WriteRAWFacets(const kvoList& entities, std::FILE* file, long* count) {
    if (!file) return 0;
    long total = 0;
    ENTITY_LIST objects;
    for (long i = 0; i < entities.Qty(); ++i) {
        ENTITY* object = GEI_GetEntity(static_cast<EntData*>(entities.Data(i)));
        // Entities without a modeler object are left out of both the file and *count: three
        // entities of which one has none give a count of 2.
        if (!object) continue;
        long n = 0;
        if (api_facet_count(object, n).ok()) total += n;
        objects.add(object);
    }
    if (objects.count() == 0) return total;
    if (count) *count = objects.count();
    const outcome r = api_write_raw_facets(objects, file);
    if (!r.ok()) ReportError(r, nullptr, nullptr);
    return total;
}
