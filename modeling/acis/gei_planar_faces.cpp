// Planar faces from curve entities: each curve's modeler wire, its edges covered by the layer.

#include "modeling/acis/gei_planar_faces.h"

#include <vector>

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_curve_util.h"
#include "modeling/acis/gei_shadow_edges.h"
#include "modeling/acis/kernel/api_body.h"
#include "modeling/acis/kernel/api_booleans.h"
#include "modeling/acis/kernel/api_cover.h"
#include "modeling/acis/kernel/api_facet_bodies.h"
#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/api_sew_faces.h"
#include "modeling/acis/kernel/api_wires.h"
#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/topology.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"

namespace {

// Covers curves with planar sheets and combines or compares such sheets. Both covering calls go
// through one helper, which makes temporary wires and deletes them again, and they differ in
// joining tolerance and answer. The boolean works on copies and assigns the outcome at the very
// end, so an early return leaves the result entity alone.
constexpr double kChainTolerance = 1e-4;
constexpr double kCurveFacesTolerance = 0.001;
constexpr double kSewTolerance = 1e-6;

// The sheet covering the edges of the entities' wires; null when they do not cover.
BODY* Cover(kvoList* entities, double tol) {
    if (!entities || entities->Qty() == 0) return nullptr;
    std::vector<BODY*> wires;
    std::vector<EDGE*> edges;
    for (long i = 0; i < entities->Qty(); ++i) {
        BODY* wire = nullptr;
        // A curve that gives no wire is left out, and the cover is tried with the edges of the
        // others.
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
    // The wires must live until the cover is done, because the edges in the array belong to them.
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

short GEI_NSidedSurf(kvoList* chain, EntData* surface) {
    if (!surface) return 0;
    BODY* sheet = Cover(chain, kChainTolerance);
    if (!sheet) return 0;
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

short GEI_2DBoolean(EntData* a, EntData* b, short op, EntData* result) {
    ENTITY* oa = a ? GEI_GetEntity(a) : nullptr;
    ENTITY* ob = b ? GEI_GetEntity(b) : nullptr;
    // Bad input is turned away before the first copy, so there is nothing to delete here.
    if (!is_BODY(oa) || !is_BODY(ob) || !result || op < 0 || op > 2) return 0;
    BODY *blank = nullptr, *tool = nullptr;
    if (!api_copy_body(static_cast<BODY*>(oa), blank).ok()) return 0;
    if (!api_copy_body(static_cast<BODY*>(ob), tool).ok()) {
        api_del_entity(blank);
        return 0;
    }
    outcome r;
    if (op == 0) {
        // Sheets unite as a and the part of b outside a, merged where they meet: the boolean
        // union of overlapping sheets keeps their common part twice.
        BODY* cutter = nullptr;
        // The union needs a second copy of a, since cutting b uses one up. For a 4 by 4 square a
        // and an equal b shifted by 2, tool shrinks to the 2 by 4 strip outside a, and the union
        // has area 16 + 8 = 24.
        r = api_copy_body(static_cast<BODY*>(oa), cutter);
        if (r.ok()) r = api_subtract(cutter, tool);
        if (cutter && !r.ok()) api_del_entity(cutter);
        if (r.ok()) r = api_combine_body(tool, blank);
        if (r.ok()) {
            // The combine has used tool up; clearing the pointer keeps the failure path from
            // deleting it again.
            tool = nullptr;
            // Sewn along the edges they share, the pieces merge into whole faces.
            ENTITY_LIST faces;
            api_get_faces(blank, faces);
            std::vector<FACE*> all;
            for (int i = 0; i < faces.count(); ++i)
                all.push_back(static_cast<FACE*>(faces[i]));
            BODY* sewn = nullptr;
            bool closed = false;
            if (!all.empty())
                r = api_sew_faces(static_cast<int>(all.size()), all.data(), kSewTolerance, sewn,
                                  closed);
            if (r.ok() && sewn) {
                // The sewn body takes the place of the combined one, so blank is again the one
                // body to assign, or to delete if the cleaning fails.
                api_del_entity(blank);
                blank = sewn;
                r = api_clean_body(blank);
            }
        }
    } else {
        // The tool comes first and the body to be cut second, so blank, the copy of a, becomes a
        // minus b or the common part.
        r = op == 1 ? api_subtract(tool, blank) : api_intersect(tool, blank);
    }
    if (!r.ok()) {
        if (tool) api_del_entity(tool);
        api_del_entity(blank);
        return 0;
    }
    GEI_AssignBody(result, blank, 0);
    return 1;
}

short GEI_FaceFaceRelation(EntData* a, EntData* b, short* relation) {
    FACE* fa = FirstFace(a);
    FACE* fb = FirstFace(b);
    face_face_edges edges;
    if (!fa || !fb || !relation || !api_face_edges_in_face(fa, fb, edges).ok()) return 0;
    // The order of the tests matters. With 3 edges inside and 1 crossing the first two fail and
    // the answer is 1; with 2 inside, 2 outside and none crossing it is 0. All counts at 0 give 2.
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
    // Counts the edges of the finished sheet, not the curves passed in. A count of 0 is raised to
    // 1, because 0 would read as failure.
    return static_cast<short>(edges.count() > 0 ? edges.count() : 1);
}
