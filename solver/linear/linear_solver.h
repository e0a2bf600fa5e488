#pragma once
// Solves a formed network system: exactly when it is nonsingular, otherwise
// by the written elimination, whose values the dense loop would leave.
#include <array>
#include <memory>

#include "solver/linear/equations.h"

namespace ampelora {

class Eliminator;
class ExactSolver;

class LinearSolver {
public:
    LinearSolver();
    ~LinearSolver();
    LinearSolver(const LinearSolver&) = delete;
    LinearSolver& operator=(const LinearSolver&) = delete;

    // Reads rows and columns 1..eq.eq_rows and writes eq_solution[1..eq_rows].
    // Returns true when the exact solution, correctly rounded, was taken.
    // Otherwise eq_matrix, eq_rhs and pivot_list are left as the written
    // elimination reduced them, and with `classify` its rows are classified.
    bool solve(EquationSystem& eq, bool classify);

private:
    std::unique_ptr<ExactSolver> exact_;
    std::unique_ptr<Eliminator> eliminator_;
    std::unique_ptr<std::array<double, EquationSystem::kDim>> exact_solution_;
};

}  // namespace ampelora
