/*
 * Approximates curves by splines through sample points, adding points where tests find the result
 * too far off. An evaluator and its CrvRules describe the target shape; CrvFit seeds a CrvStruct,
 * builds a B-spline and lets TestPt insert points and rebuild, and conversion and offsetting reach
 * it through RunFit. CRVFit_Join resamples more densely instead, CRVFit_BezierCurve adds the worst
 * sample on each pass, and CRVFit_DisplayList applies the same halving to display chords. The
 * joins at the end try plain line merging before a fitted curve. FitArrays owns the work arrays,
 * while finished curves pass to the caller.
 */
#include "model/curves/curvefit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/v3.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curveutil.h"
#include "model/curves/curvevec.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/entities/entutil.h"
#include "model/geometry/pointlist.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_edges_to_curves.h"

namespace {

constexpr long kWorkTag = 54321;
// The number of accepted points a fit may hold. TestPt stops refining once the count passes the
// capacity less 3, here 247.
constexpr int kCapacity = 250;
constexpr int kConvertCapacity = 450;

void WaitStep() {
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
}

// This is raw storage: no constructor runs, so a slot has to be written before it is read. The
// block must go back through SafeFree, and a failed request shows up in FitArrays::Ok.
template <class T> T* WorkBlock(long n) {
    return reinterpret_cast<T*>(SafeMalloc(static_cast<long>(sizeof(T)) * n, kWorkTag));
}

// The work arrays of one fit, released on every path.
class FitArrays {
public:
    // The state is reset here, so callers set its curve and insert points only after this
    // constructor. The state keeps the pointer to the rules, which must therefore outlive the fit.
    FitArrays(CrvStruct& state, int capacity, CrvRules* rules) : s_(state) {
        s_ = CrvStruct{};
        s_.params = WorkBlock<double>(capacity);
        // The two extra slots hold the slope points that RebuildThroughPoints writes behind the
        // accepted ones, even when the arrays are full.
        s_.points = WorkBlock<Pt3D>(capacity + 2);
        s_.tangents = WorkBlock<Pt3D>(capacity);
        s_.capacity = capacity;
        s_.rules = rules;
    }
    // The curve in the state is not touched: whoever runs the fit deletes it or hands it on.
    ~FitArrays() {
        SafeFree(reinterpret_cast<long*>(s_.params));
        SafeFree(reinterpret_cast<long*>(s_.points));
        SafeFree(reinterpret_cast<long*>(s_.tangents));
        s_.params = nullptr;
        s_.points = nullptr;
        s_.tangents = nullptr;
    }
    bool Ok() const { return s_.params && s_.points && s_.tangents; }

private:
    // The state must be declared before its FitArrays, so that it is still alive when the
    // destructor clears its pointers.
    CrvStruct& s_;
};

BSplClass* AsBSpline(CurveClass* c) {
    return c && c->m_flags.type == ENT_BSPL ? dynamic_cast<BSplClass*>(c) : nullptr;
}

// The accepted points followed by the B-spline's current slope points become its defining
// points.
void RebuildThroughPoints(CrvStruct* s) {
    // The layout is the through-points, then two slope points with SlopeStart as the index of the
    // first: 11 accepted points fill 0 to 10, the slopes 11 and 12, and NumDefPts becomes 13.
    BSplClass* b = AsBSpline(s->curve);
    if (!b) return;
    // The old slope points are read before AssignPts replaces them. Without usable ones the first
    // and last accepted points stand in.
    Pt3D slopes[2] = {s->points[0], s->points[s->count - 1]};
    if (b->m_pts && b->SlopeStart >= 0 && b->SlopeStart + 1 < b->NumDefPts) {
        slopes[0] = b->m_pts[b->SlopeStart];
        slopes[1] = b->m_pts[b->SlopeStart + 1];
    }
    // These two lie past the count and are not accepted points; the next InsertPt may overwrite
    // them.
    s->points[s->count] = slopes[0];
    s->points[s->count + 1] = slopes[1];
    b->AssignPts(s->points, s->count + 2);
    b->SlopeStart = static_cast<short>(s->count);
}

double Distance(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}

// A seed B-spline through the points (kind 1), or null.
CurveClass* ThroughSpline(std::vector<Pt3D> pts) {
    // The vector is the function's own copy, so the two slots added behind the points for the
    // slopes do not show up in the caller's data. The count passed on stays that of the
    // through-points.
    const long n = static_cast<long>(pts.size());
    if (n < 2) return nullptr;
    pts.resize(pts.size() + 2);
    CurveClass* c = nullptr;
    return CURVE_MakeSplineCurve(pts.data(), n, 1, &c) ? c : nullptr;
}

// Takes over the seed on every path: it is deleted on failure and otherwise refined into the
// result. The output is written only on success. The rules come by value because the state points
// at them for the length of the fit.
short RunFit(CurveClass* seed, CrvRules rules, CrvEvaluator evaluator, int capacity,
             CurveClass** out) {
    CrvStruct state;
    FitArrays arrays(state, capacity, &rules);
    if (!arrays.Ok()) {
        delete seed;
        return 0;
    }
    state.curve = seed;
    // CrvFit may have built a curve before it failed, so the state's curve is deleted here rather
    // than the seed, which may have been null.
    if (!CrvFit(&state, evaluator) || !state.curve) {
        delete state.curve;
        return 0;
    }
    *out = state.curve;
    return 1;
}

} // namespace

// Keeps the three arrays parallel and the parameters ascending. The answer is 1 even when nothing
// was inserted, so a caller that needs to know must compare the count before and after.
short InsertPt(double t, Pt3D const& point, Pt3D const& tangent, CrvStruct* s) {
    if (!s || s->count >= s->capacity) return 1;
    int at = -1;
    // The first two points go in as they arrive, so the lower end of the range must be inserted
    // before the upper. Later points must fall strictly between two neighbours.
    if (s->count < 2) {
        at = s->count;
    } else {
        for (int j = 0; j + 1 < s->count; ++j)
            if (s->params[j] < t && t < s->params[j + 1]) {
                at = j + 1;
                break;
            }
    }
    // The parameter is already present or lies outside the range: with 0, 0.5 and 1 stored, a
    // second 0.5 is dropped.
    if (at < 0) return 1;
    // Shifts from the back, so that no entry is overwritten before it has moved.
    for (int k = s->count; k > at; --k) {
        s->params[k] = s->params[k - 1];
        s->points[k] = s->points[k - 1];
        s->tangents[k] = s->tangents[k - 1];
    }
    s->params[at] = t;
    s->points[at] = point;
    s->tangents[at] = tangent;
    ++s->count;
    return 1;
}

// Some evaluators fail right at an end, so this steps inwards until one answers. With a tolerance
// of 0.001 the step is 0.0001 and the last of the 200 tries lies 0.0199 from the end. CrvFit still
// files the point under 0 or 1.
short GetStartEndPt(double t, CrvEvaluator evaluator, CrvRules* rules, Pt3D* point, Pt3D* tangent) {
    if (!evaluator || !rules) return 0;
    const double step = rules->tolerance / 10.0 * (t < 0.5 ? 1.0 : -1.0);
    double u = t;
    for (int tries = 0; tries < 200; ++tries) {
        if (evaluator(u, rules, point, tangent)) return 1;
        u += step;
    }
    return 0;
}

// Slope points are positions, not vectors: end point plus tangent. With 11 through-points, slot 11
// becomes point 0 plus the first tangent and slot 12 becomes point 10 plus the last.
void SetStartEndSlopes(CurveClass* curve, Pt3D* tangents, long n) {
    BSplClass* b = AsBSpline(curve);
    if (!b || !b->m_pts || !tangents || n < 1) return;
    const long s = b->SlopeStart;
    if (s < 1 || s + 1 >= b->NumDefPts) return;
    b->m_slopeStatus[0] = b->m_slopeStatus[1] = 1;
    b->m_hasSlopeStatus = true;
    b->m_pts[s] = b->m_pts[0] + tangents[0];
    b->m_pts[s + 1] = b->m_pts[s - 1] + tangents[n - 1];
    b->Regen();
}

// Needs a state with its arrays allocated and its rules set. It gathers starting points, builds a
// curve if there is none, then runs tests from coarse to fine. The result is that of the last
// Regen, and the curve stays in the state even on failure.
short CrvFit(CrvStruct* s, CrvEvaluator evaluator) {
    if (!s || !s->rules || !evaluator) return 0;
    WaitStep();
    CrvRules* rules = s->rules;
    if (BSplClass* seed = AsBSpline(s->curve)) {
        Pt3D p, d;
        seed->CalcOnePoint(2, 0.0, &p, &d);
        // Both ends go in before the inner points, since InsertPt accepts those only between
        // existing parameters.
        InsertPt(0.0, p, d, s);
        seed->CalcOnePoint(2, 1.0, &p, &d);
        InsertPt(1.0, p, d, s);
        auto* source = static_cast<CurveClass*>(rules->ent0);
        // The last two defining points are slopes and the one before them is the end, so the inner
        // through-points stop at NumDefPts - 4: with 13 points they are 1 to 9. Each is moved onto
        // the source curve, so that the fit interpolates the target and not the seed.
        for (long i = 1; source && seed->m_pts && i <= seed->NumDefPts - 4; ++i) {
            Pt3D foot, tangent;
            double t = 0.0;
            source->ProjectPoint(0, seed->m_pts[i], &foot, &tangent, &t);
            InsertPt(t, foot, tangent, s);
        }
    } else if (s->count == 0) {
        Pt3D p0, d0, p1, d1;
        if (!GetStartEndPt(0.0, evaluator, rules, &p0, &d0)) return 0;
        if (!GetStartEndPt(1.0, evaluator, rules, &p1, &d1)) return 0;
        InsertPt(0.0, p0, d0, s);
        InsertPt(1.0, p1, d1, s);
        for (int i = 1; i <= 9; ++i) {
            // A seed the evaluator cannot give is left out rather than taken as the origin.
            Pt3D p, d;
            if (evaluator(i / 10.0, rules, &p, &d)) InsertPt(i / 10.0, p, d, s);
        }
    }
    if (!s->curve) {
        std::vector<Pt3D> pts(s->points, s->points + s->count);
        s->curve = ThroughSpline(pts);
        if (!s->curve) return 0;
        // End slopes are set only on a curve built here; a seed passed in keeps its own.
        if (rules->useEndSlopes == 1) SetStartEndSlopes(s->curve, s->tangents, s->count);
    }
    // Each pair is a parameter and the distance to the neighbours tried if it fails: a miss at
    // 0.33 goes on to 0.17 and 0.49, each with 0.08.
    static constexpr double kTests[][2] = {{0.33, 0.16}, {0.66, 0.13},   {0.49, 0.01},
                                           {0.51, 0.01}, {0.499, 0.005}, {0.501, 0.005},
                                           {0.05, 0.01}, {0.95, 0.01}};
    for (auto const& test : kTests)
        TestPt(test[0], test[1], s, evaluator);
    for (int i = 1; i <= 14; ++i)
        TestPt(i / 15.0, 0.05, s, evaluator);
    // A closing sweep: a dense run of points beside a wide gap can make the interpolant swing
    // out between the test points above, so every 1/200 of the rule is tested until none strays.
    for (int round = 0; round < 4; ++round) {
        bool added = false;
        // TestPt stands first in the condition, so that it still runs after an earlier point of
        // the round was added.
        for (int k = 1; k < 200; ++k)
            added = TestPt(k / 200.0, 0.0025, s, evaluator) || added;
        if (!added) break;
    }
    return s->curve->Regen();
}

// Measures how far the target at t lies from the nearest point of the fitted curve and inserts the
// target point when that exceeds the tolerance. The step halves at each level, so the recursion
// stays within twice dt of the first t: from 0.33 with 0.16, between 0.01 and 0.65. Returns 1 only
// when a point was added.
short TestPt(double t, double dt, CrvStruct* s, CrvEvaluator evaluator) {
    WaitStep();
    if (t < 0.0 || t > 1.0 || !s || !s->curve || s->count > s->capacity - 3) return 0;
    const double T = s->rules->tolerance;
    Pt3D p, d;
    if (!evaluator(t, s->rules, &p, &d)) return 0;
    Pt3D foot;
    double u = 0.0;
    s->curve->ProjectPoint(0, p, &foot, nullptr, &u);
    if (!(Distance(p, foot) > T)) return 0;
    // A point closer than the tolerance to an accepted one is refused, since crowded points would
    // make the interpolant swing rather than settle.
    for (int i = 0; i < s->count; ++i)
        if (s->params[i] == t || Distance(s->points[i], p) < T) return 0;
    const int before = s->count;
    InsertPt(t, p, d, s);
    if (s->count == before) return 0;
    // The curve must be rebuilt before the neighbours are tested, because they are projected onto
    // it.
    RebuildThroughPoints(s);
    s->curve->Regen();
    TestPt(t - dt, dt / 2, s, evaluator);
    TestPt(t + dt, dt / 2, s, evaluator);
    return 1;
}

// The plain evaluator: the target is the curve in ent0 itself.
short GetCurvePt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent) {
    auto* c = rules ? static_cast<CurveClass*>(rules->ent0) : nullptr;
    if (!c) return 0;
    return c->CalcOnePoint(2, t, point, tangent) ? 1 : 0;
}

short GetProjectPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent) {
    Pt3D p, d;
    if (!GetCurvePt(t, rules, &p, &d)) return 0;
    const Pt3D q = V3ProjPtPlane(p, rules->vec1, rules->vec0);
    if (point) *point = q;
    // Projecting the tip of the tangent and subtracting the projected point leaves the part of the
    // tangent in the plane. With the plane z = 0, point (1, 2, 5) and tangent (1, 0, 3) give (1,
    // 0, 0).
    if (tangent) *tangent = V3ProjPtPlane(p + d, rules->vec1, rules->vec0) - q;
    return 1;
}

short GetOffsetPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent) {
    Pt3D p, d;
    if (!GetCurvePt(t, rules, &p, &d)) return 0;
    // The normal crossed with the tangent points sideways in the offset plane: for normal +z and
    // tangent +x it is +y, so a positive distance lies to the left of the direction of travel.
    Pt3D w = rules->vec0 ^ d;
    w.scale(rules->val0);
    if (point) *point = p + w;
    // An offset runs parallel to its source, so the source's tangent serves for it.
    if (tangent) *tangent = d;
    return 1;
}

// Presents two curves as one: t below 0.5 runs over ent0, the rest over ent1. Case 0 takes both
// forwards, case 1 reverses the second and case 2 the first. In case 1, t = 0.75 gives u = 0.5 on
// the second curve, and t = 1 gives its start.
short GetJoinPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent) {
    if (!rules || !rules->ent0 || !rules->ent1) return 0;
    const int joinCase = static_cast<int>(rules->val2);
    CurveClass* c;
    double u;
    bool reversed;
    if (t < 0.5) {
        c = static_cast<CurveClass*>(rules->ent0);
        reversed = joinCase == 2;
        u = reversed ? 1.0 - 2.0 * t : 2.0 * t;
    } else {
        c = static_cast<CurveClass*>(rules->ent1);
        reversed = joinCase == 1;
        u = reversed ? 1.0 - 2.0 * (t - 0.5) : 2.0 * (t - 0.5);
    }
    Pt3D p, d;
    if (!c->CalcOnePoint(2, u, &p, &d)) return 0;
    if (point) *point = p;
    // A curve travelled backwards has its tangent turned round, so that it still points the way t
    // grows.
    if (tangent) *tangent = reversed ? d.neg() : d;
    return 1;
}

short CRVFit_ConvertCurve(CurveClass* c, CurveClass** out, short lineCheck) {
    if (!c || !out) return 0;
    CurveClass* seed = nullptr;
    int capacity = kConvertCapacity;
    // These curves are not defined by points they pass through, so their control points are
    // projected onto the curve to get through-points for a seed. Other kinds start without one and
    // CrvFit samples them.
    if (c->m_flags.type == ENT_ACURVE ||
        (c->m_flags.type == ENT_BSPL && c->m_flags.subtype == kBSplControlPoints)) {
        short degree = 0, rational = 0;
        kvoList *ctrl = nullptr, *weights = nullptr, *knots = nullptr;
        if (GEI_GetBSplineInfo(c, &degree, &rational, &ctrl, &weights, &knots) && ctrl) {
            std::vector<Pt3D> feet;
            for (long i = 0; i < ctrl->Qty(); ++i) {
                Pt3D foot;
                double t = 0.0;
                c->ProjectPoint(0, *static_cast<Pt3D*>(ctrl->Data(i)), &foot, nullptr, &t);
                feet.push_back(foot);
            }
            // Many control points seed many through-points: room for them and the refinement.
            capacity = std::max(capacity, static_cast<int>(feet.size()) + kCapacity);
            seed = ThroughSpline(feet);
        }
        // The lists belong to this function and are deleted whether or not they gave a seed.
        delete ctrl;
        delete weights;
        delete knots;
    }
    Pt3D a, b;
    c->CalcOnePoint(1, 0.0, &a, nullptr);
    c->CalcOnePoint(1, 1.0, &b, nullptr);
    // Curves whose ends meet skip the line test, since coincident ends define no line to compare
    // with.
    if (lineCheck && Distance(a, b) > 1e-4) {
        bool straight = true;
        for (int i = 1; i <= 9 && straight; ++i) {
            Pt3D p;
            c->CalcOnePoint(1, i / 10.0, &p, nullptr);
            straight = V3Colinear(a, p, b) != 0;
        }
        if (straight) {
            // The line replaces the fit, so the seed has to go here; further down RunFit takes it
            // over.
            delete seed;
            *out = new LineClass(a, b);
            return 1;
        }
    }
    CrvRules rules;
    rules.ent0 = c;
    rules.tolerance = 0.001;
    rules.useEndSlopes = 1;
    return RunFit(seed, rules, GetCurvePt, capacity, out);
}

// There is no seed, so CrvFit starts from the two ends and nine points between them, evaluated on
// the offset shape.
short CRVFit_Offset(CurveClass* c, double distance, Pt3D normal, CurveClass** out) {
    if (!c || !out) return 0;
    CrvRules rules;
    rules.ent0 = c;
    rules.val0 = distance;
    rules.vec0 = normal;
    rules.tolerance = 0.005;
    rules.useEndSlopes = 1;
    return RunFit(nullptr, rules, GetOffsetPt, kCapacity, out);
}

// First asks the modeler for an exact smooth join, and fits one B-spline over both curves only
// when that fails. The output is cleared at once, so a caller can test it instead of the return
// value.
short CRVFit_Join(CurveClass* a, CurveClass* b, double tolerance, CurveClass** out, short flag) {
    if (out) *out = nullptr;
    if (!a || !b || !out) return 0;
    {
        auto* joined = new ACurveClass();
        ENTU_CopyLayerFonts(a, joined);
        kvoList pair;
        pair.Add(a);
        pair.Add(b);
        if (GEI_JoinSmoothCurves(&pair, joined, flag)) {
            *out = joined;
            return 1;
        }
        delete joined;
    }
    // A fitted join: a seed through both curves' through-points when both have them.
    CurveClass* seed = nullptr;
    BSplClass* ba = AsBSpline(a);
    BSplClass* bb = AsBSpline(b);
    if (ba && bb && ba->m_flags.subtype == kBSplThroughPoints &&
        bb->m_flags.subtype == kBSplThroughPoints && ba->m_pts && bb->m_pts) {
        kvoList pair;
        pair.Add(a);
        pair.Add(b);
        if (CURVE_SortDirections(&pair, 0.1)) {
            std::vector<Pt3D> pts(ba->m_pts, ba->m_pts + std::max<long>(0, ba->SlopeStart));
            // Starts at b's second through-point, because its first meets a's last and would
            // otherwise be there twice: 5 and 4 points give a seed of 8.
            for (long i = 1; i < bb->SlopeStart; ++i)
                pts.push_back(bb->m_pts[i]);
            seed = ThroughSpline(pts);
        }
    }
    Pt3D A0, A1, B0, B1;
    a->CalcOnePoint(1, 0, &A0, nullptr);
    a->CalcOnePoint(1, 1, &A1, nullptr);
    b->CalcOnePoint(1, 0, &B0, nullptr);
    b->CalcOnePoint(1, 1, &B1, nullptr);
    // The index is the join case of GetJoinPt: 0 joins a's end to b's start, 1 the two ends, 2 the
    // two starts, 3 a's start to b's end.
    const double d[4] = {Distance(A1, B0), Distance(A1, B1), Distance(A0, B0), Distance(A0, B1)};
    // The nearest pair of ends decides; without one strictly nearest, a then b.
    int joinCase = 0, ties = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] < d[joinCase]) joinCase = i;
    // The count includes the chosen distance itself, so 1 means it has no equal.
    for (int i = 0; i < 4; ++i)
        ties += d[i] == d[joinCase];
    if (ties > 1) joinCase = 0;
    CrvRules rules;
    rules.ent0 = a;
    rules.ent1 = b;
    // GetJoinPt does not handle case 3. With b taken first, its end meets a's start and both run
    // forwards, which is case 0.
    if (joinCase == 3) {
        std::swap(rules.ent0, rules.ent1);
        joinCase = 0;
    }
    rules.val2 = joinCase;
    rules.tolerance = tolerance;
    rules.useEndSlopes = 1;

    const int capacity =
        seed && seed->m_pts ? std::max<int>(seed->NumDefPts, kCapacity) : kCapacity;
    CrvStruct state;
    FitArrays arrays(state, capacity, &rules);
    if (!arrays.Ok()) {
        delete seed;
        return 0;
    }
    if (seed) {
        // The seed's ends and its inner through-points.
        Pt3D p, t;
        seed->CalcOnePoint(2, 0, &p, &t);
        InsertPt(0, p, t, &state);
        seed->CalcOnePoint(2, 1, &p, &t);
        InsertPt(1, p, t, &state);
        for (long i = 1; i <= seed->NumDefPts - 4; ++i) {
            Pt3D foot, tangent;
            double u = 0;
            seed->ProjectPoint(0, seed->m_pts[i], &foot, &tangent, &u);
            InsertPt(u, foot, tangent, &state);
        }
        state.curve = seed;
    } else {
        Pt3D p0, t0, p1, t1;
        // Leaving here drops nothing: there is no seed on this branch and the guard frees the
        // arrays.
        if (!GetStartEndPt(0, GetJoinPt, &rules, &p0, &t0) ||
            !GetStartEndPt(1, GetJoinPt, &rules, &p1, &t1))
            return 0;
        InsertPt(0, p0, t0, &state);
        InsertPt(1, p1, t1, &state);
        for (int i = 1; i <= 9; ++i) {
            Pt3D p, t;
            if (GetJoinPt(i / 10.0, &rules, &p, &t)) InsertPt(i / 10.0, p, t, &state);
        }
        std::vector<Pt3D> pts(state.points, state.points + state.count);
        state.curve = ThroughSpline(pts);
        if (!state.curve) return 0;
        SetStartEndSlopes(state.curve, state.tangents, state.count);
    }
    // Doubled before each use, so the rounds take 22, 44, 88 and so on up to 1408 samples.
    int m = 11;
    for (int round = 0; round < 7; ++round) {
        bool close = true;
        // Fifty points of the joined shape are checked, and the first one out of tolerance forces
        // a denser rebuild. After seven rebuilds the last curve is returned without another check.
        for (int i = 0; i <= 49 && close; ++i) {
            Pt3D p, foot;
            double u = 0;
            if (!GetJoinPt(i / 49.0, &rules, &p, nullptr)) continue;
            state.curve->ProjectPoint(0, p, &foot, nullptr, &u);
            close = Distance(p, foot) <= tolerance;
        }
        if (close) break;
        m *= 2;
        std::vector<Pt3D> samples, tangents;
        for (int k = 0; k < m; ++k) {
            Pt3D p, t;
            if (!GetJoinPt(k / double(m - 1), &rules, &p, &t)) continue;
            samples.push_back(p);
            tangents.push_back(t);
        }
        // Counted before the slope points are appended, so that those are not taken as points to
        // pass through.
        const long n = static_cast<long>(samples.size());
        if (n < 2) break;
        // The explicit end slopes keep following the joined shape's ends.
        const Pt3D startSlope = samples.front() + tangents.front();
        const Pt3D endSlope = samples.back() + tangents.back();
        samples.push_back(startSlope);
        samples.push_back(endSlope);
        // The present curve is passed in to be refilled: the code goes on with state.curve and
        // does not read this pointer again.
        CurveClass* same = state.curve;
        CURVE_MakeSplineCurve(samples.data(), n, 1, &same);
    }
    state.curve->Regen();
    *out = state.curve;
    return 1;
}

// Gives one smooth curve for a polyline only if it keeps to the polyline. A sharp corner makes the
// spline bulge away from the chords, the test fails and the answer is null.
CurveClass* CRVFit_PLineToCurve(Pt3D* pts, long n) {
    if (!pts || n < 2) return nullptr;
    CurveClass* through = ThroughSpline(std::vector<Pt3D>(pts, pts + n));
    if (!through) return nullptr;
    CurveClass* converted = nullptr;
    // The line check is off, so the result here is a fitted curve even for points in a row.
    CRVFit_ConvertCurve(through, &converted, 0);
    delete through;
    if (!converted) return nullptr;
    auto near = [&](Pt3D const& p) {
        Pt3D foot;
        double t = 0;
        converted->ProjectPoint(0, p, &foot, nullptr, &t);
        return Distance(p, foot) <= 0.005;
    };
    for (long i = 1; i + 1 < n; ++i) {
        // Vertices alone would prove little, as the spline was made to pass through them; the
        // chord's midpoint shows the bulge between them.
        const Pt3D mid = CRV_Times(0.5, pts[i - 1] + pts[i]);
        if (!near(pts[i]) || !near(mid)) {
            delete converted;
            return nullptr;
        }
    }
    return converted;
}

namespace {

// The diagonal of the box round the defining points: a box of 3 by 4 gives 5. The clamp starts at
// 0.01, so a result of 0 can only mean that there were too few points.
double GetApproxSize(CurveClass* c) {
    if (!c->m_pts || c->NumDefPts < 2) return 0.0;
    Pt3D lo = c->m_pts[0], hi = c->m_pts[0];
    for (long i = 1; i < c->NumDefPts; ++i) {
        const Pt3D& p = c->m_pts[i];
        lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return std::clamp((hi - lo).length(), 0.01, 1000.0);
}

// Collects display points for one curve, with params ascending and parallel to points. It refines
// as TestPt does, but against the chord between neighbouring points instead of a fitted curve.
struct DisplayRun {
    CurveClass* curve;
    double tolerance;
    long capacity;
    std::vector<double> params;
    std::vector<Pt3D> points;

    bool Add(double t, Pt3D const& p) {
        if (params.size() < 2) {
            params.push_back(t);
            points.push_back(p);
            return true;
        }
        // Parameters closer than 1e-5 count as the same, which also ends a recursion whose step
        // has become tiny.
        for (double q : params)
            if (std::fabs(q - t) < 1e-5) return false;
        for (size_t j = 0; j + 1 < params.size(); ++j)
            if (params[j] < t && t < params[j + 1]) {
                params.insert(params.begin() + static_cast<long>(j) + 1, t);
                points.insert(points.begin() + static_cast<long>(j) + 1, p);
                return true;
            }
        return false;
    }
    void Test(double t, double dt) {
        if (t <= 0.0 || t >= 1.0 || static_cast<long>(points.size()) > capacity - 1) return;
        Pt3D p;
        if (!curve->CalcOnePoint(1, t, &p, nullptr)) return;
        // When t equals a stored parameter no chord encloses it and the first chord is used, but
        // Add then refuses the duplicate.
        size_t seg = 0;
        for (size_t j = 0; j + 1 < params.size(); ++j)
            if (params[j] < t && t < params[j + 1]) {
                seg = j;
                break;
            }
        if (seg + 1 >= points.size()) return;
        Pt3D foot;
        V3ProjPtToLine(p, points[seg], points[seg + 1], &foot);
        if (Distance(p, foot) > tolerance && Add(t, p)) {
            Test(t - dt, dt / 2);
            Test(t + dt, dt / 2);
        }
    }
};

} // namespace

void CRVFit_DisplayList(CurveClass* c, double size) {
    if (!c) return;
    if (size == 0.0) size = GetApproxSize(c);
    const int level = c->m_flags.resolution;
    double tol;
    if (size != 0.0) {
        // The factors for levels 1 to 5, as a share of the size: size 100 at level 3 gives 0.25.
        // Level 5 lies between levels 3 and 4 in fineness, here and in the fixed values below.
        static constexpr double kFactor[] = {0.01, 0.005, 0.0025, 0.0005, 0.001};
        tol = level >= 1 && level <= 5 ? size * kFactor[level - 1] : 0.01;
    } else {
        tol = level == 1   ? 0.05
              : level == 3 ? 0.005
              : level == 4 ? 0.001
              : level == 5 ? 0.0025
                           : 0.01;
    }
    DisplayRun run{c, tol, 4000, {}, {}};
    Pt3D a, b;
    c->CalcOnePoint(1, 0, &a, nullptr);
    c->CalcOnePoint(1, 1, &b, nullptr);
    run.Add(0, a);
    run.Add(1, b);
    // The ends of a closed curve span no usable chord, so the quarter points are added first; the
    // test at 0.5 then measures against the chord between them.
    if (Distance(a, b) < 0.001) {
        Pt3D q;
        if (c->CalcOnePoint(1, 0.25, &q, nullptr)) run.Add(0.25, q);
        if (c->CalcOnePoint(1, 0.75, &q, nullptr)) run.Add(0.75, q);
    }
    run.Test(0.5, 0.25);
    // An S-shaped curve can cross its chord at the middle and pass the test at 0.5; these steps of
    // 0.05 find the bulges on either side.
    for (int i = 1; i <= 19; ++i)
        run.Test(i / 20.0, 0.025);
    c->AssignDPts(run.points.data(), 1, static_cast<long>(run.points.size()));
}

// Builds a spline from points with their tangents and adds, one per pass, the sample that lies
// farthest off. The source curve is only read, and the result stays null on failure.
short CRVFit_BezierCurve(CurveClass* curve, CurveClass** result) {
    if (result) *result = nullptr;
    if (!curve || !result) return 0;
    constexpr double kTolerance = 0.005;
    CrvRules rules;
    rules.ent0 = curve;
    rules.tolerance = kTolerance;
    rules.val0 = 1;
    CrvStruct state;
    FitArrays arrays(state, kCapacity, &rules);
    if (!arrays.Ok()) return 0;
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    Pt3D A, dA, B, dB;
    GetCurvePt(0, &rules, &A, &dA);
    GetCurvePt(1, &rules, &B, &dB);
    // Coincident ends alone would give the spline no shape, so a closed curve starts with three
    // inner points as well.
    if (Distance(A, B) >= 1e-5) {
        InsertPt(0, A, dA, &state);
        InsertPt(1, B, dB, &state);
    } else {
        InsertPt(0, A, dA, &state);
        InsertPt(1, B, dB, &state);
        for (double t : {0.25, 0.5, 0.75}) {
            Pt3D p, d;
            if (GetCurvePt(t, &rules, &p, &d)) InsertPt(t, p, d, &state);
        }
    }
    auto* spline = new SplineClass();
    spline->m_flags.SetSubType(3);
    if (!spline->AssignSplineData(state.count, state.points, state.tangents)) {
        delete spline;
        return 0;
    }
    spline->Regen();
    // The curve sampled once; an evaluation that fails ends the sampling.
    std::vector<double> ts;
    std::vector<Pt3D> ps, ds;
    for (int k = 1; k <= 99; ++k) {
        Pt3D p, d;
        if (!GetCurvePt(k / 100.0, &rules, &p, &d)) break;
        ts.push_back(k / 100.0);
        ps.push_back(p);
        ds.push_back(d);
    }
    // Each pass uses up one of at most 99 samples, so the loop ends even if the tolerance is never
    // reached.
    for (bool added = true; added;) {
        added = false;
        double worst = 0.0, worstT = 0.0;
        size_t worstIndex = 0;
        for (size_t i = 0; i < ts.size(); ++i) {
            Pt3D foot;
            double u = 0;
            spline->ProjectPoint(0, ps[i], &foot, nullptr, &u);
            const double dev = Distance(ps[i], foot);
            if (dev > worst) {
                worst = dev;
                worstT = ts[i];
                worstIndex = i;
            }
        }
        if (worst <= kTolerance || state.count > state.capacity - 2) break;
        bool present = false;
        // Exact comparison works because the inserted parameters are unchanged copies of the
        // sample values.
        for (int j = 0; j < state.count; ++j)
            present = present || state.params[j] == worstT;
        if (present) break;
        const int before = state.count;
        InsertPt(worstT, ps[worstIndex], ds[worstIndex], &state);
        added = state.count > before;
        if (added) {
            spline->AssignSplineData(state.count, state.points, state.tangents);
            spline->Regen();
        }
    }
    spline->Regen();
    *result = spline;
    return 1;
}

// Joins: two curves as one new entity.

namespace {
double EndGap(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}
} // namespace

// Merges two-point lines that lie on one line and share an end into a single line between their
// far ends: 0 to 2 and 2 to 5 along x give 0 to 5. The inputs stay as they are.
short MergeLines(LineClass* a, LineClass* b, EntData** result) {
    if (!a || !b || !result || a->NumDefPts != 2 || b->NumDefPts != 2) return 0;
    const Pt3D a0 = a->m_pts[0], a1 = a->m_pts[1], b0 = b->m_pts[0], b1 = b->m_pts[1];
    if (!V3Colinear(a0, a1, b0) || !V3Colinear(a0, a1, b1)) return 0;
    bool found = false;
    Pt3D p, q;
    // The last matching pair of ends decides.
    const struct {
        // The ends x and y must meet; from and to are then the ends of the merged line.
        Pt3D const &x, &y, &from, &to;
    } pairs[4] = {{a1, b0, a0, b1}, {a1, b1, a0, b0}, {a0, b0, a1, b1}, {a0, b1, a1, b0}};
    for (auto const& pr : pairs)
        if (EndGap(pr.x, pr.y) < 1e-4) {
            found = true;
            p = pr.from;
            q = pr.to;
        }
    if (!found) return 0;
    auto* line = new (std::nothrow) LineClass(p, q);
    if (!line) return 0;
    line->Regen();
    *result = line;
    return 1;
}

// Strings two polylines together at their nearest ends. There is no limit on the gap, which simply
// becomes a segment of the result.
short joinPolylines(LineClass* a, LineClass* b, EntData** result) {
    if (!a || !b || !result || !a->m_pts || !b->m_pts) return 0;
    const long na = a->NumDefPts, nb = b->NumDefPts;
    const long capacity =
        globals && globals->m_ptBuf && globals->m_ptBufSize > 0 ? globals->m_ptBufSize : 4000;
    if (na + nb > capacity) return 0;
    const Pt3D as = a->m_pts[0], ae = a->m_pts[na - 1], bs = b->m_pts[0], be = b->m_pts[nb - 1];
    const double d[4] = {EndGap(ae, bs), EndGap(ae, be), EndGap(as, bs), EndGap(as, be)};
    int best = -1;
    for (int i = 0; i < 4; ++i) {
        if (std::isnan(d[i])) continue;
        // A strict comparison, so equal gaps go to the earlier case. No case is chosen only when
        // all four distances are not numbers.
        if (best < 0 || d[i] < d[best]) best = i;
    }
    if (best < 0) {
        SYS_Beep(7);
        return 0;
    }
    std::vector<Pt3D> pts;
    pts.reserve(static_cast<size_t>(na + nb));
    auto append = [&](LineClass* l, bool reversed) {
        const long n = l->NumDefPts;
        for (long i = 0; i < n; ++i)
            pts.push_back(l->m_pts[reversed ? n - 1 - i : i]);
    };
    // Each order puts the two nearest ends side by side: for two starts a is reversed first, and
    // when b's end meets a's start b leads.
    switch (best) {
    case 0:
        append(a, false);
        append(b, false);
        break;
    case 1:
        append(a, false);
        append(b, true);
        break;
    case 2:
        append(a, true);
        append(b, false);
        break;
    default:
        append(b, false);
        append(a, false);
        break;
    }
    long count = static_cast<long>(pts.size());
    // A shared end was appended twice, so 3 and 4 points that meet come to 7 and are reduced to 6.
    GEOMU_RemoveDuplicates(pts.data(), count, &count);
    if (count < 2) return 0;
    auto* line = new (std::nothrow) LineClass(pts.data(), count);
    if (!line) return 0;
    line->Regen();
    *result = line;
    return 1;
}

namespace {
// Points have the curve class too, but offer no ends to join, so they are turned away.
CurveClass* JoinableCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE && e->m_flags.type != ENT_POINT
               ? static_cast<CurveClass*>(e)
               : nullptr;
}
// The casts hold only for line entities, which the callers check with BothLines. MergeLines goes
// first because joinPolylines would keep the meeting point as a vertex.
short JoinLines(EntData* a, EntData* b, EntData** result) {
    auto* la = static_cast<LineClass*>(a);
    auto* lb = static_cast<LineClass*>(b);
    return MergeLines(la, lb, result) || joinPolylines(la, lb, result) ? 1 : 0;
}
short Fit(EntData* a, EntData* b, double tolerance, EntData** result) {
    CurveClass* fitted = nullptr;
    CurveClass* ca = JoinableCurve(a);
    CurveClass* cb = JoinableCurve(b);
    if (!ca || !cb) return 0;
    CRVFit_Join(ca, cb, tolerance, &fitted, 1);
    // CRVFit_Join clears its output first, so the pointer alone tells whether it succeeded.
    if (!fitted) return 0;
    *result = fitted;
    return 1;
}
bool BothLines(EntData* a, EntData* b) {
    return a && b && a->m_flags.type == ENT_LINE && b->m_flags.type == ENT_LINE;
}
} // namespace

// Lines that cannot be joined as lines still go on to the fit. On failure the result is null.
int JoinTwoCurves(EntData* a, EntData* b, double tolerance, EntData** result) {
    if (!a || !b || !result) return 0;
    *result = nullptr;
    if (BothLines(a, b) && JoinLines(a, b, result)) return 1;
    return Fit(a, b, tolerance, result);
}

// Differs from JoinTwoCurves in that two lines are joined as lines or not at all; the fit serves
// only the other pairs.
int RIB_JoinTwoCurves(EntData* a, EntData* b, double tolerance, EntData** result) {
    if (!a || !b || !result) return 0;
    *result = nullptr;
    if (BothLines(a, b)) return JoinLines(a, b, result);
    return Fit(a, b, tolerance, result);
}
