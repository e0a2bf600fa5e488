/*
 * Times Eliminator against dense_solve on the same tableau systems, in three circuit shapes and
 * two sizes. Each benchmark forms its system once, then solves a new copy of it in every
 * iteration.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "solver/linear/elimination.h"
#include "support/dense_elimination.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

// The values travel as benchmark arguments, and shapes() counts from kSeriesLoop to kMesh. A new
// shape must lie between those two and needs its own case in formed().
enum Shape { kSeriesLoop, kParallelBank, kMesh };

// Tableau shapes of about 100 and about 496 unknowns with drawn resistances;
// the placed circuits are in placed_elimination_bench.cpp.
std::unique_ptr<EquationSystem> formed(Shape shape, bool large) {
    auto sys = std::make_unique<EquationSystem>();
    // The fixed seed gives both solvers the same resistances, so their times can be compared.
    std::mt19937_64 rng(1);
    switch (shape) {
        case kSeriesLoop: form_tableau(series_loop(large ? 124 : 25, rng), *sys); break;
        case kParallelBank: form_tableau(parallel_bank(large ? 99 : 20, rng), *sys); break;
        case kMesh: form_tableau(large ? mesh(8, 8, rng) : mesh(4, 4, rng), *sys); break;
    }
    return sys;
}

template <bool kFast>
void BM_Elimination(benchmark::State& state) {
    const auto source = formed(static_cast<Shape>(state.range(0)), state.range(1) != 0);
    auto work = std::make_unique<EquationSystem>();
    auto e = std::make_unique<Eliminator>();
    for (auto _ : state) {
        // The copy restores the system as it was formed, so no iteration starts from one already
        // solved; pausing keeps the copying out of the measured time.
        state.PauseTiming();
        *work = *source;
        state.ResumeTiming();
        if constexpr (kFast) {
            e->solve(*work);
        } else {
            dense_solve(*work);
        }
        benchmark::DoNotOptimize(work->eq_solution.data());
    }
    state.counters["unknowns"] = source->eq_rows;
}

void shapes(benchmark::internal::Benchmark* b) {
    for (int shape = kSeriesLoop; shape <= kMesh; ++shape) {
        for (int large = 0; large <= 1; ++large) b->Args({shape, large});
    }
    b->ArgNames({"shape", "large"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Elimination<false>)->Name("EliminationDense")->Apply(shapes);
BENCHMARK(BM_Elimination<true>)->Name("EliminationFast")->Apply(shapes);

}  // namespace
}  // namespace ampelora
