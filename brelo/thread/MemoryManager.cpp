#include "brelo/thread/MemoryManager.h"

#include <algorithm>
#include <climits>

#include "brelo/thread/Condition.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "compat/win32/Thread.h"

namespace brelo {

namespace {

std::atomic<MemoryManager*> instance{nullptr};

}  // namespace

// Holds memoryObjectLock. Waking the reservations is put off until the outermost hold
// ends, so that the condition's lock is never taken under memoryObjectLock (the waiters
// take them the other way round) and still no wake-up falls between a waiter's test
// and its wait.
class MemoryManager::ObjectScope {
public:
    explicit ObjectScope(MemoryManager* manager) : manager(manager) { lock(); }
    ~ObjectScope() {
        if (held) {
            unlock();
        }
    }
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;

    void lock() {
        manager->memoryObjectLock->lock();
        ++manager->objectLockDepth;
        held = true;
    }
    void unlock() {
        held = false;
        bool notify = --manager->objectLockDepth == 0 && manager->notifyPending;
        if (notify) {
            manager->notifyPending = false;
        }
        manager->memoryObjectLock->unlock();
        if (notify) {
            LockScope scope(manager->memoryCondition.get());
            manager->memoryCondition->notifyAll();
        }
    }

private:
    MemoryManager* manager;
    bool held = false;
};

MemoryManager::MemoryManager()
    : memoryObjectLock(std::make_unique<Lock>(true, U"MemoryManagerMemoryObjectLock")),
      listenersLock(std::make_unique<Lock>(true, U"MemoryManagerListenersLock")),
      memoryCondition(std::make_unique<Condition>()),
      waitingThreadsLock(std::make_unique<Lock>(true, U"MemoryManagerThreadIdQueueLock")) {}

MemoryManager::~MemoryManager() = default;

MemoryManager* MemoryManager::getInstance() {
    return instance.load();
}

void MemoryManager::setInstance(MemoryManager* manager) {
    instance.store(manager);
}

bool MemoryManager::isKnown(int id) const {
    return cachedBlocks.count(id) != 0 || usedBlocks.count(id) != 0 || freedBlocks.count(id) != 0;
}

MemoryBuffer MemoryManager::reserveMemory(int64_t size, Weak<MemoryManagerFreeCacheListener> listener) {
    ObjectScope scope(this);
    int id = lastBlockId;
    do {
        // 0 is only ever the first id of the process.
        id = id == INT_MAX ? 1 : id + 1;
    } while (isKnown(id));
    lastBlockId = id;

    int64_t used = getUsedMemorySize();
    {
        LockScope listeners(listenersLock.get());
        int64_t soft = softLimit.load();
        if (soft < size + used) {
            int64_t target = std::max<int64_t>(soft - size, 0);
            for (const Weak<MemoryManagerFreeMasterListener>& master : freeMasterListeners) {
                if (WeakLock<MemoryManagerFreeMasterListener> alive = master.lock()) {
                    alive->onMemoryManagerRequestFree(target);
                }
            }
        }
    }

    auto cachedTotal = [this] {
        int64_t total = 0;
        for (const auto& entry : cachedBlocks) {
            total += entry.second.size;
        }
        return total;
    };
    int64_t hard = hardLimit.load();
    int64_t cached = cachedTotal();
    if (hard < size + used + cached) {
        while (!cacheOrder.empty() && !(size + used + cached < hard)) {
            int oldest = cacheOrder.front();
            if (WeakLock<MemoryManagerFreeCacheListener> alive = cachedBlocks.at(oldest).listener.lock()) {
                alive->onMemoryManagerFreeCache();
            }
            // The listener may have let go of the block meanwhile.
            auto found = cachedBlocks.find(oldest);
            if (found != cachedBlocks.end()) {
                cacheOrder.erase(found->second.cachePosition);
                freedBlocks.emplace(oldest, found->second);
                cachedBlocks.erase(found);
            }
            cached = cachedTotal();
        }
    }

    if (hard < size + used) {
        uint32_t self = GetCurrentThreadId();
        scope.unlock();
        {
            LockScope waiting(waitingThreadsLock.get());
            waitingThreads.push_back(self);
        }
        {
            LockScope conditionScope(memoryCondition.get());
            memoryCondition->waitWhile([&] {
                {
                    LockScope waiting(waitingThreadsLock.get());
                    if (waitingThreads.empty()) {
                        return false;
                    }
                    if (waitingThreads.front() != self) {
                        return true;
                    }
                }
                // Taken before listenersLock: memoryObjectLock never comes after it.
                int64_t usedNow = getUsedMemorySize();
                {
                    LockScope listeners(listenersLock.get());
                    if (hardLimit.load() < size + usedNow) {
                        int64_t pending = 0;
                        for (const Weak<MemoryManagerFreeMasterListener>& master : freeMasterListeners) {
                            if (WeakLock<MemoryManagerFreeMasterListener> alive = master.lock()) {
                                pending += alive->getMemoryManagerPendingSize();
                            }
                        }
                        if (pending != 0) {
                            return true;
                        }
                    }
                }
                LockScope waiting(waitingThreadsLock.get());
                waitingThreads.pop_front();
                return false;
            });
        }
        scope.lock();
    }

    MemoryBlock block;
    block.size = size;
    block.listener = std::move(listener);
    block.cachePosition = cacheOrder.insert(cacheOrder.end(), id);
    cachedBlocks.emplace(id, std::move(block));
    return MemoryBuffer(id);
}

void MemoryManager::lockMemory(int id) {
    ObjectScope scope(this);
    auto cached = cachedBlocks.find(id);
    if (cached != cachedBlocks.end()) {
        if (cached->second.useCount++ == 0) {
            cacheOrder.erase(cached->second.cachePosition);
            usedBlocks.emplace(id, cached->second);
            cachedBlocks.erase(cached);
        }
        return;
    }
    auto used = usedBlocks.find(id);
    if (used != usedBlocks.end()) {
        ++used->second.useCount;
        return;
    }
    auto freed = freedBlocks.find(id);
    if (freed != freedBlocks.end()) {
        ++freed->second.useCount;
    }
}

void MemoryManager::unlockMemory(int id) {
    ObjectScope scope(this);
    if (cachedBlocks.count(id) != 0) {
        return;
    }
    auto used = usedBlocks.find(id);
    if (used != usedBlocks.end()) {
        if (--used->second.useCount == 0) {
            if (used->second.referenceCount > 0) {
                MemoryBlock block = used->second;
                block.cachePosition = cacheOrder.insert(cacheOrder.end(), id);
                cachedBlocks.emplace(id, std::move(block));
            }
            usedBlocks.erase(used);
            notifyWaiters();
        }
        return;
    }
    auto freed = freedBlocks.find(id);
    if (freed != freedBlocks.end()) {
        if (--freed->second.useCount == 0 && freed->second.referenceCount == 0) {
            freedBlocks.erase(freed);
        }
    }
}

void MemoryManager::retainMemory(int id) {
    ObjectScope scope(this);
    for (auto* map : {&cachedBlocks, &usedBlocks, &freedBlocks}) {
        auto found = map->find(id);
        if (found != map->end()) {
            ++found->second.referenceCount;
            return;
        }
    }
}

void MemoryManager::releaseMemory(int id) {
    ObjectScope scope(this);
    auto cached = cachedBlocks.find(id);
    if (cached != cachedBlocks.end()) {
        if (--cached->second.referenceCount == 0 && cached->second.useCount == 0) {
            cacheOrder.erase(cached->second.cachePosition);
            cachedBlocks.erase(cached);
            notifyWaiters();
        }
        return;
    }
    auto used = usedBlocks.find(id);
    if (used != usedBlocks.end()) {
        --used->second.referenceCount;
        return;
    }
    auto freed = freedBlocks.find(id);
    if (freed != freedBlocks.end()) {
        if (--freed->second.referenceCount == 0 && freed->second.useCount == 0) {
            freedBlocks.erase(freed);
        }
    }
}

bool MemoryManager::isMemoryFreed(int id) {
    ObjectScope scope(this);
    return freedBlocks.count(id) != 0;
}

int64_t MemoryManager::getUsedMemorySize() {
    ObjectScope scope(this);
    int64_t total = 0;
    for (const auto& entry : usedBlocks) {
        total += entry.second.size;
    }
    return total;
}

bool MemoryManager::isOverMemoryLimit(int64_t size) {
    return hardLimit.load() < size + getUsedMemorySize();
}

void MemoryManager::addFreeMasterListener(Weak<MemoryManagerFreeMasterListener> listener) {
    LockScope scope(listenersLock.get());
    MemoryManagerFreeMasterListener* object = listener.get();
    if (object == nullptr) {
        return;
    }
    for (const Weak<MemoryManagerFreeMasterListener>& entry : freeMasterListeners) {
        if (entry.get() == object) {
            return;
        }
    }
    freeMasterListeners.push_back(std::move(listener));
}

void MemoryManager::removeFreeMasterListener(Weak<MemoryManagerFreeMasterListener> listener) {
    LockScope scope(listenersLock.get());
    MemoryManagerFreeMasterListener* object = listener.get();
    for (auto it = freeMasterListeners.begin(); it != freeMasterListeners.end();) {
        MemoryManagerFreeMasterListener* entry = it->get();
        if (entry == nullptr) {
            it = freeMasterListeners.erase(it);
        } else if (entry == object) {
            freeMasterListeners.erase(it);
            return;
        } else {
            ++it;
        }
    }
}

}  // namespace brelo
