#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/Binary.h"

namespace veskpaint {

class BrushParameterSubChunk;

// One entry of the built-in brush table.
struct BuiltInBrush {
    static constexpr int32_t kPatternByIndex = 0;
    static constexpr int32_t kPatternByNumber = 1;

    int32_t brushId = -1;
    // -1 when the id names no built-in brush.
    int32_t brushType = -1;
    int32_t patternKind = kPatternByIndex;
    int32_t patternValue = 0;
    std::array<uint8_t, 16> patternMd5{};
    float spacing = 0.0f;
};

// What the brush model knows of a brush pattern image.
struct BrushPatternInfo {
    bool isColorPattern = false;
    float averageAlpha = 0.0f;
};

// The built-in brush tables, the brush pattern store and the brush parameter editor's ranges
// live with the brush model above this library; it installs its catalog at start. Brush
// records ask it for what their stored form leaves to the tables. Without a catalog those
// values stay as they were stored.
class BrushCatalog {
public:
    virtual ~BrushCatalog() = default;

    virtual int32_t getBuiltInBrushCount() const = 0;
    // Built-in brushes are identified by their index in the table.
    virtual BuiltInBrush getBuiltInBrush(int32_t index) const = 0;
    // The brush id and the table index of a brush of the first stored layout.
    virtual void convertOldBrushType(int32_t oldBrushType, int32_t oldPatternIndex, int32_t* brushId,
                                     int32_t* tableIndex) const = 0;
    // The brush model's default information when nothing is known for md5.
    virtual BrushPatternInfo getBrushPatternInfo(const Binary& md5) const = 0;
    // The localised name of a built-in brush.
    virtual brelo::String getBrushDisplayName(int32_t brushId) const = 0;
    // -1 when the category map has no entry for the brush.
    virtual int32_t getBrushCategory(int32_t brushId) const = 0;
    virtual void getParameterRange(int32_t parameterId, float* min, float* max) const = 0;
    // A size parameter converted between its relative and absolute form.
    virtual float convertSizeParameterMode(int32_t parameterId, float value, bool toAbsolute, float thickness,
                                           float canvasScale) const = 0;

    // An entry of the built-in list of brush pattern MD5s.
    virtual std::array<uint8_t, 16> getBuiltInBrushPatternMd5(int32_t index) const = 0;
    // The brush model's thickness unit: pixels, or ratios of the pixel value / 1000.
    virtual bool isPixelThicknessUnit() const = 0;
    // Fills brush with the built-in default brush of a tool kind, sizes converted to the
    // brush model's thickness unit.
    virtual void fillDefaultBrushOfToolKind(int32_t toolKind, BrushParameterSubChunk* brush) const = 0;
    // Converts a brush's sizes to pixels and sets its thickness type to Pixel.
    virtual void convertToPixelThickness(BrushParameterSubChunk* brush) const = 0;

    static constexpr float kThicknessScale = 1000.0f;

    // A thickness given in pixels, in the installed brush model's unit; pixels without one.
    static float toThicknessUnit(float pixels);
    static void install(std::shared_ptr<const BrushCatalog> catalog);
    static std::shared_ptr<const BrushCatalog> getInstalled();
};

}  // namespace veskpaint
