#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/MaterialMarkSubChunk.h"

namespace veskpaint {

// A material the user placed on a canvas, for the material library's history.
class MaterialHistorySubChunk : public MaterialMarkSubChunk {
public:
    static constexpr int32_t kChunkId = 0x03001000;

    MaterialHistorySubChunk();
    MaterialHistorySubChunk(const MaterialHistorySubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    brelo::String toString() const override;
    brelo::String toShortString() const override;
};

}  // namespace veskpaint
