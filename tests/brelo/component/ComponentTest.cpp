#include "brelo/component/Component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/ComponentListener.h"
#include "brelo/component/Gesture.h"
#include "brelo/geometry/Rectangle.h"
#include "tests/brelo/component/ComponentTestSupport.h"

namespace brelo::test {
namespace {

class RecordingListener : public ComponentListener {
public:
    void onComponentPositionChanged(Component* c, const Vector& old, const Vector& current) override {
        log.push_back("position " + std::to_string(old.x) + "->" + std::to_string(current.x));
        ComponentListener::onComponentPositionChanged(c, old, current);
    }
    void onComponentRotationChanged(Component* c, float old, float current) override {
        log.push_back("rotation");
    }
    void onComponentVisibilityChanged(Component* c, bool visible) override {
        log.push_back(visible ? "shown" : "hidden");
    }
    void onAnyComponentChanged(Component* c) override { ++anyChanges; }
    std::vector<std::string> log;
    int anyChanges = 0;
};

class RecordingGesture : public Gesture {
public:
    void handleTouchPressed(const PointerPosition&, double time, uint64_t count) override {
        log.push_back("pressed " + std::to_string(count));
    }
    void handleTwoFingerTouchMoved(const PointerPosition&, const PointerPosition&, const Vector& midpoint, double,
                                   bool) override {
        log.push_back("two " + std::to_string(static_cast<int>(midpoint.x)) + "," +
                      std::to_string(static_cast<int>(midpoint.y)));
    }
    void handlePointerEntered(int32_t, const PointerPosition&, double) override { log.push_back("entered"); }
    void handlePointerExited(int32_t, const PointerPosition&, double) override { log.push_back("exited"); }
    bool handlePointerScrolled(int32_t, const PointerPosition&, const Vector&, double) override { return false; }
    std::vector<std::string>& log;
    explicit RecordingGesture(std::vector<std::string>& log) : log(log) {}
};

// Refuses touch events of two fingers and pointer events once two pointers are inside.
class RefusingComponent : public Component {
public:
    bool isTouchEventRefused(int32_t touchCount) const override { return touchCount == 2; }
    bool isPointerEventRefused(int32_t inside, const PointerPosition&, double) const override {
        askedWith.push_back(inside);
        return inside >= 2;
    }
    mutable std::vector<int32_t> askedWith;
};

TEST(ComponentTest, ConstructorsClampSizesAndSetDefaults) {
    const Component plain;
    EXPECT_EQ(Component::kDefaultFlags, plain.getFlags());
    EXPECT_EQ(0x43u, plain.getFlags());
    EXPECT_TRUE(plain.isVisible());
    EXPECT_TRUE(plain.isDismissingPopups());
    EXPECT_EQ(1.0f, plain.getAlpha());
    EXPECT_EQ(0.0f, plain.getMinWidth());
    EXPECT_TRUE(std::isinf(plain.getMaxHeight()));

    const Component sized(7, 1.0f, 2.0f, -5.0f, 4.0f);
    EXPECT_EQ(7, sized.getTag());
    EXPECT_EQ(0.0f, sized.getWidth());
    EXPECT_EQ(4.0f, sized.getHeight());

    Component ranged;
    ranged.setMinWidth(-3.0f);
    EXPECT_EQ(0.0f, ranged.getMinWidth());
    ranged.setWidthRange(FloatRange(10.0f, 20.0f));
    EXPECT_EQ(10.0f, ranged.getMinWidth());
    EXPECT_EQ(20.0f, ranged.getMaxWidth());
    // A maximum below the minimum is not kept: unset from 0.
    FloatRange crossed;
    crossed.min = 30.0f;
    crossed.max = 5.0f;
    ranged.setHeightRange(crossed);
    EXPECT_EQ(0.0f, ranged.getMinHeight());
    EXPECT_TRUE(std::isnan(ranged.getMaxHeight()));
    ranged.setSize(-1.0f, -2.0f, false);
    EXPECT_EQ(0.0f, ranged.getWidth());
    EXPECT_EQ(0.0f, ranged.getHeight());

    Rectangle frame;
    sized.getFrame(frame);
    EXPECT_EQ(Rectangle::kStateNormal, frame.state);
    EXPECT_EQ(1.0f, frame.x);
    EXPECT_EQ(4.0f, frame.height);
}

TEST(ComponentTest, HitTestIsStrictInsideTheRotatedRectangle) {
    struct Case {
        const char* name;
        Vector position;
        Vector size;
        float rotation;
        Vector pivot;
        Vector point;
        bool hit;
    };
    const Case cases[] = {
        {"inside", {10, 10}, {20, 10}, 0, {0, 0}, {15, 15}, true},
        {"left edge", {10, 10}, {20, 10}, 0, {0, 0}, {10, 15}, false},
        {"top edge", {10, 10}, {20, 10}, 0, {0, 0}, {15, 10}, false},
        {"at x = width", {10, 10}, {20, 10}, 0, {0, 0}, {30, 15}, false},
        {"zero width", {10, 10}, {0, 10}, 0, {0, 0}, {10, 15}, false},
        {"rotated 90, below the position", {10, 10}, {20, 10}, 90, {0, 0}, {5, 15}, true},
        {"rotated 90, right of the position", {10, 10}, {20, 10}, 90, {0, 0}, {15, 15}, false},
        {"pivot moves the content", {10, 10}, {20, 10}, 0, {5, 5}, {34, 24}, true},
        {"pivot leaves the corner", {10, 10}, {20, 10}, 0, {5, 5}, {12, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Component component(0, c.position.x, c.position.y, c.size.x, c.size.y);
        component.setRotation(c.rotation, false);
        component.setPivot(c.pivot, false);
        EXPECT_EQ(c.hit, component.containsPoint(c.point));
        EXPECT_EQ(c.hit, component.containsRelativePoint(c.point - c.position));
    }
}

TEST(ComponentTest, PositionsAndRotationsInAncestors) {
    TestView view(200.0f, 200.0f);
    view.setPosition(100.0f, 50.0f, false);
    view.setRotation(10.0f, false);
    auto* panel = view.addChild(std::make_unique<TestControl>(10.0f, 10.0f, 100.0f, 100.0f));
    panel->setRotation(90.0f, false);
    panel->contentOffset = Vector(2.0f, 3.0f);
    auto* leaf = panel->addChild(std::make_unique<TestBox>(1.0f, 0.0f, 5.0f, 5.0f, Color()));

    // Rotation 90 about (10, 10): the content point (1, 0) lies at (10, 11).
    Vector inPanel;
    leaf->getPositionInAncestor(inPanel, panel, nullptr, true);
    EXPECT_NEAR(-3.0f, inPanel.x, 1e-5f);
    EXPECT_NEAR(3.0f, inPanel.y, 1e-5f);
    // The ancestor's own pivot and rotation apply; only its position is left out.
    const float c = std::cos(10.0f * 3.1415927f / 180.0f);
    const float s = std::sin(10.0f * 3.1415927f / 180.0f);
    const Vector inPanelParent(7.0f, 13.0f);
    const Vector turned(inPanelParent.x * c - inPanelParent.y * s, inPanelParent.x * s + inPanelParent.y * c);
    Vector inView;
    float rotation = 0.0f;
    leaf->getPositionInAncestor(inView, &view, &rotation, true);
    EXPECT_NEAR(turned.x, inView.x, 1e-4f);
    EXPECT_NEAR(turned.y, inView.y, 1e-4f);
    EXPECT_NEAR(100.0f, rotation, 1e-4f);

    Vector absolute;
    leaf->getAbsolutePosition(absolute, &rotation);
    EXPECT_NEAR(100.0f + turned.x, absolute.x, 1e-3f);
    EXPECT_NEAR(50.0f + turned.y, absolute.y, 1e-3f);
    EXPECT_NEAR(100.0f, rotation, 1e-4f);

    // fmod keeps the sign: 370 gives 10, -30 stays -30.
    leaf->setRotation(270.0f, false);
    EXPECT_NEAR(10.0f, leaf->getRotationInAncestor(&view), 1e-4f);
    EXPECT_NEAR(10.0f, leaf->getAbsoluteRotation(), 1e-4f);
    EXPECT_NEAR(270.0f, leaf->getRotationInAncestor(panel), 1e-4f);
    leaf->setRotation(-130.0f, false);
    EXPECT_NEAR(-30.0f, leaf->getRotationInAncestor(&view), 1e-4f);

    // The screen offsets of the parent's frame convert back and forth.
    Vector screenOffset;
    leaf->convertParentToScreenOffset(screenOffset, Vector(4.0f, -2.0f));
    Vector back;
    leaf->convertScreenOffsetToParent(back, screenOffset);
    EXPECT_NEAR(4.0f, back.x, 1e-3f);
    EXPECT_NEAR(-2.0f, back.y, 1e-3f);

    EXPECT_EQ(&view, leaf->getRoot());
    EXPECT_TRUE(leaf->isDescendantOf(panel));
    EXPECT_TRUE(panel->isAncestorOf(leaf));
    EXPECT_FALSE(panel->isDescendantOf(leaf));
    EXPECT_FALSE(leaf->isAncestorOf(nullptr));
}

TEST(ComponentTest, ScrollOffsetsAreSubtractedOnlyWhenAsked) {
    class ScrollingControl : public TestControl {
    public:
        using TestControl::TestControl;
        bool isScrollableContainer() const override { return true; }
        Vector getContainerScrollOffset() const override { return {0.0f, 40.0f}; }
        int32_t getScrollableDirections() const override { return kScrollVertical; }
    };
    TestView view(100.0f, 100.0f);
    auto* list = view.addChild(std::make_unique<ScrollingControl>(0.0f, 20.0f, 100.0f, 50.0f));
    auto* row = list->addChild(std::make_unique<TestBox>(0.0f, 60.0f, 100.0f, 10.0f, Color()));
    Vector scrolled;
    row->getPositionInAncestor(scrolled, nullptr, nullptr, true);
    EXPECT_EQ(40.0f, scrolled.y);
    Vector unscrolled;
    row->getPositionInAncestor(unscrolled, nullptr, nullptr, false);
    EXPECT_EQ(80.0f, unscrolled.y);
    EXPECT_EQ(list, row->findScrollableAncestor(Component::kScrollVertical));
    EXPECT_EQ(nullptr, row->findScrollableAncestor(Component::kScrollHorizontal));
}

TEST(ComponentTest, CacheInvalidationWalksUpToTheFirstDirtyAncestor) {
    TestView view(100.0f, 100.0f);
    auto* outer = view.addChild(std::make_unique<TestControl>(0.0f, 0.0f, 50.0f, 50.0f));
    auto* inner = outer->addChild(std::make_unique<TestControl>(0.0f, 0.0f, 20.0f, 20.0f));
    auto* leaf = inner->addChild(std::make_unique<TestBox>(0.0f, 0.0f, 5.0f, 5.0f, Color()));
    auto dirty = [](const Component* c) { return c->hasFlag(Component::kFlagCacheDirty); };

    // An uncached child marks itself and every ancestor.
    leaf->setPosition(1.0f, 1.0f, false);
    EXPECT_TRUE(dirty(leaf) && dirty(inner) && dirty(outer) && dirty(&view));

    // The walk stops at the first ancestor already dirty.
    for (Component* c : std::vector<Component*>{leaf, inner, outer, &view}) {
        c->setIsCacheDirty(false);
    }
    inner->setIsCacheDirty(true);
    leaf->setX(2.0f, false);
    EXPECT_TRUE(dirty(leaf));
    EXPECT_FALSE(dirty(outer));

    // A cached component marks only its parent chain, not itself.
    inner->setIsCacheDirty(false);
    leaf->setIsCacheDirty(false);
    inner->setIsCacheEnabled(true);
    inner->setY(3.0f, false);
    EXPECT_FALSE(dirty(inner));
    EXPECT_TRUE(dirty(outer) && dirty(&view));
    // Size, rotation and alpha leave the cache alone at this level.
    outer->setIsCacheDirty(false);
    view.setIsCacheDirty(false);
    leaf->setSize(9.0f, 9.0f, false);
    leaf->setRotation(5.0f, false);
    leaf->setAlpha(0.5f);
    EXPECT_FALSE(dirty(leaf) || dirty(inner) || dirty(outer));
}

TEST(ComponentTest, ForbiddingTheCacheForbidsItInEveryAncestor) {
    TestEngine engine;
    TestView view(100.0f, 100.0f, &engine);
    auto* outer = view.addChild(std::make_unique<TestControl>(0.0f, 0.0f, 50.0f, 50.0f));
    auto* leaf = outer->addChild(std::make_unique<TestBox>(0.0f, 0.0f, 5.0f, 5.0f, Color()));
    outer->setIsCacheEnabled(true);
    EXPECT_TRUE(outer->shouldUseCache());
    EXPECT_TRUE(leaf->isInCachedSubtree());

    leaf->setIsCacheForbidden(true);
    EXPECT_TRUE(outer->hasFlag(Component::kFlagCacheForbidden));
    EXPECT_TRUE(view.hasFlag(Component::kFlagCacheForbidden));
    EXPECT_FALSE(outer->shouldUseCache());
    leaf->setIsCacheForbidden(false);
    EXPECT_FALSE(view.hasFlag(Component::kFlagCacheForbidden));
    EXPECT_TRUE(outer->shouldUseCache());

    engine.suppressions = 1;
    EXPECT_FALSE(outer->shouldUseCache());
    engine.suppressions = 0;
    TestBox detached(0.0f, 0.0f, 5.0f, 5.0f, Color());
    detached.setIsCacheEnabled(true);
    EXPECT_FALSE(detached.shouldUseCache()) << "no view, no cache";
}

TEST(ComponentTest, ListenersHearChangesOnlyWithNotifyAndARealDifference) {
    Component component(0, 0.0f, 0.0f, 10.0f, 10.0f);
    RecordingListener listener;
    component.addComponentListener(&listener);
    component.addComponentListener(&listener);
    component.addComponentListener(nullptr);
    ASSERT_EQ(1u, listener.getObservedComponents().size());

    component.setPosition(5.0f, 0.0f, true);
    component.setPosition(5.0f, 0.0f, true);
    component.setX(6.0f, false);
    component.setRotation(std::numeric_limits<float>::quiet_NaN(), true);
    component.setRotation(std::numeric_limits<float>::quiet_NaN(), true);
    component.setVisible(true, true);
    component.setVisible(false, false);
    EXPECT_FALSE(component.isVisible());
    component.setVisible(true, true);
    const std::vector<std::string> expected = {"position 0.000000->5.000000", "rotation", "rotation", "shown"};
    EXPECT_EQ(expected, listener.log);
    EXPECT_EQ(1, listener.anyChanges) << "the default chain reaches onAnyComponentChanged";

    component.removeComponentListener(&listener, true);
    EXPECT_TRUE(listener.getObservedComponents().empty());
    component.setPosition(50.0f, 0.0f, true);
    EXPECT_EQ(4u, listener.log.size());
}

TEST(ComponentTest, ListenersAndComponentsForgetEachOtherWhenDestroyed) {
    auto listener = std::make_unique<RecordingListener>();
    {
        Component component;
        component.addComponentListener(listener.get());
        ASSERT_EQ(1u, listener->getObservedComponents().size());
    }
    EXPECT_TRUE(listener->getObservedComponents().empty());

    Component survivor;
    survivor.addComponentListener(listener.get());
    listener.reset();
    survivor.setPosition(3.0f, 3.0f, true);  // no listener left to call
    SUCCEED();
}

TEST(ComponentTest, EventsReachTheGestureUnlessRefused) {
    std::vector<std::string> log;
    RefusingComponent component;
    component.setGesture(new RecordingGesture(log));
    Gesture* held = component.getGesture();
    component.setGesture(held);
    EXPECT_EQ(held, component.getGesture());

    PointerPosition first;
    first.position = Vector(2.0f, 4.0f);
    PointerPosition second;
    second.position = Vector(6.0f, 8.0f);
    component.handleTouchPressed(first, 0.0, 1);
    component.handleTouchPressed(first, 0.0, 2);
    component.handleTwoFingerTouchMoved(first, second, 0.0, false);
    EXPECT_EQ(std::vector<std::string>{"pressed 1"}, log);

    // An exit without an enter stays at 0 and asks with 1.
    component.handlePointerExited(0, first, 0.0);
    EXPECT_EQ(0, component.getPointersInside());
    component.handlePointerEntered(0, first, 0.0);
    component.handlePointerEntered(1, first, 0.0);
    EXPECT_EQ(2, component.getPointersInside());
    component.handlePointerExited(1, first, 0.0);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 2}), component.askedWith);
    EXPECT_EQ((std::vector<std::string>{"pressed 1", "exited", "entered"}), log);

    // A scroll the gesture consumes is not passed on; refused or gesture-less ones are.
    EXPECT_FALSE(component.handlePointerScrolled(0, first, Vector(0.0f, 1.0f), 0.0));
    component.handlePointerEntered(1, first, 0.0);
    EXPECT_TRUE(component.handlePointerScrolled(0, first, Vector(0.0f, 1.0f), 0.0));
    Component plain;
    EXPECT_TRUE(plain.handlePointerScrolled(0, first, Vector(0.0f, 1.0f), 0.0));

    Component twoFingers;
    std::vector<std::string> twoLog;
    twoFingers.setGesture(new RecordingGesture(twoLog));
    twoFingers.handleTwoFingerTouchMoved(first, second, 0.0, false);
    EXPECT_EQ(std::vector<std::string>{"two 4,6"}, twoLog);
}

TEST(ComponentTest, PointerRecordsTurnIntoTheComponentFrame) {
    Component component;
    component.setRotation(90.0f, false);
    PointerPosition source;
    source.position = Vector(0.0f, 10.0f);
    source.secondPosition = Vector(0.0f, 20.0f);
    source.previousPosition = Vector(10.0f, 0.0f);
    source.pressure = 0.25f;
    source.pointerId = 9;
    PointerPosition turned;
    component.rotatePointerPosition(source, &turned);
    component.rotatePointerPosition(source, nullptr);
    EXPECT_NEAR(10.0f, turned.position.x, 1e-5f);
    EXPECT_NEAR(0.0f, turned.position.y, 1e-5f);
    EXPECT_NEAR(20.0f, turned.secondPosition.x, 1e-5f);
    EXPECT_NEAR(-10.0f, turned.previousPosition.y, 1e-5f);
    EXPECT_EQ(0.25f, turned.pressure);
    EXPECT_EQ(9, turned.pointerId);
}

TEST(ComponentTest, ViewsLayoutAndHoldTargets) {
    TestView view(100.0f, 100.0f);
    view.layoutDirection = 1;
    auto* outer = view.addChild(std::make_unique<TestControl>(0.0f, 0.0f, 50.0f, 50.0f));
    auto* inner = outer->addChild(std::make_unique<TestControl>(0.0f, 0.0f, 20.0f, 20.0f));
    auto* leaf = inner->addChild(std::make_unique<TestBox>(0.0f, 0.0f, 5.0f, 5.0f, Color()));

    // Right to left: the x given is the right edge.
    leaf->setLayoutPosition(30.0f, 2.0f, false);
    EXPECT_EQ(25.0f, leaf->getX());
    EXPECT_EQ(1, leaf->getLayoutDirection());

    TestControl::layoutOrder.clear();
    view.setNeedsLayout(true);
    inner->setNeedsLayout(true);
    leaf->layoutAncestorsIfNeeded();
    EXPECT_EQ((std::vector<Component*>{&view, inner}), TestControl::layoutOrder);
    EXPECT_FALSE(view.needsLayout() || inner->needsLayout());

    EXPECT_EQ(nullptr, leaf->getHoldTargetAncestor());
    outer->setFlag(Component::kFlagHoldTarget, true);
    EXPECT_EQ(outer, leaf->findHoldTargetAncestor());

    // Leaving the view tells it, once, and a detached component has no root.
    std::unique_ptr<Component> removed = inner->removeChild(leaf);
    EXPECT_EQ((std::vector<Component*>{leaf}), view.removed);
    EXPECT_EQ(nullptr, removed->getRoot());
    EXPECT_EQ(nullptr, removed->getView());
}

}  // namespace
}  // namespace brelo::test
