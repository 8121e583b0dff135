#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brelo/image/PlainImageInner.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"

namespace brelo::test {

// An owning RGBA image whose pixel at block (x, y) is pixel(x, y) as {R, G, B, A}.
template <typename PixelFunction>
std::unique_ptr<PlainImageInner<true>> makeRgbaImage(int32_t width, int32_t height, PixelFunction pixel) {
    auto image = std::make_unique<PlainImageInner<true>>(width, height, PixelDataFormat::RGBA8bit);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const std::vector<uint8_t> value = pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                image->pixels[(static_cast<size_t>(y) * width + x) * 4 + c] = value[static_cast<size_t>(c)];
            }
        }
    }
    return image;
}

inline std::vector<uint8_t> pixelOf(const PlainImageInnerBase& image, int32_t x, int32_t y) {
    const uint8_t* p = image.pixels + (static_cast<size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<uint8_t> blockBytes(const PlainImageInnerBase& image) {
    return std::vector<uint8_t>(image.pixels, image.pixels + image.getByteLength());
}

inline std::vector<uint8_t> streamBytes(const ByteArrayOutputStream& out) {
    if (out.getLength() == 0) {
        return {};
    }
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

// A folder removed with everything in it when the test ends; prefix names the tests that made it.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "brelo-image") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

}  // namespace brelo::test
