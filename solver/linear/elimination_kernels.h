#pragma once
// The inner loops of the elimination, in the widest vector form this
// processor has. Every path rounds each product and each difference on its
// own, exactly as the scalar loop does, so all of them leave the same bits.
#include <cstddef>
#include <cstdint>

#include "solver/linear/bit_set.h"

namespace ampelora {

// The update of a step over stretches of four rows of the column-major
// block: for every chunk start j and every i < len, the four entries
// x = block[offsets[i] + j .. + 3] become x - factor[j..] * values[i].
// A chunk is given as its start j, plus kTrackedChunk when its rows also
// need the largest magnitude among their updated entries, left in most[j]
// with the last of its places in where[j].
inline constexpr int kTrackedChunk = 1;
struct ChunkUpdate {
    double* block;
    const std::size_t* offsets;
    const double* values;
    const double* places;  // the block column of each entry, as a double
    int len;
    const int* chunks;
    int chunk_count;
    const double* factor;
    double* most;
    double* where;
};

struct EliminationKernels {
    // The largest magnitude of r[0..n), n a multiple of 4.
    double (*largest)(const double* r, int n);
    // How many of r[0..n) are nonzero, counting no further than 2.
    int (*nonzeros_up_to_two)(const double* r, int n);
    // out = the entries of r[0..n) other than +0 (so -0 counts).
    void (*mark_present)(const double* r, int n, BitSet& out);
    // out = the entries of r[0..n) that are not zero, n a multiple of 4.
    void (*nonzero)(const double* r, int n, BitSet& out);
    // Moves c[0..n) into factor, n a multiple of 4, leaving +0 in c, and
    // notes which entries are nonzero and which have the sign bit set.
    void (*take_column)(double* c, int n, double* factor, BitSet& nonzero, BitSet& negative);
    void (*update)(const ChunkUpdate& u);
    // rhs[j] -= factor[j] * pivot_rhs over the chunks (given as to update),
    // for the rows whose
    // factor is nonzero, noting in negative_zero which of them came to -0.
    void (*update_rhs)(double* rhs, const double* factor, const int* chunks, int chunk_count, double pivot_rhs,
                       BitSet& negative_zero);
};

// The widest form this processor runs, or the plain loops everywhere.
enum class KernelChoice { kWidest, kPlain };
EliminationKernels pick_elimination_kernels(KernelChoice choice = KernelChoice::kWidest);

}  // namespace ampelora
