// The pass's result on circuits placed and wired as the editor does it is
// the exact solution of the equations it formed, correctly rounded: checked
// unknown by unknown against a plain dense rational elimination.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/kinds.h"
#include "solver/pass.h"
#include "support/circuit_builder.h"
#include "support/exact_systems.h"
#include "support/mixed_circuit.h"

namespace ampelora {
namespace {

void expect_exact_pass(Circuit& c, const std::string& what) {
    auto sim = std::make_unique<Simulation>();
    const PassOutcome& o = sim->doing(c);
    if (o.too_complex) return;
    const EquationSystem& eq = sim->equations();
    const auto exact = dense_rational_solution(eq);
    ASSERT_TRUE(exact.has_value()) << what;
    EXPECT_TRUE(o.exact) << what;
    for (int k = 1; k <= eq.eq_rows; ++k)
        ASSERT_TRUE(is_nearest_double((*exact)[k], eq.eq_solution[k]))
            << what << " unknown " << k << " = " << eq.eq_solution[k];
}

TEST(ExactPass, PlacedCircuitsSolveToTheRoundedExactSolution) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        auto c = std::make_unique<Circuit>();
        build_random_circuit(*c, seed, 40 + static_cast<int>(seed % 4) * 20);
        // Some circuits fall apart into parts the pass ties to the reference.
        if (seed % 2 == 0)
            for (int w = 0; w < first_free(c->dianxian); w += 3)
                if (c->dianxian[w].state == kWireUser) c->dianxian[w].state = kWireFree, c->compact_wires();
        // Sources of every size and some switches thrown.
        for (int i = 0; i < first_free(c->two_obj); ++i) {
            TwoObjRecord& t = c->two_obj[i];
            if (t.kind == kPowerSupply) t.emf = std::ldexp(1.0 + seed, static_cast<int>(seed % 7) * 9 - 20);
            if (t.kind == kSpstSwitch) t.open = (i + seed) % 2;
        }
        expect_exact_pass(*c, "seed " + std::to_string(seed));
    }
}

TEST(ExactPass, BenchmarkShapesAtHundredUnknowns) {
    for (int shape = 0; shape < kBenchmarkShapes; ++shape) {
        auto c = std::make_unique<Circuit>();
        build_benchmark_shape(*c, shape, false);
        expect_exact_pass(*c, benchmark_shape_name(shape));
    }
}

// The near-limit family at sizes the dense rational reference can follow,
// settled first as the timer would, so that blown fuses count too.
TEST(ExactPass, MixedCircuitsSolveToTheRoundedExactSolution) {
    for (int unknowns : {60, 100, 180, 300, 499}) {
        for (std::uint32_t seed = 1; seed <= (unknowns > 400 ? 1u : unknowns > 200 ? 2u : 6u); ++seed) {
            auto c = std::make_unique<Circuit>();
            build_mixed_circuit(*c, seed, unknowns);
            Simulation settling;
            settle_circuit(*c, settling);
            expect_exact_pass(*c, "mixed " + std::to_string(unknowns) + " seed " + std::to_string(seed));
        }
    }
}

// The passes after the first of a settled circuit try the other pivot
// orders and then keep one; each must still give the rounded exact solution.
TEST(ExactPass, RepeatedPassesOfOneCircuitKeepTheExactSolution) {
    for (const auto& [unknowns, seed] : {std::pair{100, 1u}, {100, 3u}, {180, 2u}}) {
        SCOPED_TRACE(testing::Message() << "mixed " << unknowns << " seed " << seed);
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, unknowns);
        auto sim = std::make_unique<Simulation>();
        settle_circuit(*c, *sim);
        const auto exact = dense_rational_solution(sim->equations());
        ASSERT_TRUE(exact.has_value());
        for (int pass = 0; pass < 9; ++pass) {
            const PassOutcome& o = sim->doing(*c);
            ASSERT_TRUE(o.exact) << "pass " << pass;
            const EquationSystem& eq = sim->equations();
            for (int k = 1; k <= eq.eq_rows; ++k)
                ASSERT_TRUE(is_nearest_double((*exact)[k], eq.eq_solution[k])) << "pass " << pass << " unknown " << k;
        }
    }
}

}  // namespace
}  // namespace ampelora
