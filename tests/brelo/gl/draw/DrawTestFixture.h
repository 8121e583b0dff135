#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {

// The drawing-shader fixture with framebuffers of the texture manager and pixel buffers
// addressed by top-left drawing coordinates.
class GlDrawTest : public DrawingShaderTest {
public:
    using Pixel = std::vector<uint8_t>;

protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        manager = state->getTextureManager();
        manager->setMemoryLimit(1ULL << 30);
        directory = std::filesystem::path(::testing::TempDir()) / "brelo-gl-draw";
        manager->setSwapFilePathInfo(std::make_unique<SwapFilePathInfo>(
            String::fromUtf8Text((directory / "swap").string()), String(U"draw"), String(U".swp")));
    }

    void TearDown() override {
        DrawingShaderTest::TearDown();
        std::filesystem::remove_all(directory);
    }

    std::unique_ptr<Framebuffer> makeFramebuffer(int width, int height) {
        return manager->createFramebuffer(Vector(static_cast<float>(width), static_cast<float>(height)), nullptr, 0,
                                          Color(255, 255, 255, 0), Framebuffer::kAlphaMask, false);
    }

    // rows: top row first, each width pixels of four bytes.
    static void writeTopDown(Framebuffer* framebuffer, int width, int height, const std::vector<Pixel>& topDown) {
        std::vector<uint8_t> buffer;
        for (int row = height - 1; row >= 0; --row) {
            for (int x = 0; x < width; ++x) {
                const Pixel& p = topDown[static_cast<size_t>(row * width + x)];
                buffer.insert(buffer.end(), p.begin(), p.end());
            }
        }
        framebuffer->writePixels(Rectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
                                 buffer.data());
    }

    static void fill(Framebuffer* framebuffer, int width, int height, const Pixel& pixel) {
        writeTopDown(framebuffer, width, height, std::vector<Pixel>(static_cast<size_t>(width * height), pixel));
    }

    // Pixels top row first.
    static std::vector<Pixel> readTopDown(Framebuffer* framebuffer, int width, int height) {
        std::vector<uint8_t> buffer(static_cast<size_t>(width * height * 4));
        EXPECT_TRUE(framebuffer->readPixels(
            Rectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), buffer.data(),
            static_cast<int64_t>(buffer.size()), false, nullptr, true, false));
        std::vector<Pixel> out;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                const size_t at = (static_cast<size_t>(height - 1 - row) * width + x) * 4;
                out.emplace_back(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                                 buffer.begin() + static_cast<std::ptrdiff_t>(at + 4));
            }
        }
        return out;
    }

    static Pixel pixelOf(Framebuffer* framebuffer, int width, int height, int x, int y) {
        return readTopDown(framebuffer, width, height)[static_cast<size_t>(y * width + x)];
    }

    TextureManager* manager = nullptr;
    std::filesystem::path directory;
};

}  // namespace brelo::test
