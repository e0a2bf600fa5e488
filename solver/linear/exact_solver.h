#pragma once
// The exact solution of the network equations: the system's coefficients are
// doubles, so it is a rational system; its solution is found exactly and
// each component rounded to the nearest double.
#include <array>
#include <vector>

#include "solver/linear/equations.h"
#include "solver/linear/exact_enclosure.h"
#include "solver/linear/exact_rational.h"
#include "solver/linear/exact_zero_blocks.h"
#include "solver/linear/exact_zero_flows.h"

namespace ampelora {

class ExactSolver {
public:
    // Reads rows and columns 1..sys.eq_rows and the right-hand side. For a
    // nonsingular system writes solution[1..eq_rows], each the exact value
    // correctly rounded, and returns true. For a singular one, or one with a
    // coefficient that is not finite (only a damaged file can give that),
    // returns false and leaves solution untouched.
    bool solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution);

private:
    // Unknowns the balance rows force to zero are taken out first, so that
    // every solve below sees only the rest.
    ZeroFlowFinder zero_flows_;
    ZeroBlockFinder zero_blocks_;
    Reduction whole_, closed_, reduction_;
    std::array<double, EquationSystem::kDim> scratch_{};
    // Then, from cheap to dear: a short rational elimination, an enclosure
    // of 128 bits, a longer rational elimination, enclosures of the scaled
    // unknowns at 128 and 512 bits, one of 2048 bits, and the rational
    // elimination without limit, which settles what the enclosures cannot:
    // exact zeros, ties, values at the ends of the double range, and
    // singular systems.
    EnclosureSolver<0> approximate_;
    EnclosureSolver<2> narrow_;
    EnclosureSolver<8> wide_;
    EnclosureSolver<32> widest_;
    RationalSolver rational_;
    std::vector<int> scale_;
};

}  // namespace ampelora
