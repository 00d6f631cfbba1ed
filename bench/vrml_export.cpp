// The VRML export of a 200,000-facet mesh against formatting the same numbers with snprintf
// into one buffer and writing it once: the writer's own cost over the formatting it cannot
// avoid.
#include "interaction/exchange/vrmlfilter.h"
#include "model/entities/entlist.h"
#include "model/entities/mesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes one wavy grid mesh to a temporary file in two ways: through the exporter, which finds the
// mesh in the global entity list, and through a plain loop over the mesh's arrays. Both share the
// mesh and the file's path, and both count facets as items.
constexpr long kColumns = 1000, kRows = 100; // 2 x 1000 x 100 triangles

// Built at the first call and kept until the program ends, so neither benchmark times its making
// and no caller may free it.
MeshClass* Mesh() {
    static MeshClass* mesh = [] {
        auto* m = new MeshClass();
        // Both bounds are inclusive: 100 x 1000 cells need 101 x 1001 = 101,101 points. Each
        // vertex gets a normal at the same index, so a facet can use the same numbers for both.
        for (long r = 0; r <= kRows; ++r)
            for (long c = 0; c <= kColumns; ++c) {
                m->m_vertices.emplace_back(float(c) * 0.1f, float(r) * 0.1f,
                                           std::sin(float(c) / 30.0f));
                m->m_normals.emplace_back(0.0f, 0.0f, 1.0f);
            }
        for (long r = 0; r < kRows; ++r)
            for (long c = 0; c < kColumns; ++c) {
                // A row holds kColumns + 1 points. Cell r = 1, c = 2 has a = 1003, b = 1004, d =
                // 2004 and e = 2005, cut along a-e into 1003, 1004, 2005 and 1003, 2005, 2004.
                const int32_t a = int32_t(r * (kColumns + 1) + c), b = a + 1,
                              d = a + int32_t(kColumns + 1), e = d + 1;
                m->m_facets.push_back(FacetStruct{{a, b, e, -1}, {a, b, e, -1}, 0, nullptr});
                m->m_facets.push_back(FacetStruct{{a, e, d, -1}, {a, e, d, -1}, 0, nullptr});
            }
        return m;
    }();
    return mesh;
}

// The process number keeps two runs at the same time from writing one file.
std::string Target() {
    return "/tmp/qm_bench_vrml_" + std::to_string(getpid()) + ".wrl";
}

void BM_VrmlWrite(benchmark::State& state) {
    EntListClass list;
    list.Insert(Mesh());
    thelist = &list;
    const std::string path = Target();
    for (auto _ : state)
        benchmark::DoNotOptimize(VRML_WriteVersion(path.c_str(), 2, 0));
    std::remove(path.c_str());
    // FreeList gets 0 because the mesh is not the list's to delete: it is read again just below
    // and by the baseline.
    list.FreeList(0);
    thelist = nullptr;
    state.SetItemsProcessed(state.iterations() * long(Mesh()->m_facets.size()));
}
BENCHMARK(BM_VrmlWrite)->Unit(benchmark::kMillisecond);

// The same numbers with the same formats, into one buffer, written once.
void BM_SnprintfBaseline(benchmark::State& state) {
    MeshClass* m = Mesh();
    const std::string path = Target();
    for (auto _ : state) {
        // Made anew in each pass, so the buffer's growth is part of the baseline's time.
        std::string text;
        char item[128];
        for (const FacetStruct& f : m->m_facets) {
            // snprintf returns the full length even when it cuts the text, so n is a valid count
            // only while an item fits. Four 32-bit numbers with their separators take at most 55
            // characters of the 128.
            const int n =
                std::snprintf(item, sizeof item, "%ld, %ld, %ld, %ld,\n\t\t\t", long(f.vertex[0]),
                              long(f.vertex[1]), long(f.vertex[2]), long(f.vertex[3]));
            text.append(item, size_t(n));
        }
        for (const auto* points : {&m->m_vertices, &m->m_normals})
            for (const DPt3D& p : *points) {
                const int n = std::snprintf(item, sizeof item, "%8.5f %8.5f %8.5f,\n\t\t\t\t",
                                            double(p.x), double(p.y), double(p.z));
                text.append(item, size_t(n));
            }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * long(m->m_facets.size()));
}
BENCHMARK(BM_SnprintfBaseline)->Unit(benchmark::kMillisecond);

} // namespace
