// Extrusion, revolution and path-sweep bodies of profile solids, on the modeler's face sweeps and
// option-driven sweeps.

#include "model/modeler/gei_sweep.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_body_sense.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_sweep_face.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curveutil.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_cutout.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_sweep_place.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

namespace {

using namespace gei_profile;

constexpr short kCancelled = 333;

bool stopped(const outcome& r) {
    return r.error_number() == USER_INTERRUPT ||
           (globals && globals->m_modelerInterrupt == kCancelled);
}

// A stop by Escape fails quietly; anything else is shown once.
short refuse(const outcome& r, EntData* entity) {
    if (!stopped(r)) ReportError(r, entity, nullptr);
    return 0;
}

void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

bool has_body(const EntData* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}

SPAvector spa_vec(const Pt3D& v) {
    return SPAvector(v.x, v.y, v.z);
}
SPAunit_vector spa_unit(const Pt3D& v) {
    return SPAunit_vector(v.x, v.y, v.z);
}
SPAposition spa_pos(const Pt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}

double dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The outward normal of a planar face at its middle; false when it has none.
bool face_normal(FACE* face, Pt3D& n) {
    SPAposition p;
    SPAunit_vector u;
    if (!api_face_eval(face, 0.5, 0.5, true, p, u).ok()) return false;
    n = Pt3D(u.x(), u.y(), u.z());
    return true;
}

// The inside-out rule, then the body becomes the solid's (ids carried from the previous one).
short orient_and_assign(SolidClass* solid, BODY* body) {
    bool inside_out = false;
    outcome r = api_body_inside_out(body, inside_out);
    if (r.ok() && inside_out) r = api_reverse_body(body);
    if (!r.ok()) {
        drop(body);
        return refuse(r, solid);
    }
    GEI_AssignBody(solid, body, 0);
    return 1;
}

// The n-th face (0-based) of a body in listing order; null when there are fewer.
FACE* nth_face(BODY* body, long n) {
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok() || n < 0 || n >= faces.count()) return nullptr;
    return static_cast<FACE*>(faces[static_cast<int>(n)]);
}

// The face a profile body offers: its first, or for a surface of several faces the one at the
// surface's face index (none when the body has fewer faces).
FACE* profile_face(BODY* copy, const EntData* profile) {
    ENTITY_LIST faces;
    if (!copy || !api_get_faces(copy, faces).ok() || faces.count() == 0) return nullptr;
    const long index = FaceIndex(profile);
    if (faces.count() > 1 && index > 0)
        return index < faces.count() ? static_cast<FACE*>(faces[static_cast<int>(index)]) : nullptr;
    return static_cast<FACE*>(faces[0]);
}

bool is_sketch(const EntData* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.IsSubType(255) == kSolidSketch;
}

// A free face covering the profile's outline, facing along `normal`; null when there is none.
FACE* cover_profile(EntData* profile, const Pt3D& normal) {
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(profile, wire) || !wire) return nullptr;
    FACE* face = nullptr;
    const short ok = GEI_WireToFace(wire, normal, &face);
    drop(wire);
    return ok ? face : nullptr;
}

// A one-face sheet of a copy of the face; null when the modeler refuses.
BODY* sheet_of(FACE* face) {
    BODY* sheet = nullptr;
    FACE* faces[] = {face};
    return api_sheet_from_ff(1, faces, sheet).ok() ? sheet : nullptr;
}

// The profile's entities as the solid's parents of one kind, from 1 until one is missing.
void profile_parents(SolidClass* solid, short kind, kvoList& out) {
    for (long i = 1;; ++i) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(solid->m_links, kind, i, &parent) || !parent) break;
        out.Add(parent);
    }
}

} // namespace

short GEI_ExtrudeVecSolid(EntData* profile, EntData* target, SolidClass* solid) {
    if (!profile || !solid) return 0;
    if (Option(solid, 1) == 1) return GEI_Sweep(solid, nullptr);
    constexpr double kDegrees = 0.017453292519943295;

    if (has_body(profile)) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(profile, &copy)) return 0;
        const long picked = PickedId(solid);
        FACE* face = picked > 0 ? ACISIdToFace(copy, picked, 0) : profile_face(copy, profile);
        if (!face) {
            drop(copy);
            return 0;
        }
        Pt3D dir(Param(solid, 5), Param(solid, 6), Param(solid, 7));
        dir.scale(Param(solid, 1));
        double draft = Param(solid, 2) * kDegrees;

        BODY* targetCopy = nullptr;
        FACE* targetFace = nullptr;
        if (Param(solid, 3) > 0 && target) {
            if (!GEI_CopyBody(target, &targetCopy)) {
                drop(copy);
                return 0;
            }
            targetFace = ACISIdToFace(targetCopy, static_cast<long>(Param(solid, 3)), 0);
        }

        if (face->sense() == REVERSED) draft = -draft;
        const bool planar = face_surface_type(face) == PLANE_TYPE;
        Pt3D n;
        if (planar && face_normal(face, n) && dot(n, dir) < 0) draft = -draft;

        outcome r;
        if (targetFace) {
            // Up to the target face: the profile face swept until it meets that face.
            BODY* sheet = sheet_of(face);
            // The target's whole surface counts: a plane is taken well beyond the face.
            SPAbox box;
            double reach = 100 + 4 * dir.length();
            if (api_get_entity_box(targetCopy, box).ok())
                reach += 2 * (box.high() - box.low()).len();
            BODY* stop = GEI_FaceStopSheet(targetFace, reach);
            drop(targetCopy);
            drop(copy);
            copy = nullptr;
            if (!sheet || !stop) {
                drop(sheet);
                drop(stop);
                return refuse(outcome(API_FAILED, "the faces cannot be copied"), solid);
            }
            sweep_options o;
            o.set_draft_angle(draft);
            o.set_sweep_to_body(stop);
            r = api_sweep_with_options(sheet, spa_vec(dir), &o, copy);
            drop(sheet);
        } else {
            drop(targetCopy);
            r = api_sw_face_vec(face, 0, spa_vec(dir), planar ? draft : 0.0, 2);
            if (!r.ok() && planar && draft == 0.0 && !stopped(r)) {
                // Retry as a rigid sweep: a fresh face, since the failed call may have refused
                // this one for good.
                r = api_sw_face_vec(face, 0, spa_vec(dir), 0.0, 0);
            }
        }
        if (!r.ok()) {
            drop(copy);
            return refuse(r, solid);
        }
        return orient_and_assign(solid, copy);
    }

    Pt3D normal(0, 0, 1);
    GEOMU_NormFromEntity(profile, &normal);
    if (Option(solid, 2) == 2) normal.negate();
    Pt3D vector = normal;
    vector.scale(Param(solid, 1));
    const double draft = Param(solid, 2) * kDegrees;
    BODY* made = nullptr;
    // One closed planar outline is covered and swept in one step; anything else (and every
    // failure, so that it is reported the usual way) takes the free face route.
    if (BODY* wire = nullptr; GEI_KVOToWire(profile, wire) && wire) {
        const outcome quick =
            api_sw_planar_wire_vec(wire, spa_unit(normal), spa_vec(vector), draft, made);
        drop(wire);
        if (quick.ok()) return orient_and_assign(solid, made);
        if (stopped(quick)) return 0;
    }
    FACE* face = cover_profile(profile, normal);
    if (!face) return 0;
    made = nullptr;
    const outcome r = api_rsw_face_vec(face, spa_vec(vector), draft, made);
    drop(face);
    if (!r.ok()) return refuse(r, solid);
    return orient_and_assign(solid, made);
}

short GEI_LatheAxisSolid(EntData* profile, Pt3D axisDirection, Pt3D axisPoint, SolidClass* solid) {
    if (!profile || !solid) return 0;
    constexpr double kDegrees = 0.017453292519943295;
    const SPAposition point = spa_pos(axisPoint);
    const SPAvector axis = spa_vec(axisDirection);

    // The face to revolve: a face of the profile's body, or the profile's outline covered.
    BODY* sheet = nullptr;
    if (has_body(profile)) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(profile, &copy)) return 0;
        FACE* face = profile_face(copy, profile);
        sheet = face ? sheet_of(face) : nullptr;
        drop(copy);
    } else {
        Pt3D normal(0, 0, 1);
        GEOMU_NormFromEntity(profile, &normal);
        // One closed planar outline revolved without a draft: covered and revolved in one
        // step; anything else, and every failure, takes the sheet route (which reports).
        const bool oneStep = Option(solid, 1) == 0 && Param(solid, 2) == 0.0;
        // A polyline goes straight from its points, with no wire body made and freed; should
        // that fail, the wire's own route below fails the same way and says why as it always has.
        std::vector<SPAposition> kept;
        if (oneStep && GEI_PolylinePoints(profile, kept)) {
            BODY* made = nullptr;
            const outcome quick = api_sw_planar_polyline_axis(
                static_cast<int>(kept.size()), kept.data(), spa_unit(normal), point, axis,
                Param(solid, 1) * kDegrees, made);
            if (quick.ok()) return orient_and_assign(solid, made);
            if (stopped(quick)) return 0;
        }
        BODY* wire = nullptr;
        if (oneStep && GEI_KVOToWire(profile, wire) && wire) {
            BODY* made = nullptr;
            const outcome quick = api_sw_planar_wire_axis(wire, spa_unit(normal), point, axis,
                                                          Param(solid, 1) * kDegrees, made);
            drop(wire);
            if (quick.ok()) return orient_and_assign(solid, made);
            if (stopped(quick)) return 0;
        }
        if (FACE* face = cover_profile(profile, normal)) {
            sheet = sheet_of(face);
            drop(face);
        }
    }
    // The outline's conversions have said why (an alert with no reason in it would add nothing).
    if (!sheet) return 0;

    const double angle = Param(solid, 1) * kDegrees;
    const double draftDegrees = Param(solid, 2);
    outcome r;
    if (Option(solid, 1) == 0) {
        r = api_sw_face_axis(nth_face(sheet, 0), 1, point, axis, angle, 0, draftDegrees * kDegrees,
                             2);
        if (r.ok()) return orient_and_assign(solid, sheet);
        if (stopped(r)) {
            drop(sheet);
            return 0;
        }
    }
    // The options sweep; a draft of 90 degrees (modulo 180) cannot be revolved at all.
    const double d = std::fabs(draftDegrees);
    const double h = d - 180.0 * std::trunc(d / 180.0) - 90.0;
    if (h > -0.0001 && h < 0.0001) {
        drop(sheet);
        return 0;
    }
    sweep_options o;
    o.set_sweep_angle(angle);
    o.set_draft_angle(draftDegrees * kDegrees);
    // The options sweep revolves the profile's whole body: every face of a surface or solid (a
    // curve's body is its outline, which the sheet covers).
    BODY* swept = sheet;
    if (has_body(profile)) {
        drop(sheet);
        swept = nullptr;
        if (!GEI_CopyBody(profile, &swept)) return 0;
    }
    BODY* made = nullptr;
    r = api_sweep_with_options(swept, point, axis, &o, made);
    drop(swept);
    if (!r.ok()) return refuse(r, solid);
    return orient_and_assign(solid, made);
}

short GEI_OrientSweptBody(BODY* body) {
    bool inside_out = false;
    if (!api_body_inside_out(body, inside_out).ok()) return 0;
    return !inside_out || api_reverse_body(body).ok() ? 1 : 0;
}

short CheckVectorSweep(ENTITY* profile, double vx, double vy, double vz, double& distance,
                       short& rigid) {
    ENTITY_LIST faces;
    if (!profile || !api_get_faces(profile, faces).ok() || faces.count() == 0) return 1;
    FACE* first = static_cast<FACE*>(faces[0]);
    if (face_surface_type(first) != PLANE_TYPE) {
        rigid = 1;
        return 1;
    }
    if (faces.count() > 1) return 1;
    Pt3D n;
    Pt3D v(vx, vy, vz);
    if (!face_normal(first, n) || !v.normalize()) return 1;
    const double c = dot(n, v);
    if (c < 0) distance = -distance;
    return std::fabs(c) > 0.999999 ? 0 : 1;
}

BODY* GetSweepProfile(SolidClass*, kvoList& parents) {
    if (parents.Qty() < 1) return nullptr;
    BODY* copy = nullptr;
    auto* first = static_cast<EntData*>(parents.Data(0));
    return first && GEI_CopyBody(first, &copy) ? copy : nullptr;
}

short GEI_Sweep(SolidClass* solid, EntData* profile) {
    if (!solid) return 0;
    constexpr double kDegrees = 0.017453292519943295;
    kvoList parents;
    profile_parents(solid, LINK_SOLID_EXTRUDE_VEC, parents);
    BODY* body = nullptr;
    if (profile) {
        if (!GEI_CopyBody(profile, &body)) return 0;
    } else {
        body = GetSweepProfile(solid, parents);
    }
    if (!body) return 0;

    const short mode = Option(solid, 2);
    double distance = Param(solid, 1);
    GEI_ZeroIds(body);
    if (mode == 4) distance /= 2;
    sweep_options o;
    o.set_draft_angle(Param(solid, 2) * kDegrees);
    const Pt3D dir(Param(solid, 5), Param(solid, 6), Param(solid, 7));
    const SPAvector vector(dir.x * distance, dir.y * distance, dir.z * distance);
    short rigid = 0;
    short along = CheckVectorSweep(body, vector.x(), vector.y(), vector.z(), distance, rigid);
    if (mode == 3 && parents.Qty() > 1) {
        BODY* upTo = nullptr;
        if (GEI_CopyBody(static_cast<EntData*>(parents.Data(1)), &upTo)) {
            o.set_sweep_to_body(upTo);
            along = 1;
        }
    }
    o.set_rigid(rigid == 1);
    BODY* made = nullptr;
    outcome r = along == 1 && (mode == 2 || mode == 3)
                    ? api_sweep_with_options(body, vector, &o, made)
                    : api_sweep_with_options(body, distance, &o, made);
    drop(body);
    if (!r.ok()) return refuse(r, nullptr);
    if (rigid == 1) {
        GEI_OrientSweptBody(made);
    }
    if (mode == 4) {
        // The other half; a failure here fails the whole extrusion (the solid keeps its body).
        BODY* second = GetSweepProfile(solid, parents);
        if (!second && profile) GEI_CopyBody(profile, &second);
        BODY* other = nullptr;
        r = second ? api_sweep_with_options(second, -distance, &o, other)
                   : outcome(API_FAILED, "the profile cannot be copied again");
        drop(second);
        if (r.ok()) r = api_unite(made, other);
        if (!r.ok()) {
            drop(made);
            drop(other);
            return refuse(r, solid);
        }
        GEI_ZeroIds(other);
        made = other;
    }
    GEI_AssignBody(solid, made, 0);
    return 1;
}

outcome GEI_Sweep3DPath(BODY* profile, BODY* path, SolidClass* solid, EntData* upTo,
                        short makeSolid) {
    if (!profile || !path || !solid) return outcome(API_FAILED);
    constexpr double kDegrees = 0.017453292519943295;
    sweep_options o;
    o.set_twist_angle(Param(solid, 1) * kDegrees);
    o.set_draft_angle(Param(solid, 2) * kDegrees);
    if (Option(solid, 1) == 2) o.set_rigid(true);
    if (Option(solid, 2) == 2 && upTo) {
        BODY* copy = nullptr;
        // Sweeping past the body it should stop at would be a wrong solid: fail instead.
        if (!GEI_CopyBody(upTo, &copy))
            return outcome(API_FAILED, "the body to sweep up to cannot be copied");
        o.set_sweep_to_body(copy);
    }
    if (Option(solid, 2) == 3 && solid->NumDefPts >= 2) {
        o.set_sweep_portion(3, spa_pos(solid->AccessPts(0)[0]), spa_pos(solid->AccessPts(0)[1]));
    }
    if (makeSolid == 0) o.set_solid(false);
    BODY* made = nullptr;
    const outcome r = api_sweep_with_options(profile, path, &o, made);
    if (r.ok()) GEI_AssignBody(solid, made, 0);
    return r;
}

short GEI_SweepSolid(EntData* profile, kvoList* path, SolidClass* solid, Pt3D* referencePoint,
                     EntData* guide) {
    if (!profile || !solid || !path || path->Qty() < 1) return 0;
    auto* first = static_cast<EntData*>(path->Data(0));
    BODY* pathWire = nullptr;
    if (!first || !GEI_KVOToWire(first, pathWire) || !pathWire) return 0;
    auto* firstCurve = dynamic_cast<CurveClass*>(first);
    const bool planarPath =
        firstCurve && CURVE_IsPlanar(firstCurve) && Option(solid, 1) == 0 && Option(solid, 2) == 0;
    Pt3D start, direction;
    if (!GEI_GetStartDirection(pathWire, nullptr, &start, &direction)) {
        drop(pathWire);
        return 0;
    }
    for (long i = 1; i < path->Qty(); ++i) {
        BODY* more = nullptr;
        auto* curve = static_cast<EntData*>(path->Data(i));
        if (!curve || !GEI_KVOToWire(curve, more) || !more) continue;
        const outcome r = api_unite_wires(more, pathWire);
        if (!r.ok()) {
            drop(more);
            drop(pathWire);
            return refuse(r, solid);
        }
    }

    // The profile as a sheet (or its body), carried to the path's start.
    BODY* body = nullptr;
    bool placed = false;
    Pt3D normal(0, 0, 1);
    const short planar = GEOMU_NormFromEntity(profile, &normal);
    if (has_body(profile)) {
        BODY* copy = nullptr;
        if (GEI_CopyBody(profile, &copy)) {
            if (FACE* face = profile_face(copy, profile)) body = sheet_of(face);
            drop(copy);
        }
        // A sketch is drawn where the sweep starts: it is swept where it lies.
        placed = is_sketch(profile);
    } else {
        // Curves and polygons are placed as entity copies, then covered where they now lie.
        EntData* copies[kMaxPlacedCopies] = {};
        short count = kMaxPlacedCopies;
        if (XFormToPath(Option(solid, 1), profile, start, direction, referencePoint, copies,
                        &count)) {
            placed = true;
            Pt3D facing = normal;
            if (!GEOMU_NormFromEntity(copies[0], &facing)) facing = normal;
            if (dot(facing, direction) < 0) facing.negate();
            if (FACE* face = cover_profile(copies[0], facing)) {
                body = sheet_of(face);
                drop(face);
            }
            DeletePlacedCopies(copies, count);
        } else {
            Pt3D facing = normal;
            if (dot(facing, direction) < 0) facing.negate();
            if (FACE* face = cover_profile(profile, facing)) {
                body = sheet_of(face);
                drop(face);
            }
        }
    }
    if (!body) {
        drop(pathWire);
        return 0;
    }
    const short placeMode = Option(solid, 1);
    if (!placed && placeMode != 1 && placeMode != 2) {
        Pt3D d = direction, n = normal;
        d.normalize();
        n.normalize();
        if (dot(d, n) < 0) n.negate();
        Pt3D base;
        if (referencePoint) {
            base = *referencePoint;
        } else {
            SPAbox box;
            if (api_get_entity_box(body, box).ok()) {
                const SPAposition lo = box.low(), hi = box.high();
                base = Pt3D((lo.x() + hi.x()) / 2, (lo.y() + hi.y()) / 2, (lo.z() + hi.z()) / 2);
            }
        }
        SPAtransf t = translate_transf(SPAvector(-base.x, -base.y, -base.z));
        const Pt3D axis = n ^ d;
        const double angle = std::atan2(axis.length(), dot(n, d));
        if (planar && axis.length() > 1e-12)
            t = t * rotate_transf(angle, spa_vec(axis));
        else if (planar && dot(n, d) < 0)
            t = t * rotate_transf(M_PI, spa_vec(Pt3D(1, 0, 0)));
        t = t * translate_transf(spa_vec(start));
        api_apply_transf(body, t);
    }

    // The planar shortcut: a face swept along a planar path without twist or draft, its outline
    // along one curve first, else the face along the whole path.
    if (planarPath && Param(solid, 1) == 0 && Param(solid, 2) == 0) {
        BODY* shortcut = nullptr;
        FACE* face = api_copy_body(body, shortcut).ok() ? nth_face(shortcut, 0) : nullptr;
        COEDGE* along = pathWire->wire() ? pathWire->wire()->coedge() : nullptr;
        bool swept = false;
        if (face && face->loop() && along) {
            if (path->Qty() == 1)
                swept = api_sw_chain_path(face->loop()->start(), 0, along, Param(solid, 1)).ok();
            if (!swept) swept = api_sw_face_wire(nth_face(shortcut, 0), 0, pathWire, 0, 0).ok();
        }
        if (swept) {
            drop(body);
            drop(pathWire);
            // A body that fails the check is healed; one that cannot be is kept as swept.
            if (!GEI_CheckEntity(shortcut)) {
                BODY* repaired = nullptr;
                if (GEI_RepairBody(shortcut, &repaired) && repaired) {
                    drop(shortcut);
                    shortcut = repaired;
                }
            }
            return orient_and_assign(solid, shortcut);
        }
        drop(shortcut);
    }
    const outcome r = GEI_Sweep3DPath(body, pathWire, solid, guide, 1);
    drop(body);
    drop(pathWire);
    if (!r.ok()) return refuse(r, solid);
    return 1;
}

short GEI_HelixSweep(EntData* profile, EntData* path, SolidClass* solid) {
    if (!profile || !path || !solid) return 0;
    BODY* body = nullptr;
    if (!GEI_CopyBody(profile, &body)) return 0;
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(path, wire) || !wire) {
        drop(body);
        return 0;
    }
    sweep_options o;
    o.set_frenet_rail(true);
    BODY* made = nullptr;
    const outcome r = api_sweep_with_options(body, wire, &o, made);
    drop(body);
    drop(wire);
    if (!r.ok()) return refuse(r, solid);
    return GEI_AssignBody(solid, made, 0);
}
