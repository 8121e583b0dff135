#pragma once

namespace brelo {

// Owner of a re-creatable buffer registered with the MemoryManager.
class MemoryManagerFreeCacheListener {
public:
    virtual ~MemoryManagerFreeCacheListener() = default;
    // Drop the buffer's contents now. Called with the manager's lock held: it must not
    // wait for a thread that reserves memory.
    virtual void onMemoryManagerFreeCache() = 0;
};

}  // namespace brelo
