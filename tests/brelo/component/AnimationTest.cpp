#include "brelo/component/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Renderer.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/component/ComponentTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

double animationClockSeconds = 0.0;

double readAnimationClock() {
    return animationClockSeconds;
}

// Moves its target's x from 0 to 30 and records the elapsed times it was given.
class MoveAnimation : public Animation {
public:
    MoveAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}
    bool update(double elapsed) override {
        updates.push_back(elapsed);
        if (Component* target = getComponent()) {
            target->setX(30.0f * calculateProgress(elapsed), false);
        }
        return false;
    }
    std::vector<double> updates;
};

// Starts animations at a clock the test sets.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        animationClockSeconds = 10.0;
        SystemClock::setPlatformClock(&readAnimationClock);
        SystemClock::resetCurrentTime();
        box = view.addChild(std::make_unique<TestBox>(0.0f, 0.0f, 10.0f, 10.0f, Color()));
    }
    void TearDown() override {
        SystemClock::setPlatformClock(nullptr);
        SystemClock::resetCurrentTime();
    }

    MoveAnimation* startMove(double duration, RecordingAnimationListener* listener = nullptr) {
        auto move = std::make_unique<MoveAnimation>(box->getWeak<Component>(), duration);
        move->setListener(listener);
        return static_cast<MoveAnimation*>(view.manager.startAnimation(std::move(move)));
    }

    // Declared before the view, so that they outlive the animations the view still holds.
    RecordingAnimationListener listener;
    RecordingAnimationListener other;
    TestView view{100.0f, 100.0f};
    TestBox* box = nullptr;
};

TEST_F(AnimationTest, LinearMoveReachesTheEndTwiceBeforeItEnds) {
    MoveAnimation* move = startMove(0.3, &listener);
    EXPECT_EQ("S", listener.events);
    EXPECT_EQ(move, box->getAnimation());
    EXPECT_EQ(0.0f, box->getX());

    struct Step {
        double time;
        float x;
        bool result;
        const char* events;
    };
    const Step steps[] = {
        {10.1, 10.0f, true, "S"},
        {10.2, 20.0f, true, "S"},
        {10.3, 30.0f, true, "S"},
        {10.4, 30.0f, false, "SED"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        EXPECT_EQ(step.result, view.manager.executeAnimations(step.time));
        EXPECT_NEAR(step.x, box->getX(), 1e-4f);
        EXPECT_EQ(step.events, listener.events);
    }
    EXPECT_EQ(0u, view.manager.getCount());
    EXPECT_EQ(nullptr, box->getAnimation());
}

TEST_F(AnimationTest, ZeroDurationsEarlyStepsAndStartFractions) {
    MoveAnimation* instant = startMove(0.0, &listener);
    EXPECT_EQ(30.0f, box->getX()) << "a zero duration is at its end already at start";
    EXPECT_TRUE(view.manager.executeAnimations(10.0));
    EXPECT_EQ("S", listener.events);
    EXPECT_FALSE(view.manager.executeAnimations(10.0));
    EXPECT_EQ("SED", listener.events);
    (void)instant;

    // A step before the start time counts as elapsed 0, never a negative progress.
    MoveAnimation* early = startMove(1.0);
    view.manager.executeAnimations(9.0);
    EXPECT_EQ(0.0, early->updates.back());
    EXPECT_EQ(0.0f, box->getX());

    // Starting half-way: the initial state is the middle and the end comes half as late.
    auto half = std::make_unique<MoveAnimation>(box->getWeak<Component>(), 1.0);
    half->setStartFraction(0.5);
    MoveAnimation* started = static_cast<MoveAnimation*>(view.manager.startAnimation(std::move(half)));
    EXPECT_NEAR(15.0f, box->getX(), 1e-4f);
    view.manager.executeAnimations(10.5);
    EXPECT_EQ(1.0, started->updates.back());
}

TEST_F(AnimationTest, StartingAnotherAnimationCancelsTheCurrentOne) {
    RecordingAnimationListener& first = listener;
    MoveAnimation* a = startMove(1.0, &first);
    view.manager.executeAnimations(10.5);
    EXPECT_NEAR(15.0f, box->getX(), 1e-4f);
    MoveAnimation* b = startMove(2.0, &other);
    EXPECT_EQ("SED", first.events);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(0.0f, box->getX()) << "the cancelled move did not jump to its end; the new one starts at 0";
    EXPECT_EQ(b, box->getAnimation());
    EXPECT_FALSE(view.manager.executeAnimations(10.6)) << "the cancelled animation is removed";
    EXPECT_EQ(1u, view.manager.getCount());
}

TEST_F(AnimationTest, IdsFixedTimeAndStops) {
    MoveAnimation* a = startMove(1.0);
    a->setId(Animation::kIdScroll);
    TestBox other(0.0f, 0.0f, 1.0f, 1.0f, Color());
    auto second = std::make_unique<MoveAnimation>(other.getWeak<Component>(), 1.0);
    second->setId(Animation::kIdScroll);
    view.manager.startAnimation(std::move(second));
    EXPECT_EQ(a, view.manager.findAnimationById(Animation::kIdScroll));
    EXPECT_EQ(nullptr, view.manager.findAnimationById(7));

    view.manager.stopAnimationById(Animation::kIdScroll);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(30.0f, box->getX()) << "stop applies the final state";

    view.manager.executeAnimations(42.0);
    view.manager.setFixedTime(true);
    EXPECT_EQ(0.0, view.manager.getFrameTime());
    view.manager.executeAnimations(5.0);
    view.manager.setFixedTime(true);
    EXPECT_EQ(5.0, view.manager.getFrameTime()) << "switching on twice keeps the frame time";
    MoveAnimation* fixed = startMove(1.0);
    EXPECT_EQ(5.0, fixed->getStartTime());
    view.manager.stopAllAnimations();
    EXPECT_EQ(0u, view.manager.getCount());
    EXPECT_EQ(nullptr, view.manager.findAnimationById(Animation::kIdScroll));
}

TEST_F(AnimationTest, EasingCurvesMatchTheExponentialScale) {
    const auto curve = [](double strength, double x) {
        const double k = std::pow(0.1, strength);
        return k * std::pow((k + 1.0) / k, x) - k;
    };
    struct Case {
        EaseType type;
        std::vector<double> parameters;
        double t;
        double expected;
    };
    const Case cases[] = {
        {EaseType::Linear, {}, 0.25, 0.25},
        {EaseType::In, {}, 0.0, 0.0},
        {EaseType::In, {}, 1.0, 1.0},
        {EaseType::In, {}, 0.5, curve(0.0, 0.5)},
        {EaseType::In, {2.0}, 0.25, curve(2.0, 0.25)},
        {EaseType::Out, {2.0}, 0.25, 1.0 - curve(2.0, 0.75)},
        {EaseType::Out, {}, 1.0, 1.0},
        {static_cast<EaseType>(7), {3.0}, 0.4, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.expected, Animation::applyEase(c.type, c.parameters, c.t), 1e-6);
    }
    EXPECT_LT(Animation::applyEase(EaseType::In, {2.0}, 0.5), 0.5f);
    EXPECT_GT(Animation::applyEase(EaseType::Out, {2.0}, 0.5), 0.5f);
}

TEST_F(AnimationTest, RunningAnimationsBlockHitsUnlessTheyKeepThem) {
    MoveAnimation* move = startMove(1.0);
    EXPECT_FALSE(box->containsPoint(Vector(5.0f, 5.0f)));
    move->setFlags(move->getFlags() | Animation::kFlagKeepsHits);
    EXPECT_TRUE(box->containsPoint(Vector(5.0f, 5.0f)));
    view.manager.cancelAnimation(move);
    move->setFlags(0);
    EXPECT_TRUE(box->containsPoint(Vector(5.0f, 5.0f)));
}

TEST_F(AnimationTest, DestroyingTheTargetStopsItsAnimationSilently) {
    MoveAnimation* move = startMove(1.0, &listener);
    view.manager.executeAnimations(10.5);
    const size_t updates = move->updates.size();
    std::unique_ptr<Component> removed = view.removeChild(box);
    // Leaving the view stops the animation through the view's manager.
    EXPECT_FALSE(move->isRunning());
    EXPECT_EQ("SED", listener.events);

    // Stopped, not cancelled: the final state was applied on the way out.
    EXPECT_EQ(updates + 1, move->updates.size());
    EXPECT_EQ(30.0f, removed->getX());
    EXPECT_FALSE(view.manager.executeAnimations(11.0));
    EXPECT_EQ(0u, view.manager.getCount());
}

TEST_F(AnimationTest, ComponentDestroyedWhileAnimatingChangesNothingAndTellsNobody) {
    TestControl* holder = view.addChild(std::make_unique<TestControl>(0.0f, 0.0f, 50.0f, 50.0f));
    TestBox* target = holder->addChild(std::make_unique<TestBox>(0.0f, 0.0f, 5.0f, 5.0f, Color()));
    auto move = std::make_unique<MoveAnimation>(target->getWeak<Component>(), 1.0);
    move->setListener(&listener);
    MoveAnimation* running = static_cast<MoveAnimation*>(view.manager.startAnimation(std::move(move)));
    const size_t updates = running->updates.size();
    // Destroyed in place (its destructor leaves the parent itself), not removed first.
    delete target;
    EXPECT_FALSE(running->isRunning());
    EXPECT_EQ(nullptr, running->getComponent());
    EXPECT_EQ("S", listener.events);
    EXPECT_EQ(updates + 1, running->updates.size()) << "the stop's final update finds no target";
    EXPECT_TRUE(holder->children.size() == 0);
    EXPECT_FALSE(view.manager.executeAnimations(11.0));
}

TEST_F(AnimationTest, AnimationsThatOwnTheirTargetDestroyItWhenDeleted) {
    TestControl* holder = view.addChild(std::make_unique<TestControl>(0.0f, 0.0f, 50.0f, 50.0f));
    TestBox* target = holder->addChild(std::make_unique<TestBox>(0.0f, 0.0f, 5.0f, 5.0f, Color()));
    Weak<Component> watch = target->getWeak<Component>();
    auto move = std::make_unique<MoveAnimation>(watch, 0.1);
    move->setFlags(Animation::kFlagDestroyTarget);
    view.manager.startAnimation(std::move(move));
    view.manager.executeAnimations(10.2);
    EXPECT_NE(nullptr, watch.get());
    view.manager.executeAnimations(10.3);
    EXPECT_EQ(nullptr, watch.get());
    EXPECT_TRUE(holder->children.empty());
}

TEST_F(AnimationTest, ManagerDestructionEndsRunningAnimationsWithTheirFinalState) {
    {
        AnimationManager manager;
        auto move = std::make_unique<MoveAnimation>(box->getWeak<Component>(), 1.0);
        move->setListener(&listener);
        manager.startAnimation(std::move(move));
        EXPECT_EQ(0.0f, box->getX());
    }
    EXPECT_EQ("SED", listener.events);
    EXPECT_EQ(30.0f, box->getX());
    EXPECT_EQ(nullptr, box->getAnimation());
}

TEST_F(AnimationTest, AnIdleManagerRequestsNoFrame) {
    ThreadManager::setMainThread();
    GlTestContext::makeCurrent();
    CountingRenderCallback frames;
    GlState::getInstance()->getRenderer()->setCallback(&frames);

    EXPECT_TRUE(view.manager.executeAnimations(10.0));
    EXPECT_EQ(0, frames.requests);
    startMove(0.25);
    EXPECT_EQ(1, frames.requests);
    view.manager.executeAnimations(10.125);
    view.manager.executeAnimations(10.25);
    view.manager.executeAnimations(10.5);
    EXPECT_EQ(4, frames.requests) << "one per step while animations remain or one was just removed";
    EXPECT_EQ(0u, view.manager.getCount());
    view.manager.executeAnimations(10.75);
    view.manager.executeAnimations(11.0);
    EXPECT_EQ(4, frames.requests);

    GlState::getInstance()->getRenderer()->setCallback(nullptr);
    GlState::destroyInstance();
}

}  // namespace
}  // namespace brelo::test
