#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The user's pen-pressure response curve of one pen type. The points are kept exactly as the
// graph control produced them: the stylus layer decides what a curve means.
class PressureGraphSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e0d;
    static constexpr int16_t kCurrentVersion = 1;

    PressureGraphSubChunk();
    PressureGraphSubChunk(int32_t type, const std::vector<brelo::Vector>& points);
    PressureGraphSubChunk(const PressureGraphSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Version and type are required: a body too short for them fails.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int16_t version = kCurrentVersion;
    int32_t type = 0;
    std::vector<brelo::Vector> pressureGraph;
};

}  // namespace veskpaint
