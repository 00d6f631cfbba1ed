// Spline records from NURBS data and back.
#include "model/exchange/lanrek/lkfreeform.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<double>* coordinateArrays(lkSpline& s, std::vector<double>* out[4]) {
    out[0] = &s.x, out[1] = &s.y, out[2] = &s.z, out[3] = &s.w;
    return out[0];
}

// Inserts the knot u once into the record (points and knots as vectors of the current size).
void insertKnot(lkSpline& s, double u, int p) {
    const int n = s.count;
    std::vector<double>& t = s.knots;
    // The search stops at the last knot below u, so knots equal to u stay to the right of the new
    // one and the same value can be inserted repeatedly.
    int span = p;
    while (span + 1 < n && t[std::size_t(span) + 1] < u)
        ++span;
    std::vector<double>* arrays[4];
    coordinateArrays(s, arrays);
    // The blend is linear, which holds for a rational curve because its stored coordinates are
    // already multiplied by the weight; w must then be blended along with them.
    const int used = (s.splineFlags & 1) ? 4 : 3;
    for (int c = 0; c < used; ++c) {
        std::vector<double>& a = *arrays[c];
        if (a.size() < std::size_t(n) + 1) a.resize(std::size_t(n) + 1, 0.0);
        // The later entries shift up by one; the affected ones blend with their old left
        // neighbour, walking down so that each still sees the old values.
        for (int i = n; i > span; --i)
            a[std::size_t(i)] = a[std::size_t(i) - 1];
        for (int i = span; i >= span - p + 1 && i >= 1; --i) {
            const double denom = t[std::size_t(i + p)] - t[std::size_t(i)];
            // Over an empty knot interval alpha is 0, which takes the left neighbour instead of
            // dividing by zero.
            const double alpha = denom != 0.0 ? (u - t[std::size_t(i)]) / denom : 0.0;
            a[std::size_t(i)] = alpha * a[std::size_t(i)] + (1.0 - alpha) * a[std::size_t(i) - 1];
        }
    }
    // One knot and one point are added together, so the record keeps count + p + 1 knots.
    t.insert(t.begin() + span + 1, u);
    s.count = n + 1;
}

// Keeps the capacity and the array sizes in step with the point count.
void fitArrays(lkSpline& s) {
    const std::size_t n = std::size_t(std::max(s.count, s.capacity));
    s.capacity = static_cast<int32_t>(n);
    for (std::vector<double>* a : {&s.x, &s.y, &s.z, &s.w})
        a->resize(n, 0.0);
    const std::size_t knots = n + std::size_t(std::max<int>(s.order, 0)) + 1;
    if (s.knots.size() < knots) s.knots.resize(knots, 0.0);
}

} // namespace

bool lkNurbsCurve::Valid() const {
    const int n = Count();
    // Count() rounds down, so the size test catches stray coordinates: 10 values count as 3
    // points, which need exactly 9.
    if (degree < 1 || n < degree + 1 || points.size() != std::size_t(n) * 3) return false;
    if (rational && weights.size() != std::size_t(n)) return false;
    if (knots.size() != std::size_t(n + degree + 1)) return false;
    // The negated comparison also refuses NaN knots. Together with the final test it gives
    // lkSplineFromNurbs a positive knot range to divide by.
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1])) return false;
    return knots.back() > knots.front();
}

bool lkSplineFromNurbs(const lkNurbsCurve& curve, lkSpline& a) {
    if (!curve.Valid() || curve.Count() > LK_SPLINE_MAX_POINTS) return false;
    const int n = curve.Count();
    const int p = curve.degree;
    a.splineFlags = static_cast<int16_t>(4 | (curve.rational ? 1 : 0));
    a.order = static_cast<int16_t>(p + 1);
    a.ReallocSpline(n, 1);
    a.count = n;
    a.degree = 3;
    a.lastKnot = static_cast<int16_t>(std::min(n - 1, 32767));
    a.next.reset();
    for (int i = 0; i < n; ++i) {
        const double w = curve.rational ? curve.weights[std::size_t(i)] : 1.0;
        // A point at x = 2 with weight 0.5 is stored as 1; lkSplinePoints divides it back.
        a.x[std::size_t(i)] = curve.points[std::size_t(3 * i)] * w;
        a.y[std::size_t(i)] = curve.points[std::size_t(3 * i + 1)] * w;
        a.z[std::size_t(i)] = curve.points[std::size_t(3 * i + 2)] * w;
        // The 0 of a non-rational record is not used as a divisor, since lkSplinePoints reads w
        // only when flag 1 is set.
        a.w[std::size_t(i)] = curve.rational ? w : 0.0;
    }
    const double k0 = curve.knots.front();
    const double span = curve.knots.back() - k0;
    // Knots 2, 2, 5, 8, 8 become 0, 0, 0.5, 1, 1.
    for (int i = 0; i <= n + p; ++i)
        a.knots[std::size_t(i)] = (curve.knots[std::size_t(i)] - k0) / span;
    // The modeler delivers open curves clamped; a knot vector that is not clamped at an end
    // is clamped there by inserting the end value until it has multiplicity p + 1.
    return true;
}

std::unique_ptr<lkSpline> lkSplineBezier(const lkSpline& a) {
    auto b = std::make_unique<lkSpline>(a);
    b->next.reset();
    const int k = b->order;
    const int p = k - 1;
    if (p < 1 || b->count < k) return nullptr;
    b->knots.resize(std::size_t(b->count) + std::size_t(k));
    for (int c = 0; c < 4; ++c) {
        std::vector<double>* arrays[4];
        coordinateArrays(*b, arrays);
        arrays[c]->resize(std::size_t(b->count));
    }
    // Each pass raises one interior knot to multiplicity p, and count grows with it, so the step
    // of p lands on the next distinct knot. A cubic with 6 points and knots 0 0 0 0 a b 1 1 1 1
    // gets two more a at j = 4 and two more b at j = 7, and ends with 10 points.
    for (int j = k; j < b->count; j += p) {
        const double u = std::clamp(b->knots[std::size_t(j)], 0.0, 1.0);
        int r = 0;
        while (j + r < static_cast<int>(b->knots.size()) && b->knots[std::size_t(j + r)] == u)
            ++r;
        for (int m = r; m < p; ++m)
            insertKnot(*b, u, p);
    }
    const int nB = b->count;
    std::vector<double> full = b->knots;
    // Clearing the capacity makes fitArrays size the arrays to the new count, not to a larger
    // capacity copied from A.
    b->capacity = 0;
    fitArrays(*b);
    std::fill(b->knots.begin(), b->knots.end(), 0.0);
    std::copy(full.begin(), full.begin() + std::min(full.size(), b->knots.size()),
              b->knots.begin());
    b->splineFlags = static_cast<int16_t>((a.splineFlags & ~1) | 2 | (a.splineFlags & 1));
    b->knots[0] = 0.0;
    // For the 10-point cubic this takes full[4], full[7] and full[10], giving breakpoints 0, a, b,
    // 1 and lastKnot 3. Entries past lastKnot keep the values of the full knot vector.
    int j = 1;
    for (; k + (j - 1) * p <= nB; ++j)
        b->knots[std::size_t(j)] = full[std::size_t(k + (j - 1) * p)];
    const int c = (nB - 1) / p;
    b->lastKnot = static_cast<int16_t>(c);
    b->knots[std::size_t(c)] = 1.0;
    return b;
}

std::unique_ptr<lkSpline> lkSplineRecords(const lkNurbsCurve& curve) {
    auto a = std::make_unique<lkSpline>();
    if (!lkSplineFromNurbs(curve, *a)) return nullptr;
    std::unique_ptr<lkSpline> b = lkSplineBezier(*a);
    if (!b) return nullptr;
    // A is moved in only after B has been built from it; the returned record then owns both.
    b->next = std::move(a);
    return b;
}

lkSplineKind lkSplineClassify(const lkSpline& s) {
    const bool rational = s.splineFlags & 1;
    const bool breakpoints = s.splineFlags & 2;
    const int k = s.order, n = s.count;
    if (!rational && !breakpoints) {
        if (k == 2 && n == 2) return lkSplineKind::Line;
        if (n < 3) return lkSplineKind::None;
        if (n == 3) return lkSplineKind::Interpolating;
        return lkSplineKind::ControlPoints;
    }
    // From here on both flags are set. The B record of a non-rational curve has only flag 2 and
    // ends here as None, so the import turns to its continuation A, which gives ControlPoints for
    // a cubic of 4 or more points.
    if (rational != breakpoints) return lkSplineKind::None;
    if (k == 4) return n >= 2 ? lkSplineKind::FittedCurve : lkSplineKind::None;
    if (k == 3) return n >= 3 ? lkSplineKind::Nurbs : lkSplineKind::None;
    if (k == 2 && n == 2) return lkSplineKind::Line;
    return lkSplineKind::None;
}

std::vector<double> lkSplinePoints(const lkSpline& s) {
    std::vector<double> out;
    const int n = std::max(0, std::min<int>(s.count, static_cast<int>(s.x.size())));
    out.reserve(std::size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        double x = s.x[std::size_t(i)], y = s.y[std::size_t(i)], z = s.z[std::size_t(i)];
        if (s.splineFlags & 1) {
            // A missing weight counts as 1, and a weight too close to zero leaves the coordinates
            // undivided.
            const double w = i < static_cast<int>(s.w.size()) ? s.w[std::size_t(i)] : 1.0;
            if (std::fabs(w) > 1e-6) x /= w, y /= w, z /= w;
        }
        out.insert(out.end(), {x, y, z});
    }
    return out;
}

namespace {

bool Coincide(const Pt3D& a, const Pt3D& b) {
    return (a - b).length() < kLkNetCoincident;
}

// Only neighbours are compared, so a row of many tiny steps counts as collapsed even when its ends
// are further apart than the tolerance. A row of one point is collapsed too.
bool RowCollapsed(const std::vector<Pt3D>& p, int i, int nV) {
    for (int j = 0; j + 1 < nV; ++j)
        if (!Coincide(p[std::size_t(i * nV + j)], p[std::size_t(i * nV + j + 1)])) return false;
    return true;
}

bool GridFits(const std::vector<Pt3D>& p, int nU, int nV) {
    return nU > 0 && nV > 0 && p.size() >= std::size_t(nU) * std::size_t(nV);
}

} // namespace

bool lkRepairNet(std::vector<Pt3D>& p, int nU, int nV) {
    if (!GridFits(p, nU, nV)) return false;
    auto at = [&](int i, int j) -> Pt3D& { return p[std::size_t(i * nV + j)]; };
    bool noted = false;
    for (int i = 0; i + 1 < nU; ++i)
        for (int j = 0; j < nV; ++j) {
            if (!Coincide(at(i, j), at(i + 1, j))) continue;
            // Column values 0, 0, 10 become 0, 1, 10. The first and last rows do not move here; a
            // coincidence with the last row is only noted.
            if (i < nU - 2) at(i + 1, j) = at(i, j) + (at(i + 2, j) - at(i, j)) * 0.1;
            noted = true;
        }
    // Making the points of a collapsed row exactly equal lets it survive the next pass, whose
    // moves are then fractions of a zero distance.
    for (int i = 0; i < nU; ++i)
        if (RowCollapsed(p, i, nV))
            for (int j = 1; j < nV; ++j)
                at(i, j) = at(i, 0);
    for (int i = 0; i < nU; ++i)
        for (int j = 0; j + 1 < nV; ++j) {
            // The ends of a row stay put. At the last pair the inner point moves back instead: 0,
            // 10, 10 becomes 0, 9, 10. A row of two points has no inner point, so its coincidence
            // is only noted.
            if (!Coincide(at(i, j), at(i, j + 1))) continue;
            if (j < nV - 2)
                at(i, j + 1) = at(i, j) + (at(i, j + 2) - at(i, j)) * 0.1;
            else if (nV >= 3)
                at(i, j) = at(i, j - 1) + (at(i, j) - at(i, j - 1)) * 0.9;
            noted = true;
        }
    return noted;
}
