// Gordon surfaces in the NURBS kit: a net of two curve families made compatible, each family
// skinned across the other, and the tensor interpolant of their crossings taken away.
#include "foundation/surfaces/nurbkit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Curves = std::vector<NURBCurveData>;

// Frees what each curve in the list points to, but not the list itself, which it only refers to.
// The list must therefore outlive the owner: gordonSurface declares the vectors first, so the
// owners are destroyed before them.
struct CurvesOwner {
    Curves& list;
    ~CurvesOwner() {
        for (NURBCurveData& c : list)
            freeNURBCurve(&c);
    }
};
// Releases the surface's arrays on every way out of the scope, so gordonSurface can return early
// from any step after the skins without its own cleanup.
struct SurfaceOwner {
    NURBSurfaceDataStruct s;
    ~SurfaceOwner() { freeNURBSurface(&s); }
};

// A count of zero or less still asks for one element, so an empty request is not passed on as a
// zero-size allocation.
template <class T> T* zalloc(long n) {
    return static_cast<T*>(nurbCalloc(n > 0 ? n : 1, sizeof(T)));
}

// Gives a + f*b. With f = -1 it is a difference, and with f = -pivot ratio it is one row step of
// the elimination in interpolate.
PT3D add(PT3D a, PT3D b, double f = 1.0) {
    return {a.x + f * b.x, a.y + f * b.y, a.z + f * b.z};
}
double dist(PT3D a, PT3D b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Clamps x to [0, 1], so it fits only curves already brought to that range by unit_copy. The
// curves are polynomial by then, hence the 0 passed as the first argument.
PT3D at(const NURBCurveData& c, double x) {
    PT3D p{0, 0, 0};
    nurbCurveEval(0, c.degree, c.numPoints, c.points, c.weights, c.knots, c.knotMult,
                  std::clamp(x, 0.0, 1.0), &p, nullptr);
    return p;
}

// Open, clamped, polynomial (or all weights alike) and of degree 1 or more.
bool usable(const NURBCurveData& c) {
    const int p = c.degree, n = c.numPoints, K = c.numKnots;
    // Knot vectors here hold n + p - 1 knots, with p equal knots at each end instead of p + 1. A
    // cubic with 4 points has 6 knots: three at the start and three at the end.
    if (p < 1 || n < p + 1 || K != n + p - 1 || !c.points || !c.knots || !c.knotMult) return false;
    // Equal weights cancel in the rational quotient, so such a curve is polynomial in fact and
    // unit_copy may drop its weights.
    if (c.rational)
        for (int i = 0; i < n; ++i)
            if (std::fabs(c.weights[i] - c.weights[0]) > 1e-12) return false;
    const double a = c.knots[p - 1], b = c.knots[n - 1];
    // Rejects an empty or reversed range, which unit_copy would otherwise divide by. Written as a
    // negation so that a NaN knot fails too.
    if (!(b - a > 1e-12)) return false;
    for (int k = 0; k < p; ++k)
        if (std::fabs(c.knots[k] - a) > 1e-12 || std::fabs(c.knots[K - 1 - k] - b) > 1e-12)
            return false;
    return true;
}

// A polynomial copy over [0, 1].
int unit_copy(const NURBCurveData& from, NURBCurveData* to) {
    if (copyNURBCurve(&from, to)) return 1;
    // The range runs from knot p - 1 to knot n - 1. For degree 3 and knots 2 2 2 4 6 6 6 that is 2
    // to 6, and the inner knot 4 becomes (4 - 2) / 4 = 0.5.
    const double a = from.knots[from.degree - 1], b = from.knots[from.numPoints - 1];
    for (int k = 0; k < to->numKnots; ++k)
        to->knots[k] = (from.knots[k] - a) / (b - a);
    to->knots[to->numKnots - 1] = 1.0;
    // Sets the end knots to exactly 0 and 1. The usable test lets them differ by up to 1e-12, and
    // later code relies on all curves sharing the same ends.
    for (int k = 0; k < to->degree; ++k) {
        to->knots[k] = 0.0;
        to->knots[to->numKnots - 1 - k] = 1.0;
    }
    to->rational = 0;
    for (int i = 0; i < to->numPoints; ++i)
        to->weights[i] = 1.0;
    // Multiplicities are counted with a fixed tolerance, so they are taken again now that the
    // spacing of the knots has changed.
    getKnotMultip(to->numKnots, to->knots, kNurbKitKnotTol, to->knotMult);
    return 0;
}

// Turns the curve round without changing its shape: the point at x moves to 1 - x. Knots 0 0 0.3 1
// 1 become 0 0 0.7 1 1. This needs a curve over [0, 1], and the weights can stay put because
// unit_copy made them all 1.
void reverse(NURBCurveData* c) {
    std::reverse(c->points, c->points + c->numPoints);
    std::reverse(c->knots, c->knots + c->numKnots);
    for (int k = 0; k < c->numKnots; ++k)
        c->knots[k] = 1.0 - c->knots[k];
    getKnotMultip(c->numKnots, c->knots, kNurbKitKnotTol, c->knotMult);
}

// Runs of the interior knots of a normal-form vector: value and multiplicity.
std::vector<std::pair<double, int>> interior_runs(int p, int n, const double* t, const int* M) {
    std::vector<std::pair<double, int>> runs;
    const int K = n + p - 1;
    // Skips the p end knots on each side. An entry with multiplicity 0 starts no run, and the cap
    // keeps a run from reaching into the end knots. With degree 2 and knots 0 0 0.4 0.4 1 1, k = 2
    // gives the run (0.4, 2), capped at 6 - 2 - 2 = 2.
    for (int k = p; k < K - p; ++k)
        if (M[k] > 0) runs.emplace_back(t[k], std::min(M[k], K - p - k));
    return runs;
}

// Forms the union with the larger multiplicity, not the sum: (0.5, 1) merged with (0.5, 2) and
// (0.7, 1) gives (0.5, 2) and (0.7, 1). Knots within the tolerance count as one and keep the value
// seen first. New runs go at the end, so the list is not sorted.
void merge_runs(std::vector<std::pair<double, int>>& into,
                std::vector<std::pair<double, int>> const& from) {
    for (auto const& run : from) {
        // Plain locals: clang 14 lets no lambda capture a structured binding.
        const double x = run.first;
        const int m = run.second;
        auto it = std::find_if(into.begin(), into.end(), [&](auto const& r) {
            return std::fabs(r.first - x) <= kNurbKitKnotTol;
        });
        if (it == into.end())
            into.emplace_back(x, m);
        else
            it->second = std::max(it->second, m);
    }
}

// Gives 0 for a knot that is absent, so the insertion loops that start from this value add all the
// copies needed.
int run_mult(std::vector<std::pair<double, int>> const& runs, double x) {
    for (auto [y, m] : runs)
        if (std::fabs(x - y) <= kNurbKitKnotTol) return m;
    return 0;
}

// One degree and one knot vector for every curve of the family.
int make_compatible(Curves& family) {
    // Degrees are levelled before any knots are compared, because degree elevation also raises the
    // multiplicity of the interior knots. Runs gathered earlier would be out of date.
    int degree = 0;
    for (NURBCurveData const& c : family)
        degree = std::max(degree, c.degree);
    for (NURBCurveData& c : family) {
        while (c.degree < degree) {
            NURBCurveData up;
            if (degElevCurve(&c, &up)) return 1;
            // The struct is overwritten by a plain copy, so the old arrays must be freed first.
            // The family then owns the arrays of the elevated curve.
            freeNURBCurve(&c);
            c = up;
        }
    }
    std::vector<std::pair<double, int>> all;
    for (NURBCurveData const& c : family)
        merge_runs(all, interior_runs(c.degree, c.numPoints, c.knots, c.knotMult));
    for (NURBCurveData& c : family) {
        // A snapshot taken before inserting, so the counts do not shift as knots go in. If the
        // curve has 0.5 once and the union has it twice, k runs from 1 to 1 and one knot is
        // inserted.
        const auto own = interior_runs(c.degree, c.numPoints, c.knots, c.knotMult);
        for (auto [x, m] : all)
            for (int k = run_mult(own, x); k < m; ++k)
                if (knotInsertion(&c, x)) return 1;
    }
    // With one degree and one knot vector the point counts must agree. A difference means the
    // knots did not match up, and skin would then combine points that do not correspond.
    for (NURBCurveData const& c : family)
        if (c.numPoints != family[0].numPoints) return 1;
    return 0;
}

// Where the two curves meet: the parameter pair nearest the expected one among the local
// minima of their distance, refined by Gauss-Newton. False when they do not meet within tol.
bool meet(const NURBCurveData& a, const NURBCurveData& b, double expectA, double expectB,
          double tol, double* sa, double* tb) {
    // Samples each curve at 49 even parameters and scans the 49 by 49 table of distances for
    // starting points. Scanning the whole table finds several crossings of the same two curves,
    // not just the closest one.
    constexpr int kGrid = 48;
    std::vector<PT3D> pa(kGrid + 1), pb(kGrid + 1);
    for (int i = 0; i <= kGrid; ++i) {
        pa[static_cast<size_t>(i)] = at(a, double(i) / kGrid);
        pb[static_cast<size_t>(i)] = at(b, double(i) / kGrid);
    }
    auto d = [&](int i, int j) {
        return dist(pa[static_cast<size_t>(i)], pb[static_cast<size_t>(j)]);
    };
    bool found = false;
    double bestScore = 0.0;
    for (int i = 0; i <= kGrid; ++i) {
        for (int j = 0; j <= kGrid; ++j) {
            const double here = d(i, j);
            // A cell is a start if no neighbour inside the grid is nearer. Ties pass, so crossings
            // that fall between samples or on the border are still tried, at the cost of some
            // repeated starts.
            bool local = true;
            for (int di = -1; di <= 1 && local; ++di)
                for (int dj = -1; dj <= 1 && local; ++dj) {
                    const int x = i + di, y = j + dj;
                    if ((di || dj) && x >= 0 && y >= 0 && x <= kGrid && y <= kGrid)
                        local = here <= d(x, y);
                }
            if (!local) continue;
            double s = double(i) / kGrid, t = double(j) / kGrid;
            for (int it = 0; it < 50; ++it) {
                constexpr double h = 1e-6;
                const PT3D A = at(a, s), B = at(b, t);
                const PT3D F = add(A, B, -1.0);
                // Central differences that turn one-sided at the ends, since the curve cannot be
                // sampled outside [0, 1]. The division uses the width really spanned: 2e-6 inside,
                // 1e-6 at s = 0 or s = 1.
                const PT3D da = add(at(a, std::min(s + h, 1.0)), at(a, std::max(s - h, 0.0)), -1.0);
                const PT3D db = add(at(b, std::min(t + h, 1.0)), at(b, std::max(t - h, 0.0)), -1.0);
                const double ha = std::min(s + h, 1.0) - std::max(s - h, 0.0);
                const double hb = std::min(t + h, 1.0) - std::max(t - h, 0.0);
                const PT3D Ja{da.x / ha, da.y / ha, da.z / ha};
                // Negated because the residual F is A - B, so its derivative by t is minus the
                // tangent of b.
                const PT3D Jb{-db.x / hb, -db.y / hb, -db.z / hb};
                auto dot = [](PT3D u, PT3D v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
                // The normal equations of the least-squares step, two unknowns, solved by Cramer's
                // rule for ds and dt.
                const double m11 = dot(Ja, Ja), m12 = dot(Ja, Jb), m22 = dot(Jb, Jb);
                const double r1 = -dot(Ja, F), r2 = -dot(Jb, F);
                const double det = m11 * m22 - m12 * m12;
                // The determinant vanishes when the tangents are parallel or one of them is zero.
                // The current pair is then kept and still has to pass the distance test below.
                if (!(std::fabs(det) > 1e-300)) break;
                const double ds = (r1 * m22 - r2 * m12) / det, dt = (m11 * r2 - m12 * r1) / det;
                s = std::clamp(s + ds, 0.0, 1.0);
                t = std::clamp(t + dt, 0.0, 1.0);
                if (std::fabs(ds) + std::fabs(dt) < 1e-14) break;
            }
            // Refinement may stop at a near miss, as a local minimum need not be a crossing. Only
            // pairs whose points lie within tol count, and a NaN distance is refused as well.
            if (!(dist(at(a, s), at(b, t)) <= tol)) continue;
            // Among real crossings the one nearest the expected parameters wins, not the one with
            // the smallest gap. With (1, 0.5) expected, crossings at (0.1, 0.5) and (0.9, 0.5)
            // score 0.9 and 0.1, so the second is taken.
            const double score = std::fabs(s - expectA) + std::fabs(t - expectB);
            if (!found || score < bestScore) {
                found = true;
                bestScore = score;
                *sa = s;
                *tb = t;
            }
        }
    }
    return found;
}

// Averaging knots (normal form) for interpolation at the parameters, degree q, over [0, 1].
std::vector<double> averaging_knots(std::vector<double> const& x, int q) {
    const int m = static_cast<int>(x.size());
    std::vector<double> t(static_cast<size_t>(q), 0.0);
    // Each interior knot is the mean of q successive parameters, leaving out the first and last.
    // For 0, 0.25, 0.5, 0.75, 1 and q = 3 there is one, (0.25 + 0.5 + 0.75) / 3 = 0.5, so the
    // result is 0 0 0 0.5 1 1 1. The parameters must ascend for the knots to ascend.
    for (int k = 1; k <= m - q - 1; ++k) {
        double sum = 0.0;
        for (int i = k; i < k + q; ++i)
            sum += x[static_cast<size_t>(i)];
        t.push_back(sum / q);
    }
    t.insert(t.end(), static_cast<size_t>(q), 1.0);
    return t;
}

// Solves N c = r for every column of r (rows: parameters, columns: data), N the collocation
// matrix of the degree-q basis over the knots at x. False when the matrix is singular.
bool interpolate(std::vector<double> const& x, int q, std::vector<double> const& knots,
                 std::vector<std::vector<PT3D>>& rhs) {
    const int m = static_cast<int>(x.size());
    std::vector<int> mult(knots.size() + 1);
    getKnotMultip(static_cast<int>(knots.size()), knots.data(), kNurbKitKnotTol, mult.data());
    std::vector<PT3D> unit(static_cast<size_t>(m), PT3D{0, 0, 0});
    std::vector<double> w(static_cast<size_t>(m), 1.0);
    std::vector<std::vector<double>> N(static_cast<size_t>(m),
                                       std::vector<double>(static_cast<size_t>(m), 0.0));
    for (int l = 0; l < m; ++l) {
        // With a single control point at x = 1 and the rest at zero, the curve's x coordinate is
        // the basis function l itself. Evaluating it at each parameter fills column l of N, and
        // the point is reset before the next column.
        unit[static_cast<size_t>(l)].x = 1.0;
        for (int i = 0; i < m; ++i) {
            PT3D p{0, 0, 0};
            if (nurbCurveEval(0, q, m, unit.data(), w.data(), knots.data(), mult.data(),
                              x[static_cast<size_t>(i)], &p, nullptr))
                return false;
            N[static_cast<size_t>(i)][static_cast<size_t>(l)] = p.x;
        }
        unit[static_cast<size_t>(l)].x = 0.0;
    }
    for (int c = 0; c < m; ++c) {
        // Partial pivoting: the largest entry left in the column is brought up. If even that is no
        // more than 1e-12, the parameters and knots do not determine the points. The right-hand
        // rows are swapped along with N to keep each equation whole.
        int piv = c;
        for (int r = c + 1; r < m; ++r)
            if (std::fabs(N[static_cast<size_t>(r)][static_cast<size_t>(c)]) >
                std::fabs(N[static_cast<size_t>(piv)][static_cast<size_t>(c)]))
                piv = r;
        if (!(std::fabs(N[static_cast<size_t>(piv)][static_cast<size_t>(c)]) > 1e-12)) return false;
        std::swap(N[static_cast<size_t>(piv)], N[static_cast<size_t>(c)]);
        std::swap(rhs[static_cast<size_t>(piv)], rhs[static_cast<size_t>(c)]);
        for (int r = c + 1; r < m; ++r) {
            const double f = N[static_cast<size_t>(r)][static_cast<size_t>(c)] /
                             N[static_cast<size_t>(c)][static_cast<size_t>(c)];
            if (f == 0.0) continue;
            for (int k = c; k < m; ++k)
                N[static_cast<size_t>(r)][static_cast<size_t>(k)] -=
                    f * N[static_cast<size_t>(c)][static_cast<size_t>(k)];
            for (size_t k = 0; k < rhs[static_cast<size_t>(r)].size(); ++k)
                rhs[static_cast<size_t>(r)][k] =
                    add(rhs[static_cast<size_t>(r)][k], rhs[static_cast<size_t>(c)][k], -f);
        }
    }
    // Back substitution from the last row up, so the rows k > r already hold solved control
    // points. The answer replaces rhs, in which row l is now the control point index and no longer
    // a parameter index.
    for (int r = m - 1; r >= 0; --r) {
        for (int k = r + 1; k < m; ++k)
            for (size_t j = 0; j < rhs[static_cast<size_t>(r)].size(); ++j)
                rhs[static_cast<size_t>(r)][j] =
                    add(rhs[static_cast<size_t>(r)][j], rhs[static_cast<size_t>(k)][j],
                        -N[static_cast<size_t>(r)][static_cast<size_t>(k)]);
        const double f = 1.0 / N[static_cast<size_t>(r)][static_cast<size_t>(r)];
        for (PT3D& p : rhs[static_cast<size_t>(r)])
            p = {p.x * f, p.y * f, p.z * f};
    }
    return true;
}

// A polynomial surface record of the degrees, knots (normal form) and point counts.
int make_surface(int pu, std::vector<double> const& ku, int pv, std::vector<double> const& kv,
                 NURBSurfaceDataStruct* s) {
    // Degrees and counts are filled in before allocSurfPoints, which gets nothing but the record.
    // The point count K - p + 1 is the inverse of the knot count rule checked in usable.
    s->degreeU = pu;
    s->degreeV = pv;
    s->numKnotsU = static_cast<int>(ku.size());
    s->numKnotsV = static_cast<int>(kv.size());
    s->numPointsU = s->numKnotsU - pu + 1;
    s->numPointsV = s->numKnotsV - pv + 1;
    s->knotsU = zalloc<double>(s->numKnotsU + 3);
    s->knotsV = zalloc<double>(s->numKnotsV + 3);
    s->knotMultU = zalloc<int>(s->numKnotsU + 3);
    s->knotMultV = zalloc<int>(s->numKnotsV + 3);
    // On failure the arrays obtained so far stay in the record, and the caller frees them:
    // SurfaceOwner for the skins and the tensor, an explicit call for the final result.
    if (!s->knotsU || !s->knotsV || !s->knotMultU || !s->knotMultV || allocSurfPoints(s)) return 1;
    std::memcpy(s->knotsU, ku.data(), sizeof(double) * ku.size());
    std::memcpy(s->knotsV, kv.data(), sizeof(double) * kv.size());
    getKnotMultip(s->numKnotsU, s->knotsU, kNurbKitKnotTol, s->knotMultU);
    getKnotMultip(s->numKnotsV, s->knotsV, kNurbKitKnotTol, s->knotMultV);
    return 0;
}

std::vector<double> knots_of(const NURBCurveData& c) {
    return {c.knots, c.knots + c.numKnots};
}

// The compatible family interpolated across the other direction at x: points (k, l) with k
// along the curves, l across; transposed when the curves run along v.
int skin(Curves const& family, std::vector<double> const& x, bool alongU,
         NURBSurfaceDataStruct* s) {
    // Two curves are joined linearly, three by a quadratic, four or more by a cubic, since
    // interpolating m curves allows at most degree m - 1.
    const int m = static_cast<int>(family.size()), q = std::min(3, m - 1);
    const std::vector<double> across = averaging_knots(x, q);
    std::vector<std::vector<PT3D>> rhs(static_cast<size_t>(m));
    // One row per curve, one column per control point. Interpolating control points is enough: the
    // curves share one basis, so at parameter x[i] the surface's control points combine to those
    // of curve i. This is why make_compatible has to run first.
    for (int i = 0; i < m; ++i)
        rhs[static_cast<size_t>(i)].assign(family[static_cast<size_t>(i)].points,
                                           family[static_cast<size_t>(i)].points +
                                               family[static_cast<size_t>(i)].numPoints);
    if (!interpolate(x, q, across, rhs)) return 1;
    const NURBCurveData& c = family[0];
    if (alongU ? make_surface(c.degree, knots_of(c), q, across, s)
               : make_surface(q, across, c.degree, knots_of(c), s))
        return 1;
    for (int k = 0; k < c.numPoints; ++k)
        for (int l = 0; l < m; ++l)
            (alongU ? s->points[k][l] : s->points[l][k]) =
                rhs[static_cast<size_t>(l)][static_cast<size_t>(k)];
    return 0;
}

// All surfaces to one degree and one knot vector in both directions.
int common_form(std::vector<NURBSurfaceDataStruct*> const& all) {
    // Direction 0 is u and 1 is v. Each pass follows the order of make_compatible: degrees first,
    // then the union of the knots, then the insertions that are missing.
    for (int dir = 0; dir < 2; ++dir) {
        int degree = 0;
        for (NURBSurfaceDataStruct* s : all)
            degree = std::max(degree, dir == 0 ? s->degreeU : s->degreeV);
        for (NURBSurfaceDataStruct* s : all) {
            while ((dir == 0 ? s->degreeU : s->degreeV) < degree) {
                NURBSurfaceDataStruct up;
                if (degElevSurf(dir, s, &up)) return 1;
                // As with the curves, the old arrays are freed before the plain copy replaces the
                // pointers, so the SurfaceOwner around this record later frees the new ones.
                freeNURBSurface(s);
                *s = up;
            }
        }
        auto runs = [dir](const NURBSurfaceDataStruct* s) {
            return dir == 0 ? interior_runs(s->degreeU, s->numPointsU, s->knotsU, s->knotMultU)
                            : interior_runs(s->degreeV, s->numPointsV, s->knotsV, s->knotMultV);
        };
        std::vector<std::pair<double, int>> union_runs;
        for (NURBSurfaceDataStruct* s : all)
            merge_runs(union_runs, runs(s));
        for (NURBSurfaceDataStruct* s : all) {
            const auto own = runs(s);
            for (auto [x, m] : union_runs)
                for (int k = run_mult(own, x); k < m; ++k)
                    if (addSurfSeg(dir, s, x)) return 1;
        }
    }
    // The final sum walks all three point grids with the same indexes, so unequal counts must stop
    // here.
    for (NURBSurfaceDataStruct* s : all)
        if (s->numPointsU != all[0]->numPointsU || s->numPointsV != all[0]->numPointsV) return 1;
    return 0;
}

} // namespace

// Returns 0 on success, 1 for unusable input or a failed step, and 2 when the curves do not form
// an ordered grid: a missing crossing, or crossing parameters that do not increase. The output is
// written only on success; its arrays then belong to the caller, and whatever it held before is
// overwritten without being freed.
int gordonSurface(int countU, const NURBCurveData* uCurves, int countV,
                  const NURBCurveData* vCurves, double tol, NURBSurfaceDataStruct* out) {
    if (!out || !uCurves || !vCurves || countU < 2 || countV < 2) return 1;
    Curves U, V;
    CurvesOwner ownU{U}, ownV{V};
    for (int i = 0; i < countU + countV; ++i) {
        const NURBCurveData& c = i < countU ? uCurves[i] : vCurves[i - countU];
        if (!usable(c)) return 1;
        // Work is done on copies, so the caller's curves are not reversed, elevated or refined.
        // Pushing the struct hands its arrays to the vector, whose owner frees them.
        NURBCurveData copy;
        if (unit_copy(c, &copy)) return 1;
        (i < countU ? U : V).push_back(copy);
    }
    const int m = countU, n = countV;
    // s[i][j]: parameter along U curve i where V curve j crosses it; t[i][j] along V curve j.
    std::vector<std::vector<double>> s(static_cast<size_t>(m),
                                       std::vector<double>(static_cast<size_t>(n)));
    auto t = s;
    std::vector<std::vector<PT3D>> X(static_cast<size_t>(m),
                                     std::vector<PT3D>(static_cast<size_t>(n)));
    auto crossings = [&]() {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                // Crossings are expected at even spacing: with three V curves, the middle one is
                // looked for near 0.5 on each U curve. The test for at least two curves per family
                // keeps these divisions from being by zero.
                if (!meet(U[static_cast<size_t>(i)], V[static_cast<size_t>(j)], double(j) / (n - 1),
                          double(i) / (m - 1), tol,
                          &s[static_cast<size_t>(i)][static_cast<size_t>(j)],
                          &t[static_cast<size_t>(i)][static_cast<size_t>(j)]))
                    return false;
                // The two curves may miss each other by up to tol, so the midpoint of their two
                // points stands for the crossing.
                X[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                    add(at(U[static_cast<size_t>(i)],
                           s[static_cast<size_t>(i)][static_cast<size_t>(j)]),
                        at(V[static_cast<size_t>(j)],
                           t[static_cast<size_t>(i)][static_cast<size_t>(j)]));
                X[static_cast<size_t>(i)][static_cast<size_t>(j)] = {
                    X[static_cast<size_t>(i)][static_cast<size_t>(j)].x / 2,
                    X[static_cast<size_t>(i)][static_cast<size_t>(j)].y / 2,
                    X[static_cast<size_t>(i)][static_cast<size_t>(j)].z / 2};
            }
        return true;
    };
    if (!crossings()) return 2;
    // Each curve runs the way its family's order goes.
    bool turned = false;
    // A curve that meets the last cross curve before the first runs against the order of the
    // family. Reversing a U curve leaves the parameters on the V curves as they are, so t can
    // still be used in the next loop.
    for (int i = 0; i < m; ++i)
        if (s[static_cast<size_t>(i)][0] > s[static_cast<size_t>(i)][static_cast<size_t>(n - 1)])
            reverse(&U[static_cast<size_t>(i)]), turned = true;
    for (int j = 0; j < n; ++j)
        if (t[0][static_cast<size_t>(j)] > t[static_cast<size_t>(m - 1)][static_cast<size_t>(j)])
            reverse(&V[static_cast<size_t>(j)]), turned = true;
    // Reversal turns s into 1 - s and may change which of several crossings is nearest the
    // expected place, so the whole table is computed again.
    if (turned && !crossings()) return 2;
    std::vector<double> u(static_cast<size_t>(n), 0.0), v(static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            // Skinning needs one parameter per curve, so the crossings are averaged over the other
            // family. If a V curve meets three U curves at 0.4, 0.5 and 0.6, it is placed at u =
            // 0.5.
            u[static_cast<size_t>(j)] += s[static_cast<size_t>(i)][static_cast<size_t>(j)] / m;
            v[static_cast<size_t>(i)] += t[static_cast<size_t>(i)][static_cast<size_t>(j)] / n;
        }
    // The parameters must increase by more than 1e-6. Two equal ones would give equal rows in the
    // collocation matrix, and out-of-order ones would break the averaged knots.
    for (int j = 0; j + 1 < n; ++j)
        if (!(u[static_cast<size_t>(j + 1)] - u[static_cast<size_t>(j)] > 1e-6)) return 2;
    for (int i = 0; i + 1 < m; ++i)
        if (!(v[static_cast<size_t>(i + 1)] - v[static_cast<size_t>(i)] > 1e-6)) return 2;
    // Can follow the crossing search because degree elevation and knot insertion keep both shape
    // and parametrization, so u and v stay valid.
    if (make_compatible(U) || make_compatible(V)) return 1;

    SurfaceOwner skinU, skinV, tensor;
    if (skin(U, v, true, &skinU.s) || skin(V, u, false, &skinV.s)) return 1;
    // The same degrees and knots that skin chooses across each family. The tensor thus
    // interpolates just as the skins do, and where a V curve passes through the crossing at v[i],
    // skinV and the tensor cancel there and leave the U curve.
    const int r = std::min(3, n - 1), q = std::min(3, m - 1);
    const std::vector<double> ku = averaging_knots(u, r), kv = averaging_knots(v, q);
    std::vector<std::vector<PT3D>> rows(static_cast<size_t>(n),
                                        std::vector<PT3D>(static_cast<size_t>(m)));
    // The solver works along the first index, so the crossings are turned to have u first. The
    // first solve handles u for each U curve; the result is turned again and solved in v, which
    // gives the tensor's control points.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            rows[static_cast<size_t>(j)][static_cast<size_t>(i)] =
                X[static_cast<size_t>(i)][static_cast<size_t>(j)];
    if (!interpolate(u, r, ku, rows)) return 1;
    std::vector<std::vector<PT3D>> cols(static_cast<size_t>(m),
                                        std::vector<PT3D>(static_cast<size_t>(n)));
    for (int i = 0; i < m; ++i)
        for (int a = 0; a < n; ++a)
            cols[static_cast<size_t>(i)][static_cast<size_t>(a)] =
                rows[static_cast<size_t>(a)][static_cast<size_t>(i)];
    if (!interpolate(v, q, kv, cols)) return 1;
    if (make_surface(r, ku, q, kv, &tensor.s)) return 1;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < m; ++b)
            tensor.s.points[a][b] = cols[static_cast<size_t>(b)][static_cast<size_t>(a)];

    // Control points can be added only over the same basis, so all three surfaces are brought to
    // common degrees and knots before the sum.
    if (common_form({&skinU.s, &skinV.s, &tensor.s})) return 1;
    NURBSurfaceDataStruct result;
    const NURBSurfaceDataStruct& A = skinU.s;
    if (make_surface(A.degreeU, {A.knotsU, A.knotsU + A.numKnotsU}, A.degreeV,
                     {A.knotsV, A.knotsV + A.numKnotsV}, &result)) {
        // The result has no SurfaceOwner, because on success its arrays pass to the caller. This
        // one failing path has to free it by hand.
        freeNURBSurface(&result);
        return 1;
    }
    // Both skins contain the crossings, so these are counted twice and the tensor takes one away:
    // X + X - X = X. With a shared basis and a polynomial form, summing control points sums the
    // surfaces.
    for (int i = 0; i < result.numPointsU; ++i)
        for (int j = 0; j < result.numPointsV; ++j)
            result.points[i][j] =
                add(add(A.points[i][j], skinV.s.points[i][j]), tensor.s.points[i][j], -1.0);
    *out = result;
    return 0;
}
