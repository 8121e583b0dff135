#include "brelo/thread/MemoryBlockReference.h"

#include "brelo/thread/MemoryManager.h"

namespace brelo {

namespace {

void retainBlock(int id) {
    if (id != MemoryManager::kNoBlock) {
        if (MemoryManager* manager = MemoryManager::getInstance()) {
            manager->retainMemory(id);
        }
    }
}

void releaseBlock(int id) {
    if (id != MemoryManager::kNoBlock) {
        if (MemoryManager* manager = MemoryManager::getInstance()) {
            manager->releaseMemory(id);
        }
    }
}

}  // namespace

MemoryBlockReference::MemoryBlockReference(int id) : id(id) {
    retainBlock(id);
}

MemoryBlockReference::MemoryBlockReference(const MemoryBlockReference& other) : MemoryBlockReference(other.id) {}

MemoryBlockReference::MemoryBlockReference(MemoryBlockReference&& other) noexcept : id(other.id) {
    other.id = MemoryManager::kNoBlock;
}

MemoryBlockReference& MemoryBlockReference::operator=(const MemoryBlockReference& other) {
    if (this != &other) {
        retainBlock(other.id);
        releaseBlock(id);
        id = other.id;
    }
    return *this;
}

MemoryBlockReference& MemoryBlockReference::operator=(MemoryBlockReference&& other) noexcept {
    if (this != &other) {
        releaseBlock(id);
        id = other.id;
        other.id = MemoryManager::kNoBlock;
    }
    return *this;
}

MemoryBlockReference::~MemoryBlockReference() {
    reset();
}

void MemoryBlockReference::reset() {
    releaseBlock(id);
    id = MemoryManager::kNoBlock;
}

}  // namespace brelo
