// Chamfers of recorded edges with the ranges each chamfer kind gives them, and their fallbacks.

#include "model/modeler/gei_chamfers.h"
#include "model/modeler/gei_profile_values.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_body_sense.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_facet_bodies.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_sew_faces.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/settings_guard.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_blends.h"
#include "model/modeler/gei_blends_advanced.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

BODY* parent_copy(EntData* parent) {
    BODY* copy = nullptr;
    return GEI_CopyBody(parent, &copy) ? copy : nullptr;
}

// First range at start and end, second range at start and end.
struct Ranges {
    double first0, first1, second0, second1;
};

Ranges ranges_of(SolidClass* c, const SolidMiscClass& rec) {
    const double values[4] = {rec.V1, rec.V2, rec.V3, rec.V4};
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = values[i] != 0.0 ? values[i] : SOLIDU_Dim(c->data, i);
    const double a = v[0], b = v[1], cc = v[2], d = v[3];
    const unsigned char sub = c->m_flags.subtype;
    const short kind = c->data.S2;
    Ranges r{a, a, a, a};
    if (sub == 211 && kind == 20) {
        r = {a, a, b, b};
    } else if (sub == 176 && kind == 30) {
        r = {a, cc, b, d};
    } else if (sub == 176) {
        r = {a, b, a, b};
    } else if (sub == 175 && kind == 40) {
        auto end = [](double dist, double angle, double& first, double& second) {
            if (angle > 90) {
                first = dist * std::tan((angle - 90) * kDegrees);
                second = dist;
            } else {
                first = dist;
                second = dist * std::tan(angle * kDegrees);
            }
        };
        end(a, b, r.first0, r.second0);
        end(cc, d, r.first1, r.second1);
    } else if (sub == 175) {
        const double t = b > 90 ? b - 90 : b;
        r = {a * std::tan(t * kDegrees), a * std::tan(t * kDegrees), a, a};
    }
    bool flip = rec.F2 != 0;
    if (c->data.D7 != 0.0) flip = !flip;
    if (flip) r = {r.second1, r.second0, r.first1, r.first0};
    return r;
}

SPAposition to_model(BODY* body, const SPAposition& p) {
    return body->transform() ? p * *body->transform() : p;
}

// The point at arc length `length` (model units) along the edge from its start, or from its end.
bool point_along(BODY* body, EDGE* e, double length, bool fromEnd, SPAposition& out) {
    const curve* c = e->geometry();
    if (!c) return false;
    const double scale = body->transform() ? body->transform()->scaling() : 1.0;
    const double len = length / (scale > 0 ? scale : 1.0);
    const double t0 = e->start_param(), t1 = e->end_param();
    if (len >= std::fabs(c->length(t0, t1))) return false; // the cut would pass the far end
    const double t = fromEnd ? c->length_param(t1, -len) : c->length_param(t0, len);
    out = to_model(body, c->eval_position(t));
    return true;
}

SPAvector minus(const SPAposition& a, const SPAposition& b) {
    return SPAvector(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}

// The corner chamfer: the corner where the recorded edges meet cut off by the plane through the
// points at the distance along each of its edges; a concave corner is filled up to that plane.
outcome corner_chamfer(SolidClass* c, BODY* body) {
    ENTITY_LIST edges, shared;
    double value = 0;
    BuildEdgeList(c, body, edges, value);
    VERTEX* corner =
        static_cast<VERTEX*>(SetSharedVertexAttributes(c->data.D1, edges, 1.0, shared));
    if (!corner) return outcome(API_FAILED, "the chamfered edges meet at no corner");
    const SPAposition apex = to_model(body, corner->position());
    // Every edge that ends at the corner gives one point; the others are left out.
    std::vector<SPAposition> pts;
    for (int i = 0; i < edges.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(edges[i]);
        SPAposition p;
        if (e->start() == corner && point_along(body, e, c->data.D1, false, p))
            pts.push_back(p);
        else if (e->end() == corner && point_along(body, e, c->data.D1, true, p))
            pts.push_back(p);
    }
    if (pts.size() < 3)
        return outcome(API_FAILED, "a corner chamfer needs three edges at the corner");
    // Around their centre in the plane of the first three, so the polygon does not cross itself.
    SPAposition mid(0, 0, 0);
    for (const SPAposition& p : pts)
        mid = SPAposition(mid.x() + p.x() / pts.size(), mid.y() + p.y() / pts.size(),
                          mid.z() + p.z() / pts.size());
    const SPAvector u = minus(pts[0], mid);
    SPAvector n = minus(pts[1], pts[0]) * minus(pts[2], pts[0]);
    const SPAvector w = n * u;
    auto angle = [&](const SPAposition& p) {
        const SPAvector d = minus(p, mid);
        return std::atan2(d % w, d % u);
    };
    std::sort(pts.begin(), pts.end(),
              [&](const SPAposition& a, const SPAposition& b) { return angle(a) < angle(b); });

    std::vector<BODY*> sheets;
    auto cleanup = [&] {
        for (BODY* b : sheets)
            drop(b);
    };
    auto sheet = [&](std::vector<SPAposition> corners) {
        BODY* b = nullptr;
        const outcome r =
            api_make_polygon_sheet(corners.data(), static_cast<int>(corners.size()), b);
        if (r.ok()) sheets.push_back(b);
        return r;
    };
    outcome r = sheet(pts);
    for (size_t i = 0; r.ok() && i < pts.size(); ++i)
        r = sheet({apex, pts[i], pts[(i + 1) % pts.size()]});
    std::vector<FACE*> faces;
    for (BODY* b : sheets) {
        ENTITY_LIST f;
        api_get_faces(b, f);
        if (f.count()) faces.push_back(static_cast<FACE*>(f[0]));
    }
    BODY* tool = nullptr;
    bool closed = false;
    if (r.ok()) r = api_sew_faces(static_cast<int>(faces.size()), faces.data(), 1e-6, tool, closed);
    cleanup();
    if (!r.ok()) return r;
    bool inside_out = false;
    if (!closed) r = outcome(API_FAILED, "the corner cut does not close");
    if (r.ok()) r = api_body_inside_out(tool, inside_out);
    if (r.ok() && inside_out) r = api_reverse_body(tool);
    if (!r.ok()) {
        drop(tool);
        return r;
    }
    // A point inside the cut: within the solid at a convex corner, outside it at a concave one.
    const SPAposition probe((apex.x() * 0.5 + mid.x() * 0.5), (apex.y() * 0.5 + mid.y() * 0.5),
                            (apex.z() * 0.5 + mid.z() * 0.5));
    ptent_rel_type rel = ptent_outside;
    r = api_ptent_rel(probe, body, rel);
    if (!r.ok()) {
        drop(tool);
        return r;
    }
    return rel == ptent_inside ? api_subtract(tool, body) : api_unite(tool, body);
}

// Where the recorded edges meet, when the chamfer has a setback (parameter value 6).
std::vector<SPAposition> SetbackCorners(SolidClass* c, BODY* body) {
    ENTITY_LIST all, shared;
    double d = 0;
    if (c->data.D6 == 0.0 || !BuildEdgeList(c, body, all, d) ||
        !SetSharedVertexAttributes(c->data.D6, all, -1.0, shared))
        return {};
    return CornerPositions(body, shared);
}

} // namespace

short GetChamferEdgeList(SolidClass* c, BODY* body, long index, ENTITY_LIST& edges,
                         short chainFlag) {
    if (index < 0 || index >= static_cast<long>(c->MiscCount())) return 1;
    const SolidMiscClass& rec = (*c->MiscAt(index));
    short chain = rec.F1;
    if (chainFlag) chain = c->data.S4 == 0 ? 1 : 0;
    if (c->data.S1 == 1) { // a face chamfer: every edge of the face
        FACE* f = ACISIdToFace(body, rec.Id, 0);
        if (!f) return 0;
        ENTITY_LIST fe;
        api_get_edges(f, fe);
        edges.add(fe);
        return 1;
    }
    AddRecordEdges(body, rec, chain, edges);
    return 1;
}

outcome CalcVarChamfer(SolidClass* c, BODY* body, short retry) {
    outcome result(API_FAILED, "no recorded edge was found to chamfer");
    bool chamfered = false;
    // The first pass covers the corners where recorded edges meet to the setback once they are
    // bevelled (read now: the bevels take the vertices away).
    std::vector<SPAposition> corners;
    if (!retry) corners = SetbackCorners(c, body);
    for (size_t i = 0; i < size_t(c->MiscCount()); ++i) {
        const SolidMiscClass& rec = (*c->MiscAt(static_cast<long>(i)));
        const Ranges r = ranges_of(c, rec);
        ENTITY_LIST edges;
        if (!GetChamferEdgeList(c, body, static_cast<long>(i), edges, retry ? 0 : 1) ||
            edges.count() == 0)
            continue;
        if (std::fabs(r.first0 - r.first1) < 1e-4 && std::fabs(r.second0 - r.second1) < 1e-4) {
            FACE* left = ACISIdToFace(body, rec.N3, 0);
            result = api_chamfer_edges(edges, r.first0, r.second0, left);
        } else {
            FACE* left = ACISIdToFace(body, rec.N3, 0);
            result =
                api_chamfer_edge_varying(edges, r.first0, r.first1, r.second0, r.second1, left);
        }
        if (!result.ok()) return result;
        chamfered = true;
    }
    if (!chamfered) return result;
    return corners.empty() ? outcome() : CoverCorners(body, corners, std::fabs(c->data.D6));
}

outcome MultiEdgeChamfer(SolidClass* c, BODY* body, short retry) {
    const double setback = c->data.D6;
    outcome result(API_FAILED, "no recorded edge was found to chamfer");
    // The first pass covers the corners where recorded edges meet to the setback once they are
    // bevelled (read now: the bevels take the vertices away).
    const std::vector<SPAposition> corners =
        retry ? std::vector<SPAposition>() : SetbackCorners(c, body);
    const auto covered = [&](outcome r) {
        return r.ok() && !corners.empty() ? CoverCorners(body, corners, std::fabs(setback)) : r;
    };
    ENTITY_LIST remembered;
    for (const SolidMiscClass& rec : gei_profile::MiscRecords(c)) {
        EDGE* e = RecordEdge(body, rec);
        if (!e) continue;
        ENTITY_LIST edges;
        if (rec.F1 && !retry) api_smooth_edge_seq(e, edges);
        if (edges.count() == 0) edges.add(e);
        const double d = rec.V1;
        result = api_set_const_chamfers(edges, d, d);
        if (!result.ok()) return result;
        remembered.add(edges);
        if (retry) {
            ENTITY_LIST graph;
            if (!api_blend_graph(e, graph).ok()) continue;
            result = api_fix_blends(graph);
            if (!result.ok()) return result;
        }
    }
    if (remembered.count() == 0) return result;
    if (retry) return covered(result);
    // Every marked edge in one builder: Open CASCADE bevels the corners they meet at together.
    return covered(api_fix_blends(remembered));
}

outcome SimpleChamfer(SolidClass* c, EntData* parent, BODY** body) {
    outcome result(API_FAILED, "no recorded edge was found to chamfer");
    ENTITY_LIST edges;
    double distance = 0;
    // The edges are looked at on the parent's own body: the one-call chamfer leaves it and makes
    // the new body itself, so the copy is made only for the other ways.
    BODY* own = static_cast<BODY*>(GEI_GetEntity(parent));
    if (!own || !is_BODY(own)) return result;
    if (!BuildEdgeList(c, own, edges, distance)) return result;
    ENTITY_LIST shared;
    const bool sharing = SetSharedVertexAttributes(distance, edges, -1.0, shared) != nullptr;
    long count = 0;
    const bool equal = !IsMultiRadiusBlend(c, count);
    if (equal && !sharing) {
        BODY* made = nullptr;
        result = api_chamfer_edges_copy(edges, distance, -1.0, made);
        if (result.ok() && made) {
            drop(*body);
            *body = made;
        }
        return result;
    }
    if (!*body) *body = parent_copy(parent);
    if (!*body) return outcome(API_FAILED, "the parent's body could not be copied");
    result = MultiEdgeChamfer(c, *body, 0);
    if (result.ok() || BlendStopped(result)) return result;
    // The spare body is made only now: a failed call leaves the parent's body as it was.
    BODY* copy = parent_copy(parent);
    if (!copy) return result;
    if (equal) {
        ENTITY_LIST again;
        double d = 0;
        BuildEdgeList(c, copy, again, d);
        result = api_chamfer_edges(again, distance, -1.0);
        if (result.ok()) {
            drop(*body);
            *body = copy;
            return result;
        }
        drop(copy);
        for (short retry = 0; retry < 2 && !result.ok() && !BlendStopped(result); ++retry) {
            BODY* fresh = parent_copy(parent);
            if (!fresh) break;
            result = CalcVarChamfer(c, fresh, retry);
            if (result.ok()) {
                drop(*body);
                *body = fresh;
            } else {
                drop(fresh);
            }
        }
        return result;
    }
    result = MultiEdgeChamfer(c, copy, 1);
    if (result.ok()) {
        drop(*body);
        *body = copy;
    } else {
        drop(copy);
    }
    return result;
}

int GEI_CreateChamfer(SolidClass* c) {
    if (!c) return 0;
    EntData* parent = BlendParent(c);
    if (!parent) return 0;
    // The equal-distance chamfer copies the parent's body only when it needs to.
    const bool equalKind = c->m_flags.subtype == kSolidChamfer && c->data.S2 != 51 &&
                           c->data.S2 != 21 && c->data.S2 != 22 && c->data.S2 != 20;
    BODY* own = static_cast<BODY*>(GEI_GetEntity(parent));
    if (!own || !is_BODY(own)) return 0;
    BODY* a = equalKind ? nullptr : parent_copy(parent);
    if (!equalKind && !a) return 0;
    BODY* b = nullptr;           // the second copy, made when a fallback needs it
    modeler_settings_guard keep; // "bl_remote_ints" as it was, on every path
    if (c->data.S3 != 0) api_set_int_option("bl_remote_ints", 1);

    BODY* body = nullptr;
    outcome result(API_FAILED);
    auto var_chamfer = [&] {
        result = CalcVarChamfer(c, a, 0);
        if (result.ok()) {
            body = a;
            return;
        }
        if (BlendStopped(result) || !(b = parent_copy(parent))) return;
        result = CalcVarChamfer(c, b, 1);
        if (result.ok()) body = b;
    };
    bool known = true;
    switch (c->m_flags.subtype) {
    case 175:
    case 176:
        var_chamfer();
        break;
    case 211:
        switch (c->data.S2) {
        case 51:
            result = FixedWidthBlend(c, nullptr, &a, 1);
            if (result.ok()) body = a;
            break;
        case 21:
            result = corner_chamfer(c, a);
            if (result.ok()) body = a;
            break;
        case 22:
            // The blend makes its own copy of the parent's body.
            drop(a);
            a = nullptr;
            result = GEI_BlendVariableRadius(c, &a, 1.0);
            if (result.ok()) body = a;
            break;
        case 20:
            var_chamfer();
            break;
        default:
            result = SimpleChamfer(c, parent, &a);
            if (result.ok()) {
                body = a;
            } else if (!BlendStopped(result) && (b = parent_copy(parent))) {
                result = CalcVarChamfer(c, b, 1);
                if (result.ok()) body = b;
            }
            break;
        }
        break;
    default:
        known = false;
        break;
    }
    if (a != body) drop(a);
    if (b != body) drop(b);
    if (body) {
        GEI_AssignBody(c, body, 0);
        return 1;
    }
    if (known && !BlendStopped(result)) ReportError(result, nullptr, nullptr);
    return 0;
}
