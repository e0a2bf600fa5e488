#pragma once
// The exact value of a binary float of the enclosure arithmetic, for tests
// that check enclosures against GMP's rationals.
#include <gmpxx.h>

#include "solver/linear/exact_wide.h"

namespace ampelora {

template <int L>
mpq_class exact_value(const Wide<L>& w) {
    mpz_class m;
    mpz_import(m.get_mpz_t(), L, -1, sizeof(mp_limb_t), 0, 0, w.m);
    mpq_class q(m);
    if (w.e >= 0)
        mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(w.e));
    else
        mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(-w.e));
    return w.neg ? mpq_class(-q) : q;
}

}  // namespace ampelora
