#include "solver/linear/exact_solver.h"

#include <optional>

namespace ampelora {

namespace {

// Limbs the budgeted rational eliminations may write: a short first try
// (a few tenths of a millisecond), then a longer one (a few milliseconds).
constexpr long kQuickBudget = 2500;
constexpr long kRationalBudget = 30000;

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

}  // namespace

bool ExactSolver::solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution) {
    if (sys.eq_rows <= 0) return true;
    if (!zero_flows_.reduce(sys, whole_)) return false;
    if (!zero_blocks_.split(sys, whole_, closed_, reduction_)) return false;
    // The closed part's solution is zero; it only has to be nonsingular.
    if (!closed_.cols.empty() && narrow_.solve(sys, closed_, scratch_) != EnclosureSolver<2>::Outcome::kSolved &&
        !rational_.solve(sys, closed_, scratch_))
        return false;
    // The rational elimination is quick while the numbers stay short, as
    // they do in most circuits; past a budget other means are tried first.
    if (const auto answer = settled(rational_.solve_within(sys, reduction_, solution, kQuickBudget))) return *answer;
    using Outcome2 = EnclosureSolver<2>::Outcome;
    switch (narrow_.solve(sys, reduction_, solution)) {
        case Outcome2::kSolved:
            return true;
        case Outcome2::kNotFinite:
            return false;
        case Outcome2::kUndecided:
            break;
    }
    // An elimination that found no pivot it could trust, or enclosures that
    // hold zero, mean unknowns far below the others (behind open contacts,
    // near the reference node): the scaled and wider attempts rarely settle
    // them, the rational elimination always does.
    if (!narrow_.got_through() || narrow_.some_enclosure_holds_zero())
        return rational_.solve(sys, reduction_, solution);
    if (const auto answer = settled(rational_.solve_within(sys, reduction_, solution, kRationalBudget))) return *answer;
    // Unknowns of very different sizes: solve again for the unknowns scaled
    // to about 1, which lets the pivot choice see the terms that matter. The
    // sizes come from the first attempt, or from a quick approximate
    // elimination when that one stalled.
    bool scaled = narrow_.scales_of_result(scale_);
    if (!scaled) {
        approximate_.solve(sys, reduction_, scratch_);
        scaled = approximate_.scales_of_result(scale_);
    }
    bool zero_seen = false;
    if (scaled) {
        if (narrow_.solve(sys, reduction_, solution, &scale_) == Outcome2::kSolved) return true;
        if (wide_.solve(sys, reduction_, solution, &scale_) == EnclosureSolver<8>::Outcome::kSolved) return true;
        zero_seen = wide_.some_enclosure_holds_zero();
    }
    // More precision cannot settle an exact zero; the rational elimination can.
    if (!zero_seen && widest_.solve(sys, reduction_, solution) == EnclosureSolver<32>::Outcome::kSolved) return true;
    return rational_.solve(sys, reduction_, solution);
}

}  // namespace ampelora
