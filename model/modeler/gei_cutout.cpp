// Cut-out and add-on bodies: the profile's prism subtracted from or united with the solid.

#include "model/modeler/gei_cutout.h"

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_sweep_face.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/geometry/geomu_entity.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_sweep.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/solids/solid.h"

namespace {

using namespace gei_profile;

constexpr short kCancelled = 333;
constexpr double kDegrees = 0.017453292519943295;

short refuse(const outcome& r, EntData* entity) {
    const bool stopped = r.error_number() == USER_INTERRUPT ||
                         (globals && globals->m_modelerInterrupt == kCancelled);
    if (!stopped) ReportError(r, entity, nullptr);
    return 0;
}

void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

// A profile of no outline (a solid) is told, never failed in silence; the conversions of an
// outline tell their own failures.
void no_outline(SolidClass* feature) {
    const char* why = "the profile gives no outline to sweep";
    ReportError(outcome(WRONG_ENTITY_TYPE, why), feature, why);
}

double dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool outward_normal(FACE* face, Pt3D& n, SPAposition* at = nullptr) {
    SPAposition p;
    SPAunit_vector u;
    if (!api_face_eval(face, 0.5, 0.5, true, p, u).ok()) return false;
    n = Pt3D(u.x(), u.y(), u.z());
    if (at) *at = p;
    return true;
}

// The direction of the sweep; a feature of the older form takes the profile's normal and is
// converted on the spot.
Pt3D sweep_direction(EntData* profile, SolidClass* feature) {
    const short form = Option(feature, 1);
    if (form >= 1 && form <= 3) {
        Pt3D n(0, 0, 1);
        GEOMU_NormFromEntity(profile, &n);
        if (form == 2) n.negate();
        feature->data.D5 = n.x;
        feature->data.D6 = n.y;
        feature->data.D7 = n.z;
        feature->data.S1 = form == 3 ? 4 : 0;
        return n;
    }
    return Pt3D(Param(feature, 5), Param(feature, 6), Param(feature, 7));
}

// The profile's outline, moved back where asked, and the free face covering it.
FACE* profile_face(EntData* profile, const Pt3D& d, SolidClass* feature) {
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(profile, wire) || !wire) {
        if (profile->m_flags.type == ENT_SOLID) no_outline(feature);
        return nullptr;
    }
    TranslateWire(wire, d, feature);
    FACE* face = nullptr;
    const short ok = GEI_WireToFace(wire, d, &face);
    drop(wire);
    return ok ? face : nullptr;
}

// The modeler-surface profile's own body swept along d.
outcome sweep_own_body(EntData* profile, const Pt3D& d, double draft, BODY*& tool) {
    BODY* copy = nullptr;
    if (!GEI_CopyBody(profile, &copy)) return outcome(API_FAILED, "the profile has no body");
    sweep_options o;
    o.set_draft_angle(draft);
    const outcome r = api_sweep_with_options(copy, SPAvector(d.x, d.y, d.z), &o, tool);
    drop(copy);
    return r;
}

// The face swept along d; once more without a draft's taper when the draft is 0.
outcome sweep_face(FACE* face, const Pt3D& d, double draft, BODY*& tool) {
    const SPAvector v(d.x, d.y, d.z);
    outcome r = api_rsw_face_vec(face, v, draft, tool);
    if (!r.ok() && draft == 0.0 && r.error_number() != USER_INTERRUPT)
        r = api_rsw_face_vec(face, v, 0.0, tool);
    return r;
}

// The prism of the profile; for a modeler-surface profile its own body is swept.
outcome make_tool(EntData* profile, FACE* face, bool planar, const Pt3D& d, double draft,
                  SolidClass* feature, BODY*& tool) {
    if (Option(feature, 1) == 4 && planar) return sweep_own_body(profile, d, draft, tool);
    return sweep_face(face, d, draft, tool);
}

void orient(BODY* body) {
    GEI_OrientSweptBody(body);
}

// Combines the made tool with the blank (unite or subtract) and gives the result to the feature;
// on any failure both are dropped and the feature keeps its body. With `repair` a result that
// fails the check is repaired when it can be.
short apply_tool(outcome r, BODY* tool, BODY* blank, SolidClass* feature, bool unite,
                 bool repair = false) {
    if (r.ok()) {
        orient(tool);
        if (GEI_GetEntity(feature)) GEI_ZeroIds(tool);
        r = unite ? api_unite(tool, blank) : api_subtract(tool, blank);
    }
    if (!r.ok()) {
        drop(tool);
        drop(blank);
        return refuse(r, feature);
    }
    BODY* repaired = nullptr;
    if (repair && !GEI_CheckEntity(blank) && GEI_RepairBody(blank, &repaired) && repaired) {
        drop(blank);
        blank = repaired;
    }
    GEI_AssignBody(feature, blank, 0);
    return 1;
}

} // namespace

BODY* GEI_FaceStopSheet(FACE* target, double reach) {
    BODY* sheet = nullptr;
    Pt3D n;
    SPAposition at;
    if (face_surface_type(target) == PLANE_TYPE && outward_normal(target, n, &at)) {
        if (api_make_planar_disk(at, SPAunit_vector(n.x, n.y, n.z), reach, sheet).ok())
            return sheet;
    }
    FACE* faces[] = {target};
    return api_sheet_from_ff(1, faces, sheet).ok() ? sheet : nullptr;
}

short TranslateWire(BODY* wire, Pt3D direction, SolidClass* feature) {
    if (wire && feature && Option(feature, 1) == 4 && PickedId(feature) <= 0) {
        Pt3D back = direction;
        back.scale(Param(feature, 1));
        api_apply_transf(wire, translate_transf(SPAvector(-back.x, -back.y, -back.z)));
    }
    return 1;
}

short GEI_CutOutSolid(EntData* solid, EntData* profile, SolidClass* feature) {
    if (!solid || !profile || !feature) return 0;
    double draft = Param(feature, 2) * kDegrees;
    BODY* blank = nullptr;
    if (!GEI_CopyBody(solid, &blank)) return 0;
    Pt3D d = sweep_direction(profile, feature);
    FACE* face = profile_face(profile, d, feature);
    if (!face) {
        drop(blank);
        return 0;
    }
    d.scale(Param(feature, 1));
    const bool planar = face_surface_type(face) == PLANE_TYPE;
    Pt3D n;
    if (planar && outward_normal(face, n) && dot(n, d) < 0) draft = -draft;
    BODY* tool = nullptr;
    outcome r = make_tool(profile, face, planar, d, draft, feature, tool);
    drop(face);
    return apply_tool(r, tool, blank, feature, false);
}

short GEI_AddOnSolid(EntData* solid, EntData* profile, SolidClass* feature) {
    if (!solid || !profile || !feature) return 0;
    double draft = Param(feature, 2) * kDegrees;
    BODY* blank = nullptr;
    if (!GEI_CopyBody(solid, &blank)) return 0;
    Pt3D d = sweep_direction(profile, feature);
    FACE* face = profile_face(profile, d, feature);
    if (!face || !face->loop()) {
        drop(face);
        drop(blank);
        return 0;
    }
    d.scale(Param(feature, 1));
    const bool planar = face_surface_type(face) == PLANE_TYPE;
    Pt3D n;
    if (planar && outward_normal(face, n) && dot(n, d) < 0) draft = -draft;

    BODY* tool = nullptr;
    outcome r;
    bool ownBodySwept = false;
    // A new solid's picked id is -1: no face either.
    if (PickedId(feature) > 0) {
        FACE* target = ACISIdToFace(blank, PickedId(feature), 0);
        if (!target) {
            drop(face);
            drop(blank);
            return 0;
        }
        // Up to the target's surface: a long sweep cut where it meets it.
        SPAbox box;
        api_get_entity_box(blank, box);
        const SPAvector span = box.high() - box.low();
        const double reach = 100 + 2 * span.len();
        BODY* sheet = nullptr;
        FACE* faces[] = {face};
        r = api_sheet_from_ff(1, faces, sheet);
        BODY* stop = r.ok() ? GEI_FaceStopSheet(target, reach) : nullptr;
        if (r.ok() && !stop) r = outcome(API_FAILED, "the face to extend up to cannot be copied");
        if (r.ok()) {
            Pt3D far = d;
            far.scale(reach);
            sweep_options o;
            o.set_draft_angle(draft);
            o.set_sweep_to_body(stop);
            r = api_sweep_with_options(sheet, SPAvector(far.x, far.y, far.z), &o, tool);
        } else {
            drop(stop);
        }
        drop(sheet);
    } else if (Option(feature, 1) == 4) {
        r = sweep_own_body(profile, d, draft, tool);
        ownBodySwept = r.ok();
        if (!r.ok() && r.error_number() != USER_INTERRUPT) {
            // The profile's own body does not sweep (a curve of the older form has none): the
            // face of its outline does, from where the outline lies.
            drop(face);
            feature->data.S1 = 0;
            face = profile_face(profile, d, feature);
            feature->data.S1 = 4;
            r = face ? sweep_face(face, d, draft, tool)
                     : outcome(API_FAILED, "the profile's outline gives no face");
        }
    } else {
        r = make_tool(profile, face, planar, d, draft, feature, tool);
    }
    drop(face);
    // A union with a tool swept from the outline's face is repaired when it comes out unsound.
    return apply_tool(r, tool, blank, feature, true, Option(feature, 1) == 4 && !ownBodySwept);
}

short GEI_CreateCloneCutOut(EntData* solid, SolidClass*, EntData* profile, SolidClass** feature) {
    if (feature && *feature) GEI_CutOutSolid(solid, profile, *feature);
    return 1;
}
