/*
 * Times ExactSolver on equation systems from two sources: tableaus formed directly from generated
 * circuits, and the systems a Simulation pass forms for circuits placed in the tables. Both routes
 * end in run_system, which holds the timed loop, so building the circuit and forming its equations
 * are not measured.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "model/tables.h"
#include "solver/linear/exact_solver.h"
#include "solver/pass.h"
#include "support/circuit_builder.h"
#include "support/exact_systems.h"

namespace ampelora {
namespace {

// The system is copied once and solved again in each iteration without a reset, so the timing
// depends on a solve leaving it as it was. The solver and the result array are also kept across
// iterations.
void run_system(benchmark::State& state, const EquationSystem& system) {
    auto sys = std::make_unique<EquationSystem>(system);
    ExactSolver solver;
    std::array<double, EquationSystem::kDim> x{};
    for (auto _ : state) {
        const bool solved = solver.solve(*sys, x);
        // Both the flag and the solution are marked as used so that the compiler cannot drop the
        // solve.
        benchmark::DoNotOptimize(solved);
        benchmark::DoNotOptimize(x.data());
    }
    // Reports the real size of the system, since the benchmark arguments are builder inputs and
    // may be element counts, rows and columns, or a seed.
    state.counters["unknowns"] = sys->eq_rows;
}

void run(benchmark::State& state, const TableauCircuit& circuit) {
    auto sys = std::make_unique<EquationSystem>();
    form_tableau(circuit, *sys);
    run_system(state, *sys);
}

// The system one pass forms for a circuit placed and wired in the tables.
void run_placed(benchmark::State& state, int (*build)(Circuit&, int, int), int a, int b) {
    auto c = std::make_unique<Circuit>();
    // The builder's int result is not used.
    build(*c, a, b);
    Simulation sim;
    // The pass has to run before equations() is read, as it forms the system from the placed
    // circuit. run_system then works on its own copy, not on the simulation's.
    sim.doing(*c);
    run_system(state, sim.equations());
}

void BM_ExactSeriesLoop(benchmark::State& s) { run(s, series_loop(static_cast<int>(s.range(0)))); }
void BM_ExactParallelBank(benchmark::State& s) { run(s, parallel_bank(static_cast<int>(s.range(0)))); }
void BM_ExactResistorMesh(benchmark::State& s) { run(s, resistor_mesh(static_cast<int>(s.range(0)))); }
void BM_ExactMeters(benchmark::State& s) { run(s, meter_circuit(static_cast<int>(s.range(0)))); }
void BM_ExactRheostatSwitchChain(benchmark::State& s) { run(s, rheostat_switch_chain(static_cast<int>(s.range(0)))); }
void BM_ExactRandom(benchmark::State& s) {
    // Here the size is argument 0 and the seed argument 1, the reverse of BM_ExactPlacedRandom:
    // {497, 1} means size 497 with seed 1, while {3, 497} there means seed 3 with size 497.
    std::mt19937_64 rng(static_cast<std::uint64_t>(s.range(1)));
    run(s, random_circuit(rng, static_cast<int>(s.range(0))));
}

BENCHMARK(BM_ExactSeriesLoop)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactParallelBank)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactResistorMesh)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactMeters)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactRheostatSwitchChain)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactRandom)->Args({100, 1})->Args({100, 2})->Args({497, 1})->Args({497, 2})->Unit(benchmark::kMillisecond);

// These adapters give the builders the one signature run_placed takes. Those that need a single
// number ignore the second, for which their benchmarks pass 0.
int placed_series(Circuit& c, int n, int) { return build_series_loop(c, n); }
int placed_parallel(Circuit& c, int n, int) { return build_parallel_bank(c, n); }
int placed_mesh(Circuit& c, int rows, int cols) { return build_resistor_mesh(c, rows, cols); }
int placed_meters(Circuit& c, int n, int) { return build_every_meter(c, n); }
int placed_rheostats(Circuit& c, int n, int) { return build_rheostat_chain(c, n); }
int placed_random(Circuit& c, int seed, int n) { return build_random_circuit(c, static_cast<std::uint32_t>(seed), n); }

void BM_ExactPlacedSeriesLoop(benchmark::State& s) { run_placed(s, placed_series, static_cast<int>(s.range(0)), 0); }
void BM_ExactPlacedParallelBank(benchmark::State& s) { run_placed(s, placed_parallel, static_cast<int>(s.range(0)), 0); }
void BM_ExactPlacedResistorMesh(benchmark::State& s) {
    run_placed(s, placed_mesh, static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
}
void BM_ExactPlacedEveryMeter(benchmark::State& s) { run_placed(s, placed_meters, static_cast<int>(s.range(0)), 0); }
void BM_ExactPlacedRheostatChain(benchmark::State& s) { run_placed(s, placed_rheostats, static_cast<int>(s.range(0)), 0); }
void BM_ExactPlacedRandom(benchmark::State& s) {
    run_placed(s, placed_random, static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
}

BENCHMARK(BM_ExactPlacedSeriesLoop)->Arg(24)->Arg(123)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactPlacedParallelBank)->Arg(19)->Arg(98)->Unit(benchmark::kMillisecond);
// The arguments are rows and columns, so these are meshes of 3 by 5 and 7 by 9.
BENCHMARK(BM_ExactPlacedResistorMesh)->Args({3, 5})->Args({7, 9})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactPlacedEveryMeter)->Arg(100)->Arg(496)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactPlacedRheostatChain)->Arg(3)->Arg(17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactPlacedRandom)->Args({1, 100})->Args({2, 100})->Args({3, 497})->Args({4, 497})->Args({5, 497})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ampelora
