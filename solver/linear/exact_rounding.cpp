#include "solver/linear/exact_rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ampelora {

QuotientRounder::QuotientRounder() {
    mpz_inits(a_, b_, q_, r_, nullptr);
}

QuotientRounder::~QuotientRounder() {
    mpz_clears(a_, b_, q_, r_, nullptr);
}

double QuotientRounder::nearest_double(const mpz_t num, const mpz_t den, long exponent) {
    if (mpz_sgn(num) == 0) return 0.0;
    const bool negative = (mpz_sgn(num) < 0) != (mpz_sgn(den) < 0);
    // Read-only views of the magnitudes: the numbers are long, so only the
    // one operand that must be shifted is copied.
    mpz_t a, b;
    mpz_roinit_n(a, mpz_limbs_read(num), static_cast<mp_size_t>(mpz_size(num)));
    mpz_roinit_n(b, mpz_limbs_read(den), static_cast<mp_size_t>(mpz_size(den)));
    // Scale so that the integer quotient has 55 or 56 bits: two or three bits
    // beyond a double's 53, the rest of the value lives in the remainder.
    const long e = static_cast<long>(mpz_sizeinbase(a, 2)) - static_cast<long>(mpz_sizeinbase(b, 2));
    const long s = 55 - e;
    if (s >= 0) {
        mpz_mul_2exp(a_, a, static_cast<mp_bitcnt_t>(s));
        mpz_tdiv_qr(q_, r_, a_, b);
    } else {
        mpz_mul_2exp(b_, b, static_cast<mp_bitcnt_t>(-s));
        mpz_tdiv_qr(q_, r_, a, b_);
    }
    const bool sticky = mpz_sgn(r_) != 0;
    const std::uint64_t q = mpz_get_ui(q_);
    const long nb = static_cast<long>(mpz_sizeinbase(q_, 2));
    const long top = nb - 1 - s + exponent;       // value in [2^top, 2^(top+1))
    const long lsb = std::max(top - 52, -1074L);  // weight of the last kept bit
    const long t = lsb + s - exponent;            // bits of q below that weight
    double magnitude = 0.0;
    if (t <= nb) {
        std::uint64_t m = t >= 64 ? 0 : q >> t;
        const std::uint64_t rest = t >= 64 ? q : q & ((std::uint64_t{1} << t) - 1);
        const std::uint64_t half = std::uint64_t{1} << (t - 1);
        if (rest > half || (rest == half && (sticky || (m & 1) != 0))) ++m;
        magnitude = std::ldexp(static_cast<double>(m), static_cast<int>(std::min(lsb, 2000L)));
    }
    // Otherwise the value is below a quarter of the smallest subnormal.
    return negative ? -magnitude : magnitude;
}

}  // namespace ampelora
