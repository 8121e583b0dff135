#include "veskpaint/chunk/ColorSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

ColorSubChunk::ColorSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> ColorSubChunk::clone() const {
    return std::make_unique<ColorSubChunk>(*this);
}

void ColorSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeBoolean(isSet);
    if (isSet) {
        out.writeColor(Color);
    }
}

void ColorSubChunk::readClassSpecifics(ChunkInputStream& in) {
    if (in.readBoolean()) {
        Color = in.readColor();
        isSet = true;
    } else {
        Color = brelo::Color();
        isSet = false;
    }
}

brelo::String ColorSubChunk::toString() const {
    brelo::String text = brelo::String(U"Color sub chunk(") + getChunkIdString() + U")\n";
    text += U"  isSet:" + brelo::String::fromBool(isSet) + U"\n";
    text += U"  Color:" + Color.toString() + U"\n";
    return text;
}

brelo::String ColorSubChunk::toShortString() const {
    return brelo::String(U"Color sub chunk (") + getChunkIdString() + U")" + U" Color:" + Color.toString();
}

}  // namespace veskpaint
