// Imprints and splits of bodies by curves, planes and other bodies.
#include "model/modeler/gei_imprint.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_imprint.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_skin.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/options.h"
#include "model/curves/curve.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_body_utils.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_listed.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_values.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

constexpr double kSweepLength = 200.0;
constexpr short kUserBreak = 333;

bool UserBroke() {
    return globals && globals->m_errorCode == kUserBreak;
}

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

SPAunit_vector UnitOf(const Pt3D& v) {
    const double l = Length(v);
    return l > 0 ? SPAunit_vector(v.x / l, v.y / l, v.z / l) : SPAunit_vector(0, 0, 1);
}

// The curve's wire, swept along the vector into a sheet or, for a closed planar curve, a solid.
outcome SweepCurve(EntData* curve, const SPAvector& path, const sweep_options* options,
                   BODY*& sweep) {
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(curve, wire) || !wire) return outcome(API_FAILED, "no wire of the curve");
    const outcome r = api_sweep_with_options(wire, path, options, sweep);
    api_del_entity(wire);
    return r;
}

// The imprint with the modeler's point tolerance relaxed to 0.01 for this one call.
outcome ImprintRelaxed(BODY* tool, BODY* body) {
    const double saved = SPAresabs;
    SPAresabs = 0.01;
    const outcome r = api_imprint(tool, body);
    SPAresabs = saved;
    return r;
}

EntData* FirstLink(EntData* e, short direction, short kind, long index = 0) {
    kvoList out;
    LINK_GetLinks(out, e, direction, kind);
    return static_cast<EntData*>(out.Data(index));
}

// The curve's twenty points at i / 19, which tell whether it lies on the target.
std::vector<SPAposition> Samples(CurveClass* curve) {
    std::vector<SPAposition> samples;
    for (int i = 0; i < 20; ++i)
        samples.push_back(PtPos(curve->CalcOnePoint(i / 19.0)));
    return samples;
}

// Whether each set of points lies on the target (within 0.001), told by the points' feet on its
// faces; false where that cannot tell (the nearest points must be measured).
std::vector<bool> FeetOnTarget(const std::vector<std::vector<SPAposition>>& sets, EntData* target) {
    std::vector<bool> on(sets.size(), false);
    ENTITY* onto = GEI_GetEntity(target);
    if (!sets.empty() && is_BODY(onto))
        api_points_on_body(static_cast<BODY*>(onto), sets, 0.001, on);
    return on;
}

// The curve of a cutter that ImprintOnSurface imprints as a plain curve (one made by no
// projection or intersection), when there is a target; null for every other cutter.
CurveClass* PlainCurve(EntData* cutter, EntData* target) {
    if (!cutter || !target || cutter->ClassType() == ENT_SURF ||
        cutter->m_flags.IsType(ENT_SOLID) || cutter->m_flags.IsType(ENT_ASURF) ||
        cutter->ClassType() != ENT_CLASS_CURVE)
        return nullptr;
    if (FirstLink(cutter, LINK_DIR_PARENT, 40) || FirstLink(cutter, LINK_DIR_PARENT, 36) ||
        FirstLink(cutter, LINK_DIR_PARENT, 37))
        return nullptr;
    return dynamic_cast<CurveClass*>(cutter);
}

// The wires imprinted in turn with the point tolerance relaxed, as ImprintCurve would one by
// one, and deleted; the outcome of the last. They go to the modeler together (one install);
// when that fails, one by one, so that a wire that cannot be imprinted leaves the others'.
outcome ImprintLying(std::vector<BODY*>& wires, BODY* body) {
    outcome r;
    if (wires.size() == 1) {
        r = ImprintRelaxed(wires[0], body);
    } else if (!wires.empty()) {
        const double saved = SPAresabs;
        SPAresabs = 0.01;
        r = api_imprint_wires(wires, body);
        SPAresabs = saved;
        if (!r.ok() && !UserBroke()) {
            for (BODY* w : wires) {
                r = ImprintRelaxed(w, body);
                if (UserBroke()) break;
            }
        }
    }
    for (BODY* w : wires)
        api_del_entity(w);
    wires.clear();
    return r;
}

// The ways a single curve is imprinted, the first that succeeds.
outcome ImprintCurve(EntData* cutter, BODY* body, EntData* target) {
    outcome r(API_FAILED);
    // a. A projected curve: its source curve projected along the projection's direction.
    if (EntData* projection = FirstLink(cutter, LINK_DIR_PARENT, 40)) {
        EntData* source = FirstLink(projection, LINK_DIR_PARENT, 40, 0);
        BODY* wire = nullptr;
        if (source && projection->NumDefPts >= 2 && GEI_KVOToWire(source, wire) && wire) {
            r = api_project_wire(wire, body, UnitOf(projection->GetPts(1) - projection->GetPts(0)),
                                 kSweepLength);
            api_del_entity(wire);
            if (r.ok()) return r;
        }
    }
    if (UserBroke()) return outcome();
    // b. A curve of a surface-surface intersection that involves the target: the other entity.
    if (EntData* isect = FirstLink(cutter, LINK_DIR_PARENT, 36)) {
        EntData* a = FirstLink(isect, LINK_DIR_PARENT, 36, 0);
        EntData* b = FirstLink(isect, LINK_DIR_PARENT, 36, 1);
        EntData* other = a == target ? b : b == target ? a : nullptr;
        BODY* copy = nullptr;
        if (other && GEI_CopyBody(other, &copy)) {
            r = api_imprint(copy, body);
            api_del_entity(copy);
            if (r.ok()) return r;
        }
    }
    if (UserBroke()) return outcome();
    // c. A curve of a plane-surface intersection: a large face in the plane.
    if (EntData* isect = FirstLink(cutter, LINK_DIR_PARENT, 37)) {
        EntData* plane = FirstLink(isect, LINK_DIR_PARENT, 37, 0);
        EntData* surface = FirstLink(isect, LINK_DIR_PARENT, 37, 1);
        if (plane && surface && GEI_GetEntity(surface)) {
            BODY* disk = GEI_GetPlaneBody(plane, 1000);
            if (disk) {
                r = api_imprint(disk, body);
                api_del_entity(disk);
                if (r.ok()) return r;
            }
        }
    }
    if (UserBroke()) return outcome();
    // d. Any other curve: on the target already, or projected onto its first face.
    auto* curve = dynamic_cast<CurveClass*>(cutter);
    if (!curve || !target) return r;
    double largest = 0.0;
    Pt3D offset(0, 0, 0);
    // Twenty points of the curve tell whether it lies on the target. Points whose feet fall on
    // the target's faces settle that at once; otherwise the nearest points are measured.
    const bool on = FeetOnTarget({Samples(curve)}, target).front();
    for (int i = 0; i < 20 && !on; ++i) {
        const Pt3D p = curve->CalcOnePoint(i / 19.0);
        Pt3D nearest;
        double u = 0, v = 0;
        long faceId = -1;
        if (!GEI_FindClosestPoint(target, p, &nearest, &u, &v, &faceId)) continue;
        const double d = Length(nearest - p);
        if (d > largest) {
            largest = d;
            offset = nearest - p;
        }
    }
    BODY* wire = nullptr;
    if (largest < 0.001) {
        if (!GEI_KVOToWire(cutter, wire) || !wire) return outcome(API_FAILED, "no wire");
        r = ImprintRelaxed(wire, body);
        api_del_entity(wire);
        return r;
    }
    CurveClass* projected = nullptr;
    if (GEI_ProjectCurve(curve, target, -1, &projected) && projected) {
        if (GEI_KVOToWire(projected, wire) && wire) {
            r = ImprintRelaxed(wire, body);
            api_del_entity(wire);
        }
        GEI_DeleteCurveEntity(projected);
        if (r.ok()) return r;
    }
    if (Length(offset) > 0 && GEI_KVOToWire(cutter, wire) && wire) {
        const SPAunit_vector d = UnitOf(offset);
        api_apply_transf(wire, translate_transf(SPAvector(-10 * d.x(), -10 * d.y(), -10 * d.z())));
        r = api_project_wire(wire, body, d, 1000);
        api_del_entity(wire);
    }
    return r;
}

} // namespace

BODY* GEI_Imprint(EntData* target, EntData* curve, Pt3D direction, int faceId, int method,
                  BODY* working) {
    BODY* A = working;
    if (!A && (!target || !GEI_CopyBody(target, &A))) return nullptr;
    if (!curve || method < 1 || method > 3) return A;
    const SPAunit_vector d = UnitOf(direction);
    const SPAvector path(kSweepLength * d.x(), kSweepLength * d.y(), kSweepLength * d.z());
    outcome r;
    if (method == 1) {
        BODY* wire = nullptr;
        if (!GEI_KVOToWire(curve, wire) || !wire) return A;
        r = api_project_wire(wire, A, d, kSweepLength);
        api_del_entity(wire);
        if (!r.ok()) ReportError(r, nullptr, nullptr);
        return A;
    }
    BODY* B = nullptr;
    if (!GEI_CopyBody(target, &B)) return A;
    if (method == 2) {
        // The part of the sweep outside the body that carries the curve: its edge on the body
        // is where the curve first meets it.
        BODY* sweep = nullptr;
        r = SweepCurve(curve, path, nullptr, sweep);
        BODY* copy = nullptr;
        if (r.ok()) r = api_copy_body(A, copy);
        if (r.ok()) {
            r = api_subtract(copy, sweep);
            if (!r.ok()) api_del_entity(copy);
        }
        if (r.ok()) {
            kvoList carriers;
            carriers.Add(curve);
            BODY* pieces = nullptr;
            GEI_SeperateBody(sweep, carriers, &pieces);
            if (pieces) {
                r = api_imprint(pieces, A);
                api_del_entity(pieces);
            }
        }
        if (sweep) api_del_entity(sweep);
    } else {
        // Swept up to the chosen face's surface.
        FACE* face = ACISIdToFace(B, faceId, 0);
        BODY* stop = nullptr;
        FACE* faces[1] = {face};
        r = face ? api_sheet_from_ff(1, faces, stop) : outcome(API_FAILED, "no such face");
        BODY* sweep = nullptr;
        if (r.ok()) {
            sweep_options options;
            options.set_sweep_to_body(stop); // the record takes the sheet over
            stop = nullptr;
            r = SweepCurve(curve, path, &options, sweep);
        }
        if (stop) api_del_entity(stop);
        if (r.ok()) r = api_imprint(sweep, A);
        if (sweep) api_del_entity(sweep);
    }
    api_del_entity(B);
    if (!r.ok()) ReportError(r, nullptr, nullptr);
    return A;
}

short GEI_ImprintCurves(EntData* target, EntData* feature, Pt3D direction, short skip,
                        kvoList* curves) {
    if (skip || !target || !feature) return 0;
    BODY* body = nullptr;
    if (!GEI_CopyBody(target, &body)) return 0;
    int method = 0;
    long faceId = -1;
    if (auto* solid = dynamic_cast<SolidClass*>(feature)) {
        method = int(solid->data.D1);
        faceId = solid->data.RefId1;
    } else if (auto* surface = ASURF_Cast(feature)) {
        method = int(surface->m_constructDoubles[0]);
        faceId = surface->m_intB;
    }
    for (long i = 0; curves && i < curves->Qty(); ++i)
        body = GEI_Imprint(target, static_cast<EntData*>(curves->Data(i)), direction, int(faceId),
                           method, body);
    GEI_AssignBody(feature, body, 0);
    return 1;
}

short GEI_ImprintSkin(EntData* target, CurveClass* first, CurveClass* second) {
    ENTITY* object = GEI_GetEntity(target);
    if (!is_BODY(object) || !first || !second) return 0;
    BODY* wires[2] = {nullptr, nullptr};
    outcome r(API_FAILED);
    if (GEI_KVOToWire(first, wires[0]) && wires[0] && GEI_KVOToWire(second, wires[1]) && wires[1]) {
        BODY* skin = nullptr;
        r = api_skin_wires(2, wires, skin, true, false, true, false, 0, true);
        if (r.ok()) r = api_imprint(skin, static_cast<BODY*>(object));
        if (skin) api_del_entity(skin);
    }
    for (BODY* w : wires)
        if (w) api_del_entity(w);
    return r.ok() ? 1 : 0;
}

outcome ImprintPlane(EntData* plane, BODY* body, EntData*) {
    BODY* disk = GEI_GetPlaneBody(plane, 1000);
    if (!disk) return outcome();
    const outcome r = api_imprint(disk, body);
    api_del_entity(disk);
    return r;
}

outcome ImprintOnSurface(EntData* cutter, BODY* body, EntData* target) {
    if (!cutter || !body) return outcome();
    if (cutter->ClassType() == ENT_SURF) return ImprintPlane(cutter, body, target);
    if (cutter->m_flags.IsType(ENT_SOLID) || cutter->m_flags.IsType(ENT_ASURF)) {
        BODY* copy = nullptr;
        if (!GEI_GetEntity(cutter) || !GEI_CopyBody(cutter, &copy)) return outcome();
        const outcome r = api_imprint(copy, body);
        api_del_entity(copy);
        return r;
    }
    if (cutter->ClassType() == ENT_CLASS_CURVE) return ImprintCurve(cutter, body, target);
    return outcome();
}

short GEI_SplitFaces(EntData* target, kvoList* cutters, kvoList* sheets) {
    if (!target || !cutters || cutters->Qty() < 1 || !sheets) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(target, &copy)) return 0;
    outcome kept;
    // Which plain curves lie on the target, asked for all of them at once.
    std::vector<bool> onTarget(size_t(cutters->Qty()), false);
    {
        std::vector<std::vector<SPAposition>> sets;
        std::vector<size_t> of;
        for (long i = 0; i < cutters->Qty(); ++i)
            if (CurveClass* c = PlainCurve(static_cast<EntData*>(cutters->Data(i)), target)) {
                sets.push_back(Samples(c));
                of.push_back(size_t(i));
            }
        const std::vector<bool> on = FeetOnTarget(sets, target);
        for (size_t k = 0; k < of.size(); ++k)
            onTarget[of[k]] = on[k];
    }
    // Plain curves lying on the target wait to be imprinted together, in their turn; one without
    // a wire fails as ImprintCurve fails it.
    std::vector<BODY*> lying;
    for (long i = 0; i < cutters->Qty(); ++i) {
        auto* cutter = static_cast<EntData*>(cutters->Data(i));
        const bool lies = onTarget[size_t(i)];
        BODY* wire = nullptr;
        if (lies && !GEI_KVOToWire(cutter, wire)) wire = nullptr;
        if (lies && wire) {
            lying.push_back(wire);
        } else {
            if (!lying.empty()) kept = ImprintLying(lying, copy);
            if (!UserBroke())
                kept =
                    lies ? outcome(API_FAILED, "no wire") : ImprintOnSurface(cutter, copy, target);
        }
        if (!UserBroke() && i + 1 == cutters->Qty() && !lying.empty())
            kept = ImprintLying(lying, copy);
        if (UserBroke()) {
            for (BODY* w : lying)
                api_del_entity(w);
            api_del_entity(copy);
            return 0;
        }
    }
    if (!kept.ok()) {
        ReportError(kept, nullptr, nullptr);
        api_del_entity(copy);
        return 0;
    }
    outcome last;
    kvoList made;
    for (ENTITY* f : GEI_Listed(api_get_faces, copy)) {
        FACE* faces[1] = {static_cast<FACE*>(f)};
        BODY* sheet = nullptr;
        last = api_sheet_from_ff(1, faces, sheet);
        if (last.ok() && sheet) {
            if (face_sides(faces[0]) != DOUBLE_SIDED) api_body_to_2d(sheet);
            GEI_SetEdgeFaceID(sheet, 1);
            made.Add(sheet);
        }
        if (UserBroke()) break;
    }
    api_del_entity(copy);
    if (UserBroke() || !last.ok()) {
        if (!last.ok()) ReportError(last, nullptr, nullptr);
        for (long i = 0; i < made.Qty(); ++i)
            api_del_entity(static_cast<BODY*>(made.Data(i)));
        return 0;
    }
    for (long i = 0; i < made.Qty(); ++i)
        sheets->Add(made.Data(i));
    return 1;
}

short GEI_CurveSurfaceProject(ASurfClass* projection, EntData* curve, EntData* target,
                              Pt3D direction, double, kvoList* curves) {
    if (!projection || !curve || !target || !curves) return 0;
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c || !GEI_GetEntity(target)) return 0;
    if (Length(direction) < 1e-7) {
        EntData* nearest = nullptr;
        if (!ProjectMinCurve(c, target, &nearest)) return 0;
        curves->Add(nearest);
        return 1;
    }
    const int method = int(projection->m_constructDoubles[0]);
    const long faceId = projection->m_intB;
    BODY* working = GEI_Imprint(target, curve, direction, int(faceId), method);
    if (!working) return 0;
    SPAtransf place;
    GEI_GetXForm(working, &place);
    BODY* copy = nullptr;
    FACE* chosen = nullptr;
    if (method == 3 && GEI_CopyBody(target, &copy)) chosen = ACISIdToFace(copy, faceId, 0);
    for (ENTITY* e : GEI_Listed(api_get_edges, working)) {
        if (GEI_GetId(e) != -1) continue;
        if (method == 3 && (!chosen || !GEI_EdgeInEntity(static_cast<EDGE*>(e), chosen, 1)))
            continue;
        EntData* made = nullptr;
        if (GEI_ConvertEdge(static_cast<EDGE*>(e), &place, 3, curve->m_flags.resolution, &made) &&
            made)
            curves->Add(made);
    }
    if (copy) api_del_entity(copy);
    api_del_entity(working);
    return 1;
}
