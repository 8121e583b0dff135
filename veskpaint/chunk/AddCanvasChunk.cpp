#include "veskpaint/chunk/AddCanvasChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

AddCanvasChunk::AddCanvasChunk() : Chunk(kChunkId) {}

AddCanvasChunk::AddCanvasChunk(double operationTime, int32_t canvasWidth, int32_t canvasHeight,
                               const brelo::String& artId, ArtType type)
    : Chunk(kChunkId), CanvasWidth(canvasWidth), CanvasHeight(canvasHeight), ArtID(artId), artType(type) {
    OperationTime = operationTime;
}

std::unique_ptr<Chunk> AddCanvasChunk::clone() const {
    return std::make_unique<AddCanvasChunk>(*this);
}

void AddCanvasChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(CanvasWidth);
    out.writeInt(CanvasHeight);
    out.writeString(ArtID);
    out.writeByte(static_cast<uint8_t>(artType));
}

void AddCanvasChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    CanvasWidth = in.readInt();
    CanvasHeight = in.readInt();
    ArtID = in.readString();
    // Files written before the kind existed end here: they are illustrations.
    artType = in.canRead(1) ? static_cast<ArtType>(in.readByte()) : ArtType::Illustration;
}

brelo::String AddCanvasChunk::toString() const {
    return brelo::String(U"Add Canvas chunk(") + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  CanvasWidth:" + brelo::String::fromInt(CanvasWidth) +
           U"\n  CanvasHeight:" + brelo::String::fromInt(CanvasHeight) + U"\n  ArtID:" + ArtID + U"\n  ArtType:" +
           getArtTypeString(artType) + U"\n";
}

brelo::String AddCanvasChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Add Canvas chunk(" + getChunkIdString() + U") ArtID:" + ArtID +
           U" CanvasSize:" + brelo::String::fromInt(CanvasWidth) + U"x" + brelo::String::fromInt(CanvasHeight) +
           U" ArtType:" + getArtTypeString(artType);
}

}  // namespace veskpaint
