#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"

namespace veskpaint {

// The settings of the two gradation types of the special tool. After a read it always holds a
// gradation, the empty one when none was stored.
class SpecialGradationSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000b09;

    SpecialGradationSubChunk();
    SpecialGradationSubChunk(const SpecialGradationSubChunk& other);
    SpecialGradationSubChunk& operator=(const SpecialGradationSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void setGradationData(const GradationDataSubChunk& data);

    int32_t Version = 0;
    int32_t SpecialType = 0;
    int32_t Middle = 50;
    int32_t Contrast = 0;
    std::unique_ptr<GradationDataSubChunk> GradationData;
    int32_t ExtensionType = 2;
    int32_t DrawingType = 0;
};

}  // namespace veskpaint
