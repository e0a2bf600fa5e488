// The whole simulation pass (steps 1 to 9 plus the state rules of the
// redraw) on the benchmark shapes and the near-limit family, built with the
// editor's placement and wiring functions. Counters: unknowns of the formed
// system, heap calls per pass (operator new, and the C allocator's, GMP's
// included), min/median/max of the passes, and the dense written
// elimination of the same system with its ratio to the median pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "heap_counter.h"
#include "solver/linear/exact_solver.h"
#include "solver/pass.h"
#include "solver/response.h"
#include "support/circuit_builder.h"
#include "support/dense_elimination.h"
#include "support/mixed_circuit.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The written elimination, dense as written, of the system the pass forms:
// the yardstick of the ratio counter (median of five).
double dense_microseconds(Circuit& c) {
    auto formed = std::make_unique<EquationSystem>();
    if (!form_circuit_system(c, *formed)) return 0;
    auto work = std::make_unique<EquationSystem>();
    std::vector<double> times;
    for (int k = 0; k < 5; ++k) {
        *work = *formed;
        const auto start = Clock::now();
        dense_solve(*work);
        times.push_back(microseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

void run_pass(benchmark::State& state, const std::function<int(Circuit&)>& build) {
    auto c = std::make_unique<Circuit>();
    build(*c);
    Simulation sim;
    SilentSound sound;
    // Warm up as the timer settles a circuit: fuses, lamps and relays that
    // change on the first passes change the system the later ones solve.
    const PassOutcome& warm = sim.doing(*c);
    apply_state_rules(*c, sim.resolve_pending, sound);
    for (int k = 0; k < 100 && sim.resolve_pending && !warm.too_complex; ++k) {
        sim.doing(*c);
        apply_state_rules(*c, sim.resolve_pending, sound);
    }
    if (warm.too_complex) {
        state.SkipWithError("circuit refused as too complex");
        return;
    }
    // and as the exact solver learns the circuit's pivot order, one width on
    // each of its first passes: the figures are those of a settled circuit.
    for (std::size_t k = 0; k < ExactSolver::kLearnedWidths.size(); ++k) {
        sim.doing(*c);
        apply_state_rules(*c, sim.resolve_pending, sound);
    }
    const double dense = dense_microseconds(*c);
    HeapCalls heap{};
    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        const HeapCalls before = heap_calls();
        const auto start = Clock::now();
        const PassOutcome& o = sim.doing(*c);
        apply_state_rules(*c, sim.resolve_pending, sound);
        const auto stop = Clock::now();
        const HeapCalls after = heap_calls();
        heap.news += after.news - before.news;
        heap.mallocs += after.mallocs - before.mallocs;
        if (times.size() < times.capacity()) times.push_back(microseconds(stop - start));
        benchmark::DoNotOptimize(o);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const auto per_pass = [&](long n) {
        return benchmark::Counter(static_cast<double>(n) / static_cast<double>(state.iterations()));
    };
    // The unknowns of the system the pass formed, not the builder's count.
    state.counters["unknowns"] = sim.equations().eq_rows;
    state.counters["new/pass"] = per_pass(heap.news);
    state.counters["malloc/pass"] = per_pass(heap.mallocs);
    state.counters["min_us"] = times.front();
    state.counters["median_us"] = median;
    state.counters["max_us"] = times.back();
    state.counters["dense_us"] = dense;
    state.counters["dense/pass"] = dense / median;
}

void BM_Pass_SeriesLoop(benchmark::State& s) {
    run_pass(s, [&](Circuit& c) { return build_series_loop(c, static_cast<int>(s.range(0))); });
}
BENCHMARK(BM_Pass_SeriesLoop)->Arg(24)->Arg(123)->Unit(benchmark::kMicrosecond);

void BM_Pass_ParallelBank(benchmark::State& s) {
    run_pass(s, [&](Circuit& c) { return build_parallel_bank(c, static_cast<int>(s.range(0))); });
}
BENCHMARK(BM_Pass_ParallelBank)->Arg(19)->Arg(98)->Unit(benchmark::kMicrosecond);

void BM_Pass_ResistorMesh(benchmark::State& s) {
    run_pass(s, [&](Circuit& c) {
        return build_resistor_mesh(c, static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
    });
}
BENCHMARK(BM_Pass_ResistorMesh)->Args({3, 5})->Args({7, 9})->Unit(benchmark::kMicrosecond);

void BM_Pass_EveryMeter(benchmark::State& s) {
    run_pass(s, [&](Circuit& c) { return build_every_meter(c, static_cast<int>(s.range(0))); });
}
BENCHMARK(BM_Pass_EveryMeter)->Arg(100)->Arg(496)->Unit(benchmark::kMicrosecond);

void BM_Pass_RheostatChain(benchmark::State& s) {
    run_pass(s, [&](Circuit& c) { return build_rheostat_chain(c, static_cast<int>(s.range(0))); });
}
BENCHMARK(BM_Pass_RheostatChain)->Arg(3)->Arg(17)->Unit(benchmark::kMicrosecond);

// Random circuits of every kind with open switches and meters.
void BM_Pass_Random(benchmark::State& s) {
    run_pass(s, [&](Circuit& c) {
        return build_random_circuit(c, static_cast<std::uint32_t>(s.range(0)), static_cast<int>(s.range(1)));
    });
}
BENCHMARK(BM_Pass_Random)->Args({1, 100})->Args({2, 100})->Args({3, 497})->Args({4, 497})->Args({5, 497})
    ->Unit(benchmark::kMicrosecond);

// The near-limit family: series-parallel networks of everyday apparatus.
void BM_Pass_Mixed(benchmark::State& s) {
    run_pass(s, [&](Circuit& c) {
        return build_mixed_circuit(c, static_cast<std::uint32_t>(s.range(0)), static_cast<int>(s.range(1)));
    });
}
void mixed_family(benchmark::internal::Benchmark* b) {
    for (int unknowns : {100, 420, 460, 497, 499})
        for (int seed = 1; seed <= 6; ++seed) b->Args({seed, unknowns});
    // Members that needed the rational elimination (exact zeros of the
    // network's shape; a last pivot the tree plan cancels), one whose sign
    // lies below the doubles' range, and one of many refinement steps.
    for (const auto& [seed, unknowns] : {std::pair{128, 499}, {107, 460}, {200, 420}, {128, 420}, {216, 460}, {307, 497}})
        b->Args({seed, unknowns});
    b->ArgNames({"seed", "unknowns"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Pass_Mixed)->Apply(mixed_family);

}  // namespace
}  // namespace ampelora
