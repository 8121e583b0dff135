#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

AcquiredBrushPatternNoSubChunk::AcquiredBrushPatternNoSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> AcquiredBrushPatternNoSubChunk::clone() const {
    return std::make_unique<AcquiredBrushPatternNoSubChunk>(*this);
}

void AcquiredBrushPatternNoSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(BrushPatternNo);
    out.writeDouble(AcquisitionTime);
}

void AcquiredBrushPatternNoSubChunk::readClassSpecifics(ChunkInputStream& in) {
    BrushPatternNo = in.readInt();
    AcquisitionTime = in.readDouble();
}

brelo::String AcquiredBrushPatternNoSubChunk::toShortString() const {
    return brelo::String(U"AcquiredBrushPatternNo sub chunk(") + getChunkIdString() + U")";
}

brelo::String AcquiredBrushPatternNoSubChunk::toString() const {
    brelo::String text = toShortString() + U"\n";
    text += U" BrushPatternNo:" + brelo::String::fromInt(BrushPatternNo) + U"\n";
    text += U" AcquisitionTime:" + ChunkDump::formatDouble(AcquisitionTime) + U"\n";
    return text;
}

}  // namespace veskpaint
