#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/window/MessagePopupWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

class MessagePopupWindowTest : public WindowTest {
protected:
    static String longText() {
        std::u32string text;
        for (int i = 0; i < 60; ++i) {
            text += U"word ";
        }
        return String(text);
    }

    MessagePopupWindow* open(float maximumWidth, int buttonId, Vector point = Vector(100, 300), int direction = 1) {
        auto popup = std::make_unique<MessagePopupWindow>(screen.get(), point, maximumWidth, longText(), buttonId,
                                                          nullptr, direction, true);
        popup->addEventListener(listener.weak());
        MessagePopupWindow* opened = popup.get();
        screen->openWindow(std::move(popup), 0);
        opened->updateLayout();
        opened->layoutSubComponents();
        log.clear();
        return opened;
    }

    RecordingWindowListener listener{"l", &log};
};

TEST_F(MessagePopupWindowTest, TheTextWrapsAtTheMaximumOrTheViewWidth) {
    struct Case {
        float viewWidth;
        float expected;
    };
    const Case cases[] = {{600.0f, 300.0f}, {200.0f, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewWidth);
        screen->setSize(c.viewWidth, 480.0f, false);
        MessagePopupWindow* popup = open(300.0f, 0);
        EXPECT_FLOAT_EQ(popup->getTextWidth(), c.expected);
        EXPECT_FLOAT_EQ(popup->getMessageLabel()->getWidth(), c.expected);
        // Several lines, and room for them in the window.
        EXPECT_GT(popup->getMessageLabel()->getHeight(), 30.0f);
        EXPECT_GE(popup->getHeight(), popup->getMessageLabel()->getHeight() + 20.0f);
        std::unique_ptr<ViewWindow> closed = popup->close(false);
    }
}

TEST_F(MessagePopupWindowTest, TheButtonTakesItsRoomAndStopsOutsideTaps) {
    MessagePopupWindow* plain = open(300.0f, 0);
    EXPECT_FALSE(plain->getHasButton());
    EXPECT_EQ(plain->getButton(), nullptr);
    EXPECT_TRUE(plain->isClosedByOutsideTap());
    const float label = std::ceil(plain->getMessageLabel()->getHeight());
    // Above the anchor, the arrow's 12 below the text and its two spacings.
    EXPECT_FLOAT_EQ(plain->getHeight(), label + 20.0f + 12.0f);
    std::unique_ptr<ViewWindow> closed = plain->close(false);

    MessagePopupWindow* withButton = open(300.0f, 7);
    ASSERT_NE(withButton->getButton(), nullptr);
    EXPECT_EQ(withButton->getButton()->getTag(), 7);
    EXPECT_FALSE(withButton->isClosedByOutsideTap());
    EXPECT_FLOAT_EQ(withButton->getHeight(), label + 30.0f + 34.0f + 12.0f);
    EXPECT_EQ(withButton->getButton()->getPosition(), Vector((300.0f - 108.0f) / 2.0f + 10.0f,
                                                             withButton->getMessageLabel()->getHeight() + 20.0f));
    EXPECT_FLOAT_EQ(withButton->getWindowMargin(0), 7.0f);
}

TEST_F(MessagePopupWindowTest, OutsideTapsDoNotCloseIt) {
    MessagePopupWindow* popup = open(300.0f, 0);
    PointerPosition tap;
    tap.position = popup->getPosition() + Vector(1.0f, 1.0f);
    popup->onTap(tap, 1.0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(screen->getWindowCount(), 1u);
}

TEST_F(MessagePopupWindowTest, ANewAnchorPointAndDirectionChangeTheSide) {
    screen->setSize(600.0f, 480.0f, false);
    MessagePopupWindow* popup = open(300.0f, 0, Vector(100, 300), 1);
    EXPECT_EQ(popup->getCurrentArrowDirection(), 1);
    EXPECT_LT(popup->getY(), 300.0f);
    popup->setAnchorPoint(Vector(100, 100), 2, false);
    EXPECT_EQ(popup->getCurrentArrowDirection(), 2);
    EXPECT_GE(popup->getY(), 100.0f - 6.0f);
    EXPECT_TRUE(popup->getIsBelowAnchor());
}

TEST_F(MessagePopupWindowTest, ACornerControlWithoutRoomOnTheRightMovesLeft) {
    screen->setSize(600.0f, 480.0f, false);
    struct Case {
        float anchorX;
        bool left;
    };
    // Near the right edge the control goes left; in the middle it stays right.
    const Case cases[] = {{590.0f, true}, {300.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchorX);
        auto popup = std::make_unique<MessagePopupWindow>(screen.get(), Vector(c.anchorX, 300), 200.0f, longText(), 0,
                                                          nullptr, 1, true);
        popup->setCornerControl(std::make_unique<Control>(0.0f, 0.0f, 24.0f, 24.0f));
        MessagePopupWindow* opened = popup.get();
        screen->openWindow(std::move(popup), 0);
        opened->updateLayout();
        opened->layoutSubComponents();
        EXPECT_EQ(opened->getIsCornerControlOnLeft(), c.left);
        const float x = opened->getCornerControl()->getX();
        EXPECT_FLOAT_EQ(x, c.left ? 3.0f - 12.0f : opened->getMessageLabel()->getWidth() + 20.0f - 12.0f - 3.0f);
        std::unique_ptr<ViewWindow> closed = opened->close(false);
    }
}

}  // namespace
}  // namespace brelo::test
