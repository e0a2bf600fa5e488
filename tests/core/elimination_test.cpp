#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/kinds.h"
#include "solver/linear/elimination.h"
#include "support/circuit_builder.h"
#include "support/dense_elimination.h"
#include "support/random_systems.h"

namespace ampelora {

// Names the kernels in the test list.
void PrintTo(KernelChoice choice, std::ostream* os) { *os << (choice == KernelChoice::kWidest ? "widest" : "plain"); }

namespace {

using Rows = std::vector<std::vector<double>>;  // each row: coefficients, then the right-hand side

std::unique_ptr<EquationSystem> system_of(const Rows& rows) {
    auto sys = std::make_unique<EquationSystem>();
    const int n = static_cast<int>(rows.size());
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) sys->a(r, c) = rows[r - 1][c - 1];
        sys->eq_rhs[r] = rows[r - 1][n];
    }
    sys->eq_rows = sys->eq_cols = n;
    return sys;
}

// Both eliminations behind one face, so every written case runs on each.
struct Implementation {
    std::string name;
    std::function<void(EquationSystem&)> solve;
    std::function<int(const EquationSystem&)> classify;
};

std::vector<Implementation> implementations(Eliminator& e) {
    return {{"dense", dense_solve, dense_classify},
            {"fast", [&e](EquationSystem& s) { e.solve(s); }, [&e](const EquationSystem& s) { return e.classify(s); }}};
}

// Solves copies of systems with each elimination and demands identical
// bits in every output. Only rows 0..eq_rows are copied and compared: the
// rest of the scratch matrices stays zero, and stays equal.
class Comparison {
public:
    explicit Comparison(KernelChoice kernels = KernelChoice::kWidest)
        : eliminator_(std::make_unique<Eliminator>(kernels)) {}

    void expect_same(const EquationSystem& sys, const std::string& what) {
        EXPECT_EQ(dense_classify(sys), eliminator_->classify(sys)) << what << ", before solving";
        for (EquationSystem* s : {dense_.get(), fast_.get()}) copy_used_part(sys, *s);
        dense_solve(*dense_);
        eliminator_->solve(*fast_);
        const std::size_t used = static_cast<std::size_t>(sys.eq_rows + 1) * EquationSystem::kDim;
        EXPECT_EQ(std::memcmp(dense_->eq_matrix.data(), fast_->eq_matrix.data(), sizeof(double) * used), 0) << what;
        EXPECT_EQ(std::memcmp(dense_->eq_rhs.data(), fast_->eq_rhs.data(), sizeof dense_->eq_rhs), 0) << what;
        EXPECT_EQ(std::memcmp(dense_->eq_solution.data(), fast_->eq_solution.data(), sizeof dense_->eq_solution), 0)
            << what;
        EXPECT_EQ(dense_->pivot_list, fast_->pivot_list) << what;
        EXPECT_EQ(dense_classify(*dense_), eliminator_->classify(*fast_)) << what;
    }

    Eliminator& eliminator() { return *eliminator_; }

private:
    static void copy_used_part(const EquationSystem& from, EquationSystem& to) {
        const std::size_t used = static_cast<std::size_t>(from.eq_rows + 1) * EquationSystem::kDim;
        std::copy_n(from.eq_matrix.begin(), used, to.eq_matrix.begin());
        to.eq_rhs = from.eq_rhs;
        to.eq_solution = from.eq_solution;
        to.pivot_list = from.pivot_list;
        to.eq_rows = from.eq_rows;
        to.eq_cols = from.eq_cols;
    }

    std::unique_ptr<EquationSystem> dense_ = std::make_unique<EquationSystem>();
    std::unique_ptr<EquationSystem> fast_ = std::make_unique<EquationSystem>();
    std::unique_ptr<Eliminator> eliminator_;
};

// The cases that reach the dense block run with its vector loops and with
// the plain ones that processors without them take.
class BlockKernels : public ::testing::TestWithParam<KernelChoice> {};

TEST(Elimination, EmptySystemDoesNothing) {
    auto e = std::make_unique<Eliminator>();
    for (const auto& impl : implementations(*e)) {
        auto sys = std::make_unique<EquationSystem>();
        sys->eq_solution[1] = 7;
        sys->pivot_list[0] = 3;
        impl.solve(*sys);
        EXPECT_EQ(sys->pivot_list[0], 0) << impl.name;
        EXPECT_EQ(sys->eq_solution[1], 7) << impl.name;
        EXPECT_EQ(impl.classify(*sys), 0) << impl.name;
    }
}

TEST(Elimination, TwoByTwoTakesTheLargestPivotFirst) {
    auto e = std::make_unique<Eliminator>();
    for (const auto& impl : implementations(*e)) {
        auto sys = system_of({{0, 2, 4}, {3, 0, 6}});
        impl.solve(*sys);
        EXPECT_EQ(sys->pivot_list[0], 2) << impl.name;
        EXPECT_EQ(sys->pivot_list[1], 1) << impl.name;
        EXPECT_EQ(sys->pivot_list[2], 0) << impl.name;
        EXPECT_EQ(sys->eq_solution[1], 2) << impl.name;
        EXPECT_EQ(sys->eq_solution[2], 2) << impl.name;
        EXPECT_EQ(impl.classify(*sys), 0) << impl.name;
    }
}

TEST(Elimination, SingularSystemLeavesItsFreeUnknownAtZero) {
    auto e = std::make_unique<Eliminator>();
    for (const auto& impl : implementations(*e)) {
        auto sys = system_of({{1, 0, 1}, {0, 0, 0}});
        impl.solve(*sys);
        EXPECT_EQ(sys->pivot_list[0], 1) << impl.name;
        EXPECT_EQ(sys->pivot_list[1], 0) << impl.name;
        EXPECT_EQ(sys->eq_solution[1], 1) << impl.name;
        EXPECT_EQ(sys->eq_solution[2], 0) << impl.name;
        EXPECT_EQ(impl.classify(*sys), 1) << impl.name;
    }
}

// The row used first, and the column its 1 ends in, for equal magnitudes.
TEST(Elimination, TiesGoToTheLastEntryInRowMajorOrder) {
    struct Case {
        Rows rows;
        int first_row;
        int first_col;
    };
    const std::vector<Case> cases{
        {{{2, 0, 0, 1}, {0, 0, -2, 1}, {0, 1, 0, 1}}, 2, 3},   // later row wins
        {{{2, -2, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}, 1, 2},   // later column wins
        {{{-5, 0, 5, 0}, {0, 5, 0, 0}, {1, 1, 1, 1}}, 2, 2},   // sign does not matter
        {{{1, 1, 1, 3}, {1, 1, 1, 3}, {1, 1, 1, 3}}, 3, 3},    // all equal: the last of all
    };
    auto e = std::make_unique<Eliminator>();
    for (const auto& impl : implementations(*e)) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            auto sys = system_of(cases[k].rows);
            impl.solve(*sys);
            EXPECT_EQ(sys->pivot_list[0], cases[k].first_row) << impl.name << " case " << k;
            EXPECT_EQ(sys->a(cases[k].first_row, cases[k].first_col), 1.0) << impl.name << " case " << k;
        }
    }
}

// Row 2 gains two entries of magnitude 4 in one step, above its old largest
// one; the later column must become its pivot. Filler rows keep the system
// above the size that takes the plain dense steps.
TEST(Elimination, TiesAmongEntriesOneStepCreated) {
    Rows rows(20, Rows::value_type(21, 0.0));
    for (const auto& [c, v] : {std::pair{0, 8.0}, {1, -8.0}, {6, 8.0}}) rows[0][c] = v;
    for (const auto& [c, v] : {std::pair{0, -2.0}, {1, 2.0}, {6, 2.0}, {8, 2.0}}) rows[1][c] = v;
    int filler = 2;
    for (int c = 0; c < 20 && filler < 20; ++c) {
        if (c == 0 || c == 1 || c == 6 || c == 8) continue;
        rows[filler][c] = 0.01;
        rows[filler++][20] = c;
    }
    auto sys = system_of(rows);
    Comparison cmp;
    cmp.expect_same(*sys, "ties among updated entries");
    dense_solve(*sys);
    EXPECT_EQ(sys->pivot_list[1], 2);
    EXPECT_EQ(sys->a(2, 2), 1.0);
}

TEST(Elimination, CellAndResistorSolvesToTheirPotentials) {
    auto c = std::make_unique<Circuit>();
    CircuitBuilder b(*c);
    const Ends cell = b.two(kDryCell, 100, 100, 0.5);
    const Ends res = b.two(kResistor, 300, 100, 2.5);
    b.wire(cell.t2, res.t1);
    b.wire(res.t2, cell.t1);
    auto sys = std::make_unique<EquationSystem>();
    ASSERT_TRUE(form_circuit_system(*c, *sys));
    ASSERT_EQ(sys->eq_rows, 8);
    auto formed = std::make_unique<EquationSystem>(*sys);
    Comparison cmp;
    cmp.eliminator().solve(*sys);
    EXPECT_EQ(cmp.eliminator().classify(*sys), 0);
    const auto potential = [&](int id) {
        for (int u = 1; u <= 8; ++u) {
            if (formed->unknown_map[u].id == id) return sys->eq_solution[u];
        }
        return std::numeric_limits<double>::quiet_NaN();
    };
    EXPECT_EQ(potential(cell.t1), 0.0);
    EXPECT_NEAR(potential(cell.t2), 1.25, 1e-12);
    EXPECT_NEAR(potential(res.t1), 1.25, 1e-12);
    EXPECT_NEAR(potential(res.t2), 0.0, 1e-60);
    // Every row of the formed system holds for the solution.
    for (int r = 1; r <= 8; ++r) {
        double lhs = 0;
        for (int col = 1; col <= 8; ++col) lhs += formed->a(r, col) * sys->eq_solution[col];
        EXPECT_NEAR(lhs, formed->eq_rhs[r], 1e-12) << "row " << r;
    }
    for (int u : {3, 6, 7, 8}) EXPECT_NEAR(std::fabs(sys->eq_solution[u]), 0.5, 1e-12) << "current " << u;
    cmp.expect_same(*formed, "cell and resistor");
}

TEST(Elimination, SignedZerosSurviveAsTheDenseOneLeavesThem) {
    // A zero-ohm branch writes -0; negative pivots flip the zeros of their row.
    Comparison cmp;
    cmp.expect_same(*system_of({{1, -1, -0.0, -0.0}, {0, -1, 1, 0}, {-0.0, 1, -1, -0.0}}), "zero resistance");
    cmp.expect_same(*system_of({{-0.0, -3, 1, -0.0}, {-2, -0.0, 0, -1}, {0, -0.0, -0.0, -0.0}}), "negative pivots");
}

TEST(Elimination, NonFiniteCoefficientsMatchTheDenseResult) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Comparison cmp;
    cmp.expect_same(*system_of({{inf, 1, 1}, {1, 0, 2}}), "inf pivot");
    cmp.expect_same(*system_of({{nan, 1, 1}, {0, 2, 2}}), "nan is never a pivot");
    // Row 1 overflows to inf, becomes the next pivot and its inf/inf turns
    // the untouched row 3 into NaN as well.
    cmp.expect_same(*system_of({{1e308, 1e308, 0, 1}, {-1e308, 1e308, 0, 1}, {0, 0, 1, 1}}),
                    "overflow during the elimination");
    cmp.expect_same(*system_of({{1, 0, 1e308}, {1e-300, 1, -1e308}}), "right-hand side overflows");
    // The same with 20 more unknowns of tiny coefficients, so that the
    // overflow happens in the sparse steps rather than in small-system ones.
    Rows padded{{1e308, 1e308, 0}, {-1e308, 1e308, 0}, {0, 0, 1}};
    for (auto& row : padded) row.resize(23, 0.0), row.push_back(1);
    for (int k = 3; k < 23; ++k) {
        Rows::value_type row(24, 0.0);
        row[k] = 1e-3;
        row[23] = k;
        padded.push_back(row);
    }
    cmp.expect_same(*system_of(padded), "overflow in a larger system");
}

// A strictly diagonally dominant block over unknowns 1..k with a positive
// diagonal of `scale`: its pivots come first, all positive, and are dense
// enough to start the fast elimination's dense block. Rows k+1.. are the
// caller's, in the columns after k.
std::unique_ptr<EquationSystem> after_dense_block(int k, double scale, const Rows& tail) {
    const int n = k + static_cast<int>(tail.size());
    auto sys = std::make_unique<EquationSystem>();
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> off(-1.0, 1.0);
    for (int r = 1; r <= k; ++r) {
        for (int c = 1; c <= k; ++c) sys->a(r, c) = r == c ? scale : off(rng) * scale / (4.0 * k);
        sys->eq_rhs[r] = off(rng);
    }
    for (int r = k + 1; r <= n; ++r) {
        for (int c = k + 1; c <= n; ++c) sys->a(r, c) = tail[r - k - 1][c - k - 1];
        sys->eq_rhs[r] = tail[r - k - 1][n - k];
    }
    sys->eq_rows = sys->eq_cols = n;
    return sys;
}

TEST_P(BlockKernels, DenseBlockKeepsTheDenseSignsAndOverflows) {
    const double inf_scale = 1.5e308;
    Comparison cmp(GetParam());
    // The last row keeps its -0 through the block's steps, then divides it
    // by a negative pivot.
    cmp.expect_same(*after_dense_block(38, 40, {{0, 0, 0}, {-0.0, -0.5, 1}}), "pivot row with -0");
    // 1e-300 * -1e-100 underflows to -0, and -0 - (-0) is +0.
    cmp.expect_same(*after_dense_block(38, 40, {{-0.0, 1e-300, 0}, {-1e-100, 1, 1}}), "underflow onto -0");
    // 1e-300 * 1e-100 underflows to +0, and -0 - (+0) stays -0.
    cmp.expect_same(*after_dense_block(38, 40, {{-0.0, 1e-300, 0}, {1e-100, 1, 1}}), "underflow keeps -0");
    // Overflow to inf inside the block; the inf row's pivot then spreads NaN.
    cmp.expect_same(*after_dense_block(37, inf_scale, {{1e308, 1e308, 0, 1}, {-1e308, 1e308, 0, 1}, {0, 0, 1, 1}}),
                    "overflow in the block");
}

// The fast elimination against the dense one over systems of every shape:
// tableaus of random circuits (tied or left singular), fully random ones
// with ties, signed zeros, subnormals, inf and NaN, and the pass's own
// systems for random circuits of every kind.
TEST_P(BlockKernels, FastMatchesDenseBitForBit) {
    Comparison cmp(GetParam());
    auto sys = std::make_unique<EquationSystem>();
    for (int seed = 0; seed < 600; ++seed) {
        std::mt19937_64 rng(seed);
        const int max_unknowns = seed % 100 == 0 ? 200 : 60;
        form_tableau(random_circuit(rng, max_unknowns, seed % 3 != 0), *sys);
        cmp.expect_same(*sys, "tableau seed " + std::to_string(seed));
    }
    for (int seed = 0; seed < 600; ++seed) {
        std::mt19937_64 rng(seed);
        // Small ones; 17 to 31 unknowns, too narrow for the dense block; and
        // every tenth from 30 to 69, wide enough for it.
        const int n = seed % 10 == 0 ? 30 + seed % 40 : (seed % 2 == 0 ? 1 + seed % 14 : 17 + seed % 15);
        random_dense_system(rng, n, seed % 4 != 0, *sys);
        cmp.expect_same(*sys, "dense seed " + std::to_string(seed));
    }
    // Small integers only, so that equal magnitudes meet in every step of
    // the dense block and the last one in row-major order must win.
    for (int seed = 0; seed < 80; ++seed) {
        std::mt19937_64 rng(seed);
        const int n = 40 + seed % 90;
        const double density = 0.03 + 0.01 * (seed % 7);
        std::fill(sys->eq_matrix.begin(), sys->eq_matrix.end(), 0.0);
        sys->eq_rhs.fill(0.0);
        std::uniform_int_distribution<int> pick(0, 5);
        std::bernoulli_distribution present(density);
        const double values[] = {-2.0, -1.0, -0.0, 1.0, 2.0, 1.0};
        for (int r = 1; r <= n; ++r) {
            sys->a(r, r) = values[pick(rng)];
            for (int c = 1; c <= n; ++c) {
                if (present(rng)) sys->a(r, c) = values[pick(rng)];
            }
            sys->eq_rhs[r] = values[pick(rng)];
        }
        sys->eq_rows = sys->eq_cols = n;
        cmp.expect_same(*sys, "ties, seed " + std::to_string(seed));
    }
    // Fewer or more columns than rows, which the pass never forms.
    for (int seed = 0; seed < 40; ++seed) {
        std::mt19937_64 rng(seed);
        random_dense_system(rng, 20 + seed, seed % 3 == 0, *sys);
        sys->eq_cols += seed % 9 - 4;
        cmp.expect_same(*sys, "rows and columns differ, seed " + std::to_string(seed));
    }
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        auto c = std::make_unique<Circuit>();
        build_random_circuit(*c, seed, seed % 20 == 0 ? 250 : 80);
        if (!form_circuit_system(*c, *sys)) continue;
        cmp.expect_same(*sys, "circuit seed " + std::to_string(seed));
    }
}

TEST_P(BlockKernels, LargeShapesMatchDense) {
    Comparison cmp(GetParam());
    auto sys = std::make_unique<EquationSystem>();
    std::mt19937_64 rng(7);
    form_tableau(mesh(8, 8, rng), *sys);
    ASSERT_EQ(sys->eq_rows, 496);
    cmp.expect_same(*sys, "mesh");
    // The benchmark's placed shapes near the unknown limit.
    for (int shape = 0; shape < kBenchmarkShapes; ++shape) {
        auto c = std::make_unique<Circuit>();
        build_benchmark_shape(*c, shape, true);
        ASSERT_TRUE(form_circuit_system(*c, *sys)) << benchmark_shape_name(shape);
        cmp.expect_same(*sys, benchmark_shape_name(shape));
    }
    // The largest system the storage holds, dense from the first step.
    random_dense_system(rng, EquationSystem::kDim - 1, false, *sys);
    cmp.expect_same(*sys, "500 x 500");
}

INSTANTIATE_TEST_SUITE_P(Elimination, BlockKernels, ::testing::Values(KernelChoice::kWidest, KernelChoice::kPlain),
                         [](const ::testing::TestParamInfo<KernelChoice>& choice) {
                             return choice.param == KernelChoice::kWidest ? std::string("Widest") : std::string("Plain");
                         });

}  // namespace
}  // namespace ampelora
