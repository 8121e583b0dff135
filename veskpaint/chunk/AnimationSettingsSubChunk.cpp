#include "veskpaint/chunk/AnimationSettingsSubChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {
constexpr uint8_t kOpaqueAlpha = 255;
}  // namespace

AnimationSettingsSubChunk::AnimationSettingsSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> AnimationSettingsSubChunk::clone() const {
    return std::make_unique<AnimationSettingsSubChunk>(*this);
}

void AnimationSettingsSubChunk::setOnionSkinColorPast(const brelo::Color& color) {
    onionSkinColorPast = color.a == kOpaqueAlpha ? color : kDefaultColorPast;
}

void AnimationSettingsSubChunk::setOnionSkinColorFuture(const brelo::Color& color) {
    onionSkinColorFuture = color.a == kOpaqueAlpha ? color : kDefaultColorFuture;
}

void AnimationSettingsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(version);
    out.writeInt(fps);
    out.writeInt(playMode);
    out.writeInt(onionSkinDisplayMode);
    out.writeInt(onionSkinCount);
    out.writeInt(onionSkinFirstAlpha);
    out.writeInt(onionSkinLastAlpha);
    out.writeColor(onionSkinColorPast);
    out.writeColor(onionSkinColorFuture);
    out.writeInt(currentFrameId);
}

void AnimationSettingsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readInt();
    fps = in.readInt();
    playMode = in.readInt();
    onionSkinDisplayMode = in.readInt();
    onionSkinCount = in.readInt();
    onionSkinFirstAlpha = in.readInt();
    onionSkinLastAlpha = in.readInt();
    onionSkinColorPast = in.readColor();
    onionSkinColorFuture = in.readColor();
    currentFrameId = in.readInt();
}

brelo::String AnimationSettingsSubChunk::toString() const {
    using brelo::String;
    String text = String(U"Animation sub chunk(") + getChunkIdString() + U")\n";
    text += U"  version:" + String::fromInt(version) + U"\n";
    text += U"  fps:" + String::fromInt(fps) + U"\n";
    text += U"  playMode:" + String::fromInt(playMode) + U"\n";
    text += U"  onionSkinDisplayMode:" + String::fromInt(onionSkinDisplayMode) + U"\n";
    text += U"  onionSkinCount:" + String::fromInt(onionSkinCount) + U"\n";
    text += U"  onionSkinFirstAlpha:" + String::fromInt(onionSkinFirstAlpha) + U"\n";
    text += U"  onionSkinLastAlpha:" + String::fromInt(onionSkinLastAlpha) + U"\n";
    text += U"  onionSkinColorPast" + ChunkDump::formatColor(onionSkinColorPast) + U"\n";
    text += U"  onionSkinColorFuture" + ChunkDump::formatColor(onionSkinColorFuture) + U"\n";
    text += U"  currentFrameId:" + String::fromInt(currentFrameId) + U"\n";
    return text;
}

brelo::String AnimationSettingsSubChunk::toShortString() const {
    using brelo::String;
    String text = String(U"Animation sub chunk(") + getChunkIdString() + U")";
    text += U" version:" + String::fromInt(version) + U",";
    text += U" fps:" + String::fromInt(fps) + U",";
    text += U" playMode:" + String::fromInt(playMode) + U",";
    text += U" onionSkinDisplayMode:" + String::fromInt(onionSkinDisplayMode) + U" ";
    text += U" onionSkinCount:" + String::fromInt(onionSkinCount) + U",";
    text += U" onionSkinFirstAlpha:" + String::fromInt(onionSkinFirstAlpha) + U",";
    text += U" onionSkinLastAlpha:" + String::fromInt(onionSkinLastAlpha) + U",";
    text += U" onionSkinColorPast:" + ChunkDump::formatColor(onionSkinColorPast) + U" ";
    text += U" onionSkinColorFuture" + ChunkDump::formatColor(onionSkinColorFuture);
    text += U" currentFrameId:" + String::fromInt(currentFrameId) + U",";
    return text;
}

}  // namespace veskpaint
