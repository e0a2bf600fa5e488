#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "model/tables.h"
#include "solver/elimination.h"
#include "support/circuit_builder.h"
#include "support/dense_elimination.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

enum Shape { kSeriesLoop, kParallelBank, kMesh, kCircuitSeries, kCircuitBank, kCircuitMesh };

// Shapes of about 100 and about 496 unknowns; the tableau ones draw their
// resistances, the circuit ones come from the editor and the pass.
std::unique_ptr<EquationSystem> formed(Shape shape, bool large) {
    auto sys = std::make_unique<EquationSystem>();
    std::mt19937_64 rng(1);
    auto c = std::make_unique<Circuit>();
    switch (shape) {
        case kSeriesLoop: form_tableau(series_loop(large ? 124 : 25, rng), *sys); break;
        case kParallelBank: form_tableau(parallel_bank(large ? 99 : 20, rng), *sys); break;
        case kMesh: form_tableau(large ? mesh(8, 8, rng) : mesh(4, 4, rng), *sys); break;
        case kCircuitSeries: build_series_loop(*c, large ? 123 : 24); form_circuit_system(*c, *sys); break;
        case kCircuitBank: build_parallel_bank(*c, large ? 98 : 19); form_circuit_system(*c, *sys); break;
        case kCircuitMesh: build_resistor_mesh(*c, large ? 7 : 4, large ? 9 : 4); form_circuit_system(*c, *sys); break;
    }
    return sys;
}

template <bool kFast>
void BM_Elimination(benchmark::State& state) {
    const auto source = formed(static_cast<Shape>(state.range(0)), state.range(1) != 0);
    auto work = std::make_unique<EquationSystem>();
    auto e = std::make_unique<Eliminator>();
    for (auto _ : state) {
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
    for (int shape = kSeriesLoop; shape <= kCircuitMesh; ++shape) {
        for (int large = 0; large <= 1; ++large) b->Args({shape, large});
    }
    b->ArgNames({"shape", "large"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Elimination<false>)->Name("EliminationDense")->Apply(shapes);
BENCHMARK(BM_Elimination<true>)->Name("EliminationFast")->Apply(shapes);

}  // namespace
}  // namespace ampelora
