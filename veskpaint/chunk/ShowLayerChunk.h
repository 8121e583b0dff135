#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/Openable.h"

namespace veskpaint {

// The layer window opened or closed, with the layers at that moment.
class ShowLayerChunk : public Chunk, public Openable {
public:
    static constexpr int32_t kChunkId = 0x03000400;

    ShowLayerChunk() : Chunk(kChunkId) {}
    ShowLayerChunk(const ShowLayerChunk& other);
    ShowLayerChunk& operator=(const ShowLayerChunk& other) = delete;
    ~ShowLayerChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ShowLayerChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // The selection layer's record is made visible.
    void setNodes(std::vector<std::unique_ptr<LayerSubChunk>> nodes);

    int32_t CurrentLayerNo = 1;
    std::vector<std::unique_ptr<LayerSubChunk>> Nodes;
};

}  // namespace veskpaint
