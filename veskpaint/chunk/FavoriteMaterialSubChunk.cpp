#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

FavoriteMaterialSubChunk::FavoriteMaterialSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> FavoriteMaterialSubChunk::clone() const {
    return std::make_unique<FavoriteMaterialSubChunk>(*this);
}

void FavoriteMaterialSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(MaterialID);
    out.writeDouble(RegistrationDate);
}

void FavoriteMaterialSubChunk::readClassSpecifics(ChunkInputStream& in) {
    MaterialID = in.readIntWithDefault(0);
    RegistrationDate = in.readDoubleWithDefault(0.0);
}

brelo::String FavoriteMaterialSubChunk::toString() const {
    using brelo::String;
    return String(U"FavoriteMaterial Sub chunk(") + getChunkIdString() + U")\n" + U"  MaterialID:" +
           String::fromInt(MaterialID) + U"\n" + U"  RegistrationDate:" + String::fromDouble(RegistrationDate) + U"\n";
}

brelo::String FavoriteMaterialSubChunk::toShortString() const {
    using brelo::String;
    return String(U"FavoriteMaterialSub chunk(") + getChunkIdString() + U")," + U"  MaterialID:" +
           String::fromInt(MaterialID) + U"  RegistrationDate:" + String::fromDouble(RegistrationDate);
}

}  // namespace veskpaint
