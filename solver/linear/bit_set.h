#pragma once
// Bit sets with one bit per row or per column of the equation system, and
// the few word-wise operations the elimination needs on them.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "solver/linear/equations.h"

namespace ampelora {

inline constexpr int kBitSetWords = (EquationSystem::kDim + 63) / 64;
using BitSet = std::array<std::uint64_t, kBitSetWords>;

inline bool test_bit(const BitSet& b, int i) { return (b[i >> 6] >> (i & 63)) & 1u; }
inline void set_bit(BitSet& b, int i) { b[i >> 6] |= std::uint64_t{1} << (i & 63); }
inline void clear_bit(BitSet& b, int i) { b[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
inline void put_bit(BitSet& b, int i, bool on) { on ? set_bit(b, i) : clear_bit(b, i); }

inline bool any_bit(const BitSet& b, int words) {
    std::uint64_t acc = 0;
    for (int w = 0; w < words; ++w) acc |= b[w];
    return acc != 0;
}

// Calls fn(i) for every set bit i of b in the first `words` words.
template <typename Fn>
void for_each_bit(const BitSet& b, int words, Fn fn) {
    for (int w = 0; w < words; ++w) {
        std::uint64_t bits = b[w];
        while (bits) {
            fn(64 * w + std::countr_zero(bits));
            bits &= bits - 1;
        }
    }
}

// b &= mask, or b &= ~mask when `inside` is false; whether b keeps a bit.
inline bool keep_only(BitSet& b, const BitSet& mask, bool inside) {
    const std::uint64_t flip = inside ? 0 : ~std::uint64_t{0};
    std::uint64_t acc = 0;
    for (int w = 0; w < kBitSetWords; ++w) acc |= b[w] &= mask[w] ^ flip;
    return acc != 0;
}

// Bits from..to.
inline BitSet bit_range(int from, int to) {
    BitSet b{};
    for (int w = 0; w < kBitSetWords; ++w) {
        const int lo = std::max(from - 64 * w, 0);
        const int hi = std::min(to - 64 * w, 63);
        if (lo > hi) continue;
        const std::uint64_t upto = hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << hi) - 1;
        b[w] = upto & ~((std::uint64_t{1} << lo) - 1);
    }
    return b;
}

}  // namespace ampelora
