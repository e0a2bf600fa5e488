#pragma once
// Gauss-Jordan elimination with complete pivoting over the network system.
// It visits only the nonzero coefficients, yet leaves exactly the bits the
// plain dense elimination would: the same pivots in the same order, the
// same values, even the same signs of the zeros.
#include <array>
#include <cstdint>
#include <vector>

#include "solver/equations.h"

namespace ampelora {

class Eliminator {
public:
    Eliminator();

    // Reduces eq_matrix and eq_rhs in place, fills pivot_list and writes
    // eq_solution for every unknown that a reduced row determines.
    void solve(EquationSystem& sys);

    // 0: every row has exactly one nonzero coefficient; 1: the first row
    // that has not is all zero; 2: it couples two or more unknowns.
    int classify(const EquationSystem& sys) const;

    static constexpr int kDim = EquationSystem::kDim;
    static constexpr int kWords = (kDim + 63) / 64;
    using Bits = std::array<std::uint64_t, kWords>;  // one bit per row or column

private:
    bool load(EquationSystem& sys);
    int next_pivot_row() const;
    bool eliminate(EquationSystem& sys, int pivot_row);
    void normalize_pivot_row(EquationSystem& sys, int pivot_row, double pivot);
    bool update_row(int j, double f);
    void update_zero_factor_rows(EquationSystem& sys, const Bits& rows, double pivot_rhs);
    void rescan_max(int j);
    void note_rhs(const EquationSystem& sys, int j);
    void write_back(EquationSystem& sys) const;
    void read_out(EquationSystem& sys) const;
    void finish_dense(EquationSystem& sys, int step);

    std::uint16_t* list(int r) { return cols_.data() + static_cast<std::size_t>(r) * kDim; }
    const std::uint16_t* list(int r) const { return cols_.data() + static_cast<std::size_t>(r) * kDim; }
    std::uint16_t* position(int r) { return pos_.data() + static_cast<std::size_t>(r) * kDim; }
    double* values(int r) { return vals_.data() + static_cast<std::size_t>(r) * kDim; }
    const double* values(int r) const { return vals_.data() + static_cast<std::size_t>(r) * kDim; }
    // Entry (r, c) as the elimination has it, with the sign of a zero.
    double value(int r, int c) const;

    int rows_ = 0;
    int cols_used_ = 0;
    int words_ = 0;      // words covering columns 0..cols_used_
    int row_words_ = 0;  // words covering rows 0..rows_
    Bits col_range_{};   // columns 1..cols_used_
    Bits row_range_{};   // rows 1..rows_

    // The working copy of the matrix, row by row: the nonzero entries packed
    // as values with their columns (and each column's place in the list),
    // the same columns as a bit set, and which zero entries are -0. The
    // matrix itself holds +0 throughout until it is written back.
    std::vector<double> vals_;
    std::vector<std::uint16_t> cols_;
    std::vector<std::uint16_t> pos_;
    std::vector<int> len_;
    std::vector<Bits> nonzero_;
    std::vector<Bits> negative_;
    // Per column: the rows with a nonzero entry in it.
    std::vector<Bits> col_rows_;
    Bits rows_with_negative_{};  // rows whose negative_ is not empty
    Bits rhs_negative_zero_{};   // rows whose right-hand side is -0
    // Per row not yet used: its largest magnitude, at the last column holding it.
    std::vector<double> row_max_;
    std::vector<int> row_arg_;
    std::vector<unsigned char> used_;

    // The normalized pivot row of the current step, packed.
    std::vector<std::uint16_t> pivot_cols_;
    std::vector<double> pivot_vals_;
    int pivot_len_ = 0;
    int pivot_row_ = 0;
    int pivot_col_ = 0;
    Bits pivot_sign_{};  // sign bit of every entry of the pivot row, zero or not
};

}  // namespace ampelora
