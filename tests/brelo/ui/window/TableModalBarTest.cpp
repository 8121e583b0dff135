#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "brelo/animation/TableModalBarAnimation.h"
#include "brelo/engine/Exception.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/window/TableFrameHolder.h"
#include "brelo/ui/window/TableModalBar.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

class RecordingSheetListener : public TableModalBarEventListener {
public:
    bool onTableModalBarDone(TableModalBar*) override {
        log.push_back("done");
        return acceptDone;
    }
    bool onTableModalBarCancel(TableModalBar*) override {
        log.push_back("cancel");
        return acceptCancel;
    }
    void onTableModalBarExtraButtonTap(TableModalBar*) override { log.push_back("extra"); }

    bool acceptDone = true;
    bool acceptCancel = true;
    std::vector<std::string> log;
};

class TableModalBarTest : public WindowTest {
protected:
    // A sheet of the given rows (each a space of that height), opened at once.
    TableModalBar* openSheet(float width, float maxHeight, int bottom, const std::vector<float>& rows,
                             int mode = TableModalBar::kButtonColumn) {
        auto made = std::make_unique<TableModalBar>(screen.get(), &listener, width, maxHeight, bottom);
        made->setBarButtonMode(mode);
        for (float row : rows) {
            made->getTableLayout()->addSpace(row);
        }
        made->updateTableLayout(true);
        Weak<TableModalBar> opened = TableModalBar::open(std::move(made), false);
        return opened.get();
    }

    static Rectangle frameOf(const TableModalBar* bar) {
        Rectangle frame;
        bar->getFrame(frame);
        return frame;
    }

    static void tap(TableModalBar* bar, Button* button) { bar->onButtonTap(button, PointerPosition()); }

    RecordingSheetListener listener;
};

TEST_F(TableModalBarTest, PlacesPutTheSheetAtEachAnchorWithItsOffset) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {20.0f});
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isModalBar());
    EXPECT_EQ(screen->getTopModalBarWindow(), bar);
    // One short row: the button column (36 + 36 + 18) sets the height, with two margins.
    const float h = 90.0f + 16.0f;
    EXPECT_FLOAT_EQ(bar->getHeight(), h);
    struct Case {
        int place;
        float x;
        float y;
    };
    // Offset (5, 7) applies only on an axis that is not centred.
    const Case cases[] = {
        {0, 60, 1 + 7},         {1, 320 - 200 - 1 + 5, std::floor((480 - h) / 2)},
        {2, 60, 480 - h - 1 + 7}, {3, 1 + 5, std::floor((480 - h) / 2)},
        {4, 60, std::floor((480 - h) / 2)}, {5, 6, 8},
        {6, 124, 8},            {7, 6, 480 - h - 1 + 7},
        {8, 124, 480 - h - 1 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        bar->setBarPosition(c.place);
        bar->setIsKeepPositionOffset(false);
        bar->updateLayout();
        const Rectangle anchored = frameOf(bar);
        bar->setIsKeepPositionOffset(true);
        bar->setPosition(anchored.x + 5.0f, anchored.y + 7.0f, true);
        bar->updateLayout();
        EXPECT_FLOAT_EQ(bar->getX(), c.x);
        EXPECT_FLOAT_EQ(bar->getY(), c.y);
    }
    bar->setIsKeepPositionOffset(false);
    EXPECT_EQ(bar->getPositionOffset(), Vector());
}

TEST_F(TableModalBarTest, HeightsFollowTheButtonModeTheExtraButtonAndTheBottomControl) {
    struct Case {
        const char* name;
        int mode;
        int bottom;
        bool extra;
        float height;
    };
    // Rows of 20: the table asks 20; margins 8.
    const Case cases[] = {
        {"column", 0, 0, false, 90 + 16},
        {"column with the extra button", 0, 0, true, 126 + 16},
        {"one row", 1, 0, false, 36 + 16},
        {"title row", 2, 0, false, 20 + 38 + 16},
        {"title row with an OK button below", 2, 1, false, 20 + 38 + 30 + 24},
        {"title row with an edit field below", 2, 2, false, 20 + 38 + 30 + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableModalBar* bar = openSheet(200.0f, kUnlimited, c.bottom, {20.0f}, c.mode);
        bar->setIsExtraButtonVisible(c.extra);
        bar->updateLayout();
        EXPECT_FLOAT_EQ(bar->getTableContentHeight(), 20.0f);
        EXPECT_FLOAT_EQ(bar->getHeight(), c.height);
        EXPECT_EQ(bar->getBottomButton() != nullptr, c.bottom == 1);
        EXPECT_EQ(bar->getBottomEditField() != nullptr, c.bottom == 2);
        screen->closeWindowNow(bar);
    }
}

TEST_F(TableModalBarTest, WidthAndTableHeightAreClampedToTheScreen) {
    TableModalBar* wide = openSheet(1000.0f, kUnlimited, 0, std::vector<float>(30, 35.0f));
    EXPECT_FLOAT_EQ(wide->getBarWidth(), 318.0f);
    EXPECT_FLOAT_EQ(wide->getWidth(), 318.0f);
    // Thirty rows do not fit: the sheet fills the height less the edge gap.
    EXPECT_FLOAT_EQ(wide->getHeight(), 478.0f);
    EXPECT_FLOAT_EQ(wide->getY(), 1.0f);
    EXPECT_FLOAT_EQ(wide->getTableHeight(), 478.0f - 16.0f);
    // The table sits at the bottom, left of the button column.
    wide->layoutSubComponents();
    EXPECT_FLOAT_EQ(wide->getTableFrame()->getWidth(), 318.0f - 16.0f - 36.0f - 8.0f);
    screen->closeWindowNow(wide);

    TableModalBar* capped = openSheet(200.0f, 100.0f, 0, std::vector<float>(30, 35.0f));
    EXPECT_FLOAT_EQ(capped->getTableContentHeight(), 100.0f);
    EXPECT_FLOAT_EQ(capped->setMaxTableHeight(100.0f), 100.0f);
    EXPECT_FLOAT_EQ(capped->getTableContentHeight(), 100.0f);
    EXPECT_FLOAT_EQ(capped->setMaxTableHeight(150.0f), 100.0f);
    capped->updateTableLayout(false);
    EXPECT_FLOAT_EQ(capped->getTableContentHeight(), 150.0f);
}

TEST_F(TableModalBarTest, DoneAndCancelAskTheListenerOnce) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {20.0f});
    listener.acceptCancel = false;
    tap(bar, bar->getCancelButton());
    EXPECT_FALSE(bar->getIsClosingSheet());
    EXPECT_FALSE(bar->getIsClosing());
    tap(bar, bar->getExtraButton());
    tap(bar, bar->getOkButton());
    tap(bar, bar->getOkButton());
    EXPECT_EQ(listener.log, (std::vector<std::string>{"cancel", "extra", "done"}));
    EXPECT_TRUE(bar->getIsClosing());
}

TEST_F(TableModalBarTest, AnOutsideCloseOfASheetWithoutButtonsIsOfferedAsCancelOrDone) {
    struct Case {
        bool hasCancel;
        bool accept;
        const char* asked;
    };
    const Case cases[] = {{true, false, "cancel"}, {true, true, "cancel"}, {false, true, "done"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        listener.log.clear();
        listener.acceptCancel = c.accept;
        listener.acceptDone = c.accept;
        TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {20.0f});
        bar->setIsCancelable(false);
        bar->setHasCancel(c.hasCancel);
        EXPECT_TRUE(bar->isClosedByOutsideTap());
        EXPECT_FALSE(bar->getOkButton()->isVisible());
        std::unique_ptr<ViewWindow> closed = bar->close(false);
        EXPECT_EQ(listener.log, std::vector<std::string>{c.asked});
        EXPECT_EQ(closed != nullptr, c.accept);
        if (!closed) {
            screen->closeWindowNow(bar);
        }
    }
}

TEST_F(TableModalBarTest, ClosingAllWindowsIsNotOfferedToTheListener) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {20.0f});
    bar->setIsCancelable(false);
    screen->closeAllWindowsForTermination();
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(screen->getWindowCount(), 0u);
}

TEST_F(TableModalBarTest, TheTitleRowModePlacesButtonsTitleTableAndBottomControl) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 2, {20.0f}, TableModalBar::kButtonTitleRow);
    bar->setTitle(String(U"Canvas size"));
    bar->updateLayout();
    bar->layoutSubComponents();
    // OK at the right, cancel left of it, both 3 points out towards the edge.
    EXPECT_EQ(bar->getOkButton()->getPosition(), Vector(200 - 8 + 3 - 36, 8 - 3));
    EXPECT_EQ(bar->getCancelButton()->getPosition(), Vector(200 - 8 + 3 - 72, 8 - 3));
    EXPECT_EQ(bar->getTitleLabel()->getSize(), Vector(200 - 8 + 3 - 72 - 8, 30));
    EXPECT_EQ(bar->getTableFrame()->getPosition(), Vector(8, 46));
    EXPECT_FLOAT_EQ(bar->getTableFrame()->getWidth(), 184.0f);
    EXPECT_EQ(bar->getBottomContainer()->getPosition(), Vector(8, 46 + 20 + 8));
    EXPECT_FLOAT_EQ(bar->getBottomContainer()->getWidth(), 184.0f);
}

TEST_F(TableModalBarTest, ItemsAreFoundByIndexAndIdAndRemovedWithTheirListenersReleased) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {});
    bar->getTableLayout()->addItem(std::make_unique<TableItem>(41, 0.0f, 0.0f, 100.0f, 35.0f), -1, 0.0f);
    bar->getTableLayout()->addItem(std::make_unique<TableItem>(42, 0.0f, 0.0f, 100.0f, 35.0f), -1, 0.0f);
    EXPECT_EQ(bar->getItemAt(1)->getTag(), 42);
    EXPECT_EQ(bar->getItemAt(2), nullptr);
    EXPECT_EQ(bar->getItemAt(-1), nullptr);
    EXPECT_EQ(bar->getItemById(41), bar->getItemAt(0));
    bar->removeItemById(41);
    EXPECT_EQ(bar->getTableControl()->getRowCount(), 1);
    EXPECT_EQ(bar->getItemById(41), nullptr);
    bar->removeItemById(7);
    EXPECT_EQ(bar->getTableControl()->getRowCount(), 1);
}

TEST_F(TableModalBarTest, SetIsBottomControlVisibleWithoutABottomControlDoesNothing) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {20.0f});
    const float height = bar->getHeight();
    bar->setIsBottomControlVisible(true);
    bar->updateLayout();
    EXPECT_FLOAT_EQ(bar->getHeight(), height);
    // With an OK button below, hiding it brings the icon OK button back.
    TableModalBar* withButton = openSheet(200.0f, kUnlimited, 1, {20.0f}, TableModalBar::kButtonTitleRow);
    EXPECT_FALSE(withButton->getIsOkButtonVisible());
    withButton->setIsBottomControlVisible(false);
    withButton->updateLayout();
    EXPECT_TRUE(withButton->getIsOkButtonVisible());
    EXPECT_FLOAT_EQ(withButton->getHeight(), 20 + 38 + 16);
}

TEST_F(TableModalBarTest, SavedStateComesBackAndDamagedValuesAreRefusedOrDefaulted) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, std::vector<float>(30, 35.0f));
    bar->setBarPosition(6);
    bar->setCancelButtonStyle(1);
    bar->setKeyboardAvoidance(2);
    bar->setTableContentOffset(Vector(0.0f, 40.0f));
    const std::vector<uint8_t> bytes = saved(*bar);

    auto copy = std::make_unique<TableModalBar>(screen.get(), &listener, 100.0f, 50.0f, 0);
    restore(*copy, bytes);
    EXPECT_EQ(copy->getBarPosition(), 6);
    EXPECT_EQ(copy->getCancelButtonStyle(), 1);
    EXPECT_EQ(copy->getKeyboardAvoidance(), 2);
    EXPECT_FLOAT_EQ(copy->getMaxTableHeight(), kUnlimited);
    copy->setView(screen.get());
    copy->layoutSubComponents();
    EXPECT_EQ(copy->getTableControl()->getScrollOffset(), Vector(0.0f, 40.0f));

    // The floats start after the window's own state: find them from the end.
    const size_t floats = bytes.size() - 10 - 15 * 4;
    auto damaged = [&](size_t at, std::vector<uint8_t> value) {
        std::vector<uint8_t> out = bytes;
        std::copy(value.begin(), value.end(), out.begin() + static_cast<long>(at));
        return out;
    };
    const std::vector<uint8_t> nan = {0x7F, 0xC0, 0x00, 0x00};
    const std::vector<uint8_t> negative = {0xBF, 0x80, 0x00, 0x00};
    for (const std::vector<uint8_t>& bad :
         {damaged(floats, nan), damaged(floats + 4, negative), damaged(floats + 11 * 4, nan),
          damaged(floats + 14 * 4, negative)}) {
        auto target = std::make_unique<TableModalBar>(screen.get(), &listener, 100.0f, 50.0f, 0);
        try {
            restore(*target, bad);
            ADD_FAILURE() << "damaged state accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), TableModalBar::kErrorDamagedState);
        }
        EXPECT_FLOAT_EQ(target->getMaxTableHeight(), 50.0f);
        EXPECT_EQ(target->getBarPosition(), TableModalBar::kPlaceBottom);
    }

    // A place, button mode, cancel style or avoidance out of range restores its default;
    // a stored closing flag is not applied.
    const size_t tail = bytes.size() - 10;
    std::vector<uint8_t> odd = bytes;
    odd[0] = 1;  // the window's own closing flag
    odd[tail + 0] = 9;
    odd[tail + 1] = 3;
    odd[tail + 4] = 7;
    odd[tail + 8] = 1;
    odd[tail + 9] = 5;
    auto target = std::make_unique<TableModalBar>(screen.get(), &listener, 100.0f, 50.0f, 0);
    restore(*target, odd);
    EXPECT_EQ(target->getBarPosition(), TableModalBar::kPlaceBottom);
    EXPECT_EQ(target->getBarButtonMode(), TableModalBar::kButtonColumn);
    EXPECT_EQ(target->getCancelButtonStyle(), 0);
    EXPECT_EQ(target->getKeyboardAvoidance(), TableModalBar::kAvoidanceOff);
    EXPECT_FALSE(target->getIsClosingSheet());
    Weak<TableModalBar> reopened = TableModalBar::open(std::move(target), false);
    const size_t before = screen->getWindowCount();
    reopened.get()->done(false);
    EXPECT_EQ(listener.log, std::vector<std::string>{"done"});
    ThreadManager::getInstance()->executeMainThreadTasks();
    EXPECT_EQ(screen->getWindowCount(), before - 1);
}

// Keyboard avoidance on a 320 x 480 screen; the sheet stands at the bottom.
class TableModalBarKeyboardTest : public TableModalBarTest {
protected:
    static Rectangle keyboardFrom(float top) { return Rectangle(0.0f, top, 320.0f, 480.0f - top); }

    TableModalBar* sheetWithKeyboard(int avoidance, int mode, float rows, float top) {
        TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {rows}, mode);
        bar->setKeyboardAvoidance(avoidance);
        bar->updateLayout();
        bar->onEditableTextTouchKeyboardShow(nullptr);
        bar->onEditableTextTouchKeyboardFrameChanged(nullptr, keyboardFrom(top));
        return bar;
    }
};

TEST_F(TableModalBarKeyboardTest, TheSheetMovesUpShrinksOrPushesItsTitleAbove) {
    struct Case {
        const char* name;
        int avoidance;
        int mode;
        float rows;
        float keyboardTop;
        Rectangle frame;
        float tableHeight;
    };
    const Case cases[] = {
        // 200 of table + 16: the sheet stands at 263..479.
        {"below the sheet: stays", 1, 2, 162, 479.5f, {60, 263, 200, 216}, 162},
        {"moves up by the overlap", 1, 2, 162, 240, {60, 24, 200, 216}, 162},
        {"no room: from the top, shrunk", 1, 2, 162, 180, {60, 1, 200, 179}, 125},
        {"too little for the minimum: the title goes above", 1, 2, 162, 60, {60, -45, 200, 105}, 89},
        {"column at its minimum", 1, 0, 162, 60, {60, 1, 200, 106}, 90},
        {"shrinks the table first", 2, 2, 162, 400, {60, 263, 200, 216}, 400 - 263 - 8 - 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableModalBar* bar = sheetWithKeyboard(c.avoidance, c.mode, c.rows, c.keyboardTop);
        EXPECT_EQ(frameOf(bar), c.frame) << frameOf(bar).toString().toUtf8();
        EXPECT_FLOAT_EQ(bar->getTableHeight(), c.tableHeight);
        bar->onEditableTextTouchKeyboardHide(nullptr);
        EXPECT_FLOAT_EQ(bar->getY(), 480.0f - bar->getHeight() - 1.0f);
        screen->closeWindowNow(bar);
    }
}

TEST_F(TableModalBarKeyboardTest, AnAnimatedKeyboardMovesTheSheetOnceAndOffAvoidanceIgnoresIt) {
    TableModalBar* bar = openSheet(200.0f, kUnlimited, 0, {162.0f}, TableModalBar::kButtonTitleRow);
    bar->setKeyboardAvoidance(1);
    bar->updateLayout();
    bar->onEditableTextTouchKeyboardShow(nullptr);
    clock.set(1.0);
    bar->onEditableTextTouchKeyboardFrameChanging(nullptr, keyboardFrom(480.0f), keyboardFrom(240.0f), 0.25);
    TableModalBarAnimation* animation = bar->getKeyboardAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(bar->getIsKeyboardAnimating());
    EXPECT_EQ(animation->endFrame, Rectangle(60, 24, 200, 216));
    EXPECT_FLOAT_EQ(bar->getY(), 263.0f);
    // The same keyboard again starts nothing new; layouts wait for the animation.
    bar->onEditableTextTouchKeyboardFrameChanging(nullptr, keyboardFrom(480.0f), keyboardFrom(240.0f), 0.25);
    EXPECT_EQ(bar->getKeyboardAnimation(), animation);
    bar->updateLayout();
    EXPECT_FLOAT_EQ(bar->getY(), 263.0f);
    frames(2.0);
    EXPECT_EQ(bar->getKeyboardAnimation(), nullptr);
    EXPECT_FALSE(bar->getIsKeyboardAnimating());
    EXPECT_FLOAT_EQ(bar->getY(), 24.0f);
    screen->closeWindowNow(bar);

    TableModalBar* off = openSheet(200.0f, kUnlimited, 0, {162.0f}, TableModalBar::kButtonTitleRow);
    off->onEditableTextTouchKeyboardShow(nullptr);
    off->onEditableTextTouchKeyboardFrameChanging(nullptr, keyboardFrom(480.0f), keyboardFrom(240.0f), 0.25);
    off->onEditableTextTouchKeyboardFrameChanged(nullptr, keyboardFrom(240.0f));
    EXPECT_EQ(off->getKeyboardAnimation(), nullptr);
    EXPECT_FLOAT_EQ(off->getY(), 263.0f);
}

}  // namespace
}  // namespace brelo::test
