// The renderer's scene: what is ours (writing the scene file of 1,000 boxes of 12 triangles and
// reading a 640 x 480 image back) against POV-Ray's own parse and render of the same scene, same
// run; and a mesh of 100,000 triangles written as mesh2.
#include "model/render/engine/povscene.h"
#include "platform/system/sys_screenshot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

constexpr int kWidth = 640, kHeight = 480;

LiMesh Box(float x, float y, float z, float side) {
    LiMesh m;
    for (int i = 0; i < 8; ++i)
        m.positions.push_back({x + (i & 1) * side, y + ((i >> 1) & 1) * side, z + (i >> 2) * side});
    const uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        m.indices.insert(m.indices.end(), {q[0], q[1], q[2], q[2], q[3], q[0]});
    return m;
}

struct Boxes {
    LiScene scene;
    LtShader light = nullptr;
    std::string image;
    Boxes() {
        for (int i = 0; i < 1000; ++i)
            scene.meshes.push_back(
                Box(float(i % 10) * 2, float((i / 10) % 10) * 2, float(i / 100) * 2, 1.5f));
        light = LiShaderCreate(LI_SHADER_CLASS_BASE + 8, "distant");
        LtValue v;
        v.type = LI_POINT;
        v.f[0] = 30, v.f[1] = -20, v.f[2] = 40;
        LiShaderSetArg(light, "location", &v);
        scene.lights.push_back(light);
        scene.camera.eye = {-25, -30, 35};
        scene.camera.ref = {10, 10, 10};
        scene.camera.fieldOfView = 40;
        // An image of the size to read back.
        image = "/tmp/qm_bench_render_" + std::to_string(getpid()) + ".png";
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFF336699u);
        SYS_WritePNG(image.c_str(), pixels.data(), kWidth, kHeight);
    }
    ~Boxes() {
        LiShaderDestroy(light);
        std::filesystem::remove(image);
    }
};

Boxes& Scene() {
    static Boxes boxes;
    return boxes;
}

// Ours: the scene file and the image read back.
void BM_OursForAThousandBoxes(benchmark::State& state) {
    Boxes& b = Scene();
    for (auto _ : state) {
        std::ostringstream out;
        LI_WriteScene(b.scene, kWidth, kHeight, {}, out);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        SYS_ReadPNG(b.image.c_str(), &pixels, &w, &h);
        benchmark::DoNotOptimize(out.str().size() + pixels.size());
    }
}
BENCHMARK(BM_OursForAThousandBoxes)->Unit(benchmark::kMillisecond);

// The whole render through the renderer: its parse and render and ours.
void BM_RenderAThousandBoxes(benchmark::State& state) {
    Boxes& b = Scene();
    if (LiSystemInitialise() != 0) {
        state.SkipWithError("POV-Ray is not installed");
        return;
    }
    LiRenderJob job;
    job.width = kWidth;
    job.height = kHeight;
    for (auto _ : state) {
        LiRenderOutput out;
        if (LiRenderScene(b.scene, job, &out) != 0) state.SkipWithError(out.error.c_str());
        benchmark::DoNotOptimize(out.rgb.data());
    }
}
BENCHMARK(BM_RenderAThousandBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A mesh of 100,000 triangles written as mesh2.
void BM_WriteAMeshOfAHundredThousandTriangles(benchmark::State& state) {
    LiScene scene;
    LiMesh mesh;
    const int side = 224; // 223 x 223 x 2 triangles, about 100,000
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            mesh.positions.push_back({float(x), float(y), float((x * y) % 7) * 0.1f});
            mesh.normals.push_back({0, 0, 1});
        }
    for (uint32_t y = 0; y + 1 < side; ++y)
        for (uint32_t x = 0; x + 1 < side; ++x) {
            const uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, d, d, c, a});
        }
    scene.meshes.push_back(std::move(mesh));
    state.counters["triangles"] = double(scene.meshes[0].indices.size() / 3);
    for (auto _ : state) {
        std::ostringstream out;
        LI_WriteScene(scene, kWidth, kHeight, {}, out);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_WriteAMeshOfAHundredThousandTriangles)->Unit(benchmark::kMillisecond);

} // namespace
