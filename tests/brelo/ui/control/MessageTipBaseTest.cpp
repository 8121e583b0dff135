#include <gtest/gtest.h>

#include <memory>

#include "brelo/component/AnimationManager.h"
#include "brelo/component/ComponentView.h"
#include "brelo/ui/control/MessageTipBase.h"
#include "brelo/ui/control/MessageTipBaseListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// A tip whose text needs 8 units per character and 16 in height.
class FixedTextTip : public MessageTipBase {
public:
    FixedTextTip() : MessageTipBase(0) { initializeMessageTip(); }

    void createTextComponent(const String& text) override {
        textComponent = std::make_unique<Control>();
        setText(text);
    }
    Component* getTextComponent() override { return textComponent.get(); }
    Vector getTextSize() override { return {getTextWidth(), getTextHeight()}; }
    float getTextWidth() override { return 8.0f * static_cast<float>(getText().size()); }
    float getTextHeight() override { return 16.0f; }

private:
    std::unique_ptr<Control> textComponent;
};

class TipScreen : public ComponentView {
public:
    TipScreen() : screen(0.0f, 0.0f, 800.0f, 600.0f) {}
    Component* getComponent() override { return &screen; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return &manager; }
    int32_t getLayoutDirection() const override { return 0; }
    CacheSuppressor* getEngine() const override { return nullptr; }

    Control screen;
    mutable AnimationManager manager;
};

class CountingTipListener : public MessageTipBaseListener {
public:
    void onMessageTipHide(MessageTipBase*) override { ++hides; }
    int hides = 0;
};

class MessageTipBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        tip.setTag(5);
        tip.setView(&screen);
        tip.listener = &hideListener;
    }
    void TearDown() override { tip.setView(nullptr); }

    // Steps the screen's animations twice at a time, as two frames do.
    void frames(double t) {
        clock.set(t);
        screen.manager.executeAnimations(t);
        screen.manager.executeAnimations(t + 0.001);
        clock.set(t + 0.001);
    }

    HandClock clock;
    ManualTimerService timers;
    TipScreen screen;
    CountingTipListener hideListener;
    FixedTextTip tip;
};

TEST_F(MessageTipBaseTest, PlacesItselfByPositionWithinTheScreenMargins) {
    struct Case {
        int position;
        float x;
        float y;
    };
    // "hello": 40 x 16 of text, 60 x 36 with the padding; margins 40 (+10) at the top and
    // bottom, and on the sides 40 (+10) on a large device, 20 (+10) on a small one.
    for (const Case& c : {Case{0, 370.0f, 50.0f}, Case{2, 370.0f, 514.0f}, Case{4, 370.0f, 282.0f}}) {
        SCOPED_TRACE(c.position);
        tip.showMessage(U"hello", 0.0, -1.0, -1.0, c.position);
        EXPECT_FLOAT_EQ(tip.getWidth(), 60.0f);
        EXPECT_FLOAT_EQ(tip.getHeight(), 36.0f);
        EXPECT_FLOAT_EQ(tip.getX(), c.x);
        EXPECT_FLOAT_EQ(tip.getY(), c.y);
    }
    tip.showMessage(U"hello", 0.0, -1.0, -1.0, MessageTipBase::kTopLeft);
    const float left = tip.getX();
    EXPECT_TRUE(left == 50.0f || left == 30.0f);
    tip.showMessage(U"hello", 0.0, -1.0, -1.0, MessageTipBase::kBottomRight);
    EXPECT_FLOAT_EQ(tip.getX(), 800.0f - 60.0f - left);
    EXPECT_FLOAT_EQ(tip.getY(), 514.0f);
    tip.setMinimumTopMargin(80.0f);
    tip.showMessage(U"hello", 0.0, -1.0, -1.0, MessageTipBase::kTopCenter);
    EXPECT_FLOAT_EQ(tip.getY(), 90.0f);
}

TEST_F(MessageTipBaseTest, NegativeTimesKeepTheStoredOnesAndTheTipLeavesAfterDisplayAndFade) {
    clock.set(10.0);
    tip.showMessage(U"saved", -1.0, -1.0, -1.0, MessageTipBase::kBottomCenter);
    EXPECT_DOUBLE_EQ(tip.getFadeInTime(), 0.2);
    EXPECT_DOUBLE_EQ(tip.getDisplayTime(), 2.0);
    EXPECT_DOUBLE_EQ(tip.getFadeOutTime(), 0.2);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.getDisplayTimer(), nullptr);
    clock.set(10.1);
    screen.manager.executeAnimations(10.1);
    EXPECT_NEAR(tip.getAlpha(), 0.5f, 1e-3);
    frames(10.25);
    ASSERT_NE(tip.getDisplayTimer(), nullptr);
    EXPECT_EQ(tip.getDisplayTimer()->getId(), 5 + 100);
    EXPECT_DOUBLE_EQ(tip.getDisplayTimer()->getInterval(), 2.0);
    tip.getDisplayTimer()->fire();
    EXPECT_EQ(hideListener.hides, 1);
    EXPECT_TRUE(tip.isVisible());
    frames(12.3);
    frames(12.5);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.getDisplayTimer(), nullptr);
}

TEST_F(MessageTipBaseTest, WithoutFadeInTheDisplayTimerStartsAtOnceAndUpdatesLeaveItRunning) {
    tip.showMessage(U"one", 0.0, 2.0, 0.0, MessageTipBase::kTopCenter);
    Timer* timer = tip.getDisplayTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isRunning());
    tip.updateMessage(U"a longer text", MessageTipBase::kBottomCenter);
    EXPECT_EQ(tip.getDisplayTimer(), timer);
    EXPECT_FLOAT_EQ(tip.getWidth(), 8.0f * 13.0f + 20.0f);
    EXPECT_FLOAT_EQ(tip.getY(), 514.0f);
    timer->fire();
    // No fade-out: hidden at once, and the listener is told.
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(hideListener.hides, 1);
}

TEST_F(MessageTipBaseTest, HidingAtOnceOrImmediatelyTellsTheListenerOnlyForAnOrdinaryHide) {
    tip.hideMessage(0.0);
    EXPECT_EQ(hideListener.hides, 0);
    tip.showPersistentMessage(U"busy", 0.0, MessageTipBase::kCenter);
    EXPECT_EQ(tip.getDisplayTimer(), nullptr);
    tip.hideMessage(0.0);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(hideListener.hides, 1);
    clock.set(20.0);
    tip.showMessage(U"again", 0.0, 2.0, 0.2, MessageTipBase::kCenter);
    tip.hideMessage(-1.0);
    EXPECT_EQ(hideListener.hides, 2);
    frames(20.1);
    EXPECT_TRUE(tip.isVisible());
    tip.hideImmediately();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(hideListener.hides, 2);
    EXPECT_EQ(tip.getDisplayTimer(), nullptr);
}

TEST_F(MessageTipBaseTest, ATipWithoutAScreenIsNeitherSizedNorPlaced) {
    FixedTextTip alone;
    alone.showMessage(U"nowhere", 0.0, 1.0, 0.0, MessageTipBase::kTopCenter);
    EXPECT_FLOAT_EQ(alone.getWidth(), 0.0f);
    EXPECT_FLOAT_EQ(alone.getX(), 0.0f);
    EXPECT_TRUE(alone.isVisible());
}

}  // namespace
}  // namespace brelo::test
