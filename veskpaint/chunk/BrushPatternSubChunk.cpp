#include "veskpaint/chunk/BrushPatternSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

BrushPatternSubChunk::BrushPatternSubChunk() : Chunk(kChunkId) {}

BrushPatternSubChunk::BrushPatternSubChunk(const BrushPatternSubChunk& other) : Chunk(other), Image(other.Image.clone()) {
    Image.length = other.Image.length;
}

BrushPatternSubChunk& BrushPatternSubChunk::operator=(const BrushPatternSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        Image = other.Image.clone();
        Image.length = other.Image.length;
    }
    return *this;
}

std::unique_ptr<Chunk> BrushPatternSubChunk::clone() const {
    return std::make_unique<BrushPatternSubChunk>(*this);
}

void BrushPatternSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeBinary(Image);
}

void BrushPatternSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Image = in.readBinary();
}

brelo::String BrushPatternSubChunk::toString() const {
    return brelo::String(U"BrushPattern sub chunk(") + getChunkIdString() + U")\n  Image:Binary:" +
           brelo::String::fromInt(Image.length) + U"byte\n";
}

brelo::String BrushPatternSubChunk::toShortString() const {
    return brelo::String(U"BrushPattern sub chunk(") + getChunkIdString() + U") Image:Binary:" +
           brelo::String::fromInt(Image.length) + U"byte";
}

}  // namespace veskpaint
