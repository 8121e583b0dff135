#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/gl/GlState.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

namespace {

using brelo::Vector;

constexpr float kLargestFloat = 3.4028235e38f;
// One tenth of a canvas-sized RGBA buffer per layer, two buffers beyond the layers.
constexpr double kStorageShareOfBuffer = 0.1;
constexpr double kBytesPerPixel = 4.0;
constexpr int kExtraBufferLayers = 2;
// Canvas-sized buffers the platform keeps beside the layers; none here.
constexpr int64_t kExtraCanvasBuffers = 0;

struct GpuInformation {
    std::mutex mutex;
    int maxTextureSize = 0;
    std::string rendererName;
};

GpuInformation& gpuInformation() {
    static GpuInformation instance;
    return instance;
}

int recordedTextureSize() {
    GpuInformation& gpu = gpuInformation();
    std::lock_guard<std::mutex> hold(gpu.mutex);
    return (gpu.maxTextureSize > 0 && !gpu.rendererName.empty()) ? gpu.maxTextureSize : 0;
}

// A float side as an int: NaN gives 0 and values beyond the int range are clamped, where a
// plain cast would be undefined.
int toIntSide(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

int64_t toInt64Clamped(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 9.2233720368547758e18) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9.2233720368547758e18) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

}  // namespace

void ApplicationUtil::setGpuInformation(int maxTextureSize, const char* rendererName) {
    const std::string name = rendererName != nullptr ? rendererName : "";
    {
        GpuInformation& gpu = gpuInformation();
        std::lock_guard<std::mutex> hold(gpu.mutex);
        gpu.maxTextureSize = maxTextureSize;
        gpu.rendererName = name;
    }
    if (!name.empty()) {
        brelo::GlState::checkRendererForMinimumTextureSize(brelo::String::fromUtf8Text(name));
    }
}

bool ApplicationUtil::isGpuInformationAvailable() { return recordedTextureSize() > 0; }

Vector ApplicationUtil::getMaximumTextureSize() {
    const int size = recordedTextureSize();
    if (size <= 0) {
        return Vector();
    }
    const float side = static_cast<float>(std::min(size, kTextureSideCap));
    return Vector(side, side);
}

int ApplicationUtil::getMaximumCanvasSide() {
    const int size = recordedTextureSize();
    if (size <= 0) {
        return 0;
    }
    const Vector texture = getMaximumTextureSize();
    return std::min(size, toIntSide(std::max(texture.x, texture.y)));
}

int ApplicationUtil::getMaximumCanvasPixels() {
    if (recordedTextureSize() <= 0) {
        return 0;
    }
    const Vector texture = getMaximumTextureSize();
    return static_cast<int>(std::ceil(static_cast<double>(texture.x) * static_cast<double>(texture.y)));
}

int ApplicationUtil::getMaximumSquareCanvasSide() {
    return static_cast<int>(std::floor(std::sqrt(static_cast<double>(getMaximumCanvasPixels()))));
}

int ApplicationUtil::getMaximumCanvasPixelsByMemory() {
    return getMaximumCanvasPixelsByMemory(brelo::DeviceInformation::getTotalMemorySize());
}

int ApplicationUtil::getMaximumCanvasPixelsByMemory(uint64_t totalMemoryBytes) {
    if (totalMemoryBytes == 0) {
        return 0;
    }
    const double share = std::ceil(static_cast<double>(totalMemoryBytes) * kCanvasMemoryFactor * 0.25);
    const int64_t byMemory = std::clamp<int64_t>(toInt64Clamped(share), 0, std::numeric_limits<int>::max());
    const Vector texture = getMaximumTextureSize();
    const int64_t byTexture = static_cast<int64_t>(toIntSide(texture.x)) * toIntSide(texture.y);
    return static_cast<int>(std::min(byMemory, byTexture));
}

Vector ApplicationUtil::getMinimumCanvasSize() {
    const float side = static_cast<float>(brelo::GlState::getMinimumTextureSize());
    return Vector(side, side);
}

float ApplicationUtil::getScreenCanvasWidth(bool highResolution) {
    const int size = recordedTextureSize();
    if (size <= 0) {
        return 0.0f;
    }
    return std::min(highResolution ? kHighResolutionScreenCanvasWidth : kScreenCanvasWidth, static_cast<float>(size));
}

float ApplicationUtil::getScreenCanvasHeight(bool highResolution) {
    const int size = recordedTextureSize();
    if (size <= 0) {
        return 0.0f;
    }
    return std::min(highResolution ? kHighResolutionScreenCanvasHeight : kScreenCanvasHeight, static_cast<float>(size));
}

bool ApplicationUtil::isWithinMaximumTextureSize(const Vector& size) {
    const Vector texture = getMaximumTextureSize();
    return size.x <= texture.x && size.y <= texture.y;
}

bool ApplicationUtil::canCreateCanvas(const Vector& size, bool checkMinimum) {
    const Vector texture = getMaximumTextureSize();
    if (size.x > texture.x || size.y > texture.y) {
        return false;
    }
    // In 64 bits: two int sides can overflow the int product.
    const int64_t pixels = static_cast<int64_t>(toIntSide(size.y)) * toIntSide(size.x);
    if (getMaximumCanvasPixels() < pixels) {
        return false;
    }
    if (checkMinimum) {
        const float minimum = static_cast<float>(brelo::GlState::getMinimumTextureSize());
        if (size.x < minimum || size.y < minimum) {
            return false;
        }
    }
    return true;
}

Vector ApplicationUtil::fitCanvasSize(const Vector& requested) {
    const double w = requested.x;
    const double h = requested.y;
    // Only positive sizes have an aspect ratio to keep.
    if (!(w > 0.0) || !(h > 0.0)) {
        return Vector(1.0f, 1.0f);
    }
    double a = std::min(static_cast<double>(kLargestFloat), w);
    double b = std::min(static_cast<double>(kLargestFloat), h);
    const double side = getMaximumCanvasSide();
    a = std::min(a, side);
    b = std::min(b, side);
    const Vector texture = getMaximumTextureSize();
    a = std::min(a, static_cast<double>(texture.x));
    b = std::min(b, static_cast<double>(texture.y));
    const double pixels = getMaximumCanvasPixels();
    const double area = w * h;
    const double g = pixels >= area ? 1.0 : std::sqrt(pixels / area);
    a = std::min(a, std::floor(w * g));
    b = std::min(b, std::floor(h * g));
    const double r = std::min(b / h, a / w);
    const double width = std::max(1.0, std::floor(r * w));
    const double height = std::max(1.0, std::floor(r * h));
    return Vector(static_cast<float>(width), static_cast<float>(height));
}

bool ApplicationUtil::isSmallCanvas(const Vector& size) {
    return static_cast<double>(size.x) * static_cast<double>(size.y) <= kSmallCanvasPixels;
}

int64_t ApplicationUtil::getExtraCanvasBufferBytes(const Vector& size) {
    return static_cast<int64_t>(toIntSide(size.x)) * toIntSide(size.y) * 4 * kExtraCanvasBuffers;
}

int64_t ApplicationUtil::getRequiredStorageBytes(const Vector& canvasSize, int layerCount) {
    const double buffers = static_cast<double>(layerCount + kExtraBufferLayers) * kStorageShareOfBuffer * kBytesPerPixel;
    const int64_t bytes =
        toInt64Clamped(static_cast<double>(canvasSize.y) * static_cast<double>(canvasSize.x) * buffers);
    return bytes <= kMinimumStorageBytes ? kMinimumStorageBytes : bytes;
}

Vector ApplicationUtil::rotatePoint(const Vector& point, const Vector& frameSize, int quarterTurns) {
    const float w = frameSize.x;
    const float h = frameSize.y;
    switch (quarterTurns) {
        case 1:
            return Vector(w - point.y, point.x);
        case 2:
            return Vector(w - point.x, h - point.y);
        case 3:
            return Vector(point.y, h - point.x);
        default:
            return point;
    }
}

brelo::Matrix ApplicationUtil::rotateTransformOffset(const brelo::Matrix& transform, const Vector& frameSize,
                                                     int quarterTurns) {
    brelo::Matrix result = transform;
    const float w = frameSize.x;
    const float h = frameSize.y;
    const float sx = std::sqrt(transform.m00 * transform.m00 + transform.m10 * transform.m10);
    const float sy = std::sqrt(transform.m01 * transform.m01 + transform.m11 * transform.m11);
    const float k = transform.m00 / sx;
    const float c = transform.m10 / sx;
    const float m02 = transform.m02;
    const float m12 = transform.m12;
    switch (quarterTurns) {
        case 1:
            result.m12 = m02 - w * sy * c;
            result.m02 = (w - m12) - w * sy * k;
            break;
        case 2:
            result.m12 = (h - m12) - h * sy * k - w * sx * c;
            result.m02 = h * sy * c + (w - m02) - w * sx * k;
            break;
        case 3:
            result.m12 = (h - m02) - h * sx * k;
            result.m02 = h * sx * c + m12;
            break;
        default:
            break;
    }
    return result;
}

}  // namespace veskpaint
