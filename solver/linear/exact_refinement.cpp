// The refinement of an enclosure solve in other unknowns, from the exact
// residual of the rows as given.
#include <algorithm>
#include <cmath>
#include <limits>

#include "solver/linear/exact_enclosure.h"
#include "solver/linear/exact_unfold.h"

namespace ampelora {

template <int L, typename T>
bool EnclosureSolver<L, T>::guess_of(int c, const Settling* last, Refined& out) {
    const auto with_last = [&](auto& sum) {
        if (last != nullptr) sum.subtract(-1.0, last->mid);
        return sum.rounded(out);
    };
    bool summed = false;
    if (sum_row_.empty() || sum_row_[c] < 0) {
        sum_.start(0.0);
        for (int j = 0; j < part_count_; ++j) sum_.subtract(-1.0, parts_[static_cast<std::size_t>(j) * n_ + c]);
        summed = with_last(sum_);
    } else {
        sum_wide_.start(0.0);
        sum_wide_.subtract(-1.0, sums_[c]);
        summed = with_last(sum_wide_);
    }
    if (!summed) return false;
    if (last != nullptr && last->rad > 0) out.rad = (out.rad + last->rad) * wide_detail::kUp<long double>;
    return true;
}

// Of the sums the caller named, those whose rows make their unknowns exact
// sums of others (unit coefficients, no right-hand side) and whose terms
// span more than a part holds, or include such a sum.
template <int L, typename T>
void EnclosureSolver<L, T>::find_sums() {
    const SparseRows& given = *given_;
    const int n = n_;
    sum_row_.assign(static_cast<std::size_t>(n), -1);
    sum_of_row_.assign(static_cast<std::size_t>(n), -1);
    sum_exact_.assign(static_cast<std::size_t>(n), 0);
    in_sum_.assign(static_cast<std::size_t>(n), 0);
    row_has_sum_.assign(static_cast<std::size_t>(n), 0);
    sum_order_.clear();
    if (sum_plan_ == nullptr) return;
    for (const auto& [r, t] : *sum_plan_) {
        // An unknown already a term of a sum would stand for two guesses.
        if (given.rhs[r] != 0 || in_sum_[t] || sum_row_[t] >= 0) continue;
        bool unit = true, has_t = false, after_sum = false;
        std::int64_t low = 0, high = 0;
        bool any = false;
        for (int k = given.start[r]; k < given.start[r + 1]; ++k) {
            const int c = given.col[k];
            unit = unit && std::fabs(given.value[k]) == 1;
            if (c == t) {
                has_t = true;
                continue;
            }
            after_sum = after_sum || sum_row_[c] >= 0;
            const Wide<L>& mid = parts_[c];
            if (mid.zero()) continue;
            const std::int64_t top = mid.e + Wide<L>::kBits;
            low = any ? std::min(low, top) : top;
            high = any ? std::max(high, top) : top;
            any = true;
        }
        // Terms a part holds the sum of need no sum: their rows are carried.
        if (!unit || !has_t || (!after_sum && high - low <= Wide<L>::kBits)) continue;
        sum_row_[t] = r;
        sum_of_row_[r] = t;
        sum_order_.push_back(t);
        for (int k = given.start[r]; k < given.start[r + 1]; ++k) in_sum_[given.col[k]] = 1;
    }
    sums_.resize(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
        for (int k = given.start[r]; k < given.start[r + 1]; ++k)
            if (sum_row_[given.col[k]] >= 0) row_has_sum_[r] = 1;
}

// Each sum of the guess so far, in order: x_t = -a_t * sum of a_c x_c, on
// kSumLimbs (rounded there where the terms span further: the guess need
// not be exact, only the residual of whatever it is).
template <int L, typename T>
bool EnclosureSolver<L, T>::sum_guesses() {
    const SparseRows& given = *given_;
    for (const int t : sum_order_) {
        const int r = sum_row_[t];
        double own = 0;
        for (int k = given.start[r]; k < given.start[r + 1]; ++k)
            if (given.col[k] == t) own = given.value[k];
        sum_wide_.start(0.0);
        for (int k = given.start[r]; k < given.start[r + 1]; ++k) {
            const int c = given.col[k];
            if (c == t) continue;
            const double f = own * given.value[k];
            if (sum_row_[c] >= 0) {
                sum_wide_.subtract(f, sums_[c]);
                continue;
            }
            for (int j = 0; j < part_count_; ++j) sum_wide_.subtract(f, parts_[static_cast<std::size_t>(j) * n_ + c]);
        }
        Ball<kSumLimbs, long double> v;
        if (!sum_wide_.rounded(v)) return false;
        sums_[t] = v.mid;
        sum_exact_[t] = v.rad == 0;
    }
    return true;
}

// The substitutions of back_substitute and of the steps before it, on the
// midpoints alone: ball_sub_product's and ball_mul's midpoints are these
// products and sums, and a term whose midpoint is zero leaves them as they
// are, so the guess moves exactly as a full step would move it.
template <int L, typename T>
void EnclosureSolver<L, T>::substitute_midpoints() {
    const auto less_product = [](Wide<L>& a, const Wide<L>& l, const Wide<L>& b) {
        if (l.zero() || b.zero()) return;
        bool exact = true;
        Wide<L> product = wide_mul(l, b, exact);
        product.neg = !product.neg;
        a = wide_add(a, product, exact);
    };
    for (const Step& st : steps_) less_product(residual_[st.target].mid, values_[st.l].mid, residual_[st.source].mid);
    correction_.assign(static_cast<std::size_t>(n_), Ball<L, T>{});
    for (std::size_t k = retired_.size(); k-- > 0;) {
        const Retired& p = retired_[k];
        Wide<L> s = residual_[p.row].mid;
        for (int i = p.first; i < p.last; ++i) {
            const Entry& e = retired_entries_[i];
            less_product(s, values_[e.slot].mid, correction_[e.col].mid);
        }
        if (s.zero()) continue;
        bool exact = true;
        correction_[p.col].mid = wide_mul(s, inverses_[k].mid, exact);
    }
}

// x = guess + A^-1 (b - A guess): the residual of the rows as given is
// summed exactly, and the elimination's own multipliers and pivot rows,
// which enclose the exact ones, carry it to an enclosure of the correction.
// Each step leaves the radii about 2^(-64 L) of the last ones. The guess is
// the exact sum of the solve's midpoints and the corrections so far, so
// that no width of its own bounds what the steps can reach: the exact
// unknown lies within the last correction's radius of the guess with it.
// What settled stays settled: only the unknowns still unsettled, and the
// tree drops they are unfolded from, are summed and unfolded at each step.
// A tree current whose terms span more than a part is, in the guess, their
// exact sum (find_sums).
template <int L, typename T>
bool EnclosureSolver<L, T>::refine(const Pairs* unfold, const std::vector<int>* scale) {
    if constexpr (kRefines) {
        if (given_ == nullptr) return false;
        const SparseRows& given = *given_;
        const int n = n_;
        residual_.resize(static_cast<std::size_t>(n));
        pending_.clear();
        for (int c = 0; c < n; ++c)
            if (!settled_[c]) pending_.push_back(c);
        // The unknowns still pending and the tree drops they unfold from:
        // the guesses a step sums and unfolds.
        const auto mark_needed = [&] {
            needed_.assign(static_cast<std::size_t>(n), false);
            for (int c : pending_) needed_[c] = true;
            if (unfold != nullptr)
                for (auto it = unfold->rbegin(); it != unfold->rend(); ++it)
                    if (needed_[it->first]) needed_[it->second] = true;
        };
        mark_needed();
        if (!inverted_) {
            inverses_.resize(retired_.size());
            for (std::size_t k = 0; k < retired_.size(); ++k)
                if (!ball_quotient(Ball<L, T>::of(1.0), values_[retired_[k].diag], inverses_[k])) return false;
        }
        parts_.resize(static_cast<std::size_t>(n) * (kRefineSteps + 1));
        for (int c = 0; c < n; ++c) parts_[c] = result_[c].mid;
        part_count_ = 1;
        find_sums();
        refined_values_.resize(static_cast<std::size_t>(n));
        carried_.resize(static_cast<std::size_t>(n));
        carried_exact_.resize(static_cast<std::size_t>(n));
        // Two steps ago, one step ago; a step on midpoints has no widest.
        constexpr long double kNone = std::numeric_limits<long double>::infinity();
        long double widest_before[2] = {kNone, kNone};
        if (scale == nullptr ? !settled_scale_.empty() : *scale != settled_scale_) settled_at_ = 0;
        const int quiet = ++probe_ % kProbeEvery == 0 ? std::max(settled_at_ - 1, 0) : settled_at_;
        settled_at_ = 0;
        quiet_steps_ = 0;
        const int carried_from = quiet >= kCarriedEarlyAt ? 1 : kCarriedFrom;
        // Row r times the guess's parts from `first` on, taken from `sum`;
        // and times the guesses that are sums, which have no parts.
        const auto less_row_times_parts = [&](auto& sum, int r, int first) {
            for (int k = given.start[r]; k < given.start[r + 1]; ++k)
                if (sum_row_[given.col[k]] < 0)
                    for (int j = first; j < part_count_; ++j)
                        sum.subtract(given.value[k], parts_[static_cast<std::size_t>(j) * n + given.col[k]]);
        };
        const auto less_row_times_sums = [&](int r) {
            for (int k = given.start[r]; k < given.start[r + 1]; ++k)
                if (sum_row_[given.col[k]] >= 0) sum_wide_.subtract(given.value[k], sums_[given.col[k]]);
        };
        for (int step = 0; step < kRefineSteps; ++step) {
            if (!sum_guesses()) return false;
            for (int r = 0; r < n; ++r) {
                // Rounded in long double and scaled as the row was, so that a
                // residual of a row far below 1 keeps its precision.
                Settling t;
                if (const int of = sum_of_row_[r]; of >= 0 && sum_exact_[of]) {
                    // Its sum is the exact sum of its others: nothing is left.
                    carried_exact_[r] = false;
                    t = {};
                } else if (row_has_sum_[r]) {
                    sum_wide_.start(given.rhs[r]);
                    less_row_times_parts(sum_wide_, r, 0);
                    less_row_times_sums(r);
                    Refined exact;
                    if (!sum_wide_.rounded(exact)) return false;
                    carried_exact_[r] = false;
                    t = ball_narrowed<L>(exact);
                } else if (step < carried_from) {
                    sum_.start(given.rhs[r]);
                    less_row_times_parts(sum_, r, 0);
                    if (!sum_.rounded(t)) return false;
                } else {
                    // b - A (g + d) = (b - A g) - A d.
                    const bool carried = step > carried_from && carried_exact_[r];
                    carried_sum_.start(carried ? 0.0 : given.rhs[r]);
                    if (carried) carried_sum_.subtract(-1.0, carried_[r]);
                    less_row_times_parts(carried_sum_, r, carried ? part_count_ - 1 : 0);
                    Refined exact;
                    if (!carried_sum_.rounded(exact)) return false;
                    carried_exact_[r] = exact.rad == 0;
                    carried_[r] = exact.mid;
                    t = ball_narrowed<L>(exact);
                }
                wide_scale(t.mid, row_shift_[r]);
                residual_[r] = {t.mid, wide_detail::radius_above<T>(wide_detail::times_pow2(t.rad, row_shift_[r]))};
            }
            if (step < quiet) {
                ++quiet_steps_;
                substitute_midpoints();
                scale_back(scale, correction_, correction_back_);
                for (int c = 0; c < n; ++c)
                    parts_[static_cast<std::size_t>(part_count_) * n + c] = correction_back_[c].mid;
                ++part_count_;
                continue;
            }
            for (const Step& st : steps_)
                ball_subtract_product(residual_[st.target], values_[st.l], residual_[st.source]);
            if (!back_substitute(correction_, &residual_, &inverses_)) return false;
            scale_back(scale, correction_, correction_back_);
            for (int c = 0; c < n; ++c) {
                if (!needed_[c]) continue;
                if (!guess_of(c, &correction_back_[c], refined_values_[c]) || !std::isfinite(refined_values_[c].rad))
                    return false;
            }
            if (unfold != nullptr) unfold_into(*unfold, refined_values_, &needed_);
            std::erase_if(pending_, [&](int c) { return ball_rounded(refined_values_[c], rounded_[c]); });
            for (int c = 0; c < n; ++c)
                parts_[static_cast<std::size_t>(part_count_) * n + c] = correction_back_[c].mid;
            ++part_count_;
            if (pending_.empty()) {
                refined_ = true;
                settled_at_ = step;
                if (scale != nullptr)
                    settled_scale_.assign(scale->begin(), scale->end());
                else
                    settled_scale_.clear();
                return true;
            }
            // Two steps that together gain little stop: an exact zero never
            // settles. (A single step may gain nothing where the first
            // correction was of the size of the unknown itself.)
            long double widest = 0;
            for (int c : pending_) widest = std::max(widest, refined_values_[c].rad);
            if (!(widest < widest_before[0] * kRefineGain)) break;
            widest_before[0] = widest_before[1];
            widest_before[1] = widest;
            mark_needed();
        }
        // Residuals and corrections at the bottom of the radii's range stop
        // shrinking, and so do the radii they reach: radii of a wider range
        // may settle what these did not.
        const auto bottomed = [](const Ball<L, T>& v) { return at_bottom(v.rad); };
        if (std::any_of(residual_.begin(), residual_.end(), bottomed) ||
            std::any_of(correction_.begin(), correction_.end(), bottomed))
            underflowed_ = true;
    }
    return false;
}

template <int L, typename T>
bool EnclosureSolver<L, T>::scales_of_refined(std::vector<int>& scale, bool size_zeros) {
    if constexpr (kRefines) {
        if (!refined_) return false;
        Refined v;
        std::vector<char> zero(static_cast<std::size_t>(n_), 0);
        scales_of(n_, [&](int c) {
            const bool got = guess_of(c, nullptr, v);
            zero[c] = !got || v.mid.zero();
            return got ? v.mid : Wide<kRefineLimbs>{};
        }, scale);
        // An unknown refined to zero has no size of its own: at scale 0 its
        // coefficient may outweigh the other terms of its rows, which then
        // cannot be scaled to theirs. With size_zeros it takes the size of
        // the smallest row it is in.
        if (size_zeros && given_ != nullptr) {
            const SparseRows& given = *given_;
            std::vector<int> zero_scale(static_cast<std::size_t>(n_), std::numeric_limits<int>::max());
            for (int r = 0; r < given.rows(); ++r) {
                int top = std::numeric_limits<int>::min();
                for (int k = given.start[r]; k < given.start[r + 1]; ++k)
                    if (!zero[given.col[k]] && given.value[k] != 0)
                        top = std::max(top, std::ilogb(given.value[k]) + scale[given.col[k]]);
                if (top == std::numeric_limits<int>::min()) continue;
                for (int k = given.start[r]; k < given.start[r + 1]; ++k)
                    if (zero[given.col[k]] && given.value[k] != 0)
                        zero_scale[given.col[k]] = std::min(zero_scale[given.col[k]], top - std::ilogb(given.value[k]));
            }
            for (int c = 0; c < n_; ++c)
                if (zero[c] && zero_scale[c] != std::numeric_limits<int>::max()) scale[c] = std::clamp(zero_scale[c], -20000, 20000);
        }
        return true;
    }
    return false;
}

template void EnclosureSolver<2>::find_sums();
template void EnclosureSolver<2, long double>::find_sums();
template bool EnclosureSolver<2>::sum_guesses();
template bool EnclosureSolver<2, long double>::sum_guesses();
template void EnclosureSolver<2>::substitute_midpoints();
template void EnclosureSolver<2, long double>::substitute_midpoints();
template bool EnclosureSolver<2>::guess_of(int, const Settling*, Refined&);
template bool EnclosureSolver<2, long double>::guess_of(int, const Settling*, Refined&);
template bool EnclosureSolver<0>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<2>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<2, long double>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<6>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<8>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<32>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<0>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<2>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<2, long double>::refine(const Pairs*, const std::vector<int>*);
template void EnclosureSolver<4>::find_sums();
template bool EnclosureSolver<4>::sum_guesses();
template void EnclosureSolver<4>::substitute_midpoints();
template bool EnclosureSolver<4>::guess_of(int, const Settling*, Refined&);
template bool EnclosureSolver<4>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<4>::refine(const Pairs*, const std::vector<int>*);
template void EnclosureSolver<4, double>::find_sums();
template bool EnclosureSolver<4, double>::sum_guesses();
template void EnclosureSolver<4, double>::substitute_midpoints();
template bool EnclosureSolver<4, double>::guess_of(int, const Settling*, Refined&);
template bool EnclosureSolver<4, double>::scales_of_refined(std::vector<int>&, bool);
template bool EnclosureSolver<4, double>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<6>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<8>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<32>::refine(const Pairs*, const std::vector<int>*);

}  // namespace ampelora
