/*
 * Builds the curve and surface records that tests feed to the kit, and offers helpers to sample
 * and compare them. Both makers take full-form knots, copy them in, compute the markers and then
 * let the kit convert the knots, in that order, because the conversion is handed the markers. Wavy
 * builds on the surface maker to give one fixed shape. The records own their arrays, so a test
 * releases them with freeNURBCurve or freeNURBSurface.
 */
#pragma once
// Small NURBS records for the kit's tests: curves and surfaces built from full-form knots and
// brought to the kit's normal form, and deep comparison of records.

#include "foundation/surfaces/nurbkit.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace nurbkit_test {

// A curve record in the normal form (markers rebuilt), arrays with spare room.
inline NURBCurveData MakeCurve(int degree, std::vector<PT3D> const& pts,
                               std::vector<double> const& fullKnots,
                               std::vector<double> const& weights = {}) {
    // An empty weight list makes a plain curve whose weights are filled with 1; otherwise there
    // must be one weight per point. The full form needs pts.size() + degree + 1 knots.
    NURBCurveData c;
    c.degree = degree;
    c.rational = weights.empty() ? 0 : 1;
    c.numPoints = static_cast<int>(pts.size());
    c.numKnots = static_cast<int>(fullKnots.size());
    c.points = static_cast<PT3D*>(nurbCalloc(c.numPoints, sizeof(PT3D)));
    c.weights = static_cast<double*>(nurbCalloc(c.numPoints, sizeof(double)));
    c.knots = static_cast<double*>(nurbCalloc(c.numKnots + 3, sizeof(double)));
    c.knotMult = static_cast<int*>(nurbCalloc(c.numKnots + 3, sizeof(int)));
    for (int i = 0; i < c.numPoints; ++i) {
        c.points[i] = pts[size_t(i)];
        c.weights[i] = weights.empty() ? 1.0 : weights[size_t(i)];
    }
    std::memcpy(c.knots, fullKnots.data(), sizeof(double) * fullKnots.size());
    getKnotMultip(c.numKnots, c.knots, kNurbDataKnotTol, c.knotMult);
    int converted = 0;
    // Takes numKnots by address because the normal form has fewer knots than the full one. The
    // count must not be read as final before this call.
    knotsIGES2Normal(c.degree, c.numPoints, &c.numKnots, c.knots, c.knotMult, &converted);
    return c;
}

// A surface record in the normal form; point (i, j) from f(i, j), weight from w(i, j) when
// rational.
template <class F, class W>
NURBSurfaceDataStruct MakeSurface(int pu, int nu, std::vector<double> const& ku, int pv, int nv,
                                  std::vector<double> const& kv, F f, bool rational, W w) {
    NURBSurfaceDataStruct s;
    s.degreeU = pu;
    s.numPointsU = nu;
    s.degreeV = pv;
    s.numPointsV = nv;
    s.rational = rational ? 1 : 0;
    // Needs the point counts set above, since they give the size of the net.
    allocSurfPoints(&s);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            s.points[i][j] = f(i, j);
            s.weights[i][j] = rational ? w(i, j) : 1.0;
        }
    s.numKnotsU = static_cast<int>(ku.size());
    s.numKnotsV = static_cast<int>(kv.size());
    s.knotsU = static_cast<double*>(nurbCalloc(s.numKnotsU + 3, sizeof(double)));
    s.knotsV = static_cast<double*>(nurbCalloc(s.numKnotsV + 3, sizeof(double)));
    s.knotMultU = static_cast<int*>(nurbCalloc(s.numKnotsU + 3, sizeof(int)));
    s.knotMultV = static_cast<int*>(nurbCalloc(s.numKnotsV + 3, sizeof(int)));
    std::memcpy(s.knotsU, ku.data(), sizeof(double) * ku.size());
    std::memcpy(s.knotsV, kv.data(), sizeof(double) * kv.size());
    getKnotMultip(s.numKnotsU, s.knotsU, kNurbDataKnotTol, s.knotMultU);
    getKnotMultip(s.numKnotsV, s.knotsV, kNurbDataKnotTol, s.knotMultV);
    int flags[6] = {};
    // Handles both directions in one call, where the curve maker converts its single vector. The
    // flags are not looked at.
    fixKnots(0, &s, nullptr, nullptr, nullptr, flags);
    return s;
}

// A wavy rational or plain bicubic of 7 x 6 points with double interior knots.
inline NURBSurfaceDataStruct Wavy(bool rational) {
    // Eleven U knots are 7 + 3 + 1 and ten V knots 6 + 3 + 1. The knot 0.7 is single while 0.3 and
    // 0.5 are double, so both kinds are covered. The weights run from 0.6 to 1.5; point (1, 1)
    // gets 0.6 + 0.15 * (8 % 7) = 0.75.
    return MakeSurface(
        3, 7, {0, 0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1, 1}, 3, 6, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1},
        [](int i, int j) {
            return PT3D{i * 1.0 + 0.1 * j, j * 1.3,
                        0.6 * std::sin(i * 0.9) * std::cos(j * 0.7) + 0.2 * i};
        },
        rational, [](int i, int j) { return 0.6 + 0.15 * ((i * 3 + j * 5) % 7); });
}

inline double Dist(PT3D a, PT3D b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The point goes out through p and the weight is the return value.
inline double CurvePt(NURBCurveData const& c, double x, PT3D* p) {
    double w = 0;
    nurbCurveEval(c.rational, c.degree, c.numPoints, c.points, c.weights, c.knots, c.knotMult, x, p,
                  &w);
    return w;
}

// Counts are compared first, so the loops below can index both records with the limits of one.
// Points are compared byte by byte, which tells 0.0 from -0.0, while knots and weights are
// compared by value. There is no tolerance, so a match shows that an operation left the surface as
// it was.
inline bool SameSurface(NURBSurfaceDataStruct const& a, NURBSurfaceDataStruct const& b) {
    if (a.degreeU != b.degreeU || a.degreeV != b.degreeV || a.numPointsU != b.numPointsU ||
        a.numPointsV != b.numPointsV || a.numKnotsU != b.numKnotsU || a.numKnotsV != b.numKnotsV ||
        a.rational != b.rational)
        return false;
    for (int k = 0; k < a.numKnotsU; ++k)
        if (a.knotsU[k] != b.knotsU[k] || a.knotMultU[k] != b.knotMultU[k]) return false;
    for (int k = 0; k < a.numKnotsV; ++k)
        if (a.knotsV[k] != b.knotsV[k] || a.knotMultV[k] != b.knotMultV[k]) return false;
    for (int i = 0; i < a.numPointsU; ++i)
        for (int j = 0; j < a.numPointsV; ++j)
            if (std::memcmp(&a.points[i][j], &b.points[i][j], sizeof(PT3D)) ||
                a.weights[i][j] != b.weights[i][j])
                return false;
    return true;
}

} // namespace nurbkit_test
