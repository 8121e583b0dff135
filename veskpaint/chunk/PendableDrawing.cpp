#include "veskpaint/chunk/PendableDrawing.h"

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

namespace {

constexpr int32_t kNoOpenDrawing = -1;

// Stores the open id back on every way out of canKeepTrailingChunk.
struct OpenDrawingStore {
    int32_t* target;
    int32_t value;
    ~OpenDrawingStore() {
        if (target != nullptr) {
            *target = value;
        }
    }
};

}  // namespace

bool PendableDrawing::canKeepTrailingChunk(const Chunk* chunk, int32_t* openDrawingId) const {
    OpenDrawingStore store{openDrawingId, openDrawingId != nullptr ? *openDrawingId : kNoOpenDrawing};
    const int32_t id = chunk->getChunkId();
    const bool pending = isPendingDrawing();
    bool result = !pending;
    if (store.value == id) {
        if (!pending || isPendingDrawingEnd()) {
            store.value = kNoOpenDrawing;
        }
    } else if (store.value != kNoOpenDrawing) {
        store.value = kNoOpenDrawing;
        result = true;
    } else if (pending && !isPendingDrawingEnd()) {
        store.value = id;
    }
    return result;
}

}  // namespace veskpaint
