#include "veskpaint/chunk/PressureGraphSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

PressureGraphSubChunk::PressureGraphSubChunk() : Chunk(kChunkId) {}

PressureGraphSubChunk::PressureGraphSubChunk(int32_t type, const std::vector<brelo::Vector>& points)
    : Chunk(kChunkId), type(type), pressureGraph(points) {}

std::unique_ptr<Chunk> PressureGraphSubChunk::clone() const {
    return std::make_unique<PressureGraphSubChunk>(*this);
}

void PressureGraphSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(version);
    out.writeInt(type);
    out.writeVectorArray(pressureGraph);
}

void PressureGraphSubChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readShort();
    type = in.readInt();
    pressureGraph.clear();
    in.readVectorArray(pressureGraph);
}

brelo::String PressureGraphSubChunk::toString() const {
    using brelo::String;
    String text = String(U"PressureGraphSubChunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + String::fromInt16(version) + U"\n";
    text += U"  Type:" + String::fromInt(type) + U"\n";
    text += U"  PressureGraph size:" + String::fromUInt64(pressureGraph.size()) + U"\n";
    for (size_t i = 0; i < pressureGraph.size(); ++i) {
        text += U"  PressureGraph[" + String::fromUInt64(i) + U"]:(" + String::fromFloat(pressureGraph[i].x) + U"," +
                String::fromFloat(pressureGraph[i].y) + U")\n";
    }
    return text;
}

brelo::String PressureGraphSubChunk::toShortString() const {
    using brelo::String;
    return String(U"PressureGraphSubChunk(") + getChunkIdString() + U"), " + U" Version:" + String::fromInt16(version) +
           U" Type:" + String::fromInt(type) + U" PressureGraph size:" + String::fromUInt64(pressureGraph.size());
}

}  // namespace veskpaint
