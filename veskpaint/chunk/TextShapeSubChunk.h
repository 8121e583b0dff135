#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/ShapeSubChunk.h"

namespace veskpaint {

// A text shape: the text, font, style bits, colours, outline and spacing, and an optional
// brush with which its border is drawn as a hand-drawn stroke.
class TextShapeSubChunk : public ShapeSubChunk {
public:
    static constexpr int32_t kChunkId = 0x04000e01;
    static constexpr int16_t kCurrentSpecificVersion = 3;
    static constexpr float kDefaultStabilizationLength = 0.4f;

    // TextStyle bits.
    static constexpr int32_t kAlignmentMask = 0x3;
    static constexpr int32_t kDirectionBit = 0x4;
    static constexpr int32_t kModeBit = 0x8;
    static constexpr int32_t kFamilyMask = 0xf0;
    static constexpr int32_t kStyleMask = 0xf00;

    TextShapeSubChunk();
    TextShapeSubChunk(const TextShapeSubChunk& other);
    ~TextShapeSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    brelo::String toString() const override;
    brelo::String dumpDetail() const override;
    int32_t getShapeType() const override { return kShapeTypeText; }
    brelo::String getShapeTypeName() const override { return U"Text"; }
    bool upgradeSpecificVersion() override;
    bool equals(const ShapeSubChunk& other) const override;
    bool hasSameStyle(const ShapeSubChunk& other) const override;
    brelo::Rectangle calculateBoundingBox() const override;
    void invertColors() override;
    virtual void copyFrom(const TextShapeSubChunk& other, bool includeBase);
    // The styles differ in the text-mode bit and nowhere else.
    virtual bool isOnlyTextModeDifferent(const TextShapeSubChunk& other) const;

    int32_t getTextAlignment() const;
    int32_t getTextDirection() const { return (TextStyle & kDirectionBit) != 0 ? 1 : 0; }
    int32_t getTextMode() const { return (TextStyle & kModeBit) != 0 ? 1 : 0; }
    int32_t getLogicalFamily() const;
    int32_t getLogicalStyle() const;
    void setTextAlignment(int32_t alignment);
    void setTextDirection(int32_t direction);
    void setTextMode(int32_t mode);
    void setLogicalFamily(int32_t family);
    void setLogicalStyle(int32_t style);
    static brelo::String getTextAlignmentString(int32_t alignment);
    static brelo::String getTextDirectionString(int32_t direction);
    static brelo::String getTextModeString(int32_t mode);
    static brelo::String getLogicalFamilyString(int32_t family);

    bool isBorderDrawnWithBrush() const;
    // The first border brush stamps the time it was attached.
    void setBorderBrushParameter(std::unique_ptr<BrushParameterSubChunk> parameter);

    brelo::Color Color{0, 0, 0, 255};
    brelo::String Text;
    brelo::String FontName;
    float FontHeight = 0.0f;
    int32_t TextStyle = 0;
    brelo::Color OutlineColor{0, 0, 0, 255};
    float OutlineWidth = 0.0f;
    float HorizontalPadding = 0.0f;
    float VerticalPadding = 0.0f;
    float CharacterSpacing = 0.0f;
    float LineSpacing = 0.0f;
    std::unique_ptr<BrushParameterSubChunk> brushParameter;
    float StartLength = kDefaultStabilizationLength;
    float EndLength = kDefaultStabilizationLength;
    bool isStabilizationLinear = false;
    double drawStartTime = 0.0;
};

}  // namespace veskpaint
