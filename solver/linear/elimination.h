#pragma once
// Gauss-Jordan elimination with complete pivoting over the network system.
// It visits only the nonzero coefficients, yet leaves exactly the bits the
// plain dense elimination would: the same pivots in the same order, the
// same values, even the same signs of the zeros.
#include <array>
#include <cstdint>
#include <vector>

#include "solver/linear/bit_set.h"
#include "solver/linear/elimination_kernels.h"
#include "solver/linear/equations.h"

namespace ampelora {

class Eliminator {
public:
    explicit Eliminator(KernelChoice kernels = KernelChoice::kWidest);

    // Reduces eq_matrix and eq_rhs in place, fills pivot_list and writes
    // eq_solution for every unknown that a reduced row determines.
    void solve(EquationSystem& sys);

    // 0: every row has exactly one nonzero coefficient; 1: the first row
    // that has not is all zero; 2: it couples two or more unknowns.
    int classify(const EquationSystem& sys) const;

    static constexpr int kDim = EquationSystem::kDim;
    // The block starts when a pivot row has at least 1/kBlockDensity of the
    // columns still to eliminate or its column at least 1/kBlockHits of the
    // rows, and the columns still to eliminate are at least kMinBlockColumns.
    static constexpr int kBlockDensity = 8;
    static constexpr int kBlockHits = 16;
    static constexpr int kMinBlockColumns = 32;
    // Systems of at most this many rows run the plain dense steps.
    static constexpr int kDenseUpTo = 16;
    using Bits = BitSet;  // one bit per row or column
    // Rows of the block are updated four at a time.
    static constexpr int kChunk = 4;

private:
    bool load(EquationSystem& sys);
    int next_pivot_row();
    void reset_pivot_keys();
    void set_pivot_key(int j, double key);
    bool eliminate(EquationSystem& sys, int pivot_row);
    void normalize_pivot_row(EquationSystem& sys, int pivot_row, double pivot);
    bool update_row(int j, double f);
    void update_zero_factor_rows(EquationSystem& sys, const Bits& rows, double pivot_rhs);
    void rescan_max(int j);
    void note_rhs(const EquationSystem& sys, int j);
    void write_back(EquationSystem& sys) const;
    void read_out(EquationSystem& sys) const;
    void finish_dense(EquationSystem& sys, int step);

    // Once the remaining rows fill in, the columns not yet eliminated move
    // into a dense block, stored column by column, and each step updates
    // the block's columns that the pivot row is nonzero in.
    bool worth_a_block(int pivot_row, int step) const;
    void enter_block(const EquationSystem& sys);
    bool block_eliminate(int pivot_row);
    void normalize_block_pivot_row(int pivot_row, double pivot);
    void update_block_zero_factor_rows(const Bits& rows, double pivot_rhs);
    void update_block_hit_negatives(int j, double f);
    void update_block_columns(const Bits& hit, double pivot_rhs);
    bool refresh_block_maxima(const Bits& hit);
    void rescan_block_max(int j);
    void write_back_block(EquationSystem& sys) const;
    void read_out_block(EquationSystem& sys) const;
    double* column(int k) { return block_.data() + static_cast<std::size_t>(k) * row_stride_; }
    const double* column(int k) const { return block_.data() + static_cast<std::size_t>(k) * row_stride_; }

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
    // Per row not yet used: its largest magnitude, and before the block the
    // last column holding it.
    std::vector<double> row_max_;
    std::vector<int> row_arg_;
    std::vector<unsigned char> used_;
    std::vector<double> pivot_key_;  // row_max_ of the rows not yet used, else 0; padded

    // The normalized pivot row of the current step, packed.
    std::vector<std::uint16_t> pivot_cols_;
    std::vector<double> pivot_vals_;
    int pivot_len_ = 0;
    int pivot_row_ = 0;
    int pivot_col_ = 0;
    Bits pivot_sign_{};  // sign bit of every entry of the pivot row, zero or not

    EliminationKernels kernels_;

    // The dense block: the columns not yet eliminated when it started,
    // block_col_[0..block_cols_) in rising order, each a column of rows
    // 0..row_stride_ (row 0 and the padding +0), zeros stored as +0. They stay
    // in place once eliminated. Its bit sets are indexed by block column;
    // negative_ keeps the columns outside it, which hold only zeros and the
    // 1 of their own pivot row.
    bool in_block_ = false;
    Bits pivot_cols_done_{};  // columns that have been pivot columns
    Bits unused_rows_{};      // rows not yet pivot rows
    int block_cols_ = 0;
    int row_stride_ = 0;
    int block_words_ = 0;
    int block_kp_ = 0;    // the block column of the current pivot
    std::vector<double> block_;
    std::vector<std::uint16_t> block_col_;
    std::vector<std::int16_t> block_index_;  // original column -> block column, or -1
    std::vector<int> block_pivot_row_;       // per eliminated block column, its pivot row
    std::vector<Bits> block_negative_;
    Bits live_{};  // block columns not yet eliminated
    // Per row not yet used: the last block column holding its largest
    // magnitude. For a stale row row_max_ is only a bound from above, and
    // the row is scanned again when the pivot search reaches it.
    std::vector<int> block_max_at_;
    Bits stale_rows_{};
    // Per row not yet used: the block columns it may be nonzero in (a column
    // joins when a step updates the row there), so that reading the row
    // across the columns touches only those.
    std::vector<Bits> block_reach_;
    Bits rows_with_block_negative_{};
    Bits outside_{};  // original columns outside the block
    Bits block_pivot_mask_{};
    Bits block_pivot_sign_{};
    // The -0 a row with a negative or a positive nonzero factor keeps.
    Bits keep_if_negative_{};
    Bits keep_if_positive_{};
    Bits outside_pivot_sign_{};
    // The current step: the pivot row's quotients by block column, the
    // factor of every row (+0 for the pivot row), the chunks of rows to
    // update, and what the maxima of the rows not yet used came to.
    std::vector<double> pivot_dense_;
    double pivot_smallest_ = 1.0;  // the smallest magnitude among its nonzeros
    std::vector<std::size_t> pivot_offsets_;
    std::vector<double> pivot_places_;
    std::vector<double> factor_;
    Bits factor_negative_{};  // rows whose factor has the sign bit, zero or not
    std::vector<double> rhs_;  // the right-hand sides while in the block, padded
    std::vector<int> chunks_;
    std::vector<double> chunk_most_;
    std::vector<double> chunk_where_;
};

}  // namespace ampelora
