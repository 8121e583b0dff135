#include <gtest/gtest.h>

#include <memory>

#include "brelo/geometry/Rectangle.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/gl/GlState.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Control.h"
#include "tests/brelo/ui/control/ControlTestSupport.h"

namespace brelo::test {
namespace {

PointerPosition pointAt(float x, float y) {
    PointerPosition record;
    record.position = Vector(x, y);
    record.previousPosition = record.position;
    return record;
}

template <typename T = RecordingControl>
std::unique_ptr<T> box(float x, float y, float w, float h, int32_t id = 0) {
    return std::make_unique<T>(id, x, y, w, h);
}

TEST(ControlChildrenTest, ChildListOwnsOrdersAndHandsBack) {
    ControlTestHost host;
    Control parent(0, 0, 0, 100, 100);
    parent.setView(&host);
    parent.setAlpha(0.5f);
    parent.setNeedsLayout(false);

    EXPECT_EQ(nullptr, parent.addChild(nullptr).get());
    Weak<Component> a = parent.addChild(box(0, 0, 10, 10, 1));
    Weak<Component> c = parent.addChild(box(0, 0, 10, 10, 3));
    Weak<Component> b = parent.insertChild(1, box(0, 0, 10, 10, 2));
    Weak<Component> d = parent.insertChild(99, box(0, 0, 10, 10, 4));
    Weak<Component> first = parent.insertChild(a.get(), box(0, 0, 10, 10, 5));
    ASSERT_EQ(5, parent.getChildCount());
    const int expected[] = {5, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i], parent.getChild(i).get()->getTag());
    }
    EXPECT_TRUE(parent.needsLayout());
    EXPECT_EQ(&parent, b.get()->getParent());
    EXPECT_EQ(&host, b.get()->getView());
    EXPECT_FLOAT_EQ(0.5f, b.get()->getAlpha());
    EXPECT_EQ(nullptr, parent.getChild(-1).get());
    EXPECT_EQ(nullptr, parent.getChild(5).get());
    EXPECT_EQ(c.get(), parent.getChildById(3).get());
    EXPECT_EQ(nullptr, parent.getChildById(42).get());
    EXPECT_EQ(nullptr, parent.removeChild(-1));
    EXPECT_EQ(nullptr, parent.removeChild(5));

    parent.moveChild(first.get(), 99);
    EXPECT_EQ(first.get(), parent.getChild(4).get());
    parent.moveChild(first.get(), -1);
    EXPECT_EQ(first.get(), parent.getChild(4).get());
    parent.moveChild(d.get(), 0);
    EXPECT_EQ(d.get(), parent.getChild(0).get());

    parent.setNeedsLayout(false);
    std::unique_ptr<Component> taken = parent.removeChildById(2);
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(nullptr, taken->getParent());
    EXPECT_EQ(nullptr, taken->getView());
    EXPECT_TRUE(parent.needsLayout());
    EXPECT_EQ(4, parent.getChildCount());
    EXPECT_EQ(-1, parent.indexOfChild(taken.get()));
    EXPECT_EQ(nullptr, parent.removeChild(taken.get()));
    taken.reset();
    EXPECT_EQ(nullptr, b.get());

    // A child destroyed by its owner leaves the list by itself.
    delete c.get();
    EXPECT_EQ(3, parent.getChildCount());
}

TEST(ControlChildrenTest, DestructionDetachesEveryChildBeforeDeletingAny) {
    std::vector<std::string> destroyed;
    ControlTestHost host;
    {
        auto parent = std::make_unique<Control>(0, 0, 100, 100);
        parent->setView(&host);
        for (const char* name : {"first", "second"}) {
            auto child = box(0, 0, 10, 10);
            child->name = name;
            child->destroyedLog = &destroyed;
            parent->addChild(std::move(child));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"first without view", "second without view"}), destroyed);
}

TEST(ControlChildrenTest, AlphaReachesChildrenAndSizeChangesRelayout) {
    Control parent(0, 0, 0, 100, 100);
    Weak<Component> child = parent.addChild(box(0, 0, 10, 10));
    parent.setAlpha(0.25f);
    EXPECT_FLOAT_EQ(0.25f, child.get()->getAlpha());

    parent.setNeedsLayout(false);
    parent.setSize(100.0f, 100.0f, false);
    EXPECT_FALSE(parent.needsLayout());
    parent.setWidth(120.0f, false);
    EXPECT_TRUE(parent.needsLayout());
    parent.setNeedsLayout(false);
    parent.setHeight(-5.0f, false);
    EXPECT_TRUE(parent.needsLayout());
    EXPECT_FLOAT_EQ(0.0f, parent.getHeight());
}

TEST(ControlBoxModelTest, BorderWidthsCreateAndReleaseTheirArray) {
    Control control(0, 0, 0, 40, 30);
    control.setNeedsLayout(false);
    control.setBorderWidth(0.0f);
    EXPECT_FALSE(control.needsLayout());
    control.setBorderWidth(1.0f, 2.0f, 3.0f, -1.0f);
    EXPECT_FLOAT_EQ(0.0f, control.getBorderWidth(0));
    control.setBorderWidth(Control::kSideLeft, 4.0f);
    EXPECT_TRUE(control.needsLayout());
    EXPECT_FLOAT_EQ(4.0f, control.getBorderWidth(3));
    EXPECT_FLOAT_EQ(0.0f, control.getBorderWidth(0));
    control.setBorderWidth(7, 4.0f);
    control.setBorderWidth(0, -1.0f);
    EXPECT_FLOAT_EQ(0.0f, control.getBorderWidth(7));
    // Widths without colours give no geometry.
    EXPECT_TRUE(control.getBorderVertices().empty());
    control.setBorderWidth(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(2.0f, control.getBorderWidth(Control::kSideLeft));
    control.setBorderWidth(5.0f, 6.0f);
    EXPECT_FLOAT_EQ(5.0f, control.getBorderWidth(Control::kSideBottom));
    EXPECT_FLOAT_EQ(6.0f, control.getBorderWidth(Control::kSideRight));
    control.setBorderWidth(0.0f);
    EXPECT_FLOAT_EQ(0.0f, control.getBorderWidth(Control::kSideRight));
    EXPECT_FLOAT_EQ(0.0f, control.getInset(Control::kSideRight));
}

TEST(ControlBoxModelTest, BorderColoursFillUnsetSidesBlackAndPremultiply) {
    Control control(0, 0, 0, 40, 30);
    control.setBorderWidth(1.0f, 2.0f, 3.0f, 4.0f);
    control.setBorderColor(4, Color(255, 0, 0, 255));
    control.setBorderColor(9, Color(255, 0, 0, 255));
    EXPECT_EQ(nullptr, control.getBorderColors());
    control.setBorderColor(6, Color(200, 100, 50, 128));
    ASSERT_NE(nullptr, control.getBorderColors());
    EXPECT_EQ(Color(0, 0, 0, 255), control.getBorderColors()[0]);
    EXPECT_EQ(Color(200, 100, 50, 128), control.getBorderColors()[1]);
    EXPECT_EQ(Color(0, 0, 0, 255), control.getBorderColors()[3]);

    const std::vector<Vector>& v = control.getBorderVertices();
    ASSERT_EQ(16u, v.size());
    EXPECT_EQ(Vector(0, 0), v[0]);
    EXPECT_EQ(Vector(40, 0), v[1]);
    EXPECT_EQ(Vector(4, 1), v[2]);
    EXPECT_EQ(Vector(38, 1), v[3]);
    EXPECT_EQ(Vector(38, 27), v[5]);
    EXPECT_EQ(Vector(4, 27), v[11]);
    EXPECT_EQ(Vector(0, 30), v[14]);
    // 128 alpha: each channel x 128 / 255, truncated.
    EXPECT_EQ(Color(100, 50, 25, 128), control.getBorderVertexColors()[1]);
    EXPECT_EQ(Color(0, 0, 0, 255), control.getBorderVertexColors()[0]);

    control.setAlpha(0.5f);
    // 128 x 0.5 = 64; 200 x 64 / 255 = 50.19.
    EXPECT_EQ(Color(50, 25, 12, 64), control.getBorderVertexColors()[1]);
    EXPECT_EQ(Color(0, 0, 0, 127), control.getBorderVertexColors()[0]);
}

TEST(ControlBoxModelTest, RoundedBorderNeedsEqualWidthsRadiusAndRoundedClipping) {
    struct Case {
        const char* name;
        float widths[4];
        float radius;
        bool roundedClipping;
        bool transparentColours;
        bool rounded;
    };
    const Case cases[] = {
        {"all conditions", {2, 2, 2, 2}, 8.0f, true, false, true},
        {"no rounded clipping", {2, 2, 2, 2}, 8.0f, false, false, false},
        {"unequal widths", {2, 3, 2, 2}, 8.0f, true, false, false},
        {"zero radius", {2, 2, 2, 2}, 0.0f, true, false, false},
        {"transparent colours", {2, 2, 2, 2}, 8.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control control(0, 0, 0, 40, 30);
        control.setIsClippingRounded(c.roundedClipping);
        control.setCornerRadius(c.radius);
        control.setBorderWidth(c.widths[0], c.widths[1], c.widths[2], c.widths[3]);
        control.setBorderColor(c.transparentColours ? Color(10, 10, 10, 0) : Color(10, 10, 10, 255));
        EXPECT_EQ(c.rounded, control.isRoundedBorder());
        EXPECT_EQ(c.rounded ? 25u : 16u, control.getBorderVertices().size());
        if (c.rounded) {
            ASSERT_EQ(8u, control.getBorderCornerPoints().size());
            EXPECT_EQ(Vector(1, 8), control.getBorderCornerPoints()[0]);
            EXPECT_EQ(Vector(32, 29), control.getBorderCornerPoints()[5]);
            EXPECT_EQ(Vector(38, 22), control.getBorderVertices()[10]);
        }
    }
    Control control(0, 0, 0, 40, 30);
    control.setNeedsLayout(false);
    control.setCornerRadius(-1.0f);
    control.setCornerRadius(Control::kDefaultCornerRadius);
    EXPECT_FALSE(control.needsLayout());
    EXPECT_FLOAT_EQ(8.0f, control.getCornerRadius());
}

TEST(ControlBoxModelTest, PaddingAndInsetsFormTheContentArea) {
    Control control(0, 0, 0, 100, 50);
    control.setNeedsLayout(false);
    control.setPadding(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(control.hasPaddingArray());
    EXPECT_FALSE(control.needsLayout());
    control.setPadding(Control::kSideTop, -2.0f);
    control.setPadding(4, 2.0f);
    EXPECT_FALSE(control.hasPaddingArray());
    control.setPadding(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(control.needsLayout());
    control.setBorderWidth(10.0f);
    EXPECT_FLOAT_EQ(14.0f, control.getContentLeft());
    EXPECT_FLOAT_EQ(11.0f, control.getContentTop());
    EXPECT_FLOAT_EQ(100.0f - 14.0f - 12.0f, control.getContentWidth());
    EXPECT_FLOAT_EQ(50.0f - 11.0f - 13.0f, control.getContentHeight());
    EXPECT_EQ(Vector(14, 11), control.getContentOffset());
    const Rectangle small = control.getContentRectangle(Vector(20, 20));
    EXPECT_FLOAT_EQ(14.0f, small.x);
    EXPECT_FLOAT_EQ(0.0f, small.width);
    EXPECT_FLOAT_EQ(26.0f, control.getHorizontalInset());
    EXPECT_FLOAT_EQ(24.0f, control.getVerticalInset());
    EXPECT_FLOAT_EQ(0.0f, control.getInset(4));

    control.setPadding(0.0f);
    EXPECT_TRUE(control.hasPaddingArray());
    EXPECT_FLOAT_EQ(10.0f, control.getContentLeft());
    control.setPadding(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(5.0f, control.getPadding(Control::kSideLeft));
    EXPECT_FLOAT_EQ(2.0f, control.getPadding(Control::kSideBottom));
}

TEST(ControlTouchTest, PressCountFollowsTouchesMovesAndCancels) {
    RecordingControl control(0, 0, 0, 50, 50);
    control.handleTouchPressed(pointAt(10, 10), 0.0, 1);
    control.handleTouchPressed(pointAt(20, 20), 0.0, 2);
    EXPECT_EQ(2u, control.getPressCount());
    control.handleTouchReleased(pointAt(20, 20), 0.1, 2);
    EXPECT_TRUE(control.isPressed());
    control.handleTouchReleased(pointAt(10, 10), 0.2, 1);
    EXPECT_FALSE(control.isPressed());
    EXPECT_EQ(0u, control.getPressCount());

    control.handleTouchPressed(pointAt(10, 10), 0.0, 1);
    control.handleTouchPressed(pointAt(10, 10), 0.0, 2);
    control.handleTouchCancelled(pointAt(10, 10), 0.1, 2);
    EXPECT_FALSE(control.isPressed());
    EXPECT_EQ(0u, control.getPressCount());

    control.handleTouchPressed(pointAt(10, 10), 0.0, 1);
    control.handleTouchMoved(pointAt(49, 49), 0.1);
    EXPECT_TRUE(control.isPressed());
    control.handleTouchMoved(pointAt(60, 10), 0.2);
    EXPECT_FALSE(control.isPressed());
    control.handleTouchMoved(pointAt(10, 10), 0.3);
    EXPECT_FALSE(control.isPressed());
    EXPECT_EQ(1u, control.getPressCount());
    EXPECT_EQ((std::vector<std::string>{"pressed", "released", "pressed", "released", "pressed", "released"}),
              control.log);
}

TEST(ControlHitTest, ChildrenAreAskedLastFirstInContentCoordinates) {
    Control root(0, 0, 0, 200, 200);
    root.setPadding(10.0f);
    auto* lower = static_cast<RecordingControl*>(root.addChild(box(0, 0, 100, 100, 1)).get());
    auto* upper = static_cast<RecordingControl*>(root.addChild(box(50, 50, 100, 100, 2)).get());
    auto* inner = static_cast<RecordingControl*>(upper->addChild(box(0, 0, 20, 20, 3)).get());

    struct Case {
        float x, y;
        Component* expected;
    };
    const Case cases[] = {
        {15, 15, lower}, {65, 65, inner}, {85, 85, upper}, {5, 5, &root}, {205, 5, nullptr}, {159, 159, upper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.expected, root.findComponentAt(pointAt(c.x, c.y), false));
    }

    upper->setIsEnabled(false);
    EXPECT_EQ(lower, root.findComponentAt(pointAt(65, 65), false));
    upper->setAcceptsEventsWhenDisabled(true);
    EXPECT_EQ(inner, root.findComponentAt(pointAt(65, 65), false));
    upper->setIsChildHitTestDisabled(true);
    EXPECT_EQ(upper, root.findComponentAt(pointAt(65, 65), false));
    upper->setIsIgnoringHits(true);
    EXPECT_EQ(lower, root.findComponentAt(pointAt(65, 65), false));
    upper->setVisible(false, false);
    EXPECT_EQ(nullptr, upper->findComponentAt(pointAt(65, 65), false));
}

TEST(ControlHitTest, MultiTouchSkipsChildrenOfLowerPriority) {
    RecordingControl parent(0, 0, 0, 100, 100);
    parent.priority = 2;
    auto* low = static_cast<RecordingControl*>(parent.addChild(box(0, 0, 50, 50)).get());
    low->priority = 1;
    EXPECT_EQ(low, parent.findComponentAt(pointAt(10, 10), false));
    EXPECT_EQ(&parent, parent.findComponentAt(pointAt(10, 10), true));
    low->priority = 2;
    EXPECT_EQ(low, parent.findComponentAt(pointAt(10, 10), true));
}

TEST(ControlFocusTest, FocusNeedsAFocusableVisibleEnabledChain) {
    ControlTestHost host;
    Control root(0, 0, 0, 100, 100);
    auto* panel = static_cast<RecordingControl*>(root.addChild(box(0, 0, 100, 100)).get());
    auto field = box(0, 0, 10, 10);
    field->focusable = true;
    RecordingControl* edit = field.get();
    panel->addChild(std::move(field));
    root.setView(&host);
    EXPECT_EQ((std::vector<Control*>{edit}), host.candidates);

    panel->setIsEnabled(false);
    EXPECT_FALSE(edit->requestFocus());
    panel->setIsEnabled(true);
    panel->setVisible(false, false);
    EXPECT_FALSE(edit->canTakeFocus());
    panel->setVisible(true, false);
    EXPECT_TRUE(edit->requestFocus());
    EXPECT_FALSE(edit->requestFocus());
    EXPECT_EQ(edit, host.focused);

    panel->releaseFocusOfDescendants();
    EXPECT_FALSE(edit->isFocused());
    EXPECT_EQ(nullptr, host.focused);
    EXPECT_EQ((std::vector<std::string>{"focused", "unfocused"}), edit->log);

    std::unique_ptr<Component> detached = panel->removeChild(edit);
    EXPECT_TRUE(host.candidates.empty());
}

TEST(ControlFocusTest, EnablingWithChildrenReachesEveryControl) {
    Control root(0, 0, 0, 100, 100);
    auto* panel = static_cast<Control*>(root.addChild(box(0, 0, 100, 100)).get());
    auto* leaf = static_cast<Control*>(panel->addChild(box(0, 0, 10, 10)).get());
    root.setIsEnabledWithChildren(false);
    EXPECT_FALSE(root.isEnabled());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(leaf->isEnabled());
}

TEST(ControlLayoutTest, EachControlHearsAScaleChangeOncePerChange) {
    ThreadManager::setMainThread();
    GlState* gl = GlState::getInstance();
    gl->setScreenScale(1.0f);
    auto root = box(0, 0, 100, 100);
    auto* child = static_cast<RecordingControl*>(root->addChild(box(0, 0, 10, 10)).get());
    root->layoutIfNeeded();
    child->layoutIfNeeded();
    EXPECT_EQ(0, root->scaleChangeCount);
    for (float scale : {2.0f, 3.0f}) {
        gl->setScreenScale(scale);
        root->layoutIfNeeded();
        child->layoutIfNeeded();
    }
    EXPECT_EQ(2, root->scaleChangeCount);
    EXPECT_EQ(2, child->scaleChangeCount);
    EXPECT_FLOAT_EQ(3.0f, child->getScreenScale());

    root->setNeedsLayout(true);
    root->layoutIfNeeded();
    root->layoutIfNeeded();
    EXPECT_FALSE(root->needsLayout());
    EXPECT_GE(root->layoutCount, 1);
    const int before = root->layoutCount;
    root->layoutIfNeeded();
    EXPECT_EQ(before, root->layoutCount);
    root.reset();
    GlState::destroyInstance();
}

}  // namespace
}  // namespace brelo::test
