#include "compat/win32/GlobalMemory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "compat/win32/Error.h"

namespace {

struct GlobalBlock {
    std::unique_ptr<unsigned char[]> bytes;
    SIZE_T size = 0;
    int locks = 0;
};

std::mutex& blockMutex() {
    static std::mutex mutex;
    return mutex;
}

// Owned blocks by handle. The map is leaked on purpose: clipboard data may be freed by
// static destructors of other units after this one's would have run.
std::unordered_map<HGLOBAL, GlobalBlock>& liveBlocks() {
    static auto* blocks = new std::unordered_map<HGLOBAL, GlobalBlock>();
    return *blocks;
}

GlobalBlock* findBlock(HGLOBAL memory) {
    auto found = liveBlocks().find(memory);
    return found != liveBlocks().end() ? &found->second : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    GlobalBlock block;
    if (bytes > 0) {
        block.bytes.reset(new (std::nothrow) unsigned char[bytes]);
        if (block.bytes == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if ((flags & GMEM_ZEROINIT) != 0) {
            std::memset(block.bytes.get(), 0, bytes);
        }
    }
    block.size = bytes;
    std::lock_guard<std::mutex> guard(blockMutex());
    // The handle is an address of its own, never the block's, so a handle cannot be
    // mistaken for the data it owns.
    auto* handle = reinterpret_cast<HGLOBAL>(new (std::nothrow) char);
    if (handle == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    liveBlocks().emplace(handle, std::move(block));
    return handle;
}

void* GlobalLock(HGLOBAL memory) {
    std::lock_guard<std::mutex> guard(blockMutex());
    GlobalBlock* block = findBlock(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->size == 0) {
        // A discarded (empty) block has no address.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    std::lock_guard<std::mutex> guard(blockMutex());
    GlobalBlock* block = findBlock(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->locks;
    if (block->locks == 0) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
    std::lock_guard<std::mutex> guard(blockMutex());
    GlobalBlock* block = findBlock(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    std::lock_guard<std::mutex> guard(blockMutex());
    auto found = liveBlocks().find(memory);
    if (found == liveBlocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    liveBlocks().erase(found);
    delete reinterpret_cast<char*>(memory);
    return nullptr;
}
