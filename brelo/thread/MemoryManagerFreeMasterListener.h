#pragma once

#include <cstdint>

namespace brelo {

// Owner of memory that drains by itself (pending images of the IO thread).
class MemoryManagerFreeMasterListener {
public:
    virtual ~MemoryManagerFreeMasterListener() = default;
    // Bring what you hold down to targetSize. Called with the manager's locks held: it
    // must not wait for a thread that reserves memory.
    virtual void onMemoryManagerRequestFree(int64_t targetSize) = 0;
    // Bytes you hold and will release by yourself.
    virtual int64_t getMemoryManagerPendingSize() = 0;
};

}  // namespace brelo
