// A feature history regenerated after an edit against the same modeler operations called
// straight, in the same run: a block with 50 hole steps (each hole on the step before it)
// rebuilt step by step after its height changed (the regeneration's bookkeeping: parents, ids,
// clues, new faces and edges, dependants, container) against GEI_BlockSolid and the 50
// GEI_HoleSolid calls on the same sizes and positions.

#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/point.h"
#include "model/entities/featutils.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_holes.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/hole.h"
#include "model/solids/primitives.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/solidu_primitive.h"

namespace {

constexpr int kHoles = 50;

// Hole i drills up into the block's bottom face, on a 10 x 5 grid.
Pt3D hole_at(int i) {
    return Pt3D(-0.9 + 0.2 * (i % 10), -1.2 + 0.6 * (i / 10), 0);
}

void hole_values(SolidClass* h) {
    h->data.D1 = 0.04;
    h->data.D2 = 0.5;
}

struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        SOLIDU_RegisterFeatures();
        block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        SolidClass* before = block;
        for (int i = 0; i < kHoles; ++i) {
            auto* h = new HoleClass(212, 0);
            hole_values(h);
            auto* p = new PointClass(hole_at(i));
            LINK_AddPCLink(before, h, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
            LINK_AddPCLink(p, h, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
            h->Regen();
            points.push_back(p);
            holes.push_back(h);
            before = h;
        }
    }
    BlockClass* block = nullptr;
    std::vector<SolidClass*> holes;
    std::vector<PointClass*> points;
};

Session& session() {
    static Session s;
    return s;
}

void BM_RegenHoleHistory(benchmark::State& state) {
    Session& ses = session();
    double height = 4;
    for (auto _ : state) {
        height = height == 4 ? 6 : 4;
        double sizes[3] = {2, 3, height};
        SOLIDU_EditBlock(ses.block, sizes);
        LINK_SetRegenDue(1, ses.block);
        benchmark::DoNotOptimize(FEATU_RegenTree(ses.holes.back(), 0));
    }
}
BENCHMARK(BM_RegenHoleHistory)->Unit(benchmark::kMillisecond);

void BM_StraightHoleOperations(benchmark::State& state) {
    Session& ses = session();
    SolidClass block;
    block.m_flags.SetSubType(120);
    const Pt3D base;
    block.AssignPts(&base, 1);
    block.data.D1 = 2;
    block.data.D2 = 3;
    std::vector<SolidClass> holes(kHoles);
    for (SolidClass& h : holes) {
        h.m_flags.SetSubType(212);
        hole_values(&h);
    }
    double height = 4;
    for (auto _ : state) {
        height = height == 4 ? 6 : 4;
        block.data.D3 = height;
        GEI_BlockSolid(&block);
        SolidClass* before = &block;
        for (int i = 0; i < kHoles; ++i) {
            kvoList at;
            at.Add(ses.points[static_cast<size_t>(i)]);
            benchmark::DoNotOptimize(GEI_HoleSolid(before, &holes[static_cast<size_t>(i)], &at));
            before = &holes[static_cast<size_t>(i)];
        }
    }
    GEI_Delete(&block);
    for (SolidClass& h : holes)
        GEI_Delete(&h);
}
BENCHMARK(BM_StraightHoleOperations)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
