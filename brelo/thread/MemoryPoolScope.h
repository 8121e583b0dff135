#pragma once

namespace brelo {

// Brackets one unit of work on a worker thread. Platforms with autorelease pools drain
// them here; this one keeps nothing.
class MemoryPoolScope {
public:
    MemoryPoolScope() = default;
    MemoryPoolScope(const MemoryPoolScope&) = delete;
    MemoryPoolScope& operator=(const MemoryPoolScope&) = delete;
    virtual ~MemoryPoolScope() = default;
};

}  // namespace brelo
