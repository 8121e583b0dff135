#include "brelo/thread/MemoryBuffer.h"

#include "brelo/thread/MemoryManager.h"

namespace brelo {

namespace {

void lockBlock(int id) {
    if (id != MemoryManager::kNoBlock) {
        if (MemoryManager* manager = MemoryManager::getInstance()) {
            manager->lockMemory(id);
        }
    }
}

void unlockBlock(int id) {
    if (id != MemoryManager::kNoBlock) {
        if (MemoryManager* manager = MemoryManager::getInstance()) {
            manager->unlockMemory(id);
        }
    }
}

}  // namespace

MemoryBuffer::MemoryBuffer(int id) : id(id) {
    lockBlock(id);
}

MemoryBuffer::MemoryBuffer(const MemoryBuffer& other) : MemoryBuffer(other.id) {}

MemoryBuffer::MemoryBuffer(MemoryBuffer&& other) noexcept : id(other.id) {
    other.id = MemoryManager::kNoBlock;
}

MemoryBuffer& MemoryBuffer::operator=(const MemoryBuffer& other) {
    if (this != &other) {
        lockBlock(other.id);
        unlockBlock(id);
        id = other.id;
    }
    return *this;
}

MemoryBuffer& MemoryBuffer::operator=(MemoryBuffer&& other) noexcept {
    if (this != &other) {
        unlockBlock(id);
        id = other.id;
        other.id = MemoryManager::kNoBlock;
    }
    return *this;
}

MemoryBuffer::~MemoryBuffer() {
    reset();
}

bool MemoryBuffer::isFreed() const {
    if (id == MemoryManager::kNoBlock) {
        return true;
    }
    MemoryManager* manager = MemoryManager::getInstance();
    return manager == nullptr || manager->isMemoryFreed(id);
}

void MemoryBuffer::reset() {
    unlockBlock(id);
    id = MemoryManager::kNoBlock;
}

}  // namespace brelo
