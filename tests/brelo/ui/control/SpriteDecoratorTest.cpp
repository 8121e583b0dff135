#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/SpriteDecorator.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// A 4 x 2 texture, red on the left half and green on the right; the sprite is the green half.
class SpriteDecoratorTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kSpriteId = 2000;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        for (int i = 0; i < 8; ++i) {
            const bool right = (i % 4) >= 2;
            pixels.insert(pixels.end(), {static_cast<uint8_t>(right ? 0 : 255), static_cast<uint8_t>(right ? 255 : 0),
                                         0, 255});
        }
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(), Vector(4.0f, 2.0f));
        SpriteManager::getInstance()->registerSprite(kSpriteId, texture.get(), 2.0f, 0.0f, 2.0f, 2.0f, 1, 0, 0, 1.0f);
    }

    void TearDown() override {
        SpriteManager::getInstance()->removeSprite(kSpriteId);
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> texture;
};

TEST_F(SpriteDecoratorTest, PlacesTheIconAtEachOfNinePlacesWithinTheMargins) {
    SpriteDecorator decorator(kSpriteId);
    EXPECT_FLOAT_EQ(decorator.getSize().x, 2.0f);
    EXPECT_FLOAT_EQ(decorator.getTexCoords()[0].x, 0.5f);
    EXPECT_FLOAT_EQ(decorator.getTexCoords()[3].x, 1.0f);
    EXPECT_FLOAT_EQ(decorator.getTexCoords()[3].y, 1.0f);
    decorator.setSize({10.0f, 6.0f});
    decorator.setMargin(0, 1.0f);
    decorator.setMargin(1, 2.0f);
    decorator.setMargin(2, 3.0f);
    decorator.setMargin(3, 4.0f);
    decorator.setMargin(3, -5.0f);
    decorator.setMargin(4, 9.0f);
    Control control(0.0f, 0.0f, 50.0f, 30.0f);
    struct Case {
        int type;
        float x;
        float y;
    };
    const Case cases[] = {
        {0, 20.0f, 1.0f},  {1, 38.0f, 12.0f}, {2, 20.0f, 21.0f}, {3, 4.0f, 12.0f},  {4, 20.0f, 12.0f},
        {5, 4.0f, 1.0f},   {6, 38.0f, 1.0f},  {7, 4.0f, 21.0f},  {8, 38.0f, 21.0f}, {9, 38.0f, 21.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        decorator.setPositionType(c.type);
        decorator.decorate(&control);
        EXPECT_FLOAT_EQ(decorator.getPosition().x, c.x);
        EXPECT_FLOAT_EQ(decorator.getPosition().y, c.y);
    }
}

TEST_F(SpriteDecoratorTest, DrawsOnlyItsPartOfTheTextureOverTheControl) {
    Control control(0.0f, 0.0f, 40.0f, 40.0f);
    auto decorator = std::make_unique<SpriteDecorator>(kSpriteId);
    decorator->setSize({10.0f, 10.0f});
    control.addDecorator(std::move(decorator));
    control.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(35, 5), solidPixels(1, 1, 0, 255, 0, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(31, 1), solidPixels(1, 1, 0, 255, 0, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(28, 5), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(35, 12), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

TEST_F(SpriteDecoratorTest, AnIdMissingFromTheTableDrawsNothing) {
    Control control(0.0f, 0.0f, 40.0f, 40.0f);
    control.addDecorator(std::make_unique<SpriteDecorator>(kSpriteId + 1));
    control.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(35, 5), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

}  // namespace
}  // namespace brelo::test
