#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Weak.h"
#include "brelo/thread/MemoryBuffer.h"
#include "brelo/thread/MemoryManagerFreeCacheListener.h"
#include "brelo/thread/MemoryManagerFreeMasterListener.h"

namespace brelo {

class Condition;
class Lock;

// The record of one memory block.
struct MemoryBlock {
    int64_t size = 0;
    Weak<MemoryManagerFreeCacheListener> listener;
    int referenceCount = 0;
    int useCount = 0;
    // Only for a cached block.
    std::list<int>::iterator cachePosition;
};

// Keeps large re-creatable buffers within a budget. A block in use is never taken
// away; a block whose uses ended but that is still referenced is cached, and cached
// blocks are freed oldest first when a reservation would pass the hard limit. The
// limits are advisory: a reservation never fails.
class MemoryManager {
public:
    // The id of no block: what a released buffer or reference holds.
    static constexpr int kNoBlock = -1;

    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;
    ~MemoryManager();

    // The manager of the application object, which creates it and hands it over here.
    static MemoryManager* getInstance();
    static void setInstance(MemoryManager* manager);

    // A new block of the size, with its first use. May wait while the request does not
    // fit and a master listener still has memory that will drain.
    MemoryBuffer reserveMemory(int64_t size, Weak<MemoryManagerFreeCacheListener> listener);
    void lockMemory(int id);
    void unlockMemory(int id);
    void retainMemory(int id);
    void releaseMemory(int id);
    bool isMemoryFreed(int id);
    int64_t getUsedMemorySize();
    bool isOverMemoryLimit(int64_t size);
    void addFreeMasterListener(Weak<MemoryManagerFreeMasterListener> listener);
    void removeFreeMasterListener(Weak<MemoryManagerFreeMasterListener> listener);

    std::atomic<int64_t> softLimit{0};
    std::atomic<int64_t> hardLimit{0};

private:
    class ObjectScope;

    bool isKnown(int id) const;
    // Called with memoryObjectLock held; the waiters are woken once it is released.
    void notifyWaiters() { notifyPending = true; }

    std::unordered_map<int, MemoryBlock> cachedBlocks;
    std::list<int> cacheOrder;
    std::unordered_map<int, MemoryBlock> usedBlocks;
    std::unordered_map<int, MemoryBlock> freedBlocks;
    std::unique_ptr<Lock> memoryObjectLock;
    std::vector<Weak<MemoryManagerFreeMasterListener>> freeMasterListeners;
    std::unique_ptr<Lock> listenersLock;
    int lastBlockId = -1;
    std::unique_ptr<Condition> memoryCondition;
    std::deque<uint32_t> waitingThreads;
    std::unique_ptr<Lock> waitingThreadsLock;
    // Depth of the current holder's memoryObjectLock holds, and whether waiters are to be
    // woken when it lets go; both guarded by that lock.
    int objectLockDepth = 0;
    bool notifyPending = false;
};

}  // namespace brelo
