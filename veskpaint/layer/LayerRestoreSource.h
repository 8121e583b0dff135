#pragma once

#include <cstdint>
#include <memory>

namespace veskpaint {

class Chunk;
class MetaInfoChunk;

// The opened drawing file as the background restore of its layers reads it: its meta
// information and a cursor over its chunks. Implemented over the drawing file above this
// folder; every call comes from the restoring worker thread.
class LayerRestoreSource {
public:
    LayerRestoreSource() = default;
    LayerRestoreSource(const LayerRestoreSource&) = delete;
    LayerRestoreSource& operator=(const LayerRestoreSource&) = delete;
    virtual ~LayerRestoreSource() = default;

    virtual bool isOpened() = 0;
    // Not owned; null when the file has none.
    virtual MetaInfoChunk* getMetaInfoChunk() = 0;
    // The file's lock, held while the chunks are walked.
    virtual void lockFile() = 0;
    virtual void unlockFile() = 0;
    // Moves behind the last chunk.
    virtual void moveChunkPositionLast() = 0;
    virtual void backToPreviousChunk() = 0;
    virtual bool isPointingFirstChunk() = 0;
    // The chunk at the position with its body; null when it cannot be read.
    virtual std::unique_ptr<Chunk> getCurrentChunk() = 0;
    virtual int64_t getFilePosition() = 0;
    virtual void setFilePosition(int64_t position) = 0;
};

}  // namespace veskpaint
