#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/widget/FrameControl.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class FrameControlTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kSprite = 300;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(texels.data(), Vector(40.0f, 20.0f));
        SpriteManager::getInstance()->registerSprite(kSprite, texture.get(), 20, 0, 20, 20, 1, 0, 0, 1.0f);
    }

    void TearDown() override {
        SpriteManager::getInstance()->removeSprite(kSprite);
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    std::vector<uint8_t> texels = std::vector<uint8_t>(40 * 20 * 4, 255);
    std::unique_ptr<Texture> texture;
};

TEST_F(FrameControlTest, StartsWithoutSpriteAndCornersAtTheOrigin) {
    FrameControl frame;
    EXPECT_EQ(frame.getSpriteId(), -1);
    EXPECT_FLOAT_EQ(frame.getBorderTop(), 1.0f);
    EXPECT_FLOAT_EQ(frame.getBorderLeft(), 1.0f);
    for (const Vector& corner : frame.corners) {
        EXPECT_FLOAT_EQ(corner.x, 0.0f);
        EXPECT_FLOAT_EQ(corner.y, 0.0f);
    }
    frame.setSpriteId(kSprite);
    std::vector<Vector> positions;
    std::vector<Vector> coords;
    ASSERT_TRUE(frame.collectPieces(&positions, &coords));
    EXPECT_TRUE(positions.empty());
    frame.drawWithCache();
}

TEST_F(FrameControlTest, SidesArePiecedByTheRegionsTheyCross) {
    FrameControl frame;
    frame.setSize(100.0f, 60.0f, false);
    frame.setSpriteId(kSprite);
    EXPECT_FLOAT_EQ(frame.getBorderRight(), 20.0f);
    EXPECT_FLOAT_EQ(frame.getBorderBottom(), 20.0f);
    frame.corners = {Vector(0.0f, 0.0f), Vector(100.0f, 0.0f), Vector(100.0f, 60.0f), Vector(0.0f, 60.0f)};
    std::vector<Vector> positions;
    std::vector<Vector> coords;
    ASSERT_TRUE(frame.collectPieces(&positions, &coords));
    ASSERT_EQ(positions.size(), 24u);
    // The top side: x 0 to 20, 20 to 80, 80 to 100.
    const float xs[] = {0.0f, 20.0f, 20.0f, 80.0f, 80.0f, 100.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(positions[static_cast<size_t>(i)].x, xs[i]);
        EXPECT_FLOAT_EQ(positions[static_cast<size_t>(i)].y, 0.0f);
    }
    // Texture coordinates stay in the sprite's half of the texture.
    for (const Vector& coord : coords) {
        EXPECT_GE(coord.x, 0.5f - 1e-6f);
        EXPECT_LE(coord.x, 1.0f + 1e-6f);
        EXPECT_GE(coord.y, -1e-6f);
        EXPECT_LE(coord.y, 1.0f + 1e-6f);
    }
    // The top right corner turns once: its top edge reads the sprite's left column.
    EXPECT_FLOAT_EQ(coords[5].x, 0.5f);
    frame.drawWithCache();
}

TEST_F(FrameControlTest, DegenerateRegionsAndUnknownSpritesDrawNothing) {
    // A control no wider than its borders: the top and bottom regions have no width.
    FrameControl narrow;
    narrow.setSize(40.0f, 60.0f, false);
    narrow.setSpriteId(kSprite);
    narrow.corners = {Vector(0.0f, 0.0f), Vector(40.0f, 0.0f), Vector(40.0f, 60.0f), Vector(0.0f, 60.0f)};
    std::vector<Vector> positions;
    std::vector<Vector> coords;
    ASSERT_TRUE(narrow.collectPieces(&positions, &coords));
    EXPECT_EQ(positions.size() % 2, 0u);
    for (const Vector& coord : coords) {
        EXPECT_TRUE(std::isfinite(coord.x) && std::isfinite(coord.y));
    }

    // A side that crosses many regions is collected whole.
    FrameControl zigzag;
    zigzag.setSize(100.0f, 60.0f, false);
    zigzag.setSpriteId(kSprite);
    zigzag.corners = {Vector(-50.0f, 30.0f), Vector(150.0f, 10.0f), Vector(-50.0f, 50.0f), Vector(150.0f, 40.0f)};
    ASSERT_TRUE(zigzag.collectPieces(&positions, &coords));
    EXPECT_GT(positions.size(), 12u);

    zigzag.setSpriteId(777);
    EXPECT_FALSE(zigzag.collectPieces(&positions, &coords));
    EXPECT_TRUE(positions.empty());
    zigzag.drawWithCache();
}

// The mask sprite decides where the line is: where its texels are clear the alpha below
// stays, where they are set the line is composited. The sprite's top row is set on its
// left half only, so the top side shows the pieces the regions cut it into.
TEST_F(FrameControlTest, TheMaskSpriteCutsTheLineIntoItsPieces) {
    for (int x = 30; x < 40; ++x) {
        texels[static_cast<size_t>(x * 4 + 3)] = 0;  // sprite row 0, columns 10 to 19
    }
    texture = GlState::getInstance()->getTextureManager()->createPixelTexture(texels.data(), Vector(40.0f, 20.0f));
    SpriteManager::getInstance()->registerSprite(kSprite, texture.get(), 20, 0, 20, 20, 1, 0, 0, 1.0f);
    FrameControl frame;
    // Within the 64-pixel test surface: corner pieces of 20 at both ends, 20 between.
    frame.setSize(60.0f, 40.0f, false);
    frame.setSpriteId(kSprite);
    frame.corners = {Vector(0.5f, 0.5f), Vector(59.5f, 0.5f), Vector(59.5f, 39.5f), Vector(0.5f, 39.5f)};
    frame.drawWithCache();
    auto alphaAt = [](int x) { return pixelAt(x, 0)[3]; };
    // Over transparent black: with the destination fetched the line takes the contrasting
    // grey, whose colour functions give its lightness 0.65 as alpha too; without, the full
    // control alpha.
    const bool fetched =
        (GlState::getInstance()->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    const uint8_t set = fetched ? 166 : 255;
    // Left corner piece: the mask's row from its left; the top piece: the same row stretched
    // over 20 to 40; the right corner piece turned a quarter: the mask's left column.
    struct Span {
        int from;
        int to;
        uint8_t alpha;
    };
    for (const Span& span : {Span{2, 8, set}, Span{12, 18, 0}, Span{22, 28, set}, Span{32, 38, 0}, Span{42, 57, set}}) {
        for (int x = span.from; x <= span.to; ++x) {
            EXPECT_EQ(alphaAt(x), span.alpha) << "x " << x;
        }
    }
    // The right side reads the mask's set rows; inside the frame nothing is drawn.
    EXPECT_EQ(pixelAt(59, 20)[3], set);
    EXPECT_EQ(pixelAt(30, 20)[3], 0);
}

}  // namespace
}  // namespace brelo::test
