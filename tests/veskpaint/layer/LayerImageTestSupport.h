#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/chunk/Binary.h"

namespace veskpaint::test {

// Pixels made in the tests are top row first; codecs and framebuffers take rows from the bottom.
inline std::vector<uint8_t> flippedRows(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> out(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    out.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    return out;
}

// Opaque colours with a share of cleared pixels (white with alpha 0), top row first.
inline std::vector<uint8_t> patternPixels(int32_t width, int32_t height, uint32_t seed, int clearPercent) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (static_cast<int>(random() % 100) < clearPercent) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
            pixels[i + 3] = 0;
        } else {
            pixels[i] = static_cast<uint8_t>(random());
            pixels[i + 1] = static_cast<uint8_t>(random());
            pixels[i + 2] = static_cast<uint8_t>(random());
            pixels[i + 3] = 255;
        }
    }
    return pixels;
}

// The bytes of an image file of the given format; pixels top row first. Run-length PNG
// files store only content (in picture coordinates, y from the top).
inline Binary encodeImage(brelo::ImageFormat format, int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                          const brelo::Rectangle& content = brelo::Rectangle()) {
    const std::vector<uint8_t> bottomUp = flippedRows(pixels, width, height);
    brelo::ByteArrayOutputStream out;
    bool written = false;
    if (format == brelo::ImageFormat::RlePng) {
        brelo::RlePngOption option;
        option.flags = brelo::RlePngOption::kFlagColorGiven;
        option.transparentColor = 0x00FFFFFFu;
        brelo::Rectangle area = content;
        area.y = static_cast<float>(height) - (content.y + content.height);
        written = brelo::ImageIO::saveAsRlePng(out, width, height, area, bottomUp.data(), &option);
    } else {
        written = brelo::ImageIO::saveImage(out, format, width, height, bottomUp.data(), 0, 1.0f);
    }
    if (!written) {
        return Binary();
    }
    return Binary::copyOf(out.getBuffer(), out.getLength());
}

// The top-down pixels of area from a top-down image of the given width.
inline std::vector<uint8_t> cutPixels(const std::vector<uint8_t>& pixels, int32_t width, const brelo::Rectangle& area) {
    std::vector<uint8_t> out;
    for (int32_t y = static_cast<int32_t>(area.y); y < static_cast<int32_t>(area.y + area.height); ++y) {
        const size_t start = (static_cast<size_t>(y) * width + static_cast<size_t>(area.x)) * 4;
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(start),
                   pixels.begin() + static_cast<std::ptrdiff_t>(start + static_cast<size_t>(area.width) * 4));
    }
    return out;
}

// The top-down image turned by turns quarter turns with the image codecs' own rotation.
inline std::vector<uint8_t> turnedPixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                         int32_t turns, int32_t* outWidth, int32_t* outHeight) {
    brelo::PlainImageInner<true> source(width, height, brelo::PixelDataFormat::RGBA8bit);
    const std::vector<uint8_t> bottomUp = flippedRows(pixels, width, height);
    std::copy(bottomUp.begin(), bottomUp.end(), source.pixels);
    brelo::PlainImageInner<true> out;
    out.rotateFrom(source, turns);
    *outWidth = out.width;
    *outHeight = out.height;
    return flippedRows(std::vector<uint8_t>(out.pixels, out.pixels + out.getByteLength()), out.width, out.height);
}

}  // namespace veskpaint::test
