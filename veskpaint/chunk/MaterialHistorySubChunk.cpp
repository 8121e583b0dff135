#include "veskpaint/chunk/MaterialHistorySubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

MaterialHistorySubChunk::MaterialHistorySubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> MaterialHistorySubChunk::clone() const {
    return std::make_unique<MaterialHistorySubChunk>(*this);
}

void MaterialHistorySubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(MaterialID);
    out.writeDouble(RegistrationDate);
}

void MaterialHistorySubChunk::readClassSpecifics(ChunkInputStream& in) {
    MaterialID = in.readIntWithDefault(0);
    RegistrationDate = in.readDoubleWithDefault(0.0);
}

brelo::String MaterialHistorySubChunk::toString() const {
    using brelo::String;
    return String(U"MaterialHistorySub Sub chunk(") + getChunkIdString() + U")\n" + U"  MaterialID:" +
           String::fromInt(MaterialID) + U"\n" + U"  RegistrationDate:" + String::fromDouble(RegistrationDate) + U"\n";
}

brelo::String MaterialHistorySubChunk::toShortString() const {
    using brelo::String;
    return String(U"MaterialHistorySub chunk(") + getChunkIdString() + U")," + U" MaterialID:" +
           String::fromInt(MaterialID) + U" RegistrationDate:" + String::fromDouble(RegistrationDate);
}

}  // namespace veskpaint
