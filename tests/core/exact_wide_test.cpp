#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "solver/linear/exact_rounding.h"
#include "solver/linear/exact_wide.h"
#include "support/exact_wide_value.h"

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
// bit and with the same account of what was lost, at every alignment; a
// quotient is the exact one truncated to its last limb.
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
        if (b.zero()) continue;
        const W q = wide_quotient(a, b, fast_exact);
        ASSERT_TRUE(a.zero() || same(q, wide_detail::limbs_quotient(a, b, general_exact)));
        ASSERT_TRUE(a.zero() || fast_exact == general_exact);
        const mpq_class exact = abs(exact_value(a) / exact_value(b)), below = abs(exact_value(q));
        W unit;
        unit.m[1] = 1ULL << 63;
        unit.e = q.e - 127;
        ASSERT_TRUE(below <= exact && exact < below + exact_value(unit));
        ASSERT_EQ(fast_exact, below == exact);
        ASSERT_TRUE(q.zero() || q.neg == (a.neg != b.neg));
    }
}

// A quotient by a power of two takes no division, at any width: it is the
// one the division gives, exact.
TEST(WideArithmetic, QuotientsByPowersOfTwoAreTheDivisions) {
    using W6 = Wide<6>;
    std::mt19937_64 rng(2028);
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        W6 a, p;
        for (mp_limb_t& m : a.m) m = round % 4 == 0 ? 0 : rng();
        a.m[5] |= 1ULL << 63;
        a.e = -400 + static_cast<std::int64_t>(rng() % 800);
        a.neg = (rng() & 1) != 0;
        p.m[5] = 1ULL << 63;
        p.e = -400 + static_cast<std::int64_t>(rng() % 800);
        p.neg = (rng() & 1) != 0;
        bool shortcut_exact = false, division_exact = false;
        const W6 q = wide_quotient(a, p, shortcut_exact);
        const W6 d = wide_detail::limbs_quotient(a, p, division_exact);
        ASSERT_TRUE(std::equal(q.m, q.m + 6, d.m) && q.e == d.e && q.neg == d.neg);
        ASSERT_TRUE(shortcut_exact && division_exact);
    }
}

// The exponent read from the bits is the library's, normal or not.
TEST(WideArithmetic, BinaryExponentsAreTheLibrarys) {
    for (const double d : {1.0, 0.75, 3.0, 0x1p-1022, 0x1p-1074, 0x1.8p-1060, DBL_MAX, -2.5, 1e-300, 1e300})
        EXPECT_EQ(wide_detail::binary_exponent(d), std::ilogb(d)) << d;
    for (const long double v : {1.0L, 0.75L, 0x1p-16382L, 0x1p-16440L, LDBL_MAX, -3.0L, 1e-4000L, 1e4000L})
        EXPECT_EQ(wide_detail::binary_exponent(v), std::ilogb(v)) << static_cast<double>(v);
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
// only when the enclosure settles that sign. In the two lowest normal
// binades (2^52 to 2^54 steps) half a unit in the last place lies below the
// doubles too. Every case is exact in a long double, whose own rounding to
// double gives the answer. The radii lie below the normal doubles, so the
// enclosures are ones that keep long doubles.
TEST(WideArithmetic, EnclosuresRoundBelowAndAtTheBottomOfTheNormalRange) {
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
        {0x1p52L + 0.25L, 0.1L, true},  {0x1p52L + 0.5L, 0.0L, false}, {0x1p53L - 0.25L, 0.1L, true},
        {0x1p53L + 0.9L, 0.05L, true},  {0x1p53L + 1.0L, 0.0L, false}, {0x1p53L + 1.1L, 0.05L, true},
        {0x1p53L + 1.1L, 0.2L, false},  {0x3p52L + 0.3L, 0.1L, true},  {0x1p54L - 0.5L, 0.1L, true},
    };
    for (const Case& c : cases) {
        for (const int sign : {1, -1}) {
            SCOPED_TRACE(testing::Message() << c.steps << " " << c.rad << " " << sign);
            const long double v = sign * c.steps * step;
            Ball<6> b{wide_widened<6>(W::of(v)), c.rad * step};
            double out = 42;
            ASSERT_EQ(ball_rounded(b, out), c.settles);
            if (!c.settles) continue;
            const double expected = static_cast<double>(v);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(std::signbit(out), std::signbit(expected));
        }
    }
}

template <typename T>
mpq_class exact_radius(T r) {
    return exact_value(Wide<2>::of(static_cast<long double>(r)));
}

// Whether the exact value lies in the ball (an infinite radius holds all).
template <int L>
bool holds(const Ball<L>& b, const mpq_class& v) {
    if (!std::isfinite(b.rad)) return true;
    return abs(v - exact_value(b.mid)) <= exact_radius(b.rad);
}

template <int L>
Ball<L> pick_ball(std::mt19937_64& rng, std::int64_t e) {
    Ball<L> b;
    for (mp_limb_t& limb : b.mid.m) limb = rng();
    b.mid.m[L - 1] |= mp_limb_t{1} << 63;
    if (rng() % 3 == 0) std::fill(b.mid.m, b.mid.m + L - 1, mp_limb_t{0});  // a double's worth of bits
    b.mid.e = e - Wide<L>::kBits;
    b.mid.neg = (rng() & 1) != 0;
    const unsigned kind = static_cast<unsigned>(rng() % 4);
    if (kind > 0) b.rad = wide_upper(b.mid) * std::ldexp(Radius<L>(1), -static_cast<int>(rng() % (kind == 3 ? 8 : 130)));
    return b;
}

// Every operation's enclosure holds the exact results of the corners of its
// operands (products, differences, c - a b and quotients are monotone
// between them),
// whatever the radii and wherever the exponents lie: inside the radii's
// range, at its ends and beyond, where the bounds must still round outward.
template <int L>
void check_enclosures() {
    std::mt19937_64 rng(31 + L);
    const std::vector<std::int64_t> exponents{0, 1, -1, 60, -60, 300, -300, 1000, -1000, 1030, -1030, 5000, -5000};
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const std::int64_t ea = exponents[rng() % exponents.size()];
        const std::int64_t eb = rng() % 2 == 0 ? exponents[rng() % exponents.size()] : ea - static_cast<std::int64_t>(rng() % 140);
        const Ball<L> a = pick_ball<L>(rng, ea), b = pick_ball<L>(rng, eb);
        const Ball<L> c = pick_ball<L>(rng, rng() % 2 == 0 ? ea + eb : exponents[rng() % exponents.size()]);
        const Ball<L> product = ball_mul(a, b), difference = ball_sub(a, b), fused = ball_sub_product(c, a, b);
        Ball<L> quotient;
        const bool divided = ball_quotient(a, b, quotient);
        for (const int sa : {-1, 1}) {
            for (const int sb : {-1, 1}) {
                const mpq_class x = exact_value(a.mid) + sa * exact_radius(a.rad);
                const mpq_class y = exact_value(b.mid) + sb * exact_radius(b.rad);
                ASSERT_TRUE(holds(product, x * y));
                ASSERT_TRUE(holds(difference, x - y));
                for (const int sc : {-1, 1}) {
                    ASSERT_TRUE(holds(fused, exact_value(c.mid) + sc * exact_radius(c.rad) - x * y));
                }
                if (divided) {
                    ASSERT_TRUE(holds(quotient, x / y));
                }
            }
        }
        const mpq_class m = abs(exact_value(a.mid));
        ASSERT_TRUE(exact_radius(wide_lower(a.mid)) <= m);
        if (std::isfinite(wide_upper(a.mid))) {
            ASSERT_TRUE(m <= exact_radius(wide_upper(a.mid)));
        }
    }
}

TEST(WideArithmetic, EnclosuresHoldTheExactResults) {
    check_enclosures<2>();
    check_enclosures<6>();
}

double nearest(const mpq_class& v) {
    QuotientRounder rounder;
    return rounder.nearest_double(v.get_num_mpz_t(), v.get_den_mpz_t());
}

// An enclosure that settles its rounding gives the double both its ends
// round to, and one lying well inside a rounding interval settles. The
// midpoints' bits below the double's last place are those next to its half
// and to its ends, at powers of two too, with radii around a 2^-11 part of
// a unit in its last place, where settling is read from those bits alone.
template <int L, typename T>
void check_rounding() {
    std::mt19937_64 rng(77 + L);
    static const std::vector<unsigned> below{0x3fe, 0x3ff, 0x400, 0x401, 0x7ff, 0x000, 0x123};
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE(round);
        Ball<L, T> b;
        const unsigned top_kind = static_cast<unsigned>(rng() % 4);
        mp_limb_t& head = b.mid.m[L - 1];
        head = top_kind == 0 ? (1ULL << 63) : top_kind == 1 ? ~0ULL : (rng() | (1ULL << 63));
        head = (head & ~mp_limb_t{0x7ff}) | below[rng() % below.size()];
        const unsigned low_kind = static_cast<unsigned>(rng() % 3);
        for (int k = 0; k + 1 < L; ++k) b.mid.m[k] = low_kind == 0 ? 0 : low_kind == 1 ? ~0ULL : rng();
        b.mid.e = (rng() % 2 == 0 ? 0 : -700) - Wide<L>::kBits;
        b.mid.neg = (rng() & 1) != 0;
        const std::int64_t top = b.mid.e + Wide<L>::kBits - 1;
        const unsigned rad_kind = static_cast<unsigned>(rng() % 4);
        if (rad_kind > 0)
            b.rad = std::ldexp(static_cast<T>(1 + rng() % 1000) / 1000, static_cast<int>(top - 62 - static_cast<int>(rng() % 4) * (rad_kind == 3 ? 30 : 1)));
        const mpq_class mid = exact_value(b.mid), rad = exact_radius(b.rad);
        double out = 42;
        if (ball_rounded(b, out)) {
            ASSERT_EQ(out, nearest(mid - rad));
            ASSERT_EQ(out, nearest(mid + rad));
        } else {
            const mpq_class ulp = exact_radius(std::ldexp(1.0L, static_cast<int>(top - 52)));
            const double y = nearest(mid);
            ASSERT_FALSE(nearest(mid - rad - ulp / 1024) == y && nearest(mid + rad + ulp / 1024) == y);
        }
    }
}

TEST(WideArithmetic, SettledRoundingsAreThoseOfTheWholeEnclosure) {
    check_rounding<2, double>();
    check_rounding<2, long double>();
    check_rounding<12, long double>();
}

}  // namespace
}  // namespace ampelora
