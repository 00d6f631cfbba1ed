// Projections and intersections of curves and bodies.
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_listed.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_boolean_forms.h"
#include "foundation/kernel/api_imprint.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_wire_to_face.h"

namespace {

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The edges of a body made by an imprint or projection (they carry no id) as curves.
void NewEdgesAsCurves(BODY* body, unsigned char resolution, kvoList* curves) {
    SPAtransf place;
    GEI_GetXForm(body, &place);
    // GEI_GetXForm fills place with the body's placement before any edge is read, so that each
    // converted curve lies where the body stands and not in the body's own space.
    for (ENTITY* e : GEI_Listed(api_get_edges, body)) {
        // An id other than -1 marks an edge the body already had before the projection. Skipping
        // those leaves the new edges, which is why the caller must pass a body whose original
        // edges still carry their ids.
        if (GEI_GetId(e) != -1) continue;
        EntData* c = nullptr;
        if (GEI_ConvertEdge(static_cast<EDGE*>(e), &place, 3, resolution, &c) && c) curves->Add(c);
    }
}

} // namespace

short ProjectMinCurve(CurveClass* curve, EntData* target, EntData** result) {
    if (!curve || !target || !result) return 0;
    std::vector<Pt3D> found;
    // Dividing by 49 makes the 50 samples include both ends: i = 0 gives parameter 0 and i = 49
    // gives 1. A sample without a nearest point is dropped, so the spline may run through fewer
    // points.
    for (int i = 0; i < 50; ++i) {
        Pt3D nearest;
        double u = 0, v = 0;
        long faceId = -1;
        if (GEI_FindClosestPoint(target, curve->CalcOnePoint(i / 49.0), &nearest, &u, &v, &faceId))
            found.push_back(nearest);
    }
    // One point defines no curve, so fewer than two hits is a failure and *result is left
    // untouched.
    if (found.size() < 2) return 0;
    found.resize(found.size() + 2); // room for the two slope points
    CurveClass* spline = nullptr;
    // The count passed leaves out the two extra slots: with all 50 samples found the vector holds
    // 52 points and the call gets 50.
    if (!CURVE_MakeSplineCurve(found.data(), long(found.size() - 2), 1, &spline) || !spline)
        return 0;
    *result = spline;
    return 1;
}

short GEI_CurveSurfaceProject(EntData* curve, EntData* target, Pt3D direction, double,
                              kvoList* curves) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c || !target || !curves) return 0;
    // A direction this short cannot be normalised reliably, so it selects the nearest-point
    // projection instead. This test also keeps the division by len below away from zero.
    if (Length(direction) < 1e-7) {
        EntData* nearest = nullptr;
        if (!ProjectMinCurve(c, target, &nearest)) return 0;
        curves->Add(nearest);
        return 1;
    }
    // The projection adds its edges to the body it is given, so it runs on a copy and the target's
    // own body keeps its topology.
    BODY* copy = nullptr;
    if (!GEI_CopyBody(target, &copy)) return 0;
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(curve, wire) || !wire) {
        api_del_entity(copy);
        return 0;
    }
    const double len = Length(direction);
    // The modeler takes a unit direction, so the caller's length has no effect: (0, 0, 2) has
    // length 2 and projects along (0, 0, 1), the same as (0, 0, 5).
    const SPAunit_vector d(direction.x / len, direction.y / len, direction.z / len);
    const bool projected = api_project_wire(wire, copy, d, 200).ok();
    // The curves must be taken before the copy is deleted, because the new edges live in it. A
    // projection that succeeds but leaves no new edge still answers 1, with nothing added.
    if (projected) NewEdgesAsCurves(copy, curve->m_flags.resolution, curves);
    api_del_entity(wire);
    api_del_entity(copy);
    return projected ? 1 : 0;
}

short GEI_ProjectCurve(CurveClass* curve, EntData* target, long faceId, CurveClass** result) {
    if (!curve || !target || !result) return 0;
    // This edge stays with the curve and is not deleted here, unlike the projected edge and the
    // body copy, which are temporary.
    EDGE* edge = GEI_GetEdge(curve);
    BODY* copy = nullptr;
    if (!edge || !GEI_CopyBody(target, &copy)) return 0;
    FACE* face = nullptr;
    if (faceId == -1) {
        std::vector<ENTITY*> faces = GEI_Listed(api_get_faces, copy);
        if (!faces.empty()) face = static_cast<FACE*>(faces[0]);
    } else {
        // The id is looked up in the copy, so this relies on the copy's faces carrying the ids of
        // the target's. An id that is not found leaves face null and the function answers 0 after
        // freeing the copy.
        face = ACISIdToFace(copy, faceId, 0);
    }
    short made = 0;
    EDGE* projected = nullptr;
    if (face && api_project_curve_to_surface(edge, face, projected).ok() && projected) {
        EntData* c = nullptr;
        if (GEI_ConvertEdge(projected, nullptr, kGEIConvertBSpline, curve->m_flags.resolution,
                            &c) &&
            c) {
            *result = dynamic_cast<CurveClass*>(c);
            made = *result ? 1 : 0;
            // A converted entity that is no CurveClass cannot be handed to the caller, so it is
            // freed here, as nothing else holds it.
            if (!made) GEI_DeleteCurveEntity(c);
        }
        api_del_entity(projected);
    }
    api_del_entity(copy);
    return made;
}

short GEI_SpaceSpline(CurveClass* first, CurveClass* second, Pt3D firstDirection,
                      Pt3D secondDirection, double, CurveClass** result) {
    if (!first || !second || !result) return 0;
    BODY *a = nullptr, *b = nullptr;
    if (!GEI_KVOToWire(first, a) || !a) return 0;
    if (!GEI_KVOToWire(second, b) || !b) {
        api_del_entity(a);
        return 0;
    }
    sweep_options sheetOnly;
    // Open sheets are wanted, not solids: the result is the line where the two swept surfaces
    // cross.
    sheetOnly.set_solid(false);
    BODY *sa = nullptr, *sb = nullptr;
    // The direction is not normalised, so its length sets how far the curve is extruded. The
    // sheets must be long enough to reach each other. The outcome of either sweep is not read; a
    // sheet left null is caught by the test before the slice.
    api_sweep_with_options(a, SPAvector(firstDirection.x, firstDirection.y, firstDirection.z),
                           &sheetOnly, sa);
    api_sweep_with_options(b, SPAvector(secondDirection.x, secondDirection.y, secondDirection.z),
                           &sheetOnly, sb);
    short made = 0;
    BODY* slice = nullptr;
    if (sa && sb && api_slice(sa, sb, nullptr, slice).ok() && slice) {
        kvoList found;
        GEI_BodyToCurves(slice, 0, first->m_flags.resolution, 0, nullptr, nullptr, &found, nullptr);
        for (long i = 0; i < found.Qty(); ++i) {
            auto* c = static_cast<EntData*>(found.Data(i));
            // The first entity that is a curve becomes the result and skips the deletion below;
            // the rest are freed, since the local list is the sole record of them.
            if (!made) {
                *result = dynamic_cast<CurveClass*>(c);
                if (*result) {
                    made = 1;
                    continue;
                }
            }
            GEI_DeleteCurveEntity(c);
        }
        api_del_entity(slice);
    }
    for (BODY* body : {a, b, sa, sb})
        if (body) api_del_entity(body);
    return made;
}

short GEI_CurveSurfaceIntersect(EntData* target, EntData* curve, short capacity, Pt3D* points,
                                long* count) {
    // The count is cleared before the other arguments are checked, so a caller that ignores the
    // return value, as GEI_CurveSolidExtend does, reads zero hits after a failure.
    if (!count) return 0;
    *count = 0;
    ENTITY* body = target ? GEI_GetEntity(target) : nullptr;
    if (!body || !curve || !points) return 0;
    EDGE* edge = nullptr;
    // A curve that gives no edge counts as one that meets nothing: the answer is 1 with a count of
    // 0.
    if (!GEI_KVOToEdge(curve, edge) || !edge) return 1;
    ENTITY_LIST faces;
    const outcome listed = api_get_faces(body, faces);
    if (!listed.ok()) {
        ReportError(listed, nullptr, nullptr);
        api_del_entity(edge);
        return 0;
    }
    long found = 0;
    for (int i = 0; i < faces.count(); ++i) {
        std::vector<SPAposition> at;
        const outcome r = api_edfa_int(edge, static_cast<FACE*>(faces[i]), at);
        // A failure on one face gives up the whole query: *count stays 0 even if earlier faces
        // have already written to points.
        if (!r.ok()) {
            api_del_entity(edge);
            return 0;
        }
        for (const SPAposition& p : at) {
            // The test comes before the write, so points never receives more than capacity
            // entries. Points are not compared with each other, so one reported for two faces
            // takes two places.
            if (found >= capacity) {
                *count = capacity;
                api_del_entity(edge);
                return 1;
            }
            points[found++] = Pt3D(p.x(), p.y(), p.z());
        }
    }
    api_del_entity(edge);
    *count = found;
    return 1;
}

short EdgeOnFace(EDGE* edge, FACE* face) {
    if (!edge || !face) return 0;
    // The samples sit at 0, 0.2, 0.4, 0.6, 0.8 and 1 along the edge, both ends included. One
    // sample off the face, or one that cannot be evaluated, decides against it, so an edge that
    // merely crosses the face is rejected.
    for (int i = 0; i <= 5; ++i) {
        Pt3D p, tangent;
        if (!EdgeEvalPoint(edge, i / 5.0, &p, &tangent)) return 0;
        SPAposition foot;
        double distance = 0;
        SPApar_pos uv;
        if (!api_face_closest_point(face, SPAposition(p.x, p.y, p.z), foot, distance, uv).ok() ||
            distance > 1e-4)
            return 0;
    }
    return 1;
}

void AssignIsectFaceIds(BODY* intersection, BODY* body, kvoList* curves) {
    if (!intersection || !body || !curves) return;
    const std::vector<ENTITY*> edges = GEI_Listed(api_get_edges, intersection);
    const std::vector<ENTITY*> faces = GEI_Listed(api_get_faces, body);
    // Curves and edges are matched by position alone, so the list must come from this same
    // intersection body, in edge order. With unequal counts the pairing would be wrong, and no ids
    // are set.
    if (long(edges.size()) != curves->Qty()) return;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->Data(long(i))));
        if (!curve) continue;
        for (ENTITY* f : faces) {
            if (!EdgeOnFace(static_cast<EDGE*>(edges[i]), static_cast<FACE*>(f))) continue;
            const long id = GEI_GetId(f);
            curve->FaceIds(int32_t(id), curve->FaceId2());
            curve->EdgeId(int32_t(id));
            // An edge shared by two faces lies on both; stopping here gives it the id of the one
            // listed first.
            break;
        }
    }
}

short GEI_PlaneSurfaceIntersect(EntData* entity, Pt3D point, Pt3D normal, double, kvoList* curves) {
    if (!entity || !curves) return 0;
    const double len = Length(normal);
    // A zero normal defines no plane, and dividing by its length would give no valid direction.
    if (len < 1e-12) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy)) return 0;
    BODY* slice = nullptr;
    short result = 0;
    const SPAunit_vector n(normal.x / len, normal.y / len, normal.z / len);
    if (api_planar_slice(copy, SPAposition(point.x, point.y, point.z), n, slice).ok() && slice) {
        kvoList made;
        GEI_BodyToCurves(slice, 0, entity->m_flags.resolution, 0, nullptr, nullptr, &made, nullptr);
        // This must run while both the slice and the copy exist, since it reads edges from one and
        // face ids from the other. It works on the local list because curves may already hold
        // entries from the caller, which would upset the count check.
        AssignIsectFaceIds(slice, copy, &made);
        for (long i = 0; i < made.Qty(); ++i)
            curves->Add(made.Data(i));
        api_del_entity(slice);
        result = 1;
    }
    api_del_entity(copy);
    return result;
}

short GEI_SurfaceSurfaceIntersect(EntData* first, EntData* second, double, kvoList* curves) {
    if (!first || !second || first == second || !curves) return 0;
    // Work on copies: the entities' own bodies are never cleaned or changed.
    const auto bodyOf = [](EntData* e) -> BODY* {
        BODY* copy = nullptr;
        // A modeler body takes precedence; the disk is built just for a surface entity without
        // one. Either way the caller of the lambda gets a body it must delete, and null means the
        // entity cannot take part.
        if (GEI_GetEntity(e)) return GEI_CopyBody(e, &copy) ? copy : nullptr;
        if (e->m_flags.IsType(ENT_SURF)) return GEI_GetPlaneBody(e, 20);
        return nullptr;
    };
    BODY* a = bodyOf(first);
    // The second body is built only once the first exists, so a failure there leaves nothing
    // further to free.
    BODY* b = a ? bodyOf(second) : nullptr;
    short result = 0;
    BODY* slice = nullptr;
    if (a && b) {
        const outcome r = api_slice(a, b, nullptr, slice);
        if (!r.ok()) {
            ReportError(r, nullptr, nullptr);
        } else if (slice) {
            kvoList made;
            GEI_BodyToCurves(slice, 0, first->m_flags.resolution, 0, nullptr, nullptr, &made,
                             nullptr);
            // The ids come from the first entity's body alone, so swapping the arguments changes
            // which faces the curves name. The resolution above also follows the first entity.
            AssignIsectFaceIds(slice, a, &made);
            for (long i = 0; i < made.Qty(); ++i)
                curves->Add(made.Data(i));
            api_del_entity(slice);
            result = 1;
        }
    }
    if (a) api_del_entity(a);
    if (b) api_del_entity(b);
    return result;
}
