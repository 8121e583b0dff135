#include "veskpaint/chunk/FillParameterSubChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

struct FillKindDefaults {
    float expantion;
    uint8_t flag;
};

// By kind, 0 to 6.
constexpr FillKindDefaults kFillKindDefaults[FillParameterSubChunk::kKindCount] = {
    {0.5f, 14}, {1.5f, 11}, {0.5f, 14}, {0.5f, 15}, {0.5f, 14}, {2.0f, 14}, {2.0f, 14},
};

}  // namespace

FillParameterSubChunk::FillParameterSubChunk(int32_t kind) : Chunk(kChunkId) {
    reset(kind);
}

std::unique_ptr<Chunk> FillParameterSubChunk::clone() const {
    return std::make_unique<FillParameterSubChunk>(*this);
}

void FillParameterSubChunk::reset(int32_t kind) {
    EdgeType = kEdgeByColor;
    ReferenceLayerType = kReferenceCanvas;
    if (kind < 0 || kind >= kKindCount) {
        return;
    }
    EdgeThresholdAlpha = kDefaultThreshold;
    EdgeThresholdColor = kDefaultThreshold;
    Expantion = kFillKindDefaults[kind].expantion;
    Flag = kFillKindDefaults[kind].flag;
}

bool FillParameterSubChunk::equals(const FillParameterSubChunk& other) const {
    return EdgeType == other.EdgeType && ReferenceLayerType == other.ReferenceLayerType && Flag == other.Flag &&
           EdgeThresholdAlpha == other.EdgeThresholdAlpha && EdgeThresholdColor == other.EdgeThresholdColor &&
           Expantion == other.Expantion;
}

void FillParameterSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(EdgeType);
    out.writeFloat(EdgeThresholdAlpha);
    out.writeFloat(EdgeThresholdColor);
    out.writeInt(ReferenceLayerType);
    out.writeFloat(Expantion);
    out.writeByte(Flag);
}

void FillParameterSubChunk::readClassSpecifics(ChunkInputStream& in) {
    // Held in 16 bits as it always was: a stored 65536 reads as 0.
    EdgeType = static_cast<int16_t>(in.readIntWithDefault(kEdgeByColor));
    EdgeThresholdAlpha = in.readFloatWithDefault(kDefaultThreshold);
    EdgeThresholdColor = in.readFloatWithDefault(kDefaultThreshold);
    ReferenceLayerType = in.readIntWithDefault(kReferenceCanvas);
    Expantion = in.readFloatWithDefault(kReadDefaultExpantion);
    Flag = in.canRead(1) ? in.readByte() : kReadDefaultFlag;
}

brelo::String FillParameterSubChunk::toString() const {
    brelo::String text = brelo::String(U"Fill Parameter chunk(") + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  EdgeType:" + brelo::String::fromInt16(EdgeType) + U"\n";
    text += U"  EdgeThresholdAlpha:" + brelo::String::fromFloat(EdgeThresholdAlpha) + U"\n";
    text += U"  EdgeThresholdColor:" + brelo::String::fromFloat(EdgeThresholdColor) + U"\n";
    text += U"  ReferenceLayerType:" + brelo::String::fromInt(ReferenceLayerType) + U"\n";
    text += U"  Expantion:" + brelo::String::fromFloat(Expantion) + U"\n";
    text += U"  Flag:" + brelo::String::formatInt(Flag, "%08x") + U"\n";
    return text;
}

brelo::String FillParameterSubChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Fill Parameter chunk(" + getChunkIdString() + U")";
}

}  // namespace veskpaint
