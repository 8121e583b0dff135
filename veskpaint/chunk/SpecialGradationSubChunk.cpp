#include "veskpaint/chunk/SpecialGradationSubChunk.h"

#include "brelo/gl/GradationData.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

// White from transparent to opaque; both stops follow the drawing colour, the end stop its
// alpha too.
std::unique_ptr<GradationDataSubChunk> makeSpecialToolGradation() {
    brelo::GradationData data;
    data.functionType = brelo::GradationData::Linear;
    brelo::GradationNode start;
    start.color = brelo::Color(255, 255, 255, 0);
    start.position = 0.0f;
    start.flag = GradationNodeSubChunk::kFlagFollowDrawingColor;
    brelo::GradationNode end;
    end.color = brelo::Color(255, 255, 255, 255);
    end.position = 1.0f;
    end.flag = GradationNodeSubChunk::kFlagFollowDrawingColor | GradationNodeSubChunk::kFlagFollowDrawingAlpha;
    data.nodes = {start, end};
    return std::make_unique<GradationDataSubChunk>(data);
}

}  // namespace

SpecialGradationSubChunk::SpecialGradationSubChunk() : Chunk(kChunkId), GradationData(makeSpecialToolGradation()) {}

SpecialGradationSubChunk::SpecialGradationSubChunk(const SpecialGradationSubChunk& other)
    : Chunk(other),
      Version(other.Version),
      SpecialType(other.SpecialType),
      Middle(other.Middle),
      Contrast(other.Contrast),
      GradationData(other.GradationData ? std::make_unique<GradationDataSubChunk>(*other.GradationData) : nullptr),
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

void SpecialGradationSubChunk::setGradationData(const GradationDataSubChunk& data) {
    GradationData = std::make_unique<GradationDataSubChunk>(data);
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
    GradationData = in.readSubChunkOneWithDefault<GradationDataSubChunk>();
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
