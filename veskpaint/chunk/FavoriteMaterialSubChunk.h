#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/MaterialMarkSubChunk.h"

namespace veskpaint {

// A material the user marked as a favourite in the online material library.
class FavoriteMaterialSubChunk : public MaterialMarkSubChunk {
public:
    static constexpr int32_t kChunkId = 0x03000f00;

    FavoriteMaterialSubChunk();
    FavoriteMaterialSubChunk(const FavoriteMaterialSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    brelo::String toString() const override;
    brelo::String toShortString() const override;
};

}  // namespace veskpaint
