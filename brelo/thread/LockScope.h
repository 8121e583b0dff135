#pragma once

#include <cstdint>

namespace brelo {

class Lock;

// Holds a lock for a stack frame and counts its holds, so that code can leave the lock
// around a blocking or re-entrant call and take it back, while the destructor releases
// exactly what is still held on every way out. A null lock makes every call a no-op.
class LockScope {
public:
    explicit LockScope(Lock* lock);
    LockScope(Lock* lock, bool lockNow);
    LockScope(LockScope&& other) noexcept;
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;
    LockScope& operator=(LockScope&&) = delete;
    virtual ~LockScope();

    void lock();
    void unlock();
    bool tryLock();

    int32_t getCount() const { return count; }

private:
    Lock* lockObject = nullptr;
    int32_t count = 0;
};

}  // namespace brelo
