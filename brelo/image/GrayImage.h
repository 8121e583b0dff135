#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brelo {

class PlainImageInnerBase;
template <bool Owns>
class PlainImageInner;

// A single-channel image: one value per pixel, index x + y × width, rows in the order of the
// image it was made from. The 8-bit form is a coverage mask (0 empty, 255 fully painted).
template <typename T>
class GrayImage {
public:
    GrayImage() = default;
    GrayImage(int32_t width, int32_t height)
        : width(width), height(height), pixels(static_cast<size_t>(width) * static_cast<size_t>(height), T{}) {}
    virtual ~GrayImage() = default;

    static std::unique_ptr<GrayImage> createFromChannel(const PlainImageInnerBase& image, int32_t channel,
                                                        bool invert);
    static std::unique_ptr<GrayImage> createFromAlpha(const PlainImageInnerBase& image);
    static std::unique_ptr<GrayImage> createFromInvertedAlpha(const PlainImageInnerBase& image);
    // Pixels above 0 take the colour with alpha scaled by their value.
    std::unique_ptr<PlainImageInner<true>> toPlainImage(const uint8_t color[4]) const;
    // Grows (amount > 0) or shrinks (amount < 0) the painted region by a disc.
    void expand(int32_t amount, bool antialias);

    std::unique_ptr<GrayImage> createColumnDistance(bool shrink) const;
    static void buildDiscTables(int32_t amount, int32_t n, std::vector<uint8_t>* coverage,
                                std::vector<int32_t>* squaredDistance);
    uint8_t coverageAt(int32_t amount, int32_t x, int32_t y, const GrayImage& columnDistance,
                       const std::vector<uint8_t>& coverage, const std::vector<int32_t>& squaredDistance) const;

    int32_t width = 0;
    int32_t height = 0;
    std::vector<T> pixels;
    uint64_t extra = 0;
};

using GrayImage8 = GrayImage<unsigned char>;

template <>
std::unique_ptr<GrayImage8> GrayImage8::createFromChannel(const PlainImageInnerBase& image, int32_t channel,
                                                          bool invert);
template <>
std::unique_ptr<GrayImage8> GrayImage8::createFromAlpha(const PlainImageInnerBase& image);
template <>
std::unique_ptr<GrayImage8> GrayImage8::createFromInvertedAlpha(const PlainImageInnerBase& image);
template <>
std::unique_ptr<PlainImageInner<true>> GrayImage8::toPlainImage(const uint8_t color[4]) const;
template <>
void GrayImage8::expand(int32_t amount, bool antialias);
template <>
std::unique_ptr<GrayImage8> GrayImage8::createColumnDistance(bool shrink) const;
template <>
void GrayImage8::buildDiscTables(int32_t amount, int32_t n, std::vector<uint8_t>* coverage,
                                 std::vector<int32_t>* squaredDistance);
template <>
uint8_t GrayImage8::coverageAt(int32_t amount, int32_t x, int32_t y, const GrayImage8& columnDistance,
                               const std::vector<uint8_t>& coverage, const std::vector<int32_t>& squaredDistance) const;

}  // namespace brelo
