#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/component/ComponentView.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/SwitchControl.h"
#include "brelo/ui/control/SwitchControlEventListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class SwitchScreen : public ComponentView {
public:
    Component* getComponent() override { return &screen; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return &manager; }
    int32_t getLayoutDirection() const override { return 0; }
    CacheSuppressor* getEngine() const override { return nullptr; }

    Control screen;
    mutable AnimationManager manager;
};

class SwitchEvents : public SwitchControlEventListener {
public:
    void onSwitchControlPress(SwitchControl*) override { log.push_back("press"); }
    void onSwitchControlRelease(SwitchControl*) override { log.push_back("release"); }
    void onSwitchControlTap(SwitchControl*) override { log.push_back("tap"); }
    void onSwitchControlValueChanged(SwitchControl*, bool isOn) override { log.push_back(isOn ? "on" : "off"); }
    void onSwitchControlAnimationStart(SwitchControl*) override { log.push_back("start"); }
    void onSwitchControlAnimationEnd(SwitchControl*) override { log.push_back("end"); }
    std::vector<std::string> log;
};

Color switchTestTheme(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

// The switch's sprites at 50 x 30 (size and track) and 27 x 30 (knob), all of one white texture.
class SwitchControlTest : public BasicControlDrawTest {
protected:
    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(2.0f, 2.0f));
        SpriteManager* sprites = SpriteManager::getInstance();
        sprites->registerSprite(SwitchControl::kSizeSpriteId, texture.get(), 0, 0, 50, 30, 1, 0, 0, 1.0f);
        sprites->registerSprite(SwitchControl::kTrackSpriteId, texture.get(), 0, 0, 50, 30, 1, 0, 0, 1.0f);
        sprites->registerSprite(SwitchControl::kKnobSpriteId, texture.get(), 0, 0, 27, 30, 1, 0, 0, 1.0f);
        control = std::make_unique<SwitchControl>(3);
        control->setSwitchControlEventListener(&events);
        control->setView(&screen);
        control->layoutIfNeeded();
    }

    void TearDown() override {
        control.reset();
        SpriteManager* sprites = SpriteManager::getInstance();
        for (int32_t id : {SwitchControl::kSizeSpriteId, SwitchControl::kTrackSpriteId, SwitchControl::kKnobSpriteId}) {
            sprites->removeSprite(id);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    void press(float x) { control->handleTouchPressed(basicControlPointer({x, 15.0f}, {x, 15.0f}), 1.0, 1); }
    void move(float x) { control->handleTouchMoved(basicControlPointer({x, 15.0f}, {x, 15.0f}), 1.1); }
    void release(float x) { control->handleTouchReleased(basicControlPointer({x, 15.0f}, {x, 15.0f}), 1.2, 1); }
    void finishAnimations() { screen.manager.stopAllAnimations(); }

    HandClock clock;
    SwitchScreen screen;
    SwitchEvents events;
    // The texture reads these when it is first used, so they live as long as it.
    std::vector<uint8_t> white = std::vector<uint8_t>(4 * 4, 255);
    std::unique_ptr<Texture> texture;
    std::unique_ptr<SwitchControl> control;
};

TEST_F(SwitchControlTest, TakesItsSizeFromTheTableAndRestsTheKnobAtTheOffEnd) {
    EXPECT_FLOAT_EQ(control->getWidth(), 50.0f);
    EXPECT_FLOAT_EQ(control->getHeight(), 30.0f);
    EXPECT_FLOAT_EQ(control->getKnob()->getWidth(), 27.0f);
    EXPECT_FLOAT_EQ(control->getKnob()->getX(), 1.5f);
    EXPECT_EQ(control->computeTrackColor(), switchTestTheme(SwitchControl::kThemeOffColor));
    EXPECT_EQ(control->getDragDirections(), 2);
}

TEST_F(SwitchControlTest, SetIsOnMovesTheKnobAndReportsOnlyRealChanges) {
    control->setIsOn(true, true, false);
    EXPECT_FLOAT_EQ(control->getKnob()->getX(), 50.0f - 27.0f - 1.5f);
    EXPECT_EQ(control->computeTrackColor(), switchTestTheme(SwitchControl::kThemeOnColor));
    control->setIsOn(true, true, true);
    EXPECT_EQ(events.log, (std::vector<std::string>{"on"}));
    control->setIsOn(false, false, true);
    EXPECT_EQ(events.log, (std::vector<std::string>{"on", "start"}));
    finishAnimations();
    EXPECT_EQ(events.log, (std::vector<std::string>{"on", "start", "end"}));
    EXPECT_FLOAT_EQ(control->getKnob()->getX(), 1.5f);
}

TEST_F(SwitchControlTest, DraggingPastTheMiddleTurnsItOnOnceAndShortOfItSlidesBack) {
    press(10.0f);
    EXPECT_TRUE(control->isDraggingKnob());
    move(14.0f);
    EXPECT_FLOAT_EQ(control->getKnob()->getX(), 5.5f);
    release(14.0f);
    EXPECT_FALSE(control->isOn());
    finishAnimations();
    EXPECT_FLOAT_EQ(control->getKnob()->getX(), 1.5f);
    EXPECT_EQ(events.log, (std::vector<std::string>{"press", "start", "release", "end"}));

    events.log.clear();
    press(10.0f);
    move(100.0f);
    EXPECT_FLOAT_EQ(control->getKnob()->getX(), 21.5f);
    release(100.0f);
    EXPECT_TRUE(control->isOn());
    finishAnimations();
    EXPECT_EQ(events.log, (std::vector<std::string>{"press", "start", "on", "release", "end"}));
}

TEST_F(SwitchControlTest, ASecondPointerEndsTheDrag) {
    press(10.0f);
    EXPECT_TRUE(control->isDraggingKnob());
    press(40.0f);
    EXPECT_FALSE(control->isDraggingKnob());
    move(100.0f);
    EXPECT_FLOAT_EQ(control->getKnob()->getX(), 1.5f);
}

TEST_F(SwitchControlTest, TapsFlipOnlyWhileEnabled) {
    const PointerPosition at = basicControlPointer({40.0f, 15.0f}, {40.0f, 15.0f});
    control->setIsEnabled(false);
    ASSERT_NE(control->getKnob()->getBaseColors(), nullptr);
    control->onTap(at, 1.0);
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(events.log, (std::vector<std::string>{"tap"}));
    control->setIsEnabled(true);
    EXPECT_EQ(control->getKnob()->getBaseColors(), nullptr);
    control->onTap(at, 1.1);
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(events.log, (std::vector<std::string>{"tap", "tap", "start", "on"}));
}

TEST_F(SwitchControlTest, OutsideAViewTheKnobWaitsForTheNextLayout) {
    SwitchControl loose;
    loose.layoutIfNeeded();
    const float before = loose.getKnob()->getX();
    loose.setIsOn(true, false, false);
    EXPECT_FLOAT_EQ(loose.getKnob()->getX(), before);
    loose.setView(&screen);
    loose.setNeedsLayout(true);
    loose.layoutIfNeeded();
    EXPECT_FLOAT_EQ(loose.getKnob()->getX(), 21.5f);
    loose.setView(nullptr);
}

TEST_F(SwitchControlTest, TrackDrawsInTheColourBetweenOffAndOn) {
    // Half of the knob's 20-unit travel: t = 128.
    control->getKnob()->setX(1.5f + 10.0f, true);
    const Color off = switchTestTheme(SwitchControl::kThemeOffColor);
    const Color on = switchTestTheme(SwitchControl::kThemeOnColor);
    const Color mid = control->computeTrackColor();
    EXPECT_EQ(mid.r, (on.r * 128 + off.r * 127) / 255);
    EXPECT_EQ(mid.b, (on.b * 128 + off.b * 127) / 255);
    control->drawWithCache();
    // The same sprite drawn on its own in that colour, further down, is the reference.
    Sprite reference(SwitchControl::kTrackSpriteId);
    reference.setPosition(0.0f, 32.0f, false);
    reference.setColor(mid);
    reference.drawWithCache();
    const std::vector<uint8_t> drawn = pixelAt(2, 15);
    EXPECT_TRUE(pixelsNear(drawn, pixelAt(2, 47), 1, 1));
    EXPECT_FALSE(pixelsNear(drawn, solidPixels(1, 1, 0, 0, 0, 0), 1, 8));

    control->setIsEnabled(false);
    const Color disabled = control->computeTrackColor();
    EXPECT_EQ(disabled.r, mid.r * Control::getDisabledColors()[0].r / 255);
}

}  // namespace
}  // namespace brelo::test
