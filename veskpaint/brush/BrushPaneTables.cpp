#include "veskpaint/brush/BrushPaneTables.h"

#include <stdexcept>

#include "brelo/engine/ThemeValueTable.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {

namespace {

using Sub = BrushParameterSubChunk;

constexpr int32_t kBrushPaneBottomMarginKey = 100009;
constexpr int16_t kColorAlgorithm = 3;

int32_t getAlgorithm(const Sub& brush) {
    // The colour algorithm draws only with a colour pattern; with another it reads as single.
    if (brush.BrushAlgorithm == kColorAlgorithm && (brush.Flag & Sub::kBrushPatternColor) == 0) {
        return 0;
    }
    return brush.BrushAlgorithm;
}

void setAlgorithm(Sub& brush, int32_t choice) { brush.BrushAlgorithm = static_cast<int16_t>(choice); }

int32_t getJitterColor(const Sub& brush) { return brush.getJitterColor(); }

void setJitterColor(Sub& brush, int32_t choice) {
    brush.Flag = (brush.Flag & ~Sub::kJitterColorMask) |
                 ((static_cast<uint32_t>(choice) << Sub::kJitterColorShift) & Sub::kJitterColorMask);
}

int32_t getMultisampling(const Sub& brush) {
    if ((brush.Flag & Sub::kMultiSamplingAntialias) == 0) {
        return 0;
    }
    return (brush.Flag2 & Sub::kIsUseIncorrectPatternRegion) != 0 ? 2 : 1;
}

void setMultisampling(Sub& brush, int32_t choice) {
    brush.Flag = choice == 0 ? brush.Flag & ~Sub::kMultiSamplingAntialias : brush.Flag | Sub::kMultiSamplingAntialias;
    brush.Flag2 = choice == 2 ? brush.Flag2 | Sub::kIsUseIncorrectPatternRegion
                              : brush.Flag2 & ~Sub::kIsUseIncorrectPatternRegion;
}

}  // namespace

const std::array<BrushGroupEntry, kBrushGroupCount> brushGroupTable = {{
    {-1, U"All", 2009},
    {0, U"Canvas_BrushGroup_Simple", 2010},
    {1, U"Canvas_BrushGroup_Sketch", 2011},
    {2, U"Canvas_BrushGroup_Comic", 2012},
    {3, U"Canvas_BrushGroup_Ink", 2017},
    {4, U"Canvas_ToolSelectionWindow_Vector", 2013},
    {5, U"Canvas_BrushGroup_Airbrush", 2014},
    {6, U"Canvas_BrushGroup_WatercolorFlat", 2015},
    {7, U"Canvas_BrushGroup_WatercolorTexture", 2016},
    {8, U"Canvas_BrushGroup_Paint", 2018},
    {9, U"Canvas_Brush_Flat_Rect", 2019},
    {10, U"Canvas_BrushGroup_Pastel", 2025},
    {11, U"Canvas_BrushGroup_Brush", 2024},
    {12, U"Canvas_Brush_Pen_Outline", 2023},
    {13, U"brush_oil_hair.png", 2031},
    {14, U"Canvas_BrushGroup_Light", 2026},
    {15, U"Canvas_BrushGroup_Digital", 2021},
    {16, U"Canvas_BrushGroup_Pointillism", 2022},
    {17, U"Canvas_BrushGroup_Plant", 2028},
    {18, U"Canvas_Operator_Chain", 2020},
    {19, U"Canvas_MaterialTool_TagTitle", 2030},
    {20, U"Canvas_BrushGroup_Stamp", 2027},
    {21, U"Canvas_Operator_Group_Special", 2029},
}};

const std::array<BrushParameterOption, 3> brushAlgorithmOptionTable = {{
    {0, getAlgorithm, setAlgorithm, U"Canvas_Brush_BrushAlgorithm",
     {U"Canvas_Brush_BrushAlgorithmSingle", U"Canvas_Brush_BrushAlgorithmWater", U"Canvas_Brush_BrushAlgorithmDouble"}},
    {1, getAlgorithm, setAlgorithm, U"Canvas_Brush_BrushAlgorithm",
     {U"Canvas_Brush_BrushAlgorithmSingle", U"Canvas_Brush_BrushAlgorithmWater", U"Canvas_Brush_BrushAlgorithmDouble",
      U"Canvas_Brush_BrushAlgorithmColor"}},
    {2, getJitterColor, setJitterColor, U"Canvas_Brush_JitterColor",
     {U"Canvas_Brush_JitterColorPerPattern", U"Canvas_Brush_JitterColorPerEndpoint",
      U"Canvas_Brush_JitterColorPerStroke"}},
}};

const std::array<BrushParameterOption, 1> multisamplingOptionTable = {{
    {0, getMultisampling, setMultisampling, U"Canvas_Brush_MultisamplingAntialiasing",
     {U"Off", U"On", U"Canvas_Brush_MultisamplingAntialiasingIncorrect"}},
}};

const brelo::String brushQrTag = U"KWBZ";

float getBrushPaneBottomMargin() {
    static const float margin = [] {
        try {
            return brelo::ThemeValueTable::getInstance()->getFloat(kBrushPaneBottomMarginKey);
        } catch (const std::out_of_range&) {
            return brelo::ThemeValueTable::kDefaultMetric;
        }
    }();
    return margin;
}

}  // namespace veskpaint
