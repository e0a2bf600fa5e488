#pragma once
// The fast path of the exact solve: a sparse elimination on enclosures of
// 64 * L bits of precision. It gives the correctly rounded solution whenever
// the enclosures are narrow enough to settle every rounding, and otherwise
// reports that more precision or the exact elimination must decide. L = 0
// runs the same elimination in long double: it never settles anything and
// only gives the sizes of the unknowns.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "solver/linear/equations.h"
#include "solver/linear/exact_buckets.h"
#include "solver/linear/exact_residual.h"
#include "solver/linear/exact_wide.h"
#include "solver/linear/exact_zero_flows.h"
#include "solver/linear/sparse_rows.h"

namespace ampelora {

// The binary exponent of each of n midpoints (0 for a zero), 0-based.
template <typename Midpoint>
void scales_of(int n, const Midpoint& mid, std::vector<int>& scale) {
    scale.assign(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        const long double v = wide_lower_long(mid(c));
        if (v > 0 && std::isfinite(v)) scale[c] = std::clamp(wide_detail::binary_exponent(v), -20000, 20000);
    }
}

template <int L, typename T = Radius<L>>
class EnclosureSolver : private MarkowitzBook {
public:
    enum class Outcome { kSolved, kUndecided, kNotFinite };

    // On kSolved, solution[1..eq_rows] holds the rounded exact solution and
    // the system is proven nonsingular. kNotFinite: a coefficient or
    // right-hand side is inf or NaN. Nothing is written unless kSolved.
    // With `scale`, unknown c is solved as 2^-scale[c] times itself, which
    // balances the pivot choice when the unknowns' sizes are known roughly.
    Outcome solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution,
                  const std::vector<int>* scale = nullptr);
    // The same on the reduced system; the zero unknowns are written as 0.
    Outcome solve(const EquationSystem& sys, const Reduction& reduction,
                  std::array<double, EquationSystem::kDim>& solution, const std::vector<int>* scale = nullptr);
    // The same on the reduced system in other unknowns: `rows` over the
    // reduction's kept columns, whose unknowns become the system's after
    // `unfold` (x[col] += x[parent], in order). The pivots `plan` names are
    // taken first, in order, while they are acceptable. What settles is the
    // system's own unknowns. `sums` names (row, column) pairs, each after
    // those among its terms, whose row of unit coefficients and no
    // right-hand side makes the column the exact sum of the row's others:
    // the refinement keeps their guesses so. `zeros` names kept columns,
    // ascending, whose unknowns are exactly zero whenever the rows are
    // nonsingular: once the elimination has shown that, an enclosure of
    // zero settles them, which no width proves.
    using Pairs = std::vector<std::pair<int, int>>;
    Outcome solve(const SparseRows& rows, const Reduction& reduction, const Pairs& plan, const Pairs& unfold,
                  std::array<double, EquationSystem::kDim>& solution, const std::vector<int>* scale = nullptr,
                  const Pairs* sums = nullptr, const std::vector<int>* zeros = nullptr);

    // After a solve that got through its elimination: the binary exponent of
    // each unknown's midpoint (0 for a zero), 0-based.
    bool scales_of_result(std::vector<int>& scale) const;
    // After a solve that settled only once refined: the same from the
    // refined unknowns, which also give the sizes of unknowns far below the
    // others that the elimination's own midpoints and radii do not. With
    // size_zeros, an unknown refined to zero takes the size of the smallest
    // of its rows instead.
    bool scales_of_refined(std::vector<int>& scale, bool size_zeros = false);
    // After a solve that got through its elimination: whether some unknown's
    // enclosure holds zero. More precision cannot settle an exact zero.
    bool some_enclosure_holds_zero() const { return holds_zero_; }
    // Whether the last solve got through its elimination and back substitution.
    bool got_through() const { return have_x_; }
    // After a solve that got through: how many unknowns it left unsettled.
    int unsettled() const { return unsettled_; }
    // After a solve that did not settle: whether some radius came near the
    // bottom of T's range, below which it no longer shrinks with its value;
    // radii of a wider range may then settle what these did not.
    bool underflowed() const { return underflowed_; }
    // Entries the elimination may write before it gives up (0: no limit):
    // a change of unknowns can fill a wide parallel bank densely.
    void set_budget(long entries) { budget_ = entries; }
    // Whether a solve in other unknowns that leaves a few unknowns
    // unsettled refines its result (L = 2 or 4 only; off by default).
    void set_refinement(bool on) { refinement_ = kRefines && on; }
    long work() const { return work_; }
    // How many steps the last solve's refinement took to settle (0 where it
    // settled without one or did not settle).
    int refinement_steps() const { return refined_ ? part_count_ - 1 : 0; }
    // How many steps of the last refinement ran on midpoints alone.
    int steps_on_midpoints() const { return quiet_steps_; }
    // The next solve chooses its pivots afresh instead of replaying the last
    // elimination's.
    void forget_trace() { have_trace_ = false; }

private:
    // Values live in slots (values_); rows name them, so that merging rows
    // moves small records, and the elimination can be written down as it
    // runs and run again on the next system of the same pattern.
    struct Entry {
        int col;
        int slot;
    };
    struct Row {
        std::vector<Entry> entries;  // sorted by column
        int rhs = -1;
    };
    // One update of a right-hand side: rhs[target] -= l * rhs[source], with
    // l in slot `l`.
    struct Step {
        int target;
        int source;
        int l;
    };
    // The trace of an elimination: what each step computed from which slots
    // (kQuotient: dst = a / b; kSubProduct: dst -= a * b, kSubRhs the same on a
    // right-hand side; kFill: dst = -(a * b); kVanish: dst - a * b came out an
    // exact zero and left its row), and per pivot, in order, its row's entries
    // and the first of the steps it led to.
    struct Op {
        enum Kind : int { kQuotient, kSubProduct, kSubRhs, kFill, kVanish } kind;
        int dst, a, b;
    };
    struct Retired {
        int row, col, diag, rhs;
        int first, last;  // its row's other entries in retired_entries_
        int ops;          // its steps start at ops_[ops]
    };
    // Refinement: an elimination that leaves some unknowns unsettled is
    // applied again to the exact residual of its own result, which gains
    // about 64 * L bits per step, however many it left (on the near-limit
    // family a 128-bit solve that leaves 300 settles so sooner than a 384-bit
    // one). The refined unknowns are rounded to kRefineLimbs, and unfolded
    // there, to be settled (a drop of 1e-155 from a potential of 1 still
    // shows on 768 bits); a row's residual is carried exactly from step to
    // step where that width holds it. At 256 bits a step gains twice as
    // much, for less than twice the cost: where 128 bits need many steps.
    static constexpr bool kRefines = L == 2 || L == 4;
    static constexpr int kRefineLimbs = 12;
    static constexpr int kRefineSteps = 8;
    static constexpr long double kRefineGain = 0x1p-32L;
    // A step that settles nothing only moves the guess, and the next step's
    // enclosure holds the exact unknowns whatever the guess: the steps
    // before the one at which the last refinement on this trace settled
    // run on midpoints alone (every kProbeEvery-th refinement one step
    // fewer, in case fewer now do). At other sizes the steps needed are
    // others: the weighing times each sizing on its own.
    static constexpr int kProbeEvery = 8;
    int settled_at_ = 0;
    std::vector<int> settled_scale_;
    unsigned probe_ = 0;
    int quiet_steps_ = 0;
    // Whether the last solve settled only once refined, and whether this
    // one's inverses_ are already those of its pivots.
    bool refined_last_ = false;
    bool inverted_ = false;

    // Reads every row's values into slots in reading order (each row's
    // entries, then its right-hand side), scaled; false at a value that is
    // not finite. Builds the rows unless `replaying`.
    template <typename Read>
    bool load(const Read& read, const std::vector<int>* scale, bool replaying);
    template <typename Read>
    Outcome run(const Read& read, const Reduction& reduction, const Pairs* unfold,
                std::array<double, EquationSystem::kDim>& solution, const std::vector<int>* scale);
    Outcome finish(const Reduction& reduction, const Pairs* unfold, std::array<double, EquationSystem::kDim>& solution,
                   const std::vector<int>* scale);
    int new_slot(const Ball<L, T>& v);
    bool choose_pivot(Pivot& pivot);
    // A pivot's enclosure must be narrow against its value (and the last
    // pivot's less so) and the pivot not small against its row.
    static constexpr int kLastPivotBits = 16;
    bool acceptable(T row_max, const Ball<L, T>& v, bool last = false) const;
    const Entry* find(const Row& row, int col) const;
    bool update_row(int target, const Pivot& pivot);
    bool eliminate();
    // Keeps the elimination just run as the trace for the next system.
    void keep_trace(bool scaled);
    // The last elimination's steps on this system's values; false where a
    // pivot is no longer acceptable or a vanished entry no longer vanishes,
    // and the elimination must choose again.
    bool replay();
    // An unknown in the system's own units, with a radius that does not
    // underflow at the smallest doubles.
    using Settling = Ball<L, long double>;
    bool back_substitute(std::vector<Ball<L, T>>& x, const std::vector<Ball<L, T>>* by_row = nullptr,
                         const std::vector<Ball<L, T>>* inverses = nullptr);
    // The refinement's substitutions of residual_ into correction_ on the
    // midpoints alone: the same midpoints as the enclosures', no radii.
    void substitute_midpoints();
    bool settles(const std::vector<Settling>& values);
    bool refine(const Pairs* unfold, const std::vector<int>* scale);
    // Unknown c of the guess, the exact sum of its parts (and of `last`'s
    // midpoint), on kRefineLimbs with last's radius; false where the parts
    // span too far to be summed.
    using Refined = Ball<kRefineLimbs, long double>;
    bool guess_of(int c, const Settling* last, Refined& out);
    // Which unknowns the guess takes as exact sums of others, and those
    // sums for the guess so far; false where terms span too far to be summed.
    void find_sums();
    bool sum_guesses();
    // Whether the last solve settled only once refined.
    bool refined_ = false;
    static bool at_bottom(T rad);
    bool reached_bottom(bool eliminated) const;
    void scale_back(const std::vector<int>* scale, const std::vector<Ball<L, T>>& x, std::vector<Settling>& out) const;

    int n_ = 0;
    std::vector<Ball<L, T>> values_;
    std::vector<Row> rows_;
    std::vector<T> row_max_;  // per active row: what its largest |entry| is at least
    std::vector<Entry> merged_;
    std::vector<Ball<L, T>> x_;
    std::vector<Settling> result_, unfolded_;
    // The rows in other unknowns as given, before any scaling, and the
    // power of two each was scaled by; the elimination's right-hand-side
    // updates in order.
    const SparseRows* given_ = nullptr;
    std::vector<int> row_shift_;
    std::vector<Step> steps_;
    // The reading order of the system the trace was written on (-1 for a
    // right-hand side), and of the last one read.
    std::vector<int> traced_cols_, read_cols_;
    bool traced_scaled_ = false;
    bool have_trace_ = false;
    std::vector<Op> ops_;
    std::vector<Retired> retired_;
    std::vector<Entry> retired_entries_;
    int traced_slots_ = 0;
    long traced_work_ = 0;
    // The refinement's guess: the solve's midpoints and then each step's
    // correction, n_ per part, kept apart so that it has no width of its own
    // (an unknown of 1e-300 beside others of 1 needs over a thousand bits),
    // and the residual's and guess's sums; the refined unknowns.
    std::vector<Wide<L>> parts_;
    int part_count_ = 0;
    ExactResidual<L> sum_;
    // From the third step on, each row's residual is the last one's, kept
    // exactly where kRefineLimbs hold it, less the row times the last
    // correction: fewer terms than every part of the guess. A refinement
    // that settled at the fourth step or later last time carries from the
    // second (a shorter one would only pay for the wider sums).
    static constexpr int kCarriedFrom = 2;
    static constexpr int kCarriedEarlyAt = 3;
    ExactResidual<kRefineLimbs> carried_sum_;
    std::vector<Wide<kRefineLimbs>> carried_;
    std::vector<char> carried_exact_;
    // An unknown whose row has unit coefficients and no right-hand side is
    // exactly the sum of the row's others (a tree current, of what its side
    // of the tree lets through). Where those terms span more than a part
    // holds (2e80 A around a short beside the amperes it feeds the rest,
    // 6e-75 through an open contact beside 1e-229 leaking past the next),
    // or one of them is such a sum, its own parts would lose the difference
    // that every residual of its rows is made of, and steps would gain
    // nothing until the parts caught up: its guess is that sum instead, on
    // kSumLimbs. sum_row_[c]: the row, or -1; sum_order_: the caller's
    // order, in which each sum's terms come before it.
    std::vector<int> sum_row_, sum_order_;
    static constexpr int kSumLimbs = 24;
    std::vector<Wide<kSumLimbs>> sums_;
    ExactResidual<kSumLimbs> sum_wide_;
    std::vector<char> in_sum_, row_has_sum_;
    // Per row, the sum its unit coefficients make (-1 for none); per sum,
    // whether the guess holds it exactly, which leaves its row no residual.
    std::vector<int> sum_of_row_;
    std::vector<char> sum_exact_;
    std::vector<Refined> refined_values_;
    std::vector<int> pending_;
    std::vector<bool> needed_;
    std::vector<Ball<L, T>> residual_, correction_, inverses_;
    std::vector<Settling> correction_back_;
    const Pairs* plan_ = nullptr;
    const Pairs* sum_plan_ = nullptr;
    std::size_t plan_at_ = 0;
    bool have_x_ = false;
    bool holds_zero_ = false;
    bool underflowed_ = false;
    std::vector<bool> settled_;
    std::vector<char> known_zero_;  // per kept column, from the tree solve's `zeros`; empty otherwise
    int unsettled_ = 0;
    long budget_ = 0;
    bool refinement_ = false;
    long work_ = 0;
    std::array<double, EquationSystem::kDim> rounded_{};
    Reduction identity_;
};

extern template class EnclosureSolver<0>;
extern template class EnclosureSolver<2>;
extern template class EnclosureSolver<2, long double>;
extern template class EnclosureSolver<4>;
extern template class EnclosureSolver<4, double>;
extern template class EnclosureSolver<6>;
extern template class EnclosureSolver<8>;
extern template class EnclosureSolver<32>;

}  // namespace ampelora
