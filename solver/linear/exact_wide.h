#pragma once
// A binary float of L 64-bit limbs and unbounded exponent, and an enclosure
// built on it: a midpoint with a rigorous radius. The fast path of the exact
// solve runs its elimination on these and keeps a result only when the
// enclosures settle every rounding.
#include <gmp.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace ampelora {

// Value (neg ? -1 : 1) * m * 2^e, m an L-limb integer whose top bit is set,
// or m = 0 for zero.
template <int L>
struct Wide {
    static constexpr int kBits = 64 * L;
    mp_limb_t m[L] = {};
    std::int64_t e = 0;
    bool neg = false;

    bool zero() const { return m[L - 1] == 0; }
    Wide negated() const {
        Wide r = *this;
        r.neg = !neg;
        return r;
    }
    Wide magnitude() const {
        Wide r = *this;
        r.neg = false;
        return r;
    }
    // Exact for every finite double and every long double.
    static Wide of(double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        if (biased == 0 || biased == 0x7ff) return of(static_cast<long double>(d));
        Wide r;
        r.m[L - 1] = (((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) << 11);
        r.e = static_cast<std::int64_t>(biased) - 1023 + 1 - kBits;
        r.neg = (bits >> 63) != 0;
        return r;
    }
    static Wide of(long double v) {
        Wide r;
        if (v == 0 || !std::isfinite(v)) return r;
        // A normal x87 extended value carries its 64-bit mantissa, top bit
        // set, as it is: read it and the exponent directly.
        static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64);
        struct {
            std::uint64_t mant;
            std::uint16_t sign_exp;
        } bits{};
        std::memcpy(&bits, &v, 10);
        const int biased = bits.sign_exp & 0x7fff;
        if (biased != 0 && (bits.mant >> 63) != 0) {
            r.m[L - 1] = bits.mant;
            r.e = static_cast<std::int64_t>(biased) - 16382 - kBits;
            r.neg = (bits.sign_exp >> 15) != 0;
            return r;
        }
        int x = 0;
        const long double f = std::frexp(std::fabs(v), &x);
        r.m[L - 1] = static_cast<mp_limb_t>(std::scalbn(f, 64));
        r.e = static_cast<std::int64_t>(x) - kBits;
        r.neg = v < 0;
        return r;
    }
};

// Multiplies by 2^k, exactly.
template <int L>
void wide_scale(Wide<L>& w, std::int64_t k) {
    if (!w.zero()) w.e += k;
}

namespace wide_detail {

constexpr long double pow2(int k) {
    long double v = 1;
    for (; k > 0; --k) v *= 2;
    for (; k < 0; ++k) v /= 2;
    return v;
}

// The same in the radius type, so that a double radius's terms stay in
// doubles (a long double factor would take them through the x87).
template <typename T>
constexpr T pow2_as(int k) {
    return static_cast<T>(pow2(k));
}

// mant * 2^exp2 for a mant with its top bit set, built directly in the
// x87 extended format; out of its range it gives 0 or the largest finite
// value (callers that need an upper bound take care of the low end).
inline long double make_long_double(std::uint64_t mant, std::int64_t exp2) {
    const std::int64_t biased = exp2 + 63 + 16383;
    if (biased <= 0) return 0;
    if (biased >= 0x7fff) return std::numeric_limits<long double>::max();
    struct {
        std::uint64_t mant;
        std::uint16_t sign_exp;
    } bits{mant, static_cast<std::uint16_t>(biased)};
    long double v = 0;
    static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64);
    std::memcpy(&v, &bits, 10);
    return v;
}

// std::ilogb(v) for a finite nonzero v, read from its exponent field where
// it is normal: the library call costs more than the rest of a rounding.
template <typename T>
int binary_exponent(T v) {
    if constexpr (std::is_same_v<T, double>) {
        const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff);
        if (biased != 0 && biased != 0x7ff) return biased - 1023;
    } else if constexpr (std::is_same_v<T, long double>) {
        std::uint16_t sign_exp = 0;
        std::memcpy(&sign_exp, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof sign_exp);
        const int biased = sign_exp & 0x7fff;
        if (biased != 0 && biased != 0x7fff) return biased - 16383;
    }
    return std::ilogb(v);
}

// v * 2^k, as std::scalbn gives it, by a product with the power of two
// where that power lies in range (the library call costs more than the
// rest of a radius's arithmetic).
inline long double times_pow2(long double v, int k) {
    if (k > -16000 && k < 16000) return v * make_long_double(std::uint64_t{1} << 63, k - 63);
    return std::scalbn(v, k);
}

template <int L>
bool low_bits_zero(const mp_limb_t* p, std::int64_t bits) {
    const std::int64_t limbs = bits / 64;
    for (std::int64_t i = 0; i < limbs; ++i)
        if (p[i] != 0) return false;
    const int rest = static_cast<int>(bits % 64);
    return rest == 0 || (p[limbs] & ((mp_limb_t{1} << rest) - 1)) == 0;
}

}  // namespace wide_detail

namespace wide_detail {

// The truncating operations for any number of limbs, on GMP's limb loops.
template <int L>
Wide<L> limbs_mul(const Wide<L>& a, const Wide<L>& b, bool& exact) {
    exact = true;
    Wide<L> r;
    if (a.zero() || b.zero()) return r;
    mp_limb_t p[2 * L];
    mpn_mul_n(p, a.m, b.m, L);
    r.neg = a.neg != b.neg;
    if ((p[2 * L - 1] >> 63) != 0) {
        std::copy(p + L, p + 2 * L, r.m);
        r.e = a.e + b.e + Wide<L>::kBits;
        exact = wide_detail::low_bits_zero<L>(p, Wide<L>::kBits);
    } else {
        exact = wide_detail::low_bits_zero<L>(p, Wide<L>::kBits - 1);
        mpn_lshift(p, p, 2 * L, 1);
        std::copy(p + L, p + 2 * L, r.m);
        r.e = a.e + b.e + Wide<L>::kBits - 1;
    }
    return r;
}

template <int L>
Wide<L> limbs_add(const Wide<L>& a, const Wide<L>& b, bool& exact) {
    exact = true;
    if (b.zero()) return a;
    if (a.zero()) return b;
    const bool a_bigger = a.e > b.e || (a.e == b.e && mpn_cmp(a.m, b.m, L) >= 0);
    const Wide<L>& big = a_bigger ? a : b;
    const Wide<L>& small = a_bigger ? b : a;
    const std::int64_t d = big.e - small.e;
    mp_limb_t aligned[L] = {};
    if (d >= Wide<L>::kBits) {
        exact = false;
    } else {
        exact = wide_detail::low_bits_zero<L>(small.m, d);
        const int limbs = static_cast<int>(d / 64), bits = static_cast<int>(d % 64);
        if (bits == 0)
            std::copy(small.m + limbs, small.m + L, aligned);
        else
            mpn_rshift(aligned, small.m + limbs, L - limbs, static_cast<unsigned>(bits));
    }
    Wide<L> r;
    r.neg = big.neg;
    if (big.neg == small.neg) {
        const mp_limb_t carry = mpn_add_n(r.m, big.m, aligned, L);
        r.e = big.e;
        if (carry != 0) {
            if ((r.m[0] & 1) != 0) exact = false;
            mpn_rshift(r.m, r.m, L, 1);
            r.m[L - 1] |= mp_limb_t{1} << 63;
            r.e += 1;
        }
        return r;
    }
    mpn_sub_n(r.m, big.m, aligned, L);
    int top = L - 1;
    while (top >= 0 && r.m[top] == 0) --top;
    if (top < 0) return Wide<L>{};
    const int limb_shift = L - 1 - top;
    const int bit_shift = std::countl_zero(r.m[top]);
    if (limb_shift > 0) {
        std::copy_backward(r.m, r.m + top + 1, r.m + L);
        std::fill(r.m, r.m + limb_shift, mp_limb_t{0});
    }
    if (bit_shift > 0) mpn_lshift(r.m, r.m, L, static_cast<unsigned>(bit_shift));
    r.e = big.e - 64 * limb_shift - bit_shift;
    return r;
}

// The same for two limbs, the width of most solves, in 128-bit integers:
// the same results bit for bit, without a library call per step.
__extension__ typedef unsigned __int128 U128;

inline U128 join(const mp_limb_t* m) { return (static_cast<U128>(m[1]) << 64) | m[0]; }
inline void split(U128 v, mp_limb_t* m) {
    m[0] = static_cast<mp_limb_t>(v);
    m[1] = static_cast<mp_limb_t>(v >> 64);
}
inline int leading_zeros(U128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

inline Wide<2> pair_mul(const Wide<2>& a, const Wide<2>& b, bool& exact) {
    exact = true;
    Wide<2> r;
    if (a.zero() || b.zero()) return r;
    const U128 ll = static_cast<U128>(a.m[0]) * b.m[0];
    const U128 lh = static_cast<U128>(a.m[0]) * b.m[1];
    const U128 hl = static_cast<U128>(a.m[1]) * b.m[0];
    const U128 hh = static_cast<U128>(a.m[1]) * b.m[1];
    const U128 mid = (ll >> 64) + static_cast<std::uint64_t>(lh) + static_cast<std::uint64_t>(hl);
    const auto p0 = static_cast<std::uint64_t>(ll);
    const auto p1 = static_cast<std::uint64_t>(mid);
    const U128 high = hh + (lh >> 64) + (hl >> 64) + (mid >> 64);
    r.neg = a.neg != b.neg;
    if ((high >> 127) != 0) {
        split(high, r.m);
        r.e = a.e + b.e + Wide<2>::kBits;
        exact = p0 == 0 && p1 == 0;
    } else {
        exact = p0 == 0 && (p1 << 1) == 0;
        split((high << 1) | (p1 >> 63), r.m);
        r.e = a.e + b.e + Wide<2>::kBits - 1;
    }
    return r;
}

inline Wide<2> pair_add(const Wide<2>& a, const Wide<2>& b, bool& exact) {
    exact = true;
    if (b.zero()) return a;
    if (a.zero()) return b;
    const U128 am = join(a.m), bm = join(b.m);
    const bool a_bigger = a.e > b.e || (a.e == b.e && am >= bm);
    const Wide<2>& big = a_bigger ? a : b;
    const U128 big_m = a_bigger ? am : bm;
    const U128 small_m = a_bigger ? bm : am;
    const std::int64_t d = big.e - (a_bigger ? b.e : a.e);
    U128 aligned = 0;
    if (d >= Wide<2>::kBits) {
        exact = false;
    } else if (d > 0) {
        exact = (small_m << (Wide<2>::kBits - d)) == 0;
        aligned = small_m >> d;
    } else {
        aligned = small_m;
    }
    Wide<2> r;
    r.neg = big.neg;
    r.e = big.e;
    if (big.neg == (a_bigger ? b.neg : a.neg)) {
        U128 sum = big_m + aligned;
        if (sum < big_m) {
            if ((sum & 1) != 0) exact = false;
            sum = (sum >> 1) | (static_cast<U128>(1) << 127);
            r.e += 1;
        }
        split(sum, r.m);
        return r;
    }
    const U128 difference = big_m - aligned;
    if (difference == 0) return Wide<2>{};
    const int shift = leading_zeros(difference);
    split(difference << shift, r.m);
    r.e -= shift;
    return r;
}

// n / d for an n whose high limb lies below d, so that the quotient fits a
// limb: one hardware division where there is one (the compiler's own for a
// 128-bit dividend is a library call that cannot assume the bound).
inline std::uint64_t limb_quotient(U128 n, std::uint64_t d) {
#if defined(__x86_64__)
    std::uint64_t q = 0, r = 0;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)), "rm"(d));
    return q;
#else
    return static_cast<std::uint64_t>(n / d);
#endif
}

// floor(u / v) and u mod v for a four-limb u and a two-limb v whose top bit
// is set, with u's top two limbs below v: two quotient digits by Knuth's
// division, each estimated from the top limbs and corrected. With a divisor
// of two limbs the correction compares the whole of v, so each digit comes
// out exact and the remainder never needs v added back.
inline U128 pair_divide(const mp_limb_t u[4], U128 v, U128& remainder) {
    const auto v1 = static_cast<std::uint64_t>(v >> 64);
    const auto v0 = static_cast<std::uint64_t>(v);
    U128 rem = join(u + 2);
    std::uint64_t q[2] = {};
    for (int j = 1; j >= 0; --j) {
        const auto top = static_cast<std::uint64_t>(rem >> 64);
        std::uint64_t qhat = top < v1 ? limb_quotient(rem, v1) : ~std::uint64_t{0};
        U128 rhat = rem - static_cast<U128>(qhat) * v1;
        while ((rhat >> 64) == 0 && static_cast<U128>(qhat) * v0 > ((rhat << 64) | u[j])) {
            --qhat;
            rhat += v1;
        }
        // (rem, u[j]) - qhat * v lies in [0, v): its low two limbs are all of it.
        rem = ((rem << 64) | u[j]) - static_cast<U128>(qhat) * v0 - ((static_cast<U128>(qhat) * v1) << 64);
        q[j] = qhat;
    }
    remainder = rem;
    return (static_cast<U128>(q[1]) << 64) | q[0];
}

// The quotient of two nonzero two-limb mantissas, truncated: a * 2^s over p,
// with s chosen so that it has exactly 128 bits.
inline Wide<2> pair_quotient(const Wide<2>& a, const Wide<2>& p, bool& exact) {
    const U128 am = join(a.m), pm = join(p.m);
    const int s = am >= pm ? Wide<2>::kBits - 1 : Wide<2>::kBits;
    mp_limb_t n[4] = {0, 0, a.m[0], a.m[1]};
    if (s < Wide<2>::kBits) {
        n[1] = a.m[0] << 63;
        n[2] = (a.m[0] >> 1) | (a.m[1] << 63);
        n[3] = a.m[1] >> 1;
    }
    U128 rem = 0;
    Wide<2> r;
    split(pair_divide(n, pm, rem), r.m);
    r.e = a.e - p.e - s;
    r.neg = a.neg != p.neg;
    exact = rem == 0;
    return r;
}

// The same on L limbs, by GMP's division.
template <int L>
Wide<L> limbs_quotient(const Wide<L>& a, const Wide<L>& p, bool& exact) {
    mp_limb_t n[2 * L] = {};
    std::copy(a.m, a.m + L, n + L);
    int s = Wide<L>::kBits;
    if (mpn_cmp(a.m, p.m, L) >= 0) {
        mpn_rshift(n, n, 2 * L, 1);
        s -= 1;
    }
    mp_limb_t q[L + 1], rem[L];
    mpn_tdiv_qr(q, rem, 0, n, 2 * L, p.m, L);
    Wide<L> r;
    std::copy(q, q + L, r.m);
    r.e = a.e - p.e - s;
    r.neg = a.neg != p.neg;
    exact = mpn_zero_p(rem, L) != 0;
    return r;
}

}  // namespace wide_detail

// Truncating operations; `exact` tells whether nothing was lost. A lost part
// is below 2^-(kBits-1) of the product, or of the larger operand of a sum.
template <int L>
Wide<L> wide_mul(const Wide<L>& a, const Wide<L>& b, bool& exact) {
    if constexpr (L == 2)
        return wide_detail::pair_mul(a, b, exact);
    else
        return wide_detail::limbs_mul(a, b, exact);
}

template <int L>
Wide<L> wide_add(const Wide<L>& a, const Wide<L>& b, bool& exact) {
    if constexpr (L == 2)
        return wide_detail::pair_add(a, b, exact);
    else
        return wide_detail::limbs_add(a, b, exact);
}

// a / p for a nonzero p, truncated: below one unit in the last of its L limbs.
template <int L>
Wide<L> wide_quotient(const Wide<L>& a, const Wide<L>& p, bool& exact) {
    exact = true;
    if (a.zero()) return {};
    // Most pivots of the network's rows are powers of two (a unit
    // coefficient, scaled): their quotients are exact, without a division.
    if (p.m[L - 1] == mp_limb_t{1} << 63 && std::all_of(p.m, p.m + L - 1, [](mp_limb_t m) { return m == 0; })) {
        Wide<L> r = a;
        r.e = a.e - p.e - (Wide<L>::kBits - 1);
        r.neg = a.neg != p.neg;
        return r;
    }
    if constexpr (L == 2)
        return wide_detail::pair_quotient(a, p, exact);
    else
        return wide_detail::limbs_quotient(a, p, exact);
}

// The type a radius and the bounds of a midpoint are kept in. The 128-bit
// enclosures, most of the solves, use doubles: their arithmetic is several
// times quicker than the x87's, and a value outside their range only fails
// to settle and goes to a wider means. The wider ones keep long doubles,
// whose exponent range covers every value the solve meets.
template <int L>
struct RadiusOf {
    using type = long double;
};
template <>
struct RadiusOf<2> {
    using type = double;
};
template <int L>
using Radius = typename RadiusOf<L>::type;

namespace wide_detail {

// head * 2^exp2 for a head with its top bit set, rounded down to T; 0 below
// T's range, T's largest value above it.
template <typename T>
T bound_below(std::uint64_t head, std::int64_t exp2) {
    if constexpr (std::is_same_v<T, double>) {
        const std::int64_t biased = exp2 + 63 + 1023;
        if (biased <= 0) return 0;
        if (biased >= 0x7ff) return std::numeric_limits<double>::max();
        return std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) | ((head >> 11) & ((std::uint64_t{1} << 52) - 1)));
    } else {
        return make_long_double(head, exp2);
    }
}

// The same rounded up: inf above T's range, its smallest normal value below.
template <typename T>
T bound_above(std::uint64_t head, std::int64_t exp2) {
    if constexpr (std::is_same_v<T, double>) {
        // The top 53 bits plus one unit, in place: a carry out of the
        // mantissa runs into the exponent field as it does in the value.
        const std::int64_t biased = exp2 + 63 + 1023;
        if (biased < 1) return std::numeric_limits<double>::min();
        if (biased > 0x7fe) return std::numeric_limits<double>::infinity();
        return std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) + (head >> 11) + 1 - (std::uint64_t{1} << 52));
    }
    constexpr int kDrop = 64 - std::numeric_limits<T>::digits;
    const std::uint64_t kept = head >> kDrop;
    const std::uint64_t all_ones = (std::uint64_t{1} << (63 - kDrop) << 1) - 1;
    const T v = kept == all_ones ? bound_below<T>(std::uint64_t{1} << 63, exp2 + 1)
                                 : bound_below<T>((kept + 1) << kDrop, exp2);
    if (v == std::numeric_limits<T>::max()) return std::numeric_limits<T>::infinity();
    return v > 0 ? v : std::numeric_limits<T>::min();
}

}  // namespace wide_detail

// Bounds of |w| and a nearby value, in the radius type T.
template <int L, typename T = Radius<L>>
T wide_upper(const Wide<L>& w) {
    if (w.zero()) return 0;
    if constexpr (L == 0)
        return std::fabs(w.v);
    else
        return wide_detail::bound_above<T>(w.m[L - 1], w.e + Wide<L>::kBits - 64);
}

template <int L, typename T = Radius<L>>
T wide_lower(const Wide<L>& w) {
    if (w.zero()) return 0;
    if constexpr (L == 0)
        return std::fabs(w.v);
    else
        return wide_detail::bound_below<T>(w.m[L - 1], w.e + Wide<L>::kBits - 64);
}

template <int L, typename T = Radius<L>>
T wide_approx(const Wide<L>& w) {
    const T v = wide_lower<L, T>(w);
    return w.neg ? -v : v;
}

// The bounds in long double, whose range holds every value's.
template <int L>
long double wide_upper_long(const Wide<L>& w) {
    return wide_upper<L, long double>(w);
}

template <int L>
long double wide_lower_long(const Wide<L>& w) {
    return wide_lower<L, long double>(w);
}

// An enclosure: the true value lies within rad of mid. The elimination
// keeps radii in Radius<L>; the few values per unknown that are scaled back
// to the system's units and rounded use long double radii, which do not
// underflow at the smallest doubles.
template <int L, typename T = Radius<L>>
struct Ball {
    Wide<L> mid;
    T rad = 0;

    bool exact_zero() const { return mid.zero() && rad == 0; }
    static Ball of(double d) { return {Wide<L>::of(d), 0}; }
};

namespace wide_detail {

// Covers the rounding of the few operations of one bound, each losing at
// most one unit in T's last place (all terms are nonnegative), and what
// underflow loses against a result of at least the floor below.
template <typename T>
constexpr T kUp = 1 + std::numeric_limits<T>::epsilon() * 16;
template <typename T>
constexpr T kDown = 1 - std::numeric_limits<T>::epsilon() * 16;

// The radius of an inexact result, rounded up; never below twice the
// smallest normal value, which covers whatever underflow lost on the way.
template <typename T>
T finish_radius(T rad, bool inexact) {
    if (!inexact) return 0;
    return std::max(rad * kUp<T>, 2 * std::numeric_limits<T>::min());
}

// A long double radius in T, rounded up; never below T's smallest normal
// value unless it is zero.
template <typename T>
T radius_above(long double rad) {
    if (rad == 0) return 0;
    if (!(rad < static_cast<long double>(std::numeric_limits<T>::max()))) return std::numeric_limits<T>::infinity();
    T r = static_cast<T>(rad);
    if (static_cast<long double>(r) < rad) r = std::nextafter(r, std::numeric_limits<T>::infinity());
    return std::max(r, std::numeric_limits<T>::min());
}

}  // namespace wide_detail

template <int L, typename T>
Ball<L, T> ball_mul(const Ball<L, T>& a, const Ball<L, T>& b) {
    if (a.exact_zero() || b.exact_zero()) return {};
    bool exact = true;
    Ball<L, T> r;
    r.mid = wide_mul(a.mid, b.mid, exact);
    if (exact && a.rad == 0 && b.rad == 0) return r;
    const T ua = wide_upper<L, T>(a.mid), ub = wide_upper<L, T>(b.mid);
    T rad = ua * b.rad + ub * a.rad + a.rad * b.rad;
    if (!exact) rad += ua * ub * wide_detail::pow2_as<T>(1 - Wide<L>::kBits);
    r.rad = wide_detail::finish_radius<T>(rad, true);
    return r;
}

template <int L, typename T>
Ball<L, T> ball_sub(const Ball<L, T>& a, const Ball<L, T>& b) {
    if (b.exact_zero()) return a;
    bool exact = true;
    Ball<L, T> r;
    r.mid = wide_add(a.mid, b.mid.negated(), exact);
    if (exact && a.rad == 0 && b.rad == 0) return r;
    T rad = a.rad + b.rad;
    if (!exact) rad += std::max(wide_upper<L, T>(a.mid), wide_upper<L, T>(b.mid)) * wide_detail::pow2_as<T>(3 - Wide<L>::kBits);
    r.rad = wide_detail::finish_radius<T>(rad, true);
    return r;
}

// a - l * b in one step: the same enclosure as ball_sub(a, ball_mul(l, b))
// or a narrower one, with one rounding of the radius instead of two. Most of
// an elimination's work is of this form.
template <int L, typename T>
Ball<L, T> ball_sub_product(const Ball<L, T>& a, const Ball<L, T>& l, const Ball<L, T>& b) {
    if (l.exact_zero() || b.exact_zero()) return a;
    bool mul_exact = true, sub_exact = true;
    Wide<L> product = wide_mul(l.mid, b.mid, mul_exact);
    product.neg = !product.neg;
    Ball<L, T> r;
    r.mid = wide_add(a.mid, product, sub_exact);
    if (mul_exact && sub_exact && a.rad == 0 && l.rad == 0 && b.rad == 0) return r;
    T rad = a.rad;
    if (!mul_exact || l.rad > 0 || b.rad > 0) {
        const T ul = wide_upper<L, T>(l.mid), ub = wide_upper<L, T>(b.mid);
        rad += ul * b.rad + ub * l.rad + l.rad * b.rad;
        if (!mul_exact) rad += ul * ub * wide_detail::pow2_as<T>(1 - Wide<L>::kBits);
    }
    if (!sub_exact) rad += std::max(wide_upper<L, T>(a.mid), wide_upper<L, T>(product)) * wide_detail::pow2_as<T>(3 - Wide<L>::kBits);
    r.rad = wide_detail::finish_radius<T>(rad, true);
    return r;
}

// a -= l * b in place. A term with an exact zero changes nothing and costs
// no call: half the residuals a refinement substitutes are exact zeros (a
// series chain's currents, a tree current kept as its sum).
template <int L, typename T>
void ball_subtract_product(Ball<L, T>& a, const Ball<L, T>& l, const Ball<L, T>& b) {
    if (l.exact_zero() || b.exact_zero()) return;
    a = ball_sub_product(a, l, b);
}

// a / p for a p whose enclosure excludes zero; false otherwise.
template <int L, typename T>
bool ball_quotient(const Ball<L, T>& a, const Ball<L, T>& p, Ball<L, T>& q) {
    const T p_low = (wide_lower<L, T>(p.mid) - p.rad) * wide_detail::kDown<T>;
    if (!(p_low > 0)) return false;
    if (a.exact_zero()) {
        q = {};
        return true;
    }
    // The midpoints' quotient q truncated, and its distance from every
    // quotient of the enclosures: |a'/p' - a/p| <= (ra + |a/p| rp) / p_low,
    // with |a/p| below q's bound (widened by a unit in its last place).
    bool exact = true;
    q.mid = wide_quotient(a.mid, p.mid, exact);
    if (exact && a.rad == 0 && p.rad == 0) {
        q.rad = 0;
        return true;
    }
    const auto radius = [&](auto low, auto a_rad, auto p_rad, auto& spread, auto& part) {
        using R = decltype(low);
        spread = p_rad > 0 ? wide_upper<L, R>(q.mid) * wide_detail::kUp<R> * p_rad : 0;
        part = (a_rad + spread) / low;
        const R ulp = exact ? 0 : wide_detail::bound_above<R>(std::uint64_t{1} << 63, q.mid.e - 63);
        return (part + ulp) * wide_detail::kUp<R>;
    };
    T spread = 0, part = 0;
    T rad = radius(p_low, a.rad, p.rad, spread, part);
    // Below T's normal range its rounding is no longer relative, and what a
    // term lost there the division may magnify: such terms are formed again
    // in long double, whose range reaches far lower.
    constexpr T kNormal = std::numeric_limits<T>::min();
    if ((p.rad > 0 && spread < kNormal) || (a.rad + spread > 0 && part < kNormal)) {
        const long double low = (wide_lower_long(p.mid) - static_cast<long double>(p.rad)) * wide_detail::kDown<long double>;
        long double long_spread = 0, long_part = 0;
        rad = wide_detail::radius_above<T>(radius(low, static_cast<long double>(a.rad), static_cast<long double>(p.rad),
                                                  long_spread, long_part));
    }
    q.rad = std::max(rad, 2 * kNormal);
    return std::isfinite(q.rad);
}

// The same value on R >= L limbs, exactly.
template <int R, int L>
Wide<R> wide_widened(const Wide<L>& w) {
    static_assert(R >= L && L > 0);
    Wide<R> r;
    if (w.zero()) return r;
    std::copy(w.m, w.m + L, r.m + (R - L));
    r.e = w.e - 64 * (R - L);
    r.neg = w.neg;
    return r;
}

// The same enclosure on K <= L limbs: the midpoint truncated, the radius
// grown by what was dropped.
template <int K, int L, typename T>
Ball<K, T> ball_narrowed(const Ball<L, T>& b) {
    static_assert(K <= L && K > 0);
    Ball<K, T> r;
    r.rad = b.rad;
    if (b.mid.zero()) return r;
    std::copy(b.mid.m + (L - K), b.mid.m + L, r.mid.m);
    r.mid.e = b.mid.e + 64 * (L - K);
    r.mid.neg = b.mid.neg;
    if (std::any_of(b.mid.m, b.mid.m + (L - K), [](mp_limb_t x) { return x != 0; }))
        r.rad = wide_detail::finish_radius<T>(b.rad + wide_upper<K, T>(r.mid) * wide_detail::pow2_as<T>(1 - Wide<K>::kBits), true);
    return r;
}

// Below the normal range the doubles are the multiples of 2^-1074, each
// rounding the values within 2^-1075 of it; a value below that rounds to a
// zero of its own sign, so the enclosure must also settle the sign.
template <int L, typename T>
bool ball_rounded_below_normal(const Ball<L, T>& b, const Wide<L>& mag, std::int64_t top, double& out) {
    constexpr long double kDown = wide_detail::kDown<long double>;
    constexpr long double kUp = wide_detail::kUp<long double>;
    const mp_limb_t head = mag.m[L - 1];
    const std::int64_t drop = 63 - (top + 1074);  // bits of head below 2^-1074: at least 12
    std::uint64_t kept = 0;
    if (drop < 64)
        kept = static_cast<std::uint64_t>((head >> drop) + ((head >> (drop - 1)) & 1));
    else if (drop == 64)
        kept = static_cast<std::uint64_t>(head >> 63);
    const double y = std::ldexp(static_cast<double>(kept), -1074);
    const Wide<L> half = Wide<L>::of(std::ldexp(1.0L, -1075));
    bool e1 = true, e2 = true, e3 = true;
    const Wide<L> offset = wide_add(mag, Wide<L>::of(y).negated(), e1);
    const Wide<L> room_below = wide_add(offset, half, e2);
    const Wide<L> room_above = wide_add(half, offset.negated(), e3);
    long double rad = static_cast<long double>(b.rad);
    if (!(e1 && e2 && e3)) rad += wide_upper_long(mag) * wide_detail::pow2(8 - Wide<L>::kBits);
    rad *= kUp;
    if (room_below.neg || room_above.neg) return false;
    if (!(wide_lower<L, long double>(room_below) * kDown > rad && wide_lower<L, long double>(room_above) * kDown > rad)) return false;
    if (kept == 0 && !(wide_lower<L, long double>(mag) * kDown > rad)) return false;
    out = b.mid.neg ? -y : y;
    return true;
}

// The double nearest to every value of the enclosure, when there is one (a
// normal or smaller double, a zero of the value's sign, or an exact zero);
// false when the enclosure does not settle the rounding, or the value lies
// in the top binade, where the next double up may be the overflow.
template <int L, typename T>
bool ball_rounded(const Ball<L, T>& b, double& out) {
    constexpr long double kDown = wide_detail::kDown<long double>;
    constexpr long double kUp = wide_detail::kUp<long double>;
    if (b.mid.zero()) {
        if (b.rad != 0) return false;
        out = 0.0;
        return true;
    }
    const Wide<L> mag = b.mid.magnitude();
    const std::int64_t top = mag.e + Wide<L>::kBits - 1;  // |mid| in [2^top, 2^(top+1))
    if (top < -1022) return ball_rounded_below_normal(b, mag, top, out);
    if (top > 1022) return false;
    // The rounding interval around the double nearest the midpoint is under
    // 2^(top - 51) wide, the room on its narrower side under half that: a
    // radius as wide cannot settle, which most unsettled ones show here.
    if (b.rad != 0 && wide_detail::binary_exponent(b.rad) >= top - 52) return false;
    // The double nearest the midpoint; the enclosure must then lie strictly
    // inside that double's rounding interval. Its half-widths are taken in
    // long double: in the lowest binades they are below the doubles' range.
    const mp_limb_t head = mag.m[L - 1];
    const auto kept = static_cast<std::uint64_t>((head >> 11) + ((head >> 10) & 1));
    const double y = std::ldexp(static_cast<double>(kept), static_cast<int>(top - 52));
    // The head's 11 bits below the double's last place place the midpoint
    // within it: unless they are the two next to its half, the midpoint
    // lies at least 2^(top - 63) from either end of y's rounding interval
    // (where y is a power of two, the narrower half of its interval lies on
    // the side away from the midpoint), and most settled unknowns show so
    // here.
    const auto below_last = static_cast<unsigned>(head & 0x7ff);
    if (below_last != 0x3ff && below_last != 0x400 &&
        static_cast<long double>(b.rad) < wide_detail::make_long_double(std::uint64_t{1} << 63, top - 64 - 63)) {
        out = b.mid.neg ? -y : y;
        return true;
    }
    const double up = std::nextafter(y, INFINITY), down = std::nextafter(y, 0.0);
    bool e1 = true, e2 = true, e3 = true;
    const Wide<L> offset = wide_add(mag, Wide<L>::of(y).negated(), e1);
    const Wide<L> room_below = wide_add(offset, Wide<L>::of((static_cast<long double>(y) - down) / 2), e2);
    const Wide<L> room_above = wide_add(Wide<L>::of((static_cast<long double>(up) - y) / 2), offset.negated(), e3);
    long double rad = static_cast<long double>(b.rad);
    if (!(e1 && e2 && e3)) rad += wide_upper_long(mag) * wide_detail::pow2(8 - Wide<L>::kBits);
    rad *= kUp;
    if (room_below.neg || room_above.neg) return false;
    if (!(wide_lower<L, long double>(room_below) * kDown > rad && wide_lower<L, long double>(room_above) * kDown > rad)) return false;
    out = b.mid.neg ? -y : y;
    return true;
}

// L = 0: a plain long double with no radius kept, for a quick approximate
// elimination whose result only serves to choose the scales of a later one.
// It never settles a rounding.
template <>
struct Wide<0> {
    long double v = 0;
    bool zero() const { return v == 0; }
    Wide negated() const { return {-v}; }
    Wide magnitude() const { return {std::fabs(v)}; }
    static Wide of(long double x) { return {x}; }
};

inline void wide_scale(Wide<0>& w, std::int64_t k) {
    w.v = std::scalbn(w.v, static_cast<int>(std::clamp<std::int64_t>(k, -20000, 20000)));
}
inline Ball<0> ball_mul(const Ball<0>& a, const Ball<0>& b) { return {{a.mid.v * b.mid.v}, 0}; }
inline Ball<0> ball_sub(const Ball<0>& a, const Ball<0>& b) { return {{a.mid.v - b.mid.v}, 0}; }
inline Ball<0> ball_sub_product(const Ball<0>& a, const Ball<0>& l, const Ball<0>& b) {
    return ball_sub(a, ball_mul(l, b));
}
inline bool ball_quotient(const Ball<0>& a, const Ball<0>& p, Ball<0>& q) {
    if (p.mid.v == 0) return false;
    q = {{a.mid.v / p.mid.v}, 0};
    return std::isfinite(q.mid.v);
}
inline bool ball_rounded(const Ball<0>&, double&) { return false; }

}  // namespace ampelora
