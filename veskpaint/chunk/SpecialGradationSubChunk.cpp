#include "veskpaint/chunk/SpecialGradationSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/GradationRecordFactory.h"

namespace veskpaint {

SpecialGradationSubChunk::SpecialGradationSubChunk() : Chunk(kChunkId) {
    if (const std::shared_ptr<const GradationRecordFactory> factory = GradationRecordFactory::getInstalled()) {
        GradationData = factory->createDefaultGradationData();
    }
}

SpecialGradationSubChunk::SpecialGradationSubChunk(const SpecialGradationSubChunk& other)
    : Chunk(other),
      Version(other.Version),
      SpecialType(other.SpecialType),
      Middle(other.Middle),
      Contrast(other.Contrast),
      GradationData(other.GradationData ? other.GradationData->clone() : nullptr),
      ExtensionType(other.ExtensionType),
      DrawingType(other.DrawingType) {}

SpecialGradationSubChunk& SpecialGradationSubChunk::operator=(const SpecialGradationSubChunk& other) {
    if (this != &other) {
        SpecialGradationSubChunk copy(other);
        Chunk::operator=(other);
        Version = copy.Version;
        SpecialType = copy.SpecialType;
        Middle = copy.Middle;
        Contrast = copy.Contrast;
        GradationData = std::move(copy.GradationData);
        ExtensionType = copy.ExtensionType;
        DrawingType = copy.DrawingType;
    }
    return *this;
}

std::unique_ptr<Chunk> SpecialGradationSubChunk::clone() const {
    return std::make_unique<SpecialGradationSubChunk>(*this);
}

void SpecialGradationSubChunk::setGradationData(const Chunk& data) {
    GradationData = data.clone();
}

void SpecialGradationSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeInt(SpecialType);
    out.writeInt(Middle);
    out.writeInt(Contrast);
    out.writeSubChunkOne(GradationData.get());
    out.writeInt(ExtensionType);
    out.writeInt(DrawingType);
}

void SpecialGradationSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    SpecialType = in.readInt();
    Middle = in.readInt();
    Contrast = in.readInt();
    const std::shared_ptr<const GradationRecordFactory> factory = GradationRecordFactory::getInstalled();
    std::unique_ptr<Chunk> data = factory ? factory->createGradationData() : nullptr;
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in.startChunk();
        if (i == 0 && data && id == data->getChunkId()) {
            data->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
        in.endChunk();
    }
    GradationData = std::move(data);
    ExtensionType = in.readInt();
    DrawingType = in.readInt();
}

brelo::String SpecialGradationSubChunk::toString() const {
    brelo::String text = brelo::String(U"SpecialGradation sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  Special Type:" + brelo::String::fromInt(SpecialType) + U"\n";
    text += U"  Middle:" + brelo::String::fromInt(Middle) + U"\n";
    text += U"  Contrast:" + brelo::String::fromInt(Contrast) + U"\n";
    text += U"  Gradation Data:" + (GradationData ? GradationData->toString() : brelo::String(U"nullptr\n"));
    text += U"  Extension Type:" + brelo::String::fromInt(ExtensionType) + U"\n";
    text += U"  Drawing Type:" + brelo::String::fromInt(DrawingType) + U"\n";
    return text;
}

brelo::String SpecialGradationSubChunk::toShortString() const {
    return brelo::String(U"SpecialGradation sub chunk(") + getChunkIdString() + U")  Drawing Type:" +
           brelo::String::fromInt(DrawingType);
}

}  // namespace veskpaint
