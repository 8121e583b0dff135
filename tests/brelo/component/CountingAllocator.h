#pragma once

#include <cstddef>

namespace brelo::test {

// Counts the allocations made through operator new on the calling thread while a scope
// is open (the program replaces the global operator new, see CountingAllocator.cpp).
class AllocationCountScope {
public:
    AllocationCountScope();
    ~AllocationCountScope();
    AllocationCountScope(const AllocationCountScope&) = delete;
    AllocationCountScope& operator=(const AllocationCountScope&) = delete;

    size_t getCount() const;

private:
    size_t start = 0;
    bool wasCounting = false;
};

}  // namespace brelo::test
