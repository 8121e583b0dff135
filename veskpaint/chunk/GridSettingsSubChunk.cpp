#include "veskpaint/chunk/GridSettingsSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

GridSettingsSubChunk::GridSettingsSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> GridSettingsSubChunk::clone() const {
    return std::make_unique<GridSettingsSubChunk>(*this);
}

bool GridSettingsSubChunk::isDifferent(const GridSettingsSubChunk& other) const {
    return version != other.version || grid1Interval != other.grid1Interval || grid2Interval != other.grid2Interval ||
           grid1Color != other.grid1Color || grid2Color != other.grid2Color || !(offset.x == other.offset.x) ||
           !(offset.y == other.offset.y) || isDisplayed != other.isDisplayed;
}

void GridSettingsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(version);
    out.writeInt(grid1Interval);
    out.writeInt(grid2Interval);
    out.writeColor(grid1Color);
    out.writeColor(grid2Color);
    out.writeVector(offset);
    out.writeBoolean(isDisplayed);
}

void GridSettingsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readIntWithDefault(kDefaultVersion);
    grid1Interval = in.readIntWithDefault(kDefaultGrid1Interval);
    grid2Interval = in.readIntWithDefault(kDefaultGrid2Interval);
    grid1Color = in.readColorWithDefault(kDefaultGrid1Color);
    grid2Color = in.readColorWithDefault(kDefaultGrid2Color);
    offset = in.readVectorWithDefault(brelo::Vector(0.0f, 0.0f));
    isDisplayed = in.readBooleanWithDefault(false);
}

brelo::String GridSettingsSubChunk::toShortString() const {
    return brelo::String(U"GridSettings Sub chunk(") + getChunkIdString() + U")";
}

brelo::String GridSettingsSubChunk::toString() const {
    using brelo::String;
    String text = toShortString() + U"\n";
    text += U" Version:" + String::fromInt(version) + U"\n";
    text += U" Grid1 Interval:" + String::fromInt(grid1Interval) + U"\n";
    text += U" Grid2 Interval:" + String::fromInt(grid2Interval) + U"\n";
    text += U" Grid1 Color:" + grid1Color.toString() + U"\n";
    text += U" Offset:" + offset.toString() + U"\n";
    text += U" Is Displayed" + String::fromBool(isDisplayed) + U"\n";
    return text;
}

}  // namespace veskpaint
