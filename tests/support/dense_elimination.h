#pragma once
// The elimination written out plainly over the whole matrix: the reference
// the fast eliminator is compared against, bit for bit.
#include "solver/linear/equations.h"

namespace ampelora {

// Gauss-Jordan with complete pivoting, in place; writes pivot_list and
// the solution entries of the unknowns the reduced rows determine.
void dense_solve(EquationSystem& sys);

// 0: every row has one nonzero, 1: the first offending row is all zero,
// 2: it couples two or more unknowns.
int dense_classify(const EquationSystem& sys);

}  // namespace ampelora
