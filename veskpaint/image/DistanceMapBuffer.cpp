#include "veskpaint/image/DistanceMapBuffer.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace veskpaint {

namespace {

constexpr double kFractionScale = 256.0;
constexpr double kValueRange = 16777216.0;
constexpr double kSignedOffset = 32768.0;

// R, G, B of the 24-bit fixed-point value of d; values past 24 bits keep their low 24 bits.
void writeFixedPoint(uint8_t* pixel, double d) {
    const double scaled = std::floor(d * kFractionScale);
    const double wrapped = scaled < 1.0 || !std::isfinite(scaled) ? 0.0 : std::fmod(scaled, kValueRange);
    const auto v = static_cast<uint32_t>(wrapped);
    pixel[0] = static_cast<uint8_t>((v >> 16) & 255);
    pixel[1] = static_cast<uint8_t>((v >> 8) & 255);
    pixel[2] = static_cast<uint8_t>(v & 255);
}

}  // namespace

void DistanceMapBuffer::writeDistancePixels() {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count == 0) {
        return;
    }
    if (distances[count - 1] == std::numeric_limits<float>::max()) {
        std::memset(output, 255, count * 4);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const double x = distances[i];
        writeFixedPoint(output + i * 4, x < 0.0 ? 0.0 : std::sqrt(x));
        output[i * 4 + 3] = 255;
    }
}

void DistanceMapBuffer::writeSignedDistancePixels(int32_t encoding) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count == 0) {
        return;
    }
    const float last = distances[count - 1];
    if (last == std::numeric_limits<float>::max()) {
        std::memset(output, 255, count * 4);
        return;
    }
    if (last == std::numeric_limits<float>::lowest()) {
        std::memset(output, 0, count * 4);
        return;
    }
    if (encoding != kOffsetEncoding && encoding != kSignInAlphaEncoding) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const double x = distances[i];
        const double m = std::sqrt(std::fabs(x));
        uint8_t* pixel = output + i * 4;
        if (encoding == kOffsetEncoding) {
            writeFixedPoint(pixel, x < 0.0 ? kSignedOffset - m : kSignedOffset + m);
            pixel[3] = 255;
        } else {
            writeFixedPoint(pixel, m);
            pixel[3] = x < 0.0 ? 0 : 255;
        }
    }
}

}  // namespace veskpaint
