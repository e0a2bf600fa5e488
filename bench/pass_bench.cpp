// The whole simulation pass (steps 1 to 9 plus the state rules of the
// redraw) on the benchmark shapes, built with the editor's placement and
// wiring functions. Counters: unknowns, C++ heap allocations per pass.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "solver/pass.h"
#include "solver/response.h"
#include "support/circuit_builder.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replacements pair malloc with free; GCC, seeing free inside a
// replaced operator delete, takes it for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace ampelora {
namespace {

void run_pass(benchmark::State& state, const std::function<int(Circuit&)>& build) {
    auto c = std::make_unique<Circuit>();
    const int unknowns = build(*c);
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
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        const PassOutcome& o = sim.doing(*c);
        apply_state_rules(*c, sim.resolve_pending, sound);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(o);
    }
    state.counters["unknowns"] = unknowns;
    state.counters["allocs/pass"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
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

}  // namespace
}  // namespace ampelora
