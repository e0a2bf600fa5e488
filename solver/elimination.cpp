/*
 * Reduces a system of linear equations in place by Gauss-Jordan elimination with full pivoting,
 * then reads a solution value off the reduced rows. Small systems go straight to a plain dense
 * loop; larger ones are moved out of the matrix into per-row lists of nonzeros with bit sets for
 * zeros' signs, and pass into a dense block of the still unpivoted columns once a pivot row is
 * full enough. The coefficients are written back before the solution is read out or, after an
 * overflow, before the dense loop takes over at the next step. Right-hand sides are updated
 * directly in the system throughout. Rows and columns count from 1, so index 0 can mean none.
 */
#include "solver/elimination.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ampelora {

// Why the shortcuts below give the dense result bit for bit, as long as
// every coefficient is finite:
//  - x - f*p with f*p == ±0 leaves a nonzero x unchanged, so a row needs
//    arithmetic only where the pivot row is nonzero, and none when f == ±0;
//  - a zero x stays -0 exactly when it was -0 and f*p is +0, that is when
//    the signs of f and p agree: a word-wide AND over the sign bits;
//  - a right-hand side changes under f == ±0 only when it is -0, or when
//    the pivot row's right-hand side is not finite;
//  - the normalized pivot row has magnitudes <= 1, so f*p never overflows.
// Once a coefficient overflows (and 0*inf would give NaN), the remaining
// steps run over the whole matrix as written.

namespace {

using Bits = Eliminator::Bits;

// Bit i sits in word i / 64 at position i % 64: bit 70 is position 6 of word 1. The index must not
// be negative.
bool test_bit(const Bits& b, int i) { return (b[i >> 6] >> (i & 63)) & 1u; }
void set_bit(Bits& b, int i) { b[i >> 6] |= std::uint64_t{1} << (i & 63); }
void clear_bit(Bits& b, int i) { b[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
void put_bit(Bits& b, int i, bool on) { on ? set_bit(b, i) : clear_bit(b, i); }

// Looks at the first `words` words alone; bits beyond them are ignored.
bool any_bit(const Bits& b, int words) {
    std::uint64_t acc = 0;
    for (int w = 0; w < words; ++w) acc |= b[w];
    return acc != 0;
}

// Calls fn(i) for every set bit i of b in the first `words` words.
template <typename Fn>
void for_each_bit(const Bits& b, int words, Fn fn) {
    // Each word is copied before its bits are visited, so fn may change b without disturbing the
    // walk through the current word. Indices come in ascending order, which callers rely on when
    // they build sorted lists.
    for (int w = 0; w < words; ++w) {
        std::uint64_t bits = b[w];
        while (bits) {
            fn(64 * w + std::countr_zero(bits));
            bits &= bits - 1;
        }
    }
}

// Bits 1..n.
Bits range(int n) {
    Bits b{};
    for (int w = 0; w < static_cast<int>(b.size()) && 64 * w <= n; ++w) {
        // For n = 70, word 0 has top = 70 and becomes all ones, while word 1 has top = 6 and
        // becomes (2 << 6) - 1 = 127, which is bits 64 to 70. The test for 63 keeps the shift
        // count below the word size.
        const int top = n - 64 * w;  // highest bit of this word in range
        b[w] = top >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << top) - 1;
    }
    // Bit 0 is dropped because rows and columns start at 1.
    b[0] &= ~std::uint64_t{1};
    return b;
}

// Infinity exceeds DBL_MAX and a comparison with NaN is false, so both give false.
bool is_finite(double v) { return std::fabs(v) <= DBL_MAX; }

// r[cols[i]] -= f * vals[i], entry by entry, a word of nonzero bits at a
// time; with kTrackMax also the largest magnitude among them and its place.
template <bool kTrackMax>
double subtract_sparse(double* r, double f, const std::uint16_t* cols, const double* vals, int len, const Bits& mask,
                       Bits& nz, int& at) {
    // The columns must ascend, so that those sharing a word are neighbours, and mask must hold
    // exactly the bits of cols. Otherwise the merge into nz below would lose or keep bits wrongly.
    double mx = 0.0;
    int place = 0;
    for (int i = 0; i < len;) {
        const int w = cols[i] >> 6;
        const int word_end = (w + 1) << 6;
        std::uint64_t set = 0;
        for (; i < len && cols[i] < word_end; ++i) {
            const int k = cols[i];
            const double v = r[k] - f * vals[i];
            r[k] = v;
            set |= static_cast<std::uint64_t>(v != 0.0) << (k & 63);
            if constexpr (kTrackMax) {
                const double m = std::fabs(v);
                const bool grew = m > mx;
                // Strictly greater keeps the first of equal magnitudes. Which one is reported does
                // not matter to the block code, since it looks up the exact pivot column later.
                place = grew ? k : place;
                mx = grew ? m : mx;
            }
        }
        // The bits named by mask were all recomputed in this pass, so they are replaced as a
        // group; the other columns of the word keep theirs.
        nz[w] = (nz[w] & ~mask[w]) | set;
    }
    at = place;
    return mx;
}
// -0 == 0.0 is true, so the sign bit has to be asked for separately.
bool is_negative_zero(double v) { return v == 0.0 && std::signbit(v); }

// The kernels over a block row: r[k] -= f * p[k] for lo <= k < hi (both
// multiples of 4), refreshing the nonzero bits of that range and returning
// the largest magnitude there; and the largest magnitude of a whole row.
// Products and differences are rounded one by one on every path, exactly
// as the scalar loop rounds them.
struct BlockKernels {
    // `at` receives a place of the returned maximum, and lo when the range holds nothing but zeros
    // in the plain and AVX2 versions. Among equal maxima the versions may name different places.
    double (*subtract)(double* r, const double* p, double f, int lo, int hi, Bits& nz, int& at);
    // For rows already used as pivots, whose maximum no longer matters; the result and `at` are to
    // be ignored.
    double (*subtract_untracked)(double* r, const double* p, double f, int lo, int hi, Bits& nz, int& at);
    // The vector versions of both searches load whole groups, so n must be a multiple of 4 and the
    // row must be readable up to it.
    double (*largest)(const double* r, int n);
    double (*largest_at)(const double* r, int n, int& at);
    // Bits are only added to nz and sign, never cleared, so both must be empty on entry.
    void (*divide)(double* r, int n, double d, Bits& nz, Bits& sign);
    int (*nonzeros_up_to_two)(const double* r, int n);
    void (*mark_present)(const double* r, int n, Bits& out);
};

// Sets bit k of out for every r[k], k < n, that is not +0 (so -0 counts).
[[maybe_unused]] void mark_present_plain(const double* r, int n, Bits& out) {
    // The raw bits are compared, not the value, because -0 == 0.0 would hide the entries whose
    // sign has to be kept.
    out.fill(0);
    for (int k = 0; k < n; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, r + k, sizeof bits);
        if (bits != 0) set_bit(out, k);
    }
}

// How many of r[0..n) are nonzero, counting no further than 2.
[[maybe_unused]] int nonzeros_up_to_two_plain(const double* r, int n) {
    int count = 0;
    for (int k = 0; k < n && count < 2; ++k) count += r[k] != 0.0;
    return count;
}

// The nonzero bit is set from the rounded result, so cancellation and underflow both clear it.
[[maybe_unused]] double subtract_plain(double* r, const double* p, double f, int lo, int hi, Bits& nz, int& at) {
    double mx = 0.0;
    at = lo;
    for (int k = lo; k < hi; ++k) {
        r[k] -= f * p[k];
        put_bit(nz, k, r[k] != 0.0);
        const double m = std::fabs(r[k]);
        if (m > mx) {
            mx = m;
            at = k;
        }
    }
    return mx;
}

// Where in r[lo..hi) the magnitude mx sits, lo if nowhere.
[[maybe_unused]] int place_of(const double* r, int lo, int hi, double mx) {
    // The search runs downward and so finds the last of equal magnitudes, unlike the loop above,
    // which keeps the first.
    for (int k = hi - 1; k > lo; --k) {
        if (std::fabs(r[k]) == mx) return k;
    }
    return lo;
}

// r[k] /= d for k < n (a multiple of 4), noting which quotients are nonzero
// and which have the sign bit set; the zeros are then stored as +0.
[[maybe_unused]] void divide_plain(double* r, int n, double d, Bits& nz, Bits& sign) {
    for (int k = 0; k < n; ++k) {
        const double v = r[k] / d;
        if (std::signbit(v)) set_bit(sign, k);
        if (v != 0.0) {
            set_bit(nz, k);
            r[k] = v;
        } else {
            // The block stores its zeros as +0 and keeps their signs in a separate bit set. That
            // lets other steps test the raw bits or the value and get the same answer.
            r[k] = 0.0;
        }
    }
}

[[maybe_unused]] double largest_plain(const double* r, int n) {
    double mx = 0.0;
    for (int k = 0; k < n; ++k) {
        const double m = std::fabs(r[k]);
        if (m > mx) mx = m;
    }
    return mx;
}

[[maybe_unused]] double largest_at_plain(const double* r, int n, int& at) {
    const double mx = largest_plain(r, n);
    at = place_of(r, 0, n, mx);
    return mx;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define AMPELORA_HAS_AVX2_PATH 1
// Works on four entries at a time and gathers the nonzero bits per 64-bit word. The running
// maximum is kept separately in each of the four lanes and the lanes are combined at the end.
template <bool kTrackMax>
__attribute__((target("avx2"))) double subtract_avx2(double* r, const double* p, double f, int lo, int hi,
                                                     Bits& nz, int& at) {
    const __m256d vf = _mm256_set1_pd(f);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    __m256d mx = zero;
    // Per lane, the first place of the lane's maximum so far.
    __m256i place = _mm256_set1_epi64x(lo);
    __m256i here = _mm256_set1_epi64x(lo);
    const __m256i four = _mm256_set1_epi64x(4);
    for (int k = lo; k < hi;) {
        // Stops at the end of the current bit word or at hi: k = 68 gives 128 unless hi comes
        // first. As lo is a multiple of 4, no group of four straddles two words.
        const int word_end = std::min(hi, (k | 63) + 1);
        std::uint64_t bits = 0;
        std::uint64_t span = 0;
        for (; k < word_end; k += 4) {
            const __m256d v = _mm256_sub_pd(_mm256_loadu_pd(r + k), _mm256_mul_pd(vf, _mm256_loadu_pd(p + k)));
            _mm256_storeu_pd(r + k, v);
            bits |= static_cast<std::uint64_t>(_mm256_movemask_pd(_mm256_cmp_pd(v, zero, _CMP_NEQ_UQ))) << (k & 63);
            // Records which bits were recomputed, so that columns of the same word outside lo to
            // hi keep their bits in the merge below.
            span |= std::uint64_t{15} << (k & 63);
            if constexpr (kTrackMax) {
                const __m256d m = _mm256_and_pd(v, abs_mask);
                // This must be compared before mx is raised; afterwards no lane could be seen to
                // have grown and the places would stay behind.
                const __m256d grew = _mm256_cmp_pd(m, mx, _CMP_GT_OQ);
                place = _mm256_castpd_si256(
                    _mm256_blendv_pd(_mm256_castsi256_pd(place), _mm256_castsi256_pd(here), grew));
                mx = _mm256_max_pd(mx, m);
                here = _mm256_add_epi64(here, four);
            }
        }
        // k already points past the entries just handled, so k - 1 is the one that still lies in
        // their word.
        std::uint64_t& w = nz[(k - 1) >> 6];
        w = (w & ~span) | bits;
    }
    if constexpr (!kTrackMax) {
        at = lo;
        return 0.0;
    }
    alignas(32) double lanes[4];
    alignas(32) std::int64_t places[4];
    _mm256_store_pd(lanes, mx);
    _mm256_store_si256(reinterpret_cast<__m256i*>(places), place);
    double best = 0.0;
    at = lo;
    for (int i = 0; i < 4; ++i) {
        if (lanes[i] > best) {
            best = lanes[i];
            // `places` holds the start of the group, so the lane number is added: group start 68
            // in lane 2 is column 70.
            at = static_cast<int>(places[i]) + i;
        }
    }
    return best;
}

// Needs popcnt besides AVX2, which is why pick_kernels asks the processor for both.
__attribute__((target("avx2,popcnt"))) int nonzeros_up_to_two_avx2(const double* r, int n) {
    const __m256d zero = _mm256_setzero_pd();
    int count = 0;
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const int m0 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k), zero, _CMP_NEQ_UQ));
        const int m1 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k + 4), zero, _CMP_NEQ_UQ));
        const int m2 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k + 8), zero, _CMP_NEQ_UQ));
        const int m3 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k + 12), zero, _CMP_NEQ_UQ));
        // Joins four 4-bit masks into one 16-bit mask, so a single population count covers sixteen
        // entries.
        count += std::popcount(static_cast<unsigned>(m0 | m1 << 4 | m2 << 8 | m3 << 12));
        if (count >= 2) return 2;
    }
    // The length here is the number of columns, not a padded stride, so up to fifteen entries are
    // left over.
    for (; k < n && count < 2; ++k) count += r[k] != 0.0;
    return count;
}

__attribute__((target("avx2"))) void mark_present_avx2(const double* r, int n, Bits& out) {
    out.fill(0);
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + k));
        // An integer comparison treats -0 as present. For the entries +0, -0, 3, +0 the mask
        // `clear` is 9 and the bits stored are ~9 & 15 = 6, the two middle ones.
        const int clear = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(v, zero)));
        out[k >> 6] |= static_cast<std::uint64_t>(~clear & 15) << (k & 63);
    }
    for (; k < n; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, r + k, sizeof bits);
        if (bits != 0) set_bit(out, k);
    }
}

// Loads four entries per round up to n, so n must be a multiple of 4. The closing loop reduces the
// four lane maxima to one.
__attribute__((target("avx2"))) double largest_avx2(const double* r, int n) {
    const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    __m256d mx = _mm256_setzero_pd();
    for (int k = 0; k < n; k += 4) mx = _mm256_max_pd(mx, _mm256_and_pd(_mm256_loadu_pd(r + k), abs_mask));
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, mx);
    double best = 0.0;
    for (double v : lanes) best = v > best ? v : best;
    return best;
}

__attribute__((target("avx2"))) void divide_avx2(double* r, int n, double d, Bits& nz, Bits& sign) {
    const __m256d vd = _mm256_set1_pd(d);
    const __m256d zero = _mm256_setzero_pd();
    for (int k = 0; k < n; k += 4) {
        const __m256d v = _mm256_div_pd(_mm256_loadu_pd(r + k), vd);
        const __m256d on = _mm256_cmp_pd(v, zero, _CMP_NEQ_UQ);
        // Masking with the comparison turns each zero quotient into +0; its sign is still
        // available in v for the line that fills `sign`.
        _mm256_storeu_pd(r + k, _mm256_and_pd(v, on));
        nz[k >> 6] |= static_cast<std::uint64_t>(_mm256_movemask_pd(on)) << (k & 63);
        sign[k >> 6] |= static_cast<std::uint64_t>(_mm256_movemask_pd(v)) << (k & 63);
    }
}

// Keeps a maximum and its group start per lane as subtract_avx2 does, but over a whole row and
// without changing it.
__attribute__((target("avx2"))) double largest_at_avx2(const double* r, int n, int& at) {
    const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    __m256d mx = _mm256_setzero_pd();
    __m256i place = _mm256_setzero_si256();
    __m256i here = _mm256_setzero_si256();
    const __m256i four = _mm256_set1_epi64x(4);
    for (int k = 0; k < n; k += 4) {
        const __m256d m = _mm256_and_pd(_mm256_loadu_pd(r + k), abs_mask);
        const __m256d grew = _mm256_cmp_pd(m, mx, _CMP_GT_OQ);
        place = _mm256_castpd_si256(_mm256_blendv_pd(_mm256_castsi256_pd(place), _mm256_castsi256_pd(here), grew));
        mx = _mm256_max_pd(mx, m);
        here = _mm256_add_epi64(here, four);
    }
    alignas(32) double lanes[4];
    alignas(32) std::int64_t places[4];
    _mm256_store_pd(lanes, mx);
    _mm256_store_si256(reinterpret_cast<__m256i*>(places), place);
    double best = 0.0;
    at = 0;
    for (int i = 0; i < 4; ++i) {
        if (lanes[i] > best) {
            best = lanes[i];
            at = static_cast<int>(places[i]) + i;
        }
    }
    return best;
}
#endif

#if defined(__SSE2__)
// Two entries at a time. Places are not tracked in the loop; a second pass through place_of finds
// the maximum, so this version serves for untracked calls too, at the cost of that extra pass.
double subtract_sse2(double* r, const double* p, double f, int lo, int hi, Bits& nz, int& at) {
    const __m128d vf = _mm_set1_pd(f);
    const __m128d zero = _mm_setzero_pd();
    const __m128d abs_mask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    __m128d mx = zero;
    for (int k = lo; k < hi;) {
        const int word_end = std::min(hi, (k | 63) + 1);
        std::uint64_t bits = 0;
        std::uint64_t span = 0;
        for (; k < word_end; k += 2) {
            const __m128d v = _mm_sub_pd(_mm_loadu_pd(r + k), _mm_mul_pd(vf, _mm_loadu_pd(p + k)));
            _mm_storeu_pd(r + k, v);
            bits |= static_cast<std::uint64_t>(_mm_movemask_pd(_mm_cmpneq_pd(v, zero))) << (k & 63);
            span |= std::uint64_t{3} << (k & 63);
            mx = _mm_max_pd(mx, _mm_and_pd(v, abs_mask));
        }
        std::uint64_t& w = nz[(k - 1) >> 6];
        w = (w & ~span) | bits;
    }
    // Moves the upper lane down so that it can be read as a scalar and compared with the lower
    // one.
    const double hi_lane = _mm_cvtsd_f64(_mm_unpackhi_pd(mx, mx));
    const double lo_lane = _mm_cvtsd_f64(mx);
    const double best = hi_lane > lo_lane ? hi_lane : lo_lane;
    at = place_of(r, lo, hi, best);
    return best;
}

double largest_sse2(const double* r, int n) {
    const __m128d abs_mask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    __m128d mx = _mm_setzero_pd();
    for (int k = 0; k < n; k += 2) mx = _mm_max_pd(mx, _mm_and_pd(_mm_loadu_pd(r + k), abs_mask));
    const double hi_lane = _mm_cvtsd_f64(_mm_unpackhi_pd(mx, mx));
    const double lo_lane = _mm_cvtsd_f64(mx);
    return hi_lane > lo_lane ? hi_lane : lo_lane;
}

double largest_at_sse2(const double* r, int n, int& at) {
    const double mx = largest_sse2(r, n);
    at = place_of(r, 0, n, mx);
    return mx;
}
#endif

// Chooses one set of kernels for the running processor. The sets have to agree on results and
// nonzero bits; they may differ in which of several equal maxima they place.
BlockKernels pick_kernels() {
#if defined(AMPELORA_HAS_AVX2_PATH)
    __builtin_cpu_init();  // an Eliminator may be built before static constructors ran
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) {
        return {subtract_avx2<true>, subtract_avx2<false>,   largest_avx2,     largest_at_avx2,
                divide_avx2,         nonzeros_up_to_two_avx2, mark_present_avx2};
    }
#endif
#if defined(__SSE2__)
    // Both subtract slots get the tracking version here; callers that asked for the untracked one
    // ignore what it reports.
    return {subtract_sse2, subtract_sse2, largest_sse2, largest_at_sse2, divide_plain, nonzeros_up_to_two_plain,
            mark_present_plain};
#else
    return {subtract_plain, subtract_plain, largest_plain, largest_at_plain, divide_plain, nonzeros_up_to_two_plain,
            mark_present_plain};
#endif
}

}  // namespace

// All storage is sized for the largest system at construction, and solve uses the front of it. The
// extra 4 in pivot_key_ and in the block's row length leaves room for rounding up to a multiple of
// 4: with kDim - 1 columns a row takes at most kDim + 3 places.
Eliminator::Eliminator()
    : vals_(static_cast<std::size_t>(kDim) * kDim),
      cols_(static_cast<std::size_t>(kDim) * kDim),
      pos_(static_cast<std::size_t>(kDim) * kDim),
      len_(kDim),
      nonzero_(kDim),
      negative_(kDim),
      col_rows_(kDim),
      row_max_(kDim),
      row_arg_(kDim),
      used_(kDim),
      pivot_key_(kDim + 4),
      pivot_cols_(kDim),
      pivot_vals_(kDim),
      block_(static_cast<std::size_t>(kDim) * (kDim + 4)),
      block_col_(kDim),
      block_index_(kDim),
      block_nonzero_(kDim),
      block_negative_(kDim),
      block_col_rows_(kDim),
      block_max_at_(kDim) {
    const BlockKernels kernels = pick_kernels();
    subtract_range_ = kernels.subtract;
    subtract_range_untracked_ = kernels.subtract_untracked;
    largest_ = kernels.largest;
    largest_at_ = kernels.largest_at;
    divide_ = kernels.divide;
    count_nonzeros_ = kernels.nonzeros_up_to_two;
    mark_present_ = kernels.mark_present;
}

// Runs pivot steps until no unused row has a nonzero coefficient or a coefficient overflows. All
// state left by an earlier call that matters is reset here, in load or in enter_block, so one
// object can solve systems one after another.
void Eliminator::solve(EquationSystem& sys) {
    // Both sizes are clamped to the indices the arrays can hold; a negative count is treated as 0.
    rows_ = std::clamp(sys.eq_rows, 0, kDim - 1);
    cols_used_ = std::clamp(sys.eq_cols, 0, kDim - 1);
    // Bits 0 to cols_used_ are needed, so 63 columns take one word and 64 take two.
    words_ = cols_used_ / 64 + 1;
    row_words_ = rows_ / 64 + 1;
    col_range_ = range(cols_used_);
    row_range_ = range(rows_);
    for (int k = 0; k <= rows_; ++k) sys.pivot_list[k] = 0;

    in_block_ = false;
    pivot_cols_done_.fill(0);

    int step = 0;
    if (rows_ <= kDenseUpTo) {
        // Small systems: the bookkeeping would cost more than it saves.
        std::fill(used_.begin(), used_.begin() + rows_ + 1, 0);
        finish_dense(sys, step);
        return;
    }
    // This empties the coefficient matrix, so from here one of the write-back methods must run
    // before anything reads the matrix. If load meets a non-finite entry, the loop is skipped and
    // the lists simply go back.
    bool finite = load(sys);
    reset_pivot_keys();
    while (finite) {
        const int pr = next_pivot_row();
        // 0 means that the rows not yet used are all zero, which ends the elimination as best == 0
        // does in finish_dense.
        if (pr == 0) break;
        // The list is filled from index 0 with row numbers. step has already moved on when
        // worth_a_block sees it, so it counts this pivot as well.
        sys.pivot_list[step++] = pr;
        if (!in_block_ && worth_a_block(pr, step)) enter_block();
        // An overflowing step is still carried through for all rows before the loop stops, so
        // finish_dense can start cleanly on the next step.
        finite = in_block_ ? block_eliminate(sys, pr) : eliminate(sys, pr);
    }
    if (in_block_) {
        write_back_block(sys);
    } else {
        write_back(sys);
    }
    if (!finite) {
        // used_ and step carry over, so rows that already served as pivots are not chosen again
        // and pivot_list continues where it stopped.
        finish_dense(sys, step);
        return;
    }
    if (in_block_) {
        read_out_block(sys);
    } else {
        read_out(sys);
    }
}

// Moves the nonzeros of each row into its list and leaves +0 behind in the matrix, so a write-back
// need store only nonzeros and -0. Returns false if an entry is infinite or NaN; the lists are
// complete even then.
bool Eliminator::load(EquationSystem& sys) {
    for (int c = 0; c <= cols_used_; ++c) col_rows_[c].fill(0);
    rows_with_negative_.fill(0);
    rhs_negative_zero_.fill(0);
    bool finite = true;
    for (int j = 1; j <= rows_; ++j) {
        double* r = sys.row(j);
        std::uint16_t* lj = list(j);
        std::uint16_t* pj = position(j);
        Bits& nz = nonzero_[j];
        Bits& neg = negative_[j];
        nz.fill(0);
        neg.fill(0);
        int len = 0;
        double best = 0.0;
        int arg = 0;
        double* vj = values(j);
        const auto take = [&](int l) {
            const double v = r[l];
            if (v != 0.0) {
                r[l] = 0.0;
                // The position lets a later step find column l in the unordered list without
                // searching. It means something only while the nonzero bit of l is set.
                pj[l] = static_cast<std::uint16_t>(len);
                vj[len] = v;
                lj[len++] = static_cast<std::uint16_t>(l);
                set_bit(nz, l);
                set_bit(col_rows_[l], j);
                const double m = std::fabs(v);
                if (!is_finite(m)) {
                    finite = false;
                } else if (m >= best) {
                    // Columns arrive in ascending order, so accepting equality leaves the last of
                    // equal maxima, the same choice finish_dense makes. An arg of 0 remains for a
                    // row without nonzeros.
                    best = m;
                    arg = l;
                }
            } else if (std::signbit(v)) {
                // A -0 is kept as a bit alone: it is not in the list, yet its sign can decide that
                // of later results.
                set_bit(neg, l);
                r[l] = 0.0;
            }
        };
        // Most entries are +0, all bits clear: only the others are looked at.
        Bits present;
        mark_present_(r, cols_used_ + 1, present);
        // Column 0 is not part of the system, but the scan starts at the row's beginning so that
        // bit numbers equal column numbers.
        clear_bit(present, 0);
        for_each_bit(present, words_, take);
        len_[j] = len;
        row_max_[j] = best;
        row_arg_[j] = arg;
        used_[j] = 0;
        // A summary bit per row, which lets the sign updates skip rows without any -0. Whoever
        // changes negative_ has to keep it in step.
        if (any_bit(neg, words_)) set_bit(rows_with_negative_, j);
        note_rhs(sys, j);
    }
    return finite;
}

// Must follow each change to a right-hand side, because the zero-factor updates consult these bits
// instead of scanning all rows.
void Eliminator::note_rhs(const EquationSystem& sys, int j) {
    put_bit(rhs_negative_zero_, j, is_negative_zero(sys.eq_rhs[j]));
}

// Rebuilds the exact dense entry, sign of zero included, from the list and the two bit sets. It
// reads the list storage and so fits the steps before the block is entered.
double Eliminator::value(int r, int c) const {
    if (test_bit(nonzero_[r], c)) return values(r)[pos_[static_cast<std::size_t>(r) * kDim + c]];
    return test_bit(negative_[r], c) ? -0.0 : 0.0;
}

// The pivot search over the rows' maxima, 0 for used rows: the largest,
// and of equal ones the last, as the row-major search with >= picks.
void Eliminator::reset_pivot_keys() {
    // Clears the whole array, so slot 0 and the padding that the search reads beyond the last row
    // can never win.
    std::fill(pivot_key_.begin(), pivot_key_.end(), 0.0);
    for (int j = 1; j <= rows_; ++j) pivot_key_[j] = row_max_[j];
}

void Eliminator::set_pivot_key(int j, double key) { pivot_key_[j] = key; }

int Eliminator::next_pivot_row() const {
    // Rounds up past the last row for the four-wide search: 10 rows read slots 0 to 11, and 12
    // rows read 0 to 15.
    const double best = largest_(pivot_key_.data(), (rows_ + 4) & ~3);
    if (best == 0.0) return 0;
    // Searching from the last row down returns the last of equal maxima. The loop ends because
    // best came from one of these slots.
    int pr = rows_;
    while (pivot_key_[pr] != best) --pr;
    return pr;
}

// Divides the row by its pivot and prepares the form in which the other rows use it: a compact
// copy of its nonzeros and a sign bit for each column, zeros included.
void Eliminator::normalize_pivot_row(EquationSystem& sys, int pr, double pv) {
    std::uint16_t* lp = list(pr);
    std::uint16_t* pp = position(pr);
    double* vp = values(pr);
    Bits& nz = nonzero_[pr];
    Bits& neg = negative_[pr];
    // Zeros divided by a negative pivot change sign.
    if (std::signbit(pv)) {
        // This also sets bits for columns that hold nonzeros; they are masked out once the
        // divisions have settled which entries are nonzero.
        for (int w = 0; w < words_; ++w) neg[w] = ~neg[w] & col_range_[w];
    }
    int len = len_[pr];
    for (int k = 0; k < len;) {
        const int l = lp[k];
        const double v = vp[k] / pv;
        if (v == 0.0) {
            // Underflow: the entry leaves the list as a signed zero.
            clear_bit(nz, l);
            clear_bit(col_rows_[l], pr);
            put_bit(neg, l, std::signbit(v));
            --len;
            // The last entry fills the gap and k stays where it is, since the moved entry has not
            // been divided yet.
            lp[k] = lp[len];
            vp[k] = vp[len];
            pp[lp[k]] = static_cast<std::uint16_t>(k);
            continue;
        }
        vp[k] = v;
        ++k;
    }
    len_[pr] = len;
    // Restores the rule that a column is never marked both nonzero and -0.
    for (int w = 0; w < words_; ++w) neg[w] &= ~nz[w];
    put_bit(rows_with_negative_, pr, any_bit(neg, words_));
    sys.eq_rhs[pr] /= pv;
    note_rhs(sys, pr);

    // Starts from the signs of the zeros; the loop adds those of the negative nonzeros, so the set
    // ends up with the sign of the whole row.
    pivot_sign_ = neg;
    for (int k = 0; k < len; ++k) {
        const int l = lp[k];
        pivot_cols_[k] = static_cast<std::uint16_t>(l);
        pivot_vals_[k] = vp[k];
        if (std::signbit(vp[k])) set_bit(pivot_sign_, l);
    }
    pivot_len_ = len;
}

// One step on the list storage. Rows with a nonzero in the pivot column get the full update, the
// others just the corrections of signs and right-hand side that a factor of ±0 can cause. Rows
// used earlier are updated too, so the matrix ends up reduced above and below the pivots.
bool Eliminator::eliminate(EquationSystem& sys, int pr) {
    used_[pr] = 1;
    set_pivot_key(pr, 0.0);
    pivot_row_ = pr;
    pivot_col_ = row_arg_[pr];
    set_bit(pivot_cols_done_, pivot_col_);
    // The pivot is passed by value, since the row's own entry turns into 1 during the division.
    normalize_pivot_row(sys, pr, value(pr, pivot_col_));
    const double prhs = sys.eq_rhs[pr];

    // The update clears the pivot column, so take its rows first.
    Bits hit = col_rows_[pivot_col_];
    clear_bit(hit, pr);
    Bits zero_rows{};
    for (int w = 0; w < row_words_; ++w) zero_rows[w] = row_range_[w] & ~hit[w];
    clear_bit(zero_rows, pr);

    update_zero_factor_rows(sys, zero_rows, prhs);
    bool finite = true;
    for_each_bit(hit, row_words_, [&](int j) {
        // The factor has to be read first: the normalized pivot is exactly 1, so the update
        // computes f - f * 1 = 0 and removes the entry.
        const double f = value(j, pivot_col_);
        sys.eq_rhs[j] -= f * prhs;
        note_rhs(sys, j);
        // update_row stands on the left so that it runs even after an earlier row has overflowed;
        // swapped, the && would skip the remaining rows.
        finite = update_row(j, f) && finite;
    });
    return finite;
}

// Applies a step to rows whose factor is +0 or -0. Their nonzero coefficients stay as they are;
// signs of zeros may change, and so may the right-hand side.
void Eliminator::update_zero_factor_rows(EquationSystem& sys, const Bits& rows, double prhs) {
    const int pc = pivot_col_;
    const auto factor = [&](int j) { return test_bit(negative_[j], pc) ? -0.0 : 0.0; };
    // Zero times infinity or NaN is NaN, so here each of the rows needs the real arithmetic.
    if (!is_finite(prhs)) {
        for_each_bit(rows, row_words_, [&](int j) {
            sys.eq_rhs[j] -= factor(j) * prhs;
            note_rhs(sys, j);
        });
    } else {
        // -0 - (f * prhs) is +0 when the product is -0.
        Bits changing{};
        for (int w = 0; w < row_words_; ++w) changing[w] = rows[w] & rhs_negative_zero_[w];
        for_each_bit(changing, row_words_, [&](int j) {
            // With f = +0 and prhs = -3 the product is -0, and -0 - (-0) is +0. With prhs = 3 the
            // product is +0 and the -0 stays.
            if (std::signbit(factor(j)) != std::signbit(prhs)) {
                sys.eq_rhs[j] = 0.0;
                clear_bit(rhs_negative_zero_, j);
            }
        });
    }

    Bits signed_rows{};
    for (int w = 0; w < row_words_; ++w) signed_rows[w] = rows[w] & rows_with_negative_[w];
    for_each_bit(signed_rows, row_words_, [&](int j) {
        Bits& neg = negative_[j];
        if (test_bit(neg, pc)) {
            // A factor of -0 gives a product of +0 where the pivot row is negative, and a -0
            // survives just there. For a factor of +0 the positive columns are the ones that keep
            // it. The pivot column, holding 1, comes out as +0 in the first case.
            for (int w = 0; w < words_; ++w) neg[w] &= pivot_sign_[w];
        } else {
            for (int w = 0; w < words_; ++w) neg[w] &= ~pivot_sign_[w];
        }
        if (!any_bit(neg, words_)) clear_bit(rows_with_negative_, j);
    });
}

// Subtracts f times the pivot row from row j by walking the pivot row's nonzeros, then repairs the
// row's maximum. An entry can change, cancel and leave the list, or appear as new fill. Returns
// false if a result overflowed.
bool Eliminator::update_row(int j, double f) {
    double* vj = values(j);
    std::uint16_t* lj = list(j);
    std::uint16_t* pj = position(j);
    Bits& nz = nonzero_[j];
    Bits& neg = negative_[j];
    const Bits& pmask = nonzero_[pivot_row_];
    const bool signed_zeros = test_bit(rows_with_negative_, j);
    if (signed_zeros) {
        // Columns where the pivot row is zero: keep -0 where the signs agree.
        const std::uint64_t fs = std::signbit(f) ? ~std::uint64_t{0} : 0;
        // The mask leaves columns where the pivot row is nonzero untouched here; the loop below
        // decides those from the actual product.
        for (int w = 0; w < words_; ++w) neg[w] &= pmask[w] | ~(fs ^ pivot_sign_[w]);
    }

    bool finite = true;
    double best = 0.0;  // largest magnitude among the updated entries
    int arg = 0;
    int len = len_[j];
    for (int k = 0; k < pivot_len_; ++k) {
        const int l = pivot_cols_[k];
        const double y = f * pivot_vals_[k];
        double v;
        if (test_bit(nz, l)) {
            const int at = pj[l];
            v = vj[at] - y;
            vj[at] = v;
            if (v == 0.0) {
                // x - y == 0 with x nonzero means x == y, which gives +0.
                const int last = lj[--len];
                // Fills the gap with the last entry, so the list stays dense but loses its order.
                // If the cancelled entry is itself the last, the moves change nothing that is
                // still in use.
                lj[at] = static_cast<std::uint16_t>(last);
                vj[at] = vj[len];
                pj[last] = static_cast<std::uint16_t>(at);
                clear_bit(nz, l);
                clear_bit(col_rows_[l], j);
                continue;
            }
        } else if (y != 0.0) {
            // Zero of either sign minus a nonzero y is exactly -y, so the old sign is irrelevant
            // and its bit is dropped.
            v = -y;
            set_bit(nz, l);
            set_bit(col_rows_[l], j);
            if (signed_zeros) clear_bit(neg, l);
            pj[l] = static_cast<std::uint16_t>(len);
            vj[len] = v;
            lj[len++] = static_cast<std::uint16_t>(l);
        } else {
            // The product underflowed: -0 - (-0) is +0.
            if (signed_zeros && std::signbit(y)) clear_bit(neg, l);
            continue;
        }
        const double m = std::fabs(v);
        finite = finite && is_finite(m);
        // The list is unordered, so on equal magnitudes the higher column must be chosen
        // explicitly to match the dense search.
        if (m > best || (m == best && l > arg)) {
            best = m;
            arg = l;
        }
    }
    len_[j] = len;
    if (signed_zeros && !any_bit(neg, words_)) clear_bit(rows_with_negative_, j);

    if (!used_[j]) {
        // The old maximum still stands unless its entry was among the updated.
        const int old_arg = row_arg_[j];
        // The updated entries may have shrunk or vanished. If the old maximum was one of them, the
        // untouched entries may now hold the largest value and the whole list has to be searched.
        if (old_arg != 0 && test_bit(pmask, old_arg)) {
            rescan_max(j);
        } else if (best > row_max_[j] || (best == row_max_[j] && arg > old_arg)) {
            row_max_[j] = best;
            row_arg_[j] = arg;
            set_pivot_key(j, best);
        }
    }
    return finite;
}

// Takes the higher column on ties, as update_row does. An empty row ends with maximum 0 and column
// 0, and its key of 0 keeps it from being picked.
void Eliminator::rescan_max(int j) {
    const double* vj = values(j);
    const std::uint16_t* lj = list(j);
    double best = 0.0;
    int arg = 0;
    for (int k = 0; k < len_[j]; ++k) {
        const double m = std::fabs(vj[k]);
        if (m > best || (m == best && lj[k] > arg)) {
            best = m;
            arg = lj[k];
        }
    }
    row_max_[j] = best;
    row_arg_[j] = arg;
    set_pivot_key(j, best);
}

// Relies on load having left +0 in the matrix: what is neither in a list nor marked as -0 is
// already right.
void Eliminator::write_back(EquationSystem& sys) const {
    for (int j = 1; j <= rows_; ++j) {
        double* r = sys.row(j);
        const std::uint16_t* lj = list(j);
        const double* vj = values(j);
        for (int k = 0; k < len_[j]; ++k) r[lj[k]] = vj[k];
    }
    for_each_bit(rows_with_negative_, row_words_, [&](int j) {
        double* r = sys.row(j);
        for_each_bit(negative_[j], words_, [&](int l) { r[l] = -0.0; });
    });
}

// Gives the lowest nonzero column of each row the value rhs / coefficient. If two rows share that
// column, the later row wins, so the rows must be taken in ascending order.
void Eliminator::read_out(EquationSystem& sys) const {
    for (int i = 1; i <= rows_; ++i) {
        if (len_[i] == 0) continue;
        const std::uint16_t* li = list(i);
        // The lowest column has to be searched for, because removals have shuffled the list.
        const int k = static_cast<int>(std::min_element(li, li + len_[i]) - li);
        sys.eq_solution[li[k]] = sys.eq_rhs[i] / values(i)[k];
    }
}

// The plain elimination that the other paths reproduce, started either from the beginning or from
// a later step. It reads the matrix and used_, so both must be up to date. The loop ends at the
// latest when all rows are used, as best then stays 0.
void Eliminator::finish_dense(EquationSystem& sys, int step) {
    const int rows = rows_;
    const int cols = cols_used_;
    for (;;) {
        double best = 0.0;
        int pr = 0;
        int pc = 0;
        for (int j = 1; j <= rows; ++j) {
            if (used_[j]) continue;
            const double* r = sys.row(j);
            for (int l = 1; l <= cols; ++l) {
                // >= makes the last of equal entries win, and also accepts zeros; hence the test
                // below asks for best and not for pr. A NaN fails the comparison and is not
                // chosen.
                if (std::fabs(r[l]) >= best) {
                    best = std::fabs(r[l]);
                    pr = j;
                    pc = l;
                }
            }
        }
        if (best == 0.0) break;
        sys.pivot_list[step++] = pr;
        used_[pr] = 1;

        double* p = sys.row(pr);
        // Copied first because p[pc] itself becomes 1 within the division loop; f below is copied
        // for the same reason.
        const double pv = p[pc];
        for (int l = 1; l <= cols; ++l) p[l] /= pv;
        sys.eq_rhs[pr] /= pv;
        for (int j = 1; j <= rows; ++j) {
            if (j == pr) continue;
            double* r = sys.row(j);
            const double f = r[pc];
            for (int l = 1; l <= cols; ++l) r[l] -= f * p[l];
            sys.eq_rhs[j] -= f * sys.eq_rhs[pr];
        }
    }
    for (int i = 1; i <= rows; ++i) {
        const double* r = sys.row(i);
        for (int l = 1; l <= cols; ++l) {
            if (r[l] != 0.0) {
                sys.eq_solution[l] = sys.eq_rhs[i] / r[l];
                break;
            }
        }
    }
}

// ---- The dense block ----

bool Eliminator::worth_a_block(int pr, int step) const {
    // step includes the current pivot, whose column is still live: with 200 columns at step 51,
    // live is 150.
    const int live = cols_used_ - (step - 1);
    return live >= kMinBlockColumns && len_[pr] * kBlockDensity >= live;
}

// Copies the columns without a pivot into a dense array, in ascending order, and leaves the
// finished columns in the lists. It runs between choosing a pivot row and eliminating with it.
// From here the block_ sets replace nonzero_ and col_rows_, which are no longer maintained.
void Eliminator::enter_block() {
    in_block_ = true;
    block_cols_ = 0;
    for (int l = 1; l <= cols_used_; ++l) {
        if (test_bit(pivot_cols_done_, l)) {
            block_index_[l] = -1;
        } else {
            block_index_[l] = static_cast<std::int16_t>(block_cols_);
            block_col_[block_cols_++] = static_cast<std::uint16_t>(l);
        }
    }
    for (int w = 0; w < words_; ++w) outside_[w] = col_range_[w] & pivot_cols_done_[w];
    // Rounds up to a multiple of 4 with at least one padding entry: 10 columns give 12 and 12 give
    // 16. The padding stays +0, so the kernels can run over it without affecting a maximum.
    block_stride_ = (block_cols_ + 4) & ~3;
    block_words_ = block_cols_ / 64 + 1;
    for (int k = 0; k < block_cols_; ++k) block_col_rows_[k].fill(0);
    block_scan_hits_ = false;
    rows_with_block_negative_.fill(0);
    block_dead_ = 0;

    for (int j = 1; j <= rows_; ++j) {
        double* b = block_row(j);
        std::fill(b, b + block_stride_, 0.0);
        Bits& nz = block_nonzero_[j];
        Bits& neg = block_negative_[j];
        nz.fill(0);
        neg.fill(0);
        // The lists keep only the columns outside the block from here on.
        std::uint16_t* lj = list(j);
        std::uint16_t* pj = position(j);
        double* vj = values(j);
        int len = 0;
        // Compacts the list in place; len never exceeds k, so an entry is read before its place is
        // overwritten.
        for (int k = 0; k < len_[j]; ++k) {
            const int l = lj[k];
            const int bi = block_index_[l];
            if (bi < 0) {
                pj[l] = static_cast<std::uint16_t>(len);
                vj[len] = vj[k];
                lj[len++] = static_cast<std::uint16_t>(l);
                continue;
            }
            b[bi] = vj[k];
            set_bit(nz, bi);
            set_bit(block_col_rows_[bi], j);
        }
        len_[j] = len;
        // Carries the place of the row's maximum over to block numbering; 0 stands in when there
        // is none.
        block_max_at_[j] = row_arg_[j] > 0 && block_index_[row_arg_[j]] >= 0 ? block_index_[row_arg_[j]] : 0;
        if (test_bit(rows_with_negative_, j)) {
            Bits& out = negative_[j];
            for_each_bit(out, words_, [&](int l) {
                if (block_index_[l] >= 0) set_bit(neg, block_index_[l]);
            });
            // Signs of block columns now live in block_negative_, and keeping them here too would
            // let them go stale and be written back over newer values.
            for (int w = 0; w < words_; ++w) out[w] &= outside_[w];
            put_bit(rows_with_negative_, j, any_bit(out, words_));
            put_bit(rows_with_block_negative_, j, any_bit(neg, block_words_));
        }
    }
}

// The block counterpart of normalize_pivot_row. Besides dividing, it records the mask, the signs
// and the span of nonzeros that the row updates work from.
void Eliminator::normalize_block_pivot_row(EquationSystem& sys, int pr, double pv) {
    double* p = block_row(pr);
    // Divide the true zeros too, so their signs come out as the dense ones.
    for_each_bit(block_negative_[pr], block_words_, [&](int k) { p[k] = -0.0; });
    Bits nz{};
    Bits sign{};
    divide_(p, block_stride_, pv, nz, sign);
    // The padding past the last column divided to zeros of the pivot's sign.
    for (int k = block_cols_; k < block_stride_; ++k) clear_bit(sign, k);
    Bits& old_nz = block_nonzero_[pr];
    Bits& neg = block_negative_[pr];
    for (int w = 0; w < block_words_; ++w) {
        // Entries that underflowed leave their columns.
        std::uint64_t gone = old_nz[w] & ~nz[w];
        // Once the pivot column is read directly, the column sets are no longer kept and need no
        // repair.
        while (gone && !block_scan_hits_) {
            clear_bit(block_col_rows_[64 * w + std::countr_zero(gone)], pr);
            gone &= gone - 1;
        }
        neg[w] = sign[w] & ~nz[w];
    }
    old_nz = nz;
    put_bit(rows_with_block_negative_, pr, any_bit(neg, block_words_));
    block_pivot_mask_ = nz;
    block_pivot_sign_ = sign;
    // Rows are updated over the span of the pivot row's nonzeros, or entry
    // by entry when they are few in it.
    pivot_len_ = 0;
    // The bits are visited in ascending order, which subtract_sparse requires of the column list.
    for_each_bit(nz, block_words_, [&](int k) {
        pivot_vals_[pivot_len_] = p[k];
        pivot_cols_[pivot_len_++] = static_cast<std::uint16_t>(k);
    });
    // The span is widened to whole groups of four: nonzeros from 5 to 18 give lo = 4 and hi = (18
    // | 3) + 1 = 20.
    block_lo_ = pivot_len_ > 0 ? pivot_cols_[0] & ~3 : 0;
    block_hi_ = pivot_len_ > 0 ? (pivot_cols_[pivot_len_ - 1] | 3) + 1 : 0;
    block_pivot_sparse_ = pivot_len_ * kSparseSpan < block_hi_ - block_lo_;

    // Outside the block the pivot row holds only zeros.
    Bits& out = negative_[pr];
    if (std::signbit(pv)) {
        // Dividing zeros by a negative pivot flips their signs; the mask limits the flip to real
        // columns outside the block.
        for (int w = 0; w < words_; ++w) out[w] = ~out[w] & outside_[w];
    }
    put_bit(rows_with_negative_, pr, any_bit(out, words_));
    outside_pivot_sign_ = out;
    sys.eq_rhs[pr] /= pv;
    note_rhs(sys, pr);
}

// Drops columns whose pivot step is done, so that later updates run over shorter rows. Their
// remaining entries move to the lists and their zero signs to negative_. The order of the kept
// columns is preserved, which the pivot search and the read-out depend on.
void Eliminator::compact_block() {
    std::array<std::int16_t, kDim> moved{};
    std::array<std::uint16_t, kDim> source{};
    Bits dead{};
    int kept = 0;
    for (int k = 0; k < block_cols_; ++k) {
        if (test_bit(pivot_cols_done_, block_col_[k])) {
            moved[k] = -1;
            set_bit(dead, k);
        } else {
            source[kept] = static_cast<std::uint16_t>(k);
            moved[k] = static_cast<std::int16_t>(kept++);
        }
    }
    const int stride = (kept + 4) & ~3;
    const int words = kept / 64 + 1;
    rows_with_block_negative_.fill(0);
    for (int j = 1; j <= rows_; ++j) {
        // Rows only move down in memory, each entry to a lower or equal place.
        const double* from = block_row(j);
        // The target is computed with the new stride while block_stride_ keeps the old one until
        // all rows have moved. Rows must go in ascending order, so that a moved row does not
        // overwrite one still to be read.
        double* to = block_.data() + static_cast<std::size_t>(j) * stride;
        Bits& nz = block_nonzero_[j];
        Bits& neg = block_negative_[j];
        if (!any_bit(nz, block_words_) && !any_bit(neg, block_words_)) {
            std::fill(to, to + stride, 0.0);
            continue;
        }
        Bits dead_nz{};
        Bits dead_neg{};
        for (int w = 0; w < block_words_; ++w) {
            dead_nz[w] = nz[w] & dead[w];
            dead_neg[w] = neg[w] & dead[w];
        }
        // The 1 of an eliminated column joins the row's list; its zeros'
        // signs go with the other columns outside the block.
        for_each_bit(dead_nz, block_words_, [&](int k) {
            // These entries must be saved before the copy below, which may overwrite their places
            // in the row.
            const int l = block_col_[k];
            position(j)[l] = static_cast<std::uint16_t>(len_[j]);
            values(j)[len_[j]] = from[k];
            list(j)[len_[j]++] = static_cast<std::uint16_t>(l);
        });
        for_each_bit(dead_neg, block_words_, [&](int k) {
            set_bit(negative_[j], block_col_[k]);
            set_bit(rows_with_negative_, j);
        });
        Bits new_neg{};
        for_each_bit(neg, block_words_, [&](int k) {
            if (moved[k] >= 0) set_bit(new_neg, moved[k]);
        });
        // source[i] is never below i, so the forward copy reads each value before it is replaced.
        for (int i = 0; i < kept; ++i) to[i] = from[source[i]];
        for (int i = kept; i < stride; ++i) to[i] = 0.0;
        // The block holds its zeros as +0: the nonzero bits are the entries' own.
        mark_present_(to, kept, nz);
        neg = new_neg;
        if (any_bit(neg, words)) set_bit(rows_with_block_negative_, j);
        if (!used_[j]) {
            const int at = moved[block_max_at_[j]];
            block_max_at_[j] = at >= 0 ? at : 0;
        }
    }
    for (int k = 0; k < block_cols_; ++k) {
        const int l = block_col_[k];
        if (moved[k] < 0) {
            block_index_[l] = -1;
            set_bit(outside_, l);
            continue;
        }
        // moved[k] is at most k and k ascends, so the tables can be rewritten in place.
        block_col_rows_[moved[k]] = block_col_rows_[k];
        block_col_[moved[k]] = static_cast<std::uint16_t>(l);
        block_index_[l] = moved[k];
    }
    block_cols_ = kept;
    block_stride_ = stride;
    block_words_ = words;
    block_dead_ = 0;
}

// One pivot step on the block, the counterpart of eliminate. The order matters: right-hand sides
// and signs outside the block need the old factors, so they come before the signs inside the block
// and the row updates, both of which change the pivot column.
bool Eliminator::block_eliminate(EquationSystem& sys, int pr) {
    // Compacts once at least half of the columns are finished: 200 columns with 100 finished
    // shrink to 100. It must happen before block indices are looked up, as it renumbers them.
    if (2 * block_dead_ >= block_cols_ && block_cols_ >= kMinBlockColumns / 2) compact_block();
    ++block_dead_;
    used_[pr] = 1;
    set_pivot_key(pr, 0.0);
    pivot_row_ = pr;
    // A negative value means that update_block_row knew the maximum but left its column open.
    if (row_arg_[pr] < 0) {
        const double* r = block_row(pr);
        // Block columns keep their original order, so searching from the end finds the last of
        // equal maxima. row_max_ is the exact stored magnitude, so an exact comparison ends the
        // loop.
        int k = block_cols_ - 1;
        while (std::fabs(r[k]) != row_max_[pr]) --k;
        row_arg_[pr] = block_col_[k];
    }
    pivot_col_ = row_arg_[pr];
    set_bit(pivot_cols_done_, pivot_col_);
    const int kp = block_index_[pivot_col_];
    block_kp_ = kp;
    // The pivot goes in by value, before the division changes it to 1.
    normalize_block_pivot_row(sys, pr, block_row(pr)[kp]);
    const double prhs = sys.eq_rhs[pr];

    Bits hit{};
    if (block_scan_hits_) {
        // The block holds its zeros as +0, so the rows to update can be read
        // off the pivot column itself.
        const double* column = block_.data() + kp;
        const std::size_t stride = static_cast<std::size_t>(block_stride_);
        for (int w = 0; w < row_words_; ++w) {
            const int top = std::min(rows_, 64 * w + 63);
            std::uint64_t word = 0;
            // Bit 0 of the first word is row 0, which does not exist, so the first word starts at
            // row 1.
            for (int j = std::max(1, 64 * w); j <= top; ++j) {
                word |= static_cast<std::uint64_t>(column[static_cast<std::size_t>(j) * stride] != 0.0) << (j & 63);
            }
            hit[w] = word;
        }
    } else {
        hit = block_col_rows_[kp];
    }
    clear_bit(hit, pr);
    Bits zero_rows{};
    for (int w = 0; w < row_words_; ++w) zero_rows[w] = row_range_[w] & ~hit[w];
    clear_bit(zero_rows, pr);

    const auto zero_factor_negative = [&](int j) { return test_bit(block_negative_[j], kp); };
    // Right-hand sides of the rows whose factor is a signed zero.
    if (!is_finite(prhs)) {
        // 0 * infinity and 0 * NaN give NaN, so these rows cannot be skipped.
        for_each_bit(zero_rows, row_words_, [&](int j) {
            sys.eq_rhs[j] -= (zero_factor_negative(j) ? -0.0 : 0.0) * prhs;
            note_rhs(sys, j);
        });
    } else {
        Bits changing{};
        for (int w = 0; w < row_words_; ++w) changing[w] = zero_rows[w] & rhs_negative_zero_[w];
        for_each_bit(changing, row_words_, [&](int j) {
            // Differing signs make the product -0, and -0 - (-0) gives +0; with equal signs the
            // right-hand side stays -0.
            if (zero_factor_negative(j) != std::signbit(prhs)) {
                sys.eq_rhs[j] = 0.0;
                clear_bit(rhs_negative_zero_, j);
            }
        });
    }
    // Zeros outside the block, in every row: the pivot row is zero there.
    // With a positive pivot sign everywhere, a positive factor changes nothing.
    const bool outside_signs = any_bit(outside_pivot_sign_, words_);
    Bits outside_rows = rows_with_negative_;
    clear_bit(outside_rows, pr);
    for_each_bit(outside_rows, row_words_, [&](int j) {
        // The factor comes from the block if the entry is nonzero and from the sign bits
        // otherwise. Both are still the old ones here; the loops further down change them.
        const bool negative_factor = test_bit(hit, j) ? std::signbit(block_row(j)[kp]) : zero_factor_negative(j);
        if (!negative_factor && !outside_signs) return;
        Bits& out = negative_[j];
        if (negative_factor) {
            for (int w = 0; w < words_; ++w) out[w] &= outside_pivot_sign_[w];
        } else {
            for (int w = 0; w < words_; ++w) out[w] &= ~outside_pivot_sign_[w];
        }
        if (!any_bit(out, words_)) clear_bit(rows_with_negative_, j);
    });
    // Zeros inside the block of the rows with a zero factor.
    Bits signed_rows{};
    for (int w = 0; w < row_words_; ++w) signed_rows[w] = zero_rows[w] & rows_with_block_negative_[w];
    for_each_bit(signed_rows, row_words_, [&](int j) {
        Bits& neg = block_negative_[j];
        if (test_bit(neg, kp)) {
            // A -0 survives where the product with the pivot row is +0: for a factor of -0 in the
            // negative columns, for +0 in the positive ones.
            for (int w = 0; w < block_words_; ++w) neg[w] &= block_pivot_sign_[w];
        } else {
            for (int w = 0; w < block_words_; ++w) neg[w] &= ~block_pivot_sign_[w];
        }
        if (!any_bit(neg, block_words_)) clear_bit(rows_with_block_negative_, j);
    });

    bool finite = true;
    for_each_bit(hit, row_words_, [&](int j) {
        const double f = block_row(j)[kp];
        sys.eq_rhs[j] -= f * prhs;
        note_rhs(sys, j);
        // The update stands before the && so that it runs for all rows, even after an overflow.
        finite = update_block_row(j, f) && finite;
    });
    // Every row but the pivot row now holds +0 in the pivot column.
    block_col_rows_[kp].fill(0);
    set_bit(block_col_rows_[kp], pr);
    // Once most rows take part in a step, reading the pivot column costs
    // less than keeping the column sets; they are given up for this solve.
    int hits = 0;
    for (int w = 0; w < row_words_; ++w) hits += std::popcount(hit[w]);
    if (2 * hits > rows_) block_scan_hits_ = true;
    return finite;
}

// Subtracts f times the pivot row from row j of the block, then brings the sign bits, the column
// sets and the maximum into line, in that order. The caller must have normalized the pivot row and
// read f beforehand.
bool Eliminator::update_block_row(int j, double f) {
    double* r = block_row(j);
    const double* p = block_row(pivot_row_);
    // The kernels refresh the nonzero bits in place, word by word.
    Bits& nz = block_nonzero_[j];
    const bool track_columns = !block_scan_hits_;
    Bits before;
    // The kernels overwrite the nonzero bits, and the comparison with the old ones is what reveals
    // the changed columns.
    if (track_columns) before = nz;
    double mx = 0.0;
    int at = 0;
    if (block_pivot_sparse_) {
        if (used_[j]) {
            subtract_sparse<false>(r, f, pivot_cols_.data(), pivot_vals_.data(), pivot_len_, block_pivot_mask_, nz, at);
        } else {
            mx = subtract_sparse<true>(r, f, pivot_cols_.data(), pivot_vals_.data(), pivot_len_, block_pivot_mask_, nz,
                                       at);
        }
    } else if (used_[j]) {
        subtract_range_untracked_(r, p, f, block_lo_, block_hi_, nz, at);
    } else {
        mx = subtract_range_(r, p, f, block_lo_, block_hi_, nz, at);
    }
    // A used row cannot overflow: normalized to magnitudes <= 1, it at most
    // doubles per step (|x - f*p| <= 2 max|x| with |p| <= 1), and there are
    // fewer than 500 steps. The rows not yet used are checked below.
    bool finite = true;

    if (test_bit(rows_with_block_negative_, j)) {
        Bits& neg = block_negative_[j];
        const std::uint64_t fs = std::signbit(f) ? ~std::uint64_t{0} : 0;
        for (int w = 0; w < block_words_; ++w) {
            const std::uint64_t old = neg[w];
            // Where the pivot row is zero, a -0 is kept if f and the pivot entry have the same
            // sign. Columns where it is nonzero pass through and are settled below.
            std::uint64_t kept = old & (block_pivot_mask_[w] | ~(fs ^ block_pivot_sign_[w]));
            // -0 - (-0) is +0 where the product underflowed.
            std::uint64_t underflow = old & block_pivot_mask_[w] & ~nz[w];
            while (underflow) {
                const int k = 64 * w + std::countr_zero(underflow);
                if (std::signbit(f * p[k])) kept &= ~(std::uint64_t{1} << (k & 63));
                underflow &= underflow - 1;
            }
            // Entries that have become nonzero lose their mark, so no column is both nonzero and
            // -0.
            neg[w] = kept & ~nz[w];
        }
        if (!any_bit(neg, block_words_)) clear_bit(rows_with_block_negative_, j);
    }

    if (track_columns) {
        // The pivot column's rows are reset once the step is done.
        clear_bit(nz, block_kp_);
        set_bit(before, block_kp_);
        for (int w = 0; w < block_words_; ++w) {
            // The difference holds the columns where the entry appeared or vanished. Going from
            // columns {1, 2} to {0, 1} leaves {0, 2}, and flipping the row's bit in those two sets
            // adds it to one and removes it from the other.
            std::uint64_t changed = before[w] ^ nz[w];
            while (changed) {
                const int k = 64 * w + std::countr_zero(changed);
                Bits& rows = block_col_rows_[k];
                rows[j >> 6] ^= std::uint64_t{1} << (j & 63);
                changed &= changed - 1;
            }
        }
    }

    if (!used_[j]) {
        // Outside the updated range nothing grew, so a maximum at least the
        // old one is the row's; otherwise the old one may have shrunk. Where
        // it sits is looked up only when the row becomes a pivot row.
        // The old maximum stands where its entry was not updated.
        const int old_at = block_max_at_[j];
        if (mx >= row_max_[j]) {
            row_max_[j] = mx;
            block_max_at_[j] = at;
        } else if (test_bit(block_pivot_mask_, old_at)) {
            row_max_[j] = largest_at_(r, block_stride_, block_max_at_[j]);
        }
        // Checking the maximum is enough: a finite entry minus f * p with |p| <= 1 can overflow to
        // infinity but cannot give NaN, and an infinity would be the maximum.
        finite = is_finite(row_max_[j]);
        // The recorded place is any of several equal ones, whereas the pivot must be the last, so
        // the column is left for block_eliminate to find.
        row_arg_[j] = -1;
        set_pivot_key(j, row_max_[j]);
    }
    return finite;
}

// Puts back the list entries, then all block columns with their zeros, and last the -0 signs. The
// signs have to come last, because the block's zeros are stored as +0 and would overwrite them.
void Eliminator::write_back_block(EquationSystem& sys) const {
    for (int j = 1; j <= rows_; ++j) {
        double* r = sys.row(j);
        const std::uint16_t* lj = list(j);
        const double* vj = values(j);
        for (int k = 0; k < len_[j]; ++k) r[lj[k]] = vj[k];
        const double* b = block_row(j);
        for (int k = 0; k < block_cols_; ++k) r[block_col_[k]] = b[k];
        for_each_bit(block_negative_[j], block_words_, [&](int k) { r[block_col_[k]] = -0.0; });
    }
    for_each_bit(rows_with_negative_, row_words_, [&](int j) {
        double* r = sys.row(j);
        for_each_bit(negative_[j], words_, [&](int l) { r[l] = -0.0; });
    });
}

// Makes the same choice as read_out, but a row's lowest nonzero column may be in its list or in
// the block, so both are searched and the lower one wins.
void Eliminator::read_out_block(EquationSystem& sys) const {
    for (int i = 1; i <= rows_; ++i) {
        int first = kDim;
        double value = 0.0;
        const std::uint16_t* li = list(i);
        const double* vi = values(i);
        for (int k = 0; k < len_[i]; ++k) {
            if (li[k] < first) {
                first = li[k];
                value = vi[k];
            }
        }
        const Bits& nz = block_nonzero_[i];
        for (int w = 0; w < block_words_; ++w) {
            if (nz[w] == 0) continue;
            // Block columns ascend in original order, so the first set bit is the block's lowest
            // column and the search can stop there.
            const int k = 64 * w + std::countr_zero(nz[w]);
            if (block_col_[k] < first) {
                first = block_col_[k];
                value = block_row(i)[k];
            }
            break;
        }
        // first is still kDim when the row is all zeros; such a row sets no solution value.
        if (first < kDim) sys.eq_solution[first] = sys.eq_rhs[i] / value;
    }
}

// Goes through the rows in order and stops at the first that does not have exactly one nonzero: 1
// for an empty row, 2 for a row with two or more. If there is none, or there are no rows, the
// result is 0. Row counts of 1, 0, 3 give 1, while 1, 3, 0 give 2. It depends on the matrix alone,
// not on state left by solve.
int Eliminator::classify(const EquationSystem& sys) const {
    const int rows = std::clamp(sys.eq_rows, 0, kDim - 1);
    const int cols = std::clamp(sys.eq_cols, 0, kDim - 1);
    for (int i = 1; i <= rows; ++i) {
        const int count = count_nonzeros_(sys.row(i) + 1, cols);
        if (count == 0) return 1;
        if (count >= 2) return 2;
    }
    return 0;
}

}  // namespace ampelora
