#include "solver/linear/elimination.h"

#include <algorithm>
#include <cmath>

#include "solver/linear/float_tests.h"

namespace ampelora {

// Why the shortcuts below give the dense result bit for bit, as long as
// every coefficient is finite:
//  - x - f*p with f*p == ±0 leaves a nonzero x unchanged, so a row needs
//    arithmetic only where the pivot row is nonzero, and none when f == ±0;
//  - a zero x stays -0 exactly when it was -0 and f*p is +0, that is when
//    the signs of f and p agree: a word-wide AND over the sign bits;
//  - a right-hand side changes under f == ±0 only when it is -0, or when
//    the pivot row's right-hand side is not finite;
//  - the normalized pivot row has magnitudes <= 1, so f*p never overflows.
// Once a coefficient overflows (and 0*inf would give NaN), the remaining
// steps run over the whole matrix as written.

Eliminator::Eliminator(KernelChoice kernels)
    : vals_(static_cast<std::size_t>(kDim) * kDim),
      cols_(static_cast<std::size_t>(kDim) * kDim),
      pos_(static_cast<std::size_t>(kDim) * kDim),
      len_(kDim),
      nonzero_(kDim),
      negative_(kDim),
      col_rows_(kDim),
      row_max_(kDim),
      row_arg_(kDim),
      used_(kDim),
      pivot_key_(kDim + 4),
      pivot_cols_(kDim),
      pivot_vals_(kDim),
      kernels_(pick_elimination_kernels(kernels)),
      block_(static_cast<std::size_t>(kDim) * (kDim + 4)),
      block_col_(kDim),
      block_index_(kDim),
      block_pivot_row_(kDim),
      block_negative_(kDim),
      block_max_at_(kDim),
      block_reach_(kDim),
      pivot_dense_(kDim),
      pivot_offsets_(kDim),
      pivot_places_(kDim),
      factor_(kDim + 4),
      rhs_(kDim + 4),
      chunks_(kDim / kChunk + 2),
      chunk_most_(kDim + 4),
      chunk_where_(kDim + 4) {}

void Eliminator::solve(EquationSystem& sys) {
    sys.clean_size = -1;
    rows_ = std::clamp(sys.eq_rows, 0, kDim - 1);
    cols_used_ = std::clamp(sys.eq_cols, 0, kDim - 1);
    words_ = cols_used_ / 64 + 1;
    row_words_ = rows_ / 64 + 1;
    col_range_ = bit_range(1, cols_used_);
    row_range_ = bit_range(1, rows_);
    unused_rows_ = row_range_;
    for (int k = 0; k <= rows_; ++k) sys.pivot_list[k] = 0;

    in_block_ = false;
    pivot_cols_done_.fill(0);

    int step = 0;
    if (rows_ <= kDenseUpTo) {
        // Small systems: the bookkeeping would cost more than it saves.
        std::fill(used_.begin(), used_.begin() + rows_ + 1, 0);
        finish_dense(sys, step);
        return;
    }
    bool finite = load(sys);
    reset_pivot_keys();
    while (finite) {
        const int pr = next_pivot_row();
        if (pr == 0) break;
        sys.pivot_list[step++] = pr;
        if (!in_block_ && worth_a_block(pr, step)) enter_block(sys);
        finite = in_block_ ? block_eliminate(pr) : eliminate(sys, pr);
    }
    if (in_block_) {
        write_back_block(sys);
    } else {
        write_back(sys);
    }
    if (!finite) {
        finish_dense(sys, step);
        return;
    }
    if (in_block_) {
        read_out_block(sys);
    } else {
        read_out(sys);
    }
}

bool Eliminator::load(EquationSystem& sys) {
    for (int c = 0; c <= cols_used_; ++c) col_rows_[c].fill(0);
    rows_with_negative_.fill(0);
    rhs_negative_zero_.fill(0);
    bool finite = true;
    for (int j = 1; j <= rows_; ++j) {
        double* r = sys.row(j);
        std::uint16_t* lj = list(j);
        std::uint16_t* pj = position(j);
        Bits& nz = nonzero_[j];
        Bits& neg = negative_[j];
        nz.fill(0);
        neg.fill(0);
        int len = 0;
        double best = 0.0;
        int arg = 0;
        double* vj = values(j);
        const auto take = [&](int l) {
            const double v = r[l];
            if (v != 0.0) {
                r[l] = 0.0;
                pj[l] = static_cast<std::uint16_t>(len);
                vj[len] = v;
                lj[len++] = static_cast<std::uint16_t>(l);
                set_bit(nz, l);
                set_bit(col_rows_[l], j);
                const double m = std::fabs(v);
                if (!is_finite(m)) {
                    finite = false;
                } else if (m >= best) {
                    best = m;
                    arg = l;
                }
            } else if (std::signbit(v)) {
                set_bit(neg, l);
                r[l] = 0.0;
            }
        };
        // Most entries are +0, all bits clear: only the others are looked at.
        Bits present;
        kernels_.mark_present(r, cols_used_ + 1, present);
        clear_bit(present, 0);
        for_each_bit(present, words_, take);
        len_[j] = len;
        row_max_[j] = best;
        row_arg_[j] = arg;
        used_[j] = 0;
        if (any_bit(neg, words_)) set_bit(rows_with_negative_, j);
        note_rhs(sys, j);
    }
    return finite;
}

void Eliminator::note_rhs(const EquationSystem& sys, int j) {
    put_bit(rhs_negative_zero_, j, is_negative_zero(sys.eq_rhs[j]));
}

double Eliminator::value(int r, int c) const {
    if (test_bit(nonzero_[r], c)) return values(r)[pos_[static_cast<std::size_t>(r) * kDim + c]];
    return test_bit(negative_[r], c) ? -0.0 : 0.0;
}

// The pivot search over the rows' maxima, 0 for used rows: the largest,
// and of equal ones the last, as the row-major search with >= picks.
void Eliminator::reset_pivot_keys() {
    std::fill(pivot_key_.begin(), pivot_key_.end(), 0.0);
    for (int j = 1; j <= rows_; ++j) pivot_key_[j] = row_max_[j];
}

void Eliminator::set_pivot_key(int j, double key) { pivot_key_[j] = key; }

int Eliminator::next_pivot_row() {
    for (;;) {
        const double best = kernels_.largest(pivot_key_.data(), (rows_ + 4) & ~3);
        if (best == 0.0) return 0;
        int pr = rows_;
        while (pivot_key_[pr] != best) --pr;
        // Every other row's true maximum is at most its key, so the last row
        // holding the largest key is the pivot row once its key is exact.
        if (!in_block_ || !test_bit(stale_rows_, pr)) return pr;
        rescan_block_max(pr);
    }
}

void Eliminator::normalize_pivot_row(EquationSystem& sys, int pr, double pv) {
    std::uint16_t* lp = list(pr);
    std::uint16_t* pp = position(pr);
    double* vp = values(pr);
    Bits& nz = nonzero_[pr];
    Bits& neg = negative_[pr];
    // Zeros divided by a negative pivot change sign.
    if (std::signbit(pv)) {
        for (int w = 0; w < words_; ++w) neg[w] = ~neg[w] & col_range_[w];
    }
    int len = len_[pr];
    for (int k = 0; k < len;) {
        const int l = lp[k];
        const double v = vp[k] / pv;
        if (v == 0.0) {
            // Underflow: the entry leaves the list as a signed zero.
            clear_bit(nz, l);
            clear_bit(col_rows_[l], pr);
            put_bit(neg, l, std::signbit(v));
            --len;
            lp[k] = lp[len];
            vp[k] = vp[len];
            pp[lp[k]] = static_cast<std::uint16_t>(k);
            continue;
        }
        vp[k] = v;
        ++k;
    }
    len_[pr] = len;
    for (int w = 0; w < words_; ++w) neg[w] &= ~nz[w];
    put_bit(rows_with_negative_, pr, any_bit(neg, words_));
    sys.eq_rhs[pr] /= pv;
    note_rhs(sys, pr);

    pivot_sign_ = neg;
    for (int k = 0; k < len; ++k) {
        const int l = lp[k];
        pivot_cols_[k] = static_cast<std::uint16_t>(l);
        pivot_vals_[k] = vp[k];
        if (std::signbit(vp[k])) set_bit(pivot_sign_, l);
    }
    pivot_len_ = len;
}

bool Eliminator::eliminate(EquationSystem& sys, int pr) {
    used_[pr] = 1;
    clear_bit(unused_rows_, pr);
    set_pivot_key(pr, 0.0);
    pivot_row_ = pr;
    pivot_col_ = row_arg_[pr];
    set_bit(pivot_cols_done_, pivot_col_);
    normalize_pivot_row(sys, pr, value(pr, pivot_col_));
    const double prhs = sys.eq_rhs[pr];

    // The update clears the pivot column, so take its rows first.
    Bits hit = col_rows_[pivot_col_];
    clear_bit(hit, pr);
    Bits zero_rows{};
    for (int w = 0; w < row_words_; ++w) zero_rows[w] = row_range_[w] & ~hit[w];
    clear_bit(zero_rows, pr);

    update_zero_factor_rows(sys, zero_rows, prhs);
    bool finite = true;
    for_each_bit(hit, row_words_, [&](int j) {
        const double f = value(j, pivot_col_);
        sys.eq_rhs[j] -= f * prhs;
        note_rhs(sys, j);
        finite = update_row(j, f) && finite;
    });
    return finite;
}

void Eliminator::update_zero_factor_rows(EquationSystem& sys, const Bits& rows, double prhs) {
    const int pc = pivot_col_;
    const auto factor = [&](int j) { return test_bit(negative_[j], pc) ? -0.0 : 0.0; };
    if (!is_finite(prhs)) {
        for_each_bit(rows, row_words_, [&](int j) {
            sys.eq_rhs[j] -= factor(j) * prhs;
            note_rhs(sys, j);
        });
    } else {
        // -0 - (f * prhs) is +0 when the product is -0.
        Bits changing{};
        for (int w = 0; w < row_words_; ++w) changing[w] = rows[w] & rhs_negative_zero_[w];
        for_each_bit(changing, row_words_, [&](int j) {
            if (std::signbit(factor(j)) != std::signbit(prhs)) {
                sys.eq_rhs[j] = 0.0;
                clear_bit(rhs_negative_zero_, j);
            }
        });
    }

    Bits signed_rows{};
    for (int w = 0; w < row_words_; ++w) signed_rows[w] = rows[w] & rows_with_negative_[w];
    for_each_bit(signed_rows, row_words_, [&](int j) {
        Bits& neg = negative_[j];
        if (test_bit(neg, pc)) {
            for (int w = 0; w < words_; ++w) neg[w] &= pivot_sign_[w];
        } else {
            for (int w = 0; w < words_; ++w) neg[w] &= ~pivot_sign_[w];
        }
        if (!any_bit(neg, words_)) clear_bit(rows_with_negative_, j);
    });
}

bool Eliminator::update_row(int j, double f) {
    double* vj = values(j);
    std::uint16_t* lj = list(j);
    std::uint16_t* pj = position(j);
    Bits& nz = nonzero_[j];
    Bits& neg = negative_[j];
    const Bits& pmask = nonzero_[pivot_row_];
    const bool signed_zeros = test_bit(rows_with_negative_, j);
    if (signed_zeros) {
        // Columns where the pivot row is zero: keep -0 where the signs agree.
        const std::uint64_t fs = std::signbit(f) ? ~std::uint64_t{0} : 0;
        for (int w = 0; w < words_; ++w) neg[w] &= pmask[w] | ~(fs ^ pivot_sign_[w]);
    }

    bool finite = true;
    double best = 0.0;  // largest magnitude among the updated entries
    int arg = 0;
    int len = len_[j];
    for (int k = 0; k < pivot_len_; ++k) {
        const int l = pivot_cols_[k];
        const double y = f * pivot_vals_[k];
        double v;
        if (test_bit(nz, l)) {
            const int at = pj[l];
            v = vj[at] - y;
            vj[at] = v;
            if (v == 0.0) {
                // x - y == 0 with x nonzero means x == y, which gives +0.
                const int last = lj[--len];
                lj[at] = static_cast<std::uint16_t>(last);
                vj[at] = vj[len];
                pj[last] = static_cast<std::uint16_t>(at);
                clear_bit(nz, l);
                clear_bit(col_rows_[l], j);
                continue;
            }
        } else if (y != 0.0) {
            v = -y;
            set_bit(nz, l);
            set_bit(col_rows_[l], j);
            if (signed_zeros) clear_bit(neg, l);
            pj[l] = static_cast<std::uint16_t>(len);
            vj[len] = v;
            lj[len++] = static_cast<std::uint16_t>(l);
        } else {
            // The product underflowed: -0 - (-0) is +0.
            if (signed_zeros && std::signbit(y)) clear_bit(neg, l);
            continue;
        }
        const double m = std::fabs(v);
        finite = finite && is_finite(m);
        if (m > best || (m == best && l > arg)) {
            best = m;
            arg = l;
        }
    }
    len_[j] = len;
    if (signed_zeros && !any_bit(neg, words_)) clear_bit(rows_with_negative_, j);

    if (!used_[j]) {
        // The old maximum still stands unless its entry was among the updated.
        const int old_arg = row_arg_[j];
        if (old_arg != 0 && test_bit(pmask, old_arg)) {
            rescan_max(j);
        } else if (best > row_max_[j] || (best == row_max_[j] && arg > old_arg)) {
            row_max_[j] = best;
            row_arg_[j] = arg;
            set_pivot_key(j, best);
        }
    }
    return finite;
}

void Eliminator::rescan_max(int j) {
    const double* vj = values(j);
    const std::uint16_t* lj = list(j);
    double best = 0.0;
    int arg = 0;
    for (int k = 0; k < len_[j]; ++k) {
        const double m = std::fabs(vj[k]);
        if (m > best || (m == best && lj[k] > arg)) {
            best = m;
            arg = lj[k];
        }
    }
    row_max_[j] = best;
    row_arg_[j] = arg;
    set_pivot_key(j, best);
}

void Eliminator::write_back(EquationSystem& sys) const {
    for (int j = 1; j <= rows_; ++j) {
        double* r = sys.row(j);
        const std::uint16_t* lj = list(j);
        const double* vj = values(j);
        for (int k = 0; k < len_[j]; ++k) r[lj[k]] = vj[k];
    }
    for_each_bit(rows_with_negative_, row_words_, [&](int j) {
        double* r = sys.row(j);
        for_each_bit(negative_[j], words_, [&](int l) { r[l] = -0.0; });
    });
}

void Eliminator::read_out(EquationSystem& sys) const {
    for (int i = 1; i <= rows_; ++i) {
        if (len_[i] == 0) continue;
        const std::uint16_t* li = list(i);
        const int k = static_cast<int>(std::min_element(li, li + len_[i]) - li);
        sys.eq_solution[li[k]] = sys.eq_rhs[i] / values(i)[k];
    }
}

void Eliminator::finish_dense(EquationSystem& sys, int step) {
    const int rows = rows_;
    const int cols = cols_used_;
    for (;;) {
        double best = 0.0;
        int pr = 0;
        int pc = 0;
        for (int j = 1; j <= rows; ++j) {
            if (used_[j]) continue;
            const double* r = sys.row(j);
            for (int l = 1; l <= cols; ++l) {
                if (std::fabs(r[l]) >= best) {
                    best = std::fabs(r[l]);
                    pr = j;
                    pc = l;
                }
            }
        }
        if (best == 0.0) break;
        sys.pivot_list[step++] = pr;
        used_[pr] = 1;

        double* p = sys.row(pr);
        const double pv = p[pc];
        for (int l = 1; l <= cols; ++l) p[l] /= pv;
        sys.eq_rhs[pr] /= pv;
        for (int j = 1; j <= rows; ++j) {
            if (j == pr) continue;
            double* r = sys.row(j);
            const double f = r[pc];
            for (int l = 1; l <= cols; ++l) r[l] -= f * p[l];
            sys.eq_rhs[j] -= f * sys.eq_rhs[pr];
        }
    }
    for (int i = 1; i <= rows; ++i) {
        const double* r = sys.row(i);
        for (int l = 1; l <= cols; ++l) {
            if (r[l] != 0.0) {
                sys.eq_solution[l] = sys.eq_rhs[i] / r[l];
                break;
            }
        }
    }
}

int Eliminator::classify(const EquationSystem& sys) const {
    const int rows = std::clamp(sys.eq_rows, 0, kDim - 1);
    const int cols = std::clamp(sys.eq_cols, 0, kDim - 1);
    for (int i = 1; i <= rows; ++i) {
        const int count = kernels_.nonzeros_up_to_two(sys.row(i) + 1, cols);
        if (count == 0) return 1;
        if (count >= 2) return 2;
    }
    return 0;
}

}  // namespace ampelora
