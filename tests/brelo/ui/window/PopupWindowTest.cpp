#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/animation/FadeAnimation.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/window/PopupWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// A popup of a fixed content size that places itself in its screen like the framework's
// popups do, and logs its destruction.
class LoggingPopup : public PopupWindow {
public:
    LoggingPopup(View* view, Component* anchor, int direction, WindowLog* log)
        : PopupWindow(view, 0, anchor, direction, false), log(log) {}
    LoggingPopup(View* view, Vector point, int direction, WindowLog* log)
        : PopupWindow(view, 0, point, direction, false), log(log) {}
    ~LoggingPopup() override { log->push_back("destroyed"); }

    void updateLayout() override { ++layouts; }

    WindowLog* log;
    int layouts = 0;
};

class PopupWindowTest : public WindowTest {
protected:
    std::unique_ptr<LoggingPopup> popupAt(Vector point, int direction) {
        return std::make_unique<LoggingPopup>(nullptr, point, direction, &log);
    }

    static PointerPosition pointer(float x, float y) {
        PointerPosition record;
        record.position = Vector(x, y);
        return record;
    }
};

TEST_F(PopupWindowTest, PlacementChoosesDirectionFitAndFrames) {
    struct Case {
        const char* name;
        int requested;
        Vector area;
        Vector anchor;
        Vector minimum;
        bool flip;
        bool side;
        int direction;
        Rectangle frame;
        Rectangle content;
    };
    // Content 100 x 66 under an anchor 40 x 20; with margins 8, arrow margin 3 and arrow
    // length 12 the popup of direction 1 is 122 x 100.
    const Case cases[] = {
        {"fits above", 1, {320, 600}, {100, 300}, {0, 0}, true, false, 1, {59, 206, 122, 100}, {11, 11, 100, 66}},
        {"flips below", 1, {320, 600}, {100, 50}, {0, 0}, true, false, 2, {59, 64, 122, 100}, {11, 23, 100, 66}},
        {"no flip stays above", 1, {320, 600}, {100, 50}, {0, 0}, false, false, 1, {59, -44, 122, 100},
         {11, 11, 100, 66}},
        {"cannot shrink, pinned to the bottom", 1, {320, 130}, {100, 50}, {100, 66}, true, false, 4,
         {59, 42, 122, 88}, {11, 11, 100, 66}},
        {"shrinks below", 1, {320, 130}, {100, 50}, {100, 20}, true, false, 2, {59, 64, 122, 68},
         {11, 23, 100, 34}},
        {"taller than the area", 1, {320, 90}, {100, 40}, {100, 66}, true, false, 6, {59, -3, 122, 100},
         {11, 23, 100, 66}},
        {"centred only held inside", 0, {320, 600}, {100, 300}, {0, 0}, true, false, 0, {62, 269, 116, 82},
         {8, 8, 100, 66}},
        {"beside the anchor", 1, {320, 150}, {100, 50}, {0, 0}, true, true, 7, {134, 16, 134, 88},
         {23, 11, 100, 66}},
        {"beside, no room on the right", 1, {200, 150}, {150, 50}, {0, 0}, true, true, 8, {22, 16, 134, 88},
         {11, 11, 100, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LoggingPopup> popup = popupAt(Vector(), c.requested);
        popup->setIsSidePlacementAllowed(c.side);
        Rectangle frame;
        Rectangle content;
        int direction = -1;
        popup->placeWindow(c.area, c.anchor, Vector(40, 20), c.minimum, Vector(100, 66), &frame, &content,
                           &direction, c.flip);
        EXPECT_EQ(direction, c.direction);
        EXPECT_EQ(Vector(frame.x, frame.y), Vector(c.frame.x, c.frame.y));
        EXPECT_EQ(Vector(frame.width, frame.height), Vector(c.frame.width, c.frame.height));
        EXPECT_EQ(Vector(content.x, content.y), Vector(c.content.x, c.content.y));
        EXPECT_EQ(Vector(content.width, content.height), Vector(c.content.width, c.content.height));
    }
}

TEST_F(PopupWindowTest, BelowPreferredAndFlushPairs) {
    std::unique_ptr<LoggingPopup> popup = popupAt(Vector(), 3);
    Rectangle frame;
    int direction = -1;
    // Room on both sides: a flush request keeps to the flush pair, above first.
    popup->placeWindow(Vector(320, 600), Vector(100, 300), Vector(40, 20), Vector(), Vector(100, 66), &frame,
                       nullptr, &direction);
    EXPECT_EQ(direction, 3);
    popup->setIsBelowPreferred(true);
    popup->placeWindow(Vector(320, 600), Vector(100, 300), Vector(40, 20), Vector(), Vector(100, 66), &frame,
                       nullptr, &direction);
    EXPECT_EQ(direction, 4);
}

TEST_F(PopupWindowTest, ClampingKeepsTheFrameInsideAndShiftsTheArrow) {
    struct Case {
        const char* name;
        int direction;
        Rectangle area;
        Rectangle frame;
        Vector anchor;
        float rotation;
        float x;
        float shift;
    };
    const Case cases[] = {
        {"over the left edge, above", 1, {0, 0, 320, 600}, {-20, 10, 122, 100}, {0, 200}, 0.0f, 0.0f, 41.0f},
        {"over the left edge, below", 2, {0, 0, 320, 600}, {-20, 10, 122, 100}, {0, 200}, 0.0f, 0.0f, -41.0f},
        {"over the right edge", 1, {0, 0, 320, 600}, {250, 10, 122, 100}, {280, 200}, 0.0f, 198.0f, -41.0f},
        {"wider than the area", 1, {0, 0, 100, 600}, {-5, 10, 122, 100}, {30, 200}, 0.0f, 0.0f, 11.0f},
        // A turned anchor: its height counts along x.
        {"anchor turned by 90", 1, {0, 0, 320, 600}, {100, 10, 122, 100}, {150, 200}, 90.0f, 100.0f, 21.0f},
        {"beside, left", 8, {0, 0, 320, 600}, {10, 150, 122, 100}, {150, 180}, 0.0f, 10.0f, -10.0f},
        {"beside, right", 7, {0, 0, 320, 600}, {10, 150, 122, 100}, {150, 180}, 0.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LoggingPopup> popup = popupAt(Vector(), c.direction);
        Vector anchorSize(40, 20);
        Rectangle result;
        float shift = 0.0f;
        popup->clampFrameAndGetArrowShift(c.area, c.frame, c.anchor, anchorSize, c.rotation, c.direction, &result,
                                          &shift);
        EXPECT_FLOAT_EQ(result.x, c.x);
        EXPECT_FLOAT_EQ(shift, c.shift);
    }
}

TEST_F(PopupWindowTest, FrameImagesPerDirectionAndFrameSet) {
    struct Case {
        int direction;
        bool alternative;
        int first;
        int arrow;
        float rotation;
    };
    const Case cases[] = {
        {0, false, 80, 87, 0.0f},    {1, false, 226, 234, 0.0f},  {2, false, 226, 234, 180.0f},
        {3, false, 80, 87, 0.0f},    {4, false, 80, 87, 0.0f},    {5, false, 226, 234, 0.0f},
        {6, false, 226, 234, 0.0f},  {7, false, 226, 234, 90.0f}, {8, false, 226, 234, 270.0f},
        {1, true, 237, 245, 0.0f},   {4, true, 89, 96, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        std::unique_ptr<LoggingPopup> popup = popupAt(Vector(), c.direction);
        popup->setIsAlternativeFrame(c.alternative);
        popup->setSize(100.0f, 80.0f, false);
        popup->layoutSubComponents();
        EXPECT_EQ(popup->getFrameImageId(0), c.first);
        EXPECT_EQ(popup->getFrameImageId(PopupWindow::kSlotArrow), c.arrow);
        EXPECT_FLOAT_EQ(popup->getFrameSprite(PopupWindow::kSlotArrow)->getRotation(), c.rotation);
    }
    // The message style takes its own set, whatever the theme says.
    PopupWindow message(nullptr, 0, Vector(), 1, true);
    EXPECT_EQ(message.getFrameImageId(0), 248);
    message.setArrowDirection(0);
    EXPECT_EQ(message.getFrameImageId(0), 98);
    EXPECT_EQ(message.getFrameImageId(PopupWindow::kSlotArrow), 105);
}

TEST_F(PopupWindowTest, TheArrowMarginCountsAsOutside) {
    struct Case {
        int direction;
        // Insets of the sides top, right, bottom, left before the window margins.
        float inset[4];
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},   {1, {3, 3, 15, 3}},  {2, {15, 3, 3, 3}}, {3, {0, 0, 0, 0}}, {4, {3, 3, 3, 3}},
        {5, {3, 3, 15, 3}},  {6, {3, 3, 3, 3}},   {7, {3, 3, 3, 15}}, {8, {3, 15, 3, 3}},
    };
    // Devices whose type group has a low byte of 0 count the margins too.
    const float margin = (DeviceInformation::getDeviceTypeGroup() & 0xFF) == 0 ? 8.0f : 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        std::unique_ptr<LoggingPopup> popup = popupAt(Vector(), c.direction);
        popup->setSize(100.0f, 80.0f, false);
        const float top = c.inset[0] + margin;
        const float right = 100.0f - c.inset[1] - margin;
        const float bottom = 80.0f - c.inset[2] - margin;
        const float left = c.inset[3] + margin;
        EXPECT_FALSE(popup->getIsOutsideFrame(Vector(left, top)));
        EXPECT_FALSE(popup->getIsOutsideFrame(Vector(right, bottom)));
        EXPECT_TRUE(popup->getIsOutsideFrame(Vector(left - 0.5f, 40.0f)));
        EXPECT_TRUE(popup->getIsOutsideFrame(Vector(50.0f, top - 0.5f)));
        EXPECT_TRUE(popup->getIsOutsideFrame(Vector(right + 0.5f, 40.0f)));
        EXPECT_TRUE(popup->getIsOutsideFrame(Vector(50.0f, bottom + 0.5f)));
    }
}

TEST_F(PopupWindowTest, ArrowTipPoints) {
    struct Case {
        int direction;
        Vector tip;
    };
    // A fixed anchor 40 x 20 at (100, 200); beside the anchor, the middle of its facing edge.
    const Case cases[] = {{0, {100, 200}}, {1, {120, 200}}, {3, {120, 200}}, {5, {120, 200}},
                          {2, {120, 220}}, {4, {120, 220}}, {7, {140, 210}}, {8, {100, 210}}};
    Control anchor;
    anchor.setPosition(100.0f, 200.0f, false);
    anchor.setSize(40.0f, 20.0f, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        auto popup = std::make_unique<LoggingPopup>(nullptr, &anchor, c.direction, &log);
        popup->releaseAnchorComponent();
        Vector tip;
        ASSERT_TRUE(popup->getArrowTipPoint(tip));
        EXPECT_EQ(tip, c.tip);
    }
    std::unique_ptr<LoggingPopup> popup = popupAt(Vector(5, 5), 6);
    Vector tip;
    EXPECT_FALSE(popup->getArrowTipPoint(tip));
}

TEST_F(PopupWindowTest, AreaChangesRelayoutOnlyWhenTheyChange) {
    std::unique_ptr<LoggingPopup> popup = popupAt(Vector(), 1);
    popup->setAreaWidth(200.0f);
    EXPECT_EQ(popup->layouts, 1);
    popup->setAreaWidth(200.0f);
    popup->setAreaSize(Vector(200.0f, 0.0f));
    EXPECT_EQ(popup->layouts, 1);
    popup->setAreaHeight(300.0f);
    EXPECT_EQ(popup->layouts, 2);
    EXPECT_EQ(popup->getAreaSize(), Vector(200.0f, 300.0f));
}

// Popups on the screen: outside taps and the anchor's life.
class OpenPopupTest : public PopupWindowTest {
protected:
    LoggingPopup* open(std::unique_ptr<LoggingPopup> popup) {
        popup->setPosition(50.0f, 100.0f, false);
        popup->setSize(100.0f, 80.0f, false);
        popup->addEventListener(listener.weak());
        LoggingPopup* opened = popup.get();
        screen->openWindow(std::move(popup), 0);
        log.clear();
        return opened;
    }

    RecordingWindowListener listener{"l", &log};
};

TEST_F(OpenPopupTest, ATapInTheArrowMarginClosesWithAFade) {
    LoggingPopup* popup = open(popupAt(Vector(100, 300), 1));
    popup->onTap(pointer(100.0f, 140.0f), 1.0);
    EXPECT_TRUE(log.empty());
    // 70 below the top is inside the 15 of margin and arrow at the bottom.
    popup->onTap(pointer(100.0f, 170.0f), 1.0);
    EXPECT_EQ(log, (WindowLog{"l:startClosing"}));
    EXPECT_TRUE(popup->getIsCloseAnimationRunning());
    frames(2.0);
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing", "destroyed"}));
    EXPECT_EQ(screen->getWindowCount(), 0u);
}

TEST_F(OpenPopupTest, APopupClosedAtOnceByItsOwnTapIsDeletedAfterTheTap) {
    LoggingPopup* popup = open(popupAt(Vector(100, 300), 1));
    popup->setCloseAnimationType(0);
    popup->onTap(pointer(51.0f, 140.0f), 1.0);
    // Still alive when the tap returns: the caller is still using it.
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing"}));
    EXPECT_EQ(screen->getWindowCount(), 0u);
    ThreadManager::getInstance()->executeMainThreadTasks();
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing", "destroyed"}));
}

TEST_F(OpenPopupTest, WithoutTheOutsideFlagATapOutsideDoesNothing) {
    LoggingPopup* popup = open(popupAt(Vector(100, 300), 1));
    popup->setFlag(AbsWindow::kFlagOutsideTouch, false);
    popup->onTap(pointer(51.0f, 140.0f), 1.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(OpenPopupTest, TheAnchorGoingAwayClosesThePopupWhenAsked) {
    for (bool closeWithAnchor : {false, true}) {
        SCOPED_TRACE(closeWithAnchor);
        auto anchor = std::make_unique<Control>(10.0f, 20.0f, 40.0f, 20.0f);
        LoggingPopup* popup = open(std::make_unique<LoggingPopup>(nullptr, anchor.get(), 1, &log));
        popup->setIsClosedWithAnchor(closeWithAnchor);
        EXPECT_EQ(popup->getAnchorKind(), PopupWindow::kAnchorComponent);
        anchor.reset();
        EXPECT_EQ(popup->getAnchorKind(), PopupWindow::kAnchorNone);
        EXPECT_EQ(popup->getAnchorComponent(), nullptr);
        if (!closeWithAnchor) {
            EXPECT_TRUE(log.empty());
            std::unique_ptr<ViewWindow> closed = popup->close(false);
            ASSERT_NE(closed, nullptr);
            closed.reset();
            continue;
        }
        EXPECT_EQ(log, (WindowLog{"l:startClosing"}));
        frames(3.0);
        EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing", "destroyed"}));
    }
}

TEST_F(OpenPopupTest, TheAnchorMovingRelaysOutAndReleasingFixesIt) {
    auto anchor = std::make_unique<Control>(10.0f, 20.0f, 40.0f, 20.0f);
    LoggingPopup* popup = open(std::make_unique<LoggingPopup>(nullptr, anchor.get(), 1, &log));
    const int before = popup->layouts;
    anchor->setPosition(30.0f, 20.0f, true);
    EXPECT_GT(popup->layouts, before);
    popup->releaseAnchorComponent();
    EXPECT_TRUE(popup->getIsAnchorFixed());
    EXPECT_EQ(popup->getAnchorPosition(), Vector(30.0f, 20.0f));
    EXPECT_EQ(popup->getAnchorSize(), Vector(40.0f, 20.0f));
    const int released = popup->layouts;
    anchor->setPosition(60.0f, 20.0f, true);
    EXPECT_EQ(popup->layouts, released);
    anchor.reset();
    EXPECT_TRUE(log.empty());
    std::unique_ptr<ViewWindow> closed = popup->close(false);
}

// A subclass's dismissal animation completes the close at its end.
TEST_F(OpenPopupTest, ADismissalAnimationFinishesTheClose) {
    LoggingPopup* popup = open(popupAt(Vector(100, 300), 1));
    auto fade = std::make_unique<FadeAnimation>(popup->getWeak<Component>(), 0.2);
    fade->startAlpha = 1.0f;
    fade->endAlpha = 0.0f;
    fade->setId(PopupWindow::kIdDismissAnimation);
    fade->setListener(popup);
    screen->getAnimationManager()->startAnimation(std::move(fade));
    EXPECT_TRUE(popup->getIsCloseAnimationRunning());
    EXPECT_EQ(popup->close(false), nullptr);
    EXPECT_EQ(log, (WindowLog{"l:startClosing"}));
    frames(4.0);
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing"}));
    ThreadManager::getInstance()->executeMainThreadTasks();
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing", "destroyed"}));
    EXPECT_EQ(screen->getWindowCount(), 0u);
}

TEST_F(OpenPopupTest, AfterADismissalWithoutCloseTheNextCloseIsImmediate) {
    LoggingPopup* popup = open(popupAt(Vector(100, 300), 1));
    auto fade = std::make_unique<FadeAnimation>(popup->getWeak<Component>(), 0.2);
    fade->setId(PopupWindow::kIdDismissAnimation);
    fade->setListener(popup);
    screen->getAnimationManager()->startAnimation(std::move(fade));
    frames(4.0);
    EXPECT_TRUE(log.empty());
    std::unique_ptr<ViewWindow> closed = popup->close(true);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing"}));
}

// The arrow image drawn on real GL: a red arrow in a green frame of 22 x 22 images.
class PopupDrawTest : public PopupWindowTest {
protected:
    static constexpr int kImage = 22;

    void SetUp() override {
        PopupWindowTest::SetUp();
        for (int y = 0; y < kImage; ++y) {
            for (int x = 0; x < 2 * kImage; ++x) {
                const bool arrow = x >= kImage;
                pixels.insert(pixels.end(), {static_cast<uint8_t>(arrow ? 255 : 0), static_cast<uint8_t>(arrow ? 0 : 255),
                                             0, 255});
            }
        }
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(
            pixels.data(), Vector(2.0f * kImage, static_cast<float>(kImage)));
        for (int first : {kFirst, kMessageFirst}) {
            for (int slot = 0; slot < PopupWindow::kFrameSpriteCount; ++slot) {
                // The message set draws its arrow in the frame's colour.
                const bool arrow = slot == PopupWindow::kSlotArrow && first == kFirst;
                SpriteManager::getInstance()->registerSprite(first + slot, texture.get(),
                                                             arrow ? static_cast<float>(kImage) : 0.0f, 0.0f, kImage,
                                                             kImage, 1, 0, 0, 1.0f);
            }
        }
    }

    void TearDown() override {
        for (int slot = 0; slot < PopupWindow::kFrameSpriteCount; ++slot) {
            SpriteManager::getInstance()->removeSprite(kFirst + slot);
            SpriteManager::getInstance()->removeSprite(kMessageFirst + slot);
        }
        texture.reset();
        PopupWindowTest::TearDown();
    }

    // A 40 x 24 popup at the given place.
    void draw(int direction, Vector at, float shift, bool messageStyle = false) {
        std::unique_ptr<PopupWindow> popup = std::make_unique<PopupWindow>(nullptr, 0, Vector(), direction, messageStyle);
        popup->setView(screen.get());
        popup->setPosition(at, false);
        popup->setSize(40.0f, 24.0f, false);
        popup->setArrowShift(shift);
        popup->layoutSubComponents();
        GlState::getInstance()->clear(GlState::kClearColor);
        popup->drawWithCache();
        popup->setView(nullptr);
    }

    static bool red(int x, int y) {
        const std::vector<uint8_t> p = pixelAt(x, y);
        return p[0] > 250 && p[1] < 5 && p[2] < 5;
    }
    static bool green(int x, int y) {
        const std::vector<uint8_t> p = pixelAt(x, y);
        return p[0] < 5 && p[1] > 250 && p[2] < 5;
    }

    // The arrow set of theme variant 0.
    static constexpr int kFirst = 226;
    // The message style's arrow set.
    static constexpr int kMessageFirst = 248;
    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> texture;
};

TEST_F(PopupDrawTest, TheArrowSitsOnTheBottomEdgeMovedByTheShift) {
    // At (12, 8): the bottom row is 3 inside the frame's bottom, the arrow 9..31 across.
    draw(1, Vector(12, 8), 0.0f);
    EXPECT_TRUE(red(12 + 12, 45));
    EXPECT_TRUE(green(12 + 34, 45));
    EXPECT_TRUE(green(12 + 20, 20));
    // Shifted by -6 the arrow spans 15..37.
    draw(1, Vector(12, 8), -6.0f);
    EXPECT_TRUE(green(12 + 12, 45));
    EXPECT_TRUE(red(12 + 34, 45));
}

TEST_F(PopupDrawTest, TheMessageStyleDrawsItsOwnFrameSet) {
    draw(1, Vector(12, 8), 0.0f, true);
    EXPECT_TRUE(green(12 + 12, 45));
    EXPECT_TRUE(green(12 + 20, 20));
    draw(1, Vector(12, 8), 0.0f, false);
    EXPECT_TRUE(red(12 + 12, 45));
}

TEST_F(PopupDrawTest, BelowTheAnchorTheArrowTurnsOntoTheTopEdge) {
    // At (12, 30): turned half round, the arrow spans 9..31 across, above the frame.
    draw(2, Vector(12, 30), 0.0f);
    EXPECT_TRUE(red(12 + 28, 16));
    EXPECT_TRUE(green(12 + 20, 45));
    // The shift moves it the other way round: 3..25.
    draw(2, Vector(12, 30), -6.0f);
    EXPECT_TRUE(green(12 + 28, 16));
    EXPECT_TRUE(red(12 + 6, 16));
}

}  // namespace
}  // namespace brelo::test
