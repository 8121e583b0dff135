#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/sprite/SpriteDrawer.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"

namespace brelo::test {
namespace {

using SpriteDrawerTest = SpriteTest;

std::unique_ptr<Sprite> placedSprite(int32_t id, float x, float y, float w, float h) {
    auto sprite = std::make_unique<Sprite>(id);
    sprite->setPosition(x, y, false);
    sprite->setSize(w, h, false);
    return sprite;
}

TEST_F(SpriteDrawerTest, EachSlotKeepsSixVerticesOfTheStrip) {
    Texture* texture = makeTexture(8, 8, [](int, int) { return Rgba{255, 255, 255, 255}; });
    SpriteManager::getInstance()->registerSprite(10, texture, 0.0f, 0.0f, 4.0f, 4.0f, 1, 0, 0, 1.0f);
    SpriteDrawer drawer(texture->getId());
    drawer.addSprite(placedSprite(10, 2.0f, 3.0f, 4.0f, 5.0f));
    drawer.addSprite(placedSprite(10, 20.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_EQ(2, drawer.getSpriteCount());
    ASSERT_EQ(12u, drawer.getPositions().size());
    const std::vector<Vector> positions(drawer.getPositions().begin(), drawer.getPositions().begin() + 6);
    const std::vector<Vector> expectedPositions = {{2, 3}, {2, 3}, {6, 3}, {2, 8}, {6, 8}, {6, 8}};
    EXPECT_EQ(expectedPositions, positions);
    // The quad's top edge takes the v of the rectangle's bottom edge.
    const std::vector<Vector> coords(drawer.getTexCoords().begin(), drawer.getTexCoords().begin() + 6);
    const std::vector<Vector> expectedCoords = {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}, {0.5f, 0}};
    EXPECT_EQ(expectedCoords, coords);

    const std::vector<Vector> zeros(6, Vector());
    drawer.setSpriteVisible(1, false);
    EXPECT_EQ(zeros, std::vector<Vector>(drawer.getPositions().begin() + 6, drawer.getPositions().end()));
    EXPECT_FALSE(drawer.getSprite(1)->isVisible());
    drawer.setSpriteVisible(1, true);
    EXPECT_EQ(Vector(21, 1), drawer.getPositions()[11]);
    drawer.replaceSprite(0, nullptr);
    EXPECT_EQ(zeros, std::vector<Vector>(drawer.getPositions().begin(), drawer.getPositions().begin() + 6));
    EXPECT_EQ(Vector(0, 0), drawer.getSpriteDisplaySize(0));

    state->setScreenScale(2.0f);
    drawer.setDisplayScale(1.5f);
    EXPECT_EQ(Vector(12, 12), drawer.getSpriteDisplaySize(1));
    drawer.removeLastSprite();
    EXPECT_EQ(1, drawer.getSpriteCount());
    EXPECT_EQ(6u, drawer.getPositions().size());
    drawer.clear();
    EXPECT_EQ(0, drawer.getSpriteCount());
    EXPECT_TRUE(drawer.getPositions().empty());
}

TEST_F(SpriteDrawerTest, DrawsEverySpriteInOneBatchWithTheFirstSpritesColour) {
    // Top row red, bottom row blue, half transparent.
    Texture* texture =
        makeTexture(2, 2, [](int, int y) { return y == 0 ? Rgba{255, 0, 0, 128} : Rgba{0, 0, 255, 128}; });
    SpriteManager::getInstance()->registerSprite(11, texture, 0.0f, 0.0f, 2.0f, 2.0f, 0, 0, 0, 1.0f);
    SpriteDrawer drawer(texture->getId());
    drawer.addSprite(placedSprite(11, 0.0f, 0.0f, 16.0f, 16.0f));
    drawer.addSprite(placedSprite(11, 32.0f, 0.0f, 16.0f, 16.0f));
    clearWindow();
    drawer.draw();
    const struct {
        int x, y;
        Rgba expected;
    } cases[] = {{4, 2, {0, 0, 255, 128}}, {4, 13, {255, 0, 0, 128}}, {36, 2, {0, 0, 255, 128}},
                 {44, 13, {255, 0, 0, 128}}, {24, 8, {0, 0, 0, 0}},   {4, 20, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_TRUE(pixelsNear(pixelAt(c.x, c.y), c.expected, 1, 0));
    }

    // The drawer's alpha and colour reach the batch as they reach a single sprite.
    drawer.setAlpha(0.5f);
    clearWindow();
    drawer.draw();
    EXPECT_TRUE(pixelsNear(pixelAt(36, 2), Rgba{0, 0, 255, 64}, 1, 1));
    drawer.setColor(Color(0, 255, 255, 255));
    clearWindow();
    drawer.draw();
    EXPECT_TRUE(pixelsNear(pixelAt(44, 13), Rgba{0, 0, 0, 64}, 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(44, 2), Rgba{0, 0, 255, 64}, 1, 1));
}

TEST_F(SpriteDrawerTest, WithoutAValidSpriteItDrawsUnblendedAndNearest) {
    // Red left, blue right, half transparent; the entry asks for blending and smoothing.
    Texture* texture =
        makeTexture(2, 1, [](int x, int) { return x == 0 ? Rgba{255, 0, 0, 128} : Rgba{0, 0, 255, 128}; });
    SpriteManager::getInstance()->registerSprite(12, texture, 0.0f, 0.0f, 2.0f, 1.0f, 2, 1, 1, 1.0f);
    auto sprite = placedSprite(12, 0.0f, 0.0f, 32.0f, 8.0f);
    sprite->setSpriteId(4000);
    ASSERT_EQ(Sprite::kNoSprite, sprite->getSpriteId());
    SpriteDrawer drawer(texture->getId());
    drawer.addSprite(std::move(sprite));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawer.draw();
    EXPECT_TRUE(pixelsNear(pixelAt(15, 4), Rgba{255, 0, 0, 128}, 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(16, 4), Rgba{0, 0, 255, 128}, 1, 0));
}

}  // namespace
}  // namespace brelo::test
