#include "brelo/gl/UniformNodeAllocator.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define BRELO_UNIFORM_POOL_OFF 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELO_UNIFORM_POOL_OFF 1
#endif
#endif

namespace brelo {

namespace {

constexpr size_t kPoolClassBytes = 16;
// Up to 768 bytes: a draw's whole uniform block fits.
constexpr size_t kPoolClassCount = 48;
// Blocks kept per size on one thread; a map of a draw needs a handful.
constexpr size_t kPoolMaxKept = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct ThreadBlockPool {
    FreeBlock* lists[kPoolClassCount] = {};
    size_t counts[kPoolClassCount] = {};

    ThreadBlockPool();
    ~ThreadBlockPool();
};

// Trivially destructible, so they can be asked after the pool of an ending thread is gone.
thread_local bool threadPoolAlive = false;
thread_local bool threadPoolDestroyed = false;

ThreadBlockPool::ThreadBlockPool() { threadPoolAlive = true; }

ThreadBlockPool::~ThreadBlockPool() {
    threadPoolAlive = false;
    threadPoolDestroyed = true;
    for (FreeBlock*& list : lists) {
        while (list != nullptr) {
            FreeBlock* next = list->next;
            ::operator delete(list);
            list = next;
        }
    }
}

#ifndef BRELO_UNIFORM_POOL_OFF
ThreadBlockPool& threadPool() {
    thread_local ThreadBlockPool pool;
    return pool;
}

size_t sizeClassOf(size_t bytes) { return bytes == 0 ? kPoolClassCount : (bytes - 1) / kPoolClassBytes; }
#endif

}  // namespace

void* UniformNodePool::allocate(size_t bytes) {
#ifndef BRELO_UNIFORM_POOL_OFF
    const size_t sizeClass = sizeClassOf(bytes);
    if (sizeClass < kPoolClassCount) {
        if (!threadPoolDestroyed) {
            ThreadBlockPool& pool = threadPool();
            if (FreeBlock* block = pool.lists[sizeClass]) {
                pool.lists[sizeClass] = block->next;
                --pool.counts[sizeClass];
                return block;
            }
        }
        // Always the whole class: the block may end up in any thread's list of its class.
        return ::operator new((sizeClass + 1) * kPoolClassBytes);
    }
#endif
    return ::operator new(bytes);
}

void UniformNodePool::deallocate(void* block, size_t bytes) noexcept {
#ifndef BRELO_UNIFORM_POOL_OFF
    const size_t sizeClass = sizeClassOf(bytes);
    if (sizeClass < kPoolClassCount && threadPoolAlive) {
        ThreadBlockPool& pool = threadPool();
        if (pool.counts[sizeClass] < kPoolMaxKept) {
            auto* free = static_cast<FreeBlock*>(block);
            free->next = pool.lists[sizeClass];
            pool.lists[sizeClass] = free;
            ++pool.counts[sizeClass];
            return;
        }
    }
#endif
    ::operator delete(block);
}

}  // namespace brelo
