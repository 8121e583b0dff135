#pragma once

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The animation settings of an animation artwork.
class AnimationSettingsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000604;
    static constexpr brelo::Color kDefaultColorPast{255, 0, 0, 255};
    static constexpr brelo::Color kDefaultColorFuture{0, 255, 0, 255};
    static constexpr int32_t kNoFrame = static_cast<int32_t>(0x80000000u);

    AnimationSettingsSubChunk();
    AnimationSettingsSubChunk(const AnimationSettingsSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Only opaque tints are taken; any other colour resets the tint.
    void setOnionSkinColorPast(const brelo::Color& color);
    void setOnionSkinColorFuture(const brelo::Color& color);

    int32_t version = 1;
    int32_t fps = 12;
    int32_t playMode = 0;
    int32_t onionSkinDisplayMode = 1;
    int32_t onionSkinCount = 1;
    int32_t onionSkinFirstAlpha = 50;
    int32_t onionSkinLastAlpha = 50;
    brelo::Color onionSkinColorPast = kDefaultColorPast;
    brelo::Color onionSkinColorFuture = kDefaultColorFuture;
    int32_t currentFrameId = kNoFrame;
};

}  // namespace veskpaint
