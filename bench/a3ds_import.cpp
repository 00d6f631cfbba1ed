// The 3D Studio import of a file of 200,000 faces (four objects of a wavy grid in one material)
// into meshes, grouped as the filter's defaults say, against assimp's library reading the same
// file without post-processing, in the same run.
#include "model/entities/entlist.h"
#include "model/exchange/a3dsread.h"
#include "model/exchange/tests/meshtext_fixtures.h"
#include "platform/filemgr/filenamerec.h"

#include <benchmark/benchmark.h>

#ifdef QM_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <cmath>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A 3DS mesh counts its vertices and faces in 16 bits, so 200,000 faces cannot sit in one object;
// each of the four has 50,000 faces and 201 x 126 = 25,326 vertices.
constexpr unsigned kColumns = 200, kRows = 125, kObjects = 4; // 4 x 2 x 200 x 125 faces

const std::string& File() {
    // The static's initialiser runs once, so later calls return the path without building the file
    // again.
    static const std::string path = [] {
        using namespace meshtext;
        std::vector<Object3ds> objects;
        for (unsigned o = 0; o < kObjects; ++o) {
            Object3ds obj{"grid" + std::to_string(o), {}, {}, {{"A", {}}}};
            for (unsigned r = 0; r <= kRows; ++r)
                for (unsigned c = 0; c <= kColumns; ++c)
                    obj.vertices.push_back({c * 0.1f, (r + o * kRows) * 0.1f,
                                            std::sin(c / 7.0f) + std::cos(r / 5.0f)});
            for (unsigned r = 0; r < kRows; ++r)
                for (unsigned c = 0; c < kColumns; ++c) {
                    // A row holds kColumns + 1 vertices. For r = 1, c = 0 the corners are a = 201,
                    // b = 202, d = 402, and the cell splits into 201, 202, 403 and 201, 403, 402.
                    const unsigned a = r * (kColumns + 1) + c, b = a + 1, d = a + kColumns + 1;
                    obj.faces.push_back({a, b, d + 1});
                    obj.faces.push_back({a, d + 1, d});
                }
            // Lists every face of the object under its one material group.
            for (unsigned f = 0; f < obj.faces.size(); ++f)
                obj.groups[0].second.push_back(f);
            objects.push_back(std::move(obj));
        }
        const std::string p = "/tmp/qm_bench_3ds_" + std::to_string(getpid()) + ".3ds";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(p, std::ios::binary) << File3ds({{"A", 0.2f, 0.4f, 0.6f}}, objects, 1.0f);
        return p;
    }();
    return path;
}

void BM_A3dsRead(benchmark::State& state) {
    // Calling File() here keeps the building of the file out of the timed loop.
    FileNameSpec file(File().c_str());
    bGroupMesh = 1;
    bSmoothNormals = 1;
    for (auto _ : state) {
        EntListClass list;
        // The reader's results are looked for in the list thelist points to. A new one each pass
        // keeps meshes from piling up, and the pointer is cleared before the local list goes out
        // of scope.
        thelist = &list;
        // SkipWithError does not leave the loop body, so the list is still freed after a failure.
        if (A3DS_Read(&file) != 1 || !list.GetFirst()) state.SkipWithError("the file was not read");
        list.FreeList(0);
        thelist = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows * kObjects);
}
BENCHMARK(BM_A3dsRead)->Unit(benchmark::kMillisecond);

#ifdef QM_BENCH_ASSIMP
void BM_AssimpRead(benchmark::State& state) {
    for (auto _ : state) {
        // The importer owns the scene and frees it at the end of each pass, so release is timed
        // here as it is for the list above.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(File(), 0);
        if (!scene) state.SkipWithError("assimp did not read the file");
        benchmark::DoNotOptimize(scene);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows * kObjects);
}
BENCHMARK(BM_AssimpRead)->Unit(benchmark::kMillisecond);
#endif

} // namespace
