#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One colour stop of a stored gradation. Flag bits 0 and 1 let the stop follow the current
// drawing colour instead of its own; the other bits belong to whoever set them and are kept.
class GradationNodeSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e0b;
    static constexpr int32_t kFlagFollowDrawingColor = 0x1;
    static constexpr int32_t kFlagFollowDrawingAlpha = 0x2;

    GradationNodeSubChunk();
    GradationNodeSubChunk(const GradationNodeSubChunk& other) = default;
    GradationNodeSubChunk& operator=(const GradationNodeSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    // The version is always written as 0, whatever was read.
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Positions compare as floats: a NaN position is never equal.
    virtual bool equals(const GradationNodeSubChunk& other) const;

    // The stop's colour with the flagged parts taken from the drawing colour.
    brelo::Color resolveColor(const brelo::Color& drawingColor) const;

    int16_t Version = 0;
    float Position = 0.0f;
    brelo::Color Color{0, 0, 0, 255};
    int32_t Flag = 0;
};

}  // namespace veskpaint
