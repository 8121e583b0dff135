#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureEventListener.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/stream/Buffer.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureManagerListeners.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/support/GlPixelCheck.h"

namespace brelo::test {
namespace {

class TextureTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        manager = state->getTextureManager();
        manager->setMemoryLimit(1ULL << 30);
    }

    // The GL texture's level 0 as GL holds it, read through a framebuffer object.
    std::vector<uint8_t> readTexture(uint32_t name, int width, int height) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        std::vector<uint8_t> pixels = readBoundPixels(0, 0, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    static std::vector<uint8_t> patternPixels(int width, int height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i * 37 + 11);
        }
        return pixels;
    }

    TextureManager* manager = nullptr;
};

TEST_F(TextureTest, UploadedPixelsReadBackIdentical) {
    const std::vector<uint8_t> pixels = patternPixels(7, 5);
    std::unique_ptr<Texture> texture = manager->createPixelTexture(pixels.data(), Vector(7.0f, 5.0f));
    EXPECT_EQ("Pixels(7x5)", texture->getName().toUtf8());
    EXPECT_FALSE(texture->isGenerated());
    {
        TextureScope scope(texture.get(), Texture::Sample);
        EXPECT_TRUE(texture->isGenerated());
        EXPECT_EQ(1, texture->getBindCount());
    }
    EXPECT_EQ(0, texture->getBindCount());
    EXPECT_EQ(pixels, readTexture(texture->getGlName(), 7, 5));
    EXPECT_EQ(7u * 5u * 4u, manager->getManagedBytes());
    texture.reset();
    EXPECT_EQ(0u, manager->getManagedBytes());
    EXPECT_EQ(0u, manager->getTotalBytes());
}

TEST_F(TextureTest, WriteSubImageUsesTopLeftRows) {
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    std::unique_ptr<Texture> texture = manager->createPixelTexture(pixels.data(), Vector(4.0f, 4.0f));
    const std::vector<uint8_t> red = solidPixels(1, 1, 255, 0, 0, 255);
    // The top-left pixel in drawing coordinates is GL's row 3.
    texture->writeSubImage(Rectangle(0.0f, 0.0f, 1.0f, 1.0f), red.data());
    const std::vector<uint8_t> back = readTexture(texture->getGlName(), 4, 4);
    const size_t topLeft = (3 * 4 + 0) * 4;
    EXPECT_EQ(255, back[topLeft]);
    EXPECT_EQ(0, back[0]);
}

class ImageMaker : public TextureEventListener {
public:
    std::unique_ptr<PlainImageInner<true>> createTextureImage(Texture*) override {
        ++made;
        auto image = std::make_unique<PlainImageInner<true>>(3, 2, PixelDataFormat::RGBA8bit);
        for (int i = 0; i < 3 * 2 * 4; ++i) {
            image->pixels[i] = static_cast<uint8_t>(200 - i);
        }
        return image;
    }
    void onTextureGenerated(Texture*, uint32_t) override { ++generated; }
    void onTextureDeleting(Texture*, uint32_t) override { ++deleting; }
    int made = 0;
    int generated = 0;
    int deleting = 0;
};

TEST_F(TextureTest, CustomTextureAsksItsListenerOnceAndReleasesOnUnload) {
    ImageMaker maker;
    std::unique_ptr<Texture> texture = manager->createCustomTexture(Vector(3.0f, 2.0f), &maker, false);
    EXPECT_EQ("Custom(texId=" + std::to_string(texture->getId()) + ")", texture->getName().toUtf8());
    texture->load();
    texture->load();
    EXPECT_EQ(1, maker.made);
    EXPECT_EQ(1, maker.generated);
    const std::vector<uint8_t> back = readTexture(texture->getGlName(), 3, 2);
    EXPECT_EQ(200, back[0]);
    EXPECT_EQ(200 - 23, back[23]);
    EXPECT_TRUE(texture->tryUnload());
    EXPECT_EQ(1, maker.deleting);
    EXPECT_FALSE(texture->isGenerated());
    texture->load();
    EXPECT_EQ(1, maker.made);  // the cached image serves the reload
}

TEST_F(TextureTest, ParametersReachGlOnlyWhenBoundAndOnlyWhenChanged) {
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    std::unique_ptr<Texture> texture = manager->createPixelTexture(pixels.data(), Vector(4.0f, 4.0f));
    // Minification mipmap filters fall back to the plain filter without mipmaps.
    texture->setParameter(1, GlState::kParameterLinearMipmapLinear);
    EXPECT_EQ(GlState::kParameterLinear, texture->getRequestedParameter(1));
    texture->setUseMipmap(true);
    texture->setParameter(1, GlState::kParameterLinearMipmapLinear);
    EXPECT_EQ(GlState::kParameterLinearMipmapLinear, texture->getRequestedParameter(1));
    texture->setUseMipmap(false);
    texture->setParameter(1, GlState::kParameterLinear);

    {
        TextureParameterScope parameters(texture.get(), TextureParameterMap(9, 9, 6, 6));
        EXPECT_EQ(GlState::kParameterRepeat, texture->getRequestedParameter(2));
        EXPECT_EQ(GlState::kParameterClampToEdge, texture->getAppliedParameter(2));
        TextureScope scope(texture.get(), 0, Texture::Sample);
        GLint wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(GL_REPEAT, wrap);
        EXPECT_EQ(GlState::kParameterRepeat, texture->getAppliedParameter(3));
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(GL_LINEAR, filter);
    }
    // The scope gave back only the wraps; they reach GL at the next bind.
    EXPECT_EQ(GlState::kParameterClampToEdge, texture->getRequestedParameter(2));
    TextureScope scope(texture.get(), 0, Texture::Sample);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap);
}

TEST_F(TextureTest, ApplyingParametersToAnUnboundTextureIsRefused) {
    const std::vector<uint8_t> pixels(4, 0);
    std::unique_ptr<Texture> texture = manager->createPixelTexture(pixels.data(), Vector(1.0f, 1.0f));
    texture->load();
    state->bindTexture(0, 0);
    try {
        texture->applyParameters(false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("A parameter can not be set for an unbound texture.", e.getMessage().toUtf8());
        EXPECT_EQ(Texture::kUsageErrorCode, e.getCode());
    }
}

TEST_F(TextureTest, TryUnloadRefusesBoundAndKeptTextures) {
    const std::vector<uint8_t> pixels(4, 0);
    std::unique_ptr<Texture> texture = manager->createPixelTexture(pixels.data(), Vector(1.0f, 1.0f));
    {
        TextureScope outer(texture.get(), Texture::Sample);
        TextureScope inner(texture.get(), 1, Texture::Sample);
        EXPECT_EQ(2, texture->getBindCount());
        EXPECT_FALSE(texture->tryUnload());
    }
    texture->setKeepLoaded(true);
    EXPECT_FALSE(texture->tryUnload());
    EXPECT_TRUE(texture->isGenerated());
    texture->setKeepLoaded(false);
    EXPECT_TRUE(texture->tryUnload());
}

TEST_F(TextureTest, MemoryLimitUnloadsTheLeastRecentlyUsedFirst) {
    const std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    const uint64_t each = 16 * 16 * 4;
    manager->setMemoryLimit(each * 3);
    std::vector<std::unique_ptr<Texture>> textures;
    for (int i = 0; i < 3; ++i) {
        textures.push_back(manager->createPixelTexture(pixels.data(), Vector(16.0f, 16.0f)));
        textures.back()->load();
    }
    textures[0]->load();  // touched: now the most recent
    textures.push_back(manager->createPixelTexture(pixels.data(), Vector(16.0f, 16.0f)));
    textures.back()->load();
    EXPECT_TRUE(textures[0]->isGenerated());
    EXPECT_FALSE(textures[1]->isGenerated());
    EXPECT_TRUE(textures[2]->isGenerated());
    EXPECT_TRUE(textures[3]->isGenerated());
    EXPECT_EQ(each * 3, manager->getManagedBytes());
}

TEST_F(TextureTest, GenerateMipmapCountsTheChainOnce) {
    const std::vector<uint8_t> pixels(8 * 8 * 4, 0);
    std::unique_ptr<Texture> texture = manager->createPixelTexture(pixels.data(), Vector(8.0f, 8.0f));
    texture->setUseMipmap(true);
    {
        TextureScope scope(texture.get(), Texture::Sample);
        texture->generateMipmap(false);
    }
    EXPECT_TRUE(texture->hasFlag(Texture::MipmapValid));
    EXPECT_EQ(8u * 8u * 4u + 8u * 8u * 4u / 3u, manager->getManagedBytes());
    {
        TextureScope write(texture.get(), Texture::Write);
    }
    EXPECT_FALSE(texture->hasFlag(Texture::MipmapValid));
    {
        TextureScope sample(texture.get(), Texture::Sample);
    }
    EXPECT_TRUE(texture->hasFlag(Texture::MipmapValid));
    EXPECT_EQ(8u * 8u * 4u + 8u * 8u * 4u / 3u, manager->getManagedBytes());
}

TEST(TextureCoordinatesTest, AreasMapToTextureCoordinatesFromTheFarEdge) {
    Vector vertices[4];
    Vector coordinates[4];
    bool whole = false;
    Texture::calculateVerticesAndCoordinates(Rectangle(0.0f, 0.0f, 64.0f, 64.0f), Vector(64.0f, 64.0f), vertices,
                                             coordinates, &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(Vector(0.0f, 1.0f), coordinates[0]);
    EXPECT_EQ(Vector(1.0f, 0.0f), coordinates[3]);
    Texture::calculateVerticesAndCoordinates(Rectangle(16.0f, 16.0f, 32.0f, 32.0f), Vector(64.0f, 64.0f), vertices,
                                             coordinates, &whole);
    EXPECT_FALSE(whole);
    EXPECT_EQ(Vector(0.25f, 0.75f), coordinates[0]);
    EXPECT_EQ(Vector(0.75f, 0.25f), coordinates[3]);
    EXPECT_EQ(Vector(48.0f, 16.0f), vertices[1]);
    EXPECT_EQ(Vector(16.0f, 48.0f), vertices[2]);
}

TEST_F(TextureTest, RegistryHandsOutFreeIdsAboveTheReservedRange) {
    manager->reserveTextureIds(437);
    const std::vector<uint8_t> pixels(4, 0);
    auto a = manager->createPixelTexture(pixels.data(), Vector(1.0f, 1.0f));
    auto b = manager->createPixelTexture(pixels.data(), Vector(1.0f, 1.0f));
    EXPECT_EQ(437, a->getId());
    EXPECT_EQ(438, b->getId());
    EXPECT_EQ(439, manager->getNextTextureId());
    a.reset();
    EXPECT_EQ(437, manager->getNextTextureId());
    EXPECT_EQ(nullptr, manager->getTexture(437));
    EXPECT_EQ(b.get(), manager->getTexture(438));
    EXPECT_EQ(nullptr, manager->getTexture(-1));
}

TEST_F(TextureTest, ResourceTexturesAreOwnedByTheManagerUnderTheirIds) {
    manager->reserveTextureIds(437);
    manager->createTextureFromResource(5, U"ui_button", true, 0, false, Texture::ScrambledResource, 77);
    Texture* resource = manager->getTexture(5);
    ASSERT_NE(nullptr, resource);
    EXPECT_EQ(Texture::ScrambledResource, resource->getKind());
    EXPECT_EQ(77u, resource->getScrambleSeed());
    EXPECT_TRUE(resource->hasFlag(Texture::Unmanaged));
    manager->createTextureFromResource(5, U"other", false, 0, false, Texture::Resource, 0);
    EXPECT_EQ("ui_button", manager->getTexture(5)->getName().toUtf8());
    // No such resource file: every attempt reports it.
    try {
        resource->getSize();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("Can't load image resource: ui_button", e.getMessage().toUtf8());
        EXPECT_EQ(Texture::kImageLoadErrorCode, e.getCode());
    }
    manager->removeResourceTexture(5);
    EXPECT_EQ(nullptr, manager->getTexture(5));
    manager->removeResourceTexture(5);

    auto bytes = std::make_unique<uint8_t[]>(10);
    std::unique_ptr<Texture> binary =
        manager->createTextureFromBinary(Buffer(std::move(bytes), 10), false, 0, false, 512.0f, true);
    EXPECT_EQ("Binary(10bytes)", binary->getName().toUtf8());
    EXPECT_EQ(437, binary->getId());
    EXPECT_TRUE(binary->hasFlag(Texture::ReverseRowsOnLoad));
    EXPECT_EQ(10u, binary->getDataLength());
}

class BusyCounter : public WeakProvider, public TextureSwappableEventListener {
public:
    void onTextureSwapBusy() override { ++count; }
    int count = 0;
};

TEST_F(TextureTest, SwapBusyNoticeComesOncePerFrameWhenSwapsCoverMostOfTheWindow) {
    BusyCounter counter;
    manager->setTextureSwappableEventListener(counter.getWeak<TextureSwappableEventListener>());
    state->setFrameNumber(7);
    const double now = TextureManager::getSwapClockTime();
    manager->recordSwapTime(now - 1.2, now - 0.7);
    // Overlapping intervals count once: still 0.5 s of 1.5.
    manager->recordSwapTime(now - 1.1, now - 0.8);
    EXPECT_EQ(0, counter.count);
    manager->recordSwapTime(now - 0.5, now - 0.1);
    EXPECT_EQ(1, counter.count);
    manager->recordSwapTime(now - 0.1, now);
    EXPECT_EQ(1, counter.count);
    state->setFrameNumber(8);
    manager->recordSwapTime(now - 0.1, now);
    EXPECT_EQ(2, counter.count);
    manager->removeTextureSwappableEventListener(&counter);
    state->setFrameNumber(9);
    manager->recordSwapTime(now - 0.1, now);
    EXPECT_EQ(2, counter.count);
}

// Layer pattern previews: five scales of ten patterns, the noise pattern with one scale.
TEST_F(TextureTest, PatternTexturesAreFoundByScaleAndPattern) {
    manager->reserveTextureIds(437);
    for (int32_t id = TextureManager::kFirstPatternTextureId; id <= 72; ++id) {
        manager->createTextureFromResource(id, String::fromInt(id), true, 0, false, Texture::Resource, 0);
    }
    struct Case {
        int32_t scaleIndex;
        int32_t patternIndex;
        int32_t id;  // -1: none
    };
    const Case cases[] = {{0, 0, 27}, {4, 0, 31}, {2, 1, 34}, {4, 8, 71}, {0, 9, 72}, {3, 9, 72},
                          {-1, 0, 27}, {0, -3, 27}, {0, 10, -1}, {5, 9, 72}};
    for (const Case& c : cases) {
        Texture* found = TextureManager::getPatternTextureByIndex(c.scaleIndex, c.patternIndex);
        if (c.id < 0) {
            EXPECT_EQ(found, nullptr) << c.scaleIndex << "," << c.patternIndex;
        } else {
            EXPECT_EQ(found, manager->getTexture(c.id)) << c.scaleIndex << "," << c.patternIndex;
        }
    }
    for (int32_t id = TextureManager::kFirstPatternTextureId; id <= 72; ++id) {
        manager->removeResourceTexture(id);
    }
}

}  // namespace
}  // namespace brelo::test
