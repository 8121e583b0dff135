#include "brelo/thread/LockScope.h"

#include "brelo/thread/Lock.h"

namespace brelo {

LockScope::LockScope(Lock* lock) : LockScope(lock, true) {}

LockScope::LockScope(Lock* lock, bool lockNow) : lockObject(lock) {
    if (lockNow) {
        this->lock();
    }
}

LockScope::LockScope(LockScope&& other) noexcept : lockObject(other.lockObject), count(other.count) {
    other.lockObject = nullptr;
    other.count = 0;
}

LockScope::~LockScope() {
    if (lockObject != nullptr) {
        while (count > 0) {
            lockObject->unlock();
            --count;
        }
    }
}

void LockScope::lock() {
    if (lockObject != nullptr) {
        lockObject->lock();
        ++count;
    }
}

void LockScope::unlock() {
    if (lockObject != nullptr && count > 0) {
        lockObject->unlock();
        --count;
    }
}

bool LockScope::tryLock() {
    if (lockObject == nullptr) {
        return false;
    }
    if (!lockObject->tryLock()) {
        return false;
    }
    ++count;
    return true;
}

}  // namespace brelo
