// The entity counts the Layers tree of the design explorer paints, for 500 layers (50 with nine
// sub-layers each) over 100,000 entities, against one plain walk of the entity list counting
// entities per layer in the same run. The tree takes its counts in one walk per paint.
#include "interaction/dialogs/delayermgr.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Environment {
    Environment() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        layerlist = &layers;
        thelist = &entities;
        for (int top = 0; top < 50; ++top) {
            const unsigned short id = layers.AddLayer(
                LAYER_TYPE_USER, ("L" + std::to_string(top)).c_str(), 0, 0, 0, nullptr, 0);
            ids.push_back(id);
            for (int sub = 0; sub < 9; ++sub)
                ids.push_back(layers.AddLayer(LAYER_TYPE_USER, ("S" + std::to_string(sub)).c_str(),
                                              id, 0, 0, nullptr, 0));
        }
        for (long i = 0; i < 100000; ++i) {
            auto* line = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
            line->m_flags.layerId = ids[size_t(i * 7919 % long(ids.size()))];
            entities.Insert(line);
        }
    }
    ~Environment() {
        thelist = nullptr;
        layerlist = nullptr;
        globals = nullptr;
    }
    std::unique_ptr<GlobalClass> app;
    LayerClass layers{1, nullptr};
    EntListClass entities;
    std::vector<unsigned short> ids;
};

Environment& Env() {
    static Environment env;
    return env;
}

void PlainWalk(benchmark::State& state) {
    Environment& env = Env();
    for (auto _ : state) {
        std::vector<long> perLayer(65536, 0);
        for (EntListElement* el = env.entities.GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && !e->m_flags.deleted && !e->m_flags.membership)
                ++perLayer[e->m_flags.layerId];
        benchmark::DoNotOptimize(perLayer.data());
    }
}
BENCHMARK(PlainWalk)->Unit(benchmark::kMillisecond);

// One paint: the counts made anew, then every row asks for its total and own count.
void TreeCounts(benchmark::State& state) {
    Environment& env = Env();
    DELayerCounts counts;
    for (auto _ : state) {
        counts.Invalidate();
        long sum = 0;
        for (unsigned short id : env.ids) {
            long own = 0;
            sum += counts.Total(id, &own) + own;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(TreeCounts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
