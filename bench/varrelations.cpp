// A change carried through a chain of 2,000 variables, each naming the one before, against
// evaluating the same 2,000 expressions directly, in the same run.
#include "model/annotations/varrelations.h"
#include "foundation/base/kvolist.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/annotations/varequation.h"
#include "model/dimensions/ndim.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a chain of variables in which v0 is 1 and each later one is the one before plus 1, then
// times carrying a change down it in two ways. One hands the relation store and the rows to
// VAR_UpdateRelatedEquations; the other walks the rows in order and evaluates each expression
// itself.
constexpr int kChain = 2000;

// varList and the evaluating hook are global, so one Chain at a time. The equations are freed
// through varList; rows only borrows them.
struct Chain {
    Chain() {
        DIMEN_EvaluateProc = [](char const* text, double* value) -> short {
            return EXPEVAL_ReadWholeNumber(text, value) ? 1 : 0;
        };
        varList = new kvoList();
        for (int i = 0; i < kChain; ++i) {
            auto* v = new VarEquation(5);
            std::snprintf(v->name, sizeof v->name, "v%d", i);
            if (i == 0)
                std::snprintf(v->expression, sizeof v->expression, "1");
            else
                std::snprintf(v->expression, sizeof v->expression, "v%d+1", i - 1);
            varList->Add(v);
            rows.push_back(v);
            // Records that v7 depends on v6; v0 depends on nothing and gets no entry.
            if (i > 0) store.Add(v->name, "v" + std::to_string(i - 1));
        }
    }
    ~Chain() {
        VAR_FreeList(varList);
        varList = nullptr;
        DIMEN_EvaluateProc = nullptr;
    }
    VarRelationStore store;
    std::vector<VarEquation*> rows;
};

void BM_PropagateThroughChain(benchmark::State& state) {
    Chain chain;
    for (auto _ : state)
        benchmark::DoNotOptimize(VAR_UpdateRelatedEquations(chain.store, "v0", chain.rows));
}

void BM_EvaluateTheChainsExpressions(benchmark::State& state) {
    Chain chain;
    char text[kVarTextSize];
    for (auto _ : state) {
        // Ascending order matters: v2 reads the value just stored in v1. v0 is the start of the
        // change, so 1,999 expressions are evaluated.
        for (int i = 1; i < kChain; ++i) {
            VarEquation* v = chain.rows[size_t(i)];
            // DCM_Simplify works in the buffer it is given, so it gets a copy and not the row's
            // own expression.
            std::snprintf(text, sizeof text, "%s", v->expression);
            DCM_Simplify(text);
            double typed = 0;
            if (VAR_ReadNumber(text, &typed)) VAR_StoreTypedValue(v, typed);
        }
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_PropagateThroughChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateTheChainsExpressions)->Unit(benchmark::kMillisecond);
