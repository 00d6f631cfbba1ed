// Window > Render Library on a library of 5,000 materials, against the material library's own
// load of the same folder, in the same run. The user's materials folder holds 5,000 material
// files, each with its stored 64 x 64 preview picture as the shipped ones have. Each pass:
// - db_load_s: the material library loading that folder in this process
// - palette_s: the program started as a person starts it, on the X display named by DISPLAY
//   with SDL's x11 driver (run the benchmark under xvfb-run -a -s "-screen 0 1600x1000x24"),
//   Window > Render Library clicked, from the button's release that chooses it up to the
//   palette's first row of cells painted on the screen with their pictures, watched through the
//   X server; palette_cpu_s the program's processor time for the same span
// - input_s: a pointer move over the drawing until the readouts show it, the display's own delay
// - ratio: palette_s over db_load_s (the median of each); at or below 1.2 meets the bound;
//   cpu_ratio: palette_cpu_s over db_load_s
// QM_BENCH_PAUSE=seconds waits that long before the click, naming the program's process, so that
// a profiler can be attached to it.
#include "app/journeys/cputicks.h"
#include "app/journeys/journey.h"
#include "model/filemgr/appfolders.h"
#include "model/render/renderlibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kSpecs = 5000;
constexpr int kRenderLibraryRow = 9; // of the Window menu, separators not counted
// The previews' colour, which nothing else on the screen shows.
constexpr uint32_t kPreview = 0x2E6AB4;
// A first row of six cells, each showing most of its 63 x 63 picture.
constexpr int kPainted = 6 * 55 * 55;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void PutLE(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

// A 64 x 64 24-bit picture of one colour.
std::string PreviewBMP() {
    constexpr int n = 64;
    const uint32_t size = 54 + n * n * 3;
    std::string s = "BM";
    PutLE(s, size, 4);
    PutLE(s, 0, 4);
    PutLE(s, 54, 4);
    PutLE(s, 40, 4);
    PutLE(s, n, 4);
    PutLE(s, n, 4);
    PutLE(s, 1, 2);
    PutLE(s, 24, 2);
    PutLE(s, 0, 4);
    PutLE(s, n * n * 3, 4);
    PutLE(s, 2835, 4);
    PutLE(s, 2835, 4);
    PutLE(s, 0, 4);
    PutLE(s, 0, 4);
    for (int i = 0; i < n * n; ++i) {
        s += char(kPreview & 0xFF);
        s += char((kPreview >> 8) & 0xFF);
        s += char((kPreview >> 16) & 0xFF);
    }
    return s;
}

// The scratch home of the program: its user folder holds the library, and the palette's
// settings ask for the materials.
struct Library {
    Library() {
        root = "/tmp/qm-bench-renlib-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"run", "data", "config", "cache"})
            std::filesystem::create_directories(root + folder);
        std::filesystem::permissions(root + "run", std::filesystem::perms::owner_all);
        user = root + "data/quillmark/";
        const std::string materials = user + "PhotoRender/Materials/";
        std::filesystem::create_directories(materials + "pwi");
        const std::string picture = PreviewBMP();
        for (int i = 0; i < kSpecs; ++i) {
            const std::string category = "Cat" + std::to_string(i % 40);
            const std::string name = "Material" + std::to_string(i);
            std::ofstream(materials + category + name + ".pwm")
                << "[Material]\nCategory=" << category << "\nName=" << name
                << "\n[Color]\nClass=Color\nType=plain\ncolour=46,106,180\n"
                   "[Reflectance]\nClass=Reflectance\nType=plastic\nambient factor=1.0\n"
                   "diffuse factor=0.75\nspecular factor=0.5\nroughness=0.1\n";
            std::ofstream(materials + "pwi/" + category + name + ".bmp", std::ios::binary)
                << picture;
        }
        std::filesystem::create_directories(user + "Environ");
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "cache").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The library in this process reads the same folders as the program.
        FILE_OverrideBaseFolders(user, "", QM_APP_DATA);
    }
    // The palette's settings as at a first start on the materials: a program that quit with
    // the palette shown would show it again at its start.
    void FreshSettings() const {
        std::ofstream(user + "Environ/vq3Dialogs.ini") << "[Render Library]\nCurType=Materials\n";
    }
    ~Library() {
        FILE_OverrideBaseFolders("", "", "");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root, user;
};

Library& Files() {
    static Library library;
    return library;
}

// The program at the display, driven as the journeys drive it.
class Person : public Journey {
public:
    void TestBody() override {}
    bool Start() {
        SetUp();
        if (!X().Ready()) return false;
        Launch();
        return Running();
    }
    void End() { TearDown(); }
    // Seconds from a pointer move over the drawing to the readouts below it showing it: how
    // long any input takes to show at this display with nothing else to do (the median of 3).
    double InputLatency() {
        AtRest();
        std::vector<double> seen;
        for (int i = 0; i < 3; ++i) {
            const Rect strips = LowerStrips(X().Grab());
            const Shot before = X().Grab(strips);
            const auto t = Clock::now();
            MoveTo(PointerX() + (i % 2 ? 60 : -60), PointerY());
            while (Since(t) < 10 && X().Grab(strips).SameAs(before, strips))
                std::this_thread::sleep_for(1ms);
            seen.push_back(Since(t));
            std::this_thread::sleep_for(200ms);
        }
        return Median(seen);
    }
    // Seconds from the click on Window > Render Library to the palette's cells showing their
    // pictures, -1 when they did not; the program's processor time for it in `cpu`.
    double OpenPalette(double& cpu) {
        AtRest();
        const Menu menu = OpenMenu(kWindow);
        if (kRenderLibraryRow >= int(menu.rows.size())) return -1;
        const Rect row = menu.rows[kRenderLibraryRow];
        // A new palette stands in the middle of the screen: only that part is read, so that
        // reading the screen adds little to the time measured.
        const Rect all = X().Bounds();
        const Rect screen{all.CentreX() - 320, all.CentreY() - 160, 640, 320};
        MoveTo(row.x + 30, row.CentreY());
        std::this_thread::sleep_for(100ms);
        // QM_BENCH_PAUSE=seconds: time to attach a profiler to the program named.
        if (const char* pause = std::getenv("QM_BENCH_PAUSE")) {
            std::fprintf(stderr, "program %d\n", int(Pid()));
            std::this_thread::sleep_for(std::chrono::seconds(std::atoi(pause)));
        }
        // The item is chosen when the button comes up: the wait starts there, after the press
        // held as briefly as a quick hand holds it.
        X().Move(row.x + 30, row.CentreY());
        X().Press();
        std::this_thread::sleep_for(60ms);
        const long long cpuBefore = CpuNanoseconds(Pid());
        const auto t = Clock::now();
        X().Release();
        while (Since(t) < 120) {
            const Shot s = X().Grab(screen);
            if (s.CountColour(screen, kPreview) >= kPainted) {
                const double seconds = Since(t);
                cpu = double(CpuNanoseconds(Pid()) - cpuBefore) / 1e9;
                return seconds;
            }
            std::this_thread::sleep_for(1ms);
        }
        Keep("palette-not-painted", X().Grab());
        return -1;
    }
};

double LoadLibrary() {
    const auto t = Clock::now();
    kvoRenderMaterialDB db(1);
    benchmark::DoNotOptimize(db.Qty());
    const double seconds = Since(t);
    return db.Qty() >= kSpecs ? seconds : -1;
}

void BM_RenderLibraryPalette(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display: run under xvfb-run -a -s \"-screen 0 1600x1000x24\"");
        return;
    }
    Files();
    std::vector<double> loads, palettes, cpus, inputs;
    // Once each beforehand, so that both find the files in the page cache.
    if (LoadLibrary() < 0) {
        state.SkipWithError("the material library did not load the 5,000 files");
        return;
    }
    for (auto _ : state) {
        loads.push_back(LoadLibrary());
        Files().FreshSettings();
        Person person;
        if (!person.Start()) {
            state.SkipWithError("the program did not start at the display");
            return;
        }
        double cpu = 0;
        inputs.push_back(person.InputLatency());
        const double shown = person.OpenPalette(cpu);
        person.End();
        if (shown < 0) {
            state.SkipWithError("the palette's cells were not painted");
            return;
        }
        palettes.push_back(shown);
        cpus.push_back(cpu);
        state.SetIterationTime(shown);
        loads.push_back(LoadLibrary());
    }
    const double load = Median(loads), palette = Median(palettes);
    state.counters["specs"] = kSpecs;
    state.counters["db_load_s"] = load;
    state.counters["palette_s"] = palette;
    state.counters["palette_cpu_s"] = Median(cpus);
    state.counters["input_s"] = Median(inputs);
    state.counters["cpu_ratio"] = load > 0 ? Median(cpus) / load : 0;
    state.counters["ratio"] = load > 0 ? palette / load : 0;
}
BENCHMARK(BM_RenderLibraryPalette)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
