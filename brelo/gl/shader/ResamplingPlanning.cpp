#include "brelo/gl/shader/ResamplingPlanning.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Matrix4.h"
#include "brelo/geometry/ProjectionMatrixStack.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/shader/ResamplingKernel.h"
#include "brelo/gl/shader/ResamplingShader.h"
#include "brelo/image/ScalingImplementTable.h"

namespace brelo {

namespace {

using Implement = ScalingImplement;

constexpr int32_t number(Implement implement) { return static_cast<int32_t>(implement); }

// Per-method rows: enlarging, reduced quality, plain; methods 1 to 4.
constexpr Implement kKernelMethodImplements[4][3] = {
    {Implement::BilinearEnlargement, Implement::BilinearLowQuality, Implement::BilinearReduction},
    {Implement::BicubicEnlargement, Implement::BicubicLowQuality, Implement::BicubicReduction},
    {Implement::Lanczos2Enlargement, Implement::Lanczos2LowQuality, Implement::Lanczos2Reduction},
    {Implement::Lanczos3Enlargement, Implement::Lanczos3LowQuality, Implement::Lanczos3Reduction}};
constexpr int32_t kPlanningShortAxisSamples = 9;
constexpr int32_t kPlanningLongAxisSamples = 24;
constexpr int32_t kAnisotropySampleCount = 100;
constexpr float kAnisotropyExtent = 5.0f;
constexpr float kLowQualityAverageExtent = 3.0f;
constexpr float kOversamplingExtent = 30.0f;
constexpr float kPerspectiveCornerDepth = 2.0f;

const char32_t* const kScalingMethodTexts[] = {U"ScalingMethodAveragePixel", U"ScalingMethodBilinear",
                                               U"ScalingMethodBicubic",      U"ScalingMethodLanczos2",
                                               U"ScalingMethodLanczos3",     U"ScalingMethodNearestNeighbor"};
const char32_t* const kPerspectiveRepeatTexts[] = {U"PerspectiveRepeatOff", U"PerspectiveRepeatInner",
                                                   U"PerspectiveRepeatHorizon", U"PerspectiveRepeatFull"};

float largerOfCosAndSin(float angleDegrees) {
    const float a = degreesToRadians(angleDegrees);
    return std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
}

Vector projectPerspectiveCorner(const Vector3& corner, const Matrix4& m) {
    const Vector4 p = m.transform(Vector4(corner.x, corner.y, corner.z, 1.0f));
    return Vector(p.x / p.w, p.y / p.w);
}

}  // namespace

bool isHighQualityResamplingAvailable() { return !ResamplingShader::hasReducedQualityTrait(); }

int32_t selectScalingImplement(int32_t method, bool enlarging, bool rotated) {
    const bool reduced = ResamplingShader::hasReducedQualityTrait();
    if (method == ScalingMethodAveragePixel) {
        if (reduced) {
            return number(Implement::AveragePixelLowQuality);
        }
        if (enlarging) {
            return number(Implement::AveragePixelIntegral);
        }
        return number(rotated ? Implement::AveragePixelReductionRotated : Implement::AveragePixelReduction);
    }
    if (method >= ScalingMethodBilinear && method <= ScalingMethodLanczos3) {
        const Implement* row = kKernelMethodImplements[method - ScalingMethodBilinear];
        if (enlarging) {
            return number(row[0]);
        }
        return number(reduced ? row[1] : row[2]);
    }
    return method - ScalingImplementTable::kMethodOffset;
}

int32_t getKernelTapCount(int32_t implement) {
    const int32_t substituted = ResamplingShader::substituteLowQualityImplement(implement);
    return ResamplingKernel::getTapCount(ResamplingShader::getImplementInfo(substituted).kernel);
}

int32_t getMaxSamplesPerAxis(int32_t implement) {
    const int32_t substituted = ResamplingShader::substituteLowQualityImplement(implement);
    const auto& rows = ScalingImplementTable::getRows();
    auto found = rows.find(static_cast<ScalingImplement>(substituted));
    if (found == rows.end()) {
        return kPlanningLongAxisSamples;
    }
    const int32_t kind = found->second.routine;
    return (kind == 0 || kind == 1 || kind == 3) ? kPlanningShortAxisSamples : kPlanningLongAxisSamples;
}

int32_t getMaxSamplesPerFragment(int32_t implement) {
    const int32_t perAxis = getMaxSamplesPerAxis(implement);
    return perAxis * perAxis;
}

float getResamplingMargin(int32_t implement, const Vector& density) {
    const int32_t substituted = ResamplingShader::substituteLowQualityImplement(implement);
    const ScalingImplementInfo& info = ResamplingShader::getImplementInfo(substituted);
    const auto taps = static_cast<float>(ResamplingKernel::getTapCount(info.kernel));
    const float m = density.x >= density.y ? density.x : density.y;
    const float sqrt2 = std::sqrt(2.0f);
    switch (info.routine) {
        case 0:
            return (2.0f - sqrt2) * m * 0.5f;
        case 1:
            return (sqrt2 - 1.0f) * m;
        case 2:
            return (taps + 1.0f - sqrt2) * m * 0.5f;
        case 3:
        case 6:
        case 8:
        case 9:
            return 0.0f;
        case 4:
        case 7:
            return sqrt2 * m * (taps - 1.0f) * 0.5f;
        default:
            if (info.routine == 5 && substituted == number(Implement::AnisotropyBilinear)) {
                return sqrt2 * m * 0.5f + 0.5f;
            }
            return info.interpolation == 1 ? (taps - 1.0f) * 0.5f : 0.0f;
    }
}

Vector getSamplingExtent(int32_t implement, const Vector& density, float angleDegrees) {
    constexpr float kInfinity = kFloatInfinity;
    const int32_t substituted = ResamplingShader::substituteLowQualityImplement(implement);
    switch (static_cast<Implement>(substituted)) {
        case Implement::NearestNeighbor:
        case Implement::NotInterpolated:
        case Implement::Interpolated:
            return {kInfinity, kInfinity};
        case Implement::AnisotropyBilinear:
            return {kAnisotropyExtent, kAnisotropyExtent};
        case Implement::AveragePixelLowQuality:
            return {kLowQualityAverageExtent, kLowQualityAverageExtent};
        case Implement::AveragePixelOversampling:
            return {kOversamplingExtent, kOversamplingExtent};
        default:
            break;
    }
    const ScalingImplementInfo& info = ResamplingShader::getImplementInfo(substituted);
    if (info.interpolation == 1) {
        return {kInfinity, kInfinity};
    }
    const auto taps = static_cast<float>(ResamplingKernel::getTapCount(info.kernel));
    switch (info.routine) {
        case 0:
            return {9.0f, 9.0f};
        case 1:
        case 8:
        case 9: {
            const float extent = 9.0f * largerOfCosAndSin(angleDegrees);
            return {extent, extent};
        }
        case 2:
            return {24.0f / taps, 24.0f / taps};
        case 3:
            return {std::max(std::floor(density.x), 3.0f), std::max(std::floor(density.y), 3.0f)};
        case 4:
            return {std::ceil(density.x) * taps, std::ceil(density.y) * taps};
        case 7:
            return {3.0f, 3.0f};
        default:
            return {kInfinity, kInfinity};
    }
}

int32_t estimateResamplingSampleCount(int32_t implement, int32_t size, Vector& density, float angleDegrees) {
    const int32_t substituted = ResamplingShader::substituteLowQualityImplement(implement);
    if (substituted == number(Implement::NearestNeighbor)) {
        return 1;
    }
    if (substituted == number(Implement::AnisotropyBilinear)) {
        return kAnisotropySampleCount;
    }
    const ScalingImplementInfo& info = ResamplingShader::getImplementInfo(substituted);
    const auto n = static_cast<float>(size);
    const int32_t squared = size * size;
    switch (info.routine) {
        case 1: {
            const float coef = largerOfCosAndSin(angleDegrees);
            density = Vector(density.x / coef, density.y / coef);
            [[fallthrough]];
        }
        case 0:
        case 2:
            return static_cast<int32_t>(std::ceil(n * density.y / 2.0f)) *
                   static_cast<int32_t>(std::ceil(n * density.x / 2.0f)) * 4;
        case 3:
            return squared * std::max(static_cast<int32_t>(std::floor(density.x)), 3) *
                   std::max(static_cast<int32_t>(std::floor(density.y)), 3);
        case 6:
        case 7:
            return squared * (substituted == number(Implement::Lanczos3LowQuality) ? 4 : 9);
        case 10:
            return squared;
        case 8:
        case 9:
            // The inner average reads every texel centre inside the pixel, about the density
            // squared, and its loops stop at 24 per axis; its kernel has no radius to bound it.
            return squared * std::min(static_cast<int32_t>(std::ceil(density.x)), kPlanningLongAxisSamples) *
                   std::min(static_cast<int32_t>(std::ceil(density.y)), kPlanningLongAxisSamples);
        default: {
            const int32_t radius = std::max(ResamplingKernel::getEstimateRadius(info.kernel), 1);
            return squared * std::min(static_cast<int32_t>(std::ceil(density.x)), radius) *
                   std::min(static_cast<int32_t>(std::ceil(density.y)), radius);
        }
    }
}

void unionProjectedCorners(const Vector3 corners[4], const Matrix4& m, Rectangle& r) {
    for (int i = 0; i < 4; ++i) {
        r.unionWithPoint(projectPerspectiveCorner(corners[i], m));
    }
}

void calculatePerspectiveDrawing(int32_t implement, const Rectangle& area, int32_t repeatMode, float scaleX,
                                 float scaleY, float offsetX, float offsetY, const Vector& canvasSize, Texture* source,
                                 Vector3 corners[4], Vector fragCoords[4], Matrix4* inverse) {
    if (repeatMode == PerspectiveRepeatOff) {
        scaleX = 1.0f;
        scaleY = 1.0f;
        offsetX = 0.0f;
        offsetY = 0.0f;
    }
    Matrix4 view = GlState::getInstance()->getProjectionMatrixStack()->current;
    for (float& value : view.m) {
        value = -value;
    }
    view.translate(1.0f, -1.0f, 1.0f);
    view.scale(canvasSize.x / 2.0f, -canvasSize.y / 2.0f, 1.0f);

    const Vector3 ex = (corners[3] - corners[2]) / scaleX;
    const Vector3 ey = (corners[0] - corners[2]) / scaleY;
    const Vector3 origin = corners[2] - ex * offsetX - ey * offsetY;
    Matrix plane;
    plane.setColumn(0, ex);
    plane.setColumn(1, ey);
    plane.setColumn(2, origin);
    plane.invert();
    const Vector size = source->getTextureSize();
    // Any point on the ray from the eye through a plane point maps to its (u, v) once
    // divided by w, so the last row repeats the third.
    Matrix4 toTexels(Matrix4::kKindRowValues, plane.m00, plane.m01, plane.m02, 0.0f, plane.m10, plane.m11, plane.m12,
                     0.0f, plane.m20, plane.m21, plane.m22, 0.0f, plane.m20, plane.m21, plane.m22, 0.0f);
    toTexels.scale(size.x, size.y, 1.0f);
    Matrix4 viewInverse;
    if (!view.getInverse(&viewInverse)) {
        viewInverse.setIdentity();
    }
    *inverse = toTexels.multiply(viewInverse);

    const Rectangle canvas(0.0f, 0.0f, canvasSize.x, canvasSize.y);
    Rectangle drawn;
    if (repeatMode == PerspectiveRepeatHorizon || repeatMode == PerspectiveRepeatFull) {
        drawn = area;
    } else {
        const float margin = getResamplingMargin(implement, Vector(0.0f, 0.0f));
        Rectangle unpushed;
        unionProjectedCorners(corners, view, unpushed);
        if (margin > 0.0f) {
            const Vector3 dx = ex * (margin / size.x);
            const Vector3 dy = ey * (margin / size.y);
            const Vector3 pushed[4] = {corners[0] - dx + dy, corners[1] + dx + dy, corners[2] - dx - dy,
                                       corners[3] + dx - dy};
            unionProjectedCorners(pushed, view, drawn);
            // A projection that folds the pushed corners back no longer contains the plane.
            Rectangle overlap = drawn.getIntersection(unpushed);
            if (!(overlap == unpushed)) {
                drawn = canvas;
            }
        } else {
            drawn = unpushed;
        }
    }
    drawn.roundOut();
    drawn.intersectWith(canvas);
    const Vector rectangleCorners[4] = {Vector(drawn.x, drawn.y), Vector(drawn.x + drawn.width, drawn.y),
                                        Vector(drawn.x, drawn.y + drawn.height),
                                        Vector(drawn.x + drawn.width, drawn.y + drawn.height)};
    for (int i = 0; i < 4; ++i) {
        const Vector& p = rectangleCorners[i];
        corners[i] =
            Vector3(p.x * 2.0f / canvasSize.x - 1.0f, p.y * 2.0f / canvasSize.y - 1.0f, kPerspectiveCornerDepth);
        fragCoords[i] = p;
    }
}

String scalingImplementToString(int32_t implement) {
    return ScalingImplementTable::getName(static_cast<ScalingImplement>(implement));
}

String scalingMethodToString(int32_t method) {
    if (method >= ScalingMethodAveragePixel && method <= ScalingMethodNearestNeighbor) {
        return String(kScalingMethodTexts[method]);
    }
    if (method >= ScalingImplementTable::kFirstImplementMethod) {
        return ScalingImplementTable::getScalingMethodName(method);
    }
    return String(ScalingImplementTable::kMethodPrefix) +
           String(String(ScalingImplementTable::kUnknownName)
                      .substr(String(ScalingImplementTable::kImplementPrefix).size()));
}

String perspectiveRepeatToString(int32_t mode) {
    if (mode >= PerspectiveRepeatOff && mode <= PerspectiveRepeatFull) {
        return String(kPerspectiveRepeatTexts[mode]);
    }
    return String(U"PerspectiveRepeatUnknown");
}

}  // namespace brelo
