#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {

// One use of the colour picker: the colours before and after and the touch points. Its
// operation time is the release; the base time keeps the touch-down.
class SpuitChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000500;

    SpuitChunk() : Chunk(kChunkId) {}
    SpuitChunk(const SpuitChunk& other);
    SpuitChunk& operator=(const SpuitChunk& other) = delete;
    ~SpuitChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<SpuitChunk>(*this); }
    double getOperationTime() const override { return EndTime; }
    void setOperationTime(double time) override { EndTime = time; }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void setPoints(std::vector<std::unique_ptr<PointSubChunk>> points) { Points = std::move(points); }

    brelo::Color BackColor{0, 0, 0, 0};
    double EndTime = 0.0;
    brelo::Color NowColor{0, 0, 0, 0};
    std::vector<std::unique_ptr<PointSubChunk>> Points;
    int8_t DeviceDirection = -1;
};

}  // namespace veskpaint
