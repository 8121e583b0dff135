#pragma once

#include <cstring>
#include <memory>

#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint::test {

// A three-entry brush table for the brush record tests: entry 0 a G pen, 1 an air brush whose
// pattern is given by number, 2 a pencil. Patterns whose MD5 starts with 0xC0 are colour
// patterns of average alpha 0.5; every other pattern has the default information.
class BrushTestCatalog : public BrushCatalog {
public:
    static constexpr float kDefaultAverageAlpha = 0.25f;

    int32_t getBuiltInBrushCount() const override { return 3; }
    BuiltInBrush getBuiltInBrush(int32_t index) const override {
        BuiltInBrush entry;
        if (index < 0 || index >= getBuiltInBrushCount()) {
            return entry;
        }
        static constexpr int32_t kTypes[] = {0, 3, 10};
        entry.brushId = index;
        entry.brushType = kTypes[index];
        entry.patternKind = index == 1 ? BuiltInBrush::kPatternByNumber : BuiltInBrush::kPatternByIndex;
        entry.patternValue = 210 + index;
        entry.patternMd5.fill(static_cast<uint8_t>(0x10 * (index + 1)));
        static constexpr float kSpacings[] = {3.0f, 0.001f, 0.5f};
        entry.spacing = kSpacings[index];
        return entry;
    }
    void convertOldBrushType(int32_t oldBrushType, int32_t oldPatternIndex, int32_t* brushId,
                             int32_t* tableIndex) const override {
        *tableIndex = (oldBrushType + oldPatternIndex) % getBuiltInBrushCount();
        *brushId = *tableIndex;
    }
    BrushPatternInfo getBrushPatternInfo(const Binary& md5) const override {
        BrushPatternInfo info;
        info.averageAlpha = kDefaultAverageAlpha;
        if (md5.hasData() && md5.length > 0 && md5.data[0] == 0xC0) {
            info.isColorPattern = true;
            info.averageAlpha = 0.5f;
        }
        return info;
    }
    brelo::String getBrushDisplayName(int32_t brushId) const override {
        return brelo::String(U"Brush ") + brelo::String::fromInt(brushId);
    }
    int32_t getBrushCategory(int32_t brushId) const override { return brushId == 2 ? 7 : -1; }
    void getParameterRange(int32_t parameterId, float* min, float* max) const override {
        *min = 0.1f;
        *max = parameterId == 24 ? 30.0f : 100.0f;
    }
    float convertSizeParameterMode(int32_t, float value, bool toAbsolute, float thickness, float) const override {
        return toAbsolute ? value * thickness : value / thickness;
    }
    void fillDefaultBrushOfToolKind(int32_t toolKind, BrushParameterSubChunk* brush) const override;
    // The list's entry i is the pattern of built-in brush i.
    std::array<uint8_t, 16> getBuiltInBrushPatternMd5(int32_t index) const override {
        return getBuiltInBrush(index).patternMd5;
    }
    bool isPixelThicknessUnit() const override { return pixelUnit; }

    bool pixelUnit = true;
    void convertToPixelThickness(BrushParameterSubChunk* brush) const override {
        if (brush->ThicknessType != 1) {
            brush->Thickness *= 1000.0f;
            brush->MaxThickness *= 1000.0f;
            brush->ThicknessType = 1;
        }
    }
};

// Tool kind k's default brush is built-in brush k with thickness 10 + k; converting to pixels
// multiplies a ratio thickness by 1000.
inline void fillTestDefaultBrush(int32_t toolKind, BrushParameterSubChunk* brush) {
    brush->BrushId = toolKind;
    brush->OriginalBrushId = toolKind;
    brush->Thickness = 10.0f + static_cast<float>(toolKind);
    brush->ThicknessType = 1;
}

inline void BrushTestCatalog::fillDefaultBrushOfToolKind(int32_t toolKind, BrushParameterSubChunk* brush) const {
    fillTestDefaultBrush(toolKind, brush);
}

// Installs the test catalog for the lifetime of the guard.
struct BrushCatalogScope {
    explicit BrushCatalogScope(bool pixelUnit = true) {
        auto catalog = std::make_shared<BrushTestCatalog>();
        catalog->pixelUnit = pixelUnit;
        BrushCatalog::install(catalog);
    }
    ~BrushCatalogScope() { BrushCatalog::install(nullptr); }
    BrushCatalogScope(const BrushCatalogScope&) = delete;
    BrushCatalogScope& operator=(const BrushCatalogScope&) = delete;
};

}  // namespace veskpaint::test
