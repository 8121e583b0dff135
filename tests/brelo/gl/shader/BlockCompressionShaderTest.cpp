#include <cmath>
#include <memory>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/BlockCompressionImageShader.h"
#include "brelo/gl/shader/BlockCompressionPositionShader.h"
#include "brelo/gl/shader/BlockDecompressionShader.h"
#include "brelo/gl/shader/BoxTexture.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposeShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixels = std::vector<uint8_t>;

constexpr int kLayerSide = 24;
constexpr int kBlockWidthCount = 3;

class BlockCompressionShaderTest : public DrawingShaderTest {
protected:
    void TearDown() override {
        framebuffers.clear();
        textures.clear();
        DrawingShaderTest::TearDown();
    }

    Texture* texture(const Pixels& pixels, int width, int height) {
        data.push_back(std::make_unique<Pixels>(pixels));
        textures.push_back(state->getTextureManager()->createPixelTexture(
            data.back()->data(), Vector(static_cast<float>(width), static_cast<float>(height))));
        return textures.back().get();
    }

    Framebuffer* framebuffer(int width, int height) {
        framebuffers.push_back(state->getTextureManager()->createUnswappableFramebuffer(
            Vector(static_cast<float>(width), static_cast<float>(height)), Color(0, 0, 0, 0), 0));
        return framebuffers.back().get();
    }

    // Blocks of every kind: opaque uniform, transparent uniform of two colours, one pixel
    // off, gradients; fully transparent pixels are transparent white, as stored layers keep them.
    static Pixels layerPixels() {
        Pixels pixels(static_cast<size_t>(kLayerSide) * kLayerSide * 4);
        for (int y = 0; y < kLayerSide; ++y) {
            for (int x = 0; x < kLayerSide; ++x) {
                uint8_t* p = &pixels[static_cast<size_t>((y * kLayerSide + x) * 4)];
                const int region = (y / 8) * 3 + x / 8;
                uint8_t c[4] = {10, 20, 30, 255};
                if (region == 1 || region == 5) {
                    c[0] = c[1] = c[2] = 255;
                    c[3] = 0;
                } else if (region == 2 && x == 17 && y == 2) {
                    c[0] = 11;
                } else if (region >= 3 && region != 5) {
                    c[0] = static_cast<uint8_t>(x * 10);
                    c[1] = static_cast<uint8_t>(y * 10);
                    c[2] = static_cast<uint8_t>((x + y) * 5);
                    c[3] = static_cast<uint8_t>(128 + x + y);
                }
                std::copy(c, c + 4, p);
            }
        }
        return pixels;
    }

    std::vector<std::unique_ptr<Pixels>> data;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Framebuffer>> framebuffers;
};

const Vector kCorners[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};

TEST_F(BlockCompressionShaderTest, LayerRoundTripsThroughBothBlockSizes) {
    const Pixels layer = layerPixels();
    Texture* source = texture(layer, kLayerSide, kLayerSide);
    for (int variant : {0, 1}) {
        const int block = variant == 0 ? 4 : 8;
        SCOPED_TRACE(block);
        const int blocks = (kLayerSide + block - 1) / block;
        const uint64_t variantBits = static_cast<uint64_t>(variant) << BlockCompressionPositionShader::kBlockSizeVariantShift;
        // Position pass into the inner texels of a bordered buffer.
        Framebuffer* positionBuffer = framebuffer(blocks + 2, blocks + 2);
        Pixels positions;
        {
            FramebufferScope scope(positionBuffer);
            auto* shader = static_cast<BlockCompressionPositionShader*>(state->getShaderManager()->getShader(
                ShaderId::fromValue(0xFC0000ULL | BlockCompressionPositionShader::kKind | variantBits)));
            const std::vector<Vector> inner = quad(1.0f, 1.0f, static_cast<float>(blocks), static_cast<float>(blocks));
            shader->drawArrays(GlState::kModeTriangleStrip, source, Vector(0.0f, 0.0f),
                               Vector(static_cast<float>(blocks), static_cast<float>(blocks)), inner.data(), kCorners,
                               4);
            positions = readBoundPixels(0, 0, blocks + 2, blocks + 2);
        }
        // Number the non-uniform blocks and lay them out in rows of kBlockWidthCount.
        std::vector<std::pair<int, int>> stored;
        for (int by = 0; by < blocks; ++by) {
            for (int bx = 0; bx < blocks; ++bx) {
                uint8_t* p = &positions[static_cast<size_t>(((by + 1) * (blocks + 2) + bx + 1) * 4)];
                const bool uniform = p[3] != 0 || (p[0] == 255 && p[1] == 255 && p[2] == 255);
                if (!uniform) {
                    const auto n = static_cast<uint32_t>(stored.size());
                    p[0] = static_cast<uint8_t>(n >> 16);
                    p[1] = static_cast<uint8_t>(n >> 8);
                    p[2] = static_cast<uint8_t>(n);
                    p[3] = 0;
                    stored.emplace_back(bx, by);
                }
            }
        }
        ASSERT_FALSE(stored.empty());
        ASSERT_LT(stored.size(), static_cast<size_t>(blocks * blocks));
        const int rows = (static_cast<int>(stored.size()) + kBlockWidthCount - 1) / kBlockWidthCount;
        Pixels blockPositions(static_cast<size_t>(kBlockWidthCount) * rows * 4, 0);
        for (size_t n = 0; n < stored.size(); ++n) {
            uint8_t* p = &blockPositions[n * 4];
            p[0] = static_cast<uint8_t>(stored[n].first / 256);
            p[1] = static_cast<uint8_t>(stored[n].first % 256);
            p[2] = static_cast<uint8_t>(stored[n].second / 256);
            p[3] = static_cast<uint8_t>(stored[n].second % 256);
        }
        Framebuffer* imageBuffer = framebuffer(kBlockWidthCount * block, rows * block);
        {
            FramebufferScope scope(imageBuffer);
            auto* shader = static_cast<BlockCompressionImageShader*>(state->getShaderManager()->getShader(
                ShaderId::fromValue(0xFC0000ULL | BlockCompressionImageShader::kKind | variantBits)));
            const Vector size(static_cast<float>(kBlockWidthCount * block), static_cast<float>(rows * block));
            const std::vector<Vector> all = quad(0.0f, 0.0f, size.x, size.y);
            shader->drawArrays(GlState::kModeTriangleStrip, source, texture(blockPositions, kBlockWidthCount, rows),
                               Vector(0.0f, 0.0f), size, all.data(), kCorners, 4);
        }
        // Decompress texel for texel into a layer-sized target and compare every byte (a linear
        // filter reads 0.55 pixel inside each stored block and so mixes in its neighbours).
        BoxTexture compressed;
        compressed.rawRectangle = Rectangle(0.0f, 0.0f, kLayerSide, kLayerSide);
        compressed.positionTexture = texture(positions, blocks + 2, blocks + 2);
        compressed.imageTexture = imageBuffer;
        compressed.blockSize = Vector(static_cast<float>(block), static_cast<float>(block));
        compressed.blockWidthCount = kBlockWidthCount;
        Framebuffer* target = framebuffer(kLayerSide, kLayerSide);
        Pixels decompressed;
        {
            FramebufferScope scope(target);
            BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                           BlendConfiguration::kFactorZero);
            auto* shader = static_cast<BlockDecompressionShader*>(
                state->getShaderManager()->getShaderOfType(BlockDecompressionShader::kKind));
            const std::vector<Vector> all = quad(0.0f, 0.0f, kLayerSide, kLayerSide);
            shader->drawArrays(GlState::kModeTriangleStrip, &compressed, all.data(), kCorners, 4,
                               GlState::kParameterNearest);
            decompressed = readBoundPixels(0, 0, kLayerSide, kLayerSide);
        }
        EXPECT_TRUE(pixelsNear(decompressed, layer, kLayerSide, 0));
        // The compose program reads the compressed layer the same way.
        Framebuffer* composed = framebuffer(kLayerSide, kLayerSide);
        {
            FramebufferScope scope(composed);
            const ShaderId key = ComposeShader::setBoxTextureBits(
                ShaderId::fromValue(ComposeKey::make(0, ComposeKey::kNoDestination)), compressed, nullptr);
            auto* shader = static_cast<ComposeShader*>(state->getComposeShader(key));
            const std::vector<Vector> all = quad(0.0f, 0.0f, kLayerSide, kLayerSide);
            const Color white(255, 255, 255, 255);
            shader->drawArrays(GlState::kModeTriangleStrip, all.data(), compressed, kCorners, 4, white, white, nullptr,
                               nullptr, nullptr, nullptr, white, nullptr, nullptr, nullptr, nullptr, 1.0f);
            EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, kLayerSide, kLayerSide), layer, kLayerSide, 0));
        }
    }
}

TEST(BlockDecompressionSourceTest, FunctionReadsThePrefixedUniforms) {
    const std::string source = BlockDecompressionShader::getDecompressionFunctionSource("textureSel", "getSel");
    EXPECT_NE(source.find("vec4 getSel(in vec2 texCoord)"), std::string::npos);
    for (const char* name : {"u_textureSelPos", "u_textureSelImg", "u_textureSelRawSize", "u_textureSelPosSize",
                             "u_textureSelImgSize", "u_textureSelBlockSize", "u_textureSelBlockWidthCount"}) {
        EXPECT_NE(source.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace brelo::test
