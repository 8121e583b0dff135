#include <GLES2/gl2.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "brelo/gl/BoxTexture.h"
#include "brelo/gl/BoxTextureScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/brelo/gl/TestShaders.h"
#include "tests/support/GlPixelCheck.h"

namespace brelo::test {
namespace {

const Vector kWholeCoordinates[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};

class BoxTextureScopeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        manager = state->getTextureManager();
        manager->setMemoryLimit(1ULL << 30);
        directory = std::filesystem::path(::testing::TempDir()) / "brelo-gl-box";
        manager->setSwapFilePathInfo(std::make_unique<SwapFilePathInfo>(
            String::fromUtf8Text((directory / "swap").string()), String(U"box"), String(U".swp")));
    }

    void TearDown() override {
        GlTest::TearDown();
        std::filesystem::remove_all(directory);
    }

    std::unique_ptr<Framebuffer> makeBoxed(const Rectangle& image, const Vector& fullSize) {
        return manager->createFramebuffer(image, image, fullSize, nullptr, 0, Color(255, 255, 255, 0), 0xFF000000U,
                                          false);
    }

    std::unique_ptr<Framebuffer> makePlain(int size) {
        return manager->createFramebuffer(Vector(static_cast<float>(size), static_cast<float>(size)), nullptr, 0,
                                          Color(255, 255, 255, 0), 0xFF000000U, false);
    }

    TextureManager* manager = nullptr;
    std::filesystem::path directory;
};

TEST_F(BoxTextureScopeTest, UnboxedTextureKeepsItsCoordinatesAndGetsItsFlagBack) {
    std::unique_ptr<Framebuffer> texture = makePlain(8);
    texture->setIsCoordinateRemapNeeded(true);
    const Vector* coordinates = kWholeCoordinates;
    const Vector positions[4] = {{0.0f, 0.0f}, {4.5f, 0.0f}, {0.0f, 4.0f}, {4.5f, 4.0f}};
    {
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoNoUniform(texture.get(), &coordinates));
        BoxTextureScope scope(positions, 4, std::move(infos), nullptr, nullptr);
        EXPECT_EQ(kWholeCoordinates, coordinates);
        EXPECT_FALSE(texture->isCoordinateRemapNeeded());
    }
    EXPECT_TRUE(texture->isCoordinateRemapNeeded());
}

TEST_F(BoxTextureScopeTest, FullCoordinatesMapIntoTheStoredBox) {
    std::unique_ptr<Framebuffer> texture = makeBoxed(Rectangle(10.0f, 20.0f, 50.0f, 40.0f), Vector(100.0f, 100.0f));
    texture->setIsCoordinateRemapNeeded(true);
    const Vector full[2] = {{0.5f, 0.5f}, {0.1f, 0.8f}};
    const Vector* coordinates = full;
    const Vector positions[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    {
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoNoUniform(texture.get(), &coordinates));
        BoxTextureScope scope(positions, 2, std::move(infos), nullptr, nullptr);
        ASSERT_NE(full, coordinates);
        EXPECT_FLOAT_EQ(0.8f, coordinates[0].x);
        EXPECT_FLOAT_EQ(0.25f, coordinates[0].y);
        EXPECT_FLOAT_EQ(0.0f, coordinates[1].x);
        EXPECT_FLOAT_EQ(1.0f, coordinates[1].y);
    }
    EXPECT_EQ(full, coordinates);
    EXPECT_TRUE(texture->isCoordinateRemapNeeded());
}

TEST_F(BoxTextureScopeTest, BoxUniformsGiveTheStoredBoxInTexels) {
    std::unique_ptr<Framebuffer> texture = makeBoxed(Rectangle(10.0f, 20.0f, 50.0f, 40.0f), Vector(100.0f, 100.0f));
    SolidColorTestShader shader(ShaderId(3));
    shader.useProgram();
    shader.setUniformLocation(1, "u_matrix");
    UniformVariableMap uniforms;
    {
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoUniformNoCoord(texture.get(), 0));
        BoxTextureScope scope(std::move(infos), &shader, &uniforms);
    }
    EXPECT_EQ(Vector(10.0f, 40.0f), std::get<Vector>(uniforms.at(shader.getUniformLocation(0))));
    EXPECT_EQ(Vector(50.0f, 40.0f), std::get<Vector>(uniforms.at(shader.getUniformLocation(1))));
}

TEST_F(BoxTextureScopeTest, WholeNumberQuadShrinksToTheContentAndDrawsItInPlace) {
    std::unique_ptr<Framebuffer> source = makeBoxed(Rectangle(2.0f, 2.0f, 4.0f, 3.0f), Vector(8.0f, 8.0f));
    source->clearWithColor(Color(255, 0, 0, 255));
    std::unique_ptr<Framebuffer> target = makePlain(8);
    target->clearWithColor(Color(0, 0, 255, 255));
    TexturedTestShader shader(ShaderId::fromValue(TestShaderManager::kTexturedKind));
    const Vector quad[4] = {{0.0f, 0.0f}, {8.0f, 0.0f}, {0.0f, 8.0f}, {8.0f, 8.0f}};
    const Vector* positions = quad;
    const Vector* coordinates = kWholeCoordinates;
    source->setIsCoordinateRemapNeeded(true);
    {
        FramebufferScope scope(target.get());
        TextureScope textureScope(source.get(), Texture::Sample);
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoNoUniform(source.get(), &coordinates));
        BoxTextureScope box(&positions, 4, std::move(infos), &shader, false, nullptr);
        ASSERT_TRUE(box.getIsBoxMode());
        ASSERT_FALSE(box.isNothingToDraw());
        EXPECT_EQ(Vector(2.0f, 2.0f), positions[0]);
        EXPECT_EQ(Vector(6.0f, 5.0f), positions[3]);
        shader.draw(GlState::kModeTriangleStrip, positions, coordinates, 4);
    }
    EXPECT_EQ(quad, positions);
    EXPECT_EQ(kWholeCoordinates, coordinates);
    std::vector<uint8_t> expected = solidPixels(8, 8, 0, 0, 255, 255);
    for (int y = 2; y < 5; ++y) {
        for (int x = 2; x < 6; ++x) {
            const size_t index = (static_cast<size_t>(7 - y) * 8 + x) * 4;
            expected[index] = 255;
            expected[index + 2] = 0;
        }
    }
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ASSERT_TRUE(target->readPixels(pixels.data(), static_cast<int64_t>(pixels.size()), false, nullptr, true));
    EXPECT_TRUE(pixelsNear(pixels, expected, 8, 0));
}

TEST_F(BoxTextureScopeTest, QuadsAwayFromTheContentOrOffTheGridAreHandledApart) {
    std::unique_ptr<Framebuffer> source = makeBoxed(Rectangle(2.0f, 2.0f, 4.0f, 3.0f), Vector(8.0f, 8.0f));
    source->setIsCoordinateRemapNeeded(true);
    // Only the right quarter of the texture, drawn where no content lies.
    const Vector corner[4] = {{0.0f, 6.0f}, {0.75f, 6.0f}, {0.0f, 8.0f}, {0.75f, 8.0f}};
    const Vector quad[4] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}, {2.0f, 2.0f}};
    {
        const Vector* positions = quad;
        const Vector rightColumn[4] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.0f, 0.8f}, {0.2f, 0.8f}};
        const Vector* coordinates = rightColumn;
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoNoUniform(source.get(), &coordinates));
        BoxTextureScope box(&positions, 4, std::move(infos), nullptr, false, nullptr);
        EXPECT_TRUE(box.isNothingToDraw());
    }
    {
        const Vector* positions = corner;
        const Vector* coordinates = kWholeCoordinates;
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoNoUniform(source.get(), &coordinates));
        BoxTextureScope box(&positions, 4, std::move(infos), nullptr, false, nullptr);
        EXPECT_FALSE(box.getIsBoxMode());
        EXPECT_EQ(corner, positions);
    }
    EXPECT_TRUE(source->isCoordinateRemapNeeded());
}

TEST_F(BoxTextureScopeTest, CompressedRecordsAnswerForTheirRawRectangleAndBothTextures) {
    std::unique_ptr<Framebuffer> positionTexture = makePlain(4);
    std::unique_ptr<Framebuffer> imageTexture = makePlain(4);
    positionTexture->setIsCoordinateRemapNeeded(true);
    imageTexture->setIsCoordinateRemapNeeded(true);
    BoxTexture record;
    record.size = Vector(100.0f, 100.0f);
    // Negative extents: the rectangle (10, 20, 50, 40) given from its far corner.
    record.rawRectangle.set(60.0f, 60.0f, -50.0f, -40.0f);
    record.positionTexture = positionTexture.get();
    record.imageTexture = imageTexture.get();
    const Vector full[1] = {{0.5f, 0.5f}};
    const Vector* coordinates = full;
    const Vector positions[1] = {{0.0f, 0.0f}};
    {
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoNoUniform(&record, &coordinates));
        const BoxTextureInfo& info = infos.back();
        EXPECT_TRUE(info.holdsTexture());
        EXPECT_EQ(nullptr, info.getTexture());
        EXPECT_EQ(Vector(100.0f, 100.0f), info.getTextureSize());
        EXPECT_EQ(Rectangle(10.0f, 20.0f, 50.0f, 40.0f), info.getImageRectangle());
        EXPECT_TRUE(info.isImageSizeDifferent());
        BoxTextureScope scope(positions, 1, std::move(infos), nullptr, nullptr);
        EXPECT_FLOAT_EQ(0.8f, coordinates[0].x);
        EXPECT_FLOAT_EQ(0.25f, coordinates[0].y);
        EXPECT_FALSE(positionTexture->isCoordinateRemapNeeded());
        EXPECT_FALSE(imageTexture->isCoordinateRemapNeeded());
    }
    EXPECT_EQ(full, coordinates);
    EXPECT_TRUE(positionTexture->isCoordinateRemapNeeded());
    EXPECT_TRUE(imageTexture->isCoordinateRemapNeeded());

    BoxTexture raw;
    raw.rawTexture = positionTexture.get();
    BoxTextureInfo rawInfo(&raw, nullptr, -1);
    EXPECT_EQ(positionTexture.get(), rawInfo.getTexture());
    EXPECT_FALSE(rawInfo.isImageSizeDifferent());
}

TEST_F(BoxTextureScopeTest, ParameterScopesOfRecordsSampleBlockPositionsExactly) {
    std::unique_ptr<Framebuffer> positionTexture = makePlain(4);
    std::unique_ptr<Framebuffer> imageTexture = makePlain(4);
    BoxTexture compressed;
    compressed.positionTexture = positionTexture.get();
    compressed.imageTexture = imageTexture.get();
    const TextureParameterMap repeat = TextureParameterMap::createLinearRepeat();
    {
        TextureParameterScope scope(&compressed, repeat);
        EXPECT_EQ(GlState::kParameterNearest, positionTexture->getRequestedParameter(0));
        EXPECT_EQ(GlState::kParameterClampToEdge, positionTexture->getRequestedParameter(2));
        EXPECT_EQ(GlState::kParameterRepeat, imageTexture->getRequestedParameter(3));
    }
    for (Texture* texture : {static_cast<Texture*>(positionTexture.get()), static_cast<Texture*>(imageTexture.get())}) {
        EXPECT_EQ(GlState::kParameterLinear, texture->getRequestedParameter(0));
        EXPECT_EQ(GlState::kParameterClampToEdge, texture->getRequestedParameter(3));
    }
    BoxTexture raw;
    raw.rawTexture = imageTexture.get();
    {
        TextureParameterScope scope(&raw, TextureParameterMap::createNearestRepeat());
        EXPECT_EQ(GlState::kParameterNearest, imageTexture->getRequestedParameter(1));
        EXPECT_EQ(GlState::kParameterRepeat, imageTexture->getRequestedParameter(2));
    }
    EXPECT_EQ(GlState::kParameterLinear, imageTexture->getRequestedParameter(1));
    EXPECT_EQ(GlState::kParameterClampToEdge, imageTexture->getRequestedParameter(2));
}

TEST(BoxTextureTransformTest, StoredAreaAndPixelMaps) {
    Matrix m;
    BoxTextureScope::applyStoredAreaTransform(Vector(100.0f, 100.0f), Rectangle(10.0f, 20.0f, 50.0f, 40.0f), m);
    const Vector stored = m.transformPoint(Vector(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(0.8f, stored.x);
    EXPECT_FLOAT_EQ(0.25f, stored.y);
    Matrix pixels;
    BoxTextureScope::applyPixelToCoordinateTransform(Vector(200.0f, 100.0f), pixels);
    const Vector topLeft = pixels.transformPoint(Vector(0.0f, 0.0f));
    const Vector bottomRight = pixels.transformPoint(Vector(200.0f, 100.0f));
    EXPECT_EQ(Vector(0.0f, 1.0f), topLeft);
    EXPECT_EQ(Vector(1.0f, 0.0f), bottomRight);
}

}  // namespace
}  // namespace brelo::test
