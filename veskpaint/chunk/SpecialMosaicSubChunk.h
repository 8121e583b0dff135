#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The mosaic settings of the special tool.
class SpecialMosaicSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000b06;
    static constexpr float kDefaultThicknessPixels = 5.0f;

    // The thickness default follows the brush model's thickness unit.
    SpecialMosaicSubChunk();

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t Version = 0;
    int32_t Reserved = 0;
    float Thickness = 0.0f;
    float Width = 5.0f;
};

}  // namespace veskpaint
