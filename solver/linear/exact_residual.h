#pragma once
// A row's residual b - sum a_k g_k, for doubles b and a_k and wide floats
// g_k, summed exactly in a fixed-point accumulator as long as the terms'
// exponents span, and rounded once. A residual is what is left after the
// large terms cancel, so rounding each term, as enclosures do, would lose
// exactly what it is computed for.
#include <gmp.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "solver/linear/exact_wide.h"

namespace ampelora {

template <int R>
class ExactResidual {
public:
    // Beyond this many limbs between the smallest and the largest term the
    // sum is not formed; callers then do without.
    static constexpr int kMaxLimbs = 96;

    void start(double b) {
        terms_.clear();
        if (b == 0) return;
        const Wide<1> w = Wide<1>::of(b);
        Term t;
        t.m[0] = w.m[0];
        t.limbs = 1;
        t.e = w.e;
        t.neg = w.neg;
        terms_.push_back(t);
    }
    // Subtracts a * g.
    void subtract(double a, const Wide<R>& g) {
        if (a == 0 || g.zero()) return;
        const Wide<1> w = Wide<1>::of(a);
        Term t;
        t.m[R] = mpn_mul_1(t.m.data(), g.m, R, w.m[0]);
        t.limbs = R + 1;
        t.e = w.e + g.e;
        t.neg = w.neg == g.neg;  // minus a product of equal signs
        terms_.push_back(t);
    }
    // An enclosure of the exact sum on L limbs; false when the terms span
    // too far to be summed.
    template <int L, typename T>
    bool rounded(Ball<L, T>& out) {
        out = {};
        if (terms_.empty()) return true;
        std::int64_t low = terms_[0].e, high = terms_[0].e + 64 * terms_[0].limbs;
        for (const Term& t : terms_) {
            low = std::min(low, t.e);
            high = std::max(high, t.e + 64 * t.limbs);
        }
        const std::int64_t width = (high - low) / 64 + 2;
        if (width > kMaxLimbs) return false;
        const int n = static_cast<int>(width);
        plus_.assign(static_cast<std::size_t>(n), 0);
        minus_.assign(static_cast<std::size_t>(n), 0);
        for (const Term& t : terms_) {
            const std::int64_t offset = t.e - low;
            const int limb = static_cast<int>(offset / 64);
            const unsigned bits = static_cast<unsigned>(offset % 64);
            mp_limb_t shifted[R + 2];
            int m = t.limbs;
            if (bits == 0) {
                std::copy(t.m.data(), t.m.data() + m, shifted);
            } else {
                shifted[m] = mpn_lshift(shifted, t.m.data(), m, bits);
                ++m;
            }
            std::vector<mp_limb_t>& acc = t.neg ? minus_ : plus_;
            mpn_add(acc.data() + limb, acc.data() + limb, n - limb, shifted, std::min(m, n - limb));
        }
        bool neg = false;
        const int order = mpn_cmp(plus_.data(), minus_.data(), n);
        if (order == 0) return true;
        if (order > 0) {
            mpn_sub_n(plus_.data(), plus_.data(), minus_.data(), n);
        } else {
            mpn_sub_n(plus_.data(), minus_.data(), plus_.data(), n);
            neg = true;
        }
        int top = n - 1;
        while (plus_[top] == 0) --top;
        // The top 64 L bits, normalised, and whether anything lies below them.
        const int lead = std::countl_zero(plus_[top]);
        std::array<mp_limb_t, L + 1> head{};
        const int from = std::max(0, top - L);
        const int count = top - from + 1;
        std::copy(plus_.data() + from, plus_.data() + top + 1, head.data() + (L + 1 - count));
        if (lead > 0) mpn_lshift(head.data(), head.data(), L + 1, static_cast<unsigned>(lead));
        if (lead > 0 && from > 0) head[0] |= plus_[from - 1] >> (64 - lead);
        bool exact = head[0] == 0;
        if (from > 0) {
            // What is left of the limb below the head's, and all below it.
            exact = exact && (lead > 0 ? plus_[from - 1] << lead : plus_[from - 1]) == 0;
            for (int k = 0; k + 1 < from && exact; ++k) exact = plus_[k] == 0;
        }
        std::copy(head.data() + 1, head.data() + L + 1, out.mid.m);
        out.mid.neg = neg;
        out.mid.e = low + 64 * (top + 1) - lead - Wide<L>::kBits;
        if (!exact)
            out.rad = wide_detail::finish_radius<T>(wide_upper<L, T>(out.mid) * wide_detail::pow2(1 - Wide<L>::kBits), true);
        return true;
    }

private:
    struct Term {
        std::array<mp_limb_t, R + 1> m{};
        int limbs = 0;
        std::int64_t e = 0;
        bool neg = false;
    };
    std::vector<Term> terms_;
    std::vector<mp_limb_t> plus_, minus_;
};

}  // namespace ampelora
