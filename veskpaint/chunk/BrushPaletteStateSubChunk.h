#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The selection and scroll position of one brush palette.
class BrushPaletteStateSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000601;

    BrushPaletteStateSubChunk();
    BrushPaletteStateSubChunk(const BrushPaletteStateSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // "Brush", "Eraser", "Smudge", "Blur"; empty for any other tool type.
    static brelo::String getToolTypeName(int32_t toolType);

    int16_t ToolType = 0;
    int32_t Row = 0;
    int32_t Column = 0;
    float ViewY = 0.0f;
};

}  // namespace veskpaint
