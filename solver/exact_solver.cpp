#include "solver/exact_solver.h"

namespace ampelora {

bool ExactSolver::solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution) {
    if (sys.eq_rows <= 0) return true;
    if (!zero_flows_.reduce(sys, whole_)) return false;
    if (!zero_blocks_.split(sys, whole_, closed_, reduction_)) return false;
    // The closed part's solution is zero; it only has to be nonsingular.
    if (!closed_.cols.empty() && narrow_.solve(sys, closed_, scratch_) != EnclosureSolver<2>::Outcome::kSolved &&
        !rational_.solve(sys, closed_, scratch_))
        return false;
    using Narrow = EnclosureSolver<2>;
    switch (narrow_.solve(sys, reduction_, solution)) {
        case Narrow::Outcome::kSolved:
            return true;
        case Narrow::Outcome::kNotFinite:
            return false;
        case Narrow::Outcome::kUndecided:
            break;
    }
    // Unknowns of very different sizes: solve again for unknowns scaled to
    // about 1 by the first attempt, which lets the pivot choice see the
    // terms that matter.
    bool zero_seen = false;
    if (narrow_.scales_of_result(scale_)) {
        if (narrow_.solve(sys, reduction_, solution, &scale_) == Narrow::Outcome::kSolved) return true;
        if (wide_.solve(sys, reduction_, solution, &scale_) == EnclosureSolver<8>::Outcome::kSolved) return true;
        zero_seen = wide_.some_enclosure_holds_zero();
    }
    if (!zero_seen && widest_.solve(sys, reduction_, solution) == EnclosureSolver<32>::Outcome::kSolved) return true;
    return rational_.solve(sys, reduction_, solution);
}

}  // namespace ampelora
