#pragma once

#include <cstdint>

namespace brelo {

// The fields of a compose program's key (bits of its ShaderId; bits 0-9 hold kind 0).
struct ComposeKey {
    static constexpr int32_t kBlendTypeShift = 10;
    static constexpr uint64_t kBlendTypeMask = 0x7FULL << kBlendTypeShift;
    static constexpr uint64_t kPattern = 1ULL << 17;
    static constexpr int32_t kDrawingBlendTypeShift = 18;
    static constexpr uint64_t kDrawingBlendTypeMask = 0x3FULL << kDrawingBlendTypeShift;
    static constexpr int32_t kNoDrawing = 63;
    static constexpr int32_t kTipModeShift = 24;
    static constexpr uint64_t kTipModeMask = 0xFULL << kTipModeShift;
    static constexpr int32_t kTipModeTwoColors = 2;
    static constexpr int32_t kTipModeWaterColor = 3;
    static constexpr int32_t kTipModeFullColor = 4;
    static constexpr uint64_t kCurrentCompressed = 1ULL << 30;
    static constexpr uint64_t kSelectionCompressed = 1ULL << 31;
    static constexpr uint64_t kUseSelection = 1ULL << 33;
    static constexpr uint64_t kTransparentDestination = 1ULL << 34;
    static constexpr uint64_t kIsAlphaLocked = 1ULL << 35;
    static constexpr uint64_t kUseDrawingSelection = 1ULL << 36;
    static constexpr uint64_t kIsDrawingAlphaLocked = 1ULL << 37;
    static constexpr uint64_t kFixedColorOver = 1ULL << 38;
    static constexpr uint64_t kNoDestination = 1ULL << 39;
    static constexpr uint64_t kPlacedBlack = 1ULL << 40;
    static constexpr uint64_t kPlacedWhite = 1ULL << 41;
    static constexpr uint64_t kPairInBothChannels = 1ULL << 42;
    static constexpr uint64_t kLayeredTwoColors = 1ULL << 43;
    static constexpr uint64_t kFramebufferFetch = 1ULL << 51;
    static constexpr uint64_t kEmptySelectionIsFull = 1ULL << 52;
    static constexpr uint64_t kKeepTextureParameters = 1ULL << 55;
    static constexpr uint64_t kPremultipliedDestination = 1ULL << 56;

    static int32_t getBlendType(uint64_t key) { return static_cast<int32_t>((key & kBlendTypeMask) >> kBlendTypeShift); }
    static int32_t getDrawingBlendType(uint64_t key) {
        return static_cast<int32_t>((key & kDrawingBlendTypeMask) >> kDrawingBlendTypeShift);
    }
    static int32_t getTipMode(uint64_t key) { return static_cast<int32_t>((key & kTipModeMask) >> kTipModeShift); }
    // A key without a drawing: the given blend type, drawing field 63, and the options.
    static uint64_t make(int32_t blendType, uint64_t options) {
        return (static_cast<uint64_t>(blendType) << kBlendTypeShift) |
               (static_cast<uint64_t>(kNoDrawing) << kDrawingBlendTypeShift) | options;
    }
    static uint64_t withDrawing(uint64_t key, int32_t drawingBlendType) {
        return (key & ~kDrawingBlendTypeMask) | (static_cast<uint64_t>(drawingBlendType) << kDrawingBlendTypeShift);
    }
};

}  // namespace brelo
