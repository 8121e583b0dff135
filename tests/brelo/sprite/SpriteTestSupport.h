#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {

using Rgba = std::vector<uint8_t>;

// The drawing fixture with textures made from pixels the test paints, and a sprite table
// emptied after each test.
class SpriteTest : public DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        state->getTextureManager()->setMemoryLimit(1ULL << 30);
        // Component caches are framebuffers, which want a place for swap files.
        swapDirectory = std::filesystem::path(::testing::TempDir()) / "brelo-sprite";
        state->getTextureManager()->setSwapFilePathInfo(std::make_unique<SwapFilePathInfo>(
            String::fromUtf8Text((swapDirectory / "swap").string()), String(U"sprite"), String(U".swp")));
    }

    void TearDown() override {
        SpriteManager::destroyInstance();
        textures.clear();
        DrawingShaderTest::TearDown();
        std::filesystem::remove_all(swapDirectory);
    }

    // A texture of width x height pixels, top row first; paint gives each pixel's colour.
    template <typename Paint>
    Texture* makeTexture(int width, int height, Paint paint) {
        auto bytes = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba colour = paint(x, y);
                std::copy(colour.begin(), colour.end(), bytes->begin() + (static_cast<size_t>(y) * width + x) * 4);
            }
        }
        pixelStore.push_back(std::move(bytes));
        textures.push_back(state->getTextureManager()->createPixelTexture(
            pixelStore.back()->data(), Vector(static_cast<float>(width), static_cast<float>(height))));
        return textures.back().get();
    }

    static void clearWindow() {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    std::filesystem::path swapDirectory;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> pixelStore;
    std::vector<std::unique_ptr<Texture>> textures;
};

}  // namespace brelo::test
