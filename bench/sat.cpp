// The SAT codec on a body of about 1,000 faces against Open CASCADE's own text form of the same
// shape in the same run: writing within 1.5 times, reading within 3 times of it.

#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shape.hxx>

#include "foundation/kernel/api_save.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"

namespace {

// 143 separate blocks with a rounded edge each, in one body: 1001 faces.
struct Session {
    // The body is built and saved once in all three forms, so the read benchmarks start from bytes
    // already in memory.
    Session() {
        api_start_modeller(0);
        for (int i = 0; i < 143; ++i) {
            BODY* b = nullptr;
            api_make_cuboid(4, 4, 4, b);
            BODY* corner = nullptr;
            api_make_cuboid(1, 1, 6, corner);
            // The cutter now spans 1 to 2 in x and y. Taking the cylinder of radius 1 about (1, 1)
            // out of it leaves the sliver outside the arc, and cutting that from the block rounds
            // its edge at (2, 2). At 6 high against 4 it passes through both ends. Each block then
            // has 6 + 1 faces, and 143 * 7 = 1001.
            api_apply_transf(corner, translate_transf(SPAvector(1.5, 1.5, 0)));
            BODY* round = nullptr;
            api_solid_cylinder_cone(SPAposition(1, 1, -3), SPAposition(1, 1, 3), 1, 1, 1, nullptr,
                                    round);
            api_subtract(round, corner);
            api_subtract(corner, b);
            // Blocks 4 wide set 6 apart leave a gap of 2, so none touch and no faces merge.
            api_apply_transf(b, translate_transf(SPAvector(6.0 * i, 0, 0)));
            if (body)
                api_combine_body(b, body);
            else
                body = b;
        }
        list.add(body);
        api_save_entity_list_sat(list, false, text);
        api_save_entity_list_sat(list, true, binary);
        std::ostringstream os;
        BRepTools::Write(kernel::body_shape(body), os);
        occ = os.str();
    }
    BODY* body = nullptr;
    ENTITY_LIST list;
    std::vector<unsigned char> text, binary;
    std::string occ;
};

// Built on the first call, which each benchmark makes before its timed loop. The one body is
// shared, so a benchmark must leave it unchanged.
Session& S() {
    static Session s;
    return s;
}

void BM_OccWrite(benchmark::State& state) {
    Session& s = S();
    for (auto _ : state) {
        std::ostringstream os;
        BRepTools::Write(kernel::body_shape(s.body), os);
        // The copy that str() makes is part of the time measured.
        benchmark::DoNotOptimize(os.str().data());
    }
}
BENCHMARK(BM_OccWrite)->Unit(benchmark::kMillisecond);

void BM_SatWrite(benchmark::State& state) {
    Session& s = S();
    // Argument 0 is the text form, 1 the binary one.
    const bool binary = state.range(0) != 0;
    std::vector<unsigned char> data;
    for (auto _ : state) {
        api_save_entity_list_sat(s.list, binary, data);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_SatWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OccRead(benchmark::State& state) {
    Session& s = S();
    for (auto _ : state) {
        std::istringstream is(s.occ);
        TopoDS_Shape shape;
        BRep_Builder b;
        BRepTools::Read(shape, is, b);
        benchmark::DoNotOptimize(shape.TShape().get());
    }
}
BENCHMARK(BM_OccRead)->Unit(benchmark::kMillisecond);

void BM_SatRead(benchmark::State& state) {
    Session& s = S();
    const std::vector<unsigned char>& data = state.range(0) ? s.binary : s.text;
    for (auto _ : state) {
        ENTITY_LIST list;
        api_restore_entity_list(data.data(), data.size(), list);
        // The list holds only pointers, so the restored bodies are deleted here, within the
        // measured time; otherwise every pass would leave another 1001 faces in memory.
        for (int i = 0; i < list.count(); ++i)
            api_del_entity(list[i]);
    }
}
BENCHMARK(BM_SatRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
