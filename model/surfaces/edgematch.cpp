// The G1/G2 edge matching: checks along the edge, the iteration of corrections and knot
// insertions, and the command that makes the matched surface entity.
#include "model/surfaces/edgematch.h"

#include "foundation/ui/prompt.h"
#include "model/curves/curve.h"
#include "model/surfaces/nurbkit_entities.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Reshapes a copy of one NURBS surface along a shared edge until its normals, and at level 1 also
// its curvature across the edge, agree with a reference surface. The entity command finds the two
// edge curves, fills NURBS records from both surfaces and calls the matching core, which runs a G1
// phase and, if that ends without a violation, a G2 phase. A phase alternates corrections, checks
// and knot insertions at the worst point. The phases share the edge record, the result surface,
// the list behind prevInserts() and these iteration limits, which are set before the core runs; at
// 0 no correction is made.
short MAXITER_G1 = 0;
short MAXITER_G2 = 0;

namespace {

// Knot spans shorter than this are not split; check points this close (along the edge) to an
// earlier insertion are ignored.
constexpr double kShortSpan = 0.0005;
// An insertion at 0.30 silences check points between 0.29 and 0.31, so one stubborn spot does not
// draw knot after knot.
constexpr double kNearInsert = 0.01;

// Keeps the projection from dividing by zero; weights of larger magnitude, negative ones included,
// pass unchanged.
double guard(double w) {
    return std::fabs(w) < zero_divide ? zero_divide : w;
}
PT3D proj(PT4D h) {
    const double w = guard(h.w);
    return {h.x / w, h.y / w, h.z / w};
}
PT4D add(PT4D a, PT4D b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
PT4D scale(PT4D a, double f) {
    return {a.x * f, a.y * f, a.z * f, a.w * f};
}
PT3D minus(PT3D a, PT3D b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
PT3D cross(PT3D a, PT3D b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(PT3D a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
// Codes 0 and 1 are the edges at the low and high end of v, where u varies; 2 and 3 are the low
// and high ends of u, where v varies.
bool along_u(int code) {
    return code == 0 || code == 1;
}
// The direction of P + F from P, in Euclidean space.
PT3D towards(PT4D P, PT4D F) {
    // Both points are projected before subtracting, so weights count. With P = (1, 2, 3, 1) and F
    // = (4, 0, 0, 0) the result is (4, 0, 0).
    return minus(proj(add(P, F)), proj(P));
}

bool deriv(int code, const NURBSurfaceDataStruct* s, PT2D uv, int du, int dv, PT4D* out) {
    return nurbSurfDeriv4D(code, s, uv, du, dv, out) != 1;
}

// The shared check: `measure` answers 1 on failure, else the badness and whether it violates.
template <class Measure>
int tol_check(double posTol, int code, DomainEdgeStruct* e, const NURBSurfaceDataStruct* result,
              const NURBSurfaceDataStruct* r, const NURBCurveData* cr, int forward, int* violation,
              PT2D* place, bool worseIsLarger, Measure measure) {
    *violation = 0;
    // One check point lies between each pair of neighbouring abscissae, so 5 abscissae give 4
    // points. Fewer than two abscissae leave nothing to check and count as a failure.
    const int n = e->numAbscissae - 1;
    if (n < 1) return 1;
    std::vector<PT2D> onS(static_cast<size_t>(n)), onR(static_cast<size_t>(n));
    std::vector<PT3D> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        PT2D a{0, 0}, b{0, 0};
        greville2uv(code, e->abscissae[i], result, &a);
        greville2uv(code, e->abscissae[i + 1], result, &b);
        // The midpoint in the parameter plane of two neighbouring Greville points, so the check
        // looks between the abscissae and not at them.
        onS[size_t(i)] = {0.5 * (a.u + b.u), 0.5 * (a.v + b.v)};
        if (nurbSurfEval(result, onS[size_t(i)].u, onS[size_t(i)].v, &pts[size_t(i)], nullptr))
            return 1;
    }
    // Finds the parameters on the reference for the points just evaluated on the result; `measure`
    // then compares the two surfaces at these pairs.
    if (surfPt2Params(posTol, r, cr, n, pts.data(), onR.data())) return 1;
    const std::vector<double>* inserted = prevInserts();
    int worst = -1;
    double worstBad = 0.0;
    for (int k = 0; k < n; ++k) {
        // The scan direction only settles ties: the comparison below is strict, so of equally bad
        // points the first one scanned wins.
        const int i = forward == 1 ? k : n - 1 - k;
        double bad = 0.0;
        bool violates = false;
        if (measure(onR[size_t(i)], onS[size_t(i)], &bad, &violates)) return 1;
        if (!violates) continue;
        const double along = along_u(code) ? onS[size_t(i)].u : onS[size_t(i)].v;
        // Violations close to an earlier insertion are passed over and do not set *violation, so
        // an answer of 0 there means no violation outside those neighbourhoods.
        if (inserted && std::any_of(inserted->begin(), inserted->end(),
                                    [&](double x) { return std::fabs(x - along) < kNearInsert; }))
            continue;
        // "Worse" depends on the measure: a smaller cosine for G1, a larger curvature difference
        // for G2.
        if (worst < 0 || (worseIsLarger ? bad > worstBad : bad < worstBad)) {
            worst = i;
            worstBad = bad;
        }
    }
    if (worst < 0) return 0;
    const bool u = along_u(code);
    const double* t = u ? result->knotsU : result->knotsV;
    const int* M = u ? result->knotMultU : result->knotMultV;
    const int p = u ? result->degreeU : result->degreeV;
    const int np = u ? result->numPointsU : result->numPointsV;
    const int K = u ? result->numKnotsU : result->numKnotsV;
    const PT2D at = onS[size_t(worst)];
    // The new knot goes to the middle of the span holding the worst point, not to the point
    // itself: a worst point at 0.3 in the span 0.25 to 0.5 gives 0.375.
    int k = knotInterval(u ? at.u : at.v, t, M, p, np, nullptr);
    const int firstSpan = k;
    // Spans too short to split are stepped over. If no further span is found, or the search comes
    // back to where it began, the answer is 2, which run_phase turns into 5.
    while (t[k + 1] - t[k] < kShortSpan) {
        if (incKnotInterval(&k, M, p, K) || k == firstSpan) return 2;
    }
    *place = at;
    (u ? place->u : place->v) = 0.5 * (t[k] + t[k + 1]);
    *violation = 1;
    return 0;
}

} // namespace

// Tells which of the four boundaries the edge lies on, from the midpoint of the curve's end
// points, whose x and y are read as u and v. On the unit square an edge from (0, 0) to (0, 1) has
// midpoint (0, 0.5): uRel is 0 and vRel 0.5, so the code is 2.
int codeConnectEdge(const NURBCurveData* cs, const NURBSurfaceDataStruct* s, int* code) {
    if (!cs || cs->numPoints < 1) return 1;
    const PT3D a = cs->points[0], b = cs->points[cs->numPoints - 1];
    const double mu = 0.5 * (a.x + b.x), mv = 0.5 * (a.y + b.y);
    // The domain ends are read at degree - 1 and numKnots - degree; for a cubic with six knots
    // these are indices 2 and 3.
    const double u0 = s->knotsU[s->degreeU - 1], u1 = s->knotsU[s->numKnotsU - s->degreeU];
    const double v0 = s->knotsV[s->degreeV - 1], v1 = s->knotsV[s->numKnotsV - s->degreeV];
    const double du0 = std::fabs(mu - u0), du1 = std::fabs(mu - u1);
    const double dv0 = std::fabs(mv - v0), dv1 = std::fabs(mv - v1);
    const int uCode = du1 > du0 ? 2 : 3, vCode = dv1 > dv0 ? 0 : 1;
    // Distances are taken relative to the domain's size, so that a long u range and a short v
    // range compare fairly.
    const double uRel = (du1 > du0 ? du0 : du1) / std::max(zero_divide, std::fabs(u1 - u0));
    const double vRel = (dv1 > dv0 ? dv0 : dv1) / std::max(zero_divide, std::fabs(v1 - v0));
    *code = vRel > uRel ? uCode : vCode;
    return 0;
}

// Moves both surfaces so that the middle of their common control point box is at the origin. A box
// from x = 2 to 6 gives centre 4 and points from -2 to 2. The centre is handed back because
// unCenterSurfs needs the same value to undo the shift.
void centerSurfs(NURBSurfaceDataStruct* r, NURBSurfaceDataStruct* s, PT3D* centre) {
    PT3D lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (NURBSurfaceDataStruct* x : {r, s})
        for (int i = 0; i < x->numPointsU; ++i)
            for (int j = 0; j < x->numPointsV; ++j) {
                const PT3D& p = x->points[i][j];
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
    *centre = {0.5 * (lo.x + hi.x), 0.5 * (lo.y + hi.y), 0.5 * (lo.z + hi.z)};
    for (NURBSurfaceDataStruct* x : {r, s})
        for (int i = 0; i < x->numPointsU; ++i)
            for (int j = 0; j < x->numPointsV; ++j)
                x->points[i][j] = minus(x->points[i][j], *centre);
}

void unCenterSurfs(NURBSurfaceDataStruct* r, NURBSurfaceDataStruct* s,
                   NURBSurfaceDataStruct* result, PT3D c) {
    for (NURBSurfaceDataStruct* x : {r, s, result}) {
        // The result has no points yet when the matching stops before the copy is made.
        if (!x || !x->points) continue;
        for (int i = 0; i < x->numPointsU; ++i)
            for (int j = 0; j < x->numPointsV; ++j) {
                PT3D& p = x->points[i][j];
                p = {p.x + c.x, p.y + c.y, p.z + c.z};
            }
    }
}

int measureG1(int code, const NURBSurfaceDataStruct* r, PT2D onR, const NURBSurfaceDataStruct* s,
              PT2D onS, double* cosine) {
    // P is taken from s alone and serves as the base point for the tangents of both surfaces.
    PT4D P, Su, Sv, Ru, Rv;
    if (!deriv(code, s, onS, 0, 0, &P) || !deriv(code, s, onS, 1, 0, &Su) ||
        !deriv(code, s, onS, 0, 1, &Sv) || !deriv(code, r, onR, 1, 0, &Ru) ||
        !deriv(code, r, onR, 0, 1, &Rv))
        return 1;
    PT3D nS = cross(towards(P, Su), towards(P, Sv)), nR = cross(towards(P, Ru), towards(P, Rv));
    normalize3D(&nS);
    normalize3D(&nR);
    // Where either normal vanishes, as at a pole, no angle can be measured; the cosine 1 makes the
    // point count as matching.
    if (length(nS) < zero_divide || length(nR) < zero_divide) {
        *cosine = 1.0;
        return 0;
    }
    // Rounding can push the product of two unit vectors slightly past 1, hence the clamp.
    const double c = nS.x * nR.x + nS.y * nR.y + nS.z * nR.z;
    *cosine = std::clamp(c, -1.0, 1.0);
    return 0;
}

int measureG2(double angleTol, int code, const NURBSurfaceDataStruct* r, PT2D onR,
              const NURBSurfaceDataStruct* s, PT2D onS, double* value) {
    PT4D Ru, Rv, Ruu, Ruv, Rvv, P, X1, X2;
    // Selects the derivative across the edge: by v when the edge runs along u, by u otherwise.
    const int du = along_u(code) ? 0 : 1, dv = along_u(code) ? 1 : 0;
    if (!deriv(code, r, onR, 1, 0, &Ru) || !deriv(code, r, onR, 0, 1, &Rv) ||
        !deriv(code, r, onR, 2, 0, &Ruu) || !deriv(code, r, onR, 1, 1, &Ruv) ||
        !deriv(code, r, onR, 0, 2, &Rvv) || !deriv(code, s, onS, 0, 0, &P) ||
        !deriv(code, s, onS, du, dv, &X1) || !deriv(code, s, onS, 2 * du, 2 * dv, &X2))
        return 1;
    double a = 0, b = 0;
    PT4D Y;
    // Expresses the result's cross-edge tangent X1 through the reference's Ru and Rv, so that the
    // curvature of both surfaces is taken in the same direction.
    vec2Plane4D(Ru, Rv, X1, &a, &b, &Y);
    // The chain rule's second derivative of the reference along (a, b): a²Ruu + 2abRuv + b²Rvv.
    const PT4D Z = add(add(scale(Ruu, a * a), scale(Ruv, 2 * a * b)), scale(Rvv, b * b));
    auto kappa = [&](PT4D F, PT4D G) {
        const PT3D t1 = towards(P, F), t2 = towards(P, G);
        const double l = length(t1);
        // The curvature of a space curve, |t1 x t2| / |t1|³; the floor on the divisor covers a
        // vanishing tangent.
        return length(cross(t1, t2)) / std::max(zero_divide, l * l * l);
    };
    const double kR = kappa(Y, Z), kS = kappa(X1, X2);
    // The value is relative and lies between 0 and 1: curvatures 0.12 and 0.10 give 0.02 / 0.22,
    // about 0.09. Small absolute differences count as equal, which keeps nearly flat surfaces from
    // failing on the ratio; for a one degree angleTol that limit is about 0.00076.
    const double diff = std::fabs(kR - kS);
    if (kR + kS < zero_divide || diff < 5.0 * (1.0 - angleTol))
        *value = 0.0;
    else
        *value = diff / (kR + kS);
    return 0;
}

int g1TolCheck(double posTol, double angleTol, int code, DomainEdgeStruct* e,
               const NURBSurfaceDataStruct* result, const NURBSurfaceDataStruct* r,
               const NURBCurveData* cr, int forward, int* violation, PT2D* place) {
    // The angle tolerance is a cosine, so a violation is a value below it. The absolute value lets
    // surfaces with opposite normals match: -1 passes like 1.
    return tol_check(posTol, code, e, result, r, cr, forward, violation, place, false,
                     [&](PT2D onR, PT2D onS, double* bad, bool* violates) {
                         double c = 0;
                         if (measureG1(code, r, onR, result, onS, &c)) return 1;
                         *bad = std::fabs(c);
                         *violates = *bad < angleTol;
                         return 0;
                     });
}

int g2TolCheck(double posTol, double angleTol, double curvTol, int code, DomainEdgeStruct* e,
               const NURBSurfaceDataStruct* result, const NURBSurfaceDataStruct* r,
               const NURBCurveData* cr, int forward, int* violation, PT2D* place) {
    return tol_check(posTol, code, e, result, r, cr, forward, violation, place, true,
                     [&](PT2D onR, PT2D onS, double* bad, bool* violates) {
                         double x = 0;
                         if (measureG2(angleTol, code, r, onR, result, onS, &x)) return 1;
                         *bad = x;
                         *violates = x > curvTol;
                         return 0;
                     });
}

namespace {

// One phase of corrections and checks: G1 (order 1) or G2 (order 2).
int run_phase(int order, int level, double posTol, double angleTol, double curvTol, int code,
              DomainEdgeStruct* e, NURBSurfaceDataStruct* result, const NURBSurfaceDataStruct* r,
              const NURBCurveData* cr, int* violation) {
    auto check = [&](int forward, PT2D* place) {
        return order == 1
                   ? g1TolCheck(posTol, angleTol, code, e, result, r, cr, forward, violation, place)
                   : g2TolCheck(posTol, angleTol, curvTol, code, e, result, r, cr, forward,
                                violation, place);
    };
    PT2D place{0, 0};
    bool loaded = false;
    // G1 on the way to G2 (level 1) skips this first check and assumes a violation, so the surface
    // gets at least one correction if the limit allows it. The other phases stop here when the
    // edge already matches.
    if (order == 2 || level == 0) {
        if (loadConnectEdge(code, result, e)) return 1;
        if (const int g = greville_abscissae(e)) return g;
        loaded = true;
        const int c = check(1, &place);
        if (c == 1) return 1;
        if (c == 2) return 5;
    } else {
        *violation = 1;
    }
    const short limit = order == 1 ? MAXITER_G1 : MAXITER_G2;
    for (int i = 1; *violation && i <= limit; ++i) {
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        char text[64];
        std::snprintf(text, sizeof text,
                      order == 1 ? "g1 counter (%ld / %ld)\n" : "g2 counter (%ld / %ld)\n", long(i),
                      long(limit));
        PROMPT_Message(4, 0, text);
        // Set only on the first round and only if the edge record was loaded above; later rounds
        // find it freed at the end of the round before.
        const int first = i == 1 && loaded ? 1 : 0;
        const int r1 = order == 1 ? correctG1(posTol, code, first, e, result, r, cr)
                                  : correctG2(posTol, code, first, e, result, r, cr);
        // A correction's 4 is passed on as 7, since 4 already means a bad level in
        // GEOMKIT_MatchEdgeTangency.
        if (r1) return r1 == 4 ? 7 : r1;
        // Odd rounds scan forward and even rounds backward, so ties do not keep favouring the same
        // end of the edge.
        const int c = check(i % 2 == 1 ? 1 : 0, &place);
        if (c == 1) return 1;
        if (c == 2) return 5;
        // No knot is inserted after the last round, because no correction would follow to make use
        // of it.
        if (*violation && i < limit) {
            const double x = along_u(code) ? place.u : place.v;
            if (addSurfSeg(along_u(code) ? 0 : 1, result, x) == 1) return 1;
        }
        // The record describes the edge before the insertion, so it is dropped here.
        freeDomainEdge(e);
    }
    return 0;
}

} // namespace

int GEOMKIT_MatchEdgeTangency(int level, double posTol, double angleTol, double curvTol,
                              NURBSurfaceDataStruct* s, NURBCurveData* cs, NURBSurfaceDataStruct* r,
                              NURBCurveData* cr, NURBSurfaceDataStruct* result) {
    // Refused before the inputs are touched, so nothing has to be restored.
    if (level != 0 && level != 1) return 4;
    int flags[6] = {};
    fixKnots(0, s, cs, r, cr, flags);
    // Only rational input is shifted to the origin; the shift reaches the result through the copy
    // of s.
    const bool centred = r->rational || s->rational;
    PT3D centre{0, 0, 0};
    if (centred) centerSurfs(r, s, &centre);
    DomainEdgeStruct e;
    // Every exit from here on goes through this, since s, r and their curves have been changed in
    // place: it undoes the knot change recorded in flags, then the shift, and frees the edge
    // record.
    auto finish = [&](int outcome) {
        fixKnots(1, s, cs, r, cr, flags);
        if (centred) unCenterSurfs(r, s, result, centre);
        freeDomainEdge(&e);
        return outcome;
    };
    int code = 0;
    if (codeConnectEdge(cs, s, &code)) return finish(1);
    // The corrections work on the copy; s keeps its shape.
    if (copyNURBSurface(s, result)) return finish(1);
    if (upMultipAtEdge(code, result)) return finish(1);
    int violation = 0;
    int r1 = run_phase(1, level, posTol, angleTol, curvTol, code, &e, result, r, cr, &violation);
    if (r1) return finish(r1);
    // Curvature is matched only once the tangents agree; if G1 ran out of rounds, the outcome is
    // 6.
    if (level == 1 && !violation) {
        r1 = run_phase(2, level, posTol, angleTol, curvTol, code, &e, result, r, cr, &violation);
        if (r1) return finish(r1);
    }
    // 6 means the limit was reached with a violation left. The result is still filled, and
    // SURFU_MatchEdgeTangency accepts it.
    return finish(violation ? 6 : 0);
}

namespace {

// The search runs through the whole list, so if several curves carry the id, the last one is
// returned.
CurveClass* edge_curve(ASurfClass* s, long edgeId) {
    CurveClass* found = nullptr;
    for (const SolidEdgeCurve& c : s->m_edgeCurves)
        if (c.curve && c.curve->EdgeId() == edgeId) found = c.curve;
    return found;
}

// The reference's edge curve nearest to `edge` (ten points projected), or null.
CurveClass* common_edge(ASurfClass* r, CurveClass* edge) {
    CurveClass* best = nullptr;
    // Also an upper limit: ten distances must add up to less than 10000, an average gap below
    // 1000, or no edge is found.
    double bestSum = 10000.0;
    for (const SolidEdgeCurve& c : r->m_edgeCurves) {
        if (!c.curve) continue;
        double sum = 0.0;
        for (int k = 0; k <= 9; ++k) {
            const Pt3D p = edge->CalcOnePoint(k / 9.0);
            Pt3D foot = p, dir;
            double t = 0.0;
            c.curve->ProjectPoint(0, p, &foot, &dir, &t);
            sum += (foot - p).length();
        }
        if (sum < bestSum) {
            bestSum = sum;
            best = c.curve;
        }
    }
    return best;
}

// Raises the record to at least cubic in one direction; knots stay in the form they had.
int at_least_cubic(int direction, NURBSurfaceDataStruct* s) {
    // Leaves a surface of degree 3 or more untouched. `converted` remembers whether the knots were
    // changed for the elevation, so that the same form is restored afterwards.
    while ((direction == 0 ? s->degreeU : s->degreeV) < 3) {
        int converted = 0;
        if (direction == 0)
            knotsIGES2Normal(s->degreeU, s->numPointsU, &s->numKnotsU, s->knotsU, s->knotMultU,
                             &converted);
        else
            knotsIGES2Normal(s->degreeV, s->numPointsV, &s->numKnotsV, s->knotsV, s->knotMultV,
                             &converted);
        NURBSurfaceDataStruct up;
        if (degElevSurf(direction, s, &up)) return 1;
        // The old arrays go first, because s takes over the elevated record in the next step.
        freeNURBSurface(s);
        *s = up;
        if (ReallocKnots(s)) return 1;
        if (direction == 0)
            knotsNormal2IGES(s->degreeU, s->numPointsU, &s->numKnotsU, s->knotsU, s->knotMultU,
                             converted);
        else
            knotsNormal2IGES(s->degreeV, s->numPointsV, &s->numKnotsV, s->knotsV, s->knotMultV,
                             converted);
    }
    return 0;
}

} // namespace

short SURFU_MatchEdgeTangency(ASurfClass* reference, ASurfClass* toMatch, long edgeId, short level,
                              ASurfClass** out) {
    // Cleared before any check, so a caller finds null after every failure.
    if (out) *out = nullptr;
    if (!reference || !toMatch || !out) return 0;
    CurveClass* edge = edge_curve(toMatch, edgeId);
    if (!edge) return 0;
    CurveClass* other = common_edge(reference, edge);
    // An edge with id 0 cannot be used, as the id is what FillNurbData is given to pick the edge.
    if (!other || other->EdgeId() == 0) return 0;
    NURBSurfaceDataStruct S, R, result;
    NURBCurveData cS, cR;
    int closure[2] = {0, 0}, poles[2] = {0, 0}, closureR[2], polesR[2];
    // Frees all five records on every path from here, including those not filled yet.
    auto release = [&]() {
        freeNURBSurface(&S);
        freeNURBSurface(&R);
        freeNURBSurface(&result);
        freeNURBCurve(&cS);
        freeNURBCurve(&cR);
    };
    if (!FillNurbData(toMatch, edgeId, &S, &cS, closure, poles) ||
        !FillNurbData(reference, other->EdgeId(), &R, &cR, closureR, polesR) || !cS.numPoints ||
        !cR.numPoints) {
        release();
        return 0;
    }
    // The cosine of one degree, about 0.99985.
    const double angleTol = std::cos(0.017453292519943295);
    // Five rounds per control point of the larger direction, at most 70: 8 x 6 points give 40,
    // while 20 x 4 would give 100 and are held to 70. The counts are those before the degree is
    // raised.
    const int most = std::min(70, 5 * std::max(S.numPointsU, S.numPointsV));
    MAXITER_G1 = MAXITER_G2 = static_cast<short>(most);
    if (at_least_cubic(0, &S) || at_least_cubic(1, &S)) {
        release();
        return 0;
    }
    std::vector<double> inserted;
    // tol_check reads this list through the shared pointer. It points to a local vector, so it
    // must be reset before the function returns.
    prevInserts() = &inserted;
    const int r =
        GEOMKIT_MatchEdgeTangency(level, 0.005, angleTol, 0.01, &S, &cS, &R, &cR, &result);
    prevInserts() = nullptr;
    short made = 0;
    if ((r == 0 || r == 6) && !ReallocKnots(&result)) {
        // The result's knots are converted in both directions before the record is made into an
        // entity.
        knotsNormal2IGES(result.degreeU, result.numPointsU, &result.numKnotsU, result.knotsU,
                         result.knotMultU, 1);
        knotsNormal2IGES(result.degreeV, result.numPointsV, &result.numKnotsV, result.knotsV,
                         result.knotMultV, 1);
        ASurfClass* surface = nullptr;
        // Closure and poles are those of the surface to match, since the result is a reshaped copy
        // of it; the reference's values are not used.
        if (NurbToASurf(&result, closure, poles, &surface)) {
            surface->m_flags.SetSubType(225);
            surface->Regen();
            *out = surface;
            made = 1;
        }
    }
    release();
    return made;
}
