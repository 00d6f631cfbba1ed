// Building meshes against the raw loops beneath them: a million triangles appended facet by
// facet against the same floats appended to pre-reserved vectors, and a 1000 x 1000 grid mesh
// against a loop filling the same vertex, normal and facet arrays.
#include "model/entities/mesh.h"
#include "foundation/geometry/v3.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr long kTriangles = 1000000;
constexpr long kGrid = 1000;

// The corners of the triangles: a wavy strip, three corners a triangle.
const std::vector<Pt3D>& Corners() {
    // Filled on the first call, which the benchmarks make before their timed loops. Triangle i
    // owns entries 3i to 3i + 2: triangle 2500 has x 500 and y 2, with corners over (500, 2),
    // (501, 2) and (500, 3).
    static const std::vector<Pt3D> pts = [] {
        std::vector<Pt3D> out;
        out.reserve(size_t(3 * kTriangles));
        for (long i = 0; i < kTriangles; ++i) {
            const double x = double(i % 1000), y = double(i / 1000);
            out.emplace_back(x, y, std::sin(x / 50));
            // The same height formula at x + 1 puts this corner exactly on the first corner of the
            // next triangle in the row.
            out.emplace_back(x + 1, y, std::sin((x + 1) / 50));
            out.emplace_back(x, y + 1, std::cos(y / 40));
        }
        return out;
    }();
    return pts;
}

void BM_MeshAddFacet(benchmark::State& state) {
    const std::vector<Pt3D>& c = Corners();
    for (auto _ : state) {
        // The mesh is made and destroyed within the round, so the growth of its arrays from empty
        // is part of the time.
        MeshClass mesh;
        // This form takes four corners; repeating the first as the fourth passes a triangle.
        for (long i = 0; i < kTriangles; ++i)
            mesh.AddFacet(c[size_t(3 * i)], c[size_t(3 * i + 1)], c[size_t(3 * i + 2)],
                          c[size_t(3 * i)]);
        benchmark::DoNotOptimize(mesh.m_facets.data());
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_MeshAddFacet)->Unit(benchmark::kMillisecond);

// The same triangles through the counted append, the arrays sized by its first call: what the
// growth above costs beside the counted form's own work.
void BM_MeshAddFacetPresized(benchmark::State& state) {
    const std::vector<Pt3D>& c = Corners();
    for (auto _ : state) {
        MeshClass mesh;
        for (long i = 0; i < kTriangles; ++i) {
            // The copy of three points into a local array is timed along with the append.
            Pt3D corners[3] = {c[size_t(3 * i)], c[size_t(3 * i + 1)], c[size_t(3 * i + 2)]};
            mesh.AddFacet(3, corners, kTriangles);
        }
        benchmark::DoNotOptimize(mesh.m_facets.data());
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_MeshAddFacetPresized)->Unit(benchmark::kMillisecond);

void BM_RawAppendTriangles(benchmark::State& state) {
    const std::vector<Pt3D>& c = Corners();
    for (auto _ : state) {
        // Declared inside the loop so that allocating and freeing count, as they do for the mesh;
        // after the reserves no append reallocates.
        std::vector<DPt3D> verts, norms;
        std::vector<FacetStruct> facets;
        verts.reserve(size_t(3 * kTriangles));
        norms.reserve(size_t(3 * kTriangles));
        facets.reserve(size_t(kTriangles));
        for (long i = 0; i < kTriangles; ++i) {
            const Pt3D& a = c[size_t(3 * i)];
            const Pt3D& b = c[size_t(3 * i + 1)];
            const Pt3D& d = c[size_t(3 * i + 2)];
            // One flat normal per triangle, stored three times below so that normals and vertices
            // share the same index.
            const DPt3D n(V3TriNormal(a, b, d));
            // Must be read before the three appends: it is the index of this triangle's first
            // vertex, 3i, and stays below 3,000,000, well within 32 bits.
            const int32_t base = int32_t(verts.size());
            verts.push_back(DPt3D(a));
            verts.push_back(DPt3D(b));
            verts.push_back(DPt3D(d));
            norms.insert(norms.end(), {n, n, n});
            // The vertex and normal index lists are equal because both arrays grow in step. The -1
            // fills the fourth place, which a four-cornered facet in BM_RawGridLoop uses for a
            // real index.
            facets.push_back(FacetStruct{
                {base, base + 1, base + 2, -1}, {base, base + 1, base + 2, -1}, 0, nullptr});
        }
        benchmark::DoNotOptimize(facets.data());
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_RawAppendTriangles)->Unit(benchmark::kMillisecond);

struct Grid {
    std::vector<Pt3D> pts, normals;
};
// 1001 x 1001 points for 1000 x 1000 cells, stored row by row with j running fastest, so point (i,
// j) is entry i * 1001 + j. MESH_FromGrid and the raw loop read the same arrays.
const Grid& GridPoints() {
    static const Grid g = [] {
        Grid out;
        for (long i = 0; i <= kGrid; ++i)
            for (long j = 0; j <= kGrid; ++j) {
                out.pts.emplace_back(double(j), double(i), std::sin(double(i + j) / 30));
                out.normals.emplace_back(0, 0, 1);
            }
        return out;
    }();
    return g;
}

void BM_MeshFromGrid(benchmark::State& state) {
    const Grid& g = GridPoints();
    for (auto _ : state) {
        MeshClass mesh;
        // The two sizes count cells, while the arrays hold one point more in each direction.
        MESH_FromGrid(&mesh, kGrid, kGrid, g.pts.data(), g.normals.data(), 1, 0);
        benchmark::DoNotOptimize(mesh.m_facets.data());
    }
    state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}
BENCHMARK(BM_MeshFromGrid)->Unit(benchmark::kMillisecond);

void BM_RawGridLoop(benchmark::State& state) {
    const Grid& g = GridPoints();
    // Points per row, one more than cells per row; using kGrid as the stride would shear the
    // facets across rows.
    const long W = kGrid + 1, n = W * W;
    for (auto _ : state) {
        // Sized rather than reserved, since the loops assign by index; the initial fill is part of
        // the raw time.
        std::vector<DPt3D> verts(static_cast<size_t>(n)), norms(static_cast<size_t>(n));
        std::vector<FacetStruct> facets(static_cast<size_t>(kGrid * kGrid));
        for (long k = 0; k < n; ++k) {
            verts[size_t(k)] = DPt3D(g.pts[size_t(k)]);
            norms[size_t(k)] = DPt3D(g.normals[size_t(k)]);
        }
        // Runs on across rows without a reset, so cell (i, j) lands in facet i * 1000 + j.
        FacetStruct* f = facets.data();
        for (long i = 0; i < kGrid; ++i)
            for (long j = 0; j < kGrid; ++j, ++f) {
                // The cell's corner nearest the origin; the four indices go round the cell from
                // it. Cell (2, 3) gives a = 2005 and the corners 2005, 3006, 3007, 2006. The last
                // cell reaches 1,002,000, the final point.
                const int32_t a = int32_t(i * W + j), w = int32_t(W);
                *f = FacetStruct{
                    {a, a + w, a + w + 1, a + 1}, {a, a + w, a + w + 1, a + 1}, 0, nullptr};
            }
        benchmark::DoNotOptimize(facets.data());
    }
    state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}
BENCHMARK(BM_RawGridLoop)->Unit(benchmark::kMillisecond);

} // namespace
