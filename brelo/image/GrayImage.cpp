#include "brelo/image/GrayImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "brelo/image/PlainImageInner.h"

namespace brelo {

namespace {

constexpr uint8_t kFullCoverage = 255;
constexpr uint8_t kFarDistance = 255;

// The search radius in pixels.
int32_t searchRadius(int32_t amount) {
    return std::abs((amount + 1) / 2);
}

// Entries of the unordered pair (p, q), p ≤ q ≤ n − 1, stored row by row of p.
size_t pairIndex(int32_t p, int32_t q, int32_t n) {
    return static_cast<size_t>(p) * static_cast<size_t>(n) - static_cast<size_t>(p) * (p - 1) / 2 +
           static_cast<size_t>(q - p);
}

float squaredF(float v) {
    return v * v;
}

}  // namespace

template <>
std::unique_ptr<GrayImage8> GrayImage8::createFromChannel(const PlainImageInnerBase& image, int32_t channel,
                                                          bool invert) {
    auto gray = std::make_unique<GrayImage8>(image.width, image.height);
    const uint8_t* block = image.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const size_t count = gray->pixels.size();
    for (size_t i = 0; block != nullptr && i < count; ++i) {
        const uint8_t value = block[4 * i + static_cast<size_t>(channel & 3)];
        gray->pixels[i] = invert ? static_cast<uint8_t>(255 - value) : value;
    }
    return gray;
}

template <>
std::unique_ptr<GrayImage8> GrayImage8::createFromAlpha(const PlainImageInnerBase& image) {
    return createFromChannel(image, 3, false);
}

template <>
std::unique_ptr<GrayImage8> GrayImage8::createFromInvertedAlpha(const PlainImageInnerBase& image) {
    return createFromChannel(image, 3, true);
}

template <>
std::unique_ptr<PlainImageInner<true>> GrayImage8::toPlainImage(const uint8_t color[4]) const {
    auto image = std::make_unique<PlainImageInner<true>>(width, height, PixelDataFormat::RGBA8bit);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t v = pixels[i];
        if (v > 0) {
            uint8_t* p = image->pixels + i * 4;
            p[0] = color[0];
            p[1] = color[1];
            p[2] = color[2];
            p[3] = static_cast<uint8_t>(v * color[3] / 255);
        }
    }
    return image;
}

template <>
std::unique_ptr<GrayImage8> GrayImage8::createColumnDistance(bool shrink) const {
    auto distance = std::make_unique<GrayImage8>(width, height);
    const auto isAnchor = [&](size_t index) { return shrink ? pixels[index] == 0 : pixels[index] != 0; };
    const auto at = [&](int32_t x, int32_t y) -> uint8_t& {
        return distance->pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    // Walks back from row start toward row 0 writing 1, 2, ... until a row is already as near.
    const auto backFill = [&](int32_t x, int32_t start) {
        for (int32_t l = 1, row = start; row >= 0; ++l, --row) {
            if (at(x, row) <= l) {
                break;
            }
            at(x, row) = static_cast<uint8_t>(std::min(l, 255));
        }
    };
    for (int32_t x = 0; x < width; ++x) {
        bool previousAnchor = shrink;
        int32_t running = kFarDistance;
        for (int32_t y = 0; y < height; ++y) {
            const bool anchor = isAnchor(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
            if (anchor) {
                at(x, y) = 0;
                if (!previousAnchor) {
                    backFill(x, y - 1);
                }
            } else {
                running = previousAnchor ? 1 : std::min(running + 1, static_cast<int32_t>(kFarDistance));
                at(x, y) = static_cast<uint8_t>(running);
            }
            previousAnchor = anchor;
        }
        if (shrink && height > 0 && !previousAnchor) {
            backFill(x, height - 1);
        }
    }
    return distance;
}

template <>
void GrayImage8::buildDiscTables(int32_t amount, int32_t n, std::vector<uint8_t>* coverage,
                                 std::vector<int32_t>* squaredDistance) {
    const bool shrink = amount < 0;
    const float r = shrink ? static_cast<float>(-amount - 1) / 2.0f : static_cast<float>(amount + 1) / 2.0f;
    const float r2 = r * r;
    const float f2 = std::floor(r2);
    const size_t entries = static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2;
    coverage->assign(entries, 0);
    squaredDistance->assign(entries, 0);
    for (int32_t p = 0; p < n; ++p) {
        for (int32_t q = p; q < n; ++q) {
            const size_t index = pairIndex(p, q, n);
            (*squaredDistance)[index] = p * p + q * q;
            const float xl = static_cast<float>(q) - 0.5f;
            const float xr = static_cast<float>(q) + 0.5f;
            const float yb = static_cast<float>(p) - 0.5f;
            const float yt = static_cast<float>(p) + 0.5f;
            if (squaredF(xr) + squaredF(yt) <= r2) {
                (*coverage)[index] = kFullCoverage;
                continue;
            }
            if (squaredF(xl) + squaredF(yb) > f2) {
                continue;
            }
            const auto segmentBetween = [&](float px, float py, float qx, float qy) {
                const float cosine = std::clamp((px * qx + py * qy) / r2, -1.0f, 1.0f);
                const float theta = std::acos(cosine);
                const float sine = std::sqrt(1.0f - cosine * cosine);
                return r2 / 2.0f * (theta - sine);
            };
            const float b = std::sqrt(std::max(0.0f, r2 - squaredF(yb)));
            float area = 0.0f;
            if (squaredF(xl) + squaredF(yt) > f2) {
                const float qy = std::sqrt(std::max(0.0f, r2 - squaredF(xl)));
                area = segmentBetween(b, yb, xl, qy) + (b - xl) * (qy - yb) / 2.0f;
            } else if (squaredF(xr) + squaredF(yb) > f2) {
                const float t = std::sqrt(std::max(0.0f, r2 - squaredF(yt)));
                area = segmentBetween(b, yb, t, yt) + ((b - xl) + (t - xl)) / 2.0f;
            } else {
                const float t = std::sqrt(std::max(0.0f, r2 - squaredF(yt)));
                const float qy = std::sqrt(std::max(0.0f, r2 - squaredF(xr)));
                area = segmentBetween(t, yt, xr, qy) + 1.0f - (yt - qy) * (xr - t) / 2.0f;
            }
            const float value = std::floor(std::clamp(area, 0.0f, 1.0f) * 255.0f + 0.5f);
            (*coverage)[index] = static_cast<uint8_t>(value);
        }
    }
}

template <>
uint8_t GrayImage8::coverageAt(int32_t amount, int32_t x, int32_t y, const GrayImage8& columnDistance,
                               const std::vector<uint8_t>& coverage,
                               const std::vector<int32_t>& squaredDistance) const {
    const bool shrink = amount < 0;
    const int32_t e = searchRadius(amount);
    const int32_t n = e + 1;
    const int32_t first = shrink ? std::max(x - e, -1) : std::max(x - e, 0);
    const int32_t last = shrink ? std::min(x + e, width) : std::min(x + e, width - 1);
    int32_t best = std::numeric_limits<int32_t>::max();
    int32_t result = 0;
    int32_t ties = 0;
    for (int32_t i = first; i <= last; ++i) {
        const int32_t o = i < 0 || i >= width
                              ? 0
                              : columnDistance.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                                      static_cast<size_t>(i)];
        const int32_t dx = std::abs(i - x);
        if (o > e) {
            continue;
        }
        const size_t index = pairIndex(std::min(dx, o), std::max(dx, o), n);
        const int32_t squared = squaredDistance[index];
        const int32_t value = coverage[index];
        if (squared < best) {
            best = squared;
            result = value;
            ties = 1;
            if (value == kFullCoverage) {
                return kFullCoverage;
            }
        } else if (squared == best) {
            result = (ties * result + value) / (ties + 1);
            ++ties;
        }
    }
    return static_cast<uint8_t>(result);
}

template <>
void GrayImage8::expand(int32_t amount, bool antialias) {
    const bool shrink = amount < 0;
    const int32_t n = searchRadius(amount) + 1;
    const std::unique_ptr<GrayImage8> distance = createColumnDistance(shrink);
    std::vector<uint8_t> coverage;
    std::vector<int32_t> squaredDistance;
    buildDiscTables(amount, n, &coverage, &squaredDistance);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t& pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const bool candidate = shrink ? pixel != 0 : pixel == 0;
            if (!candidate) {
                continue;
            }
            uint8_t c = coverageAt(amount, x, y, *distance, coverage, squaredDistance);
            if (!antialias) {
                c = c > 128 ? kFullCoverage : 0;
            }
            pixel = shrink ? static_cast<uint8_t>(255 - c) : c;
        }
    }
}

}  // namespace brelo
