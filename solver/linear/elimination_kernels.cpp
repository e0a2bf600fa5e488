/*
 * Supplies the elimination's inner loops twice, as plain scalar loops and, on x86-64 with a
 * GCC-style compiler, as AVX2 loops over four doubles, and hands out one complete set as a table
 * of function pointers. Taking a column yields the factors that the block and right-hand-side
 * updates multiply. The loops keep no state between calls: what they read and write comes through
 * their arguments. Product and difference stay separate operations in both sets, since a fused
 * multiply-add rounds once and could leave other bits.
 */
#include "solver/linear/elimination_kernels.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 functions carry their own target attributes, so the rest of the file can still be built
// for a processor without AVX2.
#define AMPELORA_HAS_AVX2_PATH 1
#endif

namespace ampelora {

namespace {

double largest_plain(const double* r, int n) {
    double mx = 0.0;
    for (int k = 0; k < n; ++k) {
        const double m = std::fabs(r[k]);
        if (m > mx) mx = m;
    }
    return mx;
}

int nonzeros_up_to_two_plain(const double* r, int n) {
    int count = 0;
    // Stops at the second nonzero, so a dense row costs little. -0 compares equal to 0.0 and is
    // not counted.
    for (int k = 0; k < n && count < 2; ++k) count += r[k] != 0.0;
    return count;
}

void mark_present_plain(const double* r, int n, BitSet& out) {
    out.fill(0);
    for (int k = 0; k < n; ++k) {
        std::uint64_t bits;
        // The bit pattern is tested because -0 == 0.0 holds for doubles; a floating comparison
        // would lose the -0 entries that must count here.
        std::memcpy(&bits, r + k, sizeof bits);
        if (bits != 0) set_bit(out, k);
    }
}

void nonzero_plain(const double* r, int n, BitSet& out) {
    out.fill(0);
    for (int k = 0; k < n; ++k) {
        if (r[k] != 0.0) set_bit(out, k);
    }
}

void take_column_plain(double* c, int n, double* factor, BitSet& nonzero, BitSet& negative) {
    nonzero.fill(0);
    negative.fill(0);
    for (int k = 0; k < n; ++k) {
        factor[k] = c[k];
        if (c[k] != 0.0) set_bit(nonzero, k);
        // Independent of the nonzero bit: a -0 entry sets its negative bit while its nonzero bit
        // stays clear.
        if (std::signbit(c[k])) set_bit(negative, k);
        c[k] = 0.0;
    }
}

void update_rhs_plain(double* rhs, const double* factor, const int* chunks, int chunk_count, double prhs,
                      BitSet& negative_zero) {
    for (int c = 0; c < chunk_count; ++c) {
        const int start = chunks[c] & ~kTrackedChunk;
        for (int j = start; j < start + 4; ++j) {
            // A zero factor leaves both the right-hand side and its negative_zero bit as they
            // were.
            if (factor[j] == 0.0) continue;
            rhs[j] -= factor[j] * prhs;
            // Written for either outcome, so a stale bit goes. With factor 2 and prhs 3, a
            // right-hand side of 6 becomes +0 and clears the bit; with prhs +0, a right-hand side
            // of -0 stays -0 and sets it.
            put_bit(negative_zero, j, rhs[j] == 0.0 && std::signbit(rhs[j]));
        }
    }
}

void update_plain(const ChunkUpdate& u) {
    for (int c = 0; c < u.chunk_count; ++c) {
        const int j = u.chunks[c] & ~kTrackedChunk;
        const bool track = (u.chunks[c] & kTrackedChunk) != 0;
        double most[4] = {0.0, 0.0, 0.0, 0.0};
        double where[4] = {0.0, 0.0, 0.0, 0.0};
        for (int i = 0; i < u.len; ++i) {
            double* x = u.block + u.offsets[i] + j;
            for (int lane = 0; lane < 4; ++lane) {
                // Lanes with a zero factor are computed too, unlike in the right-hand-side update.
                const double v = x[lane] - u.factor[j + lane] * u.values[i];
                x[lane] = v;
                const double m = std::fabs(v);
                // With >= a tie goes to the later entry: magnitudes 2, 5, 5 at places 7, 8, 9
                // leave 5 and 9. Starting from 0, even a row of zeros gets its last place; len 0
                // leaves 0 in both.
                if (track && m >= most[lane]) {
                    most[lane] = m;
                    where[lane] = u.places[i];
                }
            }
        }
        if (track) {
            for (int lane = 0; lane < 4; ++lane) {
                u.most[j + lane] = most[lane];
                u.where[j + lane] = where[lane];
            }
        }
    }
}

#if defined(AMPELORA_HAS_AVX2_PATH)
__attribute__((target("avx2"))) double largest_avx2(const double* r, int n) {
    const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    __m256d mx = _mm256_setzero_pd();
    // Each step loads four whole entries, so an n that is not a multiple of 4 would read past the
    // row.
    for (int k = 0; k < n; k += 4) mx = _mm256_max_pd(mx, _mm256_and_pd(_mm256_loadu_pd(r + k), abs_mask));
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, mx);
    double best = 0.0;
    for (double v : lanes) best = v > best ? v : best;
    return best;
}

__attribute__((target("avx2,popcnt"))) int nonzeros_up_to_two_avx2(const double* r, int n) {
    const __m256d zero = _mm256_setzero_pd();
    int count = 0;
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const int m0 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k), zero, _CMP_NEQ_UQ));
        const int m1 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k + 4), zero, _CMP_NEQ_UQ));
        const int m2 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k + 8), zero, _CMP_NEQ_UQ));
        const int m3 = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k + 12), zero, _CMP_NEQ_UQ));
        // Four 4-bit masks side by side make one 16-bit mask, so a single popcount covers the
        // block. It can add up to 16, hence the return of a flat 2 below.
        count += std::popcount(static_cast<unsigned>(m0 | m1 << 4 | m2 << 8 | m3 << 12));
        if (count >= 2) return 2;
    }
    // Up to 15 entries remain, with count at 0 or 1. For n = 18 the block covers 0..15 and this
    // loop 16 and 17.
    for (; k < n && count < 2; ++k) count += r[k] != 0.0;
    return count;
}

__attribute__((target("avx2"))) void mark_present_avx2(const double* r, int n, BitSet& out) {
    out.fill(0);
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + k));
        // An integer comparison, so -0 does not match zero. Entries {0, 3, -0, 0} give clear = 9,
        // and inverting the low four bits gives 6: lanes 1 and 2 are present.
        const int clear = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(v, zero)));
        // k is a multiple of 4, so the shift is at most 60 and the four bits never straddle two
        // words. k = 68 lands in word 1 at bit 4.
        out[k >> 6] |= static_cast<std::uint64_t>(~clear & 15) << (k & 63);
    }
    for (; k < n; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, r + k, sizeof bits);
        if (bits != 0) set_bit(out, k);
    }
}

__attribute__((target("avx2"))) void nonzero_avx2(const double* r, int n, BitSet& out) {
    out.fill(0);
    const __m256d zero = _mm256_setzero_pd();
    for (int k = 0; k < n; k += 4) {
        // The unordered form is true for NaN, as the scalar != is.
        const int on = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(r + k), zero, _CMP_NEQ_UQ));
        out[k >> 6] |= static_cast<std::uint64_t>(on) << (k & 63);
    }
}

__attribute__((target("avx2"))) void take_column_avx2(double* c, int n, double* factor, BitSet& nonzero,
                                                      BitSet& negative) {
    nonzero.fill(0);
    negative.fill(0);
    const __m256d zero = _mm256_setzero_pd();
    for (int k = 0; k < n; k += 4) {
        const __m256d v = _mm256_loadu_pd(c + k);
        _mm256_storeu_pd(factor + k, v);
        _mm256_storeu_pd(c + k, zero);
        const int on = _mm256_movemask_pd(_mm256_cmp_pd(v, zero, _CMP_NEQ_UQ));
        nonzero[k >> 6] |= static_cast<std::uint64_t>(on) << (k & 63);
        // movemask reads the sign bits themselves, so -0 is noted here just as signbit notes it.
        negative[k >> 6] |= static_cast<std::uint64_t>(_mm256_movemask_pd(v)) << (k & 63);
    }
}

__attribute__((target("avx2"))) void update_rhs_avx2(double* rhs, const double* factor, const int* chunks,
                                                     int chunk_count, double prhs, BitSet& negative_zero) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d p = _mm256_set1_pd(prhs);
    for (int c = 0; c < chunk_count; ++c) {
        const int j = chunks[c] & ~kTrackedChunk;
        const __m256d f = _mm256_loadu_pd(factor + j);
        const __m256d hit = _mm256_cmp_pd(f, zero, _CMP_NEQ_UQ);
        const __m256d old = _mm256_loadu_pd(rhs + j);
        const __m256d v = _mm256_sub_pd(old, _mm256_mul_pd(f, p));
        // Rows with a zero factor get their old bits back; otherwise an infinite prhs would turn
        // them into NaN through 0 * infinity.
        _mm256_storeu_pd(rhs + j, _mm256_blendv_pd(old, v, hit));
        const int lanes = _mm256_movemask_pd(hit);
        // The comparison yields all ones where v is zero, so the AND leaves a sign bit just for
        // -0.
        const int negative = _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_EQ_OQ), v)) & lanes;
        std::uint64_t& word = negative_zero[j >> 6];
        // Clears the bits of the updated rows alone, then sets those that came to -0. With lanes 5
        // and negative 4, bit 0 ends clear, bit 2 set, and bits 1 and 3 keep their values. The
        // chunk's four bits must lie within one word.
        word = (word & ~(static_cast<std::uint64_t>(lanes) << (j & 63))) |
               (static_cast<std::uint64_t>(negative) << (j & 63));
    }
}

// The largest magnitude so far and its last place, lane by lane.
__attribute__((target("avx2"), always_inline)) inline void track_avx2(__m256d v, __m256d place, __m256d abs_mask,
                                                                      __m256d& most, __m256d& where) {
    const __m256d m = _mm256_and_pd(v, abs_mask);
    // One mask drives both blends, so magnitude and place change together. The ordered >= gives
    // ties to the later place and passes over NaN, as the scalar test does.
    const __m256d grew = _mm256_cmp_pd(m, most, _CMP_GE_OQ);
    most = _mm256_blendv_pd(most, m, grew);
    where = _mm256_blendv_pd(where, place, grew);
}

// Two columns at a time, each read front to back; the maxima wait in most
// and where meanwhile, the earlier column's entry compared first.
__attribute__((target("avx2"))) void update_avx2(const ChunkUpdate& u) {
    // Held in locals: the stores below would otherwise make the compiler
    // read the fields again after every one.
    const int* const chunks = u.chunks;
    const int chunk_count = u.chunk_count;
    const double* const factor = u.factor;
    double* const most_out = u.most;
    double* const where_out = u.where;
    const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    for (int c = 0; c < chunk_count; ++c) {
        if ((chunks[c] & kTrackedChunk) == 0) continue;
        const int j = chunks[c] & ~kTrackedChunk;
        // The maxima live in memory across the column loop, so they must start at zero here; this
        // also gives the scalar result when len is 0. Untracked chunks have their slots left
        // alone.
        _mm256_storeu_pd(most_out + j, _mm256_setzero_pd());
        _mm256_storeu_pd(where_out + j, _mm256_setzero_pd());
    }
    int i = 0;
    for (; i + 2 <= u.len; i += 2) {
        double* c0 = u.block + u.offsets[i];
        double* c1 = u.block + u.offsets[i + 1];
        const __m256d p0 = _mm256_broadcast_sd(u.values + i);
        const __m256d p1 = _mm256_broadcast_sd(u.values + i + 1);
        const __m256d place0 = _mm256_broadcast_sd(u.places + i);
        const __m256d place1 = _mm256_broadcast_sd(u.places + i + 1);
        for (int c = 0; c < chunk_count; ++c) {
            const int j = chunks[c] & ~kTrackedChunk;
            const __m256d f = _mm256_loadu_pd(factor + j);
            // Both columns are read before either is written, so the two offsets of a pair must
            // name separate columns.
            const __m256d v0 = _mm256_sub_pd(_mm256_loadu_pd(c0 + j), _mm256_mul_pd(f, p0));
            const __m256d v1 = _mm256_sub_pd(_mm256_loadu_pd(c1 + j), _mm256_mul_pd(f, p1));
            _mm256_storeu_pd(c0 + j, v0);
            _mm256_storeu_pd(c1 + j, v1);
            if (chunks[c] & kTrackedChunk) {
                __m256d most = _mm256_loadu_pd(most_out + j);
                __m256d where = _mm256_loadu_pd(where_out + j);
                track_avx2(v0, place0, abs_mask, most, where);
                track_avx2(v1, place1, abs_mask, most, where);
                _mm256_storeu_pd(most_out + j, most);
                _mm256_storeu_pd(where_out + j, where);
            }
        }
    }
    // The last column of an odd len, continuing from the maxima stored so far: len 5 runs pairs
    // 0-1 and 2-3, then column 4 here.
    for (; i < u.len; ++i) {
        double* c0 = u.block + u.offsets[i];
        const __m256d p0 = _mm256_broadcast_sd(u.values + i);
        const __m256d place0 = _mm256_broadcast_sd(u.places + i);
        for (int c = 0; c < chunk_count; ++c) {
            const int j = chunks[c] & ~kTrackedChunk;
            const __m256d v0 = _mm256_sub_pd(_mm256_loadu_pd(c0 + j), _mm256_mul_pd(_mm256_loadu_pd(factor + j), p0));
            _mm256_storeu_pd(c0 + j, v0);
            if (chunks[c] & kTrackedChunk) {
                __m256d most = _mm256_loadu_pd(most_out + j);
                __m256d where = _mm256_loadu_pd(where_out + j);
                track_avx2(v0, place0, abs_mask, most, where);
                _mm256_storeu_pd(most_out + j, most);
                _mm256_storeu_pd(where_out + j, where);
            }
        }
    }
}
#endif

}  // namespace

EliminationKernels pick_elimination_kernels(KernelChoice choice) {
#if defined(AMPELORA_HAS_AVX2_PATH)
    __builtin_cpu_init();  // an Eliminator may be built before static constructors ran
    // popcnt is asked for separately because the nonzero count is compiled to use it; a processor
    // lacking either feature gets the whole plain set.
    if (choice == KernelChoice::kWidest && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) {
        // Filled by position in the order of the struct's members. mark_present and nonzero have
        // the same signature, so swapping them would compile and quietly change how -0 is treated.
        return {largest_avx2,  nonzeros_up_to_two_avx2, mark_present_avx2, nonzero_avx2,
                take_column_avx2, update_avx2, update_rhs_avx2};
    }
#else
    (void)choice;
#endif
    return {largest_plain,  nonzeros_up_to_two_plain, mark_present_plain,  nonzero_plain,
            take_column_plain, update_plain, update_rhs_plain};
}

}  // namespace ampelora
