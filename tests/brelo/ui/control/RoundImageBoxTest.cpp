#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/ui/control/RoundImageBox.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

struct RoundBoxRgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

constexpr RoundBoxRgb kRoundBoxClear{0, 0, 0};
constexpr RoundBoxRgb kRoundBoxRed{255, 0, 0};
constexpr RoundBoxRgb kRoundBoxGreen{0, 255, 0};
constexpr RoundBoxRgb kRoundBoxBlue{0, 0, 255};

// The frame is a 24 x 24 white image cut into nine 8 x 8 pieces, its corners rounded with
// radius 8; the clip component is a 48 x 48 control at the surface's origin.
class RoundImageBoxTest : public BasicControlDrawTest {
protected:
    static constexpr int kFrameImageSize = 24;
    static constexpr float kFramePiece = 8.0f;
    static constexpr int32_t kBackgroundSpriteId = 5300;
    static constexpr int32_t kFrameBlendType = 3;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        for (int y = 0; y < kFrameImageSize; ++y) {
            for (int x = 0; x < kFrameImageSize; ++x) {
                const float cx = std::clamp(static_cast<float>(x) + 0.5f, kFramePiece, 16.0f);
                const float cy = std::clamp(static_cast<float>(y) + 0.5f, kFramePiece, 16.0f);
                const float dx = static_cast<float>(x) + 0.5f - cx;
                const float dy = static_cast<float>(y) + 0.5f - cy;
                const bool inside = dx * dx + dy * dy <= kFramePiece * kFramePiece;
                const size_t at = (static_cast<size_t>(y) * kFrameImageSize + x) * 4;
                frameBytes[at] = frameBytes[at + 1] = frameBytes[at + 2] = 255;
                frameBytes[at + 3] = inside ? 255 : 0;
            }
        }
        TextureManager* textures = GlState::getInstance()->getTextureManager();
        frameTexture = textures->createPixelTexture(frameBytes.data(), Vector(24.0f, 24.0f));
        for (int k = 0; k < 9; ++k) {
            SpriteManager::getInstance()->registerSprite(RoundImageBox::kFrameFirstSpriteId + k, frameTexture.get(),
                                                         kFramePiece * static_cast<float>(k % 3),
                                                         kFramePiece * static_cast<float>(k / 3), kFramePiece,
                                                         kFramePiece, kFrameBlendType, 0, 0, 1.0f);
        }
        clip = std::make_unique<Control>(1, 0.0f, 0.0f, 48.0f, 48.0f);
    }

    void TearDown() override {
        clip.reset();
        for (int k = 0; k < 9; ++k) {
            SpriteManager::getInstance()->removeSprite(RoundImageBox::kFrameFirstSpriteId + k);
        }
        SpriteManager::getInstance()->removeSprite(kBackgroundSpriteId);
        frameTexture.reset();
        textures.clear();
        BasicControlDrawTest::TearDown();
    }

    // A texture of width x height pixels in the given colours, row by row.
    Texture* makeTexture(int width, int height, const std::vector<RoundBoxRgb>& colors) {
        auto bytes = std::make_unique<std::vector<uint8_t>>();
        for (const RoundBoxRgb& c : colors) {
            bytes->insert(bytes->end(), {c.r, c.g, c.b, 255});
        }
        TextureManager* manager = GlState::getInstance()->getTextureManager();
        textures.push_back({std::move(bytes), nullptr});
        textures.back().texture = manager->createPixelTexture(
            textures.back().bytes->data(), Vector(static_cast<float>(width), static_cast<float>(height)));
        return textures.back().texture.get();
    }

    RoundImageBox* addBox(Texture* image, float x, float y, float width, float height) {
        auto owned = std::make_unique<RoundImageBox>(image, false);
        RoundImageBox* box = owned.get();
        box->setPosition(x, y, true);
        box->setSize(width, height, true);
        clip->addChild(std::move(owned));
        box->setClipComponent(clip.get());
        return box;
    }

    void draw() {
        GlState::getInstance()->clear(GlState::kClearColor);
        clip->layoutIfNeeded();
        clip->drawWithCache();
    }

    // The interface blending keeps the surface's alpha, 0 here.
    static void expectPixel(int x, int y, RoundBoxRgb expected) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        EXPECT_TRUE(pixelsNear(pixelAt(x, y), solidPixels(1, 1, expected.r, expected.g, expected.b, 0), 1, 3));
    }

    struct OwnedTexture {
        std::unique_ptr<std::vector<uint8_t>> bytes;
        std::unique_ptr<Texture> texture;
    };

    std::vector<uint8_t> frameBytes = std::vector<uint8_t>(kFrameImageSize * kFrameImageSize * 4, 0);
    std::unique_ptr<Texture> frameTexture;
    std::vector<OwnedTexture> textures;
    std::unique_ptr<Control> clip;
};

TEST_F(RoundImageBoxTest, TheRectangleMaskIsOpaqueInsideATransparentRing) {
    RoundImageBox* box = addBox(nullptr, 0.0f, 0.0f, 10.0f, 10.0f);
    const PlainImageInner<true>& mask = box->getMaskImage();
    ASSERT_EQ(mask.getSize(), Vector(8.0f, 8.0f));
    const uint8_t* pixels = mask.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    auto pixel = [pixels](int x, int y) { return pixels + (y * 8 + x) * 4; };
    EXPECT_EQ(pixel(0, 0)[3], 0);
    EXPECT_EQ(pixel(7, 3)[3], 0);
    EXPECT_EQ(pixel(3, 7)[3], 0);
    for (const uint8_t* inner : {pixel(1, 1), pixel(6, 6)}) {
        EXPECT_EQ(std::vector<uint8_t>(inner, inner + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
    }
    const float* insets = box->getFrameInsets();
    EXPECT_EQ(std::vector<float>(insets, insets + 4), (std::vector<float>{8.0f, 8.0f, 8.0f, 8.0f}));
    EXPECT_EQ(RoundImageBox::getFrameBlendType(), kFrameBlendType);
}

TEST_F(RoundImageBoxTest, OnlyAnAncestorBecomesTheClipComponent) {
    RoundImageBox* box = addBox(nullptr, 0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_EQ(box->getClipComponent(), clip.get());
    Control stranger(2, 0.0f, 0.0f, 48.0f, 48.0f);
    box->setClipComponent(&stranger);
    EXPECT_EQ(box->getClipComponent(), nullptr);
    box->setClipComponent(clip.get());
    box->setClipComponent(nullptr);
    EXPECT_EQ(box->getClipComponent(), nullptr);
}

TEST_F(RoundImageBoxTest, TheClipComponentsRoundedCornersCutTheImage) {
    addBox(makeTexture(2, 2, {kRoundBoxRed, kRoundBoxRed, kRoundBoxRed, kRoundBoxRed}), 0.0f, 0.0f, 48.0f, 48.0f);
    draw();
    for (const auto& [x, y] : {std::pair{1, 1}, {46, 1}, {1, 46}, {46, 46}}) {
        expectPixel(x, y, kRoundBoxClear);
    }
    for (const auto& [x, y] : {std::pair{24, 24}, {24, 1}, {1, 24}, {46, 24}, {4, 4}}) {
        expectPixel(x, y, kRoundBoxRed);
    }
}

TEST_F(RoundImageBoxTest, NothingIsDrawnOutsideTheBoxWithinTheClipComponent) {
    Texture* red = makeTexture(2, 2, {kRoundBoxRed, kRoundBoxRed, kRoundBoxRed, kRoundBoxRed});
    RoundImageBox* box = addBox(red, 10.0f, 10.0f, 20.0f, 20.0f);
    draw();
    expectPixel(20, 20, kRoundBoxRed);
    expectPixel(11, 11, kRoundBoxRed);  // the box's own corners are square
    expectPixel(5, 20, kRoundBoxClear);
    expectPixel(31, 20, kRoundBoxClear);
    expectPixel(20, 32, kRoundBoxClear);

    box->setIsContentHidden(true);
    draw();
    expectPixel(20, 20, kRoundBoxClear);
}

// A 2 x 1 image, red then green, on a 40 x 20 box at (4, 4): the quarter turns start the
// image at each corner in turn, so the red half moves round the box.
TEST_F(RoundImageBoxTest, QuarterTurnsStartTheImageAtEachCornerInTurn) {
    struct Case {
        int turns;
        RoundBoxRgb topLeft;
        RoundBoxRgb topRight;
        RoundBoxRgb bottomLeft;
        RoundBoxRgb bottomRight;
    };
    const Case cases[] = {
        {0, kRoundBoxRed, kRoundBoxGreen, kRoundBoxRed, kRoundBoxGreen},
        {1, kRoundBoxRed, kRoundBoxRed, kRoundBoxGreen, kRoundBoxGreen},
        {2, kRoundBoxGreen, kRoundBoxRed, kRoundBoxGreen, kRoundBoxRed},
        {3, kRoundBoxGreen, kRoundBoxGreen, kRoundBoxRed, kRoundBoxRed},
    };
    RoundImageBox* box = addBox(makeTexture(2, 1, {kRoundBoxRed, kRoundBoxGreen}), 4.0f, 4.0f, 40.0f, 20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        box->imageQuarterTurns = c.turns;
        draw();
        expectPixel(4 + 10, 4 + 5, c.topLeft);
        expectPixel(4 + 30, 4 + 5, c.topRight);
        expectPixel(4 + 10, 4 + 15, c.bottomLeft);
        expectPixel(4 + 30, 4 + 15, c.bottomRight);
        // The turned mask still covers exactly the box.
        expectPixel(4 + 41, 4 + 10, kRoundBoxClear);
        expectPixel(4 + 20, 4 + 21, kRoundBoxClear);
    }
}

// Turned a quarter about its origin at (44, 4), the 40 x 20 box covers x 24..44, y 4..44,
// its image running down the surface.
TEST_F(RoundImageBoxTest, ATurnedBoxDrawsItsImageTurnedWithIt) {
    RoundImageBox* box = addBox(makeTexture(2, 1, {kRoundBoxRed, kRoundBoxGreen}), 44.0f, 4.0f, 40.0f, 20.0f);
    box->setRotation(90.0f, true);
    draw();
    expectPixel(39, 14, kRoundBoxRed);
    expectPixel(39, 34, kRoundBoxGreen);
    expectPixel(28, 34, kRoundBoxGreen);
    expectPixel(20, 14, kRoundBoxClear);
    expectPixel(46, 14, kRoundBoxClear);
}

TEST_F(RoundImageBoxTest, BackgroundsComeFromTheTileOrElseTheBackgroundSprite) {
    RoundImageBox* box = addBox(nullptr, 0.0f, 0.0f, 48.0f, 48.0f);
    draw();
    expectPixel(24, 24, kRoundBoxClear);

    Texture* blue = makeTexture(1, 1, {kRoundBoxBlue});
    SpriteManager::getInstance()->registerSprite(kBackgroundSpriteId, blue, 0, 0, 1, 1, 1, 0, 0, 1.0f);
    box->backgroundSpriteId = kBackgroundSpriteId;
    draw();
    expectPixel(24, 24, kRoundBoxBlue);
    expectPixel(1, 1, kRoundBoxClear);

    // The tile repeats at its natural size and wins over the sprite.
    ASSERT_FLOAT_EQ(GlState::getInstance()->getScreenScale(), 1.0f);
    box->setTileTexture(makeTexture(2, 1, {kRoundBoxRed, kRoundBoxGreen}), 1, 0, 0);
    draw();
    expectPixel(20, 24, kRoundBoxRed);
    expectPixel(21, 24, kRoundBoxGreen);
    expectPixel(40, 24, kRoundBoxRed);
    box->setTileTexture(nullptr, 1, 0, 0);
    EXPECT_EQ(box->getTileTexture(), nullptr);
}

TEST_F(RoundImageBoxTest, HitsFollowTheClipComponent) {
    struct Case {
        const char* name;
        Vector point;
        bool clipOnly;
        bool inside;
    };
    // The box at (30, 30), 40 x 40, reaches beyond the 48 x 48 clip component.
    const Case cases[] = {
        {"in both", {40, 40}, true, true},
        {"in both, both asked", {40, 40}, false, true},
        {"in the box only", {60, 40}, true, false},
        {"in the clip only", {10, 10}, true, true},
        {"in the clip only, both asked", {10, 10}, false, false},
    };
    RoundImageBox* box = addBox(nullptr, 30.0f, 30.0f, 40.0f, 40.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setHitTestsClipOnly(c.clipOnly);
        EXPECT_EQ(box->containsPoint(c.point), c.inside);
        EXPECT_EQ(box->containsRelativePoint(c.point - box->getPosition()), c.inside);
    }
    box->setClipComponent(nullptr);
    EXPECT_TRUE(box->containsPoint(Vector(60, 40)));
    EXPECT_FALSE(box->containsPoint(Vector(10, 10)));
}

TEST_F(RoundImageBoxTest, TheFrameStripRunsRoundTheNinePieces) {
    Vector texCoords[RoundImageBox::kFrameStripVertexCount];
    Vector positions[RoundImageBox::kFrameStripVertexCount];
    const float insets[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_EQ(RoundImageBox::buildFrameStrip(RoundImageBox::kFrameFirstSpriteId, texCoords, positions,
                                             Rectangle(5.0f, 6.0f, 100.0f, 50.0f), insets),
              22);
    EXPECT_EQ(positions[0], Vector(5.0f, 6.0f));
    EXPECT_EQ(positions[3], Vector(9.0f, 7.0f));
    EXPECT_EQ(positions[7], Vector(105.0f, 7.0f));
    EXPECT_EQ(positions[8], Vector(105.0f, 53.0f));
    EXPECT_EQ(positions[15], Vector(5.0f, 56.0f));
    EXPECT_EQ(positions[18], Vector(103.0f, 53.0f));
    EXPECT_EQ(positions[21], Vector(105.0f, 56.0f));
    // Shared edges take the same coordinates from either piece.
    const float third = 1.0f / 3.0f;
    EXPECT_EQ(texCoords[0], Vector(0.0f, 0.0f));
    EXPECT_EQ(texCoords[7], Vector(1.0f, third));
    EXPECT_EQ(texCoords[12], Vector(third, 2.0f * third));
    EXPECT_EQ(texCoords[21], Vector(1.0f, 1.0f));
    EXPECT_EQ(RoundImageBox::buildFrameStrip(RoundImageBox::kFrameFirstSpriteId, texCoords, positions,
                                             Rectangle(0.0f, 0.0f, 0.0f, 0.0f), insets),
              22);

    Vector corners[4];
    Vector centre;
    EXPECT_EQ(RoundImageBox::getSpriteTextureCoordinates(RoundImageBox::kFrameFirstSpriteId + 4, corners, &centre),
              frameTexture.get());
    EXPECT_EQ(corners[1], Vector(third, 2.0f * third));
    EXPECT_EQ(corners[2], Vector(2.0f * third, third));
    EXPECT_EQ(centre, Vector(0.5f, 0.5f));
}

}  // namespace
}  // namespace brelo::test
