#pragma once
// Correct rounding of an exact quotient of integers to a double.
#include <gmp.h>

namespace ampelora {

// Workspace for nearest_double; reused so that rounding allocates only when
// its numbers outgrow earlier ones.
class QuotientRounder {
public:
    QuotientRounder();
    ~QuotientRounder();
    QuotientRounder(const QuotientRounder&) = delete;
    QuotientRounder& operator=(const QuotientRounder&) = delete;

    // num / den * 2^exponent rounded to the nearest double, ties to even, with gradual
    // underflow and overflow to +-inf; an exact zero gives +0.0 and a
    // negative value too small for the smallest subnormal gives -0.0.
    // den must not be zero.
    double nearest_double(const mpz_t num, const mpz_t den, long exponent = 0);

private:
    mpz_t a_, b_, q_, r_;
};

}  // namespace ampelora
