#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// What the AI example feature remembers between uses: its floating window's place and size
// and the generation parameters the user last chose.
class AiExampleSettingsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001213;

    static constexpr int32_t kDefaultVersion = 0;
    static constexpr float kDefaultWindowWidth = 200.0f;
    static constexpr float kDefaultWindowHeight = 200.0f;
    static constexpr int32_t kDefaultStyle = 0;
    static constexpr float kDefaultStrength = 0.55f;
    static constexpr float kDefaultGuidanceScale = 2.0f;
    static constexpr int32_t kDefaultSeed = 1;
    static constexpr int32_t kDefaultFlag = 1;

    // Style codes; each has a localisation key for its name (getStyleNameKey).
    static constexpr int32_t kStyleNone = 0;
    static constexpr int32_t kStyleRococo = 12;

    AiExampleSettingsSubChunk();
    AiExampleSettingsSubChunk(const AiExampleSettingsSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Every field is optional: a body that ends early leaves the rest at their defaults.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // The localisation key of a style's name; empty for a code outside the table.
    static brelo::String getStyleNameKey(int32_t style);

    int32_t getVersion() const { return Version; }
    void setVersion(int32_t version) { Version = version; }
    const brelo::Vector& getWindowPosition() const { return WindowPosition; }
    void setWindowPosition(const brelo::Vector& position) { WindowPosition = position; }
    const brelo::Vector& getWindowSize() const { return WindowSize; }
    void setWindowSize(const brelo::Vector& size) { WindowSize = size; }
    int32_t getStyle() const { return Style; }
    void setStyle(int32_t style) { Style = style; }
    float getStrength() const { return Strength; }
    void setStrength(float strength) { Strength = strength; }
    float getGuidanceScale() const { return GuidanceScale; }
    void setGuidanceScale(float scale) { GuidanceScale = scale; }
    const brelo::String& getPrompt() const { return Prompt; }
    void setPrompt(const brelo::String& prompt) { Prompt = prompt; }
    const brelo::String& getNegativePrompt() const { return NegativePrompt; }
    void setNegativePrompt(const brelo::String& prompt) { NegativePrompt = prompt; }
    int32_t getSeed() const { return Seed; }
    void setSeed(int32_t seed) { Seed = seed; }
    int32_t getFlag() const { return Flag; }
    void setFlag(int32_t flag) { Flag = flag; }

private:
    int32_t Version = kDefaultVersion;
    brelo::Vector WindowPosition{0.0f, 0.0f};
    brelo::Vector WindowSize{kDefaultWindowWidth, kDefaultWindowHeight};
    int32_t Style = kDefaultStyle;
    float Strength = kDefaultStrength;
    float GuidanceScale = kDefaultGuidanceScale;
    brelo::String Prompt;
    brelo::String NegativePrompt;
    int32_t Seed = kDefaultSeed;
    int32_t Flag = kDefaultFlag;
};

}  // namespace veskpaint
