#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The lasso fill and lasso eraser settings of the special tool.
class SpecialLassoSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000b04;
    static constexpr int32_t kFlagAntialias = 1;
    static constexpr int32_t kWindingShift = 1;
    static constexpr int32_t kWindingMask = 3 << kWindingShift;

    SpecialLassoSubChunk();

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    bool isAntialias() const { return (Flag & kFlagAntialias) != 0; }
    int32_t getWinding() const { return (Flag & kWindingMask) >> kWindingShift; }
    static brelo::String getWindingName(int32_t winding);

    int32_t Version = 0;
    int32_t Flag = kFlagAntialias;
    float Opacity = 1.0f;
};

}  // namespace veskpaint
