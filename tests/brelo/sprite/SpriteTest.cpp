#include <array>
#include <memory>

#include "brelo/component/ComponentView.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/sprite/Sprite.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"

namespace brelo::test {
namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhitePixel{255, 255, 255, 255};
const Rgba kClear{0, 0, 0, 0};

// A screen that only lets components cache their drawing.
class CachingView : public ComponentView {
public:
    Component* getComponent() override { return nullptr; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return nullptr; }
    int32_t getLayoutDirection() const override { return 0; }
    CacheSuppressor* getEngine() const override { return nullptr; }
};

class SpriteDrawTest : public SpriteTest {
protected:
    // Four 2 x 2 quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    Texture* quadrantTexture() {
        return makeTexture(4, 4, [](int x, int y) {
            if (y < 2) {
                return x < 2 ? kRed : kGreen;
            }
            return x < 2 ? kBlue : kWhitePixel;
        });
    }
};

TEST_F(SpriteDrawTest, TakesTextureRectangleSizeAndFiltersFromTheTable) {
    Texture* texture = makeTexture(16, 8, [](int, int) { return kWhitePixel; });
    SpriteManager* table = SpriteManager::getInstance();
    table->registerSprite(7, texture, 4.0f, 2.0f, 8.0f, 4.0f, 2, 0, 1, 1.0f);
    // Half the points at twice the scale: the same texels.
    table->registerSprite(8, texture, 2.0f, 1.0f, 4.0f, 2.0f, 3, 1, 0, 2.0f);

    Sprite sprite(7);
    EXPECT_EQ(7, sprite.getSpriteId());
    EXPECT_EQ(texture, sprite.getTexture());
    EXPECT_EQ(Vector(8.0f, 4.0f), sprite.getSize());
    EXPECT_EQ(2, sprite.getBlendType());
    EXPECT_EQ(0, sprite.getMagFilter());
    EXPECT_EQ(1, sprite.getMinFilter());
    const SpriteTexCoords first = sprite.getTexCoords();
    EXPECT_FLOAT_EQ(0.25f, first.left);
    EXPECT_FLOAT_EQ(0.75f, first.right);
    EXPECT_FLOAT_EQ(0.25f, first.top);
    EXPECT_FLOAT_EQ(0.75f, first.bottom);

    // Switching keeps the size the sprite was given; an unknown id only drops the id.
    sprite.setSpriteId(8);
    EXPECT_EQ(8, sprite.getSpriteId());
    EXPECT_EQ(Vector(8.0f, 4.0f), sprite.getSize());
    EXPECT_EQ(Vector(4.0f, 2.0f), sprite.getSpriteSize());
    EXPECT_EQ(3, sprite.getBlendType());
    EXPECT_FLOAT_EQ(first.left, sprite.getTexCoords().left);
    EXPECT_FLOAT_EQ(first.bottom, sprite.getTexCoords().bottom);
    sprite.setSpriteId(1500);
    EXPECT_EQ(Sprite::kNoSprite, sprite.getSpriteId());
    EXPECT_EQ(texture, sprite.getTexture());
    EXPECT_EQ(Vector(0.0f, 0.0f), sprite.getSpriteSize());

    Sprite unknown(1500);
    EXPECT_EQ(Sprite::kNoSprite, unknown.getSpriteId());
    EXPECT_EQ(nullptr, unknown.getTexture());
    EXPECT_FALSE(unknown.hasTexCoords());
    EXPECT_EQ(Vector(0.0f, 0.0f), unknown.getSize());
}

TEST_F(SpriteDrawTest, DrawsItsRectangleUprightStretchedOverItsSize) {
    SpriteManager::getInstance()->registerSprite(3, quadrantTexture(), 0.0f, 0.0f, 4.0f, 4.0f, 0, 0, 0, 1.0f);
    Sprite sprite(3);
    sprite.setPosition(8.0f, 8.0f, false);
    sprite.setSize(32.0f, 16.0f, false);
    clearWindow();
    sprite.drawWithCache();
    const struct {
        int x, y;
        Rgba expected;
    } cases[] = {{9, 9, kRed},        {38, 9, kGreen},  {9, 22, kBlue},  {38, 22, kWhitePixel},
                 {7, 9, kClear},      {40, 9, kClear},  {9, 7, kClear},  {9, 24, kClear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_TRUE(pixelsNear(pixelAt(c.x, c.y), c.expected, 1, 0));
    }
}

TEST_F(SpriteDrawTest, NothingIsDrawnWithoutAValidIdOrWhenHidden) {
    SpriteManager::getInstance()->registerSprite(3, quadrantTexture(), 0.0f, 0.0f, 4.0f, 4.0f, 0, 0, 0, 1.0f);
    Sprite hidden(3);
    hidden.setSize(16.0f, 16.0f, false);
    hidden.setVisible(false, false);
    Sprite dropped(3);
    dropped.setSize(16.0f, 16.0f, false);
    dropped.setSpriteId(2000);
    Sprite empty;
    empty.setSize(16.0f, 16.0f, false);
    clearWindow();
    hidden.drawCore();
    dropped.drawWithCache();
    empty.drawWithCache();
    EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 64, 64), solidPixels(64, 64, 0, 0, 0, 0), 64, 0));
}

TEST_F(SpriteDrawTest, ColoursFollowTheComponentAlpha) {
    Sprite sprite;
    sprite.setColor(Color(10, 20, 30, 200));
    ASSERT_NE(nullptr, sprite.getEffectiveColors());
    EXPECT_EQ(Color(10, 20, 30, 200), sprite.getEffectiveColors()[3]);
    sprite.setAlpha(0.5f);
    EXPECT_EQ(Color(10, 20, 30, 100), sprite.getEffectiveColors()[0]);
    EXPECT_EQ(Color(10, 20, 30, 200), sprite.getBaseColors()[0]);
    // New colours under an alpha below 1 are scaled at once.
    const Color corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 51}, {0, 0, 255, 1}, {9, 9, 9, 0}};
    sprite.setVertexColors(corners);
    const Color expected[4] = {{255, 0, 0, 127}, {0, 255, 0, 25}, {0, 0, 255, 0}, {9, 9, 9, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i], sprite.getEffectiveColors()[i]) << i;
    }
    sprite.setAlpha(1.0f);
    EXPECT_EQ(corners[1], sprite.getEffectiveColors()[1]);
    sprite.setVertexColors(nullptr);
    EXPECT_EQ(nullptr, sprite.getBaseColors());
    EXPECT_EQ(nullptr, sprite.getEffectiveColors());
}

TEST_F(SpriteDrawTest, VertexColoursTintTheirCornersAndAlphaTintsWhite) {
    Texture* white = makeTexture(2, 2, [](int, int) { return kWhitePixel; });
    SpriteManager::getInstance()->registerSprite(4, white, 0.0f, 0.0f, 2.0f, 2.0f, 0, 0, 0, 1.0f);
    Sprite sprite(4);
    sprite.setSize(64.0f, 64.0f, false);
    const Color corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    sprite.setVertexColors(corners);
    clearWindow();
    sprite.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(0, 0), kRed, 1, 8));
    EXPECT_TRUE(pixelsNear(pixelAt(63, 0), kGreen, 1, 8));
    EXPECT_TRUE(pixelsNear(pixelAt(0, 63), kBlue, 1, 8));
    EXPECT_TRUE(pixelsNear(pixelAt(63, 63), kWhitePixel, 1, 8));

    // Without colours the sprite is drawn in white at the component's alpha.
    sprite.setVertexColors(nullptr);
    sprite.setAlpha(0.4f);
    clearWindow();
    sprite.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(30, 30), Rgba{255, 255, 255, 102}, 1, 1));
}

TEST_F(SpriteDrawTest, InterfaceBlendingKeepsACachedSpriteVisible) {
    Texture* texture = makeTexture(2, 2, [](int, int) { return Rgba{200, 100, 50, 255}; });
    SpriteManager::getInstance()->registerSprite(5, texture, 0.0f, 0.0f, 2.0f, 2.0f, 1, 0, 0, 1.0f);
    CachingView view;
    Sprite sprite(5);
    sprite.setView(&view);
    sprite.setPosition(10.0f, 10.0f, false);
    sprite.setSize(20.0f, 20.0f, false);
    sprite.setIsCacheEnabled(true);
    ASSERT_TRUE(sprite.shouldUseCache());
    // The cache is drawn back premultiplied: an opaque sprite must cover what lies below.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    sprite.drawWithCache();
    ASSERT_NE(nullptr, sprite.getCache());
    EXPECT_TRUE(pixelsNear(pixelAt(20, 20), Rgba{200, 100, 50, 255}, 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(5, 5), Rgba{0, 0, 255, 255}, 1, 0));
}

}  // namespace
}  // namespace brelo::test
