// Shells, thickening, thin features and offset sheets of feature solids.

#include "model/modeler/gei_shell.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_local.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_shell.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/stringids.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_body_utils.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_local.h"
#include "model/modeler/gei_local_util.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_strings.h"
#include "model/solids/solid.h"
#include "platform/system/sys_draw2d.h"

namespace {

using namespace gei_local;
using gei_profile::Option;
using gei_profile::Param;

// Makes shells, thickened sheets, thin-wall sweeps and offset sheets by running modeler calls on
// copies of the input's body or on bodies built here. A result is bound to the feature with Assign
// only after the modeler call has succeeded; until then the function owns each working body and
// drops it when a step fails. GEI_ShellSolid chooses between the multi-wall route and up to three
// single-wall attempts, then checks and if need be repairs what an attempt has bound.
// Local-operation options and the kernel tolerance are session-wide state, so code that changes
// them has to put them back before it returns.
const SPAposition kNoBox(0, 0, 0);
// Stands in for SPAresabs during the attempt on the scaled model only.
constexpr double kThirdAttemptResabs = 0.001;
constexpr unsigned kStrWallsTooThick = kStr97210_WallsCannotBeMade;

// Both options belong to the modeler session, not to one call. The pair (1, 0) turns
// self-intersection repair on and the inversion check off for a retry; (0, 1) is what the callers
// set again afterwards.
void set_lop(int repair, int check) {
    api_set_int_option("lop_repair_self_int", repair);
    api_set_int_option("lop_check_invert", check);
}

// The wall thickness (V2) and open flag (F1) of a shell's per-face record.
struct ShellFace {
    FACE* face;
    // Zero marks the face as open.
    double thickness;
    short open;
};
// Looks up each record's face by id in the body passed in, so the pointers fit that body only;
// callers pass the copy they are about to hollow, not the parent's own body. Records whose id
// finds no face are skipped.
std::vector<ShellFace> shell_faces(BODY* body, SolidClass* feature) {
    std::vector<ShellFace> out;
    for (long i = 0; i < feature->MiscCount(); ++i) {
        const SolidMiscClass* r = feature->MiscAt(i);
        if (!r) continue;
        if (FACE* f = ACISIdToFace(body, r->Id, 0)) out.push_back({f, r->V2, r->F1});
    }
    return out;
}

// Two different non-zero thicknesses among the parent's faces: a face's own (0 when it is
// open), the default (parameter value 1) for a face without a record.
bool multi_wall(SolidClass* parent, SolidClass* feature) {
    // Without a body on the parent the list stays empty and the answer is false, which sends the
    // caller down the single-wall route.
    ENTITY_LIST faces;
    if (ENTITY* body = GEI_GetEntity(parent)) api_get_faces(body, faces);
    bool have = false;
    double first = 0;
    for (int i = 0; i < faces.count(); ++i) {
        // With a default of 2 and one face recorded at 3, the faces yield 2 and 3 and the answer
        // is true. If each face that is not open is recorded at 3, the default never comes up and
        // the answer is false.
        double t = Param(feature, 1);
        if (const SolidMiscClass* r = feature->GetMiscClass(GEI_GetId(faces[i])))
            t = r->F1 ? 0.0 : r->V2;
        if (t == 0.0) continue;
        if (!have) {
            have = true;
            first = t;
        } else if (t != first) {
            return true;
        }
    }
    return false;
}

// Sorts the recorded faces into open ones and ones with a wall of their own; a face in neither
// list gets the default wall passed to the modeler. Each list stops at kGEIMaxShellFaces.
short multi_wall_shell(SolidClass* parent, SolidClass* feature) {
    BODY* body = nullptr;
    // Without the parent's body there is no shell: a failure, not a success.
    if (!GEI_CopyBody(parent, &body)) return 0;
    std::vector<FACE*> open, own;
    std::vector<double> inner;
    for (const ShellFace& f : shell_faces(body, feature)) {
        if (f.thickness == 0.0) {
            if (int(open.size()) < kGEIMaxShellFaces) open.push_back(f.face);
        } else if (int(own.size()) < kGEIMaxShellFaces) {
            own.push_back(f.face);
            // Negative offsets go inwards. This list runs parallel to `own`, so both must grow
            // together.
            inner.push_back(-f.thickness);
        }
    }
    const outcome r =
        api_hollow_body_specific(body, int(open.size()), open.data(), -Param(feature, 1), 0,
                                 int(own.size()), own.data(), inner.data(), 0, kNoBox, kNoBox);
    if (!r.ok()) {
        Drop(body);
        if (!Interrupted(r)) GEI_ShowErrorEnts(r);
        ReportError(r, feature, nullptr);
        return 0;
    }
    Assign(feature, body);
    return 1;
}

// A repair closes small gaps; one that changes how much the walls hold has made another body
// (the healing can stitch a shell's inside to its outside), which is no repair of the shell.
bool KeepsItsWalls(BODY* shell, BODY* repaired) {
    // A volume that cannot be computed counts as a change, so the repair is refused. With 100
    // before, a repaired volume from 75 to 125 is accepted and 130 is not.
    double before = 0, after = 0;
    if (!ACISCalcVolume(shell, &before) || !ACISCalcVolume(repaired, &after)) return false;
    return std::fabs(after - std::fabs(before)) <= 0.25 * std::fabs(before);
}

BODY* body_of(EntData* e) {
    return static_cast<BODY*>(GEI_GetEntity(e));
}

} // namespace

// The one slot lives for the whole program, so whatever is put in it stays in force until it is
// cleared. An empty slot lets each attempt run.
GEI_ShellAttemptSeam& GEI_ShellAttemptSeamSlot() {
    static GEI_ShellAttemptSeam seam;
    return seam;
}

// Hollows a copy of the parent and binds it to the feature. The caller sets the options and
// tolerance for the attempt, and checks the result for soundness.
outcome GEI_ACISShellSolid(SolidClass* parent, SolidClass* feature, short attempt) {
    outcome result(API_FAILED);
    BODY* body = nullptr;
    if (!parent || !feature || !GEI_CopyBody(parent, &body)) return result;
    double s = 1;
    if (attempt == 2) {
        api_apply_transf(body, scale_transf(0.1));
        // Passing no transform works the scale into the geometry itself, so the modeler really
        // computes on the smaller model instead of on the old one under a transform.
        api_change_body_trans(body, nullptr);
        s = 0.1;
    }
    // The wall must shrink with the model: a thickness of 2 becomes -0.2 on the third attempt, and
    // scaling the result by 10 makes it 2 again.
    double thickness = -Param(feature, 1) * s;
    std::vector<FACE*> open;
    for (const ShellFace& f : shell_faces(body, feature)) {
        if ((f.thickness == 0.0 || f.open) && int(open.size()) < kGEIMaxShellFaces)
            open.push_back(f.face);
        // There is one thickness for the whole body here, so a recorded one replaces the default.
        // This matters when each face that is not open is recorded at 3 while the default is 2.
        if (f.thickness != 0.0) thickness = -f.thickness * s;
    }
    auto& seam = GEI_ShellAttemptSeamSlot();
    if (seam && !seam(attempt)) {
        // Takes the same path as a real failure: the copy is dropped and the outcome goes back to
        // the retry loop.
        result = outcome(ALGORITHM_FAILED, "api_hollow_body");
    } else {
        result = api_hollow_body(body, int(open.size()), open.data(), thickness, kNoBox, kNoBox);
    }
    if (!result.ok()) {
        Drop(body);
        if (!Interrupted(result)) GEI_ShowErrorEnts(result);
        return result;
    }
    Assign(feature, body);
    if (attempt == 2) {
        // The body is fetched again through the feature, as it has been handed over by now.
        BODY* assigned = body_of(feature);
        api_apply_transf(assigned, scale_transf(10.0));
        api_change_body_trans(assigned, nullptr);
    }
    return result;
}

short GEI_ShellSolid(SolidClass* parent, SolidClass* feature) {
    if (!parent || !feature) return 0;
    if (multi_wall(parent, feature)) return multi_wall_shell(parent, feature);
    outcome result;
    bool done = false;
    for (short attempt = 0; attempt <= 2 && !done; ++attempt) {
        // The first attempt runs with the options as they stand; the later ones allow
        // self-intersection repair.
        if (attempt > 0) set_lop(1, 0);
        if (attempt == 2) {
            // The tolerance is global to the kernel, so it is put back straight after the attempt,
            // before the check and repair below.
            const double saved = SPAresabs;
            SPAresabs = kThirdAttemptResabs;
            result = GEI_ACISShellSolid(parent, feature, attempt);
            SPAresabs = saved;
        } else {
            result = GEI_ACISShellSolid(parent, feature, attempt);
        }
        if (result.ok()) {
            if (attempt == 2) GEI_MakeTolerant(body_of(feature));
            if (GEI_CheckEntity(body_of(feature))) {
                done = true;
            } else {
                BODY* repaired = nullptr;
                if (GEI_RepairBody(body_of(feature), &repaired) && repaired) {
                    // The volumes are compared while the feature still holds the unrepaired shell;
                    // deleting that first would leave nothing to compare with.
                    if (GEI_CheckEntity(repaired) && KeepsItsWalls(body_of(feature), repaired)) {
                        // Given afresh, so that its ids are set anew.
                        GEI_Delete(feature);
                        GEI_AssignBody(feature, repaired, 0);
                        done = true;
                    } else {
                        Drop(repaired);
                        // Overwriting the successful outcome keeps the loop going and, after the
                        // last attempt, selects the message about the walls.
                        result = outcome(INVALID_RESULT, "the shell fails the check");
                    }
                } else {
                    result = outcome(API_FAILED, "the shell cannot be repaired");
                }
            }
        }
        // An interruption ends the retries and is not reported as an error below.
        if (Interrupted(result)) break;
    }
    // Reached after success, failure and interruption alike, so the retry options do not leak into
    // later operations.
    set_lop(0, 1);
    if (!done) {
        // When the walls could not be made, or not soundly, in every attempt, the user is told
        // what to change; a refused input keeps the modeler's own reason.
        const err_mess_type err = result.error_number();
        const bool walls = err == ALGORITHM_FAILED || err == MODELER_EXCEPTION ||
                           err == API_FAILED || err == INVALID_RESULT || err == 0;
        const std::string why = walls ? GEI_String(kStrWallsTooThick) : "";
        if (!Interrupted(result)) ReportError(result, feature, why.empty() ? nullptr : why.c_str());
        return 0;
    }
    return 1;
}

// Surfaces get two tries, the second with the retry options, each on a fresh copy. Solids get one
// and leave the loop at once. Other types pass through the loop untouched and end with the initial
// outcome.
short GEI_SheetThicken(EntData* input, SolidClass* feature) {
    if (!input || !feature) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(input, &copy)) return 0;
    // Another kind of input is refused with its reason, never with "no error".
    outcome result(WRONG_ENTITY_TYPE, "only modeler surfaces and solids can be thickened");
    bool both = false;
    const short type = input->m_flags.type;
    for (int attempt = 0; attempt <= 1; ++attempt) {
        double t = Param(feature, 1);
        // Option 2 turns the thickness to the other side and 3 asks for both sides.
        if (Option(feature, 1) == 2) t = -t;
        if (Option(feature, 1) == 3) both = true;
        if (type == ENT_ASURF) {
            BODY* sheet = nullptr;
            if (!GEI_CopyBody(input, &sheet)) {
                Drop(copy);
                return 0;
            }
            if (attempt == 1) set_lop(1, 0);
            result = api_sheet_thicken(sheet, t, both, kNoBox, kNoBox, true);
            if (attempt == 1) set_lop(0, 1);
            if (result.ok()) {
                Drop(copy);
                Assign(feature, sheet);
                return 1;
            }
            Drop(sheet);
            continue;
        }
        if (type == ENT_SOLID) {
            if (gei_profile::PickedId(feature) > 0) {
                BODY* second = nullptr;
                if (!GEI_CopyBody(input, &second)) {
                    Drop(copy);
                    return 0;
                }
                // The face is taken out of a second copy, so that `copy` stays a whole solid for
                // the boolean.
                FACE* face = ACISIdToFace(second, gei_profile::PickedId(feature), 0);
                BODY* alone = nullptr;
                result = face ? api_unhook_face(face, alone) : outcome(API_FAILED, "no such face");
                Drop(second);
                if (result.ok()) result = api_sheet_thicken(alone, t, both, kNoBox, kNoBox, true);
                // The sign picks the boolean: a value of 2 adds a slab, while the same value with
                // option 2 gives -2 and cuts one out. The slab is the tool and the result ends up
                // in `copy`.
                if (result.ok())
                    result = t > 0 ? api_unite(alone, copy) : api_subtract(alone, copy);
                if (!result.ok()) Drop(alone);
            } else {
                result = api_offset_body(copy, t, kNoBox, kNoBox);
            }
            if (result.ok()) {
                Assign(feature, copy);
                return 1;
            }
            break;
        }
    }
    Drop(copy);
    Report(result, feature);
    return 0;
}

// Joins the curves into a wire, sweeps it into a sheet and thickens that. Curves that give no
// edge, such as points, are passed over.
short GEI_SolidThinFeature(kvoList* curves, SolidClass* feature) {
    if (!curves || !feature) return 0;
    std::vector<EDGE*> edges;
    for (long i = 0; i < curves->Qty() && int(edges.size()) < kGEIMaxThinEdges; ++i) {
        EDGE* e = nullptr;
        if (GEI_KVOToEdge(static_cast<EntData*>(curves->Data(i)), e) && e) edges.push_back(e);
    }
    if (edges.empty()) return 0;
    BODY* wire = nullptr;
    outcome r = api_make_ewire(int(edges.size()), edges.data(), wire);
    if (!r.ok()) {
        ENTITY_LIST list;
        for (EDGE* e : edges)
            list.add(e);
        BODY* sheet = nullptr;
        if (!BodyFromEdges(list, &sheet)) return 0;
        // A wire only the fallback joiner can make is still refused, with the wire's error.
        Drop(sheet);
        ReportError(r, feature, nullptr);
        return 0;
    }
    Pt3D dir(Param(feature, 5), Param(feature, 6), Param(feature, 7));
    // A direction of practically zero length cannot be normalised, so the Z axis takes its place.
    // Otherwise only its direction counts: (0, 0, 2) with a distance of 10 sweeps by (0, 0, 10).
    if (dir.length() < 1e-12) dir = Pt3D(0, 0, 1);
    dir.normalize();
    dir *= Param(feature, 1);
    BODY* sheet = nullptr;
    sweep_options o;
    // Asks for a sheet even where the profile is closed, since the wall is made by the thickening
    // below.
    o.set_solid(false);
    r = api_sweep_with_options(wire, SPAvector(dir.x, dir.y, dir.z), &o, sheet);
    Drop(wire);
    if (!r.ok()) {
        ReportError(r, feature, nullptr);
        return 0;
    }
    double t = Param(feature, 2);
    bool both = false;
    // The option is coded differently from GEI_SheetThicken: here 2 keeps the side, 3 reverses it
    // and the rest go both ways.
    switch (Option(feature, 1)) {
    case 2:
        break;
    case 3:
        t = -t;
        break;
    default:
        both = true; // 1 and any other value
    }
    // The swept faces are made double-sided, as a sheet must be, before they are thickened.
    api_body_to_2d(sheet);
    r = api_sheet_thicken(sheet, t, both, kNoBox, kNoBox, true);
    if (!r.ok()) {
        Drop(sheet);
        ReportError(r, feature, nullptr);
        return 0;
    }
    Assign(feature, sheet);
    return 1;
}

// Makes one sheet per face from a temporary copy of the solid. A face that cannot be extracted or
// offset is left out without failing the call.
long GEI_SemiShell(SolidClass* solid, double thickness, kvoList* out) {
    if (!solid || !out) return 0;
    BODY* body = nullptr;
    if (!GEI_CopyBody(solid, &body)) return 0;
    std::vector<BODY*> sheets;
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* one[1] = {static_cast<FACE*>(faces[i])};
        BODY* sheet = nullptr;
        if (!api_sheet_from_ff(1, one, sheet).ok()) continue;
        if (!api_offset_body(sheet, -thickness, kNoBox, kNoBox).ok()) {
            Drop(sheet);
            continue;
        }
        api_body_to_2d(sheet);
        sheets.push_back(sheet);
    }
    // The sheets are bodies of their own, so the copy they came from can go.
    Drop(body);
    for (size_t i = 0; i < sheets.size(); ++i) {
        G2D_setcolor(4);
        DisplayEntity(sheets[i], nullptr);
        // Starting at i + 1 handles each pair once: three sheets give 1 with 0, 2 with 0 and 2
        // with 1.
        for (size_t k = i + 1; k < sheets.size(); ++k)
            api_imprint_edges(sheets[k], sheets[i]);
    }
    for (BODY* sheet : sheets) {
        api_body_to_2d(sheet);
        // Ids are set after the imprinting, because that can split faces and add edges which need
        // ids too. The list receives the bodies themselves, and they are not freed here.
        GEI_SetEdgeFaceID(sheet, 0);
        out->Add(sheet);
    }
    return out->Qty();
}
