#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/window/TableFrameHolder.h"
#include "brelo/ui/window/TablePopupWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

class LoggingTablePopup : public TablePopupWindow {
public:
    LoggingTablePopup(View* view, Component* anchor, TablePopupWindowEventListener* listener, float width,
                      WindowLog* log)
        : TablePopupWindow(view, 0, anchor, {}, listener, 1, width), log(log) {}
    LoggingTablePopup(View* view, Vector point, TablePopupWindowEventListener* listener, float width, WindowLog* log)
        : TablePopupWindow(view, 0, point, {}, listener, width, 1), log(log) {}
    ~LoggingTablePopup() override { log->push_back("destroyed"); }

    WindowLog* log;
};

class RecordingPopupListener : public TablePopupWindowEventListener {
public:
    explicit RecordingPopupListener(WindowLog* log) : log(log) {}
    void onTablePopupWindowItemTapBeforeSelect(TablePopupWindow* window, TableItem* item, const Vector& p) override {
        log->push_back("beforeSelect");
    }
    void onTablePopupWindowItemTap(TablePopupWindow* window, TableItem* item, const Vector& p) override {
        log->push_back("tap");
    }
    void onTablePopupWindowItemDoubleTap(TablePopupWindow* window, TableItem* item, const Vector& p) override {
        log->push_back("doubleTap");
    }
    void onTablePopupWindowItemLongPress(TablePopupWindow* window, TableItem* item, const Vector& p) override {
        log->push_back("longPress");
    }
    WindowLog* log;
};

class TablePopupWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        screen->setSize(320.0f, 600.0f, false);
    }

    LoggingTablePopup* open(int rows, float rowHeight = 35.0f) {
        auto popup = std::make_unique<LoggingTablePopup>(screen.get(), Vector(100, 300), &listener, 150.0f, &log);
        fill(*popup, rows, rowHeight);
        popup->addEventListener(windowListener.weak());
        LoggingTablePopup* opened = popup.get();
        screen->openWindow(std::move(popup), 0);
        log.clear();
        return opened;
    }

    static void fill(TablePopupWindow& popup, int rows, float rowHeight) {
        for (int i = 0; i < rows; ++i) {
            popup.getTableLayout()->addItem(
                std::make_unique<TableItem>(i + 1, 0.0f, 0.0f, popup.getRowWidth(), rowHeight), -1, 0.0f);
        }
    }

    static void layout(TablePopupWindow& popup) {
        popup.updateLayout();
        popup.layoutSubComponents();
    }

    RecordingPopupListener listener{&log};
    RecordingWindowListener windowListener{"l", &log};
};

TEST_F(TablePopupWindowTest, RowsTakeTheAnchorWidthLessTheMargins) {
    struct Case {
        float anchorWidth;
        float rowWidth;
    };
    // An anchor narrower than the margins gives no room, not a negative width.
    const Case cases[] = {{200.0f, 184.0f}, {16.0f, 0.0f}, {10.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchorWidth);
        Control anchor(0.0f, 0.0f, c.anchorWidth, 30.0f);
        TablePopupWindow popup(nullptr, 0, &anchor, {}, nullptr, 1, 0.0f);
        EXPECT_FLOAT_EQ(popup.getRowWidth(), c.rowWidth);
        EXPECT_FLOAT_EQ(popup.getTableLayout()->getWidth(), c.rowWidth);
    }
    TablePopupWindow fixed(nullptr, 0, Vector(5, 5), {}, nullptr, 0.0f, 1);
    EXPECT_FLOAT_EQ(fixed.getRowWidth(), 0.0f);
}

TEST_F(TablePopupWindowTest, TheTableAreaFollowsRowsMaximumAndFixedHeight) {
    struct Case {
        const char* name;
        float maximum;
        float fixed;
        float height;
    };
    const Case cases[] = {
        {"all rows", std::numeric_limits<float>::max(), 0.0f, 350.0f},
        {"maximum", 175.0f, 0.0f, 175.0f},
        {"fixed", 175.0f, 100.0f, 100.0f},
    };
    // Tall enough for all rows below the anchor.
    screen->setSize(320.0f, 1000.0f, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingTablePopup* popup = open(10);
        popup->maximumTableHeight = c.maximum;
        popup->fixedTableHeight = c.fixed;
        layout(*popup);
        EXPECT_FLOAT_EQ(popup->getContentRect().height, c.height);
        EXPECT_FLOAT_EQ(popup->getTableFrame()->getHeight(), c.height);
        EXPECT_FLOAT_EQ(popup->getTable()->getHeight(), c.height);
        EXPECT_FLOAT_EQ(popup->getTableFrame()->getWidth(), 150.0f);
        std::unique_ptr<ViewWindow> closed = popup->close(false);
    }
}

TEST_F(TablePopupWindowTest, RowSpacingRaisesTheMaximumByOnePerRow) {
    LoggingTablePopup* popup = open(8);
    popup->maximumTableHeight = 100.0f;
    popup->setRowSpacing(1.0f);
    EXPECT_FLOAT_EQ(popup->maximumTableHeight, 108.0f);
    EXPECT_FLOAT_EQ(popup->getTable()->getSeparatorWidth(), 1.0f);
}

TEST_F(TablePopupWindowTest, HeaderAndFooterTakeTheirHeightAndASpacing) {
    LoggingTablePopup* popup = open(2);
    ASSERT_NE(popup->setHeaderControl(std::make_unique<Control>(0.0f, 0.0f, 10.0f, 30.0f)).get(), nullptr);
    ASSERT_NE(popup->setFooterControl(std::make_unique<Control>(0.0f, 0.0f, 10.0f, 20.0f)).get(), nullptr);
    // A second header is refused and deleted.
    EXPECT_EQ(popup->setHeaderControl(std::make_unique<Control>(0.0f, 0.0f, 10.0f, 99.0f)).get(), nullptr);
    EXPECT_FLOAT_EQ(popup->getHeaderControl()->getHeight(), 30.0f);
    layout(*popup);
    const Rectangle& content = popup->getContentRect();
    EXPECT_FLOAT_EQ(content.height, 70.0f + 40.0f + 30.0f);
    EXPECT_FLOAT_EQ(popup->getHeaderControl()->getY(), content.y);
    EXPECT_FLOAT_EQ(popup->getHeaderControl()->getWidth(), 150.0f);
    EXPECT_FLOAT_EQ(popup->getTableFrame()->getY(), content.y + 40.0f);
    EXPECT_FLOAT_EQ(popup->getTableFrame()->getHeight(), 70.0f);
    EXPECT_FLOAT_EQ(popup->getFooterControl()->getY(), content.y + 40.0f + 70.0f + 10.0f);
}

TEST_F(TablePopupWindowTest, CloseModesDecideWhichTapCloses) {
    struct Case {
        int mode;
        const char* call;
        bool selected;
        WindowLog expected;
    };
    const Case cases[] = {
        {0, "tap", false, {"tap", "l:startClosing"}},
        {0, "before", false, {"beforeSelect"}},
        {1, "before", true, {"beforeSelect", "l:startClosing"}},
        {1, "before", false, {"beforeSelect"}},
        {1, "tap", false, {"tap"}},
        {1, "double", false, {"doubleTap", "l:startClosing"}},
        {2, "tap", false, {"tap"}},
        {2, "double", false, {"doubleTap"}},
        {5, "tap", false, {"tap"}},
        {0, "long", false, {"longPress"}},
    };
    double t = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.call);
        LoggingTablePopup* popup = open(3);
        popup->closeMode = c.mode;
        TableItem* item = popup->getItem(1);
        ASSERT_NE(item, nullptr);
        if (c.selected) {
            popup->getTable()->setSelectedItem(item, false, false);
        }
        const std::string call = c.call;
        if (call == "tap") {
            popup->onTableItemTap(item, Vector());
        } else if (call == "before") {
            popup->onTableItemTapBeforeSelect(item, Vector());
        } else if (call == "double") {
            popup->onTableItemDoubleTap(item, Vector());
        } else {
            popup->onTableItemLongPress(item, Vector());
        }
        EXPECT_EQ(log, c.expected);
        if (!popup->getIsClosing()) {
            std::unique_ptr<ViewWindow> closed = popup->close(false);
        }
        t += 1.0;
        frames(t);
        ThreadManager::getInstance()->executeMainThreadTasks();
        EXPECT_EQ(screen->getWindowCount(), 0u);
    }
}

TEST_F(TablePopupWindowTest, AnItemTapThatClosesAtOnceDeletesAfterTheTap) {
    LoggingTablePopup* popup = open(3);
    popup->setCloseAnimationType(0);
    popup->onTableItemTap(popup->getItem(0), Vector());
    EXPECT_EQ(log, (WindowLog{"tap", "l:startClosing", "l:finishClosing"}));
    // The item and its table are still there for the rest of the tap.
    EXPECT_EQ(popup->getItem(0)->getTag(), 1);
    ThreadManager::getInstance()->executeMainThreadTasks();
    EXPECT_EQ(log.back(), "destroyed");
}

TEST_F(TablePopupWindowTest, ASavedOffsetThatIsNotFiniteIsRefused) {
    LoggingTablePopup* popup = open(10);
    popup->maximumTableHeight = 100.0f;
    layout(*popup);
    popup->setTableContentOffset(Vector(0.0f, 40.0f), false);
    const std::vector<uint8_t> bytes = saved(*popup);
    EXPECT_EQ(bytes.size(), 8u);
    popup->setTableContentOffset(Vector(), false);
    restore(*popup, bytes);
    EXPECT_EQ(popup->getTableContentOffset(), Vector(0.0f, 40.0f));
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        ByteArrayOutputStream out;
        DataOutputStream data(&out, false);
        data.writeFloat(0.0f);
        data.writeFloat(bad);
        const std::vector<uint8_t> damaged(out.getBuffer(), out.getBuffer() + out.getLength());
        EXPECT_THROW(restore(*popup, damaged), Exception);
        EXPECT_EQ(popup->getTableContentOffset(), Vector(0.0f, 40.0f));
    }
}

TEST_F(TablePopupWindowTest, ItemsByIndexIdAndScrolling) {
    LoggingTablePopup* popup = open(10);
    popup->maximumTableHeight = 100.0f;
    layout(*popup);
    EXPECT_EQ(popup->getItemCount(), 10);
    EXPECT_EQ(popup->getItem(10), nullptr);
    EXPECT_EQ(popup->getItem(-1), nullptr);
    TableItem* item = popup->getItemById(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(popup->getItemIndex(item), 6);
    EXPECT_EQ(popup->scrollToItem(8), popup->getItem(8));
    EXPECT_EQ(popup->getSelectedItem(), popup->getItem(8));
    EXPECT_GT(popup->getTableContentOffset().y, 0.0f);
    popup->clearSelection();
    EXPECT_EQ(popup->getSelectedItem(), nullptr);
    EXPECT_TRUE(popup->isPopupTable());
    EXPECT_FLOAT_EQ(popup->getLastRowFrame().height, 35.0f);
}

// Keyboards reported to a popup of 4 rows of 35 (table 140, at least 50), 150 wide, on a
// 320 x 600 view.
class KeyboardAvoidanceTest : public TablePopupWindowTest {
protected:
    LoggingTablePopup* openAt(Vector anchor, int direction) {
        auto popup = std::make_unique<LoggingTablePopup>(screen.get(), anchor, &listener, 150.0f, &log);
        popup->setArrowDirection(direction);
        fill(*popup, 4, 35.0f);
        popup->minimumTableHeight = 50.0f;
        popup->isAvoidingKeyboard = true;
        LoggingTablePopup* opened = popup.get();
        screen->openWindow(std::move(popup), 0);
        opened->updateLayout();
        return opened;
    }
};

TEST_F(KeyboardAvoidanceTest, FramesAgainstKeyboardsBelowOverlappingAndCovering) {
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
        {"below, keyboard overlapping", {100, 50}, 2, 150, 2, {14, 44, 172, 106}, 72},
        {"below, keyboard covering: turns flush", {100, 50}, 2, 80, 4, {14, -11, 172, 102}, 80},
        {"above, keyboard under it", {100, 500}, 1, 520, 1, {14, 332, 172, 174}, 140},
        {"above, keyboard overlapping: rises", {100, 500}, 1, 450, 1, {14, 299, 172, 207}, 140},
        {"above, keyboard covering", {100, 500}, 1, 100, 1, {14, -2, 172, 506}, 91},
        {"above, less room than the minimum", {100, 500}, 1, 30, 1, {14, -31, 172, 84}, 50},
        {"flush below, overlapping", {100, 50}, 4, 150, 4, {14, 42, 172, 108}, 86},
        {"above with arrow, overlapping", {100, 500}, 5, 450, 5, {14, 299, 172, 207}, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingTablePopup* popup = openAt(c.anchor, c.requested);
        popup->onEditableTextTouchKeyboardShow(nullptr);
        popup->onEditableTextTouchKeyboardFrameChanged(nullptr, Rectangle(0, c.keyboardTop, 320, 600 - c.keyboardTop));
        EXPECT_EQ(popup->getCurrentArrowDirection(), c.direction);
        EXPECT_EQ(popup->getPosition(), Vector(c.frame.x, c.frame.y));
        EXPECT_EQ(popup->getSize(), Vector(c.frame.width, c.frame.height));
        EXPECT_FLOAT_EQ(popup->getContentRect().height, c.contentHeight);
        EXPECT_FALSE(popup->getIsKeyboardAnimating());
        std::unique_ptr<ViewWindow> closed = popup->close(false);
    }
}

TEST_F(KeyboardAvoidanceTest, TheSameKeyboardTwiceChangesNothingAndTheAnimationEndsAtTheSameFrame) {
    LoggingTablePopup* popup = openAt(Vector(100, 50), 2);
    popup->onEditableTextTouchKeyboardShow(nullptr);
    const Rectangle keyboard(0, 150, 320, 450);
    // Duration 0, as the desktop reports it: applied at once.
    popup->onEditableTextTouchKeyboardFrameChanging(nullptr, Rectangle(0, 600, 320, 0), keyboard, 0.0);
    EXPECT_EQ(popup->getSize(), Vector(172, 106));
    popup->setSize(Vector(1, 1), false);
    popup->onEditableTextTouchKeyboardFrameChanged(nullptr, keyboard);
    EXPECT_EQ(popup->getSize(), Vector(1, 1));

    // An animated move: the window starts at the old keyboard's frame and ends at the new one.
    LoggingTablePopup* animated = openAt(Vector(100, 50), 2);
    animated->onEditableTextTouchKeyboardShow(nullptr);
    animated->onEditableTextTouchKeyboardFrameChanging(nullptr, Rectangle(0, 600, 320, 0), keyboard, 0.25);
    EXPECT_TRUE(animated->getIsKeyboardAnimating());
    ASSERT_NE(animated->getKeyboardAnimation(), nullptr);
    EXPECT_EQ(animated->getSize(), Vector(172, 174));
    // A layout meanwhile leaves the animation alone.
    animated->updateLayout();
    EXPECT_EQ(animated->getSize(), Vector(172, 174));
    frames(20.0);
    EXPECT_FALSE(animated->getIsKeyboardAnimating());
    EXPECT_EQ(animated->getKeyboardAnimation(), nullptr);
    EXPECT_EQ(animated->getSize(), Vector(172, 106));
    EXPECT_FLOAT_EQ(animated->getContentRect().height, 72.0f);
}

TEST_F(KeyboardAvoidanceTest, WithoutAvoidanceTheStoredKeyboardIsIgnored) {
    LoggingTablePopup* popup = openAt(Vector(100, 50), 2);
    popup->onEditableTextTouchKeyboardShow(nullptr);
    popup->onEditableTextTouchKeyboardFrameChanged(nullptr, Rectangle(0, 150, 320, 450));
    EXPECT_EQ(popup->getSize(), Vector(172, 106));
    popup->isAvoidingKeyboard = false;
    popup->updateLayout();
    EXPECT_EQ(popup->getSize(), Vector(172, 174));
    popup->isAvoidingKeyboard = true;
    popup->onEditableTextTouchKeyboardHide(nullptr);
    EXPECT_FALSE(popup->getIsKeyboardShown());
    EXPECT_EQ(popup->getSize(), Vector(172, 174));
}

}  // namespace
}  // namespace brelo::test
