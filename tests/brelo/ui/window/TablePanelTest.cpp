#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/animation/TablePanelAnimation.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/window/PopupWindow.h"
#include "brelo/ui/window/TablePanel.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// A popup at a fixed point whose frame its table panel computes.
class PanelHost : public PopupWindow {
public:
    PanelHost(View* view, Vector point, int direction, WindowLog* log)
        : PopupWindow(view, 0, point, direction, false), log(log) {}
    ~PanelHost() override { log->push_back("destroyed"); }

    void updateLayout() override {
        if (panel != nullptr) {
            panel->updateWindowFrame();
        }
    }

    TablePanel* panel = nullptr;
    WindowLog* log;
};

// Four rows of 35 (table 140, at least 50), 150 wide, on a 320 x 600 screen.
class TablePanelTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        screen->setSize(320.0f, 600.0f, false);
    }

    PanelHost* openAt(Vector anchor, int direction) {
        auto host = std::make_unique<PanelHost>(screen.get(), anchor, direction, &log);
        auto panel = std::make_unique<TablePanel>(host.get(), screen.get(), 0, 150.0f);
        for (int i = 0; i < 4; ++i) {
            panel->getTableLayout()->addItem(std::make_unique<TableItem>(i + 1, 0.0f, 0.0f, 150.0f, 35.0f), -1, 0.0f);
        }
        panel->minimumTableHeight = 50.0f;
        panel->isAvoidingKeyboard = true;
        host->panel = panel.get();
        host->setContentControl(std::move(panel));
        PanelHost* opened = host.get();
        screen->openWindow(std::move(host), 0);
        opened->updateLayout();
        return opened;
    }

    static Rectangle frameOf(const Component* window) {
        Rectangle frame;
        window->getFrame(frame);
        return frame;
    }
};

TEST_F(TablePanelTest, TheHeaderAndTableFillTheContentRectangle) {
    TablePanel panel(nullptr, screen.get(), 3, 300.0f);
    auto header = std::make_unique<Control>(0.0f, 0.0f, 10.0f, 30.0f);
    EXPECT_NE(panel.setHeaderControl(std::move(header)).get(), nullptr);
    EXPECT_EQ(panel.setHeaderControl(std::make_unique<Control>()).get(), nullptr);
    panel.setContentRect(Vector(8, 8), Vector(300, 200));
    panel.layoutSubComponents();
    EXPECT_EQ(panel.getHeaderControl()->getPosition(), Vector(8, 8));
    EXPECT_FLOAT_EQ(panel.getHeaderControl()->getWidth(), 300.0f);
    EXPECT_EQ(panel.getTableControl()->getPosition(), Vector(8, 46));
    EXPECT_EQ(panel.getTableControl()->getSize(), Vector(300, 162));
    // Without a window taps never close anything.
    panel.onTableItemTap(nullptr, Vector());
    panel.onTableItemDoubleTap(nullptr, Vector());
}

TEST_F(TablePanelTest, FramesAgainstKeyboardsBelowOverlappingAndCovering) {
    struct Case {
        const char* name;
        Vector anchor;
        int requested;
        float keyboardTop;
        int direction;
        Rectangle frame;
        float contentHeight;
    };
    const Case cases[] = {
        {"below, keyboard under it", {100, 50}, 2, 400, 2, {14, 44, 172, 174}, 140},
        // The content left above the keyboard is still more than the minimum: the window stays.
        {"below, keyboard overlapping", {100, 50}, 2, 150, 2, {14, 44, 172, 174}, 83},
        {"below, keyboard covering: turns flush", {100, 50}, 2, 80, 4, {14, -11, 172, 102}, 80},
        {"above, keyboard under it", {100, 500}, 1, 520, 1, {14, 332, 172, 174}, 140},
        {"above, keyboard overlapping: rises", {100, 500}, 1, 450, 1, {14, 299, 172, 207}, 140},
        {"above, keyboard covering", {100, 500}, 1, 100, 1, {14, -2, 172, 506}, 91},
        {"above, less room than the minimum", {100, 500}, 1, 30, 1, {14, -31, 172, 84}, 50},
        {"flush below, overlapping", {100, 50}, 4, 150, 4, {14, 42, 172, 162}, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelHost* host = openAt(c.anchor, c.requested);
        host->panel->onEditableTextTouchKeyboardShow(nullptr);
        host->panel->onEditableTextTouchKeyboardFrameChanged(nullptr,
                                                             Rectangle(0, c.keyboardTop, 320, 600 - c.keyboardTop));
        EXPECT_EQ(host->getCurrentArrowDirection(), c.direction);
        EXPECT_EQ(frameOf(host), c.frame) << frameOf(host).toString().toUtf8();
        EXPECT_FLOAT_EQ(host->panel->getContentRect().height, c.contentHeight);
        EXPECT_FALSE(host->panel->getIsKeyboardAnimating());
        host->panel->onEditableTextTouchKeyboardHide(nullptr);
        EXPECT_FLOAT_EQ(host->panel->getContentRect().height, 140.0f);
        std::unique_ptr<ViewWindow> closed = host->close(false);
    }
}

TEST_F(TablePanelTest, TheSameKeyboardTwiceStartsOneAnimationAndAFrameChangeEndsIt) {
    PanelHost* host = openAt(Vector(100, 50), 2);
    TablePanel* panel = host->panel;
    panel->onEditableTextTouchKeyboardShow(nullptr);
    const Rectangle keyboard(0, 80, 320, 520);
    panel->onEditableTextTouchKeyboardFrameChanging(nullptr, Rectangle(0, 600, 320, 0), keyboard, 0.25);
    TablePanelAnimation* animation = panel->getKeyboardAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(panel->getIsKeyboardAnimating());
    EXPECT_EQ(frameOf(host), Rectangle(14, 44, 172, 174));
    panel->onEditableTextTouchKeyboardFrameChanging(nullptr, Rectangle(0, 600, 320, 0), keyboard, 0.25);
    EXPECT_EQ(panel->getKeyboardAnimation(), animation);
    // The window's own layouts wait for the animation.
    host->updateLayout();
    EXPECT_EQ(frameOf(host), Rectangle(14, 44, 172, 174));
    // A move without animation lands at once and ends the animating state.
    panel->onEditableTextTouchKeyboardFrameChanged(nullptr, Rectangle(0, 150, 320, 450));
    EXPECT_FALSE(panel->getIsKeyboardAnimating());
    EXPECT_EQ(frameOf(host), Rectangle(14, 44, 172, 174));
    EXPECT_FLOAT_EQ(panel->getContentRect().height, 83.0f);
    frames(20.0);
    EXPECT_EQ(panel->getKeyboardAnimation(), nullptr);

    // Run to its end, an animation leaves the window at the new keyboard's frame.
    panel->onEditableTextTouchKeyboardFrameChanging(nullptr, Rectangle(0, 150, 320, 450), keyboard, 0.25);
    ASSERT_NE(panel->getKeyboardAnimation(), nullptr);
    frames(30.0);
    EXPECT_FALSE(panel->getIsKeyboardAnimating());
    EXPECT_EQ(frameOf(host), Rectangle(14, -11, 172, 102));
    EXPECT_EQ(host->getCurrentArrowDirection(), PopupWindow::kDirectionBelowFlush);
}

TEST_F(TablePanelTest, CloseModesDecideWhichTapClosesTheWindow) {
    struct Case {
        int mode;
        const char* call;
        bool selected;
        bool closes;
    };
    const Case cases[] = {{0, "tap", false, true},      {0, "before", true, false}, {1, "before", true, true},
                          {1, "before", false, false},  {1, "tap", false, false},   {1, "double", false, true},
                          {2, "tap", false, false},     {2, "double", false, false}};
    double t = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.call);
        PanelHost* host = openAt(Vector(100, 50), 2);
        host->panel->closeMode = c.mode;
        TableItem* item = host->panel->getTableControl()->findItemById(2);
        ASSERT_NE(item, nullptr);
        if (c.selected) {
            host->panel->getTableControl()->setSelectedItem(item, false, false);
        }
        const std::string call = c.call;
        if (call == "tap") {
            host->panel->onTableItemTap(item, Vector());
        } else if (call == "before") {
            host->panel->onTableItemTapBeforeSelect(item, Vector());
        } else {
            host->panel->onTableItemDoubleTap(item, Vector());
        }
        EXPECT_EQ(host->getIsClosing(), c.closes);
        if (!host->getIsClosing()) {
            std::unique_ptr<ViewWindow> closed = host->close(false);
        }
        t += 1.0;
        frames(t);
        ThreadManager::getInstance()->executeMainThreadTasks();
        EXPECT_EQ(screen->getWindowCount(), 0u);
    }
}

TEST_F(TablePanelTest, AWindowClosedAtOnceByAnItemTapIsDeletedAfterTheTap) {
    PanelHost* host = openAt(Vector(100, 50), 2);
    host->setCloseAnimationType(0);
    log.clear();
    TableItem* item = host->panel->getTableControl()->findItemById(1);
    host->panel->onTableItemTap(item, Vector());
    EXPECT_EQ(screen->getWindowCount(), 0u);
    // The item is still there for the rest of the tap.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(item->getTag(), 1);
    ThreadManager::getInstance()->executeMainThreadTasks();
    EXPECT_EQ(log, WindowLog{"destroyed"});
}

}  // namespace
}  // namespace brelo::test
