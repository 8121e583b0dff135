#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One touch sample of a stroke: time, position, pressure and pen orientation. The trailing
// pressure and orientation values are stored only as far as they differ from their defaults.
class PointSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000301;
    // The id under which older files stored the same point.
    static constexpr int32_t kLegacyChunkId = 0x03000301;

    PointSubChunk() : Chunk(kChunkId) {}
    PointSubChunk(const PointSubChunk& other) = default;
    PointSubChunk& operator=(const PointSubChunk& other) = default;
    // The point at fraction t between a and b; pen angles move the shorter way round.
    PointSubChunk(const PointSubChunk& a, const PointSubChunk& b, double t);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Every value equal under ordered comparison: a NaN equals nothing.
    virtual bool equals(const PointSubChunk& other) const;

    double Time = 0.0;
    float X = 0.0f;
    float Y = 0.0f;
    float Pressure = 1.0f;
    float Altitude = 90.0f;
    float Azimuth = 0.0f;
    float Roll = 0.0f;
};

}  // namespace veskpaint
