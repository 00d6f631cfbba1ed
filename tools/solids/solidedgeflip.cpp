// Edge-flip resolution for two-value blends: the picked edges chained round their faces and
// each edge's direction settled against the edges already settled before it.

#include "tools/solids/solidedgeflip.h"

#include "foundation/applog/msglog.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "interaction/selection/entsel.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_values.h"
#include "model/solids/solid.h"

#include <cmath>

namespace {

// Every comparison of ends uses this one tolerance.
bool Touch(Pt3D const& a, Pt3D const& b) {
    return (a - b).length() < 1e-4;
}

// A failed check is logged and the work goes on; nothing here stops or undoes the calculation, so
// the code after a check must cope with the case that it reports.
void Check(bool holds, const char* text, int line) {
    if (!holds) MSGLOG_AddErrorMsg(text, __FILE__, line);
}
// A macro, so that __LINE__ gives the line of the check and not that of the function.
#define FLIP_CHECK(cond, text) Check((cond), (text), __LINE__)

// The type is tested before the downcast; a null solid, a solid without a body and an entity of
// another type all give null.
BODY* BodyOf(SolidClass* solid) {
    ENTITY* e = solid ? solid->data.Body : nullptr;
    return e && is_BODY(e) ? static_cast<BODY*>(e) : nullptr;
}

// The edges of the face in the modeler's listing order.
void FaceEdges(FACE* face, std::vector<EDGE*>& out) {
    // Appends to out and does not clear it; a null face or a failed query adds nothing.
    ENTITY_LIST edges;
    if (!face || !api_get_edges(face, edges).ok()) return;
    for (int i = 0; i < edges.count(); ++i)
        if (is_EDGE(edges[i])) out.push_back(static_cast<EDGE*>(edges[i]));
}

// The edge at a normalised parameter, in model space.
bool EvalEdge(EDGE* edge, SPAtransf const& transf, double t, Pt3D* p) {
    const curve* c = edge ? edge->geometry() : nullptr;
    if (!c) return false;
    const SPAinterval range = edge->param_range();
    // Maps t from 0..1 onto the edge's own range: with a range of 2 to 6, t = 0.5 evaluates at 4.
    // The callers use 0 and 1 for the two ends.
    const double u = range.start_pt() + (range.end_pt() - range.start_pt()) * t;
    SPAposition at;
    // The macros catch a modeler error during the evaluation and supply result, which must be
    // tested before the position is used. The point is in body space until transf is applied.
    API_BEGIN
    at = c->eval_position(u);
    API_END
    if (!result.ok()) return false;
    *p = PosPt(at * transf);
    return true;
}

// The nearest-neighbour chain of a face's raw edge list.
std::vector<long> OrderChain(std::vector<long> const& raw, EdgeInfoMap const& edges) {
    // Starts at the first raw edge and keeps adding the unused edge with the smallest end-to-end
    // gap; on a tie the earlier one in the list wins. A face with holes still gives one chain,
    // with a jump between loops. Every id in raw must already be in edges, since at() throws on a
    // missing one.
    std::vector<long> chain;
    if (raw.empty()) return chain;
    std::vector<bool> used(raw.size(), false);
    chain.push_back(raw[0]);
    used[0] = true;
    for (size_t k = 1; k < raw.size(); ++k) {
        EdgeInfo const& last = edges.at(chain.back());
        double best = 1e12;
        long nearest = -1;
        size_t nearestAt = 0;
        for (size_t j = 0; j < raw.size(); ++j) {
            if (used[j]) continue;
            EdgeInfo const& e = edges.at(raw[j]);
            const double d = std::min(
                std::min((last.m_start - e.m_start).length(), (last.m_start - e.m_end).length()),
                std::min((last.m_end - e.m_start).length(), (last.m_end - e.m_end).length()));
            if (d < best) {
                best = d;
                nearest = raw[j];
                nearestAt = j;
            }
        }
        FLIP_CHECK(nearest != -1, "iNearestEdgeId != -1");
        if (nearest == -1) break;
        used[nearestAt] = true;
        chain.push_back(nearest);
    }
    return chain;
}

} // namespace

// Swapping the ends along with the flag lets later Touch tests see the new direction; a second
// flip restores both.
void Flip_Edge(EdgeInfo& edge) {
    edge.m_flipped = !edge.m_flipped;
    std::swap(edge.m_start, edge.m_end);
}

void GetSelectedEdges(SolidClass* solid, std::set<long>& edges, short edgesOnly) {
    edges.clear();
    if (!solid || !gSelect || !gSelect->records) return;
    for (int32_t i = 0; i < gSelect->count; ++i) {
        SelectInfoStruct const& r = gSelect->records[i];
        // Records of other entities and records without pick ids are passed over. A record
        // contributes its first pick id alone, and the set merges an edge that was picked itself
        // and also belongs to a picked face.
        if (r.entity != solid || r.pickCount < 1 || !r.pickIds) continue;
        if (r.kind == 5) {
            edges.insert(r.pickIds[0]);
        } else if (r.kind == 6 && !edgesOnly) {
            BODY* body = BodyOf(solid);
            FACE* face = body ? ACISIdToFace(body, r.pickIds[0], 0) : nullptr;
            std::vector<EDGE*> list;
            FaceEdges(face, list);
            for (EDGE* e : list)
                edges.insert(GEI_GetId(e));
        }
    }
}

// Tells whether edge t runs round the chain in the other sense than some fixed edge. Take a
// triangle with A from (0,0) to (1,0), B from (1,0) to (1,1) and a fixed C from (0,0) to (1,1).
// A's end meets B, so A runs forward; C meets B with its end, so C runs backward, and the answer
// is 1.
short IsConflictWithAnyFixedEdge(std::vector<long> const& c, std::set<long> const& fixedEdges,
                                 EdgeInfoMap const& edges, int t) {
    const int n = static_cast<int>(c.size());
    if (n == 0 || t < 0 || t >= n) return 0;
    const int next = t < n - 1 ? t + 1 : 0;
    // The map is const and may lack an id, so a default entry stands in for a missing one.
    auto entry = [&](int i) -> EdgeInfo {
        auto it = edges.find(c[static_cast<size_t>(i)]);
        return it == edges.end() ? EdgeInfo() : it->second;
    };
    const EdgeInfo a = entry(t), b = entry(next);
    // A closed edge runs either way.
    if (Touch(a.m_start, a.m_end)) return 0;
    const bool bEnd = Touch(a.m_end, b.m_start) || Touch(a.m_end, b.m_end);
    const bool bStartStart = Touch(a.m_start, b.m_start), bStartEnd = Touch(a.m_start, b.m_end);
    FLIP_CHECK(bEnd != (bStartStart || bStartEnd), "bEnd != (bStartStart||bStartEnd)");
    const bool aForward = bEnd;
    int p = t;
    // Goes once round from the neighbour of t, with p always one step behind i. An edge runs
    // forward when its start touches the edge before it, whichever way that one points, so unfixed
    // edges in between need no direction yet.
    for (int i = next; i != t; p = i, i = (i + 1) % n) {
        if (!fixedEdges.count(c[static_cast<size_t>(i)])) continue;
        const EdgeInfo u = entry(p), w = entry(i);
        const bool bStart = Touch(w.m_start, u.m_end) || Touch(w.m_start, u.m_start);
        const bool bEndEnd = Touch(w.m_end, u.m_end), bWEndStart = Touch(w.m_end, u.m_start);
        FLIP_CHECK(bStart != (bEndEnd || bWEndStart), "bStart != (bEndEnd || bStartEnd)");
        if (aForward != bStart) return 1;
    }
    return 0;
}

// Works in three stages: chain the edges of each face next to the selection, order the faces, then
// walk them and turn edges until each runs on from the one before. Unselected edges of these faces
// are settled too, because they carry the direction from one selected edge to the next.
short CheckEdgesForNeedFlip(SolidClass* solid, std::set<long> selected,
                            std::map<long, bool>& result) {
    std::set<long> faces;
    for (long edge : selected) {
        long f1 = 0, f2 = 0;
        // A sheet's rim edge answers 0 with its one face in f1.
        const bool bOK = GEI_GetFaceFromEdge(solid, edge, &f1, &f2) != 0;
        FLIP_CHECK(bOK || f1 != 0, "bOK");
        faces.insert(f1);
        faces.insert(f2);
        result[edge] = false;
    }
    // A single edge has no other to agree with, so it keeps the false set above.
    if (result.size() <= 1) return 1;

    BODY* body = BodyOf(solid);
    SPAtransf transf;
    if (body) GEI_GetXForm(body, &transf);
    EdgeInfoMap edges;
    std::map<long, FaceInfo> faceMap;
    for (long faceId : faces) {
        FACE* face = body ? ACISIdToFace(body, faceId, 0) : nullptr;
        if (!face) continue;
        std::vector<EDGE*> list;
        FaceEdges(face, list);
        FLIP_CHECK(!list.empty(), "countEdges");
        std::vector<long> raw;
        for (EDGE* e : list) {
            const long id = GEI_GetId(e);
            // An edge shared by two faces is evaluated once and has one entry, so a flip made on
            // one face is seen on the other.
            if (!edges.count(id)) {
                EdgeInfo info;
                long face1 = 0, face2 = 0;
                const bool bOK = GEI_GetFaceFromEdge(solid, id, &face1, &face2) != 0;
                FLIP_CHECK(bOK || face1 != 0, "bOK");
                FLIP_CHECK(face1 == faceId || face2 == faceId,
                           " face1 == faceID || face2 == faceID ");
                info.m_face1 = face1;
                info.m_face2 = face2;
                Pt3D start, end;
                const bool bOK2 = EvalEdge(e, transf, 0.0, &start);
                const bool bOK3 = EvalEdge(e, transf, 1.0, &end);
                FLIP_CHECK(bOK2 && bOK3, "bOK2 && bOK");
                if (bOK2 && bOK3) {
                    info.m_start = start;
                    info.m_end = end;
                }
                edges[id] = info;
            }
            raw.push_back(id);
        }
        FaceInfo& faceInf = faceMap[faceId];
        faceInf.m_aEdgesID = OrderChain(raw, edges);
        FLIP_CHECK(raw.size() == faceInf.m_aEdgesID.size(),
                   "countEdges == faceInf.m_aEdgesID.size()");
    }

    // The face with the most selected edges not yet covered goes first.
    std::vector<long> order;
    // Covered edges no longer count, so a face whose selected edges all lie on earlier faces is
    // left out. With edges 1 and 2 on face A and 2 and 3 on face B, both faces score 2; the lower
    // id goes first and the other follows with a count of 1.
    std::set<long> ordered, covered;
    for (;;) {
        long bestFace = 0;
        long bestCount = 0;
        bool found = false;
        for (auto const& [faceId, info] : faceMap) {
            if (ordered.count(faceId)) continue;
            long count = 0;
            for (long e : info.m_aEdgesID)
                if (selected.count(e) && !covered.count(e)) ++count;
            if (count >= 1 && count > bestCount) {
                bestCount = count;
                bestFace = faceId;
                found = true;
            }
        }
        if (!found) break;
        ordered.insert(bestFace);
        for (long e : faceMap[bestFace].m_aEdgesID)
            if (selected.count(e)) covered.insert(e);
        order.push_back(bestFace);
    }

    std::set<long> FixedEdges;
    for (long faceId : order) {
        std::vector<long> const& c = faceMap[faceId].m_aEdgesID;
        const int n = static_cast<int>(c.size());
        if (n == 0) continue;
        // The first edge already settled by an earlier face serves as the reference against which
        // the other settled ones are compared.
        int t = -1;
        for (int i = 0; i < n && t < 0; ++i)
            if (FixedEdges.count(c[static_cast<size_t>(i)])) t = i;
        // A face whose settled edges already disagree keeps its edges as they are.
        if (t >= 0 && IsConflictWithAnyFixedEdge(c, FixedEdges, edges, t)) continue;
        const long firstEdge = c[0];
        // If the first edge were itself settled, the test above would have skipped the face on a
        // conflict, so an edge turned here is one not yet settled.
        if (IsConflictWithAnyFixedEdge(c, FixedEdges, edges, 0)) {
            FLIP_CHECK(FixedEdges.count(firstEdge) == 0, "FixedEdges.count( firstEdge ) == 0");
            Flip_Edge(edges[firstEdge]);
        }
        FixedEdges.insert(firstEdge);
        // Two neighbours meeting start to start or end to end run against each other. With the
        // previous edge from (0,0) to (1,0) and this one from (1,1) to (1,0), the ends meet, so
        // this one is turned to start at (1,0). The references point into the map, so the next
        // step compares with the turned edge.
        for (int k = 1; k < n; ++k) {
            EdgeInfo const& pe = edges[c[static_cast<size_t>(k - 1)]];
            EdgeInfo& q = edges[c[static_cast<size_t>(k)]];
            const bool bStartStart = Touch(pe.m_start, q.m_start);
            const bool bEndEnd = Touch(pe.m_end, q.m_end);
            if (bStartStart || bEndEnd) {
                const bool bEndStart = Touch(pe.m_end, q.m_start);
                const bool bStartEnd = Touch(pe.m_start, q.m_end);
                FLIP_CHECK(!bEndStart && !bStartEnd, "!bEndStart && !bStartEnd");
                FLIP_CHECK(bStartStart != bEndEnd, "bStartStart != bEndEnd");
                FLIP_CHECK(FixedEdges.count(c[static_cast<size_t>(k)]) == 0,
                           "FixedEdges.count( faceInfo->m_aEdgesID[t] ) == 0");
                Flip_Edge(q);
            }
            FixedEdges.insert(c[static_cast<size_t>(k)]);
        }
    }

    // An edge whose faces could not be found has no entry in edges and stays unflipped.
    for (long edge : selected) {
        auto it = edges.find(edge);
        if (it != edges.end()) result[edge] = it->second.m_flipped;
    }
    return 1;
}
