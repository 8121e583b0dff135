#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A move of the quick thickness or alpha slider.
class QuickSliderChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000600;
    static constexpr int16_t kSliderThickness = 0;
    static constexpr int16_t kSliderAlpha = 1;

    QuickSliderChunk() : Chunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<QuickSliderChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    int32_t getQuickSliderType() const override { return SliderType; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    static brelo::String getSliderTypeName(int32_t type);

    int16_t ChunkVersion = 1;
    int16_t SliderType = kSliderThickness;
    float BackValue = 0.0f;
    float NowValue = 0.0f;
};

}  // namespace veskpaint
