// The render of a block with 2,000 holes (2,006 faces) at 640 x 480 through the render world, as
// Render does it: the first render (the solid faceted for it), a second one (its facets kept),
// and POV-Ray alone on the very scene file the render wrote, same run. Each reports the wall
// time and the processor time of our process and of the renderer; `ratio` is the first render
// over POV-Ray alone (the bound is 1.2).
#include "bench/gei_bench_session.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/preferences/prefs.h"
#include "model/render/engine/li.h"
#include "model/render/engine/povscene.h"
#include "model/render/renderimage.h"
#include "model/render/renderworld.h"
#include "model/solids/solid.h"

#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kColumns = 50, kRows = 40; // 2,000 holes
constexpr int kWidth = 640, kHeight = 480;

double Seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}

// Processor seconds of this process and of its ended children.
struct Cpu {
    double self = 0, children = 0;
    static Cpu Now() {
        rusage s{}, c{};
        getrusage(RUSAGE_SELF, &s);
        getrusage(RUSAGE_CHILDREN, &c);
        return {Seconds(s.ru_utime) + Seconds(s.ru_stime),
                Seconds(c.ru_utime) + Seconds(c.ru_stime)};
    }
};

struct Session {
    Session() {
        globals = new GlobalClass();
        PREFS_Init();
        gei_bench::StartSession();
        // The block, 2 apart between holes of 0.6 across, cut in one subtraction (the
        // modeler's own subtracts its tools one by one, which takes minutes here).
        BODY* body = nullptr;
        kernel::run_api("holed block", [&] {
            TopTools_ListOfShape args, tools;
            args.Append(
                BRepPrimAPI_MakeBox(gp_Pnt(-kColumns, -kRows, 0), 2.0 * kColumns, 2.0 * kRows, 5)
                    .Shape());
            for (int i = 0; i < kColumns; ++i)
                for (int k = 0; k < kRows; ++k)
                    tools.Append(BRepPrimAPI_MakeCylinder(
                                     gp_Ax2(gp_Pnt(1 - kColumns + 2.0 * i, 1 - kRows + 2.0 * k, -1),
                                            gp_Dir(0, 0, 1)),
                                     0.3, 7)
                                     .Shape());
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(args);
            cut.SetTools(tools);
            cut.Build();
            if (cut.IsDone()) body = kernel::create_body(cut.Shape());
        });
        if (body) {
            solid = new SolidClass();
            GEI_AssignBody(solid, body, 0);
        }
        started = kvoRenderWorld::EngineStarted();
    }
    // The world of a render of the whole block seen from above and in front, parallel.
    void Aim() {
        world.ResetWorld();
        world.SetViewProjection(2);
        world.SetViewCamera(DPt3D(-60, -90, 80), DPt3D(0, 0, 0), DPt3D(0, 0, 1));
        world.SetViewOrthoFieldOfView(90);
        world._ImgWidth = kWidth;
        world._ImgHeight = kHeight;
    }
    kvoRenderWorld world;
    SolidClass* solid = nullptr;
    bool started = false;
};

Session& TheSession() {
    static Session s;
    return s;
}

void Report(benchmark::State& state, double wall, const Cpu& before, const Cpu& after,
            double adding = 0) {
    const double n = double(state.iterations());
    state.counters["wall_s"] = wall / n;
    // The solid into the scene (its faceting, when it is faceted), before the renderer starts.
    if (adding > 0) state.counters["add_s"] = adding / n;
    state.counters["ours_cpu_s"] = (after.self - before.self) / n;
    state.counters["renderer_cpu_s"] = (after.children - before.children) / n;
}

// One render through the world: the solid added (faceted when it has no facets) and rendered;
// the seconds the adding took go to *adding.
bool RenderOnce(Session& s, benchmark::State& state, double* adding) {
    s.Aim();
    const auto t0 = std::chrono::steady_clock::now();
    if (!s.world.AddObject(s.solid)) {
        state.SkipWithError("the solid gave no facets");
        return false;
    }
    *adding += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kvoRenderImage image;
    std::string error;
    if (s.world.RenderToImage(image, {}, &error) != 0) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

double gFirst = 0, gAlone = 0;

void BM_FirstRender(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.solid || !s.started) {
        state.SkipWithError(s.solid ? "POV-Ray is not installed" : "the block was not made");
        return;
    }
    double wall = 0, adding = 0;
    const Cpu before = Cpu::Now();
    for (auto _ : state) {
        s.solid->FreeFacets();
        const auto t0 = std::chrono::steady_clock::now();
        if (!RenderOnce(s, state, &adding)) return;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const Cpu after = Cpu::Now();
    Report(state, wall, before, after, adding);
    gFirst = wall / double(state.iterations());
    state.counters["triangles"] = 0;
    size_t triangles = 0;
    for (const LiMesh& m : s.world.Scene().meshes)
        triangles += m.indices.size() / 3;
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_FirstRender)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SecondRender(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.solid || !s.started) {
        state.SkipWithError("no block or no renderer");
        return;
    }
    double wall = 0, adding = 0;
    if (!RenderOnce(s, state, &adding)) return;
    adding = 0;
    const Cpu before = Cpu::Now();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!RenderOnce(s, state, &adding)) return;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, wall, before, Cpu::Now(), adding);
}
BENCHMARK(BM_SecondRender)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// POV-Ray alone on the scene file the render writes, with the settings the render gives it.
void BM_PovRayAlone(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.solid || !s.started) {
        state.SkipWithError("no block or no renderer");
        return;
    }
    s.Aim();
    s.world.AddObject(s.solid);
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("qm_bench_render_" + std::to_string(getpid())))
            .string() +
        "/";
    std::filesystem::create_directories(folder + "home");
    {
        std::ofstream scene(folder + "scene.pov");
        LI_WriteScene(s.world.Scene(), kWidth, kHeight, {}, scene);
        std::ofstream(folder + "render.ini")
            << "Input_File_Name=scene.pov\nOutput_File_Name=image.png\nOutput_File_Type=N\n"
            << "Output_Alpha=off\nWidth=" << kWidth << "\nHeight=" << kHeight
            << "\nDisplay=off\nPause_When_Done=off\nVerbose=on\nFile_Gamma=1.0\n"
            << "Work_Threads=2\nWarning_Level=5\nAntialias=off\n";
    }
    state.counters["scene_MB"] = double(std::filesystem::file_size(folder + "scene.pov")) / 1e6;
    const std::string program = LI_RendererPath();
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::string(*e).rfind("HOME=", 0) != 0) env.emplace_back(*e);
    env.push_back("HOME=" + folder + "home");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    double wall = 0;
    const Cpu before = Cpu::Now();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // From the scene's folder, its output to /dev/null.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string a0 = program, a1 = "render.ini";
        char* argv[] = {a0.data(), a1.data(), nullptr};
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (status != 0) {
            state.SkipWithError("POV-Ray failed on the scene");
            break;
        }
    }
    Report(state, wall, before, Cpu::Now());
    std::filesystem::remove_all(folder);
    gAlone = wall / double(state.iterations());
    // The first render over POV-Ray alone: at or below 1.2 meets the bound.
    state.counters["ratio"] = gAlone > 0 ? gFirst / gAlone : 0;
}
BENCHMARK(BM_PovRayAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
