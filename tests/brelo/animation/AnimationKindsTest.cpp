#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/animation/MoveAnimation.h"
#include "brelo/animation/MoveFadeAnimation.h"
#include "brelo/animation/MoveResizeAnimation.h"
#include "brelo/animation/ResizeAnimation.h"
#include "brelo/animation/ScrollAnimation.h"
#include "brelo/geometry/Rectangle.h"
#include "tests/brelo/animation/AnimationTestSupport.h"

namespace brelo::test {
namespace {

using AnimationKindsTest = AnimationKindTest;

double easeInCurve(double strength, double x) {
    const double k = std::pow(0.1, strength);
    return k * std::pow((k + 1.0) / k, x) - k;
}

TEST_F(AnimationKindsTest, KindsGiveTheirValuesAtChosenTimes) {
    enum Kind { Fade, Move, Resize, Scroll };
    struct Case {
        const char* name;
        Kind kind;
        double duration;
        EaseType ease;
        double strength;
        double time;
        float expected;
    };
    // Values read back: alpha, x, width or the scroll offset's y.
    const Case cases[] = {
        {"fade linear quarter", Fade, 0.5, EaseType::Linear, 0.0, 10.125, 0.25f},
        {"fade linear end", Fade, 0.5, EaseType::Linear, 0.0, 10.5, 1.0f},
        {"fade ease-in half", Fade, 1.0, EaseType::In, 2.0, 10.5, static_cast<float>(easeInCurve(2.0, 0.5))},
        {"move linear half", Move, 2.0, EaseType::Linear, 0.0, 11.0, 50.0f},
        {"move ease-out quarter", Move, 2.0, EaseType::Out, 1.0, 10.5,
         static_cast<float>(100.0 * (1.0 - easeInCurve(1.0, 0.75)))},
        {"move past the end", Move, 2.0, EaseType::Linear, 0.0, 15.0, 100.0f},
        {"resize linear quarter", Resize, 1.0, EaseType::Linear, 0.0, 10.25, 125.0f},
        {"resize ease-in start", Resize, 1.0, EaseType::In, 0.0, 10.0, 100.0f},
        {"scroll linear three quarters", Scroll, 0.5, EaseType::Linear, 0.0, 10.375, 65.0f},
        {"scroll unknown easing is linear", Scroll, 0.5, static_cast<EaseType>(9), 4.0, 10.25, 50.0f},
    };
    auto* list = view.addChild(std::make_unique<TestScrollingControl>(0.0f, 0.0f, 100.0f, 100.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.manager.cancelAllAnimations();
        box->setPosition(0.0f, 0.0f, false);
        box->setSize(100.0f, 100.0f, false);
        Animation* animation = nullptr;
        float (*read)(Component*, TestScrollingControl*) = nullptr;
        switch (c.kind) {
            case Fade: {
                auto fade = std::make_unique<FadeAnimation>(box->getWeak<Component>(), c.duration);
                animation = fade.get();
                view.manager.addAnimation(std::move(fade));
                read = [](Component* target, TestScrollingControl*) { return target->getAlpha(); };
                break;
            }
            case Move: {
                auto move = std::make_unique<MoveAnimation>(box->getWeak<Component>(), c.duration);
                move->endPosition = Vector(100.0f, 0.0f);
                animation = move.get();
                view.manager.addAnimation(std::move(move));
                read = [](Component* target, TestScrollingControl*) { return target->getX(); };
                break;
            }
            case Resize: {
                auto resize = std::make_unique<ResizeAnimation>(box->getWeak<Component>(), c.duration);
                resize->startSize = Vector(100.0f, 100.0f);
                resize->endSize = Vector(200.0f, 50.0f);
                animation = resize.get();
                view.manager.addAnimation(std::move(resize));
                read = [](Component* target, TestScrollingControl*) { return target->getWidth(); };
                break;
            }
            case Scroll: {
                auto scroll = std::make_unique<ScrollAnimation>(list->getWeak<Component>(), c.duration);
                scroll->startOffset = Vector(0.0f, 20.0f);
                scroll->endOffset = Vector(0.0f, 80.0f);
                animation = scroll.get();
                view.manager.addAnimation(std::move(scroll));
                read = [](Component*, TestScrollingControl* scrolled) { return scrolled->offset.y; };
                break;
            }
        }
        animation->setEaseType(c.ease);
        animation->setEaseParameters({c.strength});
        view.manager.startAnimation(animation);
        view.manager.executeAnimations(c.time);
        EXPECT_NEAR(c.expected, read(box, list), 1e-3f);
    }
}

TEST_F(AnimationKindsTest, FadeHidesOnlyWhenItReachesItsEnd) {
    auto fade = std::make_unique<FadeAnimation>(box->getWeak<Component>(), 1.0);
    fade->startAlpha = 1.0f;
    fade->endAlpha = 0.0f;
    fade->hideOnEnd = true;
    FadeAnimation* hiding = start(std::move(fade));
    view.manager.executeAnimations(10.5);
    EXPECT_TRUE(box->isVisible());
    view.manager.stopAnimation(hiding);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(0.0f, box->getAlpha());

    box->setVisible(true, false);
    box->setAlpha(1.0f);
    auto other = std::make_unique<FadeAnimation>(box->getWeak<Component>(), 1.0);
    other->startAlpha = 1.0f;
    other->endAlpha = 0.0f;
    other->hideOnEnd = true;
    FadeAnimation* cancelled = start(std::move(other));
    view.manager.executeAnimations(10.75);
    view.manager.cancelAnimation(cancelled);
    EXPECT_TRUE(box->isVisible());
    EXPECT_NEAR(0.25f, box->getAlpha(), 1e-5f);
}

TEST_F(AnimationKindsTest, OnlyFadesThatDoNotEndOpaqueBlockHits) {
    auto fadeIn = std::make_unique<FadeAnimation>(box->getWeak<Component>(), 1.0);
    FadeAnimation* in = start(std::move(fadeIn));
    EXPECT_TRUE(box->containsPoint(Vector(50.0f, 50.0f)));
    view.manager.cancelAnimation(in);

    auto fadeOut = std::make_unique<FadeAnimation>(box->getWeak<Component>(), 1.0);
    fadeOut->startAlpha = 1.0f;
    fadeOut->endAlpha = 0.0f;
    start(std::move(fadeOut));
    EXPECT_FALSE(box->containsPoint(Vector(50.0f, 50.0f)));
}

TEST_F(AnimationKindsTest, ResizeKeepsItsAnchorInPlace) {
    struct Case {
        int32_t anchor;
        Vector end;
    };
    const Case cases[] = {
        {ResizeAnimation::kAnchorTopCenter, {25, 0}},    {ResizeAnimation::kAnchorRightCenter, {50, 25}},
        {ResizeAnimation::kAnchorBottomCenter, {25, 50}}, {ResizeAnimation::kAnchorLeftCenter, {0, 25}},
        {ResizeAnimation::kAnchorCenter, {25, 25}},       {ResizeAnimation::kAnchorTopLeft, {0, 0}},
        {ResizeAnimation::kAnchorTopRight, {50, 0}},      {ResizeAnimation::kAnchorBottomLeft, {0, 50}},
        {ResizeAnimation::kAnchorBottomRight, {50, 50}},  {42, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        box->setPosition(0.0f, 0.0f, false);
        box->setSize(100.0f, 100.0f, false);
        auto resize = std::make_unique<ResizeAnimation>(box->getWeak<Component>(), 1.0);
        resize->startSize = Vector(100.0f, 100.0f);
        resize->endSize = Vector(50.0f, 50.0f);
        resize->anchor = c.anchor;
        ResizeAnimation* running = start(std::move(resize));
        view.manager.executeAnimations(10.5);
        view.manager.stopAnimation(running);
        EXPECT_EQ(50.0f, box->getWidth());
        EXPECT_NEAR(c.end.x, box->getX(), 1e-4f);
        EXPECT_NEAR(c.end.y, box->getY(), 1e-4f);
        view.manager.executeAnimations(12.0);
    }
}

TEST_F(AnimationKindsTest, ResizeSuppressesTheCacheOfACachedTarget) {
    box->setIsCacheEnabled(true);
    auto resize = std::make_unique<ResizeAnimation>(box->getWeak<Component>(), 1.0);
    resize->endSize = Vector(10.0f, 10.0f);
    ResizeAnimation* running = start(std::move(resize));
    EXPECT_TRUE(box->hasFlag(Component::kFlagSuppressingCaches));
    view.manager.cancelAnimation(running);
    EXPECT_FALSE(box->hasFlag(Component::kFlagSuppressingCaches));

    box->setIsCacheEnabled(false);
    auto plain = std::make_unique<ResizeAnimation>(box->getWeak<Component>(), 1.0);
    start(std::move(plain));
    EXPECT_FALSE(box->hasFlag(Component::kFlagSuppressingCaches));
}

TEST_F(AnimationKindsTest, ScrollOfAComponentThatDoesNotScrollChangesNothing) {
    auto scroll = std::make_unique<ScrollAnimation>(box->getWeak<Component>(), 0.5);
    scroll->endOffset = Vector(0.0f, 50.0f);
    scroll->setListener(&listener);
    start(std::move(scroll));
    EXPECT_TRUE(view.manager.executeAnimations(10.25));
    EXPECT_TRUE(view.manager.executeAnimations(10.5));
    EXPECT_FALSE(view.manager.executeAnimations(10.75));
    EXPECT_EQ("SED", listener.events);
    EXPECT_EQ(0.0f, box->getY());
}

TEST_F(AnimationKindsTest, MoveFadeGivesItsChildrenItsOwnTimingAndStaysCurrent) {
    auto window = std::make_unique<MoveFadeAnimation>(box->getWeak<Component>(), 1.0);
    window->setStartPosition(0.0f, 100.0f);
    window->setEndPosition(0.0f, 0.0f);
    window->setStartAlpha(0.0f);
    window->setEndAlpha(1.0f);
    window->getMoveAnimation()->setDuration(9.0);
    window->getFadeAnimation()->setEaseType(EaseType::In);
    window->setListener(&listener);
    MoveFadeAnimation* running = start(std::move(window));
    EXPECT_EQ(running, box->getAnimation());
    EXPECT_EQ(1.0, running->getMoveAnimation()->getDuration());
    EXPECT_EQ(EaseType::Linear, running->getFadeAnimation()->getEaseType());

    view.manager.executeAnimations(10.5);
    EXPECT_NEAR(50.0f, box->getY(), 1e-4f);
    EXPECT_NEAR(0.5f, box->getAlpha(), 1e-5f);
    EXPECT_EQ(running, box->getAnimation());
    // The fade to full opacity would let hits through, but the moving child blocks them.
    EXPECT_FALSE(running->getFadeAnimation()->isBlockingHits());
    EXPECT_FALSE(box->containsPoint(Vector(50.0f, 80.0f)));

    view.manager.executeAnimations(11.0);
    EXPECT_EQ(0.0f, box->getY());
    EXPECT_EQ(1.0f, box->getAlpha());
    EXPECT_EQ(running, box->getAnimation()) << "children that end give the target back to the whole";
    EXPECT_EQ("S", listener.events);
    EXPECT_FALSE(view.manager.executeAnimations(11.5));
    EXPECT_EQ("SED", listener.events);
    EXPECT_EQ(nullptr, box->getAnimation());
}

TEST_F(AnimationKindsTest, MoveEasingSettersReachTheRun) {
    auto window = std::make_unique<MoveFadeAnimation>(box->getWeak<Component>(), 1.0);
    window->setStartPosition(0.0f, 0.0f);
    window->setEndPosition(100.0f, 0.0f);
    window->setMoveEaseType(static_cast<int32_t>(EaseType::Out));
    window->setMoveEaseParameter(1.25);
    start(std::move(window));
    view.manager.executeAnimations(10.25);
    EXPECT_NEAR(100.0 * (1.0 - easeInCurve(1.25, 0.75)), box->getX(), 1e-3);
}

TEST_F(AnimationKindsTest, MoveResizeFollowsItsFrames) {
    auto animation = std::make_unique<MoveResizeAnimation>(box->getWeak<Component>(), 1.0);
    animation->setStartFrame(Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    animation->setEndFrame(Rectangle(20.0f, 40.0f, 60.0f, 80.0f));
    EXPECT_EQ(20.0f, animation->getEndPosition().x);
    EXPECT_EQ(80.0f, animation->getEndSize().y);
    MoveResizeAnimation* running = start(std::move(animation));
    view.manager.executeAnimations(10.5);
    EXPECT_NEAR(10.0f, box->getX(), 1e-4f);
    EXPECT_NEAR(80.0f, box->getWidth(), 1e-4f);
    view.manager.stopAnimation(running);
    EXPECT_EQ(40.0f, box->getY());
    EXPECT_EQ(80.0f, box->getHeight());
}

TEST_F(AnimationKindsTest, MultiAnimationRefusesChildrenWhileRunningAndSilencesThemWithTheTarget) {
    auto multi = std::make_unique<MultiAnimation>(box->getWeak<Component>(), 1.0);
    auto* move = static_cast<MoveAnimation*>(multi->addAnimation(std::make_unique<MoveAnimation>()));
    move->endPosition = Vector(40.0f, 0.0f);
    multi->addAnimation(static_cast<Animation*>(nullptr));
    multi->addAnimation(move);
    EXPECT_EQ(1u, multi->getAnimations().size());
    MultiAnimation* running = start(std::move(multi));
    EXPECT_EQ(nullptr, running->addAnimation(std::make_unique<FadeAnimation>()));
    EXPECT_EQ(1u, running->getAnimations().size());

    view.manager.executeAnimations(10.5);
    EXPECT_NEAR(20.0f, box->getX(), 1e-4f);
    // Destroyed while running: no child touches the dying component.
    std::unique_ptr<Component> removed = view.removeChild(box);
    EXPECT_EQ(40.0f, removed->getX()) << "leaving the view stops the animation with its final state";
    removed.reset();
    EXPECT_FALSE(view.manager.executeAnimations(12.0));
}

}  // namespace
}  // namespace brelo::test
