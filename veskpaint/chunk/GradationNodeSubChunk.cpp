#include "veskpaint/chunk/GradationNodeSubChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

GradationNodeSubChunk::GradationNodeSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> GradationNodeSubChunk::clone() const {
    return std::make_unique<GradationNodeSubChunk>(*this);
}

void GradationNodeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(0);
    out.writeFloat(Position);
    out.writeColor(Color);
    out.writeInt(Flag);
}

void GradationNodeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readShort();
    Position = in.readFloat();
    Color = in.readColor();
    Flag = in.readIntWithDefault(0);
}

bool GradationNodeSubChunk::equals(const GradationNodeSubChunk& other) const {
    return Version == other.Version && Color == other.Color && Flag == other.Flag && Position == other.Position;
}

brelo::Color GradationNodeSubChunk::resolveColor(const brelo::Color& drawingColor) const {
    brelo::Color color = Color;
    if ((Flag & kFlagFollowDrawingColor) != 0) {
        color.r = drawingColor.r;
        color.g = drawingColor.g;
        color.b = drawingColor.b;
    }
    if ((Flag & kFlagFollowDrawingAlpha) != 0) {
        color.a = drawingColor.a;
    }
    return color;
}

brelo::String GradationNodeSubChunk::toString() const {
    brelo::String text = brelo::String(U"GradationNode Sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt16(Version) + U"\n";
    text += U"  Position: " + brelo::String::fromFloat(Position) + U"\n";
    text += U"  Color:" + ChunkDump::formatColor(Color) + U"\n";
    text += U"  Flag:" + brelo::String::fromUInt(static_cast<uint32_t>(Flag)) + U"\n";
    return text;
}

brelo::String GradationNodeSubChunk::toShortString() const {
    return brelo::String(U"GradationNode Sub chunk(") + getChunkIdString() + U") Position:" +
           brelo::String::fromFloat(Position);
}

}  // namespace veskpaint
