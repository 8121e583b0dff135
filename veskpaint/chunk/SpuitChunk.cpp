#include "veskpaint/chunk/SpuitChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

SpuitChunk::SpuitChunk(const SpuitChunk& other)
    : Chunk(other),
      BackColor(other.BackColor),
      EndTime(other.EndTime),
      NowColor(other.NowColor),
      DeviceDirection(other.DeviceDirection) {
    for (const auto& point : other.Points) {
        Points.push_back(std::make_unique<PointSubChunk>(*point));
    }
}

SpuitChunk::~SpuitChunk() = default;

void SpuitChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeColor(BackColor);
    out.writeTime(EndTime);
    out.writeColor(NowColor);
    out.writeSubChunks(Points);
    out.writeShort(DeviceDirection);
}

void SpuitChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    BackColor = in.readColor();
    EndTime = in.readTime();
    NowColor = in.readColor();
    Points.clear();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == PointSubChunk::kChunkId || id == PointSubChunk::kLegacyChunkId) {
            auto point = std::make_unique<PointSubChunk>();
            point->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            Points.push_back(std::move(point));
        }
    });
    DeviceDirection = static_cast<int8_t>(in.readShortWithDefault(-1) & 0xFF);
}

brelo::String SpuitChunk::toShortString() const {
    return ChunkDump::formatDateTime(getOperationTime()) + U" Spuit chunk(" + getChunkIdString() + U") Direction:" +
           brelo::String::fromInt(DeviceDirection);
}

brelo::String SpuitChunk::toString() const {
    brelo::String text = U"Spuit chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  BackColor:" + ChunkDump::formatColor(BackColor) + U"\n";
    text += U"  EndTime:" + ChunkDump::formatDateTime(EndTime) + U"\n";
    text += U"  NowColor:" + ChunkDump::formatColor(NowColor) + U"\n";
    text += U"  Points:\n";
    for (size_t i = 0; i < Points.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), Points[i]->toShortString());
    }
    text += U"  DeviceDirection:" + brelo::String::fromInt(DeviceDirection) + U"\n";
    return text;
}

}  // namespace veskpaint
