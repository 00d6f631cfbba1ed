// The healing pass and its entry points on the modeler layer's healing steps.

#include "model/modeler/gei_heal.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_heal.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "foundation/ui/prompt.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_session.h"
#include "model/views/dsp.h"
#include "platform/system/sys_draw2d.h"

// Joins bodies into one new body, runs the healing steps on it and turns the outcome into a small
// result code. do_hh_heal copies the caller's options into process-wide settings, which the steps
// and the registered option callbacks then read, so one pass must end before the next begins.
// GEI_HealBody wraps that pass with optional face splitting, a check and an open or closed test.
// The entity-level repair and simplification work on a copy of the body and assign a result to the
// entity only once it is accepted, so a failure leaves the entity as it was.
double gStitchTolerance = 0.1;
double gHealTolerance = 0.1;
double gSimplifyTolerance = 0.001;
short gSimplify = 0;
uint32_t startsec = 0;

namespace {

// Counts 60 ticks to the second: 500 ms gives 500 * 60 / 1000 = 30. The cast to 32 bits drops the
// high part, which is harmless as long as ticks are compared by unsigned subtraction.
uint32_t Ticks() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000);
}

// Copies of the bodies joined into one new body; null when there is none.
BODY* MakeSingleBody(ENTITY_LIST* bodies) {
    std::vector<BODY*> list;
    for (int i = 0; i < bodies->count(); ++i) {
        ENTITY* e = (*bodies)[i];
        if (e && is_BODY(e)) list.push_back(static_cast<BODY*>(e));
    }
    BODY* joined = nullptr;
    if (list.empty() ||
        !hh_make_single_body(static_cast<int>(list.size()), list.data(), joined).ok())
        return nullptr;
    return joined;
}

// The log of the pass, switched off and closed on every way out.
class HealingLog {
public:
    // Healing does not depend on the log: with no path, or when the file cannot be opened, the
    // modeler's log is reset and the pass runs without one.
    HealingLog() {
        const std::string path = FILE_BuildTempFile("healing.log");
        file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "w+");
        if (file_)
            hh_set_bhl_log_file(file_);
        else
            hh_reset_bhl_log_file();
    }
    ~HealingLog() {
        // The modeler has to let go of the file before it is closed, or it would keep a dangling
        // handle.
        hh_reset_bhl_log_file();
        if (file_) {
            std::fflush(file_);
            std::fclose(file_);
        }
    }
    // A copy would own the same file and close it twice.
    HealingLog(const HealingLog&) = delete;
    HealingLog& operator=(const HealingLog&) = delete;

private:
    std::FILE* file_ = nullptr;
};

// The healing pass proper, with the log open and the option callbacks registered.
short Steps(BODY* body, const StitchOptions& options) {
    if (auto* stitch =
            static_cast<ATTRIB_HH_AGGR_STITCH*>(find_leaf_attrib(body, ATTRIB_HH_AGGR_STITCH_TYPE)))
        stitch->set_max_tol(gStitchTolerance);
    hh_set_stitch_opt_callback(&set_user_defined_stitch_tols);
    hh_set_geombuild_opt_callback(&set_user_defined_geombuild_tols);
    hh_set_simplify_opt_callback(&set_user_defined_simplify_tols);
    api_hh_init_body_for_healing(body);
    api_hh_preprocess(body);
    // The first two settings are applied here as well as through their callbacks. The
    // simplification settings are not, so that step relies on its registered callback.
    set_user_defined_stitch_tols(body);
    set_user_defined_geombuild_tols(body);
    if (gSimplify && !processHealResult(api_hh_simplify_auto(body))) return 0;
    if (!processHealResult(api_hh_stitch_auto(body))) return 0;
    // A tolerance of 0 skips the rebuilding and the pass goes on to post-processing; it does not
    // count as a failure.
    if (gHealTolerance > 0 && !processHealResult(api_hh_geombuild_auto(body))) return 0;
    if (!processHealResult(api_hh_postprocess(body))) return 0;
    if (options.makeTolerant) HandleTolerantBody(body);
    if (!processHealResult(api_hh_end_body_for_healing(body))) return 0;
    return 1;
}

short FullPass(BODY* body, const StitchOptions& options) {
    short result = 0;
    {
        // The inner scope closes the log before the clean-up below, so that the clean-up writes
        // nothing into it.
        HealingLog log;
        result = Steps(body, options);
    }
    // A pass that stopped half way leaves no healing settings on the body it hands back.
    if (!result) api_hh_end_body_for_healing(body);
    return result;
}

// Whether the user stopped the modeler.
bool Interrupted() {
    return globals && globals->m_modelerInterrupt == 333;
}

} // namespace

void set_user_defined_stitch_tols(BODY* body) {
    auto* a =
        static_cast<ATTRIB_HH_AGGR_STITCH*>(find_leaf_attrib(body, ATTRIB_HH_AGGR_STITCH_TYPE));
    if (!a) return;
    a->set_max_tol(gStitchTolerance);
    a->set_do_stitch(gStitchTolerance != 0.0);
}

void set_user_defined_geombuild_tols(BODY* body) {
    auto* a = static_cast<ATTRIB_HH_AGGR_GEOMBUILD*>(
        find_leaf_attrib(body, ATTRIB_HH_AGGR_GEOMBUILD_TYPE));
    if (!a) return;
    a->set_tol(gHealTolerance);
    a->set_do_geombuild(gHealTolerance != 0.0);
}

void set_user_defined_simplify_tols(BODY* body) {
    auto* a =
        static_cast<ATTRIB_HH_AGGR_SIMPLIFY*>(find_leaf_attrib(body, ATTRIB_HH_AGGR_SIMPLIFY_TYPE));
    if (!a) return;
    a->set_tol(gSimplifyTolerance);
    a->set_do_simplify(gSimplify != 0);
    a->set_log(true);
}

short healer_callback_function() {
    const uint32_t now = Ticks();
    // Unsigned subtraction stays right when the tick count wraps. At 60 ticks a second the status
    // is refreshed at the eleventh tick, after roughly 0.18 s.
    if (now - startsec > 10) {
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        startsec = now;
    }
    return 0;
}

short processHealResult(const outcome& result) {
    if (result.ok()) return 1;
    // An interrupt by the user suppresses just the message; the step still counts as failed and
    // ends the pass.
    if (!Interrupted()) ReportError(result, nullptr, nullptr);
    return 0;
}

short GEI_MakeTolerant(BODY* body) {
    return api_hh_make_tolerant(body).ok() ? 1 : 0;
}

short HandleTolerantBody(BODY* body) {
    return processHealResult(api_hh_make_tolerant(body));
}

short do_hh_heal(ENTITY_LIST* bodies, StitchOptions& options, BODY** out) {
    if (out) *out = nullptr;
    gHealTolerance = options.healTolerance;
    gStitchTolerance = options.stitchTolerance;
    BODY* body = bodies && bodies->count() > 0 ? MakeSingleBody(bodies) : nullptr;
    if (!body) return 0;
    // From here the caller owns the joined body, even if the pass fails, and has to delete it or
    // pass it on. Without `out` it is deleted at the end.
    if (out) *out = body;
    short result = 0;
    // The shortcut needs both tolerances at 0 and exactly one of the two flags set. With
    // makeTolerant 1 and simplify 0 it only makes the body tolerant; with both at 1 the flags are
    // equal and the full pass runs.
    if (options.stitchTolerance == 0.0 && options.healTolerance == 0.0 &&
        options.makeTolerant != options.simplify) {
        // Shortcuts: only make tolerant, or only simplify (which must succeed to count). The
        // caller's list stays as it was.
        result = options.makeTolerant ? HandleTolerantBody(body)
                                      : processHealResult(api_simplify_body(body));
    } else {
        startsec = Ticks();
        gSimplify = options.simplify;
        result = FullPass(body, options);
        if (result == 1) bodies->clear();
    }
    if (!out) api_del_entity(body);
    return result;
}

short GEI_HealBody(ENTITY_LIST* inputs, ENTITY_LIST* results, StitchOptions& options) {
    if (!inputs || inputs->count() == 0) return 0;
    std::vector<BODY*> made; // sheets of split faces, deleted after the pass
    if (options.split) {
        // The count is taken before the loop because healed sheets are appended to the same list;
        // a live count would make the loop visit its own sheets.
        const int n = inputs->count();
        for (int i = 0; i < n; ++i) {
            ENTITY* e = (*inputs)[i];
            // Bodies that pass the check are not split.
            if (!e || !is_BODY(e) || GEI_CheckEntity(e)) continue;
            ENTITY_LIST faces;
            api_get_faces(e, faces);
            for (int k = 0; k < faces.count(); ++k) {
                FACE* face = static_cast<FACE*>(faces[k]);
                BODY* sheet = nullptr;
                if (!api_sheet_from_ff(1, &face, sheet).ok()) continue;
                ENTITY_LIST alone;
                alone.add(sheet);
                StitchOptions each = options;
                each.split = 0;
                BODY* healed = nullptr;
                // A face that heals alone is represented by its healed sheet, one that does not by
                // its unhealed sheet. Either way one sheet goes into the joint pass and the other
                // body is deleted.
                if (do_hh_heal(&alone, each, &healed) && healed) {
                    api_del_entity(sheet);
                    sheet = healed;
                } else if (healed) {
                    api_del_entity(healed);
                }
                made.push_back(sheet);
                inputs->add(sheet);
            }
        }
    }
    BODY* body = nullptr;
    const short passed = do_hh_heal(inputs, options, &body);
    for (BODY* b : made) {
        // After a successful full pass the list is already empty and this finds nothing. After a
        // failed pass or a shortcut the sheets are still listed, and must leave the list before
        // they are deleted.
        inputs->remove(b);
        api_del_entity(b);
    }
    if (!passed || !body) {
        if (body) api_del_entity(body);
        return 0;
    }
    // The body is handed over before it is judged, so with -2 and -1 the caller also receives a
    // body and must dispose of it.
    if (results) results->add(body);
    // The check comes first: a body that fails it gives -2 whether it is open or closed.
    if (options.check && !GEI_CheckEntity(body)) return -2;
    return GEI_ClosedBody(body, 0) ? 1 : -1;
}

short GEI_RepairBody(BODY* body, BODY** repaired) {
    if (!body) return 0;
    ENTITY_LIST inputs, results;
    inputs.add(body);
    StitchOptions options;
    options.simplify = 0;
    options.stitchTolerance = options.healTolerance = 0.01;
    options.makeTolerant = 0;
    options.split = 0;
    options.check = 1;
    const short r = GEI_HealBody(&inputs, &results, options);
    // Open bodies (-1) and bodies failing the check (-2) are rejected here, and what they left in
    // the results is deleted.
    if (r != 1) {
        for (int i = 0; i < results.count(); ++i)
            api_del_entity(results[i]);
        return 0;
    }
    // Without `repaired` the call is a mere test of whether the body heals, and the result is
    // thrown away.
    if (repaired)
        *repaired = static_cast<BODY*>(results[0]);
    else
        api_del_entity(results[0]);
    return 1;
}

short GEI_RepairBody(EntData* entity) {
    BODY* copy = nullptr;
    if (!entity || !GEI_CopyBody(entity, &copy)) return 0;
    ENTITY_LIST inputs, results;
    inputs.add(copy);
    StitchOptions options;
    options.simplify = 0;
    options.stitchTolerance = options.healTolerance = 0.1;
    options.makeTolerant = 1;
    options.split = 0;
    options.check = 1;
    const short r = GEI_HealBody(&inputs, &results, options);
    BODY* healed = results.count() > 0 ? static_cast<BODY*>(results[0]) : nullptr;
    // Unlike the overload for a bare body, an open result is accepted here. Both codes guarantee a
    // body in the results, so `healed` is not null.
    if (r == 1 || r == -1) {
        api_del_entity(copy);
        GEI_AssignBody(entity, healed, 0);
        return 1;
    }
    if (healed) api_del_entity(healed);
    // The healed body fails the check: the simplified copy serves only when it passes.
    if (r == -2 && api_simplify_body(copy).ok() && GEI_CheckEntity(copy)) {
        GEI_AssignBody(entity, copy, 0);
        return 1;
    }
    api_del_entity(copy);
    return 0;
}

void GetFaceTypes(BODY* body, long* other, long* analytic) {
    long o = 0, a = 0;
    ENTITY_LIST faces;
    if (body && api_get_faces(body, faces).ok()) {
        for (int i = 0; i < faces.count(); ++i) {
            const int t = face_surface_type(static_cast<FACE*>(faces[i]));
            // Cylinders count as analytic too, since the modeler represents them as cones. Six
            // planar faces, one cylindrical hole and one spline face give 7 analytic and 1 other.
            if (t == PLANE_TYPE || t == CONE_TYPE || t == SPHERE_TYPE || t == TORUS_TYPE)
                ++a;
            else
                ++o;
        }
    }
    if (other) *other = o;
    if (analytic) *analytic = a;
}

short GEI_SimplifyBody(EntData* entity, long counts[4]) {
    for (int i = 0; i < 4; ++i)
        counts[i] = 0;
    BODY* copy = nullptr;
    if (!entity || !GEI_CopyBody(entity, &copy)) return 0;
    GetFaceTypes(copy, &counts[0], &counts[1]);
    ENTITY_LIST inputs, results;
    inputs.add(copy);
    StitchOptions options;
    options.simplify = 1;
    // Being above 0, this keeps do_hh_heal off its simplify-only shortcut, so the full pass runs;
    // geometry rebuilding is skipped with its tolerance at 0.
    options.stitchTolerance = 0.001;
    options.healTolerance = 0.0;
    options.makeTolerant = 0;
    options.split = 0;
    options.check = 0;
    const short r = GEI_HealBody(&inputs, &results, options);
    // The healed body was joined from copies, so this one is no longer needed whatever the result.
    api_del_entity(copy);
    // On this way out the two "before" counts are filled in and the two "after" counts stay 0.
    if (r == 0 || results.count() == 0) return 0;
    auto* body = static_cast<BODY*>(results[0]);
    {
        // SPAresabs is the modeler's global tolerance; it is changed for this one call and must be
        // put back before any other modeling work.
        const double saved = SPAresabs;
        SPAresabs = 0.0005;
        api_simplify_body(body);
        SPAresabs = saved;
    }
    // Merging follows simplification so that faces just turned analytic can merge too. The later
    // count can therefore be lower: two coplanar neighbours merged into one count once.
    for (int kind : {PLANE_TYPE, CONE_TYPE, SPHERE_TYPE, TORUS_TYPE})
        api_merge_faces(body, kind);
    GetFaceTypes(body, &counts[2], &counts[3]);
    GEI_AssignBody(entity, body, 0);
    return 1;
}

namespace {

// A tolerant edge or vertex drawn at once in colour 4 with a double-width pen, then the pen
// and colour set back.
void ShowTolerant(ENTITY* entity) {
    DspOutput* out = DSP_Output();
    if (out) out->ColourIndex(4);
    G2D_pendrawmode(1, 2, 1);
    DisplayEntity(entity, nullptr);
    G2D_pendrawmode(1, 1, 1);
    if (out) out->ColourIndex(0);
}

} // namespace

short GEI_CountTolEdgesVertices(EntData* entity, short highlight, long* edges, long* vertices) {
    long ne = 0, nv = 0;
    ENTITY* body = entity ? GEI_GetEntity(entity) : nullptr;
    if (body) {
        ENTITY_LIST list;
        if (api_get_edges(body, list).ok()) {
            for (int i = 0; i < list.count(); ++i) {
                if (!is_TEDGE(static_cast<EDGE*>(list[i]))) continue;
                ++ne;
                if (highlight) ShowTolerant(list[i]);
            }
        }
        // The list still holds edges, and the loop below casts every entry to a vertex.
        list.clear();
        if (api_get_vertices(body, list).ok()) {
            for (int i = 0; i < list.count(); ++i) {
                if (!is_TVERTEX(static_cast<VERTEX*>(list[i]))) continue;
                ++nv;
                if (highlight) ShowTolerant(list[i]);
            }
        }
    }
    if (edges) *edges = ne;
    if (vertices) *vertices = nv;
    return ne > 0 || nv > 0 ? 1 : 0;
}

short GEI_FixBadEdges(EntData* entity, double* tolerance) {
    ENTITY* body = entity ? GEI_GetEntity(entity) : nullptr;
    if (!body || !is_BODY(body)) return 0;
    // A null, zero or negative tolerance falls back to SPAresabs. A caller passing 0 gets the
    // value used written back, but only when the call succeeds.
    const double tol = tolerance && *tolerance > 0 ? *tolerance : double(SPAresabs);
    int remaining = 0;
    // This works on the entity's own body, not on a copy, so edges fixed here stay fixed even when
    // others remain bad and the result is 0.
    if (!api_fix_edges(static_cast<BODY*>(body), tol, remaining).ok()) return 0;
    if (tolerance) *tolerance = tol;
    return remaining == 0 ? 1 : 0;
}
