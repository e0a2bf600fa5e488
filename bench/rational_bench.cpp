// The unlimited rational elimination alone on the systems the near-limit
// family forms once settled: the means that decides them. Counters: limbs
// written, limb products (the measure the exact solver learns by) and
// unknowns kept.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "solver/linear/exact_rational.h"
#include "solver/linear/exact_zero_blocks.h"
#include "solver/linear/exact_zero_flows.h"
#include "solver/pass.h"
#include "solver/response.h"
#include "support/mixed_circuit.h"

namespace ampelora {
namespace {

// The system the timer's passes settle on for one family circuit.
std::unique_ptr<EquationSystem> settled_system(std::uint32_t seed, int unknowns) {
    auto c = std::make_unique<Circuit>();
    build_mixed_circuit(*c, seed, unknowns);
    auto sim = std::make_unique<Simulation>();
    SilentSound sound;
    sim->doing(*c);
    apply_state_rules(*c, sim->resolve_pending, sound);
    for (int k = 0; k < 100 && sim->resolve_pending; ++k) {
        sim->doing(*c);
        apply_state_rules(*c, sim->resolve_pending, sound);
    }
    return std::make_unique<EquationSystem>(sim->equations());
}

void BM_Rational_Mixed(benchmark::State& state) {
    const auto sys = settled_system(static_cast<std::uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    ZeroFlowFinder flows;
    ZeroBlockFinder blocks;
    Reduction whole, closed, rest;
    if (!flows.reduce(*sys, whole) || !blocks.split(*sys, whole, closed, rest)) {
        state.SkipWithError("singular system");
        return;
    }
    RationalSolver solver;
    solver.set_search_width(static_cast<int>(state.range(2)));
    auto x = std::make_unique<std::array<double, EquationSystem::kDim>>();
    for (auto _ : state) {
        const bool solved = solver.solve(*sys, rest, *x);
        benchmark::DoNotOptimize(solved);
        benchmark::DoNotOptimize(x->data());
    }
    state.counters["limbs"] = static_cast<double>(solver.work());
    state.counters["products"] = static_cast<double>(solver.products());
    state.counters["kept"] = static_cast<double>(rest.cols.size());
}
void rational_family(benchmark::internal::Benchmark* b) {
    for (int unknowns : {100, 497})
        for (int seed = 1; seed <= 6; ++seed) b->Args({seed, unknowns, RationalSolver::kDefaultSearchWidth});
    b->ArgNames({"seed", "unknowns", "width"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Rational_Mixed)->Apply(rational_family);

}  // namespace
}  // namespace ampelora
