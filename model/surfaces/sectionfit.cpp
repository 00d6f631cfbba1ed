// The section fitting loop: start, middle and end sections, the fixed count or the adaptive
// refinement against splines through the section ends, and the rule and inputs per kind.
#include "model/surfaces/sectionfit.h"

#include "foundation/ui/prompt.h"
#include "model/curves/circle.h"
#include "model/curves/curveisect.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_entity_relations.h"
#include "model/modeler/gei_strings.h"
#include "model/surfaces/ssurf.h"
#include "platform/dialogs/msgbox.h"

#include <cmath>

namespace {

// Builds the family of cross-section curves that a surface is skinned through. SURFIT_Sections
// reads the construction kind, loads the linked inputs into a SurfRules on its own stack, picks a
// section rule and runs SurfFit, which calls that rule at chosen values of t. SurfFit places
// sections at 0, 0.5 and 1 first, then either fills in a fixed count or probes further values and
// refines where a section's ends leave the two edge splines. The set owns the sections, while the
// splines and the rules pointer serve a single run. An interrupt code in the globals is polled
// during the adaptive search and ends it.
constexpr double kDefaultTolerance = 0.005;
constexpr double kSmallestSurfaceTolerance = 1e-05;
constexpr int kFixedSections = 50;
// test_section refuses a new section once the count is above this, so adaptive refinement ends at
// 199 sections, one short of kSectionCapacity.
constexpr int kInsertLimit = 198;
// Adaptive values of t closer than this to a stored one are refused. This also bounds the
// recursion in test_section, whose step halves each time: once the step is under 0.001, the
// neighbours count as duplicates of the section just inserted.
constexpr double kDuplicateParam = 0.001;
constexpr int kSearchAttempts = 200;
constexpr short kInterrupted = 333;
// A profile touches a rail within 0.001, but it counts as sitting on the rail's far end only
// within 1e-4 and at a rail parameter above 0.999.
constexpr double kRailContact = 0.001, kRailEnd = 1e-4, kRailEndParam = 0.999;
constexpr unsigned kStrNotOnRails = 4395, kStrNotOnRailsTitle = 4396;
// Edge point arrays: every section's end and room for two slope points.
constexpr int kEdgePoints = kSectionCapacity + 3;

bool interrupted() {
    return globals && globals->m_errorCode == kInterrupted;
}

void destroy(EntData* e) {
    if (e) GEI_DeleteCurveEntity(e);
}

CurveClass* as_curve(EntData* e) {
    return dynamic_cast<CurveClass*>(e);
}

bool end_points(EntData* section, Pt3D* start, Pt3D* end) {
    CurveClass* c = as_curve(section);
    if (!c) return false;
    Pt3D tangent;
    return c->CalcOnePoint(1, 0.0, start, &tangent) && c->CalcOnePoint(1, 1.0, end, &tangent);
}

// Keeps params strictly ascending and sections in step with it. The first three sections must come
// as 0, 0.5 and 1 in that order; later values need a gap strictly between two neighbours. With 0,
// 0.5 and 1 stored, t = 0.25 moves 0.5 and 1 up one place and goes to index 1. The result is 1
// even when t equals a stored value or the set is full, so callers ask holds and destroy a section
// that was not taken.
short insert_section(double t, EntData* section, SectionStruct* set) {
    const int n = set->sectionCount;
    if ((n == 0 && t == 0.0) || (n == 1 && t == 0.5) || (n == 2 && t == 1.0)) {
        set->params[n] = t;
        set->sections[n] = section;
        ++set->sectionCount;
        return 1;
    }
    if (n >= kSectionCapacity) return 1;
    for (int i = 0; i + 1 < n; ++i) {
        if (set->params[i] < t && t < set->params[i + 1]) {
            // Moves from the top down so that no entry is overwritten before it has been copied.
            for (int k = n; k > i + 1; --k) {
                set->params[k] = set->params[k - 1];
                set->sections[k] = set->sections[k - 1];
            }
            set->params[i + 1] = t;
            set->sections[i + 1] = section;
            ++set->sectionCount;
            return 1;
        }
    }
    return 1;
}

// Whether the set holds a section at exactly this t (insert_section took it).
bool holds(SectionStruct const* set, EntData* section) {
    for (int i = 0; i < set->sectionCount; ++i)
        if (set->sections[i] == section) return true;
    return false;
}

EntData* start_end_section(double t, SectionStruct* set) {
    double e = t;
    const double step = 0.1 * set->rules->tolerance;
    for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
        if (EntData* s = set->sectionRule(e, set->rules)) return s;
        e += t == 0.0 ? step : -step;
    }
    return nullptr;
}

double project_test(CurveClass* edge, Pt3D const& p) {
    Pt3D foot = p, dir;
    double t = 0.0;
    edge->ProjectPoint(0, p, &foot, &dir, &t);
    return (foot - p).length();
}

// The edge splines again through the start and the end points of all sections.
bool remake_edges(SectionStruct* set) {
    // An insertion in the middle changes the order of the points, so both splines are made from
    // all sections instead of being extended.
    Pt3D starts[kEdgePoints] = {}, ends[kEdgePoints] = {};
    for (int i = 0; i < set->sectionCount; ++i)
        if (!end_points(set->sections[i], &starts[i], &ends[i])) return false;
    return CURVE_MakeSplineCurve(starts, set->sectionCount, 1, &set->startEdge) &&
           CURVE_MakeSplineCurve(ends, set->sectionCount, 1, &set->endEdge);
}

// One refinement step: makes a section at t and keeps it only if one of its ends lies further than
// the tolerance from the edge splines through the sections so far. A kept section changes the
// splines, and the values dt to either side are then tested with half the step: t = 0.2 with dt =
// 0.1 leads to 0.1 and 0.3 with 0.05. A refused section is destroyed here; from insertion on the
// set owns it, so a failed remake_edges returns without destroying it.
short test_section(double t, double dt, SectionStruct* set) {
    if (interrupted()) return 0;
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    if (t < 0.0 || t > 1.0 || !set || !set->sectionRule || !set->startEdge || !set->endEdge)
        return 0;
    EntData* section = set->sectionRule(t, set->rules);
    if (!section) return 0;
    if (interrupted()) return destroy(section), 0;
    Pt3D p0, p1;
    if (!end_points(section, &p0, &p1) || interrupted()) return destroy(section), 0;
    const double d0 = project_test(set->startEdge, p0), d1 = project_test(set->endEdge, p1);
    if (interrupted()) return destroy(section), 0;
    const double tol = set->rules->tolerance;
    // Both ends already sit on the splines, so this section would add nothing. A NaN distance also
    // ends up here.
    if (!(d0 > tol) && !(d1 > tol)) return destroy(section), 0;
    if (set->sectionCount > kInsertLimit) return destroy(section), 0;
    for (int i = 0; i < set->sectionCount; ++i)
        if (std::fabs(t - set->params[i]) < kDuplicateParam) return destroy(section), 0;
    insert_section(t, section, set);
    if (!holds(set, section)) return destroy(section), 0;
    if (!remake_edges(set)) return 0;
    test_section(t - dt, dt / 2, set);
    test_section(t + dt, dt / 2, set);
    return 1;
}

void clear_sections(SectionStruct* set) {
    for (int i = 0; i < set->sectionCount; ++i) {
        destroy(set->sections[i]);
        set->sections[i] = nullptr;
    }
    set->sectionCount = 0;
}

void drop_edges(SectionStruct* set) {
    destroy(set->startEdge);
    destroy(set->endEdge);
    set->startEdge = set->endEdge = nullptr;
}

} // namespace

short SURFIT_DeleteSections(SectionStruct* set) {
    if (set) clear_sections(set);
    return 1;
}

// Runs one fit. The rule, the rules and the mode must be set, and the edge pointers must be valid
// or null because drop_edges destroys what they hold. The count is reset without destroying
// anything, so a set that still owns sections has to go through SURFIT_DeleteSections first. A
// result of 0 comes with an empty set.
short SurfFit(SectionStruct* set) {
    set->sectionCount = 0;
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    const double at[3] = {0.0, 0.5, 1.0};
    EntData* made[3] = {};
    for (int k = 0; k < 3; ++k)
        made[k] = start_end_section(at[k], set);
    // Until insertion the three sections belong to made alone, so an early exit destroys them.
    // Calling this after insert_section has taken them would leave dead pointers in the set.
    auto give_up = [&]() {
        for (EntData* e : made)
            destroy(e);
        return short(0);
    };
    if (!made[0] || !made[1] || !made[2]) return give_up();
    Pt3D starts[kEdgePoints] = {}, ends[kEdgePoints] = {};
    for (int k = 0; k < 3; ++k)
        if (!end_points(made[k], &starts[k], &ends[k])) return give_up();
    drop_edges(set);
    if (interrupted()) return give_up();
    if (!CURVE_MakeSplineCurve(starts, 3, 1, &set->startEdge) ||
        !CURVE_MakeSplineCurve(ends, 3, 1, &set->endEdge))
        return give_up();
    for (int k = 0; k < 3; ++k)
        insert_section(at[k], made[k], set);
    // Fixed mode skips the tolerance test and does not remake the splines. With 50 intervals t
    // runs 0.02, 0.04 and so on to 0.98; 25/50 is exactly 0.5, which is stored already, so that
    // section is refused and destroyed, leaving at most 51. A value where the rule gives nothing
    // is left out.
    if (set->fixedCount) {
        const int n = set->fixedSections;
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n;
            EntData* s = set->sectionRule(t, set->rules);
            if (!s) continue;
            insert_section(t, s, set);
            if (!holds(set, s)) destroy(s);
        }
        return 1;
    }
    test_section(0.5, 0.25, set);
    // Refinement spreads only from a value that failed the test, so a deviation between untested
    // values would go unseen. The two sweeps therefore probe 0.2 to 0.8 and then 0.12 to 0.96.
    for (int i = 1; i <= 4 && !interrupted(); ++i)
        test_section(0.2 * i, 0.1, set);
    for (int i = 1; i <= 8 && !interrupted(); ++i)
        test_section(0.12 * i, 0.04, set);
    if (!interrupted()) return 1;
    clear_sections(set);
    return 0;
}

// The surface keeps ownership of the returned curve and deletes it with its edge list, so the
// pointer must not be destroyed or kept beyond the fit.
CurveClass* GetSpringCurve(EntData* surface, long edgeId) {
    auto* s = ASURF_Cast(surface);
    if (!s) return nullptr;
    for (const SolidEdgeCurve& c : s->m_edgeCurves)
        if (c.curve && c.curve->EdgeId() == edgeId) return c.curve;
    return nullptr;
}

namespace {

// The surface's fit tolerance, or the default when it is unusably small.
double surface_tolerance(ASurfClass* s) {
    const double t = s->m_constructDoubles[6];
    // NaN compares false here and gives the default as well.
    return t >= kSmallestSurfaceTolerance ? t : kDefaultTolerance;
}

// Links are numbered from 1 and inputs from 0, so input i comes from link i + 1. The first missing
// link stops the run with the earlier inputs already stored.
bool fetch(EntData* surface, short linkKind, int count, SurfRules* rules) {
    for (int i = 0; i < count; ++i) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(surface->m_links, linkKind, i + 1, &parent) || !parent) return false;
        rules->inputs[i] = parent;
    }
    return true;
}

// The rail directions of a two-rail profile: 0 when it does not touch both rails.
bool rail_directions(SurfRules* rules) {
    // A value of 1 in values[0] or values[1] says that the profile meets that rail at its
    // parameter end, and GetSweep2Section3 then runs the rail backwards. A profile that starts at
    // parameter 1 of the first rail and ends at parameter 0 of the second gives 1 and 0.
    EntData* profile = rules->inputs[2];
    auto* circle = dynamic_cast<CircleClass*>(profile);
    if (circle && circle->Angle() == 360.0) {
        rules->values[0] = rules->values[1] = 0.0;
        return true;
    }
    CurveClass* rails[2] = {as_curve(rules->inputs[0]), as_curve(rules->inputs[1])};
    CurveClass* prof = as_curve(profile);
    for (CurveClass* rail : rails) {
        Pt3D a, b;
        double d = 0.0;
        if (!rail || !prof || !GEI_EntityDistance(prof, rail, &a, &b, &d) || d > kRailContact) {
            SYS_AlertDialog(1, GEI_String(kStrNotOnRails).c_str(),
                            GEI_String(kStrNotOnRailsTitle).c_str());
            return false;
        }
    }
    const Pt3D S = prof->CalcOnePoint(0.0), E = prof->CalcOnePoint(1.0);
    auto onto = [](CurveClass* rail, Pt3D p, double* t) {
        Pt3D foot = p, dir;
        *t = 0.0;
        rail->ProjectPoint(0, p, &foot, &dir, t);
        return (foot - p).length();
    };
    double tS1, tS2, tE1, tE2;
    const double dS1 = onto(rails[0], S, &tS1), dS2 = onto(rails[1], S, &tS2);
    const double dE1 = onto(rails[0], E, &tE1), dE2 = onto(rails[1], E, &tE2);
    bool f1, f2;
    // Finds out which way the profile runs: if it starts on the first rail, its end is tested
    // against the second, otherwise the other way round.
    if (dS1 < kRailContact) {
        f1 = dS1 < kRailEnd && tS1 > kRailEndParam;
        f2 = dE2 < kRailEnd && tE2 > kRailEndParam;
    } else {
        f1 = dE1 < kRailEnd && tE1 > kRailEndParam;
        f2 = dS2 < kRailEnd && tS2 > kRailEndParam;
    }
    rules->values[0] = f1 ? 1.0 : 0.0;
    rules->values[1] = f2 ? 1.0 : 0.0;
    return true;
}

void set_fixed(SectionStruct* set) {
    set->fixedCount = 1;
    set->fixedSections = kFixedSections;
}

} // namespace

// The result says that the inputs were found, not that sections exist. SurfFit's own result is
// dropped, and a failed fit shows as a sectionCount of 0.
short SurfFitPolySHSC(EntData* surface, SectionStruct* set) {
    auto* s = ASURF_Cast(surface);
    if (!s || !set) return 0;
    SurfRules rules;
    set->rules = &rules;
    set->startEdge = set->endEdge = nullptr;
    if (!fetch(surface, LINK_POLY_SURF, 5, &rules)) return 0;
    rules.tolerance = surface_tolerance(s);
    set->sectionRule = GetPolySHSCSection;
    set->fixedCount = 0;
    SurfFit(set);
    drop_edges(set);
    set->rules = nullptr;
    return 1;
}

short SURFIT_Sections(EntData* surface, SectionStruct* set) {
    if (!set) return 0;
    set->sectionCount = 0;
    auto* s = ASURF_Cast(surface);
    short result = 0;
    if (s) {
        SurfRules rules;
        set->rules = &rules;
        set->startEdge = set->endEdge = nullptr;
        bool ready = false;
        const unsigned char kind = s->m_flags.IsSubType(255);
        switch (kind) {
        case 15:
        case 26:
        case 65:
            ready = fetch(surface, LINK_POLY_SURF, kind == 15 ? 5 : 4, &rules);
            rules.tolerance = surface_tolerance(s);
            set->sectionRule = kind == 15   ? GetPolyRhoSCSection
                               : kind == 26 ? GetPolyRhoSection
                                            : GetPolyFlatSection;
            set_fixed(set);
            break;
        case 17:
            // This kind brings its own rules and runs the fit itself, which is why the common run
            // below leaves it out.
            set->rules = nullptr;
            result = SurfFitPolySHSC(surface, set);
            break;
        case 23:
            // The order matters: rail_directions reads the three inputs that fetch has just
            // stored.
            ready = fetch(surface, LINK_SWEEP_SURF, 3, &rules) && rail_directions(&rules);
            rules.tolerance = kDefaultTolerance;
            set->sectionRule = s->m_s1 == 1 ? GetSweep2Section3 : GetSweep2Section2;
            break;
        case 24:
            ready = fetch(surface, LINK_SOR_SURF, 2, &rules);
            rules.values[0] = s->m_constructDoubles[0];
            rules.tolerance = kDefaultTolerance;
            set->sectionRule = GetSORSection;
            set->fixedCount = 0;
            break;
        case 31:
            ready = fetch(surface, LINK_SWEEP_SURF, 2, &rules);
            rules.tolerance = kDefaultTolerance;
            set->sectionRule = GetSweepSection;
            set->fixedCount = 0;
            break;
        case 56:
            ready = fetch(surface, LINK_POLY_SURF, 4, &rules);
            rules.values[0] = s->m_constructDoubles[2];
            rules.values[1] = s->m_constructDoubles[3];
            if (ready) {
                // Inputs 4 and 5 are not links but edge curves borrowed from the first two inputs,
                // found by edge ids that are stored as doubles.
                rules.inputs[4] = GetSpringCurve(rules.inputs[0], long(rules.values[0]));
                rules.inputs[5] = GetSpringCurve(rules.inputs[1], long(rules.values[1]));
                ready = rules.inputs[4] && rules.inputs[5];
            }
            rules.tolerance = surface_tolerance(s);
            set->sectionRule = GetPolyTangentSection;
            set_fixed(set);
            break;
        case 59:
            ready = fetch(surface, LINK_POLY_SURF, 6, &rules);
            rules.tolerance = surface_tolerance(s);
            set->sectionRule = GetPolyEdgeTangentSection;
            set_fixed(set);
            break;
        case 61:
            ready = fetch(surface, LINK_SURFACE_HOLDLINE, 3, &rules);
            rules.values[0] = s->m_constructDoubles[0];
            rules.values[1] = s->m_constructDoubles[2];
            rules.values[2] = s->m_constructDoubles[3];
            rules.tolerance = 0.001;
            set->sectionRule = GetHoldLineSection;
            set->fixedCount = 0;
            break;
        default:
            break;
        }
        if (kind != 17 && ready) {
            SurfFit(set);
            drop_edges(set);
            result = 1;
        }
        // The rules go out of scope with this block, so the set must not keep the pointer.
        set->rules = nullptr;
    }
    // Sections are auxiliary entities held by the set, never part of the drawing.
    for (int i = 0; i < set->sectionCount; ++i)
        if (set->sections[i]) set->sections[i]->m_flags.membership = 1;
    return result;
}
