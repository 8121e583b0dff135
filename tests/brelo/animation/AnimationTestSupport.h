#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/SystemClock.h"
#include "tests/brelo/component/ComponentTestSupport.h"

namespace brelo::test {

// Animations started at a clock the test runs by hand (10 s at the start), on a screen
// with its own animation manager.
class AnimationKindTest : public ::testing::Test {
protected:
    static inline double clockSeconds = 0.0;
    static double readClock() { return clockSeconds; }

    void SetUp() override {
        clockSeconds = 10.0;
        SystemClock::setPlatformClock(&readClock);
        SystemClock::resetCurrentTime();
        box = view.addChild(std::make_unique<TestBox>(0.0f, 0.0f, 100.0f, 100.0f, Color()));
    }
    void TearDown() override {
        SystemClock::setPlatformClock(nullptr);
        SystemClock::resetCurrentTime();
    }

    template <typename T>
    T* start(std::unique_ptr<T> animation) {
        return static_cast<T*>(view.manager.startAnimation(std::move(animation)));
    }

    // Outlives the animations the view still holds.
    RecordingAnimationListener listener;
    TestView view{400.0f, 400.0f};
    TestBox* box = nullptr;
};

// A container whose content scrolls; it records every offset it is given.
class TestScrollingControl : public TestControl {
public:
    using TestControl::TestControl;
    bool isScrollableContainer() const override { return true; }
    Vector getContainerScrollOffset() const override { return offset; }
    void setScrollOffset(const Vector& value, bool animated, bool stopScrollAnimations) override {
        offset = value;
        offsets.push_back(value);
        lastStopped = stopScrollAnimations;
        layoutBeforeScroll.push_back(!needsLayout());
    }
    Vector offset;
    std::vector<Vector> offsets;
    std::vector<bool> layoutBeforeScroll;
    bool lastStopped = false;
};

}  // namespace brelo::test
