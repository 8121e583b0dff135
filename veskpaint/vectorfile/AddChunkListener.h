#pragma once

namespace veskpaint {

class Chunk;
class ShowLayerChunk;

// Told before and after each chunk that a vector file adds (writeNow false: nothing was
// written, the chunk only passed through).
class AddChunkListener {
public:
    virtual ~AddChunkListener() = default;
    virtual void onChunkAdding(Chunk* chunk, bool writeNow) = 0;
    virtual void onChunkAdded(Chunk* chunk, bool writeNow) = 0;
    virtual void fillShowLayerChunk(ShowLayerChunk*) {}
};

}  // namespace veskpaint
