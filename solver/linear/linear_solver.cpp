#include "solver/linear/linear_solver.h"

#include "solver/linear/elimination.h"
#include "solver/linear/exact_solver.h"

namespace ampelora {

LinearSolver::LinearSolver()
    : exact_(std::make_unique<ExactSolver>()),
      exact_solution_(std::make_unique<std::array<double, EquationSystem::kDim>>()) {}

LinearSolver::~LinearSolver() = default;

bool LinearSolver::solve(EquationSystem& eq, bool classify) {
    // The exact solution, correctly rounded, is the result; only a
    // singular system falls back to the written elimination's values.
    if (exact_->solve(eq, *exact_solution_)) {
        for (int k = 1; k <= eq.eq_rows; ++k) eq.eq_solution[k] = (*exact_solution_)[k];
        return true;
    }
    // Only a singular system needs the written elimination; its workspace
    // is made the first time one comes.
    if (!eliminator_) eliminator_ = std::make_unique<Eliminator>();
    eliminator_->solve(eq);
    if (classify) eliminator_->classify(eq);
    return false;
}

}  // namespace ampelora
