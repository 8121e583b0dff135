#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/widget/TranslationBar.h"
#include "brelo/ui/widget/TranslationBarListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class RecordingBarListener : public TranslationBarListener, public WeakProvider {
public:
    void onTranslationBarTouchPress(TranslationBar*, const PointerPosition&, double, int32_t) override {
        events.push_back("press");
    }
    void onTranslationBarTouchRelease(TranslationBar*, const PointerPosition&, double, int32_t) override {
        events.push_back("release");
    }
    void onTranslationBarTouchCancel(TranslationBar*, const PointerPosition&, double, int32_t) override {
        events.push_back("cancel");
    }
    void onTranslationBarTouchMove(TranslationBar*, const PointerPosition& position, double) override {
        events.push_back("move");
        lastPosition = position.position;
    }
    void onTranslationBarTap(TranslationBar*, const Vector& position, double) override {
        events.push_back("tap");
        lastPosition = position;
    }
    std::vector<std::string> events;
    Vector lastPosition;
};

// Caps of 12 × 30 (left) and 10 × 30 (right) and a 4 × 30 middle, cut from one texture.
class TranslationBarTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kLeft = 7101;
    static constexpr int32_t kRight = 7102;
    static constexpr int32_t kMiddle = 7103;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texels.assign(32 * 32 * 4, 255);
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(texels.data(), Vector(32.0f, 32.0f));
        SpriteManager* sprites = SpriteManager::getInstance();
        sprites->registerSprite(kLeft, texture.get(), 0, 0, 12, 30, 1, 0, 0, 1.0f);
        sprites->registerSprite(kRight, texture.get(), 12, 0, 10, 30, 1, 0, 0, 1.0f);
        sprites->registerSprite(kMiddle, texture.get(), 22, 0, 4, 30, 1, 0, 0, 1.0f);
    }

    void TearDown() override {
        for (int32_t id : {kLeft, kRight, kMiddle}) {
            SpriteManager::getInstance()->removeSprite(id);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    static void expectFrame(const Sprite* sprite, float x, float y, float width, float height) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getX(), x);
        EXPECT_FLOAT_EQ(sprite->getY(), y);
        EXPECT_FLOAT_EQ(sprite->getWidth(), width);
        EXPECT_FLOAT_EQ(sprite->getHeight(), height);
    }

    std::vector<uint8_t> texels;
    std::unique_ptr<Texture> texture;
};

TEST_F(TranslationBarTest, CapsAndMiddleFollowTheWidth) {
    const Color white(255, 255, 255, 255);
    TranslationBar bar(4);
    bar.setSprites(kLeft, white, kRight, white, kMiddle, white);
    struct Case {
        float width;
        bool narrow;
    };
    // Exactly as wide as both caps (12 + 10) is already narrow.
    for (const Case& c : {Case{100.0f, false}, Case{23.0f, false}, Case{22.0f, true}, Case{10.0f, true}}) {
        SCOPED_TRACE(c.width);
        bar.setSize(c.width, 40.0f, true);
        bar.setNeedsLayout(true);
        bar.layoutIfNeeded();
        if (c.narrow) {
            expectFrame(bar.getMiddleSprite(), 0.0f, 0.0f, 0.0f, 0.0f);
            expectFrame(bar.getLeftSprite(), 0.0f, 0.0f, c.width * 0.5f, 40.0f);
            expectFrame(bar.getRightSprite(), c.width * 0.5f, 0.0f, c.width * 0.5f, 40.0f);
        } else {
            expectFrame(bar.getLeftSprite(), 0.0f, 5.0f, 12.0f, 30.0f);
            expectFrame(bar.getRightSprite(), c.width - 10.0f, 5.0f, 10.0f, 30.0f);
            expectFrame(bar.getMiddleSprite(), 12.0f, 5.0f, c.width - 22.0f, 30.0f);
        }
    }

    // A part given -1 is left out and counts as 0 wide.
    bar.setSprites(kLeft, white, -1, white, kMiddle, white);
    EXPECT_EQ(bar.getRightSprite(), nullptr);
    bar.setSize(13.0f, 40.0f, true);
    bar.layoutIfNeeded();
    expectFrame(bar.getLeftSprite(), 0.0f, 5.0f, 12.0f, 30.0f);
    expectFrame(bar.getMiddleSprite(), 12.0f, 5.0f, 1.0f, 30.0f);
    bar.drawWithCache();
    bar.clearSprites();
    EXPECT_EQ(bar.getLeftSprite(), nullptr);
    EXPECT_EQ(bar.getMiddleSprite(), nullptr);
    bar.setNeedsLayout(true);
    bar.layoutIfNeeded();
    bar.drawWithCache();
}

TEST_F(TranslationBarTest, EveryTouchReachesEachLiveListenerOnce) {
    TranslationBar bar;
    bar.setSize(100.0f, 30.0f, true);
    RecordingBarListener first;
    auto gone = std::make_unique<RecordingBarListener>();
    RecordingBarListener last;
    bar.addTranslationBarListener(first.getWeak<TranslationBarListener>());
    bar.addTranslationBarListener(first.getWeak<TranslationBarListener>());
    bar.addTranslationBarListener(gone->getWeak<TranslationBarListener>());
    bar.addTranslationBarListener(last.getWeak<TranslationBarListener>());
    bar.addTranslationBarListener(Weak<TranslationBarListener>());
    EXPECT_EQ(bar.getListenerCount(), 3u);
    gone.reset();

    const PointerPosition at = basicControlPointer(Vector(40.0f, 10.0f), Vector(30.0f, 10.0f));
    bar.handleTouchPressed(at, 1.0, 1);
    bar.handleTouchMoved(at, 1.1);
    bar.handleTouchReleased(at, 1.2, 1);
    bar.onTap(at, 1.2);
    bar.handleTouchCancelled(at, 1.3, 1);
    const std::vector<std::string> expected{"press", "move", "release", "tap", "cancel"};
    EXPECT_EQ(first.events, expected);
    EXPECT_EQ(last.events, expected);
    EXPECT_FLOAT_EQ(last.lastPosition.x, 40.0f);
}

}  // namespace
}  // namespace brelo::test
