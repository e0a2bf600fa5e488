#pragma once
// The network equations: a square system over the potentials and currents,
// addressed 1-based as in the written formulation.
#include <array>
#include <cstddef>
#include <vector>

#include "solver/linear/zeroed_allocator.h"

namespace ampelora {

struct UnknownMapEntry {
    int index = 0;
    int id = 0;
};

struct EquationSystem {
    static constexpr int kDim = 501;          // rows/columns 0..500; 1..499 are ever used
    static constexpr int kMaxUnknowns = 499;
    // Branch rows 3 each, wire rows 3 each, a balance row one per wire plus one.
    static constexpr int kMaxStructureEntries = 65536;

    // Row-major, entry (r, c) at r * kDim + c.
    // Zero pages until used: a small circuit touches only its rows.
    ZeroedVector<double> eq_matrix = ZeroedVector<double>(static_cast<std::size_t>(kDim) * kDim);
    std::array<double, kDim> eq_rhs{};
    std::array<double, kDim> eq_solution{};
    int eq_rows = 0;
    int eq_cols = 0;
    // The tableau's layout, where the system has it (0: not known). Rows
    // 1..branch_rows are the branches' Ohm's-law rows: branch b's potentials
    // are unknowns 3b - 2 and 3b - 1, its current 3b. Rows
    // first_balance_row .. eq_rows - 1 are the current balances: of each
    // branch's first terminal in branch order, then of each one's second
    // (the last gave way to "unknown 1 = 0").
    int branch_rows = 0;
    int first_balance_row = 0;
    std::array<UnknownMapEntry, kDim> unknown_map{};
    std::array<int, kDim> pivot_list{};

    // Structure of the formed system: for row r (1..eq_rows) the columns
    // nz_cols[nz_row_start[r] .. nz_row_start[r + 1]) hold every nonzero
    // coefficient of that row (possibly also some zeros and repeats).
    ZeroedVector<int> nz_cols = ZeroedVector<int>(kMaxStructureEntries);
    std::array<int, kDim + 1> nz_row_start{};
    // What eq_matrix is known to hold: zeros in rows and columns
    // 0..clean_size, but for what the structure lists of rows
    // 1..structure_rows (clean_size -1: nothing known). Forming a system of
    // no more unknowns then clears just those entries instead of every row
    // (1.7 MB at 460 unknowns). The dense elimination reduces the matrix in
    // place and forgets it.
    int structure_rows = 0;
    int clean_size = kDim - 1;

    double& a(int r, int c) { return eq_matrix[static_cast<std::size_t>(r) * kDim + c]; }
    double a(int r, int c) const { return eq_matrix[static_cast<std::size_t>(r) * kDim + c]; }
    double* row(int r) { return eq_matrix.data() + static_cast<std::size_t>(r) * kDim; }
    const double* row(int r) const { return eq_matrix.data() + static_cast<std::size_t>(r) * kDim; }
};

}  // namespace ampelora
