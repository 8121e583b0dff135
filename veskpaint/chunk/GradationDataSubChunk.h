#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/GradationNodeSubChunk.h"

namespace brelo {
class GradationData;
}

namespace veskpaint {

// The stored form of a gradient: its interpolation kind and its stops in order. Every holder
// keeps its own copy.
class GradationDataSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e0a;

    GradationDataSubChunk();
    // One node per stop, in stop order; the stop identifiers are not kept.
    explicit GradationDataSubChunk(const brelo::GradationData& data);
    GradationDataSubChunk(const GradationDataSubChunk& other);
    GradationDataSubChunk& operator=(const GradationDataSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    // The version is always written as 0, whatever was read.
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Same version, kind and nodes at the same places.
    virtual bool equals(const GradationDataSubChunk& other) const;

    // The gradient to draw with: flagged stop colours follow the drawing colour, and the stops
    // get no identifier.
    brelo::GradationData toGradationData(const brelo::Color& drawingColor) const;

    int16_t Version = 0;
    int16_t FunctionType = 0;
    std::vector<std::unique_ptr<GradationNodeSubChunk>> Nodes;
};

}  // namespace veskpaint
