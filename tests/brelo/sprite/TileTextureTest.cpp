#include "brelo/sprite/TileTexture.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"

namespace brelo::test {
namespace {

using TileTextureTest = SpriteTest;

TEST_F(TileTextureTest, RepeatsAtOneTexelPerScreenScaleUnits) {
    Texture* texture = makeTexture(32, 32, [](int, int) { return Rgba{255, 255, 255, 255}; });
    state->setScreenScale(2.0f);
    TileTexture tile(texture);
    tile.setSize(100.0f, 50.0f, false);
    const Vector expectedPositions[4] = {{0, 50}, {100, 50}, {0, 0}, {100, 0}};
    const Vector expectedCoords[4] = {{0, 3.125f}, {6.25f, 3.125f}, {0, 0}, {6.25f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expectedPositions[i], tile.getPositions()[i]) << i;
        EXPECT_EQ(expectedCoords[i], tile.getTexCoords()[i]) << i;
    }
    // A new texture waits for the next size change.
    Texture* larger = makeTexture(64, 16, [](int, int) { return Rgba{255, 255, 255, 255}; });
    tile.setTexture(larger);
    EXPECT_EQ(Vector(6.25f, 3.125f), tile.getTexCoords()[1]);
    tile.setWidth(64.0f, false);
    EXPECT_EQ(Vector(2.0f, 6.25f), tile.getTexCoords()[1]);
    tile.setHeight(8.0f, false);
    EXPECT_EQ(Vector(2.0f, 1.0f), tile.getTexCoords()[1]);
}

TEST_F(TileTextureTest, FillsItsAreaWithTheRepeatedTexture) {
    // Red, green over blue, white.
    Texture* texture = makeTexture(2, 2, [](int x, int y) {
        if (y == 0) {
            return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        }
        return x == 0 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255};
    });
    TileTexture tile(texture);
    tile.magFilter = 0;
    tile.minFilter = 0;
    tile.setPosition(4.0f, 6.0f, false);
    tile.setSize(7.0f, 5.0f, false);
    clearWindow();
    tile.drawWithCache();
    const Rgba red{255, 0, 0, 255};
    const Rgba green{0, 255, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    const Rgba white{255, 255, 255, 255};
    const Rgba clear{0, 0, 0, 0};
    const struct {
        int x, y;
        Rgba expected;
    } cases[] = {{4, 6, red},   {5, 6, green}, {6, 6, red},  {10, 6, red},  {4, 7, blue},  {5, 7, white},
                 {4, 8, red},   {10, 10, red}, {11, 6, clear}, {4, 11, clear}, {3, 6, clear}, {4, 5, clear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_TRUE(pixelsNear(pixelAt(c.x, c.y), c.expected, 1, 0));
    }
}

TEST_F(TileTextureTest, VertexColoursAndAlphaTintTheTiles) {
    Texture* texture = makeTexture(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; });
    TileTexture tile(texture);
    tile.setSize(64.0f, 64.0f, false);
    const Color corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    tile.setVertexColors(corners);
    clearWindow();
    tile.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(0, 0), Rgba{255, 0, 0, 255}, 1, 8));
    EXPECT_TRUE(pixelsNear(pixelAt(63, 0), Rgba{0, 255, 0, 255}, 1, 8));
    EXPECT_TRUE(pixelsNear(pixelAt(0, 63), Rgba{0, 0, 255, 255}, 1, 8));
    tile.setAlpha(0.5f);
    clearWindow();
    tile.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(63, 63), Rgba{255, 255, 255, 127}, 1, 8));
    tile.setVertexColors(nullptr);
    tile.setVisible(false, false);
    clearWindow();
    tile.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(30, 30), Rgba{0, 0, 0, 0}, 1, 0));
    tile.setVisible(true, false);
    tile.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(30, 30), Rgba{255, 255, 255, 127}, 1, 0));
}

}  // namespace
}  // namespace brelo::test
