// Opening a big native drawing the way a file named on the command line or handed over by the
// desktop opens (the path File > Open ends in), up to the first painted frame of its window, and
// the select tool's pass while nothing happens over it. Drawings of lines only and of one third
// each lines, arcs and B-splines, of 100,000 and 1,000,000 entities. Reported beside a plain
// read() of the same file in the same run:
// - raw_read_s, open_s (read and display preparation), paint_s (the first frame), total_s
// - heap_per_entity and rss_per_entity: bytes the open drawing holds, per entity
// - idle_pass_s and idle_cpu_pct: one select-tool pass with no input, and what the program's
//   60 passes a second while nothing happens cost of one core
#include "bench/bigdrawing_mix.h"
#include "bench/rawread.h"
#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistmodify.h"
#include "model/globals/globals.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

long HeapBytes() {
    return long(mallinfo2().uordblks);
}

struct Environment {
    Environment() {
        root = "/tmp/qm-bench-bigdrawing-" + std::to_string(getpid()) + "/";
        started = bigdrawing::StartHeadless(root, QM_APP_DATA, quiet);
    }
    ~Environment() {
        SYS_SetEventSource(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The drawing's file, written once through File > Save's writer.
    std::string const& File(int kind, long count) {
        std::string& path = files[{kind, count}];
        if (!path.empty()) return path;
        path = root + "docs/big-" + std::to_string(kind) + "-" + std::to_string(count) + ".vq3";
        if (!bigdrawing::WriteDrawing(path, kind, count)) path.clear();
        return path;
    }

    std::string root;
    bool started = false;
    SysEventQueue quiet; // no input ever arrives
    std::map<std::pair<int, long>, std::string> files;
};

Environment& Env() {
    static Environment env;
    return env;
}

// Handles what the windows ask to have painted, as the event loop's next passes do.
void PaintPending() {
    while (WM_NextUpdate()) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = '~';
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    }
}

void BM_OpenBigDrawing(benchmark::State& state) {
    Environment& env = Env();
    const int kind = int(state.range(0));
    const long count = state.range(1);
    if (!env.started) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::string const path = env.File(kind, count);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    double raw = 0, opened = 0, painted = 0, pass = 0;
    long heap = 0, resident = 0;
    for (auto _ : state) {
        raw = RawRead(path);
        malloc_trim(0);
        const long heap0 = HeapBytes(), resident0 = ResidentBytes();
        const auto t0 = Clock::now();
        if (ProcessItem(path.c_str(), 1) != 0 || !thelist) {
            state.SkipWithError("the drawing could not be opened");
            return;
        }
        opened = Since(t0);
        const auto t1 = Clock::now();
        PaintPending();
        painted = Since(t1);
        state.SetIterationTime(Since(t0));
        heap = HeapBytes() - heap0;
        resident = ResidentBytes() - resident0;
        // The select tool's pass with no input, the pointer resting inside the window.
        constexpr int kPasses = 200;
        if (WindowRef w = SYS_WindowOfId(globals->m_curWindow))
            env.quiet.PostMove(short((w->content.left + w->content.right) / 2),
                               short((w->content.top + w->content.bottom) / 2));
        NewOption = 0; // the select tool is running, as after start-up
        ModifyProcessEvent(nullptr, nullptr);
        short answer = 0;
        const auto t2 = Clock::now();
        for (int i = 0; i < kPasses; ++i)
            answer = ModifyProcessEvent(nullptr, nullptr);
        if (answer != 1) state.SkipWithError("the passes did not reach the drawing window");
        pass = Since(t2) / kPasses;
        WINDOW_SetFileChanged(0);
        WINDOW_CloseWindow(globals->m_curWindow);
    }
    state.counters["entities"] = double(count);
    state.counters["raw_read_s"] = raw;
    state.counters["open_s"] = opened;
    state.counters["paint_s"] = painted;
    state.counters["total_s"] = opened + painted;
    state.counters["heap_per_entity"] = double(heap) / double(count);
    state.counters["rss_per_entity"] = double(resident) / double(count);
    state.counters["idle_pass_s"] = pass;
    state.counters["idle_cpu_pct"] = pass * 60.0 * 100.0;
}
// kind (0 lines, 1 the mix), entities
BENCHMARK(BM_OpenBigDrawing)
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
