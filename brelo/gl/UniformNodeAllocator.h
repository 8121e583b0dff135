#pragma once

#include <cstddef>
#include <new>

namespace brelo {

// Keeps the small blocks of uniform maps for reuse on their thread: every draw builds a
// map of a few entries and drops it again, and the allocator calls otherwise cost a fair
// share of a draw. Under the address sanitizer every block goes to the allocator, so
// misuse stays visible.
class UniformNodePool {
public:
    static void* allocate(size_t bytes);
    static void deallocate(void* block, size_t bytes) noexcept;
};

template <typename T>
class UniformNodeAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    UniformNodeAllocator() noexcept = default;
    template <typename U>
    UniformNodeAllocator(const UniformNodeAllocator<U>&) noexcept {}

    T* allocate(size_t count) { return static_cast<T*>(UniformNodePool::allocate(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { UniformNodePool::deallocate(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const UniformNodeAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace brelo
