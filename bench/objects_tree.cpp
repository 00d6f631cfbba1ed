// Rebuilding the design explorer's Objects tree for 1,350 selected lines (collecting the
// selection from the entity list, then a row per line with its picture, links suffix and state)
// against filling the same tree control with 1,350 labelled rows in the same run.
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/selection/entsel.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times two ways of filling one shared tree control: rows added directly, and rows derived from
// the selected entities. Env() builds the lines, the selection and the tree once and points the
// globals at them, so the setup stays out of both timings. The tree keeps its rows between rounds
// and between benchmarks, so each fill starts from a full tree once the first has run.
constexpr long kLines = 1350;

struct Environment {
    Environment() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        thelist = &entities;
        gSelect = &selection;
        for (long i = 0; i < kLines; ++i) {
            auto* line = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
            line->SetName(("Line " + std::to_string(i)).c_str());
            line->m_flags.selected = 1;
            entities.Insert(line);
        }
        // Set by hand because the lines are marked through their flags directly; the count has to
        // agree with the number of flagged lines.
        selection.count = kLines;
    }
    ~Environment() {
        tree.Reset();
        selection.count = 0;
        gSelect = nullptr;
        thelist = nullptr;
        globals = nullptr;
    }
    std::unique_ptr<GlobalClass> app;
    EntListClass entities;
    SelectClass selection;
    kvoTreeControl tree{nullptr, kvoDEObjectsCtlPgC::kTreeId, 0x10000000, kvoRect(0, 0, 250, 300)};
};

Environment& Env() {
    static Environment env;
    return env;
}

void PlainRows(benchmark::State& state) {
    Environment& env = Env();
    for (auto _ : state) {
        // Without this the rows would pile up round after round; clearing them is part of the
        // measured time.
        env.tree.Reset();
        for (long i = 0; i < kLines; ++i)
            env.tree.Add(new kvoTreeItem(("Line " + std::to_string(i)).c_str(), nullptr, 400, 400),
                         1);
        benchmark::DoNotOptimize(env.tree.TreeCtrlData().Qty(0));
    }
}
BENCHMARK(PlainRows)->Unit(benchmark::kMillisecond);

void ObjectsRebuild(benchmark::State& state) {
    Environment& env = Env();
    for (auto _ : state) {
        DEO_FillTree(&env.tree, DEO_CollectSelected());
        benchmark::DoNotOptimize(env.tree.TreeCtrlData().Qty(0));
    }
    // Catches a collection that missed lines, which would look fast, and rows left over from
    // earlier fills.
    if (env.tree.TreeCtrlData().Qty(0) != kLines) state.SkipWithError("not one row per line");
}
BENCHMARK(ObjectsRebuild)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it stands outside the unnamed namespace and may occur only once in a program.
BENCHMARK_MAIN();
