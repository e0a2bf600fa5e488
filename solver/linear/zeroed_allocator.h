#pragma once
// An allocator for large arrays that start as zeros: the C allocator hands
// out big blocks as fresh zero pages, and construction writes nothing, so
// setting up costs nothing until a page is first used. The workspaces are
// sized for the largest system, but a small circuit touches only its part.
// Only for vectors made at their full size and never resized: growing back
// after a shrink would not clear the elements again.
//
// A block of a megabyte or more (the dense system) lies on huge pages where
// the kernel gives them: a large circuit writes every row of it, and one
// page fault costs less than five hundred.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace ampelora {

inline constexpr std::size_t kHuge = std::size_t{2} << 20;
// Fresh zero pages of `bytes`, aligned to and rounded up to huge pages;
// nullptr where the memory cannot be mapped. Given back with release_huge.
void* huge_zero_pages(std::size_t bytes);
void release_huge(void* p, std::size_t bytes);

template <typename T>
struct ZeroedAllocator {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    // Which kind of block a size gets is fixed by the size, so that each is
    // given back the way it was taken.
    static bool huge(std::size_t n) { return n * sizeof(T) >= kHuge / 2; }
    T* allocate(std::size_t n) {
        void* p = huge(n) ? huge_zero_pages(n * sizeof(T)) : std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (huge(n))
            release_huge(p, n * sizeof(T));
        else
            std::free(p);
    }
    // Value-initialising writes nothing: the memory is zero already. (A
    // vector constructed with an explicit value still writes it.)
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const ZeroedAllocator<U>&) const { return true; }
};

template <typename T>
using ZeroedVector = std::vector<T, ZeroedAllocator<T>>;

}  // namespace ampelora
