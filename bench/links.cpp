// Linked drawings of 10,000, 100,000 and 1,000,000 entities written by ezdxf (three in ten of
// them symbol instances and dimensions, each dimension with a block of its own, and the lines it
// measures): imported from the DXF file, opened from the native file written from that import,
// and closed, each reported per entity (flat over the sizes when the cost is linear); and the
// import of a 100,000-entity drawing whose dimensions ezdxf rendered, against ezdxf.readfile on
// the same file timed inside Python in the same run.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/exchange/dxfread.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_writer.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The generated files stay between runs: the largest takes ezdxf minutes to write.
const std::string kFolder = "/tmp/qm_bench_links/";

struct Environment {
    Environment() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        curview = curDrawView = &view;
        cp = &plane;
        layerlist = &layers;
        mkdir(kFolder.c_str(), 0700);
    }
    ~Environment() {
        thelist = nullptr;
        layerlist = nullptr;
    }
    std::unique_ptr<GlobalClass> app;
    ViewClass view;
    CPClass plane;
    LayerClass layers{1, nullptr};
};

Environment& Env() {
    static Environment env;
    return env;
}

// The DXF file of count entities (rendered: ezdxf's own dimension pictures) and, when asked
// for, the seconds ezdxf.readfile took on it; an empty path when ezdxf did not write it.
struct Source {
    std::string path;
    double ezdxfSeconds = 0;
};

Source const& DxfFile(long count, bool rendered) {
    static std::map<std::pair<long, bool>, Source> made;
    auto it = made.find({count, rendered});
    if (it != made.end()) return it->second;
    Source s;
    const std::string path =
        kFolder + "mixed" + std::to_string(count) + (rendered ? "r" : "") + ".dxf";
    const std::string cmd = std::string("/usr/bin/python3 ") + QM_LINKS_DXF + " " + path + " " +
                            std::to_string(count) + (rendered ? " render" : "");
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf", &s.ezdxfSeconds) != 1) s.ezdxfSeconds = 0;
        if (pclose(p) == 0) s.path = path;
    }
    return made[{count, rendered}] = s;
}

// Imports the file into the empty document; the entities it made, 0 on failure.
long Import(std::string const& path, EntListClass& document) {
    thelist = &document;
    auto db = DXF_ReadFile(path);
    if (!db) return 0;
    DxfReader reader;
    if (!reader.ImportDatabase(*db, 1, false, true, true, false)) return 0;
    long n = 0;
    for (EntListElement* el = document.GetFirst(); el; el = el->Next())
        ++n;
    return n;
}

// The native file written from the import of the count-entity file, written once.
std::string const& NativeFile(long count) {
    static std::map<long, std::string> made;
    if (made.count(count)) return made[count];
    std::string& path = made[count];
    Source const& source = DxfFile(count, false);
    if (source.path.empty()) return path;
    EntListClass document;
    LayerClass layers(1, nullptr);
    layerlist = &layers;
    if (Import(source.path, document) > 0) {
        const std::string out = kFolder + "linked" + std::to_string(count) + ".vq3";
        asc_Start = 0;
        const long s = FILEIO_open_file(2, FILEIO_WRITE, out.c_str(), nullptr, 1);
        if (s && writedatabase(nullptr, 0, s, 2) == 1) path = out;
    }
    document.FreeList(1);
    layerlist = &Env().layers;
    thelist = nullptr;
    return path;
}

void PerEntity(benchmark::State& state, long entities) {
    state.SetItemsProcessed(state.iterations() * entities);
    state.counters["entities"] = double(entities);
    // Seconds per entity: flat over the sizes when the cost is linear.
    state.counters["per_entity"] =
        benchmark::Counter(double(entities), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

// The document a round works on, with layers of its own made while it is current.
struct Round {
    Round() {
        thelist = &document;
        layerlist = &layers;
    }
    ~Round() {
        document.FreeList(1);
        thelist = nullptr;
        layerlist = &Env().layers;
    }
    EntListClass document;
    LayerClass layers{1, nullptr};
};

void BM_LinkedImport(benchmark::State& state) {
    Env();
    Source const& source = DxfFile(state.range(0), false);
    if (source.path.empty()) {
        state.SkipWithError("ezdxf did not write the file");
        return;
    }
    long entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<Round>();
        state.ResumeTiming();
        entities = Import(source.path, round->document);
        state.PauseTiming();
        round.reset();
        state.ResumeTiming();
    }
    if (!entities) state.SkipWithError("the import failed");
    PerEntity(state, entities);
}

void BM_LinkedOpen(benchmark::State& state) {
    Env();
    std::string const& path = NativeFile(state.range(0));
    if (path.empty()) {
        state.SkipWithError("the drawing was not written");
        return;
    }
    long entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<Round>();
        state.ResumeTiming();
        asc_Start = 0;
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec spec(path.c_str());
        spec.stream = FILEIO_open_file(2, FILEIO_READ, path.c_str(), &version, 1);
        FileFlags flags;
        if (readdatabase(spec, 2, flags, version, FILE_OPEN_NEW_WINDOW, 1) != 1)
            state.SkipWithError("the drawing could not be read");
        state.PauseTiming();
        entities = 0;
        for (EntListElement* el = round->document.GetFirst(); el; el = el->Next())
            ++entities;
        round.reset();
        state.ResumeTiming();
    }
    PerEntity(state, entities);
}

void BM_LinkedClose(benchmark::State& state) {
    Env();
    Source const& source = DxfFile(state.range(0), false);
    if (source.path.empty()) {
        state.SkipWithError("ezdxf did not write the file");
        return;
    }
    long entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<Round>();
        entities = Import(source.path, round->document);
        state.ResumeTiming();
        round->document.FreeList(1);
        state.PauseTiming();
        round.reset();
        state.ResumeTiming();
    }
    PerEntity(state, entities);
}

void BM_RenderedImportAgainstEzdxf(benchmark::State& state) {
    Env();
    Source const& source = DxfFile(100000, true);
    if (source.path.empty()) {
        state.SkipWithError("ezdxf did not write the file");
        return;
    }
    double seconds = 0;
    long entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<Round>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        entities = Import(source.path, round->document);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        round.reset();
        state.ResumeTiming();
    }
    PerEntity(state, entities);
    state.counters["ezdxf_s"] = source.ezdxfSeconds;
    // Below 0.2 meets the bound: the import takes a fifth of ezdxf's reading or less.
    state.counters["ratio_to_ezdxf"] =
        source.ezdxfSeconds > 0 ? seconds / double(state.iterations()) / source.ezdxfSeconds : 0;
}

const bool registered = [] {
    for (long count : {10000L, 100000L, 1000000L}) {
        benchmark::RegisterBenchmark("BM_LinkedImport", BM_LinkedImport)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LinkedOpen", BM_LinkedOpen)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LinkedClose", BM_LinkedClose)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_RenderedImportAgainstEzdxf", BM_RenderedImportAgainstEzdxf)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
