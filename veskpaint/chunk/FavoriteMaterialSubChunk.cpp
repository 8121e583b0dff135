#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"

namespace veskpaint {

FavoriteMaterialSubChunk::FavoriteMaterialSubChunk() : MaterialMarkSubChunk(kChunkId) {}

std::unique_ptr<Chunk> FavoriteMaterialSubChunk::clone() const {
    return std::make_unique<FavoriteMaterialSubChunk>(*this);
}

brelo::String FavoriteMaterialSubChunk::toString() const {
    return describe(U"FavoriteMaterial Sub chunk(");
}

brelo::String FavoriteMaterialSubChunk::toShortString() const {
    return describeShort(U"FavoriteMaterialSub chunk(", U"  ");
}

}  // namespace veskpaint
