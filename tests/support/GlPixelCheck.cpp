#include "tests/support/GlPixelCheck.h"

#include <GLES2/gl2.h>

#include <cstdlib>

namespace brelo::test {

std::vector<uint8_t> readBoundPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

::testing::AssertionResult pixelsNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                                      int width, int tolerance) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "buffer sizes differ: " << actual.size() << " and " << expected.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i])) > tolerance) {
            const size_t pixel = i / 4;
            const size_t base = pixel * 4;
            return ::testing::AssertionFailure()
                   << "pixel (" << pixel % width << ", " << pixel / width << ") in buffer order is ("
                   << int(actual[base]) << ", " << int(actual[base + 1]) << ", " << int(actual[base + 2]) << ", "
                   << int(actual[base + 3]) << "), expected (" << int(expected[base]) << ", "
                   << int(expected[base + 1]) << ", " << int(expected[base + 2]) << ", " << int(expected[base + 3])
                   << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<uint8_t> solidPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

}  // namespace brelo::test
