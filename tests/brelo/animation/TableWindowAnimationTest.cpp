#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/animation/CenteringOffsetTarget.h"
#include "brelo/animation/TableModalBarAnimation.h"
#include "brelo/animation/TableModalBarAnimationTarget.h"
#include "brelo/animation/TablePanelAnimation.h"
#include "brelo/animation/TablePopupWindowAnimation.h"
#include "brelo/animation/TableWindowAnimationTarget.h"
#include "brelo/geometry/Rectangle.h"
#include "tests/brelo/animation/AnimationTestSupport.h"

namespace brelo::test {
namespace {

class TestModalBar : public TestControl, public TableModalBarAnimationTarget {
public:
    TestModalBar() : TestControl(0.0f, 300.0f, 400.0f, 100.0f) {
        table = addChild(std::make_unique<TestScrollingControl>(0.0f, 0.0f, 400.0f, 100.0f));
    }
    Component* getTable() const override { return table; }
    float getContentHeight() const override { return contentHeight; }
    void setContentHeight(float height) override { contentHeight = height; }
    void layoutSubComponents() override { ++layouts; }
    TestScrollingControl* table = nullptr;
    float contentHeight = 0.0f;
    int layouts = 0;
};

class TestPopup : public TestControl, public TableWindowAnimationTarget, public CenteringOffsetTarget {
public:
    TestPopup() : TestControl(10.0f, 20.0f, 200.0f, 150.0f) {
        table = addChild(std::make_unique<TestScrollingControl>(0.0f, 0.0f, 200.0f, 150.0f));
    }
    Component* getTable() const override { return table; }
    Rectangle getContentArea() const override { return contentArea; }
    void setContentArea(const Rectangle& area) override {
        contentArea = area;
        areas.push_back(area);
    }
    void setCenteringOffset(float offset) override { centerings.push_back(offset); }
    TestScrollingControl* table = nullptr;
    Rectangle contentArea;
    std::vector<Rectangle> areas;
    std::vector<float> centerings;
};

// A panel with a table inside a host popup window.
class TestPanel : public TestControl, public TableWindowAnimationTarget {
public:
    explicit TestPanel(TestPopup* host) : TestControl(0.0f, 0.0f, 100.0f, 100.0f), host(host) {
        table = addChild(std::make_unique<TestScrollingControl>(0.0f, 0.0f, 100.0f, 100.0f));
    }
    Component* getTable() const override { return table; }
    Rectangle getContentArea() const override { return contentArea; }
    void setContentArea(const Rectangle& area) override { contentArea = area; }
    Component* getHostWindow() const override { return host; }
    TestPopup* host = nullptr;
    TestScrollingControl* table = nullptr;
    Rectangle contentArea;
};

using TableWindowAnimationTest = AnimationKindTest;

TEST_F(TableWindowAnimationTest, ModalBarMovesFrameContentHeightAndScrollTogether) {
    TestModalBar* bar = view.addChild(std::make_unique<TestModalBar>());
    auto animation = std::make_unique<TableModalBarAnimation>(bar->getWeak<Component>(), 1.0);
    animation->startFrame = Rectangle(0.0f, 300.0f, 400.0f, 100.0f);
    animation->endFrame = Rectangle(0.0f, 200.0f, 400.0f, 200.0f);
    animation->startContentHeight = 80.0f;
    animation->endContentHeight = 180.0f;
    animation->startScroll = Vector(0.0f, 0.0f);
    animation->endScroll = Vector(0.0f, 40.0f);
    start(std::move(animation));
    bar->table->setNeedsLayout(true);
    view.manager.executeAnimations(10.5);
    EXPECT_NEAR(250.0f, bar->getY(), 1e-4f);
    EXPECT_NEAR(150.0f, bar->getHeight(), 1e-4f);
    EXPECT_NEAR(130.0f, bar->contentHeight, 1e-4f);
    EXPECT_NEAR(20.0f, bar->table->offset.y, 1e-4f);
    // The content height change laid the bar out before the table scrolled.
    EXPECT_GE(bar->layouts, 2);
    EXPECT_FALSE(bar->needsLayout());
    EXPECT_TRUE(bar->table->layoutBeforeScroll.back());
    EXPECT_TRUE(bar->table->lastStopped) << "running scroll animations of the table are stopped";

    view.manager.executeAnimations(11.0);
    EXPECT_EQ(200.0f, bar->getY());
    EXPECT_EQ(180.0f, bar->contentHeight);
    EXPECT_EQ(40.0f, bar->table->offset.y);
}

TEST_F(TableWindowAnimationTest, EqualValuesAreLeftAloneAndScrollsSetBothCoordinates) {
    TestPopup* popup = view.addChild(std::make_unique<TestPopup>());
    auto animation = std::make_unique<TablePopupWindowAnimation>(popup->getWeak<Component>(), 1.0);
    animation->startFrame = Rectangle(10.0f, 20.0f, 200.0f, 150.0f);
    animation->endFrame = Rectangle(10.0f, 20.0f, 200.0f, 150.0f);
    animation->startScroll = Vector(7.0f, 0.0f);
    animation->endScroll = Vector(7.0f, 100.0f);
    start(std::move(animation));
    // A layout moves the window while the animation runs; equal frames do not undo it.
    popup->setPosition(30.0f, 40.0f, false);
    view.manager.executeAnimations(10.25);
    view.manager.executeAnimations(11.0);
    EXPECT_EQ(30.0f, popup->getX());
    EXPECT_EQ(40.0f, popup->getY());
    ASSERT_FALSE(popup->table->offsets.empty());
    for (const Vector& offset : popup->table->offsets) {
        EXPECT_EQ(7.0f, offset.x);
    }
    EXPECT_NEAR(25.0f, popup->table->offsets[1].y, 1e-4f);
    EXPECT_TRUE(popup->areas.empty());
    EXPECT_TRUE(popup->centerings.empty());
}

TEST_F(TableWindowAnimationTest, ContentAreasThatShrinkThroughZeroAreNormalised) {
    TestPopup* popup = view.addChild(std::make_unique<TestPopup>());
    auto animation = std::make_unique<TablePopupWindowAnimation>(popup->getWeak<Component>(), 1.0);
    animation->startContentArea = Rectangle(0.0f, 0.0f, 100.0f, 50.0f);
    animation->endContentArea.state = Rectangle::kStateNormal;
    animation->endContentArea.x = 20.0f;
    animation->endContentArea.width = -60.0f;
    animation->endContentArea.height = 50.0f;
    animation->startCentering = 0.0f;
    animation->endCentering = 12.0f;
    start(std::move(animation));
    for (double time : {10.25, 10.5, 10.75, 11.0}) {
        view.manager.executeAnimations(time);
    }
    ASSERT_EQ(5u, popup->areas.size());
    for (const Rectangle& area : popup->areas) {
        EXPECT_EQ(Rectangle::kStateNormal, area.state);
        EXPECT_GE(area.width, 0.0f);
    }
    // At three quarters: x = 15, width = 100 - 160 x 0.75 = -20, so the origin moves to -5.
    EXPECT_NEAR(-5.0f, popup->areas[3].x, 1e-4f);
    EXPECT_NEAR(20.0f, popup->areas[3].width, 1e-4f);
    EXPECT_NEAR(-40.0f, popup->areas.back().x, 1e-4f);
    EXPECT_NEAR(60.0f, popup->areas.back().width, 1e-4f);
    EXPECT_NEAR(6.0f, popup->centerings[2], 1e-4f);
    EXPECT_EQ(12.0f, popup->centerings.back());
    EXPECT_TRUE(popup->needsLayout());
}

TEST_F(TableWindowAnimationTest, PanelsMoveTheirHostAndScrollTheirOwnTable) {
    TestPopup* host = view.addChild(std::make_unique<TestPopup>());
    TestPanel* panel = host->addChild(std::make_unique<TestPanel>(host));
    auto animation = std::make_unique<TablePanelAnimation>(panel, 1.0);
    animation->startFrame = Rectangle(10.0f, 20.0f, 200.0f, 150.0f);
    animation->endFrame = Rectangle(10.0f, 20.0f, 200.0f, 250.0f);
    animation->startContentArea = Rectangle(0.0f, 0.0f, 100.0f, 100.0f);
    animation->endContentArea = Rectangle(0.0f, 0.0f, 100.0f, 200.0f);
    animation->startScroll = Vector(0.0f, 10.0f);
    animation->endScroll = Vector(0.0f, 0.0f);
    animation->endCentering = 8.0f;
    start(std::move(animation));
    view.manager.executeAnimations(11.0);
    EXPECT_EQ(250.0f, host->getHeight());
    EXPECT_EQ(200.0f, panel->contentArea.height);
    EXPECT_EQ(100.0f, panel->getHeight()) << "the frame belongs to the host";
    EXPECT_EQ(0.0f, panel->table->offset.y);
    EXPECT_TRUE(host->table->offsets.empty());
    EXPECT_EQ(8.0f, host->centerings.back());
}

TEST_F(TableWindowAnimationTest, DestroyedTargetsAreLeftAloneUntilTheEnd) {
    TestModalBar* bar = view.addChild(std::make_unique<TestModalBar>());
    auto animation = std::make_unique<TableModalBarAnimation>(bar->getWeak<Component>(), 0.5);
    animation->endFrame = Rectangle(0.0f, 0.0f, 10.0f, 10.0f);
    animation->setListener(&listener);
    TableModalBarAnimation* running = start(std::move(animation));
    // The bar no longer holds the animation, so its destruction does not stop it.
    bar->setAnimation(nullptr);
    delete view.removeChild(bar).release();
    EXPECT_TRUE(running->isRunning());
    EXPECT_TRUE(view.manager.executeAnimations(10.25));
    EXPECT_TRUE(view.manager.executeAnimations(10.5));
    EXPECT_EQ("S", listener.events);
    EXPECT_FALSE(view.manager.executeAnimations(10.75));
    EXPECT_EQ("SED", listener.events);

    // A target that is not a table window is never touched.
    auto foreign = std::make_unique<TablePopupWindowAnimation>(box->getWeak<Component>(), 0.5);
    foreign->endFrame = Rectangle(0.0f, 0.0f, 10.0f, 10.0f);
    foreign->endContentArea = Rectangle(0.0f, 0.0f, 5.0f, 5.0f);
    start(std::move(foreign));
    view.manager.executeAnimations(11.0);
    view.manager.executeAnimations(11.5);
    EXPECT_EQ(100.0f, box->getWidth());
    EXPECT_EQ(0u, view.manager.getCount());
}

}  // namespace
}  // namespace brelo::test
