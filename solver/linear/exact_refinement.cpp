// The refinement of an enclosure solve in other unknowns, from the exact
// residual of the rows as given.
#include <algorithm>
#include <cmath>

#include "solver/linear/exact_enclosure.h"
#include "solver/linear/exact_unfold.h"

namespace ampelora {

// x = guess + A^-1 (b - A guess): the residual of the rows as given is
// summed exactly, and the elimination's own multipliers and pivot rows,
// which enclose the exact ones, carry it to an enclosure of the correction.
// Each step leaves the radii about 2^(-64 L) of the last ones, until the
// guess's own width, R limbs, is reached. `start(c)` gives the first guess.
template <int L, typename T>
template <int R, typename Start>
typename EnclosureSolver<L, T>::Refining EnclosureSolver<L, T>::refine_on(Refined<R>& store, const Start& start,
                                                                           int steps, const Pairs* unfold,
                                                                           const std::vector<int>* scale) {
    const SparseRows& given = *given_;
    store.guess.resize(static_cast<std::size_t>(n_));
    for (int c = 0; c < n_; ++c) store.guess[c] = start(c);
    store.values.resize(static_cast<std::size_t>(n_));
    store.unfolded.resize(static_cast<std::size_t>(n_));
    long double last_widest = 0;
    for (int step = 0; step < steps; ++step) {
        for (int r = 0; r < n_; ++r) {
            store.sum.start(given.rhs[r]);
            for (int k = given.start[r]; k < given.start[r + 1]; ++k)
                store.sum.subtract(given.value[k], store.guess[given.col[k]]);
            // Rounded in long double and scaled as the row was, so that a
            // residual of a row far below 1 keeps its precision.
            Settling t;
            if (!store.sum.rounded(t)) return Refining::kFailed;
            wide_scale(t.mid, row_shift_[r]);
            residual_[r] = {t.mid, wide_detail::radius_above<T>(wide_detail::times_pow2(t.rad, row_shift_[r]))};
        }
        for (const Step& st : steps_)
            residual_[st.target] = ball_sub_product(residual_[st.target], values_[st.l], residual_[st.source]);
        if (!back_substitute(correction_, &residual_, &inverses_)) return Refining::kFailed;
        scale_back(scale, correction_, correction_back_);
        for (int c = 0; c < n_; ++c) {
            const Settling& d = correction_back_[c];
            const Ball<R> minus{wide_widened<R>(d.mid.negated()), d.rad};
            store.values[c] = ball_sub(Ball<R>{store.guess[c], 0}, minus);
            if (!std::isfinite(store.values[c].rad)) return Refining::kFailed;
        }
        const std::vector<Ball<R>>* values = &store.values;
        if (unfold != nullptr) {
            for (int c = 0; c < n_; ++c)
                if (needed_[c]) store.unfolded[c] = store.values[c];
            unfold_into(*unfold, store.unfolded, &needed_);
            values = &store.unfolded;
        }
        std::erase_if(pending_, [&](int c) { return ball_rounded((*values)[c], rounded_[c]); });
        if (pending_.empty()) return Refining::kSettled;
        // A step that gains little has reached the guess's width.
        long double widest = 0;
        for (int c : pending_) widest = std::max(widest, (*values)[c].rad);
        if (step > 0 && !(widest < last_widest * kRefineGain)) return Refining::kStalled;
        last_widest = widest;
        for (int c = 0; c < n_; ++c) store.guess[c] = store.values[c].mid;
    }
    return Refining::kStalled;
}

// Refinement on a guess of 6 limbs settles most of what it can in two steps;
// an unknown far below the others it is entangled with (a current of 1e-149
// beside potentials of 1) needs the guess on 12, which costs twice as much
// per step and so goes on only from where 6 stopped.
template <int L, typename T>
bool EnclosureSolver<L, T>::refine(const Pairs* unfold, const std::vector<int>* scale) {
    if constexpr (kRefines) {
        if (given_ == nullptr) return false;
        residual_.resize(static_cast<std::size_t>(n_));
        // What settled stays settled: only the unknowns left unsettled, and
        // the tree drops they are unfolded from, are carried to the end.
        pending_.clear();
        needed_.assign(static_cast<std::size_t>(n_), false);
        for (int c = 0; c < n_; ++c)
            if (!settled_[c]) {
                pending_.push_back(c);
                needed_[c] = true;
            }
        if (unfold != nullptr)
            for (auto it = unfold->rbegin(); it != unfold->rend(); ++it)
                if (needed_[it->first]) needed_[it->second] = true;
        inverses_.resize(retired_.size());
        for (std::size_t k = 0; k < retired_.size(); ++k)
            if (!ball_quotient(Ball<L, T>::of(1.0), values_[retired_[k].diag], inverses_[k])) return false;
        const auto from_solve = [&](int c) { return wide_widened<kRefineLimbs>(result_[c].mid); };
        const Refining narrow = refine_on(narrow_refined_, from_solve, kRefineSteps, unfold, scale);
        if (narrow == Refining::kSettled) refined_limbs_ = kRefineLimbs;
        if (narrow != Refining::kStalled) return narrow == Refining::kSettled;
        const auto from_narrow = [&](int c) { return wide_widened<2 * kRefineLimbs>(narrow_refined_.guess[c]); };
        if (refine_on(wide_refined_, from_narrow, kRefineWideSteps, unfold, scale) != Refining::kSettled) return false;
        refined_limbs_ = 2 * kRefineLimbs;
        return true;
    }
    return false;
}

template bool EnclosureSolver<0>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<2>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<2, long double>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<6>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<8>::refine(const Pairs*, const std::vector<int>*);
template bool EnclosureSolver<32>::refine(const Pairs*, const std::vector<int>*);

}  // namespace ampelora
