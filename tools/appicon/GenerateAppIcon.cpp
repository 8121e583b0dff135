// Writes the program's window icon, data/icons/102.png: a rounded square in a warm
// coral-to-berry gradient carrying a white brush tip, drawn from distance fields with
// 4 x 4 samples a pixel. Fixed rules only, so two runs give the same bytes.
//
//   generate_app_icon <source folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayOutputStream.h"

namespace {

constexpr int kSize = 256;
constexpr int kSamples = 4;

struct Color {
    double r, g, b;
};

double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// Signed distance to a rounded square centred in the icon.
double roundedSquare(double x, double y) {
    constexpr double kHalf = 116.0;
    constexpr double kRadius = 52.0;
    const double qx = std::fabs(x - kSize / 2.0) - (kHalf - kRadius);
    const double qy = std::fabs(y - kSize / 2.0) - (kHalf - kRadius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - kRadius;
}

// Signed distance to a brush tip: a round heel of radius r1 at the origin tapering along
// +y to a round point of radius r2 at height h.
double taperedCapsule(double px, double py, double r1, double r2, double h) {
    px = std::fabs(px);
    const double b = (r1 - r2) / h;
    const double a = std::sqrt(1.0 - b * b);
    const double k = -b * px + a * py;
    if (k < 0.0) {
        return std::hypot(px, py) - r1;
    }
    if (k > a * h) {
        return std::hypot(px, py - h) - r2;
    }
    return a * px + b * py - r1;
}

// The brush tip, heel at the lower left, point towards the upper right.
double brushTip(double x, double y) {
    constexpr double kHeelX = 104.0;
    constexpr double kHeelY = 156.0;
    const double c = std::sqrt(0.5);
    const double dx = x - kHeelX;
    const double dy = y - kHeelY;
    // Axis (c, -c) in image coordinates (y down), across it (c, c).
    const double along = dx * c - dy * c;
    const double across = dx * c + dy * c;
    return taperedCapsule(across, along, 40.0, 5.0, 104.0);
}

// The line the brush paints: a shallow arc under its heel with round ends.
double stroke(double x, double y) {
    constexpr double kCentreX = 120.0;
    constexpr double kCentreY = -116.0;
    constexpr double kRadius = 326.0;
    constexpr double kHalfWidth = 7.0;
    const double angle = std::atan2(y - kCentreY, x - kCentreX);
    constexpr double kFrom = 1.322;
    constexpr double kTo = 1.820;
    if (angle >= kFrom && angle <= kTo) {
        return std::fabs(std::hypot(x - kCentreX, y - kCentreY) - kRadius) - kHalfWidth;
    }
    double best = 1e9;
    for (double end : {kFrom, kTo}) {
        const double ex = kCentreX + kRadius * std::cos(end);
        const double ey = kCentreY + kRadius * std::sin(end);
        best = std::min(best, std::hypot(x - ex, y - ey) - kHalfWidth);
    }
    return best;
}

Color background(double x, double y) {
    // Coral at the upper left to berry at the lower right.
    const Color from{1.0, 0.478, 0.349};
    const Color to{0.761, 0.251, 0.604};
    const double t = clamp01((x + y) / (2.0 * kSize));
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

std::vector<uint8_t> draw() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = px + (sx + 0.5) / kSamples;
                    const double y = py + (sy + 0.5) / kSamples;
                    if (roundedSquare(x, y) > 0.0) {
                        continue;
                    }
                    Color c = background(x, y);
                    // A soft shadow under the brush, then the brush and its stroke in white.
                    const double shadow = 0.22 * (1.0 - clamp01((brushTip(x - 3.0, y - 6.0) + 2.0) / 10.0));
                    c = {c.r * (1.0 - shadow), c.g * (1.0 - shadow), c.b * (1.0 - shadow)};
                    if (stroke(x, y) <= 0.0) {
                        c = {c.r * 0.1 + 0.9, c.g * 0.1 + 0.9, c.b * 0.1 + 0.9};
                    }
                    if (brushTip(x, y) <= 0.0) {
                        c = {1.0, 1.0, 1.0};
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += 1.0;
                }
            }
            uint8_t* out = &pixels[(static_cast<size_t>(py) * kSize + px) * 4];
            const double coverage = a / (kSamples * kSamples);
            // Straight (not premultiplied) colour: the average of the covered samples.
            out[0] = a > 0 ? static_cast<uint8_t>(std::lround(255.0 * r / a)) : 0;
            out[1] = a > 0 ? static_cast<uint8_t>(std::lround(255.0 * g / a)) : 0;
            out[2] = a > 0 ? static_cast<uint8_t>(std::lround(255.0 * b / a)) : 0;
            out[3] = static_cast<uint8_t>(std::lround(255.0 * coverage));
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_app_icon <source folder>\n");
        return 2;
    }
    const std::vector<uint8_t> pixels = draw();
    brelo::ByteArrayOutputStream encoded;
    brelo::PngMetaInfo meta;
    if (!brelo::ImageIO::saveAsPng(encoded, kSize, kSize, pixels.data(), &meta, false)) {
        std::fprintf(stderr, "PNG encoding failed\n");
        return 1;
    }
    const std::string path = std::string(argv[1]) + "/data/icons/102.png";
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(encoded.getBuffer()), static_cast<std::streamsize>(encoded.getLength()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
