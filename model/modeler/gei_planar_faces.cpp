// Planar faces from curve entities: each curve's modeler wire, its edges covered by the layer.

#include "model/modeler/gei_planar_faces.h"

#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_cover.h"
#include "foundation/kernel/api_facet_bodies.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sew_faces.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_shadow_edges.h"

namespace {

// Covers the edges of curve entities with a sheet body, and classifies how the edges of one
// entity's first face lie on another's. For covering, each entity becomes a temporary wire and the
// edges of all wires are covered together, so that separate curves can bound one face. The sheet
// then becomes the surface's body.
constexpr double kCurveFacesTolerance = 0.001;

// The sheet covering the edges of the entities' wires; null when they do not cover.
BODY* Cover(kvoList* entities, double tol) {
    if (!entities || entities->Qty() == 0) return nullptr;
    std::vector<BODY*> wires;
    std::vector<EDGE*> edges;
    for (long i = 0; i < entities->Qty(); ++i) {
        BODY* wire = nullptr;
        // An entity that gives no wire is left out; the cover is tried with the rest.
        if (!GEI_KVOToWire(static_cast<EntData*>(entities->Data(i)), wire) || !wire) continue;
        wires.push_back(wire);
        ENTITY_LIST list;
        api_get_edges(wire, list);
        for (int k = 0; k < list.count(); ++k)
            edges.push_back(static_cast<EDGE*>(list[k]));
    }
    BODY* sheet = nullptr;
    if (!edges.empty() &&
        !api_cover_edges(static_cast<int>(edges.size()), edges.data(), nullptr, tol, sheet).ok())
        sheet = nullptr;
    // The collected edges still belong to their wires, so the wires may be deleted only after the
    // cover call.
    for (BODY* w : wires)
        GEI_DeleteObject(w);
    return sheet;
}

FACE* FirstFace(EntData* e) {
    ENTITY* object = e ? GEI_GetEntity(e) : nullptr;
    ENTITY_LIST faces;
    if (!object || !api_get_faces(object, faces).ok() || faces.count() == 0) return nullptr;
    return static_cast<FACE*>(faces[0]);
}

} // namespace

short GEI_FaceFaceRelation(EntData* a, EntData* b, short* relation) {
    FACE* fa = FirstFace(a);
    FACE* fb = FirstFace(b);
    face_face_edges edges;
    if (!fa || !fb || !relation || !api_face_edges_in_face(fa, fb, edges).ok()) return 0;
    // The order of the tests matters. Counts of 0 inside, 4 outside, 0 crossing give 2; 4, 0, 0
    // give 3; 3, 0, 1 give 1; and 2, 2, 0 give 0. A face without edges also ends up as 2.
    if (edges.inside == 0 && edges.crossing == 0)
        *relation = 2;
    else if (edges.outside == 0 && edges.crossing == 0)
        *relation = 3;
    else if (edges.crossing > 0)
        *relation = 1;
    else
        *relation = 0;
    return 1;
}

short GEI_CurveToFaces(kvoList* curves, EntData* surface) {
    if (!surface) return 0;
    BODY* sheet = Cover(curves, kCurveFacesTolerance);
    if (!sheet) return 0;
    GEI_AssignBody(surface, sheet, 0);
    ENTITY_LIST edges;
    api_get_edges(sheet, edges);
    // 0 means failure to the caller, so a sheet without edges, such as a closed one, is answered
    // with 1.
    return static_cast<short>(edges.count() > 0 ? edges.count() : 1);
}
