#pragma once
// An allocator for large arrays that start as zeros: the C allocator hands
// out big blocks as fresh zero pages, and construction writes nothing, so
// setting up costs nothing until a page is first used. The workspaces are
// sized for the largest system, but a small circuit touches only its part.
// Only for vectors made at their full size and never resized: growing back
// after a shrink would not clear the elements again.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace ampelora {

template <typename T>
struct ZeroedAllocator {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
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
