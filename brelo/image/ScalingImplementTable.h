#pragma once

#include <cstdint>
#include <unordered_map>

#include "brelo/engine/String.h"

namespace brelo {

// Every way the GPU resampling shader can scale an image.
enum class ScalingImplement : int32_t {
    NearestNeighbor = 0,
    AnisotropyBilinear = 1,
    AveragePixelReduction = 2,
    BilinearReduction = 3,
    BicubicReduction = 4,
    Lanczos2Reduction = 5,
    Lanczos3Reduction = 6,
    AveragePixelReductionRotated = 7,
    AveragePixelIntegral = 8,
    BilinearIntegral = 9,
    BicubicIntegral = 10,
    Lanczos2Integral = 11,
    Lanczos3Integral = 12,
    AveragePixelLowQuality = 13,
    BilinearLowQuality = 14,
    BicubicLowQuality = 15,
    Lanczos2LowQuality = 16,
    Lanczos3LowQuality = 17,
    BilinearEnlargement = 18,
    BicubicEnlargement = 19,
    Lanczos2Enlargement = 20,
    Lanczos3Enlargement = 21,
    AveragePixelOversampling = 22,
    AveragePixelInner = 23,
    AveragePixelInnerDebug = 24,
    NotInterpolated = 25,
    Interpolated = 26,
};

// What the shader builds for one scaling method. kernel: 0 tent (support 2), 1 Catmull-Rom
// bicubic (4), 2 Lanczos-2 (4), 3 Lanczos-3 (6), 4 none. interpolation: 0 one texture read,
// 1 kernel-weighted over the support, 2 no intermediate sampler. routine: 0 box average,
// 1 turned box average, 2 kernel average over the widened footprint, 3 sample grid of a
// given size, 4 kernel integral, 5 anisotropic, 6 low-quality 3 × 3, 7 low-quality kernel,
// 8 samples inside the destination quadrilateral, 9 as 8 marking empty pixels red, 10 none.
// evaluation: 0 routine over max(3, floor(density)) points per axis, 1 routine over the
// footprint, 2 intermediate sample at the inverse position, 3 routine over 30 × 30,
// 4 none.
struct ScalingImplementInfo {
    String name;
    int32_t kernel;
    int32_t interpolation;
    int32_t routine;
    int32_t evaluation;
};

// The fixed rows of every ScalingImplement value, for the resampling shader and the text
// dumps.
class ScalingImplementTable {
public:
    static constexpr const char32_t* kUnknownName = U"ScalingImplementUnknown";
    static constexpr const char32_t* kImplementPrefix = U"ScalingImplement";
    static constexpr const char32_t* kMethodPrefix = U"ScalingMethod";
    // Scaling-method settings from this value on stand for a ScalingImplement value this
    // much lower.
    static constexpr int32_t kFirstImplementMethod = 6;
    static constexpr int32_t kMethodOffset = 5;

    static const std::unordered_map<ScalingImplement, ScalingImplementInfo>& getRows();
    // Throws std::out_of_range for a value without a row.
    static const ScalingImplementInfo& get(ScalingImplement value);
    // "ScalingImplementUnknown" for a value without a row.
    static String getName(ScalingImplement value);
    // The configuration dump's text of a scaling-method setting that stands for a
    // ScalingImplement value; empty for the settings below that range.
    static String getScalingMethodName(int32_t scalingMethod);
};

}  // namespace brelo
