#pragma once
// The exact solution of the network equations: the system's coefficients are
// doubles, so it is a rational system; its solution is found exactly and
// each component rounded to the nearest double.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "solver/linear/equations.h"
#include "solver/linear/exact_enclosure.h"
#include "solver/linear/exact_network_zeros.h"
#include "solver/linear/exact_rational.h"
#include "solver/linear/exact_tree_basis.h"
#include "solver/linear/exact_zero_blocks.h"
#include "solver/linear/exact_zero_flows.h"

namespace ampelora {

class ExactSolver {
public:
    ExactSolver();
    // Reads rows and columns 1..sys.eq_rows and the right-hand side. For a
    // nonsingular system writes solution[1..eq_rows], each the exact value
    // correctly rounded, and returns true. For a singular one, or one with a
    // coefficient that is not finite (only a damaged file can give that),
    // returns false and leaves solution untouched.
    bool solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution);

    // The means that settled the last system, from cheap to dear: a short
    // rational elimination, an enclosure of 128 bits, one of 128 bits in the
    // tree basis (exact_tree_basis.h), a longer rational elimination, one of
    // 384 bits in the tree basis, enclosures of the scaled unknowns at 128
    // and 512 bits, one of 2048 bits, and the rational elimination without
    // limit, which settles what the enclosures cannot: exact zeros, ties,
    // values at the ends of the double range, and singular systems. The
    // solve tries them in this order.
    enum class Means { kShortRational, kNarrow, kTree, kLongRational, kTreeWide, kScaled, kWidest, kRational };
    Means last_means() const { return habit_.means; }
    // Whether the tree enclosures refine at 256 bits rather than 128 on the
    // last system's structure.
    bool refines_wide() const { return habit_.tree_wide_steps; }
    // The pivot-search widths the unlimited rational elimination tries, one
    // on each of the first passes of a circuit that needs it. Chosen on a few
    // hundred generated circuits of the near-limit family: no width is best
    // on most of them.
    static constexpr std::array<int, 6> kLearnedWidths{RationalSolver::kDefaultSearchWidth, 16, 64, 1, 2, 8};

private:
    // What settled the last system of one structure. Every means gives the
    // same rounded solution or none, so starting with the one that settled
    // the same circuit last time (a slider drag, the timer's next pass)
    // changes how long a solve takes, never what it gives.
    struct Habit {
        std::uint64_t structure = 0;
        int unknowns = 0;  // kept after the reduction
        Means means = Means::kShortRational;
        // The first means of the sequence that settled it: the weighing of a
        // later pass may have found a quicker one after it.
        Means found = Means::kShortRational;
        // The unlimited rational elimination's pivot-search widths tried on
        // this structure so far, and the one with the fewest limb products.
        std::size_t widths_tried = 0;
        std::size_t best_width = 0;
        long best_products = 0;
        // Passes of this structure after its first, and whether the means
        // that settled it has been timed against its rivals.
        int repeats = 0;
        bool weighed = false;
        // Whether the 128-bit enclosure stalled on it: its unknowns lie far
        // apart in size.
        bool stalled = false;
        // Whether the 128-bit tree enclosures need long double radii on it.
        bool tree_long = false;
        // Whether the tree enclosures go in their own pivot order on it
        // rather than the plan's (tree_unplanned).
        bool tree_unplanned = false;
        // Whether the tree enclosures refine at 256 bits on it rather than
        // at 128 (tree_enclosures).
        bool tree_wide_steps = false;
    };
    bool rational(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution);
    std::optional<bool> attempt(Means means, const EquationSystem& sys,
                                std::array<double, EquationSystem::kDim>& solution);
    std::optional<bool> scaled(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution);
    std::optional<bool> weigh(Means means, const EquationSystem& sys,
                              std::array<double, EquationSystem::kDim>& solution);
    std::optional<bool> tree(bool wide, const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution);
    std::optional<bool> tree_at_wide_sizes(std::array<double, EquationSystem::kDim>& solution);
    std::optional<bool> tree_unplanned(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution);
    // The tree solve's sizes and radii habit, which a trial may change (one
    // that fails at the sizes it was given finds its own) and a trial not
    // kept puts back.
    struct TreeSizing {
        std::vector<int> sizes;
        bool tree_long = false;
    };
    TreeSizing tree_sizing() const { return {tree_scale_, habit_.tree_long}; }
    // How many refinement steps the last 128-bit tree solve took to settle.
    int tree_steps() const;
    void restore(TreeSizing& kept) {
        tree_scale_.swap(kept.sizes);
        habit_.tree_long = kept.tree_long;
    }
    std::optional<bool> tree_on_rows(bool wide, const EquationSystem& sys,
                                     std::array<double, EquationSystem::kDim>& solution);
    std::optional<bool> tree_enclosures(bool wide, std::array<double, EquationSystem::kDim>& solution);
    // The tree basis's zero unknowns with those the network's shape makes
    // zero, as kept columns.
    void find_tree_zeros(const EquationSystem& sys);
    std::uint64_t structure_of(const EquationSystem& sys) const;
    bool other_tree_rows(const EquationSystem& sys);
    const Reduction& tree_reduction() const { return tree_own_ ? tree_reduction_ : reduction_; }
    static void pattern_of(const EquationSystem& sys, std::vector<std::uint32_t>& pattern);

    // Unknowns the balance rows force to zero are taken out first, so that
    // every solve below sees only the rest.
    ZeroFlowFinder zero_flows_;
    ZeroBlockFinder zero_blocks_;
    NetworkZeros network_zeros_;
    const std::vector<int>* tree_zeros_ = nullptr;
    std::vector<int> tree_zeros_merged_, merged_own_, merged_shape_;
    const std::vector<std::pair<int, int>> no_plan_;
    Reduction whole_, closed_, reduction_;
    // The rows the tree basis reads where they differ (other_tree_rows).
    Reduction tree_whole_, tree_closed_, tree_reduction_;
    bool tree_rows_known_ = false, tree_rows_differ_ = false;
    bool tree_own_ = false;
    // What the reductions and the structure were found from (pattern_of),
    // the structure, and the pattern of the system at hand.
    std::vector<std::uint32_t> pattern_, next_pattern_;
    bool have_pattern_ = false;
    std::uint64_t pattern_structure_ = 0;
    std::array<double, EquationSystem::kDim> scratch_{};
    EnclosureSolver<0> approximate_;
    // The closed part has a solver of its own, so that each keeps the trace
    // of its own elimination from pass to pass.
    EnclosureSolver<2> closed_narrow_;
    EnclosureSolver<2> narrow_;
    EnclosureSolver<8> wide_;
    EnclosureSolver<32> widest_;
    RationalSolver rational_;
    std::vector<int> scale_;
    bool scale_known_ = false;
    TreeBasis tree_basis_;
    EnclosureSolver<0> tree_approximate_;
    EnclosureSolver<2> tree_narrow_;
    EnclosureSolver<2, long double> tree_narrow_long_;
    // The same at 256 bits, whose refinement steps gain twice as much.
    EnclosureSolver<4, double> tree_steps_wide_;
    EnclosureSolver<4, long double> tree_steps_wide_long_;
    EnclosureSolver<6> tree_wide_;
    std::vector<int> tree_scale_;
    std::vector<int> refined_scale_;  // the sizes a refined tree solve found, while weighed
    std::vector<int> tree_scale_cols_;  // the kept columns the scales were found for
    bool tree_scale_known_ = false;
    // Whether this system's last tree solve was the 384-bit one.
    bool wide_solved_ = false;
    Habit habit_;
};

}  // namespace ampelora
