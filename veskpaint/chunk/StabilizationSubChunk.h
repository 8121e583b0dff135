#pragma once

#include <memory>
#include <vector>

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ShapeParameterSubChunk.h"

namespace veskpaint {

// The stabilization settings of a stroke tool with its per-drawing-mode figure settings.
// Entry i of ShapeParameterArray belongs to drawing mode i.
class StabilizationSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000800;

    static constexpr uint8_t kFlagForced = 0x01;
    static constexpr uint8_t kFlagFigureLinear = 0x02;
    static constexpr uint8_t kFlagModeMask = 0x3c;
    static constexpr int32_t kFlagModeShift = 2;
    static constexpr uint8_t kFlagFill = 0x40;
    static constexpr uint8_t kFlagFillCurrentColor = 0x80;
    static constexpr float kDefaultLength = 0.4f;
    static constexpr int32_t kDefaultCorners = 3;

    StabilizationSubChunk();
    StabilizationSubChunk(const StabilizationSubChunk& other);
    StabilizationSubChunk& operator=(const StabilizationSubChunk& other);
    ~StabilizationSubChunk() override;

    void copyFrom(const StabilizationSubChunk* other);
    bool isEqual(const StabilizationSubChunk& other) const;
    void resetModeAndLengths();

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Figure settings of drawing mode m: the mode's own value where it has one, else the
    // shared field. A mode without an entry answers the shared value and takes no change.
    int32_t getCorners(int32_t m) const;
    void setCorners(int32_t m, int32_t corners);
    float getRadiusRatio(int32_t m) const;
    void setRadiusRatio(int32_t m, float ratio);
    brelo::Color getFillColor(int32_t m) const;
    void setFillColor(int32_t m, const brelo::Color& color);
    bool getIsFill(int32_t m) const;
    void setIsFill(int32_t m, bool fill);
    bool getIsFillCurrentColor(int32_t m) const;
    void setIsFillCurrentColor(int32_t m, bool fill);
    bool getIsAntialiasing(int32_t m) const;
    void setIsAntialiasing(int32_t m, bool antialiasing);
    bool getIsDrawLineByBrush(int32_t m);
    void setIsDrawLineByBrush(int32_t m, bool byBrush);
    int32_t getThinArrowStrokeOrder(int32_t m) const;
    void setThinArrowStrokeOrder(int32_t m, int32_t order);

    float Value = 0.0f;
    float StartLength = kDefaultLength;
    float EndLength = kDefaultLength;
    uint8_t Flag = 0;
    int32_t Corners = kDefaultCorners;
    brelo::Color FillColor = ShapeParameterSubChunk::kDefaultFillColor;
    float RadiusRatio = ShapeParameterSubChunk::kDefaultRadiusRatio;
    int32_t Flag2 = 0;
    std::vector<std::unique_ptr<ShapeParameterSubChunk>> ShapeParameterArray;

private:
    ShapeParameterSubChunk* entry(int32_t m) const;
    void completeDefaultEntries();
    void readShapeParameters(ChunkInputStream& in);
};

}  // namespace veskpaint
