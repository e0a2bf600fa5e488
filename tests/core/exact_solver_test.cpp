#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "solver/branches.h"
#include "solver/linear/exact_enclosure.h"
#include "solver/linear/exact_rational.h"
#include "solver/linear/exact_solver.h"
#include "solver/linear/exact_zero_blocks.h"
#include "solver/linear/exact_zero_flows.h"
#include "support/exact_systems.h"

namespace ampelora {
namespace {

using Solution = std::array<double, EquationSystem::kDim>;

// A dense system from rows of coefficients, the right-hand side last.
void form_dense(EquationSystem& sys, const std::vector<std::vector<double>>& rows) {
    const int n = static_cast<int>(rows.size());
    int at = 0;
    for (int r = 1; r <= n; ++r) {
        sys.nz_row_start[r] = at;
        for (int c = 1; c <= n; ++c) {
            sys.a(r, c) = rows[r - 1][c - 1];
            sys.nz_cols[at++] = c;
        }
        sys.eq_rhs[r] = rows[r - 1][n];
    }
    sys.nz_row_start[n + 1] = at;
    sys.eq_rows = sys.eq_cols = n;
}

std::uint64_t bits_of(double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

class ExactSolverTest : public ::testing::Test {
protected:
    std::unique_ptr<EquationSystem> sys = std::make_unique<EquationSystem>();
    ExactSolver solver;
    RationalSolver rational;
    EnclosureSolver<2> narrow;
    EnclosureSolver<8> wide;
    Solution x{};

    // The combined solver and the rational elimination alone must agree
    // with the reference; an enclosure solve, when it settles, too.
    void expect_reference_solution(const std::optional<std::vector<mpq_class>>& ref) {
        for (int engine = 0; engine < 4; ++engine) {
            SCOPED_TRACE(engine);
            x.fill(-42.0);
            bool solved = false;
            if (engine == 0) solved = solver.solve(*sys, x);
            if (engine == 1) solved = rational.solve(*sys, x);
            if (engine == 2) {
                if (narrow.solve(*sys, x) != EnclosureSolver<2>::Outcome::kSolved) continue;
                solved = true;
            }
            if (engine == 3) {
                if (wide.solve(*sys, x) != EnclosureSolver<8>::Outcome::kSolved) continue;
                solved = true;
            }
            ASSERT_EQ(solved, ref.has_value());
            if (!solved) {
                for (double v : x) ASSERT_EQ(v, -42.0);
                continue;
            }
            for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_TRUE(is_nearest_double((*ref)[k], x[k])) << k;
        }
    }
};

TEST_F(ExactSolverTest, EmptySystemIsSolvedWithNothingWritten) {
    x.fill(7.0);
    sys->eq_rows = sys->eq_cols = 0;
    EXPECT_TRUE(solver.solve(*sys, x));
    for (double v : x) EXPECT_EQ(v, 7.0);
}

struct RoundingCase {
    const char* what;
    std::vector<std::vector<double>> rows;
    double expected;  // the first unknown
};

TEST_F(ExactSolverTest, RoundsTheExactValueToNearestEven) {
    const double tiny = std::ldexp(1.0, -1074);
    const std::vector<RoundingCase> cases{
        {"one third", {{3, 1}}, 1.0 / 3},
        {"tie down to even", {{1, 1, 1}, {0, 1, -std::ldexp(1.0, -53)}}, 1.0},
        {"tie up to even", {{1, 1, 1}, {0, 1, -3 * std::ldexp(1.0, -53)}}, 1 + std::ldexp(1.0, -51)},
        {"just above a tie", {{1, 1, 1}, {0, 1, -std::ldexp(1.0, -53) - std::ldexp(1.0, -100)}},
         1 + std::ldexp(1.0, -52)},
        {"subnormal", {{3, std::ldexp(1.0, -1070)}}, std::ldexp(1.0, -1070) / 3},
        {"subnormal tie to even", {{2, 3 * tiny}}, 2 * tiny},
        {"below half the smallest subnormal", {{3, tiny}}, 0.0},
        {"negative, rounds to zero", {{3, -tiny}}, -0.0},
        {"negative tie at zero", {{2, -tiny}}, -0.0},
        {"exact zero from a negative zero", {{-1, -0.0}}, 0.0},
        {"exact zero by cancellation", {{1, 1, 1.5}, {0, 1, 1.5}}, 0.0},
        {"overflow", {{1e-10, 1e308}}, INFINITY},
        {"negative overflow", {{-1e-10, 1e308}}, -INFINITY},
        {"overflow at the tie", {{1, 1, DBL_MAX}, {0, 1, -std::ldexp(1.0, 970)}}, INFINITY},
        {"largest finite below the tie", {{1, 1, DBL_MAX}, {0, 1, -std::ldexp(1.0, 969)}}, DBL_MAX},
        {"huge over tiny", {{kWireResistance, kOpenResistance}}, kOpenResistance / kWireResistance},
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(c.what);
        form_dense(*sys, c.rows);
        ASSERT_TRUE(solver.solve(*sys, x));
        EXPECT_EQ(bits_of(x[1]), bits_of(c.expected)) << x[1] << " vs " << c.expected;
        ASSERT_TRUE(rational.solve(*sys, x));
        EXPECT_EQ(bits_of(x[1]), bits_of(c.expected)) << x[1] << " vs " << c.expected;
        const auto ref = dense_rational_solution(*sys);
        ASSERT_TRUE(ref.has_value());
        EXPECT_TRUE(is_nearest_double((*ref)[1], x[1]));
        expect_reference_solution(ref);
    }
}

// A power of two given apart reads as the same quotient with that power
// multiplied into it, across ties, the subnormal range and overflow.
TEST(QuotientRounderTest, ExponentActsAsAPowerOfTwoOnTheQuotient) {
    struct Case {
        long num, den, exponent;
    };
    const std::vector<Case> cases{
        {1, 3, 0},     {1, 3, -1074},  {1, 3, -1075}, {-1, 3, -1076}, {3, 2, -1075}, {5, 2, -1076},
        {1, 1, -1075}, {-1, 1, -1075}, {1, 1, -1076}, {7, 5, 1023},   {1, 3, 1025},  {-2, 1, 1023},
        {(1L << 54) + 1, 1L << 53, -1074}, {(1L << 54) - 1, 1, 970}, {1, 7, 4000}, {1, 7, -4000},
    };
    QuotientRounder rounder, reference;
    mpz_class num, den;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << "/" << c.den << " * 2^" << c.exponent);
        num = c.num;
        den = c.den;
        const double given = rounder.nearest_double(num.get_mpz_t(), den.get_mpz_t(), c.exponent);
        if (c.exponent >= 0)
            num <<= static_cast<mp_bitcnt_t>(c.exponent);
        else
            den <<= static_cast<mp_bitcnt_t>(-c.exponent);
        EXPECT_EQ(bits_of(given), bits_of(reference.nearest_double(num.get_mpz_t(), den.get_mpz_t())));
        mpq_class exact(num, den);
        exact.canonicalize();
        EXPECT_TRUE(is_nearest_double(exact, given)) << given;
    }
}

TEST_F(ExactSolverTest, CellAndResistor) {
    // A 1.5 V cell of 0.5 ohm wired to a 2.5 ohm resistor.
    TableauCircuit c;
    const int cell = c.add_branch(0.5, -1.5);
    c.loop({cell, c.add_branch(2.5)});
    form_tableau(c, *sys);
    ASSERT_EQ(sys->eq_rows, 8);
    ASSERT_TRUE(solver.solve(*sys, x));

    const mpq_class eps(kWireResistance);
    const mpq_class current = mpq_class(1.5) / (mpq_class(3) + 2 * eps);
    EXPECT_EQ(bits_of(x[1]), bits_of(0.0));
    for (int k : {3, 6, 7, 8}) EXPECT_TRUE(is_nearest_double(current, x[k])) << k;
    EXPECT_EQ(x[3], 0.5);
    // Resistor terminal 2 sits one wire drop above the reference: tiny, not 0.
    EXPECT_TRUE(is_nearest_double(eps * current, x[5]));
    EXPECT_GT(x[5], 0.0);
    EXPECT_TRUE(is_nearest_double(mpq_class(1.25) + eps * current * 2, x[2]));

    expect_reference_solution(dense_rational_solution(*sys));
}

// Circuits whose values are drawn from wire, switch, meter, open and plain
// resistances, some with a part left untied (singular).
TableauCircuit small_random(std::mt19937_64& rng, int round) {
    TableauCircuit c = random_circuit(rng, 8 + round % 48);
    if (round % 5 == 0 && c.wires.size() > 2) c.wires.pop_back();
    return c;
}

TEST_F(ExactSolverTest, AgreesWithDenseRationalEliminationOnTableaus) {
    std::mt19937_64 rng(20261222);
    int singular = 0;
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE(round);
        form_tableau(small_random(rng, round), *sys);
        const auto ref = dense_rational_solution(*sys);
        singular += ref.has_value() ? 0 : 1;
        expect_reference_solution(ref);
    }
    EXPECT_GT(singular, 10);
    EXPECT_LT(singular, 150);
}

TEST_F(ExactSolverTest, AgreesWithDenseRationalEliminationOnRandomValues) {
    // Every coefficient of the tableau pattern replaced by a random double of
    // wide range, the right-hand side too.
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        TableauCircuit c = random_circuit(rng, 10 + round % 30);
        c.tie_isolated_parts();
        form_tableau(c, *sys);
        for (int r = 1; r <= sys->eq_rows; ++r) {
            for (int k = sys->nz_row_start[r]; k < sys->nz_row_start[r + 1]; ++k)
                if (round % 2 == 0 || r % 3 == 0) sys->a(r, sys->nz_cols[k]) = std::ldexp(mantissa(rng), exponent(rng));
            sys->eq_rhs[r] = std::ldexp(mantissa(rng), exponent(rng) / 4);
        }
        expect_reference_solution(dense_rational_solution(*sys));
    }
}

TEST_F(ExactSolverTest, SingularSystemsLeaveTheSolutionUntouched) {
    const std::vector<std::vector<std::vector<double>>> systems{
        {{0, 0, 0}, {0, 1, 2}},                      // a zero row
        {{1, 2, 3}, {2, 4, 6}},                      // dependent rows
        {{1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, -1, 0}}, // dependent once eliminated
        {{1e75, 1e-80, 1}, {1e75, 1e-80, 2}},        // parallel, inconsistent
        {{1, -1, 0}, {-1, 1, 0}},                    // balance rows adding up to nothing
    };
    for (const auto& rows : systems) {
        form_dense(*sys, rows);
        x.fill(3.0);
        EXPECT_FALSE(solver.solve(*sys, x));
        EXPECT_FALSE(rational.solve(*sys, x));
        EXPECT_NE(narrow.solve(*sys, x), EnclosureSolver<2>::Outcome::kSolved);
        for (double v : x) EXPECT_EQ(v, 3.0);
    }
    TableauCircuit c = series_loop(40);
    c.add_branch(10);  // an untied resistor: its potentials are free
    form_tableau(c, *sys);
    EXPECT_FALSE(solver.solve(*sys, x));
}

TEST_F(ExactSolverTest, NonFiniteInputCountsAsSingular) {
    for (double bad : {INFINITY, -INFINITY, NAN}) {
        form_dense(*sys, {{1, 0, 1}, {0, bad, 1}});
        EXPECT_FALSE(solver.solve(*sys, x));
        EXPECT_FALSE(rational.solve(*sys, x));
        form_dense(*sys, {{1, 0, 1}, {0, 1, bad}});
        EXPECT_FALSE(solver.solve(*sys, x));
        EXPECT_EQ(narrow.solve(*sys, x), EnclosureSolver<2>::Outcome::kNotFinite);
    }
}

TEST_F(ExactSolverTest, ReusedSolverGivesTheSameResults) {
    std::mt19937_64 rng(5);
    const TableauCircuit big = random_circuit(rng, 200);
    const TableauCircuit small = series_loop(20);
    Solution first{}, again{};
    form_tableau(small, *sys);
    ASSERT_TRUE(solver.solve(*sys, first));
    form_tableau(big, *sys);
    solver.solve(*sys, again);
    form_tableau(small, *sys);
    ASSERT_TRUE(solver.solve(*sys, again));
    for (int k = 1; k <= sys->eq_rows; ++k) EXPECT_EQ(bits_of(first[k]), bits_of(again[k]));
}

// An enclosure solver takes its last elimination's steps again on a system
// of the same pattern. Where the trace saw an entry cancel exactly, or chose
// a pivot, the new values may not: the solve must then still give what a
// fresh solver gives, and the reference.
TEST_F(ExactSolverTest, EnclosuresOfANewSystemDoNotFollowTheLastOneWhereItsValuesDiffer) {
    const std::vector<std::vector<std::vector<double>>> systems{
        {{3, 1, 2, 1}, {3, 2, 1, 2}, {3, 1, 1, 3}},          // each elimination cancels an entry
        {{3, 1.5, 2, 1}, {3, 2, 1.25, 2}, {3, 1, 1, 3}},     // nothing cancels
        {{3, 1, 2, 1}, {3, 2, 1, 2}, {3, 1, 1, 3}},
        {{3, 1, 2, 1}, {3, 2, 1, 2}, {3e-30, 1, 1, 3}},      // the first pivot is far below its row
        {{6, 1, 2, 1}, {6, 2, 1, 2}, {6, 1, 1, 3}},          // cancels again, other multipliers
    };
    EnclosureSolver<2> traced;
    for (std::size_t k = 0; k < systems.size(); ++k) {
        SCOPED_TRACE(k);
        form_dense(*sys, systems[k]);
        const auto ref = dense_rational_solution(*sys);
        ASSERT_TRUE(ref.has_value());
        EnclosureSolver<2> fresh;
        Solution y{};
        ASSERT_EQ(fresh.solve(*sys, y), EnclosureSolver<2>::Outcome::kSolved);
        ASSERT_EQ(traced.solve(*sys, x), EnclosureSolver<2>::Outcome::kSolved);
        for (int c = 1; c <= sys->eq_rows; ++c) {
            EXPECT_TRUE(is_nearest_double((*ref)[c], x[c])) << c;
            EXPECT_EQ(bits_of(x[c]), bits_of(y[c])) << c;
        }
    }
}

// A pass reuses the reductions of the last one while the same coefficients
// are zero, 1 or -1 and the same right-hand sides zero; a change of any of
// them must reach the forced zeros.
TEST_F(ExactSolverTest, ForcedZerosFollowTheZerosAndUnitsOfANewSystem) {
    const std::vector<double> zero{0, 0, 7}, one_way{5, -5, 2}, loop{14, -14, -7};
    const std::vector<std::pair<std::vector<std::vector<double>>, std::vector<double>>> systems{
        {{{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 7}}, zero},    // a balance forces its currents to zero
        {{{1, 1, 0, 0}, {0, -1, 0, 5}, {1, 0, 1, 7}}, one_way}, // one that is no balance
        {{{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 7}}, zero},
        {{{1, 1, 0, 0}, {0, -1, 2, 0}, {1, 0, 1, 7}}, loop},    // a zero coefficient that is not
        {{{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 7}}, zero},
        {{{1, 2, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 7}}, zero},    // not a unit
    };
    for (std::size_t k = 0; k < systems.size(); ++k) {
        SCOPED_TRACE(k);
        form_dense(*sys, systems[k].first);
        ASSERT_TRUE(solver.solve(*sys, x));
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(x[c], systems[k].second[c - 1]) << c;
    }
}

// A slider drag: the same circuit with new resistances of ordinary size on
// every solve, some of them singular. What settled the last system decides
// only what is tried first, and the weighing of a later pass only which
// means goes first after it; every solve must still give the reference.
TEST_F(ExactSolverTest, ChangingValuesOfOneCircuitGiveEachReference) {
    std::mt19937_64 rng(77);
    TableauCircuit c = resistor_mesh(100);
    const std::vector<double>& sizes = sample_resistances();
    std::uniform_int_distribution<std::size_t> pick(0, sizes.size() - 1);
    std::uniform_real_distribution<double> ordinary(1, 100);
    int singular = 0;
    std::set<ExactSolver::Means> means;
    for (int start = 0; start < 3; ++start) {
        std::vector<TableauBranch> base = c.branches;
        for (TableauBranch& b : base) b.r = start == 0 ? ordinary(rng) : sizes[pick(rng)];
        // The first series lasts past the weighing of its later passes.
        const int steps = start == 0 ? 9 : 4;
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(testing::Message() << start << " " << step);
            // The far exponents stay; zero (ilogb's FP_ILOGB0) is redrawn as an ordinary value.
            for (std::size_t k = 0; k < base.size(); ++k) {
                const int e = std::ilogb(base[k].r);
                c.branches[k].r = e != FP_ILOGB0 && std::abs(e) > 20 ? base[k].r : ordinary(rng);
            }
            form_tableau(c, *sys);
            if (step == 2 || step == 3)  // a row of zeros where the structure names coefficients
                for (int k = sys->nz_row_start[2]; k < sys->nz_row_start[3]; ++k) sys->a(2, sys->nz_cols[k]) = 0;
            const auto ref = dense_rational_solution(*sys);
            singular += ref.has_value() ? 0 : 1;
            x.fill(-42.0);
            ASSERT_EQ(solver.solve(*sys, x), ref.has_value());
            means.insert(solver.last_means());
            if (ref)
                for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_TRUE(is_nearest_double((*ref)[k], x[k])) << k;
            else
                for (double v : x) ASSERT_EQ(v, -42.0);
        }
    }
    EXPECT_GT(singular, 0);
    EXPECT_GE(means.size(), 2u);
}

void expect_small_residuals(const EquationSystem& sys, const Solution& x);

// A cell and resistor, a voltmeter wired by its "-" terminal only, and a
// loop of two resistors with no source, tied to the reference.
TableauCircuit circuit_with_dead_parts() {
    TableauCircuit c;
    const int cell = c.add_branch(0.5, -1.5);
    const int res = c.add_branch(2.5);
    c.wire(TableauCircuit::node_b(cell), TableauCircuit::node_a(res));
    c.wire(TableauCircuit::node_b(res), TableauCircuit::node_a(cell));
    const int r1 = c.add_branch(1e20), r2 = c.add_branch(4e20);
    c.wire(TableauCircuit::node_b(r1), TableauCircuit::node_a(r2));
    c.wire(TableauCircuit::node_a(res), TableauCircuit::node_a(r1));
    const int l1 = c.add_branch(10), l2 = c.add_branch(20);
    c.wire(TableauCircuit::node_b(l1), TableauCircuit::node_a(l2));
    c.wire(TableauCircuit::node_b(l2), TableauCircuit::node_a(l1));
    c.tie_isolated_parts();
    return c;
}

TEST_F(ExactSolverTest, DeadPartsComeOutAsExactZeros) {
    form_tableau(circuit_with_dead_parts(), *sys);
    const auto ref = dense_rational_solution(*sys);
    ASSERT_TRUE(ref.has_value());
    ZeroFlowFinder flows;
    ZeroBlockFinder blocks;
    Reduction whole, closed, rest;
    ASSERT_TRUE(flows.reduce(*sys, whole));
    ASSERT_TRUE(blocks.split(*sys, whole, closed, rest));
    // The meter's currents, the tying wire's and the reference potential are
    // found by the balances; the sourceless loop is a closed block.
    EXPECT_GE(whole.zero_cols.size(), 4u);
    EXPECT_FALSE(closed.cols.empty());
    EXPECT_EQ(whole.rows.size(), whole.cols.size());
    EXPECT_EQ(rest.rows.size(), rest.cols.size());
    EXPECT_EQ(closed.rows.size(), closed.cols.size());
    for (int c : rest.zero_cols) EXPECT_TRUE((*ref)[c] == 0) << c;
    ASSERT_TRUE(solver.solve(*sys, x));
    int zeros = 0;
    for (int k = 1; k <= sys->eq_rows; ++k) {
        ASSERT_TRUE(is_nearest_double((*ref)[k], x[k])) << k;
        zeros += (*ref)[k] == 0 ? 1 : 0;
    }
    EXPECT_EQ(static_cast<std::size_t>(zeros), rest.zero_cols.size());
}

// The last branch's second balance gives way to the reference, so only the
// other balances show that a branch whose far end has no wire carries
// nothing; a 1 ohm resistor's Ohm's-law row, of unit coefficients, must not
// hide that by joining them.
TEST_F(ExactSolverTest, BranchWhoseFarEndGaveWayCarriesNothing) {
    TableauCircuit c;
    const int cell = c.add_branch(0.5, -1.5);
    const int res = c.add_branch(1);
    c.loop({cell, res});
    const int meter = c.add_branch(4e-8);
    c.wire(TableauCircuit::node_b(res), TableauCircuit::node_a(meter));
    form_tableau(c, *sys);
    const int current = 3 * meter + 3;
    const auto ref = dense_rational_solution(*sys);
    ASSERT_TRUE(ref.has_value());
    ASSERT_TRUE((*ref)[current] == 0);
    ZeroFlowFinder flows;
    Reduction whole;
    ASSERT_TRUE(flows.reduce(*sys, whole));
    EXPECT_NE(std::find(whole.zero_cols.begin(), whole.zero_cols.end(), current), whole.zero_cols.end());
    ASSERT_TRUE(solver.solve(*sys, x));
    for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_TRUE(is_nearest_double((*ref)[k], x[k])) << k;
}

// The cell's loop hangs at one wire, which therefore carries nothing, and
// the last branch's far end has no wire. Each gives a spare row; the
// balance at the reference's terminal can only be the loop's, or the loop
// would be left a row short.
TEST_F(ExactSolverTest, ReferenceBalanceIsTheSpareRowOfItsOwnPart) {
    TableauCircuit c;
    const int cell = c.add_branch(0.5, -1.5);
    const int load = c.add_branch(10);
    c.loop({cell, load});
    const int r1 = c.add_branch(5);
    const int r2 = c.add_branch(7);
    c.wire(TableauCircuit::node_a(load), TableauCircuit::node_a(r1));
    c.loop({r1, r2});
    const int last = c.add_branch(3);
    c.wire(TableauCircuit::node_a(r2), TableauCircuit::node_a(last));
    form_tableau(c, *sys);
    const auto ref = dense_rational_solution(*sys);
    ASSERT_TRUE(ref.has_value());
    for (const bool reference_gives_way : {false, true}) {
        SCOPED_TRACE(reference_gives_way);
        ZeroFlowFinder flows;
        ZeroBlockFinder blocks;
        Reduction whole, closed, rest;
        ASSERT_TRUE(flows.reduce(*sys, whole, reference_gives_way));
        EXPECT_TRUE(flows.reference_could_give_way());
        EXPECT_EQ(whole.gave_way, reference_gives_way ? sys->first_balance_row : 0);
        ASSERT_TRUE(blocks.split(*sys, whole, closed, rest));
        ASSERT_TRUE(rational.solve(*sys, rest, x));
        for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_TRUE(is_nearest_double((*ref)[k], x[k])) << k;
    }
}

// Either spare row a group gives up (its own, or the balance at the
// reference's terminal) leaves a rest and a closed part that are both
// nonsingular exactly when the system is, and the same values.
TEST_F(ExactSolverTest, ZerosFoundInRandomCircuitsAreExact) {
    ZeroFlowFinder flows;
    ZeroBlockFinder blocks;
    Reduction whole, closed, rest;
    for (const bool reference_gives_way : {false, true}) {
        SCOPED_TRACE(reference_gives_way);
        std::mt19937_64 rng(77);
        int found = 0, gave_way = 0;
        for (int round = 0; round < 120; ++round) {
            form_tableau(random_circuit(rng, 10 + round % 40), *sys);
            const auto ref = dense_rational_solution(*sys);
            if (!flows.reduce(*sys, whole, reference_gives_way) || !blocks.split(*sys, whole, closed, rest)) {
                EXPECT_FALSE(ref.has_value());
                continue;
            }
            gave_way += rest.gave_way > 0 ? 1 : 0;
            Solution closed_part{};
            const bool closed_nonsingular = closed.cols.empty() || rational.solve(*sys, closed, closed_part);
            ASSERT_EQ(closed_nonsingular && rational.solve(*sys, rest, x), ref.has_value()) << round;
            if (!ref) continue;
            for (int c : rest.zero_cols) ASSERT_TRUE((*ref)[c] == 0) << round << " " << c;
            found += static_cast<int>(rest.zero_cols.size());
            for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_TRUE(is_nearest_double((*ref)[k], x[k]));
        }
        EXPECT_GT(found, 120);
        EXPECT_EQ(gave_way > 0, reference_gives_way);
    }
}

TEST_F(ExactSolverTest, BudgetedRationalEliminationGivesUpWithoutWriting) {
    form_tableau(parallel_bank(200), *sys);
    Reduction all;
    all.identity(sys->eq_rows);
    x.fill(5.0);
    EXPECT_EQ(rational.solve_within(*sys, all, x, 10), RationalSolver::Outcome::kGaveUp);
    for (double v : x) EXPECT_EQ(v, 5.0);
    EXPECT_EQ(rational.solve_within(*sys, all, x, 1L << 40), RationalSolver::Outcome::kSolved);
    expect_small_residuals(*sys, x);
}

// For correctly rounded unknowns every residual is bounded by the rounding
// of the terms: |b - sum a x| <= 2^-52 sum |a x| (plus the subnormal
// spacing), computed exactly.
void expect_small_residuals(const EquationSystem& sys, const Solution& x) {
    for (int r = 1; r <= sys.eq_rows; ++r) {
        std::vector<int> cols(sys.nz_cols.begin() + sys.nz_row_start[r], sys.nz_cols.begin() + sys.nz_row_start[r + 1]);
        std::sort(cols.begin(), cols.end());
        cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
        mpq_class residual = sys.eq_rhs[r], bound = 0;
        for (int c : cols) {
            const mpq_class a = sys.a(r, c);
            const mpq_class term = a * mpq_class(x[c]);
            residual -= term;
            // Relative rounding error, or absolute below the normal range.
            bound += abs(term) / 4503599627370496.0 + abs(a) * mpq_class(std::ldexp(1.0, -1074));
        }
        ASSERT_TRUE(abs(residual) <= bound) << "row " << r << ": " << residual.get_d() << " beyond " << bound.get_d();
    }
}

TEST_F(ExactSolverTest, LargeCircuitsSatisfyTheirEquations) {
    std::mt19937_64 rng(11);
    const std::vector<TableauCircuit> circuits{series_loop(496), parallel_bank(496), resistor_mesh(496),
                                               meter_circuit(496), rheostat_switch_chain(496),
                                               random_circuit(rng, 497)};
    for (const TableauCircuit& c : circuits) {
        form_tableau(c, *sys);
        ASSERT_GT(sys->eq_rows, 400);
        ASSERT_TRUE(solver.solve(*sys, x));
        expect_small_residuals(*sys, x);
    }
}

}  // namespace
}  // namespace ampelora
