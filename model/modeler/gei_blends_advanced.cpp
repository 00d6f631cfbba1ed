// Variable-radius, advanced and vertex blends, tangent chains of picked edges, and fillet
// surfaces, with the fallbacks that end in one report.

#include "model/modeler/gei_blends_advanced.h"
#include "model/modeler/gei_profile_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_face_blend.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/settings_guard.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_listed.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_surface_offset.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"

namespace {

// Builds blends from picked pairs, radius points, a radius curve or shared vertices, and fillet
// surfaces between two inputs. GEI_AdvancedBlends branches on the blend mode; GEI_SheetBlend first
// unites the two sheets and rounds the edges where they meet, then falls back to Blend2Faces,
// whose second attempt is the one that reports. Work is done on copies of the parents, which
// either go to GEI_AssignBody or are dropped. A successful api_unite or api_combine_body uses up
// its first argument, which must not be dropped afterwards. An id of -1 marks faces and edges that
// have no id yet.
constexpr double kRetryResabs = 0.0005;
constexpr double kRetryResfit = 0.005;

void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

// Null is accepted and gives null, so callers can pass a missing parent straight through. The copy
// belongs to the caller.
BODY* copy_of(EntData* e) {
    BODY* copy = nullptr;
    return e && GEI_CopyBody(e, &copy) ? copy : nullptr;
}

EntData* parent_at(SolidClass* s, int index) {
    EntData* p = nullptr;
    return LINK_GetPLink(s->m_links, LINK_SOLID_FILLET, index, &p) ? p : nullptr;
}

bool is_surface(const EntData* e) {
    return e && e->m_flags.type == ENT_ASURF;
}

bool reversed_surface(const EntData* e) {
    return is_surface(e) && static_cast<const ASurfClass*>(e)->m_reversed != 0;
}

// The radius points in number order; every point is used, however many there are.
std::vector<SolidMiscClass> radius_points(SolidClass* s) {
    std::vector<SolidMiscClass> points = gei_profile::MiscRecords(s);
    std::stable_sort(points.begin(), points.end(),
                     [](const SolidMiscClass& a, const SolidMiscClass& b) { return a.Id < b.Id; });
    return points;
}

// The edges of `body` without an id that have two faces or more, one of them carrying `faceId`.
ENTITY_LIST new_edges(BODY* body, long faceId) {
    ENTITY_LIST all, out;
    api_get_edges(body, all);
    // Candidates come in three steps: id-less edges on the wanted face; failing those, the last
    // id-less edge, whatever its faces; and with no id-less edge at all, the edges that have more
    // than one face.
    EDGE* lastFree = nullptr;
    for (int i = 0; i < all.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(all[i]);
        if (GEI_GetId(e) != -1) continue;
        lastFree = e;
        ENTITY_LIST faces;
        api_get_faces(e, faces);
        if (faces.count() < 2) continue;
        for (int j = 0; j < faces.count(); ++j)
            if (GEI_GetId(faces[j]) == faceId) out.add(e);
    }
    if (out.count() == 0 && lastFree) out.add(lastFree);
    if (out.count() == 0) {
        for (int i = 0; i < all.count(); ++i) {
            ENTITY_LIST faces;
            api_get_faces(all[i], faces);
            if (faces.count() > 1) out.add(all[i]);
        }
    }
    return out;
}

} // namespace

// Leaves a body alone unless its entity is a surface. A union needs to know on which side of a
// face the material lies, which a double-sided face does not say; the reversal then applies the
// surface's own orientation flag.
void MakeSheetBlendable(EntData* entity, BODY* body) {
    if (!is_surface(entity) || !body) return;
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        if (face_sides(f) == DOUBLE_SIDED) api_set_face_sides(f, SINGLE_SIDED);
    }
    if (reversed_surface(entity)) api_reverse_body(body);
}

// *body is overwritten without being deleted, so the caller has to drop an earlier body first. It
// is set on failure too and then holds a copy that may be partly blended or still scaled. With
// scale 0.1 the body and the radii shrink together, a radius of 5 becoming 0.5, and the finished
// body is enlarged again by 10.
outcome GEI_BlendVariableRadius(SolidClass* blend, BODY** body, double scale) {
    outcome result(API_FAILED, "no radius point was found");
    EntData* parent = BlendParent(blend);
    if (!parent || !body) return result;
    *body = copy_of(parent);
    if (!*body) return result;
    if (scale != 1.0) {
        result = api_apply_transf(*body, scale_transf(scale));
        if (!result.ok()) return result;
    }
    api_change_body_trans(*body, nullptr);

    ENTITY_LIST list;
    std::vector<SPAposition> positions;
    std::vector<double> radii;
    long onEdge = 0;
    bool oneEdge = true;
    const std::vector<SolidMiscClass> points = radius_points(blend);
    for (const SolidMiscClass& p : points) {
        EDGE* e = ACISIdToEdge(*body, p.N1, 0);
        // A point whose edge is gone would leave the blend without its radius there.
        if (!e) return outcome(API_FAILED, "the edge of a radius point is gone");
        if (blend->data.S4 != 0) {
            list.add(e);
        } else {
            ENTITY_LIST chain;
            api_smooth_edge_seq(e, chain);
            if (!AddLists(&chain, &list)) list.add(e);
        }
        Pt3D at;
        // The point's place on its edge runs from 0 to 1; a stored 1.2 is taken as the end of the
        // edge.
        if (!EdgeEvalPoint(e, std::clamp(p.V2, 0.0, 1.0), &at, nullptr))
            return outcome(API_FAILED, "a radius point is not on its edge");
        positions.emplace_back(at.x, at.y, at.z);
        radii.push_back(scale * p.V1);
        if (onEdge && onEdge != p.N1) oneEdge = false;
        onEdge = p.N1;
    }
    if (positions.empty()) return result;
    blend_path path;
    result = api_smooth_edges_to_curve(list, path);
    if (!result.ok()) return result;
    std::unique_ptr<var_radius> law;
    // Several points on one edge can be given to the law as positions. Points on different edges,
    // or a single point, are turned into parameters of the whole path instead.
    if (oneEdge && positions.size() > 1) {
        result = api_make_radius_pos_rads(static_cast<int>(positions.size()), positions.data(),
                                          radii.data(), law);
    } else {
        // Each point at the nearest of 100 samples of the path.
        std::vector<double> params;
        for (const SPAposition& p : positions) {
            double best = 100000, param = 0;
            // The samples lie 1/99 apart and include both ends. A point at 0.5 falls between 49/99
            // and 50/99, so its parameter can be off by about 0.005. With the strict comparison
            // the earlier sample wins a tie, so on a closed path the start point gets 0 and not 1.
            for (int k = 0; k < 100; ++k) {
                const double t = k / 99.0;
                const SPAposition q = path.eval(t);
                const double d = std::hypot(q.x() - p.x(), q.y() - p.y(), q.z() - p.z());
                if (d < best) best = d, param = t;
            }
            params.push_back(param);
        }
        result = api_make_radius_param_rads(static_cast<int>(params.size()), params.data(),
                                            radii.data(), law);
    }
    if (!result.ok()) return result;
    // The same steps serve a chamfer: the solid's subtype decides the last argument.
    result = api_set_abh_blends(list, *law, &path, blend->m_flags.subtype == kSolidChamfer);
    if (result.ok()) result = api_blend_graph(static_cast<EDGE*>(list[0]), list);
    if (result.ok()) result = api_fix_blends(list);
    if (result.ok() && scale != 1.0) result = api_apply_transf(*body, scale_transf(1.0 / scale));
    return result;
}

// The two entities are not used; the picks are found by id in body, which holds one parent or both
// united. A failure can leave the body marked, and the caller's second attempt runs on that same
// body.
outcome GEI_EntEntFillet(EntData*, EntData*, SolidClass* blend, BODY* body, short attempt) {
    if (!blend || !body) return outcome(NULL_ARGUMENT);
    // The two picked entities by the blend mode: two edges, an edge and a face, or two faces.
    const short mode = blend->data.S1;
    const long id1 = blend->data.RefId1, id2 = blend->data.RefId2;
    ENTITY* first = mode == 10 || mode == 1 ? static_cast<ENTITY*>(ACISIdToEdge(body, id1, 0))
                                            : static_cast<ENTITY*>(ACISIdToFace(body, id1, 0));
    ENTITY* second = mode == 10 ? static_cast<ENTITY*>(ACISIdToEdge(body, id2, 0))
                                : static_cast<ENTITY*>(ACISIdToFace(body, id2, 0));
    if (!first || !second) return outcome(API_FAILED, "a picked edge or face is gone");
    SPAposition help;
    const bool hasHelp = blend->NumDefPts > 0;
    if (hasHelp) {
        const Pt3D p = blend->AccessPts(0)[0];
        help = SPAposition(p.x, p.y, p.z);
    }
    // Attempt 1 passes 2 and attempt 2 passes 1, so the caller's two tries cover both settings.
    outcome r = api_set_ee_cr_blend(body, first, second, attempt == 1 ? 2 : 1,
                                    hasHelp ? &help : nullptr, blend->data.D1);
    if (!r.ok()) return r;
    ENTITY_LIST list;
    list.add(body);
    return api_fix_blends(list);
}

namespace {

// The radius law a curve gives: drawn in the drawing's x-y, its x runs along the blended chain
// (its leftmost point at the chain's start, its rightmost at the end) and its y is the radius
// there. False when the curve gives no radius above 0 everywhere.
bool LawOfCurve(EntData* entity, std::unique_ptr<var_radius>& law) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (!curve) return false;
    constexpr int kSamples = 41;
    std::vector<std::pair<double, double>> samples;
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < kSamples; ++i) {
        Pt3D p;
        // 41 samples make steps of 1/40 and include both ends of the curve; one that cannot be
        // evaluated rejects the whole curve.
        if (!curve->CalcOnePoint(1, double(i) / (kSamples - 1), &p, nullptr)) return false;
        samples.emplace_back(p.x, p.y);
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    // Rejects a vertical line, whose zero width in x would be divided by below.
    if (!(hi - lo > 1e-9)) return false;
    // Sorted by x, so the direction in which the curve was drawn does not matter and the
    // parameters rise from 0 to 1. With x running from 20 to 60, a point at 30 gets 0.25.
    std::sort(samples.begin(), samples.end());
    std::vector<double> params, radii;
    for (const auto& [x, y] : samples) {
        params.push_back((x - lo) / (hi - lo));
        radii.push_back(y);
    }
    return api_make_radius_param_rads(int(params.size()), params.data(), radii.data(), law).ok();
}

} // namespace

// False means that the inputs were unusable and that *body and result are untouched. True means
// the blend was tried: *body is then the caller's to assign or delete, even if result is a
// failure.
bool RadiusFromCurve(SolidClass* blend, EntData* solid, EntData* curve, BODY** body,
                     outcome& result) {
    std::unique_ptr<var_radius> law;
    if (!blend || !solid || !curve || !LawOfCurve(curve, law)) return false;
    BODY* copy = copy_of(solid);
    EDGE* edge = copy ? ACISIdToEdge(copy, blend->data.RefId1, 0) : nullptr;
    ENTITY_LIST list;
    blend_path path;
    if (!edge || !api_smooth_edge_seq(edge, list).ok() ||
        !api_smooth_edges_to_curve(list, path).ok()) {
        drop(copy);
        return false;
    }
    result = api_set_abh_blends(list, *law, &path);
    if (result.ok()) result = api_blend_graph(static_cast<EDGE*>(list[0]), list);
    if (result.ok()) result = api_fix_blends(list);
    *body = copy;
    return true;
}

// The modes leave their body and outcome in the two locals, and the end of the function assigns or
// reports. Exceptions are the sheet route, which assigns by itself on success, and missing inputs
// or an unknown mode, which return 0 without a message.
int GEI_AdvancedBlends(SolidClass* blend) {
    if (!blend) return 0;
    BODY* body = nullptr;
    outcome result(API_FAILED);
    const short mode = blend->data.S1;
    if (mode == 1 || mode == 2 || mode == 10) {
        EntData* first = parent_at(blend, 1);
        EntData* second = parent_at(blend, 2);
        if (!first) return 0;
        if (second && (is_surface(first) || is_surface(second))) {
            // The sheets united, and the edges where they meet rounded.
            result = outcome(API_FAILED, "the surfaces gave no edge to round");
            BODY* b1 = copy_of(first);
            BODY* b2 = copy_of(second);
            if (b1 && b2) {
                MakeSheetBlendable(first, b1);
                MakeSheetBlendable(second, b2);
                // At least one parent is a surface here, so the starting value is replaced; with
                // two surfaces the second pick wins.
                long faceId = -2;
                if (is_surface(first)) faceId = blend->data.RefId1;
                if (is_surface(second)) faceId = blend->data.RefId2;
                result = api_unite(b2, b1);
                if (result.ok()) {
                    b2 = nullptr; // the union used the tool up
                    ENTITY_LIST candidates = new_edges(b1, faceId);
                    result = candidates.count() ? api_set_const_rounds(candidates, blend->data.D1)
                                                : outcome(API_FAILED, "no edge to round");
                    if (result.ok()) result = api_blend_edges(candidates, blend->data.D1);
                    if (result.ok()) {
                        GEI_AssignBody(blend, b1, 0);
                        return 1;
                    }
                }
            }
            // A failed sheet route is not final: the code below starts again from new copies, as
            // these may be turned, united or partly rounded.
            drop(b1);
            drop(b2);
        }
        if (second) {
            BODY* a = copy_of(first);
            BODY* b = copy_of(second);
            if (!a || !b) {
                drop(a);
                drop(b);
                return 0;
            }
            if (api_unite(b, a).ok()) {
                body = a;
            } else {
                drop(a);
                drop(b);
            }
        } else {
            body = copy_of(first);
        }
        if (!body) return 0;
        result = GEI_EntEntFillet(first, second, blend, body, 1);
        if (!result.ok()) result = GEI_EntEntFillet(first, second, blend, body, 2);
    } else if (mode == 3) {
        result = GEI_BlendVariableRadius(blend, &body, 1.0);
        if (!result.ok() && !BlendStopped(result)) {
            // GEI_BlendVariableRadius overwrites the pointer with a new copy, so the failed body
            // has to go first.
            drop(body);
            body = nullptr;
            {
                modeler_settings_guard keep;
                SPAresabs = kRetryResabs;
                SPAresfit = kRetryResfit;
                // The loosened tolerances act on a model a tenth of its size: 0.0005 there
                // corresponds to 0.005 at full size.
                result = GEI_BlendVariableRadius(blend, &body, 0.1);
            }
            if (result.ok() && body) GEI_MakeTolerant(body);
        }
    } else if (mode == 6) {
        // Quiet without its inputs; the blend's own failures are reported below.
        if (!RadiusFromCurve(blend, parent_at(blend, 1), parent_at(blend, 2), &body, result))
            return 0;
    } else {
        return 0;
    }
    if (result.ok() && body) {
        GEI_AssignBody(blend, body, 0);
        return 1;
    }
    drop(body);
    if (!BlendStopped(result)) ReportError(result, blend, nullptr);
    return 0;
}

short GEI_VertexBlend(SolidClass* solid) {
    EntData* parent = BlendParent(solid);
    BODY* copy = copy_of(parent);
    if (!copy) return 0;
    outcome result(API_FAILED, "the blended edges meet at no vertex");
    ENTITY_LIST edges, shared;
    double value = 0;
    if (BuildEdgeList(solid, copy, edges, value)) {
        // A parameter value 2 of 0.4 is used as it is, 3 is limited to 1, and 0 or a negative
        // value gives 1.
        const double bulge = solid->data.D2 > 0 ? std::min(1.0, solid->data.D2) : 1.0;
        // The edges keep their sharpness (rounds of radius 0); only the corners where they meet
        // are cut back to the setback and covered.
        if (SetSharedVertexAttributes(solid->data.D1, edges, bulge, shared))
            result = CoverCorners(copy, CornerPositions(copy, shared), solid->data.D1);
    }
    if (result.ok()) {
        GEI_AssignBody(solid, copy, 0);
        return 1;
    }
    drop(copy);
    ReportError(result, solid, nullptr);
    return 0;
}

// Reads the solid's own body without copying it, so nothing here may change it. Edges without an
// id are drawn but left out of ids; the return is 1 for a found chain even when no id was added.
short GEI_GetSmoothEdges(SolidClass* solid, short draw, long edgeId, kvoList* ids) {
    BODY* body = solid ? static_cast<BODY*>(GEI_GetEntity(solid)) : nullptr;
    EDGE* edge = body ? ACISIdToEdge(body, edgeId, 0) : nullptr;
    if (!edge) return 0;
    ENTITY_LIST chain;
    if (!api_smooth_edge_seq(edge, chain).ok()) return 0;
    for (int i = 0; i < chain.count(); ++i) {
        const long id = GEI_GetId(chain[i]);
        if (id != -1 && ids) {
            const int32_t value = static_cast<int32_t>(id);
            ids->Add(&value);
        }
        if (draw) DisplayEntity(chain[i], solid);
    }
    return 1;
}

// The surface made from the edge's face lives only for this call, and the edge's curve is deleted
// before returning; the result in *curve is left to the caller. *curve is null after an early
// failure.
short GEI_OffsetEdgeOnSurface(EntData* entity, long edgeId, double distance, CurveClass** curve) {
    if (curve) *curve = nullptr;
    BODY* copy = copy_of(entity);
    EDGE* edge = copy ? ACISIdToEdge(copy, edgeId, 0) : nullptr;
    ENTITY_LIST faces;
    if (edge) api_get_faces(edge, faces);
    // The edge's first face alone, as a surface that the edge's curve is carried across.
    FACE* face = faces.count() ? static_cast<FACE*>(faces[0]) : nullptr;
    BODY* sheet = nullptr;
    if (!curve || !face || !api_sheet_from_ff(1, &face, sheet).ok()) {
        drop(copy);
        return 0;
    }
    drop(copy);
    ASurfClass across;
    GEI_AssignBody(&across, sheet, 0);
    CurveClass* along = nullptr;
    // The curve is taken from the entity itself: the copy with its edge is already gone.
    if (!GEI_ExplodeEdge(entity, edgeId, &along)) return 0;
    const short made = CRVFit_OffsetCurveOnSurface(&across, along, distance, curve);
    GEI_DeleteCurveEntity(along);
    return made;
}

// ---- fillet surfaces

namespace {

// The midpoint of the fillet surface's two defining points; false with another number.
bool help_position(EntData* surface, Pt3D& mid) {
    if (!surface || surface->GetNumDefPts() != 2 || !surface->m_pts) return false;
    const Pt3D a = surface->m_pts[0], b = surface->m_pts[1];
    mid = Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    return true;
}

// A solid input stands for its picked face, as a sheet; 0 when that face is missing.
BODY* sheet_of_input(EntData* input, BODY* copy, long faceId) {
    // Takes over copy: it comes back unchanged for an input that is not a solid, and otherwise is
    // deleted once the face's sheet has been made or has failed. Callers must go on with the
    // returned pointer alone.
    if (!input || input->m_flags.type != ENT_SOLID) return copy;
    FACE* face = ACISIdToFace(copy, faceId, 0);
    BODY* sheet = nullptr;
    if (!face || !api_sheet_from_ff(1, &face, sheet).ok()) sheet = nullptr;
    drop(copy);
    return sheet;
}

} // namespace

// Turns the body so that the input's normal faces the midpoint of the fillet surface's two points.
// For a plane at z = 0 with normal +z and a midpoint at z = -5, the direction to the midpoint is
// -z, the product is -1 and the body is reversed. Solid inputs, and fillet surfaces without
// exactly two points, change nothing.
void AdjustForSelections(EntData* filletSurface, EntData* input, BODY* body) {
    Pt3D mid;
    if (!body || !is_surface(filletSurface) || !is_surface(input) ||
        !help_position(filletSurface, mid))
        return;
    double u = 0, v = 0;
    Pt3D foot, normal;
    if (!static_cast<ASurfClass*>(input)->ProjectPt(mid, &u, &v, &foot, &normal)) return;
    Pt3D towards = mid - foot;
    towards.normalize();
    normal.normalize();
    if (towards.x * normal.x + towards.y * normal.y + towards.z * normal.z < 0)
        api_reverse_body(body);
}

namespace {

// The blend faces of a blended body (the faces without an id) as sheets given to the surface
// in turn; it keeps the last. 0 when there is none.
short AssignBlendFaces(BODY* blended, EntData* surface) {
    short given = 0;
    for (ENTITY* f : GEI_Listed(api_get_faces, blended)) {
        if (GEI_GetId(f) != -1) continue;
        FACE* face = static_cast<FACE*>(f);
        BODY* sheet = nullptr;
        if (!api_sheet_from_ff(1, &face, sheet).ok() || !sheet) continue;
        api_body_to_2d(sheet);
        GEI_AssignBody(surface, sheet, 0);
        given = 1;
    }
    return given;
}

} // namespace

// Attempt 1 fails quietly so that the caller can try attempt 2, which loosens the tolerances,
// makes the result tolerant and reports its failure unless stopped. The inputs are copied anew
// each time.
short Blend2Faces(EntData* first, EntData* second, ASurfClass* filletSurface, short attempt) {
    if (!filletSurface) return 0;
    outcome r(API_FAILED, "the inputs cannot be copied");
    BODY* blended = nullptr;
    {
        modeler_settings_guard keep; // the tolerances as they were, on every way out
        if (attempt == 2) {
            SPAresabs = kRetryResabs;
            SPAresfit = kRetryResfit;
        }
        Pt3D mid;
        const bool hasHelp = help_position(filletSurface, mid);
        const SPAposition help(mid.x, mid.y, mid.z);
        // A solid input stands for its picked face, as in the sheet route.
        BODY* b1 = sheet_of_input(first, copy_of(first),
                                  static_cast<long>(filletSurface->m_constructDoubles[2]));
        BODY* b2 = sheet_of_input(second, copy_of(second),
                                  static_cast<long>(filletSurface->m_constructDoubles[3]));
        if (b1 && b2) {
            AdjustForSelections(filletSurface, first, b1);
            AdjustForSelections(filletSurface, second, b2);
            // The first face of each input: the second input's faces follow the first's in the
            // body the two become.
            const size_t count1 = GEI_Listed(api_get_faces, b1).size();
            const size_t count2 = GEI_Listed(api_get_faces, b2).size();
            // Combining puts the faces of both into one body without intersecting them, so the
            // counts taken beforehand still apply. With 3 and 2 faces, the pair is faces[0] and
            // faces[3], and fewer than 5 faces in all is refused below.
            r = count1 == 0 || count2 == 0 ? outcome(API_FAILED, "an input has no face to blend")
                                           : api_combine_body(b2, b1);
            const std::vector<ENTITY*> faces = GEI_Listed(api_get_faces, b1);
            if (r.ok()) b2 = nullptr; // combined into b1
            if (r.ok() && faces.size() < count1 + count2)
                r = outcome(API_FAILED, "the inputs have fewer than two faces");
            if (r.ok()) {
                r = api_set_ee_cr_blend(b1, faces[0], faces[count1], attempt == 1 ? 2 : 1,
                                        hasHelp ? &help : nullptr,
                                        filletSurface->m_constructDoubles[0]);
                ENTITY_LIST list;
                list.add(b1);
                if (r.ok()) r = api_fix_blends(list);
            }
        }
        // Success moves the body out of b1, so the drops that follow touch just what is left over.
        if (r.ok()) {
            blended = b1;
            b1 = nullptr;
        }
        drop(b1);
        drop(b2);
    }
    if (!blended) {
        if (attempt == 2 && !BlendStopped(r)) ReportError(r, filletSurface, nullptr);
        return 0;
    }
    if (attempt == 2) GEI_MakeTolerant(blended);
    api_body_to_2d(blended);
    // With m_s1 set the surface takes the whole blended body; otherwise it gets just the blend
    // faces, and the body they came from is deleted.
    if (filletSurface->m_s1 != 0) {
        GEI_AssignBody(filletSurface, blended, 0);
        return 1;
    }
    const short given = AssignBlendFaces(blended, filletSurface);
    drop(blended);
    return given;
}

void RemoveAtt(ENTITY* entity) {
    if (entity) api_remove_blend_marks(entity);
}

// Works through the routes in order and returns 1 at the first that gives the surface a body. A
// non-zero m_s1 skips the union and goes straight to Blend2Faces, which makes its own copies, so
// whatever the union route did to b1 and b2 has no effect on it.
int GEI_SheetBlend(EntData* first, EntData* second, EntData* filletSurface) {
    if (!first || !second || !is_surface(filletSurface)) return 0;
    auto* surface = static_cast<ASurfClass*>(filletSurface);
    const double radius = surface->m_constructDoubles[0];
    if (surface->m_s1 == 0) {
        BODY* b1 = copy_of(first);
        BODY* b2 = copy_of(second);
        if (b1 && b2) {
            if (reversed_surface(first)) api_reverse_body(b1);
            if (reversed_surface(second)) api_reverse_body(b2);
            b1 = sheet_of_input(first, b1, static_cast<long>(surface->m_constructDoubles[2]));
            b2 = sheet_of_input(second, b2, static_cast<long>(surface->m_constructDoubles[3]));
        }
        if (b1 && b2) {
            MakeSheetBlendable(first, b1);
            MakeSheetBlendable(second, b2);
            AdjustForSelections(filletSurface, first, b1);
            AdjustForSelections(filletSurface, second, b2);
            ENTITY_LIST before, firstFaces;
            // Edges of both bodies are noted before the union, and faces of the first, because
            // afterwards b1 holds everything and the origin can be told only by comparing with
            // these lists.
            api_get_edges(b1, before);
            api_get_edges(b2, before);
            api_get_faces(b1, firstFaces);
            if (api_unite(b2, b1).ok()) {
                b2 = nullptr;
                ENTITY_LIST after, fresh;
                api_get_edges(b1, after);
                // The new edges where two faces meet (boundary edges cannot be rounded).
                for (int i = 0; i < after.count(); ++i) {
                    ENTITY_LIST faces;
                    api_get_faces(after[i], faces);
                    if (before.lookup(after[i]) < 0 && faces.count() == 2) fresh.add(after[i]);
                }
                // Sheets that only touch along an edge keep it: there the union's edge joins a
                // face of the first input to one of the second.
                for (int i = 0; i < after.count() && fresh.count() == 0; ++i) {
                    ENTITY_LIST faces;
                    api_get_faces(after[i], faces);
                    // Runs only when the first search found nothing and ends with the first match.
                    // The two lookups differ when exactly one of the faces came from the first
                    // input.
                    if (faces.count() == 2 &&
                        (firstFaces.lookup(faces[0]) < 0) != (firstFaces.lookup(faces[1]) < 0))
                        fresh.add(after[i]);
                }
                BODY* sheet = nullptr;
                bool made = fresh.count() && api_set_const_rounds(fresh, radius).ok() &&
                            api_make_blend_sheet(fresh, sheet).ok() && sheet;
                // Again through a radius law, then as plain rounds of the edges.
                std::unique_ptr<var_radius> law;
                if (!made && fresh.count() && api_make_radius_constant(radius, law).ok() &&
                    api_set_abh_blends(fresh, *law).ok())
                    made = api_make_blend_sheet(fresh, sheet).ok() && sheet;
                if (made) {
                    api_body_to_2d(sheet);
                    GEI_AssignBody(filletSurface, sheet, 0);
                    drop(b1);
                    return 1;
                }
                // Rounded in place, the blend's faces are the ones without an id; a round that
                // makes none leaves the surface nothing to show: no success.
                if (fresh.count() && api_blend_edges(fresh, radius).ok() &&
                    AssignBlendFaces(b1, filletSurface)) {
                    drop(b1);
                    return 1;
                }
            }
        }
        // Reached also when the union failed, with b2 still to be deleted; after a successful one
        // b2 is null.
        drop(b1);
        drop(b2);
    }
    if (Blend2Faces(first, second, surface, 1)) return 1;
    return Blend2Faces(first, second, surface, 2);
}

// Both inputs are found again through the surface's links 1 and 2, and a missing one ends the call
// without a message. The radius and the picked face ids come from the surface itself, so the
// caller passes nothing else.
short SURFU_RegenFillet(EntData* surface) {
    EntData *first = nullptr, *second = nullptr;
    if (!surface || !LINK_GetPLink(surface->m_links, LINK_FILLET_SURF, 1, &first) ||
        !LINK_GetPLink(surface->m_links, LINK_FILLET_SURF, 2, &second) || !first || !second)
        return 0;
    return GEI_SheetBlend(first, second, surface) > 0 ? 1 : 0;
}
