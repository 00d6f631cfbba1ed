// Blend records to modeler edges: ids first, the two faces as the fallback, tangent chains on
// request.

#include "modeling/acis/gei_edge_lists.h"
#include "modeling/acis/gei_profile_values.h"

#include "modeling/acis/gei_pid.h"
#include "modeling/acis/kernel/api_blend.h"
#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/outcome.h"
#include "modeling/acis/kernel/topology.h"
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"

EntData* BlendParent(SolidClass* solid) {
    EntData* parent = nullptr;
    if (!solid || !LINK_GetPLink(solid->m_links, LINK_SOLID_FILLET, 1, &parent)) return nullptr;
    return parent;
}

// An interrupt shows either as the modeler's own error or as the code left in the globals, so both
// are tested.
bool BlendStopped(const outcome& r) {
    constexpr short kCancelled = 333; // the application error code of a user's interrupt
    return r.error_number() == USER_INTERRUPT ||
           (globals && globals->m_modelerInterrupt == kCancelled);
}

// Returns 1 only for an edge with at least two faces. With a single face, as on the rim of an open
// sheet, face1 is already set when 0 comes back.
short FacesFromEdge(EDGE* edge, long* face1, long* face2) {
    if (!edge) return 0;
    ENTITY_LIST faces;
    if (!api_get_faces(edge, faces).ok()) return 0;
    if (faces.count() < 1) return 0;
    if (face1) *face1 = GEI_GetId(faces[0]);
    if (faces.count() < 2) return 0;
    if (face2) *face2 = GEI_GetId(faces[1]);
    return 1;
}

// The result tells whether there was anything to add, even when there is no target list;
// AddRecordEdges relies on the 0 for an empty chain.
short AddLists(ENTITY_LIST* from, ENTITY_LIST* to) {
    if (!from || from->count() == 0) return 0;
    if (to) to->add(*from);
    return 1;
}

// Takes the first edge of face1 that face2 also has, so faces that meet in several edges give just
// one of them.
EDGE* EdgeFromFaces(BODY* body, long face1, long face2) {
    if (!body) return nullptr;
    FACE* a = ACISIdToFace(body, face1, 0);
    FACE* b = ACISIdToFace(body, face2, 0);
    if (!a || !b) return nullptr;
    ENTITY_LIST ea, eb;
    api_get_edges(a, ea);
    api_get_edges(b, eb);
    for (int i = 0; i < ea.count(); ++i) {
        if (eb.lookup(ea[i]) >= 0) return static_cast<EDGE*>(ea[i]);
    }
    return nullptr;
}

EDGE* RecordEdge(BODY* body, const SolidMiscClass& record) {
    if (!body) return nullptr;
    if (EDGE* e = ACISIdToEdge(body, record.Id, 0)) return e;
    return EdgeFromFaces(body, record.N3, record.N4);
}

short AddRecordEdges(BODY* body, const SolidMiscClass& record, short chain, ENTITY_LIST& edges) {
    EDGE* e = RecordEdge(body, record);
    if (!e) return 0;
    if (chain) {
        ENTITY_LIST seq;
        // The outcome is not looked at: an empty sequence makes AddLists return 0, and the edge is
        // then added alone.
        api_smooth_edge_seq(e, seq);
        if (AddLists(&seq, &edges)) return 1;
    }
    edges.add(e);
    return 1;
}

// In the face form a record's Id names a face and all its edges are taken; a face not found ends
// the build with 0, while an edge not found below adds nothing and the loop goes on. value ends up
// as the V1 of the last record handled and is left alone when there are none.
short BuildEdgeList(SolidClass* solid, BODY* body, ENTITY_LIST& edges, double& value) {
    if (!solid || !body) return 0;
    const bool faceForm = solid->data.S1 != 0 && solid->m_flags.subtype == 211;
    for (const SolidMiscClass& r : gei_profile::MiscRecords(solid)) {
        value = r.V1;
        if (faceForm) {
            FACE* f = ACISIdToFace(body, r.Id, 0);
            if (!f) return 0;
            ENTITY_LIST fe;
            api_get_edges(f, fe);
            edges.add(fe);
            continue;
        }
        AddRecordEdges(body, r, r.F1, edges);
    }
    return 1;
}

// A vertex met on a second edge is shared: edges A-B and B-C put A, B and C in seen and B in
// shared. The last shared vertex is returned, or null when there is none.
ENTITY* SetSharedVertexAttributes(double, const ENTITY_LIST& edges, double, ENTITY_LIST& shared) {
    ENTITY_LIST seen;
    for (int i = 0; i < edges.count(); ++i) {
        ENTITY_LIST vs;
        if (!api_get_vertices(edges[i], vs).ok()) continue;
        for (int j = 0; j < vs.count(); ++j) {
            if (seen.lookup(vs[j]) >= 0)
                shared.add(vs[j]);
            else
                seen.add(vs[j]);
        }
    }
    return shared.count() ? shared[shared.count() - 1] : nullptr;
}
