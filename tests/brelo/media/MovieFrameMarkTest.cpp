#include <filesystem>
#include <memory>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/media/MovieMaker.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 500;
const std::vector<uint8_t> kMarkRed{255, 0, 0, 255};
const std::vector<uint8_t> kMarkBlue{0, 0, 255, 255};
const std::vector<uint8_t> kNoMark{0, 0, 0, 0};

// A 1000 x 500 movie frame as render target, with the marks' sprites in the table: the
// bottom-right mark 200 x 100 in red, the bottom-left one 80 x 40 in blue.
class MovieFrameMarkTest : public DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        TextureManager* manager = state->getTextureManager();
        manager->setMemoryLimit(1ULL << 30);
        swapDirectory = std::filesystem::path(::testing::TempDir()) / "brelo-frame-marks";
        manager->setSwapFilePathInfo(std::make_unique<SwapFilePathInfo>(
            String::fromUtf8Text((swapDirectory / "swap").string()), String(U"marks"), String(U".swp")));
        red = manager->createPixelTexture(kMarkRed.data(), Vector(1.0f, 1.0f));
        blue = manager->createPixelTexture(kMarkBlue.data(), Vector(1.0f, 1.0f));
        SpriteManager* table = SpriteManager::getInstance();
        table->registerSprite(MovieMaker::kMarkReferenceSpriteId, red.get(), 0.0f, 0.0f, 200.0f, 100.0f, 0, 0, 0,
                              1.0f / 200.0f);
        table->registerSprite(MovieMaker::kBottomLeftMarkSpriteId, blue.get(), 0.0f, 0.0f, 80.0f, 40.0f, 0, 0, 0,
                              1.0f / 80.0f);
        frame = manager->createFramebuffer(Vector(kFrameWidth, kFrameHeight), nullptr, 0, Color(0, 0, 0, 0),
                                           Framebuffer::kAlphaMask, false);
    }

    void TearDown() override {
        frame.reset();
        SpriteManager::destroyInstance();
        red.reset();
        blue.reset();
        DrawingShaderTest::TearDown();
        std::filesystem::remove_all(swapDirectory);
    }

    // Draws into the cleared frame and reads it back, bottom row first.
    template <typename Draw>
    std::vector<uint8_t> drawFrame(Draw draw) {
        FramebufferScope target(frame.get());
        frame->clearWithColor(Color(0, 0, 0, 0));
        draw();
        return readBoundPixels(0, 0, kFrameWidth, kFrameHeight);
    }

    static std::vector<uint8_t> at(const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t offset = (static_cast<size_t>(kFrameHeight - 1 - y) * kFrameWidth + x) * 4;
        return {pixels.begin() + offset, pixels.begin() + offset + 4};
    }

    std::filesystem::path swapDirectory;
    std::unique_ptr<Texture> red;
    std::unique_ptr<Texture> blue;
    std::unique_ptr<Framebuffer> frame;
    const Rectangle area{0.0f, 0.0f, kFrameWidth, kFrameHeight};
};

TEST_F(MovieFrameMarkTest, BottomRightMarkTouchesTheInnerCorner) {
    // 125 x 62.5 at (862.5, 425), inside a margin of 12.5.
    const std::vector<uint8_t> pixels =
        drawFrame([&] { MovieMaker::drawBottomRightMark(MovieMaker::kMarkReferenceSpriteId, area); });
    const struct {
        int x, y;
        const std::vector<uint8_t>& expected;
    } cases[] = {{863, 425, kMarkRed}, {986, 486, kMarkRed}, {861, 430, kNoMark}, {988, 430, kNoMark},
                 {900, 424, kNoMark},  {900, 488, kNoMark},  {20, 470, kNoMark}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_EQ(c.expected, at(pixels, c.x, c.y));
    }
}

TEST_F(MovieFrameMarkTest, BottomLeftMarkIsSizedByTheReferenceSprite) {
    // k = 125 / 200: the mark is 50 x 25 at (12.5, 462.5).
    const std::vector<uint8_t> pixels = drawFrame([&] { MovieMaker::drawBottomLeftMark(area); });
    const struct {
        int x, y;
        const std::vector<uint8_t>& expected;
    } cases[] = {{13, 463, kMarkBlue}, {61, 486, kMarkBlue}, {11, 470, kNoMark}, {63, 470, kNoMark},
                 {30, 461, kNoMark},   {30, 488, kNoMark},   {900, 470, kNoMark}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_EQ(c.expected, at(pixels, c.x, c.y));
    }
}

TEST_F(MovieFrameMarkTest, MarksWithoutRoomOrSpriteDrawNothing) {
    SpriteManager::getInstance()->registerSprite(1300, red.get(), 0.0f, 0.0f, 10.0f, 80.0f, 0, 0, 0, 0.1f);
    const std::vector<uint8_t> empty(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4, 0);
    // Eight times as tall as wide: 125 x 1000 does not fit into the frame's 475 inner rows.
    EXPECT_EQ(empty, drawFrame([&] { MovieMaker::drawBottomRightMark(1300, area); }));
    EXPECT_EQ(empty, drawFrame([&] { MovieMaker::drawBottomRightMark(MovieMaker::kNoMarkSpriteId, area); }));
    EXPECT_EQ(empty, drawFrame([&] { MovieMaker::drawBottomRightMark(1301, area); }));
    SpriteManager::getInstance()->removeSprite(MovieMaker::kMarkReferenceSpriteId);
    EXPECT_EQ(empty, drawFrame([&] { MovieMaker::drawBottomLeftMark(area); }));
}

}  // namespace
}  // namespace brelo::test
