// The own NURBS kit's surface evaluation against Open CASCADE's on the same 30 x 30 rational
// bicubic: nurbSurfEval against Geom_BSplineSurface::D0, the point and both first derivatives
// from nurbSurfDeriv4D against D1, each at the same 1,000,000 parameter pairs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "foundation/surfaces/nurbkit.h"

namespace {

// Builds one surface twice from the same Point, Weight and Knot formulas, as the kit's struct and
// as an Open CASCADE object, then times evaluation calls on both. The two halves of the fixture
// must describe the same geometry, so a change to the grid, the weights or the knots has to reach
// both. The fixture is made at the first Shared() call, ahead of the timed loop, and the four
// benchmarks then read the same surfaces and parameter pairs. Each loop adds up z values and hands
// the sum to DoNotOptimize, so that the evaluations can't be dropped as unused.
constexpr int kN = 30, kP = 3, kPairs = 1000000;

double Weight(int i, int j) {
    // Runs from 0.7 to 1.2 in steps of 0.1: at (1, 1) the remainder of 10 by 6 is 4, giving 1.1.
    // Unequal weights keep the surface truly rational; with equal ones the denominator would be
    // constant.
    return 0.7 + 0.1 * ((i * 7 + j * 3) % 6);
}
PT3D Point(int i, int j) {
    return {double(i), double(j), std::sin(i * 0.4) * std::cos(j * 0.3)};
}
// Uniform interior knots 1 .. 26 over 27, clamped ends.
double Knot(int k) {
    return double(k) / (kN - kP);
}

struct Fixture {
    Fixture() {
        kit.degreeU = kit.degreeV = kP;
        kit.numPointsU = kit.numPointsV = kN;
        kit.rational = 1;
        // Takes only the struct, so the degrees and point counts have to be set before it.
        allocSurfPoints(&kit);
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j) {
                kit.points[i][j] = Point(i, j);
                kit.weights[i][j] = Weight(i, j);
            }
        // Normal form: p - 1 = 2 copies of each end.
        std::vector<double> t;
        for (int k = 0; k < kP - 1; ++k)
            t.push_back(0.0);
        // Adds the 28 values from Knot(0) = 0 to Knot(27) = 1, so with the copies around them each
        // end occurs three times: 2 + 28 + 2 = 32 knots, which is kN + kP - 1.
        for (int k = 0; k <= kN - kP; ++k)
            t.push_back(Knot(k));
        for (int k = 0; k < kP - 1; ++k)
            t.push_back(1.0);
        kit.numKnotsU = kit.numKnotsV = int(t.size());
        kit.knotsU = static_cast<double*>(nurbCalloc(long(t.size()), sizeof(double)));
        kit.knotsV = static_cast<double*>(nurbCalloc(long(t.size()), sizeof(double)));
        kit.knotMultU = static_cast<int*>(nurbCalloc(long(t.size()), sizeof(int)));
        kit.knotMultV = static_cast<int*>(nurbCalloc(long(t.size()), sizeof(int)));
        for (size_t k = 0; k < t.size(); ++k)
            kit.knotsU[k] = kit.knotsV[k] = t[k];
        getKnotMultip(kit.numKnotsU, kit.knotsU, kNurbKitKnotTol, kit.knotMultU);
        getKnotMultip(kit.numKnotsV, kit.knotsV, kNurbKitKnotTol, kit.knotMultV);

        TColgp_Array2OfPnt poles(1, kN, 1, kN);
        TColStd_Array2OfReal weights(1, kN, 1, kN);
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j) {
                const PT3D p = Point(i, j);
                poles(i + 1, j + 1) = gp_Pnt(p.x, p.y, p.z);
                weights(i + 1, j + 1) = Weight(i, j);
            }
        // Open CASCADE takes distinct knots with multiplicities, and a clamped end needs kP + 1 =
        // 4, one more than the kit's list holds. The 28 multiplicities add up to 4 + 26 + 4 = 34 =
        // kN + kP + 1, as the 30 poles require.
        const int nk = kN - kP + 1;
        TColStd_Array1OfReal knots(1, nk);
        TColStd_Array1OfInteger mults(1, nk);
        for (int k = 0; k < nk; ++k) {
            knots(k + 1) = Knot(k);
            mults(k + 1) = (k == 0 || k == nk - 1) ? kP + 1 : 1;
        }
        occ = new Geom_BSplineSurface(poles, weights, knots, knots, mults, mults, kP, kP);

        // The fixed seed repeats the same pairs from run to run, and [0, 1) stays inside both knot
        // ranges.
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> any(0.0, 1.0);
        for (int k = 0; k < kPairs; ++k)
            pairs.push_back({any(rng), any(rng)});
    }
    ~Fixture() { freeNURBSurface(&kit); }
    NURBSurfaceDataStruct kit;
    Handle(Geom_BSplineSurface) occ;
    std::vector<PT2D> pairs;
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_KitEval(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        double sum = 0.0;
        for (const PT2D& uv : f.pairs) {
            PT3D p;
            double w;
            nurbSurfEval(&f.kit, uv.u, uv.v, &p, &w);
            sum += p.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_RawD0(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        double sum = 0.0;
        for (const PT2D& uv : f.pairs) {
            gp_Pnt p;
            f.occ->D0(uv.u, uv.v, p);
            sum += p.Z();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_KitDeriv(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        double sum = 0.0;
        for (const PT2D& uv : f.pairs) {
            PT4D p, du, dv;
            // One call per result, so three calls a pair stand against the single D1 call in
            // BM_RawD1.
            nurbSurfDeriv4D(0, &f.kit, uv, 0, 0, &p);
            nurbSurfDeriv4D(0, &f.kit, uv, 1, 0, &du);
            nurbSurfDeriv4D(0, &f.kit, uv, 0, 1, &dv);
            sum += p.z + du.z + dv.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_RawD1(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        double sum = 0.0;
        for (const PT2D& uv : f.pairs) {
            gp_Pnt p;
            gp_Vec du, dv;
            f.occ->D1(uv.u, uv.v, p, du, dv);
            sum += p.Z() + du.Z() + dv.Z();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

} // namespace

BENCHMARK(BM_KitEval)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawD0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitDeriv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawD1)->Unit(benchmark::kMillisecond);
