#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The liquify settings of the special tool.
class SpecialLiquifySubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000b07;
    static constexpr float kDefaultThicknessPixels = 100.0f;

    // The thickness default follows the brush model's thickness unit.
    SpecialLiquifySubChunk();

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    static brelo::String getLiquifyTypeName(int32_t type);

    int32_t Version = 0;
    int32_t LiquifyType = 0;
    float Thickness = 0.0f;
    float Strength = 1.0f;
    float PreviousStrength = 1.0f;
};

}  // namespace veskpaint
