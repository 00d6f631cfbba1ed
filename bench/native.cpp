// Writing and reading a drawing of lines, arcs and B-splines as a native file in each form, each
// against a plain read() of the same file's bytes in the same run. The first argument is the
// form (0 binary, 1 text), the second the number of entities.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_writer.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

long FileSize(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? long(info.st_size) : 0;
}

// Eight lines, one arc and one B-spline in every ten entities.
EntData* MakeEntity(long i) {
    const double x = double(i % 1000), y = double(i / 1000);
    switch (i % 10) {
    case 8:
        return new CircleClass(Pt3D(x, y, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5 + 0.001 * i, 15,
                               300);
    case 9: {
        const Pt3D through[5] = {
            {x, y, 0}, {x + 1, y + 2, 0}, {x + 3, y + 1, 1}, {x + 4, y + 3, 0}, {x + 6, y, 2}};
        return new BSplClass(through, 5, 3);
    }
    default:
        return new LineClass(Pt3D(x, y, 0.5 * i), Pt3D(x + 1.25, y - 0.5, 3));
    }
}

// One drawing of a given size and its two files.
struct Drawing {
    explicit Drawing(long count) : count(count) {
        for (long i = 0; i < count; ++i)
            entities.Insert(MakeEntity(i));
    }
    ~Drawing() {
        for (std::string const& p : paths)
            if (!p.empty()) std::remove(p.c_str());
        entities.FreeList(1);
    }
    long count;
    EntListClass entities;
    std::string paths[2];
};

struct Environment {
    Environment() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        curview = curDrawView = &view;
        cp = &plane;
        layerlist = &layers;
    }
    ~Environment() {
        drawings.clear();
        thelist = nullptr;
        layerlist = nullptr;
    }

    // The drawing of `count` entities, made once, with its file of the form written once.
    Drawing& Get(long count, int form) {
        if (!drawings.count(count)) {
            drawings.clear(); // one drawing at a time keeps the largest within memory
            drawings[count] = std::make_unique<Drawing>(count);
        }
        std::unique_ptr<Drawing>& d = drawings[count];
        if (d->paths[form].empty()) {
            d->paths[form] = "/tmp/qm-bench-native-" + std::to_string(getpid()) + "-" +
                             std::to_string(count) + (form == 0 ? ".vq3" : ".txt");
            Write(*d, form);
        }
        return *d;
    }

    long Write(Drawing& d, int form) {
        thelist = &d.entities;
        asc_Start = 0;
        const char mode = form == 0 ? 2 : 1;
        const long s = FILEIO_open_file(mode, FILEIO_WRITE, d.paths[form].c_str(), nullptr, 1);
        if (!s || writedatabase(nullptr, 0, s, mode) != 1) return 0;
        return FileSize(d.paths[form]);
    }

    std::unique_ptr<GlobalClass> app;
    ViewClass view;
    CPClass plane;
    LayerClass layers{1, nullptr};
    std::map<long, std::unique_ptr<Drawing>> drawings;
};

Environment& Env() {
    static Environment env;
    return env;
}

int FormOf(benchmark::State const& state) {
    return state.range(0) == 0 ? 0 : 1;
}

void Report(benchmark::State& state, long count, long bytes) {
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * bytes);
    // Seconds per entity: flat over the sizes when the cost is linear.
    state.counters["per_entity"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteDrawing(benchmark::State& state) {
    Environment& env = Env();
    Drawing& d = env.Get(state.range(1), FormOf(state));
    long bytes = 0;
    for (auto _ : state)
        bytes = env.Write(d, FormOf(state));
    if (!bytes) state.SkipWithError("the drawing could not be written");
    Report(state, d.count, bytes);
}

void BM_ReadDrawing(benchmark::State& state) {
    Environment& env = Env();
    const int form = FormOf(state);
    Drawing& d = env.Get(state.range(1), form);
    std::string const& path = d.paths[form];
    const char mode = form == 0 ? 2 : 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<EntListClass>();
        // The layers are made while the empty document is current: made with the big drawing
        // current, they would work out its extents again on every round.
        thelist = document.get();
        LayerClass layers(1, nullptr);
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
        long read = 0;
        for (EntListElement* el = document->GetFirst(); el; el = el->Next())
            ++read;
        if (read != d.count) state.SkipWithError("entities were lost");
        document->FreeList(1);
        document.reset();
        thelist = &d.entities;
        layerlist = &env.layers;
        state.ResumeTiming();
    }
    Report(state, d.count, FileSize(path));
}

// The plain read() of the same file's bytes: the floor the reader is measured against.
void BM_PlainRead(benchmark::State& state) {
    Environment& env = Env();
    const int form = FormOf(state);
    Drawing& d = env.Get(state.range(1), form);
    std::vector<char> buffer(1 << 16);
    long bytes = 0;
    for (auto _ : state) {
        const int fd = open(d.paths[form].c_str(), O_RDONLY);
        bytes = 0;
        for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) > 0;)
            bytes += long(got);
        benchmark::DoNotOptimize(buffer.data());
        close(fd);
    }
    Report(state, d.count, bytes);
}

// Only the drawing's lines, made in memory with no file: the least any reader pays to hold them,
// since a line is the cheapest entity and eight in ten of the drawing's entities are lines.
void BM_MakeLines(benchmark::State& state) {
    Environment& env = Env();
    Drawing& d = env.Get(state.range(1), FormOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<EntListClass>();
        thelist = document.get();
        state.ResumeTiming();
        for (long i = 0; i < d.count; ++i)
            if (i % 10 < 8) document->Insert(MakeEntity(i));
        state.PauseTiming();
        document->FreeList(1);
        document.reset();
        thelist = &d.entities;
        state.ResumeTiming();
    }
    Report(state, d.count, 0);
}

// Size by size, so that each drawing is made once: the plain read, the reader and the writer of
// each form side by side.
const bool registered = [] {
    for (long count : {10000L, 100000L, 1000000L})
        for (long form : {0L, 1L}) {
            benchmark::RegisterBenchmark("BM_PlainRead", BM_PlainRead)
                ->Args({form, count})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_ReadDrawing", BM_ReadDrawing)
                ->Args({form, count})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_MakeLines", BM_MakeLines)
                ->Args({form, count})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_WriteDrawing", BM_WriteDrawing)
                ->Args({form, count})
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
