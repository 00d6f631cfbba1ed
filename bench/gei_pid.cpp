// Persistent ids on a body of a few thousand faces and edges: numbering it afresh, and the
// duplicate scan of GEI_MakeUniqueIds (quadratic in the count by design).

#include <benchmark/benchmark.h>

#include "foundation/kernel/kernapi.h"
#include "model/modeler/gei_pid.h"

namespace {

// 300 separate blocks in one body: 1800 faces, 3600 edges.
BODY* ManyBlocks(int count) {
    BODY* body = nullptr;
    api_make_cuboid(1, 1, 1, body);
    for (int i = 1; i < count; ++i) {
        BODY* b = nullptr;
        api_make_cuboid(1, 1, 1, b);
        api_apply_transf(b, translate_transf(SPAvector(2.0 * i, 0, 0)));
        api_combine_body(b, body);
    }
    return body;
}

struct Session {
    Session() {
        api_start_modeller(0);
        body = ManyBlocks(300);
    }
    BODY* body = nullptr;
};

Session& session() {
    static Session s;
    return s;
}

void BM_SetEdgeFaceID(benchmark::State& state) {
    BODY* body = session().body;
    for (auto _ : state) {
        GEI_ResetACISId();
        benchmark::DoNotOptimize(GEI_SetEdgeFaceID(body, 1));
    }
}
BENCHMARK(BM_SetEdgeFaceID)->Unit(benchmark::kMillisecond);

void BM_MakeUniqueIds(benchmark::State& state) {
    BODY* body = session().body;
    GEI_ResetACISId();
    GEI_SetEdgeFaceID(body, 1);
    for (auto _ : state)
        GEI_MakeUniqueIds(body); // all unique: every element is scanned against all
}
BENCHMARK(BM_MakeUniqueIds)->Unit(benchmark::kMillisecond);

} // namespace
