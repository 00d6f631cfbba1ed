// Net fitting of closed skins: the fitting loop, its insertion and refinement against the net
// surface itself, and the closed-skin section rule.
#include "model/surfaces/netfit.h"

#include "foundation/base/kvolist.h"
#include "foundation/ui/prompt.h"
#include "model/curves/bspline.h"
#include "model/curves/curveisect.h"
#include "model/curves/point.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/surfaces/nurbkit_entities.h"
#include "model/surfaces/ssurf.h"

#include <vector>

namespace {

// Makes closed cross sections over a ring of profiles and fits one net surface through both,
// adding sections where the surface strays from them. NETFIT_ClosedSkin sets up the rules and the
// section set, and net_surf_fit seeds the set at 0, 1, 1/3 and 2/3 and builds the first net.
// test_section then works through the halves of the parameter range, rebuilding the surface after
// an insertion. The set owns the sections it holds until NETFIT_ClosedSkin destroys them; a
// section that is not taken in must be destroyed where it was made.
constexpr double kNetTolerance = 0.001;
constexpr double kTouching = 1e-05;
constexpr int kSearchAttempts = 200;
// Compared with a strict greater-than in test_section: a set of 198 sections still takes one more,
// and refinement stops at 199.
constexpr int kInsertLimit = 198;

void destroy(EntData* e) {
    if (e) GEI_DeleteCurveEntity(e);
}

kvoList* profiles_of(SurfRules* r) {
    return r->profiles;
}
CurveClass* profile(kvoList* list, long i) {
    return dynamic_cast<CurveClass*>(static_cast<EntData*>(list->Data(i)));
}

// Keeps params ascending. The first two sections are appended unsorted, so 0 must go in before 1;
// later ones go strictly between two neighbours. With 0 and 1 held, 1/3 moves 1 to slot 2 and
// takes slot 1. A parameter already held, one outside the range or a full set leaves everything
// unchanged without any answer, so callers ask holds() afterwards.
void insert_section(double t, EntData* section, SectionStruct* set) {
    const int n = set->sectionCount;
    if (n < 2) {
        set->params[n] = t;
        set->sections[n] = section;
        ++set->sectionCount;
        return;
    }
    if (n >= kSectionCapacity) return;
    for (int i = 0; i + 1 < n; ++i) {
        if (set->params[i] < t && t < set->params[i + 1]) {
            for (int k = n; k > i + 1; --k) {
                set->params[k] = set->params[k - 1];
                set->sections[k] = set->sections[k - 1];
            }
            set->params[i + 1] = t;
            set->sections[i + 1] = section;
            ++set->sectionCount;
            return;
        }
    }
}

// Takes the section out of the set again.
void remove_section(EntData* section, SectionStruct* set) {
    for (int i = 0; i < set->sectionCount; ++i) {
        if (set->sections[i] != section) continue;
        for (int k = i; k + 1 < set->sectionCount; ++k) {
            set->params[k] = set->params[k + 1];
            set->sections[k] = set->sections[k + 1];
        }
        --set->sectionCount;
        set->sections[set->sectionCount] = nullptr;
        return;
    }
}

bool holds(SectionStruct const* set, EntData* section) {
    for (int i = 0; i < set->sectionCount; ++i)
        if (set->sections[i] == section) return true;
    return false;
}

// Where the rule gives nothing exactly at the end, the parameter creeps inward. With a tolerance
// of 0.001 the step is 0.0001, so 200 attempts get as far as 0.0199 from t = 0. The caller still
// files the section under 0 or 1.
EntData* start_end_section(double t, SectionStruct* set) {
    double e = t;
    const double step = 0.1 * set->rules->tolerance;
    for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
        if (EntData* s = set->sectionRule(e, set->rules)) return s;
        e += t == 0.0 ? step : -step;
    }
    return nullptr;
}

// The distance from the point to the net surface.
double project_test(EntData* surface, Pt3D const& p) {
    Pt3D closest, du, dv;
    // A failed projection counts as very far away, so test_section treats the section as straying
    // rather than as fitting.
    if (!GEI_SurfaceDerivatives(surface, p, &closest, &du, &dv)) return 1e300;
    return (closest - p).length();
}

short update_surface(SectionStruct* set) {
    kvoList profiles, sections;
    kvoList* given = profiles_of(set->rules);
    for (long i = 0; given && i < given->Qty(); ++i)
        profiles.Add(given->Data(i));
    for (int i = 0; i < set->sectionCount; ++i)
        sections.Add(set->sections[i]);
    if (!set->surface) return 0;
    return GEI_NetSurface(&profiles, &sections, set->surface, 1) ? 1 : 0;
}

short test_section(double t, double dt, SectionStruct* set) {
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    if (t < 0.0 || t > 1.0 || !set || !set->sectionRule || !set->startEdge || !set->endEdge)
        return 0;
    EntData* section = set->sectionRule(t, set->rules);
    if (!section) return 0;
    auto* c = dynamic_cast<CurveClass*>(section);
    const Pt3D a = c ? c->CalcOnePoint(0.33) : Pt3D(), b = c ? c->CalcOnePoint(0.66) : Pt3D();
    const double tol = set->rules->tolerance;
    if (!(project_test(set->surface, a) > tol) && !(project_test(set->surface, b) > tol))
        return destroy(section), 0;
    if (set->sectionCount > kInsertLimit) return destroy(section), 0;
    bool exists = false;
    for (int i = 0; i < set->sectionCount; ++i)
        exists = exists || set->params[i] == t;
    if (exists) {
        destroy(section);
    } else {
        insert_section(t, section, set);
        if (!holds(set, section)) return destroy(section), 0;
        // Rebuilding at once lets the deeper tests measure against the improved surface. A refused
        // section must leave the set before it is destroyed, or NETFIT_ClosedSkin would destroy it
        // a second time.
        if (!update_surface(set)) {
            remove_section(section, set);
            destroy(section);
            return 0;
        }
    }
    // From t = 0.5 and dt = 0.25 this goes to 0.25 and 0.75, then from 0.25 to 0.125 and 0.375. A
    // section that already fits returned above, so its neighbourhood is not searched further.
    test_section(t - dt, dt / 2, set);
    test_section(t + dt, dt / 2, set);
    return 1;
}

short net_surf_fit(SectionStruct* set) {
    set->sectionCount = 0;
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    EntData* start = start_end_section(0.0, set);
    EntData* end = start_end_section(1.0, set);
    EntData* third = set->sectionRule(1.0 / 3.0, set->rules);
    EntData* twoThirds = set->sectionRule(2.0 / 3.0, set->rules);
    // Only the two end sections are required; a missing one at 1/3 or 2/3 is simply left out of
    // the first net.
    if (!start || !end) {
        for (EntData* e : {start, end, third, twoThirds})
            destroy(e);
        return 0;
    }
    insert_section(0.0, start, set);
    insert_section(1.0, end, set);
    for (auto [t, s] : {std::pair{1.0 / 3.0, third}, std::pair{2.0 / 3.0, twoThirds}}) {
        if (!s) continue;
        insert_section(t, s, set);
        if (!holds(set, s)) destroy(s);
    }
    // Without a first net surface nothing was fitted: the surface keeps its old body.
    if (!update_surface(set)) return 0;
    test_section(0.5, 0.25, set);
    return 1;
}

} // namespace

EntData* GetClosedSkin(double t, SurfRules* rules) {
    kvoList* list = rules ? profiles_of(rules) : nullptr;
    if (!list || list->Qty() < 2) return nullptr;
    const long n = list->Qty();
    // One point per profile, and room for the spline's two slope points.
    std::vector<Pt3D> P(static_cast<size_t>(n) + 2);
    for (long i = 0; i < n; ++i) {
        CurveClass* c = profile(list, i);
        if (!c) return nullptr;
        P[size_t(i)] = c->CalcOnePoint(t);
    }
    for (long i = 0; i + 1 < n; ++i)
        if ((P[size_t(i)] - P[size_t(i + 1)]).length() < kTouching)
            return new PointClass(P[size_t(i)]);
    CurveClass* made = nullptr;
    if (!CURVE_MakeSplineCurve(P.data(), n, 1, &made) || !made) {
        destroy(made);
        return nullptr;
    }
    auto* spline = dynamic_cast<BSplClass*>(made);
    if (spline && spline->m_pts && spline->NumDefPts >= n + 2) {
        // The slope comes from the neighbours on either side of the closing point and is applied
        // at both ends, so the curve closes without a kink. For the points (0,0), (1,0), (1,1),
        // (0,1), (0,0), n is 5 and v = (1,0) - (0,1) = (1,-1); slots 5 and 6 both become (1,-1).
        const Pt3D v = spline->m_pts[1] - spline->m_pts[n - 2];
        spline->m_pts[n] = spline->m_pts[0] + v;
        spline->m_pts[n + 1] = spline->m_pts[n - 1] + v;
        spline->m_slopeStatus[0] = spline->m_slopeStatus[1] = 1;
        spline->m_hasSlopeStatus = true;
        spline->Regen();
    }
    return made;
}

short NETFIT_ClosedSkin(kvoList* profiles, EntData* surface) {
    if (!profiles || profiles->Qty() < 1 || !surface) return 0;
    SurfRules rules;
    SectionStruct set;
    set.surface = surface;
    set.rules = &rules;
    rules.tolerance = kNetTolerance;
    rules.profiles = profiles;
    set.sectionRule = GetClosedSkin;
    set.startEdge = set.endEdge = profile(profiles, 0);
    const short result = net_surf_fit(&set);
    for (int i = 0; i < set.sectionCount; ++i) {
        destroy(set.sections[i]);
        set.sections[i] = nullptr;
    }
    set.sectionCount = 0;
    return result;
}
