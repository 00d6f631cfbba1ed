// Writing and reading a drawing of 100,000 lines as a native file in each form, against a plain
// read of the same file's bytes. Argument 0 is the binary form, 1 the text form.
#include "modeling/base/filemgr/filenamespec.h"
#include "modeling/base/filemgr/native_reader.h"
#include "modeling/base/filemgr/native_writer.h"
#include "modeling/base/filemgr/tests/native_test_entities.h"
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/display/view.h"
#include "modeling/files/fileio/asc_stream.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_header.h"
#include "modeling/preferences/prefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLines = 100000;

long FileSize(std::string const& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

struct Environment {
    Environment() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        curview = curDrawView = &view;
        cp = &plane;
        NATIVE_SetEntityMaker(ENT_LINE, TestLine::Make);
        thelist = &drawing;
        layerlist = &layers;
        for (int i = 0; i < kLines; ++i)
            drawing.Insert(new TestLine(Pt3D(i, 0.5 * i, 0), Pt3D(i + 1.25, -0.5 * i, 3)));
        for (char mode : {char(2), char(1)}) {
            paths.push_back("/tmp/qm-bench-native-" + std::to_string(getpid()) +
                            (mode == 2 ? ".vq3" : ".txt"));
            Write(mode);
        }
    }
    ~Environment() {
        for (std::string const& p : paths)
            std::remove(p.c_str());
        thelist = nullptr;
        layerlist = nullptr;
    }
    long Write(char mode) {
        asc_Start = 0;
        std::string const& path = paths[mode == 2 ? 0 : 1];
        const long s = FILEIO_open_file(mode, FILEIO_WRITE, path.c_str(), nullptr, 1);
        if (!s || writedatabase(nullptr, 0, s, mode) != 1) return 0;
        return FileSize(path);
    }

    std::unique_ptr<GlobalClass> app;
    ViewClass view;
    CPClass plane;
    EntListClass drawing;
    LayerClass layers{1, nullptr};
    std::vector<std::string> paths;
};

Environment& Env() {
    static Environment env;
    return env;
}

char ModeOf(benchmark::State const& state) {
    return state.range(0) == 0 ? 2 : 1;
}

void BM_WriteDrawing(benchmark::State& state) {
    Environment& env = Env();
    long bytes = 0;
    for (auto _ : state)
        bytes = env.Write(ModeOf(state));
    if (!bytes) state.SkipWithError("the drawing could not be written");
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ReadDrawing(benchmark::State& state) {
    Environment& env = Env();
    const char mode = ModeOf(state);
    std::string const& path = env.paths[mode == 2 ? 0 : 1];
    for (auto _ : state) {
        state.PauseTiming();
        EntListClass document;
        LayerClass layers(1, nullptr);
        thelist = &document;
        layerlist = &layers;
        state.ResumeTiming();
        asc_Start = 0;
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec spec(path.c_str());
        spec.stream = FILEIO_open_file(mode, FILEIO_READ, path.c_str(), &version, 1);
        FileFlags flags;
        if (readdatabase(spec, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1) != 1)
            state.SkipWithError("the drawing could not be read");
        state.PauseTiming();
        document.FreeList(1);
        thelist = &env.drawing;
        layerlist = &env.layers;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// The plain read of the same file's bytes, the floor the reader's throughput is measured
// against.
void BM_PlainRead(benchmark::State& state) {
    Environment& env = Env();
    std::string const& path = env.paths[ModeOf(state) == 2 ? 0 : 1];
    std::vector<char> buffer(1 << 16);
    long bytes = 0;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        bytes = 0;
        for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;)
            bytes += long(got);
        benchmark::DoNotOptimize(buffer.data());
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK(BM_WriteDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
