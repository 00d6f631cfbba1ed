// Gordon surfaces of the kit: through every curve of a net cut from a known surface, whatever
// the curves' degrees, knots, ranges and directions; nets whose curves miss are refused.
#include "foundation/surfaces/tests/nurbkit_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nurbkit_test;

namespace {

// The basis values of one direction of the surface at x.
std::vector<double> Basis(int p, int n, const double* knots, const int* mult, double x) {
    std::vector<double> b(static_cast<size_t>(n));
    std::vector<PT3D> unit(static_cast<size_t>(n), PT3D{0, 0, 0});
    for (int l = 0; l < n; ++l) {
        unit[static_cast<size_t>(l)].x = 1.0;
        PT3D p3{0, 0, 0};
        nurbCurveEval(0, p, n, unit.data(), nullptr, knots, mult, x, &p3, nullptr);
        b[static_cast<size_t>(l)] = p3.x;
        unit[static_cast<size_t>(l)].x = 0.0;
    }
    return b;
}

// The iso-line of the polynomial surface at the fixed parameter, as a normal-form curve.
NURBCurveData IsoLine(NURBSurfaceDataStruct const& s, bool alongU, double fixed) {
    const std::vector<double> b =
        alongU ? Basis(s.degreeV, s.numPointsV, s.knotsV, s.knotMultV, fixed)
               : Basis(s.degreeU, s.numPointsU, s.knotsU, s.knotMultU, fixed);
    const int n = alongU ? s.numPointsU : s.numPointsV;
    std::vector<PT3D> pts(static_cast<size_t>(n), PT3D{0, 0, 0});
    for (int k = 0; k < n; ++k)
        for (size_t l = 0; l < b.size(); ++l) {
            const PT3D& p = alongU ? s.points[k][l] : s.points[l][k];
            PT3D& q = pts[static_cast<size_t>(k)];
            q = {q.x + b[l] * p.x, q.y + b[l] * p.y, q.z + b[l] * p.z};
        }
    NURBCurveData c;
    c.degree = alongU ? s.degreeU : s.degreeV;
    c.numPoints = n;
    c.numKnots = alongU ? s.numKnotsU : s.numKnotsV;
    c.points = static_cast<PT3D*>(nurbCalloc(n, sizeof(PT3D)));
    c.weights = static_cast<double*>(nurbCalloc(n, sizeof(double)));
    c.knots = static_cast<double*>(nurbCalloc(c.numKnots + 3, sizeof(double)));
    c.knotMult = static_cast<int*>(nurbCalloc(c.numKnots + 3, sizeof(int)));
    std::copy(pts.begin(), pts.end(), c.points);
    std::fill(c.weights, c.weights + n, 1.0);
    std::copy_n(alongU ? s.knotsU : s.knotsV, c.numKnots, c.knots);
    getKnotMultip(c.numKnots, c.knots, kNurbKitKnotTol, c.knotMult);
    return c;
}

// The same curve over [a, b] and, when turned, run backwards.
void Reparam(NURBCurveData* c, double a, double b, bool turned) {
    for (int k = 0; k < c->numKnots; ++k)
        c->knots[k] = a + (b - a) * (turned ? 1.0 - c->knots[k] : c->knots[k]);
    if (turned) {
        std::reverse(c->knots, c->knots + c->numKnots);
        std::reverse(c->points, c->points + c->numPoints);
    }
    getKnotMultip(c->numKnots, c->knots, kNurbKitKnotTol, c->knotMult);
}

// The curve point at the fraction f of its range.
PT3D At(NURBCurveData const& c, double f) {
    const double a = c.knots[c.degree - 1], b = c.knots[c.numPoints - 1];
    PT3D p;
    CurvePt(c, a + f * (b - a), &p);
    return p;
}

struct Net {
    std::vector<NURBCurveData> u, v;
    std::vector<double> at_v, at_u; // where each u curve lies across v, each v curve across u
    ~Net() {
        for (auto* f : {&u, &v})
            for (NURBCurveData& c : *f)
                freeNURBCurve(&c);
    }
};

void Cut(NURBSurfaceDataStruct const& s, std::vector<double> const& vs,
         std::vector<double> const& us, Net* net) {
    net->at_v = vs;
    net->at_u = us;
    for (double v : vs)
        net->u.push_back(IsoLine(s, true, v));
    for (double u : us)
        net->v.push_back(IsoLine(s, false, u));
}

// The largest distance between the Gordon surface and the net's curves at 50 samples each.
double Deviation(NURBSurfaceDataStruct const& g, Net const& net, std::vector<bool> const& turnedV) {
    double worst = 0.0;
    for (int k = 0; k <= 50; ++k) {
        const double f = k / 50.0;
        for (size_t i = 0; i < net.u.size(); ++i) {
            PT3D p;
            nurbSurfEval(&g, f, net.at_v[i], &p, nullptr);
            worst = std::max(worst, Dist(p, At(net.u[i], f)));
        }
        for (size_t j = 0; j < net.v.size(); ++j) {
            PT3D p;
            nurbSurfEval(&g, net.at_u[j], f, &p, nullptr);
            worst = std::max(worst, Dist(p, At(net.v[j], turnedV[j] ? 1.0 - f : f)));
        }
    }
    return worst;
}

} // namespace

TEST(NurbKitGordon, PassesThroughEveryCurveOfTheNet) {
    struct Case {
        const char* name;
        std::vector<double> vs, us;
        bool elevate, insert, reparam;
    };
    const Case cases[] = {
        {"3 x 3 iso-lines", {0, 0.5, 1}, {0, 0.5, 1}, false, false, false},
        {"4 x 3 inside the range", {0.1, 0.35, 0.7, 0.95}, {0.05, 0.5, 0.9}, false, false, false},
        {"5 x 4, mixed degrees and knots",
         {0, 0.2, 0.45, 0.7, 1},
         {0, 0.3, 0.6, 1},
         true,
         true,
         false},
        {"4 x 4, other ranges, v curves turned",
         {0, 0.3, 0.6, 1},
         {0, 0.25, 0.75, 1},
         true,
         false,
         true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        NURBSurfaceDataStruct s = Wavy(false);
        Net net;
        Cut(s, c.vs, c.us, &net);
        freeNURBSurface(&s);
        if (c.elevate) {
            NURBCurveData up;
            ASSERT_EQ(degElevCurve(&net.u[1], &up), 0);
            freeNURBCurve(&net.u[1]);
            net.u[1] = up;
        }
        if (c.insert) {
            ASSERT_EQ(knotInsertion(&net.v[0], 0.42), 0);
        }
        std::vector<bool> turned(net.v.size(), false);
        if (c.reparam) {
            for (size_t j = 0; j < net.v.size(); ++j) {
                turned[j] = j % 2 == 1;
                Reparam(&net.v[j], 2.0, 5.0, turned[j]);
            }
            Reparam(&net.u[0], -1.0, 3.0, false);
        }
        NURBSurfaceDataStruct g;
        ASSERT_EQ(gordonSurface(int(net.u.size()), net.u.data(), int(net.v.size()), net.v.data(),
                                0.001, &g),
                  0);
        EXPECT_EQ(g.rational, 0);
        EXPECT_LT(Deviation(g, net, turned), 1e-6);
        freeNURBSurface(&g);
    }
}

TEST(NurbKitGordon, NetsThatDoNotHoldTogetherAreRefused) {
    NURBSurfaceDataStruct s = Wavy(false);
    Net net;
    Cut(s, {0, 0.5, 1}, {0, 0.5, 1}, &net);
    freeNURBSurface(&s);
    NURBSurfaceDataStruct g;
    g.numPointsU = -7; // untouched on refusal
    // Too few curves in a family.
    EXPECT_EQ(gordonSurface(1, net.u.data(), 3, net.v.data(), 0.001, &g), 1);
    // A curve lifted off the others by 0.1 meets none of them.
    for (int k = 0; k < net.v[1].numPoints; ++k)
        net.v[1].points[k].z += 0.1;
    EXPECT_EQ(gordonSurface(3, net.u.data(), 3, net.v.data(), 0.001, &g), 2);
    for (int k = 0; k < net.v[1].numPoints; ++k)
        net.v[1].points[k].z -= 0.1;
    // Two curves of one family lying on each other cross the other family at one place.
    EXPECT_EQ(gordonSurface(3, std::vector{net.u[0], net.u[0], net.u[2]}.data(), 3, net.v.data(),
                            0.001, &g),
              2);
    EXPECT_EQ(g.numPointsU, -7);
    ASSERT_EQ(gordonSurface(3, net.u.data(), 3, net.v.data(), 0.001, &g), 0);
    freeNURBSurface(&g);
}
