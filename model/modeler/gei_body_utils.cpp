// Wires, sheets, pieces and edge relations of bodies on the modeler layer.

#include "model/modeler/gei_body_utils.h"

#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_boolean_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_cover.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_relations.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/entities/entutil.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"

// Builds wires and sheets from a body's edges, relates edges to entities, and splits bodies or
// turns their edges into curves. What is handed out through a pointer belongs to the caller, and
// where an optional output is null the new object is deleted again. MakeEWire wires copies of the
// edges, at most kGEIMaxEWireEdges of them, and falls back on BodyFromEdges with the full list, so
// its answer may be a sheet instead of a wire.
BODY* MakeEWire(BODY* body) {
    ENTITY_LIST edges;
    if (!body || !api_get_edges(body, edges).ok() || edges.count() == 0) return nullptr;
    std::vector<EDGE*> copies;
    for (int i = 0; i < edges.count() && static_cast<int>(copies.size()) < kGEIMaxEWireEdges; ++i) {
        EDGE* copy = nullptr;
        if (api_edge(static_cast<EDGE*>(edges[i]), copy).ok() && copy) copies.push_back(copy);
    }
    if (copies.empty()) return nullptr;
    BODY* wire = nullptr;
    if (api_make_ewire(static_cast<int>(copies.size()), copies.data(), wire).ok()) return wire;
    // The wire was not made, so the copies are still ours to delete; after a success they are left
    // to the wire.
    for (EDGE* e : copies)
        api_del_entity(e);
    BODY* sheet = nullptr;
    return BodyFromEdges(edges, &sheet) ? sheet : nullptr;
}

// Only the first edge of the first wire is copied, so the result is a wire of a single edge
// however long the original is.
outcome MakeNewBody(BODY* body, BODY** wire) {
    if (wire) *wire = nullptr;
    ENTITY_LIST wires, edges;
    if (!body || !api_get_wires(body, wires).ok() || wires.count() == 0)
        return outcome(API_FAILED, "the body has no wire");
    if (!api_get_edges(wires[0], edges).ok() || edges.count() == 0)
        return outcome(API_FAILED, "the wire has no edge");
    EDGE* copy = nullptr;
    outcome r = api_edge(static_cast<EDGE*>(edges[0]), copy);
    if (!r.ok()) return r;
    BODY* made = nullptr;
    r = api_make_ewire(1, &copy, made);
    if (!r.ok()) {
        api_del_entity(copy);
        return r;
    }
    if (wire)
        *wire = made;
    else
        api_del_entity(made);
    return r;
}

short BodyFromEdges(ENTITY_LIST& edges, BODY** sheet) {
    std::vector<EDGE*> list;
    // Entries that are not edges are passed over; a list with no edge at all answers 0.
    for (int i = 0; i < edges.count(); ++i) {
        if (is_EDGE(edges[i])) list.push_back(static_cast<EDGE*>(edges[i]));
    }
    BODY* made = nullptr;
    if (list.empty() ||
        !api_cover_edges(static_cast<int>(list.size()), list.data(), nullptr, SPAresabs, made)
             .ok() ||
        !made)
        return 0;
    if (sheet)
        *sheet = made;
    else
        api_del_entity(made);
    return 1;
}

short GEI_EdgeInEntity(EDGE* edge, ENTITY* entity, short mode) {
    if (!edge || !entity) return 0;
    edge_entity_rel* rel = nullptr;
    if (!api_edent_rel(edge, entity, rel).ok() || !rel) {
        delete rel;
        return 0;
    }
    // Both answers are read before the relation is deleted, since it is owned here.
    const int containment = edent_containment(*rel);
    const int contact = edent_contact(*rel);
    delete rel;
    if (is_FACE(entity)) {
        // Modes count from 1 and contact values from 0, so mode 2 asks for contact 1. Any mode
        // outside the range asks for containment 0 instead, which is what mode 0 does.
        if (mode >= 1 && mode <= 4) return contact == mode - 1 ? 1 : 0;
        return containment == 0 ? 1 : 0;
    }
    if (is_EDGE(entity) || is_BODY(entity)) {
        if (mode >= 1 && mode <= 3) return contact == mode - 1 ? 1 : 0;
        return containment == 0 ? 1 : 0;
    }
    return contact == 0 ? 1 : 0;
}

short GEI_SeperateBody(BODY* body, kvoList& curves, BODY** result) {
    BODY* whole = nullptr;
    // Copied before the separation, so the complete body can still be the answer when there are
    // fewer than two pieces or no curve marks one.
    if (body) api_copy_body(body, whole);
    std::vector<BODY*> pieces;
    if (!body || !api_separate_body(body, pieces).ok() || pieces.size() < 2) {
        for (BODY* p : pieces)
            api_del_entity(p);
        if (result)
            *result = whole;
        else if (whole)
            api_del_entity(whole);
        return 1;
    }
    // Pieces touched by a curve are kept and the others deleted. With three pieces and curves on
    // the first and third, the second goes and the third is united into the first.
    std::vector<bool> marked(pieces.size(), false);
    for (long i = 0; i < curves.Qty(); ++i) {
        EDGE* edge = nullptr;
        if (!GEI_KVOToEdge(static_cast<EntData*>(curves.Data(i)), edge) || !edge) continue;
        for (size_t k = 0; k < pieces.size(); ++k) {
            // A piece once marked is not asked about again, but one edge may mark several pieces.
            if (!marked[k] && GEI_EdgeInEntity(edge, pieces[k], 0)) marked[k] = true;
        }
        api_del_entity(edge); // made for the question only
    }
    BODY* first = nullptr;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (!marked[k]) {
            api_del_entity(pieces[k]);
            continue;
        }
        if (!first) {
            first = pieces[k];
            continue;
        }
        const outcome r = api_unite(pieces[k], first);
        if (!r.ok()) {
            ReportError(r, nullptr, nullptr);
            // A piece that will not unite is reported and dropped; the rest go on, and the
            // function still answers 1.
            api_del_entity(pieces[k]);
        }
    }
    BODY* answer = whole;
    if (first) {
        // The copy is needed only when no piece was marked, so it is deleted here or it would
        // leak.
        if (whole) api_del_entity(whole);
        answer = first;
    }
    if (result)
        *result = answer;
    else if (answer)
        api_del_entity(answer);
    return 1;
}

short GEI_GetFaceCurves(EntData* entity, long faceId, kvoList* curves) {
    ENTITY* body = entity ? GEI_GetEntity(entity) : nullptr;
    if (!body || !is_BODY(body)) return 0;
    ENTITY* from = body;
    // The id -1 takes the edges of the whole body; an id that finds no face answers 0.
    if (faceId != -1) {
        from = ACISIdToFace(static_cast<BODY*>(body), faceId, 0);
        if (!from) return 0;
    }
    ENTITY_LIST edges;
    if (!api_get_edges(from, edges).ok()) return 0;
    SPAtransf xf;
    // The transform is taken from the body even when a single face is asked for, so the curves
    // land where the body stands.
    GEI_GetXForm(body, &xf);
    for (int i = 0; i < edges.count(); ++i) {
        EntData* curve = nullptr;
        // An edge that does not convert is skipped, so 1 does not promise one curve per edge.
        if (!GEI_ConvertEdge(static_cast<EDGE*>(edges[i]), &xf, 3, 2, &curve) || !curve) continue;
        ENTU_CopyLayerFonts(entity, curve);
        if (curves)
            curves->Add(curve);
        else
            delete curve;
    }
    return 1;
}
