// The written elimination alone, production and dense reference, on the
// systems one pass forms for the five benchmark shapes placed and wired
// with the editor's functions, at about 100 and about 496 unknowns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "solver/linear/elimination.h"
#include "support/circuit_builder.h"
#include "support/dense_elimination.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

// kFast selects the solver at compile time, so one body serves both registrations and the timed
// region holds no run-time choice between them.
template <bool kFast>
void BM_PlacedElimination(benchmark::State& state) {
    auto c = std::make_unique<Circuit>();
    build_benchmark_shape(*c, static_cast<int>(state.range(0)), state.range(1) != 0);
    auto formed = std::make_unique<EquationSystem>();
    // A refused circuit leaves nothing to solve, so the run is marked skipped and left before the
    // timing loop.
    if (!form_circuit_system(*c, *formed)) {
        state.SkipWithError("circuit refused as too complex");
        return;
    }
    auto work = std::make_unique<EquationSystem>();
    auto eliminator = std::make_unique<Eliminator>();
    // Matrix rows lie kDim entries apart, so this prefix covers rows 0 to eq_rows: 100 unknowns
    // give 101 * kDim entries. Entries past it are not refreshed between iterations.
    const std::size_t used = static_cast<std::size_t>(formed->eq_rows + 1) * EquationSystem::kDim;
    for (auto _ : state) {
        // The solvers work on the system they are handed, so each iteration starts from a fresh
        // copy of formed, made while the clock is stopped.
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

// Argument order matters: the benchmark reads the shape from range(0) and the size flag from
// range(1).
void shapes(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < kBenchmarkShapes; ++s) {
        for (int large = 0; large <= 1; ++large) b->Args({s, large});
    }
    b->ArgNames({"shape", "large"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PlacedElimination<false>)->Name("PlacedEliminationDense")->Apply(shapes);
BENCHMARK(BM_PlacedElimination<true>)->Name("PlacedEliminationFast")->Apply(shapes);

}  // namespace
}  // namespace ampelora
