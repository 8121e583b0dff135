#include <gtest/gtest.h>

#include <memory>

#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"
#include "brelo/ui/widget/LayoutButton.h"

namespace brelo::test {
namespace {

// A 100 × 40 button holding a sprite item with both versions (tags 1 and 2) and a sprite
// item without a pressed version (tag 3).
class LayoutButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        button = std::make_unique<LayoutButton>(9);
        button->setSize(100.0f, 40.0f, false);
        auto normal = std::make_unique<Sprite>(40);
        normal->setTag(1);
        auto pressed = std::make_unique<Sprite>(41);
        pressed->setTag(2);
        normalSprite = normal.get();
        pressedSprite = pressed.get();
        button->addSpriteItem(std::move(normal), std::move(pressed), std::make_unique<HorizontalLayoutInfo>());
        auto lone = std::make_unique<Sprite>(42);
        lone->setTag(3);
        loneSprite = lone.get();
        button->addSpriteItem(std::move(lone), nullptr, std::make_unique<HorizontalLayoutInfo>());
    }

    static PointerPosition at(float x, float y) {
        PointerPosition position;
        position.position = Vector(x, y);
        position.previousPosition = position.position;
        position.device = PointerPosition::kDeviceTouch;
        return position;
    }

    std::unique_ptr<LayoutButton> button;
    Sprite* normalSprite = nullptr;
    Sprite* pressedSprite = nullptr;
    Sprite* loneSprite = nullptr;
};

TEST_F(LayoutButtonTest, PressedVersionsShowWhileTheFingerIsOnTheButton) {
    ASSERT_NE(button->getLayout(), nullptr);
    EXPECT_TRUE(normalSprite->isVisible());
    EXPECT_FALSE(pressedSprite->isVisible());

    button->handleTouchPressed(at(50.0f, 20.0f), 1.0, 1);
    EXPECT_FALSE(normalSprite->isVisible());
    EXPECT_TRUE(pressedSprite->isVisible());
    EXPECT_FALSE(loneSprite->isVisible());  // no pressed version: the item vanishes

    button->handleTouchMoved(at(150.0f, 20.0f), 1.0);
    EXPECT_TRUE(normalSprite->isVisible());
    EXPECT_FALSE(pressedSprite->isVisible());
    button->handleTouchMoved(at(60.0f, 20.0f), 1.0);
    EXPECT_TRUE(pressedSprite->isVisible());

    button->handleTouchReleased(at(60.0f, 20.0f), 1.0, 1);
    EXPECT_TRUE(normalSprite->isVisible());
    EXPECT_FALSE(pressedSprite->isVisible());
    EXPECT_TRUE(loneSprite->isVisible());

    button->handleTouchPressed(at(50.0f, 20.0f), 1.0, 1);
    button->handleTouchCancelled(at(50.0f, 20.0f), 1.0, 1);
    EXPECT_TRUE(normalSprite->isVisible());
}

TEST_F(LayoutButtonTest, ADisabledButtonKeepsItsVersionsAndGreysItsSprites) {
    button->setIsEnabled(false);
    for (const Sprite* sprite : {normalSprite, pressedSprite, loneSprite}) {
        ASSERT_NE(sprite->getBaseColors(), nullptr);
        EXPECT_EQ(sprite->getBaseColors()[3], LayoutButton::kDisabledSpriteColor);
    }
    button->handleTouchPressed(at(50.0f, 20.0f), 1.0, 1);
    EXPECT_TRUE(normalSprite->isVisible());
    EXPECT_FALSE(pressedSprite->isVisible());
    button->handleTouchReleased(at(50.0f, 20.0f), 1.0, 1);

    button->setIsEnabled(true);
    EXPECT_EQ(normalSprite->getBaseColors()[0], button->getImageColor());
}

TEST_F(LayoutButtonTest, LabelsAreFoundByTagAndRenamedWholeItemAtATime) {
    auto label = std::make_unique<Label>(String(U"Open"));
    label->setTag(7);
    Label* normal = label.get();
    button->addLabelItem(std::move(label), std::make_unique<HorizontalLayoutInfo>());
    // The pressed copy shares the tag; the normal label comes first.
    EXPECT_EQ(button->findComponent(7), normal);
    EXPECT_EQ(button->findComponent(2), pressedSprite);
    EXPECT_EQ(button->findComponent(99), nullptr);

    button->setLabelText(7, String(U"Close"), false);
    EXPECT_EQ(normal->getText(), String(U"Close"));
    button->setLabelText(7, String(U"Save"), true);
    auto* frame = dynamic_cast<Control*>(normal->getParent());
    ASSERT_NE(frame, nullptr);
    int labels = 0;
    for (const Weak<Component>& child : frame->getChildrenWeak()) {
        auto* each = dynamic_cast<Label*>(child.get());
        ASSERT_NE(each, nullptr);
        EXPECT_EQ(each->getText(), String(U"Save"));
        ++labels;
    }
    EXPECT_EQ(labels, 2);
    // A sprite is no label: nothing happens.
    button->setLabelText(1, String(U"x"), false);
}

TEST_F(LayoutButtonTest, SpriteItemsHideTogetherAndOnlyAHorizontalLayoutIsTaken) {
    button->setIsSpriteItemsVisible(false);
    EXPECT_FALSE(normalSprite->getParent()->isVisible());
    EXPECT_FALSE(loneSprite->getParent()->isVisible());
    button->setIsSpriteItemsVisible(true);
    EXPECT_TRUE(normalSprite->getParent()->isVisible());

    HorizontalLayout* before = button->getLayout();
    button->setLayout(std::make_unique<FrameLayout>());
    EXPECT_EQ(button->getLayout(), before);
    EXPECT_NE(button->getLayoutInfo(normalSprite->getParent()), nullptr);

    button->setNeedsLayout(true);
    button->layoutIfNeeded();
    EXPECT_FLOAT_EQ(button->getLayout()->getWidth(), 100.0f);
    EXPECT_FLOAT_EQ(button->getLayout()->getHeight(), 40.0f);
}

}  // namespace
}  // namespace brelo::test
