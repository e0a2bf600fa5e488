#include "solver/linear/exact_enclosure.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "solver/linear/exact_unfold.h"

namespace ampelora {

namespace {

// A pivot must be known to half the working precision and within 1/16 of
// its row's largest entry, which keeps the growth of the enclosures in check.
constexpr long double kPivotThreshold = 1.0L / 16;

// What the magnitude is at least: entries that may be zero weigh nothing
// in the threshold.
template <int L, typename T>
T approx_magnitude(const Ball<L, T>& b) {
    const T low = wide_lower<L, T>(b.mid) - b.rad;
    return low > 0 ? low : 0;
}

}  // namespace

// read(r, take, rhs) calls take(col, value) for row r's entries in any
// order and sets its right-hand side; false at a value that is not finite.
template <int L, typename T>
template <typename Read>
bool EnclosureSolver<L, T>::load(const Read& read, const std::vector<int>* scale, bool replaying) {
    const int n = n_;
    // A replay overwrites the slots the last solve left (each fill and
    // multiplier is written before it is read) instead of clearing them.
    if (!replaying) values_.clear();
    std::size_t loaded = 0;
    read_cols_.clear();
    if (!replaying) {
        // Rows are never dropped: each keeps its room for the next, larger solve.
        if (rows_.size() < static_cast<std::size_t>(n)) rows_.resize(static_cast<std::size_t>(n));
        row_max_.assign(static_cast<std::size_t>(n), 0);
    }
    row_shift_.assign(static_cast<std::size_t>(n), 0);
    const auto put = [&](double v) {
        if (loaded < values_.size())
            values_[loaded] = Ball<L, T>::of(v);
        else
            values_.push_back(Ball<L, T>::of(v));
        ++loaded;
    };
    const auto take = [&](int col, double v) {
        read_cols_.push_back(col);
        put(v);
    };
    for (int r = 0; r < n; ++r) {
        const int first = static_cast<int>(loaded);
        double rhs = 0;
        if (!read(r, take, rhs) || !std::isfinite(rhs)) return false;
        const int end = static_cast<int>(loaded);
        read_cols_.push_back(-1);
        put(rhs);
        if (scale != nullptr) {
            for (int k = first; k < end; ++k) wide_scale(values_[k].mid, (*scale)[read_cols_[k]]);
            // Rows scaled by a power of two so that their largest term is near 1.
            long double largest = 0;
            for (int k = first; k <= end; ++k) largest = std::max(largest, wide_upper_long(values_[k].mid));
            if (largest > 0) {
                const int shift = -wide_detail::binary_exponent(largest);
                for (int k = first; k <= end; ++k) wide_scale(values_[k].mid, shift);
                row_shift_[r] = shift;
            }
        }
        if (replaying) continue;
        Row& row = rows_[r];
        row.entries.clear();
        for (int k = first; k < end; ++k) row.entries.push_back({read_cols_[k], k});
        std::sort(row.entries.begin(), row.entries.end(), [](const Entry& x, const Entry& y) { return x.col < y.col; });
        row.rhs = end;
        for (const Entry& e : row.entries) row_max_[r] = std::max(row_max_[r], approx_magnitude(values_[e.slot]));
    }
    // The elimination's fill and multipliers come to two or three times what
    // was read, and its steps to about as many: room for them at once spares
    // the copies of growing vectors.
    if (!replaying) {
        values_.reserve(4 * values_.size());
        ops_.reserve(4 * values_.size());
    }
    return true;
}

template <int L, typename T>
int EnclosureSolver<L, T>::new_slot(const Ball<L, T>& v) {
    values_.push_back(v);
    return static_cast<int>(values_.size()) - 1;
}

template <int L, typename T>
const typename EnclosureSolver<L, T>::Entry* EnclosureSolver<L, T>::find(const Row& row, int col) const {
    return find_entry(row, col);
}

template <int L, typename T>
bool EnclosureSolver<L, T>::acceptable(T row_max, const Ball<L, T>& v, bool last) const {
    constexpr T kNarrow = wide_detail::pow2_as<T>(-32 * L), kLastNarrow = wide_detail::pow2_as<T>(-kLastPivotBits);
    const T low = wide_lower<L, T>(v.mid);
    return low > 0 && v.rad <= low * (last ? kLastNarrow : kNarrow) && low >= row_max * kPivotThreshold;
}

// Markowitz search as in the exact elimination, restricted to acceptable
// pivots; among equal costs the one largest against its row wins.
template <int L, typename T>
bool EnclosureSolver<L, T>::choose_pivot(Pivot& pivot) {
    long best_cost = -1;
    T best_ratio = 0;
    int looked = 0;
    auto consider = [&](int r, const Entry& e, long cost) {
        const Ball<L, T>& v = values_[e.slot];
        if (!acceptable(row_max_[r], v)) return;
        const T ratio = approx_magnitude(v) / row_max_[r];
        if (best_cost < 0 || cost < best_cost || (cost == best_cost && ratio > best_ratio)) {
            best_cost = cost;
            best_ratio = ratio;
            pivot = {r, e.col};
        }
    };
    if (row_bucket_.head[0] >= 0 || col_bucket_.head[0] >= 0) return false;
    while (plan_ != nullptr && plan_at_ < plan_->size()) {
        const auto [r, c] = (*plan_)[plan_at_++];
        if (!row_active_[r] || !col_active_[c]) continue;
        const Entry* e = find(rows_[r], c);
        if (e == nullptr || !acceptable(row_max_[r], values_[e->slot])) continue;
        pivot = {r, c};
        return true;
    }
    const int limit = static_cast<int>(row_bucket_.head.size());
    for (int k = 1; k < limit; ++k) {
        for (int r = row_bucket_.head[k]; r >= 0; r = row_bucket_.next[r]) {
            for (const Entry& e : rows_[r].entries)
                consider(r, e, static_cast<long>(k - 1) * (col_bucket_.count[e.col] - 1));
            if (++looked >= 4 && best_cost >= 0) break;
        }
        for (int c = col_bucket_.head[k]; c >= 0; c = col_bucket_.next[c]) {
            for (int r : col_rows_[c]) {
                if (!row_active_[r]) continue;
                if (const Entry* e = find(rows_[r], c)) consider(r, *e, static_cast<long>(k - 1) * (row_bucket_.count[r] - 1));
            }
            if (++looked >= 4 && best_cost >= 0) break;
        }
        if (best_cost >= 0 && (best_cost <= static_cast<long>(k) * k || looked >= 4)) return true;
    }
    if (best_cost >= 0) return true;
    // The last pivot only divides its own row once: an enclosure that
    // excludes zero by a margin serves there, however many bits the
    // cancellation that left it took.
    if (retired_.size() + 1 != static_cast<std::size_t>(n_)) return false;
    const int r = row_bucket_.head[1];
    if (r < 0 || !acceptable(row_max_[r], values_[rows_[r].entries[0].slot], true)) return false;
    pivot = {r, rows_[r].entries[0].col};
    return true;
}

// target -= (target's pivot-column entry / pivot) * pivot row, each step
// written to the trace.
template <int L, typename T>
bool EnclosureSolver<L, T>::update_row(int target, const Pivot& pivot) {
    Row& t = rows_[target];
    const Row& p = rows_[pivot.row];
    const int t_at = find(t, pivot.col)->slot, p_at = find(p, pivot.col)->slot;
    Ball<L, T> quotient;
    if (!ball_quotient(values_[t_at], values_[p_at], quotient)) return false;
    const int l = new_slot(quotient);
    ops_.push_back({Op::kQuotient, l, t_at, p_at});
    merged_.clear();
    T row_max = 0;
    auto ti = t.entries.begin();
    auto pi = p.entries.begin();
    while (ti != t.entries.end() || pi != p.entries.end()) {
        const int tc = ti != t.entries.end() ? ti->col : INT_MAX;
        const int pc = pi != p.entries.end() ? pi->col : INT_MAX;
        if (tc == pivot.col || pc == pivot.col) {
            if (tc == pivot.col) ++ti;
            if (pc == pivot.col) ++pi;
            continue;
        }
        if (tc < pc) {
            row_max = std::max(row_max, approx_magnitude(values_[ti->slot]));
            merged_.push_back(*ti++);
            continue;
        }
        int at = 0;
        if (pc < tc) {
            Ball<L, T> v = ball_mul(values_[l], values_[pi->slot]);
            v.mid = v.mid.negated();
            at = new_slot(v);
            ops_.push_back({Op::kFill, at, l, pi->slot});
            col_rows_[pc].push_back(target);
            col_bucket_.move(pc, col_bucket_.count[pc] + 1);
            ++pi;
        } else {
            at = ti->slot;
            values_[at] = ball_sub_product(values_[at], values_[l], values_[pi->slot]);
            const int from = pi->slot;
            ++ti;
            ++pi;
            if (values_[at].exact_zero()) {
                ops_.push_back({Op::kVanish, at, l, from});
                col_bucket_.move(tc, col_bucket_.count[tc] - 1);
                continue;
            }
            ops_.push_back({Op::kSubProduct, at, l, from});
        }
        row_max = std::max(row_max, approx_magnitude(values_[at]));
        merged_.push_back({std::min(tc, pc), at});
    }
    t.entries.assign(merged_.begin(), merged_.end());  // copied, so that each row keeps its own capacity
    work_ += static_cast<long>(merged_.size());
    if (budget_ > 0 && work_ > budget_) return false;
    values_[t.rhs] = ball_sub_product(values_[t.rhs], values_[l], values_[p.rhs]);
    ops_.push_back({Op::kSubRhs, t.rhs, l, p.rhs});
    steps_.push_back({target, pivot.row, l});
    row_max_[target] = row_max;
    row_bucket_.move(target, static_cast<int>(t.entries.size()));
    return std::isfinite(values_[t.rhs].rad);
}

// The pivot row's entries are final once it is chosen: what the back
// substitution and a replay of the trace read.
template <int L, typename T>
bool EnclosureSolver<L, T>::eliminate() {
    ops_.clear();
    steps_.clear();
    retired_.clear();
    retired_entries_.clear();
    const auto retire = [&](const Pivot& pivot) {
        const Row& row = rows_[pivot.row];
        Retired r{pivot.row, pivot.col, -1, row.rhs, static_cast<int>(retired_entries_.size()), 0,
                  static_cast<int>(ops_.size())};
        for (const Entry& e : row.entries) {
            if (e.col == pivot.col)
                r.diag = e.slot;
            else
                retired_entries_.push_back(e);
        }
        r.last = static_cast<int>(retired_entries_.size());
        retired_.push_back(r);
    };
    return eliminate_rows(
        rows_, n_, [&](Pivot& pivot) { return choose_pivot(pivot); }, retire,
        [&](int target, const Pivot& pivot) { return update_row(target, pivot); });
}

template <int L, typename T>
void EnclosureSolver<L, T>::keep_trace(bool scaled) {
    traced_scaled_ = scaled;
    traced_cols_.assign(read_cols_.begin(), read_cols_.end());
    traced_slots_ = static_cast<int>(values_.size());
    traced_work_ = work_;
    have_trace_ = true;
}

template <int L, typename T>
bool EnclosureSolver<L, T>::replay() {
    std::vector<Ball<L, T>>& v = values_;
    for (std::size_t k = 0; k < retired_.size(); ++k) {
        const Retired& p = retired_[k];
        T row_max = approx_magnitude(v[p.diag]);
        for (int e = p.first; e < p.last; ++e) row_max = std::max(row_max, approx_magnitude(v[retired_entries_[e].slot]));
        if (!acceptable(row_max, v[p.diag], k + 1 == retired_.size())) return false;
        const int end = k + 1 < retired_.size() ? retired_[k + 1].ops : static_cast<int>(ops_.size());
        for (int i = p.ops; i < end; ++i) {
            const Op& op = ops_[i];
            switch (op.kind) {
                case Op::kQuotient:
                    if (!ball_quotient(v[op.a], v[op.b], v[op.dst])) return false;
                    break;
                case Op::kSubProduct: v[op.dst] = ball_sub_product(v[op.dst], v[op.a], v[op.b]); break;
                case Op::kSubRhs:
                    v[op.dst] = ball_sub_product(v[op.dst], v[op.a], v[op.b]);
                    if (!std::isfinite(v[op.dst].rad)) return false;
                    break;
                case Op::kFill:
                    v[op.dst] = ball_mul(v[op.a], v[op.b]);
                    v[op.dst].mid = v[op.dst].mid.negated();
                    break;
                case Op::kVanish:
                    v[op.dst] = ball_sub_product(v[op.dst], v[op.a], v[op.b]);
                    if (!v[op.dst].exact_zero()) return false;
                    break;
            }
        }
    }
    work_ = traced_work_;
    return true;
}

// The right-hand sides are the rows' own, or `by_row` (the refinement's
// residuals). With `inverses` (one per pivot, in order), each unknown is its
// sum times the pivot's inverse, which the refinement's repeated
// substitutions divide by once.
template <int L, typename T>
bool EnclosureSolver<L, T>::back_substitute(std::vector<Ball<L, T>>& x, const std::vector<Ball<L, T>>* by_row,
                                            const std::vector<Ball<L, T>>* inverses) {
    x.assign(static_cast<std::size_t>(n_), Ball<L, T>{});
    for (std::size_t k = retired_.size(); k-- > 0;) {
        const Retired& p = retired_[k];
        Ball<L, T> s = by_row != nullptr ? (*by_row)[p.row] : values_[p.rhs];
        for (int i = p.first; i < p.last; ++i) {
            const Entry& e = retired_entries_[i];
            ball_subtract_product(s, values_[e.slot], x[e.col]);
        }
        if (inverses != nullptr)
            x[p.col] = ball_mul(s, (*inverses)[k]);
        else if (!ball_quotient(s, values_[p.diag], x[p.col]))
            return false;
    }
    return true;
}

template <int L, typename T>
bool EnclosureSolver<L, T>::scales_of_result(std::vector<int>& scale) const {
    if (!have_x_) return false;
    scales_of(n_, [&](int c) { return result_[c].mid; }, scale);
    return true;
}

template <int L, typename T>
typename EnclosureSolver<L, T>::Outcome EnclosureSolver<L, T>::solve(const EquationSystem& sys,
                                                                std::array<double, EquationSystem::kDim>& solution,
                                                                const std::vector<int>* scale) {
    identity_.identity(sys.eq_rows);
    return solve(sys, identity_, solution, scale);
}

template <int L, typename T>
typename EnclosureSolver<L, T>::Outcome EnclosureSolver<L, T>::solve(const EquationSystem& sys, const Reduction& reduction,
                                                                std::array<double, EquationSystem::kDim>& solution,
                                                                const std::vector<int>* scale) {
    n_ = static_cast<int>(reduction.cols.size());
    have_x_ = false;
    refined_ = false;
    holds_zero_ = false;
    plan_ = nullptr;
    given_ = nullptr;
    known_zero_.clear();
    if (static_cast<int>(reduction.rows.size()) != n_) return Outcome::kUndecided;
    stamp_.assign(static_cast<std::size_t>(sys.eq_rows) + 1, 0);
    stamp_now_ = 0;
    const auto read = [&](int r, const auto& take, double& rhs) {
        rhs = sys.eq_rhs[reduction.rows[r]];
        return read_kept_row(sys, reduction, r, stamp_, stamp_now_, take);
    };
    return run(read, reduction, nullptr, solution, scale);
}

template <int L, typename T>
typename EnclosureSolver<L, T>::Outcome EnclosureSolver<L, T>::solve(const SparseRows& rows, const Reduction& reduction,
                                                                const Pairs& plan, const Pairs& unfold,
                                                                std::array<double, EquationSystem::kDim>& solution,
                                                                const std::vector<int>* scale, const Pairs* sums,
                                                                const std::vector<int>* zeros) {
    n_ = static_cast<int>(reduction.cols.size());
    known_zero_.assign(static_cast<std::size_t>(n_), 0);
    if (zeros != nullptr)
        for (const int c : *zeros) known_zero_[c] = 1;
    have_x_ = false;
    refined_ = false;
    quiet_steps_ = 0;
    holds_zero_ = false;
    plan_ = &plan;
    plan_at_ = 0;
    sum_plan_ = sums;
    given_ = &rows;
    if (static_cast<int>(reduction.rows.size()) != n_ || rows.rows() != n_) return Outcome::kUndecided;
    const auto read = [&](int r, const auto& take, double& rhs) {
        rhs = rows.rhs[r];
        for (int k = rows.start[r]; k < rows.start[r + 1]; ++k) {
            if (!std::isfinite(rows.value[k])) return false;
            take(rows.col[k], rows.value[k]);
        }
        return true;
    };
    const Outcome outcome = run(read, reduction, &unfold, solution, scale);
    plan_ = nullptr;
    sum_plan_ = nullptr;
    return outcome;
}

// A system read in the same order as the last one that got through its
// elimination takes that elimination's steps again, without the pivot
// search and the merging of rows; the enclosures are as rigorous either
// way, so only the time differs.
template <int L, typename T>
template <typename Read>
typename EnclosureSolver<L, T>::Outcome EnclosureSolver<L, T>::run(const Read& read, const Reduction& reduction,
                                                              const Pairs* unfold,
                                                              std::array<double, EquationSystem::kDim>& solution,
                                                              const std::vector<int>* scale) {
    work_ = 0;
    underflowed_ = false;
    const bool scaled = scale != nullptr;
    if (have_trace_ && traced_scaled_ == scaled) {
        if (!load(read, scale, true)) return Outcome::kNotFinite;
        if (read_cols_ == traced_cols_) {
            values_.resize(static_cast<std::size_t>(traced_slots_));
            if (replay()) return finish(reduction, unfold, solution, scale);
        }
    }
    have_trace_ = false;
    settled_at_ = 0;
    if (!load(read, scale, false)) return Outcome::kNotFinite;
    if (!eliminate()) {
        underflowed_ = reached_bottom(false);
        return Outcome::kUndecided;
    }
    keep_trace(scaled);
    return finish(reduction, unfold, solution, scale);
}

// Whether every unknown settles its rounding; the rounded values go to
// rounded_.
template <int L, typename T>
bool EnclosureSolver<L, T>::settles(const std::vector<Settling>& values) {
    unsettled_ = 0;
    holds_zero_ = false;
    settled_.assign(static_cast<std::size_t>(n_), true);
    for (int c = 0; c < n_; ++c) {
        if (ball_rounded(values[c], rounded_[c])) continue;
        const bool holds_zero = !(wide_lower_long(values[c].mid) > values[c].rad);
        if (holds_zero && !known_zero_.empty() && known_zero_[c]) {
            rounded_[c] = 0.0;
            continue;
        }
        settled_[c] = false;
        ++unsettled_;
        if (holds_zero) holds_zero_ = true;
    }
    return unsettled_ == 0;
}

// The unknowns in the system's units: unknown c was solved as 2^-scale[c]
// times itself.
template <int L, typename T>
void EnclosureSolver<L, T>::scale_back(const std::vector<int>* scale, const std::vector<Ball<L, T>>& x,
                                    std::vector<Settling>& out) const {
    out.resize(static_cast<std::size_t>(n_));
    for (int c = 0; c < n_; ++c) {
        out[c] = {x[c].mid, static_cast<long double>(x[c].rad)};
        if (scale == nullptr) continue;
        wide_scale(out[c].mid, (*scale)[c]);
        // A radius must not round down to nothing below the normal range.
        if (out[c].rad > 0)
            out[c].rad = std::max(wide_detail::times_pow2(out[c].rad, (*scale)[c]), std::numeric_limits<long double>::min());
    }
}

// Whether what stopped the solve lay at the bottom of T's range: an entry
// of a row the elimination found no pivot in, or an unsettled unknown's own
// radius (within 64 binades of it: the floor grows a little through sums).
template <int L, typename T>
bool EnclosureSolver<L, T>::at_bottom(T rad) {
    return rad > 0 && rad <= std::numeric_limits<T>::min() * 0x1p64;
}

template <int L, typename T>
bool EnclosureSolver<L, T>::reached_bottom(bool eliminated) const {
    if (eliminated) {
        for (int c = 0; c < n_; ++c)
            if (!settled_[c] && at_bottom(x_[c].rad)) return true;
        return false;
    }
    for (int r = 0; r < n_; ++r)
        if (row_active_[r])
            for (const Entry& e : rows_[r].entries)
                if (at_bottom(values_[e.slot].rad)) return true;
    return false;
}

template <int L, typename T>
typename EnclosureSolver<L, T>::Outcome EnclosureSolver<L, T>::finish(const Reduction& reduction, const Pairs* unfold,
                                                                 std::array<double, EquationSystem::kDim>& solution,
                                                                 const std::vector<int>* scale) {
    // A solve that will refine divides by each pivot once, for the
    // refinement's substitutions too.
    inverted_ = refinement_ && refined_last_;
    if (inverted_) {
        inverses_.resize(retired_.size());
        for (std::size_t k = 0; k < retired_.size(); ++k)
            if (!ball_quotient(Ball<L, T>::of(1.0), values_[retired_[k].diag], inverses_[k])) return Outcome::kUndecided;
    }
    if (!back_substitute(x_, nullptr, inverted_ ? &inverses_ : nullptr)) return Outcome::kUndecided;
    scale_back(scale, x_, result_);
    have_x_ = true;
    const std::vector<Settling>* values = &result_;
    if (unfold != nullptr) {
        unfolded_.assign(result_.begin(), result_.end());
        unfold_into(*unfold, unfolded_);
        values = &unfolded_;
    }
    bool settled = settles(*values);
    if (refinement_) {
        // What the elimination itself left is what callers weigh.
        const int unsettled = unsettled_;
        const bool holds_zero = holds_zero_;
        if (!settled && !refine(unfold, scale)) {
            unsettled_ = unsettled;
            holds_zero_ = holds_zero;
        } else {
            settled = true;
        }
    }
    refined_last_ = refined_;
    if (!settled) {
        underflowed_ = underflowed_ || reached_bottom(true);
        return Outcome::kUndecided;
    }
    for (int c = 0; c < n_; ++c) solution[reduction.cols[c]] = rounded_[c];
    for (int c : reduction.zero_cols) solution[c] = 0.0;
    return Outcome::kSolved;
}

template class EnclosureSolver<0>;
template class EnclosureSolver<2>;
template class EnclosureSolver<2, long double>;
template class EnclosureSolver<4>;
template class EnclosureSolver<4, double>;
template class EnclosureSolver<6>;
template class EnclosureSolver<8>;
template class EnclosureSolver<32>;

}  // namespace ampelora
