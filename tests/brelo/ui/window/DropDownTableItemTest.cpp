#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/DropDownButton.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/GroupTableItem.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/table/TableRow.h"
#include "brelo/ui/window/DropDownTableItem.h"
#include "brelo/ui/window/DropDownTableItemEventListener.h"
#include "brelo/ui/window/DropDownTableRows.h"
#include "brelo/ui/window/TablePopupWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

class RecordingDropDownListener : public DropDownTableItemEventListener {
public:
    explicit RecordingDropDownListener(WindowLog* log) : log(log) {}
    void onDropDownTableItemBeforeSelect(int dropDownId, int itemId) override {
        log->push_back("before " + std::to_string(dropDownId) + " " + std::to_string(itemId));
    }
    void onDropDownTableItemSelect(int dropDownId, int itemId) override {
        log->push_back("select " + std::to_string(dropDownId) + " " + std::to_string(itemId));
    }
    void onDropDownTableItemOpen(int dropDownId) override { log->push_back("open " + std::to_string(dropDownId)); }
    void onDropDownTableItemClose(int dropDownId) override { log->push_back("close " + std::to_string(dropDownId)); }
    WindowLog* log;
};

class TapCountingButtonListener : public ButtonBaseEventListener {
public:
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override { ++taps; }
    int taps = 0;
};

class DropDownTableItemTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        screen->setSize(320.0f, 600.0f, false);
    }

    // A 300 x 30 row with a 120-wide button at (0, 400) on the screen, holding a group title
    // and two choices.
    std::unique_ptr<DropDownTableItem> makeItem() {
        auto item = std::make_unique<DropDownTableItem>(42, false, String(U"Blend"), 16.0f, screen.get(), 120.0f,
                                                        30.0f, 300.0f, 30.0f, 0.0f, &listener);
        item->setPosition(0.0f, 400.0f, false);
        item->setEntries(std::vector<DropDownEntry>{
            {-1, String(U"Basic")}, {5, String(U"Normal")}, {7, String(U"Multiply")}});
        item->layoutSubComponents();
        return item;
    }

    void tapButton(DropDownTableItem& item) { item.onButtonTap(item.getDropDownButton(), PointerPosition()); }

    // What a finger on a list row does: the popup hears of it before and after selecting.
    static void tapRow(TablePopupWindow& popup, int32_t id) {
        TableItem* row = popup.getItemById(id);
        ASSERT_NE(row, nullptr);
        popup.onTableItemTapBeforeSelect(row, Vector());
        if (popup.getIsClosing()) {
            return;
        }
        popup.getTable()->setSelectedItem(row, false, false);
        popup.onTableItemTap(row, Vector());
    }

    WindowLog log;
    RecordingDropDownListener listener{&log};
};

TEST_F(DropDownTableItemTest, BuilderRowsTakeTheirSizesTitleAndButtonListener) {
    struct Case {
        const char* name;
        int kind;  // 0 titled, 1 untitled, 2 button listener
        bool onTop;
        const char32_t* title;
        float itemHeight;
        bool hasTitle;
        Vector titleSize;  // on top only
    };
    const Case cases[] = {
        {"title beside", 0, false, U"Mode", 30.0f, true, {}},
        {"title on top", 0, true, U"Mode", 57.0f, true, {260.0f, 16.0f * 1.2f}},
        {"empty title", 0, false, U"", 30.0f, false, {}},
        {"no title", 1, false, U"", 30.0f, false, {}},
        {"button listener", 2, true, U"Mode", 57.0f, true, {260.0f, 16.0f * 1.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableControl table(1, 0.0f, 0.0f, 260.0f, 400.0f);
        TableLayout layout(&table, 260.0f, nullptr);
        TapCountingButtonListener buttonListener;
        Weak<DropDownTableItem> added;
        if (c.kind == 0) {
            added = DropDownTableRows::addDropDownItem(layout, 9, c.onTop, String(c.title), 100.0f, 150.0f,
                                                       screen.get(), &listener);
        } else if (c.kind == 1) {
            added = DropDownTableRows::addDropDownItem(layout, 9, 100.0f, 150.0f, screen.get(), &listener);
        } else {
            added = DropDownTableRows::addDropDownButtonItem(layout, 9, c.onTop, String(c.title), 100.0f, 150.0f,
                                                             screen.get(), &buttonListener);
        }
        DropDownTableItem* item = added.get();
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(table.getRowCount(), 1);
        EXPECT_EQ(table.getRow(0)->getSpacing(), 12.0f);
        EXPECT_EQ(item->getTag(), 9);
        EXPECT_EQ(item->getSize(), Vector(260.0f, c.itemHeight));
        EXPECT_EQ(item->getDropDownButton()->getSize(), Vector(100.0f, 30.0f));
        EXPECT_EQ(item->getDropDownButton()->getTag(), 9);
        EXPECT_EQ(item->getPopupWidth(), 150.0f);
        EXPECT_FALSE(item->getIsSelectable());
        EXPECT_EQ(item->getTitleLabel() != nullptr, c.hasTitle);
        if (c.onTop && c.hasTitle) {
            EXPECT_EQ(item->getTitleLabel()->getSize(), c.titleSize);
        }
        if (c.kind == 2) {
            EXPECT_EQ(item->getDropDownButton()->getEventListener(), &buttonListener);
            EXPECT_EQ(item->getEventListener(), nullptr);
        } else {
            EXPECT_EQ(item->getDropDownButton()->getEventListener(), static_cast<ButtonBaseEventListener*>(item));
            EXPECT_EQ(item->getEventListener(), &listener);
        }
    }
}

TEST_F(DropDownTableItemTest, LayoutPlacesTitleAndButtonByInsetAndBorders) {
    struct Case {
        const char* name;
        bool onTop;
        float itemWidth;
        float itemHeight;
        float inset;
        float border;
        Vector button;
        Vector titlePosition;
        float titleWidth;  // beside only
    };
    const Case cases[] = {
        // Beside: the button centred and floored, the title ends 5 before it.
        {"beside", false, 300.0f, 35.0f, 0.0f, 0.0f, {180.0f, 2.0f}, {0.0f, 0.0f}, 175.0f},
        {"beside inset", false, 300.0f, 35.0f, 10.0f, 0.0f, {170.0f, 2.0f}, {10.0f, 0.0f}, 155.0f},
        {"beside borders", false, 300.0f, 35.0f, 10.0f, 2.0f, {168.0f, 2.0f}, {12.0f, 0.0f}, 151.0f},
        {"beside narrow", false, 100.0f, 30.0f, 0.0f, 0.0f, {-20.0f, 0.0f}, {0.0f, 0.0f}, 1.0f},
        // On top: the button at the bottom right, the title at the top left.
        {"on top", true, 300.0f, 57.0f, 0.0f, 0.0f, {180.0f, 27.0f}, {0.0f, 0.0f}, 0.0f},
        {"on top inset", true, 300.0f, 57.0f, 8.0f, 1.0f, {171.0f, 27.0f}, {9.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropDownTableItem item(3, c.onTop, String(U"Title"), 16.0f, screen.get(), 120.0f, 30.0f, c.itemWidth,
                               c.itemHeight, 0.0f, &listener);
        if (c.border > 0.0f) {
            item.setBorderWidth(0.0f, c.border);
        }
        item.setHorizontalInset(c.inset);
        item.layoutSubComponents();
        EXPECT_EQ(item.getDropDownButton()->getPosition(), c.button);
        EXPECT_EQ(item.getTitleLabel()->getPosition(), c.titlePosition);
        if (!c.onTop) {
            EXPECT_EQ(item.getTitleLabel()->getWidth(), c.titleWidth);
            EXPECT_EQ(item.getTitleLabel()->getHeight(), item.getContentHeight());
        }
    }
    // Without a title only the button is placed.
    DropDownTableItem untitled(4, screen.get(), 120.0f, 30.0f, 300.0f, 30.0f, 0.0f, &listener);
    untitled.layoutSubComponents();
    EXPECT_EQ(untitled.getTitleLabel(), nullptr);
    EXPECT_EQ(untitled.getDropDownButton()->getPosition(), Vector(180.0f, 0.0f));
}

TEST_F(DropDownTableItemTest, EntriesChoiceAndButtonText) {
    std::unique_ptr<DropDownTableItem> item = makeItem();
    DropDownButton* button = item->getDropDownButton();
    EXPECT_EQ(item->getSelectedIndex(), -1);
    EXPECT_EQ(item->getSelectedItemId(), -1);

    // A new id without a choice shows its text but chooses nothing.
    item->setEntry(9, String(U"Screen"));
    EXPECT_EQ(item->getEntries().size(), 4u);
    EXPECT_EQ(button->getText(), String(U"Screen"));
    EXPECT_EQ(item->getSelectedIndex(), -1);
    EXPECT_EQ(item->getSelectedItemId(), -1);

    item->setSelectedItemId(7);
    EXPECT_EQ(item->getSelectedIndex(), 2);
    EXPECT_EQ(item->getSelectedItemId(), 7);
    EXPECT_EQ(button->getText(), String(U"Multiply"));

    // Renaming the chosen entry shows the new name; renaming another or adding does not.
    item->setEntry(7, String(U"Darken"));
    EXPECT_EQ(button->getText(), String(U"Darken"));
    item->setEntry(5, String(U"Plain"));
    item->addEntry(DropDownEntry{11, String(U"Overlay")});
    EXPECT_EQ(button->getText(), String(U"Darken"));
    EXPECT_EQ(item->getEntries().size(), 5u);

    // Indexes outside the list and unknown ids change nothing.
    for (int index : {-1, 5, 100}) {
        item->setSelectedIndex(index);
        EXPECT_EQ(item->getSelectedIndex(), 2);
    }
    item->setSelectedItemId(99);
    EXPECT_EQ(item->getSelectedItemId(), 7);

    // Replacing the list keeps the index and the text; texts become ids 0, 1, 2.
    item->setEntries(std::vector<String>{String(U"a"), String(U"b"), String(U"c")});
    EXPECT_EQ(item->getSelectedIndex(), 2);
    EXPECT_EQ(item->getSelectedItemId(), 2);
    EXPECT_EQ(item->getEntries()[1].id, 1);
    EXPECT_EQ(button->getText(), String(U"Darken"));

    // Duplicate ids: lookups use the first.
    item->setEntries(std::vector<DropDownEntry>{{4, String(U"x")}, {4, String(U"y")}});
    item->setSelectedItemId(4);
    EXPECT_EQ(item->getSelectedIndex(), 0);

    item->clearEntries();
    EXPECT_TRUE(item->getEntries().empty());
    EXPECT_EQ(item->getSelectedIndex(), -1);
    EXPECT_EQ(button->getText(), String(U"x"));
}

TEST_F(DropDownTableItemTest, OpeningFillsThePopupFromTheEntries) {
    std::unique_ptr<DropDownTableItem> item = makeItem();
    item->setSelectedItemId(7);
    item->setIsDisplaySelectedIcon(true);
    item->setIsAlternativePopupFrame(true);
    tapButton(*item);

    TablePopupWindow* popup = item->getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(log, (WindowLog{"open 42"}));
    EXPECT_EQ(screen->getWindowCount(), 1u);
    EXPECT_EQ(popup->getTag(), 1000);
    EXPECT_EQ(popup->closeMode, 1);
    EXPECT_TRUE(popup->getIsAlternativeFrame());
    EXPECT_EQ(popup->getOpenAnimationType(), 2);
    // 20 for the group title and 35 for each choice, then one per row for the spacing.
    EXPECT_EQ(popup->maximumTableHeight, 20.0f + 35.0f + 35.0f + 3.0f);
    ASSERT_EQ(popup->getItemCount(), 3);
    EXPECT_NE(dynamic_cast<GroupTableItem*>(popup->getItem(0)), nullptr);
    EXPECT_EQ(popup->getItem(0)->getHeight(), 20.0f);
    for (int i : {1, 2}) {
        auto* menu = dynamic_cast<MenuTableItem*>(popup->getItem(i));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getHeight(), 35.0f);
        EXPECT_TRUE(menu->getIsDisplaySelectedIcon());
    }
    EXPECT_EQ(popup->getItem(1)->getTag(), 5);
    EXPECT_EQ(popup->getItem(2)->getTag(), 7);
    EXPECT_EQ(popup->getSelectedItem(), popup->getItem(2));
}

TEST_F(DropDownTableItemTest, TappingAnEntryChoosesItAndTellsTheListenerInOrder) {
    std::unique_ptr<DropDownTableItem> item = makeItem();
    tapButton(*item);
    TablePopupWindow* popup = item->getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSelectedItem(), nullptr);
    EXPECT_FALSE(dynamic_cast<MenuTableItem*>(popup->getItem(1))->getIsDisplaySelectedIcon());
    log.clear();

    tapRow(*popup, 7);
    EXPECT_EQ(log, (WindowLog{"before 42 7", "select 42 7"}));
    EXPECT_EQ(item->getSelectedIndex(), 2);
    EXPECT_EQ(item->getDropDownButton()->getText(), String(U"Multiply"));
    // Close mode 1: a tap on a new choice leaves the list open, a tap on the chosen one closes it.
    EXPECT_FALSE(popup->getIsClosing());
    log.clear();
    tapRow(*popup, 7);
    EXPECT_EQ(log, (WindowLog{"close 42"}));
    frames(5.0);
    ThreadManager::getInstance()->executeMainThreadTasks();
    EXPECT_EQ(item->getPopup(), nullptr);
    EXPECT_EQ(screen->getWindowCount(), 0u);

    // An entry that left the list while it was open is told before selecting only.
    tapButton(*item);
    popup = item->getPopup();
    ASSERT_NE(popup, nullptr);
    item->setEntries(std::vector<DropDownEntry>{{7, String(U"Multiply")}});
    log.clear();
    tapRow(*popup, 5);
    EXPECT_EQ(log, (WindowLog{"before 42 5"}));
    EXPECT_EQ(item->getSelectedIndex(), 2);
    EXPECT_EQ(item->getDropDownButton()->getText(), String(U"Multiply"));
}

TEST_F(DropDownTableItemTest, ReopeningWhileOpenReplacesThePopupAtOnce) {
    std::unique_ptr<DropDownTableItem> item = makeItem();
    tapButton(*item);
    TablePopupWindow* first = item->getPopup();
    ASSERT_NE(first, nullptr);
    item->addEntry(DropDownEntry{9, String(U"Screen")});
    log.clear();
    tapButton(*item);
    TablePopupWindow* second = item->getPopup();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(screen->getWindowCount(), 1u);
    EXPECT_EQ(second->getItemCount(), 4);
    EXPECT_EQ(second->maximumTableHeight, 20.0f + 3 * 35.0f + 4.0f);
    EXPECT_EQ(log, (WindowLog{"close 42", "open 42"}));
}

TEST_F(DropDownTableItemTest, DestroyingTheItemWhileOpenClosesThePopupWithoutNotice) {
    std::unique_ptr<DropDownTableItem> item = makeItem();
    tapButton(*item);
    ASSERT_NE(item->getPopup(), nullptr);
    log.clear();
    item.reset();
    EXPECT_EQ(screen->getWindowCount(), 0u);
    EXPECT_TRUE(log.empty());
    ThreadManager::getInstance()->executeMainThreadTasks();
    frames(5.0);
}

// A listener that rebuilds its settings table on a choice destroys the row inside the
// popup's own tap notification; the popup must outlive that notification.
TEST_F(DropDownTableItemTest, ARowDestroyedByItsListenerInsideATapLeavesThePopupUntilTheTapEnds) {
    std::unique_ptr<DropDownTableItem> item = makeItem();
    struct Rebuilding : DropDownTableItemEventListener {
        std::unique_ptr<DropDownTableItem>* row = nullptr;
        void onDropDownTableItemSelect(int dropDownId, int itemId) override { row->reset(); }
    } rebuilding;
    rebuilding.row = &item;
    item->setEventListener(&rebuilding);
    tapButton(*item);
    TablePopupWindow* popup = item->getPopup();
    ASSERT_NE(popup, nullptr);
    tapRow(*popup, 5);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(screen->getWindowCount(), 0u);
    ThreadManager::getInstance()->executeMainThreadTasks();
}

TEST_F(DropDownTableItemTest, AButtonListenerRowOpensNoListOfItsOwn) {
    TapCountingButtonListener buttonListener;
    DropDownTableItem item(6, true, String(U"Brush"), 16.0f, screen.get(), 100.0f, 30.0f, 260.0f, 57.0f, 0.0f,
                           &buttonListener);
    ButtonBaseEventListener* target = item.getDropDownButton()->getEventListener();
    ASSERT_EQ(target, &buttonListener);
    target->onButtonTap(item.getDropDownButton(), PointerPosition());
    EXPECT_EQ(buttonListener.taps, 1);
    EXPECT_EQ(item.getPopup(), nullptr);
    EXPECT_EQ(screen->getWindowCount(), 0u);
}

TEST_F(DropDownTableItemTest, EnablingAndClearingListenersReachTheParts) {
    std::unique_ptr<DropDownTableItem> item = makeItem();
    item->setIsEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->getTitleLabel()->isEnabled());
    EXPECT_FALSE(item->getDropDownButton()->isEnabled());
    item->setIsEnabled(true);
    EXPECT_TRUE(item->getDropDownButton()->isEnabled());

    item->clearEventListeners();
    EXPECT_EQ(item->getEventListener(), nullptr);
    tapButton(*item);
    ASSERT_NE(item->getPopup(), nullptr);
    tapRow(*item->getPopup(), 5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(item->getSelectedItemId(), 5);
}

}  // namespace
}  // namespace brelo::test
