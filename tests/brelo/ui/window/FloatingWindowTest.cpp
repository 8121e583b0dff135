#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/window/FloatingWindow.h"
#include "brelo/ui/window/FloatingWindowListener.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// A screen whose floating windows may use all of its 320 x 480.
class FloatingAreaScreen : public WindowTestScreen {
public:
    Rectangle getFloatingWindowArea() override { return Rectangle(0.0f, 0.0f, 320.0f, 480.0f); }
};

class RecordingFloatingListener : public FloatingWindowListener {
public:
    void onFloatingWindowSizeChanged(FloatingWindow*, const Vector& newSize, const Vector&) override {
        log.push_back("size " + std::to_string(static_cast<int>(newSize.x)) + "x" +
                      std::to_string(static_cast<int>(newSize.y)));
    }
    void onFloatingWindowPositionChanged(FloatingWindow*, const Vector& newPosition, const Vector&) override {
        log.push_back("position " + std::to_string(static_cast<int>(newPosition.x)) + "," +
                      std::to_string(static_cast<int>(newPosition.y)));
    }
    void onFloatingWindowInteractionFinished(FloatingWindow*) override { log.push_back("finished"); }

    std::vector<std::string> log;
};

class FloatingWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        area = std::make_unique<FloatingAreaScreen>();
        auto made = std::make_unique<FloatingWindow>(area.get(), 7, true);
        made->setBackgroundMode(-1);
        made->setPosition(100.0f, 100.0f, false);
        made->setSize(120.0f, 100.0f, false);
        window = made.get();
        area->openWindow(std::move(made), 0);
    }

    void TearDown() override {
        area.reset();
        WindowTest::TearDown();
    }

    static PointerPosition at(Vector point) {
        PointerPosition position;
        position.position = point;
        return position;
    }

    // Presses the handle at its middle and moves the pointer by d, in the handle's own
    // coordinates as its first press left them.
    void drag(int32_t id, Vector d, bool release = true) {
        Control* handle = window->getHandle(id);
        const Vector start = handle->getSize() * 0.5f;
        handle->handleTouchPressed(at(start), 0.0, 1);
        // The pointer's screen position stays put while a resize moves the handle.
        const Vector origin = handleOrigin(handle);
        handle->handleTouchMoved(at(start + d + origin - handleOrigin(handle)), 0.1);
        if (release) {
            handle->handleTouchReleased(at(start + d), 0.2, 1);
        }
    }

    void areaFrames(double t) {
        clock.set(t);
        area->getAnimationManager()->executeAnimations(t);
        clock.set(t + 0.001);
        area->getAnimationManager()->executeAnimations(t + 0.001);
    }

    Vector handleOrigin(Control* handle) const {
        return window->getPosition() + window->getContentOrigin() + handle->getPosition();
    }

    std::unique_ptr<FloatingAreaScreen> area;
    FloatingWindow* window = nullptr;
};

TEST_F(FloatingWindowTest, SizesStayBetweenTheMinimumAndTheAreaLessTheReserve) {
    EXPECT_EQ(window->getMaximumSize(), Vector(320.0f, 399.0f));
    window->setSize(10.0f, 10.0f, true);
    EXPECT_EQ(window->getSize(), Vector(60.0f, 42.0f));
    window->setSize(1000.0f, 1000.0f, true);
    EXPECT_EQ(window->getSize(), Vector(320.0f, 399.0f));
    window->setSize(100.7f, 50.9f, true);
    EXPECT_EQ(window->getSize(), Vector(100.0f, 50.0f));
    window->setWidth(5.0f, true);
    EXPECT_EQ(window->getSize(), Vector(60.0f, 50.0f));
    EXPECT_TRUE(window->isFloating());
    EXPECT_EQ(area->getFloatingWindowCount(), 1u);
}

TEST_F(FloatingWindowTest, AScreenWithoutFloatingAreaRaisesTheMaximumToTheMinimum) {
    // The base screen's empty area gives a maximum of (0, -81); no size may fall below 60 x 42.
    FloatingWindow plain(screen.get(), 1, false);
    EXPECT_EQ(plain.getSize(), Vector(60.0f, 42.0f));
    plain.setSize(200.0f, 200.0f, true);
    EXPECT_EQ(plain.getSize(), Vector(60.0f, 42.0f));
    plain.updateLayout();
    EXPECT_EQ(plain.getSize(), Vector(60.0f, 42.0f));
}

TEST_F(FloatingWindowTest, EachHandleResizesWithinTheAreaAndTheMinimum) {
    struct Case {
        const char* name;
        int32_t id;
        Vector d;
        Rectangle frame;
    };
    const Case cases[] = {
        {"bottom-right outward stops at the area's edge", FloatingWindow::kIdBottomRightHandle, {500, 30},
         {100, 100, 220, 130}},
        {"bottom-right inward stops at the minimum", FloatingWindow::kIdBottomRightHandle, {-100, -100},
         {100, 100, 60, 42}},
        {"left edge keeps the right edge", FloatingWindow::kIdLeftHandle, {-30, 0}, {70, 100, 150, 100}},
        {"left edge stops at the area", FloatingWindow::kIdLeftHandle, {-500, 0}, {0, 100, 220, 100}},
        {"left edge inward stops at the minimum", FloatingWindow::kIdLeftHandle, {200, 0}, {160, 100, 60, 100}},
        {"bottom-left", FloatingWindow::kIdBottomLeftHandle, {-20, 20}, {80, 100, 140, 120}},
        {"right edge", FloatingWindow::kIdRightHandle, {10, 5}, {100, 100, 130, 100}},
        {"bottom edge", FloatingWindow::kIdBottomHandle, {7, 25}, {100, 100, 120, 125}},
        {"bottom edge stops at the area", FloatingWindow::kIdBottomHandle, {0, 900}, {100, 100, 120, 380}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->setPosition(100.0f, 100.0f, true);
        window->setSize(120.0f, 100.0f, true);
        window->layoutSubComponents();
        drag(c.id, c.d);
        Rectangle frame;
        window->getFrame(frame);
        EXPECT_EQ(frame, c.frame) << frame.toString().toUtf8();
    }
}

TEST_F(FloatingWindowTest, TheMoveBarMovesFreelyAndTheReleasePullsTheWindowBackIn) {
    window->layoutSubComponents();
    drag(FloatingWindow::kIdMoveBar, Vector(300.0f, -20.0f), false);
    EXPECT_EQ(window->getPosition(), Vector(400.0f, 80.0f));
    window->getHandle(FloatingWindow::kIdMoveBar)->handleTouchReleased(at(Vector()), 0.2, 1);
    EXPECT_EQ(window->getPosition(), Vector(200.0f, 80.0f));
    EXPECT_EQ(window->getSize(), Vector(120.0f, 100.0f));
}

TEST_F(FloatingWindowTest, ASecondPointerIsIgnoredAndACancelRestoresThePress) {
    RecordingFloatingListener listener;
    window->setListener(&listener);
    window->layoutSubComponents();
    Control* corner = window->getHandle(FloatingWindow::kIdBottomRightHandle);
    corner->handleTouchPressed(at(Vector(18, 18)), 0.0, 1);
    corner->handleTouchPressed(at(Vector(30, 30)), 0.0, 2);
    corner->handleTouchMoved(at(Vector(48, 38)), 0.1);
    EXPECT_EQ(window->getSize(), Vector(120.0f, 100.0f));
    corner->handleTouchReleased(at(Vector(30, 30)), 0.1, 2);
    corner->handleTouchMoved(at(Vector(48, 38)), 0.1);
    EXPECT_EQ(window->getSize(), Vector(150.0f, 120.0f));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"size 150x120", "position 100,100"}));
    listener.log.clear();
    corner->handleTouchCancelled(at(Vector(48, 38)), 0.2, 1);
    EXPECT_EQ(window->getSize(), Vector(120.0f, 100.0f));
    EXPECT_EQ(window->getPosition(), Vector(100.0f, 100.0f));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"size 120x100", "position 100,100", "finished"}));
    window->setListener(nullptr);
}

TEST_F(FloatingWindowTest, ANewContentPanelReplacesTheOldAndALayoutPullsTheWindowIn) {
    Control* old = window->getContentPanel();
    const int children = window->getChildCount();
    Weak<Control> panel = window->setContentPanel(std::make_unique<Control>());
    EXPECT_EQ(window->getContentPanel(), panel.get());
    EXPECT_NE(window->getContentPanel(), old);
    EXPECT_EQ(window->getChildCount(), children);
    EXPECT_EQ(window->setContentPanel(nullptr).get(), nullptr);
    // The frame a clamp would give, without moving the window.
    EXPECT_EQ(window->getFrameInMovableArea(Vector(-30, 470), Vector(120, 100)), Rectangle(0, 380, 120, 100));
    EXPECT_EQ(window->getFrameInFloatingArea(Vector(10, 10), Vector(500, 100)), Rectangle(0, 10, 320, 100));
    EXPECT_EQ(window->getPosition(), Vector(100, 100));
    window->setPosition(300.0f, -20.0f, true);
    window->updateLayout();
    EXPECT_EQ(window->getPosition(), Vector(200, 0));
}

TEST_F(FloatingWindowTest, HandlesStraddleTheWindowEdges) {
    window->layoutSubComponents();
    const float left = window->getContentLeft();
    Control* bottomLeft = window->getHandle(FloatingWindow::kIdBottomLeftHandle);
    Control* bottomRight = window->getHandle(FloatingWindow::kIdBottomRightHandle);
    Control* bottom = window->getHandle(FloatingWindow::kIdBottomHandle);
    EXPECT_FLOAT_EQ(bottomLeft->getX(), -left - 18.0f);
    EXPECT_FLOAT_EQ(bottomRight->getX() + left, 120.0f - 18.0f);
    EXPECT_FLOAT_EQ(bottom->getX(), bottomLeft->getX() + 36.0f);
    EXPECT_FLOAT_EQ(bottom->getX() + bottom->getWidth(), bottomRight->getX());
    EXPECT_FLOAT_EQ(window->getContentPanel()->getWidth(), window->getContentWidth());
    const Rectangle bar = window->getMoveBarFrame();
    EXPECT_FLOAT_EQ(bar.width, 60.0f);
    EXPECT_FLOAT_EQ(bar.x, std::round((window->getContentWidth() - 60.0f) / 2.0f));
}

TEST_F(FloatingWindowTest, TheHitAreaReachesTheHandlesButNotTheCornersBesideTheBar) {
    window->layoutSubComponents();
    const float band = window->getPadding(0) + window->getHandle(FloatingWindow::kIdMoveBar)->getY() + 24.0f;
    struct Case {
        Vector point;
        bool inside;
    };
    const Case cases[] = {
        {{160, 150}, true},                 // the middle
        {{95, 150}, true},                  // the left handle's strip
        {{225, 205}, true},                 // the bottom-right corner outside the window
        {{89, 150}, false},                 // past the strip
        {{160, 211}, false},                // below the bottom strip
        {{95, 100 + band - 1.0f}, false},   // beside the move bar
        {{160, 99}, false},                 // above the window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST_F(FloatingWindowTest, ShowingAgainDuringTheHidingFadeTurnsItAround) {
    clock.set(10.0);
    window->setVisible(false, true, true);
    ASSERT_NE(window->getVisibilityAnimation(), nullptr);
    EXPECT_EQ(window->getVisibilityAnimation()->getId(), FloatingWindow::kIdHideAnimation);
    area->getAnimationManager()->executeAnimations(10.0);
    clock.set(10.1);
    area->getAnimationManager()->executeAnimations(10.1);
    const float halfway = window->getAlpha();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    window->setVisible(true, true, true);
    ASSERT_NE(window->getVisibilityAnimation(), nullptr);
    EXPECT_EQ(window->getVisibilityAnimation()->getId(), FloatingWindow::kIdShowAnimation);
    EXPECT_FLOAT_EQ(window->getVisibilityAnimation()->startAlpha, halfway);
    EXPECT_TRUE(window->isVisible());
    // Showing what is already being shown changes nothing.
    FadeAnimation* fade = window->getVisibilityAnimation();
    window->setVisible(true, true, true);
    EXPECT_EQ(window->getVisibilityAnimation(), fade);
    areaFrames(15.0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FLOAT_EQ(window->getAlpha(), 1.0f);
    EXPECT_EQ(window->getVisibilityAnimation(), nullptr);
    // Hidden through to the end: invisible, its alpha back at 1 for the next showing.
    window->setVisible(false, true, true);
    areaFrames(16.0);
    areaFrames(17.0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FLOAT_EQ(window->getAlpha(), 1.0f);
    // Without animation at once.
    window->setVisible(true, false, true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getVisibilityAnimation(), nullptr);
}

TEST_F(FloatingWindowTest, TheShadowFadesOutwardFromAFifthOfTheWindowsAlpha) {
    FloatingWindow lone(nullptr, 1, true);
    lone.setBackgroundMode(-1);
    lone.setView(area.get());
    lone.setPosition(20.0f, 20.0f, false);
    lone.setSize(60.0f, 42.0f, false);
    lone.layoutSubComponents();
    GlState::getInstance()->setClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    GlState::getInstance()->clear(GlState::kClearColor);
    lone.drawWithCache();
    // Left of the window: darkest next to it, white 10 out.
    const int nearRed = pixelAt(19, 40)[0];
    const int midRed = pixelAt(15, 40)[0];
    const int farRed = pixelAt(9, 40)[0];
    EXPECT_NEAR(nearRed, 255 - 51 * 19 / 20, 6);
    EXPECT_LT(nearRed, midRed);
    EXPECT_LT(midRed, farRed);
    EXPECT_GE(farRed, 250);
    // Inside the window no shadow is drawn.
    EXPECT_GE(pixelAt(50, 40)[0], 250);
    lone.setView(nullptr);
    GlState::getInstance()->setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace
}  // namespace brelo::test
