#pragma once

#include "brelo/engine/Color.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One colour slot of a palette or of the colour history; a slot may be empty.
class ColorSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000301;

    ColorSubChunk();
    ColorSubChunk(const ColorSubChunk& other) = default;
    ColorSubChunk& operator=(const ColorSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    // The body alone also stands in the compact palette form, without a chunk header: an
    // empty slot is the single byte 0.
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    brelo::Color Color;
    bool isSet = false;
};

}  // namespace veskpaint
