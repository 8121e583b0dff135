#pragma once

#include <cstdint>
#include <memory>

#include "brelo/image/PlainImageInner.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/vectorfile/IOThreadImageId.h"

namespace veskpaint {

class IOThreadTaskEventListener;

// One task of the IO thread: what to write (a record, and for undo records their pixels)
// and whom to tell. A queued task owns its record and pixels; tasks are moved, never copied.
class IOThreadData {
public:
    static constexpr int32_t kTypeAddChunk = 0;
    static constexpr int32_t kTypeAddUndoCacheChunk = 1;
    static constexpr int32_t kTypeSaveMetaInfo = 2;
    static constexpr int32_t kTypeTruncateUndoCache = 3;
    static constexpr int32_t kTypeCompactUndoCache = 4;
    static constexpr int32_t kTypeAddImpUndoChunk = 5;
    static constexpr int32_t kTypeMoveImpUndoChunks = 6;

    IOThreadData() = default;
    explicit IOThreadData(int32_t type) : type(type) {}
    IOThreadData(IOThreadData&&) noexcept = default;
    IOThreadData& operator=(IOThreadData&&) noexcept = default;
    IOThreadData(const IOThreadData&) = delete;
    IOThreadData& operator=(const IOThreadData&) = delete;
    virtual ~IOThreadData() = default;

    // Type, tag and listener only: what a failure report carries to the main thread.
    IOThreadData header() const {
        IOThreadData copy(type);
        copy.tag = tag;
        copy.listener = listener;
        return copy;
    }

    int32_t tag = 0;
    int32_t type = kTypeAddChunk;
    std::unique_ptr<Chunk> chunk;
    // Pixels handed over directly (RGBA, 8 bits a channel).
    std::unique_ptr<brelo::PlainImageInner<true>> image;
    // The stored image whose pixels the task writes, and the first image of a difference.
    std::unique_ptr<IOThreadImageId> imageId;
    std::unique_ptr<IOThreadImageId> baseImageId;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t differenceType = 0;
    IOThreadTaskEventListener* listener = nullptr;
};

}  // namespace veskpaint
