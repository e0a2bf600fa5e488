// The written elimination alone, production and dense reference, on the
// systems one pass forms for the five benchmark shapes placed and wired
// with the editor's functions near the 499-unknown limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "solver/elimination.h"
#include "support/circuit_builder.h"
#include "support/dense_elimination.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

const std::function<int(Circuit&)> kShapes[] = {
    [](Circuit& c) { return build_series_loop(c, 123); },
    [](Circuit& c) { return build_parallel_bank(c, 98); },
    [](Circuit& c) { return build_resistor_mesh(c, 7, 9); },
    [](Circuit& c) { return build_every_meter(c, 496); },
    [](Circuit& c) { return build_rheostat_chain(c, 17); },
};

template <bool kFast>
void BM_PlacedElimination(benchmark::State& state) {
    auto c = std::make_unique<Circuit>();
    kShapes[state.range(0)](*c);
    auto formed = std::make_unique<EquationSystem>();
    if (!form_circuit_system(*c, *formed)) {
        state.SkipWithError("circuit refused as too complex");
        return;
    }
    auto work = std::make_unique<EquationSystem>();
    auto eliminator = std::make_unique<Eliminator>();
    const std::size_t used = static_cast<std::size_t>(formed->eq_rows + 1) * EquationSystem::kDim;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy_n(formed->eq_matrix.begin(), used, work->eq_matrix.begin());
        work->eq_rhs = formed->eq_rhs;
        work->eq_solution = formed->eq_solution;
        work->eq_rows = formed->eq_rows;
        work->eq_cols = formed->eq_cols;
        state.ResumeTiming();
        if constexpr (kFast)
            eliminator->solve(*work);
        else
            dense_solve(*work);
        benchmark::DoNotOptimize(work->eq_solution.data());
    }
    state.counters["unknowns"] = formed->eq_rows;
}

void shapes(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < 5; ++s) b->Arg(s);
    b->ArgName("shape")->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PlacedElimination<false>)->Name("PlacedEliminationDense")->Apply(shapes);
BENCHMARK(BM_PlacedElimination<true>)->Name("PlacedEliminationFast")->Apply(shapes);

}  // namespace
}  // namespace ampelora
