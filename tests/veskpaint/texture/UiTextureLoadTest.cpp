#include <filesystem>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "tests/veskpaint/texture/UiTextureTestFixture.h"

namespace veskpaint::test {
namespace {

using brelo::Texture;

constexpr uint64_t kWrongSeed = 0x0123456789ABCDEFULL;

std::vector<uint8_t> pixelsOf(Texture* texture) {
    auto image = texture->getImage();
    return std::vector<uint8_t>(image->pixels, image->pixels + image->getByteLength());
}

TEST_F(UiTextureTest, EveryShippedPictureLoadsAndAMissingOneFailsAtFirstUse) {
    loader->registerTextures(true, true);
    // Before any use, since a picture once loaded stays: a missing one fails at each use.
    {
        const FixtureFile absent("brush_pen02.png", {});
        std::filesystem::remove(programDataFolder() / "brush_pen02.png");
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                manager->getTexture(204)->getSize();
                FAIL() << "no exception";
            } catch (const brelo::Exception& e) {
                EXPECT_EQ("Can't load image resource: brush_pen02.png", e.getMessage().toUtf8());
            }
        }
    }
    int shippedCount = 0;
    for (int32_t id = 0; id < UiTextureLoader::kTextureIdCount; ++id) {
        Texture* texture = manager->getTexture(id);
        if (texture == nullptr) {
            continue;
        }
        SCOPED_TRACE(texture->getName().toUtf8());
        if (!std::filesystem::exists(programDataFolder() / texture->getName().toUtf8())) {
            // The built-in brushes' pictures are not all shipped yet.
            EXPECT_GE(id, 84);
            continue;
        }
        ++shippedCount;
        EXPECT_NO_THROW({
            const brelo::Vector size = texture->getSize();
            EXPECT_GT(size.x, 0.0f);
            EXPECT_GT(size.y, 0.0f);
            EXPECT_LE(size.x, static_cast<float>(state->getMaxTextureSize()));
        });
    }
    // Every interface, pattern and sample picture, ids 0..83 but the empty ones.
    EXPECT_GE(shippedCount, 77);

    // The sprite table's fixed rectangles fit their pictures at the normal tier.
    EXPECT_EQ(brelo::Vector(16.0f, 16.0f), manager->getTexture(2)->getSize());
    EXPECT_EQ(brelo::Vector(100.0f, 100.0f), manager->getTexture(6)->getSize());
    EXPECT_EQ(brelo::Vector(180.0f, 180.0f), manager->getTexture(12)->getSize());
    EXPECT_EQ(brelo::Vector(80.0f, 80.0f), manager->getTexture(13)->getSize());
    EXPECT_EQ(brelo::Vector(424.0f, 110.0f), manager->getTexture(19)->getSize());
    EXPECT_EQ(brelo::Vector(1292.0f, 1460.0f), manager->getTexture(83)->getSize());

}

TEST_F(UiTextureTest, HighTierPicturesAreTwiceTheNormalOnes) {
    state->setScreenScale(2.0f);
    loader->registerTextures(true, false);
    EXPECT_EQ(brelo::Vector(32.0f, 32.0f), manager->getTexture(2)->getSize());
    EXPECT_EQ(brelo::Vector(848.0f, 220.0f), manager->getTexture(19)->getSize());
    const brelo::Vector atlas = manager->getTexture(1)->getSize();
    const brelo::Vector glyphs = manager->getTexture(0)->getSize();
    manager->removeResourceTexture(1);
    manager->removeResourceTexture(0);
    state->setScreenScale(1.0f);
    loader->registerTextures(true, false);
    EXPECT_EQ(atlas.x, 2.0f * manager->getTexture(1)->getSize().x);
    EXPECT_EQ(glyphs.y, 2.0f * manager->getTexture(0)->getSize().y);
}

TEST_F(UiTextureTest, ImageModesApplyToTheLoadedPixels) {
    // Two pixels: a half-transparent orange and an opaque dark one.
    const std::vector<uint8_t> picture = {200, 100, 50, 128, 10, 20, 30, 255};
    const std::vector<uint8_t> png = encodePng(picture, 2, 1);
    const FixtureFile whitened("brush_fur01.png", png);
    const FixtureFile inverted("one_dot.png", png);
    const FixtureFile premultiplied("brush_color_bone.dat", png);
    loader->registerTextures(false, true);
    const struct {
        int32_t id;
        int32_t mode;
        std::vector<uint8_t> expected;
    } cases[] = {
        {374, 1, {255, 255, 255, 128, 255, 255, 255, 255}},
        {84, 2, {255, 255, 255, 55, 255, 255, 255, 245}},
        {365, 2, {255, 255, 255, 55, 255, 255, 255, 245}},
        {361, 3, {100, 50, 25, 128, 10, 20, 30, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Texture* texture = manager->getTexture(c.id);
        EXPECT_EQ(c.mode, texture->getColorTreatment());
        EXPECT_EQ(c.expected, pixelsOf(texture));
    }

    // The premultiplied tip's levels are averaged on the CPU when it is first drawn.
    Texture* tip = manager->getTexture(361);
    EXPECT_TRUE(tip->hasFlag(Texture::SoftwareMipmap));
    {
        brelo::TextureScope scope(tip, 0, Texture::Sample);
    }
    EXPECT_TRUE(tip->hasFlag(Texture::MipmapValid));
    EXPECT_TRUE(tip->isGenerated());
}

TEST_F(UiTextureTest, ScrambledSkySamplesOpenOnlyWithTheirSeeds) {
    loader->registerTextures(false, false);
    const struct {
        int32_t id;
        std::vector<uint8_t> lowestRow;
    } cases[] = {{73, {200, 230, 250, 255}}, {74, {250, 150, 90, 255}}, {75, {40, 50, 100, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Texture* texture = manager->getTexture(c.id);
        EXPECT_EQ(brelo::Vector(256.0f, 144.0f), texture->getSize());
        const std::vector<uint8_t> pixels = pixelsOf(texture);
        // The sky's horizon colour fills one end row; which end is the texture's row order.
        const std::vector<uint8_t> first(pixels.begin(), pixels.begin() + 4);
        const std::vector<uint8_t> last(pixels.end() - 4, pixels.end());
        EXPECT_TRUE(first == c.lowestRow || last == c.lowestRow);
    }
    // The same bytes under another seed are no picture.
    manager->createTextureFromResource(5, U"anime_day.dat", false, 0, false, Texture::ScrambledResource,
                                       kWrongSeed);
    EXPECT_THROW(manager->getTexture(5)->getSize(), brelo::Exception);
}

}  // namespace
}  // namespace veskpaint::test
