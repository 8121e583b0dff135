#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A material the user marked as a favourite in the online material library, with the time of the mark
// (seconds since 1970 UTC, a whole number).
class FavoriteMaterialSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000f00;

    FavoriteMaterialSubChunk();
    FavoriteMaterialSubChunk(const FavoriteMaterialSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t MaterialID = 0;
    double RegistrationDate = 0.0;
};

}  // namespace veskpaint
