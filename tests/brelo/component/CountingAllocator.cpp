#include "tests/brelo/component/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local size_t allocations = 0;

void* allocateCounted(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocateCounted(size);
}

void* operator new[](std::size_t size) {
    return allocateCounted(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace brelo::test {

AllocationCountScope::AllocationCountScope() : start(allocations), wasCounting(counting) {
    counting = true;
}

AllocationCountScope::~AllocationCountScope() {
    counting = wasCounting;
}

size_t AllocationCountScope::getCount() const {
    return allocations - start;
}

}  // namespace brelo::test
