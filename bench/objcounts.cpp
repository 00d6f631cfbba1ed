// The object counts of a drawing of 1,000,000 entities (lines, circles and points, some hidden,
// some in groups' hands) under the mode that counts them all, against one plain walk of the
// list that only reads each entity's type.
#include "interaction/dialogs/objcountdlg.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fills one list with a million entities, publishes it through the globals, and times a full count
// and a bare walk over it. The drawing is built by the first benchmark to call drawing(), outside
// its timed loop, and kept for the other. Both benchmarks reach the entities through global state,
// so they must call drawing() first even though they ignore its result.
constexpr long kEntities = 1000000;

struct Drawing {
    Drawing() {
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        layerlist = &layers;
        thelist = &list;
        for (long i = 0; i < kEntities; ++i) {
            EntData* e = nullptr;
            const double x = double(i % 1000), y = double(i / 1000);
            switch (i % 3) {
            case 0:
                e = new LineClass(Pt3D(x, y, 0), Pt3D(x + 1, y, 0));
                break;
            case 1:
                e = new CircleClass(Pt3D(x, y, 0), 0.5);
                break;
            default:
                e = new PointClass(Pt3D(x, y, 0));
                break;
            }
            // 7 shares no factor with the 3 of the type cycle, so hidden entities fall in each
            // type: 0 is a line, 7 a circle, 14 a point. In all 142,858 entities are hidden.
            if (i % 7 == 0) e->m_flags.shown = 0;
            list.Insert(e);
        }
    }
    std::unique_ptr<GlobalClass> app;
    LayerClass layers{1, nullptr};
    EntListClass list;
};

Drawing& drawing() {
    static Drawing d;
    return d;
}

void BM_ObjectCounts(benchmark::State& state) {
    drawing();
    long record[30];
    for (auto _ : state) {
        OBJCNT_Count(0, record);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_PlainWalk(benchmark::State& state) {
    drawing();
    for (auto _ : state) {
        long lines = 0;
        // Adds the comparison's 0 or 1, so the walk has no branch on the type.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            lines += el->Data()->m_flags.type == ENT_LINE;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

BENCHMARK(BM_ObjectCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

} // namespace
