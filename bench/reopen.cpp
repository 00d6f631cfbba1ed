// Opening and closing one drawing of 50 solids (blocks and spheres with their bodies) 100 times
// in one process: what the heap holds afterwards beyond what it held after the first opens
// ("heap_growth_bytes", from the C library's allocator statistics), and the time of an open and
// close against a plain read() of the same file's bytes in the same run.
#include "bench/gei_bench_session.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_writer.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_native.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/solids/sphere.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kSolids = 50;
constexpr int kOpens = 100;
constexpr int kWarmOpens = 5; // caches that fill once (fonts, tables, the modeler's pools)

struct Environment {
    Environment() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        curview = curDrawView = &view;
        cp = &plane;
        gei_bench::StartSession();
        GEI_InstallNativeHooks();
        GEI_SetFileMode(1);
        path = "/tmp/qm-bench-reopen-" + std::to_string(getpid()) + ".vq3";
        EntListClass drawing;
        LayerClass layers(1, nullptr);
        thelist = &drawing;
        layerlist = &layers;
        for (long i = 0; i < kSolids; ++i) {
            const Pt3D at(3.0 * double(i % 10), 3.0 * double(i / 10), 0);
            SolidClass* s = i % 2 ? static_cast<SolidClass*>(new SphereClass(at, 1.0))
                                  : new BlockClass(at, 1.0, 2.0, 1.5);
            drawing.Insert(s);
            s->Regen();
        }
        asc_Start = 0;
        const long stream = FILEIO_open_file(2, FILEIO_WRITE, path.c_str(), nullptr, 1);
        written = stream && writedatabase(nullptr, 0, stream, 2) == 1;
        drawing.FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
    }
    ~Environment() { std::remove(path.c_str()); }

    // The drawing opened into a document of its own and closed again; the solids read.
    long OpenAndClose() {
        auto document = std::make_unique<EntListClass>();
        thelist = document.get();
        LayerClass layers(1, nullptr);
        layerlist = &layers;
        asc_Start = 0;
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec spec(path.c_str());
        spec.stream = FILEIO_open_file(2, FILEIO_READ, path.c_str(), &version, 1);
        FileFlags flags;
        long read = 0;
        if (spec.stream && readdatabase(spec, 2, flags, version, FILE_OPEN_NEW_WINDOW, 1) == 1)
            for (EntListElement* el = document->GetFirst(); el; el = el->Next())
                if (el->Data()->m_flags.type == ENT_SOLID && el->Data()->m_flags.membership == 0)
                    ++read;
        document->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        return read;
    }

    std::unique_ptr<GlobalClass> app;
    ViewClass view;
    CPClass plane;
    std::string path;
    bool written = false;
};

Environment& Env() {
    static Environment env;
    return env;
}

size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void BM_ReopenSolids(benchmark::State& state) {
    Environment& env = Env();
    if (!env.written) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    for (int i = 0; i < kWarmOpens; ++i)
        env.OpenAndClose();
    const size_t before = HeapInUse();
    long opened = 0;
    for (auto _ : state)
        for (int i = 0; i < kOpens; ++i)
            if (env.OpenAndClose() == kSolids) ++opened;
    const size_t after = HeapInUse();
    if (opened != kOpens * long(state.iterations())) state.SkipWithError("solids were lost");
    state.counters["heap_growth_bytes"] = double(after > before ? after - before : 0);
    state.counters["per_open"] =
        benchmark::Counter(double(kOpens), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReopenSolids)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain read() of the same file's bytes, as often: the floor of an open.
void BM_PlainRead(benchmark::State& state) {
    Environment& env = Env();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state)
        for (int i = 0; i < kOpens; ++i) {
            const int fd = open(env.path.c_str(), O_RDONLY);
            for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) > 0;)
                benchmark::DoNotOptimize(buffer.data());
            close(fd);
        }
    state.counters["per_open"] =
        benchmark::Counter(double(kOpens), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
