#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The canvas size the user last chose in one row of the new-canvas size selection; a width
// or height of 0 means none was chosen yet.
class CanvasSizeSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e12;

    explicit CanvasSizeSubChunk(int32_t rowType = 0);
    CanvasSizeSubChunk(const CanvasSizeSubChunk& other) = default;
    CanvasSizeSubChunk& operator=(const CanvasSizeSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int16_t Version = 0;
    int32_t RowType = 0;
    int32_t CanvasWidth = 0;
    int32_t CanvasHeight = 0;
};

}  // namespace veskpaint
