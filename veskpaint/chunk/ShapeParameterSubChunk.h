#pragma once

#include <vector>

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The figure settings of one drawing mode of the stabilization tool.
class ShapeParameterSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000801;

    static constexpr uint32_t kFlagOwnFill = 0x1;
    static constexpr uint32_t kFlagFill = 0x2;
    static constexpr uint32_t kFlagOwnFillCurrentColor = 0x4;
    static constexpr uint32_t kFlagFillCurrentColor = 0x8;
    static constexpr uint32_t kFlagAntialiasing = 0x10;
    static constexpr uint32_t kFlagOwnCorners = 0x20;
    static constexpr uint32_t kFlagOwnFillColor = 0x40;
    static constexpr uint32_t kFlagOwnRadiusRatio = 0x80;
    static constexpr uint32_t kFlagDrawLineByBrush = 0x100;

    // Drawing modes with defaults of their own.
    static constexpr int32_t kModeOff = 0;
    static constexpr int32_t kModeLine = 1;
    static constexpr int32_t kModeRectangle = 2;
    static constexpr int32_t kModeRegularPolygon = 5;
    static constexpr int32_t kModeBezierCurve = 6;
    static constexpr int32_t kModeFreehand = 8;
    static constexpr int32_t kModeRoundedRectangle = 9;
    static constexpr int32_t kModeThinArrow = 11;
    static constexpr int32_t kModeCount = 12;

    static constexpr brelo::Color kDefaultFillColor{255, 0, 0, 255};
    static constexpr float kDefaultCorners = 3.0f;
    static constexpr float kDefaultRadiusRatio = 0.15f;

    ShapeParameterSubChunk();
    explicit ShapeParameterSubChunk(int32_t shape);
    ShapeParameterSubChunk(const ShapeParameterSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void applyShapeDefaults();
    float getParameterFloat(int32_t index) const;
    void setParameterFloat(int32_t index, float value);
    bool isEqual(const ShapeParameterSubChunk& other) const;
    // A colour compared as one 32-bit value.
    static uint32_t packColor(const brelo::Color& color);

    int32_t Shape = 0;
    uint32_t flag = kFlagAntialiasing;
    brelo::Color FillColor = kDefaultFillColor;
    std::vector<float> ParameterFloat;
};

}  // namespace veskpaint
