#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/table/LabelTableItem.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "brelo/ui/table/SliderTableItem.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/window/TableWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// A table window at a fixed frame that logs its destruction and its back hook.
class FixedTableWindow : public TableWindow {
public:
    FixedTableWindow(View* view, WindowLog* log) : TableWindow(view), log(log) {}
    ~FixedTableWindow() override { log->push_back("destroyed"); }

    Rectangle calculateFrame() override { return Rectangle(10.0f, 20.0f, 200.0f, 300.0f); }
    bool getCanClose() override { return canClose; }
    void onBackButton() override { log->push_back("back"); }

    WindowLog* log;
    bool canClose = true;
};

class TableWindowTest : public WindowTest {
protected:
    FixedTableWindow* openWindow(int closeAnimation = AbsWindow::kAnimationSlide) {
        auto made = std::make_unique<FixedTableWindow>(screen.get(), &log);
        made->setCloseAnimationType(closeAnimation);
        FixedTableWindow* window = made.get();
        screen->openWindow(std::move(made), 0);
        window->updateLayout();
        return window;
    }

    static void tap(TableWindow* window, Button* button) { window->onButtonTap(button, PointerPosition()); }
};

TEST_F(TableWindowTest, TitleBarTypesMakeAndRemoveTheirButtons) {
    FixedTableWindow* window = openWindow();
    struct Case {
        int type;
        bool close;
        bool back;
        bool outside;
    };
    const Case cases[] = {{3, true, true, false}, {2, true, false, false}, {1, false, false, true},
                          {0, false, false, true}, {3, true, true, false}, {0, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        window->setTitleBarType(c.type);
        EXPECT_EQ(window->getCloseButton() != nullptr, c.close);
        EXPECT_EQ(window->getBackButton() != nullptr, c.back);
        EXPECT_EQ(window->getChildById(TableWindow::kIdCloseButton).get() != nullptr, c.close);
        EXPECT_EQ(window->getChildById(TableWindow::kIdBackButton).get() != nullptr, c.back);
        EXPECT_EQ(window->isClosedByOutsideTap(), c.outside);
    }
    // The title after the type shows; the type after the title empties it.
    window->setTitleBarType(2);
    window->setTitle(String(U"Brush"));
    EXPECT_EQ(window->getTitleLabel()->getText(), String(U"Brush"));
    window->setTitleBarType(1);
    EXPECT_EQ(window->getTitleLabel()->getText(), String());
}

TEST_F(TableWindowTest, TheTitleBarAndTableShareTheContent) {
    FixedTableWindow* window = openWindow();
    EXPECT_EQ(window->getPosition(), Vector(10.0f, 20.0f));
    EXPECT_EQ(window->getSize(), Vector(200.0f, 300.0f));
    const float w = window->getContentWidth();
    const float h = window->getContentHeight();
    window->layoutSubComponents();
    TableControl* table = window->getTableControl();
    EXPECT_EQ(table->getTag(), TableWindow::kIdTable);
    EXPECT_EQ(table->getPosition(), Vector(0.0f, 0.0f));
    EXPECT_EQ(table->getSize(), Vector(w, h));

    window->setTitleBarType(3);
    window->setTitle(String(U"Layers"));
    window->layoutSubComponents();
    Label* title = window->getTitleLabel();
    EXPECT_EQ(title->getPosition(), Vector(33.0f + 8.0f, 8.0f));
    EXPECT_EQ(title->getSize(), Vector(w - 66.0f, 30.0f));
    EXPECT_EQ(window->getCloseButton()->getPosition(), Vector(w - 33.0f, -3.0f));
    EXPECT_EQ(window->getBackButton()->getPosition(), Vector(-3.0f, -3.0f));
    EXPECT_EQ(table->getPosition(), Vector(0.0f, 38.0f));
    EXPECT_EQ(table->getSize(), Vector(w, h - 38.0f));

    // A hidden close button and no back button: the title spans the content.
    window->setTitleBarType(2);
    window->getCloseButton()->setVisible(false, true);
    window->layoutSubComponents();
    EXPECT_EQ(title->getSize(), Vector(w, 30.0f));
    EXPECT_EQ(title->getPosition(), Vector(8.0f, 8.0f));
}

TEST_F(TableWindowTest, ItemsAreFoundAndRemovedByIndexAndByItem) {
    FixedTableWindow* window = openWindow();
    Weak<TableItem> first = window->addItem(std::make_unique<TableItem>(1, 0.0f, 0.0f, 100.0f, 35.0f));
    window->addItem(std::make_unique<TableItem>(2, 0.0f, 0.0f, 100.0f, 35.0f));
    EXPECT_EQ(window->getItemCount(), 2);
    EXPECT_EQ(window->getItem(0), first.get());
    EXPECT_EQ(window->getItem(2), nullptr);
    EXPECT_EQ(window->getItem(-1), nullptr);
    TableItem stranger(9, 0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_FALSE(window->removeItem(&stranger));
    EXPECT_EQ(window->getItemCount(), 2);
    window->removeItemAt(5);
    EXPECT_EQ(window->getItemCount(), 2);
    EXPECT_TRUE(window->removeItem(first.get()));
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(window->getItemCount(), 1);
    EXPECT_EQ(window->getItem(0)->getTag(), 2);
}

TEST_F(TableWindowTest, StandardRowsComeBackAsTheirKindsWithTheGivenSizes) {
    FixedTableWindow* window = openWindow();
    Weak<LabelTableItem> label =
        window->addLabelItem(String(U"Size"), 15.0f, Vector(10.0f, 0.0f), Vector(150.0f, 30.0f), 180.0f, 30.0f);
    Weak<MenuTableItem> menu =
        window->addMenuItem(7, String(U"Open"), 15.0f, Vector(10.0f, 0.0f), Vector(150.0f, 40.0f), 180.0f, 44.0f);
    Weak<SliderTableItem> slider =
        window->addSliderItem(8, String(U"Opacity"), 13.0f, 60.0f, String(U"%"), 180.0f, 60.0f, {}, false);
    ASSERT_NE(label.get(), nullptr);
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_NE(slider.get(), nullptr);
    EXPECT_EQ(window->getItemCount(), 3);
    EXPECT_EQ(window->getItem(0), label.get());
    EXPECT_EQ(window->getItem(1), menu.get());
    EXPECT_EQ(window->getItem(2), slider.get());
    EXPECT_EQ(label.get()->getLabel()->getText(), String(U"Size"));
    EXPECT_EQ(menu.get()->getTag(), 7);
    EXPECT_FLOAT_EQ(menu.get()->getHeight(), 44.0f);
    EXPECT_EQ(slider.get()->getTag(), 8);
    EXPECT_NE(slider.get()->getSlider(), nullptr);
    EXPECT_FLOAT_EQ(slider.get()->getWidth(), 180.0f);
}

TEST_F(TableWindowTest, TheCloseButtonAsksAndTheBackButtonAlwaysCloses) {
    FixedTableWindow* window = openWindow();
    window->setTitleBarType(3);
    window->canClose = false;
    tap(window, window->getCloseButton());
    EXPECT_FALSE(window->getIsClosing());
    tap(window, window->getBackButton());
    EXPECT_TRUE(window->getIsClosing());
    EXPECT_EQ(log, WindowLog{"back"});
    // Taps during the closing animation do nothing.
    window->canClose = true;
    tap(window, window->getCloseButton());
    tap(window, window->getBackButton());
    EXPECT_EQ(log, WindowLog{"back"});
    frames(5.0);
    EXPECT_EQ(log, (WindowLog{"back", "destroyed"}));
}

TEST_F(TableWindowTest, AWindowClosedAtOnceByItsOwnButtonIsDeletedAfterTheTap) {
    for (int id : {TableWindow::kIdCloseButton, TableWindow::kIdBackButton}) {
        SCOPED_TRACE(id);
        log.clear();
        FixedTableWindow* window = openWindow(0);
        window->setTitleBarType(3);
        tap(window, id == TableWindow::kIdCloseButton ? window->getCloseButton() : window->getBackButton());
        // The button is still in use up the stack: the window lives until the tap returned.
        EXPECT_EQ(screen->getWindowCount(), 0u);
        EXPECT_TRUE(std::find(log.begin(), log.end(), "destroyed") == log.end());
        ThreadManager::getInstance()->executeMainThreadTasks();
        EXPECT_EQ(log.back(), "destroyed");
    }
}

TEST_F(TableWindowTest, SavedScrollStateComesBackAndDamagedOnesAreRefused) {
    FixedTableWindow* window = openWindow();
    window->setTableContentSize(Vector(200.0f, 900.0f));
    window->setTableContentOffset(Vector(0.0f, 120.0f));
    const std::vector<uint8_t> bytes = saved(*window);
    FixedTableWindow copy(screen.get(), &log);
    restore(copy, bytes);
    EXPECT_EQ(copy.getTableContentSize(), Vector(200.0f, 900.0f));
    EXPECT_EQ(copy.getTableContentOffset(), Vector(0.0f, 120.0f));

    const size_t floats = bytes.size() - 16;
    for (size_t at : {floats, floats + 4, floats + 8}) {
        std::vector<uint8_t> bad = bytes;
        const uint8_t value[4] = {0xFF, 0x80, 0x00, 0x00};  // minus infinity
        std::copy(value, value + 4, bad.begin() + static_cast<long>(at));
        FixedTableWindow target(screen.get(), &log);
        EXPECT_THROW(restore(target, bad), Exception);
        EXPECT_EQ(target.getTableContentOffset(), Vector());
    }
    std::vector<uint8_t> negative = bytes;
    const uint8_t minusOne[4] = {0xBF, 0x80, 0x00, 0x00};
    std::copy(minusOne, minusOne + 4, negative.begin() + static_cast<long>(floats + 4));
    FixedTableWindow target(screen.get(), &log);
    EXPECT_THROW(restore(target, negative), Exception);
}

}  // namespace
}  // namespace brelo::test
