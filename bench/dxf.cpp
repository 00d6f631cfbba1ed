// The DXF import of a 100,000-line R2000 file written by ezdxf into an empty drawing, against
// ezdxf.readfile on the same file, and the DXF 2000 export of a drawing of 100,000 lines against
// ezdxf's saveas of the same lines, both timed inside Python in the same run.
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/exchange/dxfread.h"
#include "model/exchange/dxfwrite.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr long kLines = 100000;

struct Fixture {
    std::string path;
    double ezdxfSeconds = 0;
};

const Fixture& File() {
    static const Fixture f = [] {
        Fixture out;
        const std::string dir = "/tmp/qm_bench_dxf_" + std::to_string(getpid());
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + dir + " " +
                                std::to_string(kLines);
        if (FILE* p = popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%lf", &out.ezdxfSeconds) != 1) out.ezdxfSeconds = 0;
            if (pclose(p) == 0) out.path = dir + "/lines.dxf";
        }
        return out;
    }();
    return f;
}

void BM_DxfImport(benchmark::State& state) {
    const Fixture& f = File();
    if (f.path.empty()) {
        state.SkipWithError("ezdxf did not write the file");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        EntListClass list;
        thelist = &list;
        const auto start = std::chrono::steady_clock::now();
        auto db = DXF_ReadFile(f.path);
        DxfReader reader;
        benchmark::DoNotOptimize(reader.ImportDatabase(*db, 1, false, true, true, false));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        list.FreeList(1);
        thelist = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["ezdxf_s"] = f.ezdxfSeconds;
    // Below 0.2 meets the bound: our import takes a fifth of ezdxf's reading or less.
    state.counters["ratio_to_ezdxf"] =
        f.ezdxfSeconds > 0 ? seconds / double(state.iterations()) / f.ezdxfSeconds : 0;
}
BENCHMARK(BM_DxfImport)->Unit(benchmark::kMillisecond);

double EzdxfSaveSeconds() {
    static const double seconds = [] {
        double out = 0;
        const std::string dir = "/tmp/qm_bench_dxfsave_" + std::to_string(getpid());
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + dir + " " +
                                std::to_string(kLines) + " save";
        if (FILE* p = popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%lf", &out) != 1) out = 0;
            pclose(p);
        }
        std::system(("rm -rf " + dir).c_str());
        return out;
    }();
    return seconds;
}

void BM_DxfExport(benchmark::State& state) {
    const double ezdxf = EzdxfSaveSeconds();
    EntListClass list;
    thelist = &list;
    for (long i = 0; i < kLines; ++i)
        list.Insert(new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1 + i * 0.001, 0)));
    const std::string path = "/tmp/qm_bench_dxfexport_" + std::to_string(getpid()) + ".dxf";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DxfWriter writer;
        benchmark::DoNotOptimize(writer.StartExport(path, kDxf2000, 0, false));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::remove(path.c_str());
    list.FreeList(1);
    thelist = nullptr;
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["ezdxf_s"] = ezdxf;
    // Below 0.2 meets the bound: our export takes a fifth of ezdxf's saveas or less.
    state.counters["ratio_to_ezdxf"] = ezdxf > 0 ? seconds / double(state.iterations()) / ezdxf : 0;
}
BENCHMARK(BM_DxfExport)->Unit(benchmark::kMillisecond);

} // namespace
