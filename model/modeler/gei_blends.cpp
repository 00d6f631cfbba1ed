// Edge, single-edge and face fillets of blend solids with their fallback chains.

#include "model/modeler/gei_blends.h"
#include "model/modeler/gei_profile_values.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/settings_guard.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_blends_holdline.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"

namespace {

// Rounds recorded edges of a parent's body and hands the resulting body to the blend solid.
// GEI_EdgeFillet2 selects a method from the solid's option words; the methods look up edges
// through the misc records, mark them and have the kernel build the faces. Failures travel back as
// an outcome, and BlendStopped tells a stop, which ends the fallbacks, from a failure that lets
// the next one run. A working body stays with the function that copied it until GEI_AssignBody
// gets it or drop deletes it.
constexpr double kRetryResabs = 0.0005;
constexpr double kRetryResfit = 0.005;

// Null is accepted, so cleanup can run without knowing whether a body was ever made. The caller's
// pointer still holds the old address afterwards and has to be overwritten or left alone.
void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

// The remote-intersection option on around one blend call, set back to what it was.
class RemoteInts {
public:
    explicit RemoteInts(bool on) : on_(on) {
        if (!on_) return;
        // Read before it is overwritten: the destructor writes back whatever before_ holds, also
        // when the blend returns early.
        api_get_int_option("bl_remote_ints", before_);
        api_set_int_option("bl_remote_ints", 1);
    }
    ~RemoteInts() {
        if (on_) api_set_int_option("bl_remote_ints", before_);
    }

private:
    bool on_;
    int before_ = 0;
};

// Every marked edge of the body.
ENTITY_LIST marked_edges(BODY* body) {
    ENTITY_LIST all, marked;
    api_get_edges(body, all);
    for (int i = 0; i < all.count(); ++i) {
        if (blend_marked(static_cast<EDGE*>(all[i]))) marked.add(all[i]);
    }
    return marked;
}

// A fresh copy of the parent's body, or null.
BODY* parent_copy(EntData* parent) {
    BODY* copy = nullptr;
    return GEI_CopyBody(parent, &copy) ? copy : nullptr;
}

// The method chosen by the solid's options, run on `body` (which it may replace).
using Attempt = std::function<outcome(BODY** body)>;

// One attempt, then, unless stopped, once more with loosened tolerances on the same body; a body
// made with them is made tolerant.
outcome with_tolerance_retry(const Attempt& attempt, BODY** body) {
    outcome r = attempt(body);
    if (r.ok() || BlendStopped(r)) return r;
    {
        modeler_settings_guard keep;
        SPAresabs = kRetryResabs;
        SPAresfit = kRetryResfit;
        // The second attempt gets whatever *body the first one left, so an attempt has to cope
        // with a body it has already worked on.
        r = attempt(body);
    }
    if (r.ok() && *body) GEI_MakeTolerant(*body);
    return r;
}

// The second feature parent: the reference edge's curve, or a hold line.
EntData* second_parent(SolidClass* solid) {
    EntData* second = nullptr;
    return LINK_GetPLink(solid->m_links, LINK_SOLID_FILLET, 2, &second) ? second : nullptr;
}

// Method 20: one constant radius (the last record's) along the chains of the records.
outcome chain_blend(SolidClass* solid, BODY* body) {
    ENTITY_LIST edges;
    double radius = 0;
    for (const SolidMiscClass& r : gei_profile::MiscRecords(solid)) {
        radius = r.V1;
        AddRecordEdges(body, r, r.F1, edges);
    }
    if (edges.count() == 0) return outcome(API_FAILED, "no recorded edge was found");
    outcome r = api_set_const_rounds(edges, radius);
    if (r.ok()) r = api_fix_blends(edges);
    return r;
}

} // namespace

BlendEdgesCall& GEI_BlendEdgesCall() {
    static BlendEdgesCall call = [](const ENTITY_LIST& edges, double radius, BODY*& made) {
        return api_blend_edges_copy(edges, radius, made);
    };
    return call;
}

// Compares each radius with the first record's and stops at the first difference. Radii 2, 2, 3, 3
// give 1 with count 3, while 2, 2, 2 give 0 with count 3; the count is sure to be the full number
// of records only when 0 is returned.
short IsMultiRadiusBlend(SolidClass* solid, long& count) {
    count = 0;
    if (!solid) return 0;
    for (const SolidMiscClass& r : gei_profile::MiscRecords(solid)) {
        ++count;
        if (r.V1 != (*solid->MiscAt(0)).V1) return 1;
    }
    return 0;
}

// Pass 0 marks the edges of all records first and fixes them in one go at the end; pass 1 marks
// and fixes record by record, so a later record is looked up in a body that is already partly
// rounded. The first failure ends either pass and can leave marks or finished rounds on the body.
outcome MultiRadiusBlend(SolidClass* solid, BODY* body, short pass) {
    outcome result(API_FAILED, "no recorded edge was found");
    ENTITY_LIST remembered;
    for (const SolidMiscClass& rec : gei_profile::MiscRecords(solid)) {
        EDGE* e = RecordEdge(body, rec);
        if (!e || blend_marked(e)) continue; // an earlier record's chain covers it
        ENTITY_LIST list;
        if (rec.F1 && pass == 0) api_smooth_edge_seq(e, list);
        // Covers a clear chain flag, pass 1 and a chain search that gave nothing: the record's
        // edge is then rounded alone.
        if (list.count() == 0) list.add(e);
        result = api_set_const_rounds(list, rec.V1);
        if (!result.ok()) return result;
        remembered.add(e);
        if (pass == 1) {
            ENTITY_LIST graph;
            result = api_blend_graph(e, graph);
            if (result.ok()) result = api_fix_blends(graph);
            if (!result.ok()) return result;
        }
    }
    if (pass == 1 || remembered.count() == 0) return result;
    ENTITY_LIST shared;
    const double setback = solid->data.D2;
    std::vector<SPAposition> corners;
    // The corners are noted as positions before the fix, because the rounding replaces the
    // geometry around them and CoverCorners needs to find them afterwards.
    if (SetSharedVertexAttributes(setback, remembered, 1.0, shared) && setback != 0.0)
        corners = CornerPositions(body, shared);
    // Every marked edge in one builder: Open CASCADE rounds the corners they meet at together;
    // with a setback each corner is then cut back and covered by its own patch.
    result = api_fix_blends(marked_edges(body));
    if (result.ok() && !corners.empty()) result = CoverCorners(body, corners, std::fabs(setback));
    return result;
}

outcome AdvancedRadiusBlend(SolidClass* solid, BODY* body) {
    ENTITY_LIST edges;
    double first = 0, second = 0;
    outcome result(API_FAILED, "no recorded edge was found");
    for (const SolidMiscClass& rec : gei_profile::MiscRecords(solid)) {
        // Taken before the edge lookup, so the last record sets the radii even when its own edge
        // is gone. Records (2, 3) and (4, 6) round all edges from 4 to 6 with option word 1 at 4,
        // otherwise with a constant 4.
        first = rec.V1;
        second = rec.V2;
        EDGE* e = RecordEdge(body, rec);
        if (!e) continue;
        ENTITY_LIST chain;
        result = api_smooth_edge_seq(e, chain);
        if (!AddLists(&chain, &edges)) edges.add(e);
    }
    if (edges.count() == 0) return result;
    if (solid->data.S1 != 4) second = first;
    result = first == second ? api_set_const_rounds(edges, first)
                             : api_set_var_rounds(edges, first, second);
    if (result.ok()) result = api_fix_blends(edges);
    return result;
}

// Tries four routes in turn. The first three replace *body only on success; the last works on
// *body itself, so a failing outcome can come back with *body set and the caller still has to
// delete it.
outcome SingleRadiusBlend(SolidClass* solid, EDGE*, EntData* parent, BODY** body) {
    ENTITY_LIST edges;
    double radius = 0;
    outcome result(API_FAILED, "the parent has no body");
    // Straight from the parent's body: the blend leaves it and makes the new body itself, so no
    // copy is needed when it succeeds.
    if (BODY* own = static_cast<BODY*>(GEI_GetEntity(parent)); own && is_BODY(own)) {
        BuildSimpleEdgeList(solid, own, edges, radius);
        RemoteInts remote(solid->data.S3 != 0);
        BODY* made = nullptr;
        result = GEI_BlendEdgesCall()(edges, radius, made);
        if (result.ok() && made) {
            drop(*body);
            *body = made;
            return result;
        }
        drop(made);
    }
    if (BlendStopped(result)) return result;

    // The model scaled down by 10 meets the fixed tolerances with room to spare.
    if (BODY* fresh = parent_copy(parent)) {
        BODY* scaled = nullptr;
        const outcome s = api_scaled_retry(
            fresh, 0.1,
            [&](BODY* copy) {
                ENTITY_LIST small;
                double r = 0;
                // The edges are looked up again in the scaled copy, since those found before
                // belong to another body. A radius of 5 is applied there as 0.5.
                BuildSimpleEdgeList(solid, copy, small, r);
                RemoteInts remote(true);
                return api_blend_edges(small, 0.1 * r);
            },
            scaled);
        drop(fresh);
        if (BlendStopped(s)) return s;
        if (s.ok()) {
            drop(*body);
            *body = scaled;
            return s;
        }
    } else {
        return result;
    }

    if (BODY* fresh = parent_copy(parent)) {
        const outcome a = AdvancedRadiusBlend(solid, fresh);
        if (a.ok() || BlendStopped(a)) {
            if (a.ok()) {
                drop(*body);
                *body = fresh;
            } else {
                drop(fresh);
            }
            return a;
        }
        drop(fresh);
    }

    // Between perpendicular faces a round of radius r is the chord r sqrt 2 wide.
    if (!*body) *body = parent_copy(parent);
    if (!*body) return result;
    ENTITY_LIST current;
    BuildSimpleEdgeList(solid, *body, current, radius);
    if (current.count() && SurfsArePerp(*body, current)) {
        // Each tangent line of the round lies r from the edge, so the chord is the diagonal of an
        // r by r square: radius 5 gives the square root of 50, about 7.07.
        const outcome c = FixedWidthEdgeList(current, std::sqrt(2 * radius * radius), 0);
        // A failure here is not passed on: the caller gets the outcome of the first route, the
        // full-size blend.
        if (c.ok()) result = c;
    }
    return result;
}

// Handles one record at a time, from law to finished faces, so a later record finds its edge in
// the body as already rounded. The first failure ends the loop with that body partly done.
outcome EllipticalRadiusBlend(SolidClass* solid, EDGE*, BODY** body) {
    outcome result(API_FAILED, "no recorded edge was found");
    ENTITY_LIST all, shared;
    double radius = 0;
    if (!*body || !BuildEdgeList(solid, *body, all, radius)) return result;
    // Where the rounds meet a corner patch would have to join their ellipses.
    if (SetSharedVertexAttributes(radius, all, 0.0, shared))
        return outcome(NOT_SUPPORTED, "elliptical rounds that meet at a vertex are not supported");
    const bool flipAll = std::fabs(solid->data.D7) > 0.0001;
    for (const SolidMiscClass& rec : gei_profile::MiscRecords(solid)) {
        double first = rec.V1, second = rec.V2;
        // Either flip alone exchanges the two ranges and both together cancel out: with parameter
        // value 7 at 1, the values 4 and 2 become 2 and 4 on a record whose flip flag is 0, and
        // stay 4 and 2 when the flag is 1.
        if ((rec.F2 != 0) != flipAll) std::swap(first, second);
        EDGE* e = RecordEdge(*body, rec);
        if (!e) continue;
        ENTITY_LIST list;
        if (rec.F1) api_smooth_edge_seq(e, list);
        if (list.count() == 0) list.add(e);
        blend_path path;
        result = api_smooth_edges_to_curve(list, path);
        std::unique_ptr<var_radius> law;
        if (result.ok()) result = api_make_radius_rot_ellipse(first, second, law);
        if (result.ok()) result = api_set_abh_blends(list, *law, &path);
        ENTITY_LIST graph;
        if (result.ok()) result = api_blend_graph(static_cast<EDGE*>(list[0]), graph);
        if (result.ok()) result = api_fix_blends(graph);
        if (!result.ok()) return result;
    }
    return result;
}

short GEI_EdgeFillet2(SolidClass* solid) {
    if (!solid) return 0;
    modeler_settings_guard keep; // tolerances and options as they were, on every path
    EntData* parent = BlendParent(solid);
    if (!parent) return 0;
    BODY* own = static_cast<BODY*>(GEI_GetEntity(parent));
    if (!own || !is_BODY(own)) return 0;

    const short method = solid->data.S4;
    EntData* second = second_parent(solid);
    long count = 0;
    // Negates the conditions of the branches below, so body stays null only for the final else. A
    // new kind needs its test in both places, or its method would get a null body.
    // IsMultiRadiusBlend has to come before the test of count, which it fills in.
    const bool single = method != 21 && method != 20 && solid->data.S2 == 0 &&
                        (solid->data.D3 == 1.0 || solid->data.D3 == 0.0) && solid->data.S1 != 4 &&
                        !IsMultiRadiusBlend(solid, count) && !(count > 1 && method == 22) &&
                        solid->data.D2 == 0.0;
    // The one-radius blend makes its own body; every other kind works on a copy.
    BODY* body = single ? nullptr : parent_copy(parent);
    if (!single && !body) return 0;
    outcome result;
    if (method == 21) {
        result = GEI_HoldLineBlend(solid, second, parent, body, 1);
        if (!result.ok() && !BlendStopped(result))
            result = GEI_HoldLineBlend(solid, second, parent, body, 2);
        if (BlendStopped(result)) result = outcome(USER_INTERRUPT, "stopped");
    } else if (method == 20) {
        result = chain_blend(solid, body);
    } else if (solid->data.S2 != 0) {
        result = with_tolerance_retry(
            [&](BODY** b) { return FixedWidthBlend(solid, nullptr, b, 0); }, &body);
    } else if (solid->data.D3 != 1.0 && solid->data.D3 != 0.0) {
        result = with_tolerance_retry(
            [&](BODY** b) { return EllipticalRadiusBlend(solid, nullptr, b); }, &body);
    } else if (solid->data.S1 == 4) {
        result = AdvancedRadiusBlend(solid, body);
    } else if (IsMultiRadiusBlend(solid, count) || (count > 1 && method == 22) ||
               solid->data.D2 != 0.0) {
        result = MultiRadiusBlend(solid, body, 0);
        if (!result.ok() && !BlendStopped(result)) {
            // The failed pass may have left marks and rounds on this body, so the next method
            // starts from a new copy.
            drop(body);
            body = parent_copy(parent);
            result = body ? AdvancedRadiusBlend(solid, body) : outcome(API_FAILED);
        }
        if (body && !result.ok() && !BlendStopped(result)) {
            drop(body);
            body = parent_copy(parent);
            {
                // Nested in the outer guard so that the former tolerances are back before
                // GEI_MakeTolerant runs.
                modeler_settings_guard loose;
                SPAresabs = kRetryResabs;
                SPAresfit = kRetryResfit;
                result = body ? MultiRadiusBlend(solid, body, 1) : outcome(API_FAILED);
            }
            if (result.ok() && body) GEI_MakeTolerant(body);
        }
    } else {
        result = with_tolerance_retry(
            [&](BODY** b) { return SingleRadiusBlend(solid, nullptr, parent, b); }, &body);
    }

    if (result.ok() && body) {
        GEI_AssignBody(solid, body, 0);
        return 1;
    }
    drop(body);
    // A stop ends silently with 0; other failures are reported here once, after the fallbacks.
    if (!BlendStopped(result)) ReportError(result, solid, nullptr);
    return 0;
}

// The face ids are stored as doubles and cut to whole numbers. Their order counts: with values 7
// and 8, an edge whose faces are 8 and 7 is not accepted. The search over the body needs a unique
// match, because two candidates leave no way to choose.
EDGE* CheckEdgeFace(SolidClass* solid, BODY* body, EDGE* edge) {
    const long want1 = static_cast<long>(solid->data.D6);
    const long want2 = static_cast<long>(solid->data.D7);
    long f1 = -1, f2 = -1;
    if (edge && FacesFromEdge(edge, &f1, &f2) && f1 == want1 && f2 == want2) return edge;
    ENTITY_LIST all;
    if (!body || !api_get_edges(body, all).ok()) return nullptr;
    EDGE* found = nullptr;
    int candidates = 0;
    for (int i = 0; i < all.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(all[i]);
        f1 = f2 = -1;
        if (FacesFromEdge(e, &f1, &f2) && f1 == want1 && f2 == want2) {
            found = e;
            ++candidates;
        }
    }
    return candidates == 1 ? found : nullptr;
}

// Returns 0 without a message while the edge is being found; a message comes only from a failure
// of the blend itself.
short GEI_EdgeFillet(SolidClass* solid) {
    EntData* parent = BlendParent(solid);
    BODY* copy = parent ? parent_copy(parent) : nullptr;
    if (!copy) return 0;
    EDGE* edge = ACISIdToEdge(copy, static_cast<long>(solid->data.D5), 0);
    edge = CheckEdgeFace(solid, copy, edge);
    if (!edge) {
        drop(copy);
        return 0;
    }
    ENTITY_LIST list;
    if (solid->data.S1 != 0) {
        if (!api_smooth_edge_seq(edge, list).ok()) {
            drop(copy);
            return 0;
        }
    } else {
        list.add(edge);
    }
    const outcome r = api_blend_edges(list, solid->data.D1);
    if (r.ok()) {
        GEI_AssignBody(solid, copy, 0);
        return 1;
    }
    drop(copy);
    ReportError(r, solid, nullptr);
    return 0;
}

// Takes the middle of the edge's parameter range, finds the closest point on the first two faces
// and compares the normals there. A 0 also comes back when this cannot be worked out, as with
// fewer than two faces or no curve, so callers then treat the edge as sharp.
short BlendedEdge(BODY* body, EDGE* edge) {
    ENTITY_LIST faces;
    if (!edge || !api_get_faces(edge, faces).ok() || faces.count() < 2) return 0;
    const curve* c = edge->geometry();
    if (!c) return 0;
    SPAposition mid = c->eval_position(0.5 * (edge->start_param() + edge->end_param()));
    // The curve is in the body's space, the faces answer in model space.
    if (body && body->transform()) mid = mid * *body->transform();
    SPAunit_vector n[2];
    for (int i = 0; i < 2; ++i) {
        SPAposition foot, at;
        SPApar_pos uv;
        double d = 0;
        FACE* f = static_cast<FACE*>(faces[i]);
        if (!api_face_closest_point(f, mid, foot, d, uv).ok() ||
            !api_face_eval(f, uv.u, uv.v, false, at, n[i]).ok())
            return 0;
    }
    const double dot = n[0].x() * n[1].x() + n[0].y() * n[1].y() + n[0].z() * n[1].z();
    // The absolute value lets faces whose normals point opposite ways count as parallel. The limit
    // of 0.999 is the cosine of about 2.56 degrees: at 2 degrees the product is 0.9994 and the
    // edge is smooth, at 3 degrees 0.9986 and it is sharp.
    return std::fabs(dot) > 0.999 ? 1 : 0;
}

short GEI_ValidBlendEdge(EntData* entity, long edgeId) {
    BODY* body = static_cast<BODY*>(GEI_GetEntity(entity));
    if (!body || !is_BODY(body)) return 0;
    EDGE* e = ACISIdToEdge(body, edgeId, 0);
    if (!e) return 0;
    return BlendedEdge(body, e) ? 0 : 1;
}

short GEI_FaceFillet(SolidClass* solid) {
    EntData* parent = BlendParent(solid);
    BODY* copy = parent ? parent_copy(parent) : nullptr;
    if (!copy) return 0;
    FACE* face = ACISIdToFace(copy, solid->data.RefId1, 0);
    ENTITY_LIST edges, kept;
    if (!face || !api_get_edges(face, edges).ok()) {
        drop(copy);
        return 0;
    }
    for (int i = 0; i < edges.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(edges[i]);
        if (e->geometry() && !BlendedEdge(copy, e)) kept.add(e);
    }
    if (kept.count() == 0) {
        drop(copy);
        return 0;
    }
    const outcome r = api_blend_edges(kept, solid->data.D1);
    if (r.ok()) {
        GEI_AssignBody(solid, copy, 0);
        return 1;
    }
    drop(copy);
    ReportError(r, solid, nullptr);
    return 0;
}
