#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/AlertBoxAdapter.h"
#include "compat/win32/AlertIsland.h"
#include "compat/win32/InputPane.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Message.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"
#include "compat/winrt/xaml/PropertyValue.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "tests/brelo/platform/win32/AlertTestSupport.h"

namespace brelo {
namespace {

using compat::win32::AlertIslandButtonStyle;
using compat::win32::AlertIslandRecord;
using testing::AlertAnswerLog;
using testing::AlertTestView;
using testing::alertTextBox;
using testing::makeAlert;

std::string utf8(const std::u16string& text) {
    return compat::win32::toUtf8(text);
}

// The live island showing the alert with this title.
AlertIslandRecord islandTitled(const std::string& title) {
    for (const AlertIslandRecord& record : compat::win32::getAlertIslands()) {
        if (record.visible && utf8(record.content.title) == title) {
            return record;
        }
    }
    ADD_FAILURE() << "no open island titled " << title;
    return {};
}

std::vector<std::string> buttonTitles(const AlertIslandRecord& record) {
    std::vector<std::string> titles;
    for (const auto& button : record.content.buttons) {
        titles.push_back(utf8(button.title));
    }
    return titles;
}

int rectWidth(const RECT& rect) {
    return rect.right - rect.left;
}

int rectHeight(const RECT& rect) {
    return rect.bottom - rect.top;
}

class AlertBoxAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<AlertTestView>(1200, 900);
        adapter = std::make_unique<AlertBoxAdapter>(view.get());
        AlertBox::setAlertBoxAdapter(adapter.get());
    }
    void TearDown() override {
        AlertBox::setAlertBoxAdapter(nullptr);
        adapter.reset();
        view.reset();
        compat::win32::hideInputPane();
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    std::unique_ptr<AlertTestView> view;
    std::unique_ptr<AlertBoxAdapter> adapter;
    AlertAnswerLog log;
};

TEST_F(AlertBoxAdapterTest, IdsGrowFromOneAndAShownAlertKeepsItsId) {
    auto first = makeAlert(log, U"First", U"", {U"OK"});
    EXPECT_EQ(adapter->showAlertBox(nullptr), 0);
    first->show();
    EXPECT_EQ(first->getAdapterId(), 1);
    EXPECT_EQ(adapter->showAlertBox(first.get()), 1);
    EXPECT_EQ(compat::win32::getAlertIslands().size(), 1u);
    EXPECT_TRUE(adapter->isAlertBoxShown());
    EXPECT_EQ(view->keyCancels, 1);

    ASSERT_TRUE(compat::win32::clickAlertIslandButton(islandTitled("First").island, 0));
    auto second = makeAlert(log, U"Second", U"", {U"OK"});
    second->show();
    EXPECT_EQ(second->getAdapterId(), 2);
}

TEST_F(AlertBoxAdapterTest, NewestAlertIsOnTopAndTheOthersAreDimmedAndDisabled) {
    auto lower = makeAlert(log, U"Lower", U"below", {U"Cancel", U"Go"});
    auto upper = makeAlert(log, U"Upper", U"above", {U"Cancel", U"Go"});
    lower->show();
    const HWND background = adapter->getBackgroundWindow();
    EXPECT_TRUE(IsWindowVisible(background));
    const compat::win32::WindowEffects effects = compat::win32::getWindowEffects(background);
    EXPECT_TRUE(effects.layered);
    EXPECT_EQ(effects.alpha, 127);
    RECT backgroundRect;
    GetWindowRect(background, &backgroundRect);
    EXPECT_EQ(rectWidth(backgroundRect), 1200);
    EXPECT_EQ(rectHeight(backgroundRect), 900);

    upper->show();
    AlertIslandRecord lowerIsland = islandTitled("Lower");
    AlertIslandRecord upperIsland = islandTitled("Upper");
    EXPECT_FALSE(lowerIsland.enabled);
    EXPECT_EQ(lowerIsland.opacity, 0.5);
    EXPECT_FALSE(lowerIsland.hitTestVisible);
    EXPECT_TRUE(upperIsland.enabled);
    EXPECT_EQ(adapter->getTopAlertId(), upper->getAdapterId());
    // The disabled alert takes no clicks.
    EXPECT_FALSE(compat::win32::clickAlertIslandButton(lowerIsland.island, 0));
    EXPECT_TRUE(log.answers.empty());

    ASSERT_TRUE(compat::win32::clickAlertIslandButton(upperIsland.island, 1));
    lowerIsland = islandTitled("Lower");
    EXPECT_TRUE(lowerIsland.enabled);
    EXPECT_EQ(lowerIsland.opacity, 1.0);
    EXPECT_TRUE(lowerIsland.hitTestVisible);
    EXPECT_TRUE(IsWindowVisible(background));
    EXPECT_EQ(adapter->getTopAlertId(), lower->getAdapterId());

    ASSERT_TRUE(compat::win32::clickAlertIslandButton(lowerIsland.island, 0));
    EXPECT_FALSE(IsWindowVisible(background));
    EXPECT_FALSE(adapter->isAlertBoxShown());
    ASSERT_EQ(log.answers.size(), 2u);
    // Layout order puts the cancel button (index 0) last: position 1 is "Cancel".
    EXPECT_EQ(log.answers[0].buttonIndex, 0);
    EXPECT_EQ(log.answers[1].buttonIndex, 1);
}

TEST_F(AlertBoxAdapterTest, AnAlertIsAnsweredOnceAndClosingAnUnknownIdDoesNothing) {
    auto alert = makeAlert(log, U"Once", U"", {U"A", U"B"});
    alert->cancelButtonIndex = -1;
    alert->show();
    const HWND island = islandTitled("Once").island;
    const int id = alert->getAdapterId();
    ASSERT_TRUE(compat::win32::clickAlertIslandButton(island, 1));
    // The island is hidden but lives on until the message loop has finished the click.
    EXPECT_TRUE(IsWindow(island));
    // A second click on the closing island, a close from code and a Return find nothing open.
    compat::win32::clickAlertIslandButton(island, 0);
    adapter->closeAlertBox(id, 0);
    adapter->closeAlertBox(99, 0);
    adapter->closeAlertBox(0, 0);
    EXPECT_FALSE(adapter->pressDefaultButton(id));
    alert->close(0);
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].buttonIndex, 1);
    EXPECT_FALSE(log.answers[0].withTexts);

    adapter->destroyClosedAlertWindows();
    EXPECT_FALSE(IsWindow(island));
    EXPECT_TRUE(compat::win32::getAlertIslands().empty());
}

TEST_F(AlertBoxAdapterTest, EditFieldsShowTheirTextsAndAnswerWithWhatWasTyped) {
    auto alert = makeAlert(log, U"Rename", U"New name:", {U"Cancel", U"Rename"});
    alert->addEditField(String(U"layer 1"));
    alert->addEditField(String(U"note"));
    alert->preferredButtonIndex = 1;
    alert->show();
    AlertIslandRecord island = islandTitled("Rename");
    const int id = alert->getAdapterId();
    ASSERT_EQ(adapter->getEditFields(id).size(), 2u);
    EXPECT_TRUE(adapter->getEditFields(0).empty());
    EXPECT_TRUE(adapter->getEditFields(42).empty());
    auto first = alertTextBox(*adapter, id, 0);
    auto second = alertTextBox(*adapter, id, 1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(utf8(first.Text()), "layer 1");
    EXPECT_EQ(utf8(second.Text()), "note");
    EXPECT_EQ(first.Height(), 32.0);
    EXPECT_EQ(first.Margin().Top, 12.0);
    EXPECT_EQ(second.Margin().Top, 4.0);
    // Tagged with the alert's id high and the field's index low.
    EXPECT_EQ(winrt::unbox_value<uint64_t>(second.Tag()), (static_cast<uint64_t>(id) << 32) | 1u);
    // The island's window is the XAML source's, so the fields live in it.
    EXPECT_EQ(first.getNode()->parent->island, island.island);

    compat::winrt::replaceText(first, 0, static_cast<int32_t>(first.Text().size()), u"sky");
    compat::winrt::replaceText(second, 0, static_cast<int32_t>(second.Text().size()), u"blue \u00e9");
    ASSERT_TRUE(compat::win32::pressAlertIslandKey(island.island, VK_RETURN));
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].buttonIndex, 1);
    EXPECT_TRUE(log.answers[0].withTexts);
    EXPECT_EQ(log.answers[0].texts, (std::vector<std::string>{"sky", "blue \xc3\xa9"}));
}

TEST_F(AlertBoxAdapterTest, ButtonsAreLaidOutWithTheCancelButtonLastAndStyledByRole) {
    struct Case {
        int cancel;
        int preferred;
        int destructive;
        std::vector<std::string> order;
        std::vector<AlertIslandButtonStyle> styles;
    };
    using Style = AlertIslandButtonStyle;
    const std::vector<Case> cases = {
        {0, -1, -1, {"B", "C", "A"}, {Style::Default, Style::Default, Style::Default}},
        {1, -1, -1, {"A", "C", "B"}, {Style::Default, Style::Default, Style::Default}},
        {-1, -1, -1, {"A", "B", "C"}, {Style::Default, Style::Default, Style::Default}},
        {2, 0, 1, {"A", "B", "C"}, {Style::Accent, Style::Destructive, Style::Default}},
        // The default button that is also the cancel button gets no accent.
        {0, 0, -1, {"B", "C", "A"}, {Style::Default, Style::Default, Style::Default}},
        // A cancel index naming no button reorders nothing.
        {7, -1, -1, {"A", "B", "C"}, {Style::Default, Style::Default, Style::Default}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cancel " + std::to_string(c.cancel) + " preferred " + std::to_string(c.preferred));
        auto alert = makeAlert(log, U"Order", U"", {U"A", U"B", U"C"});
        alert->cancelButtonIndex = c.cancel;
        alert->preferredButtonIndex = c.preferred;
        alert->destructiveButtonIndex = c.destructive;
        alert->show();
        AlertIslandRecord island = islandTitled("Order");
        EXPECT_EQ(buttonTitles(island), c.order);
        for (size_t i = 0; i < c.styles.size() && i < island.content.buttons.size(); ++i) {
            EXPECT_EQ(island.content.buttons[i].style, c.styles[i]) << "position " << i;
        }
        // Clicking the first position answers with that button's own index.
        ASSERT_TRUE(compat::win32::clickAlertIslandButton(island.island, 0));
        ASSERT_FALSE(log.answers.empty());
        EXPECT_EQ(std::string(1, static_cast<char>('A' + log.answers.back().buttonIndex)), c.order[0]);
        adapter->destroyClosedAlertWindows();
    }
}

TEST_F(AlertBoxAdapterTest, ReturnPressesTheDefaultButtonOrTheFirstInLayoutAndEscapeCancels) {
    struct Case {
        int preferred;
        UINT key;
        int expected;
    };
    // Buttons "Cancel" (0, cancel), "Save" (1), "Discard" (2): laid out Save, Discard, Cancel.
    const std::vector<Case> cases = {{2, VK_RETURN, 2}, {-1, VK_RETURN, 1}, {2, VK_ESCAPE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.answers.clear();
        auto alert = makeAlert(log, U"Keys", U"Save changes?", {U"Cancel", U"Save", U"Discard"});
        alert->preferredButtonIndex = c.preferred;
        alert->show();
        // The key arrives through the view, which gives it to the adapter first.
        EXPECT_TRUE(adapter->handleKeyDown(c.key, 0));
        ASSERT_EQ(log.answers.size(), 1u);
        EXPECT_EQ(log.answers[0].buttonIndex, c.expected);
        EXPECT_TRUE(adapter->handleKeyUp(c.key, 0));
    }
    auto silent = makeAlert(log, U"Silent", U"no buttons", {});
    silent->show();
    EXPECT_FALSE(adapter->pressDefaultButton(silent->getAdapterId()));
    EXPECT_TRUE(adapter->cancelTopAlertBox());
    EXPECT_FALSE(adapter->cancelTopAlertBox());
}

TEST_F(AlertBoxAdapterTest, KeysGoToTheAlertWhileItIsOpenAndTheirReleasesAfterwards) {
    EXPECT_FALSE(adapter->handleKeyDown('A', 0));
    EXPECT_FALSE(adapter->handleKeyUp('A', 0));
    auto alert = makeAlert(log, U"Held", U"", {U"OK"});
    alert->show();
    EXPECT_TRUE(adapter->handleKeyDown('A', 0));
    EXPECT_TRUE(adapter->handleKeyDown(VK_SHIFT, 0));
    EXPECT_TRUE(adapter->handleKeyUp(VK_SHIFT, 0));
    alert->close();
    EXPECT_FALSE(adapter->isAlertBoxShown());
    // Pressed while the alert was open, released after: the view never saw the key-down.
    EXPECT_TRUE(adapter->handleKeyUp('A', 0));
    EXPECT_FALSE(adapter->handleKeyUp('A', 0));
    EXPECT_FALSE(adapter->handleKeyDown('B', 0));

    alert = makeAlert(log, U"Held", U"", {U"OK"});
    alert->show();
    EXPECT_TRUE(adapter->handleKeyDown('C', 0));
    alert->close();
    adapter->clearKeyState();
    EXPECT_FALSE(adapter->handleKeyUp('C', 0));
}

TEST_F(AlertBoxAdapterTest, TabMovesTheFocusIntoTheTopAlertWhenItHasNone) {
    auto alert = makeAlert(log, U"Focus", U"", {U"OK"});
    alert->show();
    const HWND island = islandTitled("Focus").island;
    EXPECT_FALSE(compat::win32::alertIslandHasFocus(island));
    EXPECT_TRUE(adapter->handleKeyDown(VK_TAB, 0));
    EXPECT_TRUE(compat::win32::alertIslandHasFocus(island));
    EXPECT_TRUE(log.answers.empty());
}

TEST_F(AlertBoxAdapterTest, AlertIsSizedWithinTheViewAndCentred) {
    struct Case {
        int viewWidth;
        int viewHeight;
        std::u32string message;
        int fields;
        int expectedWidth;
    };
    const std::u32string wide(200, U'w');
    const std::vector<Case> cases = {
        {2000, 1500, wide, 0, 548},
        {2000, 1500, U"Hi", 0, 320},
        // Never narrower than 320, even in a view narrower than 336.
        {300, 600, U"Hi", 0, 320},
        {2000, 1500, U"Hi", 3, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewWidth) + " fields " + std::to_string(c.fields));
        AlertBox::setAlertBoxAdapter(nullptr);
        adapter.reset();
        view.reset();
        view = std::make_unique<AlertTestView>(c.viewWidth, c.viewHeight);
        adapter = std::make_unique<AlertBoxAdapter>(view.get());
        AlertBox::setAlertBoxAdapter(adapter.get());
        auto alert = makeAlert(log, U"Size", c.message.c_str(), {U"OK"});
        for (int i = 0; i < c.fields; ++i) {
            alert->addEditField(String(U"x"));
        }
        alert->show();
        const RECT bounds = islandTitled("Size").bounds;
        EXPECT_EQ(rectWidth(bounds), c.expectedWidth);
        // At least the fields and 184 more, at most 756 and the view less 16.
        const int minimum = c.fields > 0 ? 32 * c.fields + 12 + 4 * (c.fields - 1) + 184 : 184;
        EXPECT_GE(rectHeight(bounds), minimum);
        EXPECT_LE(rectHeight(bounds), std::max(std::min(756, c.viewHeight - 16), minimum));
        EXPECT_EQ(bounds.left, static_cast<int>(std::round((c.viewWidth - rectWidth(bounds)) * 0.5)));
        EXPECT_EQ(bounds.top, static_cast<int>(std::round((c.viewHeight - rectHeight(bounds)) * 0.5)));
        alert->close();
    }
}

TEST_F(AlertBoxAdapterTest, ResizingTheViewLaysEveryAlertOutAgain) {
    auto alert = makeAlert(log, U"Resize", U"", {U"OK"});
    alert->show();
    MoveWindow(view->view.getWindow(), 0, 0, 600, 500, TRUE);
    adapter->onViewSizeChanged(Vector(600.0f, 500.0f), Vector(1200.0f, 900.0f));
    const RECT bounds = islandTitled("Resize").bounds;
    EXPECT_EQ(bounds.left, (600 - rectWidth(bounds)) / 2);
    RECT backgroundRect;
    GetWindowRect(adapter->getBackgroundWindow(), &backgroundRect);
    EXPECT_EQ(rectWidth(backgroundRect), 600);
    EXPECT_EQ(rectHeight(backgroundRect), 500);
}

TEST_F(AlertBoxAdapterTest, TopAlertMovesAboveTheTouchKeyboard) {
    auto alert = makeAlert(log, U"Keyboard", U"", {U"OK"});
    alert->show();
    const RECT before = islandTitled("Keyboard").bounds;
    // A keyboard whose top lies below the alert's height: the alert sits right on it.
    const float keyboardTop = static_cast<float>(before.bottom) - 20.0f;
    adapter->onTouchKeyboardShow(Rectangle(), Rectangle(0.0f, keyboardTop, 1200.0f, 900.0f - keyboardTop));
    const RECT shifted = islandTitled("Keyboard").bounds;
    EXPECT_EQ(shifted.bottom, static_cast<int>(keyboardTop));
    EXPECT_EQ(rectHeight(shifted), rectHeight(before));
    adapter->onTouchKeyboardHide(Rectangle(), Rectangle());
    EXPECT_EQ(islandTitled("Keyboard").bounds.top, before.top);
}

TEST_F(AlertBoxAdapterTest, KeyboardShownBeforeTheFirstAlertIsTakenOverInViewUnits) {
    view->scale = 2.0f;
    view->detector->startDetection();
    // Docked along the bottom of the 1920 x 1080 monitor; the view is 1200 x 900 at its corner.
    compat::win32::showInputPane(RECT{0, 500, 1920, 1080});
    auto alert = makeAlert(log, U"Late", U"", {U"OK"});
    alert->show();
    EXPECT_TRUE(adapter->getIsTouchKeyboardVisible());
    EXPECT_EQ(adapter->getTouchKeyboardRect().y, 250.0f);
    EXPECT_EQ(adapter->getTouchKeyboardRect().height, 200.0f);
    // In pixels the alert ends where the keyboard starts.
    EXPECT_EQ(islandTitled("Late").bounds.bottom, 500);
    // Later notifications reach the adapter too.
    compat::win32::hideInputPane();
    EXPECT_FALSE(adapter->getIsTouchKeyboardVisible());
}

TEST_F(AlertBoxAdapterTest, FocusedFieldStaysInSightAboveALowKeyboard) {
    auto alert = makeAlert(log, U"Fields", U"", {U"OK"});
    for (int i = 0; i < 3; ++i) {
        alert->addEditField(String(U"x"));
    }
    alert->show();
    AlertIslandRecord island = islandTitled("Fields");
    // m = 3 fields (32 + 12 + 32 + 4 + 32 + 4 = 116) + 184 = 300; the keyboard leaves 60.
    adapter->onTouchKeyboardShow(Rectangle(), Rectangle(0.0f, 60.0f, 1200.0f, 840.0f));
    compat::winrt::dispatchXamlEvents();
    auto secondField = alertTextBox(*adapter, alert->getAdapterId(), 1);
    ASSERT_TRUE(compat::winrt::clickTextBox(secondField));
    compat::winrt::dispatchXamlEvents();
    island = islandTitled("Fields");
    const double firstFieldHeight = alertTextBox(*adapter, alert->getAdapterId(), 0).ActualHeight();
    EXPECT_EQ(firstFieldHeight, 32.0);
    compat::win32::AlertIslandMeasure measure;
    ASSERT_TRUE(
        compat::win32::measureAlertIsland(island.island, static_cast<float>(rectWidth(island.bounds)), &measure));
    const float expectedTop =
        -(measure.titleHeight + 25.0f + 12.0f + measure.messageHeight + 12.0f + static_cast<float>(firstFieldHeight) + 4.0f);
    EXPECT_EQ(island.bounds.top, static_cast<int>(std::round(expectedTop)));
    EXPECT_EQ(rectHeight(island.bounds), 300);
}

TEST_F(AlertBoxAdapterTest, ClosingEveryAlertAnswersEachWithItsCancelIndex) {
    auto first = makeAlert(log, U"One", U"", {U"Keep", U"Drop"});
    first->cancelButtonIndex = 1;
    auto second = makeAlert(log, U"Two", U"", {U"Keep"});
    first->show();
    second->show();
    adapter->closeAllAlertBoxes();
    EXPECT_FALSE(adapter->isAlertBoxShown());
    ASSERT_EQ(log.answers.size(), 2u);
    std::vector<int> indexes{log.answers[0].buttonIndex, log.answers[1].buttonIndex};
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
    EXPECT_FALSE(IsWindowVisible(adapter->getBackgroundWindow()));
}

TEST_F(AlertBoxAdapterTest, FailuresToMakeTheLayerOrTheIslandThrowAndLeaveTheTopAlertUsable) {
    view->viewWindowOverride = compat::win32::invalidWindowForTesting();
    try {
        AlertBoxAdapter failing(view.get());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001001000000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8().rfind("Failed to create the translucent background window: ", 0), 0u);
    }
    view->viewWindowOverride = nullptr;

    auto first = makeAlert(log, U"Kept", U"", {U"OK"});
    first->show();
    view->holderOverride = compat::win32::invalidWindowForTesting();
    auto second = makeAlert(log, U"Lost", U"", {U"OK"});
    try {
        second->show();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001001000000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8().rfind("Failed to add XAML UI element: ", 0), 0u);
    }
    view->holderOverride = nullptr;
    EXPECT_EQ(second->getAdapterId(), 0);
    const AlertIslandRecord kept = islandTitled("Kept");
    EXPECT_TRUE(kept.enabled);
    EXPECT_EQ(kept.opacity, 1.0);
    EXPECT_EQ(adapter->getTopAlertId(), first->getAdapterId());
    ASSERT_TRUE(compat::win32::clickAlertIslandButton(kept.island, 0));
    EXPECT_EQ(log.answers.size(), 1u);
    // An id is never given out twice, not even one whose island failed.
    second->show();
    EXPECT_EQ(second->getAdapterId(), 3);
}

TEST_F(AlertBoxAdapterTest, TextBoxFailuresThrowTheirTextsAndKeepTheAlertOpenWhenTheTextsCannotBeRead) {
    auto failing = makeAlert(log, U"Broken", U"", {U"OK"});
    failing->addEditField(String(U"x"));
    compat::winrt::setXamlMemberFailure("TextBox.TextBox", E_FAIL);
    try {
        failing->show();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001001000000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8().rfind("Failed to create the layout of an alert box: ", 0), 0u);
    }
    compat::winrt::setXamlMemberFailure("TextBox.TextBox", 0);
    EXPECT_FALSE(adapter->isAlertBoxShown());
    EXPECT_TRUE(compat::win32::getAlertIslands().empty()) << "the half-made island is gone";

    auto alert = makeAlert(log, U"Read", U"", {U"OK"});
    alert->addEditField(String(U"kept"));
    alert->show();
    const int id = alert->getAdapterId();
    compat::winrt::setXamlMemberFailure("TextBox.Text", E_FAIL);
    try {
        adapter->closeAlertBox(id, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001000200000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8().rfind("Failed to get the text of an alert box: ", 0), 0u);
    }
    compat::winrt::setXamlMemberFailure("TextBox.Text", 0);
    EXPECT_TRUE(log.answers.empty());
    EXPECT_EQ(adapter->getTopAlertId(), id) << "an alert whose texts cannot be read stays open";
}

TEST_F(AlertBoxAdapterTest, AnswerMayShowTheNextAlert) {
    class Chain : public AlertAnswerLog {
    public:
        void onAlertBoxButtonTapped(AlertBox* alert, int buttonIndex) override {
            AlertAnswerLog::onAlertBoxButtonTapped(alert, buttonIndex);
            if (next != nullptr) {
                next->show();
            }
        }
        AlertBox* next = nullptr;
    } chain;
    auto first = makeAlert(chain, U"Ask", U"", {U"OK"});
    auto second = makeAlert(log, U"Then", U"", {U"OK"});
    chain.next = second.get();
    first->show();
    ASSERT_TRUE(compat::win32::clickAlertIslandButton(islandTitled("Ask").island, 0));
    EXPECT_EQ(second->getAdapterId(), 2);
    EXPECT_TRUE(adapter->isAlertBoxShown());
    EXPECT_TRUE(islandTitled("Then").enabled);
}

}  // namespace
}  // namespace brelo
