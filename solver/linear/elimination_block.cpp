// The steps of the elimination once the remaining rows have filled in.
// The columns not yet eliminated move into a dense block stored column by
// column, so that a step is, for each column the pivot row is nonzero in,
// one pass down that column over the stretches of rows with a nonzero
// factor. Each entry meets exactly the operations of the dense loop in the
// same order; the block keeps its zeros as +0 and the signs of the -0 in
// bit sets, updated as the dense loop would change them.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "solver/linear/elimination.h"
#include "solver/linear/float_tests.h"

namespace ampelora {

bool Eliminator::worth_a_block(int pr, int step) const {
    const int live = cols_used_ - (step - 1);
    if (live < kMinBlockColumns) return false;
    if (len_[pr] * kBlockDensity >= live) return true;
    int hits = 0;
    for (const std::uint64_t w : col_rows_[row_arg_[pr]]) hits += std::popcount(w);
    return hits * kBlockHits >= rows_;
}

void Eliminator::enter_block(const EquationSystem& sys) {
    in_block_ = true;
    block_cols_ = 0;
    for (int l = 1; l <= cols_used_; ++l) {
        if (test_bit(pivot_cols_done_, l)) {
            block_index_[l] = -1;
        } else {
            block_index_[l] = static_cast<std::int16_t>(block_cols_);
            block_col_[block_cols_++] = static_cast<std::uint16_t>(l);
        }
    }
    for (int w = 0; w < words_; ++w) outside_[w] = col_range_[w] & pivot_cols_done_[w];
    row_stride_ = (rows_ + kChunk) & ~(kChunk - 1);
    block_words_ = block_cols_ / 64 + 1;
    live_ = bit_range(0, block_cols_ - 1);
    std::fill(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(block_cols_) * row_stride_, 0.0);
    std::fill(rhs_.begin(), rhs_.end(), 0.0);
    std::copy_n(sys.eq_rhs.begin(), rows_ + 1, rhs_.begin());
    rows_with_block_negative_.fill(0);
    stale_rows_.fill(0);

    for (int j = 1; j <= rows_; ++j) {
        Bits& neg = block_negative_[j];
        neg.fill(0);
        Bits& reach = block_reach_[j];
        reach.fill(0);
        // The lists keep only the columns outside the block from here on.
        std::uint16_t* lj = list(j);
        std::uint16_t* pj = position(j);
        double* vj = values(j);
        int len = 0;
        for (int k = 0; k < len_[j]; ++k) {
            const int l = lj[k];
            const int bi = block_index_[l];
            if (bi < 0) {
                pj[l] = static_cast<std::uint16_t>(len);
                vj[len] = vj[k];
                lj[len++] = static_cast<std::uint16_t>(l);
                continue;
            }
            column(bi)[j] = vj[k];
            set_bit(reach, bi);
        }
        len_[j] = len;
        block_max_at_[j] = row_arg_[j] > 0 && block_index_[row_arg_[j]] >= 0 ? block_index_[row_arg_[j]] : 0;
        if (test_bit(rows_with_negative_, j)) {
            Bits& out = negative_[j];
            for_each_bit(out, words_, [&](int l) {
                if (block_index_[l] >= 0) set_bit(neg, block_index_[l]);
            });
            for (int w = 0; w < words_; ++w) out[w] &= outside_[w];
            put_bit(rows_with_negative_, j, any_bit(out, words_));
            put_bit(rows_with_block_negative_, j, any_bit(neg, block_words_));
        }
    }
}

void Eliminator::normalize_block_pivot_row(int pr, double pv) {
    Bits nz{};
    Bits sign{};
    Bits underflow{};
    pivot_len_ = 0;
    pivot_smallest_ = 1.0;
    Bits reach;
    for (int w = 0; w < kBitSetWords; ++w) reach[w] = block_reach_[pr][w] & live_[w];
    for_each_bit(reach, block_words_, [&](int k) {
        double& x = column(k)[pr];
        if (x == 0.0) return;
        const double q = x / pv;
        if (std::signbit(q)) set_bit(sign, k);
        if (q == 0.0) {
            x = 0.0;
            set_bit(underflow, k);
            return;
        }
        x = q;
        set_bit(nz, k);
        pivot_dense_[k] = q;
        pivot_smallest_ = std::min(pivot_smallest_, std::fabs(q));
        // The pivot column itself becomes +0 in every other row directly.
        if (k == block_kp_) return;
        pivot_vals_[pivot_len_] = q;
        pivot_offsets_[pivot_len_] = static_cast<std::size_t>(k) * row_stride_;
        pivot_places_[pivot_len_++] = k;
    });
    // The zeros divided by the pivot: their signs flip with a negative one.
    const Bits columns = bit_range(0, block_cols_ - 1);
    const std::uint64_t flip = std::signbit(pv) ? ~std::uint64_t{0} : 0;
    Bits& neg = block_negative_[pr];
    for (int w = 0; w < block_words_; ++w) {
        const std::uint64_t was_zero = columns[w] & ~nz[w] & ~underflow[w];
        sign[w] |= (neg[w] ^ flip) & was_zero;
        neg[w] = sign[w] & ~nz[w];
    }
    put_bit(rows_with_block_negative_, pr, any_bit(neg, block_words_));
    block_pivot_mask_ = nz;
    block_pivot_sign_ = sign;
    for (int w = 0; w < kBitSetWords; ++w) {
        keep_if_negative_[w] = sign[w] & ~nz[w];
        keep_if_positive_[w] = ~sign[w] & ~nz[w];
    }

    // Outside the block the pivot row holds only zeros.
    Bits& out = negative_[pr];
    if (std::signbit(pv)) {
        for (int w = 0; w < words_; ++w) out[w] = ~out[w] & outside_[w];
    }
    put_bit(rows_with_negative_, pr, any_bit(out, words_));
    outside_pivot_sign_ = out;
    rhs_[pr] /= pv;
    put_bit(rhs_negative_zero_, pr, is_negative_zero(rhs_[pr]));
}

bool Eliminator::block_eliminate(int pr) {
    used_[pr] = 1;
    clear_bit(unused_rows_, pr);
    set_pivot_key(pr, 0.0);
    pivot_row_ = pr;
    const int kp = block_max_at_[pr];
    block_kp_ = kp;
    pivot_col_ = block_col_[kp];
    set_bit(pivot_cols_done_, pivot_col_);
    block_pivot_row_[kp] = pr;
    normalize_block_pivot_row(pr, column(kp)[pr]);
    clear_bit(live_, kp);
    const double prhs = rhs_[pr];

    // The block holds its zeros as +0, so the rows with a nonzero factor
    // can be read off the pivot column. Every row but the pivot row is left
    // with +0 there, as f - f * 1 is.
    double* pc = column(kp);
    Bits hit;
    kernels_.take_column(pc, row_stride_, factor_.data(), hit, factor_negative_);
    clear_bit(hit, pr);
    factor_[pr] = 0.0;
    pc[pr] = 1.0;
    Bits zero_rows{};
    for (int w = 0; w < row_words_; ++w) zero_rows[w] = row_range_[w] & ~hit[w];
    clear_bit(zero_rows, pr);

    Bits signed_zero_rows{};
    for (int w = 0; w < row_words_; ++w) signed_zero_rows[w] = zero_rows[w] & rows_with_block_negative_[w];
    for_each_bit(signed_zero_rows, row_words_, [&](int j) {
        if (test_bit(block_negative_[j], kp)) set_bit(factor_negative_, j);
    });
    update_block_zero_factor_rows(zero_rows, prhs);
    Bits signed_hits{};
    for (int w = 0; w < row_words_; ++w) signed_hits[w] = hit[w] & rows_with_block_negative_[w];
    for_each_bit(signed_hits, row_words_, [&](int j) { update_block_hit_negatives(j, factor_[j]); });
    update_block_columns(hit, prhs);
    return refresh_block_maxima(hit);
}

void Eliminator::update_block_zero_factor_rows(const Bits& zero_rows, double prhs) {
    const auto zero_factor_negative = [&](int j) { return test_bit(factor_negative_, j); };
    // Right-hand sides of the rows whose factor is a signed zero.
    if (!is_finite(prhs)) {
        for_each_bit(zero_rows, row_words_, [&](int j) {
            rhs_[j] -= (zero_factor_negative(j) ? -0.0 : 0.0) * prhs;
            put_bit(rhs_negative_zero_, j, is_negative_zero(rhs_[j]));
        });
    } else {
        Bits changing{};
        for (int w = 0; w < row_words_; ++w) changing[w] = zero_rows[w] & rhs_negative_zero_[w];
        for_each_bit(changing, row_words_, [&](int j) {
            if (zero_factor_negative(j) != std::signbit(prhs)) {
                rhs_[j] = 0.0;
                clear_bit(rhs_negative_zero_, j);
            }
        });
    }
    // Zeros outside the block, in every row: the pivot row is zero there.
    // With a positive pivot sign everywhere, a positive factor changes nothing.
    const bool outside_signs = any_bit(outside_pivot_sign_, words_);
    Bits outside_rows = rows_with_negative_;
    clear_bit(outside_rows, pivot_row_);
    for_each_bit(outside_rows, row_words_, [&](int j) {
        const bool negative_factor = test_bit(factor_negative_, j);
        if (!negative_factor && !outside_signs) return;
        if (!keep_only(negative_[j], outside_pivot_sign_, negative_factor)) clear_bit(rows_with_negative_, j);
    });
    // Zeros inside the block of the rows with a zero factor.
    Bits signed_rows{};
    for (int w = 0; w < row_words_; ++w) signed_rows[w] = zero_rows[w] & rows_with_block_negative_[w];
    for_each_bit(signed_rows, row_words_, [&](int j) {
        Bits& neg = block_negative_[j];
        if (!keep_only(neg, block_pivot_sign_, zero_factor_negative(j))) clear_bit(rows_with_block_negative_, j);
    });
}

// The -0 of a row with a nonzero factor f: where the pivot row is zero,
// -0 - (f * ±0) stays -0 when the product is +0; where it is nonzero the
// result is nonzero, or (the product underflowing) -0 only for a +0 product.
void Eliminator::update_block_hit_negatives(int j, double f) {
    Bits& neg = block_negative_[j];
    const Bits& keep = std::signbit(f) ? keep_if_negative_ : keep_if_positive_;
    Bits met;
    std::uint64_t any_met = 0;
    std::uint64_t any_left = 0;
    for (int w = 0; w < kBitSetWords; ++w) {
        met[w] = neg[w] & block_pivot_mask_[w];
        any_met |= met[w];
        any_left |= neg[w] &= keep[w];
    }
    // Only a product that underflows can leave a -0 where the pivot row is
    // nonzero; with the smallest of its entries none does.
    if (any_met && std::fabs(f) * pivot_smallest_ == 0.0) {
        for_each_bit(met, block_words_, [&](int k) {
            const double y = f * pivot_dense_[k];
            if (y == 0.0 && !std::signbit(y)) {
                set_bit(neg, k);
                any_left = 1;
            }
        });
    }
    if (!any_left) clear_bit(rows_with_block_negative_, j);
}

// The arithmetic of the step, over every stretch of kChunk rows holding a
// row with a nonzero factor; the other rows there have the factor +0, which
// leaves their entries as they are. Stretches with rows not yet used also
// note the largest updated magnitude of each row.
void Eliminator::update_block_columns(const Bits& hit, double prhs) {
    int count = 0;
    for (int w = 0; w < row_words_; ++w) {
        std::uint64_t rows = hit[w];
        const std::uint64_t open = unused_rows_[w];
        while (rows) {
            const int shift = std::countr_zero(rows) & ~(kChunk - 1);
            const std::uint64_t chunk = std::uint64_t{15} << shift;
            chunks_[count++] = (64 * w + shift) | ((open & rows & chunk) ? kTrackedChunk : 0);
            rows &= ~chunk;
        }
    }
    const ChunkUpdate u{block_.data(),   pivot_offsets_.data(), pivot_vals_.data(), pivot_places_.data(),
                        pivot_len_,      chunks_.data(),        count,              factor_.data(),
                        chunk_most_.data(), chunk_where_.data()};
    kernels_.update(u);
    kernels_.update_rhs(rhs_.data(), factor_.data(), chunks_.data(), count, prhs, rhs_negative_zero_);
}

// The largest magnitude of each row not yet used that the step changed,
// from its old one and the largest among its updated entries. Returns
// false once one of them overflowed.
bool Eliminator::refresh_block_maxima(const Bits& hit) {
    bool finite = true;
    Bits rows{};
    for (int w = 0; w < row_words_; ++w) rows[w] = hit[w] & unused_rows_[w];
    for_each_bit(rows, row_words_, [&](int j) {
        for (int w = 0; w < kBitSetWords; ++w) block_reach_[j][w] |= block_pivot_mask_[w];
        const double most = chunk_most_[j];
        const int where = static_cast<int>(chunk_where_[j]);
        const double old = row_max_[j];
        const int old_at = block_max_at_[j];
        if (test_bit(stale_rows_, j)) {
            // Above the bound the updated entries alone decide.
            if (most > old) {
                row_max_[j] = most;
                block_max_at_[j] = where;
                clear_bit(stale_rows_, j);
            }
        } else if (most > old || (most == old && where > old_at)) {
            row_max_[j] = most;
            block_max_at_[j] = where;
        } else if (test_bit(block_pivot_mask_, old_at)) {
            // The old maximum was updated and may have shrunk: it stays as a bound.
            set_bit(stale_rows_, j);
        }
        finite = finite && is_finite(row_max_[j]);
        set_pivot_key(j, row_max_[j]);
    });
    return finite;
}

void Eliminator::rescan_block_max(int j) {
    double best = 0.0;
    int at = 0;
    Bits reach;
    for (int w = 0; w < kBitSetWords; ++w) reach[w] = block_reach_[j][w] & live_[w];
    for_each_bit(reach, block_words_, [&](int k) {
        const double m = std::fabs(column(k)[j]);
        if (m >= best) {
            best = m;
            at = k;
        }
    });
    row_max_[j] = best;
    block_max_at_[j] = at;
    clear_bit(stale_rows_, j);
    set_pivot_key(j, best);
}

void Eliminator::write_back_block(EquationSystem& sys) const {
    std::copy_n(rhs_.begin() + 1, rows_, sys.eq_rhs.begin() + 1);
    for (int j = 1; j <= rows_; ++j) {
        double* r = sys.row(j);
        const std::uint16_t* lj = list(j);
        const double* vj = values(j);
        for (int k = 0; k < len_[j]; ++k) r[lj[k]] = vj[k];
    }
    // The matrix holds +0 where the block does not say otherwise; an
    // eliminated column holds +0 but for the 1 of its pivot row.
    for (int k = 0; k < block_cols_; ++k) {
        const double* c = column(k);
        const std::size_t l = block_col_[k];
        if (!test_bit(live_, k)) {
            sys.row(block_pivot_row_[k])[l] = c[block_pivot_row_[k]];
            continue;
        }
        Bits nz;
        kernels_.nonzero(c, row_stride_, nz);
        for_each_bit(nz, row_words_, [&](int j) { sys.row(j)[l] = c[j]; });
    }
    for_each_bit(rows_with_block_negative_, row_words_, [&](int j) {
        double* r = sys.row(j);
        for_each_bit(block_negative_[j], block_words_, [&](int k) { r[block_col_[k]] = -0.0; });
    });
    for_each_bit(rows_with_negative_, row_words_, [&](int j) {
        double* r = sys.row(j);
        for_each_bit(negative_[j], words_, [&](int l) { r[l] = -0.0; });
    });
}

void Eliminator::read_out_block(EquationSystem& sys) const {
    // The first block column each row is nonzero in: the column it was the
    // pivot row of, or an earlier one not eliminated.
    std::array<int, kDim> first_block;
    first_block.fill(kDim);
    for (int k = 0; k < block_cols_; ++k) {
        if (!test_bit(live_, k)) first_block[block_pivot_row_[k]] = k;
    }
    for_each_bit(live_, block_words_, [&](int k) {
        Bits nz;
        kernels_.nonzero(column(k), row_stride_, nz);
        for_each_bit(nz, row_words_, [&](int j) { first_block[j] = std::min(first_block[j], k); });
    });
    for (int i = 1; i <= rows_; ++i) {
        int first = kDim;
        double value = 0.0;
        const std::uint16_t* li = list(i);
        const double* vi = values(i);
        for (int k = 0; k < len_[i]; ++k) {
            if (li[k] < first) {
                first = li[k];
                value = vi[k];
            }
        }
        const int k = first_block[i];
        if (k < block_cols_ && block_col_[k] < first) {
            first = block_col_[k];
            value = column(k)[i];
        }
        if (first < kDim) sys.eq_solution[first] = sys.eq_rhs[i] / value;
    }
}

}  // namespace ampelora
