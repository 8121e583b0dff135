#include "brelo/engine/Exception.h"
#include "brelo/gl/SpriteManager.h"
#include "gtest/gtest.h"

namespace brelo::test {
namespace {

class SpriteManagerTest : public ::testing::Test {
protected:
    void TearDown() override { SpriteManager::destroyInstance(); }
};

TEST_F(SpriteManagerTest, RegisteredSpritesAreFoundByIdAndTheTableGrows) {
    SpriteManager* sprites = SpriteManager::getInstance();
    EXPECT_EQ(nullptr, sprites->getSpriteInfo(0));
    EXPECT_EQ(nullptr, sprites->getSpriteInfo(-1));
    EXPECT_EQ(Vector(0.0f, 0.0f), SpriteManager::getSpriteSizeOf(5));
    sprites->registerSprite(5, nullptr, 1.0f, 2.0f, 30.0f, 40.0f, 1, 0, 0, 2.0f);
    EXPECT_EQ(Vector(30.0f, 40.0f), sprites->getSpriteSize(5));
    EXPECT_EQ(2.0f, sprites->getSpriteInfo(5)->scale);
    sprites->registerSprite(3000, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, 1, 1, 1.0f);
    EXPECT_NE(nullptr, sprites->getSpriteInfo(3000));
    EXPECT_EQ(nullptr, sprites->getSpriteInfo(3001));
    sprites->removeSprite(5);
    sprites->removeSprite(-4);
    EXPECT_EQ(0.0f, sprites->getSpriteWidth(5));
    try {
        sprites->registerSprite(-1, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, 1, 1, 1.0f);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("spriteId < 0", e.getMessage().toUtf8());
        EXPECT_EQ(SpriteManager::kInvalidIdCode, e.getCode());
    }
}

TEST_F(SpriteManagerTest, GridsAndNinePatchesCutTheirCells) {
    SpriteManager* sprites = SpriteManager::getInstance();
    // Three columns of 10 with gaps of 2 in a width of 34.
    sprites->registerSpriteGrid(100, nullptr, 4.0f, 6.0f, 34.0f, 22.0f, 3, 2, -1, 2.0f, 1, 0, 0, 1.0f);
    EXPECT_EQ(10.0f, sprites->getSpriteWidth(100));
    EXPECT_EQ(10.0f, sprites->getSpriteHeight(100));
    EXPECT_EQ(28.0f, sprites->getSpriteInfo(102)->x);
    EXPECT_EQ(18.0f, sprites->getSpriteInfo(103)->y);
    EXPECT_NE(nullptr, sprites->getSpriteInfo(105));
    EXPECT_EQ(nullptr, sprites->getSpriteInfo(106));

    sprites->registerNinePatch(200, nullptr, 0.0f, 0.0f, 30.0f, 20.0f, 5.0f, 4.0f, 6.0f, 3.0f, 1, 0, 0, 1.0f);
    EXPECT_EQ(Vector(5.0f, 4.0f), sprites->getSpriteSize(200));
    EXPECT_EQ(Vector(19.0f, 13.0f), sprites->getSpriteSize(204));
    EXPECT_EQ(24.0f, sprites->getSpriteInfo(208)->x);
    EXPECT_EQ(17.0f, sprites->getSpriteInfo(208)->y);
    sprites->registerNinePatch(300, nullptr, 0.0f, 0.0f, 30.0f, 20.0f, 5.0f, 0.0f, 6.0f, 0.0f, 1, 0, 0, 1.0f);
    EXPECT_EQ(Vector(19.0f, 20.0f), sprites->getSpriteSize(301));
    EXPECT_EQ(nullptr, sprites->getSpriteInfo(303));
    sprites->registerNinePatch(400, nullptr, 0.0f, 0.0f, 30.0f, 20.0f, 5.0f, 4.0f, 0.0f, 3.0f, 1, 0, 0, 1.0f);
    EXPECT_EQ(Vector(30.0f, 20.0f), sprites->getSpriteSize(400));
    EXPECT_EQ(nullptr, sprites->getSpriteInfo(401));
}

TEST_F(SpriteManagerTest, FontBaseIdsByKind) {
    SpriteManager* sprites = SpriteManager::getInstance();
    EXPECT_EQ(-1, sprites->getFontBaseSpriteId(0));
    sprites->setFontBaseSpriteIds(10, 20, 30, 40, 50, 60);
    EXPECT_EQ(10, sprites->getFontBaseSpriteId(0));
    EXPECT_EQ(60, sprites->getFontBaseSpriteId(5));
    EXPECT_EQ(-1, sprites->getFontBaseSpriteId(6));
}

}  // namespace
}  // namespace brelo::test
