// Hatching a 100 x 100 square with 400 ring islands (64-point closed polylines) with lines 0.1
// apart, against python3-ezdxf's hatch_polygons on the same boundaries in the same run. The
// reference is timed as a whole subprocess less a run that only starts, imports and reads; the
// counter "ratio" is our time over the reference's (the aim is at most 0.2).
#include "model/annotations/hatch.h"

#include "model/annotations/poly.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Hatches one fixed scene in this process, then has a Python script hatch the same polygons, and
// reports both segment counts and the ratio of the times as counters. Scene() builds the
// boundaries once; Ours() reads them as curves, while Reference() writes their points to a
// temporary file for the script. The reference runs after the timed loop, so its subprocesses do
// not count in our time.
constexpr double kAngle = 45, kSpacing = 0.1;

// The three vectors run in the same order, one entry per boundary. The pointers in curves point at
// the objects held by owned and stay good when the struct is moved, as those objects are on the
// heap.
struct Boundaries {
    std::vector<std::vector<Pt3D>> polygons; // closed: last point repeats the first
    std::vector<std::unique_ptr<PolyClass>> owned;
    std::vector<EntData*> curves;
};

Boundaries const& Scene() {
    static Boundaries b = [] {
        Boundaries s;
        s.polygons.push_back(
            {{0.013, 0.017, 0}, {100.013, 0.017, 0}, {100.013, 100.017, 0}, {0.013, 100.017, 0}});
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                std::vector<Pt3D> ring;
                for (int k = 0; k < 64; ++k) {
                    // Ring centres are 5 apart and the half-widths are 1.9 and 1.6, so neighbours
                    // stay 1.2 apart in x and 1.8 in y. The first term only shifts where the
                    // points sit on the ellipse.
                    const double a = 0.013 * (i + j) + 2 * M_PI * k / 64;
                    ring.emplace_back(2.5 + 5 * i + 1.9 * std::cos(a),
                                      2.5 + 5 * j + 1.6 * std::sin(a), 0);
                }
                s.polygons.push_back(ring);
            }
        for (auto& p : s.polygons) {
            // Closes the outline before it is handed to the curve, so both sides get the same
            // points: 5 for the square, 65 for a ring.
            p.push_back(p.front());
            auto e = std::make_unique<PolyClass>();
            e->m_flags.SetSubType(POLY_ARBITRARY);
            e->AssignPts(p.data(), long(p.size()));
            e->Regen();
            s.curves.push_back(e.get());
            s.owned.push_back(std::move(e));
        }
        return s;
    }();
    return b;
}

size_t Ours() {
    HatchClass::HatchStruct h;
    HatchLayer l;
    l.LayerRotation = kAngle;
    l.LayerHeight = kSpacing;
    h.layers.push_back(l);
    std::vector<Pt3D> out;
    h.CalcHatchSegPts(Scene().curves, out);
    // The points come in pairs, two ends to a segment.
    return out.size() / 2;
}

std::string ReferencePython() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe =
            std::string(python) + " -c 'import ezdxf.render.hatching' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return {};
}

double Seconds(std::string const& cmd) {
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    // Any non-zero status, from the shell or the command, gives -1, which callers must tell from a
    // time.
    return rc == 0 ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

// The reference's hatching time (start-up subtracted) and its segment count; {-1, 0} when
// python3-ezdxf is missing.
std::pair<double, long> Reference() {
    const std::string python = ReferencePython();
    if (python.empty()) return {-1, 0};
    const std::string base = "/tmp/bench_hatch-" + std::to_string(getpid());
    {
        // The enclosing block closes the stream, so the file is complete before the script reads
        // it.
        std::ofstream in(base + ".in");
        // 17 significant digits bring a double back unchanged, so the script hatches exactly our
        // coordinates.
        in.precision(17);
        in << kAngle << ' ' << kSpacing << '\n';
        for (auto const& p : Scene().polygons) {
            in << p.size() << '\n';
            for (Pt3D const& q : p)
                in << q.x << ' ' << q.y << '\n';
        }
    }
    const std::string script =
        std::string(QM_SOURCE_DIR) + "/model/annotations/tests/hatch_reference.py ";
    const std::string run = python + " " + script + "--count " + base + ".in > " + base + ".out";
    const std::string empty = python + " " + script + "--load-only " + base + ".in";
    double best = -1, bestEmpty = -1;
    // The fastest of three is kept separately for each command: full runs of 2.4, 2.1 and 2.2 s
    // with load-only runs of 0.5, 0.4 and 0.6 s give 2.1 - 0.4 = 1.7 s. A failed run is passed
    // over if another succeeds.
    for (int i = 0; i < 3; ++i) {
        const double t = Seconds(run), e = Seconds(empty);
        if (t >= 0 && (best < 0 || t < best)) best = t;
        if (e >= 0 && (bestEmpty < 0 || e < bestEmpty)) bestEmpty = e;
    }
    long count = 0;
    if (std::FILE* f = std::fopen((base + ".out").c_str(), "r")) {
        if (std::fscanf(f, "%ld", &count) != 1) count = 0;
        std::fclose(f);
    }
    std::remove((base + ".in").c_str());
    std::remove((base + ".out").c_str());
    if (best < 0 || bestEmpty < 0) return {-1, 0};
    return {best - bestEmpty, count};
}

void BM_HatchIslands(benchmark::State& state) {
    // Builds the scene now, so that the first timed iteration does not pay for it.
    Scene();
    size_t segments = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        segments = Ours();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(segments);
        const double s = std::chrono::duration<double>(t1 - t0).count();
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["segments"] = double(segments);
    const auto [ref, refSegments] = Reference();
    // Also catches a difference of zero or less, which would make the ratio meaningless.
    if (ref <= 0) {
        state.SetLabel("python3-ezdxf missing: no reference");
        return;
    }
    const double ours = total / double(state.iterations());
    state.counters["reference_s"] = ref;
    state.counters["reference_segments"] = double(refSegments);
    state.counters["ratio"] = ours / ref;
}
// With a fixed count the library does not call the function repeatedly to find one, which would
// run the reference's subprocesses again each time.
BENCHMARK(BM_HatchIslands)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
