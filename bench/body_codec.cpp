// The storage codec on a body of many faces: saving it to a framed record and restoring it,
// reported in bytes per second of saved data.

#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/kernel/api_save.h"
#include "foundation/kernel/kernapi.h"

namespace {

// 200 separate blocks with a rounded edge each, in one body: 1400 faces.
struct Session {
    Session() {
        api_start_modeller(0);
        for (int i = 0; i < 200; ++i) {
            BODY* b = nullptr;
            api_make_cuboid(4, 4, 4, b);
            BODY* corner = nullptr;
            api_make_cuboid(1, 1, 6, corner);
            api_apply_transf(corner, translate_transf(SPAvector(1.5, 1.5, 0)));
            BODY* round = nullptr;
            api_solid_cylinder_cone(SPAposition(1, 1, -3), SPAposition(1, 1, 3), 1, 1, 1, nullptr,
                                    round);
            // Leaves only the part of the corner bar outside the cylinder. Cutting that from the
            // block rounds one edge to radius 1 and gives six flat faces and a curved one, 7 * 200
            // = 1400 in all.
            api_subtract(round, corner);
            api_subtract(corner, b);
            // A step of 6 for blocks 4 wide keeps a gap of 2, so the combined blocks never touch.
            api_apply_transf(b, translate_transf(SPAvector(6.0 * i, 0, 0)));
            if (body)
                api_combine_body(b, body);
            else
                body = b;
        }
        list.add(body);
        // This one record is the input of every restore, and its size is the byte count behind
        // both reported rates.
        api_save_entity_list(list, saved);
    }
    BODY* body = nullptr;
    ENTITY_LIST list;
    std::vector<unsigned char> saved;
};

// Built on the first call, which both benchmarks make ahead of their loops, so the modelling is
// not timed.
Session& S() {
    static Session s;
    return s;
}

void BM_SaveBody(benchmark::State& state) {
    Session& s = S();
    std::vector<unsigned char> data;
    for (auto _ : state) {
        api_save_entity_list(s.list, data);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.saved.size()));
}
BENCHMARK(BM_SaveBody)->Unit(benchmark::kMillisecond);

void BM_RestoreBody(benchmark::State& state) {
    Session& s = S();
    for (auto _ : state) {
        ENTITY_LIST back;
        api_restore_entity_list(s.saved.data(), s.saved.size(), back);
        // Deleting the restored entities is left out of the time, but must happen each pass or the
        // bodies would pile up.
        state.PauseTiming();
        for (int i = 0; i < back.count(); ++i)
            api_del_entity(back[i]);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.saved.size()));
}
BENCHMARK(BM_RestoreBody)->Unit(benchmark::kMillisecond);

} // namespace
