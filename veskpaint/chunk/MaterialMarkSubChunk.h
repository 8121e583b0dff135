#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A mark of the online material library: which material, and when the mark was made
// (seconds since 1970 UTC, a whole number). Favourites and the history keep this same body
// under their own type ids.
class MaterialMarkSubChunk : public Chunk {
public:
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }

    int32_t MaterialID = 0;
    double RegistrationDate = 0.0;

protected:
    explicit MaterialMarkSubChunk(int32_t chunkId) : Chunk(chunkId) {}
    MaterialMarkSubChunk(const MaterialMarkSubChunk& other) = default;

    // The descriptions under each record's own headings; the short form's fields follow
    // fieldSeparator.
    brelo::String describe(const char32_t* heading) const;
    brelo::String describeShort(const char32_t* heading, const char32_t* fieldSeparator) const;
};

}  // namespace veskpaint
