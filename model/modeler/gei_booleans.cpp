// Booleans of entities' bodies on the modeler layer, with the retries that relax the resolution
// or work on the model scaled down.

#include "model/modeler/gei_booleans.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_boolean_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

constexpr double kRetryResabs = 0.0001;
// A factor, not a distance: a tool 100 wide becomes 100.01 wide, so each side moves out by 0.005.
constexpr double kUnionGrowth = 1.0001;

// One attempt of a boolean, unless the test seam refuses it.
outcome Attempt(const char* op, int attempt, const std::function<outcome()>& call) {
    // An empty seam lets each call run. A refusal comes back as ALGORITHM_FAILED, so the callers
    // go on to their retries just as after a real failure.
    auto& seam = GEI_BooleanAttemptSeamSlot();
    if (seam && !seam(op, attempt)) return outcome(ALGORITHM_FAILED, op);
    return call();
}

bool Interrupted() {
    // Without globals nothing counts as interrupted.
    return globals && globals->m_modelerInterrupt == 333;
}

// Runs the call once more with SPAresabs relaxed, set back right after.
outcome WithRelaxedResabs(const std::function<outcome()>& call) {
    const double saved = SPAresabs;
    // SPAresabs is global to the modeler: left at the relaxed value, it would loosen every later
    // operation too.
    SPAresabs = kRetryResabs;
    const outcome r = call();
    SPAresabs = saved;
    return r;
}

void DeleteAll(std::vector<BODY*>& bodies) {
    for (BODY* b : bodies) {
        // Null slots are tools a boolean has already used up; their bodies must not be deleted
        // again.
        if (b) api_del_entity(b);
    }
    bodies.clear();
}

// A surface tool bounds material on one side only: its faces become single-sided, on the side
// the surface's direction gives.
void PrepareSurfaceTool(const EntData* tool, BODY* copy) {
    // Copies of other entity types are left as they are.
    if (!tool || tool->m_flags.type != ENT_ASURF) return;
    const bool reversed = static_cast<const ASurfClass*>(tool)->m_reversed != 0;
    if (reversed) api_reverse_body(copy);
    ENTITY_LIST faces;
    if (api_get_faces(copy, faces).ok()) {
        for (int i = 0; i < faces.count(); ++i) {
            auto* face = static_cast<FACE*>(faces[i]);
            if (face_sides(face) == DOUBLE_SIDED) api_set_face_sides(face, SINGLE_SIDED);
        }
    }
    if (reversed) api_reverse_body(copy);
}

// Whether the body bounds no volume: a sheet, which cuts rather than subtracts.
bool IsSheet(BODY* body) {
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok() || faces.count() == 0) return false;
    for (int i = 0; i < faces.count(); ++i) {
        // One double-sided face rules the body out, so a surface tool must have gone through
        // PrepareSurfaceTool before this test can answer true.
        if (face_sides(static_cast<FACE*>(faces[i])) == DOUBLE_SIDED) return false;
    }
    mass_props p;
    return api_body_mass_pr(body, SPAposition(), SPAunit_vector(0, 0, 1), 2, 0.0, p).ok() &&
           std::abs(p.volume) < 1e-12;
}

// The blank and the tools as the caller gives them: a null blank is the list's first entity.
struct Operands {
    EntData* blank = nullptr;
    std::vector<EntData*> tools;
};
Operands Split(EntData* blank, const kvoList* tools) {
    Operands o;
    o.blank = blank;
    // A null list counts as empty. With a null blank, the list A, B, C gives blank A and tools B
    // and C; with blank X, all three are tools. Null entries stay among the tools, where CopyTools
    // refuses them.
    const long n = tools ? tools->Qty() : 0;
    for (long i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(tools->Data(i));
        if (!o.blank && i == 0)
            o.blank = e;
        else
            o.tools.push_back(e);
    }
    return o;
}

// Copies the tools' bodies in order; false (all copies deleted) when one cannot be copied.
bool CopyTools(const std::vector<EntData*>& tools, std::vector<BODY*>& copies) {
    // Each copy keeps the index of its entity, which DoSubtract relies on when it pairs o.tools[i]
    // with copies[i]. An empty list succeeds with no copies, so a caller that needs a tool must
    // check for that itself.
    for (EntData* t : tools) {
        BODY* copy = nullptr;
        if (!t || !GEI_CopyBody(t, &copy)) {
            DeleteAll(copies);
            return false;
        }
        PrepareSurfaceTool(t, copy);
        copies.push_back(copy);
    }
    return true;
}

// Enlarges the tool a little about its own centre, so that faces lying on the blank's move
// off them by a hair and nowhere else.
void Enlarge(BODY* tool) {
    SPAbox box;
    // Without a usable box there is no centre to grow about; the tool keeps its size.
    if (!api_get_entity_box(tool, box).ok() || box.empty()) return;
    const SPAvector centre = box.mid() - SPAposition();
    // Moving the centre to the origin first makes the growth even on both sides. A tool from x 0
    // to 10 has its centre at 5; its face at 10 goes to 5, 5.0005 and then 10.0005, and the face
    // at 0 ends at -0.0005.
    api_apply_transf(tool, translate_transf(SPAvector() - centre) * scale_transf(kUnionGrowth) *
                               translate_transf(centre));
}

// A tool subtracted from the blank: a single-sided sheet cuts away what lies behind it.
outcome Subtract(const EntData* entity, BODY* tool, BODY* blank) {
    // Only surface entities are tested for being a sheet; the tool of any other entity goes
    // straight to the ordinary subtraction. Either way the result is left in the blank.
    if (entity && entity->m_flags.type == ENT_ASURF && IsSheet(tool))
        return api_sheet_cut(tool, blank);
    return api_subtract(tool, blank);
}

} // namespace

GEI_BooleanAttemptSeam& GEI_BooleanAttemptSeamSlot() {
    // One seam shared by the whole program, returned by reference so that a test can set it. It
    // stays in force for all later booleans until it is emptied again.
    static GEI_BooleanAttemptSeam seam;
    return seam;
}

// Unites the tools one after another into a copy of the blank, so each tool meets the outcome of
// those before it. A tool gets up to three attempts: as it is, with the resolution relaxed, and
// slightly enlarged. The result gets its body only after the last tool, so a failure halfway
// leaves its old body in place, though option word 1 is already set.
short GEI_UnionSolid(EntData* blank, const kvoList* tools, SolidClass* result) {
    Operands o = Split(blank, tools);
    if (!result || !o.blank) return 0;
    BODY* work = nullptr;
    if (!GEI_CopyBody(o.blank, &work)) return 0;
    std::vector<BODY*> copies;
    // A union needs at least one tool; with none, the copy of the blank is dropped and the result
    // stays untouched.
    if (!CopyTools(o.tools, copies) || copies.empty()) {
        api_del_entity(work);
        return 0;
    }
    result->data.S1 = 1;
    for (size_t i = 0; i < copies.size(); ++i) {
        BODY* tool = copies[i];
        outcome r = Attempt("unite", 0, [&] { return api_unite(tool, work); });
        if (Interrupted()) {
            DeleteAll(copies);
            api_del_entity(work);
            return 0;
        }
        if (!r.ok()) {
            r = WithRelaxedResabs(
                [&] { return Attempt("unite", 1, [&] { return api_unite(tool, work); }); });
        }
        if (!r.ok()) {
            // The last attempt runs at the normal resolution again. Growing the tool comes after
            // the relaxed try because it changes the tool's geometry, and with it the shape of the
            // result.
            Enlarge(tool);
            r = Attempt("unite", 2, [&] { return api_unite(tool, work); });
        }
        if (!r.ok()) {
            ReportError(r, result, nullptr);
            // Tools already united have null slots, so this deletes the failing tool and those not
            // yet reached.
            DeleteAll(copies);
            api_del_entity(work);
            return 0;
        }
        copies[i] = nullptr; // used up by the union
    }
    GEI_AssignBody(result, work, 0);
    return 1;
}

void ApplyScale(BODY* body, double factor) {
    api_apply_transf(body, scale_transf(factor));
    // Builds the transform into the geometry. Without this step the factor would only sit in the
    // body's transform and the curves and surfaces would keep their old size.
    api_change_body_trans(body, nullptr);
}

// Copies blank and tools anew on each call, so a failed attempt leaves nothing behind that could
// disturb the next one. A null result makes it a trial: the subtraction runs, its body is deleted
// and only the outcome comes back. The scale must not be 0, since the way back divides by it.
outcome DoSubtract(EntData* blank, const kvoList* tools, SolidClass* result, double scale) {
    outcome running(API_FAILED);
    Operands o = Split(blank, tools);
    BODY* work = nullptr;
    if (!o.blank || !GEI_CopyBody(o.blank, &work)) return running;
    std::vector<BODY*> copies;
    if (!CopyTools(o.tools, copies)) {
        api_del_entity(work);
        return outcome(API_FAILED, "a tool has no body");
    }
    if (scale != 1.0) ApplyScale(work, scale);
    if (result) result->data.S1 = 1;
    for (size_t i = 0; i < copies.size(); ++i) {
        // Blank and tools must be scaled by the same factor about the same origin, or they would
        // no longer lie to each other as before.
        if (scale != 1.0) ApplyScale(copies[i], scale);
        // The seam sees the unscaled run as attempt 0 and a scaled one as attempt 1.
        running = Attempt("subtract", scale == 1.0 ? 0 : 1,
                          [&] { return Subtract(o.tools[i], copies[i], work); });
        if (!running.ok()) {
            DeleteAll(copies);
            api_del_entity(work);
            return running;
        }
        copies[i] = nullptr;
    }
    if (scale != 1.0) {
        // With scale 0.1 the way back is a factor of 10: an edge of 50 was worked on at 5 and
        // returns to 50. Small gaps grow along with it, 0.000001 to 0.00001, hence the tolerant
        // pass afterwards.
        ApplyScale(work, 1.0 / scale);
        GEI_MakeTolerant(work);
    }
    if (result)
        GEI_AssignBody(result, work, 0);
    else
        api_del_entity(work);
    return running;
}

short GEI_SubtractSolid(EntData* blank, const kvoList* tools, SolidClass* result) {
    const long n = tools ? tools->Qty() : 0;
    // There must be something to subtract: with a blank one list entry is enough, without one the
    // first entry becomes the blank and a second is needed.
    if (!((blank && n >= 1) || n >= 2)) return 0;
    outcome r = DoSubtract(blank, tools, result, 1.0);
    // At a tenth of the size the unchanged resolution covers ten times the distance on the model,
    // so near coincidences that defeated the first try may pass. Only the outcome of this second
    // try is reported.
    if (!r.ok()) r = DoSubtract(blank, tools, result, 0.1);
    if (!r.ok()) {
        ReportError(r, blank, nullptr);
        return 0;
    }
    return 1;
}

long CountEdges(BODY* body) {
    ENTITY_LIST edges;
    // A missing body and a failed query both count as 0, so a caller cannot tell them from a body
    // without edges.
    if (!body || !api_get_edges(body, edges).ok()) return 0;
    return edges.count();
}

long ObjectsInterfere(BODY* first, BODY* second) {
    BODY* graph = nullptr;
    // The slice yields the curves where the two boundaries meet as a separate body, and its edges
    // are counted. A body lying wholly inside the other has no such curves and gives 0, although
    // the two share volume.
    if (!api_slice(first, second, nullptr, graph).ok() || !graph) return 0;
    const long n = CountEdges(graph);
    api_del_entity(graph);
    return n;
}

short GEI_IntersectSolid(const EntData* first, const EntData* second, SolidClass* result,
                         short report) {
    if (!first || !second) return 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    if (!GEI_CopyBody(first, &a)) return 0;
    if (!GEI_CopyBody(second, &b)) {
        api_del_entity(a);
        return 0;
    }
    // Must come before the intersection, which uses up one body and changes the other.
    if (result) result->data.S1 = ObjectsInterfere(a, b) > 0 ? 1 : 0;
    // On success the common part is in b and a is used up, so from there on only b is handed over
    // or deleted.
    outcome r = Attempt("intersect", 0, [&] { return api_intersect(a, b); });
    if (!r.ok()) {
        r = WithRelaxedResabs(
            [&] { return Attempt("intersect", 1, [&] { return api_intersect(a, b); }); });
    }
    if (!r.ok()) {
        api_del_entity(a);
        api_del_entity(b);
        if (!report) return -1;
        ReportError(r, result, nullptr);
        return 0;
    }
    if (result)
        GEI_AssignBody(result, b, 0);
    else
        api_del_entity(b);
    return 1;
}

namespace {

// Whether the piece reaches out of the body: the middle of one of its edges lies outside it.
// The pieces of the body itself, inside it or on its boundary, never do; the tool's pieces
// beyond it do, where they leave its boundary.
bool ReachesOut(BODY* piece, BODY* body) {
    ENTITY_LIST edges;
    if (!api_get_edges(piece, edges).ok()) return false;
    SPAtransf placed;
    // The edge's curve is in the piece's own coordinates; the placement brings the point into the
    // model before it is tested.
    GEI_GetXForm(piece, &placed);
    for (int i = 0; i < edges.count(); ++i) {
        auto* edge = static_cast<EDGE*>(edges[i]);
        // An edge without a curve has no middle to test.
        if (!edge->geometry()) continue;
        // The middle is taken by parameter, not by length: parameters 2 and 6 give the point at 4.
        const SPAposition middle =
            edge->geometry()->eval_position(0.5 * (edge->start_param() + edge->end_param())) *
            placed;
        point_containment where = point_unknown;
        if (api_point_in_body(middle, body, where).ok() && where == point_outside) return true;
    }
    return false;
}

// Whether the piece has a face whose id no face of the body has.
bool HasNewFace(BODY* piece, BODY* body) {
    ENTITY_LIST mine, theirs;
    if (!api_get_faces(piece, mine).ok() || !api_get_faces(body, theirs).ok()) return false;
    // Without faces on both sides there is nothing to compare, and the piece counts as having no
    // new face.
    if (mine.count() == 0 || theirs.count() == 0) return false;
    for (int i = 0; i < mine.count(); ++i) {
        // Ids decide, not geometry: against a body with face ids 1 to 6, a piece with faces 3 and
        // 7 is new because of 7.
        const long id = GEI_GetId(mine[i]);
        bool found = false;
        for (int k = 0; k < theirs.count() && !found; ++k)
            found = GEI_GetId(theirs[k]) == id;
        if (!found) return true;
    }
    return false;
}

} // namespace

// The outcome is written only once both bodies are copied; after an earlier return of 0 it still
// holds what the caller put there.
short GEI_NonRegBoolean(EntData* first, EntData* second, short filter, kvoList* pieces,
                        outcome& result) {
    if (!first || !second) return 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    if (!GEI_CopyBody(first, &a)) return 0;
    if (!GEI_CopyBody(second, &b)) {
        api_del_entity(a);
        return 0;
    }
    std::vector<BODY*> cells;
    result = Attempt("non-regular union", 0, [&] { return api_boolean_cells(a, b, cells); });
    api_del_entity(a);
    api_del_entity(b);
    if (!result.ok()) return 0;
    // The filter compares against the first entity's own body, which is only read here, because
    // the working copies are gone by now.
    auto* own = static_cast<BODY*>(GEI_GetEntity(first));
    for (BODY* cell : cells) {
        // Both tests are needed: a cell where the bodies overlap can carry faces of the second
        // body, yet it does not reach out and must stay. If the first entity has no body, nothing
        // is filtered.
        if (filter && own && is_BODY(own) && HasNewFace(cell, own) && ReachesOut(cell, own)) {
            api_del_entity(cell);
            continue;
        }
        if (pieces)
            pieces->Add(cell);
        else
            api_del_entity(cell);
    }
    return 1;
}

short GEI_CombineBodies(const EntData* first, const EntData* second, EntData* result) {
    if (!first || !second || !result) return 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    if (!GEI_CopyBody(first, &a)) return 0;
    if (!GEI_CopyBody(second, &b)) {
        api_del_entity(a);
        return 0;
    }
    // Moves the lumps of b into a without intersecting them, so lumps that overlap stay separate.
    // After success b is used up and only a is handed on.
    if (!api_combine_body(b, a).ok()) {
        api_del_entity(a);
        api_del_entity(b);
        return 0;
    }
    GEI_AssignBody(result, a, 0);
    return 1;
}

short GEI_BodyClearance(EntData* first, EntData* second, Pt3D* onFirst, Pt3D* onSecond,
                        double* distance) {
    // Measuring changes nothing, so the entities' own bodies are used rather than copies.
    ENTITY* a = first ? GEI_GetEntity(first) : nullptr;
    ENTITY* b = second ? GEI_GetEntity(second) : nullptr;
    SPAposition p1, p2;
    double d = 0.0;
    const outcome r =
        api_check_solid_clearance(static_cast<BODY*>(a), static_cast<BODY*>(b), p1, p2, d);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    // The outputs are written only after a successful measurement, and each may be null when the
    // caller does not need it.
    if (onFirst) *onFirst = Pt3D(p1.x(), p1.y(), p1.z());
    if (onSecond) *onSecond = Pt3D(p2.x(), p2.y(), p2.z());
    if (distance) *distance = d;
    return 1;
}
