#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "solver/exact_solver.h"
#include "support/exact_systems.h"

namespace ampelora {
namespace {

void run(benchmark::State& state, const TableauCircuit& circuit) {
    auto sys = std::make_unique<EquationSystem>();
    form_tableau(circuit, *sys);
    ExactSolver solver;
    std::array<double, EquationSystem::kDim> x{};
    for (auto _ : state) {
        const bool solved = solver.solve(*sys, x);
        benchmark::DoNotOptimize(solved);
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["unknowns"] = sys->eq_rows;
}

void BM_ExactSeriesLoop(benchmark::State& s) { run(s, series_loop(static_cast<int>(s.range(0)))); }
void BM_ExactParallelBank(benchmark::State& s) { run(s, parallel_bank(static_cast<int>(s.range(0)))); }
void BM_ExactResistorMesh(benchmark::State& s) { run(s, resistor_mesh(static_cast<int>(s.range(0)))); }
void BM_ExactMeters(benchmark::State& s) { run(s, meter_circuit(static_cast<int>(s.range(0)))); }
void BM_ExactRheostatSwitchChain(benchmark::State& s) { run(s, rheostat_switch_chain(static_cast<int>(s.range(0)))); }
void BM_ExactRandom(benchmark::State& s) {
    std::mt19937_64 rng(static_cast<std::uint64_t>(s.range(1)));
    run(s, random_circuit(rng, static_cast<int>(s.range(0))));
}

BENCHMARK(BM_ExactSeriesLoop)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactParallelBank)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactResistorMesh)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactMeters)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactRheostatSwitchChain)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactRandom)->Args({100, 1})->Args({100, 2})->Args({497, 1})->Args({497, 2})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ampelora
