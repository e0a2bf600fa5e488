// Residuals summed exactly: the enclosure holds the exact value of
// b - sum a_k g_k, however far the terms' sizes lie apart and however much
// of them cancels, and is exact when the sum fits its limbs.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "solver/linear/exact_residual.h"
#include "support/exact_wide_value.h"

namespace ampelora {
namespace {

constexpr int R = 6;

mpq_class exact(double d) { return exact_value(Wide<1>::of(d)); }

struct Term {
    double a;
    Wide<R> g;
};

// The enclosure from the residual tool against the sum in rationals.
void expect_encloses(double b, const std::vector<Term>& terms, bool exact_expected) {
    ExactResidual<R> sum;
    sum.start(b);
    mpq_class want = exact(b);
    for (const Term& t : terms) {
        sum.subtract(t.a, t.g);
        want -= exact(t.a) * exact_value(t.g);
    }
    Ball<2> got;
    ASSERT_TRUE(sum.rounded(got));
    const mpq_class off = abs(exact_value(got.mid) - want);
    if (exact_expected) {
        EXPECT_EQ(got.rad, 0.0L);
        EXPECT_TRUE(off == 0);
    } else {
        EXPECT_TRUE(off <= mpq_class(static_cast<double>(got.rad)) * (1 + 1e-15));
        // Rounded once: the radius is about the last bit of the result.
        EXPECT_LE(got.rad, std::fabs(wide_approx(got.mid)) * 0x1p-120L);
    }
}

Wide<R> wide(long double v, int shift = 0) {
    Wide<R> w = wide_widened<R>(Wide<2>::of(v));
    wide_scale(w, shift);
    return w;
}

TEST(ExactResidual, EnclosesTheExactSumOfCancellingTerms) {
    // 1 - 3 * (1/3 rounded): what is left is far below the terms.
    const long double third = 1.0L / 3;
    expect_encloses(1.0, {{3.0, wide(third)}}, true);
    // Terms 2^1200 apart: the large ones cancel, the tiny one is what is left.
    expect_encloses(0.0, {{std::ldexp(1.0, 500), wide(1.0L)}, {-1.0, wide(1.0L, 500)}, {1.0, wide(1.0L, -700)}}, true);
    // A remainder of 151 bits: one rounding, just below the result's limbs.
    expect_encloses(1.0, {{1.0, wide(1.0L, -150)}}, false);
    // Everything cancels: an exact zero.
    expect_encloses(1.5, {{0.5, wide(3.0L)}}, true);
    // A term whose top runs into a larger one of the same sign two limbs up,
    // both of full limbs: the carry runs past the smaller term's own limbs.
    Wide<R> ones, lower;
    ones.m[R - 1] = ones.m[R - 2] = ~mp_limb_t{0};
    ones.e = -64 * R;
    lower = ones;
    lower.e -= 128;
    expect_encloses(0.0, {{-1.0, ones}, {-3.0, lower}}, false);
    // Long random sums at spread sizes: rounded once, still enclosed.
    std::mt19937_64 rng(11);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<Term> terms;
        Wide<R> g;
        for (mp_limb_t& limb : g.m) limb = rng();
        // Guesses of one and two limbs (a 128-bit solve's) as well as wide ones.
        const int zero_limbs = round % 3 == 0 ? R - 1 : round % 3 == 1 ? R - 2 : 0;
        for (int k = 0; k < zero_limbs; ++k) g.m[k] = 0;
        g.m[R - 1] |= mp_limb_t{1} << 63;
        for (int k = 0; k < 6; ++k) {
            g.e = -384 - static_cast<std::int64_t>(rng() % 900);
            g.neg = (rng() & 1) != 0;
            terms.push_back({std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60)), g});
        }
        expect_encloses(std::ldexp(1.0, -static_cast<int>(rng() % 200)), terms, false);
    }
}

TEST(ExactResidual, RefusesTermsTooFarApart) {
    ExactResidual<R> sum;
    sum.start(1.0);
    sum.subtract(1.0, wide(1.0L, -64 * ExactResidual<R>::kMaxLimbs));
    Ball<2> got;
    EXPECT_FALSE(sum.rounded(got));
}

}  // namespace
}  // namespace ampelora
