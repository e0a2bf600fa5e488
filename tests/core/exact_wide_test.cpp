#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "solver/linear/exact_wide.h"

namespace ampelora {
namespace {

using W = Wide<2>;

bool same(const W& x, const W& y) { return x.m[0] == y.m[0] && x.m[1] == y.m[1] && x.e == y.e && x.neg == y.neg; }

// Mantissas that reach the carries, borrows and shifts at limb edges.
W pick(std::mt19937_64& rng, std::int64_t e) {
    static const std::vector<std::uint64_t> heads{~0ULL, 1ULL << 63, (1ULL << 63) | 1, 0x8000000100000000ULL};
    W w;
    const unsigned kind = static_cast<unsigned>(rng() % 6);
    w.m[1] = kind < heads.size() ? heads[kind] : (rng() | (1ULL << 63));
    const unsigned low = static_cast<unsigned>(rng() % 4);
    w.m[0] = low == 0 ? 0 : low == 1 ? ~0ULL : low == 2 ? 1ULL << 63 : rng();
    w.e = e;
    w.neg = (rng() & 1) != 0;
    return w;
}

// The two-limb operations give what the general limb loops give, bit for
// bit and with the same account of what was lost, at every alignment.
TEST(WideArithmetic, TwoLimbOperationsMatchTheGeneralOnes) {
    std::mt19937_64 rng(2026);
    const std::vector<int> gaps{0, 1, 2, 63, 64, 65, 126, 127, 128, 129, 300};
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE(round);
        const int gap = gaps[static_cast<std::size_t>(round) % gaps.size()];
        W a = pick(rng, -40 + static_cast<std::int64_t>(rng() % 80));
        W b = round % 7 == 0 ? a : pick(rng, a.e - gap);
        if (round % 7 == 0) b.neg = !a.neg;  // cancels to zero
        if (round % 11 == 0) b = W{};
        if (round % 2 == 1) std::swap(a, b);
        bool fast_exact = false, general_exact = false;
        ASSERT_TRUE(same(wide_mul(a, b, fast_exact), wide_detail::limbs_mul(a, b, general_exact)));
        ASSERT_EQ(fast_exact, general_exact);
        ASSERT_TRUE(same(wide_add(a, b, fast_exact), wide_detail::limbs_add(a, b, general_exact)));
        ASSERT_EQ(fast_exact, general_exact);
    }
}

// Any finite long double, normal or not, reads in exactly.
TEST(WideArithmetic, LongDoublesReadInExactly) {
    std::mt19937_64 rng(7);
    std::vector<long double> values{1.0L, -1.0L, LDBL_MIN, -LDBL_MIN, LDBL_MAX, LDBL_TRUE_MIN, LDBL_MIN / 3, 0x1.fffffffffffffffep-1L};
    for (int k = 0; k < 200; ++k)
        values.push_back(std::ldexp(static_cast<long double>(rng()) / 0x1p64L + 0.5L, static_cast<int>(rng() % 32000) - 16000));
    for (long double v : values) {
        SCOPED_TRACE(static_cast<double>(v));
        const W w = W::of(v);
        const long double back = std::ldexp(static_cast<long double>(w.m[1]), static_cast<int>(w.e + 64));
        EXPECT_EQ(w.m[0], 0u);
        EXPECT_EQ(w.m[1] >> 63, 1u);
        EXPECT_EQ(w.neg ? -back : back, v);
    }
}

// Below the normal range: the multiples of 2^-1074, ties left undecided, and
// values below half the smallest one rounding to a zero of their own sign
// only when the enclosure settles that sign. Every case is exact in a long
// double, whose own rounding to double gives the answer.
TEST(WideArithmetic, EnclosuresRoundBelowTheNormalRange) {
    const long double step = std::ldexp(1.0L, -1074);
    struct Case {
        long double steps;  // the midpoint, in steps of 2^-1074
        long double rad;    // in steps
        bool settles;
    };
    const std::vector<Case> cases{
        {3.25L, 0.1L, true},    {3.75L, 0.1L, true},   {3.5L, 0.0L, false},  {3.5L, 1e-6L, false},
        {3.49L, 0.001L, true},  {3.49L, 0.02L, false}, {0.25L, 0.1L, true},  {0.25L, 0.3L, false},
        {0.5L, 0.0L, false},    {0.75L, 0.1L, true},   {1e-30L, 1e-31L, true}, {1e-30L, 2e-30L, false},
        {4503599627370495.75L, 0.1L, true},  // rounds up to the smallest normal double
        {123456.125L, 0.01L, true},
    };
    for (const Case& c : cases) {
        for (const int sign : {1, -1}) {
            SCOPED_TRACE(testing::Message() << c.steps << " " << c.rad << " " << sign);
            const long double v = sign * c.steps * step;
            Ball<2> b{W::of(v), static_cast<long double>(c.rad * step)};
            double out = 42;
            ASSERT_EQ(ball_rounded(b, out), c.settles);
            if (!c.settles) continue;
            const double expected = static_cast<double>(v);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(std::signbit(out), std::signbit(expected));
        }
    }
}

}  // namespace
}  // namespace ampelora
