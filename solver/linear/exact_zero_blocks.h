#pragma once
// Parts of a system that are closed and carry nothing: in the block
// triangular form, a diagonal block whose rows have a zero right-hand side
// and look only at unknowns already known to be zero has the solution zero
// when the system is nonsingular (a sub-circuit with no source that only
// hangs at points of zero potential).
#include <vector>

#include "solver/linear/equations.h"
#include "solver/linear/exact_zero_flows.h"
#include "solver/linear/sparse_rows.h"

namespace ampelora {

class ZeroBlockFinder {
public:
    // Splits `in` into `closed` (the rows and columns of zero blocks) and
    // `rest`, whose zero_cols also list the closed columns. The system is
    // nonsingular exactly when both parts are. False when no perfect
    // matching exists: the system is then singular.
    bool split(const EquationSystem& sys, const Reduction& in, Reduction& closed, Reduction& rest);
    // The columns of zero blocks of `rows` (whose columns are their rows'
    // indices, each named at most once per row), ascending: exactly zero
    // whenever the rows are nonsingular. False when no perfect matching
    // exists.
    bool closed_columns(const SparseRows& rows, std::vector<int>& zero);

private:
    bool zero_components();
    bool augment(int row);
    void strong_components();

    int n_ = 0;
    std::vector<std::vector<int>> row_cols_;  // compact columns of each compact row
    std::vector<char> rhs_zero_;
    std::vector<int> match_col_, match_row_, seen_;
    int seen_now_ = 0;
    std::vector<int> index_, low_, comp_, stack_, call_, next_;
    std::vector<char> on_stack_;
    std::vector<int> comp_order_;  // components, dependencies first
    int comps_ = 0;
    std::vector<char> zero_comp_;
    std::vector<int> stamp_, first_, by_comp_;
};

}  // namespace ampelora
