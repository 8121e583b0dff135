#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A change of how a new selection combines with the existing one.
class SelectionBarChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000700;

    SelectionBarChunk() : Chunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<SelectionBarChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // "Set", "Add", "Delete"; the fill and lasso records print the same names.
    static brelo::String getSelectionRangeModeName(int32_t mode);

    int32_t SelectionRangeMode = 0;
};

}  // namespace veskpaint
