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
        if (b != 0) add(b, nullptr, 0, 0, false, false);
    }
    // Subtracts a * g, for g of up to R limbs.
    template <int K>
    void subtract(double a, const Wide<K>& g) {
        static_assert(K <= R);
        if (a == 0 || g.zero()) return;
        add(a, g.m, K, g.e, g.neg, true);
    }
    // An enclosure of the exact sum on L limbs; false when the terms span
    // too far to be summed.
    template <int L, typename T>
    bool rounded(Ball<L, T>& out) {
        // Every field is written on the way out: clearing a wide result
        // first would cost more than most of these short sums.
        out.rad = 0;
        if (terms_.empty()) return zero(out, true);
        std::int64_t low = terms_[0].e, high = low;
        for (const Term& t : terms_) {
            low = std::min(low, t.e);
            high = std::max(high, t.e + 64 * (t.limbs + 1));
        }
        const std::int64_t width = (high - low) / 64 + 2;
        if (width > kMaxLimbs) return zero(out, false);
        const int n = static_cast<int>(width);
        plus_.assign(static_cast<std::size_t>(n), 0);
        minus_.assign(static_cast<std::size_t>(n), 0);
        // Each term's multiplier, shifted to the term's place, spans at most
        // two limbs; it is multiplied into the accumulator directly.
        for (const Term& t : terms_) {
            const std::int64_t offset = t.e - low;
            const int limb = static_cast<int>(offset / 64);
            const unsigned bits = static_cast<unsigned>(offset % 64);
            mp_limb_t* acc = (t.neg ? minus_ : plus_).data();
            const mp_limb_t parts[2] = {t.factor << bits, bits == 0 ? 0 : t.factor >> (64 - bits)};
            for (int k = 0; k < 2; ++k) {
                if (parts[k] == 0) continue;
                const int at = limb + k;
                if (t.limbs == 0) {
                    mpn_add_1(acc + at, acc + at, n - at, parts[k]);
                    continue;
                }
                const mp_limb_t carry = mpn_addmul_1(acc + at, t.g.data(), t.limbs, parts[k]);
                mpn_add_1(acc + at + t.limbs, acc + at + t.limbs, n - at - t.limbs, carry);
            }
        }
        bool neg = false;
        const int order = mpn_cmp(plus_.data(), minus_.data(), n);
        if (order == 0) return zero(out, true);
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
            out.rad = wide_detail::finish_radius<T>(wide_upper<L, T>(out.mid) * wide_detail::pow2_as<T>(1 - Wide<L>::kBits), true);
        return true;
    }

private:
    // `out` as a zero (its radius is already 0), and `ok`.
    template <int L, typename T>
    static bool zero(Ball<L, T>& out, bool ok) {
        out.mid = Wide<L>{};
        return ok;
    }
    // factor * g * 2^e (g's first `limbs` limbs, or 1 when limbs is 0),
    // negated when neg; the factor is a double's odd mantissa.
    struct Term {
        Term() {}  // add() writes every field that is read: no zeroing on the way
        std::array<mp_limb_t, R> g;
        int limbs = 0;
        std::uint64_t factor = 0;
        std::int64_t e = 0;
        bool neg = false;
    };
    void add(double a, const mp_limb_t* g, int limbs, std::int64_t g_e, bool g_neg, bool subtracted) {
        const Wide<1> w = Wide<1>::of(a);
        const int zeros = std::countr_zero(w.m[0]);
        // A wide sum often holds far fewer bits than its limbs: its zero low
        // limbs would only widen the accumulator.
        while (limbs > 1 && g[0] == 0) {
            ++g;
            --limbs;
            g_e += 64;
        }
        Term& t = terms_.emplace_back();
        t.factor = w.m[0] >> zeros;
        t.e = w.e + zeros + g_e;
        t.neg = (w.neg != g_neg) != subtracted;
        t.limbs = limbs;
        std::copy(g, g + limbs, t.g.data());
    }
    std::vector<Term> terms_;
    std::vector<mp_limb_t> plus_, minus_;
};

}  // namespace ampelora
