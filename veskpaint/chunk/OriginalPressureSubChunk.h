#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One raw stylus pressure, before the pressure adjustment, by normalised distance along a stroke.
class OriginalPressureSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000302;

    OriginalPressureSubChunk() : Chunk(kChunkId) {}
    OriginalPressureSubChunk(const OriginalPressureSubChunk& other) = default;
    OriginalPressureSubChunk& operator=(const OriginalPressureSubChunk& other) = default;
    OriginalPressureSubChunk(const OriginalPressureSubChunk& a, const OriginalPressureSubChunk& b, float t);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Distance or pressure differs; a NaN always differs.
    bool notEquals(const OriginalPressureSubChunk& other) const;

    float Distance = 0.0f;
    float Pressure = 0.0f;
};

}  // namespace veskpaint
