// The STL import of a binary file of 500,000 triangles into a mesh against assimp's library
// reading the same file without post-processing, in the same run.
#include "interaction/exchange/stlfilter.h"
#include "model/entities/entlist.h"
#include "model/entities/mesh.h"

#include <benchmark/benchmark.h>

#ifdef QM_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A binary STL file is generated once per process and read by each benchmark, so they work on
// identical bytes. File() builds it on its first call and afterwards just returns the path. The
// layer's reader delivers into the list that the global thelist points to, so BM_StlRead installs
// a fresh list for every pass and clears the pointer again. Both report triangles as items, which
// makes their rates directly comparable.
constexpr long kColumns = 1000, kRows = 250; // 2 x 1000 x 250 triangles

const std::string& File() {
    static const std::string path = [] {
        std::string p = "/tmp/qm_bench_stl_" + std::to_string(getpid()) + ".stl";
        // The layout is an 80-byte header, a 4-byte count, then 50 bytes a triangle: 12 for the
        // normal, 36 for three corners and 2 closing bytes. With 500,000 triangles that makes
        // 25,000,084 bytes. Numbers go out in the machine's byte order, which matches the format
        // on little-endian hosts.
        std::string bytes(80, ' ');
        const uint32_t count = uint32_t(2 * kColumns * kRows);
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        auto put = [&](float x, float y) {
            const float v[3] = {x * 0.1f, y * 0.1f, -std::sin(x / 30.0f) - 2.0f};
            bytes.append(reinterpret_cast<const char*>(v), sizeof v);
        };
        const float up[3] = {0, 0, 1};
        for (long r = 0; r < kRows; ++r)
            for (long c = 0; c < kColumns; ++c)
                for (int half = 0; half < 2; ++half) {
                    bytes.append(reinterpret_cast<const char*>(up), sizeof up);
                    const float x = float(c), y = float(r);
                    put(x, y);
                    // Both halves share the diagonal from (x, y) to (x + 1, y + 1) and run
                    // counterclockwise seen from above, in keeping with the upward normal.
                    if (half == 0) {
                        put(x + 1, y);
                        put(x + 1, y + 1);
                    } else {
                        put(x + 1, y + 1);
                        put(x, y + 1);
                    }
                    bytes += "  ";
                }
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before any reader gets its path.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }();
    return path;
}

void BM_StlRead(benchmark::State& state) {
    FileNameSpec file(File().c_str());
    for (auto _ : state) {
        EntListClass list;
        thelist = &list;
        benchmark::DoNotOptimize(STL_Read(file, nullptr));
        list.FreeList(0);
        // The list lives for one pass only, so the global must not keep its address.
        thelist = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
}
BENCHMARK(BM_StlRead)->Unit(benchmark::kMillisecond);

#ifdef QM_BENCH_ASSIMP
void BM_AssimpRead(benchmark::State& state) {
    for (auto _ : state) {
        // The importer owns the scene it returns, so declaring it inside the loop frees the scene
        // within each pass.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(File(), 0);
        if (!scene) state.SkipWithError("assimp did not read the file");
        benchmark::DoNotOptimize(scene);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
}
BENCHMARK(BM_AssimpRead)->Unit(benchmark::kMillisecond);
#endif

} // namespace
