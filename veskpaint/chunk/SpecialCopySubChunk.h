#pragma once

#include <cstdint>
#include <memory>

#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The settings of the three copy types of the special tool.
class SpecialCopySubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000b08;
    static constexpr float kDefaultThicknessPixels = 50.0f;
    static constexpr int32_t kDefaultPatternIndex = 2;
    static constexpr float kUnknownPatternSpacing = 0.05f;
    static constexpr float kMinSpacing = 0.01f;
    static constexpr float kMaxSpacing = 2.0f;

    // The pattern, its spacing and the thickness default come from the brush catalog.
    SpecialCopySubChunk();
    SpecialCopySubChunk(const SpecialCopySubChunk& other);
    SpecialCopySubChunk& operator=(const SpecialCopySubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void setBrushPatternMd5(const uint8_t* md5);
    // The spacing of the first built-in brush with this pattern, within 0.01 to 2.
    static float getDefaultSpacing(const uint8_t* md5);

    int32_t Version = 0;
    Binary BrushPatternMd5;
    brelo::Vector ReferencePosition;
    float Thickness = 0.0f;
    float Opacity = 1.0f;
    float Spacing = 0.0f;
    float PatternAngle = 0.0f;
    int32_t SpecialType = 0;
    float CopyZoom = 1.0f;
    float CopyAngle = 0.0f;
    float JitterCopyAngle = 0.0f;
    int32_t ReferenceLayerType = 2;
    int32_t LayerId = 0;
    int32_t LayerNo = 1;
    brelo::Color CanvasBackgroundColor{255, 255, 255, 255};
    brelo::Vector ZoomCenter;
    int32_t CanvasPaperType = 0;
};

}  // namespace veskpaint
