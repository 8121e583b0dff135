#include "veskpaint/chunk/MaterialHistorySubChunk.h"

namespace veskpaint {

MaterialHistorySubChunk::MaterialHistorySubChunk() : MaterialMarkSubChunk(kChunkId) {}

std::unique_ptr<Chunk> MaterialHistorySubChunk::clone() const {
    return std::make_unique<MaterialHistorySubChunk>(*this);
}

brelo::String MaterialHistorySubChunk::toString() const {
    return describe(U"MaterialHistorySub Sub chunk(");
}

brelo::String MaterialHistorySubChunk::toShortString() const {
    return describeShort(U"MaterialHistorySub chunk(", U" ");
}

}  // namespace veskpaint
