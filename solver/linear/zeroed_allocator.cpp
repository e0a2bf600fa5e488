#include "solver/linear/zeroed_allocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace ampelora {

// One huge page more is mapped, so that an aligned run of them lies inside;
// what lies outside it is given back at once.
void* huge_zero_pages(std::size_t bytes) {
    const std::size_t size = (bytes + kHuge - 1) / kHuge * kHuge;
    void* base = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t aligned = (at + kHuge - 1) / kHuge * kHuge;
    if (aligned > at) munmap(base, aligned - at);
    if (aligned + size < at + size + kHuge)
        munmap(reinterpret_cast<void*>(aligned + size), at + size + kHuge - aligned - size);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void release_huge(void* p, std::size_t bytes) { munmap(p, (bytes + kHuge - 1) / kHuge * kHuge); }

}  // namespace ampelora
