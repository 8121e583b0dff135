#include "veskpaint/chunk/OriginalPressureSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

OriginalPressureSubChunk::OriginalPressureSubChunk(const OriginalPressureSubChunk& a, const OriginalPressureSubChunk& b,
                                                   float t)
    : Chunk(kChunkId),
      Distance((1.0f - t) * a.Distance + t * b.Distance),
      Pressure((1.0f - t) * a.Pressure + t * b.Pressure) {}

std::unique_ptr<Chunk> OriginalPressureSubChunk::clone() const {
    return std::make_unique<OriginalPressureSubChunk>(*this);
}

void OriginalPressureSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeFloat(Distance);
    out.writeFloat(Pressure);
}

void OriginalPressureSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Distance = in.readFloat();
    Pressure = in.readFloat();
}

bool OriginalPressureSubChunk::notEquals(const OriginalPressureSubChunk& other) const {
    return !(Distance == other.Distance) || !(Pressure == other.Pressure);
}

brelo::String OriginalPressureSubChunk::toString() const {
    return U"Original pressure sub chunk(" + getChunkIdString() + U")\n  Distance:" + brelo::String::fromFloat(Distance) +
           U"\n  Pressure:" + brelo::String::fromFloat(Pressure) + U"\n";
}

brelo::String OriginalPressureSubChunk::toShortString() const {
    return U" Distance:" + brelo::String::fromFloat(Distance) + U" Pressure:" + brelo::String::fromFloat(Pressure);
}

}  // namespace veskpaint
