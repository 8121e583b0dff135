#include <memory>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/engine/Exception.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureOverlayShader.h"
#include "brelo/gl/TextureEventListener.h"
#include "brelo/gl/TextureParameterScope.h"
#include "tests/brelo/gl/draw/DrawTestFixture.h"

namespace brelo::test {
namespace {

const Vector kWhole[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
const Color kWhite(255, 255, 255, 255);

class TextureDrawTest : public GlDrawTest {};

TEST_F(TextureDrawTest, CopiesTakeOverExactlyTheSelectedChannels) {
    const Pixel source = {10, 20, 30, 40};
    const Pixel target = {200, 150, 100, 250};
    struct Case {
        const char* name;
        bool color;
        bool alpha;
        Pixel expected;
    };
    const Case cases[] = {
        {"both", true, true, {10, 20, 30, 40}},
        {"colour only", true, false, {10, 20, 30, 250}},
        {"alpha only", false, true, {200, 150, 100, 40}},
        {"neither", false, false, {200, 150, 100, 250}},
    };
    std::unique_ptr<Framebuffer> from = makeFramebuffer(2, 2);
    fill(from.get(), 2, 2, source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Framebuffer> to = makeFramebuffer(2, 2);
        fill(to.get(), 2, 2, target);
        from->copyToFramebuffer(to.get(), c.color, c.alpha, GlState::kParameterNearest);
        for (const Pixel& p : readTopDown(to.get(), 2, 2)) {
            EXPECT_EQ(c.expected, p);
        }
    }
}

TEST_F(TextureDrawTest, NothingSelectedLeavesTheAllClearFlagAlone) {
    std::unique_ptr<Framebuffer> from = makeFramebuffer(2, 2);
    fill(from.get(), 2, 2, {1, 2, 3, 255});
    std::unique_ptr<Framebuffer> to = makeFramebuffer(2, 2);
    to->clearWithRgba(1.0f, 1.0f, 1.0f, 0.0f);
    ASSERT_TRUE(to->isAllClear());
    const Vector positions[4] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}, {2.0f, 2.0f}};
    to->drawTextureArea(from.get(), positions, kWhole, false, false, GlState::kParameterNearest);
    EXPECT_TRUE(to->isAllClear());
    from->drawToFramebuffer(to.get(), positions, kWhole, true, true, GlState::kParameterNearest);
    EXPECT_FALSE(to->isAllClear());
}

TEST_F(TextureDrawTest, AllClearFlagFollowsTheSourceOfAlphaCopies) {
    std::unique_ptr<Framebuffer> clear = makeFramebuffer(2, 2);
    clear->clearWithRgba(1.0f, 1.0f, 1.0f, 0.0f);
    std::unique_ptr<Framebuffer> drawn = makeFramebuffer(2, 2);
    fill(drawn.get(), 2, 2, {9, 9, 9, 255});
    std::unique_ptr<Framebuffer> to = makeFramebuffer(2, 2);
    fill(to.get(), 2, 2, {50, 60, 70, 255});
    clear->copyAlphaToFramebuffer(to.get());
    EXPECT_TRUE(to->isAllClear());
    EXPECT_EQ((Pixel{50, 60, 70, 0}), pixelOf(to.get(), 2, 2, 1, 1));
    drawn->copyToFramebuffer(to.get(), false, true, GlState::kParameterNearest);
    EXPECT_FALSE(to->isAllClear());
}

TEST_F(TextureDrawTest, CornersAndFlipsAddressSourcePixelsFromTheTopLeft) {
    const std::vector<Pixel> source = {
        {1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255},  //
        {4, 0, 0, 255}, {5, 0, 0, 255}, {6, 0, 0, 255},  //
        {7, 0, 0, 255}, {8, 0, 0, 255}, {9, 0, 0, 255},
    };
    std::unique_ptr<Framebuffer> from = makeFramebuffer(3, 3);
    writeTopDown(from.get(), 3, 3, source);

    std::unique_ptr<Framebuffer> corner = makeFramebuffer(2, 2);
    const Vector positions[4] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}, {2.0f, 2.0f}};
    const Vector corners[4] = {{1.0f, 1.0f}, {3.0f, 1.0f}, {1.0f, 3.0f}, {3.0f, 3.0f}};
    from->drawCornersToFramebuffer(corner.get(), positions, corners, true, true, GlState::kParameterNearest);
    EXPECT_EQ((std::vector<Pixel>{{5, 0, 0, 255}, {6, 0, 0, 255}, {8, 0, 0, 255}, {9, 0, 0, 255}}),
              readTopDown(corner.get(), 2, 2));

    std::unique_ptr<Framebuffer> flipped = makeFramebuffer(3, 3);
    flipped->drawFlippedVertically(from.get(), true, true, GlState::kParameterNearest);
    const std::vector<Pixel> out = readTopDown(flipped.get(), 3, 3);
    EXPECT_EQ(source[6], out[0]);
    EXPECT_EQ(source[2], out[8]);
    EXPECT_EQ(source[4], out[4]);
}

TEST_F(TextureDrawTest, ReadThroughASmallFramebufferMatchesADirectRead) {
    std::vector<Pixel> source;
    for (int i = 0; i < 16; ++i) {
        const auto byte = [](int value) { return static_cast<uint8_t>(value); };
        source.push_back({byte(i * 10), byte(255 - i), 7, byte(i + 100)});
    }
    std::unique_ptr<Framebuffer> from = makeFramebuffer(4, 4);
    writeTopDown(from.get(), 4, 4, source);
    std::unique_ptr<Framebuffer> small = makeFramebuffer(3, 3);
    const Rectangle area(1.0f, 2.0f, 3.0f, 2.0f);
    std::vector<uint8_t> direct(3 * 2 * 4);
    std::vector<uint8_t> via(3 * 2 * 4);
    ASSERT_TRUE(from->readPixels(area, direct.data(), 24, false, nullptr, true, false));
    ASSERT_TRUE(from->readPixelsViaFramebuffer(small.get(), area, via.data(), 24));
    EXPECT_EQ(direct, via);

    EXPECT_FALSE(from->readPixelsViaFramebuffer(small.get(), Rectangle(0.0f, 0.0f, 4.0f, 1.0f), via.data(), 64));
    EXPECT_FALSE(from->readPixelsViaFramebuffer(small.get(), area, via.data(), 23));
    EXPECT_FALSE(from->readPixelsViaFramebuffer(small.get(), Rectangle(2.0f, 2.0f, 3.0f, 2.0f), via.data(), 24));
    EXPECT_FALSE(from->readPixelsViaFramebuffer(from.get(), area, via.data(), 24));
}

TEST_F(TextureDrawTest, TintedDrawsSkipEmptyTexturesOnlyWhenAsked) {
    std::unique_ptr<Framebuffer> texture = makeFramebuffer(2, 2);
    texture->clearWithRgba(1.0f, 1.0f, 1.0f, 0.0f);
    std::unique_ptr<Framebuffer> target = makeFramebuffer(2, 2);
    fill(target.get(), 2, 2, {10, 20, 30, 255});
    const BlendConfiguration copy = BlendConfiguration::createForType(0);
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        texture->drawTextureRectangle(Rectangle(0.0f, 0.0f, 2.0f, 2.0f), kWhole, kWhite, copy, true, false);
    }
    EXPECT_EQ((Pixel{10, 20, 30, 255}), pixelOf(target.get(), 2, 2, 0, 0));
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        texture->drawTextureRectangle(Rectangle(0.0f, 0.0f, 2.0f, 2.0f), kWhole, kWhite, copy, false, false);
    }
    EXPECT_EQ((Pixel{255, 255, 255, 0}), pixelOf(target.get(), 2, 2, 0, 0));
}

TEST_F(TextureDrawTest, TintTranslationAndIgnoredColourReachThePixels) {
    std::unique_ptr<Framebuffer> texture = makeFramebuffer(1, 1);
    fill(texture.get(), 1, 1, {200, 100, 50, 255});
    std::unique_ptr<Framebuffer> target = makeFramebuffer(4, 4);
    target->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
    const BlendConfiguration copy = BlendConfiguration::createForType(0);
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        texture->drawTextureAt(2.0f, 1.0f, 0.0f, Rectangle(0.0f, 0.0f, 1.0f, 1.0f), kWhole, Color(255, 0, 255, 255),
                               copy, false, false);
        Matrix moved;
        moved.translate(0.0f, 3.0f);
        texture->drawTextureWithMatrix(moved, Rectangle(0.0f, 0.0f, 1.0f, 1.0f), kWhole, Color(10, 20, 30, 255),
                                       copy, false, true);
    }
    const std::vector<Pixel> out = readTopDown(target.get(), 4, 4);
    EXPECT_EQ((Pixel{200, 0, 50, 255}), out[1 * 4 + 2]);
    EXPECT_EQ((Pixel{10, 20, 30, 255}), out[3 * 4 + 0]);
    EXPECT_EQ((Pixel{0, 0, 0, 0}), out[0]);
}

TEST_F(TextureDrawTest, AlphaBecomesAnOpaqueGreyMask) {
    std::unique_ptr<Framebuffer> texture = makeFramebuffer(2, 1);
    writeTopDown(texture.get(), 2, 1, {{40, 50, 60, 128}, {0, 0, 0, 255}});
    for (const bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "inverted" : "plain");
        std::unique_ptr<Framebuffer> mask = makeFramebuffer(2, 1);
        texture->alphaToMask(mask.get(), invert);
        const std::vector<Pixel> out = readTopDown(mask.get(), 2, 1);
        const uint8_t half = invert ? 127 : 128;
        EXPECT_TRUE(pixelsNear(out[0], {half, half, half, 255}, 1, 1));
        const uint8_t full = invert ? 0 : 255;
        EXPECT_EQ((Pixel{full, full, full, 255}), out[1]);
        EXPECT_FALSE(mask->isAllClear());
    }
}

TEST_F(TextureDrawTest, OverlayPutsTheSourceOverTheDestination) {
    std::unique_ptr<Framebuffer> source = makeFramebuffer(2, 1);
    writeTopDown(source.get(), 2, 1, {{255, 0, 0, 255}, {255, 255, 255, 0}});
    std::unique_ptr<Framebuffer> destination = makeFramebuffer(2, 1);
    fill(destination.get(), 2, 1, {0, 0, 255, 255});
    std::unique_ptr<Framebuffer> target = makeFramebuffer(2, 1);
    source->composeOverlay(destination.get(), target.get());
    const std::vector<Pixel> out = readTopDown(target.get(), 2, 1);
    EXPECT_TRUE(pixelsNear(out[0], {255, 0, 0, 255}, 1, 1));
    EXPECT_TRUE(pixelsNear(out[1], {0, 0, 255, 255}, 1, 1));
    EXPECT_FALSE(target->isAllClear());
    EXPECT_EQ(GlState::kParameterLinear, source->getRequestedParameter(0));
}

TEST_F(TextureDrawTest, GreyScaleKindsFollowTheAlphaAndInversionChoices) {
    std::unique_ptr<Framebuffer> source = makeFramebuffer(2, 1);
    writeTopDown(source.get(), 2, 1, {{255, 255, 255, 255}, {0, 0, 0, 255}});
    struct Case {
        const char* name;
        bool withAlpha;
        bool invert;
        uint8_t whiteAlpha;
        uint8_t blackAlpha;
    };
    const Case cases[] = {
        {"grey", false, false, 255, 0},
        {"inverted grey", false, true, 0, 255},
        {"grey with alpha", true, false, 255, 0},
        {"inverted grey with alpha", true, true, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Framebuffer> target = makeFramebuffer(2, 1);
        if (c.withAlpha) {
            source->grayScaleWithAlpha(target.get(), c.invert);
        } else {
            source->grayScale(target.get(), c.invert);
        }
        const std::vector<Pixel> out = readTopDown(target.get(), 2, 1);
        EXPECT_EQ(c.whiteAlpha, out[0][3]);
        EXPECT_EQ(c.blackAlpha, out[1][3]);
        EXPECT_FALSE(target->isAllClear());
    }
}

TEST_F(TextureDrawTest, ShaderOfAnotherClassIsRefusedWithTheNoClassCode) {
    // Kind 3 is a vertex-format program, not an overlay.
    try {
        state->getShaderManager()->getShaderAs<TextureOverlayShader>(ShaderId(3));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(ShaderManager::kNoShaderClassCode, e.getCode());
        EXPECT_EQ("No drawing class for the shader id 0x" + ShaderId(3).toString().toUtf8(), e.getMessage().toUtf8());
    }
    EXPECT_NE(nullptr, state->getShaderManager()->getShaderAs<TextureOverlayShader>(ShaderId(25)));
}

// A 2 x 2 image whose box average truncates differently from a rounding average.
class TwoByTwoImage : public TextureEventListener {
public:
    std::unique_ptr<PlainImageInner<true>> createTextureImage(Texture*) override {
        auto image = std::make_unique<PlainImageInner<true>>(2, 2, PixelDataFormat::RGBA8bit);
        const uint8_t pixels[16] = {0, 255, 100, 255, 1, 255, 101, 255, 1, 255, 102, 255, 1, 254, 103, 255};
        std::copy(pixels, pixels + 16, image->pixels);
        return image;
    }
};

TEST_F(TextureDrawTest, SoftwareMipmapLevelsAreTruncatedBoxAverages) {
    TwoByTwoImage maker;
    std::unique_ptr<Texture> texture = manager->createCustomTexture(Vector(2.0f, 2.0f), &maker, true);
    texture->setFlag(Texture::SoftwareMipmap, true);
    std::unique_ptr<Framebuffer> target = makeFramebuffer(1, 1);
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        TextureParameterScope parameters(texture.get(), 0, GlState::kParameterNearest, 1,
                                         GlState::kParameterNearestMipmapNearest);
        texture->drawTextureRectangle(Rectangle(0.0f, 0.0f, 1.0f, 1.0f), kWhole, kWhite,
                                      BlendConfiguration::createForType(0), false, false);
    }
    EXPECT_TRUE(texture->hasFlag(Texture::MipmapValid));
    EXPECT_EQ((Pixel{0, 254, 101, 255}), pixelOf(target.get(), 1, 1, 0, 0));
}

}  // namespace
}  // namespace brelo::test
