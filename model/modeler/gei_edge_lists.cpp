// Blend records to modeler edges: ids first, the two faces as the fallback, tangent chains on
// request.

#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_profile_values.h"

#include <cmath>
#include <memory>

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_blend_vertex.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

EntData* BlendParent(SolidClass* solid) {
    EntData* parent = nullptr;
    if (!solid || !LINK_GetPLink(solid->m_links, LINK_SOLID_FILLET, 1, &parent)) return nullptr;
    return parent;
}

// A user's stop can show in the outcome or only in the global flag, so both are read. Callers use
// this to avoid starting a fallback after the user has given up.
bool BlendStopped(const outcome& r) {
    constexpr short kCancelled = 333; // the application error code of a user's interrupt
    return r.error_number() == USER_INTERRUPT ||
           (globals && globals->m_modelerInterrupt == kCancelled);
}

// An edge with a single face fills face1 and still returns 0, so face2 may be read only after a 1.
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

// A result of 0 means there was nothing to add, which callers take as the sign to add their own
// edge instead.
short AddLists(ENTITY_LIST* from, ENTITY_LIST* to) {
    if (!from || from->count() == 0) return 0;
    if (to) to->add(*from);
    return 1;
}

// The common edge is found by comparing the entities themselves: the first edge of face1 that is
// also in face2's list. When the faces share several edges, the order of face1's list decides.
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

// The recorded edge id is tried first. If the body no longer has it, the two recorded face ids in
// N3 and N4 find the edge between them.
EDGE* RecordEdge(BODY* body, const SolidMiscClass& record) {
    if (!body) return nullptr;
    if (EDGE* e = ACISIdToEdge(body, record.Id, 0)) return e;
    return EdgeFromFaces(body, record.N3, record.N4);
}

short AddRecordEdges(BODY* body, const SolidMiscClass& record, short chain, ENTITY_LIST& edges) {
    EDGE* e = RecordEdge(body, record);
    if (!e) return 0;
    // With chaining on, the edge is extended to the run of edges that join it smoothly. If that
    // search gives nothing, the edge goes in alone, so a record whose edge was found adds at least
    // that one.
    if (chain) {
        ENTITY_LIST seq;
        api_smooth_edge_seq(e, seq);
        if (AddLists(&seq, &edges)) return 1;
    }
    edges.add(e);
    return 1;
}

// A missing face in the face form ends the build with 0, while a missing edge is passed over. A
// result of 1 can therefore come with an empty list. The value left behind is V1 of the last
// record read.
short BuildEdgeList(SolidClass* solid, BODY* body, ENTITY_LIST& edges, double& value) {
    if (!solid || !body) return 0;
    // For a chamfer with S1 set, the record ids name faces and all the edges of each face are
    // taken. The list keeps an entity once, so an edge between two such faces is not doubled.
    const bool faceForm = solid->data.S1 != 0 && solid->m_flags.subtype == kSolidChamfer;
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

void BuildSimpleEdgeList(SolidClass* solid, BODY* body, ENTITY_LIST& edges, double& value) {
    if (!solid || !body) return;
    for (const SolidMiscClass& r : gei_profile::MiscRecords(solid)) {
        value = r.V1;
        EDGE* e = RecordEdge(body, r);
        if (!e) continue;
        if (!r.F1) {
            edges.add(e);
            continue;
        }
        ENTITY_LIST chain;
        // Unlike AddRecordEdges, a refused chain search passes over the record here; only an empty
        // chain falls back to the edge itself.
        if (!api_smooth_edge_seq(e, chain).ok()) continue;
        if (!AddLists(&chain, &edges)) edges.add(e);
    }
}

// Sets no attributes: it collects the vertices where two or more of the edges meet and returns the
// last one, or null when none do. For edges A-B, B-C and C-D it collects B and C and returns C.
// The two numbers are not used.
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

// Returns model-space points rather than vertices, because points stay usable after a blend has
// removed the vertices. Null entries and entities that are not vertices are left out, so indexes
// may not match the input list.
std::vector<SPAposition> CornerPositions(BODY* body, const ENTITY_LIST& vertices) {
    std::vector<SPAposition> out;
    for (int i = 0; i < vertices.count(); ++i) {
        if (!vertices[i] || !is_VERTEX(vertices[i])) continue;
        SPAposition p = static_cast<VERTEX*>(vertices[i])->position();
        if (body && body->transform()) p = p * *body->transform();
        out.push_back(p);
    }
    return out;
}

// Stops at the first corner the modeler refuses, and the corners done before it stay changed.
outcome CoverCorners(BODY* body, const std::vector<SPAposition>& corners, double setback) {
    outcome r;
    for (const SPAposition& c : corners) {
        r = api_blend_vertex_setback(body, c, setback);
        if (!r.ok()) return r;
    }
    return r;
}

// The order matters: the path and the width law must exist before the blends are attached, and
// attaching only marks the edges. The body changes when the graph is fixed. The list must not be
// empty, as the graph is gathered from its first edge.
outcome FixedWidthEdgeList(ENTITY_LIST& edges, double width, short chamfer) {
    blend_path path;
    outcome r = api_smooth_edges_to_curve(edges, path);
    if (!r.ok()) return r;
    std::unique_ptr<var_radius> law;
    r = api_make_radius_fixed_width(width, law);
    if (!r.ok()) return r;
    r = api_set_abh_blends(edges, *law, &path, chamfer != 0);
    if (!r.ok()) return r;
    ENTITY_LIST graph;
    r = api_blend_graph(static_cast<EDGE*>(edges[0]), graph);
    if (r.ok()) r = api_fix_blends(graph);
    return r;
}

// Marks the edges of all records first and fixes them in one step, so that blends meeting at a
// vertex are worked out together. Starting from a failed outcome makes a set of records without
// any edge count as a failure.
outcome HandleFixedWidthSharedVertex(SolidClass* solid, BODY* body, ENTITY_LIST&, short chamfer) {
    outcome r(API_FAILED, "no recorded edge was found");
    ENTITY_LIST collected;
    for (const SolidMiscClass& rec : gei_profile::MiscRecords(solid)) {
        EDGE* e = RecordEdge(body, rec);
        if (!e) continue;
        ENTITY_LIST one;
        one.add(e);
        std::unique_ptr<var_radius> law;
        r = api_make_radius_fixed_width(rec.V1, law);
        if (!r.ok()) return r;
        r = api_set_abh_blends(one, *law, nullptr, chamfer != 0);
        if (!r.ok()) return r;
        collected.add(e);
    }
    if (!r.ok() || collected.count() == 0) return r;
    ENTITY_LIST graph;
    r = api_blend_graph(static_cast<EDGE*>(collected[0]), graph);
    if (r.ok()) r = api_fix_blends(graph);
    return r;
}

outcome FixedWidthBlend(SolidClass* solid, EDGE*, BODY** body, short chamfer) {
    outcome r(API_FAILED, "no recorded edge was found");
    BODY* spare = nullptr;
    // The spare is taken before any blend is tried, because a refused attempt may leave the first
    // body changed.
    if (!body || !*body || !api_copy_body(*body, spare).ok() || !spare) return r;
    ENTITY_LIST all, shared;
    double width = 0;
    if (!BuildEdgeList(solid, *body, all, width)) {
        api_del_entity(spare);
        return r;
    }
    const bool meet = SetSharedVertexAttributes(width, all, 0.0, shared) != nullptr;
    if (meet) {
        r = HandleFixedWidthSharedVertex(solid, *body, shared, chamfer);
        // The spare is dropped both on success and when the user stopped, so a stop does not lead
        // into the slower second way.
        if (r.ok() || BlendStopped(r)) {
            api_del_entity(spare);
            return r;
        }
    }
    // Record by record on the copy made before anything changed.
    api_del_entity(*body);
    *body = spare;
    // From here *body is the spare, so the caller must read its pointer again, and the edges and
    // vertices gathered above belong to the deleted body. Each record's edge is looked up afresh,
    // since the blends before it have changed the body.
    for (const SolidMiscClass& rec : gei_profile::MiscRecords(solid)) {
        EDGE* e = RecordEdge(*body, rec);
        if (!e) continue;
        ENTITY_LIST edges;
        // Where edges meet at a vertex, chaining is left out and each record blends just its own
        // edge.
        if (rec.F1 && !meet) {
            r = api_smooth_edge_seq(e, edges);
            if (!r.ok()) return r;
        }
        if (edges.count() == 0) edges.add(e);
        r = FixedWidthEdgeList(edges, rec.V1, chamfer);
        if (!r.ok()) return r;
    }
    return r;
}

// Judges only the first edge of the list, at its start point, by the normals of its two faces
// there. A 0 can also mean that the question could not be answered.
short SurfsArePerp(BODY* body, ENTITY_LIST& edges) {
    if (!body || edges.count() == 0 || !is_EDGE(edges[0])) return 0;
    EDGE* e = static_cast<EDGE*>(edges[0]);
    long f1 = -1, f2 = -1;
    if (!FacesFromEdge(e, &f1, &f2)) return 0;
    FACE* a = ACISIdToFace(body, f1, 0);
    FACE* b = ACISIdToFace(body, f2, 0);
    if (!a || !b) return 0;
    SPAposition at = e->start_pos();
    if (body->transform()) at = at * *body->transform(); // the faces answer in model space
    SPAunit_vector n[2];
    FACE* faces[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        SPAposition foot, p;
        SPApar_pos uv;
        double d = 0;
        if (!api_face_closest_point(faces[i], at, foot, d, uv).ok() ||
            !api_face_eval(faces[i], uv.u, uv.v, false, p, n[i]).ok())
            return 0;
    }
    // For unit normals the dot product is the cosine of the angle between them. (0, 0, 1) with (1,
    // 0, 0) gives 0 and counts as perpendicular, and 45 degrees gives 0.707 and does not. The
    // limit lets through about 0.0006 degrees either side of 90.
    const double dot = n[0].x() * n[1].x() + n[0].y() * n[1].y() + n[0].z() * n[1].z();
    return std::fabs(dot) < 0.00001 ? 1 : 0;
}
