// Placing profiles at a path's start by entity copies, and the sheet sweep along a path.

#include "model/modeler/gei_sweep_place.h"
#include "model/modeler/gei_listed.h"

#include <vector>

#include "foundation/geometry/matrix4.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_imprint.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_relations.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/poly.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_body_utils.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_surface_util.h"
#include "model/surfaces/ssurf.h"

namespace {

// Carries a profile to the start of a path as entity copies, and sweeps a profile's wire along a
// path wire into a sheet for a surface. The two jobs share no state. A placement fills the
// caller's array and its count, and the same pair goes to DeletePlacedCopies once the copies have
// served. The sweep works on wires and bodies that it makes and frees itself, and the surface is
// touched only at the end, so an earlier failure leaves it as it was.
constexpr unsigned char kPolygonOfCurves = 6;
constexpr double kDegrees = 0.017453292519943295;

// The type and subtype are only stored values; the dynamic_cast is what makes the static_cast to
// PolyClass in XFormToPath valid.
bool is_polygon_of_curves(EntData* e) {
    return e && e->m_flags.type == ENT_POLY && e->m_flags.IsSubType(255) == kPolygonOfCurves &&
           dynamic_cast<PolyClass*>(e);
}

double dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

SPAposition pos(const Pt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}

// A sheet of copies of the swept sheet's faces that hold an edge of the profile; null when none
// does or the modeler refuses.
BODY* faces_at_profile(BODY* profile, BODY* sheet) {
    // Both bodies get their transforms worked into their geometry first, so that edges and faces
    // are compared in the same coordinates.
    api_change_body_trans(profile, nullptr);
    api_change_body_trans(sheet, nullptr);
    const std::vector<ENTITY*> edges = GEI_Listed(api_get_edges, profile);
    std::vector<FACE*> kept;
    for (ENTITY* f : GEI_Listed(api_get_faces, sheet)) {
        bool touches = false;
        for (ENTITY* e : edges) {
            edge_entity_rel* rel = nullptr;
            if (api_edent_rel(static_cast<EDGE*>(e), f, rel).ok() && rel)
                touches = edent_containment(*rel) == 0;
            delete rel;
            if (touches) break;
        }
        if (touches) kept.push_back(static_cast<FACE*>(f));
    }
    BODY* made = nullptr;
    if (kept.empty() || !api_sheet_from_ff(static_cast<int>(kept.size()), kept.data(), made).ok())
        return nullptr;
    return made;
}

// The middle of the box of the profile's wire (for a profile whose extents are not known).
Pt3D wire_centre(EntData* profile) {
    BODY* wire = nullptr;
    SPAbox box;
    Pt3D c;
    if (GEI_KVOToWire(profile, wire) && wire && api_get_entity_box(wire, box).ok()) {
        const SPAposition lo = box.low(), hi = box.high();
        c = Pt3D((lo.x() + hi.x()) / 2, (lo.y() + hi.y()) / 2, (lo.z() + hi.z()) / 2);
    }
    // Freed here for both outcomes, since the wire may have been made even when its box could not
    // be taken.
    if (wire) api_del_entity(wire);
    return c;
}

} // namespace

// On entry `count` holds the room in `copies`, on success the number filled: the new polygon at
// index 0, then its members. With room for 4, the polygon and at most three members are stored. A
// member that gives no copy is skipped and takes no slot.
PolyClass* CopyPolyFromCurves(PolyClass* polygon, const Matrix4& transform, EntData** copies,
                              short* count) {
    if (!polygon || !copies || !count || *count < 1) return nullptr;
    const short room = *count;
    auto* made = new PolyClass();
    made->m_flags.SetSubType(kPolygonOfCurves);
    made->m_xAxis = polygon->m_xAxis;
    made->m_yAxis = polygon->m_yAxis;
    made->m_flipped = polygon->m_flipped;
    made->m_frame = polygon->m_frame;
    made->m_fillPattern = polygon->m_fillPattern;
    made->m_fillColor = polygon->m_fillColor;
    // The plane turns with the members (a translation leaves the axes as they are).
    const Pt3D origin = transform * Pt3D(0, 0, 0);
    // Subtracting the moved origin leaves only the turn: under a shift by (10,0,0) the axis
    // (1,0,0) becomes (11,0,0), less (10,0,0), which is (1,0,0) again.
    made->m_xAxis = transform * polygon->m_xAxis - origin;
    made->m_yAxis = transform * polygon->m_yAxis - origin;
    copies[0] = made;
    short n = 1;
    kvoList members;
    LINK_GetLinks(members, polygon, LINK_DIR_PARENT, LINK_POLYGON);
    for (long i = 0; i < members.Qty() && n < room; ++i) {
        auto* member = static_cast<EntData*>(members.Data(i));
        EntData* copy = member ? member->Copy(transform) : nullptr;
        if (!copy) continue;
        LINK_AddPCLink(copy, made, LINK_POLYGON, 0, LINK_CLASS_NORMAL);
        copies[n++] = copy;
    }
    *count = n;
    return made;
}

short XFormToPath(short mode, EntData* profile, Pt3D start, Pt3D direction, Pt3D* reference,
                  EntData** copies, short* count) {
    if (!profile || !copies || !count || *count < 1) return 0;
    Matrix4 place;
    // In modes 1 and 2 the matrix stays as constructed and none of the path's values are used.
    if (mode != 1 && mode != 2) {
        Pt3D n(0, 0, 1);
        const bool planar = GEOMU_NormFromEntity(profile, &n) != 0;
        Pt3D d = direction;
        d.normalize();
        n.normalize();
        // The normal is flipped to the path's side so that the profile turns by 90 degrees at
        // most: n (0,0,1) with d (0,0,-1) becomes (0,0,-1) and needs no turn.
        if (dot(d, n) < 0) n.negate();
        Pt3D base;
        if (reference)
            base = *reference;
        else if (!profile->m_extents || !GEOMU_CalcCenter(profile, &base))
            base = wire_centre(profile);
        Matrix4 toOrigin;
        toOrigin.translate(-base.x, -base.y, -base.z);
        Matrix4 toStart;
        toStart.translate(start.x, start.y, start.z);
        // The base must reach the origin before the turn, or the profile would swing away from the
        // start. Without a turn, base (5,0,0) and start (0,0,10) take the point (6,0,0) to
        // (1,0,10). A profile with no plane, or a path direction of zero length, is only shifted.
        place = planar && d.length() > 0 ? toOrigin * Matrix4(n, d) * toStart : toOrigin * toStart;
        place.Type(2);
    }
    if (is_polygon_of_curves(profile))
        return CopyPolyFromCurves(static_cast<PolyClass*>(profile), place, copies, count) ? 1 : 0;
    EntData* copy = profile->Copy(place);
    if (!copy) {
        *count = 0;
        return 0;
    }
    copies[0] = copy;
    *count = 1;
    return 1;
}

void DeletePlacedCopies(EntData** copies, short count) {
    if (!copies) return;
    // All links go before the first delete, because a polygon and its member copies are linked to
    // each other.
    for (short i = 0; i < count; ++i)
        if (copies[i]) LINK_RemoveLinks(copies[i], 0, 0);
    for (short i = 0; i < count; ++i) {
        if (ENTITY* body = GEI_GetEntity(copies[i])) {
            // The entity lets go of its body before the body is deleted, so it never refers to a
            // freed one.
            GEI_SetEntity(copies[i], nullptr);
            api_del_entity(body);
        }
        delete copies[i];
        copies[i] = nullptr;
    }
}

outcome GEI_Sweep3DPath(BODY* profile, BODY* path, ASurfClass* surface, EntData* upTo,
                        short makeSolid) {
    if (!surface) return outcome(API_FAILED);
    BODY* wire = profile ? MakeEWire(profile) : nullptr;
    if (!wire) return outcome(API_FAILED, "the profile gives no wire");
    BODY* pathWire = path ? MakeEWire(path) : nullptr;
    outcome r(API_FAILED, "the path gives no wire");
    // A path that gives no edge wire is tried as a new body instead; if that fails too, its
    // outcome is the one returned.
    if (!pathWire && path) r = MakeNewBody(path, &pathWire);
    if (!pathWire) {
        api_del_entity(wire);
        return r;
    }
    auto drop = [&] {
        api_del_entity(wire);
        api_del_entity(pathWire);
    };
    sweep_options o;
    o.set_twist_angle(surface->m_constructDoubles[0] * kDegrees);
    o.set_draft_angle(surface->m_constructDoubles[1] * kDegrees);
    if (surface->m_s1 == 2) o.set_rigid(true);
    // A sheet is swept along the whole path, split where it meets the body to sweep up to and
    // trimmed to the faces at the profile.
    BODY* stop = nullptr;
    if (surface->m_s2 == 2 && upTo) {
        // Sweeping past the body it should stop at would be a wrong sheet: fail instead.
        if (!GEI_CopyBody(upTo, &stop)) {
            drop();
            return outcome(API_FAILED, "the body to sweep up to cannot be copied");
        }
    }
    if (surface->m_s2 == 3 && surface->AllocatedPts() && surface->NumDefPts >= 2)
        o.set_sweep_portion(3, pos(surface->AccessPts(0)[0]), pos(surface->AccessPts(0)[1]));
    (void)makeSolid; // a surface is always a sheet
    o.set_solid(false);
    BODY* made = nullptr;
    r = api_sweep_with_options(wire, pathWire, &o, made);
    // When the sweep is ok but returns no separate body, the wire itself is taken as the result,
    // which decides below who may free it.
    BODY* result = made ? made : wire;
    if (r.ok() && stop) r = api_imprint(stop, result);
    if (stop) api_del_entity(stop);
    if (!r.ok()) {
        if (made) api_del_entity(made);
        drop();
        return r;
    }
    // Without a separate body the wire is the result and must survive.
    if (made) api_del_entity(wire);
    api_del_entity(pathWire);
    // The copy is already deleted; the pointer only tells that there was a body to sweep up to. If
    // no face is found at the profile, the untrimmed sheet is kept.
    if (stop) {
        if (BODY* trimmed = faces_at_profile(profile, result)) {
            api_del_entity(result);
            result = trimmed;
        }
    }
    gei_surface::Install(surface, result);
    return r;
}
