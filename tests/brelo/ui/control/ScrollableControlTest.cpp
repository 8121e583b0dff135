#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/component/ComponentView.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/TileTexture.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/control/ScrollableControlListener.h"
#include "brelo/ui/control/Scrollbar.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class ScrollRecorder : public ScrollableControlListener {
public:
    void onScrollStarted(ScrollableControl*) override { events.push_back("started"); }
    void onScrollInteractionStarted(ScrollableControl*) override { events.push_back("interaction"); }
    void onScrollInteractionEnded(ScrollableControl*, bool cancelled) override {
        events.push_back(cancelled ? "interaction cancelled" : "interaction ended");
    }
    void onScrollEnded(ScrollableControl*, bool animated) override {
        events.push_back(animated ? "ended animated" : "ended");
        ++endedCount;
    }
    void onScrollOffsetChanged(ScrollableControl*, const Vector& oldOffset, const Vector& newOffset) override {
        ++offsetChanges;
        lastOld = oldOffset;
        lastNew = newOffset;
    }
    void onScrollPageChanged(ScrollableControl*, int oldX, int oldY, int newX, int newY) override {
        pages.push_back({newX, newY});
    }

    std::vector<std::string> events;
    int endedCount = 0;
    int offsetChanges = 0;
    Vector lastOld;
    Vector lastNew;
    std::vector<std::pair<int, int>> pages;
};

// Exposes the per-frame motion steps, so that frames run on the hand clock without drawing.
class SteppedScrollable : public ScrollableControl {
public:
    using ScrollableControl::ScrollableControl;

    void frame(HandClock& clock, double t) {
        clock.set(t);
        if (isFlinging()) {
            advanceFling(t);
        }
        if (isReturning()) {
            advanceReturn(t);
        }
    }
};

// A screen with a real animation manager stepped by the test.
class AnimatedTestView : public ComponentView {
public:
    Component* getComponent() override { return nullptr; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return &manager; }
    int32_t getLayoutDirection() const override { return 0; }
    CacheSuppressor* getEngine() const override { return nullptr; }

    mutable AnimationManager manager;
};

class ScrollableControlTest : public ::testing::Test {
protected:
    // A 200 x 200 control, no borders or padding.
    std::unique_ptr<SteppedScrollable> makeControl(float contentWidth, float contentHeight) {
        auto control = std::make_unique<SteppedScrollable>(0.0f, 0.0f, 200.0f, 200.0f);
        control->setScrollContentSize(contentWidth, contentHeight);
        control->setScrollableControlListener(&recorder);
        return control;
    }

    // A finger pressed at from a second after the clock's time, moved by step every interval
    // count times, released interval later at the last place. Returns the release time.
    double drag(SteppedScrollable& control, Vector from, Vector step, int count, double interval,
                int32_t device = PointerPosition::kDeviceTouch, int32_t penEnd = PointerPosition::kPenEndNone) {
        const double start = clock.get() + 1.0;
        clock.set(start);
        PointerPosition position = basicControlPointer(from, from, device);
        position.penEnd = penEnd;
        control.handleTouchPressed(position, start, 1);
        double t = start;
        for (int i = 0; i < count; ++i) {
            t += interval;
            clock.set(t);
            position.previousPosition = position.position;
            position.position = position.position + step;
            position.secondPosition = position.position;
            control.handleTouchMoved(position, t);
        }
        t += interval;
        clock.set(t);
        position.previousPosition = position.position;
        control.handleTouchReleased(position, t, 1);
        return t;
    }

    // Frames every hundredth of a second until the control rests or the time runs out.
    double runFrames(SteppedScrollable& control, double from, double seconds, float* largestX = nullptr) {
        double t = from;
        const int frames = static_cast<int>(std::lround(seconds * 100.0));
        for (int i = 1; i <= frames && control.isMoving(); ++i) {
            t = from + i * 0.01;
            control.frame(clock, t);
            if (largestX != nullptr) {
                *largestX = std::max(*largestX, control.getScrollOffsetX());
            }
        }
        return t;
    }

    HandClock clock;
    ScrollRecorder recorder;
};

TEST_F(ScrollableControlTest, OffsetsAreCorrectedIntoRangeOrWrappedWhenLooping) {
    auto control = makeControl(1200.0f, 200.0f);
    struct Case {
        const char* name;
        bool looping;
        float x;
        float expected;
    };
    const Case cases[] = {
        {"below the start", false, -50.0f, 0.0f},
        {"past the end", false, 1500.0f, 1000.0f},
        {"inside", false, 333.0f, 333.0f},
        {"looping: -150 continues from the far end", true, -150.0f, 1050.0f},
        {"looping: 950 continues from the near end", true, 1150.0f, 150.0f - 200.0f},
        {"looping: less than half a viewport before the start stays", true, -99.0f, -99.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->setIsLooping(c.looping);
        EXPECT_FLOAT_EQ(control->correctScrollOffset({c.x, 40.0f}).x, c.expected);
        // The content fits vertically: that axis is pinned without looping and kept with it.
        EXPECT_FLOAT_EQ(control->correctScrollOffset({c.x, 40.0f}).y, c.looping ? 40.0f : 0.0f);
    }
    control->setIsLooping(true);
    EXPECT_FLOAT_EQ(control->getWrappedScrollOffset({-10.0f, 0.0f}).x, 1190.0f);
    EXPECT_FLOAT_EQ(control->getWrappedScrollOffset({1010.0f, 0.0f}).x, -190.0f);
}

TEST_F(ScrollableControlTest, LoopingWithContentOfThousandAndViewportOfTwoHundred) {
    auto control = makeControl(1000.0f, 200.0f);
    control->setIsLooping(true);
    EXPECT_FLOAT_EQ(control->correctScrollOffset({-150.0f, 0.0f}).x, 850.0f);
    EXPECT_FLOAT_EQ(control->correctScrollOffset({950.0f, 0.0f}).x, -50.0f);
}

TEST_F(ScrollableControlTest, PagesCountAndPlaceFlushWithTheContentEnd) {
    SteppedScrollable control(0.0f, 0.0f, 300.0f, 300.0f);
    control.setScrollContentSize(1000.0f, 300.0f);
    control.setIsPaging(true);
    EXPECT_EQ(control.getPageCountX(300.0f), 4);
    EXPECT_FLOAT_EQ(control.getPageOffset(3, 0).x, 700.0f);
    EXPECT_FLOAT_EQ(control.getPageOffset(1, 0).x, 300.0f);
    EXPECT_EQ(control.getPageIndexX(650.0f, 300.0f), 2);
    EXPECT_EQ(control.getPageIndexX(700.0f, 300.0f), 3);
    EXPECT_EQ(control.getPageIndexX(-5.0f, 300.0f), 0);
    EXPECT_EQ(control.getScrollContentSizeForPages(3, 2).x, 900.0f);
    EXPECT_EQ(control.getScrollContentSizeForPages(0, 2).x, 0.0f);
    // Borders count, padding does not: a page is the size inside the borders.
    control.setBorderWidth(10.0f);
    control.setPadding(5.0f);
    EXPECT_FLOAT_EQ(control.getPageWidth(), 280.0f);
    control.setScrollOffset(300.0f, 0.0f, false, true);
    EXPECT_EQ(control.getPageIndexX(), 1);
}

TEST_F(ScrollableControlTest, ContentFittingTheViewportNeverScrolls) {
    auto control = makeControl(150.0f, 200.0f);
    control->setScrollOffset(30.0f, 30.0f, false, true);
    EXPECT_FLOAT_EQ(control->getScrollOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(control->getScrollOffset().y, 0.0f);
    EXPECT_EQ(control->getScrollableDirections(), 0);
    EXPECT_FALSE(control->isScrollable());
    EXPECT_EQ(recorder.offsetChanges, 0);
    control->layoutIfNeeded();
    EXPECT_FALSE(control->getVerticalScrollbar()->isVisible());
    EXPECT_FALSE(control->getHorizontalScrollbar()->isVisible());
}

TEST_F(ScrollableControlTest, ShrinkingTheContentPullsTheOffsetBackAndReportsIt) {
    auto control = makeControl(200.0f, 1000.0f);
    EXPECT_EQ(control->getScrollableDirections(), Component::kScrollVertical);
    control->setScrollOffset(0.0f, 800.0f, false, true);
    EXPECT_EQ(recorder.offsetChanges, 1);
    control->setScrollContentHeight(600.0f);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 400.0f);
    EXPECT_EQ(recorder.offsetChanges, 2);
    EXPECT_FLOAT_EQ(recorder.lastOld.y, 800.0f);
    EXPECT_FLOAT_EQ(recorder.lastNew.y, 400.0f);
    // The same offset again sends nothing and starts nothing.
    control->setScrollOffset(0.0f, 400.0f, true, true);
    EXPECT_EQ(recorder.offsetChanges, 2);
    EXPECT_FALSE(control->isMoving());
}

TEST_F(ScrollableControlTest, ScrollingARectangleIntoViewMovesTheLeastOrByWholePages) {
    struct Case {
        const char* name;
        bool paging;
        float start;
        Rectangle rect;
        float expected;
    };
    const Case cases[] = {
        {"below the viewport", false, 0.0f, Rectangle(0.0f, 500.0f, 50.0f, 50.0f), 350.0f},
        {"above it", false, 350.0f, Rectangle(0.0f, 100.0f, 50.0f, 50.0f), 100.0f},
        {"already shown", false, 120.0f, Rectangle(0.0f, 150.0f, 50.0f, 50.0f), 120.0f},
        {"past the end", false, 0.0f, Rectangle(0.0f, 990.0f, 50.0f, 50.0f), 800.0f},
        {"paging: the next page", true, 0.0f, Rectangle(0.0f, 250.0f, 50.0f, 50.0f), 200.0f},
        {"paging: back to the page that holds it", true, 400.0f, Rectangle(0.0f, 150.0f, 50.0f, 50.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = makeControl(200.0f, 1000.0f);
        control->setIsPaging(c.paging);
        control->setScrollOffset(0.0f, c.start, false, true);
        control->scrollToShow(c.rect, false);
        EXPECT_FLOAT_EQ(control->getScrollOffsetY(), c.expected);
    }
}

TEST_F(ScrollableControlTest, AReleaseBeyondTheEndBouncesBackAlongADeceleratingPath) {
    auto control = makeControl(200.0f, 1000.0f);
    // A slow pull down by 60: the content follows one to one past the start.
    const double release = drag(*control, {100.0f, 50.0f}, {0.0f, 20.0f}, 3, 0.5);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), -60.0f);
    ASSERT_TRUE(control->isReturning());
    EXPECT_FALSE(control->isFlinging());
    // 0.75 s at 160 units/s decelerating: half the time covers three quarters of the way.
    control->frame(clock, release + 0.375);
    EXPECT_NEAR(control->getScrollOffsetY(), -15.0f, 1e-3);
    control->frame(clock, release + 0.75);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 0.0f);
    EXPECT_FALSE(control->isMoving());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "interaction", "interaction ended",
                                                         "ended animated"}));
}

TEST_F(ScrollableControlTest, FlingsDecelerateOverOneSecondWithinTheirSpeedLimit) {
    struct Case {
        const char* name;
        float step;
        float expectedTravel;
    };
    // Ten moves of step every 0.01 s and a release 0.01 s later: step x 100 units per second.
    const Case cases[] = {
        {"1000 units per second go 500 further", 10.0f, 500.0f},
        {"5000 units per second are held to 2000", 50.0f, 1000.0f},
        {"a crawl of 100 units per second does not fling", 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = makeControl(10000.0f, 200.0f);
        control->setScrollOffset(1000.0f, 0.0f, false, true);
        const double release = drag(*control, {150.0f, 100.0f}, {-c.step, 0.0f}, 10, 0.01);
        const float atRelease = control->getScrollOffsetX();
        EXPECT_FLOAT_EQ(atRelease, 1000.0f + 10.0f * c.step);
        EXPECT_EQ(control->isFlinging(), c.expectedTravel > 0.0f);
        runFrames(*control, release, 1.5);
        EXPECT_FALSE(control->isMoving());
        // Frames every 0.01 s miss at most the last hundredth of the deceleration.
        EXPECT_NEAR(control->getScrollOffsetX() - atRelease, c.expectedTravel, c.expectedTravel * 0.001 + 1e-3);
    }
}

TEST_F(ScrollableControlTest, AFlingIntoTheEndOvershootsBrieflyOrStopsThereWithoutBounce) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        recorder = ScrollRecorder();
        auto control = makeControl(10000.0f, 200.0f);
        control->setIsBouncing(bounce);
        control->setScrollOffset(9500.0f, 0.0f, false, true);
        const double release = drag(*control, {150.0f, 100.0f}, {-10.0f, 0.0f}, 10, 0.01);
        ASSERT_TRUE(control->isFlinging());
        float largest = 0.0f;
        double t = release;
        while (control->isMoving() && t < release + 3.0) {
            t += 0.01;
            control->frame(clock, t);
            largest = std::max(largest, control->getScrollOffsetX());
            if (!bounce && control->getScrollOffsetX() == 9800.0f) {
                // The end is reached and the scroll ends in the same step.
                EXPECT_FALSE(control->isMoving());
            }
        }
        EXPECT_FLOAT_EQ(control->getScrollOffsetX(), 9800.0f);
        EXPECT_EQ(recorder.endedCount, 1);
        if (bounce) {
            // Released at 9600, the end is reached 0.225 s later at about 775 units per second;
            // braked to rest within 0.1 s that is at most 39 past, plus the step that crossed.
            EXPECT_GT(largest, 9800.0f);
            EXPECT_LT(largest, 9850.0f);
            // 0.1 s of braking and 0.75 s of return after reaching the end.
            EXPECT_NEAR(t - release, 0.225 + 0.1 + 0.75, 0.03);
        } else {
            EXPECT_FLOAT_EQ(largest, 9800.0f);
            EXPECT_LT(t - release, 0.4);
        }
    }
}

TEST_F(ScrollableControlTest, APressDuringAFlingStopsItInPlace) {
    auto control = makeControl(10000.0f, 200.0f);
    control->setScrollOffset(1000.0f, 0.0f, false, true);
    const double release = drag(*control, {150.0f, 100.0f}, {-10.0f, 0.0f}, 10, 0.01);
    control->frame(clock, release + 0.2);
    const float stopped = control->getScrollOffsetX();
    EXPECT_GT(stopped, 1100.0f);
    clock.set(release + 0.25);
    control->handleTouchPressed(basicControlPointer({100.0f, 100.0f}, {100.0f, 100.0f}), release + 0.25, 1);
    EXPECT_FALSE(control->isFlinging());
    control->frame(clock, release + 0.5);
    EXPECT_FLOAT_EQ(control->getScrollOffsetX(), stopped);
    EXPECT_TRUE(control->isMoving());
}

TEST_F(ScrollableControlTest, PagesTurnOnAQuickFlickOrAPastHalfDrag) {
    struct Case {
        const char* name;
        float step;
        int count;
        double interval;
        int page;
    };
    const Case cases[] = {
        {"a flick of 20 in 0.1 s", -10.0f, 2, 0.03, 1},
        {"a flick of 16 in 0.1 s", -8.0f, 2, 0.03, 0},
        {"a slow drag of 140", -20.0f, 7, 0.1, 0},
        {"a slow drag of 160", -20.0f, 8, 0.1, 1},
        {"a flick back at the first page", 10.0f, 2, 0.03, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = ScrollRecorder();
        SteppedScrollable control(0.0f, 0.0f, 300.0f, 300.0f);
        control.setScrollContentSize(1200.0f, 300.0f);
        control.setIsPaging(true);
        control.setScrollableControlListener(&recorder);
        const double release = drag(control, {150.0f, 150.0f}, {c.step, 0.0f}, c.count, c.interval);
        runFrames(control, release, 2.0);
        EXPECT_FALSE(control.isMoving());
        EXPECT_EQ(control.getPageIndexX(), c.page);
        EXPECT_FLOAT_EQ(control.getScrollOffsetX(), 300.0f * static_cast<float>(c.page));
    }
}

TEST_F(ScrollableControlTest, APenJitterOfLessThanAUnitDoesNotScroll) {
    auto control = makeControl(200.0f, 1000.0f);
    control->setScrollOffset(0.0f, 100.0f, false, true);
    drag(*control, {100.0f, 100.0f}, {0.0f, 0.5f}, 1, 0.01, PointerPosition::kDevicePen,
         PointerPosition::kPenEndTip);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 100.0f);
    drag(*control, {100.0f, 100.0f}, {0.0f, 5.0f}, 1, 0.5, PointerPosition::kDevicePen,
         PointerPosition::kPenEndTip);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 95.0f);
}

TEST_F(ScrollableControlTest, WheelStepsByLinesOrPagesAndPassesOnAtTheEnd) {
    struct Case {
        const char* name;
        float lines;
        float deltaY;
        float start;
        float expected;
        bool passedOn;
    };
    const Case cases[] = {
        {"three lines of 21", 3.0f, -1.0f, 0.0f, 63.0f, false},
        {"one page per notch", -1.0f, -1.0f, 0.0f, 200.0f, false},
        {"a fraction of a notch still turns a page", -1.0f, -0.25f, 0.0f, 200.0f, false},
        {"back up", 3.0f, 1.0f, 100.0f, 37.0f, false},
        {"already at the end", 3.0f, -1.0f, 800.0f, 800.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = makeControl(200.0f, 1000.0f);
        control->setScrollOffset(0.0f, c.start, false, true);
        control->setWheelSettings(c.lines, 3.0f);
        const PointerPosition mouse =
            basicControlPointer({100.0f, 100.0f}, {100.0f, 100.0f}, PointerPosition::kDeviceMouse);
        EXPECT_EQ(control->handlePointerScrolled(0, mouse, {0.0f, c.deltaY}, 70.0), c.passedOn);
        EXPECT_FLOAT_EQ(control->getScrollOffsetY(), c.expected);
        EXPECT_FALSE(control->isMoving());
    }
}

TEST_F(ScrollableControlTest, WheelHalfNotchesTurnAPageOnEverySecondEvent) {
    SteppedScrollable control(0.0f, 0.0f, 200.0f, 200.0f);
    control.setScrollContentSize(200.0f, 800.0f);
    control.setIsPaging(true);
    control.setScrollableControlListener(&recorder);
    const PointerPosition mouse =
        basicControlPointer({100.0f, 100.0f}, {100.0f, 100.0f}, PointerPosition::kDeviceMouse);
    double t = 80.0;
    for (int event = 1; event <= 4; ++event) {
        SCOPED_TRACE(event);
        clock.set(t);
        const bool passedOn = control.handlePointerScrolled(0, mouse, {0.0f, -0.5f}, t);
        EXPECT_EQ(passedOn, event % 2 == 1);
        t = runFrames(control, t, 1.0) + 0.01;
        EXPECT_EQ(control.getPageIndexY(), event / 2);
        EXPECT_FLOAT_EQ(control.getScrollOffsetY(), 200.0f * static_cast<float>(event / 2));
    }
    EXPECT_EQ(recorder.pages, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
}

TEST_F(ScrollableControlTest, ACancelledDragEndsAtOnceInRangeWithoutFling) {
    auto control = makeControl(200.0f, 1000.0f);
    clock.set(90.0);
    PointerPosition position = basicControlPointer({100.0f, 100.0f}, {100.0f, 100.0f});
    control->handleTouchPressed(position, 90.0, 1);
    position.previousPosition = position.position;
    position.position = {100.0f, 160.0f};
    control->handleTouchMoved(position, 90.01);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), -60.0f);
    control->handleTouchCancelled(position, 90.02, 1);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 0.0f);
    EXPECT_FALSE(control->isMoving());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "interaction", "interaction cancelled", "ended"}));
}

TEST_F(ScrollableControlTest, ADragWhoseScrollingIsSwitchedOffStillEndsOnRelease) {
    auto control = makeControl(200.0f, 1000.0f);
    clock.set(95.0);
    PointerPosition position = basicControlPointer({100.0f, 100.0f}, {100.0f, 100.0f});
    control->handleTouchPressed(position, 95.0, 1);
    EXPECT_TRUE(control->isMoving());
    control->setIsScrollEnabled(false);
    control->handleTouchReleased(position, 95.1, 1);
    EXPECT_FALSE(control->isMoving());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "interaction", "ended animated"}));
}

TEST_F(ScrollableControlTest, DraggingTheKnobMovesTheMatchingContentDistance) {
    auto control = makeControl(200.0f, 1000.0f);
    control->layoutIfNeeded();
    Scrollbar* bar = control->getVerticalScrollbar();
    bar->layoutIfNeeded();
    // Track 196, knob max(196 x 200 / 1000, 30) = 39.2: content 800 over 156.8 of track.
    ASSERT_FLOAT_EQ(bar->getHeight(), 196.0f);
    const Weak<Scrollbar> weak = bar->getWeak<Scrollbar>();
    clock.set(100.0);
    control->onScrollbarTouchStart(weak, basicControlPointer({190.0f, 20.0f}, {190.0f, 20.0f}), 100.0);
    control->onScrollbarTouchMove(weak, basicControlPointer({190.0f, 59.2f}, {190.0f, 20.0f}), 100.1);
    EXPECT_NEAR(control->getScrollOffsetY(), 800.0f * 39.2f / 156.8f, 0.01);
    // The knob cannot leave its track: a pull far below ends at the content's end.
    control->onScrollbarTouchMove(weak, basicControlPointer({190.0f, 900.0f}, {190.0f, 59.2f}), 100.2);
    EXPECT_NEAR(control->getScrollOffsetY(), 800.0f, 0.01);
    control->onScrollbarTouchEnd(weak, basicControlPointer({190.0f, 900.0f}, {190.0f, 900.0f}), 100.3);
    EXPECT_FALSE(control->isMoving());
    EXPECT_EQ(recorder.events.back(), "ended animated");
}

TEST_F(ScrollableControlTest, ASlowKnobDragAppliesOnlyTheLatestPlaceAfterTheDelay) {
    ManualTimerService timers;
    // Every offset change costs 80 ms of the hand clock.
    class SlowRecorder : public ScrollRecorder {
    public:
        explicit SlowRecorder(HandClock& clock) : clock(clock) {}
        void onScrollOffsetChanged(ScrollableControl* control, const Vector& oldOffset,
                                   const Vector& newOffset) override {
            ScrollRecorder::onScrollOffsetChanged(control, oldOffset, newOffset);
            clock.advance(0.08);
        }
        HandClock& clock;
    } slow(clock);
    auto control = makeControl(200.0f, 1000.0f);
    control->setScrollableControlListener(&slow);
    control->layoutIfNeeded();
    Scrollbar* bar = control->getVerticalScrollbar();
    bar->layoutIfNeeded();
    const Weak<Scrollbar> weak = bar->getWeak<Scrollbar>();
    const auto at = [](float y) { return basicControlPointer({190.0f, y}, {190.0f, y}); };
    clock.set(200.0);
    control->onScrollbarTouchStart(weak, at(20.0f), 200.0);
    control->onScrollbarTouchMove(weak, at(30.0f), 200.1);
    EXPECT_EQ(slow.offsetChanges, 1);
    const float first = control->getScrollOffsetY();
    // That step took 80 ms: the next ones wait for a timer of that length. The screen reports
    // the bar's touches shifted by the offset, as the bar lies among the scrolled children.
    control->onScrollbarTouchMove(weak, at(40.0f + first), 200.2);
    control->onScrollbarTouchMove(weak, at(50.0f + first), 200.3);
    EXPECT_EQ(slow.offsetChanges, 1);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), first);
    Timer* timer = timers.latest();
    ASSERT_NE(timer, nullptr);
    EXPECT_NEAR(timer->getInterval(), 0.08, 1e-9);
    timer->fire();
    EXPECT_EQ(slow.offsetChanges, 2);
    EXPECT_NEAR(control->getScrollOffsetY(), 800.0f * 30.0f / 156.8f, 0.01);
    control->onScrollbarTouchEnd(weak, at(50.0f + first), 200.5);
    EXPECT_FALSE(control->isMoving());
    control->setScrollableControlListener(nullptr);
}

TEST_F(ScrollableControlTest, HitsReachChildrenThroughTheOffsetAndTheBarWhileItShows) {
    auto control = makeControl(200.0f, 1000.0f);
    auto child = std::make_unique<Control>(1, 0.0f, 300.0f, 50.0f, 50.0f);
    Control* target = child.get();
    control->addChild(std::move(child));
    control->setScrollOffset(0.0f, 250.0f, false, true);
    control->layoutIfNeeded();
    const auto at = [](float x, float y) { return basicControlPointer({x, y}, {x, y}); };
    EXPECT_EQ(control->findComponentAt(at(10.0f, 60.0f), false), target);
    EXPECT_EQ(control->findComponentAt(at(10.0f, 10.0f), false), control.get());
    EXPECT_EQ(control->findComponentAt(at(250.0f, 10.0f), false), nullptr);
    // Scrolled so the child lies above the viewport: nothing of it is hit.
    control->setScrollOffset(0.0f, 400.0f, false, true);
    EXPECT_EQ(control->findComponentAt(at(10.0f, 1.0f), false), control.get());
    // A scroll shows the bar for a second; its knob then takes the touch.
    drag(*control, {100.0f, 100.0f}, {0.0f, -1.0f}, 1, 0.5);
    Scrollbar* bar = control->getVerticalScrollbar();
    ASSERT_TRUE(bar->isVisible());
    bar->layoutIfNeeded();
    const float knobMiddle = bar->getY() + bar->getKnobPosition() + bar->getKnobLength() * 0.5f;
    EXPECT_EQ(control->findComponentAt(at(bar->getX() + 11.0f, knobMiddle), false), bar);
    // Beside the knob the bar is only the candidate: a child there that keeps its drags wins.
    EXPECT_EQ(control->findComponentAt(at(bar->getX() + 2.0f, knobMiddle), false), bar);
    auto keeper = std::make_unique<Control>(2, 150.0f, 0.0f, 50.0f, 1000.0f);
    keeper->setDragHandOffMode(Component::kDragHandOffKeep);
    Control* keeping = keeper.get();
    control->addChild(std::move(keeper));
    EXPECT_EQ(control->findComponentAt(at(bar->getX() + 2.0f, knobMiddle), false), keeping);
    EXPECT_EQ(control->findComponentAt(at(bar->getX() + 11.0f, knobMiddle), false), bar);
}

TEST_F(ScrollableControlTest, AnimatedOffsetsAndScrollbarFadesRunOnTheScreensAnimations) {
    AnimatedTestView view;
    auto control = makeControl(200.0f, 1000.0f);
    control->setView(&view);
    clock.set(120.0);
    control->setScrollOffset(0.0f, 100.0f, true, true);
    EXPECT_TRUE(control->isScrollAnimationRunning());
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 0.0f);
    view.manager.executeAnimations(120.05);
    EXPECT_NEAR(control->getScrollOffsetY(), 50.0f, 1e-3);
    // The final state is applied on two steps before the end is announced.
    view.manager.executeAnimations(120.11);
    view.manager.executeAnimations(120.12);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 100.0f);
    EXPECT_FALSE(control->isMoving());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "ended animated"}));
    Scrollbar* bar = control->getVerticalScrollbar();
    EXPECT_TRUE(bar->isVisible());
    // Still within the second after the scroll: shown; past it the fade starts, and the bar
    // is hidden when the fade stops.
    EXPECT_TRUE(control->shouldKeepScrollbarsVisible());
    clock.set(121.15);
    EXPECT_FALSE(control->shouldKeepScrollbarsVisible());
    control->hideScrollbars();
    view.manager.executeAnimations(121.25);
    EXPECT_NEAR(bar->getAlpha(), 0.3f, 1e-3);
    EXPECT_TRUE(bar->isVisible());
    view.manager.executeAnimations(121.36);
    view.manager.executeAnimations(121.37);
    EXPECT_FALSE(bar->isVisible());
    control->setView(nullptr);
}

TEST_F(ScrollableControlTest, ScrollToTopAnimatesUnlessATouchHoldsTheList) {
    AnimatedTestView view;
    auto control = makeControl(200.0f, 1000.0f);
    EXPECT_FALSE(control->onGestureTouch(GestureTouchEventListener::kScrollToTop));
    control->setScrollOffset(0.0f, 500.0f, false, true);
    EXPECT_FALSE(control->onGestureTouch(GestureTouchEventListener::kTwoFingerTap));
    // Without a screen nothing can animate: the request is taken and nothing moves.
    EXPECT_TRUE(control->onGestureTouch(GestureTouchEventListener::kScrollToTop));
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 500.0f);
    control->setView(&view);
    clock.set(140.0);
    control->handleTouchPressed(basicControlPointer({10.0f, 10.0f}, {10.0f, 10.0f}), 140.0, 1);
    EXPECT_TRUE(control->onGestureTouch(GestureTouchEventListener::kScrollToTop));
    EXPECT_FALSE(control->isScrollAnimationRunning());
    control->handleTouchReleased(basicControlPointer({10.0f, 10.0f}, {10.0f, 10.0f}), 140.0, 1);
    recorder.events.clear();
    clock.set(141.0);
    EXPECT_TRUE(control->onGestureTouch(GestureTouchEventListener::kScrollToTop));
    EXPECT_TRUE(control->isScrollAnimationRunning());
    view.manager.executeAnimations(141.2);
    EXPECT_NEAR(control->getScrollOffsetY(), 250.0f, 1e-2);
    view.manager.executeAnimations(141.41);
    view.manager.executeAnimations(141.42);
    EXPECT_FLOAT_EQ(control->getScrollOffsetY(), 0.0f);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "ended animated"}));
    control->setView(nullptr);
}

TEST_F(ScrollableControlTest, AFadeThatOutlivesItsControlEndsQuietly) {
    AnimatedTestView view;
    auto control = makeControl(200.0f, 1000.0f);
    control->setView(&view);
    drag(*control, {100.0f, 100.0f}, {0.0f, -10.0f}, 1, 0.5);
    ASSERT_TRUE(control->getVerticalScrollbar()->isVisible());
    control->hideScrollbars();
    ASSERT_EQ(view.manager.getCount(), 1u);
    control.reset();
    view.manager.executeAnimations(clock.get() + 0.1);
    view.manager.executeAnimations(clock.get() + 0.3);
    view.manager.executeAnimations(clock.get() + 0.4);
    EXPECT_EQ(view.manager.getCount(), 0u);
}

TEST_F(ScrollableControlTest, TurningScrollbarsOffHidesAVisibleBarAtOnce) {
    auto control = makeControl(200.0f, 1000.0f);
    drag(*control, {100.0f, 100.0f}, {0.0f, -10.0f}, 1, 0.5);
    ASSERT_TRUE(control->getVerticalScrollbar()->isVisible());
    control->setIsShowingScrollbars(false);
    EXPECT_FALSE(control->getVerticalScrollbar()->isVisible());
}

TEST_F(ScrollableControlTest, TheThemeTintsBothBars) {
    auto control = makeControl(200.0f, 1000.0f);
    EXPECT_EQ(control->getVerticalScrollbar()->getKnobColor(), Color(0, 0, 0, 255));
    control->applyScrollbarThemeColor();
    EXPECT_EQ(control->getVerticalScrollbar()->getKnobColor(), Color(0xB2, 0xB2, 0xB2, 0xFF));
    EXPECT_EQ(control->getHorizontalScrollbar()->getKnobColor(), Color(0xB2, 0xB2, 0xB2, 0xFF));
}

TEST_F(ScrollableControlTest, RoundedClippingMovesTheBarsInByTwo) {
    for (bool rounded : {false, true}) {
        SCOPED_TRACE(rounded);
        Control parent(0.0f, 0.0f, 400.0f, 400.0f);
        parent.setIsClippingRounded(rounded);
        auto owned = std::make_unique<SteppedScrollable>(0.0f, 0.0f, 200.0f, 200.0f);
        SteppedScrollable* control = owned.get();
        parent.addChild(std::move(owned));
        control->setScrollContentSize(1000.0f, 1000.0f);
        control->layoutScrollbars();
        const float m = rounded ? 2.0f : 0.0f;
        EXPECT_FLOAT_EQ(control->getVerticalScrollbar()->getX(), 200.0f - 12.0f - 2.0f);
        EXPECT_FLOAT_EQ(control->getVerticalScrollbar()->getY(), m + 2.0f);
        EXPECT_FLOAT_EQ(control->getVerticalScrollbar()->getHeight(), 200.0f - 2.0f * m - 4.0f);
        EXPECT_FLOAT_EQ(control->getHorizontalScrollbar()->getX(), m + 2.0f);
    }
}

TEST_F(ScrollableControlTest, PageButtonsShowWhereAPageLiesAndTurnItWhenTapped) {
    SteppedScrollable control(0.0f, 0.0f, 300.0f, 300.0f);
    control.setScrollContentSize(1200.0f, 300.0f);
    control.setScrollableControlListener(&recorder);
    EXPECT_EQ(control.getPageButton(ScrollableControl::kPageButtonRight), nullptr);
    control.setIsPaging(true);
    control.layoutIfNeeded();
    ButtonBase* left = control.getPageButton(ScrollableControl::kPageButtonLeft);
    ButtonBase* right = control.getPageButton(ScrollableControl::kPageButtonRight);
    ButtonBase* up = control.getPageButton(ScrollableControl::kPageButtonUp);
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(up->isVisible());
    EXPECT_FLOAT_EQ(right->getX(), 292.0f);
    EXPECT_FLOAT_EQ(right->getY(), 146.0f);
    const PointerPosition onRight = basicControlPointer({296.0f, 150.0f}, {296.0f, 150.0f});
    EXPECT_EQ(control.findComponentAt(onRight, false), right);
    // Without a screen the page turns at once.
    right->onTap(onRight, 1.0);
    EXPECT_EQ(control.getPageIndexX(), 1);
    EXPECT_FLOAT_EQ(control.getScrollOffsetX(), 300.0f);
    EXPECT_TRUE(left->isVisible());
    for (int i = 0; i < 3; ++i) {
        right->onTap(onRight, 2.0 + i);
    }
    EXPECT_EQ(control.getPageIndexX(), 3);
    EXPECT_FLOAT_EQ(control.getScrollOffsetX(), 900.0f);
    EXPECT_FALSE(right->isVisible());
    control.setIsLooping(true);
    control.updatePageButtons();
    EXPECT_TRUE(right->isVisible());
    right->onTap(onRight, 6.0);
    EXPECT_EQ(control.getPageIndexX(), 0);
    control.setIsShowingPageButtons(false);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    control.setIsPaging(false);
    EXPECT_EQ(control.getPageButton(ScrollableControl::kPageButtonRight), nullptr);
    EXPECT_EQ(control.getChildCount(), 2);
}

using ScrollableControlDrawTest = BasicControlDrawTest;

TEST_F(ScrollableControlDrawTest, ChildrenAreDrawnShiftedByTheOffsetAndClippedToTheViewport) {
    HandClock clock;
    ScrollableControl control(0.0f, 0.0f, 40.0f, 40.0f);
    control.setIsScrollEnabled(false);
    control.setScrollContentSize(40.0f, 200.0f);
    auto child = std::make_unique<Control>(1, 0.0f, 50.0f, 40.0f, 20.0f);
    child->setBackgroundColor(Color(0, 255, 0, 255));
    control.addChild(std::move(child));
    control.setScrollOffset(0.0f, 40.0f, false, true);
    control.drawWithCache();
    // Content rows 50..70 appear at 10..30.
    EXPECT_TRUE(pixelsNear(pixelAt(20, 5), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 15), solidPixels(1, 1, 0, 255, 0, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 35), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    GlState::getInstance()->clear(GlState::kClearColor);
    control.setScrollOffset(0.0f, 160.0f, false, true);
    control.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(20, 15), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

TEST_F(ScrollableControlDrawTest, BackgroundTileRepeatsOverTheContentAndScrollsWithIt) {
    HandClock clock;
    // A 1 x 2 texture: red row over blue row, repeated at its natural size.
    const uint8_t stripes[] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::unique_ptr<Texture> texture =
        GlState::getInstance()->getTextureManager()->createPixelTexture(stripes, Vector(1.0f, 2.0f));
    ScrollableControl control(0.0f, 0.0f, 40.0f, 40.0f);
    control.setIsScrollEnabled(false);
    control.setPadding(4.0f);
    control.setScrollContentSize(32.0f, 200.0f);
    control.setBackgroundTexture(texture.get());
    TileTexture* tile = control.getBackgroundTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_FLOAT_EQ(tile->getHeight(), 200.0f);
    control.layoutIfNeeded();
    EXPECT_FLOAT_EQ(tile->getX(), 4.0f);
    control.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(tile->getAlpha(), 0.5f);
    control.setAlpha(1.0f);
    control.drawWithCache();
    const std::vector<uint8_t> evenRow = pixelAt(20, 10);
    const std::vector<uint8_t> oddRow = pixelAt(20, 11);
    EXPECT_FALSE(pixelsNear(evenRow, oddRow, 1, 8));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 12), evenRow, 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(2, 10), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    // One row of scrolling swaps the stripes under a fixed pixel.
    GlState::getInstance()->clear(GlState::kClearColor);
    control.setScrollOffset(0.0f, 1.0f, false, true);
    control.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(20, 10), oddRow, 1, 1));
    control.setBackgroundTexture(nullptr);
    EXPECT_EQ(control.getBackgroundTile(), nullptr);
}

TEST_F(ScrollableControlDrawTest, AScrollShowsTheVerticalKnobAtTheRightEdge) {
    HandClock clock;
    SteppedScrollable control(0.0f, 0.0f, 40.0f, 100.0f);
    control.setScrollContentSize(40.0f, 400.0f);
    control.setScrollbarColor(Color(255, 255, 255, 255));
    clock.set(5.0);
    PointerPosition position = basicControlPointer({20.0f, 50.0f}, {20.0f, 50.0f});
    control.handleTouchPressed(position, 5.0, 1);
    position.previousPosition = position.position;
    position.position = {20.0f, 20.0f};
    control.handleTouchMoved(position, 5.5);
    ASSERT_FLOAT_EQ(control.getScrollOffsetY(), 30.0f);
    control.drawWithCache();
    // Bar at x 26, 12 wide, from y 2 over 96; knob 30 long at 66 x 30 / 300 = 6.6, 6 wide at
    // the right edge, white at alpha 0.6.
    EXPECT_TRUE(pixelsNear(pixelAt(35, 20), solidPixels(1, 1, 153, 153, 153, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(29, 20), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(35, 60), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

TEST_F(ScrollableControlDrawTest, EdgeShadeDarkensTheSideBeyondWhichContentContinues) {
    HandClock clock;
    ScrollableControl control(0.0f, 0.0f, 40.0f, 40.0f);
    control.setBackgroundColor(Color(255, 255, 255, 255));
    control.setScrollContentSize(40.0f, 200.0f);
    control.setIsShowingScrollbars(false);
    control.drawWithCache();
    // At the top nothing is hidden above; 160 units continue below, shaded to depth 12.
    EXPECT_TRUE(pixelsNear(pixelAt(20, 0), solidPixels(1, 1, 255, 255, 255, 0), 1, 1));
    const std::vector<uint8_t> bottom = pixelAt(20, 39);
    EXPECT_LT(bottom[0], 200);
    EXPECT_GT(bottom[0], 160);
    EXPECT_TRUE(pixelsNear(pixelAt(20, 20), solidPixels(1, 1, 255, 255, 255, 0), 1, 1));
}

}  // namespace
}  // namespace brelo::test
