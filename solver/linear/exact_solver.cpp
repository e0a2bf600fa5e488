#include "solver/linear/exact_solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace ampelora {

namespace {

// Limbs the budgeted rational eliminations may write: a short first try
// (a few tenths of a millisecond), then a longer one (a few milliseconds).
constexpr long kQuickBudget = 2500;
constexpr long kRationalBudget = 30000;
// Entries the eliminations in the tree basis may write: about three times
// what the near-limit family needs. A wide parallel bank fills that basis
// densely (two million entries at 500 unknowns); it is the tableau's own
// enclosures or the rational elimination that settle it.
constexpr long kTreeBudget = 60000;
// Unknowns from which the 384-bit tree enclosures go before the rational
// elimination (measured on the near-limit family: at 100 unknowns the
// rational one is about twice as quick, from 400 on it is slower).
constexpr int kTreeWideUnknowns = 300;
// The pass of a structure on which the tree enclosures are weighed against
// the rational elimination: late enough that the rational one's numbers and
// pivot widths are warm, and that a settle of a few passes (the report
// tool's) does not pay for a weighing it cannot use.
constexpr int kWeighOnRepeat = 3;
// Refinement steps of a 128-bit tree solve from which the 256-bit one is
// timed against it, and from which it is taken wherever it settles. On the
// near-limit family (timed alternately in one process), 256 bits took a
// pass 20-24 % less where 128 needed three steps and up to 17 % less from
// five on (never more than 1 % more); at four, 5-20 % less on most
// circuits and up to 11 % more on a few.
constexpr int kWideStepsTimed = 3;
constexpr int kWideStepsTaken = 5;
// A rival must take at most (1 - 1/kWeighMargin) of the time to replace.
constexpr int kWeighMargin = 10;
// A new structure within 1/kNearSize of the last one's unknowns is its
// neighbour: what settled the last one is tried first.
constexpr int kNearSize = 10;

// What a budgeted rational try settled: nonsingular or singular; nothing
// when it gave up.
std::optional<bool> settled(RationalSolver::Outcome outcome) {
    switch (outcome) {
        case RationalSolver::Outcome::kSolved: return true;
        case RationalSolver::Outcome::kSingular: return false;
        case RationalSolver::Outcome::kGaveUp: break;
    }
    return std::nullopt;
}

// What an enclosure solve settled, of any width and radius type: solved, or
// a coefficient not finite; nothing when it could not decide.
template <typename Outcome>
std::optional<bool> settled(Outcome outcome) {
    if (outcome == Outcome::kSolved) return true;
    if (outcome == Outcome::kNotFinite) return false;
    return std::nullopt;
}

constexpr std::uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * kFnvPrime; }

// A coefficient far from 1: a wire, an open contact, a meter's resistance.
bool far_from_one(double v) {
    constexpr int kFar = 64;
    return std::abs(std::ilogb(v)) > kFar;
}

}  // namespace

ExactSolver::ExactSolver() {
    tree_approximate_.set_budget(kTreeBudget);
    tree_narrow_.set_budget(kTreeBudget);
    tree_narrow_long_.set_budget(kTreeBudget);
    // A 128-bit tree solve that leaves a few unknowns unsettled refines them
    // where the 384-bit one or the rational elimination would come next.
    tree_narrow_.set_refinement(true);
    tree_narrow_long_.set_refinement(true);
    tree_steps_wide_.set_budget(kTreeBudget);
    tree_steps_wide_long_.set_budget(kTreeBudget);
    tree_steps_wide_.set_refinement(true);
    tree_steps_wide_long_.set_refinement(true);
    tree_wide_.set_budget(kTreeBudget);
}

// The kept rows and columns, the columns each kept row names, and which of
// those coefficients are zero or far from 1 (wires, open contacts, meters):
// what a slider or the timer's next pass leaves alone, while a switch that
// opens or closes changes it.
std::uint64_t ExactSolver::structure_of(const EquationSystem& sys) const {
    std::uint64_t h = mix(kFnvOffset, static_cast<std::uint64_t>(sys.eq_rows));
    for (int c : reduction_.cols) h = mix(h, static_cast<std::uint64_t>(c));
    for (int r : reduction_.rows) {
        h = mix(h, static_cast<std::uint64_t>(r) << 32);
        for (int k = sys.nz_row_start[r]; k < sys.nz_row_start[r + 1]; ++k) {
            const int c = sys.nz_cols[k];
            const double v = sys.a(r, c);
            const int size = v == 0 || !std::isfinite(v) ? 0 : far_from_one(v) ? 1 : 2;
            h = mix(h, static_cast<std::uint64_t>(c) * 3 + static_cast<std::uint64_t>(size));
        }
    }
    return h;
}

// What the reductions and structure_of read of a system: its size, where the
// balance rows start, the columns each row names with their coefficients'
// classes (zero, 1, -1, far from 1, other, not finite) and which right-hand
// sides are zero. A system of the same pattern has the same reductions and
// structure.
void ExactSolver::pattern_of(const EquationSystem& sys, std::vector<std::uint32_t>& pattern) {
    const auto class_of = [](double v) -> std::uint32_t {
        if (v == 0) return 0;
        if (!std::isfinite(v)) return 5;
        if (v == 1) return 1;
        if (v == -1) return 2;
        return far_from_one(v) ? 3 : 4;
    };
    pattern.clear();
    pattern.push_back(static_cast<std::uint32_t>(sys.eq_rows));
    pattern.push_back(static_cast<std::uint32_t>(sys.first_balance_row));
    for (int r = 1; r <= sys.eq_rows; ++r) {
        const double* a = sys.row(r);
        pattern.push_back(static_cast<std::uint32_t>(sys.nz_row_start[r + 1] - sys.nz_row_start[r]) * 2 +
                          (sys.eq_rhs[r] != 0 ? 1 : 0));
        for (int k = sys.nz_row_start[r]; k < sys.nz_row_start[r + 1]; ++k) {
            const int c = sys.nz_cols[k];
            const bool inside = c >= 1 && c <= sys.eq_rows;
            pattern.push_back(static_cast<std::uint32_t>(c) * 8 + (inside ? class_of(a[c]) : 7));
        }
    }
}

// The scaled enclosures: the unknowns solved at about 1 each, which lets
// the pivot choice see the terms that matter. The sizes come from the
// 128-bit attempt, or from a quick approximate elimination when that one
// stalled, or from the last system of this structure.
std::optional<bool> ExactSolver::scaled(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution) {
    if (!scale_known_) {
        approximate_.solve(sys, reduction_, scratch_);
        scale_known_ = approximate_.scales_of_result(scale_);
    }
    if (!scale_known_) return std::nullopt;
    if (settled(narrow_.solve(sys, reduction_, solution, &scale_)) == true) return true;
    if (settled(wide_.solve(sys, reduction_, solution, &scale_)) == true) return true;
    return std::nullopt;
}

// The enclosures in the tree basis, 128 or 384 bits wide (384 settle what
// 512 do on the near-limit family, in four fifths of the time), with the
// unknowns scaled by the sizes a quick approximate elimination in that basis
// gives, or the last system of this structure (or of its neighbour with
// the same kept columns) gave.
std::optional<bool> ExactSolver::tree_enclosures(bool wide, std::array<double, EquationSystem::kDim>& solution) {
    const TreeBasis& b = tree_basis_;
    const auto& plan = habit_.tree_unplanned ? no_plan_ : b.plan();
    wide_solved_ = wide;
    if (wide)
        return settled(tree_wide_.solve(b.rows(), tree_reduction(), plan, b.unfold(), solution, &tree_scale_,
                                           nullptr, tree_zeros_));
    // Radii in doubles, unless some reached the bottom of their range on
    // this structure: long doubles then settle what they could not. The
    // same at 256 bits where the habit says so.
    const auto narrow = [&](auto& in_doubles, auto& in_long) {
        const auto answer_of = [&](auto& solver) {
            return settled(solver.solve(b.rows(), tree_reduction(), plan, b.unfold(), solution, &tree_scale_, &b.sums(),
                                        tree_zeros_));
        };
        if (habit_.tree_long) return answer_of(in_long);
        const std::optional<bool> answer = answer_of(in_doubles);
        if (answer || !in_doubles.underflowed()) return answer;
        habit_.tree_long = true;
        return answer_of(in_long);
    };
    if (habit_.tree_wide_steps) return narrow(tree_steps_wide_, tree_steps_wide_long_);
    return narrow(tree_narrow_, tree_narrow_long_);
}

int ExactSolver::tree_steps() const {
    return habit_.tree_long ? tree_narrow_long_.refinement_steps() : tree_narrow_.refinement_steps();
}

void ExactSolver::find_tree_zeros(const EquationSystem& sys) {
    const std::vector<int>& own = tree_basis_.zero_unknowns();
    const std::vector<int>& shape = network_zeros_.find(sys);
    tree_zeros_ = &own;
    if (shape.empty()) return;
    tree_zeros_ = &tree_zeros_merged_;
    // A slider leaves both as they were (a new pattern forgets them).
    if (own == merged_own_ && shape == merged_shape_) return;
    merged_own_.assign(own.begin(), own.end());
    merged_shape_.assign(shape.begin(), shape.end());
    const Reduction& reduction = tree_reduction();
    tree_zeros_merged_.assign(own.begin(), own.end());
    for (const int u : shape)
        if (const int c = reduction.compact[u]; c >= 0) tree_zeros_merged_.push_back(c);
    std::sort(tree_zeros_merged_.begin(), tree_zeros_merged_.end());
    tree_zeros_merged_.erase(std::unique(tree_zeros_merged_.begin(), tree_zeros_merged_.end()), tree_zeros_merged_.end());
}

std::optional<bool> ExactSolver::tree_on_rows(bool wide, const EquationSystem& sys,
                                              std::array<double, EquationSystem::kDim>& solution) {
    if (!tree_basis_.build(sys, tree_reduction())) return std::nullopt;
    find_tree_zeros(sys);
    if (tree_scale_known_)
        if (const auto answer = tree_enclosures(wide, solution)) return answer;
    const TreeBasis& b = tree_basis_;
    tree_approximate_.solve(b.rows(), tree_reduction(), b.plan(), b.unfold(), scratch_);
    tree_scale_known_ = tree_approximate_.scales_of_result(tree_scale_);
    if (!tree_scale_known_) return std::nullopt;
    tree_scale_cols_.assign(reduction_.cols.begin(), reduction_.cols.end());
    return tree_enclosures(wide, solution);
}

// A 384-bit tree solve that got through without settling has seen the
// unknowns' sizes, which the approximate elimination cannot where a last
// pivot is a cancellation far below its row: at those sizes the 128-bit
// ones, with their refinement, settle circuits that would otherwise go to
// the rational elimination. The sizes are kept where they do.
std::optional<bool> ExactSolver::tree_at_wide_sizes(std::array<double, EquationSystem::kDim>& solution) {
    // Only the solve this pass made speaks for this system.
    if (!wide_solved_ || !tree_wide_.got_through()) return std::nullopt;
    TreeSizing kept = tree_sizing();
    if (!tree_wide_.scales_of_result(tree_scale_)) {
        restore(kept);
        return std::nullopt;
    }
    habit_.tree_long = false;
    const std::optional<bool> answer = tree_enclosures(false, solution);
    if (answer != true) {
        restore(kept);
        return std::nullopt;
    }
    tree_scale_known_ = true;
    tree_scale_cols_.assign(reduction_.cols.begin(), reduction_.cols.end());
    return answer;
}

// The plan's order (each balance for the current of its tree edge, leaves
// first) can leave a last pivot that is a cancellation past what 384 bits
// hold (1e-174 beside entries of 1), so that no tree solve finds a pivot it
// can trust. The elimination's own order, by fill and the pivots' sizes,
// may not: where the 384-bit solve found no pivot, it is tried without the
// plan before the rational elimination, and kept where it settles.
std::optional<bool> ExactSolver::tree_unplanned(const EquationSystem& sys,
                                                std::array<double, EquationSystem::kDim>& solution) {
    if (!wide_solved_ || tree_wide_.got_through() || habit_.tree_unplanned) return std::nullopt;
    habit_.tree_unplanned = true;
    const std::optional<bool> answer = tree_on_rows(true, sys, solution);
    if (answer == true) return answer;
    habit_.tree_unplanned = false;
    return std::nullopt;
}

// A part shorted out comes out closed in the tree basis only on the rows
// left where the balance at the reference's terminal gives way
// (other_tree_rows): the 128-bit enclosures that fail on one set of rows
// try the other, and keep it where it settles.
std::optional<bool> ExactSolver::tree(bool wide, const EquationSystem& sys,
                                      std::array<double, EquationSystem::kDim>& solution) {
    if (const auto answer = tree_on_rows(wide, sys, solution)) return answer;
    if (wide || !other_tree_rows(sys)) return std::nullopt;
    const bool tree_long = habit_.tree_long;
    tree_own_ = !tree_own_;
    if (const auto answer = tree_on_rows(false, sys, solution)) return answer;
    tree_own_ = !tree_own_;
    habit_.tree_long = tree_long;
    return std::nullopt;
}

// A later pass of a structure times the means that settled it against its
// rivals once, and keeps the quickest: the cascade's order is right on
// average, not on every circuit. Enclosures that settled are timed against
// one rational elimination, stopped once it takes longer (on a long chain of
// plain elements the rational numbers stay short), the 128-bit tree ones
// where they are refined also against the 384-bit ones and against
// themselves at the sizes the refinement found; a short rational
// elimination is timed against the 128-bit enclosures, which settle many
// circuits it settles in a fraction of its time. The unlimited rational
// elimination is timed against the enclosures once too: the first pass of a
// circuit may have been one they could not settle (a fuse that shorts the
// cell until it blows leaves the structure as it was). Every means gives the
// same rounded solution, so the clock decides only how long later passes
// take.
// (Timing the other pivot-search widths too, one per pass, found no more on
// the near-limit family and doubled six passes.)
std::optional<bool> ExactSolver::weigh(Means means, const EquationSystem& sys,
                                       std::array<double, EquationSystem::kDim>& solution) {
    using Clock = RationalSolver::Clock;
    habit_.weighed = true;
    Clock::time_point start = Clock::now();
    const std::optional<bool> answer = attempt(means, sys, solution);
    if (answer != true) return answer;
    Clock::duration best = Clock::now() - start;
    // Each is timed twice and keeps its quicker run, so that one slow moment
    // of the machine does not decide for every later pass.
    const auto clocked = [&](const auto& settles) {
        start = Clock::now();
        return settles() ? Clock::now() - start : Clock::duration::max();
    };
    const auto timed = [&](Means m) { return clocked([&] { return attempt(m, sys, scratch_) == true; }); };
    best = std::min(best, timed(means));
    // A rival replaces what settled only when it is clearly quicker: two
    // within the machine's jitter of each other would otherwise be chosen
    // by it.
    const auto quicker = [&](Clock::duration took) { return took < best - best / kWeighMargin; };
    // A change to the tree solve is kept where it settles quicker; otherwise
    // it is undone and its sizing put back.
    const auto keep_if_quicker = [&](bool wide, const auto& change, const auto& undo) {
        const auto settles = [&] { return tree_on_rows(wide, sys, scratch_) == true; };
        TreeSizing kept = tree_sizing();
        change();
        const Clock::duration took = settles() ? std::min(clocked(settles), clocked(settles)) : Clock::duration::max();
        if (quicker(took)) {
            best = took;
            return;
        }
        restore(kept);
        undo();
    };
    // A tree solve that settled only once refined had unknowns far below
    // the sizes the approximate elimination gave them, which sees nothing
    // below its own precision: solved at the refined sizes, most settle at
    // once. found_refined_sizes puts the last tree solve's into
    // refined_scale_. Going back to the other sizes (an undo, or
    // swap_sizes) forgets the traces: later passes would otherwise replay
    // the pivots chosen at the sizes left.
    const auto found_refined_sizes = [&](bool size_zeros) {
        return habit_.tree_long ? tree_narrow_long_.scales_of_refined(refined_scale_, size_zeros)
                                : tree_narrow_.scales_of_refined(refined_scale_, size_zeros);
    };
    const auto forget_traces = [&] {
        tree_narrow_.forget_trace();
        tree_narrow_long_.forget_trace();
        tree_steps_wide_.forget_trace();
        tree_steps_wide_long_.forget_trace();
        tree_wide_.forget_trace();
    };
    const auto swap_sizes = [&] {
        std::swap(tree_scale_, refined_scale_);
        forget_traces();
    };
    // `rows` are the rows (tree_own_) the last tree solve was on.
    const auto try_refined_sizes = [&](bool rows, bool size_zeros) {
        if (!found_refined_sizes(size_zeros)) return;
        const bool own = tree_own_;
        keep_if_quicker(
            false,
            [&] {
                tree_own_ = rows;
                std::swap(tree_scale_, refined_scale_);
                // Radii that reached the bottom of the doubles' range at the
                // other sizes may not at these.
                habit_.tree_long = false;
            },
            [&] {
                forget_traces();
                tree_own_ = own;
                if (rows == own)
                    tree_enclosures(false, scratch_);
                else
                    tree_on_rows(false, sys, scratch_);
            });
    };
    // Where the radii still reach the bottom of the doubles' range at the
    // refined sizes, the unknowns refined to zero may be what keeps rows
    // from being scaled to their terms.
    const auto try_refined = [&](bool rows) {
        try_refined_sizes(rows, false);
        if (habit_.tree_long) try_refined_sizes(rows, true);
    };
    if (means == Means::kTree) try_refined(tree_own_);
    // A 128-bit tree solve whose refinement took many steps (a current of
    // 1e-253 that is the difference of two of 1e-181, each unknown known
    // only to what the steps gained on the largest) takes half as many at
    // 256 bits, each at less than twice the cost. From kWideStepsTaken on
    // that was never the slower, and the clock, whose jitter is of the size
    // of the gain, does not decide.
    const auto try_wide_steps = [&] {
        // The rivals tried before left their own steps: the habit's are
        // those of one more solve as it stands.
        if (habit_.tree_wide_steps || tree_on_rows(false, sys, scratch_) != true) return;
        const int steps = tree_steps();
        if (steps < kWideStepsTimed) return;
        const auto other_width = [&] { habit_.tree_wide_steps = !habit_.tree_wide_steps; };
        if (steps < kWideStepsTaken) {
            keep_if_quicker(false, other_width, other_width);
            return;
        }
        TreeSizing kept = tree_sizing();
        other_width();
        if (tree_on_rows(false, sys, scratch_) == true) return;
        restore(kept);
        other_width();
    };
    // Whether the rival became the habit.
    const auto time_rival = [&](Means rival) {
        // A first run sees whether it settles, grows the rival's rows and
        // finds the tree's scales, none of which later passes pay.
        if (attempt(rival, sys, scratch_) != true) return false;
        const Clock::duration took = std::min(timed(rival), timed(rival));
        if (!quicker(took)) return false;
        habit_.means = rival;
        best = took;
        return true;
    };
    if (means == Means::kShortRational || means == Means::kRational) {
        time_rival(Means::kNarrow);
        time_rival(Means::kTree);
        // The tree enclosures at the sizes their refinement found, which
        // settle some circuits at once that the short elimination settles
        // in twice the time.
        if (found_refined_sizes(false)) {
            std::swap(tree_scale_, refined_scale_);
            if (!time_rival(Means::kTree)) swap_sizes();
        }
        if (habit_.means == Means::kTree) try_wide_steps();
        return answer;
    }
    // The tree enclosures on the other rows the reduction could keep, and on
    // those at the sizes their own refinement found: the two together settle
    // circuits that neither settles alone (currents of 1e-155 beside drops
    // of 1e-334 need four steps on the first rows at either size, two on the
    // others at theirs).
    if ((means == Means::kTree || means == Means::kTreeWide) && other_tree_rows(sys)) {
        const bool own = tree_own_;
        const auto other_rows = [&] { tree_own_ = !tree_own_; };
        keep_if_quicker(means == Means::kTreeWide, other_rows, other_rows);
        if (means == Means::kTree) try_refined(!own);
    }
    // The elimination's own order (by fill and the pivots' sizes) instead of
    // the plan's: on many near-limit circuits it fills half as much, and the
    // refinement takes as many steps. A trace of the other order would
    // otherwise be replayed.
    if (means == Means::kTree || means == Means::kTreeWide) {
        const auto other_order = [&] {
            habit_.tree_unplanned = !habit_.tree_unplanned;
            forget_traces();
        };
        keep_if_quicker(means == Means::kTreeWide, other_order, other_order);
    }
    if (means == Means::kTree) try_wide_steps();
    // A 128-bit tree solve that needed many refinement steps can be slower
    // than the 384-bit one.
    if (means == Means::kTree && static_cast<int>(reduction_.cols.size()) >= kTreeWideUnknowns) {
        // Where the 384-bit ones fail at the sizes kept, they find sizes of
        // their own, which the 128-bit ones must not inherit.
        TreeSizing kept = tree_sizing();
        if (!time_rival(Means::kTreeWide)) restore(kept);
    }
    const Clock::time_point now = Clock::now();
    rational_.set_search_width(kLearnedWidths[habit_.best_width]);
    if (rational_.solve_before(sys, reduction_, scratch_, now + best) == RationalSolver::Outcome::kSolved)
        habit_.means = Means::kRational;
    rational_.set_search_width(RationalSolver::kDefaultSearchWidth);
    return answer;
}

// The first passes of a circuit that needs the unlimited rational
// elimination try each of a few pivot-search widths once; later passes use
// the one with the fewest limb products, a measure that does not depend on the
// machine's load.
bool ExactSolver::rational(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution) {
    const bool learning = habit_.widths_tried < kLearnedWidths.size();
    const std::size_t width = learning ? habit_.widths_tried : habit_.best_width;
    rational_.set_search_width(kLearnedWidths[width]);
    const bool solved = rational_.solve(sys, reduction_, solution);
    rational_.set_search_width(RationalSolver::kDefaultSearchWidth);
    if (learning) {
        if (habit_.widths_tried == 0 || rational_.products() < habit_.best_products) {
            habit_.best_width = width;
            habit_.best_products = rational_.products();
        }
        ++habit_.widths_tried;
    }
    return solved;
}

std::optional<bool> ExactSolver::attempt(Means means, const EquationSystem& sys,
                                         std::array<double, EquationSystem::kDim>& solution) {
    switch (means) {
        case Means::kShortRational: return settled(rational_.solve_within(sys, reduction_, solution, kQuickBudget));
        case Means::kNarrow: return settled(narrow_.solve(sys, reduction_, solution));
        case Means::kTree: return tree(false, sys, solution);
        case Means::kTreeWide: return tree(true, sys, solution);
        case Means::kLongRational: return settled(rational_.solve_within(sys, reduction_, solution, kRationalBudget));
        case Means::kScaled: return scaled(sys, solution);
        case Means::kWidest: return settled(widest_.solve(sys, reduction_, solution));
        case Means::kRational: return rational(sys, solution);
    }
    return std::nullopt;
}

// Where a group of balances could give up the one at the reference's
// terminal instead of its own spare row, and the reduction then keeps the
// same unknowns and closed part, the tree basis may read the rows that
// leave: a part shorted out then comes out closed in it, and its currents
// exact zeros. Found the first time a pattern asks; the tableau's own
// enclosures mostly settle sooner on the rows as they were.
bool ExactSolver::other_tree_rows(const EquationSystem& sys) {
    if (tree_rows_known_) return tree_rows_differ_;
    tree_rows_known_ = true;
    tree_rows_differ_ = zero_flows_.reference_could_give_way() && zero_flows_.reduce(sys, tree_whole_, true) &&
                        zero_blocks_.split(sys, tree_whole_, tree_closed_, tree_reduction_) &&
                        tree_reduction_.cols == reduction_.cols && tree_reduction_.zero_cols == reduction_.zero_cols &&
                        tree_closed_.cols == closed_.cols && tree_closed_.rows == closed_.rows;
    return tree_rows_differ_;
}

bool ExactSolver::solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution) {
    if (sys.eq_rows <= 0) return true;
    wide_solved_ = false;
    // A slider or the timer changes values, not which coefficients are zero
    // or one: the reductions of the last pass then hold as they are.
    pattern_of(sys, next_pattern_);
    if (!have_pattern_ || next_pattern_ != pattern_) {
        have_pattern_ = false;
        if (!zero_flows_.reduce(sys, whole_)) return false;
        if (!zero_blocks_.split(sys, whole_, closed_, reduction_)) return false;
        network_zeros_.read(sys);
        merged_own_.clear();
        merged_shape_.clear();
        tree_rows_known_ = tree_own_ = false;
        pattern_.swap(next_pattern_);
        pattern_structure_ = structure_of(sys);
        have_pattern_ = true;
    }
    // The closed part's solution is zero; it only has to be nonsingular.
    if (!closed_.cols.empty() && closed_narrow_.solve(sys, closed_, scratch_) != EnclosureSolver<2>::Outcome::kSolved &&
        !rational_.solve(sys, closed_, scratch_))
        return false;

    const std::uint64_t structure = pattern_structure_;
    const bool repeat = structure == habit_.structure;
    const int unknowns = static_cast<int>(reduction_.cols.size());
    // A new structure of about the last one's size (a fuse that blew, a
    // contact that moved in a large circuit) mostly needs what the last one
    // needed: when that was the tree enclosures, they go first.
    bool prior = false;
    if (!repeat) {
        const Habit last = habit_;
        scale_known_ = false;
        habit_ = Habit{};
        const bool in_tree = last.found == Means::kTree || last.found == Means::kTreeWide;
        if (in_tree && std::abs(unknowns - last.unknowns) * kNearSize <= unknowns) {
            prior = true;
            habit_.means = last.found;
        }
        // Its unknowns' sizes too, while it keeps the same columns: where one
        // changed too far for them, the tree enclosures fail and find new ones.
        if (!prior || tree_scale_cols_ != reduction_.cols) tree_scale_known_ = false;
    }
    habit_.structure = structure;
    habit_.unknowns = unknowns;
    if (repeat) ++habit_.repeats;
    // The means that settled this structure last time goes first. Should it
    // fail (a contact that opened or a fuse that blew leaves the structure's
    // sizes alike), the sequence goes on from the one it found: the cheaper
    // means before that failed on this structure already. The sequence tries
    // the means in the order they are declared.
    const Means first = habit_.means;
    const auto settle_with = [&](Means means) -> std::optional<bool> {
        if ((repeat && means < habit_.found) || ((repeat || prior) && means == first)) return std::nullopt;
        const std::optional<bool> answer = attempt(means, sys, solution);
        if (answer) habit_.means = habit_.found = means;
        return answer;
    };
    if (repeat) {
        const bool rivalled = first == Means::kShortRational || first == Means::kTree || first == Means::kTreeWide ||
                              first == Means::kRational;
        const bool weighing = rivalled && !habit_.weighed && habit_.repeats >= kWeighOnRepeat;
        const auto answer = weighing ? weigh(first, sys, solution) : attempt(first, sys, solution);
        if (answer) return *answer;
        // The sequence tries the plan's order and 128 bits first again.
        habit_.tree_unplanned = false;
        habit_.tree_wide_steps = false;
    } else if (prior) {
        if (const auto answer = attempt(first, sys, solution)) {
            habit_.found = first;
            return *answer;
        }
        habit_.means = Means::kShortRational;
    }

    // The rational elimination is quick while the numbers stay short, as
    // they do in most circuits; past a budget other means are tried first.
    if (const auto answer = settle_with(Means::kShortRational)) return *answer;
    const bool narrow_ran = !repeat || first <= Means::kNarrow;
    if (const auto answer = settle_with(Means::kNarrow)) return *answer;
    // An elimination that found no pivot it could trust, or enclosures that
    // hold zero, mean unknowns far below the others (behind open contacts,
    // near the reference node): the tree basis often settles them, the
    // scaled and wider attempts rarely, the rational elimination always.
    if (narrow_ran) habit_.stalled = !narrow_.got_through() || narrow_.some_enclosure_holds_zero();
    const bool stalled = habit_.stalled;
    if (const auto answer = settle_with(Means::kTree)) return *answer;
    if (stalled) {
        // The rational elimination's cost grows faster with the circuit than
        // the enclosures' do: below a few hundred unknowns it is the quicker.
        if (static_cast<int>(reduction_.cols.size()) >= kTreeWideUnknowns) {
            if (const auto answer = settle_with(Means::kTreeWide)) return *answer;
            if (const auto answer = tree_at_wide_sizes(solution)) {
                habit_.means = habit_.found = Means::kTree;
                return *answer;
            }
            if (const auto answer = tree_unplanned(sys, solution)) {
                habit_.means = habit_.found = Means::kTreeWide;
                return *answer;
            }
        }
        habit_.means = habit_.found = Means::kRational;
        return rational(sys, solution);
    }
    if (const auto answer = settle_with(Means::kLongRational)) return *answer;
    if (narrow_ran) scale_known_ = narrow_.scales_of_result(scale_);
    if (const auto answer = settle_with(Means::kScaled)) return *answer;
    // More precision cannot settle an exact zero; the rational elimination can.
    const bool zero_seen = scale_known_ && wide_.some_enclosure_holds_zero();
    if (!zero_seen)
        if (const auto answer = settle_with(Means::kWidest)) return *answer;
    habit_.means = habit_.found = Means::kRational;
    return rational(sys, solution);
}

}  // namespace ampelora
