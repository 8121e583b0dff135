#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"

namespace veskpaint {

class BrushParameterSubChunk;

// One group of the brush list's group filter.
struct BrushGroupEntry {
    int32_t groupId = -1;
    // A localisation key, looked up when shown (a few rows name another feature's key or a file).
    brelo::String titleKey;
    int32_t iconImageId = 0;
};

// A row of the brush parameter editor that offers a fixed list of choices.
struct BrushParameterOption {
    int32_t optionId = 0;
    int32_t (*getter)(const BrushParameterSubChunk& brush) = nullptr;
    void (*setter)(BrushParameterSubChunk& brush, int32_t choice) = nullptr;
    brelo::String titleKey;
    std::vector<brelo::String> choiceKeys;
};

constexpr int32_t kBrushGroupCount = 23;
constexpr int32_t kFirstBrushGroupId = -1;
constexpr int32_t kLastBrushGroupId = 21;

// The groups in filter order, "All" (-1) first.
extern const std::array<BrushGroupEntry, kBrushGroupCount> brushGroupTable;
// Brush algorithm without and with the colour algorithm, then the jitter colour mode.
extern const std::array<BrushParameterOption, 3> brushAlgorithmOptionTable;
// Multisampling: off, on, on with the old pattern region.
extern const std::array<BrushParameterOption, 1> multisamplingOptionTable;
// The tag at the start of the data of a brush QR image.
extern const brelo::String brushQrTag;

// The height the brush list takes from the parameter editor (a theme metric), read once.
float getBrushPaneBottomMargin();

}  // namespace veskpaint
