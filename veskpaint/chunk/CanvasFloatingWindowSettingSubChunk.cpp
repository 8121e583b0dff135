#include "veskpaint/chunk/CanvasFloatingWindowSettingSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

CanvasFloatingWindowSettingSubChunk::CanvasFloatingWindowSettingSubChunk() : Chunk(kChunkId) {}

CanvasFloatingWindowSettingSubChunk::CanvasFloatingWindowSettingSubChunk(int32_t windowType)
    : CanvasFloatingWindowSettingSubChunk(windowType, false, getDefaultPlacement(windowType)) {}

CanvasFloatingWindowSettingSubChunk::CanvasFloatingWindowSettingSubChunk(int32_t windowType, bool display,
                                                                         const CanvasFloatingWindowPlacement& placement)
    : Chunk(kChunkId), WindowType(windowType), isDisplay(display) {
    setPlacement(placement);
}

std::unique_ptr<Chunk> CanvasFloatingWindowSettingSubChunk::clone() const {
    return std::make_unique<CanvasFloatingWindowSettingSubChunk>(*this);
}

CanvasFloatingWindowPlacement CanvasFloatingWindowSettingSubChunk::getDefaultPlacement(int32_t windowType) {
    switch (windowType) {
        case kReferenceWindow: return {kOriginTopRight, brelo::Vector(0.0f, 0.0f), brelo::Vector(200.0f, 200.0f)};
        case kFloatingLayerWindow: return {kOriginBottomRight, brelo::Vector(0.0f, 0.0f), brelo::Vector(0.0f, 478.0f)};
        case kFloatingColorSelectWindow:
            return {kOriginBottomLeft, brelo::Vector(0.0f, 0.0f), brelo::Vector(322.0f, 342.0f)};
        default: return {kOriginNone, brelo::Vector(0.0f, 0.0f), brelo::Vector(0.0f, 0.0f)};
    }
}

CanvasFloatingWindowPlacement CanvasFloatingWindowSettingSubChunk::getPlacement() const {
    return {Origin, Position, Size};
}

void CanvasFloatingWindowSettingSubChunk::setPlacement(const CanvasFloatingWindowPlacement& placement) {
    Origin = placement.Origin;
    Position = placement.Position;
    Size = placement.Size;
}

void CanvasFloatingWindowSettingSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeInt(WindowType);
    out.writeBoolean(isDisplay);
    out.writeInt(Origin);
    out.writeVector(Position);
    out.writeVector(Size);
}

void CanvasFloatingWindowSettingSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    WindowType = in.readInt();
    isDisplay = in.readBoolean();
    Origin = in.readInt();
    Position = in.readVector();
    Size = in.readVector();
}

brelo::String CanvasFloatingWindowSettingSubChunk::toShortString() const {
    return brelo::String(U" CanvasFloatingWindowSetting sub chunk(") + getChunkIdString() + U")";
}

brelo::String CanvasFloatingWindowSettingSubChunk::toString() const {
    using brelo::String;
    String text = String(U"CanvasFloatingWindowSetting sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version: " + String::fromInt(Version) + U"\n";
    text += U"  WindowType: " + String::fromInt(WindowType) + U"\n";
    text += U"  isDisplay: " + String::fromBool(isDisplay) + U"\n";
    text += U"  Origin: " + String::fromInt(Origin) + U"\n";
    text += U"  Position: " + Position.toString() + U"\n";
    text += U"  Size: " + Size.toString() + U"\n";
    return text;
}

}  // namespace veskpaint
