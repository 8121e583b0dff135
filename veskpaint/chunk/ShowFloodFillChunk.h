#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/Openable.h"

namespace veskpaint {

// The fill window opened or closed, with the fill settings shown in it.
class ShowFloodFillChunk : public Chunk, public Openable {
public:
    static constexpr int32_t kChunkId = 0x03000200;

    ShowFloodFillChunk() : Chunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ShowFloodFillChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void setFillExpansion(float expansion) { FillExpansion = expansion; }

    int32_t EdgeColor = 0;
    float EdgeThresholdAlpha = 0.0f;
    float EdgeThresholdColor = 0.0f;
    int32_t ReferenceLayerType = 0;
    int32_t ReferenceLayerID = -1;
    int16_t ToolType = 0;
    int32_t Version = 2;
    float FillExpansion = 1.5f;
    uint8_t Flag = 0;
};

}  // namespace veskpaint
