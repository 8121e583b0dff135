#include "veskpaint/chunk/DrawSpecialChunk.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

DrawSpecialChunk::DrawSpecialChunk() : Chunk(kChunkId) {}

DrawSpecialChunk::DrawSpecialChunk(const DrawSpecialChunk& other)
    : Chunk(other),
      PendableDrawing(other),
      Version(other.Version),
      EndTime(other.EndTime),
      SpecialParameter(other.SpecialParameter ? std::make_unique<SpecialParameterSubChunk>(*other.SpecialParameter)
                                              : nullptr),
      Color(other.Color),
      Points(copyRecordList(other.Points)),
      Flag(other.Flag),
      LayerIdToApply(other.LayerIdToApply),
      CanvasAngle(other.CanvasAngle),
      RandomSeed(other.RandomSeed),
      DrawInfo(other.DrawInfo ? std::make_unique<DrawInfoSubChunk>(*other.DrawInfo) : nullptr) {}

DrawSpecialChunk::~DrawSpecialChunk() = default;

void DrawSpecialChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeTime(OperationTime);
    out.writeTime(EndTime);
    out.writeSubChunkOne(SpecialParameter.get());
    out.writeColor(Color);
    out.writeSubChunks(Points);
    out.writeInt(Flag);
    out.writeIntArray(LayerIdToApply);
    out.writeFloat(CanvasAngle);
    out.writeLong(RandomSeed);
    out.writeSubChunkOne(DrawInfo.get());
}

void DrawSpecialChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    OperationTime = in.readTime();
    EndTime = in.readTime();
    SpecialParameter = in.readSubChunkOneWithDefault<SpecialParameterSubChunk>();
    Color = in.readColorWithDefault(brelo::Color(0, 0, 0, 255));
    Points.clear();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == SimplePointSubChunk::kChunkId) {
            auto point = std::make_unique<SimplePointSubChunk>();
            point->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            Points.push_back(std::move(point));
        }
    });
    Flag = in.readInt();
    LayerIdToApply.clear();
    in.readIntegerArray(LayerIdToApply);
    CanvasAngle = in.readFloat();
    RandomSeed = in.readLong();
    DrawInfo = in.readSubChunkOne<DrawInfoSubChunk>();
}

bool DrawSpecialChunk::canKeepAsTrailingChunk(const Chunk* chunk, int32_t* pendingTypeId) {
    const auto* stroke = dynamic_cast<const DrawSpecialChunk*>(chunk);
    return stroke != nullptr && stroke->canKeepTrailingChunk(chunk, pendingTypeId);
}

bool DrawSpecialChunk::isPointCountValid() const {
    const size_t count = Points.size();
    switch (getDrawingMode()) {
        case DrawChunk::kModeLine:
        case DrawChunk::kModeCircle:
        case DrawChunk::kModeEllipse:
        case DrawChunk::kModeSpeechBubble: return count == 2;
        case DrawChunk::kModeRectangle: return count == 5;
        case DrawChunk::kModeRoundedRectangle: return count == 3;
        case DrawChunk::kModePolygon: return count > 3;
        default: return true;
    }
}

DrawInfoSubChunk& DrawSpecialChunk::ensureDrawInfo() {
    if (!DrawInfo) {
        DrawInfo = std::make_unique<DrawInfoSubChunk>();
    }
    return *DrawInfo;
}

brelo::String DrawSpecialChunk::getOperationName() const {
    static const char32_t* const keys[] = {
        U"Canavs_Special_Lasso_Fill", U"Canavs_Special_Lasso_Eraser", U"",  U"", U"Canavs_Special_Mosaic",
        U"Canavs_Special_Liquify",    U"Canavs_Special_Copy_Relative", U"Canavs_Special_Copy_Fixed",
        U"Canavs_Special_Copy_Move",  U"ParallelGradationPen",         U"ConcentricGradationPen"};
    if (!SpecialParameter) {
        return brelo::StringUtil::localize(U"Unknown");
    }
    const int32_t type = SpecialParameter->SpecialType;
    if (type < 0 || type > 10) {
        return brelo::StringUtil::localize(U"Unknown");
    }
    return keys[type][0] == U'\0' ? brelo::String() : brelo::StringUtil::localize(keys[type]);
}

brelo::String DrawSpecialChunk::toShortString() const {
    return ChunkDump::formatDateTime(getOperationTime()) + U" Draw Special chunk(" + getChunkIdString() +
           U")SpecialType=" +
           SpecialParameterSubChunk::getSpecialTypeName(SpecialParameter ? SpecialParameter->SpecialType
                                                                         : SpecialParameterSubChunk::kNoSpecialType) +
           U" DrawingMode=" + DrawChunk::getDrawingModeName(getDrawingMode());
}

brelo::String DrawSpecialChunk::toString() const {
    brelo::String text = U"Draw Special chunk(" + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  EndTime:" + ChunkDump::formatDateTime(EndTime) + U"\n";
    text += U"  SpecialParameter:" + (SpecialParameter ? SpecialParameter->toString() : brelo::String(U"None\n"));
    text += U"  Color:" + ChunkDump::formatColor(Color) + U"\n";
    text += U"  Points:\n";
    for (size_t i = 0; i < Points.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Points[i]->toShortString());
    }
    text += U"  DrawingMode:" + DrawChunk::getDrawingModeName(getDrawingMode()) + U"\n";
    text += U"  IsLoop:" + brelo::String::fromBool((Flag & kFlagLoop) != 0) + U"\n";
    text += U"  LayerIdToApply: {";
    for (size_t i = 0; i < LayerIdToApply.size(); ++i) {
        text += (i > 0 ? U", " : U"") + brelo::String::fromInt(LayerIdToApply[i]);
    }
    text += U"}\n";
    text += U"  CanvasAngle:" + brelo::String::fromFloat(CanvasAngle) + U"\n";
    text += U"  RandomSeed:" + brelo::String::fromInt64(RandomSeed) + U"\n";
    text += U"  DrawInfo:" + (DrawInfo ? DrawInfo->toShortString() : brelo::String(U"None")) + U"\n";
    return text;
}

}  // namespace veskpaint
