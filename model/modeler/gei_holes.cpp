// Hole tools (blind, through, up to a face, with counterbores and countersinks) cut from a
// parent solid, and bosses added to it.

#include "model/modeler/gei_holes.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_cutout.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_pipe_loft.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/solids/hole.h"
#include "model/solids/solidsubtypes.h"

namespace {

using namespace gei_profile;

constexpr short kCancelled = 333;
// Multiplying by this turns degrees into radians. The countersink angle and the boss's draft need
// it; the draft from HoleClass::DraftAngle goes into the tangent and the sweep as it comes,
// already in radians.
constexpr double kDegrees = 0.017453292519943295;

// An interruption shows either as the outcome's own error or through the global flag, so both are
// tested; the flag counts even if the outcome carries another error.
bool stopped(const outcome& r) {
    return r.error_number() == USER_INTERRUPT ||
           (globals && globals->m_modelerInterrupt == kCancelled);
}

// The common failure exit: a modeler error is reported, an interruption stays silent, and the 0
// lets a caller write `return refuse(r)`. Bodies still held must be dropped before the call.
short refuse(const outcome& r) {
    if (!stopped(r)) ReportError(r, nullptr, nullptr);
    return 0;
}

// Takes null, so a failure path may drop a body that was never made.
void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

double dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
SPAposition pos(const Pt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}
// p + v with v's length set to `length` (a zero v stays zero).
Pt3D along(const Pt3D& p, Pt3D v, double length) {
    v *= length;
    return p + v;
}

outcome cylinder(const Pt3D& base, const Pt3D& top, double r0, double r1, BODY*& body) {
    // The base radius is passed twice, for the two half axes of the base, which makes it a circle;
    // r1 is the radius at `top`. Equal radii give a cylinder, others a cone.
    return api_solid_cylinder_cone(pos(base), pos(top), r0, r0, r1, nullptr, body);
}

// The entry on the face of `body` nearest the position: its face id and parameters go into the
// feature. 0 when the position gives no point or the body no face.
short place_entry(BODY* body, EntData* position, SolidClass* feature) {
    if (!position || !position->AllocatedPts() || position->NumDefPts < 1) return 0;
    Pt3D p = position->AccessPts(0)[0];
    Pt3D closest;
    double u = 0, v = 0;
    long faceId = -1;
    if (!GEI_FindClosestToBody(body, p, &closest, &u, &v, &faceId) || faceId <= 0) return 0;
    // entry_point reads the entry back from the feature, so this has to run before it. A feature
    // holds one entry at a time: each new position overwrites the last.
    feature->data.RefId1 = static_cast<int32_t>(faceId);
    feature->data.D6 = u;
    feature->data.D7 = v;
    return 1;
}

// The entry point and the face normal there.
short entry_point(BODY* body, SolidClass* feature, Pt3D& p, Pt3D& n) {
    return GEI_CalcPtNorm(body, PickedId(feature), Param(feature, 6), Param(feature, 7), &p, &n);
}

// The disk of the radius at `centre` facing `normal`, as a closed circle wire.
BODY* circle(const Pt3D& centre, const Pt3D& normal, double radius) {
    BODY* wire = nullptr;
    return GetPipeCircle(centre, normal, radius, &wire) ? wire : nullptr;
}

} // namespace

// The result points to the side of the face normal: holes are cut along its negative and bosses
// rise along it. With the normal (0,0,1), a stored axis of (0,0,-2) is normalized and flipped to
// (0,0,1). A zero axis falls back to the normal.
Pt3D GetHoleDirection(SolidClass* feature, Pt3D& faceNormal) {
    // The tools store the axis of a direction kind in `YAxis`: the defining points are the
    // positions, and the second of them is a place, never a direction.
    if (Option(feature, 1) == 0) return faceNormal;
    Pt3D axis = feature->data.YAxis;
    if (!axis.normalize()) return faceNormal;
    if (dot(axis, faceNormal) < 0) axis.negate();
    return axis;
}

// Gives 1 only for a planar entry face whose normal lies within about 0.8 degrees of the axis
// (cosine 0.9999). A curved face, a missing face or a zero vector gives 0, which makes
// GEI_MakeHoleBody add its cap.
short HolePerpToFace(BODY* body, SolidClass* hole, Pt3D faceNormal) {
    FACE* face = ACISIdToFace(body, PickedId(hole), 0);
    if (!face || face_surface_type(face) != PLANE_TYPE) return 0;
    Pt3D d = GetHoleDirection(hole, faceNormal);
    Pt3D n = faceNormal;
    if (!d.normalize() || !n.normalize()) return 0;
    const double c = dot(d, n);
    return c > 0.9999 || c < -0.9999 ? 1 : 0;
}

// Sweeps the wire against `direction` until it meets a sheet made from `face`. `target` only helps
// to size that sheet and may be null. The wire stays the caller's, which lets it be swept again
// with another length; `*result` is null unless the sweep succeeds.
outcome ExtrudeWireToFace(Pt3D start, Pt3D direction, double length, double draftRadians,
                          BODY* wire, BODY* target, FACE* face, BODY** result) {
    if (!wire || !face || !result) return outcome(API_FAILED);
    *result = nullptr;
    Pt3D back = direction;
    back.negate();
    // Without draft the sweep gets three times the length asked for, so a caller's 1.1 * 10
    // becomes 33; with draft it gets the length as given.
    back *= draftRadians == 0.0 ? 3 * length : length;
    SPAbox box;
    // The sheet must be wide enough for the whole sweep to land on it. For length 10 and a target
    // box with a diagonal of 50 the reach is 100 + 60 + 100 = 260.
    double reach = 100 + 6 * length;
    if (target && api_get_entity_box(target, box).ok()) reach += (box.high() - box.low()).len() * 2;
    BODY* stop = GEI_FaceStopSheet(face, reach);
    if (!stop) return outcome(API_FAILED, "the end face cannot be copied");
    sweep_options o;
    o.set_draft_angle(draftRadians);
    o.set_sweep_to_body(stop);
    BODY* made = nullptr;
    const outcome r = api_sweep_with_options(wire, SPAvector(back.x, back.y, back.z), &o, made);
    if (r.ok()) *result = made;
    return r;
}

// Builds the tool as a separate body and leaves `body` uncut; on 1 the caller owns `*tool`, on 0
// it is null. The entry must already be in the feature. The shank is made first, then the bore is
// united with it, then the cap, whose size depends on both.
int GEI_MakeHoleBody(BODY* body, SolidClass* hole, BODY** tool) {
    if (!body || !hole || !tool) return 0;
    *tool = nullptr;
    Pt3D p, n;
    if (!entry_point(body, hole, p, n)) return 0;
    const Pt3D d = GetHoleDirection(hole, n);
    const double radius = HoleClass::Diameter(hole) / 2;
    const double draft = HoleClass::DraftAngle(hole, 1);
    const short thru = HoleClass::ThruType(hole);
    const long entryId = PickedId(hole);
    double length = 0;
    BODY* made = nullptr;
    outcome r;

    if (thru == 0) {
        const double depth = HoleClass::Depth(hole);
        const Pt3D bottom = along(p, d.neg(), depth);
        double bottomRadius = radius;
        if (draft != 0.0) {
            // A positive draft narrows the hole with depth: radius 5, depth 10 and a tangent of
            // 0.1 leave 4 at the bottom. If the cone would close before the bottom, as at depth
            // 60, the hole is made straight instead.
            bottomRadius = radius - depth * std::tan(draft);
            if (bottomRadius < 1e-8) bottomRadius = radius;
        }
        r = cylinder(bottom, p, bottomRadius, radius, made);
        if (!r.ok()) return refuse(r);
        length = (p - bottom).length();
    } else {
        // The ray runs from the entry point into the body, opposite to the hole's outward
        // direction, to find the faces the hole could end at.
        Pt3D back = d.neg();
        back.normalize();
        std::vector<ray_hit> hits;
        const outcome rays =
            api_ray_test_body(pos(p), SPAunit_vector(back.x, back.y, back.z), 1e-5, 40, body, hits);
        FACE* next = nullptr;
        FACE* far = nullptr;
        Pt3D farPoint;
        double lastT = 0;
        bool anyHit = false;
        for (const ray_hit& h : hits) {
            // Hits on the entry face are no end for the hole. Of the others, `next` is the first
            // listed and `far` the last with a positive parameter: for hits at 0 (entry), 10, 15
            // and 30 they are the faces at 10 and 30.
            if (GEI_GetId(h.entity) == entryId) continue;
            anyHit = true;
            lastT = h.t;
            if (!next) next = static_cast<FACE*>(h.entity);
            if (h.t > 0) {
                far = static_cast<FACE*>(h.entity);
                farPoint = Pt3D(h.point.x(), h.point.y(), h.point.z());
            }
        }
        if (!rays.ok()) anyHit = anyHit || !hits.empty();
        length = far ? (p - farPoint).length() : 0;
        FACE* end = nullptr;
        if (thru == 1) {
            end = far;
            if (!far && anyHit) length = std::fabs(lastT);
            if (anyHit || far) {
                // A through hole needs some length even when the far face lies practically at the
                // entry. The undrafted one is then tripled to run well out of the body: a far face
                // at 30 gives a cylinder 90 long.
                if (length < 1e-4) length = 10;
                if (draft == 0.0) length *= 3;
            }
        } else if (thru == 2) {
            end = far ? next : nullptr;
        } else {
            // The picked end face is taken only if the ray also found a face ahead of the entry.
            end = far ? ACISIdToFace(body, PickedId2(hole), 0) : nullptr;
        }
        if (thru != 1 && !end) length = 0;
        // The length is written back into the feature, and it is the tripled one for an undrafted
        // through hole. It stays there even if a later step fails.
        hole->data.D2 = length;
        if (thru == 1 && draft == 0.0 && length > 0) {
            r = cylinder(along(p, back, length), p, radius, radius, made);
            if (!r.ok()) made = nullptr;
        }
        // Reached by drafted through holes, by holes ending at a face, and by a straight through
        // hole whose cylinder could not be made. A first sweep that fails is repeated with a
        // longer one before the hole is refused.
        if (!made && end) {
            BODY* wire = circle(p, d, radius);
            if (!wire) return 0;
            r = ExtrudeWireToFace(p, d, 1.1 * length, -draft, wire, body, end, &made);
            if (!r.ok()) r = ExtrudeWireToFace(p, d, 3 * length, -draft, wire, body, end, &made);
            drop(wire);
            if (!r.ok()) return refuse(r);
        }
        if (!made) {
            return refuse(outcome(API_FAILED, "the hole has no face to end at"));
        }
    }

    // Counterbore and countersink.
    const unsigned char subtype = hole->m_flags.subtype;
    const double boreRadius = HoleClass::BoreDiameter(hole) / 2;
    double capRadius = radius;
    if (subtype == kSolidCounterbore || subtype == kSolidCountersink) {
        const double value = HoleClass::BoreValue(hole);
        // A counterbore's value is its depth. A countersink's is an angle in degrees measured from
        // the entry plane: bore radius 10, hole radius 5 and 45 degrees give a cone 5 deep.
        const double counter = subtype == kSolidCounterbore
                                   ? value
                                   : (boreRadius - radius) * std::tan(value * kDegrees);
        // This is the radius at the inner end, away from the entry: the cone of a countersink must
        // meet the shank at the hole's own radius.
        const double topRadius = subtype == kSolidCounterbore ? boreRadius : radius;
        BODY* bore = nullptr;
        r = cylinder(p, along(p, d.neg(), counter), boreRadius, topRadius, bore);
        if (r.ok()) r = api_unite(bore, made);
        if (!r.ok()) {
            drop(bore);
            drop(made);
            return refuse(r);
        }
        // The cap added below must cover the widened mouth, not just the shank.
        capRadius = boreRadius;
    }
    // An entry face the axis does not stand square on: the tool reaches out of it so that no
    // sliver of the face is left over the hole.
    if (!HolePerpToFace(body, hole, n)) {
        BODY* cap = nullptr;
        // The cap runs outwards from the entry point. With length 10 and cap radius 8 it is 2 *
        // max(10, 16) = 32 long, so a wide, shallow hole still clears a slanted face.
        r = cylinder(p, along(p, d, 2 * std::max(length, 2 * capRadius)), capRadius, capRadius,
                     cap);
        if (r.ok()) r = api_unite(cap, made);
        if (!r.ok()) {
            drop(cap);
            drop(made);
            return refuse(r);
        }
    }
    *tool = made;
    return 1;
}

// Works on a copy of the parent's body, so a failure at any position drops the copy and assigns
// nothing to the hole. Each position is placed on the body as already cut by the ones before it,
// which makes their order matter.
int GEI_HoleSolid(EntData* parent, SolidClass* hole, kvoList* positions) {
    if (!parent || !hole || !positions || positions->Qty() < 1) return 0;
    BODY* blank = nullptr;
    if (!GEI_CopyBody(parent, &blank)) return 0;
    for (long i = 0; i < positions->Qty(); ++i) {
        auto* position = static_cast<EntData*>(positions->Data(i));
        BODY* tool = nullptr;
        // The order counts: place_entry stores the entry that GEI_MakeHoleBody reads from the
        // feature.
        if (!place_entry(blank, position, hole) || !GEI_MakeHoleBody(blank, hole, &tool)) {
            drop(blank);
            return 0;
        }
        const outcome r = api_subtract(tool, blank);
        if (!r.ok()) {
            drop(tool);
            drop(blank);
            return refuse(r);
        }
    }
    GEI_AssignBody(hole, blank, 0);
    return 1;
}

// Like GEI_HoleSolid it builds on a copy, all positions or none, each boss placed on the result of
// the earlier ones. Only a failed rounding of the foot is tolerated.
int GEI_Boss(EntData* parent, SolidClass* boss, kvoList* positions) {
    if (!parent || !boss || !positions || positions->Qty() < 1) return 0;
    BODY* result = nullptr;
    if (!GEI_CopyBody(parent, &result)) return 0;
    const double radius = Param(boss, 1), height = Param(boss, 2);
    const double fillet = Param(boss, 3), draft = Param(boss, 4) * kDegrees;
    for (long i = 0; i < positions->Qty(); ++i) {
        auto* position = static_cast<EntData*>(positions->Data(i));
        Pt3D p, n;
        if (!place_entry(result, position, boss) || !entry_point(result, boss, p, n)) {
            drop(result);
            return 0;
        }
        const Pt3D d = GetHoleDirection(boss, n);
        const Pt3D top = along(p, d, height);
        BODY* body = nullptr;
        outcome r;
        FACE* entry = ACISIdToFace(result, PickedId(boss), 0);
        if (entry) {
            // The circle lies at the top and is swept back down to the entry face, so that the
            // foot follows a curved or slanted face instead of ending flat.
            BODY* wire = circle(top, d, radius);
            if (!wire) {
                drop(result);
                return 0;
            }
            r = ExtrudeWireToFace(top, d, 1.1 * height, draft, wire, result, entry, &body);
            if (!r.ok())
                r = ExtrudeWireToFace(top, d, 3 * height, draft, wire, result, entry, &body);
            drop(wire);
        } else {
            // With no entry face to sweep to, a plain cylinder starts 0.01 beneath the surface, so
            // that it overlaps the body rather than just touching it. The draft is not applied
            // here.
            r = cylinder(along(p, d.neg(), 0.01), top, radius, radius, body);
        }
        if (r.ok()) {
            // The edges the union makes are the boss's own: all but the top rim are rounded.
            std::vector<ENTITY*> before;
            // The edges must be listed before the union; afterwards, an edge whose pointer is not
            // in this list counts as made by the boss.
            ENTITY_LIST old;
            api_get_edges(result, old);
            for (int k = 0; k < old.count(); ++k)
                before.push_back(old[k]);
            r = api_unite(body, result);
            body = nullptr;
            if (r.ok() && fillet > 0) {
                ENTITY_LIST now;
                api_get_edges(result, now);
                std::vector<EDGE*> rounded;
                for (int k = 0; k < now.count(); ++k) {
                    ENTITY* e = now[k];
                    bool seen = false;
                    for (ENTITY* b : before)
                        seen = seen || b == e;
                    if (seen) continue;
                    SPAposition c;
                    SPAunit_vector cn;
                    SPAvector major;
                    double ratio = 0, a0 = 0, a1 = 0;
                    SPAtransf t;
                    GEI_GetXForm(e, &t);
                    if (api_get_ellipse_parameters(static_cast<EDGE*>(e), c, cn, major, ratio, a0,
                                                   a1)
                            .ok()) {
                        // The centre is moved by the edge's transform before it is compared with
                        // `top`. For a boss of height 5 the top rim's centre is at distance 0 and
                        // is skipped, while a round foot's centre is 5 away and is kept. Edges
                        // that are no ellipses are kept too.
                        c = c * t;
                        if ((Pt3D(c.x(), c.y(), c.z()) - top).length() < 1e-5) continue;
                    }
                    rounded.push_back(static_cast<EDGE*>(e));
                }
                // A foot that cannot be rounded is told, and the boss stands on it sharp.
                if (!rounded.empty()) {
                    const outcome rounding =
                        api_blend_edges(static_cast<int>(rounded.size()), rounded.data(), fillet);
                    if (!rounding.ok()) {
                        // An interruption abandons the whole boss, while any other rounding error
                        // leaves `r` untouched and the loop goes on.
                        if (stopped(rounding)) {
                            drop(result);
                            return 0;
                        }
                        ReportError(rounding, nullptr, nullptr);
                    }
                }
            }
        }
        // Failures of the sweep, the cylinder and the union all end here; `body` is null once the
        // union has been tried, and drop passes over it.
        if (!r.ok()) {
            drop(body);
            drop(result);
            return refuse(r);
        }
    }
    GEI_AssignBody(boss, result, 0);
    return 1;
}
