// The tree basis: its rows are the system's own in other unknowns, exactly,
// and the solver that uses it still gives the correctly rounded solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "solver/linear/exact_enclosure.h"
#include "solver/linear/exact_rational.h"
#include "solver/linear/exact_solver.h"
#include "solver/linear/exact_tree_basis.h"
#include "solver/linear/exact_zero_blocks.h"
#include "solver/pass.h"
#include "support/circuit_builder.h"
#include "support/exact_systems.h"
#include "support/mixed_circuit.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

using Solution = std::array<double, EquationSystem::kDim>;

bool reduce(const EquationSystem& sys, Reduction& rest) {
    ZeroFlowFinder flows;
    ZeroBlockFinder blocks;
    Reduction whole, closed;
    return flows.reduce(sys, whole) && blocks.split(sys, whole, closed, rest);
}

// The exact solution taken into the tree basis must satisfy every row of
// the basis exactly, and unfolding it must give the solution back.
void expect_exact_change_of_unknowns(const EquationSystem& sys, const std::string& what) {
    const auto exact = dense_rational_solution(sys);
    Reduction rest;
    if (!exact || !reduce(sys, rest)) return;
    TreeBasis basis;
    ASSERT_TRUE(basis.build(sys, rest)) << what;
    const int n = static_cast<int>(rest.cols.size());
    std::vector<mpq_class> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) x[k] = y[k] = (*exact)[rest.cols[k]];
    for (const auto& [col, parent] : basis.unfold()) y[col] = x[col] - x[parent];

    const SparseRows& rows = basis.rows();
    ASSERT_EQ(rows.rows(), n) << what;
    for (int r = 0; r < n; ++r) {
        mpq_class sum = 0;
        for (int k = rows.start[r]; k < rows.start[r + 1]; ++k) sum += mpq_class(rows.value[k]) * y[rows.col[k]];
        ASSERT_TRUE(sum == mpq_class(rows.rhs[r])) << what << " row " << r;
    }
    std::vector<mpq_class> back = y;
    for (const auto& [col, parent] : basis.unfold()) back[col] += back[parent];
    for (int k = 0; k < n; ++k) ASSERT_TRUE(back[k] == x[k]) << what << " unknown " << rest.cols[k];
    for (const auto& [row, col] : basis.plan()) {
        ASSERT_GE(row, 0);
        ASSERT_LT(row, n);
        ASSERT_GE(col, 0);
        ASSERT_LT(col, n);
    }
}

TEST(TreeBasis, RowsAreTheSystemsOwnInTheNewUnknowns) {
    // Random tableaus: wires, open and closed contacts, meters, parts tied
    // to the reference, wire ends that name nothing.
    std::mt19937_64 rng(314);
    auto sys = std::make_unique<EquationSystem>();
    for (int round = 0; round < 40; ++round) {
        TableauCircuit c = random_circuit(rng, 10 + round % 50);
        c.tie_isolated_parts();
        if (round % 4 == 0) c.wire(TableauCircuit::node_a(0), 999999);
        form_tableau(c, *sys);
        expect_exact_change_of_unknowns(*sys, "tableau " + std::to_string(round));
    }
    // The near-limit family as the pass forms it, settled first.
    for (const auto& [unknowns, seed] : {std::pair{60, 1u}, {100, 2u}, {100, 3u}, {180, 4u}}) {
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, unknowns);
        Simulation sim;
        settle_circuit(*c, sim);
        form_circuit_system(*c, *sys);
        expect_exact_change_of_unknowns(*sys, "mixed " + std::to_string(unknowns));
    }
}

// A tableau, its reduction and its tree basis.
class TreeBasisOfTableau : public ::testing::Test {
protected:
    bool form(const TableauCircuit& c) {
        form_tableau(c, *sys);
        return reduce(*sys, rest) && basis.build(*sys, rest);
    }
    std::unique_ptr<EquationSystem> sys = std::make_unique<EquationSystem>();
    Reduction rest;
    TreeBasis basis;
};

TEST_F(TreeBasisOfTableau, RefusesSystemsWithoutTheTableauLayout) {
    EXPECT_TRUE(form(series_loop(40)));
    // A potential's coefficient other than +-1 would make the rows' sums
    // of them inexact.
    sys->a(2, 4) = 3;
    ASSERT_TRUE(reduce(*sys, rest));
    EXPECT_FALSE(basis.build(*sys, rest));
    sys->a(2, 4) = 1;
    ASSERT_TRUE(reduce(*sys, rest));
    sys->branch_rows = 0;
    EXPECT_FALSE(basis.build(*sys, rest));
}

// A wide parallel bank fills the tree basis densely: past its budget the
// elimination gives up and writes nothing; without one it settles.
TEST_F(TreeBasisOfTableau, EliminationGivesUpPastItsBudget) {
    ASSERT_TRUE(form(parallel_bank(200)));
    EnclosureSolver<2> narrow;
    Solution x{};
    x.fill(-42.0);
    narrow.set_budget(100);
    EXPECT_EQ(narrow.solve(basis.rows(), rest, basis.plan(), basis.unfold(), x), EnclosureSolver<2>::Outcome::kUndecided);
    EXPECT_FALSE(narrow.got_through());
    for (double v : x) EXPECT_EQ(v, -42.0);
    narrow.set_budget(0);
    EXPECT_EQ(narrow.solve(basis.rows(), rest, basis.plan(), basis.unfold(), x), EnclosureSolver<2>::Outcome::kSolved);
    EXPECT_GT(narrow.work(), 100);
}

// An ammeter of no resistance with two lamps across it, one of which has a
// branch hanging at it whose far end has no wire (so that its current is
// the one the reduction finds at the balance that gave way). The lamps'
// part hangs at one potential: its currents are exact zeros. Where the
// balance at the reference's terminal gives way instead, the part comes
// out closed in the tree basis, and the enclosures settle it. So they do
// where the reference's terminal is the free end of a branch that carries
// nothing, whose balance went for that branch: the balance across it gives
// way in its stead.
TEST_F(TreeBasisOfTableau, APartShortedOutComesOutClosed) {
    for (const bool free_reference : {false, true}) {
        SCOPED_TRACE(free_reference);
        TableauCircuit c;
        const int free_end = free_reference ? c.add_branch(2) : -1;
        const int cell = c.add_branch(0.5, -1.5);
        const int load = c.add_branch(10);
        const int meter = c.add_branch(0);
        c.loop({cell, load, meter});
        const int lamp1 = c.add_branch(5);
        const int lamp2 = c.add_branch(7);
        c.wire(TableauCircuit::node_a(meter), TableauCircuit::node_a(lamp1));
        c.wire(TableauCircuit::node_b(lamp1), TableauCircuit::node_a(lamp2));
        c.wire(TableauCircuit::node_b(lamp2), TableauCircuit::node_b(meter));
        const int hanging = c.add_branch(3);
        c.wire(TableauCircuit::node_b(lamp1), TableauCircuit::node_a(hanging));
        if (free_reference) c.wire(TableauCircuit::node_b(free_end), TableauCircuit::node_a(cell));
        form_tableau(c, *sys);
        const auto exact = dense_rational_solution(*sys);
        ASSERT_TRUE(exact.has_value());
        const int wires_from = 3 * static_cast<int>(c.branches.size()) + 1;  // the lamps' wires are the fourth to sixth
        const std::vector<int> shorted{3 * lamp1 + 3, 3 * lamp2 + 3, wires_from + 3, wires_from + 4, wires_from + 5};
        for (const int col : shorted) ASSERT_TRUE((*exact)[col] == 0) << col;

        for (const bool reference_gives_way : {false, true}) {
            SCOPED_TRACE(reference_gives_way);
            ZeroFlowFinder flows;
            ZeroBlockFinder blocks;
            Reduction whole, closed;
            ASSERT_TRUE(flows.reduce(*sys, whole, reference_gives_way));
            EXPECT_TRUE(flows.reference_could_give_way());
            ASSERT_TRUE(blocks.split(*sys, whole, closed, rest));
            ASSERT_TRUE(basis.build(*sys, rest));
            const std::vector<int>& zeros = basis.zeros();
            const auto zero = [&](int col) { return std::binary_search(zeros.begin(), zeros.end(), rest.compact[col]); };
            for (const int col : shorted) EXPECT_EQ(zero(col), reference_gives_way) << col;

            EnclosureSolver<2> narrow;
            Solution x{};
            x.fill(-42.0);
            const auto outcome = narrow.solve(basis.rows(), rest, basis.plan(), basis.unfold(), x, nullptr, nullptr,
                                              &basis.zero_unknowns());
            ASSERT_EQ(outcome == EnclosureSolver<2>::Outcome::kSolved, reference_gives_way);
            if (!reference_gives_way) continue;
            for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_TRUE(is_nearest_double((*exact)[k], x[k])) << k;
        }
    }
}

std::uint64_t bits_of(double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// A fresh solver's first solve of the circuit's system settles in the tree
// basis, to the bits the rational elimination rounds to.
void expect_first_solve_in_tree(Circuit& c) {
    auto sys = std::make_unique<EquationSystem>();
    form_circuit_system(c, *sys);
    Solution reference{}, x{};
    RationalSolver rational;
    ASSERT_TRUE(rational.solve(*sys, reference));
    ExactSolver solver;
    ASSERT_TRUE(solver.solve(*sys, x));
    EXPECT_EQ(solver.last_means(), ExactSolver::Means::kTree);
    for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_EQ(bits_of(x[k]), bits_of(reference[k])) << k;
}

// Family circuits with a part shorted out, settled: only the exact zeros
// of the tree basis let its enclosures settle them. On 460/65 the
// elimination's enclosures of those currents hold zero but do not come out
// as exact zeros; on 497/64 and 499/64 the balance at the reference's
// terminal went for a bridge, and the part comes out closed only where the
// balance across that bridge gives way in its stead. 497/69 and 499/68 have
// currents near 5e-308, in the lowest normal binades.
TEST(TreeBasis, FamilyCircuitsWithAPartShortedOutSettleThere) {
    for (const auto& [unknowns, seed] :
         {std::pair{497, 24u}, {499, 24u}, {460, 65u}, {497, 64u}, {499, 64u}, {497, 69u}, {499, 68u}}) {
        SCOPED_TRACE(testing::Message() << unknowns << "/" << seed);
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, unknowns);
        Simulation sim;
        settle_circuit(*c, sim);
        expect_first_solve_in_tree(*c);
    }
}

// Near-limit circuits, where the enclosures in the tableau's own unknowns
// cannot settle: most settle in the tree basis, each to the bits the
// rational elimination rounds to, on the first solve and the repeated ones
// (the fourth of which also times the rational elimination), and in a solver
// whose last system was another circuit of the family, which tries first
// what settled that one.
TEST(TreeBasis, NearLimitCircuitsSettleThereToTheRationalSolution) {
    auto sys = std::make_unique<EquationSystem>();
    int in_tree = 0;
    ExactSolver neighbour;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, 460);
        form_circuit_system(*c, *sys);
        Solution reference{}, x{};
        RationalSolver rational;
        ASSERT_TRUE(rational.solve(*sys, reference));
        x.fill(-42.0);
        ASSERT_TRUE(neighbour.solve(*sys, x));
        for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_EQ(bits_of(x[k]), bits_of(reference[k])) << k;
        ExactSolver solver;
        for (int solve = 0; solve < 5; ++solve) {
            x.fill(-42.0);
            ASSERT_TRUE(solver.solve(*sys, x));
            for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_EQ(bits_of(x[k]), bits_of(reference[k])) << k;
            // The first solve's means; the fourth may keep the rational
            // elimination instead, by the clock.
            const ExactSolver::Means m = solver.last_means();
            if (solve == 0) in_tree += m == ExactSolver::Means::kTree || m == ExactSolver::Means::kTreeWide ? 1 : 0;
        }
    }
    EXPECT_GE(in_tree, 3);
}

// A basis built again keeps its forest where the edges and their order by
// resistance are the last build's: after a change of a resistance that
// keeps that order and after one that makes an element lighter than the
// wires (or heavier than an open contact), it is the basis built afresh.
TEST(TreeBasis, BasisBuiltAgainIsTheOneBuiltAfresh) {
    const auto same = [](const TreeBasis& x, const TreeBasis& y) {
        const SparseRows &a = x.rows(), &b = y.rows();
        return a.start == b.start && a.col == b.col && a.value == b.value && a.rhs == b.rhs && x.plan() == y.plan() &&
               x.unfold() == y.unfold() && x.sums() == y.sums() && x.zeros() == y.zeros() &&
               x.zero_unknowns() == y.zero_unknowns();
    };
    for (const auto& [unknowns, seed] : {std::pair{100, 3u}, {100, 8u}, {460, 62u}}) {
        SCOPED_TRACE(seed);
        auto sys = std::make_unique<EquationSystem>();
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, unknowns);
        form_circuit_system(*c, *sys);
        Reduction rest;
        ASSERT_TRUE(reduce(*sys, rest));
        TreeBasis again;
        ASSERT_TRUE(again.build(*sys, rest));
        // A branch's Ohm's-law row names its current with its resistance.
        int branch = 0;
        for (int b = 1; b <= sys->branch_rows && branch == 0; ++b) {
            const double r = std::fabs(sys->eq_matrix[static_cast<std::size_t>(b) * EquationSystem::kDim + 3 * b]);
            if (r >= 1 && r <= 1e6) branch = b;
        }
        ASSERT_GT(branch, 0);
        double& resistance = sys->eq_matrix[static_cast<std::size_t>(branch) * EquationSystem::kDim + 3 * branch];
        for (const double factor : {1 + 0x1p-40, 1e-90, 1e180}) {
            SCOPED_TRACE(factor);
            resistance *= factor;
            ASSERT_TRUE(again.build(*sys, rest));
            TreeBasis fresh;
            ASSERT_TRUE(fresh.build(*sys, rest));
            EXPECT_TRUE(same(again, fresh));
        }
    }
}

// A family circuit's system in the tree basis, with the scales the quick
// approximate elimination gives.
struct TreeSetup {
    std::unique_ptr<EquationSystem> sys = std::make_unique<EquationSystem>();
    Reduction rest;
    TreeBasis basis;
    std::vector<int> scale;
    // A 128-bit solver that refines what it leaves unsettled.
    EnclosureSolver<2> refining;

    TreeSetup() { refining.set_refinement(true); }

    void build(std::uint32_t seed, int unknowns) {
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, unknowns);
        form_circuit_system(*c, *sys);
        ASSERT_TRUE(reduce(*sys, rest));
        ASSERT_TRUE(basis.build(*sys, rest));
        EnclosureSolver<0> approximate;
        Solution x{};
        approximate.solve(basis.rows(), rest, basis.plan(), basis.unfold(), x);
        ASSERT_TRUE(approximate.scales_of_result(scale));
    }
    // With `sums`, the refinement keeps the basis's tree currents as sums;
    // without `planned`, the elimination chooses its pivots in its own order.
    template <typename Solver>
    bool settles(Solver& s, Solution& x, bool sums = true, bool planned = true) const {
        x.fill(-42.0);
        const std::vector<std::pair<int, int>> none;
        return s.solve(basis.rows(), rest, planned ? basis.plan() : none, basis.unfold(), x, &scale,
                       sums ? &basis.sums() : nullptr) == Solver::Outcome::kSolved;
    }
    void expect_rational_bits(const Solution& x) const {
        Solution reference{};
        RationalSolver rational;
        ASSERT_TRUE(rational.solve(*sys, reference));
        for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_EQ(bits_of(x[k]), bits_of(reference[k])) << k;
    }
};

// A 128-bit solve in the tree basis that leaves a few unknowns unsettled
// refines them from its own residual: what settles so is the rational
// elimination's rounding, bit for bit, and some circuits settle only so.
TEST(TreeBasis, RefinementSettlesWhatTheNarrowSolveLeftToTheRationalSolution) {
    int refined = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        TreeSetup t;
        t.build(seed, 420);
        EnclosureSolver<2> plain;
        Solution x{};
        if (t.settles(plain, x)) continue;
        if (!t.settles(t.refining, x)) continue;
        ++refined;
        t.expect_rational_bits(x);
    }
    EXPECT_GE(refined, 2);
}

// The elimination's own pivot order, without the plan's, fills less on
// these circuits (about half) and settles to the same bits, so that the
// weighing may keep whichever is quicker.
TEST(TreeBasis, TheEliminationsOwnOrderSettlesTheSameSolution) {
    for (const auto& [seed, unknowns] : {std::pair{62u, 460}, {96u, 499}, {33u, 100}}) {
        SCOPED_TRACE(testing::Message() << unknowns << "/" << seed);
        TreeSetup t;
        t.build(seed, unknowns);
        EnclosureSolver<2> planned, own;
        planned.set_refinement(true);
        own.set_refinement(true);
        Solution x{};
        ASSERT_TRUE(t.settles(planned, x));
        t.expect_rational_bits(x);
        ASSERT_TRUE(t.settles(own, x, true, false));
        t.expect_rational_bits(x);
        EXPECT_LT(own.work(), planned.work());
    }
}

// Where the 128-bit refinement needs many steps (497/307 and 499/307: six,
// for currents of 1e-157 that are differences of much larger ones in the
// tree basis), the 256-bit one gains twice as much a step and needs half as
// many; it settles to the same bits, and again on its own trace, where
// steps run on midpoints alone. On the raw 460/216, whose unknowns span
// beyond the doubles' range, 128 bits do not settle at these sizes even
// with long double radii; 256 bits do.
TEST(TreeBasis, RefinementAt256BitsTakesHalfTheSteps) {
    for (const auto& [seed, unknowns] :
         std::vector<std::pair<std::uint32_t, int>>{{307, 497}, {307, 499}, {75, 460}}) {
        SCOPED_TRACE(std::to_string(unknowns) + "/" + std::to_string(seed));
        TreeSetup t;
        t.build(seed, unknowns);
        Solution x{};
        ASSERT_TRUE(t.settles(t.refining, x));
        const int narrow_steps = t.refining.refinement_steps();
        EXPECT_GE(narrow_steps, 3);
        EnclosureSolver<4, double> wide;
        wide.set_refinement(true);
        for (int solve = 0; solve < 10; ++solve) {
            ASSERT_TRUE(t.settles(wide, x)) << solve;
            t.expect_rational_bits(x);
        }
        EXPECT_LE(2 * wide.refinement_steps(), narrow_steps + 1);
    }
    TreeSetup t;
    t.build(216, 460);
    EnclosureSolver<2, long double> narrow;
    EnclosureSolver<4, long double> wide;
    narrow.set_refinement(true);
    wide.set_refinement(true);
    Solution x{};
    EXPECT_FALSE(t.settles(narrow, x));
    ASSERT_TRUE(t.settles(wide, x));
    t.expect_rational_bits(x);
}

// The refinement's guess has no width of its own, so that it carries what a
// float of 384 bits could not: an unknown far below the others it is
// entangled with (a current of 1e-149 beside potentials of 1). It also goes
// on after a step that gained nothing (499/18), and takes a solve that left
// hundreds of unknowns unsettled (499/15). Each settles to the rational
// elimination's bits.
TEST(TreeBasis, RefinementCarriesAnUnknownFarBelowItsNeighbours) {
    for (const auto& [seed, unknowns] :
         std::vector<std::pair<std::uint32_t, int>>{{2, 460}, {4, 499}, {18, 499}, {15, 499}}) {
        SCOPED_TRACE(seed);
        TreeSetup t;
        t.build(seed, unknowns);
        Solution x{};
        ASSERT_TRUE(t.settles(t.refining, x));
        t.expect_rational_bits(x);
    }
}

// Solved again on the same trace, a refinement takes the steps before the
// one that settled last time on midpoints alone, and every few solves one
// step fewer: each solve still settles, to the rational elimination's bits;
// at other sizes the steps are found afresh.
// 100/11 and 460/62 settle at the fourth step, 100/8 at the second.
TEST(TreeBasis, RefinementStepsOnMidpointsSettleTheSameSolution) {
    for (const auto& [seed, unknowns] : std::vector<std::pair<std::uint32_t, int>>{{11, 100}, {62, 460}, {8, 100}}) {
        SCOPED_TRACE(seed);
        TreeSetup t;
        t.build(seed, unknowns);
        Solution x{};
        ASSERT_TRUE(t.settles(t.refining, x));
        EXPECT_EQ(t.refining.steps_on_midpoints(), 0);
        int on_midpoints = 0;
        for (int solve = 0; solve < 10; ++solve) {
            ASSERT_TRUE(t.settles(t.refining, x)) << solve;
            on_midpoints = std::max(on_midpoints, t.refining.steps_on_midpoints());
            t.expect_rational_bits(x);
        }
        EXPECT_GE(on_midpoints, 1);
        // At other sizes the steps are found afresh, even where the same
        // pivots still serve (every unknown taken twice as large).
        for (int& size : t.scale) ++size;
        ASSERT_TRUE(t.settles(t.refining, x));
        EXPECT_EQ(t.refining.steps_on_midpoints(), 0);
        t.expect_rational_bits(x);
    }
}

// A tree current is the sum of the currents its balance names, and those
// may span more than a part of the guess holds: 6e-75 through an open
// contact beside 1e-229 leaking past the next one, or 2e80 around a short
// beside the amperes it feeds the rest. Kept as exact sums, the guesses keep
// the small differences every residual of those rows is made of: two family
// circuits whose currents reach 1e-418 settle only so (in long double radii,
// which their size needs), to the rational elimination's bits.
TEST(TreeBasis, TreeCurrentsKeptAsExactSumsCarryWhatLeaksPast) {
    for (const auto& [seed, unknowns] : std::vector<std::pair<std::uint32_t, int>>{{48, 460}, {48, 499}}) {
        SCOPED_TRACE(seed);
        TreeSetup t;
        t.build(seed, unknowns);
        EnclosureSolver<2, long double> parts, sums;
        parts.set_refinement(true);
        sums.set_refinement(true);
        Solution x{};
        EXPECT_FALSE(t.settles(parts, x, false));
        ASSERT_TRUE(t.settles(sums, x));
        t.expect_rational_bits(x);
    }
}

// A drop of 1e-155 from a potential of 1 (a random circuit's) is unfolded
// on wide enough refined unknowns to show: the tree enclosures settle it.
TEST(TreeBasis, RefinedDropsFarBelowTheirPotentialsSettle) {
    auto c = std::make_unique<Circuit>();
    build_random_circuit(*c, 4, 497);
    expect_first_solve_in_tree(*c);
}

// The approximate elimination sees nothing below its own precision: a
// current behind an open contact comes out near 1e-20 instead of 1e-76. The
// sizes a refined solve found settle such circuits without refinement, still
// to the rational elimination's bits.
TEST(TreeBasis, SizesARefinedSolveFoundSettleWithoutRefinement) {
    for (const auto& [seed, unknowns] : std::vector<std::pair<std::uint32_t, int>>{{1, 100}, {13, 100}, {11, 497}}) {
        SCOPED_TRACE(seed);
        TreeSetup t;
        t.build(seed, unknowns);
        EnclosureSolver<2> plain;
        Solution x{};
        ASSERT_FALSE(t.settles(plain, x));
        ASSERT_FALSE(plain.scales_of_refined(t.scale));
        ASSERT_TRUE(t.settles(t.refining, x));
        ASSERT_TRUE(t.refining.scales_of_refined(t.scale));
        EnclosureSolver<2> rescaled;
        ASSERT_TRUE(t.settles(rescaled, x));
        t.expect_rational_bits(x);
    }
}

// An unknown refined to zero has no size: taken as 1, it outweighs the
// other terms of its rows (drops of 1e-155 and less), and those rows cannot
// be scaled to them. At the sizes a refinement in long double radii found,
// the radii in doubles then still reach the bottom of their range (460/49);
// with each such unknown sized by the smallest of its rows, the same solve
// settles in doubles, to the rational elimination's bits.
TEST(TreeBasis, UnknownsRefinedToZeroTakeTheSizeOfTheirRows) {
    TreeSetup t;
    t.build(49, 460);
    EnclosureSolver<2, long double> in_long_doubles;
    in_long_doubles.set_refinement(true);
    Solution x{};
    ASSERT_TRUE(t.settles(in_long_doubles, x));
    std::vector<int> sized_zeros;
    ASSERT_TRUE(in_long_doubles.scales_of_refined(sized_zeros, true));
    ASSERT_TRUE(in_long_doubles.scales_of_refined(t.scale));
    EnclosureSolver<2> at_refined, at_sized;
    at_refined.set_refinement(true);
    at_sized.set_refinement(true);
    EXPECT_FALSE(t.settles(at_refined, x));
    EXPECT_TRUE(at_refined.underflowed());
    t.scale = sized_zeros;
    ASSERT_TRUE(t.settles(at_sized, x));
    t.expect_rational_bits(x);
}

// The last pivot of 499/185 is what a cancellation left: at 128 bits its
// enclosure holds zero and the elimination gets no further. At 384 bits it
// excludes zero, by fewer bits than the other pivots must, which serves for
// the last one (it divides only its own row): the solve settles, to the
// rational elimination's bits, where it used to leave the circuit to the
// rational elimination.
TEST(TreeBasis, ALastPivotThatExcludesZeroServes) {
    TreeSetup t;
    t.build(185, 499);
    EnclosureSolver<2> narrow;
    narrow.set_refinement(true);
    Solution x{};
    EXPECT_FALSE(t.settles(narrow, x));
    EXPECT_FALSE(narrow.got_through());
    EnclosureSolver<6> wide;
    ASSERT_TRUE(t.settles(wide, x));
    t.expect_rational_bits(x);
    // A later solve replays that elimination, last pivot included.
    ASSERT_TRUE(t.settles(wide, x));
    t.expect_rational_bits(x);
}

// A family circuit (seed, unknowns) solved `solves` times by one
// ExactSolver, each time to the rational elimination's bits; `settled`: as
// the pass forms it once the state rules have settled it. `after(solver,
// solve)` runs after each solve.
template <typename After>
void expect_rational_bits_each_solve(std::uint32_t seed, int unknowns, bool settled, int solves, const After& after) {
    SCOPED_TRACE(std::to_string(unknowns) + "/" + std::to_string(seed));
    auto sys = std::make_unique<EquationSystem>();
    auto c = std::make_unique<Circuit>();
    build_mixed_circuit(*c, seed, unknowns);
    if (settled) {
        Simulation sim;
        settle_circuit(*c, sim);
    }
    form_circuit_system(*c, *sys);
    Solution reference{}, x{};
    RationalSolver rational;
    ASSERT_TRUE(rational.solve(*sys, reference));
    ExactSolver solver;
    for (int solve = 0; solve < solves; ++solve) {
        x.fill(-42.0);
        ASSERT_TRUE(solver.solve(*sys, x));
        for (int k = 1; k <= sys->eq_rows; ++k) ASSERT_EQ(bits_of(x[k]), bits_of(reference[k])) << solve << " " << k;
        after(solver, solve);
    }
}

// Family circuits (seed, unknowns) that ExactSolver settles in the tree
// basis (by default at 128 bits), to the rational elimination's bits, on a
// first solve and on the one after.
void expect_settled_in_tree(const std::vector<std::pair<std::uint32_t, int>>& circuits,
                            ExactSolver::Means means = ExactSolver::Means::kTree, bool settled = false) {
    for (const auto& [seed, unknowns] : circuits)
        expect_rational_bits_each_solve(seed, unknowns, settled, 2, [&](const ExactSolver& solver, int solve) {
            EXPECT_EQ(solver.last_means(), means) << solve;
        });
}

// Where the approximate elimination's sizes leave the 128-bit tree solve a
// last pivot it cannot trust, the 384-bit one gets through without settling
// and sees the unknowns' sizes: at those the 128-bit solve and its
// refinement settle circuits that used to need the rational elimination
// (2 ms against 0.3-0.8), and later solves start there.
TEST(TreeBasis, SizesTheWideSolveSawSettleTheNarrowOne) {
    expect_settled_in_tree({{157, 460}, {158, 460}, {205, 460}, {215, 460}});
}

// Exact zeros that no enclosure can show, but the network's shape does
// (two open contacts alike behind wires, the reference behind one; a part
// across a contact of no resistance), are known to the tree solve: these
// circuits settle there, where they used to need the rational elimination
// (2-5 ms against 0.2-0.7).
TEST(TreeBasis, ZerosOfTheNetworksShapeSettleThere) { expect_settled_in_tree({{128, 499}, {107, 460}, {200, 420}}); }

// 420/128, settled: in the plan's order the last pivot is a cancellation of
// about 580 bits, which no tree solve trusts; in the elimination's own
// order the 384-bit solve settles it (0.3-0.5 ms against 2.5-3.4 for the
// rational elimination).
TEST(TreeBasis, ALastPivotThePlanCancelsSettlesInTheEliminationsOwnOrder) {
    expect_settled_in_tree({{128, 420}}, ExactSolver::Means::kTreeWide, true);
}

// Where the 128-bit tree solve took five refinement steps or more, the
// weighing takes the 256-bit one wherever it settles, without the clock
// (whose jitter is of the size of the gain; it was never the slower
// there); each solve before and after settles to the rational
// elimination's bits.
TEST(TreeBasis, TheWeighingRefinesAt256BitsWhereStepsAreMany) {
    for (const auto& [seed, unknowns] : std::vector<std::pair<std::uint32_t, int>>{{307, 497}, {307, 499}}) {
        bool wide = false;
        expect_rational_bits_each_solve(seed, unknowns, true, 8,
                                        [&](const ExactSolver& solver, int) { wide = solver.refines_wide(); });
        // Whatever the clock chose among the other means.
        EXPECT_TRUE(wide) << unknowns << "/" << seed;
    }
}

// Some family circuits carry values near the smallest doubles through the
// elimination, or through the refinement's residuals and corrections: radii
// kept in doubles then reach the bottom of their range and say so, and the
// same solve with long double radii settles them, to the rational
// elimination's bits.
TEST(TreeBasis, RadiiAtTheBottomOfTheDoublesGiveWayToLongDoubles) {
    struct Case {
        std::uint32_t seed;
        int unknowns;
        bool refined;
    };
    int gave_way = 0;
    for (const auto& [seed, unknowns, refined] :
         std::vector<Case>{{5, 460, false}, {1, 420, false}, {2, 497, false}, {49, 460, true}, {45, 499, true}}) {
        SCOPED_TRACE(seed);
        TreeSetup t;
        t.build(seed, unknowns);
        EnclosureSolver<2> in_doubles;
        EnclosureSolver<2, long double> in_long_doubles;
        in_doubles.set_refinement(refined);
        in_long_doubles.set_refinement(refined);
        Solution x{};
        if (t.settles(in_doubles, x)) {
            t.expect_rational_bits(x);
            continue;
        }
        ASSERT_TRUE(in_doubles.underflowed());
        ASSERT_TRUE(t.settles(in_long_doubles, x));
        t.expect_rational_bits(x);
        ++gave_way;
    }
    EXPECT_GE(gave_way, 3);
}

}  // namespace
}  // namespace ampelora
